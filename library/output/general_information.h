#pragma once
// The general information: 50 keyed entries of the data set (the data file
// writer's own "DLLVR" and "AUTH " entries, settings of the GUI), carried by
// the data file as "%GIF " lines.
#include <cstdint>
#include <string_view>

namespace qx {

// Stores, replaces (kind 1 number, kind 2 text) or removes (kind 0) the entry
// of a key: 0, or -1 when the table is full or the kind is unknown. The
// StatusWord becomes 1 either way.
int32_t PUTGENERALINFORMATION(std::string_view key, int32_t kind, double number, std::string_view text);
// Finds the entry of a key: 0, or -1 when there is none or its kind is
// neither 1 nor 2 (then only the kind is handed out).
int32_t GETGENERALINFORMATION(std::string_view key, int32_t& kind, double& number, char* text15);

}  // namespace qx
