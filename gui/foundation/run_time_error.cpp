/*
 * Supplies the error values that other code throws, and turns whatever exception is in flight into
 * one of them. The numbers listed in the switch get their own message; any other number is kept
 * and gets the general text of the default case.
 */
#include "foundation/run_time_error.h"

#include <new>

namespace qxgui {

RunTimeError RunTimeError::of(int32_t errorNumber) {
  switch (errorNumber) {
    case kInvalidCall: return {errorNumber, QStringLiteral("プロシージャの呼び出し、または引数が不正です。")};
    case kOverflow: return {errorNumber, QStringLiteral("オーバーフローしました。")};
    case kOutOfMemory: return {errorNumber, QStringLiteral("メモリが不足しています。")};
    case kSubscript: return {errorNumber, QStringLiteral("インデックスが有効範囲にありません。")};
    case kOutOfStack: return {errorNumber, QStringLiteral("スタック領域が不足しています。")};
    case kTypeMismatch: return {errorNumber, QStringLiteral("型が一致しません。")};
    case kFileNotFound: return {errorNumber, QStringLiteral("ファイルが見つかりません。")};
    case kPathFileAccess: return {errorNumber, QStringLiteral("パス名/ファイル名が無効です。")};
    default: return {errorNumber, QStringLiteral("アプリケーション定義またはオブジェクト定義のエラーです。")};
  }
}

RunTimeError RunTimeError::current() {
  try {
    // Rethrows the exception being handled so that the handlers below can sort it by type; with
    // none active, the program would terminate. RunTimeError and bad_alloc derive from
    // std::exception, so their handlers must stay above the general one.
    throw;
  } catch (const RunTimeError& error) {
    return error;
  } catch (const std::bad_alloc&) {
    return of(kOutOfMemory);
  } catch (const std::exception& error) {
    RunTimeError unknown = of(0);
    unknown.number = 51;  // internal error
    unknown.description = QString::fromLocal8Bit(error.what());
    return unknown;
  } catch (...) {
    RunTimeError unknown = of(0);
    unknown.number = 51;
    return unknown;
  }
}

}  // namespace qxgui
