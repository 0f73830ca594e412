// The leveling-concrete conditions dialog and its results window against the
// real library, on the straight road of the leveling tests: lines LL G1 CL
// G2 RR, crosses P20 P22 P24 P26 P28, heights set, the basic block's output
// range all of them. The dialog is opened through the block selection and
// typed into as a person would; the tests read back what the library stored
// and what the windows show.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "all_forms.h"
#include "bridgelength/frm_block_name.h"
#include "bridgelength/frm_block_select.h"
#include "definition_session.h"
#include "foundation/byte_text.h"
#include "foundation/call_layer.h"
#include "foundation/file_dialog.h"
#include "foundation/gui_state.h"
#include "foundation/library_binding.h"
#include "foundation/per_block_dialog.h"
#include "foundation/result_grid.h"
#include "foundation/runtime.h"
#include "foundation/spread_grid.h"
#include "foundation/utilities.h"
#include "gui_test_support.h"
#include "leveling/frm_narasicon.h"
#include "leveling/frm_resolt.h"
#include "leveling/leveling_conditions.h"
#include "leveling_input.h"
#include "mainwindow/mdi_form1.h"
#include "results/frm_new_text_edit.h"
#include "results/result_requests.h"

using namespace qxgui;
using namespace levelingtest;

namespace {

const QString kBlock = QStringLiteral("(@Z@)");

// What GETPLANE gives for the basic block, read straight from the library.
struct Stored {
  QByteArray axisLines = QByteArray(10, ' '), axisCrosses = QByteArray(10, ' ');
  int32_t rangeCount = 0;
  QByteArray rangeLines = QByteArray(50, ' '), rangeCrosses = QByteArray(50, ' ');
  double pavement[5] = {}, minimum[5] = {};
  int32_t conditionCount = 0;
  int32_t kinds[3] = {};
  QByteArray names[4] = {QByteArray(15, ' '), QByteArray(15, ' '), QByteArray(15, ' '), QByteArray(15, ' ')};
  double thickness[3] = {}, gradient[3] = {};
  int32_t items[6] = {};
  int32_t camberSurface = 0, camberMode = 0, camberCount = 0;
  QByteArray camberCrosses = QByteArray(15, ' ');
  double camberValues[3] = {};
  int32_t result = -1;
};
Stored readStored(const QString& block = kBlock) {
  Stored s;
  qx().USEBRIG(TextArg(block, 5).data());
  s.result = qx().GETPLANE(s.axisLines.data(), s.axisCrosses.data(), &s.rangeCount, s.rangeLines.data(),
                           s.rangeCrosses.data(), s.pavement, s.minimum, &s.conditionCount, s.kinds, s.names[0].data(),
                           s.names[1].data(), s.names[2].data(), s.names[3].data(), s.thickness, s.gradient, s.items,
                           &s.camberSurface, &s.camberMode, &s.camberCount, s.camberCrosses.data(), s.camberValues);
  return s;
}

// 計算開始 with the conditions as typed, then 路面高, 調整厚 and 桁面高 shown
// (表示): the result window, or null when it did not open.
frmresolt* startShowingThicknesses(frmnarasicon* form) {
  qxtest::clickOn(form->Command2[3]);
  frmresolt* result = form->ResultWindow();
  if (!result || !result->isVisible()) return nullptr;
  for (int i = 1; i <= 6; ++i) result->Check1[static_cast<size_t>(i)]->setChecked(i == 1 || i == 5 || i == 6);
  result->Command3[3]->click();
  return result;
}

// What CALCPLANE gives for the basic block.
struct Computed {
  double gradients[2] = {};
  int32_t lines = 0, crosses = 0, maxln = 0;
  QByteArray lineNames, crossNames;
  std::vector<int32_t> tables[6];  // provisional, camber, adjusting, road, provisional surface, surface
  int32_t at(int table, int line, int cross) const {
    return tables[table][static_cast<size_t>((cross - 1) * maxln + line - 1)];
  }
  QString line(int i) const { return QString::fromLatin1(lineNames.mid(5 * (i - 1), 5)); }
  QString cross(int j) const { return QString::fromLatin1(crossNames.mid(5 * (j - 1), 5)); }
};
Computed compute(const QString& block = kBlock) {
  Computed c;
  c.maxln = guiState().limits.maxln;
  const int32_t maxcr = guiState().limits.maxcr;
  c.lineNames = QByteArray(5 * c.maxln + 1, ' ');
  c.crossNames = QByteArray(5 * maxcr + 1, ' ');
  for (auto& t : c.tables) t.assign(static_cast<size_t>(c.maxln) * static_cast<size_t>(maxcr), 0);
  qx().USEBRIG(TextArg(block, 5).data());
  qx().CALCPLANE(c.gradients, &c.lines, &c.crosses, c.lineNames.data(), c.crossNames.data(), c.tables[0].data(),
                 c.tables[1].data(), c.tables[2].data(), c.tables[3].data(), c.tables[4].data(), c.tables[5].data());
  return c;
}

// The data file of the tests without the cards that begin with one of heads.
QByteArray RoadWithout(const QList<QByteArray>& heads) {
  QFile file(qxtest::testData(QStringLiteral("leveling_road.qxa")));
  file.open(QIODevice::ReadOnly);
  QByteArray kept;
  for (const QByteArray& line : file.readAll().split('\n')) {
    if (line.isEmpty()) continue;
    if (std::any_of(heads.begin(), heads.end(), [&line](const QByteArray& head) { return line.startsWith(head); })) continue;
    kept += line + '\n';
  }
  return kept;
}

struct Session : qxtest::DefinitionSession {
  explicit Session(const QString& data = QStringLiteral("leveling_road.qxa")) : DefinitionSession(RegisterAllForms, data) {}
  ~Session() {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (widget != window.get() && widget->isVisible() && widget->parentWidget()) widget->close();
    settle();
  }
  // Another data file opened through 開く.
  void openData(const QByteArray& text) {
    const QString path = temp.path() + QStringLiteral("/variant.qxa");
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(text);
    file.close();
    const FileDialogHandler previous = SetFileDialogHandler([path](const FileDialogRequest&, bool& readOnly) {
      readOnly = false;
      return path;
    });
    window->menuItem(QStringLiteral("mnuOpenFile"))->trigger();
    SetFileDialogHandler(previous);
    boxes.clear();
  }
  // The axis, the range and the three points of the tests typed into the
  // dialog, then 計算開始 with 路面高, 調整厚 and 桁面高 shown: the result
  // window, or null.
  frmresolt* threePointsShown(frmnarasicon*& form) {
    form = open();
    if (!form) return nullptr;
    typeAxisAndRange(form);
    typeThreePoints(form);
    return startShowingThicknesses(form);
  }
  // 均しｺﾝｸﾘｰﾄ厚の計算...: the block list, or null.
  frmBlockSelect* blockList() {
    settle();
    return qobject_cast<frmBlockSelect*>(openFromMenu(QStringLiteral("mnu_avrcon"), QStringLiteral("frmBlockSelect")));
  }
  // A click on the block of row `row` of the list (0 the basic block).
  static void pick(frmBlockSelect* select, int row) {
    QTableWidget* view = select->vaSpread1->view();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(row, 2)).center());
  }
  // ブロック選択 on the block chosen: the dialog, or null.
  static frmnarasicon* chosen(frmBlockSelect* select) {
    qxtest::clickOn(select->Command1[1]);
    auto* form = qobject_cast<frmnarasicon*>(OpenPerBlockDialog(QStringLiteral("frmnarasicon")));
    if (form) qxtest::showActive(form);
    return form;
  }
  // 均しｺﾝｸﾘｰﾄ厚の計算..., the block of row `row` (0 the basic block) and
  // ブロック選択: the dialog, or null.
  frmnarasicon* open(int row = 0) {
    frmBlockSelect* select = blockList();
    if (!select) return nullptr;
    pick(select, row);
    return chosen(select);
  }
};

// The items 路面高, 調整厚 and 桁面高 as they are shown.
const char* const kShownItems[3] = {"路面高", "調整厚", "桁面高"};

// Item t (路面高, 調整厚, 桁面高) of W, the first line, in the text of the
// printed list (without its carriage-control column), made of the window's
// cells: those of C0 and C9, the first and last cross, only where `beyond`,
// then the mean.
QString ListedRowOfW(const ResultGrid* grid, int t, bool beyond, const char* mean) {
  QString row = t == 0 ? QStringLiteral("  W        ") : QString(11, QLatin1Char(' '));
  const QString item = QString::fromUtf8(kShownItems[t]);
  row += item + QString(12 - 2 * item.size(), QLatin1Char(' '));
  for (int j = 1; j <= 7; ++j)
    row += (beyond || (j != 1 && j != 7) ? grid->text(1 + j, 1 + t) : QString()).rightJustified(9) + QLatin1Char(' ');
  return row + QString::fromLatin1(mean).rightJustified(9);
}

// The axis along CL from A1P to A2P and the judgement range GL ～ GR over
// A1P ～ A2P with its minimum of 0.05 m, on the road whose girders end short
// of it.
void typeGirderAxisAndRange(frmnarasicon* form) {
  qxtest::typeInto(form->Text5[1], QStringLiteral("CL"));
  qxtest::typeInto(form->Text6[1], QStringLiteral("A1P"));
  qxtest::typeInto(form->Text5[2], QStringLiteral("CL"));
  qxtest::typeInto(form->Text6[2], QStringLiteral("A2P"));
  const char* cells[4] = {"GL", "GR", "A1P", "A2P"};
  for (int c = 1; c <= 4; ++c) form->vaSpread1->pasteText(c, 1, QString::fromLatin1(cells[c - 1]));
  form->vaSpread1->pasteText(5, 1, QStringLiteral("0.05"));
}

// 印刷 in the result window: the text of the list it shows, closed again;
// empty when none is shown.
QString PrintedList(Session& s, frmresolt* result) {
  result->Command3[2]->click();
  frmNewTextEdit* list = ResultWindowOf(*s.window);
  if (!list || !list->isVisible()) return {};
  QFile copy(list->ListTextCopyPath());
  const QString text = copy.open(QIODevice::ReadOnly) ? fromAnsi(copy.readAll()) : QString();
  list->close();
  return text;
}

// The three points of the tests stored, and the dialog open again on them.
frmnarasicon* openStored(Session& s) {
  frmnarasicon* form = s.open();
  if (!form) return nullptr;
  typeAxisAndRange(form);
  typeThreePoints(form);
  qxtest::clickOn(form->Command2[0]);
  return s.open();
}

QByteArray nameSlots(std::initializer_list<const char*> names) {
  QByteArray bytes;
  for (const char* name : names) bytes += QByteArray(name).leftJustified(5, ' ');
  return bytes;
}

bool marked(QLineEdit* box) { return QApplication::focusWidget() == box && box->selectedText() == box->text(); }

}  // namespace

class TestLeveling : public QObject {
  Q_OBJECT

 private slots:
  void methodsAreKnownByTheirCodesInAnyOrder() {
    struct Case {
      int32_t count;
      std::array<int32_t, 3> codes;
      int method;
    } cases[] = {{2, {5, 6, 0}, 0}, {2, {6, 5, 0}, 0}, {2, {4, 5, 0}, 1}, {2, {3, 6, 0}, 2}, {2, {4, 3, 0}, 3},
                 {3, {1, 1, 1}, 4}, {3, {3, 1, 1}, 5}, {3, {1, 4, 1}, 6}, {3, {4, 3, 1}, 7}, {3, {2, 1, 3}, 8},
                 {3, {8, 7, 7}, 9}, {3, {1, 1, 2}, -1}, {1, {5, 0, 0}, -1}, {0, {0, 0, 0}, -1}, {2, {5, 9, 0}, -1}};
    for (const Case& c : cases) QCOMPARE(FindLevelingMethod(c.count, c.codes.data()), c.method);
    for (int m = 0; m <= 9; ++m) QCOMPARE(FindLevelingMethod(CodesOfMethod(m).count, CodesOfMethod(m).codes.data()), m);
    for (int64_t v : {0LL, 1000LL, 1200LL, -5LL, -123456LL, 99999999LL})
      QCOMPARE(TenThousandthsText(v), Format(v / 10000.0, QStringLiteral("####0.0000")));
    QCOMPARE(frmresolt::FormatResultValue(10000), QStringLiteral("--"));
    QCOMPARE(frmresolt::FormatResultValue(-10000), QStringLiteral("-10000.0000"));
  }

  // No output-range crosses: the dialog does not open. No cross-section
  // groups: nothing is stored.
  void refusedWithoutOutputRangeOrHeights() {
    Session s;
    s.openData(RoadWithout({"CPRT"}));
    s.boxes.beeps = 0;
    QVERIFY(!s.open());
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("「出力範囲選択」ﾃﾞｰﾀが未定義です。")});
    QCOMPARE(s.boxes.shown.front().title, QStringLiteral("均しｺﾝｸﾘｰﾄ厚の計算"));
    QCOMPARE(s.boxes.beeps, 1);
    s.openData(RoadWithout({"CGRD"}));
    frmnarasicon* form = s.open();
    QVERIFY(form);
    typeAxisAndRange(form);
    qxtest::clickOn(form->Command2[0]);
    QCOMPARE(s.boxes.texts(),
             QStringList{QStringLiteral("高さの設定がありません。均しｺﾝ計算前に高さの設定をしてください。")});
    QVERIFY(form->isVisible());
    QCOMPARE(readStored().conditionCount, 0);
  }

  void firstOpeningAndPanels() {
    Session s;
    frmnarasicon* form = s.open();
    QVERIFY(form);
    QCOMPARE(form->windowTitle(), QStringLiteral("均しｺﾝｸﾘｰﾄ厚の計算"));
    QCOMPARE(form->Combo1->currentIndex(), 0);
    QCOMPARE(form->Combo1->count(), 10);
    QVERIFY(form->Frame1[0]->isVisible());
    QCOMPARE(form->vaSpread1->maxRows(), 1);
    QCOMPARE(form->vaSpread1->text(1, 1), QString());
    QVERIFY(!form->Check1->isChecked());
    QCOMPARE(form->State().PlaneConditionsValid, int16_t(0));
    QCOMPARE(form->DialogHeightTwips(), 4485);
    QCOMPARE(form->DialogWidthTwips(), 7785);
    // The camber area lies below the dialog's edge until the box is ticked.
    QVERIFY(form->Combo2->geometry().top() >= form->height());
    form->Check1->click();
    QCOMPARE(form->DialogHeightTwips(), 6405);
    QVERIFY(form->Frame2[1]->isVisible() && form->Frame2[1]->geometry().bottom() < form->height());
    QCOMPARE(form->State().CamberOn, int16_t(-1));
    form->Combo1->setCurrentIndex(9);
    QVERIFY(!form->Check1->isChecked());
    QVERIFY(!form->Check1->isEnabled());
    QCOMPARE(form->State().CamberOn, int16_t(0));
    QCOMPARE(form->DialogHeightTwips(), 4485);
    form->Combo1->setCurrentIndex(4);
    QVERIFY(form->Check1->isEnabled() && !form->Check1->isChecked());
    qxtest::typeInto(form->Text30[1], QStringLiteral("G1"));
    qxtest::typeInto(form->Text31[2], QStringLiteral("P22"));
    qxtest::typeInto(form->Text32[3], QStringLiteral("0.3"));
    form->Combo1->setCurrentIndex(5);
    QVERIFY(form->Frame1[5]->isVisible() && !form->Frame1[4]->isVisible());
    form->Combo1->setCurrentIndex(4);
    QCOMPARE(form->Text30[1]->text(), QStringLiteral("G1"));
    QCOMPARE(form->Text31[2]->text(), QStringLiteral("P22"));
    QCOMPARE(form->Text32[3]->text(), QStringLiteral("0.3"));
    // Blanks around a number go as they are typed.
    qxtest::typeInto(form->Text32[1], QStringLiteral(" 12 "));
    QCOMPARE(form->Text32[1]->text(), QStringLiteral("12"));
  }

  void threePointsStoredAndReopened() {
    Session s;
    frmnarasicon* form = s.open();
    QVERIFY(form);
    const int before = s.snapshots();
    typeAxisAndRange(form);
    typeThreePoints(form);
    QVERIFY(form->HasUnsavedEdits());
    // The dialog closes on 確定 and may be gone by the time it is looked at.
    const QPointer<frmnarasicon> confirmed = form;
    qxtest::clickOn(form->Command2[0]);
    QCOMPARE(s.boxes.texts(), QStringList());
    QVERIFY(!confirmed || !confirmed->isVisible());
    const Stored st = readStored();
    QCOMPARE(st.result, 0);
    QCOMPARE(st.rangeCount, 1);
    QCOMPARE(st.axisLines, nameSlots({"CL", "CL"}));
    QCOMPARE(st.axisCrosses, nameSlots({"P20", "P28"}));
    QCOMPARE(st.rangeLines.left(10), nameSlots({"LL", "RR"}));
    QCOMPARE(st.rangeCrosses.left(10), nameSlots({"P20", "P28"}));
    QCOMPARE(st.pavement[0], 0.0);
    QCOMPARE(st.minimum[0], 0.05);
    QCOMPARE(st.conditionCount, 3);
    QCOMPARE(std::vector<int32_t>(st.kinds, st.kinds + 3), (std::vector<int32_t>{1, 1, 1}));
    QCOMPARE(st.names[0], nameSlots({"G1", "G2", "CL"}));
    QCOMPARE(st.names[1], nameSlots({"P20", "P20", "P28"}));
    QCOMPARE(std::vector<double>(st.thickness, st.thickness + 3), (std::vector<double>{0.10, 0.10, 0.12}));
    QCOMPARE(st.camberMode, 0);
    QCOMPARE(s.snapshots(), before + 1);
    form = s.open();
    QVERIFY(form);
    QCOMPARE(form->Combo1->currentIndex(), 4);
    QVERIFY(form->Frame1[4]->isVisible());
    QCOMPARE(form->State().PlaneConditionsValid, int16_t(-1));
    QCOMPARE(form->Text5[1]->text(), QStringLiteral("CL"));
    QCOMPARE(form->Text6[2]->text(), QStringLiteral("P28"));
    QCOMPARE(form->vaSpread1->text(1, 1), QStringLiteral("LL   "));
    QCOMPARE(form->vaSpread1->text(4, 1), QStringLiteral("P28  "));
    QCOMPARE(form->vaSpread1->text(5, 1), QStringLiteral("0.05"));
    QCOMPARE(form->Text30[3]->text(), QStringLiteral("CL"));
    QCOMPARE(form->Text31[2]->text(), QStringLiteral("P20"));
    QCOMPARE(form->Text32[3]->text(), QStringLiteral("0.12"));
    QVERIFY(!form->Check1->isChecked());
    QVERIFY(!form->HasUnsavedEdits());
  }

  // Each method stores its codes and fields and opens on itself again.
  void roundTrips() {
    struct Case {
      const char* name;
      int method;
      std::function<void(frmnarasicon*)> fill;
      std::function<void(const Stored&)> check;
    };
    const std::vector<Case> cases = {
        {"average gradients", 0, [](frmnarasicon*) {},
         [](const Stored& st) {
           QCOMPARE(st.conditionCount, 2);
           QCOMPARE(std::vector<int32_t>(st.kinds, st.kinds + 3), (std::vector<int32_t>{5, 6, 0}));
           QCOMPARE(st.names[0], QByteArray(15, ' '));
           QCOMPARE(st.gradient[0], 0.0);
         }},
        {"gradient as typed", 2, [](frmnarasicon* f) { qxtest::typeInto(f->Text15, QStringLiteral("2.5")); },
         [](const Stored& st) {
           QCOMPARE(std::vector<int32_t>(st.kinds, st.kinds + 2), (std::vector<int32_t>{3, 6}));
           QCOMPARE(st.gradient[0], 2.5);
         }},
        {"arbitrary cross", 8,
         [](frmnarasicon* f) {
           qxtest::typeInto(f->Text70, QStringLiteral("G1"));
           qxtest::typeInto(f->Text71, QStringLiteral("P20"));
           qxtest::typeInto(f->Text72, QStringLiteral("0.1"));
           qxtest::typeInto(f->Text74, QStringLiteral("2.5"));
           qxtest::typeInto(f->Text75[1], QStringLiteral("LL"));
           qxtest::typeInto(f->Text76[1], QStringLiteral("P22"));
           qxtest::typeInto(f->Text75[2], QStringLiteral("RR"));
           qxtest::typeInto(f->Text76[2], QStringLiteral("P26"));
           qxtest::typeInto(f->Text73, QStringLiteral("-1.5"));
         },
         [](const Stored& st) {
           QCOMPARE(std::vector<int32_t>(st.kinds, st.kinds + 3), (std::vector<int32_t>{1, 2, 3}));
           QCOMPARE(st.names[0], nameSlots({"G1", "LL", ""}));
           QCOMPARE(st.names[1], nameSlots({"P20", "P22", ""}));
           QCOMPARE(st.names[2], nameSlots({"", "RR", ""}));
           QCOMPARE(st.names[3], nameSlots({"", "P26", ""}));
           QCOMPARE(st.gradient[1], -1.5);
           QCOMPARE(st.gradient[2], 2.5);
           QCOMPARE(st.thickness[0], 0.1);
         }},
        {"two lines", 9,
         [](frmnarasicon* f) {
           qxtest::typeInto(f->Text8[1], QStringLiteral("G1"));
           qxtest::typeInto(f->Text9[1], QStringLiteral("0.1"));
           qxtest::typeInto(f->Text8[2], QStringLiteral("G2"));
           qxtest::typeInto(f->Text9[2], QStringLiteral("0.15"));
           qxtest::typeInto(f->Text8[3], QStringLiteral("CL"));
         },
         [](const Stored& st) {
           QCOMPARE(std::vector<int32_t>(st.kinds, st.kinds + 3), (std::vector<int32_t>{7, 7, 8}));
           QCOMPARE(st.names[0], nameSlots({"G1", "G2", "CL"}));
           QCOMPARE(st.thickness[1], 0.15);
         }},
        {"one camber value", 0,
         [](frmnarasicon* f) {
           f->Check1->setChecked(true);
           qxtest::typeInto(f->Text100, QStringLiteral("0.02"));
         },
         [](const Stored& st) {
           QCOMPARE(st.camberMode, 1);
           QCOMPARE(st.camberCount, 1);
           QCOMPARE(st.camberValues[0], 0.02);
           QCOMPARE(st.camberCrosses, QByteArray(15, ' '));
         }},
        {"empty camber value", 0,
         [](frmnarasicon* f) {
           f->Check1->setChecked(true);
           f->Option2[2]->click();
           qxtest::typeInto(f->Text100, QString());
         },
         [](const Stored& st) {
           QCOMPARE(st.camberMode, 2);
           QCOMPARE(st.camberValues[0], 0.0);
         }},
    };
    Session s;
    for (const Case& c : cases) {
      frmnarasicon* form = s.open();
      QVERIFY2(form, c.name);
      typeAxisAndRange(form);
      form->Combo1->setCurrentIndex(c.method);
      c.fill(form);
      qxtest::clickOn(form->Command2[0]);
      QVERIFY2(s.boxes.texts().isEmpty(), qPrintable(QString::fromUtf8(c.name) + s.boxes.texts().join('|')));
      c.check(readStored());
      form = s.open();
      QCOMPARE(form->Combo1->currentIndex(), c.method);
      form->close();
    }
    // A stored camber of no known formula opens with the camber off.
    {
      frmnarasicon* form = s.open();
      typeAxisAndRange(form);
      form->Check1->setChecked(true);
      form->Option2[1]->click();
      qxtest::clickOn(form->Command2[0]);
      Stored st = readStored();
      QCOMPARE(st.camberMode, 1);
      st.camberMode = 3;
      qx().USEBRIG(TextArg::name(kBlock).data());
      QCOMPARE(qx().PUTPLANE(st.axisLines.constData(), st.axisCrosses.constData(), &st.rangeCount,
                             st.rangeLines.constData(), st.rangeCrosses.constData(), st.pavement, st.minimum,
                             &st.conditionCount, st.kinds, st.names[0].constData(), st.names[1].constData(),
                             st.names[2].constData(), st.names[3].constData(), st.thickness, st.gradient, st.items,
                             &st.camberSurface, &st.camberMode, &st.camberCount, st.camberCrosses.constData(),
                             st.camberValues),
               0);
      form = s.open();
      QVERIFY(!form->Check1->isChecked());
      QCOMPARE(form->State().CamberOn, int16_t(0));
      qxtest::clickOn(form->Command2[0]);
      QCOMPARE(readStored().camberMode, 0);
    }
  }

  void storeChecksAndTheirMessages() {
    Session s;
    frmnarasicon* form = s.open();
    QVERIFY(form);
    typeAxisAndRange(form);
    typeThreePoints(form);
    const auto store = [&s, form] {
      s.boxes.clear();
      s.boxes.beeps = 0;
      qxtest::clickOn(form->Command2[0]);
    };
    // 10000 is out of range, 9999.99999 passes, a blank line box is named.
    qxtest::typeInto(form->Text32[1], QStringLiteral("10000"));
    store();
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("有効範囲を越えています。\n\r-9999.99999≦均しｺﾝ厚≦9999.99999")});
    QVERIFY(marked(form->Text32[1]));
    qxtest::typeInto(form->Text32[1], QStringLiteral("9999.99999"));
    qxtest::typeInto(form->Text30[2], QString());
    store();
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("ﾗｲﾝ名が入力されていません。")});
    QVERIFY(QApplication::focusWidget() == form->Text30[2]);
    qxtest::typeInto(form->Text30[2], QStringLiteral("G2"));
    qxtest::typeInto(form->Text31[3], QStringLiteral("ZZZ"));
    store();
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("未定義のｸﾛｽ名です。")});
    QVERIFY(marked(form->Text31[3]));
    for (int i = 1; i <= 3; ++i) {
      qxtest::typeInto(form->Text30[i], QStringLiteral("G1"));
      qxtest::typeInto(form->Text31[i], QStringLiteral("P20"));
    }
    store();
    QCOMPARE(s.boxes.texts(), QStringList{LevelingMessageText(18)});
    QVERIFY(LevelingMessageText(18).contains(QStringLiteral("同名です。\n\r条件設定方法")));
    QVERIFY(marked(form->Text31[3]));
    // Camber crosses A, B, A.
    form->Combo1->setCurrentIndex(0);
    form->Check1->click();
    form->Combo2->setCurrentIndex(2);
    const char* crosses[3] = {"P20", "P22", "P20"};
    for (int i = 1; i <= 3; ++i) {
      qxtest::typeInto(form->Text120[i], QString::fromLatin1(crosses[i - 1]));
      qxtest::typeInto(form->Text121[i], QStringLiteral("0.01"));
    }
    store();
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("ｸﾛｽ名が同名です。\n\rｷｬﾝﾊﾞ条件入力のｸﾛｽ名ﾁｪｯｸ。")});
    QVERIFY(marked(form->Text120[3]));
    // No method selected.
    form->Check1->click();
    form->Combo1->setCurrentIndex(-1);
    store();
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("原因不明のｴﾗｰが発生しました。")});
    QCOMPARE(s.boxes.beeps, 5);
    // Method 9 checks its lines as every other method does.
    form->Combo1->setCurrentIndex(9);
    qxtest::typeInto(form->Text8[1], QStringLiteral("G1"));
    qxtest::typeInto(form->Text8[2], QStringLiteral("XX"));
    qxtest::typeInto(form->Text8[3], QStringLiteral("CL"));
    store();
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("未定義のﾗｲﾝ名です。")});
    QVERIFY(marked(form->Text8[2]));
    // A grid cell of an unknown line: the cell's own box, the cell active.
    form->vaSpread1->pasteText(2, 1, QStringLiteral("QQ"));
    QCOMPARE(s.boxes.texts().last(), QStringLiteral("未設定のﾗｲﾝ名です。"));
    qxtest::typeInto(form->Text8[2], QStringLiteral("G2"));
    store();
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("未定義のﾗｲﾝ名です。")});
    QCOMPARE(form->vaSpread1->activeCol(), 2);
    QCOMPARE(form->vaSpread1->activeRow(), 1);
    QCOMPARE(readStored().conditionCount, 0);
    // A number box left with "1..2": selected, one beep, no box.
    form->Combo1->setCurrentIndex(4);
    s.boxes.clear();
    s.boxes.beeps = 0;
    qxtest::typeInto(form->Text32[2], QStringLiteral("1..2"));
    QTest::mouseClick(form->Text30[1], Qt::LeftButton);
    QApplication::processEvents();
    QApplication::processEvents();
    QVERIFY(marked(form->Text32[2]));
    QCOMPARE(form->NumberFieldInvalid(), -1);
    QCOMPARE(s.boxes.beeps, 1);
    QVERIFY(s.boxes.texts().isEmpty());
  }

  void resultsWindow() {
    Session s;
    frmnarasicon* form = s.open();
    QVERIFY(form);
    const std::array<int16_t, 7> read = form->State().PlaneItemFlagsSaved;
    typeAxisAndRange(form);
    typeThreePoints(form);
    qxtest::clickOn(form->Command2[3]);
    QCOMPARE(s.boxes.texts(), QStringList());
    QVERIFY(form->isVisible());
    frmresolt* result = form->ResultWindow();
    QVERIFY(result && result->isVisible());
    QCOMPARE(result->windowTitle(), QStringLiteral("均しｺﾝ計算結果表示"));
    for (int i = 2; i <= 4; ++i) QVERIFY(!result->Check1[static_cast<size_t>(i)]->isEnabled());
    QCOMPARE(result->Check1[5]->text(), QStringLiteral("調整厚(均しｺﾝｸﾘｰﾄ厚)"));
    for (int i = 1; i <= 6; ++i) result->Check1[static_cast<size_t>(i)]->setChecked(i == 1 || i == 5 || i == 6);
    result->Command3[3]->click();
    ResultGrid* grid = result->Grid1;
    QCOMPARE(grid->rows(), 16);
    QCOMPARE(grid->cols(), 7);
    QCOMPARE(grid->text(0, 0), QStringLiteral("ﾗｲﾝ＼ｸﾛｽ"));
    QCOMPARE(grid->text(2, 0), QStringLiteral("P20  "));
    QCOMPARE(grid->text(0, 4), QStringLiteral("G1   "));
    QCOMPARE(grid->text(1, 5), QStringLiteral("調整厚"));
    QCOMPARE(grid->text(2, 5), QStringLiteral("0.1000"));
    QCOMPARE(grid->text(2, 11), QStringLiteral("0.1000"));
    QCOMPARE(grid->text(6, 8), QStringLiteral("0.1200"));
    const Computed c = compute();
    QCOMPARE(grid->text(3, 1), TenThousandthsText(c.at(3, 1, 2)));  // road height of LL at P22
    const ResultGrid::Block judged{2, 1, 6, 15};
    const auto selection = [grid] {
      const ResultGrid::Block b = grid->selection();
      return std::array<int, 4>{b.col, b.row, b.col2, b.row2};
    };
    QCOMPARE(selection(), (std::array<int, 4>{judged.col, judged.row, judged.col2, judged.row2}));
    QTableView* view = grid->view();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(3, 3)).center());
    QCOMPARE(selection(), (std::array<int, 4>{judged.col, judged.row, judged.col2, judged.row2}));
    // The statistics as a direct computation gives them.
    int lowest = INT32_MAX, highest = INT32_MIN;
    for (int j = 1; j <= c.crosses; ++j)
      for (int i = 1; i <= c.lines; ++i) {
        lowest = std::min(lowest, c.at(2, i, j));
        highest = std::max(highest, c.at(2, i, j));
      }
    QStringList lowPlaces, highPlaces;
    for (int j = 1; j <= c.crosses; ++j)
      for (int i = 1; i <= c.lines; ++i) {
        if (c.at(2, i, j) == lowest) lowPlaces << c.line(i) + ':' + c.cross(j);
        if (c.at(2, i, j) == highest) highPlaces << c.line(i) + ':' + c.cross(j);
      }
    QCOMPARE(result->Label11[2]->text(), Format(c.gradients[0], QStringLiteral("####0.0000")));
    QCOMPARE(result->Label12[2]->text(), Format(c.gradients[1], QStringLiteral("####0.0000")));
    for (int slot : {1, 3}) {
      QCOMPARE(result->Label8[static_cast<size_t>(slot)]->text(), TenThousandthsText(lowest));
      QCOMPARE(result->Label8[static_cast<size_t>(slot + 1)]->text(), TenThousandthsText(highest));
      QCOMPARE(result->Label9[static_cast<size_t>(slot)]->text(), QString::number(lowPlaces.size()));
      QCOMPARE(result->Label9[static_cast<size_t>(slot + 1)]->text(), QString::number(highPlaces.size()));
      QStringList listed;
      for (int k = 0; k < result->Combo2[static_cast<size_t>(slot)]->count(); ++k)
        listed << result->Combo2[static_cast<size_t>(slot)]->itemText(k);
      QCOMPARE(listed, lowPlaces);
    }
    // The block keeps the print items read at opening.
    const Stored st = readStored();
    for (int i = 1; i <= 6; ++i) QCOMPARE(st.items[i - 1], int32_t(read[static_cast<size_t>(i)]));
    // 項目保存, then the dialog's 取消: the kept choice is the one read.
    result->Check1[1]->setChecked(false);
    result->Command3[5]->click();
    QCOMPARE(form->State().PlaneItemFlags[1], int16_t(0));
    QCOMPARE(grid->rows(), 11);
    // 印刷 with no box ticked: six zeros stored, the list of kind 8 asked for.
    for (int i = 1; i <= 6; ++i) result->Check1[static_cast<size_t>(i)]->setChecked(false);
    s.boxes.clear();
    result->Command3[2]->click();
    QCOMPARE(s.boxes.texts(), QStringList());
    const Stored printed = readStored();
    QCOMPARE(std::vector<int32_t>(printed.items, printed.items + 6), std::vector<int32_t>(6, 0));
    QCOMPARE(s.window->VariousList.kind, 8);
    QCOMPARE(s.window->VariousList.name, kBlock);
    QPointer<frmresolt> watched = result;
    qxtest::clickOn(form->Command2[1]);
    QCOMPARE(form->State().PlaneItemFlags, read);
    QVERIFY(!watched || !watched->isVisible());
  }

  // G5 ends at 540 m, short of P28: its cells there stay empty in both
  // modes, and the extremes and their places are those of the real points
  // (0.0500 at LL and RR on P28, 0.6875 at CL on P24), in the judgement
  // range and in the whole range alike.
  void pointWhereTheLineEndsIsLeftOut() {
    Session s(QStringLiteral("leveling_short_line.qxa"));
    frmnarasicon* form = nullptr;
    frmresolt* result = s.threePointsShown(form);
    QCOMPARE(s.boxes.texts(), QStringList());
    QVERIFY(form && result);
    ResultGrid* grid = result->Grid1;
    QCOMPARE(grid->rows(), 19);
    QCOMPARE(grid->text(0, 7), QStringLiteral("G5   "));
    QCOMPARE(grid->text(6, 0), QStringLiteral("P28  "));
    for (int row = 7; row <= 9; ++row) {
      QCOMPARE(grid->text(6, row), QString());
      QVERIFY(!grid->text(5, row).isEmpty());
    }
    QCOMPARE(grid->text(5, 8), QStringLiteral("0.5262"));
    for (int slot : {1, 3}) {
      QCOMPARE(result->Label8[static_cast<size_t>(slot)]->text(), QStringLiteral("0.0500"));
      QCOMPARE(result->Label9[static_cast<size_t>(slot)]->text(), QStringLiteral("2"));
      QComboBox* low = result->Combo2[static_cast<size_t>(slot)];
      QCOMPARE(low->count(), 2);
      QCOMPARE(low->itemText(0), QStringLiteral("LL   :P28  "));
      QCOMPARE(low->itemText(1), QStringLiteral("RR   :P28  "));
      QCOMPARE(result->Label8[static_cast<size_t>(slot + 1)]->text(), QStringLiteral("0.6875"));
      QCOMPARE(result->Label9[static_cast<size_t>(slot + 1)]->text(), QStringLiteral("1"));
      QCOMPARE(result->Combo2[static_cast<size_t>(slot + 1)]->itemText(0), QStringLiteral("CL   :P24  "));
    }
    // 相対路面高表示: the lowest real point is the reference.
    qxtest::clickOn(form->Command2[4]);
    result = form->ResultWindow();
    QVERIFY(result && result->isVisible());
    QCOMPARE(result->windowTitle(), QStringLiteral("相対路面高表示"));
    grid = result->Grid1;
    QCOMPARE(grid->text(5, 3), QString());
    QCOMPARE(grid->text(1, 1), QStringLiteral("基準点"));
    QCOMPARE(grid->text(1, 6), QStringLiteral("基準点"));
    QCOMPARE(grid->text(4, 3), TenThousandthsText(int32_t(std::lround((48.3476 - 47.8376) * 10000))));
  }

  // 最小厚と桁縦横断勾配 (1.0 % and -2.0 %) raises the plane over the
  // points there are: the least adjusting thickness is the 0.05 m asked
  // for, at a real point, and every cell but G5 at P28 holds a value.
  void raiseLeavesOutThePointWhereTheLineEnds() {
    Session s(QStringLiteral("leveling_short_line.qxa"));
    frmnarasicon* form = s.open();
    QVERIFY(form);
    typeAxisAndRange(form);
    form->Combo1->setCurrentIndex(3);
    qxtest::typeInto(form->Text11, QStringLiteral("1.0"));
    qxtest::typeInto(form->Text12, QStringLiteral("-2.0"));
    frmresolt* result = startShowingThicknesses(form);
    QCOMPARE(s.boxes.texts(), QStringList());
    QVERIFY(result);
    ResultGrid* grid = result->Grid1;
    QCOMPARE(grid->text(0, 7), QStringLiteral("G5   "));
    QCOMPARE(grid->text(6, 8), QString());
    for (int slot : {1, 3}) {
      QCOMPARE(result->Label8[static_cast<size_t>(slot)]->text(), QStringLiteral("0.0500"));
      QCOMPARE(result->Label9[static_cast<size_t>(slot)]->text(), QStringLiteral("1"));
      QCOMPARE(result->Combo2[static_cast<size_t>(slot)]->itemText(0), QStringLiteral("LL   :P28  "));
    }
  }

  // The points on the lines' extensions stay empty: every line at P65,
  // 100 m beyond the lines' ends, and G3, which starts at 450 m, at P20 and
  // P22.
  void pointsOnTheExtensionsAreLeftOut() {
    Session s(QStringLiteral("leveling_extension.qxa"));
    frmnarasicon* form = nullptr;
    frmresolt* result = s.threePointsShown(form);
    QCOMPARE(s.boxes.texts(), QStringList());
    QVERIFY(form && result);
    ResultGrid* grid = result->Grid1;
    QCOMPARE(grid->rows(), 19);
    QCOMPARE(grid->text(0, 10), QStringLiteral("G3   "));
    QCOMPARE(grid->text(7, 0), QStringLiteral("P65  "));
    for (int row = 1; row <= 18; ++row) QCOMPARE(grid->text(7, row), QString());
    for (int row = 10; row <= 12; ++row) {
      QCOMPARE(grid->text(2, row), QString());
      QCOMPARE(grid->text(3, row), QString());
      QVERIFY(!grid->text(4, row).isEmpty());
    }
  }

  // leveling_girders_short_of_the_road.qxa: the road's lines W, CL and W2
  // cross C0 and C9, which the girder lines GL, GC and GR (380 m to 580 m)
  // do not reach; print lines W GL CL GC GR W2, print crosses C0 A1P P1 P2
  // P3 A2P C9. The default method over GL ～ GR, A1P ～ A2P gives one plane:
  // the window shows its heights at every point there is, beyond the
  // girders too (the list gives those on the crosses of its judgement range,
  // A1P to A2P, and the road height alone on C0 and C9: the library's tests
  // hold it to the same tables). The judgement range's least thickness is
  // its minimum, 0.0500 at GL and GR on both abutments; the whole range's is
  // that of W at C0, far below the plane beyond the girders.
  void pointsBeyondTheGirdersShowTheOnePlane() {
    Session s(QStringLiteral("leveling_girders_short_of_the_road.qxa"));
    frmnarasicon* form = s.open();
    QVERIFY(form);
    typeGirderAxisAndRange(form);
    form->Combo1->setCurrentIndex(0);
    frmresolt* result = startShowingThicknesses(form);
    QCOMPARE(s.boxes.texts(), QStringList());
    QVERIFY(result);
    const Computed c = compute();
    QCOMPARE(c.lines, 6);
    QCOMPARE(c.crosses, 7);
    ResultGrid* grid = result->Grid1;
    QCOMPARE(grid->rows(), 19);
    QCOMPARE(grid->text(2, 0), QStringLiteral("C0   "));
    // Rows of line i: 路面高, 調整厚, 桁面高; the tables: road height 3,
    // adjusting thickness 2, girder surface 5.
    const int tables[3] = {3, 2, 5};
    for (int i = 1; i <= 6; ++i)
      for (int j = 1; j <= 7; ++j) {
        const bool there = !((i == 2 || i == 4 || i == 5) && (j == 1 || j == 7));
        for (int t = 0; t < 3; ++t)
          QCOMPARE(grid->text(1 + j, 3 * (i - 1) + 1 + t), there ? TenThousandthsText(c.at(tables[t], i, j)) : QString());
      }
    QCOMPARE(grid->text(2, 2), QStringLiteral("-0.7034"));  // W at C0
    QCOMPARE(result->Label8[1]->text(), QStringLiteral("0.0500"));
    QCOMPARE(result->Label9[1]->text(), QStringLiteral("4"));
    QStringList judged;
    for (int k = 0; k < result->Combo2[1]->count(); ++k) judged << result->Combo2[1]->itemText(k);
    QCOMPARE(judged, (QStringList{QStringLiteral("GL   :A1P  "), QStringLiteral("GR   :A1P  "), QStringLiteral("GL   :A2P  "),
                                  QStringLiteral("GR   :A2P  ")}));
    QCOMPARE(result->Label8[3]->text(), QStringLiteral("-0.7034"));
    QCOMPARE(result->Label9[3]->text(), QStringLiteral("1"));
    QCOMPARE(result->Combo2[3]->itemText(0), QStringLiteral("W    :C0   "));
    // 印刷: W's rows of the list are the window's values, the road height on
    // every cross and the values below it on A1P to A2P, with the means
    // over those.
    const QString text = PrintedList(s, result);
    QCOMPARE(s.boxes.texts(), QStringList());
    const char* means[3] = {"48.1826", "0.3417", "47.8409"};
    for (int t = 0; t < 3; ++t) {
      const QString row = ListedRowOfW(grid, t, t == 0, means[t]);
      QVERIFY2(text.contains(row), qPrintable(row + QLatin1Char('\n') + text));
    }
  }

  // 2ﾗｲﾝ入力 between GL and GR, square to CL: the girder surface runs across
  // the sections that both lines reach, A1P to A2P. On C0 and C9 the road is
  // there on W, CL and W2 but the surface is not: the window shows the road
  // height and no value below it, as the list does, and its extremes are
  // taken over the values there are; the relative road heights show those
  // points too.
  void twoLinesShowTheRoadWhereTheSurfaceIsNot() {
    Session s(QStringLiteral("leveling_girders_short_of_the_road.qxa"));
    frmnarasicon* form = s.open();
    QVERIFY(form);
    typeGirderAxisAndRange(form);
    form->Combo1->setCurrentIndex(9);
    qxtest::typeInto(form->Text8[1], QStringLiteral("GL"));
    qxtest::typeInto(form->Text9[1], QStringLiteral("0.10"));
    qxtest::typeInto(form->Text8[2], QStringLiteral("GR"));
    qxtest::typeInto(form->Text9[2], QStringLiteral("0.10"));
    qxtest::typeInto(form->Text8[3], QStringLiteral("CL"));
    frmresolt* result = startShowingThicknesses(form);
    QCOMPARE(s.boxes.texts(), QStringList());
    QVERIFY(result);
    const Computed c = compute();
    ResultGrid* grid = result->Grid1;
    for (int i : {1, 3, 6})
      for (int j : {1, 7}) {
        QVERIFY(c.at(3, i, j) != INT32_MIN);
        QCOMPARE(grid->text(1 + j, 3 * (i - 1) + 1), TenThousandthsText(c.at(3, i, j)));
        QCOMPARE(grid->text(1 + j, 3 * (i - 1) + 2), QString());
        QCOMPARE(grid->text(1 + j, 3 * (i - 1) + 3), QString());
      }
    QCOMPARE(grid->text(2, 1), QStringLiteral("47.1000"));  // W at C0
    QCOMPARE(grid->text(3, 2), TenThousandthsText(c.at(2, 1, 2)));
    // 印刷: the list gives the same road heights of W, on C0 and C9 too.
    const QString row = ListedRowOfW(grid, 0, true, "48.1826");
    QVERIFY2(PrintedList(s, result).contains(row), qPrintable(row));
    QCOMPARE(s.boxes.texts(), QStringList());
    // The least adjusting thickness: GL and GR less their 0.10 m within the
    // judgement range, W 0.0417 m over the whole, on every section the
    // surface spans.
    QCOMPARE(result->Label8[1]->text(), QStringLiteral("0.1000"));
    QCOMPARE(result->Label9[1]->text(), QStringLiteral("10"));
    QCOMPARE(result->Label8[3]->text(), QStringLiteral("0.0417"));
    QCOMPARE(result->Label9[3]->text(), QStringLiteral("5"));
    QCOMPARE(result->Combo2[3]->itemText(0), QStringLiteral("W    :A1P  "));
    // 相対路面高表示: W and W2 at C0, 47.1000, are the lowest.
    qxtest::clickOn(form->Command2[4]);
    result = form->ResultWindow();
    QVERIFY(result && result->isVisible());
    QCOMPARE(result->windowTitle(), QStringLiteral("相対路面高表示"));
    grid = result->Grid1;
    QCOMPARE(grid->text(1, 1), QStringLiteral("基準点"));
    QCOMPARE(grid->text(1, 6), QStringLiteral("基準点"));
    QCOMPARE(grid->text(1, 2), QString());
    QCOMPARE(grid->text(7, 3), TenThousandthsText(c.at(3, 3, 7) - c.at(3, 1, 1)));
  }

  // A point of 3点入力 where G5 does not reach P28 is refused with a box
  // that names it; the conditions stay stored as typed.
  void conditionWhereTheLineEndsIsRefused() {
    Session s(QStringLiteral("leveling_short_line.qxa"));
    frmnarasicon* form = s.open();
    QVERIFY(form);
    typeAxisAndRange(form);
    typeThreePoints(form);
    qxtest::typeInto(form->Text30[3], QStringLiteral("G5"));
    qxtest::clickOn(form->Command2[3]);
    QVERIFY(!s.boxes.texts().isEmpty());
    QCOMPARE(s.boxes.texts().front(),
             QStringLiteral("ライン G5 とクロス P28 の交点がありません。条件には交点のある点を入力してください。"));
    const Stored stored = readStored();
    QCOMPARE(stored.names[0].mid(10, 5), QByteArray("G5   "));
  }

  void relativeHeightsShowTheStoredBlock() {
    Session s;
    frmnarasicon* form = openStored(s);
    QVERIFY(form);
    const Stored before = readStored();
    qxtest::typeInto(form->Text32[1], QStringLiteral("0.5"));
    qxtest::clickOn(form->Command2[4]);
    frmresolt* result = form->ResultWindow();
    QVERIFY(result && result->isVisible());
    QCOMPARE(result->windowTitle(), QStringLiteral("相対路面高表示"));
    QVERIFY(!result->Frame1->isVisible() && !result->Frame3->isVisible() && !result->Command3[2]->isVisible());
    QVERIFY(result->Command3[1]->isVisible());
    QVERIFY(result->Command3[1]->y() < result->height() / 4);
    QVERIFY(result->Command3[1]->x() >= result->Grid1->geometry().right());
    const Computed c = compute();
    int lowest = INT32_MAX;
    for (int j = 1; j <= c.crosses; ++j)
      for (int i = 1; i <= c.lines; ++i) lowest = std::min(lowest, c.at(3, i, j));
    ResultGrid* grid = result->Grid1;
    QCOMPARE(grid->rows(), 6);
    QCOMPARE(grid->cols(), 6);
    for (int j = 1; j <= c.crosses; ++j)
      for (int i = 1; i <= c.lines; ++i) {
        const int32_t relative = c.at(3, i, j) - lowest;
        QCOMPARE(grid->text(j, i), relative == 0 ? QStringLiteral("基準点") : TenThousandthsText(relative));
      }
    const Stored after = readStored();
    QCOMPARE(after.thickness[0], before.thickness[0]);
    QCOMPARE(after.names[0], before.names[0]);
    // Narrower than the minimum: widened again.
    result->resize(10, 10);
    QVERIFY(result->width() > 10 && result->height() > 10);
  }

  // 削除 asks first; Yes removes the block's conditions and empties the
  // dialog, which stays open; only then is a snapshot taken.
  void deleteAsksThenEmpties() {
    Session s;
    frmnarasicon* form = openStored(s);
    QVERIFY(form);
    const int before = s.snapshots();
    s.boxes.answers = {MsgAnswer::No};
    qxtest::clickOn(form->Command2[2]);
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("ﾃﾞｰﾀを削除します。")});
    QCOMPARE(s.boxes.shown.front().defaultButton, 2);
    QCOMPARE(readStored().conditionCount, 3);
    QCOMPARE(s.snapshots(), before);
    s.boxes.answers = {MsgAnswer::Yes};
    qxtest::clickOn(form->Command2[2]);
    QCOMPARE(readStored().conditionCount, 0);
    QCOMPARE(s.snapshots(), before + 1);
    QVERIFY(form->isVisible());
    QCOMPARE(form->Combo1->currentIndex(), 0);
    QVERIFY(form->Frame1[0]->isVisible() && !form->Frame1[4]->isVisible());
    QCOMPARE(form->Text5[1]->text(), QString());
    QCOMPARE(form->Text30[1]->text(), QString());
    QCOMPARE(form->vaSpread1->text(1, 1), QString());
    QCOMPARE(form->State().PlaneConditionsValid, int16_t(0));
  }

  // Blocks the program names (a number right-aligned in five columns) on the
  // road of bridge_blocks.qxa, each with the basic block's output range: the
  // file's block "    1" and a copy of the basic block made with
  // ブロックコピー. The dialog opens on the block, its conditions are stored
  // in it, and the results window and the printed list are the block's.
  void blocksNamedByTheProgram() {
    const struct {
      const char* what;
      std::function<void(frmBlockSelect*)> choose;
      const char* block;
      const char* title;
      int row;  // of the block in the list
    } cases[] = {
        {"block of the file", [](frmBlockSelect* select) { Session::pick(select, 1); }, "    1", "BLOCK ONE", 1},
        {"copy of the basic block",
         [](frmBlockSelect* select) {
           Session::pick(select, 0);
           QTimer::singleShot(0, [] {
             auto* dialog = qobject_cast<frmBlockName*>(QApplication::activeModalWidget());
             if (!dialog) return;
             qxtest::typeInto(dialog->txtBlockName, QStringLiteral("BASIC COPY"));
             dialog->cmdOK->click();
           });
           select->Command1[3]->click();
         },
         "    4", "BASIC COPY", 4},
    };
    QFile road(qxtest::testData(QStringLiteral("bridge_blocks.qxa")));
    QVERIFY(road.open(QIODevice::ReadOnly));
    const QByteArray blocks = road.readAll();
    for (const auto& c : cases) {
      Session s;
      s.openData(blocks);
      frmBlockSelect* select = s.blockList();
      QVERIFY2(select, c.what);
      c.choose(select);
      frmnarasicon* form = Session::chosen(select);
      QVERIFY2(form, qPrintable(QString::fromUtf8(c.what) + s.boxes.texts().join('|')));
      QCOMPARE(form->BrigName(), QString::fromLatin1(c.block));
      typeAxisAndRange(form);
      typeThreePoints(form);
      qxtest::clickOn(form->Command2[3]);
      QVERIFY2(s.boxes.texts().isEmpty(), qPrintable(s.boxes.texts().join('|')));
      // Stored in the block chosen, not in the basic block.
      const Stored st = readStored(QString::fromLatin1(c.block));
      QCOMPARE(st.conditionCount, 3);
      QCOMPARE(st.names[0], nameSlots({"G1", "G2", "CL"}));
      QCOMPARE(readStored().conditionCount, 0);
      // The results of the three points: the thickness typed where it was
      // given, the road heights of the block's calculation.
      frmresolt* result = form->ResultWindow();
      QVERIFY2(result && result->isVisible(), c.what);
      for (int i = 1; i <= 6; ++i) result->Check1[static_cast<size_t>(i)]->setChecked(i == 1 || i == 5 || i == 6);
      result->Command3[3]->click();
      const ResultGrid* grid = result->Grid1;
      QCOMPARE(grid->text(2, 0), QStringLiteral("P20  "));
      QCOMPARE(grid->text(0, 4), QStringLiteral("G1   "));
      QCOMPARE(grid->text(2, 5), QStringLiteral("0.1000"));
      QCOMPARE(grid->text(6, 8), QStringLiteral("0.1200"));
      const Computed computed = compute(QString::fromLatin1(c.block));
      QCOMPARE(computed.crosses, 5);
      QCOMPARE(grid->text(3, 1), TenThousandthsText(computed.at(3, 1, 2)));
      // 印刷: the list of the block, under its title, with its range.
      result->Command3[2]->click();
      QVERIFY2(s.boxes.texts().isEmpty(), qPrintable(s.boxes.texts().join('|')));
      frmNewTextEdit* list = ResultWindowOf(*s.window);
      QVERIFY2(list && list->isVisible(), c.what);
      QFile copy(list->ListTextCopyPath());
      QVERIFY(copy.open(QIODevice::ReadOnly));
      const QString text = fromAnsi(copy.readAll());
      QVERIFY2(text.contains(QStringLiteral("均しコンクリート")), qPrintable(text));
      QVERIFY2(text.contains(QStringLiteral("ブロック     ") + QString::fromLatin1(c.title)), qPrintable(text));
      QVERIFY2(text.contains(QStringLiteral("判断範囲  ライン LL    ～ RR      クロス P20   ～ P28")), qPrintable(text));
      qxtest::clickOn(form->Command2[1]);
      // Opened again on the block: its conditions; 削除 removes them.
      form = s.open(c.row);
      QVERIFY2(form, c.what);
      QCOMPARE(form->Combo1->currentIndex(), 4);
      QCOMPARE(form->Text30[3]->text(), QStringLiteral("CL"));
      s.boxes.answers = {MsgAnswer::Yes};
      qxtest::clickOn(form->Command2[2]);
      QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("ﾃﾞｰﾀを削除します。")});
      QCOMPARE(readStored(QString::fromLatin1(c.block)).conditionCount, 0);
    }
  }

  void rowMenuKeepsOneToFiveRanges() {
    Session s;
    frmnarasicon* form = s.open();
    QVERIFY(form);
    QTableWidget* view = form->vaSpread1->view();
    const auto rightClick = [view](int row) {
      QTest::mouseClick(view->viewport(), Qt::RightButton, {}, view->visualRect(view->model()->index(row - 1, 0)).center());
      QApplication::processEvents();
    };
    const auto item = [&s](const char* name) {
      if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
      QApplication::processEvents();
      s.window->menuItem(QString::fromLatin1(name))->trigger();
      QApplication::processEvents();
    };
    for (int rows = 2; rows <= 5; ++rows) {
      rightClick(rows - 1);
      QCOMPARE(form->vaSpread1->operationMode(), SpreadGrid::kModeRow);
      item("Nmnu_ins");
      QCOMPARE(form->vaSpread1->maxRows(), rows);
      QCOMPARE(form->Conditions().rangeCount, rows);
    }
    rightClick(5);
    item("Nmnu_ins");
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("最大組数を越えます。MAX= 5")});
    QCOMPARE(form->vaSpread1->maxRows(), 5);
    s.boxes.clear();
    for (int rows = 4; rows >= 1; --rows) {
      rightClick(1);
      item("Nmnu_del");
      QCOMPARE(form->Conditions().rangeCount, rows);
    }
    rightClick(1);
    item("Nmnu_del");
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("最低でも１組必要です。")});
    QCOMPARE(form->vaSpread1->maxRows(), 1);
  }
};

QX_TEST_MAIN_ON_SCREEN(TestLeveling, 1280, 1024)
#include "test_leveling.moc"
