// Stand-in until the element listing lands: the calculation pass calls it.
#include "output/element_listing.h"

namespace qx {

void ELMLST() {}

}  // namespace qx
