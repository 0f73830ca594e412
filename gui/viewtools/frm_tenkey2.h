#pragma once
// frmtenkey2 ("ﾃﾝｷｰﾊﾟｯﾄﾞ"): an on-screen number pad that stays on top. Each
// key edits the text of the input box that last had the focus in a dialog
// (LastInputControl) at its caret and gives that box the focus back; the
// pad itself never takes the focus. A box holding the name of a line or
// cross of the plan view is refused (a beep) and forgotten.
#include <QString>
#include <QWidget>

#include <array>

class QPushButton;

namespace qxgui {

class MDIForm1;

class frmtenkey2 : public QWidget {
  Q_OBJECT

 public:
  explicit frmtenkey2(QWidget* mainWindow);
  static frmtenkey2* showSingle(QWidget* mainWindow);

  // 0 … 9 the digits, 10 ".", 11 "-", 12 "CLR", 13 "BS".
  std::array<QPushButton*, 14> Command1{};
  void Command1_Click(int index);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void ReadTargetText();
  void WriteTargetText();

  QString wholeText_, leftPart_, rightPart_;
  int caret_ = 0;
};

void RegisterTenKey(MDIForm1& window);

}  // namespace qxgui
