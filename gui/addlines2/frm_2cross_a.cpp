#include "addlines2/frm_2cross_a.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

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

// While the combo's text is being finished (its box left, Enter pressed),
// the combo itself picks the item that the text names; that is no choice of
// the user's: the flag is up until that has been done.
class EditEndWatch : public QObject {
 public:
  // The combo hands its focus and key events to its box directly: both are watched.
  EditEndWatch(QComboBox* combo, bool* ending) : QObject(combo), ending_(ending) {
    combo->installEventFilter(this);
    combo->lineEdit()->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const bool enter = event->type() == QEvent::KeyPress &&
                       (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return ||
                        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter);
    if (event->type() == QEvent::FocusOut || enter) {
      *ending_ = true;
      QTimer::singleShot(0, this, [this] { *ending_ = false; });
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  bool* ending_;
};

DefinitionForm::BoxRule NameRule(DefinitionForm::BoxRule rule) {
  rule.lightToFront = false;
  return rule;
}

}  // namespace

frm2CrossA::frm2CrossA(QWidget* owner)
    : LineDefinitionForm(owner, QStringLiteral("frm2CrossA"), QStringLiteral("２クロス上＠割"), 8) {
  SetNames.assign(static_cast<size_t>(std::max(guiState().limits.lineListMax, 1)) + 1, QString());
  BuildControls();
  ClearFields();
  Command2[1]->setEnabled(false);
}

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

  Combo1 = new QComboBox(this);
  Combo1->setObjectName(QStringLiteral("Combo1"));
  Combo1->setEditable(true);
  Combo1->setInsertPolicy(QComboBox::NoInsert);
  Combo1->setMinimumContentsLength(7);
  connect(Combo1, &QComboBox::editTextChanged, this,
          [this] { Guard(QStringLiteral("Combo1_Change"), [&] { Combo1_Change(); }); });
  // Combo1_Click: an item chosen by the user.
  new EditEndWatch(Combo1, &editEnding_);
  connect(Combo1, &QComboBox::activated, this, [this](int index) {
    if (!editEnding_) SelectedIndex = static_cast<int16_t>(index);
  });
  onEnter(Combo1, QStringLiteral("Combo1_GotFocus"), [this] { Combo1_GotFocus(); });
  // Whatever takes the focus, the plan view included: the sketch rests.
  checks().onFocusLost(Combo1, [this] { Guard(QStringLiteral("Combo1_LostFocus"), [this] { ResetSketch(); }); });

  const std::pair<int, const char16_t*> listButtons[] = {{1, u"入力"}, {3, u"変更"}, {2, u"削除"}};
  for (const auto& [index, caption] : listButtons) {
    auto* button = new QPushButton(QString::fromUtf16(caption), this);
    button->setObjectName(QStringLiteral("Command3_%1").arg(index));
    button->setAutoDefault(false);
    Command3[static_cast<size_t>(index)] = button;
    onClick(button, QStringLiteral("Command3_Click"), [this, i = index] { Command3_Click(i); });
    onEnter(button, QStringLiteral("Command3_GotFocus"), [] { ClearPickedName(); });
  }

  Label2 = new QLabel(this);
  Label2->setObjectName(QStringLiteral("Label2"));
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
    const int row = (i - 1) / 2, column = 2 * ((i - 1) % 2);
    fields->addWidget(new QLabel(QString::fromUtf16(labels[i - 1]), this), row, column);
    if (i < 5) {
      fields->addWidget(Text1(i), row, column + 1, Qt::AlignLeft);
      continue;
    }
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
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->addWidget(frame, 0, Qt::AlignHCenter);
  layout->addLayout(listRow);
  layout->addLayout(fields);
  layout->addLayout(commands);
  setTabOrderOf({Combo1, Command3[1], Command3[3], Command3[2], Text1(1), Text1(2), Text1(3), Text1(4), Text1(5),
                 Command2[1], Command2[2], Command2[3]});
}

// ---- The list ----

int frm2CrossA::ListCount() const { return Combo1->count(); }

QString frm2CrossA::Listed(int index) const { return Combo1->itemText(index); }

int16_t frm2CrossA::FindListedName() const {
  const QString text = RTrim(Combo1->currentText());
  for (int i = 0; i < ListCount(); ++i)
    if (RTrim(Listed(i)) == text) return static_cast<int16_t>(i + 1);
  return -1;
}

void frm2CrossA::SelectItem(int index) {
  if (index >= 0 && index < ListCount()) {
    Combo1->setCurrentIndex(index);
    Combo1->setEditText(Listed(index));
    return;
  }
  const QString text = Combo1->currentText();
  Combo1->setCurrentIndex(-1);
  Combo1->setEditText(text);
}

void frm2CrossA::ListToSlots() {
  for (size_t h = 1; h < SetNames.size(); ++h)
    SetNames[h] = static_cast<int>(h) <= ListCount() ? Listed(static_cast<int>(h) - 1) : QString();
}

void frm2CrossA::RestoreSelectedSlot() {
  if (SelectedIndex >= 0 && SelectedIndex < ListCount() && SelectedIndex + 1 < static_cast<int>(SetNames.size()))
    SetNames[static_cast<size_t>(SelectedIndex) + 1] = Listed(SelectedIndex);
}

void frm2CrossA::FocusList() { MoveFocus(Combo1); }

bool frm2CrossA::Refuse(const QString& text, QWidget* focus) {
  Warn(text);
  MoveFocus(focus);
  return false;
}

void frm2CrossA::ResetSketch() {
  for (int id : {kLine1, kLine2, kCross1, kCross2, kDividing1, kDividing2}) sketch()->rest(id);
}

void frm2CrossA::ClearFields() {
  ClearBoxes();
  std::fill(SetNames.begin(), SetNames.end(), QString());
  Combo1->clear();
  Combo1->setEditText(QString());
  // The list is gone: no item stays selected.
  SelectedIndex = -1;
  Label2->clear();
}

// ---- Focus ----

void frm2CrossA::Combo1_Change() {
  FitNameCombo(Combo1);
  NewNameFlag = FindListedName() == -1 ? 1 : 0;
}

void frm2CrossA::Combo1_GotFocus() {
  ResetSketch();
  sketch()->light(kDividing1, false);
  sketch()->light(kDividing2, false);
  EnterNameCombo(Combo1);
  if (guiState().pickedName.noAsk) {
    LoadDefinition();
  } else if (ListCount() > 0 && SelectedIndex != -1) {
    SelectItem(SelectedIndex);
  }
}

// The boxes load nothing when entered.
void frm2CrossA::BoxEntered(int index) { Q_UNUSED(index); }

bool frm2CrossA::BoxLeft(int index) {
  if (index != 5) return true;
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
  record.Blank();
  NewNameFlag = 0;
  SetNames[1] = RTrim(Combo1->currentText());
  const QString name = NameField(SetNames[1]);
  if (Lnchk(name, 2) == 0) {
    Refuse(QStringLiteral("この名称はｸﾛｽ名として使用しています。"), Combo1);
    NotAddedFlag = 1;
    return;
  }
  if (Lnchk(name, 1) != 0 || record.Get(name) != 0) {
    RestoreSelectedSlot();
    return;
  }
  if (record.Kind != kind) {
    RestoreSelectedSlot();
    LineKindMsg(name, record.Kind, this);
    NotAddedFlag = 1;
    FocusList();
    return;
  }
  if (!guiState().pickedName.noAsk) {
    AskedFlag = 1;
    if (Ask(QStringLiteral("ﾃﾞｰﾀが設定されています。表示しますか？"), 2) != MsgAnswer::Yes) {
      FocusList();
      NotAddedFlag = 1;
      return;
    }
  }
  guiState().pickedName.noAsk = false;
  NewNameFlag = 0;
  ClearFields();
  const int32_t count = record.Count;
  const QByteArray* named[] = {&record.L1, &record.L2, &record.C1, &record.C2};
  for (int i = 1; i <= 4; ++i) Text1(i)->setText(NameSlot(*named[i - 1], 1));
  Text1(5)->setText(QString::number(count));
  for (int i = 1; i <= 5; ++i) setField(i, Text1(i)->text());
  if (count != 0) Label2->setText(QString::number(count - 1));
  for (int i = 1; i <= count - 1 && i < static_cast<int>(SetNames.size()); ++i) {
    SetNames[static_cast<size_t>(i)] = NameSlot(record.NameBuffer, i);
    Combo1->addItem(RTrim(SetNames[static_cast<size_t>(i)]));
  }
  // The loaded list has no item selected, its text empty.
  Combo1->setCurrentIndex(-1);
  Combo1->setEditText(QString());
  Command2[1]->setEnabled(true);
  BringToFront();
  MoveFocus(Command2[1]);
}

// ---- The list's buttons ----

void frm2CrossA::Command3_Click(int index) {
  ResetSketch();
  const QString text = Combo1->currentText();
  SetNames[1] = NameField(text);
  QString check = NameField(text);
  if (CheckInputText(check, QStringLiteral("A")) == kCheckEmpty) return;
  const int16_t place = FindListedName();
  const QString name = RTrim(text);
  if (index == 3) {  // "変更"
    if (place != -1) {
      Refuse(QStringLiteral("設定ﾗｲﾝ名が重複します。"), Combo1);
    } else if (SelectedIndex == -1) {
      Refuse(QStringLiteral("変更前の設定ﾗｲﾝ名が選択されていません。") + kLineBreak +
                 QStringLiteral("変更するﾗｲﾝ名をリストより選択し、変更後のﾗｲﾝ名を入力してから変更ボタンをクリックして下さい。"),
             Combo1);
    } else {
      SetNames[static_cast<size_t>(SelectedIndex) + 1] = name;
      Combo1->setItemText(SelectedIndex, name);
      SelectItem(SelectedIndex);
      FocusList();
    }
    return;
  }
  if (index == 1) {  // "入力"
    if (NewNameFlag == 1 && place == -1) LoadDefinition();
    if (NotAddedFlag == 1) {
      NotAddedFlag = AskedFlag = 0;
      return;
    }
    SelectedIndex = -1;
    SelectItem(-1);
    if (AskedFlag == 1) {
      AskedFlag = 0;
      return;
    }
    if (ListCount() >= guiState().limits.lineListMax) {
      Refuse(QStringLiteral("制限値を越えました。"), Combo1);
    } else if (place != -1) {
      Refuse(QStringLiteral("既に設定ﾗｲﾝになっています。"), Combo1);
      NewNameFlag = 0;
      SelectedIndex = static_cast<int16_t>(place - 1);
      SelectItem(SelectedIndex);
    } else {
      Combo1->addItem(name);
      const int added = ListCount() - 1;
      if (added + 1 < static_cast<int>(SetNames.size())) SetNames[static_cast<size_t>(added) + 1] = name;
      SelectedIndex = static_cast<int16_t>(added);
      SelectItem(added);
      Command2[1]->setEnabled(true);
      FocusList();
    }
    // The entry shown is selected whole: the next name typed replaces it.
    Combo1->lineEdit()->selectAll();
    return;
  }
  // "削除": the selected item, whatever listed name the text holds.
  if (SelectedIndex == -1) {
    Refuse(QStringLiteral("ﾗｲﾝ名が未選択です。") + kLineBreak + QStringLiteral("ﾗｲﾝ名を選択してください。"), Combo1);
    return;
  }
  if (place == -1) {
    Refuse(QStringLiteral("未入力です。"), Combo1);
    SelectItem(SelectedIndex);
    return;
  }
  Combo1->removeItem(SelectedIndex);
  ListToSlots();
  if (SelectedIndex > 0) --SelectedIndex;
  if (ListCount() > 0) {
    SelectItem(SelectedIndex);
  } else {
    SelectedIndex = -1;
    Command2[1]->setEnabled(false);
  }
  Combo1->setEditText(QString());
  FocusList();
}

// ---- Confirm and delete ----

bool frm2CrossA::EmptyChecks() {
  if (ListCount() == 0) return Refuse(QStringLiteral("設定ﾗｲﾝ名が未入力です。"), Combo1);
  for (int i = 0; i < ListCount(); ++i) {
    QString check = NameField(Listed(i));
    if (CheckInputText(check, QStringLiteral("A")) == kCheckEmpty)
      return Refuse(QStringLiteral("ﾗｲﾝ名の入力に誤りがあります。"), Combo1);
  }
  return true;
}

void frm2CrossA::Confirm() {
  if (!EmptyChecks()) return;
  const char16_t* emptyTexts[] = {u"ﾗｲﾝ名の入力に誤りがあります。", u"ﾗｲﾝ名の入力に誤りがあります。",
                                  u"ｸﾛｽ名の入力に誤りがあります。", u"ｸﾛｽ名の入力に誤りがあります。",
                                  u"入力に誤りがあります。"};
  for (int i = 1; i <= 5; ++i)
    if (!BoxGiven(i)) {
      Refuse(QString::fromUtf16(emptyTexts[i - 1]), Text1(i));
      return;
    }
  for (int i = 1; i <= 5; ++i) setField(i, Text1(i)->text());
  ListToSlots();
  const int listed = ListCount();
  for (int i = 0; i < listed; ++i)
    if (CheckLineRoom(NameField(Listed(i))) < 0) {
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
  for (int i = 0; i < listed; ++i)
    for (const auto& other : others)
      if (NameField(Listed(i)) == other.name) {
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
  if (!BoxNumber(field(5), division) || division != listed + 1) {
    Refuse(QStringLiteral("設定ﾗｲﾝ名は、（＠割数－１）個分だけ入力してください。"), Combo1);
    return;
  }
  record.Blank();
  for (int i = 1; i <= listed; ++i) SetNameSlot(record.NameBuffer, i, Listed(i - 1));
  record.Kind = kind;
  SetNameSlot(record.L1, 1, line1);
  SetNameSlot(record.L2, 1, line2);
  SetNameSlot(record.C1, 1, cross1);
  SetNameSlot(record.C2, 1, cross2);
  record.Count = static_cast<int32_t>(division);
  if (record.Put() != 0) {
    MoveFocus(Text1(1));
    return;
  }
  Finish();
}

void frm2CrossA::Delete() {
  if (!EmptyChecks()) return;
  for (int i = 0; i < ListCount(); ++i) {
    const QString name = NameField(Listed(i));
    if (Lnchk(name, 1) != 0) {
      NotDefinedMsg(name, 1);
      MoveFocus(Text1(1));
      return;
    }
  }
  const QString first = NameField(Listed(0));
  if (Ask(QLatin1Char('"') + first + QStringLiteral("\"他を削除します。"), 2) != MsgAnswer::Yes || DelGset(first) != 0) {
    MoveFocus(Text1(1));
    return;
  }
  ClearFields();
  Finish();
}

}  // namespace qxgui
