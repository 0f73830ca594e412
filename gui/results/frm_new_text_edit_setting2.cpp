/*
 * Fills a settings dialog from its public members and writes the user's choices back to them. Load
 * copies the members into the controls, two check boxes switch their combo boxes on and off, and
 * cmdOK_Click copies the controls back before it closes the dialog. FieldChecks is given
 * LeaveFontSize and LeaveRows as the tests for leaving the two combo boxes. Cancelling changes no
 * setting, because the controls are read only in cmdOK_Click.
 */
#include "results/frm_new_text_edit_setting2.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

#include "foundation/field_checks.h"
#include "foundation/message_box.h"
#include "foundation/runtime.h"
#include "foundation/utilities.h"
#include "mainwindow/main_settings.h"
#include "mainwindow/mdi_form1.h"

namespace qxgui {
namespace {

constexpr double kLeastFontSize = 0.1;
constexpr double kMostFontSize = 300;
constexpr int kLeastRows = 20;
constexpr int kMostRows = 1000;

}  // namespace

frmNewTextEditSetting2::frmNewTextEditSetting2(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("frmNewTextEditSetting2"));
  setWindowTitle(QStringLiteral("ページ設定２"));
  if (const MDIForm1* main = MDIForm1::instance()) setWindowIcon(main->windowIcon());
  const QString captions[] = {QStringLiteral("フォントサイズ"), QStringLiteral("行数"),
                              QStringLiteral("半角全角比率 １：２ のフォントを採用")};
  // The order is fixed: Load and cmdOK_Click address the boxes by index, 0 for the font size, 1
  // for the rows and 2 for FontSizeSwitch.
  for (int i = 0; i < 3; ++i) {
    boxes_[static_cast<size_t>(i)] = new QCheckBox(captions[i], this);
    boxes_[static_cast<size_t>(i)]->setObjectName(QStringLiteral("chkSetting(%1)").arg(i));
  }
  fontSize_ = new QComboBox(this);
  fontSize_->setObjectName(QStringLiteral("Cmb_FontSize"));
  fontSize_->setEditable(true);
  fontSize_->addItems({QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"),
                       QStringLiteral("10"), QStringLiteral("10.5"), QStringLiteral("11"), QStringLiteral("12"),
                       QStringLiteral("14"), QStringLiteral("16"), QStringLiteral("18"), QStringLiteral("20")});
  rows_ = new QComboBox(this);
  rows_->setObjectName(QStringLiteral("Cmb_Rows"));
  rows_->setEditable(true);
  for (QComboBox* combo : {fontSize_, rows_}) {
    // Text typed by the user stays in the edit field; Enter does not add it to the drop-down list.
    combo->setInsertPolicy(QComboBox::NoInsert);
    // Matches the unchecked boxes. The toggled signal comes only on a change, so a first Load with
    // UseRows false emits nothing and would otherwise leave the rows field enabled.
    combo->setEnabled(false);
  }
  auto* display = new QGroupBox(QStringLiteral("表示方法"), this);
  auto* displayLayout = new QHBoxLayout(display);
  const QString displays[] = {QStringLiteral("印刷プレビュー"), QStringLiteral("高速")};
  for (int i = 0; i < 2; ++i) {
    display_[static_cast<size_t>(i)] = new QRadioButton(displays[i], display);
    display_[static_cast<size_t>(i)]->setObjectName(QStringLiteral("optDisplay(%1)").arg(i));
    displayLayout->addWidget(display_[static_cast<size_t>(i)]);
  }
  ok_ = new QPushButton(QStringLiteral("確定"), this);
  cancel_ = new QPushButton(QStringLiteral("取消"), this);
  ok_->setObjectName(QStringLiteral("cmdOK"));
  cancel_->setObjectName(QStringLiteral("cmdCancel"));
  ok_->setDefault(true);

  auto* grid = new QGridLayout;
  grid->addWidget(boxes_[0], 0, 0);
  grid->addWidget(fontSize_, 0, 1);
  grid->addWidget(boxes_[1], 1, 0);
  grid->addWidget(rows_, 1, 1);
  grid->addWidget(boxes_[2], 2, 0, 1, 2);
  grid->addWidget(display, 3, 0, 1, 2);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  buttons->addStretch();
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(buttons);

  connect(boxes_[0], &QCheckBox::toggled, fontSize_, &QWidget::setEnabled);
  connect(boxes_[1], &QCheckBox::toggled, rows_, &QWidget::setEnabled);
  checks_ = new FieldChecks(this);
  // The cancel button is made known to the checks, which otherwise guard the leaving of both
  // fields.
  checks_->setCancelButton(cancel_);
  checks_->onLeave(fontSize_, [this] { return LeaveFontSize(); });
  checks_->onLeave(rows_, [this] { return LeaveRows(); });
  connect(ok_, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void frmNewTextEditSetting2::Load() {
  boxes_[0]->setChecked(UseFontSize);
  // A size of zero or less means that none was chosen, and the field starts at 8. The rows below
  // follow the same rule and start at 66.
  fontSize_->setEditText(lFontSize > 0 ? ShortestText(lFontSize) : QStringLiteral("8"));
  boxes_[1]->setChecked(UseRows);
  rows_->setEditText(lRows > 0 ? QString::number(lRows) : QStringLiteral("66"));
  boxes_[2]->setChecked(FontSizeSwitch);
  // Button 0 is the print preview and stands for true, button 1 the fast display and stands for
  // false. Checking one unchecks the other, as both share a group box.
  display_[AtOnceDisplay ? 0 : 1]->setChecked(true);
  // Cleared on each load, so that a dialog used again and then cancelled does not report the
  // confirmation of an earlier run.
  SwitchParameterChange = false;
  adjustSize();
  CenterForm(this);
}

// A font size outside 0.1 to 300 points keeps the focus, without a message.
bool frmNewTextEditSetting2::LeaveFontSize() {
  const double size = Val(fontSize_->currentText());
  return size >= kLeastFontSize && size <= kMostFontSize;
}

bool frmNewTextEditSetting2::LeaveRows() {
  const double rows = Val(rows_->currentText());
  // Comparing with the floor rejects fractions: 66.5 has the floor 66 and brings the message,
  // while 20 and 1000 themselves pass.
  if (rows == std::floor(rows) && rows >= kLeastRows && rows <= kMostRows) return true;
  ShowMessage(QString(), QStringLiteral("20～1000の整数を入力してください"), MsgIcon::None);
  return false;
}

// The ranges are tested in LeaveFontSize and LeaveRows, not here; the members take what the fields
// hold.
void frmNewTextEditSetting2::cmdOK_Click() {
  SwitchParameterChange = true;
  UseFontSize = boxes_[0]->isChecked();
  UseRows = boxes_[1]->isChecked();
  FontSizeSwitch = boxes_[2]->isChecked();
  // Size and rows are stored even when their boxes are unchecked, so the caller has to look at
  // UseFontSize and UseRows before using them.
  lFontSize = static_cast<float>(Val(fontSize_->currentText()));
  lRows = static_cast<int32_t>(RoundHalfEven(Val(rows_->currentText())));
  AtOnceDisplay = display_[0]->isChecked();
  // Comes last, so that the members are complete when exec returns.
  accept();
}

}  // namespace qxgui
