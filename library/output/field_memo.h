#pragma once
// Listing fields kept by the value they show, for a listing that shows the
// same values again and again.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace qx {

// Fields already put in a listing's rows, by the bits of the value each
// shows and its kind (any number but 0 that the listing gives one layout of
// field, say F12.4). A field holds the same bytes whenever its value has the
// same bits, so a kept one can be copied rather than formatted again: in a
// listing of a line's elements the end of an element is the start of the
// next, and the radii, lengths and parameters recur. Direct-mapped: a slot
// holds the last field whose value and kind fell in it; a field of more
// than 16 bytes is not kept.
class FieldMemo {
 public:
  // The field kept for `value` of `kind`; empty when there is none.
  std::string_view find(double value, int32_t kind) const {
    const Slot& slot = slots_[index(value, kind)];
    if (slot.kind != kind || slot.bits != std::bit_cast<uint64_t>(value)) return {};
    return {slot.field, slot.size};
  }
  // Keeps `field` as the one for `value` of `kind`, in place of the field
  // its slot held.
  void keep(double value, int32_t kind, std::string_view field) {
    if (field.size() > sizeof(Slot::field)) return;
    Slot& slot = slots_[index(value, kind)];
    slot.bits = std::bit_cast<uint64_t>(value);
    slot.kind = kind;
    slot.size = uint32_t(field.size());
    std::memcpy(slot.field, field.data(), field.size());
  }

 private:
  static constexpr int kSlotBits = 10;
  struct Slot {
    uint64_t bits = 0;
    int32_t kind = 0;  // 0: empty
    uint32_t size = 0;
    char field[16] = {};
  };
  static std::size_t index(double value, int32_t kind) {
    return std::size_t(((std::bit_cast<uint64_t>(value) ^ uint64_t(kind)) * 0x9E3779B97F4A7C15ull) >> (64 - kSlotBits));
  }
  std::array<Slot, std::size_t(1) << kSlotBits> slots_{};
};

}  // namespace qx
