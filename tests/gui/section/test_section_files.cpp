// The section view's two files: the section plot file read into the section
// model (a table of fixtures written with a column ruler), and the
// intermediate drawing file that the library turns into DXF.
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include "foundation/byte_text.h"
#include "gui_test_support.h"
#include "section/cls_vs_dxf.h"
#include "section/section_model.h"

using namespace qxgui;

namespace {

// Column ruler of a header line:
//        1    5 6 7   11 13   17 20   24 26 28 ...                        59
//            20,"C1   ",    2,    1
QByteArray header(int code, const QByteArray& name, int points, int parts, const QByteArray& title = {}) {
  // The pieces land in fixed columns: code 1 to 5, name 8 to 12 inside its quotes, points 15 to
  // 19, parts 21 to 25, title from 28. The true argument cuts a name longer than five characters,
  // so the counts behind it stay in their columns; a number of more than five digits is not cut
  // and would shift the rest.
  QByteArray line = QByteArray::number(code).rightJustified(5) + ",\"" + name.leftJustified(5, ' ', true) + "\"," +
                    QByteArray::number(points).rightJustified(5) + "," + QByteArray::number(parts).rightJustified(5);
  // A null title leaves the field out, which is what the default argument gives; an empty but
  // non-null one would still write a pair of quotes.
  if (!title.isNull()) line += ",\"" + title + "\"";
  return line + "\r\n";
}
// The count has to match the point lines the caller appends after it; nothing here checks that.
QByteArray partLine(int count) { return QByteArray::number(count).rightJustified(5) + ",     0.00000000,     0.00000000,       0\r\n"; }
QByteArray point(const QByteArray& x, const QByteArray& y, int code = 0) {
  // Coordinates are passed as text so that a case decides the exact characters of the field,
  // leading blanks included. Up to 15 characters keep the columns; longer text is not cut and
  // moves the code to the right.
  return x.leftJustified(15) + "," + y.leftJustified(15) + "," + QByteArray::number(code).rightJustified(5) + "\r\n";
}
QByteArray section(const QByteArray& cross) {
  // The Y of the second point is the largest, hence the BoxMaxY of 10 expected in the "one header"
  // case.
  return header(20, cross, 2, 1) + partLine(2) + point("-5.", "0.") + point("5.", "10.");
}
// A record 31 with the given X text of point 6 (the leveling-concrete thickness).
QByteArray item(const QByteArray& name, const QByteArray& leveling = "0.", const QByteArray& group = {}) {
  QByteArray r = header(31, name, 7, 1, group) + partLine(7);
  // The cases read three values back from the last two points: Y and code of point 6 as
  // GirderHeight 10.25 and GirderCode 1, X of point 7 as CenterDistance 5. Reordering the points
  // breaks those checks.
  r += point("-5.", "10.5") + point("1000.", "2000.") + point("0.", "0.") + point("10.5", "2.") +
       point("0.", "0.") + point(leveling, "10.25", 1) + point("5.", "0.");
  return r;
}

struct ReaderCase {
  const char* name;
  QByteArray file;
  // Counted after the read, also when the read was broken off: sections before the bad record
  // remain in the model.
  int sections;
  const char* box;  // a part of the one box shown; null: none
  // Left empty where the section count and the box say enough; the loop then skips it.
  std::function<void(const SectionModel&)> check;
};

}  // namespace

// The reader is tested from bytes to model and the writer from calls to bytes. The slots share no
// state: those that work with files make their own temporary folder and message recorder, so they
// can run singly or in any order.
class TestSectionFiles : public QObject {
  Q_OBJECT

 private slots:
  void plotFilesReadIntoTheModel() {
    qxtest::TempSandbox temp;
    const QByteArray group = toAnsi(QStringLiteral("横断グループ一二三四五六七八九十壱弐参四五六"));  // 44 bytes
    const ReaderCase cases[] = {
        {"empty file", QByteArray(), 0, nullptr, {}},
        {"one header", header(20, "C1", 2, 1) + partLine(2) + point("-5.", "0.") + point("5.", "10."), 1, nullptr,
         [](const SectionModel& m) {
           QCOMPARE(m.SecPolylineCount(0), 0);
           QCOMPARE(m.SecItemCount(0), 0);
           QCOMPARE(m.SectionTable[0].CrossName, QStringLiteral("C1   "));
           QCOMPARE(m.SectionTable[0].BoxMaxY, 10.0f);
           QVERIFY(m.SectionTable[0].GirderLineX.empty());
         }},
        {"part count 0", section("C1") + header(21, "1", 0, 0, "GROUP") + section("C2"), 2, nullptr,
         [](const SectionModel& m) {
           // A parts count of 0 has no part line behind it, so the next line is already a header.
           // The polyline still counts, with no parts, and finding C2 afterwards shows that the
           // reader did not swallow that header.
           QCOMPARE(m.SecPolylineCount(0), 1);
           QVERIFY(m.SectionTable[0].Polylines[0].Parts.empty());
           QCOMPARE(m.SectionTable[1].CrossName, QStringLiteral("C2   "));
         }},
        {"record 22 with K = 0", section("C1") + header(22, "0", 0, 1) + partLine(0) + item("L1"), 1, nullptr,
         [](const SectionModel& m) {
           // Here the part line exists but announces 0 points. The item behind it is found only if
           // the reader takes that one line and no point lines.
           QCOMPARE(m.SectionTable[0].GirderLinePointCount, int16_t(0));
           QVERIFY(m.SectionTable[0].GirderLineX.empty());
           QCOMPARE(m.SecItemCount(0), 1);
         }},
        {"code 23 after two sections", section("C1") + item("L1") + section("C2") + header(23, "X", 0, 0), 2,
         "lipreadSECｴﾗｰ 読込を中止します", {}},
        {"blank header line", section("C1") + item("L1") + "\r\n" + section("C2"), 1, "clsCsViewManager/lipreadSEC",
         [](const SectionModel& m) { QCOMPARE(m.SecItemCount(0), 1); }},
        {"leveling text", section("C1") + item("L1", "      0.1234567"), 1, nullptr,
         [](const SectionModel& m) {
           // The leveling field is filled to its full 15 characters, six blanks and nine of
           // number. It comes back as text without the blanks and with every digit, while the
           // neighbouring fields are compared as numbers.
           const SecItemRecord& t = m.SectionTable[0].Items[0];
           QCOMPARE(t.LevelingThickness, QStringLiteral("0.1234567"));
           QCOMPARE(t.GirderHeight, 10.25);
           QCOMPARE(t.GirderCode, int16_t(1));
           QCOMPARE(t.CenterDistance, 5.0);
           QCOMPARE(t.GroupName, QString());
         }},
        {"full-width group name", section("C1") + item("L1", "0.", group), 1, nullptr,
         [](const SectionModel& m) {
           // Bytes 28 to 59: the first 16 full-width characters.
           QCOMPARE(m.SectionTable[0].Items[0].GroupName, QStringLiteral("横断グループ一二三四五六七八九十"));
         }},
    };
    // A failing QVERIFY2 in this loop ends the whole slot, so later cases do not run; the case
    // name in the message tells which one failed.
    for (const ReaderCase& c : cases) {
      QTemporaryDir folder;
      const QString path = folder.filePath(QStringLiteral("section.lip"));
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(c.file);
      // Closing flushes the buffered bytes, so the reader opens a complete file.
      file.close();
      qxtest::MessageRecorder boxes;
      SectionModel model;
      // Stale sections must be gone after the read: the empty file expects 0, not 5.
      model.SectionTable.resize(5);  // a previous read
      lipreadSEC(path, model);
      QVERIFY2(model.SecCount() == c.sections, c.name);
      if (c.box) {
        QVERIFY2(boxes.shown.size() == 1, c.name);
        QVERIFY2(boxes.shown[0].text.contains(QString::fromUtf8(c.box)), c.name);
      } else {
        QVERIFY2(boxes.shown.empty(), c.name);
      }
      // A failing QCOMPARE inside the lambda returns from the lambda alone. The failure is
      // recorded, but the loop goes on to the next case.
      if (c.check) c.check(model);
    }
  }

  void valueLinesInPrintZones() {
    // A field has a sign column, blank for zero and positive values, and one blank behind it. The
    // zero before the decimal point is dropped, and seven significant digits remain: 12345678
    // becomes 1.234568E+07.
    QCOMPARE(clsVsDxf::RealField(-0.5f), QByteArray("-.5 "));
    QCOMPARE(clsVsDxf::RealField(0.00001f), QByteArray(" 1E-05 "));
    QCOMPARE(clsVsDxf::RealField(12345678.0f), QByteArray(" 1.234568E+07 "));
    QCOMPARE(clsVsDxf::RealField(0.0f), QByteArray(" 0 "));
    // Zones are 14 columns wide. The first field takes 10 columns with its blanks, so four more
    // are filled and the second starts in column 15; the third starts in column 29 the same way.
    QCOMPARE(clsVsDxf::ZoneLine({clsVsDxf::RealField(297.0036f), clsVsDxf::RealField(210.0086f),
                                 clsVsDxf::IntegerField(2)}),
             QByteArray(" 297.0036      210.0086      2 "));
    // A value that ends just before a zone: the next starts in that zone.
    const struct {
      float first;
      const char* line;
    } zones[] = {
        {12345600.0f, " 1.23456E+07   2 "},                  // ends in column 13: column 15
        {-1.234567E+07f, "-1.234567E+07                2 "},  // ends in column 14: column 29
        {1.5f, " 1.5           2 "},
    };
    // The second row is the edge: its field fills columns 1 to 14 completely, and the next value
    // skips a whole zone instead of following directly in column 15.
    for (const auto& zone : zones)
      QCOMPARE(clsVsDxf::ZoneLine({clsVsDxf::RealField(zone.first), clsVsDxf::IntegerField(2)}), QByteArray(zone.line));
  }

  void drawingFileCommands() {
    qxtest::MessageRecorder boxes;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("section.drawing"));
    {
      clsVsDxf writer;
      writer.dxf_style(QStringLiteral("STANDARD"));  // kept, nothing to write yet
      QCOMPARE(writer.CurStyle(), QStringLiteral("STANDARD"));
      QCOMPARE(writer.OpenMidFile(path), 0);
      writer.dxf_pagesize(297.0036f, 210.0086f, 2);
      writer.dxf_layer(QStringLiteral("D-STRC"));
      // P1 -> P2 -> P3 -> P4: one polyline.
      writer.dxf_line(0, 0, 0, 1, 0, 0);
      // Each start point equals the previous end point in x, y and z, so the lines are collected
      // instead of written. Three lines give the four points of the expected polyline.
      writer.dxf_line(1, 0, 0, 1, 1, 0);
      writer.dxf_line(1, 1, 0, 0, 1, 0);
      // The layer change has to write the pending chain first, or the polyline would land on the
      // new layer; the expected list has it before the second "dxf_layer".
      writer.dxf_layer(QStringLiteral("D-TABL"));
      // P1 -> P2, then P3 -> P2: two lines.
      writer.dxf_line(0, 0, 0, 2, 0, 0);
      // The end points meet, but this start (3, 0, 0) is not the previous end (2, 0, 0). Lines are
      // not turned round to make them join.
      writer.dxf_line(3, 0, 0, 2, 0, 0);
      // Touching in x and y, not in z: not joined.
      writer.dxf_line(2, 0, 1, 5, 5, 1);
      // A new page also writes out the pending line before its own command.
      writer.dxf_newpage();
      // The carriage return and the line feed each become a blank, giving "A  B", because the text
      // has to stay on one line of the file.
      writer.dxf_text(1, 2, 0, 3.5f, QStringLiteral("A\r\nB"), 0);
      QCOMPARE(writer.CloseMidFile(), 0);
      // Closing again is harmless and reports success too.
      QCOMPARE(writer.CloseMidFile(), 0);
    }
    // Checked after the block, so the writer's destructor has run: once closed, it shows no
    // message.
    QVERIFY(boxes.shown.empty());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    QList<QByteArray> text;
    // Carriage returns are dropped before comparing, so the test does not pin the kind of line
    // end. The empty last entry expected below comes from splitting after the final line feed.
    for (const QByteArray& line : lines) text << QByteArray(line).replace('\r', "");
    const QList<QByteArray> expected = {
        "dxf_pagesize", " 297.0036      210.0086      2 ", "dxf_layer", "D-STRC", "dxf_polyline",
        " 0             4 ", " 0             0             0             0             0 ",
        " 1             0             0             0             0 ",
        " 1             1             0             0             0 ",
        " 0             1             0             0             0 ", "dxf_layer", "D-TABL", "dxf_line",
        " 0             0             0             2             0             0 ", "dxf_line",
        " 3             0             0             2             0             0 ", "dxf_line",
        " 2             0             1             5             5             1 ", "dxf_newpage", "dxf_text",
        " 1             2             0             3.5           0 ", "A  B", ""};
    QCOMPARE(text, expected);
  }

  // A writer dropped with its file open says so; a second writer on the
  // way of the manager's OpenDrawingTempFile releases the first.
  void writerDroppedOpen() {
    qxtest::MessageRecorder boxes;
    QTemporaryDir folder;
    auto writer = std::make_unique<clsVsDxf>();
    QCOMPARE(writer->OpenMidFile(folder.filePath(QStringLiteral("a"))), 0);
    writer->dxf_line(0, 0, 0, 1, 1, 0);
    // The new writer is constructed before the assignment destroys the old one, whose destructor
    // shows the message.
    writer = std::make_unique<clsVsDxf>();
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("ファイルを閉じずに終了しました。 clsVsDxf")});
    QFile file(folder.filePath(QStringLiteral("a")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().isEmpty());  // the pending chain is not written
    // The folder "none" does not exist, so opening fails with -1 and the writer stays closed.
    QCOMPARE(writer->OpenMidFile(folder.filePath(QStringLiteral("none/b"))), -1);
    writer->dxf_newpage();  // ignored while closed
    QVERIFY(!writer->isOpen());
  }
};

// The class with Q_OBJECT is declared in this source file, so the moc output has to be included
// below it.
QTEST_MAIN(TestSectionFiles)
#include "test_section_files.moc"
