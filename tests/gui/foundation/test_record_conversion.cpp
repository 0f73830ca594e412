// Record conversion between the GUI's records and the library's byte layouts:
// texts by whole characters, rows and slots bounded by the limits, untouched
// bytes left as they were.
#include <QTest>

#include <cstring>
#include <memory>

#include "foundation/byte_text.h"
#include "foundation/gui_state.h"
#include "foundation/library_binding.h"
#include "foundation/record_conversion.h"
#include "gui_test_support.h"

using namespace qxgui;

namespace {

// The bytes of a library record.
template <typename T>
QByteArray bytesOf(const T& record) {
  // Copies the whole record with its padding, so the tests also see bytes that belong to no field.
  return QByteArray(reinterpret_cast<const char*>(&record), sizeof record);
}

// True when every byte of [from, to) is zero.
bool zeroBetween(const QByteArray& bytes, int from, int to) {
  // The end is exclusive: zeroBetween(bytes, 80, 280) looks at bytes 80 to 279.
  for (int i = from; i < to; ++i) {
    if (bytes.at(i) != '\0') return false;
  }
  return true;
}

// T is the width stored in the record; a 16-bit value is widened with its sign. memcpy is used
// because the offset in a byte array need not be aligned for T.
template <typename T>
int32_t int32At(const QByteArray& bytes, int offset) {
  T value;
  std::memcpy(&value, bytes.constData() + offset, sizeof value);
  return static_cast<int32_t>(value);
}

double doubleAt(const QByteArray& bytes, int offset) {
  double value;
  std::memcpy(&value, bytes.constData() + offset, sizeof value);
  return value;
}

}  // namespace

// Tests of the conversions between GUI records and library records. Most fill a GUI record,
// convert it, check the bytes at fixed offsets, and convert back into a new record. Library
// records start out as zeros or as 0x55, so a byte the conversion should leave alone can be told
// from one it wrote. The limits in guiState() are shared by the process and stay set after a test,
// so a test that depends on one sets it itself.
class TestRecordConversion : public QObject {
  Q_OBJECT

 private slots:
  void blockTitles_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QByteArray>("bytes");
    const QString fullWidth16 = QString(16, QChar(0x3042));  // あ x 16: 32 bytes
    // The title field has 32 bytes and a full-width character takes two, so 16 fit exactly and the
    // 17th is dropped whole.
    QTest::newRow("16 full-width") << fullWidth16 << toAnsi(fullWidth16);
    QTest::newRow("17 full-width") << fullWidth16 + QChar(0x3044) << toAnsi(fullWidth16);
    // 30 + 1 bytes, and "あ" would be cut in half: 31 bytes and a blank.
    const QString mixed = QString(15, QChar(0xFF41)) + QLatin1Char('A');
    QTest::newRow("no half character") << mixed + QChar(0x3042) << toAnsi(mixed) + ' ';
    // A short title is filled with blanks, not zeros: 5 + 27 = 32 bytes.
    QTest::newRow("short") << QStringLiteral("BLOCK") << QByteArray("BLOCK") + QByteArray(27, ' ');
  }
  void blockTitles() {
    QFETCH(QString, title);
    QFETCH(QByteArray, bytes);
    GuiBlockRecord gui{title, 0x400, 1};
    BlockRecord library{};
    ConvBrig(gui, library, kToLibrary);
    QCOMPARE(QByteArray(library.title, 32), bytes);
    QCOMPARE(library.flag, 0x400);
    QCOMPARE(library.flag2, 1);
    GuiBlockRecord back;
    ConvBrig(back, library, kFromLibrary);
    QCOMPARE(back.title.size(), 32);  // cut or filled to its characters
    // The title comes back with 32 characters, which can be more than 32 bytes: 16 full-width
    // characters and 16 blanks are 48. Only the first 32 bytes are those of the field.
    QCOMPARE(toAnsi(back.title).left(32), bytes);
    QCOMPARE(back.flag, 0x400);
  }

  // A block converted, stored by the library, read back and converted again.
  void blockThroughTheLibrary() {
    qxtest::LibrarySession library(QStringLiteral("gui_names.qxa"));
    QVERIFY(library.started());
    GuiBlockRecord gui{QString(17, QChar(0x6A4B)), 0x400, 7};  // 橋 x 17: the 17th does not fit
    BlockRecord record{};
    ConvBrig(gui, record, kToLibrary);
    // The library calls return 0 on success.
    QCOMPARE(qx().PUTBRIG("00001", &record), 0);
    BlockRecord stored{};
    QCOMPARE(qx().GETBRIG("00001", &stored), 0);
    GuiBlockRecord back;
    ConvBrig(back, stored, kFromLibrary);
    QCOMPARE(back.title, QString(16, QChar(0x6A4B)) + QString(16, QLatin1Char(' ')));
    // Only this bit is asked for, so the test allows the library to keep others in the same word;
    // flag2 has to come back unchanged.
    QVERIFY(back.flag & 0x400);
    QCOMPARE(back.flag2, 7);
  }

  void skeletonEntriesLeaveTheirGaps() {
    SkeletonEntry library;
    // With every byte at 0x55, the gaps show whether the conversion wrote into them.
    std::memset(&library, 0x55, sizeof library);
    GuiSkeletonEntry gui{QStringLiteral("G1"), 7, QStringLiteral("C1"), QString()};
    ConvSkltLtp(gui, library, kToLibrary);
    const QByteArray bytes = bytesOf(library);
    QCOMPARE(bytes.mid(0, 5), QByteArray("G1   "));
    // Bytes 5 to 7 lie between the five-byte name and the number at offset 8; the two at 22 follow
    // the pair of names. Neither gap belongs to a field.
    QCOMPARE(bytes.mid(5, 3), QByteArray(3, 0x55));
    QCOMPARE(int32At<int32_t>(bytes, 8), 7);
    // Two names of five bytes side by side: "C1" filled with blanks, and the empty second name as
    // five blanks.
    QCOMPARE(bytes.mid(12, 10), QByteArray("C1        "));
    QCOMPARE(bytes.mid(22, 2), QByteArray(2, 0x55));
    GuiSkeletonEntry back;
    // Written by one function and read by the other, so both must keep to the same layout.
    ConvSkltCtp(back, library, kFromLibrary);
    QCOMPARE(back.name, QStringLiteral("G1   "));
    QCOMPARE(back.kind, 7);
    QCOMPARE(back.endName, QStringLiteral("     "));
  }

  void verticalReferenceRowsFollowMaxv1() {
    // The limit decides how many rows are converted, not the record's rowCount: with 2 rows
    // counted, 10 are still expected in the bytes. All 60 are filled below so that a row too many
    // would show.
    guiState().limits.maxv1 = 10;
    GuiVgrdTpRecord gui;
    gui.key = {QStringLiteral("CL"), 3};
    gui.gradeStart = 1.5;
    gui.gradeEnd = -2.0;
    gui.rowCount = 2;
    for (int row = 0; row < 60; ++row) {
      gui.station[row] = row + 1;
      gui.distance[row] = 10.0 * (row + 1);
      gui.height[row] = 100.0 + row;
      gui.curveLength[row] = 0.5;
    }
    auto library = std::make_unique<VgrdTpRecord>();
    std::memset(library.get(), 0, sizeof *library);
    ConvVgrdTp(gui, *library, kToLibrary);
    const QByteArray bytes = bytesOf(*library);
    QCOMPARE(bytes.mid(0, 5), QByteArray("CL   "));
    QCOMPARE(int32At<int32_t>(bytes, 12), 3);
    QCOMPARE(int32At<int32_t>(bytes, 16), 2);
    QCOMPARE(doubleAt(bytes, 24), 1.5);
    // The station numbers start at 40 with 4 bytes each, so row 10 is at 76 and rows 11 to 60 fill
    // 80 to 279. The three columns of doubles follow at 280, 760 and 1240, each 60 x 8 = 480 bytes
    // long.
    QCOMPARE(int32At<int32_t>(bytes, 40 + 9 * 4), 10);
    QVERIFY(zeroBetween(bytes, 80, 280));  // station numbers of rows 11 to 60
    QCOMPARE(doubleAt(bytes, 280 + 9 * 8), 100.0);
    QVERIFY(zeroBetween(bytes, 360, 760));
    QCOMPARE(doubleAt(bytes, 760), 100.0);
    QVERIFY(zeroBetween(bytes, 840, 1240));
    QVERIFY(zeroBetween(bytes, 1320, 1720));

    GuiVgrdTpRecord back;
    // A value that no converted row has, to tell untouched rows from rows set to zero.
    back.station.fill(-1);
    ConvVgrdTp(back, *library, kFromLibrary);
    QCOMPARE(back.key.line, QStringLiteral("CL   "));
    QCOMPARE(back.station[9], 10);
    QCOMPARE(back.station[10], -1);  // rows above maxv1 untouched on the way back too
    QCOMPARE(back.gradeEnd, -2.0);
  }

  void crossSectionGroupFollowsMaxcg() {
    // With this limit 21 line slots are converted, and 22 sections, as they count from 0 to 21.
    // Everything is filled up to the full size of the arrays, so that the zeros checked further on
    // prove where the conversion stops.
    guiState().limits.maxcg = 3;
    guiState().limits.maxc1 = 10;
    auto gui = std::make_unique<GuiCgrdTpRecord>();
    gui->head = {4, QStringLiteral("GROUP")};
    gui->lineCount = 5;
    gui->boundary = 3;
    for (int i = 0; i < 31; ++i) {
      gui->lineSlots[i] = {QStringLiteral("L%1").arg(i + 1), QStringLiteral("V")};
      gui->slotWord[i] = i + 1;
    }
    for (int k = 0; k < 32; ++k) {
      gui->sections[k].type = 1;
      gui->sections[k].rowCount = 1;
      gui->sectionKind[k] = 3;
    }
    GuiCgrdSection& section = gui->sections[0];
    section.startNumber = 12;
    section.startDistance = 5.0;
    section.endNumber = 15;
    section.endDistance = 0.0;
    section.station.fill(9);
    section.value.fill(1.25f);
    section.code.fill(2);
    section.name1 = QStringLiteral("AB");
    section.name2 = QStringLiteral("ｸﾛｽ");

    auto library = std::make_unique<CgrdTpRecord>();
    std::memset(library.get(), 0, sizeof *library);
    ConvCgrdTp(*gui, *library, kToLibrary);
    const QByteArray bytes = bytesOf(*library);
    QCOMPARE(bytes.size(), 52508);
    QCOMPARE(int32At<int32_t>(bytes, 0), 4);
    QCOMPARE(bytes.mid(4, 5), QByteArray("GROUP"));
    // Slots start at 40 and are 16 bytes apart, the two names taking the first ten: slot 21 is at
    // 40 + 20 x 16 = 360.
    QCOMPARE(bytes.mid(40 + 20 * 16, 10), QByteArray("L21  V    "));  // slot 21
    QVERIFY(zeroBetween(bytes, 376, 536));                              // slots 22 to 31
    // Sections start at 536 and are 1616 bytes long, so section 22 would begin at 536 + 22 x 1616
    // = 36088.
    QVERIFY(zeroBetween(bytes, 36088, 52248));                          // sections 22 to 31
    QCOMPARE(int32At<int32_t>(bytes, 536 + 21 * 1616), 1);             // section 21 converted
    // The slot words hold i + 1, so the 21st is 21 and the next stays zero. The section kinds
    // behind them go one entry further, to index 21.
    QCOMPARE(int32At<int32_t>(bytes, 52248 + 20 * 4), 21);
    QCOMPARE(int32At<int32_t>(bytes, 52248 + 21 * 4), 0);
    QCOMPARE(int32At<int32_t>(bytes, 52372 + 21 * 4), 3);
    QCOMPARE(int32At<int32_t>(bytes, 52372 + 22 * 4), 0);
    QCOMPARE(int32At<int32_t>(bytes, 52500), 5);
    QCOMPARE(int32At<int32_t>(bytes, 52504), 3);

    // Section 0: the range as both numbers, then both distances.
    const int s = 536;
    QCOMPARE(int32At<int32_t>(bytes, s + 1584), 12);
    QCOMPARE(int32At<int32_t>(bytes, s + 1588), 15);
    QCOMPARE(doubleAt(bytes, s + 1592), 5.0);
    QCOMPARE(doubleAt(bytes, s + 1600), 0.0);
    QCOMPARE(int32At<int32_t>(bytes, s + 8 + 9 * 4), 9);
    QVERIFY(zeroBetween(bytes, s + 8 + 10 * 4, s + 248));  // rows above maxc1
    float value;
    std::memcpy(&value, bytes.constData() + s + 1208, sizeof value);
    QCOMPARE(value, 1.25f);
    // The codes are 16 bits wide, so they advance by 2 bytes a row where the station numbers
    // advance by 4.
    QCOMPARE(int32At<int16_t>(bytes, s + 1448 + 9 * 2), 2);
    QCOMPARE(int32At<int16_t>(bytes, s + 1448 + 10 * 2), 0);
    QCOMPARE(bytes.mid(s + 1576, 5), QByteArray("AB   "));
    // Half-width kana are one byte each in this encoding: three bytes and two blanks fill the
    // name.
    QCOMPARE(bytes.mid(s + 1608, 5), QByteArray("\xB8\xDB\xBD  "));

    auto back = std::make_unique<GuiCgrdTpRecord>();
    ConvCgrdTp(*back, *library, kFromLibrary);
    QCOMPARE(back->head.name, QStringLiteral("GROUP") + QString(27, QLatin1Char(' ')));
    QCOMPARE(back->sections[0].endNumber, 15);
    QCOMPARE(back->sections[0].startDistance, 5.0);
    QCOMPARE(back->sections[0].name2, QStringLiteral("ｸﾛｽ  "));
    QCOMPARE(back->lineSlots[20].line, QStringLiteral("L21  "));
    // The new record's slot was empty before and stays empty; a converted slot would hold five
    // characters, as in the line above.
    QCOMPARE(back->lineSlots[21].line, QString());  // beyond the group's slots
  }

  void groupListEntry() {
    GuiCgrdNoTpEntry gui{2, QStringLiteral("左側")};
    CgrdNoTpEntry library;
    std::memset(&library, 0x55, sizeof library);
    ConvCgrdHead(gui, library, kToLibrary);
    const QByteArray bytes = bytesOf(library);
    QCOMPARE(int32At<int32_t>(bytes, 0), 2);
    // The name field has 32 bytes, of which the two full-width characters take 4; the four bytes
    // behind it are left as they were.
    QCOMPARE(bytes.mid(4, 32), toAnsi(QStringLiteral("左側")) + QByteArray(28, ' '));
    QCOMPARE(bytes.mid(36, 4), QByteArray(4, 0x55));
  }

  // maxln 4: the second cross of line 3 has (2 - 1) x 4 + (3 - 1) = 6 slots before it.
  void haunchNamesLineFastest() {
    HaunchNames names;
    names.lineCount = 3;
    // The tables count from 1: entry 0 is unused, so 4 lines need 5 entries. The crosses likewise
    // use 1 to 7, one more than the limit of 6, which makes 8 entries.
    names.lineNames = {QString(), QStringLiteral("L1"), QStringLiteral("L2"), QStringLiteral("L3"), QString()};
    names.crossNames.assign(5, std::vector<QString>(8));
    names.crossNames[3][1] = QStringLiteral("C1");
    names.crossNames[3][2] = QStringLiteral("C2");
    names.crossCounts = {0, 0, 0, 2, 0};
    const HaunchNameBytes bytes = PackHaunchNames(names, 4, 6);
    QCOMPARE(bytes.lineText.size(), 1600);
    QCOMPARE(bytes.lineText.left(20), QByteArray("L1   L2   L3        "));
    // Seven crosses for each of 4 lines, 5 bytes a name: 140 bytes.
    QCOMPARE(bytes.crossBytes.size(), 7 * 4 * 5);
    QCOMPARE(HaunchCrossOffset(3, 2, 4), 30);  // bytes 31 to 35
    QCOMPARE(bytes.crossBytes.mid(30, 5), QByteArray("C2   "));
    QCOMPARE(bytes.crossBytes.mid(10, 5), QByteArray("C1   "));
    QVERIFY(zeroBetween(bytes.crossBytes, 0, 10));

    HaunchNames back;
    back.lineCount = 3;
    // The counts are set before unpacking, as the byte texts hold names and no counts.
    back.crossCounts = {0, 0, 0, 2, 0};
    UnpackHaunchNames(bytes, back, 4, 6);
    QCOMPARE(back.lineNames[3], QStringLiteral("L3   "));
    QCOMPARE(back.crossNames[3][2], QStringLiteral("C2   "));
  }

  // Counts beyond the tables, as a failing call may leave them, never reach past them.
  void haunchCountsBounded() {
    HaunchNames names;
    // The count claims 999 lines while the name tables are empty, so packing must be bounded by
    // the tables and the limits and not by the count.
    names.lineCount = 999;
    names.crossCounts.assign(5, 999);
    const HaunchNameBytes bytes = PackHaunchNames(names, 4, 6);
    QCOMPARE(bytes.crossBytes.size(), 140);
    HaunchNames back;
    back.lineCount = 999;
    back.crossCounts.assign(5, 999);
    UnpackHaunchNames(bytes, back, 4, 6);
    // Unpacking sizes the tables from the limits: 4 + 1 lines and, for each, 6 + 2 crosses.
    QCOMPARE(back.lineNames.size(), size_t(5));
    QCOMPARE(back.crossNames[4].size(), size_t(8));
  }
};

QTEST_MAIN(TestRecordConversion)
#include "test_record_conversion.moc"
