/*
 * The input form for a block's bridge-length calculation, a wizard of two steps. The first step
 * names 23 lines on three pages with sketches, the second takes the conditions on four pages.
 * Form_Load fills the controls from defaults and then from the library's record; the next button
 * checks the current step, and in the second step it gathers the controls into record_, stores it,
 * calculates and opens the result sheet. The number k from 1 to 23 joins a line's title, box,
 * sketch entry and record field, so those tables must keep one order. The first step's check also
 * sets section_length, which the second step's checks rely on.
 */
#include "bridgelength/frm_pelux.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "foundation/busy_cursor.h"
#include "foundation/byte_text.h"
#include "foundation/call_layer.h"
#include "foundation/definition_dispatch.h"
#include "foundation/gui_state.h"
#include "foundation/library_binding.h"
#include "foundation/message_box.h"
#include "foundation/messages.h"
#include "foundation/runtime.h"
#include "foundation/tab_strip.h"
#include "foundation/utilities.h"
#include "mainwindow/mdi_form1.h"
#include "planinput/pelux_shared.h"
#include "planview/crip.h"
#include "planview/plan_view_state.h"

namespace qxgui {

namespace {

const QString kPeluxFormName = QStringLiteral("frmpelux");
const QString kPeluxCaption = QStringLiteral("橋長決定計算");
const QString kRoadRiverPage = QStringLiteral("道路、河川ライン設定");
constexpr int kFieldChars = 10;
// At the sketches' 15 twips to a pixel this is a reach of between 6 and 7 pixels.
constexpr double kHitReach = 100;  // twips
// Stands for "out of reach" and is also the starting value of the search. As the comparison is
// strict, a line out of reach can never be chosen.
constexpr double kNoHit = 1e11;
constexpr int32_t kRed = 255;
// The block flag of a stored bridge-length input.
constexpr int32_t kBridgeLengthFlag = 0x80;
// The DataKind of the lines a bridge-length input defines.
constexpr int16_t kBridgeLengthLine = 33;
// Limits for the rows per page of the listing; a window that gives no number ends up at the lower
// one.
constexpr int32_t kFewestRows = 20, kMostRows = 1000;

// The page is the tab in SSTab_linename that holds the box, and sketchOf picks the sketch by it.
// Titles repeat between A1 and A2 on page 2, so a title identifies a line only on page 0.
struct LineRow {
  const char* title;
  int page;
};
// Index 1..23: the title and the page of each line.
const LineRow kLines[24] = {
    {"", 0},           {"道路中心線", 0},   {"道路左線", 0},     {"道路右線", 0},       {"河川中心線", 0},
    {"河川左線", 0},   {"河川右線", 0},     {"桁方向線", 1},     {"桁左線", 1},         {"桁右線", 1},
    {"パラペット前面", 2}, {"支承座前面", 2}, {"制限位置", 2},     {"パラペット前面", 2}, {"支承座前面", 2},
    {"制限位置", 2},   {"パラペット背面", 2}, {"フーチング前端", 2}, {"フーチング左", 2},   {"フーチング右", 2},
    {"パラペット背面", 2}, {"フーチング前端", 2}, {"フーチング左", 2}, {"フーチング右", 2}};

// The record's name field of each line box.
QString* NameField(PeluxGuiRecord& r, int k) {
  // The order is that of kLines. Slot 0 is null, so k has to be 1 to 23. The pointers lead into
  // the record passed in and are good only as long as it lives.
  QString* const fields[24] = {nullptr,
                               &r.roadCentreLine,     &r.roadLeftLine,       &r.roadRightLine,
                               &r.riverCentreLine,    &r.riverLeftLine,      &r.riverRightLine,
                               &r.girderDirectionLine, &r.girderLeftLine,    &r.girderRightLine,
                               &r.parapetFrontLineA1, &r.shoeSeatLineA1,     &r.limitLineA1,
                               &r.parapetFrontLineA2, &r.shoeSeatLineA2,     &r.limitLineA2,
                               &r.parapetBackLineA1,  &r.footingFrontLineA1, &r.footingLeftLineA1,
                               &r.footingRightLineA1, &r.parapetBackLineA2,  &r.footingFrontLineA2,
                               &r.footingLeftLineA2,  &r.footingRightLineA2};
  return fields[k];
}

// Pads with blanks or cuts to kNameBytes characters, the width in which names are stored and
// compared. The count is of characters; Line_Set turns the result into bytes with FitAnsi.
QString Name5(const QString& text) { return text.leftJustified(kNameBytes, QLatin1Char(' '), true); }

// The line break goes before a finding only when there is one already, so the message box shows
// one finding to a line without a blank line at either end.
void AddFinding(QString& messages, const QString& finding) {
  if (!messages.isEmpty()) messages += QStringLiteral("\r\n");
  messages += finding;
}

// The index of the first option of the array that is on; -1 for none.
template <size_t N>
int Selected_Option_Index(const std::array<QRadioButton*, N>& options) {
  // Empty slots are stepped over: index 0 in the arrays counted from 1, and index 3 in
  // OptGDirection.
  for (size_t i = 0; i < N; ++i)
    if (options[i] && options[i]->isChecked()) return static_cast<int>(i);
  return -1;
}

// Tolerates empty slots, so it can be used on arrays whose index 0 holds no control.
template <typename T, size_t N>
void SetEnabled(const std::array<T*, N>& items, bool on) {
  for (T* item : items)
    if (item) item->setEnabled(on);
}
// Does not test for empty slots, unlike SetEnabled: from and to must enclose filled slots only.
template <typename T, size_t N>
void SetRange(const std::array<T*, N>& items, int from, int to, bool on) {
  for (int i = from; i <= to; ++i) items[static_cast<size_t>(i)]->setEnabled(on);
}

// Switching an option on fires its toggled handler, so the fields that depend on it are enabled
// when a record is loaded just as after a click.
void SetOption(QRadioButton* option) {
  if (option) option->setChecked(true);
}

// The three boxes from "first" on take degrees, minutes and seconds. AngleOf reads them back in
// the same order.
template <size_t N>
void SetAngleBoxes(const std::array<QLineEdit*, N>& boxes, int first, const DmsAngle& angle) {
  const std::array<QString, 3> texts = AngleTexts(angle);
  for (int i = 0; i < 3; ++i) boxes[static_cast<size_t>(first + i)]->setText(texts[static_cast<size_t>(i)]);
}
template <size_t N>
DmsAngle AngleOf(const std::array<QLineEdit*, N>& boxes, int first) {
  const auto at = [&](int i) { return boxes[static_cast<size_t>(first + i)]->text(); };
  return ReadAngle(at(0), at(1), at(2));
}

// A maxLength of 0 leaves the line edit at Qt's own limit; the width is set separately from it.
QLineEdit* NewBox(QWidget* parent, int maxLength, int widthChars) {
  auto* box = new QLineEdit(parent);
  if (maxLength > 0) box->setMaxLength(maxLength);
  FitBoxWidth(box, widthChars);
  return box;
}

// ---- The tests of the conditions ----

// The first 10 characters of a field: what every test reads.
QString FieldCopy(const QLineEdit* box) { return box->text().left(kFieldChars); }

// The format test: false (and the finding) only for an invalid number.
// A ranged box (an angle's degrees and minutes) takes an integer beyond the
// whole numbers to its range check, which names it as out of range.
bool FormatPasses(const QString& text, const QString& type, const QString& caption, QString& messages,
                  bool ranged = false) {
  // An empty field passes, since only kCheckInvalid is refused. The check works on a copy, so the
  // caller's text stays as typed.
  QString copy = text.left(kFieldChars);
  if (CheckInputText(copy, type) == kCheckInvalid && !(ranged && WrittenBeyondWholeNumbers(copy))) {
    AddFinding(messages, caption + QStringLiteral("に正しい数字を入力して下さい。"));
    return false;
  }
  return true;
}

// One degrees-minutes-seconds group: its field captions' stem and its range
// finding's angle word.
struct AngleGroup {
  QString caption;  // "道路中心線に対する A1側角度"
  QString word;     // "角度" or "交角"
};

// Meant for texts that have passed AngleFormats. Result -2 concerns the angle as a whole and gives
// one finding; -1 can give up to three, with flags[1] to flags[3] standing for degrees, minutes
// and seconds.
void CheckAngleGroup(const QString& d, const QString& m, const QString& s, const AngleGroup& group,
                     QString& messages) {
  std::array<int16_t, 4> flags{};
  const int16_t result = CheckDmsAngle(d.left(kFieldChars), m.left(kFieldChars), s.left(kFieldChars), flags);
  if (result == -2) {
    AddFinding(messages, group.caption + QStringLiteral("は 0ﾟ≦") + group.word + QStringLiteral("＜180ﾟ の範囲で入力して下さい。"));
  } else if (result == -1) {
    if (flags[1]) AddFinding(messages, group.caption + QStringLiteral("（度）にプラスの値を入力して下さい。"));
    if (flags[2]) AddFinding(messages, group.caption + QStringLiteral("（分）は 0≦分＜60 の範囲で入力して下さい。"));
    if (flags[3]) AddFinding(messages, group.caption + QStringLiteral("（秒）は 0≦秒＜60 の範囲で入力して下さい。"));
  }
}

// Format tests of three angle boxes (I, I, F) under the caption stem.
bool AngleFormats(const QString& d, const QString& m, const QString& s, const QString& caption, QString& messages) {
  bool ok = FormatPasses(d, QStringLiteral("I"), caption + QStringLiteral("（度）"), messages, true);
  // The test is written before "&& ok" on purpose: the other way round a failure in the degrees
  // would skip the minutes and seconds, and the user would see one fault at a time.
  ok = FormatPasses(m, QStringLiteral("I"), caption + QStringLiteral("（分）"), messages, true) && ok;
  ok = FormatPasses(s, QStringLiteral("F"), caption + QStringLiteral("（秒）"), messages) && ok;
  return ok;
}

// The rounding value of a list box: given, a number, above 0.
bool RoundingValuePasses(const QString& text, const QString& caption, QString& messages) {
  // Unlike FormatPasses, this refuses an empty field too. At most one finding is added, as each
  // failing test returns at once.
  QString copy = text.left(kFieldChars);
  const int check = CheckInputText(copy, QStringLiteral("F"));
  if (check == kCheckEmpty) {
    AddFinding(messages, caption + QStringLiteral("を入力して下さい。"));
    return false;
  }
  if (check == kCheckInvalid) {
    AddFinding(messages, caption + QStringLiteral("に正しい数字を入力して下さい。"));
    return false;
  }
  if (Val(text.left(kFieldChars)) <= 0) {
    AddFinding(messages, caption + QStringLiteral("にゼロより大きい値を入力して下さい。"));
    return false;
  }
  return true;
}

}  // namespace

// ---- Sketch ----

int LineHitTest(const std::array<QLineF, 24>& lines, int first, int last, double x, double y) {
  // 0 means that no line was hit, which is why line numbers begin at 1. When two lines are equally
  // near, the lower number keeps its place.
  int result = 0;
  double best = kNoHit;
  for (int k = first; k <= last; ++k) {
    const QLineF& l = lines[static_cast<size_t>(k)];
    const double x1 = l.x1(), y1 = l.y1(), x2 = l.x2(), y2 = l.y2();
    const double L = std::hypot(x2 - x1, y2 - y1);
    // Slots without a line have zero length. Passing them over also avoids dividing by zero below.
    if (L == 0) continue;
    // Distance from the point to the endless line through both ends. For a line from (300, 1200)
    // to (4500, 1200) and the point (1000, 1250), this is 210000 / 4200 = 50.
    double d = std::fabs(-(y2 - y1) * x + (x2 - x1) * y + (y2 * x1 - y1 * x2)) / L;
    // How far the point lies inside each end, measured along the line; a negative value is beyond
    // that end. In the example above s1 is 700 and s2 is 3500.
    const double s1 = ((x - x1) * (x2 - x1) + (y - y1) * (y2 - y1)) / L;
    const double s2 = ((x2 - x) * (x2 - x1) + (y2 - y) * (y2 - y1)) / L;
    // Allows the same reach past the ends as beside the line: for a line starting at x = 300, a
    // point at x = 220 (s1 = -80) can still hit and one at 150 cannot.
    if (s1 < -kHitReach || s2 < -kHitReach || d > kHitReach) d = kNoHit;
    if (d < best) {
      best = d;
      result = k;
    }
  }
  return result;
}

// Coordinates are in twips, 15 to a pixel and 20 to a point: a sketch of 4800 by 3300 twips
// becomes 320 by 220 pixels.
PeluxSketch::PeluxSketch(QWidget* parent, double widthTwips, double heightTwips) : DrawingSurface(parent) {
  setWindow(0, 0, widthTwips, heightTwips);
  setFixedSize(static_cast<int>(widthTwips / 15), static_cast<int>(heightTwips / 15));
  setUnitsPerPoint(20);
}

void PeluxSketch::addLine(int k, const QLineF& line, const QPointF& labelAt) {
  lines_[static_cast<size_t>(k)] = line;
  labelAt_[static_cast<size_t>(k)] = labelAt;
  indexes_.push_back(k);
}

// Colour marks the current line and pen style tells whether its name is already a line in the
// data. Everything is drawn anew, so the three arrays must describe the complete state.
void PeluxSketch::redraw(const std::array<bool, 24>& defined, int current, const std::array<QString, 24>& names) {
  Clear();
  for (int k : indexes_) {
    const QLineF& l = lines_[static_cast<size_t>(k)];
    setPenColor(k == current ? kRed : 0);
    setPenStyle(defined[static_cast<size_t>(k)] ? 0 : 2);
    setPenWidth(1);
    DrawLine(l.x1(), l.y1(), l.x2(), l.y2());
    const QPointF at = labelAt_[static_cast<size_t>(k)];
    setLabel(k, at.x(), at.y(), names[static_cast<size_t>(k)], k == current ? Qt::red : Qt::black);
    // Clicks on a label reach eventFilter only through this filter. Qt does not install the same
    // filter twice on an object, so repeating this at each redraw does no harm.
    if (QLabel* label = this->label(k)) label->installEventFilter(this);
  }
}

int PeluxSketch::hitTest(double x, double y) const {
  if (indexes_.empty()) return 0;
  return LineHitTest(lines_, indexes_.front(), indexes_.back(), x, y);
}

// Only reports the double click; what follows from it is decided by the form, which connects to
// the signal.
void PeluxSketch::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit doubleClicked();
  DrawingSurface::mouseDoubleClickEvent(event);
}

// A click on a name's label counts as a click on its line. The event is passed on afterwards and
// not consumed.
bool PeluxSketch::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease)
    for (int k : indexes_)
      if (label(k) == watched) emit labelClicked(k);
  return DrawingSurface::eventFilter(watched, event);
}

// ---- The form ----

frmpelux::frmpelux(QWidget* owner, const QString& brigName)
    : QWidget(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), brigName_(Name5(brigName)) {
  // The form deletes itself once a close has been accepted, so nobody may keep a plain pointer to
  // it beyond that.
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(kPeluxFormName);
  setWindowTitle(kPeluxCaption);
  auto* layout = new QVBoxLayout(this);
  SSTab_linename = new TabStrip(this);
  SSTab_conditions = new TabStrip(this);
  layout->addWidget(SSTab_linename);
  layout->addWidget(SSTab_conditions);
  BuildLinePages();
  BuildConditionPages();
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  command_prev = new QPushButton(QStringLiteral("< 戻る"), this);
  command_next = new QPushButton(QStringLiteral("次へ >"), this);
  command_close = new QPushButton(QStringLiteral("閉じる"), this);
  for (QPushButton* button : {command_prev, command_next, command_close}) {
    button->setAutoDefault(false);
    buttons->addWidget(button);
  }
  layout->addLayout(buttons);
  connect(command_prev, &QPushButton::clicked, this, &frmpelux::command_prev_Click);
  connect(command_next, &QPushButton::clicked, this, &frmpelux::command_next_Click);
  connect(command_close, &QPushButton::clicked, this, &frmpelux::command_close_Click);
  // Every control notes the focus: the last input control, the picked name.
  for (QWidget* child : findChildren<QWidget*>())
    if (child->focusPolicy() != Qt::NoFocus) child->installEventFilter(this);
  // Has to be last: it writes into the controls built above and relies on their handlers being
  // connected.
  Form_Load();
}

void frmpelux::setBrigName(const QString& name) { brigName_ = Name5(name); }

void frmpelux::BuildLinePages() {
  std::array<QWidget*, 3> pages{};
  const char* captions[] = {"道路、河川ライン設定", "桁ライン名変更", "橋台ライン名変更"};
  for (int p = 0; p < 3; ++p) {
    pages[static_cast<size_t>(p)] = new QWidget(SSTab_linename);
    SSTab_linename->addTab(pages[static_cast<size_t>(p)], QString::fromUtf8(captions[p]));
  }
  for (int k = 1; k <= 23; ++k) {
    QWidget* page = pages[static_cast<size_t>(kLines[k].page)];
    auto* title = new QLabel(QString::fromUtf8(kLines[k].title), page);
    auto* box = NewBox(page, kNameBytes, 6);
    lblLineTitle[static_cast<size_t>(k)] = title;
    txtLine[static_cast<size_t>(k)] = box;
    // A label takes no focus, so the constructor's loop over focusable children passes it by. Its
    // clicks need the filter installed here.
    title->installEventFilter(this);
    box->installEventFilter(this);
    // Keeps the name in the sketch in step with typing. The pen style is not renewed here; that
    // waits for Line_Border_Control when the focus leaves the box.
    connect(box, &QLineEdit::textChanged, this, [this, k] {
      if (PeluxSketch* sketch = sketchOf(k)) {
        if (QLabel* label = sketch->label(k)) {
          label->setText(txtLine[static_cast<size_t>(k)]->text());
          // Lets the label grow with its text, which would otherwise be cut at the old width.
          label->adjustSize();
        }
      }
      markChanged();
    });
  }
  // Page 0: the road and river lines, their sketch and "設定".
  picRoadRiver = new PeluxSketch(pages[0], 4800, 3300);
  picRoadRiver->addLine(1, {300, 1650, 4500, 1650}, {120, 1380});
  picRoadRiver->addLine(2, {300, 1050, 4500, 1050}, {120, 780});
  picRoadRiver->addLine(3, {300, 2250, 4500, 2250}, {120, 1980});
  picRoadRiver->addLine(4, {1800, 3100, 3000, 200}, {3050, 60});
  picRoadRiver->addLine(5, {1300, 3100, 2500, 200}, {2350, 60});
  picRoadRiver->addLine(6, {2300, 3100, 3500, 200}, {3650, 60});
  picLineNameMod = new PeluxSketch(pages[1], 4800, 2400);
  picLineNameMod->addLine(7, {300, 1200, 4500, 1200}, {120, 930});
  picLineNameMod->addLine(8, {300, 600, 4500, 600}, {120, 330});
  picLineNameMod->addLine(9, {300, 1800, 4500, 1800}, {120, 1530});
  // The abutments in plan: A1 on the left, A2 mirrored on the right; the
  // parapet back, parapet front and shoe seat as walls across the road,
  // the footing as a frame under them, the limit line in front.
  picAbut = new PeluxSketch(pages[2], 6600, 3900);
  const auto wall = [](double x) { return QLineF(x, 1100, x, 2800); };
  // The sketch is 6600 twips wide, so a wall at 600 for A1 has its counterpart at 6000 for A2.
  const auto mirror = [](double x) { return 6600 - x; };
  picAbut->addLine(16, wall(600), {480, 800});
  picAbut->addLine(10, wall(900), {780, 2880});
  picAbut->addLine(11, wall(1200), {1080, 800});
  picAbut->addLine(17, {1500, 600, 1500, 3300}, {1420, 3420});
  picAbut->addLine(12, wall(2100), {2000, 800});
  picAbut->addLine(18, {300, 600, 1500, 600}, {300, 330});
  picAbut->addLine(19, {300, 3300, 1500, 3300}, {300, 3420});
  picAbut->addLine(20, wall(mirror(600)), {mirror(600) - 120, 800});
  picAbut->addLine(13, wall(mirror(900)), {mirror(900) - 120, 2880});
  picAbut->addLine(14, wall(mirror(1200)), {mirror(1200) - 120, 800});
  picAbut->addLine(21, {mirror(1500), 600, mirror(1500), 3300}, {mirror(1500) - 80, 3420});
  picAbut->addLine(15, wall(mirror(2100)), {mirror(2100) - 100, 800});
  picAbut->addLine(22, {mirror(1500), 600, mirror(300), 600}, {mirror(700), 330});
  picAbut->addLine(23, {mirror(1500), 3300, mirror(300), 3300}, {mirror(700), 3420});
  for (PeluxSketch* sketch : {picRoadRiver, picLineNameMod, picAbut}) {
    connect(sketch, &DrawingSurface::mouseUp, this,
            [this, sketch](int button, int, double x, double y) { sketchMouseUp(sketch, button, x, y); });
    connect(sketch, &PeluxSketch::labelClicked, this, [this](int k) { focusLine(k); });
  }
  // The double click only sets a flag. sketchMouseUp acts on it at the release, after the line
  // under the pointer has been made the current one.
  connect(picRoadRiver, &PeluxSketch::doubleClicked, this, [this] { road_river_dblclick = 1; });
  cmdLineSetting = new QPushButton(QStringLiteral("設定"), pages[0]);
  cmdLineSetting->setAutoDefault(false);
  connect(cmdLineSetting, &QPushButton::clicked, this, &frmpelux::cmdLineSetting_Click);

  auto* grid0 = new QGridLayout(pages[0]);
  for (int k = 1; k <= 6; ++k) {
    grid0->addWidget(lblLineTitle[static_cast<size_t>(k)], k - 1, 0);
    grid0->addWidget(txtLine[static_cast<size_t>(k)], k - 1, 1);
  }
  grid0->addWidget(cmdLineSetting, 6, 1);
  grid0->addWidget(picRoadRiver, 0, 2, 8, 1);
  grid0->setRowStretch(7, 1);
  grid0->setColumnStretch(2, 1);
  auto* grid1 = new QGridLayout(pages[1]);
  for (int k = 7; k <= 9; ++k) {
    grid1->addWidget(lblLineTitle[static_cast<size_t>(k)], k - 7, 0);
    grid1->addWidget(txtLine[static_cast<size_t>(k)], k - 7, 1);
  }
  grid1->addWidget(picLineNameMod, 0, 2, 4, 1);
  grid1->setRowStretch(3, 1);
  grid1->setColumnStretch(2, 1);
  auto* grid2 = new QGridLayout(pages[2]);
  grid2->addWidget(new QLabel(QStringLiteral("A1側"), pages[2]), 0, 1);
  grid2->addWidget(new QLabel(QStringLiteral("A2側"), pages[2]), 0, 3);
  // Row by row the two lists hold the same kind of line for A1 and A2: 10 beside 13, 16 beside 20,
  // 19 beside 23.
  const int a1[] = {10, 11, 12, 16, 17, 18, 19};
  const int a2[] = {13, 14, 15, 20, 21, 22, 23};
  for (int row = 0; row < 7; ++row) {
    grid2->addWidget(lblLineTitle[static_cast<size_t>(a1[row])], row + 1, 0);
    grid2->addWidget(txtLine[static_cast<size_t>(a1[row])], row + 1, 1);
    grid2->addWidget(lblLineTitle[static_cast<size_t>(a2[row])], row + 1, 2);
    grid2->addWidget(txtLine[static_cast<size_t>(a2[row])], row + 1, 3);
  }
  grid2->addWidget(picAbut, 0, 4, 9, 1);
  grid2->setRowStretch(8, 1);
  grid2->setColumnStretch(4, 1);
  connect(SSTab_linename, &TabStrip::click, this, [this](int previous) {
    // first_activate is set in Form_Load and cleared when Form_Activate has taken over a picked
    // name; until then a tab change leaves the current line alone.
    if (first_activate == 1) return;
    if (SSTab_linename->Tab() != previous && SSTab_linename->Tab() == 0) {
      setLine_Index(1);
      focusNextChild();
    }
  });
}

void frmpelux::BuildConditionPages() {
  const char* captions[] = {"橋台の方向", "橋台寸法", "丸め、決定方法", "桁方向"};
  std::array<QWidget*, 4> pages{};
  for (int p = 0; p < 4; ++p) {
    // The position of a page is the case number in Input_Control_All, so the order of the captions
    // cannot be changed alone.
    pages[static_cast<size_t>(p)] = new QWidget(SSTab_conditions);
    SSTab_conditions->addTab(pages[static_cast<size_t>(p)], QString::fromUtf8(captions[p]));
  }
  const auto label = [](const char* text, QWidget* parent) { return new QLabel(QString::fromUtf8(text), parent); };

  // Page 0: the abutment direction.
  {
    auto* frmAbut = new QGroupBox(pages[0]);
    auto* grid = new QGridLayout(frmAbut);
    const char* methods[] = {"道路中心線と河川中心線の交点で河川の接線方向", "左右道路線と１本の河川線との２交点を結ぶ方向",
                             "道路測点と交角", "桁方向に対する角度", "道路中心線に対する角度"};
    // The index is the value stored as abutDirectionMethod; reordering the options would change
    // the meaning of stored records.
    for (int i = 1; i <= 5; ++i) {
      auto* option = new QRadioButton(QString::fromUtf8(methods[i - 1]), frmAbut);
      optAbutDirection[static_cast<size_t>(i)] = option;
      connect(option, &QRadioButton::toggled, this, [this](bool on) {
        // toggled fires for the option going off as well as for the one going on. Reacting only to
        // the latter runs the update once per change.
        if (!on) return;
        Input_Control_Abut();
        markChanged();
      });
    }
    // A group box of its own: Qt keeps radio buttons exclusive among those with the same parent,
    // so choosing a river side does not switch off the direction method.
    frmRiverLine = new QGroupBox(QStringLiteral("河川線"), frmAbut);
    auto* river = new QHBoxLayout(frmRiverLine);
    const char* sides[] = {"起点側", "河川中心", "終点側"};
    for (int i = 1; i <= 3; ++i) {
      optRiverLine[static_cast<size_t>(i)] = new QRadioButton(QString::fromUtf8(sides[i - 1]), frmRiverLine);
      river->addWidget(optRiverLine[static_cast<size_t>(i)]);
      connect(optRiverLine[static_cast<size_t>(i)], &QRadioButton::toggled, this, [this](bool on) {
        if (on) markChanged();
      });
    }
    // Greatest text lengths by box number: 1 and 2 are the station number and remainder, 3 to 5
    // its angle, 6 to 11 the two angles of method 4, and 12 to 17 those of method 5. Each angle is
    // degrees, minutes and seconds.
    const int lengths[18] = {0, 5, 10, 3, 2, 4, 3, 2, 4, 3, 2, 4, 3, 2, 4, 3, 2, 4};
    for (int i = 1; i <= 17; ++i)
      txtCondition[static_cast<size_t>(i)] = NewBox(frmAbut, lengths[i], std::max(lengths[i], 3) + 1);
    // Titles 1 to 7 go with method 3, 8 to 15 with method 4 and 16 to 23 with method 5.
    // Input_Control_Abut enables them by these ranges.
    const char* titles[24] = {"",    "道路測点", "＠", "＋", "交角", "度", "分", "秒", "A1側", "度", "分", "秒",
                              "A2側", "度",      "分", "秒", "A1側", "度", "分", "秒", "A2側", "度", "分", "秒"};
    for (int i = 1; i <= 23; ++i) lblAbutTitle[static_cast<size_t>(i)] = label(titles[i], frmAbut);
    // Left empty here; command_next_Click writes the section distance into it when the first step
    // has passed.
    lblSecLen = new QLabel(frmAbut);
    lblSecLen->setMinimumWidth(48);
    grid->addWidget(optAbutDirection[1], 0, 0, 1, 12);
    grid->addWidget(optAbutDirection[2], 1, 0, 1, 12);
    grid->addWidget(frmRiverLine, 2, 1, 1, 11);
    grid->addWidget(optAbutDirection[3], 3, 0, 1, 12);
    // 道路測点 [no] ＠ len ＋ [rem]   交角 [d]度[m]分[s]秒
    auto* row3 = new QHBoxLayout;
    row3->addSpacing(24);
    for (QWidget* w : std::initializer_list<QWidget*>{lblAbutTitle[1], txtCondition[1], lblAbutTitle[2], lblSecLen,
                                                     lblAbutTitle[3], txtCondition[2], lblAbutTitle[4], txtCondition[3],
                                                     lblAbutTitle[5], txtCondition[4], lblAbutTitle[6], txtCondition[5],
                                                     lblAbutTitle[7]})
      row3->addWidget(w);
    row3->addStretch();
    grid->addLayout(row3, 4, 0, 1, 12);
    // Places an option with one line for A1 and one for A2 under it. For option 5 (first box 12,
    // first title 16, row 8) the A2 line starts with title 20 and box 15 and stands in row 10.
    const auto angleRows = [&](int option, int firstBox, int firstTitle, int row) {
      grid->addWidget(optAbutDirection[static_cast<size_t>(option)], row, 0, 1, 12);
      for (int side = 0; side < 2; ++side) {
        auto* line = new QHBoxLayout;
        line->addSpacing(24);
        const int t = firstTitle + 4 * side, b = firstBox + 3 * side;
        line->addWidget(lblAbutTitle[static_cast<size_t>(t)]);
        for (int j = 0; j < 3; ++j) {
          line->addWidget(txtCondition[static_cast<size_t>(b + j)]);
          line->addWidget(lblAbutTitle[static_cast<size_t>(t + 1 + j)]);
        }
        line->addStretch();
        grid->addLayout(line, row + 1 + side, 0, 1, 12);
      }
    };
    angleRows(4, 6, 8, 5);
    angleRows(5, 12, 16, 8);
    auto* pageLayout = new QVBoxLayout(pages[0]);
    pageLayout->addWidget(frmAbut);
    pageLayout->addStretch();
  }

  // Page 1: the abutment dimensions.
  {
    auto* grid = new QGridLayout(pages[1]);
    auto* lblShoe1 = label("A1側", pages[1]);
    auto* lblShoe2 = label("A2側", pages[1]);
    grid->addWidget(lblShoe1, 0, 1);
    grid->addWidget(lblShoe2, 0, 3);
    const char* rows[] = {"支承座幅", "パラペット厚", "フーチング前肢長"};
    for (int side = 0; side < 2; ++side)
      for (int r = 0; r < 3; ++r) grid->addWidget(label(rows[r], pages[1]), r + 1, side * 2);
    // The shoe seat boxes are counted from 1 for A1, the parapet and footing boxes from 0. The
    // placing loop below allows for this with side + 1 against side.
    for (int i = 1; i <= 2; ++i) txtShoe[static_cast<size_t>(i)] = NewBox(pages[1], 10, 10);
    for (int i = 0; i < 2; ++i) {
      txtPara[static_cast<size_t>(i)] = NewBox(pages[1], 0, 10);
      txtFooting[static_cast<size_t>(i)] = NewBox(pages[1], 0, 10);
    }
    for (int side = 0; side < 2; ++side) {
      grid->addWidget(txtShoe[static_cast<size_t>(side + 1)], 1, side * 2 + 1);
      grid->addWidget(txtPara[static_cast<size_t>(side)], 2, side * 2 + 1);
      grid->addWidget(txtFooting[static_cast<size_t>(side)], 3, side * 2 + 1);
    }
    // Twelve boxes in groups of three: from 0 A1 left, from 3 A1 right, from 6 A2 left, from 9 A2
    // right. The third of a group holds the seconds and is wider. They are made on the page first
    // and moved into their frame below.
    for (int i = 0; i < 12; ++i)
      txtParapet[static_cast<size_t>(i)] = NewBox(pages[1], 0, i % 3 == 2 ? 5 : 4);
    // Builds one footing frame and hands its controls back through the references. The index of an
    // option, 0 or 1, is the mode stored in the record.
    const auto frame = [&](const char* title, std::array<QRadioButton*, 2>& options, QLineEdit*& distance,
                           int firstAngle, int row, int column) {
      auto* box = new QGroupBox(QString::fromUtf8(title), pages[1]);
      auto* g = new QGridLayout(box);
      options[0] = new QRadioButton(QStringLiteral("縦壁外"), box);
      options[1] = new QRadioButton(QStringLiteral("中心線からのパラペット上距離"), box);
      distance = NewBox(box, 0, 10);
      g->addWidget(options[0], 0, 0, 1, 2);
      g->addWidget(options[1], 1, 0);
      g->addWidget(distance, 1, 1);
      auto* angle = new QHBoxLayout;
      angle->addWidget(new QLabel(QStringLiteral("パラペットとなす角"), box));
      const char* units[] = {"度", "分", "秒"};
      for (int j = 0; j < 3; ++j) {
        QLineEdit* part = txtParapet[static_cast<size_t>(firstAngle + j)];
        part->setParent(box);
        angle->addWidget(part);
        angle->addWidget(new QLabel(QString::fromUtf8(units[j]), box));
      }
      angle->addStretch();
      g->addLayout(angle, 2, 0, 1, 2);
      grid->addWidget(box, row, column, 1, 2);
    };
    frame("フーチング左位置", optFootingL1, txtL1, 0, 4, 0);
    frame("フーチング右位置", optFootingR1, txtR1, 3, 5, 0);
    frame("フーチング左位置", optFootingL2, txtL2, 6, 4, 2);
    frame("フーチング右位置", optFootingR2, txtR2, 9, 5, 2);
    grid->setRowStretch(6, 1);
  }

  // Page 2: the rounding and the decision of each abutment.
  {
    auto* frmRound = new QGroupBox(pages[2]);
    auto* grid = new QGridLayout(frmRound);
    const char* methods[] = {"道路中心線上測点と橋長で丸める", "桁方向線上距離で丸める", "パラペット前面の測点を指定する",
                             "丸めないでぎりぎりの位置を求める"};
    // The option number is not the stored code here: GatherPeluxRecord translates 1, 2, 3 and 4
    // into 1, 2, 12 and 0, and ShowPeluxRecord goes the other way.
    for (int i = 1; i <= 4; ++i) {
      optRound[static_cast<size_t>(i)] = new QRadioButton(QString::fromUtf8(methods[i - 1]), frmRound);
      connect(optRound[static_cast<size_t>(i)], &QRadioButton::toggled, this, [this](bool on) {
        if (!on) return;
        Input_Control_Round();
        markChanged();
      });
    }
    const char* titles[12] = {"",   "橋長丸め値", "パラペット測点丸め値", "桁長丸め値", "A1測点",     "＠",
                              "＋", "A2測点",     "＠",                   "＋",         "A1の決定方法", "A2の決定方法"};
    for (int i = 1; i <= 11; ++i) lblRound[static_cast<size_t>(i)] = label(titles[i], frmRound);
    const QStringList values = {QStringLiteral("0.001"), QStringLiteral("0.005"), QStringLiteral("0.010"),
                                QStringLiteral("0.050"), QStringLiteral("0.100"), QStringLiteral("0.500"),
                                QStringLiteral("1.000")};
    for (int i = 1; i <= 3; ++i) {
      auto* box = new QComboBox(frmRound);
      box->setEditable(true);
      box->addItems(values);
      box->setEditText(QStringLiteral("0.010"));
      box->setInsertPolicy(QComboBox::NoInsert);
      // No completion from the list: the text typed is the value checked and
      // stored ("0" must not become "0.001").
      box->setCompleter(nullptr);
      cboCondition[static_cast<size_t>(i)] = box;
      connect(box->lineEdit(), &QLineEdit::textEdited, this, [this] { markChanged(); });
    }
    const int lengths[5] = {0, 5, 10, 4, 10};
    for (int i = 1; i <= 4; ++i) txtRound[static_cast<size_t>(i)] = NewBox(frmRound, lengths[i], lengths[i] + 1);
    for (int i = 1; i <= 2; ++i) {
      lblSecLenRound[static_cast<size_t>(i)] = new QLabel(frmRound);
      lblSecLenRound[static_cast<size_t>(i)]->setMinimumWidth(48);
    }
    for (int i = 0; i < 2; ++i) {
      cobKettei[static_cast<size_t>(i)] = new QComboBox(frmRound);
      // The position in the list is stored as the decision mode, so 0 must stay the wall front and
      // 1 the footing front.
      cobKettei[static_cast<size_t>(i)]->addItems({QStringLiteral("縦壁前面で決定"), QStringLiteral("フーチング前端で決定")});
    }
    grid->addWidget(optRound[1], 0, 0, 1, 6);
    grid->addWidget(lblRound[1], 1, 1);
    grid->addWidget(cboCondition[1], 1, 2);
    grid->addWidget(lblRound[2], 2, 1);
    grid->addWidget(cboCondition[2], 2, 2);
    grid->addWidget(optRound[2], 3, 0, 1, 6);
    grid->addWidget(lblRound[3], 4, 1);
    grid->addWidget(cboCondition[3], 4, 2);
    grid->addWidget(optRound[3], 5, 0, 1, 6);
    for (int side = 0; side < 2; ++side) {
      auto* line = new QHBoxLayout;
      // For side 1 (A2) this picks titles 7 to 9, boxes 3 and 4 and the second section-distance
      // label.
      const int t = 4 + 3 * side;
      line->addWidget(lblRound[static_cast<size_t>(t)]);
      line->addWidget(txtRound[static_cast<size_t>(1 + 2 * side)]);
      line->addWidget(lblRound[static_cast<size_t>(t + 1)]);
      line->addWidget(lblSecLenRound[static_cast<size_t>(1 + side)]);
      line->addWidget(lblRound[static_cast<size_t>(t + 2)]);
      line->addWidget(txtRound[static_cast<size_t>(2 + 2 * side)]);
      line->addStretch();
      grid->addLayout(line, 6 + side, 1, 1, 5);
    }
    grid->addWidget(optRound[4], 8, 0, 1, 6);
    grid->addWidget(lblRound[10], 9, 0, 1, 2);
    grid->addWidget(cobKettei[0], 9, 2);
    grid->addWidget(lblRound[11], 10, 0, 1, 2);
    grid->addWidget(cobKettei[1], 10, 2);
    grid->setColumnMinimumWidth(0, 24);
    grid->setColumnStretch(5, 1);
    auto* pageLayout = new QVBoxLayout(pages[2]);
    pageLayout->addWidget(frmRound);
    pageLayout->addStretch();
  }

  // Page 3: the girder direction (no method 3).
  {
    auto* Frame1 = new QGroupBox(pages[3]);
    auto* grid = new QGridLayout(Frame1);
    // The number is both the slot in OptGDirection and the stored method. Slot 3 stays empty,
    // which is why loops over this array have to test for null.
    const std::pair<int, const char*> methods[] = {{1, "道路中心線と河川中心線の交点で道路の接線方向"},
                                                   {2, "道路中心線とＡ１，Ａ２を結ぶ方向"},
                                                   {4, "Ａ１に対する交角"}};
    for (const auto& [index, caption] : methods) {
      OptGDirection[static_cast<size_t>(index)] = new QRadioButton(QString::fromUtf8(caption), Frame1);
      connect(OptGDirection[static_cast<size_t>(index)], &QRadioButton::toggled, this, [this](bool on) {
        if (!on) return;
        Input_Control_Keta();
        markChanged();
      });
    }
    // Titles 1 to 4 belong to method 1, 5 to 7 to method 2 and 8 to 13 to method 4, matching the
    // ranges in Input_Control_Keta.
    const char* titles[14] = {"",     "接線交角", "度", "分", "秒",
                              "桁方向線の道路中心からのパラペットライン上距離（左側を正）",
                              "A1側", "A2側",
                              "桁方向線の道路中心からのパラペットライン上距離（左側を正）",
                              "A1側", "A1側との交角", "度", "分", "秒"};
    for (int i = 1; i <= 13; ++i) lblKeta[static_cast<size_t>(i)] = label(titles[i], Frame1);
    // Boxes 1 to 3 are the angle of method 1, 4 and 5 the two offsets of method 2, 6 the offset
    // and 7 to 9 the angle of method 4.
    const int lengths[10] = {0, 3, 2, 4, 10, 10, 10, 3, 2, 4};
    for (int i = 1; i <= 9; ++i)
      txtKeta[static_cast<size_t>(i)] = NewBox(Frame1, lengths[i], std::max(lengths[i], 3) + 1);
    const auto row = [](std::initializer_list<QWidget*> items) {
      auto* line = new QHBoxLayout;
      line->addSpacing(24);
      for (QWidget* w : items) line->addWidget(w);
      line->addStretch();
      return line;
    };
    grid->addWidget(OptGDirection[1], 0, 0);
    grid->addLayout(row({lblKeta[1], txtKeta[1], lblKeta[2], txtKeta[2], lblKeta[3], txtKeta[3], lblKeta[4]}), 1, 0);
    grid->addWidget(OptGDirection[2], 2, 0);
    grid->addLayout(row({lblKeta[5]}), 3, 0);
    grid->addLayout(row({lblKeta[6], txtKeta[4], lblKeta[7], txtKeta[5]}), 4, 0);
    grid->addWidget(OptGDirection[4], 5, 0);
    grid->addLayout(row({lblKeta[8]}), 6, 0);
    grid->addLayout(row({lblKeta[9], txtKeta[6]}), 7, 0);
    grid->addLayout(row({lblKeta[10], txtKeta[7], lblKeta[11], txtKeta[8], lblKeta[12], txtKeta[9], lblKeta[13]}), 8, 0);
    auto* pageLayout = new QVBoxLayout(pages[3]);
    pageLayout->addWidget(Frame1);
    pageLayout->addStretch();
  }

  // Slot 0 is empty in this array, hence the test before connecting.
  for (QLineEdit* box : txtCondition)
    if (box) connect(box, &QLineEdit::textChanged, this, [this] { markChanged(); });
  for (auto* group : {&txtShoe[1], &txtShoe[2], &txtPara[0], &txtPara[1], &txtFooting[0], &txtFooting[1], &txtL1,
                      &txtR1, &txtL2, &txtR2, &txtRound[1], &txtRound[2], &txtRound[3], &txtRound[4]})
    connect(*group, &QLineEdit::textChanged, this, [this] { markChanged(); });
  for (QLineEdit* box : txtParapet) connect(box, &QLineEdit::textChanged, this, [this] { markChanged(); });
  for (QLineEdit* box : txtKeta)
    if (box) connect(box, &QLineEdit::textChanged, this, [this] { markChanged(); });
  connect(SSTab_conditions, &TabStrip::click, this, [this](int) { Input_Control_All(); });
}

// ---- Loading ----

void frmpelux::Form_Load() {
  // Stands for the whole filling of the controls and is taken back only at the end, after the
  // change flag has been cleared.
  loading_ = true;
  SetBusyCursor(11);
  if (parentForm_) parentForm_->hide();
  // A step back from 1 or 2 ends at 1, so the form opens on the line names.
  change_form_mode(1);
  layout_objects();
  CenterForm(this);
  section_length = 0;
  first_activate = 1;
  // The defaults go in first and the stored record over them, so boxes of methods that the record
  // does not use still show a sensible start.
  Init_Input_Values();
  if (LibraryBound()) {
    // The block is chosen before the record is read, because GETPELUXTP takes no block name.
    TextArg block(brigName_, kNameBytes);
    qx().USEBRIG(block.data());
  }
  if (get_peluxdata_tp()) {
    ShowPeluxRecord();
    // A name picked beforehand decides which line the form opens at: the lowest-numbered box with
    // that name, compared without outer blanks. It stays pending for Form_Activate to use.
    PickedName& picked = guiState().pickedName;
    if (picked.pending) {
      for (int k = 1; k <= 23; ++k) {
        if (txtLine[static_cast<size_t>(k)]->text().trimmed() != picked.name.trimmed()) continue;
        SSTab_linename->setTab(kLines[k].page);
        setLine_Index(static_cast<int16_t>(k));
        break;
      }
    }
  }
  // Brings the number into 1 to 23 and draws the sketches for the first time, also when no name
  // was picked or no record could be read.
  setLine_Index(Line_Index());
  SetBusyCursor(0);
  // Filling the boxes runs their change handlers. Clearing the flag earlier would make the form
  // ask about entries that the user never made.
  data_changed = 0;
  loading_ = false;
}

void frmpelux::Init_Input_Values() {
  // The design texts, then the blanks of the entry boxes.
  for (auto* box : {txtPara[0], txtPara[1], txtFooting[0], txtFooting[1], txtL1, txtR1, txtL2, txtR2})
    box->setText(QStringLiteral("0"));
  for (QLineEdit* box : txtCondition)
    if (box) box->clear();
  for (QLineEdit* box : txtShoe)
    if (box) box->clear();
  for (QLineEdit* box : txtRound)
    if (box) box->clear();
  for (QLineEdit* box : txtKeta)
    if (box) box->clear();
  // Only after the loop above, which would clear it again. This is the degrees box of method 4, so
  // the default is a right angle.
  txtKeta[7]->setText(QStringLiteral("90"));
  // The two abutments start with different decisions: A1 by the wall front, A2 by the footing
  // front.
  cobKettei[0]->setCurrentIndex(0);
  cobKettei[1]->setCurrentIndex(1);
  // The first box of each group of three is the degrees, so each footing angle starts as 90
  // degrees, 0 minutes, 0 seconds.
  for (int i = 0; i < 12; ++i) txtParapet[static_cast<size_t>(i)]->setText(i % 3 == 0 ? QStringLiteral("90") : QStringLiteral("0"));
  // In the order of kLines. All 23 names differ, so the defaults pass Check_Duplicate_Lines as
  // they stand.
  const char* initial[24] = {"",   "CL", "L1", "L2", "RCL", "R1",  "R2", "G",   "G1",  "G2",  "A1", "K1",
                             "B1", "A2", "K2", "B2", "PB1", "F1",  "F1L", "F1R", "PB2", "F2", "F2L", "F2R"};
  for (int k = 1; k <= 23; ++k) txtLine[static_cast<size_t>(k)]->setText(QString::fromLatin1(initial[k]));
}

void frmpelux::layout_objects() {
  // Both steps share one place; the buttons stand under it at the right.
  const QSize area = SSTab_linename->sizeHint().expandedTo(SSTab_conditions->sizeHint());
  // Both strips get the greater width and the greater height of the two, so the window keeps its
  // size when the step changes.
  SSTab_linename->setFixedSize(area);
  SSTab_conditions->setFixedSize(area);
  adjustSize();
}

bool frmpelux::get_peluxdata_tp() {
  if (!LibraryBound()) return false;
  ::PeluxRecord library{};
  // A block without an input reads as the library's empty record.
  BlockRecord block{};
  TextArg name(brigName_, kNameBytes);
  // A block counts as having an input also when GETBRIG fails; GETPELUXTP then decides, and its
  // failure ends in false. Only a block read successfully without the flag gets the empty record.
  const bool stored = qx().GETBRIG(name.data(), &block) != 0 || (block.flag & kBridgeLengthFlag);
  if (stored) {
    if (qx().GETPELUXTP(&library) != 0) return false;
  } else {
    qx().CLEARPELUXDATA(&library);
  }
  // Reached only with a valid library record, so record_ keeps its former contents whenever false
  // is returned.
  ConvertPeluxData(record_, library, 1);
  return true;
}

// Writes to the block currently chosen in the library. The direction argument 2 converts from the
// form's record to the library's, 1 the other way.
bool frmpelux::put_peluxdata_tp() {
  ::PeluxRecord library{};
  ConvertPeluxData(record_, library, 2);
  return LibraryBound() && qx().PUTPELUXTP(&library) == 0;
}

// Tells whether storing can be left out because the library already holds the same values. A wrong
// "false" costs only one store too many, so errors are answered with it.
bool frmpelux::PeluxHeldAsGathered() {
  BlockRecord block{};
  TextArg name(brigName_, kNameBytes);
  if (qx().GETBRIG(name.data(), &block) == 0 && !(block.flag & kBridgeLengthFlag)) return false;
  ::PeluxRecord held{}, gathered{};
  if (qx().GETPELUXTP(&held) != 0) return false;
  // Converted into a zeroed record, so that bytes the conversion does not write have a known value
  // in the comparison.
  ConvertPeluxData(record_, gathered, 2);
  // The bytes that carry no field are left out.
  for (::PeluxRecord* r : {&held, &gathered}) {
    std::memset(r->reserved, 0, sizeof r->reserved);
    r->padding1 = r->padding2 = r->padding3 = 0;
  }
  // Compares bytes and not numbers: 0.0 and -0.0 count as different, which merely leads to a
  // store.
  return std::memcmp(&held, &gathered, sizeof held) == 0;
}

// Takes the record through the library's form so that CLEARPELUXDATA can reset it, then converts
// it back. Without a library the values just go there and back.
bool frmpelux::Clear_Struct() {
  ::PeluxRecord library{};
  ConvertPeluxData(record_, library, 2);
  if (LibraryBound()) qx().CLEARPELUXDATA(&library);
  ConvertPeluxData(record_, library, 1);
  return true;
}

// ---- The record and the controls ----

void frmpelux::ShowPeluxRecord() {
  PeluxGuiRecord& r = record_;
  for (int k = 1; k <= 23; ++k) {
    // Names are stored padded to a fixed width. The blanks are taken off, because the padded text
    // would fill the box to its limit and leave no room for typing.
    QString name = *NameField(r, k);
    while (name.endsWith(QLatin1Char(' '))) name.chop(1);
    txtLine[static_cast<size_t>(k)]->setText(name);
  }
  // An unusable method is replaced in the record itself, before it serves as an index into the
  // options.
  if (r.abutDirectionMethod < 1 || r.abutDirectionMethod > 5) r.abutDirectionMethod = 1;
  SetOption(optAbutDirection[static_cast<size_t>(r.abutDirectionMethod)]);
  // Only the boxes of the stored method are filled; those of the other methods keep the texts of
  // Init_Input_Values.
  switch (r.abutDirectionMethod) {
    case 2:
      if (r.riverLineSide < 1 || r.riverLineSide > 3) r.riverLineSide = 2;
      SetOption(optRiverLine[static_cast<size_t>(r.riverLineSide)]);
      break;
    case 3:
      txtCondition[1]->setText(GeneralText(r.abutStationNo));
      txtCondition[2]->setText(GeneralText(r.abutStationRem));
      SetAngleBoxes(txtCondition, 3, r.abutCrossAngle);
      break;
    // Methods 4 and 5 share the same two angles in the record but have boxes of their own, 6 to 11
    // and 12 to 17.
    case 4:
      SetAngleBoxes(txtCondition, 6, r.abutAngleA1);
      SetAngleBoxes(txtCondition, 9, r.abutAngleA2);
      break;
    case 5:
      SetAngleBoxes(txtCondition, 12, r.abutAngleA1);
      SetAngleBoxes(txtCondition, 15, r.abutAngleA2);
      break;
    default: break;
  }
  txtShoe[1]->setText(GeneralText(r.shoeSeatWidthA1));
  txtShoe[2]->setText(GeneralText(r.shoeSeatWidthA2));
  txtPara[0]->setText(PlainText(r.parapetThicknessA1));
  txtPara[1]->setText(PlainText(r.parapetThicknessA2));
  txtFooting[0]->setText(PlainText(r.footingFrontLengthA1));
  // The distance is shown in either mode, although only mode 1 is named after it. A mode other
  // than 0 or 1 leaves the options as they are.
  const auto side = [](int32_t mode, std::array<QRadioButton*, 2>& options, QLineEdit* distance, double value) {
    if (mode == 0 || mode == 1) SetOption(options[static_cast<size_t>(mode)]);
    distance->setText(PlainText(value));
  };
  side(r.footingLeftModeA1, optFootingL1, txtL1, r.footingLeftDistA1);
  side(r.footingRightModeA1, optFootingR1, txtR1, r.footingRightDistA1);
  txtFooting[1]->setText(PlainText(r.footingFrontLengthA2));
  side(r.footingLeftModeA2, optFootingL2, txtL2, r.footingLeftDistA2);
  side(r.footingRightModeA2, optFootingR2, txtR2, r.footingRightDistA2);
  SetAngleBoxes(txtParapet, 0, r.footingLeftAngleA1);
  SetAngleBoxes(txtParapet, 3, r.footingRightAngleA1);
  SetAngleBoxes(txtParapet, 6, r.footingLeftAngleA2);
  SetAngleBoxes(txtParapet, 9, r.footingRightAngleA2);
  // Stored code 0 is option 4 and code 12 is option 3; 1 and 2 are the same on both sides. Another
  // code selects nothing.
  switch (r.roundMode) {
    case 0: SetOption(optRound[4]); break;
    case 1:
      SetOption(optRound[1]);
      cboCondition[1]->setEditText(RoundValueText(r.bridgeLengthRound));
      cboCondition[2]->setEditText(RoundValueText(r.parapetStationRound));
      break;
    case 2:
      SetOption(optRound[2]);
      cboCondition[3]->setEditText(RoundValueText(r.girderLengthRound));
      break;
    case 12:
      SetOption(optRound[3]);
      txtRound[1]->setText(GeneralText(r.givenStationNoA1));
      txtRound[2]->setText(GeneralText(r.givenStationRemA1));
      txtRound[3]->setText(GeneralText(r.givenStationNoA2));
      txtRound[4]->setText(GeneralText(r.givenStationRemA2));
      break;
    default: break;
  }
  for (int i = 0; i < 2; ++i) {
    const int32_t mode = i == 0 ? r.decideModeA1 : r.decideModeA2;
    // A mode outside the list leaves the default entry selected.
    if (mode >= 0 && mode < cobKettei[static_cast<size_t>(i)]->count()) cobKettei[static_cast<size_t>(i)]->setCurrentIndex(mode);
  }
  // A method other than 1, 2 and 4 (only from a data file) selects none.
  switch (r.girderDirectionMethod) {
    case 1:
      SetOption(OptGDirection[1]);
      SetAngleBoxes(txtKeta, 1, r.girderAngle);
      break;
    case 2:
      SetOption(OptGDirection[2]);
      txtKeta[4]->setText(GeneralText(r.girderOffsetA1));
      txtKeta[5]->setText(GeneralText(r.girderOffsetA2));
      break;
    case 4:
      SetOption(OptGDirection[4]);
      txtKeta[6]->setText(GeneralText(r.girderOffsetA1));
      SetAngleBoxes(txtKeta, 7, r.girderAngle);
      break;
    default: break;
  }
}

// Changes only what the pages show for the chosen methods, so record_ must already hold the stored
// input, or a cleared one, when this is called.
void frmpelux::GatherPeluxRecord() {
  PeluxGuiRecord& r = record_;
  for (int k = 1; k <= 23; ++k) *NameField(r, k) = Name5(txtLine[static_cast<size_t>(k)]->text());
  const int abut = Selected_Option_Index(optAbutDirection);
  // With no option on, the method read from the stored record is kept.
  if (abut >= 0) r.abutDirectionMethod = abut;
  switch (abut) {
    case 2:
      if (const int side = Selected_Option_Index(optRiverLine); side >= 0) r.riverLineSide = side;
      break;
    case 3:
      r.abutStationNo = ReadInteger(txtCondition[1]->text());
      r.abutStationRem = ReadReal(txtCondition[2]->text());
      r.abutCrossAngle = AngleOf(txtCondition, 3);
      break;
    case 4:
      r.abutAngleA1 = AngleOf(txtCondition, 6);
      r.abutAngleA2 = AngleOf(txtCondition, 9);
      break;
    case 5:
      r.abutAngleA1 = AngleOf(txtCondition, 12);
      r.abutAngleA2 = AngleOf(txtCondition, 15);
      break;
    default: break;
  }
  r.shoeSeatWidthA1 = ReadReal(txtShoe[1]->text());
  r.shoeSeatWidthA2 = ReadReal(txtShoe[2]->text());
  r.parapetThicknessA1 = ReadReal(txtPara[0]->text());
  r.footingFrontLengthA1 = ReadReal(txtFooting[0]->text());
  // When neither option is on, the stored mode stays.
  const auto side = [](const std::array<QRadioButton*, 2>& options, int32_t& mode) {
    if (options[0]->isChecked())
      mode = 0;
    else if (options[1]->isChecked())
      mode = 1;
  };
  side(optFootingL1, r.footingLeftModeA1);
  r.footingLeftDistA1 = ReadReal(txtL1->text());
  side(optFootingR1, r.footingRightModeA1);
  r.footingRightDistA1 = ReadReal(txtR1->text());
  r.parapetThicknessA2 = ReadReal(txtPara[1]->text());
  r.footingFrontLengthA2 = ReadReal(txtFooting[1]->text());
  side(optFootingL2, r.footingLeftModeA2);
  r.footingLeftDistA2 = ReadReal(txtL2->text());
  side(optFootingR2, r.footingRightModeA2);
  r.footingRightDistA2 = ReadReal(txtR2->text());
  r.footingLeftAngleA1 = AngleOf(txtParapet, 0);
  r.footingRightAngleA1 = AngleOf(txtParapet, 3);
  r.footingLeftAngleA2 = AngleOf(txtParapet, 6);
  r.footingRightAngleA2 = AngleOf(txtParapet, 9);
  // Indexed by option number: option 3 is stored as 12 and option 4, no rounding, as 0. The test
  // for a negative index below guards the case of no selection.
  const int32_t roundCodes[5] = {0, 1, 2, 12, 0};
  const int round = Selected_Option_Index(optRound);
  if (round >= 0) r.roundMode = roundCodes[round];
  switch (round) {
    case 1:
      r.bridgeLengthRound = ReadReal(cboCondition[1]->currentText());
      r.parapetStationRound = ReadReal(cboCondition[2]->currentText());
      break;
    case 2: r.girderLengthRound = ReadReal(cboCondition[3]->currentText()); break;
    case 3:
      r.givenStationNoA1 = ReadInteger(txtRound[1]->text());
      r.givenStationRemA1 = ReadReal(txtRound[2]->text());
      r.givenStationNoA2 = ReadInteger(txtRound[3]->text());
      r.givenStationRemA2 = ReadReal(txtRound[4]->text());
      break;
    default: break;
  }
  r.decideModeA1 = cobKettei[0]->currentIndex();
  r.decideModeA2 = cobKettei[1]->currentIndex();
  // Gives 1, 2 or 4, the value stored; all three set the same line kind beside their own fields.
  const int girder = Selected_Option_Index(OptGDirection);
  if (girder >= 0) r.girderDirectionMethod = girder;
  switch (girder) {
    case 1:
      r.girderLineKind = 2;
      r.girderAngle = AngleOf(txtKeta, 1);
      break;
    case 2:
      r.girderLineKind = 2;
      r.girderOffsetA1 = ReadReal(txtKeta[4]->text());
      r.girderOffsetA2 = ReadReal(txtKeta[5]->text());
      break;
    case 4:
      r.girderLineKind = 2;
      r.girderOffsetA1 = ReadReal(txtKeta[6]->text());
      r.girderAngle = AngleOf(txtKeta, 7);
      break;
    default: break;
  }
}

// ---- The current line and the sketches ----

int16_t frmpelux::Line_Index() const { return static_cast<int16_t>(std::clamp<int>(lineIndex_, 1, 23)); }

// Keeps the number as given, even outside 1 to 23; Line_Index() is what limits it for use as an
// index. Ends by drawing the sketches again, as the red line has changed.
void frmpelux::setLine_Index(int16_t k) {
  lineIndex_ = k;
  const QString title = k >= 1 && k <= 23 ? lblLineTitle[static_cast<size_t>(k)]->text() : QString();
  // Read by cmdLineSetting_Click: a centre line must be an independent line, so the question about
  // its kind is left out.
  centre_line_flag = title == QStringLiteral("河川中心線") || title == QStringLiteral("道路中心線");
  Line_Border_Control();
}

PeluxSketch* frmpelux::sketchOf(int k) const {
  if (k < 1 || k > 23) return nullptr;
  return kLines[k].page == 0 ? picRoadRiver : kLines[k].page == 1 ? picLineNameMod : picAbut;
}

bool frmpelux::Line_Set(int k, const QByteArray& lineList) const {
  const QString text = txtLine[static_cast<size_t>(k)]->text();
  // A blank name is never a line, even if the list should contain a blank slot.
  if (Name5(text).trimmed().isEmpty()) return false;
  // Made into bytes of the same fixed width as a slot, so the comparison needs no trimming.
  const QByteArray name = FitAnsi(Name5(text), kNameBytes);
  // Slot by slot: a name found only across two slots is no line.
  for (int at = 0; at + kNameBytes <= lineList.size(); at += kNameBytes)
    if (lineList.mid(at, kNameBytes) == name) return true;
  return false;
}

// Renews all three sketches. The list of names is fetched once and then searched for each of the
// 23 boxes; without a library it stays empty and all lines appear as not defined.
void frmpelux::Line_Border_Control() {
  QByteArray lineList;
  int32_t count = 0;
  if (LibraryBound()) GetAllNames(true, lineList, count);
  // Only the first "count" slots are filled with names; what follows them must not take part in
  // the search.
  lineList = lineList.left(count * kNameBytes);
  std::array<bool, 24> defined{};
  std::array<QString, 24> names{};
  for (int k = 1; k <= 23; ++k) {
    defined[static_cast<size_t>(k)] = Line_Set(k, lineList);
    names[static_cast<size_t>(k)] = txtLine[static_cast<size_t>(k)]->text();
  }
  const int current = lineIndex_;
  for (PeluxSketch* sketch : {picRoadRiver, picLineNameMod, picAbut}) sketch->redraw(defined, current, names);
}

void frmpelux::sketchMouseUp(PeluxSketch* sketch, int button, double x, double y) {
  if (button != 1) return;
  // The line is made current before the double click is acted on, because cmdLineSetting_Click
  // opens the definition of the current line.
  if (const int k = sketch->hitTest(x, y); k != 0) focusLine(k);
  if (sketch == picRoadRiver && road_river_dblclick == 1) {
    // Cleared before the click, which may open another form, so that a later release does not
    // trigger it again.
    road_river_dblclick = 0;
    cmdLineSetting->click();
  }
}

void frmpelux::focusLine(int k) {
  QLineEdit* box = txtLine[static_cast<size_t>(k)];
  // Where focus is gained, the event filter runs lineBoxFocused; the direct call below covers the
  // case where it is not.
  box->setFocus(Qt::MouseFocusReason);
  // The focus step runs also where the window is not active.
  if (!box->hasFocus()) lineBoxFocused(k);
}

void frmpelux::lineBoxFocused(int k) {
  // The picked name is offered to the box first, since setLine_Index then draws the sketches with
  // the texts of the boxes.
  TakePickedName(txtLine[static_cast<size_t>(k)]);
  setLine_Index(static_cast<int16_t>(k));
}

// ---- The steps ----

void frmpelux::change_form_mode(int32_t direction) {
  // Direction 1 goes back and any other value forward; the result stays within 1 and 2, so
  // repeated calls do no harm.
  wizard_step = direction == 1 ? std::max(wizard_step - 1, 1) : std::min(wizard_step + 1, 2);
  SSTab_linename->setVisible(wizard_step == 1);
  SSTab_conditions->setVisible(wizard_step == 2);
  command_prev->setEnabled(wizard_step == 2);
  command_next->setText(wizard_step == 2 ? QStringLiteral("計算開始") : QStringLiteral("次へ >"));
}

// Switches the listed controls off and then only those of the visible page on again, narrowed by
// that page's own method. The parapet and footing boxes are not among them and keep their state.
void frmpelux::Input_Control_All() {
  SetEnabled(optAbutDirection, false);
  SetEnabled(txtCondition, false);
  SetEnabled(optRiverLine, false);
  SetEnabled(txtShoe, false);
  SetEnabled(optRound, false);
  SetEnabled(cboCondition, false);
  SetEnabled(txtRound, false);
  SetEnabled(OptGDirection, false);
  SetEnabled(txtKeta, false);
  switch (SSTab_conditions->Tab()) {
    case 0:
      SetEnabled(optAbutDirection, true);
      SetEnabled(txtCondition, true);
      SetEnabled(optRiverLine, true);
      // Comes after the general enabling, because it takes away the fields that the chosen method
      // does not use.
      Input_Control_Abut();
      break;
    case 1: SetEnabled(txtShoe, true); break;
    case 2:
      SetEnabled(optRound, true);
      SetEnabled(cboCondition, true);
      SetEnabled(txtRound, true);
      Input_Control_Round();
      break;
    case 3:
      SetEnabled(OptGDirection, true);
      SetEnabled(txtKeta, true);
      Input_Control_Keta();
      break;
    default: break;
  }
}

// Leaves the options themselves alone and enables only what the chosen method reads. Method 1
// needs no further entry, so everything stays off for it.
void frmpelux::Input_Control_Abut() {
  frmRiverLine->setEnabled(false);
  SetEnabled(optRiverLine, false);
  SetEnabled(lblAbutTitle, false);
  lblSecLen->setEnabled(false);
  SetEnabled(txtCondition, false);
  switch (Selected_Option_Index(optAbutDirection)) {
    case 2:
      frmRiverLine->setEnabled(true);
      SetEnabled(optRiverLine, true);
      break;
    case 3:
      SetRange(lblAbutTitle, 1, 7, true);
      SetRange(txtCondition, 1, 5, true);
      lblSecLen->setEnabled(true);
      break;
    case 4:
      SetRange(lblAbutTitle, 8, 15, true);
      SetRange(txtCondition, 6, 11, true);
      break;
    case 5:
      SetRange(lblAbutTitle, 16, 23, true);
      SetRange(txtCondition, 12, 17, true);
      break;
    default: break;
  }
}

// Works like Input_Control_Abut for the rounding page. Option 4 has no values of its own.
void frmpelux::Input_Control_Round() {
  SetEnabled(cboCondition, false);
  SetEnabled(lblRound, false);
  SetEnabled(lblSecLenRound, false);
  SetEnabled(txtRound, false);
  SetEnabled(cobKettei, false);
  switch (Selected_Option_Index(optRound)) {
    case 1: SetRange(cboCondition, 1, 2, true); SetRange(lblRound, 1, 2, true); break;
    case 2: cboCondition[3]->setEnabled(true); lblRound[3]->setEnabled(true); break;
    case 3:
      SetEnabled(txtRound, true);
      SetRange(lblRound, 4, 9, true);
      SetEnabled(lblSecLenRound, true);
      break;
    default: break;
  }
  // The way each abutment is decided applies to every rounding option, so these lists are enabled
  // again whatever is chosen.
  SetEnabled(cobKettei, true);
  lblRound[10]->setEnabled(true);
  lblRound[11]->setEnabled(true);
}

// Method 1 uses an angle, method 2 two offsets, method 4 an offset and an angle; with no option
// on, all fields stay off.
void frmpelux::Input_Control_Keta() {
  SetEnabled(lblKeta, false);
  SetEnabled(txtKeta, false);
  switch (Selected_Option_Index(OptGDirection)) {
    case 1: SetRange(lblKeta, 1, 4, true); SetRange(txtKeta, 1, 3, true); break;
    case 2: SetRange(lblKeta, 5, 7, true); SetRange(txtKeta, 4, 5, true); break;
    case 4: SetRange(lblKeta, 8, 13, true); SetRange(txtKeta, 6, 9, true); break;
    default: break;
  }
}

// ---- The checks ----

int16_t frmpelux::Check_Duplicate_Lines(QString& messages) const {
  int16_t result = 0;
  for (int i = 1; i <= 23; ++i) {
    const QString a = txtLine[static_cast<size_t>(i)]->text();
    // Empty boxes are not duplicates of one another; a missing name is reported by the checks that
    // follow.
    if (a.isEmpty()) continue;
    for (int j = i + 1; j <= 23; ++j) {
      if (txtLine[static_cast<size_t>(j)]->text() != a) continue;
      result = -1;
      const QString finding = QStringLiteral("ライン ") + a + QStringLiteral(" が重複しています。");
      // A name in three boxes makes three pairs but is reported only once.
      if (!messages.contains(finding)) AddFinding(messages, finding);
    }
  }
  return result;
}

namespace {

// The findings of a name that is no usable line; false when there was one.
bool NameFindings(int16_t check, const QString& title, const QString& text, QString& messages) {
  // Only negative codes are handled. 0 (no such line yet) and 1 (a line) return true, since their
  // meaning differs between the two callers.
  switch (check) {
    case -1: AddFinding(messages, title + QStringLiteral("のライン名を入力して下さい。")); return false;
    case -2: AddFinding(messages, QStringLiteral("ライン ") + text + QStringLiteral(" は、クロスとして設定されています。")); return false;
    case -3: AddFinding(messages, QStringLiteral("予測できないエラーです。(MODULE1:GETALLLINE)")); return false;
    default: return true;
  }
}

}  // namespace

// These six lines must already exist. The two centre lines must in addition be independent and
// carry stations. All six are gone through before returning, so one message box lists everything.
int16_t frmpelux::Check_Road_River_Lines(QString& messages) {
  int16_t result = 0;
  for (int i = 1; i <= 6; ++i) {
    const QString text = txtLine[static_cast<size_t>(i)]->text();
    const QString title = lblLineTitle[static_cast<size_t>(i)]->text();
    const int16_t check = CheckLineName(text);
    // Here an unknown name is a fault, while Check_Bridge_Lines accepts it.
    if (check == 0) AddFinding(messages, QStringLiteral("ライン ") + text + QStringLiteral(" は設定済のラインではありません。"));
    if (check != 1) {
      NameFindings(check, title, text, messages);
      result = -1;
      continue;
    }
    int16_t kind = 0;
    QString message;
    if (GetDataKind(kind, Name5(text), message) < 0) {
      AddFinding(messages, message);
      result = -1;
      continue;
    }
    // The left and right lines are done at this point; only the centre lines need the tests below.
    if (title != QStringLiteral("道路中心線") && title != QStringLiteral("河川中心線")) continue;
    if (kind != 1 && kind != 4) {
      AddFinding(messages, QStringLiteral("ライン ") + text + QStringLiteral(" は設定済の独立線ではありません。"));
      result = -1;
      continue;
    }
    TextArg name(Name5(text), kNameBytes);
    int32_t element = 0, number = 0, interval = 0;
    double remainder = 0;
    // A nonzero answer is taken to mean that the line has no stations. Of the values read, only
    // the interval is used.
    if (qx().GETSTAL(name.data(), &element, &number, &interval, &remainder) != 0) {
      AddFinding(messages, QStringLiteral("ライン ") + text + QStringLiteral(" に測点を設定して下さい。"));
      result = -1;
      continue;
    }
    // Kept from the road's centre line only. The second step shows it and tests the remainders of
    // stations against it. It may be negative.
    if (title == QStringLiteral("道路中心線")) section_length = interval;
  }
  return result;
}

int16_t frmpelux::Check_Bridge_Lines(QString& messages) const {
  int16_t result = 0;
  for (int i = 7; i <= 23; ++i) {
    const QString text = txtLine[static_cast<size_t>(i)]->text();
    const int16_t check = CheckLineName(text);
    // A name not yet in use is welcome: these lines come out of the calculation.
    if (check == 0) continue;
    if (!NameFindings(check, lblLineTitle[static_cast<size_t>(i)]->text(), text, messages)) {
      result = -1;
      continue;
    }
    // An existing line may be used again only if it stems from a bridge-length input; a line
    // defined in any other way would otherwise be replaced.
    int16_t kind = 0;
    QString message;
    if (GetDataKind(kind, Name5(text), message) < 0) {
      AddFinding(messages, message);
      result = -1;
    } else if (kind != kBridgeLengthLine) {
      AddFinding(messages, QStringLiteral("ライン ") + text + QStringLiteral(" は、橋長決定以外で既に設定されているラインです。"));
      result = -1;
    }
  }
  return result;
}

int16_t frmpelux::Check_Conditions(QString& messages) const {
  // The result is found by comparing the text before and after, so a test has only to add its
  // finding to count as a failure.
  const QString before = messages;
  // Once set it stays set for the following sections too: an unreadable abutment angle in section
  // 1 also holds back the range test of the girder angle in section 4.
  bool formatFailed = false;
  const auto text = [](const QLineEdit* box) { return FieldCopy(box); };
  const auto cond = [&](int i) { return text(txtCondition[static_cast<size_t>(i)]); };
  // The remainder of a station against the section distance (its sign
  // gives the direction of the stations only).
  const auto remainderFits = [this](const QString& remainder) {
    // Strictly smaller: with a section distance of 20, or of -20, a remainder of 19.999 fits and
    // 20 does not. With a distance of 0 nothing fits.
    return std::fabs(Val(remainder)) < std::fabs(static_cast<double>(section_length));
  };

  // 1 The abutment direction.
  switch (Selected_Option_Index(optAbutDirection)) {
    case 3: {
      bool ok = FormatPasses(cond(1), QStringLiteral("I"), QStringLiteral("道路測点の測点番号"), messages);
      ok = FormatPasses(cond(2), QStringLiteral("F"), QStringLiteral("道路測点の単距離"), messages) && ok;
      ok = AngleFormats(cond(3), cond(4), cond(5), QStringLiteral("道路測点との交角"), messages) && ok;
      if (!ok) formatFailed = true;
      // Range tests only make sense for readable numbers; without this a mistyped field would be
      // reported twice.
      if (!formatFailed) {
        if (!remainderFits(cond(2)))
          AddFinding(messages, QStringLiteral("道路測点の単距離は、区間距離より小さい値でなければなりません。"));
        CheckAngleGroup(cond(3), cond(4), cond(5), {QStringLiteral("道路測点との交角"), QStringLiteral("交角")}, messages);
      }
      break;
    }
    case 4:
    case 5: {
      const bool girder = Selected_Option_Index(optAbutDirection) == 4;
      // Methods 4 and 5 ask for the same pair of angles in different boxes. For method 5, A1 is in
      // 12 to 14 and A2 in 15 to 17.
      const int first = girder ? 6 : 12;
      const QString stem = girder ? QStringLiteral("桁方向に対する ") : QStringLiteral("道路中心線に対する ");
      bool ok = AngleFormats(cond(first), cond(first + 1), cond(first + 2), stem + QStringLiteral("A1側角度"), messages);
      ok = AngleFormats(cond(first + 3), cond(first + 4), cond(first + 5), stem + QStringLiteral("A2側角度"), messages) && ok;
      if (!ok) formatFailed = true;
      if (!formatFailed) {
        CheckAngleGroup(cond(first), cond(first + 1), cond(first + 2), {stem + QStringLiteral("A1側角度"), QStringLiteral("角度")}, messages);
        CheckAngleGroup(cond(first + 3), cond(first + 4), cond(first + 5),
                        {stem + QStringLiteral("A2側角度"), QStringLiteral("角度")}, messages);
      }
      break;
    }
    default: break;
  }

  // 2 The shoe seat widths.
  for (int i = 1; i <= 2; ++i) {
    const QString caption = i == 1 ? QStringLiteral("A1側支承座幅") : QStringLiteral("A2側支承座幅");
    const QString value = text(txtShoe[static_cast<size_t>(i)]);
    // Zero and an empty box are accepted; the sign is tested only when the format is right.
    if (FormatPasses(value, QStringLiteral("F"), caption, messages) && Val(value) < 0)
      AddFinding(messages, caption + QStringLiteral("にプラスの値を入力して下さい。"));
  }

  // 3 The rounding.
  switch (Selected_Option_Index(optRound)) {
    // Only the values of the chosen option are tested, so a wrong entry under another option does
    // not hold up the calculation.
    case 1:
      RoundingValuePasses(cboCondition[1]->currentText(), QStringLiteral("橋長丸め値"), messages);
      RoundingValuePasses(cboCondition[2]->currentText(), QStringLiteral("パラペット測点丸め値"), messages);
      break;
    case 2: RoundingValuePasses(cboCondition[3]->currentText(), QStringLiteral("桁長丸め値"), messages); break;
    case 3: {
      const char* captions[5] = {"", "パラペット前面 A1測点の測点番号", "パラペット前面 A1測点の単距離",
                                 "パラペット前面 A2測点の測点番号", "パラペット前面 A2測点の単距離"};
      for (int i = 1; i <= 4; ++i) {
        const QString caption = QString::fromUtf8(captions[i]);
        const QString value = text(txtRound[static_cast<size_t>(i)]);
        // Odd boxes hold station numbers and must be integers, even ones hold remainders.
        if (FormatPasses(value, i % 2 ? QStringLiteral("I") : QStringLiteral("F"), caption, messages) && Val(value) < 0)
          AddFinding(messages, caption + QStringLiteral("にプラス値を入力して下さい。"));
      }
      if (!remainderFits(text(txtRound[2])))
        AddFinding(messages, QStringLiteral("Ａ１測点の単距離は、区間距離より小さい値でなければなりません。"));
      if (!remainderFits(text(txtRound[4])))
        AddFinding(messages, QStringLiteral("Ａ２測点の単距離は、区間距離より小さい値でなければなりません。"));
      // Compared as numbers, so "05" and "5" are the same station. Both number and remainder have
      // to match for the finding.
      if (Val(txtRound[1]->text()) == Val(txtRound[3]->text()) && Val(txtRound[2]->text()) == Val(txtRound[4]->text()))
        AddFinding(messages, QStringLiteral("Ａ１測点とＡ２測点は、異なる測点でなければなりません。"));
      break;
    }
    default: break;
  }

  // 4 The girder direction.
  const auto keta = [&](int i) { return text(txtKeta[static_cast<size_t>(i)]); };
  switch (Selected_Option_Index(OptGDirection)) {
    case 1:
      // A failed format sets the flag, and the range test is then left out, as for the abutment
      // angles.
      if (!AngleFormats(keta(1), keta(2), keta(3), QStringLiteral("接線交角"), messages)) formatFailed = true;
      if (!formatFailed)
        CheckAngleGroup(keta(1), keta(2), keta(3), {QStringLiteral("接線交角"), QStringLiteral("角度")}, messages);
      break;
    // Offsets may have either sign, since the left side counts as positive; only their format is
    // tested.
    case 2: {
      bool ok = FormatPasses(keta(4), QStringLiteral("F"), QStringLiteral("Ａ１側桁方向線の距離"), messages);
      ok = FormatPasses(keta(5), QStringLiteral("F"), QStringLiteral("Ａ２側桁方向線の距離"), messages) && ok;
      if (!ok) formatFailed = true;
      break;
    }
    case 4: {
      bool ok = FormatPasses(keta(6), QStringLiteral("F"), QStringLiteral("Ａ１側桁方向線の距離"), messages);
      ok = AngleFormats(keta(7), keta(8), keta(9), QStringLiteral("Ａ１側との交角"), messages) && ok;
      if (!ok) formatFailed = true;
      if (!formatFailed)
        CheckAngleGroup(keta(7), keta(8), keta(9), {QStringLiteral("A1側との交角"), QStringLiteral("角度")}, messages);
      break;
    }
    default: break;
  }

  // 5 The footing angles to the parapet: their form only.
  const char* prefixes[4] = {"A1側　フーチング左位置の", "A1側　フーチング右位置の", "A2側　フーチング左位置の",
                             "A2側　フーチング右位置の"};
  // Box i belongs to prefix i / 3, and its remainder tells the part: box 7 is the minutes of the
  // left footing at A2, so it must be an integer.
  for (int i = 0; i < 12; ++i)
    FormatPasses(text(txtParapet[static_cast<size_t>(i)]), i % 3 == 2 ? QStringLiteral("F") : QStringLiteral("I"),
                 QString::fromUtf8(prefixes[i / 3]) + QStringLiteral("パラペットとなす角"), messages);

  // 6 The footing distances, whatever their option.
  const std::pair<QLineEdit*, int> distances[] = {{txtL1, 0}, {txtL2, 2}, {txtR1, 1}, {txtR2, 3}};
  // The number beside each box selects its prefix, so the findings come in the order left then
  // right, A1 before A2 within each.
  for (const auto& [box, prefix] : distances)
    FormatPasses(text(box), QStringLiteral("F"),
                 QString::fromUtf8(prefixes[prefix]) + QStringLiteral("中心線からのパラペット土距離"), messages);
  return messages != before ? -1 : 0;
}

// ---- The calculation ----

int16_t frmpelux::Calc_Bridge_Length() {
  // All failures return -1 and leave it to the caller to keep the form open.
  if (!LibraryBound()) return -1;
  TextArg block(brigName_, kNameBytes);
  // Chosen before reading, as the record calls work on the library's current block.
  qx().USEBRIG(block.data());
  // The block's input as stored, where it has one: what the pages do not
  // take (the values of the methods not chosen) stays as it is.
  if (!get_peluxdata_tp()) Clear_Struct();
  // Must follow the reading: it writes the entries over the stored input and leaves the rest of
  // the record alone.
  GatherPeluxRecord();
  // The block is chosen once more directly before the comparison and the store, which take no
  // block name either.
  qx().USEBRIG(block.data());
  // An input that the library already holds unchanged is not stored again; only a store that is
  // needed and fails ends the calculation here.
  if (!PeluxHeldAsGathered() && !put_peluxdata_tp()) return -1;
  // From here the record is stored: the plan view follows it whatever the
  // listing's steps do.
  MDIForm1* window = MDIForm1::instance();
  // The row count is optional: without a window or its callback it is 0.
  int32_t rows = window && window->TxtEditorPageRows ? window->TxtEditorPageRows() : 0;
  // 0 becomes 20 and 5000 becomes 1000.
  rows = std::clamp(rows, kFewestRows, kMostRows);
  int16_t result = 0;
  int32_t mode = 0;
  // The order matters and the chain stops at the first failure. Only a negative value of
  // CALCCOORDINATE counts as one here, whereas the other two fail on anything but 0.
  if (qx().PUTWRITEFILELSTROWS(&rows) != 0 || qx().CALCLINECATEGORY(&mode) != 0 || qx().CALCCOORDINATE() < 0)
    result = -1;
  FollowStoredChange(PlanView().ViewDrawn ? 1 : 0);
  return result;
}

// ---- Buttons ----

void frmpelux::command_next_Click() {
  SetBusyCursor(11);
  QString messages;
  if (wizard_step != 2) {
    // Duplicates are looked for first; while there are any, the checks that ask the library about
    // each name do not run.
    bool passed = Check_Duplicate_Lines(messages) == 0;
    if (passed) {
      // Both checks are called before either result is looked at, so that one message box holds
      // the findings of both.
      const int16_t roads = Check_Road_River_Lines(messages);
      const int16_t bridge = Check_Bridge_Lines(messages);
      passed = roads == 0 && bridge == 0;
    }
    if (passed) {
      // A number that is not negative gets a leading blank in place of the sign: 20 is shown as "
      // 20" and -20 as "-20".
      const QString caption = (section_length >= 0 ? QStringLiteral(" ") : QString()) + QString::number(section_length);
      lblSecLen->setText(caption);
      lblSecLenRound[1]->setText(caption);
      lblSecLenRound[2]->setText(caption);
      change_form_mode(2);
      SSTab_conditions->setFocus();
      ClearPickedName();
      guiState().lastInputControl = nullptr;
      // The second step has just become visible; its fields are enabled according to the page and
      // options now selected.
      Input_Control_All();
      SetBusyCursor(0);
      return;
    }
  } else {
    if (Check_Conditions(messages) == 0) {
      // After a failure the form stays open with its entries, and the user can try again.
      if (Calc_Bridge_Length() != 0) {
        SetBusyCursor(0);
        return;
      }
      if (MDIForm1* window = MDIForm1::instance()) {
        // Set before the sheet is opened, which looks up its block through this name.
        window->setBrigName(brigName_);
        window->PELUXResultFormShow();
      }
      // The entries are stored by now, so closeEvent must not ask whether to discard them.
      leaveAgreed_ = true;
      close();
      SetBusyCursor(0);
      return;
    }
  }
  SetBusyCursor(0);
  if (!messages.isEmpty()) ShowMessage(kPeluxCaption, messages, MsgIcon::Exclamation);
}

// Only the visible step changes; the entries of the second step remain in their boxes.
void frmpelux::command_prev_Click() { change_form_mode(1); }

bool frmpelux::MayDiscardEntries() const {
  // With nothing changed there is nothing to lose and the question is left out.
  return data_changed != 1 ||
         ShowMessage(kPeluxCaption,
                     QStringLiteral("データが入力されましたが、このまま橋長決定計算を終了してよろしいですか？\r\n"
                                    "終了する場合、今回入力した橋長決定計算のデータは無効となります。"),
                     MsgIcon::Question, MsgButtons::OkCancel, 2) == MsgAnswer::Ok;
}

void frmpelux::command_close_Click() {
  if (!MayDiscardEntries()) return;
  // Without this closeEvent would put the same question a second time.
  leaveAgreed_ = true;
  guiState().lastInputControl = nullptr;
  close();
}

void frmpelux::cmdLineSetting_Click() {
  // Works on the current line, so whoever triggers this button has to set the line first.
  const QString name = txtLine[static_cast<size_t>(Line_Index())]->text();
  switch (CheckLineName(name)) {
    case 1: {
      int16_t kind = 0;
      QString message;
      if (GetDataKind(kind, Name5(name), message) >= 0) {
        OpenDefinitionForm(kind, name, this);
        // Opening a definition counts as a change even when nothing is altered in it, so closing
        // the form asks first.
        data_changed = 1;
      } else {
        ShowMessage(kRoadRiverPage, message, MsgIcon::Exclamation);
      }
      return;
    }
    case 0: {
      // A centre line keeps this answer without being asked, because Check_Road_River_Lines
      // accepts only independent lines there.
      MsgAnswer answer = MsgAnswer::Yes;
      if (!centre_line_flag)
        answer = ShowMessage(kRoadRiverPage, QLatin1Char('"') + name + QStringLiteral("\" は独立ラインですか？"),
                             MsgIcon::Question, MsgButtons::YesNoCancel);
      if (answer == MsgAnswer::Cancel) return;
      // Yes opens the definition of an independent line, kind 1; No opens kind 2.
      OpenDefinitionForm(answer == MsgAnswer::Yes ? 1 : 2, name, this);
      data_changed = 1;
      return;
    }
    case -1: Warn(kPeluxCaption, QStringLiteral("ライン名を入力して下さい。")); return;
    case -2: Warn(kPeluxCaption, QStringLiteral("このラインは扱うことができません。")); return;
    default: return;
  }
}

void frmpelux::Warn(const QString& title, const QString& text) const { ShowMessage(title, text, MsgIcon::Exclamation); }

// ---- Events ----

void frmpelux::Form_Activate() {
  // Lines may have been defined while another window was active, so the sketches are drawn afresh
  // each time.
  Line_Border_Control();
  // Only for the first activation that finds a picked name waiting. Later names are taken when a
  // line box gets the focus.
  if (first_activate == 1 && guiState().pickedName.pending && isVisible()) {
    const int k = Line_Index();
    txtLine[static_cast<size_t>(k)]->setFocus(Qt::OtherFocusReason);
    // Setting the focus normally takes the name through the event filter. If it is still pending,
    // for instance because the box had the focus already, the step is run directly.
    if (guiState().pickedName.pending) lineBoxFocused(k);
    guiState().pickedName.pending = false;
    first_activate = 0;
  }
}

void frmpelux::changeEvent(QEvent* event) {
  // The event comes on losing the activation as well as on gaining it, hence the test for the
  // active window. While the form is closing nothing more is drawn.
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && !closing_) Form_Activate();
  QWidget::changeEvent(event);
}

bool frmpelux::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // Hidden for the definition dialog it opened, the form may still be given
  // the activation and the focus back from the closed question; its focus
  // steps would take or drop the name handed over to that dialog.
  if (type == QEvent::FocusIn && !isVisible()) return QWidget::eventFilter(watched, event);
  // Line boxes and their titles are dealt with first and leave the function here, so the general
  // focus handling further down never sees them.
  for (int k = 1; k <= 23; ++k) {
    if (watched == txtLine[static_cast<size_t>(k)]) {
      if (type == QEvent::FocusIn) lineBoxFocused(k);
      // The name may have been changed while the box had the focus, so whether it is a defined
      // line is looked up again.
      if (type == QEvent::FocusOut && !closing_) Line_Border_Control();
      // Only the first page has the setting button, so a double click on the other pages does
      // nothing more.
      if (type == QEvent::MouseButtonDblClick && SSTab_linename->Tab() == 0) cmdLineSetting->click();
      return QWidget::eventFilter(watched, event);
    }
    if (watched == lblLineTitle[static_cast<size_t>(k)]) {
      if (type == QEvent::MouseButtonRelease) {
        // Needed beside focusLine: if the box has the focus already, no focus event comes and the
        // current line would stay as it was.
        setLine_Index(static_cast<int16_t>(k));
        focusLine(k);
      }
      if (type == QEvent::MouseButtonDblClick && SSTab_linename->Tab() == 0) cmdLineSetting->click();
      return QWidget::eventFilter(watched, event);
    }
  }
  if (type == QEvent::FocusIn) {
    auto* widget = qobject_cast<QWidget*>(watched);
    const bool roundOrGirder =
        std::find(optRound.begin(), optRound.end(), widget) != optRound.end() ||
        std::find(OptGDirection.begin(), OptGDirection.end(), widget) != OptGDirection.end();
    if (widget == picRoadRiver) {
      // The sketch drops a pending name like other controls, but it is not noted as the last input
      // control.
      ClearPickedName();
      return QWidget::eventFilter(watched, event);
    }
    // The option groups of rounding and girder leave a picked name pending.
    if (!roundOrGirder) ClearPickedName();
    guiState().lastInputControl = widget;
    // Reaching a tab bar by keyboard refreshes what belongs to its pages, the enabled fields here
    // and the sketches below.
    if (widget == SSTab_conditions->tabBar()) Input_Control_All();
    if (widget == SSTab_linename->tabBar()) Line_Border_Control();
  }
  return QWidget::eventFilter(watched, event);
}

void frmpelux::closeEvent(QCloseEvent* event) {
  // The close box, and the main window closing its forms, would discard the
  // entries as "閉じる" does: they ask its question first.
  if (!leaveAgreed_ && !MayDiscardEntries()) {
    // Ignoring the event keeps the form open with all its entries.
    event->ignore();
    return;
  }
  leaveAgreed_ = true;
  // From now on activation and focus changes, which closing itself causes, no longer redraw the
  // sketches.
  closing_ = true;
  // The control noted there may belong to this form, which is deleted after closing.
  guiState().lastInputControl = nullptr;
  // The parent form was hidden in Form_Load and comes back here; without one the main window is
  // brought to the front.
  if (parentForm_) {
    parentForm_->show();
  } else if (MDIForm1* window = MDIForm1::instance()) {
    window->activateWindow();
  }
  BlockDialogClosed();
  event->accept();
}

void RegisterPelux(MDIForm1& window) {
  window.registerBlockDialog(QStringLiteral("FRMPELUX"), PerBlockOpener<frmpelux>(kPeluxFormName));
}

}  // namespace qxgui
