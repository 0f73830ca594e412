#include "output/output_selection.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/work_stream.h"
#include "geometry/engine_link.h"
#include "geometry/name_words.h"
#include "base/area_allocator.h"
#include "engine/engine_tables.h"
#include "geometry/kernel_tables.h"
#include "base/unit_files.h"

namespace qx {
namespace {

constexpr int kLabelBytes = 32;
constexpr int kRecordReals = 10;
constexpr int kRecordIntegers = 2;

// The 5-character name of a line of a block: base lines from the line table,
// additional lines from the block.
NameWords lineNameWords(int32_t line, int32_t block) {
  if (line < 1 || line > sizeLimits().maxln) return NameWords{};
  if (line <= kernelTables().lines.lineCount) return {kernelTables().lines.lineName(1, line), kernelTables().lines.lineName(2, line)};
  return engine_link::blockAddLineName(line, block);
}

NameWords crossNameWords(int32_t cross, int32_t block) {
  if (cross < 1 || cross > sizeLimits().maxcr) return NameWords{};
  return engine_link::blockCrossName(cross, block);
}

// The default label of row `row`: the name followed by 27 blanks.
void setDefaultLabel(WordArray& labels, int32_t row, NameWords name) {
  labels(1, row) = name.first;
  labels(2, row) = name.second;
  for (int w = 3; w <= kLabelWords; ++w) labels(w, row) = kBlankWord;
}

// Reads a list record into `list` and counts its entries up to the first 0,
// giving each counted entry its default label.
void readList(IntArray& list, int32_t size, int32_t& count, WordArray& labels, bool lines) {
  StreamReader().get(list, 0, std::size_t(size));
  const int32_t block = engineTables().blockTable.currentBlock;
  // Every list record carries the whole list of the block so far, so the
  // count is the number of entries, not added to what an earlier record counted.
  count = 0;
  for (int32_t i = 1; i <= size && list(i) != 0; ++i) {
    count = i;
    if (i <= int32_t(labels.extent(1))) setDefaultLabel(labels, i, lines ? lineNameWords(list(i), block) : crossNameWords(list(i), block));
  }
}

// Reserves the block's result records and writes them with zeros.
void reserveResults() {
  EngineTables& t = engineTables();
  BlockTable& b = t.blockTable;
  const int32_t block = b.currentBlock;
  const int32_t base = b.resultRecordOffset(block);
  const int32_t records = t.printSelection.lineCount * t.printSelection.crossCount;
  if (b.blockCount != block && block < b.resultRecordOffset.upperBound(0)) b.resultRecordOffset(block + 1) = base + records;
  double reals[kRecordReals] = {};
  int32_t integers[kRecordIntegers] = {};
  for (int32_t r = base + 1; r <= base + records; ++r)
    IWD_WRITE(kResultRecordUnit, r, {Transfer{8, reals, 1, kRecordReals}, Transfer{4, integers, 1, kRecordIntegers}});
}

void readLabel(WordArray& labels) {
  int32_t position = 0;
  int32_t words[kLabelWords];
  StreamReader().get(position).get(words, kLabelWords);
  if (position < 1 || position > int32_t(labels.extent(1))) return;
  for (int w = 1; w <= kLabelWords; ++w) labels(w, position) = words[w - 1];
}

}  // namespace

void SPRSEL() {
  PrintSelection& ps = engineTables().printSelection;
  const int32_t maxln = sizeLimits().maxln;
  switch (engineTables().switches.cardCode) {
    case 26:  // LPRT
      readList(ps.line, maxln, ps.lineCount, ps.lineLabel, true);
      reserveResults();
      break;
    case 27:  // CPRT
      ps.outputKind = 0;
      readList(ps.cross, sizeLimits().maxcr, ps.crossCount, ps.crossLabel, false);
      reserveResults();
      break;
    case 93:  // XPRT: lines that serve as crosses
      ps.outputKind = 1;
      readList(ps.cross, maxln, ps.crossCount, ps.crossLabel, true);
      reserveResults();
      break;
    case 75:
      StreamReader().get(ps.lprt1Group, 0, std::size_t(maxln));
      break;
    case 94:
      StreamReader().get(ps.xprt1Group, 0, std::size_t(maxln));
      break;
    case 82:
      readLabel(ps.lineLabel);
      break;
    case 83:
    case 95:
      readLabel(ps.crossLabel);
      break;
    case 85:
      StreamReader().get(ps.lineWidthRef);
      break;
    case 96:
      StreamReader().get(ps.crossWidthRef);
      break;
    default:
      break;
  }
}

void STBSEL() {
  const LimitCells& l = sizeLimits();
  StreamReader payload;
  switch (engineTables().switches.cardCode) {
    case 86: {  // @LTB0
      double reals[2];
      payload.get(reals, 2);
      break;
    }
    case 91: {  // @CSV
      SectionViewValues v;
      payload.get(v.value1).get(v.value2).get(v.value3).get(v.value4).get(v.value5).get(v.flags);
      break;
    }
    case 89:
    case 90: {  // @CTB1, @CTB2
      std::vector<int32_t> values(std::size_t(std::max(l.maxcr, 0)));
      payload.get(values.data(), values.size());
      break;
    }
    default: {  // @LTB1, @LTB2, @XTB1, @XTB2
      std::vector<int32_t> values(std::size_t(std::max(l.maxln, 0)));
      payload.get(values.data(), values.size());
      break;
    }
  }
}

}  // namespace qx
