/*
 * Turns the bridge-length cards of the current block into one PeluxInput and back. Reading finds
 * the item under block scope, checks the card order and hands each card to the fixed-column
 * parser. Writing describes the edit as a StoreChange (lines defined, items referred to, item
 * replaced, callback that emits the cards) and leaves its execution to dchange. Removal is the
 * same path with an input that names no created line. Parser and writer share tag numbers and slot
 * numbers, so a change of column layout has to be made in both.
 */
#include "store/bridge_length_items.h"

#include <cmath>
#include <string_view>
#include <vector>

#include "geometry/angles.h"
#include "base/card_numbers.h"
#include "base/cp932.h"
#include "store/store_area.h"
#include "store/definition_order.h"
#include "base/fixcol.h"
#include "store/name_fields.h"
#include "store/record_store.h"
#include "store/station_queries.h"

namespace qx {
namespace {

// Leaves block scope on each return path. The destructor switches the scope off instead of
// restoring an earlier state, so a nested use would end the outer scope too; delPelux relies on
// getPelux having left its own before putPelux enters one.
struct BlockScope {
  BlockScope() { brigscopeon(); }
  ~BlockScope() { brigscopeoff(); }
};

// The cards of the item in their order; a card may follow only the one before it.
constexpr std::string_view kTags[] = {"$CROS", "$CRO1", "$CRO2", "$CRO3", "$CRO4", "$CRO5", "$CRO6"};
// A tag's index in kTags is its case number in readCard and its subscript in writeCards; the order
// check in getPelux counts on the same numbering.
constexpr int kTagCount = 7;

// An empty name counts as blank too, since the search then finds nothing.
bool blank(std::string_view name) { return name.find_first_not_of(' ') == std::string_view::npos; }

// ---- angles -------------------------------------------------------------------

double packed(const DmsParts& a) { return dmspack(a.degrees, a.minutes, a.seconds); }

// The split is made on the absolute value and the sign then put on all three parts: for minus 0
// degrees 30 minutes the integer degrees are 0 and could not carry it.
DmsParts unpacked(double packedAngle) {
  const double angle = DMSRAD(packedAngle);
  DmsParts a;
  RADDMS(std::fabs(angle), a.degrees, a.minutes, a.seconds);
  if (angle < 0.0) a.degrees = -a.degrees, a.minutes = -a.minutes, a.seconds = -a.seconds;
  return a;
}

// Reals and angles are written as ready text in A10 fields, which readCard takes back as F10.0.
std::string real(double value) { return FORMND(value, 10); }
std::string angle(const DmsParts& a) { return FORMND(packed(a), 10); }
std::string_view nameOf(const PeluxInput& in, int slot) { return in.lineNames[std::size_t(slot)]; }

// ---- reading ------------------------------------------------------------------

void readCard(int tag, std::string_view card, PeluxInput& in) {
  std::array<std::string, kSlotCount>& n = in.lineNames;
  double a1 = 0.0, a2 = 0.0;
  switch (tag) {
    case 0: {
      fixcol::Reader r(card, "(5X,2A5,2I5,6A5,I5,2F10.0)");
      r >> n[kSlotB1] >> n[kSlotB2] >> in.abutDirMode >> in.riverLineSide;
      // Relies on the enum order L1, CL, L2, R1, RCL, R2 matching the columns; writeCards spells
      // the same order out.
      for (int slot = kSlotL1; slot <= kSlotR2; ++slot) r >> n[std::size_t(slot)];
      r >> in.abutStationNo >> in.abutStationRem >> a1;
      in.abutAngle = unpacked(a1);
      break;
    }
    case 1:
      fixcol::Reader(card, "(5X,5A5,4F10.0,2F5.0)") >> n[kSlotA1] >> n[kSlotK1] >> n[kSlotK2] >> n[kSlotA2] >>
          n[kSlotG] >> in.seatWidthA1 >> in.seatWidthA2 >> a1 >> a2 >> in.bridgeLengthUnit >> in.parapetStationUnit;
      in.abutAngleA1 = unpacked(a1);
      in.abutAngleA2 = unpacked(a2);
      // An item that ends before $CRO3 keeps this mode and the two units from this card's last
      // columns. A $CRO3 card comes later and overwrites all three.
      in.roundMode = 1;
      break;
    case 2:
      fixcol::Reader(card, "(5X,2A5,2I5,5X,2F10.0,5X,I5,2F10.0)") >> n[kSlotG1] >> n[kSlotG2] >> in.girderDirMode >>
          in.girderDirAux >> in.girderOffsetA1 >> in.girderOffsetA2 >> in.girderStationNo >> in.girderStationRem >> a1;
      in.girderAngle = unpacked(a1);
      break;
    case 3:
      fixcol::Reader(card, "(10X,I5,5X,3F10.0,I5,F10.0,I5,F10.0)") >> in.roundMode >> in.bridgeLengthUnit >>
          in.parapetStationUnit >> in.girderLengthUnit >> in.roundStationNoA1 >> in.roundStationRemA1 >>
          in.roundStationNoA2 >> in.roundStationRemA2;
      break;
    case 4:
      fixcol::Reader(card, "(5X,4A5,5X,4F10.0)") >> n[kSlotPB1] >> n[kSlotF1] >> n[kSlotF2] >> n[kSlotPB2] >>
          in.parapetThickA1 >> in.footingFrontA1 >> in.footingFrontA2 >> in.parapetThickA2;
      break;
    case 5:
    case 6: {
      const bool a2Side = tag == 6;
      // Modes and distances are grouped by abutment, angles by side. For $CRO6 the modes and
      // distances go to 2 and 3, but the angles to 1 (left) and 3 (right).
      const std::size_t left = a2Side ? 2 : 0;  // footingMode and footingDist
      fixcol::Reader(card, "(5X,2A5,3I5,4F10.0)") >> n[a2Side ? kSlotF2L : kSlotF1L] >> n[a2Side ? kSlotF2R : kSlotF1R] >>
          in.footingMode[left] >> in.footingMode[left + 1] >> (a2Side ? in.decideModeA2 : in.decideModeA1) >>
          in.footingDist[left] >> in.footingDist[left + 1] >> a1 >> a2;
      in.footingAngle[a2Side ? 1 : 0] = unpacked(a1);  // left
      in.footingAngle[a2Side ? 3 : 2] = unpacked(a2);  // right
      break;
    }
    default: break;
  }
}

// ---- writing ------------------------------------------------------------------

void writeCards(const PeluxInput& in) {
  const auto names = [&](fixcol::Writer& w, std::initializer_list<int> slots) {
    for (int slot : slots) w << nameOf(in, slot);
  };
  {
    fixcol::Writer w("(A5,2A5,2I5,6A5,I5,2A10)");
    w << kTags[0];
    names(w, {kSlotB1, kSlotB2});
    w << in.abutDirMode << in.riverLineSide;
    names(w, {kSlotL1, kSlotCL, kSlotL2, kSlotR1, kSlotRCL, kSlotR2});
    w << in.abutStationNo << real(in.abutStationRem) << angle(in.abutAngle);
    dwritecard(w.str());
  }
  {
    // Ends after the angles: the two units that readCard also accepts here are written on $CRO3
    // instead.
    fixcol::Writer w("(A5,5A5,4A10)");
    w << kTags[1];
    names(w, {kSlotA1, kSlotK1, kSlotK2, kSlotA2, kSlotG});
    w << real(in.seatWidthA1) << real(in.seatWidthA2) << angle(in.abutAngleA1) << angle(in.abutAngleA2);
    dwritecard(w.str());
  }
  {
    fixcol::Writer w("(A5,2A5,2I5,5X,2A10,5X,I5,2A10)");
    w << kTags[2];
    names(w, {kSlotG1, kSlotG2});
    w << in.girderDirMode << in.girderDirAux << real(in.girderOffsetA1) << real(in.girderOffsetA2)
      << in.girderStationNo << real(in.girderStationRem) << angle(in.girderAngle);
    dwritecard(w.str());
  }
  dwritecard((fixcol::Writer("(A5,5X,I5,5X,3A10,I5,A10,I5,A10)")
              << kTags[3] << in.roundMode << real(in.bridgeLengthUnit) << real(in.parapetStationUnit)
              << real(in.girderLengthUnit) << in.roundStationNoA1 << real(in.roundStationRemA1) << in.roundStationNoA2
              << real(in.roundStationRemA2))
                 .str());
  {
    fixcol::Writer w("(A5,4A5,5X,4A10)");
    w << kTags[4];
    names(w, {kSlotPB1, kSlotF1, kSlotF2, kSlotPB2});
    w << real(in.parapetThickA1) << real(in.footingFrontA1) << real(in.footingFrontA2) << real(in.parapetThickA2);
    dwritecard(w.str());
  }
  // Both footing cards go out, A1 first, so a written item has all seven cards in the order
  // getPelux demands, even if the stored one was shorter.
  for (const bool a2Side : {false, true}) {
    const std::size_t left = a2Side ? 2 : 0;
    fixcol::Writer w("(A5,2A5,3I5,4A10)");
    w << kTags[a2Side ? 6 : 5];
    names(w, {a2Side ? kSlotF2L : kSlotF1L, a2Side ? kSlotF2R : kSlotF1R});
    w << in.footingMode[left] << in.footingMode[left + 1] << (a2Side ? in.decideModeA2 : in.decideModeA1)
      << real(in.footingDist[left]) << real(in.footingDist[left + 1]) << angle(in.footingAngle[a2Side ? 1 : 0])
      << angle(in.footingAngle[a2Side ? 3 : 2]);
    dwritecard(w.str());
  }
}

}  // namespace

int32_t getPelux(PeluxInput& input) {
  BlockScope scope;
  StoreItem item;
  if (!dfind([](const StoreItem& i) { return i.kind == kKindBridgeLength; }, item)) {
    drewind();
    return -1;
  }
  // Reset only once an item is found, so the caller's input stays untouched when there is none.
  // Cards absent from the end of the item leave their defaults; after a misplaced card the input
  // holds what was read before it.
  input = PeluxInput{};
  // Starting at -1 makes $CROS the only valid first card. After $CROS and $CRO1 previous is 1, so
  // $CRO3 (3, not 2) is refused. A $CROS is accepted at any position and restarts the count.
  int previous = -1;
  int32_t result = 0;
  for (int32_t k = itemFirstCard(); k < itemEndCard() && result == 0; ++k) {
    const std::string_view card = storeCard(k);
    const std::string_view tag = card.substr(0, 5);
    int found = -1;
    for (int t = 0; t < kTagCount; ++t)
      if (tag == kTags[t]) found = t;
    if (found < 0) {
      // An unknown tag may hold CP932 bytes and is converted for the message; the known tags below
      // are plain ASCII.
      warningBox("ラベル" + utf8FromCp932(tag) + "を処理できません。");
      result = -1;
    } else if (found != 0 && found != previous + 1) {
      warningBox(std::string(tag) + "レコードの位置が不正です。");
      result = -1;
    } else {
      readCard(found, card, input);
      previous = found;
    }
  }
  drewind();
  return result;
}

int32_t putPelux(const PeluxInput& input) {
  // The station definitions of CL and RCL place the item after them; one that
  // the store lacks is left to the determination, whose message names it.
  std::vector<std::string> stationLines;
  // Runs before the scope object exists, so this function's block scope does not apply to the
  // station lookup.
  for (int slot : {kSlotCL, kSlotRCL}) {
    StationDefinition definition;
    if (GETSTALALL(std::string(nameOf(input, slot)), definition) == 0) stationLines.emplace_back(nameOf(input, slot));
  }
  BlockScope scope;
  StoreChange change;
  change.routine = "putpeluxtp";
  // Only lines the determination creates count here. With none named, the change becomes a removal
  // and needs neither references nor cards.
  for (int slot = 0; slot < kFirstExistingSlot; ++slot)
    if (!blank(nameOf(input, slot))) addPair(change.defines, kNameLine, nameOf(input, slot));
  change.deletes = change.defines.empty();
  if (!change.deletes) {
    for (int slot = kSlotL1; slot <= kSlotR2; ++slot) change.references.push_back({kNameLine, std::string(nameOf(input, slot))});
    for (const std::string& line : stationLines) change.references.push_back({kNameStations, line});
    const std::string& block = storeArea().blockName;
    // The basic block has no BRIG card that the item could refer to.
    if (block != kBasicBlock) change.references.push_back({kCategoryBlock, block});
    // Captures the input by reference, which holds because dchange is called before this function
    // returns; the callback must not be kept longer.
    change.writeItem = [&input]() { writeCards(input); };
  }
  change.replaces = [](const StoreItem& item) { return item.kind == kKindBridgeLength; };
  return dchange(change);
}

int32_t delPelux() {
  PeluxInput stored;
  // Read first so that a block without an item reports -1 and no change is started.
  const int32_t found = getPelux(stored);
  if (found != 0) return found;
  // A default input has blank names in all slots, which putPelux takes as a removal.
  return putPelux(PeluxInput{});
}

}  // namespace qx
