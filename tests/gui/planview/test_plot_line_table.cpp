// The plan view's line store: reading the plan plot file as the library
// writes it, the mended header and failure cases, the display state
// carried over by line name on a reload, and the blocks taken over from the
// file read before, against a fresh program reading the same file.
#include <QFile>
#include <QProcess>
#include <QTest>

#include <bit>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "gui_test_support.h"
#include "planview/plot_line_table.h"

using namespace qxgui;

namespace {

LimitRecord smallLimits() {
  LimitRecord r;
  r.maxln = 3;
  r.maxcr = 1;  // capacity 3 + 1 + 12 = 16 lines, 3 parts a line
  r.maxnp = 8;
  r.maxen = 2;
  r.maxbg = 1;
  return r;
}

constexpr int32_t kDefaultColour = 0x112233;

//                       1234567890123456789012345
const char* const kTwoParts =
    "    1,\"MAIN \",    7,    2\r\n"
    "    3,     0.00000000,     0.10000000,00000004\r\n"
    "      0.0000,      0.0000,     0.00000000,      0.0000,    0\r\n"
    "     10.0000,      1.0000,     0.05000000,     10.0500,   32\r\n"
    "     20.0000,      2.0000,     0.10000000,     20.1000,    0\r\n"
    "    4,     0.10000000,     0.20000000,\r\n"
    "     30.0000,      3.0000,     0.10000000,     30.1500,    0\r\n"
    "     40.0000,      4.0000,     0.15000000,     40.2000,   32\r\n"
    "     50.0000,      5.0000,     0.20000000,     50.2500,    0\r\n"
    "     60.0000,      6.0000,     0.20000000,     60.3000,    0\r\n"
    "  101,\"MAIN \",    1,    1\r\n"
    "     10.0000,      1.0000,  0.05000000,  1\r\n"
    "\"KA = 100\"\r\n"
    "A = 50 \x81\x40" "B\r\n"  // no quotes: taken whole; a full-width blank stays
    "    2,\"C1   \",    2,    1\r\n"
    "    2,     1.57079633,     1.57079633,\r\n"
    "      5.0000,     -5.0000,     1.57079633,     -5.0000,    0\r\n"
    "      5.0000,      5.0000,     1.57079633,      5.0000,    0\r\n";

// A third line, with a flag block of the cross C1 before it.
const char* const kThirdLine =
    "  101,\"C1   \",    1,    1\r\n"
    "      5.0000,      0.0000,  1.57079633,  2\r\n"
    "\"SP=No.1\"\r\n"
    "\"SP=No.2\"\r\n"
    "    1,\"L3   \",    2,    1\r\n"
    "    2,     0.00000000,     0.00000000,0000000C\r\n"
    "      0.0000,     20.0000,     0.00000000,      0.0000,    0\r\n"
    "     70.0000,     20.0000,     0.00000000,     70.0000,   32\r\n";

// Everything the store holds of a file, as bytes: two stores that read
// alike give the same bytes.
QByteArray storeBytes(const PlotLineTable& t) {
  QByteArray out;
  const auto put = [&](const auto& value) { out.append(reinterpret_cast<const char*>(&value), sizeof value); };
  put(t.LineCount);
  for (int32_t i = 1; i <= t.LineCount; ++i) {
    put(t.LineKind(i));
    put(t.LineName(i));
    put(t.LinePointCount(i));
    put(t.LinePartCount(i));
    int32_t points = 0;
    for (int32_t p = 1; p <= t.LinePartCount(i); ++p) {
      put(t.PartPointCount(p, i));
      put(t.PartStartDir(p, i));
      put(t.PartEndDir(p, i));
      put(t.PartFlags(p, i));
      points += t.PartPointCount(p, i);
    }
    for (int32_t k = 1; k <= points; ++k) {
      put(t.PointX(i, k));
      put(t.PointY(i, k));
      put(t.PointDir(i, k));
      put(t.PointLength(i, k));
      put(t.PointCode(i, k));
    }
  }
  for (const FlagBlock& block : t.FlagBlocks) {
    put(block.Name);
    put(block.Count);
    for (int32_t k = 0; k < block.Count; ++k) {
      const FlagPoint& f = block.Points[std::size_t(k)];
      put(f.X);
      put(f.Y);
      put(f.Dir);
      put(f.Code);
      out += QByteArray::fromStdString(f.Text1) + '\0' + QByteArray::fromStdString(f.Text2) + '\0';
    }
  }
  return out;
}

QString writeFile(const QString& name, const QByteArray& text) {
  const QString path = qEnvironmentVariable("TMPDIR", QStringLiteral("/tmp")) + QLatin1Char('/') + name;
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) qFatal("cannot write %s", qPrintable(path));
  file.write(text);
  return path;
}

}  // namespace

class TestPlotLineTable : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { recorder_ = std::make_unique<qxtest::MessageRecorder>(); }
  void init() { PlotLines().Allocate(smallLimits(), kDefaultColour); }
  void cleanupTestCase() { recorder_.reset(); }

  void readsPartsFlagsAndCrosses() {
    qxtest::MessageRecorder boxes;
    const QString path = writeFile(QStringLiteral("two.lip"), kTwoParts);
    QVERIFY2(lipread(path), qPrintable(boxes.texts().join(u'|')));
    QVERIFY(boxes.shown.empty());
    QVERIFY(!QFile::exists(path));
    const PlotLineTable& t = PlotLines();
    QCOMPARE(t.LineCount, 2);
    QCOMPARE(t.LineKind(1), 1);
    QCOMPARE(t.LineNameTrimmed(1), std::string("MAIN"));
    QCOMPARE(t.LinePointCount(1), 7);
    QCOMPARE(t.LinePartCount(1), 2);
    QCOMPARE(t.PartPointCount(1, 1), 3);
    QCOMPARE(t.PartPointCount(2, 1), 4);
    QCOMPARE(t.PartFlags(1, 1), 4);
    QCOMPARE(t.PartFlags(2, 1), 0);  // the writer leaves a zero flag word blank
    QCOMPARE(t.PartEndDir(2, 1), 0.2);
    // The second part's first point is point 4; points run 1..7.
    QCOMPARE(t.PointX(1, 4), 30.0f);
    QCOMPARE(t.PointX(1, 7), 60.0f);
    QCOMPARE(t.PointCode(1, 2), int16_t(32));
    QCOMPARE(t.PointLength(1, 5), 40.2f);
    QCOMPARE(t.LineKind(2), 2);
    QCOMPARE(t.PointY(2, 2), 5.0f);
    // The flag block: its name with blanks, texts without half-width blanks.
    const FlagBlock& block = t.FlagBlocks[0];
    QCOMPARE(block.Count, 1);
    QCOMPARE(std::string(block.Name.data(), 5), std::string("MAIN "));
    QCOMPARE(block.Points[0].Code, int16_t(1));
    QCOMPARE(block.Points[0].Text1, std::string("KA=100"));
    QCOMPARE(block.Points[0].Text2, std::string("A=50\x81\x40" "B"));
    QCOMPARE(t.FlagBlocks[1].Count, 0);
  }

  // The first field trimmed decides: "  101" opens a flag block, "1010" is a line.
  void flagHeaderByTrimmedFirstField() {
    const QByteArray text =
        " 1010,\"L1   \",    1,    1\n"
        "    1,     0.00000000,     0.00000000,00000000\n"
        "      1.0000,      2.0000,     0.00000000,      0.0000,    0\n"
        "  101,\"L1\",    0,    0\n";
    QVERIFY(lipread(writeFile(QStringLiteral("kinds.lip"), text)));
    QCOMPARE(PlotLines().LineCount, 1);
    QCOMPARE(PlotLines().LineKind(1), 1010);
    QCOMPARE(std::string(PlotLines().FlagBlocks[0].Name.data(), 5), std::string("L1   "));
    QCOMPARE(PlotLines().FlagBlocks[0].Count, 0);
  }

  void emptyFileGivesNoLines() {
    qxtest::MessageRecorder boxes;
    QVERIFY(lipread(writeFile(QStringLiteral("two.lip"), kTwoParts)));
    const QString path = writeFile(QStringLiteral("empty.lip"), QByteArray());
    QVERIFY2(lipread(path), qPrintable(boxes.texts().join(u'|')));
    QCOMPARE(PlotLines().LineCount, 0);
    QCOMPARE(PlotLines().FlagBlocks[0].Count, 0);
    QVERIFY(!QFile::exists(path));
  }

  // A stated point count above the parts' sum would walk into the next line.
  // Every number of a point record reads as the full conversion reads it,
  // in the plain decimal form the writer uses and in any other.
  void numbersReadAsWritten_data() {
    QTest::addColumn<QByteArray>("field");
    for (const char* field : {"  -12345.6789", "      0.1000", "+7.25", "-0.0000", ".5", "5.", "0.30000000",
                              "  123456789.12345678", "1e3", "-2.5E-2", "3.14159265358979323846",
                              "0.000000000000000000000001", "9007199254740993", "4503599627370497.5"})
      QTest::newRow(field) << QByteArray(field);
  }
  void numbersReadAsWritten() {
    QFETCH(QByteArray, field);
    const QByteArray text = "    1,\"L1   \",    1,    1\n    1,     0.0,     0.0,\n" + field + "," + field + "," +
                            field + "," + field + ",    0\n";
    QVERIFY(lipread(writeFile(QStringLiteral("numbers.lip"), text)));
    QByteArray plain = field.trimmed();
    if (plain.startsWith('+')) plain.remove(0, 1);
    // Bit for bit (sign of a zero included).
    const auto bits = [](float v) { return std::bit_cast<uint32_t>(v); };
    const uint32_t expected = bits(float(std::strtod(plain.constData(), nullptr)));
    const PlotLineTable& t = PlotLines();
    QCOMPARE(bits(t.PointX(1, 1)), expected);
    QCOMPARE(bits(t.PointY(1, 1)), expected);
    QCOMPARE(bits(t.PointDir(1, 1)), expected);
    QCOMPARE(bits(t.PointLength(1, 1)), expected);
  }

  void statedPointCountCutToParts() {
    const QByteArray text =
        "    1,\"L1   \",   99,    1\n"
        "    2,     0.00000000,     0.00000000,00000000\n"
        "      1.0000,      2.0000,     0.00000000,      0.0000,    0\n"
        "      3.0000,      4.0000,     0.00000000,      2.8284,    0\n";
    QVERIFY(lipread(writeFile(QStringLiteral("cut.lip"), text)));
    QCOMPARE(PlotLines().LinePointCount(1), 2);
  }

  // A file longer than the piece it is read in at a time: records cut at the
  // piece's end, a CR there with its LF in the next piece, a record longer
  // than a piece, and CR LF, lone LF and lone CR endings all read as whole.
  void largeFileReadInPieces_data() {
    QTest::addColumn<int>("crAt");
    // Where the CR of the first flag text's CR LF falls: the last byte of the
    // first 64 KiB piece, or one byte either side.
    for (int at : {65534, 65535, 65536}) QTest::newRow(qPrintable(QString::number(at))) << at;
  }
  void largeFileReadInPieces() {
    QFETCH(int, crAt);
    LimitRecord limits = smallLimits();
    limits.maxnp = 3000;
    PlotLines().Allocate(limits, kDefaultColour);
    const QByteArray flagHead = "  101,\"L1   \",    2,    1\r\n      1.0000,      2.0000,  0.00000000,  1\r\n\"";
    QByteArray text = flagHead + QByteArray(crAt - 1 - flagHead.size(), 'A') + "\"\r\nB\r\n";
    QCOMPARE(text.indexOf('\r', flagHead.size()), crAt);
    text += "      3.0000,      4.0000,  0.00000000,  2\n\"" + QByteArray(150000, 'C') + "\"\nD\n";
    constexpr int kPoints = 2500;
    text += "    1,\"L1   \", 2500,    1\r\n 2500,     0.00000000,     0.00000000,00000000\r\n";
    const char* const endings[] = {"\r\n", "\n", "\r"};
    for (int k = 1; k <= kPoints; ++k)
      text += QByteArray::number(k) + ".0000,      1.0000,     0.00000000,      0.0000,    0" + endings[k % 3];
    const QString path = writeFile(QStringLiteral("large.lip"), text);
    qxtest::MessageRecorder boxes;
    QVERIFY2(lipread(path), qPrintable(boxes.texts().join(u'|')));
    QVERIFY(!QFile::exists(path));
    const PlotLineTable& t = PlotLines();
    QCOMPARE(t.LineCount, 1);
    QCOMPARE(t.LinePointCount(1), kPoints);
    for (int k = 1; k <= kPoints; ++k) QCOMPARE(t.PointX(1, k), float(k));
    QCOMPARE(t.FlagBlocks[0].Count, 2);
    QCOMPARE(t.FlagBlocks[0].Points[0].Text1, std::string(std::size_t(crAt - 1 - flagHead.size()), 'A'));
    QCOMPARE(t.FlagBlocks[0].Points[0].Text2, std::string("B"));
    QCOMPARE(t.FlagBlocks[0].Points[1].Text1, std::string(150000, 'C'));
    QCOMPARE(t.FlagBlocks[0].Points[1].Text2, std::string("D"));
  }

  // A bad file reports once and keeps the previous store, count and state.
  void failedReadKeepsPreviousStore_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("no comma") << QByteArray("    1 \"L1   \"    1    1\n");
    QTest::newRow("not a number") << QByteArray(
        "    1,\"L1   \",    1,    1\n    1,     0.0,     0.0,\n      x.0000,      2.0000,     0.0,      0.0,    0\n");
    QTest::newRow("cut short") << QByteArray("    1,\"L1   \",    2,    1\n    2,     0.0,     0.0,\n");
    QTest::newRow("parts over maxcr + 2") << QByteArray("    1,\"L1   \",    0,    4\n");
    QTest::newRow("points over maxnp") << QByteArray("    1,\"L1   \",    9,    1\n    9,     0.0,     0.0,\n");
    QByteArray many;
    for (int i = 0; i < 17; ++i) many += "    3,\"P    \",    0,    0\n";
    QTest::newRow("lines over capacity") << many;
    QTest::newRow("flag blocks over maxen")
        << QByteArray("  101,\"A\",0,0\n  101,\"B\",0,0\n  101,\"C\",0,0\n");
  }
  void failedReadKeepsPreviousStore() {
    QFETCH(QByteArray, text);
    QVERIFY(lipread(writeFile(QStringLiteral("two.lip"), kTwoParts)));
    PlotLines().Display(1).LineColor = 255;
    qxtest::MessageRecorder boxes;
    const QString path = writeFile(QStringLiteral("bad.lip"), text);
    QVERIFY(!lipread(path));
    QCOMPARE(int(boxes.shown.size()), 1);
    QVERIFY(boxes.shown[0].text.contains(QStringLiteral("CRIP/lipread")));
    QVERIFY(!QFile::exists(path));
    const PlotLineTable& t = PlotLines();
    QCOMPARE(t.LineCount, 2);
    QCOMPARE(t.LineNameTrimmed(1), std::string("MAIN"));
    QCOMPARE(t.PointX(1, 7), 60.0f);
    QCOMPARE(t.FlagBlocks[0].Count, 1);
    QCOMPARE(t.Display(1).LineColor, 255);
  }

  // A file read after another takes the blocks whose records are the same
  // from the store: it reads as a program that reads only it. Each case
  // changes one thing of the file before.
  void blocksOfTheFileBeforeReadAsAFreshProgramReadsThem_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    const QByteArray base = QByteArray(kTwoParts) + kThirdLine;
    const auto changed = [&](const char* from, const char* to) {
      QByteArray text = base;
      const qsizetype at = text.indexOf(from);
      if (at < 0) qFatal("no %s in the file", from);
      return text.replace(at, qsizetype(std::strlen(from)), to);
    };
    QTest::newRow("the same file") << base << base;
    QTest::newRow("a point's x") << base << changed("     20.0000,      2.0000", "     20.0001,      2.0000");
    QTest::newRow("a point's code") << base << changed("     40.2000,   32", "     40.2000,    0");
    QTest::newRow("a part's flag word") << base << changed("0.10000000,00000004", "0.10000000,00000008");
    QTest::newRow("a part's direction") << base << changed("    4,     0.10000000", "    4,     0.10000001");
    QTest::newRow("the line's kind") << base << changed("    1,\"L3   \"", "    2,\"L3   \"");
    QTest::newRow("the stated point count") << base << changed("\"MAIN \",    7", "\"MAIN \",    6");
    QTest::newRow("a line's name") << base << changed("\"L3   \"", "\"L4   \"");
    QTest::newRow("a line left out") << base << QByteArray(kThirdLine);
    QTest::newRow("the lines in another order") << base << QByteArray(kThirdLine) + kTwoParts;
    QTest::newRow("a flag's text") << base << changed("\"SP=No.2\"", "\"SP=No.3\"");
    QTest::newRow("a flag's code") << base << changed("1.57079633,  2", "1.57079633,  3");
    QTest::newRow("a flag block's name") << base << changed("  101,\"C1   \"", "  101,\"C2   \"");
    // A block kept with a lone CR at its end is not taken: the next file may
    // have a LF after it.
    QTest::newRow("a lone CR at a block's end, then CR LF")
        << changed("B\r\n    2,\"C1", "B\r    2,\"C1") << base;
    QTest::newRow("the file cut in a block") << base << base.left(base.size() - 40);
  }
  void blocksOfTheFileBeforeReadAsAFreshProgramReadsThem() {
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    PlotLines().Allocate(smallLimits(), kDefaultColour);
    qxtest::MessageRecorder boxes;
    QVERIFY(lipread(writeFile(QStringLiteral("before.lip"), before)));
    const bool read = lipread(writeFile(QStringLiteral("after.lip"), after));
    // A program that reads only the file after.
    const QString dump = qEnvironmentVariable("TMPDIR", QStringLiteral("/tmp")) + QStringLiteral("/fresh.bytes");
    QFile::remove(dump);
    QProcess fresh;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QX_FRESH_PLOT_FILE"), writeFile(QStringLiteral("fresh.lip"), after));
    environment.insert(QStringLiteral("QX_FRESH_STORE_BYTES"), dump);
    fresh.setProcessEnvironment(environment);
    fresh.start(QCoreApplication::applicationFilePath(), {QStringLiteral("storeOfAFreshRead")});
    QVERIFY(fresh.waitForFinished(60000));
    QCOMPARE(fresh.exitCode(), 0);
    QFile bytes(dump);
    QVERIFY(bytes.open(QIODevice::ReadOnly));
    const QByteArray freshStore = bytes.readAll();
    QCOMPARE(freshStore.left(1), QByteArray(read ? "1" : "0"));
    QVERIFY(storeBytes(PlotLines()) == freshStore.mid(1) || !read);
    if (!read) {
      // A failed read keeps the file before, as a fresh program's read of it.
      PlotLineTable fresh;
      fresh.Allocate(smallLimits(), kDefaultColour);
      PlotLineTable scratch;
      QCOMPARE(fresh.ReadPlotFile(writeFile(QStringLiteral("again.lip"), before), scratch), QString());
      QVERIFY(storeBytes(PlotLines()) == storeBytes(fresh));
    }
    // And back: the file before reads as it did.
    QVERIFY(lipread(writeFile(QStringLiteral("back.lip"), before)));
    PlotLineTable first;
    first.Allocate(smallLimits(), kDefaultColour);
    PlotLineTable scratch;
    QCOMPARE(first.ReadPlotFile(writeFile(QStringLiteral("first.lip"), before), scratch), QString());
    QVERIFY(storeBytes(PlotLines()) == storeBytes(first));
  }
  // The fresh program of the case above: the store of the one file it reads
  // (skipped when run without it).
  void storeOfAFreshRead() {
    const QString path = qEnvironmentVariable("QX_FRESH_PLOT_FILE");
    if (path.isEmpty()) QSKIP("the fresh program of another case");
    PlotLines().Allocate(smallLimits(), kDefaultColour);
    const bool read = lipread(path);
    QFile out(qEnvironmentVariable("QX_FRESH_STORE_BYTES"));
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(QByteArray(read ? "1" : "0") + storeBytes(PlotLines()));
  }

  void missingFileReported() {
    qxtest::MessageRecorder boxes;
    QVERIFY(!lipread(QStringLiteral("/nonexistent/none.lip")));
    QCOMPARE(int(boxes.shown.size()), 1);
  }

  // Mode 1 gives each line the state of its name; new lines get the reset
  // values. Modes 0 and 5 leave the state where it was, whatever the order.
  void reloadCarriesStateByName() {
    QVERIFY(lipread(writeFile(QStringLiteral("two.lip"), kTwoParts)));
    PlotLineTable& t = PlotLines();
    t.Display(1).LineColor = 255;  // MAIN
    t.Display(1).LabelX = 3.5;
    t.Display(1).LabelY = 4.5;
    t.Display(2).LineShow = -2;  // C1
    const QByteArray swapped =
        "    2,\"NEW  \",    0,    0\n"
        "    2,\"C1   \",    0,    0\n"
        "    1,\"MAIN \",    0,    0\n"
        "    1,\"MAIN \",    0,    0\n";
    bool cleared = false;
    QVERIFY(ReloadLip(1, writeFile(QStringLiteral("r1.lip"), swapped), [&](int32_t) { cleared = true; }));
    QVERIFY(cleared);
    QCOMPARE(t.LineCount, 4);
    QCOMPARE(t.Display(1).LineColor, kDefaultColour);  // new line
    QCOMPARE(t.Display(1).LabelX, kUnsetLabel);
    QCOMPARE(t.Display(2).LineShow, -2);
    QCOMPARE(t.Display(3).LineColor, 255);  // the first MAIN takes the record
    QCOMPARE(t.Display(3).LabelY, 4.5);
    QCOMPARE(t.Display(4).LineColor, kDefaultColour);

    QVERIFY(ReloadLip(5, writeFile(QStringLiteral("r5.lip"), kTwoParts)));
    QCOMPARE(t.Display(1).LineColor, kDefaultColour);  // by position, not by name
    QCOMPARE(t.Display(3).LineColor, 255);
  }

 private:
  std::unique_ptr<qxtest::MessageRecorder> recorder_;
};

QTEST_MAIN(TestPlotLineTable)
#include "test_plot_line_table.moc"
