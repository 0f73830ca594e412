#pragma once
// The frame of the additional-line dialogs by points, arcs, outlines, ratios
// and division (GSET kinds 12, 14, 13, 15 and 8). On DefinitionForm it adds
// what these five share, under their own names: the record of the line to
// set, the changed-name flag NameChangedFlg with LastSetName, the key filter
// of the name boxes, LoadDefinition (the stored definition of the name in
// Text1(1), after a question unless the opener asked for none), the three
// buttons "確定", "取消", "削除" and the delete.
//
// Focus rules of the boxes:
//  - a name box drops a key that would make its text longer than 5 bytes
//    (B - S + D >= 5: bytes held, characters selected, 1 for a double-byte
//    key) with a beep; an input method's commit counts as typed keys;
//  - leaving Text1(1) with a name other than the last one marks it changed;
//  - entering another box loads a changed name when the kind's trigger holds
//    (LoadsOnEntering), and every entry loads while the opener's no-ask
//    request is pending.
// A load clears the no-ask request whatever comes of it: a refused name or
// count is reported once, not again at every later box.
#include <QString>

#include <array>
#include <cstdint>

#include "foundation/definition_form.h"
#include "foundation/definition_records.h"

class QPushButton;

namespace qxgui {

class LineDefinitionForm : public DefinitionForm {
  Q_OBJECT

 public:
  LineDefinitionForm(QWidget* owner, const QString& formName, const QString& caption, int32_t gsetKind);

  // The dialog's construction kind.
  const int32_t kind;
  // 1 after Text1(1) was left holding a name other than LastSetName.
  int16_t NameChangedFlg = 0;
  QString LastSetName;
  // The record of PUTGSET and GETGSET; its NameBuffer is the names buffer.
  GsetRecord record;
  // Command2(1) "確定", Command2(2) "取消", Command2(3) "削除".
  std::array<QPushButton*, 4> Command2{};

  void LoadDefinition();
  virtual void ClearFields() { ClearBoxes(); }

 protected:
  void addCommandButtons();
  // The 5-byte key filter of a name box.
  void addNameKeyFilter(QLineEdit* box);
  // A box holds more than blanks.
  bool BoxGiven(int index) const;
  // A warning under the application's title.
  static void AppWarn(const QString& text);
  // The number of a box: true with 0 for an empty box, with the value for a
  // real number; false for any other text or a number too large to hold.
  bool BoxValue(int index, double& value) const;

  void BoxEntered(int index) override;
  bool BoxLeft(int index) override;
  // Whatever takes the focus, the plan view included: the box's elements rest.
  void BoxFocusLost(int index) override;
  // Whether entering box index (not Text1(1)) loads a changed name: by
  // default when the box entered holds a name.
  virtual bool LoadsOnEntering(int index) const;
  void LoadNamedDefinition() override { LoadDefinition(); }

  // ---- LoadDefinition's steps ----
  // The steps themselves; the division dialog has its own.
  virtual void LoadSteps();
  // The stored count (false after its message: nothing is loaded).
  virtual bool LoadedCountOk() { return true; }
  // The boxes and fields from the record.
  virtual void FillFields() {}
  // The header fields the boxes show (GsetPart); the others are kept as
  // loaded, and named as the dialog opens when they are set.
  virtual unsigned ShownParts() const = 0;

  virtual void Command2_Click(int index);
  virtual void Confirm() = 0;
  // The emptiness checks that open the confirm and the delete: the name to
  // set ("設定ﾗｲﾝ名が未入力です。", the focus in Text1(1)) by default.
  virtual bool EmptyChecks();
  virtual void Delete();
};

}  // namespace qxgui
