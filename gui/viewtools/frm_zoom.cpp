/*
 * Lets the user set the plan view's magnification as a percentage or as a scale and keeps the two
 * in step. Typing, stepping and writes by the program all end in a text change, which Text1_Change
 * checks. For the row whose radio button is checked it goes on to calc_zoomvalue, which fills the
 * other box and stores NewPercent, NewScale and ValueError. Confirming works from these stored
 * results, resizes the view in the shared plan view state and redraws it. Cancel, Esc and a
 * successful confirm leave through close(), after which the dialog deletes itself.
 */
#include "viewtools/frm_zoom.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolButton>

#include <cmath>

#include "foundation/busy_cursor.h"
#include "foundation/byte_text.h"
#include "foundation/draw_style.h"
#include "foundation/gui_state.h"
#include "foundation/message_box.h"
#include "foundation/messages.h"
#include "foundation/runtime.h"
#include "foundation/up_down.h"
#include "foundation/utilities.h"
#include "mainwindow/mdi_form1.h"
#include "planview/crip.h"
#include "planview/plan_view_fit.h"
#include "planview/plan_view_state.h"
#include "planview/regeneration.h"
#include "viewtools/view_tools_state.h"

namespace qxgui {
namespace {

const QString kCaption = QStringLiteral("ｽﾞｰﾑ");
const QString kFailureCaption = QStringLiteral("ｽﾞｰﾑ(ｲﾒｰｼﾞﾋﾞｭｰ縮尺計算不能)");
constexpr int kMaxChars = 10;
// Every value the boxes take lies in 0 .. 99999, so every computation stays finite.
constexpr double kLargest = 99999;
// Step works on the text of the box and stops at kLargest, so this range does not limit the value.
constexpr int kSpinMaximum = 999999999;

// Fifteen significant digits hide the rounding error of doubles: 0.3 stepped down by 0.1 is
// 0.19999999999999998 and goes into the box as 0.2.
QString Number(double value) { return QString::number(value, 'g', 15); }

// "#####" from 1 up, else up to three decimals after a zero.
QString Shown(double value) { return Format(value, value >= 1 ? QStringLiteral("#####") : QStringLiteral("0.###")); }

}  // namespace

frmZoom::frmZoom(QWidget* owner) : QDialog(owner, Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName(QStringLiteral("frmZoom"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(kCaption);
  const QFont boxes = mappedFont(QStringLiteral("ＭＳ 明朝"), 9), buttons = mappedFont(QStringLiteral("ＭＳ ゴシック"), 9);
  auto* grid = new QGridLayout(this);
  const char* captions[] = {nullptr, "拡大／縮小率(%)", "ｲﾒｰｼﾞﾋﾞｭｰ縮尺 1:"};
  for (int i : {2, 1}) {
    const int row = i == 2 ? 0 : 1;
    Option1[size_t(i)] = new QRadioButton(QString::fromUtf8(captions[i]), this);
    Option1[size_t(i)]->setFont(boxes);
    Text1[size_t(i)] = new QLineEdit(this);
    Text1[size_t(i)]->setObjectName(QStringLiteral("Text1_%1").arg(i));
    Text1[size_t(i)]->setFont(boxes);
    Text1[size_t(i)]->setMaxLength(kMaxChars);
    FitBoxWidth(Text1[size_t(i)], kMaxChars);
    SpinButton1[size_t(i)] = new UpDown(this);
    SpinButton1[size_t(i)]->setRange(0, kSpinMaximum);
    grid->addWidget(Option1[size_t(i)], row, 0);
    grid->addWidget(Text1[size_t(i)], row, 1);
    grid->addWidget(SpinButton1[size_t(i)], row, 2);
    connect(Option1[size_t(i)], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
    connect(Text1[size_t(i)], &QLineEdit::textChanged, this, [this, i] { Text1_Change(i); });
    connect(SpinButton1[size_t(i)]->upButton(), &QToolButton::clicked, this, [this, i] { SpinButton1_UpClick(i); });
    connect(SpinButton1[size_t(i)]->downButton(), &QToolButton::clicked, this, [this, i] { SpinButton1_DownClick(i); });
  }
  Command1[0] = new QPushButton(QStringLiteral("確定"), this);
  Command1[1] = new QPushButton(QStringLiteral("取消"), this);
  for (int i = 0; i < 2; ++i) {
    Command1[size_t(i)]->setFont(buttons);
    Command1[size_t(i)]->setAutoDefault(false);
    grid->addWidget(Command1[size_t(i)], i, 3);
    connect(Command1[size_t(i)], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
  }
  // The scale row is the one typed into from the start.
  Option1[2]->setChecked(true);
  setFixedSize(sizeHint());

  const PlanViewState& s = PlanView();
  NewPercent = 100;
  ValueError = 0;
  // Option1[2] is already checked here, so writing the scale box inside this call runs
  // calc_zoomvalue once more in mode 2 before the outer call stores its results.
  calc_zoomvalue(Number(double{s.ViewScale} / s.BaseScale * 100), 1);
  calc_zoomvalue(Number(scale_perscale(s.ViewScale, "twips")), 2);
  Option1_Click(2);
}

frmZoom* frmZoom::showSingle(QWidget* owner) {
  // The QPointer empties when the dialog deletes itself on close, so the next call builds a new
  // one from the current view. While it is open, the same dialog is brought forward with its
  // entries kept.
  QPointer<QWidget>& single = viewToolsState().zoom;
  auto* form = qobject_cast<frmZoom*>(single.data());
  if (!form) {
    // Without a drawing the dialog is never shown.
    if (!PlanHoldsData()) return nullptr;
    form = new frmZoom(owner);
    single = form;
    CenterInMdi(form);
  }
  form->show();
  form->raise();
  form->activateWindow();
  return form;
}

void frmZoom::calc_zoomvalue(const QString& text, int mode) {
  const PlanViewState& s = PlanView();
  if (mode == 1) {
    const double r = Val(text) / 100;
    if (r > 0) {
      // scale_perscale serves both directions, here and in mode 2. If it gives 5000 for BaseScale,
      // an entry of 200 makes r 2 and S 2500.
      const double S = scale_perscale(s.BaseScale, "twips") / r;
      // The box is written before the members are set: if the scale row is checked, this write
      // runs mode 2, which stores values taken from the rounded text, and the assignments below
      // put the unrounded ones back.
      Text1[2]->setText(Shown(S));
      NewPercent = r * 100;
      NewScale = S;
      setWindowTitle(kCaption);
      ValueError = 0;
      return;
    }
  } else {
    const double S = Val(text);
    if (S > 0) {
      const double p = scale_perscale(S, "twips") / s.BaseScale * 100;
      Text1[1]->setText(Shown(p));
      NewPercent = p;
      NewScale = S;
      setWindowTitle(kCaption);
      ValueError = 0;
      return;
    }
  }
  // No scale can be computed from the entry.
  Beep();
  setWindowTitle(kFailureCaption);
  // NewScale keeps its last good value after a failure, so this flag is what stops a confirm until
  // a later entry can be computed.
  ValueError = -1;
}

void frmZoom::Text1_Change(int index) {
  QLineEdit* box = Text1[size_t(index)];
  const double v = Val(box->text());
  // Each correction raises the change again with the new text.
  if (v < 0) {
    box->setText(QStringLiteral("0"));
    return;
  }
  if (v > kLargest) {
    box->setText(QStringLiteral("99999"));
    return;
  }
  // The unchecked row stops here; otherwise the two boxes would go on setting each other. The
  // range corrections above apply to both rows.
  if (!Option1[size_t(index)]->isChecked()) return;
  QString text = box->text();
  // The box's own limit counts characters while LenAnsi counts bytes, so six double-byte
  // characters fit the box but come to 12 and are cut here.
  if (LenAnsi(text) > kMaxChars) {
    ShowMessage(windowTitle(), QStringLiteral("入力できる桁数を越えました。"), MsgIcon::Exclamation);
    box->setText(MidAnsi(text, 1, kMaxChars).trimmed());
    return;
  }
  const int checked = CheckInputText(text, QStringLiteral("F"));
  if (text != box->text()) {
    // The trimmed text goes back without another round of this check.
    const QSignalBlocker quiet(box);
    box->setText(text);
  }
  if (checked == kCheckInvalid) {
    ShowMessage(windowTitle(), QStringLiteral("正の実数値を入力してください。"), MsgIcon::Exclamation);
    return;
  }
  calc_zoomvalue(text, index == 1 ? 1 : 2);
}

// Goes to the next multiple of ten first and then moves by the decade: 253 goes up to 260 or down
// to 250, and 250 goes up to 350 or down to 150. Below twice the decade the downward step shrinks,
// so 100 goes to 90. 1 stays at 1 going down because its smaller step truncates to 0, and 0 stays
// at 0 both ways.
void frmZoom::Step(int index, bool up) {
  QLineEdit* box = Text1[size_t(index)];
  double v = Val(box->text());
  // The power of ten of v's decade, and the units digit of v.
  double p = v != 0 ? std::pow(10.0, std::floor(std::log10(v))) : 0;
  const double r = std::fmod(RoundHalfEven(v), 10.0);
  if (up) {
    v += p >= 10 && r != 0 ? 10 - r : p;
    if (v > kLargest) v = kLargest;
  } else {
    if (p >= 10 && r != 0) {
      v -= r;
    } else {
      // At the bottom of a decade the step is the next smaller power of ten.
      if (v < 2 * p) p = std::trunc(RoundHalfEven(p) / 10);
      v -= p;
    }
    if (v < 0) v = 0;
  }
  box->setText(Number(v));
}

void frmZoom::SpinButton1_UpClick(int index) { Step(index, true); }
void frmZoom::SpinButton1_DownClick(int index) { Step(index, false); }

void frmZoom::Option1_Click(int index) {
  Option1[size_t(index)]->setChecked(true);
  const int other = index == 1 ? 2 : 1;
  Text1[size_t(index)]->setEnabled(true);
  SpinButton1[size_t(index)]->setEnabled(true);
  Text1[size_t(other)]->setEnabled(false);
  SpinButton1[size_t(other)]->setEnabled(false);
}

void frmZoom::Command1_Click(int index) {
  BusyCursor busy;
  if (index != 0) {
    close();
    return;
  }
  if (NewScale <= 0) ValueError = -1;
  QString scaleText = Number(NewScale);
  if (CheckInputText(scaleText, QStringLiteral("F")) != kCheckValid) ValueError = -1;
  if (ValueError != 0) {
    InputErrorMsg(windowTitle());
    return;
  }
  PlanViewState& s = PlanView();
  // Old magnification over new: the view's sides scale by it about the centre.
  const double d = s.ViewScale / scale_perscale(NewScale, "twips");
  // Kept so that the sides can be put back when CheckZoom refuses them; the dialog then stays open
  // for another entry. Doubling the magnification makes d 0.5, which halves both sides.
  s.SavedViewWidth = s.ViewWidth;
  s.SavedViewHeight = s.ViewHeight;
  s.ViewWidth *= d;
  s.ViewHeight *= d;
  if (CheckZoom(s, s.ViewWidth, s.ViewHeight, -1) != 0) {
    s.ViewWidth = s.SavedViewWidth;
    s.ViewHeight = s.SavedViewHeight;
    return;
  }
  SetTwipLength(Val(Text1[2]->text()));
  draw_imageview(4, 0);
  close();
}

// Esc arrives here and takes the same way out as the cancel button, so closeEvent runs for it too.
void frmZoom::reject() { Command1_Click(1); }

// QDialog's own handler is not called: it would call reject(), which here leads back to close().
void frmZoom::closeEvent(QCloseEvent* event) {
  // The last input box may belong to this dialog and be destroyed with it, so it must not remain
  // the target of the number pad.
  guiState().lastInputControl = nullptr;
  if (MDIForm1* main = MDIForm1::instance()) main->activateWindow();
  event->accept();
}

void RegisterZoom(MDIForm1& window) {
  window.registerDialog(QStringLiteral("mnuZoom"), [](QWidget* owner) { frmZoom::showSingle(owner); });
}

}  // namespace qxgui
