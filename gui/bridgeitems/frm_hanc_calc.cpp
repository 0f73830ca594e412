/*
 * Calculates the haunch heights of one block and shows them in a read-out grid, with two rows per
 * line and one column per cross. The constructor does all the work: it has the library fill the
 * name texts and the two value tables, then builds the grid from them. ShowFor is the way in and
 * replaces a result window that is still open. The tables are laid out by the program's line limit
 * and not by the number of lines returned, which filling and reading must agree on.
 */
#include "bridgeitems/frm_hanc_calc.h"

#include <QApplication>
#include <QCloseEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "foundation/busy_cursor.h"
#include "foundation/byte_text.h"
#include "foundation/call_layer.h"
#include "foundation/gui_state.h"
#include "foundation/library_binding.h"
#include "foundation/message_box.h"
#include "foundation/per_block_dialog.h"
#include "foundation/result_grid.h"
#include "foundation/runtime.h"
#include "foundation/utilities.h"
#include "mainwindow/mdi_form1.h"

namespace qxgui {

namespace {

const QString kHancCalcFormName = QStringLiteral("frmHancCalc");
// The smallest window, in twips.
constexpr int kMinWidthTwips = 7000, kMinHeightTwips = 3500;
const QString kCorner = QStringLiteral("ﾗｲﾝ＼ｸﾛｽ");
const QString kHaunchLabel = QStringLiteral("ﾊﾝﾁ高");
const QString kTopLabel = QStringLiteral("天端高");

// Five decimals with at least one digit before the point: 1.5 becomes 1.50000.
QString ValueText(float value) { return Format(static_cast<double>(value), QStringLiteral("#####0.00000")); }

}  // namespace

frmHancCalc::frmHancCalc(QWidget* owner, const QString& brigName)
    : QWidget(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint),
      brigName_(brigName.leftJustified(kNameSlotBytes, QLatin1Char(' '), true)) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(kHancCalcFormName);
  setWindowTitle(QStringLiteral("ハンチ高計算結果"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  Grid1 = new ResultGrid(this);
  Grid1->setGridFont(font());
  Grid1->setHighlight(false);
  layout->addWidget(Grid1);
  connect(Grid1, &ResultGrid::gotFocus, this, [] { ClearPickedName(); });
  // The window never gets smaller than its first size; the grid fills it.
  const double perTwip = FormPixelsPerTwip(this);
  const QSize least(static_cast<int>(std::lround(kMinWidthTwips * perTwip)),
                    static_cast<int>(std::lround(kMinHeightTwips * perTwip)));
  setMinimumSize(least);
  resize(least);
  CenterInMdi(this);
  Form_Load();
}

// Closes visible result windows of whatever block before opening the new one, so an old
// calculation does not stay beside it. The returned pointer is good only until the window closes,
// because the window then deletes itself.
frmHancCalc* frmHancCalc::ShowFor(QWidget* owner, const QString& brigName) {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* open = qobject_cast<frmHancCalc*>(widget); open && open->isVisible()) open->close();
  auto* form = new frmHancCalc(owner, brigName);
  form->show();
  form->raise();
  form->activateWindow();
  return form;
}

void frmHancCalc::Form_Load() {
  const int32_t maxln = std::max(guiState().limits.maxln, 1), maxcr = std::max(guiState().limits.maxcr, 1);
  TextArg lineNames(kLineNameBufferBytes), crossNames(kCrossNameBufferBytes);
  // Sized for the limits, since the real counts are known only after the call. The limits are
  // raised to at least 1, so the tables are never empty.
  std::vector<float> haunch(static_cast<size_t>(maxln) * static_cast<size_t>(maxcr), 0.0f);
  std::vector<float> top(haunch.size(), 0.0f);
  int32_t lines = 0, crosses = 0;
  // Starting from a failure sends a missing library down the same path as a failed calculation.
  int32_t result = -1;
  if (LibraryBound()) {
    BusyCursor busy;
    const QByteArray block = FitAnsi(brigName_, kNameSlotBytes) + '\0';
    // The block is chosen for this calculation alone: the block chosen
    // before is chosen and calculated again after it.
    const QByteArray chosen = ChosenBlock();
    qx().USEBRIG(block.constData());
    result = qx().CALCHANC(lineNames.data(), crossNames.data(), haunch.data(), top.data(), &lines, &crosses);
    ChooseBlockAgain(chosen);
  }
  if (result < 0) {
    ShowMessage(windowTitle(), QStringLiteral("計算できませんでした。入力ﾃﾞｰﾀを確認してください。(frmHancCalc:CALCHANC)"),
                MsgIcon::None);
    guiState().lastInputControl = nullptr;
    // After the message the window still opens, with only the heading row and no values.
    lines = crosses = 0;
  }
  // Never beyond the tables or the name texts.
  lines = std::clamp(lines, 0, std::min(maxln, kMostLines));
  crosses = std::clamp(crosses, 0, std::min(maxcr, kMostCrosses));
  BuildGrid(lines, crosses, lineNames.bytes(), crossNames.bytes(), haunch, top);
}

void frmHancCalc::BuildGrid(int32_t lines, int32_t crosses, const QByteArray& lineNames, const QByteArray& crossNames,
                            const std::vector<float>& haunch, const std::vector<float>& top) {
  const int32_t maxln = std::max(guiState().limits.maxln, 1);
  Grid1->setSize(2 + crosses, 1 + 2 * lines);
  Grid1->setFixedCols(2);
  Grid1->setFixedRows(1);
  Grid1->setText(0, 0, kCorner);
  // Names lie end to end in slots of equal width and are counted from 1, so name 3 starts two slot
  // widths into the text.
  auto slot = [](const QByteArray& names, int32_t i) { return AnsiToFixed(names.mid((i - 1) * kNameSlotBytes, kNameSlotBytes), kNameSlotBytes); };
  for (int32_t j = 1; j <= crosses; ++j) Grid1->setText(1 + j, 0, slot(crossNames, j));
  int widest = Grid1->textWidth(QStringLiteral("aaaaaa"));
  for (int32_t i = 1; i <= lines; ++i) {
    Grid1->setText(0, 2 * i - 1, slot(lineNames, i));
    Grid1->setText(1, 2 * i - 1, kHaunchLabel);
    Grid1->setText(1, 2 * i, kTopLabel);
    for (int32_t j = 1; j <= crosses; ++j) {
      const size_t at = static_cast<size_t>(j - 1) * static_cast<size_t>(maxln) + static_cast<size_t>(i - 1);
      const QString haunchText = ValueText(haunch[at]), topText = ValueText(top[at]);
      Grid1->setText(1 + j, 2 * i - 1, haunchText);
      Grid1->setText(1 + j, 2 * i, topText);
      widest = std::max({widest, Grid1->textWidth(haunchText), Grid1->textWidth(topText)});
    }
  }
  // All value columns share one width, 1.2 times the widest value text, and never less than that
  // of six letters: a widest text of 50 pixels gives 60.
  for (int32_t c = 2; c < 2 + crosses; ++c) {
    Grid1->setColAlignment(c, Qt::AlignLeft | Qt::AlignVCenter);
    Grid1->setColWidth(c, static_cast<int>(std::lround(1.2 * widest)));
  }
  Grid1->setColWidth(0, static_cast<int>(std::lround(
                            1.2 * std::max(Grid1->textWidth(QStringLiteral("aaaaaa")), Grid1->textWidth(kCorner)))));
  Grid1->setColWidth(1, static_cast<int>(std::lround(
                            1.2 * std::max(Grid1->textWidth(kHaunchLabel), Grid1->textWidth(kTopLabel)))));
}

void frmHancCalc::closeEvent(QCloseEvent* event) {
  BlockDialogClosed();
  event->accept();
}

}  // namespace qxgui
