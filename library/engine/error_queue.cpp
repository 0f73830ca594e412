#include "engine/error_queue.h"

#include <algorithm>
#include <array>

#include "geometry/result_listing.h"
#include "base/cp932.h"
#include "base/area_allocator.h"
#include "engine/engine_tables.h"
#include "base/fixcol.h"
#include "base/text_caches.h"
#include "base/unit_files.h"

namespace qx {
namespace {

constexpr int kMessageLength = 85;  // bytes of a message in the listing and the box

// A message is its text, followed by a value right-aligned in `width`
// columns: a size limit, a constant, or the value queued with the code.
struct ErrorMessage {
  std::array<int16_t, 5> codes;
  const char* text;  // UTF-8; converted to the listing's code page when used
  int32_t LimitCells::*limit;
  int32_t constant;
  int32_t width;
  // A message that names its subject: the subject follows the text, then
  // this, then the value, then the tail.
  const char* afterSubject = nullptr;
  const char* tail = nullptr;
  // A message that lists a second value: it follows the tail, right-aligned
  // in `secondWidth` columns, and this follows it.
  int32_t secondWidth = 0;
  const char* secondTail = nullptr;
};

constexpr int32_t kQueuedValue = -1;  // constant marker: the value queued with the code

// clang-format off
constexpr ErrorMessage kMessages[] = {
    {{1, 15, 43, 52}, "ライン数が制限値を超えました。制限値 :", &LimitCells::maxln, 0, 4},
    {{2}, "LINI1(LIIP1) は LINI(LIIP) の次に続けて入力して下さい。", nullptr, 0, 0},
    {{3}, "LIND1 は LIND の次に続けて入力して下さい。", nullptr, 0, 0},
    {{4, 5}, "要素数が制限値を超えました。制限値 :", &LimitCells::maxen, 0, 4},
    {{6, 47}, "ライン名が重複しています。", nullptr, 0, 0},
    {{7, 34, 35, 38}, "基準ライン名を入力して下さい。", nullptr, 0, 0},
    {{8}, "基準要素番号を入力して下さい。", nullptr, 0, 0},
    {{9}, "休止中のエラーが発生しました。", nullptr, 0, 0},
    {{10}, "拡幅段数が制限値を超えています。制限値：", nullptr, 2, 4},
    {{11}, "従属ラインからの拡幅ラインの拡幅量は始点と終点で同じでなければなりません。", nullptr, 0, 0},
    {{12}, "従属ラインからの拡幅ラインの基準ライン上距離は指定できません。", nullptr, 0, 0},
    {{13}, "4次拡幅ラインは複数の要素を跨げません。", nullptr, 0, 0},
    {{14}, "CORR で設定したラインが宣言値を超えました。制限値:8", nullptr, 0, 0},
    {{16}, "基準ラインまた副ライン名を入力して下さい。", nullptr, 0, 0},
    {{17}, "測線数が制限値を超えました。制限値 :", &LimitCells::maxst, 0, 4},
    {{18, 23}, "測線名を入力して下さい。", nullptr, 0, 0},
    {{19}, "指定要素番号に該当する要素がありません。", nullptr, 0, 0},
    {{20}, "有効範囲ライン名を入力して下さい。", nullptr, 0, 0},
    {{21}, "区間距離を入力して下さい。", nullptr, 0, 0},
    {{22}, "縦断数が制限値を超えています。制限値 :", &LimitCells::maxvg, 0, 4},
    {{24}, "VGRD1 は VGRD の次に続けて入力して下さい。", nullptr, 0, 0},
    {{25}, "縦断勾配変化点数が制限値を超えました。制限値 :", &LimitCells::maxv1, 0, 4},
    {{26}, "修正する縦断がありません。", nullptr, 0, 0},
    {{27}, "横断数が制限値を超えました。制限値 :", &LimitCells::maxcg, 0, 4},
    {{28}, "正しい縦断番号を入力して下さい。", nullptr, 0, 0},
    {{29, 32, 53, 59, 77}, "定義していないラインがあります。", nullptr, 0, 0},
    {{30}, "CGRD1 は CGRD の次に続けて入力して下さい。", nullptr, 0, 0},
    {{31, 87}, "横断勾配変化点数が制限値を超えました。制限値 :", &LimitCells::maxc1, 0, 4},
    {{33}, "ピア数が制限値を超えました。制限値 :", nullptr, 30, 4},
    {{36}, "正しい修正タイプを入力して下さい。", nullptr, 0, 0},
    {{37}, "基準ピア番号を入力して下さい。", nullptr, 0, 0},
    {{39}, "この設定タイプでは基準ピア番号は入力できません。", nullptr, 0, 0},
    {{40}, "出力範囲選択ブロック数が制限値を超えています。制限値 :", &LimitCells::maxbg, 0, 4},
    {{41}, "ピア番号とクロス名を対応させてください。", nullptr, 0, 0},
    {{42}, "設定したピア数を超えています。", nullptr, 0, 0},
    {{44}, "正しい追加ライン設定タイプ(1～15)を入力して下さい。", nullptr, 0, 0},
    {{45, 50, 51}, "各ライン名、クロス名を入力して下さい。", nullptr, 0, 0},
    {{46}, "設定タイプ 8,10,13,15 で N < 1 , N = 1 か入力ミスです。", nullptr, 0, 0},
    {{48, 54}, "クロス数が制限値を超えました。制限値 :", &LimitCells::maxcr, 0, 4},
    {{49}, "正しいクロス設定タイプ(1～11,21～27)を入力して下さい。", nullptr, 0, 0},
    {{55, 64, 74}, "各クロス名を入力して下さい。", nullptr, 0, 0},
    {{56, 61}, "正しい認識符号を入力して下さい。", nullptr, 0, 0},
    {{57}, "範囲のクロス名を両方共入力してください。", nullptr, 0, 0},
    {{58, 65}, "出力範囲選択したクロス名を入力して下さい。", nullptr, 0, 0},
    {{60}, "出力範囲選択したライン名を入力して下さい。", nullptr, 0, 0},
    {{62}, "範囲のライン名を入力して下さい。", nullptr, 0, 0},
    {{63}, "出力範囲選択したライン名を範囲のライン名に選んで下さい。", nullptr, 0, 0},
    {{66}, "処理対象ライン名を入力して下さい。", nullptr, 0, 0},
    {{67, 72}, "0.0 < 床版高 < 0.5 になっていません。", nullptr, 0, 0},
    {{68}, "HANC1 のデータ数が制限値を超えています。制限値 : 2", nullptr, 0, 0},
    {{69}, "始めのライン名が無いか、終りのライン名を設定していません。", nullptr, 0, 0},
    {{70}, "高さ > 1.0", nullptr, 0, 0},
    {{71}, "勾配 > 10.0", nullptr, 0, 0},
    {{73}, "ハンチ高一定の時はハンチ高のみ入力して下さい。", nullptr, 0, 0},
    {{75}, "CPRT の並びと合わせてください。", nullptr, 0, 0},
    {{76, 78}, "ハンチ高 = 0.0 または > 0.3", nullptr, 0, 0},
    {{79}, "測点を持ったライン名を指定して下さい。", nullptr, 0, 0},
    {{80}, "正しいパラメータを入力して下さい。", nullptr, 0, 0},
    {{81}, "PRIN1 と PRIN2 を組で入力して下さい。", nullptr, 0, 0},
    {{82}, "設定するラインの要素番号を入力して下さい。", nullptr, 0, 0},
    {{83}, "折れ桁の要素の範囲を入力して下さい。", nullptr, 0, 0},
    {{84}, "設定タイプ 7,8,9 で N < 1 , N = 1 か入力ミスです。", nullptr, 0, 0},
    {{85}, "縦断番号を番号を入力して下さい。", nullptr, 0, 0},
    {{86}, "縦断ラインを入力して下さい。", nullptr, 0, 0},
    {{88}, "VIRD4 は VGRD3 に続けて入力して下さい。", nullptr, 0, 0},
    {{89}, "要素始終点の距離が直径より大きいか、パラメータの入力条件が間違っています。", nullptr, 0, 0},
    {{90}, "GSET の設定タイプ 10 の拡幅基準ラインは独立線を入力して下さい。", nullptr, 0, 0},
    {{91}, "STAL0,STAL1 は STAL に続けて入力して下さい。", nullptr, 0, 0},
    {{92}, "測線の範囲指定データ数が制限値を超えました。制限値 :", &LimitCells::maxst1, 0, 4},
    {{93}, "測点範囲データを終点側の入力後再び入力がありました。", nullptr, 0, 0},
    {{94}, "CGRDL,CGRDR は CGRD1 に続けて入力して下さい。", nullptr, 0, 0},
    {{95}, "地覆高欄データ数が制限値を超えました。制限値 :", &LimitCells::maxcl, 0, 4},
    {{96}, "正しい横断データグループ番号を入力して下さい。1～", &LimitCells::maxgr, 0, 2},
    {{97}, "同じ組の LIND1,LIND2 の基準ラインは同じにして下さい。", nullptr, 0, 0},
    {{98}, "正しいスイッチを入力して下さい。", nullptr, 0, 0},
    {{99}, "$CRO1 は $CROS に続けて入力して下さい。", nullptr, 0, 0},
    {{100}, "舗装厚を入力してください。", nullptr, 0, 0},
    {{101}, "最小均しコンクリート厚を入力してください。", nullptr, 0, 0},
    {{102}, "条件は３つ以下にしてください。", nullptr, 0, 0},
    {{103}, "AVRC1はAVRCに続けて入力してください。", nullptr, 0, 0},
    {{104}, "勾配の条件は二つ以下にしてください。", nullptr, 0, 0},
    {{105}, "縦断勾配の条件が重複しています。", nullptr, 0, 0},
    {{106}, "横断勾配の条件が重複しています。", nullptr, 0, 0},
    {{107}, "条件種別が間違っています。", nullptr, 0, 0},
    {{108}, "摺り付けができません。", nullptr, 0, 0},
    {{109}, "出力範囲選択したクロスを、均しコンクリート計算で用います。", nullptr, 0, 0},
    {{110}, "出力範囲選択したラインを、均しコンクリート計算で用います。", nullptr, 0, 0},
    {{111}, "桁方向あるいは橋台の方向の決め方を変更してください。", nullptr, 0, 0},
    {{112}, "この方法橋台方向桁方向の組み合わせではでは、パラペットライン上距離は設定できません。", nullptr, 0, 0},
    {{113}, "桁方向決定のための角度を入力してください。", nullptr, 0, 0},
    {{114}, "橋台方向決定のための角度を入力してください。", nullptr, 0, 0},
    {{115}, "両方の橋台の測点が同じです。", nullptr, 0, 0},
    {{116}, "GSETで設定したラインは基準ラインにできません。", nullptr, 0, 0},
    {{117}, "ハンチ厚変化点数が制限値を越えています。制限値 :", &LimitCells::maxh2, 0, 4},
    {{119}, "1IPに対する複合曲線の数が超過しています。制限値 :", nullptr, 4, 4},
    {{120}, "判断範囲の数が超過しています。制限値 :", nullptr, 5, 4},
    {{122}, "ブレーキの数が超過しています。制限値 :", &LimitCells::maxst0, 0, 4},
    {{123}, "ブレーキの定義に矛盾があります", nullptr, 0, 0},
    {{124}, "プログラムのエラーを検出しました", nullptr, 0, 0},
    {{126}, "CMPS は同じブロックの GSET より前に入力して下さい。", nullptr, 0, 0},
    {{127}, "縦断勾配の修正数が制限値を超えました。制限値 :", nullptr, 5, 4},
    {{128}, "VGRD は前の VGRD、VGRD1 に続けて入力して下さい。", nullptr, 0, 0},
    {{129}, "VGRD2 は前の VGRD2 に続けて入力して下さい。", nullptr, 0, 0},
    {{kUnknownCardError}, "認識できないカードがあります。カード番号 :", nullptr, kQueuedValue, 5},
    {{kOverlappingShiftsError}, "ライン ", nullptr, kQueuedValue, 3, "の変化区間",
     " は起点側と終点側のシフト長が重なっています。"},
    {{kSectionBeforeItsPredecessorError}, "ライン ", nullptr, kQueuedValue, 3, "の変化区間", " の始点が変化区間", 3,
     " の終点より起点側にあります。"},
    {{kChangePointBeforeItsPredecessorError}, "ライン ", nullptr, kQueuedValue, 3, "の変化点", " は変化点", 3,
     " より起点側にあります。"},
    {{kChangePointOffItsBaseError}, "ライン ", nullptr, kQueuedValue, 3, "の変化点", " は基準ライン上にありません。"},
    {{kSectionAtTheCentreError}, "ライン ", nullptr, kQueuedValue, 3, "の変化区間",
     " の拡幅量が円曲線の半径と同じです。"},
    {{kChangePointAtTheCentreError}, "ライン ", nullptr, kQueuedValue, 3, "の変化点", " の拡幅量が円曲線の半径と同じです。"},
};
// clang-format on

const ErrorMessage* findMessage(int32_t code) {
  for (const ErrorMessage& m : kMessages)
    for (int16_t c : m.codes)
      if (c != 0 && c == code) return &m;
  return nullptr;
}

}  // namespace

std::string errorMessage(int32_t code, int32_t value, const std::string& subject, int32_t secondValue) {
  const ErrorMessage* m = findMessage(code);
  if (!m) return std::string();
  std::string text = cp932(m->text);
  if (m->afterSubject) text += subject + cp932(m->afterSubject);
  if (m->width > 0) {
    const int32_t shown = m->limit ? sizeLimits().*(m->limit) : m->constant == kQueuedValue ? value : m->constant;
    text += fixcol::formatInt(shown, m->width);
  }
  if (m->tail) text += cp932(m->tail);
  if (m->secondWidth > 0) text += fixcol::formatInt(secondValue, m->secondWidth);
  if (m->secondTail) text += cp932(m->secondTail);
  return fixcol::padText(text, kMessageLength);
}

void ERRQUE(int32_t code) { ERRQUE(code, 0); }

void ERRQUE(int32_t code, int32_t value) { ERRQUE(code, value, std::string()); }

void ERRQUE(int32_t code, int32_t value, const std::string& subject, int32_t secondValue) {
  InputErrorQueue& q = engineTables().errors;
  q.count += 1;
  // Codes past the slots are counted (they fail the run) but not listed.
  if (q.count <= kErrorSlots) {
    q.code[q.count] = code;
    q.value[q.count] = value;
    q.secondValue[q.count] = secondValue;
    q.subject[q.count] = subject;
  }
}

namespace {

constexpr int32_t kUnreadableFieldError = 80;  // "正しいパラメータを入力して下さい。"

// A numeric field of a card that held no number or a value beyond reach,
// read since the card pass last listed its errors: the card's parameter
// error, listed and shown before what its handler queued on the value it
// read (once: where the handler queued it too, that one is moved first).
// An integer field that held a real within reach is a number the handler
// judged by the value it read (0): its parameter error waits for the end of
// the card (listIntegerFieldReals), as the card pass listed every such field
// before the reach was held.
void queueUnreadableFieldsFirst(InputErrorQueue& q) {
  PassState& pass = engineTables().passState;
  const int64_t unreadable = textCaches().unreadableNumbers;
  const int64_t integerReals = textCaches().integerFieldReals;
  if (pass.unreadableListed < 0 || unreadable == pass.unreadableListed) return;
  if (unreadable - pass.unreadableListed == integerReals - pass.integerRealsListed) return;
  pass.unreadableListed = unreadable;
  pass.integerRealsListed = integerReals;
  const int slots = std::min(q.count, kErrorSlots);
  for (int k = 1; k <= slots; ++k) {
    if (q.code[std::size_t(k)] != kUnreadableFieldError) continue;
    std::rotate(q.code.begin() + 1, q.code.begin() + k, q.code.begin() + k + 1);
    std::rotate(q.value.begin() + 1, q.value.begin() + k, q.value.begin() + k + 1);
    std::rotate(q.secondValue.begin() + 1, q.secondValue.begin() + k, q.secondValue.begin() + k + 1);
    std::rotate(q.subject.begin() + 1, q.subject.begin() + k, q.subject.begin() + k + 1);
    return;
  }
  for (int k = std::min(q.count, kErrorSlots - 1); k >= 1; --k) {
    q.code[std::size_t(k) + 1] = q.code[std::size_t(k)];
    q.value[std::size_t(k) + 1] = q.value[std::size_t(k)];
    q.secondValue[std::size_t(k) + 1] = q.secondValue[std::size_t(k)];
    q.subject[std::size_t(k) + 1] = q.subject[std::size_t(k)];
  }
  q.code[1] = kUnreadableFieldError;
  q.value[1] = 0;
  q.secondValue[1] = 0;
  q.subject[1].clear();
  q.count += 1;
}

}  // namespace

void listIntegerFieldReals() {
  PassState& pass = engineTables().passState;
  const int64_t unreadable = textCaches().unreadableNumbers;
  if (pass.unreadableListed < 0 || unreadable == pass.unreadableListed) return;
  pass.unreadableListed = unreadable;
  pass.integerRealsListed = textCaches().integerFieldReals;
  ERRQUE(kUnreadableFieldError);
  ERRLST();
}

void ERRLST() {
  InputErrorQueue& q = engineTables().errors;
  queueUnreadableFieldsFirst(q);
  if (q.count == 0) return;
  bool boxShown = false;
  const std::string format = cp932("(' ','*** エラー ***',3X,A85)");
  for (int k = 1; k <= std::min(q.count, kErrorSlots); ++k) {
    const std::string message = errorMessage(q.code[k], q.value[k], q.subject[k], q.secondValue[k]);
    if (message.empty()) continue;
    fixcol::Writer line(format);
    line << std::string_view(message);
    listRecord(line.str(), 1);
    // The first error listed in a run is also shown to the user.
    if (q.flag == 0 && !boxShown) {
      IW_MSGBOX(message, kMessageLength);
      boxShown = true;
    }
  }
  q.count = 0;
  q.code.fill(0);
  q.value.fill(0);
  q.secondValue.fill(0);
  q.subject.fill(std::string());
  q.flag = 1;
}

void QUIETS(int32_t flag) {
  EngineSwitches& w = engineTables().switches;
  int32_t& quietLevel = w.contOption(7);
  if (flag != 0) {
    // Quiet stretches do not nest: a second start overwrites the kept level.
    w.quietSave = quietLevel;
    quietLevel = 2;
  } else {
    quietLevel = w.quietSave;
  }
}

}  // namespace qx
