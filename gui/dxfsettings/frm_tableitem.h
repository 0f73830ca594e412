#pragma once
// frm_tableitem ("項目詳細設定"): which values the dimension table prints
// for each of its lines, and in which order. The table's lines are shared
// out over at most five item groups; each group has its ordered set of the
// 11 items, chosen by check boxes and reordered by dragging a row's caption
// onto another row. frm_changeitem ("項目詳細設定（表示記号変更）") edits the
// display symbol of each item. Both work on the working copy only.
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <cstdint>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace qxgui {

// Item code 0..24 as its one-character order symbol ("*" and a warning for
// any other code) and back (-999 and a warning for an empty text).
QString change_long_sign(int32_t code);
int32_t change_sign_long(const QString& symbol);

class frm_tableitem : public QWidget {
  Q_OBJECT

 public:
  // tableLines: the table's lines of the table detail dialog, in order.
  frm_tableitem(QWidget* owner, const QStringList& tableLines);

  struct ItemGroup {
    QString mask = QStringLiteral("11100000000");
    QString order = QStringLiteral("12346A9B578");
    QStringList lines;
  };
  std::array<ItemGroup, 6> groups;  // 1..5
  int16_t m = 0;  // groups that hold lines
  int16_t n = 1;  // the group shown

  std::array<QListWidget*, 2> List1{};  // 0 lines in no group, 1 the group's lines
  std::array<QPushButton*, 2> Command2{};  // 0 "前へ", 1 "次へ"
  QLabel* Label2 = nullptr;
  std::array<QCheckBox*, 12> Check1{};  // rows 1..11
  std::array<QLabel*, 12> Label3{};     // captions
  std::array<QLabel*, 12> Label6{};     // display symbols
  std::array<QPushButton*, 4> Command1{};  // 1 "確定", 2 "取消", 3 "表示記号変更"

  void Command1_Click(int index);
  void Command2_Click(int index);
  // A click in a list: its selected lines go over to the other list.
  void List1_Click(int index);
  // Caption drag of row `from`, dropped on the caption or the check box of row `to`.
  void CaptionMouseDown(int row);
  void DropOnCaption(int row);
  void DropOnCheck(int row);
  // The rows as shown: caption text (without its blanks) of row i.
  QString RowCaption(int row) const;
  void show_itemgroup(int group);

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void get_itemdata();
  int16_t put_itemgroup(int group);
  void pack_itemgroup();
  void ShowCounter();
  void SwapRows(int a, int b);

  int dragRow_ = 0;
  bool dragging_ = false;
};

class frm_changeitem : public QWidget {
  Q_OBJECT

 public:
  explicit frm_changeitem(frm_tableitem* owner);
  std::array<QLineEdit*, 12> Text1{};
  std::array<QPushButton*, 3> Command1{};  // 1 "確定", 2 "取消"
  void Command1_Click(int index);

 private:
  frm_tableitem* items_;
};

}  // namespace qxgui
