// The drawing entries ("%ATRI") of the lines that the plan view does not
// show: in the bridge-length program the plan draws the lines of one block,
// and the data set keeps the entries of the others (their line types set in
// ﾗｲﾝ･ｸﾛｽ属性設定 included) through an opening, a save, a change of its own,
// 戻 and 進, with the automatic redraw on and off. The road of the bridge-
// length tests: two blocks calculated, the first one's lines named with "A"
// in front, the second one's with "B".
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "../bridgelength/bridge_length_input.h"
#include "all_forms.h"
#include "bridgelength/frm_block_name.h"
#include "bridgelength/frm_block_select.h"
#include "bridgelength/frm_pelux.h"
#include "definition_session.h"
#include "dxf_session.h"
#include "foundation/file_dialog.h"
#include "foundation/per_block_dialog.h"
#include "foundation/spread_grid.h"
#include "gui_test_support.h"
#include "mainwindow/mdi_form1.h"

using namespace qxgui;

namespace {

struct Session : qxtest::DxfSession {
  using DxfSession::DxfSession;
  // 橋長決定 › 入力... of the block in row `row` (0 the basic block): the
  // worked case, the lines it makes named with `prefix` in front, 計算開始.
  bool calculate(int row, const QString& prefix) {
    frmBlockSelect* select = frmBlockSelect::ShowFor(window.get(), QStringLiteral("FRMPELUX"));
    qxtest::showActive(select);
    QTableWidget* view = select->vaSpread1->view();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(row, 2)).center());
    qxtest::clickOn(select->Command1[1]);
    auto* form = qobject_cast<frmpelux*>(OpenPerBlockDialog(QStringLiteral("frmpelux")));
    if (!form) return false;
    qxtest::showActive(form);
    bridgelengthtest::typeNames(form);
    // Names 7 and after are the lines the calculation makes.
    for (int k = 7; k <= 23; ++k)
      form->txtLine[std::size_t(k)]->setText(prefix + QString::fromLatin1(bridgelengthtest::kNames[k]));
    qxtest::clickOn(form->command_next);
    if (form->wizard_step != 2) return false;
    bridgelengthtest::typeConditions(form);
    qxtest::clickOn(form->command_next);
    return boxes.shown.empty();
  }
  // ブロック選択 › ブロック追加 with the title typed, 確定.
  void addBlock(const QString& title) {
    frmBlockSelect* select = frmBlockSelect::ShowFor(window.get(), QStringLiteral("FRMPELUX"));
    QTimer::singleShot(0, [title] {
      auto* dialog = qobject_cast<frmBlockName*>(QApplication::activeModalWidget());
      if (!dialog) return;
      qxtest::typeInto(dialog->txtBlockName, title);
      dialog->cmdOK->click();
      if (dialog->isVisible()) dialog->cmdCancel->click();
    });
    select->Command1[0]->click();
    select->close();
    settle();
  }
  // 名前を付けて保存 to `path`.
  QByteArray saveAs(const QString& path) {
    QFile::remove(path);
    const FileDialogHandler previous = SetFileDialogHandler([path](const FileDialogRequest&, bool&) { return path; });
    window->mnuNewSave_Click();
    SetFileDialogHandler(previous);
    return qxtest::fileBytes(path);
  }
  // 上書き保存, then the file's bytes.
  QByteArray save() {
    window->mnuSaveFile_Click();
    return qxtest::fileBytes(window->DataFileName());
  }
  void undo() { window->mnuundo_Click(); }
  void redo() { window->mnuredo_Click(); }
};

// The drawing entries of a data file, in their order, their kinds (columns
// 21-22, which the save writes as the block it calculated last finds the
// name) left out.
QByteArrayList Entries(const QByteArray& file) {
  QByteArrayList entries;
  for (const QByteArray& line : file.split('\n'))
    if (line.startsWith("%ATRI")) entries << line.trimmed().replace(20, 2, "  ");
  return entries;
}
// The entry of the name, or an empty text.
QByteArray EntryOf(const QByteArray& file, const char* name) {
  const QByteArray key = "%ATRI" + QByteArray(name).leftJustified(5, ' ');
  for (const QByteArray& entry : Entries(file))
    if (entry.startsWith(key)) return entry;
  return {};
}
// The line type of an entry (columns 34-35), 0 when there is no entry.
int LineType(const QByteArray& entry) { return entry.size() < 35 ? 0 : entry.mid(33, 2).trimmed().toInt(); }

}  // namespace

class TestDrawingEntriesOfEveryBlock : public QObject {
  Q_OBJECT

 private slots:
  // Two blocks calculated and BB1 of the second drawn dashed: the save holds
  // the entries of both blocks' lines. Opened again (the plan shows the
  // first block's lines), saved, changed (CL dashed), 戻 and 進: every save
  // keeps the entries of the other block, BB1 dashed.
  void theEntriesOfAnotherBlockStay() {
    qxtest::BridgeLengthProgram program;
    for (const bool redraw : {true, false}) {
      const QString name = redraw ? QStringLiteral("(自動更新)") : QStringLiteral("(手動更新)");
      QByteArray first;
      QString path;
      {
        Session s(QStringLiteral("bridge_length_road.qxa"), redraw);
        QVERIFY2(s.calculate(1, QStringLiteral("A")), qPrintable(name));
        s.addBlock(QStringLiteral("BLOCK TWO"));
        QVERIFY2(s.calculate(2, QStringLiteral("B")), qPrintable(name));
        QVERIFY2(s.setLineType(QStringLiteral("BB1"), QStringLiteral("破線")), qPrintable(name + s.boxes.texts().join('|')));
        path = s.temp.path() + QStringLiteral("/../two_blocks.QXA");
        first = s.saveAs(path);
      }
      QCOMPARE(LineType(EntryOf(first, "BB1")), 2);
      QCOMPARE(LineType(EntryOf(first, "BA1")), 1);
      QCOMPARE(LineType(EntryOf(first, "AB1")), 1);
      QCOMPARE(LineType(EntryOf(first, "CL")), 1);
      const int count = int(Entries(first).size());
      QVERIFY2(count >= 6 + 2 * 17, qPrintable(QString::number(count)));

      Session s(QDir(qxtest::testData(QString())).relativeFilePath(path), redraw);
      const QByteArray opened = s.save();
      QVERIFY2(Entries(opened) == Entries(first),
               qPrintable(name + QStringLiteral(" %1 entries").arg(Entries(opened).size())));
      QVERIFY2(s.setLineType(QStringLiteral("CL"), QStringLiteral("破線")), qPrintable(name + s.boxes.texts().join('|')));
      const QByteArray changed = s.save();
      QCOMPARE(LineType(EntryOf(changed, "CL")), 2);
      QCOMPARE(LineType(EntryOf(changed, "BB1")), 2);
      QCOMPARE(Entries(changed).size(), count);
      s.undo();
      QVERIFY2(s.save() == opened, qPrintable(name + QStringLiteral(" 戻")));
      s.redo();
      QVERIFY2(s.save() == changed, qPrintable(name + QStringLiteral(" 進")));
      QVERIFY2(s.boxes.shown.empty(), qPrintable(name + s.boxes.texts().join('|')));
      QFile::remove(path);
    }
  }
};

QTEST_MAIN(TestDrawingEntriesOfEveryBlock)
#include "test_drawing_entries_of_every_block.moc"
