// A data set without lines is a state like any other: 戻 and 進 reach it and
// leave it one click one step, and 開く opens it, without a box; with the
// automatic redraw on and off. The plan view and the data tree show the
// data set reached, and the saves before, after, after 戻 and after 進 are
// the ones saved then.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidgetItem>

#include "all_forms.h"
#include "definition_session.h"
#include "foundation/file_dialog.h"
#include "foundation/spread_grid.h"
#include "gui_test_support.h"
#include "mainwindow/mdi_form1.h"
#include "mainwindow/view_commands.h"
#include "mainwindow/view_commands.h"
#include "planinput/frm_dokuritu.h"
#include "planview/general_information.h"
#include "planview/plot_line_table.h"
#include "tree/frm_treeview.h"

using namespace qxgui;

namespace {

struct Session : qxtest::DefinitionSession {
  explicit Session(const QString& dataFile, bool redraw) : DefinitionSession(RegisterAllForms, dataFile) {
    setRedraw(redraw);
    // The tree by kind, as the user looks at it.
    window->menuItem(QStringLiteral("mnu_treeview_kind"))->trigger();
    settle();
  }
  ~Session() { closeOpenWindows(); }


  bool typeLine(const QString& name) { return typeStraightLine(name); }

  // 開く of the data file `path`.
  void open(const QString& path) {
    openFile(path);
    settle();
  }

  // The names of the lines the plan view holds, and of the independent
  // lines the tree shows.
  static QStringList planLines() {
    QStringList names;
    for (int32_t i = 1; i <= std::min(PlotLines().LineCount, PlotLines().Capacity()); ++i)
      names << QString::fromStdString(PlotLines().LineNameTrimmed(i));
    return names;
  }
  static QStringList treeLines() {
    QStringList names;
    if (QTreeWidgetItem* folder = FindNode(QStringLiteral("LINI")))
      for (int i = 0; i < folder->childCount(); ++i) names << folder->child(i)->text(0).trimmed();
    return names;
  }
};

QString CaseName(const char* name, bool redraw) {
  return QString::fromUtf8(name) + (redraw ? QStringLiteral(" (自動更新)") : QString());
}

// Where two saved files part: the first line that differs in each.
QString Difference(const QByteArray& a, const QByteArray& b) { return qxtest::firstDifference(a, b); }

}  // namespace

class TestUndoWithoutLines : public QObject {
  Q_OBJECT

 private slots:
  // The program started without a file, or 新規作成 after a file, and the
  // first line typed and stored: 戻 takes it back to the empty data set, 進
  // brings it again, twice over, each one click one step and without a box.
  // The saves after 戻 and 進 are the ones before and after the store; with
  // the redraw off, the first 戻 draws the picture of the new data set for
  // the first time, which places the view (a look): the lines that say
  // where it stands are then the picture's.
  void theFirstLineOfANewDataSetComesAndGoes() {
    for (const bool redraw : {true, false}) {
      for (const bool started : {true, false}) {
        const QString name = CaseName(started ? "起動 › 独立ﾗｲﾝ A1 確定" : "新規作成 › 独立ﾗｲﾝ A1 確定", redraw);
        Session s(started ? QString() : QStringLiteral("section_road.qxa"), redraw);
        if (!started) s.window->menuItem(QStringLiteral("mnuNewFile"))->trigger();
        Session::settle();
        // A new data set starts with the redraw on: switched as the user switches it.
        s.setRedraw(redraw);
        QVERIFY2(s.boxes.shown.empty() && s.startBoxes.isEmpty(),
                 qPrintable(name + QLatin1Char(' ') + s.boxes.texts().join('|') + s.startBoxes.join('|')));
        QVERIFY2(!s.undoOn() && !s.redoOn(), qPrintable(name));
        const QByteArray empty = s.savedDataSet();
        QVERIFY2(s.typeLine(QStringLiteral("A1")), qPrintable(name + QLatin1Char(' ') + s.boxes.texts().join('|')));
        QVERIFY2(s.boxes.shown.empty(), qPrintable(name + QLatin1Char(' ') + s.boxes.texts().join('|')));
        const QByteArray line = s.savedDataSet();
        QVERIFY2(line.contains("LINI A1 ") && line.contains("%ATRIA1 ") && !empty.contains("LINI A1 "),
                 qPrintable(name));
        const auto same = [redraw](const QByteArray& a, const QByteArray& b) {
          return redraw ? a == b : WithoutViewPlacement(a) == WithoutViewPlacement(b);
        };
        QByteArray firstUndone, firstRedone;
        for (int round = 0; round < 2; ++round) {
          QVERIFY2(s.undoOn() && !s.redoOn(), qPrintable(name));
          s.undoButton();
          QVERIFY2(s.boxes.shown.empty(), qPrintable(name + QStringLiteral(" 戻 ") + s.boxes.texts().join('|')));
          const QByteArray undone = s.savedDataSet();
          if (round == 0) firstUndone = undone;
          // The view stays where the store's picture put it.
          QVERIFY2(WithoutViewPlacement(undone) == WithoutViewPlacement(empty) && undone == firstUndone,
                   qPrintable(name + QStringLiteral(" 戻 ") + Difference(undone, empty)));
          QVERIFY2(Session::planLines().isEmpty() && Session::treeLines().isEmpty(),
                   qPrintable(name + QStringLiteral(" 戻 ") + Session::planLines().join('|')));
          QVERIFY2(!s.undoOn() && s.redoOn(), qPrintable(name));
          s.redoButton();
          QVERIFY2(s.boxes.shown.empty(), qPrintable(name + QStringLiteral(" 進 ") + s.boxes.texts().join('|')));
          const QByteArray redone = s.savedDataSet();
          if (round == 0) firstRedone = redone;
          QVERIFY2(same(redone, line) && redone == firstRedone,
                   qPrintable(name + QStringLiteral(" 進 ") + Difference(redone, line)));
          QVERIFY2(Session::planLines() == QStringList{QStringLiteral("A1")} &&
                       Session::treeLines() == QStringList{QStringLiteral("A1")},
                   qPrintable(name + QStringLiteral(" 進 ") + Session::planLines().join('|')));
        }
      }
    }
  }

  // A data file whose only line is deleted from the tree: 戻 brings it
  // back, 進 takes it again, and the saves are the file and the save after
  // the delete, byte for byte.
  void theOnlyLineOfAFileDeletedComesAndGoes() {
    for (const bool redraw : {true, false}) {
      const QString name = CaseName("ﾂﾘｰ 削除 はい", redraw);
      Session s(QStringLiteral("one_line.qxa"), redraw);
      QVERIFY2(s.boxes.shown.empty() && s.startBoxes.isEmpty(), qPrintable(name + QLatin1Char(' ') + s.startBoxes.join('|')));
      const QByteArray before = s.saveFile();
      QVERIFY2(Session::planLines() == QStringList{QStringLiteral("A1")}, qPrintable(name));
      s.boxes.answers.push_back(MsgAnswer::Yes);
      QVERIFY2(s.treeCommand(QStringLiteral("A1"), "TreeRClick_del"), qPrintable(name));
      QVERIFY2(s.boxes.texts() == QStringList{QStringLiteral("\"A1\"を削除します。")},
               qPrintable(name + QLatin1Char(' ') + s.boxes.texts().join('|')));
      s.boxes.clear();
      const QByteArray after = s.saveFile();
      QVERIFY2(!after.contains("LINI A1 "), qPrintable(name));
      for (int round = 0; round < 2; ++round) {
        s.undoButton();
        QVERIFY2(s.boxes.shown.empty(), qPrintable(name + QStringLiteral(" 戻 ") + s.boxes.texts().join('|')));
        const QByteArray undone = s.saveFile();
        QVERIFY2(undone == before, qPrintable(name + QStringLiteral(" 戻 ") + Difference(undone, before)));
        QVERIFY2(Session::planLines() == QStringList{QStringLiteral("A1")} &&
                     Session::treeLines() == QStringList{QStringLiteral("A1")},
                 qPrintable(name + QStringLiteral(" 戻 ") + Session::planLines().join('|')));
        s.redoButton();
        QVERIFY2(s.boxes.shown.empty(), qPrintable(name + QStringLiteral(" 進 ") + s.boxes.texts().join('|')));
        const QByteArray redone = s.saveFile();
        QVERIFY2(redone == after, qPrintable(name + QStringLiteral(" 進 ") + Difference(redone, after)));
        QVERIFY2(Session::planLines().isEmpty() && Session::treeLines().isEmpty(),
                 qPrintable(name + QStringLiteral(" 進 ") + Session::planLines().join('|')));
      }
      // Saved without lines, the file opens again without a box, as often
      // as it is opened, and saves the same data set (the view drawn anew
      // for it stands where its picture puts it, the same at each opening).
      QByteArray opened;
      for (int opening = 0; opening < 2; ++opening) {
        s.open(s.window->DataFileName());
        QVERIFY2(s.boxes.shown.empty(), qPrintable(name + QStringLiteral(" 開く ") + s.boxes.texts().join('|')));
        const QByteArray saved = s.saveFile();
        if (opening == 0) opened = saved;
        QVERIFY2(WithoutViewPlacement(saved) == WithoutViewPlacement(after) && saved == opened,
                 qPrintable(name + QStringLiteral(" 開く ") + Difference(saved, after)));
        QVERIFY2(Session::planLines().isEmpty() && Session::treeLines().isEmpty(), qPrintable(name));
      }
    }
  }

  // A data file without lines opens without a box, as a user's file and
  // as the program saves it (with where its view stands), as often as it
  // is opened.
  void aFileWithoutLinesOpensWithoutABox() {
    for (const bool redraw : {true, false}) {
      for (const char* file : {"small.qxa", "engine_control.qxa"}) {
        const QString name = CaseName(file, redraw);
        Session s(QString::fromLatin1(file), redraw);
        QVERIFY2(s.startBoxes.isEmpty(), qPrintable(name + QLatin1Char(' ') + s.startBoxes.join('|')));
        const QByteArray saved = s.saveFile();
        QVERIFY2(saved.contains("%GIF 13 "), qPrintable(name));
        for (int opening = 0; opening < 2; ++opening) {
          s.open(s.window->DataFileName());
          s.setRedraw(redraw);
          QVERIFY2(s.boxes.shown.empty(), qPrintable(name + QLatin1Char(' ') + s.boxes.texts().join('|')));
          QVERIFY2(Session::planLines().isEmpty(), qPrintable(name));
          QVERIFY2(s.saveFile() == saved, qPrintable(name + QLatin1Char(' ') + Difference(s.saveFile(), saved)));
        }
      }
    }
  }
};

QX_TEST_MAIN_ON_SCREEN(TestUndoWithoutLines, 1280, 900)
#include "test_undo_without_lines.moc"
