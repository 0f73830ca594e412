// Infinity and NaN given to any export that stores reals: refused with -1
// and the parameter message before the data set changes, never written as a
// blank field (which reads back as 0) with the number formatter's failure
// box. Each row puts one real of an otherwise valid change; the same change
// with a finite value is taken.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "bridge/leveling_fixture.h"
#include "exports/bridge_length_road.h"
#include "exports/export_records.h"
#include "qx420.h"
#include "store/data_areas.h"
#include "store/store_fixture.h"

namespace {

// Runs a table of store calls through one loop. Each row pairs a function of one double with a
// finite value and a loader for its data set. The loop loads the data, notes the cards, makes the
// call with NaN and both infinities, and makes the finite call last because that one changes the
// store. The message recorder is emptied before each of these calls, so what it shows belongs to
// that call alone. Rows that need a large or filled record read the stored one or start from a
// ready one, then change a single real.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

using qxtest::name5;

// Lays the names out as five-byte cells without terminators and leaves the rest blank: {"CL"} with
// room 3 gives "CL" and 13 blanks, 15 bytes. The room must be at least the number of names, since
// the cells are replaced within a string of fixed length.
std::string paddedNames(std::initializer_list<const char*> names, std::size_t room) {
  std::string bytes(5 * room, ' ');
  std::size_t k = 0;
  for (const char* n : names) bytes.replace(5 * k++, 5, name5(n));
  return bytes;
}

// The buffers of GETCGRD/PUTCGRD, of the limits' room.
struct GroupBuffers {
  // Numbers start at zero and names as blanks, so a row sets just the cells it uses. Segments are
  // bounded by lines, hence one name more than maxcg: with maxcg 8, lineNames has 9 x 5 = 45
  // bytes.
  explicit GroupBuffers(const qx::LimitCells& l)
      : rows(std::size_t(l.maxcg) * std::size_t(l.maxc1)),
        lineNames(5 * std::size_t(l.maxcg + 1), ' '),
        rangeStations(2 * std::size_t(l.maxcg)),
        rangeDistances(2 * std::size_t(l.maxcg)),
        stations(rows),
        transitions(rows),
        distances(rows),
        slopes(rows),
        lengths(rows),
        rowCounts(std::size_t(l.maxcg)),
        curbNames(5 * std::size_t(l.maxcl), ' '),
        curbRises(std::size_t(l.maxcl)),
        curbGradients(std::size_t(l.maxcl)) {}
  // Must stay declared before the vectors sized from it: members are initialised in the order of
  // declaration, whatever the order of the constructor's list.
  std::size_t rows;
  int32_t segmentCount = 0, referenceVerticalLine = 0, referenceSegment = 0, left = 0, right = 0;
  std::string lineNames, referenceLine = "     ";
  std::vector<int32_t> rangeStations;
  std::vector<double> rangeDistances;
  std::vector<int32_t> stations, transitions;
  std::vector<double> distances, slopes, lengths;
  std::vector<int32_t> rowCounts;
  std::string curbNames;
  std::vector<double> curbRises, curbGradients;
  int32_t put(int32_t group) const {
    return PUTCGRD(&group, &segmentCount, lineNames.data(), referenceLine.data(), &referenceVerticalLine,
                   &referenceSegment, rangeStations.data(), rangeDistances.data(), stations.data(), distances.data(),
                   slopes.data(), lengths.data(), transitions.data(), rowCounts.data(), curbNames.data(),
                   curbRises.data(), curbGradients.data(), &left, &right);
  }
};

class NonFiniteReals : public qxtest::StoreTest {
 protected:
  void TearDown() override {
    // The mode variable belongs to the whole process, so left set it would still be there for
    // later tests of the same run. Removing it is harmless when no row has set it.
    qxtest::StoreTest::TearDown();
    ::unsetenv("QUIMBLEX_PROGRAM_MODE");
  }
  // The haunch road: lines, a station line, a vertical line, two
  // cross-section groups, crosses and haunch data in the basic block; its
  // heights cards once written back by the working set, in their place.
  static void haunchRoad() {
    ASSERT_EQ(READFILE(QX_TEST_DATA "/haunch_road.qxa"), 0);
    // An empty change: the working set is saved as it stands. The snapshot is taken after this, so
    // a mere rewriting of the heights cards does not count as a difference in the rows that go
    // through heightsChange.
    heightsChange([] { return 0; });
  }
  // The road of the bridge-length program.
  static void bridgeLengthRoad() {
    ::setenv("QUIMBLEX_PROGRAM_MODE", "2", 1);
    // The variable is set before the library is ended and started again, so the new start already
    // finds it. The road is loaded last, into the restarted library.
    TERMDLL();
    ASSERT_EQ(INITDLL250(qxtest::standardLimits(1).fields.data()), 0);
    loadStore(bridgeroad::road());
  }
  // A change of the heights editor's working set, saved into the store.
  static int32_t heightsChange(const std::function<int32_t()>& put) { return qxtest::heightsWorkingSetChange(put); }
};

TEST_F(NonFiniteReals, EveryExportThatStoresRealsRefusesThem) {
  // Rows that size their buffers by the limits capture this reference; they are called within this
  // test, so it outlives them.
  const qx::LimitCells& l = qx::areas().limits;  // the same after a restart
  struct Case {
    const char* what;
    std::function<int32_t(double)> put;  // the change with one real set
    double finite;                       // a value the change takes
    // Rows that leave this out get the haunch road.
    std::function<void()> dataSet = haunchRoad;
  };
  // The bridge-length row stands last: its loader restarts the library in another mode, and the
  // variable is removed only in TearDown, so a haunch-road row after it would run under that
  // setting.
  const Case cases[] = {
      {"PUTSTAL remainder",
       [](double v) {
         int32_t element = 0, number = 0, interval = 20;
         return PUTSTAL("CL   ", &element, &number, &interval, &v);
       },
       0.5},
      {"PUTGENERALINFORMATION number",
       [](double v) {
         int32_t kind = 1;
         return PUTGENERALINFORMATION("NUMBR", &kind, &v, "               ");
       },
       2.5},
      {"PUTLINI coordinate",
       [](double v) {
         // With the finite 10 this is a level line from (0, 10) to (100, 10).
         const double x[] = {0.0, 100.0}, y[] = {10.0, v}, zero[] = {0.0, 0.0};
         const int32_t two = 2;
         return PUTLINI("NEW  ", x, y, zero, zero, zero, zero, &two);
       },
       10.0},
      {"PUTLINITP length",
       [](double v) {
         auto r = std::make_unique<LiniTpRecord>();
         std::memset(r.get(), 0, sizeof *r);
         std::memcpy(r->name, "NEW  ", 5);
         // The record was zeroed, and zero bytes are not a blank name, so the blanks are written
         // explicitly.
         std::memset(r->baseName, ' ', 5);
         r->count = 2;
         r->given[0] = -1;
         r->length[1] = v;
         return PUTLINITP("NEW  ", reinterpret_cast<const char*>(r.get()));
       },
       100.0},
      {"PUTLIIP radius",
       [](double v) {
         const std::string names = paddedNames({"IP1", "IP2", "IP3"}, 3);
         // The legs are both about 200 long and turn by 30 degrees at the middle point, which
         // carries the radius. At 300 the tangent length is 300 x tan 15° = 80.4, so the curve
         // fits on both legs.
         const double x[] = {0, 200, 373.2}, y[] = {0, 0, 100}, radius[] = {0, v, 0}, zero[] = {0, 0, 0};
         const int32_t codes[] = {0, 0, 0}, three = 3;
         return PUTLIIP("IPL  ", names.data(), x, y, codes, radius, zero, zero, zero, &three);
       },
       300.0},
      {"PUTLIND widening",
       [](double v) {
         const int32_t elements[] = {1, 1}, directions[] = {0, 0}, kinds[] = {0, 1}, two = 2;
         const double distances[] = {20, 80}, widenings[] = {0, v};
         return PUTLIND("W1   ", "CL   ", elements, directions, distances, widenings, kinds, &two);
       },
       3.0},
      {"PUTLIND1 shift",
       [](double v) {
         const int32_t steps[] = {1}, elements[] = {1, 1}, kinds[] = {1}, one = 1;
         const double shifts[] = {10, v}, widenings[] = {0, 3};
         return PUTLIND1("W2   ", "CL   ", steps, elements, shifts, widenings, kinds, &one);
       },
       90.0},
      {"PUTGSET offset",
       qxtest::GsetArgs::putParallelToCl,
       1.0},
      {"PUTCSET distance",
       [](double v) {
         qxtest::CsetArgs c;
         c.names.replace(0, 5, "NC   ");
         c.kind = 23;
         c.l1 = "CL   ";
         c.values[0] = v;
         return c.put();
       },
       30.0},
      {"PUTVGRD grade",
       [](double v) {
         // With stations 20 apart the middle row lies at 23 x 20 + 7.5 = 467.5 and the last at
         // 1000. The heights then rise 9.35 (2 %) and fall 7.9875 (1.5 %), the latter matching the
         // end grade; the finite 2.5 is taken although the first leg rises by 2 %.
         const double end = -1.5, distances[] = {0, 7.5, 0}, heights[] = {40, 49.35, 41.3625}, curves[] = {0, 200, 0};
         const int32_t stations[] = {0, 23, 50}, rows = 3;
         return PUTVGRD("CL   ", &v, &end, stations, distances, heights, curves, &rows);
       },
       2.5},
      {"PUTVGRDTP height",
       [](double v) {
         return heightsChange([v] {
           VgrdNoTpEntry key{};
           std::memcpy(key.line, "CL   ", 5);
           auto r = std::make_unique<VgrdTpRecord>();
           // The stored record is read first so that everything but one height is valid. EXPECT is
           // used because ASSERT cannot stand in a function that returns a value.
           EXPECT_EQ(GETVGRDTP(&key, r.get()), 0);
           r->height[1] = v;
           return PUTVGRDTP(&key, r.get());
         });
       },
       49.5},
      {"PUTVGRD3 correction distance",
       [&l](double v) {
         const std::size_t maxvg = std::size_t(l.maxvg);
         std::vector<int32_t> numbers(maxvg), rowCounts(maxvg), present(maxvg), stations(10 * maxvg);
         std::vector<double> distances(10 * maxvg), slopes(10 * maxvg), curves(10 * maxvg);
         const std::string bases = paddedNames({"CL"}, maxvg), dependents = paddedNames({"LL"}, maxvg);
         // Only the first entry is filled; the others keep zeros and blank names.
         numbers[0] = 1, present[0] = 1, rowCounts[0] = 1, distances[0] = v;
         return PUTVGRD3(numbers.data(), bases.data(), dependents.data(), stations.data(), distances.data(),
                         slopes.data(), curves.data(), rowCounts.data(), present.data());
       },
       5.0},
      {"PUTCGRD slope",
       [&l](double v) {
         // LL-CL at 2 %, CL-RR at the slope, CL on vertical line 1.
         GroupBuffers g(l);
         g.segmentCount = 2;
         g.lineNames.replace(0, 15, "LL   CL   RR   ");
         g.referenceLine = "CL   ";
         g.referenceVerticalLine = g.referenceSegment = 1;
         g.rowCounts[0] = g.rowCounts[1] = 1;
         g.slopes[0] = 2.0;
         // The second segment's first row is the next cell, so cells run over the segments first
         // and then over the rows.
         g.slopes[1] = v;
         return g.put(1);
       },
       2.5},
      {"PUTCGRDTP slope",
       [](double v) {
         return heightsChange([v] {
           CgrdNoTpEntry entry{};
           entry.number = 1;
           auto r = std::make_unique<CgrdTpRecord>();
           EXPECT_EQ(GETCGRDTP(&entry, r.get()), 0);
           // Sections are reached through sectionKind, and those of type 3 take the value. Group 1
           // of the road must have such a section, or the record would go back unchanged and the
           // refusal would not be tested.
           for (int k = 0; k <= r->lineCount; ++k)
             if (r->sections[r->sectionKind[k]].type == 3) r->sections[r->sectionKind[k]].slope[0] = v;
           return PUTCGRDTP(&entry, r.get());
         });
       },
       -2.5},
      {"PUTPITCH pitch",
       [](double v) {
         const int32_t form = 1, kinds = 0, count = 0, stations[] = {0, 5};
         const double remainders[] = {0, 0};
         const std::string names(50, ' ');
         return PUTPITCH("CL   ", &form, &kinds, stations, remainders, &v, &count, names.data());
       },
       10.0},
      {"PUTHANC slab", [](double v) { return PUTHANC(&v); }, 0.25},
      {"PUTHANC1 rise",
       [](double v) {
         const std::string first = paddedNames({"LL"}, 2), last = paddedNames({"SL"}, 2);
         const double rise[] = {v, 0}, gradient[] = {2, 0}, offset[] = {0, 0}, slab[] = {0.2, 0};
         return PUTHANC1(first.data(), last.data(), rise, gradient, offset, slab);
       },
       0.2},
      {"PUTHANC2 haunch",
       [&l](double v) {
         const std::size_t cells = std::size_t(l.maxln) * std::size_t(l.maxh2 + 1);
         std::string lines(5 * std::size_t(l.maxln), ' '), crosses(5 * cells, ' ');
         std::vector<double> haunches(cells);
         std::vector<int32_t> counts(std::size_t(l.maxln));
         int32_t n = 0;
         // Reads the whole stored table, which is why the buffers have the full room of the
         // limits. One haunch is then replaced and the rest goes back as it came.
         EXPECT_EQ(GETHANC2(lines.data(), crosses.data(), haunches.data(), &n, counts.data()), 0);
         haunches[0] = v;
         return PUTHANC2(lines.data(), crosses.data(), haunches.data(), &n, counts.data());
       },
       0.12},
      {"PUTPLANE pavement",
       [](double v) {
         qxtest::PlaneRecord r = qxtest::PlaneRecord::road();
         r.pavement[0] = v;
         return r.put();
       },
       0.08},
      {"PUTCHAN point",
       [](double v) {
         const int32_t switches = 0, method = 1;
         const std::string names(10, ' ');
         // Two points are used; the finite 100 puts the second straight above the first, at (100,
         // 200) and (100, 300).
         const double x[] = {100, v, 0, 0}, y[] = {200, 300, 0, 0};
         return PUTCHAN(&switches, &method, names.data(), names.data(), x, y);
       },
       100.0},
      {"PUTCSVIEWPARAM scale",
       [](double v) {
         int32_t draw = 1, given = 1, tables = 0, preset = 0, mask = 0;
         return PUTCSVIEWPARAM(&draw, &given, &v, &tables, &preset, &mask);
       },
       100.0},
      {"PUTPATTERN real parameter",
       [](double v) {
         std::string file(1024, ' ');
         file.replace(0, 10, "bridge.ptn");
         const int32_t change = 0, count = 3, types[] = {1, 1, -1}, flags[] = {1, 0, 0}, lineCount = 1;
         const std::string names = paddedNames({"P1", "CL", ""}, 3);
         // The real goes with the third parameter, of type -1 and with a blank name; the two of
         // type 1 are given by name and keep 0 here.
         const double values[] = {0, 0, v};
         // Makes one card of exactly 80 bytes: 7 characters and 80 blanks, cut from 87.
         const std::string lines = (std::string("LINI P1") + std::string(80, ' ')).substr(0, 80);
         return PUTPATTERN(&change, file.data(), &count, types, flags, names.data(), values, &lineCount, lines.data());
       },
       1.5},
      {"PUTPELUXTP seat width",
       [](double v) {
         PeluxRecord r = bridgeroad::baseRecord();
         r.seatWidthA2 = v;
         return PUTPELUXTP(&r);
       },
       1.5, bridgeLengthRoad},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Loading anew for each row undoes the finite change of the row before.
    c.dataSet();
    const std::vector<std::string> before = storeCards();
    // NaN needs its own call because each ordered comparison with it is false, so a plain range
    // test that stops the infinities can let it through.
    for (double bad : {kNaN, kInf, -kInf}) {
      boxes_.clear();
      EXPECT_EQ(c.put(bad), -1) << bad;
      // One snapshot serves all three values, since each refusal must leave the cards as they
      // were.
      EXPECT_EQ(storeCards(), before) << bad;
      // The parameter message, never the failure box of the number formatter.
      std::vector<std::string> shown;
      for (const auto& b : boxes_.shown()) shown.push_back(b.utf8());
      // Comparing whole lists demands exactly one message: none, or a second one beside it, fails
      // too.
      EXPECT_EQ(shown, std::vector<std::string>{"正しいパラメータを入力して下さい。"}) << bad;
    }
    boxes_.clear();
    EXPECT_EQ(c.put(c.finite), 0);
    // A change that is taken must be silent; any box fails the row and its text is reported.
    for (const auto& b : boxes_.shown()) ADD_FAILURE() << b.utf8();
  }
}

}  // namespace
