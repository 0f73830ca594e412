/*
 * Builds three dialogs that place a cross by a station or an angle, on a shared base holding the
 * sign switch and the degree, minute and second boxes. Typed text is checked box by box, copied to
 * the fields and written to the shared record Cset, which Put stores; a load runs the other way,
 * from Cset into boxes and switch. frmSokuten has its own confirm and stores one packed angle,
 * while the other two only override checks and slots and store the three parts separately. The
 * angle group must exist before its row is laid out.
 */
#include "crosses2/cross_angle_dialogs.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>

#include "foundation/angle_entry.h"
#include "foundation/byte_text.h"
#include "foundation/definition_sketch.h"
#include "foundation/gui_state.h"
#include "foundation/library_binding.h"
#include "foundation/message_box.h"
#include "foundation/messages.h"
#include "foundation/runtime.h"
#include "foundation/utilities.h"

namespace qxgui {

namespace {

using Sketch = DefinitionSketch;

// Under the default rounding mode 2.5 gives "2" and 3.5 gives "4". Going through qint64 keeps a
// large station number in plain digits, where a double could be printed with an exponent.
QString WholeText(double value) { return QString::number(static_cast<qint64>(std::nearbyint(value))); }

// The section distance of the survey line's station definition.
bool SectionDistance(const QString& line, int32_t& interval) {
  // The limit of 5 counts bytes of the converted name, not characters, so the cut has to follow
  // the conversion.
  const QByteArray name = toAnsi(NameField(line)).left(5);
  int32_t element = 0, number = 0;
  double remainder = 0;
  // The call needs all four outputs, but only the interval reaches the caller. A return of 0
  // counts as success; callers start the interval at 0 and use it only then.
  return qx().GETSTAL(name.constData(), &element, &number, &interval, &remainder) == 0;
}

}  // namespace

// ---- The angle group ----

void AngleGroupForm::ClearFields() {
  CrossLineForm::ClearFields();
  // The buttons stay null until addAngleGroup has run, and SetSwitch would dereference them.
  if (Option1[1]) SetSwitch(1);
}

void AngleGroupForm::addAngleGroup(int first, int secondsWidth, int mark) {
  // Boxes take consecutive indices from here in the order degrees, minutes, seconds. isAngleBox
  // and the AnglePart casts depend on that order; 0 means that no group has been added.
  angleFirst_ = first;
  const int widths[] = {3, 2, secondsWidth};
  for (int i = 0; i < 3; ++i) {
    BoxRule rule = NumberBox(widths[i], {mark}, i == 2 ? QStringLiteral("F") : QStringLiteral("I"));
    rule.pick = Pick::Drop;
    addBox(first + i, rule);
  }
  // The group makes the two buttons exclusive, so SwitchSign needs to test only the first one.
  // Entry 0 of Option1 stays null because the buttons count from 1.
  auto* group = new QButtonGroup(this);
  for (int i = 1; i <= 2; ++i) {
    Option1[i] = new QRadioButton(i == 1 ? QStringLiteral("＋") : QStringLiteral("－"), this);
    Option1[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
    group->addButton(Option1[i]);
    onClick(Option1[i], QStringLiteral("Option1_Click"), [this] { Sign = SwitchSign(); });
    onEnter(Option1[i], QStringLiteral("Option1_GotFocus"), [this] {
      // The load comes before the clearing, so a name changed in its box is dealt with before the
      // picked name is dropped.
      LoadChangedName();
      ClearPickedName();
    });
  }
  SetSwitch(1);
}

// Only places widgets that addAngleGroup has created, so it must be called after it. The row has
// no parent yet; the caller hands it to a layout or widget, which then owns it.
QBoxLayout* AngleGroupForm::angleRow(const QString& caption) {
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(caption, this));
  auto* sign = new QVBoxLayout;
  sign->addWidget(Option1[1]);
  sign->addWidget(Option1[2]);
  row->addLayout(sign);
  row->addWidget(new QLabel(QStringLiteral("("), this));
  const char16_t* units[] = {u"度", u"分", u"秒"};
  for (int i = 0; i < 3; ++i) {
    row->addWidget(Text1(angleFirst_ + i));
    row->addWidget(new QLabel(QString::fromUtf16(units[i]), this));
  }
  row->addWidget(new QLabel(QStringLiteral("）"), this));
  row->addStretch();
  return row;
}

bool AngleGroupForm::BoxLeft(int index) {
  if (!isAngleBox(index)) return CrossLineForm::BoxLeft(index);
  // The offset from the first box selects the part: in a group starting at 6, box 7 gives 1, the
  // minutes.
  const QString message = AngleBoxMessage(Text1(index)->text(), static_cast<AnglePart>(index - angleFirst_));
  if (message.isEmpty()) return true;
  Warn(message);
  BringToFront();
  return false;
}

int16_t AngleGroupForm::SwitchSign() const { return Option1[1]->isChecked() ? 1 : -1; }

void AngleGroupForm::SetSwitch(int16_t sign) {
  // Zero counts as plus, so an angle of 0 opens with "＋".
  Option1[sign >= 0 ? 1 : 2]->setChecked(true);
  // Set here as well as in the click handler, because checking a Qt button from code raises no
  // click.
  Sign = sign >= 0 ? 1 : -1;
}

// ---- frmSokuten ----

frmSokuten::frmSokuten(QWidget* owner)
    : AngleGroupForm(owner, QStringLiteral("frmSokuten"), QStringLiteral("測点"), 23) {
  // Every box is checked by CheckEntryBox, in this dialog's own order.
  const auto unchecked = [](BoxRule rule) {
    rule.checkOnLeave = false;
    return rule;
  };
  addBox(1, unchecked(NameBox({1})));
  BoxRule survey = unchecked(LineBox({2}));
  survey.cls = BoxClass::Name;
  addBox(2, survey);
  addBox(3, unchecked(NumberBox(5, {}, QStringLiteral("I"))));
  addBox(4, unchecked(NumberBox(10)));
  addBox(5, unchecked(CrossBox({5})));
  addAngleGroup(6, 5, 6);
  // The sign switch of this dialog types nowhere.
  for (int i = 1; i <= 2; ++i)
    onEnter(Option1[i], QStringLiteral("Option1_GotFocus"), [] { guiState().lastInputControl = nullptr; });
  addCommandButtons();
  Check1 = new QCheckBox(QStringLiteral("クロスを法線から角度をつける"), this);
  Check1->setObjectName(QStringLiteral("Check1"));
  // Runs on a click only. Code that sets the check box itself, such as ClearFields and
  // FillFromRecord, has to call EnableOptions afterwards.
  onClick(Check1, QStringLiteral("Check1_Click"), [this] { EnableOptions(); });
  onEnter(Check1, QStringLiteral("Check1_GotFocus"), [this] {
    LoadChangedName();
    ClearPickedName();
  });
  Label2 = new QLabel(this);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setMinimumWidth(60);
  Label2->setFrameShape(QFrame::Panel);
  Label2->setFrameShadow(QFrame::Sunken);
  Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  QWidget* frame = makeSketch(220, 100);
  Sketch& s = *sketch();
  s.addLine(2, 10, 75, 210, 55);
  s.addLine(1, 110, 15, 116, 95, Sketch::kRed);
  s.setRestColor(1, Sketch::kBlack);
  s.addLine(6, 113, 65, 150, 20, Sketch::kBlue);
  s.addLine(5, 170, 15, 185, 95);
  s.addText(96, 2, QStringLiteral("①"));
  s.addText(196, 38, QStringLiteral("②"));
  s.addText(152, 8, QStringLiteral("④"));
  s.addText(188, 80, QStringLiteral("⑤"));
  s.addText(120, 72, QStringLiteral("③"));

  auto* rows = new QVBoxLayout;
  rows->addLayout(LabelledRows({{QStringLiteral("①設定クロス名:"), Text1(1)},
                                      {QStringLiteral("②測線ライン名:"), Text1(2)}}));
  auto* station = new QGridLayout;
  station->addWidget(new QLabel(QStringLiteral("測点番号"), this), 0, 1, Qt::AlignHCenter);
  station->addWidget(new QLabel(QStringLiteral("区間距離"), this), 0, 3, Qt::AlignHCenter);
  station->addWidget(new QLabel(QStringLiteral("単距離"), this), 0, 5, Qt::AlignHCenter);
  station->addWidget(new QLabel(QStringLiteral("③測点:"), this), 1, 0);
  station->addWidget(Text1(3), 1, 1);
  station->addWidget(new QLabel(QStringLiteral("＠"), this), 1, 2);
  station->addWidget(Label2, 1, 3);
  station->addWidget(new QLabel(QStringLiteral("＋"), this), 1, 4);
  station->addWidget(Text1(4), 1, 5);
  station->setColumnStretch(6, 1);
  rows->addLayout(station);
  rows->addWidget(Check1);
  angleGroup_ = new QWidget(this);
  QBoxLayout* angle = angleRow(QStringLiteral("④回転角:"));
  angle->setContentsMargins(0, 0, 0, 0);
  // Installing the layout moves the switch and the angle boxes, created as children of the dialog,
  // under this widget. That is why EnableOptions can disable them all through their parent.
  angleGroup_->setLayout(angle);
  rows->addWidget(angleGroup_);
  slopeGroup_ = new QWidget(this);
  auto* slope = new QHBoxLayout(slopeGroup_);
  slope->setContentsMargins(0, 0, 0, 0);
  slope->addWidget(new QLabel(QStringLiteral("⑤傾き指定用クロス名:"), slopeGroup_));
  slope->addWidget(Text1(5));
  slope->addStretch();
  rows->addWidget(slopeGroup_);
  LayOutBeside(frame, rows);
  setTabOrderOf({Text1(1), Text1(2), Text1(3), Text1(4), Check1, Option1[1], Option1[2], Text1(6), Text1(7),
                 Text1(8), Text1(5), Command2[1], Command2[2], Command2[3]});
  // Comes last because ClearFields touches the check box and both group widgets, which are null
  // until built above.
  ClearFields();
}

void frmSokuten::ClearFields() {
  AngleGroupForm::ClearFields();
  AngleText.clear();
  Check1->setChecked(false);
  EnableOptions();
}

void frmSokuten::EnableOptions() {
  // One of the two groups is enabled at a time: the turn with the box on, the slope cross with it
  // off.
  angleGroup_->setEnabled(Check1->isChecked());
  slopeGroup_->setEnabled(!Check1->isChecked());
}

bool frmSokuten::CheckEntryBox(int index) {
  // The field is set before any check, since the name checks below read field(index) and not the
  // box.
  setField(index, Text1(index)->text());
  // CheckInputText takes its text by reference and may rewrite it, so it gets a copy and the box
  // stays as typed.
  QString text = Text1(index)->text();
  QString message;
  const int typed = CheckInputText(text, boxRule(index)->type);
  // An empty box passes here. Confirm refuses blanks in boxes 1 to 4 beforehand; the slope cross
  // and the angle parts may stay blank.
  if (typed == kCheckEmpty) return true;
  int32_t interval = 0;
  if (typed == kCheckInvalid) {
    message = QStringLiteral("入力に誤りがあります。");
  } else if (index == 2 && Lnchk(field(2), 1) != 0) {
    // A line is accepted only on 0, whereas the cross check further down refuses only negative
    // answers. This test precedes the station lookup, so an undefined line gets its own message.
    message = QStringLiteral("未設定ﾗｲﾝ名です。");
  } else if (index == 2 && !SectionDistance(field(2), interval)) {
    message = QStringLiteral("測線ではありません。");
  } else if (index == 5 && Lnchk(field(5), 2) < 0) {
    message = QStringLiteral("未設定のｸﾛｽ名です。");
  } else if (isAngleBox(index)) {
    message = AngleBoxMessage(Text1(index)->text(), static_cast<AnglePart>(index - angleFirst()));
  }
  // SectionDistance filled the interval while the chain above was evaluated. Confirm later reads
  // it back from this label as the limit for box 4.
  if (index == 2 && message.isEmpty()) Label2->setText(QString::number(interval));
  if (message.isEmpty()) return true;
  Warn(message);
  BringToFront();
  MoveFocus(Text1(index));
  return false;
}

bool frmSokuten::BoxLeft(int index) {
  // Leaving for the check box checks nothing; the confirm does.
  if (QApplication::focusWidget() == Check1) return true;
  if (!CheckEntryBox(index)) return false;
  // Only box 1 names the cross to load, and it is noted only once its check has passed.
  if (index == 1) NoteNameLeft();
  return true;
}

// Whatever takes the focus, the plan view included: the highlight goes off
// (a name is picked into this dialog's boxes without it), and the number
// boxes drop a pending pick.
void frmSokuten::BoxFocusLost(int index) {
  if (index == 3 || index == 4) {
    ClearPickedName();
  } else {
    restBox(index);
  }
}

// Works from cheap to final: blanks, single boxes, room for a cross, angle, name clashes,
// distances. It assigns to Cset only after all of these, so a refusal leaves the dialog open with
// its entries.
void frmSokuten::Confirm() {
  for (int i = 1; i <= 4; ++i) {
    QString text = Text1(i)->text();
    if (CheckInputText(text, boxRule(i)->type) != kCheckEmpty) continue;
    Warn(FieldRefusal(i, FieldText(i)));
    MoveFocus(Text1(i));
    return;
  }
  const bool angled = Check1->isChecked();
  for (int i = 1; i <= 8; ++i) {
    // The disabled alternative is skipped in both directions, so leftovers in a group the user
    // can't reach don't block the confirm.
    if (i == 5 && angled) continue;
    if (i >= 6 && !angled) continue;
    if (!CheckEntryBox(i)) return;
  }
  for (int i = 1; i <= 4; ++i) setField(i, Text1(i)->text());
  if (CheckCrossRoom(field(1)) < 0) {
    CrossLimitMsg();
    return;
  }
  if (angled) {
    bool valid = true;
    for (int i = 6; i <= 8; ++i) {
      QString text = Text1(i)->text();
      if (CheckInputText(text, boxRule(i)->type) == kCheckInvalid) valid = false;
    }
    // The limit itself passes: 360 is accepted here and 361 refused.
    if (!valid || Val(Text1(6)->text()) > 360) {
      Warn(QStringLiteral("角度の入力に誤りがあります。"));
      return;
    }
    // A blank field 5 leaves the slope cross out of the record and lets the clash test below skip
    // it, even if box 5 still holds text.
    setField(5, QString());
    // Degrees and minutes are rounded while the seconds keep their fraction. FillFromRecord takes
    // the packed number apart again with UnpackAngle.
    const double packed = PackAngle(SwitchSign(), RoundedNumber(Text1(6)->text()), RoundedNumber(Text1(7)->text()),
                                    Val(Text1(8)->text()));
    // The record gets Val of this text, so the stored angle is only as precise as this text form.
    AngleText = NumberText(packed, NumberForm::General);
  } else {
    setField(5, RTrim(Text1(5)->text().trimmed()).left(5));
    AngleText = QStringLiteral("0");
  }
  // The slope cross is optional, so it is compared with the new cross only when one is given.
  if (!RTrim(field(5)).isEmpty() && !CheckPairs({{5, 1, u"設定ｸﾛｽと傾き指定ｸﾛｽが同名です。", 5}})) return;
  if (!CheckPairs({{2, 1, u"設定ｸﾛｽと測線ﾗｲﾝが同名です。", 2}})) return;
  double single = 0, station = 0;
  if (!ReadNumber(3, station) || !ReadNumber(4, single)) return;
  // The distance past a station must stay below one section: with 20 in the label, 19.5 passes,
  // while 20 and -20 are refused. A label of 0 refuses any distance.
  if (std::fabs(single) >= std::fabs(Val(Label2->text()))) {
    BadDistanceMsg(caption());
    MoveFocus(Text1(4));
    return;
  }
  StartRecord(RTrim(field(1)));
  // The second argument is a box number, not a position in the slot: box 5 goes to C3 and box 2 to
  // L1.
  setNameSlot(Cset.C3, 5);
  setNameSlot(Cset.L1, 2);
  Cset.V[0] = station;
  Cset.V[1] = single;
  // The turn of a cross stored with a slope cross as well, which the check
  // box cannot show: with the box off it stays as stored.
  if (angled || !TurnBesideSlope(LoadedRecord(field(1)))) Cset.V[2] = Val(AngleText);
  // A refused store returns before Finish, so the entries remain for another try.
  if (Cset.Put() != 0) {
    PutRefused();
    return;
  }
  Finish();
}

bool frmSokuten::TurnBesideSlope(const CsetRecord* record) {
  // A null record counts as having no such turn, and Confirm then writes the angle from the
  // dialog.
  return record && HasText(NameSlot(record->C3, 1)) != 0 && record->V[2] != 0;
}

QStringList frmSokuten::UnshownParts(const CsetRecord& loaded) const {
  // Uses the same test by which Confirm keeps the stored V[2], so what is listed and what is kept
  // agree.
  if (!TurnBesideSlope(&loaded)) return {};
  return {TurnPart(loaded.V[2])};
}

bool frmSokuten::FillFromRecord() {
  const QString line = RTrim(NameSlot(Cset.L1, 1));
  // The boxes are filled before the survey line is verified, so when the line is gone the other
  // values are already on screen and only the name needs correcting.
  ShowLoaded(2, line);
  // A whole station number, of any size; halves go to the even neighbour.
  ShowLoaded(3, WholeText(Cset.V[0]));
  ShowLoaded(4, NumberText(Cset.V[1], NumberForm::General));
  const QString slope = NameSlot(Cset.C3, 1);
  ShowLoaded(5, RTrim(slope));
  AngleText = NumberText(Cset.V[2], NumberForm::General);
  // The sign comes out separately and goes to the switch, so the boxes show the parts alone.
  const AngleParts parts = UnpackAngle(Cset.V[2]);
  ShowLoaded(6, QString::number(parts.degrees));
  ShowLoaded(7, QString::number(parts.minutes));
  ShowLoaded(8, NumberText(parts.seconds, NumberForm::General));
  SetSwitch(static_cast<int16_t>(parts.sign));
  // The record holds the angle, not the check box: a cross along the normal
  // without a slope cross has angle 0 and opens with the box off, as it was
  // entered (an angle of 0 entered with the box on is that same cross).
  Check1->setChecked(HasText(slope) == 0 && Cset.V[2] != 0);
  EnableOptions();
  int32_t interval = 0;
  if (!SectionDistance(line, interval)) {
    Warn(QStringLiteral("指定された測線がありません。先に設定するか正しいﾗｲﾝ名に修正して下さい。"));
    BringToFront();
    MoveFocus(Text1(2));
    // False reports that the load did not complete; the focus set just above stays on the line
    // name.
    return false;
  }
  Label2->setText(QString::number(interval));
  setField(2, line);
  return true;
}

// ---- frmSessen and frmKLineKou ----

struct AngleCrossTable {
  // Read as Latin-1, unlike the other texts, which are UTF-16.
  const char* formName;
  const char16_t* caption;
  int32_t kind;
  const char16_t* lineLabel;
  const char16_t* angleLabel;
  const char16_t* angleMark;
  bool xAxis;
  const char16_t* lineEmpty;
  // Shown by CheckKind when box 2 repeats the name in box 1; lineIsBase is for a repeat of box 3.
  const char16_t* lineIsCross;
  const char16_t* lineIsBase;
  bool deleteFailureKeepsFocus;
};

namespace {

const AngleCrossTable kSessen = {"frmSessen",
                                 u"接線交角で回転",
                                 25,
                                 u"②接線ライン名:",
                                 u"④接線角:",
                                 u"接線角：④",
                                 false,
                                 u"接線ﾗｲﾝ名が未入力です。",
                                 u"接線ﾗｲﾝと設定ｸﾛｽは異なる名称でなければいけません。",
                                 u"接線ﾗｲﾝと基準ｸﾛｽは異なる名称でなければいけません。",
                                 false};
const AngleCrossTable kKLineKou = {"frmKLineKou",
                                   u"Ｘ軸となす角で回転",
                                   26,
                                   u"②基準ライン名:",
                                   u"④Ｘ軸との角:",
                                   u"Ｘ軸との角：④",
                                   true,
                                   u"基準ﾗｲﾝ名が未入力です。",
                                   u"基準ﾗｲﾝと設定ｸﾛｽは異なる名称でなければいけません。",
                                   u"基準ﾗｲﾝと基準ｸﾛｽは異なる名称でなければいけません。",
                                   true};

}  // namespace

AngleCrossForm::AngleCrossForm(QWidget* owner, const AngleCrossTable& table)
    : AngleGroupForm(owner, QString::fromLatin1(table.formName), QString::fromUtf16(table.caption), table.kind),
      table_(table) {
  // The form keeps only a reference to its table, so the table must outlive it; the two constants
  // above last for the whole program.
  addBox(1, NameBox({1}));
  addBox(2, LineBox({2}));
  addBox(3, CrossBox({3}));
  addAngleGroup(4, 4, 4);
  addCommandButtons();
  QWidget* frame = makeSketch(230, 100);
  Sketch& s = *sketch();
  s.addLine(2, 10, 80, 210, 40);
  s.addLine(3, 70, 10, 90, 95);
  s.addLine(1, 120, 95, 170, 10, Sketch::kRed);
  s.setRestColor(1, Sketch::kBlack);
  s.addLine(4, 160, 28, 182, 36, Sketch::kBlue);
  s.addText(172, 2, QStringLiteral("①"));
  s.addText(200, 22, QStringLiteral("②"));
  s.addText(56, 2, QStringLiteral("③"));
  s.addText(148, 78, QString::fromUtf16(table.angleMark));
  if (table.xAxis) {
    // A shaft and two short strokes meeting at (90, 92) form an arrow to the right. They use
    // element 0, which matches no box because boxes count from 1.
    s.addLine(0, 10, 92, 90, 92);
    s.addLine(0, 82, 88, 90, 92);
    s.addLine(0, 82, 96, 90, 92);
    s.addText(10, 76, QStringLiteral("Ｘ軸"));
  }
  auto* rows = new QVBoxLayout;
  rows->addLayout(LabelledRows({{QStringLiteral("①設定クロス名:"), Text1(1)},
                                      {QString::fromUtf16(table.lineLabel), Text1(2)},
                                      {QStringLiteral("③基準クロス名:"), Text1(3)}}));
  rows->addLayout(angleRow(QString::fromUtf16(table.angleLabel)));
  LayOutBeside(frame, rows);
  setTabOrderOf({Text1(1), Text1(2), Text1(3), Text1(4), Text1(5), Text1(6), Command2[1], Command2[2], Command2[3],
                 Option1[1], Option1[2]});
  ClearFields();
}

QString AngleCrossForm::FieldText(int index) const {
  if (index == 1) return QStringLiteral("設定ｸﾛｽ名が未入力です。");
  if (index == 2) return QString::fromUtf16(table_.lineEmpty);
  // Reached for box 3; the angle boxes are not mandatory and need no text of their own.
  return QStringLiteral("基準ｸﾛｽ名が未入力です。");
}

bool AngleCrossForm::CheckKind() {
  // Taken afresh from the switch at each confirm, because a refused angle is recognised below by
  // Sign being 0.
  Sign = SwitchSign();
  if (!CheckPairs({{1, 3, u"設定ｸﾛｽと基準ｸﾛｽは異なる名称でなければいけません。", 3},
                   {2, 1, table_.lineIsCross, 2},
                   {2, 3, table_.lineIsBase, 2}}))
    return false;
  // A refused entry ends the confirm without a word.
  CheckAngleEntry(Sign, field(4), field(5), field(6));
  return Sign != 0;
}

bool AngleCrossForm::FillSlots() {
  setNameSlot(Cset.C1, 3);
  setNameSlot(Cset.L1, 2);
  // The parts are stored unpacked: minus with 0, 30 and 15 gives zero, -30 and -15. An unreadable
  // part ends the confirm before the record is stored.
  for (int i = 0; i < 3; ++i) {
    double value = 0;
    if (!ReadNumber(4 + i, value)) return false;
    // Each part carries the sign: an angle below one degree keeps it.
    Cset.V[static_cast<size_t>(i)] = Sign * value;
  }
  return true;
}

bool AngleCrossForm::FillFromRecord() {
  ShowLoaded(2, RTrim(NameSlot(Cset.L1, 1)));
  ShowLoaded(3, RTrim(NameSlot(Cset.C1, 1)));
  for (int i = 0; i < 3; ++i) ShowLoaded(4 + i, NumberText(std::fabs(Cset.V[static_cast<size_t>(i)]), NumberForm::General));
  // The sign is taken from the whole angle in degrees: 0, -30 and -15 sum to about -0.504 and
  // select minus, where the degrees alone would say plus.
  SetSwitch(Cset.V[0] + Cset.V[1] / 60 + Cset.V[2] / 3600 >= 0 ? 1 : -1);
  return true;
}

bool AngleCrossForm::DeleteFailureKeepsFocus() const { return table_.deleteFailureKeepsFocus; }

frmSessen::frmSessen(QWidget* owner) : AngleCrossForm(owner, kSessen) {}
frmKLineKou::frmKLineKou(QWidget* owner) : AngleCrossForm(owner, kKLineKou) {}

}  // namespace qxgui
