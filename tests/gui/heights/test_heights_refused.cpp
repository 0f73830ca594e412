// Heights entered and confirmed in the bridge-length program, which does not
// keep them: the store is refused with the box that says so, and the
// refusal leaves everything as it was. The data set saves as before, no step
// is taken, 新規作成 finds nothing unsaved, and the heights list still holds
// what the user entered: a second 確定 is refused in the same words (it
// does not close the list as if nothing had been entered), and 取消 asks
// before it drops the entries. The automatic redraw on and off.
#include <QAction>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "all_forms.h"
#include "heights_editor_session.h"

using namespace qxgui;
using qxtest::clickOn;

namespace {

const QString kRefused =
    QStringLiteral("このデータは線形計算プログラムで設定します。橋長決定プログラムでは保存できません。");
const QString kDropEntries = QStringLiteral(
    "高さのデータが入力されましたが、このまま終了してよろしいですか？\r\n"
    "このまま終了すると今回入力した高さのデータは無効となります。");
const QString kUnsaved = QStringLiteral("ﾃﾞｰﾀは保存されていません。処理を続けますか。");

struct Session : qxtest::HeightsSession {
  Session() : HeightsSession(QStringLiteral("bridge_length_bare_road.qxa"), {}, RegisterAllForms) {}
  ~Session() { closeOpenWindows(); }
  // 上書き保存: the file's bytes, the boxes of the save forgotten.
  QByteArray save() {
    const QByteArray bytes = saveFile();
    boxes.clear();
    return bytes;
  }
  // The boxes 新規作成 shows, a question answered with いいえ (the data
  // set kept).
  QStringList newFileQuestions() {
    boxes.clear();
    boxes.answers = {MsgAnswer::No};
    window->menuItem(QStringLiteral("mnuNewFile"))->trigger();
    settle();
    const QStringList shown = boxes.texts();
    boxes.clear();
    boxes.answers.clear();
    return shown;
  }
};

// A new group on the bare road entered as a user enters it: the template
// with the curb, the lines, CL's profile as its reference, the slopes, and
// 完了 with OK. True when the list is shown again with the group.
bool EnterANewGroup(Session& s, frm_odangroup* list) {
  frmSection* editor = qxtest::newCurbAndLanesGroup(list, qxtest::kBareRoadLines);
  if (!editor) return false;
  clickOn(editor->cmdNext);
  FRM_FHKIJUN* choice = qxtest::openChoice(editor, 3);
  if (!choice) return false;
  clickOn(choice->Option1[1]);
  clickOn(choice->Command2);
  auto* reference = qxtest::shownForm<frmJyudan>();
  if (!reference) return false;
  qxtest::typeProfile(reference);
  clickOn(reference->Command2[1]);
  Session::settle();
  clickOn(choice->Command1[1]);
  Session::settle();
  clickOn(editor->cmdNext);
  qxtest::confirmSlope(editor, 1, QStringLiteral("-2"), QStringLiteral("0.2"));
  qxtest::confirmSlope(editor, 2, QStringLiteral("2"));
  qxtest::confirmSlope(editor, 3, QStringLiteral("-2"));
  s.boxes.answers = {MsgAnswer::Ok};
  clickOn(editor->cmdNext);
  Session::settle();
  return list->isVisible() && !frmSection::instance();
}

}  // namespace

class TestHeightsRefused : public QObject {
  Q_OBJECT

 private slots:
  void aRefusedStoreLeavesEverythingAsItWas() {
    for (const bool redraw : {true, false}) {
      qxtest::BridgeLengthProgram program;
      Session s;
      QVERIFY2(s.startBoxes.isEmpty(), qPrintable(s.startBoxes.join(QLatin1Char('|'))));
      s.setRedraw(redraw);
      const QByteArray before = s.save();
      const int steps = s.snapshots();
      frm_odangroup* list = s.openList();
      QVERIFY(list);
      QVERIFY(EnterANewGroup(s, list));
      QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral(
                                    "高さのデータを確定します。現在の設定でよろしければ、ＯＫボタンを押して下さい。")});
      s.boxes.clear();
      // 確定: refused.
      clickOn(list->Command1[0]);
      Session::settle();
      const QStringList refused = s.boxes.texts();
      QVERIFY2(!refused.isEmpty() && refused.front() == kRefused, qPrintable(refused.join(QLatin1Char('|'))));
      QVERIFY(list->isVisible());
      // 確定 again: refused the same way, the entries not dropped unasked.
      s.boxes.clear();
      clickOn(list->Command1[0]);
      Session::settle();
      QCOMPARE(s.boxes.texts(), refused);
      QVERIFY(list->isVisible());
      // 取消 asks first; キャンセル keeps the list, OK drops the entries.
      for (const MsgAnswer answer : {MsgAnswer::Cancel, MsgAnswer::Ok}) {
        s.boxes.clear();
        s.boxes.answers = {answer};
        clickOn(list->Command1[1]);
        Session::settle();
        QCOMPARE(s.boxes.texts(), QStringList{kDropEntries});
        QCOMPARE(Session::shown<frm_odangroup>() == list, answer == MsgAnswer::Cancel);
      }
      s.boxes.clear();
      // The data set as it was saved: no step, the same save, and
      // 新規作成 has nothing unsaved to ask about.
      QCOMPARE(s.snapshots(), steps);
      QVERIFY(!s.undoOn());
      const QByteArray after = s.savedDataSet();
      QVERIFY2(after == before, qPrintable(qxtest::firstDifference(before, after)));
      QCOMPARE(s.newFileQuestions(), QStringList());
    }
  }
};

QTEST_MAIN(TestHeightsRefused)
#include "test_heights_refused.moc"
