/*
 * Builds and runs the window in which a user sets up the pitch, offset or vertical-check output of
 * one line. Choosing a line loads its stored settings into row_, and ShowPitchRow spreads them
 * over the fields. The click handlers switch dependent fields on or off from the current state of
 * the options. Ok goes the other way: it collects the fields into a new row, checks it, stores it
 * through the library and then has the list made. Form_Load has to run after the widgets and
 * connections exist, because it relies on the same handlers to bring the fields into step.
 */
#include "bridgeitems/frm_pitch.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "foundation/busy_cursor.h"
#include "foundation/byte_text.h"
#include "foundation/call_layer.h"
#include "foundation/field_checks.h"
#include "foundation/definition_records.h"
#include "foundation/gui_state.h"
#include "foundation/library_binding.h"
#include "foundation/message_box.h"
#include "foundation/per_block_dialog.h"
#include "foundation/messages.h"
#include "foundation/runtime.h"
#include "foundation/utilities.h"
#include "heights/height_module.h"
#include "mainwindow/mdi_form1.h"

namespace qxgui {

namespace {

// Also the object name the constructor gives the window.
const QString kPitchFormName = QStringLiteral("frmPitch");
// Station numbers that stand for the line's own start and end; Ok writes them with distance 0 when
// the line option is chosen, and ShowPitchRow turns them back into that option.
constexpr int32_t kLineStart = -9999, kLineEnd = 9999;
// A mask for PitchRow::points, not an index: bit 2 (1 << 2 = 4) belongs to Check1[2]. Points 5
// (bits 0 and 2) needs a pitch, points 11 (bits 0, 1 and 3) does not.
constexpr int32_t kPitchPoints = 4;
// The list of the pitch, offset and vertical-check rows of all lines.
constexpr int32_t kPitchListKind = 9;

// A maxLength of 0 sets no limit on the text. The width is still fitted for at least 6 characters,
// so an unlimited box does not collapse.
QLineEdit* NewBox(QWidget* parent, int maxLength) {
  auto* box = new QLineEdit(parent);
  if (maxLength > 0) box->setMaxLength(maxLength);
  FitBoxWidth(box, std::max(maxLength, 6));
  return box;
}

}  // namespace

// The window deletes itself on close, so no caller may keep its pointer beyond that.
frmPitch::frmPitch(QWidget* owner) : QWidget(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(kPitchFormName);
  setWindowTitle(QStringLiteral("ﾋﾟｯﾁ計算"));
  auto* layout = new QVBoxLayout(this);
  auto* lineRow = new QHBoxLayout;
  lineRow->addWidget(new QLabel(QStringLiteral("測線名 ："), this));
  Combo1 = new QComboBox(this);
  Combo1->setMinimumContentsLength(8);
  lineRow->addWidget(Combo1);
  lineRow->addStretch();
  layout->addLayout(lineRow);

  auto* formatRow = new QHBoxLayout;
  auto* frame1 = new QGroupBox(QStringLiteral("出力書式"), this);
  auto* formats = new QVBoxLayout(frame1);
  // The button ids equal the Option1 index, and a stored format is that index plus 1. An explicit
  // group is needed because ShowPitchRow switches its exclusivity off for a moment.
  formats_ = new QButtonGroup(this);
  const char* formatCaptions[] = {"ﾋﾟｯﾁ計算", "離れ計算", "縦断チェック"};
  for (int i = 0; i < 3; ++i) {
    Option1[i] = new QRadioButton(QString::fromUtf8(formatCaptions[i]), frame1);
    formats_->addButton(Option1[i], i);
    formats->addWidget(Option1[i]);
  }
  formatRow->addWidget(frame1);
  Frame2 = new QGroupBox(QStringLiteral("離れ計算ﾗｲﾝ名"), this);
  auto* offsets = new QGridLayout(Frame2);
  for (int i = 0; i < 2; ++i) {
    Label2[i] = new QLabel(i == 0 ? QStringLiteral("ﾗｲﾝ名1 ：") : QStringLiteral("ﾗｲﾝ名2 ："), Frame2);
    Text1[i] = NewBox(Frame2, 0);
    offsets->addWidget(Label2[i], i, 0);
    offsets->addWidget(Text1[i], i, 1);
  }
  formatRow->addWidget(Frame2);
  layout->addLayout(formatRow);

  // The start and the end of the output range.
  auto rangeFrame = [this](const QString& title, const QString& lineCaption, std::array<QRadioButton*, 2>& options,
                           std::array<QLabel*, 5>& labels, int station, int distance, int shown) {
    auto* frame = new QGroupBox(title, this);
    auto* grid = new QGridLayout(frame);
    // The two options exclude each other through their common parent, the frame, so the start pair
    // and the end pair work independently.
    options[0] = new QRadioButton(lineCaption, frame);
    options[1] = new QRadioButton(QStringLiteral("測点指示"), frame);
    grid->addWidget(options[0], 0, 0, 1, 2);
    grid->addWidget(options[1], 1, 0, 1, 2);
    labels[0] = new QLabel(QStringLiteral("測点番号"), frame);
    labels[1] = new QLabel(QStringLiteral("区間距離"), frame);
    labels[2] = new QLabel(QStringLiteral("単距離"), frame);
    labels[3] = new QLabel(QStringLiteral("＠"), frame);
    labels[4] = new QLabel(QStringLiteral("＋"), frame);
    // Text2 is shared by several fields: 0 and 1 hold the start and end stations, 2 and 3 their
    // distances, 4 the pitch. The handlers reach a distance as end + 2, so the numbers passed in
    // must keep that spacing.
    Text2[static_cast<size_t>(station)] = NewBox(frame, 5);
    Text_kukan[static_cast<size_t>(shown)] = NewBox(frame, 5);
    Text_kukan[static_cast<size_t>(shown)]->setReadOnly(true);
    Text2[static_cast<size_t>(distance)] = NewBox(frame, 10);
    grid->addWidget(labels[0], 2, 0);
    grid->addWidget(labels[1], 2, 2);
    grid->addWidget(labels[2], 2, 4);
    grid->addWidget(Text2[static_cast<size_t>(station)], 3, 0);
    grid->addWidget(labels[3], 3, 1);
    grid->addWidget(Text_kukan[static_cast<size_t>(shown)], 3, 2);
    grid->addWidget(labels[4], 3, 3);
    grid->addWidget(Text2[static_cast<size_t>(distance)], 3, 4);
    return frame;
  };
  // The start and the end side by side: the window stays low enough for a
  // small main window.
  auto* rangeRow = new QHBoxLayout;
  rangeRow->addWidget(rangeFrame(QStringLiteral("出力範囲開始位置"), QStringLiteral("ﾗｲﾝ起点"), Option2, Label3, 0, 2, 0));
  rangeRow->addWidget(rangeFrame(QStringLiteral("出力範囲終了位置"), QStringLiteral("ﾗｲﾝ終点"), Option3, Label4, 1, 3, 1));
  layout->addLayout(rangeRow);

  auto* frame5 = new QGroupBox(QStringLiteral("出力する点の選択"), this);
  auto* points = new QGridLayout(frame5);
  const char* pointCaptions[] = {"要素区切り", "ﾌﾞﾚｰｷ", "ﾋﾟｯﾁ割位置", "縦断変化位置"};
  for (int i = 0; i < 4; ++i) {
    Check1[i] = new QCheckBox(QString::fromUtf8(pointCaptions[i]), frame5);
    points->addWidget(Check1[i], i / 2, i % 2);
  }
  Label5 = new QLabel(QStringLiteral("ﾋﾟｯﾁ ："), frame5);
  Text2[4] = NewBox(frame5, 10);
  points->addWidget(Label5, 2, 0, Qt::AlignRight);
  points->addWidget(Text2[4], 2, 1);
  layout->addWidget(frame5);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  Command1[0] = new QPushButton(QStringLiteral("確定"), this);
  Command1[1] = new QPushButton(QStringLiteral("取消"), this);
  for (int i = 0; i < 2; ++i) {
    Command1[i]->setAutoDefault(false);
    connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    buttons->addWidget(Command1[i]);
  }
  layout->addLayout(buttons);
  // The window follows the size its layout asks for and cannot be resized by hand.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // Options and boxes set by the code run the same rules as a click.
  for (QRadioButton* option : Option1) connect(option, &QRadioButton::toggled, this, [this] { Option1_Click(); });
  for (QRadioButton* option : Option2) connect(option, &QRadioButton::toggled, this, [this] { Option2_Click(); });
  for (QRadioButton* option : Option3) connect(option, &QRadioButton::toggled, this, [this] { Option3_Click(); });
  for (int i = 0; i < 4; ++i) connect(Check1[i], &QCheckBox::toggled, this, [this, i] { Check1_Click(i); });
  // Index -1 means no line is chosen, so there is nothing to load.
  connect(Combo1, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (index >= 0) Combo1_Click();
  });

  auto* checks = new FieldChecks(this);
  checks->setCancelButton(Command1[1]);
  for (QLineEdit* box : Text1) {
    // On entry the box may take over a picked name, and trailing blanks are cut so that typing
    // continues right behind the name.
    checks->onEnter(box, [box] {
      TakePickedName(box);
      box->setText(RTrim(box->text()));
    });
    checks->onLeave(box, [this, box] { return CheckOffsetLine(box); });
  }
  checks->add(Text2[0], QStringLiteral("I"));
  checks->add(Text2[1], QStringLiteral("I"));
  for (int i = 2; i <= 4; ++i) checks->add(Text2[static_cast<size_t>(i)], QStringLiteral("F"));
  Form_Load();
}

frmPitch* frmPitch::showSingle(QWidget* owner) {
  frmPitch* form = nullptr;
  // A closed window stays among the top-level widgets until its deferred deletion runs. Skipping
  // one with unloading_ set keeps a new request from raising a window that is about to vanish.
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* open = qobject_cast<frmPitch*>(widget); open && !open->unloading_) form = open;
  if (!form) form = new frmPitch(owner);
  form->show();
  form->raise();
  form->activateWindow();
  return form;
}

// ---- Loading and showing a row ----

void frmPitch::Form_Load() {
  // Centred at the size its layout gives it, not at the size of a window
  // that has not been laid out yet.
  adjustSize();
  CenterInMdi(this);
  FillLineCombo();
  // Nothing shown yet: the rules leave the parts of an unchosen kind off.
  Option1_Click();
  Option2_Click();
  Option3_Click();
  Check1_Click(2);
  PitchRow last;
  if (GetPitch(QString(), last) != 0) return;
  const int index = Combo1->findText(last.line.trimmed());
  // Choosing the entry runs Combo1_Click, which fills the section distances and loads that line's
  // row. The row read first is then put back and shown, also when its line is not in the list and
  // no entry is chosen.
  if (index >= 0) Combo1->setCurrentIndex(index);
  row_ = last;
  ShowPitchRow();
}

void frmPitch::FillLineCombo() {
  QStringList names;
  int16_t count = 0;
  if (!LibraryBound() || HEIGHT::list_stationed_lines(names, count) != 0) return;
  // Filling the list chooses no line.
  const QSignalBlocker quiet(Combo1);
  Combo1->clear();
  // The count is held between 0 and maxvg: 12 names with a limit of 10 give 10 entries, and a
  // negative limit gives none.
  Combo1->addItems(names.mid(0, std::min<int>(count, std::max(guiState().limits.maxvg, 0))));
  // Qt selects the first entry when items go into an empty combo box, so the choice is taken back
  // here while the signals are still blocked.
  Combo1->setCurrentIndex(-1);
}

// Returns 0 on success, -1 without a library, otherwise the library's result. The data is read
// into a local row first, so the caller's row stays untouched on failure. The line name is taken
// back from the buffer passed in, which is how Form_Load, asking with no name, learns which line
// the row belongs to.
int32_t frmPitch::GetPitch(const QString& line, PitchRow& row) {
  if (!LibraryBound()) return -1;
  TextArg name = TextArg::name(line);
  TextArg names(2 * kNameSlotBytes);
  PitchRow read;
  const int32_t result = qx().GETPITCH(name.data(), &read.format, &read.points, read.stations.data(),
                                       read.distances.data(), &read.pitch, &read.offsetCount, names.data());
  if (result != 0) return result;
  read.line = name.text(kNameSlotBytes);
  // The count is used as an index bound for two boxes in ShowPitchRow, so a value outside 0 to 2
  // must not get through.
  read.offsetCount = std::clamp(read.offsetCount, 0, 2);
  for (int i = 0; i < 2; ++i)
    read.offsetLines[static_cast<size_t>(i)] = AnsiToFixed(names.bytes().mid(i * kNameSlotBytes, kNameSlotBytes), kNameSlotBytes);
  row = read;
  return 0;
}

// One interval is shown at both ends, since it belongs to the line and not to a station. On false
// the boxes keep their former text.
bool frmPitch::ReadSectionDistance(const QString& line) {
  TextArg name = TextArg::name(line);
  int32_t element = 0, number = 0, interval = 0;
  double single = 0;
  if (qx().GETSTAL(name.data(), &element, &number, &interval, &single) != 0) return false;
  for (QLineEdit* box : Text_kukan) box->setText(QString::number(interval));
  return true;
}

void frmPitch::Combo1_Click() {
  const QString line = Combo1->currentText().trimmed();
  if (!ReadSectionDistance(line)) return;
  // A line whose row cannot be read starts from defaults instead of keeping the previous line's
  // settings.
  if (GetPitch(line, row_) != 0) SetPitchDefaults();
  ShowPitchRow();
}

void frmPitch::SetPitchDefaults() {
  row_ = PitchRow{};
  row_.line = FitName5(Combo1->currentText());
  row_.pitch = 1;
}

void frmPitch::ShowPitchRow() {
  // A format the list does not know selects no option: "確定" then says so.
  if (row_.format >= 1 && row_.format <= 3) {
    Option1[static_cast<size_t>(row_.format - 1)]->setChecked(true);
  } else {
    // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted while the
    // options are cleared.
    formats_->setExclusive(false);
    for (QRadioButton* option : Option1) option->setChecked(false);
    formats_->setExclusive(true);
  }
  // The boxes of another line's offset lines go.
  for (QLineEdit* box : Text1) box->clear();
  for (int i = 0; i < row_.offsetCount; ++i) Text1[static_cast<size_t>(i)]->setText(row_.offsetLines[static_cast<size_t>(i)].trimmed());
  for (int end = 0; end < 2; ++end) {
    std::array<QRadioButton*, 2>& options = end == 0 ? Option2 : Option3;
    // Either sentinel counts at either end. Stations -9999 and 120 select the line option for the
    // start, and put 120 into Text2[1] and its distance into Text2[3] for the end.
    if (std::abs(row_.stations[static_cast<size_t>(end)]) == kLineEnd) {
      options[0]->setChecked(true);
    } else {
      options[1]->setChecked(true);
      Text2[static_cast<size_t>(end)]->setText(QString::number(row_.stations[static_cast<size_t>(end)]));
      Text2[static_cast<size_t>(end + 2)]->setText(NumberText(row_.distances[static_cast<size_t>(end)], true));
    }
  }
  // This must follow the format option: selecting the third format ticks Check1[3], and the stored
  // bits have to win over that. Points 5 ticks boxes 0 and 2 and clears 1 and 3.
  for (int i = 0; i < 4; ++i) Check1[static_cast<size_t>(i)]->setChecked((row_.points & (1 << i)) != 0);
  if (Check1[2]->isChecked()) Text2[4]->setText(NumberText(row_.pitch, true));
}

// ---- Enabling rules ----

void frmPitch::Option1_Click() {
  // Runs for both the button going off and the one going on; reading the current state makes the
  // repeated call harmless.
  const bool offsets = Option1[1]->isChecked();
  Frame2->setEnabled(offsets);
  for (int i = 0; i < 2; ++i) {
    Label2[static_cast<size_t>(i)]->setEnabled(offsets);
    Text1[static_cast<size_t>(i)]->setEnabled(offsets);
  }
  // The tick is only a preset made when the option changes; the user can remove it, and another
  // format does not clear it.
  if (Option1[2]->isChecked()) Check1[3]->setChecked(true);
}

void frmPitch::Option2_Click() { RangeOption_Click(0); }

void frmPitch::Option3_Click() { RangeOption_Click(1); }

// "ﾗｲﾝ起点" ("ﾗｲﾝ終点") leaves the station fields of that end off, "測点指示" on.
void frmPitch::RangeOption_Click(int end) {
  const bool given = (end == 0 ? Option2 : Option3)[1]->isChecked();
  for (QLabel* label : end == 0 ? Label3 : Label4) label->setEnabled(given);
  Text2[static_cast<size_t>(end)]->setEnabled(given);
  Text2[static_cast<size_t>(end + 2)]->setEnabled(given);
  Text_kukan[static_cast<size_t>(end)]->setEnabled(given);
}

// Only the pitch check has dependent fields, its label and Text2[4].
void frmPitch::Check1_Click(int index) {
  if (index != 2) return;
  Label5->setEnabled(Check1[2]->isChecked());
  Text2[4]->setEnabled(Check1[2]->isChecked());
}

// ---- Checks and "確定" ----

bool frmPitch::CheckOffsetLine(QLineEdit* box) {
  // The box has no length limit, so only its leading part is checked. An empty name passes because
  // offset lines are optional; any other must be known to the library, which answers 0.
  QString head = box->text().left(kNameSlotBytes);
  const int type = CheckInputText(head, QStringLiteral("A"));
  if (type == kCheckEmpty) return true;
  if (type == kCheckInvalid) {
    InputErrorMsg(windowTitle());
    return false;
  }
  TextArg name = TextArg::name(head);
  int32_t kind = 1;
  if (qx().LNCHK(name.data(), &kind) == 0) return true;
  ShowMessage(windowTitle(), QStringLiteral("未設定のﾗｲﾝ名です。"), MsgIcon::Exclamation);
  return false;
}

// Reports the first refusal only. The pitch test is written as a negated comparison so that a
// value that is not a number is refused too.
bool frmPitch::CheckPitchInput(const PitchRow& row) {
  QString refusal;
  if (row.line.trimmed().isEmpty()) {
    refusal = QStringLiteral("測線が選択されていません。");
  } else if (row.format < 1 || row.format > 3) {
    refusal = QStringLiteral("出力書式が選択されていません。");
  } else if ((row.points & kPitchPoints) && !(row.pitch > 0)) {
    refusal = QStringLiteral("ﾋﾟｯﾁは正値を入力して下さい。");
  }
  if (refusal.isEmpty()) return true;
  Beep();
  ShowMessage(windowTitle(), refusal, MsgIcon::Exclamation);
  return false;
}

void frmPitch::Ok() {
  PitchRow row;
  row.line = FitName5(Combo1->currentText());
  // Starts from the loaded format so that an unknown one, which left no option selected, reaches
  // CheckPitchInput and is refused there.
  row.format = row_.format;
  for (int i = 0; i < 3; ++i)
    if (Option1[static_cast<size_t>(i)]->isChecked()) row.format = i + 1;
  row.offsetCount = 0;
  for (QLineEdit* box : Text1) {
    const QString name = box->text().trimmed();
    // Names close up: with the first box blank and the second filled, the name lands in slot 0 and
    // the count is 1.
    if (!name.isEmpty()) row.offsetLines[static_cast<size_t>(row.offsetCount++)] = name;
  }
  // The station boxes' check holds them within the whole numbers.
  row.stations[0] = Option2[0]->isChecked() ? kLineStart : RoundedNumber(Text2[0]->text());
  row.distances[0] = Option2[0]->isChecked() ? 0 : Val(Text2[2]->text());
  row.stations[1] = Option3[0]->isChecked() ? kLineEnd : RoundedNumber(Text2[1]->text());
  row.distances[1] = Option3[0]->isChecked() ? 0 : Val(Text2[3]->text());
  row.points = 0;
  for (int i = 0; i < 4; ++i)
    if (Check1[static_cast<size_t>(i)]->isChecked()) row.points |= 1 << i;
  // A pitch left in the disabled box is ignored and stored as 0.
  row.pitch = (row.points & kPitchPoints) ? Val(Text2[4]->text()) : 0;
  if (!CheckPitchInput(row)) return;
  QByteArray names;
  // Both names go into one buffer of fixed-width slots, the layout GetPitch cuts apart again.
  for (const QString& name : row.offsetLines) names += FitAnsi(name.trimmed(), kNameSlotBytes);
  names.append('\0');
  const QByteArray line = FitAnsi(row.line, kNameSlotBytes) + '\0';
  // On a refusal the window stays open with its input, and neither the change step nor the list is
  // touched.
  if (qx().PUTPITCH(line.constData(), &row.format, &row.points, row.stations.data(), row.distances.data(), &row.pitch,
                    &row.offsetCount, names.constData()) != 0)
    return;
  MDIForm1::PutChangeStep();
  if (MDIForm1* window = MDIForm1::instance(); window && window->MakeVariousList) {
    int32_t status = 0;
    window->MakeVariousList(status, kPitchListKind, row.line);
    // A negative status means there is no list to show; the settings are stored by then, so the
    // window closes either way.
    if (status >= 0 && window->ResultShow) window->ResultShow();
  }
  SetBusyCursor(0);
  // This state is shared beyond the window and must not go on referring to a box that is deleted
  // with it.
  guiState().lastInputControl = nullptr;
  close();
}

void frmPitch::Command1_Click(int index) {
  if (index == 0) {
    Ok();
    return;
  }
  SetBusyCursor(0);
  guiState().lastInputControl = nullptr;
  close();
}

void frmPitch::closeEvent(QCloseEvent* event) {
  // Set before the window is gone so that showSingle passes it over from here on.
  unloading_ = true;
  BlockDialogClosed();
  event->accept();
}

void RegisterPitch(MDIForm1& window) {
  window.registerDialog(QStringLiteral("mnu_pitch"), [](QWidget* owner) { frmPitch::showSingle(owner); });
}

}  // namespace qxgui
