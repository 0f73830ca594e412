/*
 * Runs the dialog that puts a cross at the largest or smallest shift from a chord, with six name
 * boxes and two options. Leaving a box and confirming share CheckNameField, which looks names up
 * and takes them into the fields. Confirm then writes boxes 2 to 6 into the name slots of Cset and
 * the chosen option as the sign of V[0], before Put stores the record. FillFromRecord reads the
 * same slots back, so the two have to keep one order.
 */
#include "crosses/frm_gen_shift.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>

#include "crosses/cross_sketches.h"
#include "foundation/gui_state.h"
#include "foundation/messages.h"
#include "foundation/utilities.h"

namespace qxgui {

namespace {

// The pairs point into the static texts, which therefore have to live as long and be built first.
// Of the 15 possible pairs of six boxes 13 are listed: 4 with 6 and 5 with 6 are not, so the
// direction cross may share its name with a base cross.
const std::vector<NamePair>& ShiftPairs() {
  static const std::u16string differ = u"は異なる名称でなければいけません。";
  static const std::u16string texts[13] = {
      u"設定ｸﾛｽと方向ｸﾛｽ" + differ,           u"設定ｸﾛｽと第１基準ｸﾛｽ" + differ,
      u"設定ｸﾛｽと第２基準ｸﾛｽ" + differ,       u"ｼﾌﾄの基準ﾗｲﾝとｼﾌﾄの方向ﾗｲﾝ" + differ,
      u"ｼﾌﾄの基準ﾗｲﾝと設定ｸﾛｽ" + differ,     u"ｼﾌﾄの基準ﾗｲﾝと第１基準ｸﾛｽ" + differ,
      u"ｼﾌﾄの基準ﾗｲﾝと第２基準ｸﾛｽ" + differ, u"ｼﾌﾄの基準ﾗｲﾝと方向ｸﾛｽ" + differ,
      u"ｼﾌﾄの方向ﾗｲﾝと設定ｸﾛｽ" + differ,     u"ｼﾌﾄの方向ﾗｲﾝと第１基準ｸﾛｽ" + differ,
      u"ｼﾌﾄの方向ﾗｲﾝと第２基準ｸﾛｽ" + differ, u"ｼﾌﾄの方向ﾗｲﾝと方向ｸﾛｽ" + differ,
      u"第１基準ｸﾛｽと第２基準ｸﾛｽ" + differ};
  static const std::vector<NamePair> pairs{
      {1, 6, texts[0].c_str(), 6},  {1, 4, texts[1].c_str(), 4},  {1, 5, texts[2].c_str(), 5},
      {2, 3, texts[3].c_str(), 2},  {2, 1, texts[4].c_str(), 2},  {2, 4, texts[5].c_str(), 2},
      {2, 5, texts[6].c_str(), 2},  {2, 6, texts[7].c_str(), 2},  {3, 1, texts[8].c_str(), 3},
      {3, 4, texts[9].c_str(), 3},  {3, 5, texts[10].c_str(), 3}, {3, 6, texts[11].c_str(), 3},
      {4, 5, texts[12].c_str(), 4}};
  return pairs;
}

}  // namespace

frmGenShift::frmGenShift(QWidget* owner)
    : CrossLineForm(owner, QStringLiteral("frmGenShift"), QStringLiteral("弦からの最大シフト位置に移動"), 11) {
  // Entry 0 is padding so that the box number can serve as index. Boxes 2 and 3 light all six
  // pieces of their curve; box 6 lights nothing.
  const std::vector<int> sketches[7] = {{}, {1}, {21, 22, 23, 24, 25, 26}, {31, 32, 33, 34, 35, 36}, {4}, {5}, {}};
  for (int i = 1; i <= 6; ++i) {
    BoxRule rule = i == 1 ? NameBox(sketches[i]) : i <= 3 ? LineBox(sketches[i]) : CrossBox(sketches[i]);
    // Every box takes a pick; CheckNameField tests it when it is left.
    rule.checkOnLeave = false;
    addBox(i, rule);
  }
  addCommandButtons();

  Frame1 = new QGroupBox(this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  auto* options = new QHBoxLayout(Frame1);
  const char16_t* captions[] = {u"最大シフト位置", u"最小シフト位置"};
  for (int k = 1; k <= 2; ++k) {
    Option1[k] = new QRadioButton(QString::fromUtf16(captions[k - 1]), Frame1);
    Option1[k]->setObjectName(QStringLiteral("Option1_%1").arg(k));
    options->addWidget(Option1[k]);
    // An option takes no name, so entering one drops the picked name and the last input control
    // before LoadChangedName runs.
    onEnter(Option1[k], QStringLiteral("Option1_GotFocus"), [this] {
      ClearPickedName();
      guiState().lastInputControl = nullptr;
      LoadChangedName();
    });
  }
  options->addStretch();
  Option1[1]->setChecked(true);

  QWidget* frame = makeSketch(kCrossSketchWidth, kCrossSketchHeight);
  SketchChordShift(*sketch());
  LayOut(frame,
         {QStringLiteral("①設定クロス名:"), QStringLiteral("②シフトの基準ライン名:"),
          QStringLiteral("③シフトの方向ライン名:"), QStringLiteral("④第１基準クロス名:"),
          QStringLiteral("⑤第２基準クロス名:"), QStringLiteral("⑥方向クロス名:")},
         Frame1, {Option1[1], Option1[2]});
  ClearFields();
  Cset.Kind = CsetKind;
  NameChangedFlg = 0;
  LastSetName.clear();
}

// Returns 0 when the name is found or there is nothing to look up, and -1 after a warning. Box 1
// passes unchecked, since the cross to set need not exist yet, and so does an empty box. Boxes 2
// and 3 are looked up in list 1, the lines, and 4 to 6 in list 2, the crosses.
int16_t frmGenShift::CheckNameField(int index) {
  QString text = Text1(index)->text();
  if (index == 1 || CheckInputText(text, QStringLiteral("A")) == kCheckEmpty) return 0;
  const int32_t list = index <= 3 ? 1 : 2;
  if (Lnchk(Text1(index)->text(), list) != 0) {
    Warn(list == 1 ? QStringLiteral("未設定のﾗｲﾝ名です。") : QStringLiteral("未設定のｸﾛｽ名です。"));
    BringToFront();
    return -1;
  }
  // Box 6 is not taken over here; Confirm does that.
  if (index <= 5) setField(index, Text1(index)->text());
  return 0;
}

bool frmGenShift::BoxLeft(int index) {
  if (CheckNameField(index) != 0) return false;
  if (index == 1) NoteNameLeft();
  return true;
}

// Empty boxes are reported first, then unknown names, each with the focus on the first offender.
// Box 6 is missing from the first loop because it may stay empty.
void frmGenShift::Confirm() {
  for (int i = 1; i <= 5; ++i) {
    QString text = Text1(i)->text();
    if (CheckInputText(text, QStringLiteral("A")) != kCheckEmpty) continue;
    Warn(QStringLiteral("ﾗｲﾝ名またはｸﾛｽ名が未入力です。"));
    MoveFocus(Text1(i));
    return;
  }
  for (int i = 1; i <= 6; ++i) {
    if (CheckNameField(i) == 0) continue;
    MoveFocus(Text1(i));
    return;
  }
  // Box 1 needs this loop, as CheckNameField returns before storing it, and the room check reads
  // its field.
  for (int i = 1; i <= 5; ++i) setField(i, Text1(i)->text());
  if (CheckCrossRoom(field(1)) < 0) {
    CrossLimitMsg();
    return;
  }
  // Has to precede CheckPairs, as three of the pairs involve box 6.
  setField(6, Text1(6)->text());
  if (!CheckPairs(ShiftPairs())) return;
  StartRecord(field(1));
  SetNameSlot(Cset.L1, 1, field(2));
  SetNameSlot(Cset.L2, 1, field(3));
  SetNameSlot(Cset.C1, 1, field(4));
  SetNameSlot(Cset.C2, 1, field(5));
  SetNameSlot(Cset.C3, 1, field(6));
  // The options show the sign of value 1, which is all the library reads
  // of it: a loaded value of the chosen sign stays as stored.
  const bool smallest = Option1[2]->isChecked();
  const CsetRecord* loaded = LoadedRecord(field(1));
  // A loaded -3 with the smallest option chosen is left alone; with the largest option it becomes
  // 1. Without a loaded record the value is -1 or 1, and a loaded 0 counts as largest.
  if (!loaded || (loaded->V[0] < 0) != smallest) Cset.V[0] = smallest ? -1 : 1;
  // A refused Put leaves before Finish.
  if (Cset.Put() != 0) return;
  Finish();
}

bool frmGenShift::FillFromRecord() {
  ShowLoaded(1, ScratchName);
  // Box i is read from entry i - 2, in the order Confirm fills the slots: box 2 from L1, box 6
  // from C3.
  const QByteArray* stored[] = {&Cset.L1, &Cset.L2, &Cset.C1, &Cset.C2, &Cset.C3};
  for (int i = 2; i <= 6; ++i) ShowLoaded(i, NameField(NameSlot(*stored[i - 2], 1)));
  // Below 0 the nearest point, else the farthest, as the library takes it
  // (a value other than 1 or -1 too).
  Option1[Cset.V[0] < 0 ? 2 : 1]->setChecked(true);
  return true;
}

}  // namespace qxgui
