// 独立ﾗｲﾝ opens every independent line a data file can hold so that 確定
// without a change stores nothing new: the data file saved after it is the
// one saved before, byte for byte, and no undo step is taken (a pending 進
// stays). A line whose elements the form cannot type as they are stored
// (a point placed by a length between points given by their coordinates, as
// a spare calculation's first element is, or an element after a start
// direction) says so when it opens and, unchanged, keeps its rows as stored;
// a line the form can type comes back as stored, and a change of one value
// stores the rest as it was. Driven as a user drives the program, against
// the real library.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <cstring>

#include "foundation/byte_text.h"
#include "foundation/call_layer.h"
#include "foundation/file_dialog.h"
#include "foundation/library_binding.h"
#include "foundation/spread_grid.h"
#include "definition_session.h"
#include "gui_test_support.h"
#include "mainwindow/mdi_form1.h"
#include "planinput/frm_control.h"
#include "planinput/frm_dokuritu.h"
#include "plan_input_fixtures.h"

using namespace qxgui;
using namespace planinputtest;

namespace {

const QString kAsk = QStringLiteral("ﾃﾞｰﾀを表示しますか。");
const QString kKeptAsStored = QStringLiteral("要素を変更せずに確定すると、要素は設定のまま残ります。");

QString repositoryRoot() { return QDir::cleanPath(QStringLiteral(QX_TEST_DATA "/../..")); }

// Every data file of the repository that holds an independent line: those
// of the tests, the fuzzing's start files and regressions, the sample, and
// the seeds of the spare calculation.
QStringList dataFilesWithLines() {
  const QString root = repositoryRoot();
  const struct {
    const char* folder;
    QStringList patterns;
  } places[] = {
      {"tests/data", {QStringLiteral("*.qxa"), QStringLiteral("*.dat")}},
      {"tests/fuzz", {QStringLiteral("*.qxa")}},
      {"tests/fuzz/start", {QStringLiteral("*.qxa")}},
      {"tests/fuzz/regressions/data_file", {QStringLiteral("*.qxa")}},
      {"samples", {QStringLiteral("*.qxa"), QStringLiteral("*.QXA")}},
      {"tests/fuzz/seeds/alignment", {QStringLiteral("spare-calculation-*")}},
  };
  QStringList files;
  for (const auto& place : places) {
    const QString folder = root + QLatin1Char('/') + QLatin1String(place.folder);
    for (const QString& name : QDir(folder).entryList(place.patterns, QDir::Files, QDir::Name)) {
      const QString path = folder + QLatin1Char('/') + name;
      if (qxtest::fileBytes(path).contains("\nLINI ")) files.push_back(path);
    }
  }
  return files;
}

// The names of a data file's "LINI " cards, in their order.
QStringList lineCardNames(const QByteArray& bytes) {
  QStringList names;
  for (QByteArray card : bytes.split('\n')) {
    if (card.endsWith('\r')) card.chop(1);
    if (!card.startsWith("LINI ")) continue;
    const QString name = QString::fromLatin1(card.mid(5, 5)).trimmed();
    if (!name.isEmpty() && !names.contains(name)) names.push_back(name);
  }
  return names;
}

// The name is an independent line of the data set.
bool isIndependentLine(const QString& name) {
  TextArg line = TextArg::name(name);
  int32_t list = 0, item = 0, sub = 0;
  return qx().GETKIND(line.data(), &list, &item, &sub) == 0 && list == 1 && item == 3;
}

// The first line in which two saves differ, for the message of a failure.
QString firstDifference(const QByteArray& a, const QByteArray& b) {
  const QList<QByteArray> x = a.split('\n'), y = b.split('\n');
  for (int i = 0; i < std::max(x.size(), y.size()); ++i) {
    const QByteArray p = i < x.size() ? x[i] : QByteArray("(none)"), q = i < y.size() ? y[i] : QByteArray("(none)");
    if (p != q) return QStringLiteral("line %1: [%2] against [%3]").arg(i + 1).arg(QString::fromLatin1(p.trimmed()),
                                                                                   QString::fromLatin1(q.trimmed()));
  }
  return QString();
}

// The cards of line `name` in a save: its "LINI " card and those that follow
// it up to the next card of another kind.
QByteArrayList lineCards(const QByteArray& saved, const QString& name) {
  QByteArrayList cards;
  bool in = false;
  for (QByteArray card : saved.split('\n')) {
    if (card.endsWith('\r')) card.chop(1);
    if (card.startsWith("LINI ")) in = QString::fromLatin1(card.mid(5, 5)).trimmed() == name;
    else if (!card.startsWith("LINI1") && !card.startsWith("LINIC")) in = false;
    if (in) cards.push_back(card);
  }
  return cards;
}

// The program a data file opens in: the bridge-length program
// (QUIMBLEX_PROGRAM_MODE 2) where asked, for as long as the object lives.
struct ProgramOfTheFile {
  explicit ProgramOfTheFile(bool bridgeLength) {
    if (bridgeLength) qputenv("QUIMBLEX_PROGRAM_MODE", "2");
  }
  ~ProgramOfTheFile() { qunsetenv("QUIMBLEX_PROGRAM_MODE"); }
};

struct RoundTrip : ProgramOfTheFile, Session {
  QString path;
  FileDialogHandler previousDialog_;

  // The data file copied into the temporary folder and opened there.
  explicit RoundTrip(const QString& source, bool bridgeLength = false) : ProgramOfTheFile(bridgeLength) {
    path = temp.path() + QLatin1Char('/') + QFileInfo(source).fileName();
    QFile::remove(path);
    QFile::copy(source, path);
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    // 開く and every save go to the copy.
    previousDialog_ = SetFileDialogHandler([this](const FileDialogRequest&, bool& readOnly) {
      readOnly = false;
      return path;
    });
    window->menuItem(QStringLiteral("mnuOpenFile"))->trigger();
    opened = boxes.texts();
    boxes.clear();
  }
  ~RoundTrip() { SetFileDialogHandler(previousDialog_); }
  QStringList opened;
  // "上書き保存", then the file's bytes.
  // (A file whose general information is full says at every save that the
  // library's version cannot be kept.)
  QByteArray save() {
    window->mnuSaveFile_Click();
    boxes.clear();
    return qxtest::fileBytes(path);
  }
  bool isOpen() const { return window->DataFileName() == path; }
  void setRedraw(bool on) {
    QAction* item = window->menuItem(QStringLiteral("mnudrawanytime"));
    if (item->isChecked() != on) item->trigger();
  }
  bool redoOn() const { return window->menuItem(QStringLiteral("mnuredo"))->isEnabled(); }
  // A change of the control data's title, taken back: 進 is on.
  bool changeAndUndo() {
    window->menuItem(QStringLiteral("mnuControl"))->trigger();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    frmControl* form = window->findChild<frmControl*>();
    if (!form || !form->isVisible()) return false;
    form->Text1->setText(form->Text1->text() == QStringLiteral("ROUND TRIP") ? QStringLiteral("TRIP ROUND")
                                                                              : QStringLiteral("ROUND TRIP"));
    form->Command1[1]->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    window->mnuundo_Click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    boxes.clear();
    return redoOn();
  }
  // 独立ﾗｲﾝ with the line's name typed and its stored definition shown.
  frmDokuritu* showLine(const QString& name) {
    frmDokuritu* form = open();
    if (!form) return nullptr;
    form->txtLineName->setText(name);
    form->Data_Disp(0);
    return form;
  }
  // 確定: whether the form closed.
  bool confirm(frmDokuritu* form) {
    QPointer<frmDokuritu> alive(form);
    form->Command2[1]->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return alive.isNull() || !alive->isVisible();
  }
  // The list of the last calculation, as the result window shows it.
  QByteArray list() {
    const QByteArray listPath = QFile::encodeName(temp.path() + QStringLiteral("/list.txt"));
    int32_t rows = 0, n = 0;
    if (qx().WRITEFILELIST(listPath.constData(), &rows, &n) != 0) return QByteArray("<not written>");
    return qxtest::fileBytes(QFile::decodeName(listPath));
  }
};

}  // namespace

class TestLineRoundTrip : public QObject {
  Q_OBJECT

 private slots:
  // Every independent line of every data file: opened, each of its text
  // boxes entered and left without typing, 確定 unchanged, the
  // save byte for byte the one before, no undo step (進 stays on), and the
  // form closed without a word beyond the question and, for a line it
  // cannot type as stored, the one that says so.
  // A row for each data file; the files hold some three hundred lines
  // between them.
  void everyLineComesBackAsStored_data() {
    QTest::addColumn<QString>("source");
    const QStringList files = dataFilesWithLines();
    QVERIFY(files.size() >= 60);
    qsizetype named = 0;
    for (const QString& source : files) {
      named += lineCardNames(qxtest::fileBytes(source)).size();
      QTest::newRow(qPrintable(QDir(repositoryRoot()).relativeFilePath(source))) << source;
    }
    QVERIFY(named >= 300);
  }
  void everyLineComesBackAsStored() {
    QFETCH(QString, source);
    int lines = 0;
    QStringList keptAsStored;
    {
      const QString file = QDir(repositoryRoot()).relativeFilePath(source);
      // A file of the bridge-length program opens there.
      auto session = std::make_unique<RoundTrip>(source);
      if (!session->isOpen()) {
        session.reset();
        session = std::make_unique<RoundTrip>(source, true);
      }
      if (!session->isOpen()) {
        qInfo("file refused: %s", qPrintable(file + QStringLiteral(": ") + session->opened.join('|')));
        return;
      }
      RoundTrip& s = *session;
      QVERIFY2(s.changeAndUndo(), qPrintable(file));
      const QByteArray before = s.save();
      const int steps = s.snapshots();
      for (const QString& name : lineCardNames(qxtest::fileBytes(source))) {
        if (!isIndependentLine(name)) continue;
        ++lines;
        const QString what = file + QLatin1Char(' ') + name;
        s.boxes.clear();
        frmDokuritu* form = s.showLine(name);
        QVERIFY2(form, qPrintable(what));
        const QStringList opened = s.boxes.texts();
        QVERIFY2(!opened.isEmpty() && opened.first() == kAsk, qPrintable(what + QLatin1Char(' ') + opened.join('|')));
        if (opened.size() > 1) {
          QVERIFY2(opened.size() == 2 && opened.last().endsWith(kKeptAsStored),
                   qPrintable(what + QLatin1Char(' ') + opened.join('|')));
          keptAsStored.push_back(what + QStringLiteral(": ") + opened.last().section(QStringLiteral("\r\n"), 1, 1));
        }
        s.boxes.clear();
        // Every text box entered and left on the way, as a user may.
        qxtest::enterEveryTextBox({form});
        QVERIFY2(s.boxes.shown.empty(), qPrintable(what + QLatin1Char(' ') + s.boxes.texts().join('|')));
        if (!s.confirm(form)) {
          // A regression input's station setting beyond what the form takes
          // (a section distance of 3E+09, a remainder of 1e14): the form's
          // own check says so and nothing is stored.
          QVERIFY2(file.startsWith(QStringLiteral("tests/fuzz/regressions/")) &&
                       s.boxes.texts() == QStringList{QStringLiteral("|区間距離|≦|単距離|は無効です。")},
                   qPrintable(what + QLatin1Char(' ') + s.boxes.texts().join('|')));
          s.boxes.clear();
          form->Command2[2]->click();
          QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        QVERIFY2(s.boxes.shown.empty(), qPrintable(what + QLatin1Char(' ') + s.boxes.texts().join('|')));
        QVERIFY2(s.snapshots() == steps && s.redoOn(), qPrintable(what));
        const QByteArray after = s.save();
        QVERIFY2(after == before, qPrintable(what + QLatin1Char(' ') + firstDifference(after, before)));
      }
    }
    qInfo("%d lines; kept as stored:\n%s", lines, qPrintable(keptAsStored.join('\n')));
  }

  // The lines of the issue, by hand: a straight of 100 from a start
  // direction before a point given by its coordinates, and the first
  // elements of a spare calculation (YOBI 2), a clothoid and an arc each
  // given by its length, before the cards of the lengths asked about. Each
  // shows its element placed by its length ("前から長さ", no coordinates,
  // the length) and its start point as stored, says that the form cannot
  // store it as it stands, and 確定 unchanged keeps the data file and the
  // spare calculation's list, with the automatic redraw on and off.
  void aLineOfAShapeTheFormCannotTypeIsKeptAsStored() {
    const struct {
      const char* file;
      const char* line;
      const char* startX;  // the start point's coordinates as shown
      const char* startY;
      double length;       // of row 2
      const char* listed;  // a value of the spare calculation's list
    } cases[] = {
        {"lines_by_length.qxa", "KM", "10.", "20.", 100, nullptr},
        {"spare_calculation_by_length.qxa", "KP", "200.", "100.", 54, nullptr},
        // The arc's points at the lengths 15 and 40 from (0, 0): the one at 15.
        {"spare_calculation_by_length.qxa", "KQ", "0.0", "0.0", 60, "11.2410519"},
    };
    for (const bool redraw : {true, false}) {
      for (const auto& c : cases) {
        const QString what = QString::fromLatin1(c.line) + (redraw ? QStringLiteral(" (自動更新)") : QString());
        RoundTrip s(qxtest::testData(QString::fromLatin1(c.file)));
        QVERIFY2(s.isOpen(), qPrintable(what + QLatin1Char(' ') + s.opened.join('|')));
        s.setRedraw(redraw);
        QVERIFY(s.changeAndUndo());
        const QByteArray before = s.save(), listed = s.list();
        const int steps = s.snapshots();
        if (c.listed) QVERIFY2(listed.contains(c.listed), listed.constData());
        frmDokuritu* form = s.showLine(QString::fromLatin1(c.line));
        QVERIFY(form);
        const QStringList opened = s.boxes.texts();
        QVERIFY2(opened.size() == 2 && opened[1].startsWith(QStringLiteral("ライン ") + QString::fromLatin1(c.line) +
                                                            QStringLiteral(" の要素は、この画面では確定できない")) &&
                     opened[1].endsWith(kKeptAsStored),
                 qPrintable(what + QLatin1Char(' ') + opened.join('|')));
        SpreadGrid* grid = form->vaSpread1;
        QCOMPARE(grid->text(1, 1), QStringLiteral("座標入力"));
        QCOMPARE(grid->text(2, 1), QString::fromLatin1(c.startX));
        QCOMPARE(grid->text(3, 1), QString::fromLatin1(c.startY));
        QCOMPARE(grid->text(1, 2), QStringLiteral("前から長さ"));
        QCOMPARE(grid->text(2, 2), QString());
        QCOMPARE(grid->text(3, 2), QString());
        QCOMPARE(grid->text(4, 2).toDouble(), c.length);
        s.boxes.clear();
        QVERIFY2(s.confirm(form), qPrintable(what + QLatin1Char(' ') + s.boxes.texts().join('|')));
        QVERIFY2(s.boxes.shown.empty(), qPrintable(what + QLatin1Char(' ') + s.boxes.texts().join('|')));
        QVERIFY2(s.snapshots() == steps && s.redoOn(), qPrintable(what));
        QVERIFY2(qxtest::LineExists(QString::fromLatin1(c.line)), qPrintable(what));
        QCOMPARE(s.list(), listed);
        const QByteArray after = s.save();
        QVERIFY2(after == before, qPrintable(what + QLatin1Char(' ') + firstDifference(after, before)));
      }
    }
  }

  // Changed, such a line is checked as a typed one: a new end point of KM
  // is refused as the same shape typed is, and nothing is stored.
  void aChangedLineOfSuchAShapeIsCheckedAsTyped() {
    RoundTrip s(qxtest::testData(QStringLiteral("lines_by_length.qxa")));
    QVERIFY(s.isOpen());
    const QByteArray before = s.save();
    const int steps = s.snapshots();
    frmDokuritu* form = s.showLine(QStringLiteral("KM"));
    QVERIFY(form);
    const QString shown = form->vaSpread1->text(2, 3);
    type(form, 2, 3, QStringLiteral("160"));
    s.boxes.clear();
    QVERIFY(!s.confirm(form));
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("未入力のﾃﾞｰﾀを入力して下さい。(2行目)")});
    // Typed back as it was, the line is kept as stored.
    type(form, 2, 3, shown);
    s.boxes.clear();
    QVERIFY2(s.confirm(form), qPrintable(s.boxes.texts().join('|')));
    QVERIFY2(s.boxes.shown.empty(), qPrintable(s.boxes.texts().join('|')));
    QCOMPARE(s.snapshots(), steps);
    const QByteArray after = s.save();
    QVERIFY2(after == before, qPrintable(firstDifference(after, before)));
  }

  // A line the form can type opens without a word and, with one value
  // changed, stores the rest as it was stored, each card as the data file
  // gave it but for the changed value's columns: the start point given at
  // (0, 0) and the elements placed forward by their lengths (FW), the start
  // point placed back from a point given by its coordinates (BK).
  void aChangedLineStoresTheRestAsStored() {
    const struct {
      const char* line;
      int col, row;
      const char* typed;
      QStringList modes;
      QByteArrayList cards;
    } cases[] = {
        {"FW", 4, 3, "60", {"座標入力", "前から長さ", "前から長さ"},
         {"LINI FW   0.             0.",
          "LINI1                                                                 100.",
          "LINI1                                   300.      300.                60."}},
        {"BK", 2, 3, "250", {"後から長さ", "座標入力", "座標入力"},
         {"LINI BK",
          "LINI1     100.           0.                                           50.",
          "LINI1     250.           0."}},
    };
    for (const bool redraw : {true, false}) {
      for (const auto& c : cases) {
        const QString what = QString::fromLatin1(c.line) + (redraw ? QStringLiteral(" (自動更新)") : QString());
        RoundTrip s(qxtest::testData(QStringLiteral("lines_by_length.qxa")));
        QVERIFY(s.isOpen());
        s.setRedraw(redraw);
        const int steps = s.snapshots();
        frmDokuritu* form = s.showLine(QString::fromLatin1(c.line));
        QVERIFY(form);
        QCOMPARE(s.boxes.texts(), QStringList{kAsk});
        for (int r = 1; r <= 3; ++r) QCOMPARE(form->vaSpread1->text(1, r), c.modes[r - 1]);
        type(form, c.col, c.row, QString::fromLatin1(c.typed));
        s.boxes.clear();
        QVERIFY2(s.confirm(form), qPrintable(what + QLatin1Char(' ') + s.boxes.texts().join('|')));
        QVERIFY2(s.boxes.shown.empty(), qPrintable(what + QLatin1Char(' ') + s.boxes.texts().join('|')));
        QCOMPARE(s.snapshots(), steps + 1);
        const QByteArrayList cards = lineCards(s.save(), QString::fromLatin1(c.line));
        QVERIFY2(cards == c.cards, qPrintable(what + QLatin1Char('\n') + QString::fromLatin1(cards.join('\n'))));
      }
    }
  }
};

QTEST_MAIN(TestLineRoundTrip)
#include "test_line_round_trip.moc"
