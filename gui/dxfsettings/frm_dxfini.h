#pragma once
// frm_dxfini ("初期化情報の変更"): the initial settings of the DXF drawing
// kept per user in section "DXF" of the settings: five cell sizes and five
// text sizes of the tables and plan labels, and the polyline and character
// switches. "O.K." writes back what the user changed (what another program
// wrote meanwhile stays) and hands the values to the library at once,
// read as the program reads them at start (so the swelled-polyline switch,
// not shown here, keeps its setting).
#include <QStringList>
#include <QWidget>

#include <array>
#include <cstdint>

#include "foundation/settings.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qxgui {

class frm_dxfini : public QWidget {
  Q_OBJECT

 public:
  explicit frm_dxfini(QWidget* owner);
  static frm_dxfini* Open(QWidget* owner);

  std::array<QLineEdit*, 6> Text1{}, Text2{};       // 1..5
  std::array<QRadioButton*, 2> Option1{}, Option2{};  // 0 "No", 1 "Yes"
  std::array<QPushButton*, 3> Command1{};             // 1 "O.K.", 2 "Cancel"

  int32_t get_reg();
  int32_t save_reg();
  void Command1_Click(int index);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // The keys' values as the boxes and options show them: the ten texts
  // (trimmed), then "Yes" or "No" for Polyline and Polychar.
  QStringList shownValues() const;
  // The ten boxes of the numbers, each named by its key.
  QList<QPair<QString, QLineEdit*>> SizeBoxes() const;
  // What get_reg read of those keys and showed for them.
  std::array<SettingAsRead, 12> readSettings_{};
};

}  // namespace qxgui
