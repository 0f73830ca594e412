#include "dxfsettings/frm_dxffile.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>

#include "bridgelength/frm_block_select.h"
#include "dxfsettings/dialog_parts.h"
#include "dxfsettings/dxf_layout.h"
#include "dxfsettings/dxf_settings.h"
#include "dxfsettings/frm_generaldetail.h"
#include "dxfsettings/frm_picturedetail.h"
#include "dxfsettings/frm_tabledetail.h"
#include "foundation/busy_cursor.h"
#include "foundation/byte_text.h"
#include "foundation/call_layer.h"
#include "foundation/file_dialog.h"
#include "foundation/gui_state.h"
#include "foundation/library_binding.h"
#include "foundation/message_box.h"
#include "foundation/per_block_dialog.h"
#include "foundation/section_view_calls.h"
#include "foundation/temp_folder.h"
#include "foundation/utilities.h"
#include "mainwindow/mdi_form1.h"
#include "planview/crip.h"
#include "planview/dxf_line_data.h"
#include "planview/general_information.h"
#include "planview/name_labels.h"
#include "planview/plan_view_state.h"
#include "planview/plot_line_table.h"
#include "planview/view_mouse.h"
#include "viewtools/view_names.h"

namespace qxgui {
namespace {

const QString kFormName = QStringLiteral("FRM_DXFFILE");
const QString kCaption = QStringLiteral("DXFﾌｧｲﾙ作成");
const QString kNoBlock = QStringLiteral("$#$#$");
constexpr int kBlockTitleBytes = 32;
// The block record's flag of a block that holds dimension-table data.
constexpr int32_t kTableData = 0x100;
// The preview area in pixels; a pixel is 15 twips on the 96-dpi screen.
constexpr int kPreviewWidthPx = 640, kPreviewHeightPx = 420;
constexpr double kTwipsPerPixel = 15;
// The sub-dialogs that go with this dialog.
const char* const kSubDialogs[] = {"frm_generaldetail", "frm_picturedetail", "frm_tabledetail", "frm_tableitem",
                                   "frm_changeitem"};

// The plan view's drawing state that the preview takes over while the
// dialog is open, in the order of SavedViewState::fields().
auto ViewStateFields(PlanViewState& s) {
  return std::tie(s.LipFilePath, s.AxisSign, s.FrameX0, s.FrameY0, s.FrameAngle, s.LipXMin, s.LipYMin, s.LipXMax,
                  s.LipYMax, s.TwipLength, s.LipFrameMode, s.ViewScale, s.ViewRotation);
}

// The work files of the opening: the data set kept to be put back, and the
// plan drawn anew into the drawing's frame, each about the size of the plan
// view's plot file, with room to spare.
constexpr qint64 kOpeningWorkFileBytes = 64 * 1024;
qint64 OpeningWorkFileBytes() {
  return kOpeningWorkFileBytes + 2 * std::max<qint64>(0, QFileInfo(PlanView().LipFilePath).size());
}

const QString kNoFileWritten = QStringLiteral("DXFﾌｧｲﾙは作成していません。");

// The library's table settings as they stand, to be stored again as they were.
struct SheetTableRecord {
  int32_t count = 0, form = 0, coords = 0, digits = 0, output = 0;
  std::array<int32_t, 5> itemCounts{};
  std::array<int32_t, 55> items{};
  QByteArray heads = QByteArray(55, ' ');
  std::array<double, 5> cells{}, texts{};
  bool read = false;
  void Get() {
    heads = QByteArray(55, ' ');
    read = qx().GETDXFTBLINFO(&count, itemCounts.data(), items.data(), heads.data(), cells.data(), texts.data(),
                              &form, &coords, &digits, &output) >= 0;
  }
  void Put() {
    QByteArray h = heads;
    qx().PUTDXFTBLINFO(&count, itemCounts.data(), items.data(), h.constData(), cells.data(), texts.data(), &form,
                       &coords, &digits, &output);
  }
  bool operator==(const SheetTableRecord&) const = default;
};

// The library's figure settings as they stand.
struct SheetFigureRecord {
  QByteArray originLine = QByteArray(5, ' '), originCross = QByteArray(5, ' '), axisLine = QByteArray(5, ' '),
             axisCross = QByteArray(5, ' ');
  double scale = 0;
  int32_t height = 0, plan = 0;
  bool read = false;
  void Get() {
    for (QByteArray* text : {&originLine, &originCross, &axisLine, &axisCross}) *text = QByteArray(5, ' ');
    read = qx().GETDXFFIGINFO(originLine.data(), originCross.data(), axisLine.data(), axisCross.data(), &scale,
                              &height, &plan) >= 0;
  }
  void Put() {
    qx().PUTDXFFIGINFO(originLine.constData(), originCross.constData(), axisLine.constData(), axisCross.constData(),
                       &scale, &height, &plan);
  }
  bool operator==(const SheetFigureRecord&) const = default;
};

// The table places of the lines and crosses in the current block's output
// ranges, as the library gives them, to be stored again as they were; with
// the names of the ranges in their order, by which a rename made since is
// followed.
struct SheetBlockPlaces {
  static constexpr int32_t kSlots = 3320;
  int32_t count = 0;
  QByteArray names;
  std::vector<int32_t> kinds, groups, orders;
  std::vector<QByteArray> rangeLines, rangeCrosses;
  bool read = false;
  void Get() {
    names = QByteArray(kSlots * kNameBytes, ' ');
    QByteArray starts(kSlots * kNameBytes, ' '), ends(kSlots * kNameBytes, ' ');
    std::vector<int32_t> modes(kSlots, 0), colours(kSlots, 0), styles(kSlots, 0);
    std::vector<double> labelX(kSlots, 0), labelY(kSlots, 0);
    kinds.assign(kSlots, 0);
    groups.assign(kSlots, 0);
    orders.assign(kSlots, 0);
    count = 0;
    read = qx().GETDXFINFO250(&count, names.data(), kinds.data(), starts.data(), ends.data(), modes.data(),
                              colours.data(), styles.data(), labelX.data(), labelY.data(), groups.data(),
                              orders.data()) >= 0;
    const auto nameList = [](const TextArg& text, int32_t n) {
      const QByteArray bytes = text.bytes();
      std::vector<QByteArray> list;
      for (int32_t k = 0; k < n; ++k) list.push_back(bytes.mid(k * kNameBytes, kNameBytes));
      return list;
    };
    TextArg lineNames(kLineNameBufferBytes), lineTitles(kMostLines * 32);
    std::vector<int32_t> switches(std::size_t(kMostLines) + 1, 0);
    int32_t lines = 0;
    rangeLines.clear();
    if (qx().GETLPRT(lineNames.data(), lineTitles.data(), switches.data(), &lines) >= 0)
      rangeLines = nameList(lineNames, std::clamp(lines, 0, kMostLines));
    TextArg crossNames(kCrossNameBufferBytes), crossTitles(kMostCrosses * 32);
    int32_t crosses = 0;
    rangeCrosses.clear();
    if (qx().GETCPRT(crossNames.data(), crossTitles.data(), &crosses) >= 0)
      rangeCrosses = nameList(crossNames, std::clamp(crosses, 0, kMostCrosses));
  }
  void Put() const {
    int32_t n = std::clamp(count, 0, kSlots);
    std::vector<int32_t> g = groups, o = orders;
    qx().PUTDXFINFO330(&n, names.constData(), g.data(), o.data());
  }
  // The places under the names that the ranges of `now` give them: a range
  // of as many names as it had, whose name in a place differs, has had that
  // name changed, and the place goes with the new name.
  SheetBlockPlaces Renamed(const SheetBlockPlaces& now) const {
    SheetBlockPlaces renamed = *this;
    const auto follow = [&](const std::vector<QByteArray>& was, const std::vector<QByteArray>& is, int32_t kind) {
      if (was.size() != is.size()) return;
      for (int32_t i = 0; i < std::clamp(count, 0, kSlots); ++i) {
        if (kinds[std::size_t(i)] != kind) continue;
        const QByteArray name = names.mid(i * kNameBytes, kNameBytes);
        for (std::size_t k = 0; k < was.size(); ++k)
          if (was[k] == name && is[k] != name) {
            renamed.names.replace(i * kNameBytes, kNameBytes, is[k]);
            break;
          }
      }
    };
    follow(rangeLines, now.rangeLines, 1);
    follow(rangeCrosses, now.rangeCrosses, 2);
    renamed.rangeLines = now.rangeLines;
    renamed.rangeCrosses = now.rangeCrosses;
    return renamed;
  }
  bool operator==(const SheetBlockPlaces&) const = default;
};

// The parts of a plan view entry that place it in the sheet's tables.
void TakeTablePlace(PlotLineTable::DisplayState& to, const PlotLineTable::DisplayState& from) {
  to.TableNumber = from.TableNumber;
  to.TableOrder = from.TableOrder;
  to.TableKind = from.TableKind;
}

}  // namespace

// ---- LayoutBox ----

LayoutBox::LayoutBox(QWidget* parent, const QString& tag) : DrawingSurface(parent), Tag(tag) {
  setObjectName(tag);
  hide();
}

void LayoutBox::Move(double left, double top, double width, double height) {
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  if (auto* area = qobject_cast<DrawingSurface*>(parentWidget())) {
    const QPointF a = area->toPixel(left, top), b = area->toPixel(left + width, top + height);
    setGeometry(QRectF(a, b).normalized().toAlignedRect());
  }
  setWindow(0, 0, width > 0 ? width : 1, height > 0 ? height : 1);
}

void LayoutBox::paintUnder(QPainter& painter) {
  painter.setPen(QPen(Qt::gray, 1, Qt::DashLine));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void LayoutBox::setShown(bool on) {
  shown_ = on;
  setVisible(on);
}

// ---- FRM_DXFFILE ----

struct FRM_DXFFILE::SavedViewState {
  QString lipFilePath;
  int32_t axisSign = 1;
  double frameX0 = 0, frameY0 = 0, frameAngle = 0;
  double lipXMin = 0, lipYMin = 0, lipXMax = 0, lipYMax = 0;
  double twipLength = 0;
  int32_t lipFrameMode = 0;
  float viewScale = 0;
  double viewRotation = 0;
  auto fields() {
    return std::tie(lipFilePath, axisSign, frameX0, frameY0, frameAngle, lipXMin, lipYMin, lipXMax, lipYMax, twipLength,
                    lipFrameMode, viewScale, viewRotation);
  }
};

namespace {

// The job's settings as the data set or the job holds them: the plan view's
// entries, paper and target, and the library's table, figure and the table
// places of the blocks whose table the job has stored.
struct SheetSettingsHeld {
  std::vector<PlotLineTable::DisplayState> display;
  QString paperSize;
  int32_t dxfTarget = 0;
  SheetTableRecord table;
  SheetFigureRecord figure;
  std::vector<std::pair<QString, SheetBlockPlaces>> blocks;
};

}  // namespace

// What the opening found: the library's data set and the parts of it that
// the plan view holds until the next undo snapshot stores them.
struct FRM_DXFFILE::UntouchedState : SheetSettingsHeld {
  DataSetBackup data;
};

// What the job holds beside the data set's own values, while a write has
// them withdrawn.
struct FRM_DXFFILE::JobSettings : SheetSettingsHeld {
  bool tableWithdrawn = false, figureWithdrawn = false, preview = false, whole = false;
};

FRM_DXFFILE::FRM_DXFFILE(QWidget* owner)
    : QWidget(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), chosenAtOpening_(ChosenBlock()) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(kFormName);
  setWindowTitle(kCaption);
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  auto* frame1 = new QGroupBox(QStringLiteral("DXFﾌｧｲﾙ出力形式"), this);
  auto* forms = new QVBoxLayout(frame1);
  Option1[2] = new QRadioButton(QStringLiteral("AUTOCAD"), frame1);
  Option1[1] = new QRadioButton(QStringLiteral("その他"), frame1);
  forms->addWidget(Option1[2]);
  forms->addWidget(Option1[1]);
  top->addWidget(frame1);
  auto* frame0 = new QGroupBox(QStringLiteral("DXFﾌｧｲﾙ出力項目"), this);
  auto* items = new QVBoxLayout(frame0);
  Check1[1] = new QCheckBox(QStringLiteral("平面図"), frame0);
  Check1[2] = new QCheckBox(QStringLiteral("寸度表"), frame0);
  items->addWidget(Check1[1]);
  items->addWidget(Check1[2]);
  top->addWidget(frame0);
  auto* sheet = new QGridLayout;
  sheet->addWidget(new QLabel(QStringLiteral("用紙ｻｲｽﾞ"), this), 0, 0);
  Label7 = new QLabel(this);
  Label7->setObjectName(QStringLiteral("Label7"));
  sheet->addWidget(Label7, 0, 1);
  sheet->addWidget(new QLabel(QStringLiteral("縮尺 1/"), this), 1, 0);
  Label6 = new QLabel(this);
  Label6->setObjectName(QStringLiteral("Label6"));
  Label6->setMinimumWidth(Label6->fontMetrics().horizontalAdvance(QStringLiteral("99999999")));
  sheet->addWidget(Label6, 1, 1);
  top->addLayout(sheet);
  top->addStretch();
  auto* buttons = new QGridLayout;
  const char* subCaptions[] = {"用紙ｻｲｽﾞ設定", "平面図詳細設定", "寸度表詳細設定"};
  for (int i = 0; i < 3; ++i) {
    Command2[std::size_t(i)] = new QPushButton(QString::fromUtf8(subCaptions[i]), this);
    buttons->addWidget(Command2[std::size_t(i)], i, 0);
    connect(Command2[std::size_t(i)], &QPushButton::clicked, this, [this, i] { Command2_Click(i); });
  }
  Command1[1] = new QPushButton(QStringLiteral("確定"), this);
  Command1[2] = new QPushButton(QStringLiteral("取消"), this);
  buttons->addWidget(Command1[1], 0, 1);
  buttons->addWidget(Command1[2], 1, 1);
  for (int i : {1, 2}) connect(Command1[std::size_t(i)], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
  top->addLayout(buttons);
  layout->addLayout(top);
  layout->addWidget(new QLabel(QStringLiteral("レイアウト変更："), this));

  Picture1 = new DrawingSurface(this);
  Picture1->setObjectName(QStringLiteral("Picture1"));
  Picture1->setFixedSize(kPreviewWidthPx, kPreviewHeightPx);
  Picture1->setWindow(0, 0, kPreviewWidthPx * kTwipsPerPixel, kPreviewHeightPx * kTwipsPerPixel);
  Picture1->setBackColor(0xC0C0C0);
  layout->addWidget(Picture1);
  Picture5 = new QFrame(Picture1);
  Picture5->setObjectName(QStringLiteral("Picture5"));
  Picture5->setFrameShape(QFrame::Box);
  Picture5->setAutoFillBackground(true);
  Picture5->setPalette(QPalette(Qt::white));
  Picture2 = new LayoutBox(Picture1, QStringLiteral("heimenzu"));
  Picture2->setBackColor(0xFFFFFF);
  labels_ = std::make_unique<NameLabels>(Picture2);
  Picture4 = new LayoutBox(Picture1, QStringLiteral("zahyojiku"));
  Label2 = new LayoutBox(Picture1, QStringLiteral("hyodai"));
  Label3 = new LayoutBox(Picture1, QStringLiteral("syukusyaku"));
  for (LayoutBox* box : {Picture2, Picture4, Label2, Label3}) WireBox(box);
  connect(Check1[1], &QCheckBox::clicked, this, [this] { Check1_Click(1); });
  connect(Check1[2], &QCheckBox::clicked, this, [this] { Check1_Click(2); });
  // After a change made elsewhere while the dialog is open, closing leaves
  // the data set of that change's step. (戻 and 進 wait for the dialog.)
  if (MDIForm1* window = MDIForm1::instance()) {
    connect(window, &MDIForm1::stepTaken, this, [this] {
      if (!untouched_ || ownStep_) return;
      {
        const WithoutUnstoredSettings stored;
        KeepUntouched(true);
      }
      KeepJobStored();
    });
  }
}

FRM_DXFFILE::~FRM_DXFFILE() {
  if (!unloading_) Drags().DxfLayoutActive = 0;
  if (MDIForm1* window = MDIForm1::instance()) window->ReleaseSteps(this);
}

void FRM_DXFFILE::KeepUntouched(bool tableBlocksKept) {
  std::vector<QString> tableBlocks;
  if (tableBlocksKept && untouched_)
    for (const auto& kept : untouched_->blocks) tableBlocks.push_back(kept.first);
  untouched_ = std::make_unique<UntouchedState>();
  UntouchedState& u = *untouched_;
  const PlotLineTable& t = PlotLines();
  for (int32_t i = 1; i <= t.Capacity(); ++i) u.display.push_back(t.Display(i));
  u.paperSize = PlanView().PaperSize;
  u.dxfTarget = PlanView().DxfTarget;
  u.table.Get();
  u.figure.Get();
  // The blocks whose table places the job has stored stay the job's: their
  // places are kept anew as the data set holds them now, the job's own
  // withdrawn, so that every later store and save leaves them out too.
  for (const QString& block : tableBlocks) {
    const BlockChosen chosen(block);
    if (!chosen.Chosen()) continue;
    SheetBlockPlaces places;
    places.Get();
    u.blocks.emplace_back(block, places);
  }
}

void FRM_DXFFILE::Withdraw() {
  // The job's own step writes its settings; a job whose opening found
  // nothing to keep has nothing to withdraw.
  if (ownStep_ || withdrawn_ || !untouched_ || !LibraryBound()) return;
  UntouchedState& u = *untouched_;
  auto job = std::make_unique<JobSettings>();
  PlotLineTable& t = PlotLines();
  for (int32_t i = 1; i <= t.Capacity(); ++i) job->display.push_back(t.Display(i));
  for (int32_t i = 1; i <= std::min<int32_t>(t.Capacity(), int32_t(u.display.size())); ++i)
    TakeTablePlace(t.Display(i), u.display[std::size_t(i - 1)]);
  job->paperSize = PlanView().PaperSize;
  job->dxfTarget = PlanView().DxfTarget;
  PlanView().PaperSize = u.paperSize;
  PlanView().DxfTarget = u.dxfTarget;
  // While the preview holds the plan view's frame, the data set is written
  // with the frame the plan view has of its own.
  job->preview = !restored_;
  if (job->preview) SwapViewState();
  // Where nothing has changed the data set since the job's last store, the
  // data set as the job found it comes back whole (the output ranges that a
  // table stores into are written again in their own place); else the job's
  // settings are stored back to the values they had.
  job->whole = jobStored_ && jobStored_->Kept() && u.data.Kept() && !jobStored_->Changed() && u.data.Restore();
  if (!job->whole) {
    WithdrawByValue(u, *job);
    // The table place the library saves is the one of the block its last
    // reading of the drawing entries chose (the job's readings of every
    // block's table): read again for the block the data set has chosen.
    SheetBlockPlaces chosen;
    chosen.Get();
  }
  // The library's drawing entries and general entries follow the plan view's.
  write_generalinformation();
  put_dxfdata();
  withdrawn_ = std::move(job);
}

void FRM_DXFFILE::WithdrawByValue(const UntouchedState& u, JobSettings& j) {
  JobSettings* job = &j;
  job->table.Get();
  if (u.table.read && job->table.read && !(job->table == u.table)) {
    SheetTableRecord stored = u.table;
    stored.Put();
    job->tableWithdrawn = true;
  }
  job->figure.Get();
  if (u.figure.read && job->figure.read && !(job->figure == u.figure)) {
    SheetFigureRecord stored = u.figure;
    stored.Put();
    job->figureWithdrawn = true;
  }
  for (const auto& [block, kept] : u.blocks) {
    const BlockChosen chosen(block);
    if (!chosen.Chosen()) continue;
    SheetBlockPlaces places;
    places.Get();
    if (!kept.read || !places.read) continue;
    const SheetBlockPlaces stored = kept.Renamed(places);
    if (places == stored) continue;
    stored.Put();
    job->blocks.emplace_back(block, places);
  }
}

QString FRM_DXFFILE::BasicBlockName() {
  const DxfSettingsCopy& c = DxfCopy();
  return c.block_no.empty() ? QString() : c.block_no[0];
}

void FRM_DXFFILE::TablePlacesStoring(const QString& block) {
  FRM_DXFFILE* dialog = instance();
  if (!dialog || !dialog->untouched_) return;
  auto& blocks = dialog->untouched_->blocks;
  const QString name = block.left(kNameBytes).leftJustified(kNameBytes, QLatin1Char(' '));
  for (const auto& kept : blocks)
    if (kept.first == name) return;
  SheetBlockPlaces places;
  places.Get();
  blocks.emplace_back(name, places);
}

void FRM_DXFFILE::Reapply() {
  if (!withdrawn_) return;
  const std::unique_ptr<JobSettings> job = std::move(withdrawn_);
  PlotLineTable& t = PlotLines();
  for (int32_t i = 1; i <= std::min<int32_t>(t.Capacity(), int32_t(job->display.size())); ++i)
    TakeTablePlace(t.Display(i), job->display[std::size_t(i - 1)]);
  PlanView().PaperSize = job->paperSize;
  PlanView().DxfTarget = job->dxfTarget;
  if (job->preview) SwapViewState();
  if (job->whole) {
    jobStored_->Restore();
  } else {
    for (const auto& [block, places] : job->blocks) {
      const BlockChosen chosen(block);
      if (chosen.Chosen()) places.Put();
    }
    if (job->tableWithdrawn) job->table.Put();
    if (job->figureWithdrawn) job->figure.Put();
  }
  // The sheet's computations read the lines' table places from the library.
  put_dxfdata();
  // What the job had stored is there again as the plan view holds it: the
  // next save or step finds it unchanged and takes the data set whole.
  if (job->whole) KeepJobStored();
}

void FRM_DXFFILE::PutBackUntouched() {
  if (!untouched_) return;
  const std::unique_ptr<UntouchedState> u = std::move(untouched_);
  PlotLineTable& t = PlotLines();
  for (int32_t i = 1; i <= std::min<int32_t>(t.Capacity(), int32_t(u->display.size())); ++i)
    t.Display(i) = u->display[std::size_t(i - 1)];
  PlanView().PaperSize = u->paperSize;
  PlanView().DxfTarget = u->dxfTarget;
  if (u->data.Changed()) u->data.Restore();
  int32_t status = u->data.Status();
  qx().PUTSTATUS(&status);
}

void FRM_DXFFILE::PutBackStoredSteps() {
  if (!untouched_ || !untouched_->data.Changed()) return;
  untouched_->data.Restore();
}

bool FRM_DXFFILE::UntouchedChanged() const {
  if (!untouched_) return true;
  const UntouchedState& u = *untouched_;
  const PlotLineTable& t = PlotLines();
  for (int32_t i = 1; i <= std::min<int32_t>(t.Capacity(), int32_t(u.display.size())); ++i)
    if (!(t.Display(i) == u.display[std::size_t(i - 1)])) return true;
  return PlanView().PaperSize.left(2) != u.paperSize.left(2) || PlanView().DxfTarget != u.dxfTarget ||
         u.data.Changed();
}

void FRM_DXFFILE::SwapViewState() {
  if (!saved_) return;
  auto now = ViewStateFields(PlanView());
  auto saved = saved_->fields();
  now.swap(saved);
}

void FRM_DXFFILE::ChangeStored() {
  // The paper, figure and table dialogs of an open DXF job store for its
  // drawing; the job's file written makes them one step with it, and the
  // job given up (取消) puts the data set back as the opening found it.
  if (FRM_DXFFILE* dialog = instance()) {
    dialog->KeepJobStored();
    return;
  }
  MDIForm1::PutChangeStep();
}

void FRM_DXFFILE::KeepJobStored() {
  jobStored_.reset();
  if (untouched_) jobStored_ = std::make_unique<DataSetBackup>();
}

void FRM_DXFFILE::JobFileWritten() {
  if (FRM_DXFFILE* dialog = instance()) dialog->StoreJobStep();
}

void FRM_DXFFILE::StoreJobStep() {
  // Settings confirmed as they were are no step of their own.
  if (!UntouchedChanged()) return;
  // While the preview holds the plan view's frame, the snapshot takes the
  // frame the plan view has of its own.
  const bool preview = !restored_;
  if (preview) SwapViewState();
  ownStep_ = true;
  MDIForm1::PutChangeStep();
  ownStep_ = false;
  if (preview) SwapViewState();
  KeepUntouched();
  jobStored_.reset();
}

FRM_DXFFILE* FRM_DXFFILE::instance() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* form = qobject_cast<FRM_DXFFILE*>(widget); form && !form->unloading_) return form;
  return nullptr;
}

FRM_DXFFILE* FRM_DXFFILE::Open(QWidget* owner) {
  if (FRM_DXFFILE* open = instance()) {
    open->show();
    open->raise();
    open->activateWindow();
    return open;
  }
  auto* form = new FRM_DXFFILE(owner);
  if (!form->Form_Load()) {
    form->unloading_ = true;
    UnstoredSettings::Unregister(form);
    form->PutBackUntouched();
    Drags().DxfLayoutActive = 0;
    form->deleteLater();
    return nullptr;
  }
  // The job's stores wait for its end: 戻 and 進 come back with it.
  form->KeepJobStored();
  if (MDIForm1* window = MDIForm1::instance()) window->HoldSteps(form);
  form->show();
  form->raise();
  form->activateWindow();
  return form;
}

void FRM_DXFFILE::setBrigName(const QString& name) {
  brigName_ = name.left(kNameBytes).leftJustified(kNameBytes, QLatin1Char(' '));
}

void FRM_DXFFILE::setInnerFrame(double left, double top, double width, double height) {
  innerLeft_ = left;
  innerTop_ = top;
  innerWidth_ = width;
  innerHeight_ = height;
  const QPointF a = Picture1->toPixel(left, top), b = Picture1->toPixel(left + width, top + height);
  Picture5->setGeometry(QRectF(a, b).normalized().toAlignedRect());
  Picture5->lower();
}

DrawingSurface& FRM_DXFFILE::PlotPicture() { return *Picture2; }
NameLabels& FRM_DXFFILE::PlotLabels() { return *labels_; }

void FRM_DXFFILE::WireBox(LayoutBox* box) {
  connect(box, &DrawingSurface::mouseDown, this, [this, box](int, int, double x, double y) { BoxMouseDown(box, x, y); });
  connect(box, &DrawingSurface::mouseMove, this, [this, box](int button, int, double x, double y) {
    if (!button || dragged_ != box) {
      if (box->cursor().shape() != Qt::ArrowCursor) box->unsetCursor();
      return;
    }
    // Where the box may not be dropped its pointer says so.
    const double X = box->Left() + x, Y = box->Top() + y;
    const bool target = BoxAt(X, Y) || (X >= innerLeft_ && X <= innerLeft_ + innerWidth_ && Y >= innerTop_ &&
                                        Y <= innerTop_ + innerHeight_);
    if (target)
      box->unsetCursor();
    else
      box->setCursor(Qt::ForbiddenCursor);
  });
  connect(box, &DrawingSurface::mouseUp, this, [this, box](int, int, double x, double y) {
    box->unsetCursor();
    if (dragged_ == box) DropAt(box->Left() + x, box->Top() + y);
  });
  box->installEventFilter(this);
}

bool FRM_DXFFILE::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonDblClick) {
    for (std::size_t i = 0; i < Picture3.size(); ++i)
      if (watched == Picture3[i]) {
        dragged_ = nullptr;
        Picture3_DblClick(int(i));
        return true;
      }
  }
  return QWidget::eventFilter(watched, event);
}

// ---- Opening ----

bool FRM_DXFFILE::Form_Load() {
  DxfSettingsCopy& c = DxfCopy();
  brigName_ = kNoBlock;
  labels_->Load(PlotLines().LineCount);
  if (!PlanHoldsData()) {
    Beep();
    ShowMessage(kCaption, QStringLiteral("dxfﾌｧｲﾙを作成するﾃﾞｰﾀがありません。"), MsgIcon::Exclamation);
    return false;
  }
  // The opening keeps the data set in a work file before it stores its
  // defaults, and draws the plan into plot files: where the private temporary
  // folder cannot take them the dialog does not open, and the data set stays.
  if (!WorkFilesFit(OpeningWorkFileBytes(), kCaption)) return false;
  KeepUntouched();
  if (!untouched_->data.Kept()) return false;  // the library has said why
  // From here on the job stores for its sheet what the data set does not
  // hold until the drawing is written.
  UnstoredSettings::Register(this);
  saveViewState();
  Drags().DxfLayoutActive = -1;
  dragSwitch_ = -1;
  c.plan_output = 1;
  c.table_output = 1;
  c.auto_place = 0;
  CenterForm(this);
  init_blockarrays();
  loadTableBoxes();

  const int32_t maxbg = BlockLimit();
  QByteArray names((maxbg + 1) * kNameBytes, ' ');
  names.append('\0');
  std::vector<BlockRecord> records(std::size_t(maxbg) + 1, BlockRecord{});
  int32_t count = 0;
  if (!LibraryBound() || qx().GETALLBRIG(&count, names.data(), records.data()) != 0) {
    ShowMessage(kFormName + QStringLiteral(":Frm_DxfFile"), QStringLiteral("ﾌﾞﾛｯｸﾃﾞｰﾀ取得失敗"), MsgIcon::Critical);
    return true;
  }
  c.block_count = std::clamp(count, 0, maxbg);
  for (int32_t i = 0; i <= maxbg; ++i) {
    const std::size_t b = std::size_t(i);
    if (i <= c.block_count) {
      c.block_no[b] = AnsiToFixed(names.mid(i * kNameBytes, kNameBytes), kNameBytes);
      c.block_title[b] = fromAnsi(QByteArray(records[b].title, kBlockTitleBytes));
      Picture3[b]->setToolTip(c.block_title[b].trimmed());
    } else {
      c.block_no[b] = QString(kNameBytes, QLatin1Char(' '));
    }
    c.table_block_flag[b] = (records[b].flag & kTableData) ? -1 : 0;
  }
  // The sheet is read and laid out with the basic block chosen, as long as
  // the opening takes.
  std::optional<BlockChosen> basic;
  if (brigName_ == kNoBlock) {
    basic.emplace(c.block_no[0]);
    basic->Calculated();
  }
  const bool loaded = load_dxfsettings() >= 0;
  c.auto_place = c.auto_scale = loaded ? 0 : -1;
  if (c.line_count <= 0) {
    restored_ = true;
    return false;
  }
  if (c.scale_denominator >= kAutomaticScale) c.auto_scale = -1;
  c.resize_plan_box = -1;
  c.resize_table_boxes = -1;
  setDefaultTable();
  setPaper();
  get_planextent();
  make_paper(*this);
  showOutputItems();
  make_boxsize(*this);
  set_boxposition(*this);
  draw_preview(*this);
  return true;
}

void FRM_DXFFILE::saveViewState() {
  const PlanViewState& s = PlanView();
  saved_ = std::make_unique<SavedViewState>();
  saved_->fields() = ViewStateFields(PlanView());
  DxfSettingsCopy& c = DxfCopy();
  c.saved_view_angle = s.FrameAngle;
  c.saved_view_x0 = s.FrameX0;
  c.saved_view_y0 = s.FrameY0;
  restored_ = false;
}

void FRM_DXFFILE::restoreViewState() {
  if (!saved_ || restored_) return;
  ViewStateFields(PlanView()) = saved_->fields();
  {
    UndoRecordingOff off(MDIForm1::instance());
    draw_imageview(5, 0);
  }
  restored_ = true;
}

void FRM_DXFFILE::PreviewFrameChanged() { restored_ = false; }

void FRM_DXFFILE::setDefaultTable() {
  DxfSettingsCopy& c = DxfCopy();
  PlotLineTable& t = PlotLines();
  // An entry is in a table when it has a place there: the library gives
  // every entry group 1, with order 0 until a table holds it.
  for (int32_t i = 1; i <= t.LineCount; ++i) {
    const PlotLineTable::DisplayState& d = t.Display(i);
    if (d.TableNumber >= 1 && d.TableOrder >= 1 && (d.TableKind == 1 || d.TableKind == 2)) return;
  }
  const ViewNameIndex index;
  // The output range's names that are also calculated names of the data
  // set and stand in the plan view: numbered in range order.
  const auto number = [&](const TextArg& range, int32_t rangeCount, const QByteArray& all, int32_t allCount) {
    int32_t counter = 0;
    for (int32_t k = 1; k <= rangeCount; ++k) {
      const QString name = range.trimmedSlot((k - 1) * kNameBytes + 1, kNameBytes);
      if (name.isEmpty()) continue;
      for (int32_t j = 0; j < allCount; ++j) {
        if (AnsiToFixed(all.mid(j * kNameBytes, kNameBytes), kNameBytes).trimmed() != name) continue;
        const int16_t entry = index.find(name);
        if (entry == -999) continue;
        t.Display(entry).TableNumber = 1;
        t.Display(entry).TableOrder = int16_t(++counter);
        break;
      }
    }
  };
  const int32_t maxln = std::max(guiState().limits.maxln, 1);
  TextArg lineNames(kLineNameBufferBytes), titles(10240);
  std::vector<int32_t> switches(std::size_t(maxln), 0);
  int32_t lines = 0, allLines = 0;
  QByteArray all;
  if (qx().GETLPRT(lineNames.data(), titles.data(), switches.data(), &lines) < 0) return;
  if (GetAllNames(true, all, allLines) < 0) return;
  number(lineNames, std::clamp(lines, 0, kMostLines), all, allLines);
  TextArg crossNames(kCrossNameBufferBytes), crossTitles(96000);
  int32_t crosses = 0, allCrosses = 0;
  if (qx().GETCPRT(crossNames.data(), crossTitles.data(), &crosses) < 0) return;
  if (GetAllNames(false, all, allCrosses) < 0) return;
  number(crossNames, std::clamp(crosses, 0, kMostCrosses), all, allCrosses);
  c.table_count = 1;
  c.table_item_count[0] = 3;
  c.table_items[0][0] = 1;
  c.table_items[0][1] = 2;
  c.table_items[0][2] = 3;
  put_dxfdata();
  c.table_output = 1;
  put_tbldata();
  get_geodata();
}

void FRM_DXFFILE::setPaper() {
  DxfSettingsCopy& c = DxfCopy();
  c.paper_orientation = c.inner_width < c.inner_height ? 2 : 1;
  QString& name = paper_name();
  name = name.trimmed();
  // A blank or unknown name would leave the paper 0 x 0.
  if (!IsPaperName(name)) name = QStringLiteral("A1");
  int16_t height = 0, width = 0;
  get_papersize(c.paper_orientation, name, height, width);
  c.paper_height = height;
  c.paper_width = width;
  const auto margin = [](double value) { return value < 0 ? 20.0f : float(value); };
  c.margin_bottom = c.margin_top = margin((c.paper_height - c.inner_height) / 2);
  c.margin_left = c.margin_right = margin((c.paper_width - c.inner_width) / 2);
}

void FRM_DXFFILE::showOutputItems() {
  const DxfSettingsCopy& c = DxfCopy();
  Check1[1]->setChecked(c.plan_output != 0);
  Check1_Click(1);
  Check1[2]->setChecked(c.table_output != 0);
  Check1_Click(2);
  if (output_form() != 0)
    Option1[2]->setChecked(true);
  else
    Option1[1]->setChecked(true);
}

void FRM_DXFFILE::Check1_Click(int index) {
  DxfSettingsCopy& c = DxfCopy();
  if (index == 1) {
    Picture2->setShown(Check1[1]->isChecked());
    c.plan_output = Check1[1]->isChecked() ? 1 : 0;
  } else if (index == 2) {
    c.table_output = Check1[2]->isChecked() ? 1 : 0;
    showTableLayout();
  }
}

void FRM_DXFFILE::loadTableBoxes() {
  for (LayoutBox* box : Picture3) delete box;
  Picture3.clear();
  for (int32_t i = 0; i <= BlockLimit(); ++i) {
    auto* box = new LayoutBox(Picture1, QStringLiteral("sundohyo%1").arg(i, 2, 10, QLatin1Char('0')));
    box->setBackColor(0xFFFFC0);
    box->setShown(false);
    box->setPersistent(false);
    WireBox(box);
    Picture3.push_back(box);
  }
}

void FRM_DXFFILE::showTableLayout() {
  const DxfSettingsCopy& c = DxfCopy();
  for (std::size_t i = 0; i < Picture3.size(); ++i) {
    LayoutBox* box = Picture3[i];
    const bool hasTable = i < c.table_block_flag.size() && c.table_block_flag[i] == -1;
    const bool sized = i < c.table_box_w.size() && c.table_box_w[i] > 1 && c.table_box_h[i] > 1;
    const bool shown = c.table_output != 0 && hasTable && sized;
    box->setShown(shown);
    box->setPersistent(shown);
    if (shown) box->raise();
  }
}

// ---- Dragging the boxes ----

void FRM_DXFFILE::BoxMouseDown(LayoutBox* box, double x, double y) {
  grabX_ = x;
  grabY_ = y;
  dragged_ = dragSwitch_ ? box : nullptr;
}

LayoutBox* FRM_DXFFILE::BoxAt(double x, double y) const {
  const auto inside = [x, y](const LayoutBox* box) {
    return box->Shown() && x >= box->Left() && x <= box->Left() + box->Width() && y >= box->Top() &&
           y <= box->Top() + box->Height();
  };
  // The table boxes lie over the plan box.
  for (auto it = Picture3.rbegin(); it != Picture3.rend(); ++it)
    if (inside(*it)) return *it;
  if (inside(Picture2)) return Picture2;
  return nullptr;
}

void FRM_DXFFILE::DropAt(double x, double y) {
  LayoutBox* source = dragged_;
  dragged_ = nullptr;
  if (!source) return;
  if (LayoutBox* target = BoxAt(x, y)) {
    DragDrop(target, source, x - target->Left(), y - target->Top());
    return;
  }
  if (x >= innerLeft_ && x <= innerLeft_ + innerWidth_ && y >= innerTop_ && y <= innerTop_ + innerHeight_)
    DragDrop(nullptr, source, x, y);
  // Anywhere else the box may not be dropped.
}

void FRM_DXFFILE::DragDrop(LayoutBox* target, LayoutBox* source, double x, double y) {
  const QString tag = source->Tag;
  const bool tableTag = tag.left(8) == QLatin1String("sundohyo");
  const bool known = tag == QLatin1String("heimenzu") || tag == QLatin1String("zahyojiku") ||
                     tag == QLatin1String("hyodai") || tag == QLatin1String("syukusyaku") || tableTag;
  if (!known) return;
  // A table box takes, among the table boxes, only itself.
  if (target && target->Tag.left(8) == QLatin1String("sundohyo") && tableTag && target != source) return;
  DragMarkers& markers = Drags();
  if (markers.ViewLabelDragging || markers.TableItemDragging || markers.GroupLabelDragging) {
    markers.ViewLabelDragging = markers.TableItemDragging = markers.GroupLabelDragging = 0;
    return;
  }
  const double left = (target ? target->Left() + x : x) - grabX_;
  const double top = (target ? target->Top() + y : y) - grabY_;
  source->Move(left, top, source->Width(), source->Height());
  double X, Y;
  win_to_paper(*this, left + source->Width() / 2, top + source->Height() / 2, X, Y);
  if (source == Picture2) {
    plan_box_x() = X;
    plan_box_y() = Y;
    return;
  }
  if (!tableTag) return;
  for (int32_t i = 0; i <= BlockLimit(); ++i)
    if (QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')) == tag.mid(8, 2)) {
      table_box_x(i) = X;
      table_box_y(i) = Y;
      break;
    }
}

// ---- Buttons ----

void FRM_DXFFILE::Command1_Click(int index) {
  restoreViewState();
  if (index == 1) {
    if (PlanHoldsData()) {
      WriteDxf();
    } else {
      Beep();
      ShowMessage(kCaption, QStringLiteral("ﾃﾞｰﾀが存在しません。"), MsgIcon::Exclamation);
    }
  } else if (index == 2) {
    close();
  }
}

bool FRM_DXFFILE::WriteDxf() {
  DxfSettingsCopy& c = DxfCopy();
  // Sizes the library refused at its start are none: every name and table
  // would be drawn with height and width 0.
  if (guiState().dxfInitRefused) {
    ShowMessage(kCaption,
                QStringLiteral("計算ライブラリがDXFの初期化情報（表と文字の大きさ）を受け付けなかったため、"
                               "図面を描けません。初期化情報の変更で値を確かめて下さい。\r\n") +
                    kNoFileWritten,
                MsgIcon::Exclamation);
    return false;
  }
  {
    BusyCursor busy;
    BlockChosen basic(BasicBlockName());
    basic.Calculated();
    output_form() = Option1[2]->isChecked() ? 1 : 0;
    // A setting the library refused ends the road with the export named; what
    // the steps before it stored goes back, and no file is written.
    const auto refused = [this](const char* exportName) {
      PutBackStoredSteps();
      ShowMessage(kCaption,
                  QStringLiteral("計算ライブラリが図面の設定を受け付けませんでした（%1）。\r\n")
                          .arg(QString::fromLatin1(exportName)) +
                      kNoFileWritten,
                  MsgIcon::Exclamation);
      return false;
    };
    if (put_figdata() < 0) return refused("PUTDXFFIGINFO");
    if (put_tbldata() < 0) return refused("PUTDXFTBLINFO");
    c.inner_width = double(c.paper_width) - c.margin_left - c.margin_right;
    c.inner_height = double(c.paper_height) - c.margin_top - c.margin_bottom;
    const std::size_t n = std::size_t(BlockLimit()) + 1;
    std::vector<double> tableX(n, 0), tableY(n, 0);
    for (std::size_t b = 0; b < n; ++b) {
      tableX[b] = table_box_x(int32_t(b));
      tableY[b] = table_box_y(int32_t(b));
    }
    double viewX = plan_box_x(), viewY = plan_box_y(), angle = c.axis_angle;
    if (qx().PUTDXFLAYOUT(&viewX, &viewY, &c.plan_center_x, &c.plan_center_y, &angle, tableX.data(), tableY.data(),
                          &c.inner_width, &c.inner_height) < 0)
      return refused("PUTDXFLAYOUT");
    const auto putText = [](const char* key, const QString& value) {
      TextArg k(QString::fromLatin1(key), 5), v(value, 15);
      int32_t kind = 2;
      double number = 0;
      return qx().PUTGENERALINFORMATION(k.data(), &kind, &number, v.data());
    };
    if (putText("15", paper_name()) < 0 || putText("17", QString::number(output_form())) < 0)
      return refused("PUTGENERALINFORMATION");
  }
  int16_t noName = 0;
  FileDialogRequest request;
  request.save = true;
  request.title = kCaption;
  request.folder = makeDxfFileName(MDIForm1::instance() ? MDIForm1::instance()->DataFileName() : QString(), noName);
  request.filter = QStringLiteral("DXF (*.dxf)");
  request.defaultSuffix = QStringLiteral("dxf");
  bool readOnly = false;
  const QString path = AskFile(this, request, readOnly);
  if (path.isEmpty() || !ConfirmOverwrite(kCaption, path)) return false;
  int32_t result;
  {
    BusyCursor busy;
    BlockChosen basic(BasicBlockName());
    basic.Calculated();
    result = WritePlanDxf(path, PlanDxfTemplate());
  }
  // The library has said why it failed. A job given up in the file dialog
  // or failed takes no step: the settings it stored stay for the next
  // "確定", or go with "取消".
  if (result != 0) return false;
  StoreJobStep();
  ShowMessage(kCaption, QStringLiteral("DXFﾌｧｲﾙを作成しました。"), MsgIcon::Information);
  return true;
}

void FRM_DXFFILE::Command2_Click(int index) {
  if (index == 2) {
    BusyCursor busy;
    CloseOpenForm(QStringLiteral("frm_tabledetail"));
    frmBlockSelect::ShowFor(this, QStringLiteral("frm_tabledetail"));
    return;
  }
  BusyCursor busy;
  if (index == 0) {
    CloseOpenForm(QStringLiteral("frm_generaldetail"));
    auto* form = new frm_generaldetail(this);
    form->show();
  } else if (index == 1) {
    CloseOpenForm(QStringLiteral("frm_picturedetail"));
    auto* form = new frm_picturedetail(this);
    form->show();
  }
}

void FRM_DXFFILE::Picture3_DblClick(int index) {
  const DxfSettingsCopy& c = DxfCopy();
  if (index < 0 || std::size_t(index) >= c.block_no.size()) return;
  const QString block = c.block_no[std::size_t(index)];
  setBrigName(block);
  if (MDIForm1* window = MDIForm1::instance()) window->BrigNumber = int16_t(index);
  ShowPerBlockDialog(QStringLiteral("frm_tabledetail"), this, block,
                     [](QWidget* owner, const QString& name) { return new frm_tabledetail(owner, name); });
}

QString FRM_DXFFILE::makeDxfFileName(const QString& dataFilePath, int16_t& noName) {
  QString path = dataFilePath;
  while (path.endsWith(QLatin1Char(' '))) path.chop(1);
  if (path.isEmpty()) return QString();
  const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
  // Only a "." of the file's own name starts an extension.
  if (dot <= 0 || dot < path.lastIndexOf(QLatin1Char('/'))) {
    noName = -1;
    return QStringLiteral("$$$.dxf");
  }
  noName = 0;
  return path.left(dot) + QStringLiteral(".dxf");
}

// ---- Closing ----

void FRM_DXFFILE::closeEvent(QCloseEvent* event) {
  unloading_ = true;
  for (const char* name : kSubDialogs) CloseOpenForm(QString::fromLatin1(name));
  // The block selection that "寸度表詳細設定" showed goes with the dialog,
  // also when it is one opened before (from the data tree or a menu) and
  // taken over: a table detail opened from it later would have no dialog
  // to put back what its loading changed.
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* select = qobject_cast<frmBlockSelect*>(widget);
        select && select->formname().compare(QLatin1String("frm_tabledetail"), Qt::CaseInsensitive) == 0)
      select->close();
  UnstoredSettings::Unregister(this);
  jobStored_.reset();
  PutBackUntouched();
  ChooseBlockAgain(chosenAtOpening_);
  restoreViewState();
  Drags().DxfLayoutActive = 0;
  if (MDIForm1* window = MDIForm1::instance()) window->ReleaseSteps(this);
  SetBusyCursor(0);
  FocusMainWindow();
  event->accept();
}

// ---- Registration ----

void RegisterDxfForms(MDIForm1& window) {
  window.registerDialog(QStringLiteral("mnu_writedxffile"), [](QWidget* owner) { FRM_DXFFILE::Open(owner); });
  window.registerBlockDialog(QStringLiteral("frm_tabledetail"), [](QWidget* owner, const QString& block) {
    if (FRM_DXFFILE* dialog = FRM_DXFFILE::instance()) dialog->setBrigName(block);
    PerBlockOpener<frm_tabledetail>(QStringLiteral("frm_tabledetail"))(owner, block);
  });
}

}  // namespace qxgui
