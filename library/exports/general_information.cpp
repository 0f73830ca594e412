// General information: keyed numbers and texts kept with the data set.
#include <string>
#include <string_view>

#include "exports/export.h"
#include "exports/real_arguments.h"
#include "output/general_information.h"

QX_EXPORT int32_t PUTGENERALINFORMATION(const char* key, int32_t* kind, double* number, const char* text) try {
  QX_NEEDS_START(-1);
  if (key == nullptr || kind == nullptr || number == nullptr || text == nullptr) return -1;
  if (*kind == 1 && !qxexports::finiteReals(*number)) return -1;
  return qx::PUTGENERALINFORMATION(std::string_view(key, 5), *kind, *number, std::string_view(text, 15));
} QX_GUARD

QX_EXPORT int32_t GETGENERALINFORMATION(const char* key, int32_t* kind, double* number, char* text) try {
  QX_NEEDS_START(-1);
  if (key == nullptr || kind == nullptr || number == nullptr || text == nullptr) return -1;
  return qx::GETGENERALINFORMATION(std::string_view(key, 5), *kind, *number, text);
} QX_GUARD

QX_EXPORT int32_t DELGENERALINFORMATION(const char* key) try {
  QX_NEEDS_START(-1);
  if (key == nullptr) return -1;
  return qx::PUTGENERALINFORMATION(std::string_view(key, 5), 0, 0.0, std::string(15, ' '));
} QX_GUARD
