/*
 * Edits a line set through the crossing of a line and a cross, turned by a signed angle from the
 * perpendicular of the cross. Boxes 1 to 3 hold the names and boxes 4 to 6 the unsigned degrees,
 * minutes and seconds, while the sign lives in the option buttons and in Sign. The base class runs
 * load and confirm; the overrides here check the boxes, write the names and the signed angle parts
 * to Gset, and split them again on loading. Sign has to be settled in CheckEmptyBoxes before
 * FillSlots multiplies by it.
 */
#include "addlines/frm_k_suichoku.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

#include "foundation/angle_entry.h"
#include "foundation/definition_sketch.h"
#include "foundation/messages.h"
#include "foundation/utilities.h"

namespace qxgui {

namespace {

// The three angle marks between the perpendicular and the line to set.
constexpr int kAngleMarks[] = {41, 42, 43};
constexpr int kSketchWidth = 300, kSketchHeight = 168;

// The cross ③ upright, the crossing line ② slanting through the circled
// crossing point, the perpendicular of the cross across it and the line to
// set ① rising to the right by +θ; the caption of the angle under them.
void DrawSketch(DefinitionSketch& s) {
  const double x = 120, y = 80;
  // The slope of 30 degrees, about 0.577. The red line therefore ends 110 to the right of the
  // crossing at y = 80 - 63.5 = 16.5, inside the sketch; subtracting from y moves a point up.
  const double rise = std::tan(M_PI / 6);
  s.addLine(5, 20, y, 280, y);
  s.addLine(3, x, 12, x, 140);
  s.addLine(2, x - 30, y + 30 * std::tan(M_PI / 3), x + 40, y - 40 * std::tan(M_PI / 3));
  s.addLine(1, x - 80, y + 80 * rise, x + 110, y - 110 * rise, DefinitionSketch::kRed);
  s.addCircle(0, x, y, 4);
  // The arc of the angle, in three pieces at radius 60.
  constexpr double kRadius = 60;
  // Each piece is a chord over 10 degrees. The first runs from (180, 80) to about (179.1, 69.6),
  // and the third ends on the red line at 30 degrees.
  for (int i = 0; i < 3; ++i) {
    const double a = M_PI / 6 * i / 3, b = M_PI / 6 * (i + 1) / 3;
    s.addLine(kAngleMarks[i], x + kRadius * std::cos(a), y - kRadius * std::sin(a), x + kRadius * std::cos(b),
              y - kRadius * std::sin(b));
  }
  s.addText(x + 64, y - 26, QStringLiteral("+θ°"));
  s.addText(200, y + 4, QStringLiteral("ｸﾛｽに垂直なﾗｲﾝ"));
  s.addText(x + 112, y - 110 * rise - 16, QStringLiteral("①"));
  s.addText(x + 4, 0, QStringLiteral("③"));
  s.addText(x - 48, 126, QStringLiteral("②"));
  s.addText(4, 150, QStringLiteral("+θ°ｸﾛｽに垂直なﾗｲﾝからの角度：④"));
}

}  // namespace

// The 9 is the GSET kind written to the record. It is not the data kind 14 under which the dialog
// is registered, so the two numbers must not be swapped.
frmKSuichoku::frmKSuichoku(QWidget* owner)
    : AdditionalLineForm(owner, QStringLiteral("frmKSuichoku"), QStringLiteral("交点でクロスに垂直"), 9) {
  BuildControls();
  Clear_Input();
  Option1[1]->setChecked(true);
  Sign = 1;
  // Reset after Clear_Input, so the form starts without a changed name whatever emptying the boxes
  // did.
  NameChanged = 0;
  LastName.clear();
}

void frmKSuichoku::BuildControls() {
  addBox(1, NameBox({1}));
  addBox(2, LineBox({2}));
  addBox(3, CrossBox({3}));
  const std::vector<int> marks(std::begin(kAngleMarks), std::end(kAngleMarks));
  const struct {
    int width;
    const char* type;
  } angleBoxes[] = {{3, "I"}, {2, "I"}, {4, "F"}};
  // The order degrees, minutes, seconds is relied on elsewhere: BoxLeft takes index - 4 as the
  // angle part, and FillSlots stores box 4 + i in V[i].
  for (int i = 0; i < 3; ++i) {
    BoxRule rule = NumberBox(angleBoxes[i].width, marks, QString::fromLatin1(angleBoxes[i].type));
    // Every box of this dialog takes a picked name, the angle boxes too.
    rule.pick = Pick::Take;
    addBox(4 + i, rule);
  }
  addCommandButtons();
  auto* group = new QButtonGroup(this);
  for (int i = 1; i <= 2; ++i) {
    Option1[i] = new QRadioButton(i == 1 ? QStringLiteral("＋") : QStringLiteral("－"), this);
    Option1[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
    group->addButton(Option1[i]);
    onClick(Option1[i], QStringLiteral("Option1_Click"), [this, i] { Option1_Click(i); });
    onEnter(Option1[i], QStringLiteral("Option1_GotFocus"), [this] {
      LoadOnButtonFocus();
      ClearPickedName();
    });
  }

  QWidget* frame = makeSketch(kSketchWidth, kSketchHeight);
  DrawSketch(*sketch());

  auto* grid = new QGridLayout;
  const char16_t* labels[] = {u"①設定ライン名:", u"②交点用ライン名:", u"③交点用クロス名:"};
  for (int i = 1; i <= 3; ++i) {
    grid->addWidget(new QLabel(QString::fromUtf16(labels[i - 1]), this), i - 1, 0);
    grid->addWidget(Text1(i), i - 1, 1, Qt::AlignLeft);
  }
  auto* angle = new QHBoxLayout;
  angle->addWidget(new QLabel(QStringLiteral("④①ﾗｲﾝとの角度："), this));
  angle->addWidget(new QLabel(QStringLiteral("("), this));
  angle->addWidget(Option1[1]);
  angle->addWidget(Option1[2]);
  angle->addWidget(new QLabel(QStringLiteral("）"), this));
  const char16_t* units[] = {u"度", u"分", u"秒"};
  for (int i = 0; i < 3; ++i) {
    angle->addWidget(Text1(4 + i));
    angle->addWidget(new QLabel(QString::fromUtf16(units[i]), this));
  }
  angle->addStretch();

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (int i = 1; i <= 3; ++i) buttons->addWidget(Command2[i]);
  buttons->addStretch();

  auto* layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->addWidget(frame, 0, Qt::AlignHCenter);
  layout->addLayout(grid);
  layout->addLayout(angle);
  layout->addLayout(buttons);
  setTabOrderOf({Text1(1), Text1(2), Text1(3), Option1[1], Option1[2], Text1(4), Text1(5), Text1(6), Command2[1],
                 Command2[2], Command2[3]});
}

void frmKSuichoku::Option1_Click(int index) {
  // The sign is taken from the state of the buttons, not from index.
  if (Option1[1]->isChecked()) {
    Sign = 1;
  } else if (Option1[2]->isChecked()) {
    Sign = -1;
  }
  Q_UNUSED(index);
}

bool frmKSuichoku::BoxLeft(int index) {
  // The name boxes keep the frame's handling, which notes a name left in box 1; only the angle
  // boxes are checked here.
  if (index <= 3) return AdditionalLineForm::BoxLeft(index);
  const QString message = AngleBoxMessage(Text1(index)->text(), static_cast<AnglePart>(index - 4));
  if (message.isEmpty()) return true;
  Warn(message);
  BringToFront();
  return false;
}

// ---- Confirm ----

QString frmKSuichoku::EmptyText(int index) const {
  switch (index) {
    case 1: return QStringLiteral("設定ﾗｲﾝ名が未入力です。");
    case 2: return QStringLiteral("交点用ﾗｲﾝ名が未入力です。");
    default: return QStringLiteral("交点用ｸﾛｽ名が未入力です。");
  }
}

bool frmKSuichoku::CheckEmptyBoxes() {
  // Only the names: an empty angle box counts as 0.
  for (int i = 1; i <= 3; ++i) {
    QString text = Text1(i)->text();
    if (CheckInputText(text, QStringLiteral("A")) != kCheckEmpty) continue;
    Warn(EmptyText(i));
    MoveFocus(Text1(i));
    return false;
  }
  // Read from the buttons again at each confirm because FillSlots sets Sign to 0 when it refuses
  // an angle. Without this, a corrected angle would be multiplied by 0 on the next try.
  Sign = Option1[1]->isChecked() ? 1 : -1;
  return true;
}

bool frmKSuichoku::CheckSameNames() {
  const struct {
    int a, b;
    const char16_t* message;
    int focus;
  } pairs[] = {{1, 2, u"設定ﾗｲﾝと交点用ﾗｲﾝは異なる名称でなければいけません。", 2},
               {3, 1, u"交点用ｸﾛｽと設定ﾗｲﾝは異なる名称でなければいけません。", 3},
               {3, 2, u"交点用ｸﾛｽと交点用ﾗｲﾝは異なる名称でなければいけません。", 2}};
  // The first equal pair ends the check, so only one message appears. The fields are compared, not
  // the boxes, which is why Confirm copies the boxes first.
  for (const auto& pair : pairs) {
    if (field(pair.a) != field(pair.b)) continue;
    Warn(QString::fromUtf16(pair.message));
    MoveFocus(Text1(pair.focus));
    return false;
  }
  return true;
}

bool frmKSuichoku::CheckAngleParts(const QString& degrees, const QString& minutes, const QString& seconds) {
  // A local sign serves as the answer: it starts at 1 and is 0 after a refused entry, and the
  // member Sign is not touched here.
  int16_t sign = 1;
  CheckAngleEntry(sign, degrees, minutes, seconds);
  return sign != 0;
}

bool frmKSuichoku::FillSlots() {
  if (!CheckAngleParts(Text1(4)->text(), Text1(5)->text(), Text1(6)->text())) {
    Sign = 0;
    return false;
  }
  SetNameSlot(Gset.L1, 1, field(2));
  SetNameSlot(Gset.C1, 1, field(3));
  for (int i = 0; i < 3; ++i) {
    double value = 0;
    if (!ReadNumber(4 + i, value)) return false;
    // Every part carries the sign, since the degrees alone could lose it: minus 0° 30' 0" is
    // stored with -30 in V[1]. If a later box fails, the parts already written stay in Gset, but
    // Confirm stops before Put.
    Gset.V[static_cast<size_t>(i)] = value * Sign;
  }
  return true;
}

// ---- Load ----

void frmKSuichoku::FillFromRecord() {
  const QString name = NameField(RTrim(Text1(1)->text()));
  const QString line = NameField(NameSlot(Gset.L1, 1)), cross = NameField(NameSlot(Gset.C1, 1));
  // The sign is taken from the whole angle, not from the degrees. With 0, -30, 0 the sum is -0.5,
  // so Sign becomes -1 and the boxes show 0, 30, 0. A zero angle counts as plus.
  const double whole = Gset.V[0] + Gset.V[1] / 60 + Gset.V[2] / 3600;
  Sign = whole >= 0 ? 1 : -1;
  const QString texts[] = {name, line, cross, NumberText(std::fabs(Gset.V[0]), NumberForm::Print),
                           NumberText(std::fabs(Gset.V[1]), NumberForm::Print),
                           NumberText(std::fabs(Gset.V[2]), NumberForm::Print)};
  for (int i = 1; i <= 6; ++i) {
    Text1(i)->setText(texts[i - 1]);
    // The fields are set along with the boxes, so both hold the loaded values before any confirm.
    setField(i, texts[i - 1]);
  }
  Option1[Sign == 1 ? 1 : 2]->setChecked(true);
}

}  // namespace qxgui
