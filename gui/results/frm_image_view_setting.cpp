/*
 * Lets the user set the title, scale and options of a plan view print. The widgets themselves hold
 * the values; the property methods convert between them and plain types, so there is no second
 * copy to keep in step. The scale text passes two checks: CorrectScaleText repairs it when the
 * field is left, and ScaleRefusal turns down a positive scale on confirming. After that the text
 * is normalised, the owner is signalled and the dialog closes.
 */
#include "results/frm_image_view_setting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

#include "foundation/field_checks.h"
#include "foundation/message_box.h"
#include "foundation/runtime.h"
#include "foundation/utilities.h"
#include "mainwindow/main_settings.h"

namespace qxgui {
namespace {

// The scale field: at most 15 characters and a denominator up to 1000000.
constexpr int kScaleCharacters = 15;
constexpr double kMostScale = 1000000;

// A text that is a number as a whole, blanks around it allowed.
bool IsNumber(const QString& text) {
  bool ok = false;
  text.trimmed().toDouble(&ok);
  return ok;
}

bool InScaleRange(double scale) { return std::isfinite(scale) && scale > 0 && scale <= kMostScale; }

// A scale as the 32-bit float of the image view keeps it: 0 where that
// holds no normal number.
double NormalFloat(double scale) {
  // 1e-40 survives the cast only as a subnormal float, so it counts as 0 and the scale is refused.
  const float kept = static_cast<float>(scale);
  return std::isnormal(kept) ? kept : 0;
}

}  // namespace

frmImageViewSetting::frmImageViewSetting(QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("frmImageViewSetting"));
  setWindowTitle(QStringLiteral("イメージビュー設定"));
  caption_ = new QLineEdit(this);
  caption_->setObjectName(QStringLiteral("txtCaption"));
  caption_->setMaxLength(kCaptionLength);
  FitBoxWidth(caption_, 40);
  scale_ = new QComboBox(this);
  scale_->setObjectName(QStringLiteral("cobScale"));
  scale_->setEditable(true);
  // A typed scale stays in the edit field and is not added to the list.
  scale_->setInsertPolicy(QComboBox::NoInsert);
  scale_->addItems({QStringLiteral("  100"), QStringLiteral("  150"), QStringLiteral("  200"), QStringLiteral("  250"),
                    QStringLiteral("  300"), QStringLiteral("  500"), QStringLiteral(" 1000"), QStringLiteral(" 1500"),
                    QStringLiteral(" 2000"), QStringLiteral(" 2500"), QStringLiteral(" 5000")});
  // Wide enough for the scale the drawing used, decimals and all.
  scale_->setMinimumContentsLength(kScaleCharacters);
  scale_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  auto* frame = new QGroupBox(QStringLiteral("ｵﾌﾟｼｮﾝ"), this);
  auto* frameLayout = new QGridLayout(frame);
  const QString captions[kOptions] = {QStringLiteral("名称表示する"),     QStringLiteral("縮尺表示する"),
                                      QStringLiteral("ﾀｲﾄﾙ表示する"),     QStringLiteral("座標軸表示する"),
                                      QStringLiteral("用紙枠を表示する"), QStringLiteral("ﾓﾉｸﾛで印刷する")};
  // The order of the captions is the order of the option bits, so box 0 is bit 1 and box 5 is bit
  // 32. Two boxes share a row: box 3 stands in row 1, column 1.
  for (int i = 0; i < kOptions; ++i) {
    auto* box = new QCheckBox(captions[i], frame);
    box->setObjectName(QStringLiteral("chkOption(%1)").arg(i));
    box->setChecked(true);
    frameLayout->addWidget(box, i / 2, i % 2);
    options_[static_cast<size_t>(i)] = box;
  }
  ok_ = new QPushButton(QStringLiteral("確定"), this);
  close_ = new QPushButton(QStringLiteral("閉じる"), this);
  ok_->setObjectName(QStringLiteral("cmdOK"));
  close_->setObjectName(QStringLiteral("cmdClose"));
  // Without auto-default, Enter in a field does not press one of the buttons.
  ok_->setAutoDefault(false);
  close_->setAutoDefault(false);

  auto* fields = new QGridLayout;
  fields->addWidget(new QLabel(QStringLiteral("表題："), this), 0, 0);
  fields->addWidget(caption_, 0, 1, 1, 2);
  fields->addWidget(new QLabel(QStringLiteral("縮尺：1/"), this), 1, 0);
  fields->addWidget(scale_, 1, 1);
  fields->setColumnStretch(2, 1);
  auto* left = new QVBoxLayout;
  left->addLayout(fields);
  left->addWidget(frame);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(ok_);
  buttons->addWidget(close_);
  buttons->addStretch();
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left);
  layout->addLayout(buttons);

  checks_ = new FieldChecks(this);
  checks_->setCancelButton(close_);
  checks_->onLeave(scale_, [this] { return LeaveScale(); });
  connect(ok_, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  connect(close_, &QPushButton::clicked, this, &QDialog::reject);
  // The size is taken from the finished layout and then fixed, so widgets have to be added before
  // this point.
  adjustSize();
  setFixedSize(size());
  CenterForm(this);
}

QString frmImageViewSetting::strCaption() const { return caption_->text(); }

void frmImageViewSetting::setStrCaption(const QString& caption) { caption_->setText(caption); }

float frmImageViewSetting::varScale() const { return static_cast<float>(Val(scale_->currentText())); }

void frmImageViewSetting::setVarScale(float scale) { scale_->setEditText(ShortestText(scale)); }

// Boxes 0 and 2 ticked give 1 + 4 = 5.
int16_t frmImageViewSetting::varOption() const {
  int16_t option = 0;
  for (int i = 0; i < kOptions; ++i)
    if (options_[static_cast<size_t>(i)]->isChecked()) option = static_cast<int16_t>(option | (1 << i));
  return option;
}

// Bits above the sixth are ignored; 63 ticks every box.
void frmImageViewSetting::setVarOption(int16_t option) {
  for (int i = 0; i < kOptions; ++i) options_[static_cast<size_t>(i)]->setChecked((option >> i) & 1);
}

// At most one correction is made per call. A text cut to 15 characters may still be above the
// limit; the next time the field is left turns it into 1000000. Blanks count towards the length.
bool CorrectScaleText(QString& text) {
  if (!IsNumber(text)) {
    text = QStringLiteral("200");
    return false;
  }
  if (text.size() > kScaleCharacters) {
    text = text.left(kScaleCharacters);
    return false;
  }
  if (text.trimmed().toDouble() > kMostScale) {
    text = QStringLiteral("1000000");
    return false;
  }
  return true;
}

QString ScaleBoxText(float scale) { return InScaleRange(scale) ? ShortestText(scale) : QString(); }

// The tests run from the general to the particular: text that is no number, then the range, then
// the store. kept is called only with a scale already in range, so it need not handle infinities
// or negative numbers.
QString ScaleRefusal(const QString& text, double (*kept)(double)) {
  bool number = false;
  const double scale = text.trimmed().toDouble(&number);
  if (!number || !std::isfinite(scale)) return QStringLiteral("縮尺に正しい数字を入力して下さい。");
  if (!InScaleRange(scale) || (kept && !(kept(scale) > 0)))
    return QStringLiteral("縮尺は 0＜縮尺≦1000000 の範囲で入力して下さい。");
  return {};
}

// The corrected text is put into the box before false is returned, so the user sees what will be
// taken on the next try.
bool frmImageViewSetting::LeaveScale() {
  QString text = scale_->currentText();
  if (CorrectScaleText(text)) return true;
  scale_->setEditText(text);
  return false;
}

void frmImageViewSetting::cmdOK_Click() {
  // 0 or less prints at the automatic scale. A positive scale that the
  // denominator's 32-bit float holds as 0 or below its normal range (under
  // about 1.2E-38) would print at the automatic scale or at none: refused.
  if (Val(scale_->currentText()) > 0) {
    // The refusal leaves the dialog open with the whole text selected, ready to be typed over.
    if (const QString refusal = ScaleRefusal(scale_->currentText(), NormalFloat); !refusal.isEmpty()) {
      ShowMessage(QString(), refusal, MsgIcon::Exclamation);
      scale_->setFocus();
      scale_->lineEdit()->selectAll();
      return;
    }
  }
  // Writes the number back as the float that the owner will read, so the box and varScale agree
  // while the signal is handled.
  setVarScale(varScale());
  emit ParemeterChange();
  accept();
}

}  // namespace qxgui
