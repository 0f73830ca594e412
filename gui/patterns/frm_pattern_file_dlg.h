#pragma once
// frmPatternFileDlg ("パターンの選択"): the pattern templates of the program
// ("*.ptn" in the folder "pattern" below the program folder) listed by their
// titles, sorted by file name, and listed afresh whenever it is shown.
// "選択", Enter or a double click hands the chosen template's path to the
// main window (ChooseFile, mPatternDlg_ChooseFile), which opens the pattern
// form with it; "取消" or Esc closes it without a choice.
#include <QString>
#include <QWidget>

#include <array>

class QPushButton;

namespace qxgui {

class SpreadGrid;


class frmPatternFileDlg : public QWidget {
  Q_OBJECT

 public:
  explicit frmPatternFileDlg(QWidget* owner);

  SpreadGrid* vaSpread1 = nullptr;
  // 0 "選択", 1 "取消".
  std::array<QPushButton*, 2> Command1{};

  // The template's title; empty after the error box when it cannot be read.
  QString GetTitle(const QString& path);
  void Command1_Click(int index);

 signals:
  void ChooseFile(QString& path);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void ListTemplates();
};

}  // namespace qxgui
