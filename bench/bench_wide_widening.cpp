// What the plan view and the exports do with a data set as a file gives it
// (read, plan plot, listing and plan DXF), for a widening line over a
// clothoid (A 150 into R 300, 75 long) whose width of 5 at its start is set
// to 9e7 and to 9e9: values within reach whose point sequences pass the
// 2000 points of their capacity many times over; and for the data sets of
// the fuzz regressions with widened elements walked backwards (a clothoid
// back to a straight under a width of 9e7), widened cubic transitions on
// either side of an arc of 9e7, on which every crossing with a cross and
// every foot walks the transition afresh, thousands of steps far from its
// ends, widenings over a clothoid and a straight of 12 km, walked and
// summed by 120,000 steps, and girder lines offset by 9e7 or 9e3 from
// widenings as wide, and one beside a widening over an arc of 12 km, whose
// joint repair seeks feet it does not find far beyond the clothoid's
// series, sine transitions of an IP line beside a curve of radius 9e7, and
// widenings over a straight of 9 km (their sections in order along it), and
// girder lines beside widenings of 9e3 shifted 9 off at their start (whose
// joint repair sums the widened clothoid by steps far beyond its series) and
// of 8e7. The
// regression inputs with elements beyond the reach of the walks
// (transitions of a tangent length of 9e14 or of 9e3 over a curve of 47 km,
// a straight of 9e7 under a widening line, its sections in order or not, a
// spare calculation's clothoid of 9e7 under one, a widening over the
// elements of one 9e7 off), the spare calculations whose widening line
// stands over an integrated clothoid of parameter 9e7 or 9e9 or over a
// clothoid whose length runs it beyond the series, fourteen widenings over a
// sine of 7.5 km with a cross card among its elements (every widened curve
// walked before the card refuses the read) and the widenings over a straight
// of 9 km whose second section starts back over the first are refused at
// their read, which alone is timed for them.
// The fuzz sweep's slow calls of widened curves walked anew at every
// calculation and drawing (widenings on left and right turns: a change point
// on element 99999, a start shift of 9e9 and a change point's direction of
// 9e14; fourteen widenings over a sine of 7.5 km with 1e99 across a widening
// card's element fields, refused at its read) are held to a third of that,
// so that a machine three times slower still answers within it.
// Held to: half a second for the four calls, whatever the value (the data
// set of width 5 takes a few milliseconds), each round in a library just
// started.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "line_data_sets.h"
#include "speed_target.h"
#include "qx420.h"

namespace {

constexpr double kTargetSeconds = 0.5;
constexpr double kSlowCallTargetSeconds = kTargetSeconds / 3.0;

// Widenings of the LIND1 card, as its field of 10 columns holds them.
constexpr const char* kWidths[] = {"5.", "9.E7", "9.E9"};

std::string writeDataSet(const char* width) {
  std::string field(width);
  field.resize(10, ' ');
  const std::string path = bench::dataSetPath(std::string("bench_wide_widening_") + width);
  std::ofstream out(path, std::ios::binary);
  out << "CONT QUIMBLEX\r\n"
         "TITL     1WIDE WIDENING\r\n"
         "LINI MAIN 0.             0.             0.\r\n"
         "LINI1                                   0.        0.        0.        100.\r\n"
         "LINI1                                   0.        300.      150.      75.\r\n"
         "LINI1                                   300.      300.      0.        50.\r\n"
         "LINI1                                   300.      0.        150.      75.\r\n"
         "LINI1                                   0.        0.        0.        100.\r\n"
         "STAL MAIN     0    0        0.  100    0\r\n"
         "LIND W1\r\n"
         "LIND1MAIN  2  42.        "
      << field
      << "0.        0.            1\r\n"
         "LIND W2\r\n"
         "LIND1MAIN  3  31.        4.        10.       10.           1\r\n"
         "LIND1MAIN  4  54.        2.        0.        0.            1\r\n"
         "GSET G1       3W1                       3.5\r\n"
         "GSET G2       3W1                       -6.\r\n"
         "CSET C50     21               MAIN\r\n"
         "CSET1                 50.           -10.            50.            10.\r\n"
         "CSET C1       1C50            MAIN            130.\r\n"
         "CSET C2       1C50            MAIN            175.\r\n"
         "LPRT\r\n"
         "CPRT\r\n"
         "END\r\n";
  return path;
}

// Regression inputs of the data-file fuzz target.
constexpr const char* kRegressions[] = {
    "widening-of-9e7-over-a-backward-clothoid.qxa",
    "widened-cubic-transitions-beside-an-arc-of-9e7-with-their-feet-sought-afresh.qxa",
    "widening-over-a-clothoid-of-12-km.qxa",
    "sine-widening-over-a-straight-of-12-km.qxa",
    "girder-line-of-9e7-beside-a-widening-of-9e7-with-joint-feet-not-found.qxa",
    "girder-line-of-9e3-beside-a-widening-of-9e3-with-joint-feet-not-found.qxa",
    "girder-line-beside-a-widening-by-an-arc-of-12-km-with-joint-feet-not-found.qxa",
    "ip-sine-transitions-beside-a-curve-of-radius-9e7.qxa",
    "widenings-over-a-straight-of-9-km-from-a-start-9e3-off-in-order.qxa",
    "girder-line-of-9e3-beside-a-widening-of-9e3-from-a-start-shift-of-9-walked-far-along-its-clothoid.qxa",
    "girder-line-of-8e7-beside-a-widening-of-8e7-with-joint-feet-not-found.qxa",
};

// The sweep's slow calls: inputs read, plotted, listed and drawn.
constexpr const char* kSlowCalls[] = {
    "widenings-on-left-and-right-turns-change-point-on-element-99999.qxa",
    "widenings-on-left-and-right-turns-start-shift-of-9e9.qxa",
    "widenings-on-left-and-right-turns-change-point-direction-of-9e14.qxa",
};

// The sweep's slow call refused at its read.
constexpr const char* kRefusedSlowCall =
    "fourteen-widenings-over-a-sine-of-7.5-km-elements-field-of-1e99.qxa";

// Regression inputs refused at their read.
constexpr const char* kRefusedRegressions[] = {
    "widened-sine-transition-of-tangent-length-9e14-beyond-the-offset-walk.qxa",
    "widened-cubic-transition-of-tangent-length-9e14-beyond-the-offset-walk.qxa",
    "widening-over-a-straight-of-9e7-beyond-the-offset-walk.qxa",
    "spare-calculation-clothoid-of-9e7-under-a-widening-line-summed-by-steps.qxa",
    "spare-calculation-3-integrated-clothoid-of-9e7-under-a-widening-line.qxa",
    "spare-calculation-1-integrated-clothoid-of-9e9-under-a-widening-line.qxa",
    "widened-cubic-transition-of-tangent-length-9e3-over-a-curve-of-47-km.qxa",
    "widening-over-a-widening-line-whose-elements-run-9e7-off.qxa",
    "spare-calculation-widening-over-a-clothoid-whose-length-runs-it-beyond-the-series.qxa",
    "fourteen-widenings-over-a-sine-of-7.5-km-cross-card-among-its-elements.qxa",
    "widening-over-a-straight-of-9e7-beyond-the-offset-walk-in-order.qxa",
    "widenings-over-a-straight-of-9-km-from-a-start-9e3-off.qxa",
};

void quiet(const char*, const char*, int) {}

// The library started afresh outside the timing, so that every round times
// the calls of a program that has just started: the walks of the widened
// curves that one calculation keeps for the next are not there yet.
// The sizes the library starts with: lines and elements of a line.
struct Sizes {
  int32_t lines = 20, elements = 30;
};
// Those of the data sets of the sweep's slow calls (96 lines).
constexpr Sizes kSlowCallSizes{100, 100};

bool restartUntimed(benchmark::State& state, Sizes sizes = {}) {
  state.PauseTiming();
  TERMDLL();
  const bool started = bench::startLibrary(state, sizes.lines, sizes.elements);
  if (started) {
    static QxMessageHandler handler = quiet;
    QXSETMESSAGEHANDLER(&handler);
  }
  state.ResumeTiming();
  return started;
}

// The four calls on the data set of path, as often as the state asks.
void readPlotListDxf(benchmark::State& state, const std::string& path, double targetSeconds = kTargetSeconds,
                     Sizes sizes = {}) {
  if (!bench::startLibrary(state, sizes.lines, sizes.elements)) return;
  QxMessageHandler handler = quiet;
  QXSETMESSAGEHANDLER(&handler);
  const std::string plot = bench::dataSetPath("bench_wide_widening", ".lip");
  const std::string list = bench::dataSetPath("bench_wide_widening", ".lst");
  const std::string dxf = bench::dataSetPath("bench_wide_widening", ".dxf");
  const std::string templatePath = bench::dataSetPath("bench_wide_widening_template", ".dxf");
  std::ofstream(templatePath, std::ios::binary)
      << "  0\r\nSECTION\r\n  2\r\nHEADER\r\n  9\r\n$VIEWSIZE\r\n 40\r\n(^^)MSCALE\r\n  0\r\nENDSEC\r\n"
         "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n(^^)MODELDA0\r\n(^^)MODELDA1\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
  const bench::SpeedTarget target(targetSeconds, "ms", 1e3);
  for (auto _ : state) {
    if (!restartUntimed(state, sizes)) break;
    int32_t sign = 0, switches = 0x20, rows = 0, lists = 0;
    double x0 = 0, y0 = 0, angle = 0, xmin = 0, ymin = 0, xmax = 0, ymax = 0, twip = 0.17639;
    if (READFILE(path.c_str()) != 0 ||
        WRITEFILELIP(plot.c_str(), &sign, &x0, &y0, &angle, &xmin, &ymin, &xmax, &ymax, &twip, &switches) != 0 ||
        WRITEFILELIST(list.c_str(), &rows, &lists) != 0 || WRITEFILEDXF(dxf.c_str(), templatePath.c_str(), nullptr) != 0) {
      state.SkipWithError("a call failed");
      break;
    }
  }
  target.report(state);
  QXSETMESSAGEHANDLER(nullptr);
  TERMDLL();
  for (const std::string& file : {plot, list, dxf, templatePath}) std::filesystem::remove(file);
}

// The widths of kWidths.
void ReadPlotListDxf(benchmark::State& state) {
  const std::string path = writeDataSet(kWidths[state.range(0)]);
  readPlotListDxf(state, path);
  std::filesystem::remove(path);
}
BENCHMARK(ReadPlotListDxf)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The regression inputs of kRegressions.
void ReadPlotListDxfOfRegression(benchmark::State& state) {
  readPlotListDxf(state, std::string(QX_TESTS_FOLDER) + "/fuzz/regressions/data_file/" + kRegressions[state.range(0)]);
}
BENCHMARK(ReadPlotListDxfOfRegression)->DenseRange(0, int(std::size(kRegressions)) - 1)->Unit(benchmark::kMillisecond);

// The inputs of kSlowCalls.
void ReadPlotListDxfOfSlowCall(benchmark::State& state) {
  readPlotListDxf(state, std::string(QX_TESTS_FOLDER) + "/fuzz/regressions/data_file/" + kSlowCalls[state.range(0)],
                  kSlowCallTargetSeconds, kSlowCallSizes);
}
BENCHMARK(ReadPlotListDxfOfSlowCall)->DenseRange(0, int(std::size(kSlowCalls)) - 1)->Unit(benchmark::kMillisecond);

// The refused read of path.
void refusedRead(benchmark::State& state, const char* input, double targetSeconds) {
  if (!bench::startLibrary(state, 20)) return;
  QxMessageHandler handler = quiet;
  QXSETMESSAGEHANDLER(&handler);
  const std::string path = std::string(QX_TESTS_FOLDER) + "/fuzz/regressions/data_file/" + input;
  const bench::SpeedTarget target(targetSeconds, "ms", 1e3);
  for (auto _ : state) {
    if (!restartUntimed(state)) break;
    if (READFILE(path.c_str()) != -1) {
      state.SkipWithError("the read was not refused");
      break;
    }
  }
  target.report(state);
  QXSETMESSAGEHANDLER(nullptr);
  TERMDLL();
}

// The refused read of the inputs of kRefusedRegressions.
void RefusedReadOfRegression(benchmark::State& state) {
  refusedRead(state, kRefusedRegressions[state.range(0)], kTargetSeconds);
}
BENCHMARK(RefusedReadOfRegression)->DenseRange(0, int(std::size(kRefusedRegressions)) - 1)->Unit(benchmark::kMillisecond);

// The refused read of kRefusedSlowCall.
void RefusedReadOfSlowCall(benchmark::State& state) { refusedRead(state, kRefusedSlowCall, kSlowCallTargetSeconds); }
BENCHMARK(RefusedReadOfSlowCall)->Unit(benchmark::kMillisecond);

}  // namespace
