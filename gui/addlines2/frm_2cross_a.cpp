/*
 * Edits one definition that sets several dividing lines at once: a list of line names, two lines,
 * two crosses and a number of parts N. The list logic lives in names_, which calls back into the
 * form through the rules of ListRules to load a stored definition or light the sketch. LoadSteps
 * carries a record into the boxes and the list; Confirm checks them against each other and carries
 * them back into the record. The number of listed names must be N - 1 before anything is stored.
 */
#include "addlines2/frm_2cross_a.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>


#include "foundation/definition_sketch.h"
#include "foundation/gui_state.h"
#include "foundation/messages.h"
#include "foundation/utilities.h"

namespace qxgui {

namespace {

// Sketch elements: cross 1 (1), cross 2 (2), line 1 (3), line 2 (4) and the
// dividing lines to set (5, 6).
constexpr int kCross1 = 1, kCross2 = 2, kLine1 = 3, kLine2 = 4, kDividing1 = 5, kDividing2 = 6;
// Two-line messages: their texts joined by LF CR.
const QString kLineBreak = QStringLiteral("\n\r");

// The drawing shows N = 3: the band from y 30 to y 120 is 90 high, so the dividing lines lie 30
// apart, at 60 and 90. Parts with id 0 belong to no box and ResetSketch leaves them alone.
void DrawSketch(DefinitionSketch& s) {
  s.addLine(kLine1, 20, 120, 300, 120);
  s.addLine(kLine2, 20, 30, 300, 30);
  s.addLine(kCross1, 70, 12, 70, 138);
  s.addLine(kCross2, 250, 12, 250, 138);
  s.addLine(kDividing1, 70, 60, 250, 60);
  s.addLine(kDividing2, 70, 90, 250, 90);
  // The equal parts between line 1 and line 2, measured on cross 2.
  for (double y : {30.0, 60.0, 90.0, 120.0}) s.addLine(0, 256, y, 268, y);
  s.addLine(0, 262, 30, 262, 120);
  s.addText(150, 44, QStringLiteral("①"));
  s.addText(150, 74, QStringLiteral("①"));
  s.addText(24, 103, QStringLiteral("②"));
  s.addText(24, 13, QStringLiteral("③"));
  s.addText(52, 126, QStringLiteral("④"));
  s.addText(232, 126, QStringLiteral("⑤"));
  s.addText(271, 68, QStringLiteral("＠割数"));
}

// Works on its own copy of the rule; used for the four name boxes but not for the number box.
DefinitionForm::BoxRule NameRule(DefinitionForm::BoxRule rule) {
  rule.lightToFront = false;
  return rule;
}

}  // namespace

// Runs while names_ is being constructed, before BuildControls has made the sketch and the boxes.
// The callbacks therefore capture only this and reach for sketch() when they are called.
DefinitionForm::NameList::Rules frm2CrossA::ListRules() {
  NameList::Rules rules;
  rules.texts = {QStringLiteral("既に設定ﾗｲﾝになっています。"),
                 QStringLiteral("設定ﾗｲﾝ名が重複します。"),
                 QStringLiteral("変更前の設定ﾗｲﾝ名が選択されていません。") + kLineBreak +
                     QStringLiteral("変更するﾗｲﾝ名をリストより選択し、変更後のﾗｲﾝ名を入力してから変更ボタンをクリックして下さい。"),
                 QStringLiteral("未入力です。"),
                 QStringLiteral("ﾗｲﾝ名が未選択です。") + kLineBreak + QStringLiteral("ﾗｲﾝ名を選択してください。"),
                 QStringLiteral("設定ﾗｲﾝ名が未入力です。"),
                 QStringLiteral("ﾗｲﾝ名の入力に誤りがあります。")};
  // Read at each call, so a limit changed after the form was built still counts.
  rules.limit = [] { return guiState().limits.lineListMax; };
  // Indexes into Command3 in the order add, rename, remove; the list row and the tab order follow
  // the same 1, 3, 2.
  rules.buttons = {1, 3, 2};
  rules.width = 7;
  rules.rest = [this] { ResetSketch(); };
  rules.lightToSet = [this] {
    sketch()->light(kDividing1, false);
    sketch()->light(kDividing2, false);
  };
  rules.load = [this] { LoadDefinition(); };
  return rules;
}

frm2CrossA::frm2CrossA(QWidget* owner)
    : LineDefinitionForm(owner, QStringLiteral("frm2CrossA"), QStringLiteral("２クロス上＠割"), 8),
      names_(*this, ListRules()) {
  // The controls must exist before ClearFields, which writes to Label2 and the list.
  BuildControls();
  ClearFields();
  Command2[1]->setEnabled(false);
}

// The box indexes 1 to 5 given here are the ones used by field(), Text1(), the label array,
// BoxLeft and the messages of Confirm, so a change of order has to be made in all of them.
void frm2CrossA::BuildControls() {
  addBox(1, NameRule(LineBox({kLine1})));
  addBox(2, NameRule(LineBox({kLine2})));
  addBox(3, NameRule(CrossBox({kCross1})));
  addBox(4, NameRule(CrossBox({kCross2})));
  addBox(5, NumberBox(2, {}, QStringLiteral("I")));
  addCommandButtons();
  for (int i = 1; i <= 3; ++i)
    onEnter(Command2[i], QStringLiteral("Command2_GotFocus"), [this] {
      ResetSketch();
      ClearPickedName();
    });

  Combo1 = names_.make(Command3);
  // Needs addCommandButtons to have run, since Command2[1] is made there.
  names_.setConfirmButton(Command2[1]);

  Label2 = new QLabel(this);
  Label2->setObjectName(QStringLiteral("Label2"));
  // Room for three digits is kept even while the label is empty, so the text beside it does not
  // shift when a number appears.
  Label2->setMinimumWidth(Label2->fontMetrics().horizontalAdvance(QStringLiteral("000")));
  Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  QWidget* frame = makeSketch(320, 150);
  DrawSketch(*sketch());

  auto* listRow = new QHBoxLayout;
  listRow->addWidget(new QLabel(QStringLiteral("①設定ライン名:"), this));
  listRow->addWidget(Combo1);
  for (int index : {1, 3, 2}) listRow->addWidget(Command3[static_cast<size_t>(index)]);
  listRow->addStretch();

  const char16_t* labels[] = {u"②ライン名１:", u"③ライン名２:", u"④クロス名１:", u"⑤クロス名２:", u"＠割数:"};
  auto* fields = new QGridLayout;
  for (int i = 1; i <= 5; ++i) {
    // Two boxes to a row, each taking a label column and a box column: box 4 gives row 1, column
    // 2, and box 5 gives row 2, column 0.
    const int row = (i - 1) / 2, column = 2 * ((i - 1) % 2);
    fields->addWidget(new QLabel(QString::fromUtf16(labels[i - 1]), this), row, column);
    if (i < 5) {
      fields->addWidget(Text1(i), row, column + 1, Qt::AlignLeft);
      continue;
    }
    // The number box shares its cell with Label2, so that N and the resulting number of lines read
    // side by side.
    auto* count = new QHBoxLayout;
    count->addWidget(Text1(5));
    count->addSpacing(12);
    count->addWidget(Label2);
    count->addWidget(new QLabel(QStringLiteral("個設定"), this));
    count->addStretch();
    fields->addLayout(count, row, column + 1);
  }
  auto* commands = new QHBoxLayout;
  commands->addStretch();
  for (int i = 1; i <= 3; ++i) commands->addWidget(Command2[i]);

  auto* layout = new QVBoxLayout(this);
  // Ties the dialog's size to its layout, so the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->addWidget(frame, 0, Qt::AlignHCenter);
  layout->addLayout(listRow);
  layout->addLayout(fields);
  layout->addLayout(commands);
  setTabOrderOf({Combo1, Command3[1], Command3[3], Command3[2], Text1(1), Text1(2), Text1(3), Text1(4), Text1(5),
                 Command2[1], Command2[2], Command2[3]});
}

bool frm2CrossA::Refuse(const QString& text, QWidget* focus) {
  Warn(text);
  MoveFocus(focus);
  return false;
}

void frm2CrossA::ResetSketch() {
  for (int id : {kLine1, kLine2, kCross1, kCross2, kDividing1, kDividing2}) sketch()->rest(id);
}

// LoadSteps calls this after fetching the record and reads the record afterwards, so clearing here
// must leave the record alone.
void frm2CrossA::ClearFields() {
  ClearBoxes();
  names_.clear();
  Label2->clear();
}

// ---- Focus ----

// The boxes load nothing when entered.
void frm2CrossA::BoxEntered(int index) { Q_UNUSED(index); }

// Only the number box is checked here. N must lie from 2 to maxln - 1, and Label2 then shows N -
// 1, for example 4 for 5 parts. On a refusal Label2 keeps its former text.
bool frm2CrossA::BoxLeft(int index) {
  if (index != 5) return true;
  // Starts below the lower limit, so a text that gives no number is refused if BoxNumber leaves
  // the value as it is.
  double value = 0;
  BoxNumber(field(5), value);
  const int32_t most = guiState().limits.maxln - 1;
  if (value < 2) {
    Warn(QStringLiteral("＠数≧2"));
  } else if (value > most) {
    Warn(QStringLiteral("制限値を越えました。(%1)").arg(most));
  } else {
    Label2->setText(QString::number(static_cast<int32_t>(value) - 1));
    return true;
  }
  BringToFront();
  return false;
}

// ---- Load ----

void frm2CrossA::LoadSteps() {
  // Blanked before any check, so an early return does not leave the definition of an earlier name
  // in the record.
  record.Blank();
  names_.loadStarted();
  const QString name = NameField(RTrim(Combo1->currentText()));
  if (Lnchk(name, 2) == 0) {
    Warn(QStringLiteral("この名称はｸﾛｽ名として使用しています。"));
    names_.refuse();
    return;
  }
  // A new name, or one the library has refused with its own message: nothing to load.
  if (Lnchk(name, 1) != 0 || record.Get(name) != 0) return;
  // The name sets a line, but through another kind of definition, which these boxes cannot show.
  if (record.Kind != kind) {
    LineKindMsg(name, record.Kind, this);
    names_.refuse();
    return;
  }
  // The boxes are cleared only after this agreement; until then the user's entries stand.
  if (!names_.askToShow()) return;
  ClearFields();
  const int32_t count = record.Count;
  const QByteArray* named[] = {&record.L1, &record.L2, &record.C1, &record.C2};
  for (int i = 1; i <= 4; ++i) Text1(i)->setText(NameSlot(*named[i - 1], 1));
  Text1(5)->setText(QString::number(count));
  // Filling a box does not by itself set the stored field value, so the texts are copied over, as
  // Confirm does before it compares names.
  for (int i = 1; i <= 5; ++i) setField(i, Text1(i)->text());
  if (count != 0) Label2->setText(QString::number(count - 1));
  // N parts have N - 1 lines between them: a Count of 4 lists three names, and Label2 shows 3.
  names_.show(record.NameBuffer, count - 1);
  KeepLoadedGset(record, ShownParts());
  BringToFront();
  MoveFocus(Command2[1]);
}

// ---- Confirm and delete ----

bool frm2CrossA::EmptyChecks() { return names_.entriesGiven(); }

// The checks run from missing entries over room for the lines and equal names to the count, and
// the first failure ends the confirm. The record is not touched until all of them have passed.
void frm2CrossA::Confirm() {
  if (!EmptyChecks()) return;
  const char16_t* emptyTexts[] = {u"ﾗｲﾝ名の入力に誤りがあります。", u"ﾗｲﾝ名の入力に誤りがあります。",
                                  u"ｸﾛｽ名の入力に誤りがあります。", u"ｸﾛｽ名の入力に誤りがあります。",
                                  u"入力に誤りがあります。"};
  for (int i = 1; i <= 5; ++i)
    if (!BoxGiven(i)) {
      Refuse(FieldRefusal(i, QString::fromUtf16(emptyTexts[i - 1])), Text1(i));
      return;
    }
  // The comparisons below read field(), so the values must first match what the boxes show now.
  for (int i = 1; i <= 5; ++i) setField(i, Text1(i)->text());
  const int listed = names_.count();
  // Every listed name becomes a line of its own, so room is checked for each one and not just for
  // the first.
  for (int i = 1; i <= listed; ++i)
    if (CheckLineRoom(names_.name(i)) < 0) {
      LineLimitMsg();
      return;
    }
  // Names that must differ: each listed name from the two lines and the two
  // crosses, then those four among themselves.
  const QString line1 = field(1), line2 = field(2), cross1 = field(3), cross2 = field(4);
  const struct {
    const QString& name;
    const char16_t* text;
    int focus;
  } others[] = {{line1, u"設定ﾗｲﾝとﾗｲﾝ１が同名です。", 1},
                {line2, u"設定ﾗｲﾝとﾗｲﾝ２が同名です。", 2},
                {cross1, u"設定ﾗｲﾝとｸﾛｽ１が同名です。", 3},
                {cross2, u"設定ﾗｲﾝとｸﾛｽ２が同名です。", 4}};
  // The focus goes to the line or cross box concerned, not to the list.
  for (int i = 1; i <= listed; ++i)
    for (const auto& other : others)
      if (names_.name(i) == other.name) {
        Refuse(QString::fromUtf16(other.text), Text1(other.focus));
        return;
      }
  const struct {
    const QString &a, &b;
    const char16_t* text;
    int focus;
  } pairs[] = {{line1, line2, u"ﾗｲﾝ１とﾗｲﾝ２が同名です。", 1},  {line1, cross1, u"ﾗｲﾝ１とｸﾛｽ１が同名です。", 1},
               {line1, cross2, u"ﾗｲﾝ１とｸﾛｽ２が同名です。", 1},  {line2, cross1, u"ﾗｲﾝ２とｸﾛｽ１が同名です。", 2},
               {line2, cross2, u"ﾗｲﾝ２とｸﾛｽ２が同名です。", 2},  {cross1, cross2, u"ｸﾛｽ１とｸﾛｽ２が同名です。", 3}};
  for (const auto& pair : pairs)
    if (pair.a == pair.b) {
      Refuse(QString::fromUtf16(pair.text), Text1(pair.focus));
      return;
    }
  double division = 0;
  // With three names listed only N = 4 passes. The comparison is made on the double, so a fraction
  // such as 4.5 never matches and the later conversion to an integer loses nothing.
  if (!BoxNumber(field(5), division) || division != listed + 1) {
    Refuse(QStringLiteral("設定ﾗｲﾝ名は、（＠割数－１）個分だけ入力してください。"), Combo1);
    return;
  }
  // The definition as loaded under the first name, its names as listed.
  record = StartingGset(names_.name(1), kind);
  // Wipes every name slot first. If the starting definition had five names and three are listed
  // now, the last two would otherwise stay in the record.
  record.NameBuffer.fill(' ');
  for (int i = 1; i <= listed; ++i) SetNameSlot(record.NameBuffer, i, RTrim(names_.name(i)));
  record.Kind = kind;
  SetNameSlot(record.L1, 1, line1);
  SetNameSlot(record.L2, 1, line2);
  SetNameSlot(record.C1, 1, cross1);
  SetNameSlot(record.C2, 1, cross2);
  record.Count = static_cast<int32_t>(division);
  // When the store fails, the form stays as filled and Finish is not reached.
  if (record.Put() != 0) {
    MoveFocus(Text1(1));
    return;
  }
  Finish();
}

// Every listed name must be a defined line before the question is asked, so one unknown name stops
// the delete with nothing removed.
void frm2CrossA::Delete() {
  if (!EmptyChecks()) return;
  for (int i = 1; i <= names_.count(); ++i) {
    const QString name = names_.name(i);
    if (Lnchk(name, 1) != 0) {
      NotDefinedMsg(name, 1);
      MoveFocus(Text1(1));
      return;
    }
  }
  const QString first = names_.name(1);
  // DelGset runs only after a yes. A refusal and a failed delete end alike: the entries stay and
  // the focus goes to the first box.
  if (Ask(QLatin1Char('"') + first + QStringLiteral("\"他を削除します。"), 2) != MsgAnswer::Yes || DelGset(first) != 0) {
    MoveFocus(Text1(1));
    return;
  }
  ClearFields();
  Finish();
}

}  // namespace qxgui
