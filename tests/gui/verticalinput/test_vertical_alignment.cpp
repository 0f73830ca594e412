// The vertical alignment form against the real library, as a user drives
// it: the road of profile_road.qxa (CL along X, stations every 20, LL and RR
// 3.5 either side, the curb line SL, one cross-section group, CL flat at 40)
// gets the profile +2 % / -1.5 % through No.23 + 7.5 at 49.35 with a 200 m
// vertical curve. The sketch, the stored rows and the heights the library
// then calculates are checked; so are the grid's checks and row commands.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <array>
#include <cmath>
#include <memory>

#include "foundation/call_layer.h"
#include "foundation/drawing_surface.h"
#include "foundation/grid_commands.h"
#include "foundation/gui_state.h"
#include "foundation/library_binding.h"
#include "foundation/messages.h"
#include "foundation/settings.h"
#include "foundation/spread_grid.h"
#include "gui_test_support.h"
#include "mainwindow/mdi_form1.h"
#include "picture_log.h"
#include "verticalinput/frm_jyudan.h"
#include "verticalinput/profile_grid.h"
#include "verticalinput/profile_sketch.h"
#include "vertical_input_session.h"

using namespace qxgui;

namespace {

struct Session : qxtest::VerticalInputSession {
  explicit Session(const QString& data = QStringLiteral("profile_road.qxa")) : VerticalInputSession(data) {}
  // "縦断線形..." from the Data menu.
  frmJyudan* open() {
    return qobject_cast<frmJyudan*>(openFromMenu(QStringLiteral("mnuJudan"), QStringLiteral("frmJyudan")));
  }
};

using qxtest::listItems;

void doubleClick(QListWidget* list, const QString& text) {
  const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
  QVERIFY2(!found.isEmpty(), qPrintable(text));
  qxtest::doubleClickItem(list, found.front());
}

// A row typed from column 1 on, cells separated by tabs (column 2 is the
// grid's own and keeps its text).
void typeRow(frmJyudan* form, int row, const QString& cells) { form->grid->vaSpread1->pasteText(1, row, cells); }


QStringList gridRow(const frmJyudan* form, int row) {
  QStringList cells;
  for (int c = 1; c <= 5; ++c) cells << form->grid->vaSpread1->text(c, row);
  return cells;
}

QStringList column1(const frmJyudan* form, int rows) {
  QStringList cells;
  for (int r = 1; r <= rows; ++r) cells << form->grid->vaSpread1->text(1, r);
  return cells;
}

// Every cell emptied by the Delete key, as a user clears the grid.
void clearGrid(frmJyudan* form) {
  SpreadGrid* grid = form->grid->vaSpread1;
  grid->setFocus();
  grid->setActiveCell(1, 1);
  grid->selectBlock(1, 1, 5, grid->maxRows());
  grid->pressKey(Qt::Key_Delete);
}

// The sketch as drawn, its coordinates turned back into distance and ten
// times the height.
struct Sketch {
  std::vector<qxtest::DrawnItem> items;
  std::vector<qxtest::DrawnItem> lines(const QColor& pen) const {
    std::vector<qxtest::DrawnItem> found;
    for (const auto& item : items)
      if (item.kind == qxtest::DrawnItem::Line && item.pen == pen) found.push_back(item);
    return found;
  }
  // Circles of the sketch's radius (a line from a point to itself is
  // drawn as a dot of the pen's width).
  std::vector<QPointF> circles(const QColor& pen) const {
    std::vector<QPointF> found;
    for (const auto& item : items)
      if (item.kind == qxtest::DrawnItem::Circle && item.pen == pen && item.radius > 1) found.push_back(item.from);
    return found;
  }
  int texts(const QString& text) const {
    int n = 0;
    for (const auto& item : items) n += item.kind == qxtest::DrawnItem::Text && item.text == text ? 1 : 0;
    return n;
  }
};

Sketch drawn(frmJyudan* form) {
  Sketch sketch;
  const clsClipping& view = form->sketch->SketchClip;
  for (qxtest::DrawnItem item : qxtest::PictureItems(form->VSDraw1->Picture())) {
    float x = 0, y = 0;
    view.ConvWintolip(static_cast<float>(item.from.x()), static_cast<float>(item.from.y()), x, y);
    item.from = QPointF(x, y);
    view.ConvWintolip(static_cast<float>(item.to.x()), static_cast<float>(item.to.y()), x, y);
    item.to = QPointF(x, y);
    sketch.items.push_back(item);
  }
  return sketch;
}

bool near(QPointF a, QPointF b) { return std::abs(a.x() - b.x()) < 0.01 && std::abs(a.y() - b.y()) < 0.01; }

QString pointText(QPointF p) { return QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y()); }

struct Profile {
  int32_t result = -1, rows = 0;
  double start = 0, end = 0;
  std::array<int32_t, 60> stations{};
  std::array<double, 60> distances{}, heights{}, curves{};
};

Profile readProfile(const char* name) {
  Profile p;
  TextArg line = TextArg::name(QString::fromLatin1(name));
  p.result = qx().GETVGRD(line.data(), &p.start, &p.end, p.stations.data(), p.distances.data(), p.heights.data(),
                          p.curves.data(), &p.rows);
  return p;
}

// The calculated height of a line where the straight across crosses it.
double heightAt(const char* line, const char* across) {
  std::array<double, 3> result0{};
  std::array<double, 5> result1{}, result2{};
  std::array<QString, 3> texts1, texts2;
  if (Call_CALCKOTEN(0, 0, QString::fromLatin1(line), QString::fromLatin1(across), result0, result1, result2, texts1,
                     texts2) != 0)
    return -1e9;
  return result1[2];
}

// The control data's switch 11 (check boxes as decimal digits).
void setSwitch11(int32_t value) {
  std::array<int32_t, 13> switches{};
  int32_t system = 0;
  TextArg title(55), program(64);
  QCOMPARE(qx().GETCONT(switches.data(), &system, title.data(), program.data()), 0);
  switches[10] = value;
  TextArg program8(program.text(8), 8);
  QCOMPARE(qx().PUTCONT(switches.data(), &system, title.data(), program8.data()), 0);
}

// The worked example's rows and grades typed over CL's loaded profile.
void typeExample(frmJyudan* form) {
  typeRow(form, 1, QStringLiteral("0\t\t0\t40\t0"));
  typeRow(form, 2, QStringLiteral("23\t\t7.5\t49.35\t200"));
  typeRow(form, 3, QStringLiteral("50\t\t0\t41.3625\t0"));
  qxtest::typeInto(form->Text6[1], QStringLiteral("2"));
  qxtest::typeInto(form->Text6[2], QStringLiteral("-1.5"));
}

}  // namespace

class TestVerticalAlignment : public QObject {
  Q_OBJECT

 private slots:
  void init() { guiState().gridRequests = GridRequests{}; }

  void drawsAndStoresTheWorkedExample() {
    Session s;
    frmJyudan* form = s.open();
    QVERIFY(form);
    QCOMPARE(form->windowTitle(), QStringLiteral("縦断線形"));
    QCOMPARE(form->Label4[1]->text(), QStringLiteral("起点での縦断勾配(％)"));
    QCOMPARE(form->Label4[2]->text(), QStringLiteral("終点での縦断勾配(％)"));
    QCOMPARE(listItems(form->List2), QStringList{QStringLiteral("CL")});
    QVERIFY(listItems(form->List1).isEmpty());  // CL is the one stationed line, and it has a profile

    doubleClick(form->List2, QStringLiteral("CL"));
    QCOMPARE(form->Label5->text(), QStringLiteral("CL   "));
    QCOMPARE(gridRow(form, 1), (QStringList{"0", "20", "0", "40", "0"}));
    QCOMPARE(gridRow(form, 2), (QStringList{"50", "20", "0", "40", "0"}));
    QCOMPARE(form->Text6[1]->text(), QStringLiteral("0"));

    typeExample(form);
    form->CmdHyouji[0]->click();
    QVERIFY2(s.boxes.shown.empty(), qPrintable(s.boxes.texts().join('|')));

    const Sketch sketch = drawn(form);
    // The grade lines through the points, each row's point twice (the line
    // from a point to itself leaves nothing in the picture).
    const std::vector<QPointF> points{{-50, 390},        {0, 400},         {0, 400},
                                      {467.5, 493.5},    {467.5, 493.5},   {1000, 413.625},
                                      {1000, 413.625},   {1050, 406.125}};
    const auto black = sketch.lines(Qt::black);
    QCOMPARE(black.size(), size_t(4 + 20));
    for (size_t k = 0; k < 4; ++k) {
      QVERIFY2(near(black[k].from, points[2 * k]) && near(black[k].to, points[2 * k + 1]),
               qPrintable(pointText(black[k].from) + pointText(black[k].to)));
    }
    // Circles and labels at the rows' points, none at the extensions' ends.
    const auto circles = sketch.circles(Qt::black);
    QCOMPARE(circles.size(), size_t(6));
    for (size_t k = 0; k < circles.size(); ++k) QVERIFY2(near(circles[k], points[k + 1]), qPrintable(pointText(circles[k])));
    QCOMPARE(sketch.texts(QStringLiteral("SP=467.500")), 2);
    QCOMPARE(sketch.texts(QStringLiteral("H=49.350")), 2);
    QCOMPARE(sketch.texts(QStringLiteral("SP=0.000")), 2);
    QCOMPARE(sketch.texts(QStringLiteral("H=41.363")), 2);  // 41.3625, half away from zero
    QCOMPARE(sketch.texts(QStringLiteral("SP=-50.000")), 0);
    QCOMPARE(sketch.texts(QStringLiteral("SP=1050.000")), 0);
    // The curve over 367.5 .. 567.5: red circles at its ends, 20 chords,
    // the tenth ending at the row's distance (exaggerated grades 20 and -15:
    // 473.5 + 100 x 0.2 - 100² x 35 / 40000 = 484.75).
    const auto red = sketch.circles(Qt::red);
    QCOMPARE(red.size(), size_t(2));
    QVERIFY2(near(red[0], {367.5, 473.5}), qPrintable(pointText(red[0])));
    QVERIFY2(near(red[1], {567.5, 478.5}), qPrintable(pointText(red[1])));
    const std::vector<qxtest::DrawnItem> chords(black.begin() + 4, black.end());
    QCOMPARE(chords.size(), size_t(20));
    QVERIFY2(near(chords[9].to, {467.5, 484.75}), qPrintable(pointText(chords[9].to)));
    QVERIFY(near(chords[0].from, {367.5, 473.5}));
    QVERIFY(near(chords[19].to, {567.5, 478.5}));

    const int before = s.snapshots();
    QPointer<frmJyudan> alive(form);
    form->Command2[1]->click();
    s.closed();
    QVERIFY(alive.isNull());
    QVERIFY2(s.boxes.shown.empty(), qPrintable(s.boxes.texts().join('|')));
    QCOMPARE(s.snapshots(), before + 1);

    const Profile p = readProfile("CL");
    QCOMPARE(p.result, 0);
    QCOMPARE(p.rows, 3);
    QCOMPARE(p.start, 2.0);
    QCOMPARE(p.end, -1.5);
    QCOMPARE((std::array<int32_t, 3>{p.stations[0], p.stations[1], p.stations[2]}), (std::array<int32_t, 3>{0, 23, 50}));
    QCOMPARE(p.distances[1], 7.5);
    QCOMPARE(p.heights[1], 49.35);
    QCOMPARE(p.heights[2], 41.3625);
    QCOMPARE(p.curves[1], 200.0);
    // Independently: 47.35 + 0.02 x 132.5 - 0.0000875 x 132.5² at No.25;
    // LL and RR 3.5 m out at 2 % below, SL 2 m further on a curb rising 0.20
    // at 2 %; at No.20 32.5 m into the curve.
    QVERIFY(std::abs(heightAt("CL", "S25") - 48.463828) < 1e-6);
    QVERIFY(std::abs(heightAt("LL", "S25") - 48.393828) < 1e-6);
    QVERIFY(std::abs(heightAt("RR", "S25") - 48.393828) < 1e-6);
    QVERIFY(std::abs(heightAt("SL", "S25") - 48.633828) < 1e-6);
    QVERIFY(std::abs(heightAt("CL", "S20") - 47.907578) < 1e-6);
  }

  // With the railway display the grades are in permille.
  void railwayGradesInPermille() {
    Session s;
    setSwitch11(100);
    frmJyudan* form = s.open();
    QVERIFY(form);
    QCOMPARE(form->Label4[1]->text(), QStringLiteral("起点での縦断勾配(‰)"));
    QCOMPARE(form->Label4[2]->text(), QStringLiteral("終点での縦断勾配(‰)"));
    doubleClick(form->List2, QStringLiteral("CL"));
    qxtest::typeInto(form->Text6[1], QStringLiteral("2"));
    form->Command2[1]->click();
    s.closed();
    QCOMPARE(readProfile("CL").start, 0.2);

    // A stored 2 % shows as 20; typing 25 stores 2.5.
    TextArg line = TextArg::name(QStringLiteral("CL"));
    Profile p = readProfile("CL");
    p.start = 2.0;
    QCOMPARE(qx().PUTVGRD(line.data(), &p.start, &p.end, p.stations.data(), p.distances.data(), p.heights.data(),
                          p.curves.data(), &p.rows),
             0);
    form = s.open();
    doubleClick(form->List2, QStringLiteral("CL"));
    QCOMPARE(form->Text6[1]->text(), QStringLiteral("20"));
    qxtest::typeInto(form->Text6[1], QStringLiteral("25"));
    form->CmdHyouji[0]->click();
    // The sketch takes the grade as 2.5 %: 50 before the first point, 1.25 lower.
    QCOMPARE(form->sketch->SketchY[1], 387.5f);
    form->Command2[1]->click();
    s.closed();
    QCOMPARE(readProfile("CL").start, 2.5);
    QVERIFY2(s.boxes.shown.empty(), qPrintable(s.boxes.texts().join('|')));
  }

  void rowCheckRefusals() {
    Session s;
    frmJyudan* form = s.open();
    doubleClick(form->List2, QStringLiteral("CL"));
    QString tooMany;
    for (int r = 0; r <= 30; ++r) tooMany += QStringLiteral("%1\t\t0\t40\t0\r\n").arg(r);
    struct Case {
      const char* what;
      QString rows;
      QString message;
    } cases[] = {
        {"two rows at 245", QStringLiteral("12\t\t5\t40\t0\r\n13\t\t-15\t41\t0\r\n"),
         QStringLiteral("測点の同じﾃﾞｰﾀがあります。\r\n 1行目= 2行目")},
        {"a single distance of the section distance", QStringLiteral("0\t\t20\t40\t0\r\n"),
         QStringLiteral("|区間距離|≦|単距離|は無効です。")},
        {"no rows", QString(), QStringLiteral("縦断線形ﾃﾞｰﾀが入力されていません。")},
        {"one row more than the points of a line", tooMany, QStringLiteral("VGRD1レコードが多すぎます。")},
    };
    for (const Case& c : cases) {
      clearGrid(form);
      if (!c.rows.isEmpty()) form->grid->vaSpread1->pasteText(1, 1, c.rows);
      s.boxes.clear();
      form->CmdHyouji[0]->click();
      QVERIFY2(s.boxes.texts() == QStringList{c.message}, qPrintable(QString::fromUtf8(c.what) + s.boxes.texts().join('|')));
      QCOMPARE(s.boxes.shown[0].title, QStringLiteral("縦断線形"));
    }
    // The refused 31 rows are all still there.
    QCOMPARE(form->grid->vaSpread1->text(1, 31), QStringLiteral("30"));
    QCOMPARE(form->grid->rowText(1, 31), QStringLiteral("30"));
  }

  void typedNumbers() {
    for (const char* text : {"12", "-3.5", ".5", "5.", "1.2E+05", "2e3", " 12 "}) {
      QString t = QString::fromLatin1(text);
      QVERIFY2(ProfileGrid::check_input(t, QStringLiteral("F")) == 1, text);
    }
    for (const char* text : {"+", "1-", "1..2", "1E", "1E1234", "--5", "1 2"}) {
      QString t = QString::fromLatin1(text);
      QVERIFY2(ProfileGrid::check_input(t, QStringLiteral("F")) == -1, text);
    }
    // Unlike a field's check, the grid's integer takes a negative exponent.
    QString negativeExponent = QStringLiteral("12E-1");
    QCOMPARE(ProfileGrid::check_input(negativeExponent, QStringLiteral("I")), 1);
    QCOMPARE(CheckInputText(negativeExponent, QStringLiteral("I")), int(kCheckInvalid));
    QString blanks = QStringLiteral(" 　 ");
    QCOMPARE(ProfileGrid::check_input(blanks, QStringLiteral("I")), 0);
    QCOMPARE(blanks, QString());

    // In the grid: a refused cell keeps the row's last text and the focus;
    // 1E3 is a station number and counts as 1000.
    Session s;
    frmJyudan* form = s.open();
    doubleClick(form->List2, QStringLiteral("CL"));
    typeRow(form, 2, QStringLiteral("1 2"));
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("整数値のﾃﾞｰﾀを期待しています。")});
    QCOMPARE(form->grid->rowText(1, 2), QStringLiteral("50"));
    typeRow(form, 2, QStringLiteral("1E3\t\t 12 "));
    QCOMPARE(form->grid->rowText(3, 2), QStringLiteral("12"));
    form->CmdHyouji[0]->click();
    QCOMPARE(drawn(form).texts(QStringLiteral("SP=20012.000")), 2);
  }

  // Rows pasted at row 3 come in there; the rows below move down and keep
  // their points.
  void pastedRowsAreInserted() {
    Session s;
    frmJyudan* form = s.open();
    doubleClick(form->List2, QStringLiteral("CL"));
    typeRow(form, 3, QStringLiteral("60\t\t0\t44\t0"));
    SpreadGrid* grid = form->grid->vaSpread1;
    grid->setFocus();
    grid->setActiveCell(1, 3);
    QApplication::clipboard()->setText(QStringLiteral("10\t\t0\t41\t0\r\n20\t\t0\t42\t0\r\n"));
    PostGridCommand(GridAxis::Rows, GridCommand::Paste);
    QTRY_VERIFY(!form->grid->commands->Timer1()->isActive());
    QCOMPARE(column1(form, 6), (QStringList{"0", "50", "10", "20", "60", ""}));
    QCOMPARE(grid->text(2, 5), QStringLiteral("20"));
    form->CmdHyouji[0]->click();
    QCOMPARE(column1(form, 6), (QStringList{"0", "10", "20", "50", "60", ""}));
    QCOMPARE(form->grid->rowText(4, 5), QStringLiteral("44"));

    // An insert that would push a point out of the grid asks first.
    typeRow(form, grid->maxRows(), QStringLiteral("99\t\t0\t40\t0"));
    grid->setActiveCell(1, 1);
    s.boxes.answers = {MsgAnswer::Cancel};
    PostGridCommand(GridAxis::Rows, GridCommand::Insert);
    QTRY_VERIFY(!form->grid->commands->Timer1()->isActive());
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("ﾃﾞｰﾀが消失する恐れがあります。行挿入の処理を続けますか？")});
    QCOMPARE(column1(form, 2), (QStringList{"0", "10"}));
  }

  // After a row check the grid shows the rows as the form holds them: an
  // edit of a grid row lands on the point shown there.
  void theGridFollowsTheCheckedRows() {
    Session s;
    frmJyudan* form = s.open();
    doubleClick(form->List2, QStringLiteral("CL"));
    clearGrid(form);
    typeRow(form, 1, QStringLiteral("30\t\t0\t45\t0"));
    typeRow(form, 2, QStringLiteral("0\t\t0\t40\t0"));
    typeRow(form, 4, QStringLiteral("10\t\t0\t42\t0"));
    form->CmdHyouji[1]->click();  // 拡大
    QVERIFY2(s.boxes.shown.empty(), qPrintable(s.boxes.texts().join('|')));
    QCOMPARE(column1(form, 4), (QStringList{"0", "10", "30", ""}));
    QCOMPARE(form->grid->vaSpread1->text(2, 4), QString());
    typeRow(form, 1, QStringLiteral("0\t\t0\t39"));
    form->CmdHyouji[0]->click();
    QCOMPARE(form->sketch->SketchY[2], 390.0f);
    QCOMPARE(drawn(form).texts(QStringLiteral("H=39.000")), 2);
    QCOMPARE(drawn(form).texts(QStringLiteral("H=45.000")), 2);
    // Zoom in, zoom out: 1.2 x 0.85 of the fitted scale.
    const float fitted = form->sketch->SketchClip.ScaleFactor();
    form->CmdHyouji[1]->click();
    form->CmdHyouji[2]->click();
    QVERIFY(std::abs(form->sketch->SketchClip.ScaleFactor() / fitted - 1.02f) < 1e-5);
    QCOMPARE(form->HScrollImage->maximum(), 15000);
    QCOMPARE(form->VScrollImage->singleStep(), 19);
  }

  // A stationed line without a profile is a candidate: chosen by a
  // double-click (a click alone chooses nothing, and 確定 says so), the grid
  // starts empty and shows the section distance beside every row that gets
  // data; before the first drawing the zoom draws nothing.
  void aCandidateLineStartsEmpty() {
    Session s(QStringLiteral("vertical_lines.qxa"));
    frmJyudan* form = s.open();
    QCOMPARE(listItems(form->List1), QStringList{QStringLiteral("L11")});
    QCOMPARE(listItems(form->List2).size(), 10);
    QListWidgetItem* candidate = form->List1->item(0);
    QTest::mouseClick(form->List1->viewport(), Qt::LeftButton, {}, form->List1->visualItemRect(candidate).center());
    QCOMPARE(form->List1->currentItem(), candidate);
    QCOMPARE(form->Label5->text(), QString());
    s.boxes.clear();
    form->Command2[1]->click();
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("縦断ﾗｲﾝが入力されていません。")});
    QVERIFY(form->isVisible());
    s.boxes.clear();
    doubleClick(form->List1, QStringLiteral("L11"));
    QCOMPARE(form->Label5->text(), QStringLiteral("L11  "));
    QCOMPARE(gridRow(form, 1), QStringList(5));
    typeRow(form, 1, QStringLiteral("0\t\t0\t40\t0"));
    typeRow(form, 2, QStringLiteral("5\t\t0\t41\t0"));
    QCOMPARE(form->grid->vaSpread1->text(2, 1), QStringLiteral("20"));
    form->CmdHyouji[1]->click();
    QCOMPARE(form->VSDraw1->drawingCalls(), 0);
    form->CmdHyouji[0]->click();
    QCOMPARE(drawn(form).texts(QStringLiteral("SP=100.000")), 2);
    // A row emptied by the Delete key loses its section distance too.
    SpreadGrid* grid = form->grid->vaSpread1;
    grid->setFocus();
    grid->setActiveCell(1, 2);
    grid->selectBlock(1, 2, 5, 2);
    grid->pressKey(Qt::Key_Delete);
    QCOMPARE(gridRow(form, 2), QStringList(5));
    QCOMPARE(form->grid->rowText(4, 2), QString());
    QVERIFY2(s.boxes.shown.empty(), qPrintable(s.boxes.texts().join('|')));
  }

  // "取消" answers Esc wherever the focus is, the grid included; nothing is stored.
  void escapeCancels() {
    Session s;
    frmJyudan* form = s.open();
    doubleClick(form->List2, QStringLiteral("CL"));
    typeRow(form, 1, QStringLiteral("0\t\t0\t45"));
    SpreadGrid* grid = form->grid->vaSpread1;
    grid->setFocus();
    grid->setActiveCell(3, 2);
    QPointer<frmJyudan> alive(form);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    s.closed();
    QVERIFY(alive.isNull());
    QCOMPARE(readProfile("CL").heights[0], 40.0);
  }

  void deleteRefusedWhileAGroupRefersToTheLine() {
    Session s;
    frmJyudan* form = s.open();
    doubleClick(form->List2, QStringLiteral("CL"));
    s.boxes.answers = {MsgAnswer::Yes};
    form->Command2[3]->click();
    QCOMPARE(s.boxes.texts().value(0), QStringLiteral("\"CL   \"を削除します。"));
    QCOMPARE(s.boxes.shown.size(), size_t(2));  // the library's refusal
    QCOMPARE(listItems(form->List2), QStringList{QStringLiteral("CL")});
    QCOMPARE(form->Label5->text(), QStringLiteral("CL   "));
    QCOMPARE(gridRow(form, 2), (QStringList{"50", "20", "0", "40", "0"}));
    QCOMPARE(readProfile("CL").rows, 2);
  }

  void refusedWhileTheHeightsEditorIsOpen() {
    Session s;
    QWidget heights(s.window.get(), Qt::Window);
    heights.setObjectName(QStringLiteral("frm_odangroup"));
    heights.show();
    s.window->menuItem(QStringLiteral("mnuJudan"))->trigger();
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral(
                                  "\"縦断線形\"は\"高さ\"と同時には開けません。\"縦断線形\"を開くためには\"高さ\"を閉じてください。")});
    QVERIFY(!s.window->findChild<frmJyudan*>());
  }
};

QX_TEST_MAIN_ON_SCREEN(TestVerticalAlignment, 1280, 900)
#include "test_vertical_alignment.moc"
