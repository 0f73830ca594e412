/*
 * Edits widening sections in a grid of row pairs and converts them to and from the line library's
 * arrays. A load fetches the sections, reads the base line's elements, places the sections in row
 * pairs and fills the grid. A rebuild does the same, but takes the sections from the grid. What
 * the cells cannot show is held in memo_, which runs parallel to the grid's pairs and must change
 * whenever pairs are inserted, deleted or rebuilt. OK compares the grid with the picture taken at
 * load to decide between the stored sections and those read from the cells.
 */
#include "planinput/frm_kakufuku1.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <tuple>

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

const QString kKakufuku1Caption = QStringLiteral("拡幅ライン（変化区間による設定）");
// Item 0, one full-width blank, is no section.
const QStringList kKindItems{QStringLiteral("　"), QStringLiteral("１次"), QStringLiteral("４次"),
                             QStringLiteral("逆４次"), QStringLiteral("正弦")};
// Runs parallel to kKindItems: the combo index is the index here, so item 3 stores -4. A new kind
// needs an entry at the same place in both lists.
constexpr int32_t kKindCodes[] = {0, 1, 4, -4, 7};
// Indexed by the value KindOfClass returns, 0 to 5.
const QStringList kElementKinds{QStringLiteral("不明"), QStringLiteral("直線"), QStringLiteral("円"),
                                QStringLiteral("クロソイド"), QStringLiteral("３次"), QStringLiteral("正弦緩和")};
const QString kUnknownKind = QStringLiteral("不明拡幅");
// The columns joined over the two rows of a pair.
constexpr int kJoined[] = {1, 2, 3, 6, 9};
constexpr int kShownPairs = 4;

bool Joined(int col) { return std::find(std::begin(kJoined), std::end(kJoined), col) != std::end(kJoined); }

// The element kind shown for the class of a resolved element.
int32_t KindOfClass(int32_t elementClass, double startRadius, double endRadius, double parameter) {
  switch (elementClass) {
    // The order of the tests matters: both radii 0 gives 1 before the parameter is looked at.
    // Radii 300 and 300 with parameter 0 give 2, and radii 0 and 300 with parameter 100 give 3.
    case 0: return startRadius == 0 && endRadius == 0 ? 1 : parameter == 0 ? 2 : 3;
    case 1: return 3;
    case 2:
    case 3: return 4;
    case 4:
    case 5: return 5;
    default: return 0;
  }
}

}  // namespace

frmKakufuku1::frmKakufuku1(QWidget* owner) : WideningLineForm(owner, QStringLiteral("frmKakufuku1"), kKakufuku1Caption) {
  // The limit sizes the element and row arrays and the library buffers, and it caps the pairs of
  // the grid; the clamp keeps it between 1 and 200 whatever the settings hold.
  maxen_ = std::clamp<int32_t>(guiState().limits.maxen, 1, 200);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(BuildNameRow());
  auto* body = new QHBoxLayout;
  vaSpread1 = new SpreadGrid(this);
  vaSpread1->setObjectName(QStringLiteral("vaSpread1"));
  vaSpread1->setMaxCols(kColumns);
  const QStringList headers{QStringLiteral("基準要素\n番号"), QStringLiteral("基準要素\n種類"),
                            QStringLiteral("基準要素長"),     QStringLiteral("拡幅量\nW"),
                            QStringLiteral("Wの\nシフト長Sw"), QStringLiteral("Wの\n拡幅種類"),
                            QStringLiteral("拡幅量\nC"),      QStringLiteral("Cの\nシフト長Sc"),
                            QStringLiteral("Cの\n拡幅種類")};
  const int widths[] = {8, 10, 10, 10, 10, 9, 10, 10, 9};
  for (int c = 1; c <= kColumns; ++c) {
    vaSpread1->setColumnHeader(c, headers.at(c - 1));
    vaSpread1->setColWidthChars(c, widths[c - 1] + 1);
  }
  // These two columns are derived from the base line by RowsToGrid and ShowElementOf and are not
  // read back into a section.
  for (int c : {kElementKind, kElementLength}) vaSpread1->setLocked(c, SpreadGrid::kAll, true);
  for (int c : {kKindW, kKindC}) {
    vaSpread1->setCellType(c, SpreadGrid::kAll, CellType::ComboList);
    vaSpread1->setComboItems(c, SpreadGrid::kAll, kKindItems);
  }
  for (int c : {kWidthW, kShiftW, kWidthC, kShiftC}) vaSpread1->setMaxLength(c, SpreadGrid::kAll, 10);
  vaSpread1->setRowHeaderWidthChars(4);
  // The height is 2 * 4 + 2 = 10 lines: eight rows for four pairs, and two more to match the
  // two-line headers.
  vaSpread1->setMinimumSize(vaSpread1->widthForAllColumns(),
                            vaSpread1->lineHeight() * (2 * kShownPairs + 2) + 2 * vaSpread1->view()->frameWidth());
  // A newly opened dialog shows one empty pair.
  vaSpread1->setMaxRows(2);
  // The first pair needs its spans and borders and one memo entry, just as RowsToGrid and
  // InsertPair provide them for later pairs.
  LayoutPair(1);
  memo_.assign(1, PairMemo{});
  body->addWidget(vaSpread1, 1);
  auto* rowButtons = new QVBoxLayout;
  const QStringList captions{QStringLiteral("前挿入"), QStringLiteral("後挿入"), QStringLiteral("行削除"),
                             QStringLiteral("再表示")};
  for (int i = 0; i < 4; ++i) {
    Command1[i] = new QPushButton(captions.at(i), this);
    Command1[i]->setObjectName(QStringLiteral("Command1_%1").arg(i));
    rowButtons->addWidget(Command1[i]);
    onClick(Command1[i], QStringLiteral("Command1_Click"), [this, i] { Command1_Click(i); });
  }
  rowButtons->addStretch();
  body->addLayout(rowButtons);
  layout->addLayout(body, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QPushButton* button : Command2) buttons->addWidget(button);
  layout->addLayout(buttons);
  // A changed element or kind ends what the pair carried beyond its cells.
  connect(vaSpread1, &SpreadGrid::changed, this, [this](int col, int row) {
    // Both rows of a pair lead to the same memo: rows 1 and 2 give index 0, rows 3 and 4 give
    // index 1.
    const size_t pair = static_cast<size_t>((row - 1) / 2);
    if (pair >= memo_.size()) return;
    if (col == kElement) {
      // The reset also sets the memo's element to 0, so GridToSections no longer matches it with
      // the new number and takes the pair purely from its cells.
      memo_[pair] = PairMemo{};
      ShowElementOf(2 * static_cast<int>(pair) + 1);
    }
    if (col == kKindW || col == kKindC) {
      // Only the stage whose kind changed loses its stored details. With last at 0 its section
      // ends on its own element again, while the other stage still goes back as stored.
      const int s = col == kKindW ? 1 : 2;
      memo_[pair].firstOrderCode[s] = 1;
      memo_[pair].zeroStage[s] = false;
      memo_[pair].last[s] = 0;
    }
  });

  GridCommandForm::Options options;
  options.registers = false;
  gridForm_ = new GridCommandForm(this, vaSpread1, options);
  gridForm_->acceptFocus = [] {
    ClearPickedName();
    SaveActiveControl();
    return true;
  };
  setTabOrderOf({Text7, Text1, vaSpread1, Command1[0], Command1[1], Command1[2], Command1[3], Command2[0],
                 Command2[1], Command2[2]});
  Load();
}

frmKakufuku1* frmKakufuku1::showSingle(QWidget* owner) { return DefinitionForm::showSingle<frmKakufuku1>(owner); }

// Puts the data behind the dialog in its empty state. An ElementCount of -1 means the base line's
// elements are unknown, which differs from 0, a base line read and found to have none. The arrays
// get one entry more than the limit because elements count from 1.
void frmKakufuku1::Load() {
  sections_.clear();
  ClearRows();
  ElementKind.assign(static_cast<size_t>(maxen_) + 1, 0);
  ElementLength.assign(static_cast<size_t>(maxen_) + 1, 0.0);
  ElementCount = -1;
  CenterInMdi(this);
  ResetNames();
  ClearGridRequests(GridAxis::Rows, {GridCommand::Copy, GridCommand::Paste, GridCommand::Delete});
}

int frmKakufuku1::PairCount() const { return vaSpread1->maxRows() / 2; }

// Joined columns become one cell two rows high with a border all round its top and bottom; the
// others keep two cells with no line between them. The pair's two rows must already exist.
void frmKakufuku1::LayoutPair(int pair) {
  const int upper = 2 * pair - 1;
  for (int c = 1; c <= kColumns; ++c) {
    const int ends = (c == 1 ? kBorderLeft : 0) | (c == kColumns ? kBorderRight : 0);
    if (Joined(c)) {
      vaSpread1->setSpan(c, upper, 1, 2);
      vaSpread1->setBorder(c, upper, c, upper, kBorderTop | kBorderBottom | ends);
    } else {
      vaSpread1->setBorder(c, upper, c, upper, kBorderTop | ends);
      vaSpread1->setBorder(c, upper + 1, c, upper + 1, kBorderBottom | ends);
    }
  }
}

// ---- The library's record ----

int32_t frmKakufuku1::GETLIND1_vb(const QString& name, std::vector<Section>& sections) {
  // There is room for two stages on each element. A limit of 100 allows 200 sections, hence 1000
  // bytes of base names at 5 bytes each and 400 entries in the arrays that hold two values a
  // section.
  const size_t most = 2 * static_cast<size_t>(maxen_);
  TextArg line = TextArg::name(name);
  TextArg bases(static_cast<int>(10 * maxen_));
  std::vector<int32_t> stages(most), elements(2 * most), kinds(most);
  std::vector<double> shifts(2 * most), widths(2 * most);
  int32_t count = 0;
  const int32_t result = qx().GETLIND1(line.data(), bases.data(), stages.data(), elements.data(), shifts.data(),
                                       widths.data(), kinds.data(), &count);
  // On a result other than 0 the caller's vector stays as it was, so a caller that passes an empty
  // one finds it empty.
  if (result != 0) return result;
  // The count comes from the library; the clamp keeps the loop below inside the buffers allocated
  // above.
  sections.assign(static_cast<size_t>(std::clamp<int32_t>(count, 0, static_cast<int32_t>(most))), Section{});
  for (size_t k = 0; k < sections.size(); ++k) {
    Section& s = sections[k];
    // Names lie end to end and positions count from 1: section 0 starts at byte 1, section 1 at
    // byte 6.
    s.base = MidAnsi(fromAnsi(bases.bytes()), static_cast<int32_t>(5 * k + 1), 5);
    s.stage = stages[k];
    s.first = elements[2 * k];
    s.last = elements[2 * k + 1];
    s.shift1 = shifts[2 * k];
    s.shift2 = shifts[2 * k + 1];
    s.width1 = widths[2 * k];
    s.width2 = widths[2 * k + 1];
    s.kind = kinds[k];
  }
  return 0;
}

// Spreads the sections over the library's parallel arrays, the reverse of GETLIND1_vb: values that
// come in twos lie at 2k and 2k + 1.
int32_t frmKakufuku1::PUTLIND1_vb(const QString& name, const std::vector<Section>& sections) {
  const size_t n = sections.size();
  QStringList bases;
  // The spare entries keep every data() pointer usable when there are no sections at all.
  std::vector<int32_t> stages(n + 1), elements(2 * n + 2), kinds(n + 1);
  std::vector<double> shifts(2 * n + 2), widths(2 * n + 2);
  for (size_t k = 0; k < n; ++k) {
    const Section& s = sections[k];
    bases << s.base;
    stages[k] = s.stage;
    elements[2 * k] = s.first;
    elements[2 * k + 1] = s.last;
    shifts[2 * k] = s.shift1;
    shifts[2 * k + 1] = s.shift2;
    widths[2 * k] = s.width1;
    widths[2 * k + 1] = s.width2;
    kinds[k] = s.kind;
  }
  TextArg line = TextArg::name(name);
  TextArg baseText(JoinNames(bases, 0), static_cast<int>(5 * std::max<size_t>(n, 1)));
  return PutLind1(line.data(), baseText.data(), stages.data(), elements.data(), shifts.data(), widths.data(),
                  kinds.data(), static_cast<int32_t>(n));
}

// Compares every field exactly, including the doubles, so a value that was rounded through a cell
// counts as a change.
bool frmKakufuku1::HeldAsGiven(const QString& name, const std::vector<Section>& sections) {
  // Item 5 (LIND) of type 1: a widening line by change sections.
  constexpr int32_t kWideningItem = 5, kBySections = 1;
  int32_t list = 0, item = 0, type = 0;
  TextArg key = TextArg::name(name);
  if (qx().GETKIND(key.data(), &list, &item, &type) < 0 || list != 1 || item != kWideningItem || type != kBySections)
    return false;
  std::vector<Section> held;
  if (GETLIND1_vb(name, held) != 0 || held.size() != sections.size()) return false;
  const auto fields = [](const Section& s) {
    return std::tuple(s.base, s.stage, s.first, s.last, s.shift1, s.shift2, s.width1, s.width2, s.kind);
  };
  std::vector<decltype(fields(held.front()))> a, b;
  for (const Section& s : held) a.push_back(fields(s));
  for (const Section& s : sections) b.push_back(fields(s));
  // Sorting both sides makes the order irrelevant while duplicates still count, since each copy
  // needs a partner.
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  return a == b;
}

// ---- Conversions ----

void frmKakufuku1::ClearRows() {
  rows_.assign(static_cast<size_t>(maxen_) + 1, RowPair{});
  RowCount = 0;
}

void frmKakufuku1::ReadBaseElements() {
  // Index 0 is left unused by the loop below, so the buffers need more room than the element limit
  // itself.
  const size_t n0 = static_cast<size_t>(maxen_) + 2;
  std::vector<double> x(n0), y(n0), startRadius(n0), endRadius(n0), parameter(n0), length(n0);
  std::vector<int32_t> classes(n0);
  int32_t n = 0;
  TextArg base = TextArg::name(BaseLineName);
  if (qx().GETRESOLVEDIP(base.data(), x.data(), y.data(), startRadius.data(), endRadius.data(), parameter.data(),
                         length.data(), classes.data(), &n) != 0)
    n = 0;
  // The elements lie between the resolved points: 5 points give elements 1 to 4. A failed call has
  // set n to 0, which gives -1, the mark for unknown elements.
  ElementCount = std::min<int32_t>(n - 1, maxen_);
  for (int i = 1; i <= ElementCount; ++i) {
    const size_t k = static_cast<size_t>(i);
    ElementLength[k] = length[k];
    ElementKind[k] = KindOfClass(classes[k], startRadius[k], endRadius[k], parameter[k]);
  }
}

// Rebuilds sections_ from the cells and takes both names from their boxes. It must run before
// memo_ is replaced, because the memo supplies what the cells do not show.
void frmKakufuku1::GridToSections() {
  DefLineName = FitName5(Text7->text().trimmed());
  BaseLineName = FitName5(Text1->text().trimmed());
  sections_.clear();
  for (int p = 1; p <= PairCount(); ++p) {
    const int upper = 2 * p - 1;
    for (int s = 1; s <= 2; ++s) {
      // Relies on the order of the Column enum: width 4 is followed by shift 5 and kind 6, width 7
      // by shift 8 and kind 9.
      const int width = s == 1 ? kWidthW : kWidthC, shift = width + 1, kindCol = width + 2;
      const int item = vaSpread1->comboIndex(kindCol, upper);
      // The kind decides whether a stage exists. With none chosen (-1) or the blank item (0),
      // widths and shifts typed for that stage are not taken.
      if (item <= 0) continue;
      Section section;
      section.base = BaseLineName;
      section.stage = s;
      // A section read from the grid covers one element, unless the memo below extends it.
      section.first = section.last = RoundedNumber(vaSpread1->text(kElement, upper));
      section.width1 = Val(vaSpread1->text(width, upper).trimmed());
      section.width2 = Val(vaSpread1->text(width, upper + 1).trimmed());
      section.shift1 = Val(vaSpread1->text(shift, upper).trimmed());
      section.shift2 = Val(vaSpread1->text(shift, upper + 1).trimmed());
      if (item < static_cast<int>(std::size(kKindCodes))) {
        section.kind = kKindCodes[item];
      } else {
        section.kind = 1;
        ShowMessage(QString(), kUnknownKind, MsgIcon::None);
      }
      const size_t pair = static_cast<size_t>(p - 1);
      // The memo counts only while the pair still names the element it was made for.
      if (pair < memo_.size() && memo_[pair].element == section.first) {
        const PairMemo& memo = memo_[pair];
        if (section.kind == 1) section.kind = memo.firstOrderCode[s];
        if (memo.zeroStage[s] && section.stage == 1) section.stage = 0;
        // An unfolded section was shown with its second shift unaltered, so the cell's value
        // stands and only the last element has to be restored.
        if (memo.last[s] > section.first && !memo.folded[s]) {
          section.last = memo.last[s];
        } else if (memo.last[s] > section.first && section.shift2 == memo.shownShift2[s]) {
          // The stored shift replaces the cell's because it is measured from the last element's
          // end and has not been through the text. Had the user edited the shift, the section
          // would stay on its first element with the new value.
          section.last = memo.last[s];
          section.shift2 = memo.storedShift2[s];
        }
      }
      sections_.push_back(section);
    }
  }
}

// Distributes sections_ over row pairs in ascending element order. Calling code must have run
// ReadBaseElements first, as its result decides which sections can be shown and how their shifts
// appear.
void frmKakufuku1::SectionsToRows() {
  ClearRows();
  // The base line's elements unknown: the sections show by their element
  // numbers and go back as they came.
  const bool known = ElementCount >= 0;
  const int elements = known ? ElementCount : maxen_;
  // An empty line gets a proposal: one W section of zero widths on each element of kind 3, 4 or 5.
  // With unknown elements the loop does not run and the grid stays empty.
  if (sections_.empty()) {
    for (int i = 1; i <= ElementCount; ++i) {
      const int32_t kind = ElementKind[static_cast<size_t>(i)];
      if (kind < 3 || kind > 5) continue;
      Section section;
      section.base = BaseLineName;
      section.first = section.last = i;
      sections_.push_back(section);
    }
  }
  const auto stageOf = [](const Section& s) { return s.stage == 2 ? 2 : 1; };
  const auto shown = [elements](const Section& s) { return s.first >= 1 && s.first <= elements; };
  // An element needs as many pairs as the larger of its W and C counts. Two W sections and one C
  // section on element 3 take two pairs, the C section sharing the first.
  std::vector<std::array<int, 3>> counter(static_cast<size_t>(elements) + 1, std::array<int, 3>{});
  for (const Section& s : sections_)
    if (shown(s)) ++counter[static_cast<size_t>(s.first)][static_cast<size_t>(stageOf(s))];
  std::vector<int> first(static_cast<size_t>(elements) + 1, 0);
  for (int e = 1; e <= elements; ++e) {
    const size_t i = static_cast<size_t>(e);
    // Remembers how many pairs precede this element, so that its n-th section of a stage lands on
    // pair first + n.
    first[i] = RowCount;
    // No more pairs than the grid's rows hold.
    for (int m = std::max(counter[i][1], counter[i][2]); m > 0 && RowCount < maxen_; --m)
      rows_[static_cast<size_t>(++RowCount)].element = e;
  }
  // The totals have served their purpose; from here the counters tell how many sections of each
  // stage have been placed.
  for (auto& c : counter) c = {};
  unshown_.clear();
  for (const Section& s : sections_) {
    if (!shown(s)) {
      unshown_.push_back(s);
      continue;
    }
    const size_t e = static_cast<size_t>(s.first);
    const int stage = stageOf(s);
    const int p = first[e] + ++counter[e][static_cast<size_t>(stage)];
    // Once the pair limit has been reached, a section can find no pair of its own; it is set aside
    // instead of overwriting another element's pair.
    if (p > RowCount || rows_[static_cast<size_t>(p)].element != s.first) {
      unshown_.push_back(s);
      continue;
    }
    Slot& slot = rows_[static_cast<size_t>(p)].stage[static_cast<size_t>(stage)];
    slot.used = true;
    slot.width1 = s.width1;
    slot.width2 = s.width2;
    slot.shift1 = s.shift1;
    slot.kind = s.kind;
    // The original shift is kept beside the shown one, which is reduced below.
    slot.shift2 = slot.storedShift2 = s.shift2;
    slot.stageCode = s.stage;
    slot.last = s.last;
    slot.folded = known;
    if (known) {
      // Shown on its first element: the second shift is taken from that element's end.
      for (int x = s.first + 1; x <= std::min(s.last, ElementCount); ++x) slot.shift2 -= ElementLength[static_cast<size_t>(x)];
    }
  }
  for (int p = 1; p <= RowCount; ++p) {
    RowPair& row = rows_[static_cast<size_t>(p)];
    row.elementKind = known ? ElementKind[static_cast<size_t>(row.element)] : 0;
    row.elementLength = known ? ElementLength[static_cast<size_t>(row.element)] : 0;
  }
}

// Fills the grid and memo_ together from rows_, replacing whatever both held, so edits must have
// been read by GridToSections beforehand.
void frmKakufuku1::RowsToGrid() {
  const bool known = ElementCount >= 0;
  vaSpread1->setRedraw(false);
  vaSpread1->clearSpans();
  vaSpread1->setMaxRows(0);
  vaSpread1->setMaxRows(2 * RowCount);
  memo_.assign(static_cast<size_t>(RowCount), PairMemo{});
  for (int p = 1; p <= RowCount; ++p) {
    const RowPair& row = rows_[static_cast<size_t>(p)];
    const int upper = 2 * p - 1;
    PairMemo& memo = memo_[static_cast<size_t>(p - 1)];
    memo.element = row.element;
    vaSpread1->setText(kElement, upper, QString::number(row.element));
    const int kind = row.elementKind >= 1 && row.elementKind <= 5 ? row.elementKind : 0;
    vaSpread1->setText(kElementKind, upper, kElementKinds.at(kind));
    vaSpread1->setText(kElementLength, upper, known ? Form10Text(row.elementLength) : QString());
    for (int s = 1; s <= 2; ++s) {
      const Slot& slot = row.stage[static_cast<size_t>(s)];
      const int width = s == 1 ? kWidthW : kWidthC, shift = width + 1, kindCol = width + 2;
      if (!slot.used) {
        vaSpread1->clearText(width, upper, shift, upper + 1);
        // No choice in the combo is what GridToSections reads as a stage without a section.
        vaSpread1->setComboIndex(kindCol, upper, -1);
        continue;
      }
      vaSpread1->setText(width, upper, Form10Text(slot.width1));
      vaSpread1->setText(width, upper + 1, Form10Text(slot.width2));
      vaSpread1->setText(shift, upper, Form10Text(slot.shift1));
      vaSpread1->setText(shift, upper + 1, Form10Text(slot.shift2));
      // The search starts after entry 0. Otherwise a stored kind 0 would match the blank item and
      // its section would vanish at the next reading of the grid.
      const auto* code = std::find(std::begin(kKindCodes) + 1, std::end(kKindCodes), slot.kind);
      // A stored kind 0 is first order to the calculation: shown so, and kept.
      if (code == std::end(kKindCodes) && slot.kind != 0) ShowMessage(QString(), kUnknownKind, MsgIcon::None);
      vaSpread1->setComboIndex(kindCol, upper,
                               code == std::end(kKindCodes) ? 1 : static_cast<int>(code - std::begin(kKindCodes)));
      // A stored kind missing from the table, such as 5, is shown as item 1 and remembered here;
      // GridToSections then turns the 1 back into 5.
      memo.firstOrderCode[s] = code == std::end(kKindCodes) ? slot.kind : 1;
      memo.zeroStage[s] = slot.stageCode == 0;
      memo.last[s] = slot.last;
      memo.folded[s] = slot.folded;
      // Passed through the same text form as the cell, so that an untouched cell compares equal in
      // GridToSections even where the text rounds the value.
      memo.shownShift2[s] = Val(Form10Text(slot.shift2).trimmed());
      memo.storedShift2[s] = slot.storedShift2;
    }
    // The spans were cleared above, so each pair is laid out anew.
    LayoutPair(p);
  }
  vaSpread1->setRedraw(true);
}

// The kind and length of the element the pair's number names, as 再表示
// would show them: nothing for a number the base line has no element of.
void frmKakufuku1::ShowElementOf(int upper) {
  // With unknown elements there is nothing to look up, and the two cells keep what they show.
  if (ElementCount < 0) return;
  QString text = vaSpread1->text(kElement, upper);
  const bool whole = CheckInputText(text, QStringLiteral("I")) == kCheckValid;
  const int32_t element = RoundedNumber(text);
  if (!whole || element < 1 || element > ElementCount) {
    vaSpread1->clearText(kElementKind, upper, kElementLength, upper);
    return;
  }
  const size_t i = static_cast<size_t>(element);
  const int kind = ElementKind[i] >= 1 && ElementKind[i] <= 5 ? ElementKind[i] : 0;
  vaSpread1->setText(kElementKind, upper, kElementKinds.at(kind));
  vaSpread1->setText(kElementLength, upper, Form10Text(ElementLength[i]));
}

// ---- Row buttons ----

void frmKakufuku1::InsertPair(int upperRow, int at) {
  // The row arrays hold no more pairs than the element limit.
  if (PairCount() >= maxen_) {
    Beep();
    return;
  }
  // Two rows are added at the bottom first, so that moving the pairs down to open the gap has room
  // for the last one.
  vaSpread1->setMaxRows(vaSpread1->maxRows() + 2);
  vaSpread1->insertRows(upperRow, 2);
  // The new memo goes to the same place as the new pair; otherwise each later pair would take over
  // its neighbour's stored details.
  memo_.insert(memo_.begin() + std::clamp<int>(at, 0, static_cast<int>(memo_.size())), PairMemo{});
  LayoutPair((upperRow + 1) / 2);
}

void frmKakufuku1::Command1_Click(int index) {
  const int active = vaSpread1->activeRow();
  // Either row of a pair selects it: rows 5 and 6 both give pair 3 with upper row 5. Inserting
  // before then opens rows 5 and 6 at memo index 2, inserting after opens rows 7 and 8 at index 3.
  const int pair = (active + 1) / 2, upper = 2 * pair - 1;
  switch (index) {
    case 0:
    case 1:
      // Without an active row the new pair goes to the top.
      if (upper < 1) InsertPair(1, 0);
      else InsertPair(index == 0 ? upper : upper + 2, index == 0 ? pair - 1 : pair);
      break;
    case 2:
      if (upper < 1) break;
      vaSpread1->deleteRows(upper, 2);
      vaSpread1->setMaxRows(vaSpread1->maxRows() - 2);
      if (static_cast<size_t>(pair - 1) < memo_.size()) memo_.erase(memo_.begin() + (pair - 1));
      break;
    case 3:
      // The grid is read first, since that also sets the base name ReadBaseElements uses. Pairs
      // come back sorted by element, and a pair with no kind chosen drops out.
      GridToSections();
      ReadBaseElements();
      SectionsToRows();
      RowsToGrid();
      break;
    default: break;
  }
}

// ---- Names and loading ----

void frmKakufuku1::LoadDefinition() {
  DefLineName = Text7->text();
  if (Lnchk(DefLineName, 1) != 0) {
    LoadPending = 0;
    return;
  }
  std::vector<Section> loaded;
  int32_t result = 0;
  {
    BusyCursor busy;
    result = GETLIND1_vb(DefLineName, loaded);
  }
  // Only a negative result stops the load; a positive one goes on with an empty section list.
  if (result < 0) return StopLoad();
  // The dialog has a single box for the base line, so a line whose sections name different ones
  // cannot be represented and is refused before anything is shown.
  const QString base = loaded.empty() ? QString() : loaded.front().base;
  for (const Section& s : loaded) {
    if (s.base == base) continue;
    ShowMessage(QString(), QStringLiteral("区間ごとに異なる基準ラインを用いる設定には対応しておりません。"),
                MsgIcon::None);
    return StopLoad();
  }
  if (!ShowStored()) return;
  sections_ = std::move(loaded);
  {
    // Blocking the signals lets the box be filled without its handlers reacting as if the user had
    // typed the name.
    const QSignalBlocker quiet(Text1);
    Text1->setText(base.trimmed());
  }
  BaseLineName = base;
  // Copied before SectionsToRows, which may add proposed sections to an empty sections_; the copy
  // must hold only what is stored.
  loadedSections_ = sections_;
  ReadBaseElements();
  SectionsToRows();
  RowsToGrid();
  LoadPending = 0;
  loadedBase_ = Text1->text().trimmed();
  // Taken after the grid is filled, so that it matches exactly what Ok will see if the user
  // changes nothing.
  loadedGrid_ = GridContents();
  keptSections_ = unshown_;
  if (!keptSections_.empty()) {
    Warn(QStringLiteral("ライン ") + DefLineName.trimmed() + QStringLiteral(" の変化区間のうち ") +
         QString::number(keptSections_.size()) +
         QStringLiteral(" 区間は、拡幅基準ラインにない要素の区間のため、この画面では表示できません。\r\n"
                        "表示されない区間は、設定のまま残ります。"));
    raise();
  }
}

QStringList frmKakufuku1::GridContents() const {
  // The two names come first, so renaming the line or its base counts as a change just like an
  // edited cell. Added or removed rows change the length of the list.
  QStringList contents{Text7->text().trimmed(), Text1->text().trimmed()};
  for (int r = 1; r <= vaSpread1->maxRows(); ++r)
    for (int c = 1; c <= kColumns; ++c) contents << vaSpread1->text(c, r);
  return contents;
}

// Carries the current sections over to the base line now named in Text1. They keep their element
// numbers, and those the new line has no element for leave the grid.
void frmKakufuku1::ApplyBaseLine() {
  GridToSections();
  ReadBaseElements();
  SectionsToRows();
  RowsToGrid();
}

bool frmKakufuku1::BaseLineLeft() {
  const QString name = Text1->text();
  if (CheckLineName(name) <= 0) {
    Warn(QStringLiteral("拡幅基準ライン名に設定済の独立ライン名入力して下さい。"));
    return false;
  }
  TextArg base = TextArg::name(name);
  int32_t list = 0, item = 0, sub = 0;
  if (qx().GETKIND(base.data(), &list, &item, &sub) != 0) return false;
  // Only these two items of list 1 are accepted as a base line; anything else gets the warning and
  // leaves the grid as it is.
  if (list == 1 && (item == 3 || item == 57)) {
    ApplyBaseLine();
    BaseLineName = name.trimmed();
    return true;
  }
  Warn(QStringLiteral("拡幅基準ライン名に設定済の独立ライン名を入力して下さい。"));
  return false;
}

// ---- Buttons ----

// A pair with a chosen kind needs an element of the base line: element 0
// would stand for the whole base line in the library.
int16_t frmKakufuku1::CheckPairElements() {
  for (int p = 1; p <= PairCount(); ++p) {
    const int upper = 2 * p - 1;
    // A pair without a chosen kind yields no section, so its element number is not checked.
    if (vaSpread1->comboIndex(kKindW, upper) <= 0 && vaSpread1->comboIndex(kKindC, upper) <= 0) continue;
    QString text = vaSpread1->text(kElement, upper);
    const bool whole = CheckInputText(text, QStringLiteral("I")) == kCheckValid;
    const int32_t element = RoundedNumber(text);
    // With unknown elements only the lower bound can be tested. The number in the message below is
    // that of the pair, not of the grid row.
    if (whole && element >= 1 && (ElementCount < 0 || element <= ElementCount)) continue;
    Warn(QStringLiteral("基準ラインに存在しない要素番号を設定しています。NO.") + QString::number(p));
    return -1;
  }
  return 0;
}

void frmKakufuku1::Ok() {
  QString name;
  if (!NeedName(name)) return;
  // The check comes before the grid is read, because GridToSections takes the element numbers
  // without testing them.
  if (CheckPairElements() != 0) return;
  // loadedGrid_ is empty until a load has completed, so a newly entered line takes the other
  // branch.
  if (!loadedGrid_.isEmpty() && GridContents() == loadedGrid_) {
    // Nothing changed since the load: the sections as they are stored, in
    // their order (PutLind1 then writes nothing).
    DefLineName = FitName5(Text7->text().trimmed());
    sections_ = loadedSections_;
  } else {
    GridToSections();
    // The sections the grid could not show stay, on the base line they were
    // stored with.
    if (Text1->text().trimmed() == loadedBase_)
      sections_.insert(sections_.end(), keptSections_.begin(), keptSections_.end());
  }
  // The store is skipped when the library already holds these sections. If storing fails, the
  // return comes before Finish() and the entries stay in the grid.
  if (!HeldAsGiven(DefLineName, sections_) && PUTLIND1_vb(DefLineName, sections_) != 0) return;
  Finish();
}

void frmKakufuku1::Delete() {
  QString name;
  if (!NeedName(name)) return;
  if (!DeleteLine(name, 1, [](char* line) { return qx().DELLIND1(line); })) return;
  Finish();
}

void frmKakufuku1::Cancel() { Unload(); }

void RegisterKakufuku1(MDIForm1& window) {
  RegisterWideningDialog<frmKakufuku1>(window, QStringLiteral("mnuKakufuku1"), 40);
}

}  // namespace qxgui
