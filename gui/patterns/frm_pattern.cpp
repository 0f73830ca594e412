/*
 * Runs the form that fills in a pattern template and hands the result to the library. ReadPattern
 * goes through the template file line by line: parameter lines become grid rows, and block lines
 * are collected in CardLines and DisplayLines. Each edit of the grid reads the template again in
 * mode 1, because the value of one row can decide how many later rows count. A stored instance
 * comes in through GridGotFocus and LoadPatternInstance, which fills the rows by position.
 * PutPatternData sends them back in that same order, with the block lines after their symbols have
 * been replaced by values.
 */
#include "patterns/frm_pattern.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>

#include <cmath>

#include "foundation/busy_cursor.h"
#include "foundation/byte_text.h"
#include "foundation/call_layer.h"
#include "foundation/definition_dispatch.h"
#include "foundation/error_log.h"
#include "foundation/gui_state.h"
#include "foundation/library_binding.h"
#include "foundation/message_box.h"
#include "foundation/run_time_error.h"
#include "foundation/runtime.h"
#include "foundation/spread_grid.h"
#include "foundation/utilities.h"
#include "mainwindow/mdi_form1.h"
#include "mainwindow/view_commands.h"
#include "patterns/frm_pattern_file_dlg.h"
#include "patterns/pattern_text.h"
#include "planview/crip.h"
#include "planview/dxf_line_data.h"
#include "planview/plan_view_state.h"
#include "planview/plot_line_table.h"

namespace qxgui {

namespace {

// The data kind under which RegisterPatternForms registers this form as a definition dialog.
constexpr int32_t kPatternDataKind = 36;
// Both the limits told to GETPATTERN and the size of the buffers it writes into, so the two must
// change together.
constexpr int32_t kLargestCount = 1000;
constexpr int kTemplateFileBytes = 1024;
// Cards go to the library end to end without separators, so each one must be padded to exactly
// this width.
constexpr int kCardBytes = 80;
// The library's range of an integer parameter.
constexpr int kIntLowest = -9999, kIntHighest = 99999;
// Tells which list took the last block line; StartRange puts a &FOR line into that same list.
enum BlockList { kNoList, kCardList, kDisplayList };

// The three tags that open a parameter row; all other lines leave the row number as it is.
const QString kIn = QStringLiteral("&IN"), kWork = QStringLiteral("&WORK"), kOut = QStringLiteral("&OUT");

// The form for new patterns, opened by the chooser.
QPointer<frmPattern>& NewPatternForm() {
  // The form deletes itself on closing, which sets this pointer to null, so the next template
  // chosen makes a new form.
  static QPointer<frmPattern> form;
  return form;
}

QString PatternFolder() { return guiState().folders.HomeFolder + QStringLiteral("/pattern"); }

}  // namespace

frmPattern::frmPattern(QWidget* owner)
    : QWidget(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                         Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("frmPattern"));
  setWindowTitle(QStringLiteral("パターンによる設定"));
  const double pixelsPerTwip = FormPixelsPerTwip(this);
  // Positions and sizes below are in twips and are scaled here to the screen's pixels.
  const auto place = [pixelsPerTwip](QWidget* control, int left, int top, int width, int height) {
    PlaceInTwips(control, pixelsPerTwip, {left, top, width, height});
  };
  txtTitle = new QLineEdit(this);
  txtTitle->setReadOnly(true);
  place(txtTitle, 0, 0, 6045, 375);
  Picture1 = new QLabel(this);
  Picture1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Picture1->setFrameShape(QFrame::Panel);
  Picture1->setFrameShadow(QFrame::Sunken);
  place(Picture1, 0, 360, 6060, 4560);
  txtExpl = new QPlainTextEdit(this);
  txtExpl->setReadOnly(true);
  place(txtExpl, 0, 4920, 6045, 1695);
  vaSpread1 = new SpreadGrid(this);
  vaSpread1->setGridFont(QFont(QStringLiteral("MS PGothic"), font().pointSize()));
  place(vaSpread1, 6090, 0, 5955, 5895);
  vaSpread1->setMaxCols(kActiveState);
  vaSpread1->setMaxRows(0);
  vaSpread1->setColumnHeader(kLabel, QStringLiteral("項目"));
  vaSpread1->setColumnHeader(kDefault, QStringLiteral("初期値"));
  vaSpread1->setColumnHeader(kValue, QStringLiteral("設定値"));
  vaSpread1->setRowHeaderWidthChars(3);
  vaSpread1->setColWidthChars(kLabel, 28);
  vaSpread1->setColWidthChars(kDefault, 11);
  vaSpread1->setColWidthChars(kValue, 11);
  // The columns from kSymbol on are the rows' working store: symbol, kind, flags, tag and state
  // are kept there as text and read back by the other methods.
  for (int col = kSymbol; col <= kActiveState; ++col) vaSpread1->setColHidden(col, true);
  // The position in this array is the index Command1_Click receives. It differs from the order on
  // the form, which by the left edges is 0, 3, 1, 2.
  const char* captions[] = {"削除", "確定", "取消", "展開"};
  const int lefts[] = {6240, 9270, 10680, 7620};
  for (int i = 0; i < 4; ++i) {
    Command1[i] = new QPushButton(QString::fromUtf8(captions[i]), this);
    Command1[i]->setAutoDefault(false);
    place(Command1[i], lefts[i], 6000, 1335, 615);
    connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
  }
  // Escape goes through the cancel button's click, so both take the same path.
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  escape->setContext(Qt::WindowShortcut);
  connect(escape, &QShortcut::activated, Command1[2], &QPushButton::click);
  // Only a stored instance can be deleted.
  Command1[0]->setEnabled(false);
  connect(vaSpread1, &SpreadGrid::changed, this, &frmPattern::GridChanged);
  connect(vaSpread1, &SpreadGrid::gotFocus, this, &frmPattern::GridGotFocus);
  setTabOrder(vaSpread1, Command1[1]);
  setTabOrder(Command1[1], Command1[3]);
  setTabOrder(Command1[3], Command1[0]);
  setTabOrder(Command1[0], Command1[2]);
  const auto px = [pixelsPerTwip](int twips) { return static_cast<int>(std::lround(twips * pixelsPerTwip)); };
  setFixedSize(px(12090), px(6720));
}

// Runs the first load once per form. Spontaneous events, such as a restore from the minimized
// state, and later calls of show() must not read the template again, as that would throw away what
// was entered.
void frmPattern::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (event->spontaneous()) return;
  // The load: the template read, and the grid focused so that a name handed
  // over is loaded at once.
  if (property("loaded").toBool()) return;
  setProperty("loaded", true);
  CenterInMdi(this);
  TemplateReadMode = 0;
  // The name is empty when the form was opened for an existing instance; the template is then
  // found by LoadPatternInstance.
  if (!mPatternFileName.isEmpty()) ReadPattern(mPatternFileName);
  vaSpread1->setFocus(Qt::OtherFocusReason);
  // A window that is not active yet may not give the grid its focus at once, so a waiting name is
  // fetched here directly. GridGotFocus clears the pending mark, so a focus event that follows
  // does not take the name twice.
  if (guiState().pickedName.pending && !vaSpread1->hasFocus()) GridGotFocus();
}

// Puts another template into the open form. The loaded instance is forgotten and deletion is
// locked, since the new grid no longer belongs to anything stored.
void frmPattern::Reload(const QString& path) {
  mPatternFileName = path;
  LoadedInstanceName.clear();
  LoadedInstanceList = 0;
  Command1[0]->setEnabled(false);
  TemplateReadMode = 0;
  ReadPattern(path);
}

// ---- Reading the template ----

void frmPattern::ReadPattern(const QString& path) {
  // While this is set, GridChanged returns at once, so the cells written during a pass cannot
  // start another pass inside it.
  ReadingTemplate = true;
  QString explanation;
  int row = 0;
  std::vector<int> workLines, workCrosses;
  RangeState range;
  bool inBlock = false;
  int lastList = kNoList;
  CardLines.clear();
  DisplayLines.clear();
  // Mode 0 builds the grid from nothing. Mode 1 keeps texts, values and ranges, and works out anew
  // just the rows' visibility and state and the two block lists.
  const bool first = TemplateReadMode == 0;
  if (first) {
    vaSpread1->setMaxRows(0);
    // Entry 0 is a filler, so that both vectors can be indexed by the grid's row numbers, which
    // start at 1.
    intMinimum_.assign(1, 0);
    intMaximum_.assign(1, 0);
    txtTitle->clear();
    txtExpl->clear();
    Picture1->clear();
  }
  vaSpread1->setRedraw(false);
  try {
    QList<QByteArray> lines;
    if (!ReadTemplateLines(path, lines)) throw RunTimeError::of(RunTimeError::kFileNotFound);
    for (const QByteArray& line : lines)
      ReadLine(line, row, range, inBlock, lastList, explanation, workLines, workCrosses);
    if (first) {
      // The names for &WORK rows can be made only after the last line, when it is known how many
      // are needed. The generated names count from 1, the collected rows from 0.
      std::vector<QString> names;
      MakeUniqLIneName(names, static_cast<int32_t>(workLines.size()));
      for (size_t i = 0; i < workLines.size(); ++i) vaSpread1->setText(kValue, workLines[i], names[i + 1]);
      MakeUniqCrosName(names, static_cast<int32_t>(workCrosses.size()));
      for (size_t i = 0; i < workCrosses.size(); ++i) vaSpread1->setText(kValue, workCrosses[i], names[i + 1]);
      txtExpl->setPlainText(QString(explanation).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
      for (int r = 1; r <= vaSpread1->maxRows(); ++r) vaSpread1->fitRowHeight(r);
    }
  } catch (...) {
    // Both settings must be put back on the error path too; otherwise the grid would stay undrawn
    // and GridChanged would ignore every later edit.
    vaSpread1->setRedraw(true);
    ReadingTemplate = false;
    ReportError(RunTimeError::current(), this, QStringLiteral("ReadPattern"));
    return;
  }
  vaSpread1->setRedraw(true);
  ReadingTemplate = false;
}

// Handles one template line by its tag, or by its first character where it has none. The row
// number goes up for each parameter line in both modes, hidden rows included, so that a mode 1
// pass meets the same rows as the pass that built the grid.
void frmPattern::ReadLine(const QByteArray& line, int& row, RangeState& range, bool& inBlock, int& lastList,
                          QString& explanation, std::vector<int>& workLines, std::vector<int>& workCrosses) {
  const bool first = TemplateReadMode == 0;
  const QString tag = TemplateTag(line);
  if (tag == QStringLiteral("&TIT")) {
    if (first) txtTitle->setText(TemplateField(line, 11));
  } else if (tag == QStringLiteral("&VER")) {
  } else if (tag == QStringLiteral("&EXPL")) {
    if (!first) return;
    const QString text = TemplateField(line, 11);
    // Explanation lines are joined without a break, so a paragraph can run over several template
    // lines; a blank one ends the paragraph.
    explanation += text.trimmed().isEmpty() ? QStringLiteral("\r\n") : text;
  } else if (tag == QStringLiteral("&FIG")) {
    if (first) ShowFigure(TemplateField(line, 11));
  } else if (tag == kIn || tag == kWork || tag == kOut) {
    ++row;
    if (first) {
      vaSpread1->setMaxRows(row);
      intMinimum_.resize(static_cast<size_t>(row) + 1, kIntLowest);
      intMaximum_.resize(static_cast<size_t>(row) + 1, kIntHighest);
      // The tag has to be in the grid before CountRow, which reads it to decide whether the row is
      // hidden.
      vaSpread1->setText(kTag, row, tag);
    }
    CountRow(row, range);
    if (first) FillRow(row, line, workLines, workCrosses);
  } else if (tag == QStringLiteral("&FOR")) {
    StartRange(line, row, range, inBlock, lastList);
  } else if (tag == QStringLiteral("&BEGI")) {
    // Display and card lines count only between &BEGI and &END; outside they are skipped.
    inBlock = true;
  } else if (tag == QStringLiteral("&END")) {
    inBlock = false;
  } else if (line.startsWith('%')) {
    if (!inBlock) return;
    QByteArray kept = line;
    while (kept.endsWith(' ')) kept.chop(1);
    DisplayLines.append(kept);
    lastList = kDisplayList;
  } else if (!line.isEmpty() && line.at(0) >= 'A' && line.at(0) <= 'Z') {
    if (!inBlock) return;
    QByteArray kept = line;
    while (kept.endsWith(' ')) kept.chop(1);
    CardLines.append(kept);
    lastList = kCardList;
  } else if (first && row > 0) {
    // An untagged line after a parameter row adds to that row: a bound for an integer, or, when
    // its first 40 columns are blank, more label text from column 41.
    const QString bound = TemplateField(line, 6, 10);
    if (bound == QStringLiteral("MAX") || bound == QStringLiteral("MIN")) {
      if (vaSpread1->text(kKind, row) != QStringLiteral("-2")) return;
      const int value = static_cast<int>(TemplateInteger(TemplateNumber(TemplateField(line, 11))));
      int& low = intMinimum_[static_cast<size_t>(row)];
      int& high = intMaximum_[static_cast<size_t>(row)];
      (bound == QStringLiteral("MAX") ? high : low) = value;
      // Each bound line sets the whole range again, with the library's limit standing in for a
      // bound not read yet. MAX 10 gives -9999 to 10, and a following MIN 1 makes it 1 to 10.
      vaSpread1->setIntRange(kValue, row, low, high);
    } else if (line.left(40).trimmed().isEmpty()) {
      vaSpread1->setText(kLabel, row, vaSpread1->text(kLabel, row) + TemplateField(line, 41));
    }
  }
}

// Starts a repeated range from a &FOR line: n groups of m rows, a count and an addend. The range
// spans n * m rows, of which the first (count + addend) * m are active. With n = 5, m = 2, count 3
// and addend -1, ten rows belong to it and the first four are active.
void frmPattern::StartRange(const QByteArray& line, int rows, RangeState& range, bool inBlock, int& lastList) {
  range.inRange = true;
  const long long n = TemplateInteger(TemplateNumber(TemplateField(line, 6, 10)));
  const long long m = TemplateInteger(TemplateNumber(TemplateField(line, 11, 15)));
  range.remaining = n * m;
  const QString count = TemplateField(line, 16, 20);
  const QString addend = TemplateField(line, 21, 25);
  // The count's symbol is looked for among the rows read so far, so its parameter must stand above
  // the &FOR line; the first match is taken.
  int countRow = 0;
  for (int r = 1; r <= rows && !count.isEmpty(); ++r)
    if (vaSpread1->text(kSymbol, r) == count) {
      countRow = r;
      break;
    }
  long long value = 0;
  if (countRow > 0) {
    // The value comes from the grid as it is now, which is why an edit needs the template read
    // again.
    value = TemplateInteger(TemplateNumber(vaSpread1->text(kValue, countRow)));
    // During the loading of an instance, a count is final only once its own row has been filled
    // (state 2). Until then the rows depending on it get state 0.
    range.settled = IntCell(kActiveState, countRow) == 2;
  } else {
    // A number in place of the symbol counts as it stands.
    value = TemplateInteger(TemplateNumber(count));
    range.settled = true;
  }
  range.active = value;
  if (!addend.trimmed().isEmpty()) range.active = TemplateInteger(static_cast<double>(range.active) + TemplateNumber(addend));
  range.active *= m;
  // With n or m zero there is no range, and the next parameter row counts as an ordinary one.
  range.inRange = range.remaining > 0;
  // Outside a block the line governs grid rows only; inside, it is also kept for FilterBlockList.
  if (!inBlock) return;
  QByteArray kept = line;
  // The count field takes the value in its own five columns, so the addend
  // behind it stays where the filter reads it.
  if (countRow > 0) kept = kept.leftJustified(20, ' ').left(15) + QByteArray::number(value).leftJustified(5, ' ') + kept.mid(20);
  while (kept.endsWith(' ')) kept.chop(1);
  if (lastList == kDisplayList)
    DisplayLines.append(kept);
  else
    CardLines.append(kept);
}

// Sets a row's visibility and its state: -1 outside the count, 0 waiting for a count that is not
// final, 1 ready to be filled, 2 filled from the stored instance.
void frmPattern::CountRow(int row, RangeState& range) {
  const bool work = vaSpread1->text(kTag, row) == kWork;
  const int state = IntCell(kActiveState, row);
  // A filled row keeps its 2 through later passes, so LoadPatternInstance does not fill it again.
  const bool loaded = !vaSpread1->text(kActiveState, row).isEmpty() && state == 2;
  if (range.inRange) {
    // A row beyond the count loses even a state 2. Its value stays in the cell and shows again
    // when the count is raised.
    if (range.active < 1) {
      vaSpread1->setRowHidden(row, true);
      vaSpread1->setText(kActiveState, row, QStringLiteral("-1"));
    } else {
      // &WORK rows are hidden in every case, so their state, not their visibility, tells whether
      // they count.
      vaSpread1->setRowHidden(row, work);
      vaSpread1->setText(kActiveState, row, loaded ? QStringLiteral("2") : range.settled ? QStringLiteral("1") : QStringLiteral("0"));
    }
    // Both counters go down by one per row: with 4 active of 10, rows one to four are shown, five
    // to ten hidden, and the tenth ends the range.
    --range.active;
    if (--range.remaining <= 0) range.inRange = false;
    return;
  }
  vaSpread1->setRowHidden(row, work);
  vaSpread1->setText(kActiveState, row, loaded ? QStringLiteral("2") : QStringLiteral("1"));
}

// Lays out a new row from the fixed columns of its line: type in 6 to 10, default in 11 to 25,
// symbol in 26 to 40, label from 41.
void frmPattern::FillRow(int row, const QByteArray& line, std::vector<int>& workLines, std::vector<int>& workCrosses) {
  const QString tag = vaSpread1->text(kTag, row);
  const QString type = TemplateField(line, 6, 10);
  const QString defaultText = TemplateField(line, 11, 25);
  const QString symbol = TemplateField(line, 26, 40);
  QString shownDefault = defaultText;
  QString kind;
  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
  if (tag != kOut && type == QStringLiteral("REAL")) {
    vaSpread1->setCellType(kValue, row, CellType::Text);
    vaSpread1->setNumericOnly(kValue, row, true);
    // The symbol's width limits the entry, because the value later takes the symbol's place in a
    // card.
    vaSpread1->setMaxLength(kValue, row, LenAnsi(symbol));
    alignment = Qt::AlignRight | Qt::AlignVCenter;
    kind = QStringLiteral("-1");
    shownDefault = NumberText(TemplateNumber(defaultText), true);
  } else if (tag != kOut && type == QStringLiteral("INT")) {
    vaSpread1->setCellType(kValue, row, CellType::Integer);
    vaSpread1->setIntRange(kValue, row, kIntLowest, kIntHighest);
    alignment = Qt::AlignRight | Qt::AlignVCenter;
    kind = QStringLiteral("-2");
  } else {
    // All &OUT rows come here whatever their type, along with line and cross names. The kind stays
    // empty for a type other than LINE or CROS.
    vaSpread1->setCellType(kValue, row, CellType::Text);
    vaSpread1->setMaxLength(kValue, row, kNameBytes);
    if (type == QStringLiteral("LINE")) kind = QStringLiteral("1");
    if (type == QStringLiteral("CROS")) kind = QStringLiteral("2");
  }
  vaSpread1->setAlignment(kDefault, row, alignment);
  vaSpread1->setAlignment(kValue, row, alignment);
  vaSpread1->setText(kKind, row, kind);
  vaSpread1->setText(kDefinedFlag, row, tag == kIn ? QStringLiteral("0") : QStringLiteral("1"));
  // Collected here, named by ReadPattern once all lines are read.
  if (tag == kWork && kind == QStringLiteral("1")) workLines.push_back(row);
  if (tag == kWork && kind == QStringLiteral("2")) workCrosses.push_back(row);
  vaSpread1->setCellType(kLabel, row, CellType::StaticText);
  vaSpread1->setCellType(kDefault, row, CellType::StaticText);
  vaSpread1->setWordWrap(kLabel, row, true);
  vaSpread1->setText(kLabel, row, TemplateField(line, 41));
  vaSpread1->setText(kDefault, row, shownDefault);
  vaSpread1->setText(kValue, row, shownDefault);
  vaSpread1->setText(kDefaultCopy, row, shownDefault);
  vaSpread1->setText(kSymbol, row, symbol);
  if (tag == kOut)
    for (int col = 1; col <= kActiveState; ++col) vaSpread1->setBackColor(col, row, QColor(0, 255, 255));
}

void frmPattern::ShowFigure(const QString& name) {
  // Only a picture of the pattern folder itself: a name with a folder in it shows nothing.
  if (!IsPlainFileName(name)) return;
  const QString path = PatternFolder() + QLatin1Char('/') + name;
  QPixmap picture;
  // A picture that does not load ends the reading; ReadPattern catches the error and reports it.
  if (!picture.load(path)) throw RunTimeError::of(RunTimeError::kFileNotFound);
  Picture1->setPixmap(picture);
}

int frmPattern::IntCell(int col, int row) const {
  return static_cast<int>(TemplateInteger(TemplateNumber(vaSpread1->text(col, row))));
}

// ---- The grid ----

void frmPattern::GridChanged(int col, int row) {
  // Writes made by ReadPattern or by LoadPatternInstance are not edits; the latter starts its
  // passes itself.
  if (ReadingTemplate || loading_) return;
  if (col == kValue && vaSpread1->cellType(kValue, row) == CellType::Integer) {
    const int minimum = intMinimum_.at(static_cast<size_t>(row));
    // A value under the minimum is raised to it before the template is read again, so a count is
    // taken from the corrected cell. An empty cell is left alone.
    if (!vaSpread1->text(kValue, row).isEmpty() && IntCell(kValue, row) < minimum)
      vaSpread1->setText(kValue, row, QString::number(minimum));
  }
  TemplateReadMode = 1;
  ReadPattern(mPatternFileName);
}

void frmPattern::GridGotFocus() {
  // A name handed over is used once: the mark is cleared here, and a later focus event works with
  // an empty name.
  PickedName& picked = guiState().pickedName;
  QString name;
  if (picked.pending) {
    name = picked.name;
    picked.pending = false;
  }
  const QString name5 = FitName5(name);
  int32_t list = 0, code = 0, sub = 0;
  // The library is asked only when it is bound. A nonzero answer means the name is not found, and
  // no instance counts as loaded.
  if (!LibraryBound() || qx().GETKIND(TextArg::name(name5).data(), &list, &code, &sub) != 0) {
    LoadedInstanceList = 0;
    LoadedInstanceName.clear();
    SetBusyCursor(0);
    return;
  }
  // Coming back with the name and list already loaded must not load again, as that would overwrite
  // the entries made since.
  if ((name5 != LoadedInstanceName || list != LoadedInstanceList) && LoadPatternInstance(list, name5))
    Command1[0]->setEnabled(true);
  LoadedInstanceList = list;
  LoadedInstanceName = name5;
  SetBusyCursor(0);
}

bool frmPattern::LoadPatternInstance(int32_t list, const QString& name) {
  TextArg file(kTemplateFileBytes), names(kLargestCount * kNameBytes), cards(kLargestCount * kCardBytes);
  int32_t count = 0, cardCount = 0;
  std::vector<int32_t> kinds(kLargestCount), flags(kLargestCount);
  std::vector<double> values(kLargestCount);
  const int32_t largest = kLargestCount;
  const int32_t result = qx().GETPATTERN(TextArg::name(name).data(), &list, &largest, &largest, file.data(), &count,
                                         kinds.data(), flags.data(), names.data(), values.data(), &cardCount,
                                         cards.data());
  // The name comes back in a buffer of fixed size, so blanks and zero bytes at its end are cut off
  // before it is used as a file name.
  QByteArray stored = file.bytes();
  while (stored.endsWith(' ') || stored.endsWith('\0')) stored.chop(1);
  const QString fileName = fromAnsi(stored);
  if (result != 0 || !IsPlainFileName(fileName)) {
    ShowMessage(QString(), QStringLiteral("パターンデータ取得に失敗しました。"), MsgIcon::Critical);
    return false;
  }
  mPatternFileName = PatternFolder() + QLatin1Char('/') + fileName;
  TemplateReadMode = 0;
  ReadPattern(mPatternFileName);
  // Keeps GridChanged out while values are written; the loop below decides when the template is
  // read again.
  loading_ = true;
  // Fills the grid in passes, because a stored count decides which later rows exist. Say a count
  // row holds 3: the first pass fills it and stops at the range that waits for it, the new reading
  // then sets three groups of that range to state 1, and the next pass fills those. The loop ends
  // when a pass fills nothing, and after 100 passes at the latest.
  for (int pass = 0; pass < 100; ++pass) {
    int filled = 0, j = 0;
    for (int row = 1; row <= vaSpread1->maxRows() && j < count; ++row) {
      if (!IsParameterRow(row)) continue;
      const int state = IntCell(kActiveState, row);
      // From the first waiting row on, the position in the stored arrays is unknown, so the pass
      // must stop here.
      if (state == 0) break;
      // Rows filled earlier are counted too; skipping them would shift every later value to a
      // wrong row.
      ++j;
      if (state != 1) continue;
      const size_t k = static_cast<size_t>(j - 1);
      vaSpread1->setText(kActiveState, row, QStringLiteral("2"));
      vaSpread1->setText(kKind, row, QString::number(kinds[k]));
      vaSpread1->setText(kDefinedFlag, row, QString::number(flags[k]));
      // Kinds up to 0 hold a number, the others a name. The name slots are addressed by a byte
      // position from 1, so k = 2 starts at 2 * kNameBytes + 1.
      vaSpread1->setText(kValue, row,
                         kinds[k] <= 0 ? NumberText(values[k], true) : names.trimmedSlot(static_cast<int>(k) * kNameBytes + 1, kNameBytes));
      ++filled;
    }
    if (filled == 0) break;
    TemplateReadMode = 1;
    ReadPattern(mPatternFileName);
  }
  loading_ = false;
  return true;
}

// Decides which rows are parameters to the library: the visible ones and the &WORK rows within
// their count. Loading and storing match values by position alone, so both must use this same
// test.
bool frmPattern::IsParameterRow(int row) const {
  return !vaSpread1->rowHidden(row) ||
         (vaSpread1->text(kTag, row) == kWork && IntCell(kActiveState, row) >= 0);
}

// ---- Storing ----

void frmPattern::Command1_Click(int index) {
  // The form closes only after the library has accepted the call; after a failure it stays open
  // with its entries.
  switch (index) {
    case 0:
      if (ShowMessage(QString(), QStringLiteral("データを削除します。よろしいですか。"), MsgIcon::Question,
                      MsgButtons::YesNo, 2) != MsgAnswer::Yes)
        return;
      if (PutPatternData(1) == 0) close();
      break;
    case 1:
      if (PutPatternData(0) == 0) close();
      break;
    case 2: close(); break;
    case 3:
      if (ShowMessage(QString(),
                      QStringLiteral("展開してデータを保存するとパターンとして認識できなくなります。\r\n継続しますか。"),
                      MsgIcon::Question, MsgButtons::YesNo, 2) != MsgAnswer::Yes)
        return;
      if (PutPatternData(2) == 0) close();
      break;
    default: break;
  }
}

// Replaces the symbols in the block lines by the grid's values. Each text is fitted to the width
// of its symbol, so the columns behind it do not move.
void frmPattern::SubstituteSymbols(QList<QByteArray>& cards, QList<QByteArray>& displays) const {
  std::vector<SymbolValue> symbols;
  for (int row = 1; row <= vaSpread1->maxRows(); ++row) {
    if (vaSpread1->rowHidden(row) && vaSpread1->text(kTag, row) != kWork) continue;
    const QString symbol = vaSpread1->text(kSymbol, row);
    QString value = vaSpread1->text(kValue, row);
    // Without a value the symbol is left standing in the lines.
    if (symbol.isEmpty() || value.isEmpty()) continue;
    const int kind = IntCell(kKind, row);
    // A symbol with a leading minus stands for the negated value: 2.5 in the cell is written as
    // -2.5.
    const bool negated = symbol.startsWith(QLatin1Char('-'));
    const double number = negated ? -TemplateNumber(value) : TemplateNumber(value);
    QString text = value;
    bool right = false;
    if (kind == -1) {
      // The width of the symbol chooses the number format: 15 bytes take the long form, any other
      // width the short one.
      text = LenAnsi(symbol) == 15 ? Form15Text(number) : Form10Text(number);
      right = true;
    } else if (kind == -2) {
      text = QString::number(TemplateInteger(number));
      right = true;
    } else if (negated) {
      text = NumberText(number, true);
    }
    const QByteArray symbolBytes = toAnsi(symbol);
    symbols.push_back({symbolBytes, FitToSymbol(symbolBytes, toAnsi(text), right)});
  }
  for (QByteArray& line : cards) line = ReplaceSymbols(line, symbols);
  for (QByteArray& line : displays) line = ReplaceSymbols(line, symbols);
}

// Carries the display lines over to the plan view's table: name in columns 6 to 10, start stop in
// 11 to 15, end stop in 16 to 20, show mode in column 35. A name missing from the table is passed
// over.
void frmPattern::ApplyDisplayLines(const QList<QByteArray>& displays) const {
  PlotLineTable& table = PlotLines();
  for (const QByteArray& line : displays) {
    const QByteArray name = line.mid(5, 5).trimmed();
    for (int32_t i = 1; i <= table.LineCount; ++i) {
      const LineNameBytes& stored = table.LineName(i);
      if (QByteArray(stored.data(), kNameBytes).trimmed() != name) continue;
      PlotLineTable::DisplayState& display = table.Display(i);
      // Padding to the full width makes the copy below fill the whole name array.
      const QByteArray start = line.mid(10, 5).leftJustified(kNameBytes, ' ');
      const QByteArray end = line.mid(15, 5).leftJustified(kNameBytes, ' ');
      StopNames stops;
      std::copy(start.begin(), start.end(), stops.first.begin());
      std::copy(end.begin(), end.end(), stops.second.begin());
      // Set through SetStopsOf and not in the table directly, so that a change made while the
      // stops are released goes into what is kept for the item.
      SetStopsOf(i, stops);
      display.LineShow = static_cast<int32_t>(TemplateInteger(TemplateNumber(QString::fromLatin1(line.mid(34, 1)))));
      break;
    }
  }
}

// Stores (mode 0), deletes (1) or expands (2) the pattern and returns the library's result, 0 for
// success.
int32_t frmPattern::PutPatternData(int32_t mode) {
  std::vector<int32_t> kinds, flags;
  std::vector<double> values;
  QByteArray names;
  for (int row = 1; row <= vaSpread1->maxRows(); ++row) {
    if (!IsParameterRow(row)) continue;
    kinds.push_back(IntCell(kKind, row));
    flags.push_back(IntCell(kDefinedFlag, row));
    // Every row adds both a name slot and a number, whatever its kind, so that one index fits all
    // four arrays.
    names += FitAnsi(vaSpread1->text(kValue, row), kNameBytes);
    values.push_back(TemplateNumber(vaSpread1->text(kValue, row)));
  }
  // Works on copies: the members keep their symbols, so a second try after a failure can
  // substitute again.
  QList<QByteArray> cards = CardLines, displays = DisplayLines;
  SubstituteSymbols(cards, displays);
  cards = FilterBlockList(cards);
  displays = FilterBlockList(displays);
  QByteArray cardBytes;
  const QByteArray width(kCardBytes, ' ');
  for (const QByteArray& card : cards) cardBytes += FitToSymbol(width, card, false);
  // Only the file name is stored; LoadPatternInstance puts the pattern folder in front of it
  // again.
  const TextArg file(QFileInfo(mPatternFileName).fileName(), kTemplateFileBytes);
  names.append('\0');
  cardBytes.append('\0');
  const int32_t count = static_cast<int32_t>(kinds.size()), cardCount = static_cast<int32_t>(cards.size());
  TextArg fileArg = file;
  int32_t result = -1;
  {
    BusyCursor busy;
    result = qx().PUTPATTERN(&mode, fileArg.data(), &count, kinds.data(), flags.data(), names.constData(),
                             values.data(), &cardCount, cardBytes.constData());
  }
  if (result != 0) {
    ShowMessage(QString(), QStringLiteral("パターンデータ設定に失敗しました。"), MsgIcon::Critical);
    return result;
  }
  MDIForm1* window = MDIForm1::instance();
  {
    // This redraw comes before ApplyDisplayLines, which looks lines up by name in the plot table.
    // Undo recording is off for it, which leaves the snapshot to the redraw at the end.
    UndoRecordingOff off(window);
    draw_imageview(1, 0);
  }
  // After a deletion there are no lines left to give stops to.
  if (mode == 0 || mode == 2) ApplyDisplayLines(displays);
  // The drawing settings reach the library while every change is worked out
  // exactly; the redraw and its snapshot follow either way.
  if (PlanView().StopsExactFlag != 0) put_dxfdata();
  draw_imageview(1, 0);
  return 0;
}

void frmPattern::closeEvent(QCloseEvent* event) {
  mPatternFileName.clear();
  LoadedInstanceList = 0;
  LoadedInstanceName.clear();
  if (MDIForm1* window = MDIForm1::instance()) window->activateWindow();
  event->accept();
}

// ---- Registration ----

void RegisterPatternForms(MDIForm1& window) {
  // Opened this way, the form has no template name; it takes the picked name when its grid gets
  // the focus.
  RegisterDefinitionDialog(kPatternDataKind, [](QWidget* owner, QWidget*) { return new frmPattern(owner); },
                           DialogOwner::MainWindow);
  window.registerPatternDialogs(
      [](QWidget* owner) -> QWidget* { return new frmPatternFileDlg(owner); },
      [](QWidget* owner, const QString& fileName) {
        QPointer<frmPattern>& form = NewPatternForm();
        if (form) {
          // A template chosen anew reloads the open form, grid and file together.
          form->Reload(fileName);
        } else {
          form = new frmPattern(owner);
          // Must be set before show(), since the first showEvent reads the template from it.
          form->mPatternFileName = fileName;
        }
        form->show();
        form->raise();
        form->activateWindow();
      });
}

}  // namespace qxgui
