// The widening line dialogs against the real library, typed as a user would:
// change points and change sections beside MAIN, stored and crossed along the
// normals of MAIN, the base line checks, the refusals of OK, the loading of
// stored sections and the delete.
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTest>

#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "foundation/call_layer.h"
#include "foundation/definition_dispatch.h"
#include "foundation/gui_state.h"
#include "foundation/library_binding.h"
#include "foundation/runtime.h"
#include "foundation/spread_grid.h"
#include "plan_input_fixtures.h"
#include "planinput/frm_ip_suri.h"
#include "planinput/frm_kakufuku.h"
#include "planinput/frm_kakufuku1.h"
#include "planview/plot_line_table.h"
#include "viewtools/view_names.h"

using namespace qxgui;
using namespace planinputtest;

namespace {

constexpr int kMaxen = 100;

// MAIN's curvature: straight 100, clothoid into R 300 over 75, arc 50, clothoid back, straight.
double mainCurvature(double s) {
  const double k = 1.0 / 300;
  if (s <= 100 || s >= 300) return 0;
  if (s < 175) return k * (s - 100) / 75;
  if (s <= 225) return k;
  return k * (300 - s) / 75;
}

// A point of MAIN at length s and the direction there.
void mainPoint(double s, double& x, double& y, double& theta) {
  x = std::min(s, 100.0), y = 0, theta = 0;
  if (s <= 100) return;
  clothoidEnd(x, y, theta, 0, 1.0 / 300, std::min(s, 175.0) - 100);
  if (s > 175) clothoidEnd(x, y, theta, 1.0 / 300, 1.0 / 300, s - 175);
}

// The length along a widening line w(s) beside MAIN up to s:
// the integral of sqrt((1 - w k)^2 + w'^2), by Simpson between the breaks.
double lengthAlong(const std::function<double(double)>& width, const std::function<double(double)>& slope,
                   const std::vector<double>& breaks, double s) {
  double total = 0, from = 0;
  std::vector<double> ends;
  for (double b : breaks)
    if (b < s) ends.push_back(b);
  ends.push_back(s);
  for (double to : ends) {
    const int n = 2000;
    const double h = (to - from) / n;
    // Each law from inside its piece: the slope jumps at the breaks.
    auto f = [&, from, to](double t) {
      t = std::clamp(t, from + 1e-9, to - 1e-9);
      const double a = 1 - width(t) * mainCurvature(t), b = slope(t);
      return std::sqrt(a * a + b * b);
    };
    double sum = 0;
    for (int i = 0; i <= n; ++i) sum += (i == 0 || i == n ? 1 : i % 2 ? 4 : 2) * f(from + i * h);
    total += sum * h / 3;
    from = to;
  }
  return total;
}

// A straight along MAIN's normal at s, from 30 m right to 100 m left.
void putNormal(const QString& name, double s) {
  double bx = 0, by = 0, theta = 0;
  mainPoint(s, bx, by, theta);
  std::vector<double> x(kMaxen + 1), y(x.size()), zero(x.size());
  x[0] = bx + 30 * std::sin(theta), y[0] = by - 30 * std::cos(theta);
  x[1] = bx - 100 * std::sin(theta), y[1] = by + 100 * std::cos(theta);
  int32_t count = 2;
  TextArg line = TextArg::name(name);
  QCOMPARE(qx().PUTLINI(line.data(), x.data(), y.data(), zero.data(), zero.data(), zero.data(), zero.data(), &count),
           0);
}

struct Crossing {
  int32_t result = -1;
  double x = 0, y = 0, length = 0;
};
// Where line meets the normal of MAIN at s, and the length along line there.
Crossing crossing(const QString& line, double s, double width) {
  const QString across = QStringLiteral("N%1").arg(static_cast<int>(s));
  putNormal(across, s);
  double bx = 0, by = 0, theta = 0;
  mainPoint(s, bx, by, theta);
  double px = bx - width * std::sin(theta) + 0.5, py = by + width * std::cos(theta) - 0.5;
  double result[3] = {}, item1[5] = {}, item2[5] = {};
  char text1[192], text2[192];
  TextArg a = TextArg::name(line), b = TextArg::name(across);
  Crossing c;
  c.result = qx().CALCKOTEN(&px, &py, a.data(), b.data(), result, item1, item2, text1, text2);
  c.x = result[0], c.y = result[1], c.length = item1[1];
  return c;
}

// The point at width w beside MAIN at s.
void besideMain(double s, double w, double& x, double& y) {
  double theta = 0;
  mainPoint(s, x, y, theta);
  x -= w * std::sin(theta);
  y += w * std::cos(theta);
}

// A widening line w(s) beside MAIN at the worked places: the worked point
// and length agree with the law, and the library's crossing with MAIN's
// normal there finds them, within the tolerance.
struct Worked {
  double s, x, y, length;
};
void checkBesideMain(const QString& line, const std::function<double(double)>& width,
                     const std::function<double(double)>& slope, const std::vector<double>& breaks,
                     std::initializer_list<Worked> cases, double tolerance) {
  for (const Worked& c : cases) {
    double x = 0, y = 0;
    besideMain(c.s, width(c.s), x, y);
    QVERIFY(std::fabs(x - c.x) < 1e-6 && std::fabs(y - c.y) < 1e-6);
    QVERIFY(std::fabs(lengthAlong(width, slope, breaks, c.s) - c.length) < 1e-6);
    const Crossing got = crossing(line, c.s, width(c.s));
    QCOMPARE(got.result, 0);
    QVERIFY2(std::fabs(got.x - c.x) < tolerance && std::fabs(got.y - c.y) < tolerance,
             qPrintable(QStringLiteral("%1 %2").arg(got.x, 0, 'f', 9).arg(got.y, 0, 'f', 9)));
    QVERIFY2(std::fabs(got.length - c.length) < tolerance, qPrintable(QString::number(got.length, 'f', 9)));
  }
}

// The change points of a widening line (LindTable).
struct Lind {
  TextArg base = TextArg(6);
  std::vector<int32_t> elements = std::vector<int32_t>(kMaxen), directions = elements, kinds = elements;
  std::vector<double> distances = std::vector<double>(kMaxen), widenings = distances;
  int32_t count = 0;
  int32_t get(const QString& name) {
    TextArg line = TextArg::name(name);
    return qx().GETLIND(line.data(), base.data(), elements.data(), directions.data(), distances.data(),
                        widenings.data(), kinds.data(), &count);
  }
  int32_t put(const QString& name, const QString& baseName) {
    TextArg line = TextArg::name(name), on = TextArg::name(baseName);
    return qx().PUTLIND(line.data(), on.data(), elements.data(), directions.data(), distances.data(),
                        widenings.data(), kinds.data(), &count);
  }
};

// The sections of a widening line (Lind1Table).
struct Lind1 {
  QByteArray bases = QByteArray(10 * kMaxen, ' ');
  std::vector<int32_t> stages = std::vector<int32_t>(2 * kMaxen), elements = std::vector<int32_t>(4 * kMaxen),
                       kinds = stages;
  std::vector<double> shifts = std::vector<double>(4 * kMaxen), widths = shifts;
  int32_t count = 0;
  Lind1& section(const char* base, int32_t stage, int32_t first, int32_t last, double w1, double w2, int32_t kind,
                 double s1 = 0, double s2 = 0) {
    const size_t k = static_cast<size_t>(count++);
    bases.replace(static_cast<int>(5 * k), 5, QByteArray(base).leftJustified(5, ' ', true));
    stages[k] = stage, kinds[k] = kind;
    elements[2 * k] = first, elements[2 * k + 1] = last;
    widths[2 * k] = w1, widths[2 * k + 1] = w2;
    shifts[2 * k] = s1, shifts[2 * k + 1] = s2;
    return *this;
  }
  int32_t put(const QString& name) {
    TextArg line = TextArg::name(name);
    return qx().PUTLIND1(line.data(), bases.constData(), stages.data(), elements.data(), shifts.data(), widths.data(),
                         kinds.data(), &count);
  }
  int32_t get(const QString& name) {
    TextArg line = TextArg::name(name);
    return qx().GETLIND1(line.data(), bases.data(), stages.data(), elements.data(), shifts.data(), widths.data(),
                         kinds.data(), &count);
  }
};

bool lineExists(const QString& name) {
  TextArg line = TextArg::name(name);
  int32_t kind = 1;
  return qx().LNCHK(line.data(), &kind) == 0;
}

// What "上書き保存" would write now, the status word left as it was.
QByteArray savedNow(Session& s) {
  const QByteArray path = QFile::encodeName(s.temp.path() + QStringLiteral("/saved.qxa"));
  int32_t status = qx().GETSTATUS(), keep = 1;
  if (qx().WRITEFILEEX(path.constData(), &keep) != 0) return QByteArrayLiteral("(not written)");
  qx().PUTSTATUS(&status);
  return qxtest::fileBytes(QFile::decodeName(path));
}

template <typename Form>
Form* openFromMenu(Session& s, const char* item) {
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  s.window->menuItem(QString::fromLatin1(item))->trigger();
  Form* form = nullptr;
  for (Form* f : s.window->findChildren<Form*>())
    if (f->isVisible()) form = f;
  if (form) qxtest::showActive(form);
  return form;
}

// The names typed, each box left as the user leaves it for the next input.
void typeNames(WideningLineForm* form, SpreadGrid* grid, const QString& name, const QString& base) {
  form->Text7->setFocus();
  form->Text7->setText(name);
  form->Text1->setFocus();
  form->Text1->setText(base);
  grid->view()->setFocus();
}

void put(SpreadGrid* grid, int col, int row, const QString& text) { grid->pasteText(col, row, text); }

}  // namespace

class TestWideningLines : public QObject {
  Q_OBJECT

 private slots:
  // The grids of the plan input whose rows (columns) are points in order: an
  // empty first row before rows with data is refused by a message that
  // names it, and nothing is stored.
  void anEmptyFirstRowIsRefusedByName() {
    Session s;
    storeMain(s);
    const QString forward = QStringLiteral("要素始点から順方向");
    const struct {
      const char* grid;
      const char* name;
      std::function<void(Session&, const QString&)> fillAndConfirm;
      QString message;
    } cases[] = {
        {"独立ﾗｲﾝ", "E1",
         [](Session& s, const QString& name) {
           frmDokuritu* form = s.open();
           typeName(form, name);
           for (int r = 2; r <= 3; ++r) {
             type(form, 2, r, QString::number(10 * r));
             type(form, 3, r, QStringLiteral("0"));
           }
           form->Command2[1]->click();
           form->Command2[2]->click();
         },
         QStringLiteral("未入力のﾃﾞｰﾀを入力して下さい。(1行目)")},
        {"ＩＰ摺付", "E2",
         [](Session& s, const QString& name) {
           frmDokuritu* form = s.open();
           typeName(form, name);
           form->Command2[4]->click();
           auto* ip = form->findChild<frmIPSuri*>();
           QVERIFY(ip);
           qxtest::showActive(ip);
           const char* xs[] = {"0", "100", "200"};
           for (int c = 2; c <= 4; ++c) {
             put(ip->vaspread1, c, frmIPSuri::kName, QStringLiteral("P%1").arg(c));
             put(ip->vaspread1, c, frmIPSuri::kX, QString::fromLatin1(xs[c - 2]));
             put(ip->vaspread1, c, frmIPSuri::kY, QString::number(c % 2 * 50));
           }
           ip->Command1[1]->click();
           ip->Command1[2]->click();
           form->Command2[2]->click();
         },
         QStringLiteral("IP-NO.1   のﾃﾞｰﾀを入力して下さい。")},
        {"拡幅ﾗｲﾝ（変化点）", "E3",
         [&forward](Session& s, const QString& name) {
           auto* form = openFromMenu<frmKakufuku>(s, "mnuKakufuku2");
           QVERIFY(form);
           typeNames(form, form->vaSpread1, name, QStringLiteral("MAIN"));
           const QStringList row{"1", forward, "20", "1"};
           for (int c = 1; c <= 4; ++c) put(form->vaSpread1, c, 2, row.at(c - 1));
           form->Command2[0]->click();
           form->close();
         },
         QStringLiteral("空白行があります。NO.1")},
    };
    for (const auto& c : cases) {
      s.boxes.clear();
      s.boxes.answers.push_back(MsgAnswer::Ok);
      const int before = s.snapshots();
      c.fillAndConfirm(s, QString::fromLatin1(c.name));
      QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      QVERIFY2(!s.boxes.texts().isEmpty() && s.boxes.texts().first() == c.message,
               qPrintable(QString::fromUtf8(c.grid) + QLatin1Char(':') + s.boxes.texts().join(u'|')));
      QVERIFY2(!lineExists(QString::fromLatin1(c.name)), c.grid);
      QCOMPARE(s.snapshots(), before);
    }
  }

  void changePointsBesideMain() {
    Session s;
    storeMain(s);
    const int before = s.snapshots();
    auto* form = openFromMenu<frmKakufuku>(s, "mnuKakufuku2");
    QVERIFY(form);
    QCOMPARE(form->windowTitle(), QStringLiteral("拡幅ﾗｲﾝ（変化点による設定）"));
    typeNames(form, form->vaSpread1, QStringLiteral("W1"), QStringLiteral("MAIN"));
    QVERIFY(form->vaSpread1->locked(5, 1));
    const QString forward = QStringLiteral("要素始点から順方向");
    const QStringList rows[] = {{"1", forward, "20", "0", ""}, {"1", forward, "80", "3", "1次"}};
    for (int r = 1; r <= 2; ++r)
      for (int c = 1; c <= 5; ++c)
        if (!rows[r - 1].at(c - 1).isEmpty()) put(form->vaSpread1, c, r, rows[r - 1].at(c - 1));
    QVERIFY(!form->vaSpread1->locked(5, 2));
    QPointer<frmKakufuku> alive(form);
    form->Command2[0]->click();
    QVERIFY2(s.boxes.texts().isEmpty(), qPrintable(s.boxes.texts().join('|')));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(alive.isNull());

    Lind w1;
    QCOMPARE(w1.get(QStringLiteral("W1")), 0);
    QCOMPARE(w1.count, 2);
    QCOMPARE(w1.base.bytes().left(5), QByteArray("MAIN "));
    QCOMPARE(std::vector<int32_t>(w1.kinds.begin(), w1.kinds.begin() + 2), (std::vector<int32_t>{0, 0}));
    QCOMPARE(std::vector<int32_t>(w1.elements.begin(), w1.elements.begin() + 2), (std::vector<int32_t>{1, 1}));
    QCOMPARE(w1.distances[1], 80.0);
    QCOMPARE(w1.widenings[1], 3.0);
    QCOMPARE(s.snapshots(), before + 1);

    // Width 0 to 20, then linear to 3 at 80, then 3.
    const auto width = [](double t) { return t <= 20 ? 0 : t >= 80 ? 3 : (t - 20) / 20; };
    const auto slope = [](double t) { return t > 20 && t < 80 ? 0.05 : 0.0; };
    checkBesideMain(QStringLiteral("W1"), width, slope, {20, 80, 100, 175},
                    {{50, 50, 1.5, 50.037476592}, {200, 198.908856411, 10.202848341, 199.449953183}}, 1e-6);
  }

  // The grid of change points is the same grid in the alignment and the
  // bridge-length programs: row 1 has no widening kind (locked, grey and
  // empty) and an element number like every row; on an independent base
  // line a change point needs its element, so OK with row 1's left empty is
  // refused with the number's range and stores nothing, and with it given
  // stores the line.
  void theChangePointGridIsTheSameInBothPrograms() {
    for (const bool bridgeLength : {false, true}) {
      if (bridgeLength) qputenv("QUIMBLEX_PROGRAM_MODE", "2");
      const auto program = qScopeGuard([] { qunsetenv("QUIMBLEX_PROGRAM_MODE"); });
      const char* what = bridgeLength ? "bridge-length program" : "alignment program";
      Session s;
      storeMain(s);
      auto* form = openFromMenu<frmKakufuku>(s, "mnuKakufuku2");
      QVERIFY2(form, what);
      typeNames(form, form->vaSpread1, QStringLiteral("W1"), QStringLiteral("MAIN"));
      SpreadGrid* grid = form->vaSpread1;
      QVERIFY2(grid->locked(5, 1) && grid->text(5, 1).isEmpty(), what);
      for (int c = 1; c <= 4; ++c) QVERIFY2(!grid->locked(c, 1), what);
      QCOMPARE(grid->backColor(5, 1), SpreadGrid::buttonFaceColor());
      QCOMPARE(grid->backColor(1, 1), QColor(Qt::white));
      const QString forward = QStringLiteral("要素始点から順方向");
      put(grid, 4, 1, QStringLiteral("2"));
      const QStringList second{"1", forward, "80", "3", "1次"};
      for (int c = 1; c <= 5; ++c) put(grid, c, 2, second.at(c - 1));
      const int before = s.snapshots();
      s.boxes.clear();
      form->Command2[0]->click();
      QVERIFY2(s.boxes.texts() == QStringList{QStringLiteral("要素番号の範囲は1から99までです。")},
               qPrintable(QString::fromLatin1(what) + QLatin1Char(':') + s.boxes.texts().join(u'|')));
      QVERIFY2(!lineExists(QStringLiteral("W1")), what);
      QCOMPARE(s.snapshots(), before);
      s.boxes.clear();
      put(grid, 1, 1, QStringLiteral("1"));
      QPointer<frmKakufuku> alive(form);
      form->Command2[0]->click();
      QVERIFY2(s.boxes.texts().isEmpty(), qPrintable(QString::fromLatin1(what) + QLatin1Char(':') + s.boxes.texts().join(u'|')));
      QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      QVERIFY2(alive.isNull() && lineExists(QStringLiteral("W1")), what);
      QCOMPARE(s.snapshots(), before + 1);
    }
  }

  // A change point behind the one before it on its element would send the
  // line back over its base: OK shows the library's box naming the line and
  // both points, and the data set saves as before, with no step taken,
  // whether the view redraws itself or not; put ahead, the point is stored
  // as one step. Two points at one joint step the width there.
  void changePointsThatRunBack() {
    Session s;
    storeMain(s);
    const int before = s.snapshots();
    const auto saved = [&s] { return savedNow(s); };
    auto* form = openFromMenu<frmKakufuku>(s, "mnuKakufuku2");
    QVERIFY(form);
    typeNames(form, form->vaSpread1, QStringLiteral("W1"), QStringLiteral("MAIN"));
    const QString forward = QStringLiteral("要素始点から順方向"), backward = QStringLiteral("要素終点から逆方向");
    const QStringList rows[] = {{"1", forward, "50", "2", ""}, {"1", forward, "30", "3", "1次"}};
    for (int r = 1; r <= 2; ++r)
      for (int c = 1; c <= 5; ++c)
        if (!rows[r - 1].at(c - 1).isEmpty()) put(form->vaSpread1, c, r, rows[r - 1].at(c - 1));
    QPointer<frmKakufuku> alive(form);
    const QByteArray bytes = saved();
    for (const bool redraw : {true, false}) {
      QAction* item = s.window->menuItem(QStringLiteral("mnudrawanytime"));
      if (item->isChecked() != redraw) item->trigger();
      s.boxes.clear();
      form->Command2[0]->click();
      QCOMPARE(s.boxes.texts(),
               QStringList{QStringLiteral("ライン W1   の変化点  2 は変化点  1 より起点側にあります。")});
      QVERIFY(!lineExists(QStringLiteral("W1")));
      QCOMPARE(s.snapshots(), before);
      QCOMPARE(saved(), bytes);
      QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      QVERIFY(!alive.isNull() && form->isVisible());
    }

    put(form->vaSpread1, 3, 2, QStringLiteral("70"));
    s.boxes.clear();
    form->Command2[0]->click();
    QVERIFY2(s.boxes.texts().isEmpty(), qPrintable(s.boxes.texts().join('|')));
    QVERIFY(lineExists(QStringLiteral("W1")));
    QCOMPARE(s.snapshots(), before + 1);

    // 2 m up to the end of element 1, 3 m from the start of element 2 on.
    form = openFromMenu<frmKakufuku>(s, "mnuKakufuku2");
    QVERIFY(form);
    typeNames(form, form->vaSpread1, QStringLiteral("W2"), QStringLiteral("MAIN"));
    const QStringList step[] = {{"1", backward, "0", "2", ""}, {"2", forward, "0", "3", "1次"}};
    for (int r = 1; r <= 2; ++r)
      for (int c = 1; c <= 5; ++c)
        if (!step[r - 1].at(c - 1).isEmpty()) put(form->vaSpread1, c, r, step[r - 1].at(c - 1));
    s.boxes.clear();
    form->Command2[0]->click();
    QVERIFY2(s.boxes.texts().isEmpty(), qPrintable(s.boxes.texts().join('|')));
    QCOMPARE(s.snapshots(), before + 2);
    // MAIN is straight up to 100 and an arc from 175 to 225.
    for (const double at : {50.0, 99.0, 200.0}) {
      const double w = at < 100 ? 2 : 3;
      double x = 0, y = 0;
      besideMain(at, w, x, y);
      const Crossing got = crossing(QStringLiteral("W2"), at, w);
      QCOMPARE(got.result, 0);
      QVERIFY2(std::fabs(got.x - x) < 1e-6 && std::fabs(got.y - y) < 1e-6,
               qPrintable(QStringLiteral("%1: %2 %3").arg(at).arg(got.x, 0, 'f', 9).arg(got.y, 0, 'f', 9)));
    }
  }

  // Change points that the library refuses, with the box it shows: one
  // behind the one before it on an element before that one's, and one
  // beyond an end of MAIN. OK shows the box, makes no line and takes no step,
  // and the data set saves as before, whether the view redraws itself or
  // not. Before, the first was refused with "基準要素番号を入力して下さい。",
  // which names neither the line nor the point, and the second was taken
  // without a box and W1 had no element.
  void changePointsRefusedByTheLibrary_data() {
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QStringList>("second");
    QTest::addColumn<QString>("box");
    const QString forward = QStringLiteral("要素始点から順方向");
    QTest::newRow("back over a joint") << QStringList{"2", forward, "10", "2", ""}
                                       << QStringList{"1", forward, "50", "3", "1次"}
                                       << QStringLiteral("ライン W1   の変化点  2 は変化点  1 より起点側にあります。");
    QTest::newRow("before MAIN's start") << QStringList{"1", forward, "-1", "2", ""}
                                         << QStringList{"1", forward, "30", "3", "1次"}
                                         << QStringLiteral("ライン W1   の変化点  1 は基準ライン上にありません。");
  }

  void changePointsRefusedByTheLibrary() {
    QFETCH(QStringList, first);
    QFETCH(QStringList, second);
    QFETCH(QString, box);
    Session s;
    storeMain(s);
    const int before = s.snapshots();
    auto* form = openFromMenu<frmKakufuku>(s, "mnuKakufuku2");
    QVERIFY(form);
    typeNames(form, form->vaSpread1, QStringLiteral("W1"), QStringLiteral("MAIN"));
    for (int c = 1; c <= 5; ++c) {
      if (!first.at(c - 1).isEmpty()) put(form->vaSpread1, c, 1, first.at(c - 1));
      if (!second.at(c - 1).isEmpty()) put(form->vaSpread1, c, 2, second.at(c - 1));
    }
    QPointer<frmKakufuku> alive(form);
    const QByteArray bytes = savedNow(s);
    for (const bool redraw : {true, false}) {
      QAction* item = s.window->menuItem(QStringLiteral("mnudrawanytime"));
      if (item->isChecked() != redraw) item->trigger();
      s.boxes.clear();
      form->Command2[0]->click();
      QCOMPARE(s.boxes.texts(), QStringList{box});
      QVERIFY(!lineExists(QStringLiteral("W1")));
      QCOMPARE(s.snapshots(), before);
      QCOMPARE(savedNow(s), bytes);
      QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      QVERIFY(!alive.isNull() && form->isVisible());
    }
  }

  void changePointsChecks() {
    Session s;
    storeMain(s);
    auto* form = openFromMenu<frmKakufuku>(s, "mnuKakufuku2");
    typeNames(form, form->vaSpread1, QStringLiteral("W1"), QStringLiteral("MAIN"));
    // A distance beyond its element: 100.5 on element 1 of 100 m.
    const char* row1[] = {"1", nullptr, "100.5", "1"};
    for (int c = 1; c <= 4; ++c)
      if (row1[c - 1]) put(form->vaSpread1, c, 1, QString::fromLatin1(row1[c - 1]));
    form->Command2[0]->click();
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("移動距離が要素長を超えています。NO.1")});
    QVERIFY(!lineExists(QStringLiteral("W1")));
    put(form->vaSpread1, 3, 1, QStringLiteral("100"));
    s.boxes.clear();
    form->Command2[0]->click();
    QVERIFY2(s.boxes.texts().isEmpty(), qPrintable(s.boxes.texts().join('|')));
    QVERIFY(lineExists(QStringLiteral("W1")));

    // W1 as the base of another line that has rows: the question; No keeps
    // the focus in the base name, Yes leaves only the amounts.
    form = openFromMenu<frmKakufuku>(s, "mnuKakufuku2");
    form->Text7->setFocus();
    form->Text7->setText(QStringLiteral("W2"));
    form->vaSpread1->view()->setFocus();
    const char* typed[][4] = {{"1", nullptr, "10", "2"}, {nullptr, nullptr, nullptr, nullptr}, {nullptr, nullptr, nullptr, "4"}};
    for (int r = 1; r <= 3; ++r)
      for (int c = 1; c <= 4; ++c)
        if (typed[r - 1][c - 1]) put(form->vaSpread1, c, r, QString::fromLatin1(typed[r - 1][c - 1]));
    const QString question =
        QStringLiteral("拡幅基準ラインが独立ライン以外のラインです。この場合、拡幅量以外の項目を入力することはできません。"
                       "\r\n現在入力されている要素番号、移動方向、移動距離、拡幅種類を削除してよろしいですか？");
    s.boxes.clear();
    form->Text1->setFocus();
    form->Text1->setText(QStringLiteral("W1"));
    s.boxes.answers.push_back(MsgAnswer::No);
    form->vaSpread1->view()->setFocus();
    QTRY_VERIFY(form->Text1->hasFocus());
    QCOMPARE(s.boxes.texts(), QStringList{question});
    QCOMPARE(form->vaSpread1->text(1, 1), QStringLiteral("1"));
    s.boxes.clear();
    s.boxes.answers.push_back(MsgAnswer::Yes);
    form->vaSpread1->view()->setFocus();
    QCOMPARE(s.boxes.texts(), QStringList{question});
    for (int c : {1, 2, 3, 5}) {
      QVERIFY(form->vaSpread1->locked(c, 2));
      QCOMPARE(form->vaSpread1->text(c, 1), QString());
    }
    // Only row 1's amount is open on such a base; row 3's is kept, grey.
    QVERIFY(!form->vaSpread1->locked(4, 1) && form->vaSpread1->locked(4, 2) && form->vaSpread1->locked(4, 3));
    QCOMPARE(form->vaSpread1->text(4, 1), QStringLiteral("2"));
    QCOMPARE(form->vaSpread1->text(4, 3), QStringLiteral("4"));
    // Back on MAIN the amounts are open again, and the empty row 2 refused.
    form->Text1->setFocus();
    form->Text1->setText(QStringLiteral("MAIN"));
    form->vaSpread1->view()->setFocus();
    QVERIFY(!form->vaSpread1->locked(4, 3));
    s.boxes.clear();
    form->Command2[0]->click();
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("空白行があります。NO.2")});
    form->Command2[1]->click();
    QVERIFY(!lineExists(QStringLiteral("W2")));

    // Opened for its name: loaded at once, without the question.
    QCOMPARE(OpenDefinitionForm(2, QStringLiteral("W1"), nullptr), 1);
    form = nullptr;
    for (frmKakufuku* f : s.window->findChildren<frmKakufuku*>())
      if (f->isVisible()) form = f;
    QVERIFY(form && qxtest::showActive(form));
    s.boxes.clear();
    QTRY_COMPARE(form->Text1->text(), QStringLiteral("MAIN"));
    QVERIFY(s.boxes.texts().isEmpty());
    QCOMPARE(form->vaSpread1->text(3, 1), QStringLiteral("100"));

    // Delete asks with the name in six places.
    s.boxes.answers.push_back(MsgAnswer::Yes);
    form->Command2[2]->click();
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("\"W1    \"を削除します。")});
    QVERIFY(!lineExists(QStringLiteral("W1")));
  }

  // A direction or kind cell emptied by the Delete key shows its first item,
  // and that item is stored.
  void anEmptiedListCellShowsItsFirstItem() {
    Session s;
    storeMain(s);
    auto* form = openFromMenu<frmKakufuku>(s, "mnuKakufuku2");
    QVERIFY(form);
    typeNames(form, form->vaSpread1, QStringLiteral("W1"), QStringLiteral("MAIN"));
    SpreadGrid* grid = form->vaSpread1;
    const QStringList rows[] = {{"1", "要素始点から順方向", "0", "0", ""}, {"1", "要素終点から逆方向", "20", "3", "4次"}};
    for (int r = 1; r <= 2; ++r)
      for (int c = 1; c <= 5; ++c)
        if (!rows[r - 1].at(c - 1).isEmpty()) put(grid, c, r, rows[r - 1].at(c - 1));
    const struct {
      int col;
      QString first;
    } cases[] = {{2, QStringLiteral("要素始点から順方向")}, {5, QStringLiteral("1次")}};
    for (const auto& c : cases) {
      grid->setFocus();
      grid->setActiveCell(c.col, 2);
      grid->selectBlock(c.col, 2, c.col, 2);
      QTest::keyClick(grid->view(), Qt::Key_Delete);
      QCOMPARE(grid->text(c.col, 2), c.first);
    }
    QCOMPARE(grid->text(5, 1), QString());
    form->Command2[0]->click();
    QVERIFY2(s.boxes.texts().isEmpty(), qPrintable(s.boxes.texts().join('|')));
    Lind w1;
    QCOMPARE(w1.get(QStringLiteral("W1")), 0);
    QCOMPARE(w1.count, 2);
    QCOMPARE(w1.directions[1], 0);
    QCOMPARE(w1.kinds[1], 0);
    QCOMPARE(w1.widenings[1], 3.0);
  }

  // A widening line on a widening line: W1 beside MAIN, W3 two to the left
  // of W1 with only its amount typed (the other columns locked); stored,
  // read back, where it crosses MAIN's normals and as the plan view draws it.
  void changePointsOnAWideningLine() {
    Session s;
    storeMain(s);
    auto* form = openFromMenu<frmKakufuku>(s, "mnuKakufuku2");
    typeNames(form, form->vaSpread1, QStringLiteral("W1"), QStringLiteral("MAIN"));
    const QString forward = QStringLiteral("要素始点から順方向");
    const QStringList rows[] = {{"1", forward, "20", "0"}, {"1", forward, "80", "3"}};
    for (int r = 1; r <= 2; ++r)
      for (int c = 1; c <= 4; ++c) put(form->vaSpread1, c, r, rows[r - 1].at(c - 1));
    form->Command2[0]->click();
    QVERIFY2(s.boxes.texts().isEmpty(), qPrintable(s.boxes.texts().join('|')));

    form = openFromMenu<frmKakufuku>(s, "mnuKakufuku2");
    typeNames(form, form->vaSpread1, QStringLiteral("W3"), QStringLiteral("W1"));
    QVERIFY(s.boxes.texts().isEmpty());
    QVERIFY(form->vaSpread1->locked(1, 1) && !form->vaSpread1->locked(4, 1));
    put(form->vaSpread1, 4, 1, QStringLiteral("2"));
    QPointer<frmKakufuku> alive(form);
    form->Command2[0]->click();
    QVERIFY2(s.boxes.texts().isEmpty(), qPrintable(s.boxes.texts().join('|')));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(alive.isNull());

    Lind w3;
    QCOMPARE(w3.get(QStringLiteral("W3")), 0);
    QCOMPARE(w3.count, 1);
    QCOMPARE(w3.base.bytes().left(5), QByteArray("W1   "));
    QCOMPARE(w3.elements[0], 0);
    QCOMPARE(w3.widenings[0], 2.0);

    // On the straight at 50 W1 rises 3 over 60 m: W3 lies 2 from it along
    // W1's normal, 2 sqrt(1 + 0.05^2) above it on MAIN's normal. On the arc
    // at 200 W1 keeps 3, so W3 runs 5 beside MAIN.
    const Crossing straight = crossing(QStringLiteral("W3"), 50, 1.5 + 2);
    QCOMPARE(straight.result, 0);
    QVERIFY2(std::fabs(straight.x - 50) < 1e-6 && std::fabs(straight.y - (1.5 + 2 * std::sqrt(1 + 0.05 * 0.05))) < 1e-6,
             qPrintable(QStringLiteral("%1 %2").arg(straight.x, 0, 'f', 9).arg(straight.y, 0, 'f', 9)));
    double x = 0, y = 0;
    besideMain(200, 5, x, y);
    const Crossing arc = crossing(QStringLiteral("W3"), 200, 5);
    QCOMPARE(arc.result, 0);
    QVERIFY2(std::fabs(arc.x - x) < 1e-6 && std::fabs(arc.y - y) < 1e-6,
             qPrintable(QStringLiteral("%1 %2").arg(arc.x, 0, 'f', 9).arg(arc.y, 0, 'f', 9)));

    // Drawn: W3 two from W1 at both ends.
    const int16_t w1 = FindViewItem(QStringLiteral("W1")), drawnW3 = FindViewItem(QStringLiteral("W3"));
    QVERIFY(w1 > 0 && drawnW3 > 0);
    const PlotLineTable& plot = PlotLines();
    QVERIFY(plot.LinePointCount(drawnW3) > 1);
    for (const bool last : {false, true}) {
      const int32_t k1 = last ? plot.LinePointCount(w1) : 1, k3 = last ? plot.LinePointCount(drawnW3) : 1;
      const double gap = std::hypot(plot.PointX(drawnW3, k3) - plot.PointX(w1, k1), plot.PointY(drawnW3, k3) - plot.PointY(w1, k1));
      QVERIFY2(std::fabs(gap - 2) < 1e-3, qPrintable(QString::number(gap)));
    }
  }

  // On a widening line as the base the line has one change point: the
  // dialog opens only row 1's amount, and amounts typed into later rows
  // before the base was named are kept until OK, which asks before it drops
  // them. What is stored is the one change point, with no message of the
  // library about the element numbers the dialog has locked.
  void oneChangePointOnAWideningLine() {
    const QString baseQuestion =
        QStringLiteral("拡幅基準ラインが独立ライン以外のラインです。この場合、拡幅量以外の項目を入力することはできません。"
                       "\r\n現在入力されている要素番号、移動方向、移動距離、拡幅種類を削除してよろしいですか？");
    const QString oneRow =
        QStringLiteral("拡幅基準ラインが独立ライン以外のラインです。この場合、変化点は1点しか設定できません。"
                       "\r\n2行目以降に入力されている拡幅量を削除してよろしいですか？");
    const struct {
      const char* what;
      QStringList typedFirst;  // amounts of rows 1.. typed before the base is named
      QStringList typedAfter;  // amounts of rows 1.. typed on the base
      std::vector<MsgAnswer> answers;
      QStringList messages;
      double stored;  // the amount stored; 0: nothing stored
    } cases[] = {
        {"typed on the base", {}, {"2", "5"}, {}, {}, 2},
        {"typed before, kept", {"2", "3", "4"}, {}, {MsgAnswer::Yes, MsgAnswer::No}, {baseQuestion, oneRow}, 0},
        {"typed before, dropped", {"2", "3", "4"}, {}, {MsgAnswer::Yes, MsgAnswer::Yes}, {baseQuestion, oneRow}, 2},
    };
    for (const auto& c : cases) {
      Session s;
      storeMain(s);
      Lind w1;
      w1.elements[0] = 1, w1.distances[0] = 50, w1.widenings[0] = 3, w1.count = 1;
      QCOMPARE(w1.put(QStringLiteral("W1"), QStringLiteral("MAIN")), 0);
      auto* form = openFromMenu<frmKakufuku>(s, "mnuKakufuku2");
      QVERIFY(form);
      SpreadGrid* grid = form->vaSpread1;
      for (int r = 1; r <= c.typedFirst.size(); ++r) put(grid, 4, r, c.typedFirst.at(r - 1));
      s.boxes.answers.assign(c.answers.begin(), c.answers.end());
      typeNames(form, grid, QStringLiteral("W3"), QStringLiteral("W1"));
      for (int r = 1; r <= c.typedAfter.size(); ++r) put(grid, 4, r, c.typedAfter.at(r - 1));
      QVERIFY2(!grid->locked(4, 1) && grid->locked(4, 2), c.what);
      QPointer<frmKakufuku> alive(form);
      form->Command2[0]->click();
      QVERIFY2(s.boxes.texts() == c.messages, qPrintable(QLatin1String(c.what) + ": " + s.boxes.texts().join('|')));
      QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      Lind w3;
      if (c.stored == 0) {
        QVERIFY2(alive && !lineExists(QStringLiteral("W3")), c.what);
        for (int r = 1; r <= c.typedFirst.size(); ++r) QCOMPARE(grid->text(4, r), c.typedFirst.at(r - 1));
        continue;
      }
      QVERIFY2(alive.isNull(), c.what);
      QCOMPARE(w3.get(QStringLiteral("W3")), 0);
      QCOMPARE(w3.count, 1);
      QCOMPARE(w3.base.bytes().left(5), QByteArray("W1   "));
      QCOMPARE(w3.elements[0], 0);
      QCOMPARE(w3.widenings[0], c.stored);
      QVERIFY2(lineExists(QStringLiteral("W3")), c.what);
    }
  }

  void changeSectionsBesideMain() {
    Session s;
    storeMain(s);
    const int before = s.snapshots();
    auto* form = openFromMenu<frmKakufuku1>(s, "mnuKakufuku1");
    QVERIFY(form);
    QCOMPARE(form->windowTitle(), QStringLiteral("拡幅ライン（変化区間による設定）"));
    SpreadGrid* grid = form->vaSpread1;
    typeNames(form, grid, QStringLiteral("W2"), QStringLiteral("MAIN"));
    // The base line's transition curves, each with a first-order section of zeros.
    QCOMPARE(grid->maxRows(), 4);
    for (int p = 1; p <= 2; ++p) {
      const int upper = 2 * p - 1;
      QCOMPARE(grid->text(1, upper), QString::number(2 * p));
      QCOMPARE(grid->text(2, upper), QStringLiteral("クロソイド"));
      QCOMPARE(grid->text(6, upper), QStringLiteral("１次"));
      QCOMPARE(Val(grid->text(4, upper)), 0.0);
      QCOMPARE(Val(grid->text(5, upper + 1)), 0.0);
      QCOMPARE(grid->text(9, upper), QString());
    }
    // Both pairs deleted, a new one before: element 1, W 0 / 2, C 1 / 1.
    for (int k = 0; k < 2; ++k) {
      grid->setActiveCell(4, 1);
      form->Command1[2]->click();
    }
    QCOMPARE(grid->maxRows(), 0);
    form->Command1[0]->click();
    QCOMPARE(grid->maxRows(), 2);
    const struct {
      int col, row;
      const char* text;
    } cells[] = {{1, 1, "1"}, {4, 1, "0"}, {4, 2, "2"}, {6, 1, "１次"}, {7, 1, "1"}, {7, 2, "1"}, {9, 1, "１次"}};
    for (const auto& c : cells) put(grid, c.col, c.row, QString::fromUtf8(c.text));
    QPointer<frmKakufuku1> alive(form);
    form->Command2[0]->click();
    QVERIFY2(s.boxes.texts().isEmpty(), qPrintable(s.boxes.texts().join('|')));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(alive.isNull());
    QCOMPARE(s.snapshots(), before + 1);

    Lind1 w2;
    QCOMPARE(w2.get(QStringLiteral("W2")), 0);
    QCOMPARE(w2.count, 2);
    QCOMPARE(std::vector<int32_t>(w2.stages.begin(), w2.stages.begin() + 2), (std::vector<int32_t>{1, 2}));
    QCOMPARE(std::vector<int32_t>(w2.elements.begin(), w2.elements.begin() + 4), (std::vector<int32_t>{1, 1, 1, 1}));
    QCOMPARE(std::vector<double>(w2.widths.begin(), w2.widths.begin() + 4), (std::vector<double>{0, 2, 1, 1}));
    QCOMPARE(w2.kinds[0], 1);

    // W rises from 0 to 2 along element 1, C stays 1; both go on to the end.
    const auto width = [](double t) { return 1 + (t >= 100 ? 2 : t / 50); };
    const auto slope = [](double t) { return t < 100 ? 0.02 : 0.0; };
    checkBesideMain(QStringLiteral("W2"), width, slope, {100, 175},
                    {{50, 50, 2, 50.009999000}, {200, 198.908856411, 10.202848341, 199.394998000}}, 1e-5);
  }

  // Two W sections (stage 1) on element 1 of MAIN, the second starting 10 m
  // back inside the first: OK shows the library's box naming the line and
  // both sections, makes no line and takes no step, and the data set saves
  // as before, whether the view redraws itself or not. Moved on to where the
  // first ends, the second is stored with it as one step. Before, the two
  // were stored and the line ran back over its base between them.
  void changeSectionsThatRunBack() {
    Session s;
    storeMain(s);
    const int before = s.snapshots();
    auto* form = openFromMenu<frmKakufuku1>(s, "mnuKakufuku1");
    QVERIFY(form);
    SpreadGrid* grid = form->vaSpread1;
    typeNames(form, grid, QStringLiteral("W1"), QStringLiteral("MAIN"));
    while (grid->maxRows() > 0) {
      grid->setActiveCell(4, 1);
      form->Command1[2]->click();
    }
    form->Command1[0]->click();
    grid->setActiveCell(4, 1);
    form->Command1[1]->click();
    QCOMPARE(grid->maxRows(), 4);
    // Element 1 (a straight of 100): W from 0 to 2 over 0 to 60, then from 2
    // to 3 over 50 to 100.
    const struct {
      int col, row;
      const char* text;
    } cells[] = {{1, 1, "1"}, {4, 1, "0"}, {4, 2, "2"}, {5, 1, "0"}, {5, 2, "40"}, {6, 1, "１次"},
                 {1, 3, "1"}, {4, 3, "2"}, {4, 4, "3"}, {5, 3, "50"}, {5, 4, "0"}, {6, 3, "１次"}};
    for (const auto& c : cells) put(grid, c.col, c.row, QString::fromUtf8(c.text));
    QPointer<frmKakufuku1> alive(form);
    const QByteArray bytes = savedNow(s);
    for (const bool redraw : {true, false}) {
      QAction* item = s.window->menuItem(QStringLiteral("mnudrawanytime"));
      if (item->isChecked() != redraw) item->trigger();
      s.boxes.clear();
      form->Command2[0]->click();
      QCOMPARE(s.boxes.texts(),
               QStringList{QStringLiteral("ライン W1   の変化区間  2 の始点が変化区間  1 の終点より起点側にあります。")});
      QVERIFY(!lineExists(QStringLiteral("W1")));
      QCOMPARE(s.snapshots(), before);
      QCOMPARE(savedNow(s), bytes);
      QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      QVERIFY(!alive.isNull() && form->isVisible());
    }

    put(grid, 5, 3, QStringLiteral("60"));
    s.boxes.clear();
    form->Command2[0]->click();
    QVERIFY2(s.boxes.texts().isEmpty(), qPrintable(s.boxes.texts().join('|')));
    QVERIFY(lineExists(QStringLiteral("W1")));
    QCOMPARE(s.snapshots(), before + 1);
    // The width at 30 m and at 80 m of MAIN's first straight.
    for (const auto& [at, w] : {std::pair{30.0, 1.0}, std::pair{80.0, 2.5}}) {
      double x = 0, y = 0;
      besideMain(at, w, x, y);
      const Crossing got = crossing(QStringLiteral("W1"), at, w);
      QCOMPARE(got.result, 0);
      QVERIFY2(std::fabs(got.x - x) < 1e-6 && std::fabs(got.y - y) < 1e-6,
               qPrintable(QStringLiteral("%1: %2 %3").arg(at).arg(got.x, 0, 'f', 9).arg(got.y, 0, 'f', 9)));
    }
  }

  void storedSectionsShowByElement() {
    Session s;
    storeMain(s);
    // A section over elements 2 to 4 in C with a stored kind 0, element 1
    // W, element 3 C, element 3 W twice (its first half, then its second):
    // each stage in its order along MAIN, the stages apart.
    Lind1 w3;
    w3.section("MAIN", 2, 2, 4, 0, 1, 0, 0, 160)
        .section("MAIN", 1, 1, 1, 0, 1, 1)
        .section("MAIN", 2, 3, 3, 2, 2, 7)
        .section("MAIN", 1, 3, 3, 1, 1, 4, 0, 25)
        .section("MAIN", 1, 3, 3, 1, 2, -4, 25, 0);
    QCOMPARE(w3.put(QStringLiteral("W3")), 0);
    QCOMPARE(OpenDefinitionForm(40, QStringLiteral("W3"), nullptr), 1);
    frmKakufuku1* form = s.window->findChild<frmKakufuku1*>();
    QVERIFY(form && qxtest::showActive(form));
    SpreadGrid* grid = form->vaSpread1;
    QTRY_COMPARE(grid->maxRows(), 8);
    QVERIFY2(s.boxes.texts().isEmpty(), qPrintable(s.boxes.texts().join('|')));
    const struct {
      const char* element;
      const char* w;
      const char* c;
    } pairs[] = {{"1", "１次", ""}, {"2", "", "１次"}, {"3", "４次", "正弦"}, {"3", "逆４次", ""}};
    for (int p = 1; p <= 4; ++p) {
      QCOMPARE(grid->text(1, 2 * p - 1), QString::fromLatin1(pairs[p - 1].element));
      QCOMPARE(grid->text(6, 2 * p - 1), QString::fromUtf8(pairs[p - 1].w));
      QCOMPARE(grid->text(9, 2 * p - 1), QString::fromUtf8(pairs[p - 1].c));
    }
    // The section over 2 to 4 ends where it ended: its second shift less elements 3 and 4 (50 + 75).
    QCOMPARE(Val(grid->text(8, 4)), 35.0);
    // A change, so that the sections are stored as the grid shows them (as
    // they stand, 確定 stores nothing): element 1's W widens to 1.5.
    grid->view()->setFocus();
    put(grid, 4, 2, QStringLiteral("1.5"));
    form->Command2[0]->click();
    QVERIFY2(s.boxes.texts().isEmpty(), qPrintable(s.boxes.texts().join('|')));
    Lind1 back;
    QCOMPARE(back.get(QStringLiteral("W3")), 0);
    QCOMPARE(back.count, 5);
    // Pair by pair, W before C; the kind 0 goes back as it came, and the
    // section over 2 to 4 as it was stored while its shown shift is kept.
    QCOMPARE(std::vector<int32_t>(back.kinds.begin(), back.kinds.begin() + 5), (std::vector<int32_t>{1, 0, 4, 7, -4}));
    QCOMPARE(std::vector<int32_t>(back.elements.begin() + 2, back.elements.begin() + 4), (std::vector<int32_t>{2, 4}));
    QCOMPARE(back.shifts[3], 160.0);
    // Its second shift typed anew: the section ends on element 2, that far from its end.
    {
      QCOMPARE(OpenDefinitionForm(40, QStringLiteral("W3"), nullptr), 1);
      frmKakufuku1* shifted = nullptr;
      for (frmKakufuku1* f : s.window->findChildren<frmKakufuku1*>())
        if (f->isVisible()) shifted = f;
      QVERIFY(shifted && qxtest::showActive(shifted));
      QTRY_COMPARE(shifted->vaSpread1->maxRows(), 8);
      QCOMPARE(Val(shifted->vaSpread1->text(8, 4)), 35.0);
      put(shifted->vaSpread1, 8, 4, QStringLiteral("30"));
      shifted->Command2[0]->click();
      QVERIFY2(s.boxes.texts().isEmpty(), qPrintable(s.boxes.texts().join('|')));
      Lind1 typed;
      QCOMPARE(typed.get(QStringLiteral("W3")), 0);
      // Pair by pair, W before C; the kind 0 goes back as it came.
      QCOMPARE(std::vector<int32_t>(typed.kinds.begin(), typed.kinds.begin() + 5), (std::vector<int32_t>{1, 0, 4, 7, -4}));
      QCOMPARE(std::vector<int32_t>(typed.elements.begin() + 2, typed.elements.begin() + 4), (std::vector<int32_t>{2, 2}));
      QCOMPARE(typed.shifts[3], 30.0);
    }

    // A kind on a pair whose element the base line lacks: refused, nothing stored.
    for (const char* element : {"0", "9"}) {
      QCOMPARE(OpenDefinitionForm(40, QStringLiteral("W3"), nullptr), 1);
      form = nullptr;
      for (frmKakufuku1* f : s.window->findChildren<frmKakufuku1*>())
        if (f->isVisible()) form = f;
      QVERIFY(form && qxtest::showActive(form));
      QTRY_COMPARE(form->vaSpread1->maxRows(), 8);
      put(form->vaSpread1, 1, 3, QString::fromLatin1(element));
      s.boxes.clear();
      form->Command2[0]->click();
      QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("基準ラインに存在しない要素番号を設定しています。NO.2")});
      QCOMPARE(Lind1().get(QStringLiteral("W3")), 0);
      form->Command2[1]->click();
    }
    Lind1 unchanged;
    unchanged.get(QStringLiteral("W3"));
    QCOMPARE(unchanged.elements[2], 2);

    // Sections on different base lines are not shown.
    putNormal(QStringLiteral("B2"), 50);
    Lind1 mixed;
    mixed.section("MAIN", 1, 1, 1, 0, 1, 1).section("B2", 1, 1, 1, 0, 1, 1);
    QCOMPARE(mixed.put(QStringLiteral("W4")), 0);
    auto* mixedForm = openFromMenu<frmKakufuku1>(s, "mnuKakufuku1");
    s.boxes.clear();
    mixedForm->Text7->setFocus();
    mixedForm->Text7->setText(QStringLiteral("W4"));
    mixedForm->Text1->setFocus();
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("区間ごとに異なる基準ラインを用いる設定には対応しておりません。")});
    QCOMPARE(mixedForm->vaSpread1->maxRows(), 2);
    mixedForm->Command2[1]->click();

    // Delete: Yes is the default answer.
    auto* menuForm = openFromMenu<frmKakufuku1>(s, "mnuKakufuku1");
    menuForm->Text7->setFocus();
    menuForm->Text7->setText(QStringLiteral("W3"));
    s.boxes.clear();
    s.boxes.answers.push_back(MsgAnswer::No);
    menuForm->Command2[2]->setFocus();
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("ﾃﾞｰﾀが設定されています。表示しますか。")});
    s.boxes.clear();
    menuForm->Command2[2]->click();
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("\"W3    \"を削除します。")});
    QVERIFY(!lineExists(QStringLiteral("W3")));
  }
};

QX_TEST_MAIN_ON_SCREEN(TestWideningLines, 1280, 900)
#include "test_widening_lines.moc"
