/*
 * Prints two listings for the lines and crosses flagged for haunches. GTHLST shows, cross by
 * cross, the distance and the girder-top difference between neighbouring lines; HNCLST shows
 * haunch and girder top of each line in blocks of crosses, with HNCPRT writing the parts. Both
 * collect the flagged ordinals first, read a result record per line and cross of the current
 * block, and send formatted records to the common listing. The engine tables hold the state they
 * share, including the flag that keeps the section figure to one printing.
 */
#include "output/haunch_lists.h"

#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/result_listing.h"
#include "steps/result_records.h"
#include "steps/step_support.h"
#include "base/cp932.h"
#include "engine/engine_tables.h"
#include "output/writer_settings.h"
#include "base/fixcol.h"

namespace qx {
namespace {

// Girder-top list: the first group of 12 lines, every further group 11 more
// that start with the last line of the group before (56 lines in 5 groups).
constexpr int32_t kFirstGroupLines = 12;
// Counts the new lines only; with the repeated line a further group also spans 12, which the 12
// name columns of the heading can hold.
constexpr int32_t kMoreGroupLines = 11;
constexpr int32_t kMostLines = 56;
constexpr int32_t kLinesAfterList = 10000;  // the next listing line starts a page
constexpr int32_t kCrossesPerBlock = 10;    // haunch list column blocks
constexpr double kMillimetres = 1000.0;

// Both lists are ascending and hold ordinals from 1, as the record number and the name lookups
// expect.
struct Haunched {
  std::vector<int32_t> lines, crosses;  // print ordinals
};

Haunched haunched() {
  const EngineTables& t = engineTables();
  Haunched h;
  for (int32_t i = 1; i <= t.printSelection.lineCount; ++i)
    if (t.haunch.lineFlag(i) != 0) h.lines.push_back(i);
  for (int32_t k = 1; k <= t.printSelection.crossCount; ++k)
    if (t.haunch.crossFlag(k) != 0) h.crosses.push_back(k);
  return h;
}

ResultRecord readRecord(int32_t i, int32_t k) {
  const EngineTables& t = engineTables();
  const BlockTable& b = t.blockTable;
  ResultRecord r;
  readResultRecord((i - 1) * t.printSelection.crossCount + k + b.resultRecordOffset(b.currentBlock), r);
  return r;
}

std::string lineName(int32_t i) { return steps::lineName(engineTables().printSelection.line(i)); }
std::string crossName(int32_t k) { return steps::crossName(engineTables().printSelection.cross(k)); }

// The first character of a record is Fortran carriage control: '1' starts a page, '0' skips a row,
// '+' stays on the same row, and a blank moves to the next.
void putHaunchLine(std::string_view record) { listRecord(record, 0); }
void putFormat(std::string_view format) { putHaunchLine(fixcol::Writer(cp932(format)).str()); }

// A framed title: the dashes over and under it.
void framedTitle(int32_t dashes, std::string_view titleFormat) {
  putHaunchLine("1");
  putHaunchLine("+" + std::string(std::size_t(dashes), '-'));
  putFormat(titleFormat);
  putHaunchLine(" " + std::string(std::size_t(dashes), '-'));
}

// The section of the deck with the pavement-and-slab thickness of the last
// HANC card, once per run.
void sectionFigure() {
  Haunch& h = engineTables().haunch;
  if (h.figurePrinted != 0) return;
  // Set before printing, so later calls from the loop in GTHLST return at once.
  h.figurePrinted = 1;
  framedTitle(27, "(8X,'舗装厚+床版厚')");
  for (int n = 0; n < 3; ++n) putHaunchLine(" ");
  putHaunchLine(" " + std::string(9, ' ') + std::string(19, '='));
  putHaunchLine(std::string(10, ' ') + std::string(19, '='));
  fixcol::Writer thickness(cp932("(35X,'舗装厚+床版厚 =',I5,3X,'(mm)')"));
  // Metres become whole millimetres; adding 0.5 before the cut rounds, so 0.2504 gives 250.9 and
  // prints 250, while 0.2506 gives 251.1 and prints 251.
  thickness << fixcol::truncatedInteger(h.cardThickness * kMillimetres + 0.5);
  putHaunchLine(thickness.str());
  putHaunchLine(" ");
  putHaunchLine(std::string(10, ' ') + std::string(19, '-'));
  putFormat("(14X,'*',9X,'*')");
  putFormat("(15X,'*',7X,'*')");
  putFormat("(16X,'*',5X,'*')");
  putFormat("(17X,'*****')");
  for (int n = 0; n < 3; ++n) putFormat("(19X,'I')");
  for (int n = 0; n < 2; ++n) putHaunchLine(" ");
}

void girderTopHeader(const std::vector<int32_t>& group) {
  framedTitle(28, "(5X,'クロス上での桁天端高')");
  fixcol::Writer names(cp932("('0',2X,5X,'       主桁 --> ',12(A5,3X))"));
  for (int32_t i : group) names << std::string_view(lineName(i));
  putHaunchLine(names.str());
  putFormat("('0',2X,'クロス')");
}

// The title is stored as integers of four characters each; copying their bytes unchanged restores
// the text.
std::string blockTitle() {
  const BlockTable& b = engineTables().blockTable;
  std::string text(kLabelWords * 4, ' ');
  for (int w = 1; w <= kLabelWords; ++w) {
    const int32_t word = b.blockTitle(w, b.currentBlock);
    std::memcpy(text.data() + 4 * (w - 1), &word, 4);
  }
  return text;
}

}  // namespace

void GTHLST() {
  const Haunched h = haunched();
  const int32_t nH = int32_t(h.lines.size());
  ResultListing& listing = engineTables().listing;
  if (nH > kMostLines) {
    fixcol::Writer error(cp932("('1',5X,'*** ライン 認識エラー  ライン数；',I5)"));
    error << nH;
    putHaunchLine(error.str());
    return;
  }
  // Each cross takes three rows, as its first record skips one; 8 rows are set aside for the
  // heading.
  const int32_t blocksPerPage = (writerSettings().rowsPerPage - 8) / 3;
  // Groups start at 0, 11, 22 and so on, and the bound nH - 1 stops a group that would hold only
  // the repeated line. With 23 lines the starts are 0 and 11, since 22 is not below 22.
  for (int32_t first = 0; first == 0 || first < nH - 1; first += first == 0 ? kFirstGroupLines - 1 : kMoreGroupLines) {
    if (nH == 0) break;
    const int32_t size = first == 0 ? kFirstGroupLines : kMoreGroupLines + 1;
    const std::vector<int32_t> group(h.lines.begin() + first, h.lines.begin() + std::min(nH, first + size));
    // The listing's own line counter serves here as a count of crosses on the page; starting at 1
    // gives each group a fresh heading.
    int32_t& blockCounter = listing.lineCount;
    blockCounter = 1;
    for (int32_t k : h.crosses) {
      std::vector<double> segments, differences;
      ResultRecord last;
      for (std::size_t n = 0; n < group.size(); ++n) {
        const ResultRecord r = readRecord(group[n], k);
        if (n == 0) {
          // The figure has to come out before the heading of the group, because it starts a page
          // of its own.
          sectionFigure();
        } else {
          // Each value belongs to the gap between a line and the one before it, so 12 lines fill
          // the 11 columns of the format.
          segments.push_back(std::hypot(r.x - last.x, r.y - last.y));
          differences.push_back(r.girderTop - last.girderTop);
        }
        last = r;
      }
      if (blockCounter == 1) girderTopHeader(group);
      fixcol::Writer lengths(cp932("('0',2X,A5,' 横断区間長',5X,11(F7.4,1X))"));
      lengths << std::string_view(crossName(k));
      for (double v : segments) lengths << v;
      putHaunchLine(lengths.str());
      fixcol::Writer heights(cp932("(' ',2X,5X,' 横断差    ',5X,11(F7.4,1X))"));
      for (double v : differences) heights << v;
      putHaunchLine(heights.str());
      // The counter runs from 1 to blocksPerPage - 1. With 62 rows, 54 / 3 is 18, so the heading
      // returns after 17 crosses.
      blockCounter = blockCounter == blocksPerPage - 1 ? 1 : blockCounter + 1;
    }
  }
  // The counter no longer holds a row count at this point, so it is set past the page end for
  // whatever is listed next.
  listing.lineCount = kLinesAfterList;
}

void HNCLST() {
  const Haunched h = haunched();
  const int32_t nH = int32_t(h.lines.size());
  const int32_t rows = writerSettings().rowsPerPage;
  // A block needs three rows per line and four for its column heading. With 62 rows and 4 lines,
  // 62 / 16 puts 3 blocks on a page; the lower bound of 1 covers blocks taller than a page.
  const int32_t blocksPerPage = std::max(1, rows / (3 * nH + 4));
  const int32_t linesPerPage = (rows - 4) / 3;
  int32_t b = 0;
  for (std::size_t from = 0; from < h.crosses.size(); from += kCrossesPerBlock) {
    ++b;
    HaunchPrintItems items;
    const std::size_t to = std::min(h.crosses.size(), from + kCrossesPerBlock);
    // The names stay in items for the whole block, so the column heading can be repeated on a
    // further page.
    for (std::size_t c = from; c < to; ++c) items.crosses.push_back(crossName(h.crosses[c]));
    // The remainder test puts the title before blocks 1, 4, 7 when three fit; the case of one
    // block needs its own test because a remainder by 1 is always 0.
    if (blocksPerPage == 1 || b % blocksPerPage == 1) HNCPRT(items, 1);
    for (int32_t g = 1; g <= nH; ++g) {
      if (g % linesPerPage == 1) {
        if (g != 1) HNCPRT(items, 1);
        HNCPRT(items, 2);
      }
      const int32_t i = h.lines[std::size_t(g - 1)];
      items.lineName = lineName(i);
      // The values are refilled for each line in the order of items.crosses, which is what keeps
      // them under their names.
      items.haunch.clear();
      items.girderTop.clear();
      for (std::size_t c = from; c < to; ++c) {
        const ResultRecord r = readRecord(i, h.crosses[c]);
        items.haunch.push_back(r.haunch);
        items.girderTop.push_back(r.girderTop);
      }
      HNCPRT(items, 3);
    }
  }
}

// Mode 1 writes the page title, mode 2 the column heading and mode 3 the rows of one line; other
// modes write nothing. Modes 2 and 3 also write nothing when there are no crosses.
void HNCPRT(const HaunchPrintItems& items, const int32_t& mode) {
  const EngineTables& t = engineTables();
  switch (mode) {
    case 1: {
      framedTitle(30, "(7X,'ハンチ厚、桁天端高')");
      fixcol::Writer title("(35X,A55)");
      title << std::string_view(t.switches.title.data(), t.switches.title.size());
      putHaunchLine(title.str());
      if (t.blockTable.currentBlock == 0) {
        // Block 0 has no title to show, so an empty record takes its place.
        putHaunchLine("0");
      } else {
        fixcol::Writer block(cp932("('0',9X,'ブロック',5X,A32)"));
        block << std::string_view(blockTitle());
        putHaunchLine(block.str());
      }
      break;
    }
    case 2: {
      if (items.crosses.empty()) break;
      putHaunchLine("0");
      fixcol::Writer names(cp932("(' ',2X,6X,'     クロス -->',4X,10(A5,5X))"));
      for (const std::string& c : items.crosses) names << std::string_view(c);
      putHaunchLine(names.str());
      putFormat("(' ',2X,'ライン')");
      break;
    }
    case 3: {
      if (items.crosses.empty()) break;
      fixcol::Writer haunch(cp932("(' ',2X,A5,4X,'ハンチ厚    ',10(F9.4,1X))"));
      haunch << std::string_view(items.lineName);
      for (double v : items.haunch) haunch << v;
      putHaunchLine(haunch.str());
      fixcol::Writer top(cp932("(' ',11X,'桁天端高    ',10(F9.4,1X))"));
      for (double v : items.girderTop) top << v;
      putHaunchLine(top.str());
      putHaunchLine(" ");
      break;
    }
    default:
      break;
  }
}

}  // namespace qx
