#pragma once
// Independent lines in the record store: the "LINI " item (a "LINI " card for
// the start point, a "LINI1" card for each further point, at most one
// "LINIC" card placing the line on a base point), read and written as one
// byte record or as six loose arrays, and the lines that a line's definition
// refers to.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "store/definition_order.h"
#include "store/record_store.h"

namespace qx {

// Point rows of the record: a line of at most 200 elements.
inline constexpr int32_t kLiniRows = 201;

// The byte record of GETLINITP and PUTLINITP, 11,328 bytes. Arrays are
// indexed by point row - 1; row 1 is the start point, row i > 1 the end of
// element i - 1 with that element's values.
struct LiniTpRecord {
  char name[8];                            // 5 bytes of name
  int32_t count;                           // points; negative on PUT deletes
  int32_t method;                          // base-point method 0 to 3
  double x[kLiniRows], y[kLiniRows];
  double radiusStart[kLiniRows], radiusEnd[kLiniRows];
  double parameter[kLiniRows];             // A, or the transition's length parameter
  double length[kLiniRows];                // element length, used when the point is not given
  int32_t given[kLiniRows];                // 0: coordinates blank; -1 (non-zero) given
  int32_t transition[kLiniRows];           // transition code 0 to 5
  char baseName[8];                        // 5 bytes of base line name
  double distance;                         // distance on the element of this line
  int32_t element;                         // element number on this line
  int32_t number;                          // element or station number on the base line
  double value1, value2;
  int32_t degrees, minutes;                // the angle, every part with its sign
  double seconds;
};
static_assert(sizeof(LiniTpRecord) == 11328, "independent-line record is 11,328 bytes");
static_assert(offsetof(LiniTpRecord, count) == 8 && offsetof(LiniTpRecord, method) == 12);
static_assert(offsetof(LiniTpRecord, x) == 16 && offsetof(LiniTpRecord, y) == 1624);
static_assert(offsetof(LiniTpRecord, radiusStart) == 3232 && offsetof(LiniTpRecord, radiusEnd) == 4840);
static_assert(offsetof(LiniTpRecord, parameter) == 6448 && offsetof(LiniTpRecord, length) == 8056);
static_assert(offsetof(LiniTpRecord, given) == 9664 && offsetof(LiniTpRecord, transition) == 10468);
static_assert(offsetof(LiniTpRecord, baseName) == 11272 && offsetof(LiniTpRecord, distance) == 11280);
static_assert(offsetof(LiniTpRecord, element) == 11288 && offsetof(LiniTpRecord, number) == 11292);
static_assert(offsetof(LiniTpRecord, value1) == 11296 && offsetof(LiniTpRecord, value2) == 11304);
static_assert(offsetof(LiniTpRecord, degrees) == 11312 && offsetof(LiniTpRecord, minutes) == 11316);
static_assert(offsetof(LiniTpRecord, seconds) == 11320);

// 0 read; -1 no item defines the line, it is defined otherwise (after the
// message), or its item holds more points than the record.
int32_t GETLINITP(const std::string& name, LiniTpRecord& record);
// 0 stored, recalculated and committed; -1 refused or the recalculation failed.
int32_t PUTLINITP(const std::string& name, const LiniTpRecord& record);
int32_t DELLINITP(const std::string& name);

// The six columns of the loose exports; row k - 1 is point k.
struct LinePoints {
  std::vector<double> x, y, radiusStart, radiusEnd, parameter, length;
  std::vector<int32_t> transition;
  void resize(std::size_t n);
};
int32_t GETLINI(const std::string& name, LinePoints& points, int32_t& count);
int32_t PUTLINI(const std::string& name, const LinePoints& points, int32_t count);

// The line as the last calculation placed it: start point, then the end
// point and values of every element (count = elements + 1).
int32_t GETRESOLVEDIP(const std::string& name, LinePoints& points, int32_t& count);

// Shows before + name + after (UTF-8 texts around the 5-byte name) in a box.
void showLineMessage(const std::string& name, std::string_view before, std::string_view after);
// Finds the item that defines line `name`, left unconsumed in the window.
bool findLineItem(const std::string& name, StoreItem& item);
// Finds the item that defines line `name` as an item of `kind`, left in the
// window; false after drewind when there is none, and after the message
// that tells how the name is defined when it is of another kind.
bool findLineItemOfKind(const std::string& name, int32_t kind, StoreItem& item);
// The cards of the item that defines line `name` by `kind` (store item
// kind), for a PUT to write its new cards over; none when the line is not
// defined so. The store is left rewound.
std::vector<std::string> storedLineItemCards(const std::string& name, int32_t kind);
// An item that defines several lines at once (a "$CROS" item, a GSET item of
// kind 0, 8 or 10): a PUT of one of its lines cannot replace it.
bool definesSeveralLines(const StoreItem& item);
// The hook of a change of line `name` that refuses to replace such an item,
// with its message.
bool refuseSeveralLines(const std::string& name, const StoreItem& item);

// The change that puts (or, with `deletes`, deletes) the one item defining
// line `name`: refused over an item that defines several lines; a delete
// also drops the name from the output ranges. The caller adds the
// references and the cards of a new item.
StoreChange lineChange(const std::string& name, std::string_view routine, bool deletes);

// Names of the lines the definition of a line refers to, in their order.
int32_t GETRELLINE(const std::string& name, std::vector<std::string>& lines);

}  // namespace qx
