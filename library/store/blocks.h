#pragma once
// Data blocks: the basic block "(@Z@)" holds everything before the first
// "BRIG " card, every further block begins at its own "BRIG " card. Listing,
// reading, creating, retitling, deleting, copying and reordering blocks work
// on the stored cards alone: none of them recalculates.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qx {

// Content bits of a block (BlockEntry::flag).
enum BlockContent : int32_t {
  kBlockHaunch = 1,
  kBlockLeveling = 2,
  kBlockTransformation = 4,
  kBlockSkeleton = 8,
  kBlockBoxLines = 32,
  kBlockBoxFolds = 64,
  kBlockBridgeLength = 128,
  kBlockTables = 256,
  kBlockLineOutput = 512,
  kBlockCrossOutput = 1024,
  kBlockPointOutput = 2048,
  kBlockBridgeLines1 = 4096,
  kBlockBridgeLines2 = 8192,
};

// The stored word of a block fits the 5 columns of its card.
inline constexpr int32_t kBlockWordMin = -9999;
inline constexpr int32_t kBlockWordMax = 99999;

struct BlockEntry {
  std::string name = "(@Z@)";  // 5 bytes
  std::string memo;            // 32 bytes, blank-padded
  int32_t flag = 0;            // content bits; for a new block of PUTBRIG its output kind
  int32_t flag2 = 0;           // the stored word
};

// Entry 0 is the basic block, then at most maxbg blocks in store order.
std::vector<BlockEntry> GETALLBRIG();

// Runs visit(k) with each listed block k < limit selected, the basic block
// first, under block scope; the current block and scope are restored
// afterwards.
void forEachBlock(std::size_t limit, const std::function<void(std::size_t)>& visit);
// 0 and the block's entry, or -1 when there is no block of that name.
int32_t GETBRIG(const std::string& name, BlockEntry& entry);
int32_t PUTBRIG(const std::string& name, const BlockEntry& entry);
int32_t DELBRIG(const std::string& name);
// 0, -1 (the basic block as target, or the store could not be rewritten), -2
// (no work file), -3 (no such source or target block).
int32_t COPYBRIGDATA(const std::string& from, const std::string& to);
// entries[0] is the basic block; the store keeps the listed blocks in the
// order of the list and loses the others.
int32_t PUTALLBRIG(const std::vector<BlockEntry>& entries);
// True when a list of `count` blocks besides the basic block keeps to the
// block limit; false after the box that says it does not.
bool blockListFits(int32_t count);

}  // namespace qx
