/*
 * Sets a group of crosses that divide the space between two end crosses, in three variants that
 * share one form and differ only in a constant table. The table drives everything: BuildControls
 * makes the boxes and sketch from it, LoadGroup fills them from the stored record, and Confirm
 * checks and writes them back by slot. The names of the crosses to set are kept in the list
 * names_, and their number is tied to the division count by namesOverCount. loaded_ remembers the
 * group last shown, so that Confirm can tell a changed group from a new one.
 */
#include "crosses2/division_dialogs.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <initializer_list>

#include "crosses/cross_line_frame.h"
#include "foundation/definition_sketch.h"
#include "foundation/gui_state.h"
#include "foundation/message_box.h"
#include "foundation/messages.h"
#include "foundation/runtime.h"
#include "foundation/utilities.h"

namespace qxgui {

// Tells which member of Cset a box belongs to. LoadGroup and Confirm switch over it in opposite
// directions, so a new value needs a case in both; Count and Distance also choose the number rules
// in BuildControls.
enum class DivisionSlot { L1, L2, C1, C2, C3, Distance, Count };

// One row of the dialog, in the order shown. The index is that of Text1 and, for line and cross
// boxes, also the id of the element in the sketch.
struct DivisionBox {
  int index;
  DefinitionForm::BoxClass cls;
  const char16_t* label;
  DivisionSlot slot;
  // Null marks a box that may stay blank: Confirm passes over it.
  const char16_t* emptyText;
};

// A listed name equal to box `box`; or boxes a and b equal.
struct DivisionPair {
  int a, b;  // a 0: each listed name against box b
  const char16_t* message;
  int focus;
};

// All that sets one dialog apart from the others. Indices in slopeBox and pairs refer to the index
// of a box, not to its position in the vector.
struct DivisionTable {
  const char* formName;
  const char16_t* caption;
  int32_t kind;
  // The smallest division count BoxLeft accepts; the upper bound comes from the limits of the
  // running program.
  int lowerBound;
  // With a count of 5, -1 asks for 4 names and 1 asks for 6.
  int namesOverCount;  // listed names = N + namesOverCount
  const char16_t* alreadyListed;
  const char16_t* notListed;
  const char16_t* noSelection;
  bool removeByText;
  std::vector<DivisionBox> boxes;
  int slopeBox;         // 0: none
  // Decides which message comes first when both the slope cross and the room for the crosses are
  // at fault.
  bool slopeFirst;      // the slope cross checked before the room check
  std::vector<DivisionPair> pairs;
  // The drawing must give these the ids 11 to 10 + crossesToSet, since they are lit and put to
  // rest by counting.
  int crossesToSet;     // sketch elements of the crosses to set
  void (*drawSketch)(DefinitionSketch&);
};

namespace {

using Cls = DefinitionForm::BoxClass;
using DivisionSketch = DefinitionSketch;
constexpr int kToSet = 10;  // sketch ids 11.. are the crosses to set

const char16_t kLineEmpty[] = u"ﾗｲﾝ名の入力に誤りがあります。";
const char16_t kCrossEmpty[] = u"ｸﾛｽ名の入力に誤りがあります。";
const char16_t kNumberEmpty[] = u"入力に誤りがあります。";

// The crosses to set between two end crosses, on one base line or between
// two: the base lines (ids from 1, numbered ② on) at the given heights, then
// the end crosses, their numbers following.
void DrawBetweenEndCrosses(DivisionSketch& s, std::initializer_list<double> lineHeights, double countTop) {
  // Four numbers are enough for two base lines and two end crosses; a third height would read past
  // the end.
  const QString numbers[] = {QStringLiteral("②"), QStringLiteral("③"), QStringLiteral("④"), QStringLiteral("⑤")};
  int id = 1;
  for (double y : lineHeights) s.addLine(id++, 10, y, 230, y);
  // The crosses take the ids after the lines: 2 and 3 with one line, 3 and 4 with two. This
  // matches the box indices in the tables, and numbers[id - 1] gives the matching label, ③ for id
  // 2.
  const int firstCross = id;
  s.addLine(firstCross, 40, 15, 40, 95);
  s.addLine(firstCross + 1, 200, 15, 200, 95);
  s.addLine(kToSet + 1, 93, 15, 93, 95, DivisionSketch::kRed);
  s.addLine(kToSet + 2, 146, 15, 146, 95, DivisionSketch::kRed);
  int number = 0;
  for (double y : lineHeights) s.addText(222, y - 16, numbers[number++]);
  s.addText(32, 0, numbers[firstCross - 1]);
  s.addText(192, 0, numbers[firstCross]);
  s.addText(85, 0, QStringLiteral("①"));
  s.addText(138, 0, QStringLiteral("①"));
  s.addText(96, countTop, QStringLiteral("＠割数"));
}

void DrawOneLine(DivisionSketch& s) { DrawBetweenEndCrosses(s, {60}, 64); }
void DrawTwoLines(DivisionSketch& s) { DrawBetweenEndCrosses(s, {35, 80}, 50); }

void DrawEqualDistances(DivisionSketch& s) {
  s.addLine(1, 10, 60, 230, 60);
  s.addLine(2, 25, 15, 25, 95);
  s.addLine(3, 215, 15, 215, 95);
  // Crosses at x 60, 100, 140 and 180 with ids 11 to 14, each with a small stroke where it meets
  // the line. The distance label stands in the three gaps between them, hence k < 3.
  for (int k = 0; k < 4; ++k) {
    const double x = 60 + 40 * k;
    s.addLine(kToSet + 1 + k, x, 15, x, 95, DivisionSketch::kRed);
    s.addLine(0, x - 2, 58, x + 2, 62, DivisionSketch::kRed);
    s.addText(x - 8, 0, QStringLiteral("①"));
    if (k < 3) s.addText(x + 12, 40, QStringLiteral("⑤"));
  }
  s.addCircle(0, 42, 60, 3);
  s.addCircle(0, 198, 60, 3);
  s.addText(222, 44, QStringLiteral("②"));
  s.addText(17, 0, QStringLiteral("③"));
  s.addText(207, 0, QStringLiteral("④"));
  s.addText(100, 66, QStringLiteral("＠割数"));
}

// Dividing into N parts takes N - 1 crosses between the ends, so at least 2 parts are needed to
// set one. The pairs are tried from the top, and the first equal one gives the message.
const DivisionTable k1LineA = {
    "frm1LineA", u"１ライン上＠割", 7, 2, -1, u"設定済みになっています。", u"ｸﾛｽ名が未入力です。",
    u"ｸﾛｽ名が未入力です。\n\rｸﾛｽ名を選択してください。", true,
    {{1, Cls::Line, u"②基準ライン名:", DivisionSlot::L1, kLineEmpty},
     {2, Cls::Cross, u"③クロス名１:", DivisionSlot::C1, kCrossEmpty},
     {3, Cls::Cross, u"④クロス名２:", DivisionSlot::C2, kCrossEmpty},
     {4, Cls::Number, u"＠割数:", DivisionSlot::Count, kNumberEmpty},
     {5, Cls::Name, u"⑤傾き指定用クロス名：", DivisionSlot::C3, nullptr}},
    5, true,
    {{0, 5, u"設定ｸﾛｽと傾き指定ｸﾛｽが同名です。", 5},
     {0, 1, u"設定ｸﾛｽと基準ﾗｲﾝが同名です。", 1},
     {0, 2, u"設定ｸﾛｽとｸﾛｽ１が同名です。", 2},
     {0, 3, u"設定ｸﾛｽとｸﾛｽ２が同名です。", 3},
     {1, 2, u"基準ﾗｲﾝとｸﾛｽ１が同名です。", 2},
     {1, 3, u"基準ﾗｲﾝとｸﾛｽ２が同名です。", 2},
     {2, 3, u"ｸﾛｽ１とｸﾛｽ２が同名です。", 3}},
    2, DrawOneLine};

// N equal distances are bounded by N + 1 crosses, so a count of 1 is already valid and sets two.
// Distance and count are separate boxes here, and only names appear in the pairs.
const DivisionTable kCrossTouA = {
    "frmCrossTouA", u"クロス間等距離で＠割", 8, 1, 1, u"設定済みです。", u"未入力です。",
    u"ｸﾛｽ名が未選択です。\n\rｸﾛｽ名を選択してください。", false,
    {{1, Cls::Line, u"②基準ライン名:", DivisionSlot::L1, kLineEmpty},
     {2, Cls::Cross, u"③クロス名１:", DivisionSlot::C1, kCrossEmpty},
     {3, Cls::Cross, u"④クロス名２:", DivisionSlot::C2, kCrossEmpty},
     {4, Cls::Number, u"⑤距離:", DivisionSlot::Distance, kNumberEmpty},
     {5, Cls::Number, u"＠割数:", DivisionSlot::Count, kNumberEmpty},
     {6, Cls::Name, u"⑥傾き指定用クロス名：", DivisionSlot::C3, nullptr}},
    6, false,
    {{0, 6, u"設定ｸﾛｽと傾き指定ｸﾛｽが同名です。", 6},
     {0, 1, u"設定ｸﾛｽとﾗｲﾝが同名です。", 1},
     {0, 2, u"設定ｸﾛｽとｸﾛｽ１が同名です。", 2},
     {0, 3, u"設定ｸﾛｽとｸﾛｽ２が同名です。", 3},
     {1, 2, u"ﾗｲﾝとｸﾛｽ１が同名です。", 1},
     {1, 3, u"ﾗｲﾝとｸﾛｽ２が同名です。", 1},
     {2, 3, u"ｸﾛｽ１とｸﾛｽ２が同名です。", 2}},
    4, DrawEqualDistances};

// Without a slope cross: slopeBox is 0, CheckSlope returns at once and C3 is not filled from a
// box. The names make up N - 1 as on one line, but four fixed names have to differ instead of
// three.
const DivisionTable k2LineA = {
    "frm2LineA", u"２ライン上＠割", 9, 2, -1, u"設定済みです。", u"未入力です。",
    u"未選択です。\n\r削除するｸﾛｽ名をリストより選択しください。", false,
    {{1, Cls::Line, u"②ライン名１:", DivisionSlot::L1, kLineEmpty},
     {2, Cls::Line, u"③ライン名２:", DivisionSlot::L2, kLineEmpty},
     {3, Cls::Cross, u"④クロス名１:", DivisionSlot::C1, kCrossEmpty},
     {4, Cls::Cross, u"⑤クロス名２:", DivisionSlot::C2, kCrossEmpty},
     {5, Cls::Number, u"＠割数:", DivisionSlot::Count, kNumberEmpty}},
    0, false,
    {{0, 1, u"設定ｸﾛｽとﾗｲﾝ１が同名です。", 1},
     {0, 2, u"設定ｸﾛｽとﾗｲﾝ２が同名です。", 2},
     {0, 3, u"設定ｸﾛｽとｸﾛｽ１が同名です。", 3},
     {0, 4, u"設定ｸﾛｽとｸﾛｽ２が同名です。", 4},
     {1, 2, u"ﾗｲﾝ１とﾗｲﾝ２が同名です。", 1},
     {1, 3, u"ﾗｲﾝ１とｸﾛｽ１が同名です。", 1},
     {1, 4, u"ﾗｲﾝ１とｸﾛｽ２が同名です。", 1},
     {2, 3, u"ﾗｲﾝ２とｸﾛｽ１が同名です。", 2},
     {2, 4, u"ﾗｲﾝ２とｸﾛｽ２が同名です。", 2},
     {3, 4, u"ｸﾛｽ１とｸﾛｽ２が同名です。", 3}},
    2, DrawTwoLines};

}  // namespace

// Hands the table's wording and the form's reactions to the name list. The functions capture the
// form and read table_ and the sketch when called, so they must not run before the constructor has
// built both.
DefinitionForm::NameList::Rules DivisionForm::ListRules(const DivisionTable& table) {
  NameList::Rules rules;
  // The texts are told apart by position alone. The first, fourth and fifth come from the table,
  // the rest are common to the three dialogs.
  rules.texts = {QString::fromUtf16(table.alreadyListed),
                 QStringLiteral("設定ｸﾛｽ名が重複します。"),
                 QStringLiteral("変更前の設定ｸﾛｽ名が選択されていません。\n\r"
                                "変更するｸﾛｽ名をリストより選択し、変更後のｸﾛｽ名を入力してから変更ボタンをクリックして下さい。"),
                 QString::fromUtf16(table.notListed),
                 QString::fromUtf16(table.noSelection),
                 QStringLiteral("設定ｸﾛｽ名が未入力です。"),
                 QStringLiteral("ｸﾛｽ名の入力に誤りがあります。")};
  rules.removes = table.removeByText ? NameList::Removes::Named : NameList::Removes::Selected;
  // A function and not a number, so the limit is read from the present state each time it is asked
  // for.
  rules.limit = [] { return guiState().limits.crossListMax; };
  rules.rest = [this] { ResetDivisionSketch(); };
  rules.lightToSet = [this] {
    for (int k = 1; k <= table_.crossesToSet; ++k) sketch()->light(kToSet + k);
  };
  rules.load = [this] { LoadDivisionDefinition(); };
  return rules;
}

DivisionForm::DivisionForm(QWidget* owner, const DivisionTable& table)
    : DefinitionForm(owner, QString::fromLatin1(table.formName), QString::fromUtf16(table.caption)),
      names_(*this, ListRules(table)),
      table_(table) {
  // The controls come first: clearing the fields writes to Label2, and the next line needs the
  // confirm button.
  BuildControls();
  ClearDivisionFields();
  Command2[1]->setEnabled(false);
}

// Builds the name list, buttons, boxes and sketch, and only then the layouts and the tab order,
// which take the finished widgets.
void DivisionForm::BuildControls() {
  Combo1 = names_.make(Command3);
  makeCommandButtons(
      Command2,
      [this](int i) {
        if (i == 1) Confirm();
        if (i == 2) Cancel();
        if (i == 3) Delete();
      },
      [this](int) {
        // Taking the focus to a button puts the whole sketch to rest and drops the name picked
        // before, whichever button it is.
        ResetDivisionSketch();
        ClearPickedName();
      });
  names_.setConfirmButton(Command2[1]);

  for (const DivisionBox& row : table_.boxes) {
    BoxRule rule;
    rule.cls = row.cls;
    rule.width = 5;
    rule.type = QStringLiteral("A");
    // Only line and cross boxes light an element. The slope cross has class Name and the numbers
    // have class Number, so they light none.
    if (row.cls == Cls::Line || row.cls == Cls::Cross) rule.sketch = {row.index};
    // The slot, not the class, chooses the number format, because count and distance share the
    // class Number: a whole number of 3 characters against a decimal one of 10. Names keep the
    // width of 5 set above.
    if (row.slot == DivisionSlot::Count) {
      rule.width = 3;
      rule.type = QStringLiteral("I");
      rule.pick = Pick::Drop;
    } else if (row.slot == DivisionSlot::Distance) {
      rule.width = 10;
      rule.type = QStringLiteral("F");
      rule.pick = Pick::Drop;
    }
    addBox(row.index, rule);
  }
  Label2 = new QLabel(this);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setMinimumWidth(30);
  Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  // The sketch must exist before the table's function draws into it.
  QWidget* frame = makeSketch(240, 100);
  table_.drawSketch(*sketch());

  auto* top = new QHBoxLayout;
  top->addWidget(frame, 0, Qt::AlignTop);
  auto* commands = new QVBoxLayout;
  for (int i = 1; i <= 3; ++i) commands->addWidget(Command2[i]);
  commands->addStretch();
  top->addLayout(commands);
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(QStringLiteral("①設定クロス名:"), this), 0, 0);
  auto* list = new QHBoxLayout;
  list->addWidget(Combo1);
  for (int i = 1; i <= 3; ++i) list->addWidget(Command3[i]);
  list->addStretch();
  grid->addLayout(list, 0, 1);
  int row = 1;
  for (const DivisionBox& box : table_.boxes) {
    grid->addWidget(new QLabel(QString::fromUtf16(box.label), this), row, 0);
    // The count row also carries Label2, which shows how many crosses the count stands for.
    if (box.slot == DivisionSlot::Count) {
      auto* count = new QHBoxLayout;
      count->addWidget(Text1(box.index));
      count->addSpacing(12);
      count->addWidget(Label2);
      count->addWidget(new QLabel(QStringLiteral("個設定"), this));
      count->addStretch();
      grid->addLayout(count, row, 1);
    } else {
      grid->addWidget(Text1(box.index), row, 1, Qt::AlignLeft);
    }
    ++row;
  }
  auto* layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->addLayout(top);
  layout->addLayout(grid);

  std::vector<QWidget*> order = {Combo1, Command3[1], Command3[2], Command3[3]};
  // A slope box with index 6 stays in its place among the boxes, while one with index 5 is held
  // back and comes after the buttons. Without a slope box no index equals 0, so every box is taken
  // here.
  for (const DivisionBox& box : table_.boxes)
    if (box.index != table_.slopeBox || table_.slopeBox == 6) order.push_back(Text1(box.index));
  for (int i = 1; i <= 3; ++i) order.push_back(Command2[i]);
  if (table_.slopeBox == 5) order.push_back(Text1(5));
  setTabOrderOf(order);
}

void DivisionForm::ResetDivisionSketch() {
  for (const DivisionBox& box : table_.boxes) restBox(box.index);
  for (int k = 1; k <= table_.crossesToSet; ++k) sketch()->rest(kToSet + k);
}

// Forgets the loaded group as well, so that entries made after clearing are not taken for a change
// of it.
void DivisionForm::ClearDivisionFields() {
  ClearBoxes();
  names_.clear();
  Label2->clear();
  loaded_.Forget();
}

// ---- Load ----

void DivisionForm::LoadDivisionDefinition() {
  // LoadGroup has several early returns; resetting noAsk after the call covers each of them.
  LoadGroup();
  // Whatever came of it: a refused load is reported once.
  guiState().pickedName.noAsk = false;
}

// Brings a stored group into the dialog when its kind fits. Until askToShow has agreed nothing
// shown is cleared, so a refused load leaves the boxes as they were.
void DivisionForm::LoadGroup() {
  names_.loadStarted();
  const QString name = RTrim(Combo1->currentText());
  // A name already used for a line cannot become a cross, so it is refused before the record is
  // read.
  if (Lnchk(name, 1) == 0) {
    ShowMessage(caption(), QStringLiteral("この名称はﾗｲﾝ名として使用しています。"), MsgIcon::Information);
    names_.refuse();
    return;
  }
  // A new name: nothing to load.
  if (Lnchk(name, 2) < 0) return;
  // Cleared so that the comparison below cannot meet the kind of an earlier load.
  Cset.Kind = 0;
  const int32_t result = Cset.Get(name);
  // The library has reported a failure itself.
  if (result < 0) return;
  if (Cset.Kind != table_.kind) {
    CrossKindMsg(name, Cset.Kind, this);
    names_.refuse();
    return;
  }
  if (!names_.askToShow()) return;
  // Has to come before the boxes are filled and before Keep below, because it empties the boxes
  // and forgets the loaded group.
  ClearDivisionFields();
  for (const DivisionBox& box : table_.boxes) {
    QString text;
    switch (box.slot) {
      case DivisionSlot::L1: text = NameSlot(Cset.L1, 1); break;
      case DivisionSlot::L2: text = NameSlot(Cset.L2, 1); break;
      case DivisionSlot::C1: text = NameSlot(Cset.C1, 1); break;
      case DivisionSlot::C2: text = NameSlot(Cset.C2, 1); break;
      case DivisionSlot::C3: text = NameSlot(Cset.C3, 1); break;
      case DivisionSlot::Distance: text = NumberText(Cset.V[0], NumberForm::General); break;
      case DivisionSlot::Count: text = QString::number(Cset.Count); break;
    }
    // The box shows the name without trailing blanks, while the field keeps the text as read.
    Text1(box.index)->setText(RTrim(text));
    setField(box.index, text);
  }
  // With -1 a stored count of 5 gives 4 names. A count of 0 is taken as no names at all, since the
  // formula would give -1 or 1, and Label2 then stays empty.
  const int names = Cset.Count == 0 ? 0 : Cset.Count + table_.namesOverCount;
  if (Cset.Count != 0) Label2->setText(QString::number(names));
  names_.show(Cset.NameBuffer, names);
  // Remembers the group under its first stored name, together with the record, for the comparison
  // in Confirm.
  loaded_.Keep(NameSlot(Cset.NameBuffer, 1), Cset);
  MoveFocus(Command2[1]);
}

// ---- Boxes ----

void DivisionForm::BoxEntered(int index) {
  // Everything goes to rest first, so that just the element of the entered box is lit.
  ResetDivisionSketch();
  lightBox(index);
}

// The index does not matter, since the reset covers every box and all crosses to set.
void DivisionForm::BoxFocusLost(int index) {
  Q_UNUSED(index);
  ResetDivisionSketch();
}

void DivisionForm::BeforeUnload() { MoveFocus(Command3[1]); }

// Only the division count is checked on leaving; any other box may be left freely. A refused count
// leaves the number in Label2 as it was.
bool DivisionForm::BoxLeft(int index) {
  for (const DivisionBox& box : table_.boxes) {
    if (box.index != index || box.slot != DivisionSlot::Count) continue;
    const double value = Val(Text1(index)->text());
    // One below maxcr: if that were 100, 99 would pass and 100 would be refused.
    const int upper = guiState().limits.maxcr - 1;
    QString message;
    if (value < table_.lowerBound) {
      message = QStringLiteral("＠数≧%1").arg(table_.lowerBound);
    } else if (value > upper) {
      message = QStringLiteral("制限値を越えました。(%1)").arg(upper);
    }
    if (!message.isEmpty()) {
      Warn(message);
      BringToFront();
      return false;
    }
    // With a count of 5 the label shows 4 for the dialogs with -1 and 6 for the one with 1, the
    // number of names Confirm will ask for.
    Label2->setText(QString::number(static_cast<qint64>(value) + table_.namesOverCount));
  }
  return true;
}

// ---- Confirm and delete ----

bool DivisionForm::CheckSlope() {
  // A blank slope cross is accepted, a name that is no defined cross is not. The trimmed name goes
  // into the field, which the pair check and the record read later.
  if (!table_.slopeBox) return true;
  const QString slope = TrimBlanks(Text1(table_.slopeBox)->text());
  if (!slope.isEmpty() && Lnchk(slope, 2) < 0) {
    Warn(QStringLiteral("傾きの指定用ｸﾛｽ名が未定義のｸﾛｽ名です。"));
    MoveFocus(Text1(table_.slopeBox));
    return false;
  }
  setField(table_.slopeBox, slope);
  return true;
}

// Runs from the cheap checks to the stored record: names given, boxes filled, slope cross, room,
// equal names, number of names. Each failure gives its message, sets the focus where a box is to
// blame, and returns before anything is stored.
void DivisionForm::Confirm() {
  if (!names_.entriesGiven()) return;
  for (const DivisionBox& box : table_.boxes) {
    if (!box.emptyText) continue;
    QString text = Text1(box.index)->text();
    // Every required box, number boxes included, is tested as plain text, because only emptiness
    // matters at this point.
    if (CheckInputText(text, QStringLiteral("A")) != kCheckEmpty) continue;
    Warn(FieldRefusal(box.index, QString::fromUtf16(box.emptyText)));
    MoveFocus(Text1(box.index));
    return;
  }
  if (table_.slopeFirst && !CheckSlope()) return;
  // The checks below read the fields, so these are renewed from the boxes first. The slope box is
  // left out because CheckSlope stores its trimmed text itself.
  for (const DivisionBox& box : table_.boxes)
    if (box.index != table_.slopeBox) setField(box.index, Text1(box.index)->text());
  const int listed = names_.count();
  for (int i = 1; i <= listed; ++i) {
    // Asked for each listed name, since one confirm may add several crosses.
    if (CheckCrossRoom(names_.name(i)) < 0) {
      CrossLimitMsg();
      return;
    }
  }
  if (!table_.slopeFirst && !CheckSlope()) return;
  for (const DivisionPair& pair : table_.pairs) {
    // A blank slope cross is not compared. In the dialog without one slopeBox is 0, which is no
    // pair's b, so no row is skipped.
    if (pair.b == table_.slopeBox && RTrim(field(pair.b)).isEmpty()) continue;
    bool same = false;
    // An a of 0 stands for the whole list: one listed name equal to box b is enough.
    if (pair.a == 0) {
      for (int i = 1; i <= listed && !same; ++i) same = names_.name(i) == field(pair.b);
    } else {
      same = field(pair.a) == field(pair.b);
    }
    if (!same) continue;
    Warn(QString::fromUtf16(pair.message));
    MoveFocus(Text1(pair.focus));
    return;
  }
  int countBox = 0;
  for (const DivisionBox& box : table_.boxes)
    if (box.slot == DivisionSlot::Count) countBox = box.index;
  const double count = Val(field(countBox));
  // Works back from the list to the count: 4 names with -1 give 5, 6 names with 1 give 5 too. The
  // count stays a double here, so 4.5 matches no list and is refused.
  if (listed - table_.namesOverCount != count) {
    Warn(table_.namesOverCount < 0 ? QStringLiteral("設定ｸﾛｽ名は、（＠割数－１）個分だけ入力してください。")
                                   : QStringLiteral("設定ｸﾛｽ名は、（＠割数＋１）個分だけ入力してください。"));
    MoveFocus(Combo1);
    return;
  }
  // A list that holds the loaded group's first name replaces that group
  // (or is refused by the library as a part of it).
  QString start = names_.name(1);
  // The first listed name is the start unless the list holds the loaded group's name, wherever it
  // stands. The order of the names in the record is not changed by this.
  for (int i = 1; i <= listed; ++i)
    if (loaded_.Of(names_.name(i))) start = names_.name(i);
  // Prepares Cset for the start name and kind, so the names and values have to be written after
  // it.
  loaded_.Start(Cset, start, table_.kind);
  for (int i = 1; i <= listed; ++i) SetNameSlot(Cset.NameBuffer, i, RTrim(names_.name(i)));
  for (const DivisionBox& box : table_.boxes) {
    const QString name = RTrim(field(box.index));
    switch (box.slot) {
      case DivisionSlot::L1: SetNameSlot(Cset.L1, 1, name); break;
      case DivisionSlot::L2: SetNameSlot(Cset.L2, 1, name); break;
      case DivisionSlot::C1: SetNameSlot(Cset.C1, 1, name); break;
      case DivisionSlot::C2: SetNameSlot(Cset.C2, 1, name); break;
      case DivisionSlot::C3: SetNameSlot(Cset.C3, 1, name); break;
      case DivisionSlot::Distance:
        // A distance that cannot be converted ends the confirm with Cset partly filled; Put is not
        // reached, so the stored group is unchanged.
        if (!BoxNumber(field(box.index), Cset.V[0])) {
          Warn(QStringLiteral("入力に誤りがあります。"));
          MoveFocus(Text1(box.index));
          return;
        }
        break;
      // The cast loses nothing: the count has been found equal to a whole number of names above.
      case DivisionSlot::Count: Cset.Count = static_cast<int32_t>(count); break;
    }
  }
  // After a refusal the dialog stays open with its entries, and the focus goes to the first box;
  // Finish is reached only on success.
  if (Cset.Put() != 0) {
    MoveFocus(Text1(1));
    return;
  }
  Finish();
}

void DivisionForm::Delete() {
  if (!names_.entriesGiven()) return;
  // Every listed name must be a defined cross, though only the first is passed to DelCset below.
  // The first undefined one is named in the message and nothing is deleted.
  for (int i = 1; i <= names_.count(); ++i) {
    if (Lnchk(names_.name(i), 2) >= 0) continue;
    NotDefinedMsg(names_.name(i), 2);
    MoveFocus(Text1(1));
    return;
  }
  const QString first = names_.name(1);
  // The order of the || matters: DelCset runs only after a Yes. A No and a failed delete end
  // alike, with the focus in the first box and the dialog open.
  if (Ask(QLatin1Char('"') + first + QStringLiteral("\"他を削除します。"), 2) != MsgAnswer::Yes ||
      DelCset(first) != 0) {
    MoveFocus(Text1(1));
    return;
  }
  Finish();
}

// These three add nothing but their table; a further division kind would need a table, a drawing
// function and a class like these.
frm1LineA::frm1LineA(QWidget* owner) : DivisionForm(owner, k1LineA) {}
frmCrossTouA::frmCrossTouA(QWidget* owner) : DivisionForm(owner, kCrossTouA) {}
frm2LineA::frm2LineA(QWidget* owner) : DivisionForm(owner, k2LineA) {}

}  // namespace qxgui
