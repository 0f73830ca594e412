// Byte-wise text operations on the library's code page.
#include <QTest>

#include "foundation/byte_text.h"
#include "foundation/run_time_error.h"

using namespace qxgui;

// Checks the conversion between QString and CP932 bytes, and the string functions that count in
// those bytes instead of in characters. The first slots pin down toAnsi and fromAnsi; the lengths,
// cuts, overwrites and searches of the later ones follow from the widths fixed there, one byte for
// ASCII and half-width kana, two for full-width characters. Positions start at 1. The last slots
// apply this to names held in fields of five bytes.
class TestByteText : public QObject {
  Q_OBJECT

 private slots:
  void codePageForms_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    // Half-width kana are one byte, full-width characters two; "～" is the
    // CP932 form 0x8160 (not strict Shift_JIS), "－" 0x817C.
    QTest::newRow("half-width kana") << QStringLiteral("ﾗｲﾝ") << QByteArray("\xd7\xb2\xdd");
    QTest::newRow("full-width") << QStringLiteral("ライン") << QByteArray("\x83\x89\x83\x43\x83\x93");
    QTest::newRow("wave dash") << QStringLiteral("～") << QByteArray("\x81\x60");
    QTest::newRow("minus") << QStringLiteral("－") << QByteArray("\x81\x7c");
    // The emoji is two UTF-16 units but one code point, and it becomes a single '?', not two.
    QTest::newRow("no CP932 form") << QStringLiteral("a\U0001F600b") << QByteArray("a?b");
  }
  void codePageForms() {
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(toAnsi(text), bytes);
    // A row whose bytes hold '?' is checked one way only, because the replaced character cannot be
    // recovered from them.
    if (!bytes.contains('?')) QCOMPARE(fromAnsi(bytes), text);
  }

  void loneLeadByteAtTheEnd() {
    // Cutting "ラ" after its first byte leaves a lead byte without its trail.
    QCOMPARE(fromAnsi(QByteArray("A\x83")), QStringLiteral("A") + QChar(QChar::ReplacementCharacter));
  }

  void lenAnsi() {
    QCOMPARE(LenAnsi(QStringLiteral("ﾗｲﾝ")), 3);
    QCOMPARE(LenAnsi(QStringLiteral("ライン")), 6);
    QCOMPARE(LenAnsi(QString()), 0);
    QCOMPARE(LenAnsi(QStringLiteral("\u301C")), 2);
  }

  // Look-alike code points pasted from other programs get the code page's
  // character; none of them may become '?' or the path separator 5C.
  void lookAlikesTakeTheCodePageForm_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("wave dash") << QStringLiteral("\u301C") << QByteArray("\x81\x60");
    QTest::newRow("minus sign") << QStringLiteral("\u2212") << QByteArray("\x81\x7c");
    QTest::newRow("double vertical line") << QStringLiteral("\u2016") << QByteArray("\x81\x61");
    QTest::newRow("em dash") << QStringLiteral("\u2014") << QByteArray("\x81\x5c");
    QTest::newRow("cent") << QStringLiteral("\u00A2") << QByteArray("\x81\x91");
    QTest::newRow("pound") << QStringLiteral("\u00A3") << QByteArray("\x81\x92");
    QTest::newRow("not sign") << QStringLiteral("\u00AC") << QByteArray("\x81\xca");
    // The byte literal is split before its last letter because a hex escape takes every hex digit
    // that follows; unsplit, the letter a would be read as part of the escape.
    QTest::newRow("yen") << QStringLiteral("C:\u00A5a") << QByteArray("C:\x81\x8f" "a");
    QTest::newRow("overline") << QStringLiteral("\u203E") << QByteArray("\x81\x50");
  }
  void lookAlikesTakeTheCodePageForm() {
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(toAnsi(text), bytes);
  }

  void midAndLeft() {
    const QString ten = QStringLiteral("ABCDEFGHIJ");
    // Start and length are counted in bytes, here bytes 6 to 10. Without a length the rest of the
    // text is taken, and a start past the end gives an empty text, not an error.
    QCOMPARE(MidAnsi(ten, 6, 5), QStringLiteral("FGHIJ"));
    QCOMPARE(MidAnsi(ten, 11), QString());
    QCOMPARE(MidAnsi(ten, 9), QStringLiteral("IJ"));
    QCOMPARE(LeftAnsi(QStringLiteral("ライン"), 4), QStringLiteral("ライ"));
    QCOMPARE(LeftAnsi(ten, 20), ten);
    // Slot 2 of a list of 5-byte names.
    QCOMPARE(MidAnsi(QStringLiteral("L1   ﾗｲﾝ2 "), 6, 5).trimmed(), QStringLiteral("ﾗｲﾝ2"));
  }

  void midSetAnsi() {
    // The source comes first, then the target whose bytes are overwritten. A source shorter than
    // the count changes only as many bytes as it has, here two of five.
    QCOMPARE(MidSetAnsi(QStringLiteral("AB"), QStringLiteral("     "), 1, 5), QStringLiteral("AB   "));
    QCOMPARE(MidSetAnsi(QStringLiteral("ABCDEFG"), QStringLiteral("     "), 1, 5), QStringLiteral("ABCDE"));
    // Packing a name list: slot 2 of a blank buffer of two slots.
    QCOMPARE(MidSetAnsi(QStringLiteral("線形 "), QString(10, QLatin1Char(' ')), 6, 5), QStringLiteral("     線形 "));
    // The target keeps its byte length even without a count.
    QCOMPARE(MidSetAnsi(QStringLiteral("XYZ"), QStringLiteral("abcd"), 3), QStringLiteral("abXY"));
    QVERIFY_THROWS_EXCEPTION(RunTimeError, MidSetAnsi(QStringLiteral("X"), QStringLiteral("ab"), 3));
  }

  void inStrAnsi() {
    QCOMPARE(InStrAnsi(QStringLiteral("線形A"), QStringLiteral("A")), int16_t(5));
    QCOMPARE(InStrAnsi(QStringLiteral("ABAB"), QStringLiteral("B")), int16_t(2));
    // The search begins at byte 3, yet the result still counts from the start of the text: 4, not
    // 2.
    QCOMPARE(InStrAnsi(3, QStringLiteral("ABAB"), QStringLiteral("B")), int16_t(4));
    QCOMPARE(InStrAnsi(QStringLiteral("ABAB"), QStringLiteral("b")), int16_t(0));
    QCOMPARE(InStrAnsi(QStringLiteral("ＡＢ"), QStringLiteral("B")), int16_t(0));  // width counts
  }

  void cutAndFitNames() {
    const QString threeWide = QStringLiteral(" 線形計 ");
    QCOMPARE(CutBytes(threeWide, 5), QStringLiteral("線形"));
    // The third character would need bytes 5 and 6, so it is dropped whole and byte 5 becomes a
    // blank.
    QCOMPARE(FitName5(QStringLiteral("線形計")), QStringLiteral("線形 "));
    QCOMPARE(FitName5(QStringLiteral("ab")), QStringLiteral("ab   "));
    QCOMPARE(FitName5(QStringLiteral("ABCDEFG")), QStringLiteral("ABCDE"));
    QCOMPARE(FitName5(QStringLiteral("ﾗｲﾝ線")), QStringLiteral("ﾗｲﾝ線"));
  }

  void joinNames() {
    const QStringList names{QStringLiteral("A"), QStringLiteral("BB"), QString(), QStringLiteral("線")};
    const QString all = JoinNames(names, 0);
    // Four names of five bytes each. The empty name keeps its slot, so name i starts at byte
    // 5(i-1)+1, which is 11 for the third.
    QCOMPARE(LenAnsi(all), 20);
    QCOMPARE(MidAnsi(all, 11, 5), QStringLiteral("     "));
    QCOMPARE(all, QStringLiteral("A    BB        線   "));
    QCOMPARE(JoinNames(names, 2), QStringLiteral("A    BB   "));
  }
};

QTEST_GUILESS_MAIN(TestByteText)
#include "test_byte_text.moc"
