// Start, end, version and status of the library, and the message handler.
#include <array>
#include <cstring>
#include <string>

#include "exports/export.h"
#include "base/area_allocator.h"
#include "base/frame_state.h"
#include "store/library_frame.h"
#include "base/message_hook.h"

QX_EXPORT int32_t INITDLL250(int32_t* limits) try {
  if (limits == nullptr) return qx::kNoMemory;
  // The library reads fields 1 to 19 of the record and no others.
  qx::LimitRecord record;
  // Copies 76 bytes (19 fields of 4), so the caller's array must have at least 19 entries.
  std::memcpy(record.fields.data(), limits, 19 * sizeof(int32_t));
  return qx::INITDLL250(record);
} QX_GUARD

QX_EXPORT int32_t INITDLL(int32_t* limits) try {
  if (limits == nullptr) return qx::kNoMemory;
  std::array<int32_t, 13> fields;
  // This older, shorter form takes 13 entries, 52 bytes.
  std::memcpy(fields.data(), limits, sizeof fields);
  return qx::INITDLL(fields);
} QX_GUARD

QX_EXPORT void TERMDLL() try { qx::TERMDLL(); } QX_GUARD_VOID

QX_EXPORT void GETDLLVERSION(char* text) try {
  if (text == nullptr) return;
  const std::string version = qx::GETDLLVERSION();
  // Only the characters of the text are copied and no ending NUL is added, so the caller provides
  // the room and must not rely on a terminator.
  std::memcpy(text, version.data(), version.size());
} QX_GUARD_VOID

QX_EXPORT int32_t GETSTATUS() try { return qx::GETSTATUS(); } QX_GUARD

QX_EXPORT int32_t PUTSTATUS(int32_t* value) try {
  // A null pointer turns the call into a plain status query instead of a failure.
  if (value == nullptr) return qx::GETSTATUS();
  return qx::PUTSTATUS(*value);
} QX_GUARD

QX_EXPORT void QXSETMESSAGEHANDLER(QxMessageHandler* handler) try {
  // The handler is read through the pointer now, so the caller's variable need not outlive the
  // call; null removes the handler.
  qx::frameState().messageHandler = handler ? *handler : nullptr;
} QX_GUARD_VOID
