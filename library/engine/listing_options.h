#pragma once
// The options of the result listing that the card pass reads and sets: the
// ten list switches and the page length. They are the first part of the
// writers' settings (output/writer_settings.h), which hold them for the
// writers and the data file.
#include <array>
#include <cstdint>

namespace qx {

struct ListingOptions {
  // The ten list switches of the result listing, numbered 1 to 10 (index 0 unused).
  // Switches 1-9: 1 suppresses their list; switch 10: 0 or a station display mode.
  std::array<int32_t, 11> listSwitches{};
  int32_t rowsPerPage = 50;  // page length of the result listing, 20 to 1000
};

namespace detail {
// The listing options of the writers' settings, bound where the library
// frame defines its areas (store/data_areas.cpp).
extern ListingOptions& listingOptionsArea;
}  // namespace detail

// The listing options: a reference to the writers' settings, with neither a
// call nor an initialisation guard.
inline ListingOptions& listingOptions() { return detail::listingOptionsArea; }

}  // namespace qx
