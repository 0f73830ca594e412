#pragma once
// frm_tabledetail ("寸度表詳細設定"): the dimension table of one block: which
// lines and crosses of its output ranges enter the table and in which
// order, the form of the table, its decimals and whether coordinates are
// given before or after the block's coordinate transformation. "確定" stores
// the table and lays the DXF sheet out again; "項目詳細設定" opens the items
// of the table's line groups; "寸度表TXTﾌｧｲﾙ出力" writes the table as text.
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <cstdint>

#include "foundation/per_block_dialog.h"

class QCheckBox;
class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace qxgui {

class frm_tabledetail : public QWidget, public PerBlockDialog {
  Q_OBJECT

 public:
  frm_tabledetail(QWidget* owner, const QString& brigName);

  QString BrigName() const override { return brigName_; }
  bool HasUnsavedEdits() const override { return edited_; }

  // 1 source lists ("設定済…"), 2 output lists ("表出力…").
  std::array<QListWidget*, 3> List1{}, List2{};
  std::array<QLabel*, 4> Label1{};
  std::array<QPushButton*, 4> Command2{};  // 1 "追加", 2 "削除", 3 "挿入"
  QCheckBox* Check1 = nullptr;             // "設定済全てを表出力する"
  std::array<QRadioButton*, 3> Option1{};  // 1 "ｸﾛｽ名横", 2 "ﾗｲﾝ名横"
  std::array<QRadioButton*, 3> Option2{};  // 1 four decimals, 2 three
  std::array<QRadioButton*, 3> Option3{};  // 1 before, 2 after the transformation
  std::array<QPushButton*, 5> Command1{};  // 1 "確定", 2 "取消", 3 "項目詳細設定", 4 "寸度表TXTﾌｧｲﾙ出力"
  int16_t ActiveListKind = 1;

  void Command1_Click(int index);
  void Command2_Click(int index);
  void Check1_Click();
  // A list took the focus: kind 1 lines, 2 crosses; index 1 source, 2 output.
  void ActivateList(int kind, int index);

  // makeTxtFileName: the data file's name without its extension; "$$$"
  // with the flag -1 for a name without one; "" (flag untouched) for none.
  static QString makeTxtFileName(const QString& dataFilePath, int16_t& noName);

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Form_Load();
  void AddNames(bool insert);
  void DeleteNames();
  bool StoreTable(bool confirm);
  void Confirm();
  void WriteTableTextFile();
  void StoreAndRelayout();

  QString brigName_;
  std::array<QFrame*, 2> frames_{};
  bool edited_ = false;
  bool unloading_ = false;
};

}  // namespace qxgui
