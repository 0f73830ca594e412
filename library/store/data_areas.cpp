#include "store/data_areas.h"

namespace qx {

LibraryAreas& areas() {
  static LibraryAreas instance;
  return instance;
}

}  // namespace qx
