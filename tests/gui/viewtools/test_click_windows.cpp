// The windows a click into the plan view opens and the item dialogs, driven
// as a user drives them against the real library: the click list with its
// hand-over and delete, the crossing-point pick and its result text, the
// rename dialog, the attribute table and the drawing information of one item.
#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <cmath>
#include <functional>

#include "foundation/call_layer.h"
#include "foundation/gui_state.h"
#include "foundation/library_binding.h"
#include "foundation/spread_grid.h"
#include "gui_test_support.h"
#include "planinput/frm_dokuritu.h"
#include "planview/plot_line_table.h"
#include "view_tools_window.h"
#include "viewtools/cls_koten.h"
#include "viewtools/frm_crossing_point.h"
#include "viewtools/frm_line_click.h"
#include "viewtools/frm_line_information.h"
#include "viewtools/frm_line_rename.h"
#include "viewtools/frm_lineoption.h"
#include "viewtools/tool_windows.h"
#include "viewtools/view_names.h"
#include "viewtools/view_tools_state.h"

using namespace qxgui;
using qxtest::ViewToolsWindow;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The text the modal result window shows for the action, closed with Enter.
QString ResultText(const std::function<void()>& action) {
  QString text;
  QTimer::singleShot(0, [&text] {
    if (auto* result = qobject_cast<frmCrossingPointResult*>(QApplication::activeModalWidget())) {
      text = result->Text1->toPlainText();
      QTest::keyClick(result, Qt::Key_Return);
    }
  });
  action();
  return text;
}

QStringList Listed(const QListWidget* list) {
  QStringList names;
  for (int i = 0; i < list->count(); ++i) names << list->item(i)->text();
  return names;
}

QStringList Column(const SpreadGrid* grid, int col) {
  QStringList texts;
  for (int r = 1; r <= grid->maxRows(); ++r) texts << grid->text(col, r);
  return texts;
}

bool IsLine(const char* name) {
  int32_t list = 1;
  TextArg field = TextArg::name(QString::fromUtf8(name));
  return qx().LNCHK(field.data(), &list) == 0;
}

const PlotLineTable::DisplayState& ItemDisplay(const char* name) {
  return PlotLines().Display(FindViewItem(QString::fromUtf8(name)));
}

QByteArray Bytes(const LineNameBytes& name) { return QByteArray(name.data(), int(name.size())); }

// The window's title bar shows the main window's own picture.
bool ShowsProgramIcon(QWidget* form, const MDIForm1& window) {
  const QIcon shown = FrameOf(form)->windowIcon();
  return !window.windowIcon().isNull() && shown.cacheKey() == window.windowIcon().cacheKey();
}

// The attribute table opened from the menu.
frmLineInformation* OpenAttributeTable(const ViewToolsWindow& tools) {
  tools.window->menuItem(QStringLiteral("mnu_lineinformation"))->trigger();
  return qobject_cast<frmLineInformation*>(viewToolsState().lineInformation.data());
}

// The drawing information of the first item the click list shows for a
// click at a plan point; null when the list shows none.
frm_lineoption* OpenDrawingInformation(const ViewToolsWindow& tools, double X, double Y) {
  tools.Click(X, Y);
  frmLineClick* list = frmLineClick::loaded();
  if (!list || list->List1->count() == 0) return nullptr;
  QTest::mouseClick(list->Command1[3], Qt::LeftButton);
  return frm_lineoption::loaded();
}

// Runs the action, cancelling the colour dialog it opens; false when none opened.
bool CancelColourDialog(const std::function<void()>& action) {
  bool opened = false;
  QTimer::singleShot(0, [&opened] {
    if (auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget())) {
      opened = true;
      dialog->reject();
    }
  });
  action();
  return opened;
}

}  // namespace

class TestClickWindows : public QObject {
  Q_OBJECT

 private slots:
  // A click 0.4 m beside MAIN and 1.2 m beside B lists both, MAIN first; a
  // double click hands MAIN to the name box that was being filled; "削除"
  // asks and deletes B.
  void clickList() {
    ViewToolsWindow tools;
    QVERIFY(tools.ready());
    tools.window->menuItem(QStringLiteral("mnuDokuritu"))->trigger();
    auto* dokuritu = tools.window->findChild<frmDokuritu*>();
    QVERIFY(dokuritu);
    QVERIFY(qxtest::showActive(dokuritu));
    dokuritu->txtLineName->setFocus();
    QTRY_COMPARE(guiState().lastInputControl.data(), static_cast<QWidget*>(dokuritu->txtLineName));
    // The click goes into the main window's plan view.
    QVERIFY(qxtest::showActive(tools.window.get()));
    tools.Click(48.8, 0.4);
    frmLineClick* list = frmLineClick::loaded();
    QVERIFY(list);
    QCOMPARE(Listed(list->List1), (QStringList{"MAIN ", "B    "}));
    QCOMPARE(list->windowTitle(), QStringLiteral("ｸﾘｯｸ選択"));
    QVERIFY(ShowsProgramIcon(list, *tools.window));
    list->List1->setCurrentRow(0);
    list->List1_DblClick();
    QTRY_COMPARE(dokuritu->txtLineName->text(), QStringLiteral("MAIN"));
    QVERIFY(!guiState().pickedName.pending);
    QTRY_VERIFY(!frmLineClick::loaded());

    tools.boxes.clear();
    tools.Click(48.8, 0.4);
    list = frmLineClick::loaded();
    QVERIFY(list);
    list->List1->setCurrentRow(1);
    tools.boxes.answers.push_back(MsgAnswer::Yes);
    QTest::mouseClick(list->Command2[2], Qt::LeftButton);
    QVERIFY(!tools.boxes.shown.empty());
    QCOMPARE(tools.boxes.shown.front().text, QStringLiteral("\"B    \"を削除します。"));
    QCOMPARE(tools.boxes.shown.front().title, QStringLiteral("ｸﾘｯｸ選択"));
    QVERIFY(!IsLine("B"));
    QCOMPARE(FindViewItem(QStringLiteral("B")), int16_t(-999));
    QTRY_VERIFY(!frmLineClick::loaded());

    // Highlight and zoom on the chosen name; a second click replaces the list.
    tools.Click(79.8, 0.2);
    list = frmLineClick::loaded();
    QVERIFY(list);
    QVERIFY(Listed(list->List1).contains(QStringLiteral("MAIN ")));
    list->List1->setCurrentRow(Listed(list->List1).indexOf(QStringLiteral("C    ")));
    const float before = PlanView().ViewScale;
    QTest::mouseClick(list->Command1[5], Qt::LeftButton);
    QVERIFY(PlanView().ViewScale > before * 10);
    QVERIFY(PlotLines().LineHighlight(FindViewItem(QStringLiteral("C"))));
    QVERIFY(!PlotLines().LineHighlight(FindViewItem(QStringLiteral("MAIN"))));
    QVERIFY(frmLineClick::loaded());
  }

  // The pair near (50.5, 0.5) recorded, then the crossing of MAIN and C
  // near (79.5, 0.5) shown with the length from it; with the data set opened again the
  // recorded part is gone.
  void crossingPick() {
    ViewToolsWindow tools;
    QVERIFY(tools.ready());
    tools.window->menuItem(QStringLiteral("mnukoten"))->trigger();
    // Beside the crossing of MAIN and B, nearer to MAIN (at (50.5, 0.5) the
    // two are equally near and their order is a matter of rounding).
    tools.Click(50.6, 0.4);
    frmCrossingPointClick* pick = frmCrossingPointClick::loaded();
    QVERIFY(pick && ShowsProgramIcon(pick, *tools.window));
    QVERIFY(pick);
    QCOMPARE(pick->vaSpread1->maxRows(), 1);
    QCOMPARE(pick->vaSpread1->text(1, 1), QStringLiteral("MAIN "));
    QCOMPARE(pick->vaSpread1->text(2, 1), QStringLiteral("B    "));
    QTest::mouseClick(pick->Command1[0], Qt::LeftButton);
    QCOMPARE(tools.boxes.texts(), QStringList{QStringLiteral("交点 MAIN  - B     を記録しました")});
    QCOMPARE(KotenGet().Klflg(), int16_t(1));
    QCOMPARE(KotenGet().B_Name2(), QStringLiteral("B    "));

    const QString expected = QStringLiteral(" MAIN  と C     の交点") + kCrLf + kCrLf +
                             QStringLiteral(" 座標       = ( 80.0000, 0.0000 )") + kCrLf + kCrLf +
                             QStringLiteral(" 測点 MAIN  = 4  +0.0000      ") + kCrLf +
                             QStringLiteral(" 測点 C     = 4  +0.0000      ") + kCrLf +
                             QStringLiteral(" 交角       =   90°0′0.0") + kCrLf + kCrLf;
    const QString recorded = QStringLiteral(" 長さ") + kCrLf + QStringLiteral("     MAIN  と B     の交点からの") + kCrLf +
                             QStringLiteral("     MAIN  上の長さ = 30.0000") + kCrLf +
                             QStringLiteral("     直線距離       = 30.0000");
    const auto show = [&tools] {
      tools.Click(79.6, 0.4);
      frmCrossingPointClick* window = frmCrossingPointClick::loaded();
      QVERIFY(window);
      QCOMPARE(window->vaSpread1->text(2, 1), QStringLiteral("C    "));
      QTest::mouseClick(window->Command1[1], Qt::LeftButton);
    };
    // The window shows the builder's text, lines ended by CR LF but the last.
    const auto shown = [](QString text) { return text.replace(kCrLf, QStringLiteral("\n")); };
    QCOMPARE(ResultText(show), shown(expected + recorded));
    QTRY_VERIFY(!frmCrossingPointClick::loaded());
    CrossingResult result;
    QVERIFY(frmCrossingPointResult::CalcCrossingResult(QStringLiteral("MAIN "), QStringLiteral("C    "), 79.6, 0.4, result));
    QCOMPARE(frmCrossingPointResult::MakeResultText(result), expected + recorded);
    tools.window->DataFileOpen(tools.path);
    tools.window->menuItem(QStringLiteral("mnukoten"))->trigger();
    QCOMPARE(ResultText(show), shown(expected));
    QVERIFY(frmCrossingPointResult::CalcCrossingResult(QStringLiteral("MAIN "), QStringLiteral("C    "), 79.6, 0.4, result));
    QCOMPARE(frmCrossingPointResult::MakeResultText(result), expected);
  }

  // The angle texts and the recorded part's rules.
  void resultText() {
    const struct {
      double packed;
      const char* text;
    } angles[] = {{45.30253, "45°30′25.3"}, {45.3025, "45°30′25.0"}, {45.3, "45°30′00.0"}, {45.03, "45°03′0.0"},
                  {90, "90°0′0.0"},         {0, "0°0′0.0"},         {179.59599, "179°59′59.9"}, {12.00001, "12°00′00.1"}};
    for (const auto& a : angles) QCOMPARE(frmCrossingPointResult::DmsText(a.packed), QString::fromUtf8(a.text));
    CrossingResult r;
    r.strnm1 = QStringLiteral("LA   ");
    r.strnm2 = QStringLiteral("CRA  ");
    r.x = -12.34;
    r.y = 5;
    r.Height1 = 0;
    r.StationText1 = r.StationText2 = QString(16, u' ');
    r.AngleText = QStringLiteral("90°0′0.0");
    r.Klflg = 1;
    r.SharedName = QStringLiteral("LA   ");
    r.RecName1 = QStringLiteral("LA   ");
    r.RecName2 = QStringLiteral("CRA  ");
    const QString text = frmCrossingPointResult::MakeResultText(r);
    const QStringList lines = text.split(kCrLf);
    QCOMPARE(lines.value(2), QStringLiteral(" 座標       = ( -12.3400, 5.0000 )"));
    QCOMPARE(lines.value(3), QStringLiteral(" 高さ LA    = 0.0000"));
    // The same crossing again: no length along the item, the distance 0.
    QCOMPARE(lines.mid(7), (QStringList{" 長さ", "     LA    と CRA   の交点からの", "     直線距離       = 0.0000"}));
  }

  // Renaming from the menu: every line, then every cross, in order; B
  // becomes B2 in the view's table; C cannot take MAIN's name; a name of
  // six bytes is refused as the box is left.
  void renameFromTheMenu() {
    ViewToolsWindow tools;
    QVERIFY(tools.ready());
    tools.window->menuItem(QStringLiteral("mnu_linerename"))->trigger();
    frmLineRename* rename = frmLineRename::loaded();
    QVERIFY(rename);
    QStringList items;
    for (int i = 0; i < rename->Combo1->count(); ++i) items << rename->Combo1->itemText(i);
    QCOMPARE(items, (QStringList{"B", "C", "MAIN", "K1", "K2"}));
    QCOMPARE(rename->Combo1->currentText(), QStringLiteral("B"));
    rename->Text1->setText(QStringLiteral("B2"));
    QTest::mouseClick(rename->Command1[0], Qt::LeftButton);
    QVERIFY(FindViewItem(QStringLiteral("B2")) > 0);
    QCOMPARE(FindViewItem(QStringLiteral("B")), int16_t(-999));
    QVERIFY(IsLine("B2"));
    QTRY_VERIFY(!frmLineRename::loaded());

    tools.window->menuItem(QStringLiteral("mnu_linerename"))->trigger();
    rename = frmLineRename::loaded();
    QVERIFY(rename);
    rename->Combo1->setEditText(QStringLiteral("C"));
    rename->Text1->setText(QStringLiteral("MAIN"));
    tools.boxes.clear();
    QTest::mouseClick(rename->Command1[0], Qt::LeftButton);
    QCOMPARE(tools.boxes.texts().size(), 1);
    QVERIFY2(tools.boxes.texts().front().endsWith(QStringLiteral(" は既に存在します。")), qPrintable(tools.boxes.texts().front()));
    QVERIFY(IsLine("C"));
    QVERIFY(frmLineRename::loaded());

    QVERIFY(qxtest::showActive(rename));
    rename->Text1->setFocus();
    rename->Text1->setText(QStringLiteral("あいう"));
    tools.boxes.clear();
    rename->Combo1->setFocus();
    QCOMPARE(tools.boxes.texts(), QStringList{QStringLiteral("設定する名称は半角５文字まで、全角２文字までです。")});
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(rename->Text1));
  }

  // The attribute table: lines and crosses sorted by name; the ranges a
  // line may not take, and one it may; Delete over every cell resets them.
  void attributeTable() {
    ViewToolsWindow tools;
    QVERIFY(tools.ready());
    auto* table = OpenAttributeTable(tools);
    QVERIFY(table);
    SpreadGrid* lines = table->vaSpread1;
    SpreadGrid* crosses = table->vaSpread2;
    QCOMPARE(Column(lines, 1), (QStringList{"B    ", "C    ", "MAIN "}));
    QCOMPARE(Column(crosses, 1), (QStringList{"K1   ", "K2   "}));
    QCOMPARE(lines->text(3, 3), QStringLiteral("既定色"));
    QCOMPARE(lines->comboCount(8, 3), 3);
    QCOMPARE(crosses->comboCount(8, 1), 1);
    const struct {
      const char* start;
      const char* end;
      const char* message;
    } refused[] = {{"B", "C", "ﾗｲﾝの描画範囲名称が無効です。"}, {"K1", "K1", "描画範囲の始終点名称が同名です。"},
                   {"K1", "", "描画範囲の終点名称が無効です。"}, {"MAIN", "K2", "描画範囲の始点名称が無効です。"}};
    for (const auto& r : refused) {
      lines->setText(4, 3, QString::fromUtf8(r.start));
      lines->setText(5, 3, QString::fromUtf8(r.end));
      tools.boxes.clear();
      QTest::mouseClick(table->Command1[0], Qt::LeftButton);
      QCOMPARE(tools.boxes.texts(), QStringList{QString::fromUtf8(r.message) +
                                                QStringLiteral("\r\nﾗｲﾝ名:[MAIN ]のﾃﾞｰﾀをﾁｪｯｸしてください。")});
    }
    lines->setText(4, 3, QStringLiteral("K1"));
    lines->setText(5, 3, QStringLiteral("K2"));
    int32_t status = 0;
    qx().PUTSTATUS(&status);
    QTest::mouseClick(table->Command1[0], Qt::LeftButton);
    QTRY_VERIFY(!viewToolsState().lineInformation);
    QCOMPARE(Bytes(ItemDisplay("MAIN").RangeStart), QByteArray("K1   "));
    QCOMPARE(Bytes(ItemDisplay("MAIN").RangeEnd), QByteArray("K2   "));
    // The library holds the range.
    int32_t count = 0;
    const int room = guiState().limits.maxln + guiState().limits.maxcr;
    QByteArray names(5 * room, ' '), starts(5 * room, ' '), ends(5 * room, ' ');
    std::vector<int32_t> kinds(static_cast<size_t>(room)), modes(static_cast<size_t>(room)), colours(static_cast<size_t>(room)), styles(static_cast<size_t>(room)),
        groups(static_cast<size_t>(room)), orders(static_cast<size_t>(room));
    std::vector<double> labelX(static_cast<size_t>(room)), labelY(static_cast<size_t>(room));
    qx().GETDXFINFO250(&count, names.data(), kinds.data(), starts.data(), ends.data(), modes.data(), colours.data(),
                       styles.data(), labelX.data(), labelY.data(), groups.data(), orders.data());
    bool found = false;
    for (int i = 0; i < count; ++i)
      if (names.mid(5 * i, 5) == "MAIN ") {
        found = true;
        QCOMPARE(starts.mid(5 * i, 5), QByteArray("K1   "));
        QCOMPARE(ends.mid(5 * i, 5), QByteArray("K2   "));
      }
    QVERIFY(found);
    QCOMPARE(qx().GETSTATUS(), 1);

    // Delete over every cell of both grids, then "確定".
    table = OpenAttributeTable(tools);
    QVERIFY(table);
    for (SpreadGrid* grid : {table->vaSpread1, table->vaSpread2}) {
      grid->setFocus();
      grid->selectBlock(1, 1, 8, grid->maxRows());
      grid->pressKey(Qt::Key_Delete);
      QCOMPARE(Column(grid, 1).size(), grid->maxRows());
      QCOMPARE(grid->text(1, 1).isEmpty(), false);
    }
    QCOMPARE(Column(table->vaSpread1, 3), (QStringList{"既定色", "既定色", "既定色"}));
    QCOMPARE(Column(table->vaSpread1, 4), (QStringList{"", "", ""}));
    QCOMPARE(Column(table->vaSpread1, 7), (QStringList{"実線", "実線", "実線"}));
    QTest::mouseClick(table->Command1[0], Qt::LeftButton);
    QTRY_VERIFY(!viewToolsState().lineInformation);
    for (const char* name : {"B", "C", "MAIN", "K1", "K2"}) {
      const PlotLineTable::DisplayState& d = ItemDisplay(name);
      QCOMPARE(d.LineShow, -1);
      QCOMPARE(d.LineColor, PlotLines().DefaultLineColor);
      QCOMPARE(Bytes(d.RangeStart), QByteArray("     "));
    }
  }

  // The drawing information of one item from the click list: a cross has
  // one calculation mode, a line three; a line hidden with a range, then
  // "削除": shown, solid, in the default colour, without a range.
  void drawingInformationOfOneItem() {
    ViewToolsWindow tools;
    QVERIFY(tools.ready());
    const auto open = [&tools](double X, double Y) { return OpenDrawingInformation(tools, X, Y); };
    frm_lineoption* option = open(30.3, 5);
    QVERIFY(option);
    QCOMPARE(option->windowTitle(), QStringLiteral("K1の描画情報設定"));
    QCOMPARE(option->Combo2->count(), 1);
    QTRY_VERIFY(!frmLineClick::loaded());
    QTest::keyClick(option, Qt::Key_Escape);
    QTRY_VERIFY(!frm_lineoption::loaded());

    option = open(60, 0.3);
    QVERIFY(option);
    QCOMPARE(option->windowTitle(), QStringLiteral("MAINの描画情報設定"));
    QCOMPARE(option->Combo2->count(), 3);
    QCOMPARE(option->Combo1->currentText(), QStringLiteral("規定色"));
    QTest::mouseClick(option->Check1, Qt::LeftButton);
    QVERIFY(!option->Combo3->isEnabled());
    option->Text1->setText(QStringLiteral("K1"));
    option->Text2->setText(QStringLiteral("K2"));
    QTest::keyClick(option->Combo1, Qt::Key_Down);
    QTest::keyClick(option->Combo1, Qt::Key_Down);
    QCOMPARE(option->Combo1->currentText(), QStringLiteral("赤色"));
    QTest::mouseClick(option->Command2[0], Qt::LeftButton);
    QTRY_VERIFY(!frm_lineoption::loaded());
    QCOMPARE(ItemDisplay("MAIN").LineShow, -1);
    QCOMPARE(ItemDisplay("MAIN").LineColor, 0x0000FF);
    QCOMPARE(Bytes(ItemDisplay("MAIN").RangeEnd), QByteArray("K2   "));

    option = open(60, 0.3);
    QVERIFY(option);
    QVERIFY(!option->Check1->isChecked() && !option->Combo3->isEnabled());
    QCOMPARE(option->Combo1->currentText(), QStringLiteral("赤色"));
    tools.boxes.clear();
    QTest::mouseClick(option->Command2[2], Qt::LeftButton);
    QCOMPARE(tools.boxes.texts(), QStringList{QStringLiteral("ﾗｲﾝｸﾛｽ情報を削除します。")});
    QTRY_VERIFY(!frm_lineoption::loaded());
    const PlotLineTable::DisplayState& d = ItemDisplay("MAIN");
    QCOMPARE(d.LineShow, 1);
    QCOMPARE(d.LineColor, PlotLines().DefaultLineColor);
    QCOMPARE(Bytes(d.RangeStart), QByteArray("     "));
  }

  // A colour dialog cancelled from a colour list keeps the item's colour and
  // its entry: in the attribute table and in the drawing information.
  void cancelledColourKeepsTheColour() {
    ViewToolsWindow tools;
    QVERIFY(tools.ready());
    auto* table = OpenAttributeTable(tools);
    QVERIFY(table);
    SpreadGrid* lines = table->vaSpread1;
    QVERIFY(qxtest::showActive(table));
    const auto choose = [lines](int entry) {
      lines->setFocus();
      lines->setActiveCell(3, 3);
      QTest::keyClick(lines->view(), Qt::Key_F2);
      auto* box = qobject_cast<QComboBox*>(QApplication::focusWidget());
      QVERIFY(box);
      box->setCurrentIndex(entry);
      emit box->activated(entry);
    };
    choose(2);
    QCOMPARE(lines->text(3, 3), QStringLiteral("赤色"));
    QVERIFY(CancelColourDialog([&] { choose(9); }));
    QCOMPARE(lines->text(3, 3), QStringLiteral("赤色"));
    QCOMPARE(lines->backColor(2, 3), QColor(255, 0, 0));
    QTest::mouseClick(table->Command1[0], Qt::LeftButton);
    QTRY_VERIFY(!viewToolsState().lineInformation);
    QCOMPARE(ItemDisplay("MAIN").LineColor, 0x0000FF);

    frm_lineoption* option = OpenDrawingInformation(tools, 60, 0.3);
    QVERIFY(option);
    QVERIFY(qxtest::showActive(option));
    option->Combo1->setFocus();
    QCOMPARE(option->Combo1->currentText(), QStringLiteral("赤色"));
    QVERIFY(CancelColourDialog([&] {
      option->Combo1->setCurrentIndex(9);
      emit option->Combo1->activated(9);
    }));
    QCOMPARE(option->Combo1->currentText(), QStringLiteral("赤色"));
    QTest::mouseClick(option->Command2[0], Qt::LeftButton);
    QTRY_VERIFY(!frm_lineoption::loaded());
    QCOMPARE(ItemDisplay("MAIN").LineColor, 0x0000FF);
  }
};

QX_TEST_MAIN_ON_SCREEN(TestClickWindows, 1280, 900)
#include "test_click_windows.moc"
