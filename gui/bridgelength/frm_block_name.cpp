/*
 * Asks for a block's title and, for a new block, for the kind of its coordinate table. ShowModal
 * fills the controls from the public members through Form_Load and then blocks in exec until the
 * dialog closes. cmdOK_Click writes the answers back into those same members before it accepts, so
 * the caller has to set them before ShowModal and read them afterwards. CmdMode decides both what
 * Form_Load shows and what happens to Flag.
 */
#include "bridgelength/frm_block_name.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "foundation/definition_records.h"
#include "foundation/message_box.h"
#include "foundation/messages.h"
#include "foundation/utilities.h"

namespace qxgui {

namespace {

constexpr int kTitleBytes = 32;
constexpr int32_t kLinesAndCrosses = 1024;
constexpr int32_t kBlockNameLinesAndLines = 2048;

}  // namespace

frmBlockName::frmBlockName(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("frmBlockName"));
  setWindowTitle(QStringLiteral("出力範囲選択ブロック"));
  auto* layout = new QVBoxLayout(this);
  auto* titleRow = new QHBoxLayout;
  Label1 = new QLabel(QStringLiteral("ブロック名"), this);
  txtBlockName = new QLineEdit(this);
  txtBlockName->setMaxLength(kTitleBytes);
  FitBoxWidth(txtBlockName, kTitleBytes);
  titleRow->addWidget(Label1);
  titleRow->addWidget(txtBlockName, 1);
  layout->addLayout(titleRow);
  frameSelectionMethod = new QGroupBox(QStringLiteral("座標表の出力範囲指定"), this);
  auto* options = new QVBoxLayout(frameSelectionMethod);
  optLineCros = new QRadioButton(QStringLiteral("ラインとクロス"), frameSelectionMethod);
  optLineCros->setToolTip(QStringLiteral("ラインとクロスで座標表を作成します。"));
  optLineXros = new QRadioButton(QStringLiteral("縦断ラインと横断ライン"), frameSelectionMethod);
  optLineXros->setToolTip(
      QStringLiteral("ラインとラインで座標表を作成します。ハンチ、均しコン、DXF出力、断面表示はできません。"));
  options->addWidget(optLineCros);
  options->addWidget(optLineXros);
  layout->addWidget(frameSelectionMethod);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  cmdOK = new QPushButton(QStringLiteral("確定"), this);
  cmdCancel = new QPushButton(QStringLiteral("取消"), this);
  cmdOK->setAutoDefault(false);
  cmdCancel->setAutoDefault(false);
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdCancel);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  connect(cmdOK, &QPushButton::clicked, this, &frmBlockName::cmdOK_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &frmBlockName::cmdCancel_Click);
}

void frmBlockName::ShowModal() {
  Form_Load();
  exec();
}

void frmBlockName::Form_Load() {
  // Cleared before the dialog opens, because cancelling or closing it does not touch RetValue; the
  // caller then reads 0 as not confirmed.
  RetValue = 0;
  if (CmdMode == 3) {
    txtBlockName->clear();
    frameSelectionMethod->setEnabled(true);
    optLineCros->setChecked(true);
  } else {
    txtBlockName->setText(Trim(memo));
    // The options only show the block's kind.
    frameSelectionMethod->setEnabled(false);
    // The crosses bit wins when both are set: 2048 selects the line by line option, while 1024,
    // 3072 and 0 select lines and crosses.
    const bool linesAndLines = (Flag & kBlockNameLinesAndLines) != 0 && (Flag & kLinesAndCrosses) == 0;
    (linesAndLines ? optLineXros : optLineCros)->setChecked(true);
  }
  CenterForm(this);
}

void frmBlockName::cmdOK_Click() {
  int16_t length = 0;
  // The box's maximum length counts characters, and a Japanese character takes more than one byte,
  // so the byte limit is passed here as well.
  const QString title = TrimToBytes(txtBlockName->text(), length, kTitleBytes);
  if (length <= 0) {
    ShowMessage(windowTitle(), QStringLiteral("ブロック名を入力して下さい。"), MsgIcon::Exclamation);
    return;
  }
  memo = Trim(title);
  if (CmdMode == 2) Flag = 0;
  // CmdMode 1 passes both tests untouched, so a rename returns the Flag it was given.
  if (CmdMode == 3) Flag = optLineXros->isChecked() ? kBlockNameLinesAndLines : kLinesAndCrosses;
  RetValue = -1;
  accept();
}

void frmBlockName::cmdCancel_Click() { reject(); }

}  // namespace qxgui
