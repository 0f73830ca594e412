/*
 * Runs a print dialog that is used once and then destroys itself. ShowModal loads the fields and
 * waits in its own event loop until Unload emits Unloaded. Printing, the close button, the window
 * frame and reject all end in Unload, which takes effect only the first time. The page boxes
 * correct their numbers when they are left, and the choice goes out through PrintStart before the
 * dialog unloads. The owner must create it with new and not use the pointer after ShowModal
 * returns.
 */
#include "results/frm_print_dlg.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "foundation/field_checks.h"
#include "foundation/runtime.h"
#include "foundation/utilities.h"

namespace qxgui {
namespace {

// Both the index of the range button in options_ and the print type sent for it, so the button
// order must match the types of PrintStart.
constexpr int kRangeOption = 2;
constexpr int kPageDigits = 4;

// The page a box names, held within the 16-bit pages: a page beyond them
// stands beyond every page that may be printed, and leaving the box makes it
// the nearest of those.
int16_t PageOf(const QLineEdit* box) { return static_cast<int16_t>(HeldWholeNumber(box->text(), INT16_MIN, INT16_MAX)); }

}  // namespace

frmPrintDlg::frmPrintDlg(QWidget* owner) : QDialog(owner, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("frmPrintDlg"));
  setWindowTitle(QStringLiteral("印刷"));
  auto* range = new QGroupBox(QStringLiteral("印刷範囲"), this);
  auto* rangeLayout = new QGridLayout(range);
  const QString captions[] = {QStringLiteral("すべてのページ"), QStringLiteral("現在のページ"), QStringLiteral("範囲指定")};
  for (int i = 0; i < 3; ++i) {
    options_[static_cast<size_t>(i)] = new QRadioButton(captions[i], range);
    options_[static_cast<size_t>(i)]->setObjectName(QStringLiteral("optRange(%1)").arg(i));
    rangeLayout->addWidget(options_[static_cast<size_t>(i)], i, 0, 1, 4);
  }
  for (int i = 0; i < 2; ++i) {
    auto* box = new QLineEdit(range);
    box->setObjectName(QStringLiteral("txtPage(%1)").arg(i));
    box->setMaxLength(kPageDigits);
    box->setAlignment(Qt::AlignRight);
    FitBoxWidth(box, kPageDigits + 1);
    pages_[static_cast<size_t>(i)] = box;
  }
  auto* pagesRow = new QHBoxLayout;
  pagesRow->addSpacing(20);
  pagesRow->addWidget(pages_[0]);
  pagesRow->addWidget(new QLabel(QStringLiteral("から"), range));
  pagesRow->addWidget(pages_[1]);
  pagesRow->addWidget(new QLabel(QStringLiteral("ページ"), range));
  pagesRow->addStretch();
  rangeLayout->addLayout(pagesRow, 3, 0, 1, 4);

  printerSetting_ = new QPushButton(QStringLiteral("プリンタ設定"), this);
  print_ = new QPushButton(QStringLiteral("印刷"), this);
  close_ = new QPushButton(QStringLiteral("閉じる"), this);
  printerSetting_->setObjectName(QStringLiteral("cmdPrinterSetting"));
  print_->setObjectName(QStringLiteral("cmdPrint"));
  close_->setObjectName(QStringLiteral("cmdClose"));
  // Buttons in a QDialog are auto-default unless told otherwise; without this, Enter in a page box
  // would press one of them.
  for (QPushButton* button : {printerSetting_, print_, close_}) button->setAutoDefault(false);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(printerSetting_);
  buttons->addSpacing(8);
  buttons->addWidget(print_);
  buttons->addWidget(close_);
  buttons->addStretch();
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(range);
  layout->addLayout(buttons);

  checks_ = new FieldChecks(this);
  for (int i = 0; i < 2; ++i) {
    checks_->onLeave(pages_[static_cast<size_t>(i)], [this, i] { return LeavePage(i); });
    connect(pages_[static_cast<size_t>(i)], &QLineEdit::textChanged, this, [this] {
      // textChanged also fires for setText, so the flag keeps Load's own filling from choosing the
      // range. After loading, typing a page number selects it.
      if (loaded_) options_[kRangeOption]->setChecked(true);
    });
  }
  connect(print_, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
  connect(printerSetting_, &QPushButton::clicked, this, [this] { cmdPrinterSetting_Click(); });
  connect(close_, &QPushButton::clicked, this, [this] { Unload(); });
}

void frmPrintDlg::Load() {
  // Page 0 as the start means there is nothing to print.
  print_->setEnabled(StartPage != 0);
  pages_[0]->setText(QString::number(StartPage));
  pages_[1]->setText(QString::number(EndPage));
  options_[0]->setChecked(true);
  adjustSize();
  setFixedSize(size());
  CenterForm(this);
  // Set after the boxes are filled; set earlier, the setText calls above would already react as if
  // the user had typed.
  loaded_ = true;
}

void frmPrintDlg::ShowModal() {
  Load();
  // Becomes null if the dialog is destroyed while the loop runs, which prevents a second delete
  // below.
  QPointer<frmPrintDlg> self(this);
  QEventLoop loop;
  connect(this, &frmPrintDlg::Unloaded, &loop, &QEventLoop::quit);
  setModal(true);
  show();
  // A quit sent before exec has no effect, so a dialog already unloaded during show must not enter
  // the loop, which would then wait for a signal that has passed.
  if (!unloaded_) loop.exec();
  if (self) delete self.data();
}

void frmPrintDlg::Unload() {
  if (unloaded_) return;
  // Set before hide and the signal, so that a call coming back in from either of them returns at
  // once and Unloaded is emitted a single time.
  unloaded_ = true;
  hide();
  emit Unloaded();
}

void frmPrintDlg::closeEvent(QCloseEvent* event) {
  event->accept();
  Unload();
}

// The box shows the page it takes: the nearest whole page, and a page
// outside the pages that may be printed the nearest of them; the range runs
// from the smaller number to the larger.
bool frmPrintDlg::LeavePage(int index) {
  QLineEdit* box = pages_[static_cast<size_t>(index)];
  int16_t page = PageOf(box);
  // With pages 1 to 10, an entry of 25 becomes 10 and an entry of 0 becomes 1.
  if (page < StartPage) page = StartPage;
  if (page > EndPage) page = EndPage;
  if (const QString taken = QString::number(page); box->text() != taken) box->setText(taken);
  // Read again after the correction above, so the comparison uses the corrected number. Boxes
  // holding 8 and 3 are swapped to 3 and 8.
  const int16_t first = PageOf(pages_[0]), last = PageOf(pages_[1]);
  if (last < first) {
    pages_[0]->setText(QString::number(last));
    pages_[1]->setText(QString::number(first));
  }
  // The focus is never held back, since a wrong number has been corrected rather than refused.
  return true;
}

void frmPrintDlg::cmdPrint_Click() {
  // Hiding does not end ShowModal's loop; only Unloaded does. The dialog is out of sight while
  // directly connected slots handle the print.
  hide();
  int16_t type = 0;
  for (int i = 0; i < 3; ++i)
    if (options_[static_cast<size_t>(i)]->isChecked()) type = static_cast<int16_t>(i);
  int16_t first = 0, last = 0;
  if (type == kRangeOption) {
    first = PageOf(pages_[0]);
    last = PageOf(pages_[1]);
  }
  emit PrintStart(type, first, last);
  // Comes after the signal, so ShowModal deletes the dialog only once directly connected slots
  // have finished.
  Unload();
}

void frmPrintDlg::cmdPrinterSetting_Click() {
  hide();
  emit PrinterSetting();
  // A slot may have unloaded the dialog during the printer set-up; it must then stay hidden.
  if (!unloaded_) show();
}

}  // namespace qxgui
