#pragma once
// The pieces of a result listing that both displays of the result window
// share, and the fast display's page store.
//
// A listing line, as the library's listing unit gives it: byte 1 the
// carriage control ("1" new page, "0" one empty line before, "+" printed
// over the line before, anything else the next line), bytes 2 to 137 the
// 136 text columns, in the code page; a full-width character takes two
// columns. Both displays cut the columns by bytes, so that they show the
// same columns.
//
// The page file holds one fixed record per page: page n is record n (from
// 1), written once in page order when the page is complete and read back by
// its number, so that no display ever lays out the whole listing.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <array>
#include <cstdint>

namespace qxgui {

// The text columns of a listing.
constexpr int kListingColumns = 136;
// The font of both displays and of the printed list.
inline const QString kListFont = QStringLiteral("ＭＳ 明朝");

// Bytes 2 to 137 of a listing line (fewer when the line is shorter).
QByteArray ListingText(const QByteArray& line);
// The bytes without their trailing blanks.
QByteArray TrimBlanks(const QByteArray& bytes);
// A "+" line printed over a line: every byte of over that is not a blank,
// up to its last such byte, replaces the byte at the same position of line
// (padded with blanks where it is shorter).
void Overprint(QByteArray& line, const QByteArray& over);

// One page of the page file: the number of lines (0 to 121) and 122 slots of
// 136 bytes; slot 0 stays blank, line k of the page is slot k. On disk: the
// count as a 32-bit little-endian integer, then the slots one after the
// other, 16596 bytes.
struct PageRecord {
  static constexpr int kSlots = 122;
  static constexpr int kSlotBytes = kListingColumns;
  static constexpr int kBytes = 4 + kSlots * kSlotBytes;

  int32_t count = 0;
  std::array<std::array<char, kSlotBytes>, kSlots> slot{};  // "slots" is a word of Qt's

  PageRecord() { clear(); }
  // Count 0, every slot blank.
  void clear();
  // Slot k takes the bytes, cut or padded with blanks to 136.
  void setSlot(int k, const QByteArray& bytes);
  // Slot k without its trailing blanks.
  QByteArray line(int k) const;
  // The record's bytes on disk, and back.
  QByteArray toBytes() const;
  void fromBytes(const QByteArray& bytes);
};
static_assert(sizeof(PageRecord) == PageRecord::kBytes, "a page record is 16596 bytes, without padding");

// The page file: records of PageRecord::kBytes, page n at record n.
class PageFile {
 public:
  // Opens (creates) the file for reading and writing; the error number of
  // the failure (52 bad name, 70 no permission, 76 no such path, 57 the disk
  // is full, 75 any other), or 0.
  int open(const QString& path);
  void close();
  bool isOpen() const { return file_.isOpen(); }
  QString path() const { return file_.fileName(); }
  // Writes page n; false when it fails.
  bool write(int n, const PageRecord& record);
  // Reads page n into the record (which is cleared first); false when the
  // file holds no such page.
  bool read(int n, PageRecord& record);

 private:
  QFile file_;
};

// The file box of the page file: a text under the title "ﾌｧｲﾙｴﾗｰ" for the
// error numbers 52, 54, 55, 57, 62, 64, 68 (with Retry and Cancel), 70, 71,
// 76, nothing for any other. 0 Retry, 1 Ignore, 2 OK, Cancel or Abort, 3 an
// error without a text.
int FileErrorMessage(int errorNumber);

}  // namespace qxgui
