#pragma once
// frmFukusoku ("測点拡張設定"): the station extension of one independent line:
// how its stations are shown, its chainage breaks and the valid ranges of its
// stations with their pairs of lines, read with GETFUKUSUSTAL1 and stored with
// PUTFUKUSUSTAL1. The independent line form opens it and owns it: "確定"
// hands the extension to that form, which stores it with its own "確定".
#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qxgui {

class frmDokuritu;

// One line's station extension as PUTFUKUSUSTAL1 stores it: the display
// mode, the chainage breaks and the valid ranges with their pairs of lines.
struct StationExtensionRecord {
  QString line;
  int32_t mode = 0;
  std::vector<int32_t> kinds, beginNo, endNo;
  std::vector<double> beginDistance, endDistance;
  int32_t breakCount = 0;
  QByteArray left, right;
  std::vector<int32_t> rBeginNo, rEndNo;
  std::vector<double> rBeginDistance, rEndDistance;
  int32_t rangeCount = 0;
  // The library's answer (0 stored).
  int32_t Put() const;
};

class frmFukusoku : public QWidget {
  Q_OBJECT

 public:
  // The form has four break rows and four valid-range rows.
  static constexpr int kBreakRows = 4;
  static constexpr int kRangeRows = 4;

  explicit frmFukusoku(frmDokuritu* parent);

  QPointer<frmDokuritu> ParentForm;
  // The extension belongs to the line's stored station definition: without
  // one (a line or its stations not yet 確定) nothing can be stored here. The
  // box that says so, under this form's caption.
  static bool StationsStored(const QString& lineName);
  static void StationsNotStoredMsg(const QString& lead = QString());
  void Load();
  void Command1_Click(int index);

  QLabel* lblname = nullptr;
  std::array<QRadioButton*, 2> OptIssec{};
  QCheckBox* ChkStal0 = nullptr;
  QCheckBox* ChkStal1 = nullptr;
  // Break rows 0 .. 3.
  std::array<QLineEdit*, kBreakRows> txtibstno0{}, txtbseclen0{}, txtiestno0{}, txteseclen0{};
  std::array<QComboBox*, kBreakRows> CmbIsbr0{};
  // Valid-range rows 1 .. 4 (index 0 unused).
  std::array<QLineEdit*, kRangeRows + 1> txtlname{}, txtrname{}, txtibstno{}, txtbseclen{}, txtiestno{}, txteseclen{};
  std::array<QPushButton*, 3> Command1{};
  // The section distance beside every station of the form.
  std::vector<QLabel*> lblsectionlen;

 private:
  void InstallFocusSteps();
  void ChkStal0_Click();
  void ChkStal1_Click();
  void Ok();
  void Leave();
  bool Refuse(QLineEdit* box, const QString& text);

  QString stationLineName_;
  int32_t sectionLength_ = 0;
  int32_t maxst0_ = 4, maxst1_ = 4;
  // The record as read: a display mode or break kind that no control offers
  // is written back unless its control is changed.
  StationExtensionRecord loaded_;
  std::vector<int> loadedKind_;
  bool displayChanged_ = false;
};

}  // namespace qxgui
