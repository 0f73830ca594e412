// The result window's builds of a long listing against the real library:
// the preview build (every page laid out in the page document, the text copy
// written alongside) and the fast build (every page a record of the page
// file, page 1 shown as soon as it is complete), on listings of 50, 100 and
// 200 pages of 60 full lines. The cost per page stays the same as the
// listing grows (linear complexity); the fast build reports when page 1
// was on the screen ("page1_ms") against the whole build.
#include <QPlainTextEdit>

#include <chrono>

#include "all_forms.h"
#include "foundation/call_layer.h"
#include "gui_bench_support.h"
#include "results/frm_new_text_edit.h"
#include "results/result_requests.h"

namespace {

using guibench::CloseWindow;
constexpr int kLinesPerPage = 60;

// A listing of n pages written into the library's listing unit.
void WriteListing(int pages) {
  int32_t unit = 46;
  qxgui::qx().IW_REWIND(&unit);
  char line[160];
  for (int page = 1; page <= pages; ++page) {
    std::snprintf(line, sizeof line, "1  RESULT LIST%90sPAGE %5d", "", page);
    qxgui::qx().IWF_WRITE(&unit, line);
    for (int row = 1; row <= kLinesPerPage; ++row) {
      std::snprintf(line, sizeof line, "%c L%03d %12.4f%12.4f%12.4f%12.4f%12.4f%12.4f%12.4f%12.4f%12.4f%8d",
                    row == 1 ? '0' : ' ', row, page * 100.0 + row, 2345.678, -34.5, 0.0125, 12.0, 3.25, 99.0,
                    1000.5, -0.5, row);
      qxgui::qx().IWF_WRITE(&unit, line);
    }
  }
  qxgui::qx().IW_REWIND(&unit);
}

std::unique_ptr<qxgui::MDIForm1> LoadWindow() {
  auto window = std::make_unique<qxgui::MDIForm1>();
  qxgui::RegisterAllForms(*window);
  window->resize(1200, 900);
  if (!window->Load()) return nullptr;
  return window;
}

void BuildListing(benchmark::State& state, bool fast) {
  auto window = LoadWindow();
  qxgui::frmNewTextEdit* result = window ? qxgui::ResultWindowOf(*window) : nullptr;
  if (!result) return state.SkipWithError("the main window could not be loaded");
  const int pages = static_cast<int>(state.range(0));
  WriteListing(pages);
  result->AtOnceDisplay = !fast;
  result->setContent(qxgui::ResultContent::List);
  result->setMode(qxgui::frmNewTextEdit::kModeListing);
  using Clock = std::chrono::steady_clock;
  Clock::time_point start, firstPage;
  bool shown = false;
  QObject::connect(result->Text1(), &QPlainTextEdit::textChanged, result, [&] {
    if (!shown && !result->Text1()->toPlainText().isEmpty()) {
      shown = true;
      firstPage = Clock::now();
    }
  });
  double firstPageSeconds = 0, buildSeconds = 0;
  for (auto _ : state) {
    shown = false;
    start = Clock::now();
    result->ResutShow(QStringLiteral(".txt"));
    const Clock::time_point end = Clock::now();
    buildSeconds += std::chrono::duration<double>(end - start).count();
    if (shown) firstPageSeconds += std::chrono::duration<double>(firstPage - start).count();
  }
  const int built = fast ? result->PageTotal() : result->PreviewPrinter()->PageCount();
  if (built != pages) state.SkipWithError("the build did not make every page");
  const double iterations = static_cast<double>(state.iterations());
  state.counters["pages"] = pages;
  state.counters["ms_per_page"] = buildSeconds / iterations / pages * 1e3;
  if (fast) {
    state.counters["page1_ms"] = firstPageSeconds / iterations * 1e3;
    state.counters["build_ms"] = buildSeconds / iterations * 1e3;
  }
  state.SetComplexityN(pages);
  CloseWindow(std::move(window));
}

void BM_PreviewBuild(benchmark::State& state) { BuildListing(state, false); }
BENCHMARK(BM_PreviewBuild)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_FastBuild(benchmark::State& state) { BuildListing(state, true); }
BENCHMARK(BM_FastBuild)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace

int main(int argc, char** argv) { return guibench::RunBenchmarks(argc, argv); }
