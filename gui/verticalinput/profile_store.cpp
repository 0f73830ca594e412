/*
 * Moves vertical profiles between ProfileRecord and the library, with names listing the stored
 * lines and read, write and remove each making one library call for a named line. Reading and
 * writing hand over arrays at least as long as the row limit, while the number of used rows
 * travels beside them. The library's result goes back unchanged, except that names turns a failure
 * into a message and -1. committed and formClosed act on the main window when there is one.
 */
#include "verticalinput/profile_store.h"

#include <algorithm>

#include "foundation/byte_text.h"
#include "foundation/call_layer.h"
#include "foundation/gui_state.h"
#include "foundation/library_binding.h"
#include "foundation/message_box.h"
#include "foundation/messages.h"
#include "mainwindow/mdi_form1.h"

namespace qxgui {
namespace {

// Room for the names of the most vertical lines the limits allow (20).
constexpr int kVerticalNameBytes = 100;

int32_t maxv1() { return std::max(guiState().limits.maxv1, 1); }

}  // namespace

void ProfileRecord::resize(int32_t rows) {
  const size_t n = static_cast<size_t>(std::max(rows, 0));
  stations.resize(n);
  distances.resize(n);
  heights.resize(n);
  curveLengths.resize(n);
}

QString DataSetProfiles::caption() const { return QStringLiteral("縦断線形"); }

int32_t DataSetProfiles::names(QStringList& names, const QString& title) {
  names.clear();
  const int32_t slotCount = std::max(guiState().limits.maxvg, 1);
  TextArg buffer(std::max(kVerticalNameBytes, kNameSlotBytes * slotCount));
  // One entry per name slot of the buffer above, so both have room for the same number of lines.
  std::vector<int32_t> numbers(static_cast<size_t>(std::max(slotCount, kVerticalNameBytes / kNameSlotBytes)), 0);
  int32_t count = 0;
  if (qx().GETVGRDNO(buffer.data(), numbers.data(), &count) != 0) {
    ShowMessage(title,
                QStringLiteral("縦断設定が他で使用中又は縦断番号取得関数失敗。(") + title + QStringLiteral(":GETVGRDNO)"),
                MsgIcon::Exclamation);
    return -1;
  }
  // Keeps the slot cuts below inside the buffer, whatever count came back.
  count = std::clamp(count, 0, buffer.size() / kNameSlotBytes);
  const QByteArray bytes = buffer.bytes();
  for (int32_t i = 1; i <= count; ++i) {
    int16_t length = 0;
    // Slots are cut as bytes before the conversion, since a Japanese character takes two bytes in
    // ANSI text but one QChar.
    names << TrimToBytes(fromAnsi(bytes.mid((i - 1) * kNameSlotBytes, kNameSlotBytes)), length);
  }
  return 0;
}

int32_t DataSetProfiles::read(const QString& name, ProfileRecord& record) {
  // Filled apart from the caller's record, which stays as it was when the call fails.
  ProfileRecord in;
  in.resize(maxv1());
  int32_t count = 0;
  TextArg line = TextArg::name(name);
  const int32_t result = qx().GETVGRD(line.data(), &in.startGrade, &in.endGrade, in.stations.data(),
                                      in.distances.data(), in.heights.data(), in.curveLengths.data(), &count);
  if (result != 0) return result;
  in.resize(std::clamp(count, 0, maxv1()));
  record = std::move(in);
  return 0;
}

int32_t DataSetProfiles::write(const QString& name, const ProfileRecord& record) {
  ProfileRecord out = record;
  // Taken before the padding: 3 rows under a limit of 50 go out as arrays of 50 with a count of 3.
  const int32_t count = out.size();
  // The library reads its full row arrays.
  out.resize(std::max(count, maxv1()));
  TextArg line = TextArg::name(name);
  return qx().PUTVGRD(line.data(), &out.startGrade, &out.endGrade, out.stations.data(), out.distances.data(),
                      out.heights.data(), out.curveLengths.data(), &count);
}

int32_t DataSetProfiles::remove(const QString& name) {
  TextArg line = TextArg::name(name);
  return qx().DELVGRD(line.data());
}

void DataSetProfiles::formClosed() {
  if (MDIForm1* window = MDIForm1::instance()) window->activateWindow();
}

void DataSetProfiles::committed() {
  MDIForm1* window = MDIForm1::instance();
  if (window && window->UndoRedoFlg == -1) window->Put_UndoRedo();
}

}  // namespace qxgui
