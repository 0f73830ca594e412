// The wizard's views beside its list panel: the check drawing of the frame
// and the recognition list, and the tool buttons that lead to them, to the
// coordinate list and to the section view.
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "foundation/busy_cursor.h"
#include "foundation/byte_text.h"
#include "foundation/call_layer.h"
#include "foundation/clipping.h"
#include "foundation/drawing_surface.h"
#include "foundation/gui_state.h"
#include "foundation/library_binding.h"
#include "foundation/message_box.h"
#include "foundation/messages.h"
#include "foundation/record_conversion.h"
#include "foundation/spread_grid.h"
#include "mainwindow/mdi_form1.h"
#include "planinput/frm_control.h"
#include "wizard/assign_dialogs.h"
#include "wizard/frm_model_wizard.h"

namespace qxgui {

namespace {

// The drawing area in pixels; its window is in twips.
constexpr int kModelWidthPx = 560, kModelHeightPx = 360;
constexpr double kTwipsPerPixel = 15.0;
constexpr int32_t kRed = 0x0000FF;

const char* const kLineKindItems[14] = {" ",        "主桁",     "外縦桁",   "中縦桁",     "枝桁",
                                        "道路中心", "左歩車道境界", "右歩車道境界", "左地覆外", "左地覆内",
                                        "右地覆内", "右地覆外", "中央分離帯左", "中央分離帯右"};
const char* const kCrossKindItems[7] = {" ", "橋台", "桁端", "端支点", "中間横桁", "中間支点", "仮想横桁"};

int32_t Bgr(const QColor& color) { return color.red() | (color.green() << 8) | (color.blue() << 16); }

}  // namespace

void frmModelWizard::BuildCheckView() {
  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("Picture1_1"));
  panels_[1] = panel;
  auto* layout = new QGridLayout(panel);
  picModel = new DrawingSurface(panel);
  picModel->setObjectName(QStringLiteral("picModel"));
  picModel->setFixedSize(kModelWidthPx, kModelHeightPx);
  picModel->setWindow(0, 0, kModelWidthPx * kTwipsPerPixel, kModelHeightPx * kTwipsPerPixel);
  picModel->setBackColor(Bgr(palette().color(QPalette::Base)));
  layout->addWidget(picModel, 0, 0);
  scrVCrossLine = new QScrollBar(Qt::Vertical, panel);
  scrHCrossLine = new QScrollBar(Qt::Horizontal, panel);
  for (QScrollBar* bar : {scrHCrossLine, scrVCrossLine}) {
    bar->setRange(0, 32767);
    bar->setFocusPolicy(Qt::NoFocus);
    connect(bar, &QScrollBar::valueChanged, this, [this] {
      clipping_->Scroll();
      DrawModel(1);
    });
  }
  layout->addWidget(scrVCrossLine, 0, 1);
  layout->addWidget(scrHCrossLine, 1, 0);
  auto* buttons = new QVBoxLayout;
  const char* captions[4] = {"拡大", "縮小", "初期化", "戻る"};
  for (int i = 0; i < 4; ++i) {
    cmdDrawControl[i] = new QPushButton(QString::fromUtf8(captions[i]), panel);
    connect(cmdDrawControl[i], &QPushButton::clicked, this, [this, i] { cmdDrawControl_Click(i); });
    buttons->addWidget(cmdDrawControl[i]);
  }
  buttons->addStretch();
  layout->addLayout(buttons, 0, 2, 2, 1);
  clipping_ = std::make_unique<clsClipping>();
}

void frmModelWizard::BuildRecognitionList() {
  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("Picture1_2"));
  panels_[2] = panel;
  auto* layout = new QVBoxLayout(panel);
  auto* grids = new QHBoxLayout;
  const char* headers[2][4] = {{"ライン", "種別", "始クロス", "終クロス"}, {"クロス", "種別", "始ライン", "終ライン"}};
  const double widths[4] = {7, 12.5, 7, 7};
  for (int g = 0; g < 2; ++g) {
    SpreadGrid* grid = new SpreadGrid(panel);
    vaSpread1[static_cast<size_t>(g)] = grid;
    grid->setMaxCols(4);
    grid->setMaxRows(0);
    for (int c = 1; c <= 4; ++c) {
      grid->setColumnHeader(c, QString::fromUtf8(headers[g][c - 1]));
      grid->setColWidthChars(c, widths[c - 1]);
    }
    grid->setMinimumSize(grid->widthForAllColumns() + 40, 320);
    connect(grid, &SpreadGrid::keyDown, this, [this, grid](int* keyCode, int) { RecognitionDeleteKey(grid, keyCode); });
    grids->addWidget(grid);
  }
  layout->addLayout(grids);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  const char* captions[2] = {"戻る", "ｷｬﾝｾﾙ"};
  for (int i = 4; i <= 5; ++i) {
    cmdDrawControl[i] = new QPushButton(QString::fromUtf8(captions[i - 4]), panel);
    connect(cmdDrawControl[i], &QPushButton::clicked, this, [this, i] { cmdDrawControl_Click(i); });
    buttons->addWidget(cmdDrawControl[i]);
  }
  layout->addLayout(buttons);
}

void frmModelWizard::ShowPanel(int index) {
  for (int i = 0; i < 3; ++i) panels_[static_cast<size_t>(i)]->setVisible(i == index);
  bar_->setVisible(index == 0);
}

void frmModelWizard::ShowListPanel() { ShowPanel(0); }

// ---- The check drawing ----

void frmModelWizard::DrawModel(int16_t mode) {
  const SkeletonFrame& frame = frame_;
  clsClipping& clip = *clipping_;
  auto nodeAt = [&frame](int32_t number) {
    // A number that no node bears stands at the local origin.
    if (number < 1 || number > static_cast<int32_t>(frame.nodes.size())) return SkeletonFrame::Node{};
    return frame.nodes[static_cast<size_t>(number - 1)];
  };
  if (mode == 0) {
    clip.setHscroll(scrHCrossLine);
    clip.setVscroll(scrVCrossLine);
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (const auto& node : frame.nodes) {
      if (node.id == 0) continue;
      minX = std::min(minX, node.x);
      minY = std::min(minY, node.y);
      maxX = std::max(maxX, node.x);
      maxY = std::max(maxY, node.y);
    }
    clip.setScaleTop(static_cast<float>(picModel->ScaleTop()));
    clip.setScaleLeft(static_cast<float>(picModel->ScaleLeft()));
    clip.setScaleHeight(static_cast<float>(picModel->ScaleHeight()));
    clip.setScaleWidth(static_cast<float>(picModel->ScaleWidth()));
    clip.dex = 0.9f;
    clip.DiagonalLipBase(minX, minY, maxX, maxY);
    clip.SetLipArea(minX, maxX, minY, maxY);
  }
  picModel->Clear();
  const int32_t foreground = Bgr(palette().color(QPalette::WindowText));
  picModel->setPenWidth(1);
  picModel->setPenStyle(0);
  picModel->setPenColor(foreground);
  for (size_t m = 0; m < frame.members.size(); ++m) {
    const FrameMember& member = frame.members[m];
    const auto a = nodeAt(member.iNode), b = nodeAt(member.jNode);
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int16_t inside = 0;
    clip.Clipping(a.x, a.y, b.x, b.y, x1, y1, x2, y2, inside);
    if (inside == 0) continue;
    if (frame.memberError[m]) {
      picModel->setPenWidth(3);
      picModel->setPenColor(kRed);
      picModel->DrawLine(x1, y1, x2, y2);
      picModel->setPenWidth(1);
      picModel->setPenColor(foreground);
    } else if (member.id < 1) {
      picModel->setPenStyle(2);
      picModel->DrawLine(x1, y1, x2, y2);
      picModel->setPenStyle(0);
    } else {
      picModel->DrawLine(x1, y1, x2, y2);
    }
  }
  for (const int32_t support : frame.supports) {
    const auto node = nodeAt(support);
    float x = 0, y = 0, x2 = 0, y2 = 0;
    int16_t inside = 0;
    clip.Clipping(node.x, node.y, node.x, node.y, x, y, x2, y2, inside);
    if (inside == 0) continue;
    picModel->Polyline(QVector<QPointF>{{x, y}, {x - 40, y + 69.28}, {x + 40, y + 69.28}, {x, y}});
  }
}

void frmModelWizard::cmdDrawControl_Click(int index) {
  switch (index) {
    case 0:
    case 1:
      clipping_->setScaleFactor(clipping_->ScaleFactor() * (index == 0 ? 2.0f : 0.5f));
      DrawModel(1);
      break;
    case 2: DrawModel(0); break;
    case 3: ShowListPanel(); break;
    case 4:
      if (ApplyRecognitionList() < 0) return;
      ShowListPanel();
      FillPanelLists(panelState_);
      break;
    case 5: ShowListPanel(); break;
    default: break;
  }
}

void frmModelWizard::cmdDrawGrid_Click(int index) {
  switch (index) {
    case 0: {
      SetBusyCursor(11);
      if (StoreBlockRecord() == 0) {
        SetBusyCursor(0);
        return;
      }
      int32_t result = StoreRangeData();
      // What the block record and the store changed is one step, also when
      // the list is not made.
      MDIForm1::PutChangeStep();
      if (result == 0) result = MakeCoordinateList();
      SetBusyCursor(0);
      if (result == 0) close();
      break;
    }
    case 1:
      TakeBackPanelLists(panelState_);
      ShowPanel(1);
      GenerateFrame(false);
      DrawModel(0);
      break;
    case 2: {
      TakeBackPanelLists(panelState_);
      if (panelState_ != 1 && panelState_ != 10) return;
      std::vector<WizardEntry>& entries = panelState_ == 1 ? LineEntries : CrossLineEntries;
      std::vector<WizardEntry> AssignLineList = entries;
      if (qx().GETALLVGCG() != 0) return;
      frmOudanWariate dialog(this, AssignLineList);
      dialog.exec();
      if (dialog.OkState != 0)
        for (size_t i = 0; i < entries.size() && i < AssignLineList.size(); ++i) entries[i].group = AssignLineList[i].group;
      break;
    }
    case 3: {
      TakeBackPanelLists(panelState_);
      if (panelState_ != 1 && panelState_ != 2 && panelState_ != 10) return;
      std::vector<WizardEntry>& entries =
          panelState_ == 1 ? LineEntries : panelState_ == 2 ? CrossEntries : CrossLineEntries;
      std::vector<WizardEntry> assigned = entries;
      frmNameWariate dialog(this, panelState_ == 2 ? 2 : 1, assigned);
      dialog.exec();
      if (dialog.OkState != 0)
        for (size_t i = 0; i < entries.size() && i < assigned.size(); ++i) entries[i].outputName = assigned[i].outputName;
      break;
    }
    case 4:
      TakeBackPanelLists(panelState_);
      ShowPanel(2);
      FillRecognitionList();
      break;
    default: break;
  }
}

// ---- The coordinate list and the section view ----

int32_t frmModelWizard::MakeCoordinateList() {
  if (MDIForm1::NoPrintCheck() == -1) {
    const MsgAnswer answer =
        ShowMessage(QStringLiteral("座標ﾘｽﾄ作成"),
                    QStringLiteral("\"計算結果をﾌﾟﾘﾝﾄしない\"設定です。[ﾃﾞｰﾀ(D):ｺﾝﾄﾛｰﾙ...]\r\n処理を続行しますか｡"),
                    MsgIcon::Exclamation, MsgButtons::YesNoCancel, 2);
    if (answer == MsgAnswer::Cancel) {
      SetBusyCursor(0);
      return -1;
    }
    if (answer == MsgAnswer::No) {
      frmControl::showSingle(MDIForm1::instance());
      SetBusyCursor(0);
      return -1;
    }
  }
  if (MDIForm1* main = MDIForm1::instance()) {
    int32_t status = 0;
    if (main->MakeVariousList) main->MakeVariousList(status, 2, brigName_);
    if (main->ResultShow) main->ResultShow();
  }
  SetBusyCursor(0);
  return 0;
}

void frmModelWizard::cmdSecView_Click() {
  StoreRangeData();
  // What the store changed is one step, also when the view is refused.
  MDIForm1::PutChangeStep();
  MDIForm1* main = MDIForm1::instance();
  if (main) main->setBrigName(brigName_);
  const int32_t maxbg = guiState().limits.maxbg;
  QByteArray names((maxbg + 1) * 5 + 1, ' ');
  std::vector<BlockRecord> records(static_cast<size_t>(maxbg) + 1, BlockRecord{});
  int32_t count = 0;
  if (qx().GETALLBRIG(&count, names.data(), records.data()) != 0) {
    ShowMessage(QStringLiteral("frmModelWizard:cmdSecView_Click"), QStringLiteral("ﾌﾞﾛｯｸﾃﾞｰﾀ取得失敗"),
                MsgIcon::Critical);
    return;
  }
  blockNames_.clear();
  for (int32_t i = 0; i <= maxbg; ++i) {
    blockNames_ << (i <= count ? fromAnsi(names.mid(i * 5, 5)).leftJustified(5, QLatin1Char(' '), true)
                               : QString(5, QLatin1Char(' ')));
    if (i <= count && blockNames_[i] == brigName_ && (records[static_cast<size_t>(i)].flag & 0x60) != 0) {
      ShowMessage(QString(), QStringLiteral("折れクロスを含む断面は描画出来ません。"), MsgIcon::Exclamation);
      return;
    }
  }
  if (main) main->SecViewResultFormShow();
}

// ---- The recognition list ----

int32_t frmModelWizard::KindToListIndex(int table, int32_t kind) {
  if (table == 2) return kind >= 1 && kind <= 6 ? kind : 0;
  if (kind == 1) return 1;
  if (kind >= 4 && kind <= 6) return kind - 2;
  if (kind >= 11 && kind <= 19) return kind - 6;
  return 0;
}

int32_t frmModelWizard::ListIndexToKind(int table, int32_t index) {
  if (table == 2) return index >= 1 && index <= 6 ? index : 0;
  if (index == 1) return 1;
  if (index >= 2 && index <= 4) return index + 2;
  if (index >= 5 && index <= 13) return index + 6;
  return 0;
}

void frmModelWizard::FillRecognitionList() {
  recognitionLines_ = LineEntries;
  recognitionCrosses_ = CrossEntries;
  for (int g = 0; g < 2; ++g) {
    SpreadGrid* grid = vaSpread1[static_cast<size_t>(g)];
    const std::vector<WizardEntry>& entries = g == 0 ? LineEntries : CrossEntries;
    QStringList items;
    if (g == 0)
      for (const char* item : kLineKindItems) items << QString::fromUtf8(item);
    else
      for (const char* item : kCrossKindItems) items << QString::fromUtf8(item);
    const int rows = static_cast<int>(entries.size());
    grid->setMaxRows(rows);
    for (int r = 1; r <= rows; ++r) {
      const WizardEntry& entry = entries[static_cast<size_t>(r - 1)];
      grid->setText(1, r, entry.name.trimmed());
      grid->setLocked(1, r, true);
      grid->setCellType(2, r, CellType::ComboList);
      grid->setComboItems(2, r, items);
      grid->setComboIndex(2, r, KindToListIndex(g + 1, entry.kind));
      grid->setText(3, r, entry.startName.trimmed());
      grid->setText(4, r, entry.endName.trimmed());
    }
    if (rows > 0) grid->setActiveCell(2, 1);
  }
}

int16_t frmModelWizard::CheckEndNames(int table, QString& startName, QString& endName) const {
  int16_t startBytes = 0, endBytes = 0;
  startName = TrimToBytes(startName, startBytes);
  endName = TrimToBytes(endName, endBytes);
  if (startBytes + endBytes == 0) return 1;
  if (startName == endName) return -1;
  int sum = 0;
  for (const WizardEntry& other : table == 1 ? recognitionCrosses_ : recognitionLines_) {
    const QString name = other.name.trimmed();
    if (name == startName)
      sum += 1;
    else if (name == endName)
      sum += 2;
  }
  if (sum != 3) return table == 1 ? -2 : -3;
  return 0;
}

void frmModelWizard::ShowEndNameError(int16_t code) {
  const char* text = code == -1 ? "始点・終点名称が同名です"
                     : code == -2 ? "始クロス名称または終クロス名称が無効です"
                     : code == -3 ? "始ライン名称または終ライン名称が無効です"
                                  : nullptr;
  if (!text) return;
  Beep();
  ShowMessage(windowTitle(), QString::fromUtf8(text), MsgIcon::Exclamation);
}

int16_t frmModelWizard::ApplyRecognitionList() {
  for (int g = 0; g < 2; ++g) {
    SpreadGrid* grid = vaSpread1[static_cast<size_t>(g)];
    std::vector<WizardEntry>& copies = g == 0 ? recognitionLines_ : recognitionCrosses_;
    for (int r = 1; r <= grid->maxRows() && r <= static_cast<int>(copies.size()); ++r) {
      WizardEntry& entry = copies[static_cast<size_t>(r - 1)];
      const bool boxGirder = g == 0 && (entry.kind == 2 || entry.kind == 7 || entry.kind == 8);
      if (!boxGirder) entry.kind = ListIndexToKind(g + 1, grid->comboIndex(2, r));
      QString start, end;
      if (entry.kind >= 1) {
        start = LeftAnsi(grid->text(3, r), 5);
        end = LeftAnsi(grid->text(4, r), 5);
      }
      const int16_t result = CheckEndNames(g + 1, start, end);
      entry.startName = start.leftJustified(5, QLatin1Char(' '), true);
      entry.endName = end.leftJustified(5, QLatin1Char(' '), true);
      if (result < 0) {
        ShowEndNameError(result);
        grid->setActiveCell(3, r);
        return -1;
      }
    }
  }
  for (size_t k = 0; k < LineEntries.size() && k < recognitionLines_.size(); ++k) {
    LineEntries[k].kind = recognitionLines_[k].kind;
    LineEntries[k].startName = recognitionLines_[k].startName;
    LineEntries[k].endName = recognitionLines_[k].endName;
  }
  for (size_t k = 0; k < CrossEntries.size() && k < recognitionCrosses_.size(); ++k) {
    CrossEntries[k].kind = recognitionCrosses_[k].kind;
    CrossEntries[k].startName = recognitionCrosses_[k].startName;
    CrossEntries[k].endName = recognitionCrosses_[k].endName;
  }
  return 0;
}

void frmModelWizard::RecognitionDeleteKey(SpreadGrid* grid, int* keyCode) {
  // Column 1 is locked: the Delete key empties columns 2 to 4 of the block.
  grid->clearOnDeleteKey(keyCode);
}

}  // namespace qxgui
