// What the guard of every export does with an exception that reached it.
#include <new>

#include "exports/export.h"
#include "store/record_store.h"

namespace qxexports {

FailedCall failedCall() noexcept {
  try {
    try {
      throw;
    } catch (const std::bad_alloc&) {
      qx::warningBox("メモリが不足しているため、処理を中止しました。データは変更されていません。");
    } catch (...) {
      qx::warningBox("内部エラーのため、処理を中止しました。データは変更されていません。");
    }
  } catch (...) {
    // Not even the message could be shown; the data set is still restored.
  }
  qx::drecover();
  return {};
}

}  // namespace qxexports
