#pragma once
// Names and kinds: whether the last calculation knows a line or cross, the
// lists of all line and cross names, and the kind of the store item that
// defines a name.
#include <cstdint>
#include <string>
#include <vector>

namespace qx {

// 0 when the last calculation knows a line (kind 1) or cross (kind 2) of the
// name among block 0's lines and crosses; -1 otherwise.
int32_t LNCHK(const std::string& name, int32_t kind);
// Names of the current block's lines (base lines first), at most the line limit.
std::vector<std::string> GETALLLINE();
// Names of block 0's crosses.
std::vector<std::string> GETALLCROSS();

// The first store item that defines a line (tested first) or cross of the name.
struct NameKindEntry {
  std::string name;
  int32_t position = 0;  // item number in the store, from 1
  int32_t nameKind = 0;  // 1 line, 2 cross
  int32_t itemKind = 0;
  int32_t subKind = 0;
};
int32_t GETKIND(const std::string& name, NameKindEntry& entry);
// Every defined line or cross name whose kind passes the mask, in store order.
// -1 when more than capacity names or no END within the walk limit; the
// entries then hold what was listed (capacity + 1 counted).
int32_t GETALLKIND(int32_t mask, int32_t capacity, std::vector<NameKindEntry>& entries, int32_t& count);

}  // namespace qx
