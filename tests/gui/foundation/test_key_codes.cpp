// Qt's keys mapped to the key codes the forms test, in one place.
#include <QTest>

#include "foundation/key_codes.h"

using namespace qxgui;

// Checks a table of Qt keys against the numbers keyCodeOf gives, and modifier sets against the
// bits shiftStateOf gives.
class TestKeyCodes : public QObject {
  Q_OBJECT

 private slots:
  void codesOfQtKeys() {
    // Return and the keypad's Enter share 13. Key_Launch0 stands for a key without a code, which
    // gives 0 and not Qt's own number.
    const struct {
      int qtKey;
      int code;
    } cases[] = {
        {Qt::Key_Delete, 46}, {Qt::Key_Left, 37},  {Qt::Key_Up, 38},      {Qt::Key_Right, 39},
        {Qt::Key_Down, 40},   {Qt::Key_Return, 13}, {Qt::Key_Enter, 13},  {Qt::Key_F5, 116},
        {Qt::Key_F1, 112},    {Qt::Key_F12, 123},  {Qt::Key_Tab, 9},      {Qt::Key_Escape, 27},
        {Qt::Key_A, 65},      {Qt::Key_7, 55},     {Qt::Key_Insert, 45},  {Qt::Key_Launch0, 0},
    };
    for (const auto& c : cases) QCOMPARE(keyCodeOf(c.qtKey), c.code);
    QCOMPARE(shiftStateOf(Qt::ShiftModifier | Qt::ControlModifier), kShiftBit | kCtrlBit);
    QCOMPARE(shiftStateOf(Qt::AltModifier), kAltBit);
  }
};

QTEST_MAIN(TestKeyCodes)
#include "test_key_codes.moc"
