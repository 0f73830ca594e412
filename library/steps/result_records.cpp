/*
 * Moves point results between memory and two work files, a whole record at a time. Direct-access
 * records are addressed by number, sequential ones are taken in file order. A failed write is
 * reported to the run through workFileFailed, a failed read only by the return value.
 */
#include "steps/result_records.h"

#include <cmath>

#include "engine/engine_tables.h"
#include "engine/work_stream.h"
#include "base/unit_files.h"

namespace qx {
namespace {

// |sin| this close to 1: the direction runs along the Y axis.
constexpr double kAlongY = 1e-10;

Transfer wholeRecord(ResultRecord& record) { return Transfer{int32_t(sizeof record), &record, 1, 1}; }

}  // namespace

bool readResultRecord(int32_t n, ResultRecord& record) {
  ResultRecord read;
  if (IWD_READ(kResultRecordUnit, n, {wholeRecord(read)}) != 0) return false;
  record = read;
  return true;
}

bool writeResultRecord(int32_t n, const ResultRecord& record) {
  ResultRecord copy = record;
  if (IWD_WRITE(kResultRecordUnit, n, {wholeRecord(copy)}) == 0) return true;
  workFileFailed();
  return false;
}

bool writeSequentialResults(const SequentialResults& record) {
  SequentialResults copy = record;
  if (IWB_WRITE(kSequentialUnit, {Transfer{int32_t(sizeof copy), &copy, 1, 1}}) == 0) return true;
  workFileFailed();
  return false;
}

// Reads straight into the caller's record, which must not be used after false.
bool readSequentialResults(SequentialResults& record) {
  return IWB_READ(kSequentialUnit, {Transfer{int32_t(sizeof record), &record, 1, 1}}) == 0;
}

double resultTangent(double direction) {
  // The sine is flat here: 1e-10 takes in directions within about 1.4e-5 radians of the axis.
  if (std::abs(std::abs(std::sin(direction)) - 1.0) <= kAlongY) return kNoTangent;
  return std::tan(direction);
}

void RESRED(int32_t base, int32_t nL, int32_t nC, int32_t i, int32_t k, double reals[10], int32_t& node,
            int32_t& divisions, int32_t& error) {
  error = 1;
  if (base > kHighestTraceBase || nL <= 0 || nC <= 0 || i <= 0 || k <= 0 || i > nL || k > nC) return;
  error = 0;
  ResultRecord r;
  // With nC 5 and base 100, i 3 and k 2 give record 112. A failed read leaves error 0 and the
  // outputs as the caller set them.
  if (!readResultRecord((i - 1) * nC + base + k, r)) return;
  const double values[10] = {r.x, r.localX, r.y, r.localY, r.height, r.haunch, r.girderTop, r.tangent, r.localTangent,
                             r.cumulative};
  for (int v = 0; v < 10; ++v) reals[v] = values[v];
  node = r.node;
  divisions = r.divisions;
}

}  // namespace qx
