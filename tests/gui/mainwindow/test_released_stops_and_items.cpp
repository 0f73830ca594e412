// Two things the data set keeps however the view shows them, driven through
// the real main window and library as a person drives them:
// - the display stops of a line or cross set while the stops are released
//   (解): a change of the data set, one step, in every save made during the
//   release and kept when the release ends, while the release itself only
//   looks;
// - the switches of ｲﾒｰｼﾞﾋﾞｭｰの表示項目: the dialog shows each bit of the data
//   set's image-view flag word, 確定 without a change stores nothing, and a
//   change of one item keeps every other bit.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <functional>

#include "all_forms.h"
#include "definition_session.h"
#include "foundation/file_dialog.h"
#include "gui_test_support.h"
#include "mainwindow/mdi_form1.h"
#include "mainwindow/view_commands.h"
#include "tree/frm_treeview.h"
#include "viewtools/frm_hankei.h"
#include "viewtools/frm_lineoption.h"

using namespace qxgui;

namespace {

struct Window : qxtest::DefinitionSession {
  explicit Window(const QString& dataFile = QStringLiteral("section_road.qxa"))
      : DefinitionSession(RegisterAllForms, dataFile) {}

  // "上書き保存" and the file's bytes.
  QByteArray save() {
    window->mnuSaveFile_Click();
    settle();
    return qxtest::fileBytes(window->DataFileName());
  }
  void command(const char* item) {
    window->menuItem(QLatin1String(item))->trigger();
    settle();
  }
  void press(const char* key) {
    ToolbarButton(*window, QLatin1String(key))->trigger();
    settle();
  }
  bool released() const { return ToolbarButton(*window, QStringLiteral("release"))->isChecked(); }

  // ﾂﾘｰ (by kind) › the leaf `name` › 描画情報: the dialog shown, or null.
  frm_lineoption* drawingInformation(const QString& name) {
    command("mnu_treeview_kind");
    frm_Treeview* tree = frm_Treeview::loaded();
    if (!tree) return nullptr;
    for (QTreeWidgetItemIterator it(tree->TreeView1); *it; ++it) {
      if ((*it)->childCount() != 0) continue;
      const QStringList names = LeafNames((*it)->text(0));
      if (std::none_of(names.begin(), names.end(), [&name](const QString& n) { return n.trimmed() == name; })) continue;
      SetCurrentTreeNode(*it);
      command("TreeRClick_option");
      return shown<frm_lineoption>();
    }
    return nullptr;
  }
  // The range of `name` as 描画情報 shows it ("start end"), the dialog left
  // with 取消.
  QString shownRange(const QString& name) {
    frm_lineoption* form = drawingInformation(name);
    if (!form) return QStringLiteral("(no dialog)");
    const QString range = form->Text1->text() + QLatin1Char(' ') + form->Text2->text();
    qxtest::clickOn(form->Command2[1]);
    settle();
    return range;
  }
  // 描画情報 of `name`: drawn from `start` to `end`, 確定.
  bool setRange(const QString& name, const QString& start, const QString& end) {
    frm_lineoption* form = drawingInformation(name);
    if (!form) return false;
    qxtest::typeInto(form->Text1, start);
    qxtest::typeInto(form->Text2, end);
    qxtest::clickOn(form->Command2[0]);
    settle();
    return boxes.shown.empty() && !shown<frm_lineoption>();
  }
};

// The bits of the flag word by the dialog's boxes Check1(0) ... (12).
constexpr int32_t kBoxBits[13] = {0x1,  0x2,    0x10,   0x20,  0x4,   0x40,   0x1000,
                                  0x2000, 0x4000, 0x10000, 0x100, 0x200, 0x20000};

// The image-view line of a saved data file, from its flag word on.
QByteArray ImageViewLine(const QByteArray& file) {
  for (const QByteArray& line : file.split('\n'))
    if (line.startsWith("%ATOTIVF")) return line.mid(10).trimmed();
  return QByteArray("(none)");
}

}  // namespace

class ReleasedStopsAndItems : public QObject {
  Q_OBJECT

 private slots:
  // Stops set for a line and for a cross while the display stops are
  // released: 描画情報 shows them at once; the save holds them; the step is
  // one, 戻 and 進 give the saves before and after it; the end of the release
  // keeps them, takes no step and leaves the save as it was.
  void stopsSetWhileReleasedAreKept() {
    struct Case {
      const char* item;
      const char* start;
      const char* end;
      QByteArray entry;  // the drawing entry the save holds after the change
    };
    const Case cases[] = {
        {"L1", "C1", "C2", "%ATRIL1   C1   C2   "},
        {"C1", "L1", "L2", "%ATRIC1   L1   L2   "},
    };
    for (const bool redraw : {true, false}) {
      for (const Case& c : cases) {
        const QString name = QString::fromLatin1(c.item) + (redraw ? QStringLiteral(" (自動更新)") : QString());
        const QString item = QString::fromLatin1(c.item);
        Window w;
        w.setRedraw(redraw);
        const QByteArray before = w.save();
        w.press("release");
        QVERIFY2(w.released(), qPrintable(name));
        const int steps = w.snapshots();
        QVERIFY2(w.save() == before, qPrintable(name + QStringLiteral(" 解 ") + qxtest::firstDifference(w.save(), before)));
        QVERIFY2(w.setRange(item, QString::fromLatin1(c.start), QString::fromLatin1(c.end)),
                 qPrintable(name + QLatin1Char(' ') + w.boxes.texts().join('|')));
        const QString range = QString::fromLatin1(c.start) + QLatin1Char(' ') + QString::fromLatin1(c.end);
        QCOMPARE(w.shownRange(item), range);
        QVERIFY2(w.snapshots() == steps + 1 && w.released(), qPrintable(name));
        const QByteArray after = w.save();
        QVERIFY2(after.contains(c.entry), qPrintable(name + QLatin1Char(' ') + qxtest::firstDifference(after, before)));
        // The release ends: the stops stay, as the save made during it.
        w.press("release");
        QVERIFY2(!w.released() && w.snapshots() == steps + 1, qPrintable(name));
        QVERIFY2(w.save() == after, qPrintable(name + QStringLiteral(" 解 end ") + qxtest::firstDifference(w.save(), after)));
        QCOMPARE(w.shownRange(item), range);
        // Released again, 戻 ends the release and takes the change back; 進
        // brings it again.
        w.press("release");
        w.undo();
        QVERIFY2(!w.released(), qPrintable(name));
        QVERIFY2(w.save() == before, qPrintable(name + QStringLiteral(" 戻 ") + qxtest::firstDifference(w.save(), before)));
        QCOMPARE(w.shownRange(item), QStringLiteral(" "));
        w.redo();
        QVERIFY2(w.save() == after, qPrintable(name + QStringLiteral(" 進 ") + qxtest::firstDifference(w.save(), after)));
        QCOMPARE(w.shownRange(item), range);
        QVERIFY2(w.boxes.shown.empty(), qPrintable(name + QLatin1Char(' ') + w.boxes.texts().join('|')));
      }
    }
  }

  // Stops taken away while released (描画情報 › 削除) stay away when the
  // release ends; the save during the release is the one after it.
  void stopsResetWhileReleasedStayReset() {
    for (const bool redraw : {true, false}) {
      Window w;
      w.setRedraw(redraw);
      QVERIFY(w.setRange(QStringLiteral("CL"), QStringLiteral("C1"), QStringLiteral("C2")));
      const QByteArray set = w.save();
      QVERIFY(set.contains("%ATRICL   C1   C2   "));
      w.press("release");
      frm_lineoption* form = w.drawingInformation(QStringLiteral("CL"));
      QVERIFY(form && form->Text1->text() == QStringLiteral("C1"));
      w.boxes.answers.push_back(MsgAnswer::Yes);
      qxtest::clickOn(form->Command2[2]);
      Window::settle();
      w.boxes.clear();
      const QByteArray reset = w.save();
      QVERIFY2(!reset.contains("%ATRICL   C1   C2   ") && reset != set, qPrintable(qxtest::firstDifference(reset, set)));
      w.press("release");
      QVERIFY2(w.save() == reset, qPrintable(qxtest::firstDifference(w.save(), reset)));
      QCOMPARE(w.shownRange(QStringLiteral("CL")), QStringLiteral(" "));
    }
  }

  // Every bit of the flag word opens the dialog with its box ticked and the
  // others as the word holds them; 確定 without a change stores nothing; the
  // element-boundary marks' size changed alone keeps every bit.
  void displayItemsKeepTheDataSetsSwitches() {
    QList<int32_t> words = {0x0, 0x17033, 0x37377};
    for (const int32_t bit : kBoxBits) words << (0x11 | bit);
    Window w;
    const QString path = w.temp.path() + QStringLiteral("/flags.qxa");
    const QByteArray road = qxtest::fileBytes(qxtest::testData(QStringLiteral("section_road.qxa")));
    for (const int32_t word : words) {
      const QString name = QStringLiteral("%1").arg(word, 8, 16, QLatin1Char('0'));
      QByteArray file = road;
      file.replace("%END", "%ATOTIVF    " + name.toLatin1() + QByteArray(20, ' ') +
                               "2.0       1.0       50.       \r\n%END");
      QVERIFY(qxtest::writeFile(path, file));
      const FileDialogHandler previous = SetFileDialogHandler([path](const FileDialogRequest&, bool& readOnly) {
        readOnly = false;
        return path;
      });
      w.command("mnuOpenFile");
      SetFileDialogHandler(previous);
      w.boxes.clear();
      const QByteArray opened = w.save();
      QCOMPARE(ImageViewLine(opened).left(8), name.toUpper().toLatin1());
      const int steps = w.snapshots();
      QString boxes;
      QVERIFY(w.withDisplayItems([&](frm_hankei* dialog) {
        for (int i = 0; i < 13; ++i)
          if (dialog->Check1[size_t(i)]->isChecked() != ((word & kBoxBits[i]) != 0)) boxes += QString::number(i) + ' ';
        qxtest::clickOn(dialog->Command1[1]);
      }));
      QVERIFY2(boxes.isEmpty(), qPrintable(name + QStringLiteral(" boxes ") + boxes));
      QVERIFY2(w.save() == opened, qPrintable(name + QLatin1Char(' ') + qxtest::firstDifference(w.save(), opened)));
      QCOMPARE(w.snapshots(), steps);
      QVERIFY(w.withDisplayItems([](frm_hankei* dialog) {
        dialog->Combo1[0]->setCurrentText(QStringLiteral("2.5"));
        qxtest::clickOn(dialog->Command1[1]);
      }));
      const QByteArray changed = ImageViewLine(w.save());
      QVERIFY2(changed.startsWith(name.toUpper().toLatin1()) && changed.contains("2.5"),
               qPrintable(name + QStringLiteral(" 2.5: ") + QString::fromLatin1(changed)));
      QCOMPARE(w.snapshots(), steps + 1);
      QVERIFY2(w.boxes.shown.empty(), qPrintable(name + QLatin1Char(' ') + w.boxes.texts().join('|')));
    }
  }
};

QTEST_MAIN(ReleasedStopsAndItems)
#include "test_released_stops_and_items.moc"
