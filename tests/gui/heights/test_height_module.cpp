// Module HEIGHT: the group table's additions and removals, the comparison
// of line names and the list of stationed independent lines, against the
// real library.
#include <QTest>

#include "foundation/gui_state.h"
#include "gui_test_support.h"
#include "heights/height_module.h"
#include "heights/heights_state.h"

using namespace qxgui;

namespace {

// The table as the group list leaves it: groups of the given numbers at
// list positions 1 .. n, in slots 1 .. n; number 0 leaves the slot free.
void fillTable(std::initializer_list<int32_t> numbers) {
  HeightsEditorState& state = heightsEditor();
  state.Dimension(guiState().limits);
  int16_t position = 0, slot = 0;
  for (const int32_t number : numbers) {
    ++slot;
    if (number == 0) continue;
    state.GroupTable[static_cast<size_t>(slot)] = {number, QStringLiteral("G%1").arg(number).leftJustified(32)};
    state.GroupOrder[static_cast<size_t>(++position)] = slot;
  }
}

}  // namespace

class TestHeightModule : public QObject {
  Q_OBJECT

 private slots:
  void tablesAreSizedFromTheLimits() {
    qxtest::LibrarySession library(QString(), [](qxgui::LimitRecord& r) { r.maxgr = 4; });
    QCOMPARE(heightsEditor().GroupTable.size(), size_t(5));
    QCOMPARE(heightsEditor().GroupOrder.size(), size_t(5));
    QCOMPARE(heightsEditor().GroupListOut.size(), size_t(5));
  }

  // The first free slot and the smallest number no slot holds.
  void addingUsesTheFirstFreeSlotAndNumber() {
    qxtest::LibrarySession library;
    qxtest::MessageRecorder boxes;
    struct Case {
      const char* what;
      std::initializer_list<int32_t> numbers;
      int32_t slot, number;
      int16_t position;  // where the new group goes in the list
    } cases[] = {
        {"numbers 1 and 3 in use, slot 2 free", {1, 0, 3}, 2, 2, 3},
        {"an empty table", {}, 1, 1, 1},
        {"numbers 2 and 1 in slots 1 and 2", {2, 1}, 3, 3, 3},
    };
    for (const Case& c : cases) {
      fillTable(c.numbers);
      int32_t slot = 0, number = 0;
      HEIGHT::find_free_slot(slot, number);
      QVERIFY2(slot == c.slot && number == c.number, c.what);
      QCOMPARE(HEIGHT::add_group(QStringLiteral("NEW")), int16_t(-1));
      const HeightsEditorState& state = heightsEditor();
      QVERIFY2(state.GroupOrder[static_cast<size_t>(c.position)] == c.slot, c.what);
      QCOMPARE(state.GroupTable[static_cast<size_t>(c.slot)].number, c.number);
      QCOMPARE(state.GroupTable[static_cast<size_t>(c.slot)].name, QStringLiteral("NEW").leftJustified(32));
    }
    QVERIFY(boxes.shown.empty());
  }

  void aFullTableRefusesAndChangesNothing() {
    qxtest::LibrarySession library(QString(), [](qxgui::LimitRecord& r) { r.maxgr = 3; });
    qxtest::MessageRecorder boxes;
    fillTable({1, 2, 3});
    int32_t slot = 0, number = 0;
    HEIGHT::find_free_slot(slot, number);
    QCOMPARE(slot, -1);
    QCOMPARE(number, -1);
    QCOMPARE(HEIGHT::add_group(QStringLiteral("FOURTH")), int16_t(0));
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("横断ｸﾞﾙｰﾌﾟ数制限値を超えることはできません。")});
    QCOMPARE(boxes.shown[0].title, QStringLiteral("ｸﾞﾙｰﾌﾟ追加:add_group"));
    QCOMPARE(boxes.shown[0].icon, MsgIcon::Exclamation);
    QCOMPARE(HEIGHT::group_count(), int16_t(3));
    QCOMPARE(heightsEditor().GroupTable[3].name, QStringLiteral("G3").leftJustified(32));
  }

  // Deleting frees the slot and leaves the order to the caller.
  void deletingFreesTheSlot() {
    qxtest::LibrarySession library;
    qxtest::MessageRecorder boxes;
    fillTable({});
    QCOMPARE(HEIGHT::del_group(1), int16_t(0));
    QVERIFY(boxes.shown.empty());
    fillTable({4, 7});
    QCOMPARE(HEIGHT::del_group(1), int16_t(-1));
    QCOMPARE(heightsEditor().GroupTable[1].number, 0);
    QCOMPARE(heightsEditor().GroupTable[1].name, QString(32, QLatin1Char(' ')));
    QCOMPARE(heightsEditor().GroupOrder[1], int16_t(1));
    QCOMPARE(HEIGHT::group_count(), int16_t(1));
    // Position 3 names no slot.
    QCOMPARE(HEIGHT::del_group(3), int16_t(0));
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("横断ｸﾞﾙｰﾌﾟ設定範囲外参照")});
    QCOMPARE(boxes.shown[0].title, QStringLiteral("ｸﾞﾙｰﾌﾟ削除:del_group"));
    QCOMPARE(boxes.shown[0].icon, MsgIcon::Critical);
  }

  void namesCompareWithoutTrailingBlanksAndWithCase() {
    struct Case {
      QString a, b;
      int16_t equal;
      QString trimmedA;
    } cases[] = {
        {QStringLiteral("AB  "), QStringLiteral("AB"), -1, QStringLiteral("AB")},
        {QStringLiteral("ab"), QStringLiteral("AB"), 0, QStringLiteral("ab")},
        {QStringLiteral("CL　"), QStringLiteral("CL   "), -1, QStringLiteral("CL")},
        {QStringLiteral(" CL"), QStringLiteral("CL"), 0, QStringLiteral(" CL")},
    };
    for (Case& c : cases) {
      QCOMPARE(HEIGHT::same_name(c.a, c.b), c.equal);
      QCOMPARE(c.a, c.trimmedA);
    }
  }

  // Eleven stationed lines with room for ten vertical lines: every one is
  // listed; the line X without stations is not.
  void everyStationedIndependentLineIsListed() {
    qxtest::LibrarySession library(QStringLiteral("vertical_lines.qxa"), [](qxgui::LimitRecord& r) { r.maxst = 20; });
    QVERIFY(library.started());
    QCOMPARE(guiState().limits.maxvg, 10);
    QStringList names{QStringLiteral("old")};
    int16_t count = -1;
    QCOMPARE(HEIGHT::list_stationed_lines(names, count), 0);
    QCOMPARE(count, int16_t(11));
    QStringList expected;
    for (int i = 1; i <= 11; ++i) expected << QStringLiteral("L%1").arg(i, 2, 10, QLatin1Char('0'));
    QCOMPARE(names, expected);
  }

  void noStationedLineListsNothing() {
    qxtest::LibrarySession library(QStringLiteral("small.qxa"));
    QVERIFY(library.started());
    QStringList names{QStringLiteral("old")};
    int16_t count = -1;
    QCOMPARE(HEIGHT::list_stationed_lines(names, count), -1);
    QCOMPARE(count, int16_t(0));
    QVERIFY(names.isEmpty());
  }
};

QTEST_MAIN(TestHeightModule)
#include "test_height_module.moc"
