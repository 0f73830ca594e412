#pragma once
// The export files of one block for other programs, each written by the
// library's writer for the dialog's block (USEBRIG first) into a path the
// user chooses: frmbramos (the BRAMOS/BRIDGE connection file, coordinates
// before or after the block's coordinate transformation), frmKaldor (the six
// KALDOR files <base>_1.txt … <base>_6.txt) and frmWriteFileLine (the line
// file for a grid calculation, named after its two recognition codes). A
// written file is reported with "ファイルを作成しました。" and the dialog
// stays open; the dialogs change no data.
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "foundation/per_block_dialog.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace qxgui {

class MDIForm1;

// The coordinates of the BRAMOS export: 0 before the coordinate
// transformation, 1 after it. Kept while the program runs; 0 again for every
// new or opened data set.
int32_t& ExportTransformed();

// One export dialog of a block: the block, centring, the closing steps.
class ExportDialog : public QWidget, public PerBlockDialog {
  Q_OBJECT

 public:
  QString BrigName() const override { return brigName_; }
  bool HasUnsavedEdits() const override { return false; }

 protected:
  ExportDialog(QWidget* owner, const QString& brigName, const QString& formName, const QString& caption);
  // The design's size in twips; the dialog is then centred.
  void setClientTwips(int width, int height);
  int px(int twips) const;
  // The button that Esc presses (key names the key: Esc, or Enter for a default button).
  void pressedByKey(QPushButton* button, int key);
  // What `call` gives with the dialog's block chosen for it alone: the block
  // chosen before is chosen again after it, and calculated again when the
  // call calculates. Nothing when the library refuses the block.
  std::optional<int32_t> ForBlock(const std::function<int32_t()>& call, bool calculates) const;
  // The writer's result: 0 is reported as written.
  void Written(int32_t result);
  void closeEvent(QCloseEvent* event) override;

  QString brigName_;
  double pixelsPerTwip_ = 1;
};

class frmbramos : public ExportDialog {
  Q_OBJECT

 public:
  frmbramos(QWidget* owner, const QString& brigName);
  QGroupBox* Frame1 = nullptr;
  // 0 "座標変換前", 1 "座標変換後".
  std::array<QRadioButton*, 2> Option2{};
  QCheckBox* Check1 = nullptr;
  // 0 "取消", 1 "確定".
  std::array<QPushButton*, 2> Command3{};
  void Command3_Click(int index);
};

class frmKaldor : public ExportDialog {
  Q_OBJECT

 public:
  frmKaldor(QWidget* owner, const QString& brigName);
  QPlainTextEdit* Text1 = nullptr;
  // 0 "取消", 1 "確定".
  std::array<QPushButton*, 2> Command3{};
  void Command3_Click(int index);
};

class frmWriteFileLine : public ExportDialog {
  Q_OBJECT

 public:
  frmWriteFileLine(QWidget* owner, const QString& brigName);
  // 0 the first code (today, "yyyymmdd"), 1 the second (now, "hhnnss").
  std::array<QLineEdit*, 2> txtKoujimei{};
  // 0 "確定", 1 "取り消し".
  std::array<QPushButton*, 2> CmdOkCancel{};
  void CmdOkCancel_Click(int index);
};

// The library's form of an output path: its bytes in the file system's
// encoding and a NUL. False, after a box, when the library could not take it
// whole (more than 255 bytes, or blanks at its end, which the library drops).
bool ExportPathBytes(const QString& path, QByteArray& bytes, const QString& title);

// The three dialogs in the main window's block dialogs, and the switch set
// back with every new data set.
void RegisterExportDialogs(MDIForm1& window);

}  // namespace qxgui
