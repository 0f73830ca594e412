#include "mainwindow/mdi_form1.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QPrintPreviewWidget>
#include <QScopeGuard>
#include <QScreen>
#include <QStyle>
#include <QThread>

#include <algorithm>
#include <new>
#include <vector>

#include "foundation/application.h"
#include "foundation/busy_cursor.h"
#include "foundation/call_layer.h"
#include "foundation/error_log.h"
#include "foundation/file_dialog.h"
#include "foundation/frm_data_size.h"
#include "foundation/grid_commands.h"
#include "foundation/gui_state.h"
#include "foundation/library_binding.h"
#include "foundation/message_box.h"
#include "foundation/messages.h"
#include "foundation/product.h"
#include "foundation/result_grid.h"
#include "foundation/runtime.h"
#include "foundation/settings.h"
#include "foundation/spread_grid.h"
#include "foundation/temp_folder.h"
#include "foundation/utilities.h"
#include "mainwindow/version_check.h"
#include "mainwindow/view_commands.h"
#include "planview/crip.h"
#include "planview/dxf_line_data.h"
#include "planview/display_items.h"
#include "planview/general_information.h"
#include "planview/plan_view_state.h"

namespace qxgui {

namespace {

// The program's own picture for its windows: "QX" in white on a blue
// rounded square, drawn once.
QIcon ProgramIcon() {
  static const QIcon icon = [] {
    constexpr int kSize = 32;
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 70, 150));
    painter.drawRoundedRect(QRectF(1, 1, kSize - 2, kSize - 2), 6, 6);
    QFont font(QStringLiteral("Noto Sans"), 12);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, kSize, kSize), Qt::AlignCenter, QStringLiteral("QX"));
    painter.end();
    return QIcon(pixmap);
  }();
  return icon;
}

constexpr int kPathBytes = 255;

// The windows that keep nothing of the data set that they would store: the
// picture and the tree, the lists, the result window and its dialogs, the
// view tools and the pads. Every other window of the program may store
// what it shows (a definition, a grid, a block's settings, a name, a
// line's drawing information).
constexpr const char* kLookWindows[] = {
    "frmMainW",      "frm_Treeview",          "frmNewTextEdit",         "PrintPreviewWindow", "frmPrintDlg",
    "frmImageViewSetting", "frmNewTextEditSetting2", "frmPatternFileDlg", "frm_skyview",        "frmZoom",
    "frmtenkey2",    "frm_distance",          "frmCrossingPointClick",  "frmCrossingPointResult",
    "frmLineClick",  "frmabout95",            "frmDataSize"};
constexpr int kRecentItems = 10;
// Rounds of closing the owned windows: each round closes those shown now (or,
// with none shown, those open but hidden); a form that shows its owner again
// as it closes needs one more. A bound against a form that shows itself
// again whenever it closes.
constexpr int kCloseRounds = 16;
// Bytes of the work files that a start of the library writes at the most
// (the listing of the empty data set, a few kilobytes, with room to spare):
// a private temporary folder that cannot take them would fail the start.
constexpr qint64 kStartWorkFileBytes = 64 * 1024;
const QString kLibraryNotStarted =
    QStringLiteral("計算ライブラリを起動できないため、QUIMBLEXを終了します。"
                   "ディスクに空きがないか、作業ファイルを書き込めない可能性があります。");
// The window's size at design, in twips: the smallest size of the default placement.
constexpr double kDesignWidthTwips = 9600;
constexpr double kDesignHeightTwips = 7200;
const QString kUntitled = QStringLiteral("無題");
const QString kDataFilter = QStringLiteral("QUIMBLEX ﾌｧｲﾙ(*.QXA)");

// The open dialog's settings: the data files, the older data files, all files.
FileDialogRequest OpenRequest(const QString& folder) {
  FileDialogRequest request{false, QStringLiteral("ﾌｧｲﾙを開く"), folder,
                            kDataFilter + QStringLiteral(";;旧ﾊﾞｰｼﾞｮﾝﾌｧｲﾙ(*.DAT);;全てのﾌｧｲﾙ(*)")};
  request.offerReadOnly = true;
  return request;
}

// A path crosses to the library as the file system's bytes; one that does
// not fit the library's 255 bytes is refused before anything is dropped.
bool PathFits(const QString& path) {
  if (QFile::encodeName(path).size() <= kPathBytes) return true;
  ShowMessage(QString(), QStringLiteral("ファイル名が長すぎます。(255バイトまで)") + QStringLiteral("\r\n") + path,
              MsgIcon::Exclamation);
  return false;
}

double TwipsPerPixelX(const QWidget* widget) { return 1440.0 / widget->logicalDpiX(); }
double TwipsPerPixelY(const QWidget* widget) { return 1440.0 / widget->logicalDpiY(); }

LimitRecord LimitsFromSettings() {
  LimitRecord standard;
  SetDefault_Limit(standard);
  LimitRecord record = standard;
  GetSetting_Limit(record, standard);
  return record;
}

}  // namespace


// ---- Construction and load ----

MDIForm1::MDIForm1(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("MDIForm1"));
  setWindowTitle(QStringLiteral("線形計算ﾌﾟﾛｸﾞﾗﾑ"));
  setWindowIcon(ProgramIcon());
  // A screen reader's press of a button behind a modal box waits, as a
  // click does (application.h).
  HoldBackPressesBehindModalBoxes();
  mdiArea_ = new QMdiArea(this);
  mdiArea_->setObjectName(QStringLiteral("MDIClient"));
  setCentralWidget(mdiArea_);
  guiState().mdiClientArea = mdiArea_;
  versionCheck_ = new VersionCheck(this);
  BuildMenus();
  InstallViewCommands(*this);
  RegisterPlanView(*this);
  auto& requests = guiState().gridRequests;
  requests.itemsChanged = [this] { gridItemsChanged(); };
  requests.showPopup = [this](bool columns, QPoint globalPos) {
    if (QMenu* popup = menus_.value(columns ? QStringLiteral("mnuEdit_R2Click") : QStringLiteral("mnuEdit_RClick")))
      popup->popup(globalPos);
  };
  gridItemsChanged();
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { FocusMoved(now); });
}

MDIForm1::~MDIForm1() {
  auto& requests = guiState().gridRequests;
  requests.itemsChanged = nullptr;
  requests.showPopup = nullptr;
  // A window destroyed without its unload still leaves the library stopped.
  if (libraryRunning_ && LibraryBound()) qx().TERMDLL();
  undo_.reset();
}

MDIForm1* MDIForm1::instance() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* window = qobject_cast<MDIForm1*>(widget); window && !window->unloaded_) return window;
  return nullptr;
}

void MDIForm1::setBrigName(const QString& name) { brigName_ = name.leftJustified(5, QLatin1Char(' '), true); }

bool MDIForm1::Load() {
  try {
    get_inifile(settings_, this);
    PlaceWindow();
    treeViewMode_ = settings_.treeMode;
    LimitRecord record = LimitsFromSettings();
    try {
      Public_Declare_Global(record);
    } catch (const std::bad_alloc&) {
      // The GUI's tables cannot be made for these limits: the standard
      // limits go to the settings so that the next start succeeds.
      LimitRecord standard;
      SetDefault_Limit(standard);
      SaveSetting_Limit(standard, record);
      ShowMessage(ProgramTitle(),
                  QStringLiteral("データサイズ制限値が大きすぎるため、スタック領域が不足しています。"
                                 "QUIMBLEXを正しく起動できるよう、データサイズ制限値を標準設定の状態に変更しました。"
                                 "QUIMBLEXを再起動し、必要に応じてデータサイズ制限値を適切に設定して下さい。"),
                  MsgIcon::Critical);
      EndProgram();
      return false;
    }
    if (!StartLibrary(record)) {
      EndProgram();
      return false;
    }
    ResetViewState();
    ClearImageView();
    CreateLoadedWindows();
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    recent_.setMenuNum(kRecentItems);
    for (int16_t i = 0; i <= kRecentItems; ++i) recent_.setMnuObject(i, items_.value(QStringLiteral("mnuFr%1").arg(i)));
    recent_.AppKey = QStringLiteral("QUIMBLEX");
    recent_.SectionKey = kSectionRecentFiles;
    recent_.setValueKey(QStringLiteral("RecentFile"));
    recent_.RecentFileVisible();
    // The push and pop files of the snapshots get fresh names of their own
    // in the private temporary folder.
    undoPushPath_.clear();
    undoPopPath_.clear();
    if (!PrivateTempFolder().isEmpty()) {
      undoPushPath_ = MakeTempFileName();
      undoPopPath_ = MakeTempFileName();
    }
    NewUndoStore(40);
    if (undoPushPath_.isEmpty() || undoPopPath_.isEmpty()) UndoRedoFlg = 0;
    // The empty data set the program starts with is the first step, as
    // after 新規作成: its first change is taken back as any other.
    TakeViewItemsIntoNewDataSet();
    FirstStep();
    SetUndoItems();
    return true;
  } catch (...) {
    const RunTimeError error = RunTimeError::current();
    if (error.number == RunTimeError::kOutOfMemory)
      OutOfMemoryMsg(error);
    else
      ReportError(error, nullptr, QStringLiteral("MDIForm1/MDIForm_Load"));
    close();
    if (!unloaded_) EndProgram();
    return false;
  }
}

bool MDIForm1::StartLibrary(LimitRecord& record) {
  if (!LibraryBound()) return false;
  static_assert(sizeof(LimitRecord) == sizeof(::LimitRecord), "the limits cross as the library's record");
  int32_t result = qx().INITDLL250(reinterpret_cast<int32_t*>(&record));
  if (result == -3) {
    ShowMessage(ProgramTitle(), QStringLiteral("メモリが足りません。標準サイズのデータ領域で実行します。"),
                MsgIcon::Exclamation);
    SetDefault_Limit(record);
    Public_Declare_Global(record);
    if (qx().INITDLL250(reinterpret_cast<int32_t*>(&record)) != 0) {
      ShowMessage(ProgramTitle(), QStringLiteral("標準サイズのデータ領域を確保できません。"), MsgIcon::Critical);
      return false;
    }
    result = 0;
  } else if (result == -2) {
    ShowMessage(ProgramTitle(),
                QStringLiteral("このまま処理を継続するとﾌｧｲﾙを破壊する恐れがありますので､処理を中止します｡"
                               "ほかに開いているﾌｧｲﾙがあれば直ちに保存して､Windowsを立ちあげなおしてください｡"),
                MsgIcon::Critical);
    return false;
  }
  // -1 and any other refusal: the library has said why where it can; the
  // program cannot go on without it.
  if (result != 0) {
    ShowMessage(ProgramTitle(), kLibraryNotStarted, MsgIcon::Critical);
    return false;
  }
  libraryRunning_ = true;
  // The start has dropped the DXF values the library had.
  SendDxfInitData(settings_.dxf);
  return true;
}

void MDIForm1::EndProgram() {
  // Nothing is saved and the settings are not written.
  ended_ = true;
  unloaded_ = true;
  undo_.reset();
  hide();
  // The running program ends with its event loop; at the load, before the
  // loop runs, the start-up ends it by the load's result.
  if (QThread::currentThread()->loopLevel() > 0) QCoreApplication::exit(1);
}

void MDIForm1::PlaceWindow() {
  const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
  const double tx = TwipsPerPixelX(this), ty = TwipsPerPixelY(this);
  const double W = area.width() * tx, H = area.height() * ty;
  double width = MaxOf(0.9 * W, kDesignWidthTwips), height = MaxOf(0.8 * H, kDesignHeightTwips);
  double left = (W - width) / 2, top = (H - height) / 2;
  const WindowRect& saved = settings_.MainWindowRect;
  if (W / 5 < saved.Width && saved.Width < W && H / 5 < saved.Height && saved.Height < H && 0 <= saved.Left &&
      saved.Left < W && 0 <= saved.Top && saved.Top < H) {
    width = saved.Width;
    height = saved.Height;
    left = saved.Left;
    top = saved.Top;
  }
  resize(static_cast<int>(width / tx), static_cast<int>(height / ty));
  move(area.left() + static_cast<int>(left / tx), area.top() + static_cast<int>(top / ty));
  // The rectangle as SaveWindowRect takes it while the window stays here.
  placedRect_ = PixelRect(this->width(), this->height(), static_cast<int>(left / tx), static_cast<int>(top / ty));
}

WindowRect MDIForm1::PixelRect(int width, int height, int left, int top) const {
  const double tx = TwipsPerPixelX(this), ty = TwipsPerPixelY(this);
  return {CInt(RoundHalfEven(width * tx)), CInt(RoundHalfEven(height * ty)), CInt(RoundHalfEven(left * tx)),
          CInt(RoundHalfEven(top * ty))};
}

void MDIForm1::SaveWindowRect() {
  const QRect frame = frameGeometry();
  const QRect area = screen() ? screen()->geometry() : QRect();
  settings_.MainWindowRect = PixelRect(width(), height(), frame.left() - area.left(), frame.top() - area.top());
  // A side the user has not changed since the load placed the window keeps
  // its stored value: the placement's whole pixels (or its default place)
  // are no change of this run.
  if (placedRect_) KeepPlacedSides(settings_, kSectionMdiForm, *placedRect_);
  if (treePlacedRect_) KeepPlacedSides(settings_, kSectionTreeview, *treePlacedRect_);
}

void MDIForm1::NoteResultSettingsGiven() { pageRowsGiven_ = TxtEditorPageRows ? TxtEditorPageRows() : -1; }

void MDIForm1::SetCaption() {
  QString name = dataFileName_;
  while (name.endsWith(QLatin1Char(' '))) name.chop(1);
  setWindowTitle(ProgramTitle() + QLatin1Char(' ') + VersionLabel() + QStringLiteral("     [") + name +
                 QLatin1Char(']'));
}

QString MDIForm1::CaptionHead(const QString& text) { return (text + QLatin1Char('.')).section(QLatin1Char('.'), 0, 0); }

int16_t MDIForm1::LimitsChanged(const LimitRecord& record) {
  // Every limit the GUI keeps is compared, so that its tables are sized by
  // the limits the library runs with.
  const GuiLimits& gui = guiState().limits;
  const bool same = gui.maxln == record.maxln && gui.maxcr == record.maxcr && gui.maxen == record.maxen &&
                    gui.maxv1 == record.maxv1 && gui.maxgr == record.maxgr && gui.maxcg == record.maxcg &&
                    gui.maxc1 == record.maxc1 && gui.maxorl == record.maxorl && gui.maxh2 == record.maxh2 &&
                    gui.maxnp == record.maxnp && gui.maxvg == record.maxvg && gui.maxbg == record.maxbg &&
                    gui.maxst0 == record.maxst0 && gui.highlightInterval == record.hilightsec * 1000;
  return same ? 0 : -1;
}

int16_t MDIForm1::NoPrintCheck() {
  int32_t options[13] = {}, coordinateSystem = 0;
  TextArg title(55), program(64);
  if (qx().GETCONT(options, &coordinateSystem, title.data(), program.data()) < 0) return -1;
  return options[2] == 1 ? -1 : 0;
}

void MDIForm1::ResetViewState() {
  SetDataFileName(kUntitled);
  autoRedrawFlag_ = -1;
  if (QAction* item = items_.value(QStringLiteral("mnudrawanytime"))) item->setChecked(true);
  for (const char* name : {"mnuprint_imv", "mnuredraw", "mnu_dispcoordinate"})
    if (QAction* item = items_.value(QLatin1String(name))) item->setEnabled(false);
  EnableDrawingItems(false);
  for (const char* name : {"mnucalc", "mnu_avrcon", "mnu_writedxffile"}) UpdateItem(QLatin1String(name));
  ResetImageView(this);
  ResetViewCommands(*this);
  if (ClearModeChecks) ClearModeChecks();
  if (treeViewMode_ != 1 && treeViewMode_ != 2) treeViewMode_ = 0;
  SetTreeModeMarks(treeViewMode_);
  if (treeViewMode_ != 0 && BuildTree) BuildTree(treeViewMode_);
}

int32_t MDIForm1::RestartLibrary() {
  // The library gives up the data set before it starts afresh: where its
  // work files cannot be written (a full disk) it would not start again, and
  // the data set would be lost with the program. The data set stays, and the
  // user can make room and try again.
  if (!WorkFilesFit(kStartWorkFileBytes, ProgramTitle())) return 1;
  // A form that refuses to close (its user kept unconfirmed edits) keeps the
  // data set as it is.
  if (!CloseChildForms()) return 1;
  EndStopRelease(*this);
  if (QAction* item = items_.value(QStringLiteral("mnuredraw"))) item->setEnabled(false);
  if (libraryRunning_) qx().TERMDLL();
  libraryRunning_ = false;
  LimitRecord record = LimitsFromSettings();
  if (LimitsChanged(record) != 0) Public_Declare_Global(record);
  if (!StartLibrary(record)) {
    EndProgram();
    return -1;
  }
  get_inifile(settings_, this);
  // The result window takes the settings as they are now, as it did at the
  // load: it gives them back when it closes.
  if (mfrmResult_ParameterSet) mfrmResult_ParameterSet();
  NoteResultSettingsGiven();
  ClearImageViewLabels();
  ResetViewState();
  RestartImageView();
  emit newDataSet();
  return 0;
}

bool MDIForm1::CloseChildForms() {
  try {
    // The result window stays loaded, hidden.
    const auto kept = [this](const QWidget* widget) {
      const QString name = widget->objectName();
      return name == QStringLiteral("MDIForm1") || name == QStringLiteral("frmMainW") ||
             name == QStringLiteral("frm_Treeview") || widget == resultWindow_;
    };
    for (QMdiSubWindow* sub : mdiArea_->subWindowList())
      if (!(sub->widget() && kept(sub->widget())) && !sub->close()) return false;
    // The windows owned by the main window and those owned by them, the
    // innermost first; a window that the close of another shows again is
    // closed in the next round. The shown ones go first; then those still
    // open but hidden (an owner whose dialog did not show it again): a form
    // that holds unconfirmed input is asked about whether it is seen or not.
    // One that refuses (its question answered with キャンセル) keeps the
    // program, and is shown so that its input can be confirmed.
    const auto ownerDepth = [this](const QWidget* widget) {
      int depth = 0;
      for (const QWidget* owner = widget->parentWidget(); owner; owner = owner->parentWidget(), ++depth)
        if (owner == this) return depth + 1;
      return 0;
    };
    const auto ownedForms = [&](bool shown) {
      QList<QPair<int, QPointer<QWidget>>> open;
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = widget->windowType();
        if (widget == this || widget->isVisible() != shown || !IsOpenForm(widget) || type == Qt::Popup ||
            type == Qt::ToolTip || kept(widget))
          continue;
        if (const int depth = ownerDepth(widget)) open.append({depth, widget});
      }
      std::stable_sort(open.begin(), open.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
      return open;
    };
    for (int round = 0; round < kCloseRounds; ++round) {
      bool shown = true;
      QList<QPair<int, QPointer<QWidget>>> open = ownedForms(shown);
      if (open.isEmpty()) open = ownedForms(shown = false);
      if (open.isEmpty()) break;
      for (const auto& [depth, widget] : std::as_const(open)) {
        if (!widget || widget->isVisible() != shown || !IsOpenForm(widget) || widget->close()) continue;
        // A form that hides itself in place of closing has gone all the same.
        if (widget && (widget->isVisible() || !shown)) {
          widget->show();
          widget->raise();
          return false;
        }
      }
    }
    if (resultWindow_) {
      auto* sub = qobject_cast<QMdiSubWindow*>(resultWindow_->parentWidget());
      (sub ? static_cast<QWidget*>(sub) : resultWindow_.data())->hide();
    }
  } catch (...) {
  }
  return true;
}

int16_t MDIForm1::ConfirmDiscard(const QString& command) {
  if (!DataSetChanged()) return 0;
  const MsgAnswer answer = ShowMessage(command, QStringLiteral("ﾃﾞｰﾀは保存されていません。処理を続けますか。"),
                                       MsgIcon::Critical, MsgButtons::YesNo, 2);
  return answer == MsgAnswer::No ? -1 : 0;
}

// ---- Closing ----

void MDIForm1::closeEvent(QCloseEvent* event) {
  if (unloaded_) {
    event->accept();
    return;
  }
  if (qApp->isSavingSession())
    ShowMessage(ProgramTitle(), ProgramTitle() + QStringLiteral("が実行中です。"), MsgIcon::None);
  if (libraryRunning_ && DataSetChanged()) {
    const MsgAnswer answer =
        ShowMessage(ProgramTitle(), QStringLiteral("ﾃﾞｰﾀが保存されていません｡このままﾌﾟﾛｸﾞﾗﾑを終了しますか｡"),
                    MsgIcon::Critical, MsgButtons::OkCancel, 2);
    if (answer == MsgAnswer::Cancel) {
      event->ignore();
      return;
    }
  }
  // The forms first: one that refuses to close (its question answered with
  // キャンセル) keeps the program and its data.
  if (!CloseChildForms()) {
    event->ignore();
    return;
  }
  // The result window goes for good; one that refuses to close keeps the program.
  if (resultWindow_) {
    if (unloadResultWindow_) {
      if (!unloadResultWindow_(resultWindow_)) {
        event->ignore();
        return;
      }
    } else {
      if (!resultWindow_->close()) {
        event->ignore();
        return;
      }
      delete resultWindow_.data();
    }
  }
  if (!Unload()) {
    event->ignore();
    return;
  }
  event->accept();
}

bool MDIForm1::Unload() {
  try {
    if (!CloseChildForms()) return false;
    SaveWindowRect();
    for (const QString& path : {undoPushPath_, undoPopPath_})
      if (!path.isEmpty() && QFileInfo::exists(path)) QFile::remove(path);
    UndoRedoFlg = 0;
    undo_.reset();
    if (libraryRunning_) qx().TERMDLL();
    libraryRunning_ = false;
    QString pageRows = settings_.pageRowsText;
    if (TxtEditorPageRows) {
      const int32_t rows = TxtEditorPageRows();
      pageRows = TakePageRows(settings_, rows, rows == pageRowsGiven_);
    }
    put_inifile(settings_, treeViewMode_, pageRows, this);
    unloaded_ = true;
    return true;
  } catch (...) {
    ShowMessage(QString(), QStringLiteral("エラー発生"), MsgIcon::None);
    return false;
  }
}

void MDIForm1::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (shownOnce_) return;
  shownOnce_ = true;
  // The image view was arranged at the load, before the client area had a
  // size: without a drawing yet it is arranged again to fill the area.
  if (guiState().coordinates.ImageViewHasDrawing == 0) RestartImageView();
}

void MDIForm1::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange) return;
  if (isMinimized()) {
    // The sky view, the ruler's distance and the ten-key pad float beside the window.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      const QString name = widget->objectName();
      if (widget->parentWidget() == this && widget->isVisible() &&
          (name == QStringLiteral("frm_skyview") || name == QStringLiteral("frm_distance") ||
           name == QStringLiteral("frmtenkey2"))) {
        widget->hide();
        floatingHidden_ << widget;
      }
    }
  } else {
    for (const QPointer<QWidget>& widget : std::as_const(floatingHidden_))
      if (widget) widget->show();
    floatingHidden_.clear();
  }
}

// ---- Data files ----

void MDIForm1::NewUndoStore(int32_t megabytes) {
  undo_.reset();
  undo_ = std::make_unique<clsUndo>();
  undo_->setFileSize(megabytes);
  undo_->setPushFileName(undoPushPath_);
  undo_->setPopFileName(undoPopPath_);
  UndoRedoFlg = -1;
  stepData_.clear();
  stepMissing_ = false;
  stepGroup_ = nullptr;
}

void MDIForm1::FirstStep() {
  NoteSavedDataSet();
  if (UndoRedoFlg == -1 && !savedData_.isEmpty()) Put_UndoRedo();
}

bool MDIForm1::DataSetChanged() {
  if (!libraryRunning_) return false;
  // Without the data set of the last save or read, the status word tells.
  if (savedData_.isEmpty()) return qx().GETSTATUS() != 0;
  // Where the data set cannot be written to compare (a full disk), the
  // question comes: better asked once too often than a state lost.
  if (!PrivateTempFolderTakes(2 * savedData_.size() + kStartWorkFileBytes)) return true;
  QByteArray now;
  return !WriteStepFile(now) || !SameDataSet(now, savedData_);
}

void MDIForm1::NoteSavedDataSet() {
  if (QByteArray now; WriteStepFile(now)) savedData_ = now;
  else savedData_.clear();
}

void MDIForm1::SetUndoItems() {
  // A change whose step could not be written is undone once its step is.
  const bool held = !stepsHeldBy_.isNull();
  const bool undo = !held && undo_ && (undo_->UndoEnabled() || (stepMissing_ && undo_->CurFileNo() >= 1));
  const bool redo = !held && undo_ && undo_->RedoEnabled();
  if (QAction* item = items_.value(QStringLiteral("mnuundo"))) item->setEnabled(undo);
  if (QAction* item = items_.value(QStringLiteral("mnuredo"))) item->setEnabled(redo);
}

void MDIForm1::DataFileOpen(QString path) { OpenDataFile(std::move(path), false); }

void MDIForm1::OpenDataFile(QString path, bool readOnly, const QString& command) {
  if (path.size() >= 2 && path.startsWith(QLatin1Char('"')) && path.endsWith(QLatin1Char('"')))
    path = path.mid(1, path.size() - 2);
  if (!path.isEmpty() && !PathFits(path)) return;
  SetBusyCursor(11);
  if (ConfirmDiscard(command) == -1) {
    SetBusyCursor(0);
    return;
  }
  if (path.isEmpty()) {
    path = AskFile(this, OpenRequest(guiState().folders.DataFileFolder), readOnly);
    if (path.isEmpty() || !PathFits(path)) {
      SetBusyCursor(0);
      return;
    }
    guiState().folders.DataFileFolder = QFileInfo(path).absolutePath();
  }
  SetBusyCursor(11);
  if (RestartLibrary() != 0) {
    SetBusyCursor(0);
    return;
  }
  SetBusyCursor(11);
  int32_t keep = 0;
  const QByteArray bytes = QFile::encodeName(path);
  if (qx().READFILEEX(bytes.constData(), &keep) != 0) {
    SetBusyCursor(0);
    // The library has said why; the snapshots of the data set given up
    // must not come back into the empty one.
    ShowEmptyDataSet();
    return;
  }
  QByteArray read;
  if (QFile file(path); file.open(QIODevice::ReadOnly)) read = file.readAll();
  // The image-view flags are the file's own where it holds their line.
  NoteStoredViewFlags(read.startsWith("%ATOTIVF") || read.contains("\n%ATOTIVF") || read.contains("\r%ATOTIVF"));
  if (read_generalinformation) read_generalinformation();
  NotePlacementAsRead();
  // The table pairs of the entries as the file holds them: the plan shows
  // the lines of one block, the others keep theirs.
  KeepStoredTablePairs(read);
  SetDataFileName(path);
  NewUndoStore(10);
  SetUndoItems();
  if (autoRedrawFlag_ == -1) draw_imageview(0, 0);
  FirstStep();
  readOnlyOpen_ = readOnly ? -1 : 0;
  SetBusyCursor(0);
  recent_.FILENAME = path;
  recent_.RecentFileReplace();
  recent_.RecentFileVisible();
  // The tree anew, of the data read.
  if (BuildTree && (treeViewMode_ == 1 || treeViewMode_ == 2)) BuildTree(treeViewMode_);
}

void MDIForm1::SetDataFileName(const QString& path) {
  dataFileName_ = path;
  guiState().folders.DataFile = path == kUntitled ? QString() : QFileInfo(path).absoluteFilePath();
  SetCaption();
}

void MDIForm1::mnuNewFile_Click() {
  if (ConfirmDiscard(kNewFileCommand) == -1) return;
  if (RestartLibrary() != 0) return;
  TakeViewItemsIntoNewDataSet();
  ShowEmptyDataSet();
}

void MDIForm1::TakeViewItemsIntoNewDataSet() {
  // The first drawing of a new data set stores the view's display items as
  // its image-view flags (they differ from the library's: station numbers
  // on). Stored from the start, they are the empty data set's own: the
  // first drawing, whenever it comes (a store with the automatic redraw, 戻,
  // a save that draws a view never drawn), is a look that changes nothing,
  // and the saves before and after 戻 and 進 of the first line agree.
  if (!libraryRunning_) return;
  int32_t status = qx().GETSTATUS();
  PutViewFlags(ViewItems());
  qx().PUTSTATUS(&status);
}

void MDIForm1::ShowEmptyDataSet() {
  ClearImageView();
  if (RefreshTree) RefreshTree();
  NewUndoStore(40);
  // The empty data set is the one the questions compare with, and the first
  // step, so that the first change can be taken back as any other.
  FirstStep();
  SetUndoItems();
}

bool MDIForm1::SaveTo(const QString& path) {
  if (!PathFits(path)) return false;
  BusyCursor busy;
  BringViewUpToDate();
  TakeMissingStep();
  int32_t keep = 0;
  const QByteArray bytes = QFile::encodeName(path);
  // The library writes beside the file and renames; on failure it has said
  // why and the old file is as it was.
  {
    const StopsAsSet stops(*this);
    const WithoutUnstoredSettings stored;
    if (qx().WRITEFILEEX(bytes.constData(), &keep) != 0) return false;
  }
  // What the questions compare with from now on.
  NoteSavedDataSet();
  SetDataFileName(path);
  readOnlyOpen_ = 0;
  recent_.FILENAME = path;
  recent_.RecentFileReplace();
  recent_.RecentFileVisible();
  return true;
}

void MDIForm1::mnuSaveFile_Click() {
  const QFileInfo file(dataFileName_);
  if (dataFileName_ == kUntitled || file.suffix().compare(QStringLiteral("DAT"), Qt::CaseInsensitive) == 0 ||
      readOnlyOpen_ != 0 || (file.exists() && !file.isWritable())) {
    mnuNewSave_Click();
    return;
  }
  SaveTo(dataFileName_);
}

void MDIForm1::mnuNewSave_Click() {
  const QString folder =
      dataFileName_ == kUntitled ? guiState().folders.DataFileFolder : QFileInfo(dataFileName_).absolutePath();
  bool readOnly = false;
  QString path = AskFile(this, FileDialogRequest{true, QStringLiteral("名前を付けて保存"), folder, kDataFilter}, readOnly);
  if (path.isEmpty()) return;
  if (!path.endsWith(QStringLiteral(".QXA"), Qt::CaseInsensitive)) path += QStringLiteral(".QXA");
  if (!ConfirmOverwrite(QStringLiteral("名前を付けて保存"), path)) return;
  if (SaveTo(path)) guiState().folders.DataFileFolder = QFileInfo(path).absolutePath();
}

void MDIForm1::mnuOpenSampleFile_Click() {
  if (ConfirmDiscard(kOpenSampleCommand) == -1) return;
  bool readOnly = false;
  const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/Samples");
  const QString path = AskFile(this, OpenRequest(folder), readOnly);
  if (path.isEmpty()) {
    SetBusyCursor(0);
    return;
  }
  OpenDataFile(path, readOnly, kOpenSampleCommand);
}

void MDIForm1::mnuFr_Click(int16_t index) {
  QDir::setCurrent(QCoreApplication::applicationDirPath());
  const QString path = recent_.SelectPath(index);
  if (!path.isEmpty() && QFileInfo(path).isFile()) {
    DataFileOpen(path);
    return;
  }
  ShowMessage(QString(), QStringLiteral("ファイル ") + path + QStringLiteral(" は存在しません。"), MsgIcon::None);
}

// ---- Undo snapshots ----

void MDIForm1::Put_UndoRedo() {
  if (!undo_ || !libraryRunning_) return;
  try {
    TakeSnapshot();
  } catch (...) {
    ReportError(RunTimeError::current(), this, QStringLiteral("Put_UndoRedo"));
  }
  SetUndoItems();
}

void MDIForm1::PutChangeStep() {
  if (MDIForm1* window = instance(); window && window->UndoRedoFlg == -1) window->Put_UndoRedo();
}

bool MDIForm1::WriteStepFile(QByteArray& compared, bool keepFile) {
  if (!undo_ || !libraryRunning_ || undo_->PushFileName().isEmpty()) return false;
  // The push file goes with the call unless the step is stored from it.
  const auto removed = qScopeGuard([this, keepFile] {
    if (!keepFile) QFile::remove(undo_->PushFileName().trimmed());
  });
  // Putting the plan view's part is no change of the data set.
  int32_t old = qx().GETSTATUS();
  const StopsAsSet stops(*this);
  const WithoutUnstoredSettings stored;
  if (write_generalinformation) write_generalinformation();
  if (put_dxfdata && put_dxfdata() < 0) {
    qx().PUTSTATUS(&old);
    return false;
  }
  int32_t keep = 1;
  const QByteArray push = QFile::encodeName(undo_->PushFileName());
  const bool written = qx().WRITEFILEEX(push.constData(), &keep) == 0;
  qx().PUTSTATUS(&old);
  if (!written) return false;
  QFile file(undo_->PushFileName());
  if (!file.open(QIODevice::ReadOnly)) return false;
  compared = file.readAll();
  return true;
}

void MDIForm1::TakeSnapshot() {
  QByteArray now;
  bool written = WriteStepFile(now, true);
  // Compared once for each data set written.
  bool same = written && undo_->CurFileNo() > 0 && SameDataSet(now, stepData_);
  // A change without a redraw (or whose redraw could not write its plot
  // file) stores the drawing entries of the lines the data set has, as the
  // redraw, the undo and the reading of the saved file renew them: the same
  // data set saves the same bytes however it came.
  if (written && !same && renew_linestore && renew_linestore()) {
    written = WriteStepFile(now, true);
    same = written && undo_->CurFileNo() > 0 && SameDataSet(now, stepData_);
  }
  if (!written) {
    // Whether the data set has changed is not known: the step is taken at
    // the next chance, undo at the latest.
    stepMissing_ = true;
  } else if (same) {
    // The data set is the step's: a look, or a change given up.
    stepMissing_ = false;
  } else {
    const bool over = groupAtWork_ && stepGroup_ == groupAtWork_ && undo_->SaveOver();
    const bool kept = over || undo_->Save();
    if (undo_->ErrNumber() != 0)
      ReportError(RunTimeError::of(undo_->ErrNumber()), this, QStringLiteral("Put_UndoRedo"),
                  QStringLiteral(" ") + QString::number(undo_->ErrNumber()));
    stepMissing_ = !kept;
    if (kept) {
      stepData_ = now;
      ++stepsTaken_;
      stepGroup_ = groupAtWork_;
      emit stepTaken();
    }
  }
  if (!stepMissing_) ++stepChecks_;
  QFile::remove(undo_->PushFileName().trimmed());
}

void MDIForm1::TakeMissingStep() {
  if (!stepMissing_ || UndoRedoFlg != -1) return;
  // The step is nothing the save depends on: where it cannot be written even
  // now, the save goes on as before and no box speaks of the step.
  const MessageHandler shown =
      SetMessageHandler([](const MessageRequest& box) { return DefaultAnswer(box.buttons, box.defaultButton); });
  const QPointer<QObject> group = groupAtWork_;
  groupAtWork_ = nullptr;
  TakeSnapshot();
  groupAtWork_ = group;
  SetMessageHandler(shown);
  SetUndoItems();
}

void MDIForm1::BringViewUpToDate() {
  // The reading of a saved file draws it, and with the drawing measures its
  // extent anew, fits a view that was never drawn and sets the scroll
  // positions from the view's centre in that extent: a save whose view lines
  // were left behind by stores without a redraw (a line deleted: the extent
  // of the line still saved), or by a redraw that keeps the scroll bars,
  // would open and save again as another file. Drawn as the reading draws
  // it, the save holds what the reading works out; a redraw is a look and
  // takes no step, and storing the view lines is no change of the data set.
  PlanViewState& plan = PlanView();
  const bool behind = stepMissing_ || drawnAtStep_ != stepsTaken_;
  if (plan.ViewDrawn == 0 || (autoRedrawFlag_ == 0 && behind)) draw_imageview(plan.ViewDrawn != 0 ? 1 : 0, 0);
  if (plan.ViewDrawn == 0) return;
  SetScrollFromCentre();
  int32_t status = qx().GETSTATUS();
  if (write_generalinformation) write_generalinformation();
  qx().PUTSTATUS(&status);
}

void MDIForm1::Ex_Undo() { UndoStep(false); }

void MDIForm1::Ex_Redo() { UndoStep(true); }

void MDIForm1::UndoStep(bool redo) {
  const QString place = redo ? QStringLiteral("Ex_Redo") : QStringLiteral("Ex_Undo");
  // Without a snapshot to go to, the request changes nothing, the picture included.
  if (!undo_ || !libraryRunning_ || stepsHeldBy_) return;
  if (!(redo ? undo_->RedoEnabled() : undo_->UndoEnabled()) && !(stepMissing_ && !redo)) return;
  // The heights editor works on the lines of the data set it was opened on:
  // another data set read back under it would leave its "確定" naming lines
  // that are no longer there.
  if (IsFormLoaded(QStringLiteral("frm_odangroup"))) {
    ShowMessage(QString(), QStringLiteral("開いている高さ設定ウィンドウを閉じて下さい。"), MsgIcon::Exclamation);
    return;
  }
  // A window open over the data set would keep the one it was opened on:
  // its 確定, untouched, would store that again over the data set reached
  // and take 進 away. 戻 and 進 wait until it is closed.
  if (const QStringList open = OpenStoringWindows(); !open.isEmpty()) {
    ShowMessage(QString(), QStringLiteral("開いている") + open.join(QString()) + QStringLiteral("ウィンドウを閉じて下さい。"),
                MsgIcon::Exclamation);
    return;
  }
  // The data set gone back to comes with its own display stops: a release
  // of them ends first.
  EndStopRelease(*this);
  try {
    // A change that has no step yet (one that could not be written) gets
    // it first, so that undo takes back that change alone; where the data
    // set cannot be written even now (the library has said why), nothing
    // is undone.
    {
      QByteArray now;
      if (!WriteStepFile(now)) return;
      if (!SameDataSet(now, stepData_) && UndoRedoFlg == -1) {
        const QPointer<QObject> group = groupAtWork_;
        groupAtWork_ = nullptr;
        TakeSnapshot();
        groupAtWork_ = group;
        SetUndoItems();
        if (stepMissing_) return;
      }
      if (!(redo ? undo_->RedoEnabled() : undo_->UndoEnabled())) return;
    }
    int32_t old = qx().GETSTATUS();
    // The view stays where the user looks: undo and redo change the data.
    // A view left with nothing to draw stands where the user last saw a
    // drawing.
    const bool viewFits = PlanView().ViewFitsNothing == 0;
    const bool fitsNothing = !viewFits && FittingPlacement();
    const ViewPlacement view = fitsNothing ? *FittingPlacement() : KeepViewPlacement();
    const bool loaded = redo ? undo_->Redo() : undo_->Undo();
    if (undo_->ErrNumber() != 0)
      ReportError(RunTimeError::of(undo_->ErrNumber()), this, place,
                  QStringLiteral(" ") + QString::number(undo_->ErrNumber()));
    // Without a snapshot in the pop file there is nothing to read back.
    QByteArray popped;
    if (loaded) {
      if (QFile file(undo_->PopFileName()); file.open(QIODevice::ReadOnly)) popped = file.readAll();
      ReloadSnapshot(undo_->PopFileName(), &view);
    }
    qx().PUTSTATUS(&old);
    // A snapshot that could not be copied out (the store has said why)
    // changes nothing, the picture included.
    if (!loaded) {
      SetUndoItems();
      return;
    }
    emit snapshotReadBack();
    {
      UndoRecordingOff off(this);
      // A view of a data set without a drawing fits nothing and stands
      // nowhere the user looks: the data set reached from it, or one reached
      // that has nothing to draw, is placed as its first drawing places it,
      // so that 戻 and 進 of a new data set's first line give back the saves
      // before and after it.
      PlanViewState& plan = PlanView();
      const auto placeAnew = [&plan] {
        plan.FrameFixed = 0;
        plan.ViewScale = 0;
      };
      if (plan.ViewFitsNothing != 0 && !fitsNothing) placeAnew();
      draw_imageview(0, 0);
      if (plan.ViewFitsNothing == 0 && ViewDrawsNothing()) {
        if (viewFits) NoteFittingPlacement(view);
        // The axis sign is the data set's as the step holds it: placing a
        // drawing of nothing anew turns nothing.
        const int32_t sign = plan.AxisSign;
        placeAnew();
        draw_imageview(0, 0);
        plan.AxisSign = sign;
      }
    }
    // The scroll positions stay where the user looks; the extent is the one
    // the redraw measured on the data set reached, as the reading of its
    // save measures it (a save without the automatic redraw draws first).
    KeepScrollPositions(view);
    // The redraw has taken the drawing entries as a refresh renews them;
    // their table pairs are the snapshot's.
    TakeStoredTablePairs(popped);
    if (RenewTreeChecks) RenewTreeChecks();
    // The step undo and redo stand on now, as the data set read back writes
    // it: a look that follows changes nothing of it.
    stepGroup_ = nullptr;
    if (QByteArray now; WriteStepFile(now)) {
      stepData_ = now;
      stepMissing_ = false;
    }
    SetUndoItems();
  } catch (...) {
    ReportError(RunTimeError::current(), this, place);
  }
}

QStringList MDIForm1::OpenStoringWindows() const {
  QList<QWidget*> forms;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget != this && widget->isVisible()) forms << widget;
  for (QMdiSubWindow* sub : mdiArea_->subWindowList())
    if (sub->isVisible() && sub->widget()) forms << sub->widget();
  QStringList titles;
  for (const QWidget* form : std::as_const(forms)) {
    // The program's own windows, not the toolkit's (menus, tips, boxes).
    if (!QByteArray(form->metaObject()->className()).startsWith("qxgui::") || form == resultWindow_) continue;
    const QString name = form->objectName();
    if (std::any_of(std::begin(kLookWindows), std::end(kLookWindows),
                    [&name](const char* look) { return name == QLatin1String(look); }))
      continue;
    const QString title = form->windowTitle().trimmed();
    titles << QStringLiteral("「") + (title.isEmpty() ? name : title) + QStringLiteral("」");
  }
  return titles;
}

void MDIForm1::HoldSteps(QObject* holder) {
  stepsHeldBy_ = holder;
  SetUndoItems();
}

void MDIForm1::ReleaseSteps(QObject* holder) {
  if (stepsHeldBy_ != holder) return;
  stepsHeldBy_ = nullptr;
  SetUndoItems();
}

void MDIForm1::ReloadSnapshot(const QString& path, const ViewPlacement* view) {
  HideImageViewLabels();
  int32_t keep = 1;
  const QByteArray bytes = QFile::encodeName(path);
  if (qx().READFILEEX(bytes.constData(), &keep) != 0) {
    if (RefreshTree) RefreshTree();
  } else {
    // With output ranges for lines and crosses the coordinate list can run.
    const GuiLimits& limits = guiState().limits;
    TextArg lineNames(kLineNameBufferBytes), lineTitles(kMostLines * 32), crossNames(kCrossNameBufferBytes),
        crossTitles(kMostCrosses * 32);
    std::vector<int32_t> switches(static_cast<size_t>(kMostLines) + 1, 0);
    int32_t lines = 0, crosses = 0;
    const bool ranges = qx().GETLPRT(lineNames.data(), lineTitles.data(), switches.data(), &lines) == 0 &&
                        qx().GETCPRT(crossNames.data(), crossTitles.data(), &crosses) == 0;
    if (ranges && lines >= 1 && lines <= limits.maxln && crosses >= 1 && crosses <= limits.maxcr &&
        dialogOpeners_.contains(QStringLiteral("mnucalc")))
      items_.value(QStringLiteral("mnucalc"))->setEnabled(true);
    if (view) PutViewPlacement(*view);
    if (read_generalinformation) read_generalinformation();
    if (view) LoadViewPlacement(*view);
  }
  QFile::remove(path.trimmed());
}

void MDIForm1::mnuundo_Click() {
  BusyCursor busy;
  Ex_Undo();
}

void MDIForm1::mnuredo_Click() {
  BusyCursor busy;
  Ex_Redo();
}

UndoRecordingOff::UndoRecordingOff(MDIForm1* window) : window_(window) {
  if (window_) {
    saved_ = window_->UndoRedoFlg;
    window_->UndoRedoFlg = 0;
  }
}

UndoRecordingOff::~UndoRecordingOff() {
  if (window_) window_->UndoRedoFlg = saved_;
}

UndoStepGroup::UndoStepGroup(QObject* dialog) : window_(MDIForm1::instance()) {
  if (!window_) return;
  saved_ = window_->groupAtWork_;
  // A dialog at work inside another one's store belongs to the outer one.
  if (!saved_) window_->groupAtWork_ = dialog;
}

UndoStepGroup::~UndoStepGroup() {
  if (window_) window_->groupAtWork_ = saved_;
}

namespace {
// The windows whose settings wait for their own end, and whether a write
// has them withdrawn now.
std::vector<UnstoredSettings*>& UnstoredWindows() {
  static std::vector<UnstoredSettings*> windows;
  return windows;
}
bool unstoredWithdrawn = false;
}  // namespace

UnstoredSettings::~UnstoredSettings() { Unregister(this); }

void UnstoredSettings::Register(UnstoredSettings* settings) {
  std::vector<UnstoredSettings*>& windows = UnstoredWindows();
  if (std::find(windows.begin(), windows.end(), settings) == windows.end()) windows.push_back(settings);
}

void UnstoredSettings::Unregister(UnstoredSettings* settings) {
  std::vector<UnstoredSettings*>& windows = UnstoredWindows();
  windows.erase(std::remove(windows.begin(), windows.end(), settings), windows.end());
}

WithoutUnstoredSettings::WithoutUnstoredSettings() {
  if (unstoredWithdrawn || UnstoredWindows().empty() || !LibraryBound()) return;
  outer_ = true;
  unstoredWithdrawn = true;
  for (UnstoredSettings* settings : UnstoredWindows()) settings->Withdraw();
}

WithoutUnstoredSettings::~WithoutUnstoredSettings() {
  if (!outer_) return;
  // Putting the window's settings back is no change of the data set written.
  int32_t status = qx().GETSTATUS();
  const std::vector<UnstoredSettings*> windows = UnstoredWindows();
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) (*it)->Reapply();
  qx().PUTSTATUS(&status);
  unstoredWithdrawn = false;
}

DataSetBackup::DataSetBackup() {
  status_ = qx().GETSTATUS();
  const QString path = MakeTempFileName();
  if (path.isEmpty()) return;
  int32_t keep = 1;
  const QByteArray bytes = QFile::encodeName(path);
  if (qx().WRITEFILEEX(bytes.constData(), &keep) != 0) {
    QFile::remove(path);
    return;
  }
  qx().PUTSTATUS(&status_);
  path_ = path;
}

DataSetBackup::~DataSetBackup() {
  if (Kept()) QFile::remove(path_);
}

bool DataSetBackup::Changed() const {
  if (!Kept()) return false;
  int32_t status = qx().GETSTATUS();
  const QString path = MakeTempFileName();
  if (path.isEmpty()) return false;
  int32_t keep = 1;
  const QByteArray bytes = QFile::encodeName(path);
  const bool written = qx().WRITEFILEEX(bytes.constData(), &keep) == 0;
  qx().PUTSTATUS(&status);
  bool changed = false;
  if (written) {
    QFile now(path), kept(path_);
    changed = !now.open(QIODevice::ReadOnly) || !kept.open(QIODevice::ReadOnly) || now.readAll() != kept.readAll();
  }
  QFile::remove(path);
  return changed;
}

bool DataSetBackup::Restore() {
  if (!Kept()) return false;
  int32_t keep = 1;
  const QByteArray bytes = QFile::encodeName(path_);
  if (qx().READFILEEX(bytes.constData(), &keep) != 0) return false;
  qx().PUTSTATUS(&status_);
  return true;
}

// ---- Window menu ----

void MDIForm1::Arrange(int mode) {
  const QList<QMdiSubWindow*> windows = mdiArea_->subWindowList(QMdiArea::StackingOrder);
  const QRect client = mdiArea_->viewport()->rect();
  if (mode == 3) {
    int x = 0;
    for (QMdiSubWindow* sub : windows)
      if (sub->isMinimized()) {
        sub->move(x, client.height() - sub->height());
        x += sub->width();
      }
    return;
  }
  if (mode != 0 && mode != 1) return;
  // The docked tree keeps its place at the left edge; the other shown
  // windows share the area beside it.
  QRect area = client;
  QList<QMdiSubWindow*> shown;
  for (QMdiSubWindow* sub : windows) {
    if (!sub->isVisible() || sub->isMinimized()) continue;
    if (sub->widget() && sub->widget()->objectName() == QStringLiteral("frm_Treeview")) {
      area.setLeft(sub->x() + sub->width());
      continue;
    }
    shown << sub;
  }
  if (shown.isEmpty() || area.width() <= 0) return;
  const int n = static_cast<int>(shown.size());
  // A window of fixed size (the lists of a click) only moves.
  const auto place = [](QMdiSubWindow* sub, const QRect& rect) {
    if (sub->isMaximized()) sub->showNormal();
    if (sub->minimumSize() == sub->maximumSize())
      sub->move(rect.topLeft());
    else
      sub->setGeometry(rect);
  };
  if (mode == 0) {
    // Cascaded, each one title bar below and right of the one behind it,
    // all of one size; the window in front stays in front.
    const int step = std::max(mdiArea_->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, shown.front()), 16);
    const QSize size(std::max(area.width() - (n - 1) * step, area.width() / 2),
                     std::max(area.height() - (n - 1) * step, area.height() / 2));
    for (int i = 0; i < n; ++i) {
      place(shown[i], QRect(area.topLeft() + QPoint(i * step, i * step), size));
      shown[i]->raise();
    }
  } else {
    // Stacked at the area's width, one below the other.
    const int height = area.height() / n;
    for (int i = 0; i < n; ++i) place(shown[i], QRect(area.left(), area.top() + i * height, area.width(), height));
  }
}

}  // namespace qxgui
