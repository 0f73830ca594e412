/*
 * Edits an independent line in a grid of points, where row 1 is the start point and a later row
 * holds a point with the element leading to it. Grid edits pass through ReadGridRow into rows_,
 * where a point is placed by coordinates or by a length from the point before or after. 確定 reads
 * the grid again, runs CheckAll, packs rows_ into record_ and stores the line, then its stations,
 * then a pending station extension. Loading runs the other way: Data_Disp fills rows_ and FillGrid
 * shows them. A newly typed name is marked pending and loads when the grid or a station control
 * takes the focus.
 */
#include "planinput/frm_dokuritu.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <cstring>

#include "foundation/busy_cursor.h"
#include "foundation/byte_text.h"
#include "foundation/call_layer.h"
#include "foundation/definition_dispatch.h"
#include "foundation/error_log.h"
#include "foundation/field_checks.h"
#include "foundation/grid_commands.h"
#include "foundation/gui_state.h"
#include "foundation/library_binding.h"
#include "foundation/message_box.h"
#include "foundation/messages.h"
#include "foundation/record_conversion.h"
#include "foundation/runtime.h"
#include "foundation/spread_grid.h"
#include "foundation/utilities.h"
#include "mainwindow/mdi_form1.h"
#include "planinput/frm_fukusoku.h"
#include "planinput/frm_ip_suri.h"
#include "planview/crip.h"

namespace qxgui {

namespace {

const QString kCaption = QStringLiteral("独立ライン");
const QString kIpCaption = QStringLiteral("ＩＰ摺り付け諸元");
const QString kCoordinates = QStringLiteral("座標入力");
const QString kFromPrevious = QStringLiteral("前から長さ");
const QString kFromNext = QStringLiteral("後から長さ");
// The order of this list is part of the logic: for rows from 2 on, the list index is the row's
// mode minus 1, and index 3, the blank entry, stands for mode 4, a point not placed yet.
const QStringList kModeItems{kCoordinates, kFromPrevious, kFromNext, QStringLiteral(" ")};
// Row 1 has no point before it, so 前から長さ is left out and the indexes shift: mode 1 is index 0,
// mode 3 is index 1 and mode 4 is index 2. Code that sets the mode cell must treat row 1 apart
// from the others.
const QStringList kModeItemsRow1{kCoordinates, kFromNext, QStringLiteral(" ")};
// ReadGridRow turns the index into an element type: 0 to 2 stay as they are, and from 3 on one is
// added, so 3次(接線長入力) at index 4 is type 5. FillGrid reverses this, so a new or moved entry needs
// both changed.
const QStringList kElementItems{QStringLiteral("直線"),           QStringLiteral("円"),
                                QStringLiteral("ｸﾛｿｲﾄﾞ"),         QStringLiteral("3次(曲線長入力)"),
                                QStringLiteral("3次(接線長入力)"), QStringLiteral("正弦逓減(曲線長入力)"),
                                QStringLiteral("正弦逓減(接線長入力)")};
const QString kNameLengthMsg = QStringLiteral("設定する名称は半角５文字まで、全角２文字までです。");
// Grid lines the form shows at least.
constexpr int kShownGridLines = 12;

// Besides filling the boxes, these texts decide whether two values are the same: the comparisons
// below work on the formatted text, so a difference that the text does not show is no change.
QString Form15(double value) { return Form15Text(value); }
QString Form10(double value) { return Form10Text(value); }

// A form this one opens comes forward; no input of this form is pending then.
void ShowOwnedForm(QWidget* form) {
  // Clearing the last input control and the picked name keeps a name picked later from landing in
  // a box of this form while the opened one is in front.
  form->show();
  form->raise();
  form->activateWindow();
  guiState().lastInputControl = nullptr;
  ClearPickedName();
}

// A station write refused by the library: a beep and "確定できません。".
int16_t StationWriteResult(int32_t result) {
  // Callers test the sign: 0 means written and a negative value refused. StoreStations and
  // DeleteStations add 1 for "nothing to do", which also counts as success.
  if (result == 0) return 0;
  Beep();
  CannotFixMsg();
  return -2;
}

void Warn(const QString& title, const QString& text) { ShowMessage(title, text, MsgIcon::Exclamation); }

bool HasAny(std::initializer_list<const QString*> texts) {
  for (const QString* text : texts)
    if (HasText(*text)) return true;
  return false;
}

// The grid's columns that a box about a row names, with their headings.
constexpr int kLengthColumn = 4, kStartRadiusColumn = 6, kParameterColumn = 8;

// A box about one row of the grid: the row and the field named in front of
// the check's words ("3行目 ﾊﾟﾗﾒｰﾀ：…"); without a field, the row alone.
QString RowFieldText(int row, int column, const QString& text) {
  QString field;
  switch (column) {
    case kLengthColumn: field = QStringLiteral("片押しﾗｲﾝ長"); break;
    case kStartRadiusColumn: field = QStringLiteral("起点半径"); break;
    case kParameterColumn: field = QStringLiteral("ﾊﾟﾗﾒｰﾀ"); break;
    default: break;
  }
  return QStringLiteral("%1行目").arg(row) + (field.isEmpty() ? QString() : QStringLiteral(" ") + field) +
         QStringLiteral("：") + text;
}

// The message of a failed check of the rows (frmDokuritu::CheckRows); the row
// left empty is named, and so is the row whose line length is missing.
QString RowCheckMessage(int16_t result, int16_t badRow) {
  // The texts stand in the order of the results -1 to -4 of CheckRows, so result -3 takes the
  // third one. The clamp keeps an unexpected result inside the table.
  static const char* const texts[] = {"ﾃﾞｰﾀを入力して下さい。", "未入力のﾃﾞｰﾀを入力して下さい。",
                                      "ﾃﾞｰﾀが足りません。", "ライン長を入力して下さい。"};
  QString text = QString::fromUtf8(texts[std::clamp<int>(-result, 1, 4) - 1]);
  if (result == -2) text += QStringLiteral("(%1行目)").arg(badRow);
  // For a missing length the row and field go in front of the words, while an empty row (-2) is
  // added behind them, because there no single field is at fault.
  if (result == -4) text = RowFieldText(badRow, kLengthColumn, text);
  return text;
}

// A row whose parameter gives its element's length (a clothoid, a cubic or
// sine transition): the length check works the length out from it, so a
// point placed by that length needs none typed.
bool LengthFollowsFromElement(const QString& parameter) { return Val(parameter) != 0; }

// A row of the plain kinds (直線, 円, ｸﾛｿｲﾄﾞ; stored alike) with equal radii
// and no parameter: an arc (or, both radii 0, a straight), as the grid shows
// the arcs it fills from a stored line or an IP fitting.
bool ArcByEqualRadii(int16_t elementType, const QString& startRadius, const QString& endRadius) {
  // Types 0 to 2 are stored with the same transition code 0, so the radii alone tell an arc from a
  // clothoid here. Start and end radius 300 without a parameter pass as an arc; 300 and 500 do
  // not.
  return elementType < 3 && Val(startRadius) == Val(endRadius);
}

// Whether two records give the same card for row k (0-based) of a line: the
// coordinates as the card writes them, or both left blank, and for an
// element card its kind, radii, parameter and length. The start point's card
// holds only its coordinates.
bool SameLiniRowCard(const LiniGuiRecord& a, const LiniGuiRecord& b, int k) {
  // The flag is compared as zero or non-zero, since records may carry different non-zero values
  // for "given"; TakeElementRows writes -1. When both points are blank their coordinates are not
  // compared.
  const bool given = a.given[k] != 0;
  if (given != (b.given[k] != 0)) return false;
  if (given && (Form15(a.x[k]) != Form15(b.x[k]) || Form15(a.y[k]) != Form15(b.y[k]))) return false;
  if (k == 0) return true;
  // A code the cards have no kind for is written as the plain element.
  auto kind = [](int32_t code) { return code >= 0 && code <= 5 ? code : 0; };
  // Transition codes 0 to 5 are compared as they stand and other codes as 0. Codes 0 and 1
  // therefore count as different here.
  return kind(a.transition[k]) == kind(b.transition[k]) && Form10(a.radiusStart[k]) == Form10(b.radiusStart[k]) &&
         Form10(a.radiusEnd[k]) == Form10(b.radiusEnd[k]) && Form10(a.parameter[k]) == Form10(b.parameter[k]) &&
         Form10(a.length[k]) == Form10(b.length[k]);
}

// The first row (1-based) whose card differs between the two records; 0
// when they give the same element cards, count + 1 when the counts differ
// and the rows they share are the same.
int FirstOtherLiniRow(const LiniGuiRecord& a, const LiniGuiRecord& b) {
  // The record arrays hold 201 points, so the count is held to that before it is used as a loop
  // limit. With counts 3 and 5 and three equal rows, the result is 4, the first row that one
  // record lacks.
  const int shared = std::clamp(std::min(a.count, b.count), 0, 201);
  for (int k = 0; k < shared; ++k)
    if (!SameLiniRowCard(a, b, k)) return k + 1;
  return a.count == b.count ? 0 : shared + 1;
}

// Whether the two records store the same cards: the element rows and the
// base point's card, with its values as the card writes them.
bool SameLiniCards(const LiniGuiRecord& a, const LiniGuiRecord& b) {
  // With method 0 there is no base point, so leftover base point fields in either record do not
  // make the lines differ.
  if (FirstOtherLiniRow(a, b) != 0 || a.method != b.method) return false;
  if (a.method == 0) return true;
  return CutBytes(a.baseName, 5) == CutBytes(b.baseName, 5) && a.number == b.number && a.element == b.element &&
         a.degrees == b.degrees && a.minutes == b.minutes && Form10(a.seconds) == Form10(b.seconds) &&
         Form15(a.value1) == Form15(b.value1) && Form15(a.value2) == Form15(b.value2) &&
         Form10(a.distance) == Form10(b.distance);
}

// The independent line stored under the name, when it is one.
std::optional<LiniGuiRecord> StoredIndependentLine(const QString& name) {
  TextArg line = TextArg::name(name);
  int32_t list = 0, item = 0, sub = 0;
  // List 1, item 3 is a line stored by its element rows. An IP-fitted line (item 57) under the
  // same name gives no record here, so LineRecordDiffers reports a difference for it and the line
  // gets stored.
  if (qx().GETKIND(line.data(), &list, &item, &sub) != 0 || list != 1 || item != 3) return std::nullopt;
  LiniTpRecord library;
  std::memset(&library, 0, sizeof library);
  if (qx().GETLINITP(line.data(), reinterpret_cast<char*>(&library)) != 0) return std::nullopt;
  LiniGuiRecord record;
  ConvertLinitp(record, library, kFromLibrary);
  return record;
}

}  // namespace

frmDokuritu::frmDokuritu(QWidget* owner) : QWidget(owner, Qt::Dialog | Qt::WindowMinMaxButtonsHint) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("frmDokuritu"));
  // A line of n elements has n + 1 points, hence one row more than the element limit. The cap of
  // 201 is the number of points LiniGuiRecord holds; raising it alone would run past the record's
  // arrays.
  maxRows_ = std::max<int32_t>(1, guiState().limits.maxen) + 1;
  if (maxRows_ > 201) maxRows_ = 201;
  // Rows are counted from 1. Index 0 must exist because SetRowCellStates looks at the row above
  // row 1, and the extra entry at the end leaves room for a look at the row below.
  rows_.assign(maxRows_ + 2, Row{});
  // The controls must exist before InstallFocusSteps, which attaches to them by pointer, and
  // before ClearForm, which uses the grid, its command helper and the text boxes.
  BuildControls();
  InstallFocusSteps();
  // Load.
  IpDisp();
  ClearForm();
  // ClearForm leaves record_ alone, so it is reset separately here.
  record_ = LiniGuiRecord{};
  ClearGridRequests(GridAxis::Rows,
                    {GridCommand::Copy, GridCommand::Paste, GridCommand::Delete, GridCommand::Insert});
  txtStationElementNo->setText(QStringLiteral("0"));
  Check1->setChecked(false);
  DisableStations();
  loadPending_ = 0;
  lastLoadedName_.clear();
  chkZahyoHenkan->setChecked(false);
  chkZahyoHenkan_Click();
}

frmDokuritu::~frmDokuritu() = default;

frmDokuritu* frmDokuritu::showSingle(QWidget* owner) {
  frmDokuritu* form = nullptr;
  // A closed form is deleted later by Qt and can still be found among the owner's children, so one
  // that is already unloading is passed over. Without an owner there is nothing to search and a
  // new form is made.
  if (owner)
    for (frmDokuritu* child : owner->findChildren<frmDokuritu*>(QString(), Qt::FindDirectChildrenOnly))
      if (!child->unloading_) form = child;
  if (!form) form = new frmDokuritu(owner);
  form->show();
  form->raise();
  form->activateWindow();
  return form;
}

void frmDokuritu::BuildControls() {
  auto* layout = new QVBoxLayout(this);
  auto* nameRow = new QHBoxLayout;
  nameRow->addWidget(new QLabel(QStringLiteral("ライン名："), this));
  txtLineName = new QLineEdit(this);
  txtLineName->setObjectName(QStringLiteral("txtLineName"));
  FitBoxWidth(txtLineName, 8);
  nameRow->addWidget(txtLineName);
  nameRow->addStretch();
  layout->addLayout(nameRow);

  vaSpread1 = new SpreadGrid(this);
  vaSpread1->setObjectName(QStringLiteral("vaSpread1"));
  vaSpread1->setMaxCols(8);
  vaSpread1->setMaxRows(maxRows_);
  const QStringList headers{QStringLiteral("座標決定方法"), QStringLiteral("X座標"),   QStringLiteral("Y座標"),
                            QStringLiteral("片押しﾗｲﾝ長"),  QStringLiteral("要素種別"), QStringLiteral("起点半径"),
                            QStringLiteral("終点半径"),     QStringLiteral("  ﾊﾟﾗﾒｰﾀ   曲線・接線長")};
  for (int c = 1; c <= 8; ++c) vaSpread1->setColumnHeader(c, headers.at(c - 1));
  // Each column as wide as its caption, its field or its widest list entry,
  // counted in bytes of the code page (a full-width character two); the
  // lists leave room for their arrow.
  const int fieldBytes[] = {0, 15, 15, 10, 0, 10, 10, 10};
  for (int c = 1; c <= 8; ++c) {
    // For column 1 the caption 座標決定方法 takes 12 bytes, and the longest list entry, five full-width
    // characters, takes 10 plus 3 for the arrow. The larger, 13, plus 1 gives a width of 14.
    int bytes = std::max(LenAnsi(headers.at(c - 1)), fieldBytes[c - 1]);
    const QStringList& items = c == 1 ? kModeItems : c == 5 ? kElementItems : QStringList();
    for (const QString& item : items) bytes = std::max(bytes, LenAnsi(item) + 3);
    vaSpread1->setColWidthChars(c, bytes + 1);
  }
  vaSpread1->setMinimumHeight(vaSpread1->lineHeight() * kShownGridLines);
  for (int c : {2, 3}) vaSpread1->setMaxLength(c, SpreadGrid::kAll, 15);
  for (int c : {4, 6, 7, 8}) vaSpread1->setMaxLength(c, SpreadGrid::kAll, 10);
  layout->addWidget(vaSpread1, 1);
  // The changed column goes along because it decides the direction: a change in column 1 sets the
  // mode, while a change elsewhere makes ReadGridRow work the modes out from the data.
  connect(vaSpread1, &SpreadGrid::changed, this, [this](int col, int row) { ReadGridRow(col, row); });
  connect(vaSpread1, &SpreadGrid::leaveCell, this, &frmDokuritu::onLeaveCell);
  connect(vaSpread1, &SpreadGrid::textTipFetch, this, [this](int col, int row, QString* tip, bool* show) {
    if (col != 1) return;
    const QString t = vaSpread1->text(col, row).trimmed();
    if (t == kCoordinates) *tip = QStringLiteral("座標を直接入力");
    else if (t == kFromPrevious) *tip = QStringLiteral("前の点とﾗｲﾝ長から座標を決定");
    else if (t == kFromNext) *tip = QStringLiteral("後の点と後の点のﾗｲﾝ長から座標を決定");
    else return;
    *show = true;
  });
  vaSpread1->setTextTipPolicy(true, 110);

  GridCommandForm::Options options;
  options.askDeleteAtFirstLine = true;
  gridForm_ = new GridCommandForm(this, vaSpread1, options);
  // Rows are re-read as if column 1 had changed, so the placing method that came with pasted or
  // moved rows is taken as it stands and is not derived again.
  gridForm_->recheckLines = [this](int first, int last) {
    for (int r = std::max(1, first); r <= std::min(last, maxRows_); ++r) ReadGridRow(1, r);
  };
  // A block cleared by the Delete key: its rows read again as changed, which
  // derives the modes anew.
  gridForm_->recheckCleared = [this](int first, int last) {
    if (IP_Disp == -1) return;
    for (int r = std::max(1, first); r <= std::min(last, maxRows_); ++r) ReadGridRow(2, r);
  };
  // The fitted view refuses the focus because its cells are not for input. Otherwise, entering the
  // grid is one of the moments at which a newly typed line name is loaded.
  gridForm_->acceptFocus = [this] {
    if (IP_Disp == -1) return false;
    ClearPickedName();
    guiState().lastInputControl = vaSpread1;
    if (loadPending_ == 1 && !LineName().isEmpty()) Data_Disp(0);
    return true;
  };

  // Station group.
  auto* stationRow = new QHBoxLayout;
  Check1 = new QCheckBox(QStringLiteral("測点設定"), this);
  Check1->setObjectName(QStringLiteral("Check1"));
  stationRow->addWidget(Check1);
  fraSokuten = new QGroupBox(this);
  // The captions above their boxes: "NO." the element, then the station
  // number "＠" the section distance "＋" the single distance.
  auto* st = new QGridLayout(fraSokuten);
  const auto caption = [this](const QString& text) { return new QLabel(text, fraSokuten); };
  txtStationElementNo = new QLineEdit(fraSokuten);
  st->addWidget(caption(QStringLiteral("NO.")), 0, 0);
  st->addWidget(txtStationElementNo, 1, 0);
  const QStringList stationLabels{QStringLiteral("測点番号"), QStringLiteral("区間距離"), QStringLiteral("単距離")};
  const QStringList separators{QString(), QStringLiteral("＠"), QStringLiteral("＋")};
  const int boxChars[] = {5, 5, 10};
  for (int i = 1; i <= 3; ++i) {
    if (!separators.at(i - 1).isEmpty()) st->addWidget(caption(separators.at(i - 1)), 1, 2 * i - 1);
    st->addWidget(caption(stationLabels.at(i - 1)), 0, 2 * i);
    txtStationParms[i] = new QLineEdit(fraSokuten);
    txtStationParms[i]->setMaxLength(10);
    FitBoxWidth(txtStationParms[i], boxChars[i - 1]);
    st->addWidget(txtStationParms[i], 1, 2 * i);
    // The texts follow the boxes whole: a number is never cut to the width
    // of its card field (the boxes refuse what the field cannot hold).
    connect(txtStationParms[i], &QLineEdit::textChanged, this, [this, i](const QString& text) {
      if (i == 1) StationNoText = text;
      else if (i == 2) SectionDistText = text;
      else SingleDistText = text;
    });
  }
  FitBoxWidth(txtStationElementNo, 4);
  st->setColumnStretch(7, 1);
  connect(txtStationElementNo, &QLineEdit::textChanged, this, [this](const QString& text) {
    StationElementNo = RoundedNumber(text.trimmed());
  });
  stationRow->addWidget(fraSokuten);
  layout->addLayout(stationRow);
  // clicked comes from the user and not from setChecked, so EnableStations and DisableStations can
  // set the box themselves without calling each other again.
  connect(Check1, &QCheckBox::clicked, this, [this](bool on) { on ? EnableStations() : DisableStations(); });

  // Buttons.
  auto* buttons = new QHBoxLayout;
  const QStringList captions{QStringLiteral("確定"),     QStringLiteral("取消"), QStringLiteral("測点拡張設定"),
                             QStringLiteral("ＩＰ摺付"), QStringLiteral("削除"), QStringLiteral("摺付結果"),
                             QStringLiteral("通常変換")};
  for (int i = 1; i <= 7; ++i) {
    Command2[i] = new QPushButton(captions.at(i - 1), this);
    Command2[i]->setObjectName(QStringLiteral("Command2_%1").arg(i));
    buttons->addWidget(Command2[i]);
    // Button numbers start at 1 and are the cases of Command2_Click; a new caption in the middle
    // of the list would shift the commands behind it.
    connect(Command2[i], &QPushButton::clicked, this, [this, i] { Command2_Click(i); });
  }
  layout->addLayout(buttons);

  // Base point group.
  chkZahyoHenkan = new QCheckBox(QStringLiteral("設定する独立線を基準点で座標変換する"), this);
  layout->addWidget(chkZahyoHenkan);
  connect(chkZahyoHenkan, &QCheckBox::clicked, this, [this] { chkZahyoHenkan_Click(); });
  fraBasePoint = new QGroupBox(this);
  auto* bp = new QVBoxLayout(fraBasePoint);
  auto* methods = new QGroupBox(QStringLiteral("基準点指定方法"), fraBasePoint);
  auto* ml = new QHBoxLayout(methods);
  const QStringList methodCaptions{QStringLiteral("座標と方向角"), QStringLiteral("要素上距離と交角"),
                                   QStringLiteral("測点距離と交角")};
  for (int i = 1; i <= 3; ++i) {
    optKijunten[i] = new QRadioButton(methodCaptions.at(i - 1), methods);
    ml->addWidget(optKijunten[i]);
    connect(optKijunten[i], &QRadioButton::clicked, this, [this, i] { optKijunten_Click(i); });
  }
  bp->addWidget(methods);
  // Fills consecutive entries starting at the pointer it gets. Callers pass the address of entry
  // 1, so the indexes match the 1-based numbering used elsewhere; the array must have room for as
  // many boxes as there are labels.
  auto boxes = [this](QGroupBox* frame, const QStringList& labels, QLineEdit** edits) {
    auto* l = new QHBoxLayout(frame);
    for (int i = 0; i < labels.size(); ++i) {
      l->addWidget(new QLabel(labels.at(i), frame));
      edits[i] = new QLineEdit(frame);
      l->addWidget(edits[i]);
    }
  };
  fraKijunXY = new QGroupBox(QStringLiteral("基準点座標"), fraBasePoint);
  boxes(fraKijunXY, {QStringLiteral("X"), QStringLiteral("Y")}, &txtCoordinate[1]);
  fraKijunKyori = new QGroupBox(QStringLiteral("基準ライン上の基準点"), fraBasePoint);
  boxes(fraKijunKyori, {QStringLiteral("基準ライン名"), QStringLiteral("要素番号"), QStringLiteral("要素上距離")},
        &txtPointOnLine[1]);
  // The three boxes follow the same order as in the group before: line name, whole number,
  // distance. BasePointValues and FillGrid rely on this to handle methods 2 and 3 with one piece
  // of code.
  fraKijunSokuten = new QGroupBox(QStringLiteral("基準ライン上の基準点"), fraBasePoint);
  boxes(fraKijunSokuten, {QStringLiteral("基準ライン名"), QStringLiteral("測点番号"), QStringLiteral("単距離")},
        &txtSokOnLine[1]);
  fraKijunSokuten->layout()->addWidget(new QLabel(QStringLiteral("区間距離"), fraKijunSokuten));
  lblSecLen = new QLabel(fraKijunSokuten);
  fraKijunSokuten->layout()->addWidget(lblSecLen);
  for (QGroupBox* frame : {fraKijunXY, fraKijunKyori, fraKijunSokuten}) bp->addWidget(frame);
  fraKijunKakudo = new QGroupBox(QStringLiteral("方向角"), fraBasePoint);
  auto* al = new QHBoxLayout(fraKijunKakudo);
  // The sign buttons share this frame as their parent, which makes them exclude each other without
  // touching the method buttons, whose parent is another group box.
  optSign[1] = new QRadioButton(QStringLiteral("＋"), fraKijunKakudo);
  optSign[2] = new QRadioButton(QStringLiteral("－"), fraKijunKakudo);
  optSign[1]->setChecked(true);
  al->addWidget(optSign[1]);
  al->addWidget(optSign[2]);
  const QStringList angleLabels{QStringLiteral("度"), QStringLiteral("分"), QStringLiteral("秒")};
  for (int i = 1; i <= 3; ++i) {
    txtDegree[i] = new QLineEdit(fraKijunKakudo);
    al->addWidget(txtDegree[i]);
    al->addWidget(new QLabel(angleLabels.at(i - 1), fraKijunKakudo));
  }
  bp->addWidget(fraKijunKakudo);
  auto* fraKyori = new QGroupBox(QStringLiteral("設定ライン上の基準点"), fraBasePoint);
  boxes(fraKyori, {QStringLiteral("要素番号"), QStringLiteral("要素上距離")}, &txtElement[1]);
  bp->addWidget(fraKyori);
  layout->addWidget(fraBasePoint);
  fraKijunKyori->hide();
  fraKijunSokuten->hide();
  setWindowTitle(kCaption);
  // Wide enough for every column of the grid.
  const QMargins margins = layout->contentsMargins();
  resize(vaSpread1->widthForAllColumns() + margins.left() + margins.right(), height());
}

// ---- Display ----

void frmDokuritu::IpDisp() {
  // Brings the form in line with IP_Disp: -1 is the locked view of a fitted line, 0 the normal
  // input view. It must run after ClearForm, which unlocks the cells and resets showsFittedLine_.
  setWindowTitle(IP_Disp == -1 ? kIpCaption : kCaption);
  if (IP_Disp == -1) {
    showsFittedLine_ = true;
    vaSpread1->setBlockLocked(1, 1, 8, maxRows_, true);
    vaSpread1->setBlockColors(1, 1, 8, maxRows_, palette().color(QPalette::Disabled, QPalette::Text),
                              Qt::white);
  }
  // A base point belongs to a line stored by its rows; the fitted view is confirmed without
  // storing rows or base point, so the choice is closed there.
  chkZahyoHenkan->setEnabled(IP_Disp == 0);
  Command2[6]->setEnabled(IP_Disp == -1);
}

// Empties the display and the row state, but not record_ or IP_Disp. Data_Disp depends on that: it
// loads record_ first, calls this, and then lets FillGrid show the base point from the same
// record_. The line name is cleared too, so a caller that still needs it must keep a copy.
void frmDokuritu::ClearForm() {
  showsFittedLine_ = false;
  loadedLine_.reset();
  loadedGrid_.clear();
  gridKeepsLoadedRows_ = true;
  for (Row& r : rows_) r = Row{};
  StationElementNo = 0;
  StationNoText.clear();
  SectionDistText.clear();
  SingleDistText.clear();
  vaSpread1->setMaxRows(maxRows_);
  vaSpread1->clearText(1, 1, 8, maxRows_);
  vaSpread1->setBlockLocked(1, 1, 8, maxRows_, false);
  vaSpread1->setBlockColors(1, 1, 8, maxRows_, Qt::black, Qt::white);
  vaSpread1->setCellType(1, SpreadGrid::kAll, CellType::ComboList);
  vaSpread1->setComboItems(1, SpreadGrid::kAll, kModeItems);
  // Must follow the setting for the whole column, which would otherwise give row 1 the full list
  // again.
  vaSpread1->setComboItems(1, 1, kModeItemsRow1);
  vaSpread1->setCellType(5, SpreadGrid::kAll, CellType::ComboList);
  vaSpread1->setComboItems(5, SpreadGrid::kAll, kElementItems);
  vaSpread1->setComboMaxDrop(5, SpreadGrid::kAll, 7);
  // The start point has no element leading to it, so its length, element kind, radii and parameter
  // stay closed.
  SetBlockState(1, 1, 4, 8, true);
  gridForm_->setStandardSize(vaSpread1->rowHeight(1));
  // Clearing the name is part of a reset, not an input by the user, so the box sends no change
  // signal.
  const QSignalBlocker block(txtLineName);
  txtLineName->clear();
  for (int i = 1; i <= 3; ++i) {
    txtStationParms[i]->clear();
    txtPointOnLine[i]->clear();
    txtSokOnLine[i]->clear();
    txtDegree[i]->clear();
  }
  for (int i = 1; i <= 2; ++i) {
    txtCoordinate[i]->clear();
    txtElement[i]->clear();
  }
  lblSecLen->clear();
}

void frmDokuritu::SetBlockState(int row, int row2, int col, int col2, bool readOnly) {
  // SetRowCellStates also asks for row r + 1; on the last row that lies below the grid and is
  // dropped here.
  if (row > maxRows_) return;
  row2 = std::min(row2, maxRows_);
  if (readOnly) {
    vaSpread1->setReadOnlyBlock(col, row, col2, row2);
  } else {
    vaSpread1->setBlockLocked(col, row, col2, row2, false);
    vaSpread1->setBlockColors(col, row, col2, row2, Qt::black, Qt::white);
  }
}

QString frmDokuritu::CellText(int col, int row) const {
  // A locked cell counts as empty even if it shows text, so a value left behind in a closed cell
  // does not reach the row. For the same reason the fully locked fitted view must not be read
  // through ReadGridRow.
  return vaSpread1->locked(col, row) ? QString() : vaSpread1->text(col, row);
}

QString frmDokuritu::LineName() const {
  int16_t length = 0;
  return TrimToBytes(txtLineName->text(), length, 5);
}

// ---- Reading the grid ----

void frmDokuritu::ReadGridRow(int k0, int r) {
  if (r < 1 || r > maxRows_) return;
  Row& row = rows_[r];
  for (int k = 1; k <= 8; ++k) {
    const QString t = CellText(k, r);
    switch (k) {
      case 1:
        if (t == kFromPrevious) {
          row.lengthFlag = 1;
        } else if (t == kFromNext) {
          // A length belongs to the element between two points and is kept in the row of the later
          // one. Placing row 3 from the next point therefore needs the length in row 4, so the
          // flag is set there.
          if (r + 1 <= maxRows_) rows_[r + 1].lengthFlag = 1;
        } else {
          // A row with coordinates or a blank mode still owns a length when the point above is
          // placed back from it; without such a row above, an old flag is dropped.
          row.lengthFlag = (r >= 2 && vaSpread1->text(1, r - 1) == kFromNext) ? 1 : 0;
        }
        if (t == kCoordinates) {
          row.mode = 1;
        } else if (t == kFromPrevious) {
          // The start point cannot be placed from a point before it. If the text turns up in row 1
          // anyway, the mode becomes 4 and the cell is set to blank, which is index 2 in the short
          // list.
          if (r == 1) {
            row.mode = 4;
            vaSpread1->setComboIndex(1, 1, 2);
          } else {
            row.mode = 2;
          }
        } else if (t == kFromNext) {
          row.mode = 3;
        } else {
          row.mode = 4;
        }
        break;
      case 2: row.x = t; break;
      case 3: row.y = t; break;
      case 4: row.length = t; break;
      case 5: {
        // Type 3 has no list entry of its own, so the types jump from 2 to 4: index 2 stays 2 and
        // index 3 becomes 4.
        const int p = vaSpread1->comboIndex(5, r);
        row.elementType = static_cast<int16_t>(p <= 2 ? p : p + 1);
        break;
      }
      case 6: row.radiusStart = t; break;
      case 7: row.radiusEnd = t; break;
      default: row.parameter = t; break;
    }
  }
  // A typed length switches on the length flag, and that must happen before DeriveModes, which
  // looks at the flag to place the row. Rows beyond the data are not derived.
  if (k0 != 1) {
    if (Val(row.length) > 0) row.lengthFlag = 1;
    DeriveModes(std::min(vaSpread1->dataRowCount(), maxRows_));
    const int mode = row.mode;
    if (r == 1) vaSpread1->setComboIndex(1, 1, mode == 1 ? 0 : mode == 3 ? 1 : 2);
    else vaSpread1->setComboIndex(1, r, mode >= 1 && mode <= 3 ? mode - 1 : 3);
  }
  SetRowCellStates(r);
}

// Works out how the points in rows 1 to n are placed, in two passes. The downward pass gives mode
// 1 to rows with a coordinate, mode 2 to flagged rows below a placed one and mode 4 to the rest.
// The upward pass then turns rows of mode 4 into mode 3 where the row below is placed and has its
// length flag.
void frmDokuritu::DeriveModes(int n) {
  n = std::min(n, maxRows_);
  for (int i = 1; i <= n; ++i) {
    rows_[i].x = rows_[i].x.trimmed();
    rows_[i].y = rows_[i].y.trimmed();
  }
  if (n < 1) return;
  rows_[1].mode = (!rows_[1].x.isEmpty() || !rows_[1].y.isEmpty()) ? 1 : 4;
  for (int i = 2; i <= n; ++i) {
    Row& row = rows_[i];
    if (!row.x.isEmpty() || !row.y.isEmpty()) row.mode = 1;
    else if (rows_[i - 1].mode == 4 || row.lengthFlag != 1) row.mode = 4;
    else row.mode = 2;
  }
  // The direction matters, as a row may be placed from one that was itself just placed. With
  // coordinates in row 3 alone and the flag on rows 2 and 3, row 2 becomes mode 3 first and row 1
  // then follows from it.
  for (int i = n - 1; i >= 1; --i)
    if (rows_[i].mode == 4 && rows_[i + 1].mode != 4 && rows_[i + 1].lengthFlag == 1) rows_[i].mode = 3;
}

// Opens and closes the cells of row r according to its mode text, so that values which the placing
// method does not use cannot be typed. Since CellText reads closed cells as empty, this also
// decides what the next reading of the row finds.
void frmDokuritu::SetRowCellStates(int r) {
  if (IP_Disp == -1) {
    SetBlockState(r, r, 4, 4, true);
    return;
  }
  const QString t = vaSpread1->text(1, r).trimmed();
  // The length cell stays open when the row has a length, or when the point above is not placed
  // yet and may still be placed back by this row's length.
  const bool keepLength = rows_[r].lengthFlag != 0 || rows_[r - 1].mode == 4;
  if (t == kCoordinates) {
    SetBlockState(r, r, 1, 8, false);
    if (!keepLength) SetBlockState(r, r, 4, 4, true);
  } else if (t == kFromPrevious) {
    SetBlockState(r, r, 2, 3, true);
    SetBlockState(r, r, 4, 4, false);
  } else if (t == kFromNext) {
    SetBlockState(r, r, 2, 3, true);
    if (!keepLength) SetBlockState(r, r, 4, 4, true);
    // A point placed from the next one uses the length kept in the row below, so that cell has to
    // be open.
    SetBlockState(r + 1, r + 1, 4, 4, false);
  } else if (t.isEmpty()) {
    SetBlockState(r, r, 1, 8, false);
  }
  if (r == 1) {
    SetBlockState(1, 1, 4, 8, true);
    if (vaSpread1->comboItems(1, 1) != kModeItemsRow1) vaSpread1->setComboItems(1, 1, kModeItemsRow1);
  } else {
    // The element cells are reopened after the mode rules, since elements are entered whichever
    // way the point is placed.
    SetBlockState(r, r, 5, 8, false);
    if (vaSpread1->comboItems(1, r) != kModeItems) vaSpread1->setComboItems(1, r, kModeItems);
  }
}

void frmDokuritu::onLeaveCell(int k, int r, int newCol, int newRow, bool* cancel) {
  if (IP_Disp == -1) return;
  QWidget* receiving = QApplication::focusWidget();
  // With 取消 a wrong number may stay behind: the form is being left, and a check would hold the
  // user in the cell.
  if (receiving == Command2[2]) return;
  if (k != 1 && k != 5) {
    // The whole text: a pasted number wider than the column is what is stored.
    QString t = vaSpread1->text(k, r);
    if (CheckInputText(t, QStringLiteral("F")) < 0) {
      // The grid may ask again for the same key (Tab checks the move before
      // making it): one message for one attempt.
      *cancel = true;
      // The move is refused on the repeated call as well; just the message is held back. The flag
      // is cleared by a zero timer, that is, when control is back in the event loop.
      if (refusingCell_) return;
      refusingCell_ = true;
      QTimer::singleShot(0, this, [this] { refusingCell_ = false; });
      InputErrorMsg(windowTitle());
      raise();
      Beep();
      vaSpread1->refuseText(k, r);
      return;
    }
  }
  // Steps over locked cells when the move goes one cell to the right. Leaving column 3 of row 1
  // finds columns 4 to 8 closed and lands in column 1 of row 2. The search ends below the grid or
  // on reaching the starting column in a later row.
  if (newCol == k + 1 && newRow == r && newCol <= 8 && vaSpread1->locked(newCol, newRow)) {
    int c = newCol, row = newRow;
    while (true) {
      ++c;
      if (c > 8) {
        c = 1;
        ++row;
      }
      if (row > maxRows_ || (row > newRow && c == newCol)) return;
      if (!vaSpread1->locked(c, row)) {
        // Queued because the grid is still handling the move that led here; the active cell is
        // changed once that is done.
        QMetaObject::invokeMethod(this, [this, c, row] { vaSpread1->setActiveCell(c, row); }, Qt::QueuedConnection);
        return;
      }
    }
  }
}

// ---- Row analysis and checks ----

bool frmDokuritu::RowFilled(int i) const {
  const Row& row = rows_[i];
  if (i == 1) return HasAny({&row.x, &row.y});
  return HasAny({&row.x, &row.y, &row.radiusStart, &row.radiusEnd, &row.parameter});
}

// Finds the stretch of points given by coordinates and how the placed points lie around it. first
// and last bound the stretch, and count is the number of coordinate runs found next to flagged
// rows. position is the last row to look at; 0 asks for it to be found. The result -1 says that an
// unflagged row follows a flagged one, which is not an error by itself.
int16_t frmDokuritu::AnalyseRows(int16_t& first, int16_t& last, int16_t& count, int16_t& position) {
  first = last = count = 0;
  for (int i = 1; i <= maxRows_; ++i) {
    Row& row = rows_[i];
    for (QString* text : {&row.x, &row.y, &row.radiusStart, &row.radiusEnd, &row.parameter}) *text = text->trimmed();
  }
  // Row numbers outside the grid answer false, so the loop may ask for the row before and after
  // without testing the ends.
  auto L = [this](int i) { return i >= 1 && i <= maxRows_ && rows_[i].lengthFlag == 1; };
  // With coordinates in rows 1 and 2 and a length in row 3, position becomes 3. The loop then
  // gives first 1, last 2 and count 1, with the result 0.
  if (position == 0) {
    if (RowFilled(1)) {
      position = 1;
      if (!L(2)) first = 1;
    }
    for (int i = 2; i <= maxRows_; ++i)
      if (L(i) || RowFilled(i)) position = static_cast<int16_t>(i);
  }
  int flagged = 0;
  bool interleaved = false;
  for (int i = 2; i <= position; ++i) {
    if (L(i)) {
      if (!flagged) flagged = i;
    } else if (flagged) {
      // A start point placed back leads here. With lengths and coordinates in row 2 and
      // coordinates in row 3, row 2 is flagged and row 3 is not, so the result is -1 with first 2,
      // last 3 and count 1.
      interleaved = true;
    }
    if (!L(i)) {
      if (!first) first = static_cast<int16_t>(i - 1);
      if (!RowFilled(i) && !last) {
        last = static_cast<int16_t>(i - 1);
      } else {
        if (i < position && L(i + 1)) last = static_cast<int16_t>(i);
        if (i == position && !last) last = static_cast<int16_t>(i);
      }
    }
    // A run is counted where it touches a flagged row, so a line with coordinates in every row
    // ends with count 0. Callers must not read 0 as "no coordinates".
    if (i < position) {
      if (!L(i - 1) && !L(i)) {
        if (L(i + 1)) ++count;
      } else if (L(i - 1) && !L(i) && L(i + 1)) {
        ++count;
      }
    } else {
      if (L(i - 1) && !L(i)) ++count;
      if (count == 0 && first == 2 && last == position) count = 1;
    }
  }
  return interleaved ? -1 : 0;
}

// Looks for gaps in the rows: -1 no data, -2 an empty row, -3 nothing but the start point, -4 a
// missing length. badRow is set for -2 and -4. On success LineRowCount is set, which
// CheckContinuity, CheckElementLengths and TakeElementRows take as their limit, so this must run
// before them.
int16_t frmDokuritu::CheckRows(int16_t& badRow, int16_t& lastDataRow) {
  const int R = maxRows_;
  int16_t first = 0, last = 0, count = 0, position = 0;
  AnalyseRows(first, last, count, position);
  Row& start = rows_[1];
  // Values left in the start row have no element to belong to; clearing them keeps them out of the
  // later checks.
  start.radiusStart.clear();
  start.radiusEnd.clear();
  start.parameter.clear();
  start.length.clear();
  start.lengthFlag = 0;
  std::vector<bool> hasData(R + 2, false);
  int missing = 0;
  lastDataRow = 0;
  for (int r = 1; r <= R; ++r) {
    // Selects where the data for a point is looked up. Class 1 (the last coordinate row, or a row
    // before the first) takes the element of the row below, class 2 (the first coordinate row) its
    // coordinates alone, and class 0 its own row.
    const int cls = (r == last || (r < first && r < R)) ? 1 : (r == first ? 2 : 0);
    std::vector<const QString*> cells;
    const QString* needed = nullptr;
    const Row* neededOf = nullptr;  // the row whose length cell that is
    int neededRow = 0;
    const Row& row = rows_[r];
    if (cls == 0) {
      if (row.lengthFlag != 1) cells.insert(cells.end(), {&row.x, &row.y});
      cells.insert(cells.end(), {&row.radiusStart, &row.radiusEnd, &row.parameter});
      if (row.lengthFlag == 1) {
        needed = &row.length;
        neededOf = &row;
        neededRow = r;
      }
    } else if (cls == 1) {
      // With coordinates in rows 1 and 2 and a length in row 3, row 2 is the last coordinate row.
      // It is checked by its own coordinates and by the radii, parameter and length of row 3.
      if ((r < R && rows_[r + 1].lengthFlag != 1) || r == last) cells.insert(cells.end(), {&row.x, &row.y});
      if (r < R) {
        const Row& next = rows_[r + 1];
        cells.insert(cells.end(), {&next.radiusStart, &next.radiusEnd, &next.parameter});
        if (next.lengthFlag == 1) {
          needed = &next.length;
          neededOf = &next;
          neededRow = r + 1;
        }
      }
    } else {
      cells.insert(cells.end(), {&row.x, &row.y});
    }
    if (needed) cells.push_back(needed);
    for (const QString* cell : cells)
      if (HasText(*cell)) hasData[r] = true;
    // The row number kept is that of the length cell, which may be the row below r. A parameter
    // excuses an empty length, because CheckElementLengths fills it in later. If several lengths
    // are missing, the last one found is reported.
    if (needed && Val(*needed) == 0 && !LengthFollowsFromElement(neededOf->parameter)) missing = neededRow;
    if (hasData[r]) lastDataRow = static_cast<int16_t>(r);
  }
  if (lastDataRow == 0) return -1;
  // Row 1 is the start point: without data it is a hole like any other
  // (a row inserted above the start point), unless it is placed back from
  // row 2, whose missing length is then the fault.
  const bool startPlacedBack = R >= 2 && rows_[2].lengthFlag == 1;
  for (int r = startPlacedBack ? 2 : 1; r <= lastDataRow; ++r)
    if (!hasData[r]) {
      badRow = static_cast<int16_t>(r);
      return -2;
    }
  // Reported after the search for empty rows, so a hole in the table is named before a missing
  // length.
  if (missing) {
    badRow = static_cast<int16_t>(missing);
    return -4;
  }
  if (lastDataRow == 1) return -3;
  LineRowCount = lastDataRow;
  return 0;
}

// Checks that the coordinates form one connected stretch and that radii and parameter fit
// together. It also rewrites the modes: from here on mode 0 means "placed by its length" and 1 "by
// coordinates", not the modes of the grid. TakeElementRows relies on these values.
int16_t frmDokuritu::CheckContinuity() {
  for (int r = 1; r <= LineRowCount; ++r) rows_[r].mode = 0;
  for (int r = 2; r <= LineRowCount; ++r) rows_[r].mode = rows_[r].lengthFlag == 1 ? 0 : 1;
  int16_t first = 0, last = 0, n = 0, position = LineRowCount;
  const bool interleaved = AnalyseRows(first, last, n, position) == -1;
  // Coordinates at the start or end that lie outside the stretch count as a further run. With
  // coordinates in rows 1 and 3 and a length in row 2, the analysis gives first 2 and count 1; row
  // 1 raises that to 2 and the line is refused.
  if (HasAny({&rows_[1].x, &rows_[1].y}) && first != 1) ++n;
  const Row& end = rows_[LineRowCount];
  if (HasAny({&end.x, &end.y}) && last != LineRowCount) ++n;
  // When lengths come before coordinates there must be exactly one run, and it must span more than
  // one row. Otherwise one run or none is accepted, none being the line with coordinates
  // throughout.
  const bool fails = interleaved ? !(n == 1 && first != last) : n > 1;
  if (fails) {
    ElementCheckFailed(QStringLiteral("座標は、続けて入力して下さい。"), false);
    return -1;
  }
  for (int r = 2; r <= LineRowCount; ++r) {
    const Row& row = rows_[r];
    QString text;
    int column = 0;
    if (HasText(row.parameter) && !HasText(row.radiusStart) && !HasText(row.radiusEnd)) {
      text = QStringLiteral("クロソイドパラメータが入力されています。起点半径を入力してください。");
      // The radius and parameter tests exclude each other, so a row gives at most one message, and
      // the first faulty row ends the check.
      column = kStartRadiusColumn;
    } else if (!HasText(row.parameter) && HasText(row.radiusEnd) &&
               !ArcByEqualRadii(row.elementType, row.radiusStart, row.radiusEnd)) {
      text = QStringLiteral("終点半径が入力されてます。クロソイドパラメータを入力してください。");
      column = kParameterColumn;
    }
    if (!text.isEmpty()) {
      ElementCheckFailed(RowFieldText(r, column, text), true, r, column);
      return -1;
    }
  }
  return 0;
}

// Replaces the length of flagged rows by the one that follows from the parameter, so a typed
// length does not stand against it. Rows without a parameter keep what was typed, except for types
// 4 to 7, where a missing parameter is refused.
int16_t frmDokuritu::CheckElementLengths() {
  // The length as its shortest text when that fits the 10 characters of the
  // length, else in the library's 10-column form: a length is never cut.
  auto lengthText = [](double value) {
    const QString shortest = QString::number(value, 'g', QLocale::FloatingPointShortest);
    return shortest.size() <= 10 ? shortest : Form10(value);
  };
  for (int i = 2; i <= LineRowCount; ++i) {
    Row& row = rows_[i];
    if (row.lengthFlag != 1) continue;
    const double r1 = Val(row.radiusStart), r2 = Val(row.radiusEnd), p = Val(row.parameter);
    QString failure;
    // For these types the parameter column holds the curve or tangent length itself, so it is
    // taken over as the length. Equal radii would leave no transition and are refused.
    if (row.elementType >= 4 && row.elementType <= 7) {
      if (r1 == r2 || p == 0)
        failure = QStringLiteral("曲線のライン長がゼロとなります。") +
                  QStringLiteral("起点半径、終点半径、パラメータに正しい値を入力して下さい。");
      else row.length = lengthText(p);
    } else if (p != 0) {
      // The clothoid length is the parameter squared times the difference of the curvatures, with
      // radius 0 standing for a straight. Parameter 100 from a straight to radius 200 gives 10000
      // / 200 = 50; the sign is dropped, so the reverse direction gives 50 too.
      double length = 0;
      if (r1 != 0) length += p * p / r1;
      if (r2 != 0) length -= p * p / r2;
      length = std::fabs(length);
      // Both radii infinite: a clothoid without length.
      if (length == 0 || (r1 == 0 && r2 == 0))
        failure = QStringLiteral("クロソイドのライン長がゼロとなります。") +
                  QStringLiteral("起点半径、終点半径、クロソイドパラメータに正しい値を入力して下さい。");
      else row.length = lengthText(length);
    }
    if (!failure.isEmpty()) {
      ElementCheckFailed(RowFieldText(i, 0, failure), true, i, kParameterColumn);
      return -1;
    }
  }
  return 0;
}

// Checks the station boxes, the element they refer to and the distances; without the check mark
// there is nothing to check. n is the last row with data, used for the analysis when the start row
// is empty.
int16_t frmDokuritu::CheckStations(int n) {
  if (!Check1->isChecked()) return 0;
  // The boxes' own checks, also for a text that was never left: a number
  // that the station card cannot hold is refused by its box.
  for (int i = 1; i <= 3; ++i)
    if (checks_->check(txtStationParms[i]) == kCheckInvalid) return -1;
  // Element e leads to the point in row e + 1, so element 1 is described in row 2 and 0 refers to
  // the start point in row 1.
  const int e = StationElementNo, r = e + 1;
  bool any = false;
  if (r >= 1 && r <= maxRows_) {
    const Row& row = rows_[r];
    any = HasAny({&row.x, &row.y, &row.radiusStart, &row.radiusEnd, &row.parameter, &row.length});
  }
  if (!any) {
    int16_t first = 0, last = 0, count = 0, position = static_cast<int16_t>(n);
    // An empty row 1 is accepted for element 0 when the start point is placed back from later
    // rows, which the result -1 together with a run of coordinates shows.
    const bool accepted = e == 0 && AnalyseRows(first, last, count, position) == -1 && count > 0;
    if (!accepted) {
      Warn(windowTitle(), QStringLiteral("測点要素のﾃﾞｰﾀを入力してください。"));
      FocusGrid();
      return -1;
    }
  }
  // The single distance must be smaller in size than the section distance: 5 in a section of 20
  // passes, 20 in 20 does not. The test is written so that two empty boxes, read as 0, fail as
  // well.
  if (!(std::fabs(Val(SectionDistText)) > std::fabs(Val(SingleDistText)))) {
    BadDistanceMsg(windowTitle());
    txtStationParms[3]->setFocus();
    return -1;
  }
  return 0;
}

// Collects the messages about the base point boxes in text, one per line, so that one box can show
// them together. The result is -1 if this call added something, whatever text held before. Without
// the check mark it adds nothing.
int16_t frmDokuritu::CheckBasePoint(QString& text) {
  if (!chkZahyoHenkan->isChecked()) return 0;
  const int before = text.size();
  auto add = [&text](const QString& message) {
    if (!text.isEmpty()) text += QStringLiteral("\r\n");
    text += message;
  };
  // A ranged box (the base line's element, the angle's degrees and minutes)
  // takes an integer beyond the whole numbers to its range check, which
  // names it as out of range.
  auto number = [&add](QLineEdit* edit, const QString& type, const QString& label, bool positive,
                       bool ranged = false) {
    QString t = edit->text();
    if (CheckInputText(t, type) < 0 && !(ranged && WrittenBeyondWholeNumbers(t))) {
      add(label + QStringLiteral("に正しい数字を入力して下さい。"));
      return false;
    }
    if (positive && Val(t) < 0) {
      add(label + QStringLiteral("にプラスの値を入力して下さい。"));
      return false;
    }
    return true;
  };
  auto lineName = [&add](const QString& name) {
    switch (CheckLineName(name)) {
      case 1: return true;
      case 0: add(QStringLiteral("ライン ") + name + QStringLiteral(" は設定済のラインではありません。")); break;
      case -1: add(QStringLiteral("基準ライン名を入力して下さい。")); break;
      case -2: add(QStringLiteral("ライン ") + name + QStringLiteral(" は、クロスとして設定されています。")); break;
      default: add(QStringLiteral("予測できないエラーです。(MODULE1:GETALLLINE)")); break;
    }
    return false;
  };
  // The own name is brought to the same fixed form as the base line's before comparing, so padding
  // and excess length do not hide that a line refers to itself.
  const QString own = FitName5(txtLineName->text());
  const bool method1 = optKijunten[1]->isChecked();
  if (method1) {
    for (int i = 1; i <= 2; ++i) {
      QString t = txtCoordinate[i]->text();
      if (CheckInputText(t, QStringLiteral("F")) < 0) {
        add(QStringLiteral("基準点座標に正しい数字を入力して下さい。"));
        break;
      }
    }
  } else if (optKijunten[2]->isChecked()) {
    const QString base = txtPointOnLine[1]->text();
    bool ok = lineName(base);
    if (own == FitName5(base)) {
      add(QStringLiteral("基準ライン名に、設定ライン以外のライン名を入力して下さい。"));
      ok = false;
    }
    // The check stands before "&& ok" so that it runs even after an earlier failure; the other way
    // round, its message would be lost.
    ok = number(txtPointOnLine[2], QStringLiteral("I"), QStringLiteral("基準ライン上の基準点（要素番号）"), true, true) &&
         ok;
    ok = number(txtPointOnLine[3], QStringLiteral("F"), QStringLiteral("基準ライン上の基準点（要素上距離）"), true) && ok;
    // The library is asked for the element lengths once the name and numbers have passed, as the
    // element number is used below as an index into them.
    if (ok) {
      std::vector<double> lengths(std::max<int32_t>(guiState().limits.maxen, 1) + 2, 0.0);
      int32_t n = 0;
      TextArg name = TextArg::name(base.trimmed());
      if (qx().GETRESOLVEDLINE1(name.data(), lengths.data(), &n) == 0) {
        const double element = Val(txtPointOnLine[2]->text()), distance = Val(txtPointOnLine[3]->text());
        // The order protects the index: numbers above the count and below 1 are caught before
        // lengths is read at element - 1. If the resolved line cannot be read, these range checks
        // are skipped.
        if (element > n)
          add(QStringLiteral("基準ライン上の基準点で、基準ラインに存在しない要素番号を指定しています。"));
        else if (element < 1)
          add(QStringLiteral("基準ライン上の基準点で、要素番号に１以上の値を入力して下さい。"));
        else if (distance > lengths[static_cast<size_t>(element) - 1])
          add(QStringLiteral("基準ライン上の基準点で、要素上距離が要素長を超えています。"));
      }
    }
  } else if (optKijunten[3]->isChecked()) {
    const QString base = txtSokOnLine[1]->text();
    bool last = lineName(base);
    if (last) {
      if (own == FitName5(base)) {
        add(QStringLiteral("基準ライン名に、設定ライン以外のライン名を入力して下さい。"));
      } else {
        TextArg name = TextArg::name(base);
        int32_t list = 0, item = 0, sub = 0;
        if (qx().GETKIND(name.data(), &list, &item, &sub) != 0 || list != 1 || (item != 3 && item != 57))
          add(QStringLiteral("基準ライン名に、設定済の独立ラインを入力して下さい。"));
      }
    }
    last = number(txtSokOnLine[2], QStringLiteral("I"), QStringLiteral("基準ライン上の基準点（測点番号）"), false) && last;
    last = number(txtSokOnLine[3], QStringLiteral("F"), QStringLiteral("基準ライン上の基準点（単距離）"), false) && last;
    if (last) {
      // The label holds the section distance of the base line, set on leaving the name box or when
      // a line is loaded. An empty label therefore stands for a base line without stations.
      if (lblSecLen->text().isEmpty())
        add(QStringLiteral("ライン ") + base + QStringLiteral(" は、測点を持ちません。") +
            QStringLiteral("測点を設定するか、別の基準ライン名を入力して下さい。"));
      else if (!(std::fabs(Val(txtSokOnLine[3]->text())) < std::fabs(Val(lblSecLen->text()))))
        add(QStringLiteral("基準ライン上の基準点で、測点の単距離は、区間距離より小さい値でなければなりません。"));
    }
  }
  const QString angle = method1 ? QStringLiteral("方向角") : QStringLiteral("交角");
  bool anglesValid = true;
  const QString parts[] = {QStringLiteral("（度）"), QStringLiteral("（分）"), QStringLiteral("（秒）")};
  for (int i = 1; i <= 3; ++i)
    anglesValid = number(txtDegree[i], i == 3 ? QStringLiteral("F") : QStringLiteral("I"), angle + parts[i - 1],
                         false, i != 3) && anglesValid;
  // The ranges are tested once the three parts are numbers; otherwise one wrong box would bring a
  // second, misleading message.
  if (anglesValid) {
    std::array<int16_t, 4> flags{};
    const int16_t result =
        CheckDmsAngle(txtDegree[1]->text().trimmed(), txtDegree[2]->text().trimmed(), txtDegree[3]->text().trimmed(),
                      flags);
    if (result == -1) {
      if (flags[1]) add(angle + QStringLiteral("（度）にプラスの値を入力して下さい。"));
      if (flags[2]) add(angle + QStringLiteral("（分）は 0≦分＜60 の範囲で入力して下さい。"));
      if (flags[3]) add(angle + QStringLiteral("（秒）は 0≦秒＜60 の範囲で入力して下さい。"));
    } else if (result == -2) {
      add(angle + QStringLiteral("は 0ﾟ≦") + angle + QStringLiteral("＜180ﾟ の範囲で入力して下さい。"));
    }
  }
  const QString element = QStringLiteral("設定ライン上の基準点（要素番号）");
  if (number(txtElement[1], QStringLiteral("I"), element, true) && Val(txtElement[1]->text()) == 0)
    add(element + QStringLiteral("に１以上の値を入力して下さい。"));
  number(txtElement[2], QStringLiteral("F"), QStringLiteral("設定ライン上の基準点（要素上距離）"), true);
  return text.size() != before ? -1 : 0;
}

void frmDokuritu::ElementCheckFailed(const QString& text, bool focusGrid, int row, int column) {
  // While GridKeepsLoadedRows tries out a confirmation, messages go into its string and no box
  // appears. The first one is kept, as it is the reason that will be shown.
  if (quietCheck_) {
    if (quietCheck_->isEmpty()) *quietCheck_ = text;
    return;
  }
  Warn(windowTitle(), text);
  if (focusGrid) FocusGrid();
  // The grid goes to the field the box names.
  if (focusGrid && row > 0 && column > 0) vaSpread1->setActiveCell(column, row);
}

// Runs the checks in the order they build on each other: CheckRows sets the row count,
// CheckContinuity the modes, CheckElementLengths the lengths. The result is 0 or -1, and the user
// has been told of the failure by then.
int16_t frmDokuritu::CheckAll() {
  int16_t badRow = 0, lastDataRow = 0;
  if (ElementRowsAsLoaded()) {
    // The rows stand as stored: the checks of typed rows do not apply.
    LineRowCount = static_cast<int16_t>(std::min(loadedLine_->count, maxRows_));
    lastDataRow = LineRowCount;
  } else {
    const int16_t rows = CheckRows(badRow, lastDataRow);
    if (rows < 0) {
      // The row left empty is named, and the grid goes to it.
      Warn(windowTitle(), RowCheckMessage(rows, badRow));
      FocusGrid();
      if (rows == -2) vaSpread1->setActiveCell(2, badRow);
      if (rows == -4) vaSpread1->setActiveCell(kLengthColumn, badRow);
      return -1;
    }
    if (CheckContinuity() != 0) return -1;
    if (CheckElementLengths() != 0) return -1;
  }
  if (CheckStations(lastDataRow) != 0) return -1;
  QString text;
  if (CheckBasePoint(text) == -1) {
    // The message is a dialog the user must answer, so the busy cursor is taken off for it and put
    // back afterwards for the caller's work.
    SetBusyCursor(0);
    Warn(windowTitle(), text);
    SetBusyCursor(11);
    return -1;
  }
  return 0;
}

// ---- Storing ----

void frmDokuritu::BasePointValues() {
  if (!chkZahyoHenkan->isChecked()) {
    record_.method = 0;
    return;
  }
  if (optKijunten[1]->isChecked()) {
    record_.method = 1;
    record_.baseName = QStringLiteral("     ");
    record_.number = 0;
    record_.value1 = Val(txtCoordinate[1]->text());
    record_.value2 = Val(txtCoordinate[2]->text());
  } else {
    const bool two = optKijunten[2]->isChecked();
    // The two box groups share one layout: 1 the line name, 2 the element or station number, 3 the
    // distance. The method number alone tells how number and value1 are meant.
    auto& boxes = two ? txtPointOnLine : txtSokOnLine;
    record_.method = two ? 2 : 3;
    record_.baseName = FitName5(boxes[1]->text());
    record_.number = RoundedNumber(boxes[2]->text());
    record_.value1 = Val(boxes[3]->text());
    record_.value2 = 0;
  }
  record_.element = RoundedNumber(txtElement[1]->text());
  record_.distance = Val(txtElement[2]->text());
  record_.degrees = RoundedNumber(txtDegree[1]->text());
  record_.minutes = RoundedNumber(txtDegree[2]->text());
  record_.seconds = Val(txtDegree[3]->text());
  // The minus sign goes onto the three parts together: 10 degrees 20 minutes 30 seconds is stored
  // as -10, -20 and -30.
  if (optSign[2]->isChecked()) {
    record_.degrees = -record_.degrees;
    record_.minutes = -record_.minutes;
    record_.seconds = -record_.seconds;
  }
}

// Turns rows_ into the element arrays of a record. CheckRows, CheckContinuity and
// CheckElementLengths must have passed, as the row count, the modes and the computed lengths come
// from them. It also clears texts in rows_ that do not belong to the stored form.
void frmDokuritu::TakeElementRows(LiniGuiRecord& record) {
  int16_t first = 0, last = 0, count = 0, position = LineRowCount;
  AnalyseRows(first, last, count, position);
  for (int i = 1; i <= LineRowCount && i <= 201; ++i) {
    Row& row = rows_[i];
    // A flagged point outside the coordinate stretch is placed by its length; coordinates left in
    // its row would contradict that and are dropped. A flagged row at the edge of the stretch
    // keeps both.
    if (row.lengthFlag == 1 && (i < first || i > last)) {
      row.x.clear();
      row.y.clear();
    }
    if (row.lengthFlag != 1) row.length.clear();
    const size_t k = static_cast<size_t>(i - 1);
    record.x[k] = Val(row.x);
    record.y[k] = Val(row.y);
    // Whether a point is given depends on the text and not on the number, so a typed 0, 0 is a
    // real point and empty cells are not.
    record.given[k] = HasAny({&row.x, &row.y}) ? -1 : 0;
    if (i >= 2) {
      record.radiusStart[k] = Val(row.radiusStart);
      record.radiusEnd[k] = Val(row.radiusEnd);
      record.parameter[k] = Val(row.parameter);
      // Types 0 to 2 go in as transition 0, types 4 to 7 as 2 to 5. Data_Disp adds the 2 back when
      // it loads the line.
      record.transition[k] = row.elementType < 3 ? 0 : row.elementType - 2;
      // Mode 0 is the mark set by CheckContinuity for a row placed by its length; other rows get
      // length 0.
      record.length[k] = row.mode == 0 ? Val(row.length) : 0;
    }
  }
  record.count = std::min<int32_t>(LineRowCount, 201);
}

// Builds in record_ what would be stored under the name, without writing to the library, and
// returns false for an empty name. The record is reset first, so nothing of an earlier line stays
// in fields that are not set below.
bool frmDokuritu::TakeLineRecord(const QString& name) {
  int16_t length = 0;
  const QString trimmed = TrimToBytes(name, length, 5);
  if (trimmed.isEmpty()) return false;
  BusyCursor busy;
  record_ = LiniGuiRecord{};
  if (ElementRowsAsLoaded()) {
    // The element rows as stored, every value of them.
    const LiniGuiRecord& loaded = *loadedLine_;
    record_.count = loaded.count;
    record_.x = loaded.x;
    record_.y = loaded.y;
    record_.radiusStart = loaded.radiusStart;
    record_.radiusEnd = loaded.radiusEnd;
    record_.parameter = loaded.parameter;
    record_.length = loaded.length;
    record_.given = loaded.given;
    record_.transition = loaded.transition;
  } else {
    TakeElementRows(record_);
  }
  record_.name = FitName5(trimmed);
  BasePointValues();
  return true;
}

// Compares record_, which TakeLineRecord must have filled, with the stored line. A name not stored
// as an independent line counts as different, so a new line is written.
bool frmDokuritu::LineRecordDiffers() const {
  const std::optional<LiniGuiRecord> stored = StoredIndependentLine(record_.name.trimmed());
  return !stored || !SameLiniCards(*stored, record_);
}

// Returns 0 when the line was written, 1 when the stored cards are the same already and -1 on
// failure. OkCommand redraws for 0 and goes on to the stations for both 0 and 1.
int16_t frmDokuritu::StoreLine(const QString& name) {
  if (!TakeLineRecord(name)) return -1;
  // The same cards stored again would only lose how the data file wrote them.
  if (!LineRecordDiffers()) return 1;
  // The base line a base point refers to is stored again first.
  if (chkZahyoHenkan->isChecked()) {
    if (optKijunten[2]->isChecked()) RestoreBaseLine(txtPointOnLine[1]->text().trimmed());
    else if (optKijunten[3]->isChecked()) RestoreBaseLine(txtSokOnLine[1]->text().trimmed());
  }
  BusyCursor busy;
  // put_linidata_tp reports success as -1, the reverse of the usual sign here, so its result is
  // translated.
  return put_linidata_tp() == -1 ? 0 : -1;
}

// True while an unchanged grid shows a line whose rows could not be confirmed as they are; the
// stored rows are then used in place of the grid. Lines that the grid can reproduce answer false
// and take the normal path even when unchanged.
bool frmDokuritu::ElementRowsAsLoaded() const {
  return loadedLine_ && !gridKeepsLoadedRows_ && !showsFittedLine_ && GridContents() == loadedGrid_;
}

QStringList frmDokuritu::GridContents() const {
  QStringList contents;
  contents.reserve(maxRows_ * 8);
  // The list cells add their index to the text, so a change of the selection is noticed as well.
  // Cell states do not count: opening or closing a cell is no change by the user.
  for (int r = 1; r <= maxRows_; ++r)
    for (int c = 1; c <= 8; ++c)
      contents.push_back(c == 1 || c == 5 ? QString::number(vaSpread1->comboIndex(c, r)) + QLatin1Char(' ') +
                                                vaSpread1->text(c, r)
                                          : vaSpread1->text(c, r));
  return contents;
}

// Tries out a confirmation of the line just loaded and compares the resulting rows with the stored
// ones. When they differ or a check refuses them, reason says why and the result is false.
// loadedLine_ must be set before the call.
bool frmDokuritu::GridKeepsLoadedRows(QString& reason) {
  // What 確定 does to the row arrays and to the grid's cell states is undone
  // after: the form stays as the loading filled it.
  const std::vector<Row> rows = rows_;
  const int16_t rowCount = LineRowCount;
  const int last = std::min(vaSpread1->dataRowCount(), maxRows_);
  // One row more than the data is remembered, because a row placed from the next one opens the
  // length cell of the row below.
  const int lockedRows = std::min(last + 1, maxRows_);
  std::vector<bool> locks;
  for (int r = 1; r <= lockedRows; ++r)
    for (int c = 1; c <= 8; ++c) locks.push_back(vaSpread1->locked(c, r));
  QString refusal;
  // Points at a local string, so it must be set back to null before returning; a later check would
  // otherwise write into a string that is gone.
  quietCheck_ = &refusal;
  for (int r = 1; r <= last; ++r) ReadGridRow(1, r);
  int16_t badRow = 0, lastDataRow = 0;
  const int16_t checked = CheckRows(badRow, lastDataRow);
  bool keeps = false;
  if (checked < 0) {
    refusal = RowCheckMessage(checked, badRow);
  } else if (CheckContinuity() == 0 && CheckElementLengths() == 0) {
    LiniGuiRecord again;
    TakeElementRows(again);
    const int other = FirstOtherLiniRow(*loadedLine_, again);
    keeps = other == 0;
    if (!keeps) reason = QStringLiteral("確定すると、%1行目が設定と異なるデータになります。").arg(other);
  }
  // A check that refuses the rows is named with its message.
  if (!refusal.isEmpty()) reason = QStringLiteral("確定すると「") + refusal + QStringLiteral("」となります。");
  quietCheck_ = nullptr;
  rows_ = rows;
  LineRowCount = rowCount;
  size_t at = 0;
  // Cells are set back where the state really changed, walking in the same order as the states
  // were recorded, since both loops share the one running index.
  for (int r = 1; r <= lockedRows; ++r)
    for (int c = 1; c <= 8; ++c, ++at)
      if (vaSpread1->locked(c, r) != locks[at]) SetBlockState(r, r, c, c, locks[at]);
  return keeps;
}

// Reads the line named in the box into record_. Success is -1 and failure 0, and on failure
// record_ is left untouched.
int16_t frmDokuritu::get_linidata_tp() {
  LiniTpRecord library;
  std::memset(&library, 0, sizeof library);
  TextArg name = TextArg::name(LineName());
  if (qx().GETLINITP(name.data(), reinterpret_cast<char*>(&library)) != 0) return 0;
  ConvertLinitp(record_, library, kFromLibrary);
  return -1;
}

int16_t frmDokuritu::put_linidata_tp() {
  LiniTpRecord library;
  std::memset(&library, 0, sizeof library);
  ConvertLinitp(record_, library, kToLibrary);
  TextArg name = TextArg::name(LineName());
  return qx().PUTLINITP(name.data(), reinterpret_cast<const char*>(&library)) == 0 ? -1 : 0;
}

// Writes the basic station data of the line: 0 written, 1 already stored the same, negative when
// the name is empty or the library refused. The line itself must be stored before, as the stations
// are kept under its name.
int16_t frmDokuritu::StoreStations(const QString& name) {
  int16_t length = 0;
  const QString trimmed = TrimToBytes(name, length, 5);
  if (trimmed.isEmpty()) return -1;
  int32_t element = 0, number = 0, interval = 0;
  double single = 0;
  if (Check1->isChecked()) {
    element = StationElementNo;
    number = RoundedNumber(StationNoText);
    interval = RoundedNumber(SectionDistText);
    single = Val(SingleDistText);
  }
  TextArg line = TextArg::name(trimmed);
  // The stations stored already are not written again.
  int32_t storedElement = 0, storedNumber = 0, storedInterval = 0;
  double storedSingle = 0;
  // The single distance is compared in its 10-column form, because the digits beyond it would look
  // like a change each time the form is confirmed.
  if (qx().GETSTAL(line.data(), &storedElement, &storedNumber, &storedInterval, &storedSingle) == 0 &&
      storedElement == element && storedNumber == number && storedInterval == interval &&
      Form10(storedSingle) == Form10(single))
    return 1;
  int32_t result = 0;
  {
    BusyCursor busy;
    result = qx().PUTSTAL(line.data(), &element, &number, &interval, &single);
  }
  return StationWriteResult(result);
}

int16_t frmDokuritu::DeleteStations(const QString& name) {
  TextArg line = TextArg::name(name);
  int32_t element = 0, number = 0, interval = 0;
  double single = 0;
  // A line without stations is not an error: the result 1 lets the caller go on, and no change is
  // recorded.
  if (qx().GETSTAL(line.data(), &element, &number, &interval, &single) != 0) return 1;
  int32_t result = 0;
  {
    BusyCursor busy;
    result = qx().DELSTAL(line.data());
  }
  return StationWriteResult(result);
}

// Reads a base line and writes the same data back under its name, the elements first and then the
// stations. Names that are not an independent or IP-fitted line are left alone, and a failed read
// writes nothing.
void frmDokuritu::RestoreBaseLine(const QString& name) {
  TextArg line = TextArg::name(name);
  int32_t list = 0, item = 0, sub = 0;
  if (qx().GETKIND(line.data(), &list, &item, &sub) != 0 || list != 1) return;
  if (item == 57) {
    // Sized for the element limit plus one, as an IP table and a point list both need one entry
    // more than the elements between them.
    const size_t n = static_cast<size_t>(std::max<int32_t>(guiState().limits.maxen, 1)) + 1;
    QByteArray names(1000, ' ');
    std::vector<double> x(n), y(n), radius(n), p1(n), p2(n), angles(n);
    std::vector<int32_t> codes(n);
    int32_t count = 0;
    if (qx().GETLIIP(line.data(), names.data(), x.data(), y.data(), codes.data(), radius.data(), p1.data(), p2.data(),
                     angles.data(), &count) == 0)
      qx().PUTLIIP(line.data(), names.constData(), x.data(), y.data(), codes.data(), radius.data(), p1.data(),
                   p2.data(), angles.data(), &count);
  } else if (item == 3) {
    LiniTpRecord library;
    std::memset(&library, 0, sizeof library);
    if (qx().GETLINITP(line.data(), reinterpret_cast<char*>(&library)) == 0)
      qx().PUTLINITP(line.data(), reinterpret_cast<const char*>(&library));
  } else {
    return;
  }
  int32_t element = 0, number = 0, interval = 0;
  double single = 0;
  if (qx().GETSTAL(line.data(), &element, &number, &interval, &single) == 0)
    qx().PUTSTAL(line.data(), &element, &number, &interval, &single);
}

// ---- Stations and base point ----

void frmDokuritu::EnableStations() {
  Check1->setChecked(true);
  fraSokuten->setEnabled(true);
  fraSokuten->show();
  Command2[3]->setEnabled(true);
}

void frmDokuritu::DisableStations() {
  // Setting the text fires textChanged, which sets StationElementNo to 0. Code that wants to keep
  // an element number must assign it after this call, as Data_Disp does.
  txtStationElementNo->setText(QStringLiteral("0"));
  Check1->setChecked(false);
  fraSokuten->setEnabled(false);
  fraSokuten->hide();
  Command2[3]->setEnabled(false);
}

// Shows the boxes of the chosen base point method and names the angle to match: a direction for
// method 1, an angle against the base line for the others. setChecked does not lead here, so code
// that selects a method must call this itself.
void frmDokuritu::optKijunten_Click(int index) {
  fraKijunXY->setVisible(index == 1);
  fraKijunKyori->setVisible(index == 2);
  fraKijunSokuten->setVisible(index == 3);
  fraKijunKakudo->setTitle(index == 1 ? QStringLiteral("方向角") : QStringLiteral("交角"));
  // The section distance is dropped when the station method is newly chosen, since it may belong
  // to another line. Choosing the same method again keeps it.
  if (index == 3 && index != lastBasePointMethod_) lblSecLen->clear();
  lastBasePointMethod_ = index;
}

void frmDokuritu::chkZahyoHenkan_Click() {
  const bool on = chkZahyoHenkan->isChecked();
  fraBasePoint->setVisible(on);
  // When the group is first opened no method is chosen yet; the first one is preset so that
  // exactly one set of boxes applies.
  if (on && !optKijunten[1]->isChecked() && !optKijunten[2]->isChecked() && !optKijunten[3]->isChecked()) {
    optKijunten[1]->setChecked(true);
    optKijunten_Click(1);
  }
  // The height follows the base point group, shown or cut off; the width
  // stays as it is.
  resize(width(), minimumSizeHint().height());
  CenterForm(this);
}

// ---- Loading a stored line ----

void frmDokuritu::Data_Disp(int16_t mode) {
  const int n0 = maxRows_ + 1;
  // The 202 entries cover the 201 points of a record even when the grid has fewer rows; the
  // surplus is cut off further down. The other vectors take their size from x, which therefore has
  // to be declared first.
  std::vector<double> x(std::max(n0, 202)), y(x.size()), r1(x.size()), r2(x.size()), p(x.size()), len(x.size());
  std::vector<int32_t> kinds(x.size());
  // Rows whose point the line gives by its coordinates: every point of a
  // fitted line; for an independent line those whose card gives them.
  std::vector<char> given(x.size(), 1);
  int32_t n = 0;
  const QString name = LineName();
  if (name.isEmpty()) return;
  BusyCursor busy;
  TextArg line = TextArg::name(name);
  int32_t list = 0, item = 0, sub = 0;
  if (qx().GETKIND(line.data(), &list, &item, &sub) != 0 || list != 1 || (item != 3 && item != 57)) return;
  // The name is known from here on, so the pending mark goes before the question: a No is not
  // asked again at the next change of focus.
  loadPending_ = 0;
  PickedName& picked = guiState().pickedName;
  // A name picked elsewhere may come with the request not to ask. The request holds for one
  // loading and is cleared on both paths.
  if (!picked.noAsk) {
    SetBusyCursor(0);
    const MsgAnswer answer =
        mode == 0 ? ShowMessage(windowTitle(), QStringLiteral("ﾃﾞｰﾀを表示しますか。"), MsgIcon::Question,
                                MsgButtons::YesNo)
                  : ShowMessage(windowTitle(), QStringLiteral("通常データとして表示します。"), MsgIcon::Exclamation,
                                MsgButtons::OkCancel);
    SetBusyCursor(11);
    picked.noAsk = false;
    if (answer == MsgAnswer::No || answer == MsgAnswer::Cancel) return;
  }
  picked.noAsk = false;
  if (mode == 1 || item == 57) {
    if (qx().GETRESOLVEDIP(line.data(), x.data(), y.data(), r1.data(), r2.data(), p.data(), len.data(), kinds.data(),
                           &n) != 0)
      return;
    record_.method = 0;
    // Set before the grid is filled, because SetRowCellStates and IpDisp both follow it.
    IP_Disp = mode == 0 ? -1 : 0;
    for (int i = 0; i < n; ++i) {
      // Fitted points come with coordinates, so their lengths are dropped; otherwise the rows
      // would be flagged as placed by length. An end radius that is almost zero beside a parameter
      // becomes exactly 0, the value for a straight end, which the tests for the element type
      // need.
      len[i] = 0;
      if (std::fabs(p[i]) >= 1e-7 && std::fabs(r2[i]) < 1e-7) r2[i] = 0;
    }
  } else {
    if (get_linidata_tp() != -1) return;
    IP_Disp = 0;
    n = record_.count;
    for (int i = 0; i < n && i < 201; ++i) {
      x[i] = record_.x[i];
      y[i] = record_.y[i];
      r1[i] = record_.radiusStart[i];
      r2[i] = record_.radiusEnd[i];
      p[i] = record_.parameter[i];
      len[i] = record_.length[i];
      kinds[i] = record_.transition[i];
      given[i] = record_.given[i] != 0;
    }
  }
  // A copy of the record as it was read, for the comparison with what the grid gives back at the
  // end.
  const LiniGuiRecord stored = record_;
  n = std::clamp<int32_t>(n, 0, maxRows_);
  ClearForm();
  {
    // The form was just cleared along with its name. The name is put back without a signal, and
    // remembering it below keeps nameFocusOut from marking it as pending again.
    const QSignalBlocker block(txtLineName);
    txtLineName->setText(name);
  }
  lastLoadedName_ = name;
  LineRowCount = static_cast<int16_t>(n);
  // A point placed by a length shows no coordinates, as its card has none; a
  // point given at (0, 0) shows them.
  if (n >= 1 && given[0]) {
    rows_[1].x = Form15(x[0]);
    rows_[1].y = Form15(y[0]);
  }
  for (int i = 2; i <= n; ++i) {
    const size_t k = static_cast<size_t>(i - 1);
    Row& row = rows_[i];
    if (given[k]) {
      row.x = Form15(x[k]);
      row.y = Form15(y[k]);
    }
    row.radiusStart = Form10(r1[k]);
    row.radiusEnd = Form10(r2[k]);
    row.parameter = Form10(p[k]);
    row.length = len[k] != 0 ? Form10(len[k]) : QString();
    row.lengthFlag = len[k] != 0 ? 1 : 0;
    // Transition 3 becomes type 5, shown at list index 4, and is read back as type 5 and stored as
    // 3. For transition 0 the radii decide: equal radii without a parameter give an arc, no radius
    // and no parameter a straight, the rest a clothoid.
    if (kinds[k] >= 1) row.elementType = static_cast<int16_t>(kinds[k] + 2);
    else if (r1[k] != 0 && r1[k] == r2[k] && p[k] == 0) row.elementType = 1;
    else if (r2[k] == 0 && p[k] == 0) row.elementType = r1[k] != 0 ? 1 : 0;
    else row.elementType = 2;
  }
  int32_t element = 0, number = 0, interval = 0;
  double single = 0;
  if (qx().GETSTAL(line.data(), &element, &number, &interval, &single) == 0) {
    EnableStations();
  } else {
    DisableStations();
    element = number = interval = 0;
    single = 0;
  }
  // Must follow DisableStations, whose reset of the box has just set the member to 0.
  StationElementNo = element;
  StationNoText = QString::number(number);
  SectionDistText = QString::number(interval);
  SingleDistText = QString::number(single, 'g', QLocale::FloatingPointShortest);
  FillGrid();
  IpDisp();
  // Just a line loaded as ordinary element rows can be compared with stored rows; a fitted line or
  // the view converted by mode 1 has none.
  if (IP_Disp == 0 && mode == 0 && item == 3) {
    // A line that 確定 could not store again as the grid shows it (a shape
    // the rows cannot be typed in, a value they cannot hold) is said so
    // now: unchanged, its rows stay as they are stored.
    loadedLine_ = stored;
    QString reason;
    gridKeepsLoadedRows_ = GridKeepsLoadedRows(reason);
    // Taken after the trial run, so it matches the grid as the user finds it. The comparison at
    // confirmation is made against this list.
    loadedGrid_ = GridContents();
    if (!gridKeepsLoadedRows_) {
      SetBusyCursor(0);
      Warn(windowTitle(), QStringLiteral("ライン ") + name +
                              QStringLiteral(" の要素は、この画面では確定できない形で設定されています。\r\n") +
                              reason + QStringLiteral("\r\n") +
                              QStringLiteral("要素を変更せずに確定すると、要素は設定のまま残ります。"));
      SetBusyCursor(11);
    }
  }
}

// Shows rows_, the station members and the base point of record_ in the controls. The modes are
// derived first, because the mode cells and the cell states both depend on them.
void frmDokuritu::FillGrid() {
  const int n = LineRowCount;
  DeriveModes(n);
  for (int r = 1; r <= n; ++r) {
    const Row& row = rows_[r];
    const int mode = row.mode;
    if (r == 1) {
      vaSpread1->setComboIndex(1, 1, mode == 1 ? 0 : mode == 3 ? 1 : 2);
      vaSpread1->setText(2, 1, row.x.trimmed());
      vaSpread1->setText(3, 1, row.y.trimmed());
    } else {
      vaSpread1->setComboIndex(1, r, mode >= 1 && mode <= 3 ? mode - 1 : 3);
      vaSpread1->setText(2, r, row.x.trimmed());
      vaSpread1->setText(3, r, row.y.trimmed());
      vaSpread1->setText(6, r, row.radiusStart.trimmed());
      vaSpread1->setText(7, r, row.radiusEnd.trimmed());
      vaSpread1->setText(8, r, row.parameter.trimmed());
      vaSpread1->setText(4, r, row.length.trimmed());
      const int kind = row.elementType;
      // Type 3 has no entry of its own and is shown as index 2. It is then read back as type 2, a
      // difference that the trial run in Data_Disp brings to light.
      vaSpread1->setComboIndex(5, r, kind <= 2 ? kind : kind == 3 ? 2 : kind - 1);
    }
    SetRowCellStates(r);
  }
  {
    const QSignalBlocker block(txtStationElementNo);
    txtStationElementNo->setText(QString::number(StationElementNo));
  }
  Check1->setChecked(StationElementNo != 0 || Check1->isChecked());
  const QString stationTexts[] = {StationNoText, SectionDistText, SingleDistText};
  for (int i = 1; i <= 3; ++i) {
    // The members hold the values already. Without the block, writing the boxes would send the
    // texts back into the members they came from.
    const QSignalBlocker block(txtStationParms[i]);
    txtStationParms[i]->setText(stationTexts[i - 1].trimmed());
  }
  if (record_.method != 0) {
    chkZahyoHenkan->setChecked(true);
    const int method = record_.method;
    optKijunten[std::clamp(method, 1, 3)]->setChecked(true);
    // setChecked does not emit clicked, so the handler is called directly. It comes before the
    // boxes are filled because it can clear the section distance label.
    optKijunten_Click(std::clamp(method, 1, 3));
    if (method == 1) {
      txtCoordinate[1]->setText(Form15(record_.value1));
      txtCoordinate[2]->setText(Form15(record_.value2));
    } else {
      auto& boxes = method == 2 ? txtPointOnLine : txtSokOnLine;
      boxes[1]->setText(record_.baseName.trimmed());
      boxes[2]->setText(QString::number(record_.number));
      boxes[3]->setText(Form10(record_.value1));
      if (method == 3) {
        TextArg base = TextArg::name(record_.baseName);
        int32_t e = 0, no = 0, interval = 0;
        double single = 0;
        // The label is looked up again, as the section distance belongs to the base line's
        // stations and is not part of this line's record.
        if (qx().GETSTAL(base.data(), &e, &no, &interval, &single) == 0) lblSecLen->setText(QString::number(interval));
      }
    }
    optSign[record_.degrees < 0 ? 2 : 1]->setChecked(true);
    txtDegree[1]->setText(QString::number(std::abs(record_.degrees)));
    txtDegree[2]->setText(QString::number(std::abs(record_.minutes)));
    txtDegree[3]->setText(Form10(std::fabs(record_.seconds)));
    txtElement[1]->setText(QString::number(record_.element));
    txtElement[2]->setText(Form10(record_.distance));
  } else {
    chkZahyoHenkan->setChecked(false);
  }
  chkZahyoHenkan_Click();
}

void frmDokuritu::FocusGrid(int16_t, int16_t) { vaSpread1->setFocus(); }

// ---- Name box ----

bool frmDokuritu::CheckNameLength() {
  int16_t length = 0;
  const QString typed = txtLineName->text();
  const QString trimmed = TrimToBytes(typed.trimmed(), length);
  if (CutBytes(trimmed, 5) == typed) return true;
  ShowMessage(QString(), kNameLengthMsg, MsgIcon::None);
  return false;
}

// Runs when the name box takes the focus. A picked name that is not to be asked about is loaded at
// once and remembered first, so that leaving the box does not load it a second time.
void frmDokuritu::nameFocusIn() {
  TakePickedName(txtLineName);
  const PickedName& picked = guiState().pickedName;
  int16_t length = 0;
  txtLineName->setText(TrimToBytes(txtLineName->text(), length));
  if (picked.noAsk) {
    lastLoadedName_ = txtLineName->text();
    Data_Disp(0);
  } else if (!txtLineName->text().isEmpty() && loadPending_ == 1) {
    Data_Disp(0);
  }
}

// Decides whether the name in the box still has to be loaded. Loading itself waits until the grid
// or a station control takes the focus, so going to a button does not bring up the question.
// Leaving for 取消 changes nothing.
void frmDokuritu::nameFocusOut() {
  QWidget* receiving = QApplication::focusWidget();
  if (receiving == Command2[2]) return;
  const QString name = LineName();
  if (name.isEmpty()) {
    loadPending_ = 0;
    lastLoadedName_.clear();
  } else if (name != lastLoadedName_.trimmed()) {
    loadPending_ = 1;
    lastLoadedName_ = name;
  } else {
    loadPending_ = 0;
  }
}

// Attaches the checks and focus actions to the controls. A leave action returning false refuses to
// let the control go; the enter actions keep the picked name and the last input control up to
// date.
void frmDokuritu::InstallFocusSteps() {
  checks_ = new FieldChecks(this);
  checks_->setCancelButton(Command2[2]);
  checks_->onEnter(txtLineName, [this] { nameFocusIn(); });
  checks_->onLeave(txtLineName, [this] {
    // A form that is closing must not be held back by a wrong name.
    if (unloading_) return true;
    if (!CheckNameLength()) return false;
    nameFocusOut();
    return true;
  });
  // The station boxes: whole numbers for the station and the section
  // distance, a real for the single distance.
  // The station number and the section distance are five columns of the
  // station card each.
  checks_->addWholeNumber(txtStationParms[1], kFiveColumnLowest, kFiveColumnHighest,
                          WholeNumberRangeText(QStringLiteral("測点番号")));
  checks_->addWholeNumber(txtStationParms[2], kFiveColumnLowest, kFiveColumnHighest,
                          WholeNumberRangeText(QStringLiteral("区間距離")));
  checks_->add(txtStationParms[3], QStringLiteral("F"));
  for (int i = 1; i <= 3; ++i) {
    checks_->onEnter(txtStationParms[i], [this, i] {
      txtStationParms[i]->setText(txtStationParms[i]->text().trimmed());
      ClearPickedName();
      guiState().lastInputControl = txtStationParms[i];
      if (loadPending_ == 1 && !LineName().isEmpty()) Data_Disp(0);
    });
  }
  checks_->onLeave(txtStationElementNo, [this] { return stationElementLeft(); });
  checks_->onLeave(txtSokOnLine[1], [this] { return baseLineLeft(); });
  // The station check box shows a newly typed line's stored definition.
  checks_->onEnter(Check1, [this] {
    ClearPickedName();
    guiState().lastInputControl = Check1;
    if (loadPending_ == 1 && !LineName().isEmpty()) Data_Disp(0);
  });
  // The base line names take a picked name; every other control clears it.
  for (QLineEdit* box : {txtPointOnLine[1], txtSokOnLine[1]}) checks_->onEnter(box, [box] { TakePickedName(box); });
  std::vector<QWidget*> others{chkZahyoHenkan, txtStationElementNo, txtPointOnLine[2], txtPointOnLine[3],
                               txtSokOnLine[2],  txtSokOnLine[3],     txtCoordinate[1],  txtCoordinate[2],
                               txtElement[1],    txtElement[2],       optSign[1],        optSign[2]};
  for (int i = 1; i <= 3; ++i) others.insert(others.end(), {optKijunten[i], txtDegree[i]});
  for (int i = 1; i <= 7; ++i) others.push_back(Command2[i]);
  // These controls do not accept a picked name, so taking the focus discards one that is waiting.
  // They do not load a pending line either; that is left to the grid and the station controls.
  for (QWidget* control : others) {
    checks_->onEnter(control, [control] {
      ClearPickedName();
      guiState().lastInputControl = control;
    });
  }
}

// Accepts element numbers from 0 to the element limit, both included. This is a first check on
// leaving the box; CheckStations tests later whether the element has data.
bool frmDokuritu::stationElementLeft() {
  const double value = Val(txtStationElementNo->text().trimmed());
  if (value >= 0 && value <= guiState().limits.maxen) return true;
  Warn(windowTitle(), QStringLiteral("最大要素数を超えています。NO.") + txtStationElementNo->text());
  return false;
}

// Fetches the section distance of the base line for the label that CheckBasePoint reads later. A
// line without stations clears the label and holds the focus, unless the user is moving to one of
// the other two methods, for which this name is not needed.
bool frmDokuritu::baseLineLeft() {
  QString t = txtSokOnLine[1]->text();
  if (CheckInputText(t, QStringLiteral("A")) != 0) {
    TextArg base = TextArg::name(t);
    int32_t e = 0, no = 0, interval = 0;
    double single = 0;
    if (qx().GETSTAL(base.data(), &e, &no, &interval, &single) == 0) {
      lblSecLen->setText(QString::number(interval));
      return true;
    }
    lblSecLen->clear();
    QWidget* to = QApplication::focusWidget();
    if (to == optKijunten[1] || to == optKijunten[2]) return true;
    Warn(windowTitle(), QStringLiteral("ライン ") + txtSokOnLine[1]->text() + QStringLiteral(" は、測点を持ちません。") +
                            QStringLiteral("測点を設定するか、別の基準ライン名を入力して下さい。"));
    return false;
  }
  lblSecLen->clear();
  return true;
}

// ---- Commands ----

bool frmDokuritu::NeedName(QString& name) {
  name = LineName();
  if (name.isEmpty()) {
    SetBusyCursor(0);
    Beep();
    Warn(windowTitle(), QStringLiteral("ﾗｲﾝ名を入力してください。"));
    txtLineName->setFocus();
    return false;
  }
  if (!CheckNameLength()) {
    SetBusyCursor(0);
    txtLineName->setFocus();
    return false;
  }
  return true;
}

void frmDokuritu::Command2_Click(int index) {
  try {
    QString name;
    switch (index) {
      // This case and the delete command return directly, as they handle the grid menu items
      // themselves or leave them alone. The other commands go on to switch off Copy and Delete
      // after the switch.
      case 1: OkCommand(); return;
      case 2:
        ClearPickedName();
        guiState().lastInputControl = nullptr;
        Unload();
        break;
      case 3: {
        if (!NeedName(name)) return;
        if (CheckLineRoom(FitName5(name)) < 0) {
          LineLimitMsg();
          return;
        }
        {
          BusyCursor busy;
          // The brace around this ends the busy cursor before the check for stored stations, which
          // may show a message.
          if (CheckAll() != 0) return;
        }
        // Breaks and ranges extend the stored station definition: before the
        // line's 確定 they could not be stored, so the form does not open.
        if (!frmFukusoku::StationsStored(name)) {
          frmFukusoku::StationsNotStoredMsg();
          return;
        }
        BusyCursor busy;
        // The form this one holds comes forward as it stands; a new one reads the line.
        auto* form = qobject_cast<frmFukusoku*>(fukusoku_.data());
        // A hidden form may belong to an earlier opening, so it is not reused; a visible one may
        // hold unfinished input and is brought forward without loading again.
        if (!form || !form->isVisible()) {
          form = new frmFukusoku(this);
          fukusoku_ = form;
          form->ParentForm = this;
          form->Load();
        }
        ShowOwnedForm(form);
        break;
      }
      case 4: {
        if (!NeedName(name)) return;
        BusyCursor busy;
        int16_t badRow = 0, lastDataRow = 0;
        // The result is left aside on purpose of the command: the IP form may open with an
        // incomplete table. The call still clears the element values of row 1 and, when the rows
        // are complete, sets the row count.
        CheckRows(badRow, lastDataRow);
        // One instance, kept: it loads again for the line at its next showing.
        auto* form = qobject_cast<frmIPSuri*>(ipSuri_.data());
        if (!form) {
          form = new frmIPSuri(this);
          ipSuri_ = form;
        }
        form->setParentForm(this);
        form->setLineName(CutBytes(name, 5));
        ShowOwnedForm(form);
        break;
      }
      case 5: DeleteCommand(); return;
      case 6:
        if (IP_Disp == -1) {
          // The IP-fitting list of the line in the result window.
          MDIForm1* main = MDIForm1::instance();
          int32_t status = 0;
          if (main && main->MakeVariousList && main->ResultShow) {
            main->MakeVariousList(status, 3, LineName());
            if (status == 0) main->ResultShow();
          }
        } else {
          ShowMessage(QString(), QStringLiteral("IP摺付データが設定されていません。"), MsgIcon::None);
        }
        break;
      case 7:
        if (!NeedName(name)) return;
        // Mode 1 shows the resolved points of the stored line as ordinary rows. Nothing is written
        // until 確定.
        Data_Disp(1);
        break;
      default: return;
    }
    SetGridItemEnabled(GridAxis::Rows, GridCommand::Copy, false);
    SetGridItemEnabled(GridAxis::Rows, GridCommand::Delete, false);
  } catch (...) {
    // An error may have left a command half way with the busy cursor on, so it is reset before the
    // report is shown.
    SetBusyCursor(0);
    ReportError(RunTimeError::current(), this, QStringLiteral("command2_click"));
  }
}

// Confirms the form: checks first, then the line, its stations and the pending extension. Nothing
// is stored unless the checks pass. If the stations or the extension are refused the form stays
// open, but a line stored before that remains stored and is redrawn.
void frmDokuritu::OkCommand() {
  // The line and what its ＩＰ摺付 and 測点拡張設定 stored make one undo step.
  const UndoStepGroup oneStep(this);
  SetBusyCursor(11);
  QString name;
  if (!NeedName(name)) return;
  if (CheckLineRoom(FitName5(name)) < 0) {
    SetBusyCursor(0);
    LineLimitMsg();
    return;
  }
  // The IP fitting view shows the elements the library fitted from the IP
  // table, in locked cells that read as empty: the rows it loaded stand as
  // they are, and only the stations are checked and stored.
  if (showsFittedLine_) {
    if (CheckStations(LineRowCount) != 0) {
      SetBusyCursor(0);
      return;
    }
  } else {
    const int last = std::min(vaSpread1->dataRowCount(), maxRows_);
    // The rows are read once more as mode changes, so the modes shown in the grid count and values
    // typed last are included. Top to bottom is the required order, because a row may set the
    // length flag of the one below.
    for (int r = 1; r <= last; ++r) ReadGridRow(1, r);
    if (CheckAll() != 0) {
      SetBusyCursor(0);
      return;
    }
  }
  bool lineStored = false;
  if (!showsFittedLine_) {
    const int16_t stored = StoreLine(name);
    if (stored < 0) {
      SetBusyCursor(0);
      return;
    }
    lineStored = stored == 0;
  }
  // Without the check mark, stations stored earlier are removed. Both calls return 1 when there
  // was nothing to change, which counts as success but asks for no redraw.
  const int16_t stations = Check1->isChecked() ? StoreStations(name) : DeleteStations(name);
  // What 測点拡張設定 confirmed is part of this change, stored with the
  // stations; without stations there is nothing to extend.
  bool extensionStored = false, extensionRefused = false;
  // The extension is put on top of the stored stations, so it waits until those were accepted.
  if (stations >= 0 && pendingExtension_) {
    if (!Check1->isChecked()) pendingExtension_.reset();
    else if (StorePendingExtension()) extensionStored = true;
    else extensionRefused = true;
  }
  const bool done = stations >= 0 && !extensionRefused;
  if (done) {
    ClearPickedName();
    guiState().lastInputControl = nullptr;
    // The form deletes itself on closing, but Qt does that later from the event loop, so the
    // remaining lines may still use it.
    Unload();
  }
  // The view, the tree and the undo snapshot follow whatever was stored,
  // also when the stations were refused and the form stays open; where
  // nothing was stored, nothing follows.
  if (stations == 0 || lineStored || extensionStored) {
    RedrawAfterChange();
  }
  SetBusyCursor(0);
  if (done) {
    SetGridItemEnabled(GridAxis::Rows, GridCommand::Copy, false);
    SetGridItemEnabled(GridAxis::Rows, GridCommand::Delete, false);
  }
}

// Removes the line after a question, its stations first. If the library refuses the line, the
// stations are put back and the form stays open with its contents.
void frmDokuritu::DeleteCommand() {
  const UndoStepGroup oneStep(this);
  QString name;
  if (!NeedName(name)) return;
  if (ShowMessage(windowTitle(), FitName5(name) + QStringLiteral(" を削除しますか。"), MsgIcon::Question,
                  MsgButtons::YesNo, 2) != MsgAnswer::Yes)
    return;
  // The whole station item is kept so that a refused delete of the line can
  // put it back: a refused delete changes nothing.
  TextArg line = TextArg::name(name);
  constexpr int kSlots = 16;
  int32_t element = 0, number = 0, interval = 0, displayMode = 0, breakCount = 0, rangeCount = 0;
  double remainder = 0;
  std::array<int32_t, kSlots> kinds{}, startNo{}, endNo{}, rStartNo{}, rEndNo{};
  std::array<double, kSlots> startRem{}, endRem{}, rStartRem{}, rEndRem{};
  QByteArray left(5 * kSlots, ' '), right(5 * kSlots, ' ');
  // Remembers whether there was something to restore; without it a refused delete would write
  // empty stations to a line that had none.
  const bool hadStations =
      qx().GETSTALALL(line.data(), &element, &number, &interval, &remainder, &displayMode, kinds.data(),
                      startNo.data(), startRem.data(), endNo.data(), endRem.data(), &breakCount, left.data(),
                      right.data(), rStartNo.data(), rStartRem.data(), rEndNo.data(), rEndRem.data(),
                      &rangeCount) == 0;
  // A line without stations returns 1 and goes on; a refused station delete stops here, with the
  // line untouched.
  if (DeleteStations(name) < 0) return;
  int32_t result = 0;
  {
    BusyCursor busy;
    result = qx().DELLINITP(line.data());
    if (result != 0 && hadStations) {
      int32_t mode = 1;
      qx().PUTSTALALL(line.data(), &element, &number, &interval, &remainder, &displayMode, kinds.data(),
                      startNo.data(), startRem.data(), endNo.data(), endRem.data(), &breakCount, left.data(),
                      right.data(), rStartNo.data(), rStartRem.data(), rEndNo.data(), rEndRem.data(), &rangeCount,
                      &mode);
    }
  }
  // Past this point the line is gone, so the form is emptied, closed and the view redrawn. Before
  // it, nothing of the form has been changed.
  if (result != 0) return;
  pendingExtension_.reset();
  ClearForm();
  Check1->setChecked(false);
  txtStationElementNo->setText(QStringLiteral("0"));
  DisableStations();
  loadPending_ = 0;
  lastLoadedName_.clear();
  ClearPickedName();
  guiState().lastInputControl = nullptr;
  Unload();
  RedrawAfterChange();
}

// Closes the forms opened from here before this one, since they work with it as their parent form.
void frmDokuritu::Unload() {
  if (fukusoku_) fukusoku_->close();
  if (ipSuri_) ipSuri_->close();
  close();
}

// Keeps what the extension form confirmed until this form's own 確定; a later confirmation replaces
// an earlier one. Closing the form discards it.
void frmDokuritu::KeepPendingExtension(const StationExtensionRecord& record) { pendingExtension_ = record; }

void frmDokuritu::DropPendingExtension() { pendingExtension_.reset(); }

// Gives the waiting extension if it belongs to the named line, else null. Names are compared after
// fitting to five bytes and trimming. The pointer refers to the member and is valid until the
// extension is stored, replaced or dropped.
const StationExtensionRecord* frmDokuritu::PendingExtension(const QString& line) const {
  if (!pendingExtension_ || FitName5(pendingExtension_->line).trimmed() != FitName5(line).trimmed()) return nullptr;
  return &*pendingExtension_;
}

// Returns true when nothing is waiting, so there is no special case for the caller. After a
// refusal the record is kept, and the user can correct the stations and confirm again.
bool frmDokuritu::StorePendingExtension() {
  if (!pendingExtension_) return true;
  if (pendingExtension_->Put() != 0) {
    // The stations as stored now do not take it: the form stays open.
    if (!frmFukusoku::StationsStored(pendingExtension_->line))
      frmFukusoku::StationsNotStoredMsg(QStringLiteral("確定できません。"));
    else
      CannotFixMsg();
    return false;
  }
  pendingExtension_.reset();
  return true;
}

void frmDokuritu::closeEvent(QCloseEvent* event) {
  // Set first: from here on showSingle passes this form over and the name box no longer holds the
  // focus back.
  unloading_ = true;
  // Left without 確定: what 測点拡張設定 confirmed goes with it.
  if (fukusoku_) fukusoku_->close();
  pendingExtension_.reset();
  // Counterpart of showEvent, which hid the opening form. Without such a form the focus goes back
  // to the main window, if there is one.
  if (ParentForm) ParentForm->show();
  else if (MDIForm1* window = MDIForm1::instance()) HandFocusBack(window, this);
  SetGridItemEnabled(GridAxis::Rows, GridCommand::Paste, false);
  guiState().lastInputControl = nullptr;
  IP_Disp = 0;
  if (fukusoku_) fukusoku_->close();
  if (ipSuri_) ipSuri_->close();
  event->accept();
}

void frmDokuritu::showEvent(QShowEvent* event) {
  // The form that opened this one stays hidden while it is open.
  if (ParentForm && ParentForm != this) ParentForm->hide();
  QWidget::showEvent(event);
}

void RegisterDokuritu(MDIForm1& window) {
  window.registerDialog(QStringLiteral("mnuDokuritu"), [](QWidget* owner) { frmDokuritu::showSingle(owner); });
  // Independent lines and lines placed on another line open from their name
  // as a new instance of their own, in the normal view.
  const DefinitionDialogFactory openLine = [](QWidget* owner, QWidget* parentForm) -> QWidget* {
    // A new form is made for each opening, unlike the menu, which goes through showSingle. The
    // caller shows it, and ParentForm has to be set before that, because showEvent hides that
    // form.
    auto* form = new frmDokuritu(owner);
    form->IP_Disp = 0;
    form->ParentForm = parentForm;
    return form;
  };
  RegisterDefinitionDialog(1, openLine);
  RegisterDefinitionDialog(4, openLine);
}

}  // namespace qxgui
