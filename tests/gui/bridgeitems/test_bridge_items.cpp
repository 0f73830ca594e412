// The per-block bridge items against the real library, opened through the
// block selection and typed as a person would: the slab thickness and slab
// change, the haunch heights and their results, the box-girder folds, the
// pitch settings, and what happens when another block is opened over one.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>

#include "all_forms.h"
#include "bridgeitems/frm_han2.h"
#include "bridgeitems/frm_hanc_calc.h"
#include "bridgeitems/frm_hunc.h"
#include "bridgeitems/frm_ore_cross.h"
#include "bridgeitems/frm_pitch.h"
#include "bridgelength/frm_block_select.h"
#include "foundation/byte_text.h"
#include "foundation/call_layer.h"
#include "foundation/gui_state.h"
#include "foundation/library_binding.h"
#include "foundation/limits.h"
#include "foundation/per_block_dialog.h"
#include "foundation/record_conversion.h"
#include "foundation/result_grid.h"
#include "foundation/runtime.h"
#include "foundation/spread_grid.h"
#include "definition_session.h"
#include "gui_test_support.h"
#include "mainwindow/mdi_form1.h"

using namespace qxgui;

namespace {

// The main window with every form registered and a data file of the test
// data folder opened through 開く.
struct Session : qxtest::DefinitionSession {
  // A test can pass a function that changes the limits before the forms are used: haunchLimit sets
  // maxh2 = 2 and boxGirderColumnLimit sets maxorl = 3. The other tests pass nothing.
  explicit Session(const QString& dataFile, const std::function<void(qxgui::LimitRecord&)>& adjust = {})
      : DefinitionSession(RegisterAllForms, dataFile, withLimits(adjust)) {}
  // A test may end with dialogs still open, also after a failed check. This body runs before the
  // base class is destroyed, so window still exists here. The main window itself is left out, and
  // so are hidden widgets and those without a parent.
  ~Session() {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (widget != window.get() && widget->isVisible() && widget->parentWidget()) widget->close();
  }
  // The menu item, then the block of row row of the block selection and "ブロック選択".
  template <typename Form>
  Form* open(const char* item, const char* formName, int row) {
    // The cast gives null when the opened dialog is not a Form, so a test can check the result
    // with QVERIFY. In bridge_blocks.qxa row 1 is the block "(@Z@)", row 2 is "    1" and row 3 is
    // "    2".
    return qobject_cast<Form*>(openForBlock(QString::fromLatin1(item), QString::fromLatin1(formName), row));
  }
};

// Typed into a box as a person types, then the focus on to another control
// (Tab), which runs the box's check.
void typeAndLeave(QLineEdit* box, const QString& text, QWidget* next) {
  qxtest::typeInto(box, text);
  next->setFocus(Qt::TabFocusReason);
  // Lets the events that follow the focus change run, so that a caller can read the message boxes
  // straight after this call.
  QApplication::processEvents();
}

// The library takes names as fixed fields of 5 characters, filled with blanks on the right: "CL"
// becomes "CL   " and a closing zero byte. Block numbers are passed with their leading blanks, as
// "    1", and so are already full.
QByteArray name5(const char* name) { return QByteArray(name).leftJustified(5, ' ') + '\0'; }

// The two slab change rows of a block. Both names of a kind share one text of 10 characters, row 1
// in the first 5 and row 2 in the last 5, so a single start line G1 reads as "G1" and eight
// blanks.
struct SlabRows {
  QByteArray starts = QByteArray(10, ' '), ends = QByteArray(10, ' ');
  double heights[2] = {}, slopes[2] = {}, offsets[2] = {}, slabs[2] = {};
};
SlabRows readSlabRows(const char* block) {
  SlabRows rows;
  // USEBRIG chooses the block that the calls after it work on, as these take no block name
  // themselves. It has to come first in each reader here.
  qx().USEBRIG(name5(block).constData());
  qx().GETHANC1(rows.starts.data(), rows.ends.data(), rows.heights, rows.slopes, rows.offsets, rows.slabs);
  return rows;
}
double readSlab(const char* block) {
  // Starts at a value that the tests never expect, so that a call that wrote nothing is not taken
  // for the 0 of a deleted thickness.
  double slab = -1;
  qx().USEBRIG(name5(block).constData());
  qx().GETHANC(&slab);
  return slab;
}

// The haunches of one block, counted from 1 in both directions: heights[2][3] is the third height
// of the second stored line, and names.crossNames[2][3] is its cross. A constant height is one
// point with a blank cross name.
struct Haunches {
  HaunchNames names;
  std::vector<std::vector<double>> heights;
};
Haunches readHaunches(const char* block) {
  Haunches h;
  qx().USEBRIG(name5(block).constData());
  Call_GETHANC2(h.names, h.heights);
  return h;
}

// The haunch cards of the data set as the library writes its data file.
QByteArray storedHaunchCards() {
  QTemporaryDir folder;
  const QByteArray path = QFile::encodeName(folder.filePath(QStringLiteral("saved.qxa")));
  // The error texts returned here and below are no cards, but two failing calls would give equal
  // texts. A test that compares two results must therefore also look for a card it knows, as
  // haunchCardsKept does.
  if (qx().WRITEFILE(path.constData()) != 0) return "<not written>";
  QFile file(QString::fromLocal8Bit(path));
  if (!file.open(QIODevice::ReadOnly)) return "<not read>";
  QByteArray cards;
  // The cards are gathered in file order, and their line ends and outer blanks are trimmed, so
  // that a comparison sees a changed, added, lost or moved card but not a different line ending.
  for (const QByteArray& line : file.readAll().split('\n'))
    if (line.startsWith("HANC")) cards += line.trimmed() + '\n';
  return cards;
}

// The haunch height of the basic block at a line and cross, as CALCHANC gives it.
double haunchAt(const char* line, const char* cross) {
  // Both names must be given with their blanks, as "G1   ", because whole fields of 5 characters
  // are compared. The result is -1 when the calculation fails and also when the pair is not among
  // its results.
  const int32_t maxln = guiState().limits.maxln, maxcr = guiState().limits.maxcr;
  // The library fills these texts with names of 5 characters one after another, so they have room
  // for 320 lines and 3000 crosses. Name i, counted from 1, starts at 5 * (i - 1).
  QByteArray lineNames(1600, ' '), crossNames(15000, ' ');
  std::vector<float> haunch(static_cast<size_t>(maxln * maxcr)), top(haunch.size());
  int32_t lines = 0, crosses = 0;
  qx().USEBRIG(name5("(@Z@)").constData());
  if (qx().CALCHANC(lineNames.data(), crossNames.data(), haunch.data(), top.data(), &lines, &crosses) != 0) return -1;
  for (int32_t i = 1; i <= lines; ++i)
    for (int32_t j = 1; j <= crosses; ++j)
      if (lineNames.mid(5 * (i - 1), 5) == line && crossNames.mid(5 * (j - 1), 5) == cross)
        return haunch[static_cast<size_t>((j - 1) * maxln + i - 1)];
  return -1;
}

// Choosing a row type and typing a height, as the grid reports them.
void setType(frmHan2* form, int row, const QString& type) { form->vaSpread1->pasteText(2, row, type); }
// A row type chosen as a person does: the type cell, in the frozen columns
// over the grid, clicked twice and the item picked from the list it opens.
bool chooseType(frmHan2* form, int row, const QString& type) {
  // Returns false instead of failing the test itself, so the caller has to wrap it in QVERIFY. The
  // frozen columns are a table view of their own, and the click must go to its viewport, not to
  // that of the grid underneath.
  auto* frozen = form->vaSpread1->view()->findChild<QTableView*>(QStringLiteral("frozenColumns"));
  if (!frozen || !frozen->isVisible()) return false;
  // The grid counts rows and columns from 1 and the Qt model from 0, so the type cell of row 3 is
  // index (2, 1).
  const QPoint at = frozen->visualRect(frozen->model()->index(row - 1, 1)).center();
  QTest::mouseClick(frozen->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseClick(frozen->viewport(), Qt::LeftButton, {}, at);
  // The list of an earlier choice may wait for its deletion, hidden.
  QComboBox* box = nullptr;
  for (QComboBox* open : frozen->viewport()->findChildren<QComboBox*>())
    if (open->isVisible()) box = open;
  // One test covers both failures: no list has opened, or the list does not hold this type.
  const int index = box ? box->findText(type) : -1;
  if (index < 0) return false;
  // Setting the index in code does not send activated, which Qt keeps for a choice by the user. It
  // is sent by hand so that the grid takes the type over.
  box->setCurrentIndex(index);
  emit box->activated(index);
  QApplication::processEvents();
  return true;
}
// A height typed into a cell; an empty text: the cell selected and Delete pressed.
void typeHeight(frmHan2* form, int col, int row, const QString& text) {
  // Callers use the empty text to take a height away again, as haunchLimit does to get from four
  // values to three.
  if (!text.isEmpty()) {
    form->vaSpread1->pasteText(col, row, text);
    return;
  }
  // The key acts on the selected cells, so the focus and the selection have to be set before it is
  // pressed.
  form->vaSpread1->setFocus();
  form->vaSpread1->selectBlock(col, row, col, row);
  form->vaSpread1->pressKey(Qt::Key_Delete);
}

// The items are clicked without a modifier key, and in the lists used here the earlier ones stay
// selected, so several can be moved at once. A text that is not in the list is passed over
// silently; the tests notice it when they compare the lists afterwards. An item must lie in the
// visible part of the list to be hit.
void clickItems(QListWidget* list, const QStringList& texts) {
  for (const QString& text : texts) {
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    if (found.isEmpty()) continue;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.front()).center());
  }
}
// Keeps the order of the list, so the comparisons in the tests check the order of the items as
// well as their texts.
QStringList listTexts(const QListWidget* list) {
  QStringList texts;
  for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
  return texts;
}

}  // namespace

// Qt Test runs each private slot as a test. Each one opens its own Session and so starts from the
// data file, not from what an earlier test stored. What a dialog stores is read back with direct
// library calls where possible, so that a mistake shared by its loading and storing would still
// show.
class TestBridgeItems : public QObject {
  Q_OBJECT

 private slots:
  // ---- Slab thickness and slab change ----

  void slabAndSlabChangeStored() {
    Session s(QStringLiteral("bridge_blocks.qxa"));
    // Counted before the dialog opens and compared after "確定": a confirmed change has to add
    // exactly one snapshot, and opening the dialog has to add none.
    const int before = s.snapshots();
    auto* form = s.open<frmHunc>("mnuShoban", "frmHunc", 1);
    QVERIFY(form);
    QCOMPARE(form->BrigName(), QStringLiteral("(@Z@)"));
    QVERIFY(!form->Check1->isChecked());
    QVERIFY(!form->Text2[1]->isEnabled());
    typeAndLeave(form->Text1, QStringLiteral("0.3"), form->Check1);
    // The fields of the change rows are disabled until this box is ticked, so it has to come
    // before they are typed into.
    form->Check1->click();
    QVERIFY(form->Text2[1]->isEnabled());
    // The values of row 1 in the order start line, end line, height, slope, offset and thickness.
    // The array of boxes below follows the same order, and the indexes of the boxes start at 1.
    const char* typed[] = {"G1", "G2", "0.5", "2", "1", "0.25"};
    for (int c = 0; c < 6; ++c) {
      QLineEdit* box = std::array<QLineEdit*, 6>{form->Text2[1], form->Text3[1], form->Text4[1], form->Text5[1],
                                                 form->Text6[1], form->Text7[1]}[static_cast<size_t>(c)];
      // The check box only receives the focus here. It is not clicked, so it stays ticked and the
      // row fields stay enabled.
      typeAndLeave(box, QString::fromLatin1(typed[c]), form->Check1);
    }
    QVERIFY(s.boxes.texts().isEmpty());
    form->Command1[1]->click();
    QVERIFY(s.boxes.texts().isEmpty());
    QVERIFY(!form->isVisible());
    QCOMPARE(readSlab("(@Z@)"), 0.3);
    const SlabRows rows = readSlabRows("(@Z@)");
    QCOMPARE(rows.starts, QByteArray("G1        "));
    QCOMPARE(rows.ends, QByteArray("G2        "));
    QCOMPARE(rows.heights[0], 0.5);
    QCOMPARE(rows.slopes[0], 2.0);
    QCOMPARE(rows.offsets[0], 1.0);
    QCOMPARE(rows.slabs[0], 0.25);
    // Row 2 was left empty and is read back as 0.
    QCOMPARE(rows.heights[1], 0.0);
    QCOMPARE(s.snapshots(), before + 1);
    // Reopened: the rows shown, the thickness in its 5 characters.
    form = s.open<frmHunc>("mnuShoban", "frmHunc", 1);
    QVERIFY(form->Check1->isChecked());
    // Numbers are shown without the zero before the point: 0.3 appears as .3 and 0.5 as .5.
    QCOMPARE(form->Text1->text().trimmed(), QStringLiteral(".3"));
    QCOMPARE(form->Text2[1]->text(), QStringLiteral("G1   "));
    QCOMPARE(form->Text4[1]->text(), QStringLiteral(".5"));
    // An empty row does not look the same in all its fields: the line name is shown as five
    // blanks, but the height as an empty text.
    QCOMPARE(form->Text2[2]->text(), QStringLiteral("     "));
    QCOMPARE(form->Text4[2]->text(), QString());
  }

  // Each value field checks itself as the focus leaves it.
  void fieldChecks() {
    Session s(QStringLiteral("bridge_blocks.qxa"));
    auto* form = s.open<frmHunc>("mnuShoban", "frmHunc", 2);
    // Switches the row fields on, since most of the cases below type into them.
    form->Check1->click();
    const QString height = QStringLiteral("高さの入力に誤りがあります。高さ ＜ 1 で設定して下さい。");
    const QString slope = QStringLiteral("横断勾配の入力に誤りがあります。横断勾配 ≦ 10 で設定して下さい。");
    const QString offset = QStringLiteral("始めのﾗｲﾝからの離れ量の入力に誤りがあります。離れ量 ≧ 0 で設定して下さい。");
    const QString slab = QStringLiteral("床版厚の入力に誤りがあります。0 ＜ 床版厚 ＜ 50 で設定して下さい。");
    // The cases sit on both sides of each bound. The height has to be below 1, so 1 is refused and
    // 0.999 taken; the slope may be 10 but not 10.01. Neither has a lower bound that -5 or -50
    // would break. The thickness excludes both ends, 0 and 50, while the offset allows 0. An
    // unknown start line and an unknown end line give different messages.
    const struct {
      QLineEdit* box;
      const char* text;
      QString message;  // empty: accepted
    } cases[] = {
        {form->Text4[1], "1", height},      {form->Text4[1], "0.999", {}}, {form->Text4[1], "-5", {}},
        {form->Text5[1], "10.01", slope},   {form->Text5[1], "10", {}},    {form->Text5[1], "-50", {}},
        {form->Text6[1], "-0.001", offset}, {form->Text6[1], "0", {}},     {form->Text7[1], "50", slab},
        {form->Text7[1], "0", slab},        {form->Text7[1], "49.99", {}}, {form->Text1, "0.001", {}},
        {form->Text1, "50", slab},          {form->Text2[2], "ZZ", QStringLiteral("設定済ﾗｲﾝを入力してください。")},
        {form->Text3[2], "ZZ", QStringLiteral("未設定ﾗｲﾝ名です。")}, {form->Text3[2], "CL", {}},
        {form->Text4[2], "1x", QStringLiteral("入力に誤りがあります。")},
        {form->Text1, "1x", QStringLiteral("入力に誤りがあります。")},
    };
    for (const auto& c : cases) {
      s.boxes.clear();
      typeAndLeave(c.box, QString::fromLatin1(c.text), form->Check1);
      // The whole list is compared, so a second message for the same mistake would fail the test
      // too.
      QCOMPARE(s.boxes.texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
      if (!c.message.isEmpty()) {
        QCOMPARE(s.boxes.shown.front().title, QStringLiteral("床版厚・床版変化"));
        // A refused value holds the user in its box: the focus is back there although it had moved
        // to the check box.
        QCOMPARE(QApplication::focusWidget(), c.box);
      }
      // Empties the box so that a refused value cannot raise its message again during the next
      // case. Anything this step itself reports is dropped by the next clear.
      typeAndLeave(c.box, QString(), form->Check1);
    }
    // The height is checked even when "取消" takes the focus; the others are not.
    s.boxes.clear();
    // 11 is above the bound of 10 and would be refused if the focus went anywhere but "取消".
    typeAndLeave(form->Text5[1], QStringLiteral("11"), form->Command1[2]);
    QVERIFY(s.boxes.texts().isEmpty());
    typeAndLeave(form->Text4[1], QStringLiteral("2"), form->Command1[2]);
    QCOMPARE(s.boxes.texts(), QStringList{height});
  }

  // "確定" checks again: the rows in their order, and the thickness by the
  // number that is stored (its first 5 characters).
  void okChecks() {
    Session s(QStringLiteral("bridge_blocks.qxa"));
    // This value needs six characters, one more than the box shows. It is stored before the dialog
    // opens, which then shows 12.34, and the end of the test checks that the last digit is not
    // lost.
    double slab = 12.345;
    qx().USEBRIG(name5("    1").constData());
    QCOMPARE(qx().PUTHANC(&slab), 0);
    auto* form = s.open<frmHunc>("mnuShoban", "frmHunc", 2);
    QCOMPARE(form->Text1->text(), QStringLiteral("12.34"));
    // Each case is one attempt at "確定" that must be refused with its message. 0.00001 is above 0,
    // but its first 5 characters are 0.000, so it counts as 0. In the last case only row 2 has a
    // start line, so row 1 is reported as blank.
    const struct {
      const char* slab;
      bool rows;
      const char* row2start;
      const char* row1slab;
      QString message;
    } cases[] = {
        {"", false, "", "", QStringLiteral("床版厚の入力に誤りがあります。")},
        {"0.00001", false, "", "", QStringLiteral("床版厚の入力に誤りがあります。0 ＜ 床版厚 ＜ 50 で設定して下さい。")},
        {"0.3", true, "", "",
         QStringLiteral("床版厚修正用のﾃﾞｰﾀが入力されていません。\r\nﾃﾞｰﾀを入力するか「床版厚を修正する」のチェックをOFFにして下さい。")},
        {"0.3", true, "G1", "", QStringLiteral("１行目のﾃﾞｰﾀが空白です。入力して下さい。")},
    };
    for (const auto& c : cases) {
      s.boxes.clear();
      // setText does not move the focus, so the checks for leaving a field do not run and the
      // message can only come from "確定".
      form->Text1->setText(QString::fromLatin1(c.slab));
      // A click turns the box over, so it is made only when the wanted state differs from the
      // present one.
      if (form->Check1->isChecked() != c.rows) form->Check1->click();
      form->Text2[2]->setText(QString::fromLatin1(c.row2start));
      form->Command1[1]->click();
      QCOMPARE(s.boxes.texts(), QStringList{c.message});
      QVERIFY(form->isVisible());
    }
    // None of the refused attempts has written anything to the library.
    QCOMPARE(readSlab("    1"), 12.345);
    // A row with its start line alone: its thickness is asked for.
    s.boxes.clear();
    // Removes the G1 that the last case left in row 2, so that row 1 is the only row with an
    // entry.
    form->Text2[2]->clear();
    form->Text2[1]->setText(QStringLiteral("G1"));
    form->Command1[1]->click();
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("床版厚の入力に誤りがあります。")});
    QCOMPARE(QApplication::focusWidget(), form->Text7[1]);
    // The thickness as loaded is written back as read.
    form->Text1->setText(QStringLiteral("12.34"));
    // Turns the slab change off again, since its unfinished row would otherwise be refused once
    // more.
    form->Check1->click();
    s.boxes.clear();
    form->Command1[1]->click();
    QVERIFY(s.boxes.texts().isEmpty());
    // The text 12.34 is what was loaded, so the full 12.345 is kept instead of the shorter number
    // in the box.
    QCOMPARE(readSlab("    1"), 12.345);
  }

  // Stores a thickness and a change row through the dialog first, so there is something to delete.
  // A "No" to the question must leave both as they are and the dialog usable; a "Yes" must clear
  // both and close it.
  void slabDelete() {
    Session s(QStringLiteral("bridge_blocks.qxa"));
    auto* form = s.open<frmHunc>("mnuShoban", "frmHunc", 1);
    form->Text1->setText(QStringLiteral("0.4"));
    form->Check1->click();
    form->Text2[1]->setText(QStringLiteral("G1"));
    form->Text7[1]->setText(QStringLiteral("0.3"));
    form->Command1[1]->click();
    QCOMPARE(readSlabRows("(@Z@)").starts, QByteArray("G1        "));
    form = s.open<frmHunc>("mnuShoban", "frmHunc", 1);
    // The answer has to be queued before the click, because the question is asked and answered
    // while the click runs.
    s.boxes.answers.push_back(MsgAnswer::No);
    form->Command1[3]->click();
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("床版厚・床版変化ﾃﾞｰﾀを削除します。")});
    // The second button is the default, so that pressing Enter in haste does not delete.
    QCOMPARE(s.boxes.shown.front().defaultButton, 2);
    QCOMPARE(readSlab("(@Z@)"), 0.4);
    s.boxes.answers.push_back(MsgAnswer::Yes);
    form->Command1[3]->click();
    QVERIFY(!form->isVisible());
    // A deleted thickness reads as 0 and deleted rows have blank names; the block itself remains.
    QCOMPARE(readSlab("(@Z@)"), 0.0);
    QCOMPARE(readSlabRows("(@Z@)").starts, QByteArray(10, ' '));
  }

  // ---- Haunch heights and their results ----

  void haunchHeightsStored() {
    Session s(QStringLiteral("bridge_blocks.qxa"));
    auto* form = s.open<frmHan2>("mnuHanc2", "frmHan2", 1);
    QVERIFY(form);
    SpreadGrid* grid = form->vaSpread1;
    // One heading row and the lines LL, G1, CL, G2 and RR make 6 rows. The name, the type and five
    // crosses make 7 columns, so the heights start at column 3 with P20.
    QCOMPARE(grid->maxRows(), 6);
    QCOMPARE(grid->maxCols(), 7);
    QCOMPARE(grid->text(1, 1), QStringLiteral("ﾗｲﾝ/ｸﾛｽ"));
    QCOMPARE(grid->text(2, 1), QStringLiteral("タイプ"));
    QCOMPARE(grid->text(3, 1), QStringLiteral("P20  "));
    QCOMPARE(grid->text(1, 3), QStringLiteral("G1   "));
    QCOMPARE(grid->text(2, 3), QStringLiteral("なし"));
    // A line of type "なし" takes no heights, so its value cells are locked until another type is
    // chosen.
    QVERIFY(grid->locked(3, 3));
    QVERIFY(!form->chkLineHidden->isChecked());
    // The types are chosen in the frozen columns, where the lists open: Qt
    // warns of nothing.
    auto warnings = std::make_unique<qxtest::QtWarningRecorder>();
    QVERIFY(chooseType(form, 3, QStringLiteral("一定")));
    QCOMPARE(grid->text(2, 3), QStringLiteral("一定"));
    // A constant line has its one height in column 3. The other value cells stay locked and are
    // greyed.
    QVERIFY(!grid->locked(3, 3));
    QVERIFY(grid->locked(4, 3));
    QCOMPARE(grid->backColor(4, 3), QColor(220, 220, 220));
    typeHeight(form, 3, 3, QStringLiteral("0.25"));
    QVERIFY(chooseType(form, 5, QStringLiteral("変化")));
    QCOMPARE(grid->text(2, 5), QStringLiteral("変化"));
    QVERIFY2(warnings->warnings.isEmpty(), qPrintable(warnings->warnings.join(QLatin1Char('|'))));
    // Ends the recording here, so that only warnings from choosing the types count.
    warnings.reset();
    // G2 gets heights at P20, P24 and P28 only. The empty cells between them are not points, so
    // three points and not five are stored below.
    typeHeight(form, 3, 5, QStringLiteral("0.1"));
    typeHeight(form, 5, 5, QStringLiteral("0.15"));
    typeHeight(form, 7, 5, QStringLiteral("0.1"));
    const int before = s.snapshots();
    form->Command1[1]->click();
    QVERIFY(!form->isVisible());
    QCOMPARE(s.snapshots(), before + 1);
    Haunches h = readHaunches("(@Z@)");
    QCOMPARE(h.names.lineCount, 2);
    QCOMPARE(h.names.lineNames[1], QStringLiteral("G1   "));
    QCOMPARE(h.names.crossCounts[1], 1);
    // The blank cross name is what marks the height of G1 as constant; it is not tied to P20,
    // where it was typed.
    QCOMPARE(h.names.crossNames[1][1], QStringLiteral("     "));
    QCOMPARE(h.heights[1][1], 0.25);
    QCOMPARE(h.names.lineNames[2], QStringLiteral("G2   "));
    QCOMPARE(h.names.crossCounts[2], 3);
    QCOMPARE((QStringList{h.names.crossNames[2][1], h.names.crossNames[2][2], h.names.crossNames[2][3]}),
             (QStringList{"P20  ", "P24  ", "P28  "}));
    QCOMPARE(h.heights[2][2], 0.15);
    // Reopened: only what holds heights shows.
    form = s.open<frmHan2>("mnuHanc2", "frmHan2", 1);
    grid = form->vaSpread1;
    // Both boxes are ticked by themselves when the block already holds heights. At the first
    // opening, with nothing stored, the line box was off.
    QVERIFY(form->chkLineHidden->isChecked() && form->chkCrossHidden->isChecked());
    for (int row : {2, 4, 6}) QVERIFY(grid->rowHidden(row));
    for (int row : {3, 5}) QVERIFY(!grid->rowHidden(row));
    // Columns 4 and 6 have no height in either line. Column 3 holds the constant of G1 and a point
    // of G2.
    for (int col : {4, 6}) QVERIFY(grid->colHidden(col));
    for (int col : {3, 5, 7}) QVERIFY(!grid->colHidden(col));
    QCOMPARE(grid->text(3, 3), QStringLiteral("0.2500"));
    QCOMPARE(grid->text(2, 3), QStringLiteral("一定"));
    QCOMPARE(grid->text(2, 5), QStringLiteral("変化"));
    form->chkLineHidden->click();
    for (int row = 2; row <= 6; ++row) QVERIFY(!grid->rowHidden(row));

    // "計算開始": the results of one CALCHANC, five decimals.
    form->Command2->click();
    // The click does not hand back the window it opens, so the visible one is looked for among the
    // top-level widgets.
    frmHancCalc* results = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* open = qobject_cast<frmHancCalc*>(widget); open && open->isVisible()) results = open;
    QVERIFY(results);
    QVERIFY(form->isVisible());
    ResultGrid* table = results->Grid1;
    // The lines and crosses with haunch results, as CALCHANC gives them.
    const int32_t maxln = guiState().limits.maxln, maxcr = guiState().limits.maxcr;
    QByteArray lineNames(1600, ' '), crossNames(15000, ' ');
    std::vector<float> haunch(static_cast<size_t>(maxln * maxcr)), top(haunch.size());
    int32_t lines = 0, crosses = 0;
    qx().USEBRIG(name5("(@Z@)").constData());
    QCOMPARE(qx().CALCHANC(lineNames.data(), crossNames.data(), haunch.data(), top.data(), &lines, &crosses), 0);
    // The calculation leaves out lines without haunches but covers all five crosses, including
    // those where nothing was typed.
    QCOMPARE(lines, 2);
    QCOMPARE(crosses, 5);
    // Each line takes two rows, one for the haunch height and one for the top height. Here that is
    // 1 + 2 * 2 = 5 rows and 2 + 5 = 7 columns. The cells below are named by column first, then
    // row.
    QCOMPARE(table->rows(), 1 + 2 * lines);
    QCOMPARE(table->cols(), 2 + crosses);
    QCOMPARE(table->text(0, 0), QStringLiteral("ﾗｲﾝ＼ｸﾛｽ"));
    QCOMPARE(table->text(0, 1), QStringLiteral("G1   "));
    QCOMPARE(table->text(1, 1), QStringLiteral("ﾊﾝﾁ高"));
    QCOMPARE(table->text(1, 2), QStringLiteral("天端高"));
    QCOMPARE(table->text(0, 3), QStringLiteral("G2   "));
    QCOMPARE(table->text(2, 0), QStringLiteral("P20  "));
    // The constant 0.25 of G1 holds at all five crosses, though it was typed once.
    for (int col = 2; col <= 6; ++col) QCOMPARE(table->text(col, 1), QStringLiteral("0.25000"));
    for (int i = 1; i <= lines; ++i)
      for (int j = 1; j <= crosses; ++j) {
        const size_t at = static_cast<size_t>((j - 1) * maxln + i - 1);
        QCOMPARE(table->text(1 + j, 2 * i - 1), Format(haunch[at], QStringLiteral("#####0.00000")));
        QCOMPARE(table->text(1 + j, 2 * i), Format(top[at], QStringLiteral("#####0.00000")));
      }
    QVERIFY(table->colWidth(2) == table->colWidth(6));
    QVERIFY(results->minimumWidth() > 0 && results->width() >= results->minimumWidth());
    results->close();
  }

  // The haunch lines of a file with adjusting heights and an all-lines
  // line: "確定" without an edit leaves the cards as written; an edited line
  // keeps the adjusting heights of the intervals it still has, and the
  // all-lines line is shown and kept.
  void haunchCardsKept() {
    Session s(QStringLiteral("haunch_road.qxa"));
    // Taken before any dialog is opened, so it shows the cards as the library itself writes them
    // from the file.
    const QByteArray cards = storedHaunchCards();
    // Makes sure that the file holds such a card, and that the text compared later is not one of
    // the error texts of storedHaunchCards.
    QVERIFY(cards.contains("0.1000.020P24  0.150"));
    // P22 is not the cross that is edited below. Its height would change if the edit lost the
    // adjusting heights, so it is kept for a comparison afterwards.
    const double G1atP22 = haunchAt("G1   ", "P22  ");
    QCOMPARE(Format(G1atP22, QStringLiteral("0.0000")), QStringLiteral("0.2450"));
    auto* form = s.open<frmHan2>("mnuHanc2", "frmHan2", 1);
    QVERIFY(form);
    SpreadGrid* grid = form->vaSpread1;
    // The line for all lines is the last row of the grid, below the named lines.
    const int allLines = grid->maxRows();
    QCOMPARE(grid->text(1, allLines), QStringLiteral("全ﾗｲﾝ"));
    QCOMPARE(grid->text(2, allLines), QStringLiteral("一定"));
    QCOMPARE(grid->text(3, allLines), QStringLiteral("0.0800"));
    QVERIFY(!grid->rowHidden(allLines));
    form->Command1[1]->click();
    QVERIFY(!form->isVisible());
    // Writing the heights back from the grid alone could not restore the adjusting heights, so
    // equal cards show that an unedited "確定" leaves them alone.
    QCOMPARE(storedHaunchCards(), cards);

    form = s.open<frmHan2>("mnuHanc2", "frmHan2", 1);
    typeHeight(form, 7, 3, QStringLiteral("0.12"));  // G1 at P28
    form->Command1[1]->click();
    QVERIFY(!form->isVisible());
    QCOMPARE(haunchAt("G1   ", "P22  "), G1atP22);
    const Haunches h = readHaunches("(@Z@)");
    // The all-lines line is read from the library as a line with a blank name. It comes after G1
    // and keeps its 0.08.
    QCOMPARE(h.names.lineCount, 2);
    QCOMPARE(h.names.lineNames[1], QStringLiteral("G1   "));
    QCOMPARE(h.heights[1][3], 0.12);
    QCOMPARE(h.names.lineNames[2], QStringLiteral("     "));
    QCOMPARE(h.heights[2][1], 0.08);
  }

  // More heights on a line than the limit: the message, nothing stored.
  void haunchLimit() {
    // With maxh2 = 2 a line can hold three heights. The four typed below are refused, and three
    // are stored at the end. The message shows the limit itself, 2.
    Session s(QStringLiteral("bridge_blocks.qxa"), [](qxgui::LimitRecord& limits) { limits.maxh2 = 2; });
    auto* form = s.open<frmHan2>("mnuHanc2", "frmHan2", 2);
    setType(form, 5, QStringLiteral("変化"));
    for (int col : {3, 4, 5, 6}) typeHeight(form, col, 5, QStringLiteral("0.1"));
    form->Command1[1]->click();
    QCOMPARE(s.boxes.texts(),
             QStringList{QStringLiteral("G2   ラインのハンチ厚変化点数の制限を越えております。\r\nハンチ厚変化点数は　2　です。")});
    QCOMPARE(s.boxes.shown.front().title, QStringLiteral("QUIMBLEX 4.20"));
    QVERIFY(form->isVisible());
    // The refusal comes before anything is written: the block still has no haunch line.
    QCOMPARE(readHaunches("    1").names.lineCount, 0);
    // Three values are within the limit.
    s.boxes.clear();
    typeHeight(form, 6, 5, QString());
    form->Command1[1]->click();
    QVERIFY(s.boxes.texts().isEmpty());
    QCOMPARE(readHaunches("    1").names.crossCounts[1], 3);
  }

  // How a row is read: a single "変化" value is constant, zeros before the
  // last value are points, a text that is not a number is refused.
  void haunchRowsRead() {
    Session s(QStringLiteral("bridge_blocks.qxa"));
    auto* form = s.open<frmHan2>("mnuHanc2", "frmHan2", 1);
    setType(form, 2, QStringLiteral("変化"));
    // One value in the middle of a changing line, at P24. It is stored as a constant of 0.2 with a
    // blank cross name, not as a point at P24.
    typeHeight(form, 5, 2, QStringLiteral("0.2"));
    setType(form, 3, QStringLiteral("変化"));
    // G1 gets 0, 0.3 and 0. The first zero stands before the last value and is kept as the point
    // at P20; the last zero is dropped, which leaves two points, P20 and P22.
    typeHeight(form, 3, 3, QStringLiteral("0"));
    typeHeight(form, 4, 3, QStringLiteral("0.3"));
    typeHeight(form, 5, 3, QStringLiteral("0"));
    setType(form, 4, QStringLiteral("変化"));
    typeHeight(form, 3, 4, QStringLiteral("0.5"));
    typeHeight(form, 4, 4, QStringLiteral("0.6"));
    setType(form, 4, QStringLiteral("一定"));  // column 4 greyed, not cleared
    // The 0.6 is still in the cell, but a constant line is read from column 3 alone, so CL is
    // stored below with the single height 0.5.
    QCOMPARE(form->vaSpread1->text(4, 4), QStringLiteral("0.6"));
    setType(form, 6, QStringLiteral("一定"));
    typeHeight(form, 3, 6, QStringLiteral("x1"));
    form->Command1[1]->click();
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("RR   ライン  P20  クロスの実数値を入力してください。")});
    // The grid goes to the cell with the wrong text, so the user can correct it at once.
    QCOMPARE(form->vaSpread1->activeCol(), 3);
    QCOMPARE(form->vaSpread1->activeRow(), 6);
    typeHeight(form, 3, 6, QStringLiteral("0"));  // all zero: left out
    s.boxes.clear();
    form->Command1[1]->click();
    QVERIFY(s.boxes.texts().isEmpty());
    const Haunches h = readHaunches("(@Z@)");
    // LL, G1 and CL are stored in the order of the grid rows. RR has only a zero and does not
    // count.
    QCOMPARE(h.names.lineCount, 3);
    QCOMPARE(h.names.lineNames[1], QStringLiteral("LL   "));
    QCOMPARE(h.names.crossNames[1][1], QStringLiteral("     "));
    QCOMPARE(h.heights[1][1], 0.2);
    QCOMPARE(h.names.lineNames[2], QStringLiteral("G1   "));
    QCOMPARE(h.names.crossCounts[2], 2);
    QCOMPARE(h.heights[2][1], 0.0);
    QCOMPARE(h.names.crossNames[2][2], QStringLiteral("P22  "));
    QCOMPARE(h.names.lineNames[3], QStringLiteral("CL   "));
    QCOMPARE(h.names.crossCounts[3], 1);
    QCOMPARE(h.heights[3][1], 0.5);
  }

  // Delete clears the value cells of the selection; Up stays in row 2.
  void haunchKeys() {
    Session s(QStringLiteral("bridge_blocks.qxa"));
    auto* form = s.open<frmHan2>("mnuHanc2", "frmHan2", 1);
    SpreadGrid* grid = form->vaSpread1;
    // The type comes before the heights, because "変化" is what unlocks all the value cells of a
    // line.
    for (int row = 2; row <= 6; ++row) {
      setType(form, row, QStringLiteral("変化"));
      for (int col = 3; col <= 7; ++col) typeHeight(form, col, row, QStringLiteral("0.1"));
    }
    grid->setFocus();
    // Columns 5 and 6 of rows 1 to 4. The block takes in the heading row on purpose: its cross
    // names must survive, and only the six value cells below it may be cleared.
    grid->selectBlock(5, 1, 6, 4);
    grid->pressKey(Qt::Key_Delete);
    for (int row = 2; row <= 6; ++row)
      for (int col = 3; col <= 7; ++col)
        QCOMPARE(grid->text(col, row).isEmpty(), (col == 5 || col == 6) && row <= 4);
    QCOMPARE(grid->text(5, 1), QStringLiteral("P24  "));
    // The line names and types alone, without a value cell, so Delete has nothing to clear.
    grid->selectBlock(1, 2, 2, 6);
    grid->pressKey(Qt::Key_Delete);
    QCOMPARE(grid->text(1, 2), QStringLiteral("LL   "));
    QCOMPARE(grid->text(3, 2), QStringLiteral("0.1"));
    grid->setActiveCell(3, 2);
    grid->pressKey(Qt::Key_Up);
    QCOMPARE(grid->activeRow(), 2);
  }

  // Another block opened over an edited one: asked; No keeps the first
  // block's grid, Yes shows the second's; nothing of the first reaches it.
  void reopenForAnotherBlock() {
    Session s(QStringLiteral("bridge_blocks.qxa"));
    // Block 2 gets a stored height of 0.3 first, so that its grid can later be told apart from the
    // unsaved 0.7 of block 1.
    auto* form = s.open<frmHan2>("mnuHanc2", "frmHan2", 3);  // block 2
    setType(form, 3, QStringLiteral("一定"));
    typeHeight(form, 3, 3, QStringLiteral("0.3"));
    form->Command1[1]->click();
    form = s.open<frmHan2>("mnuHanc2", "frmHan2", 2);  // block 1
    // Filling the grid when the dialog opens must not count as an edit, or each change of block
    // would ask the question.
    QVERIFY(!form->HasUnsavedEdits());
    setType(form, 5, QStringLiteral("一定"));
    typeHeight(form, 3, 5, QStringLiteral("0.7"));
    // Queued before the block is opened, since the question comes up during that call.
    s.boxes.answers.push_back(MsgAnswer::No);
    auto* again = s.open<frmHan2>("mnuHanc2", "frmHan2", 3);
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("入力中のデータは保存されていません。破棄して別のブロックを開きますか？")});
    QCOMPARE(s.boxes.shown.front().buttons, MsgButtons::YesNo);
    QCOMPARE(s.boxes.shown.front().defaultButton, 2);
    QCOMPARE(s.boxes.shown.front().title, QStringLiteral("ハンチ高の計算"));
    // After "No" the call gives back the dialog that was already open, still with its block and
    // its unsaved height.
    QCOMPARE(again, form);
    QCOMPARE(form->BrigName(), QStringLiteral("    1"));
    QCOMPARE(form->vaSpread1->text(3, 5), QStringLiteral("0.7"));
    s.boxes.clear();
    s.boxes.answers.push_back(MsgAnswer::Yes);
    again = s.open<frmHan2>("mnuHanc2", "frmHan2", 3);
    // After "Yes" block 2 gets a new dialog instead of the old one with other contents. The old
    // pointer serves only for this comparison and is set anew before its next use.
    QVERIFY(again && again != form);
    QCOMPARE(again->BrigName(), QStringLiteral("    2"));
    QCOMPARE(again->vaSpread1->text(3, 3), QStringLiteral("0.3000"));
    QCOMPARE(again->vaSpread1->text(3, 5), QString());
    again->Command1[1]->click();
    const Haunches h = readHaunches("    2");
    QCOMPARE(h.names.lineCount, 1);
    QCOMPARE(h.names.lineNames[1], QStringLiteral("G1   "));
    // The 0.7 typed for block 1 was given up and has reached neither block.
    QCOMPARE(readHaunches("    1").names.lineCount, 0);
    // Unedited: the other block opens without a question; the same block stays.
    s.boxes.clear();
    form = s.open<frmHan2>("mnuHanc2", "frmHan2", 2);
    // Opening the block that is already shown gives the same dialog back.
    QCOMPARE(s.open<frmHan2>("mnuHanc2", "frmHan2", 2), form);
    auto* other = s.open<frmHan2>("mnuHanc2", "frmHan2", 3);
    QVERIFY(s.boxes.texts().isEmpty());
    QCOMPARE(other->BrigName(), QStringLiteral("    2"));
  }

  // A block without a cross output range: the message, and the dialog goes.
  void haunchWithoutCrosses() {
    Session s(QStringLiteral("bridge_blocks.qxa"));
    auto* form = s.open<frmHan2>("mnuHanc2", "frmHan2", 4);
    Q_UNUSED(form);
    // The line x line block is locked for haunches: opened directly.
    QPointer<QWidget> direct = ShowPerBlockDialog(QStringLiteral("frmHan2"), s.window.get(), QStringLiteral("    3"),
                                                  [](QWidget* owner, const QString& block) { return new frmHan2(owner, block); });
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("ｸﾛｽ出力範囲を先に設定してください。")});
    // The dialog may close only after the call has returned, so the check is repeated while events
    // run. The pointer turns null by itself if the dialog is deleted in the meantime.
    QTRY_VERIFY(!direct || !direct->isVisible());
  }

  // ---- Box-girder folds ----

  void boxGirderFoldsStored() {
    Session s(QStringLiteral("box_girder_blocks.qxa"));
    auto* form = s.open<frmOreCross>("mnuOreCross", "frmOreCross", 3);  // block 2
    QVERIFY(form);
    QVERIFY(s.boxes.texts().isEmpty());
    // "削除!" is the name of a line in this data file, not a mark of the dialog. It is left over
    // when the other six lines have been moved.
    QCOMPARE(listTexts(form->lstLine), (QStringList{"W1L", "BG1", "W1R", "W2L", "BG2", "W2R", "削除!"}));
    QCOMPARE(listTexts(form->lstCross), (QStringList{"F60", "C150"}));
    // Column 0 takes the left webs, column 1 the centres and column 2 the right webs. The lines
    // with the same row number in the three columns form one box girder.
    clickItems(form->lstLine, {"W1L", "W2L"});
    form->cmdLeft->click();
    clickItems(form->lstLine, {"BG1", "BG2"});
    form->cmdCenter->click();
    clickItems(form->lstLine, {"W1R", "W2R"});
    form->cmdRight->click();
    QCOMPARE(listTexts(form->lstLine), QStringList{"削除!"});
    QCOMPARE(form->columnLines(1), (QStringList{"BG1", "BG2"}));
    QCOMPARE(form->tableLabels[1][0]->text(), QStringLiteral("BG1"));
    // Unequal columns first, then a wrong normal-line count.
    form->lblClick(1, 0);
    // Marks both rows of the centre column. "cmdVertical" then copies the marked lines into the
    // list of normal lines; they also stay in the centre column.
    form->lblClick(1, 1);
    form->cmdVertical->click();
    QCOMPARE(listTexts(form->lstVertical), (QStringList{"BG1", "BG2"}));
    // A cross is moved and not copied: F60 leaves the list of candidates when it becomes a fold.
    clickItems(form->lstCross, {"F60"});
    form->cmdBentCross->click();
    QCOMPARE(listTexts(form->lstBentCross), QStringList{"F60"});
    QCOMPARE(listTexts(form->lstCross), QStringList{"C150"});
    const int before = s.snapshots();
    form->cmdOK->click();
    QVERIFY(s.boxes.texts().isEmpty());
    QVERIFY(!form->isVisible());
    QCOMPARE(s.snapshots(), before + 1);
    qx().USEBRIG(name5("    2").constData());
    // The entries are counted from 1, so one more than the limit is needed.
    std::vector<GuiSkeletonEntry> entries(static_cast<size_t>(guiState().limits.maxln) + 1);
    int32_t count = 0;
    // -1 is the expected answer of this call for a block with entries, unlike the 0 of the other
    // calls in this test.
    QCOMPARE(Call_GETSKLTLTP(entries, count), -1);
    QStringList stored;
    // Joins each name with its kind, so "BG12" is line BG1 of kind 2. The left webs have kind 7,
    // the centres 2 and the right webs 8, and the lines are stored girder by girder, not column by
    // column.
    for (int i = 1; i <= count; ++i) stored << entries[static_cast<size_t>(i)].name.trimmed() + QString::number(entries[static_cast<size_t>(i)].kind);
    QCOMPARE(stored, (QStringList{"W1L7", "BG12", "W1R8", "W2L7", "BG22", "W2R8"}));
    QCOMPARE(entries[1].startName.trimmed(), QString());
    QByteArray names(1600, ' ');
    QCOMPARE(qx().GETBOXL(names.data(), &count), 0);
    QCOMPARE(count, 2);
    QCOMPARE(names.left(10), QByteArray("BG1  BG2  "));
    QByteArray folds(15000, ' ');
    QCOMPARE(qx().GETBOXC(folds.data(), &count), 0);
    QCOMPARE(count, 1);
    QCOMPARE(folds.left(5), QByteArray("F60  "));
  }

  // Starts from a block whose box girders come from the data file, which also tests the loading.
  // Lines are then released step by step until each of the two count checks of "設定" is met on its
  // own.
  void boxGirderChecks() {
    Session s(QStringLiteral("box_girder_blocks.qxa"));
    auto* form = s.open<frmOreCross>("mnuOreCross", "frmOreCross", 2);  // block 1, stored
    QVERIFY(s.boxes.texts().isEmpty());
    QCOMPARE(form->columnLines(0), (QStringList{"W1L", "W2L"}));
    QCOMPARE(form->columnLines(1), (QStringList{"BG1", "BG2"}));
    QCOMPARE(form->columnLines(2), (QStringList{"W1R", "W2R"}));
    QCOMPARE(listTexts(form->lstVertical), (QStringList{"BG1", "BG2"}));
    QCOMPARE(listTexts(form->lstBentCross), QStringList{"F60"});
    QVERIFY(listTexts(form->lstLine).isEmpty());
    // Release the second left row: the line goes back to the candidates.
    form->lblClick(0, 1);
    form->cmdReject->click();
    QCOMPARE(form->columnLines(0), QStringList{"W1L"});
    QCOMPARE(listTexts(form->lstLine), QStringList{"W2L"});
    // Now there is one left web but two centres and two right webs.
    form->cmdOK->click();
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("箱桁ラインの左腹、中心、右腹は同じ本数でなければなりません。")});
    // Equal columns of one line; a click in a list clears the marks.
    s.boxes.clear();
    // BG2 is marked in the table first, and the click in the list must take that mark away.
    // Otherwise the release would remove BG2 from the centre column as well as BG1 from the normal
    // lines.
    form->lblClick(1, 1);
    clickItems(form->lstVertical, {"BG1"});
    form->cmdReject->click();
    QCOMPARE(form->columnLines(1), (QStringList{"BG1", "BG2"}));
    QCOMPARE(listTexts(form->lstVertical), QStringList{"BG2"});
    form->lblClick(1, 1);
    form->lblClick(2, 1);
    form->cmdReject->click();
    QCOMPARE(form->columnLines(1), QStringList{"BG1"});
    QCOMPARE(form->columnLines(2), QStringList{"W1R"});
    // Releasing BG2 from the centre also takes it out of the normal lines, so no line there is
    // without its girder.
    QCOMPARE(listTexts(form->lstVertical), QStringList());
    QCOMPARE(listTexts(form->lstLine), (QStringList{"W2L", "BG2", "W2R"}));
    // The three columns agree with one line each, so the first check passes. The second one finds
    // one girder and no normal line.
    form->cmdOK->click();
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("箱桁ラインの本数と法線ラインの本数は同じでなければなりません。")});
    QVERIFY(form->isVisible());
    form->close();
  }

  // Released rows go by their marks: a line of any name stays unless marked.
  void releaseByMarks() {
    Session s(QStringLiteral("box_girder_blocks.qxa"));
    auto* form = s.open<frmOreCross>("mnuOreCross", "frmOreCross", 3);
    // The lines are clicked in a different order from the list, but the column receives them in
    // list order. "削除!" is included because its text must not be taken for a release mark.
    clickItems(form->lstLine, {"W1L", "削除!", "W2L"});
    form->cmdLeft->click();
    QCOMPARE(form->columnLines(0), (QStringList{"W1L", "W2L", "削除!"}));
    form->lblClick(0, 0);
    form->cmdReject->click();
    QCOMPARE(form->columnLines(0), (QStringList{"W2L", "削除!"}));
    // A released line is added at the end of the candidates and does not return to its old place.
    QCOMPARE(listTexts(form->lstLine).last(), QStringLiteral("W1L"));
    // The rows below a released one move up, and the label of the last row becomes empty.
    QCOMPARE(form->tableLabels[0][0]->text(), QStringLiteral("W2L"));
    QCOMPARE(form->tableLabels[0][2]->text(), QString());
    form->close();
  }

  // A block whose output ranges cannot be read shows nothing of its items:
  // "設定" stays off so that the empty columns cannot wipe them.
  void boxGirderWithoutRanges() {
    Session s(QStringLiteral("box_girder_blocks.qxa"));
    auto* form = s.open<frmOreCross>("mnuOreCross", "frmOreCross", 1);  // the basic block
    QVERIFY(form);
    QVERIFY(!form->cmdOK->isEnabled());
    form->close();
  }

  // Lines beyond the limit of the columns: the warning at the first, both stay.
  void boxGirderColumnLimit() {
    Session s(QStringLiteral("box_girder_blocks.qxa"), [](qxgui::LimitRecord& limits) { limits.maxorl = 3; });
    auto* form = s.open<frmOreCross>("mnuOreCross", "frmOreCross", 3);
    // Three lines are just within the limit and fill the left column.
    clickItems(form->lstLine, {"W1L", "BG1", "W1R"});
    form->cmdLeft->click();
    clickItems(form->lstLine, {"W2L", "BG2"});
    // Two more would make five. Neither is taken, there is one warning and not one for each line,
    // and both stay selected so that the user can change the choice.
    form->cmdLeft->click();
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("箱桁ライン本数が多過ぎます。箱桁ライン本数は、3 本までです。")});
    QCOMPARE(listTexts(form->lstLine), (QStringList{"W2L", "BG2", "W2R", "削除!"}));
    QCOMPARE(form->lstLine->selectedItems().size(), 2);
    form->close();
  }

  // ---- Pitch settings ----

  void pitchRowStored() {
    Session s(QStringLiteral("bridge_blocks.qxa"));
    QList<int32_t> kinds;
    // Takes the place of the list output: it notes which kind was asked for and reports success
    // with status 0. The list kinds is destroyed before the session, so the handler must not be
    // called while the session closes.
    s.window->MakeVariousList = [&kinds](int32_t& status, int32_t kind, const QString&) {
      kinds << kind;
      status = 0;
    };
    // This item applies to the data set and not to one block, so it opens the form without the
    // block selection.
    s.window->menuItem(QStringLiteral("mnu_pitch"))->trigger();
    frmPitch* form = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* open = qobject_cast<frmPitch*>(widget); open && open->isVisible()) form = open;
    QVERIFY(form);
    qxtest::showActive(form);
    // With nothing stored, no line is chosen and the fields are empty. The defaults checked below
    // appear only when a line is picked.
    QCOMPARE(form->Combo1->currentIndex(), -1);
    QCOMPARE(form->Text_kukan[0]->text(), QString());
    QCOMPARE(form->Combo1->count(), 2);
    form->Combo1->setCurrentIndex(form->Combo1->findText(QStringLiteral("CL")));
    QVERIFY(form->Option1[0]->isChecked());
    for (int i = 0; i < 4; ++i) QCOMPARE(form->Check1[static_cast<size_t>(i)]->isChecked(), i < 3);
    QVERIFY(form->Option2[0]->isChecked() && form->Option3[0]->isChecked());
    QVERIFY(!form->Text2[0]->isEnabled());
    QCOMPARE(form->Text2[4]->text(), QStringLiteral("20"));
    QCOMPARE(form->Text_kukan[0]->text(), QStringLiteral("20"));
    QVERIFY(!form->Text1[1]->isEnabled());
    // Pitch points without a positive pitch.
    form->Text2[4]->setText(QStringLiteral("0"));
    form->Command1[0]->click();
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("ﾋﾟｯﾁは正値を入力して下さい。")});
    QCOMPARE(s.boxes.shown.front().title, QStringLiteral("ﾋﾟｯﾁ計算"));
    // The wrong pitch is found before a list is asked for.
    QVERIFY(kinds.isEmpty());
    // The start given, the second offset line alone.
    s.boxes.clear();
    form->Text2[4]->setText(QStringLiteral("20"));
    form->Option1[1]->click();
    // The choice of the output format enables the offset lines, and the next choice enables the
    // fields for the start. Both have to be made before anything is typed there.
    QVERIFY(form->Text1[1]->isEnabled());
    form->Option2[1]->click();
    QVERIFY(form->Text2[0]->isEnabled());
    typeAndLeave(form->Text2[0], QStringLiteral("12"), form->Text2[2]);
    typeAndLeave(form->Text2[2], QStringLiteral("5.5"), form->Text1[1]);
    typeAndLeave(form->Text1[1], QStringLiteral("CL"), form->Text2[4]);
    QVERIFY(s.boxes.texts().isEmpty());
    form->Command1[0]->click();
    QVERIFY(s.boxes.texts().isEmpty());
    QVERIFY(!form->isVisible());
    QCOMPARE(kinds, QList<int32_t>{9});
    QByteArray line = name5("CL"), names(10, ' ');
    int32_t format = 0, points = 0, stations[2] = {}, count = 0;
    double distances[2] = {}, pitch = 0;
    QCOMPARE(qx().GETPITCH(line.data(), &format, &points, stations, distances, &pitch, &count, names.data()), 0);
    // The formats are counted from 1, so the second button, Option1[1], is stored as 2.
    QCOMPARE(format, 2);
    QCOMPARE(stations[0], 12);
    QCOMPARE(distances[0], 5.5);
    // The end was left open, and an open end is stored as station 9999.
    QCOMPARE(stations[1], 9999);
    // Only the second offset box was filled, but its name is stored in the first place with a
    // count of 1, so no gap is kept.
    QCOMPARE(count, 1);
    QCOMPARE(names, QByteArray("CL        "));
    QCOMPARE(pitch, 20.0);
  }

  // The next opening shows the row written last; another line's offset
  // boxes start empty; a format the list does not know is refused.
  void pitchRowsShown() {
    Session s(QStringLiteral("bridge_blocks.qxa"));
    // The offset names are two fields of 5 characters in one text: LL in the first, the second
    // blank.
    QByteArray line = name5("CL"), names = QByteArray("LL        ") + '\0';
    // Format 2 with one offset line, a start at station 4 plus 1.5 and an open end, 9999. The
    // pitch is 0, and the form is expected to show its pitch box disabled.
    int32_t format = 2, points = 3, stations[2] = {4, 9999}, count = 1;
    double distances[2] = {1.5, 0}, pitch = 0;
    QCOMPARE(qx().PUTPITCH(line.constData(), &format, &points, stations, distances, &pitch, &count, names.constData()), 0);
    auto* form = frmPitch::showSingle(s.window.get());
    QCOMPARE(form->Combo1->currentText(), QStringLiteral("CL"));
    QVERIFY(form->Option1[1]->isChecked());
    QCOMPARE(form->Text1[0]->text(), QStringLiteral("LL"));
    QVERIFY(form->Option2[1]->isChecked());
    QCOMPARE(form->Text2[0]->text(), QStringLiteral("4"));
    QCOMPARE(form->Text2[2]->text(), QStringLiteral("1.5"));
    QVERIFY(!form->Text2[4]->isEnabled());
    // LL has no stored row, so the offset box must not keep the LL entered for CL. The interval is
    // 25 here, while CL starts with 20.
    form->Combo1->setCurrentIndex(form->Combo1->findText(QStringLiteral("LL")));
    QCOMPARE(form->Text1[0]->text(), QString());
    QCOMPARE(form->Text_kukan[0]->text(), QStringLiteral("25"));
    // "縦断チェック" ticks the vertical change points.
    form->Option1[2]->click();
    QVERIFY(form->Check1[3]->isChecked());
    form->close();
    format = 5;
    QCOMPARE(qx().PUTPITCH(line.constData(), &format, &points, stations, distances, &pitch, &count, names.constData()), 0);
    // A closed form may still wait for its deletion. Carrying that out now makes sure that
    // showSingle does not meet the old form and that the new one reads the changed row.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    form = frmPitch::showSingle(s.window.get());
    // Format 5 matches no button. None is chosen in its place, and the form then asks for a format
    // instead of writing one the user did not pick.
    for (QRadioButton* option : form->Option1) QVERIFY(!option->isChecked());
    form->Command1[0]->click();
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("出力書式が選択されていません。")});
    form->close();
  }
};

// The tests click at positions and compare widths, so they need a screen of known size. The
// include below is needed because the class with Q_OBJECT is defined in this source file and not
// in a header.
QX_TEST_MAIN_ON_SCREEN(TestBridgeItems, 1280, 900)
#include "test_bridge_items.moc"
