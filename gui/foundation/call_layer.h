#pragma once
// The call layer over the bound library: how texts cross (a NUL-terminated
// code-page copy of the declared length, made just before the call, converted
// back just after it) and the wrappers that several windows share, with the
// procedure names of their modules (Dumy_Module, QxApiWrapper, DECLRDLL).
// Arrays cross from their first element; the GUI's arrays are sized 0 .. limit
// with element 0 unused, as the forms index them.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

namespace qxgui {

struct GuiCgrdNoTpEntry;
struct GuiSkeletonEntry;
struct GuiVgrdNoTpEntry;
struct GuiVgrdTpRecord;
struct HaunchNames;

// Buffer sizes of the name lists: 5 bytes for each of the largest number of
// lines (320) and crosses (3000) the limits allow.
inline constexpr int32_t kLineNameBufferBytes = 1600;
inline constexpr int32_t kCrossNameBufferBytes = 15000;
inline constexpr int32_t kNameSlotBytes = 5;
inline constexpr int32_t kMostLines = 320;
inline constexpr int32_t kMostCrosses = 3000;

// The code-page form of a text fitted to n bytes: cut after the last whole
// character that fits (never half a double-byte character), filled with
// blanks to n.
QByteArray FitAnsi(const QString& text, int n);
// n code-page bytes back to a text of exactly chars characters: converted,
// then cut or filled with blanks.
QString AnsiToFixed(const QByteArray& bytes, int chars);

// One text argument: its n bytes and a NUL after them.
class TextArg {
 public:
  // The text fitted to n bytes.
  TextArg(const QString& text, int n) : bytes_(FitAnsi(text, n)) { bytes_.append('\0'); }
  // n blanks, for a text the library fills.
  explicit TextArg(int n) : bytes_(n, ' ') { bytes_.append('\0'); }
  // A 5-byte name (FitName5).
  static TextArg name(const QString& name);
  // A block name of 5 bytes as it stands: not trimmed, since the blanks in
  // front of a name the program made ("    1") are part of it.
  static TextArg block(const QString& name);

  char* data() { return bytes_.data(); }
  int size() const { return static_cast<int>(bytes_.size()) - 1; }
  // The n bytes as they are now.
  QByteArray bytes() const { return bytes_.left(size()); }
  // Bytes from..from + count - 1 (1-based) as text, blanks trimmed on both sides.
  QString trimmedSlot(int from, int count) const;
  // Back into a fixed-length text of chars characters.
  QString text(int chars) const { return AnsiToFixed(bytes(), chars); }

 private:
  QByteArray bytes_;
};

// GETALLLINE (lines true) or GETALLCROSS into a blank buffer of the largest
// list; the library's result, or -1 while no library is bound. count is
// bounded by the buffer's slots.
int32_t GetAllNames(bool lines, QByteArray& names, int32_t& count);

// A real in the library's 10- (15-) column form (FORM10D, FORM15D), trimmed.
QString Form10Text(double value);
QString Form15Text(double value);

// ---- Dumy_Module ----

// Names of the lines and crosses that pass near the plan point (x, y) of the
// plan view's local frame: names1 and names2 are sized 0 .. maxcr + maxln,
// entries 1 .. n hold the trimmed names. n, bounded by the arrays; 0 when
// nothing was found.
int32_t Call_GETLN2(float x, float y, std::vector<QString>& names1, std::vector<QString>& names2);

// The crossing point of two lines near (x, y). Outputs (element 1 at index 0)
// are changed only on success: the reals through their text form (15
// significant digits), the texts from bytes 1-5, 65-96 and 129-133 of each
// 192-byte result text, trimmed. 0 ok, -1 without a box of its own.
int32_t Call_CALCKOTEN(double x, double y, const QString& name1, const QString& name2, std::array<double, 3>& result0,
                       std::array<double, 5>& result1, std::array<double, 5>& result2, std::array<QString, 3>& texts1,
                       std::array<QString, 3>& texts2);

// The station text of a distance along a line: 0 with station set to the
// trimmed 16 bytes; -1 after "LENGTH2STATION内でDLLの呼び出しに失敗しました",
// station unchanged.
int32_t Call_LENGTH2STATION(double distance, const QString& lineName, QString& station);

// The reference line of the block's line (point) output range: 0 with name
// set to the trimmed 5 bytes (blank when none is set); -1 after
// "GETLPRTW内でDLLの呼び出しに失敗しました" ("GETXPRTW…"), name unchanged.
int32_t Call_GETLPRTW(QString& name);
int32_t Call_GETXPRTW(QString& name);
// Sets it (the name fitted to 5 bytes): 0, or -1 after the box of the export.
int32_t Call_PUTLPRTW(const QString& name);
int32_t Call_PUTXPRTW(const QString& name);

// ---- The section view ----

// The section-view parameters of the current block ("@CSV " card).
struct SectionViewParams {
  int32_t drawSections = 1;  // 断面図を表示する
  int32_t givenScale = 0;    // 0 automatic, 1 given
  double scale = 100.0;
  int32_t drawTables = 0;    // 数表を表示する
  int32_t itemPreset = 1;    // 0 user, 1 heights, 2 leveling concrete, 3 haunch, 4 coordinates
  int32_t itemMask = 0xF04;
};
// The extent of all sections, the widest and the tallest section.
struct SectionPlotExtent {
  double xmin = 0, ymin = 0, xmax = 0, ymax = 0, widest = 0, tallest = 0;
  int32_t status = 0;  // the calculation's result
};
// Passes its arguments through: 0, or -1 after
// "<export>内でDLLの呼び出しに失敗しました" with the outputs unchanged.
int32_t Call_GETCSVIEWPARAM(SectionViewParams& params);
// 0, or -1 after the library's own box that says why the store was refused.
int32_t Call_PUTCSVIEWPARAM(const SectionViewParams& params);
// Passes its arguments through: 0, or -1 after the box naming the export.
// Recalculates and writes the section plot file (path in the file system's encoding).
int32_t Call_WRITEFILECSVIEWLIP(const QString& path, SectionPlotExtent& extent);

// ---- Haunch heights ----

// The haunch lines of the current block into the dialog's names (HaunchNames
// of record_conversion.h) and haunches[i][j] (line i, entry j, both from 1),
// bounded by the limits: the library's result, or -1 while no library is
// bound.
int32_t Call_GETHANC2(HaunchNames& names, std::vector<std::vector<double>>& haunches);
// Stores them: lines 1 .. lineCount with crossCounts[i] entries each.
int32_t Call_PUTHANC2(const HaunchNames& names, const std::vector<std::vector<double>>& haunches);

// ---- Skeleton lines and crosses of the current block (ConvertType) ----

// The skeleton wizard's entries, entry i at index i (index 0 unused), cross
// through 24-byte library records. The answers are truth values, as the
// wizard tests them: -1 (true) when the library took or gave the entries,
// else 0; the library has then shown why, and nothing more is shown here.
//
// PUT: entries 1 .. count (bounded by the vector) are stored; count 0
// deletes the item. GET: on success count is set (bounded by the vector)
// and entries 1 .. count are filled; the entries after count come back as
// they went in. On failure entries and count are left unchanged. The
// library's buffer has room for the most entries it may write (maxln lines,
// maxcr crosses) whatever the size of the vector.
int32_t Call_PUTSKLTLTP(std::vector<GuiSkeletonEntry>& entries, int32_t count);
int32_t Call_GETSKLTLTP(std::vector<GuiSkeletonEntry>& entries, int32_t& count);
int32_t Call_PUTSKLTCTP(std::vector<GuiSkeletonEntry>& entries, int32_t count);
int32_t Call_GETSKLTCTP(std::vector<GuiSkeletonEntry>& entries, int32_t& count);

// ---- Cross-section groups ----

// CgrdNoTpList (guiState(), entries 1 .. maxgr) refreshed from the library
// (GETCGRDNOTP): on 0, count is set and entries 1 .. count are the groups in
// the library's order; on any other result the list and count stay as they
// were and the caller shows its own message. The library's result, -1 while
// no library is bound.
int32_t RefreshCgrdNoTpList(int32_t& count);

// ---- QxApiWrapper ----

// A line's station definition with its breaks and valid ranges, as the
// road-data import hands it over: the values of PUTSTAL, then the arguments
// of PUTFUKUSUSTAL1 in their order (breaks 0 .. BreakCount - 1, ranges 1 to 4
// at index 0 to 3).
struct StationRecord {
  QString lineName;
  int32_t element = 0, number = 0, interval = 0;
  double startDistance = 0;
  int32_t displayMode = 0;
  std::array<int32_t, 5> breakKind{}, breakBeginNo{}, breakEndNo{};
  std::array<double, 5> breakBeginDistance{}, breakEndDistance{};
  int32_t breakCount = 0;
  QStringList rangeLeftNames, rangeRightNames;  // four names each
  std::array<int32_t, 4> rangeBeginNo{}, rangeEndNo{};
  std::array<double, 4> rangeBeginDistance{}, rangeEndDistance{};
  int32_t rangeCount = 0;
};
// PUTSTAL, then (on 0) PUTFUKUSUSTAL1; the first non-zero result or 0.
int16_t PutStation(StationRecord& record);

// The vertical references of the heights working set: entries sized 0 ..
// maxvg, entries 1 .. maxvg converted from the library's answer whatever
// the result, count set to the number in use (bounded by maxvg). The result
// of GETVGRDNOTP.
int16_t GetVgrdList(std::vector<GuiVgrdNoTpEntry>& entries, int16_t& count);
// The slot of a vertical reference by its line name: the first entry whose
// name is the name fitted to 5 bytes (compared byte for byte in the
// library's code page: case and width count); else count + 1 while the
// list has room; -1 when it is full or cannot be read.
int16_t FindVgrdSlot(const QString& name);
// One vertical reference of the working set stored by its key (PUTVGRDTP):
// the library's result.
int32_t PutVgrd(const GuiVgrdNoTpEntry& key, const GuiVgrdTpRecord& record);

// ---- DECLRDLL ----

// The system's name for the log header.
QString GetOsName();

// Renames a line (kind 1) or cross (kind 2): 0 done, -1 another kind (after
// its message), -2 refused by the library. The plan view's tables follow
// through guiState().viewNamesRenamed.
int32_t RenameLineCross(int32_t kind, const QString& oldName, const QString& newName);

// The plan view's display items as the library keeps them.
struct ViewFlagItems {
  int16_t mLineEntity = 0, mLineName = 0, mhiLine = 0, mCrossEntity = 0, mCrossName = 0, mhiCross = 0;
  int16_t mKugiriMark = 0, mDistanceMark = 0, mStationNumber = 0, mFlag = 0, mCoordinates = 0;
  int16_t mPfLine_Visible = 0, mPfCros_Visible = 0;
  float mKugiriRadius = 0, mDistanceRadius = 0, mHikidasiLeng = 0;
  QString mPrefix_Line, mPrefix_Cros;
  bool operator==(const ViewFlagItems&) const = default;
};
struct PackedViewFlags {
  int32_t flags = 0;
  QByteArray prefixes;  // 20 bytes: line-name prefix 1-10, cross-name prefix 11-20
  std::array<double, 3> radii{};  // mKugiriRadius, mDistanceRadius, mHikidasiLeng
};
// The arguments of PUTIMAGEVIEWFLAGS from the display items.
PackedViewFlags PackViewFlags(const ViewFlagItems& items);
// Hands the display items to the library (PUTIMAGEVIEWFLAGS); the result is
// not used. The library counts it as a change of the data set. With `shown`
// (the items as a dialog showed them) only what differs from them is
// stored: every other switch, size and prefix stays as the data set holds it.
void PutViewFlags(const ViewFlagItems& items, const ViewFlagItems* shown = nullptr);
// The display items with each switch and size as the data set's image-view
// flags hold them (GETIMAGEVIEWFLAGS), and each prefix that is shown as the
// data set holds it (where it holds one).
ViewFlagItems WithStoredViewFlags(ViewFlagItems items);

}  // namespace qxgui
