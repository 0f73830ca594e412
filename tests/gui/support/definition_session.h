#pragma once
// The session of the definition dialogs' tests: the main window loaded
// against the real library with the forms of the test registered, and the
// data file of the additional-line tests opened through 開く as a user opens
// it. The data set, in mathematical axes: the straight independent lines
//   A (0, 0)-(200, 0), B (0, 20)-(200, 20), D (0, -20)-(200, 60),
// the arc E (radius 100, 50 long, from (0, -100) heading along X), which is
// no straight and lies away from the others,
// and the crosses K50, K75, K100 and K150, each given by the two points
// (x, -10) and (x, 30) on A and drawn 40 m to each side of A, so that every
// line of the tests crosses them where it runs.
//
// Boxes are typed and buttons clicked as a person does: a click gives the
// focus (and runs the focus steps) before it acts.
#include <QApplication>
#include <QByteArray>
#include <QByteArrayList>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

#include "foundation/definition_records.h"
#include "gui_test_support.h"

class QAbstractButton;
class QLineEdit;
class QWidget;

namespace qxgui {
class DefinitionForm;
class MDIForm1;
class frm_hankei;
}

namespace qxtest {

struct DefinitionSession {
  SettingsSandbox settings;
  TempSandbox temp;
  MessageRecorder boxes;
  std::unique_ptr<qxgui::MDIForm1> window;
  // The boxes of the window's load and the opening of the data file.
  QStringList startBoxes;

  // registerForms registers the dialogs under test with the window;
  // prepare runs before the window loads (settings of the test). The data
  // file is named from the test data folder ("../../samples/sample.QXA"
  // the sample); none (empty) starts the program without a file.
  explicit DefinitionSession(const std::function<void(qxgui::MDIForm1&)>& registerForms,
                             const QString& dataFile = QStringLiteral("addlines.qxa"),
                             const std::function<void()>& prepare = {});
  // A prepare step that starts the program with the default limits as
  // adjust changes them.
  static std::function<void()> withLimits(const std::function<void(qxgui::LimitRecord&)>& adjust);
  ~DefinitionSession();
  DefinitionSession(const DefinitionSession&) = delete;
  DefinitionSession& operator=(const DefinitionSession&) = delete;

  // 開く of the data file at `path`, the file dialog answered with it.
  void openFile(const QString& path);
  // The menu item triggered; the dialog it shows (objectName formName),
  // active, or null.
  QWidget* openFromMenu(const QString& menuName, const QString& formName);
  // The menu item of a per-block dialog, the block of row `row` of the
  // block selection (1 the basic block) and "ブロック選択": the dialog
  // (objectName formName) shown and active, or null.
  QWidget* openForBlock(const QString& menuName, const QString& formName, int row);
  // The plan view made the active window, as a click into it does.
  void activatePlanView();
  // Undo snapshots taken so far.
  int snapshots() const;
  // 戻 and 進 of the Edit menu.
  void undo();
  void redo();
  // 戻 and 進 of the toolbar clicked; whether the menu offers them.
  void undoButton();
  void redoButton();
  bool undoOn() const;
  bool redoOn() const;
  // What "上書き保存" would write now: the library's data set, its status
  // word left as it was; "(not written)" when it cannot be written.
  QByteArray savedDataSet() const;
  // 独立ﾗｲﾝ: the straight line `name` from (0, y) to (100, y) by the
  // coordinates of its two points, 確定; false when the form stays open.
  bool typeStraightLine(const QString& name, const QString& y = QStringLiteral("0"));
  // 表示 › ｲﾒｰｼﾞﾋﾞｭｰ自動更新 switched to `on` as the menu switches it.
  void setRedraw(bool on);
  // 表示 › ﾗｲﾝ･ｸﾛｽ属性設定: the line type of the line or cross `name` chosen
  // from its list ("破線", ...), 確定; false when no grid lists the name
  // (the window left with 取消) or a box was shown.
  bool setLineType(const QString& name, const QString& type);
  // Every window the test left open beside the main window closed, deleted
  // windows gone.
  void closeOpenWindows();
  // "上書き保存", then the file's bytes.
  QByteArray saveFile();
  // The data tree by kind (by name), as it stands when it is shown so, its
  // leaf `name` chosen (the nth of the name in the tree's order, from 0) and
  // the popup's `item` run; false (with a warning) when no such leaf is there.
  bool treeCommand(const QString& name, const char* item, int nth = 0, bool byName = false);
  // ｲﾒｰｼﾞﾋﾞｭｰの表示項目: the element-boundary marks ticked the other way,
  // 確定; false when the dialog did not show.
  bool toggleElementMarks();
  // ｲﾒｰｼﾞﾋﾞｭｰの表示項目 from the menu, `step` run on it while it is shown
  // (the dialog left with 取消 where the step leaves it open); false when
  // it did not show.
  bool withDisplayItems(const std::function<void(qxgui::frm_hankei*)>& step);
  // The shown top-level window of the form's class, made active; null
  // when none is shown.
  template <typename Form>
  static Form* shown() {
    settle();
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* form = qobject_cast<Form*>(widget); form && form->isVisible()) {
        showActive(form);
        return form;
      }
    return nullptr;
  }
  // Deleted windows gone.
  static void settle();
};

// The lines of a saved file that say where the view stands (frame, extent,
// window, scales, scroll positions, turn), byte for byte.
QByteArrayList ViewLines(const QByteArray& file);

// The crossing of a line and a cross (Call_CALCKOTEN near (x, y)): the
// point, and the length along the line to it.
struct Crossing {
  QPointF point;
  double length = 0;
};
// A line of the name is in the last calculation.
bool LineExists(const QString& name);
// The stored additional-line definition of the name (GETGSET, count
// given); Kind -1 when there is no such line or no such definition.
qxgui::GsetRecord StoredGset(const QString& name, int32_t count = 0);

// A cross of the name is in the last calculation.
bool CrossExists(const QString& name);
// The stored cross-line definition of the name (GETCSET); Kind -1 when there
// is no such cross or no such definition.
qxgui::CsetRecord StoredCset(const QString& name);

std::optional<Crossing> CrossingOf(const QString& line, const QString& cross, double x, double y);

// Typed into a box as a person types: clicked into (the focus moves there),
// its text selected and replaced.
void typeInto(QLineEdit* box, const QString& text);
// Clicked with the mouse: the button takes the focus, then acts.
void clickOn(QAbstractButton* button);
// The text typed into box `box` of the form, then a click into its Text1(1):
// the box left shows the one message and keeps the focus, or with no
// message shows nothing. The recorded messages are cleared after.
void checkBoxLeft(MessageRecorder& boxes, qxgui::DefinitionForm* form, int box, const QString& text,
                  const QString& message);

}  // namespace qxtest
