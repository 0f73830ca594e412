// What the undo steps and the exit's question compare data sets by: the
// saved bytes but for the view's placement, with the drawing entries
// ("%ATRI") matched by name and their kind (columns 21-22) left aside, an
// entry that only one side has left out. Held on small files written by
// hand and on a data set of 300 lines of 20 elements, as an edit compares
// it at every step.
#include <QTest>

#include "planview/general_information.h"

using namespace qxgui;

namespace {

// A general-information line: "%GIF ", key (A5), kind (I5), value (A15).
QByteArray Gif(const char* key, const char* value) {
  return "%GIF " + QByteArray(key).leftJustified(5) + "    1" + QByteArray(value).rightJustified(15) + "\r\n";
}
// A drawing entry of a line: name in columns 6-10, kind in 21-22.
QByteArray Atri(const char* name, const char* kind, const char* rest = " 1  0") {
  return "%ATRI" + QByteArray(name).leftJustified(5) + "C2        " + QByteArray(kind).leftJustified(2) + rest + "\r\n";
}

QByteArray Cards(int lines) {
  QByteArray text = "CONT QUIMBLEX\r\n";
  for (int k = 1; k <= lines; ++k) {
    text += "LINI L" + QByteArray::number(k).rightJustified(3, '0') + "          0.0          100.0\r\n";
    for (int e = 0; e < 20; ++e) text += "LINI1                                        50.0\r\n";
  }
  return text;
}

}  // namespace

class TestSameDataSet : public QObject {
  Q_OBJECT

 private slots:
  void comparedAsTheStepsCompareThem_data() {
    QTest::addColumn<QByteArray>("a");
    QTest::addColumn<QByteArray>("b");
    QTest::addColumn<bool>("same");
    const QByteArray cards = "CONT QUIMBLEX\r\nLINI CL     0.0  0.0\r\n";
    QTest::newRow("the same bytes") << cards << cards << true;
    QTest::newRow("a card changed") << cards << QByteArray("CONT QUIMBLEX\r\nLINI CL     0.0  1.0\r\n") << false;
    QTest::newRow("a card more") << cards << cards + "END\r\n" << false;
    QTest::newRow("the view's scale (key 10)")
        << cards + Gif("10", "500.") + "%END\r\n" << cards + Gif("10", "1000.") + "%END\r\n" << true;
    QTest::newRow("a setting of the view that is not its placement (key 1)")
        << cards + Gif("1", "1.") + "%END\r\n" << cards + Gif("1", "2.") + "%END\r\n" << false;
    QTest::newRow("an entry's kind") << cards + Atri("L1", "1") << cards + Atri("L1", "2") << true;
    QTest::newRow("an entry's kind behind the view's placement")
        << cards + Gif("10", "500.") + Atri("L1", "1") << cards + Gif("10", "250.") + Atri("L1", "2") << true;
    QTest::newRow("a placement key against another")
        << cards + Gif("10", "500.") + "%END\r\n" << cards + Gif("11", "500.") + "%END\r\n" << false;
    QTest::newRow("an entry's colour") << cards + Atri("L1", "1") << cards + Atri("L1", "1", " 3  0") << false;
    QTest::newRow("entries in another order")
        << cards + Atri("L1", "1") + Atri("L2", "1") << cards + Atri("L2", "1") + Atri("L1", "1") << true;
    QTest::newRow("an entry on one side only") << cards + Atri("L1", "1") << cards + Atri("L1", "1") + Atri("L2", "1")
                                               << true;
    QTest::newRow("the last of two entries of a name counts")
        << cards + Atri("L1", "1", " 3  0") + Atri("L1", "1") << cards + Atri("L1", "1") << true;
    QTest::newRow("a short entry") << cards + "%ATRIL1   X\r\n" << cards + "%ATRIL1   Y\r\n" << false;
    QTest::newRow("line ends of one kind against the other")
        << cards << QByteArray("CONT QUIMBLEX\nLINI CL     0.0  0.0\n") << false;
  }
  void comparedAsTheStepsCompareThem() {
    QFETCH(QByteArray, a);
    QFETCH(QByteArray, b);
    QFETCH(bool, same);
    QCOMPARE(SameDataSet(a, b), same);
    QCOMPARE(SameDataSet(b, a), same);
  }

  // The placement's values go, their keys stay; everything else is kept.
  void theViewPlacementLeftOut() {
    const QByteArray file = "CONT\r\n" + Gif("1", "1.") + Gif("10", "500.") + Gif("31", "0.") + "%END\r\n";
    QCOMPARE(WithoutViewPlacement(file), QByteArray("CONT\r\n" + Gif("1", "1.") + "%GIF 10   %GIF 31   %END\r\n"));
    QCOMPARE(WithoutViewPlacement("CONT\r\nLINI"), QByteArray("CONT\r\nLINI"));
    QCOMPARE(WithoutViewPlacement("%GIF 2"), QByteArray("%GIF 2"));
  }

  // A data set of 300 lines of 20 elements, with a change in its first
  // line and in its last: told apart from the one before, and from itself
  // with another view placement not.
  void aLargeDataSet() {
    const QByteArray before = Cards(300) + Gif("10", "500.") + "%END\r\n";
    QByteArray first = before, last = before;
    first.replace(first.indexOf("50.0"), 4, "60.0");
    last.replace(last.lastIndexOf("50.0"), 4, "60.0");
    QVERIFY(!SameDataSet(before, first));
    QVERIFY(!SameDataSet(before, last));
    QVERIFY(SameDataSet(before, Cards(300) + Gif("10", "250.") + "%END\r\n"));
  }
};

QTEST_MAIN(TestSameDataSet)
#include "test_same_data_set.moc"
