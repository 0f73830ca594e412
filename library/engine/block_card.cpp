/*
 * Opens a new block when its card is read. inp18 resets what must not carry over from the block
 * before, picks the slot, copies the crosses of block 0 into it, stores name, option and title
 * from the card and writes the bare card code to the work stream. The slot number stays in
 * currentBlock, where later handlers such as GroupLines find it.
 */
#include "engine/block_card.h"

#include <algorithm>
#include <string>

#include "engine/card_pass.h"
#include "engine/engine_tables.h"
#include "engine/error_queue.h"
#include "engine/work_stream.h"
#include "geometry/name_words.h"
#include "base/cp932.h"
#include "base/area_allocator.h"
#include "base/fixcol.h"

namespace qx {
namespace {

constexpr int32_t kBlockCode = 18;
constexpr int32_t kTooManyBlocks = 40;

// The selections of a block take effect only in the block that holds them.
void clearPrintSelection(PrintSelection& p) {
  p.lineCount = p.xprt1Count = p.crossCount = p.lprt1Count = 0;
  p.lprt1Last = p.xprt1Last = -1;
  p.line.fill(0);
  p.lprt1Group.fill(0);
  p.cross.fill(0);
  p.xprt1Group.fill(0);
  p.lineLabel.fill(kBlankWord);
  p.crossLabel.fill(kBlankWord);
}

}  // namespace

void inp18() {
  EngineTables& t = engineTables();
  BlockTable& b = t.blockTable;
  const int32_t maxbg = sizeLimits().maxbg;
  clearPrintSelection(t.printSelection);
  // The count itself is not clamped. With maxbg 3 the fourth card gives blockCount 4 but slot 3,
  // so the test at the end can still report the excess.
  b.blockCount += 1;
  t.printSelection.outputKind = 0;
  t.skeleton.lineCardCount = t.skeleton.crossCardCount = 0;
  t.haunch.hanc1Count = 0;
  // Past the limit the block's data go into the last block (the run fails on error 40).
  const int32_t block = std::min(b.blockCount, maxbg);
  b.currentBlock = block;

  b.crossCount(block) = b.crossCount(0);
  const int32_t inherited = std::min(b.crossCount(0), sizeLimits().maxcr);
  for (int32_t j = 1; j <= inherited; ++j) {
    b.crossName(1, j, block) = b.crossName(1, j, 0);
    b.crossName(2, j, block) = b.crossName(2, j, 0);
  }

  const std::string text = readCardText();
  std::string name, title;
  int32_t option = 0;
  fixcol::Reader(text, "(A5,I5,A32)") >> name >> option >> title;
  const NameWords words = nameWords(name);
  b.blockName(1, block) = words.first;
  b.blockName(2, block) = words.second;
  b.blockOption(block) = option;
  // Block 0 has no title slot (maxbg 0).
  if (block >= 1) {
    // Padding keeps substr in range for a short title; word 2, for instance, takes bytes 4 to 7.
    const std::string padded = fixcol::padText(title, 4 * kLabelWords);
    for (int w = 0; w < kLabelWords; ++w) b.blockTitle(w + 1, block) = nameWords(padded.substr(4 * w, 4)).first;
  }

  if (echoOn())
    echoRecord((fixcol::Writer(cp932("('0','ブロック...',3X,A5,6X,A32)")) << name << title).str());
  if (b.blockCount > maxbg) ERRQUE(kTooManyBlocks);
  StreamWriter(kBlockCode).write();
  ERRLST();
}

}  // namespace qx
