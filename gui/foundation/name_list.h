#pragma once
// The list of names that a division dialog sets at once (Combo1): the
// crosses of frm1LineA, frmCrossTouA and frm2LineA, the additional lines of
// frm2CrossA. Its text is the name being edited; the buttons "入力" (add),
// "変更" (rename the selected entry) and "削除" (remove an entry) edit it.
// Each dialog gives its own texts, which entry "削除" takes, the list's
// limit and its loader of the stored definition that holds a name.
//
//  - The text is cut to the name's 5 bytes as it is typed; `changed` is 1
//    while the text names no entry. The list completes nothing and selects
//    nothing of itself: a choice from the drop-down or the dialog's own
//    steps select an entry, which becomes `selected` (-1: none).
//  - Entering the list: the dialog's elements to set are lit, a pending
//    PickedName is taken; while the opener's no-ask request is pending the
//    loader runs, else the entry selected last shows its name again.
//  - "入力" of a new name runs the loader first. The loader either shows
//    the stored definition (after its question: `asked`) or refuses the
//    name (a message, or No to the question: `refused`); either ends the
//    click and both flags are consumed, so that the next "入力" of a new
//    name lists it. Otherwise nothing is selected any more; a full list
//    refuses, a listed name is selected with its message, a new name is
//    appended and selected, and "確定" comes on.
//  - "変更": the selected entry takes the text, unless the text is listed
//    or nothing is selected. The new name is not looked up. As after "入力"
//    the entry shown is selected whole, so that the next name typed
//    replaces it.
//  - "削除": with an entry selected and the text listed, the entry that the
//    text names or the one selected goes, as the dialog says; the entry
//    before the selected one is selected (the first stays first). Once the
//    list is empty nothing is selected and "確定" is off.
//  - Every button first lets the dialog's sketch rest, does nothing for an
//    empty text and gives the focus back to the list after a message.
#include <QString>

#include <array>
#include <cstdint>
#include <functional>

#include "foundation/definition_form.h"

class QByteArray;
class QComboBox;
class QPushButton;

namespace qxgui {

class DefinitionForm::NameList {
 public:
  // The dialog's own texts.
  struct Texts {
    QString alreadyListed;  // "入力" of a listed name
    QString duplicate;      // "変更" to a listed name
    QString noneToReplace;  // "変更" with nothing selected
    QString notListed;      // "削除" of a text that is not listed
    QString noneToRemove;   // "削除" with nothing selected
    QString listEmpty;      // confirm or delete with an empty list
    QString entryEmpty;     // confirm or delete with an empty entry
  };
  // The entry "削除" takes: the one the text names, or the one selected.
  enum class Removes { Named, Selected };
  struct Rules {
    Texts texts;
    Removes removes = Removes::Selected;
    // The most names the list holds.
    std::function<int()> limit;
    // The places in Command3 of "入力", "変更" and "削除".
    std::array<int, 3> buttons{1, 2, 3};
    // The list's width in characters.
    int width = 6;
    // The dialog's sketch at rest, and its elements of the names to set lit.
    std::function<void()> rest;
    std::function<void()> lightToSet;
    // The loader of the stored definition that holds the text's name.
    std::function<void()> load;
  };

  NameList(DefinitionForm& form, Rules rules);

  // Combo1 and the list's buttons into command3, made once.
  QComboBox* make(std::array<QPushButton*, 4>& command3);
  // "確定", which is on while the list holds names.
  void setConfirmButton(QPushButton* confirm) { confirm_ = confirm; }
  QComboBox* combo() const { return combo_; }

  int count() const;
  // Entry i (from 1) as the 5-character name.
  QString name(int i) const;
  // The 1-based place of the entry that equals the text (both right-trimmed,
  // compared exactly); -1 when none does.
  int16_t find() const;
  // The list and its text empty, nothing selected.
  void clear();
  // The confirm's and the delete's first steps: the list holds names and
  // none of them is empty; else the message with the focus in the list.
  bool entriesGiven();

  // ---- The loader's steps ----
  // The load begins: the text counts as unchanged.
  void loadStarted() { changed = 0; }
  // The name refused (its message shown by the caller): the focus back in
  // the list, and "入力" adds nothing.
  void refuse();
  // The question "ﾃﾞｰﾀが設定されています。表示しますか？" unless the opener
  // asked for none: true to show the definition, the opener's request done
  // with; after No the name is refused.
  bool askToShow();
  // The `names` first names of a definition's name buffer (5-byte slots)
  // listed, nothing selected, the text empty, "確定" on.
  void show(const QByteArray& nameBuffer, int names);

  int16_t selected = -1;
  int16_t changed = 0;
  int16_t asked = 0;
  int16_t refused = 0;

 private:
  void textChanged();
  void entered();
  void click(int button);
  void add(int16_t place);
  void rename(int16_t place);
  void remove(int16_t place);
  // Entry `index` selected, its name in the text; -1: none, the text kept.
  void select(int index);
  void focusList();
  void selectShownEntry();
  void refuseEdit(const QString& text);

  DefinitionForm& form_;
  Rules rules_;
  QComboBox* combo_ = nullptr;
  QPushButton* confirm_ = nullptr;
};

}  // namespace qxgui
