#pragma once
// frmBlockSelect ("ブロック選択"): the door to every per-block dialog and the
// list of the data set's blocks. The opener names the dialog it wants
// (formname, compared in upper case) and shows the selection; the user picks
// a block and "ブロック選択" (or a double click) opens that dialog for the
// block through the main window's block dialogs by form name
// (MDIForm1::BlockDialog) and closes the selection. The same window adds,
// copies, renames, reorders and deletes blocks and sets their output marks;
// every change goes to the library at once.
//
// Before a block dialog's opener runs, MDIForm1::BrigNumber holds the
// chosen block's index in the list (0 the basic block). A form name without
// a registered dialog opens nothing.
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <vector>

#include "foundation/record_conversion.h"

class QPushButton;

namespace qxgui {

class MDIForm1;
class SpreadGrid;

class frmBlockSelect : public QWidget {
  Q_OBJECT

 public:
  frmBlockSelect(QWidget* owner, const QString& formName);

  // The single instance for formName, shown modeless and owned by owner; an
  // open one takes the new form name and rebuilds its grid.
  static frmBlockSelect* ShowFor(QWidget* owner, const QString& formName);

  QString formname() const { return formname_; }
  // A new form name rebuilds the grid (its status column, marks and locks).
  void setFormname(const QString& name);

  // Stores the current block's record (PUTBRIG): true after the library took
  // it, else false after "ﾌﾞﾛｯｸﾃﾞｰﾀ更新失敗".
  bool Put_BrigInfo();

  SpreadGrid* vaSpread1 = nullptr;
  // 0 add, 1 select, 2 delete, 3 copy, 4 rename, 5 move up, 6 move down, 7 close.
  std::array<QPushButton*, 8> Command1{};

  void Command1_Click(int index);

  // The list as the window holds it: the block count besides the basic
  // block, the current index, a block's 5-character name and record.
  int32_t blockCount() const { return count_; }
  int32_t currentIndex() const { return current_; }
  QString blockName(int32_t index) const { return names_.at(static_cast<size_t>(index)); }
  const GuiBlockRecord& blockRecord(int32_t index) const { return records_.at(static_cast<size_t>(index)); }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Form_Load();
  bool LoadBlocks();
  void FillBlockGrid();
  void SelectBlock(int32_t index);
  bool OpenBlockDialog();
  bool AddBlock(const QString& title, int32_t flag, int32_t flag2);
  bool CopyBlock(const QString& source, const QString& title, int32_t flag, int32_t flag2);
  bool DeleteBlock(const QString& name);
  bool StoreAllBlocks();
  void Refresh();
  void MoveBlock(int32_t from, int32_t to);
  void NoBlockMsg();
  void vaSpread1_Click(int col, int row);
  void vaSpread1_DblClick(int col, int row);
  QByteArray NameText() const;
  std::vector<BlockRecord> LibraryRecords();
  void FromLibrary(std::vector<BlockRecord>& records);

  QString formname_;
  std::vector<QString> names_;
  std::vector<GuiBlockRecord> records_;
  std::vector<bool> lockedRows_;
  int32_t count_ = 0;
  int32_t current_ = 0;
  bool unloading_ = false;
};

// What the bridge-length items of the alignment program say: the bridge
// length is calculated in the bridge-length program, and how that is started.
QString BridgeLengthProgramNote();
// The block selection's opener and the block dialogs of this folder,
// registered with the main window.
void RegisterBridgeLengthForms(MDIForm1& window);

}  // namespace qxgui
