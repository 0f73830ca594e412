// The drawing entries ("%ATRI" lines) of a data file saved after 計算開始 of
// a bridge-length block, opened again and saved unchanged, are the same
// lines byte for byte, the kind in columns 21-22 included; with the
// automatic redraw on and off, through the real windows and library.
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "all_forms.h"
#include "bridge_length_input.h"
#include "bridgelength/frm_block_select.h"
#include "bridgelength/frm_pelux.h"
#include "definition_session.h"
#include "foundation/file_dialog.h"
#include "foundation/per_block_dialog.h"
#include "foundation/spread_grid.h"
#include "gui_test_support.h"
#include "mainwindow/mdi_form1.h"

using namespace qxgui;

namespace {

struct Session : qxtest::DefinitionSession {
  Session(const char* dataFile, bool redraw) : DefinitionSession(RegisterAllForms, QString::fromLatin1(dataFile)) {
    setRedraw(redraw);
  }
  ~Session() { closeOpenWindows(); }

  // 橋長決定 › 入力 of the block of row `row`, the worked case typed, 計算開始.
  bool calculate(int row) { return bridgelengthtest::calculateWorkedCase(*this, row); }

  // 名前を付けて保存 as `path`: the file's "%ATRI" lines.
  QByteArrayList saveAs(const QString& path) {
    QFile::remove(path);
    const FileDialogHandler previous = SetFileDialogHandler([&path](const FileDialogRequest&, bool&) { return path; });
    window->mnuNewSave_Click();
    SetFileDialogHandler(previous);
    settle();
    QByteArrayList entries;
    for (const QByteArray& line : qxtest::fileBytes(path).split('\n'))
      if (line.startsWith("%ATRI")) entries << line;
    return entries;
  }
};

}  // namespace

class TestDrawingEntriesReadBack : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { qputenv("QUIMBLEX_PROGRAM_MODE", "2"); }
  void cleanupTestCase() { qunsetenv("QUIMBLEX_PROGRAM_MODE"); }

  void aCalculatedBlockSavesItsEntriesAsTheyReadBack() {
    // bridge_length_road.qxa: the block's lines are new; bridge_length_input.qxa
    // has drawing entries of them (B1 in colour FF, line style 2).
    for (const char* file : {"bridge_length_road.qxa", "bridge_length_input.qxa"}) {
      for (const bool redraw : {false, true}) {
        const QString name = QString::fromLatin1(file) + (redraw ? QStringLiteral(" (自動更新)") : QString());
        Session s(file, redraw);
        QVERIFY2(s.calculate(1), qPrintable(name + QLatin1Char(' ') + s.boxes.texts().join('|')));
        const QString saved = s.temp.path() + QStringLiteral("/saved.qxa");
        const QByteArrayList entries = s.saveAs(saved);
        QVERIFY2(!entries.isEmpty(), qPrintable(name));
        s.openFile(saved);
        Session::settle();
        const QByteArrayList again = s.saveAs(s.temp.path() + QStringLiteral("/again.qxa"));
        QVERIFY2(s.boxes.shown.empty(), qPrintable(name + QLatin1Char(' ') + s.boxes.texts().join('|')));
        QVERIFY2(again == entries, qPrintable(name + QLatin1Char(' ') +
                                             qxtest::firstDifference(again.join('\n'), entries.join('\n'))));
      }
    }
  }
};

QX_TEST_MAIN_ON_SCREEN(TestDrawingEntriesReadBack, 1280, 900)
#include "test_drawing_entries_read_back.moc"
