// The windows of the ｵﾌﾟｼｮﾝ and ﾃﾞｰﾀ menus in the bridge-length program,
// each with one real change and 確定, through the real library: what the
// program reads (control data, lines, names, pitch lists) is stored as one
// step, which 戻 and 進 take back and bring again byte for byte; data that
// only the alignment program reads (girder lines, combined lines, crosses,
// slab data, the section view's settings) is refused with one box in plain
// Japanese that says so, the save stays byte for byte as it was and no step
// is taken. No box names a routine or a card number, and no save holds a
// card the bridge-length program refuses.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

#include "addlines/frm_line_combine.h"
#include "all_forms.h"
#include "bridgeitems/frm_hunc.h"
#include "bridgeitems/frm_pitch.h"
#include "bridgelength/frm_block_select.h"
#include "dxfsettings/frm_dxffile.h"
#include "exchange/frm_chan.h"
#include "foundation/file_dialog.h"
#include "definition_session.h"
#include "foundation/definition_form.h"
#include "foundation/spread_grid.h"
#include "gui_test_support.h"
#include "mainwindow/mdi_form1.h"
#include "planinput/frm_control.h"
#include "results/frm_new_text_edit.h"
#include "section/frm_section_view_setting.h"
#include "viewtools/frm_line_rename.h"

using namespace qxgui;

namespace {

const QString kRefused =
    QStringLiteral("このデータは線形計算プログラムで設定します。橋長決定プログラムでは保存できません。");

// The tags the bridge-length program reads (columns 1-5 of a card).
const QSet<QByteArray> kBridgeLengthTags = {
    "CONT ", "TITL ", "LINI ", "LINI1", "LIND ", "LIND1", "STAL ", "BRIG ", "CHAN1", "DBG  ",
    "STAL1", "END  ", "LIND2", "LIIP ", "LIIP1", "LIIP2", "LIIP3", "$CROS", "$LPR1", "$LPR2",
    "$CRO1", "$CRO2", "$CRO3", "$CRO4", "$CRO5", "$CRO6", "LINIC", "CHAN3", "STAL0", "CHANC"};

// The program of the session: the bridge-length program for as long as it runs.
struct BridgeLengthProgram {
  BridgeLengthProgram() { qputenv("QUIMBLEX_PROGRAM_MODE", "2"); }
  ~BridgeLengthProgram() { qunsetenv("QUIMBLEX_PROGRAM_MODE"); }
  BridgeLengthProgram(const BridgeLengthProgram&) = delete;
  BridgeLengthProgram& operator=(const BridgeLengthProgram&) = delete;
};

struct Session : qxtest::DefinitionSession {
  explicit Session(bool redraw) : DefinitionSession(RegisterAllForms, QStringLiteral("bridge_length_input.qxa")) {
    setRedraw(redraw);
  }
  ~Session() { closeOpenWindows(); }
  // 上書き保存: the file's bytes, the boxes of the save forgotten.
  QByteArray save() {
    const QByteArray bytes = saveFile();
    boxes.clear();
    return bytes;
  }
  frmNewTextEdit* result() const { return qobject_cast<frmNewTextEdit*>(window->mfrmResult()); }
};

// The cards of a save that the bridge-length program does not read.
QByteArrayList RefusedCards(const QByteArray& file) {
  QByteArrayList refused;
  for (QByteArray line : file.split('\n')) {
    line.replace('\r', "");
    if (line.startsWith("FRMT ") || line.startsWith('%')) break;
    if (!kBridgeLengthTags.contains(line.left(5).leftJustified(5, ' '))) refused << line;
  }
  return refused;
}

// A box that names a routine (a word of Latin capitals, as the library's
// routines and exports are named) or a bare card number.
bool NamesARoutine(const QString& text) {
  static const QRegularExpression routine(QStringLiteral("[A-Za-z_]{4,}"));
  return routine.match(text).hasMatch() || text.contains(QStringLiteral("カード番号"));
}

// The window's button "確定".
QPushButton* ConfirmButton(QWidget* form) {
  for (QPushButton* button : form->findChildren<QPushButton*>())
    if (button->text() == QStringLiteral("確定") && button->isVisible()) return button;
  return nullptr;
}

// The boxes of a definition dialog typed in order, then 確定.
void TypeAndConfirm(Session& s, const char* menu, const char* form, const QStringList& boxes) {
  auto* dialog = qobject_cast<DefinitionForm*>(s.openFromMenu(QString::fromLatin1(menu), QString::fromLatin1(form)));
  if (!dialog) return;
  for (int i = 0; i < boxes.size(); ++i) qxtest::typeInto(dialog->Text1(i + 1), boxes[i]);
  if (QPushButton* confirm = ConfirmButton(dialog)) qxtest::clickOn(confirm);
  Session::settle();
}

// 断面表示 of the block of row `row` (1 the basic block), then 設定 with
// 縮尺 指定 99.5 typed and left with Tab, 確定; the dialog is left with
// 取消 when it stays.
void SectionScale(Session& s, int row) {
  auto* select = qobject_cast<frmBlockSelect*>(
      s.openFromMenu(QStringLiteral("mnu_secview"), QStringLiteral("frmBlockSelect")));
  if (!select) return;
  QTableWidget* view = select->vaSpread1->view();
  const QModelIndex cell = view->model()->index(row - 1, 2);
  QTest::qWaitFor([&] { return view->isVisible() && view->visualRect(cell).isValid(); }, 5000);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
  qxtest::clickOn(select->Command1[1]);
  Session::settle();
  frmNewTextEdit* result = s.result();
  if (!result || !result->isVisible()) return;
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<frmSectionViewSetting*>(QApplication::activeModalWidget());
    if (!dialog) return;
    dialog->optScale(1)->click();
    dialog->txtScale()->setFocus();
    dialog->txtScale()->selectAll();
    QTest::keyClicks(dialog->txtScale(), QStringLiteral("99.5"));
    QTest::keyClick(dialog->txtScale(), Qt::Key_Tab);
    dialog->cmdOK()->click();
    // A refused store keeps the dialog with its entries.
    if (dialog->isVisible()) dialog->reject();
  });
  result->cmdCustomSetting()->click();
  Session::settle();
}

// What the program makes of the window's change: stored (without a box),
// refused as data the program does not keep, or either (the DXF job, which
// says that it wrote its file: only the rules that hold for all).
enum class Outcome { Kept, Refused, Either };

struct Case {
  const char* name;
  std::function<void(Session&)> change;
  Outcome outcome;
};

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"ｺﾝﾄﾛｰﾙ 表題",
       [](Session& s) {
         auto* form = qobject_cast<frmControl*>(s.openFromMenu(QStringLiteral("mnuControl"), QStringLiteral("frmControl")));
         if (!form) return;
         qxtest::typeInto(form->Text1, QStringLiteral("NEW BRIDGE"));
         qxtest::clickOn(form->Command1[1]);
       },
       Outcome::Kept},
      {"独立ﾗｲﾝ NEW", [](Session& s) { s.typeStraightLine(QStringLiteral("NEW"), QStringLiteral("50")); }, Outcome::Kept},
      {"ﾗｲﾝ･ｸﾛｽ名変更 L2 › L9",
       [](Session& s) {
         auto* form = qobject_cast<frmLineRename*>(
             s.openFromMenu(QStringLiteral("mnu_linerename"), QStringLiteral("frmLineRename")));
         if (!form) return;
         form->Combo1->setCurrentIndex(form->Combo1->findText(QStringLiteral("L2"), Qt::MatchStartsWith));
         qxtest::typeInto(form->Text1, QStringLiteral("L9"));
         qxtest::clickOn(form->Command1[0]);
       },
       Outcome::Kept},
      {"ﾋﾟｯﾁ計算 CL ﾋﾟｯﾁ 5",
       [](Session& s) {
         s.window->menuItem(QStringLiteral("mnu_pitch"))->trigger();
         auto* form = Session::shown<frmPitch>();
         if (!form) return;
         form->Combo1->setCurrentIndex(form->Combo1->findText(QStringLiteral("CL")));
         form->Text2[4]->setText(QStringLiteral("5"));
         form->Command1[0]->click();
       },
       Outcome::Kept},
      {"ﾗｲﾝ平行移動 G9",
       [](Session& s) { TypeAndConfirm(s, "mnuLHeikou", "frmLHeikou", {"G9", "CL", "L1", "3.5"}); }, Outcome::Refused},
      {"2点座標 X9",
       [](Session& s) { TypeAndConfirm(s, "mnu2PointZahyou", "frm2PointZahyo", {"X9", "CL", "50", "-10", "50", "10"}); },
       Outcome::Refused},
      {"ﾗｲﾝの結合 K9",
       [](Session& s) {
         auto* form = qobject_cast<frmLineCombine*>(
             s.openFromMenu(QStringLiteral("mnuLineCombine"), QStringLiteral("frmLineCombine")));
         if (!form) return;
         qxtest::typeInto(form->Text1(1), QStringLiteral("K9"));
         form->vaSpread1->pasteText(1, 1, QStringLiteral("CL"));
         form->vaSpread1->pasteText(1, 2, QStringLiteral("L1"));
         if (QPushButton* confirm = ConfirmButton(form)) qxtest::clickOn(confirm);
       },
       Outcome::Refused},
      {"床版厚･床版変化 床版厚 (基本ブロック)",
       [](Session& s) {
         auto* form = qobject_cast<frmHunc*>(s.openForBlock(QStringLiteral("mnuShoban"), QStringLiteral("frmHunc"), 1));
         if (!form) return;
         qxtest::typeInto(form->Text1, QStringLiteral("0.32"));
         qxtest::clickOn(form->Command1[1]);
       },
       Outcome::Refused},
      {"座標変換 (基本ブロック) 座標で",
       [](Session& s) {
         auto* form = qobject_cast<frmChan*>(s.openForBlock(QStringLiteral("mnuChan"), QStringLiteral("frmChan"), 1));
         if (!form) return;
         qxtest::clickOn(form->Option1[3]);
         const char* coordinates[] = {"10", "0", "110", "0"};
         qxtest::typeInto(form->Text3[1], QString::fromLatin1(coordinates[0]));
         qxtest::typeInto(form->Text4[1], QString::fromLatin1(coordinates[1]));
         qxtest::typeInto(form->Text3[2], QString::fromLatin1(coordinates[2]));
         qxtest::typeInto(form->Text4[2], QString::fromLatin1(coordinates[3]));
         qxtest::clickOn(form->Command1[1]);
       },
       Outcome::Kept},
      {"DXFﾌｧｲﾙ作成 出力形式 確定",
       [](Session& s) {
         auto* dxf = qobject_cast<FRM_DXFFILE*>(
             s.openFromMenu(QStringLiteral("mnu_writedxffile"), QStringLiteral("FRM_DXFFILE")));
         if (!dxf) return;
         (dxf->Option1[1]->isChecked() ? dxf->Option1[2] : dxf->Option1[1])->click();
         const QString path = s.temp.path() + QStringLiteral("/plan.dxf");
         const FileDialogHandler previous =
             SetFileDialogHandler([path](const FileDialogRequest&, bool&) { return path; });
         qxtest::clickOn(dxf->Command1[1]);
         SetFileDialogHandler(previous);
         qxtest::clickOn(dxf->Command1[2]);
       },
       Outcome::Either},
      {"断面表示 設定 縮尺 99.5 (基本ブロック)", [](Session& s) { SectionScale(s, 1); }, Outcome::Refused},
      {"断面表示 設定 縮尺 99.5 (BLOCK ONE)", [](Session& s) { SectionScale(s, 2); }, Outcome::Refused},
  };
  return cases;
}

}  // namespace

class TestBridgeLengthProgramStores : public QObject {
  Q_OBJECT

 private slots:
  void eachWindowKeepsOnlyWhatTheProgramReads_data() {
    qxtest::CaseRowsWithRedraw(Cases());
  }
  void eachWindowKeepsOnlyWhatTheProgramReads() {
    QFETCH(int, which);
    QFETCH(bool, redraw);
    const Case& c = Cases()[size_t(which)];
    BridgeLengthProgram program;
    Session s(redraw);
    const QByteArray before = s.save();
    QVERIFY2(RefusedCards(before).isEmpty(), before.constData());
    const int steps = s.snapshots();
    s.boxes.clear();
    c.change(s);
    Session::settle();
    const QStringList boxes = s.boxes.texts();
    for (const QString& text : boxes) QVERIFY2(!NamesARoutine(text), qPrintable(text));
    s.closeOpenWindows();
    const QByteArray after = s.save();
    QVERIFY2(RefusedCards(after).isEmpty(), RefusedCards(after).join('\n').constData());
    if (c.outcome == Outcome::Refused) QCOMPARE(boxes, QStringList{kRefused});
    if (c.outcome == Outcome::Refused || (c.outcome == Outcome::Either && after == before)) {
      QVERIFY2(after == before, qPrintable(qxtest::firstDifference(before, after)));
      QCOMPARE(s.snapshots(), steps);
      QVERIFY(!s.undoOn());
      return;
    }
    if (c.outcome == Outcome::Kept) {
      QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(QLatin1Char('|'))));
      QVERIFY2(after != before, "nothing stored");
    }
    QVERIFY(s.undoOn());
    const QString undone = qxtest::UndoRedoDifference(s, before, after);
    QVERIFY2(undone.isEmpty(), qPrintable(undone));
  }

  // The section view's settings refused after a kept change: 戻 takes back
  // that change and no more, 進 brings it again, byte for byte.
  void aRefusedSectionViewChangeTakesNoStep() {
    for (const bool redraw : {true, false}) {
      BridgeLengthProgram program;
      Session s(redraw);
      const QByteArray before = s.save();
      QVERIFY(s.typeStraightLine(QStringLiteral("NEW"), QStringLiteral("50")));
      const QByteArray kept = s.save();
      QVERIFY(kept != before);
      SectionScale(s, 2);
      QCOMPARE(s.boxes.texts(), QStringList{kRefused});
      s.boxes.clear();
      QByteArray after = s.save();
      QVERIFY2(after == kept, qPrintable(qxtest::firstDifference(kept, after)));
      s.undo();
      after = s.save();
      QVERIFY2(after == before, qPrintable(QStringLiteral("戻 ") + qxtest::firstDifference(before, after)));
      QVERIFY(!s.undoOn());
      s.redo();
      after = s.save();
      QVERIFY2(after == kept, qPrintable(QStringLiteral("進 ") + qxtest::firstDifference(kept, after)));
      QVERIFY2(s.boxes.shown.empty(), qPrintable(s.boxes.texts().join('|')));
    }
  }
};

QTEST_MAIN(TestBridgeLengthProgramStores)
#include "test_bridge_length_program_stores.moc"
