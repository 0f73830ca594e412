#pragma once
// What the two widening line dialogs add to the definition dialogs' frame:
// the name of the widening line (Text7) and of its base line (Text1), the
// load of a stored definition that a newly typed name starts at the next
// input of the dialog, the buttons OK, cancel and delete with the delete
// itself.
#include <QString>

#include <array>
#include <cstdint>
#include <functional>

#include "foundation/definition_form.h"

class QLineEdit;
class QPushButton;

namespace qxgui {

class MDIForm1;

class WideningLineForm : public DefinitionForm {
  Q_OBJECT

 public:
  QLineEdit* Text7 = nullptr;                // name of the widening line
  QLineEdit* Text1 = nullptr;                // name of the base line
  std::array<QPushButton*, 3> Command2{};  // 0 OK, 1 cancel, 2 delete

 protected:
  WideningLineForm(QWidget* owner, const QString& formName, const QString& caption);

  // The name row; the dialog lays out the rest below it.
  QWidget* BuildNameRow();
  // Set-up at load, before anything is read.
  void ResetNames();

  // The dialog's own steps.
  virtual void LoadDefinition() = 0;
  // The base name box is left with a text: false keeps the focus in it.
  virtual bool BaseLineLeft() = 0;
  virtual void Ok() = 0;
  virtual void Cancel() = 0;
  virtual void Delete() = 0;

  // A load that stops: nothing pending, the focus back in Text7.
  void StopLoad();
  // Whether a stored definition is shown: asked unless the dialog was opened
  // for the name (the hand-over's no-ask flag is spent then); No stops the load.
  bool ShowStored();
  // The name of OK and delete: Text7 cut to 5 characters; empty after
  // "ライン名が入力されていません。" with the focus in Text7.
  bool NeedName(QString& name);
  // Delete: the question with the name, then the library's delete; true
  // when the line is gone.
  bool DeleteLine(const QString& name, int defaultButton, const std::function<int32_t(char*)>& deleteItem);

  void BoxEntered(int index) override;
  bool BoxLeft(int index) override;
  void closeEvent(QCloseEvent* event) override;

  QString DefLineName;   // follows Text7
  QString BaseLineName;  // follows Text1
  QString FormTitle;
  int16_t LoadPending = 0;
  QString LastLoadedName;

 private:
  void RunPendingLoad();
};

// The menu item shows the one instance under the busy pointer; a name of
// the DataKind opens a new instance with its ParentForm.
void RegisterWideningDialog(MDIForm1& window, const QString& menuName, int16_t kind,
                            std::function<void(QWidget* owner)> showSingle,
                            std::function<WideningLineForm*(QWidget* owner)> create);
template <typename Form>
void RegisterWideningDialog(MDIForm1& window, const QString& menuName, int16_t kind) {
  RegisterWideningDialog(
      window, menuName, kind, [](QWidget* owner) { DefinitionForm::showSingle<Form>(owner); },
      [](QWidget* owner) -> WideningLineForm* { return new Form(owner); });
}

}  // namespace qxgui
