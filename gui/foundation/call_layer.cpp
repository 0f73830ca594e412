/*
 * Carries calls between the GUI's types and the calculation library reached through qx(). Texts
 * become blank-padded code-page fields of fixed width, and GUI arrays counted from 1 become
 * contiguous records whose element 1 is the first the library sees. Results mostly land in local
 * copies and reach the caller after the library reports success, with counts clamped to the arrays
 * that hold them. The limits in guiState() size many of these arrays, so they must be set before
 * the calls. Return codes are not uniform: the skeleton wrappers answer -1 for success.
 */
#include "foundation/call_layer.h"

#include <QFile>
#include <QSysInfo>

#include <algorithm>
#include <cstring>

#include "foundation/byte_text.h"
#include "foundation/gui_state.h"
#include "foundation/library_binding.h"
#include "foundation/message_box.h"
#include "foundation/product.h"
#include "foundation/record_conversion.h"

namespace qxgui {
namespace {

// The failure box of a Dumy_Module wrapper.
int32_t callFailed(const char* exportName) {
  // Returning the failure code from here lets a wrapper show the box and fail in a single return
  // statement.
  ShowMessage(ApplicationTitle(), QString::fromLatin1(exportName) + QStringLiteral("内でDLLの呼び出しに失敗しました"),
              MsgIcon::Exclamation);
  return -1;
}

// A real as it reads back from its text form: at most 15 significant digits.
double throughText(double value) { return QString::number(value, 'g', 15).toDouble(); }

// Texts of a crossing result: bytes 1-5, 65-96 and 129-133 of the 192 bytes.
void crossingTexts(const TextArg& text, std::array<QString, 3>& texts) {
  texts[0] = text.trimmedSlot(1, 5);
  texts[1] = text.trimmedSlot(65, 32);
  texts[2] = text.trimmedSlot(129, 5);
}

// Buffers of GETLN2: 5-byte slotCount for the most crosses and lines together.
constexpr int kCrossingNameBytes = 16600;
constexpr int kCrossingTextBytes = 192;
constexpr int kStationTextBytes = 16;
// Room for four names of 5 bytes each.
constexpr int kRangeNameBytes = 20;
// Width of one view prefix; the line prefix and the cross prefix travel together in one buffer,
// the line's first.
constexpr int kPrefixBytes = 10;

}  // namespace

// The result has exactly n bytes and never ends in half a double-byte character. With n = 5, three
// full-width characters take 6 bytes: whole stops at 4, the third character is dropped and one
// blank fills the field.
QByteArray FitAnsi(const QString& text, int n) {
  QByteArray bytes = toAnsi(text);
  qsizetype whole = 0;
  while (whole < bytes.size()) {
    const qsizetype width = isLeadByte(static_cast<unsigned char>(bytes.at(whole))) ? 2 : 1;
    if (whole + width > n) break;
    whole += width;
  }
  bytes.truncate(whole);
  bytes.append(QByteArray(n - whole, ' '));
  return bytes;
}

// Counts characters where FitAnsi counts bytes. Five bytes holding two full-width characters and a
// blank decode to three characters, so chars = 5 adds two more blanks.
QString AnsiToFixed(const QByteArray& bytes, int chars) {
  QString text = fromAnsi(bytes).left(chars);
  return text + QString(chars - text.size(), QLatin1Char(' '));
}

// FitName5 trims the text and cuts it at a whole character before it goes into the slot.
TextArg TextArg::name(const QString& name) { return TextArg(FitName5(name), kNameSlotBytes); }
// Unlike name(), the text is handed over as it is, leading blanks included.
TextArg TextArg::block(const QString& name) { return TextArg(name, kNameSlotBytes); }

// The bytes are cut out before decoding, so double-byte characters in earlier slots cannot shift
// the position. A slot that reaches past the buffer gives what is left: from = 190 and count = 5
// in 192 bytes read 3 bytes. One that starts past the end gives an empty text.
QString TextArg::trimmedSlot(int from, int count) const {
  return fromAnsi(bytes_.mid(from - 1, std::clamp(count, 0, std::max(0, size() - (from - 1))))).trimmed();
}

// Ten characters are read back from a buffer filled with blanks, so positions the routine leaves
// unwritten disappear in the trimming instead of showing up as zero characters.
QString Form10Text(double value) {
  char text[11] = {};
  std::memset(text, ' ', 10);
  qx().FORM10D(&value, text);
  return QString::fromLatin1(text, 10).trimmed();
}

QString Form15Text(double value) {
  char text[16] = {};
  std::memset(text, ' ', 15);
  qx().FORM15D(&value, text);
  return QString::fromLatin1(text, 15).trimmed();
}

// The buffer and the count are reset before the library is looked at, so a caller that gets -1 for
// an unbound library finds a count of 0 and no names of an earlier call.
int32_t GetAllNames(bool lines, QByteArray& names, int32_t& count) {
  names = QByteArray(lines ? kLineNameBufferBytes : kCrossNameBufferBytes, ' ');
  count = 0;
  if (!LibraryBound()) return -1;
  const int32_t result = lines ? qx().GETALLLINE(names.data(), &count) : qx().GETALLCROSS(names.data(), &count);
  // Limits the count to the 5-byte slots the buffer really has, so that a reader stepping through
  // the names stays inside it.
  count = std::clamp<int32_t>(count, 0, static_cast<int32_t>(names.size() / kNameSlotBytes));
  return result;
}

int32_t Call_GETLN2(float x, float y, std::vector<QString>& names1, std::vector<QString>& names2) {
  const GuiLimits& limits = guiState().limits;
  const int32_t slotCount = std::max(0, limits.maxcr + limits.maxln);
  // One element more than slotCount, because element 0 stays unused. Every element starts empty,
  // so those after the last crossing read as empty names.
  names1.assign(static_cast<size_t>(slotCount) + 1, QString());
  names2.assign(static_cast<size_t>(slotCount) + 1, QString());
  TextArg first(kCrossingNameBytes), second(kCrossingNameBytes);
  // The number of name pairs comes back as the function result, not through an argument.
  int32_t n = qx().GETLN2(&x, &y, first.data(), second.data());
  // The arrays and buffers bound what is copied, whatever the library answers.
  n = std::clamp(n, 0, std::min(slotCount, kCrossingNameBytes / kNameSlotBytes));
  // Bytes count from 1, so name i fills bytes 5i - 4 to 5i: the third name is bytes 11 to 15. The
  // 16600 bytes hold at most 3320 names, which together with slotCount bounds n.
  for (int32_t i = 1; i <= n; ++i) {
    names1[static_cast<size_t>(i)] = first.trimmedSlot(5 * i - 4, kNameSlotBytes);
    names2[static_cast<size_t>(i)] = second.trimmedSlot(5 * i - 4, kNameSlotBytes);
  }
  return n;
}

int32_t Call_CALCKOTEN(double x, double y, const QString& name1, const QString& name2, std::array<double, 3>& result0,
                       std::array<double, 5>& result1, std::array<double, 5>& result2, std::array<QString, 3>& texts1,
                       std::array<QString, 3>& texts2) {
  TextArg first = TextArg::name(name1), second = TextArg::name(name2);
  // The library writes into these local arrays, so a failed calculation leaves all of the caller's
  // results as they were. The failure is answered with -1 and without a box of its own.
  std::array<double, 3> work0{};
  std::array<double, 5> work1{}, work2{};
  TextArg text1(kCrossingTextBytes), text2(kCrossingTextBytes);
  const int32_t result = qx().CALCKOTEN(&x, &y, first.data(), second.data(), work0.data(), work1.data(), work2.data(),
                                        text1.data(), text2.data());
  if (result != 0) return -1;
  // Going through 15 digits drops the noise in the last binary places: 0.30000000000000004 becomes
  // 0.3.
  std::transform(work0.begin(), work0.end(), result0.begin(), throughText);
  std::transform(work1.begin(), work1.end(), result1.begin(), throughText);
  std::transform(work2.begin(), work2.end(), result2.begin(), throughText);
  crossingTexts(text1, texts1);
  crossingTexts(text2, texts2);
  return 0;
}

// A failure shows the box naming the routine and leaves station unchanged.
int32_t Call_LENGTH2STATION(double distance, const QString& lineName, QString& station) {
  TextArg line = TextArg::name(lineName);
  TextArg text(kStationTextBytes);
  if (qx().LENGTH2STATION(&distance, line.data(), text.data()) != 0) return callFailed("LENGTH2STATION");
  station = text.trimmedSlot(1, kStationTextBytes);
  return 0;
}

namespace {

// The reading exports share one signature, so the function is passed in and exportName serves only
// the failure box. The caller's name changes only on success.
int32_t getReferenceLine(decltype(&::GETLPRTW) exportFunction, const char* exportName, QString& name) {
  TextArg line(kNameSlotBytes);
  if (exportFunction(line.data()) != 0) return callFailed(exportName);
  name = line.trimmedSlot(1, kNameSlotBytes);
  return 0;
}

// An empty name is sent as five blanks, since FitName5 pads whatever it is given to the full slot.
int32_t putReferenceLine(decltype(&::PUTLPRTW) exportFunction, const char* exportName, const QString& name) {
  TextArg line = TextArg::name(name);
  return exportFunction(line.data()) != 0 ? callFailed(exportName) : 0;
}

}  // namespace

int32_t Call_GETLPRTW(QString& name) { return getReferenceLine(qx().GETLPRTW, "GETLPRTW", name); }
int32_t Call_GETXPRTW(QString& name) { return getReferenceLine(qx().GETXPRTW, "GETXPRTW", name); }
int32_t Call_PUTLPRTW(const QString& name) { return putReferenceLine(qx().PUTLPRTW, "PUTLPRTW", name); }
int32_t Call_PUTXPRTW(const QString& name) { return putReferenceLine(qx().PUTXPRTW, "PUTXPRTW", name); }

int32_t Call_GETCSVIEWPARAM(SectionViewParams& params) {
  // The copy starts from the caller's values, so a field the routine leaves alone keeps its value,
  // and a failed call changes nothing in params.
  SectionViewParams p = params;
  if (qx().GETCSVIEWPARAM(&p.drawSections, &p.givenScale, &p.scale, &p.drawTables, &p.itemPreset, &p.itemMask) != 0)
    return callFailed("GETCSVIEWPARAM");
  params = p;
  return 0;
}

int32_t Call_PUTCSVIEWPARAM(const SectionViewParams& params) {
  // The routine gets pointers into this copy, so nothing it might write reaches the caller's
  // parameters.
  SectionViewParams p = params;
  // A refused store has said why in the library's own box (a conflict of
  // the store's order, the calculation's error, data the program does not
  // keep): a second box naming the routine would tell the user nothing.
  return qx().PUTCSVIEWPARAM(&p.drawSections, &p.givenScale, &p.scale, &p.drawTables, &p.itemPreset, &p.itemMask) != 0
             ? -1
             : 0;
}

int32_t Call_WRITEFILECSVIEWLIP(const QString& path, SectionPlotExtent& extent) {
  // A path is encoded the way the file system expects it, not in the code page used for names. The
  // bytes need a variable of their own because the pointer passed below must stay valid during the
  // call.
  const QByteArray file = QFile::encodeName(path);
  SectionPlotExtent e = extent;
  if (qx().WRITEFILECSVIEWLIP(file.constData(), &e.xmin, &e.ymin, &e.xmax, &e.ymax, &e.widest, &e.tallest,
                              &e.status) != 0)
    return callFailed("WRITEFILECSVIEWLIP");
  extent = e;
  return 0;
}

// The station is stored in two calls, the basic values first and then the breaks and ranges for
// the same line. The second call is made only when the first returned 0, and the result is the
// first non-zero answer or 0.
int16_t PutStation(StationRecord& record) {
  TextArg line = TextArg::name(record.lineName);
  int32_t result = qx().PUTSTAL(line.data(), &record.element, &record.number, &record.interval, &record.startDistance);
  if (result != 0) return static_cast<int16_t>(result);
  // Count 0 joins all names, each fitted to 5 bytes, so the position alone tells which range a
  // name belongs to: the third begins at byte 11.
  TextArg left(JoinNames(record.rangeLeftNames, 0), kRangeNameBytes);
  TextArg right(JoinNames(record.rangeRightNames, 0), kRangeNameBytes);
  result = qx().PUTFUKUSUSTAL1(line.data(), &record.displayMode, record.breakKind.data(), record.breakBeginNo.data(),
                               record.breakBeginDistance.data(), record.breakEndNo.data(),
                               record.breakEndDistance.data(), &record.breakCount, left.data(), right.data(),
                               record.rangeBeginNo.data(), record.rangeBeginDistance.data(), record.rangeEndNo.data(),
                               record.rangeEndDistance.data(), &record.rangeCount);
  return static_cast<int16_t>(result);
}

namespace {

// Rows of a GUI array sized 0 .. n with element 0 unused: n, at least 0.
int32_t rowsOf(size_t size) { return size > 0 ? static_cast<int32_t>(size - 1) : 0; }

}  // namespace

// The entries are converted even when the library reports an error, so a caller must test the
// result before using them. All maxvg rows are refilled, and those the library did not write come
// from zero-filled records.
int16_t GetVgrdList(std::vector<GuiVgrdNoTpEntry>& entries, int16_t& count) {
  const int32_t maxvg = std::max(guiState().limits.maxvg, 0);
  entries.assign(static_cast<size_t>(maxvg) + 1, GuiVgrdNoTpEntry{});
  std::vector<VgrdNoTpEntry> records(static_cast<size_t>(maxvg) + 1, VgrdNoTpEntry{});
  int32_t n = 0;
  // Passing the address of element 1 puts the library's first record at index 1, so the same index
  // addresses both vectors.
  const int32_t result = qx().GETVGRDNOTP(records.data() + 1, &n);
  count = static_cast<int16_t>(std::clamp(n, 0, maxvg));
  for (int32_t i = 1; i <= maxvg; ++i) ConvVgrdHead(entries[static_cast<size_t>(i)], records[static_cast<size_t>(i)], kFromLibrary);
  return static_cast<int16_t>(result);
}

// Gives the slot of a group already listed under this name, otherwise the slot where a new one
// would go, and -1 when the list cannot be read or is full.
int16_t FindVgrdSlot(const QString& name) {
  std::vector<GuiVgrdNoTpEntry> entries;
  int16_t count = 0;
  if (GetVgrdList(entries, count) != 0) return -1;
  // Compared as the library holds them: a full-width name is 4 bytes and a
  // blank, whatever number of characters its text form has.
  const QByteArray wanted = FitAnsi(FitName5(name), kNameSlotBytes);
  for (int16_t i = 1; i <= count; ++i)
    if (FitAnsi(entries[static_cast<size_t>(i)].line, kNameSlotBytes) == wanted) return i;
  // With 3 groups and maxvg 10 an unknown name gets slot 4; with 10 groups it gets -1.
  return count < guiState().limits.maxvg ? static_cast<int16_t>(count + 1) : int16_t(-1);
}

int32_t PutVgrd(const GuiVgrdNoTpEntry& key, const GuiVgrdTpRecord& record) {
  // The converters work in either direction and are given copies, which keeps key and record
  // unchanged. The library's answer is passed on as it is.
  GuiVgrdNoTpEntry guiKey = key;
  GuiVgrdTpRecord guiRecord = record;
  VgrdNoTpEntry libraryKey{};
  VgrdTpRecord libraryRecord{};
  ConvVgrdHead(guiKey, libraryKey, kToLibrary);
  ConvVgrdTp(guiRecord, libraryRecord, kToLibrary);
  return qx().PUTVGRDTP(&libraryKey, &libraryRecord);
}

// ---- Skeleton lines and crosses ----

namespace {

using SkeletonConverter = void (*)(GuiSkeletonEntry&, SkeletonEntry&, int16_t);

// Entries 1 .. the vector's last into zero-filled library records 1 .. at
// least room (the most the library may write).
std::vector<SkeletonEntry> skeletonRecords(std::vector<GuiSkeletonEntry>& entries, int32_t room,
                                           SkeletonConverter convert) {
  const int32_t rows = rowsOf(entries.size());
  // Sized for the larger of the two counts, plus the unused element 0. A GUI array of 51 elements
  // has 50 rows; with room = 200 the library still gets 200 records to write into.
  std::vector<SkeletonEntry> records(static_cast<size_t>(std::max(rows, room)) + 1, SkeletonEntry{});
  for (int32_t i = 1; i <= rows; ++i) convert(entries[static_cast<size_t>(i)], records[static_cast<size_t>(i)], kToLibrary);
  return records;
}

// The answer is turned round: -1 when the library returned 0, and 0 when it reported an error.
// Callers must not test it like the other wrappers' codes.
int32_t putSkeleton(decltype(&::PUTSKLTLTP) exportFunction, SkeletonConverter convert,
                    std::vector<GuiSkeletonEntry>& entries, int32_t count) {
  std::vector<SkeletonEntry> records = skeletonRecords(entries, 0, convert);
  // Never announces more records than the GUI array has rows: count = 60 with 50 rows sends 50.
  const int32_t n = std::min(count, rowsOf(entries.size()));
  return exportFunction(records.data() + 1, &n) == 0 ? -1 : 0;
}

// Like putSkeleton, answers -1 for success and 0 for failure; on failure entries and count stay as
// they were. The vector is not resized, so the caller must size it beforehand, with element 0
// unused.
int32_t getSkeleton(decltype(&::GETSKLTLTP) exportFunction, SkeletonConverter convert, int32_t room,
                    std::vector<GuiSkeletonEntry>& entries, int32_t& count) {
  // The present entries go into the records first, so the routine starts from the caller's values
  // and what it does not overwrite comes back from them.
  std::vector<SkeletonEntry> records = skeletonRecords(entries, room, convert);
  int32_t n = 0;
  if (exportFunction(records.data() + 1, &n) != 0) return 0;
  const int32_t rows = rowsOf(entries.size());
  for (int32_t i = 1; i <= rows; ++i) convert(entries[static_cast<size_t>(i)], records[static_cast<size_t>(i)], kFromLibrary);
  // The library may have written more records than the caller has rows; the count then stops at
  // the rows that were converted.
  count = std::clamp(n, 0, rows);
  return -1;
}

}  // namespace

int32_t Call_PUTSKLTLTP(std::vector<GuiSkeletonEntry>& entries, int32_t count) {
  return putSkeleton(qx().PUTSKLTLTP, ConvSkltLtp, entries, count);
}

int32_t Call_GETSKLTLTP(std::vector<GuiSkeletonEntry>& entries, int32_t& count) {
  // Line records are bounded by maxln, so that many fit even when the caller's array is shorter.
  return getSkeleton(qx().GETSKLTLTP, ConvSkltLtp, guiState().limits.maxln, entries, count);
}

int32_t Call_PUTSKLTCTP(std::vector<GuiSkeletonEntry>& entries, int32_t count) {
  return putSkeleton(qx().PUTSKLTCTP, ConvSkltCtp, entries, count);
}

int32_t Call_GETSKLTCTP(std::vector<GuiSkeletonEntry>& entries, int32_t& count) {
  // Crosses have their own limit, maxcr, in place of maxln.
  return getSkeleton(qx().GETSKLTCTP, ConvSkltCtp, guiState().limits.maxcr, entries, count);
}

// ---- Cross-section groups ----

int32_t RefreshCgrdNoTpList(int32_t& count) {
  if (!LibraryBound()) return -1;
  std::vector<GuiCgrdNoTpEntry>& list = guiState().CgrdNoTpList;
  // The shared list only grows: with maxgr 30 and 50 rows already present it keeps its 50.
  const int32_t maxgr = std::max(guiState().limits.maxgr, rowsOf(list.size()));
  list.resize(static_cast<size_t>(maxgr) + 1);
  std::vector<CgrdNoTpEntry> records(static_cast<size_t>(maxgr) + 1, CgrdNoTpEntry{});
  // Filled from the list before the call, so a record the library does not touch returns with its
  // earlier content.
  for (int32_t i = 1; i <= maxgr; ++i) ConvCgrdHead(list[static_cast<size_t>(i)], records[static_cast<size_t>(i)], kToLibrary);
  int32_t n = 0;
  const int32_t result = qx().GETCGRDNOTP(records.data() + 1, &n);
  // On an error the list may have become longer, but its earlier entries and count are unchanged.
  if (result != 0) return result;
  for (int32_t i = 1; i <= maxgr; ++i) ConvCgrdHead(list[static_cast<size_t>(i)], records[static_cast<size_t>(i)], kFromLibrary);
  count = std::clamp(n, 0, maxgr);
  return 0;
}

QString GetOsName() { return QSysInfo::prettyProductName(); }

// Distinguishes its failures: -1 for a kind it does not accept, refused before the library is
// called, and -2 when the library rejects the rename.
int32_t RenameLineCross(int32_t kind, const QString& oldName, const QString& newName) {
  if (kind != 1 && kind != 2) {
    ShowMessage(ApplicationTitle(), QStringLiteral("この機能で変更できるのはライン名とクロス名だけです"), MsgIcon::Critical);
    return -1;
  }
  TextArg oldField = TextArg::name(oldName), newField = TextArg::name(newName);
  if (qx().RENAMELINECROS(&kind, oldField.data(), newField.data()) != 0) return -2;
  // The callback may be unset. It runs only after the library has accepted the new name, so
  // whoever listens never follows a rename that failed.
  if (guiState().viewNamesRenamed) guiState().viewNamesRenamed(kind, oldName.trimmed(), newName.trimmed());
  return 0;
}

namespace {

// Ties a field of ViewFlagItems to its bit in the library's flag word. Packing, storing and
// reading all walk the same table, so a new switch needs one row with a bit no other row uses.
struct ViewSwitch {
  int16_t ViewFlagItems::*field;
  int32_t bit;
};
constexpr ViewSwitch kViewSwitches[] = {
    {&ViewFlagItems::mLineEntity, 0x1},        {&ViewFlagItems::mLineName, 0x2},
    {&ViewFlagItems::mhiLine, 0x4},            {&ViewFlagItems::mCrossEntity, 0x10},
    {&ViewFlagItems::mCrossName, 0x20},        {&ViewFlagItems::mhiCross, 0x40},
    {&ViewFlagItems::mPfLine_Visible, 0x100},  {&ViewFlagItems::mPfCros_Visible, 0x200},
    {&ViewFlagItems::mKugiriMark, 0x1000},     {&ViewFlagItems::mDistanceMark, 0x2000},
    {&ViewFlagItems::mFlag, 0x4000},           {&ViewFlagItems::mCoordinates, 0x10000},
    {&ViewFlagItems::mStationNumber, 0x20000},
};
// The sizes in the order of the library's record.
constexpr float ViewFlagItems::*kViewSizes[] = {&ViewFlagItems::mKugiriRadius, &ViewFlagItems::mDistanceRadius,
                                                &ViewFlagItems::mHikidasiLeng};

}  // namespace

// Each non-zero switch sets its bit: mLineEntity, mhiLine and mCrossEntity together give 0x15. The
// prefixes take 10 bytes each, and a prefix whose switch is off goes out as blanks.
PackedViewFlags PackViewFlags(const ViewFlagItems& items) {
  PackedViewFlags packed;
  for (const ViewSwitch& s : kViewSwitches) {
    if (items.*(s.field) != 0) packed.flags |= s.bit;
  }
  packed.prefixes = (items.mPfLine_Visible ? FitAnsi(items.mPrefix_Line.trimmed(), kPrefixBytes)
                                           : QByteArray(kPrefixBytes, ' ')) +
                    (items.mPfCros_Visible ? FitAnsi(items.mPrefix_Cros.trimmed(), kPrefixBytes)
                                           : QByteArray(kPrefixBytes, ' '));
  // The order must match kViewSizes, because PutViewFlags pairs the two by index.
  packed.radii = {items.mKugiriRadius, items.mDistanceRadius, items.mHikidasiLeng};
  return packed;
}

// shown holds the values a dialog opened with, or is null, in which case every switch in the table
// is written from items. When the stored record cannot be read, the packed values are sent without
// merging.
void PutViewFlags(const ViewFlagItems& items, const ViewFlagItems* shown) {
  PackedViewFlags packed = PackViewFlags(items);
  // What the view does not show stays as the data set holds it: the bits
  // that no switch names, a prefix whose switch is off, and a size that the
  // view keeps in single precision, so that switches stored again unchanged
  // leave the data set's record as it was read. What a dialog showed and
  // the user left stays too.
  int32_t heldFlags = 0;
  QByteArray held(2 * kPrefixBytes + 1, ' ');
  std::array<double, 3> heldSizes{};
  if (qx().GETIMAGEVIEWFLAGS(&heldFlags, held.data(), heldSizes.data()) == 0) {
    // kept marks the bits taken from the data set. If only mLineName was switched off, kept is
    // ~0x2: held flags 0x8013 and packed flags 0x11 give 0x8011, with the unnamed bit 0x8000
    // preserved.
    int32_t kept = ~0;
    for (const ViewSwitch& s : kViewSwitches)
      if (!shown || shown->*(s.field) != items.*(s.field)) kept &= ~s.bit;
    packed.flags = (packed.flags & ~kept) | (heldFlags & kept);
    // Both the switch and the trimmed text must equal what was shown. Turning a prefix on
    // therefore writes it even when its text was not edited.
    const auto prefixLeft = [&](int16_t ViewFlagItems::*visible, QString ViewFlagItems::*prefix) {
      return items.*visible == 0 ||
             (shown && shown->*visible == items.*visible && (shown->*prefix).trimmed() == (items.*prefix).trimmed());
    };
    if (prefixLeft(&ViewFlagItems::mPfLine_Visible, &ViewFlagItems::mPrefix_Line))
      packed.prefixes.replace(0, kPrefixBytes, held.left(kPrefixBytes));
    if (prefixLeft(&ViewFlagItems::mPfCros_Visible, &ViewFlagItems::mPrefix_Cros))
      packed.prefixes.replace(kPrefixBytes, kPrefixBytes, held.mid(kPrefixBytes, kPrefixBytes));
    // The comparison is made in single precision: a stored 0.1 and the view's float 0.1 match, so
    // the stored double goes back instead of 0.10000000149.
    for (size_t i = 0; i < heldSizes.size(); ++i)
      if (float(heldSizes[i]) == float(packed.radii[i]) || (shown && shown->*kViewSizes[i] == items.*kViewSizes[i]))
        packed.radii[i] = heldSizes[i];
  }
  QByteArray prefixes = packed.prefixes;
  // Makes 21 bytes with a closing zero, the same size as the buffers the flags are read into.
  prefixes.append('\0');
  qx().PUTIMAGEVIEWFLAGS(&packed.flags, prefixes.constData(), packed.radii.data());
}

// Works on its own copy of items, which comes back unchanged when the stored record cannot be
// read.
ViewFlagItems WithStoredViewFlags(ViewFlagItems items) {
  int32_t flags = 0;
  QByteArray prefixes(2 * kPrefixBytes + 1, ' ');
  std::array<double, 3> sizes{};
  if (qx().GETIMAGEVIEWFLAGS(&flags, prefixes.data(), sizes.data()) != 0) return items;
  for (const ViewSwitch& s : kViewSwitches) items.*(s.field) = (flags & s.bit) != 0 ? 1 : 0;
  for (size_t i = 0; i < sizes.size(); ++i) items.*kViewSizes[i] = float(sizes[i]);
  // A prefix that is shown is the one the data set holds.
  const QString line = fromAnsi(prefixes.left(kPrefixBytes)).trimmed();
  const QString cross = fromAnsi(prefixes.mid(kPrefixBytes, kPrefixBytes)).trimmed();
  // This relies on the switches already having been replaced by the stored ones above. A blank
  // stored prefix does not erase the one in items.
  if (items.mPfLine_Visible != 0 && !line.isEmpty()) items.mPrefix_Line = line;
  if (items.mPfCros_Visible != 0 && !cross.isEmpty()) items.mPrefix_Cros = cross;
  return items;
}

// The haunch arguments in the library's layout: entry j of line i (both
// from 1) at (j - 1) x maxln + i - 1, as the cross names.
namespace {

// Holds the numbers for one haunch call, zero-filled and sized from the current limits. Each line
// has maxh2 + 1 places, one more than maxh2.
struct HaunchValues {
  std::vector<double> haunches;
  std::vector<int32_t> counts;
  int32_t maxln = 0, maxh2 = 0;
  HaunchValues() {
    const GuiLimits& limits = guiState().limits;
    maxln = std::clamp(limits.maxln, 0, kMostLines);
    maxh2 = std::max(limits.maxh2, 0);
    haunches.assign(static_cast<size_t>(maxln) * static_cast<size_t>(maxh2 + 1), 0.0);
    counts.assign(static_cast<size_t>(maxln), 0);
  }
  double& at(int32_t line, int32_t entry) {
    return haunches[static_cast<size_t>(HaunchCrossOffset(line, entry, maxln) / kNameSlotBytes)];
  }
};

}  // namespace

int32_t Call_GETHANC2(HaunchNames& names, std::vector<std::vector<double>>& haunches) {
  if (!LibraryBound()) return -1;
  HaunchValues values;
  HaunchNameBytes bytes = HaunchNameBuffers(values.maxln, values.maxh2);
  int32_t n = 0;
  const int32_t result =
      qx().GETHANC2(bytes.lineText.data(), bytes.crossBytes.data(), values.haunches.data(), &n, values.counts.data());
  // Nothing has been copied yet, so after an error names and haunches still hold their earlier
  // content.
  if (result != 0) return result;
  names.lineCount = std::clamp(n, 0, values.maxln);
  names.crossCounts.assign(static_cast<size_t>(values.maxln) + 1, 0);
  // The library's counts start at element 0 and the GUI's at 1, hence the shift. Each count is
  // limited to the maxh2 + 1 places a line has.
  for (int32_t i = 1; i <= names.lineCount; ++i)
    names.crossCounts[static_cast<size_t>(i)] =
        std::clamp(values.counts[static_cast<size_t>(i - 1)], 0, values.maxh2 + 1);
  UnpackHaunchNames(bytes, names, values.maxln, values.maxh2);
  // Two more than maxh2, for the unused element 0 and the extra entry: maxh2 = 4 gives six
  // elements, of which 1 to 5 are used.
  haunches.assign(static_cast<size_t>(names.lineCount) + 1, std::vector<double>(static_cast<size_t>(values.maxh2) + 2, 0.0));
  for (int32_t i = 1; i <= names.lineCount; ++i)
    for (int32_t j = 1; j <= names.crossCounts[static_cast<size_t>(i)]; ++j)
      haunches[static_cast<size_t>(i)][static_cast<size_t>(j)] = values.at(i, j);
  return 0;
}

int32_t Call_PUTHANC2(const HaunchNames& names, const std::vector<std::vector<double>>& haunches) {
  if (!LibraryBound()) return -1;
  HaunchValues values;
  HaunchNameBytes bytes = PackHaunchNames(names, values.maxln, values.maxh2);
  const int32_t n = std::clamp(names.lineCount, 0, values.maxln);
  for (int32_t i = 1; i <= n; ++i) {
    // A line for which crossCounts has no element is sent with no entries.
    const int32_t count = i < static_cast<int32_t>(names.crossCounts.size()) ? names.crossCounts[static_cast<size_t>(i)] : 0;
    values.counts[static_cast<size_t>(i - 1)] = count;
    // A row or value absent from haunches is skipped and goes to the library as the 0.0 the array
    // was filled with.
    for (int32_t j = 1; j <= std::min(count, values.maxh2 + 1); ++j)
      if (i < static_cast<int32_t>(haunches.size()) && j < static_cast<int32_t>(haunches[static_cast<size_t>(i)].size()))
        values.at(i, j) = haunches[static_cast<size_t>(i)][static_cast<size_t>(j)];
  }
  return qx().PUTHANC2(bytes.lineText.constData(), bytes.crossBytes.constData(), values.haunches.data(), &n,
                       values.counts.data());
}

}  // namespace qxgui
