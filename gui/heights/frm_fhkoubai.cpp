/*
 * Edits the cross slope of one section record in the shared heights state. The constructor fixes
 * the record's index, init_form chooses between a constant and a varying gradient, and
 * DATA_DISPLAY fills the boxes. Command1_Click runs its checks first and only then writes the
 * record, passing the direction line on to side sections further out. For a varying gradient
 * Command2_Click fills the Wiz fields, hides this window and opens frm_fhOdan1, which edits the
 * same record. Closing goes through closeEvent, which brings the section editor back.
 */
#include "heights/frm_fhkoubai.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>

#include "foundation/busy_cursor.h"
#include "foundation/call_layer.h"
#include "foundation/field_checks.h"
#include "foundation/gui_state.h"
#include "foundation/library_binding.h"
#include "foundation/message_box.h"
#include "foundation/messages.h"
#include "foundation/product.h"
#include "foundation/record_conversion.h"
#include "foundation/runtime.h"
#include "foundation/utilities.h"
#include "heights/frm_fhodan1.h"
#include "heights/frm_section.h"
#include "heights/height_module.h"
#include "heights/heights_state.h"
#include "mainwindow/mdi_form1.h"

namespace qxgui {
namespace {

// Values of a section record's type. For a side section the value also decides in which direction
// Set_Cant_LineName walks.
constexpr int32_t kLeftSide = 1, kRightSide = 2, kCarriageway = 3;
// Both limits are inclusive: a rise of 1000 or a gradient of -10000 still passes, 1000.5 as a rise
// does not.
constexpr double kMostRise = 1000, kMostGradient = 10000;

// The form's design, in twips.
constexpr TwipsRect kKoubaiFormSize{0, 0, 4080, 3780};
constexpr TwipsRect kKoubaiFrame1{120, 60, 2700, 2400};
// Entry 0 is a filler, so that the entries share the index of their controls, which count from 1.
constexpr std::array<TwipsRect, 3> kOption1{{{0, 0, 0, 0}, {120, 270, 0, 0}, {120, 1440, 0, 0}}};
constexpr TwipsRect kSignRule{360, 560, 0, 0};
constexpr TwipsRect kGradientLabel{360, 860, 0, 0};
constexpr TwipsRect kGradientBox{1320, 820, 1100, 285};
constexpr TwipsRect kRiseLabel{360, 1170, 0, 0};
constexpr TwipsRect kRiseBox{1320, 1130, 1100, 285};
constexpr TwipsRect kRangeNote{360, 1730, 0, 0};
constexpr TwipsRect kGridButton{360, 1980, 1100, 345};
constexpr TwipsRect kDirectionFrame{120, 2520, 2700, 1200};
constexpr std::array<TwipsRect, 3> kDirection{{{0, 0, 0, 0}, {120, 270, 0, 0}, {120, 560, 0, 0}}};
constexpr TwipsRect kLineNameLabel{360, 880, 0, 0};
constexpr TwipsRect kLineNameBox{1320, 840, 800, 285};
constexpr std::array<TwipsRect, 3> kKoubaiCommand1{{{0, 0, 0, 0}, {2940, 120, 1020, 380}, {2940, 600, 1020, 380}}};

// Fifteen significant digits give a typed decimal back as typed: 2.35 stays 2.35, where 17 digits
// would show 2.3500000000000001.
QString KoubaiNumberText(double value) { return QString::number(value, 'g', 15); }

}  // namespace

frm_fhkoubai::frm_fhkoubai(QWidget* owner, frmSection* editor)
    : QWidget(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      editor_(editor) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("frm_fhkoubai"));
  setWindowTitle(QStringLiteral("立上り／勾配"));
  BuildControls();
  CenterForm(this);
  // Looked up once; Section() uses this index from here on. Without an editor record 0 is taken.
  SectionIndex = editor_ ? editor_->Get_Idx_FH_DATA(heightsEditor().CurrentPos) : 0;
  // init_form has to come first: it resets the direction to the vertical reference, and
  // DATA_DISPLAY then switches to the other line when the record names one.
  init_form(SectionIndex);
  DATA_DISPLAY(SectionIndex);
}

void frm_fhkoubai::BuildControls() {
  const double pixelsPerTwip = FormPixelsPerTwip(this);
  const auto place = [pixelsPerTwip](QWidget* widget, const TwipsRect& at) { PlaceInTwips(widget, pixelsPerTwip, at); };
  const auto label = [&place](QWidget* parent, const QString& text, const QString& name, const TwipsRect& at) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    place(l, at);
    return l;
  };
  Frame1 = new QGroupBox(QStringLiteral("勾配の設定方法"), this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  place(Frame1, kKoubaiFrame1);
  const char* const kinds[] = {"", "勾配一定", "勾配変化", "ｲﾍﾞﾝﾄ発生用ﾀﾞﾐｰ"};
  for (int i = 1; i <= 3; ++i) {
    Option1[i] = new QRadioButton(QString::fromUtf8(kinds[i]), Frame1);
    Option1[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
    // kOption1 ends at index 2, so the hidden third button has no place to read.
    if (i <= 2) place(Option1[i], kOption1[i]);
    connect(Option1[i], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
  }
  // Selected until the dialog chooses a kind, so that neither visible option is.
  Option1[3]->setChecked(true);
  Option1[3]->setEnabled(false);
  Option1[3]->hide();
  Label2[0] = label(Frame1, QStringLiteral("符号は右上がりが＋"), QStringLiteral("Label2_0"), kSignRule);
  Label2[2] = label(Frame1, QStringLiteral("勾配(%)"), QStringLiteral("Label2_2"), kGradientLabel);
  Label2[1] = label(Frame1, QStringLiteral("立上り量"), QStringLiteral("Label2_1"), kRiseLabel);
  for (int i = 1; i <= 2; ++i) {
    Text1[i] = new QLineEdit(Frame1);
    Text1[i]->setObjectName(QStringLiteral("Text1_%1").arg(i));
    Text1[i]->setMaxLength(10);
    // Index 1 is the rise, although its box stands below that of the gradient.
    place(Text1[i], i == 1 ? kRiseBox : kGradientBox);
  }
  Label1 = label(Frame1, QStringLiteral("（勾配有効範囲設定）"), QStringLiteral("Label1"), kRangeNote);
  Command2 = new QPushButton(QStringLiteral("勾配入力"), Frame1);
  Command2->setObjectName(QStringLiteral("Command2"));
  Command2->setAutoDefault(false);
  place(Command2, kGridButton);
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });

  fraDirection = new QGroupBox(QStringLiteral("勾配をつける向き"), this);
  fraDirection->setObjectName(QStringLiteral("fraDirection"));
  place(fraDirection, kDirectionFrame);
  const char* const directions[] = {"", "縦断基準線に垂直", "その他のﾗｲﾝに垂直"};
  for (int i = 1; i <= 2; ++i) {
    optDirection[i] = new QRadioButton(QString::fromUtf8(directions[i]), fraDirection);
    optDirection[i]->setObjectName(QStringLiteral("optDirection_%1").arg(i));
    place(optDirection[i], kDirection[i]);
    connect(optDirection[i], &QRadioButton::clicked, this, [this, i] { optDirection_Click(i); });
  }
  lblLineName = label(fraDirection, QStringLiteral("ﾗｲﾝ名"), QStringLiteral("lblLineName"), kLineNameLabel);
  txtLineName = new QLineEdit(fraDirection);
  txtLineName->setObjectName(QStringLiteral("txtLineName"));
  // Five characters is the width to which Command1_Click pads the name in the record.
  txtLineName->setMaxLength(5);
  place(txtLineName, kLineNameBox);

  const char* const captions[] = {"", "確定", "取消"};
  for (int i = 1; i <= 2; ++i) {
    Command1[i] = new QPushButton(QString::fromUtf8(captions[i]), this);
    Command1[i]->setObjectName(QStringLiteral("Command1_%1").arg(i));
    Command1[i]->setAutoDefault(false);
    place(Command1[i], kKoubaiCommand1[i]);
    connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
  }
  checks_ = new FieldChecks(this);
  checks_->setCancelButton(Command1[2]);
  // A name picked in the plan view goes into the box.
  checks_->onEnter(txtLineName, [this] { TakePickedName(txtLineName); });
  setFixedSize(static_cast<int>(std::lround(kKoubaiFormSize.width * pixelsPerTwip)),
               static_cast<int>(std::lround(kKoubaiFormSize.height * pixelsPerTwip)));
}

// Returns the live record in the shared state, not a copy: assigning through it is already the
// store. SectionIndex is not range-checked here and must be a valid index.
GuiCgrdSection& frm_fhkoubai::Section() const { return heightsEditor().FH_DATA[static_cast<size_t>(SectionIndex)]; }

int32_t frm_fhkoubai::Kind() const { return Section().type; }

// A carriageway opens as varying when it has more than one row or any bound of its range is not
// zero; one row ending at station 12 is therefore varying. One row with a zero range is constant,
// which is the form Command1_Click stores for that choice. Side sections open as constant.
void frm_fhkoubai::init_form(int32_t index) {
  const GuiCgrdSection& d = heightsEditor().FH_DATA[static_cast<size_t>(index)];
  int choice = 1;
  if (d.type == kCarriageway &&
      (d.rowCount > 1 || d.startNumber != 0 || d.startDistance != 0 || d.endNumber != 0 || d.endDistance != 0))
    choice = 2;
  // setChecked does not emit clicked, so the handler that enables the controls is called by hand,
  // here and for the direction.
  Option1[choice]->setChecked(true);
  Option1_Click(choice);
  optDirection[1]->setChecked(true);
  optDirection_Click(1);
}

// Fills the boxes from the first row only. A carriageway with several rows leaves both boxes
// empty, since its values belong to the slope grid.
void frm_fhkoubai::DATA_DISPLAY(int32_t index) {
  const GuiCgrdSection& d = heightsEditor().FH_DATA[static_cast<size_t>(index)];
  if (d.type == kLeftSide || d.type == kRightSide) {
    Text1[1]->setText(KoubaiNumberText(SectionHeight(d)));
    Text1[2]->setText(KoubaiNumberText(d.slope[0]));
  } else if (d.type == kCarriageway && d.rowCount <= 1) {
    Text1[2]->setText(KoubaiNumberText(d.slope[0]));
  }
  // A blank name2 stands for the vertical reference, so init_form's choice is left as it is.
  if (HasText(d.name2)) {
    optDirection[2]->setChecked(true);
    optDirection_Click(2);
    txtLineName->setText(TrimmedText(d.name2));
  }
}

void frm_fhkoubai::Option1_Click(int index) {
  const bool side = Kind() != kCarriageway;
  const bool constant = index == 1;
  for (QWidget* w : {static_cast<QWidget*>(Text1[1]), static_cast<QWidget*>(Label2[1])}) w->setEnabled(constant && side);
  for (QWidget* w : {static_cast<QWidget*>(Text1[2]), static_cast<QWidget*>(Label2[2]), static_cast<QWidget*>(Label2[0])})
    w->setEnabled(constant);
  Label1->setEnabled(!constant);
  Command2->setEnabled(!constant);
  // A side section arrives here with index 1 from init_form, so the varying choice is greyed from
  // the start and the slope grid stays out of its reach. A carriageway can switch both ways.
  Option1[2]->setEnabled(!(constant && side));
}

void frm_fhkoubai::optDirection_Click(int index) {
  const bool other = index == 2;
  lblLineName->setEnabled(other);
  txtLineName->setEnabled(other);
  // During construction the box is not yet visible, so opening on a named line does not move the
  // focus; a click on the option does.
  if (other && txtLineName->isVisible()) txtLineName->setFocus();
}

// Called for side sections only. The rise is tested first and returns at once, so at most one
// message appears per attempt.
int16_t frm_fhkoubai::check_koubai_tatiagari() {
  if (std::fabs(Val(Text1[1]->text())) > kMostRise) {
    ShowMessage(windowTitle(), QStringLiteral("立上り量は-1000.0～1000.0の範囲です。"), MsgIcon::Exclamation);
    return -1;
  }
  if (std::fabs(Val(Text1[2]->text())) > kMostGradient) {
    ShowMessage(windowTitle(), QStringLiteral("勾配は-10000%～10000%の範囲です。"), MsgIcon::Exclamation);
    return -1;
  }
  return 0;
}

// LNCHK answering 0 accepts the name; any other result puts the focus back into the box for a
// correction.
int16_t frm_fhkoubai::Check_Cant_Direction() {
  TextArg name = TextArg::name(TrimmedText(txtLineName->text()));
  int32_t kind = 1;
  if (qx().LNCHK(name.data(), &kind) == 0) return 0;
  ShowMessage(windowTitle(), QStringLiteral("既に設定されているライン名を正しく入力して下さい。"), MsgIcon::Exclamation);
  txtLineName->setFocus();
  return -1;
}

// A list that cannot be read refuses the line, just as a missing name does. Names are compared
// trimmed, so padding makes no difference, and an empty box does not match even a blank entry in
// the list.
int16_t frm_fhkoubai::CheckStationedDirection() {
  QStringList stationed;
  int16_t count = 0;
  if (HEIGHT::list_stationed_lines(stationed, count) != 0) {
    ShowMessage(ProgramTitle(), QStringLiteral("測線をチェックできませんでした。"), MsgIcon::Exclamation);
    return -1;
  }
  const QString name = TrimmedText(txtLineName->text());
  for (const QString& line : stationed)
    if (TrimmedText(line) == name && !name.isEmpty()) return 0;
  ShowMessage(ProgramTitle(), QStringLiteral("測線を選択してください。"), MsgIcon::Exclamation);
  return -1;
}

// Walks away from the current position, down for a left section and up for a right one, until an
// empty slot or another type ends the run. A record that already has a name keeps it but does not
// stop the walk. From left section 3 with 2 unnamed and 1 named, 2 takes the name, 1 is unchanged,
// and the loop ends at 0.
void frm_fhkoubai::Set_Cant_LineName() {
  const int32_t kind = Kind();
  if (kind != kLeftSide && kind != kRightSide) return;
  HeightsEditorState& s = heightsEditor();
  // Read back from the record, so the caller must have stored name2 before.
  const QString name = Section().name2;
  const int32_t step = kind == kLeftSide ? -1 : 1;
  for (int32_t p = s.CurrentPos + step; p >= 1 && p <= s.MaxFhData(); p += step) {
    const int32_t r = s.Idx_FH_DATA[static_cast<size_t>(p)];
    if (r <= 0) break;
    GuiCgrdSection& d = s.FH_DATA[static_cast<size_t>(r)];
    if (d.type != kind) break;
    if (!HasText(d.name2)) d.name2 = name;
  }
}

void frm_fhkoubai::Command1_Click(int index) {
  HeightsEditorState& s = heightsEditor();
  // Reset before anything else, so that a cancel or a refused check leaves 0 and not the result of
  // an earlier run.
  s.WizSlopeResult = 0;
  if (index == 2) {
    close();
    return;
  }
  const int32_t kind = Kind();
  const bool otherLine = optDirection[2]->isChecked();
  // A carriageway's other line has to pass two tests: being a stationed line here, and the general
  // name check below.
  if (kind == kCarriageway && otherLine && CheckStationedDirection() != 0) return;
  const bool side = kind == kLeftSide || kind == kRightSide;
  if (side && check_koubai_tatiagari() != 0) return;
  // The disabled box may still hold a name; emptying it keeps that name from being checked or
  // stored.
  if (!otherLine) txtLineName->clear();
  // The direction line is checked before anything is written: a refused
  // line leaves the section as it was.
  const bool named = HasText(txtLineName->text()) != 0;
  if (named && Check_Cant_Direction() != 0) return;
  GuiCgrdSection& d = Section();
  if (side) {
    d.rowCount = 1;
    d.slope[0] = Val(Text1[2]->text());
    SetSectionHeight(d, Val(Text1[1]->text()));
  } else if (kind == kCarriageway && Option1[1]->isChecked()) {
    d.rowCount = 1;
    d.station[0] = 0;
    d.distance[0] = 0;
    d.slope[0] = Val(Text1[2]->text());
    d.value[0] = 0;
    d.code[0] = 0;
    // The zero range together with the single row is what makes init_form open this record as
    // constant again. With the varying choice this branch is skipped, so the rows and range
    // written by the slope grid stay.
    d.startNumber = d.endNumber = 0;
    d.startDistance = d.endDistance = 0;
    SetSectionHeight(d, 0);
  }
  if (named) {
    // The name is kept at exactly five characters: "AB" is stored with three blanks behind it.
    d.name2 = TrimmedText(txtLineName->text()).left(5).leftJustified(5, QLatin1Char(' '));
    Set_Cant_LineName();
  } else {
    d.name2 = QString(5, QLatin1Char(' '));
  }
  // Set before close(), because closeEvent shows the editor again.
  s.WizSlopeResult = -1;
  close();
}

void frm_fhkoubai::Command2_Click() {
  HeightsEditorState& s = heightsEditor();
  SetBusyCursor(11);
  // Gives five blanks for a position without a line record.
  const auto lineAt = [this, &s](int32_t position) {
    const int16_t r = editor_ ? editor_->Get_Idx_FH_LINE(position) : int16_t(0);
    return r > 0 ? s.FH_LINE[static_cast<size_t>(r)].line : QString(5, QLatin1Char(' '));
  };
  // The section lies between the line at its own position and the line at the next one. The Wiz
  // fields must be filled before frm_fhOdan1 is created, as its constructor reads them.
  s.WizLeftLine = lineAt(s.CurrentPos);
  s.WizRightLine = lineAt(s.CurrentPos + 1);
  // Chooses the line whose stations the grid uses: the other line if the carriageway has one, else
  // the record's name1. The check comes before hide(), so a refusal leaves this dialog on screen.
  if (Kind() == kCarriageway && optDirection[2]->isChecked()) {
    if (CheckStationedDirection() != 0) {
      SetBusyCursor(0);
      return;
    }
    s.WizSlopeLine = txtLineName->text();
  } else {
    s.WizSlopeLine = Section().name1;
  }
  s.WizSectionIndex = static_cast<int16_t>(SectionIndex);
  hide();
  // Owned by the main window: this choice is hidden until it closes.
  auto* grid = new frm_fhOdan1(MDIForm1::instance(), this);
  grid->show();
  grid->raise();
  grid->activateWindow();
  SetBusyCursor(0);
}

void frm_fhkoubai::keyPressEvent(QKeyEvent* event) {
  // Escape takes the cancel path, so WizSlopeResult is reset as with the button.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    Command1_Click(2);
    return;
  }
  QWidget::keyPressEvent(event);
}

void frm_fhkoubai::closeEvent(QCloseEvent* event) {
  event->accept();
  // Dropped because the dialog and its boxes are deleted after the close.
  guiState().lastInputControl = nullptr;
  if (editor_) editor_->show();
}

}  // namespace qxgui
