/*
 * Lets the alignment form read and write one vertical reference of the heights editor's working
 * set through the library. The constructor takes the reference's number from the editor's
 * hand-over; read and write join it with the name to form the key and convert between the GUI's
 * record layout and the library's. Both return 0 on success.
 */
#include "heights/working_set_profiles.h"

#include <algorithm>

#include "foundation/busy_cursor.h"
#include "foundation/call_layer.h"
#include "foundation/gui_state.h"
#include "foundation/library_binding.h"
#include "foundation/message_box.h"
#include "foundation/messages.h"
#include "foundation/record_conversion.h"
#include "heights/heights_state.h"

namespace qxgui {
namespace {

constexpr int kRecordRows = 60;

// The key's name has exactly 5 characters: a longer one is cut, and "AB" becomes "AB" with three
// blanks.
QString Key5(const QString& name) {
  int16_t length = 0;
  return TrimToBytes(name, length).left(5).leftJustified(5, QLatin1Char(' '));
}

}  // namespace

WorkingSetProfiles::WorkingSetProfiles(QWidget* choice) : choice_(choice) {
  const HeightsEditorState& s = heightsEditor();
  // A number left from an earlier hand-over is ignored unless the state says that the reference
  // exists.
  number_ = s.VgrdRefState == 1 ? s.VgrdRefNumber : 0;
}

void WorkingSetProfiles::handedLine(QString& name, bool& exists) const {
  const HeightsEditorState& s = heightsEditor();
  name = s.VgrdRefName;
  exists = s.VgrdRefState == 1;
}

int32_t WorkingSetProfiles::names(QStringList& names, const QString&) {
  names.clear();
  std::vector<GuiVgrdNoTpEntry> entries;
  int16_t count = 0;
  const int16_t result = GetVgrdList(entries, count);
  // The entries start at index 1; with a count of 0 the list stays empty.
  for (int16_t i = 1; i <= count; ++i) {
    int16_t length = 0;
    names << TrimToBytes(entries[static_cast<size_t>(i)].line, length);
  }
  return result;
}

int32_t WorkingSetProfiles::read(const QString& name, ProfileRecord& record) {
  GuiVgrdNoTpEntry key{Key5(name), number_};
  GuiVgrdTpRecord gui;
  VgrdNoTpEntry libraryKey{};
  VgrdTpRecord library{};
  ConvVgrdHead(key, libraryKey, kToLibrary);
  ConvVgrdTp(gui, library, kToLibrary);
  if (qx().GETVGRDTP(&libraryKey, &library) != 0) {
    // The library has said which line has no data.
    ShowMessage(caption() + QStringLiteral("get_vgrddata"), QString(), MsgIcon::Critical);
    return -1;
  }
  ConvVgrdHead(key, libraryKey, kFromLibrary);
  ConvVgrdTp(gui, library, kFromLibrary);
  // The row count is held between 0 and the smaller of 60 and maxv1: with maxv1 40, a count of 55
  // reads 40 rows and a negative count reads none.
  const int32_t rows = std::clamp(gui.rowCount, 0, std::min(kRecordRows, std::max(guiState().limits.maxv1, 0)));
  record.startGrade = gui.gradeStart;
  record.endGrade = gui.gradeEnd;
  record.resize(rows);
  for (int32_t r = 0; r < rows; ++r) {
    const size_t i = static_cast<size_t>(r);
    record.stations[i] = gui.station[i];
    record.distances[i] = gui.distance[i];
    record.heights[i] = gui.height[i];
    record.curveLengths[i] = gui.curveLength[i];
  }
  return 0;
}

int32_t WorkingSetProfiles::write(const QString& name, const ProfileRecord& record) {
  GuiVgrdTpRecord gui;
  gui.key = GuiVgrdNoTpEntry{Key5(name), number_};
  gui.gradeStart = record.startGrade;
  gui.gradeEnd = record.endGrade;
  // The row check has kept the rows within maxv1, which the record's 60 places hold.
  const int32_t rows = std::min(record.size(), kRecordRows);
  gui.rowCount = rows;
  for (int32_t r = 0; r < rows; ++r) {
    const size_t i = static_cast<size_t>(r);
    gui.station[i] = record.stations[i];
    gui.distance[i] = record.distances[i];
    gui.height[i] = record.heights[i];
    gui.curveLength[i] = record.curveLengths[i];
  }
  const int32_t result = PutVgrd(gui.key, gui);
  if (result != 0) {
    // The busy cursor ends before the box appears, since the box waits for the user.
    SetBusyCursor(0);
    ShowMessage(caption() + QStringLiteral("frm_fhjyudan/command2_click"), QStringLiteral("縦断基準ﾃﾞｰﾀ設定失敗"),
                MsgIcon::Critical);
  }
  return result;
}

void WorkingSetProfiles::formClosed() {
  if (choice_) choice_->show();
}

}  // namespace qxgui
