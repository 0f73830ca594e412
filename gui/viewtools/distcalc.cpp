/*
 * Formats plan values to suit the view's scale and runs the ruler's readout window. ShowRulerPoint
 * gets the window from ensure, converts the local point to plan coordinates and fills the labels
 * through auto_format. A start point is also stored in the window as text, and each later end
 * point is measured from it, so a start must come before the first mode 2 call. Closing the window
 * deletes it together with that start point.
 */
#include "viewtools/distcalc.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>

#include <cmath>

#include "foundation/draw_style.h"
#include "foundation/error_log.h"
#include "foundation/run_time_error.h"
#include "foundation/runtime.h"
#include "foundation/utilities.h"
#include "mainwindow/mdi_form1.h"
#include "planview/plan_view_state.h"
#include "viewtools/view_tools_state.h"

namespace qxgui {
namespace {

// 56700 twips per metre stand for 1:1 (1440 / 0.0254 = 56692.9, rounded).
constexpr double kTwipsPerMetreAtOne = 56700.0;
// A scale smaller than this in magnitude counts as not set, which also keeps the division below
// away from zero.
constexpr double kNoScale = 1e-6;

// The start point's texts: 15 significant digits, as the ruler reads them back.
QString Digits15(double value) { return QString::number(value, 'g', 15); }

}  // namespace

QString auto_format(double value, float viewScale) {
  try {
    const double perScale = std::fabs(viewScale) < kNoScale ? kTwipsPerMetreAtOne : double{viewScale};
    double S = kTwipsPerMetreAtOne / perScale;
    // Rounding lifts a scale just short of a step onto it: 99.6 becomes 100 and gets one decimal
    // instead of two. Below 1 nothing is rounded, or 0.7 would become 1 and lose its fourth
    // decimal.
    if (S >= 1) S = std::round(S);
    // For example, a ViewScale of 113.4 gives S = 500, so n = 500 picks the pattern with one
    // decimal. An S below 1 gives 0 and falls through to four decimals.
    const double n = S >= 1 ? std::floor(S) : 0;
    const char* pattern = n >= 1000 ? "###########0"
                          : n >= 100 ? "##########0.0"
                          : n >= 10  ? "#########0.00"
                          : n >= 1   ? "########0.000"
                                     : "#######0.0000";
    return Format(value, QLatin1String(pattern));
  } catch (...) {
    ReportError(RunTimeError::current(), nullptr, QStringLiteral("DISTCALC/auto_format"));
    return {};
  }
}

QString auto_format(double value) { return auto_format(value, PlanView().ViewScale); }

void ShowRulerPoint(double lx, double ly, int16_t mode) {
  frm_distance* window = frm_distance::ensure();
  // Without a main window there is nowhere to show the point, and the call does nothing.
  if (!window) return;
  double X = 0, Y = 0;
  // The conversion's answer is not tested: an unconvertible point shows as
  // the unset coordinate.
  LipToPlan(PlanView(), lx, ly, X, Y);
  if (mode == 2) {
    // Read from the stored texts and not from the labels, whose decimals are cut to the scale. The
    // start stays unchanged here, so each mouse move measures from the same point: from (0, 0) to
    // (3, 4) gives 5.
    const double X0 = Val(window->StartX), Y0 = Val(window->StartY);
    const double d = std::sqrt((X0 - X) * (X0 - X) + (Y0 - Y) * (Y0 - Y));
    window->Label2[3]->setText(auto_format(d));
    window->Label2[4]->setText(auto_format(X));
    window->Label2[5]->setText(auto_format(Y));
    return;
  }
  window->Label2[1]->setText(auto_format(X));
  window->Label2[2]->setText(auto_format(Y));
  window->StartX = Digits15(X);
  window->StartY = Digits15(Y);
}

frm_distance::frm_distance(QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName(QStringLiteral("frm_distance"));
  setAttribute(Qt::WA_DeleteOnClose);
  // Keeps the focus where it is when the ruler brings the window up.
  setAttribute(Qt::WA_ShowWithoutActivating);
  setWindowTitle(QStringLiteral("2点間距離"));
  setFont(mappedFont(QStringLiteral("ＭＳ 明朝"), 9));
  auto* grid = new QGridLayout(this);
  grid->setHorizontalSpacing(6);
  const auto label = [this](const QString& text) { return new QLabel(text, this); };
  grid->addWidget(label(QStringLiteral("基点")), 0, 0, 1, 2);
  grid->addWidget(label(QStringLiteral("求点")), 0, 3, 1, 2);
  // A gap between the start and the end point's columns.
  grid->setColumnMinimumWidth(2, fontMetrics().horizontalAdvance(QStringLiteral("000")));
  // Slot 0 stays null, as the labels are numbered from 1. The minimum width leaves room for long
  // values, because the window's size is fixed once below.
  for (int i = 1; i <= 5; ++i) {
    Label2[size_t(i)] = label(QStringLiteral(" "));
    Label2[size_t(i)]->setObjectName(QStringLiteral("Label2_%1").arg(i));
    Label2[size_t(i)]->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000000.0000")));
    Label2[size_t(i)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  }
  grid->addWidget(label(QStringLiteral("X:")), 1, 0);
  grid->addWidget(Label2[1], 1, 1);
  grid->addWidget(label(QStringLiteral("Y:")), 2, 0);
  grid->addWidget(Label2[2], 2, 1);
  grid->addWidget(label(QStringLiteral("X:")), 1, 3);
  grid->addWidget(Label2[4], 1, 4);
  grid->addWidget(label(QStringLiteral("Y:")), 2, 3);
  grid->addWidget(Label2[5], 2, 4);
  auto* rule = new QFrame(this);
  rule->setFrameShape(QFrame::HLine);
  grid->addWidget(rule, 3, 0, 1, 5);
  grid->addWidget(label(QStringLiteral("距離 =")), 4, 0);
  grid->addWidget(Label2[3], 4, 1);
  setFixedSize(sizeHint());
}

frm_distance* frm_distance::loaded() { return qobject_cast<frm_distance*>(viewToolsState().distance.data()); }

frm_distance* frm_distance::ensure() {
  if (frm_distance* window = loaded()) return window;
  MDIForm1* main = MDIForm1::instance();
  if (!main) return nullptr;
  auto* window = new frm_distance(main);
  viewToolsState().distance = window;
  // Placed before it is shown, so the window does not appear elsewhere first.
  window->PlaceAtMainWindow();
  window->show();
  return window;
}

void frm_distance::PlaceAtMainWindow() {
  if (!parentWidget()) return;
  // The top right corner of the client area, below the menu bar and the tool
  // bar, with the frame's right edge on the area's.
  const QRect area = ClientAreaOnScreen();
  // move() positions the outer frame, while width() leaves the frame out, so its margins are
  // added. With an area from 0 to 1000, a width of 200 and margins of 8 on both sides, the left
  // edge lands at 784.
  const QMargins frame = WindowFrameMargins(this);
  move(area.left() + area.width() - (width() + frame.left() + frame.right()), area.top());
}

void frm_distance::closeEvent(QCloseEvent* event) {
  if (MDIForm1* main = MDIForm1::instance()) main->activateWindow();
  event->accept();
}

}  // namespace qxgui
