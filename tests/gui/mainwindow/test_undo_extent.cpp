// A store that changes the drawing's extent (a widening line made wider, a
// line added, a line deleted), with the automatic redraw off and on: the
// data file saved before the store, after it, after its 戻 and after its 進
// are byte for byte those before and after the store, the view's lines
// ("%GIF " of the extent, the window and the scroll positions) included.
// Every save holds the extent measured on the data set it saves, with the
// redraw or without it, as the reading of the saved file measures it.
// The windows are driven as a person drives them, against the real library.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidgetItemIterator>

#include <functional>

#include "all_forms.h"
#include "definition_session.h"
#include "foundation/definition_dispatch.h"
#include "foundation/spread_grid.h"
#include "gui_test_support.h"
#include "mainwindow/mdi_form1.h"
#include "planinput/frm_kakufuku1.h"
#include "planview/general_information.h"
#include "tree/frm_treeview.h"

using namespace qxgui;

namespace {

struct Session : qxtest::DefinitionSession {
  explicit Session(const QString& dataFile) : DefinitionSession(RegisterAllForms, dataFile) {}
  ~Session() { closeOpenWindows(); }
  QByteArray save() { return saveFile(); }
  void undo() {
    window->mnuundo_Click();
    settle();
  }
  void redo() {
    window->mnuredo_Click();
    settle();
  }
};

using qxtest::ViewLines;

// The widening line W5 of widening_on_widening.qxa opened from the
// definition dispatch, named `name` (a new name adds a line) and given the
// width `width` on its first element, 確定.
std::function<bool(Session&)> widening(const QString& name, const QString& width) {
  return [name, width](Session& s) {
    if (OpenDefinitionForm(40, QStringLiteral("W5"), nullptr) != 1) return false;
    Session::settle();
    frmKakufuku1* form = nullptr;
    for (frmKakufuku1* f : s.window->findChildren<frmKakufuku1*>())
      if (f->isVisible()) form = f;
    if (!form) return false;
    qxtest::showActive(form);
    if (name != QStringLiteral("W5")) {
      form->Text7->setFocus();
      form->Text7->setText(name);
      Session::settle();
    }
    form->vaSpread1->pasteText(4, 2, width);
    qxtest::clickOn(form->Command2[0]);
    Session::settle();
    return s.boxes.shown.empty();
  };
}

// The data tree by kind, the line `name` deleted by its popup, はい.
std::function<bool(Session&)> treeDelete(const QString& name) {
  return [name](Session& s) {
    s.boxes.answers.push_back(MsgAnswer::Yes);
    if (!s.treeCommand(name, "TreeRClick_del")) return false;
    const bool asked = s.boxes.texts() == QStringList{QStringLiteral("\"%1\"を削除します。").arg(name)};
    if (!asked) qWarning("boxes: %s", qPrintable(s.boxes.texts().join('|')));
    s.boxes.clear();
    return asked;
  };
}

}  // namespace

class TestUndoExtent : public QObject {
  Q_OBJECT

 private slots:
  void storesThatChangeTheExtentGiveBackTheirSavesThroughUndoAndRedo() {
    struct Case {
      const char* name;
      const char* dataFile;
      std::function<bool(Session&)> change;
      const char* stored;  // a line the save after the store holds, the one before not
    };
    const Case cases[] = {
        {"拡幅 W5 40 m", "widening_on_widening.qxa", widening(QStringLiteral("W5"), QStringLiteral("40")),
         "LIND1CL    1  1       0.040."},
        {"拡幅 W6 追加", "widening_on_widening.qxa", widening(QStringLiteral("W6"), QStringLiteral("40")), "LIND W6"},
        {"ﾂﾘｰ 削除 W3", "widening_on_widening.qxa", treeDelete(QStringLiteral("W3")), nullptr},
    };
    for (const bool redraw : {false, true}) {
      for (const Case& c : cases) {
        const QString name = QString::fromUtf8(c.name) + (redraw ? QStringLiteral(" (自動更新)") : QString());
        Session s(QString::fromLatin1(c.dataFile));
        s.setRedraw(redraw);
        // The drawing as the data set gives it, measured once.
        s.window->menuItem(QStringLiteral("mnuredraw"))->trigger();
        Session::settle();
        const QByteArray before = s.save();
        QVERIFY2(c.change(s), qPrintable(name + QLatin1Char(' ') + s.boxes.texts().join('|')));
        const QByteArray after = s.save();
        QVERIFY2(after != before, qPrintable(name));
        if (c.stored) QVERIFY2(after.contains(c.stored) && !before.contains(c.stored), qPrintable(name));
        // The save measures the drawing anew, with the redraw or without it
        // (as the reading of the saved file measures it).
        QVERIFY2(ViewLines(after) != ViewLines(before),
                 qPrintable(name + QLatin1Char(' ') + qxtest::firstDifference(ViewLines(after).join('\n'),
                                                                 ViewLines(before).join('\n'))));
        for (int round = 0; round < 2; ++round) {
          s.undo();
          const QByteArray undone = s.save();
          QVERIFY2(undone == before, qPrintable(name + QStringLiteral(" 戻 ") + qxtest::firstDifference(undone, before)));
          s.redo();
          const QByteArray redone = s.save();
          QVERIFY2(redone == after, qPrintable(name + QStringLiteral(" 進 ") + qxtest::firstDifference(redone, after)));
        }
        QVERIFY2(s.boxes.shown.empty(), qPrintable(name + QLatin1Char(' ') + s.boxes.texts().join('|')));
      }
    }
  }
};

QX_TEST_MAIN_ON_SCREEN(TestUndoExtent, 1280, 900)
#include "test_undo_extent.moc"
