#pragma once
// DISTCALC: the plan view's measuring readouts. auto_format writes a plan
// length or coordinate with as many decimals as the view's scale makes
// meaningful; the ruler ("巻尺機能") takes its start point at a press and its
// end point as the mouse moves with the button held, and shows both with the
// straight distance in the small top-most window frm_distance ("2点間距離").
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>

class QLabel;

namespace qxgui {

// The decimals by the view's scale 1:S (S = 56700 / ViewScale, rounded from
// 1 up; no scale yet counts as 1:1): none from 1:1000, one from 1:100, two
// from 1:10, three from 1:1, four finer than 1:1. Rounded, no separators.
// An error is reported ("DISTCALC/auto_format") and gives the empty text.
QString auto_format(double value);
// The same for a given twips-per-metre value.
QString auto_format(double value, float viewScale);

// The ruler: a point of the view's local frame; mode 2 the end point (with
// the distance from the start point), any other mode a new start point. The
// window is loaded (and shown) when it is not.
void ShowRulerPoint(double lx, double ly, int16_t mode);

class frm_distance : public QWidget {
  Q_OBJECT

 public:
  explicit frm_distance(QWidget* mainWindow);
  // The one window, loaded and shown (without taking the focus) when it is not.
  static frm_distance* ensure();
  // The window, when loaded.
  static frm_distance* loaded();

  // Label2(1) start X, (2) start Y, (3) distance, (4) end X, (5) end Y.
  std::array<QLabel*, 6> Label2{};
  // The start point as 15-digit decimal texts, read back for each distance.
  QString StartX, StartY;

  // The top right corner of the main window.
  void PlaceAtMainWindow();

 protected:
  void closeEvent(QCloseEvent* event) override;
};

}  // namespace qxgui
