/*
 * Keeps one crossing query with its current results and a recorded copy of an earlier result.
 * Ckoten replaces the current results after a successful library call, and B_Koten then copies
 * them with the query's names, so the caller must write the names before recording. The setters
 * check single values and keep the old one on a refusal; the indexed readers share one bounds
 * check. KotenGet and ReplaceKoten govern the life of the shared object.
 */
#include "viewtools/cls_koten.h"

#include <memory>

#include "foundation/call_layer.h"
#include "foundation/message_box.h"
#include "foundation/run_time_error.h"
#include "viewtools/view_tools_state.h"

namespace qxgui {
namespace {

// A refused property write: one warning under the program's title; the
// caller goes on as if it had been taken.
void PropertyError(const char* member) {
  ShowMessage(QString(), QStringLiteral("Property Let %1のｴﾗｰ").arg(QLatin1String(member)), MsgIcon::Exclamation);
}

// N counts the unused slot 0 as well: a table of 4 takes 0 to 3, and index 4 raises the error.
template <typename T, size_t N>
const T& At(const std::array<T, N>& table, int16_t index) {
  if (index < 0 || size_t(index) >= N) throw RunTimeError::of(RunTimeError::kSubscript);
  return table[size_t(index)];
}

// The last argument also cuts longer texts, so the result has exactly kTextLength characters.
QString Padded(const QString& text) { return text.leftJustified(clsKoten::kTextLength, u' ', true); }

}  // namespace

// Only the current texts start as blanks of full length; the recorded ones stay empty until
// B_Koten copies into them.
clsKoten::clsKoten() : lcName1C_(QStringLiteral("0")), lcName2C_(QStringLiteral("0")) {
  for (int i = 1; i <= 3; ++i) current_.c1[size_t(i)] = current_.c2[size_t(i)] = Padded(QString());
}

void clsKoten::setLcName1N(int16_t value) {
  // The early return leaves the former number in place.
  if (value < 0) return PropertyError("LcName1N");
  lcName1N_ = value;
}

void clsKoten::setLcName2N(int16_t value) {
  if (value == 0) return PropertyError("LcName2N");
  lcName2N_ = value;
}

void clsKoten::setLcName1C(const QString& name) {
  if (name.isEmpty()) return PropertyError("LcName1C");
  lcName1C_ = name;
}

void clsKoten::setLcName2C(const QString& name) {
  if (name.isEmpty()) return PropertyError("LcName2C");
  lcName2C_ = name;
}

void clsKoten::setKlflg(int16_t value) {
  if (value < 0) return PropertyError("Klflg");
  klflg_ = value;
}

void clsKoten::setB_Name1(const QString& name) {
  if (name.isEmpty()) return PropertyError("B_Name1");
  bName1_ = name;
}

void clsKoten::setB_Name2(const QString& name) {
  if (name.isEmpty()) return PropertyError("B_Name2");
  bName2_ = name;
}

double clsKoten::Result0(int16_t index) const { return At(current_.r0, index); }
double clsKoten::Result1(int16_t index) const { return At(current_.r1, index); }
double clsKoten::Result2(int16_t index) const { return At(current_.r2, index); }
QString clsKoten::CResult1(int16_t index) const { return At(current_.c1, index); }
QString clsKoten::CResult2(int16_t index) const { return At(current_.c2, index); }
double clsKoten::B_Result0(int16_t index) const { return At(recorded_.r0, index); }
double clsKoten::B_Result1(int16_t index) const { return At(recorded_.r1, index); }
double clsKoten::B_Result2(int16_t index) const { return At(recorded_.r2, index); }
QString clsKoten::B_CResult1(int16_t index) const { return At(recorded_.c1, index); }
QString clsKoten::B_CResult2(int16_t index) const { return At(recorded_.c2, index); }

int32_t clsKoten::Ckoten(double x, double y, const QString& name1, const QString& name2) {
  std::array<double, 3> r0{};
  std::array<double, 5> r1{}, r2{};
  std::array<QString, 3> c1, c2;
  // The call layer changes nothing of its outputs on a failure.
  if (Call_CALCKOTEN(x, y, name1, name2, r0, r1, r2, c1, c2) != 0) return -1;
  // Shifts the library's tables by one: r0[0] becomes Result0(1), and slot 0 keeps its initial
  // value.
  for (size_t i = 1; i <= 3; ++i) {
    current_.r0[i] = r0[i - 1];
    current_.c1[i] = Padded(c1[i - 1]);
    current_.c2[i] = Padded(c2[i - 1]);
  }
  for (size_t i = 1; i <= 5; ++i) {
    current_.r1[i] = r1[i - 1];
    current_.r2[i] = r2[i - 1];
  }
  return 0;
}

int32_t clsKoten::B_Koten() {
  // The first two entries of Result0 serve as the recorded crossing point.
  bX_ = current_.r0[1];
  bY_ = current_.r0[2];
  // Copied as they stand: the empty-text rule of the property writes is no
  // part of a recording.
  bName1_ = lcName1C_;
  bName2_ = lcName2C_;
  for (size_t i = 1; i <= 5; ++i) {
    // One loop serves both table sizes: r0 and the texts end at slot 3, r1 and r2 at slot 5.
    if (i <= 3) {
      recorded_.r0[i] = current_.r0[i];
      recorded_.c1[i] = current_.c1[i];
      recorded_.c2[i] = current_.c2[i];
    }
    recorded_.r1[i] = current_.r1[i];
    recorded_.r2[i] = current_.r2[i];
  }
  return 0;
}

// The reference is valid only until ReplaceKoten destroys the object, so callers should fetch it
// again rather than keep it.
clsKoten& KotenGet() {
  std::unique_ptr<clsKoten>& koten = viewToolsState().koten;
  if (!koten) koten = std::make_unique<clsKoten>();
  return *koten;
}

void ReplaceKoten() { viewToolsState().koten.reset(); }

}  // namespace qxgui
