#pragma once
// frmLineClick ("ｸﾘｯｸ選択"): the lines and crosses nearest to a click into
// the plan view, nearest first, with the commands on the chosen name: hand
// it to the name box of a definition dialog ("確定", a double click), open
// its dialog ("呼出"), delete it ("削除"), highlight it, zoom to it, rename
// it and edit its drawing information. Every click builds a fresh list.
#include <QDialog>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class QListWidget;
class QPushButton;

namespace qxgui {

class frmMainW;
class MDIForm1;

class frmLineClick : public QDialog {
  Q_OBJECT

 public:
  explicit frmLineClick(QWidget* parent = nullptr);
  static frmLineClick* loaded();

  // The list for a click at (x, y) of the view's picture (twips), (lx, ly)
  // in the local frame: loaded, filled and shown beside the click, unless
  // the display-items dialog is the active window.
  static void ShowWithXY(frmMainW& view, float x, float y, double lx, double ly);

  QListWidget* List1 = nullptr;
  // Command1: 0 "ハイライト", 1 "確定", 2 "取消", 3 "描画情報", 4 "名前変更",
  // 5 "ズーム"; Command2: 1 "呼出", 2 "削除".
  std::array<QPushButton*, 6> Command1{};
  std::array<QPushButton*, 3> Command2{};

  // The listed names, 5 characters each.
  std::vector<QString> NearNames;
  int32_t NearCount = 0;

  // The chosen name as listed (5 characters), empty without a choice.
  QString ChosenName() const;

  void Command1_Click(int index);
  void Command2_Click(int index);
  void List1_DblClick();

 protected:
  void reject() override;
  // Closing is the unload itself: no cancel runs for it.
  void closeEvent(QCloseEvent* event) override;

 private:
  void Form_Load(frmMainW& view, float x, float y, double lx, double ly);
  int16_t CollectNearItems(float x, float y);
  void List1_Click();
  void HandOver(bool byDoubleClick);
  // The name chosen, marked alone in the view.
  bool MarkChosen();
};

// CHKMARK.ClearModeChecks: the check marks of the main window's seven
// dialog items removed.
void ClearModeChecks(MDIForm1& window);

}  // namespace qxgui
