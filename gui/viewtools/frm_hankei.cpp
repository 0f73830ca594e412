/*
 * Edits the display switches, mark sizes and name prefixes of the plan view in a modal dialog and
 * applies them when they really changed. ShowDisplayItems copies the current items into the
 * dialog, lets Form_Load fill the controls, and after a confirmed close compares the edited items
 * with the copy. Only a difference is passed on, stored and drawn. The dialog object is kept
 * between calls, so each show has to reload its members and controls. The switch table ties each
 * check box to its item for both loading and storing.
 */
#include "viewtools/frm_hankei.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <iterator>

#include "foundation/busy_cursor.h"
#include "foundation/draw_style.h"
#include "foundation/message_box.h"
#include "foundation/messages.h"
#include "foundation/runtime.h"
#include "foundation/utilities.h"
#include "mainwindow/mdi_form1.h"
#include "planview/crip.h"
#include "planview/display_items.h"
#include "viewtools/view_tools_state.h"

namespace qxgui {
namespace {

// The longest prefix kept (characters).
constexpr int kPrefixChars = 15;
// Upper limit for the element-boundary mark only.
constexpr double kLargestMark = 99999;

// The switches and their check boxes, in the order the load sets them (the
// prefix switches last).
struct Switch {
  // Index into Check1, which differs from the position in the table.
  int box;
  int16_t ViewFlagItems::*member;
};
// Lines must come before line names and crosses before cross names. A name box ticked while its
// parent box is still off is cleared at once by CheckChanged, so the reverse order would lose a
// stored name switch when the parent is turned on.
constexpr Switch kSwitches[] = {
    {0, &ViewFlagItems::mLineEntity},     {1, &ViewFlagItems::mLineName},   {4, &ViewFlagItems::mhiLine},
    {2, &ViewFlagItems::mCrossEntity},    {3, &ViewFlagItems::mCrossName},  {5, &ViewFlagItems::mhiCross},
    {6, &ViewFlagItems::mKugiriMark},     {7, &ViewFlagItems::mDistanceMark}, {12, &ViewFlagItems::mStationNumber},
    {8, &ViewFlagItems::mFlag},           {9, &ViewFlagItems::mCoordinates}, {10, &ViewFlagItems::mPfLine_Visible},
    {11, &ViewFlagItems::mPfCros_Visible}};
// Form_Load splits the table by this count, so the prefix entries have to remain the last ones.
constexpr size_t kPrefixSwitches = 2;

// A size as its shortest decimal text (2, 0.5, 50).
QString SizeText(float size) { return QString::number(double(size), 'g', 7); }

}  // namespace

frm_hankei::frm_hankei(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName(QStringLiteral("frm_hankei"));
  setWindowTitle(QStringLiteral("イメージビューの表示項目"));
  setModal(true);
  const char* captions[13] = {"ライン", "ライン名", "クロス", "クロス名", "非表示ライン", "非表示クロス", "要素区切りマーク",
                              "測線の区間距離マーク", "測線の要素区切り旗揚げ", "座標系マーク", "ライン名接頭詞",
                              "クロス名接頭詞", "測点番号"};
  for (int i = 0; i < 13; ++i) {
    Check1[size_t(i)] = new QCheckBox(QString::fromUtf8(captions[i]), this);
    Check1[size_t(i)]->setObjectName(QStringLiteral("Check1_%1").arg(i));
    // The signal also fires for setChecked from code. CheckChanged uses the boxes and both prefix
    // fields, so no box may be ticked before all of them exist; the constructor does it as its
    // last step.
    connect(Check1[size_t(i)], &QCheckBox::toggled, this, [this] { CheckChanged(); });
  }
  const QStringList marks = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                             QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("10")};
  const QStringList leaders = {QStringLiteral("25"), QStringLiteral("50"), QStringLiteral("75"), QStringLiteral("100")};
  for (int i = 0; i < 3; ++i) {
    auto* combo = new QComboBox(this);
    combo->setObjectName(QStringLiteral("Combo1_%1").arg(i));
    combo->setEditable(true);
    // A typed size is used but not added to the list of choices.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(i < 2 ? marks : leaders);
    combo->setToolTip(i < 2 ? QStringLiteral("マーク直径") : QStringLiteral("引出線長さ"));
    Combo1[size_t(i)] = combo;
  }
  for (int i = 0; i < 2; ++i) {
    Text1[size_t(i)] = new QLineEdit(this);
    Text1[size_t(i)]->setObjectName(QStringLiteral("Text1_%1").arg(i));
    connect(Text1[size_t(i)], &QLineEdit::textChanged, this, [this, i] { PrefixChanged(i); });
  }
  Command1[1] = new QPushButton(QStringLiteral("確定"), this);
  Command1[2] = new QPushButton(QStringLiteral("取消"), this);
  // Index 0 of Command1 stays null; the numbers are those Command1_Click expects.
  for (int i : {1, 2}) {
    Command1[size_t(i)]->setAutoDefault(false);
    connect(Command1[size_t(i)], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
  }
  auto* unit = new QLabel(QStringLiteral("単位：ｍｍ"), this);
  QFont small = unit->font();
  small.setPointSizeF(7.5);
  unit->setFont(small);

  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QStringLiteral("表示項目"), this), 0, 0, 1, 3);
  const int rows[][3] = {{0, 1, 4}, {2, 3, 5}};
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) grid->addWidget(Check1[size_t(rows[r][c])], r + 1, c);
  grid->addWidget(Check1[10], 3, 0);
  grid->addWidget(Text1[0], 3, 1, 1, 2);
  grid->addWidget(Check1[11], 4, 0);
  grid->addWidget(Text1[1], 4, 1, 1, 2);
  grid->addWidget(Check1[6], 5, 0, 1, 2);
  grid->addWidget(Combo1[0], 5, 2);
  grid->addWidget(unit, 5, 3);
  grid->addWidget(Check1[7], 6, 0, 1, 2);
  grid->addWidget(Combo1[1], 6, 2);
  grid->addWidget(Check1[12], 7, 0, 1, 2);
  grid->addWidget(Check1[8], 8, 0, 1, 2);
  grid->addWidget(Combo1[2], 8, 2);
  grid->addWidget(Command1[1], 8, 3);
  grid->addWidget(Check1[9], 9, 0, 1, 2);
  grid->addWidget(Command1[2], 9, 3);
  // Initial states of the form: lines, crosses and their names ticked.
  for (int i : {0, 1, 2, 3}) Check1[size_t(i)]->setChecked(true);
}

// Runs before every show, because the kept dialog still holds the texts and ticks of its last use,
// cancelled ones included.
void frm_hankei::Form_Load() {
  CenterForm(this);
  const DisplayItems& view = ViewItems();
  Combo1[0]->setCurrentText(SizeText(view.mKugiriRadius));
  Combo1[1]->setCurrentText(SizeText(view.mDistanceRadius));
  Combo1[2]->setCurrentText(SizeText(view.mHikidasiLeng));
  for (size_t i = 0; i + kPrefixSwitches < std::size(kSwitches); ++i)
    Check1[size_t(kSwitches[i].box)]->setChecked(Items.*kSwitches[i].member != 0);
  Combo1[0]->setCurrentText(SizeText(Items.mKugiriRadius));
  Combo1[1]->setCurrentText(SizeText(Items.mDistanceRadius));
  // The exact floats behind the three texts. TakeSize gives them back for untouched boxes, so a
  // confirm without edits compares equal in ShowDisplayItems.
  shownSizes_ = {Items.mKugiriRadius, Items.mDistanceRadius, view.mHikidasiLeng};
  // Taken back from the boxes after filling, so the later comparison is with the text really
  // shown.
  for (size_t i = 0; i < shownTexts_.size(); ++i) shownTexts_[i] = Combo1[i]->currentText();
  // Clears the result of an earlier confirm on the same dialog.
  OkState = 0;
  for (size_t i = std::size(kSwitches) - kPrefixSwitches; i < std::size(kSwitches); ++i)
    Check1[size_t(kSwitches[i].box)]->setChecked(Items.*kSwitches[i].member != 0);
  // Setting the text raises textChanged, so a stored prefix longer than the limit is cut here as
  // well.
  Text1[0]->setText(Items.mPrefix_Line.trimmed());
  Text1[1]->setText(Items.mPrefix_Cros.trimmed());
}

void frm_hankei::CheckChanged() {
  // Names only with their lines (crosses); a prefix box with its switch;
  // station numbers with the section-distance marks.
  if (!Check1[0]->isChecked()) Check1[1]->setChecked(false);
  // Clearing a box runs this method again through its signal. That ends at once, since a box
  // already off sends no further signal.
  if (!Check1[2]->isChecked()) Check1[3]->setChecked(false);
  // Disabling keeps the text, and a confirm still stores it; the same goes for the tick of box 12
  // below.
  Text1[0]->setEnabled(Check1[10]->isChecked());
  Text1[1]->setEnabled(Check1[11]->isChecked());
  Check1[12]->setEnabled(Check1[7]->isChecked());
}

void frm_hankei::PrefixChanged(int index) {
  QLineEdit* box = Text1[size_t(index)];
  // The setText call re-enters this method, but the text is then within the limit and nothing more
  // happens. Outer blanks are dropped only here, when 15 characters are exceeded, so blanks can be
  // typed in a shorter prefix.
  if (box->text().size() > kPrefixChars) box->setText(box->text().trimmed().left(kPrefixChars));
}

bool frm_hankei::TakeSize(int index, float& size) {
  QComboBox* combo = Combo1[size_t(index)];
  QString text = combo->currentText();
  // The shortest text of a size need not read back as the same float.
  if (text == shownTexts_[size_t(index)]) {
    size = shownSizes_[size_t(index)];
    return true;
  }
  // Text that is no valid number keeps the dialog open with the whole entry selected, ready to be
  // typed over.
  if (CheckInputText(text, QStringLiteral("F")) != kCheckValid) {
    Beep();
    combo->setFocus();
    combo->lineEdit()->selectAll();
    return false;
  }
  double value = Val(text);
  // The element-boundary mark within 0 .. 99999, the leader not below 0.
  if (index == 0 && value > kLargestMark) value = kLargestMark;
  // Box 0 turns 120000 into 99999, and boxes 0 and 2 turn -5 into 0.
  if (index != 1 && value < 0) value = 0;
  // A corrected value is shown with a beep but still accepted, so a confirm goes on with it.
  if (value != Val(text)) {
    Beep();
    combo->setCurrentText(SizeText(float(value)));
  }
  size = float(value);
  return true;
}

void frm_hankei::Command1_Click(int index) {
  if (index != 1) {
    OkState = 0;
    done(Rejected);
    return;
  }
  // All three sizes are read before any member changes. One bad box therefore leaves Items and
  // OkState as they were and the dialog open.
  float sizes[3] = {};
  for (int i = 0; i < 3; ++i)
    if (!TakeSize(i, sizes[i])) return;
  OkState = -1;
  for (const Switch& sw : kSwitches) Items.*sw.member = int16_t(Check1[size_t(sw.box)]->isChecked() ? 1 : 0);
  Items.mKugiriRadius = sizes[0];
  Items.mDistanceRadius = sizes[1];
  Items.mHikidasiLeng = sizes[2];
  Items.mPrefix_Line = Text1[0]->text().trimmed();
  Items.mPrefix_Cros = Text1[1]->text().trimmed();
  done(Accepted);
}

// Escape counts as cancel, so OkState is 0 for the caller.
void frm_hankei::reject() { Command1_Click(2); }

void ShowDisplayItems(MDIForm1& window) {
  // Refers to the stored pointer itself, so assigning it below keeps the dialog for the next call.
  // A QPointer turns null when its widget is deleted, and a new dialog is then made.
  QPointer<QWidget>& kept = viewToolsState().displayItems;
  auto* dialog = qobject_cast<frm_hankei*>(kept.data());
  if (!dialog) {
    dialog = new frm_hankei(&window);
    kept = dialog;
  }
  // A reference to the live items; the copy taken next is the state before the edit, needed for
  // the comparison and for PutViewFlags.
  DisplayItems& items = ViewItems();
  // The items as the view draws them and the data set keeps them; "確定"
  // stores only what the user changed.
  const DisplayItems stored = items;
  const float leader = dialog->Items.mHikidasiLeng;
  dialog->Items = stored;
  // The leader length is the dialog's own to read from the plan view.
  dialog->Items.mHikidasiLeng = leader;
  dialog->Form_Load();
  dialog->exec();
  if (dialog->OkState == 0) return;
  // The prefixes count as the dialog shows them, without outer blanks.
  const auto trimmed = [](DisplayItems shown) {
    shown.mPrefix_Line = shown.mPrefix_Line.trimmed();
    shown.mPrefix_Cros = shown.mPrefix_Cros.trimmed();
    return shown;
  };
  // Both sides are trimmed, or a stored prefix with outer blanks would count as a change each time
  // the dialog is confirmed.
  if (trimmed(dialog->Items) == trimmed(stored)) return;
  // Gets the old items as well as the new ones, so it has to run with the copy, not with the live
  // items that are overwritten next.
  PutViewFlags(dialog->Items, &stored);
  items = dialog->Items;
  BusyCursor busy;
  draw_imageview(1, 0);
}

void RegisterDisplayItems(MDIForm1& window) {
  // Run as it stands: the dialog is modal, and no busy pointer waits over it.
  window.registerCommand(QStringLiteral("mnu_hankei"), [&window] { ShowDisplayItems(window); });
}

}  // namespace qxgui
