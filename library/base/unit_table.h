#pragma once
// The unit-file layer's tables: units 1 to 99 bound to at most 20 open files.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qx {

struct UnitSlot {
  int32_t unit = 0;        // owning unit, 0 = free
  int fd = -1;
  int32_t recordLength = 0;
  int32_t lastOperation = 0;  // 1 write, 2 text read, 0 other
  bool writeFailed = false;   // a write since the open was short or refused
  bool contentWriteFailed = false;  // a write since the file was last written from its start failed
  std::string path;
  int64_t position = 0;       // byte offset of the next transfer
  // Read-ahead of text reads: bytes of the file from readAheadStart on.
  std::string readAhead;
  int64_t readAheadStart = 0;
  // Sequential writes not yet handed to the system: bytes of the file from
  // pendingStart on. They are written before any read, positioning, cut or
  // close of the unit, when they grow large, and at the end of a calculation.
  // The bytes are the first pendingSize of `pending`, whose own size is the
  // room it has.
  std::string pending;
  std::size_t pendingSize = 0;
  int64_t pendingStart = 0;
  // What the file holds once the buffered writes are made: its length, and
  // a stamp that every write and every failed system write renews (a cut
  // changes the length only). Equal stamp and length mean unchanged bytes.
  int64_t contentSize = 0;
  uint64_t contentStamp = 0;
  // A unit written over from its start again and again (rewound) keeps a
  // key of each block of its file as it last wrote it, so that a rewrite
  // hands the system only the blocks whose key changes. The keys cover the
  // file's first keyedBytes (the last block may be short); they are dropped
  // when a write fails or the file is found changed by another hand.
  // A key of no length is not known.
  struct BlockKey {
    std::array<uint64_t, 2> key{};
    int64_t length = 0;
    bool operator==(const BlockKey&) const = default;
  };
  bool keepsBlockKeys = false;
  std::vector<BlockKey> blockKeys;
  int64_t keyedBytes = 0;
  // The file as it stood after this unit's last change of it (fstat):
  // another change of it shows in the size or the times.
  struct Identity {
    bool valid = false;
    uint64_t device = 0, inode = 0;
    int64_t size = 0;
    int64_t modifiedSeconds = 0, modifiedNanoseconds = 0;
    int64_t changedSeconds = 0, changedNanoseconds = 0;
    bool operator==(const Identity&) const = default;
  } identity;
  // The file as this unit's own last write or cut left it (as found at the
  // open before the first): a file that differs from it was changed by
  // another hand since. Not known (invalid) after a direct-access write,
  // which is not looked at.
  Identity leftAs;
};

// Test hook: counts down the system writes and reads of every unit; the one
// that brings a count from 1 to 0 fails as a full disc or a bad sector
// would. 0 never fails.
struct UnitFaults {
  int64_t writeCountdown = 0;
  int64_t readCountdown = 0;
};

struct UnitTable {
  static constexpr int kUnits = 99;
  static constexpr int kSlots = 20;
  std::array<int32_t, kUnits + 1> slotOfUnit{};  // slot number plus one, 0 = closed
  std::array<UnitSlot, kSlots> slots{};
  // System reads and writes that failed since the library started (a read
  // failure is otherwise an early end of the file): a calculation run or the
  // reading of a data file that meets one fails.
  int64_t failedTransfers = 0;
  UnitFaults faults;
  // Opens so far, never reset: the content stamps of two opens differ.
  uint64_t lastOpenSerial = 0;
};

namespace detail {
// The one instance, defined with the other areas where the library frame
// creates and releases them (store/data_areas.cpp).
extern UnitTable unitArea;
}  // namespace detail

// The unit-file layer's tables: a reference to the instance, with neither a call nor an
// initialisation guard.
inline UnitTable& unitTable() { return detail::unitArea; }

}  // namespace qx
