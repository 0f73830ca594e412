// The result window as a whole: its controls, load, modes and margin sets,
// zoom, paging, the extra settings, the remake request and closing. The
// builds are in result_list_build.cpp, printing and the list layout in
// result_printing.cpp.
#include "results/frm_new_text_edit.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPrintPreviewWidget>
#include <QShowEvent>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "foundation/busy_cursor.h"
#include "foundation/call_layer.h"
#include "foundation/draw_style.h"
#include "foundation/library_binding.h"
#include "foundation/message_box.h"
#include "foundation/page_document.h"
#include "foundation/product.h"
#include "foundation/runtime.h"
#include "foundation/up_down.h"
#include "foundation/utilities.h"
#include "mainwindow/mdi_form1.h"
#include "results/frm_image_view_setting.h"
#include "results/frm_print_dlg.h"
#include "results/result_hooks.h"

namespace qxgui {
namespace {

// A twip is 1/1440 inch, so a millimetre is about 56.69 twips and a 10 mm margin about 567.
constexpr double kTwipsPerMillimetre = PageDocument::kTwipsPerInch / 25.4;
// The fast display's font at a zoom of 100 percent.
constexpr double kFastViewPoints = 8;
// Limits for the steps of ZoomFastView, in points: 18.75 and 900 percent of the 8-point base size.
constexpr double kFastViewLeast = 1.5;
constexpr double kFastViewMost = 72;

// With TabFocus a click does not take the keyboard focus, so the field being typed in keeps it.
QToolButton* Button(QWidget* parent, const char* name, const QString& caption, const QString& tip = {}) {
  auto* button = new QToolButton(parent);
  button->setText(caption);
  button->setObjectName(QLatin1String(name));
  button->setToolTip(tip);
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  button->setFocusPolicy(Qt::TabFocus);
  return button;
}

}  // namespace

// One set for the whole program, made at the first call. A hook may be empty, so callers test it
// before use.
ResultWindowHooks& ResultHooks() {
  static ResultWindowHooks hooks;
  return hooks;
}

// None, or a value outside the list, gives an empty title.
QString frmNewTextEdit::CaptionOf(ResultContent content) {
  switch (content) {
    case ResultContent::List: return QStringLiteral("結果一覧表詳細表示");
    case ResultContent::ImageView: return QStringLiteral("イメージビュー プレビュー表示");
    case ResultContent::BridgeLengthSheet: return QStringLiteral("結果一覧表");
    case ResultContent::SectionView: return QStringLiteral("断面表示");
    case ResultContent::None: break;
  }
  return {};
}

// Builds the controls only; mode, margins, zoom and options get their start values in Load. The
// owner should be the main window, since PlaceOverClientArea does nothing for another parent.
frmNewTextEdit::frmNewTextEdit(QWidget* owner)
    : PrintPreviewWindow(std::make_shared<PageDocument>(), owner, OwnCommands{}) {
  setObjectName(QStringLiteral("frmNewTextEdit"));
  BuildControls();
}

// Closes the files but does not delete them; that is done in closeEvent by way of
// DeleteTemporaryFiles.
frmNewTextEdit::~frmNewTextEdit() {
  pageFile_.close();
  if (listFile_) listFile_->close();
}

// ---- Controls ----

void frmNewTextEdit::BuildControls() {
  QToolBar* bar = toolBar();
  bar->setMovable(false);
  cmdPageSetting_[0] = Button(this, "cmdPageSetting(0)", QStringLiteral("ページ設定１"), QStringLiteral("余白設定ダイアログ表示"));
  cmdPageSetting_[1] = Button(this, "cmdPageSetting(1)", QStringLiteral("ページ設定２"), QStringLiteral("余白設定ダイアログ表示"));
  cmdCustomSetting_ = Button(this, "cmdCustomSetting", QStringLiteral("拡張設定"));
  cobZoomMode_ = new QComboBox(this);
  cobZoomMode_->setObjectName(QStringLiteral("cobZoomMode"));
  cobZoomMode_->setToolTip(QStringLiteral("表示モード変更"));
  // An item's index is passed to the document as its zoom mode, so the order of these texts must
  // stay that of the PageDocument zoom constants.
  cobZoomMode_->addItems({QStringLiteral("倍率優先"), QStringLiteral("サムネイル"), QStringLiteral("２ページ"),
                          QStringLiteral("ページ全体"), QStringLiteral("画面の幅にあわせる"), QStringLiteral("画面にあわせる")});
  cmdZoom_[0] = Button(this, "cmdZoom(0)", QStringLiteral("+"), QStringLiteral("拡大"));
  cmdZoom_[1] = Button(this, "cmdZoom(1)", QStringLiteral("-"), QStringLiteral("縮小"));
  auto* label3 = new QLabel(QStringLiteral("ページ："), this);
  label3->setObjectName(QStringLiteral("Label3"));
  auto* label1 = new QLabel(QStringLiteral("／"), this);
  label1->setObjectName(QStringLiteral("Label1"));
  for (int i = 0; i < 2; ++i) {
    // Label 0 shows the current page and label 1 the number of pages.
    label2_[static_cast<size_t>(i)] = new QLabel(QStringLiteral("1"), this);
    label2_[static_cast<size_t>(i)]->setObjectName(QStringLiteral("Label2(%1)").arg(i));
  }
  text2_ = new QLineEdit(this);
  text2_->setObjectName(QStringLiteral("Text2"));
  text2_->setToolTip(QStringLiteral("表示するページ番号"));
  text2_->setAlignment(Qt::AlignRight);
  text2_->setFixedWidth(text2_->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 8);
  vScroll1_ = new UpDown(this);
  vScroll1_->setObjectName(QStringLiteral("VScroll1"));
  vScroll1_->setBuddy(text2_);
  vScroll1_->setRange(1, 1);
  command1_ = Button(this, "Command1", QStringLiteral("ジャンプ"));
  // Index 1 steps back and index 2 forward, the values that Command2_Click tests.
  command2_[1] = Button(this, "Command2(1)", QStringLiteral("◀"), QStringLiteral("前のページ"));
  command2_[2] = Button(this, "Command2(2)", QStringLiteral("▶"), QStringLiteral("次のページ"));
  cmdCancel_ = Button(this, "cmdCancel", QStringLiteral("ｷｬﾝｾﾙ"));
  cmdCancel_->setEnabled(false);
  cmdPrint_ = Button(this, "cmdPrint", QStringLiteral("印刷"), QStringLiteral("印刷ダイアログ表示"));
  cmdSetting_ = Button(this, "cmdSetting", QStringLiteral("プリンタ設定"), QStringLiteral("プリンタの設定ダイアログ表示"));
  cmdFileSave_ = Button(this, "cmdFileSave", QStringLiteral("保存"), QStringLiteral("結果リストを保存"));
  cmdCopyToClipboard_ = Button(this, "cmdCopyToClipboard", QStringLiteral("クリップボードにコピー"));
  for (QToolButton* narrow : {cmdZoom_[0], cmdZoom_[1], command2_[1], command2_[2]})
    narrow->setMinimumWidth(narrow->fontMetrics().horizontalAdvance(QStringLiteral("MM")) + 8);

  bar->addWidget(cmdPageSetting_[0]);
  bar->addWidget(cmdPageSetting_[1]);
  // The action is kept because a widget in a tool bar is shown and hidden through its action, not
  // through the widget itself; setCustomSetting relies on it.
  customSettingItem_ = bar->addWidget(cmdCustomSetting_);
  bar->addSeparator();
  bar->addWidget(cobZoomMode_);
  bar->addWidget(cmdZoom_[0]);
  bar->addWidget(cmdZoom_[1]);
  bar->addSeparator();
  bar->addWidget(label3);
  bar->addWidget(label2_[0]);
  bar->addWidget(label1);
  bar->addWidget(label2_[1]);
  bar->addSeparator();
  bar->addWidget(text2_);
  bar->addWidget(vScroll1_);
  bar->addWidget(command1_);
  bar->addWidget(command2_[1]);
  bar->addWidget(command2_[2]);
  bar->addSeparator();
  bar->addWidget(cmdCancel_);
  bar->addWidget(cmdPrint_);
  bar->addWidget(cmdSetting_);
  fileSaveItem_ = bar->addWidget(cmdFileSave_);
  bar->addWidget(cmdCopyToClipboard_);

  // The fast display for lists. It shares the window's body with the page preview, and ShowDisplay
  // makes one of the two visible.
  text1_ = new QPlainTextEdit(this);
  text1_->setObjectName(QStringLiteral("Text1"));
  text1_->setReadOnly(true);
  text1_->setLineWrapMode(QPlainTextEdit::NoWrap);
  text1_->setFont(mappedFont(kListFont, kFastViewPoints));
  text1_->hide();
  body()->addWidget(text1_, 1);

  // Connected after the controls have their first values: filling the zoom box selects its item 0,
  // which would otherwise change the document's zoom mode during construction.
  connect(cmdPageSetting_[0], &QToolButton::clicked, this, [this] { cmdPageSetting_Click(0); });
  connect(cmdPageSetting_[1], &QToolButton::clicked, this, [this] { cmdPageSetting_Click(1); });
  connect(cmdCustomSetting_, &QToolButton::clicked, this, [this] { cmdCustomSetting_Click(); });
  connect(cobZoomMode_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (index >= 0) document().setZoomMode(index);
  });
  connect(cmdZoom_[0], &QToolButton::clicked, this, [this] { cmdZoom_Click(0); });
  connect(cmdZoom_[1], &QToolButton::clicked, this, [this] { cmdZoom_Click(1); });
  connect(text2_, &QLineEdit::textChanged, this, [this](const QString& text) {
    // A number outside the page range, such as 25 of 10 pages or a half-typed 0, leaves the
    // up-down where it was.
    const double value = Val(text);
    if (value >= vScroll1_->minimum() && value <= vScroll1_->maximum()) vScroll1_->setValue(static_cast<int>(value));
  });
  connect(text2_, &QLineEdit::returnPressed, this, [this] {
    command1_->setFocus();
    Command1_Click();
  });
  connect(command1_, &QToolButton::clicked, this, [this] { Command1_Click(); });
  connect(command2_[1], &QToolButton::clicked, this, [this] { Command2_Click(1); });
  connect(command2_[2], &QToolButton::clicked, this, [this] { Command2_Click(2); });
  connect(cmdCancel_, &QToolButton::clicked, this, [this] { cmdCancel_Click(); });
  connect(cmdPrint_, &QToolButton::clicked, this, [this] { cmdPrint_Click(); });
  connect(cmdSetting_, &QToolButton::clicked, this, [this] { cmdSetting_Click(); });
  connect(cmdFileSave_, &QToolButton::clicked, this, [this] { cmdFileSave_Click(); });
  connect(cmdCopyToClipboard_, &QToolButton::clicked, this, [this] { document().CopyPageToClipboard(); });
  // "保存", "印刷" and "クリップボードにコピー" are offered once the content
  // named in the caption was made: a request that draws nothing (a block
  // without a bridge-length result) leaves nothing of its own to save, print
  // or copy.
  connect(&document(), &PageDocument::documentEnded, this, [this] { setContentMade(document().PageCount() > 0); });
  setContentMade(false);
  // The up-down takes the typed page before it steps from it.
  vScroll1_->upButton()->installEventFilter(this);
  vScroll1_->downButton()->installEventFilter(this);
}

bool frmNewTextEdit::eventFilter(QObject* watched, QEvent* event) {
  // The text handler passes over numbers out of range, so the up-down may still hold an older
  // page. Here the typed number is brought into the range first; the event then goes on, and the
  // step starts from that page.
  if (event->type() == QEvent::MouseButtonPress &&
      (watched == vScroll1_->upButton() || watched == vScroll1_->downButton()))
    vScroll1_->setValue(HeldWholeNumber(text2_->text(), vScroll1_->minimum(), vScroll1_->maximum()));
  return PrintPreviewWindow::eventFilter(watched, event);
}

// ---- Load ----

void frmNewTextEdit::Load() {
  SetFormsPointer(11);
  unloadPending_ = false;
  pageFile_.close();
  tempFilesMade_ = false;
  // Until UnloadForm clears this, closing the window merely hides it.
  hideOnClose_ = true;
  // Set directly and not by setMode, which would exchange the margin sets on a change of group.
  // InitDefaults below gives both sets their values.
  mode_ = kModePicture;
  // The window starts in the picture group with its font, as after a list:
  // a first plan print or section view has the title size of the later ones.
  UsePictureFont();
  ShowDisplay();
  cmdCustomSetting_->setText(QStringLiteral("拡張設定"));
  InitDefaults();
  // All six option bits: 1 + 2 + 4 + 8 + 16 + 32.
  ImgViewOption = 63;
  PlaceOverClientArea();
  vScroll1_->setRange(1, 1);
  SetFormsPointer(0);
  isShown_ = true;
  cobZoomMode_->setCurrentIndex(PageDocument::kZoomPageWidth);
  // The box signals only a changed index, so the document is told directly for the case that the
  // box already stood on page width.
  document().setZoomMode(PageDocument::kZoomPageWidth);
  emit ParameterSet();
}

// Both mode groups start with the same margins, 10 mm and 20 mm on the left, in portrait. The
// values are in twips whatever unit scaleType_ selects.
void frmNewTextEdit::InitDefaults() {
  scaleType_ = 0;
  MarginSet set;
  set.top = set.bottom = set.right = 10 * kTwipsPerMillimetre;
  set.left = 20 * kTwipsPerMillimetre;
  set.orientation = PageDocument::kPortrait;
  keptSet_ = set;
  ApplySet(set);
  cancelRequested_ = false;
}

// As large as the main window's client area and centred on it; at the load
// and again at the first showing, when the main window has its place.
void frmNewTextEdit::PlaceOverClientArea() {
  auto* main = qobject_cast<MDIForm1*>(parentWidget());
  if (!main) return;
  const QWidget* client = main->mdiArea();
  if (client->width() <= 0 || client->height() <= 0) return;
  // The frame as well as the window within the area: its title bar never
  // covers the menu bar or the tool bar.
  resize(client->size().shrunkBy(WindowFrameMargins(this)).expandedTo(QSize(1, 1)));
  // The window is placed in screen coordinates, so the area's corner is mapped to them first.
  move(client->mapToGlobal(QPoint(0, 0)));
  KeepInClientArea(this);
}

// Spontaneous events come from the window system, for instance on restoring a minimised window.
// They do not count as the first showing, and after that one the window keeps the place the user
// gave it.
void frmNewTextEdit::showEvent(QShowEvent* event) {
  if (!placed_ && !event->spontaneous()) {
    placed_ = true;
    PlaceOverClientArea();
  }
  PrintPreviewWindow::showEvent(event);
}

// ---- Content and mode ----

void frmNewTextEdit::setContent(ResultContent content) {
  content_ = content;
  setWindowTitle(CaptionOf(content));
  // Nothing of what was shown before stands under the new caption: a
  // request that draws nothing (a block without a bridge-length result)
  // leaves an empty page.
  document().DiscardDoc();
  // documentEnded switches this on again as soon as the new content has a page.
  setContentMade(false);
}

// The one place where the flag changes, so that the save, print and copy buttons and the paging
// controls follow it together.
void frmNewTextEdit::setContentMade(bool made) {
  contentMade_ = made;
  for (QToolButton* button : {cmdFileSave_, cmdPrint_, cmdCopyToClipboard_}) button->setEnabled(made);
  UpdatePagingButtons();
}

// The document holds the margins of the group being shown and keptSet_ those of the other. Going
// from picture to list reads the picture set from the document, applies the kept list set and
// keeps the picture set in its place. A change within one group moves nothing. The reading has to
// come before ApplySet, which overwrites the document's values.
void frmNewTextEdit::setMode(int32_t mode) {
  if (TextGroup(mode) != TextGroup(mode_)) {
    const MarginSet shown = DocumentSet();
    ApplySet(keptSet_);
    keptSet_ = shown;
    if (!TextGroup(mode)) UsePictureFont();
  }
  mode_ = mode;
  if (TextGroup(mode)) {
    // Lists use the page preview or the fast text display as AtOnceDisplay says; pictures have the
    // preview alone.
    previewActive_ = AtOnceDisplay;
  } else {
    // The range of the list before it no longer holds; pageShown widens it when the picture has
    // more pages.
    vScroll1_->setRange(1, 1);
    previewActive_ = true;
  }
  ShowDisplay();
}

void frmNewTextEdit::UsePictureFont() {
  document().setFontSize(8);
  document().setLineSpacing(100);
}

// Brings the controls in line with mode_ and previewActive_, so it has to run after either has
// changed. The second margin button works for the text group only, and the zoom modes only for the
// preview.
void frmNewTextEdit::ShowDisplay() {
  cmdPageSetting_[1]->setEnabled(TextGroup(mode_));
  document().previewWidget(this)->setVisible(previewActive_);
  text1_->setVisible(!previewActive_);
  cobZoomMode_->setEnabled(previewActive_);
}

bool frmNewTextEdit::CustomSetting() const { return customSettingItem_->isVisible(); }

void frmNewTextEdit::setCustomSetting(bool shown) { customSettingItem_->setVisible(shown); }

QString frmNewTextEdit::CustomSettingButtonCaption() const { return cmdCustomSetting_->text(); }

void frmNewTextEdit::setCustomSettingButtonCaption(const QString& caption) { cmdCustomSetting_->setText(caption); }

void frmNewTextEdit::ShowInFront() {
  if (isMinimized()) showNormal();
  show();
  raise();
  activateWindow();
}

// ---- Margin sets ----

frmNewTextEdit::MarginSet frmNewTextEdit::DocumentSet() const {
  const PageDocument& doc = document();
  // The values fill the set in the order top, bottom, left, right, whereas setMargins in ApplySet
  // takes left, top, right, bottom.
  return {doc.MarginTop(), doc.MarginBottom(), doc.MarginLeft(), doc.MarginRight(), doc.orientation()};
}

void frmNewTextEdit::ApplySet(const MarginSet& set) {
  document().setMargins(set.left, set.top, set.right, set.bottom);
  document().setOrientation(set.orientation);
}

// The unit is millimetres for 0, centimetres for 1 and points for 2; with another type the value
// is taken as twips. 2.5 cm becomes 2.5 * 56.69 * 10, about 1417 twips.
double frmNewTextEdit::ToTwips(float value) const {
  switch (scaleType_) {
    case 0: return value * kTwipsPerMillimetre;
    case 1: return value * kTwipsPerMillimetre * 10;
    case 2: return value * PageDocument::kTwipsPerPoint;
    default: return value;
  }
}

// The inverse of ToTwips. A margin read under one scale type must be written back under the same
// one.
float frmNewTextEdit::FromTwips(double twips) const {
  switch (scaleType_) {
    case 0: return static_cast<float>(twips / kTwipsPerMillimetre);
    case 1: return static_cast<float>(twips / (kTwipsPerMillimetre * 10));
    case 2: return static_cast<float>(twips / PageDocument::kTwipsPerPoint);
    default: return static_cast<float>(twips);
  }
}

// The types that are treated as plain twips are all reported as -1.
int32_t frmNewTextEdit::ScaleType() const { return scaleType_ >= 0 && scaleType_ <= 2 ? scaleType_ : -1; }

float frmNewTextEdit::TopMargin() const { return FromTwips(document().MarginTop()); }
float frmNewTextEdit::BottomMargin() const { return FromTwips(document().MarginBottom()); }
float frmNewTextEdit::LeftMargin() const { return FromTwips(document().MarginLeft()); }
float frmNewTextEdit::RightMargin() const { return FromTwips(document().MarginRight()); }

// side is 0 top, 1 bottom, 2 left, 3 right, and must be within these. The document takes its
// margins together, so the whole set is read, one value replaced and the set applied again.
void frmNewTextEdit::setDocumentMargin(int side, float value) {
  MarginSet set = DocumentSet();
  double* margins[] = {&set.top, &set.bottom, &set.left, &set.right};
  *margins[side] = ToTwips(value);
  ApplySet(set);
}

void frmNewTextEdit::setTopMargin(float value) { setDocumentMargin(0, value); }
void frmNewTextEdit::setBottomMargin(float value) { setDocumentMargin(1, value); }
void frmNewTextEdit::setLeftMargin(float value) { setDocumentMargin(2, value); }
void frmNewTextEdit::setRightMargin(float value) { setDocumentMargin(3, value); }

int32_t frmNewTextEdit::Orientation() const { return document().orientation(); }

void frmNewTextEdit::setOrientation(int32_t orientation) { document().setOrientation(orientation); }

// The arguments ending in 0 are the text group's set, those ending in 2 the picture group's. Which
// of them lies in the document and which in keptSet_ depends on the present mode.
void frmNewTextEdit::GetMargins(float& top0, float& bottom0, float& left0, float& right0, int32_t& orientation0,
                                float& top2, float& bottom2, float& left2, float& right2, int32_t& orientation2) const {
  const MarginSet shown = DocumentSet();
  const MarginSet& text = TextGroup(mode_) ? shown : keptSet_;
  const MarginSet& picture = TextGroup(mode_) ? keptSet_ : shown;
  top0 = FromTwips(text.top);
  bottom0 = FromTwips(text.bottom);
  left0 = FromTwips(text.left);
  right0 = FromTwips(text.right);
  orientation0 = text.orientation;
  top2 = FromTwips(picture.top);
  bottom2 = FromTwips(picture.bottom);
  left2 = FromTwips(picture.left);
  right2 = FromTwips(picture.right);
  orientation2 = picture.orientation;
}

void frmNewTextEdit::LetMargins(float top0, float bottom0, float left0, float right0, int32_t orientation0,
                                float top2, float bottom2, float left2, float right2, int32_t orientation2) {
  // The reverse of GetMargins: the set of the group being shown takes effect at once, the other
  // waits in keptSet_ for the next change of group.
  const MarginSet text{ToTwips(top0), ToTwips(bottom0), ToTwips(left0), ToTwips(right0), orientation0};
  const MarginSet picture{ToTwips(top2), ToTwips(bottom2), ToTwips(left2), ToTwips(right2), orientation2};
  ApplySet(TextGroup(mode_) ? text : picture);
  keptSet_ = TextGroup(mode_) ? picture : text;
}

// ---- Zoom ----

void frmNewTextEdit::setTextFontSize(float percent) {
  // Zero or a negative percentage would give no valid font size and is passed over. 150 percent
  // gives 1.5 * 8 = 12 points.
  if (percent <= 0) return;
  fastZoom_ = percent / 100;
  QFont font = text1_->font();
  font.setPointSizeF(fastZoom_ * kFastViewPoints);
  text1_->setFont(font);
}

double frmNewTextEdit::FastFontSize() const { return text1_->font().pointSizeF(); }

void frmNewTextEdit::cmdZoom_Click(int index) {
  if (!previewActive_) {
    ZoomFastView(index == 0);
    return;
  }
  const int zoom = document().zoom();
  int next = zoom;
  // Steps of 10 percent: 240 still goes up to 250, and 10 goes no lower.
  if (index == 0 && zoom <= 240) next = zoom + 10;
  if (index == 1 && zoom > 10) next = zoom - 10;
  if (next == zoom) return;
  document().setZoom(next);
  // A zoom of its own is the percentage mode.
  const QSignalBlocker quiet(cobZoomMode_);
  // The box's signals are blocked here, so this change does not call setZoomMode in its turn.
  cobZoomMode_->setCurrentIndex(PageDocument::kZoomPercent);
}

void frmNewTextEdit::ZoomFastView(bool in) {
  double size = FastFontSize();
  if (in) {
    // Above 6 points the size changes by a factor, from there down by a fixed 0.75. The two meet
    // at 6: 6 + 0.75 and 6 * 1.125 are both 6.75, so a step in and a step out cancel there. 8
    // points go to 9.
    size = size > 6 ? size * 1.125 : size + 0.75;
  } else {
    size = size > 6 ? size / 1.125 : size - 0.75;
  }
  size = std::clamp(size, kFastViewLeast, kFastViewMost);
  QFont font = text1_->font();
  font.setPointSizeF(size);
  text1_->setFont(font);
  // Taken from the font as it now is, so the stored zoom matches what is shown.
  fastZoom_ = static_cast<float>(FastFontSize() / kFastViewPoints);
}

// ---- Paging ----

void frmNewTextEdit::Command1_Click() {
  // A page typed beyond the pages, however far, is the nearest of them; the
  // fast display beeps for it as it shows that page.
  if (previewActive_) {
    // An empty document counts as one page here, which keeps the upper bound from falling below
    // the lower one.
    currentPage_ = HeldWholeNumber(text2_->text(), 1, std::max(1, document().PageCount()));
    text2_->setText(Format(currentPage_, QStringLiteral("######")));
    document().setPreviewPage(currentPage_);
    pageShown();
  } else {
    // One page beyond either end is let through: 25 typed for 10 pages becomes 11, which still
    // tells ShowPage that the number was too high.
    currentPage_ = HeldWholeNumber(text2_->text(), 0, std::max(pageTotal_, 0) + 1);
    ShowPage();
  }
  text2_->setFocus();
}

void frmNewTextEdit::Command2_Click(int index) {
  if (previewActive_) {
    PageDocument& doc = document();
    const int shown = doc.PreviewPage();
    // Pages shown at once: two side by side, else one.
    const int atOnce = doc.zoomMode() == PageDocument::kZoomTwoPages ? 2 : 1;
    int page = shown;
    // With two pages side by side, page 5 goes back to 3 and page 2 to 1; forward from 9 of 10
    // stops at 10.
    if (index == 1) page = atOnce < shown ? shown - atOnce : 1;
    if (index == 2) page = std::min(shown + atOnce, doc.PageCount());
    doc.setPreviewPage(page);
    pageShown();
    return;
  }
  // The page is not limited here. UpdatePagingButtons offers a direction only while there is a
  // page that way, and runs before the page is shown.
  currentPage_ += index == 1 ? -1 : 1;
  UpdatePagingButtons();
  ShowPage();
}

// Follows the preview to the page it shows; the fast display does not use it. For a list the page
// field, total and range are left alone, and so they are for a picture whose document is still
// open.
void frmNewTextEdit::pageShown() {
  if (!previewActive_) return;
  const PageDocument& doc = document();
  const int pages = doc.PageCount();
  const int shown = doc.PreviewPage();
  UpdatePagingButtons();
  label2_[0]->setText(Format(shown, QStringLiteral("######")));
  // A picture that another part has drawn.
  if (!TextGroup(mode_) && !doc.isOpen()) {
    text2_->setText(Format(shown, QStringLiteral("######")));
    label2_[1]->setText(Format(pages, QStringLiteral("######")));
    vScroll1_->setRange(1, std::max(1, pages));
  }
}

// A page before the shown one, or after it; none of either, and no page to
// jump to, while nothing was made for the content.
void frmNewTextEdit::UpdatePagingButtons() {
  for (QWidget* jump : std::initializer_list<QWidget*>{command1_, text2_, vScroll1_}) jump->setEnabled(contentMade_);
  if (!contentMade_) {
    command2_[1]->setEnabled(false);
    command2_[2]->setEnabled(false);
  } else if (previewActive_) {
    const PageDocument& doc = document();
    command2_[1]->setEnabled(doc.PreviewPage() > 1);
    command2_[2]->setEnabled(doc.PreviewPage() < doc.PageCount());
  } else {
    // The fast display counts by its own currentPage_ and pageTotal_, not by the document's pages.
    command2_[1]->setEnabled(currentPage_ > 1);
    command2_[2]->setEnabled(currentPage_ < pageTotal_);
  }
}

// ---- Extra settings ----

void frmNewTextEdit::cmdCustomSetting_Click() {
  if (mode_ == kModeSection) {
    // Section settings belong to another part, reached through the hook; while it is empty the
    // button does nothing in this mode.
    if (const auto& open = ResultHooks().SectionSettingsDialog) open(*this);
    return;
  }
  frmImageViewSetting dialog(this);
  dialog.setVarOption(ImgViewOption);
  dialog.setStrCaption(ImgViewCaption);
  // The box opens with ImgViewAutoScale, while the handler stores the answer in ImgViewScale.
  dialog.setVarScale(ImgViewAutoScale);
  // The handler gets the dialog by reference. That holds because the signal comes from within
  // exec, while the local dialog still exists.
  connect(&dialog, &frmImageViewSetting::ParemeterChange, this,
          [this, &dialog] { mImgViewDlg_ParemeterChange(dialog); });
  dialog.exec();
}

// The values are stored before CustomSettingEvent is emitted, so its receivers find the new ones.
// Closing the dialog without confirming does not come here and leaves them as they were.
void frmNewTextEdit::mImgViewDlg_ParemeterChange(frmImageViewSetting& dialog) {
  ImgViewCaption = dialog.strCaption();
  ImgViewScale = dialog.varScale();
  ImgViewOption = dialog.varOption();
  emit CustomSettingEvent();
}

// ---- Remake ----

bool frmNewTextEdit::RaiseContextRemake(int flag) {
  // Pictures and sections are remade without the check of the list layer and without the question
  // below.
  if (mode_ == kModePicture) {
    int32_t rows = 0;
    emit ContextRemake(&document(), &rows);
    return true;
  }
  if (mode_ == kModeSection) {
    if (auto* main = MDIForm1::instance()) main->SecViewResultFormShow();
    return true;
  }
  int32_t rows = PageRows();
  // Only to see that the list layer answers.
  int32_t present = 0;
  // LibraryBound is tested first, so the library is not called while it is unbound. The row count
  // itself is not used; a nonzero return ends the remake.
  if (!LibraryBound() || qx().GETWRITEFILELSTROWS(&present) != 0) {
    ShowMessage(ProgramTitle(), QStringLiteral("行数の取得ができませんでした。"), MsgIcon::Critical);
    return false;
  }
  if (!TextGroup(mode_)) return true;
  // Bit 0 of flag leaves out the question: with 0 the user is asked, with 1 the list is remade at
  // once. A refusal returns false before anything is emitted.
  if ((flag & 1) == 0 &&
      ShowMessage(QString(), QStringLiteral("プレビューを変更された設定で再表示しますか。"), MsgIcon::Question,
                  MsgButtons::YesNo) == MsgAnswer::No)
    return false;
  emit ContextRemake(&document(), &rows);
  // Runs after the signal, whose receivers make the new content. Mode kModeListing is shown by one
  // routine, the other text modes by the other.
  if (mode_ == kModeListing) {
    ResutShow(QStringLiteral(".txt"));
  } else {
    ListView(QStringLiteral(".txt"));
  }
  return true;
}

// ---- Cancel, close and unload ----

void frmNewTextEdit::cmdCancel_Click() {
  // This sets a flag and does not stop anything itself. Printing is offered again only if the
  // content was made.
  cancelRequested_ = true;
  cmdPrint_->setEnabled(contentMade_);
}

void frmNewTextEdit::closeEvent(QCloseEvent* event) {
  // A running build stops at its next line.
  cancelRequested_ = true;
  // Emitted on every close, whether the window is then hidden or unloaded.
  emit ParameterChange();
  if (tempFilesMade_) {
    if (!listTextCopy_.isEmpty()) QFile::remove(listTextCopy_);
    listTextCopy_.clear();
    FileClose();
  }
  isShown_ = false;
  if (hideOnClose_) {
    // Ignoring the event keeps the window and its content alive. The page file and the export
    // files stay too; they are deleted only on the unloading path below.
    event->ignore();
    hide();
    return;
  }
  unloadPending_ = true;
  DeleteTemporaryFiles(true);
  event->accept();
}

// Without all, just the copy of the list text is removed. The page file is closed first, since
// Windows does not delete a file that is held open. Each path is cleared after its removal, so a
// second call finds nothing to do.
void frmNewTextEdit::DeleteTemporaryFiles(bool all) {
  pageFile_.close();
  for (QString* path : {&listTextCopy_, &pageFilePath_, &exportResultFile_, &exportWorkFile_}) {
    if (!all && path != &listTextCopy_) continue;
    if (!path->isEmpty()) QFile::remove(*path);
    path->clear();
  }
}

void frmNewTextEdit::UnloadForm() {
  // Cleared before close, so that closeEvent takes the unloading path instead of hiding the
  // window. Load sets it again.
  hideOnClose_ = false;
  close();
}

// ---- The list text file of mode 1 ----

bool frmNewTextEdit::FileOpen() {
  // A file left open from before is closed first. If opening fails the pointer is reset, so after
  // this call listFile_ is set exactly when a file is open.
  FileClose();
  if (fileName_.isEmpty()) return false;
  listFile_ = std::make_unique<QFile>(fileName_);
  if (listFile_->open(QIODevice::ReadOnly)) return true;
  listFile_.reset();
  return false;
}

// May be called with no file open, and returns true in that case as well.
bool frmNewTextEdit::FileClose() {
  if (listFile_) listFile_->close();
  listFile_.reset();
  return true;
}

}  // namespace qxgui
