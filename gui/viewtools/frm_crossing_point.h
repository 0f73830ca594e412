#pragma once
// The crossing-point pick of the plan view. frmCrossingPointClick ("交点選択")
// lists the pairs of lines and crosses that cross near a click, one pair a
// row; "選択" records the crossing of the chosen pair in the main window's
// query (clsKoten), "交点を表示" shows it in frmCrossingPointResult ("交点"):
// coordinates, heights, stations and the crossing angle, and, from a
// recorded crossing, the length along a shared item and the straight
// distance.
#include <QDialog>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class QPlainTextEdit;
class QPushButton;

namespace qxgui {

class frmMainW;
class SpreadGrid;

class frmCrossingPointClick : public QDialog {
  Q_OBJECT

 public:
  explicit frmCrossingPointClick(QWidget* parent = nullptr);
  static frmCrossingPointClick* loaded();
  // The window for a click at (x, y) of the view's picture (twips), (lx, ly)
  // in the local frame: loaded, filled and shown at the click.
  static void ShowWithXYb(frmMainW& view, float x, float y, double lx, double ly);

  SpreadGrid* vaSpread1 = nullptr;
  // 0 "選択", 1 "交点を表示", 2 "ｷｬﾝｾﾙ".
  std::array<QPushButton*, 3> Command1{};
  // The click in plan coordinates.
  double PickX = 0, PickY = 0;

  void Command1_Click(int index);

 protected:
  void reject() override;
  // Closing is the unload itself: no cancel runs for it.
  void closeEvent(QCloseEvent* event) override;

 private:
  void Form_Load(frmMainW& view, float x, float y, double lx, double ly);
  // 1 when the chosen row holds no pair or (mode 0) its crossing fails; 0
  // with the names (and in mode 0 the crossing computed and the query set).
  int16_t ReadChosenPair(int16_t& row, QString& name1, QString& name2, int16_t mode);

  std::vector<int16_t> pairRowNo_;
};

// What the result text is made of.
struct CrossingResult {
  QString strnm1, strnm2;  // 5 characters each
  double x = 0, y = 0;     // the crossing point
  QString StationText1, StationText2;  // 16 characters, blank when none
  double Height1 = 1e100, Height2 = 1e100;
  QString AngleText;
  int16_t Klflg = 0;
  QString SharedName, RecName1, RecName2;
  double SharedLength = 0, StraightDistance = 0;
};

class frmCrossingPointResult : public QDialog {
  Q_OBJECT

 public:
  explicit frmCrossingPointResult(QWidget* owner);
  // Computes the crossing of the pair near the plan point and shows the
  // result modal; returns when it is closed (at once when the crossing
  // cannot be computed, after the warning).
  static void ShowWithXYc(int16_t row, const QString& name1, const QString& name2, double x, double y);

  QPlainTextEdit* Text1 = nullptr;
  QPushButton* Command1 = nullptr;

  // The packed angle dd.mmss as "d°m′s.f".
  static QString DmsText(double packed);
  // The text of the window, lines ended by CR LF but the last of the
  // recorded crossing's part.
  static QString MakeResultText(const CrossingResult& result);
  // The result of the pair from the main window's query; false after the
  // warning when the crossing cannot be computed.
  static bool CalcCrossingResult(const QString& name1, const QString& name2, double x, double y,
                                 CrossingResult& result);
};

}  // namespace qxgui
