/*
 * Lets the user put together an ordered list of lines and store it under one composite name. List2
 * is filled once at construction with the composites found in the library; choosing one copies its
 * stored names to List1, which AddLine and the remove button then edit. Confirm turns the rows of
 * List1 into a CmpsNames record and puts it under name_, while Delete removes the record and its
 * row in List2. Names are held and compared in the padded form NameField gives. Mode decides
 * whether a confirm may store anything.
 */
#include "addlines/frm_gosei.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "foundation/busy_cursor.h"
#include "foundation/call_layer.h"
#include "foundation/definition_sketch.h"
#include "foundation/gui_state.h"
#include "foundation/library_binding.h"
#include "foundation/messages.h"
#include "foundation/utilities.h"

namespace qxgui {

namespace {

// Item kinds as GETKIND answers them; the code compares them only when the list it answers is 1.
constexpr int32_t kItemLINI = 3, kItemLIND = 5, kItemLIIP = 57, kItemCMPS = 60;
// The compose sketch's strokes are 1 .. 7, the decompose sketch's 11 .. 17.
constexpr int kComposeFirst = 1, kDecomposeFirst = 11, kStrokes = 7;

// Two lines that become one, and one line that falls apart into two.
void DrawSketches(DefinitionSketch& s) {
  // Each row is x1, y1, x2, y2 with y growing downward. In compose the last stroke runs from x 50
  // to x 60 and closes the gap between the two upper lines.
  const double compose[kStrokes][4] = {{10, 20, 50, 20}, {60, 20, 100, 20}, {10, 50, 100, 50},
                                       {55, 28, 55, 42}, {50, 37, 55, 42}, {60, 37, 55, 42},
                                       {50, 20, 60, 20}};
  const double decompose[kStrokes][4] = {{130, 20, 220, 20}, {130, 50, 170, 50}, {180, 50, 220, 50},
                                         {175, 28, 175, 42}, {170, 37, 175, 42}, {180, 37, 175, 42},
                                         {170, 46, 170, 54}};
  // Stroke i gets number 1 + i in one sketch and 11 + i in the other, the numbers Option1_Click
  // uses to recolour them. Compose starts red to agree with the initial Mode of 1.
  for (int i = 0; i < kStrokes; ++i) {
    s.addLine(kComposeFirst + i, compose[i][0], compose[i][1], compose[i][2], compose[i][3], DefinitionSketch::kRed);
    s.addLine(kDecomposeFirst + i, decompose[i][0], decompose[i][1], decompose[i][2], decompose[i][3]);
  }
}

// A GETKIND answer: 0 with list and item kind, or -1.
int32_t KindOf(const QString& name, int32_t& list, int32_t& itemKind) {
  // Without a library the two outputs are not written, so callers set them beforehand and test the
  // result before using them.
  if (!LibraryBound()) return -1;
  TextArg field(NameField(name), kNameSlotBytes);
  int32_t type = 0;
  list = itemKind = 0;
  return qx().GETKIND(field.data(), &list, &itemKind, &type);
}

}  // namespace

frmGosei::frmGosei(QWidget* owner)
    : DefinitionForm(owner, QStringLiteral("frmGosei"), QStringLiteral("追加ラインの合成")) {
  // The controls come first because FillCompositeList clears and fills both lists through their
  // pointers. Selecting the first composite afterwards only highlights it; its lines are loaded on
  // a double click or on leaving the name box.
  BuildControls();
  Mode = 1;
  name_ = NameField(QString());
  FillCompositeList();
  if (List2->count() > 0) List2->setCurrentRow(0);
}

void frmGosei::BuildControls() {
  BoxRule nameRule = NameBox({});
  // BoxLeft checks this name and BoxEntered places a picked one, so the rule leaves both to the
  // form.
  nameRule.checkOnLeave = false;
  nameRule.pick = Pick::Own;
  addBox(1, nameRule);
  BoxRule lineRule = LineBox({});
  // This name is checked in AddLine when the button is pressed; BoxLeft lets every index but 1
  // pass.
  lineRule.checkOnLeave = false;
  lineRule.pick = Pick::Own;
  addBox(2, lineRule);
  List1 = new QListWidget(this);
  List1->setObjectName(QStringLiteral("List1"));
  List2 = new QListWidget(this);
  List2->setObjectName(QStringLiteral("List2"));
  for (QListWidget* list : {List1, List2}) {
    list->setFixedWidth(Text1(1)->width() * 2);
    list->setMinimumHeight(list->fontMetrics().height() * 8);
  }
  // A click only copies the name into the box. The row stays in the list and becomes the current
  // one, which is the row Command2_Click(2) removes.
  connect(List1, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { Text1(2)->setText(item->text()); });
  connect(List2, &QListWidget::itemDoubleClicked, this,
          [this] { Guard(QStringLiteral("List2_DblClick"), [this] { List2_DblClick(); }); });

  auto* group = new QButtonGroup(this);
  for (int i = 1; i <= 2; ++i) {
    Option1[i] = new QRadioButton(i == 1 ? QStringLiteral("合成する") : QStringLiteral("分解する"), this);
    Option1[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
    group->addButton(Option1[i]);
    onClick(Option1[i], QStringLiteral("Option1_Click"), [this, i] { Option1_Click(i); });
    onEnter(Option1[i], QStringLiteral("Option1_GotFocus"), [] { ClearPickedName(); });
  }
  Option1[1]->setChecked(true);
  const char16_t* listButtons[] = {u"データ追加", u"データ削除"};
  for (int i = 1; i <= 2; ++i) {
    Command2[i] = new QPushButton(QString::fromUtf16(listButtons[i - 1]), this);
    Command2[i]->setObjectName(QStringLiteral("Command2_%1").arg(i));
    onClick(Command2[i], QStringLiteral("Command2_Click"), [this, i] { Command2_Click(i); });
    onEnter(Command2[i], QStringLiteral("Command2_GotFocus"), [] { ClearPickedName(); });
  }
  const char16_t* commands[] = {u"確定", u"取消", u"削除"};
  for (int i = 1; i <= 3; ++i) {
    Command1[i] = new QPushButton(QString::fromUtf16(commands[i - 1]), this);
    Command1[i]->setObjectName(QStringLiteral("Command1_%1").arg(i));
    onClick(Command1[i], QStringLiteral("Command1_Click"), [this, i] { Command1_Click(i); });
    onEnter(Command1[i], QStringLiteral("Command1_GotFocus"), [] { ClearPickedName(); });
  }
  setCancelButton(Command1[2]);

  QWidget* sketchFrame = makeSketch(230, 70);
  DrawSketches(*sketch());

  auto* layout = new QGridLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  auto* left = new QVBoxLayout;
  left->addWidget(new QLabel(QStringLiteral("合成ライン名"), this));
  left->addWidget(Text1(1));
  left->addWidget(new QLabel(QStringLiteral("既存合成ライン一覧："), this));
  left->addWidget(List2);
  left->addStretch();
  auto* right = new QVBoxLayout;
  auto* modes = new QHBoxLayout;
  modes->addWidget(Option1[1]);
  modes->addWidget(Option1[2]);
  modes->addStretch();
  right->addLayout(modes);
  right->addWidget(sketchFrame);
  right->addWidget(new QLabel(QStringLiteral("構成する追加ライン名"), this));
  auto* lineRow = new QHBoxLayout;
  lineRow->addWidget(Text1(2));
  lineRow->addWidget(Command2[1]);
  lineRow->addWidget(Command2[2]);
  lineRow->addStretch();
  right->addLayout(lineRow);
  right->addWidget(List1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (int i = 1; i <= 3; ++i) buttons->addWidget(Command1[i]);
  layout->addLayout(left, 0, 0);
  layout->addLayout(right, 0, 1);
  layout->addLayout(buttons, 1, 0, 1, 2);
  setTabOrderOf({Text1(1), List2, Option1[1], Option1[2], Text1(2), List1, Command2[1], Command2[2], Command1[1],
                 Command1[2], Command1[3]});
}

void frmGosei::FillCompositeList() {
  List1->clear();
  List2->clear();
  QByteArray names;
  int32_t count = 0;
  {
    // The cursor object lives only for this block, so it covers the library call and not the work
    // on the list.
    BusyCursor busy;
    GetAllNames(true, names, count);
  }
  for (int32_t i = 1; i <= count; ++i) {
    const QString name = NameSlot(names, i);
    int32_t list = 0, itemKind = 0;
    int32_t result = -1;
    {
      BusyCursor busy;
      result = KindOf(name, list, itemKind);
    }
    // Only composites are kept out of all the names read. The text is padded with NameField
    // because InList2 and Delete look for an exact match.
    if (result == 0 && list == 1 && itemKind == kItemCMPS) List2->addItem(NameField(name));
  }
}

bool frmGosei::InList2(const QString& name) const {
  for (int i = 0; i < List2->count(); ++i)
    if (List2->item(i)->text() == name) return true;
  return false;
}

// ---- Choosing a composite ----

void frmGosei::BoxEntered(int index) {
  PickedName& picked = guiState().pickedName;
  // A picked name is used once: pending is dropped as soon as a box has taken it, so the next box
  // entered does not receive it too. In decompose mode the pick is left pending.
  if (Mode == 1 && picked.pending) {
    Text1(index)->setText(RTrim(picked.name));
    picked.pending = false;
  }
  if (index == 1 && picked.noAsk) {
    // A dialog opened for a name: leaving the name box loads it unasked.
    MoveFocus(Text1(2));
    BoxLeft(1);
  }
}

bool frmGosei::BoxLeft(int index) {
  if (index != 1) return true;
  const QString name = NameToSet();
  // The check works on a copy, so name keeps the form needed for the lookup in List2.
  QString check = name;
  bool left = true;
  if (CheckInputText(check, QStringLiteral("A")) != kCheckEmpty) {
    // Composites are looked up before lines because a stored composite also counts as a line, as
    // the Lnchk test in Delete shows. With the order reversed, an existing composite would be
    // refused as a line name instead of being offered for loading.
    if (InList2(name)) {
      // With noAsk set the question is skipped. After a No the user may still leave the box, and
      // List1 and name_ stay as they were.
      if (guiState().pickedName.noAsk ||
          Ask(QStringLiteral("既存のﾃﾞｰﾀがあります。表示しますか。"), 1) == MsgAnswer::Yes)
        LoadComposite(name);
    } else if (Lnchk(name, 2) >= 0) {
      Warn(QStringLiteral("ｸﾛｽ名で使用しています。"));
      left = false;
    } else if (Lnchk(name, 1) >= 0) {
      Warn(QStringLiteral("ライン名で使用しています。"));
      left = false;
    } else {
      name_ = name;
    }
  }
  // Reset on every path for box 1, including an empty or refused name, so one unasked opening does
  // not silence later questions.
  guiState().pickedName.noAsk = false;
  return left;
}

void frmGosei::List2_DblClick() {
  if (Mode != 1 || !List2->currentItem()) return;
  QString check = List2->currentItem()->text();
  if (CheckInputText(check, QStringLiteral("A")) != kCheckValid) return;
  if (Ask(QStringLiteral("既存のﾃﾞｰﾀがあります。表示しますか。"), 1) != MsgAnswer::Yes) {
    MoveFocus(Text1(1));
    return;
  }
  const QString name = List2->currentItem()->text();
  Text1(1)->setText(name);
  LoadComposite(name);
}

void frmGosei::LoadComposite(const QString& name) {
  CmpsNames composite;
  // A failed read returns before the list is cleared, so the lines shown so far survive.
  if (composite.Get(name) < 0) return;
  List1->clear();
  // Slots are numbered from 1 and are added in slot order, which keeps the order of the lines in
  // the composite.
  for (int32_t i = 1; i <= composite.Count; ++i) List1->addItem(NameField(NameSlot(composite.Names, i)));
  name_ = NameField(name);
}

// ---- The component list ----

void frmGosei::Option1_Click(int index) {
  Mode = static_cast<int16_t>(index);
  for (int i = 0; i < kStrokes; ++i) {
    sketch()->setPen(kComposeFirst + i, 1, Mode == 1 ? DefinitionSketch::kRed : DefinitionSketch::kBlack);
    sketch()->setPen(kDecomposeFirst + i, 1, Mode == 2 ? DefinitionSketch::kRed : DefinitionSketch::kBlack);
  }
}

void frmGosei::Command2_Click(int index) {
  if (index == 1) {
    AddLine();
  } else if (index == 2 && List1->currentItem()) {
    // takeItem hands the item over to the caller, so it has to be deleted here.
    delete List1->takeItem(List1->currentRow());
  }
}

void frmGosei::Refuse(const QString& text, const QString& place) {
  Warn(text + QLatin1Char('(') + caption() + QLatin1Char(':') + place + QLatin1Char(')'));
}

void frmGosei::AddLine() {
  const QString name = NameField(Text1(2)->text());
  QString check = name;
  if (CheckInputText(check, QStringLiteral("A")) == kCheckEmpty) return;
  if (Lnchk(name, 2) >= 0) return Refuse(QStringLiteral("ライン名を入力してください。"), QStringLiteral("LNCHK"));
  if (Lnchk(name, 1) < 0) return Refuse(QStringLiteral("未定義の名称です。"), QStringLiteral("LNCHK"));
  int32_t list = 0, itemKind = 0;
  // When GETKIND fails or answers another list, the kind tests are skipped and the name is
  // accepted on the strength of the two Lnchk tests alone.
  if (KindOf(name, list, itemKind) == 0 && list == 1) {
    if (itemKind == kItemCMPS) return Refuse(QStringLiteral("合成ラインは使えません。"), QStringLiteral("GETKIND"));
    if (itemKind == kItemLINI || itemKind == kItemLIIP)
      return Refuse(QStringLiteral("独立ラインは使えません。"), QStringLiteral("GETKIND"));
    if (itemKind == kItemLIND) return Refuse(QStringLiteral("拡幅ラインは使えません。"), QStringLiteral("GETKIND"));
  }
  // A line already in the list is ignored without a message. This comes before the limit test, so
  // repeating a name in a full list does not warn either.
  for (int i = 0; i < List1->count(); ++i)
    if (List1->item(i)->text() == name) return;
  const int32_t limit = guiState().limits.maxen;
  // The test runs before the addition: with a limit of 10, the tenth line is added while the count
  // is 9, and the eleventh is refused at 10.
  if (List1->count() >= limit) {
    Warn(QStringLiteral("構成する追加ラインの数≦ ") + QString::number(limit) + QStringLiteral("です。\n\r(") + caption() +
         QStringLiteral(":Command2()_Click)"));
    return;
  }
  List1->addItem(name);
}

// ---- Confirm, cancel, delete ----

void frmGosei::Command1_Click(int index) {
  switch (index) {
    case 1: Confirm(); break;
    case 2: Cancel(); break;
    case 3: Delete(); break;
    default: break;
  }
}

void frmGosei::Confirm() {
  // The name is read from the box again, so a composite that was loaded and then renamed is stored
  // under the new name.
  name_ = NameToSet();
  if (CheckLineRoom(name_) < 0) return LineLimitMsg();
  if (RTrim(name_).isEmpty()) return Warn(QStringLiteral("合成ﾗｲﾝ名を入力してください。"));
  if (List1->count() == 0) return Warn(QStringLiteral("構成するﾗｲﾝ名を入力してください。"));
  CmpsNames composite;
  composite.Count = List1->count();
  // List rows count from 0 and name slots from 1, so row 0 goes to slot 1; the order on screen
  // becomes the stored order.
  for (int i = 0; i < List1->count(); ++i) SetNameSlot(composite.Names, i + 1, List1->item(i)->text());
  // A composite line confirmed as it is stored rewrites nothing: no question, nothing stored.
  if (Mode != 2 && composite.HeldAsGiven(name_)) return Finish();
  // The question is asked only for a composite listed in List2, and in decompose mode as well,
  // where a Yes goes on to close without storing.
  if (InList2(name_) &&
      Ask(QStringLiteral("合成ﾗｲﾝ：") + name_ + QStringLiteral("は存在します。書き換えますか。"), 1) != MsgAnswer::Yes)
    return;
  if (Mode == 2) {
    // Decomposing stores nothing: the dialog closes.
    Cancel();
    return;
  }
  // A refused Put leaves the name and the list in place, so the user can change them and confirm
  // again.
  if (composite.Put(name_) != 0) return;
  Finish();
}

void frmGosei::Delete() {
  name_ = NameToSet();
  if (RTrim(name_).isEmpty()) return Warn(QStringLiteral("合成ﾗｲﾝ名が有りません。"));
  // The list must hold at least one line, so a typed name is not enough while List1 is empty.
  if (List1->count() == 0) return Warn(QStringLiteral("ﾗｲﾝが有りません。"));
  if (Lnchk(name_, 1) < 0) return NotDefinedMsg(name_, 1);
  if (Ask(QLatin1Char('"') + name_ + QStringLiteral("\"を削除します。"), 1) != MsgAnswer::Yes) return;
  if (DelCmps(name_) != 0) return;
  ClearBoxes();
  List1->clear();
  // Goes backward because removing a row shifts those after it: taking out row 2 leaves rows 1 and
  // 0, still to be visited, where they are.
  for (int i = List2->count() - 1; i >= 0; --i)
    if (List2->item(i)->text() == name_) delete List2->takeItem(i);
  // Cleared only after the loop, which still compares the rows with the deleted name.
  name_ = NameField(QString());
  Finish();
}

}  // namespace qxgui
