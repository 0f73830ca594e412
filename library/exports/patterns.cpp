// Pattern instances: the template file, the parameters and the generated
// cards of the instance that defines a line or cross.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "exports/export.h"
#include "exports/real_arguments.h"
#include "base/fixcol.h"
#include "base/name_argument.h"
#include "store/pattern_items.h"

namespace {

constexpr std::size_t kFileArgument = 1024;  // the room GETPATTERN fills
// What PUTPATTERN reads of its template file: a name of up to 60 bytes and
// the NUL or blank after it (a longer name is refused by the store).
constexpr std::size_t kFileArgumentRead = qx::kPatternFileLength + 1;
constexpr std::size_t kCard = 80;

// The template file argument: up to its first NUL (or 61 bytes), trailing blanks cut.
std::string fileArgument(const char* bytes) {
  const char* end = std::find(bytes, bytes + kFileArgumentRead, '\0');
  return std::string(qx::fixcol::trimRight(std::string_view(bytes, std::size_t(end - bytes))));
}

// A generated card: a NUL ends it, the rest is blank.
std::string cardArgument(const char* bytes) {
  const void* nul = std::memchr(bytes, '\0', kCard);
  const std::size_t length = nul ? std::size_t(static_cast<const char*>(nul) - bytes) : kCard;
  std::string card(bytes, length);
  card.resize(kCard, ' ');
  return card;
}

}  // namespace

QX_EXPORT int32_t GETPATTERN(const char* name, const int32_t* kind, const int32_t* maxParameters,
                             const int32_t* maxLines, char* templateFile, int32_t* count, int32_t* types,
                             int32_t* flags, char* names, double* values, int32_t* lineCount, char* lines) try {
  QX_NEEDS_START(-1);
  if (name == nullptr || kind == nullptr || maxParameters == nullptr || maxLines == nullptr ||
      templateFile == nullptr || count == nullptr || types == nullptr || flags == nullptr || names == nullptr ||
      values == nullptr || lineCount == nullptr || lines == nullptr)
    return -1;
  qx::PatternInstance instance;
  const int32_t result = qx::GETPATTERN(qx::nameArgument(name), *kind, std::max(*maxParameters, 0),
                                        std::max(*maxLines, 0), instance, *count, *lineCount);
  // No instance: every argument stays as the caller passed it.
  if (!instance.found) return result;
  std::memset(templateFile, ' ', kFileArgument);
  std::memcpy(templateFile, instance.templateFile.data(), std::min(instance.templateFile.size(), kFileArgument));
  for (std::size_t k = 0; k < instance.parameters.size(); ++k) {
    const qx::PatternParameter& p = instance.parameters[k];
    types[k] = p.type;
    flags[k] = p.flag;
    std::memcpy(names + 5 * k, p.name.data(), 5);
    values[k] = p.value;
  }
  for (std::size_t k = 0; k < instance.lines.size(); ++k) std::memcpy(lines + kCard * k, instance.lines[k].data(), kCard);
  return result;
} QX_GUARD

QX_EXPORT int32_t PUTPATTERN(const int32_t* change, const char* templateFile, const int32_t* count,
                             const int32_t* types, const int32_t* flags, const char* names, const double* values,
                             const int32_t* lineCount, const char* lines) try {
  QX_NEEDS_START(-1);
  if (change == nullptr || templateFile == nullptr || count == nullptr || types == nullptr || flags == nullptr ||
      names == nullptr || values == nullptr || lineCount == nullptr || lines == nullptr)
    return -1;
  if (!qx::patternCountsFit(*count, *lineCount)) return -1;
  qx::PatternInstance instance;
  instance.templateFile = fileArgument(templateFile);
  for (int32_t k = 0; k < *count; ++k) {
    qx::PatternParameter p;
    p.type = types[k];
    p.flag = flags[k];
    p.name = qx::nameArgument(names + 5 * std::size_t(k));
    p.value = values[k];
    instance.parameters.push_back(p);
  }
  for (int32_t k = 0; k < *lineCount; ++k) instance.lines.push_back(cardArgument(lines + kCard * std::size_t(k)));
  // The values of the real and integer parameters go into the generated
  // cards; those of line and cross parameters are not read.
  std::vector<double> numbers;
  for (const qx::PatternParameter& p : instance.parameters)
    if (p.type < 0) numbers.push_back(p.value);
  if (*change != 1 && !qxexports::realsInReach(numbers)) return -1;
  return qx::PUTPATTERN(*change, instance);
} QX_GUARD
