#pragma once
// Compositions ("CMPS " items): one line made of a succession of other lines,
// stored as a "CMPS " card and blank-tagged cards of 14 composing lines each.
#include <cstdint>
#include <string>
#include <vector>

namespace qx {

// 0: the composing lines of the composition `name` in card order; -1: not
// found, defined by another kind of item, or more lines than maxen.
int32_t GETCMPS(const std::string& name, std::vector<std::string>& lines);
// 0 stored, recalculated and committed; -1 refused (the store unchanged) or
// the recalculation failed. `deletes` removes the composition; an empty list
// removes it and writes nothing in its place.
int32_t PUTCMPS(const std::string& name, const std::vector<std::string>& lines, bool deletes);
int32_t DELCMPS(const std::string& name);

}  // namespace qx
