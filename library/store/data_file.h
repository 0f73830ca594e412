#pragma once
// The data file: the cards of the current generation, the format card and
// the attribute lines of the drawing and output settings; and the library's
// diagnostic log.
#include <cstdint>
#include <string>
#include <string_view>

namespace qx {

// Loads a data file into the store and recalculates it: 0, or -1 with the
// data set unchanged. keepStatus 0 sets the StatusWord to 0 after success.
int32_t READFILEEX(std::string_view path, int32_t keepStatus);
// Saves the store to a data file: 0, or -1 with the old file left as it was.
int32_t WRITEFILEEX(std::string_view path, int32_t keepStatus);

// Appends one line, stamped with date and time, to the diagnostic log
// qxLog.TMP in the temporary folder.
void wrtlog(std::string_view text);
// The log line of a text at a moment: "yyyy/mm/dd hh:mm:ss.mmm*text".
std::string logLine(std::string_view text, int year, int month, int day, int hour, int minute, int second,
                    int millisecond);

}  // namespace qx
