#include "base/unit_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "base/cp932.h"
#include "base/digest.h"
#include "base/unit_table.h"
#include "base/fixcol.h"
#include "base/message_hook.h"

namespace qx {
namespace {

// A text record ends after this many bytes without a line end; the rest of
// the line becomes the next record.
constexpr int kMaxLineBytes = 260;
// The warning box shows at most this many bytes of its text.
constexpr int kMaxBoxBytes = 259;
constexpr std::size_t kReadAheadBytes = 65536;
// Buffered writes of a unit go to the system once they reach this size.
constexpr std::size_t kWriteBufferBytes = 65536;
// Room beyond it for the record that reaches it.
constexpr std::size_t kWriteBufferSlack = 1024;

// Fills the %ld and %s places of a message (a UTF-8 literal) with the given
// texts in order and converts it to CP932. A %s place takes a file name,
// shown as messagePath shows it.
std::string fillMessage(std::string_view utf8Format, std::initializer_list<std::string> values) {
  std::string format = cp932(utf8Format), out;
  auto value = values.begin();
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && value != values.end()) {
      const bool path = format.compare(i, 2, "%s") == 0;
      const std::size_t length = format.compare(i, 3, "%ld") == 0 ? 3 : path ? 2 : 0;
      if (length > 0) {
        out += path ? messagePath(*value++) : *value++;
        i += length - 1;
        continue;
      }
    }
    out.push_back(format[i]);
  }
  return out;
}

void unitMessage(const std::string& text) { showMessage(kUnitFileTitle, text, MessageIcon::Exclamation); }

std::string cannotOpenText(std::string_view path, int error) {
  return fillMessage("ファイル %s が開けません。ErrorCode: %ld", {std::string(path), std::to_string(error)});
}

bool validUnit(int32_t unit) { return unit >= 1 && unit <= UnitTable::kUnits; }

// The slot of an open unit; nullptr when the unit is out of range or closed.
UnitSlot* boundSlot(int32_t unit) {
  if (!validUnit(unit)) return nullptr;
  UnitTable& table = unitTable();
  const int32_t slot = table.slotOfUnit[std::size_t(unit)];
  return slot == 0 ? nullptr : &table.slots[std::size_t(slot - 1)];
}

// The slot of an open unit; nullptr (with the "not open" box for a unit in range) otherwise.
UnitSlot* openSlot(int32_t unit) {
  UnitSlot* slot = boundSlot(unit);
  if (slot == nullptr && validUnit(unit)) {
    unitMessage(fillMessage("ユニット %ld は開かれていません", {std::to_string(unit)}));
  }
  return slot;
}

// The failure the test hook asks for, on the transfer that brings its
// countdown to 0.
bool injectedFailure(int64_t& countdown) { return countdown > 0 && --countdown == 0; }

ssize_t systemWrite(int fd, const void* bytes, std::size_t size, int64_t position) {
  if (injectedFailure(unitTable().faults.writeCountdown)) {
    errno = ENOSPC;
    return -1;
  }
  return ::pwrite(fd, bytes, size, position);
}

ssize_t systemRead(int fd, void* bytes, std::size_t size, int64_t position) {
  if (injectedFailure(unitTable().faults.readCountdown)) {
    errno = EIO;
    return -1;
  }
  return ::pread(fd, bytes, size, position);
}

// True when the record holds a CR, a LF or a NUL. Sixteen (or eight) bytes
// at a time are first tested for any byte below 14; only such a block is
// looked at byte by byte. This runs on every record written.
bool holdsLineBreak(std::string_view record) {
  const auto breakByte = [](char c) { return c == '\r' || c == '\n' || c == '\0'; };
  const auto breakIn = [&](std::size_t from, std::size_t to) {
    for (std::size_t k = from; k < to; ++k)
      if (breakByte(record[k])) return true;
    return false;
  };
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i bound = _mm_set1_epi8(13);
  for (; i + 16 <= record.size(); i += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(record.data() + i));
    // A byte at most 13 is its own minimum with 13.
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(block, bound), block)) != 0 && breakIn(i, i + 16)) return true;
  }
  // The rest as the last sixteen bytes, when there are as many.
  if (i < record.size() && record.size() >= 16) {
    i = record.size() - 16;
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(record.data() + i));
    return _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(block, bound), block)) != 0 && breakIn(i, i + 16);
  }
#endif
  // The classic "has less" word test, exact for a bound up to 128.
  constexpr uint64_t kOnes = 0x0101010101010101ull, kHighBits = 0x8080808080808080ull;
  constexpr uint64_t kBound = 14 * kOnes;
  for (; i + 8 <= record.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, record.data() + i, 8);
    if (((word - kBound) & ~word & kHighBits) != 0 && breakIn(i, i + 8)) return true;
  }
  return breakIn(i, record.size());
}

// The file's bytes change (or may have changed): a new stamp.
// A stamp is the open's own serial number in its high bits and a count of
// the changes since the open below them.
constexpr int kStampChangeBits = 40;
void renewContentStamp(UnitSlot& slot) { ++slot.contentStamp; }

UnitSlot::Identity fileIdentity(int fd) {
  struct stat info {};
  UnitSlot::Identity identity;
  if (::fstat(fd, &info) != 0) return identity;
  identity.valid = true;
  identity.device = uint64_t(info.st_dev);
  identity.inode = uint64_t(info.st_ino);
  identity.size = int64_t(info.st_size);
  identity.modifiedSeconds = int64_t(info.st_mtim.tv_sec);
  identity.modifiedNanoseconds = int64_t(info.st_mtim.tv_nsec);
  identity.changedSeconds = int64_t(info.st_ctim.tv_sec);
  identity.changedNanoseconds = int64_t(info.st_ctim.tv_nsec);
  return identity;
}

// Writes the bytes at the unit's position with the system, unbuffered.
bool writeAt(UnitSlot& slot, const void* data, std::size_t size) {
  slot.readAhead.clear();
  const char* bytes = static_cast<const char*>(data);
  const bool writes = size > 0;
  while (size > 0) {
    const ssize_t written = systemWrite(slot.fd, bytes, size, slot.position);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      renewContentStamp(slot);  // part of the bytes may have reached the file
      slot.leftAs = fileIdentity(slot.fd);
      slot.writeFailed = true;
      slot.contentWriteFailed = true;
      ++unitTable().failedTransfers;
      return false;
    }
    bytes += written;
    size -= std::size_t(written);
    slot.position += written;
  }
  if (writes) slot.leftAs = fileIdentity(slot.fd);
  return true;
}

// Rewrites of a unit are compared with what its file holds a block of a
// page at a time, by a key of each block: a listing written again differs
// from the last one in a few places, and only those blocks go to the system.
constexpr int64_t kKeyBlockBytes = 4096;

// The key of a block's bytes. Sixteen-byte words go to four lanes of two
// 64-bit sums, each word mixed with a constant of its own place (so that
// words that trade places change the key) and multiplied by itself in
// halves; the sums and the bytes after the last whole 64 then go through a
// Digest. This is several times faster than a Digest of the whole block,
// and faster than the system takes the block.
std::array<uint64_t, 2> blockKey(const char* bytes, std::size_t size) {
  Digest digest;
  std::size_t i = 0;
#if defined(__SSE2__)
  const auto step = [](__m128i sum, __m128i word, __m128i place) {
    const __m128i mixed = _mm_xor_si128(word, place);
    const __m128i product = _mm_mul_epu32(mixed, _mm_srli_epi64(mixed, 32));
    return _mm_add_epi64(_mm_add_epi64(sum, product), _mm_shuffle_epi32(word, _MM_SHUFFLE(1, 0, 3, 2)));
  };
  __m128i sum0 = _mm_setzero_si128(), sum1 = sum0, sum2 = sum0, sum3 = sum0;
  __m128i place0 = _mm_set_epi64x(int64_t(0x9E3779B97F4A7C15ull), int64_t(0xC2B2AE3D27D4EB4Full));
  __m128i place1 = _mm_set_epi64x(int64_t(0x165667B19E3779F9ull), int64_t(0x27D4EB2F165667C5ull));
  __m128i place2 = _mm_set_epi64x(int64_t(0x85EBCA77C2B2AE63ull), int64_t(0x94D049BB133111EBull));
  __m128i place3 = _mm_set_epi64x(int64_t(0xBF58476D1CE4E5B9ull), int64_t(0xFF51AFD7ED558CCDull));
  const __m128i advance = _mm_set_epi64x(int64_t(0x9FB21C651E98DF25ull), int64_t(0xD6E8FEB86659FD93ull));
  for (; i + 64 <= size; i += 64) {
    const char* at = bytes + i;
    sum0 = step(sum0, _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)), place0);
    sum1 = step(sum1, _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16)), place1);
    sum2 = step(sum2, _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 32)), place2);
    sum3 = step(sum3, _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 48)), place3);
    place0 = _mm_add_epi64(place0, advance);
    place1 = _mm_add_epi64(place1, advance);
    place2 = _mm_add_epi64(place2, advance);
    place3 = _mm_add_epi64(place3, advance);
  }
  uint64_t sums[8];
  _mm_storeu_si128(reinterpret_cast<__m128i*>(sums), sum0);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(sums + 2), sum1);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(sums + 4), sum2);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(sums + 6), sum3);
  digest.bytes(sums, sizeof sums);
#endif
  digest.value(size);
  digest.bytes(bytes + i, size - i);
  return digest.key();
}

// The unit has changed its file: what the file now looks like. The system
// gives the change after a look at the file a time of its own, so a later
// change by another hand shows as another time.
void noteOwnChange(UnitSlot& slot) {
  slot.identity = slot.leftAs;
  if (!slot.identity.valid) slot.blockKeys.clear();
}

// The file's bytes are no longer known (a write failed part way, or went
// past the keys).
void forgetBlockKeys(UnitSlot& slot) {
  slot.blockKeys.clear();
  slot.identity.valid = false;
}

// A rewrite from the start begins: the keys are trusted only when the file
// is still as this unit left it; a file changed, cut or replaced behind the
// unit's back is written whole.
void beginRewrite(UnitSlot& slot) {
  const UnitSlot::Identity now = fileIdentity(slot.fd);
  if (!slot.keepsBlockKeys || !now.valid || !(now == slot.identity) || slot.blockKeys.empty()) {
    slot.blockKeys.clear();
    slot.keyedBytes = now.valid ? now.size : 0;
  }
  slot.keepsBlockKeys = true;
  slot.identity = now;
}

// Writes the bytes at the unit's position. Where the unit keeps block keys,
// the blocks whose key is the same already are left as they are.
bool writeChanged(UnitSlot& slot, const char* bytes, std::size_t size) {
  if (!slot.keepsBlockKeys || size == 0) return writeAt(slot, bytes, size);
  slot.readAhead.clear();
  const int64_t start = slot.position, end = start + int64_t(size);
  std::vector<UnitSlot::BlockKey>& keys = slot.blockKeys;
  const std::size_t lastBlock = std::size_t((end - 1) / kKeyBlockBytes);
  if (keys.size() <= lastBlock) keys.resize(lastBlock + 1);
  bool changed = false;
  int64_t run = -1;  // the start of the differing bytes in a row
  const auto putRun = [&](int64_t to) {
    slot.position = run;
    changed = true;
    run = -1;
    if (writeAt(slot, bytes + (slot.position - start), std::size_t(to - slot.position))) return true;
    forgetBlockKeys(slot);
    return false;
  };
  for (int64_t at = start; at < end;) {
    const std::size_t block = std::size_t(at / kKeyBlockBytes);
    const int64_t blockStart = int64_t(block) * kKeyBlockBytes;
    const int64_t chunkEnd = std::min(blockStart + kKeyBlockBytes, end);
    // The block's bytes are known after the write when it starts at the
    // block and reaches the block's end or the file's.
    UnitSlot::BlockKey now;
    if (at == blockStart && chunkEnd >= std::min(blockStart + kKeyBlockBytes, slot.keyedBytes))
      now = UnitSlot::BlockKey{blockKey(bytes + (at - start), std::size_t(chunkEnd - at)), chunkEnd - at};
    const bool same = now.length != 0 && keys[block] == now;
    keys[block] = now;
    if (!same && run < 0) run = at;
    if (same && run >= 0 && !putRun(at)) return false;
    at = chunkEnd;
  }
  if (run >= 0 && !putRun(end)) return false;
  slot.position = end;
  slot.keyedBytes = std::max(slot.keyedBytes, end);
  if (changed) noteOwnChange(slot);
  return true;
}

// Writes the buffered bytes; false when the system refused some of them.
bool flush(UnitSlot& slot) {
  if (slot.pendingSize == 0) return true;
  const int64_t position = slot.position;
  slot.position = slot.pendingStart;
  const bool written = writeChanged(slot, slot.pending.data(), slot.pendingSize);
  slot.position = position;
  slot.pendingSize = 0;
  return written;
}

// Writes a buffer grown large. A unit that keeps block keys writes it up to
// the last block boundary and keeps the rest buffered, so that its writes
// start at blocks.
bool flushGrown(UnitSlot& slot) {
  const int64_t end = slot.pendingStart + int64_t(slot.pendingSize);
  const int64_t boundary = end / kKeyBlockBytes * kKeyBlockBytes;
  if (!slot.keepsBlockKeys || boundary <= slot.pendingStart) return flush(slot);
  const int64_t position = slot.position;
  slot.position = slot.pendingStart;
  const std::size_t written = std::size_t(boundary - slot.pendingStart);
  const bool done = writeChanged(slot, slot.pending.data(), written);
  slot.position = position;
  std::memmove(slot.pending.data(), slot.pending.data() + written, slot.pendingSize - written);
  slot.pendingSize -= written;
  slot.pendingStart = boundary;
  return done;
}

// A sequential write of the bytes and their tail: they join the unit's
// buffer when they continue it.
bool bufferedWrite(UnitSlot& slot, std::string_view bytes, std::string_view tail = {}) {
  slot.readAhead.clear();
  if (slot.position == 0) slot.contentWriteFailed = false;  // new content begins
  bool written = true;
  if (slot.pendingSize != 0 && slot.pendingStart + int64_t(slot.pendingSize) != slot.position)
    written = flush(slot);
  if (tail.empty() && bytes.size() >= kWriteBufferBytes) {
    // As many bytes as the buffer holds go to the file as they are, after
    // the bytes buffered before them.
    written = flush(slot) && written;
    written = writeChanged(slot, bytes.data(), bytes.size()) && written;
    slot.contentSize = std::max(slot.contentSize, slot.position);
    renewContentStamp(slot);
    return written;
  }
  if (slot.pendingSize == 0) slot.pendingStart = slot.position;
  // The buffer is sized once and filled by copies: a listing writes a
  // record for every line.
  const std::size_t added = bytes.size() + tail.size();
  if (slot.pending.size() < slot.pendingSize + added)
    slot.pending.resize(std::max(slot.pendingSize + added, kWriteBufferBytes + kWriteBufferSlack));
  char* at = slot.pending.data() + slot.pendingSize;
  if (!bytes.empty()) std::memcpy(at, bytes.data(), bytes.size());
  if (!tail.empty()) std::memcpy(at + bytes.size(), tail.data(), tail.size());
  slot.pendingSize += added;
  slot.position += int64_t(bytes.size() + tail.size());
  slot.contentSize = std::max(slot.contentSize, slot.position);
  renewContentStamp(slot);
  if (slot.pendingSize >= kWriteBufferBytes) written = flushGrown(slot) && written;
  return written;
}

bool readAt(UnitSlot& slot, void* data, std::size_t size) {
  slot.readAhead.clear();
  char* bytes = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t got = systemRead(slot.fd, bytes, size, slot.position);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) ++unitTable().failedTransfers;
    if (got <= 0) return false;
    bytes += got;
    size -= std::size_t(got);
    slot.position += got;
  }
  return true;
}

// The bytes of the file from the unit's position on that the read-ahead
// holds, refilled when it holds none; empty at the end of the file.
std::string_view aheadBytes(UnitSlot& slot) {
  const int64_t offset = slot.position - slot.readAheadStart;
  if (slot.readAhead.empty() || offset < 0 || offset >= int64_t(slot.readAhead.size())) {
    slot.readAhead.resize(kReadAheadBytes);
    ssize_t got;
    do {
      got = systemRead(slot.fd, slot.readAhead.data(), kReadAheadBytes, slot.position);
    } while (got < 0 && errno == EINTR);
    // A failed read ends the text here; the count tells it from the end of the file.
    if (got < 0) ++unitTable().failedTransfers;
    slot.readAhead.resize(got > 0 ? std::size_t(got) : 0);
    slot.readAheadStart = slot.position;
    return slot.readAhead;
  }
  return std::string_view(slot.readAhead).substr(std::size_t(offset));
}

// A file rewritten from its start loses its old tail at the next rewind or close.
// Returns false when the buffered writes before the cut failed.
bool cutAfterWrite(UnitSlot& slot) {
  const bool flushed = flush(slot);
  if (slot.lastOperation != 1) return flushed;
  // A file known to end here already is left as it is.
  const bool endsHere = slot.keepsBlockKeys && slot.identity.valid && slot.identity.size == slot.position;
  if (endsHere || ::ftruncate(slot.fd, slot.position) == 0) {
    if (!endsHere) slot.leftAs = fileIdentity(slot.fd);
    slot.readAhead.clear();
    slot.contentSize = slot.position;
    if (!endsHere && slot.keepsBlockKeys) {
      // The block the cut falls in ends with the cut now.
      const std::size_t blocks = std::size_t((slot.position + kKeyBlockBytes - 1) / kKeyBlockBytes);
      if (slot.blockKeys.size() > blocks) slot.blockKeys.resize(blocks);
      if (slot.blockKeys.size() == blocks && blocks > 0 &&
          slot.blockKeys[blocks - 1].length != slot.position - int64_t(blocks - 1) * kKeyBlockBytes)
        slot.blockKeys[blocks - 1] = UnitSlot::BlockKey{};
      slot.keyedBytes = slot.position;
      noteOwnChange(slot);
    }
  }
  return flushed;
}

// The name as given: ended early by a NUL byte, trailing blanks cut.
std::string_view givenName(std::string_view name) {
  const std::size_t nul = name.find('\0');
  if (nul != std::string_view::npos) name = name.substr(0, nul);
  return fixcol::trimRight(name);
}

enum class Direction { Read, SequentialWrite, DirectWrite };

int32_t transfer(UnitSlot* slot, std::initializer_list<Transfer> groups, Direction direction) {
  for (const Transfer& group : groups) {
    if (group.elementSize == 0) break;
    if (group.last < group.first) continue;
    const std::size_t size = std::size_t(group.elementSize) * std::size_t(group.last - group.first + 1);
    char* start = static_cast<char*>(group.base) + std::ptrdiff_t(group.first - 1) * group.elementSize;
    bool done;
    if (direction == Direction::Read) {
      done = readAt(*slot, start, size);
    } else if (direction == Direction::DirectWrite) {
      done = writeAt(*slot, start, size);
      slot->leftAs.valid = false;
      // Bytes written in place leave the block keys behind.
      if (slot->keepsBlockKeys) forgetBlockKeys(*slot);
      slot->contentSize = std::max(slot->contentSize, slot->position);
      renewContentStamp(*slot);
    } else {
      done = bufferedWrite(*slot, std::string_view(start, size));
    }
    if (!done) return -1;
  }
  return 0;
}

}  // namespace

void cannotOpenMessage(std::string_view path, int error) { unitMessage(cannotOpenText(path, error)); }

bool privateTemporaryFolder(std::string& folder, int& error) {
  const char* tmpdir = std::getenv("TMPDIR");
  std::string base = (tmpdir != nullptr && *tmpdir != '\0') ? tmpdir : "/tmp";
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  const std::string path = base + "/quimblex-" + std::to_string(::getuid());
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
    error = errno;
    return false;
  }
  // The folder must be our own real folder, closed to everybody else: a link
  // or a folder planted by another user would let them read or redirect the
  // library's work files.
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) {
    error = errno;
    return false;
  }
  if (!S_ISDIR(info.st_mode) || info.st_uid != ::getuid()) {
    error = EPERM;
    return false;
  }
  if ((info.st_mode & 0077) != 0 && ::chmod(path.c_str(), 0700) != 0) {
    error = errno;
    return false;
  }
  folder = path + "/";
  error = 0;
  return true;
}

std::string temporaryFolder() {
  std::string folder;
  int error;
  return privateTemporaryFolder(folder, error) ? folder : std::string();
}

std::string unitPath(int32_t unit) {
  const UnitSlot* slot = boundSlot(unit);
  return slot != nullptr ? slot->path : std::string();
}

int32_t IWF_OPEN(int32_t unit, std::string_view name, int32_t flags, int32_t recordLength) {
  if (!validUnit(unit)) return -1;
  const bool silent = (flags & kUnitSilent) != 0;
  auto fail = [&](const std::string& message) {
    if (!silent) unitMessage(message);
    return -1;
  };
  UnitTable& table = unitTable();
  if (table.slotOfUnit[std::size_t(unit)] != 0) {
    return fail(fillMessage("ユニット %ld は既に開かれています", {std::to_string(unit)}));
  }
  std::string folder;
  if ((flags & (kUnitGeneratedName | kUnitInTempFolder)) != 0) {
    int error;
    if (!privateTemporaryFolder(folder, error)) {
      return fail(fillMessage("一時ファイルパス取得エラー %ld", {std::to_string(error)}));
    }
  }
  // The free slot is found before a generated file is made, so that a full
  // table leaves no empty temporary file behind.
  const auto free = std::find_if(table.slots.begin(), table.slots.end(), [](const UnitSlot& s) { return s.unit == 0; });
  if (free == table.slots.end()) return fail(fillMessage("同時に開くファイルが多すぎます", {}));

  std::string path;
  int fd = -1;
  if ((flags & kUnitGeneratedName) != 0) {
    path = folder + "QXaXXXXXX";
    fd = ::mkostemp(path.data(), O_CLOEXEC);
    if (fd < 0) return fail(fillMessage("一時ファイル名取得エラー %ld", {std::to_string(errno)}));
  } else {
    path = folder + std::string(givenName(name));
    int openFlags = O_CLOEXEC | ((flags & kUnitReadOnly) != 0 ? O_RDONLY : O_RDWR | O_CREAT);
    // A fixed name in the temporary folder is never a link: a planted link
    // would make the library write over some other file.
    if ((flags & kUnitInTempFolder) != 0) openFlags |= O_NOFOLLOW;
    fd = ::open(path.c_str(), openFlags, (flags & kUnitInTempFolder) != 0 ? 0600 : 0666);
    if (fd < 0) {
      return fail(cannotOpenText(path, errno));
    }
  }
  // Exclusive opens hold the file against every other open; the others share
  // it for reading and fail only while someone holds it exclusively.
  if (::flock(fd, ((flags & kUnitExclusive) != 0 ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
    const int error = errno;
    ::close(fd);
    return fail(cannotOpenText(path, error));
  }
  if ((flags & kUnitRandomAccess) != 0) ::posix_fadvise(fd, 0, 0, POSIX_FADV_RANDOM);
  else if ((flags & kUnitSequential) != 0) ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);

  UnitSlot& slot = *free;
  slot = UnitSlot{};
  slot.unit = unit;
  slot.fd = fd;
  slot.recordLength = recordLength;
  slot.path = path;
  slot.leftAs = fileIdentity(fd);
  const off_t end = ::lseek(fd, 0, SEEK_END);
  slot.contentSize = end > 0 ? end : 0;
  slot.contentStamp = ++table.lastOpenSerial << kStampChangeBits;
  if ((flags & kUnitAppend) != 0) slot.position = slot.contentSize;
  table.slotOfUnit[std::size_t(unit)] = int32_t(free - table.slots.begin()) + 1;
  return 0;
}

int32_t IW_CLOSE(int32_t unit, int32_t deleteFile) {
  UnitSlot* slot = openSlot(unit);
  if (slot == nullptr) return -1;
  const bool flushed = cutAfterWrite(*slot);
  ::close(slot->fd);
  const std::string path = slot->path;
  // The unit is released even when the delete fails: a unit left bound would
  // block every later start of the library in this process.
  *slot = UnitSlot{};
  unitTable().slotOfUnit[std::size_t(unit)] = 0;
  if (deleteFile != 0 && ::unlink(path.c_str()) != 0) {
    unitMessage(fillMessage("ファイル %s は消去できませんでした", {path}));
    return -1;
  }
  return flushed ? 0 : -1;
}

namespace {

int32_t writeTextRecord(UnitSlot& slot, std::string_view record) {
  const std::string_view line = fixcol::trimRight(record.substr(0, std::size_t(std::max(slot.recordLength, 0))));
  // A line end inside the record would split it into two on reading, and a
  // NUL ends it for a reader of C texts: such a record is refused whole.
  // The record is lost: a save that wrote it fails as after a short write.
  if (holdsLineBreak(line)) {
    slot.writeFailed = true;
    return -1;
  }
  slot.lastOperation = 1;
  // A record that continues the buffered ones within the buffer's room is
  // copied there at once: a listing writes a record for every line.
  const std::size_t size = line.size() + 2;
  if (slot.pendingSize != 0 && slot.pendingStart + int64_t(slot.pendingSize) == slot.position &&
      slot.pendingSize + size <= slot.pending.size() && slot.readAhead.empty()) {
    char* at = slot.pending.data() + slot.pendingSize;
    std::memcpy(at, line.data(), line.size());
    at[line.size()] = '\r';
    at[line.size() + 1] = '\n';
    slot.pendingSize += size;
    slot.position += int64_t(size);
    slot.contentSize = std::max(slot.contentSize, slot.position);
    renewContentStamp(slot);
    return slot.pendingSize < kWriteBufferBytes || flushGrown(slot) ? 0 : -1;
  }
  return bufferedWrite(slot, line, "\r\n") ? 0 : -1;
}

}  // namespace

bool holdsRecordBreak(std::string_view text) { return holdsLineBreak(text); }

int32_t IWF_WRITE(int32_t unit, std::string_view record) {
  UnitSlot* slot = openSlot(unit);
  if (slot == nullptr) return -1;
  return writeTextRecord(*slot, record);
}

bool appendTextRecordBytes(int32_t recordLength, std::string_view record, std::string& bytes) {
  const std::string_view line = fixcol::trimRight(record.substr(0, std::size_t(std::max(recordLength, 0))));
  if (holdsLineBreak(line)) return false;
  bytes.append(line);
  bytes.append("\r\n", 2);
  return true;
}

bool textRecordBytes(int32_t recordLength, std::string_view records, std::span<const uint32_t> ends, std::string& bytes) {
  bytes.clear();
  bytes.reserve(records.size() + 2 * ends.size());
  // Records that hold no line end or NUL at all (the usual case, seen in one
  // look at all of them) are cut and ended without a look at each.
  const bool plain = !holdsLineBreak(records);
  const std::size_t length = std::size_t(std::max(recordLength, 0));
  std::size_t start = 0;
  for (const uint32_t end : ends) {
    const std::string_view record = records.substr(start, end - start);
    if (plain) {
      bytes.append(fixcol::trimRight(record.substr(0, length)));
      bytes.append("\r\n", 2);
    } else if (!appendTextRecordBytes(recordLength, record, bytes)) {
      return false;
    }
    start = end;
  }
  return true;
}

int32_t writeTextRecords(int32_t unit, std::string_view records, std::span<const uint32_t> ends) {
  UnitSlot* slot = openSlot(unit);
  if (slot == nullptr) return -1;
  int32_t result = 0;
  std::size_t start = 0;
  for (const uint32_t end : ends) {
    if (writeTextRecord(*slot, records.substr(start, end - start)) != 0) result = -1;
    start = end;
  }
  return result;
}

int32_t IWF_WRITELINES(int32_t unit, std::string_view records) {
  UnitSlot* slot = openSlot(unit);
  if (slot == nullptr) return -1;
  if (records.empty()) return 0;
  slot->lastOperation = 1;
  return bufferedWrite(*slot, records) ? 0 : -1;
}

int32_t IWF_READ(int32_t unit, char* buffer) {
  UnitSlot* slot = openSlot(unit);
  if (slot == nullptr) return -1;
  const bool flushed = flush(*slot);
  const std::size_t length = std::size_t(std::max(slot->recordLength, 0));
  std::size_t stored = 0;
  int32_t result = 0;
  slot->lastOperation = 2;
  // At most kMaxLineBytes bytes, the line end among them; CR LF, a lone CR
  // and a lone LF all end the record.
  std::size_t count = 0;
  while (count < std::size_t(kMaxLineBytes)) {
    std::string_view ahead = aheadBytes(*slot);
    if (ahead.empty()) {
      result = -1;  // the file ended inside the record
      break;
    }
    ahead = ahead.substr(0, std::size_t(kMaxLineBytes) - count);
    // The first CR or LF: a LF before the first CR, or that CR.
    const void* cr = std::memchr(ahead.data(), '\r', ahead.size());
    const std::size_t crAt = cr != nullptr ? std::size_t(static_cast<const char*>(cr) - ahead.data()) : ahead.size();
    const void* lf = std::memchr(ahead.data(), '\n', crAt);
    const std::size_t end = lf != nullptr ? std::size_t(static_cast<const char*>(lf) - ahead.data()) : crAt;
    const std::size_t kept = std::min(end, length - stored);
    std::memcpy(buffer + stored, ahead.data(), kept);
    stored += kept;
    count += end;
    slot->position += int64_t(end);
    if (end == ahead.size()) continue;
    // The line end.
    ++slot->position;
    if (ahead[end] == '\r') {
      const std::string_view next = aheadBytes(*slot);
      if (!next.empty() && next[0] == '\n') ++slot->position;
    }
    break;
  }
  std::memset(buffer + stored, ' ', length - stored);
  return flushed ? result : -1;
}

int32_t IWF_READ(int32_t unit, std::string& record) {
  const UnitSlot* slot = boundSlot(unit);
  // The read fills every byte of the record.
  record.resize(std::size_t(slot != nullptr ? std::max(slot->recordLength, 0) : 0));
  return IWF_READ(unit, record.data());
}

int32_t unitRecordLength(int32_t unit) {
  const UnitSlot* slot = boundSlot(unit);
  return slot != nullptr ? slot->recordLength : 0;
}

bool unitWriteFailed(int32_t unit) {
  UnitSlot* slot = boundSlot(unit);
  if (slot != nullptr) flush(*slot);
  return slot != nullptr && slot->writeFailed;
}

int32_t IW_FLUSH(int32_t unit) {
  UnitSlot* slot = openSlot(unit);
  if (slot == nullptr) return -1;
  return flush(*slot) ? 0 : -1;
}

bool unitFileChangedElsewhere(int32_t unit) {
  UnitSlot* slot = boundSlot(unit);
  if (slot == nullptr) return false;
  flush(*slot);
  const UnitSlot::Identity now = fileIdentity(slot->fd);
  return slot->leftAs.valid && now.valid && !(now == slot->leftAs);
}

int64_t failedUnitTransfers() { return unitTable().failedTransfers; }

UnitContentState unitContentState(int32_t unit) {
  const UnitSlot* slot = boundSlot(unit);
  if (slot == nullptr) return UnitContentState{};
  return UnitContentState{slot->contentStamp, slot->contentSize, slot->position};
}

bool unitContentWriteFailed(int32_t unit) {
  UnitSlot* slot = boundSlot(unit);
  if (slot == nullptr) return true;
  flush(*slot);
  return slot->contentWriteFailed;
}

void failUnitTransfers(int64_t nthWrite, int64_t nthRead) {
  unitTable().faults = UnitFaults{std::max<int64_t>(nthWrite, 0), std::max<int64_t>(nthRead, 0)};
}

bool unitFailurePending() {
  const UnitFaults& f = unitTable().faults;
  return f.writeCountdown > 0 || f.readCountdown > 0;
}

bool flushAllUnits() {
  bool flushed = true;
  for (UnitSlot& slot : unitTable().slots)
    if (slot.unit != 0) flushed = flush(slot) && flushed;
  return flushed;
}

int32_t IW_REWIND(int32_t unit) {
  UnitSlot* slot = openSlot(unit);
  if (slot == nullptr) return -1;
  const bool flushed = cutAfterWrite(*slot);
  slot->position = 0;
  slot->lastOperation = 0;
  slot->readAhead.clear();
  beginRewrite(*slot);
  return flushed ? 0 : -1;
}

int32_t IW_ENDFILE(int32_t unit) {
  UnitSlot* slot = openSlot(unit);
  if (slot == nullptr) return -1;
  slot->lastOperation = 1;
  return cutAfterWrite(*slot) ? 0 : -1;
}

int32_t IWB_WRITE(int32_t unit, std::initializer_list<Transfer> groups) {
  UnitSlot* slot = openSlot(unit);
  if (slot == nullptr) return -1;
  slot->lastOperation = 1;
  return transfer(slot, groups, Direction::SequentialWrite);
}

int32_t IWB_READ(int32_t unit, std::initializer_list<Transfer> groups) {
  UnitSlot* slot = openSlot(unit);
  if (slot == nullptr) return -1;
  if (!flush(*slot)) return -1;
  slot->lastOperation = 0;
  return transfer(slot, groups, Direction::Read);
}

namespace {

// Direct access: positions at the record, then transfers; the write mark is
// left as it was, so a direct-access file is never cut.
int32_t directTransfer(int32_t unit, int32_t record, std::initializer_list<Transfer> groups, bool write) {
  UnitSlot* slot = openSlot(unit);
  if (slot == nullptr) return -1;
  if (record < 1) return -1;
  if (!flush(*slot)) return -1;
  slot->position = int64_t(record - 1) * slot->recordLength;
  // Direct-access records go to the system at once: readers open these files
  // by their path.
  return transfer(slot, groups, write ? Direction::DirectWrite : Direction::Read);
}

}  // namespace

int32_t IWD_WRITE(int32_t unit, int32_t record, std::initializer_list<Transfer> groups) {
  return directTransfer(unit, record, groups, true);
}

int32_t IWD_READ(int32_t unit, int32_t record, std::initializer_list<Transfer> groups) {
  return directTransfer(unit, record, groups, false);
}

void IW_MSGBOX(std::string_view text, int32_t count) {
  const std::size_t shown = std::min({std::size_t(std::max(count, 0)), std::size_t(kMaxBoxBytes), text.size()});
  const std::string cut = fixcol::padText(text.substr(0, shown), int(shown));
  showMessage(kLibraryTitle, fixcol::trimRight(cut), MessageIcon::Exclamation);
}

bool IW_STREQ(std::string_view a, std::string_view b, int32_t count) {
  if (count <= 0) return true;
  // Texts shorter than the count compare as if padded with blanks.
  return fixcol::padText(a.substr(0, std::min(a.size(), std::size_t(count))), count) ==
         fixcol::padText(b.substr(0, std::min(b.size(), std::size_t(count))), count);
}

int32_t IW_COUNTOPEN() {
  const UnitTable& table = unitTable();
  return int32_t(std::count_if(table.slotOfUnit.begin() + 1, table.slotOfUnit.end(), [](int32_t s) { return s != 0; }));
}

}  // namespace qx
