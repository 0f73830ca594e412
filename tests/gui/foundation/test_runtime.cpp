// The runtime helpers: leading numbers, rounding and format patterns.
#include <QTest>

#include "foundation/run_time_error.h"
#include "foundation/runtime.h"

using namespace qxgui;

// Checks the number helpers by their return values and the errors they throw, with no state passed
// from one test to the next. Three of the tests run from tables: Qt Test calls the slot ending in
// _data first, then the slot of the plain name once per row, so column names and types must match
// the QFETCH lines. The rest keep their cases in the body. Halves need the most care, since CInt
// takes them to the even neighbour while Format takes them away from zero.
class TestRuntime : public QObject {
  Q_OBJECT

 private slots:
  void val_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("empty") << QString() << 0.0;
    QTest::newRow("plain") << QStringLiteral("12.5") << 12.5;
    QTest::newRow("leading blanks") << QStringLiteral("  -3") << -3.0;
    QTest::newRow("rest ignored") << QStringLiteral("12a") << 12.0;
    QTest::newRow("stops at blank") << QStringLiteral("12 34") << 12.0;
    QTest::newRow("point first") << QStringLiteral(".5") << 0.5;
    QTest::newRow("exponent") << QStringLiteral("1.5E-03") << 0.0015;
    // D serves as an exponent letter like E, in lower case too: 2d2 is 2 times 10 to the 2, so
    // 200.
    QTest::newRow("D exponent") << QStringLiteral("2d2") << 200.0;
    // An exponent letter with no digits after it is dropped, and the 7 before it still counts.
    QTest::newRow("bare exponent letter") << QStringLiteral("7E") << 7.0;
    QTest::newRow("lone sign") << QStringLiteral("-") << 0.0;
    QTest::newRow("no number") << QStringLiteral("abc") << 0.0;
    // QChar::isDigit accepts full-width digits, so a scan built on it would not give the 0
    // expected here.
    QTest::newRow("full-width digits") << QStringLiteral("１２") << 0.0;
    QTest::newRow("version") << QStringLiteral("0002") << 2.0;
  }
  void val() {
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(Val(text), value);
  }

  void roundHalfEven_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("whole");
    // 12.5 separates the rules: half up would give 13, half to even gives 12.
    QTest::newRow("12.5") << 12.5 << 12;
    QTest::newRow("13.5") << 13.5 << 14;
    QTest::newRow("2.5") << 2.5 << 2;
    QTest::newRow("2.6") << 2.6 << 3;
    QTest::newRow("-2.5") << -2.5 << -2;
    QTest::newRow("-3.5") << -3.5 << -4;
    QTest::newRow("0.49") << 0.49 << 0;
  }
  void roundHalfEven() {
    QFETCH(double, value);
    QFETCH(int, whole);
    QCOMPARE(CInt(value), whole);
  }

  void wholeTexts() {
    QCOMPARE(CIntText(QStringLiteral(" 300 ")), 300);
    QCOMPARE(CIntText(QStringLiteral("12.5")), 12);
    QCOMPARE(CIntText(QStringLiteral("1e3")), 1000);
    // The whole text must be a number here, where Val reads 12 from "12a" and 0 from an empty
    // text.
    for (const QString& text : {QString(), QStringLiteral("12a"), QStringLiteral("abc")}) {
      try {
        CIntText(text);
        QFAIL("no error");
      } catch (const RunTimeError& error) {
        QCOMPARE(error.number, RunTimeError::kTypeMismatch);
      }
    }
    try {
      // A well-formed number beyond 2147483647, the largest 32-bit int, so the error is overflow
      // and not a type mismatch.
      CIntText(QStringLiteral("3000000000"));
      QFAIL("no error");
    } catch (const RunTimeError& error) {
      QCOMPARE(error.number, RunTimeError::kOverflow);
    }
  }

  void floorOfInt() {
    QCOMPARE(Int(2.7), 2.0);
    // Rounds down, not towards zero: a cast to int would give -2.
    QCOMPARE(Int(-2.1), -3.0);
    QCOMPARE(Int(-2.0), -2.0);
  }

  void format_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    // The scale of the plan view.
    QTest::newRow("1:1") << 1.0 << QStringLiteral("#,###,###,###") << QStringLiteral("1");
    QTest::newRow("1:1000") << 1000.0 << QStringLiteral("#,###,###,###") << QStringLiteral("1,000");
    QTest::newRow("grouped") << 1234567.4 << QStringLiteral("###,###,###") << QStringLiteral("1,234,567");
    QTest::newRow("2:1") << 0.5 << QStringLiteral("0.##") << QStringLiteral("0.5");
    QTest::newRow("3:1") << 1.0 / 3.0 << QStringLiteral("0.##") << QStringLiteral("0.33");
    // Fresh names.
    QTest::newRow("line name") << 7.0 << QStringLiteral("~0000") << QStringLiteral("~0007");
    QTest::newRow("cross name") << 123.0 << QStringLiteral("|0000") << QStringLiteral("|0123");
    // Station texts and haunch heights.
    QTest::newRow("remainder") << 45.6 << QStringLiteral("####0.0000") << QStringLiteral("45.6000");
    QTest::newRow("station") << 123.0 << QStringLiteral("####0") << QStringLiteral("123");
    QTest::newRow("haunch zero") << 0.0 << QStringLiteral("#####0.00000") << QStringLiteral("0.00000");
    QTest::newRow("haunch negative") << -0.05 << QStringLiteral("#####0.00000") << QStringLiteral("-0.05000");
    QTest::newRow("seconds") << 3.2 << QStringLiteral("#0.0") << QStringLiteral("3.2");
    // With # before the point, a zero whole part prints no digit; "0.##" above keeps it.
    QTest::newRow("no integer digit") << 0.5 << QStringLiteral("#.0000") << QStringLiteral(".5000");
    // Halves round away from zero, at the digits a double shows.
    QTest::newRow("half up") << 2.5 << QStringLiteral("0") << QStringLiteral("3");
    // The double nearest 1.005 lies just below it, so rounding its binary value would give 1.00;
    // rounding its shown digits gives 1.01.
    QTest::newRow("1.005") << 1.005 << QStringLiteral("0.00") << QStringLiteral("1.01");
    QTest::newRow("carry") << 9.996 << QStringLiteral("0.00") << QStringLiteral("10.00");
    // The minus sign goes when no digit other than zero is left.
    QTest::newRow("rounds to zero") << -0.001 << QStringLiteral("0.00") << QStringLiteral("0.00");
    QTest::newRow("all optional zero") << 0.0 << QStringLiteral("#,###") << QString();
  }
  void format() {
    QFETCH(double, value);
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QCOMPARE(Format(value, pattern), text);
  }

  // A number shown without a format: shortest text, exponent form at the
  // ends, with or without the digit before the point.
  void numberText() {
    const struct {
      double value;
      bool leadingZero;
      const char* text;
    } cases[] = {
        {0.25, false, ".25"},      {-0.5, false, "-.5"},      {0.5, true, "0.5"},        {12.345, false, "12.345"},
        {0, false, "0"},           {20, true, "20"},          {5.5, true, "5.5"},        {0.0000001, false, "1E-07"},
        {0.00001, false, ".00001"}, {1e15, true, "1E+15"},    {123456789012345.0, true, "123456789012345"},
        {-2.5e-8, true, "-2.5E-08"}, {0.1 + 0.2, true, "0.3"},
    };
    // The table's limits: 123456789012345, with 15 digits, stays plain while 1e15 turns to
    // exponent form, and 0.1 + 0.2 drops its binary tail to show 0.3. Zero keeps its digit even
    // without leadingZero.
    for (const auto& c : cases) QCOMPARE(NumberText(c.value, c.leadingZero), QString::fromLatin1(c.text));
  }
};

QTEST_GUILESS_MAIN(TestRuntime)
#include "test_runtime.moc"
