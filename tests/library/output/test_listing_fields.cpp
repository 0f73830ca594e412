// The fields of the element listing that are not written by the toolkit
// field by field: the angle field put together from its digits, and fields
// kept by the value they show.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "base/fixcol.h"
#include "geometry/angles.h"
#include "output/element_listing.h"
#include "output/field_memo.h"

namespace {

// The angle field written by the toolkit: I4 (or Iw) "-" I2 "-" F4.1 of the
// split RADDMS gives.
std::string toolkitAngle(double angle, int degreeWidth) {
  int32_t degrees = 0, minutes = 0;
  double seconds = 0.0;
  qx::RADDMS(angle, degrees, minutes, seconds);
  qx::fixcol::RecordBuilder field;
  field.integer(degrees, degreeWidth).character('-').integer(minutes, 2).character('-').fixed(seconds, 4, 1);
  return std::string(field.view());
}

std::string listedAngle(double angle, int degreeWidth) {
  char field[16];
  return std::string(field, qx::listedAngleField(angle, degreeWidth, field));
}

double fromDms(double degrees, double minutes, double seconds) {
  return (degrees + minutes / 60.0 + seconds / 3600.0) * std::numbers::pi / 180.0;
}

// Angles over every place a digit or a blank changes: every tenth of a
// second of a minute at each end of the circle, every minute of degrees of
// one, two and three digits, every degree, the halves of a tenth (where the
// split rounds), angles beyond a turn and below zero, and what is no angle.
std::vector<double> anglesToList() {
  std::vector<double> angles;
  for (int tenths = 0; tenths < 600; ++tenths) {
    angles.push_back(fromDms(0, 0, tenths / 10.0));
    angles.push_back(fromDms(359, 59, tenths / 10.0));
    angles.push_back(fromDms(12, 3, (tenths + 0.5) / 10.0));
  }
  for (const int degrees : {0, 9, 10, 99, 100, 359})
    for (int minutes = 0; minutes < 60; ++minutes) angles.push_back(fromDms(degrees, minutes, 9.9));
  for (int degrees = 0; degrees < 360; ++degrees) angles.push_back(fromDms(degrees, 10, 10.0));
  const double tiny = std::numeric_limits<double>::denorm_min();
  const double pi = std::numbers::pi, huge = std::numeric_limits<double>::max();
  const double infinity = std::numeric_limits<double>::infinity();
  for (const double angle : {0.0, -0.0, tiny, -tiny, -1e-12, 2 * pi, 2 * pi - 1e-12, std::nextafter(2 * pi, 0.0),
                             -2 * pi, 7 * pi, -7 * pi, 1e17, -1e17, huge, infinity, -infinity,
                             std::numeric_limits<double>::quiet_NaN()})
    angles.push_back(angle);
  std::mt19937_64 random(77);
  std::uniform_real_distribution<double> anywhere(-20.0, 20.0);
  for (int k = 0; k < 20000; ++k) angles.push_back(anywhere(random));
  return angles;
}

TEST(ListingFields, AngleFieldIsTheToolkitFields) {
  const std::vector<double> angles = anglesToList();
  for (const int degreeWidth : {1, 2, 3, 4, 5, 8})
    for (const double angle : angles)
      ASSERT_EQ(listedAngle(angle, degreeWidth), toolkitAngle(angle, degreeWidth))
          << "angle " << angle << " (bits " << std::bit_cast<uint64_t>(angle) << "), degree width " << degreeWidth;
  // The worked example of the test road: 7 deg 9 min 43.1 sec.
  EXPECT_EQ(listedAngle(75.0 / 600.0, 4), "   7- 9-43.1");
  EXPECT_EQ(listedAngle(75.0 / 600.0, 5), "    7- 9-43.1");
}

// A field that tells the value and kind it was kept for.
std::string fieldOf(double value, int32_t kind) {
  return std::to_string(std::bit_cast<uint64_t>(value) % 100000000) + "/" + std::to_string(kind);
}

// Many more values than slots, of several kinds, values that differ in one
// bit or only in the sign of a zero: whatever the memo gives for a value and
// kind is the field kept for that very value and kind, and the field just
// kept is found.
TEST(ListingFields, MemoGivesOnlyTheFieldOfTheSameValueAndKind) {
  std::vector<double> values = {0.0, -0.0, 1.0, std::nextafter(1.0, 2.0), std::nextafter(1.0, 0.0), -1.0,
                                std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()};
  std::mt19937_64 random(420);
  for (int k = 0; k < 3000; ++k) {
    const double value = std::uniform_real_distribution<double>(-1000.0, 1000.0)(random);
    values.push_back(value);
    values.push_back(std::bit_cast<double>(std::bit_cast<uint64_t>(value) ^ 1));
  }
  const int32_t kinds[] = {1, 104, 105};
  qx::FieldMemo memo;
  int found = 0;
  for (int round = 0; round < 2; ++round)
    for (const double value : values)
      for (const int32_t kind : kinds) {
        for (const int32_t other : kinds) {
          const std::string_view kept = memo.find(value, other);
          if (kept.empty()) continue;
          ++found;
          ASSERT_EQ(std::string(kept), fieldOf(value, other)) << value << " " << other;
        }
        const std::string field = fieldOf(value, kind);
        memo.keep(value, kind, field);
        ASSERT_EQ(std::string(memo.find(value, kind)), field);
      }
  EXPECT_GT(found, 0);
  // The same value under many kinds, each kept alone: only its own kind
  // finds it.
  for (int32_t kind = 2; kind < 5000; ++kind) {
    qx::FieldMemo alone;
    alone.keep(123.25, 1, "a real");
    ASSERT_TRUE(alone.find(123.25, kind).empty()) << kind;
    ASSERT_EQ(alone.find(123.25, 1), "a real");
  }
  // A field too long to keep is not kept, and leaves the slot's own.
  memo.keep(2.5, 1, "0123456789abcdef");
  memo.keep(2.5, 1, "0123456789abcdefg");
  EXPECT_EQ(memo.find(2.5, 1), "0123456789abcdef");
  EXPECT_TRUE(qx::FieldMemo().find(0.0, 1).empty());
}

}  // namespace
