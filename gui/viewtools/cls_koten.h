#pragma once
// clsKoten: the crossing-point query of the plan view. It holds the two
// items (lines or crosses) of the current query with the picked point, the
// results the library gives for their crossing (CALCKOTEN), and a recorded
// copy of one earlier result, from which the result window measures the
// length along a shared item and the straight distance. The main window
// keeps one object per data set (KotenGet).
//
// Tables are indexed as the library numbers its results: Result0 1..3,
// Result1 and Result2 1..5, the texts 1..3; index 0 reads 0 (or the empty
// slot) and is never written. An index outside a table raises the subscript
// error (RunTimeError 9) in the caller.
#include <QString>

#include <array>
#include <cstdint>

namespace qxgui {

class clsKoten {
 public:
  // Every text result is this many characters, blank-padded.
  static constexpr int kTextLength = 64;

  clsKoten();

  // ---- The current query (written by the pick window) ----
  int16_t LcName1N() const { return lcName1N_; }
  // Refuses a negative number with "Property Let LcName1Nのｴﾗｰ".
  void setLcName1N(int16_t value);
  int16_t LcName2N() const { return lcName2N_; }
  // Refuses 0 with "Property Let LcName2Nのｴﾗｰ"; negative numbers are taken.
  void setLcName2N(int16_t value);
  QString LcName1C() const { return lcName1C_; }
  QString LcName2C() const { return lcName2C_; }
  // Refuse the empty text ("Property Let LcName1Cのｴﾗｰ", "…LcName2C…").
  void setLcName1C(const QString& name);
  void setLcName2C(const QString& name);
  double LcX() const { return lcX_; }
  double LcY() const { return lcY_; }
  void setLcX(double x) { lcX_ = x; }
  void setLcY(double y) { lcY_ = y; }

  // ---- Results of the last successful computation ----
  double Result0(int16_t index) const;
  double Result1(int16_t index) const;
  double Result2(int16_t index) const;
  QString CResult1(int16_t index) const;
  QString CResult2(int16_t index) const;

  // ---- The recorded crossing ----
  int16_t Klflg() const { return klflg_; }
  // Refuses a negative value with "Property Let Klflgのｴﾗｰ".
  void setKlflg(int16_t value);
  QString B_Name1() const { return bName1_; }
  QString B_Name2() const { return bName2_; }
  void setB_Name1(const QString& name);
  void setB_Name2(const QString& name);
  double B_X() const { return bX_; }
  double B_Y() const { return bY_; }
  void setB_X(double x) { bX_ = x; }
  void setB_Y(double y) { bY_ = y; }
  double B_Result0(int16_t index) const;
  double B_Result1(int16_t index) const;
  double B_Result2(int16_t index) const;
  QString B_CResult1(int16_t index) const;
  QString B_CResult2(int16_t index) const;

  // The crossing of the two items near the plan point (x, y): 0, with the
  // results replaced, or -1 with every result as it was. The query's names
  // and point are the caller's to write.
  int32_t Ckoten(double x, double y, const QString& name1, const QString& name2);
  // The current results, names and crossing point become the recorded copy;
  // Klflg is the caller's. Always 0.
  int32_t B_Koten();

 private:
  struct Results {
    std::array<double, 4> r0{};
    std::array<double, 6> r1{}, r2{};
    std::array<QString, 4> c1, c2;
  };

  int16_t lcName1N_ = 0, lcName2N_ = 0;
  QString lcName1C_, lcName2C_;
  double lcX_ = 0, lcY_ = 0;
  Results current_;
  int16_t klflg_ = 0;
  QString bName1_, bName2_;
  double bX_ = 0, bY_ = 0;
  Results recorded_;
};

// MDIForm1.KotenGet: the main window's one query, made on first use and
// replaced by a fresh one whenever a new data set begins (RegisterViewTools
// connects it to the main window's announcement).
clsKoten& KotenGet();
// Drops the query: the next KotenGet makes a fresh one.
void ReplaceKoten();

}  // namespace qxgui
