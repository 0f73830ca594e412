// Section view: the section-view parameters of the current block and the
// section plot file.
#include <string>

#include "exports/export.h"
#include "exports/real_arguments.h"
#include "exports/path_argument.h"
#include "output/section_view.h"
#include "store/section_view_items.h"

namespace {

// Moves the section-view parameters between the caller's variables and a CsViewParam, and writes
// the section plot file with its extent. Getting and putting share this null test, which has to
// pass before any of the six pointers is read or written. The plot export works on its own
// arguments and takes nothing from the parameter exports directly.
bool complete(const int32_t* a, const int32_t* b, const double* c, const int32_t* d, const int32_t* e,
              const int32_t* f) {
  return a != nullptr && b != nullptr && c != nullptr && d != nullptr && e != nullptr && f != nullptr;
}

}  // namespace

QX_EXPORT int32_t GETCSVIEWPARAM(int32_t* drawSections, int32_t* givenScale, double* scale, int32_t* drawTables,
                                 int32_t* itemPreset, int32_t* itemMask) try {
  QX_NEEDS_START(-1);
  if (!complete(drawSections, givenScale, scale, drawTables, itemPreset, itemMask)) return -1;
  qx::CsViewParam p;
  // The result does not decide whether the values are copied: all six are handed over from p even
  // when it is nonzero, so the caller has to check the return value.
  const int32_t result = qx::GETCSVIEWPARAM(p);
  *drawSections = p.drawSections;
  *givenScale = p.givenScale;
  *scale = p.scale;
  *drawTables = p.drawTables;
  *itemPreset = p.itemPreset;
  *itemMask = p.itemMask;
  return result;
} QX_GUARD

QX_EXPORT int32_t PUTCSVIEWPARAM(int32_t* drawSections, int32_t* givenScale, double* scale, int32_t* drawTables,
                                 int32_t* itemPreset, int32_t* itemMask) try {
  QX_NEEDS_START(-1);
  // The order matters: scale is dereferenced for the reach check only after complete has found it
  // non-null.
  if (!complete(drawSections, givenScale, scale, drawTables, itemPreset, itemMask) ||
      !qxexports::realsInReach(*scale))
    return -1;
  // The braces fill the struct by position, so this order must follow the order of its fields; the
  // int32_t fields would swap without a compile error.
  return qx::PUTCSVIEWPARAM(qx::CsViewParam{*drawSections, *givenScale, *scale, *drawTables, *itemPreset, *itemMask});
} QX_GUARD

QX_EXPORT int32_t WRITEFILECSVIEWLIP(const char* path, double* xmin, double* ymin, double* xmax, double* ymax,
                                     double* widest, double* tallest, int32_t* status) try {
  QX_NEEDS_START(-1);
  std::string file;
  // The pointers are tested before the path, so the message for a path that is too long appears
  // only when the other arguments are there.
  if (xmin == nullptr || ymin == nullptr || xmax == nullptr || ymax == nullptr || widest == nullptr ||
      tallest == nullptr || status == nullptr || !qxexports::pathArgument(path, file))
    return -1;
  qx::SectionExtent extent;
  const int32_t result = qx::WRITEFILECSVIEWLIP(file, extent, *status);
  // The extent is held in a local, so a failed plot leaves the six size outputs as they were. The
  // status is handed to the call itself and is not held back this way.
  if (result != 0) return result;
  *xmin = extent.xmin;
  *ymin = extent.ymin;
  *xmax = extent.xmax;
  *ymax = extent.ymax;
  *widest = extent.widest;
  *tallest = extent.tallest;
  return 0;
} QX_GUARD
