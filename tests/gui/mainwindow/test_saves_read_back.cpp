// Every save reads back to itself: a data file saved after an opening, a
// look, a store, 戻, 進 or a calculation, opened again (the program reads
// it afresh, as a user's 開く does) and saved unchanged, is the same file
// byte for byte, its view lines ("%GIF ") and drawing entries ("%ATRI")
// included; with the automatic redraw on and off. What a reading works out
// anew (the drawing's extent, the frame of a view never drawn, the kind of
// a drawing entry) is saved as the reading works it out.
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTest>

#include <functional>

#include "all_forms.h"
#include "../bridgelength/bridge_length_input.h"
#include "definition_session.h"
#include "foundation/file_dialog.h"
#include "foundation/per_block_dialog.h"
#include "foundation/spread_grid.h"
#include "bridgelength/frm_block_select.h"
#include "bridgelength/frm_pelux.h"
#include "gui_test_support.h"
#include "mainwindow/mdi_form1.h"

using namespace qxgui;

namespace {

struct Session : qxtest::DefinitionSession {
  Session(const QString& dataFile, bool redraw) : DefinitionSession(RegisterAllForms, dataFile) { setRedraw(redraw); }
  ~Session() { closeOpenWindows(); }

  bool typeLine(const QString& name, const QString& y) { return typeStraightLine(name, y) && boxes.shown.empty(); }

  // The data tree's popup 削除 of the line `name`, はい.
  bool deleteLine(const QString& name) {
    boxes.answers.push_back(MsgAnswer::Yes);
    const bool done = treeCommand(name, "TreeRClick_del");
    boxes.clear();
    return done;
  }

  // 名前を付けて保存 into the test's folder as `file`: the file's bytes.
  QByteArray saveAs(const QString& file) {
    const QString path = temp.path() + QLatin1Char('/') + file;
    QFile::remove(path);
    const FileDialogHandler previous =
        SetFileDialogHandler([&path](const FileDialogRequest&, bool&) { return path; });
    window->mnuNewSave_Click();
    SetFileDialogHandler(previous);
    settle();
    return qxtest::fileBytes(path);
  }

  // The saved file `file` opened with 開く and saved unchanged as `again`.
  QByteArray readBack(const QString& file, const QString& again) {
    openFile(temp.path() + QLatin1Char('/') + file);
    settle();
    return saveAs(again);
  }

  // 橋長決定 › 入力 of the block of row `row`, the worked case typed, 計算開始.
  bool calculateBridgeLength(int row) { return bridgelengthtest::calculateWorkedCase(*this, row); }
};

// The lines in which two saves differ, each as [first] [second].
QString Differences(const QByteArray& a, const QByteArray& b) {
  const QByteArrayList x = a.split('\n'), y = b.split('\n');
  QStringList lines;
  for (qsizetype i = 0; i < std::max(x.size(), y.size()); ++i)
    if (x.value(i) != y.value(i))
      lines << QStringLiteral("[%1] [%2]").arg(QString::fromLatin1(x.value(i).trimmed()),
                                             QString::fromLatin1(y.value(i).trimmed()));
  return lines.join(QLatin1Char(' '));
}

QString CaseName(const char* name, bool redraw) {
  return QString::fromUtf8(name) + (redraw ? QStringLiteral(" (自動更新)") : QString());
}

}  // namespace

class TestSavesReadBack : public QObject {
  Q_OBJECT

 private slots:
  void everySaveReadsBackToItself() {
    struct Case {
      const char* name;
      const char* dataFile;  // empty: the program started without a file
      bool bridgeLength;
      // The actions before the save; false when one could not be done.
      std::function<bool(Session&)> act;
    };
    const auto undo = [](Session& s) {
      s.undoButton();
      return s.boxes.shown.empty();
    };
    const auto redo = [](Session& s) {
      s.redoButton();
      return s.boxes.shown.empty();
    };
    const auto menu = [](const char* item) {
      return [item](Session& s) {
        s.window->menuItem(QLatin1String(item))->trigger();
        return true;
      };
    };
    const auto line = [](Session& s) { return s.typeLine(QStringLiteral("A2"), QStringLiteral("30")); };
    const auto deleteA1 = [](Session& s) { return s.deleteLine(QStringLiteral("A1")); };
    const Case cases[] = {
        {"開く", "one_line.qxa", false, [](Session&) { return true; }},
        {"開く", "widening_on_widening.qxa", false, [](Session&) { return true; }},
        {"ｲﾒｰｼﾞﾋﾞｭｰ更新", "one_line.qxa", false, menu("mnuredraw")},
        {"ｲﾒｰｼﾞﾋﾞｭｰ初期化 はい", "addlines.qxa", false,
         [=](Session& s) {
           s.boxes.answers.push_back(MsgAnswer::Yes);
           menu("mnuimagedraw")(s);
           const bool asked = s.boxes.shown.size() == 1;
           s.boxes.clear();
           return asked;
         }},
        {"ｲﾒｰｼﾞﾋﾞｭｰ全図表示", "addlines.qxa", false, menu("mnu_allimvdisplay")},
        {"独立ﾗｲﾝ 確定", "one_line.qxa", false, line},
        {"独立ﾗｲﾝ 確定 › 戻", "one_line.qxa", false, [=](Session& s) { return line(s) && undo(s); }},
        {"独立ﾗｲﾝ 確定 › 戻 › 進", "one_line.qxa", false,
         [=](Session& s) { return line(s) && undo(s) && redo(s); }},
        {"ﾂﾘｰ 削除 (only line)", "one_line.qxa", false, deleteA1},
        {"ﾂﾘｰ 削除 › 戻", "one_line.qxa", false, [=](Session& s) { return deleteA1(s) && undo(s); }},
        {"新規 › 独立ﾗｲﾝ", "", false, line},
        {"新規 › 独立ﾗｲﾝ › 戻", "", false, [=](Session& s) { return line(s) && undo(s); }},
        {"新規 › 独立ﾗｲﾝ › 戻 › 進", "", false, [=](Session& s) { return line(s) && undo(s) && redo(s); }},
        {"橋長 計算開始", "bridge_length_road.qxa", true,
         [](Session& s) { return s.calculateBridgeLength(1); }},
        {"橋長 計算開始 (描画設定のあるﾌｧｲﾙ)", "bridge_length_input.qxa", true,
         [](Session& s) { return s.calculateBridgeLength(1); }},
        {"橋長 計算開始 › 戻", "bridge_length_road.qxa", true,
         [=](Session& s) { return s.calculateBridgeLength(1) && undo(s); }},
    };
    // Every case is tried; the failures are named together.
    QStringList failures;
    for (const bool redraw : {false, true}) {
      for (const Case& c : cases) {
        const QString name = CaseName(c.name, redraw);
        const qxtest::BridgeLengthProgram program(c.bridgeLength);
        Session s(QString::fromLatin1(c.dataFile), redraw);
        if (!c.act(s)) {
          failures << name + QLatin1Char(' ') + s.boxes.texts().join('|');
          continue;
        }
        const QByteArray saved = s.saveAs(QStringLiteral("saved.qxa"));
        const QByteArray again = s.readBack(QStringLiteral("saved.qxa"), QStringLiteral("again.qxa"));
        if (saved.isEmpty() || !s.boxes.shown.empty())
          failures << name + QLatin1Char(' ') + s.boxes.texts().join('|');
        else if (again != saved)
          failures << name + QStringLiteral(": ") + Differences(again, saved);
      }
    }
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
  }

  // A store saved before, after, after 戻 and after 進: the saves after 戻
  // and 進 are those before and after it, byte for byte, and each reads
  // back to itself.
  void storesGiveBackTheirSavesThroughUndoAndRedo() {
    struct Case {
      const char* name;
      const char* dataFile;
      bool bridgeLength;
      std::function<bool(Session&)> store;
      // The save before the store made in a session of its own, started the
      // same way, so that the store's session saves nothing before it.
      bool beforeApart = false;
    };
    const Case cases[] = {
        {"独立ﾗｲﾝ A2", "one_line.qxa", false,
         [](Session& s) { return s.typeLine(QStringLiteral("A2"), QStringLiteral("30")); }},
        {"ﾂﾘｰ 削除 A1 (the only line)", "one_line.qxa", false,
         [](Session& s) { return s.deleteLine(QStringLiteral("A1")); }},
        {"新規 › 独立ﾗｲﾝ A1", "", false,
         [](Session& s) { return s.typeLine(QStringLiteral("A1"), QStringLiteral("0")); }},
        {"新規 › 独立ﾗｲﾝ A1 (保存は後だけ)", "", false,
         [](Session& s) { return s.typeLine(QStringLiteral("A1"), QStringLiteral("0")); }, true},
        {"橋長 計算開始", "bridge_length_road.qxa", true, [](Session& s) { return s.calculateBridgeLength(1); }},
    };
    QStringList failures;
    for (const bool redraw : {false, true}) {
      for (const Case& c : cases) {
        const QString name = CaseName(c.name, redraw);
        const qxtest::BridgeLengthProgram program(c.bridgeLength);
        QByteArray before;
        if (c.beforeApart) {
          Session apart(QString::fromLatin1(c.dataFile), redraw);
          before = apart.saveAs(QStringLiteral("before.qxa"));
        }
        Session s(QString::fromLatin1(c.dataFile), redraw);
        if (c.beforeApart) {
          QFile file(s.temp.path() + QStringLiteral("/before.qxa"));
          if (!file.open(QIODevice::WriteOnly) || file.write(before) != before.size()) failures << name;
        } else {
          before = s.saveAs(QStringLiteral("before.qxa"));
        }
        if (!c.store(s)) {
          failures << name + QLatin1Char(' ') + s.boxes.texts().join('|');
          continue;
        }
        const QByteArray after = s.saveAs(QStringLiteral("after.qxa"));
        s.undoButton();
        const QByteArray undone = s.saveAs(QStringLiteral("undone.qxa"));
        s.redoButton();
        const QByteArray redone = s.saveAs(QStringLiteral("redone.qxa"));
        if (!s.boxes.shown.empty()) failures << name + QLatin1Char(' ') + s.boxes.texts().join('|');
        if (after == before) failures << name + QStringLiteral(": the store saves nothing new");
        if (undone != before) failures << name + QStringLiteral(" 戻: ") + Differences(undone, before);
        if (redone != after) failures << name + QStringLiteral(" 進: ") + Differences(redone, after);
        for (const char* file : {"before.qxa", "after.qxa", "undone.qxa", "redone.qxa"}) {
          const QByteArray saved = qxtest::fileBytes(s.temp.path() + QLatin1Char('/') + QLatin1String(file));
          const QByteArray again = s.readBack(QLatin1String(file), QStringLiteral("again.qxa"));
          if (again != saved)
            failures << name + QLatin1Char(' ') + QLatin1String(file) + QStringLiteral(" 開く 保存: ") +
                            Differences(again, saved);
        }
      }
    }
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
  }
};

QX_TEST_MAIN_ON_SCREEN(TestSavesReadBack, 1280, 900)
#include "test_saves_read_back.moc"
