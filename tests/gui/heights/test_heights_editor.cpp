// The heights editor's entry: the group list opened by "高さ...", the
// section editor on a stored group and on a new one laid out from the
// template, storing through the list's "確定" — against the real library
// and the heights fixture (CL's profile; group 1 "LL ～ RR": SL | LL | CL | RR,
// a left curb and two lanes).
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QScrollBar>
#include <QTest>

#include "foundation/call_layer.h"
#include "foundation/drawing_surface.h"
#include "foundation/file_dialog.h"
#include "heights/frm_new_cross.h"
#include "heights/heights_state.h"
#include "heights_editor_session.h"

using namespace qxgui;
using qxtest::clickOn;

namespace {

// Which way the arrow of a slope picture falls: its head is the lowest
// point, at the left end for a rise to the right.
QString arrowOf(const QLabel* picture) {
  const QImage image = picture->pixmap().toImage();
  if (image.isNull()) return QStringLiteral("none");
  const auto dark = [&image](int x) {
    for (int y = 0; y < image.height(); ++y)
      if (qAlpha(image.pixel(x, y)) > 0) return y;
    return -1;
  };
  return dark(4) > dark(image.width() - 6) ? QStringLiteral("left") : QStringLiteral("right");
}

QStringList shownBoxes(const frmSection* editor, int count) {
  QStringList names;
  for (int j = 1; j <= count; ++j)
    names << (editor->txtLineName[size_t(j)]->isVisible() ? editor->txtLineName[size_t(j)]->text() : QStringLiteral("<hidden>"));
  return names;
}

}  // namespace

class TestHeightsEditor : public QObject {
  Q_OBJECT

 private slots:
  void theListShowsTheGroupsAndIsOpenedOnce() {
    qxtest::HeightsSession session;
    frm_odangroup* list = session.openList();
    QVERIFY(list);
    QCOMPARE(list->windowTitle(), QStringLiteral("横断ｸﾞﾙｰﾌﾟ設定"));
    QCOMPARE(list->Label3[1]->text(), QStringLiteral(" 1"));
    QCOMPARE(list->Label1[1]->text(), QStringLiteral("LL ～ RR"));
    QVERIFY(list->isSelectedColour(1));
    QVERIFY(!list->isSelectedColour(2));
    session.boxes.clear();
    session.window->menuItem(QStringLiteral("mnu_height"))->trigger();
    QCOMPARE(session.boxes.texts(), QStringList{QStringLiteral("開いている高さ設定ウィンドウを閉じて下さい。")});
    clickOn(list->Command1[1]);
    qxtest::DefinitionSession::settle();
    QVERIFY(qxtest::lockFree());
  }

  // The three steps of group 1, a section deleted and the group stored.
  void aStoredGroupThroughTheThreeStepsAndBack() {
    qxtest::HeightsSession session;
    frm_odangroup* list = session.openList();
    QVERIFY(list);
    const int snapshotsBefore = session.snapshots();
    frmSection* editor = session.modify(list);
    QVERIFY(editor && editor->isVisible());
    QVERIFY(!list->isVisible());
    QCOMPARE(editor->windowTitle(), QStringLiteral("ライン名入力、区間構成　　[LL ～ RR]"));
    QCOMPARE(shownBoxes(editor, 5), (QStringList{"SL", "LL", "CL", "RR", "<hidden>"}));
    QCOMPARE(editor->lblSection[1]->text(), QStringLiteral("左地･高"));
    QCOMPARE(editor->lblSection[2]->text(), QStringLiteral("車　道"));
    QCOMPARE(editor->lblSection[3]->text(), QStringLiteral("車　道"));

    clickOn(editor->cmdNext);
    QCOMPARE(editor->windowTitle(), QStringLiteral("縦断基準　　[LL ～ RR]"));
    QVERIFY(editor->lblFH[3]->isVisible());
    QCOMPARE(editor->lblFH[3]->text(), QStringLiteral("CL"));
    QCOMPARE(editor->lblLineName[3]->text(), QStringLiteral("CL"));
    QVERIFY(!editor->lblFH[2]->isVisible());
    // The first line with a reference becomes current.
    QCOMPARE(heightsEditor().CurrentPos, int16_t(3));

    clickOn(editor->cmdNext);
    QCOMPARE(editor->windowTitle(), QStringLiteral("勾配、立ち上り　　[LL ～ RR]"));
    QCOMPARE(editor->cmdNext->text(), QStringLiteral("完了"));
    QVERIFY(editor->lblCant[1]->isVisible() && editor->lblCant[3]->isVisible());
    QCOMPARE(editor->lblCant[1]->text(), QStringLiteral("-2"));
    QCOMPARE(editor->lblCant[2]->text(), QStringLiteral("2"));
    QCOMPARE(editor->lblCant[3]->text(), QStringLiteral("-2"));
    QCOMPARE(arrowOf(editor->picCant[1]), QStringLiteral("right"));
    QCOMPARE(arrowOf(editor->picCant[2]), QStringLiteral("left"));
    QCOMPARE(arrowOf(editor->picCant[3]), QStringLiteral("right"));
    QVERIFY(editor->lblHeight[1]->isVisible());
    QCOMPARE(editor->lblHeight[1]->text(), QStringLiteral("0.2"));
    QVERIFY(!editor->lblHeight[2]->isVisible());

    // Back to the first step: no question.
    session.boxes.clear();
    clickOn(editor->cmdReturn);
    clickOn(editor->cmdReturn);
    QCOMPARE(editor->WizardStep, int16_t(1));
    QVERIFY(session.boxes.shown.empty());
    QTest::mouseClick(editor->lblSection[1], Qt::LeftButton);
    QCOMPARE(heightsEditor().CurrentPos, int16_t(1));
    session.boxes.answers = {MsgAnswer::Ok};
    clickOn(editor->cmdSecDelete);
    QCOMPARE(session.boxes.texts(),
             QStringList{QStringLiteral("ライン \"SL\" からライン \"LL\" の左地覆・高欄区間を削除します。")});
    QCOMPARE(shownBoxes(editor, 4), (QStringList{"LL", "CL", "RR", "<hidden>"}));
    clickOn(editor->cmdNext);
    clickOn(editor->cmdNext);
    session.boxes.clear();
    session.boxes.answers = {MsgAnswer::Ok};
    clickOn(editor->cmdNext);
    QCOMPARE(session.boxes.texts(),
             QStringList{QStringLiteral("高さのデータを確定します。現在の設定でよろしければ、ＯＫボタンを押して下さい。")});
    qxtest::DefinitionSession::settle();
    QVERIFY(!frmSection::instance());
    QVERIFY(list->isVisible());
    clickOn(list->Command1[0]);
    qxtest::DefinitionSession::settle();
    QVERIFY(!frm_odangroup::instance());

    const qxtest::StoredGroup g = qxtest::storedGroup(1);
    QCOMPARE(g.result, 0);
    QCOMPARE(g.lines, (QStringList{"LL", "CL", "RR"}));
    QCOMPARE(g.kinds, (QList<int32_t>{3, 3}));
    QCOMPARE(g.record.lineSlots[1].vertical.trimmed(), QStringLiteral("CL"));
    QVERIFY(qAbs(qxtest::heightAt("LL", "S25") - 48.393828) < 1e-6);
    QCOMPARE(session.snapshots(), snapshotsBefore + 1);
    QVERIFY(qxtest::lockFree());
  }

  // Heights edited and not yet confirmed in the list: the window's close box
  // and "新規作成" both ask the list's question; キャンセル keeps the program,
  // the data set and the list, whose "確定" then stores the edit.
  void aRefusedCloseOfTheListKeepsTheProgram() {
    const struct {
      const char* command;
    } cases[] = {{"close box"}, {"mnuNewFile"}};
    const QString question = QStringLiteral(
        "高さのデータが入力されましたが、このまま終了してよろしいですか？\r\n"
        "このまま終了すると今回入力した高さのデータは無効となります。");
    for (const auto& c : cases) {
      qxtest::HeightsSession session;
      frm_odangroup* list = session.openList();
      QVERIFY(list);
      QVERIFY(qxtest::finishGroupOneWithoutItsCurb(session, list));
      const QString dataFile = session.window->DataFileName();

      session.boxes.clear();
      session.boxes.answers.clear();
      // The main window's own question about unsaved data, when it asks one: go on.
      if (qx().GETSTATUS() != 0) session.boxes.answers.push_back(QLatin1String(c.command) == "close box" ? MsgAnswer::Ok
                                                                                                       : MsgAnswer::Yes);
      session.boxes.answers.push_back(MsgAnswer::Cancel);
      if (QLatin1String(c.command) == "close box")
        QVERIFY2(!session.window->close(), c.command);
      else
        session.window->menuItem(QLatin1String(c.command))->trigger();
      qxtest::DefinitionSession::settle();
      QVERIFY2(session.boxes.texts().contains(question), c.command);
      QVERIFY2(!session.window->programEnded(), c.command);
      QVERIFY2(frm_odangroup::instance() == list && list->isVisible(), c.command);
      QCOMPARE(session.window->DataFileName(), dataFile);

      clickOn(list->Command1[0]);
      qxtest::DefinitionSession::settle();
      QVERIFY(!frm_odangroup::instance());
      const qxtest::StoredGroup g = qxtest::storedGroup(1);
      QCOMPARE(g.result, 0);
      QCOMPARE(g.lines, (QStringList{"LL", "CL", "RR"}));
    }
  }

  // The section editor's close box leaves as its "ｷｬﾝｾﾙ" does, on every
  // step: the same question after an edit, nothing stored, the group list
  // (or the template's list) shown again, a group just added withdrawn, and
  // the lock of the heights working set given back when the list closes.
  // キャンセル in the question keeps the editor as it was.
  void theCloseBoxLeavesAsCancelOnEveryStep() {
    const QString question = QStringLiteral(
        "データが入力されましたが、このまま高さの入力を終了してよろしいですか？\r\n"
        "終了する場合、今回入力した高さのデータは無効となります。");
    const struct {
      const char* way;    // "ｷｬﾝｾﾙ" or "close box"
      bool newGroup;      // a group added through the template, else group 1 modified
      int step;           // the step the editor is left from
      bool edited;        // a section deleted (a line named for a new group) first
      MsgAnswer answer;   // to the question
    } cases[] = {
        {"ｷｬﾝｾﾙ", false, 1, true, MsgAnswer::Ok},      {"close box", false, 1, true, MsgAnswer::Ok},
        {"close box", false, 2, true, MsgAnswer::Ok},  {"close box", false, 3, true, MsgAnswer::Ok},
        {"close box", false, 1, false, MsgAnswer::Ok}, {"close box", false, 3, false, MsgAnswer::Ok},
        {"close box", false, 2, true, MsgAnswer::Cancel},
        {"ｷｬﾝｾﾙ", true, 1, true, MsgAnswer::Ok},       {"close box", true, 1, true, MsgAnswer::Ok},
        {"close box", true, 1, false, MsgAnswer::Ok},
    };
    for (const auto& c : cases) {
      const QByteArray what = QByteArray(c.way) + (c.newGroup ? " new group" : " group 1") + " step " +
                              QByteArray::number(c.step) + (c.edited ? " edited" : "") +
                              (c.answer == MsgAnswer::Cancel ? " kept" : "");
      qxtest::HeightsSession session;
      frm_odangroup* list = session.openList();
      QVERIFY(list);
      frmSection* editor = nullptr;
      if (c.newGroup) {
        clickOn(list->Command2[4]);
        auto* templ = qxtest::shownForm<frmNewCross>();
        QVERIFY(templ);
        clickOn(templ->Command1[1]);
        editor = frmSection::instance();
        QVERIFY(editor);
        if (c.edited) qxtest::typeLine(editor, 1, QStringLiteral("LL"));
      } else {
        editor = session.modify(list);
        QVERIFY(editor);
        if (c.edited) qxtest::deleteTheFirstSection(session, editor);
        for (int step = 1; step < c.step; ++step) clickOn(editor->cmdNext);
      }
      QVERIFY2(editor->WizardStep == c.step, what);
      QVERIFY2(!list->isVisible(), what);

      session.boxes.clear();
      session.boxes.answers = {c.answer};
      if (QLatin1String(c.way) == "close box")
        editor->close();
      else
        clickOn(editor->cmdCancel);
      qxtest::DefinitionSession::settle();
      QVERIFY2(session.boxes.texts() == (c.edited ? QStringList{question} : QStringList{}), what);
      if (c.answer == MsgAnswer::Cancel) {
        QVERIFY2(frmSection::instance() == editor && editor->isVisible(), what);
        QVERIFY2(editor->WizardStep == c.step, what);
        QVERIFY2(!list->isVisible(), what);
        session.boxes.answers = {MsgAnswer::Ok};
        clickOn(editor->cmdCancel);
        qxtest::DefinitionSession::settle();
      }
      QVERIFY2(!frmSection::instance(), what);
      QVERIFY2(list->isVisible(), what);
      QVERIFY2(frm_odangroup::instance() == list, what);
      QCOMPARE(qx().GETVGCGCHANGEFLAG(), 0);
      // A group just added is withdrawn; group 1 keeps its row.
      QCOMPARE(list->Label1[1]->text(), QStringLiteral("LL ～ RR"));
      QCOMPARE(list->Label1[2]->text(), QString());
      QVERIFY2(list->isSelectedColour(1), what);
      // The list closes without a question and gives the lock back: "高さ..."
      // and the vertical alignment open again.
      session.boxes.clear();
      clickOn(list->Command1[1]);
      qxtest::DefinitionSession::settle();
      QVERIFY2(session.boxes.shown.empty(), what);
      QVERIFY2(!frm_odangroup::instance(), what);
      QVERIFY2(qxtest::lockFree(), what);
      QCOMPARE(qxtest::storedGroup(1).kinds, (QList<int32_t>{1, 3, 3}));
      list = session.openList();
      QVERIFY2(list && session.boxes.shown.empty(), what);
    }
  }

  // A group finished in the section editor ("完了", OK) but not yet
  // confirmed in the group list is asked about whenever the data set goes,
  // whether the list is shown or hidden (under a second editor, or left
  // hidden as the editor's close box used to leave it): "QUIMBLEXの終了",
  // "新規作成" and "開く" ask the list's question. キャンセル keeps the program,
  // the data set and the list, shown; its "確定" then stores the edit, and
  // "上書き保存" writes it into the file.
  void anUnconfirmedGroupIsAskedAboutWhenTheDataSetGoes() {
    const QString question = QStringLiteral(
        "高さのデータが入力されましたが、このまま終了してよろしいですか？\r\n"
        "このまま終了すると今回入力した高さのデータは無効となります。");
    const char* commands[] = {"mnuEndAll", "mnuNewFile", "mnuOpenFile"};
    const char* lists[] = {"shown", "under an editor", "hidden"};
    for (const char* command : commands) {
      for (const char* listState : lists) {
        const QByteArray what = QByteArray(command) + ", list " + listState;
        qxtest::HeightsSession session;
        const QString dataFile = session.window->DataFileName();
        frm_odangroup* list = session.openList();
        QVERIFY(list);
        QVERIFY2(qxtest::finishGroupOneWithoutItsCurb(session, list), what);
        if (QLatin1String(listState) == "under an editor") {
          QVERIFY2(session.modify(list) && !list->isVisible(), what);
        } else if (QLatin1String(listState) == "hidden") {
          list->hide();
        }

        session.boxes.clear();
        session.boxes.answers.clear();
        // The main window's own question about unsaved data, when it asks one: go on.
        if (qx().GETSTATUS() != 0)
          session.boxes.answers.push_back(QLatin1String(command) == "mnuEndAll" ? MsgAnswer::Ok : MsgAnswer::Yes);
        session.boxes.answers.push_back(MsgAnswer::Cancel);
        const FileDialogHandler previous = SetFileDialogHandler([dataFile](const FileDialogRequest&, bool& readOnly) {
          readOnly = false;
          return dataFile;
        });
        session.window->menuItem(QLatin1String(command))->trigger();
        SetFileDialogHandler(previous);
        qxtest::DefinitionSession::settle();
        QVERIFY2(session.boxes.texts().contains(question), what);
        QVERIFY2(!session.window->programEnded(), what);
        QVERIFY2(frm_odangroup::instance() == list && list->isVisible(), what);
        QVERIFY2(!frmSection::instance(), what);
        QCOMPARE(session.window->DataFileName(), dataFile);
        QCOMPARE(qx().GETVGCGCHANGEFLAG(), 1);

        clickOn(list->Command1[0]);
        qxtest::DefinitionSession::settle();
        QVERIFY2(!frm_odangroup::instance(), what);
        QCOMPARE(qxtest::storedGroup(1).lines, (QStringList{"LL", "CL", "RR"}));
        session.boxes.clear();
        session.window->menuItem(QStringLiteral("mnuSaveFile"))->trigger();
        QVERIFY2(session.boxes.shown.empty(), what);
        // The file read anew holds the edit.
        session.window->menuItem(QStringLiteral("mnuNewFile"))->trigger();
        QVERIFY2(session.boxes.shown.empty(), what);
        session.window->DataFileOpen(dataFile);
        QCOMPARE(session.window->DataFileName(), dataFile);
        const qxtest::StoredGroup g = qxtest::storedGroup(1);
        QCOMPARE(g.lines, (QStringList{"LL", "CL", "RR"}));
        QCOMPARE(g.kinds, (QList<int32_t>{3, 3}));
      }
    }
  }

  // A change of the list alone (a deletion, a new order, a new name) is
  // unconfirmed input as well: closing the main window asks the list's
  // question, キャンセル keeps the program and the list, and "確定" then
  // stores the list as changed. The groups fixture lists "LL ～ RR" and four
  // groups "G1 ～ G2".
  void aChangedListIsAskedAboutAtExit() {
    const struct {
      const char* change;
      QStringList expected;  // the five rows after the change, the first one selected
    } cases[] = {
        {"ｸﾞﾙｰﾌﾟ削除", {"G1 ～ G2", "G1 ～ G2", "G1 ～ G2", "G1 ～ G2", ""}},
        {"後へ移動", {"G1 ～ G2", "LL ～ RR", "G1 ～ G2", "G1 ～ G2", "G1 ～ G2"}},
        {"ｸﾞﾙｰﾌﾟ名変更", {"NEW NAME", "G1 ～ G2", "G1 ～ G2", "G1 ～ G2", "G1 ～ G2"}},
    };
    const QString question = QStringLiteral(
        "高さのデータが入力されましたが、このまま終了してよろしいですか？\r\n"
        "このまま終了すると今回入力した高さのデータは無効となります。");
    const auto rows = [](const frm_odangroup* list) {
      QStringList texts;
      for (int i = 1; i <= 5; ++i) texts << list->Label1[size_t(i)]->text();
      return texts;
    };
    for (const auto& c : cases) {
      qxtest::HeightsSession session(QStringLiteral("heights_groups.qxa"));
      frm_odangroup* list = session.openList();
      QVERIFY(list);
      QCOMPARE(rows(list), (QStringList{"LL ～ RR", "G1 ～ G2", "G1 ～ G2", "G1 ～ G2", "G1 ～ G2"}));
      const QString change = QString::fromUtf8(c.change);
      if (change == QStringLiteral("ｸﾞﾙｰﾌﾟ削除")) {
        session.boxes.answers = {MsgAnswer::Yes};
        clickOn(list->Command2[5]);
      } else if (change == QStringLiteral("後へ移動")) {
        clickOn(list->Command2[3]);
      } else {
        clickOn(list->Command2[1]);
        frm_ognameinput* input = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets())
          if (auto* shown = qobject_cast<frm_ognameinput*>(widget); shown && shown->isVisible()) input = shown;
        QVERIFY(input);
        input->Text1->setText(QStringLiteral("NEW NAME"));
        clickOn(input->Command1[0]);
      }
      qxtest::DefinitionSession::settle();
      QCOMPARE(rows(list), c.expected);
      QCOMPARE(qx().GETVGCGCHANGEFLAG(), 0);

      session.boxes.clear();
      if (qx().GETSTATUS() != 0) session.boxes.answers.push_back(MsgAnswer::Ok);
      session.boxes.answers.push_back(MsgAnswer::Cancel);
      QVERIFY2(!session.window->close(), c.change);
      qxtest::DefinitionSession::settle();
      QVERIFY2(session.boxes.texts().contains(question), c.change);
      QVERIFY2(!session.window->programEnded(), c.change);
      QVERIFY2(frm_odangroup::instance() == list && list->isVisible(), c.change);

      clickOn(list->Command1[0]);
      qxtest::DefinitionSession::settle();
      QVERIFY(!frm_odangroup::instance());
      list = session.openList();
      QVERIFY(list);
      QCOMPARE(rows(list), c.expected);
      clickOn(list->Command1[1]);
      qxtest::DefinitionSession::settle();
    }
  }

  // A lane inserted between LL and CL: its new line lands at its position.
  void anInsertedLaneIsStoredAtItsPosition() {
    qxtest::HeightsSession session;
    frm_odangroup* list = session.openList();
    frmSection* editor = session.modify(list);
    QVERIFY(editor);
    qxtest::typeLine(editor, 3, QString());  // the focus on line position 3
    QCOMPARE(heightsEditor().CurrentPos, int16_t(3));
    qxtest::typeLine(editor, 3, QStringLiteral("CL"));
    clickOn(editor->cmdCarLaneInsert);
    QCOMPARE(shownBoxes(editor, 6), (QStringList{"SL", "LL", "", "CL", "RR", "<hidden>"}));
    qxtest::typeLine(editor, 3, QStringLiteral("G1"));
    qxtest::finishSteps(session, editor);
    clickOn(list->Command1[0]);
    qxtest::DefinitionSession::settle();
    const qxtest::StoredGroup g = qxtest::storedGroup(1);
    QCOMPARE(g.lines, (QStringList{"SL", "LL", "G1", "CL", "RR"}));
    QCOMPARE(g.kinds, (QList<int32_t>{1, 3, 3, 3}));
  }

  // A new group: the template, back to it, names, the missing reference,
  // and the withdrawal when the editor is cancelled.
  void aNewGroupFromTheTemplateIsWithdrawnOnCancel() {
    qxtest::HeightsSession session;
    frm_odangroup* list = session.openList();
    clickOn(list->Command2[4]);
    auto* templ = qxtest::shownForm<frmNewCross>();
    QVERIFY(templ);
    QCOMPARE(list->Label1[2]->text(), QStringLiteral("group2"));
    QVERIFY(!list->isVisible());
    QVERIFY(templ->L.CarLane[1]->isChecked() && templ->L.CarLane[2]->isChecked());
    clickOn(templ->Command1[1]);
    frmSection* editor = frmSection::instance();
    QVERIFY(editor && editor->isVisible());
    QVERIFY(!templ->isVisible());
    QCOMPARE(editor->windowTitle(), QStringLiteral("ライン名入力、区間構成　　[group2]"));
    QCOMPARE(shownBoxes(editor, 4), (QStringList{"", "", "", "<hidden>"}));
    // Back at once: no question, the template again.
    session.boxes.clear();
    clickOn(editor->cmdReturn);
    qxtest::DefinitionSession::settle();
    QVERIFY(session.boxes.shown.empty());
    QVERIFY(templ->isVisible());
    QVERIFY(!frmSection::instance());
    clickOn(templ->Command1[1]);
    editor = frmSection::instance();
    QVERIFY(editor);
    qxtest::typeLine(editor, 1, QStringLiteral("LL"));
    qxtest::typeLine(editor, 2, QStringLiteral("CL"));
    qxtest::typeLine(editor, 3, QStringLiteral("RR"));
    clickOn(editor->cmdNext);
    QCOMPARE(editor->WizardStep, int16_t(2));
    session.boxes.clear();
    clickOn(editor->cmdNext);
    QCOMPARE(session.boxes.texts(),
             QStringList{QStringLiteral("ライン \"LL\" からライン \"RR\" の車道区間に縦断基準がありません。")});
    QCOMPARE(editor->WizardStep, int16_t(2));
    session.boxes.clear();
    session.boxes.answers = {MsgAnswer::Ok};
    clickOn(editor->cmdCancel);
    QCOMPARE(session.boxes.texts(),
             QStringList{QStringLiteral("データが入力されましたが、このまま高さの入力を終了してよろしいですか？\r\n"
                                        "終了する場合、今回入力した高さのデータは無効となります。")});
    qxtest::DefinitionSession::settle();
    QVERIFY(!frmSection::instance());
    QVERIFY(list->isVisible());
    QCOMPARE(list->Label1[2]->text(), QString());
    QVERIFY(list->isSelectedColour(1));
    QCOMPARE(heightsEditor().SelectedGroupPos, int16_t(1));
    QCOMPARE(heightsEditor().GroupTable[2].number, 0);
    clickOn(list->Command1[1]);
    qxtest::DefinitionSession::settle();
    QVERIFY(qxtest::lockFree());
  }

  // A group added and withdrawn at its template, then group 1 opened by a
  // double-click: the editor draws group 1's own slopes and rises, as
  // "ｸﾞﾙｰﾌﾟ修正" does, and "ｷｬﾝｾﾙ" keeps its row and its data.
  void aStoredGroupOpenedAfterAnAddedOneStaysWhole() {
    qxtest::HeightsSession session;
    frm_odangroup* list = session.openList();
    QVERIFY(list);
    // What the third step shows: the composition picture and the slope arrows.
    const auto slopeStep = [](frmSection* editor) {
      clickOn(editor->cmdNext);
      clickOn(editor->cmdNext);
      QStringList arrows;
      for (int j = 1; j <= 3; ++j) arrows << arrowOf(editor->picCant[size_t(j)]);
      return std::make_pair(editor->PicAll->grab().toImage(), arrows);
    };
    frmSection* editor = session.modify(list);
    QVERIFY(editor);
    const auto [picture, arrows] = slopeStep(editor);
    QCOMPARE(arrows, (QStringList{"right", "left", "right"}));
    clickOn(editor->cmdCancel);
    qxtest::DefinitionSession::settle();

    clickOn(list->Command2[4]);
    auto* templ = qxtest::shownForm<frmNewCross>();
    QVERIFY(templ);
    clickOn(templ->Command1[2]);
    qxtest::DefinitionSession::settle();
    QVERIFY(list->isVisible());
    QCOMPARE(list->Label1[2]->text(), QString());

    QTest::mouseDClick(list->Label1[1], Qt::LeftButton);
    editor = frmSection::instance();
    QVERIFY(editor && editor->isVisible());
    QCOMPARE(editor->windowTitle(), QStringLiteral("ライン名入力、区間構成　　[LL ～ RR]"));
    const auto [again, arrowsAgain] = slopeStep(editor);
    QCOMPARE(arrowsAgain, arrows);
    QVERIFY(again == picture);
    session.boxes.clear();
    clickOn(editor->cmdCancel);
    qxtest::DefinitionSession::settle();
    QVERIFY(session.boxes.shown.empty());
    QVERIFY(list->isVisible());
    QCOMPARE(list->Label1[1]->text(), QStringLiteral("LL ～ RR"));
    clickOn(list->Command1[0]);
    qxtest::DefinitionSession::settle();
    QVERIFY(!frm_odangroup::instance());
    QCOMPARE(qxtest::storedGroup(1).kinds, (QList<int32_t>{1, 3, 3}));
  }

  // The library refuses the new group (its vertical line does not exist):
  // the editor stays, and leaving it withdraws the group.
  void aRefusedGroupIsWithdrawnWhenTheEditorIsLeft() {
    qxtest::HeightsSession session;
    frm_odangroup* list = session.openList();
    clickOn(list->Command2[4]);
    auto* templ = qxtest::shownForm<frmNewCross>();
    QVERIFY(templ);
    clickOn(templ->Command1[1]);
    frmSection* editor = frmSection::instance();
    QVERIFY(editor);
    qxtest::typeLine(editor, 1, QStringLiteral("LL"));
    qxtest::typeLine(editor, 2, QStringLiteral("CL"));
    qxtest::typeLine(editor, 3, QStringLiteral("RR"));
    // A reference on the middle line that names no vertical line.
    HeightsEditorState& s = heightsEditor();
    s.FH_LINE[size_t(s.Idx_FH_LINE[2])].vertical = QStringLiteral("G1   ");
    clickOn(editor->cmdNext);
    clickOn(editor->cmdNext);
    QCOMPARE(editor->WizardStep, int16_t(3));
    session.boxes.clear();
    session.boxes.answers = {MsgAnswer::Ok};
    clickOn(editor->cmdNext);
    QVERIFY(session.boxes.texts().contains(QStringLiteral("横断ﾃﾞｰﾀ設定失敗")));
    QCOMPARE(editor->Finished, int16_t(0));
    QVERIFY(editor->isVisible());
    session.boxes.answers = {MsgAnswer::Ok};
    clickOn(editor->cmdCancel);
    qxtest::DefinitionSession::settle();
    QVERIFY(list->isVisible());
    QCOMPARE(list->Label1[2]->text(), QString());
    QCOMPARE(heightsEditor().GroupTable[2].number, 0);
    clickOn(list->Command1[1]);
  }

  // The first step's checks in one box; the line definition command.
  void theFirstStepChecksNamesInOneBox() {
    qxtest::HeightsSession session(QStringLiteral("heights_groups.qxa"));
    frm_odangroup* list = session.openList();
    QVERIFY(list);
    frmSection* editor = session.modify(list);
    QVERIFY(editor);
    clickOn(editor->cmdSecDelete);  // position 1: the left curb goes
    qxtest::typeLine(editor, 1, QStringLiteral("ZZ"));
    qxtest::typeLine(editor, 2, QStringLiteral("LL"));
    qxtest::typeLine(editor, 3, QStringLiteral("LL"));
    session.boxes.clear();
    clickOn(editor->cmdNext);
    QCOMPARE(session.boxes.texts(),
             QStringList{QStringLiteral("名前がラインとして認識できない、または、データを設定していないラインがあります。\r\n"
                                        "ライン名 \"LL\" が重複しています。")});
    QCOMPARE(editor->WizardStep, int16_t(1));

    // A cross's name.
    qxtest::typeLine(editor, 1, QStringLiteral("KX"));
    session.boxes.clear();
    clickOn(editor->cmdLineSetting);
    QCOMPARE(session.boxes.texts(), QStringList{QStringLiteral("選択した名称は、クロスとして設定されています。")});
    // A line whose name other names' bytes also hold: its own dialog.
    qxtest::typeLine(editor, 1, QStringLiteral("ABCDE"));
    session.boxes.clear();
    clickOn(editor->cmdLineSetting);
    qxtest::DefinitionSession::settle();
    QVERIFY(session.boxes.shown.empty());
    QVERIFY(!editor->isVisible());
    bool opened = false;
    for (QWidget* w : QApplication::topLevelWidgets()) opened = opened || (w->objectName() == QStringLiteral("frmDokuritu") && w->isVisible());
    QVERIFY(opened);
    QCOMPARE(editor->ReturnFrom, int16_t(3));
  }
};

QX_TEST_MAIN_ON_SCREEN(TestHeightsEditor, 1280, 900)
#include "test_heights_editor.moc"
