/*
 * Edits the stored coordinate transformation of one block. The constructor builds the controls and
 * their focus checks, Form_Load fills them from the library, and a confirm gathers them into one
 * ChanRecord, checks it and stores it. Reading, comparing, storing and deleting each choose the
 * block with USEBRIG just for themselves, and a scope guard then chooses the former block again.
 * The selected option decides whether names or coordinates count and becomes the record's axis
 * mode. A store or delete that succeeds ends in Done, which records the change step before the
 * dialog closes; a cancel closes without one.
 */
#include "exchange/frm_chan.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScopeGuard>
#include <QShortcut>
#include <QStyle>

#include <cmath>

#include "foundation/busy_cursor.h"
#include "foundation/byte_text.h"
#include "foundation/call_layer.h"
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

const QString kFormName = QStringLiteral("frmChan");
// Length limit of the coordinate boxes in characters. QLineEdit applies it to setText as well as
// to typing, so a longer number text would be cut when it is shown.
constexpr int kNumberChars = 15;
// The frames' place on the right, in twips.
constexpr int kFrameLeft = 3360, kFrameWidth = 5655;

// The three frames: caption, top, height; each with two rows of two boxes.
struct FrameDesign {
  const char* caption;
  int top, height;
};
// The first two frames share one place, because OptionRule shows just one of them at a time; the
// third lies below and stays visible.
constexpr FrameDesign kFrames[3] = {
    {"基準縦断ラインと基準横断ライン", 120, 1575}, {"基準座標", 120, 1575}, {"座標変換後の基準点座標", 1920, 1455}};

// A check box whose long caption wraps inside the box the design gives it;
// a click anywhere in the box toggles it.
class WrappedCheckBox : public QCheckBox {
 public:
  // The text of a QCheckBox does not wrap, so a child label carries the caption and the check
  // box's own text stays empty. That is why the accessible name is set by hand, and why the label
  // lets mouse events through to the box.
  WrappedCheckBox(const QString& caption, QWidget* parent) : QCheckBox(parent) {
    setAccessibleName(caption);
    caption_ = new QLabel(caption, this);
    caption_->setWordWrap(true);
    caption_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    caption_->setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  QString caption() const { return caption_->text(); }

 protected:
  // With an empty text of its own, the base class would take clicks on little more than the
  // indicator.
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
  void resizeEvent(QResizeEvent* event) override {
    QCheckBox::resizeEvent(event);
    // The label starts 6 pixels after the indicator: with an indicator of 13 pixels in a box 200
    // wide it runs from 19 over 181 pixels.
    const int indicator = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this) + 6;
    caption_->setGeometry(indicator, 0, width() - indicator, height());
  }

 private:
  QLabel* caption_ = nullptr;
};

}  // namespace

// The block name is padded with blanks, or cut, to kNameChars here, so every later USEBRIG passes
// the same fixed-width name.
frmChan::frmChan(QWidget* owner, const QString& brigName)
    : QWidget(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                         Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint),
      brigName_(brigName.leftJustified(kNameChars, QLatin1Char(' '), true)) {
  // close() also disposes of the dialog, so nothing may hold on to it after a command has closed
  // it.
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(kFormName);
  setWindowTitle(QStringLiteral("座標変換"));
  const double pixelsPerTwip = FormPixelsPerTwip(this);
  const auto place = [pixelsPerTwip](QWidget* control, int left, int top, int width, int height) {
    PlaceInTwips(control, pixelsPerTwip, {left, top, width, height});
  };

  const char* options[] = {"ライン名とクロス名で座標軸設定", "ライン名とライン名で座標軸指定", "座標で座標軸設定"};
  for (int i = 1; i <= 3; ++i) {
    Option1[i] = new QRadioButton(QString::fromUtf8(options[i - 1]), this);
    place(Option1[i], 120, 180 + 240 * (i - 1), 0, 0);
    // The clicked signal comes from the user only, not from setChecked, so filling the form in
    // Form_Load does not count as an edit.
    connect(Option1[i], &QRadioButton::clicked, this, [this] {
      edited_ = true;
      OptionRule();
    });
  }
  Check1 = new WrappedCheckBox(QStringLiteral("数学系から測量系あるいは、測量系から数学系に座標系を変更する"), this);
  place(Check1, 120, 960, 3135, 735);
  Check2 = new WrappedCheckBox(QStringLiteral("小座標基準点を小座標原点以外に変換する。あるいは座標軸傾き基準点で"
                                              "小座標ｘ軸以外の位置を指定する。"),
                               this);
  place(Check2, 120, 2160, 3135, 1095);
  connect(Check1, &QCheckBox::clicked, this, [this] {
    edited_ = true;
    ClearPickedName();
  });
  connect(Check2, &QCheckBox::clicked, this, [this] {
    edited_ = true;
    Check2Rule();
  });

  // Two entries for each frame, in frame order: the box column c of frame f is entry 2 * f + c, so
  // the second column of the coordinate frame (f = 1, c = 1) is entry 3, Text4.
  std::array<std::array<QLineEdit*, 3>*, 6> boxes = {&Text1, &Text2, &Text3, &Text4, &Text5, &Text6};
  std::array<std::array<QLabel*, 5>*, 3> labels = {&Label1, &Label2, &Label3};
  for (int f = 0; f < 3; ++f) {
    const FrameDesign& design = kFrames[f];
    Frame1[f] = new QGroupBox(QString::fromUtf8(design.caption), this);
    place(Frame1[f], kFrameLeft, design.top, kFrameWidth, design.height);
    std::array<QLabel*, 5>& label = *labels[static_cast<size_t>(f)];
    label[1] = new QLabel(QStringLiteral("小座標基準点"), Frame1[f]);
    label[2] = new QLabel(QStringLiteral("座標軸傾き基準点"), Frame1[f]);
    label[3] = new QLabel(f == 0 ? QStringLiteral("ライン名") : QStringLiteral("Ｘ座標"), Frame1[f]);
    label[4] = new QLabel(f == 0 ? QStringLiteral("クロス名") : QStringLiteral("Ｙ座標"), Frame1[f]);
    place(label[3], 1680, 300, 1700, 240);
    place(label[4], 3480, 300, 1700, 240);
    for (int r = 1; r <= 2; ++r) {
      const int top = 600 + 420 * (r - 1);
      place(label[static_cast<size_t>(r)], 120, top + 40, 1500, 240);
      for (int c = 0; c < 2; ++c) {
        auto* box = new QLineEdit(Frame1[f]);
        box->setMaxLength(f == 0 ? kNameChars : kNumberChars);
        place(box, c == 0 ? 1680 : 3480, top, 1695, 330);
        (*boxes[static_cast<size_t>(2 * f + c)])[static_cast<size_t>(r)] = box;
        // textEdited is not sent for setText, so values shown by Form_Load leave edited_ false.
        connect(box, &QLineEdit::textEdited, this, [this] { edited_ = true; });
      }
    }
  }
  const char* commands[] = {"確定", "取消", "削除"};
  const int commandLefts[] = {6480, 7800, 5160};
  for (int i = 1; i <= 3; ++i) {
    Command1[i] = new QPushButton(QString::fromUtf8(commands[i - 1]), this);
    Command1[i]->setAutoDefault(false);
    place(Command1[i], commandLefts[i - 1], 3480, 1215, 495);
    connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
  }
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  escape->setContext(Qt::WindowShortcut);
  connect(escape, &QShortcut::activated, Command1[2], &QPushButton::click);
  // Tab order: options, Check1, the names and coordinates row by row,
  // Check2, the after-transformation boxes, "確定", "取消", "削除".
  QList<QWidget*> order = {Option1[1], Option1[2], Option1[3], Check1};
  // Text1 is paired with Text2 and Text3 with Text4, which gives the order point 1 first column,
  // point 1 second column, then the same for point 2.
  for (auto* column : {&Text1, &Text3}) {
    const auto& next = column == &Text1 ? Text2 : Text4;
    for (int r = 1; r <= 2; ++r) order << (*column)[static_cast<size_t>(r)] << next[static_cast<size_t>(r)];
  }
  order << Check2;
  for (int r = 1; r <= 2; ++r) order << Text5[static_cast<size_t>(r)] << Text6[static_cast<size_t>(r)];
  order << Command1[1] << Command1[2] << Command1[3];
  // Each call places a control behind its predecessor, so the chain has to be built from front to
  // back.
  for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);

  // Focus steps: a name box takes a pending picked name; a name box is
  // checked as the focus leaves it (not for "取消" or a pick in the plan
  // view), a coordinate box even for "取消".
  auto* steps = new FieldChecks(this);
  steps->setCancelButton(Command1[2]);
  for (int r = 1; r <= 2; ++r) {
    for (QLineEdit* box : {Text1[r], Text2[r]}) {
      steps->onEnter(box, [box] { TakePickedName(box); });
      // The second column is told apart because its boxes can hold cross names, while the first
      // column holds line names under both name options.
      steps->onLeave(box, [this, box] { return CheckNameBox(box, box == Text2[1] || box == Text2[2]); });
    }
    for (QLineEdit* box : {Text3[r], Text4[r]}) {
      // A name picked in the plan view is meant for a name box; entering a coordinate box drops
      // it, so it cannot land in a name box entered later.
      steps->onEnter(box, [] {
        ClearPickedName();
        SaveActiveControl();
      });
      steps->onLeaveEvenToCancel(box, [this, box] { return CheckCoordinateBox(box); });
    }
  }
  QList<QWidget*> others = {Option1[1], Option1[2], Option1[3], Check1, Command1[1], Command1[2], Command1[3]};
  for (QWidget* control : others)
    steps->onEnter(control, [] {
      ClearPickedName();
      SaveActiveControl();
    });

  const auto px = [pixelsPerTwip](int twips) { return static_cast<int>(std::lround(twips * pixelsPerTwip)); };
  // The buttons end at 3480 + 495 = 3975 twips, so a height of 4200 leaves a margin below them;
  // the width is 3360 + 5655 + 100 = 9115 twips.
  setFixedSize(px(kFrameLeft + kFrameWidth + 100), px(4200));
  Form_Load();
}

// ---- Load ----

void frmChan::Form_Load() {
  // The defaults come first, so each early return below (no library, block refused, nothing
  // stored, answer "no") leaves the form with the first option and both check boxes off.
  CenterInMdi(this);
  fieldInError_ = nullptr;
  Frame1[1]->move(Frame1[0]->pos());
  Check1->setChecked(false);
  Check2->setChecked(false);
  Check2Rule();
  Option1[1]->setChecked(true);
  OptionRule();
  if (!LibraryBound()) return;
  ChanRecord record;
  int32_t result = 0;
  {
    // The scope ends before the question is asked, so the cursor and the former block are already
    // restored while the message box waits for the user.
    BusyCursor busy;
    // The block is chosen for the reading alone.
    const QByteArray chosen = ChosenBlock();
    if (qx().USEBRIG(TextArg(brigName_, kNameChars).data()) != 0) return;
    const auto chosenAgain = qScopeGuard([&chosen] { UseBlockAgain(chosen); });
    // Ten bytes take the names of both points side by side, one slot of kNameChars for each.
    TextArg first(10), second(10);
    result = qx().GETCHAN(&record.flags, &record.axisMode, first.data(), second.data(), record.x.data(),
                          record.y.data());
    record.firstNames = first.bytes();
    record.secondNames = second.bytes();
  }
  if (result < 0) return;
  // Any answer but "yes" leaves the form at its defaults; the stored definition itself stays until
  // a confirm or "削除" changes it.
  if (ShowMessage(windowTitle(), QStringLiteral("既存のﾃﾞｰﾀがあります。表示して使いますか。"), MsgIcon::Question,
                  MsgButtons::YesNo, 1) != MsgAnswer::Yes)
    return;
  // Bit 1 of the flags is Check1 and bit 2 is Check2, so a value of 3 sets both; RecordFromBoxes
  // builds the value the same way.
  Check1->setChecked((record.flags & 1) != 0);
  ClearPickedName();
  Check2->setChecked((record.flags & 2) != 0);
  Check2Rule();
  // The inverse of AxisMode: the modes 0, 1, 2 belong to the options 1, 3, 2, so the two
  // numberings must not be used for each other.
  const int option = record.axisMode == 0 ? 1 : record.axisMode == 1 ? 3 : record.axisMode == 2 ? 2 : 0;
  if (option == 0) {
    // An axis mode of no option: none is selected and no box filled.
    for (int i = 1; i <= 3; ++i) Option1[i]->setAutoExclusive(false), Option1[i]->setChecked(false);
    // Qt refuses to uncheck the checked button of an exclusive group, so exclusivity was lifted
    // for the clearing and returns only once the three are clear.
    for (int i = 1; i <= 3; ++i) Option1[i]->setAutoExclusive(true);
  } else {
    Option1[option]->setChecked(true);
    OptionRule();
    for (int r = 1; r <= 2; ++r) {
      // Point 1 starts at byte 0 and point 2 at byte kNameChars of either name string.
      const int slot = (r - 1) * kNameChars;
      if (record.axisMode != 1) {
        Text1[r]->setText(fromAnsi(record.firstNames.mid(slot, kNameChars)).trimmed());
        Text2[r]->setText(fromAnsi(record.secondNames.mid(slot, kNameChars)).trimmed());
        // The boxes of the mode not in use are emptied, so no leftover value appears when the user
        // changes the option.
        Text3[r]->clear();
        Text4[r]->clear();
      } else {
        Text1[r]->clear();
        Text2[r]->clear();
        Text3[r]->setText(NumberText(record.x[static_cast<size_t>(r - 1)], false));
        Text4[r]->setText(NumberText(record.y[static_cast<size_t>(r - 1)], false));
      }
    }
  }
  // Without stored points of their own, the two points show (0, 0) and (1, 0): the origin and a
  // point on the x axis of the local system.
  const bool after = (record.flags & 2) != 0;
  const double afterX[2] = {after ? record.x[2] : 0, after ? record.x[3] : 1};
  const double afterY[2] = {after ? record.y[2] : 0, after ? record.y[3] : 0};
  for (int r = 1; r <= 2; ++r) {
    Text5[r]->setText(NumberText(afterX[r - 1], false));
    Text6[r]->setText(NumberText(afterY[r - 1], false));
  }
}

void frmChan::showEvent(QShowEvent* event) {
  SetBusyCursor(0);
  QWidget::showEvent(event);
}

// ---- Rules ----

void frmChan::OptionRule() {
  // Both name options share one frame and differ only in its column heads. With no option
  // selected, as after an unknown axis mode, the name frame is shown too.
  const bool byNames = !Option1[3]->isChecked();
  if (Option1[1]->isChecked()) {
    Label1[3]->setText(QStringLiteral("ライン名"));
    Label1[4]->setText(QStringLiteral("クロス名"));
  } else if (Option1[2]->isChecked()) {
    Label1[3]->setText(QStringLiteral("縦断ライン名"));
    Label1[4]->setText(QStringLiteral("横断ライン名"));
  }
  Frame1[0]->setVisible(byNames);
  Frame1[1]->setVisible(!byNames);
}

void frmChan::Check2Rule() {
  // Disabling the frame disables its boxes but keeps their texts, so switching the check box off
  // and on loses nothing; RecordFromBoxes skips them while it is off.
  const bool on = Check2->isChecked();
  Frame1[2]->setEnabled(on);
}

// Option 3 gives mode 1, option 2 gives mode 2, and option 1 or no selection gives 0.
int16_t frmChan::AxisMode() const {
  if (Option1[3]->isChecked()) return 1;
  if (Option1[2]->isChecked()) return 2;
  return 0;
}

// ---- Focus-loss checks ----

void frmChan::Warn(const QString& text) { ShowMessage(windowTitle(), text, MsgIcon::Exclamation); }

// Marks the box as the one in error; the calling check then returns false to keep the focus there.
void frmChan::Refuse(QLineEdit* box, const QString& text) {
  Warn(text);
  activateWindow();
  fieldInError_ = box;
}

bool frmChan::CheckNameBox(QLineEdit* box, bool secondColumn) {
  // While another box is marked as in error this one passes unchecked. Otherwise two bad boxes
  // would send the focus back and forth between them.
  if (fieldInError_ && fieldInError_ != box) return true;
  QString text = box->text().left(kNameChars);
  // Only a valid text is looked up in the library. Other texts let the focus go, and names do not
  // matter while coordinates are chosen; names left empty are caught in Ok.
  if (CheckInputText(text, QStringLiteral("A")) != kCheckValid || Option1[3]->isChecked()) {
    fieldInError_ = nullptr;
    return true;
  }
  // Kind 2 asks for a cross and kind 1 for a line. The second column holds crosses only under
  // option 1; under option 2 both columns name lines.
  const int32_t kind = secondColumn && Option1[1]->isChecked() ? 2 : 1;
  // LNCHK receives the kind by address, so it gets a copy and the message below can still rely on
  // the original.
  int32_t asked = kind;
  if (qx().LNCHK(TextArg::name(box->text().trimmed()).data(), &asked) == -1) {
    Refuse(box, kind == 1 ? QStringLiteral("未設定のﾗｲﾝ名です。") : QStringLiteral("未設定のｸﾛｽ名です。"));
    return false;
  }
  fieldInError_ = nullptr;
  return true;
}

bool frmChan::CheckCoordinateBox(QLineEdit* box) {
  if (fieldInError_ && fieldInError_ != box) return true;
  QString text = box->text();
  if (CheckInputText(text, QStringLiteral("F")) == kCheckInvalid) {
    Refuse(box, QStringLiteral("入力に誤りがあります。"));
    return false;
  }
  fieldInError_ = nullptr;
  return true;
}

// ---- Commands ----

ChanRecord frmChan::RecordFromBoxes() const {
  // The record starts with blank names and zero coordinates, and only the values of the chosen
  // mode are filled in; texts left in the hidden frame never reach the library.
  ChanRecord record;
  // Check1 off and Check2 on give 2, both on give 3.
  record.flags = (Check1->isChecked() ? 1 : 0) + 2 * (Check2->isChecked() ? 1 : 0);
  record.axisMode = AxisMode();
  for (int r = 1; r <= 2; ++r) {
    const size_t i = static_cast<size_t>(r - 1);
    if (record.axisMode == 1) {
      record.x[i] = Val(Text3[r]->text().trimmed());
      record.y[i] = Val(Text4[r]->text().trimmed());
    } else {
      record.firstNames.replace(static_cast<int>(i) * kNameChars, kNameChars, FitAnsi(Text1[r]->text().trimmed(), kNameChars));
      record.secondNames.replace(static_cast<int>(i) * kNameChars, kNameChars, FitAnsi(Text2[r]->text().trimmed(), kNameChars));
    }
    if (Check2->isChecked()) {
      // The points after the transformation follow the two reference points in the same arrays, so
      // point 2 (i = 1) goes to index 3.
      record.x[i + 2] = Val(Text5[r]->text().trimmed());
      record.y[i + 2] = Val(Text6[r]->text().trimmed());
    }
  }
  return record;
}

void frmChan::Command1_Click(int index) {
  switch (index) {
    case 1: Ok(); break;
    case 2:
      guiState().lastInputControl = nullptr;
      close();
      break;
    case 3: Delete(); break;
    default: break;
  }
}

// Each failed check and each refusal of the library returns with the dialog open and the boxes as
// typed, so the user can correct and confirm again.
void frmChan::Ok() {
  const ChanRecord record = RecordFromBoxes();
  if (record.axisMode == 1) {
    // Two equal points give no axis direction. Both coordinates must match for a refusal: (0, 0)
    // and (0, 5) are accepted.
    if (record.x[0] == record.x[1] && record.y[0] == record.y[1]) return Warn(QStringLiteral("異なる２点を指定してください。"));
  } else {
    const QString first[2] = {Text1[1]->text().trimmed(), Text1[2]->text().trimmed()};
    const QString second[2] = {Text2[1]->text().trimmed(), Text2[2]->text().trimmed()};
    for (int i = 0; i < 2; ++i)
      if (first[i].isEmpty() || second[i].isEmpty()) return Warn(QStringLiteral("名前が未入力です。"));
    // A name may repeat within a column but not stand in both: A with X and A with Y pass, while A
    // with B and C with A are refused, even though the two As belong to different points.
    for (const QString& f : first)
      for (const QString& g : second)
        if (f == g) return Warn(QStringLiteral("同じ名前を指定しています。"));
    // The same pair of names twice is the same crossing, which again gives no direction.
    if (first[0] == first[1] && second[0] == second[1]) return Warn(QStringLiteral("異なる２点を指定してください。"));
  }
  if (HeldAsStored(record)) {
    // Nothing to store: no step, and the data set stays as it is.
    guiState().lastInputControl = nullptr;
    close();
    return;
  }
  {
    BusyCursor busy;
    // The block is chosen for the store alone, the one chosen before chosen
    // and calculated again after it.
    const QByteArray chosen = ChosenBlock();
    if (qx().USEBRIG(TextArg(brigName_, kNameChars).data()) != 0) return;
    const auto chosenAgain = qScopeGuard([&chosen] { ChooseBlockAgain(chosen); });
    const QByteArray first = record.firstNames + '\0', second = record.secondNames + '\0';
    if (qx().PUTCHAN(&record.flags, &record.axisMode, first.constData(), second.constData(), record.x.data(),
                     record.y.data()) < 0)
      return;
  }
  Done();
}

// Reads the stored definition back and compares it with the record. When it cannot be read the
// answer is false, so Ok goes on to the store and does not close as if nothing had changed.
bool frmChan::HeldAsStored(const ChanRecord& record) const {
  ChanRecord held;
  {
    BusyCursor busy;
    const QByteArray chosen = ChosenBlock();
    if (qx().USEBRIG(TextArg(brigName_, kNameChars).data()) != 0) return false;
    const auto chosenAgain = qScopeGuard([&chosen] { UseBlockAgain(chosen); });
    TextArg first(10), second(10);
    if (qx().GETCHAN(&held.flags, &held.axisMode, first.data(), second.data(), held.x.data(), held.y.data()) < 0)
      return false;
    held.firstNames = first.bytes();
    held.secondNames = second.bytes();
  }
  if (held.flags != record.flags || held.axisMode != record.axisMode) return false;
  // The points by names are the crossings of the last calculation: the
  // names are what is stored.
  const bool byCoordinates = record.axisMode == 1, afterPoints = (record.flags & 2) != 0;
  // The numbers are compared exactly, so even a difference in the last digit counts as a change
  // and is stored.
  if (byCoordinates && (held.x[0] != record.x[0] || held.y[0] != record.y[0] || held.x[1] != record.x[1] ||
                        held.y[1] != record.y[1]))
    return false;
  if (!byCoordinates && (held.firstNames != record.firstNames || held.secondNames != record.secondNames)) return false;
  // The last two points count only when the flag for them is set; otherwise whatever the library
  // returned in those places is ignored.
  return !afterPoints || (held.x[2] == record.x[2] && held.y[2] == record.y[2] && held.x[3] == record.x[3] &&
                          held.y[3] == record.y[3]);
}

// Unlike a read, a delete changes the block's data, so the former block is restored with
// ChooseBlockAgain, as after a store. When DELCHAN refuses, the dialog stays open and no change
// step is made.
void frmChan::Delete() {
  if (ShowMessage(windowTitle(), QStringLiteral("ﾃﾞｰﾀを削除します。"), MsgIcon::Question, MsgButtons::YesNo, 1) !=
      MsgAnswer::Yes)
    return;
  {
    BusyCursor busy;
    const QByteArray chosen = ChosenBlock();
    if (qx().USEBRIG(TextArg(brigName_, kNameChars).data()) != 0) return;
    const auto chosenAgain = qScopeGuard([&chosen] { ChooseBlockAgain(chosen); });
    if (qx().DELCHAN() < 0) return;
  }
  Done();
}

// Reached only after the library has taken a store or delete. Both callers have left their scope
// by then, so the former block is chosen again before the change step is recorded.
void frmChan::Done() {
  MDIForm1::PutChangeStep();
  guiState().lastInputControl = nullptr;
  close();
}

void frmChan::closeEvent(QCloseEvent* event) {
  // Repeated here because closing by the title bar does not pass through Command1_Click.
  guiState().lastInputControl = nullptr;
  BlockDialogClosed();
  event->accept();
}

void RegisterChan(MDIForm1& window) {
  window.registerBlockDialog(kFormName, PerBlockOpener<frmChan>(kFormName));
}

}  // namespace qxgui
