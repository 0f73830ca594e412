// WRITEFILEDXF with the coordinate tables of 1, 5 and 10 blocks: a centre
// line of 20 elements with two lines beside it and 10 crosses, every block
// listing all of them in its table. Each block's table recalculates the data
// set once, so the time per block (items per second) should stay about the
// same for all three sizes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "calc_data_sets.h"
#include "calculation_runs.h"
#include "output/display_stops.h"
#include "output/drawing_settings.h"
#include "output/plan_dxf.h"
#include "qx420.h"
#include "store/blocks.h"
#include "store/drawing_table_items.h"
#include "store/record_store.h"

namespace {

constexpr int kCrosses = 10;
constexpr double kSpan = 800.0;

std::string blockName(int k) {
  char name[6];
  std::snprintf(name, sizeof name, "B%04d", k);
  return std::string(name, 5);
}

struct DataSet {
  std::string path;
  std::vector<std::string> lines, crosses;
};

DataSet writeDataSet(int blocks) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path();
  DataSet d;
  d.path = (folder / ("bench_dxf_tables_" + std::to_string(blocks) + ".qxa")).string();
  std::ofstream out(d.path, std::ios::binary);
  out << "CONT QUIMBLEX\r\nTITL     1BENCH\r\n";
  const std::string main = bench::numberedName('L', 1);
  bench::writeLineCards(out, main, 1);
  out << "STAL " << main << "    0    0        0.  100    0\r\n";
  d.lines = {main, bench::numberedName('G', 1), bench::numberedName('G', 2)};
  bench::writeBesideLine(out, d.lines[1], main, 3.5);
  bench::writeBesideLine(out, d.lines[2], main, -3.5);
  d.crosses = bench::writeCrosses(out, main, kCrosses, kSpan);
  bench::writeSelection(out, "LPRT ", d.lines);
  bench::writeSelection(out, "CPRT ", d.crosses);
  for (int k = 1; k < blocks; ++k) {
    out << "BRIG " << blockName(k) << "\r\n";
    bench::writeSelection(out, "LPRT ", d.lines);
    bench::writeSelection(out, "CPRT ", d.crosses);
  }
  out << "END\r\n";
  return d;
}

// Every line and cross in the table of every block, items X, Y and Z.
bool listTables(const DataSet& d) {
  std::vector<qx::DrawingEntry> entries;
  std::vector<qx::Text5> names;
  std::vector<int32_t> groups, orders;
  for (const auto& [list, kind] : {std::pair{&d.lines, 1}, std::pair{&d.crosses, 2}}) {
    for (std::size_t k = 0; k < list->size(); ++k) {
      qx::DrawingEntry e;
      e.name = qx::Text5((*list)[k]);
      e.kind = kind;
      e.lineStyle = 1;
      entries.push_back(e);
      names.push_back(e.name);
      groups.push_back(1);
      orders.push_back(int32_t(k) + 1);
    }
  }
  if (qx::PUTDXFINFO250(entries) != 0) return false;
  for (const qx::BlockEntry& block : qx::GETALLBRIG()) {
    qx::useBlock(block.name.c_str());
    if (qx::PUTDXFINFO330(names, groups, orders) != 0) return false;
  }
  qx::useBlock("(@Z@)");
  qx::DxfTableInfo table = qx::drawingSettings().table;
  table.groupCount = 3;  // the sets a data file keeps; the table uses set 1
  table.itemCount = {3, 0, 0, 0, 0};
  table.items[0] = {1, 2, 3};
  table.tableSwitch = 1;
  qx::PUTDXFTBLINFO(table);
  qx::PUTINITDATA({20, 10, 25, 8, 6, 2, 1, 3, 0.8, 1}, {0, 1});
  return qx::CALCLINECATEGORY(qx::kRecomputeAll) == 0;
}

void DxfTables(benchmark::State& state) {
  const int blocks = int(state.range(0));
  if (!bench::startLibrary(state, 10)) return;
  const DataSet d = writeDataSet(blocks);
  const std::filesystem::path folder = std::filesystem::temp_directory_path();
  const std::string templatePath = (folder / "bench_dxf_tables_template.dxf").string();
  const std::string output = (folder / "bench_dxf_tables_out.dxf").string();
  std::ofstream(templatePath, std::ios::binary) << "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n(^^)TABLEDA0\r\n"
                                                   "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
  if (READFILE(d.path.c_str()) != 0 || !listTables(d) || qx::WRITEFILEDXF(output, templatePath) != 0) {
    state.SkipWithError("tables not written");
    TERMDLL();
    return;
  }
  for (auto _ : state) {
    if (qx::WRITEFILEDXF(output, templatePath) != 0) {
      state.SkipWithError("drawing failed");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * blocks);
  TERMDLL();
  for (const std::string& path : {d.path, templatePath, output}) std::filesystem::remove(path);
}
BENCHMARK(DxfTables)->Arg(1)->Arg(5)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace
