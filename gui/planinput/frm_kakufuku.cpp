#include "planinput/frm_kakufuku.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

#include "foundation/busy_cursor.h"
#include "foundation/byte_text.h"
#include "foundation/call_layer.h"
#include "foundation/definition_records.h"
#include "foundation/grid_commands.h"
#include "foundation/gui_state.h"
#include "foundation/library_binding.h"
#include "foundation/message_box.h"
#include "foundation/messages.h"
#include "foundation/runtime.h"
#include "foundation/spread_grid.h"
#include "foundation/utilities.h"
#include "mainwindow/mdi_form1.h"
#include "planinput/pelux_shared.h"

namespace qxgui {

namespace {

const QString kKakufukuCaption = QStringLiteral("拡幅ﾗｲﾝ（変化点による設定）");
const QStringList kDirectionItems{QStringLiteral("要素始点から順方向"), QStringLiteral("要素終点から逆方向")};
const QStringList kKakufukuKindItems{QStringLiteral("1次"), QStringLiteral("4次"), QStringLiteral("逆4次"),
                             QStringLiteral("正弦")};
// The code sent for each kind item: first order goes as 0.
const char* const kKakufukuKindCodes[] = {"0", "4", "-4", "7"};
constexpr int kShownRows = 6;
// Distances and amounts below this count as zero in the trailing rows.
constexpr double kZeroAmount = 1e-6;

// The list item of a stored kind code: every code but 4, -4 and 7 is first order.
int KindItem(int32_t code) { return code == 4 ? 1 : code == -4 ? 2 : code == 7 ? 3 : 0; }

}  // namespace

frmKakufuku::frmKakufuku(QWidget* owner) : WideningLineForm(owner, QStringLiteral("frmKakufuku"), kKakufukuCaption) {
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(BuildNameRow());
  auto* body = new QHBoxLayout;
  maxen_ = std::clamp<int32_t>(guiState().limits.maxen, 1, 200);
  vaSpread1 = new SpreadGrid(this);
  vaSpread1->setObjectName(QStringLiteral("vaSpread1"));
  vaSpread1->setMaxCols(kColumns);
  vaSpread1->setMaxRows(maxen_);
  const QStringList headers{QStringLiteral("要素番号"), QStringLiteral("方向"), QStringLiteral("距離"),
                            QStringLiteral("拡幅量"), QStringLiteral("拡幅種類")};
  const int widths[] = {8, LenAnsi(kDirectionItems.at(0)) + 3, 10, 10, 9};
  for (int c = 1; c <= kColumns; ++c) {
    vaSpread1->setColumnHeader(c, headers.at(c - 1));
    vaSpread1->setColWidthChars(c, widths[c - 1] + 1);
  }
  vaSpread1->setCellType(kDirection, SpreadGrid::kAll, CellType::ComboList);
  vaSpread1->setComboItems(kDirection, SpreadGrid::kAll, kDirectionItems);
  vaSpread1->setCellType(kKind, SpreadGrid::kAll, CellType::ComboList);
  vaSpread1->setComboItems(kKind, SpreadGrid::kAll, kKakufukuKindItems);
  for (int c : {kDistance, kWidening}) vaSpread1->setMaxLength(c, SpreadGrid::kAll, 10);
  vaSpread1->setRowHeaderWidthChars(4);
  vaSpread1->setMinimumSize(vaSpread1->widthForAllColumns(),
                            vaSpread1->lineHeight() * (kShownRows + 1) + 2 * vaSpread1->view()->frameWidth());
  body->addWidget(vaSpread1, 1);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(Command2[0]);
  buttons->addWidget(Command2[1]);
  buttons->addStretch();
  buttons->addWidget(Command2[2]);
  body->addLayout(buttons);
  layout->addLayout(body, 1);
  connect(vaSpread1, &SpreadGrid::changed, this, [this](int col, int row) { CheckCell(col, row); });
  connect(vaSpread1, &SpreadGrid::leaveCell, this, [this](int, int, int, int, bool* cancel) {
    if (CancelLeave != -1) return;
    *cancel = true;
    CancelLeave = 0;
  });

  GridCommandForm::Options options;
  options.insertQuestion = kAskRowDelete;
  gridForm_ = new GridCommandForm(this, vaSpread1, options);
  gridForm_->recheckLines = [this](int first, int last) { CheckRows(first, last); };
  gridForm_->acceptFocus = [] {
    ClearPickedName();
    SaveActiveControl();
    return true;
  };
  setTabOrderOf({Text7, Text1, vaSpread1, Command2[0], Command2[1], Command2[2]});
  Load();
}

frmKakufuku* frmKakufuku::showSingle(QWidget* owner) { return DefinitionForm::showSingle<frmKakufuku>(owner); }

void frmKakufuku::Load() {
  const size_t rows = static_cast<size_t>(maxen_) + 1;
  for (auto* column : {&ElementNo, &MoveDirection, &MoveDistance, &WideningAmount, &WideningKind})
    column->assign(rows, QString());
  CenterInMdi(this);
  ResetNames();
  ClearGridRequests(GridAxis::Rows, {GridCommand::Copy, GridCommand::Paste, GridCommand::Delete});
  vaSpread1->setMaxRows(maxen_);
  LockFirstKind();
  StdRowHeight = vaSpread1->rowHeight(1);
  gridForm_->setStandardSize(StdRowHeight);
}

// ---- The grid ----

void frmKakufuku::ApplyBaseLock(int16_t flag) {
  baseLocked_ = flag == 1;
  for (int c : {kElement, kDirection, kDistance, kKind}) LockCells(c, SpreadGrid::kAll, baseLocked_);
  LockFirstKind();
  LockLaterAmounts();
}

// Locked cells are grey with their texts kept and shown.
void frmKakufuku::LockCells(int col, int row, bool locked) {
  vaSpread1->setLocked(col, row, locked);
  vaSpread1->setForeColor(col, row, locked ? QPalette().color(QPalette::ButtonText) : QColor(Qt::black));
  vaSpread1->setBackColor(col, row, locked ? SpreadGrid::buttonFaceColor() : QColor(Qt::white));
}

// With the element, direction and distance locked every change point lies
// on element 0, which the calculation takes only for the first one (at the
// base line's start): on such a base the line has one change point, and
// only row 1's amount is open. The amounts of later rows are kept, grey.
void frmKakufuku::LockLaterAmounts() {
  LockCells(kWidening, SpreadGrid::kAll, baseLocked_);
  if (baseLocked_) LockCells(kWidening, 1, false);
}

// Row 1 has no widening kind: its cell is locked, grey and empty.
void frmKakufuku::LockFirstKind() {
  vaSpread1->clearText(kKind, 1, kKind, 1);
  vaSpread1->setReadOnlyBlock(kKind, 1, kKind, 1);
}

void frmKakufuku::SetKindCellState(int row) {
  if (row == 1) {
    LockFirstKind();
  } else if (!baseLocked_ && vaSpread1->locked(kKind, row)) {
    vaSpread1->setLocked(kKind, row, false);
    vaSpread1->setBlockColors(kKind, row, kKind, row, Qt::black, Qt::white);
  }
}

bool frmKakufuku::CheckCell(int col, int row) {
  if (row < 1 || row > maxen_) return true;
  const size_t r = static_cast<size_t>(row);
  QString text = vaSpread1->text(col, row);
  QString failure;
  switch (col) {
    case kElement: {
      const int checked = CheckInputText(text, QStringLiteral("I"));
      // An integer beyond the whole numbers lies above 99 as well.
      const bool beyond = WrittenBeyondWholeNumbers(text);
      if (checked == kCheckInvalid && !beyond) {
        failure = QStringLiteral("整数値のﾃﾞｰﾀを期待しています。");
      } else if ((checked == kCheckValid || beyond) && (Val(text) < 1 || Val(text) > 99)) {
        failure = QStringLiteral("要素番号の範囲は1から99までです。");
      } else {
        ElementNo[r] = vaSpread1->text(col, row);
      }
      break;
    }
    case kDirection:
    case kKind: {
      // An empty list cell, or one that holds no item of its list, shows and
      // counts as its first item (row 1's kind cell stays empty).
      int item = vaSpread1->comboIndex(col, row);
      const int items = col == kDirection ? 2 : 4;
      if (item < 0 || item >= items) {
        if (col == kDirection || row > 1) vaSpread1->setComboIndex(col, row, 0);
        item = 0;
      }
      (col == kDirection ? MoveDirection : WideningKind)[r] =
          col == kDirection ? QString::number(item) : QString::fromLatin1(kKakufukuKindCodes[item]);
      break;
    }
    case kDistance:
    case kWidening:
      if (CheckInputText(text, QStringLiteral("F")) == kCheckInvalid)
        failure = QStringLiteral("実数値のﾃﾞｰﾀを期待しています。");
      else (col == kDistance ? MoveDistance : WideningAmount)[r] = vaSpread1->text(col, row);
      break;
    default: return true;
  }
  if (failure.isEmpty()) {
    // A mended cell leaves as any other.
    if (row == vaSpread1->activeRow() && col == vaSpread1->activeCol()) CancelLeave = 0;
    SetKindCellState(row);
    return true;
  }
  // The array keeps its text and the cell the refused one, for the user to
  // mend: the grid holds the user in it.
  Warn(failure);
  raise();
  vaSpread1->setActiveCell(col, row);
  CancelLeave = -1;
  vaSpread1->refuseText(col, row);
  return false;
}

void frmKakufuku::CheckRows(int first, int last) {
  for (int r = std::max(1, first); r <= std::min(last, maxen_); ++r)
    for (int c = 1; c <= kColumns; ++c) CheckCell(c, r);
  // Rows inserted or moved up to row 1 take the amount lock of their place.
  LockLaterAmounts();
}

int frmKakufuku::LastUsedRow() {
  for (int r = maxen_; r >= 1; --r) {
    const size_t i = static_cast<size_t>(r);
    for (QString* text : {&ElementNo[i], &MoveDirection[i]})
      if (*text == QStringLiteral("0")) text->clear();
    for (QString* text : {&MoveDistance[i], &WideningAmount[i]})
      if (std::fabs(Val(*text)) < kZeroAmount) text->clear();
    if (HasText(ElementNo[i] + MoveDirection[i] + MoveDistance[i] + WideningAmount[i])) return r;
  }
  return 0;
}

void frmKakufuku::ClearRowArrays(int first) {
  for (int r = first; r <= maxen_; ++r) {
    const size_t i = static_cast<size_t>(r);
    for (auto* column : {&ElementNo, &MoveDirection, &MoveDistance, &WideningAmount, &WideningKind})
      (*column)[i].clear();
  }
}

// ---- The base line ----

int16_t frmKakufuku::CheckBaseLine(const QString& name, int16_t ask) {
  TextArg base = TextArg::name(name);
  int32_t list = 0, item = 0, sub = 0;
  qx().GETKIND(base.data(), &list, &item, &sub);
  if (list == 1 && (item == 3 || item == 57)) {
    ApplyBaseLock(0);
    return 0;
  }
  if (list == 1) {
    const int used = LastUsedRow();
    if (used > 0 && ask == 1 &&
        Ask(QStringLiteral("拡幅基準ラインが独立ライン以外のラインです。この場合、拡幅量以外の項目を入力する"
                                   "ことはできません。\r\n現在入力されている要素番号、移動方向、移動距離、拡幅種類を"
                                   "削除してよろしいですか？"), 1) != MsgAnswer::Yes)
      return -1;
    // A stored definition keeps its points (the load does not ask): what
    // the locked columns show of them is stored again as shown.
    if (used > 0 && ask == 1) {
      for (int c : {kElement, kDirection, kDistance, kKind}) vaSpread1->clearText(c, 1, c, maxen_);
      for (int r = 1; r <= maxen_; ++r) {
        const size_t i = static_cast<size_t>(r);
        for (auto* column : {&ElementNo, &MoveDirection, &MoveDistance, &WideningKind}) (*column)[i].clear();
      }
    }
    ApplyBaseLock(1);
    return 0;
  }
  if (ask != 1) return 0;
  Warn(QStringLiteral("拡幅基準ライン名に設定済のライン名を入力して下さい。"));
  return -1;
}

bool frmKakufuku::BaseLineLeft() {
  const QString name = Text1->text();
  // Entered and left without a change: the points stay as they are (the
  // question about clearing them is for a new base line).
  if (!acceptedBase_.trimmed().isEmpty() && name.trimmed() == acceptedBase_.trimmed()) return true;
  if (CheckLineName(name) == 1) {
    TextArg base = TextArg::name(name);
    int32_t list = 0, item = 0, sub = 0;
    if (qx().GETKIND(base.data(), &list, &item, &sub) != 0) return false;
    if (list == 1 && (item == 3 || item == 5 || item == 57)) {
      if (CheckBaseLine(name, 1) == -1) return false;
      BaseLineName = name;
      acceptedBase_ = name;
      return true;
    }
  }
  Warn(QStringLiteral("拡幅基準ライン名に設定済の独立ライン名または設定済の拡幅ライン名を入力して下さい。"));
  return false;
}

// ---- Loading ----

void frmKakufuku::LoadDefinition() {
  DefLineName = Text7->text();
  if (Lnchk(DefLineName, 1) != 0) {
    LoadPending = 0;
    return;
  }
  TextArg line = TextArg::name(DefLineName);
  const size_t n0 = static_cast<size_t>(maxen_);
  TextArg base(6);
  std::vector<int32_t> elements(n0), directions(n0), kinds(n0);
  std::vector<double> distances(n0), widenings(n0);
  int32_t n = 0, result = 0;
  {
    BusyCursor busy;
    result = qx().GETLIND(line.data(), base.data(), elements.data(), directions.data(), distances.data(),
                          widenings.data(), kinds.data(), &n);
  }
  if (result < 0) return StopLoad();
  if (!ShowStored()) return;
  LoadPending = 0;
  n = std::clamp<int32_t>(n, 0, maxen_);
  Text1->clear();
  BaseLineName = base.text(5);
  acceptedBase_ = BaseLineName;
  for (int r = 1; r <= n; ++r) {
    const size_t i = static_cast<size_t>(r), k = i - 1;
    ElementNo[i] = elements[k] == 0 ? QString() : QString::number(elements[k]);
    MoveDirection[i] = QString::number(directions[k]);
    MoveDistance[i] = RealText(distances[k]);
    WideningAmount[i] = RealText(widenings[k]);
    WideningKind[i] = QString::number(kinds[k]);
  }
  ClearRowArrays(n + 1);
  const QString baseName = BaseLineName;
  {
    const QSignalBlocker quiet(Text1);
    Text1->setText(baseName.trimmed());
  }
  Command2[0]->setFocus();
  CheckBaseLine(baseName, 0);
  vaSpread1->clearText(1, 1, kColumns, maxen_);
  for (int r = 1; r <= n; ++r) {
    const size_t i = static_cast<size_t>(r);
    vaSpread1->setText(kElement, r, ElementNo[i]);
    // A side or distance stored without an element shows too: the cell
    // shows what OK stores.
    if (RoundedNumber(ElementNo[i]) > 0 || RoundedNumber(MoveDirection[i]) != 0 || Val(MoveDistance[i]) != 0) {
      vaSpread1->setComboIndex(kDirection, r, RoundedNumber(MoveDirection[i]));
      vaSpread1->setText(kDistance, r, MoveDistance[i]);
    }
    vaSpread1->setText(kWidening, r, WideningAmount[i]);
    if (r == 1) LockFirstKind();
    else vaSpread1->setComboIndex(kKind, r, KindItem(RoundedNumber(WideningKind[i])));
  }
  loadedRows_ = n;
  loadedPoints_.clear();
  for (auto* column : {&ElementNo, &MoveDirection, &MoveDistance, &WideningAmount, &WideningKind})
    loadedPoints_.push_back(*column);
  if (baseLocked_ && ShapeBeyondBaseLock(n)) {
    Warn(QStringLiteral("ライン ") + DefLineName.trimmed() +
         QStringLiteral(" の変化点は、この画面では入力できない形で設定されています（拡幅基準ライン ") +
         BaseLineName.trimmed() +
         QStringLiteral(" が独立ライン以外のラインのため、入力できるのは1行目の拡幅量だけです）。\r\n"
                        "灰色で表示された項目は、設定のまま残ります。"));
    raise();
  }
}

// On a base that is no independent line the dialog takes row 1's amount
// only: anything else stored (an element, side or distance, a kind of a
// later point, a later point) is a shape it cannot take.
bool frmKakufuku::ShapeBeyondBaseLock(int rows) const {
  if (rows > 1) return true;
  for (int r = 1; r <= rows; ++r) {
    const size_t i = static_cast<size_t>(r);
    if (RoundedNumber(ElementNo[i]) != 0 || RoundedNumber(MoveDirection[i]) != 0 || Val(MoveDistance[i]) != 0)
      return true;
  }
  return false;
}

// Rows 2 .. n as the load filled them (the points of a stored definition).
bool frmKakufuku::LaterRowsAsLoaded(int rows) const {
  if (rows > loadedRows_ || loadedPoints_.size() != 5) return false;
  const std::vector<QString>* columns[] = {&ElementNo, &MoveDirection, &MoveDistance, &WideningAmount,
                                           &WideningKind};
  // By value: the last used row's zeros have been blanked on the way.
  for (int r = 2; r <= rows; ++r)
    for (size_t c = 0; c < 5; ++c) {
      const QString& now = (*columns[c])[static_cast<size_t>(r)];
      const QString& loaded = loadedPoints_[c][static_cast<size_t>(r)];
      const bool whole = c == 0 || c == 1 || c == 4;
      if (whole ? RoundedNumber(now) != RoundedNumber(loaded) : Val(now) != Val(loaded)) return false;
    }
  return true;
}

// ---- Buttons ----

void frmKakufuku::DisableRowItems() {
  SetGridItemEnabled(GridAxis::Rows, GridCommand::Insert, false);
  SetGridItemEnabled(GridAxis::Rows, GridCommand::Delete, false);
}

void frmKakufuku::Ok() {
  QString name;
  if (!NeedName(name)) return;
  if (CheckLineRoom(FitName5(name)) < 0) {
    LineLimitMsg();
    return;
  }
  int n = LastUsedRow();
  if (n > 1 && baseLocked_ && !LaterRowsAsLoaded(n)) {
    // Amounts typed in later rows before the base line was chosen.
    if (Ask(QStringLiteral("拡幅基準ラインが独立ライン以外のラインです。この場合、変化点は1点しか設定できません。"
                           "\r\n2行目以降に入力されている拡幅量を削除してよろしいですか？"), 2) != MsgAnswer::Yes)
      return;
    vaSpread1->clearText(kWidening, 2, kWidening, maxen_);
    for (int r = 2; r <= maxen_; ++r) WideningAmount[static_cast<size_t>(r)].clear();
    n = LastUsedRow();
  }
  if (n == 0) {
    Warn(QStringLiteral("ﾃﾞｰﾀが入力されていません。\r\n移動距離および拡幅量<|1E-6|は、0と解釈します。"));
    return;
  }
  for (int r = 1; r <= n; ++r) {
    const size_t i = static_cast<size_t>(r);
    if ((ElementNo[i] + MoveDirection[i] + MoveDistance[i] + WideningAmount[i] + WideningKind[i]).isEmpty()) {
      Warn(QStringLiteral("空白行があります。NO.") + QString::number(r));
      return;
    }
  }
  QString base = Text1->text().left(5);
  if (CheckInputText(base, QStringLiteral("A")) == kCheckEmpty) {
    Warn(QStringLiteral("基準ライン名が入力されていません。"));
    Text1->setFocus();
    return;
  }
  // The base line as the last calculation placed it: its element lengths.
  std::vector<double> lengths(static_cast<size_t>(maxen_) + 1, 0.0);
  int32_t m = 0;
  TextArg baseArg = TextArg::name(BaseLineName);
  if (qx().GETRESOLVEDLINE1(baseArg.data(), lengths.data(), &m) >= 0) {
    m = std::clamp<int32_t>(m, 0, maxen_);
    for (int r = 1; r <= n; ++r) {
      const size_t i = static_cast<size_t>(r);
      const double element = Val(ElementNo[i]);
      const int32_t e = RoundedNumber(ElementNo[i]);
      // Element 0 (none given) has no length; a number outside the line has none either.
      if (element > m || e < 0) {
        Warn(QStringLiteral("基準ラインに存在しない要素番号を設定しています。NO.") + QString::number(r));
        return;
      }
      const double length = e == 0 ? 0.0 : lengths[static_cast<size_t>(e - 1)];
      if (Val(MoveDistance[i]) > length) {
        Warn(QStringLiteral("移動距離が要素長を超えています。NO.") + QString::number(r));
        return;
      }
    }
  }
  const size_t rows = static_cast<size_t>(n);
  std::vector<int32_t> elements(rows), directions(rows), kinds(rows);
  std::vector<double> distances(rows), widenings(rows);
  for (size_t k = 0; k < rows; ++k) {
    elements[k] = RoundedNumber(ElementNo[k + 1]);
    directions[k] = RoundedNumber(MoveDirection[k + 1]);
    distances[k] = Val(MoveDistance[k + 1]);
    widenings[k] = Val(WideningAmount[k + 1]);
    kinds[k] = RoundedNumber(WideningKind[k + 1]);
  }
  TextArg line = TextArg::name(DefLineName);
  int32_t count = n, result = 0;
  {
    BusyCursor busy;
    result = PutLind(line.data(), baseArg.data(), elements.data(), directions.data(), distances.data(),
                     widenings.data(), kinds.data(), count);
  }
  if (result == -1) return;
  DisableRowItems();
  Finish();
}

void frmKakufuku::Delete() {
  QString name;
  if (!NeedName(name)) return;
  if (!DeleteLine(name, 2, [](char* line) { return qx().DELLIND(line); })) return;
  DefLineName.clear();
  BaseLineName.clear();
  acceptedBase_.clear();
  ClearRowArrays(1);
  {
    const QSignalBlocker quiet7(Text7), quiet1(Text1);
    Text7->clear();
    Text1->clear();
  }
  DisableRowItems();
  Finish();
}

void frmKakufuku::Cancel() {
  DisableRowItems();
  Unload();
}

void RegisterKakufuku(MDIForm1& window) {
  RegisterWideningDialog<frmKakufuku>(window, QStringLiteral("mnuKakufuku2"), 2);
}

}  // namespace qxgui
