#pragma once
// What the two widening line dialogs share: the name of the widening line
// (Text7) and of its base line (Text1), the load of a stored definition that
// a newly typed name starts at the next input of the dialog, the buttons OK,
// cancel and delete with the delete itself, and the dialog's life: centred in
// the main window, the window that opened it hidden while it is open.
#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>

class QLineEdit;
class QPushButton;

namespace qxgui {

class FieldChecks;
class MDIForm1;

class WideningLineForm : public QWidget {
  Q_OBJECT

 public:
  // The window that opened the dialog: hidden while it is open.
  QPointer<QWidget> ParentForm;

  QLineEdit* Text7 = nullptr;                // name of the widening line
  QLineEdit* Text1 = nullptr;                // name of the base line
  std::array<QPushButton*, 3> Command2{};  // 0 OK, 1 cancel, 2 delete

  void Command2_Click(int index);

 protected:
  WideningLineForm(QWidget* owner, const QString& caption);

  // The one instance the menu shows (instances opened for a name are others).
  template <typename Form>
  static Form* showShared(QWidget* owner) {
    Form* form = nullptr;
    if (owner)
      for (Form* child : owner->template findChildren<Form*>(QString(), Qt::FindDirectChildrenOnly))
        if (child->shared_ && !child->unloading_) form = child;
    if (!form) {
      form = new Form(owner);
      form->shared_ = true;
    }
    form->showForm();
    return form;
  }

  // Builds the name row; the dialog lays out the rest below it.
  QWidget* BuildNameRow(const QString& nameCaption, const QString& baseCaption);
  // The name boxes' and buttons' focus steps; the grid's are the dialog's own.
  void InstallFocusSteps();
  // Set-up at load, before anything is read.
  void ResetNames();

  // The dialog's own steps.
  virtual void LoadDefinition() = 0;
  // The base name box is left with a text: false keeps the focus in it.
  virtual bool BaseLineLeft() = 0;
  virtual void Ok() = 0;
  virtual void Cancel() = 0;
  virtual void Delete() = 0;

  // The name of OK and delete: Text7 cut to 5 characters; empty after
  // "ライン名が入力されていません。" with the focus in Text7.
  bool NeedName(QString& name);
  // Delete: the question with the name, then the library's delete; true
  // when the line is gone.
  bool DeleteLine(const QString& name, int defaultButton, const std::function<int32_t(char*)>& deleteItem);
  // After a stored change: the plan view, its tree and its snapshot.
  static void Redraw();
  void Unload();

  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

  QString DefLineName;   // follows Text7
  QString BaseLineName;  // follows Text1
  QString FormTitle;
  int16_t LoadPending = 0;
  QString LastLoadedName;
  FieldChecks* checks_ = nullptr;
  bool unloading_ = false;
  bool shared_ = false;

 private:
  void showForm();
  bool CheckNameLength();
  void NameEntered();
  void NameLeft();
  void BaseEntered();
  void RunPendingLoad();
};

// The menu item shows the shared instance under the busy pointer; a name of
// the DataKind opens a new instance with its ParentForm.
void RegisterWideningDialog(MDIForm1& window, const QString& menuName, int16_t kind,
                            std::function<void(QWidget* owner)> showShared,
                            std::function<WideningLineForm*(QWidget* owner)> create);
template <typename Form>
void RegisterWideningDialog(MDIForm1& window, const QString& menuName, int16_t kind) {
  RegisterWideningDialog(
      window, menuName, kind, [](QWidget* owner) { Form::showSingle(owner); },
      [](QWidget* owner) -> WideningLineForm* { return new Form(owner); });
}

}  // namespace qxgui
