#include "geometry/kernel_tables.h"

#include "geometry/name_words.h"

namespace qx {

void copyElementSlot(ElementTable& t, int32_t fromElement, int32_t fromLine, int32_t toElement, int32_t toLine) {
  forEachElementArray(
      t, [&](FArray<int32_t>& a, int32_t) { a(toElement, toLine) = a(fromElement, fromLine); },
      [&](FArray<double>& a) { a(toElement, toLine) = a(fromElement, fromLine); });
}

bool KernelTables::allocate(AreaAllocator& alloc) {
  const LimitCells& lim = alloc.limits();
  alloc.create(lines.lineName, {2, lim.maxln});
  alloc.create(lines.lineKind, {lim.maxln});
  alloc.create(lines.elementCount, {lim.maxln});
  // Every run writes every slot of the element arrays (reset), so they share
  // one block of pages (see AreaBlock).
  const std::size_t slots = Extent(lim.maxen).size() * Extent(lim.maxln).size();
  std::size_t blockBytes = detail::AreaBlock::room(slots * sizeof(NameWords));
  forEachElementArray(
      elements, [&](FArray<int32_t>&, int32_t) { blockBytes += detail::AreaBlock::room(slots * sizeof(int32_t)); },
      [&](FArray<double>&) { blockBytes += detail::AreaBlock::room(slots * sizeof(double)); });
  alloc.mapBlock(elementPages, blockBytes);
  forEachElementArray(
      elements, [&](FArray<int32_t>& a, int32_t) { alloc.create(a, {lim.maxen, lim.maxln}, &elementPages); },
      [&](FArray<double>& a) { alloc.create(a, {lim.maxen, lim.maxln}, &elementPages); });
  alloc.create(elements.ipName, {lim.maxen, lim.maxln}, &elementPages);
  alloc.create(elements.composite, {lim.compositeWidening});
  if (alloc.failed()) return false;
  // Every array was made value-initialised: only the fields whose start
  // value is not that are filled, so that the zero pages of the block are
  // first written by a run.
  lines.lineName.fill(kBlankWord);
  forEachElementArray(
      elements, [](FArray<int32_t>& a, int32_t start) {
        if (start != 0) a.fill(start);
      },
      [](FArray<double>&) {});
  return true;
}

void KernelTables::release() {
  lines.lineName.release();
  lines.lineKind.release();
  lines.elementCount.release();
  forEachElementArray(
      elements, [](FArray<int32_t>& a, int32_t) { a.release(); }, [](FArray<double>& a) { a.release(); });
  elements.ipName.release();
  elements.composite.release();
  elementPages.unmap();
  asAllocated = false;
  lines.lineCount = 0;
  elements.compositeCount = 0;
  current = CurrentElement{};
  offwlkCache = offinvCache = OffsetWalkCache{};
  widenedSearch = WidenedSearchCache{};
  offwlkPoints = OffsetWalkPointStore{};
}

void KernelTables::reset() {
  lines.lineCount = 0;
  elements.compositeCount = 0;
  current = CurrentElement{};
  offwlkCache = offinvCache = OffsetWalkCache{};
  widenedSearch = WidenedSearchCache{};
  // The kept walk points stay: each is a function of its curve alone, and
  // the next calculation of the same data walks the same curves.
  if (asAllocated) {
    asAllocated = false;
    return;
  }
  lines.lineName.fill(kBlankWord);
  lines.lineKind.fill(0);
  lines.elementCount.fill(0);
  forEachElementArray(
      elements, [](FArray<int32_t>& a, int32_t start) { a.fill(start); },
      [](FArray<double>& a) { a.fill(0.0); });
  elements.ipName.fill(NameWords{});
}

}  // namespace qx
