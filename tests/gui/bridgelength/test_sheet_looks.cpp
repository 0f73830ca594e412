// The looks of the bridge-length program change no data: with two
// calculated blocks (the block "    1" of the bridge-length road calculated,
// copied as "    2" and the copy calculated) and the data saved, the result
// sheet of either block or of the basic block (橋長決定 › 結果表示... ›
// the block › ブロック選択), the sheet made again by the result window,
// and the input looked at and closed, leave the exit without a question,
// no step to undo, and a save byte for byte the one before; also with the
// data file opened again, where the plan view shows the basic block and a
// line of the data set has drawing settings of its own.
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <functional>

#include "all_forms.h"
#include "bridge_length_input.h"
#include "bridgelength/frm_block_name.h"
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
  explicit Session(const char* dataFile) : DefinitionSession(RegisterAllForms, QString::fromLatin1(dataFile)) {
    boxes.clear();
  }
  ~Session() {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (widget != window.get() && widget->isVisible() && widget->parentWidget()) widget->close();
    settle();
  }
  // The menu item's block selection, the block of grid row `row` (0 the
  // basic block) clicked and ブロック選択.
  frmBlockSelect* choose(const char* menuItem, int row) { return bridgelengthtest::chooseBlock(*this, menuItem, row); }
  // 入力... for the block, the worked case typed and calculated.
  bool calculate(int row) { return bridgelengthtest::calculateWorkedCase(*this, row); }
  // ブロックコピー of the block "    1", its proposed title taken.
  bool copyTheBlock() {
    window->menuItem(QStringLiteral("mnuPELUX_Input"))->trigger();
    frmBlockSelect* select = shown<frmBlockSelect>();
    if (!select) return false;
    QTableWidget* view = select->vaSpread1->view();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(1, 2)).center());
    QTimer::singleShot(0, [] {
      if (auto* dialog = qobject_cast<frmBlockName*>(QApplication::activeModalWidget())) dialog->cmdOK->click();
    });
    select->Command1[3]->click();
    const bool copied = view->rowCount() == 3;
    select->close();
    settle();
    return copied;
  }
  // ｵﾌﾟｼｮﾝ › QUIMBLEX用ﾌｧｲﾙ作成 into the temporary folder: the file written.
  bool writeQxaFile() {
    const QString path = temp.path() + QStringLiteral("/written.QXA");
    QFile::remove(path);
    const qxgui::FileDialogHandler previous =
        qxgui::SetFileDialogHandler([&path](const qxgui::FileDialogRequest&, bool&) { return path; });
    window->menuItem(QStringLiteral("mnu_writeqxafile"))->trigger();
    qxgui::SetFileDialogHandler(previous);
    settle();
    return QFile::exists(path);
  }
  QByteArray save() {
    window->mnuSaveFile_Click();
    return qxtest::fileBytes(window->DataFileName());
  }
};

const QString kFileWritten = QStringLiteral("ファイルを作成しました。");
const QString kNoResult = QStringLiteral(
    "このデータは、まだ橋長決定計算をしていません。\r\n"
    "橋長決定の入力画面で[計算開始]ボタンを押して下さい。");

}  // namespace

class TestSheetLooks : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { qputenv("QUIMBLEX_PROGRAM_MODE", "2"); }
  void cleanupTestCase() { qunsetenv("QUIMBLEX_PROGRAM_MODE"); }

  void looksChangeNothing() {
    struct Case {
      const char* name;
      std::function<bool(Session&)> look;
      QStringList boxes;
      bool reopened = false;  // the saved data file opened again before the look
      // bridge_length_input.qxa has the block "    1" with its input and a
      // drawing setting of its line B1 (colour, style): with the data file
      // opened again the basic block is the chosen one, the plan view shows
      // it, and the look draws the other block.
      const char* dataFile = "bridge_length_road.qxa";
    };
    const auto sheetOf = [](int row) {
      return [row](Session& s) { return s.choose("mnuPelux_Result", row) != nullptr; };
    };
    const Case cases[] = {
        {"結果表示 › 2つ目のﾌﾞﾛｯｸ", sheetOf(2), {}},
        {"結果表示 › 1つ目のﾌﾞﾛｯｸ", sheetOf(1), {}},
        {"結果表示 › 基本ﾌﾞﾛｯｸ", sheetOf(0), {kNoResult}},
        {"結果表示 › 2つ目 › 作り直し",
         [](Session& s) {
           if (!s.choose("mnuPelux_Result", 2)) return false;
           s.window->PELUXResultFormShow();
           return true;
         },
         {}},
        {"結果表示 › 2つ目 › QUIMBLEX用ﾌｧｲﾙ作成",
         [](Session& s) {
           if (!s.choose("mnuPelux_Result", 2)) return false;
           return s.writeQxaFile();
         },
         {kFileWritten}},
        {"QUIMBLEX用ﾌｧｲﾙ作成", [](Session& s) { return s.writeQxaFile(); }, {kFileWritten}},
        {"開き直し › 結果表示 › 2つ目のﾌﾞﾛｯｸ", sheetOf(2), {}, true},
        {"開き直し › 結果表示 › 1つ目のﾌﾞﾛｯｸ", sheetOf(1), {}, true},
        {"開き直し › QUIMBLEX用ﾌｧｲﾙ作成", [](Session& s) { return s.writeQxaFile(); }, {kFileWritten}, true},
        {"描画設定 › 開き直し › 結果表示 › 2つ目のﾌﾞﾛｯｸ", sheetOf(2), {}, true, "bridge_length_input.qxa"},
        {"描画設定 › 開き直し › 結果表示 › 1つ目のﾌﾞﾛｯｸ", sheetOf(1), {}, true, "bridge_length_input.qxa"},
        {"描画設定 › 開き直し › 結果表示 › 2つ目 › QUIMBLEX用ﾌｧｲﾙ作成",
         [](Session& s) {
           if (!s.choose("mnuPelux_Result", 2)) return false;
           return s.writeQxaFile();
         },
         {kFileWritten}, true, "bridge_length_input.qxa"},
        {"入力 › 2つ目 › 閉じる",
         [](Session& s) {
           if (!s.choose("mnuPELUX_Input", 2)) return false;
           auto* form = qobject_cast<frmpelux*>(OpenPerBlockDialog(QStringLiteral("frmpelux")));
           if (!form) return false;
           qxtest::showActive(form);
           qxtest::clickOn(form->command_close);
           Session::settle();
           return !form->isVisible();
         },
         {}},
    };
    for (const bool redraw : {true, false})
    for (const Case& c : cases) {
      const QString name = QString::fromUtf8(c.name) + (redraw ? QString() : QStringLiteral(" (自動更新なし)"));
      Session s(c.dataFile);
      s.setRedraw(redraw);
      QVERIFY2(s.calculate(1), qPrintable(name + QLatin1Char(' ') + s.boxes.texts().join('|')));
      QVERIFY2(s.copyTheBlock(), qPrintable(name));
      QVERIFY2(s.calculate(2), qPrintable(name + QLatin1Char(' ') + s.boxes.texts().join('|')));
      QByteArray saved = s.save();
      if (c.reopened) {
        s.window->DataFileOpen(s.window->DataFileName());
        QVERIFY2(s.boxes.texts().isEmpty(), qPrintable(name + QLatin1Char(' ') + s.boxes.texts().join('|')));
        QVERIFY2(!s.window->DataSetChanged(), qPrintable(name));
        saved = s.savedDataSet();
      }
      const int steps = s.snapshots();
      QVERIFY2(c.look(s), qPrintable(name));
      Session::settle();
      QVERIFY2(s.boxes.texts() == c.boxes, qPrintable(name + QLatin1Char(' ') + s.boxes.texts().join('|')));
      s.boxes.clear();
      QVERIFY2(s.savedDataSet() == saved, qPrintable(name + QLatin1Char(' ') + qxtest::firstDifference(s.savedDataSet(), saved)));
      QVERIFY2(!s.window->DataSetChanged(), qPrintable(name));
      // The question's comparison stores the drawing settings of the plan
      // view's lines: the save after it is still the one before the look.
      QVERIFY2(s.savedDataSet() == saved, qPrintable(name + QLatin1Char(' ') + qxtest::firstDifference(s.savedDataSet(), saved)));
      QVERIFY2(s.snapshots() == steps, qPrintable(name));
      // ﾌｧｲﾙ › 終了 asks nothing (answered キャンセル, were it asked).
      s.boxes.answers.push_back(MsgAnswer::Cancel);
      s.window->close();
      QVERIFY2(s.boxes.texts().isEmpty(), qPrintable(name + QLatin1Char(' ') + s.boxes.texts().join('|')));
    }
  }
};

QX_TEST_MAIN_ON_SCREEN(TestSheetLooks, 1280, 900)
#include "test_sheet_looks.moc"
