// Tabs report the page shown before, for the user's and the code's changes.
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>

#include "foundation/tab_strip.h"
#include "gui_test_support.h"

using namespace qxgui;

class TestTabStrip : public QObject {
  Q_OBJECT

 private slots:
  void clickCarriesThePreviousTab() {
    TabStrip tabs;
    for (const char* caption : {"平面", "縦断", "横断"}) tabs.addTab(new QWidget, QString::fromUtf8(caption));
    // The spy starts after the pages are added, so the first page becoming current is not counted.
    QSignalSpy clicks(&tabs, &TabStrip::click);
    QVERIFY(qxtest::showActive(&tabs));
    QCOMPARE(clicks.count(), 0);
    const QRect third = tabs.tabBar()->tabRect(2);
    QTest::mouseClick(tabs.tabBar(), Qt::LeftButton, {}, third.center());
    QCOMPARE(tabs.Tab(), 2);
    QCOMPARE(clicks.count(), 1);
    // The signal carries the page left, not the one entered: going from 0 to 2 reports 0, and
    // setTab(1) then reports 2.
    QCOMPARE(clicks.at(0).at(0).toInt(), 0);
    tabs.setTab(1);
    QCOMPARE(clicks.count(), 2);
    QCOMPARE(clicks.at(1).at(0).toInt(), 2);
    tabs.setTab(1);  // no change: no click
    QCOMPARE(clicks.count(), 2);
  }
};

QTEST_MAIN(TestTabStrip)
#include "test_tab_strip.moc"
