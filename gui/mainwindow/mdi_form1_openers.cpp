// What the windows of the other folders register with the main window and
// how its items run them: the dialog openers, the commands, the block
// selection with the block dialogs, the heights editor and the vertical
// alignment that exclude each other, the pattern dialogs and the result
// window.
#include <QAction>

#include <optional>

#include "foundation/busy_cursor.h"
#include "foundation/gui_state.h"
#include "foundation/library_binding.h"
#include "foundation/message_box.h"
#include "foundation/messages.h"
#include "foundation/run_time_error.h"
#include "foundation/utilities.h"
#include "mainwindow/mdi_form1.h"

namespace qxgui {
namespace {

// The items whose windows act on the drawing of the plan view.
constexpr const char* kDrawingItems[] = {"mnuEditorOpen", "mnuprint", "mnuBRAMOS", "mnuKaldor", "mnu_secview"};

// The items of per-block data and the form each hands to the block selection.
struct BlockItem {
  const char* item;
  const char* form;
};
constexpr BlockItem kBlockItems[] = {
    {"mnuUtidasi", "frmUtidasi"}, {"mnuSkeleton", "frmSkeleton"},   {"mnuOreCross", "frmOreCross"},
    {"mnuChan", "frmChan"},       {"mnuShoban", "frmHunc"},         {"mnuHanc2", "frmHan2"},
    {"mnu_avrcon", "frmnarasicon"}, {"mnuBRAMOS", "frmbramos"},     {"mnuKaldor", "frmKaldor"},
    {"mnu_secview", "frmSecView"},   {"mnuWriteFileLine", "frmWriteFileLine"},
    // The bridge-length menu: its input and its result sheet, per block.
    {"mnuPELUX_Input", "FRMPELUX"},  {"mnuPelux_Result", "FRMKYOCHO"},
};

// The openers that run without the busy pointer.
constexpr const char* kWithoutBusyCursor[] = {"mnuBRAMOS", "mnuKaldor",    "mnu_pitch", "mnuRozaZaxmlImport",
                                               "mnucalc",   "mnuEditorOpen", "mnuprint"};

const QString kPatternItem = QStringLiteral("mnuPattern");
const QString kHeightsItem = QStringLiteral("mnu_height");
const QString kVerticalItem = QStringLiteral("mnuJudan");

template <size_t N>
bool Listed(const char* const (&names)[N], const QString& name) {
  for (const char* listed : names)
    if (name == QLatin1String(listed)) return true;
  return false;
}

// The form a block item hands over; empty for any other item.
QString BlockFormOf(const QString& item) {
  for (const BlockItem& block : kBlockItems)
    if (item == QLatin1String(block.item)) return QLatin1String(block.form);
  return {};
}

bool HasDrawing() { return guiState().coordinates.ImageViewHasDrawing != 0; }

}  // namespace

// ---- Registration ----

void MDIForm1::registerDialog(const QString& menuName, std::function<void(QWidget* owner)> open) {
  dialogOpeners_.insert(menuName, std::move(open));
  UpdateItem(menuName);
}

void MDIForm1::registerCommand(const QString& itemName, std::function<void()> run) {
  commands_.insert(itemName, std::move(run));
  UpdateItem(itemName);
}

void MDIForm1::registerBlockSelect(BlockSelectOpener open) {
  blockSelect_ = std::move(open);
  for (const BlockItem& block : kBlockItems) UpdateItem(QLatin1String(block.item));
}

void MDIForm1::registerBlockDialog(const QString& formName, BlockDialogOpener open) {
  blockDialogs_.insert(formName.toUpper(), std::move(open));
  for (const BlockItem& block : kBlockItems)
    if (formName.compare(QLatin1String(block.form), Qt::CaseInsensitive) == 0) UpdateItem(QLatin1String(block.item));
}

MDIForm1::BlockDialogOpener MDIForm1::BlockDialog(const QString& formName) const {
  return blockDialogs_.value(formName.toUpper());
}

void MDIForm1::registerPatternDialogs(std::function<QWidget*(QWidget* owner)> createChooser,
                                      std::function<void(QWidget* owner, const QString& fileName)> openPattern) {
  createPatternChooser_ = std::move(createChooser);
  openPattern_ = std::move(openPattern);
  UpdateItem(kPatternItem);
  if (libraryRunning_) CreateLoadedWindows();
}

void MDIForm1::registerResultWindow(std::function<QWidget*(QWidget* owner)> create,
                                   std::function<bool(QWidget* window)> unload) {
  createResultWindow_ = std::move(create);
  unloadResultWindow_ = std::move(unload);
  if (libraryRunning_) CreateLoadedWindows();
}

void MDIForm1::CreateLoadedWindows() {
  if (createResultWindow_ && !resultWindow_) {
    resultWindow_ = createResultWindow_(this);
    if (resultWindow_) resultWindow_->hide();
    NoteResultSettingsGiven();
  }
  if (createPatternChooser_ && !patternChooser_) {
    patternChooser_ = createPatternChooser_(this);
    if (patternChooser_) patternChooser_->hide();
  }
}

// ---- Enabled state ----

bool MDIForm1::ItemRegistered(const QString& name) const {
  const QString form = BlockFormOf(name);
  if (!form.isEmpty()) return blockSelect_ && blockDialogs_.contains(form.toUpper());
  if (name == kPatternItem) return createPatternChooser_ && openPattern_;
  return dialogOpeners_.contains(name) || commands_.contains(name);
}

void MDIForm1::UpdateItem(const QString& name) {
  QAction* item = items_.value(name);
  if (!item) return;
  item->setEnabled(ItemRegistered(name) && (!Listed(kDrawingItems, name) || HasDrawing()));
}

void MDIForm1::EnableDrawingItems(bool drawn) {
  for (const char* name : kDrawingItems)
    if (QAction* item = items_.value(QLatin1String(name))) item->setEnabled(drawn && ItemRegistered(QLatin1String(name)));
}

// ---- Running an item ----

void MDIForm1::OpenItem(const QString& name) {
  if (const auto command = commands_.value(name)) {
    command();
    return;
  }
  if (name == kHeightsItem) {
    OpenHeights();
    return;
  }
  if (name == kPatternItem) {
    // The one chooser, shown again; made anew when it was closed for good.
    if (!patternChooser_ && createPatternChooser_) patternChooser_ = createPatternChooser_(this);
    if (!patternChooser_) return;
    patternChooser_->show();
    patternChooser_->raise();
    patternChooser_->activateWindow();
    return;
  }
  if (name == kVerticalItem && IsFormLoaded(QStringLiteral("frm_odangroup"))) {
    ShowMessage(QString(),
                QStringLiteral("\"縦断線形\"は\"高さ\"と同時には開けません。\"縦断線形\"を開くためには\"高さ\"を閉じてください。"),
                MsgIcon::None);
    return;
  }
  const QString form = BlockFormOf(name);
  std::function<void(QWidget*)> opener;
  if (!form.isEmpty()) {
    if (!blockSelect_ || (name == QLatin1String("mnu_secview") && !HasDrawing())) return;
    opener = [this, form](QWidget* owner) { blockSelect_(owner, form); };
  } else {
    opener = dialogOpeners_.value(name);
  }
  if (!opener) return;
  std::optional<BusyCursor> busy;
  if (!Listed(kWithoutBusyCursor, name)) busy.emplace();
  try {
    opener(this);
  } catch (...) {
    OutOfMemoryMsg(RunTimeError::current());
  }
}

void MDIForm1::OpenHeights(int32_t group) {
  if (IsFormLoaded(QStringLiteral("frmJyudan"))) {
    ShowMessage(QString(),
                QStringLiteral("\"高さ\"は\"縦断線形\"，\"横断線形\"と同時には開けません。"
                               "\"高さ\"を開くためには開いている\"縦断線形\"，\"横断線形\"を閉じてください。"),
                MsgIcon::None);
    return;
  }
  const auto opener = dialogOpeners_.value(kHeightsItem);
  if (!opener || !LibraryBound()) return;
  BusyCursor busy;
  // The editor works on the locked working set and releases it when it closes.
  if (qx().LOCKVGCG() != 0) {
    ShowMessage(QStringLiteral("mnu_height_click:MDIForm1"), QStringLiteral("開いている高さ設定ウィンドウを閉じて下さい。"),
                MsgIcon::Critical);
    return;
  }
  if (qx().GETALLVGCG() != 0) {
    qx().UNLOCKVGCG();
    return;
  }
  try {
    opener(this);
    if (group > 0 && OpenOdan && IsFormLoaded(QStringLiteral("frm_odangroup"))) OpenOdan(group);
  } catch (...) {
    OutOfMemoryMsg(RunTimeError::current());
  }
  // No editor holds the lock.
  if (!IsFormLoaded(QStringLiteral("frm_odangroup"))) qx().UNLOCKVGCG();
}

void MDIForm1::mPatternDlg_ChooseFile(const QString& fileName) {
  if (openPattern_) openPattern_(this, fileName);
}

}  // namespace qxgui
