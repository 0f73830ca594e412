#include "store/transformation_items.h"

#include <string>
#include <string_view>
#include <vector>

#include "geometry/crossing.h"
#include "geometry/line_crossing.h"
#include "geometry/line_lookup.h"
#include "geometry/name_words.h"
#include "base/card_numbers.h"
#include "store/store_area.h"
#include "store/definition_order.h"
#include "store/kept_columns.h"
#include "base/fixcol.h"
#include "store/line_queries.h"
#include "store/name_fields.h"
#include "store/record_store.h"

namespace qx {
namespace {

constexpr int32_t kRealWidth = 15;

// The block scope is on for the whole call and off after it, on every path.
struct TransformationBlockScope {
  TransformationBlockScope() { brigscopeon(); }
  ~TransformationBlockScope() { brigscopeoff(); }
};

std::string real(double value) { return FORMND(value, kRealWidth); }

// The point of slot k of a CHAN2 (a line meets a cross) or CHAN3 (two lines cross) item.
bool findPoint(const TransformationRecord& r, std::size_t k, double& x, double& y) {
  const int32_t line = LINNO(nameWords(r.namesA[k]));
  if (line == 0) return false;
  int32_t element = 0, flag = -1;
  if (r.method == kTransformByLinesAndCrosses) {
    const int32_t cross = CRSNO(nameWords(r.namesB[k]));
    if (cross == 0) return false;
    double length = 0.0, direction = 0.0;
    point(line, element, cross, length, x, y, direction, flag);
  } else {
    const int32_t second = LINNO(nameWords(r.namesB[k]));
    if (second == 0) return false;
    int32_t element2 = 0;
    double direction1 = 0, direction2 = 0, length1 = 0, length2 = 0;
    LINLIN(line, second, kNoGuess, kNoGuess, element, element2, x, y, direction1, direction2, length1, length2, flag);
  }
  return flag == 0;
}

// The switch of a CHAN1, CHAN2 or CHAN3 card as the calculation reads it:
// on only when the field reads 1.
int32_t axisChangeOf(int32_t cardSwitch) { return cardSwitch == 1 ? kTransformAxisChange : 0; }

// The cards of the block's stored transformation item; none without one.
std::vector<std::string> storedTransformationCards() {
  std::vector<std::string> cards;
  StoreItem item;
  if (dfind([](const StoreItem& i) { return i.category == kCategoryTransformation; }, item)) cards = itemCards();
  drewind();
  return cards;
}

std::vector<std::string> tagsOf(const std::vector<std::string>& cards) {
  std::vector<std::string> tags;
  for (const std::string& card : cards) tags.push_back(card.substr(0, 5));
  return tags;
}

// The item's cards, each written over the stored card of its tag: a value
// given back unchanged keeps its text (a switch field "2", which reads as
// off, stays when the switch stays off).
std::vector<std::string> transformationCards(const TransformationRecord& r, const std::vector<std::string>& stored) {
  const int32_t change = r.switches & kTransformAxisChange;
  const CarriedFields points = {{11, 15, 'F'}, {26, 15, 'F'}, {41, 15, 'F'}, {56, 15, 'F'}};
  std::vector<FreshCard> fresh;
  if (r.method == kTransformByCoordinates) {
    CarriedFields carried = points;
    carried.push_back({6, 5, 'S'});
    fresh.push_back(FreshCard{(fixcol::Writer("(A5,I5,4A15)") << std::string_view("CHAN1") << change << real(r.x[0])
                               << real(r.y[0]) << real(r.x[1]) << real(r.y[1]))
                                  .str(),
                              carried, "CHAN1"});
  } else {
    const std::string_view tag = r.method == kTransformByLinePairs ? "CHAN3" : "CHAN2";
    fresh.push_back(FreshCard{(fixcol::Writer("(A5,4A5,I5)") << tag << r.namesA[0] << r.namesB[0] << r.namesA[1]
                               << r.namesB[1] << change)
                                  .str(),
                              {{6, 5, 'A'}, {11, 5, 'A'}, {16, 5, 'A'}, {21, 5, 'A'}, {26, 5, 'S'}},
                              std::string(tag)});
  }
  if (r.switches & kTransformLocalPoints)
    fresh.push_back(FreshCard{(fixcol::Writer("(A5,5X,4A15)") << std::string_view("CHANC") << real(r.x[2])
                               << real(r.y[2]) << real(r.x[3]) << real(r.y[3]))
                                  .str(),
                              points, "CHANC"});
  return keptItemCards(stored, tagsOf(stored), fresh);
}

}  // namespace

int32_t GETCHAN(TransformationRecord& r) {
  TransformationBlockScope scope;
  StoreItem item;
  if (!dfind([](const StoreItem& i) { return i.category == kCategoryTransformation; }, item)) {
    drewind();
    return -1;
  }
  int32_t result = 0;
  int32_t localPoints = 0;  // a CHANC card read before the point card
  for (int32_t k = itemFirstCard(); k < itemEndCard(); ++k) {
    const std::string_view card = storeCard(k);
    const std::string_view tag = card.substr(0, 5);
    // The switch as the calculation reads it: a field of 2 is off, and
    // says nothing of a CHANC card.
    int32_t cardSwitch = 0;
    if (tag == "CHAN1") {
      r.method = kTransformByCoordinates;
      fixcol::Reader(card, "(5X,I5,4F15.0)") >> cardSwitch >> r.x[0] >> r.y[0] >> r.x[1] >> r.y[1];
      r.switches = axisChangeOf(cardSwitch) | (r.switches & localPoints);
    } else if (tag == "CHAN2" || tag == "CHAN3") {
      r.method = tag == "CHAN2" ? kTransformByLinesAndCrosses : kTransformByLinePairs;
      fixcol::Reader(card, "(5X,4A5,I5)") >> r.namesA[0] >> r.namesB[0] >> r.namesA[1] >> r.namesB[1] >> cardSwitch;
      r.switches = axisChangeOf(cardSwitch) | (r.switches & localPoints);
      // The points come from the last calculation; its kernel warnings stay out of its listing.
      QueryListing listing;
      for (std::size_t slot = 0; slot < 2 && result == 0; ++slot)
        if (!findPoint(r, slot, r.x[slot], r.y[slot])) result = -1;
    } else if (tag == "CHANC") {
      fixcol::Reader(card, "(10X,4F15.0)") >> r.x[2] >> r.y[2] >> r.x[3] >> r.y[3];
      r.switches |= kTransformLocalPoints;
      localPoints = kTransformLocalPoints;
    } else {
      warningBox("Program error in getchan");
      result = -1;
    }
  }
  drewind();
  return result;
}

int32_t PUTCHAN(const TransformationRecord& r) {
  TransformationBlockScope scope;
  StoreChange change;
  change.routine = "putchan";
  change.defines = {NamePair{kCategoryTransformation, "     "}};
  switch (r.method) {
    case kTransformByCoordinates:
      change.references = {NamePair{kNameControl, "     "}};
      break;
    case kTransformByLinesAndCrosses:
      change.references = {NamePair{kNameLine, r.namesA[0]}, NamePair{kNameLine, r.namesA[1]},
                           NamePair{kNameCross, r.namesB[0]}, NamePair{kNameCross, r.namesB[1]}};
      break;
    case kTransformByLinePairs:
      change.references = {NamePair{kNameLine, r.namesA[0]}, NamePair{kNameLine, r.namesA[1]},
                           NamePair{kNameLine, r.namesB[0]}, NamePair{kNameLine, r.namesB[1]}};
      break;
    case kTransformDelete:
      change.deletes = true;
      break;
    default:
      warningBox("座標変換方法スイッチが間違っています。");
      drewind();
      return -1;
  }
  const std::string& block = storeArea().blockName;
  // The item follows its block's BRIG card.
  if (!change.deletes && block != kBasicBlock) change.references.push_back(NamePair{kCategoryBlock, block});
  std::vector<std::string> cards;
  if (!change.deletes) {
    cards = transformationCards(r, storedTransformationCards());
    change.writeItem = [&cards] {
      for (const std::string& card : cards) dwritecard(card);
    };
  }
  return dchange(change);
}

}  // namespace qx
