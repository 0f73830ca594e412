/*
 * Lets the user pick one of the line and cross pairs that meet near a click, then either records
 * that crossing or shows its details. A click makes a new pick window, which turns the click into
 * plan coordinates and fills one grid row per pair. The chosen row's names then go to the one
 * query object behind KotenGet, which both windows use. Recording marks that query through its
 * flag, and a later result reads the flag to add the length and distance from the recorded
 * crossing. The query has to compute a pair before its result entries are read.
 */
#include "viewtools/frm_crossing_point.h"

#include <QFontDatabase>
#include <QCloseEvent>
#include <QGridLayout>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

#include "foundation/byte_text.h"
#include "foundation/call_layer.h"
#include "foundation/draw_style.h"
#include "foundation/gui_state.h"
#include "foundation/message_box.h"
#include "foundation/runtime.h"
#include "foundation/spread_grid.h"
#include "foundation/utilities.h"
#include "mainwindow/mdi_form1.h"
#include "planview/frm_main_w.h"
#include "planview/plan_view_state.h"
#include "viewtools/cls_koten.h"
#include "viewtools/tool_windows.h"
#include "viewtools/view_tools_state.h"

namespace qxgui {
namespace {

constexpr int kStationChars = 16;
// No height or station measure.
constexpr double kNoCrossing = 1e100;
// Rows the grid has until Form_Load sets the real count; they stay, empty, when no pair is found.
constexpr int kDesignRows = 4;

// Four decimals and at least one digit before the point, so 0.5 gives 0.5000.
QString F(double value) { return Format(value, QStringLiteral("##########0.0000")); }

}  // namespace

// ---- the pick window ----

frmCrossingPointClick::frmCrossingPointClick(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmCrossingPointClick"));
  // The window is made with new and no parent in ShowWithXYb, so closing it is what frees it.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("交点選択"));
  vaSpread1 = new SpreadGrid(this);
  vaSpread1->setGridFont(mappedFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));
  vaSpread1->setMaxCols(2);
  vaSpread1->setMaxRows(kDesignRows);
  vaSpread1->setColumnHeader(1, QStringLiteral("名称1"));
  vaSpread1->setColumnHeader(2, QStringLiteral("名称2"));
  vaSpread1->setColWidthChars(SpreadGrid::kAll, 7);
  vaSpread1->setRowHeaderWidthChars(2.5);
  vaSpread1->setCellType(SpreadGrid::kAll, SpreadGrid::kAll, CellType::StaticText);
  vaSpread1->setOperationMode(SpreadGrid::kModeRow);
  vaSpread1->setFixedSize(vaSpread1->widthForAllColumns(), vaSpread1->lineHeight() * 6);
  const char* captions[] = {"選択", "交点を表示", "ｷｬﾝｾﾙ"};
  auto* buttons = new QVBoxLayout;
  for (int i = 0; i < 3; ++i) {
    Command1[size_t(i)] = new QPushButton(QString::fromUtf8(captions[i]), this);
    // Without auto-default a focused button does not take over the Enter key, which stays with the
    // default button set below.
    Command1[size_t(i)]->setAutoDefault(false);
    buttons->addWidget(Command1[size_t(i)]);
    connect(Command1[size_t(i)], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
  }
  buttons->addStretch();
  Command1[0]->setDefault(true);
  auto* layout = new QGridLayout(this);
  layout->addWidget(vaSpread1, 0, 0);
  layout->addLayout(buttons, 0, 1);
}

frmCrossingPointClick* frmCrossingPointClick::loaded() {
  return qobject_cast<frmCrossingPointClick*>(viewToolsState().pointClick.data());
}

void frmCrossingPointClick::ShowWithXYb(frmMainW& view, float x, float y, double lx, double ly) {
  auto* window = new frmCrossingPointClick;
  viewToolsState().pointClick = window;
  window->Form_Load(view, x, y, lx, ly);
}

void frmCrossingPointClick::Form_Load(frmMainW& view, float x, float y, double lx, double ly) {
  const GuiLimits& limits = guiState().limits;
  // One entry for each possible line and cross, with index 0 unused so that grid rows index it
  // directly. A negative sum of limits counts as 0.
  pairRowNo_.assign(size_t(std::max(0, limits.maxln + limits.maxcr)) + 1, 0);
  // Shown before it is placed, because the frame and its size are asked for just below.
  ShowInClientArea(this);
  MDIForm1* main = MDIForm1::instance();
  QWidget* frame = FrameOf(this);
  // The MDI viewport counts as the area only when the window sits inside another frame; a window
  // that is its own frame is placed without one.
  const QWidget* area = main && main->mdiArea() && frame != this ? main->mdiArea()->viewport() : nullptr;
  frame->move(PlaceNearClick(view, x, y, frame->frameGeometry().size(), 0, area));
  ClearPickedName();
  // On failure the window stays open with blank rows. Both pick buttons then find empty names and
  // do no more than close it.
  if (LipToPlan(PlanView(), lx, ly, PickX, PickY) != 0) {
    ShowMessage(QString(), QStringLiteral("Form_Loadで原座標を取得出来ません"), MsgIcon::Exclamation);
    return;
  }
  std::vector<QString> first, second;
  // Both name lists are read from index 1 up to n, in step with the grid rows; index 0 is not
  // used.
  const int32_t n = Call_GETLN2(float(lx), float(ly), first, second);
  if (n <= 0) return;
  vaSpread1->setMaxRows(n);
  for (int32_t i = 1; i <= n; ++i) {
    vaSpread1->setText(1, i, FitName5(first[size_t(i)]));
    vaSpread1->setText(2, i, FitName5(second[size_t(i)]));
    // A row beyond the table is still listed. ReadChosenPair then falls back on the row number
    // itself, which is the same value as stored here.
    if (size_t(i) < pairRowNo_.size()) pairRowNo_[size_t(i)] = int16_t(i);
  }
  vaSpread1->setActiveCell(1, 1);
}

int16_t frmCrossingPointClick::ReadChosenPair(int16_t& row, QString& name1, QString& name2, int16_t mode) {
  row = int16_t(vaSpread1->activeRow());
  name1 = vaSpread1->text(1, row);
  name2 = vaSpread1->text(2, row);
  if (name1.isEmpty() || name2.isEmpty()) return 1;
  // Mode 1 stops before the computation, since frmCrossingPointResult computes the crossing itself
  // from the names and the click.
  if (mode != 0) return 0;
  clsKoten& koten = KotenGet();
  // Computed before any of the setters below, so a failed crossing leaves the pair held in the
  // query as it was.
  if (koten.Ckoten(PickX, PickY, name1, name2) != 0) {
    ShowMessage(QString(), QStringLiteral("get_CrossLineInfomation 交点計算でｴﾗｰが発生しました"), MsgIcon::Exclamation);
    return 1;
  }
  const int16_t number = row >= 1 && size_t(row) < pairRowNo_.size() ? pairRowNo_[size_t(row)] : row;
  koten.setLcName1N(number);
  koten.setLcName1C(name1);
  koten.setLcName2N(number);
  koten.setLcName2C(name2);
  koten.setLcX(PickX);
  koten.setLcY(PickY);
  return 0;
}

// Reads the row, acts on it and unloads the window in every case, also when the row is empty or
// the computation failed; the user then has to click in the plan view again.
void frmCrossingPointClick::Command1_Click(int index) {
  int16_t row = 0;
  QString name1, name2;
  if (index == 2) {
    ClearPickedName();
    guiState().lastInputControl = nullptr;
  } else {
    // Only hidden at this point, because the grid, PickX and PickY are still needed below and the
    // message or the modal result should not stand behind the list.
    FrameOf(this)->hide();
    if (index == 0 && ReadChosenPair(row, name1, name2, 0) == 0) {
      ShowMessage(QString(), QStringLiteral("交点 ") + name1 + QStringLiteral(" - ") + name2 + QStringLiteral(" を記録しました"),
                  MsgIcon::None);
      clsKoten& koten = KotenGet();
      // CalcCrossingResult tests for this value 1 before it reads any of the recorded B_ values.
      koten.setKlflg(1);
      koten.B_Koten();
    } else if (index == 1 && ReadChosenPair(row, name1, name2, 1) == 0) {
      frmCrossingPointResult::ShowWithXYc(row, name1, name2, PickX, PickY);
    }
  }
  // Must stay last: the window deletes itself on closing, and the code above uses its members.
  UnloadForm(this);
}

// Escape takes the same way as the cancel button, so the picked name and the waiting input box are
// cleared too.
void frmCrossingPointClick::reject() { Command1_Click(2); }

// QDialog's own handler would call reject, and through it the cancel branch. Accepting the event
// directly keeps UnloadForm at the end of Command1_Click from running that branch after a
// successful pick.
void frmCrossingPointClick::closeEvent(QCloseEvent* event) { event->accept(); }

// ---- the result window ----

frmCrossingPointResult::frmCrossingPointResult(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("frmCrossingPointResult"));
  setWindowTitle(QStringLiteral("交点"));
  setModal(true);
  Text1 = new QPlainTextEdit(this);
  Text1->setReadOnly(true);
  Text1->setFont(mappedFont(QStringLiteral("ＭＳ ゴシック"), 9.75));
  Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Text1->setMinimumSize(Text1->fontMetrics().horizontalAdvance(QString(46, u'0')),
                        Text1->fontMetrics().lineSpacing() * 15);
  Command1 = new QPushButton(QStringLiteral("閉じる"), this);
  Command1->setDefault(true);
  connect(Command1, &QPushButton::clicked, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Text1);
  layout->addWidget(Command1, 0, Qt::AlignRight);
}

void frmCrossingPointResult::ShowWithXYc(int16_t row, const QString& name1, const QString& name2, double x, double y) {
  Q_UNUSED(row);
  CrossingResult result;
  if (!CalcCrossingResult(name1, name2, x, y, result)) return;
  // Lives on the stack: exec returns only when the window is closed, so it must not be given
  // delete-on-close.
  frmCrossingPointResult window(MDIForm1::instance());
  window.Text1->setPlainText(MakeResultText(result));
  CenterForm(&window);
  window.exec();
}

// Computes the pair through the shared query and copies what the text needs into result. On
// failure only the two names have been filled in.
bool frmCrossingPointResult::CalcCrossingResult(const QString& name1, const QString& name2, double x, double y,
                                                CrossingResult& result) {
  clsKoten& koten = KotenGet();
  // Padded or cut to one fixed width, because the recorded names are brought to the same width
  // below and compared as whole strings.
  result.strnm1 = name1.leftJustified(kNameChars, u' ', true);
  result.strnm2 = name2.leftJustified(kNameChars, u' ', true);
  if (koten.Ckoten(x, y, result.strnm1, result.strnm2) != 0) {
    ShowMessage(QString(), QStringLiteral("CrossingPointResultCalc 計算でｴﾗｰが発生しました"), MsgIcon::Exclamation);
    return false;
  }
  result.x = koten.Result0(1);
  result.y = koten.Result0(2);
  // A station: entry 5 along the station line named by the third text.
  const auto station = [](const QString& line, double measure) {
    QString text;
    // No station line, or a measure at the 1e100 mark, gives 16 blanks, and MakeResultText leaves
    // out a station that is blank.
    if (line.trimmed().isEmpty() || measure >= kNoCrossing) return QString(kStationChars, u' ');
    if (Call_LENGTH2STATION(measure, line.trimmed(), text) != 0) return QString(kStationChars, u' ');
    return text.leftJustified(kStationChars, u' ', true);
  };
  result.StationText1 = station(koten.CResult1(3), koten.Result1(5));
  result.StationText2 = station(koten.CResult2(3), koten.Result2(5));
  result.Height1 = koten.Result1(3);
  result.Height2 = koten.Result2(3);
  result.AngleText = DmsText(koten.Result0(3));
  result.Klflg = koten.Klflg();
  // Without a recorded crossing the names stay empty and both lengths 0, and MakeResultText stops
  // before that part.
  if (result.Klflg == 1) {
    const QString b1 = koten.B_Name1().leftJustified(kNameChars, u' ', true);
    const QString b2 = koten.B_Name2().leftJustified(kNameChars, u' ', true);
    const QString& n1 = result.strnm1;
    const QString& n2 = result.strnm2;
    // The first name is tried against both recorded names, then the second. With L1 and C2 now and
    // L1 and C5 recorded the shared name is L1; with no match it is all blanks. If both names
    // match, the first one counts.
    result.SharedName = (n1 == b1 || n1 == b2) ? n1 : (n2 == b1 || n2 == b2) ? n2 : QString(kNameChars, u' ');
    result.RecName1 = b1;
    result.RecName2 = b2;
    const QString& shared = result.SharedName;
    // The shared item can be first or second in either pair, so four cases pick which entry 2
    // belongs to it on each side. With 120.5 now and 100 in the recorded result the length is
    // 20.5; the absolute value makes the order of the two crossings irrelevant.
    if (b1 == shared && n1 == shared) result.SharedLength = std::fabs(koten.Result1(2) - koten.B_Result1(2));
    if (b2 == shared && n1 == shared) result.SharedLength = std::fabs(koten.Result1(2) - koten.B_Result2(2));
    if (n2 == shared && b1 == shared) result.SharedLength = std::fabs(koten.Result2(2) - koten.B_Result1(2));
    if (n2 == shared && b2 == shared) result.SharedLength = std::fabs(koten.Result2(2) - koten.B_Result2(2));
    // Straight line between the two points in the plan, without heights.
    result.StraightDistance = std::hypot(koten.B_X() - result.x, koten.B_Y() - result.y);
  }
  return true;
}

// Works on the decimal digits as text, so no rounding can carry seconds over to 60. 45.3015 has
// the decimals 3015, padded to 30150, and gives 45°30′15.0; 45.5 is padded to 50000 and gives
// 45°50′00.0.
QString frmCrossingPointResult::DmsText(double packed) {
  // Fifteen significant digits hide the binary tail of the double, which would otherwise show up
  // as false seconds.
  QString t = QString::number(packed, 'g', 15);
  if (t.contains(u'e')) {
    // Shortest form without an exponent.
    t = QString::number(packed, 'f', 15);
    while (t.endsWith(u'0')) t.chop(1);
  }
  const qsizetype point = t.indexOf(u'.');
  if (point < 0) return t + QStringLiteral("°0′0.0");
  const QString d = t.left(point);
  QString decimals = t.mid(point + 1);
  // Reached when the zeros of a very large whole number were stripped back to the point in the
  // branch above.
  if (decimals.isEmpty()) return d + QStringLiteral("°0′0.0");
  if (decimals.size() == 2) return d + QStringLiteral("°") + decimals + QStringLiteral("′0.0");
  if (decimals.size() < 5) decimals = decimals.leftJustified(5, u'0');
  // Digits after the sixth decimal are cut, not rounded: 12.3456789 gives 12°34′56.78.
  return d + QStringLiteral("°") + decimals.left(2) + QStringLiteral("′") + decimals.mid(2, 2) + QStringLiteral(".") +
         decimals.mid(4, 2);
}

QString frmCrossingPointResult::MakeResultText(const CrossingResult& r) {
  const QString crlf = QStringLiteral("\r\n"), indent(5, u' ');
  QString text;
  text += QStringLiteral(" ") + r.strnm1 + QStringLiteral(" と ") + r.strnm2 + QStringLiteral(" の交点") + crlf;
  text += crlf;
  text += QStringLiteral(" 座標       = ( ") + F(r.x) + QStringLiteral(", ") + F(r.y) + QStringLiteral(" )") + crlf;
  // A height still at 1e100 means none was found, so its line is left out; the same holds for the
  // second item.
  if (r.Height1 < kNoCrossing) text += QStringLiteral(" 高さ ") + r.strnm1 + QStringLiteral(" = ") + F(r.Height1) + crlf;
  if (r.Height2 < kNoCrossing) text += QStringLiteral(" 高さ ") + r.strnm2 + QStringLiteral(" = ") + F(r.Height2) + crlf;
  text += crlf;
  if (!r.StationText1.trimmed().isEmpty())
    text += QStringLiteral(" 測点 ") + r.strnm1 + QStringLiteral(" = ") + r.StationText1 + crlf;
  if (!r.StationText2.trimmed().isEmpty())
    text += QStringLiteral(" 測点 ") + r.strnm2 + QStringLiteral(" = ") + r.StationText2 + crlf;
  text += QStringLiteral(" 交角       =   ") + r.AngleText + crlf;
  text += crlf;
  if (r.Klflg != 1) return text;
  text += QStringLiteral(" 長さ") + crlf;
  text += indent + r.RecName1 + QStringLiteral(" と ") + r.RecName2 + QStringLiteral(" の交点からの") + crlf;
  // Left out when the pairs share no item, and also when the length is exactly 0.
  if (r.SharedLength != 0 && !r.SharedName.trimmed().isEmpty())
    text += indent + r.SharedName + QStringLiteral(" 上の長さ = ") + F(r.SharedLength) + crlf;
  text += indent + QStringLiteral("直線距離") + QString(7, u' ') + QStringLiteral("= ") + F(r.StraightDistance);
  return text;
}

}  // namespace qxgui
