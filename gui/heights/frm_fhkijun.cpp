/*
 * A dialog that decides how the editor's current line relates to the vertical references: it is
 * one itself, it follows another, or it has none. Loading reads the line's slot in the shared
 * heights state, derives the mode from the stored reference and fills the box of candidates.
 * Confirming writes the reference and a result mark back into that slot. The settings button
 * instead leaves a name and state there for the profile form and hides the dialog while that form
 * works. Closing shows the section editor again.
 */
#include "heights/frm_fhkijun.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>
#include <vector>

#include "foundation/busy_cursor.h"
#include "foundation/call_layer.h"
#include "foundation/message_box.h"
#include "foundation/messages.h"
#include "foundation/record_conversion.h"
#include "foundation/utilities.h"
#include "heights/frm_section.h"
#include "heights/height_module.h"
#include "heights/heights_state.h"
#include "heights/working_set_profiles.h"
#include "mainwindow/mdi_form1.h"
#include "verticalinput/frm_jyudan.h"

namespace qxgui {
namespace {

// The form's design, in twips.
constexpr TwipsRect kFormSize{0, 0, 4230, 1860};
// The options take the width of their captions, which are set at load.
constexpr std::array<TwipsRect, 4> kOption{{{0, 0, 0, 0}, {120, 90, 0, 0}, {120, 390, 0, 0}, {120, 690, 0, 0}}};
constexpr TwipsRect kLabel1{240, 1080, 0, 0};
constexpr TwipsRect kCombo1{1560, 1020, 1080, 315};
constexpr TwipsRect kCommand2{2760, 1005, 1350, 345};
// Entry 0 is a filler, so that the button number serves as the index.
constexpr std::array<TwipsRect, 3> kCommand1{{{0, 0, 0, 0}, {1560, 1410, 1080, 345}, {2760, 1410, 1080, 345}}};

// Cuts or pads a name to five characters, the form in which a reference is stored: "AB" gains
// three blanks, "ABCDEFG" becomes "ABCDE".
QString Fit5(const QString& name) { return TrimmedText(name).left(5).leftJustified(5, QLatin1Char(' ')); }

// The names of the working set's vertical references, 1 .. count, trimmed.
QStringList ReferenceNames() {
  std::vector<GuiVgrdNoTpEntry> entries;
  int16_t count = 0;
  GetVgrdList(entries, count);
  QStringList names;
  for (int16_t i = 1; i <= count; ++i) names << TrimmedText(entries[static_cast<size_t>(i)].line);
  return names;
}

bool Same(QString a, QString b) { return HEIGHT::same_name(a, b) != 0; }

}  // namespace

FRM_FHKIJUN::FRM_FHKIJUN(QWidget* owner, frmSection* editor)
    : QWidget(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      editor_(editor) {
  // Through this attribute IsOpenForm() still counts the dialog as open while Command2_Click() has
  // it hidden.
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("FRM_FHKIJUN"));
  setWindowTitle(QStringLiteral("縦断基準"));
  BuildControls();
  Form_Load();
}

void FRM_FHKIJUN::BuildControls() {
  const double pixelsPerTwip = FormPixelsPerTwip(this);
  const auto place = [pixelsPerTwip](QWidget* widget, const TwipsRect& at) { PlaceInTwips(widget, pixelsPerTwip, at); };
  for (int i = 1; i <= 3; ++i) {
    Option1[i] = new QRadioButton(this);
    Option1[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
    place(Option1[i], kOption[i]);
    connect(Option1[i], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
  }
  Label1 = new QLabel(QStringLiteral("縦断基準ライン"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  place(Label1, kLabel1);
  Combo1 = new QComboBox(this);
  Combo1->setObjectName(QStringLiteral("Combo1"));
  place(Combo1, kCombo1);
  Command2 = new QPushButton(QStringLiteral("縦断の設定"), this);
  Command2->setObjectName(QStringLiteral("Command2"));
  place(Command2, kCommand2);
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  const char* const captions[] = {"", "確定", "取消"};
  for (int i = 1; i <= 2; ++i) {
    Command1[i] = new QPushButton(QString::fromUtf8(captions[i]), this);
    Command1[i]->setObjectName(QStringLiteral("Command1_%1").arg(i));
    place(Command1[i], kCommand1[i]);
    connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
  }
  Command1[1]->setDefault(true);
  setFixedSize(static_cast<int>(std::lround(kFormSize.width * pixelsPerTwip)),
               static_cast<int>(std::lround(kFormSize.height * pixelsPerTwip)));
}

// Looked up afresh from CurrentPos at each call; callers take 0 or less as no line to work on.
int16_t FRM_FHKIJUN::LineSlot() const {
  return editor_ ? editor_->Get_Idx_FH_LINE(heightsEditor().CurrentPos) : int16_t(0);
}

void FRM_FHKIJUN::Select(int index) {
  Option1[index]->setChecked(true);
  // setChecked() does not emit clicked, so the handler is called here to set the mode and enable
  // the matching controls.
  Option1_Click(index);
}

// Returns 0 for a blank name, 1 for a vertical reference, 2 for a line that is only stationed, 3
// for neither and -99 when the stationed lines cannot be listed. References are searched first, so
// a name in both lists gives 1 and never meets the -99 case.
int16_t FRM_FHKIJUN::check_vgrdline(const QString& name) const {
  const QString trimmed = TrimmedText(name);
  if (trimmed.isEmpty()) return 0;
  for (const QString& reference : ReferenceNames())
    if (Same(trimmed, reference)) return 1;
  QStringList stationed;
  int16_t count = 0;
  if (HEIGHT::list_stationed_lines(stationed, count) != 0) return -99;
  for (const QString& line : stationed)
    if (Same(trimmed, line)) return 2;
  return 3;
}

void FRM_FHKIJUN::Form_Load() {
  HeightsEditorState& s = heightsEditor();
  s.VgrdRefState = 0;
  CenterForm(this);
  const int16_t slot = LineSlot();
  fh_line = slot > 0 ? TrimmedText(s.FH_LINE[static_cast<size_t>(slot)].line) : QString();
  kijun_line = slot > 0 ? TrimmedText(s.FH_LINE[static_cast<size_t>(slot)].vertical) : QString();
  const QString quoted = QStringLiteral("\"") + fh_line + QStringLiteral("\"");
  Option1[1]->setText(quoted + QStringLiteral("は縦断基準ライン"));
  Option1[2]->setText(quoted + QStringLiteral("は他の縦断基準ラインと同じ高さ"));
  Option1[3]->setText(quoted + QStringLiteral("は高さの基準に関係ない"));
  // The options were first sized with empty captions; the line's name is known only now.
  for (int i = 1; i <= 3; ++i) Option1[i]->adjustSize();
  Combo1->clear();
  const int16_t a = check_vgrdline(fh_line);
  const int16_t b = check_vgrdline(kijun_line);
  // Of the line's own result only -99 matters. For line "A", a blank reference gives mode 3, "A"
  // gives 1 and "B" gives 2, provided the reference is found in either list; otherwise the mode is
  // 0, a contradiction.
  if (a == -99) kijun_mode = 0;
  else if (b == 0) kijun_mode = 3;
  else if (b == 3 || b == -99) kijun_mode = 0;
  else kijun_mode = kijun_line == fh_line ? 1 : 2;
  // A contradiction leaves only the third option open, and the return skips get_data(), so the box
  // stays empty.
  if (kijun_mode == 0) {
    ShowMessage(windowTitle(), QStringLiteral("F.H.ﾗｲﾝと縦断基準ﾗｲﾝの組み合わに矛盾があります。"), MsgIcon::Exclamation);
    Select(3);
    Option1[1]->setEnabled(false);
    Option1[2]->setEnabled(false);
    kijun_mode = 3;
    SetBusyCursor(0);
    return;
  }
  // Added first, because get_data() selects entry 0 and skips this name when it adds the others.
  if (kijun_mode != 3) Combo1->addItem(kijun_line);
  Select(kijun_mode);
  get_data();
}

void FRM_FHKIJUN::get_data() {
  const QStringList references = ReferenceNames();
  QStringList stationed;
  int16_t count = 0;
  if (HEIGHT::list_stationed_lines(stationed, count) != 0) {
    ShowMessage(windowTitle(), QStringLiteral("独立ﾗｲﾝと測点の設定をしてください。"), MsgIcon::Exclamation);
    return;
  }
  for (const QString& reference : references)
    if (!Same(reference, kijun_line)) Combo1->addItem(reference);
  // Stationed lines follow the references, without repeats: current "A", references "A" and "B",
  // stationed "B" and "C" give the box A, B, C.
  for (const QString& line : stationed) {
    bool listed = Same(line, kijun_line);
    for (const QString& reference : references) listed = listed || Same(line, reference);
    if (!listed) Combo1->addItem(line);
  }
  Combo1->setCurrentIndex(Combo1->count() > 0 ? 0 : -1);
  // The first option is offered only when the line itself is among the candidates, compared by
  // exact text.
  bool candidate = false;
  for (int i = 0; i < Combo1->count(); ++i) candidate = candidate || Combo1->itemText(i) == fh_line;
  Option1[1]->setEnabled(candidate);
  SetBusyCursor(0);
}

// Stricter than the box: a line listed there only because it is stationed gives -1, and
// Command1_Click() then keeps the dialog open.
int16_t FRM_FHKIJUN::surituke_datacheck() const {
  for (const QString& reference : ReferenceNames())
    if (Same(kijun_line, reference)) return 1;
  return -1;
}

void FRM_FHKIJUN::Option1_Click(int index) {
  Label1->setEnabled(index == 2);
  Combo1->setEnabled(index == 2);
  Command2->setEnabled(index != 3);
  kijun_mode = static_cast<int16_t>(index);
}

void FRM_FHKIJUN::Command1_Click(int index) {
  HeightsEditorState& s = heightsEditor();
  const int16_t slot = LineSlot();
  if (slot <= 0) {
    close();
    return;
  }
  // Both names refer into the shared state, so assigning to them is the store itself. Cancelling
  // sets the mark to 0 and leaves the reference alone; confirming sets it to 1 along with the new
  // reference.
  int16_t& state = s.FH_LINE_Kijun[static_cast<size_t>(slot)];
  QString& reference = s.FH_LINE[static_cast<size_t>(slot)].vertical;
  if (index == 2) {
    state = 0;
    close();
    return;
  }
  kijun_line = Combo1->currentText();
  if (kijun_mode == 1) kijun_line = fh_line;
  if (kijun_mode == 1 || kijun_mode == 2) {
    if (surituke_datacheck() < 0) {
      ShowMessage(windowTitle(), kijun_line + QStringLiteral("に縦断設定ﾃﾞｰﾀがありません。"), MsgIcon::Exclamation);
      return;
    }
    state = 1;
    reference = Fit5(kijun_line);
  } else {
    state = 1;
    // Five blanks mean no reference: trimmed at the next load they give an empty name, hence mode
    // 3.
    reference = QString(5, QLatin1Char(' '));
  }
  close();
}

void FRM_FHKIJUN::Command2_Click() {
  HeightsEditorState& s = heightsEditor();
  kijun_line = kijun_mode == 1 ? fh_line : Combo1->currentText();
  s.VgrdRefName = kijun_line;
  std::vector<GuiVgrdNoTpEntry> entries;
  int16_t count = 0;
  GetVgrdList(entries, count);
  // Stands when the name is not among the references; a match turns it to 1 and records its
  // 1-based number.
  s.VgrdRefState = 2;
  for (int16_t i = 1; i <= count; ++i) {
    if (!Same(entries[static_cast<size_t>(i)].line, kijun_line)) continue;
    s.VgrdRefNumber = i;
    s.VgrdRefState = 1;
    break;
  }
  SetBusyCursor(11);
  // Hiding sends no close event, so the dialog lives on and the editor is not brought back yet.
  hide();
  // Owned by the main window: this choice is hidden until it closes.
  auto* form = new frmJyudan(MDIForm1::instance(), std::make_unique<WorkingSetProfiles>(this));
  form->show();
  form->raise();
  form->activateWindow();
}

void FRM_FHKIJUN::keyPressEvent(QKeyEvent* event) {
  // The Enter key of the number pad carries KeypadModifier, so that counts as unmodified too.
  if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
    if (event->key() == Qt::Key_Escape) {
      Command1_Click(2);
      return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
      // Enter presses the push button that has the focus, so on the cancel button it cancels; from
      // any other control it confirms.
      auto* button = qobject_cast<QPushButton*>(focusWidget());
      if (button) button->click();
      else Command1_Click(1);
      return;
    }
  }
  QWidget::keyPressEvent(event);
}

// Confirming, cancelling and the title bar's close button all pass through here, which makes it
// the one place that shows the editor again.
void FRM_FHKIJUN::closeEvent(QCloseEvent* event) {
  event->accept();
  if (editor_) editor_->show();
}

}  // namespace qxgui
