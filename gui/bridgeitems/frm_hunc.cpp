/*
 * Edits one block's slab thickness and up to two rows of slab change, reading both from the
 * library while the dialog is built and writing them back from Ok. Loading keeps each number
 * beside the text shown for it, so that a store can tell an untouched field from an edited one.
 * Field checks run as the focus moves, and Ok repeats the value checks before it writes. The
 * library works on one chosen block, so reads and writes choose this block first and give the
 * earlier choice back afterwards. A finished store or delete closes the dialog and then puts the
 * change step.
 */
#include "bridgeitems/frm_hunc.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <cmath>

#include "foundation/busy_cursor.h"
#include "foundation/byte_text.h"
#include "foundation/call_layer.h"
#include "foundation/field_checks.h"
#include "foundation/definition_records.h"
#include "foundation/gui_state.h"
#include "foundation/library_binding.h"
#include "foundation/message_box.h"
#include "foundation/messages.h"
#include "foundation/per_block_dialog.h"
#include "foundation/runtime.h"
#include "foundation/utilities.h"
#include "mainwindow/mdi_form1.h"

namespace qxgui {

namespace {

const QString kHuncFormName = QStringLiteral("frmHunc");
// The thickness and the line names are read from this many leading characters, and the type checks
// look no further either. The boxes themselves may hold more: Text1 takes kValueChars.
constexpr int kSlabChars = 5;
constexpr int kValueChars = 10;

// The explanatory figure of the slab cross-section with its annotations.
class SlabFigure : public QWidget {
 public:
  explicit SlabFigure(QWidget* parent) : QWidget(parent) { setMinimumSize(420, 150); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = width(), h = height();
    // Points are given as fractions of the widget, so the figure follows its size: at 420 x 150,
    // at(0.30, 0.10) is the pixel (126, 15).
    auto at = [w, h](double x, double y) { return QPointF(x * w, y * h); };
    p.fillRect(rect(), palette().color(QPalette::Base));
    p.setPen(QPen(palette().color(QPalette::Text), 1.2));
    // Deck top with the raised part on the right, then the slab underside.
    const QPointF top[] = {at(0.05, 0.45), at(0.45, 0.45), at(0.62, 0.38), at(0.62, 0.25),
                           at(0.95, 0.25), at(0.95, 0.70), at(0.05, 0.70)};
    // The polygon closes itself from the seventh point back to the first, which draws the left
    // edge. The count must match the array above.
    p.drawPolygon(top, 7);
    p.setPen(QPen(palette().color(QPalette::Text), 1, Qt::DashLine));
    p.drawLine(at(0.30, 0.10), at(0.30, 0.90));  // CL
    p.drawLine(at(0.62, 0.10), at(0.62, 0.90));  // start line
    p.drawLine(at(0.95, 0.10), at(0.95, 0.90));  // end line
    p.setPen(palette().color(QPalette::Text));
    const struct {
      double x, y;
      const char* text;
    } notes[] = {{0.27, 0.08, "CL"},     {0.58, 0.08, "S-1"},   {0.91, 0.08, "W-2"}, {0.07, 0.60, "SH1"},
                 {0.64, 0.33, "h1"},     {0.50, 0.38, "i"},     {0.78, 0.97, "L2"},  {0.80, 0.52, "SH2"},
                 {0.96, 0.35, "h2"}};
    for (const auto& note : notes) p.drawText(at(note.x, note.y), QString::fromLatin1(note.text));
  }
};

// The text shown for a stored number: empty for zero, else its shortest text
// without a digit before the point below 1.
QString ShownNumber(double value) { return value == 0 ? QString() : NumberText(value, false); }

}  // namespace

// Builds the widgets, connects them and loads last, because Form_Load fills boxes and switches
// rows that must exist by then. The name is padded or cut to 5 characters, the form in which
// BrigName() returns it.
frmHunc::frmHunc(QWidget* owner, const QString& brigName)
    : QWidget(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), brigName_(brigName.leftJustified(5, QLatin1Char(' '), true)) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(kHuncFormName);
  setWindowTitle(QStringLiteral("床版厚・床版変化"));
  auto* layout = new QVBoxLayout(this);
  auto* slabRow = new QHBoxLayout;
  slabRow->addWidget(new QLabel(QStringLiteral("床版厚"), this));
  Text1 = new QLineEdit(this);
  Text1->setMaxLength(kValueChars);
  FitBoxWidth(Text1, kValueChars);
  slabRow->addWidget(Text1);
  slabRow->addWidget(new QLabel(QStringLiteral("（舗装厚を含む）"), this));
  slabRow->addStretch();
  layout->addLayout(slabRow);
  Check1 = new QCheckBox(QStringLiteral("床版厚を修正する"), this);
  layout->addWidget(Check1);
  Shape1 = new QFrame(this);
  Shape1->setObjectName(QStringLiteral("Shape1"));
  auto* rows = new QGridLayout(Shape1);
  const char* headings[] = {"始めの　　縦断ライン", "終わりの　縦断ライン", "高さ", "横断勾配(%)",
                            "始めの縦断ラインからの離れ量", "床版厚     (舗装厚含）"};
  for (int c = 1; c <= 6; ++c) {
    Label2[c] = new QLabel(QString::fromUtf8(headings[c - 1]), Shape1);
    Label2[c]->setWordWrap(true);
    Label2[c]->setAlignment(Qt::AlignCenter);
    rows->addWidget(Label2[c], 0, c - 1);
  }
  // Pointers to the member arrays, so that one loop can fill them. Column c here is also the grid
  // column and the index that RowFields uses.
  std::array<std::array<QLineEdit*, 3>*, 6> columns = {&Text2, &Text3, &Text4, &Text5, &Text6, &Text7};
  for (int r = 1; r <= 2; ++r) {
    for (int c = 0; c < 6; ++c) {
      auto* box = new QLineEdit(Shape1);
      // The two name columns get no length limit; their checks and the store read the first
      // kSlabChars characters.
      if (c >= 2) box->setMaxLength(kValueChars);
      FitBoxWidth(box, c >= 2 ? kValueChars : 7);
      (*columns[static_cast<size_t>(c)])[static_cast<size_t>(r)] = box;
      rows->addWidget(box, r, c);
    }
  }
  layout->addWidget(Shape1);
  auto* figureRow = new QHBoxLayout;
  figureRow->addWidget(new SlabFigure(this), 1);
  auto* figureCaptions = new QVBoxLayout;
  const char* captions[] = {"始めの　　縦断ライン", "終わりの　縦断ライン", "高さ", "横断勾配(%)",
                            "始めの縦断ラインからの離れ量", "  床版厚   （舗装厚含）"};
  const char* symbols[] = {"S-1", "W-2", "h1, h2", "i", "L2", "SH1, SH2"};
  for (int c = 0; c < 6; ++c)
    figureCaptions->addWidget(
        new QLabel(QString::fromLatin1(symbols[c]) + QStringLiteral("：") + QString::fromUtf8(captions[c]), this));
  figureRow->addLayout(figureCaptions);
  layout->addLayout(figureRow);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  const char* commands[] = {"確定", "取消", "削除"};
  for (int i = 1; i <= 3; ++i) {
    Command1[i] = new QPushButton(QString::fromUtf8(commands[i - 1]), this);
    Command1[i]->setAutoDefault(false);
    connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    buttons->addWidget(Command1[i]);
  }
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // toggled also fires when code changes the box, clicked only when the user does. Loading can
  // therefore switch the rows on without marking the dialog as edited.
  connect(Check1, &QCheckBox::toggled, this, [this](bool on) { SetRowsEnabled(on); });
  connect(Check1, &QCheckBox::clicked, this, [this] { edited_ = true; });
  // textEdited is not emitted for setText, so filling the boxes while loading leaves edited_
  // false.
  for (QLineEdit* box : findChildren<QLineEdit*>())
    connect(box, &QLineEdit::textEdited, this, [this] { edited_ = true; });

  // Focus steps: a field checks itself as the focus leaves it for another
  // control of the dialog; the line fields not while a name is being picked
  // in the plan view, and no field but the height when "取消" takes the focus.
  auto* steps = new FieldChecks(this);
  steps->setCancelButton(Command1[2]);
  steps->onEnter(Text1, [this] {
    ClearPickedName();
    SaveActiveControl();
    Text1->setText(RTrim(Text1->text()));
  });
  // A box's type check, then its value check when it holds a value: an
  // invalid text or value keeps the focus in the box.
  auto typed = [this](QLineEdit* box, auto check) {
    // Returning false keeps the focus in the box. Type -1 fails at once, and type 0 passes without
    // a value check, so a box may be left empty here; Ok is the place that refuses a missing
    // thickness.
    return [this, box, check] {
      const int type = CheckFieldType(box, QStringLiteral("F"));
      return type == -1 ? false : type == 0 || check() == 0;
    };
  };
  steps->onLeave(Text1, typed(Text1, [this] { return CheckSlabThickness(Text1); }));
  for (int r = 1; r <= 2; ++r) {
    for (QLineEdit* box : {Text2[r], Text3[r]}) {
      steps->onEnter(box, [box] {
        TakePickedName(box);
        box->setText(RTrim(box->text()));
      });
    }
    steps->onLeave(Text2[r], [this, r] { return CheckLineField(Text2[r], QStringLiteral("設定済ﾗｲﾝを入力してください。")); });
    steps->onLeave(Text3[r], [this, r] { return CheckLineField(Text3[r], QStringLiteral("未設定ﾗｲﾝ名です。")); });
    for (QLineEdit* box : {Text4[r], Text5[r], Text6[r], Text7[r]}) {
      steps->onEnter(box, [box] {
        ClearPickedName();
        SaveActiveControl();
        box->setText(box->text().trimmed());
      });
    }
    steps->onLeaveEvenToCancel(Text4[r], typed(Text4[r], [this, r] { return CheckHeight(r); }));
    steps->onLeave(Text5[r], typed(Text5[r], [this, r] { return CheckCrossSlope(r); }));
    steps->onLeave(Text6[r], typed(Text6[r], [this, r] { return CheckOffset(r); }));
    steps->onLeave(Text7[r], typed(Text7[r], [this, r] { return CheckSlabThickness(Text7[r]); }));
  }
  steps->onEnter(Check1, [] { ClearPickedName(); });
  for (int i = 1; i <= 3; ++i) steps->onEnter(Command1[i], [] { ClearPickedName(); });
  Form_Load();
}

// The order is relied on elsewhere: loading puts value column c into entry c + 2, so the height is
// entry 2 and the slab thickness entry 5. Row must be 1 or 2, since slot 0 of the arrays holds
// null pointers.
std::array<QLineEdit*, 6> frmHunc::RowFields(int row) const {
  const size_t r = static_cast<size_t>(row);
  return {Text2[r], Text3[r], Text4[r], Text5[r], Text6[r], Text7[r]};
}

// Switches the look and the input of the rows but keeps their texts, so clearing the box and
// setting it again brings the same entries back. The style sheet names Shape1, which keeps the
// border off the boxes inside the frame.
void frmHunc::SetRowsEnabled(bool enabled) {
  Shape1->setFrameStyle(QFrame::Box | QFrame::Plain);
  Shape1->setStyleSheet(enabled ? QStringLiteral("QFrame#Shape1 { border: 1px solid palette(text); }")
                                : QStringLiteral("QFrame#Shape1 { border: 1px dotted palette(mid); }"));
  for (int c = 1; c <= 6; ++c) Label2[c]->setEnabled(enabled);
  for (int r = 1; r <= 2; ++r)
    for (QLineEdit* box : RowFields(r)) box->setEnabled(enabled);
}

// Brings the dialog to its empty state, both before a load and after a delete.
void frmHunc::ClearSlabFields() {
  Text1->clear();
  for (int r = 1; r <= 2; ++r)
    for (QLineEdit* box : RowFields(r)) box->clear();
  Check1->setChecked(false);
  // Called directly as well, because setChecked(false) on a box that is already clear emits no
  // toggled signal.
  SetRowsEnabled(false);
}

// Empties everything first and then reads the thickness and the change rows, so a return on the
// way leaves the parts not yet read blank. If the thickness cannot be read, the rows are not
// tried.
void frmHunc::Form_Load() {
  CenterInMdi(this);
  // The remembered values and texts go first. With an empty remembered text, FieldValue and
  // SlabThickness fall back on what stands in the box.
  loadedSlab_ = 0;
  loadedSlabText_.clear();
  for (auto& row : loadedValues_) row.fill(0);
  for (auto& row : loadedTexts_) row.fill(QString());
  ClearSlabFields();
  if (!LibraryBound()) return;
  const QByteArray block = FitAnsi(brigName_, kNameBytes) + '\0';
  // The block is chosen for the reading alone: the block chosen before stays
  // the one the calculation runs to and the saves' table place follows.
  const QByteArray chosen = ChosenBlock();
  // The guard covers the early returns below too. It refers to chosen, which is declared before it
  // and so outlives it.
  const auto chosenAgain = qScopeGuard([&chosen] { UseBlockAgain(chosen); });
  double slab = 0;
  {
    BusyCursor busy;
    qx().USEBRIG(block.constData());
    if (qx().GETHANC(&slab) < 0) return;
  }
  loadedSlab_ = slab;
  // The box shows a shortened text while loadedSlab_ keeps the full number. A slab of 12.3456
  // appears as 12.34, and as long as that text stands SlabThickness gives 12.3456. A value within
  // 0.000001 of zero is shown as blank.
  loadedSlabText_ = std::fabs(slab) < 0.000001 ? QString() : NumberText(slab, false).left(kSlabChars);
  // The padding is for display only: entering the box strips it, and the comparison with the
  // loaded text trims it.
  Text1->setText(loadedSlabText_.leftJustified(kSlabChars, QLatin1Char(' ')));
  TextArg starts(2 * kNameBytes), ends(2 * kNameBytes);
  std::array<double, 2> heights{}, slopes{}, offsets{}, slabs{};
  {
    BusyCursor busy;
    qx().USEBRIG(block.constData());
    if (qx().GETHANC1(starts.data(), ends.data(), heights.data(), slopes.data(), offsets.data(), slabs.data()) < 0)
      return;
  }
  // Blank start names for both rows mean that the block has no slab change, so the check box stays
  // clear and the rows stay off.
  if (starts.bytes().trimmed().isEmpty()) return;
  for (int r = 1; r <= 2; ++r) {
    const size_t i = static_cast<size_t>(r - 1);
    // Both names come in one text of fixed slots: row 1 begins at byte 0 and row 2 at byte
    // kNameBytes.
    Text2[r]->setText(AnsiToFixed(starts.bytes().mid(static_cast<int>(i) * kNameBytes, kNameBytes), kNameBytes));
    Text3[r]->setText(AnsiToFixed(ends.bytes().mid(static_cast<int>(i) * kNameBytes, kNameBytes), kNameBytes));
    const double values[4] = {heights[i], slopes[i], offsets[i], slabs[i]};
    for (int c = 0; c < 4; ++c) {
      loadedValues_[static_cast<size_t>(r)][static_cast<size_t>(c)] = values[c];
      loadedTexts_[static_cast<size_t>(r)][static_cast<size_t>(c)] = ShownNumber(values[c]);
      RowFields(r)[static_cast<size_t>(c + 2)]->setText(ShownNumber(values[c]));
    }
  }
  Check1->setChecked(true);
  SetRowsEnabled(true);
}

void frmHunc::showEvent(QShowEvent* event) {
  SetBusyCursor(0);
  QWidget::showEvent(event);
}

// ---- Checks ----

void frmHunc::Warn(const QString& text) { ShowMessage(windowTitle(), text, MsgIcon::Exclamation); }

// Returns nothing, which lets a failed check in Ok end with "return Focus(...)" in one statement.
void frmHunc::Focus(QWidget* field) {
  show();
  field->setFocus(Qt::OtherFocusReason);
}

// Reports an invalid text itself but stays silent on an empty one, because only the caller knows
// whether the field may be empty. The check works on a copy of the leading characters, so the box
// keeps what was typed.
int frmHunc::CheckFieldType(QLineEdit* field, const QString& type) {
  QString head = field->text().left(kSlabChars);
  const int result = CheckInputText(head, type);
  if (result == kCheckInvalid) InputErrorMsg(windowTitle());
  return result;
}

// Gives 0 for an accepted value and -1 after the message, so callers test for a result other than
// 0.
int frmHunc::CheckValue(bool accepted, const QString& message) {
  if (accepted) return 0;
  Warn(message);
  return -1;
}

// The limit itself is refused: 0.99 passes and 1 does not. Negative heights pass.
int frmHunc::CheckHeight(int row) {
  return CheckValue(Val(Text4[row]->text()) < 1,
                    QStringLiteral("高さの入力に誤りがあります。高さ ＜ 1 で設定して下さい。"));
}

// The limit itself is allowed: 10 passes and 10.1 does not. Negative slopes pass.
int frmHunc::CheckCrossSlope(int row) {
  return CheckValue(Val(Text5[row]->text()) <= 10,
                    QStringLiteral("横断勾配の入力に誤りがあります。横断勾配 ≦ 10 で設定して下さい。"));
}

// Zero is allowed, so a change may begin at the start line itself.
int frmHunc::CheckOffset(int row) {
  return CheckValue(Val(Text6[row]->text()) >= 0,
                    QStringLiteral("始めのﾗｲﾝからの離れ量の入力に誤りがあります。離れ量 ≧ 0 で設定して下さい。"));
}

int frmHunc::CheckSlabThickness(QLineEdit* field) {
  // The thickness field stores its first 5 characters: the check reads the
  // number that is stored.
  const double value = field == Text1 ? Val(field->text().left(kSlabChars)) : Val(field->text());
  return CheckValue(value > 0 && value < 50,
                    QStringLiteral("床版厚の入力に誤りがあります。0 ＜ 床版厚 ＜ 50 で設定して下さい。"));
}

// Asks the library about the name only when the type check finds one (result 1). With another
// result the focus may go, so a line box can be left empty while the user moves about. An answer
// of 0 from LNCHK accepts the name.
bool frmHunc::CheckLineField(QLineEdit* field, const QString& message) {
  if (CheckFieldType(field, QStringLiteral("A")) != 1) return true;
  const QByteArray name = FitAnsi(field->text().left(kSlabChars), kNameBytes) + '\0';
  int32_t kind = 1;
  if (qx().LNCHK(name.constData(), &kind) == 0) return true;
  Warn(message);
  return false;
}

// One filled box is enough to make a row used. A height alone in row 2 gives -2, entries in row 1
// alone give 1, and entries in both give 2, so a positive result means that the rows run from 1
// without a gap.
int frmHunc::CountSlabChangeRows() const {
  bool used[3] = {false, false, false};
  for (int r = 1; r <= 2; ++r)
    for (QLineEdit* box : RowFields(r)) used[r] = used[r] || HasText(box->text()) != 0;
  if (!used[1] && !used[2]) return -1;
  if (used[2] && !used[1]) return -2;
  return used[2] ? 2 : 1;
}

// Column counts the number fields alone, 0 for the height to 3 for the slab thickness, so it is
// two less than the index in RowFields. Returning the loaded number for an unchanged text lets Ok
// find the stored row equal by exact comparison. A loaded zero was shown as blank and goes through
// Val.
double frmHunc::FieldValue(QLineEdit* field, int row, int column) const {
  const size_t r = static_cast<size_t>(row), c = static_cast<size_t>(column);
  if (!loadedTexts_[r][c].isEmpty() && field->text().trimmed() == loadedTexts_[r][c]) return loadedValues_[r][c];
  return Val(field->text());
}

// Works like FieldValue, but compares the first kSlabChars characters, the part that is checked
// and stored.
double frmHunc::SlabThickness() const {
  const QString shown = Text1->text().left(kSlabChars);
  if (!loadedSlabText_.isEmpty() && shown.trimmed() == loadedSlabText_) return loadedSlab_;
  return Val(shown);
}

// ---- Commands ----

void frmHunc::Command1_Click(int index) {
  switch (index) {
    case 1: Ok(); break;
    case 2:
      // The shared state lets go of the last input control before the window closes, because the
      // dialog and its boxes are deleted on closing.
      guiState().lastInputControl = nullptr;
      close();
      break;
    case 3: Delete(); break;
    default: break;
  }
}

// Runs all its checks before the first write, so a refused entry leaves the block as it was. The
// first failure sends the focus to its field and keeps the dialog open. The thickness is stored
// first and the rows after it, and only while the check box is set.
void frmHunc::Ok() {
  const int slabType = CheckFieldType(Text1, QStringLiteral("F"));
  // CheckFieldType says nothing about an empty text, so the warning is given here. An invalid text
  // has been reported already and just takes the focus back.
  if (slabType == kCheckEmpty) {
    Warn(QStringLiteral("床版厚の入力に誤りがあります。"));
    Focus(Text1);
    return;
  }
  if (slabType == kCheckInvalid || CheckSlabThickness(Text1) != 0) {
    Focus(Text1);
    return;
  }
  int rows = 0;
  if (Check1->isChecked()) {
    rows = CountSlabChangeRows();
    if (rows == -1) {
      Warn(QStringLiteral("床版厚修正用のﾃﾞｰﾀが入力されていません。\r\n"
                          "ﾃﾞｰﾀを入力するか「床版厚を修正する」のチェックをOFFにして下さい。"));
      Focus(Text2[1]);
      return;
    }
    if (rows == -2) {
      Warn(QStringLiteral("１行目のﾃﾞｰﾀが空白です。入力して下さい。"));
      Focus(Text2[1]);
      return;
    }
    // Only the used rows are checked, so an empty second row raises no warning.
    for (int r = 1; r <= rows; ++r) {
      const int start = CheckFieldType(Text2[r], QStringLiteral("A"));
      if (start != kCheckValid) {
        if (start == kCheckEmpty) Warn(QStringLiteral("始めのﾗｲﾝの入力に誤りがあります。"));
        Focus(Text2[r]);
        return;
      }
      if (CheckHeight(r) != 0) return Focus(Text4[r]);
      if (CheckCrossSlope(r) != 0) return Focus(Text5[r]);
      if (CheckOffset(r) != 0) return Focus(Text6[r]);
      const int slab = CheckFieldType(Text7[r], QStringLiteral("F"));
      if (slab != kCheckValid) {
        if (slab == kCheckEmpty) Warn(QStringLiteral("床版厚の入力に誤りがあります。"));
        Focus(Text7[r]);
        return;
      }
      if (CheckSlabThickness(Text7[r]) != 0) return Focus(Text7[r]);
    }
  }
  const QByteArray block = FitAnsi(brigName_, kNameBytes) + '\0';
  // The block is chosen for the store alone, the block chosen before chosen
  // and calculated again after it, before the step.
  const QByteArray chosen = ChosenBlock();
  // Not const, because the successful path dismisses it. On the returns before that it brings the
  // earlier block back.
  auto chosenAgain = qScopeGuard([&chosen] { ChooseBlockAgain(chosen); });
  double slab = SlabThickness();
  // A value the block holds already is not written again: the card would
  // change its form, not its value.
  {
    BusyCursor busy;
    qx().USEBRIG(block.constData());
    double held = 0;
    // A failed read counts as a difference, so the value is written. The exact comparison relies
    // on SlabThickness: an untouched 12.3456 compares equal, where its shown text 12.34 would not.
    // A failed write ends here, before the rows are touched.
    if ((qx().GETHANC(&held) < 0 || held != slab) && qx().PUTHANC(&slab) < 0) return;
  }
  if (Check1->isChecked()) {
    // Starts from blank names and zero numbers, so with one used row the second goes to the
    // library as blanks and zeros.
    QByteArray starts(2 * kNameBytes, ' '), ends(2 * kNameBytes, ' ');
    std::array<double, 2> heights{}, slopes{}, offsets{}, slabs{};
    for (int r = 1; r <= rows; ++r) {
      const int at = (r - 1) * kNameBytes;
      starts.replace(at, kNameBytes, FitAnsi(Text2[r]->text().left(kSlabChars), kNameBytes));
      ends.replace(at, kNameBytes, FitAnsi(Text3[r]->text().left(kSlabChars), kNameBytes));
      const size_t i = static_cast<size_t>(r - 1);
      heights[i] = FieldValue(Text4[r], r, 0);
      slopes[i] = FieldValue(Text5[r], r, 1);
      offsets[i] = FieldValue(Text6[r], r, 2);
      slabs[i] = FieldValue(Text7[r], r, 3);
    }
    starts.append('\0');
    ends.append('\0');
    BusyCursor busy;
    qx().USEBRIG(block.constData());
    TextArg heldStarts(2 * kNameBytes), heldEnds(2 * kNameBytes);
    std::array<double, 2> heldHeights{}, heldSlopes{}, heldOffsets{}, heldSlabs{};
    // The row data counts as held only when the read succeeds and both names and the four numbers
    // of both rows match. The names are compared without the closing zero byte appended above.
    const bool held = qx().GETHANC1(heldStarts.data(), heldEnds.data(), heldHeights.data(), heldSlopes.data(),
                                    heldOffsets.data(), heldSlabs.data()) >= 0 &&
                      heldStarts.bytes().left(2 * kNameBytes) == starts.left(2 * kNameBytes) &&
                      heldEnds.bytes().left(2 * kNameBytes) == ends.left(2 * kNameBytes) && heldHeights == heights &&
                      heldSlopes == slopes && heldOffsets == offsets && heldSlabs == slabs;
    if (!held && qx().PUTHANC1(starts.constData(), ends.constData(), heights.data(), slopes.data(), offsets.data(),
                      slabs.data()) < 0) {
      // The thickness stored above stays stored.
      Focus(Text2[1]);
      return;
    }
  }
  // The guard would run only at the end of the function, after the window has closed and the step
  // is put. The work is therefore done by hand here and the guard switched off, so that it does
  // not run twice.
  chosenAgain.dismiss();
  ChooseBlockAgain(chosen);
  guiState().lastInputControl = nullptr;
  close();
  // Closing only schedules the deletion of the window, so this function may still run on to its
  // end.
  MDIForm1::PutChangeStep();
}

// Removes the thickness first and the change rows after it, the rows only while the check box is
// set. A failure puts the focus in the thickness box and leaves the dialog open.
void frmHunc::Delete() {
  if (ShowMessage(windowTitle(), QStringLiteral("床版厚・床版変化ﾃﾞｰﾀを削除します。"), MsgIcon::Question,
                  MsgButtons::YesNo, 2) != MsgAnswer::Yes) {
    Focus(Text1);
    return;
  }
  const QByteArray block = FitAnsi(brigName_, kNameBytes) + '\0';
  {
    BusyCursor busy;
    const QByteArray chosen = ChosenBlock();
    // The guard ends with this inner block, so the earlier block is calculated again before the
    // window closes and the step is put. It is declared after the busy cursor and therefore runs
    // while that is still shown.
    const auto chosenAgain = qScopeGuard([&chosen] { ChooseBlockAgain(chosen); });
    qx().USEBRIG(block.constData());
    if (qx().DELHANC() < 0) {
      Focus(Text1);
      return;
    }
    if (Check1->isChecked()) {
      qx().USEBRIG(block.constData());
      if (qx().DELHANC1() < 0) {
        // The thickness is removed already.
        Focus(Text1);
        return;
      }
    }
  }
  ClearSlabFields();
  guiState().lastInputControl = nullptr;
  close();
  MDIForm1::PutChangeStep();
}

// Closes without asking about edits; edited_ is only reported, through HasUnsavedEdits.
void frmHunc::closeEvent(QCloseEvent* event) {
  BlockDialogClosed();
  event->accept();
}

// Registers the opener under the same name that the constructor sets as the object name.
void RegisterHunc(MDIForm1& window) {
  window.registerBlockDialog(kHuncFormName, PerBlockOpener<frmHunc>(kHuncFormName));
}

}  // namespace qxgui
