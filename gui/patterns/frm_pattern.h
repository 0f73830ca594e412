#pragma once
// frmPattern ("パターンによる設定"): data made from a pattern template. The
// template (a "*.ptn" file of the folder "pattern" below the program folder)
// gives a title, an explanation, a figure, parameter rows and blocks of card
// and display lines in which the parameters' symbols stand; the user fills
// in the values, and "確定" stores the instance (PUTPATTERN): the
// parameters with the cards made by replacing every symbol by its value.
// "削除" removes a stored instance, "展開" stores its cards as ordinary data.
// A stored instance is opened by a name it defines (DataKind 36), loaded
// when the grid gets the focus.
//
// The grid, one row per parameter row of the template: 1 label, 2 default,
// 3 value, then hidden 4 symbol, 5 default kept, 6 tag, 7 kind (1 LINE,
// 2 CROS, -1 REAL, -2 INT), 8 defined flag, 9 active state (-1 beyond its
// "&FOR" count, 0 its count not yet loaded, 1 active, 2 loaded).
#include <QByteArray>
#include <QList>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <vector>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace qxgui {

class MDIForm1;
class SpreadGrid;

class frmPattern : public QWidget {
  Q_OBJECT

 public:
  enum Column { kLabel = 1, kDefault, kValue, kSymbol, kDefaultCopy, kTag, kKind, kDefinedFlag, kActiveState };

  explicit frmPattern(QWidget* owner);

  QLineEdit* txtTitle = nullptr;
  QLabel* Picture1 = nullptr;
  QPlainTextEdit* txtExpl = nullptr;
  SpreadGrid* vaSpread1 = nullptr;
  // 0 "削除", 1 "確定", 2 "取消", 3 "展開".
  std::array<QPushButton*, 4> Command1{};

  // The template's full path; read when the form is shown.
  QString mPatternFileName;
  // 0 first read (the grid built anew), 1 re-read (active rows and block lists).
  int TemplateReadMode = 0;
  bool ReadingTemplate = false;
  // The block lines of the last read, trailing blanks removed.
  QList<QByteArray> CardLines, DisplayLines;
  // The name and list (1 line, 2 cross, 0 none) of the instance loaded last.
  QString LoadedInstanceName;
  int32_t LoadedInstanceList = 0;

  void ReadPattern(const QString& path);
  void Command1_Click(int index);
  // Stores (0), deletes (1) or expands (2) the instance: 0 when done, else
  // the library's result after the message.
  int32_t PutPatternData(int32_t mode);
  // The template read anew with another file (a choice of the chooser).
  void Reload(const QString& path);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  struct RangeState {
    bool inRange = false;
    long long remaining = 0, active = 0;
    bool settled = false;
  };
  void ReadLine(const QByteArray& line, int& row, RangeState& range, bool& inBlock, int& lastList,
                QString& explanation, std::vector<int>& workLines, std::vector<int>& workCrosses);
  void StartRange(const QByteArray& line, int rows, RangeState& range, bool inBlock, int& lastList);
  void CountRow(int row, RangeState& range);
  void FillRow(int row, const QByteArray& line, std::vector<int>& workLines, std::vector<int>& workCrosses);
  void ShowFigure(const QString& name);
  void GridChanged(int col, int row);
  void GridGotFocus();
  // The stored instance that defines the name; false after the message.
  bool LoadPatternInstance(int32_t list, const QString& name);
  bool IsParameterRow(int row) const;
  int IntCell(int col, int row) const;
  // The card and display lines with every symbol replaced by its value.
  void SubstituteSymbols(QList<QByteArray>& cards, QList<QByteArray>& displays) const;
  void ApplyDisplayLines(const QList<QByteArray>& displays) const;

  // The smallest and largest value of each INT row's cell (row 1 at index 1).
  std::vector<int> intMinimum_, intMaximum_;
  bool loading_ = false;
};

// Registers the pattern form for DataKind 36 and, with the main window, the
// chooser of templates and the form for new patterns.
void RegisterPatternForms(MDIForm1& window);

}  // namespace qxgui
