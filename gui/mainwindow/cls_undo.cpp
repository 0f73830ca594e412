/*
 * Stores successive contents of a push file as numbered snapshots in one store file of fixed size
 * and writes a chosen one back to a pop file. Save puts a link record and the data records into a
 * ring whose oldest records get overwritten; nextRecord_ keeps counting up and RingSlot turns a
 * counter into a slot. The tables snapStart_, snapCount_ and snapLength_ tell Load where a
 * snapshot lies. Undo and Redo move curFileNo_ only after Load has filled the pop file. The store
 * is opened by the first Save.
 */
#include "mainwindow/cls_undo.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "foundation/error_log.h"
#include "foundation/message_box.h"
#include "foundation/run_time_error.h"
#include "foundation/utilities.h"

namespace qxgui {

namespace {

constexpr size_t kInitialTableSize = 1001;  // snapshot numbers 0 .. 1000

// Lowest byte first on any machine: 998 is stored as E6 03 00 00.
void PutInt32(unsigned char* at, int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(bits >> (8 * i));
}

RunTimeError FileError() { return RunTimeError::of(RunTimeError::kPathFileAccess); }

int OpenNoFollow(const QString& path, int flags) {
  const QByteArray name = QFile::encodeName(path);
  // Fails when the last part of the path is a symbolic link. Mode 0600 matters only when O_CREAT
  // makes the file.
  return ::open(name.constData(), flags | O_NOFOLLOW | O_CLOEXEC, 0600);
}

void WriteAll(int fd, const unsigned char* bytes, size_t count, off_t offset) {
  while (count > 0) {
    const ssize_t written = ::pwrite(fd, bytes, count, offset);
    if (written < 0 && errno == EINTR) continue;
    // pwrite may take only part of the bytes, so the loop continues after them. A result of 0
    // counts as an error, as it could otherwise repeat without end.
    if (written <= 0) throw FileError();
    bytes += written;
    offset += written;
    count -= static_cast<size_t>(written);
  }
}

size_t ReadSome(int fd, unsigned char* bytes, size_t count) {
  size_t done = 0;
  while (done < count) {
    const ssize_t got = ::read(fd, bytes + done, count - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw FileError();
    // End of file is no error here; Save compares the short count with the size it expected.
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  return done;
}

// Closes a descriptor when the scope ends, also on an error.
struct FdCloser {
  int fd;
  ~FdCloser() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

UndoRecordBytes PackUndoRecord(int32_t a, int32_t b, int32_t c, int32_t d) {
  UndoRecordBytes bytes{};
  PutInt32(&bytes[0], a);
  PutInt32(&bytes[4], b);
  PutInt32(&bytes[8], c);
  PutInt32(&bytes[12], d);
  // Filler: a 16-bit 1, a 32-bit 998, a 32-bit 0, then zeros.
  bytes[16] = 1;
  PutInt32(&bytes[18], 998);
  return bytes;
}

QString clsUndo::OversizedText() {
  return QStringLiteral("データが大きすぎるため、取消(undo)の記録ができません。"
                        "取消(undo)とやり直し(redo)は次に記録できるまで使用できません。");
}

clsUndo::clsUndo() {
  try {
    ResetStore();
  } catch (const RunTimeError& error) {
    errNumber_ = error.number;
  }
}

clsUndo::~clsUndo() {
  CloseFile();
  // Also deletes a store whose name came from setStoreFileName.
  if (!storeFileName_.isEmpty()) QFile::remove(storeFileName_);
  storeFileName_.clear();
}

void clsUndo::setStoreFileName(const QString& path) {
  if (storeFd_ != -1) {
    ShowMessage(QString(), QStringLiteral("蓄積ファイルは既にオープンされています。ファイル名の設定は出来ません。"),
                MsgIcon::Critical);
    return;
  }
  storeFileName_ = path;
}

void clsUndo::ResetStore() {
  // Index 0 stands for no snapshot; its start 0 becomes the Prev of the first one.
  snapStart_.assign(kInitialTableSize, 0);
  snapCount_.assign(kInitialTableSize, 0);
  snapLength_.assign(kInitialTableSize, 0);
  nextRecord_ = 1;
  numFile_ = 0;
  curFileNo_ = 0;
  if (storeFileName_.isEmpty()) storeFileName_ = MakeTempFileName().trimmed();
}

int16_t clsUndo::OpenFile() {
  try {
    ResetStore();
    // fileSize_ counts units of 1024 * 1024 bytes. The product is formed in 64 bits because 2048
    // units already exceed int32_t.
    recordCount_ = static_cast<int32_t>(static_cast<int64_t>(fileSize_) * 1024 * 1024 / kUndoRecordLength);
    // Record 1 is the header and the last record lies outside the ring, which leaves slots 2 to
    // ringSize_ + 1.
    ringSize_ = recordCount_ - 2;
    header_ = UndoStoreHeader{};
    header_.RecordCount = recordCount_;
    if (ringSize_ < 1 || storeFileName_.isEmpty()) throw FileError();
    const int fd = OpenNoFollow(storeFileName_, O_RDWR | O_CREAT);
    if (fd < 0) throw FileError();
    storeFd_ = fd;
    const UndoRecordBytes zeros{};
    // Gives the file its full length at once, so reading a slot not yet written does not meet the
    // end of file, an error in ReadAt.
    WriteRecord(recordCount_, zeros.data());
    return 0;
  } catch (...) {
    const RunTimeError error = RunTimeError::current();
    CloseFile();
    // With recordCount_ 0, Whole refuses every number.
    recordCount_ = ringSize_ = 0;
    ReportError(error, nullptr, QStringLiteral("clsUndo/OpenFile"));
    return static_cast<int16_t>(error.number ? error.number : 1);
  }
}

int16_t clsUndo::CloseFile() {
  if (storeFd_ == -1) return 0;
  ::close(storeFd_);
  storeFd_ = -1;
  return 0;
}

void clsUndo::WriteRecord(int32_t record, const unsigned char* bytes) {
  WriteAll(storeFd_, bytes, kUndoRecordLength, static_cast<off_t>(record - 1) * kUndoRecordLength);
}

void clsUndo::ReadAt(off_t offset, unsigned char* bytes, size_t length) const {
  size_t done = 0;
  while (done < length) {
    const ssize_t got = ::pread(storeFd_, bytes + done, length - done, offset + static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) throw FileError();
    done += static_cast<size_t>(got);
  }
}

// The ring's records of counters first .. first + count - 1 lie in runs of
// consecutive slots, broken where the ring wraps: one transfer a run.
template <class Transfer>
void clsUndo::ForEachRun(int32_t first, int32_t count, Transfer transfer) const {
  int32_t done = 0;
  while (done < count) {
    const int32_t slot = RingSlot(first + done);
    // With ringSize_ 10 the last slot is 11: 5 records from slot 9 make a run of 3 (9, 10, 11) and
    // a second run of 2.
    const int32_t run = std::min(count - done, ringSize_ + 2 - slot);
    transfer(static_cast<off_t>(slot - 1) * kUndoRecordLength, static_cast<size_t>(done) * kUndoRecordLength,
             static_cast<size_t>(run) * kUndoRecordLength);
    done += run;
  }
}

bool clsUndo::SaveOver() {
  if (curFileNo_ < 2 || curFileNo_ != numFile_ || oversized_) return false;
  const int32_t current = curFileNo_;
  const UndoLinkRecord currentLink = link_;
  // The link record of the snapshot before it is the one written last now.
  const auto before = static_cast<size_t>(current - 1);
  // With curFileNo_ 5, link_ becomes that of snapshot 4, and Save then stores the new data as 5
  // again, in fresh records after the old ones. If Save fails, the old 5 is made current again.
  link_ = UndoLinkRecord{snapStart_[before - 1], 0, current - 1, snapLength_[before]};
  curFileNo_ = current - 1;
  if (Save()) return true;
  curFileNo_ = current;
  link_ = currentLink;
  return false;
}

bool clsUndo::Save() {
  errNumber_ = 0;
  try {
    if (storeFd_ == -1 && OpenFile() != 0) return false;
    const QFileInfo push(pushFileName_);
    if (!push.isFile()) throw RunTimeError::of(53);
    const int64_t length = push.size();
    // Rounded up to whole records; the 1 added below is the link record. With ringSize_ 10, 9 data
    // records just fit and 10 do not.
    const int64_t dataRecords = (length + kUndoRecordLength - 1) / kUndoRecordLength;
    if (dataRecords + 1 > ringSize_) {
      // Storing it would overwrite its own first records.
      if (!oversized_) ShowMessage(QString(), OversizedText(), MsgIcon::Exclamation);
      // Suppresses the message for further oversized saves in a row and keeps UndoEnabled and
      // RedoEnabled false until a snapshot fits again.
      oversized_ = true;
      return false;
    }
    oversized_ = false;
    const int32_t len = static_cast<int32_t>(length);
    const int32_t newStart = nextRecord_;
    if (curFileNo_ > 0) {
      // Has to be written before link_ takes the new snapshot's values below, as the same object
      // serves both records.
      link_.Next = newStart;
      const UndoRecordBytes bytes = PackUndoRecord(link_.Prev, link_.Next, link_.Number, link_.Length);
      WriteRecord(RingSlot(snapStart_[static_cast<size_t>(curFileNo_)]), bytes.data());
    }
    link_ = UndoLinkRecord{snapStart_[static_cast<size_t>(curFileNo_)], 0, curFileNo_ + 1, len};
    const UndoRecordBytes linkBytes = PackUndoRecord(link_.Prev, link_.Next, link_.Number, link_.Length);
    WriteRecord(RingSlot(nextRecord_), linkBytes.data());
    ++nextRecord_;
    if (len > 0) {
      const int fd = OpenNoFollow(pushFileName_, O_RDONLY);
      if (fd < 0) throw FileError();
      FdCloser closer{fd};
      // The snapshot read at once and written in whole records, a run of
      // slots at a time. The last record's rest repeats the record before
      // it (zeros for a single record), as a record buffer reused would.
      const auto records = static_cast<int32_t>(dataRecords);
      std::vector<unsigned char> data(static_cast<size_t>(records) * kUndoRecordLength, 0);
      if (ReadSome(fd, data.data(), static_cast<size_t>(len)) != static_cast<size_t>(len)) throw FileError();
      const size_t last = static_cast<size_t>(records - 1) * kUndoRecordLength;
      // The gap after len is filled from exactly one record earlier; it is empty when len ends on
      // a record boundary.
      if (records > 1)
        std::copy(data.begin() + static_cast<std::ptrdiff_t>(len) - kUndoRecordLength,
                  data.begin() + static_cast<std::ptrdiff_t>(last), data.begin() + static_cast<std::ptrdiff_t>(len));
      ForEachRun(nextRecord_, records, [&](off_t offset, size_t from, size_t count) {
        WriteAll(storeFd_, data.data() + from, count, offset);
      });
      nextRecord_ += records;
    }
    // Set only once the data is stored, so a failed write leaves the numbering alone. Saving at 3
    // of 5 after two undos gives 4: the old 4 is replaced and 5 can no longer be loaded.
    numFile_ = curFileNo_ + 1;
    if (numFile_ > 1000) {
      const size_t size = static_cast<size_t>(numFile_) + 1001;
      snapStart_.resize(size, 0);
      snapCount_.resize(size, 0);
      snapLength_.resize(size, 0);
    }
    const auto n = static_cast<size_t>(numFile_);
    snapStart_[n] = newStart;
    // Data records only. A first snapshot with 3 has its link at counter 1 and data at 2 to 4;
    // nextRecord_ is then 5, and 5 - 1 - 1 = 3.
    snapCount_[n] = nextRecord_ - newStart - 1;
    snapLength_[n] = len;
    curFileNo_ = numFile_;
    header_.NewestCount = snapCount_[n];
    header_.NewestStart = newStart;
    const UndoRecordBytes headerBytes =
        PackUndoRecord(header_.RecordCount, header_.RecordLength, header_.NewestStart, header_.NewestCount);
    WriteRecord(1, headerBytes.data());
    return true;
  } catch (...) {
    ReportError(RunTimeError::current(), nullptr, QStringLiteral("clsUndo/Save"));
    return false;
  }
}

bool clsUndo::Whole(int32_t n) const {
  if (n < 1 || n > numFile_ || recordCount_ <= 0) return false;
  // Counter of the last record written. With ringSize_ 10 and a start of 5, the data begins at 6:
  // at lastWritten 15 it is still there (9 < 10), at 16 its first record is overwritten.
  const int32_t lastWritten = header_.NewestStart + header_.NewestCount;
  return lastWritten - snapStart_[static_cast<size_t>(n)] - 1 < ringSize_;
}

int16_t clsUndo::Load(int32_t n) {
  // A snapshot that is not there, or whose records the ring has reused,
  // leaves the pop file alone: reading it back would load foreign bytes.
  if (!Whole(n)) return 1;
  try {
    // Has to go first, because O_EXCL refuses an existing file.
    QFile::remove(popFileName_);
    const int fd = OpenNoFollow(popFileName_, O_WRONLY | O_CREAT | O_EXCL);
    if (fd < 0) throw FileError();
    FdCloser closer{fd};
    const int64_t length = snapLength_[static_cast<size_t>(n)];
    const int32_t first = snapStart_[static_cast<size_t>(n)] + 1;
    const int32_t count = snapCount_[static_cast<size_t>(n)];
    // The records read a run of slots at a time, the snapshot written at once.
    std::vector<unsigned char> data(static_cast<size_t>(std::max(count, 0)) * kUndoRecordLength);
    ForEachRun(first, count, [&](off_t offset, size_t to, size_t bytes) { ReadAt(offset, data.data() + to, bytes); });
    // Cuts off the filler of the last record, so the pop file gets the snapshot's own length.
    WriteAll(fd, data.data(), static_cast<size_t>(std::clamp<int64_t>(length, 0, int64_t(data.size()))), 0);
    // A record beyond the snapshot's length: the store does not agree with itself.
    for (int32_t k = 0; k < count; ++k)
      if (int64_t{k} * kUndoRecordLength >= length)
        ShowMessage(QString(), QStringLiteral("不整合を検出 in clsUndo"), MsgIcon::None);
    return 0;
  } catch (...) {
    const RunTimeError error = RunTimeError::current();
    ReportError(error, nullptr, QStringLiteral("clsUndo/Load"));
    return static_cast<int16_t>(error.number ? error.number : 1);
  }
}

bool clsUndo::Undo() {
  errNumber_ = 0;
  // At snapshot 1 this asks for 0, which Whole rejects.
  if (Load(curFileNo_ - 1) != 0) return false;
  --curFileNo_;
  return true;
}

bool clsUndo::Redo() {
  errNumber_ = 0;
  if (Load(curFileNo_ + 1) != 0) return false;
  ++curFileNo_;
  return true;
}

bool clsUndo::UndoEnabled() const { return !oversized_ && curFileNo_ > 1 && Whole(curFileNo_ - 1); }

bool clsUndo::RedoEnabled() const {
  // Later snapshots have higher starts, so equal starts mean the newest is current. With starts 1,
  // 5 and 9, one Undo from the third compares 9 with 5 and enables Redo.
  return !oversized_ && header_.NewestStart != snapStart_[static_cast<size_t>(curFileNo_)];
}

}  // namespace qxgui
