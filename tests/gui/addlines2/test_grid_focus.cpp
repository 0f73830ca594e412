// The grid dialogs of additional lines (the points, arc, outline and ratio
// grids and the combination of lines) as a user meets them: a cell refused
// by a real message box keeps the keyboard, so the next keys go into the
// grid and not into the name to set; and the sketch, whose lines are black
// but while their field has the focus, the plan view taking it included.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "addlines/addline_forms.h"
#include "addlines2_session.h"
#include "foundation/definition_form.h"
#include "foundation/definition_sketch.h"
#include "foundation/message_box.h"

using namespace qxgui;
using namespace qxtest;

namespace {

struct Session : DefinitionSession {
  Session()
      : DefinitionSession([](MDIForm1& window) {
          RegisterAddLineForms(window);
          RegisterAddLines2Forms(window);
        }) {}
  DefinitionForm* open(const char* menu, const char* form) {
    return qobject_cast<DefinitionForm*>(openFromMenu(QString::fromLatin1(menu), QString::fromLatin1(form)));
  }
};

SpreadGrid* gridOf(QWidget* form) { return form->findChild<SpreadGrid*>(QStringLiteral("vaSpread1")); }

// Real message boxes while it lives, each closed with Enter once shown; their texts kept.
class RealBoxes {
 public:
  RealBoxes() : recorder_(SetMessageHandler({})) {
    QObject::connect(&closer_, &QTimer::timeout, [this] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        texts << box->text();
        QTest::keyClick(box, Qt::Key_Return);
      }
    });
    closer_.start(50);
  }
  ~RealBoxes() { SetMessageHandler(recorder_); }
  QStringList texts;

 private:
  MessageHandler recorder_;
  QTimer closer_;
};

bool inGrid(SpreadGrid* grid) {
  QWidget* focus = QApplication::focusWidget();
  return focus && (focus == grid || grid->isAncestorOf(focus));
}

}  // namespace

class TestGridFocus : public QObject {
  Q_OBJECT

 private slots:
  void aRefusedCellKeepsTheKeyboard() {
    const struct {
      const char* menu;
      const char* form;
      const char16_t* message;
    } cases[] = {
        {"mnuLineCombine", "frmLineCombine", u"未設定のﾗｲﾝ名です。"},
        {"mnuTakaku", "frmLineMultiPolygonal", u"未設定のﾗｲﾝ名です。"},
        {"mnu3enk", "frmThreePointsCircle", u"未設定のﾗｲﾝ名です。"},
        {"mnuOutline", "frmLineOutline", u"未設定のｸﾛｽ名です。"},
        {"mnuTaCrossHiritsu", "frmTaCrossHiritsu", u"未設定のｸﾛｽ名です。"},
    };
    Session s;
    for (const auto& c : cases) {
      DefinitionForm* form = s.open(c.menu, c.form);
      QVERIFY2(form, c.form);
      SpreadGrid* grid = gridOf(form);
      typeInto(form->Text1(1), QStringLiteral("Z9"));
      {
        RealBoxes boxes;
        typeCell(grid, 1, 1, QStringLiteral("ZZ"));
        QTRY_COMPARE(boxes.texts, QStringList{QString::fromUtf16(c.message)});
        QCoreApplication::processEvents();
        QVERIFY2(inGrid(grid), c.form);
        QCOMPARE(grid->activeCol(), 1);
        QCOMPARE(grid->activeRow(), 1);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("W"));
        QCoreApplication::processEvents();
        QVERIFY(grid->isEditing());
      }
      QVERIFY2(inGrid(grid), c.form);
      QCOMPARE(form->Text1(1)->text(), QStringLiteral("Z9"));
      QVERIFY2(s.boxes.shown.empty(), qPrintable(s.boxes.texts().join('|')));
      form->close();
      s.settle();
      s.boxes.clear();  // the cell's "W", checked as the dialog closes
    }
  }

  // Each field's elements: lit while it has the focus, black again when
  // another field or the plan view takes it; the extensions black at rest.
  void theSketchFollowsTheFocus() {
    const struct {
      const char* menu;
      const char* form;
      int box;          // 0: the grid's first cell; -1: the list of names
      int element;
    } cases[] = {
        {"mnuTakaku", "frmLineMultiPolygonal", 2, 20},
        {"mnuTakaku", "frmLineMultiPolygonal", 3, 30},
        {"mnuTakaku", "frmLineMultiPolygonal", 1, 1},
        {"mnuTakaku", "frmLineMultiPolygonal", 0, 40},
        {"mnu3enk", "frmThreePointsCircle", 2, 20},
        {"mnu3enk", "frmThreePointsCircle", 3, 30},
        {"mnuOutline", "frmLineOutline", 4, 46},
        {"mnuOutline", "frmLineOutline", 5, 56},
        {"mnuOutline", "frmLineOutline", 0, 61},
        {"mnuTaCrossHiritsu", "frmTaCrossHiritsu", 4, 40},
        {"mnuTaCrossHiritsu", "frmTaCrossHiritsu", 5, 50},
        {"mnu2CrossA", "frm2CrossA", -1, 5},
        {"mnu2CrossA", "frm2CrossA", -1, 6},
        {"mnu2CrossA", "frm2CrossA", 1, 3},
        {"mnuLineCombine", "frmLineCombine", 0, 11},
    };
    Session s;
    for (const auto& c : cases) {
      DefinitionForm* form = s.open(c.menu, c.form);
      QVERIFY2(form, c.form);
      DefinitionSketch* sketch = form->sketch();
      QWidget* field = c.box > 0    ? static_cast<QWidget*>(form->Text1(c.box))
                       : c.box == 0 ? static_cast<QWidget*>(gridOf(form))
                                    : form->findChild<QComboBox*>(QStringLiteral("Combo1"));
      // At rest unless its field has the focus as the dialog opens.
      QWidget* focus = QApplication::focusWidget();
      if (focus != field && !field->isAncestorOf(focus))
        QVERIFY2(!sketch->isLit(c.element) && sketch->colorOf(c.element) == DefinitionSketch::kBlack, c.form);
      const auto enter = [&] {
        if (c.box > 0) {
          QTest::mouseClick(form->Text1(c.box), Qt::LeftButton);
        } else if (c.box == 0) {
          clickCell(gridOf(form), 1, 1);
        } else {
          QTest::mouseClick(form->findChild<QComboBox*>(QStringLiteral("Combo1"))->lineEdit(), Qt::LeftButton);
        }
        QCoreApplication::processEvents();
      };
      enter();
      QVERIFY2(sketch->isLit(c.element) && sketch->colorOf(c.element) == DefinitionSketch::kRed, c.form);
      s.activatePlanView();
      QCoreApplication::processEvents();
      QVERIFY2(!sketch->isLit(c.element) && sketch->colorOf(c.element) == DefinitionSketch::kBlack, c.form);
      QVERIFY(showActive(form));
      enter();
      QVERIFY2(sketch->isLit(c.element), c.form);
      // Another field of the dialog.
      QTest::mouseClick(form->Text1(c.box == 1 ? 2 : 1), Qt::LeftButton);
      QCoreApplication::processEvents();
      QVERIFY2(!sketch->isLit(c.element) && sketch->colorOf(c.element) == DefinitionSketch::kBlack, c.form);
      QVERIFY2(s.boxes.shown.empty(), qPrintable(QString::fromLatin1(c.form) + s.boxes.texts().join('|')));
      form->close();
      s.settle();
    }
  }
};

QX_TEST_MAIN_ON_SCREEN(TestGridFocus, 1280, 900)
#include "test_grid_focus.moc"
