#include "bridge/leveling.h"
namespace qx {
void PLNTBL() {}
}
