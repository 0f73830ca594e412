#pragma once
// Work-stream payloads of the girder-line (GSET, code 21), cross-line (CSET,
// code 22) and composite-line (CMPS, code 60) cards. The card handlers write
// them after the card code, the steps read them back in the same order:
//
//   21: GsetWorkRecord, [Gset1WorkRecord when gset1Flag is 1], GsetRowRecord
//       for every continuation card;
//   22: CsetWorkRecord, CsetNameRecord for every continuation card;
//   60: CmpsWorkHeader followed by maxen component line numbers.
//
// Integers are 4 bytes, reals 8, packed without padding (a real may stand at
// an offset that is not a multiple of 8); the layouts are checked below.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/work_stream.h"

namespace qx {

#pragma pack(push, 1)

struct GsetWorkRecord {
  int32_t line = 0;        // line number of the additional line
  int32_t kind = 0;        // setting type 1-15
  int32_t line1 = 0;       // numbers of the named lines (0: blank or unknown)
  int32_t line2 = 0;
  int32_t line3 = 0;
  int32_t cross1 = 0;      // numbers of the named crosses
  int32_t cross2 = 0;
  double value1 = 0.0;
  double value2 = 0.0;
  int32_t count = 0;       // N after the default of type 11
  int32_t startCross = 0;  // element range of a GSET1 item, else 0
  int32_t endCross = 0;
  int32_t gset1Flag = 0;   // 1: a Gset1WorkRecord follows
};

// The GSET1 card: the element of the additional line that the item sets and
// the elements of lines 1 to 3 it uses (0: the whole line).
struct Gset1WorkRecord {
  int32_t element = 0;
  int32_t line1Element = 0;
  int32_t line2Element = 0;
  int32_t line3Element = 0;
};

// One continuation card of a GSET item.
struct GsetRowRecord {
  int32_t line = 0;    // types 8, 10: the further additional line; else 0
  int32_t member = 0;  // types 11, 12, 14: the line of columns 21-25; else 0
  int32_t cross = 0;   // types 11-15: the cross of columns 31-35; else 0
  double value1 = 0.0;
  double value2 = 0.0;
};

struct CsetWorkRecord {
  int32_t cross = 0;   // cross number in the current block
  int32_t kind = 0;    // setting type 1-11, 21-27
  int32_t cross1 = 0;
  int32_t cross2 = 0;
  int32_t cross3 = 0;
  int32_t line1 = 0;
  int32_t line2 = 0;
  double value1 = 0.0;
  double value2 = 0.0;
  int32_t count = 0;
  double r1 = 0.0;     // the CSET1 card of types 21-23, else 0
  double r2 = 0.0;
  double r3 = 0.0;     // type 22, 23: packed angle dd.mmss
  double r4 = 0.0;
};

// One continuation card of a CSET item of type 7, 8 or 9.
struct CsetNameRecord {
  int32_t cross = 0;
};

// The fixed part of a CMPS payload; maxen 4-byte component line numbers
// follow it, the entries after the count-th being 0.
struct CmpsWorkHeader {
  int32_t line = 0;   // line number of the composite line
  int32_t count = 0;  // component count m (at most maxen)
};

#pragma pack(pop)

static_assert(sizeof(GsetWorkRecord) == 60);
static_assert(offsetof(GsetWorkRecord, value1) == 28 && offsetof(GsetWorkRecord, count) == 44);
static_assert(offsetof(GsetWorkRecord, gset1Flag) == 56);
static_assert(sizeof(Gset1WorkRecord) == 16);
static_assert(sizeof(GsetRowRecord) == 28 && offsetof(GsetRowRecord, value1) == 12);
static_assert(sizeof(CsetWorkRecord) == 80);
static_assert(offsetof(CsetWorkRecord, value1) == 28 && offsetof(CsetWorkRecord, count) == 44);
static_assert(offsetof(CsetWorkRecord, r1) == 48 && offsetof(CsetWorkRecord, r4) == 72);
static_assert(sizeof(CsetNameRecord) == 4);
static_assert(sizeof(CmpsWorkHeader) == 8);

// Continuation cards (GsetRowRecords) that a GSET item of this type and count
// takes, and CsetNameRecords of a CSET item (negative counts read as none).
inline int32_t gsetRowCount(int32_t kind, int32_t count) {
  if (kind == 8 || kind == 10 || kind == 11) return count >= 3 ? count - 2 : 0;
  if (kind == 12 || kind == 13 || kind == 14) return count >= 3 ? count : 0;
  if (kind == 15) return count >= 2 ? count : 0;
  return 0;
}
inline int32_t csetRowCount(int32_t kind, int32_t count) {
  if (kind == 7 || kind == 9) return count - 2;
  if (kind == 8) return count;
  return 0;
}

// Size in bytes of a whole CMPS payload: 8 + 4 x maxen.
inline constexpr std::size_t cmpsWorkRecordSize(int32_t maxen) {
  return sizeof(CmpsWorkHeader) + 4 * std::size_t(maxen > 0 ? maxen : 0);
}

// A CMPS payload as the step uses it: the composite line and its components
// (components.size() == maxen; entries after `count` are 0).
struct CmpsWorkRecord {
  int32_t line = 0;
  int32_t count = 0;
  std::vector<int32_t> components;
};

inline void putCmpsWorkRecord(StreamWriter& writer, const CmpsWorkRecord& r, int32_t maxen) {
  writer.put(CmpsWorkHeader{r.line, r.count});
  for (int32_t i = 0; i < maxen; ++i) writer.put(i < int32_t(r.components.size()) ? r.components[i] : 0);
}

// Reads a CMPS payload of maxen components; false when the stream fell short.
inline bool getCmpsWorkRecord(StreamReader& reader, CmpsWorkRecord& r, int32_t maxen) {
  CmpsWorkHeader h;
  reader.get(h);
  r.line = h.line;
  r.count = h.count;
  r.components.assign(std::size_t(maxen > 0 ? maxen : 0), 0);
  if (!r.components.empty()) reader.get(r.components.data(), r.components.size());
  return reader.ok();
}

}  // namespace qx
