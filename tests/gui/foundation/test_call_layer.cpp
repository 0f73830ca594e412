// The call layer over the real library: the binding beside the program, the
// library's messages through the GUI's boxes, text arguments and the shared
// wrappers.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include "foundation/byte_text.h"
#include "foundation/call_layer.h"
#include "foundation/gui_state.h"
#include "foundation/library_binding.h"
#include "foundation/record_conversion.h"
#include "gui_test_support.h"

using namespace qxgui;

namespace {

// The functions qx420.h declares: each declaration starts with QX420_API.
QSet<QString> declaredExports() {
  QFile header(QStringLiteral(QX_INTERFACE_HEADER));
  // An unreadable header gives an empty set; everyExportOfTheHeaderIsBound turns that into a
  // failure by asking for two known names first.
  if (!header.open(QIODevice::ReadOnly)) return {};
  // The lazy part skips the return type, and the captured identifier has to stand directly before
  // the first parenthesis. A line of the form "QX420_API int32_t NAME(" therefore yields NAME.
  // Matching goes line by line, so the macro, the name and the parenthesis must share one line.
  static const QRegularExpression declaration(QStringLiteral(R"(^\s*QX420_API\s+[^(]*?\b([A-Za-z_]\w*)\s*\()"));
  QSet<QString> names;
  for (const QByteArray& line : header.readAll().split('\n')) {
    // Latin-1 maps each byte to one character, so bytes outside ASCII elsewhere in the header
    // cannot upset the decoding.
    const QRegularExpressionMatch match = declaration.match(QString::fromLatin1(line));
    if (match.hasMatch()) names.insert(match.captured(1));
  }
  return names;
}

// Builds an entry in the padded form the library hands back, so that stored and returned entries
// compare equal: "GL" becomes "GL" and three blanks, and an omitted start or end becomes five
// blanks. The padding counts characters, which equals bytes for the ASCII names used here; it does
// not shorten a longer name.
GuiSkeletonEntry skeletonEntry(const char* name, int32_t kind, const char* start = "", const char* end = "") {
  return {QString::fromLatin1(name).leftJustified(5), kind, QString::fromLatin1(start).leftJustified(5),
          QString::fromLatin1(end).leftJustified(5)};
}

// Joins all four fields into one text, so one QCOMPARE covers the whole entry and prints both
// sides when they differ.
QString skeletonText(const GuiSkeletonEntry& e) {
  return QStringLiteral("%1 %2 %3 %4").arg(e.name).arg(e.kind).arg(e.startName, e.endName);
}

}  // namespace

// Runs the GUI's wrappers against the loaded library and checks three things: the return code, the
// output arguments and the message boxes. A slot opens a LibrarySession, in many cases on a sample
// file, and a MessageRecorder collects the boxes in the order they were shown. Lists that cross
// the call layer are used from index 1, with slot 0 left over. Return codes are not uniform: 0 is
// success for most wrappers, but the skeleton wrappers return -1 for success and 0 for refusal.
class TestCallLayer : public QObject {
  Q_OBJECT

 private slots:
  // Before anything binds the library in this process.
  void folderWithoutLibraryIsRefused() {
    // Qt Test runs the slots in the order they are declared, so this one has to stay ahead of
    // every slot that opens a LibrarySession.
    QTemporaryDir empty;
    QString failure;
    QVERIFY(!BindLibrary(empty.path(), failure));
    QVERIFY(!LibraryBound());
    const QString path = QDir(empty.path()).absoluteFilePath(QStringLiteral("libQX420.so"));
    QVERIFY2(failure.contains(path), qPrintable(failure));
    // The message names the library as QX420.DLL as well as giving the full path of the .so file
    // that was tried.
    QVERIFY2(failure.contains(QStringLiteral("QX420.DLL")), qPrintable(failure));
    QVERIFY(failure.split(QStringLiteral("\r\n")).size() >= 3);  // the loader's own text too
  }

  void bindsTheLibraryBesideTheProgram() {
    qxtest::LibrarySession library;
    QVERIFY(library.started());
    const QString expected = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("libQX420.so"));
    // Canonical paths resolve symbolic links, so the comparison asks for the same file on disk,
    // not the same spelling of its path.
    QCOMPARE(QFileInfo(BoundLibraryPath()).canonicalFilePath(), QFileInfo(expected).canonicalFilePath());
    // The version text has a fixed length of 255 characters; it has to be trimmed before it is
    // compared or shown.
    QCOMPARE(LibraryVersionText().size(), 255);
    QCOMPARE(LibraryVersionText().trimmed(), QStringLiteral("4.20.0002"));
  }

  void libraryMessagesReachTheBoxes() {
    qxtest::LibrarySession library;
    qxtest::MessageRecorder boxes;
    // The path is kept in a named byte array because the library receives a raw pointer into it,
    // and the box text is compared with it afterwards.
    const QByteArray missing = QFile::encodeName(QDir::temp().absoluteFilePath(QStringLiteral("no-such-file.qxa")));
    QCOMPARE(qx().READFILE(missing.constData()), -1);
    // The unit-file layer's box ("FIO", naming the file), then the reader's own.
    QCOMPARE(boxes.shown.size(), size_t(2));
    QCOMPARE(boxes.shown[0].title, QStringLiteral("FIO"));
    QVERIFY2(boxes.shown[0].text.contains(QFile::decodeName(missing)), qPrintable(boxes.shown[0].text));
    QCOMPARE(boxes.shown[1].text, QStringLiteral("ファイルが開けません。"));
    QCOMPARE(boxes.shown[1].title, QStringLiteral("QUIMBLEX"));
    QCOMPARE(boxes.shown[1].icon, MsgIcon::Exclamation);
  }

  void haunchLinesThroughTheWrappers() {
    qxtest::LibrarySession library(QStringLiteral("haunch_road.qxa"));
    QVERIFY(library.started());
    HaunchNames names;
    std::vector<std::vector<double>> haunches;
    QCOMPARE(Call_GETHANC2(names, haunches), 0);
    // G1 by the change points P20, P24, P28 and the all-lines haunch.
    QCOMPARE(names.lineCount, 2);
    // Index 1 is the first line; its third change point is crossNames[1][3], and haunches[1][2] is
    // the value at the second one, P24.
    QCOMPARE(names.lineNames[1], QStringLiteral("G1   "));
    QCOMPARE(names.crossCounts[1], 3);
    QCOMPARE(names.crossNames[1][3], QStringLiteral("P28  "));
    QCOMPARE(haunches[1][2], 0.15);
    // The all-lines haunch is an entry whose line name is blank, with its single value at index 1.
    QCOMPARE(names.lineNames[2], QStringLiteral("     "));
    QCOMPARE(haunches[2][1], 0.08);

    // G2 from P22 to P26 in place of G1; the all-lines haunch stays.
    names.lineNames[1] = QStringLiteral("G2");
    // The count decides how many change points are stored. Slot 3 still holds P28 from the first
    // read, but with a count of 2 it is not taken over.
    names.crossCounts[1] = 2;
    // Names may be passed without padding; they come back filled to five characters, as the
    // comparison with "P26  " below shows.
    names.crossNames[1][1] = QStringLiteral("P22");
    names.crossNames[1][2] = QStringLiteral("P26");
    haunches[1][1] = 0.2;
    haunches[1][2] = 0.25;
    QCOMPARE(Call_PUTHANC2(names, haunches), 0);
    // Fresh containers, so the values checked below can only come from the library and not from
    // what was just sent.
    HaunchNames back;
    std::vector<std::vector<double>> backHaunches;
    QCOMPARE(Call_GETHANC2(back, backHaunches), 0);
    QCOMPARE(back.lineCount, 2);
    QCOMPARE(back.lineNames[1], QStringLiteral("G2   "));
    QCOMPARE(back.crossCounts[1], 2);
    QCOMPARE(back.crossNames[1][2], QStringLiteral("P26  "));
    QCOMPARE(backHaunches[1][2], 0.25);
    QCOMPARE(backHaunches[2][1], 0.08);

    // A haunch out of range is the library's refusal, shown in the GUI's box.
    qxtest::MessageRecorder boxes;
    haunches[1][2] = 10.0;
    QCOMPARE(Call_PUTHANC2(names, haunches), -1);
    QCOMPARE(boxes.shown.size(), size_t(1));
    QCOMPARE(boxes.shown[0].text, QStringLiteral("ハンチ高hは -0.9 < h < +9.9 にしてください。"));
  }

  void textsFitTheirBytes_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("bytes");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("short") << QStringLiteral("CL") << 5 << QByteArray("CL   ");
    QTest::newRow("cut") << QStringLiteral("ABCDEFG") << 5 << QByteArray("ABCDE");
    // Two full-width characters are four bytes; the third would be split.
    QTest::newRow("no half character") << QStringLiteral("あいう") << 5 << QByteArray("\x82\xA0\x82\xA2 ");
    QTest::newRow("half-width kana") << QStringLiteral("ｸﾛｽ") << 4 << QByteArray("\xB8\xDB\xBD ");
  }
  void textsFitTheirBytes() {
    QFETCH(QString, text);
    QFETCH(int, bytes);
    QFETCH(QByteArray, expected);
    QCOMPARE(FitAnsi(text, bytes), expected);
    TextArg argument(text, bytes);
    // The field takes exactly the requested bytes, and a terminating zero follows at index
    // [bytes], so it can be read as a C string too.
    QCOMPARE(argument.size(), bytes);
    QCOMPARE(argument.data()[bytes], '\0');
    // Back into a fixed-length text: cut or filled to its characters.
    QCOMPARE(argument.text(3).size(), 3);
    QCOMPARE(argument.text(8).size(), 8);
  }

  void crossingNamesFarFromEverything() {
    qxtest::LibrarySession library(QStringLiteral("gui_names.qxa"));
    QVERIFY(library.started());
    // One list starts with a stale entry and the other empty, to show that the wrapper sizes and
    // clears both by itself, even when it finds nothing.
    std::vector<QString> names1{QStringLiteral("old")}, names2;
    QCOMPARE(Call_GETLN2(1.0e6f, 1.0e6f, names1, names2), 0);
    // Room for every cross and every line, plus the unused slot 0.
    const size_t size = static_cast<size_t>(guiState().limits.maxcr + guiState().limits.maxln) + 1;
    QCOMPARE(names1.size(), size);
    QCOMPARE(names2.size(), size);
    for (size_t i = 0; i < size; ++i) QVERIFY(names1[i].isEmpty() && names2[i].isEmpty());
  }

  void crossingNamesNearAPoint() {
    qxtest::LibrarySession library(QStringLiteral("gui_names.qxa"));
    std::vector<QString> names1, names2;
    const int32_t n = Call_GETLN2(50.0f, 0.0f, names1, names2);
    QVERIFY(n >= 1);
    QStringList pairs;
    // The n results are in slots 1 to n of both lists; the same index in each makes one crossing.
    for (int32_t i = 1; i <= n; ++i) pairs << names1[static_cast<size_t>(i)] + QLatin1Char('/') + names2[static_cast<size_t>(i)];
    // Either order of the two names is accepted, since the test does not depend on which list gets
    // the line and which the cross.
    QVERIFY2(pairs.contains(QStringLiteral("CL/|0001")) || pairs.contains(QStringLiteral("|0001/CL")),
             qPrintable(pairs.join(QLatin1Char(' '))));
  }

  void stationOfALineWithoutStations() {
    qxtest::LibrarySession library(QStringLiteral("gui_names.qxa"));
    qxtest::MessageRecorder boxes;
    // A marker value: on failure the wrapper must leave the caller's text as it was.
    QString station = QStringLiteral("unchanged");
    QCOMPARE(Call_LENGTH2STATION(150.0, QStringLiteral("CL"), station), -1);
    QCOMPARE(station, QStringLiteral("unchanged"));
    QVERIFY(!boxes.shown.empty());
    // The wrapper's own box is the last one. Boxes shown before it are allowed, so only the end of
    // the list is checked.
    QCOMPARE(boxes.shown.back().text, QStringLiteral("LENGTH2STATION内でDLLの呼び出しに失敗しました"));
    QCOMPARE(boxes.shown.back().icon, MsgIcon::Exclamation);
    QCOMPARE(boxes.shown.back().title, QStringLiteral("QUIMBLEX 4.20"));
  }

  void stationPutThenRead() {
    qxtest::LibrarySession library(QStringLiteral("gui_names.qxa"));
    qxtest::MessageRecorder boxes;
    StationRecord record;
    record.lineName = QStringLiteral("CL");
    record.element = 1;
    record.interval = 100;
    record.rangeLeftNames = QStringList(4, QString());
    record.rangeRightNames = QStringList(4, QString());
    QCOMPARE(PutStation(record), int16_t(0));
    QString station;
    // The same call that fails in stationOfALineWithoutStations succeeds here, because PutStation
    // has given CL its stations first.
    QCOMPARE(Call_LENGTH2STATION(150.0, QStringLiteral("CL"), station), 0);
    QVERIFY(!station.isEmpty());
    QVERIFY2(boxes.shown.empty(), qPrintable(boxes.texts().join(QLatin1Char('\n'))));

    // A line that does not exist: PUTSTAL refuses, PUTFUKUSUSTAL1 is not called.
    record.lineName = QStringLiteral("ZZZZZ");
    QVERIFY(PutStation(record) != 0);
  }

  void crossingPointOfTwoNames() {
    qxtest::LibrarySession library(QStringLiteral("gui_names.qxa"));
    qxtest::MessageRecorder boxes;
    // The sevens and the text "kept" are markers that show whether a refused call writes into its
    // results.
    std::array<double, 3> result0{7, 7, 7};
    std::array<double, 5> result1{}, result2{};
    std::array<QString, 3> texts1{QStringLiteral("kept")}, texts2{};
    QCOMPARE(Call_CALCKOTEN(50, 0, QStringLiteral("ZZZZZ"), QStringLiteral("|0001"), result0, result1, result2, texts1,
                            texts2),
             -1);
    QCOMPARE(result0[0], 7.0);
    QCOMPARE(texts1[0], QStringLiteral("kept"));
  }

  void referenceLinesOfTheOutputRanges() {
    qxtest::LibrarySession library(QStringLiteral("gui_names.qxa"));
    qxtest::MessageRecorder boxes;
    QString line = QStringLiteral("old");
    QCOMPARE(Call_GETLPRTW(line), 0);
    // Success with nothing set overwrites the old text with an empty one, unlike a failed call,
    // which leaves its output alone.
    QCOMPARE(line, QString());  // none set
    QCOMPARE(Call_PUTLPRTW(QStringLiteral("~0002")), 0);
    // The two reference lines get different names, so a mix-up of the L and X calls would show
    // when they are read back.
    QCOMPARE(Call_PUTXPRTW(QStringLiteral("CL")), 0);
    QCOMPARE(Call_GETLPRTW(line), 0);
    QCOMPARE(line, QStringLiteral("~0002"));
    QCOMPARE(Call_GETXPRTW(line), 0);
    QCOMPARE(line, QStringLiteral("CL"));
    QVERIFY2(boxes.shown.empty(), qPrintable(boxes.texts().join(QLatin1Char('\n'))));
  }

  void renameLineOrCross() {
    qxtest::LibrarySession library(QStringLiteral("gui_names.qxa"));
    qxtest::MessageRecorder boxes;
    QStringList renamed;
    // Stands in for the view and writes down each notification, so the test can tell a completed
    // rename from a refused one.
    guiState().viewNamesRenamed = [&renamed](int32_t kind, const QString& oldName, const QString& newName) {
      renamed << QStringLiteral("%1 %2 %3").arg(kind).arg(oldName, newName);
    };
    QCOMPARE(RenameLineCross(3, QStringLiteral("CL"), QStringLiteral("NEW")), -1);
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("この機能で変更できるのはライン名とクロス名だけです")});
    QCOMPARE(boxes.shown[0].icon, MsgIcon::Critical);
    QCOMPARE(boxes.shown[0].title, QStringLiteral("QUIMBLEX 4.20"));
    QVERIFY(renamed.isEmpty());

    // The old name is passed with blanks around it and reaches the view trimmed, while the new
    // name is passed on in full.
    QCOMPARE(RenameLineCross(1, QStringLiteral(" ~0000 "), QStringLiteral("NEWLINE")), 0);
    QCOMPARE(renamed, QStringList{QStringLiteral("1 ~0000 NEWLINE")});
    int32_t list = 0, item = 0, type = 0;
    // The library keeps only five bytes of a name, so NEWLINE is found as NEWLI, and the old name
    // is gone.
    QCOMPARE(qx().GETKIND("NEWLI", &list, &item, &type), 0);
    QCOMPARE(qx().GETKIND("~0000", &list, &item, &type), -1);
    // The new name exists now: refused, the view is not told.
    boxes.clear();
    QCOMPARE(RenameLineCross(1, QStringLiteral("CL"), QStringLiteral("NEWLI")), -2);
    QCOMPARE(renamed.size(), 1);
    // The callback holds a reference to the local list, so it has to be removed before the list
    // goes out of scope.
    guiState().viewNamesRenamed = nullptr;
  }

  void viewFlagsPacked() {
    ViewFlagItems all;
    for (int16_t* f : {&all.mLineEntity, &all.mLineName, &all.mhiLine, &all.mCrossEntity, &all.mCrossName, &all.mhiCross,
                       &all.mKugiriMark, &all.mDistanceMark, &all.mStationNumber, &all.mFlag, &all.mCoordinates,
                       &all.mPfLine_Visible, &all.mPfCros_Visible})
      *f = -1;
    // Flags are set with -1. The value 0x37377 has 13 bits set, as many as there are flags in the
    // list above.
    QCOMPARE(PackViewFlags(all).flags, 0x37377);

    ViewFlagItems items;
    items.mPfCros_Visible = -1;
    items.mPrefix_Cros = QStringLiteral("ｸﾛｽ");
    items.mPrefix_Line = QStringLiteral("not shown");
    items.mKugiriRadius = 1.5f;
    const PackedViewFlags packed = PackViewFlags(items);
    QCOMPARE(packed.flags, 0x200);
    // The prefixes fill one buffer of twenty bytes, the line prefix in the first ten and the cross
    // prefix in the last ten. The line prefix stays blank although it has a text, because its
    // visible flag is not set.
    QCOMPARE(packed.prefixes, QByteArray(10, ' ') + QByteArray("\xB8\xDB\xBD") + QByteArray(7, ' '));
    // The radius goes from float to double; 1.5 is exact in both, so it can be compared directly.
    QCOMPARE(packed.radii[0], 1.5);
    // A prefix longer than its ten bytes ends on a whole character.
    items.mPrefix_Cros = QStringLiteral("あいうえおか");
    QCOMPARE(PackViewFlags(items).prefixes.mid(10), toAnsi(QStringLiteral("あいうえお")));
  }

  void osName() { QCOMPARE(GetOsName(), QSysInfo::prettyProductName()); }

  // One list binds the exports: every function the header declares is on
  // it, and nothing else.
  void everyExportOfTheHeaderIsBound() {
    const QSet<QString> declared = declaredExports();
    // Guards the comparisons below: if the header could not be read or the pattern no longer
    // matched it, the test stops here and prints the path.
    QVERIFY2(declared.contains(QStringLiteral("INITDLL250")) && declared.contains(QStringLiteral("TERMDLL")),
             QX_INTERFACE_HEADER);
    QSet<QString> bound;
    for (const char* name : kBoundExportNames) bound.insert(QString::fromLatin1(name));
    QStringList unbound = QStringList(declared.begin(), declared.end()), undeclared;
    unbound.removeIf([&bound](const QString& name) { return bound.contains(name); });
    for (const QString& name : bound)
      if (!declared.contains(name)) undeclared << name;
    QVERIFY2(unbound.isEmpty(), qPrintable(QStringLiteral("declared in qx420.h, not bound: ") + unbound.join(u' ')));
    QVERIFY2(undeclared.isEmpty(), qPrintable(QStringLiteral("bound, not declared: ") + undeclared.join(u' ')));
    // The sets above drop duplicates, so only this count reveals a name that is listed twice in
    // kBoundExportNames.
    QCOMPARE(int(std::size(kBoundExportNames)), int(declared.size()));
  }

  // Lines and crosses of the skeleton stored and read back; entries after
  // the count come back as they went in.
  void skeletonEntriesRoundTrip() {
    qxtest::LibrarySession library(QStringLiteral("results_road.qxa"));
    QVERIFY(library.started());
    qxtest::MessageRecorder boxes;
    QCOMPARE(qx().USEBRIG("(@Z@)"), 0);
    // The empty first element fills slot 0, so a count of 2 means lines[1] and lines[2].
    std::vector<GuiSkeletonEntry> lines{{}, skeletonEntry("GL", 6, "C50", "C350"), skeletonEntry("GR", 7)};
    std::vector<GuiSkeletonEntry> crosses{{}, skeletonEntry("C50", 6, "GL", "GR")};
    // These wrappers answer -1 for success, the value that means failure in most other calls here.
    QCOMPARE(Call_PUTSKLTLTP(lines, 2), -1);
    QCOMPARE(Call_PUTSKLTCTP(crosses, 1), -1);
    QVERIFY2(boxes.shown.empty(), qPrintable(boxes.texts().join(u'\n')));

    const GuiSkeletonEntry untouched = skeletonEntry("OLD", 3, "X", "Y");
    // Four slots for two stored lines: slots 1 and 2 are overwritten, and slot 3 must still hold
    // the marker entry.
    std::vector<GuiSkeletonEntry> back(4, untouched);
    int32_t count = 0;
    QCOMPARE(Call_GETSKLTLTP(back, count), -1);
    QCOMPARE(count, 2);
    QCOMPARE(skeletonText(back[1]), QStringLiteral("GL    6 C50   C350 "));
    QCOMPARE(skeletonText(back[2]), QStringLiteral("GR    7            "));
    QCOMPARE(skeletonText(back[3]), skeletonText(untouched));
    QCOMPARE(Call_GETSKLTCTP(back, count), -1);
    QCOMPARE(count, 1);
    QCOMPARE(skeletonText(back[1]), QStringLiteral("C50   6 GL    GR   "));

    // A refusal of the library: its own box, the wrapper's false.
    QCOMPARE(Call_PUTSKLTLTP(lines, -1), 0);
    QCOMPARE(boxes.shown.size(), size_t(1));
  }

  // The road-data import's calls on the heights working set.
  void verticalReferencesOfTheWorkingSet() {
    qxtest::LibrarySession library(QStringLiteral("heights.qxa"));
    QVERIFY(library.started());
    qxtest::MessageRecorder boxes;
    // The lock comes before the working set is fetched, and the matching unlock follows after the
    // last call that uses the set.
    QCOMPARE(qx().LOCKVGCG(), 0);
    QCOMPARE(qx().GETALLVGCG(), 0);
    std::vector<GuiVgrdNoTpEntry> entries;
    // Starts at -1, a value no list can have as its count, so a count that was never written would
    // be noticed.
    int16_t count = -1;
    QCOMPARE(GetVgrdList(entries, count), int16_t(0));
    QCOMPARE(entries.size(), size_t(guiState().limits.maxvg) + 1);
    QCOMPARE(count, int16_t(1));
    QCOMPARE(entries[1].line, QStringLiteral("CL   "));
    QCOMPARE(FindVgrdSlot(QStringLiteral("CL")), int16_t(1));
    // A name that is not in the list gets the slot after the last used one: with only CL stored,
    // G1 gets 2. Once G1 is stored it keeps 2, and G2 gets 3.
    QCOMPARE(FindVgrdSlot(QStringLiteral("G1")), int16_t(2));

    GuiVgrdTpRecord record;
    record.key = {QStringLiteral("G1   "), 2};
    // The row count matches the two stations and the two heights that follow; the row at station
    // 50 has the height 41.0.
    record.rowCount = 2;
    record.station = {0, 50};
    record.height = {40.0, 41.0};
    QCOMPARE(PutVgrd(record.key, record), 0);
    QCOMPARE(FindVgrdSlot(QStringLiteral("G1")), int16_t(2));
    QCOMPARE(FindVgrdSlot(QStringLiteral("G2")), int16_t(3));

    int32_t groups = -1;
    QCOMPARE(RefreshCgrdNoTpList(groups), 0);
    // One group, named by its outer lines.
    QCOMPARE(groups, 1);
    // The refresh fills the list in guiState(), sized for the largest number of groups plus slot
    // 0, and returns the number in use through its argument.
    QCOMPARE(guiState().CgrdNoTpList.size(), size_t(guiState().limits.maxgr) + 1);
    QCOMPARE(guiState().CgrdNoTpList[1].number, 1);
    QCOMPARE(guiState().CgrdNoTpList[1].name.trimmed(), QStringLiteral("LL ～ RR"));
    QCOMPARE(qx().UNLOCKVGCG(), 0);
    QVERIFY2(boxes.shown.empty(), qPrintable(boxes.texts().join(u'\n')));
  }
};

QTEST_MAIN(TestCallLayer)
#include "test_call_layer.moc"
