// A bent girder line opens element by element. tests/data/bent_girder_line.qxa
// has GB of two elements: 1 by 交点を結ぶ (MAIN at C0 to G1 at C2), 2 by
// 基準ラインに平行 (from G1 at C2 parallel to K1, from C2 to C4). The data
// tree lists GB under both kinds; each leaf opens its own element in its own
// kind's dialog, whose title says which element of how many it shows.
// Confirmed as it opened, a dialog stores nothing and takes no undo step; a
// change stores that element alone: the other element's cards stay byte for
// byte, GB's crossing with X4 (on element 2) stays where it was when element
// 1 changes, and 戻 and 進 give the saves before and after back.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

#include "all_forms.h"
#include "definition_session.h"
#include "foundation/definition_form.h"
#include "gui_test_support.h"
#include "mainwindow/mdi_form1.h"

using namespace qxgui;

namespace {

struct BentSession : qxtest::DefinitionSession {
  explicit BentSession(const QString& file = QStringLiteral("bent_girder_line.qxa"))
      : DefinitionSession(RegisterAllForms, file) {}
};

// The cards of GB's two elements as the file has them.
const QByteArray kElement1 = "GSET GB       6MAIN G1        C0   C2\r\nGSET1    1         0    0    0\r\n";
const QByteArray kElement2 =
    "GSET GB       7G1   K1        C2                                 C2   C4\r\nGSET1    2         0    0    0\r\n";

DefinitionForm* ShownDefinitionDialog() { return BentSession::shown<DefinitionForm>(); }

void PressConfirm(DefinitionForm* form) {
  for (QPushButton* button : form->findChildren<QPushButton*>())
    if (button->isVisible() && button->text() == QStringLiteral("確定")) {
      qxtest::clickOn(button);
      break;
    }
  BentSession::settle();
}

QStringList Boxes(DefinitionForm* form, int count) {
  QStringList texts;
  for (int i = 1; i <= count; ++i) texts << form->Text1(i)->text().trimmed();
  return texts;
}

// GB's crossing with X4, near x 300.
QPointF X4Crossing() {
  const auto crossing = qxtest::CrossingOf(QStringLiteral("GB"), QStringLiteral("X4"), 300.0, 10.0);
  return crossing ? crossing->point : QPointF(1e30, 1e30);
}

bool Near(const QPointF& a, const QPointF& b) { return std::abs(a.x() - b.x()) < 1e-6 && std::abs(a.y() - b.y()) < 1e-6; }

}  // namespace

class TestBentGirderElements : public QObject {
  Q_OBJECT

 private slots:
  void eachLeafOpensItsElement_data() {
    QTest::addColumn<bool>("redraw");
    QTest::newRow("ｲﾒｰｼﾞﾋﾞｭｰ自動更新") << true;
    QTest::newRow("without the redraw") << false;
  }
  void eachLeafOpensItsElement() {
    QFETCH(bool, redraw);
    struct Case {
      const char* what;
      int leaf;  // GB's leaf in the tree's order: 0 under 交点を結ぶ, 1 under 基準ラインに平行
      const char* form;
      QString title;
      QString range;  // the crosses the element runs between, as the dialog names them
      QStringList boxes;
      int changedBox;  // 0: none
      QString typed;
      QByteArray element1, element2;  // the cards after the change
      bool crossingMoves;
    };
    // Element 1 gives no crosses of its own and runs between its ④ and ⑤;
    // element 2 runs from C2 to C4, which none of its boxes shows.
    const QString kRange1 = QStringLiteral("要素 1 の範囲：クロス C0 ～ C2");
    const QString kRange2 = QStringLiteral("要素 2 の範囲：クロス C2 ～ C4");
    const Case cases[] = {
        {"element 1 as it opened", 0, "frmKoutenSetuzoku", QStringLiteral("交点を結ぶ  要素 1/2"), kRange1,
         {"GB", "MAIN", "G1", "C0", "C2"}, 0, {}, kElement1, kElement2, false},
        {"element 2 as it opened", 1, "frmKHeikou", QStringLiteral("基準ラインに平行  要素 2/2"), kRange2,
         {"GB", "G1", "C2", "K1"}, 0, {}, kElement1, kElement2, false},
        {"element 1 from C1", 0, "frmKoutenSetuzoku", QStringLiteral("交点を結ぶ  要素 1/2"), kRange1,
         {"GB", "MAIN", "G1", "C0", "C2"}, 4, QStringLiteral("C1"),
         "GSET GB       6MAIN G1        C1   C2\r\nGSET1    1         0    0    0\r\n", kElement2, false},
        {"element 2 parallel to MAIN", 1, "frmKHeikou", QStringLiteral("基準ラインに平行  要素 2/2"), kRange2,
         {"GB", "G1", "C2", "K1"}, 4, QStringLiteral("MAIN"), kElement1,
         "GSET GB       7G1   MAIN      C2                                 C2   C4\r\nGSET1    2         0    0    0\r\n",
         true},
    };
    for (const Case& c : cases) {
      BentSession s;
      QCOMPARE(s.startBoxes, QStringList{});
      s.setRedraw(redraw);
      const QByteArray before = s.savedDataSet();
      QVERIFY2(before.contains(kElement1 + kElement2), c.what);
      const QPointF crossingBefore = X4Crossing();
      const int steps = s.snapshots();

      QVERIFY2(s.treeCommand(QStringLiteral("GB"), "TreeRClick_open", c.leaf), c.what);
      DefinitionForm* form = ShownDefinitionDialog();
      QVERIFY2(form, c.what);
      QCOMPARE(form->objectName(), QString::fromLatin1(c.form));
      QCOMPARE(form->windowTitle(), c.title);
      auto* range = form->findChild<QLabel*>(QStringLiteral("lblElementRange"));
      QVERIFY2(range && range->isVisible(), c.what);
      QCOMPARE(range->text(), c.range);
      QCOMPARE(Boxes(form, int(c.boxes.size())), c.boxes);
      QVERIFY2(s.boxes.texts().isEmpty(), qPrintable(s.boxes.texts().join('|')));
      if (c.changedBox > 0) qxtest::typeInto(form->Text1(c.changedBox), c.typed);
      PressConfirm(form);
      QVERIFY2(!ShownDefinitionDialog(), c.what);
      QVERIFY2(s.boxes.texts().isEmpty(), qPrintable(QString::fromLatin1(c.what) + ' ' + s.boxes.texts().join('|')));
      const QByteArray after = s.savedDataSet();
      QVERIFY2(after.contains(c.element1 + c.element2), qPrintable(QString::fromLatin1(c.what) + '\n' + after));
      QCOMPARE(Near(X4Crossing(), crossingBefore), !c.crossingMoves);
      if (c.changedBox == 0) {
        QVERIFY2(after == before, c.what);
        QCOMPARE(s.snapshots(), steps);
        continue;
      }
      QCOMPARE(s.snapshots(), steps + 1);
      s.undo();
      QVERIFY2(s.savedDataSet() == before, c.what);
      QVERIFY(Near(X4Crossing(), crossingBefore));
      s.redo();
      const QByteArray redone = s.savedDataSet();
      QVERIFY2(redone.contains(c.element1 + c.element2), c.what);
      // Without the redraw the store leaves the view's extent as it was,
      // while 進 draws the view anew: there the cards are compared.
      if (redraw) QVERIFY2(redone == after, c.what);
      else QVERIFY2(redone.left(redone.indexOf("\n%")) == after.left(after.indexOf("\n%")), c.what);
    }
  }

  // tests/data/girder_crosses.qxa has GB of two elements of one kind, both
  // under 交点を結ぶ: the first leaf opens element 1, the second element 2.
  void twoLeavesOfOneKindOpenTheirElements() {
    BentSession s(QStringLiteral("girder_crosses.qxa"));
    const QStringList boxes[] = {{"GB", "MAIN", "G1", "C50", "C150"}, {"GB", "G1", "MAIN", "C150", "C350"}};
    for (int leaf = 0; leaf < 2; ++leaf) {
      QVERIFY(s.treeCommand(QStringLiteral("GB"), "TreeRClick_open", leaf));
      DefinitionForm* form = ShownDefinitionDialog();
      QVERIFY(form);
      QCOMPARE(form->objectName(), QStringLiteral("frmKoutenSetuzoku"));
      QCOMPARE(form->windowTitle(), QStringLiteral("交点を結ぶ  要素 %1/2").arg(leaf + 1));
      QCOMPARE(Boxes(form, 5), boxes[leaf]);
      form->close();
      BentSession::settle();
    }
    QVERIFY2(s.boxes.texts().isEmpty(), qPrintable(s.boxes.texts().join('|')));
  }

  // The tree by name lists GB once per element, each with its kind's label:
  // each leaf opens its own element.
  void leavesByNameOpenTheirElements() {
    BentSession s;
    QStringList opened;
    for (int leaf = 0; leaf < 2; ++leaf) {
      QVERIFY(s.treeCommand(QStringLiteral("GB"), "TreeRClick_open", leaf, true));
      DefinitionForm* form = ShownDefinitionDialog();
      QVERIFY(form);
      opened << form->objectName() + QLatin1Char(' ') + form->windowTitle();
      form->close();
      BentSession::settle();
    }
    opened.sort();
    QCOMPARE(opened, (QStringList{QStringLiteral("frmKHeikou 基準ラインに平行  要素 2/2"),
                                  QStringLiteral("frmKoutenSetuzoku 交点を結ぶ  要素 1/2")}));
    QVERIFY2(s.boxes.texts().isEmpty(), qPrintable(s.boxes.texts().join('|')));
  }

  // ﾃﾞｰﾀ › 追加ﾗｲﾝ › 基準ﾗｲﾝに平行 with GB typed opens element 2, the one of
  // that kind, after the question of a stored name.
  void theMenuOpensTheElementOfItsKind() {
    BentSession s;
    QWidget* opened = s.openFromMenu(QStringLiteral("mnuKHeikou"), QStringLiteral("frmKHeikou"));
    auto* form = qobject_cast<DefinitionForm*>(opened);
    QVERIFY(form);
    s.boxes.answers.push_back(MsgAnswer::Yes);
    qxtest::typeInto(form->Text1(1), QStringLiteral("GB"));
    qxtest::typeInto(form->Text1(2), QString());
    BentSession::settle();
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("ﾗｲﾝ名が既に設定されています。ﾃﾞｰﾀを入力しますか？")});
    QCOMPARE(form->windowTitle(), QStringLiteral("基準ラインに平行  要素 2/2"));
    QCOMPARE(Boxes(form, 4), (QStringList{"GB", "G1", "C2", "K1"}));
  }
};

QTEST_MAIN(TestBentGirderElements)
#include "test_bent_girder_elements.moc"
