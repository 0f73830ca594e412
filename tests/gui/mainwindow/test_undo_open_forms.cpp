// A window that may store what it shows, left open over 戻 or 進, would keep
// the data set it was opened on: 戻 and 進 wait until it is closed, with a
// box that names it, and change nothing; its 確定, untouched, stores
// nothing. Walked over the storing windows of several kinds (a grid form,
// an additional-line dialog, a cross dialog, a block's dialog, a window of
// the client area, the control data), each with a change stored through it
// and opened again, with the automatic redraw on and off: the saves before
// the change, after it, after 戻 and after 進 are the ones saved then, byte
// for byte.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <functional>

#include "all_forms.h"
#include "addlines/gset_dialogs.h"
#include "bridgeitems/frm_hunc.h"
#include "crosses2/cross_point_dialogs.h"
#include "definition_session.h"
#include "foundation/spread_grid.h"
#include "gui_test_support.h"
#include "mainwindow/mdi_form1.h"
#include "mainwindow/view_commands.h"
#include "planinput/frm_control.h"
#include "planinput/frm_dokuritu.h"
#include "viewtools/frm_lineoption.h"

using namespace qxgui;

namespace {

struct Session : qxtest::DefinitionSession {
  explicit Session(const QString& dataFile, bool redraw) : DefinitionSession(RegisterAllForms, dataFile) {
    setRedraw(redraw);
  }
  ~Session() { closeOpenWindows(); }
};

// The shown window of the class, made active: top-level or in the client area.
template <class Form>
Form* Shown(Session& s) {
  Session::settle();
  Form* shown = nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* form = qobject_cast<Form*>(widget); form && form->isVisible()) shown = form;
  for (QMdiSubWindow* sub : s.window->mdiArea()->subWindowList())
    if (auto* form = qobject_cast<Form*>(sub->widget()); form && sub->isVisible()) shown = form;
  if (shown) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(shown->parentWidget())) s.window->mdiArea()->setActiveSubWindow(sub);
    qxtest::showActive(shown->window());
  }
  return shown;
}

// The enabled button of the form with the caption.
QAbstractButton* ButtonOf(QWidget* form, const QString& caption) {
  for (QAbstractButton* button : form->findChildren<QAbstractButton*>())
    if (button->isVisible() && button->isEnabled() && button->text().remove(QLatin1Char('&')) == caption)
      return button;
  return nullptr;
}

// The form's 確定 clicked; the form closed if it stays open after it.
bool Confirm(QWidget* form) {
  const QPointer<QWidget> alive(form);
  QAbstractButton* button = ButtonOf(form, QStringLiteral("確定"));
  if (!button) return false;
  qxtest::clickOn(button);
  Session::settle();
  if (alive && alive->isVisible()) alive->close();
  Session::settle();
  return true;
}

// The data tree's 呼出 of the name: the form of the class it shows.
template <class Form>
std::function<QWidget*(Session&)> FromTheTree(const char* name) {
  return [name](Session& s) -> QWidget* {
    if (!s.treeCommand(QString::fromLatin1(name), "TreeRClick_open")) return nullptr;
    return Shown<Form>(s);
  };
}

struct Case {
  const char* name;
  const char* dataFile;
  std::function<QWidget*(Session&)> open;  // the form, showing the item as stored
  std::function<void(QWidget*)> change;    // a shown value changed, not yet stored
  const char16_t* title;                   // the form's caption, which the box names
};

}  // namespace

class TestUndoOpenForms : public QObject {
  Q_OBJECT

 private slots:
  void undoAndRedoWaitForAnOpenStoringWindow_data() {
    QTest::addColumn<bool>("redraw");
    QTest::newRow("redraw on") << true;
    QTest::newRow("redraw off") << false;
  }
  void undoAndRedoWaitForAnOpenStoringWindow() {
    QFETCH(bool, redraw);
    const Case cases[] = {
        {"独立ﾗｲﾝ S0 Y座標", "haunch_road.qxa", FromTheTree<frmDokuritu>("S0"),
         [](QWidget* form) { qobject_cast<frmDokuritu*>(form)->vaSpread1->pasteText(3, 2, QStringLiteral("21")); },
         u"独立ライン"},
        {"ライン平行移動 GR 移動量", "tree_after_every_store.qxa", FromTheTree<frmLHeikou>("GR"),
         [](QWidget* form) { qxtest::typeInto(qobject_cast<frmLHeikou*>(form)->Text1(4), QStringLiteral("-4")); },
         u"ライン平行移動"},
        {"２点座標 C20 X1", "tree_after_every_store.qxa", FromTheTree<frm2PointZahyo>("C20"),
         [](QWidget* form) { qxtest::typeInto(qobject_cast<frm2PointZahyo*>(form)->Text1(3), QStringLiteral("21")); },
         u"２点座標"},
        {"床版厚･床版変化 床版厚", "haunch_road.qxa",
         [](Session& s) { return s.openForBlock(QStringLiteral("mnuShoban"), QStringLiteral("frmHunc"), 1); },
         [](QWidget* form) { qxtest::typeInto(qobject_cast<frmHunc*>(form)->Text1, QStringLiteral("0.32")); },
         u"床版厚・床版変化"},
        {"ﾂﾘｰ 描画情報設定 CL", "section_road.qxa",
         [](Session& s) -> QWidget* {
           if (!s.treeCommand(QStringLiteral("CL"), "TreeRClick_option")) return nullptr;
           return Shown<frm_lineoption>(s);
         },
         [](QWidget* form) {
           auto* option = qobject_cast<frm_lineoption*>(form);
           qxtest::typeInto(option->Text1, QStringLiteral("C1"));
           qxtest::typeInto(option->Text2, QStringLiteral("C2"));
         },
         u"CLの描画情報設定"},
        {"ｺﾝﾄﾛｰﾙ 表題", "section_road.qxa",
         [](Session& s) {
           s.window->menuItem(QStringLiteral("mnuControl"))->trigger();
           return Shown<frmControl>(s);
         },
         [](QWidget* form) { qxtest::typeInto(qobject_cast<frmControl*>(form)->Text1, QStringLiteral("NEW ROAD")); },
         u"コントロール"},
    };
    for (const Case& c : cases) {
      const QString name = QString::fromUtf8(c.name) + (redraw ? QStringLiteral(" (自動更新)") : QString());
      const QString waits = QStringLiteral("開いている「") + QString::fromUtf16(c.title) +
                            QStringLiteral("」ウィンドウを閉じて下さい。");
      Session s(QString::fromLatin1(c.dataFile), redraw);
      const QByteArray before = s.saveFile();
      // The change, stored through the form: a step of its own.
      QWidget* form = c.open(s);
      QVERIFY2(form, qPrintable(name));
      QVERIFY2(form->windowTitle() == QString::fromUtf16(c.title), qPrintable(name + QLatin1Char(' ') + form->windowTitle()));
      s.boxes.clear();
      c.change(form);
      QVERIFY2(Confirm(form), qPrintable(name));
      QVERIFY2(s.boxes.shown.empty(), qPrintable(name + QLatin1Char(' ') + s.boxes.texts().join('|')));
      const QByteArray after = s.saveFile();
      QVERIFY2(after != before, qPrintable(name));
      const int steps = s.snapshots();

      // Opened again, it shows the change: 戻 waits, with its box, and
      // changes nothing; the form's 確定, untouched, stores nothing.
      form = c.open(s);
      QVERIFY2(form, qPrintable(name));
      s.boxes.clear();
      s.undoButton();
      QVERIFY2(s.boxes.texts() == QStringList{waits}, qPrintable(name + QStringLiteral(" 戻 ") + s.boxes.texts().join('|')));
      s.boxes.clear();
      QVERIFY2(s.saveFile() == after, qPrintable(name + QStringLiteral(" 戻 ") + qxtest::firstDifference(s.saveFile(), after)));
      QVERIFY2(Confirm(form), qPrintable(name));
      QVERIFY2(s.boxes.shown.empty(), qPrintable(name + QLatin1Char(' ') + s.boxes.texts().join('|')));
      QVERIFY2(s.saveFile() == after && s.snapshots() == steps && s.undoOn() && !s.redoOn(), qPrintable(name));

      // Closed, 戻 takes the change back.
      s.undoButton();
      QVERIFY2(s.boxes.shown.empty(), qPrintable(name + QStringLiteral(" 戻 ") + s.boxes.texts().join('|')));
      QVERIFY2(s.saveFile() == before, qPrintable(name + QStringLiteral(" 戻 ") + qxtest::firstDifference(s.saveFile(), before)));
      QVERIFY2(s.redoOn(), qPrintable(name));

      // Opened on the data set gone back to: 進 waits; 確定 stores nothing
      // and leaves 進; closed, 進 brings the change again.
      form = c.open(s);
      QVERIFY2(form, qPrintable(name));
      s.boxes.clear();
      s.redoButton();
      QVERIFY2(s.boxes.texts() == QStringList{waits}, qPrintable(name + QStringLiteral(" 進 ") + s.boxes.texts().join('|')));
      s.boxes.clear();
      QVERIFY2(s.saveFile() == before, qPrintable(name + QStringLiteral(" 進 ") + qxtest::firstDifference(s.saveFile(), before)));
      QVERIFY2(Confirm(form), qPrintable(name));
      QVERIFY2(s.boxes.shown.empty(), qPrintable(name + QLatin1Char(' ') + s.boxes.texts().join('|')));
      QVERIFY2(s.saveFile() == before && s.redoOn(), qPrintable(name));
      s.redoButton();
      QVERIFY2(s.boxes.shown.empty(), qPrintable(name + QStringLiteral(" 進 ") + s.boxes.texts().join('|')));
      QVERIFY2(s.saveFile() == after, qPrintable(name + QStringLiteral(" 進 ") + qxtest::firstDifference(s.saveFile(), after)));
    }
  }
};

QX_TEST_MAIN_ON_SCREEN(TestUndoOpenForms, 1280, 900)
#include "test_undo_open_forms.moc"
