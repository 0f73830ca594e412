#pragma once
// The unit-file layer: numbered units 1..99 bound to open files, at most 20
// at once. Text records end in CR LF when written; a reader accepts CR LF,
// lone CR and lone LF. Binary transfers are sequential or direct-access.
// Internal calls take their arguments by value; the exports below take them
// by pointer.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace qx {

// Open flags of IWF_OPEN.
enum UnitFlags : int32_t {
  kUnitGeneratedName = 0x01,  // mkstemp "QXa" file in the private temporary folder
  kUnitInTempFolder = 0x02,   // the name is relative to the private temporary folder
  kUnitExclusive = 0x04,      // flock exclusive; a second holder fails
  kUnitSilent = 0x08,         // failures return -1 without a message
  kUnitAppend = 0x10,
  kUnitReadOnly = 0x20,
  kUnitRandomAccess = 0x40,
  kUnitSequential = 0x80,
};

// One descriptor group of a binary transfer: elements first..last of
// elementSize bytes each, contiguous from base + (first - 1) * elementSize.
struct Transfer {
  int32_t elementSize;
  void* base;
  int32_t first;
  int32_t last;
};

int32_t IWF_OPEN(int32_t unit, std::string_view name, int32_t flags, int32_t recordLength);
int32_t IW_CLOSE(int32_t unit, int32_t deleteFile);
int32_t IWF_WRITE(int32_t unit, std::string_view record);   // record-length columns, trailing blanks cut
// Records put together by the caller, each already cut to the record length
// and its trailing blanks, each ended by CR LF, written as they stand.
int32_t IWF_WRITELINES(int32_t unit, std::string_view records);
// IWF_WRITE of each record laid end to end in `records`, record k ending at
// ends[k]; -1 when one of them failed.
int32_t writeTextRecords(int32_t unit, std::string_view records, std::span<const uint32_t> ends);
// The bytes that IWF_WRITE of each record adds to the file of a unit of the
// record length, put into `bytes` (for IWF_WRITELINES); false when one of
// the records would be refused.
bool textRecordBytes(int32_t recordLength, std::string_view records, std::span<const uint32_t> ends, std::string& bytes);
// The bytes that IWF_WRITE of the record adds to such a file, appended to
// `bytes`; false (and nothing appended) when the record would be refused.
bool appendTextRecordBytes(int32_t recordLength, std::string_view record, std::string& bytes);
// True when the text holds a CR, a LF or a NUL: a record holding one is
// refused by IWF_WRITE and the others.
bool holdsRecordBreak(std::string_view text);
int32_t IWF_READ(int32_t unit, char* buffer);                // buffer of record-length bytes, blank-filled
int32_t IWF_READ(int32_t unit, std::string& record);         // the same into a string of record length
int32_t IW_REWIND(int32_t unit);
// Ends the file at the current position (what a rewind after a write does),
// also when nothing was written since the last rewind.
int32_t IW_ENDFILE(int32_t unit);
// Hands the unit's buffered writes to the system; -1 when that write fails
// (the failure a write of the record itself would have met). Every read,
// rewind, cut and close of the unit does it first and fails with it.
int32_t IW_FLUSH(int32_t unit);
// IW_FLUSH of every open unit; false when one of them failed.
bool flushAllUnits();
int32_t IWB_WRITE(int32_t unit, std::initializer_list<Transfer> groups);
int32_t IWB_READ(int32_t unit, std::initializer_list<Transfer> groups);
int32_t IWD_WRITE(int32_t unit, int32_t record, std::initializer_list<Transfer> groups);
int32_t IWD_READ(int32_t unit, int32_t record, std::initializer_list<Transfer> groups);
void IW_MSGBOX(std::string_view text, int32_t count);        // "QUIMBLEX" warning box
bool IW_STREQ(std::string_view a, std::string_view b, int32_t count);
int32_t IW_COUNTOPEN();

// The private per-user temporary folder "quimblex-<uid>" (mode 0700) below
// $TMPDIR or /tmp, created on first use; with a trailing '/'.
std::string temporaryFolder();
// The same, reporting why it could not be made (an errno value).
bool privateTemporaryFolder(std::string& folder, int& error);
// The unit-file box "ファイル <path> が開けません。ErrorCode: <error>", the
// path shown as messagePath (cp932.h) shows it.
void cannotOpenMessage(std::string_view path, int error);
// Path of the file bound to a unit ("" when closed).
std::string unitPath(int32_t unit);
// Record length of an open unit (0 when closed).
int32_t unitRecordLength(int32_t unit);
// True when a write on the open unit has failed since it was opened (a
// saved file is then not complete).
bool unitWriteFailed(int32_t unit);
// True when a write of what the open unit holds since it was last written
// from the start of its file failed (its buffered writes are made first);
// true for a closed unit.
bool unitContentWriteFailed(int32_t unit);
// What an open unit's file holds once its buffered writes are made. Two
// states with the same stamp and size describe the same bytes: every write
// through this layer, and every system write that failed, gives a new stamp;
// a cut changes the size. The stamp is 0 for a closed unit.
struct UnitContentState {
  uint64_t stamp = 0;
  int64_t size = 0;
  int64_t position = 0;  // of the next transfer
};
UnitContentState unitContentState(int32_t unit);
// True when the file of the open unit is no longer as the unit's own last
// write or cut left it (inode, size, times): another hand changed it since.
// A work file so changed is not copied into an output as it stands.
bool unitFileChangedElsewhere(int32_t unit);
// System reads and writes of all units that failed since the library started.
int64_t failedUnitTransfers();
// Test hook: the n-th system write and the m-th system read from now on
// (1: the next one) fail; 0 for none.
void failUnitTransfers(int64_t nthWrite, int64_t nthRead);
// Test hook: true while a failure asked for has not happened yet.
bool unitFailurePending();

}  // namespace qx
