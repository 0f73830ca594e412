/*
 * Edits, for one numbered vertical line at a time, a base line name, a dependent line name and
 * rows of station, distance, cross slope and curve length. Load reads the line names and then the
 * whole correction table from the library into Vgrd3Table, where slot n belongs to line n of
 * List3. Choosing a line copies its slot into parallel row texts, and the row buttons change only
 * those texts. 確定 turns them back into numbers in the slot and sends the whole table to the
 * library. Slots and rows count from 1, with element 0 of the row texts unused, while the table's
 * vectors start at 0.
 */
#include "verticalinput/frm_jyudan2.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <cmath>

#include "foundation/busy_cursor.h"
#include "foundation/byte_text.h"
#include "foundation/call_layer.h"
#include "foundation/draw_style.h"
#include "foundation/field_checks.h"
#include "foundation/gui_state.h"
#include "foundation/library_binding.h"
#include "foundation/message_box.h"
#include "foundation/messages.h"
#include "foundation/runtime.h"
#include "foundation/utilities.h"
#include "mainwindow/mdi_form1.h"

namespace qxgui {
namespace {

// Also the title of the message boxes, which take it through windowTitle().
const QString kCaption = QStringLiteral("縦断データの修正");
const QString kHeightsOpen = QStringLiteral("開いている高さ設定ウィンドウを閉じて下さい。");
const QString kNoData = QStringLiteral("ﾃﾞｰﾀが入力されていません。");
const QString kInputError = QStringLiteral("入力に誤りがあります。");
// Room for the names of the most vertical lines the limits allow (20).
constexpr int kNameBufferBytes = 100;
// The length limit of the row boxes other than the station, and the cut applied to box texts
// before CheckInputText sees them.
constexpr int kRowBoxChars = 10;

// The form's design, in twips.
using Jyudan2Place = TwipsRect;
// At 15 twips to the pixel this is a client area of 410 by 290 pixels.
constexpr Jyudan2Place kClient{0, 0, 6150, 4350};

// Cuts or pads to exactly kNameChars characters, so an empty text becomes all blanks. The list
// columns and the fixed-width name slots depend on that width.
QString Name5(const QString& text) { return text.left(kNameChars).leftJustified(kNameChars, QLatin1Char(' ')); }

// A loaded value as a row text: its general form, a blank before it unless negative.
QString StrText(double value) {
  // Fifteen significant digits hide binary rounding noise: a stored sum of 0.1 and 0.2 shows as
  // 0.3. With the leading blank 12.5 becomes " 12.5", while -3 stays "-3".
  const QString text = QString::number(value, 'g', 15);
  return value < 0 ? text : QLatin1Char(' ') + text;
}

// A vertical number in the lists: right-aligned in 3 characters.
QString Number3(int32_t number) { return QString::number(number).rightJustified(3, QLatin1Char(' ')).right(3); }


// One kNameSlotBytes slot per line, filled with blanks, and never shorter than kNameBufferBytes
// even when fewer lines are configured. A slot nobody fills therefore reads as a blank name.
QByteArray NameBuffer(int32_t slotCount) { return QByteArray(std::max(kNameBufferBytes, kNameSlotBytes * slotCount), ' '); }

// Called after the library data has been changed, so that what Put_UndoRedo sees includes the
// change. Without a main window, or with the flag at another value than -1, nothing happens.
void Snapshot() {
  MDIForm1* window = MDIForm1::instance();
  if (window && window->UndoRedoFlg == -1) window->Put_UndoRedo();
}

}  // namespace

// ---- Vgrd3Table ----

void Vgrd3Table::Dimension(int32_t slotCount, int32_t rows) {
  // At least one slot and one row, so the arrays handed to the library are never empty.
  maxvg = std::max(slotCount, 1);
  maxRows = std::max(rows, 1);
  // The row values of all slots lie in flat arrays of maxvg times maxRows cells. Code outside this
  // struct finds a cell through table.at(slot, row) with both counted from 1.
  const size_t n = static_cast<size_t>(maxvg), cells = n * static_cast<size_t>(maxRows);
  numbers.assign(n, 0);
  rowCounts.assign(n, 0);
  flags.assign(n, 0);
  baseNames = QStringList(maxvg, QString(kNameChars, QLatin1Char(' ')));
  dependentNames = baseNames;
  stations.assign(cells, 0);
  distances.assign(cells, 0);
  slopes.assign(cells, 0);
  curveLengths.assign(cells, 0);
}

// Fills the arrays directly from the library and unpacks the two name buffers afterwards.
// Dimension must have run first, since the library writes into the arrays at their present size. A
// negative result is returned before names and row counts are processed.
int32_t Vgrd3Table::Get(int32_t count) {
  QByteArray base = NameBuffer(maxvg), dependent = NameBuffer(maxvg);
  const int32_t result = qx().GETVGRD3(numbers.data(), base.data(), dependent.data(), stations.data(),
                                       distances.data(), slopes.data(), curveLengths.data(), rowCounts.data(),
                                       flags.data());
  if (result < 0) return result;
  // Slots beyond the number of lines keep the blank names from Dimension.
  for (int32_t s = 1; s <= std::min(count, maxvg); ++s) {
    const size_t i = static_cast<size_t>(s - 1);
    // The row count later drives loops over the cells and the row texts, so it is forced into 0 to
    // maxRows here, once, before anything uses it.
    rowCounts[i] = std::clamp(rowCounts[i], 0, maxRows);
    const bool rows = rowCounts[i] > 0;
    // The name bytes of a slot without rows are ignored and the name is set to blanks, so choosing
    // such a line in List3 gives empty-looking name boxes.
    baseNames[s - 1] = rows ? AnsiToFixed(base.mid((s - 1) * kNameSlotBytes, kNameSlotBytes), kNameChars)
                            : QString(kNameChars, QLatin1Char(' '));
    dependentNames[s - 1] = rows ? AnsiToFixed(dependent.mid((s - 1) * kNameSlotBytes, kNameSlotBytes), kNameChars)
                                 : QString(kNameChars, QLatin1Char(' '));
  }
  return result;
}

// Sends the complete table, not just the edited slot, which is why the form keeps the slots it
// read with Get. The table itself stays unchanged; only the temporary name buffers are built here.
int32_t Vgrd3Table::Put(int32_t count) const {
  QByteArray base = NameBuffer(maxvg), dependent = NameBuffer(maxvg);
  for (int32_t s = 1; s <= std::min(count, maxvg); ++s) {
    // Slots whose flag is 0 go out with blank names, whatever baseNames and dependentNames hold
    // for them.
    if (flags[static_cast<size_t>(s - 1)] == 0) continue;
    // FitAnsi is asked for exactly the slot width, because a replacement of another length would
    // shift the names of all the slots behind it.
    base.replace((s - 1) * kNameSlotBytes, kNameSlotBytes, FitAnsi(baseNames[s - 1], kNameSlotBytes));
    dependent.replace((s - 1) * kNameSlotBytes, kNameSlotBytes, FitAnsi(dependentNames[s - 1], kNameSlotBytes));
  }
  return qx().PUTVGRD3(numbers.data(), base.constData(), dependent.constData(), stations.data(), distances.data(),
                       slopes.data(), curveLengths.data(), rowCounts.data(), flags.data());
}

// ---- The form ----

frmJyudan2::frmJyudan2(QWidget* owner)
    : QWidget(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  // Closing destroys the form, so each opening starts again from the library's data and no pointer
  // to the form may be kept past its close.
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("frmJyudan2"));
  setWindowTitle(kCaption);
  BuildControls();
  InstallFocusSteps();
  // A constructor returns nothing, so the outcome is kept for showSingle, which discards a form
  // that could not load.
  loaded_ = Load();
}

// Returns the form already open under this owner, or a new one, or null when loading failed;
// callers must expect the null. Without an owner there is nothing to search and a new form is
// made.
frmJyudan2* frmJyudan2::showSingle(QWidget* owner) {
  if (owner) {
    for (frmJyudan2* child : owner->findChildren<frmJyudan2*>(QString(), Qt::FindDirectChildrenOnly)) {
      // With WA_DeleteOnClose a closed form remains a child until its deferred deletion runs. Such
      // a form must not be raised again, since it is about to vanish.
      if (child->unloading_) continue;
      child->show();
      child->raise();
      child->activateWindow();
      return child;
    }
  }
  auto* form = new frmJyudan2(owner);
  if (!form->loaded()) {
    // Load has already told the user why. The form was never shown or closed, so WA_DeleteOnClose
    // does not apply and it has to be deleted here.
    delete form;
    return nullptr;
  }
  form->show();
  form->raise();
  form->activateWindow();
  return form;
}

// Creates the controls at their twip positions and connects them. Load and InstallFocusSteps use
// these pointers, so this has to run first in the constructor.
void frmJyudan2::BuildControls() {
  const double pixelsPerTwip = FormPixelsPerTwip(this);
  const auto px = [pixelsPerTwip](int twips) { return static_cast<int>(std::lround(twips * pixelsPerTwip)); };
  const auto place = [pixelsPerTwip](QWidget* widget, const Jyudan2Place& at) { PlaceInTwips(widget, pixelsPerTwip, at); };
  // The list entries are laid out in columns: a fixed-pitch font.
  setFont(mappedFont(QStringLiteral("ＭＳ 明朝"), 9));
  const QFont buttonFont = mappedFont(QStringLiteral("ＭＳ ゴシック"), 9);
  const auto label = [this, &place](const QString& text, const Jyudan2Place& at) {
    auto* l = new QLabel(text, this);
    place(l, at);
    return l;
  };

  label(QStringLiteral("縦断番号"), {120, 108, 0, 0});
  label(QStringLiteral("基本縦断ライン名"), {996, 108, 0, 0});
  label(QStringLiteral("従属縦断ライン名"), {2688, 108, 0, 0});
  // The number box holds whole vertical numbers, two digits.
  const Jyudan2Place keyBoxes[] = {{0, 0, 0, 0}, {420, 375, 330, 285}, {1350, 375, 675, 285}, {3015, 360, 675, 285}};
  // The control arrays are indexed from 1, so the tables beside them carry an unused entry 0.
  const int keyChars[] = {0, kNumberChars, kNameChars, kNameChars};
  for (int i = 1; i <= 3; ++i) {
    Text1[i] = new QLineEdit(this);
    Text1[i]->setObjectName(QStringLiteral("Text1_%1").arg(i));
    Text1[i]->setMaxLength(keyChars[i]);
    place(Text1[i], keyBoxes[i]);
    // Keeps NumberText, BaseText and DependentText in step with the boxes, for typed text and for
    // setText alike. CheckKeys and 確定 read these members instead of the boxes, and the names are
    // already padded to full width there.
    connect(Text1[i], &QLineEdit::textChanged, this, [this, i](const QString& text) {
      if (i == 1) NumberText = text;
      else (i == 2 ? BaseText : DependentText) = Name5(text);
    });
  }

  label(QStringLiteral("既存データ："), {180, 816, 0, 0});
  List2 = new QListWidget(this);
  List2->setObjectName(QStringLiteral("List2"));
  place(List2, {180, 1350, 2292, 744});
  // The column headings stand over the columns of the entries.
  const QFontMetrics metrics(List2->font());
  // Headings are placed by measuring the text that precedes each column in an entry. The " 10   :"
  // before 基本 has 7 characters, the same as the 3-digit number and "   :" that display_vgrd3
  // writes first, so changing the entry layout means changing these samples too.
  const int textLeft = List2->x() + List2->frameWidth() + 3;
  const char* const columns[][2] = {{"番号", ""}, {"基本", " 10   :"}, {"従属", " 10   :L10     :"}};
  for (const auto& [heading, before] : columns) {
    QLabel* l = label(QString::fromUtf8(heading), {0, 1128, 0, 0});
    l->move(textLeft + metrics.horizontalAdvance(QString::fromUtf8(before)), l->y());
  }
  label(QStringLiteral("縦断ライン："), {2976, 852, 0, 0});
  List3 = new QListWidget(this);
  List3->setObjectName(QStringLiteral("List3"));
  place(List3, {2970, 1305, 1296, 744});
  // Both lists share one handler, because the entries of both begin with the line number in 3
  // characters.
  connect(List2, &QListWidget::itemDoubleClicked, this, [this] { ChooseLine(List2); });
  connect(List3, &QListWidget::itemDoubleClicked, this, [this] { ChooseLine(List3); });

  const char* const headings[] = {"測点番号", "単距離", "横断勾配(%)", "ＶＣＬ"};
  const int headingLeft[] = {360, 1395, 2295, 3690};
  const Jyudan2Place rowBoxes[] = {{0, 0, 0, 0}, {405, 2655, 645, 285}, {1095, 2655, 1140, 285},
                            {2265, 2655, 1140, 285}, {3465, 2655, 1140, 285}};
  for (int i = 1; i <= 4; ++i) {
    label(QString::fromUtf8(headings[i - 1]), {headingLeft[i - 1], 2385, 0, 0});
    Text2[i] = new QLineEdit(this);
    Text2[i]->setObjectName(QStringLiteral("Text2_%1").arg(i));
    Text2[i]->setMaxLength(i == 1 ? 5 : kRowBoxChars);
    place(Text2[i], rowBoxes[i]);
  }
  List1 = new QListWidget(this);
  List1->setObjectName(QStringLiteral("List1"));
  place(List1, {195, 3015, 4560, 1104});
  connect(List1, &QListWidget::itemClicked, this, [this] { List1_Click(); });

  const auto button = [this, &place, &buttonFont](const char* caption, const QString& name, const Jyudan2Place& at) {
    auto* b = new QPushButton(QString::fromUtf8(caption), this);
    b->setObjectName(name);
    b->setFont(buttonFont);
    // Without this, Enter in a box could press whichever button the dialog regards as the
    // automatic default, such as 削除.
    b->setAutoDefault(false);
    place(b, at);
    return b;
  };
  const char* const rowCommands[] = {"", "データ追加", "データ削除"};
  const Jyudan2Place rowCommandPlaces[] = {{0, 0, 0, 0}, {4905, 3015, 1155, 330}, {4905, 3825, 1155, 330}};
  for (int i = 1; i <= 2; ++i) {
    Command1[i] = button(rowCommands[i], QStringLiteral("Command1_%1").arg(i), rowCommandPlaces[i]);
    connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
  }
  const char* const commands[] = {"", "確定", "取消", "削除"};
  const Jyudan2Place commandPlaces[] = {{0, 0, 0, 0}, {4848, 96, 1185, 465}, {4848, 684, 1185, 465}, {4848, 1344, 1050, 420}};
  for (int i = 1; i <= 3; ++i) {
    Command2[i] = button(commands[i], QStringLiteral("Command2_%1").arg(i), commandPlaces[i]);
    connect(Command2[i], &QPushButton::clicked, this, [this, i] { Command2_Click(i); });
  }
  // Tab order: the key boxes, the row boxes, the buttons, then the lists.
  QList<QWidget*> order{Text1[1], Text1[2], Text1[3], Text2[1], Text2[2], Text2[3], Text2[4], Command1[1],
                        Command1[2], Command2[1], Command2[2], Command2[3], List1, List2, List3};
  // setTabOrder links only two widgets at a time, so the chain is built pairwise from front to
  // back; another order would break links already made.
  for (qsizetype i = 0; i + 1 < order.size(); ++i) setTabOrder(order[i], order[i + 1]);
  setFixedSize(px(kClient.width), px(kClient.height));
}

// Registers what happens when focus enters or leaves a control. The leave steps return true to
// accept the content and false after a warning.
void frmJyudan2::InstallFocusSteps() {
  checks_ = new FieldChecks(this);
  checks_->setCancelButton(Command2[2]);
  const auto dropTrailingBlanks = [](QLineEdit* box) {
    QString text = box->text();
    while (!text.isEmpty() && text.back() == QLatin1Char(' ')) text.chop(1);
    // Names set by ChooseLine are padded to the box's full length, which would leave no room to
    // type; dropping the blanks makes room. The box is written only if something changed, to spare
    // a needless textChanged signal and cursor jump.
    if (text != box->text()) box->setText(text);
  };
  // The number box takes no name from the plan view, so a pick still waiting is discarded on
  // entry. The row boxes do the same.
  checks_->onEnter(Text1[1], [dropTrailingBlanks, this] {
    ClearPickedName();
    SaveActiveControl();
    dropTrailingBlanks(Text1[1]);
  });
  for (int i = 2; i <= 3; ++i) {
    QLineEdit* box = Text1[i];
    checks_->onEnter(box, [dropTrailingBlanks, box] {
      // A name picked in the plan view comes into the box.
      if (guiState().pickedName.pending) TakePickedName(box);
      else ClearPickedName();
      // Records this name box as the last input control. The pointer must not outlive the form, so
      // the ways out of the form reset it to null.
      guiState().lastInputControl = box;
      dropTrailingBlanks(box);
    });
    checks_->onLeave(box, [this, box] { return LeaveNameBox(box); });
  }
  checks_->onLeave(Text1[1], [this] { return LeaveNumberBox(); });
  for (int i = 1; i <= 4; ++i) {
    QLineEdit* box = Text2[i];
    checks_->onEnter(box, [dropTrailingBlanks, box] {
      dropTrailingBlanks(box);
      ClearPickedName();
      SaveActiveControl();
    });
    checks_->onLeave(box, [this, i] { return LeaveRowBox(i); });
  }
  for (QWidget* control : {static_cast<QWidget*>(Command1[1]), static_cast<QWidget*>(Command1[2]),
                           static_cast<QWidget*>(Command2[1]), static_cast<QWidget*>(Command2[2]),
                           static_cast<QWidget*>(Command2[3]), static_cast<QWidget*>(List1)})
    checks_->onEnter(control, [] { ClearPickedName(); });
}

void frmJyudan2::Warn(const QString& text) { ShowMessage(windowTitle(), text, MsgIcon::Exclamation); }

int16_t& frmJyudan2::CurrentSlot() { return guiState().VerticalCorrectionSlot; }

// Explains a refusal only when the result is -1 and the heights window is open; other results
// bring no message here.
void frmJyudan2::ReportHeightsOpen(int32_t result) {
  if (result == -1 && IsFormLoaded(QStringLiteral("frm_odangroup"))) Warn(kHeightsOpen);
}

// Returns false only when the line names cannot be read, and then the form is thrown away. A
// correction table that cannot be read still returns true: the form opens with the lines in List3
// and no entries in List2.
bool frmJyudan2::Load() {
  const GuiLimits& limits = guiState().limits;
  const int32_t maxvg = std::max(limits.maxvg, 1);
  const int32_t maxRows = std::max(limits.verticalTableBound, 1);
  // One element for the unused index 0 and one beyond the largest row count, where Command1_Click
  // parks a new entry before placing it. With maxRows 10 and a smaller maxv1 that gives 12
  // elements, and row 11 is the parking place.
  const size_t rowTexts = static_cast<size_t>(std::max(limits.maxv1 + 1, maxRows + 1)) + 1;
  for (auto* texts : {&stationTexts, &distanceTexts, &slopeTexts, &vclTexts}) texts->assign(rowTexts, QString());
  CenterInMdi(this);
  clear_input();
  RowCount = 0;
  // Has to precede Get, and happens even if reading the names fails, so the table has valid sizes
  // from here on.
  table.Dimension(maxvg, maxRows);
  lineNames.clear();
  lineCount = 0;

  QByteArray buffer = NameBuffer(maxvg);
  // Sized for as many numbers as the name buffer has slots, which can exceed maxvg because that
  // buffer has a minimum length.
  std::vector<int32_t> numbers(static_cast<size_t>(std::max(maxvg, kNameBufferBytes / kNameSlotBytes)), 0);
  int32_t count = 0;
  int32_t result = 0;
  {
    BusyCursor busy;
    result = qx().GETVGRDNO(buffer.data(), numbers.data(), &count);
  }
  if (result < 0) {
    Warn(result == -1 && IsFormLoaded(QStringLiteral("frm_odangroup")) ? kHeightsOpen
                                                                        : QStringLiteral("縦断ﾗｲﾝが設定されていません。"));
    guiState().lastInputControl = nullptr;
    return false;
  }
  // The count comes from the library; limiting it to maxvg keeps later accesses by line number
  // inside the table.
  lineCount = std::clamp(count, 0, maxvg);
  for (int32_t i = 1; i <= lineCount; ++i)
    lineNames << AnsiToFixed(buffer.mid((i - 1) * kNameSlotBytes, kNameSlotBytes), kNameChars);
  List3->clear();
  for (int32_t i = 1; i <= lineCount; ++i)
    List3->addItem(Number3(i) + QStringLiteral(" :") + lineNames[i - 1].leftJustified(10, QLatin1Char(' ')));
  if (List3->count() > 0) List3->setCurrentRow(0);
  NumberText.clear();
  BaseText.clear();
  DependentText.clear();
  if (table.Get(lineCount) < 0) return true;
  display_vgrd3();
  return true;
}

// Empties boxes, rows and key texts but leaves RowCount and the table alone; Load sets RowCount to
// 0 itself.
void frmJyudan2::clear_input() {
  for (int i = 1; i <= 3; ++i) Text1[i]->clear();
  for (int i = 1; i <= 4; ++i) Text2[i]->clear();
  List1->clear();
  NumberText.clear();
  BaseText.clear();
  DependentText.clear();
  for (auto* texts : {&stationTexts, &distanceTexts, &slopeTexts, &vclTexts})
    for (QString& text : *texts) text.clear();
  NumberChosen = 0;
}

// One List1 line from row texts: the station right-aligned in 5 characters, then three values in
// 10 each, separated by blanks. Trimming first removes the sign blank of StrText, so " 12.5" and a
// typed "12.5" align alike. Longer texts are not cut.
QString frmJyudan2::RowEntry(int row) const {
  const auto column = [row](const std::vector<QString>& texts, int width) {
    return texts[static_cast<size_t>(row)].trimmed().rightJustified(width, QLatin1Char(' '));
  };
  return column(stationTexts, 5) + QLatin1Char(' ') + column(distanceTexts, 10) + QLatin1Char(' ') +
         column(slopeTexts, 10) + QLatin1Char(' ') + column(vclTexts, 10);
}

// The list mirrors rows 1 to RowCount, one entry each. Command1_Click relies on this when it takes
// RowCount back from the list.
void frmJyudan2::RebuildRows() {
  List1->clear();
  for (int r = 1; r <= RowCount; ++r) List1->addItem(RowEntry(r));
}

// Refills List2 from the table, then, if a number was chosen, offers to load that line's rows, and
// last moves the selection in both lists to the current slot. Load calls it with NumberChosen at
// 0, so opening the form asks no question.
void frmJyudan2::display_vgrd3() {
  List2->clear();
  for (int32_t s = 1; s <= lineCount; ++s) {
    const size_t i = static_cast<size_t>(s - 1);
    if (table.flags[i] != 1) continue;
    List2->addItem(Number3(s) + QStringLiteral("   :") + table.baseNames[s - 1] + QStringLiteral("   :") +
                   table.dependentNames[s - 1]);
  }
  if (List2->count() > 0) List2->setCurrentRow(0);

  if (NumberChosen == -1) {
    // The stored number is compared, not the slot index. An empty slot holds number 0 and so does
    // not match a line chosen from 1 upwards; nothing is asked for it.
    const int32_t wanted = RoundedNumber(Text1[1]->text());
    for (int32_t s = 1; s <= lineCount; ++s) {
      const size_t i = static_cast<size_t>(s - 1);
      if (table.numbers[i] != wanted) continue;
      if (ShowMessage(windowTitle(), QStringLiteral("勾配摺り付けデータを表示しますか。"), MsgIcon::Question,
                      MsgButtons::YesNo) == MsgAnswer::Yes) {
        NumberText = Text1[1]->text();
        BaseText = Name5(Text1[2]->text());
        DependentText = Name5(Text1[3]->text());
        // Fits the row texts because Get limited the count to maxRows. Answering Yes replaces the
        // rows being edited; No leaves them as they were.
        RowCount = static_cast<int16_t>(table.rowCounts[i]);
        for (int r = 1; r <= RowCount; ++r) {
          const size_t at = table.at(s, r);
          const size_t row = static_cast<size_t>(r);
          stationTexts[row] = StrText(table.stations[at]);
          distanceTexts[row] = StrText(table.distances[at]);
          slopeTexts[row] = StrText(table.slopes[at]);
          vclTexts[row] = StrText(table.curveLengths[at]);
        }
        RebuildRows();
      }
      // The first slot with the number settles it, whichever answer was given, so the question
      // comes at most once.
      break;
    }
  }

  // A reference into the shared GUI state, so the default of 1 set below remains there after the
  // form closes.
  int16_t& current = CurrentSlot();
  if (current == 0 && lineCount > 0) current = 1;
  if (current > 0) {
    // Selects while searching: if the current slot has no entry in List2, the selection ends on
    // the last entry.
    for (int i = 0; i < List2->count(); ++i) {
      List2->setCurrentRow(i);
      if (RoundedNumber(List2->item(i)->text().left(3)) == current) break;
    }
    if (current - 1 < List3->count()) List3->setCurrentRow(current - 1);
  }
}

// Takes the line number from the first 3 characters of the entry, fills the key boxes from that
// slot and lets display_vgrd3 offer its rows. An entry "  3 :..." gives slot 3.
void frmJyudan2::ChooseLine(QListWidget* list) {
  QListWidgetItem* item = list->currentItem();
  if (!item) return;
  // Read before display_vgrd3 runs, because that clears List2 and deletes the item when the choice
  // was made there.
  const int32_t n = RoundedNumber(item->text().left(3));
  if (n < 1 || n > table.maxvg) return;
  const int32_t number = table.numbers[static_cast<size_t>(n - 1)];
  Text1[1]->setText(QString::number(number > 0 ? number : n));
  Text1[2]->setText(table.baseNames[n - 1]);
  Text1[3]->setText(table.dependentNames[n - 1]);
  CurrentSlot() = static_cast<int16_t>(n);
  // Must be set before the call below, which asks about loading the rows only at -1.
  NumberChosen = -1;
  display_vgrd3();
}

// Copies a row into the boxes for reuse. データ追加 decides by station and distance, not by the
// selected row, whether the boxes replace a row or insert one.
void frmJyudan2::List1_Click() {
  const int row = List1->currentRow() + 1;
  if (row < 1 || row > RowCount) return;
  const size_t r = static_cast<size_t>(row);
  Text2[1]->setText(stationTexts[r]);
  Text2[2]->setText(distanceTexts[r]);
  Text2[3]->setText(slopeTexts[r]);
  Text2[4]->setText(vclTexts[r]);
}

// ---- Leaving the boxes ----

bool frmJyudan2::LeaveNumberBox() {
  QString text = Text1[1]->text();
  const int result = CheckInputText(text, QStringLiteral("I"));
  // An empty number may be left so the user can move about freely; CheckKeys refuses it at 確定 or
  // 削除.
  if (result == kCheckEmpty) {
    NumberChosen = 0;
    return true;
  }
  if (result == kCheckInvalid) {
    Warn(kInputError);
    raise();
    return false;
  }
  const int32_t number = RoundedNumber(text);
  // List3 holds one entry per line, so its count is the highest valid number. With no lines at
  // all, every number is refused.
  if (number < 1 || number > List3->count()) {
    Warn(QStringLiteral("縦断番号は、1 以上 ") + QString::number(List3->count()) +
         QStringLiteral(" 以下の数値でなければなりません。"));
    raise();
    return false;
  }
  NumberText = text;
  NumberChosen = -1;
  return true;
}

// Accepts an empty box for now, as CheckKeys insists on a name later. A name passes only if
// GETKIND succeeds and reports list 1.
bool frmJyudan2::LeaveNameBox(QLineEdit* box) {
  const QString name = box->text().trimmed();
  if (name.isEmpty()) return true;
  TextArg line = TextArg::name(name);
  int32_t list = 0, kind = 0, subKind = 0;
  if (qx().GETKIND(line.data(), &list, &kind, &subKind) == 0 && list == 1) return true;
  Warn(QStringLiteral("ライン ") + Name5(name) + QStringLiteral("は設定されていません。設定済みのラインを指定してください。"));
  raise();
  return false;
}

bool frmJyudan2::LeaveRowBox(int index) {
  QString text = Text2[index]->text().left(kRowBoxChars);
  const int result = CheckInputText(text, index == 1 ? QStringLiteral("I") : QStringLiteral("F"));
  if (result == kCheckEmpty) return true;
  if (result == kCheckInvalid) {
    Warn(kInputError);
    return false;
  }
  // The station, slope and curve length are checked only for form; the distance must also fit the
  // section.
  if (index != 2) return true;
  // The single distance against the section distance of the line of the number box.
  const int32_t number = RoundedNumber(Text1[1]->text());
  if (number < 1 || number > List3->count()) return true;
  // The name follows the first colon of the List3 entry, and Name5 cuts the column padding back to
  // the slot width.
  const QString entry = List3->item(number - 1)->text();
  TextArg line(Name5(entry.mid(entry.indexOf(QLatin1Char(':')) + 1)), kNameSlotBytes);
  int32_t element = 0, station = 0, interval = 0;
  double single = 0;
  // If the section cannot be determined, the distance is accepted unchecked.
  if (qx().GETSTAL(line.data(), &element, &station, &interval, &single) != 0) return true;
  // Signs are ignored and the limit itself is excluded: for an interval of 20, 19.999 passes and
  // 20 is refused, as is -20.
  if (std::fabs(Val(text)) < std::fabs(static_cast<double>(interval))) return true;
  BadDistanceMsg(windowTitle());
  return false;
}

// ---- Buttons ----

void frmJyudan2::Command1_Click(int index) {
  RowCount = static_cast<int16_t>(List1->count());
  if (index == 1) {
    for (int i = 1; i <= 4; ++i) {
      QString text = Text2[i]->text().left(kRowBoxChars);
      const int result = CheckInputText(text, i == 1 ? QStringLiteral("I") : QStringLiteral("F"));
      if (result == kCheckValid) continue;
      Warn(result == kCheckEmpty ? kNoData : kInputError);
      Text2[i]->setFocus();
      return;
    }
    const int limit = std::max(guiState().limits.verticalTableBound, 1);
    // The new entry is parked just behind the last row. RowCount does not yet include it, so if
    // the user declines or the limit is reached it is neither shown nor saved.
    const size_t n = static_cast<size_t>(RowCount) + 1;
    stationTexts[n] = Text2[1]->text();
    distanceTexts[n] = Text2[2]->text();
    slopeTexts[n] = Text2[3]->text();
    vclTexts[n] = Text2[4]->text();
    QStringList stations, distances;
    for (int r = 1; r <= RowCount; ++r) {
      stations << stationTexts[static_cast<size_t>(r)];
      distances << distanceTexts[static_cast<size_t>(r)];
    }
    const int16_t p = FindInsertPos(stations, distances, RowCount, stationTexts[n], distanceTexts[n]);
    if (p == 0) {
      // The entry already stands in place: with no rows before, n was 1.
      RowCount = 1;
    } else if (p < 0) {
      if (ShowMessage(windowTitle(), QStringLiteral("同一測点に既存のﾃﾞｰﾀがあります。入れ替えますか？"),
                      MsgIcon::Exclamation, MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
      // A negative position names the row at the same station. Only slope and curve length are
      // exchanged, so the number of rows stays the same and the limit need not be checked.
      const size_t at = static_cast<size_t>(-p);
      slopeTexts[at] = slopeTexts[n];
      vclTexts[at] = vclTexts[n];
    } else {
      // Keeps RowCount within the table's rows, which 確定 needs in order to store every row.
      if (RowCount >= limit) {
        Warn(QStringLiteral("制限値を越えました。"));
        return;
      }
      const size_t at = static_cast<size_t>(p);
      // Runs from the back so no row is overwritten before it has moved. With 3 rows and position
      // 2, row 3 goes to 4 and row 2 to 3, then the entry goes into row 2.
      for (size_t r = n; r > at; --r) {
        stationTexts[r] = stationTexts[r - 1];
        distanceTexts[r] = distanceTexts[r - 1];
        slopeTexts[r] = slopeTexts[r - 1];
        vclTexts[r] = vclTexts[r - 1];
      }
      // Taken from the boxes again, because the shift may have overwritten the parked copy in row
      // n.
      stationTexts[at] = Text2[1]->text();
      distanceTexts[at] = Text2[2]->text();
      slopeTexts[at] = Text2[3]->text();
      vclTexts[at] = Text2[4]->text();
      ++RowCount;
    }
  } else {
    if (List1->selectedItems().isEmpty()) return;
    const int selected = List1->row(List1->selectedItems().front()) + 1;
    // Closes the gap from the front: deleting row 2 of 4 moves row 3 to 2 and row 4 to 3, then row
    // 4 is cleared and RowCount becomes 3.
    for (int r = selected; r < RowCount; ++r) {
      const size_t at = static_cast<size_t>(r);
      stationTexts[at] = stationTexts[at + 1];
      distanceTexts[at] = distanceTexts[at + 1];
      slopeTexts[at] = slopeTexts[at + 1];
      vclTexts[at] = vclTexts[at + 1];
    }
    const size_t last = static_cast<size_t>(RowCount);
    stationTexts[last].clear();
    distanceTexts[last].clear();
    slopeTexts[last].clear();
    vclTexts[last].clear();
    --RowCount;
  }
  RebuildRows();
}

// Returns the slot number for 確定 and 削除, or 0 after warning and putting the focus on the offending
// box. All three keys must be filled, for deleting as well.
int32_t frmJyudan2::CheckKeys() {
  for (int i = 1; i <= 3; ++i) {
    QString text = Text1[i]->text().left(kRowBoxChars);
    const int result = CheckInputText(text, i == 1 ? QStringLiteral("I") : QStringLiteral("A"));
    if (result == kCheckValid) continue;
    Warn(result == kCheckEmpty ? kNoData : kInputError);
    Text1[i]->setFocus();
    return 0;
  }
  // The vertical number names the slot that is written or deleted.
  const int32_t number = RoundedNumber(NumberText);
  if (number < 1 || number > lineCount) {
    Warn(QStringLiteral("縦断番号は、1 以上 ") + QString::number(List3->count()) +
         QStringLiteral(" 以下の数値でなければなりません。"));
    Text1[1]->setFocus();
    return 0;
  }
  return number;
}

void frmJyudan2::Command2_Click(int index) {
  // Handled before the checks, so the form can be left with incomplete or wrong input.
  if (index == 2) {
    guiState().lastInputControl = nullptr;
    close();
    return;
  }
  // Both remaining commands need at least one row on display.
  if (RowCount < 1) return;
  const int32_t number = CheckKeys();
  if (number == 0) return;
  if (index == 1) {
    const size_t slot = static_cast<size_t>(number - 1);
    // Number and slot are made equal here, which lets display_vgrd3 find the line again by its
    // number.
    table.numbers[slot] = number;
    table.baseNames[number - 1] = BaseText;
    table.dependentNames[number - 1] = DependentText;
    // Goes through all rows of the slot, not just the used ones, so values from a formerly longer
    // table are set to 0. With 2 rows now and 5 before, rows 3 to 5 are cleared.
    for (int r = 1; r <= table.maxRows; ++r) {
      const size_t at = table.at(number, r);
      const bool used = r <= RowCount;
      table.stations[at] = used ? RoundedNumber(stationTexts[static_cast<size_t>(r)]) : 0;
      table.distances[at] = used ? Val(distanceTexts[static_cast<size_t>(r)]) : 0;
      table.slopes[at] = used ? Val(slopeTexts[static_cast<size_t>(r)]) : 0;
      table.curveLengths[at] = used ? Val(vclTexts[static_cast<size_t>(r)]) : 0;
    }
    table.rowCounts[slot] = RowCount;
    table.flags[slot] = RowCount > 0 ? 1 : 0;
    int32_t result = 0;
    {
      BusyCursor busy;
      result = table.Put(lineCount);
    }
    // A refusal keeps everything entered; the library has said why.
    if (result < 0) {
      ReportHeightsOpen(result);
      return;
    }
    // Remembered in the shared state, so the next opening selects this line in the lists.
    CurrentSlot() = static_cast<int16_t>(number);
    Snapshot();
    guiState().lastInputControl = nullptr;
    close();
    return;
  }
  if (ShowMessage(windowTitle(), QStringLiteral("縦断番号 ") + NumberText + QStringLiteral(":修正ﾃﾞｰﾀを削除します。"),
                  MsgIcon::Question, MsgButtons::YesNo, 2) != MsgAnswer::Yes)
    return;
  // The library takes the number by address, so it gets a modifiable copy.
  int32_t numberArg = number, result = 0;
  {
    BusyCursor busy;
    result = qx().DELVGRD3(&numberArg);
  }
  ReportHeightsOpen(result);
  guiState().lastInputControl = nullptr;
  Snapshot();
  close();
}

// Escape acts exactly like 取消; other keys go to the base class.
void frmJyudan2::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    Command2_Click(2);
    return;
  }
  QWidget::keyPressEvent(event);
}

void frmJyudan2::changeEvent(QEvent* event) {
  // When the form becomes the active window, the busy cursor is reset.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) SetBusyCursor(0);
  QWidget::changeEvent(event);
}

void frmJyudan2::closeEvent(QCloseEvent* event) {
  // Set before the deferred deletion, so showSingle passes over this form in the meantime.
  unloading_ = true;
  // The last input control may be a box of this form, which is destroyed with it; the shared
  // pointer would otherwise dangle. This also covers closing by the title bar, which does not go
  // through Command2_Click.
  guiState().lastInputControl = nullptr;
  if (MDIForm1* window = MDIForm1::instance()) window->activateWindow();
  event->accept();
}

}  // namespace qxgui
