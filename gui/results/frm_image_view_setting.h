#pragma once
// frmImageViewSetting "イメージビュー設定": how the plan view is printed into
// the result window: the title, the scale 1:N and six options. The owner
// writes the three properties, shows the dialog modally and reads them back
// in its ParemeterChange handler ("確定"), while the dialog is still there.
#include <QDialog>

#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace qxgui {

class FieldChecks;

// The check of a scale field as it is left: a text that is no number becomes
// "200", one of more than 15 characters is cut to 15, a number above 1000000
// becomes "1000000" (no lower bound). False after a correction, the focus
// then staying in the field.
bool CorrectScaleText(QString& text);
// The text a scale box shows for the denominator N of a drawing's scale
// 1:N: its shortest decimal text, or nothing when N is no scale a box takes
// (not a finite number, 0 or less, above 1000000), as a drawing of nothing
// reports.
QString ScaleBoxText(float scale);
// Why a given scale's text cannot be stored: empty when it is a number N
// with 0 < N <= 1000000 that its store keeps positive, else the message that
// says what to enter. kept gives N as the store keeps it (a card's field, a
// 32-bit float); without it N is kept as it is.
QString ScaleRefusal(const QString& text, double (*kept)(double) = nullptr);

class frmImageViewSetting : public QDialog {
  Q_OBJECT

 public:
  // Option box i is bit 2^i: names, scale, title, coordinate axes, paper
  // frame, monochrome.
  static constexpr int kOptions = 6;
  // The title's length in characters.
  static constexpr int kCaptionLength = 55;

  explicit frmImageViewSetting(QWidget* owner);

  QString strCaption() const;
  void setStrCaption(const QString& caption);
  // The text of the scale box as a number; written as its shortest decimal text.
  float varScale() const;
  void setVarScale(float scale);
  int16_t varOption() const;
  void setVarOption(int16_t option);

  QLineEdit* txtCaption() const { return caption_; }
  QComboBox* cobScale() const { return scale_; }
  QCheckBox* chkOption(int index) const { return options_.at(static_cast<size_t>(index)); }
  QPushButton* cmdOK() const { return ok_; }
  QPushButton* cmdClose() const { return close_; }

 signals:
  void ParemeterChange();

 private:
  bool LeaveScale();
  void cmdOK_Click();

  QLineEdit* caption_ = nullptr;
  QComboBox* scale_ = nullptr;
  std::array<QCheckBox*, kOptions> options_{};
  QPushButton* ok_ = nullptr;
  QPushButton* close_ = nullptr;
  FieldChecks* checks_ = nullptr;
};

}  // namespace qxgui
