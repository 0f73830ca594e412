#pragma once
// The few calls that the calculation and the writers make to the layers
// above them: to the record store (its current block, a recalculation of its
// current generation, a walk over its blocks, three of its items) and to the
// writers' display stops. The library frame binds them when it defines its
// areas (store/upward_calls.cpp); every such call goes through this table.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace qx {

struct UpwardCalls {
  // The record store's current block, "(@Z@)" for the basic block.
  const std::string& (*blockName)();
  // Recalculates the store's current generation in place: 0, or the
  // calculation's error.
  int32_t (*recalculate)();
  // The cards of a generation unit held in memory as written to its file
  // (card k at (k - 1) * 80): false when the file must be read.
  bool (*writtenCards)(int32_t unit, std::string_view& cards);
  // Runs visit(k) with each of the store's blocks k < limit selected, the
  // basic block first, under block scope; the current block and the scope
  // are restored afterwards.
  void (*forEachBlock)(std::size_t limit, const std::function<void(std::size_t)>& visit);
  // Whether the store holds the station item of the line.
  bool (*hasStationItem)(const std::string& line);
  // The two points of the current block's transformation item: false without one.
  bool (*transformationPoints)(std::array<double, 2>& x, std::array<double, 2>& y);
  // The coordinate-table columns of the drawing entries and the layout's
  // table pair, from the current block's output-range items.
  void (*refreshTableColumns)();
  // The drawn range of a line (kind 1) or cross (kind 2) by its display stops
  // (findlcat of the writers): start, end and calculation mode.
  int32_t (*displayStops)(const std::string& name, int32_t kind, double& start, double& end, int32_t& calcMode);
};

namespace detail {
extern const UpwardCalls upwardCallsArea;
}  // namespace detail

// The bound calls: a reference to the one table, with neither a call nor an
// initialisation guard.
inline const UpwardCalls& upwardCalls() { return detail::upwardCallsArea; }

}  // namespace qx
