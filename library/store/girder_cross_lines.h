#pragma once
// Girder-line ("GSET ") and cross-line ("CSET ") definitions in the record
// store: written from the caller's record as one item at the earliest place
// its references allow, read back into the record, deleted with every name
// defined together.
//
// The records are the caller's buffers. A PUT reads only the slots and values
// that the kind and count use; a GET writes only what the stored item holds.
#include <cstdint>
#include <string>
#include <vector>

namespace qx {

// Capacities of the caller's buffers.
inline constexpr int32_t kGsetNameSlots = 320;    // names and L2 of a GSET record
inline constexpr int32_t kGsetCrossSlots = 3000;  // C1 of a GSET record
inline constexpr int32_t kGsetValues = 2 + 2 * kGsetCrossSlots;
inline constexpr int32_t kCsetNameSlots = 3000;   // names of a CSET record
inline constexpr int32_t kCsetValues = 4;

// The GSET record: names (5-byte slots), kind, L1, L2 (slots), L3, C1
// (slots), C2, values, count.
template <class Char, class Real, class Int>
struct GsetRecordOf {
  Char* names;
  Int* kind;
  Char* l1;
  Char* l2;
  Char* l3;
  Char* c1;
  Char* c2;
  Real* values;
  Int* count;
};
using GsetRecordIn = GsetRecordOf<const char, const double, const int32_t>;
using GsetRecordOut = GsetRecordOf<char, double, int32_t>;

// The CSET record: names (slots), kind, C1, C2, C3, L1, L2, four values, count.
template <class Char, class Real, class Int>
struct CsetRecordOf {
  Char* names;
  Int* kind;
  Char* c1;
  Char* c2;
  Char* c3;
  Char* l1;
  Char* l2;
  Real* values;
  Int* count;
};
using CsetRecordIn = CsetRecordOf<const char, const double, const int32_t>;
using CsetRecordOut = CsetRecordOf<char, double, int32_t>;

// 0: stored, recalculated and committed; -1: refused (the store unchanged) or
// the recalculation failed. A negative kind deletes the definition of the
// names.
int32_t PUTGSET(const GsetRecordIn& record);
int32_t PUTCSET(const CsetRecordIn& record);
// How many of the record's values, from the first, a definition of the kind
// and count stores (the others are not read).
int32_t gsetStoredValues(int32_t kind, int32_t count);
int32_t csetStoredValues(int32_t kind);
// The largest count whose row cards the record holds for a GSET kind with
// rows (11, 12, 13, 15); INT32_MAX for the other kinds.
int32_t gsetMostCount(int32_t kind);
// 0: the record filled from the item that defines the line (cross) `name`;
// -1: not found, defined by another kind of item, or not readable. A non-zero
// count on entry asks GETGSET for the rows of kinds 11, 12, 13 and 15.
int32_t GETGSET(const char* name, const GsetRecordOut& record);
int32_t GETCSET(const char* name, const CsetRecordOut& record);
// A bent girder line is several GSET items of one name, each with its GSET1
// card: one element each, counted from 1 in the order of the store (a line
// of one item has element 1 alone). PUTGSETELEMENT replaces the element's
// item alone, in its place, writing over its cards (its GSET1 card kept
// through a change of kind); the other elements stay as stored. An element
// that the order of its references would move behind the next element of
// its line is refused, as is a delete of one element. On a line of one item,
// element 1 is PUTGSET; on a bent line, PUTGSET is element 1.
int32_t PUTGSETELEMENT(int32_t element, const GsetRecordIn& record);
int32_t GETGSETELEMENT(int32_t element, const char* name, const GsetRecordOut& record);
// The elements of a girder line: the k of each one's GSET1 card (0 without
// one) and its kind. -1 when the name is no girder line.
struct GsetElementInfo {
  int32_t number;
  int32_t kind;
};
int32_t GETGSETELEMENTS(const char* name, std::vector<GsetElementInfo>& elements);
// The crosses element `element` of the girder line runs between (5
// characters each): those of columns 66-70 and 71-75 of its header, or its
// crosses C1 and C2 where those columns are blank. -1 when there is no such
// element.
int32_t GETGSETELEMENTCROSSES(int32_t element, const char* name, std::string& start, std::string& end);
// 0: the item defining the name deleted with every name defined with it.
int32_t DELGSET(const char* name);
int32_t DELCSET(const char* name);

}  // namespace qx
