// Unit files: the numbered record files of the library and its callers.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "exports/export.h"
#include "exports/path_argument.h"
#include "base/cp932.h"
#include "store/library_frame.h"
#include "base/message_hook.h"
#include "base/unit_files.h"

namespace {

// A caller's open, write or close of a unit the library holds is refused;
// writing lines into a listing is not.
bool refusedUnit(int32_t unit, bool writing = false) {
  if (!qx::heldByLibrary(unit) || (writing && qx::isListingUnit(unit))) return false;
  qx::showMessage(qx::kUnitFileTitle, qx::cp932("ユニット " + std::to_string(unit) + " はライブラリが使用しています"),
                  qx::MessageIcon::Exclamation);
  return true;
}

}  // namespace

QX_EXPORT int32_t IWF_OPEN(int32_t* unit, const char* name, int32_t* nameLength, int32_t* flags,
                           int32_t* recordLength) try {
  if (unit == nullptr || flags == nullptr || recordLength == nullptr) return -1;
  if (refusedUnit(*unit)) return -1;
  // The name is nameLength bytes, ended early by a NUL byte or padded with blanks.
  std::string given;
  if (name != nullptr && nameLength != nullptr && *nameLength > 0 &&
      !qxexports::pathField(name, std::size_t(*nameLength), given))
    return -1;
  return qx::IWF_OPEN(*unit, given, *flags, *recordLength);
} QX_GUARD

QX_EXPORT int32_t IW_CLOSE(int32_t* unit, int32_t* deleteFile) try {
  if (unit == nullptr || deleteFile == nullptr) return -1;
  if (refusedUnit(*unit)) return -1;
  return qx::IW_CLOSE(*unit, *deleteFile);
} QX_GUARD

QX_EXPORT int32_t IWF_WRITE(int32_t* unit, const char* buffer) try {
  if (unit == nullptr || buffer == nullptr) return -1;
  if (refusedUnit(*unit, true)) return -1;
  const int32_t length = qx::unitRecordLength(*unit);
  // The record is record-length bytes, ended early by a NUL.
  return qx::IWF_WRITE(*unit, std::string_view(buffer, ::strnlen(buffer, std::size_t(std::max(length, 0)))));
} QX_GUARD

QX_EXPORT int32_t IWF_READ(int32_t* unit, char* buffer) try {
  if (unit == nullptr || buffer == nullptr) return -1;
  return qx::IWF_READ(*unit, buffer);
} QX_GUARD

QX_EXPORT int32_t IW_REWIND(int32_t* unit) try {
  if (unit == nullptr) return -1;
  return qx::IW_REWIND(*unit);
} QX_GUARD

QX_EXPORT int32_t ERR_MESSAGE(const char* text, int32_t* length) try {
  if (text == nullptr || length == nullptr) return -1;
  const std::size_t count = std::size_t(std::max(*length, 0));
  qx::IW_MSGBOX(std::string_view(text, ::strnlen(text, count)), *length);
  return 0;
} QX_GUARD
