// Pattern templates against the real library: a Shift_JIS template chosen in
// the chooser, its parameter grid with the repetition ranges, the cards
// stored by "確定" as GETPATTERN gives them back, a stored instance opened
// again by its name, deleting, and the text pieces of the template language.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "all_forms.h"
#include "foundation/byte_text.h"
#include "foundation/call_layer.h"
#include "foundation/definition_dispatch.h"
#include "foundation/gui_state.h"
#include "foundation/library_binding.h"
#include "foundation/spread_grid.h"
#include "definition_session.h"
#include "gui_test_support.h"
#include "mainwindow/mdi_form1.h"
#include "patterns/frm_pattern.h"
#include "patterns/frm_pattern_file_dlg.h"
#include "patterns/pattern_text.h"

using namespace qxgui;

namespace {

// A parallel line P1 at a distance from a base line, a work line, and one to
// three further lines Q1..Q3 by a count N with a repetition range in the
// parameters and in the cards.
const char* const kParallel[] = {
    "&VER      1.00",
    "&TIT      平行線の設定",
    "&EXPL     基準ラインに平行なラインを",
    "&EXPL     作ります。",
    "&EXPL",
    "&EXPL     離れは左が正です。",
    "&FIG      parallel.png",
    "&IN  LINE A              $BAS$          基準ライン",
    "&IN  REAL 12.5           #OFFSET###     離れ（ｍ）",
    "                                        の続き",
    "&OUT LINE P1             $NEW$          作るライン",
    "&WORKLINE                $WK1$          作業ライン",
    "&IN  INT  2              #N             本数",
    "     MIN  1",
    "     MAX  3",
    "&FOR     3    2#N     -1",
    "&IN  REAL 1.0            #D1#######     離れ1",
    "&OUT LINE Q1             $Q1$$          ライン1",
    "&IN  REAL 2.0            #D2#######     離れ2",
    "&OUT LINE Q2             $Q2$$          ライン2",
    "&IN  REAL 3.0            #D3#######     離れ3",
    "&OUT LINE Q3             $Q3$$          ライン3",
    "&BEGI",
    "GSET $NEW$    3$BAS$                    #OFFSET###",
    "GSET $WK1$    3$BAS$                           -1.",
    "&FOR     3    1#N     -1",
    "GSET $Q1$$    3$BAS$                    #D1#######",
    "GSET $Q2$$    3$BAS$                    #D2#######",
    "GSET $Q3$$    3$BAS$                    #D3#######",
    "%    $NEW$K50  K150               2",
    "&END",
    "gset lower-case lines and cards outside a block are ignored",
};

void writeTemplate(const QString& path, const QList<QByteArray>& lines) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  for (const QByteArray& line : lines) file.write(line + "\r\n");
}
QList<QByteArray> cp932(std::initializer_list<const char*> lines) {
  QList<QByteArray> out;
  for (const char* line : lines) out.append(toAnsi(QString::fromUtf8(line)));
  return out;
}
QList<QByteArray> parallelTemplate() {
  QList<QByteArray> out;
  for (const char* line : kParallel) out.append(toAnsi(QString::fromUtf8(line)));
  return out;
}

// The main window on pattern_road.qxa (the lines A, B, D, E and "~0000",
// the crosses K50 ... K150, and a pattern item BAD whose template is named
// "../x.ptn"), with the program folder in the test's temporary folder and
// the templates in its folder "pattern".
struct Session : qxtest::DefinitionSession {
  Session() : DefinitionSession(RegisterAllForms, QStringLiteral("pattern_road.qxa")) {
    guiState().folders.HomeFolder = temp.path();
    QDir(temp.path()).mkpath(QStringLiteral("pattern"));
    folder = temp.path() + QStringLiteral("/pattern/");
    writeTemplate(folder + QStringLiteral("parallel.ptn"), parallelTemplate());
    QImage figure(40, 30, QImage::Format_RGB32);
    figure.fill(Qt::blue);
    figure.save(folder + QStringLiteral("parallel.png"));
  }
  ~Session() {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (widget != window.get() && widget->isVisible() && widget->parentWidget()) widget->close();
    settle();
  }
  // "ﾊﾟﾀｰﾝによる設定..." and the template of row row chosen.
  frmPattern* choose(int row) {
    window->menuItem(QStringLiteral("mnuPattern"))->trigger();
    auto* chooser = qobject_cast<frmPatternFileDlg*>(window->mPatternDlg());
    if (!chooser || !chooser->isVisible()) return nullptr;
    chooser->vaSpread1->setActiveCell(1, row);
    QTest::mouseClick(chooser->Command1[0], Qt::LeftButton);
    return open();
  }
  static frmPattern* open() {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* form = qobject_cast<frmPattern*>(widget); form && form->isVisible()) return form;
    return nullptr;
  }
  QString folder;
};

// The grid row whose symbol (column 4) is symbol.
int rowOf(frmPattern* form, const QString& symbol) {
  for (int row = 1; row <= form->vaSpread1->maxRows(); ++row)
    if (form->vaSpread1->text(frmPattern::kSymbol, row) == symbol) return row;
  return 0;
}
QStringList activeStates(frmPattern* form) {
  QStringList states;
  for (const char* symbol : {"#D1#######", "$Q1$$", "#D2#######", "$Q2$$", "#D3#######", "$Q3$$"})
    states << form->vaSpread1->text(frmPattern::kActiveState, rowOf(form, QString::fromLatin1(symbol)));
  return states;
}

struct StoredPattern {
  int32_t result = -1, count = 0, cardCount = 0;
  QString file;
  std::vector<int32_t> kinds = std::vector<int32_t>(1000), flags = std::vector<int32_t>(1000);
  std::vector<double> values = std::vector<double>(1000);
  QByteArray names = QByteArray(5000, ' '), cards = QByteArray(80000, ' ');
  QByteArray card(int i) const { return cards.mid(i * 80, 80); }
};
StoredPattern storedPattern(const char* name) {
  StoredPattern s;
  QByteArray file(1024, ' ');
  const int32_t list = 1, largest = 1000;
  const QByteArray key = QByteArray(name).leftJustified(5, ' ');
  s.result = qx().GETPATTERN(key.constData(), &list, &largest, &largest, file.data(), &s.count, s.kinds.data(),
                             s.flags.data(), s.names.data(), s.values.data(), &s.cardCount, s.cards.data());
  s.file = QString::fromLatin1(file).trimmed();
  return s;
}

}  // namespace

class TestPatterns : public QObject {
  Q_OBJECT

 private slots:
  void textPieces();
  void chooserListsTitlesByFileName();
  void templateReadIntoTheGrid();
  void storedCardsAndReopenedByName();
  void deleteAsksAndUnsafeNamesAreRefused();
};

void TestPatterns::textPieces() {
  // A value fitted into its symbol's columns.
  struct Fit {
    const char* symbol;
    QString text;
    bool right;
    QByteArray fitted;
  };
  const Fit fits[] = {
      {"#OFFSET###", QStringLiteral("123.25"), true, "    123.25"},
      {"#OFFSE#", QStringLiteral("123.25"), true, " 123.25"},
      {"#OFF#", QStringLiteral("123.25"), true, "123.2"},
      {"$NEW$", QStringLiteral("AB"), false, "AB   "},
      // Cut on a character boundary, filled to the width: 80 columns stay 80.
      {"$NEW$", QStringLiteral("あいう"), false, toAnsi(QStringLiteral("あい")) + " "},
  };
  for (const Fit& f : fits) QCOMPARE(FitToSymbol(f.symbol, toAnsi(f.text), f.right), f.fitted);
  QCOMPARE(TemplateInteger(2.5), 2LL);
  QCOMPARE(TemplateInteger(3.5), 4LL);
  QCOMPARE(TemplateInteger(-2.5), -2LL);
  // Longest first in one pass: "L1" no longer breaks "L10"; a replaced text is not looked at again.
  const std::vector<SymbolValue> symbols = {{"L1", "X1"}, {"L10", "Y10"}, {"A", "B"}, {"B", "C"}};
  QCOMPARE(ReplaceSymbols("L10 L1 AB", symbols), QByteArray("Y10 X1 BC"));
  // n 4, m 1, count 2: two of the next four cards kept, and all after them.
  const QList<QByteArray> block = {"GSET 0", "&FOR     4    1    2", "GSET 1", "GSET 2", "GSET 3", "GSET 4", "GSET 5"};
  QCOMPARE(FilterBlockList(block), (QList<QByteArray>{"GSET 0", "GSET 1", "GSET 2", "GSET 5"}));
  // An addend: 3 - 1 = 2 groups of two.
  const QList<QByteArray> pairs = {"&FOR     3    2    3   -1", "A", "B", "C", "D", "E", "F", "G"};
  QCOMPARE(FilterBlockList(pairs), (QList<QByteArray>{"A", "B", "C", "D", "G"}));
  QVERIFY(IsPlainFileName(QStringLiteral("x.ptn")));
  for (const char* name : {"../x.ptn", "a/b.ptn", "..", "c:x.ptn", ""}) QVERIFY(!IsPlainFileName(QString::fromLatin1(name)));
}

void TestPatterns::chooserListsTitlesByFileName() {
  Session session;
  writeTemplate(session.folder + QStringLiteral("a_first.ptn"), cp932({"&VER      1", "&TIT      あいう  "}));
  writeTemplate(session.folder + QStringLiteral("b_untitled.ptn"), cp932({"&VER      1"}));
  writeTemplate(session.folder + QStringLiteral("not_a_template.txt"), cp932({"&TIT      no"}));
  session.window->menuItem(QStringLiteral("mnuPattern"))->trigger();
  auto* chooser = qobject_cast<frmPatternFileDlg*>(session.window->mPatternDlg());
  QVERIFY(chooser && chooser->isVisible());
  QCOMPARE(chooser->windowTitle(), QStringLiteral("パターンの選択"));
  QCOMPARE(chooser->vaSpread1->maxRows(), 3);
  const QStringList titles = {chooser->vaSpread1->text(1, 1), chooser->vaSpread1->text(1, 2), chooser->vaSpread1->text(1, 3)};
  QCOMPARE(titles, (QStringList{QStringLiteral("あいう"), QString(), QStringLiteral("平行線の設定")}));
  QCOMPARE(chooser->vaSpread1->text(2, 3), session.folder + QStringLiteral("parallel.ptn"));
  // "取消" chooses nothing; the untitled template can be chosen.
  QTest::mouseClick(chooser->Command1[1], Qt::LeftButton);
  QVERIFY(!chooser->isVisible());
  QVERIFY(!Session::open());
  frmPattern* form = session.choose(2);
  QVERIFY(form);
  // A new pattern has nothing stored to delete.
  QVERIFY(!form->Command1[0]->isEnabled());
  QCOMPARE(form->mPatternFileName, session.folder + QStringLiteral("b_untitled.ptn"));
  QCOMPARE(form->vaSpread1->maxRows(), 0);
  // A template chosen while the form for new patterns is open reloads it.
  QCOMPARE(session.choose(3), form);
  QCOMPARE(form->txtTitle->text(), QStringLiteral("平行線の設定"));
  QCOMPARE(form->vaSpread1->maxRows(), 11);
}

void TestPatterns::templateReadIntoTheGrid() {
  Session session;
  frmPattern* form = session.choose(1);
  QVERIFY(form);
  QVERIFY(session.boxes.texts().isEmpty());
  QCOMPARE(form->txtTitle->text(), QStringLiteral("平行線の設定"));
  QCOMPARE(form->txtExpl->toPlainText(), QStringLiteral("基準ラインに平行なラインを作ります。\n離れは左が正です。"));
  QVERIFY(!form->Picture1->pixmap().isNull());
  QCOMPARE(form->Picture1->pixmap().size(), QSize(40, 30));
  SpreadGrid& grid = *form->vaSpread1;
  QCOMPARE(grid.maxRows(), 11);
  const int offset = rowOf(form, QStringLiteral("#OFFSET###")), work = rowOf(form, QStringLiteral("$WK1$"));
  QCOMPARE(grid.text(frmPattern::kLabel, offset), QStringLiteral("離れ（ｍ）の続き"));
  QCOMPARE(grid.text(frmPattern::kValue, offset), QStringLiteral("12.5"));
  QCOMPARE(grid.text(frmPattern::kKind, offset), QStringLiteral("-1"));
  // The data set has a line "~0000": the work line takes the next free name.
  QCOMPARE(grid.text(frmPattern::kValue, work), QStringLiteral("~0001"));
  QVERIFY(grid.rowHidden(work));
  const int out = rowOf(form, QStringLiteral("$NEW$"));
  QCOMPARE(grid.backColor(1, out), QColor(0, 255, 255));
  QCOMPARE(grid.text(frmPattern::kDefinedFlag, out), QStringLiteral("1"));
  QCOMPARE(grid.cellType(frmPattern::kValue, rowOf(form, QStringLiteral("#N"))), CellType::Integer);
  // n 3, m 2, addend -1 on N = 2: two rows active (their count not loaded
  // from a stored instance: 0), four hidden.
  QCOMPARE(activeStates(form), (QStringList{"0", "0", "-1", "-1", "-1", "-1"}));
  QVERIFY(grid.rowHidden(rowOf(form, QStringLiteral("$Q2$$"))));
  QVERIFY(!grid.rowHidden(rowOf(form, QStringLiteral("$Q1$$"))));
  // N = 3: four active, and the block's range follows.
  grid.pasteText(frmPattern::kValue, rowOf(form, QStringLiteral("#N")), QStringLiteral("3"));
  QCOMPARE(activeStates(form), (QStringList{"0", "0", "0", "0", "-1", "-1"}));
  QVERIFY(!grid.rowHidden(rowOf(form, QStringLiteral("$Q2$$"))));
  QCOMPARE(form->CardLines.size(), 6);
  QVERIFY(form->CardLines[2].startsWith("&FOR     3    1"));
  // The count stands in its own five columns; the addend stays in columns 21-25.
  QCOMPARE(form->CardLines[2], QByteArray("&FOR     3    13      -1"));
}

void TestPatterns::storedCardsAndReopenedByName() {
  Session session;
  frmPattern* form = session.choose(1);
  QVERIFY(form);
  SpreadGrid& grid = *form->vaSpread1;
  grid.pasteText(frmPattern::kValue, rowOf(form, QStringLiteral("#OFFSET###")), QStringLiteral("123.25"));
  grid.pasteText(frmPattern::kValue, rowOf(form, QStringLiteral("$Q1$$")), QStringLiteral("QA"));
  QPointer<frmPattern> alive(form);
  QTest::mouseClick(form->Command1[1], Qt::LeftButton);
  qxtest::DefinitionSession::settle();
  QVERIFY2(session.boxes.texts().isEmpty(), qPrintable(session.boxes.texts().join(QLatin1Char('|'))));
  QVERIFY(!alive);
  const StoredPattern s = storedPattern("P1");
  QCOMPARE(s.result, 0);
  QCOMPARE(s.file, QStringLiteral("parallel.ptn"));
  // A, the offset, P1, the work line, N, D1 and Q1: the rows beyond N's count are no parameters.
  QCOMPARE(s.count, 7);
  QCOMPARE((std::vector<int32_t>(s.kinds.begin(), s.kinds.begin() + 7)), (std::vector<int32_t>{1, -1, 1, 1, -2, -1, 1}));
  QCOMPARE((std::vector<int32_t>(s.flags.begin(), s.flags.begin() + 7)), (std::vector<int32_t>{0, 0, 1, 1, 0, 0, 1}));
  QCOMPARE(s.values[1], 123.25);
  QCOMPARE(s.values[4], 2.0);
  QCOMPARE(s.cardCount, 3);
  QCOMPARE(s.card(0).left(50), QByteArray("GSET P1       3A    ") + QByteArray(20, ' ') + "    123.25");
  QVERIFY(s.card(1).startsWith("GSET ~0001    3A    "));
  QVERIFY(s.card(2).startsWith("GSET QA       3A    "));
  QVERIFY(qxtest::LineExists(QStringLiteral("P1")) && qxtest::LineExists(QStringLiteral("~0001")));

  // Opened again by a name it defines: the stored values, over two passes.
  QCOMPARE(OpenDefinitionForm(36, QStringLiteral("QA"), nullptr), int16_t(1));
  form = Session::open();
  QVERIFY(form);
  QTRY_COMPARE(form->LoadedInstanceName, QStringLiteral("QA   "));
  QCOMPARE(form->mPatternFileName, session.folder + QStringLiteral("parallel.ptn"));
  QCOMPARE(form->vaSpread1->text(frmPattern::kValue, rowOf(form, QStringLiteral("#OFFSET###"))), QStringLiteral("123.25"));
  QCOMPARE(form->vaSpread1->text(frmPattern::kValue, rowOf(form, QStringLiteral("$Q1$$"))), QStringLiteral("QA"));
  QCOMPARE(form->vaSpread1->text(frmPattern::kValue, rowOf(form, QStringLiteral("$WK1$"))), QStringLiteral("~0001"));
  QCOMPARE(activeStates(form), (QStringList{"2", "2", "-1", "-1", "-1", "-1"}));
  form->close();
}

void TestPatterns::deleteAsksAndUnsafeNamesAreRefused() {
  Session session;
  frmPattern* form = session.choose(1);
  QTest::mouseClick(form->Command1[1], Qt::LeftButton);
  QCOMPARE(storedPattern("P1").result, 0);
  OpenDefinitionForm(36, QStringLiteral("P1"), nullptr);
  form = Session::open();
  QTRY_COMPARE(form->LoadedInstanceName, QStringLiteral("P1   "));
  session.boxes.answers = {MsgAnswer::No};
  QTest::mouseClick(form->Command1[0], Qt::LeftButton);
  QCOMPARE(session.boxes.texts(), QStringList{QStringLiteral("データを削除します。よろしいですか。")});
  QVERIFY(form->isVisible());
  QCOMPARE(storedPattern("P1").result, 0);
  session.boxes.answers = {MsgAnswer::Yes};
  QTest::mouseClick(form->Command1[0], Qt::LeftButton);
  QVERIFY(!qxtest::LineExists(QStringLiteral("P1")));

  // A stored template name that is no plain file name loads nothing.
  session.boxes.clear();
  OpenDefinitionForm(36, QStringLiteral("BAD"), nullptr);
  form = Session::open();
  QVERIFY(form);
  QTRY_COMPARE(session.boxes.texts(), QStringList{QStringLiteral("パターンデータ取得に失敗しました。")});
  QCOMPARE(form->vaSpread1->maxRows(), 0);
  QVERIFY(form->mPatternFileName.isEmpty());
  form->close();

  // A figure named with a folder shows no picture.
  QList<QByteArray> lines = parallelTemplate();
  lines[6] = "&FIG      ../parallel.png";
  writeTemplate(session.folder + QStringLiteral("parallel.ptn"), lines);
  QFile::copy(session.folder + QStringLiteral("parallel.png"), session.temp.path() + QStringLiteral("/parallel.png"));
  session.boxes.clear();
  form = session.choose(1);
  QVERIFY(form);
  QVERIFY(form->Picture1->pixmap().isNull());
  QCOMPARE(form->vaSpread1->maxRows(), 11);
  QVERIFY(session.boxes.texts().isEmpty());
}

QX_TEST_MAIN_ON_SCREEN(TestPatterns, 1280, 900)
#include "test_patterns.moc"
