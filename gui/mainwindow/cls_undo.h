#pragma once
// The undo store: whole-data snapshots in a ring of 1024-byte records in one
// temporary file. Save appends the push file as a snapshot after the current
// one; Undo and Redo copy the previous or next snapshot to the pop file. The
// store does not look into a snapshot: it is an opaque byte string.
//
// File layout (every integer signed 32-bit little-endian): record 1 the
// header, records 2 .. RecordCount - 1 the ring, record RecordCount written
// once as zeros so that the file has its full length from the start. Each
// snapshot is a link record followed by its data records; every record
// written to the ring takes the next value of an ever-growing counter n,
// stored at record ((n - 1) mod RingSize) + 2.
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <sys/types.h>
#include <vector>

namespace qxgui {

inline constexpr int32_t kUndoRecordLength = 1024;

// Header and link record as they lie in the file.
struct UndoStoreHeader {
  int32_t RecordCount = 0;
  int32_t RecordLength = kUndoRecordLength;
  int32_t NewestStart = 0;
  int32_t NewestCount = 0;
};
struct UndoLinkRecord {
  int32_t Prev = 0;
  int32_t Next = 0;
  int32_t Number = 0;
  int32_t Length = 0;
};
// The 1024 bytes of a header or link record: the four fields, then the
// filler (a 16-bit 1, a 32-bit 998, a 32-bit 0 and zeros).
using UndoRecordBytes = std::array<unsigned char, kUndoRecordLength>;
UndoRecordBytes PackUndoRecord(int32_t a, int32_t b, int32_t c, int32_t d);
static_assert(sizeof(UndoRecordBytes) == kUndoRecordLength, "undo records are 1024 bytes");

class clsUndo {
 public:
  clsUndo();
  ~clsUndo();
  clsUndo(const clsUndo&) = delete;
  clsUndo& operator=(const clsUndo&) = delete;

  // Megabytes of the store file; takes effect when the file is opened.
  int32_t FileSize() const { return fileSize_; }
  void setFileSize(int32_t megabytes) { fileSize_ = megabytes; }
  QString PushFileName() const { return pushFileName_; }
  void setPushFileName(const QString& path) { pushFileName_ = path; }
  QString PopFileName() const { return popFileName_; }
  void setPopFileName(const QString& path) { popFileName_ = path; }
  QString StoreFileName() const { return storeFileName_; }
  // Refused with a box while the store file is open.
  void setStoreFileName(const QString& path);

  int32_t CurFileNo() const { return curFileNo_; }
  int32_t NumFile() const { return numFile_; }
  int16_t ErrNumber() const { return static_cast<int16_t>(errNumber_); }
  bool UndoEnabled() const;
  bool RedoEnabled() const;

  // Appends the push file as snapshot CurFileNo + 1. A snapshot that needs
  // more records than the ring holds is not stored: one box, and undo and
  // redo stay off until a snapshot fits again.
  // True when the snapshot has been appended.
  bool Save();
  // Appends the push file in place of the current snapshot, which must be
  // the newest and not the first: the snapshot before it becomes the one
  // undo goes back to. False (and the store as it was) when it cannot.
  bool SaveOver();
  // Copies snapshot CurFileNo - 1 (+ 1) to the pop file and moves to it.
  // A snapshot that is missing or no longer whole changes nothing; the
  // result tells whether the pop file holds the snapshot.
  bool Undo();
  bool Redo();

  // Ring geometry, exposed for the tests of the ring's reuse.
  int32_t RecordCount() const { return recordCount_; }
  int32_t RingSize() const { return ringSize_; }
  int32_t NextRecord() const { return nextRecord_; }
  int32_t SnapStart(int32_t n) const { return snapStart_.at(static_cast<size_t>(n)); }
  int32_t SnapCount(int32_t n) const { return snapCount_.at(static_cast<size_t>(n)); }
  size_t TableSize() const { return snapStart_.size(); }
  bool Oversized() const { return oversized_; }

  // The box shown once when a snapshot does not fit the ring.
  static QString OversizedText();

 private:
  int16_t Load(int32_t n);
  int16_t OpenFile();
  int16_t CloseFile();
  void ResetStore();
  int32_t RingSlot(int32_t n) const { return ((n - 1) % ringSize_) + 2; }
  bool Whole(int32_t n) const;
  void WriteRecord(int32_t record, const unsigned char* bytes);
  void ReadAt(off_t offset, unsigned char* bytes, size_t length) const;
  // transfer(file offset, buffer offset, bytes) for each run of consecutive
  // slots of the records of counters first .. first + count - 1.
  template <class Transfer>
  void ForEachRun(int32_t first, int32_t count, Transfer transfer) const;

  int32_t fileSize_ = 40;
  QString pushFileName_, popFileName_, storeFileName_;
  int storeFd_ = -1;
  int32_t recordCount_ = 0, ringSize_ = 0;
  int32_t nextRecord_ = 1, numFile_ = 0, curFileNo_ = 0;
  std::vector<int32_t> snapStart_, snapCount_, snapLength_;
  UndoStoreHeader header_;
  UndoLinkRecord link_;
  int32_t errNumber_ = 0;
  bool oversized_ = false;
};

}  // namespace qxgui
