// The slope choice, the slope grid and its sketch on the heights fixture's
// group 1 (SL | LL | CL | RR: a left curb with a rise, two lanes whose
// vertical reference is CL, stationed every 20), as a user drives them from
// the section editor's third step.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include <cmath>

#include "foundation/draw_style.h"
#include "foundation/drawing_surface.h"
#include "foundation/spread_grid.h"
#include "heights/frm_fhkoubai.h"
#include "heights/frm_fhodan1.h"
#include "heights/heights_state.h"
#include "heights_editor_session.h"
#include "picture_log.h"
#include "verticalinput/profile_grid.h"

using namespace qxgui;
using qxtest::clickOn;
using qxtest::typeInto;

namespace {

// Holds the list and the section editor that openThirdStep reaches. The other members use editor
// without a null check, so a slot has to verify openThirdStep before calling them.
struct SlopeSession : qxtest::HeightsSession {
  frm_odangroup* list = nullptr;
  frmSection* editor = nullptr;

  // The stored group's third step.
  bool openThirdStep() {
    list = openList();
    if (!list) return false;
    editor = modify(list);
    if (!editor) return false;
    clickOn(editor->cmdNext);
    clickOn(editor->cmdNext);
    // Reading the step back catches an editor that was held on an earlier step by a check of its
    // own, where two clicks alone would prove nothing.
    return editor->WizardStep == 3;
  }
  // "勾配、　 立ち上り..." at position j.
  frm_fhkoubai* openSlope(int j) {
    // The position is picked before the button is pressed because the button opens the slope
    // choice for the editor's current position.
    qxtest::pickPosition(editor, j);
    clickOn(editor->cmdkoubaisettei);
    return qxtest::shownForm<frm_fhkoubai>();
  }
  // "勾配変化" and "勾配入力" on position j: the slope grid.
  frm_fhOdan1* openSlopeGrid(int j) {
    frm_fhkoubai* slope = openSlope(j);
    if (!slope) return nullptr;
    clickOn(slope->Option1[2]);
    // A button left disabled under the varying gradient ends the attempt with null, so callers see
    // it as a grid that did not open.
    if (!slope->Command2->isEnabled()) return nullptr;
    clickOn(slope->Command2);
    return qxtest::shownForm<frm_fhOdan1>();
  }
  // Returns a reference into the working set, not a copy: a slot can change the section through
  // it, and a reference taken earlier shows what a dialog writes later.
  GuiCgrdSection& section(int j) { return heightsEditor().FH_DATA[size_t(editor->Get_Idx_FH_DATA(j))]; }
};

// The cells are separated by tabs and pasted from column 1 on: station number, pitch, offset,
// gradient. "12\t\t5\t1" leaves the pitch in column 2 blank, gives the offset 5 in column 3 and
// the gradient 1 in column 4.
void typeRow(frm_fhOdan1* form, int row, const QString& cells) { form->grid->vaSpread1->pasteText(1, row, cells); }

// Columns and rows of the grid count from 1. Asking for one row more than was entered also shows
// that nothing follows the last point.
QStringList column(const frm_fhOdan1* form, int col, int rows) {
  QStringList cells;
  for (int r = 1; r <= rows; ++r) cells << form->grid->vaSpread1->text(col, r);
  return cells;
}

// The sketch's lines: the sloped line first, then the two sides.
std::vector<QLineF> sketchLines(const frm_fhOdan1* form) {
  std::vector<QLineF> lines;
  // The drawing order is kept, since the sketch's slot picks the lines by index.
  for (const qxtest::DrawnItem& item : qxtest::PictureItems(form->PictureCampus->Picture()))
    if (item.kind == qxtest::DrawnItem::Line) lines.emplace_back(item.from, item.to);
  return lines;
}

QStringList sketchTexts(const frm_fhOdan1* form) {
  QStringList texts;
  for (const qxtest::DrawnItem& item : qxtest::PictureItems(form->PictureCampus->Picture()))
    if (item.kind == qxtest::DrawnItem::Text) texts << item.text;
  return texts;
}

// The ends of the lines are computed in floating point, so they are compared within a tolerance
// instead of exactly.
bool near(const QPointF& a, const QPointF& b) { return std::fabs(a.x() - b.x()) < 1e-6 && std::fabs(a.y() - b.y()) < 1e-6; }

}  // namespace

// Each slot opens a session of its own, so edits to the working set do not carry over from one
// slot to the next. Within a slot the steps build on each other.
class TestHeightsSlopes : public QObject {
  Q_OBJECT

 private slots:
  void theSlopeChoiceChecksBeforeItWrites() {
    SlopeSession session;
    QVERIFY(session.openThirdStep());
    struct Case {
      int position;
      const char* gradient;
      // Null leaves the field untouched and the stored rise unchecked; the cases for the lane at
      // position 2 use it.
      const char* rise;
      const char* direction;  // null: perpendicular to the reference
      const char* message;    // null: accepted
    };
    // The curb at position 1 takes the limits themselves, -10000 and 1000, and refuses 1000.5 and
    // 10000.5. The lane at position 2 accepts 20000, so the curb's gradient limit does not apply
    // to it. The last two cases have valid numbers and fail on the direction line alone.
    const Case cases[] = {
        {1, "-10000", "1000", nullptr, nullptr},
        {1, "5", "1000.5", nullptr, "立上り量は-1000.0～1000.0の範囲です。"},
        {1, "10000.5", "0", nullptr, "勾配は-10000%～10000%の範囲です。"},
        {2, "20000", nullptr, nullptr, nullptr},
        {2, "3", nullptr, "LL", "測線を選択してください。"},
        {1, "7", "0.5", "ZZ", "既に設定されているライン名を正しく入力して下さい。"},
    };
    // All cases run in one session, so a refused case is compared with what the last accepted one
    // stored: after the first case, the curb's later refusals must leave -10000 and 1000 in place.
    for (const Case& c : cases) {
      // A copy, unlike the reference taken after the click; with a reference here, both sides of
      // the comparisons below would be the same object.
      const GuiCgrdSection before = session.section(c.position);
      frm_fhkoubai* slope = session.openSlope(c.position);
      QVERIFY(slope);
      typeInto(slope->Text1[2], QString::fromUtf8(c.gradient));
      if (c.rise) typeInto(slope->Text1[1], QString::fromUtf8(c.rise));
      if (c.direction) {
        clickOn(slope->optDirection[2]);
        typeInto(slope->txtLineName, QString::fromUtf8(c.direction));
      }
      session.boxes.clear();
      clickOn(slope->Command1[1]);
      qxtest::DefinitionSession::settle();
      const GuiCgrdSection& after = session.section(c.position);
      if (!c.message) {
        QVERIFY2(session.boxes.shown.empty(), qPrintable(session.boxes.texts().join('|')));
        QVERIFY(session.editor->isVisible());
        QCOMPARE(after.slope[0], QString::fromUtf8(c.gradient).toDouble());
        if (c.rise) QCOMPARE(SectionHeight(after), QString::fromUtf8(c.rise).toDouble());
        continue;
      }
      QCOMPARE(session.boxes.texts(), QStringList{QString::fromUtf8(c.message)});
      QVERIFY(slope->isVisible());
      // Nothing written; a cancel leaves the section as it was.
      QCOMPARE(after.slope[0], before.slope[0]);
      QCOMPARE(SectionHeight(after), SectionHeight(before));
      QCOMPARE(after.name2, before.name2);
      // The cancel has to bring no late write of the refused values, and WizSlopeResult has to be
      // back at 0.
      clickOn(slope->Command1[2]);
      qxtest::DefinitionSession::settle();
      QCOMPARE(session.section(c.position).slope[0], before.slope[0]);
      QCOMPARE(heightsEditor().WizSlopeResult, int16_t(0));
    }
    // The lane shows its new gradient.
    QCOMPARE(session.editor->lblCant[2]->text(), QStringLiteral("20000"));
  }

  // A direction line passes to the side sections of the same kind beyond
  // the current one that name none.
  void theDirectionLinePassesToTheSideSections() {
    SlopeSession session;
    QVERIFY(session.openThirdStep());
    HeightsEditorState& s = heightsEditor();
    // Positions 1 to 4 left curbs: 1 blank, 2 its own line, 3 blank.
    for (int j = 1; j <= 4; ++j) {
      int32_t r = session.editor->Get_Idx_FH_DATA(j);
      // Index 0 means that the position has no section yet. It is given a row, entered in the
      // index table and blanked before its fields are set.
      if (r == 0) {
        r = s.MaxFhData();
        s.Idx_FH_DATA[size_t(j)] = r;
        s.FH_DATA[size_t(r)] = BlankSection();
      }
      s.FH_DATA[size_t(r)].type = 1;
      // Line names are kept padded to five characters, so five spaces stand for no name, and the
      // expected names below carry the padding too.
      s.FH_DATA[size_t(r)].name2 = j == 2 ? QStringLiteral("G2   ") : QStringLiteral("     ");
    }
    s.CurrentPos = 4;
    session.editor->cmdkoubaisettei_Click();
    auto* slope = qxtest::shownForm<frm_fhkoubai>();
    QVERIFY(slope);
    clickOn(slope->optDirection[2]);
    typeInto(slope->txtLineName, QStringLiteral("G1"));
    clickOn(slope->Command1[1]);
    qxtest::DefinitionSession::settle();
    QStringList names;
    for (int j = 1; j <= 4; ++j) names << s.FH_DATA[size_t(s.Idx_FH_DATA[size_t(j)])].name2;
    // G1 is typed at position 4 and fills the blank 3 and 1. Position 2 keeps G2 and does not stop
    // the pass, as position 1 beyond it still gets G1.
    QCOMPARE(names, (QStringList{"G1   ", "G2   ", "G1   ", "G1   "}));
  }

  void aLaneWithTwoRowsOpensOnTheVaryingGradient() {
    SlopeSession session;
    QVERIFY(session.openThirdStep());
    // More than one row is what marks a varying gradient, so the choice opens on that option with
    // the constant gradient blank and disabled.
    session.section(2).rowCount = 2;
    frm_fhkoubai* slope = session.openSlope(2);
    QVERIFY(slope);
    QVERIFY(slope->Option1[2]->isChecked());
    QVERIFY(slope->Text1[2]->text().isEmpty());
    QVERIFY(slope->Command2->isEnabled() && !slope->Text1[2]->isEnabled());
    // The blank gradient is no error under this option, and OK must not cut the rows back to a
    // single constant one.
    clickOn(slope->Command1[1]);
    QCOMPARE(session.section(2).rowCount, 2);
  }

  // The slope grid of the lane LL - CL: row checks, the range, the rows
  // kept in step with the grid, and the points written back.
  void theSlopeGridChecksAndWritesItsPoints() {
    SlopeSession session;
    QVERIFY(session.openThirdStep());
    frm_fhOdan1* form = session.openSlopeGrid(2);
    QVERIFY(form && form->isVisible());
    // Hidden behind the grid: the main window owns it.
    auto* slope = session.window->findChild<frm_fhkoubai*>();
    // The pointer is taken while the choice is hidden and used again at the end, when closing the
    // grid has to bring this same window back.
    QVERIFY(slope && !slope->isVisible());
    QCOMPARE(form->windowTitle(), QStringLiteral("横断勾配"));
    QCOMPARE(form->Label4[1]->text(), QStringLiteral("左側ライン名:"));
    QCOMPARE(form->Label2[1]->text().trimmed(), QStringLiteral("LL"));
    QCOMPARE(form->Label4[2]->text(), QStringLiteral("右側ライン名："));
    QCOMPARE(form->Label2[2]->text().trimmed(), QStringLiteral("CL"));
    // The stored constant gradient is the first point.
    QCOMPARE(column(form, 2, 2), (QStringList{"20", ""}));
    QCOMPARE(form->grid->vaSpread1->text(4, 1), QStringLiteral("2"));

    // Two different entries for one point: with the pitch of 20, 12 * 20 + 5 and 13 * 20 - 15 are
    // both 245. The check therefore has to compare the computed positions, not the station
    // numbers.
    typeRow(form, 1, QStringLiteral("12\t\t5\t1"));
    typeRow(form, 2, QStringLiteral("13\t\t-15\t2"));
    session.boxes.clear();
    clickOn(form->Command3);
    QCOMPARE(session.boxes.texts(), QStringList{QStringLiteral("測点の同じﾃﾞｰﾀがあります。\r\n 1行目= 2行目")});

    // The rows are entered out of order on purpose, 20 before 10, for the sorting checked below.
    // The range from 30 to 10 runs backwards and must keep the grid open.
    typeRow(form, 1, QStringLiteral("20\t\t0\t-4"));
    typeRow(form, 2, QStringLiteral("10\t\t0\t2"));
    typeInto(form->Text5[1], QStringLiteral("30"));
    typeInto(form->Text5[2], QStringLiteral("10"));
    session.boxes.clear();
    clickOn(form->Command2[1]);
    QCOMPARE(session.boxes.texts(),
             QStringList{QStringLiteral("ラインの進行方向に対して、勾配有効範囲の起点側と終点側が逆になっています。")});
    QVERIFY(form->isVisible());
    typeInto(form->Text5[1], QString());
    typeInto(form->Text5[2], QString());

    session.boxes.clear();
    clickOn(form->Command3);
    QVERIFY(session.boxes.shown.empty());
    // The check also sorts the rows by position.
    QCOMPARE(column(form, 1, 3), (QStringList{"10", "20", ""}));
    typeRow(form, 3, QStringLiteral("5\t\t0\t1"));
    // Moving to another point runs the same check and sort without the button: 5, typed in row 3,
    // moves up to row 1. The pitch left blank in the paste has been filled in with 20.
    form->VScroll2->setValue(2);
    QVERIFY(session.boxes.shown.empty());
    QCOMPARE(column(form, 1, 3), (QStringList{"5", "10", "20"}));
    QCOMPARE(column(form, 2, 3), (QStringList{"20", "20", "20"}));
    // An edit of row 1 lands on No.5.
    form->grid->vaSpread1->pasteText(4, 1, QStringLiteral("1.5"));
    clickOn(form->Command2[1]);
    qxtest::DefinitionSession::settle();
    QVERIFY(session.boxes.shown.empty());
    QVERIFY(slope->isVisible());
    const GuiCgrdSection& d = session.section(2);
    QCOMPARE(d.rowCount, 3);
    // The gradients moved with their stations in the sort: -4, typed first with station 20, is
    // stored last, and the 1.5 typed over row 1 belongs to station 5.
    const int32_t stations[] = {5, 10, 20};
    const double slopes[] = {1.5, 2, -4};
    for (int i = 0; i < 3; ++i) {
      QCOMPARE(d.station[size_t(i)], stations[i]);
      QCOMPARE(d.slope[size_t(i)], slopes[i]);
      QCOMPARE(d.code[size_t(i)], int16_t(0));
    }
    // The range fields were emptied above, and an empty field is stored as 0.
    QCOMPARE(d.startNumber, 0);
    QCOMPARE(d.endNumber, 0);
    // OK with the varying gradient keeps the rows.
    clickOn(slope->Command1[1]);
    qxtest::DefinitionSession::settle();
    QCOMPARE(session.section(2).rowCount, 3);
  }

  // The sketch: the scale from the steepest point, the triangle under the
  // higher end, the labels, and the fill around it.
  void theSketchShowsTheSlopeAtThePoint() {
    SlopeSession session;
    QVERIFY(session.openThirdStep());
    frm_fhOdan1* form = session.openSlopeGrid(2);
    QVERIFY(form);
    auto* slope = session.window->findChild<frm_fhkoubai*>();
    QVERIFY(slope);
    typeRow(form, 1, QStringLiteral("10\t\t0\t2"));
    typeRow(form, 2, QStringLiteral("20\t\t0\t-4"));
    typeRow(form, 3, QStringLiteral("30\t\t0\t1"));
    clickOn(form->Command3);
    QCOMPARE(form->VScroll2->value(), 1);
    DrawingSurface* picture = form->PictureCampus;
    // The steepest gradient is -4, so the vertical scale runs from 4 down to -4; the negative
    // height makes y grow upwards.
    QCOMPARE(picture->ScaleTop(), 4.0);
    QCOMPARE(picture->ScaleHeight(), -8.0);
    std::vector<QLineF> lines = sketchLines(form);
    QCOMPARE(lines.size(), size_t(3));
    // The ends lie at 0.7 times the gradient above and below zero: 2 gives 1.4, and the -4 of the
    // second point gives 2.8. The third line is the upright side, at the end that is higher.
    QVERIFY(near(lines[0].p1(), {-35, -1.4}) && near(lines[0].p2(), {35, 1.4}));
    QVERIFY(near(lines[2].p1(), {35, -1.4}) && near(lines[2].p2(), {35, 1.4}));
    const QStringList texts = sketchTexts(form);
    QVERIFY2(texts.contains(QStringLiteral("2.00%")), qPrintable(texts.join('|')));
    QVERIFY2(texts.contains(QStringLiteral("SP=10@20+0")), qPrintable(texts.join('|')));
    QVERIFY(texts.contains(QStringLiteral("LL")) && texts.contains(QStringLiteral("CL")));
    const QImage shown = picture->Raster();
    QCOMPARE(QColor(shown.pixel(0, 0)), QColor(Qt::white));
    // At x = 25 the sloped line is at 25 * 1.4 / 35 = 1.0 and the base at -1.4, so y = -1.0 falls
    // inside the triangle. The corner pixel above lies outside it.
    const QPoint inside = picture->toPixel(25, -1.0).toPoint();
    QCOMPARE(QColor(shown.pixel(inside)), SpreadGrid::buttonFaceColor());

    // The second point falls to the right, so the upright side changes to x = -35. The label gives
    // the gradient without its sign.
    form->VScroll2->setValue(2);
    lines = sketchLines(form);
    QCOMPARE(lines.size(), size_t(3));
    QVERIFY(near(lines[0].p1(), {-35, 2.8}) && near(lines[0].p2(), {35, -2.8}));
    QVERIFY(near(lines[2].p1(), {-35, -2.8}) && near(lines[2].p2(), {-35, 2.8}));
    QVERIFY(sketchTexts(form).contains(QStringLiteral("4.00%")));
    clickOn(form->Command2[2]);
    qxtest::DefinitionSession::settle();
    QVERIFY(slope->isVisible());
  }
};

QX_TEST_MAIN_ON_SCREEN(TestHeightsSlopes, 1280, 900)
#include "test_heights_slopes.moc"
