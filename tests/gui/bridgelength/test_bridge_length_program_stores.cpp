// The windows of the ｵﾌﾟｼｮﾝ and ﾃﾞｰﾀ menus in the bridge-length program,
// each with one real change and 確定, through the real library: what the
// program reads (control data, lines, widening lines of every form, names,
// pitch lists, the bridge-length output lists) is stored as one step, which
// 戻 and 進 take back and bring again byte for byte; data that only the
// alignment program reads (girder lines, combined lines, crosses, vertical
// alignments, patterns, slab data, the section view's settings) is refused
// with one box in plain Japanese that says so, the save stays byte for byte
// as it was and no step is taken. A window whose data needs what this
// program cannot hold (a cross, a profile, a cross output range) says so in
// its own plain box and stores nothing. No box names a routine or a card
// number, and no save holds a card the bridge-length program refuses.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <climits>
#include <functional>
#include <optional>

#include "../heights/heights_editor_session.h"
#include "../leveling/leveling_input.h"
#include "../verticalinput/vertical_input_session.h"
#include "addlines/frm_line_combine.h"
#include "all_forms.h"
#include "bridgeitems/frm_han2.h"
#include "bridgeitems/frm_hunc.h"
#include "bridgeitems/frm_ore_cross.h"
#include "bridgeitems/frm_pitch.h"
#include "bridgelength/frm_block_select.h"
#include "definition_session.h"
#include "dxfsettings/frm_dxffile.h"
#include "exchange/frm_chan.h"
#include "foundation/byte_text.h"
#include "foundation/definition_form.h"
#include "foundation/file_dialog.h"
#include "foundation/gui_state.h"
#include "foundation/spread_grid.h"
#include "gui_test_support.h"
#include "heights/frm_fhkijun.h"
#include "heights/frm_new_cross.h"
#include "heights/frm_odangroup.h"
#include "heights/frm_section.h"
#include "leveling/frm_narasicon.h"
#include "mainwindow/mdi_form1.h"
#include "patterns/frm_pattern.h"
#include "patterns/frm_pattern_file_dlg.h"
#include "planinput/frm_control.h"
#include "planinput/frm_kakufuku.h"
#include "planinput/frm_kakufuku1.h"
#include "results/frm_new_text_edit.h"
#include "section/frm_section_view_setting.h"
#include "verticalinput/frm_jyudan.h"
#include "verticalinput/frm_jyudan2.h"
#include "verticalinput/profile_grid.h"
#include "viewtools/frm_line_rename.h"
#include "wizard/frm_model_wizard.h"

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

// A box's title or text that names a routine (a word of Latin letters, as
// the library's routines and exports and the forms' handlers are named, the
// program's own name aside) or a bare card number.
bool NamesARoutine(QString text) {
  static const QRegularExpression routine(QStringLiteral("[A-Z]{4,}|[A-Za-z]+_[A-Za-z_]|DLL"));
  text.remove(QStringLiteral("QUIMBLEX"));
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

// The block selection of a menu item, the block of row `row` (1 the basic
// block) clicked once the grid is laid out, and ブロック選択; false when the
// selection did not show.
bool ChooseBlock(Session& s, const char* menu, int row) {
  auto* select =
      qobject_cast<frmBlockSelect*>(s.openFromMenu(QString::fromLatin1(menu), QStringLiteral("frmBlockSelect")));
  if (!select) return false;
  QTableWidget* view = select->vaSpread1->view();
  const QModelIndex cell = view->model()->index(row - 1, 2);
  QTest::qWaitFor([&] { return view->isVisible() && view->visualRect(cell).isValid(); }, 5000);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
  qxtest::clickOn(select->Command1[1]);
  Session::settle();
  return true;
}

// 断面表示 of the block of row `row` (1 the basic block), then 設定 with
// 縮尺 指定 99.5 typed and left with Tab, 確定; the dialog is left with
// 取消 when it stays.
void SectionScale(Session& s, int row) {
  if (!ChooseBlock(s, "mnu_secview", row)) return;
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

// A name chosen in a list by a double-click, as the mouse gives it.
void DoubleClickName(QListWidget* list, const QString& name) {
  const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchStartsWith);
  if (!found.isEmpty()) qxtest::doubleClickItem(list, found.front());
}

// 縦断線形: CL, which has no profile yet, given one of two rows, 確定.
void NewProfile(Session& s) {
  auto* form = qobject_cast<frmJyudan*>(s.openFromMenu(QStringLiteral("mnuJudan"), QStringLiteral("frmJyudan")));
  if (!form) return;
  DoubleClickName(form->List1, QStringLiteral("CL"));
  form->grid->vaSpread1->pasteText(1, 1, QStringLiteral("0\t\t0\t40\t0"));
  form->grid->vaSpread1->pasteText(1, 2, QStringLiteral("5\t\t0\t41\t0"));
  qxtest::clickOn(form->Command2[1]);
}

// 縦断の修正: vertical line 1 typed into its box, then 確定.
void ProfileCorrection(Session& s) {
  auto* form = qobject_cast<frmJyudan2*>(s.openFromMenu(QStringLiteral("mnuJudan2"), QStringLiteral("frmJyudan2")));
  if (!form) return;
  qxtest::typeInto(form->Text1[1], QStringLiteral("1"));
  qxtest::clickOn(form->Command2[1]);
}

// 高さ: a new group of the curb and two lanes over L1, CL, L2 and R1 in
// the section editor, 次へ to its reference lines and 次へ again.
void NewHeightsGroup(Session& s) {
  auto* list = qobject_cast<frm_odangroup*>(s.openFromMenu(QStringLiteral("mnu_height"), QStringLiteral("frm_odangroup")));
  if (!list) return;
  frmSection* editor = qxtest::newCurbAndLanesGroup(list, {"L1", "CL", "L2", "R1"});
  if (!editor) return;
  qxtest::clickOn(editor->cmdNext);
  qxtest::clickOn(editor->cmdNext);
}

// 高さ as a user completes it: a new group of two lanes over L1, CL and L2,
// CL its vertical reference with a profile of two rows typed in the
// reference editor (縦断基準設定 › 縦断の設定, 確定, 確定), 次へ, 完了 and
// its question answered OK, then the list's 確定.
void HeightsGroupWithItsReference(Session& s) {
  auto* list = qobject_cast<frm_odangroup*>(s.openFromMenu(QStringLiteral("mnu_height"), QStringLiteral("frm_odangroup")));
  if (!list) return;
  qxtest::clickOn(list->Command2[4]);
  auto* lanes = qxtest::shownForm<frmNewCross>();
  if (!lanes) return;
  qxtest::clickOn(lanes->Command1[1]);
  frmSection* editor = frmSection::instance();
  if (!editor) return;
  const QStringList lines{"L1", "CL", "L2"};
  for (int j = 1; j <= lines.size(); ++j) qxtest::typeLine(editor, j, lines[j - 1]);
  qxtest::clickOn(editor->cmdNext);
  qxtest::pickPosition(editor, 2);
  qxtest::clickOn(editor->cmdjyudansettei);
  auto* choice = qxtest::shownForm<FRM_FHKIJUN>();
  if (!choice) return;
  qxtest::clickOn(choice->Option1[1]);
  qxtest::clickOn(choice->Command2);
  auto* reference = qxtest::shownForm<frmJyudan>();
  if (!reference) return;
  reference->grid->vaSpread1->pasteText(1, 1, QStringLiteral("0\t\t0\t40\t0"));
  reference->grid->vaSpread1->pasteText(1, 2, QStringLiteral("5\t\t0\t41\t0"));
  qxtest::clickOn(reference->Command2[1]);
  Session::settle();
  qxtest::clickOn(choice->Command1[1]);
  Session::settle();
  qxtest::clickOn(editor->cmdNext);
  s.boxes.answers = {MsgAnswer::Ok};
  qxtest::clickOn(editor->cmdNext);
  Session::settle();
  // The question of 完了 is no answer of the store.
  s.boxes.clear();
  qxtest::clickOn(list->Command1[0]);
}

// ﾊﾟﾀｰﾝによる設定: a template of one line parallel to a base line, chosen,
// its distance typed, 確定.
void PatternLine(Session& s) {
  guiState().folders.HomeFolder = s.temp.path();
  QDir(s.temp.path()).mkpath(QStringLiteral("pattern"));
  QFile file(s.temp.path() + QStringLiteral("/pattern/parallel.ptn"));
  if (!file.open(QIODevice::WriteOnly)) return;
  for (const char* line : {"&VER      1.00", "&TIT      平行線の設定", "&IN  LINE CL             $BAS$          基準ライン",
                           "&IN  REAL 12.5           #OFFSET###     離れ（ｍ）", "&OUT LINE P1             $NEW$          作るライン",
                           "&BEGI", "GSET $NEW$    3$BAS$                    #OFFSET###", "&END"})
    file.write(toAnsi(QString::fromUtf8(line)) + "\r\n");
  file.close();
  s.window->menuItem(QStringLiteral("mnuPattern"))->trigger();
  auto* chooser = qobject_cast<frmPatternFileDlg*>(s.window->mPatternDlg());
  if (!chooser || !chooser->isVisible()) return;
  chooser->vaSpread1->setActiveCell(1, 1);
  qxtest::clickOn(chooser->Command1[0]);
  auto* form = Session::shown<frmPattern>();
  if (!form) return;
  for (int row = 1; row <= form->vaSpread1->maxRows(); ++row)
    if (form->vaSpread1->text(frmPattern::kSymbol, row) == QStringLiteral("#OFFSET###"))
      form->vaSpread1->pasteText(frmPattern::kValue, row, QStringLiteral("7.5"));
  qxtest::clickOn(form->Command1[1]);
}

// The block selection of a menu item with the block of row `row` (1 the
// basic block) clicked, and ブロック選択: the wizard of 出力範囲選択 or
// 骨組み認識 as it shows.
frmModelWizard* Wizard(Session& s, const char* menu, int row) {
  return ChooseBlock(s, menu, row) ? Session::shown<frmModelWizard>() : nullptr;
}

// The names chosen in the wizard's left list, then "追加 >>".
void AddToTheWizardList(frmModelWizard* wizard, const QStringList& names) {
  wizard->lstLine->clearSelection();
  for (const QString& name : names)
    for (QListWidgetItem* item : wizard->lstLine->findItems(name, Qt::MatchStartsWith)) item->setSelected(true);
  wizard->cmdAddRemove[0]->click();
}

// In the wizard of a bridge-length block, panel by panel: the lines CL and
// L1 of the first list with CL its survey line, RCL and R1 of the second
// with RCL its survey line, 確定.
std::function<void(Session&)> BridgeLists(const char* menu) {
  return [menu](Session& s) {
    frmModelWizard* wizard = Wizard(s, menu, 2);
    if (!wizard) return;
    const QStringList panels[] = {{"CL", "L1"}, {"CL"}, {"RCL", "R1"}, {"RCL"}};
    for (const QStringList& names : panels) {
      AddToTheWizardList(wizard, names);
      if (wizard->cmdPanelChange[1]->isEnabled()) wizard->cmdPanelChange[1]->click();
    }
    qxtest::clickOn(wizard->cmdFinish);
  };
}

// In the wizard of the basic block: the line CL added, 確定.
std::function<void(Session&)> LineAdded(const char* menu) {
  return [menu](Session& s) {
    frmModelWizard* wizard = Wizard(s, menu, 1);
    if (!wizard) return;
    AddToTheWizardList(wizard, {QStringLiteral("CL")});
    qxtest::clickOn(wizard->cmdFinish);

  };
}

// 箱桁クロス折れ設定 of the basic block: a line to the centre column, 確定.
void BoxGirderFolds(Session& s) {
  auto* form = qobject_cast<frmOreCross*>(s.openForBlock(QStringLiteral("mnuOreCross"), QStringLiteral("frmOreCross"), 1));
  if (!form) return;
  if (form->lstLine->count() > 0) {
    form->lstLine->item(0)->setSelected(true);
    qxtest::clickOn(form->cmdCenter);
  }
  qxtest::clickOn(form->cmdOK);
}

// ﾊﾝﾁ高 of the basic block: a height typed, 確定.
void HaunchHeights(Session& s) {
  auto* form = qobject_cast<frmHan2*>(s.openForBlock(QStringLiteral("mnuHanc2"), QStringLiteral("frmHan2"), 1));
  if (!form) return;
  form->vaSpread1->pasteText(4, 3, QStringLiteral("0.13"));
  qxtest::clickOn(form->Command1[1]);
}

// 均しｺﾝｸﾘｰﾄ厚の計算 of the basic block: the axis, the range and three points typed, 確定.
void Leveling(Session& s) {
  auto* form = qobject_cast<frmnarasicon*>(s.openForBlock(QStringLiteral("mnu_avrcon"), QStringLiteral("frmnarasicon"), 1));
  if (!form) return;
  levelingtest::typeAxisAndRange(form);
  levelingtest::typeThreePoints(form);
  qxtest::clickOn(form->Command2[0]);
}

// 拡幅ﾗｲﾝ（変化点）: W9 beside CL, widening 0 at 20 and 3 at 80 by `kind`, 確定.
std::function<void(Session&)> WideningByPoints(const char* kind) {
  return [kind](Session& s) {
    auto* form = qobject_cast<frmKakufuku*>(s.openFromMenu(QStringLiteral("mnuKakufuku2"), QStringLiteral("frmKakufuku")));
    if (!form) return;
    qxtest::typeInto(form->Text7, QStringLiteral("W9"));
    qxtest::typeInto(form->Text1, QStringLiteral("CL"));
    const QString forward = QStringLiteral("要素始点から順方向");
    const QStringList rows[] = {{"1", forward, "20", "0", ""}, {"1", forward, "80", "3", QString::fromUtf8(kind)}};
    for (int r = 1; r <= 2; ++r)
      for (int c = 1; c <= 5; ++c)
        if (!rows[r - 1].at(c - 1).isEmpty()) form->vaSpread1->pasteText(c, r, rows[r - 1].at(c - 1));
    qxtest::clickOn(form->Command2[0]);
  };
}

// 拡幅ﾗｲﾝ（変化区間）: W8 beside CL, one pair on element 1 (W 0 to 2), 確定.
void WideningBySections(Session& s) {
  auto* form = qobject_cast<frmKakufuku1*>(s.openFromMenu(QStringLiteral("mnuKakufuku1"), QStringLiteral("frmKakufuku1")));
  if (!form) return;
  qxtest::typeInto(form->Text7, QStringLiteral("W8"));
  qxtest::typeInto(form->Text1, QStringLiteral("CL"));
  SpreadGrid* grid = form->vaSpread1;
  grid->view()->setFocus();
  if (grid->maxRows() == 0) qxtest::clickOn(form->Command1[0]);
  const struct {
    int col, row;
    const char* text;
  } cells[] = {{1, 1, "1"}, {4, 1, "0"}, {4, 2, "2"}, {6, 1, "１次"}, {7, 1, "1"}, {7, 2, "1"}, {9, 1, "１次"}};
  for (const auto& c : cells) grid->pasteText(c.col, c.row, QString::fromUtf8(c.text));
  qxtest::clickOn(form->Command2[0]);
}

// The other dialogs of the 追加ﾗｲﾝ and ｸﾛｽ menus: girder lines and crosses,
// none of which this program reads.
const char* const kGirderAndCrossDialogs[] = {
    "mnu1CrossIdou", "mnu2CrossIdou", "mnu1chi",      "mnu2chi",     "mnuTaCrossHiritsu", "mnu2CrossA",
    "mnuSetu",       "mnuKSui",       "mnuKHeikou",   "mnuTakaku",   "mnu3enk",           "mnuOutline",
    "mnu1Suisen",    "mnuSokuten",    "mnuCHeikou",   "mnu1LineIdou", "mnu2LineIdou",     "mnu1LineA",
    "mnu2LineA",     "mnu1lhiido",    "mnu2lhiido",   "mnukousui",   "mnuCrossTouA",      "mnu2Kouten",
    "mnuGencho",     "mnuGenShift",   "mnuSessen",    "mnuKijunLine", "mnuKijunCHeiko"};

// The dialog of the menu item with every box typed as a user fills it: the
// new name X9 first, then the lines CL, L1, L2 and R1 in turn into the
// boxes as narrow as a name, 10 into the wider ones; then 確定.
std::function<void(Session&)> EveryBoxTyped(const char* item) {
  return [item](Session& s) {
    s.window->menuItem(QString::fromLatin1(item))->trigger();
    auto* dialog = Session::shown<DefinitionForm>();
    if (!dialog) return;
    int narrowest = INT_MAX;
    for (int i = 1; dialog->Text1(i); ++i) narrowest = std::min(narrowest, dialog->Text1(i)->width());
    const QStringList lines{"CL", "L1", "L2", "R1"};
    int line = 0;
    for (int i = 1; QLineEdit* box = dialog->Text1(i); ++i) {
      if (!box->isVisible() || !box->isEnabled()) continue;
      qxtest::typeInto(box, i == 1                        ? QStringLiteral("X9")
                            : box->width() == narrowest ? lines[line++ % lines.size()]
                                                        : QStringLiteral("10"));
    }
    if (QPushButton* confirm = ConfirmButton(dialog)) qxtest::clickOn(confirm);
  };
}

// What the program makes of the window's change: stored (without a box),
// refused as data the program does not keep, not stored with a box of the
// window's own (what it needs, crosses above all, cannot be set in this
// program), or either (the DXF job, which says that it wrote its file: only
// the rules that hold for all).
enum class Outcome { Kept, Refused, NotStored, Either };

struct Case {
  const char* name;
  std::function<void(Session&)> change;
  Outcome outcome;
  // The boxes of a refusal, where they are not the one that says the data
  // is the alignment program's: the window's own, specified boxes when what
  // it needs first cannot be set in this program (nothing to choose, no box).
  std::optional<QStringList> refusal = std::nullopt;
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
      {"縦断線形 CL", NewProfile, Outcome::Refused},
      {"縦断の修正 1", ProfileCorrection, Outcome::Refused,
       QStringList{QStringLiteral("縦断番号は、1 以上 0 以下の数値でなければなりません。")}},
      // No profile can be set in this program: the group has no reference.
      {"高さ ｸﾞﾙｰﾌﾟ追加", NewHeightsGroup, Outcome::Refused,
       QStringList{QStringLiteral("ライン \"CL\" からライン \"R1\" の車道区間に縦断基準がありません。")}},
      {"高さ ｸﾞﾙｰﾌﾟ追加 縦断基準 CL 完了 確定", HeightsGroupWithItsReference, Outcome::Refused},
      {"ﾊﾟﾀｰﾝによる設定 P1", PatternLine, Outcome::Refused,
       QStringList{kRefused, QStringLiteral("パターンデータ設定に失敗しました。")}},
      {"出力範囲選択 (BLOCK ONE)", BridgeLists("mnuUtidasi"), Outcome::Kept},
      // No cross can be set in this program: nothing to choose, nothing stored.
      {"骨組み認識 (基本ブロック)", LineAdded("mnuSkeleton"), Outcome::Refused, QStringList{}},
      {"出力範囲選択 (基本ブロック)", LineAdded("mnuUtidasi"), Outcome::Kept},
      {"箱桁クロス折れ設定 (基本ブロック)", BoxGirderFolds, Outcome::Refused, QStringList{}},
      {"ﾊﾝﾁ高 (基本ブロック)", HaunchHeights, Outcome::Refused,
       QStringList{QStringLiteral("ﾗｲﾝ出力範囲を先に設定してください。")}},
      {"均しｺﾝｸﾘｰﾄ厚の計算 (基本ブロック)", Leveling, Outcome::Refused,
       QStringList{QStringLiteral("「出力範囲選択」ﾃﾞｰﾀが未定義です。")}},
      {"拡幅ﾗｲﾝ（変化点） W9 1次", WideningByPoints("1次"), Outcome::Kept},
      {"拡幅ﾗｲﾝ（変化点） W9 4次", WideningByPoints("4次"), Outcome::Kept},
      {"拡幅ﾗｲﾝ（変化点） W9 逆4次", WideningByPoints("逆4次"), Outcome::Kept},
      {"拡幅ﾗｲﾝ（変化点） W9 正弦", WideningByPoints("正弦"), Outcome::Kept},
      {"拡幅ﾗｲﾝ（変化区間） W8", WideningBySections, Outcome::Kept},
  };
  static const std::vector<Case> withTheDialogs = [] {
    std::vector<Case> all = cases;
    for (const char* item : kGirderAndCrossDialogs) all.push_back({item, EveryBoxTyped(item), Outcome::NotStored});
    return all;
  }();
  return withTheDialogs;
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
    for (const MessageRequest& box : s.boxes.shown)
      QVERIFY2(!NamesARoutine(box.title) && !NamesARoutine(box.text), qPrintable(box.title + QLatin1Char(' ') + box.text));
    s.closeOpenWindows();
    const QByteArray after = s.save();
    QVERIFY2(RefusedCards(after).isEmpty(), RefusedCards(after).join('\n').constData());
    if (c.outcome == Outcome::Refused) QCOMPARE(boxes, c.refusal.value_or(QStringList{kRefused}));
    if (c.outcome == Outcome::NotStored) QVERIFY2(!boxes.isEmpty(), "no box");
    if (c.outcome == Outcome::Refused || c.outcome == Outcome::NotStored ||
        (c.outcome == Outcome::Either && after == before)) {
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

  // The heights refused: the list stays with the group entered, and its
  // 取消 asks before the entries are given up. Before, the refused store
  // marked the working set as stored, and 取消 dropped the group unasked.
  void refusedHeightsStayEntered() {
    BridgeLengthProgram program;
    Session s(true);
    const QByteArray before = s.save();
    HeightsGroupWithItsReference(s);
    QCOMPARE(s.boxes.texts(), QStringList{kRefused});
    auto* list = Session::shown<frm_odangroup>();
    QVERIFY(list);
    s.boxes.clear();
    s.boxes.answers = {MsgAnswer::Cancel};
    qxtest::clickOn(list->Command1[1]);
    QCOMPARE(s.boxes.texts().size(), 1);
    QVERIFY2(s.boxes.texts().front().startsWith(QStringLiteral("高さのデータが入力されましたが")),
             qPrintable(s.boxes.texts().front()));
    QVERIFY(list->isVisible());
    s.boxes.answers = {MsgAnswer::Ok};
    qxtest::clickOn(list->Command1[1]);
    Session::settle();
    QVERIFY(!Session::shown<frm_odangroup>());
    const QByteArray after = s.save();
    QVERIFY2(after == before, qPrintable(qxtest::firstDifference(before, after)));
    QVERIFY(!s.undoOn());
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
