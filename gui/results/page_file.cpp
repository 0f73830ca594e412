/*
 * Cuts and overprints listing lines and keeps finished pages as fixed-size records in a file.
 * PageRecord converts a page to and from its bytes, and PageFile turns a page number into the
 * offset of its record, so any page is reached with one seek. The file must be opened first; until
 * then read and write return false. A failed open yields an error number, which FileErrorMessage
 * turns into a box and an answer code.
 */
#include "results/page_file.h"

#include <QtEndian>

#include <cerrno>
#include <cstring>

#include "foundation/message_box.h"

namespace qxgui {

// Skips the carriage control byte; a line with nothing after it gives an empty result.
QByteArray ListingText(const QByteArray& line) { return line.mid(1, kListingColumns); }

QByteArray TrimBlanks(const QByteArray& bytes) {
  qsizetype end = bytes.size();
  while (end > 0 && bytes.at(end - 1) == ' ') --end;
  return bytes.left(end);
}

void Overprint(QByteArray& line, const QByteArray& over) {
  // Trimmed first, so that trailing blanks do not lengthen the line. Printing "   C  " over "AB"
  // pads the line to four bytes and gives "AB C".
  const QByteArray printed = TrimBlanks(over);
  if (line.size() < printed.size()) line.append(printed.size() - line.size(), ' ');
  for (qsizetype i = 0; i < printed.size(); ++i)
    if (printed.at(i) != ' ') line[i] = printed.at(i);
}

// ---- PageRecord ----

void PageRecord::clear() {
  count = 0;
  for (auto& row : slot) row.fill(' ');
}

void PageRecord::setSlot(int k, const QByteArray& bytes) {
  // An index outside 0 to 121 is ignored here, and line returns an empty text for it.
  if (k < 0 || k >= kSlots) return;
  auto& row = slot[static_cast<size_t>(k)];
  const qsizetype n = std::min<qsizetype>(bytes.size(), kSlotBytes);
  std::memcpy(row.data(), bytes.constData(), static_cast<size_t>(n));
  // Overwrites the rest of the slot, so no bytes of a longer earlier text remain behind a shorter
  // one.
  std::fill(row.begin() + n, row.end(), ' ');
}

QByteArray PageRecord::line(int k) const {
  if (k < 0 || k >= kSlots) return {};
  const auto& row = slot[static_cast<size_t>(k)];
  // A slot has no terminating zero, so its length is passed explicitly.
  return TrimBlanks(QByteArray(row.data(), kSlotBytes));
}

QByteArray PageRecord::toBytes() const {
  QByteArray bytes(kBytes, ' ');
  qToLittleEndian<int32_t>(count, bytes.data());
  // Slot k starts at byte 4 + k * 136: slot 1 at 140, and slot 121 at 16460, ending exactly at
  // 16596.
  for (int k = 0; k < kSlots; ++k)
    std::memcpy(bytes.data() + 4 + k * kSlotBytes, slot[static_cast<size_t>(k)].data(), kSlotBytes);
  return bytes;
}

void PageRecord::fromBytes(const QByteArray& bytes) {
  clear();
  // Too few bytes leave the record blank with count 0 instead of half filled.
  if (bytes.size() < kBytes) return;
  count = qFromLittleEndian<int32_t>(bytes.constData());
  for (int k = 0; k < kSlots; ++k)
    std::memcpy(slot[static_cast<size_t>(k)].data(), bytes.constData() + 4 + k * kSlotBytes, kSlotBytes);
}

// ---- PageFile ----

namespace {

// The run-time error number of a failed file operation.
int ErrorNumberOf(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR: return 76;
    case EACCES:
    case EPERM:
    case EROFS: return 70;
    case ENOSPC: return 57;
    case ENAMETOOLONG:
    case EISDIR: return 52;
    default: return 75;
  }
}

}  // namespace

int PageFile::open(const QString& path) {
  close();
  file_.setFileName(path);
  // Cleared so that an error left by an earlier call is not taken for the result of this open; if
  // it stays 0 on a failure, the number is 75.
  errno = 0;
  // Unbuffered: a page written is at once there to be read back.
  if (path.isEmpty()) return 52;
  if (file_.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) return 0;
  return ErrorNumberOf(errno);
}

void PageFile::close() {
  if (file_.isOpen()) file_.close();
}

bool PageFile::write(int n, const PageRecord& record) {
  if (!file_.isOpen() || n < 1) return false;
  const QByteArray bytes = record.toBytes();
  // Page 1 lies at offset 0, page 3 at 33192. The cast comes before the multiplication, which
  // would overflow 32 bits beyond about 129,000 pages. A short write counts as a failure.
  return file_.seek(static_cast<qint64>(n - 1) * PageRecord::kBytes) && file_.write(bytes) == bytes.size();
}

bool PageFile::read(int n, PageRecord& record) {
  record.clear();
  if (!file_.isOpen() || n < 1 || !file_.seek(static_cast<qint64>(n - 1) * PageRecord::kBytes)) return false;
  const QByteArray bytes = file_.read(PageRecord::kBytes);
  // A record cut off at the end of the file counts as no page, and the caller's record stays
  // blank.
  if (bytes.size() != PageRecord::kBytes) return false;
  record.fromBytes(bytes);
  return true;
}

int FileErrorMessage(int errorNumber) {
  QString text;
  MsgButtons buttons = MsgButtons::Ok;
  switch (errorNumber) {
    case 52:
    case 64: text = QStringLiteral("ファイル名が正しくありません。"); break;
    case 54: text = QStringLiteral("このモードではファイルをオープンできません。"); break;
    case 55: text = QStringLiteral("ファイルはすでにオープンされています。"); break;
    case 57: text = QStringLiteral("ディスクがいっぱいです。"); break;
    case 62:
      text = QStringLiteral("ファイルの EOF記号が標準と異なります。\r\nまたは、EOF記号を越えてﾃﾞｰﾀを\r\n読み込もうとしました。");
      break;
    case 68:
      text = QStringLiteral("デバイスが準備されていません。");
      buttons = MsgButtons::RetryCancel;
      break;
    case 70: text = QStringLiteral("ディスクに書き込みできません。書き込み禁止になっている場合は解除してください。"); break;
    case 71: text = QStringLiteral("ディスクが準備されていません。"); break;
    case 76: text = QStringLiteral("指定されたパスが存在しません。"); break;
    // Numbers without a text, such as the 75 that ErrorNumberOf gives by default, return here
    // before any box is shown.
    default: return 3;
  }
  // Only 68 is shown with a Retry button. OpenFileChecked opens the file again on 0 and gives up
  // on every other answer.
  switch (ShowMessage(QStringLiteral("ﾌｧｲﾙｴﾗｰ"), text, MsgIcon::Exclamation, buttons)) {
    case MsgAnswer::Retry: return 0;
    case MsgAnswer::Ignore: return 1;
    default: return 2;
  }
}

}  // namespace qxgui
