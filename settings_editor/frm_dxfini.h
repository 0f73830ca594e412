#pragma once
// frm_dxfini ("QUIMBLEXの設定変更"): the settings editor's one window. It
// shows fourteen of the GUI program's settings, the ten sizes and three
// switches of the DXF output (section "DXF") and the result window's
// all-at-once display (section "TxtEditor"). "確定" writes back what the
// user changed (and, in the editor's own form, what is as it was read);
// "取消" and the close box write nothing.
#include <QStringList>
#include <QWidget>

#include <array>
#include <cstdint>

#include "foundation/settings.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qxregied {

class frm_dxfini : public QWidget {
  Q_OBJECT

 public:
  explicit frm_dxfini(QWidget* parent = nullptr);

  // Controls by their index 1 to 5 (text boxes), 1 to 4 (option pairs) and
  // 1 to 2 (buttons); index 0 is not used.
  std::array<QLineEdit*, 6> Text1{};  // CellParam1 .. CellParam5
  std::array<QLineEdit*, 6> Text2{};  // TextParam1 .. TextParam5
  std::array<QRadioButton*, 5> OptYes{};
  std::array<QRadioButton*, 5> OptNo{};
  std::array<QPushButton*, 3> Command1{};  // 1 "確定", 2 "取消"

  // Fills the controls from the settings, each value from its own line: 0,
  // or -1 after a message naming the lines of the file that cannot be read
  // (their keys show their defaults), or saying that the file cannot be
  // read at all (every control shows its default).
  int32_t get_reg();
  // Writes the values the user changed through AppSettings::writeChanged:
  // an unchanged value stays in the file's words and a key the file lacks
  // stays missing, so what another program wrote meanwhile stays too. A
  // line that get_reg could not read stays as it was, unless the user
  // changed the value of its key. 0, or -1 after a message saying that the
  // settings could not be written.
  int32_t save_reg();
  // "確定" closes the window only when the settings were written: after a
  // failure the window stays with the user's values.
  void Command1_Click(int16_t index);

 private:
  void remove_screencenter();
  // The texts of the ten boxes (trimmed) and the states of the four
  // pairs, 1 to 14 in the order they are read and written.
  QStringList shownValues() const;
  // The ten boxes of the numbers, each named by its label's caption.
  QList<QPair<QString, QLineEdit*>> SizeBoxes() const;
  // What get_reg read of settings 1 to 14 and showed for them.
  std::array<qxgui::SettingAsRead, 14> readSettings_{};
};

}  // namespace qxregied
