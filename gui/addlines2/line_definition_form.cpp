/*
 * Moves a named additional line between its stored record and the dialog's boxes, and deletes it
 * on request. Leaving Text1(1) notes a changed name; entering another box may then start
 * LoadDefinition, which fetches the record after its question and lets the derived form's
 * FillFields show it. The buttons go through Command2_Click to the derived Confirm or to Delete.
 * These steps share the record, NameChangedFlg and the pending no-ask request in guiState().
 */
#include "addlines2/line_definition_form.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "foundation/byte_text.h"
#include "foundation/gui_state.h"
#include "foundation/message_box.h"
#include "foundation/messages.h"

namespace qxgui {

namespace {


// The key filter of a name box: a character that would take the box's text
// to 5 bytes or more than it may hold is dropped with a beep. Control
// characters (Backspace, the editing shortcuts) always pass.
class NameKeyFilter : public QObject {
 public:
  // The box becomes the filter's parent, so the filter is destroyed with it and addNameKeyFilter
  // keeps no pointer.
  explicit NameKeyFilter(QLineEdit* box) : QObject(box), box_(box) { box->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != box_) return false;
    if (event->type() == QEvent::KeyPress) {
      const QString text = static_cast<QKeyEvent*>(event)->text();
      if (text.isEmpty() || text.at(0).unicode() < 0x20 || text.at(0).unicode() == 0x7F) return false;
      if (Passes(LenAnsi(box_->text()), box_->selectedText().size(), text.at(0))) return false;
      Beep();
      return true;
    }
    if (event->type() == QEvent::InputMethod) {
      auto* input = static_cast<QInputMethodEvent*>(event);
      const QString commit = input->commitString();
      if (commit.isEmpty()) return false;
      // Each committed character is a typed key of its own.
      int held = LenAnsi(box_->text());
      qsizetype selected = box_->selectedText().size();
      QString kept;
      for (const QChar c : commit) {
        if (!Passes(held, selected, c)) continue;
        kept += c;
        // The first character kept replaces the selection, so the selection's bytes leave the
        // count once; selected is then 0 and later characters just add their own bytes.
        held += LenAnsi(QString(c)) - LenAnsi(box_->selectedText().left(selected));
        selected = 0;
      }
      if (kept == commit) return false;
      Beep();
      QInputMethodEvent replaced(input->preeditString(), input->attributes());
      replaced.setCommitString(kept, input->replacementStart(), input->replacementLength());
      // The filter is taken off while the shortened commit is sent, so that it goes straight to
      // the box and is not tested here a second time.
      box_->removeEventFilter(this);
      QCoreApplication::sendEvent(box_, &replaced);
      box_->installEventFilter(this);
      return true;
    }
    return false;
  }

 private:
  // B - S + D < 5.
  static bool Passes(int heldBytes, qsizetype selectedChars, QChar key) {
    // With 4 bytes held and nothing selected, a single-byte key gives 4 < 5 and passes, filling
    // the box to 5; a double-byte key gives 5 and is dropped.
    const int doubleByte = LenAnsi(QString(key)) > 1 ? 1 : 0;
    return heldBytes - selectedChars + doubleByte < kNameBytes;
  }

  QLineEdit* box_;
};

}  // namespace

LineDefinitionForm::LineDefinitionForm(QWidget* owner, const QString& formName, const QString& caption,
                                       int32_t gsetKind)
    : DefinitionForm(owner, formName, caption), kind(gsetKind) {
  useNameChange(NameChangedFlg, LastSetName, true);
}

void LineDefinitionForm::addCommandButtons() {
  makeCommandButtons(Command2, [this](int i) { Command2_Click(i); }, nullptr);
}

void LineDefinitionForm::addNameKeyFilter(QLineEdit* box) { new NameKeyFilter(box); }

bool LineDefinitionForm::BoxGiven(int index) const {
  QString text = Text1(index) ? Text1(index)->text() : QString();
  return CheckInputText(text, QStringLiteral("A")) != kCheckEmpty;
}

void LineDefinitionForm::AppWarn(const QString& text) { ShowMessage(QString(), text, MsgIcon::Exclamation); }

bool LineDefinitionForm::BoxValue(int index, double& value) const {
  QString text = Text1(index)->text();
  value = 0;
  switch (CheckInputText(text, QStringLiteral("F"))) {
    case kCheckEmpty: return true;
    case kCheckValid: return BoxNumber(text, value);
    default: return false;
  }
}

// ---- Focus ----

bool LineDefinitionForm::LoadsOnEntering(int index) const { return !RTrim(Text1(index)->text()).isEmpty(); }

void LineDefinitionForm::BoxEntered(int index) {
  // Entering the name box itself is never a trigger for a changed name, hence the test for index
  // 1.
  LoadOnBoxEntered(index, index != 1 && LoadsOnEntering(index), Text1(index)->text());
}

bool LineDefinitionForm::BoxLeft(int index) {
  if (index == 1) NoteNameLeft();
  return true;
}

void LineDefinitionForm::BoxFocusLost(int index) { restBox(index); }

// ---- Load ----

void LineDefinitionForm::LoadDefinition() {
  // The no-ask request is cleared here and not in LoadSteps, which returns early on a refused name
  // or count and can be overridden.
  LoadSteps();
  guiState().pickedName.noAsk = false;
}

void LineDefinitionForm::LoadSteps() {
  record.Blank();
  NameChangedFlg = 0;
  const QString name = NameToSet();
  // Count goes into the call as the line limit; afterwards the same field holds the stored count
  // that LoadedCountOk tests.
  record.Count = guiState().limits.maxln;
  if (!AskToShowGset(record, name, kind, true, [this] { return LoadedCountOk(); })) return;
  Text1(1)->setText(name);
  FillFields();
  KeepLoadedGset(record, ShownParts());
  BringToFront();
  MoveFocus(Command2[1]);
}

// ---- Commands ----

void LineDefinitionForm::Command2_Click(int index) {
  RunCommand(index, [this] { Confirm(); }, [this] { Delete(); });
}

bool LineDefinitionForm::EmptyChecks() {
  if (BoxGiven(1)) return true;
  Warn(QStringLiteral("設定ﾗｲﾝ名が未入力です。"));
  MoveFocus(Text1(1));
  return false;
}

// Existence is tested before the question, so the user is asked only about a name that Lnchk
// finds. A stop after EmptyChecks, be it a "no" or a failed DelGset, keeps the boxes as they are
// and returns the focus to the name.
void LineDefinitionForm::Delete() {
  if (!EmptyChecks()) return;
  const QString name = NameToSet();
  if (Lnchk(name, 1) != 0) {
    NotDefinedMsg(name, 1);
    MoveFocus(Text1(1));
    return;
  }
  if (Ask(QLatin1Char('"') + name + QStringLiteral("\"を削除します。"), 2) != MsgAnswer::Yes || DelGset(name) != 0) {
    MoveFocus(Text1(1));
    return;
  }
  ClearFields();
  Finish();
}

}  // namespace qxgui
