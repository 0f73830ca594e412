/*
 * Imports one road centre line from an XML exchange file in three panels: the file, its project
 * information, and the choice of alignment and line name. Going forward from the first panel loads
 * the file and fills both tables; running the import on the third reads the chosen alignment into
 * records and only then stores them, under a backup. The nodes kept for the table rows point into
 * the loaded document, so they hold only until the next load. The lock on the height data is taken
 * when the form loads and given back when it closes.
 */
#include "exchange/frm_roza_zaxml_import.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

#include "exchange/roza_zaxml_document.h"
#include "exchange/roza_zaxml_import_steps.h"
#include "exchange/export_dialogs.h"
#include "exchange/frm_chan.h"
#include "foundation/busy_cursor.h"
#include "foundation/byte_text.h"
#include "foundation/call_layer.h"
#include "foundation/error_log.h"
#include "foundation/gui_state.h"
#include "foundation/library_binding.h"
#include "foundation/message_box.h"
#include "foundation/spread_grid.h"
#include "foundation/utilities.h"
#include "mainwindow/mdi_form1.h"
#include "planinput/frm_control.h"
#include "planview/crip.h"
#include "planview/frm_main_w.h"

namespace qxgui {
namespace {

// Shown for a missing value and also compared with as a marker, so a text in the file that equals
// it is treated as missing.
const QString kUndefined = QStringLiteral("未定義");
const QString kReadFailed = QStringLiteral("XMLデータの読み込みができません。");
const QString kCannotRead = QStringLiteral("指定のファイルを読み込むことができません。");

// Sizes of the design, in twips.
constexpr int kPanelWidth = 12000, kPanelHeight = 4335, kBarHeight = 495;

// The project-information rows: key, caption, and the items of the
// drop-down list of the content (none when empty).
struct ProjectItem {
  const char* key;
  const char* caption;
  QStringList items;
};

QStringList Datums() {
  return {QStringLiteral("JGD2000:日本測地系2000"), QStringLiteral("TD:日本測地系"), QStringLiteral("WGS84:世界測地系")};
}
// In the same order as Datums(): DatumCaption finds a code here and takes the caption at the same
// index.
const char* const kDatumKeys[3] = {"JGD2000", "TD", "WGS84"};
// CrsContent picks from this list by position, so "H" must stay first and "h" second.
QStringList VerticalSystems() {
  return {QStringLiteral("H:鉛直原子となる平均海面からの高さ"), QStringLiteral("h:楕円体高")};
}

QStringList HorizontalSystems() {
  // Gives "1(X,Y)" to "19(X,Y)" and then "(B,L)", twenty entries in all.
  QStringList items;
  for (int zone = 1; zone <= 19; ++zone) items << QString::number(zone) + QStringLiteral("(X,Y)");
  items << QStringLiteral("(B,L)");
  return items;
}

// Built once and shared. The order is the row order of the table, row n being entry n - 1, and the
// key is what ProjectContent looks a row up by.
const std::vector<ProjectItem>& ProjectItems() {
  static const std::vector<ProjectItem> items = {
      {"RGPJN", "業務の件名", {}},
      {"RGCOM", "データ作成者の会社名", {}},
      {"RGPSN", "データ作成者の氏名", {}},
      {"RGDAT", "データ作成日", {}},
      {"RGPHS", "事業段階", {"概略", "予備", "詳細", "施工"}},
      {"RGNT", "プロジェクトの注記", {}},
      {"RGGDA", "測地原子", Datums()},
      {"RGSN", "鉛直原子の基準名", {}},
      {"RGDTP", "T.Pとの標高差(m)", {}},
      {"RGHCS", "水平座標系", HorizontalSystems()},
      {"RGVCS", "鉛直座標系", VerticalSystems()},
      {"RGRNM", "路線名", {}},
      {"RGCLS",
       "道路規格",
       {"第1種第1級", "第1種第2級", "第1種第3級", "第1種第4級", "第2種第1級", "第2種第2級", "第3種第1級",
        "第3種第2級", "第3種第3級", "第3種第4級", "第3種第5級", "第4種第1級", "第4種第2級", "第4種第3級",
        "第4種第4級"}},
      {"RGDSP", "設計速度(km/h)", {"120", "100", "80", "60", "50", "40", "30", "20"}},
  };
  return items;
}

// The text of the element at path, "未定義" when there is none.
QString TextAt(pugi::xml_node context, const char* path) {
  const pugi::xml_node node = ChildAt(context, path);
  return node ? TextOf(node) : kUndefined;
}

// A missing element and a missing attribute both give "未定義"; an attribute that is present but
// empty gives an empty text.
QString AttributeOrUndefined(pugi::xml_node element, const char* name) {
  bool present = false;
  const QString value = AttributeOf(element, name, &present);
  return element && present ? value : kUndefined;
}

// The texts of all elements at path: the first, with " 他" when another differs.
QString NamesAt(pugi::xml_node context, const char* path) {
  // The texts A, A, B give "A 他", while A, A give just "A".
  const std::vector<pugi::xml_node> nodes = ChildrenAt(context, path);
  if (nodes.empty()) return kUndefined;
  const QString first = TextOf(nodes.front());
  for (const pugi::xml_node node : nodes)
    if (TextOf(node) != first) return first + QStringLiteral(" 他");
  return first;
}

// The caption of a geodetic datum code (any case); an unknown code is shown as it stands.
QString DatumCaption(const QString& code) {
  // The code "jgd2000" finds the first caption, "JGD2000:日本測地系2000".
  const QStringList captions = Datums();
  for (int i = 0; i < 3; ++i)
    if (code.compare(QLatin1String(kDatumKeys[i]), Qt::CaseInsensitive) == 0) return captions[i];
  return code;
}

// The contents of the rows of the coordinate reference system that all
// alignments refer to (rows 7 to 11 by key).
QString CrsContent(pugi::xml_node roza, const QString& key) {
  // The rows describe a single reference system, so the alignments must agree on one before it is
  // looked up. An alignment without RefCRS beside one that has it counts as a difference too. A
  // file without alignments leaves the rows empty.
  const std::vector<pugi::xml_node> alignments = ChildrenAt(roza, "RozaZa/Alignments/Alignment");
  if (alignments.empty()) return QString();
  const QString common = AttributeOrUndefined(alignments.front(), "RefCRS");
  for (const pugi::xml_node alignment : alignments)
    if (AttributeOrUndefined(alignment, "RefCRS") != common) return QStringLiteral("複数の座標系が参照されています");
  if (common == kUndefined) return kUndefined;
  // When several systems carry the name, the first in the file is used.
  const std::vector<pugi::xml_node> found = ChildrenWith(roza, "CRSs/CRS", "CRSName", common);
  if (found.empty()) return kUndefined;
  const pugi::xml_node crs = found.front();
  if (key == QLatin1String("RGGDA")) return DatumCaption(TextAt(crs, "GeodeticDatum"));
  if (key == QLatin1String("RGSN")) return AttributeOrUndefined(ChildAt(crs, "VerticalDatum"), "StdName");
  if (key == QLatin1String("RGDTP")) return AttributeOrUndefined(ChildAt(crs, "VerticalDatum"), "DifferToTP");
  if (key == QLatin1String("RGHCS")) return TextAt(crs, "HorizontalCoordinateSystem");
  const pugi::xml_node vertical = ChildAt(crs, "VerticalCoordinateSystem");
  if (!vertical) return kUndefined;
  // The comparison respects case: "H" gives the first entry and any other text, such as "h", the
  // second.
  return VerticalSystems().at(TextOf(vertical) == QLatin1String("H") ? 0 : 1);
}

// Each key is tried against the plain texts, the names that may repeat and the road attributes;
// what is left goes to CrsContent. A key without a branch in either function would end up showing
// the vertical coordinate system, so a new row needs a branch of its own.
QString ProjectContent(pugi::xml_node roza, const QString& key) {
  static const std::pair<const char*, const char*> texts[] = {{"RGPJN", "ProjectInfo/ProjectName"},
                                                              {"RGDAT", "ProjectInfo/CreateDate"},
                                                              {"RGPHS", "ProjectInfo/ProjectPhase"},
                                                              {"RGNT", "ProjectInfo/Note"}};
  for (const auto& [itemKey, path] : texts)
    if (key == QLatin1String(itemKey)) return TextAt(roza, path);
  if (key == QLatin1String("RGCOM")) return NamesAt(roza, "ProjectInfo/CreatorInfo/Company");
  if (key == QLatin1String("RGPSN")) return NamesAt(roza, "ProjectInfo/CreatorInfo/Person");
  static const std::pair<const char*, const char*> route[] = {
      {"RGRNM", "RouteName"}, {"RGCLS", "Classification"}, {"RGDSP", "DesignSpeed"}};
  for (const auto& [itemKey, attribute] : route)
    if (key == QLatin1String(itemKey)) return AttributeOrUndefined(ChildAt(roza, "RozaZa"), attribute);
  return CrsContent(roza, key);
}

// The view and the undo snapshot after the store has changed (also where a
// failed import could not be taken back: then one undo brings the data set
// back).
void RedrawImportedData() {
  FollowStoredChange(frmMainW::instance() ? 1 : 0);
}

}  // namespace

frmRozaZaxmlImport::frmRozaZaxmlImport(QWidget* owner) : QWidget(owner, Qt::Dialog | Qt::WindowMinMaxButtonsHint) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("frmRozaZaxmlImport"));
  setWindowTitle(QStringLiteral("道路中心線形データ読み込み"));
  const double pixelsPerTwip = FormPixelsPerTwip(this);
  const auto px = [pixelsPerTwip](int twips) { return static_cast<int>(std::lround(twips * pixelsPerTwip)); };

  for (int i = 0; i < 3; ++i) {
    Picture1[static_cast<size_t>(i)] = new QWidget(this);
    Picture1[static_cast<size_t>(i)]->setObjectName(QStringLiteral("Picture1_%1").arg(i));
  }
  // Panel 1: the file.
  auto* fileLayout = new QVBoxLayout(Picture1[0]);
  auto* label2 = new QLabel(QStringLiteral("道路中心線形データ交換ファイル"), Picture1[0]);
  fileLayout->addWidget(label2);
  auto* fileRow = new QHBoxLayout;
  txtFileName = new QLineEdit(Picture1[0]);
  txtFileName->setObjectName(QStringLiteral("txtFileName"));
  label2->setBuddy(txtFileName);
  cmdRefer = new QPushButton(QStringLiteral("参照..."), Picture1[0]);
  cmdRefer->setObjectName(QStringLiteral("cmdRefer"));
  connect(cmdRefer, &QPushButton::clicked, this, &frmRozaZaxmlImport::cmdRefer_Click);
  fileRow->addWidget(txtFileName, 1);
  fileRow->addWidget(cmdRefer);
  fileLayout->addLayout(fileRow);
  fileLayout->addStretch(1);
  // Panel 2: the project information.
  auto* projectLayout = new QVBoxLayout(Picture1[1]);
  projectLayout->addWidget(new QLabel(QStringLiteral("業務情報"), Picture1[1]));
  vaSpreadProjectInfo = new SpreadGrid(Picture1[1]);
  vaSpreadProjectInfo->setObjectName(QStringLiteral("vaSpreadProjectInfo"));
  projectLayout->addWidget(vaSpreadProjectInfo, 1);
  // Panel 3: the alignments.
  auto* linesLayout = new QVBoxLayout(Picture1[2]);
  linesLayout->addWidget(
      new QLabel(QStringLiteral("読み込む道路中心の選択と、QUIMBLEXで使用するライン名の割り当て"), Picture1[2]));
  vaSpreadCenterLines = new SpreadGrid(Picture1[2]);
  vaSpreadCenterLines->setObjectName(QStringLiteral("vaSpreadCenterLines"));
  vaSpreadCenterLines->setMaxCols(4);
  vaSpreadCenterLines->setMaxRows(0);
  const char* const headers[4] = {"道路中心", "備考", "縦断線形", "ライン名"};
  const double widths[4] = {30, 64, 24, 12};
  for (int col = 1; col <= 4; ++col) {
    vaSpreadCenterLines->setColumnHeader(col, QString::fromUtf8(headers[col - 1]));
    vaSpreadCenterLines->setColWidthChars(col, widths[col - 1]);
  }
  // The cell types are set for whole columns because the table still has no rows; they come with
  // readAlignmentInfo when a file is read.
  vaSpreadCenterLines->setCellType(1, SpreadGrid::kAll, CellType::Check);
  vaSpreadCenterLines->setCellType(3, SpreadGrid::kAll, CellType::ComboList);
  vaSpreadCenterLines->setLocked(2, SpreadGrid::kAll, true);
  linesLayout->addWidget(vaSpreadCenterLines, 1);
  // The button bar.
  Picture2 = new QWidget(this);
  Picture2->setObjectName(QStringLiteral("Picture2"));
  auto* bar = new QHBoxLayout(Picture2);
  bar->setContentsMargins(px(120), 0, px(120), 0);
  bar->addStretch(1);
  cmdPanelChange[0] = new QPushButton(QStringLiteral("戻る"), Picture2);
  cmdPanelChange[1] = new QPushButton(QStringLiteral("次へ"), Picture2);
  cmdCancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), Picture2);
  for (int i = 0; i < 2; ++i) {
    cmdPanelChange[static_cast<size_t>(i)]->setObjectName(QStringLiteral("cmdPanelChange_%1").arg(i));
    connect(cmdPanelChange[static_cast<size_t>(i)], &QPushButton::clicked, this, [this, i] { cmdPanelChange_Click(i); });
    bar->addWidget(cmdPanelChange[static_cast<size_t>(i)]);
  }
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  connect(cmdCancel, &QPushButton::clicked, this, &QWidget::close);
  bar->addWidget(cmdCancel);

  TimerForClose = new QTimer(this);
  TimerForClose->setObjectName(QStringLiteral("TimerForClose"));
  // A form that finds it cannot work is closed by this timer and not at once: Form_Load runs
  // inside the constructor, and showSingle still shows and activates the form after that.
  TimerForClose->setInterval(1000);
  TimerForClose->setSingleShot(true);
  connect(TimerForClose, &QTimer::timeout, this, &QWidget::close);

  // The three panels lie on the same place, and ShowPanel makes one of them visible.
  for (QWidget* panel : Picture1) panel->setGeometry(0, 0, px(kPanelWidth), px(kPanelHeight));
  Picture2->setGeometry(0, px(kPanelHeight), px(kPanelWidth), px(kBarHeight));
  // QRect::right() is the last pixel inside, hence the + 1: at 15 twips to a pixel the bar is 800
  // wide with right() at 799, and the form becomes 800 by 322.
  setFixedSize(Picture2->geometry().right() + 1, Picture2->geometry().bottom() + 1);
  // Must come last, since it fills the project table, shows the first panel and may start the
  // closing timer, all of which have to exist by then.
  Form_Load();
}

frmRozaZaxmlImport::~frmRozaZaxmlImport() {
  // A form destroyed without its unload still gives the lock back.
  if (heightsLocked_ && LibraryBound()) qx().UNLOCKVGCG();
}

// Brings an open form of this owner to the front or makes a new one. A closed form remains a child
// of the owner until Qt deletes it, so a form marked as unloading is passed over. Without an owner
// a new form is made each time.
frmRozaZaxmlImport* frmRozaZaxmlImport::showSingle(QWidget* owner) {
  frmRozaZaxmlImport* form = nullptr;
  if (owner)
    for (auto* child : owner->findChildren<frmRozaZaxmlImport*>(QString(), Qt::FindDirectChildrenOnly))
      if (!child->unloading_) form = child;
  if (!form) form = new frmRozaZaxmlImport(owner);
  form->show();
  form->raise();
  form->activateWindow();
  return form;
}

// Unreadable control data, the wrong coordinate system and height data locked elsewhere each start
// the closing timer, but the load runs on to its end. The form is therefore complete while it is
// briefly shown.
void frmRozaZaxmlImport::Form_Load() {
  int32_t options[13] = {}, coordinateSystem = 0;
  TextArg title(55), program(64);
  if (qx().GETCONT(options, &coordinateSystem, title.data(), program.data()) < 0) TimerForClose->start();
  // The import cannot work with coordinate system 1. The user may open the control data to change
  // it, but this form closes whatever the answer, so the import has to be started again
  // afterwards.
  if (coordinateSystem == 1) {
    const MsgAnswer answer = ShowMessage(
        QString(),
        QStringLiteral("道路中心線形データを読み込むには、測量座標系に変更する必要があります。") +
            QStringLiteral("コントロールデータを開きますか？"),
        MsgIcon::Question, MsgButtons::OkCancel);
    if (answer == MsgAnswer::Ok) frmControl::showSingle(MDIForm1::instance());
    TimerForClose->start();
  }
  // Remembers whether this form got the lock, so that it never releases a lock held by another
  // editing function.
  heightsLocked_ = qx().LOCKVGCG() == 0;
  if (!heightsLocked_) {
    ShowMessage(QString(), QStringLiteral("高さのデータが編集中です。他の編集機能を終了させて下さい。"),
                MsgIcon::Exclamation);
    TimerForClose->start();
  }
  PrepareProjectInfoTable();
  ShowPanel(1);
  CenterInMdi(this);
}

void frmRozaZaxmlImport::closeEvent(QCloseEvent* event) {
  // Set before anything else, so showSingle no longer hands out this form while it waits for its
  // deletion.
  unloading_ = true;
  // A pending timer would otherwise call close() again on a form that is already closing.
  TimerForClose->stop();
  if (heightsLocked_) {
    // Cleared before the call, so the destructor does not unlock a second time, even when the
    // unlocking fails here.
    heightsLocked_ = false;
    if (qx().UNLOCKVGCG() != 0)
      ShowMessage(QString(), QStringLiteral("高さのデータのロック解除に失敗しました"), MsgIcon::Critical);
  }
  if (MDIForm1* window = MDIForm1::instance()) window->activateWindow();
  event->accept();
}

void frmRozaZaxmlImport::keyPressEvent(QKeyEvent* event) {
  // Esc stands for "ｷｬﾝｾﾙ".
  if (event->key() == Qt::Key_Escape) {
    cmdCancel->click();
    return;
  }
  QWidget::keyPressEvent(event);
}

// Only the step from panel 1 to panel 2 reads the file, and a failed read leaves panel 1 in place.
// Coming back from panel 3 keeps the tables as they are, while going back to panel 1 and forward
// again reads the file anew and resets the choices.
void frmRozaZaxmlImport::ShowPanel(int panel) {
  if (panel == 2 && currentPanel_ == 1 && ReadRozaZaxml() != 0) return;
  currentPanel_ = panel;
  for (int i = 0; i < 3; ++i) Picture1[static_cast<size_t>(i)]->setVisible(i == panel - 1);
  cmdPanelChange[0]->setEnabled(panel != 1);
}

// Index 1 is the forward button and index 0 the back button. On panel 3 the forward button reads
// "実行" and runs the import, so its caption has to follow the panel in both directions.
void frmRozaZaxmlImport::cmdPanelChange_Click(int index) {
  if (index == 1) {
    switch (currentPanel_) {
      case 1: ShowPanel(2); break;
      case 2:
        ShowPanel(3);
        cmdPanelChange[1]->setText(QStringLiteral("実行"));
        break;
      default: RunImport(); break;
    }
    return;
  }
  if (currentPanel_ == 2) {
    ShowPanel(1);
  } else if (currentPanel_ == 3) {
    // Coming from panel 3 no file is read, so this change cannot be refused and the caption can be
    // set without asking which panel is shown.
    ShowPanel(2);
    cmdPanelChange[1]->setText(QStringLiteral("次へ"));
  }
}

void frmRozaZaxmlImport::cmdRefer_Click() {
  // A reference to the program-wide folder setting: a chosen file moves it to that file's folder,
  // where the next file dialog starts. A cancelled dialog leaves both the folder and the file name
  // alone.
  QString& folder = guiState().folders.DataFileFolder;
  bool readOnly = false;
  const QString path = AskFile(this,
                               FileDialogRequest{false, QStringLiteral("道路中心線形データ読み込み"), folder,
                                                 QStringLiteral("道路中心線形ﾃﾞｰﾀﾌｧｲﾙ(REPRA_??.XML);;"
                                                                "全てのXMLﾌｧｲﾙ(*.XML);;全てのﾌｧｲﾙ(*)")},
                               readOnly);
  if (path.isEmpty()) return;
  txtFileName->setText(path);
  folder = QFileInfo(path).absolutePath();
}

// Returns 0 when both tables are filled and -1 otherwise. Each failure has been reported to the
// user by then, so ShowPanel only has to stay where it is.
int16_t frmRozaZaxmlImport::ReadRozaZaxml() {
  // The document lives as long as the form, because the nodes in alignments_ and verticals_ refer
  // to its contents.
  if (!document_) document_ = std::make_unique<RozaZaxmlDocument>();
  if (txtFileName->text().trimmed().isEmpty()) {
    ShowMessage(QString(), QStringLiteral("道路中心線形データ交換ファイル名を入力して下さい。"), MsgIcon::Exclamation);
    return -1;
  }
  const QString path = txtFileName->text();
  QString reason;
  switch (document_->load(path, reason)) {
    case RozaZaxmlDocument::Load::Ok: break;
    // The loader does not tell why the file could not be opened. A file that exists is reported as
    // an access error, any other as not found.
    case RozaZaxmlDocument::Load::CannotOpen:
      ReportError(RunTimeError::of(QFileInfo::exists(path) ? RunTimeError::kPathFileAccess : RunTimeError::kFileNotFound),
                  this, QStringLiteral("ReadRozaZaxml"), kCannotRead);
      return -1;
    case RozaZaxmlDocument::Load::Refused:
      ShowMessage(QString(), kCannotRead + reason, MsgIcon::Critical);
      return -1;
    case RozaZaxmlDocument::Load::BadBytes:
      // Refused before any of it is shown: its texts would be mojibake.
      ReportError(RunTimeError(RunTimeError::kTypeMismatch, reason), this, QStringLiteral("ReadRozaZaxml"),
                  kReadFailed);
      return -1;
  }
  const pugi::xml_node roza = document_->rozaZaxml();
  if (!roza) {
    ShowMessage(QString(), QStringLiteral("指定のフィイルにRozaZaxmlノードがありません。"), MsgIcon::Critical);
    return -1;
  }
  // The order matters little to the user: when the alignments fail the project table is already
  // filled, but panel 1 stays in front and the next read overwrites it.
  if (readProjectInfo(roza) != 0) return -1;
  return readAlignmentInfo(roza) == 0 ? 0 : -1;
}

void frmRozaZaxmlImport::PrepareProjectInfoTable() {
  SpreadGrid& grid = *vaSpreadProjectInfo;
  const std::vector<ProjectItem>& items = ProjectItems();
  // One row for each entry of ProjectItems, fourteen in all, fixed before any file is read. The
  // hidden first column keeps the key, which readProjectInfo reads back to find the content of the
  // row.
  grid.setMaxCols(3);
  grid.setMaxRows(static_cast<int>(items.size()));
  grid.setColumnHeader(1, QStringLiteral("キー"));
  grid.setColumnHeader(2, QStringLiteral("項目"));
  grid.setColumnHeader(3, QStringLiteral("内容"));
  grid.setColHidden(1, true);
  grid.setColWidthChars(2, 22);
  grid.setColWidthChars(3, 100);
  grid.setLocked(2, SpreadGrid::kAll, true);
  for (int row = 1; row <= static_cast<int>(items.size()); ++row) {
    const ProjectItem& item = items[static_cast<size_t>(row - 1)];
    grid.setText(1, row, QLatin1String(item.key));
    grid.setText(2, row, QString::fromUtf8(item.caption));
    // Only rows with a list of choices become drop-down cells; the others stay plain text cells.
    if (!item.items.isEmpty()) {
      grid.setCellType(3, row, CellType::ComboList);
      grid.setComboItems(3, row, item.items);
    }
  }
}

int16_t frmRozaZaxmlImport::readProjectInfo(pugi::xml_node roza) {
  // An exception must not leave a function called from a Qt slot, so whatever is thrown is
  // reported here and turned into -1.
  try {
    SpreadGrid& grid = *vaSpreadProjectInfo;
    for (int row = 1; row <= grid.maxRows(); ++row) grid.setText(3, row, ProjectContent(roza, grid.text(1, row)));
    return 0;
  } catch (...) {
    ReportError(RunTimeError::current(), this, QStringLiteral("readProjectInfo"), kReadFailed);
    return -1;
  }
}

int16_t frmRozaZaxmlImport::readAlignmentInfo(pugi::xml_node roza) {
  try {
    SpreadGrid& grid = *vaSpreadCenterLines;
    // The table rows, alignments_ and verticals_ run in parallel, row n being index n - 1.
    // SelectAlignment relies on this, so rows must not be sorted or removed on their own.
    alignments_ = ChildrenAt(roza, "RozaZa/Alignments/Alignment");
    verticals_.assign(alignments_.size(), {});
    grid.setMaxRows(static_cast<int>(alignments_.size()));
    int16_t result = 0;
    for (int row = 1; row <= static_cast<int>(alignments_.size()); ++row) {
      const pugi::xml_node alignment = alignments_[static_cast<size_t>(row - 1)];
      std::vector<pugi::xml_node>& verticals = verticals_[static_cast<size_t>(row - 1)];
      const QString name = AttributeOrUndefined(alignment, "Name");
      grid.setCheckCaption(1, row, name);
      grid.setChecked(1, row, false);
      grid.setText(2, row, AttributeOf(alignment, "Note"));
      const QString horizontal = AttributeOrUndefined(ChildAt(alignment, "Horizontal"), "Name");
      QStringList list;
      // A vertical alignment belongs to a horizontal one through its name, so without that name
      // there is nothing to match and the list stays empty.
      if (!horizontal.isEmpty() && horizontal != kUndefined) {
        for (const pugi::xml_node vertical : ChildrenWith(alignment, "Vertical", "RefHorizontalName", horizontal)) {
          if (!HasAttribute(vertical, "Name")) {
            ShowMessage(QString(), QStringLiteral("縦断線形に縦断線形名称が設定されていません。"), MsgIcon::Critical);
            // The loop goes on after a nameless vertical alignment, so each one is reported and
            // the rest of the table is filled; the result still keeps the user on panel 1.
            result = -1;
            continue;
          }
          // The list and the nodes grow together, so entry n of the drop-down is node n. The
          // nameless one skipped above enters neither, which keeps them in step.
          list << AttributeOf(vertical, "Name");
          verticals.push_back(vertical);
        }
      }
      // This entry has no node behind it: index 0 is then out of range for the empty node list,
      // and SelectAlignment takes that as no vertical alignment.
      if (list.isEmpty()) list << kUndefined;
      grid.setComboItems(3, row, list);
      grid.setComboIndex(3, row, 0);
      // Suggests a line name from the first five bytes of the alignment's name, "ROUTE12" giving
      // "ROUTE"; the user may change it, and RunImport checks what is finally there.
      grid.setText(4, row, CutBytes(name, 5));
    }
    // With a single alignment there is nothing to choose, so it is ticked in advance.
    if (alignments_.size() == 1) grid.setChecked(1, 1, true);
    return result;
  } catch (...) {
    ReportError(RunTimeError::current(), this, QStringLiteral("readAlignmentInfo"), kReadFailed);
    return -1;
  }
}

int16_t frmRozaZaxmlImport::SelectAlignment(pugi::xml_node& alignment, pugi::xml_node& vertical, QString& lineName) {
  SpreadGrid& grid = *vaSpreadCenterLines;
  // Counts the ticked rows and keeps the last one, which is the only one when the count is 1. No
  // tick or several ticks are refused, since one run imports one alignment.
  int chosen = 0, count = 0;
  for (int row = 1; row <= grid.maxRows(); ++row)
    if (grid.checked(1, row)) {
      chosen = row;
      ++count;
    }
  if (count != 1 || chosen > static_cast<int>(alignments_.size())) {
    ShowMessage(QString(), QStringLiteral("取り込む道路中心線形データを１つ選択してください"), MsgIcon::Exclamation);
    return -1;
  }
  // The row's own elements, by position: alignments or vertical alignments
  // that share a name are never mixed up.
  alignment = alignments_[static_cast<size_t>(chosen - 1)];
  const std::vector<pugi::xml_node>& verticals = verticals_[static_cast<size_t>(chosen - 1)];
  const int item = grid.comboIndex(3, chosen);
  // An index without a node gives an empty node, and RunImport then imports the line without
  // heights.
  vertical = item >= 0 && item < static_cast<int>(verticals.size()) ? verticals[static_cast<size_t>(item)]
                                                                     : pugi::xml_node();
  lineName = grid.text(4, chosen);
  return 0;
}

// Selects, reads, then stores, and returns -1 at the first step that fails. The form stays open
// after a success too, so another alignment of the same file can be imported next.
int16_t frmRozaZaxmlImport::RunImport() {
  try {
    pugi::xml_node alignment, vertical;
    QString lineName;
    if (SelectAlignment(alignment, vertical, lineName) != 0) return -1;
    if (CheckImportLineName(lineName) != 0) return -1;
    // The whole alignment is read and checked before anything is stored.
    LiniGuiRecord line;
    if (BuildHorizontalRecord(alignment, lineName, line) != 0) return -1;
    ZaxmlStations stations;
    if (ReadStations(alignment, lineName, stations) != 0) return -1;
    std::vector<ZaxmlVerticalPoint> points;
    // Vertical points are read, and the place for them checked, only when a vertical alignment was
    // chosen; otherwise the list stays empty and the store below skips them.
    if (vertical && (ReadVerticalPoints(vertical, points) != 0 || CheckVerticalSlot(lineName) != 0)) return -1;

    BusyCursor busy;
    // A step that fails after the first store (a brake or a vertical point
    // that cannot be placed on the stored stations, a refusal of the
    // library) takes the data set back to what it was: an existing line is
    // replaced whole or not at all.
    DataSetBackup before;
    // Without a complete backup a failed store could not be taken back, so nothing is stored at
    // all.
    if (!before.Kept()) return -1;
    // The chain stops at the first failing step. The horizontal line has to be first and the
    // stations second, because the vertical points are placed on what those two have stored.
    const bool stored = StoreHorizontalRecord(line) == 0 && StoreStations(stations, lineName) == 0 &&
                        (!vertical || StoreVertical(points, lineName, stations.startCumulativeDist) == 0);
    // Restore runs only after a failure. A success redraws, a failure that was taken back needs no
    // redraw, and a failure that could not be taken back redraws to show what the data set now
    // holds.
    if (stored || !before.Restore()) RedrawImportedData();
    if (!stored) return -1;
    // The name is cut to kNameBytes, so a longer entry is not shown in full in the message.
    ShowMessage(QString(), QStringLiteral("ライン '") + CutBytes(lineName, kNameBytes) + QStringLiteral("' を読み込みました。"),
                MsgIcon::Information);
    return 0;
  } catch (...) {
    ReportError(RunTimeError::current(), this, QStringLiteral("RunImport"));
    return -1;
  }
}

// The import is opened from its menu entry and is not tied to a block, while the other dialogs
// registered here are opened for a particular block.
void RegisterExchangeForms(MDIForm1& window) {
  window.registerDialog(QStringLiteral("mnuRozaZaxmlImport"),
                        [](QWidget* owner) { frmRozaZaxmlImport::showSingle(owner); });
  RegisterChan(window);
  RegisterExportDialogs(window);
}

}  // namespace qxgui
