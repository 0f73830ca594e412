#pragma once
// Record conversion (module ConvertType): the GUI's records, with fixed-length
// texts and 60-row columns, to and from the library's byte layouts of qx420.h.
// Every converter takes the GUI record, the library record and a direction:
// 2 converts the GUI record into the library record, any other value (callers
// pass 1) converts back. Only the fields a record carries are touched: the
// unused bytes of a library record keep what they held (callers pass a
// zero-filled record or one the library filled), rows beyond the limits
// (maxv1, maxc1, 2 x maxcg + 15) are not converted.
//
// Texts: an N-byte field gets the code-page form of the N-character GUI text
// cut after its last whole character and filled with blanks; back, the N
// bytes become a text of exactly N characters.
#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

#include "qx420.h"

namespace qxgui {

inline constexpr int16_t kToLibrary = 2;
inline constexpr int16_t kFromLibrary = 1;

// A data block: title of 32 characters and its two flag words.
struct GuiBlockRecord {
  QString title;
  int32_t flag = 0;
  int32_t flag2 = 0;
};

// The converted part of an entry of the skeleton wizard's line or cross list.
struct GuiSkeletonEntry {
  QString name;       // 5 characters
  int32_t kind = 0;
  QString startName;  // 5 characters, blank when not set
  QString endName;
};

struct GuiCgrdNoTpEntry {
  int32_t number = 0;
  QString name;  // 32 characters
};

struct GuiVgrdNoTpEntry {
  QString line;  // 5 characters
  int32_t number = 0;
};

// Rows 1 to 60 at index 0 to 59.
struct GuiVgrdTpRecord {
  GuiVgrdNoTpEntry key;
  double gradeStart = 0, gradeEnd = 0;
  std::array<int32_t, 60> station{};
  std::array<double, 60> distance{}, height{}, curveLength{};
  int32_t rowCount = 0;
};

struct GuiCgrdLineSlot {
  QString line;      // 5 characters
  QString vertical;  // 5 characters
};

// One section's cross slope; rows 1 to 60 at index 0 to 59. The valid range
// is held as pairs (station number, single distance).
struct GuiCgrdSection {
  int32_t type = 0;
  std::array<int32_t, 60> station{};
  std::array<double, 60> distance{}, slope{};
  std::array<float, 60> value{};
  std::array<int16_t, 60> code{};
  int32_t rowCount = 0;
  int32_t word1 = 0, word2 = 0;
  QString name1;  // 5 characters
  int32_t startNumber = 0;
  double startDistance = 0;
  int32_t endNumber = 0;
  double endDistance = 0;
  QString name2;  // 5 characters
};

// One cross-section group; line slots 1 to 31 at index 0 to 30, sections 0 to 31.
struct GuiCgrdTpRecord {
  GuiCgrdNoTpEntry head;
  int32_t lineCount = 0;
  std::array<GuiCgrdLineSlot, 31> lineSlots;
  std::array<int32_t, 31> slotWord{};
  std::array<GuiCgrdSection, 32> sections;
  std::array<int32_t, 32> sectionKind{};  // section position (from 1) to section record; 0 none
  int32_t boundary = 0;                   // 1 left boundary closed, + 2 right boundary closed
};

// Text fields: the text into n bytes (StrToBytes), n bytes back into a text of
// n characters (BytesToStr).
void StrToBytes(const QString& text, char* bytes, int n);
QString BytesToStr(const char* bytes, int n);

void ConvBrig(GuiBlockRecord& gui, BlockRecord& library, int16_t direction);
void ConvSkltLtp(GuiSkeletonEntry& gui, SkeletonEntry& library, int16_t direction);
void ConvSkltCtp(GuiSkeletonEntry& gui, SkeletonEntry& library, int16_t direction);
void ConvCgrdHead(GuiCgrdNoTpEntry& gui, CgrdNoTpEntry& library, int16_t direction);
void ConvCgrdLine(GuiCgrdLineSlot& gui, CgrdLineSlot& library, int16_t direction);
// Rows 1 to maxc1 (at most 60).
void ConvCgrdSection(GuiCgrdSection& gui, CgrdSection& library, int16_t direction);
// Line slots 1 to 2 x maxcg + 15 and sections 0 to 2 x maxcg + 15 (at most 31).
void ConvCgrdTp(GuiCgrdTpRecord& gui, CgrdTpRecord& library, int16_t direction);
void ConvVgrdHead(GuiVgrdNoTpEntry& gui, VgrdNoTpEntry& library, int16_t direction);
// Rows 1 to maxv1 (at most 60).
void ConvVgrdTp(GuiVgrdTpRecord& gui, VgrdTpRecord& library, int16_t direction);

// ---- Haunch heights (GETHANC2, PUTHANC2) ----

// The haunch dialog's names: line i (1 .. maxln) at lineNames[i], cross j of
// line i (1 .. maxh2 + 1) at crossNames[i][j]; index 0 unused.
struct HaunchNames {
  std::vector<QString> lineNames;
  std::vector<std::vector<QString>> crossNames;
  int32_t lineCount = 0;
  std::vector<int32_t> crossCounts;  // per line, index 1 .. maxln
};
// The library's name arguments: a 1600-byte text of 5-byte line slots and
// (maxh2 + 1) x maxln 5-byte cross slots, the line index running fastest.
struct HaunchNameBytes {
  QByteArray lineText;
  QByteArray crossBytes;
};
// Sized and zero-filled for the limits.
HaunchNameBytes HaunchNameBuffers(int32_t maxln, int32_t maxh2);
// 0-based offset of the slot of cross j of line i (both from 1).
int32_t HaunchCrossOffset(int32_t line, int32_t cross, int32_t maxln);
// Packs the names of lines 1 .. lineCount and their crosses 1 .. count, each
// count bounded by the tables (maxln lines, maxh2 + 1 crosses).
HaunchNameBytes PackHaunchNames(const HaunchNames& names, int32_t maxln, int32_t maxh2);
// Unpacks after the library's call, bounded the same way; the names come
// back untrimmed (5 characters).
void UnpackHaunchNames(const HaunchNameBytes& bytes, HaunchNames& names, int32_t maxln, int32_t maxh2);

}  // namespace qxgui
