#pragma once
// The bridge-length item of the current block in the record store: the cards
// "$CROS" and "$CRO1" to "$CRO6" that hold one PeluxInput.
#include <array>
#include <cstdint>
#include <string>

namespace qx {

// An angle as degrees, minutes and seconds of one sign.
struct DmsParts {
  int32_t degrees = 90, minutes = 0;
  double seconds = 0.0;
};

// Slots of the line names.
enum PeluxSlot : int {
  kSlotB1, kSlotB2, kSlotPB1, kSlotA1, kSlotK1, kSlotF1, kSlotF2, kSlotK2, kSlotA2, kSlotPB2,
  kSlotF1L, kSlotF1R, kSlotF2L, kSlotF2R, kSlotG1, kSlotG, kSlotG2,
  kSlotL1, kSlotCL, kSlotL2, kSlotR1, kSlotRCL, kSlotR2, kSlotCount
};
// Slots below this are the lines the determination creates.
inline constexpr int kFirstExistingSlot = kSlotL1;

// The bridge-length input of a block with the defaults of an empty record.
// The footing arrays run left A1, right A1, left A2, right A2; footingAngle
// runs left A1, left A2, right A1, right A2.
struct PeluxInput {
  std::array<std::string, kSlotCount> lineNames;  // 5 bytes each
  int32_t abutDirMode = 1, riverLineSide = 2;
  int32_t abutStationNo = 0;
  double abutStationRem = 0.0;
  DmsParts abutAngle;
  double seatWidthA1 = 0.0, seatWidthA2 = 0.0;
  double parapetThickA1 = 0.0, parapetThickA2 = 0.0;
  double footingFrontA1 = 0.0, footingFrontA2 = 0.0;
  std::array<int32_t, 4> footingMode{};
  std::array<double, 4> footingDist{5.0, 5.0, 5.0, 5.0};
  std::array<DmsParts, 4> footingAngle;
  DmsParts abutAngleA1, abutAngleA2;
  int32_t girderDirMode = 2, girderDirAux = 2;
  double girderOffsetA1 = 0.0, girderOffsetA2 = 0.0;
  int32_t girderStationNo = 0;
  double girderStationRem = 0.0;
  DmsParts girderAngle;
  int32_t roundMode = 0, decideModeA1 = 0, decideModeA2 = 0;
  double bridgeLengthUnit = 0.0, parapetStationUnit = 0.0, girderLengthUnit = 0.0;
  int32_t roundStationNoA1 = 0, roundStationNoA2 = 0;
  double roundStationRemA1 = 0.0, roundStationRemA2 = 0.0;

  PeluxInput() { lineNames.fill(std::string(5, ' ')); }
};

// Reads the block's item into `input` (the defaults first): 0, or -1 when
// the block has none (no message) or a card stands out of place (after its
// message).
int32_t getPelux(PeluxInput& input);
// Replaces the block's item by the input, or removes it when the input names
// none of the lines it creates; recalculates and commits. 0, or -1 with the
// store unchanged.
int32_t putPelux(const PeluxInput& input);
// Removes the block's item: the result of getPelux when it fails, else of
// the removal.
int32_t delPelux();

}  // namespace qx
