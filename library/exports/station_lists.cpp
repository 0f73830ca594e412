// Station-line lists: the pitch table rows of the GUI's pitch dialog and the
// IP-fitting, pitch, offset and vertical-check lists of one line.
#include <cstring>

#include "exports/export.h"
#include "exports/real_arguments.h"
#include "output/pitch_table.h"
#include "output/station_lists.h"
#include "base/name_argument.h"

namespace {

// Translates one row of the pitch table between the caller's separate variables and a PitchRow,
// and passes the request for one line's station lists on to the engine. Names travel as fields of
// this many bytes, without a NUL. In both pitch exports, element 0 of stations and remainders
// belongs to the start and element 1 to the end.
constexpr int kName = 5;

}  // namespace

QX_EXPORT int32_t GETPITCH(char* name, int32_t* form, int32_t* kinds, int32_t* stations, double* remainders,
                           double* pitch, int32_t* count, char* names) try {
  QX_NEEDS_START(-1);
  if (!name || !form || !kinds || !stations || !remainders || !pitch || !count || !names) return -1;
  qx::Text5 line(qx::nameArgument(name));
  qx::PitchRow row;
  // The name goes in as line and is written back from it after success, so the caller's buffer
  // needs 5 writable bytes. On failure nothing has been written yet.
  if (qx::GETPITCH(line, row) != 0) return -1;
  std::memcpy(name, line.bytes.data(), kName);
  *form = row.listForm;
  *kinds = row.pointKinds;
  stations[0] = row.startStation;
  stations[1] = row.endStation;
  remainders[0] = row.startRemainder;
  remainders[1] = row.endRemainder;
  *pitch = row.pitch;
  *count = row.offsetLineCount;
  // All slots are copied whatever count says, so names must have room for 5 * kMostOffsetLines
  // bytes.
  for (int k = 0; k < qx::kMostOffsetLines; ++k) std::memcpy(names + kName * k, row.offsetLines[k].bytes.data(), kName);
  return 0;
} QX_GUARD

QX_EXPORT int32_t PUTPITCH(const char* name, const int32_t* form, const int32_t* kinds, const int32_t* stations,
                           const double* remainders, const double* pitch, const int32_t* count, const char* names) try {
  QX_NEEDS_START(-1);
  if (!name || !form || !kinds || !stations || !remainders || !pitch || !count || !names) return -1;
  qx::PitchRow row;
  row.line = qx::Text5(qx::nameArgument(name));
  row.listForm = *form;
  row.pointKinds = *kinds;
  row.startStation = stations[0];
  row.endStation = stations[1];
  row.startRemainder = remainders[0];
  row.endRemainder = remainders[1];
  row.pitch = *pitch;
  // As the "%PIT " line holds them.
  const double reals[] = {row.startRemainder, row.endRemainder, row.pitch};
  // This check stands before the row reaches PUTPITCH, so a refused real changes nothing in the
  // table.
  if (!qxexports::realsInReach(qxexports::FieldReals{qxexports::kShortRealField, reals})) return -1;
  row.offsetLineCount = *count;
  // The bounds protect both the offsetLines array and the caller's names. A count outside them
  // reads no name, but it still travels in the row as given, so PUTPITCH sees the original number.
  if (row.offsetLineCount >= 0 && row.offsetLineCount <= qx::kMostOffsetLines)
    for (int k = 0; k < row.offsetLineCount; ++k) row.offsetLines[k] = qx::Text5(qx::nameArgument(names + kName * k));
  return qx::PUTPITCH(row);
} QX_GUARD

QX_EXPORT int32_t WRITEFILELST2(const char* name, int32_t* mode) try {
  QX_NEEDS_START(-1);
  if (!name || !mode) return -1;
  return qx::WRITEFILELST2(qx::Text5(qx::nameArgument(name)), *mode);
} QX_GUARD
