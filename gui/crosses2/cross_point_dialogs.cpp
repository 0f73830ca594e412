/*
 * Four dialogs, each editing one cross record of its own kind. A constructor declares the boxes
 * and their entry rules, draws the sketch, lays out the rows and ends by clearing the fields. The
 * hooks then work on that numbering: CheckKind compares the entries, FillSlots carries them into
 * Cset, and FillFromRecord brings a stored record back into the same boxes. The element numbers
 * given to a box are the ids drawn in the sketch, so box rule, drawing and slot assignment have to
 * be changed together. frmGencho also tests its chord box itself at every change and keeps the
 * last valid text in ChordText.
 */
#include "crosses2/cross_point_dialogs.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "foundation/definition_sketch.h"
#include "foundation/message_box.h"
#include "foundation/messages.h"

namespace qxgui {

namespace {

using PointSketch = DefinitionSketch;

// Keeps the blanks of the stored name, unlike the RTrim in frm2PointZahyo::FillFromRecord. Names
// in a slot are numbered from 1, and the slots read here are asked for their first name.
QString SlotText(const QByteArray& slot) { return NameField(NameSlot(slot, 1)); }

// X and Y of one point are given the same element, so either box stands for the same circle in the
// sketch.
DefinitionForm::BoxRule Coordinate(int element) { return DefinitionForm::NumberBox(15, {element}); }

}  // namespace

// ---- frm2PointZahyo ----

frm2PointZahyo::frm2PointZahyo(QWidget* owner)
    : CrossLineForm(owner, QStringLiteral("frm2PointZahyo"), QStringLiteral("２点座標"), 21) {
  addBox(1, NameBox({1}));
  addBox(2, LineBox({2}));
  // Boxes 3 and 4 are the start point and share circle 3; boxes 5 and 6 are the end point and
  // share circle 4. FillSlots and FillFromRecord rely on the four being consecutive.
  addBox(3, Coordinate(3));
  addBox(4, Coordinate(3));
  addBox(5, Coordinate(4));
  addBox(6, Coordinate(4));
  addCommandButtons();
  QWidget* frame = makeSketch(214, 61);
  PointSketch& s = *sketch();
  s.addLine(2, 10, 30, 200, 30);
  s.addLine(1, 100, 12, 100, 50, PointSketch::kRed);
  s.setRestColor(1, PointSketch::kBlack);
  s.addCircle(3, 100, 12, 4);
  s.addCircle(4, 100, 50, 4);
  s.addText(86, 22, QStringLiteral("①"));
  s.addText(190, 14, QStringLiteral("②"));
  s.addText(108, 2, QStringLiteral("③起点(x,y)"));
  s.addText(108, 40, QStringLiteral("④終点(x,y)"));

  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(QStringLiteral("①設定クロス名:"), this), 0, 0);
  grid->addWidget(Text1(1), 0, 1, Qt::AlignLeft);
  grid->addWidget(new QLabel(QStringLiteral("②基準ライン名:"), this), 1, 0);
  grid->addWidget(Text1(2), 1, 1, Qt::AlignLeft);
  grid->addWidget(new QLabel(QStringLiteral("Ｘ座標"), this), 2, 1, Qt::AlignHCenter);
  grid->addWidget(new QLabel(QStringLiteral("Ｙ座標"), this), 2, 2, Qt::AlignHCenter);
  grid->addWidget(new QLabel(QStringLiteral("③起点："), this), 3, 0);
  grid->addWidget(Text1(3), 3, 1);
  grid->addWidget(Text1(4), 3, 2);
  grid->addWidget(new QLabel(QStringLiteral("④終点："), this), 4, 0);
  grid->addWidget(Text1(5), 4, 1);
  grid->addWidget(Text1(6), 4, 2);
  LayOutBeside(frame, grid);
  setTabOrderOf({Text1(1), Text1(2), Text1(3), Text1(4), Text1(5), Text1(6), Command2[1], Command2[2], Command2[3]});
  ClearFields();
}

// The points are refused only when both coordinates agree. From 0,0 to 0,10 passes, because fields
// 4 and 6 differ although fields 3 and 5 are equal.
bool frm2PointZahyo::CheckKind() {
  if (!CheckPairs({{1, 2, u"設定ｸﾛｽと基準ﾗｲﾝが同名です。", 2}})) return false;
  // The points as typed: 10 and 10.0 are two texts.
  if (field(3) == field(5) && field(4) == field(6)) {
    Warn(QStringLiteral("起点座標と終点座標に同じ値が入力されています。"));
    MoveFocus(Text1(3));
    return false;
  }
  return true;
}

// Box 3 + i goes to V[i]: V[0] and V[1] hold the start point, V[2] and V[3] the end point. The
// first number that cannot be read ends the loop, so Cset may then be partly filled and must not
// be stored.
bool frm2PointZahyo::FillSlots() {
  setNameSlot(Cset.L1, 2);
  for (int i = 0; i < 4; ++i)
    if (!ReadNumber(3 + i, Cset.V[static_cast<size_t>(i)])) return false;
  return true;
}

// Mirrors FillSlots with the same offset of 3. The base line name is shown here without its
// trailing blanks.
bool frm2PointZahyo::FillFromRecord() {
  ShowLoaded(2, RTrim(NameSlot(Cset.L1, 1)));
  for (int i = 0; i < 4; ++i) ShowLoaded(3 + i, NumberText(Cset.V[static_cast<size_t>(i)], NumberForm::General));
  return true;
}

// At most one entry; an empty text from SlopeCrossPart means there is nothing to report and gives
// an empty list.
QStringList frm2PointZahyo::UnshownParts(const CsetRecord& loaded) const {
  const QString slope = SlopeCrossPart(loaded);
  return slope.isEmpty() ? QStringList{} : QStringList{slope};
}

// ---- frm1Suisen ----

frm1Suisen::frm1Suisen(QWidget* owner)
    : CrossLineForm(owner, QStringLiteral("frm1Suisen"), QStringLiteral("１点垂線"), 22) {
  addBox(1, NameBox({1}));
  // The base line is looked up with this dialog's own wording.
  BoxRule base = LineBox({2});
  // Replaces the class that LineBox chose, because BoxLeft below looks the name up and gives the
  // message. The two belong together: without that override this box would lose its own check for
  // a known line.
  base.cls = BoxClass::Name;
  addBox(2, base);
  addBox(3, Coordinate(3));
  addBox(4, Coordinate(3));
  addCommandButtons();
  QWidget* frame = makeSketch(162, 67);
  PointSketch& s = *sketch();
  s.addLine(2, 8, 50, 150, 50);
  s.addLine(1, 70, 14, 70, 50, PointSketch::kRed);
  s.setRestColor(1, PointSketch::kBlack);
  s.addCircle(3, 70, 14, 4);
  // The two short strokes lie just above and below the foot of the perpendicular at y 50. They
  // carry id 0, which no box names, so they do not follow the focus.
  s.addLine(0, 67, 47, 73, 47, PointSketch::kRed);
  s.addLine(0, 67, 53, 73, 53, PointSketch::kRed);
  s.addText(54, 22, QStringLiteral("①"));
  s.addText(140, 34, QStringLiteral("②"));
  s.addText(78, 4, QStringLiteral("③"));

  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(QStringLiteral("①設定クロス名："), this), 0, 0, 1, 2);
  grid->addWidget(Text1(1), 0, 2, Qt::AlignLeft);
  grid->addWidget(new QLabel(QStringLiteral("②基準ライン名："), this), 1, 0, 1, 2);
  grid->addWidget(Text1(2), 1, 2, Qt::AlignLeft);
  grid->addWidget(new QLabel(QStringLiteral("③座標値:"), this), 2, 0);
  grid->addWidget(new QLabel(QStringLiteral("Ｘ："), this), 2, 1, Qt::AlignRight);
  grid->addWidget(Text1(3), 2, 2);
  grid->addWidget(new QLabel(QStringLiteral("Ｙ："), this), 3, 1, Qt::AlignRight);
  grid->addWidget(Text1(4), 3, 2);
  LayOutBeside(frame, grid);
  setTabOrderOf({Text1(1), Text1(2), Text1(3), Text1(4), Command2[1], Command2[2], Command2[3]});
  ClearFields();
}

// Lnchk with 1 gives 0 for a known line name; anything else refuses the move. The inherited step
// runs only for the other boxes or after the line has been found.
bool frm1Suisen::BoxLeft(int index) {
  if (index == 2 && Lnchk(field(2), 1) != 0) {
    Warn(QStringLiteral("未設定ﾗｲﾝ名です。"));
    BringToFront();
    return false;
  }
  return CrossLineForm::BoxLeft(index);
}

// Only the two names are compared. The coordinates need no check against each other, since there
// is just one point.
bool frm1Suisen::CheckKind() { return CheckPairs({{1, 2, u"設定ｸﾛｽと基準ﾗｲﾝが同名です。", 2}}); }

// The && stops at the first failure: when X cannot be read, Y is not tried, so one attempt gives
// one refusal. V[2], which UnshownParts reads as the turn, is not written here.
bool frm1Suisen::FillSlots() {
  setNameSlot(Cset.L1, 2);
  return ReadNumber(3, Cset.V[0]) && ReadNumber(4, Cset.V[1]);
}

bool frm1Suisen::FillFromRecord() {
  // The base line as stored, blanks and all, until its box is entered.
  ShowLoaded(2, SlotText(Cset.L1));
  // These coordinates use the Print form, while frm2PointZahyo and the chord of frmGencho use
  // General.
  ShowLoaded(3, NumberText(Cset.V[0], NumberForm::Print));
  ShowLoaded(4, NumberText(Cset.V[1], NumberForm::Print));
  return true;
}

// Up to two entries, the slope cross before the turn; a part that comes back empty is left out.
QStringList frm1Suisen::UnshownParts(const CsetRecord& loaded) const {
  QStringList parts;
  for (const QString& part : {SlopeCrossPart(loaded), TurnPart(loaded.V[2])})
    if (!part.isEmpty()) parts << part;
  return parts;
}

// ---- frmGencho ----

namespace {
// The chord and its two arrowheads.
constexpr int kChord[] = {5, 6, 7, 8, 9};
}  // namespace

frmGencho::frmGencho(QWidget* owner)
    : CrossLineForm(owner, QStringLiteral("frmGencho"), QStringLiteral("弦長移動"), 24) {
  addBox(1, NameBox({1}));
  addBox(2, LineBox({2}));
  addBox(3, CrossBox({3}));
  addBox(4, CrossBox({4}));
  // The chord box names all five elements of the arrow, the shaft 5 and the head strokes 6 to 9,
  // so that they change together.
  BoxRule chord = NumberBox(10, std::vector<int>(std::begin(kChord), std::end(kChord)));
  // The general check on leaving is switched off because BoxLeft tests this box through
  // CheckChordText.
  chord.checkOnLeave = false;
  addBox(5, chord);
  // The slope cross has no element in the sketch. It is optional, and its name is looked up at
  // confirm in CheckKind instead of when the box is left.
  BoxRule slope = CrossBox({});
  slope.checkOnLeave = false;
  addBox(6, slope);
  addCommandButtons();
  QWidget* frame = makeSketch(229, 103);
  PointSketch& s = *sketch();
  // The moving line, a curve of eight pieces (twips / 15).
  const double curve[][2] = {{24, 78}, {48, 66}, {66, 60}, {84, 57}, {108, 57}, {132, 60}, {156, 66}, {180, 75}, {207, 87}};
  // Nine points give eight pieces, the last one joining points 7 and 8. All carry id 2, so the
  // curve acts as one element for box 2.
  for (int i = 0; i < 8; ++i) s.addLine(2, curve[i][0], curve[i][1], curve[i + 1][0], curve[i + 1][1]);
  s.addLine(3, 45, 39, 54, 96);
  s.addLine(4, 120, 36, 120, 93);
  s.addLine(1, 147, 36, 159, 99, PointSketch::kRed);
  s.setRestColor(1, PointSketch::kBlack);
  s.addLine(5, 51, 66, 150, 66, PointSketch::kBlue);
  s.addLine(6, 48, 66, 57, 63, PointSketch::kBlue);
  s.addLine(7, 48, 66, 57, 69, PointSketch::kBlue);
  s.addLine(8, 141, 69, 150, 66, PointSketch::kBlue);
  s.addLine(9, 141, 63, 150, 66, PointSketch::kBlue);
  s.addText(138, 16, QStringLiteral("①"));
  s.addText(207, 74, QStringLiteral("②"));
  s.addText(36, 19, QStringLiteral("③"));
  s.addText(111, 16, QStringLiteral("④"));
  s.addText(60, 69, QStringLiteral("弦長"));
  s.addText(93, 69, QStringLiteral("⑤"));

  LayOutBeside(frame, LabelledRows({{QStringLiteral("①設定クロス名:"), Text1(1)},
                                        {QStringLiteral("②移動ライン名:"), Text1(2)},
                                        {QStringLiteral("③基準クロス名:"), Text1(3)},
                                        {QStringLiteral("④方向クロス名:"), Text1(4)},
                                        {QStringLiteral("⑤弦長:"), Text1(5)},
                                        {QStringLiteral("⑥傾き指定用クロス名："), Text1(6)}}));
  setTabOrderOf({Text1(1), Text1(2), Text1(3), Text1(4), Text1(5), Text1(6), Command2[1], Command2[2], Command2[3]});
  // Every change of the chord box, typed or set by the dialog.
  connect(Text1(5), &QLineEdit::textChanged, this, [this] {
    // ChordText follows the box only while the test passes: after "12" it holds 12, and typing on
    // to "12x" sets the flag to -1 and leaves 12 in place. The text is read from the box after the
    // test, so it is the trimmed one.
    Guard(QStringLiteral("Text1_Change"), [this] {
      CheckChordText(1);
      if (ChordFlag == 0) ChordText = Text1(5)->text();
    });
  });
  ClearFields();
}

// The caller's text is trimmed in place. An empty text returns before the grammar is asked, so
// that a blank chord counts as empty and not as invalid.
int frmGencho::CheckNumberText(QString& text) {
  text = TrimBlanks(text);
  if (text.isEmpty()) return kCheckEmpty;
  // The grammar of the grids, which refuses a lone sign or point as well.
  return CheckWrittenNumber(text, true, NumberGrammar::ProfileGrid);
}

// Mode 3 does not test again; it relies on the flag left by the latest change or by BoxEntered. A
// valid and an empty text both give flag 0.
void frmGencho::CheckChordText(int mode) {
  QLineEdit* box = Text1(5);
  if (mode == 3) {
    if (ChordFlag == -1) SelectAndBeep();
    return;
  }
  QString text = box->text();
  if (CheckNumberText(text) == kCheckInvalid) {
    ChordFlag = -1;
    return;
  }
  ChordFlag = 0;
  // setText raises textChanged, which calls this method again. Writing only on a difference ends
  // that: " 12" is replaced by "12", and the nested call finds nothing left to trim.
  if (text != box->text()) box->setText(text);
}

void frmGencho::SelectAndBeep() {
  // The whole text selected once the focus is back in the box (leaving it
  // drops the selection, and the focus returns after the refused move).
  const QPointer<QLineEdit> box = Text1(5);
  // Queued twice, so the selection runs a further turn of the event loop later, behind events that
  // the refused move has already posted. Selecting directly would be undone by the focus change.
  QMetaObject::invokeMethod(
      this,
      [this, box] {
        QMetaObject::invokeMethod(
            this,
            [box] {
              // The box may be destroyed before the queued call runs; the QPointer is null then.
              if (box) box->setSelection(0, static_cast<int>(box->text().size()));
            },
            Qt::QueuedConnection);
      },
      Qt::QueuedConnection);
  Beep();
}

// The text is tested again on entry, so that the flag describes what the box holds now even if
// nothing is typed before it is left.
void frmGencho::BoxEntered(int index) {
  if (index == 5) {
    ChordFlag = 0;
    CheckChordText(1);
  }
  CrossLineForm::BoxEntered(index);
}

// For the chord box the flag alone decides and the inherited step is not reached. An empty chord
// may be left; a failed one beeps, gets selected and keeps the focus.
bool frmGencho::BoxLeft(int index) {
  if (index == 5) {
    CheckChordText(3);
    return ChordFlag == 0;
  }
  return CrossLineForm::BoxLeft(index);
}

// Only the four names are required; the chord and the slope cross are not tested here. The first
// five characters count, so a name typed after five blanks is taken as missing.
bool frmGencho::CheckBoxesFilled() {
  for (int i = 1; i <= 4; ++i) {
    if (!TrimBlanks(Text1(i)->text().left(5)).isEmpty()) continue;
    Warn(QStringLiteral("ﾗｲﾝ名またはｸﾛｽ名が未入力です。"));
    MoveFocus(Text1(i));
    return false;
  }
  return true;
}

bool frmGencho::CheckKind() {
  const QString slope = TrimBlanks(Text1(6)->text().left(5));
  if (!slope.isEmpty() && Lnchk(slope, 2) < 0) {
    Warn(QStringLiteral("傾きの指定用ｸﾛｽ名が未定義のｸﾛｽ名です。"));
    MoveFocus(Text1(6));
    return false;
  }
  // Must come before CheckPairs and FillSlots, which read field 6 and not the box. The trimmed
  // name is stored even when blank, which clears a slope cross left from before.
  setField(6, slope);
  // The last number of a row is the box that gets the focus, often the line or base cross and not
  // the cross to set. The slope cross is compared with the cross to set only, so it may be the
  // base or the direction cross.
  return CheckPairs({{1, 6, u"設定ｸﾛｽと傾き指定用ｸﾛｽは異なる名称でなければいけません。", 6},
                     {1, 3, u"設定ｸﾛｽと基準ｸﾛｽは異なる名称でなければいけません。", 3},
                     {1, 4, u"設定ｸﾛｽと方向ｸﾛｽは異なる名称でなければいけません。", 4},
                     {2, 1, u"移動ﾗｲﾝと設定ｸﾛｽは異なる名称でなければいけません。", 2},
                     {2, 3, u"移動ﾗｲﾝと基準ｸﾛｽは異なる名称でなければいけません。", 2},
                     {2, 4, u"移動ﾗｲﾝと方向ｸﾛｽは異なる名称でなければいけません。", 2},
                     {3, 4, u"基準ｸﾛｽと方向ｸﾛｽは異なる名称でなければいけません。", 3}});
}

bool frmGencho::FillSlots() {
  setNameSlot(Cset.C1, 3);
  setNameSlot(Cset.C2, 4);
  setNameSlot(Cset.C3, 6);
  setNameSlot(Cset.L1, 2);
  double chord = 0;
  // Converts ChordText, the last text that passed the test, and not the present content of the
  // box. The name slots are already filled when this fails, but false keeps the record from being
  // complete.
  if (!BoxNumber(ChordText, chord)) {
    Warn(QStringLiteral("入力に誤りがあります。"));
    MoveFocus(Text1(5));
    return false;
  }
  Cset.V[0] = chord;
  return true;
}

bool frmGencho::FillFromRecord() {
  ShowLoaded(2, SlotText(Cset.L1));
  ShowLoaded(3, SlotText(Cset.C1));
  ShowLoaded(4, SlotText(Cset.C2));
  ShowLoaded(6, SlotText(Cset.C3));
  // Setting the box raises textChanged, whose handler renews ChordText. FillSlots therefore finds
  // the loaded chord without it being typed again.
  ShowLoaded(5, NumberText(Cset.V[0], NumberForm::General));
  return true;
}

// ---- frmKCrossHeiko ----

frmKCrossHeiko::frmKCrossHeiko(QWidget* owner)
    : CrossLineForm(owner, QStringLiteral("frmKCrossHeiko"), QStringLiteral("基準クロスに平行"), 27) {
  addBox(1, NameBox({1}));
  addBox(2, LineBox({2}));
  addBox(3, CrossBox({3}));
  addBox(4, CrossBox({4}));
  addCommandButtons();
  QWidget* frame = makeSketch(233, 85);
  PointSketch& s = *sketch();
  s.addLine(1, 33, 78, 54, 21, PointSketch::kRed);
  s.setRestColor(1, PointSketch::kBlack);
  s.addLine(2, 15, 63, 192, 63);
  s.addLine(3, 38, 20, 38, 80);
  s.addLine(4, 165, 78, 189, 21);
  s.addCircle(0, 38, 63, 4);
  s.addLine(0, 15, 36, 216, 36);
  s.addLine(0, 51, 27, 55, 37);
  s.addLine(0, 51, 34, 57, 30);
  s.addLine(0, 186, 27, 190, 37);
  s.addLine(0, 186, 34, 192, 30);
  s.addText(51, 4, QStringLiteral("①"));
  s.addText(192, 52, QStringLiteral("②"));
  s.addText(30, 3, QStringLiteral("③"));
  s.addText(186, 4, QStringLiteral("④"));

  LayOutBeside(frame, LabelledRows({{QStringLiteral("①設定クロス名:"), Text1(1)},
                                        {QStringLiteral("②交点用ライン名:"), Text1(2)},
                                        {QStringLiteral("③交点用クロス名:"), Text1(3)},
                                        {QStringLiteral("④平行基準クロス名:"), Text1(4)}}));
  setTabOrderOf({Text1(1), Text1(2), Text1(3), Text1(4), Command2[1], Command2[2], Command2[3]});
  ClearFields();
}

// The index has to be 1 to 4, the boxes of this dialog; box 1 reads texts[0].
QString frmKCrossHeiko::FieldText(int index) const {
  const char16_t* texts[] = {u"設定ｸﾛｽ名が未入力です。", u"交点用ﾗｲﾝ名が未入力です。", u"交点用ｸﾛｽ名が未入力です。",
                             u"基準ｸﾛｽ名が未入力です。"};
  return QString::fromUtf16(texts[index - 1]);
}

// Covers all six pairs of the four names. A name box added to this dialog needs its own rows here.
bool frmKCrossHeiko::CheckKind() {
  return CheckPairs({{1, 4, u"設定ｸﾛｽと基準ｸﾛｽは異なる名称でなければいけません。", 4},
                     {1, 3, u"設定ｸﾛｽと交点用ｸﾛｽは異なる名称でなければいけません。", 3},
                     {2, 1, u"交点用ﾗｲﾝと設定ｸﾛｽは異なる名称でなければいけません。", 2},
                     {2, 3, u"交点用ﾗｲﾝと交点用ｸﾛｽは異なる名称でなければいけません。", 2},
                     {2, 4, u"交点用ﾗｲﾝと基準ｸﾛｽは異なる名称でなければいけません。", 2},
                     {3, 4, u"交点用ｸﾛｽと基準ｸﾛｽは異なる名称でなければいけません。", 3}});
}

// The reference cross of box 4 goes into C3, not into C2, which this kind does not fill.
// FillFromRecord reads the same three slots, so both must change together.
bool frmKCrossHeiko::FillSlots() {
  setNameSlot(Cset.C1, 3);
  setNameSlot(Cset.C3, 4);
  setNameSlot(Cset.L1, 2);
  return true;
}

bool frmKCrossHeiko::FillFromRecord() {
  ShowLoaded(2, SlotText(Cset.L1));
  ShowLoaded(3, SlotText(Cset.C1));
  ShowLoaded(4, SlotText(Cset.C3));
  return true;
}

}  // namespace qxgui
