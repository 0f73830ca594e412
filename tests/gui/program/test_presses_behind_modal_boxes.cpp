// A window behind an open modal box takes no press of its buttons or menu
// items, however the press comes: the window system holds a mouse click
// back, and a screen reader's press through the accessibility interface
// ("Press", "Toggle", "ShowMenu"), which knows no modal box, waits as well. Before, a form whose button had
// opened a box could so be closed and freed while the box was open: the
// block list of the bridge-length program, its 閉じる pressed while its name
// box was open, ended the program ("free(): invalid pointer") and the data
// set with it. Against the real library, with the real boxes.
#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleEditableTextInterface>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "all_forms.h"
#include "bridgelength/frm_block_name.h"
#include "bridgelength/frm_block_select.h"
#include "bridgelength/frm_pelux.h"
#include "definition_session.h"
#include "foundation/application.h"
#include "foundation/message_box.h"
#include "foundation/per_block_dialog.h"
#include "foundation/spread_grid.h"
#include "gui_test_support.h"
#include "mainwindow/mdi_form1.h"
#include "mainwindow/view_commands.h"
#include "planview/frm_main_w.h"
#include "viewtools/frm_line_rename.h"

using namespace qxgui;

namespace {

using qxtest::BridgeLengthProgram;

// A screen reader's press of a button: its accessibility action "Toggle"
// for a check or option box, else "Press"; false when it offers neither.
bool pressAsReader(QAbstractButton* button) {
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(button);
  QAccessibleActionInterface* actions = face ? face->actionInterface() : nullptr;
  if (!actions) return false;
  const QStringList names = actions->actionNames();
  for (const QString& action : {QAccessibleActionInterface::toggleAction(), QAccessibleActionInterface::pressAction()})
    if (names.contains(action)) {
      actions->doAction(action);
      return true;
    }
  return false;
}

// Time for a pressed button to come up again and act (a press holds the
// button down for a tenth of a second), and for a window closed to go.
void letPressesAct() {
  QTest::qWait(300);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The visible windows but the open modal box and the windows it owns.
QList<QWidget*> windowsBehind(QWidget* box) {
  QList<QWidget*> behind;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    bool own = false;
    for (QWidget* w = window; w && !own; w = w->parentWidget()) own = w == box;
    if (!own && window->isVisible()) behind << window;
  }
  return behind;
}

// The block list of 橋長決定 › 入力..., block row `row` (1 the basic block)
// chosen.
frmBlockSelect* bridgeLengthBlocks(qxtest::DefinitionSession& s, int row = 1) {
  s.window->menuItem(QStringLiteral("mnuPELUX_Input"))->trigger();
  qxtest::DefinitionSession::settle();
  frmBlockSelect* select = nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* form = qobject_cast<frmBlockSelect*>(widget); form && form->isVisible()) select = form;
  if (!select) return nullptr;
  qxtest::showActive(select);
  QTableWidget* view = select->vaSpread1->view();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                    view->visualRect(view->model()->index(row - 1, 2)).center());
  return select;
}

// The child of an accessibility interface that stands for the object of the
// name: a menu item for its action, or for the menu it opens.
QAccessibleInterface* childFor(QAccessibleInterface* parent, const QString& objectName) {
  for (int i = 0; parent && i < parent->childCount(); ++i) {
    QAccessibleInterface* child = parent->child(i);
    QObject* object = child ? child->object() : nullptr;
    if (!object) continue;
    if (object->objectName() == objectName) return child;
    const auto* action = qobject_cast<QAction*>(object);
    if (action && action->menu() && action->menu()->objectName() == objectName) return child;
  }
  return nullptr;
}

// The action a menu item or a tool button of the accessibility tree stands
// for.
QAction* actionOf(QAccessibleInterface* face) {
  QObject* object = face ? face->object() : nullptr;
  if (auto* button = qobject_cast<QToolButton*>(object)) return button->defaultAction();
  return qobject_cast<QAction*>(object);
}

// While it lives the real message boxes show, not the recorder's.
struct RealBoxes {
  MessageHandler previous = SetMessageHandler({});
  ~RealBoxes() { SetMessageHandler(previous); }
  RealBoxes() = default;
  RealBoxes(const RealBoxes&) = delete;
  RealBoxes& operator=(const RealBoxes&) = delete;
};

}  // namespace

class TestPressesBehindModalBoxes : public QObject {
  Q_OBJECT

 private slots:
  // 橋長決定 › 入力..., ブロック追加: while the name box "出力範囲選択ブロック"
  // is open a screen reader presses the block list's 閉じる. The press
  // waits: the list and the box stay open, the data set as it was, and the
  // box then adds the block it names.
  void closeOfTheBlockListWaitsForItsNameBox() {
    BridgeLengthProgram program;
    qxtest::DefinitionSession s(RegisterAllForms, QStringLiteral("bridge_length_road.qxa"));
    const QPointer<frmBlockSelect> select = bridgeLengthBlocks(s);
    QVERIFY(select);
    const int32_t blocks = select->blockCount();
    const QByteArray before = s.savedDataSet();
    struct {
      bool boxShown = false, pressed = false, listOpen = false, boxOpen = false;
      QByteArray data;
    } seen;
    QTimer::singleShot(0, [&] {
      const QPointer<frmBlockName> box = qobject_cast<frmBlockName*>(QApplication::activeModalWidget());
      if (!box) return;
      seen.boxShown = box->windowTitle() == QStringLiteral("出力範囲選択ブロック");
      seen.pressed = pressAsReader(select->Command1[7]);
      letPressesAct();
      seen.listOpen = select && select->isVisible();
      seen.boxOpen = box && box->isVisible();
      seen.data = s.savedDataSet();
      if (!box) return;
      qxtest::typeInto(box->txtBlockName, QStringLiteral("B9"));
      box->cmdOK->click();
    });
    select->Command1[0]->click();
    qxtest::DefinitionSession::settle();
    QVERIFY(seen.boxShown);
    QVERIFY(seen.pressed);
    QVERIFY(seen.listOpen);
    QVERIFY(seen.boxOpen);
    QVERIFY(seen.data == before);
    // The name box still works: its block is in the list and the data set.
    QVERIFY(select && select->isVisible());
    QCOMPARE(select->blockCount(), blocks + 1);
    QCOMPARE(select->blockRecord(select->blockCount()).title.trimmed(), QStringLiteral("B9"));
    QVERIFY(s.savedDataSet().contains("B9"));
    QVERIFY2(s.boxes.shown.empty(), qPrintable(s.boxes.texts().join('|')));
    // With the box closed the same press closes the list.
    QVERIFY(pressAsReader(select->Command1[7]));
    letPressesAct();
    QVERIFY(!select);
  }

  // Every form that opens a modal box from a button while another of its
  // buttons closes it, and the main window behind: while the box is open a
  // screen reader presses every button of every window behind it. None
  // acts, every window stays open, the data set stays as it was; the box
  // then closes as it would.
  void noButtonBehindAnOpenBoxActs() {
    struct Case {
      const char* name;
      const char* dataFile;
      bool bridgeLengthProgram;
      // Opens the form; what then shows the box (a click of its button).
      std::function<std::function<void()>(qxtest::DefinitionSession&)> prepare;
      const char* boxTitle;
    };
    const auto blockCommand = [](int row, int command) {
      return [row, command](qxtest::DefinitionSession& s) -> std::function<void()> {
        frmBlockSelect* select = bridgeLengthBlocks(s, row);
        if (!select) return {};
        return [select, command] { select->Command1[std::size_t(command)]->click(); };
      };
    };
    const Case cases[] = {
        {"ﾌﾞﾛｯｸ追加", "bridge_length_road.qxa", true, blockCommand(1, 0), "出力範囲選択ブロック"},
        {"ﾌﾞﾛｯｸｺﾋﾟｰ", "bridge_length_road.qxa", true, blockCommand(1, 3), "出力範囲選択ブロック"},
        {"ﾌﾞﾛｯｸ名変更", "bridge_length_road.qxa", true, blockCommand(2, 4), "出力範囲選択ブロック"},
        {"ﾌﾞﾛｯｸ削除", "bridge_length_road.qxa", true, blockCommand(2, 2), "QUIMBLEX 4.20"},
        {"ﾗｲﾝ･ｸﾛｽ名変更 未設定の名前", "section_road.qxa", false,
         [](qxtest::DefinitionSession& s) -> std::function<void()> {
           s.window->menuItem(QStringLiteral("mnu_linerename"))->trigger();
           qxtest::DefinitionSession::settle();
           auto* form = s.window->findChild<frmLineRename*>();
           if (!form) return {};
           qxtest::showActive(form);
           form->Combo1->setEditText(QStringLiteral("QQQ"));
           return [form] { form->Command1[0]->click(); };
         },
         "名前の変更"},
        {"ｲﾒｰｼﾞﾋﾞｭｰの表示項目", "section_road.qxa", false,
         [](qxtest::DefinitionSession& s) -> std::function<void()> {
           return [&s] { s.window->menuItem(QStringLiteral("mnu_hankei"))->trigger(); };
         },
         "イメージビューの表示項目"},
    };
    for (const Case& c : cases) {
      const QString name = QString::fromUtf8(c.name);
      std::unique_ptr<BridgeLengthProgram> program;
      if (c.bridgeLengthProgram) program = std::make_unique<BridgeLengthProgram>();
      qxtest::DefinitionSession s(RegisterAllForms, QString::fromLatin1(c.dataFile));
      const std::function<void()> showBox = c.prepare(s);
      QVERIFY2(showBox, qPrintable(name));
      const QByteArray before = s.savedDataSet();
      struct {
        QString title;
        int buttons = 0, pressed = 0, acted = 0;
        QStringList actedNames, closed;
        QByteArray data;
      } seen;
      QTimer::singleShot(0, [&] {
        const QPointer<QWidget> box = QApplication::activeModalWidget();
        if (!box) return;
        seen.title = box->windowTitle();
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        std::vector<QPointer<QAbstractButton>> buttons;
        std::vector<QPointer<QWidget>> windows;
        for (QWidget* window : windowsBehind(box)) {
          windows.emplace_back(window);
          for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
            if (button->window() == window && button->isVisible() && button->isEnabled()) {
              buttons.emplace_back(button);
              spies.push_back(std::make_unique<QSignalSpy>(button, &QAbstractButton::pressed));
            }
        }
        seen.buttons = int(buttons.size());
        for (const QPointer<QAbstractButton>& button : buttons)
          if (button && pressAsReader(button)) ++seen.pressed;
        letPressesAct();
        for (std::size_t i = 0; i < buttons.size(); ++i)
          if (!spies[i]->isValid() || spies[i]->count() > 0) {
            ++seen.acted;
            seen.actedNames << (buttons[i] ? QString::fromLatin1(buttons[i]->metaObject()->className()) + buttons[i]->text()
                                           : QStringLiteral("(gone)"));
          }
        for (const QPointer<QWidget>& window : windows)
          if (!window || !window->isVisible()) seen.closed << (window ? window->windowTitle() : QStringLiteral("(gone)"));
        seen.data = s.savedDataSet();
        if (box) box->close();
      });
      {
        RealBoxes real;
        showBox();
      }
      qxtest::DefinitionSession::settle();
      QVERIFY2(seen.title == QString::fromUtf8(c.boxTitle), qPrintable(name + QLatin1Char(' ') + seen.title));
      QVERIFY2(seen.buttons > 8 && seen.pressed == seen.buttons,
               qPrintable(name + QStringLiteral(" %1 of %2").arg(seen.pressed).arg(seen.buttons)));
      QVERIFY2(seen.acted == 0, qPrintable(name + QLatin1Char(' ') + seen.actedNames.join('|')));
      QVERIFY2(seen.closed.isEmpty(), qPrintable(name + QLatin1Char(' ') + seen.closed.join('|')));
      QVERIFY2(seen.data == before, qPrintable(name));
      QVERIFY2(s.savedDataSet() == before, qPrintable(name));
      QVERIFY2(s.boxes.shown.empty(), qPrintable(name + QLatin1Char(' ') + s.boxes.texts().join('|')));
    }
  }

  // The menu items of the main window (its menu bar and menus, the data
  // tree's popups) and its toolbar, pressed by a screen reader through the
  // accessibility interface while the box "イメージビューの表示項目" is open:
  // none acts (no command runs, no menu opens), the windows and the data set
  // stay. With the box closed the same press acts. Before, Qt's own menu
  // items ran their command behind the box, and 上書き保存, 開く, 新規作成
  // or the program's end could so free or store what the box still uses.
  void noMenuItemBehindAnOpenBoxActs() {
    struct Case {
      const char* name;
      // The interface the path starts from.
      std::function<QAccessibleInterface*(MDIForm1&)> root;
      QStringList path;
      QString action;
    };
    const auto menuBar = [](MDIForm1& w) { return QAccessible::queryAccessibleInterface(w.menuBar()); };
    const auto popup = [](const char* name) {
      return [name](MDIForm1& w) { return QAccessible::queryAccessibleInterface(w.menu(QLatin1String(name))); };
    };
    const auto toolbar = [](MDIForm1& w) { return QAccessible::queryAccessibleInterface(Toolbar1(w)); };
    const QString press = QAccessibleActionInterface::pressAction();
    const QString showMenu = QAccessibleActionInterface::showMenuAction();
    const Case cases[] = {
        {"ﾌｧｲﾙ › 上書き保存", menuBar, {"mnuFile", "mnuFile", "mnuSaveFile"}, press},
        {"表示 › ｲﾒｰｼﾞﾋﾞｭｰ全図表示", menuBar, {"mnuView", "mnuView", "mnu_allimvdisplay"}, press},
        {"ﾒﾆｭｰﾊﾞｰの表示", menuBar, {"mnuView"}, showMenu},
        {"ﾃﾞｰﾀﾂﾘｰ 名前ごとに表示", popup("RootItem_Rclick"), {"RootRClick_name"}, press},
        {"ﾂｰﾙﾊﾞｰ 全図表示", toolbar, {"imageallview"}, press},
    };
    for (const Case& c : cases) {
      const QString name = QString::fromUtf8(c.name);
      qxtest::DefinitionSession s(RegisterAllForms, QStringLiteral("section_road.qxa"));
      // The item; a tool button for the toolbar's action.
      const auto item = [&]() -> QAccessibleInterface* {
        QAccessibleInterface* face = c.root(*s.window);
        for (const QString& step : c.path) {
          QAccessibleInterface* next = childFor(face, step);
          if (!next && face && qobject_cast<QToolBar*>(face->object()))
            if (QAction* action = ToolbarButton(*s.window, step))
              next = QAccessible::queryAccessibleInterface(Toolbar1(*s.window)->widgetForAction(action));
          face = next;
        }
        return face;
      };
      QAccessibleInterface* face = item();
      QAction* action = actionOf(face);
      QVERIFY2(face && action && face->actionInterface(), qPrintable(name));
      QVERIFY2(face->actionInterface()->actionNames().contains(c.action), qPrintable(name));
      QSignalSpy triggered(action, &QAction::triggered);
      const auto acted = [&] { return triggered.count() > 0 || (action->menu() && action->menu()->isVisible()); };
      const QByteArray before = s.savedDataSet();
      struct {
        QString title;
        bool acted = true;
        QStringList closed;
        QByteArray data;
      } seen;
      QTimer::singleShot(0, [&] {
        const QPointer<QWidget> box = QApplication::activeModalWidget();
        if (!box) return;
        seen.title = box->windowTitle();
        std::vector<QPointer<QWidget>> windows;
        for (QWidget* window : windowsBehind(box)) windows.emplace_back(window);
        if (QAccessibleInterface* pressed = item(); pressed && pressed->actionInterface())
          pressed->actionInterface()->doAction(c.action);
        letPressesAct();
        seen.acted = acted();
        for (const QPointer<QWidget>& window : windows)
          if (!window || !window->isVisible()) seen.closed << (window ? window->windowTitle() : QStringLiteral("(gone)"));
        seen.data = s.savedDataSet();
        if (action->menu()) action->menu()->hide();
        if (box) box->close();
      });
      {
        RealBoxes real;
        s.window->menuItem(QStringLiteral("mnu_hankei"))->trigger();
      }
      qxtest::DefinitionSession::settle();
      QVERIFY2(seen.title == QStringLiteral("イメージビューの表示項目"),
               qPrintable(name + QLatin1Char(' ') + seen.title));
      QVERIFY2(!seen.acted, qPrintable(name));
      QVERIFY2(seen.closed.isEmpty(), qPrintable(name + QLatin1Char(' ') + seen.closed.join('|')));
      QVERIFY2(seen.data == before, qPrintable(name));
      QVERIFY2(s.boxes.shown.empty(), qPrintable(name + QLatin1Char(' ') + s.boxes.texts().join('|')));
      // The box closed, the same press acts.
      QVERIFY2(!acted(), qPrintable(name));
      face = item();
      QVERIFY2(face && face->actionInterface(), qPrintable(name));
      face->actionInterface()->doAction(c.action);
      letPressesAct();
      QVERIFY2(acted(), qPrintable(name));
      if (action->menu()) action->menu()->hide();
      QVERIFY2(s.window->isVisible(), qPrintable(name));
    }
  }

  // While the box "イメージビューの表示項目" is open a screen reader presses
  // every item of every menu of the main window (the menu bar, each menu and
  // submenu, the popups of the data tree and the grids) and opens every
  // menu: no command runs, no menu opens, the main window stays and the data
  // set with it.
  void noItemOfAnyMenuBehindAnOpenBoxActs() {
    qxtest::DefinitionSession s(RegisterAllForms, QStringLiteral("section_road.qxa"));
    const QByteArray before = s.savedDataSet();
    struct {
      QString title;
      int items = 0, acted = 0;
      QStringList actedNames;
      bool windowStays = false;
      QByteArray data;
    } seen;
    QTimer::singleShot(0, [&] {
      const QPointer<QWidget> box = QApplication::activeModalWidget();
      if (!box) return;
      seen.title = box->windowTitle();
      // Every menu item's interface, from the menu bar and the popups down.
      std::vector<QAccessibleInterface*> items;
      std::vector<QAccessibleInterface*> open{QAccessible::queryAccessibleInterface(s.window->menuBar())};
      for (QMenu* menu : s.window->findChildren<QMenu*>())
        if (menu->menuAction()->associatedObjects().isEmpty())
          open.push_back(QAccessible::queryAccessibleInterface(menu));
      while (!open.empty()) {
        QAccessibleInterface* menu = open.back();
        open.pop_back();
        for (int i = 0; menu && i < menu->childCount(); ++i) {
          QAccessibleInterface* item = menu->child(i);
          if (!item || !actionOf(item) || item->role() == QAccessible::Separator) continue;
          if (std::find(items.begin(), items.end(), item) != items.end()) continue;
          items.push_back(item);
          if (item->childCount() > 0) open.push_back(item->child(0));
        }
      }
      std::vector<std::unique_ptr<QSignalSpy>> spies;
      std::vector<QPointer<QAction>> actions;
      for (QAccessibleInterface* item : items) {
        actions.emplace_back(actionOf(item));
        spies.push_back(std::make_unique<QSignalSpy>(actionOf(item), &QAction::triggered));
      }
      seen.items = int(items.size());
      for (QAccessibleInterface* item : items)
        if (item->isValid() && item->actionInterface())
          for (const QString& action : item->actionInterface()->actionNames())
            item->actionInterface()->doAction(action);
      letPressesAct();
      for (std::size_t i = 0; i < actions.size(); ++i)
        if (!actions[i] || spies[i]->count() > 0 || (actions[i]->menu() && actions[i]->menu()->isVisible())) {
          ++seen.acted;
          seen.actedNames << (actions[i] ? actions[i]->objectName() + actions[i]->text() : QStringLiteral("(gone)"));
        }
      seen.windowStays = s.window && s.window->isVisible();
      seen.data = s.savedDataSet();
      if (box) box->close();
    });
    {
      RealBoxes real;
      s.window->menuItem(QStringLiteral("mnu_hankei"))->trigger();
    }
    qxtest::DefinitionSession::settle();
    QCOMPARE(seen.title, QStringLiteral("イメージビューの表示項目"));
    QVERIFY2(seen.items > 100, qPrintable(QString::number(seen.items)));
    QVERIFY2(seen.acted == 0, qPrintable(seen.actedNames.join('|')));
    QVERIFY(seen.windowStays);
    QVERIFY(seen.data == before);
    QVERIFY(s.savedDataSet() == before);
    QVERIFY2(s.boxes.shown.empty(), qPrintable(s.boxes.texts().join('|')));
  }

  // A menu item says what it is as Qt's own did, and a popup menu stands
  // for the window it pops up from: a box modal to that window holds its
  // items back, as it holds back the window's buttons.
  void aMenuItemSpeaksAndWaitsAsItsWindow() {
    HoldBackPressesBehindModalBoxes();
    QWidget window;
    auto* bar = new QMenuBar(&window);
    QMenu* file = bar->addMenu(QStringLiteral("ﾌｧｲﾙ(&F)"));
    QAction* save = file->addAction(QStringLiteral("上書き保存(&S)"));
    save->setCheckable(true);
    file->addSeparator();
    auto* popup = new QMenu(&window);
    QAction* highlight = popup->addAction(QStringLiteral("ハイライト"));
    window.show();
    QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(file);
    QAccessibleInterface* item = menu->child(0);
    QCOMPARE(item->object(), save);
    QCOMPARE(item->role(), QAccessible::MenuItem);
    QCOMPARE(item->text(QAccessible::Name), QStringLiteral("上書き保存(S)"));
    QVERIFY(item->state().checkable);
    QCOMPARE(item->parent()->object(), file);
    QCOMPARE(menu->indexOfChild(item), 0);
    QCOMPARE(menu->child(1)->role(), QAccessible::Separator);
    QAccessibleInterface* top = QAccessible::queryAccessibleInterface(bar)->child(0);
    QCOMPARE(top->child(0)->object(), file);
    QCOMPARE(top->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::showMenuAction()});
    item->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(save->isChecked());

    QSignalSpy highlighted(highlight, &QAction::triggered);
    QAccessibleInterface* popupItem = QAccessible::queryAccessibleInterface(popup)->child(0);
    QVERIFY(!BehindModalBox(popup));
    QDialog box(&window);
    box.setWindowModality(Qt::WindowModal);
    box.show();
    QVERIFY(BehindModalBox(popup));
    popupItem->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(highlighted.count(), 0);
    box.hide();
    popupItem->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(highlighted.count(), 1);
  }

  // Behind the box "イメージビューの表示項目", opened over the block input of
  // 橋長決定 (its page tabs, text boxes, lists, option boxes) and the plan
  // view (its scroll bars), a screen reader does to every tab bar and tab,
  // scroll bar, spin box, list and text box what its interface offers:
  // every action, a value set, a text set and typed. Nothing changes, no
  // list opens, the data set stays; with the box closed the same tab
  // press and scroll act. Before, the tabs turned and the view scrolled
  // behind the box.
  void noControlBehindAnOpenBoxActs() {
    BridgeLengthProgram program;
    qxtest::DefinitionSession s(RegisterAllForms, QStringLiteral("bridge_length_road.qxa"));
    frmBlockSelect* select = bridgeLengthBlocks(s, 2);
    QVERIFY(select);
    qxtest::clickOn(select->Command1[1]);
    auto* input = qobject_cast<frmpelux*>(OpenPerBlockDialog(QStringLiteral("frmpelux")));
    QVERIFY(input);
    qxtest::showActive(input);
    // The page tabs shown at the input's first step.
    QTabBar* pages = nullptr;
    for (QTabBar* bar : input->findChildren<QTabBar*>())
      if (bar->isVisible()) pages = bar;
    QScrollBar* scroll = frmMainW::instance() ? frmMainW::instance()->HScroll1 : nullptr;
    QVERIFY(pages && scroll && pages->count() > 1 && scroll->maximum() > scroll->minimum());
    // What a control shows, to compare.
    const auto shown = [](QWidget* w) -> QString {
      if (auto* bar = qobject_cast<QTabBar*>(w)) return QString::number(bar->currentIndex());
      if (auto* slider = qobject_cast<QAbstractSlider*>(w)) return QString::number(slider->value());
      if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) return spin->text();
      if (auto* list = qobject_cast<QComboBox*>(w)) return QString::number(list->currentIndex()) + list->currentText();
      if (auto* box = qobject_cast<QLineEdit*>(w)) return box->text();
      return {};
    };
    const auto acts = [](QAccessibleInterface* face) {
      if (!face) return;
      if (QAccessibleActionInterface* actions = face->actionInterface())
        for (const QString& action : actions->actionNames()) actions->doAction(action);
      if (QAccessibleValueInterface* value = face->valueInterface())
        value->setCurrentValue(value->currentValue() == value->minimumValue() ? value->maximumValue() : value->minimumValue());
      if (QAccessibleEditableTextInterface* text = face->editableTextInterface()) text->insertText(0, QStringLiteral("9"));
      if (face->role() == QAccessible::EditableText) face->setText(QAccessible::Value, QStringLiteral("99"));
    };
    const QByteArray before = s.savedDataSet();
    struct {
      bool boxShown = false, pagesAndScroll = false;
      int controls = 0, tabs = 0;
      QStringList changed, popups;
      QByteArray data;
    } seen;
    QTimer::singleShot(0, [&] {
      const QPointer<QWidget> box = QApplication::activeModalWidget();
      if (!box) return;
      seen.boxShown = box->windowTitle() == QStringLiteral("イメージビューの表示項目");
      QList<QPointer<QWidget>> controls;
      QStringList states;
      for (QWidget* window : windowsBehind(box))
        for (QWidget* w : window->findChildren<QWidget*>()) {
          const bool kind = qobject_cast<QTabBar*>(w) || qobject_cast<QAbstractSlider*>(w) ||
                            qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QComboBox*>(w) ||
                            qobject_cast<QLineEdit*>(w);
          if (!kind || w->window() != window || !w->isVisible() || !w->isEnabled()) continue;
          controls << w;
          states << shown(w);
        }
      seen.controls = int(controls.size());
      seen.pagesAndScroll = controls.contains(pages) && controls.contains(scroll);
      for (const QPointer<QWidget>& w : controls) {
        if (!w) continue;
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
        acts(face);
        if (qobject_cast<QTabBar*>(w))
          for (int i = 0; face && i < face->childCount(); ++i, ++seen.tabs) acts(face->child(i));
        if (QWidget* popup = QApplication::activePopupWidget()) {
          seen.popups << QString::fromLatin1(w->metaObject()->className()) + w->objectName();
          popup->close();
        }
      }
      letPressesAct();
      for (qsizetype i = 0; i < controls.size(); ++i)
        if (!controls[i] || shown(controls[i]) != states[i])
          seen.changed << (controls[i] ? QString::fromLatin1(controls[i]->metaObject()->className()) + QLatin1Char(' ') +
                                             controls[i]->objectName() + QLatin1Char(' ') + states[i] +
                                             QStringLiteral(" -> ") + shown(controls[i])
                                       : QStringLiteral("(gone)"));
      seen.data = s.savedDataSet();
      if (box) box->close();
    });
    {
      RealBoxes real;
      s.window->menuItem(QStringLiteral("mnu_hankei"))->trigger();
    }
    qxtest::DefinitionSession::settle();
    QVERIFY(seen.boxShown);
    QVERIFY2(seen.pagesAndScroll && seen.controls > 8 && seen.tabs >= pages->count(),
             qPrintable(QStringLiteral("%1 controls, %2 tabs").arg(seen.controls).arg(seen.tabs)));
    QVERIFY2(seen.changed.isEmpty(), qPrintable(seen.changed.join('|')));
    QVERIFY2(seen.popups.isEmpty(), qPrintable(seen.popups.join('|')));
    QVERIFY(seen.data == before);
    // With the box closed, the reader turns a page and scrolls the view.
    const int page = pages->currentIndex(), at = scroll->value();
    QAccessibleInterface* tabs = QAccessible::queryAccessibleInterface(pages);
    QAccessibleInterface* other = tabs ? tabs->child(page == 0 ? 1 : 0) : nullptr;
    QVERIFY(other && other->actionInterface());
    other->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(pages->currentIndex() != page);
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(scroll);
    QVERIFY(bar && bar->valueInterface());
    bar->valueInterface()->setCurrentValue(at == scroll->maximum() ? scroll->minimum() : scroll->maximum());
    QVERIFY(scroll->value() != at);
    QCOMPARE(bar->role(), QAccessible::ScrollBar);
    QCOMPARE(other->role(), QAccessible::PageTab);
    QVERIFY2(s.boxes.shown.empty(), qPrintable(s.boxes.texts().join('|')));
  }

  // Not behind a box, the reader's press acts as a click, and a button
  // says what it is as before.
  void aPressWithoutABoxActs() {
    HoldBackPressesBehindModalBoxes();
    QWidget window;
    auto* push = new QPushButton(QStringLiteral("&確定"), &window);
    auto* check = new QCheckBox(QStringLiteral("表示"), &window);
    window.show();
    QSignalSpy clicked(push, &QAbstractButton::clicked);
    QVERIFY(pressAsReader(push));
    letPressesAct();
    QCOMPARE(clicked.count(), 1);
    QVERIFY(pressAsReader(check));
    QVERIFY(check->isChecked());
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(push);
    QCOMPARE(face->role(), QAccessible::Button);
    QCOMPARE(face->text(QAccessible::Name), QStringLiteral("確定"));
    QCOMPARE(QAccessible::queryAccessibleInterface(check)->role(), QAccessible::CheckBox);
    QVERIFY(QAccessible::queryAccessibleInterface(check)->state().checked);
    QVERIFY(!BehindModalBox(push));
  }
};

QTEST_MAIN(TestPressesBehindModalBoxes)
#include "test_presses_behind_modal_boxes.moc"
