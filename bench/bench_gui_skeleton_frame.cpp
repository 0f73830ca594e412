// The plane frame of the skeleton wizard against the real library: 20
// girders across 100 and 1000 cross beams, the crossings asked of the
// library (POINTLIP) and the nodes, members, supports and the check of the
// members built from them. The time per crossing should stay about the
// same: finding a member already made must not grow with the members.
#include "gui_bench_support.h"

#include "foundation/call_layer.h"
#include "wizard/skeleton_frame.h"

namespace {

constexpr int kGirders = 20;

std::unique_ptr<qxgui::MDIForm1> OpenFrameWindow(int crosses) {
  qxgui::AppSettings settings;
  settings.setText(qxgui::kSectionLimit, QStringLiteral("maxcr"), QStringLiteral("3000"));
  settings.sync();
  return guibench::OpenWindow(guibench::WriteLinesAndCrosses(kGirders, crosses));
}

void BM_SkeletonFrame(benchmark::State& state) {
  const int crosses = static_cast<int>(state.range(0));
  auto window = OpenFrameWindow(crosses);
  if (!window) return state.SkipWithError("the data set could not be opened");
  std::vector<qxgui::FrameItem> lines, beams;
  for (int k = 1; k <= kGirders; ++k) lines.push_back({QStringLiteral("L%1").arg(k, 3, 10, QLatin1Char('0')), 1});
  for (int k = 1; k <= crosses; ++k)
    beams.push_back({QStringLiteral("K%1").arg(k, 4, 10, QLatin1Char('0')), k == 1 || k == crosses ? 3 : 4});
  auto crossing = [](const QString& line, const QString& cross, double& x, double& y, double& station) {
    double angle = 0;
    qxgui::TextArg l(line, 5), c(cross, 5);
    return qxgui::qx().POINTLIP(l.data(), c.data(), &x, &y, &angle, &station);
  };
  qxgui::SkeletonFrame frame;
  for (auto _ : state) {
    if (frame.MakeCrossPoint(lines, beams, crossing) != 0) return state.SkipWithError("a crossing was not found");
    frame.MergeNode();
    frame.MakeNode();
    frame.MakeMember();
    frame.MakeSupport();
    benchmark::DoNotOptimize(frame.CheckMember());
  }
  if (static_cast<int>(frame.members.size()) != kGirders * (crosses - 1) + (kGirders - 1) * crosses)
    return state.SkipWithError("the frame did not hold every member");
  state.SetComplexityN(static_cast<int64_t>(kGirders) * crosses);
  guibench::CloseWindow(std::move(window));
}
BENCHMARK(BM_SkeletonFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace

int main(int argc, char** argv) { return guibench::RunBenchmarks(argc, argv); }
