/*
 * Seven dialogs for additional lines, all run by one form class that is driven by tables. A table
 * gives the record kind, the boxes with their record slots, the pairs of names that must differ,
 * the sketch and a few switches of behaviour. GsetTableForm builds its controls from it once, then
 * walks the same rows to fill the record on confirm, to show a loaded record and to report which
 * parts it shows. A new dialog of this sort needs a table and a one-line constructor. The position
 * of a row in its table has to match its box index, because rows are also looked up by index.
 */
#include "addlines/gset_dialogs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/definition_sketch.h"
#include "foundation/messages.h"

namespace qxgui {

namespace {

using C = DefinitionForm::BoxClass;
using S = GsetSlot;
constexpr int32_t kRed = DefinitionSketch::kRed;

// ---- Sketches (elements numbered as the boxes light them; 0 fixed strokes) ----

// Four lines across, the moving cross slanting over them, the stretch ⑥
// from the base line to the line to set; with ratio the stretch "1:" from
// the base line to the direction line.
void OneCrossSketch(DefinitionSketch& s, bool ratio) {
  const double base = 28, toSet = 58, parallel = 88, direction = 118;
  s.addLine(3, 20, base, 270, base);
  s.addLine(2, 20, toSet, 270, toSet, kRed);
  s.addLine(5, 20, parallel, 270, parallel);
  s.addLine(4, 20, direction, 270, direction);
  s.addLine(1, 215, 12, 125, 134);
  s.addText(276, base - 8, QStringLiteral("③"));
  s.addText(276, toSet - 8, QStringLiteral("①"));
  s.addText(276, parallel - 8, QStringLiteral("⑤"));
  s.addText(276, direction - 8, QStringLiteral("④"));
  s.addText(212, 0, QStringLiteral("②"));
  s.addLine(0, 140, base, 160, base);
  s.addLine(0, 140, toSet, 160, toSet);
  s.addLine(0, 150, base, 150, toSet);
  s.addLine(0, 146, base + 4, 154, base + 4);
  s.addText(124, base + 7, QStringLiteral("⑥"));
  // The ratio is drawn over the full stretch from base to direction line (28 to 118), while ⑥
  // covers the part down to the line to set (28 to 58).
  if (ratio) {
    s.addLine(0, 235, base, 255, base);
    s.addLine(0, 235, direction, 255, direction);
    s.addLine(0, 245, base, 245, direction);
    s.addLine(0, 241, direction - 4, 249, direction - 4);
    s.addText(228, 66, QStringLiteral("1:"));
  }
}
void Sketch1Cross(DefinitionSketch& s) { OneCrossSketch(s, false); }
void Sketch1CrossRatio(DefinitionSketch& s) { OneCrossSketch(s, true); }

// Three lines across (base, line to set, direction), two crosses over them,
// the stretches ⑥ and ⑦ from the base line to the line to set.
void TwoCrossSketch(DefinitionSketch& s, bool ratio) {
  const double base = 30, toSet = 75, direction = 120;
  s.addLine(3, 20, base, 270, base);
  s.addLine(5, 20, toSet, 270, toSet, kRed);
  s.addLine(4, 20, direction, 270, direction);
  s.addLine(1, 95, 12, 95, 136);
  s.addLine(2, 200, 12, 200, 136);
  s.addText(276, base - 8, QStringLiteral("④"));
  s.addText(276, toSet - 8, QStringLiteral("①"));
  s.addText(276, direction - 8, QStringLiteral("⑤"));
  s.addText(88, 0, QStringLiteral("②"));
  s.addText(193, 0, QStringLiteral("③"));
  // The strokes for ⑥ and ⑦ stand 15 units left of their crosses at 95 and 200. The ratio strokes
  // further down stand 15 units to the right, so the two never overlap.
  for (double x : {80.0, 185.0}) {
    s.addLine(0, x - 6, base, x + 6, base);
    s.addLine(0, x - 6, toSet, x + 6, toSet);
    s.addLine(0, x, base, x, toSet);
  }
  s.addText(58, 45, QStringLiteral("⑥"));
  s.addText(163, 45, QStringLiteral("⑦"));
  if (ratio) {
    for (double x : {110.0, 215.0}) {
      s.addLine(0, x - 6, base, x + 6, base);
      s.addLine(0, x - 6, direction, x + 6, direction);
      s.addLine(0, x, base, x, direction);
    }
    s.addText(114, 88, QStringLiteral("1:"));
    s.addText(219, 88, QStringLiteral("1:"));
  }
}
void Sketch2Cross(DefinitionSketch& s) { TwoCrossSketch(s, false); }
void Sketch2CrossRatio(DefinitionSketch& s) { TwoCrossSketch(s, true); }

// The base line, the line to set below it, the direction line below that,
// and the offset ④ as a dimension from the base line to the line to set.
void SketchParallel(DefinitionSketch& s) {
  const double base = 30, toSet = 75, direction = 120;
  s.addLine(3, 20, base, 270, base);
  s.addLine(4, 20, toSet, 270, toSet, kRed);
  s.addLine(2, 20, direction, 270, direction);
  s.addText(276, base - 8, QStringLiteral("②"));
  s.addText(276, toSet - 8, QStringLiteral("①"));
  s.addText(276, direction - 8, QStringLiteral("③"));
  // Only the shaft is element 5 and lights with the offset box. The arrowheads are fixed strokes
  // whose tips touch the base line and the line to set.
  s.addLine(5, 140, base, 140, toSet);
  s.addLine(0, 140, base, 135, base + 8);
  s.addLine(0, 140, base, 145, base + 8);
  s.addLine(0, 140, toSet, 135, toSet - 8);
  s.addLine(0, 140, toSet, 145, toSet - 8);
  s.addText(148, 44, QStringLiteral("④"));
}

// Two lines across (②, ③), two crosses (④, ⑤), the crossing points ②×④
// and ③×⑤ circled, the line to set ① through both.
void SketchConnection(DefinitionSketch& s) {
  s.addLine(2, 20, 40, 270, 40);
  s.addLine(3, 20, 110, 270, 110);
  s.addLine(4, 90, 12, 90, 136);
  s.addLine(5, 210, 12, 210, 136);
  s.addCircle(0, 90, 40, 4);
  s.addCircle(0, 210, 110, 4);
  // The ends are computed so that the line passes through both circles. From (90, 40) to (210,
  // 110) the slope is 70/120; going 51 units left of the first point gives y 40 - 29.75 = 10.25,
  // and 51 right of the second gives 110 + 29.75 = 139.75. Moving a circle means working these out
  // again.
  s.addLine(1, 39, 10.25, 261, 139.75, kRed);
  s.addText(276, 32, QStringLiteral("②"));
  s.addText(276, 102, QStringLiteral("③"));
  s.addText(76, 0, QStringLiteral("④"));
  s.addText(214, 0, QStringLiteral("⑤"));
  s.addText(22, 14, QStringLiteral("①"));
}

// The line to set ① across through the crossing point of the slanting line
// ② and the cross ③, the base line ④ across below it.
void SketchParallelThroughPoint(DefinitionSketch& s) {
  s.addLine(1, 20, 50, 270, 50, kRed);
  // The slant falls by one unit in y for each unit in x, so at x = 160 it is at y = 50. That is
  // where the cross and the line to set meet and where the circle is drawn.
  s.addLine(4, 90, 120, 230, -20);
  s.addLine(3, 160, 10, 160, 136);
  s.addLine(2, 20, 118, 270, 118);
  s.addCircle(0, 160, 50, 4);
  s.addLine(0, 60, 62, 60, 106);
  s.addLine(0, 56, 66, 60, 62);
  s.addLine(0, 64, 66, 60, 62);
  s.addLine(0, 56, 102, 60, 106);
  s.addLine(0, 64, 102, 60, 106);
  s.addText(276, 42, QStringLiteral("①"));
  s.addText(214, 0, QStringLiteral("②"));
  s.addText(146, 0, QStringLiteral("③"));
  s.addText(276, 110, QStringLiteral("④"));
}

// ---- Tables ----

const std::vector<GsetSamePair> kOneCrossPairs{
    {1, 2, u"設定ﾗｲﾝと移動用ｸﾛｽが同名です。", 2},   {1, 3, u"設定ﾗｲﾝと基準ﾗｲﾝが同名です。", 3},
    {1, 4, u"設定ﾗｲﾝと方向ﾗｲﾝが同名です。", 4},     {2, 3, u"移動用ｸﾛｽと基準ﾗｲﾝが同名です。", 2},
    {2, 4, u"移動用ｸﾛｽと方向ﾗｲﾝが同名です。", 2},   {2, 5, u"移動用ｸﾛｽと平行ﾗｲﾝが同名です。", 2},
    {3, 4, u"基準ﾗｲﾝと方向ﾗｲﾝが同名です。", 3},     {1, 5, u"設定ﾗｲﾝと平行ﾗｲﾝが同名です。", 5}};

// The boxes shared by the distance and the ratio dialog, which differ in the label of the number
// only. The number box lights nothing, because its stretch is drawn with fixed strokes. Both
// dialogs put the number in V1; the record kind tells the two meanings apart.
std::vector<GsetBoxRow> OneCrossBoxes(const char16_t* numberLabel) {
  return {{1, C::Name, u"①設定ライン名:", 5, {2}, S::Name},   {2, C::Cross, u"②移動用クロス名:", 5, {1}, S::C1},
          {3, C::Line, u"③基準ライン名:", 5, {3}, S::L1},     {4, C::Line, u"④方向ライン名:", 5, {4}, S::L2},
          {5, C::Line, u"⑤平行ライン名:", 5, {5}, S::L3},     {6, C::Number, numberLabel, 10, {}, S::V1}};
}

// The list of pairs is copied while this table is initialised, so it has to be defined further up
// in the file. It leaves out ③ with ⑤ and ④ with ⑤: the parallel line may be the base line or the
// direction line itself.
const GsetFormTable kOneCrossDistance{"frm1CrossIdou", u"１クロス上移動", 4, OneCrossBoxes(u"⑥移動距離："),
                                      kOneCrossPairs, Sketch1Cross};

// Built in a lambda so that the switch can be set by name while the table stays constant. Here a
// refused store shows a message and then returns to the name box.
const GsetFormTable kOneCrossRatio = [] {
  GsetFormTable table{"frm1Crosshiritu", u"１クロス上比率移動", 5, OneCrossBoxes(u"⑥移動比率："), kOneCrossPairs,
                      Sketch1CrossRatio};
  table.putFailure = GsetFormTable::PutFailure::CannotFixThenFocusName;
  return table;
}();

const std::vector<GsetSamePair> kTwoCrossPairs{
    {1, 2, u"設定ﾗｲﾝと移動用ｸﾛｽ１が同名です。", 2},       {1, 3, u"設定ﾗｲﾝと移動用ｸﾛｽ２が同名です。", 3},
    {1, 4, u"設定ﾗｲﾝと基準ﾗｲﾝが同名です。", 4},           {1, 5, u"設定ﾗｲﾝと方向ﾗｲﾝが同名です。", 5},
    {2, 3, u"移動用ｸﾛｽ１と移動用ｸﾛｽ２が同名です。", 2},   {2, 4, u"移動用ｸﾛｽ１と基準ﾗｲﾝが同名です。", 2},
    {2, 5, u"移動用ｸﾛｽ１と方向ﾗｲﾝが同名です。", 2},       {3, 4, u"移動用ｸﾛｽ２と基準ﾗｲﾝが同名です。", 3},
    {3, 5, u"移動用ｸﾛｽ２と方向ﾗｲﾝが同名です。", 3},       {4, 5, u"基準ﾗｲﾝと方向ﾗｲﾝが同名です。", 4}};

// Builds both two-cross tables, so the boxes, the pairs and the two switches at the end stay the
// same for distance and ratio. The pair list covers every combination of the five names, unlike
// the one for a single cross. Box 1 lights element 5, because the sketch draws the line to set
// under that number.
GsetFormTable TwoCross(const char* form, const char16_t* caption, int32_t kind, const char16_t* label6,
                       const char16_t* label7, void (*sketch)(DefinitionSketch&)) {
  GsetFormTable table{form,
                      caption,
                      kind,
                      {{1, C::Name, u"①設定ライン名:", 5, {5}, S::Name},
                       {2, C::Cross, u"②移動用クロス名１:", 5, {1}, S::C1},
                       {3, C::Cross, u"③移動用クロス名２:", 5, {2}, S::C2},
                       {4, C::Line, u"④基準ライン名:", 5, {3}, S::L1},
                       {5, C::Line, u"⑤方向ライン名:", 5, {4}, S::L2},
                       {6, C::Number, label6, 10, {}, S::V1},
                       {7, C::Number, label7, 10, {}, S::V2}},
                      kTwoCrossPairs,
                      sketch};
  table.emptyToFront = false;
  table.loadBusy = true;
  return table;
}

const GsetFormTable kTwoCrossDistance =
    TwoCross("frm2CrossIdou", u"２クロス上移動", 1, u"⑥移動距離１:", u"⑦移動距離２:", Sketch2Cross);
const GsetFormTable kTwoCrossRatio =
    TwoCross("frm2Crosshiritu", u"２クロス上比率移動", 2, u"⑥移動比率１:", u"⑦移動比率２:", Sketch2CrossRatio);

// The number box lights element 5, the shaft of the offset arrow. With three names, the three
// pairs cover every combination.
const GsetFormTable kParallel{"frmLHeikou",
                              u"ライン平行移動",
                              3,
                              {{1, C::Name, u"①設定ライン名：", 5, {4}, S::Name},
                               {2, C::Line, u"②基準ライン名：", 5, {3}, S::L1},
                               {3, C::Line, u"③方向ライン名：", 5, {2}, S::L2},
                               {4, C::Number, u"④移動量：", 10, {5}, S::V1}},
                              {{1, 2, u"設定ﾗｲﾝと基準ﾗｲﾝが同名です。", 2},
                               {1, 3, u"設定ﾗｲﾝと方向ﾗｲﾝが同名です。", 3},
                               {2, 3, u"基準ﾗｲﾝと方向ﾗｲﾝが同名です。", 2}},
                              SketchParallel};

// The dialogs whose refused store keeps the focus on "確定", whose load
// rewrites the name box and whose empty boxes have texts of their own.
void OwnTexts(GsetFormTable& table) {
  table.buttonsAtRight = true;
  table.emptyToFront = false;
  table.putFailure = GsetFormTable::PutFailure::KeepFocus;
  table.loadRewritesName = true;
  table.deleteEmptyText = u"設定ﾗｲﾝ名が未入力です。";
  table.deleteEmptyToFront = false;
}

const GsetFormTable kConnection = [] {
  // These are pointers to string literals, which live as long as the program, so the table may
  // keep them after the lambda has returned.
  constexpr const char16_t* line = u"交点用ﾗｲﾝ名が未入力です。";
  constexpr const char16_t* cross = u"交点用ｸﾛｽ名が未入力です。";
  constexpr const char16_t* setAndLine = u"設定ﾗｲﾝと交点用ﾗｲﾝが同名です。";
  constexpr const char16_t* crossAndSet = u"交点用ｸﾛｽと設定ﾗｲﾝが同名です。";
  constexpr const char16_t* crossAndLine = u"交点用ｸﾛｽと交点用ﾗｲﾝが同名です。";
  // The third pair carries a second condition: it refuses only if both lines and both crosses are
  // equal, since that would give the same crossing point twice. A×X with A×Y is accepted, A×X with
  // A×X is not. The tab order 1, 2, 4, 3, 5 follows the points, each line before its cross, and
  // the final true asks for the layout by crossing points.
  GsetFormTable table{"frmKoutenSetuzoku",
                      u"交点を結ぶ",
                      6,
                      {{1, C::Name, u"①設定ライン名:", 5, {1}, S::Name, u"設定ﾗｲﾝ名が未入力です。"},
                       {2, C::Line, u"②", 5, {2}, S::L1, line},
                       {3, C::Line, u"③", 5, {3}, S::L2, line},
                       {4, C::Cross, u"④", 5, {4}, S::C1, cross},
                       {5, C::Cross, u"⑤", 5, {5}, S::C2, cross}},
                      {{1, 2, setAndLine, 2},
                       {1, 3, setAndLine, 3},
                       {2, 3, u"交点用ﾗｲﾝと交点用ｸﾛｽが同名です。", 2, 4, 5},
                       {4, 1, crossAndSet, 4},
                       {5, 1, crossAndSet, 5},
                       {4, 2, crossAndLine, 2},
                       {4, 3, crossAndLine, 3},
                       {5, 2, crossAndLine, 2},
                       {5, 3, crossAndLine, 3}},
                      SketchConnection,
                      {1, 2, 4, 3, 5},
                      true};
  OwnTexts(table);
  table.deleteDefault = 1;
  table.deleteKeepsFocus = true;
  return table;
}();

// The line for the crossing point ② and the base line ④ are not compared with each other, so one
// line may serve as both. The crossing line lights element 4 and the base line element 2, as the
// sketch numbers them.
const GsetFormTable kParallelThroughPoint = [] {
  GsetFormTable table{"frmKHeikou",
                      u"基準ラインに平行",
                      7,
                      {{1, C::Name, u"①設定ライン名:", 5, {1}, S::Name, u"設定ﾗｲﾝ名が未入力です。"},
                       {2, C::Line, u"②交点用ライン名:", 5, {4}, S::L1, u"交点用ﾗｲﾝ名が未入力です。"},
                       {3, C::Cross, u"③交点用クロス名:", 5, {3}, S::C1, u"交点用ｸﾛｽ名が未入力です。"},
                       {4, C::Line, u"④平行基準ライン名:", 5, {2}, S::L2, u"基準ﾗｲﾝ名が未入力です。"}},
                      {{1, 4, u"設定ﾗｲﾝと基準ﾗｲﾝは異なる名称でなければいけません。", 4},
                       {1, 2, u"設定ﾗｲﾝと交点用ﾗｲﾝは異なる名称でなければいけません。", 2},
                       {3, 1, u"交点用ｸﾛｽと設定ﾗｲﾝは異なる名称でなければいけません。", 3},
                       {3, 2, u"交点用ｸﾛｽと交点用ﾗｲﾝは異なる名称でなければいけません。", 2},
                       {3, 4, u"交点用ｸﾛｽと基準ﾗｲﾝは異なる名称でなければいけません。", 3}},
                      SketchParallelThroughPoint};
  OwnTexts(table);
  return table;
}();

constexpr int kGsetSketchWidth = 300, kGsetSketchHeight = 140;

}  // namespace

// ---- GsetTableForm ----

GsetTableForm::GsetTableForm(QWidget* owner, const GsetFormTable& table)
    : AdditionalLineForm(owner, QString::fromLatin1(table.formName), QString::fromUtf16(table.caption), table.kind),
      table_(table) {
  // The controls have to exist before Clear_Input can empty them. The two name fields are reset
  // last, so the dialog starts with no name counted as changed, whatever the clearing did to them.
  BuildControls();
  Gset.Blank();
  Clear_Input();
  NameChanged = 0;
  LastName.clear();
}

void GsetTableForm::BuildControls() {
  // Boxes come first, because the layout and the tab order below fetch them by index through
  // Text1.
  for (const GsetBoxRow& row : table_.boxes) addBox(row.index, UsualBox(row.cls, row.width, row.sketch));
  addCommandButtons();

  QWidget* frame = makeSketch(kGsetSketchWidth, kGsetSketchHeight);
  table_.drawSketch(*sketch());

  auto* grid = new QGridLayout;
  const auto label = [this](const char16_t* text) { return new QLabel(QString::fromUtf16(text), this); };
  // This layout is fixed to five boxes: the name, the lines in 2 and 3 and the crosses in 4 and 5.
  // Point 1 takes boxes 2 and 4 in grid row 2, point 2 takes boxes 3 and 5 in grid row 3, and row
  // 1 holds the column titles.
  if (table_.crossingGrid) {
    grid->addWidget(label(table_.boxes[0].label), 0, 0, 1, 2);
    grid->addWidget(Text1(1), 0, 2);
    grid->addWidget(label(u"ライン名"), 1, 2);
    grid->addWidget(label(u"クロス名"), 1, 4);
    for (int point = 1; point <= 2; ++point) {
      grid->addWidget(label(point == 1 ? u"交点１:" : u"交点２:"), point + 1, 0);
      const int line = point + 1, cross = point + 3;
      grid->addWidget(label(table_.boxes[line - 1].label), point + 1, 1);
      grid->addWidget(Text1(line), point + 1, 2);
      grid->addWidget(label(table_.boxes[cross - 1].label), point + 1, 3);
      grid->addWidget(Text1(cross), point + 1, 4);
    }
  } else {
    for (const GsetBoxRow& row : table_.boxes) {
      grid->addWidget(label(row.label), row.index - 1, 0);
      grid->addWidget(Text1(row.index), row.index - 1, 1, Qt::AlignLeft);
    }
  }
  // columnCount() is one past the last column in use. Giving that empty column the stretch lets it
  // take up spare width, so labels and boxes stay together at the left.
  grid->setColumnStretch(grid->columnCount(), 1);

  auto* layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->addWidget(frame, 0, Qt::AlignHCenter);
  // Both kinds of box layout share the base QBoxLayout, so the code below can fill either. In a
  // row the buttons get a stretch on both sides and are centred; in a column they have one below
  // only and stay at the top.
  auto* buttons = table_.buttonsAtRight ? static_cast<QBoxLayout*>(new QVBoxLayout)
                                        : static_cast<QBoxLayout*>(new QHBoxLayout);
  if (!table_.buttonsAtRight) buttons->addStretch();
  for (int i = 1; i <= 3; ++i) buttons->addWidget(Command2[i]);
  buttons->addStretch();
  if (table_.buttonsAtRight) {
    auto* row = new QHBoxLayout;
    row->addLayout(grid, 1);
    row->addLayout(buttons);
    layout->addLayout(row);
  } else {
    layout->addLayout(grid);
    layout->addLayout(buttons);
  }

  std::vector<QWidget*> order;
  // An empty list means the order of the table. The command buttons follow the boxes in either
  // case.
  if (table_.tabOrder.empty()) {
    for (const GsetBoxRow& row : table_.boxes) order.push_back(Text1(row.index));
  } else {
    for (int index : table_.tabOrder) order.push_back(Text1(index));
  }
  for (int i = 1; i <= 3; ++i) order.push_back(Command2[i]);
  setTabOrderOf(order);
}

// Relies on the row for box n being entry n - 1 of the table. A row without a text of its own
// falls back to that of the base form.
QString GsetTableForm::EmptyText(int index) const {
  const GsetBoxRow& row = table_.boxes[static_cast<size_t>(index - 1)];
  return row.emptyText ? QString::fromUtf16(row.emptyText) : AdditionalLineForm::EmptyText(index);
}

// The first matching pair decides, so the order in the table sets which message appears when
// several names coincide. For example, with boxes 1, 2 and 3 of the one-cross dialog all equal,
// the pair 1 and 2 is reported and the cursor goes to box 2.
bool GsetTableForm::CheckSameNames() {
  for (const GsetSamePair& pair : table_.pairs) {
    if (field(pair.a) != field(pair.b)) continue;
    // a2 is 0 for an ordinary pair. If it is set, the second pair of boxes has to match too before
    // the names are refused.
    if (pair.a2 && field(pair.a2) != field(pair.b2)) continue;
    Warn(QString::fromUtf16(pair.message));
    MoveFocus(Text1(pair.focus));
    return false;
  }
  return true;
}

// Gives nullptr for the name to set and for the two numbers, which are not kept in name lists.
// Callers use that to tell the kinds of row apart.
QByteArray* GsetTableForm::nameSlot(GsetSlot slot) {
  switch (slot) {
    case S::L1: return &Gset.L1;
    case S::L2: return &Gset.L2;
    case S::L3: return &Gset.L3;
    case S::C1: return &Gset.C1;
    case S::C2: return &Gset.C2;
    default: return nullptr;
  }
}

// Copies the fields into the record, each name into the first slot of its list. The row of the
// name to set fits neither branch and is skipped. A number that cannot be read stops the loop with
// false; the slots of the rows before it have been written by then, so the record must not be
// stored in that case.
bool GsetTableForm::FillSlots() {
  for (const GsetBoxRow& row : table_.boxes) {
    if (QByteArray* slot = nameSlot(row.slot)) {
      SetNameSlot(*slot, 1, field(row.index));
    } else if (row.slot == S::V1 || row.slot == S::V2) {
      double value = 0;
      if (!ReadNumber(row.index, value)) return false;
      // V1 is V[0] and V2 is V[1]; FillFromRecord uses the same mapping and the two have to stay
      // in step.
      Gset.V[row.slot == S::V1 ? 0 : 1] = value;
    }
  }
  return true;
}

// What happens after a refused store is up to the table. KeepFocus does nothing at all here, so
// the focus stays where it is.
void GsetTableForm::PutRefused() {
  switch (table_.putFailure) {
    case GsetFormTable::PutFailure::CannotFixThenFocusName:
      CannotFixMsg();
      MoveFocus(Text1(1));
      break;
    case GsetFormTable::PutFailure::FocusName: MoveFocus(Text1(1)); break;
    case GsetFormTable::PutFailure::KeepFocus: break;
  }
}

// The reverse of FillSlots. The box of the name to set is left as typed unless the table asks for
// it to be rewritten from NameToSet.
void GsetTableForm::FillFromRecord() {
  for (const GsetBoxRow& row : table_.boxes) {
    QString text;
    if (row.slot == S::Name) {
      if (!table_.loadRewritesName) continue;
      text = NameToSet();
    } else if (QByteArray* slot = nameSlot(row.slot)) {
      text = NameField(NameSlot(*slot, 1));
    } else {
      // Reached by number rows only, as the name row and the five name lists are dealt with above.
      // A further kind of slot would need a branch before this one, or it would be shown as V[1].
      text = NumberText(Gset.V[row.slot == S::V1 ? 0 : 1], NumberForm::Print);
    }
    Text1(row.index)->setText(text);
    // The stored field has to follow the box, since CheckSameNames and FillSlots read fields.
    // Without this, a confirm right after a load could work with the names from before it.
    setField(row.index, text);
  }
}

// Collects one bit for each record part that has a box. As it is derived from the table, a new row
// is included without a change here. The switch has no default, so a compiler that checks enum
// switches can point out a slot that was added and not handled.
unsigned GsetTableForm::ShownParts() const {
  unsigned shown = 0;
  for (const GsetBoxRow& row : table_.boxes) {
    switch (row.slot) {
      case S::L1: shown |= kGsetL1; break;
      case S::L2: shown |= kGsetL2; break;
      case S::L3: shown |= kGsetL3; break;
      case S::C1: shown |= kGsetC1; break;
      case S::C2: shown |= kGsetC2; break;
      case S::V1: shown |= kGsetV1; break;
      case S::V2: shown |= kGsetV2; break;
      case S::Name: break;
    }
  }
  return shown;
}

// ---- The forms ----

frm1CrossIdou::frm1CrossIdou(QWidget* owner) : GsetTableForm(owner, kOneCrossDistance) {}
frm1Crosshiritu::frm1Crosshiritu(QWidget* owner) : GsetTableForm(owner, kOneCrossRatio) {}
frm2CrossIdou::frm2CrossIdou(QWidget* owner) : GsetTableForm(owner, kTwoCrossDistance) {}
frm2Crosshiritu::frm2Crosshiritu(QWidget* owner) : GsetTableForm(owner, kTwoCrossRatio) {}
frmLHeikou::frmLHeikou(QWidget* owner) : GsetTableForm(owner, kParallel) {}
frmKoutenSetuzoku::frmKoutenSetuzoku(QWidget* owner) : GsetTableForm(owner, kConnection) {}
frmKHeikou::frmKHeikou(QWidget* owner) : GsetTableForm(owner, kParallelThroughPoint) {}

}  // namespace qxgui
