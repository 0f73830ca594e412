/*
 * Lets the user edit a set of integer limits and a road-or-rail choice, all held in a LimitRecord.
 * The table kLimitBoxes ties each box to its label, range and record field, so loading, checking
 * and reading back are loops over the same index. The constructor builds the controls, fills them
 * from the stored settings and keeps a copy of what was read; leaving a box clamps it, and OK
 * checks, reads back and saves. changeState_ accompanies this path: it mutes change tracking
 * during loading and later decides whether OK announces that changes wait for the next start.
 */
#include "foundation/frm_data_size.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

#include "foundation/byte_text.h"
#include "foundation/error_log.h"
#include "foundation/message_box.h"
#include "foundation/runtime.h"
#include "foundation/up_down.h"
#include "foundation/utilities.h"

namespace qxgui {
namespace {

// Counted from 1, like the control names; the arrays hold this box at 12.
constexpr int kHighlightBox = 13;  // the last box stands in a frame of its own

}  // namespace

// Searching Qt's top-level widgets takes the place of a stored pointer, so there is none to reset
// when the dialog deletes itself. If an instance is found, owner is ignored and the dialog keeps
// the parent it was created with.
frmDataSize* frmDataSize::showSingle(QWidget* owner) {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* open = qobject_cast<frmDataSize*>(widget)) {
      open->show();
      open->raise();
      open->activateWindow();
      return open;
    }
  }
  auto* dialog = new frmDataSize(owner);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->show();
  return dialog;
}

frmDataSize::frmDataSize(QWidget* owner) : QDialog(owner) {
  // Stays -1 until the constructor's last line: the setText and setValue calls on the way there
  // emit change signals, which the lambdas below ignore in this state.
  changeState_ = -1;
  setObjectName(QStringLiteral("frmDataSize"));
  setWindowTitle(QStringLiteral("ﾃﾞｰﾀｻｲｽﾞ制限値その他の設定"));
  setModal(false);

  auto* frame1 = new QGroupBox(QStringLiteral("データサイズ制限値"), this);
  auto* frame2 = new QGroupBox(QStringLiteral("ハイライト秒数"), this);
  auto* frameRoadOrRail = new QGroupBox(QStringLiteral("デフォルトの対象"), this);
  frame1->setObjectName(QStringLiteral("Frame1"));
  frame2->setObjectName(QStringLiteral("Frame2"));
  frameRoadOrRail->setObjectName(QStringLiteral("frameRoadOrRail"));
  auto* grid1 = new QGridLayout(frame1);
  auto* grid2 = new QGridLayout(frame2);
  for (int i = 1; i <= kBoxCount; ++i) {
    QWidget* frame = i == kHighlightBox ? frame2 : frame1;
    QGridLayout* grid = i == kHighlightBox ? grid2 : grid1;
    auto* label = new QLabel(QString::fromUtf16(kLimitBoxes[i - 1].label), frame);
    auto* box = new QLineEdit(frame);
    auto* spinner = new UpDown(frame);
    label->setObjectName(QStringLiteral("lblDataSize(%1)").arg(i));
    box->setObjectName(QStringLiteral("txtDataSize(%1)").arg(i));
    spinner->setObjectName(QStringLiteral("spnDataSize(%1)").arg(i));
    box->setAlignment(Qt::AlignRight);
    box->setFixedWidth(60);
    spinner->setBuddy(box);
    label->setBuddy(box);
    // Boxes 1 to 12 take rows 0 to 11 of the first frame; box 13 starts again at row 0 in its own.
    const int row = i == kHighlightBox ? 0 : i - 1;
    grid->addWidget(label, row, 0);
    grid->addWidget(box, row, 1);
    grid->addWidget(spinner, row, 2);
    labels_[i - 1] = label;
    boxes_[i - 1] = box;
    spinners_[i - 1] = spinner;
    box->installEventFilter(this);
    // textChanged also fires for setText, so values filled in by the standard button count as a
    // change when they differ from the text shown.
    connect(box, &QLineEdit::textChanged, this, [this] {
      if (changeState_ != -1) changeState_ = 1;
    });
    connect(spinner, &UpDown::changed, this, [this] {
      if (changeState_ != -1) changeState_ = 1;
    });
  }
  auto* roadLayout = new QHBoxLayout(frameRoadOrRail);
  roadOrRail_[0] = new QRadioButton(QStringLiteral("道路"), frameRoadOrRail);
  roadOrRail_[1] = new QRadioButton(QStringLiteral("鉄道"), frameRoadOrRail);
  roadOrRail_[0]->setObjectName(QStringLiteral("optRoadOrRail(0)"));
  roadOrRail_[1]->setObjectName(QStringLiteral("optRoadOrRail(1)"));
  roadLayout->addWidget(roadOrRail_[0]);
  roadLayout->addWidget(roadOrRail_[1]);

  ok_ = new QPushButton(QStringLiteral("OK"), this);
  cancel_ = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
  standard_ = new QPushButton(QStringLiteral("標準の設定"), this);
  ok_->setObjectName(QStringLiteral("cmdOK"));
  cancel_->setObjectName(QStringLiteral("cmdCancel"));
  standard_->setObjectName(QStringLiteral("cmdStandard"));
  // Without this, Qt would let Enter in a box press one of the dialog's buttons.
  ok_->setAutoDefault(false);
  cancel_->setAutoDefault(false);
  standard_->setAutoDefault(false);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  buttons->addSpacing(12);
  buttons->addWidget(standard_);
  buttons->addStretch();

  auto* left = new QVBoxLayout;
  left->addWidget(frame1);
  left->addWidget(frame2);
  left->addWidget(frameRoadOrRail);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left);
  layout->addLayout(buttons);

  connect(ok_, &QPushButton::clicked, this, &frmDataSize::clickOK);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::close);
  // Fills the controls only; nothing is stored until OK.
  connect(standard_, &QPushButton::clicked, this, [this] { ShowLimitRecord(standardLimits_); });

  adjustSize();
  CenterForm(this);
  // The order matters: Init_Value sets the maxima from which init_form takes the text lengths, and
  // the defaults must be filled in before GetSetting_Limit receives them. The boxes are filled
  // last, when their lengths are set.
  Init_Value();
  SetDefault_Limit(standardLimits_);
  init_form();
  GetSetting_Limit(currentLimits_, standardLimits_);
  readLimits_ = currentLimits_;
  ShowLimitRecord(currentLimits_);
  changeState_ = 0;
}

// index lives outside the try block so that the handler can report the box at which the loop
// stopped. The error is not passed on, and the constructor continues.
void frmDataSize::Init_Value() {
  int index = 0;
  try {
    for (index = 1; index <= kBoxCount; ++index) {
      minValue_[index - 1] = kLimitBoxes[index - 1].minimum;
      maxValue_[index - 1] = kLimitBoxes[index - 1].maximum;
      spinners_[index - 1]->setRange(minValue_[index - 1], maxValue_[index - 1]);
      spinners_[index - 1]->setValue(minValue_[index - 1]);
    }
  } catch (...) {
    ReportError(RunTimeError::current(), this, QStringLiteral("Init_Value"), QString::number(index));
  }
}

// Needs the maxima from Init_Value: were they still 0, each box would take a single character.
void frmDataSize::init_form() {
  for (int i = 1; i <= kBoxCount; ++i) {
    boxes_[i - 1]->clear();
    // A box takes as many characters as its maximum has digits.
    boxes_[i - 1]->setMaxLength(LenAnsi(QString::number(maxValue_[i - 1])));
  }
}

// A roadorrail other than 1 selects button 0, so one of the two is checked whatever the record
// holds.
void frmDataSize::ShowLimitRecord(const LimitRecord& record) {
  for (int i = 1; i <= kBoxCount; ++i) boxes_[i - 1]->setText(QString::number(record.*kLimitBoxes[i - 1].field));
  roadOrRail_[record.roadorrail == 1 ? 1 : 0]->setChecked(true);
}

void frmDataSize::ReadLimitRecord(LimitRecord& record) const {
  for (int i = 1; i <= kBoxCount; ++i) record.*kLimitBoxes[i - 1].field = CInt(Val(boxes_[i - 1]->text()));
  record.roadorrail = roadOrRail_[0]->isChecked() ? 0 : 1;
}

// Goes on after a bad box so that clickOK can list all of them at once. Both bounds are allowed:
// with a range of 1 to 50, 50 passes and 51 is flagged. Returns 0 when every box passes, else -1.
int frmDataSize::Input_Check(std::array<bool, kBoxCount>& flags) const {
  flags.fill(false);
  int result = 0;
  for (int i = 1; i <= kBoxCount; ++i) {
    const QString text = boxes_[i - 1]->text();
    const double value = Val(text);
    // A text that is no number at all cannot be stored even where 0 is allowed.
    if (!HasLeadingNumber(text) || value < minValue_[i - 1] || value > maxValue_[i - 1]) {
      flags[i - 1] = true;
      result = -1;
    }
  }
  return result;
}

// Pulls an out-of-range value to the nearer bound, so 80 in a box limited to 50 becomes 50. A
// value in range keeps its text as typed.
void frmDataSize::leaveBox(int index) {
  QLineEdit* box = boxes_[index - 1];
  const double value = RoundHalfEven(Val(box->text()));
  if (value < minValue_[index - 1]) {
    box->setText(QString::number(minValue_[index - 1]));
    changeState_ = 1;
  } else if (value > maxValue_[index - 1]) {
    box->setText(QString::number(maxValue_[index - 1]));
    changeState_ = 1;
  }
}

// A value out of range or a refused write returns early and leaves the dialog open with the user's
// entries, so they can be corrected or tried again.
void frmDataSize::clickOK() {
  std::array<bool, kBoxCount> flags{};
  if (Input_Check(flags) != 0) {
    QStringList lines;
    for (int i = 1; i <= kBoxCount; ++i) {
      if (!flags[i - 1]) continue;
      lines << labels_[i - 1]->text() + QStringLiteral("は、") + QString::number(minValue_[i - 1]) +
                   QStringLiteral("～") + QString::number(maxValue_[i - 1]) +
                   QStringLiteral("の範囲で入力して下さい。");
    }
    ShowMessage(windowTitle(), lines.join(QStringLiteral("\r\n")), MsgIcon::Exclamation);
    return;
  }
  ReadLimitRecord(currentLimits_);
  if (!SaveSetting_Limit(currentLimits_, readLimits_)) {
    // The settings file refused the write: nothing has changed for the next run.
    ReportError(RunTimeError::of(RunTimeError::kPathFileAccess), nullptr, QStringLiteral("MODULE15/SaveSetting_Limit"));
    return;
  }
  // Comes after the save, so the notice never appears for settings that were not written.
  if (changeState_ != 0) {
    ShowMessage(windowTitle(), QStringLiteral("設定の変更は、次回の Quimblex の実行から有効になります。"),
                MsgIcon::Information);
  }
  close();
}

// Only watches: the event goes on to the base class, so the box still does its own focus handling.
bool frmDataSize::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut && changeState_ != -1) {
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    // Another window taking over (a box, a menu) is no leave of the box.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
      for (int i = 1; i <= kBoxCount; ++i) {
        if (watched == boxes_[i - 1]) leaveBox(i);
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}

void frmDataSize::closeEvent(QCloseEvent* event) {
  QDialog::closeEvent(event);
  // Done after the base class has handled the close; a dialog created without an owner has no
  // window to activate.
  if (QWidget* owner = parentWidget()) owner->activateWindow();
}

}  // namespace qxgui
