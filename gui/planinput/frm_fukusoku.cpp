/*
 * Lets the user edit the extended station settings of one line: how stations are displayed, the
 * breaks in their numbering and the valid ranges tied to pairs of lines. The constructor only
 * builds the controls; Load must follow, because it sizes the arrays in loaded_ that Ok later
 * relies on, and fills the boxes from the extension waiting in the line form or else from the
 * library. Ok reads the boxes into fresh arrays, checks them, compares them with what is stored
 * and hands a StationExtensionRecord to the line form, whose Put writes it to the library.
 * Confirming and cancelling both end in Leave, which closes and so deletes the form.
 */
#include "planinput/frm_fukusoku.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "foundation/byte_text.h"
#include "foundation/call_layer.h"
#include "foundation/field_checks.h"
#include "foundation/grid_commands.h"
#include "foundation/gui_state.h"
#include "foundation/library_binding.h"
#include "foundation/message_box.h"
#include "foundation/messages.h"
#include "foundation/runtime.h"
#include "foundation/utilities.h"
#include "mainwindow/mdi_form1.h"
#include "planinput/frm_dokuritu.h"

namespace qxgui {

namespace {

const QString kFukusokuCaption = QStringLiteral("測点拡張設定");
const QString kFukusokuNameLengthMsg = QStringLiteral("設定する名称は半角５文字まで、全角２文字までです。");

// The breaks and valid ranges of a station record as its cards hold them:
// the breaks in use, the ranges with a name (the library writes no other),
// a distance as its field of ten columns writes it.
struct StationBreakArrays {
  // References, not copies: the arrays must outlive the struct, which Ok builds as a temporary
  // inside the comparison.
  const std::vector<int32_t>& kinds;
  const std::vector<int32_t>& beginNo;
  const std::vector<double>& beginDistance;
  const std::vector<int32_t>& endNo;
  const std::vector<double>& endDistance;
};
struct StationRangeArrays {
  // The names are packed without separators, five bytes each, so name k starts at byte 5 * k; the
  // other arrays use the same k.
  const QByteArray& left;
  const QByteArray& right;
  const std::vector<int32_t>& beginNo;
  const std::vector<double>& beginDistance;
  const std::vector<int32_t>& endNo;
  const std::vector<double>& endDistance;
};
// Gives one text for the display mode, one a break and one a named range, so two records can be
// compared by what would be written. Slots beyond the counts and ranges without names do not make
// a difference.
QStringList StationExtensionCards(int32_t displayMode, const StationBreakArrays& b, int32_t breakCount,
                                  const StationRangeArrays& r, int32_t rangeCount) {
  QStringList cards{QString::number(displayMode)};
  // The count is raised to 0 before the cast, as a negative one would become a huge size_t; the
  // array size bounds it from above.
  for (size_t k = 0; k < size_t(std::max(breakCount, 0)) && k < b.kinds.size(); ++k)
    cards << QStringLiteral("STAL0 %1 %2 %3 %4 %5")
                 .arg(b.kinds[k])
                 .arg(b.beginNo[k])
                 .arg(Form10Text(b.beginDistance[k]))
                 .arg(b.endNo[k])
                 .arg(Form10Text(b.endDistance[k]));
  for (size_t k = 0; k < size_t(std::max(rangeCount, 0)) && k < r.beginNo.size(); ++k) {
    const QByteArray left = r.left.mid(int(5 * k), 5), right = r.right.mid(int(5 * k), 5);
    // A range is left out only when both names are blank; one name is enough to keep it in the
    // comparison.
    if (left.trimmed().isEmpty() && right.trimmed().isEmpty()) continue;
    // Names go in as hex, so their code page bytes compare exactly ("AB" and three blanks give
    // 4142202020) and no percent sign in a name can be taken for a placeholder by the later arg
    // calls.
    cards << QStringLiteral("STAL1 %1 %2 %3 %4 %5 %6")
                 .arg(QString::fromLatin1(left.toHex()), QString::fromLatin1(right.toHex()))
                 .arg(r.beginNo[k])
                 .arg(Form10Text(r.beginDistance[k]))
                 .arg(r.endNo[k])
                 .arg(Form10Text(r.endDistance[k]));
  }
  return cards;
}

}  // namespace

// Works on local copies because the library takes pointers to writable data and this method is
// const. The library's result is passed on unchanged; Ok takes 0 as stored.
int32_t StationExtensionRecord::Put() const {
  TextArg name = TextArg::name(line);
  int32_t m = mode, breaks = breakCount, ranges = rangeCount;
  std::vector<int32_t> k = kinds, b = beginNo, e = endNo, rb = rBeginNo, re = rEndNo;
  std::vector<double> bd = beginDistance, ed = endDistance, rbd = rBeginDistance, red = rEndDistance;
  QByteArray l = left, r = right;
  return qx().PUTFUKUSUSTAL1(name.data(), &m, k.data(), b.data(), bd.data(), e.data(), ed.data(), &breaks, l.data(),
                             r.data(), rb.data(), rbd.data(), re.data(), red.data(), &ranges);
}

// Only the result of the query counts here; the values read are thrown away. The name is first
// fitted to five columns, as Load does for the name it keeps.
bool frmFukusoku::StationsStored(const QString& lineName) {
  TextArg line = TextArg::name(FitName5(lineName));
  int32_t element = 0, number = 0, interval = 0;
  double remainder = 0;
  return qx().GETSTAL(line.data(), &element, &number, &interval, &remainder) == 0;
}

// The lead goes straight in front of the fixed text, so it has to be a finished sentence or empty.
void frmFukusoku::StationsNotStoredMsg(const QString& lead) {
  ShowMessage(kFukusokuCaption,
              lead + QStringLiteral("ラインの測点設定がまだ確定されていません。"
                                    "先に独立ﾗｲﾝを確定してから測点拡張設定を行ってください。"),
              MsgIcon::Exclamation);
}

frmFukusoku::frmFukusoku(frmDokuritu* parent) : QWidget(parent, Qt::Dialog | Qt::WindowMinMaxButtonsHint), ParentForm(parent) {
  // Closing deletes the form, so nothing may use it once the close has been processed.
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("frmFukusoku"));
  setWindowTitle(kFukusokuCaption);
  auto* layout = new QVBoxLayout(this);
  auto* nameRow = new QHBoxLayout;
  nameRow->addWidget(new QLabel(QStringLiteral("測線名"), this));
  lblname = new QLabel(this);
  nameRow->addWidget(lblname);
  nameRow->addStretch();
  layout->addLayout(nameRow);
  auto* display = new QGroupBox(QStringLiteral("測点の表示方法"), this);
  auto* dl = new QHBoxLayout(display);
  OptIssec[0] = new QRadioButton(QStringLiteral("測点番号＋単距離"), display);
  OptIssec[1] = new QRadioButton(QStringLiteral("測点距離"), display);
  for (int i = 0; i < 2; ++i) {
    dl->addWidget(OptIssec[i]);
    // The clicked signal comes from the user only, not from setChecked in Load, so displayChanged_
    // stays false while the form is being filled.
    connect(OptIssec[i], &QRadioButton::clicked, this, [this, i] {
      loaded_.mode = i;
      displayChanged_ = true;
    });
  }
  layout->addWidget(display);

  // A box as wide as its field that takes whatever is typed: what the field
  // cannot hold is refused, never cut (a station number or a name cut to
  // five characters, or a distance to ten, would be another one).
  auto numberBox = [](QWidget* owner, int width) {
    auto* box = new QLineEdit(owner);
    FitBoxWidth(box, width);
    return box;
  };
  // A station: its number "@" the section distance "+" its single distance.
  auto station = [this](QWidget* owner, QLineEdit* number, QLineEdit* distance) {
    auto* row = new QHBoxLayout;
    row->addWidget(number);
    row->addWidget(new QLabel(QStringLiteral("@"), owner));
    auto* section = new QLabel(owner);
    section->setObjectName(QStringLiteral("lblsectionlen"));
    // Each station adds its section label to this list, for breaks and ranges alike; Load writes
    // the same section length into all of them.
    lblsectionlen.push_back(section);
    row->addWidget(section);
    row->addWidget(new QLabel(QStringLiteral("+"), owner));
    row->addWidget(distance);
    row->addStretch();
    return row;
  };
  auto* breaks = new QGroupBox(QStringLiteral("ブレーキの設定"), this);
  auto* bl = new QGridLayout(breaks);
  ChkStal0 = new QCheckBox(QStringLiteral("ブレーキを設定する"), breaks);
  // Ticking the box from code does not emit clicked, which is why Load calls ChkStal0_Click itself
  // after setting it.
  connect(ChkStal0, &QCheckBox::clicked, this, [this] { ChkStal0_Click(); });
  bl->addWidget(ChkStal0, 0, 0, 1, 3);
  bl->addWidget(new QLabel(QStringLiteral("起点側から見た測点"), breaks), 1, 0);
  bl->addWidget(new QLabel(QStringLiteral("終点側から見た測点"), breaks), 1, 1);
  const QStringList kinds{QStringLiteral("測点重複区間では起点側から見た測点を優先する"),
                          QStringLiteral("測点重複区間では終点側から見た測点を優先する"),
                          QStringLiteral("全て起点側から見た測点で入力する"),
                          QStringLiteral("全て終点側から見た測点で入力する")};
  // Break rows count from 0 and start at grid row 2, below the check box and the headings; the
  // range rows further down count from 1.
  for (int i = 0; i < kBreakRows; ++i) {
    txtibstno0[i] = numberBox(breaks, 5);
    txtbseclen0[i] = numberBox(breaks, 10);
    txtiestno0[i] = numberBox(breaks, 5);
    txteseclen0[i] = numberBox(breaks, 10);
    CmbIsbr0[i] = new QComboBox(breaks);
    // The position in this list is the kind number that Ok stores, 0 to 3, so the order of the
    // texts must not change.
    CmbIsbr0[i]->addItems(kinds);
    CmbIsbr0[i]->setToolTip(QStringLiteral("高さ、クロス設定などで入力する測点距離から位置を決めるための条件"));
    bl->addLayout(station(breaks, txtibstno0[i], txtbseclen0[i]), i + 2, 0);
    bl->addLayout(station(breaks, txtiestno0[i], txteseclen0[i]), i + 2, 1);
    bl->addWidget(CmbIsbr0[i], i + 2, 2);
  }
  layout->addWidget(breaks);

  auto* ranges = new QGroupBox(QStringLiteral("有効範囲"), this);
  auto* rl = new QGridLayout(ranges);
  ChkStal1 = new QCheckBox(QStringLiteral("測点の有効範囲を指定する"), ranges);
  connect(ChkStal1, &QCheckBox::clicked, this, [this] { ChkStal1_Click(); });
  rl->addWidget(ChkStal1, 0, 0, 1, 7);
  // Headings: the pair of lines, then the range of stations from the start
  // side to the end side.
  rl->addWidget(new QLabel(QStringLiteral("ラインの組"), ranges), 1, 1, 1, 4, Qt::AlignCenter);
  rl->addWidget(new QLabel(QStringLiteral("測点の有効範囲"), ranges), 1, 5, 1, 2, Qt::AlignCenter);
  rl->addWidget(new QLabel(QStringLiteral("起点側"), ranges), 2, 5, Qt::AlignCenter);
  rl->addWidget(new QLabel(QStringLiteral("終点側"), ranges), 2, 6, Qt::AlignCenter);
  rl->setColumnStretch(7, 1);
  const QStringList marks{QStringLiteral("①"), QStringLiteral("②"), QStringLiteral("③"), QStringLiteral("④")};
  // Row i sits at grid row i + 2, the first one at 3. The marks are fetched by i - 1, so more
  // range rows than marks would run past that list.
  for (int i = 1; i <= kRangeRows; ++i) {
    txtlname[i] = numberBox(ranges, 5);
    txtrname[i] = numberBox(ranges, 5);
    txtibstno[i] = numberBox(ranges, 5);
    txtbseclen[i] = numberBox(ranges, 10);
    txtiestno[i] = numberBox(ranges, 5);
    txteseclen[i] = numberBox(ranges, 10);
    const int row = i + 2;
    rl->addWidget(new QLabel(marks.at(i - 1), ranges), row, 0);
    rl->addWidget(new QLabel(QStringLiteral("左"), ranges), row, 1);
    rl->addWidget(txtlname[i], row, 2);
    rl->addWidget(new QLabel(QStringLiteral("右"), ranges), row, 3);
    rl->addWidget(txtrname[i], row, 4);
    rl->addLayout(station(ranges, txtibstno[i], txtbseclen[i]), row, 5);
    rl->addLayout(station(ranges, txtiestno[i], txteseclen[i]), row, 6);
  }
  layout->addWidget(ranges);
  auto* buttons = new QHBoxLayout;
  // The index is what Command1_Click receives: 1 confirms, 2 cancels.
  Command1[1] = new QPushButton(QStringLiteral("確定"), this);
  Command1[2] = new QPushButton(QStringLiteral("取消"), this);
  for (int i = 1; i <= 2; ++i) {
    buttons->addWidget(Command1[i]);
    connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
  }
  layout->addLayout(buttons);
  InstallFocusSteps();
}

// Comes last in the constructor because it needs the boxes and buttons to exist already.
void frmFukusoku::InstallFocusSteps() {
  auto* checks = new FieldChecks(this);
  checks->setCancelButton(Command1[2]);
  checks->setEnterMovesFocus(true);
  // Entering a number box trims its text and drops any picked name, so a name picked for another
  // box cannot end up here. The inner lambda copies the box pointer, as it runs long after this
  // function has returned.
  const auto enter = [checks](QLineEdit* box) {
    checks->onEnter(box, [box] {
      box->setText(box->text().trimmed());
      ClearPickedName();
    });
  };
  // A station number is five columns of its break or range card.
  const auto stationNumber = [checks, &enter](QLineEdit* box, const QString& field) {
    checks->addWholeNumber(box, kFiveColumnLowest, kFiveColumnHighest, WholeNumberRangeText(field));
    enter(box);
  };
  const auto distance = [checks, &enter](QLineEdit* box) {
    checks->add(box, QStringLiteral("F"));
    enter(box);
  };
  for (int i = 0; i < kBreakRows; ++i) {
    stationNumber(txtibstno0[i], QStringLiteral("起点側から見た測点番号"));
    stationNumber(txtiestno0[i], QStringLiteral("終点側から見た測点番号"));
    distance(txtbseclen0[i]);
    distance(txteseclen0[i]);
  }
  for (int i = 1; i <= kRangeRows; ++i) {
    stationNumber(txtibstno[i], QStringLiteral("起点側測点番号"));
    stationNumber(txtiestno[i], QStringLiteral("終点側測点番号"));
    distance(txtbseclen[i]);
    distance(txteseclen[i]);
    // The names take a picked name; their check accepts every text (OK checks them).
    for (QLineEdit* box : {txtlname[i], txtrname[i]}) {
      checks->add(box, QStringLiteral("A"));
      // Unlike the number boxes, these take the picked name on entry instead of discarding it.
      checks->onEnter(box, [box] { TakePickedName(box); });
    }
  }
  for (int i = 1; i <= 2; ++i) checks->onEnter(Command1[i], [] { ClearPickedName(); });
}

// Prepares the arrays first, then takes the settings from one of two sources and shows them. The
// sizes set here are also those of the buffers the library fills, so they have to be in place
// before it is called.
void frmFukusoku::Load() {
  // The break arrays by the break limit the library runs with, the range
  // arrays and name texts by the range limit (5 bytes a name).
  maxst0_ = std::clamp<int32_t>(guiState().limits.maxst0, 1, kBreakRows);
  maxst1_ = kRangeRows;
  // The break arrays get one element more than there are usable rows: a limit of 1 gives two. The
  // range arrays get exactly one for each row.
  const size_t breaks = static_cast<size_t>(maxst0_) + 1, ranges = static_cast<size_t>(maxst1_);
  loaded_.kinds.assign(breaks, 0);
  loaded_.beginNo.assign(breaks, 0);
  loaded_.endNo.assign(breaks, 0);
  loaded_.beginDistance.assign(breaks, 0);
  loaded_.endDistance.assign(breaks, 0);
  loaded_.rBeginNo.assign(ranges, 0);
  loaded_.rEndNo.assign(ranges, 0);
  loaded_.rBeginDistance.assign(ranges, 0);
  loaded_.rEndDistance.assign(ranges, 0);
  loaded_.left = QByteArray(5 * maxst1_, ' ');
  loaded_.right = QByteArray(5 * maxst1_, ' ');
  // Sized by the rows on the form, not by the limit. The 0 matches the first entry, which a combo
  // box selects by itself once it has items.
  loadedKind_.assign(kBreakRows, 0);
  CenterInMdi(this);
  if (!ParentForm) return;
  stationLineName_ = FitName5(ParentForm->txtLineName->text());
  lblname->setText(stationLineName_);
  // Taken as a whole number from the line form's second station box; Ok measures the single
  // distances of the ranges against it.
  sectionLength_ = RoundedNumber(ParentForm->txtStationParms[2]->text());
  for (QLabel* label : lblsectionlen) label->setText(QString::number(sectionLength_));
  // Rows above the library's limit are disabled once here. ChkStal0_Click walks only the usable
  // rows, so ticking the check box does not bring them back.
  for (int i = maxst0_; i < kBreakRows; ++i)
    for (QWidget* w : std::initializer_list<QWidget*>{txtibstno0[i], txtbseclen0[i], txtiestno0[i], txteseclen0[i],
                                                      CmbIsbr0[i]})
      w->setEnabled(false);
  TextArg line = TextArg::name(stationLineName_);
  // The extension this form handed over and the line form has not yet
  // stored is the one shown again.
  const StationExtensionRecord* pending = ParentForm->PendingExtension(stationLineName_);
  if (pending) {
    loaded_.mode = pending->mode;
    // Copies as many elements as both sides have. The target keeps the size chosen above, and
    // elements without a counterpart stay 0.
    const auto fill = [](auto& to, const auto& from) {
      for (size_t k = 0; k < std::min(to.size(), from.size()); ++k) to[k] = from[k];
    };
    fill(loaded_.kinds, pending->kinds);
    fill(loaded_.beginNo, pending->beginNo);
    fill(loaded_.beginDistance, pending->beginDistance);
    fill(loaded_.endNo, pending->endNo);
    fill(loaded_.endDistance, pending->endDistance);
    loaded_.breakCount = pending->breakCount;
    // Pads or cuts the names to exactly the length reserved above, so that fetching them five
    // bytes at a time stays in step.
    loaded_.left = pending->left.leftJustified(loaded_.left.size(), ' ', true);
    loaded_.right = pending->right.leftJustified(loaded_.right.size(), ' ', true);
    fill(loaded_.rBeginNo, pending->rBeginNo);
    fill(loaded_.rBeginDistance, pending->rBeginDistance);
    fill(loaded_.rEndNo, pending->rEndNo);
    fill(loaded_.rEndDistance, pending->rEndDistance);
    loaded_.rangeCount = pending->rangeCount;
  }
  // The library is asked only when nothing is waiting. On a nonzero result the boxes stay empty,
  // and the two click handlers disable them because neither check box is ticked.
  if (!pending &&
      qx().GETFUKUSUSTAL1(line.data(), &loaded_.mode, loaded_.kinds.data(), loaded_.beginNo.data(),
                          loaded_.beginDistance.data(), loaded_.endNo.data(), loaded_.endDistance.data(), &loaded_.breakCount,
                          loaded_.left.data(), loaded_.right.data(), loaded_.rBeginNo.data(), loaded_.rBeginDistance.data(),
                          loaded_.rEndNo.data(), loaded_.rEndDistance.data(), &loaded_.rangeCount) != 0) {
    ChkStal0_Click();
    ChkStal1_Click();
    return;
  }
  // A mode other than 0 or 1 leaves both buttons unselected; Ok then recognises that nothing was
  // chosen and keeps the loaded number.
  if (loaded_.mode == 0 || loaded_.mode == 1) OptIssec[loaded_.mode]->setChecked(true);
  // Limits the count to the usable rows, since Ok compares row numbers with it to decide whether a
  // loaded kind belongs to a row.
  loaded_.breakCount = std::clamp<int32_t>(loaded_.breakCount, 0, maxst0_);
  ChkStal0->setChecked(loaded_.breakCount != 0);
  for (int i = 0; i < maxst0_; ++i) {
    const bool used = i < loaded_.breakCount;
    const int32_t kind = used ? loaded_.kinds[i] : 0;
    // A kind outside the list is shown as no choice. A loaded 7, for instance, gives index -1,
    // which loadedKind_ remembers so that Ok can put the 7 back if the choice is left alone.
    CmbIsbr0[i]->setCurrentIndex(kind >= 0 && kind <= 3 ? kind : -1);
    loadedKind_[i] = CmbIsbr0[i]->currentIndex();
    // Unused rows get empty texts rather than zeros, because Ok tells a used break row by its
    // filled boxes.
    txtibstno0[i]->setText(used ? QString::number(loaded_.beginNo[i]) : QString());
    txtbseclen0[i]->setText(used ? RealText(loaded_.beginDistance[i]) : QString());
    txtiestno0[i]->setText(used ? QString::number(loaded_.endNo[i]) : QString());
    txteseclen0[i]->setText(used ? RealText(loaded_.endDistance[i]) : QString());
  }
  ChkStal0_Click();
  ChkStal1->setChecked(loaded_.rangeCount != 0);
  for (int i = 1; i <= kRangeRows; ++i) {
    const size_t k = static_cast<size_t>(i - 1);
    const QString left = loaded_.rangeCount ? fromAnsi(loaded_.left.mid(5 * (i - 1), 5)).trimmed() : QString();
    const QString right = loaded_.rangeCount ? fromAnsi(loaded_.right.mid(5 * (i - 1), 5)).trimmed() : QString();
    // A range shows its stations if at least one of its names is present; otherwise the whole row
    // stays blank, whatever numbers its slots hold.
    const bool named = !left.isEmpty() || !right.isEmpty();
    txtlname[i]->setText(left);
    txtrname[i]->setText(right);
    txtibstno[i]->setText(named ? QString::number(loaded_.rBeginNo[k]) : QString());
    txtbseclen[i]->setText(named ? RealText(loaded_.rBeginDistance[k]) : QString());
    txtiestno[i]->setText(named ? QString::number(loaded_.rEndNo[k]) : QString());
    txteseclen[i]->setText(named ? RealText(loaded_.rEndDistance[k]) : QString());
  }
  ChkStal1_Click();
}

// Only enables or disables: texts stay in the boxes, so unticking and ticking again loses nothing.
// Ok looks at the check box, not at leftover texts.
void frmFukusoku::ChkStal0_Click() {
  const bool on = ChkStal0->isChecked();
  for (int i = 0; i < maxst0_; ++i)
    for (QWidget* w : std::initializer_list<QWidget*>{txtibstno0[i], txtbseclen0[i], txtiestno0[i], txteseclen0[i],
                                                      CmbIsbr0[i]})
      w->setEnabled(on);
}

// Covers every range row, as these have no limit from the library settings.
void frmFukusoku::ChkStal1_Click() {
  const bool on = ChkStal1->isChecked();
  for (int i = 1; i <= kRangeRows; ++i)
    for (QLineEdit* w : {txtlname[i], txtrname[i], txtibstno[i], txtbseclen[i], txtiestno[i], txteseclen[i]})
      w->setEnabled(on);
}

// The focus is set after the message so that it ends up in the box at fault. The result is always
// false; Ok, which returns nothing, discards it.
bool frmFukusoku::Refuse(QLineEdit* box, const QString& text) {
  ShowMessage(windowTitle(), text, MsgIcon::Exclamation);
  raise();
  if (box) box->setFocus();
  return false;
}

// Runs in stages: gather and check the breaks, then the ranges, compare with the stored record,
// and hand the change over. A failed check returns early with the form open and the entries
// untouched.
void frmFukusoku::Ok() {
  // The loaded mode survives only if no button is selected and none was clicked: a loaded 5 stays
  // 5, while selecting the second button gives 1.
  const int32_t displayMode = displayChanged_ || OptIssec[0]->isChecked() || OptIssec[1]->isChecked()
                                  ? (OptIssec[1]->isChecked() ? 1 : 0)
                                  : loaded_.mode;
  std::vector<int32_t> kinds(loaded_.kinds.size(), 0), beginNo(kinds.size(), 0), endNo(kinds.size(), 0);
  std::vector<double> beginDistance(kinds.size(), 0), endDistance(kinds.size(), 0);
  int32_t breakCount = 0;
  if (ChkStal0->isChecked()) {
    for (int i = 0; i < maxst0_; ++i) {
      QLineEdit* boxes[] = {txtibstno0[i], txtiestno0[i], txtbseclen0[i], txteseclen0[i]};
      // Four empty boxes mean the row is unused and is skipped. One to three filled ones are
      // refused, with the focus on the first empty box: both numbers come before both distances.
      int filled = 0;
      for (QLineEdit* box : boxes)
        if (!box->text().trimmed().isEmpty()) ++filled;
      if (filled == 0) continue;
      if (filled < 4) {
        for (QLineEdit* box : boxes)
          if (box->text().trimmed().isEmpty()) {
            box->setFocus();
            break;
          }
        ShowMessage(windowTitle(), QStringLiteral("未定義のデータがあります。"), MsgIcon::Exclamation);
        return;
      }
      // Breaks are stored without gaps: if rows 0 and 2 are filled, they go to slots 0 and 1. So k
      // is the slot and i remains the row on the form.
      const size_t k = static_cast<size_t>(breakCount);
      const int index = CmbIsbr0[i]->currentIndex();
      // The loaded kind is looked up by row, since that is where it was shown. An unchanged choice
      // keeps its number even if the list does not know it; otherwise the list index counts, with
      // no choice becoming 0.
      kinds[k] = index == loadedKind_[i] && i < loaded_.breakCount ? loaded_.kinds[i] : std::max(index, 0);
      beginNo[k] = RoundedNumber(txtibstno0[i]->text().trimmed());
      endNo[k] = RoundedNumber(txtiestno0[i]->text().trimmed());
      beginDistance[k] = Val(txtbseclen0[i]->text().trimmed());
      endDistance[k] = Val(txteseclen0[i]->text().trimmed());
      ++breakCount;
    }
  }
  // With the ranges switched off the loaded names go along unchanged, but the count of 0 keeps
  // them out of the comparison.
  QByteArray left = loaded_.left, right = loaded_.right;
  std::vector<int32_t> rBeginNo(loaded_.rBeginNo.size(), 0), rEndNo(rBeginNo.size(), 0);
  std::vector<double> rBeginDistance(rBeginNo.size(), 0), rEndDistance(rBeginNo.size(), 0);
  int32_t rangeCount = 0;
  if (ChkStal1->isChecked()) {
    QByteArray lefts, rights;
    bool endReached = false;
    for (int i = 1; i <= kRangeRows; ++i) {
      const size_t k = static_cast<size_t>(i - 1);
      QString leftName = txtlname[i]->text(), rightName = txtrname[i]->text();
      rBeginNo[k] = RoundedNumber(txtibstno[i]->text());
      rEndNo[k] = RoundedNumber(txtiestno[i]->text());
      rBeginDistance[k] = Val(txtbseclen[i]->text());
      rEndDistance[k] = Val(txteseclen[i]->text());
      // A station of number 0 and distance 0 counts as not given, even when the zeros were typed.
      const bool hasBegin = rBeginNo[k] != 0 || rBeginDistance[k] != 0;
      const bool hasEnd = rEndNo[k] != 0 || rEndDistance[k] != 0;
      // The first row is in use whenever ranges are switched on, so leaving it empty is refused
      // for its missing left name instead of storing no range at all.
      const bool inUse = hasBegin || hasEnd || HasText(leftName) || HasText(rightName) || i == 1;
      if (inUse) {
        // Set by an earlier used row whose end is 0+0. An unused row in between does not set it,
        // so gaps between ranges are allowed.
        if (endReached)
          return (void)Refuse(txtlname[i], QStringLiteral("終点側測点 0+0 は測線の最後を表します。"
                                                          "最後の入力後に範囲指定はできません。"));
        struct Side {
          QLineEdit* box;
          QString* name;
          const char* missing;
          const char* unknown;
        } sides[] = {{txtlname[i], &leftName, "左側ﾗｲﾝ名が入力されていません。",
                      "未定義のﾗｲﾝ名が入力されています。（左側ﾗｲﾝ名）"},
                     {txtrname[i], &rightName, "右側ﾗｲﾝ名が入力されていません。",
                      "未定義のﾗｲﾝ名が入力されています。（右側ﾗｲﾝ名）"}};
        // Left is checked before right, and for each side first that a name is present, then its
        // length, then whether the library knows it. The length has to come before the lookup,
        // which would otherwise be made with a name too long for its field.
        for (Side& side : sides) {
          if (CheckInputText(*side.name, QStringLiteral("A")) == 0)
            return (void)Refuse(side.box, QString::fromUtf8(side.missing));
          // A name holds 5 bytes of the code page: a longer one is refused, never cut.
          if (LenAnsi(*side.name) > 5) return (void)Refuse(side.box, kFukusokuNameLengthMsg);
          TextArg name = TextArg::name(*side.name);
          int32_t kind = 1;
          if (qx().LNCHK(name.data(), &kind) != 0) return (void)Refuse(side.box, QString::fromUtf8(side.unknown));
        }
        // The distance must be smaller than the section length, signs ignored: with a section of
        // 20, 19.9 passes and 20 is refused. A section length of 0 refuses any given station.
        if (hasBegin && std::fabs(rBeginDistance[k]) >= std::fabs(double(sectionLength_))) {
          BadDistanceMsg(windowTitle());
          txtbseclen[i]->setFocus();
          return;
        }
        if (hasEnd && std::fabs(rEndDistance[k]) >= std::fabs(double(sectionLength_))) {
          BadDistanceMsg(windowTitle());
          txteseclen[i]->setFocus();
          return;
        }
        if (!hasEnd) endReached = true;
        // The order is checked only when both stations are given. From 5+10, an end of 5+12
        // passes, while 5+10 and 4+15 are refused; from 3+0, an end of 0+0 is not compared, as it
        // means the end of the line.
        if (hasBegin && hasEnd) {
          if (rEndNo[k] < rBeginNo[k])
            return (void)Refuse(txtibstno[i], QStringLiteral("終点側測点番号は、起点側測点番号と同じか、"
                                                             "それより大きい番号でなければなりません。"));
          if (rEndNo[k] == rBeginNo[k] && rBeginDistance[k] >= rEndDistance[k])
            return (void)Refuse(txtbseclen[i], QStringLiteral("起点側測点番号と終点側測点番号が同じ値の時、"
                                                              "終点側単距離は、起点側単距離より大きくなければなりません。"));
        }
      }
      // Unused rows add five blanks too. Ranges are not closed up as breaks are, so name and
      // station of a row keep the same slot.
      lefts += toAnsi(leftName).leftJustified(5, ' ', true);
      rights += toAnsi(rightName).leftJustified(5, ' ', true);
    }
    left = lefts.leftJustified(5 * maxst1_, ' ', true);
    right = rights.leftJustified(5 * maxst1_, ' ', true);
    // Counts all rows, used or not; blank names mark the unused ones.
    rangeCount = kRangeRows;
  }
  int32_t mode = displayMode;
  TextArg line = TextArg::name(stationLineName_);
  // The record as 確定 would store it, and as the station item holds it
  // now: the same, nothing is stored (the item would only be written again,
  // behind the line's element cards).
  {
    // The stored record is read afresh instead of using loaded_, which may hold a waiting
    // extension that the library has not seen. The buffers need the same sizes as in Load, because
    // the library writes into them.
    const size_t breaks = loaded_.kinds.size(), rangeSlots = loaded_.rBeginNo.size();
    std::vector<int32_t> sKinds(breaks, 0), sBeginNo(breaks, 0), sEndNo(breaks, 0);
    std::vector<double> sBeginDistance(breaks, 0), sEndDistance(breaks, 0);
    std::vector<int32_t> sRBeginNo(rangeSlots, 0), sREndNo(rangeSlots, 0);
    std::vector<double> sRBeginDistance(rangeSlots, 0), sREndDistance(rangeSlots, 0);
    QByteArray sLeft(5 * maxst1_, ' '), sRight(5 * maxst1_, ' ');
    int32_t sMode = 0, sBreakCount = 0, sRangeCount = 0;
    // If the library has no record to give, the comparison is skipped and the entries are treated
    // as a change. Comparing card texts means that distances which look alike in their field count
    // as equal.
    if (qx().GETFUKUSUSTAL1(line.data(), &sMode, sKinds.data(), sBeginNo.data(), sBeginDistance.data(), sEndNo.data(),
                            sEndDistance.data(), &sBreakCount, sLeft.data(), sRight.data(), sRBeginNo.data(),
                            sRBeginDistance.data(), sREndNo.data(), sREndDistance.data(), &sRangeCount) == 0 &&
        StationExtensionCards(sMode, {sKinds, sBeginNo, sBeginDistance, sEndNo, sEndDistance}, sBreakCount,
                              {sLeft, sRight, sRBeginNo, sRBeginDistance, sREndNo, sREndDistance}, sRangeCount) ==
            StationExtensionCards(mode, {kinds, beginNo, beginDistance, endNo, endDistance}, breakCount,
                                  {left, right, rBeginNo, rBeginDistance, rEndNo, rEndDistance}, rangeCount)) {
      // As stored: the line form has nothing of it to store.
      if (ParentForm) ParentForm->DropPendingExtension();
      Leave();
      return;
    }
  }
  // Filled by position: both numbers come before both distances, unlike the alternating order of
  // the library call. Swapping two neighbours of the same type would still compile.
  const StationExtensionRecord record{stationLineName_, mode, kinds, beginNo, endNo, beginDistance, endDistance,
                                      breakCount, left, right, rBeginNo, rEndNo, rBeginDistance, rEndDistance,
                                      rangeCount};
  // The line's stations gone meanwhile: the entries stay, and the box says why.
  if (!StationsStored(stationLineName_)) {
    StationsNotStoredMsg(QStringLiteral("確定できません。"));
    return;
  }
  // The change is the line form's: its 確定 stores it with the line, as one
  // undo step, and its 取消 gives it up; until then no save, step or
  // question sees it.
  if (ParentForm) {
    ParentForm->KeepPendingExtension(record);
    Leave();
    return;
  }
  // Reached only without a line form: the record then goes to the library directly, and a refusal
  // leaves this form open.
  if (record.Put() != 0) {
    CannotFixMsg();
    return;
  }
  Leave();
}

// The common way out for confirming and cancelling. The row commands Copy and Delete are switched
// on again, and lastInputControl is cleared so that it does not keep a box of this form, which
// closing deletes.
void frmFukusoku::Leave() {
  if (ParentForm) ParentForm->txtStationParms[1]->setFocus();
  SetGridItemEnabled(GridAxis::Rows, GridCommand::Copy, true);
  SetGridItemEnabled(GridAxis::Rows, GridCommand::Delete, true);
  guiState().lastInputControl = nullptr;
  close();
}

void frmFukusoku::Command1_Click(int index) {
  if (index == 1) Ok();
  else Leave();
}

}  // namespace qxgui
