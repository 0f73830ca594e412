// The IP fitting form against the real library, typed as a user would: a
// line by its intersection points stored and resolved, the kinds of the grid,
// the intersection angle with its sign, the refusals of OK, the column paste,
// cancel and delete.
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QComboBox>
#include <QTest>

#include <cmath>
#include <vector>

#include "foundation/call_layer.h"
#include "foundation/definition_dispatch.h"
#include "foundation/file_dialog.h"
#include "foundation/grid_commands.h"
#include "foundation/gui_state.h"
#include "foundation/library_binding.h"
#include "foundation/spread_grid.h"
#include "plan_input_fixtures.h"
#include "planinput/frm_fukusoku.h"
#include "planinput/frm_ip_suri.h"
#include "verticalinput/frm_jyudan.h"
#include "verticalinput/vertical_input_forms.h"

using namespace qxgui;
using namespace planinputtest;

namespace {

constexpr int kMaxen = 100;

// The IP table of the library (LiipTable).
struct IpTable {
  QByteArray names = QByteArray(1000, ' ');
  std::vector<double> x = std::vector<double>(kMaxen), y = x, radius = x, param1 = x, param2 = x, angles = x;
  std::vector<int32_t> codes = std::vector<int32_t>(kMaxen);
  int32_t count = 0;

  IpTable& row(const char* name, double px, double py, int32_t code = 0, double R = 0, double a1 = 0, double a2 = 0,
               double angle = 0) {
    const size_t r = static_cast<size_t>(count++);
    names.replace(static_cast<int>(5 * r), 5, QByteArray(name).leftJustified(5, ' ', true));
    x[r] = px, y[r] = py, codes[r] = code, radius[r] = R, param1[r] = a1, param2[r] = a2, angles[r] = angle;
    return *this;
  }
  int32_t put(const QString& name) {
    TextArg line = TextArg::name(name);
    return qx().PUTLIIP(line.data(), names.constData(), x.data(), y.data(), codes.data(), radius.data(),
                        param1.data(), param2.data(), angles.data(), &count);
  }
  int32_t get(const QString& name) {
    TextArg line = TextArg::name(name);
    return qx().GETLIIP(line.data(), names.data(), x.data(), y.data(), codes.data(), radius.data(), param1.data(),
                        param2.data(), angles.data(), &count);
  }
};

// "独立ﾗｲﾝ..." with the name typed, then "ＩＰ摺付".
frmIPSuri* openIpForm(Session& s, const QString& name, frmDokuritu** lineForm = nullptr) {
  frmDokuritu* form = s.open();
  typeName(form, name);
  form->Command2[4]->click();
  auto* ip = form->findChild<frmIPSuri*>();
  if (ip) qxtest::showActive(ip);
  if (lineForm) *lineForm = form;
  return ip;
}

// A cell as the user fills it: a text typed, or a list item chosen.
void put(frmIPSuri* form, int col, int row, const QString& text) { form->vaspread1->pasteText(col, row, text); }

// Keys typed into a cell through its editor: the cell made current, F2, the keys, Enter.
void typeKeys(SpreadGrid* grid, int col, int row, const QString& keys) {
  grid->setActiveCell(col, row);
  grid->view()->setFocus();
  QTest::keyClick(grid->view(), Qt::Key_F2);
  QWidget* editor = QApplication::focusWidget();
  QTest::keyClicks(editor, keys);
  QTest::keyClick(editor, Qt::Key_Return);
  // The editor's text is taken over on the next turn of the event loop.
  QTRY_VERIFY(!grid->isEditing());
}

// One column of the grid: name, curve kind, x, y, A1, R (the other rows as they are).
void putColumn(frmIPSuri* form, int col, const char* name, const char* kind, const char* x, const char* y,
               const char* a1 = nullptr, const char* radius = nullptr) {
  put(form, col, frmIPSuri::kName, QString::fromUtf8(name));
  if (kind) put(form, col, frmIPSuri::kCurve, QString::fromUtf8(kind));
  put(form, col, frmIPSuri::kX, QString::fromLatin1(x));
  put(form, col, frmIPSuri::kY, QString::fromLatin1(y));
  if (a1) put(form, col, frmIPSuri::kParam1, QString::fromLatin1(a1));
  if (radius) put(form, col, frmIPSuri::kRadius, QString::fromLatin1(radius));
}

// A line fitted by ＩＰ摺付 and stored (BP, a symmetric transition curve at
// IP1, EP): the line form that opened it, in its IP fitting view; nullptr
// when the IP fitting form did not open.
frmDokuritu* storeFittedLine(Session& s, const QString& name) {
  frmDokuritu* lineForm = nullptr;
  frmIPSuri* ip = openIpForm(s, name, &lineForm);
  if (!ip) return nullptr;
  putColumn(ip, 1, "BP", nullptr, "0", "0");
  putColumn(ip, 2, "IP1", "対称緩和曲線", "500", "0", "120", "200");
  putColumn(ip, 3, "EP", nullptr, "900", "300");
  ip->Command1[1]->click();
  return lineForm;
}

void typeWorkedExample(frmIPSuri* ip) {
  putColumn(ip, 1, "BP", nullptr, "0", "0");
  putColumn(ip, 2, "IP1", "対称緩和曲線", "200", "0", "150", "300");
  putColumn(ip, 3, "EP", nullptr, "373.205080757", "100");
}

bool grey(frmIPSuri* ip, int col, int row) {
  return ip->vaspread1->locked(col, row) && ip->vaspread1->backColor(col, row) == SpreadGrid::buttonFaceColor();
}

// The compound curve of three arcs turning by the given angles (packed
// degrees) at IP2, with the end point where the three turns lead.
IpTable compound(double a1, double a2, double a3, double totalDegrees) {
  const double turn = totalDegrees * M_PI / 180;
  IpTable t;
  t.row("IP1", -2000, 0)
      .row("IP2", 0, 0, 4, 400, 150, 100, a1)
      .row("", 0, 0, 6, 300, 0, 100, a2)
      .row("", 0, 0, 6, 400, 0, 150, a3)
      .row("IP3", 3000 * std::cos(turn), 3000 * std::sin(turn));
  return t;
}

// The head cards of one kind and line (columns 6 to 10) in the data file
// saved under the given name ("名前を付けて保存..."), each cut into fields
// of the given widths after the kind and the name.
QList<QStringList> savedCards(Session& s, const QString& path, const QByteArray& kind, const QString& line,
                              const QList<int>& widths = {}) {
  const FileDialogHandler previous = SetFileDialogHandler([&path](const FileDialogRequest&, bool&) { return path; });
  s.boxes.answers.push_back(MsgAnswer::Yes);  // over the file of an earlier save
  s.window->menuItem(QStringLiteral("mnuNewSave"))->trigger();
  SetFileDialogHandler(previous);
  s.boxes.answers.clear();
  s.boxes.clear();
  QList<QStringList> cards;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return cards;
  for (const QByteArray& card : file.readAll().split('\n')) {
    const QString text = QString::fromLatin1(card).remove(QLatin1Char('\r'));
    if (!card.startsWith(kind + ' ') || text.mid(5, 5).trimmed() != line) continue;
    QStringList fields{text.left(5).trimmed(), line};
    int column = 10;
    for (int width : widths) {
      fields << text.mid(column, width).trimmed();
      column += width;
    }
    cards << fields;
  }
  return cards;
}

// The lines with stations and no profile that "縦断線形..." offers.
QStringList profileCandidates(Session& s) {
  s.window->menuItem(QStringLiteral("mnuJudan"))->trigger();
  auto* form = s.window->findChild<frmJyudan*>();
  QStringList names;
  if (!form) return names;
  for (int i = 0; i < form->List1->count(); ++i) names << form->List1->item(i)->text().trimmed();
  form->close();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return names;
}

}  // namespace

class TestIpFitting : public QObject {
  Q_OBJECT

 private slots:
  void fitsTheWorkedExample() {
    Session s;
    storeMain(s);
    const int before = s.snapshots();
    frmDokuritu* lineForm = nullptr;
    frmIPSuri* ip = openIpForm(s, QStringLiteral("IPL"), &lineForm);
    QVERIFY(ip && ip->isVisible());
    QCOMPARE(ip->windowTitle(), QStringLiteral("ＩＰ摺り付け計算"));
    QCOMPARE(ip->lblLineName->text(), QStringLiteral("IPL"));
    // A new line: the column items of the Edit menu stay hidden.
    QVERIFY(!s.window->menuItem(QStringLiteral("mnuEditRetCopy"))->isVisible());
    putColumn(ip, 1, "BP", nullptr, "0", "0");
    putColumn(ip, 2, "IP1", "対称緩和曲線", "200", "0");
    QCOMPARE(ip->vaspread1->text(2, frmIPSuri::kTransition), QStringLiteral("ｸﾛｿｲﾄﾞ"));
    QVERIFY(grey(ip, 2, frmIPSuri::kAngle) && grey(ip, 2, frmIPSuri::kParam2));
    QVERIFY(!grey(ip, 2, frmIPSuri::kParam1) && !grey(ip, 2, frmIPSuri::kRadius));
    put(ip, 2, frmIPSuri::kParam1, QStringLiteral("150"));
    put(ip, 2, frmIPSuri::kRadius, QStringLiteral("300"));
    putColumn(ip, 3, "EP", nullptr, "373.205080757", "100");
    ip->Command1[1]->click();
    QVERIFY2(s.boxes.texts().isEmpty(), qPrintable(s.boxes.texts().join('|')));
    QVERIFY(!ip->isVisible());

    IpTable stored;
    QCOMPARE(stored.get(QStringLiteral("IPL")), 0);
    QCOMPARE(stored.count, 3);
    QCOMPARE(std::vector<int32_t>(stored.codes.begin(), stored.codes.begin() + 3), (std::vector<int32_t>{0, 2, 0}));
    QCOMPARE(stored.names.left(15), QByteArray("BP   IP1  EP   "));

    // The fitted points, and the same points from the clothoid integrals:
    // the tangent T = xm + (R + dR) tan(I / 2) of the symmetric curve.
    double x[202] = {}, y[202] = {}, r1[202] = {}, r2[202] = {}, p[202] = {}, l[202] = {};
    int32_t codes[202] = {}, n = 0;
    TextArg line = TextArg::name(QStringLiteral("IPL"));
    QCOMPARE(qx().GETRESOLVEDIP(line.data(), x, y, r1, r2, p, l, codes, &n), 0);
    QCOMPARE(n, 6);
    const double expected[][2] = {{81.925546517, 0},
                                  {156.808443758, 3.121514010},
                                  {235.844227930, 24.299088552},
                                  {302.255476254, 59.037226742},
                                  {373.205080757, 100}};
    const double R = 300, L = 75, tau = L / (2 * R), I = M_PI / 6;
    double cx = 0, cy = 0, theta = 0;
    clothoidEnd(cx, cy, theta, 0, 1 / R, L);
    const double tangent = (cx - R * std::sin(tau)) + (R + cy - R * (1 - std::cos(tau))) * std::tan(I / 2);
    QVERIFY(std::fabs(tangent - 118.074453483) < 1e-6);
    double independent[5][2] = {{200 - tangent, 0}};
    cx = independent[0][0], cy = 0, theta = 0;
    const double laws[3][3] = {{0, 1 / R, L}, {1 / R, 1 / R, (I - 2 * tau) * R}, {1 / R, 0, L}};
    for (int k = 0; k < 3; ++k) {
      clothoidEnd(cx, cy, theta, laws[k][0], laws[k][1], laws[k][2]);
      independent[k + 1][0] = cx, independent[k + 1][1] = cy;
    }
    independent[4][0] = 373.205080757, independent[4][1] = 100;
    for (int i = 0; i < 5; ++i) {
      QVERIFY2(std::fabs(x[i + 1] - expected[i][0]) < 1e-6 && std::fabs(y[i + 1] - expected[i][1]) < 1e-6,
               qPrintable(QStringLiteral("%1 %2").arg(x[i + 1], 0, 'f', 9).arg(y[i + 1], 0, 'f', 9)));
      QVERIFY(std::fabs(independent[i][0] - expected[i][0]) < 1e-6);
      QVERIFY(std::fabs(independent[i][1] - expected[i][1]) < 1e-6);
    }

    // The line form shows what the library fitted, read-only, and one snapshot was taken.
    QVERIFY(lineForm->isVisible());
    QCOMPARE(lineForm->windowTitle(), QStringLiteral("ＩＰ摺り付け諸元"));
    const QStringList kinds{"直線", "ｸﾛｿｲﾄﾞ", "円", "ｸﾛｿｲﾄﾞ", "直線"};
    for (int r = 2; r <= 6; ++r) {
      QCOMPARE(lineForm->vaSpread1->text(5, r), kinds.at(r - 2));
      for (int c = 1; c <= 8; ++c) QVERIFY(lineForm->vaSpread1->locked(c, r));
    }
    QCOMPARE(s.snapshots(), before + 1);
    // No row command reaches the read-only result.
    QVERIFY(!GridItemEnabled(GridAxis::Rows, GridCommand::Delete));
    lineForm->Command2[2]->click();

    // With the automatic redraw off the same store is a step all the same.
    s.window->menuItem(QStringLiteral("mnudrawanytime"))->trigger();
    ip = openIpForm(s, QStringLiteral("IPM"), &lineForm);
    typeWorkedExample(ip);
    ip->Command1[1]->click();
    QCOMPARE(IpTable().get(QStringLiteral("IPM")), 0);
    QCOMPARE(s.snapshots(), before + 2);
    QCOMPARE(lineForm->windowTitle(), QStringLiteral("ＩＰ摺り付け諸元"));
  }

  // Values in cells that the next kind greys are hidden, not lost: the kind
  // chosen back shows them again, and they are stored.
  void greyedValuesComeBackWithTheirKind() {
    Session s;
    storeMain(s);
    frmIPSuri* ip = openIpForm(s, QStringLiteral("IPG"));
    QVERIFY(ip);
    typeWorkedExample(ip);
    const QColor face = SpreadGrid::buttonFaceColor();
    put(ip, 2, frmIPSuri::kCurve, QStringLiteral("直線"));
    for (int r : {frmIPSuri::kTransition, frmIPSuri::kParam1, frmIPSuri::kRadius}) {
      QVERIFY(grey(ip, 2, r));
      QCOMPARE(ip->vaspread1->foreColor(2, r), face);
    }
    put(ip, 2, frmIPSuri::kCurve, QStringLiteral("対称緩和曲線"));
    const struct {
      int row;
      const char* shown;
    } kept[] = {{frmIPSuri::kTransition, "ｸﾛｿｲﾄﾞ"}, {frmIPSuri::kParam1, "150"}, {frmIPSuri::kRadius, "300"}};
    for (const auto& k : kept) {
      QVERIFY(!grey(ip, 2, k.row));
      QCOMPARE(ip->vaspread1->text(2, k.row), QString::fromUtf8(k.shown));
      QCOMPARE(ip->vaspread1->foreColor(2, k.row), QColor(Qt::black));
    }
    ip->Command1[1]->click();
    QVERIFY2(s.boxes.texts().isEmpty(), qPrintable(s.boxes.texts().join('|')));
    IpTable stored;
    QCOMPARE(stored.get(QStringLiteral("IPG")), 0);
    QCOMPARE(stored.codes[1], 2);
    QCOMPARE(stored.param1[1], 150.0);
    QCOMPARE(stored.radius[1], 300.0);
  }

  void storedKindsShowAndGoBack() {
    Session s;
    // 203: asymmetric with cubic transitions by their lengths; 102: a
    // symmetric curve whose clothoids are written out.
    IpTable table;
    table.row("BP", 0, 0)
        .row("IP1", 400, 0, 203, 300, 60, 50)
        .row("IP2", 746.410161514, 200, 102, 300, 150, 150)
        .row("EP", 1146.410161514, 200);
    QCOMPARE(table.put(QStringLiteral("KND")), 0);
    frmIPSuri* ip = openIpForm(s, QStringLiteral("KND"));
    QCOMPARE(ip->vaspread1->text(2, frmIPSuri::kCurve), QStringLiteral("非対称緩和曲線"));
    QCOMPARE(ip->vaspread1->text(2, frmIPSuri::kTransition), QStringLiteral("3次(曲線長入力)"));
    QCOMPARE(ip->vaspread1->text(3, frmIPSuri::kCurve), QStringLiteral("対称緩和曲線"));
    QCOMPARE(ip->vaspread1->text(3, frmIPSuri::kTransition), QStringLiteral("ｸﾛｿｲﾄﾞ"));
    QCOMPARE(ip->vaspread1->text(1, frmIPSuri::kCurve), QStringLiteral("直線"));
    // The start point's read-only cells show nothing of what the library
    // holds there: whatever they hold is drawn in their background colour.
    for (int r : {3, 6, 7, 8, 9}) {
      QVERIFY(grey(ip, 1, r));
      QCOMPARE(ip->vaspread1->foreColor(1, r), SpreadGrid::buttonFaceColor());
    }
    // A stored table shows the column items of the Edit menu.
    QVERIFY(s.window->menuItem(QStringLiteral("mnuEditRetCopy"))->isVisible());
    // Confirmed as it opened, the table stays as stored, 102 with it.
    ip->Command1[1]->click();
    QVERIFY2(s.boxes.texts().isEmpty(), qPrintable(s.boxes.texts().join('|')));
    IpTable unchanged;
    QCOMPARE(unchanged.get(QStringLiteral("KND")), 0);
    QCOMPARE(unchanged.codes[2], 102);
    // Any change stores every column as the grid shows it: 102 goes back as 2.
    ip = openIpForm(s, QStringLiteral("KND"));
    put(ip, 4, frmIPSuri::kName, QStringLiteral("EQ"));
    ip->Command1[1]->click();
    QVERIFY2(s.boxes.texts().isEmpty(), qPrintable(s.boxes.texts().join('|')));
    IpTable back;
    QCOMPARE(back.get(QStringLiteral("KND")), 0);
    QCOMPARE(back.codes[1], 203);
    QCOMPARE(back.codes[2], 2);
    QVERIFY(!s.window->menuItem(QStringLiteral("mnuEditRetCopy"))->isVisible());

    // 101: a circle whose code carries a transition part shows "円" and goes back as 1.
    IpTable circle;
    circle.row("BP", 0, 0).row("IP1", 200, 0, 101, 300).row("EP", 373.205080757, 100);
    QCOMPARE(circle.put(QStringLiteral("CIR")), 0);
    ip = openIpForm(s, QStringLiteral("CIR"));
    QCOMPARE(ip->vaspread1->text(2, frmIPSuri::kCurve), QStringLiteral("円"));
    QVERIFY(grey(ip, 2, frmIPSuri::kTransition));
    put(ip, 3, frmIPSuri::kName, QStringLiteral("EQ"));
    ip->Command1[1]->click();
    QVERIFY2(s.boxes.texts().isEmpty(), qPrintable(s.boxes.texts().join('|')));
    IpTable circleBack;
    QCOMPARE(circleBack.get(QStringLiteral("CIR")), 0);
    QCOMPARE(circleBack.codes[1], 1);
    QCOMPARE(circleBack.radius[1], 300.0);
  }

  // One click on a list cell of the table opens its list; the item clicked
  // in the list is the cell's.
  void oneClickOpensAList() {
    Session s;
    frmIPSuri* ip = openIpForm(s, QStringLiteral("ONE"));
    QTableWidget* view = ip->vaspread1->view();
    const QPoint at = view->visualRect(view->model()->index(frmIPSuri::kCurve - 1, 2 - 1)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    auto* box = view->viewport()->findChild<QComboBox*>();
    QVERIFY(box && box->isVisible());
    QVERIFY(box->view()->isVisible());
    const int circle = box->findText(QStringLiteral("円"));
    QVERIFY(circle >= 0);
    QAbstractItemView* list = box->view();
    const QPoint item = list->visualRect(list->model()->index(circle, 0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item);
    QTRY_COMPARE(ip->vaspread1->text(2, frmIPSuri::kCurve), QStringLiteral("円"));
    QTRY_VERIFY(!ip->vaspread1->isEditing());
  }

  void kindRulesOfTheColumns() {
    Session s;
    frmIPSuri* ip = openIpForm(s, QStringLiteral("RUL"));
    put(ip, 4, frmIPSuri::kCurve, QStringLiteral("円"));
    put(ip, 3, frmIPSuri::kCurve, QStringLiteral("複合緩和曲線(XY入力)"));
    put(ip, 5, frmIPSuri::kCurve, QStringLiteral("継続複合緩和曲線"));
    QVERIFY(s.boxes.texts().isEmpty());
    // The continuation after an XY start: rows 3, 6 and 7 grey; the circle keeps its own.
    for (int r = 1; r <= 9; ++r) {
      QCOMPARE(grey(ip, 5, r), r == 3 || r == 6 || r == 7);
      QCOMPARE(grey(ip, 4, r), r == 3 || r == 6 || r == 7 || r == 9);
    }
    QCOMPARE(ip->vaspread1->text(5, frmIPSuri::kTransition), QString());
    // The transition list comes with a curve kind that has transitions.
    QCOMPARE(ip->vaspread1->text(3, frmIPSuri::kTransition), QStringLiteral("ｸﾛｿｲﾄﾞ"));

    // After an IA start: the continuation's name, coordinates and A1 grey.
    put(ip, 3, frmIPSuri::kCurve, QStringLiteral("複合緩和曲線(IA入力)"));
    for (int r = 1; r <= 9; ++r) QCOMPARE(grey(ip, 5, r), r == 1 || (r >= 3 && r <= 5) || r == 7);

    const struct {
      int col;
      const char* kind;
      const char* message;
    } refused[] = {
        {4, "直線", "複合緩和曲線の次の区間は、１つ以上の継続複合緩和曲線が必要です"},
        {2, "複合緩和曲線(XY入力)", "直後に複合緩和曲線の始まりがあります。"},
        {7, "継続複合緩和曲線", nullptr},
        {9, "複合緩和曲線(IA入力)", nullptr},
        {10, "複合緩和曲線(XY入力)", "直前に複合緩和曲線の始まりがあります。"},
        {8, "円", nullptr},
        {2, "継続複合緩和曲線", "少なくとも前に複合緩和曲線がなければなりません"},
    };
    put(ip, 4, frmIPSuri::kCurve, QStringLiteral("継続複合緩和曲線"));
    for (const auto& c : refused) {
      s.boxes.clear();
      put(ip, c.col, frmIPSuri::kCurve, QString::fromUtf8(c.kind));
      QCOMPARE(s.boxes.texts(), c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{});
      if (!c.message) continue;
      // The refused column is back without a kind, every cell open.
      QCOMPARE(ip->vaspread1->text(c.col, frmIPSuri::kCurve), QString());
      for (int r = 1; r <= 9; ++r) QVERIFY(!grey(ip, c.col, r));
    }
    ip->Command1[2]->click();
  }

  void signedAnglesThroughTheMask() {
    Session s;
    const struct {
      const char* name;
      const char* typed;
      double packed;
      const char* shown;
      const char* reloaded;
    } cases[] = {{"CPP", "1234512.34", 123.451234, "123 - 45 - 12.34", "123 - 45 - 12.34"},
                 {"CPN", "-1234512.34", -123.451234, "-123 - 45 - 12.34", "-123 - 45 - 12.30"}};
    for (const auto& c : cases) {
      const double sign = c.packed < 0 ? -1 : 1;
      // The first arc turns by the typed angle, the other two by 10 degrees each.
      const double total = sign * (123 + 45 / 60.0 + 12.34 / 3600 + 20);
      frmIPSuri* ip = openIpForm(s, QString::fromLatin1(c.name));
      putColumn(ip, 1, "IP1", nullptr, "-2000", "0");
      putColumn(ip, 2, "IP2", "複合緩和曲線(IA入力)", "0", "0", "150", "400");
      put(ip, 2, frmIPSuri::kParam2, QStringLiteral("100"));
      typeKeys(ip->vaspread1, 2, frmIPSuri::kAngle, QString::fromLatin1(c.typed));
      QCOMPARE(ip->vaspread1->text(2, frmIPSuri::kAngle), QString::fromLatin1(c.shown));
      const char* parts[][3] = {{"300", "100", "0100000"}, {"400", "150", "0100000"}};
      for (int k = 0; k < 2; ++k) {
        put(ip, 3 + k, frmIPSuri::kCurve, QStringLiteral("継続複合緩和曲線"));
        put(ip, 3 + k, frmIPSuri::kRadius, QString::fromLatin1(parts[k][0]));
        put(ip, 3 + k, frmIPSuri::kParam2, QString::fromLatin1(parts[k][1]));
        typeKeys(ip->vaspread1, 3 + k, frmIPSuri::kAngle,
                 (sign < 0 ? QStringLiteral("-") : QString()) + QString::fromLatin1(parts[k][2]));
      }
      const double turn = total * M_PI / 180;
      putColumn(ip, 5, "IP3", nullptr, qPrintable(QString::number(3000 * std::cos(turn), 'f', 9)),
                qPrintable(QString::number(3000 * std::sin(turn), 'f', 9)));
      ip->Command1[1]->click();
      QVERIFY2(s.boxes.texts().isEmpty(), qPrintable(s.boxes.texts().join('|')));
      IpTable stored;
      QCOMPARE(stored.get(QString::fromLatin1(c.name)), 0);
      QCOMPARE(stored.codes[3], 6);
      // The angle's card field has 10 columns: with its minus it keeps one digit less.
      const double field = c.packed < 0 ? 5e-6 : 1e-9;
      QVERIFY2(std::fabs(stored.angles[1] - c.packed) < field, qPrintable(QString::number(stored.angles[1], 'f', 9)));
      QCOMPARE(stored.angles[2], 10 * sign);

      // Shown again as typed, the sign with it.
      ip = openIpForm(s, QString::fromLatin1(c.name));
      QCOMPARE(ip->vaspread1->text(2, frmIPSuri::kAngle), QString::fromLatin1(c.reloaded));
      QCOMPARE(ip->vaspread1->text(3, frmIPSuri::kAngle),
               (sign < 0 ? QStringLiteral("-") : QString()) + QStringLiteral("010 - 00 - 00.00"));
      ip->Command1[2]->click();
    }

    // A stored negative angle survives an unchanged OK.
    IpTable table = compound(-12.3, -10, -7.3, -30);
    QCOMPARE(table.put(QStringLiteral("CMN")), 0);
    frmIPSuri* ip = openIpForm(s, QStringLiteral("CMN"));
    QCOMPARE(ip->vaspread1->text(2, frmIPSuri::kAngle), QStringLiteral("-012 - 30 - 00.00"));
    ip->Command1[1]->click();
    QVERIFY2(s.boxes.texts().isEmpty(), qPrintable(s.boxes.texts().join('|')));
    IpTable back;
    QCOMPARE(back.get(QStringLiteral("CMN")), 0);
    QCOMPARE(back.angles[1], -12.3);
    QCOMPARE(back.angles[2], -10.0);
  }

  void leavingACellChecksIt() {
    Session s;
    frmIPSuri* ip = openIpForm(s, QStringLiteral("LEV"));
    const struct {
      int row;
      const char* typed;
      const char* message;
    } cases[] = {{frmIPSuri::kX, "12a", "入力に誤りがあります。"},
                 {frmIPSuri::kAngle, "0106000", "分には60未満の値を期待しています。"},
                 {frmIPSuri::kAngle, "12.1000", "入力に誤りがあります。"},
                 {frmIPSuri::kAngle, "0101061", "秒には60未満の値を期待しています。"},
                 {frmIPSuri::kAngle, "010", nullptr},
                 {frmIPSuri::kRadius, "300", nullptr}};
    for (const auto& c : cases) {
      s.boxes.clear();
      typeKeys(ip->vaspread1, 2, c.row, QString::fromLatin1(c.typed));
      ip->vaspread1->pressKey(Qt::Key_Right);
      QCOMPARE(s.boxes.texts(), c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{});
      QCOMPARE(ip->vaspread1->activeCol(), c.message ? 2 : 3);
      ip->vaspread1->setText(2, c.row, QString());
      QApplication::processEvents();
    }
    // "取消" is never held up by a cell.
    typeKeys(ip->vaspread1, 2, frmIPSuri::kY, QStringLiteral("xyz"));
    s.boxes.clear();
    ip->Command1[2]->setFocus();
    ip->Command1[2]->click();
    QVERIFY(s.boxes.texts().isEmpty());
    QVERIFY(!ip->isVisible());
  }

  void okRefusesWhatTheTableLacks() {
    Session s;
    const QString compulsory = QStringLiteral("IP-NO.03 までのﾃﾞｰﾀは必須です。");
    frmIPSuri* ip = openIpForm(s, QStringLiteral("REF"));
    putColumn(ip, 1, "BP", nullptr, "0", "0");
    putColumn(ip, 2, "EP", nullptr, "200", "0");
    ip->Command1[1]->click();
    QCOMPARE(s.boxes.texts(), QStringList{compulsory});

    // A gap: the message names the empty column, under the line form's caption.
    s.boxes.clear();
    putColumn(ip, 4, "EP", nullptr, "300", "100");
    ip->Command1[1]->click();
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("IP-NO.3   のﾃﾞｰﾀを入力して下さい。")});
    QCOMPARE(s.boxes.shown.front().title, QStringLiteral("独立ライン"));
    QVERIFY(ip->isVisible());

    // A kind left on the end column: No stores nothing, Yes stores it straight.
    ip->vaspread1->selectBlock(4, 1, 4, 9);
    ip->vaspread1->pressKey(Qt::Key_Delete);
    ip->vaspread1->deselect();
    putColumn(ip, 2, "IP1", "円", "200", "0", nullptr, "300");
    putColumn(ip, 3, "EP", "円", "373.205080757", "100", nullptr, "50");
    for (MsgAnswer answer : {MsgAnswer::No, MsgAnswer::Yes}) {
      s.boxes.clear();
      s.boxes.answers.push_back(answer);
      ip->Command1[1]->click();
      QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("ﾃﾞｰﾀが矛盾しています。処理を続行しますか。")});
      QCOMPARE(IpTable().get(QStringLiteral("REF")) == 0, answer == MsgAnswer::Yes);
    }
    IpTable stored;
    QCOMPARE(stored.get(QStringLiteral("REF")), 0);
    QCOMPARE(std::vector<int32_t>(stored.codes.begin(), stored.codes.begin() + 3), (std::vector<int32_t>{0, 1, 0}));
    QCOMPARE(stored.radius[2], 0.0);
  }

  void columnPasteAndItsChecks() {
    Session s;
    frmIPSuri* ip = openIpForm(s, QStringLiteral("PST"));
    putColumn(ip, 1, "BP", nullptr, "0", "0");
    putColumn(ip, 3, "EP", nullptr, "373.205080757", "100");
    // A new line has the column items hidden: their state is the popup's.
    const auto paste = [] { return GridItemEnabled(GridAxis::Columns, GridCommand::Paste); };
    // A column copied elsewhere: a circle whose radius holds a letter.
    const QStringList rows{"IP1", "円", "", "200", "0", "", "", "3x0", ""};
    QApplication::clipboard()->setText(rows.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    ip->vaspread1->setActiveCell(2, 1);
    ip->vaspread1->view()->setFocus();
    QTRY_VERIFY(GridItemEnabled(GridAxis::Columns, GridCommand::Insert));
    PostGridCommand(GridAxis::Columns, GridCommand::Paste);
    QTRY_COMPARE(ip->vaspread1->text(2, frmIPSuri::kRadius), QStringLiteral("3x0"));
    QCOMPARE(ip->vaspread1->text(2, frmIPSuri::kCurve), QStringLiteral("円"));
    QCOMPARE(ip->vaspread1->text(4, frmIPSuri::kName), QStringLiteral("EP"));
    QCOMPARE(ip->vaspread1->dataColCount(), 4);
    ip->Command1[1]->click();
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("IP-NO.3   のﾃﾞｰﾀを入力して下さい。")});

    // Column 3 deleted by the Edit menu's column command closes the gap.
    s.boxes.clear();
    ip->vaspread1->setActiveCell(3, 1);
    ip->vaspread1->view()->setFocus();
    PostGridCommand(GridAxis::Columns, GridCommand::Delete);
    QTRY_COMPARE(ip->vaspread1->text(3, frmIPSuri::kName), QStringLiteral("EP"));
    ip->Command1[1]->click();
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("半径1を入力してください。")});
    QVERIFY(IpTable().get(QStringLiteral("PST")) != 0);

    // Eight lines on the clipboard are no column: the paste item goes off.
    QApplication::clipboard()->setText(QStringList(8, QStringLiteral("x")).join(QStringLiteral("\r\n")) +
                                       QStringLiteral("\r\n"));
    ip->vaspread1->view()->setFocus();
    PostGridCommand(GridAxis::Columns, GridCommand::Copy);
    QTRY_VERIFY(paste() && GridRequestFlag(GridAxis::Columns, GridCommand::Copy) == 0);
    QApplication::clipboard()->setText(QStringList(8, QStringLiteral("x")).join(QStringLiteral("\r\n")) +
                                       QStringLiteral("\r\n"));
    PostGridCommand(GridAxis::Columns, GridCommand::Paste);
    QTRY_VERIFY(!paste() && GridRequestFlag(GridAxis::Columns, GridCommand::Paste) == 0);
    QCOMPARE(ip->vaspread1->text(2, frmIPSuri::kName), QStringLiteral("IP1"));
    QCOMPARE(ip->vaspread1->text(3, frmIPSuri::kName), QStringLiteral("EP"));
    QCOMPARE(ip->vaspread1->dataColCount(), 3);
  }

  // The IP fitting form hides itself when it is closed and is kept for its
  // line form: it holds nothing of its own, so "新規作成" and the exit go on
  // while it is open, its line form closed with it.
  void anOpenIpFormLetsTheDataSetGo() {
    for (const char* command : {"mnuNewFile", "mnuEndAll"}) {
      Session s;
      IpTable table;
      table.row("BP", 0, 0).row("IP1", 200, 0, 2, 300, 150, 150).row("EP", 373.205080757, 100);
      QCOMPARE(table.put(QStringLiteral("OLD")), 0);
      frmDokuritu* lineForm = nullptr;
      frmIPSuri* ip = openIpForm(s, QStringLiteral("OLD"), &lineForm);
      QVERIFY(ip && ip->isVisible());
      QPointer<frmDokuritu> alive(lineForm);
      s.boxes.clear();
      // The data set changed: its own question answered "go on".
      s.boxes.answers = {QLatin1String(command) == "mnuEndAll" ? MsgAnswer::Ok : MsgAnswer::Yes};
      s.window->menuItem(QLatin1String(command))->trigger();
      QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      QVERIFY2(alive.isNull() || !alive->isVisible(), command);
      if (QLatin1String(command) == "mnuEndAll") {
        // The main window has unloaded: the program ends.
        QVERIFY2(!MDIForm1::instance(), command);
      } else {
        QVERIFY2(MDIForm1::instance() == s.window.get(), command);
        QVERIFY2(IpTable().get(QStringLiteral("OLD")) != 0, command);
      }
    }
  }

  // The IP fitting view stores the stations of the fitted line: "確定" with
  // "測点設定" on writes them (the STAL card of the saved file, and the line
  // offered for a profile by "縦断線形..."), with it off takes them away.
  void theFittedLineTakesStations() {
    Session s;
    RegisterVerticalInputForms(*s.window);
    frmDokuritu* lineForm = storeFittedLine(s, QStringLiteral("IPS"));
    QVERIFY(lineForm);
    QVERIFY2(s.boxes.texts().isEmpty(), qPrintable(s.boxes.texts().join('|')));
    QPointer<frmDokuritu> view(lineForm);
    QVERIFY(view->isVisible());
    QCOMPARE(view->windowTitle(), QStringLiteral("ＩＰ摺り付け諸元"));
    QVERIFY(!view->Check1->isChecked());
    view->Check1->click();
    view->txtStationElementNo->setText(QStringLiteral("0"));
    const char* stations[] = {"0", "20", "0"};
    for (int i = 1; i <= 3; ++i) view->txtStationParms[i]->setText(QString::fromLatin1(stations[i - 1]));
    // The IP table looked at again over the view leaves the view as it is.
    view->Command2[4]->click();
    QPointer<frmIPSuri> table(view->findChild<frmIPSuri*>());
    QVERIFY(table && table->isVisible());
    QCOMPARE(table->vaspread1->text(2, frmIPSuri::kRadius), QStringLiteral("200"));
    view->Command2[1]->click();
    QVERIFY2(s.boxes.texts().isEmpty(), qPrintable(s.boxes.texts().join('|')));
    QVERIFY(view.isNull() || !view->isVisible());
    QVERIFY(table.isNull() || !table->isVisible());
    const QString path = s.temp.path() + QStringLiteral("/fitted.QXA");
    // Element 0, station 0, remainder 0, every 20 m (A5,A5,2I5,A10,I5).
    const QList<int> stal{5, 5, 10, 5};
    QCOMPARE(savedCards(s, path, "STAL", QStringLiteral("IPS"), stal),
             (QList<QStringList>{{"STAL", "IPS", "0", "0", "0.0", "20"}}));
    // The elements stay those fitted from the IP table.
    QCOMPARE(savedCards(s, path, "LIIP", QStringLiteral("IPS")).size(), 1);
    QCOMPARE(savedCards(s, path, "LINI", QStringLiteral("IPS")).size(), 0);
    QCOMPARE(profileCandidates(s), QStringList{QStringLiteral("IPS")});

    // Opened again from its name, the line shows in the IP fitting view with
    // its stations; "測点設定" off and "確定" takes them away.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(OpenDefinitionForm(4, QStringLiteral("IPS"), s.window.get()), int16_t(1));
    QApplication::processEvents();
    view = s.window->findChildren<frmDokuritu*>().last();
    qxtest::showActive(view);
    view->txtLineName->setFocus();
    QApplication::processEvents();
    QCOMPARE(view->windowTitle(), QStringLiteral("ＩＰ摺り付け諸元"));
    QVERIFY(view->Check1->isChecked());
    QCOMPARE(view->txtStationParms[2]->text(), QStringLiteral("20"));
    view->Check1->click();
    view->Command2[1]->click();
    QVERIFY2(s.boxes.texts().isEmpty(), qPrintable(s.boxes.texts().join('|')));
    QCOMPARE(savedCards(s, path, "STAL", QStringLiteral("IPS"), stal), QList<QStringList>());
    QCOMPARE(savedCards(s, path, "LIIP", QStringLiteral("IPS")).size(), 1);
    QCOMPARE(profileCandidates(s), QStringList());
  }

  // 測点拡張設定 belongs to the stored stations of a line: on a line not yet
  // 確定 (typed, or fitted by ＩＰ摺付 with 測点設定 just ticked) it does not
  // open, and the box says that the line is stored first. After the line's
  // 確定 it opens, stores a break, and the break stays through the line's
  // next 確定.
  void theStationExtensionWaitsForTheStoredLine() {
    const QString notStored = QStringLiteral("ラインの測点設定がまだ確定されていません。"
                                             "先に独立ﾗｲﾝを確定してから測点拡張設定を行ってください。");
    for (const bool fitted : {false, true}) {
      Session s;
      const QString name = fitted ? QStringLiteral("IPS") : QStringLiteral("MAIN");
      frmDokuritu* lineForm = nullptr;
      if (fitted) {
        lineForm = storeFittedLine(s, name);
        QVERIFY(lineForm);
        QVERIFY2(s.boxes.texts().isEmpty(), qPrintable(s.boxes.texts().join('|')));
        lineForm->Check1->click();
        lineForm->txtStationElementNo->setText(QStringLiteral("0"));
        const char* stations[] = {"0", "20", "0"};
        for (int i = 1; i <= 3; ++i) lineForm->txtStationParms[i]->setText(QString::fromLatin1(stations[i - 1]));
      } else {
        lineForm = s.open();
        typeMain(lineForm);
      }
      QPointer<frmDokuritu> view(lineForm);
      view->Command2[3]->click();
      QCOMPARE(s.boxes.texts(), QStringList{notStored});
      QVERIFY2(!view->findChild<frmFukusoku*>(), fitted ? "fitted" : "typed");
      s.boxes.clear();
      view->Command2[1]->click();
      QVERIFY2(s.boxes.texts().isEmpty(), qPrintable(s.boxes.texts().join('|')));
      QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

      // The stored line: the form opens, and its break is stored.
      QCOMPARE(OpenDefinitionForm(4, name, s.window.get()), int16_t(1));
      QApplication::processEvents();
      view = s.window->findChildren<frmDokuritu*>().last();
      qxtest::showActive(view);
      s.boxes.clear();
      view->Command2[3]->click();
      QVERIFY2(s.boxes.texts().isEmpty(), qPrintable(s.boxes.texts().join('|')));
      auto* extension = view->findChild<frmFukusoku*>();
      QVERIFY(extension);
      extension->ChkStal0->click();
      extension->txtibstno0[0]->setText(QStringLiteral("5"));
      extension->txtbseclen0[0]->setText(QStringLiteral("0"));
      extension->txtiestno0[0]->setText(QStringLiteral("6"));
      extension->txteseclen0[0]->setText(QStringLiteral("10"));
      extension->Command1[1]->click();
      QVERIFY2(s.boxes.texts().isEmpty(), qPrintable(s.boxes.texts().join('|')));
      view->Command2[1]->click();
      QVERIFY2(s.boxes.texts().isEmpty(), qPrintable(s.boxes.texts().join('|')));
      // The break: No. 5 + 0 seen from the start, No. 6 + 10 from the end.
      int32_t mode = 0, kinds[5] = {}, beginNo[5] = {}, endNo[5] = {}, breaks = 0, ranges = 0;
      double beginDistance[5] = {}, endDistance[5] = {}, rangeBegin[4] = {}, rangeEnd[4] = {};
      int32_t rangeBeginNo[4] = {}, rangeEndNo[4] = {};
      QByteArray left(20, ' '), right(20, ' ');
      TextArg line = TextArg::name(name);
      QCOMPARE(qx().GETFUKUSUSTAL1(line.data(), &mode, kinds, beginNo, beginDistance, endNo, endDistance, &breaks,
                                   left.data(), right.data(), rangeBeginNo, rangeBegin, rangeEndNo, rangeEnd, &ranges),
               0);
      QCOMPARE(breaks, 1);
      QVERIFY(beginNo[0] == 5 && beginDistance[0] == 0 && endNo[0] == 6 && endDistance[0] == 10);
    }
  }

  void cancelAndDelete() {
    Session s;
    // Cancel closes the line form as well and stores nothing.
    frmDokuritu* lineForm = nullptr;
    frmIPSuri* ip = openIpForm(s, QStringLiteral("CAN"), &lineForm);
    QPointer<frmDokuritu> alive(lineForm);
    typeWorkedExample(ip);
    ip->Command1[2]->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(alive.isNull() || !alive->isVisible());
    QVERIFY(IpTable().get(QStringLiteral("CAN")) != 0);
    QVERIFY(s.boxes.texts().isEmpty());

    // Delete asks, removes the line and keeps the table: OK stores it again.
    IpTable table;
    table.row("BP", 0, 0).row("IP1", 200, 0, 2, 300, 150, 150).row("EP", 373.205080757, 100);
    QCOMPARE(table.put(QStringLiteral("DEL")), 0);
    ip = openIpForm(s, QStringLiteral("DEL"));
    s.boxes.clear();
    ip->Command1[3]->click();  // the default answer is No
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("\"DEL  \" を削除します。")});
    QCOMPARE(IpTable().get(QStringLiteral("DEL")), 0);
    s.boxes.clear();
    s.boxes.answers.push_back(MsgAnswer::Yes);
    ip->Command1[3]->click();
    QVERIFY(IpTable().get(QStringLiteral("DEL")) != 0);
    QVERIFY(ip->isVisible());
    QCOMPARE(ip->vaspread1->text(2, frmIPSuri::kRadius), QStringLiteral("300"));
    s.boxes.clear();
    ip->Command1[1]->click();
    QVERIFY2(s.boxes.texts().isEmpty(), qPrintable(s.boxes.texts().join('|')));
    QCOMPARE(IpTable().get(QStringLiteral("DEL")), 0);
  }
};

QX_TEST_MAIN_ON_SCREEN(TestIpFitting, 1280, 900)
#include "test_ip_fitting.moc"
