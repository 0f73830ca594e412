#pragma once
// Lines by the IP method in the record store: the "LIIP " item (a "LIIP "
// header, a "LIIP1" card per intersection point, a "LIIP2" card for the curve
// at an inner IP, "LIIP3" cards for compound curves), read and written as
// parallel rows, one per IP; and the element lengths of a calculated line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qx {

// The name text of the rows holds 1000 bytes: 200 names of 5.
inline constexpr int32_t kIpNameSlots = 200;

// IpCurveCode of a row: a family (0 clothoids, 100 "CLT", 200 "CUB", 250
// "CUBTL", 300 "SIN", 350 "SINTL") plus a unit: 0 no curve, 1 circle only,
// 2 symmetric transitions, 3 asymmetric ones, 4 a compound curve continued
// on the rows after it (unit 6, rows without an IP), 5 a compound curve
// continued through the next IPs (unit 7). Units 6 and 7 carry family 0.
inline constexpr int32_t kIpUnitCompoundRows = 4, kIpUnitCompoundIps = 5, kIpCodePartRow = 6,
                         kIpCodeContinuingIp = 7;

// The rows of GETLIIP and PUTLIIP.
struct IpRows {
  std::vector<std::string> names;  // 5 bytes each (blank on unit-6 rows)
  std::vector<double> x, y;
  std::vector<int32_t> codes;
  std::vector<double> radius;       // the arc; on unit-6 and unit-7 rows the next radius
  std::vector<double> parameter1;   // transition before the arc
  std::vector<double> parameter2;   // transition after the arc; on unit-6 and unit-7 rows the next one
  std::vector<double> angle;        // intersection angle, packed degrees, of compound curves
  void resize(std::size_t n);
};

// 0 read; -1 not found, not a line of the IP method (after the message), a
// "LIIP3" card without an IP before it, or more rows than the caller's
// arrays (maxen, and 200 names) after the message.
int32_t GETLIIP(const std::string& name, IpRows& rows, int32_t& count);
// 0 stored, recalculated and committed; -1 refused (more rows than maxen or
// 200, rows that could not be read back) or the recalculation failed. A
// negative count deletes the line.
int32_t PUTLIIP(const std::string& name, const IpRows& rows, int32_t count);
int32_t DELLIIP(const std::string& name);

// The element lengths of a line of the last calculation (a base line or an
// additional line of the current block); -1 when there is none of that name.
int32_t GETRESOLVEDLINE1(const std::string& name, std::vector<double>& lengths, int32_t& count);

}  // namespace qx
