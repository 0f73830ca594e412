#pragma once
// frmabout95: the about box ("バージョン情報", Mode 1, from the Help menu) and
// the splash of the start (any other Mode: no caption, no buttons). It shows
// the program's name, Japanese title and version, and the versions of the
// program file and of the library.
#include <QDialog>
#include <QVariant>

#include <array>

class QLabel;
class QPushButton;

namespace qxgui {

class frmabout95 : public QDialog {
  Q_OBJECT

 public:
  // mode 1 the about box; anything else, unset included, the splash. The
  // about box is owned by the main window (parent).
  explicit frmabout95(QWidget* parent, const QVariant& mode = QVariant());

  QVariant Mode() const { return mode_; }
  // Fills the labels; the library's version once it is bound.
  void ShowVersionInfo();
  // Shows the system's name, kernel, architecture, Qt version and the
  // library's path in one box.
  void StartSysInfo();

  // "Version 4.20": major, ".", minor with two digits.
  static QString VersionText(int major, int minor);

  QLabel* lbl_Title_Jpn = nullptr;
  QLabel* lbl_Title = nullptr;
  QLabel* lbl_Version = nullptr;
  QLabel* Image1 = nullptr;
  std::array<QLabel*, 2> lblModuleVer{};
  QPushButton* cmdSysInfo = nullptr;
  QPushButton* Command1 = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  bool isAboutBox() const;
  void placeVersionLabel();

  QVariant mode_;
};

}  // namespace qxgui
