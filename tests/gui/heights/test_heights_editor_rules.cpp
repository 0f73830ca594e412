// The heights editor's rules as tables: the template's checks, the
// picture's profile of a template, where sections may be inserted and
// deleted with their limits, the scroll bar, the records an insert takes,
// and the group list's moves, drags, deletions, layout and closing.
#include <QCheckBox>
#include <QGroupBox>
#include <QScrollBar>
#include <QTest>

#include "foundation/gui_state.h"
#include "foundation/settings.h"
#include "heights/frm_new_cross.h"
#include "heights/heights_state.h"
#include "heights/section_template.h"
#include "heights_editor_session.h"

using namespace qxgui;
using qxtest::clickOn;

namespace {

// A composition of the given kinds on records 1 .. n (lines 1 .. n + 1,
// unnamed), taken over by the editor.
void compose(frmSection* editor, const QList<int32_t>& kinds) {
  HeightsEditorState& s = heightsEditor();
  // Records and maps are written before get_data, HScroll_Control and Display_Image run, so the
  // form, its bar and its picture are brought up from the finished composition and not from a
  // half-filled one.
  editor->Clear_Struct();
  const int n = kinds.size();
  for (int k = 1; k <= n; ++k) {
    // kinds counts from 0 and the records from 1, so kinds[0] lands in record 1. Position and
    // record number are the same here; anInsertTakesARecordNoPositionMaps covers a map where they
    // differ.
    s.FH_DATA[size_t(k)].type = kinds[k - 1];
    s.Idx_FH_DATA[size_t(k)] = k;
  }
  for (int k = 1; k <= n + 1; ++k) {
    s.Idx_FH_LINE[size_t(k)] = int16_t(k);
    s.FH_LINE_Kijun[size_t(k)] = 0;
  }
  s.WizTemplateFlag = 0;
  s.NewGroupFlag = 0;
  editor->get_data();
  editor->HScroll_Control();
  editor->Display_Image();
}

// One digit is one kind, so "312" becomes {3, 1, 2} and an empty text an empty list. Characters
// are not checked; the callers pass digits only.
QList<int32_t> kindsOf(const char* text) {
  QList<int32_t> kinds;
  for (const char* c = text; *c; ++c) kinds << (*c - '0');
  return kinds;
}

// The list's groups by number, in list order.
QList<int32_t> listed(int count) {
  // GroupOrder turns a list position into an index of GroupTable, and the group's number is read
  // there. Both count from 1. count is not checked against the number of groups, so the caller
  // must know how many rows are filled.
  const HeightsEditorState& s = heightsEditor();
  QList<int32_t> numbers;
  for (int p = 1; p <= count; ++p) numbers << s.GroupTable[size_t(s.GroupOrder[size_t(p)])].number;
  return numbers;
}

}  // namespace

// Slots that open forms build their own library or heights session, but the state behind
// heightsEditor() is reached globally. A slot therefore has to set up the parts it relies on,
// through compose, clear_variable or a newly opened list, before it checks anything.
class TestHeightsEditorRules : public QObject {
  Q_OBJECT

 private slots:
  // Each case ticks a template into a refused state and presses Command1[1]. Refusal means exactly
  // one message, the template still open and no section editor created.
  void theTemplatesChecks() {
    struct Case {
      const char* what;
      int32_t maxcg;
      bool separate, everything, noLeftLane;
      QString message;
    } cases[] = {
        {"no left lane", 8, false, false, true,
         QStringLiteral("車道区間がありません。\r\n車道は、左右の橋にそれぞれ１つは必要です。")},
        {"everything on two bridges, maxcg 5", 5, true, true, false,
         QStringLiteral("区間数が多すぎます。\r\n区間の数は区間構成全体で 24までです。\r\n"
                        "中央分離帯がある場合は、左右の橋それぞれ２区間を要しますのでご注意下さい。")},
        {"everything on two bridges, maxcg 8", 8, true, true, false,
         QStringLiteral("地覆・高欄区間の数が多すぎます。\r\n地覆・高欄区間の数は区間構成全体で 15までです。\r\n"
                        "中央分離帯がある場合は、左右の橋でそれぞれ２区間を要しますのでご注意下さい。")},
        {"separate bridges, nothing on the right", 8, true, false, false,
         QStringLiteral("右側橋の設定条件を選択して下さい。")},
    };
    // The two "everything" cases tick the same boxes. With maxcg 5 the total of 24 is reported,
    // with maxcg 8 the curb limit of 15, so the total allowed depends on maxcg and is reported
    // ahead of the curbs.
    for (const Case& c : cases) {
      // Static because the lambda below captures nothing and could not read an ordinary local. A
      // static is initialised only once, hence the separate assignment for each case.
      static int32_t maxcg = 8;
      maxcg = c.maxcg;
      qxtest::LibrarySession library(QString(), [](qxgui::LimitRecord& r) { r.maxcg = maxcg; });
      qxtest::MessageRecorder boxes;
      auto* templ = new frmNewCross(nullptr, nullptr);
      QVERIFY(qxtest::showActive(templ));
      if (c.separate) clickOn(templ->chkSeparateBridge);
      QCOMPARE(templ->R.frame->isVisible(), c.separate);
      // Both left lanes start ticked, so these clicks take them away.
      if (c.noLeftLane) {
        clickOn(templ->L.CarLane[1]);
        clickOn(templ->L.CarLane[2]);
      }
      if (c.separate && !c.everything) clickOn(templ->R.CarLane[2]);  // the right bridge left empty
      if (c.everything)
        for (frmNewCross::BridgeControls* b : {&templ->L, &templ->R}) {
          // A click toggles, so boxes that are already ticked must be skipped: the lanes ticked
          // from the start would otherwise be cleared. Coping comes before Fence in the list
          // because a railing ticks its coping by itself.
          for (int side = 1; side <= 2; ++side)
            for (QCheckBox* box : {b->CarLane[side], b->Curb[side], b->SideWalk[side], b->Coping[side], b->Fence[side]})
              if (!box->isChecked()) clickOn(box);
          // The median can be ticked only while its box is enabled, which a bridge with a single
          // lane does not give. The check therefore follows the loop that ticks both lanes.
          QVERIFY2(b->CenterSeparate->isEnabled(), c.what);
          clickOn(b->CenterSeparate);
        }
      clickOn(templ->Command1[1]);
      QVERIFY2(boxes.texts() == QStringList{c.message}, c.what);
      QVERIFY(templ->isVisible());
      QVERIFY(!frmSection::instance());
      templ->Unload();
      // Lets the unloaded form go before the next case sets up a library with another maxcg.
      qxtest::DefinitionSession::settle();
    }
  }

  void aRailingTicksItsCopingAndCurbsEnableTheirShape() {
    qxtest::LibrarySession library;
    auto* templ = new frmNewCross(nullptr, nullptr);
    QVERIFY(qxtest::showActive(templ));
    QVERIFY(!templ->L.ShapeFrame[2]->isEnabled());
    clickOn(templ->L.Fence[2]);
    QVERIFY(templ->L.Coping[2]->isChecked());
    // The link works one way: the second click clears the railing, and the coping it had ticked
    // stays.
    clickOn(templ->L.Fence[2]);
    QVERIFY(templ->L.Coping[2]->isChecked());
    clickOn(templ->L.Curb[2]);
    QVERIFY(templ->L.ShapeFrame[2]->isEnabled());
    // Separate bridges leave one lane a bridge: no median.
    clickOn(templ->L.CenterSeparate);
    // The median is ticked first, so that the switch to separate bridges has to clear the tick as
    // well as disable the box.
    clickOn(templ->chkSeparateBridge);
    QVERIFY(!templ->L.CenterSeparate->isChecked() && !templ->L.CenterSeparate->isEnabled());
    QCOMPARE(templ->L.frame->title(), QStringLiteral("左側橋　設定条件"));
    // Esc is "取消".
    QPointer<frmNewCross> gone(templ);
    QTest::keyClick(templ, Qt::Key_Escape);
    qxtest::DefinitionSession::settle();
    QVERIFY(!gone);
  }

  void thePictureProfileOfATemplate() {
    struct Case {
      const char* what;
      NewCrossTemplateRecord t;
      QList<double> y;
    };
    NewCrossTemplateRecord lanes;
    // Entry 0 is unused, entries 1 and 2 are the two sides, and -1 means ticked. In the separate
    // case the left bridge has side 1 only and the right bridge side 2 only.
    lanes.L.CarLane = {0, -1, -1};
    NewCrossTemplateRecord median = lanes;
    median.L.CenterSeparate = -1;
    NewCrossTemplateRecord separate;
    separate.SeparateBridge = -1;
    separate.L.CarLane = {0, -1, 0};
    separate.R.CarLane = {0, 0, -1};
    NewCrossTemplateRecord curb = lanes;
    curb.L.Curb = {0, -1, 0};
    curb.L.CurbShape = {0, 1, 0};
    const Case cases[] = {
        {"two lanes", lanes, {5000, 5500}},
        {"lanes with a median", median, {5000, 6000, 6000, 5500}},
        {"separate bridges", separate, {5000, 0, 5500}},
        {"a curb and two lanes", curb, {5000, 4500, 5000}},
    };
    for (const Case& c : cases) {
      // With base 5000 and step 500, two lanes give 5000 and 5500. A curb in front gives 5000,
      // 4500, 5000; a median adds two entries at 6000; the gap between separate bridges is 0.
      // Entry 0 of the result is unused, so the comparison starts at the second element.
      const std::vector<double> y = TemplatePicY(TemplateSections(c.t), 5000, 500);
      QVERIFY2(QList<double>(y.begin() + 1, y.end()) == c.y, c.what);
    }
  }

  void whereSectionsMayBeInsertedAndDeleted() {
    qxtest::LibrarySession library;
    qxtest::MessageRecorder boxes;
    HeightsEditorState& s = heightsEditor();
    // Dimension takes the limits that the library session has just set up, and it comes before the
    // form is built and compose indexes the arrays.
    s.Dimension(guiState().limits);
    auto* editor = new frmSection(nullptr, nullptr);
    struct Case {
      const char* kinds;
      int16_t at;
      const char* insertable;  // kinds 1 .. 4 that may go in at the position
      bool deletable;
    } cases[] = {
        {"", 1, "3", false},
        {"3", 1, "134", true},
        {"3", 2, "234", false},  // the insertion point after the last section
        {"13", 1, "134", true},
        {"13", 2, "13", false},   // a left curb would end the row
        {"32", 2, "23", true},
        {"312", 2, "1234", true},  // a right curb between a lane and a left curb
        {"1332", 4, "23", true},
        {"343", 2, "23", true},
        {"343", 3, "13", true},
        {"3142", 3, "3", false},  // a right curb would follow a left curb
        {"1343", 2, "13", false},  // a separator would follow a left curb
    };
    // An insertion goes in front of the section at the position. For "13" at 2, 113 and 133 are
    // allowed, while 123 and 143 would put a right curb or a separator straight after a left curb.
    // Position n + 1 appends: "3" at 2 refuses kind 1, since a left curb would end the row.
    for (const Case& c : cases) {
      compose(editor, kindsOf(c.kinds));
      s.CurrentPos = c.at;
      // CurrentPos was written directly and not by a click in the form, so the buttons have to be
      // refreshed by hand.
      editor->Button_Enable_Control();
      QString allowed;
      const std::pair<int, QPushButton*> inserts[] = {
          {1, editor->cmdLCopInsert}, {2, editor->cmdRCopInsert}, {3, editor->cmdCarLaneInsert}, {4, editor->cmdSeparatorInsert}};
      // The buttons are visited in the order of their kinds, so the collected text has ascending
      // digits and the table must be written the same way.
      for (const auto& [kind, button] : inserts)
        if (button->isEnabled()) allowed += QString::number(kind);
      const bool deletable = editor->cmdSecDelete->isEnabled();
      const QString what = QStringLiteral("%1 at %2").arg(QLatin1String(c.kinds)).arg(c.at);
      QVERIFY2(allowed == QLatin1String(c.insertable), qPrintable(what + " inserts " + allowed));
      QVERIFY2(deletable == c.deletable, qPrintable(what));
    }
    editor->deleteLater();
  }

  void theLimitsOfAComposition() {
    qxtest::LibrarySession library;
    qxtest::MessageRecorder boxes;
    heightsEditor().Dimension(guiState().limits);
    auto* editor = new frmSection(nullptr, nullptr);
    QVERIFY(qxtest::showActive(editor));
    struct Case {
      const char* what;
      QString kinds;
      int16_t at;
      QPushButton* frmSection::*button;
      QString message;
    } cases[] = {
        {"30 sections", QString(15, '3') + QString(15, '2'), 31, &frmSection::cmdCarLaneInsert,
         QStringLiteral("これ以上区間を挿入することはできません。")},
        {"eight lanes", QString(8, '3'), 9, &frmSection::cmdCarLaneInsert,
         QStringLiteral("車道区間をこれ以上挿入することはできません。")},
        {"fifteen curbs", QStringLiteral("3") + QString(15, '2'), 17, &frmSection::cmdRCopInsert,
         QStringLiteral("地覆・高欄区間をこれ以上挿入することはできません。")},
        {"seven separators", QStringLiteral("343434343434343"), 16, &frmSection::cmdSeparatorInsert,
         QStringLiteral("セパレーター区間をこれ以上挿入することはできません。")},
        {"a lane before the end after a left curb", QStringLiteral("31"), 3, &frmSection::cmdRCopInsert,
         QStringLiteral("ここに右側の地覆・高欄を挿入することはできません。")},
    };
    // Every case inserts at n + 1, behind the last section. The 30 sections include 15 lanes, well
    // over the limit of eight, yet the message is the one for the total, so that limit is reported
    // first. The last case is refused for its place and not for a number.
    for (const Case& c : cases) {
      // The temporary byte array lives until the call ends, which is enough because kindsOf copies
      // the digits into numbers.
      compose(editor, kindsOf(c.kinds.toLatin1().constData()));
      heightsEditor().CurrentPos = c.at;
      boxes.clear();
      // The command runs whether or not its button is enabled (the picture's double-click).
      (editor->*c.button)->setEnabled(true);
      if (c.button == &frmSection::cmdCarLaneInsert) editor->InsertCommand(3);
      if (c.button == &frmSection::cmdRCopInsert) editor->InsertCommand(2);
      if (c.button == &frmSection::cmdSeparatorInsert) editor->InsertCommand(4);
      QVERIFY2(boxes.texts() == QStringList{c.message}, c.what);
      // An unchanged count shows that the command stopped at its message and inserted nothing.
      QVERIFY2(editor->SectionCount == c.kinds.size(), c.what);
    }
    // The horizontal bar by the number of sections.
    struct Bar {
      int sections;
      bool shown;
      int maximum;
    } bars[] = {{8, false, 3}, {9, true, 2}, {20, true, 13}};
    // The maximum is the number of sections less 7: 9 gives 2 and 20 gives 13. At 8 the bar is
    // hidden and the table's maximum is not compared.
    for (const Bar& b : bars) {
      compose(editor, kindsOf(QByteArray(b.sections, '3').constData()));
      QCOMPARE(editor->HScrollPic->isVisible(), b.shown);
      if (b.shown) QCOMPARE(editor->HScrollPic->maximum(), b.maximum);
    }
    editor->close();
  }

  // Loaded with the line map (5, 2, 3, 4): record 1 is the free one.
  void anInsertTakesARecordNoPositionMaps() {
    qxtest::HeightsSession session(QStringLiteral("heights_groups.qxa"));
    frm_odangroup* list = session.openList();
    QVERIFY(list);
    HeightsEditorState& s = heightsEditor();
    list->clear_variable();
    GuiCgrdTpRecord& work = s.CgrdTpWork;
    work = GuiCgrdTpRecord{};
    const char* names[] = {"", "LL", "CL", "RR", "SL"};
    for (int i = 0; i < 31; ++i) work.lineSlots[size_t(i)] = BlankLine();
    // lineSlots counts from 0 and the line records from 1, so slot 4 with "SL" is record 5 and
    // slot 0, left blank, is record 1. The map 5, 2, 3, 4 then reads SL, LL, CL, RR across the
    // section.
    for (int r = 1; r <= 4; ++r) work.lineSlots[size_t(r)].line = QString::fromLatin1(names[r]).leftJustified(5);
    const int map[] = {5, 2, 3, 4};
    for (int p = 0; p < 4; ++p) work.slotWord[size_t(p)] = map[p];
    for (int k = 1; k <= 3; ++k) {
      work.sections[size_t(k)] = BlankSection();
      work.sections[size_t(k)].type = k == 1 ? 1 : 3;
      work.sectionKind[size_t(k)] = k;
    }
    work.lineCount = 3;
    list->take_group_record();
    auto* editor = new frmSection(list, list);
    QVERIFY(qxtest::showActive(editor));
    QCOMPARE(editor->txtLineName[1]->text(), QStringLiteral("SL"));
    s.CurrentPos = 4;
    clickOn(editor->cmdCarLaneInsert);
    // The insert makes five lines. Taking record 5 by count would overwrite SL, which position 1
    // maps to; the free record 1 must be taken. Typing a name into the new line then shows that SL
    // is untouched both on the form and in its record.
    QCOMPARE(s.Idx_FH_LINE[4], int16_t(1));
    qxtest::typeLine(editor, 4, QStringLiteral("G1"));
    QCOMPARE(editor->txtLineName[1]->text(), QStringLiteral("SL"));
    QCOMPARE(s.FH_LINE[5].line, QStringLiteral("SL   "));
    session.boxes.answers = {MsgAnswer::Ok};
    clickOn(editor->cmdCancel);
    qxtest::DefinitionSession::settle();
  }

  // Five groups: drags, moves and deletions.
  void theListsMovesDragsAndDeletions() {
    {
    // The inner block ends this session before the deletions open their own. Its cases share one
    // session, because each leaves the list without storing and the next must find 1 to 5 again.
    qxtest::HeightsSession session(QStringLiteral("heights_groups.qxa"));
    struct Case {
      const char* what;
      std::function<void(frm_odangroup*)> act;
      QList<int32_t> order;
      int16_t selected;
    };
    const auto drag = [](int from, int to) {
      return [from, to](frm_odangroup* list) {
        QLabel* source = list->Label1[size_t(from)];
        QLabel* target = list->Label1[size_t(to)];
        QTest::mousePress(source, Qt::LeftButton, {}, source->rect().center());
        // The events all go to the pressed label, so the drop point is converted through global
        // coordinates into that label's own and lies outside it.
        const QPoint at = source->mapFromGlobal(target->mapToGlobal(target->rect().center()));
        QTest::mouseMove(source, at);
        QTest::mouseRelease(source, Qt::LeftButton, {}, at);
      };
    };
    const auto select = [](int row) { return [row](frm_odangroup* list) { QTest::mouseClick(list->Label1[size_t(row)], Qt::LeftButton); }; };
    // A dragged group is taken out and put in at the target row: 2 onto 5 gives 1, 3, 4, 5, 2. Row
    // 7 holds no group, so nothing moves. The selection ends on the target row after a drag, and
    // follows the group when it is moved down.
    const Case cases[] = {
        {"drag 2 onto 5", drag(2, 5), {1, 3, 4, 5, 2}, 5},
        {"drag 4 onto 1", drag(4, 1), {4, 1, 2, 3, 5}, 1},
        {"drag onto a row past the last group", drag(2, 7), {1, 2, 3, 4, 5}, 2},
        {"up on row 1", [](frm_odangroup* l) { clickOn(l->Command2[2]); }, {1, 2, 3, 4, 5}, 1},
        {"down on the last",
         [select](frm_odangroup* l) {
           select(5)(l);
           clickOn(l->Command2[3]);
         },
         {1, 2, 3, 4, 5}, 5},
        {"down on row 2",
         [select](frm_odangroup* l) {
           select(2)(l);
           clickOn(l->Command2[3]);
         },
         {1, 3, 2, 4, 5}, 3},
    };
    for (const Case& c : cases) {
      frm_odangroup* list = session.openList();
      QVERIFY2(list, c.what);
      QCOMPARE(listed(5), (QList<int32_t>{1, 2, 3, 4, 5}));
      c.act(list);
      QVERIFY2(listed(5) == c.order, c.what);
      QVERIFY2(heightsEditor().SelectedGroupPos == c.selected, c.what);
      QVERIFY2(list->isSelectedColour(c.selected), c.what);
      // Leaving a new order asks first; OK lets it go.
      session.boxes.clear();
      // The answer is queued before the click because the box appears during it. With an unchanged
      // order no box may appear, and the answer stays unused.
      session.boxes.answers = {MsgAnswer::Ok};
      clickOn(list->Command1[1]);
      qxtest::DefinitionSession::settle();
      QVERIFY2(session.boxes.shown.empty() == (c.order == QList<int32_t>{1, 2, 3, 4, 5}), c.what);
      QVERIFY2(!frm_odangroup::instance(), c.what);
    }
    }
    struct Deletion {
      int16_t row;
      QList<int32_t> order;
      int16_t selected;
    } deletions[] = {{5, {1, 2, 3, 4}, 4}, {2, {1, 3, 4, 5}, 2}};
    // Each deletion gets a fresh session because Command1[0] stores the result. The remaining
    // groups keep their numbers. Deleting the last row moves the selection up to 4; deleting row 2
    // leaves it at 2, now on group 3.
    for (const Deletion& d : deletions) {
      qxtest::HeightsSession fresh(QStringLiteral("heights_groups.qxa"));
      frm_odangroup* list = fresh.openList();
      QTest::mouseClick(list->Label1[size_t(d.row)], Qt::LeftButton);
      fresh.boxes.answers = {MsgAnswer::Yes};
      clickOn(list->Command2[5]);
      QCOMPARE(listed(4), d.order);
      QCOMPARE(heightsEditor().SelectedGroupPos, d.selected);
      QVERIFY(!list->Label1[5]->isEnabled());
      QCOMPARE(list->Label1[5]->text(), QString());
      clickOn(list->Command1[0]);
      qxtest::DefinitionSession::settle();
      QCOMPARE(qxtest::storedGroupNumbers(), d.order);
    }
  }

  void fifteenGroupsPutTheButtonsUnderRow15() {
    qxtest::HeightsSession session(QStringLiteral("heights.qxa"), [] {
      AppSettings().setText(kSectionLimit, QStringLiteral("maxgr"), QStringLiteral("15"));
    });
    frm_odangroup* list = session.openList();
    QVERIFY(list);
    QCOMPARE(list->Command1TopTwips, 4050);
    QVERIFY(list->Label1[15]->isVisible() && !list->Label1[16]->isVisible());
    QVERIFY(list->Command1[0]->geometry().bottom() < list->height());
    clickOn(list->Command1[1]);
  }

  // Closing asks after a stored group and after a change of the list (a new
  // name), and only then.
  void closingAsksOnlyAfterAnUnconfirmedChange() {
    qxtest::HeightsSession session;
    frm_odangroup* list = session.openList();
    clickOn(list->Command2[1]);
    auto* input = qxtest::shownForm<frm_ognameinput>();
    QVERIFY(input);
    // Blanks alone count as no name: the message comes and the input form stays open for the
    // second attempt.
    qxtest::typeInto(input->Text1, QStringLiteral("   "));
    session.boxes.clear();
    clickOn(input->Command1[0]);
    QCOMPARE(session.boxes.texts(), QStringList{QStringLiteral("横断ｸﾞﾙｰﾌﾟ名未入力。")});
    qxtest::typeInto(input->Text1, QStringLiteral("NEW"));
    clickOn(input->Command1[0]);
    qxtest::DefinitionSession::settle();
    QCOMPARE(list->Label1[1]->text(), QStringLiteral("NEW"));
    const QStringList question{QStringLiteral("高さのデータが入力されましたが、このまま終了してよろしいですか？\r\n"
                                              "このまま終了すると今回入力した高さのデータは無効となります。")};
    session.boxes.clear();
    session.boxes.answers = {MsgAnswer::Ok};
    clickOn(list->Command1[1]);
    qxtest::DefinitionSession::settle();
    QCOMPARE(session.boxes.texts(), question);
    // The first form is closed, so the pointer is taken anew. The old name is back, which shows
    // that OK discarded the new one, and closing this untouched list asks nothing.
    list = session.openList();
    QCOMPARE(list->Label1[1]->text(), QStringLiteral("LL ～ RR"));
    session.boxes.clear();
    clickOn(list->Command1[1]);
    qxtest::DefinitionSession::settle();
    QVERIFY(session.boxes.shown.empty());
    list = session.openList();

    frmSection* editor = session.modify(list);
    qxtest::finishSteps(session, editor);
    session.boxes.clear();
    // Cancel must keep both the list and its lock; the lock is free only after the second close is
    // answered with OK.
    session.boxes.answers = {MsgAnswer::Cancel};
    list->close();
    QCOMPARE(session.boxes.texts(), question);
    QVERIFY(list->isVisible());
    QVERIFY(!qxtest::lockFree());
    session.boxes.answers = {MsgAnswer::Ok};
    list->close();
    qxtest::DefinitionSession::settle();
    QVERIFY(qxtest::lockFree());
  }
};

QX_TEST_MAIN_ON_SCREEN(TestHeightsEditorRules, 1280, 900)
#include "test_heights_editor_rules.moc"
