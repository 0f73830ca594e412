#pragma once
// frmPrintDlg "印刷": which pages of the result window's content are
// printed: all, the current page or a range. It prints nothing itself: it
// hands the choice to its owner through PrintStart, and the printer set-up
// through PrinterSetting, which the owner runs while the dialog is hidden.
#include <QDialog>

#include <array>
#include <cstdint>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qxgui {

class FieldChecks;

class frmPrintDlg : public QDialog {
  Q_OBJECT

 public:
  explicit frmPrintDlg(QWidget* owner);

  // The pages that may be printed; 0 and 0 when there are none. Set before
  // the showing.
  int16_t StartPage = 0;
  int16_t EndPage = 0;

  // Loads the dialog and shows it modally; returns once it is unloaded
  // (the dialog is then deleted).
  void ShowModal();

  QRadioButton* optRange(int index) const { return options_.at(static_cast<size_t>(index)); }
  QLineEdit* txtPage(int index) const { return pages_.at(static_cast<size_t>(index)); }
  QPushButton* cmdPrinterSetting() const { return printerSetting_; }
  QPushButton* cmdPrint() const { return print_; }
  QPushButton* cmdClose() const { return close_; }

 signals:
  // 0 all pages, 1 the current page, 2 first to last (0 and 0 for types 0 and 1).
  void PrintStart(int16_t printType, int16_t firstPage, int16_t lastPage);
  void PrinterSetting();
  void Unloaded();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override { Unload(); }

 private:
  void Load();
  void Unload();
  bool LeavePage(int index);
  void cmdPrint_Click();
  void cmdPrinterSetting_Click();

  std::array<QRadioButton*, 3> options_{};
  std::array<QLineEdit*, 2> pages_{};
  QPushButton* printerSetting_ = nullptr;
  QPushButton* print_ = nullptr;
  QPushButton* close_ = nullptr;
  FieldChecks* checks_ = nullptr;
  bool loaded_ = false;
  bool unloaded_ = false;
};

}  // namespace qxgui
