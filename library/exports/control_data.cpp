// Control data: the options, coordinate system, title and program of the data set.
#include <algorithm>

#include "exports/export.h"
#include "store/control_data.h"

QX_EXPORT int32_t GETCONT(int32_t* options, int32_t* coordinateSystem, char* title, char* program) try {
  QX_NEEDS_START(-1);
  if (options == nullptr || coordinateSystem == nullptr || title == nullptr || program == nullptr) return -1;
  // Only what the cards give is written back; the rest stays as the caller set it.
  // An older caller's option array holds only its own number of words.
  const int words = qx::optionWordCount();
  qx::ContRecord record;
  std::copy_n(options, words, record.options.begin());
  record.coordinateSystem = *coordinateSystem;
  record.title.assign(title, 55);
  record.program.assign(program, 64);
  const int32_t result = qx::GETCONT(record);
  std::copy_n(record.options.begin(), words, options);
  *coordinateSystem = record.coordinateSystem;
  std::copy_n(record.title.begin(), 55, title);
  std::copy_n(record.program.begin(), 64, program);
  return result;
} QX_GUARD

QX_EXPORT int32_t PUTCONT(const int32_t* options, const int32_t* coordinateSystem, const char* title,
                          const char* program) try {
  QX_NEEDS_START(-1);
  if (options == nullptr || coordinateSystem == nullptr || title == nullptr || program == nullptr) return -1;
  qx::ContRecord record;
  std::copy_n(options, qx::optionWordCount(), record.options.begin());
  record.coordinateSystem = *coordinateSystem;
  record.title.assign(title, 55);
  std::copy_n(program, 8, record.program.begin());
  return qx::PUTCONT(record);
} QX_GUARD
