// The frame of the cross-line dialogs against the real library: the checks
// when a box is left and on confirm, the pairs of names that must differ in
// each dialog's order, the texts of the twins, the cross limit, the kind of
// a stored cross, the delete and the refresh switched off.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "cross_frame_session.h"
#include "crosses/cross_forms.h"
#include "crosses/cset_dialogs.h"
#include "crosses/frm_gen_shift.h"
#include "definition_session.h"
#include "foundation/call_layer.h"
#include "foundation/library_binding.h"
#include "foundation/definition_dispatch.h"
#include "foundation/definition_records.h"
#include "foundation/gui_state.h"
#include "foundation/message_box.h"
#include "foundation/settings.h"
#include "mainwindow/mdi_form1.h"

using namespace qxgui;
using qxtest::clickOn;
using qxtest::typeInto;

namespace {

struct Session : qxtest::CrossFrameSession {
  using CrossFrameSession::CrossFrameSession;

  // A cross stored through the dialog of the menu item.
  void store(const char* menu, const char* form, const QStringList& boxes) {
    CrossLineForm* dialog = open(menu, form);
    for (int i = 0; i < boxes.size(); ++i) typeInto(dialog->Text1(i + 1), boxes[i]);
    clickOn(dialog->Command2[1]);
    settle();
  }
};

// A click into another control: the box left, its refusal settled.
void clickInto(QWidget* control) {
  QTest::mouseClick(control, Qt::LeftButton);
  QCoreApplication::processEvents();
}

void setBoxes(CrossLineForm* form, const QStringList& texts) {
  for (int i = 0; i < texts.size(); ++i) form->Text1(i + 1)->setText(texts[i]);
}

QString joined(const qxtest::MessageRecorder& boxes) { return boxes.texts().join('|'); }

// The cross names of the output range.
QStringList listedCrosses() {
  TextArg names(kCrossNameBufferBytes), titles(kMostCrosses * 32);
  int32_t count = 0;
  if (qx().GETCPRT(names.data(), titles.data(), &count) != 0) return {};
  QStringList listed;
  const QByteArray bytes(names.data(), kCrossNameBufferBytes);
  for (int i = 1; i <= count; ++i) listed << NameSlot(bytes, i).trimmed();
  return listed;
}

}  // namespace

class TestCrossFrame : public QObject {
  Q_OBJECT

 private slots:
  // The confirm's checks before anything is stored: the first refused box,
  // then the first pair of equal names, in each dialog's order.
  void confirmChecksInOrder() {
    const struct {
      const char* menu;
      const char* form;
      QStringList boxes;
      const char* message;
      int focus;
    } cases[] = {
        // One line by distance: the empty boxes (named by their fields), then the pairs 9 .. 15.
        {"mnu1LineIdou", "frm1LineIdou", {"", "", "", "", "", ""}, "設定ｸﾛｽ名の入力に誤りがあります。", 1},
        {"mnu1LineIdou", "frm1LineIdou", {"P1", "", "P3", "P4", "1"}, "移動用ﾗｲﾝ名の入力に誤りがあります。", 2},
        {"mnu1LineIdou", "frm1LineIdou", {"P1", "P2", "P3", "", "1"}, "方向ｸﾛｽ名の入力に誤りがあります。", 4},
        {"mnu1LineIdou", "frm1LineIdou", {"P1", "P2", "P3", "P4", "1.2.3"}, "移動距離の入力に誤りがあります。", 5},
        {"mnu1LineIdou", "frm1LineIdou", {"P1", "P2", "P3", "P4", "1", "Q9"}, "傾きの指定用ｸﾛｽ名が未定義のｸﾛｽ名です。", 6},
        {"mnu1LineIdou", "frm1LineIdou", {"X", "X", "X", "X", "1", "K50"}, "設定ｸﾛｽと基準ｸﾛｽが同名です。", 3},
        {"mnu1LineIdou", "frm1LineIdou", {"K50", "K50", "P3", "K50", "1", "K50"}, "設定ｸﾛｽと傾き指定ｸﾛｽが同名です。", 6},
        {"mnu1LineIdou", "frm1LineIdou", {"P1", "P1", "P3", "P1", "1"}, "設定ｸﾛｽと移動用ﾗｲﾝが同名です。", 2},
        {"mnu1LineIdou", "frm1LineIdou", {"P1", "P2", "P3", "P1", "1"}, "設定ｸﾛｽと方向ｸﾛｽが同名です。", 4},
        {"mnu1LineIdou", "frm1LineIdou", {"P1", "P2", "P2", "P2", "1"}, "移動用ﾗｲﾝと基準ｸﾛｽが同名です。", 2},
        {"mnu1LineIdou", "frm1LineIdou", {"P1", "P2", "P3", "P2", "1"}, "移動用ﾗｲﾝと方向ｸﾛｽが同名です。", 2},
        {"mnu1LineIdou", "frm1LineIdou", {"P1", "P2", "P3", "P3", "1", "K50"}, "基準ｸﾛｽと方向ｸﾛｽが同名です。", 3},
        // Its twin writes "ライン" and has its own slope text.
        {"mnu1lhiido", "frm1LhiIdou", {"P1", "", "P3", "P4", "1"}, "移動用ライン名の入力に誤りがあります。", 2},
        {"mnu1lhiido", "frm1LhiIdou", {"P1", "P2", "P3", "P4", "1", "Q9"}, "傾きの指定用ｸﾛｽ名が未定義です。", 6},
        {"mnu1lhiido", "frm1LhiIdou", {"P1", "P1", "P3", "P4", "1"}, "設定ｸﾛｽと移動用ラインが同名です。", 2},
        {"mnu1lhiido", "frm1LhiIdou", {"P1", "P2", "P2", "P4", "1"}, "移動用ラインと基準ｸﾛｽが同名です。", 2},
        {"mnu1lhiido", "frm1LhiIdou", {"P1", "P2", "P3", "P2", "1"}, "移動用ラインと方向ｸﾛｽが同名です。", 2},
        // Two lines: the ten pairs.
        {"mnu2LineIdou", "frm2LineIdou", {"P1", "P2", "P3", "P4", "P5", "1", ""}, "移動距離２の入力に誤りがあります。", 7},
        {"mnu2LineIdou", "frm2LineIdou", {"X", "X", "P3", "X", "P5", "1", "2"}, "設定ｸﾛｽと基準ｸﾛｽが同名です。", 4},
        {"mnu2LineIdou", "frm2LineIdou", {"P1", "P1", "P3", "P4", "P5", "1", "2"}, "設定ｸﾛｽと移動用ﾗｲﾝ１が同名です。", 2},
        {"mnu2LineIdou", "frm2LineIdou", {"P1", "P2", "P1", "P4", "P5", "1", "2"}, "設定ｸﾛｽと移動用ﾗｲﾝ２が同名です。", 3},
        {"mnu2LineIdou", "frm2LineIdou", {"P1", "P2", "P3", "P4", "P1", "1", "2"}, "設定ｸﾛｽと方向ｸﾛｽが同名です。", 5},
        {"mnu2LineIdou", "frm2LineIdou", {"P1", "P2", "P2", "P4", "P5", "1", "2"}, "移動用ﾗｲﾝ１と移動用ﾗｲﾝ２が同名です。", 2},
        {"mnu2LineIdou", "frm2LineIdou", {"P1", "P2", "P3", "P2", "P5", "1", "2"}, "移動用ﾗｲﾝ１と基準ｸﾛｽが同名です。", 2},
        {"mnu2LineIdou", "frm2LineIdou", {"P1", "P2", "P3", "P4", "P2", "1", "2"}, "移動用ﾗｲﾝ１と方向ｸﾛｽが同名です。", 2},
        {"mnu2LineIdou", "frm2LineIdou", {"P1", "P2", "P3", "P3", "P5", "1", "2"}, "移動用ﾗｲﾝ２と基準ｸﾛｽが同名です。", 3},
        {"mnu2LineIdou", "frm2LineIdou", {"P1", "P2", "P3", "P4", "P3", "1", "2"}, "移動用ﾗｲﾝ２と方向ｸﾛｽが同名です。", 3},
        {"mnu2LineIdou", "frm2LineIdou", {"P1", "P2", "P3", "P4", "P4", "1", "2"}, "基準ｸﾛｽと方向ｸﾛｽが同名です。", 4},
        {"mnu2lhiido", "frm2LHIIdou", {"P1", "P2", "P2", "P4", "P5", "1", "2"}, "移動用ライン１と移動用ライン２が同名です。", 2},
        // The perpendicular calls its intersection cross the base cross.
        {"mnukousui", "frmkousuisen", {"P1", "P2", "P3", "P1", "P5", "1"}, "設定ｸﾛｽと基準ｸﾛｽが同名です。", 4},
        {"mnukousui", "frmkousuisen", {"P1", "P2", "P2", "P4", "P5", "1"}, "交点用ﾗｲﾝと垂線用ﾗｲﾝが同名です。", 2},
        {"mnukousui", "frmkousuisen", {"P1", "P2", "P3", "P4", "P4", "1"}, "基準ｸﾛｽと方向ｸﾛｽが同名です。", 4},
        {"mnuCHeikou", "frmCHeikou", {"P1", "P2", "P3", ""}, "移動量の入力に誤りがあります。", 4},
        {"mnuCHeikou", "frmCHeikou", {"P1", "P2", "P2", "1"}, "基準ｸﾛｽと方向ｸﾛｽが同名です。", 3},
        // The crossing of two lines: its own texts.
        {"mnu2Kouten", "frm2Kouten", {"", "", "", ""}, "設定ｸﾛｽ名が未入力です。", 1},
        {"mnu2Kouten", "frm2Kouten", {"P1", "P2", "P3", ""}, "基準ｸﾛｽ名が未入力です。", 4},
        {"mnu2Kouten", "frm2Kouten", {"P1", "P2", "P3", "P4", "Q9"}, "傾きの指定用ｸﾛｽ名が未定義のｸﾛｽ名です。", 5},
        {"mnu2Kouten", "frm2Kouten", {"P1", "P2", "P3", "P1"}, "設定ｸﾛｽと基準ｸﾛｽは異なる名称でなければいけません。", 4},
        {"mnu2Kouten", "frm2Kouten", {"P1", "P2", "P2", "P4"}, "交点用ﾗｲﾝ１と交点用ﾗｲﾝ２は異なる名称でなければいけません。", 2},
        {"mnu2Kouten", "frm2Kouten", {"P1", "P2", "P3", "P3"}, "交点用ﾗｲﾝ２と基準ｸﾛｽは異なる名称でなければいけません。", 3},
        // The chord shift: names are looked up, so lines and crosses of the data set.
        {"mnuGenShift", "frmGenShift", {"X9", "A", "", "K50", "K150"}, "ﾗｲﾝ名またはｸﾛｽ名が未入力です。", 3},
        {"mnuGenShift", "frmGenShift", {"K75", "A", "B", "K50", "K100", "K75"}, "設定ｸﾛｽと方向ｸﾛｽは異なる名称でなければいけません。", 6},
        {"mnuGenShift", "frmGenShift", {"K50", "A", "B", "K50", "K100", "K50"}, "設定ｸﾛｽと方向ｸﾛｽは異なる名称でなければいけません。", 6},
        {"mnuGenShift", "frmGenShift", {"K50", "A", "B", "K50", "K100"}, "設定ｸﾛｽと第１基準ｸﾛｽは異なる名称でなければいけません。", 4},
        {"mnuGenShift", "frmGenShift", {"K100", "A", "B", "K50", "K100"}, "設定ｸﾛｽと第２基準ｸﾛｽは異なる名称でなければいけません。", 5},
        {"mnuGenShift", "frmGenShift", {"X9", "A", "A", "K50", "K100"}, "ｼﾌﾄの基準ﾗｲﾝとｼﾌﾄの方向ﾗｲﾝは異なる名称でなければいけません。", 2},
        {"mnuGenShift", "frmGenShift", {"A", "A", "B", "K50", "K100"}, "ｼﾌﾄの基準ﾗｲﾝと設定ｸﾛｽは異なる名称でなければいけません。", 2},
        {"mnuGenShift", "frmGenShift", {"B", "A", "B", "K50", "K100"}, "ｼﾌﾄの方向ﾗｲﾝと設定ｸﾛｽは異なる名称でなければいけません。", 3},
        {"mnuGenShift", "frmGenShift", {"X9", "A", "B", "K50", "K50"}, "第１基準ｸﾛｽと第２基準ｸﾛｽは異なる名称でなければいけません。", 4},
    };
    Session s;
    for (const auto& c : cases) {
      CrossLineForm* form = s.open(c.menu, c.form);
      QVERIFY2(form, c.form);
      setBoxes(form, c.boxes);
      // The name as if noted already: no stored definition is offered first.
      form->LastSetName = form->Text1(1)->text();
      clickOn(form->Command2[1]);
      const QString what = QString::fromLatin1(c.form) + QLatin1Char(' ') + c.boxes.join(',') + QLatin1Char(' ');
      QVERIFY2(s.boxes.texts() == QStringList{QString::fromUtf8(c.message)}, qPrintable(what + joined(s.boxes)));
      QCOMPARE(s.boxes.shown[0].title, form->windowTitle());
      QVERIFY2(QApplication::focusWidget() == form->Text1(c.focus), qPrintable(what));
      QVERIFY(form->isVisible());
      s.boxes.clear();
      form->close();
    }
  }

  // Numbers: what the typed check passes and refuses, on leaving and on
  // confirm; leaving for "取消" checks nothing.
  void numbersAndLeaving() {
    Session s;
    for (const char* bad : {"1E100", "1.2.3", "１２"}) {
      CrossLineForm* form = s.open("mnu1LineIdou", "frm1LineIdou");
      typeInto(form->Text1(5), QString::fromUtf8(bad));
      clickInto(form->Text1(6));
      QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("入力に誤りがあります。")});
      QCOMPARE(s.boxes.shown[0].title, QStringLiteral("１ライン上移動"));
      QCOMPARE(QApplication::focusWidget(), form->Text1(5));
      form->close();
      s.boxes.clear();
      form = s.open("mnu1LineIdou", "frm1LineIdou");
      setBoxes(form, {"X1", "A", "K50", "K150", QString::fromUtf8(bad)});
      clickOn(form->Command2[1]);
      QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("移動距離の入力に誤りがあります。")});
      QCOMPARE(QApplication::focusWidget(), form->Text1(5));
      form->close();
      s.boxes.clear();
    }
    QVERIFY(!qxtest::CrossExists(QStringLiteral("X1")));
    // Unknown names refused as their box is left; the slope cross is not looked up then.
    CrossLineForm* form = s.open("mnu1LineIdou", "frm1LineIdou");
    typeInto(form->Text1(2), QStringLiteral("K50"));
    clickInto(form->Text1(3));
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("未設定のﾗｲﾝ名です。")});
    QCOMPARE(QApplication::focusWidget(), form->Text1(2));
    s.boxes.clear();
    typeInto(form->Text1(2), QStringLiteral("A"));
    typeInto(form->Text1(3), QStringLiteral("B"));
    clickInto(form->Text1(4));
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("未設定のｸﾛｽ名です。")});
    s.boxes.clear();
    typeInto(form->Text1(3), QStringLiteral("K50"));
    typeInto(form->Text1(6), QStringLiteral("Q9"));
    clickInto(form->Text1(4));
    QVERIFY(s.boxes.shown.empty());
    // A name longer than 5 bytes stays in its box.
    typeInto(form->Text1(1), QStringLiteral("ああア"));
    clickInto(form->Text1(2));
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("設定する名称は半角５文字まで、全角２文字までです。")});
    QCOMPARE(QApplication::focusWidget(), form->Text1(1));
    s.boxes.clear();

    setBoxes(form, {"X1", "A", "K50", "K150", "1.5E+10", ""});
    typeInto(form->Text1(5), QStringLiteral("1.5E+10"));
    clickInto(form->Text1(6));
    QVERIFY(s.boxes.shown.empty());
    // Bad text left for the cancel button: nothing checked, nothing stored.
    typeInto(form->Text1(1), QStringLiteral("ＸＹＺ"));
    clickOn(form->Command2[2]);
    QVERIFY2(s.boxes.shown.empty(), qPrintable(joined(s.boxes)));
    s.settle();
    QVERIFY(!s.window->findChild<frm1LineIdou*>());
    QVERIFY(!qxtest::CrossExists(QStringLiteral("X1")));
  }

  // The twins' texts: the name of a line, a cross of the other kind, the
  // delete questions.
  void twinsAndLoading() {
    Session s;
    s.store("mnu1LineIdou", "frm1LineIdou", {"X1", "A", "K50", "K150", "0.1250"});
    s.store("mnu1lhiido", "frm1LhiIdou", {"X2", "A", "K50", "K150", "-.5"});
    QVERIFY2(s.boxes.shown.empty(), qPrintable(joined(s.boxes)));

    CrossLineForm* form = s.open("mnu1LineIdou", "frm1LineIdou");
    typeInto(form->Text1(1), QStringLiteral("B"));
    typeInto(form->Text1(2), QStringLiteral("A"));
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("この名称はﾗｲﾝ名として使用しています。")});
    QCOMPARE(s.boxes.shown[0].icon, MsgIcon::Information);
    s.boxes.clear();
    typeInto(form->Text1(1), QStringLiteral("X2"));
    typeInto(form->Text1(3), QStringLiteral("K75"));
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("X2   はｸﾛｽ...[１ﾗｲﾝ上比率移動]で設定したｸﾛｽです。")});
    QCOMPARE(s.boxes.shown[0].title, QStringLiteral("１ライン上移動"));
    QCOMPARE(form->Text1(2)->text() + form->Text1(3)->text(), QStringLiteral("AK75"));
    QVERIFY(form->Text1(5)->text().isEmpty());
    s.boxes.clear();
    // The stored definition offered once, No the default; a Yes fills the boxes.
    typeInto(form->Text1(1), QStringLiteral("X1"));
    clickInto(form->Text1(4));
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("ﾃﾞｰﾀが設定されています。表示しますか？")});
    QCOMPARE(s.boxes.shown[0].defaultButton, 2);
    QCOMPARE(QApplication::focusWidget(), form->Text1(1));
    QVERIFY(form->Text1(5)->text().isEmpty());
    // Offered once for the name: a Yes comes only with another name between.
    typeInto(form->Text1(1), QStringLiteral("X3"));
    clickInto(form->Text1(4));
    typeInto(form->Text1(1), QStringLiteral("X1"));
    s.boxes.clear();
    s.boxes.answers.push_back(MsgAnswer::Yes);
    clickOn(form->Command2[3]);
    QCOMPARE(s.boxes.texts().value(0), QStringLiteral("ﾃﾞｰﾀが設定されています。表示しますか？"));
    QCOMPARE(form->Text1(5)->text(), QStringLiteral(".125"));
    QCOMPARE(form->Text1(3)->text(), QStringLiteral("K50  "));
    QCOMPARE(s.boxes.texts().value(1), QStringLiteral("\"X1   \"を削除します。"));
    QCOMPARE(s.boxes.shown[1].defaultButton, 2);
    QVERIFY(qxtest::CrossExists(QStringLiteral("X1")));
    form->close();
    s.boxes.clear();

    form = s.open("mnu1lhiido", "frm1LhiIdou");
    typeInto(form->Text1(1), QStringLiteral("A"));
    typeInto(form->Text1(2), QStringLiteral("A"));
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("この名称はライン名として使用しています。")});
    s.boxes.clear();
    typeInto(form->Text1(1), QStringLiteral("X2"));
    s.boxes.answers.push_back(MsgAnswer::Yes);
    s.boxes.answers.push_back(MsgAnswer::No);
    clickOn(form->Command2[3]);
    QCOMPARE(form->Text1(5)->text(), QStringLiteral("-.5"));
    QCOMPARE(s.boxes.texts().value(1), QStringLiteral("\"X2   \" を削除します。"));
    QCOMPARE(QApplication::focusWidget(), form->Text1(1));
    // Delete with an empty name and with one that is no cross.
    s.boxes.clear();
    typeInto(form->Text1(1), QString());
    clickOn(form->Command2[3]);
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("ｸﾛｽ名が未入力です。")});
    s.boxes.clear();
    typeInto(form->Text1(1), QStringLiteral("Q9"));
    clickOn(form->Command2[3]);
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("ｸﾛｽQ9   は定義されていません。")});
    QCOMPARE(QApplication::focusWidget(), form->Text1(1));
    form->close();

    // Confirming over a cross of the other kind replaces it by this kind.
    s.boxes.clear();
    form = s.open("mnu1LineIdou", "frm1LineIdou");
    for (int i = 1; i <= 5; ++i) typeInto(form->Text1(i), QStringList{"X2", "B", "K50", "K150", "20"}[i - 1]);
    clickOn(form->Command2[1]);
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("X2   はｸﾛｽ...[１ﾗｲﾝ上比率移動]で設定したｸﾛｽです。")});
    s.settle();
    QCOMPARE(qxtest::StoredCset(QStringLiteral("X2")).Kind, 1);
    // The crossing of two lines has its own text for an empty name.
    s.boxes.clear();
    form = s.open("mnu2Kouten", "frm2Kouten");
    clickOn(form->Command2[3]);
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("設定ｸﾛｽ名が未入力です。")});
    QCOMPARE(QApplication::focusWidget(), form->Text1(1));
    form->close();
  }

  // The dispatch on a cross of another kind warns once, however the focus
  // moves; the no-ask request does not outlive it.
  void aRefusedLoadIsNotRepeated() {
    Session s;
    s.store("mnu1LineIdou", "frm1LineIdou", {"X1", "A", "K50", "K150", "30"});
    s.boxes.clear();
    QCOMPARE(OpenDefinitionForm(21, QStringLiteral("X1"), nullptr), int16_t(1));
    frmCHeikou* opened = s.window->findChild<frmCHeikou*>();
    QVERIFY(opened && qxtest::showActive(opened));
    QCOMPARE(opened->Text1(1)->text(), QStringLiteral("X1"));
    for (int i = 2; i <= 4; ++i) QTest::mouseClick(opened->Text1(i), Qt::LeftButton);
    QTest::mouseClick(opened->Command2[1], Qt::LeftButton);
    QTest::mouseClick(opened->Text1(2), Qt::LeftButton);
    QCOMPARE(s.boxes.texts().count(QStringLiteral("X1   はｸﾛｽ...[１ﾗｲﾝ上移動]で設定したｸﾛｽです。")), 1);
    QVERIFY(!guiState().pickedName.noAsk);
    // The main window owns it, whatever parent the caller gave.
    QCOMPARE(opened->parentWidget(), s.window.get());
    opened->close();
  }

  // Deleting a cross of the output range; the automatic redraw off.
  void deleteAndRedrawOff() {
    Session s;
    s.store("mnu1LineIdou", "frm1LineIdou", {"X1", "A", "K50", "K150", "30"});
    {
      QByteArray names = QByteArray(kCrossNameBufferBytes, ' '), titles(kMostCrosses * 32, ' ');
      SetNameSlot(names, 1, QStringLiteral("K50"));
      SetNameSlot(names, 2, QStringLiteral("X1"));
      const int32_t count = 2;
      QCOMPARE(qx().PUTCPRT(names.constData(), titles.constData(), &count), 0);
    }
    QCOMPARE(listedCrosses(), (QStringList{"K50", "X1"}));
    CrossLineForm* form = s.open("mnu1LineIdou", "frm1LineIdou");
    typeInto(form->Text1(1), QStringLiteral("X1"));
    s.boxes.answers = {MsgAnswer::No, MsgAnswer::Yes};
    const int before = s.snapshots();
    clickOn(form->Command2[3]);
    s.settle();
    QVERIFY2(!qxtest::CrossExists(QStringLiteral("X1")), qPrintable(joined(s.boxes)));
    QVERIFY(!s.window->findChild<frm1LineIdou*>());
    QCOMPARE(s.snapshots(), before + 1);
    QCOMPARE(listedCrosses(), QStringList{"K50"});

    s.window->menuItem(QStringLiteral("mnudrawanytime"))->trigger();
    QCOMPARE(s.window->AutoRedrawFlag(), int16_t(0));
    const int snapshots = s.snapshots();
    s.store("mnuCHeikou", "frmCHeikou", {"X6", "K100", "K150", "12.5"});
    QVERIFY(qxtest::CrossExists(QStringLiteral("X6")));
    QVERIFY(!s.window->findChild<frmCHeikou*>());
    // Without the automatic redraw the store is one undo step all the same.
    QCOMPARE(s.snapshots(), snapshots + 1);
  }

  // With room for six crosses and six defined, a new name is refused; an
  // existing one is redefined.
  void crossLimit() {
    Session s([] {
      AppSettings settings;
      settings.setText(kSectionLimit, QStringLiteral("maxln"), QStringLiteral("6"));
      settings.setText(kSectionLimit, QStringLiteral("maxcr"), QStringLiteral("6"));
    });
    s.store("mnu1LineIdou", "frm1LineIdou", {"X1", "A", "K50", "K150", "30"});
    s.store("mnuCHeikou", "frmCHeikou", {"X6", "K100", "K150", "12.5"});
    QVERIFY2(s.boxes.shown.empty(), qPrintable(joined(s.boxes)));
    CrossLineForm* form = s.open("mnuCHeikou", "frmCHeikou");
    for (int i = 1; i <= 4; ++i) typeInto(form->Text1(i), QStringList{"X7", "K100", "K150", "5"}[i - 1]);
    clickOn(form->Command2[1]);
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("ｸﾛｽ数が制限値： 6を越えました。\r\n"
                                                         "この制限値は「ﾃﾞｰﾀｻｲｽﾞ制限値その他の設定」の「ｸﾛｽ数」（3～3000）で変更できます。")});
    QCOMPARE(QApplication::focusWidget(), form->Command2[1]);
    QVERIFY(!qxtest::CrossExists(QStringLiteral("X7")));
    form->close();
    // The stored definition shown, its distance retyped.
    s.boxes.clear();
    s.boxes.answers.push_back(MsgAnswer::Yes);
    form = s.open("mnu1LineIdou", "frm1LineIdou");
    typeInto(form->Text1(1), QStringLiteral("X1"));
    clickInto(form->Text1(5));
    QCOMPARE(form->Text1(5)->text(), QStringLiteral("30"));
    typeInto(form->Text1(5), QStringLiteral("40"));
    clickOn(form->Command2[1]);
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("ﾃﾞｰﾀが設定されています。表示しますか？")});
    QCOMPARE(qxtest::StoredCset(QStringLiteral("X1")).V[0], 40.0);
  }
};

QX_TEST_MAIN_ON_SCREEN(TestCrossFrame, 1280, 900)
#include "test_cross_frame.moc"
