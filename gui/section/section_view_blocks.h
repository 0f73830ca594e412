#pragma once
// The current block's kinds of data, as the section view's table rows and
// the settings dialog's presets ask for them.
#include <cstdint>

namespace qxgui {

inline constexpr int32_t kBlockHasHaunch = 1;
inline constexpr int32_t kBlockHasLeveling = 2;
inline constexpr int32_t kBlockHasLocalCoordinates = 4;

// The first flag word of the block named MDIForm1::BrigName (0 when no
// block of the list bears that name, a later equal slot winning); false
// when the library cannot list the blocks.
bool CurrentBlockFlags(int32_t& flags);

}  // namespace qxgui
