// The independent line form against the real library, typed as a user would:
// a line of straights, clothoids and an arc stored and read back, its stations,
// a line placed on another, the checks of OK and the delete.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QScreen>
#include <QCheckBox>
#include <QFile>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include <cmath>
#include <cstring>
#include <memory>

#include "foundation/call_layer.h"
#include "foundation/grid_commands.h"
#include "foundation/gui_state.h"
#include "foundation/library_binding.h"
#include "foundation/spread_grid.h"
#include "gui_test_support.h"
#include "mainwindow/mdi_form1.h"
#include "foundation/definition_dispatch.h"
#include "planinput/frm_control.h"
#include "planinput/frm_dokuritu.h"
#include "planinput/frm_fukusoku.h"
#include "planinput/plan_input_forms.h"
#include "plan_input_fixtures.h"

using namespace qxgui;
using namespace planinputtest;

namespace {

// Three points by their coordinates: (0, 0), (100, 0), (200, 0).
void typeThreePoints(frmDokuritu* form) {
  const char* xs[] = {"0", "100", "200"};
  for (int r = 1; r <= 3; ++r) {
    type(form, 2, r, QString::fromLatin1(xs[r - 1]));
    type(form, 3, r, QStringLiteral("0"));
  }
}

LiniTpRecord readLine(const char* name) {
  LiniTpRecord record;
  std::memset(&record, 0, sizeof record);
  TextArg line = TextArg::name(QString::fromLatin1(name));
  if (qx().GETLINITP(line.data(), reinterpret_cast<char*>(&record)) != 0) record.count = -99;
  return record;
}

struct Stal {
  int32_t result = -1, element = 0, number = 0, interval = 0;
  double single = 0;
};
Stal readStations(const char* name) {
  Stal s;
  TextArg line = TextArg::name(QString::fromLatin1(name));
  s.result = qx().GETSTAL(line.data(), &s.element, &s.number, &s.interval, &s.single);
  return s;
}

// The line form showing a stored line.
frmDokuritu* showLine(Session& s, const QString& name) {
  frmDokuritu* form = s.open();
  form->txtLineName->setText(name);
  form->Data_Disp(0);
  s.boxes.clear();
  return form;
}

// The arguments of GETFUKUSUSTAL1 and PUTFUKUSUSTAL1.
struct Extension {
  int32_t mode = 0, kinds[5] = {}, bNo[5] = {}, eNo[5] = {}, breaks = 0, ranges = 0;
  double bD[5] = {}, eD[5] = {}, rbD[4] = {}, reD[4] = {};
  int32_t rbNo[4] = {}, reNo[4] = {};
  QByteArray left = QByteArray(20, ' '), right = QByteArray(20, ' ');
  int32_t put(const QString& name) {
    TextArg line = TextArg::name(name);
    return qx().PUTFUKUSUSTAL1(line.data(), &mode, kinds, bNo, bD, eNo, eD, &breaks, left.data(), right.data(), rbNo,
                               rbD, reNo, reD, &ranges);
  }
  int32_t get(const QString& name) {
    TextArg line = TextArg::name(name);
    return qx().GETFUKUSUSTAL1(line.data(), &mode, kinds, bNo, bD, eNo, eD, &breaks, left.data(), right.data(), rbNo,
                               rbD, reNo, reD, &ranges);
  }
};

// Line B: (0, 0) and a straight of 100, to be placed by a base point.
frmDokuritu* typeLineB(Session& s) {
  frmDokuritu* form = s.open();
  typeName(form, QStringLiteral("B"));
  type(form, 2, 1, QStringLiteral("0"));
  type(form, 3, 1, QStringLiteral("0"));
  type(form, 4, 2, QStringLiteral("100"));
  form->chkZahyoHenkan->click();
  return form;
}

struct Cont {
  std::array<int32_t, 14> options{};
  int32_t system = 0;
  QByteArray title, program;
};
Cont readCont() {
  Cont c;
  char title[56] = {}, program[65] = {};
  if (qx().GETCONT(&c.options[1], &c.system, title, program) != 0) c.system = -99;
  c.title = QByteArray(title, 55);
  c.program = QByteArray(program, 8);
  return c;
}
void putCont(const Cont& c) {
  Cont copy = c;
  QByteArray title = copy.title.leftJustified(55, ' ', true) + '\0';
  QByteArray program = copy.program.leftJustified(8, ' ', true) + '\0';
  QCOMPARE(qx().PUTCONT(&copy.options[1], &copy.system, title.constData(), program.constData()), 0);
}

}  // namespace

class TestPlanInput : public QObject {
  Q_OBJECT

 private slots:
  void storesTheMainLine() {
    Session s;
    const int before = s.snapshots();
    frmDokuritu* form = s.open();
    QVERIFY(form);
    QCOMPARE(form->windowTitle(), QStringLiteral("独立ライン"));
    typeMain(form);
    // Rows given by lengths turn "前から長さ" with X and Y grey.
    for (int r = 2; r <= 6; ++r) {
      QCOMPARE(form->vaSpread1->text(1, r), QStringLiteral("前から長さ"));
      QVERIFY(form->vaSpread1->locked(2, r));
      QVERIFY(form->vaSpread1->locked(3, r));
    }
    QCOMPARE(form->vaSpread1->text(1, 1), QStringLiteral("座標入力"));
    QPointer<frmDokuritu> alive(form);
    form->Command2[1]->click();
    QVERIFY2(s.boxes.texts().isEmpty(), qPrintable(s.boxes.texts().join('|')));
    QVERIFY(alive.isNull() || !alive->isVisible());

    const LiniTpRecord r = readLine("MAIN");
    QCOMPARE(r.count, 6);
    QCOMPARE(r.method, 0);
    const int32_t given[] = {-1, 0, 0, 0, 0, 0};
    const double lengths[] = {0, 100, 75, 50, 75, 100};
    for (int i = 0; i < 6; ++i) {
      QCOMPARE(r.given[i], given[i]);
      QCOMPARE(r.length[i], lengths[i]);
      QCOMPARE(r.transition[i], 0);
    }
    QCOMPARE(r.radiusEnd[2], 300.0);
    QCOMPARE(r.radiusStart[3], 300.0);

    // The resolved points, against the clothoid integrals.
    double x[202] = {}, y[202] = {}, r1[202] = {}, r2[202] = {}, p[202] = {}, l[202] = {};
    int32_t codes[202] = {}, n = 0;
    TextArg line = TextArg::name(QStringLiteral("MAIN"));
    QCOMPARE(qx().GETRESOLVEDIP(line.data(), x, y, r1, r2, p, l, codes, &n), 0);
    QCOMPARE(n, 6);
    const double expected[][2] = {{100, 0},
                                  {174.882897240, 3.121514010},
                                  {223.745147326, 13.451026840},
                                  {293.484615694, 40.902779071},
                                  {384.928922353, 81.374235427}};
    for (int i = 0; i < 5; ++i) {
      QVERIFY2(std::fabs(x[i + 1] - expected[i][0]) < 1e-6, qPrintable(QString::number(x[i + 1], 'f', 9)));
      QVERIFY2(std::fabs(y[i + 1] - expected[i][1]) < 1e-6, qPrintable(QString::number(y[i + 1], 'f', 9)));
    }
    double cx = 100, cy = 0, theta = 0;
    clothoidEnd(cx, cy, theta, 0, 1.0 / 300, 75);
    QVERIFY(std::fabs(cx - expected[1][0]) < 1e-6 && std::fabs(cy - expected[1][1]) < 1e-6);
    clothoidEnd(cx, cy, theta, 1.0 / 300, 1.0 / 300, 50);
    QVERIFY(std::fabs(cx - expected[2][0]) < 1e-6 && std::fabs(cy - expected[2][1]) < 1e-6);
    clothoidEnd(cx, cy, theta, 1.0 / 300, 0, 75);
    QVERIFY(std::fabs(cx - expected[3][0]) < 1e-6 && std::fabs(cy - expected[3][1]) < 1e-6);

    const Stal st = readStations("MAIN");
    QCOMPARE(st.result, 0);
    QCOMPARE(st.element, 0);
    QCOMPARE(st.number, 0);
    QCOMPARE(st.interval, 20);
    QCOMPARE(st.single, 0.0);
    QCOMPARE(s.snapshots(), before + 1);

    // Reopened: the start point with its coordinates, the rest by lengths.
    frmDokuritu* again = s.open();
    QVERIFY(again);
    again->txtLineName->setText(QStringLiteral("MAIN"));
    again->Data_Disp(0);
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("ﾃﾞｰﾀを表示しますか。")});
    QCOMPARE(again->vaSpread1->text(2, 1), QStringLiteral("0.0"));
    QCOMPARE(again->vaSpread1->text(3, 1), QStringLiteral("0.0"));
    const QStringList kinds{"直線", "ｸﾛｿｲﾄﾞ", "円", "ｸﾛｿｲﾄﾞ", "直線"};
    for (int r = 2; r <= 6; ++r) {
      QCOMPARE(again->vaSpread1->text(1, r), QStringLiteral("前から長さ"));
      QCOMPARE(again->vaSpread1->text(2, r), QString());
      QCOMPARE(again->vaSpread1->text(3, r), QString());
      QCOMPARE(again->vaSpread1->text(5, r), kinds.at(r - 2));
    }
    QVERIFY(again->Check1->isChecked());
    QCOMPARE(again->txtStationParms[2]->text(), QStringLiteral("20"));
  }

  // A spare calculation on the clothoid table of A 50 (the line YC, both X of
  // its first element zero), opened from its file, shown in the form and
  // stored with 確定 unchanged: the list keeps the table's point at the
  // length 10, after the store and in the saved file read again. Before, the
  // form's zeros (written "0.") made the table a line turned by 90 degrees.
  void storingASpareCalculationTableUnchangedKeepsItsList() {
    Session s;
    const QString path = s.temp.path() + QStringLiteral("/yobi.qxa");
    QVERIFY(qxtest::writeFile(
        path, qxtest::fileBytes(qxtest::testData(
                  QStringLiteral("../fuzz/regressions/data_file/spare-calculation-with-its-yobi-card-behind-the-line.qxa")))));
    s.window->DataFileOpen(path);
    QVERIFY2(s.boxes.texts().isEmpty(), qPrintable(s.boxes.texts().join('|')));
    // The row of the length 10: x = L - L^5/(40 A^4), y = L^3/(6 A^2) - L^7/(336 A^6).
    const QByteArray row = "10.0000000                          9.9996000           0.0666648";
    const QByteArray listPath = QFile::encodeName(s.temp.path() + QStringLiteral("/list.txt"));
    auto list = [&] {
      int32_t rows = 0, n = 0;
      if (qx().WRITEFILELIST(listPath.constData(), &rows, &n) != 0) return QByteArray("<not written>");
      return qxtest::fileBytes(QFile::decodeName(listPath));
    };
    QVERIFY2(list().contains(row), list().constData());

    frmDokuritu* form = showLine(s, QStringLiteral("YC"));
    QCOMPARE(form->vaSpread1->text(2, 1), QStringLiteral("0.0"));
    form->Command2[1]->click();
    QVERIFY2(s.boxes.texts().isEmpty(), qPrintable(s.boxes.texts().join('|')));
    QVERIFY2(list().contains(row), list().constData());

    s.window->menuItem(QStringLiteral("mnuSaveFile"))->trigger();
    QVERIFY2(s.boxes.texts().isEmpty(), qPrintable(s.boxes.texts().join('|')));
    const QByteArray saved = QFile::encodeName(path);
    QCOMPARE(qx().READFILE(saved.constData()), 0);
    QVERIFY2(list().contains(row), list().constData());
  }

  // Each form of an element row that the grid itself shows (a stored line,
  // an IP fitting), typed as shown after the start point (0, 0) and a
  // straight of 100 placed by its length, and confirmed: stored as shown,
  // with no box. An arc with both radii and no parameter is an arc, as the
  // fitted grid shows its arcs (-220 / -220); a clothoid placed by its
  // length from the point before takes the length its radii and parameter
  // give. A row that lacks what it needs gets a box naming the row and the
  // field, and nothing is stored.
  void everyRowFormTheGridShowsIsStoredAsShown() {
    struct Cell {
      int col;
      const char* text;
    };
    const struct {
      const char* name;
      std::vector<Cell> row3;  // row 3's cells
      QString box;             // empty: stored
      double radiusStart, radiusEnd, parameter, length;
    } cases[] = {
        {"ARC", {{4, "50"}, {5, "円"}, {6, "50"}, {7, "50"}}, {}, 50, 50, 0, 50},
        {"ARC0", {{4, "50"}, {5, "円"}, {6, "-220"}, {7, "-220"}, {8, "0.0"}}, {}, -220, -220, 0, 50},
        {"ARCR1", {{4, "50"}, {5, "円"}, {6, "50"}}, {}, 50, 0, 0, 50},
        {"ARCXY", {{1, "座標入力"}, {2, "150"}, {3, "0"}, {5, "円"}, {6, "-220"}, {7, "-220"}}, {}, -220, -220, 0, 0},
        // A 50, R 50: the length A^2 / R = 50.
        {"CLT", {{1, "前から長さ"}, {5, "ｸﾛｿｲﾄﾞ"}, {6, "0"}, {7, "50"}, {8, "50"}}, {}, 0, 50, 50, 50},
        {"CLTL", {{4, "50"}, {5, "ｸﾛｿｲﾄﾞ"}, {6, "0"}, {7, "50"}, {8, "50"}}, {}, 0, 50, 50, 50},
        {"RADS", {{4, "50"}, {5, "ｸﾛｿｲﾄﾞ"}, {6, "50"}, {7, "80"}},
         QStringLiteral("3行目 ﾊﾟﾗﾒｰﾀ：終点半径が入力されてます。クロソイドパラメータを入力してください。"),
         0, 0, 0, 0},
        {"ARCNL", {{1, "前から長さ"}, {5, "円"}, {6, "50"}, {7, "50"}},
         QStringLiteral("3行目 片押しﾗｲﾝ長：ライン長を入力して下さい。"), 0, 0, 0, 0},
    };
    Session s;
    for (const auto& c : cases) {
      frmDokuritu* form = s.open();
      typeName(form, QString::fromLatin1(c.name));
      type(form, 2, 1, QStringLiteral("0"));
      type(form, 3, 1, QStringLiteral("0"));
      if (c.row3.front().col == 1 && QString::fromUtf8(c.row3.front().text) == QStringLiteral("座標入力")) {
        // The points by their coordinates.
        type(form, 2, 2, QStringLiteral("100"));
        type(form, 3, 2, QStringLiteral("0"));
      } else {
        type(form, 4, 2, QStringLiteral("100"));
      }
      for (const Cell& cell : c.row3) type(form, cell.col, 3, QString::fromUtf8(cell.text));
      s.boxes.clear();
      const int steps = s.snapshots();
      form->Command2[1]->click();
      if (!c.box.isEmpty()) {
        QCOMPARE(s.boxes.texts(), QStringList{c.box});
        QVERIFY2(form->isVisible(), c.name);
        QVERIFY2(readLine(c.name).count == -99, c.name);
        QCOMPARE(s.snapshots(), steps);
        form->Command2[2]->click();
        continue;
      }
      QVERIFY2(s.boxes.texts().isEmpty(), qPrintable(QString::fromLatin1(c.name) + QLatin1Char(' ') + s.boxes.texts().join('|')));
      QVERIFY2(!form->isVisible(), c.name);
      const LiniTpRecord stored = readLine(c.name);
      QVERIFY2(stored.count == 3, c.name);
      QCOMPARE(stored.radiusStart[2], c.radiusStart);
      QCOMPARE(stored.radiusEnd[2], c.radiusEnd);
      QCOMPARE(stored.parameter[2], c.parameter);
      QCOMPARE(stored.length[2], c.length);
      QCOMPARE(s.snapshots(), steps + 1);
    }
  }

  void badInputGetsItsMessage() {
    const QString nameLength = QStringLiteral("設定する名称は半角５文字まで、全角２文字までです。");
    struct Cell {
      int col, row;
      const char* text;
    };
    const struct {
      const char* name;
      std::vector<Cell> cells;
      QString message;
    } cases[] = {
        {"EMPTY", {}, QStringLiteral("ﾃﾞｰﾀを入力して下さい。")},
        {"GAP", {{2, 1, "0"}, {3, 1, "0"}, {2, 2, "10"}, {3, 2, "0"}, {2, 3, "20"}, {3, 3, "0"}, {2, 5, "40"}},
         QStringLiteral("未入力のﾃﾞｰﾀを入力して下さい。(4行目)")},
        // No start point: row 1 is a hole like any other.
        {"HOLE1", {{2, 2, "10"}, {3, 2, "0"}, {2, 3, "20"}, {3, 3, "0"}},
         QStringLiteral("未入力のﾃﾞｰﾀを入力して下さい。(1行目)")},
        {"HOLE2", {{2, 2, "10"}, {3, 2, "0"}, {4, 3, "20"}},
         QStringLiteral("未入力のﾃﾞｰﾀを入力して下さい。(1行目)")},
        {"ONE", {{2, 1, "0"}, {3, 1, "0"}}, QStringLiteral("ﾃﾞｰﾀが足りません。")},
        // The row and the field named before the check's words.
        {"BACK", {{1, 1, "後から長さ"}, {2, 2, "10"}, {3, 2, "0"}, {2, 3, "20"}, {3, 3, "0"}},
         QStringLiteral("2行目 片押しﾗｲﾝ長：ライン長を入力して下さい。")},
        // Row 2 placed by its length between two rows of coordinates: the
        // row analysis wants coordinates in row 2.
        {"SPLIT", {{2, 1, "0"}, {3, 1, "0"}, {4, 2, "100"}, {2, 3, "200"}, {3, 3, "0"}},
         QStringLiteral("未入力のﾃﾞｰﾀを入力して下さい。(2行目)")},
        {"PARAM", {{2, 1, "0"}, {3, 1, "0"}, {4, 2, "100"}, {8, 2, "50"}},
         QStringLiteral("2行目 起点半径：クロソイドパラメータが入力されています。起点半径を入力してください。")},
        {"RAD2", {{2, 1, "0"}, {3, 1, "0"}, {4, 2, "100"}, {7, 2, "200"}},
         QStringLiteral("2行目 ﾊﾟﾗﾒｰﾀ：終点半径が入力されてます。クロソイドパラメータを入力してください。")},
        {"CUBIC",
         {{2, 1, "0"}, {3, 1, "0"}, {4, 2, "100"}, {5, 2, "3次(曲線長入力)"}, {6, 2, "100"}, {7, 2, "100"}, {8, 2, "50"}},
         QStringLiteral("2行目：曲線のライン長がゼロとなります。起点半径、終点半径、パラメータに正しい値を入力して下さい。")},
        {"CLT0",
         {{2, 1, "0"}, {3, 1, "0"}, {4, 2, "100"}, {5, 2, "ｸﾛｿｲﾄﾞ"}, {6, 2, "0"}, {7, 2, "0"}, {8, 2, "50"}},
         QStringLiteral("2行目：クロソイドのライン長がゼロとなります。起点半径、終点半径、クロソイドパラメータに正しい値を入力して下さい。")},
        {"ABCDEF", {{2, 1, "0"}, {3, 1, "0"}, {4, 2, "100"}}, nameLength},
    };
    Session s;
    for (const auto& c : cases) {
      frmDokuritu* form = s.open();
      typeName(form, QString::fromLatin1(c.name));
      for (const Cell& cell : c.cells) type(form, cell.col, cell.row, QString::fromUtf8(cell.text));
      s.boxes.clear();
      form->Command2[1]->click();
      QCOMPARE(s.boxes.texts(), QStringList{c.message});
      QVERIFY(form->isVisible());
      QVERIFY(readLine(c.name).count == -99);
      form->Command2[2]->click();
    }

    // Several base-point failures: one box, one line each.
    frmDokuritu* form = s.open();
    typeName(form, QStringLiteral("BP"));
    type(form, 2, 1, QStringLiteral("0"));
    type(form, 3, 1, QStringLiteral("0"));
    type(form, 4, 2, QStringLiteral("100"));
    form->chkZahyoHenkan->click();
    QVERIFY(form->optKijunten[1]->isChecked());
    form->txtCoordinate[1]->setText(QStringLiteral("x"));
    form->txtDegree[1]->setText(QStringLiteral("a"));
    s.boxes.clear();
    form->Command2[1]->click();
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("基準点座標に正しい数字を入力して下さい。\r\n"
                                                         "方向角（度）に正しい数字を入力して下さい。\r\n"
                                                         "設定ライン上の基準点（要素番号）に１以上の値を入力して下さい。")});
    form->Command2[2]->click();

    // Clothoid lengths from A and the radii: whole, never cut.
    const struct {
      const char* name;
      const char *a, *r1, *r2;
      double length;
    } lengths[] = {{"L50", "100", "0", "200", 50}, {"LTINY", "0.01", "0", "3", 0.000033333}};
    for (const auto& c : lengths) {
      form = s.open();
      typeName(form, QString::fromLatin1(c.name));
      type(form, 2, 1, QStringLiteral("0"));
      type(form, 3, 1, QStringLiteral("0"));
      type(form, 4, 2, QStringLiteral("1"));
      type(form, 5, 2, QStringLiteral("ｸﾛｿｲﾄﾞ"));
      type(form, 6, 2, QString::fromLatin1(c.r1));
      type(form, 7, 2, QString::fromLatin1(c.r2));
      type(form, 8, 2, QString::fromLatin1(c.a));
      s.boxes.clear();
      form->Command2[1]->click();
      QCOMPARE(s.boxes.texts(), QStringList{});
      QCOMPARE(readLine(c.name).length[1], c.length);
    }

    // A cell that is no number cannot be left: one box, the text kept.
    form = s.open();
    form->vaSpread1->setFocus();
    form->vaSpread1->setActiveCell(6, 2);
    type(form, 6, 2, QStringLiteral("12a"));
    s.boxes.clear();
    QTest::keyClick(form->vaSpread1->view(), Qt::Key_Tab);
    QCOMPARE(s.boxes.texts().join("|"), QStringLiteral("入力に誤りがあります。"));
    QCOMPARE(form->vaSpread1->activeCol(), 6);
    QCOMPARE(form->vaSpread1->text(6, 2), QStringLiteral("12a"));
    form->Command2[2]->click();
  }

  void rowCommandsKeepTheRowsInStep() {
    Session s;
    frmDokuritu* form = s.open();
    const char* xs[] = {"0", "10", "20", "30"};
    for (int r = 1; r <= 4; ++r) {
      type(form, 2, r, QString::fromLatin1(xs[r - 1]));
      type(form, 3, r, QStringLiteral("0"));
    }
    form->vaSpread1->setFocus();
    form->vaSpread1->setActiveCell(2, 2);
    QVERIFY(GridItemEnabled(GridAxis::Rows, GridCommand::Delete));
    PostGridCommand(GridAxis::Rows, GridCommand::Delete);
    QTRY_COMPARE(form->vaSpread1->text(2, 2), QStringLiteral("20"));
    QCOMPARE(form->row(2).x, QStringLiteral("20"));
    QCOMPARE(form->row(3).x, QStringLiteral("30"));
    QCOMPARE(form->row(4).x, QString());
    QVERIFY(s.boxes.texts().isEmpty());
    // A delete from row 1 asks first; Cancel keeps the rows.
    form->vaSpread1->setActiveCell(2, 1);
    s.boxes.answers.push_back(MsgAnswer::Cancel);
    PostGridCommand(GridAxis::Rows, GridCommand::Delete);
    QTRY_COMPARE(s.boxes.texts().size(), 1);
    QCOMPARE(s.boxes.texts().first(), QStringLiteral("ﾃﾞｰﾀが消失する恐れがあります。行削除の処理を続けますか？"));
    QCOMPARE(form->vaSpread1->text(2, 1), QStringLiteral("0"));
    form->Command2[2]->click();
  }

  // 行挿入 over the start point of a stored line, then 確定: the empty row
  // is named and made current, the stored line stays as it was. (Before, the
  // library refused a line without its start point with a message about
  // element distances and diameters.)
  void anEmptyRowAboveTheStartPointIsNamed() {
    Session s;
    storeMain(s);
    frmDokuritu* form = showLine(s, QStringLiteral("MAIN"));
    QVERIFY(form);
    form->vaSpread1->setFocus();
    form->vaSpread1->setActiveCell(2, 1);
    QVERIFY(GridItemEnabled(GridAxis::Rows, GridCommand::Insert));
    PostGridCommand(GridAxis::Rows, GridCommand::Insert);
    QTRY_COMPARE(form->vaSpread1->text(2, 2), QStringLiteral("0.0"));
    QCOMPARE(form->vaSpread1->text(2, 1), QString());
    const int before = s.snapshots();
    s.boxes.clear();
    form->Command2[1]->click();
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("未入力のﾃﾞｰﾀを入力して下さい。(1行目)")});
    QCOMPARE(s.boxes.shown.front().title, form->windowTitle());
    QVERIFY(form->isVisible());
    QCOMPARE(form->vaSpread1->activeRow(), 1);
    QCOMPARE(readLine("MAIN").count, 6);
    QCOMPARE(readLine("MAIN").length[1], 100.0);
    QCOMPARE(s.snapshots(), before);
    form->Command2[2]->click();
  }

  void placedOnAnotherLine() {
    Session s;
    storeMain(s);
    frmDokuritu* form = typeLineB(s);
    form->optKijunten[2]->click();
    form->txtPointOnLine[1]->setText(QStringLiteral("MAIN"));
    form->txtPointOnLine[2]->setText(QStringLiteral("1"));
    form->txtPointOnLine[3]->setText(QStringLiteral("50"));
    form->txtDegree[1]->setText(QStringLiteral("90"));
    form->txtDegree[2]->setText(QStringLiteral("0"));
    form->txtDegree[3]->setText(QStringLiteral("0"));
    form->txtElement[1]->setText(QStringLiteral("1"));
    form->txtElement[2]->setText(QStringLiteral("0"));
    s.boxes.clear();
    form->Command2[1]->click();
    QVERIFY2(s.boxes.texts().isEmpty(), qPrintable(s.boxes.texts().join('|')));
    const LiniTpRecord b = readLine("B");
    QCOMPARE(b.method, 2);
    QCOMPARE(b.number, 1);
    QCOMPARE(b.value1, 50.0);
    QCOMPARE(b.degrees, 90);
    double x[202] = {}, y[202] = {}, r1[202] = {}, r2[202] = {}, p[202] = {}, l[202] = {};
    int32_t codes[202] = {}, n = 0;
    TextArg line = TextArg::name(QStringLiteral("B"));
    QCOMPARE(qx().GETRESOLVEDIP(line.data(), x, y, r1, r2, p, l, codes, &n), 0);
    QCOMPARE(n, 2);
    QVERIFY2(std::fabs(x[0] - 50) < 1e-6 && std::fabs(y[0]) < 1e-6, qPrintable(QString("%1 %2").arg(x[0]).arg(y[0])));
    QVERIFY2(std::fabs(x[1] - 50) < 1e-6 && std::fabs(y[1] - 100) < 1e-6,
             qPrintable(QString("%1 %2").arg(x[1]).arg(y[1])));
  }

  void opensFromItsNameThroughTheDispatch() {
    Session s;
    storeMain(s);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const int before = s.window->findChildren<frmDokuritu*>().size();
    QCOMPARE(OpenDefinitionForm(1, QStringLiteral("MAIN"), s.window.get()), int16_t(1));
    QApplication::processEvents();
    const auto forms = s.window->findChildren<frmDokuritu*>();
    QCOMPARE(forms.size(), before + 1);
    QCOMPARE(forms.last()->IP_Disp, int16_t(0));
    QCOMPARE(forms.last()->txtLineName->text().trimmed(), QStringLiteral("MAIN"));
  }

  void refusedDeleteAndStoreChangeNothing() {
    Session s;
    storeMain(s);
    // MAIN's breaks, and a line B whose valid range names MAIN.
    Extension breaks;
    breaks.breaks = 2;
    breaks.kinds[1] = 2;
    breaks.bNo[0] = 5;
    breaks.eNo[0] = 6;
    breaks.eD[0] = 10;
    breaks.bNo[1] = 7;
    breaks.bD[1] = 10;
    breaks.eNo[1] = 8;
    breaks.eD[1] = 5.5;
    QCOMPARE(breaks.put(QStringLiteral("MAIN")), 0);
    frmDokuritu* form = typeLineB(s);
    form->optKijunten[3]->click();
    form->txtSokOnLine[1]->setFocus();
    form->txtSokOnLine[1]->setText(QStringLiteral("MAIN"));
    form->txtSokOnLine[2]->setFocus();
    QCOMPARE(form->lblSecLen->text(), QStringLiteral("20"));
    form->txtSokOnLine[2]->setText(QStringLiteral("1"));
    form->txtSokOnLine[3]->setText(QStringLiteral("0"));
    for (int i = 1; i <= 3; ++i) form->txtDegree[i]->setText(i == 1 ? QStringLiteral("90") : QStringLiteral("0"));
    form->txtElement[1]->setText(QStringLiteral("1"));
    form->txtElement[2]->setText(QStringLiteral("0"));
    form->Check1->click();
    form->txtStationParms[1]->setText(QStringLiteral("0"));
    form->txtStationParms[2]->setText(QStringLiteral("20"));
    form->txtStationParms[3]->setText(QStringLiteral("0"));
    s.boxes.clear();
    form->Command2[1]->click();
    QVERIFY2(s.boxes.texts().isEmpty(), qPrintable(s.boxes.texts().join('|')));
    QCOMPARE(readLine("B").method, 3);
    Extension range;
    range.ranges = 4;
    range.left = QByteArray("MAIN").leftJustified(20, ' ');
    range.right = range.left;
    QCOMPARE(range.put(QStringLiteral("B")), 0);

    // Deleting MAIN: the library refuses the line, its stations come back whole.
    form = showLine(s, QStringLiteral("MAIN"));
    s.boxes.answers.push_back(MsgAnswer::Yes);
    form->Command2[5]->click();
    QCOMPARE(s.boxes.texts().first(), QStringLiteral("MAIN  を削除しますか。"));
    QCOMPARE(readLine("MAIN").count, 6);
    QVERIFY(form->isVisible());
    const Stal kept = readStations("MAIN");
    QCOMPARE(kept.result, 0);
    QCOMPARE(kept.interval, 20);
    Extension read;
    QCOMPARE(read.get(QStringLiteral("MAIN")), 0);
    QCOMPARE(read.breaks, 2);
    QCOMPARE(read.eD[1], 5.5);
    form->Command2[2]->click();

    // MAIN changed with its stations unticked while B stands on them: the
    // line is stored, the stations are refused, the form stays open, and the
    // snapshot taken lets one undo bring the old line back.
    form = showLine(s, QStringLiteral("MAIN"));
    type(form, 4, 2, QStringLiteral("120"));
    form->Check1->click();
    QVERIFY(!form->Check1->isChecked());
    s.boxes.clear();
    form->Command2[1]->click();
    QCOMPARE(s.boxes.texts().last(), QStringLiteral("確定できません。"));
    QVERIFY(form->isVisible());
    QCOMPARE(readLine("MAIN").length[1], 120.0);
    form->Command2[2]->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    s.window->menuItem(QStringLiteral("mnuundo"))->trigger();
    QCOMPARE(readLine("MAIN").length[1], 100.0);
  }

  void stationExtension() {
    Session s;
    storeMain(s);
    frmDokuritu* line = showLine(s, QStringLiteral("MAIN"));
    line->Command2[3]->click();
    QVERIFY2(s.boxes.texts().isEmpty(), qPrintable(s.boxes.texts().join('|')));
    auto* form = line->findChild<frmFukusoku*>();
    QVERIFY(form);
    QCOMPARE(form->lblname->text(), QStringLiteral("MAIN "));
    form->ChkStal0->click();
    form->txtibstno0[0]->setText("5");
    form->txtbseclen0[0]->setText("0");
    form->txtiestno0[0]->setText("6");
    form->txteseclen0[0]->setText("10");
    form->txtibstno0[2]->setText("7");
    form->txtbseclen0[2]->setText("10");
    form->txtiestno0[2]->setText("8");
    form->txteseclen0[2]->setText("5.5");
    form->CmbIsbr0[2]->setCurrentIndex(2);
    form->Command1[1]->click();
    QVERIFY2(s.boxes.texts().isEmpty(), qPrintable(s.boxes.texts().join('|')));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Read back: two breaks, packed into rows 0 and 1.
    line->Command2[3]->click();
    form = line->findChild<frmFukusoku*>();
    QVERIFY(form);
    QVERIFY(form->ChkStal0->isChecked());
    QCOMPARE(form->txtibstno0[0]->text(), QStringLiteral("5"));
    QCOMPARE(form->txteseclen0[0]->text(), QStringLiteral("10"));
    QCOMPARE(form->txtibstno0[1]->text(), QStringLiteral("7"));
    QCOMPARE(form->txteseclen0[1]->text(), QStringLiteral("5.5"));
    QCOMPARE(form->CmbIsbr0[1]->currentIndex(), 2);
    QCOMPARE(form->txtibstno0[2]->text(), QString());

    // Valid ranges against the section distance 20.
    form->ChkStal1->click();
    form->txtlname[1]->setText("MAIN");
    form->txtrname[1]->setText("MAIN");
    form->txtibstno[1]->setText("1");
    const struct {
      const char* distance;
      bool refused;
    } cases[] = {{"20", true}, {"-20", true}, {"19.999", false}};
    for (const auto& c : cases) {
      s.boxes.clear();
      form->txtbseclen[1]->setText(QString::fromLatin1(c.distance));
      QPointer<frmFukusoku> alive(form);
      form->Command1[1]->click();
      QCOMPARE(s.boxes.texts(), c.refused ? QStringList{QStringLiteral("|区間距離|≦|単距離|は無効です。")} : QStringList{});
      QCOMPARE(!alive.isNull() && alive->isVisible(), c.refused);
    }
    // A name over five bytes is refused, not cut.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    line->Command2[3]->click();
    form = line->findChild<frmFukusoku*>();
    QVERIFY(form->ChkStal1->isChecked());
    QCOMPARE(form->txtlname[1]->text(), QStringLiteral("MAIN"));
    QCOMPARE(form->txtbseclen[1]->text(), QStringLiteral("19.999"));
    form->txtrname[1]->setText(QStringLiteral("ＭＡＩ"));
    s.boxes.clear();
    form->Command1[1]->click();
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("設定する名称は半角５文字まで、全角２文字までです。")});
    form->Command1[2]->click();
  }

  // Edit › 削除 on the grid is the Delete key of the grid: the form reads
  // the cleared row again, so OK stores what the grid shows.
  void editDeleteOnTheGridStoresWhatTheGridShows() {
    Session s;
    frmDokuritu* form = s.open();
    typeName(form, QStringLiteral("THREE"));
    typeThreePoints(form);
    form->vaSpread1->setFocus();
    form->vaSpread1->setActiveCell(2, 3);
    form->vaSpread1->selectBlock(SpreadGrid::kAll, 3, 0, 3);  // row 3, as its header is clicked
    s.window->menuItem(QStringLiteral("mnuEditDel"))->trigger();
    QCOMPARE(form->vaSpread1->text(2, 3), QString());
    s.boxes.clear();
    form->Command2[1]->click();
    QVERIFY2(s.boxes.texts().isEmpty(), qPrintable(s.boxes.texts().join('|')));
    QCOMPARE(readLine("THREE").count, 2);
  }

  // The Delete key reads the cleared rows as changed ones: a row whose
  // coordinates are gone no longer shows "座標入力".
  void deleteKeyDerivesTheModesAgain() {
    Session s;
    frmDokuritu* form = s.open();
    typeThreePoints(form);
    QCOMPARE(form->vaSpread1->text(1, 3), QStringLiteral("座標入力"));
    form->vaSpread1->setFocus();
    form->vaSpread1->setActiveCell(2, 3);
    form->vaSpread1->selectBlock(2, 3, 3, 3);
    QTest::keyClick(form->vaSpread1->view(), Qt::Key_Delete);
    QCOMPARE(form->vaSpread1->text(2, 3), QString());
    QCOMPARE(form->vaSpread1->text(1, 3).trimmed(), QString());
    QCOMPARE(form->row(3).mode, int16_t(4));
    QCOMPARE(form->vaSpread1->text(1, 2), QStringLiteral("座標入力"));
    form->Command2[2]->click();
  }

  // A menu opened over a text box and closed again moves no focus: the box
  // keeps its text and selection, and Edit › 複写 and 削除 act on them.
  void theEditMenuOverATextBoxCopiesAndCuts() {
    Session s;
    storeMain(s);
    frmDokuritu* line = showLine(s, QStringLiteral("MAIN"));
    line->Command2[3]->click();
    auto* extension = line->findChild<frmFukusoku*>();
    QVERIFY(extension);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    s.window->menuItem(QStringLiteral("mnuControl"))->trigger();
    auto* control = s.window->findChild<frmControl*>();
    QVERIFY(control);
    const struct {
      const char* what;
      QWidget* form;
      QLineEdit* box;
    } cases[] = {{"line name", line, line->txtLineName},
                 {"section distance", line, line->txtStationParms[2]},
                 {"break distance", extension, extension->txtbseclen0[0]},
                 {"title", control, control->Text1}};
    QMenu* edit = s.window->menu(QStringLiteral("mnuEdit"));
    const auto choose = [&](const char* item) {
      edit->popup(QPoint(10, 10));
      QTRY_VERIFY(edit->isVisible());
      edit->setActiveAction(s.window->menuItem(QLatin1String(item)));
      QTest::keyClick(edit, Qt::Key_Return);
      QTRY_VERIFY(!edit->isVisible());
    };
    for (const auto& c : cases) {
      QVERIFY2(qxtest::showActive(c.form), c.what);
      c.box->setEnabled(true);
      c.box->setFocus();
      c.box->setText(QStringLiteral("12.5"));
      c.box->selectAll();
      QApplication::clipboard()->clear();
      choose("mnuEditCpy");
      QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("12.5"));
      QCOMPARE(c.box->selectedText(), QStringLiteral("12.5"));
      QApplication::clipboard()->clear();
      choose("mnuEditDel");
      QVERIFY2(c.box->text().isEmpty(), c.what);
      QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("12.5"));
    }
    control->Command1[2]->click();
    extension->Command1[2]->click();
  }

  // The focus steps: a newly typed stored name is shown on the focus of the
  // station check box (and of the grid and the station boxes), not of the
  // other controls; the base line names take a picked name; every control
  // records itself as the last input control.
  void focusStepsOfTheLineForm() {
    Session s;
    storeMain(s);
    const auto pickedGone = [] { return !guiState().pickedName.pending; };
    const struct {
      const char* what;
      bool asks;
    } cases[] = {{"Check1", true}, {"grid", true}, {"chkZahyoHenkan", false}, {"Command2", false}};
    for (const auto& c : cases) {
      frmDokuritu* form = s.open();
      const QByteArray what(c.what);
      QWidget* target = what == "Check1"           ? static_cast<QWidget*>(form->Check1)
                        : what == "grid"           ? static_cast<QWidget*>(form->vaSpread1)
                        : what == "chkZahyoHenkan" ? static_cast<QWidget*>(form->chkZahyoHenkan)
                                                   : static_cast<QWidget*>(form->Command2[1]);
      typeName(form, QStringLiteral("MAIN"));
      guiState().pickedName = PickedName{QStringLiteral("X    "), true, false};
      s.boxes.clear();
      target->setFocus();
      QCOMPARE(s.boxes.texts(), c.asks ? QStringList{QStringLiteral("ﾃﾞｰﾀを表示しますか。")} : QStringList{});
      QVERIFY2(pickedGone(), c.what);
      QCOMPARE(guiState().lastInputControl.data(), target);
      form->Command2[2]->click();
    }
    frmDokuritu* form = s.open();
    form->chkZahyoHenkan->click();
    form->optKijunten[2]->click();
    guiState().pickedName = PickedName{QStringLiteral("MAIN "), true, false};
    form->txtPointOnLine[1]->setFocus();
    QCOMPARE(form->txtPointOnLine[1]->text(), QStringLiteral("MAIN"));
    QVERIFY(pickedGone());
    QCOMPARE(guiState().lastInputControl.data(), form->txtPointOnLine[1]);
    guiState().pickedName = PickedName{QStringLiteral("MAIN "), true, false};
    form->txtDegree[1]->setFocus();
    QCOMPARE(form->txtDegree[1]->text(), QString());
    QVERIFY(pickedGone());
    QCOMPARE(guiState().lastInputControl.data(), form->txtDegree[1]);
    form->Command2[2]->click();
  }

  // The captions the forms carry, and the section distance beside every
  // station of the station extension.
  void labelsOfTheForms() {
    Session s;
    storeMain(s);
    frmDokuritu* line = showLine(s, QStringLiteral("MAIN"));
    const auto captions = [](QWidget* form) {
      QStringList texts;
      for (const QLabel* label : form->findChildren<QLabel*>()) texts << label->text();
      return texts;
    };
    for (const char* text : {"NO.", "測点番号", "区間距離", "単距離", "＠", "＋"})
      QVERIFY2(captions(line).contains(QString::fromUtf8(text)), text);
    line->Command2[3]->click();
    auto* extension = line->findChild<frmFukusoku*>();
    QVERIFY(extension);
    for (const char* text : {"@", "+", "起点側", "終点側", "測点の有効範囲", "ラインの組", "起点側から見た測点",
                             "終点側から見た測点"})
      QVERIFY2(captions(extension).contains(QString::fromUtf8(text)), text);
    // Four break rows and four ranges, each with two stations.
    QCOMPARE(int(extension->lblsectionlen.size()), 16);
    for (const QLabel* label : extension->lblsectionlen) QCOMPARE(label->text(), QStringLiteral("20"));
    extension->Command1[2]->click();
  }

  // A second 測点拡張設定 brings the open form forward as it stands.
  void theStationExtensionOpensOnce() {
    Session s;
    storeMain(s);
    frmDokuritu* line = showLine(s, QStringLiteral("MAIN"));
    line->Command2[3]->click();
    auto* first = line->findChild<frmFukusoku*>();
    QVERIFY(first);
    first->ChkStal0->click();
    first->txtibstno0[0]->setText(QStringLiteral("7"));
    QVERIFY(qxtest::showActive(line));
    line->Command2[3]->click();
    QCOMPARE(line->findChildren<frmFukusoku*>().size(), qsizetype(1));
    QCOMPARE(line->findChild<frmFukusoku*>(), first);
    QCOMPARE(first->txtibstno0[0]->text(), QStringLiteral("7"));
    QTRY_VERIFY(first->isActiveWindow());
    first->Command1[2]->click();
  }

  // On the 1280 x 900 screen: the forms open centred and wholly on it, the
  // line form wide enough for every column of a curve row.
  void formsOpenWhollyOnTheScreen() {
    Session s;
    s.window->show();
    storeMain(s);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QCOMPARE(screen.size(), QSize(1280, 900));
    frmDokuritu* line = showLine(s, QStringLiteral("MAIN"));
    line->Command2[3]->click();
    auto* extension = line->findChild<frmFukusoku*>();
    QVERIFY(extension);
    QVERIFY(qxtest::showActive(extension));
    s.window->menuItem(QStringLiteral("mnuControl"))->trigger();
    auto* control = s.window->findChild<frmControl*>();
    QVERIFY(control && qxtest::showActive(control));
    for (QWidget* form : {static_cast<QWidget*>(line), static_cast<QWidget*>(extension), static_cast<QWidget*>(control)}) {
      QVERIFY2(screen.contains(form->frameGeometry()),
               qPrintable(form->windowTitle() + QStringLiteral(" %1,%2 %3x%4")
                                                   .arg(form->frameGeometry().x())
                                                   .arg(form->frameGeometry().y())
                                                   .arg(form->frameGeometry().width())
                                                   .arg(form->frameGeometry().height())));
    }
    // A curve row: every column shows whole, its kind's longest caption too.
    type(line, 5, 2, QStringLiteral("正弦逓減(接線長入力)"));
    QTableWidget* view = line->vaSpread1->view();
    for (int c = 0; c < 8; ++c)
      QVERIFY2(view->visualRect(view->model()->index(1, c)).right() <= view->viewport()->width(), qPrintable(QString::number(c + 1)));
    QVERIFY(line->vaSpread1->colWidth(5) > view->fontMetrics().horizontalAdvance(QStringLiteral("正弦逓減(接線長入力)")));
    control->Command1[2]->click();
    extension->Command1[2]->click();
  }

  void controlDataWrittenBackAsRead() {
    Session s;
    Cont start = readCont();
    QVERIFY(start.system != -99);
    start.options[2] = 5;
    start.options[10] = 1;
    start.options[11] = 11100;
    for (int i : {5, 6, 8, 12, 13}) start.options[i] = 1;
    start.title = QByteArray("  ROAD TITLE");
    putCont(start);
    const Cont stored = readCont();

    auto open = [&s] {
      QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      s.window->menuItem(QStringLiteral("mnuControl"))->trigger();
      return s.window->findChild<frmControl*>();
    };
    // Unchanged: everything comes back as read, one snapshot.
    int snapshots = s.snapshots();
    frmControl* form = open();
    QVERIFY(form);
    QCOMPARE(form->Combo1[1]->currentText(), QStringLiteral("全ラインをプリントする"));
    QCOMPARE(form->Combo1[0]->currentText(), QStringLiteral("小数点以下６桁出力"));
    QVERIFY(form->Check1[113]->isChecked() && form->Check1[115]->isChecked() && !form->Check1[111]->isChecked());
    form->Command1[1]->click();
    QVERIFY(s.boxes.texts().isEmpty());
    const Cont after = readCont();
    QCOMPARE(after.options, stored.options);
    QCOMPARE(after.title, stored.title);
    QCOMPARE(after.system, stored.system);
    QCOMPARE(s.snapshots(), snapshots + 1);

    // Changed controls write their values; the others stay as read. The
    // title box entered shows the title trimmed: unchanged, the title keeps
    // its blanks in front.
    form = open();
    form->Text1->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    QCOMPARE(form->Text1->text(), QStringLiteral("ROAD TITLE"));
    form->Combo1[1]->setCurrentIndex(form->Combo1[1]->findText(QStringLiteral("プリントしない")));
    form->Check1[113]->click();
    form->Command1[1]->click();
    Cont changed = readCont();
    QCOMPARE(changed.options[2], 1);
    QCOMPARE(changed.options[10], stored.options[10]);
    QCOMPARE(changed.options[11], 10000);
    QCOMPARE(changed.title, stored.title);

    // The coordinate system: Cancel stores nothing and keeps the form, No
    // keeps the system but stores the rest, Yes changes it.
    const int32_t system = changed.system;
    const struct {
      MsgAnswer answer;
      bool closes;
      int32_t system;
    } cases[] = {{MsgAnswer::Cancel, false, system}, {MsgAnswer::No, true, system}, {MsgAnswer::Yes, true, 1 - system}};
    for (const auto& c : cases) {
      snapshots = s.snapshots();
      form = open();
      QPointer<frmControl> alive(form);
      form->Option1[system == 0 ? 2 : 1]->setChecked(true);
      form->Check1[1]->click();
      s.boxes.clear();
      s.boxes.answers.push_back(c.answer);
      form->Command1[1]->click();
      QCOMPARE(s.boxes.texts(),
               QStringList{QStringLiteral("座標系を変更するとﾗｲﾝ情報ﾃﾞｰﾀも初期化されます。\r\n本当によろしいですか。")});
      QCOMPARE(s.boxes.shown.front().title, QStringLiteral("座標系の変更"));
      const Cont now = readCont();
      QCOMPARE(now.system, c.system);
      QCOMPARE(now.options[1] != changed.options[1], c.closes);
      QCOMPARE(s.snapshots(), snapshots + (c.closes ? 1 : 0));
      QCOMPARE(!alive.isNull() && alive->isVisible(), !c.closes);
      if (!c.closes) form->Command1[2]->click();
      changed = now;
      s.boxes.clear();
    }
  }
};

// The program's target screen: forms must lie wholly on it.
QX_TEST_MAIN_ON_SCREEN(TestPlanInput, 1280, 900)
#include "test_plan_input.moc"
