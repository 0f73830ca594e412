// Stand-in until the record store lands: keeps the library linkable.
#include <algorithm>
#include <cstring>

#include "store/data_areas.h"
#include "store/record_store.h"

namespace qx {

void drewind() {}
void dwrite() {}
void dskip() {}
void drecalc(int32_t, int32_t, int32_t& result) { result = 0; }
void dcommit(int32_t& result) {
  std::swap(areas().store.currentUnit, areas().store.newUnit);
  areas().frame.statusWord = 1;
  result = 0;
}
void pushbrig() {}
void popbrig() {}
void brigscopeon() {}
void brigscopeoff() {}
void useBlock(const char*) {}

}  // namespace qx

QX_EXPORT int32_t USEBRIG(const char* name) {
  qx::useBlock(name);
  return 0;
}
