#include "foundation/name_list.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <utility>

#include "foundation/byte_text.h"
#include "foundation/definition_records.h"
#include "foundation/gui_state.h"
#include "foundation/messages.h"
#include "foundation/utilities.h"

namespace qxgui {

namespace {

enum Button { kAdd, kRename, kRemove };

// The text cut to the name's 5 bytes, never inside a double-byte character,
// the cursor at its end.
void FitToName(QComboBox* combo) {
  QString text = combo->currentText();
  if (LenAnsi(text) <= 5) return;
  while (LenAnsi(text) > 5) text.chop(1);
  combo->setEditText(text);
  combo->lineEdit()->end(false);
}

// A pending PickedName taken into the text, the list the LastInputControl,
// its trailing blanks gone.
void TakeEntry(QComboBox* combo) {
  PickedName& picked = guiState().pickedName;
  if (picked.pending) {
    combo->setEditText(picked.name);
    picked.pending = false;
  }
  guiState().lastInputControl = combo;
  combo->setEditText(RTrim(combo->currentText()));
}

}  // namespace

DefinitionForm::NameList::NameList(DefinitionForm& form, Rules rules) : form_(form), rules_(std::move(rules)) {}

QComboBox* DefinitionForm::NameList::make(std::array<QPushButton*, 4>& command3) {
  combo_ = new QComboBox(&form_);
  combo_->setObjectName(QStringLiteral("Combo1"));
  combo_->setEditable(true);
  combo_->setInsertPolicy(QComboBox::NoInsert);
  // A name typed is taken as typed: no entry completes it.
  combo_->setCompleter(nullptr);
  // Leaving the text or pressing Enter selects nothing: only a choice from
  // the drop-down or the dialog's own steps change the selection.
  QObject::disconnect(combo_->lineEdit(), &QLineEdit::editingFinished, combo_, nullptr);
  combo_->setMinimumContentsLength(rules_.width);
  QObject::connect(combo_, &QComboBox::editTextChanged, &form_,
                   [this] { form_.Guard(QStringLiteral("Combo1_Change"), [this] { textChanged(); }); });
  QObject::connect(combo_, &QComboBox::activated, &form_, [this](int index) {
    if (index >= 0) selected = static_cast<int16_t>(index);
  });
  form_.onEnter(combo_, QStringLiteral("Combo1_GotFocus"), [this] { entered(); });
  // Whatever takes the focus, the plan view included.
  form_.checks().onFocusLost(combo_, [this] { form_.Guard(QStringLiteral("Combo1_LostFocus"), rules_.rest); });

  const char16_t* captions[] = {u"入力", u"変更", u"削除"};
  for (int button : {kAdd, kRename, kRemove}) {
    const int index = rules_.buttons[static_cast<size_t>(button)];
    auto* made = new QPushButton(QString::fromUtf16(captions[button]), &form_);
    made->setObjectName(QStringLiteral("Command3_%1").arg(index));
    made->setAutoDefault(false);
    command3[static_cast<size_t>(index)] = made;
    form_.onClick(made, QStringLiteral("Command3_Click"), [this, button] { click(button); });
    form_.onEnter(made, QStringLiteral("Command3_GotFocus"), [] { ClearPickedName(); });
  }
  return combo_;
}

// ---- The list ----

int DefinitionForm::NameList::count() const { return combo_->count(); }

QString DefinitionForm::NameList::name(int i) const { return NameField(combo_->itemText(i - 1)); }

int16_t DefinitionForm::NameList::find() const {
  const QString text = RTrim(combo_->currentText());
  for (int i = 0; i < count(); ++i)
    if (RTrim(combo_->itemText(i)) == text) return static_cast<int16_t>(i + 1);
  return -1;
}

void DefinitionForm::NameList::select(int index) {
  if (index >= 0 && index < count()) {
    combo_->setCurrentIndex(index);
    // Also when the entry was current already and the text has been edited since.
    combo_->setEditText(combo_->itemText(index));
    selected = static_cast<int16_t>(index);
    return;
  }
  const QSignalBlocker blocker(combo_);
  const QString text = combo_->currentText();
  combo_->setCurrentIndex(-1);
  combo_->setEditText(text);
}

void DefinitionForm::NameList::clear() {
  const QSignalBlocker blocker(combo_);
  combo_->clear();
  combo_->setEditText(QString());
  selected = -1;
}

void DefinitionForm::NameList::focusList() { form_.MoveFocus(combo_); }

void DefinitionForm::NameList::refuseEdit(const QString& text) {
  form_.Warn(text);
  focusList();
}

bool DefinitionForm::NameList::entriesGiven() {
  if (count() == 0) {
    refuseEdit(rules_.texts.listEmpty);
    return false;
  }
  for (int i = 1; i <= count(); ++i) {
    QString entry = name(i);
    if (CheckInputText(entry, QStringLiteral("A")) != kCheckEmpty) continue;
    refuseEdit(rules_.texts.entryEmpty);
    return false;
  }
  return true;
}

// ---- Typing and focus ----

void DefinitionForm::NameList::textChanged() {
  FitToName(combo_);
  changed = find() == -1 ? 1 : 0;
}

void DefinitionForm::NameList::entered() {
  rules_.rest();
  rules_.lightToSet();
  TakeEntry(combo_);
  if (guiState().pickedName.noAsk) {
    rules_.load();
  } else if (count() > 0 && selected != -1) {
    select(selected);
  }
}

// ---- The buttons ----

void DefinitionForm::NameList::click(int button) {
  rules_.rest();
  QString text = NameField(combo_->currentText());
  if (CheckInputText(text, QStringLiteral("A")) == kCheckEmpty) return;
  const int16_t place = find();
  switch (button) {
    case kAdd: add(place); break;
    case kRename: rename(place); break;
    default: remove(place); break;
  }
}

void DefinitionForm::NameList::add(int16_t place) {
  // Only the load of this click counts.
  asked = refused = 0;
  if (changed == 1 && place == -1) rules_.load();
  if (refused == 1) {
    refused = asked = 0;
    return;
  }
  selected = -1;
  select(-1);
  if (asked == 1) {
    // The stored definition is shown in place of the list.
    asked = 0;
    return;
  }
  if (count() >= rules_.limit()) {
    refuseEdit(QStringLiteral("制限値を越えました。"));
  } else if (place != -1) {
    refuseEdit(rules_.texts.alreadyListed);
    changed = 0;
    select(place - 1);
  } else {
    combo_->addItem(RTrim(combo_->currentText()));
    select(count() - 1);
    if (confirm_) confirm_->setEnabled(true);
    focusList();
  }
  selectShownEntry();
}

// The entry shown is selected whole: the next name typed replaces it.
void DefinitionForm::NameList::selectShownEntry() { combo_->lineEdit()->selectAll(); }

void DefinitionForm::NameList::rename(int16_t place) {
  if (place != -1) {
    refuseEdit(rules_.texts.duplicate);
  } else if (selected == -1) {
    refuseEdit(rules_.texts.noneToReplace);
  } else {
    combo_->setItemText(selected, RTrim(combo_->currentText()));
    select(selected);
    focusList();
    selectShownEntry();
  }
}

void DefinitionForm::NameList::remove(int16_t place) {
  if (selected == -1) {
    refuseEdit(rules_.texts.noneToRemove);
    return;
  }
  if (place == -1) {
    refuseEdit(rules_.texts.notListed);
    select(selected);
    return;
  }
  {
    const QSignalBlocker blocker(combo_);
    combo_->removeItem(rules_.removes == Removes::Named ? place - 1 : selected);
  }
  if (selected > 0) --selected;
  if (count() > 0) {
    select(selected);
  } else {
    // Nothing is left to select: "変更" and "削除" say so until a name is listed.
    selected = -1;
    if (confirm_) confirm_->setEnabled(false);
  }
  combo_->setEditText(QString());
  focusList();
}

// ---- The loader's steps ----

void DefinitionForm::NameList::refuse() {
  focusList();
  refused = 1;
}

bool DefinitionForm::NameList::askToShow() {
  if (!guiState().pickedName.noAsk) {
    asked = 1;
    if (form_.Ask(QStringLiteral("ﾃﾞｰﾀが設定されています。表示しますか？"), 2) != MsgAnswer::Yes) {
      refuse();
      return false;
    }
  }
  guiState().pickedName.noAsk = false;
  changed = 0;
  return true;
}

void DefinitionForm::NameList::show(const QByteArray& nameBuffer, int names) {
  {
    const QSignalBlocker blocker(combo_);
    for (int i = 1; i <= names; ++i) combo_->addItem(RTrim(NameSlot(nameBuffer, i)));
    combo_->setCurrentIndex(-1);
    combo_->setEditText(QString());
  }
  if (confirm_) confirm_->setEnabled(true);
}

}  // namespace qxgui
