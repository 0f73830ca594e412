// Data blocks: the list of blocks with their titles and words, and the
// changes of blocks as a whole.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "exports/export.h"
#include "store/blocks.h"
#include "base/area_allocator.h"
#include "base/name_argument.h"

namespace {

// Fits the memo to the fixed title field: a longer memo is cut at the field's size, a shorter one
// is filled up with blanks. No terminating NUL is added, so a reader has to go by the field's
// size.
void toBlockRecord(const qx::BlockEntry& entry, BlockRecord& record) {
  std::memcpy(record.title, entry.memo.data(), std::min(entry.memo.size(), sizeof record.title));
  if (entry.memo.size() < sizeof record.title)
    std::memset(record.title + entry.memo.size(), ' ', sizeof record.title - entry.memo.size());
  record.flag = entry.flag;
  record.flag2 = entry.flag2;
}

// Takes the title at its full field width, trailing blanks included, so the memo always has the
// size of the field. The name comes in separately.
qx::BlockEntry fromBlockRecord(const std::string& name, const BlockRecord& record) {
  qx::BlockEntry entry;
  entry.name = name;
  entry.memo.assign(record.title, sizeof record.title);
  // A title cleared with zeros reads as blanks: no NUL reaches a card.
  for (char& c : entry.memo)
    if (c == '\0') c = ' ';
  entry.flag = record.flag;
  entry.flag2 = record.flag2;
  return entry;
}

}  // namespace

QX_EXPORT int32_t GETALLBRIG(int32_t* count, char* names, BlockRecord* records) try {
  QX_NEEDS_START(-1);
  if (count == nullptr || names == nullptr || records == nullptr) return -1;
  // The caller's count receives the index of the last block: three blocks give 2 and an empty list
  // gives -1.
  const std::vector<qx::BlockEntry> entries = qx::GETALLBRIG();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // Names lie at a stride of five bytes, so the third block starts at names + 10. No capacity is
    // passed; the caller must provide room for the whole list.
    std::memcpy(names + 5 * i, entries[i].name.data(), 5);
    toBlockRecord(entries[i], records[i]);
  }
  *count = int32_t(entries.size()) - 1;
  return 0;
} QX_GUARD

QX_EXPORT int32_t GETBRIG(const char* name, BlockRecord* record) try {
  QX_NEEDS_START(-1);
  if (name == nullptr || record == nullptr) return -1;
  qx::BlockEntry entry;
  // The record is filled only once the lookup has succeeded; on failure the caller's contents
  // stay.
  if (qx::GETBRIG(qx::nameArgument(name), entry) != 0) return -1;
  toBlockRecord(entry, *record);
  return 0;
} QX_GUARD

QX_EXPORT int32_t PUTBRIG(const char* name, const BlockRecord* record) try {
  QX_NEEDS_START(-1);
  if (name == nullptr || record == nullptr) return -1;
  const std::string block = qx::nameArgument(name);
  return qx::PUTBRIG(block, fromBlockRecord(block, *record));
} QX_GUARD

QX_EXPORT int32_t DELBRIG(const char* name) try {
  QX_NEEDS_START(-1);
  if (name == nullptr) return -1;
  return qx::DELBRIG(qx::nameArgument(name));
} QX_GUARD

QX_EXPORT int32_t COPYBRIGDATA(const char* from, const char* to) try {
  QX_NEEDS_START(-1);
  if (from == nullptr || to == nullptr) return -1;
  return qx::COPYBRIGDATA(qx::nameArgument(from), qx::nameArgument(to));
} QX_GUARD

QX_EXPORT int32_t PUTALLBRIG(const int32_t* count, const char* names, const BlockRecord* records) try {
  QX_NEEDS_START(-1);
  if (count == nullptr || names == nullptr || records == nullptr || *count < 0) return -1;
  // More than the limit is refused with its message before anything is read.
  if (!qx::blockListFits(*count)) return -1;
  std::vector<qx::BlockEntry> entries;
  // Runs up to and including *count, the same last index GETALLBRIG hands out: 2 reads three names
  // and records, 0 still reads one.
  for (int32_t i = 0; i <= *count; ++i) {
    const std::string block = qx::nameArgument(names + 5 * std::size_t(i));
    entries.push_back(fromBlockRecord(block, records[i]));
  }
  return qx::PUTALLBRIG(entries);
} QX_GUARD
