#pragma once
// Renaming a line or a cross everywhere in the data set: every name field of
// every card that holds the old name of that kind takes the new one.
#include <cstdint>
#include <string>

namespace qx {

// kind 1 line, 2 cross. 0 renamed, recalculated and committed; -1 the old
// name is not known, the open heights editor's working set refers to it (the
// refusal shown as a delete's is) or the recalculation failed; -2 the new name is
// already known; -3 a card of unknown format; -4 no END within the walk
// limit. Every failure leaves the store unchanged.
int32_t RENAMELINECROS(int32_t kind, const std::string& oldName, const std::string& newName);

}  // namespace qx
