/*
 * Moves bytes between memory and the work stream unit. A writer sends its gathered record whole,
 * while a reader makes one transfer for each non-empty request. Both report failures to
 * workFileFailed, and written record codes and card codes read go into the shared engine tables.
 */
#include "engine/work_stream.h"

#include "base/cp932.h"
#include "engine/engine_tables.h"
#include "base/message_hook.h"
#include "base/unit_files.h"

namespace qx {

void workFileFailed() {
  PassState& state = engineTables().passState;
  if (state.workFileFailed == 0)
    showMessage(kLibraryTitle, cp932("作業ファイルの読み書きに失敗しました。"), MessageIcon::Warning);
  state.workFileFailed = 1;
}

bool StreamWriter::write() {
  if (bytes_.empty()) return true;
  const int32_t result =
      IWB_WRITE(kWorkStreamUnit, {Transfer{1, bytes_.data(), 1, int32_t(bytes_.size())}});
  // Cleared before the result is tested, so the writer starts its next record empty either way.
  bytes_.clear();
  if (result != 0) {
    workFileFailed();
    return false;
  }
  if (code_ != 0) engineTables().passState.lastRecordCode = code_;
  return true;
}

bool StreamReader::readBytes(void* bytes, std::size_t size) {
  if (size == 0) return true;
  if (IWB_READ(kWorkStreamUnit, {Transfer{1, bytes, 1, int32_t(size)}}) != 0) {
    workFileFailed();
    return false;
  }
  return true;
}

bool readStreamCode() {
  int32_t code = 0;
  if (!StreamReader().get(code).ok()) return false;
  engineTables().switches.cardCode = code;
  return true;
}

}  // namespace qx
