#pragma once
// frm_odangroup ("横断ｸﾞﾙｰﾌﾟ設定"): the entry of the heights editor, the
// cross-section groups of the locked working set in numbered rows. Groups
// are renamed (frm_ognameinput), moved with the buttons or by dragging,
// added through the new cross-section template, deleted, or opened in the
// section editor. "確定" writes the list and the working set back into the
// store; every way of closing releases the lock.
#include <QPointer>
#include <QWidget>

#include <array>
#include <cstdint>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qxgui {

class frm_odangroup : public QWidget {
  Q_OBJECT

 public:
  explicit frm_odangroup(QWidget* owner);
  ~frm_odangroup() override;

  // The open list, or null.
  static frm_odangroup* instance();

  // ---- Controls ----
  std::array<QLabel*, 21> Label1{};  // group labels 1 .. 20
  std::array<QLabel*, 21> Label3{};  // row numbers
  QLabel* Label2 = nullptr;          // the label dragged
  QGroupBox* Frame1 = nullptr;
  std::array<QPushButton*, 7> Command2{};  // 1 名変更, 2 前へ, 3 後ろへ, 4 追加, 5 削除, 6 修正
  std::array<QPushButton*, 2> Command1{};  // 0 確定, 1 取消

  // ---- State ----
  int16_t LabelRows = 0;
  int16_t SelectedRow = 0;
  bool DragArmed = false;
  // Where the design puts the two Command1 buttons, in twips from the top.
  int32_t Command1TopTwips = 2940;
  static constexpr uint32_t kSelectedLabelColor = 0x0000FFFF;  // BGR yellow

  // ---- Members ----
  void add_operation();
  void arrenge_garray();
  void clear_cgrd_variable();
  void clear_group_valiable();
  void clear_vgrd_variable();
  void del_operation();
  // del_operation for a position (Module1.del_group_label).
  void del_operation_at(int16_t position);
  int16_t get_cgrd_tp(int16_t position);
  // CgrdTpWork copied into the working copy of the section editor.
  void take_group_record();
  void init_form();
  QString make_new_name(int16_t& same);
  void clear_variable();
  int16_t enabled_false(int16_t on);
  void OpenOdan(int16_t order);
  void Command1_Click(int index);
  void Command2_Click(int index);
  void Label1_MouseDown(int i);
  void Label1_DragDrop(int i);
  void Label1_DblClick(int i);
  // Selects a row: highlight moved, SelectedGroupPos stored.
  void SelectRow(int16_t row);
  // A rename, a deletion or a new order in the list: held here until
  // "確定" hands the list to the library, and asked about before leaving.
  void NoteListChanged() { listChanged_ = true; }
  bool isSelectedColour(int i) const;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Form_Load();
  void Form_Activate();
  void ModifyGroup();
  void Move(int d);
  void SetRow(int p, const QString& caption, int16_t slot);
  void Paint(int i, bool selected);
  void EndDrag(QPoint globalPos);
  // True when nothing is left unconfirmed or the user lets it go.
  bool MayLeaveUnconfirmed();
  bool closingByCode_ = false;
  bool listChanged_ = false;
  bool dragging_ = false;
  double pixelsPerTwip_ = 1.0 / 15;
};

// frm_ognameinput ("横断ｸﾞﾙｰﾌﾟ名称入力"): the new name of the group at
// SelectedGroupPos. Owned by the main window (owner), since the list
// (parentForm) hides while it is open.
class frm_ognameinput : public QWidget {
  Q_OBJECT

 public:
  frm_ognameinput(QWidget* owner, frm_odangroup* parentForm, const QString& name);

  QPointer<frm_odangroup> ParentForm;
  QLineEdit* Text1 = nullptr;
  std::array<QPushButton*, 2> Command1{};  // 0 確定, 1 取消

  void Command1_Click(int index);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace qxgui
