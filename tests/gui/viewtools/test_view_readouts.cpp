// The plan view's readouts and display tools, driven as a user drives them
// against the real library: the crossing-point query's rules, the decimals
// by scale, the ruler, the zoom dialog, the sky view, the display items,
// the display stops and the ten-key pad.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

#include <cmath>
#include <functional>

#include "foundation/call_layer.h"
#include "foundation/drawing_surface.h"
#include "foundation/gui_state.h"
#include "foundation/run_time_error.h"
#include "foundation/up_down.h"
#include "gui_test_support.h"
#include "mainwindow/cls_undo.h"
#include "planview/crip.h"
#include "planview/display_items.h"
#include "planview/dxf_line_data.h"
#include "planview/plot_line_table.h"
#include "viewtools/view_names.h"
#include "view_tools_window.h"
#include "viewtools/cls_koten.h"
#include "viewtools/distcalc.h"
#include "viewtools/frm_calc_category_option.h"
#include "viewtools/frm_hankei.h"
#include "viewtools/frm_skyview.h"
#include "viewtools/frm_tenkey2.h"
#include "viewtools/frm_zoom.h"
#include "viewtools/view_tools_state.h"

using namespace qxgui;
using qxtest::ViewToolsWindow;

namespace {

// Runs the step on the modal dialog that the action opens, once it shows.
void WhileModal(const std::function<void(QWidget*)>& step, const std::function<void()>& action) {
  bool ran = false;
  QTimer::singleShot(0, [&] {
    if (QWidget* dialog = QApplication::activeModalWidget()) {
      ran = true;
      step(dialog);
    }
  });
  action();
  QVERIFY(ran);
}

template <typename T>
T* Tool(QPointer<QWidget> ViewToolsState::*slot) {
  return qobject_cast<T*>((viewToolsState().*slot).data());
}

int32_t ImageViewFlags() {
  int32_t flags = 0;
  QByteArray prefixes(20, ' ');
  double sizes[3] = {};
  qx().GETIMAGEVIEWFLAGS(&flags, prefixes.data(), sizes);
  return flags;
}

void Type(QLineEdit* box, const QString& text) {
  box->setFocus();
  box->selectAll();
  QTest::keyClicks(box, text);
}

}  // namespace

class TestViewReadouts : public QObject {
  Q_OBJECT

 private slots:
  // The property writes of the query refuse as their rules say, with a
  // warning each; the tables answer index 0 and refuse index 4 (6).
  void crossingQueryProperties() {
    qxtest::MessageRecorder boxes;
    clsKoten koten;
    QCOMPARE(koten.LcName1C(), QStringLiteral("0"));
    const struct {
      std::function<void()> write;
      const char* message;
    } cases[] = {
        {[&] { koten.setLcName1N(0); }, nullptr},
        {[&] { koten.setLcName1N(-1); }, "Property Let LcName1Nのｴﾗｰ"},
        {[&] { koten.setLcName2N(0); }, "Property Let LcName2Nのｴﾗｰ"},
        {[&] { koten.setLcName2N(-1); }, nullptr},
        {[&] { koten.setLcName1C(QString()); }, "Property Let LcName1Cのｴﾗｰ"},
        {[&] { koten.setLcName2C(QStringLiteral("     ")); }, nullptr},
        {[&] { koten.setKlflg(-1); }, "Property Let Klflgのｴﾗｰ"},
        {[&] { koten.setB_Name1(QString()); }, "Property Let B_Name1のｴﾗｰ"},
    };
    for (const auto& c : cases) {
      boxes.clear();
      c.write();
      QCOMPARE(boxes.texts(), c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{});
    }
    QCOMPARE(koten.LcName2N(), int16_t(-1));
    QCOMPARE(koten.LcName1C(), QStringLiteral("0"));
    QCOMPARE(koten.LcName2C(), QStringLiteral("     "));
    QCOMPARE(koten.Result1(0), 0.0);
    QCOMPARE(koten.CResult1(1), QString(64, u' '));
    bool raised = false;
    try {
      koten.Result0(4);
    } catch (const RunTimeError& error) {
      raised = error.number == RunTimeError::kSubscript;
    }
    QVERIFY(raised);
    // A recording of a fresh query copies its zeros and names "0".
    QCOMPARE(koten.B_Koten(), 0);
    QCOMPARE(koten.B_Name1(), QStringLiteral("0"));
    QCOMPARE(koten.Klflg(), int16_t(0));
  }

  // A crossing of the library, then a failing query: the first results stay.
  // A cross has no height and no station line of its height.
  void crossingQueryResults() {
    qxtest::MessageRecorder boxes;
    qxtest::TempSandbox temp;
    qxtest::LibrarySession library(QStringLiteral("view_tools.qxa"));
    QVERIFY(library.started());
    clsKoten koten;
    QCOMPARE(koten.Ckoten(30.5, 0.5, QStringLiteral("MAIN"), QStringLiteral("K1")), 0);
    QVERIFY(std::fabs(koten.Result0(1) - 30) < 1e-9 && std::fabs(koten.Result0(2)) < 1e-9);
    QVERIFY(std::fabs(koten.Result1(2) - 30) < 1e-9);
    QCOMPARE(koten.Result2(3), 1e100);
    QCOMPARE(koten.CResult2(1), QString(64, u' '));
    QCOMPARE(koten.CResult1(3), QStringLiteral("MAIN").leftJustified(64));
    QCOMPARE(koten.Ckoten(30.5, 0.5, QStringLiteral("MAIN"), QStringLiteral("NONE")), -1);
    QVERIFY(std::fabs(koten.Result0(1) - 30) < 1e-9);
    QCOMPARE(koten.CResult1(3), QStringLiteral("MAIN").leftJustified(64));
  }

  // The decimals of a length by the view's scale 1:S.
  void decimalsByScale() {
    const struct {
      double S;  // 0: no scale yet
      double value;
      const char* shown;
    } cases[] = {{1000, 12.34567, "12"},   {999, 12.34567, "12.3"},  {10, 12.34567, "12.35"},
                 {9, 12.34567, "12.346"},  {0.5, 12.34567, "12.3457"}, {2500, 12.34567, "12"},
                 {25000, 12.34567, "12"},  {0, 12.34567, "12.346"},  {100, -5.44, "-5.4"},
                 {50, 5, "5.00"},          {2065, 393.4, "393"}};
    for (const auto& c : cases)
      QCOMPARE(auto_format(c.value, c.S == 0 ? 0.0f : float(56700 / c.S)), QString::fromUtf8(c.shown));
  }

  // The ruler from the local origin to (393.436197439, 0): the plan points
  // and the distance at 1:2,065; its window goes with the mode. The cursor
  // readout follows the mouse.
  void rulerAndCursorReadout() {
    ViewToolsWindow tools;
    QVERIFY(tools.ready());
    MDIForm1& window = *tools.window;
    QCOMPARE(tools.view->windowTitle(), QStringLiteral("ｲﾒｰｼﾞﾋﾞｭｰ S=1:2,065"));
    window.menuItem(QStringLiteral("mnu_rular"))->trigger();
    frm_distance* ruler = frm_distance::loaded();
    QVERIFY(ruler && ruler->isVisible());
    QCOMPARE(ruler->windowTitle(), QStringLiteral("2点間距離"));
    tools.Press(tools.LocalPixel(0, 0), Qt::LeftButton, false);
    tools.Move(tools.LocalPixel(393.436197439 / 2, 0), Qt::LeftButton);
    tools.Move(tools.LocalPixel(393.436197439, 0), Qt::LeftButton);
    QStringList shown;
    for (int i = 1; i <= 5; ++i) shown << ruler->Label2[size_t(i)]->text();
    QCOMPARE(shown, (QStringList{"0", "0", "393", "385", "81"}));
    window.menuItem(QStringLiteral("mnu_rular"))->trigger();
    QTRY_VERIFY(!frm_distance::loaded());
    window.menuItem(QStringLiteral("mnu_dispcoordinate"))->trigger();
    tools.Move(tools.Pixel(123.4, 56.7), Qt::NoButton);
    QCOMPARE(txtCoor(window, 1)->text(), QStringLiteral("123"));
    QCOMPARE(txtCoor(window, 2)->text(), QStringLiteral("57"));
  }

  // The zoom dialog at the whole view, a scale typed, "確定"; its steps and
  // corrections.
  void zoomDialog() {
    ViewToolsWindow tools;
    QVERIFY(tools.ready());
    tools.window->menuItem(QStringLiteral("mnuZoom"))->trigger();
    auto* zoom = Tool<frmZoom>(&ViewToolsState::zoom);
    QVERIFY(zoom);
    QCOMPARE(zoom->Text1[1]->text(), QStringLiteral("100"));
    QCOMPARE(zoom->Text1[2]->text(), QStringLiteral("2065"));
    QVERIFY(!zoom->Text1[1]->isEnabled());
    Type(zoom->Text1[2], QStringLiteral("1000"));
    QCOMPARE(zoom->Text1[1]->text(), QStringLiteral("207"));
    QTest::mouseClick(zoom->Command1[0], Qt::LeftButton);
    QVERIFY2(std::fabs(PlanView().ViewScale - 56.692913) < 1e-4, QByteArray::number(PlanView().ViewScale, 'f', 6));
    QCOMPARE(tools.view->windowTitle(), QStringLiteral("ｲﾒｰｼﾞﾋﾞｭｰ S=1:1,000"));
    QTRY_VERIFY(!Tool<frmZoom>(&ViewToolsState::zoom));

    tools.window->menuItem(QStringLiteral("mnuZoom"))->trigger();
    zoom = Tool<frmZoom>(&ViewToolsState::zoom);
    QVERIFY(zoom);
    QLineEdit* scale = zoom->Text1[2];
    const struct {
      const char* from;
      bool up;
      const char* to;
    } steps[] = {{"15", true, "20"},    {"95", true, "100"},  {"9", true, "10"},    {"0", true, "0"},
                 {"300", false, "200"}, {"200", false, "100"}, {"100", false, "90"}, {"10", false, "9"},
                 {"2", false, "1"},     {"1", false, "1"},    {"150", false, "140"}, {"15", false, "10"},
                 {"99990", true, "99999"}};
    for (const auto& s : steps) {
      scale->setText(QString::fromUtf8(s.from));
      QTest::mouseClick(s.up ? zoom->SpinButton1[2]->upButton() : zoom->SpinButton1[2]->downButton(), Qt::LeftButton);
      QCOMPARE(scale->text(), QString::fromUtf8(s.to));
    }
    Type(scale, QStringLiteral("123456"));
    QCOMPARE(scale->text(), QStringLiteral("99999"));
    Type(scale, QStringLiteral("-3"));
    QCOMPARE(scale->text(), QStringLiteral("0"));
    QCOMPARE(zoom->windowTitle(), QStringLiteral("ｽﾞｰﾑ(ｲﾒｰｼﾞﾋﾞｭｰ縮尺計算不能)"));
    tools.boxes.clear();
    QTest::mouseClick(zoom->Command1[0], Qt::LeftButton);
    QCOMPARE(tools.boxes.texts(), QStringList{QStringLiteral("入力に誤りがあります。")});
    QVERIFY(Tool<frmZoom>(&ViewToolsState::zoom));
  }

  // The sky view at the whole view: the cross-hair alone; "縮小表示" does
  // nothing; "拡大表示" halves the area about the centre and shows the
  // frame; a small drag does nothing; Enter redraws in place.
  void skyView() {
    ViewToolsWindow tools;
    QVERIFY(tools.ready());
    PlanViewState& s = PlanView();
    tools.window->menuItem(QStringLiteral("mnu_skyview"))->trigger();
    frm_skyview* sky = frm_skyview::loaded();
    QVERIFY(sky && sky->isVisible());
    QCOMPARE(s.SkyViewShown, int16_t(-1));
    QVERIFY(!sky->FrameShown);
    // The reduced drawing in blue, the cross-hair over it in red.
    const QImage drawn = sky->Picture1->Raster();
    int blue = 0;
    for (int y = 0; y < drawn.height(); ++y)
      for (int x = 0; x < drawn.width(); ++x) blue += drawn.pixelColor(x, y) == QColor(0, 0, 255) ? 1 : 0;
    QVERIFY(blue > 100);
    const QImage shown = sky->Picture1->grab().toImage();
    const QPointF hair = sky->Picture1->toPixel(sky->FrameX, sky->FrameY);
    int red = 0;
    for (int x = 0; x < shown.width(); ++x) red += shown.pixelColor(x, int(hair.y())).red() > 200 ? 1 : 0;
    QVERIFY(red > shown.width() / 3);

    const double scale = s.ViewScale, cx = s.ViewCentreX, cy = s.ViewCentreY;
    QTest::mouseClick(sky->Command1[2], Qt::LeftButton);
    QCOMPARE(s.ViewScale, float(scale));
    QCOMPARE(s.ViewCentreX, cx);
    QTest::mouseClick(sky->Command1[1], Qt::LeftButton);
    QVERIFY2(std::fabs(s.ViewScale - 54.900898) < 1e-4, QByteArray::number(s.ViewScale, 'f', 6));
    QCOMPARE(tools.view->windowTitle(), QStringLiteral("ｲﾒｰｼﾞﾋﾞｭｰ S=1:1,033"));
    QVERIFY(std::fabs(s.ViewCentreX - cx) < 1e-3 && std::fabs(s.ViewCentreY - cy) < 1e-3);
    QVERIFY(sky->FrameShown);
    QVERIFY(std::fabs(sky->FrameHalfWidth * 2 - (s.VisibleXMax - s.VisibleXMin) * sky->SkyPerScale) < 2);

    const double zoomed = s.ViewScale;
    const int snapshots = tools.window->undoStore()->NumFile();
    sky->PictureMouseDown(500, 500);
    sky->PictureMouseMove(650, 580);
    sky->PictureMouseUp();
    QCOMPARE(s.ViewScale, float(zoomed));
    QCOMPARE(tools.window->undoStore()->NumFile(), snapshots);
    QTest::keyClick(sky->Command1[0], Qt::Key_Return);
    // The view moved: a look, no undo step.
    QCOMPARE(tools.window->undoStore()->NumFile(), snapshots);
    QCOMPARE(s.ViewScale, float(zoomed));
    QTest::keyClick(sky, Qt::Key_Escape);
    QTRY_VERIFY(!frm_skyview::loaded());
    QCOMPARE(s.SkyViewShown, int16_t(0));

    // Without a drawing the item says so.
    tools.boxes.answers.push_back(MsgAnswer::Yes);
    tools.window->menuItem(QStringLiteral("mnuNewFile"))->trigger();
    tools.boxes.clear();
    tools.window->menuItem(QStringLiteral("mnu_skyview"))->trigger();
    QCOMPARE(tools.boxes.texts(), QStringList{QStringLiteral("ﾃﾞｰﾀがありません。")});
    QCOMPARE(tools.boxes.shown.front().title, QStringLiteral("ｽｶｲﾋﾞｭｰ表示"));
    QVERIFY(!frm_skyview::loaded());
  }

  // The display items of a new data set: station numbers ticked but off
  // with the distance marks, the prefixes off; "ライン" off takes "ライン名"
  // with it; "確定" stores the flags and redraws once. A right click opens
  // the dialog too; "取消" changes nothing.
  void displayItems() {
    ViewToolsWindow tools;
    QVERIFY(tools.ready());
    tools.boxes.answers.push_back(MsgAnswer::Yes);
    tools.window->menuItem(QStringLiteral("mnuNewFile"))->trigger();
    QCOMPARE(PackViewFlags(ViewItems()).flags, 0x31033);
    const int snapshots = tools.window->undoStore()->NumFile();
    WhileModal(
        [](QWidget* dialog) {
          auto* items = qobject_cast<frm_hankei*>(dialog);
          QVERIFY(items);
          QVERIFY(items->Check1[12]->isChecked() && !items->Check1[12]->isEnabled());
          QVERIFY(!items->Text1[0]->isEnabled() && !items->Text1[1]->isEnabled());
          QCOMPARE(items->Combo1[0]->currentText(), QStringLiteral("2"));
          QCOMPARE(items->Combo1[2]->currentText(), QStringLiteral("50"));
          QTest::mouseClick(items->Check1[0], Qt::LeftButton);
          QVERIFY(!items->Check1[1]->isChecked());
          QTest::mouseClick(items->Command1[1], Qt::LeftButton);
        },
        [&] { tools.window->menuItem(QStringLiteral("mnu_hankei"))->trigger(); });
    QCOMPARE(ImageViewFlags(), 0x31030);
    QCOMPARE(tools.window->undoStore()->NumFile(), snapshots + 1);
    QCOMPARE(ViewItems().mLineEntity, int16_t(0));
    // The drawing is made by now: a right click on it opens the dialog.
    QCOMPARE(PlanView().ViewDrawn, int16_t(-1));
    WhileModal(
        [](QWidget* dialog) {
          auto* items = qobject_cast<frm_hankei*>(dialog);
          QVERIFY(items && !items->Check1[0]->isChecked());
          QTest::mouseClick(items->Check1[0], Qt::LeftButton);
          QTest::keyClick(items, Qt::Key_Escape);
        },
        [&] { tools.Press(QPointF(400, 300), Qt::RightButton, true); });
    QCOMPARE(ImageViewFlags(), 0x31030);
    QCOMPARE(tools.window->undoStore()->NumFile(), snapshots + 1);
  }

  // The display stops with both targets off: stored (0, 0) after a redraw
  // made with both on; the exact switch brings both targets back on.
  void displayStops() {
    ViewToolsWindow tools;
    QVERIFY(tools.ready());
    // MAIN drawn between the crosses K1 and K2 where its stops apply.
    PlotLineTable::DisplayState& range = PlotLines().Display(FindViewItem(QStringLiteral("MAIN")));
    std::copy_n("K1   ", 5, range.RangeStart.begin());
    std::copy_n("K2   ", 5, range.RangeEnd.begin());
    QCOMPARE(put_dxfdata(), 0);
    tools.window->menuItem(QStringLiteral("mun_CalcCategory"))->trigger();
    auto* stops = Tool<frm_CalcCategory_option>(&ViewToolsState::drawMode);
    QVERIFY(stops);
    int32_t lines = -1, crosses = -1;
    qx().GETLINEDRAWMODE(&lines, &crosses);
    QCOMPARE(stops->Check1[1]->isChecked(), lines != 0);
    QCOMPARE(stops->Check1[2]->isChecked(), crosses != 0);
    QCOMPARE(stops->Check2->isChecked(), PlanView().StopsExact == -1);
    for (int i : {1, 2})
      if (stops->Check1[size_t(i)]->isChecked()) QTest::mouseClick(stops->Check1[size_t(i)], Qt::LeftButton);
    if (stops->Check2->isChecked()) QTest::mouseClick(stops->Check2, Qt::LeftButton);
    QTest::mouseClick(stops->Check2, Qt::LeftButton);
    QVERIFY(stops->Check1[1]->isChecked() && stops->Check1[2]->isChecked());
    QTest::mouseClick(stops->Check1[1], Qt::LeftButton);
    QTest::mouseClick(stops->Check1[2], Qt::LeftButton);
    const int snapshots = tools.window->undoStore()->NumFile();
    QTest::mouseClick(stops->Command1[1], Qt::LeftButton);
    QCOMPARE(tools.window->undoStore()->NumFile(), snapshots + 1);
    qx().GETLINEDRAWMODE(&lines, &crosses);
    QCOMPARE(lines, 0);
    QCOMPARE(crosses, 0);
    // The redraw was made with the stops on: MAIN drawn from K1 to K2 only.
    const int32_t main = FindViewItem(QStringLiteral("MAIN"));
    const PlotLineTable& t = PlotLines();
    QVERIFY2(std::fabs(t.PointLength(main, 1) - 30) < 1e-3 &&
                 std::fabs(t.PointLength(main, t.LinePointCount(main)) - 90) < 1e-3,
             QByteArray::number(t.PointLength(main, t.LinePointCount(main))));
    QTRY_VERIFY(!Tool<frm_CalcCategory_option>(&ViewToolsState::drawMode));
    QCOMPARE(PlanView().DrawStopLines, 0);
    QCOMPARE(PlanView().StopsExact, int16_t(-1));
  }

  // The pad types into the last input box at its caret.
  void tenKeyPad() {
    ViewToolsWindow tools;
    QVERIFY(tools.ready());
    QWidget form;
    form.setObjectName(QStringLiteral("frmNumbers"));
    auto* box = new QLineEdit(&form);
    QVERIFY(qxtest::showActive(&form));
    guiState().lastInputControl = box;
    tools.window->menuItem(QStringLiteral("mnuTenkey"))->trigger();
    auto* pad = Tool<frmtenkey2>(&ViewToolsState::tenKey);
    QVERIFY(pad && pad->isVisible());
    const struct {
      const char* text;
      int caret;
      int key;  // 0..9, 10 ".", 11 "-", 12 "CLR", 13 "BS"
      const char* result;
      int caretAfter;
    } cases[] = {{"12", 1, 5, "152", 2},    {"152", 2, 10, "15.2", 3}, {"15.2", 3, 10, "15.2", 3},
                 {"3.5", 1, 11, "-3.5", 2}, {"-3.5", 2, 11, "3.5", 1}, {"-3.5", 0, 11, "3.5", 0},
                 {"152", 0, 13, "152", 0},  {"152", 3, 13, "15", 2},   {"152", 2, 12, "", 0},
                 {" 7", 2, 5, "75", 2},     {"", 0, 4, "4", 1}};
    for (const auto& c : cases) {
      box->setText(QString::fromUtf8(c.text));
      box->setCursorPosition(c.caret);
      QTest::mouseClick(pad->Command1[size_t(c.key)], Qt::LeftButton);
      QCOMPARE(box->text(), QString::fromUtf8(c.result));
      QCOMPARE(box->cursorPosition(), c.caretAfter);
      QCOMPARE(QApplication::focusWidget(), box);
    }
    // A box holding a name of the view is refused and forgotten.
    box->setText(QStringLiteral("MAIN"));
    QTest::mouseClick(pad->Command1[1], Qt::LeftButton);
    QCOMPARE(box->text(), QStringLiteral("MAIN"));
    QVERIFY(!guiState().lastInputControl);
    QTest::mouseClick(pad->Command1[2], Qt::LeftButton);
    QCOMPARE(box->text(), QStringLiteral("MAIN"));
  }

  // A new data set forgets the recorded crossing; the pick mode from the
  // menu forgets the first pick.
  void queryBelongsToItsDataSet() {
    ViewToolsWindow tools;
    QVERIFY(tools.ready());
    KotenGet().setKlflg(1);
    KotenGet().setLcName1N(3);
    tools.window->menuItem(QStringLiteral("mnukoten"))->trigger();
    QCOMPARE(KotenGet().LcName1N(), int16_t(0));
    QCOMPARE(KotenGet().Klflg(), int16_t(1));
    tools.window->DataFileOpen(tools.path);
    QCOMPARE(KotenGet().Klflg(), int16_t(0));
  }
};

QX_TEST_MAIN_ON_SCREEN(TestViewReadouts, 1280, 900)
#include "test_view_readouts.moc"
