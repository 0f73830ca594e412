/*
 * Runs the modal dialog that edits one block's section-view settings, from the library's stored
 * values to the redraw. Load reads the settings with the view's block chosen for a moment,
 * ShowSettings spreads them over the controls, and CollectSettings turns the controls back into a
 * parameter record. The record collected right after loading is kept, and confirming compares
 * against it: equal settings close the dialog without storing, others go to the library and redraw
 * the view. The block's flags decide which presets and item boxes may be used, so they must be
 * known before the controls are filled.
 */
#include "section/frm_section_view_setting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include "foundation/call_layer.h"
#include "foundation/field_checks.h"
#include "foundation/library_binding.h"
#include "foundation/message_box.h"
#include "foundation/runtime.h"
#include "foundation/utilities.h"
#include "mainwindow/main_settings.h"
#include "mainwindow/mdi_form1.h"
#include "results/frm_image_view_setting.h"
#include "section/section_view_blocks.h"

namespace qxgui {
namespace {

// Both sides come from CollectSettings, so an untouched scale text gives the same number twice and
// the exact comparison of the doubles holds.
bool SameSettings(const SectionViewParams& a, const SectionViewParams& b) {
  return a.drawSections == b.drawSections && a.givenScale == b.givenScale && a.scale == b.scale &&
         a.drawTables == b.drawTables && a.itemPreset == b.itemPreset && a.itemMask == b.itemMask;
}

// Positions in the preset list and in the row of item boxes, not mask bits: boxes 4 and 5 carry
// the bits 32 and 16. Reordering the list entries or the captions means changing these too.
constexpr int kEntryLeveling = 2;
constexpr int kEntryHaunch = 3;
constexpr int kLocalCoordinatesBox = 1;
constexpr int kLevelingBoxes[] = {4, 5};
constexpr int kHaunchBoxes[] = {6, 7};

// Only a key that types a printable character in the scale box (a digit, a
// letter, a sign, a point, a blank) chooses "指定". Keys that move the focus
// or the cursor, select, copy or delete (Tab, the arrows, Home, End, Ctrl+A,
// Ctrl+C, Backspace, Delete), Enter, Esc and Shift, Ctrl or Alt alone do not.
class KeyToGivenScale : public QObject {
 public:
  KeyToGivenScale(QObject* parent, QRadioButton* given) : QObject(parent), given_(given) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (TypesCharacter(*key)) given_->setChecked(true);
    // The event is only watched: returning false lets the key go on to the box, which then types
    // it.
    return false;
  }

 private:
  static bool TypesCharacter(const QKeyEvent& key) {
    // A key held with one of these modifiers can still carry printable text, so the modifiers are
    // tested before the text.
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const QString text = key.text();
    if (text.isEmpty()) return false;
    // Backspace, Tab and Enter do carry text, but control characters, which are not printable. A
    // blank counts as printable.
    for (const QChar c : text)
      if (!c.isPrint()) return false;
    return true;
  }

  QRadioButton* given_;
};

// A given scale as the card keeps it: the library's text of its real field, read back.
double CardScale(double scale) { return Val(Form10Text(scale)); }

}  // namespace

frmSectionViewSetting::frmSectionViewSetting(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("frmSectionViewSetting"));
  setWindowTitle(QStringLiteral("断面表示の設定"));
  figure_ = new QCheckBox(QStringLiteral("断面図を表示する"), this);
  figure_->setObjectName(QStringLiteral("chkFigure"));
  auto* scaleFrame = new QGroupBox(QStringLiteral("縮尺"), this);
  auto* scaleLayout = new QHBoxLayout(scaleFrame);
  const QString optionCaptions[2] = {QStringLiteral("自動"), QStringLiteral("指定")};
  // The button's position is the stored scale mode: 0 automatic, 1 given. Sharing one parent makes
  // the two exclude each other, so the key filter needs to check only the second.
  for (int i = 0; i < 2; ++i) {
    auto* option = new QRadioButton(optionCaptions[i], scaleFrame);
    option->setObjectName(QStringLiteral("optScale(%1)").arg(i));
    scaleLayout->addWidget(option);
    scaleOptions_[static_cast<size_t>(i)] = option;
  }
  scaleLayout->addWidget(new QLabel(QStringLiteral("１／"), scaleFrame));
  scale_ = new QLineEdit(scaleFrame);
  scale_->setObjectName(QStringLiteral("txtScale"));
  FitBoxWidth(scale_, 15);
  scaleLayout->addWidget(scale_);
  scale_->installEventFilter(new KeyToGivenScale(this, scaleOptions_[1]));

  table_ = new QCheckBox(QStringLiteral("数表を表示する"), this);
  table_->setObjectName(QStringLiteral("chkTable"));
  combo_ = new QComboBox(this);
  combo_->setObjectName(QStringLiteral("Combo1"));
  // The order must match PresetItems and the kEntry constants, because the list index is stored as
  // the preset number and used to look up the item word.
  combo_->addItems({QStringLiteral("ユーザー設定"), QStringLiteral("高さ"), QStringLiteral("均しコンクリート"),
                    QStringLiteral("ハンチ"), QStringLiteral("座標")});
  combo_->setPlaceholderText(QStringLiteral("項目を選んで下さい"));
  // Filling an empty list selects its first entry; -1 takes that back so that the placeholder
  // shows until a choice is made.
  combo_->setCurrentIndex(-1);
  combo_->setMinimumContentsLength(16);
  auto* itemFrame = new QGroupBox(QStringLiteral("出力項目"), this);
  auto* itemLayout = new QGridLayout(itemFrame);
  // Caption i belongs to ItemBit[i], so the two orders must stay the same.
  const QString captions[kItems] = {
      QStringLiteral("大座標"),       QStringLiteral("小座標"),   QStringLiteral("路面高"),
      QStringLiteral("路面高差"),     QStringLiteral("均しｺﾝｸﾘｰﾄ厚"), QStringLiteral("桁面高さ"),
      QStringLiteral("ﾊﾝﾁ高"),        QStringLiteral("ｳｪﾌﾞﾄｯﾌﾟ高さ"), QStringLiteral("横断勾配"),
      QStringLiteral("中心距離"),     QStringLiteral("中心距離差"), QStringLiteral("横断ｸﾞﾙｰﾌﾟ")};
  for (int i = 0; i < kItems; ++i) {
    auto* box = new QCheckBox(captions[i], itemFrame);
    box->setObjectName(QStringLiteral("chkItem(%1)").arg(i));
    // Fills downwards in two columns of six: box 7 goes to row 1, column 1.
    itemLayout->addWidget(box, i % 6, i / 6);
    items_[static_cast<size_t>(i)] = box;
    connect(box, &QCheckBox::clicked, this, [this, i] { ItemClicked(i); });
  }
  ok_ = new QPushButton(QStringLiteral("確定"), this);
  cancel_ = new QPushButton(QStringLiteral("取消"), this);
  ok_->setObjectName(QStringLiteral("cmdOK"));
  cancel_->setObjectName(QStringLiteral("cmdCancel"));
  // Push buttons in a dialog are auto-default unless told otherwise, and Enter in the scale box
  // would then press one of them.
  ok_->setAutoDefault(false);
  cancel_->setAutoDefault(false);

  auto* left = new QVBoxLayout;
  left->addWidget(figure_);
  left->addWidget(scaleFrame);
  left->addWidget(table_);
  left->addWidget(combo_);
  left->addWidget(itemFrame);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  buttons->addStretch();
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left);
  layout->addLayout(buttons);

  checks_ = new FieldChecks(this);
  checks_->setCancelButton(cancel_);
  checks_->onLeave(scale_, [this] { return LeaveScale(); });
  // These handlers use clicked and activated, which Qt emits for user actions but not for
  // setChecked or setCurrentIndex. Load can therefore fill the controls without setting them off,
  // and ShowSettings has to enable the fields and call Combo1_Click itself.
  connect(figure_, &QCheckBox::clicked, this, [this](bool on) {
    for (QRadioButton* option : scaleOptions_) option->setEnabled(on);
    scale_->setEnabled(on);
  });
  connect(table_, &QCheckBox::clicked, combo_, &QComboBox::setEnabled);
  connect(combo_, &QComboBox::activated, this, [this](int index) { Combo1_Click(index); });
  connect(ok_, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  Load();
  adjustSize();
  setFixedSize(size());
  CenterForm(this);
}

float frmSectionViewSetting::varScale() const { return static_cast<float>(Val(scale_->text())); }

void frmSectionViewSetting::setVarScale(float scale) { scale_->setText(ScaleBoxText(scale)); }

void frmSectionViewSetting::Load() {
  SetBoxes(false, false);
  presetLock_ = -1;
  {
    // The settings of the view's block, chosen for the reading alone.
    const QByteArray chosen = ChosenBlock();
    // Declared after the saved name, so it runs first at the end of the block, while the name
    // still exists, and on every way out.
    const auto chosenAgain = qScopeGuard([&chosen] { UseBlockAgain(chosen); });
    if (MDIForm1* window = MDIForm1::instance(); window && LibraryBound())
      qx().USEBRIG(TextArg::block(window->BrigName()).data());
    // A failing call leaves the library's defaults.
    Call_GETCSVIEWPARAM(params_);
  }
  // Without the flags it is not known which boxes the block allows, so the stored values are not
  // shown and the item boxes stay cleared and disabled.
  if (!CurrentBlockFlags(blockFlags_)) return;
  ShowSettings();
  // Taken from the controls, not from params_: the scale has passed through a float and the box's
  // text by now, and comparing with the raw stored value could report a change nobody made.
  shown_ = CollectSettings();
}

void frmSectionViewSetting::ShowSettings() {
  const bool figure = params_.drawSections == 1;
  figure_->setChecked(figure);
  setVarScale(static_cast<float>(params_.scale));
  for (QRadioButton* option : scaleOptions_) option->setEnabled(figure);
  scale_->setEnabled(figure);
  // The mode is used as an array index, so a stored value other than 0 or 1 selects neither
  // button.
  if (figure && params_.givenScale >= 0 && params_.givenScale <= 1)
    scaleOptions_[static_cast<size_t>(params_.givenScale)]->setChecked(true);
  const bool table = params_.drawTables == 1;
  table_->setChecked(table);
  combo_->setEnabled(table);
  if (table && params_.itemPreset >= 0 && params_.itemPreset < combo_->count()) {
    combo_->setCurrentIndex(params_.itemPreset);
    Combo1_Click(params_.itemPreset);
    // A refused preset has put the list back: nothing more to apply.
    if (combo_->currentIndex() == params_.itemPreset) ApplyPreset(params_.itemPreset);
  } else if (!table) {
    SetBoxes(false, false);
  }
}

void frmSectionViewSetting::SetBoxes(bool ticked, bool enabled) {
  for (QCheckBox* box : items_) {
    box->setChecked(ticked);
    box->setEnabled(enabled);
  }
}

// The tick goes as well because CollectSettings looks only at ticks: a box disabled but still
// ticked would be added to the user's own mask.
void frmSectionViewSetting::DisableBox(int index) {
  items_[static_cast<size_t>(index)]->setChecked(false);
  items_[static_cast<size_t>(index)]->setEnabled(false);
}

// Entry 0 ticks the boxes from the stored mask and leaves their enabled state alone. A preset both
// ticks and enables exactly its own boxes: leveling, 308 = 256 + 32 + 16 + 4, gives boxes 8, 4, 5
// and 2.
void frmSectionViewSetting::ApplyPreset(int entry) {
  if (entry <= 0) {
    for (int i = 0; i < kItems; ++i)
      items_[static_cast<size_t>(i)]->setChecked((params_.itemMask & ItemBit[static_cast<size_t>(i)]) != 0);
    return;
  }
  const int32_t word = PresetItems[static_cast<size_t>(entry)];
  for (int i = 0; i < kItems; ++i) {
    const bool in = (word & ItemBit[static_cast<size_t>(i)]) != 0;
    items_[static_cast<size_t>(i)]->setEnabled(in);
    items_[static_cast<size_t>(i)]->setChecked(in);
  }
  if (!(blockFlags_ & kBlockHasLocalCoordinates)) DisableBox(kLocalCoordinatesBox);
}

void frmSectionViewSetting::Combo1_Click(int index) {
  if (index < 0) return;
  // The lock is 0 while the user's own entry is in force and goes back to -1 after a preset,
  // accepted or refused. ItemClicked puts ticks back only at -1.
  presetLock_ = 0;
  SetBoxes(false, true);
  if (index >= 1) {
    // Only these two presets can be refused; the coordinates preset is accepted without local
    // coordinates and merely loses box 1. Putting the list back emits no activated, so this method
    // is not entered again.
    const bool noHaunch = index == kEntryHaunch && !(blockFlags_ & kBlockHasHaunch);
    const bool noLeveling = index == kEntryLeveling && !(blockFlags_ & kBlockHasLeveling);
    if (noHaunch || noLeveling) {
      ShowMessage(QString(), noHaunch ? QStringLiteral("ハンチは選択出来ません。") : QStringLiteral("均しコンは選択出来ません。"),
                  MsgIcon::Exclamation);
      SetBoxes(false, false);
      // The list goes back to its previous entry: no preset the block lacks is stored.
      combo_->setCurrentIndex(previousEntry_);
    } else {
      ApplyPreset(index);
      previousEntry_ = index;
    }
    presetLock_ = -1;
    return;
  }
  // The stored mask is the user's own only if the stored preset is 0. With a preset stored, the
  // boxes start empty. Choosing the entry again returns to the stored ticks and drops unconfirmed
  // ones.
  if (params_.itemPreset == 0) ApplyPreset(0);
  if (!(blockFlags_ & kBlockHasHaunch))
    for (int box : kHaunchBoxes) DisableBox(box);
  if (!(blockFlags_ & kBlockHasLeveling))
    for (int box : kLevelingBoxes) DisableBox(box);
  if (!(blockFlags_ & kBlockHasLocalCoordinates)) DisableBox(kLocalCoordinatesBox);
  previousEntry_ = 0;
}

// The signal arrives after Qt has toggled the box, so ticking it again undoes the click.
void frmSectionViewSetting::ItemClicked(int index) {
  // The boxes of a preset chosen in the list cannot be cleared.
  if (params_.itemPreset > 0 && presetLock_ == -1) items_[static_cast<size_t>(index)]->setChecked(true);
}

bool frmSectionViewSetting::LeaveScale() {
  // The check works on a copy; when it returns false, the text it leaves there replaces what was
  // typed.
  QString text = scale_->text();
  if (CorrectScaleText(text)) return true;
  scale_->setText(text);
  return false;
}

SectionViewParams frmSectionViewSetting::CollectSettings() const {
  SectionViewParams p = params_;
  if (figure_->isChecked()) {
    p.drawSections = 1;
    if (scaleOptions_[0]->isChecked()) {
      p.givenScale = 0;
      // The automatic mode always collects 0, so a scale written into the box by setVarScale does
      // not count as a change.
      p.scale = 0;
    } else {
      p.givenScale = 1;
      p.scale = Val(scale_->text());
    }
  } else {
    p.drawSections = 0;
    p.givenScale = 0;
    p.scale = 0;
  }
  if (!table_->isChecked()) {
    p.itemPreset = 0;
    p.itemMask = 0;
  } else {
    p.drawTables = 1;
    p.itemPreset = combo_->currentIndex();
    if (p.itemPreset < 1) {
      p.itemMask = 0;
      // Each box has its own bit, so adding equals combining: boxes 0 and 4 give 1 + 32 = 33.
      for (int i = 0; i < kItems; ++i)
        if (items_[static_cast<size_t>(i)]->isChecked()) p.itemMask += ItemBit[static_cast<size_t>(i)];
    } else {
      // A preset's mask comes from the table, not from the ticks. Without local coordinates the
      // coordinates preset drops bit 2, 263 becoming 261, which matches the box ApplyPreset
      // disables.
      p.itemMask = PresetItems[static_cast<size_t>(p.itemPreset)];
      if (p.itemPreset == 4 && !(blockFlags_ & kBlockHasLocalCoordinates)) p.itemMask -= 2;
    }
  }
  // This is also where an unticked table box clears drawTables: the branch above only empties the
  // mask. A user's own choice with no box ticked ends the same way.
  if (p.itemMask == 0) p.drawTables = 0;
  if (p.givenScale == 0) p.scale = 0;
  return p;
}

void frmSectionViewSetting::cmdOK_Click() {
  if (!figure_->isChecked() && !table_->isChecked()) {
    ShowMessage(QString(), QStringLiteral("断面図、数表のどちらか一方を選択して下さい。"), MsgIcon::Exclamation);
    return;
  }
  // A given scale is stored only as a number the box takes and the card's
  // 10-column field keeps positive: one below 5E-10 would be written as 0,
  // the automatic scale.
  if (figure_->isChecked() && scaleOptions_[1]->isChecked()) {
    if (const QString refusal = ScaleRefusal(scale_->text(), CardScale); !refusal.isEmpty()) {
      ShowMessage(QString(), refusal, MsgIcon::Exclamation);
      scale_->setFocus();
      scale_->selectAll();
      return;
    }
  }
  const SectionViewParams p = CollectSettings();
  if (SameSettings(p, shown_)) {
    // Confirmed as shown: no change, nothing stored, no step.
    accept();
    return;
  }
  int32_t stored = -1;
  {
    // Stored into the view's block, the block chosen before chosen and
    // calculated again after it: the drawing that follows takes the step.
    const QByteArray chosen = ChosenBlock();
    const auto chosenAgain = qScopeGuard([&chosen] { ChooseBlockAgain(chosen); });
    if (MDIForm1* window = MDIForm1::instance(); window && LibraryBound())
      qx().USEBRIG(TextArg::block(window->BrigName()).data());
    stored = Call_PUTCSVIEWPARAM(p);
  }
  // Refused (the library's box has said why, for instance that this
  // program does not keep the settings): the dialog stays with its entries.
  if (stored != 0) return;
  accept();
  // accept only hides the dialog; a modal exec returns to its caller after this handler ends, so
  // the redraw runs first. The block chosen before is already back by then, since the guard's
  // scope has closed.
  if (MDIForm1* window = MDIForm1::instance()) window->SecViewResultFormShow();
}

}  // namespace qxgui
