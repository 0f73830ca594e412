/*
 * Moves definitions of lines and crosses between the dialogs and the bound calculation library,
 * whose calls take fixed-width, blank-padded name slots and plain arrays. A record is blanked to
 * full buffer size first, then filled by the dialog or by Get, and handed back by Put. Before a
 * store, GETKIND and a read-back tell whether the library already holds the same definition; if
 * so, the store is skipped and 0 returned. Calls pass through Run, which gives -1 while no library
 * is bound. The number functions at the end turn box text into values and values into text of up
 * to 15 significant digits.
 */
#include "foundation/definition_records.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "foundation/busy_cursor.h"
#include "foundation/byte_text.h"
#include "foundation/call_layer.h"
#include "foundation/gui_state.h"
#include "foundation/library_binding.h"
#include "foundation/runtime.h"

namespace qxgui {

// The library gets bare pointers without sizes, so these tie the record buffers to its own slot
// and value counts. A changed constant on one side stops the build instead of letting a call write
// past a buffer.
static_assert(GsetRecord::kNameBufferBytes == 5 * QX_GSET_NAME_SLOTS);
static_assert(GsetRecord::kLineListBytes == 5 * QX_GSET_NAME_SLOTS);
static_assert(GsetRecord::kCrossListBytes == 5 * QX_GSET_CROSS_SLOTS);
static_assert(GsetRecord::kValues == QX_GSET_VALUES);
static_assert(CsetRecord::kNameBufferBytes == 5 * QX_CSET_NAME_SLOTS);
static_assert(CsetRecord::kValues == QX_CSET_VALUES);

namespace {

QByteArray Blanks(int n) { return QByteArray(n, ' '); }

// The item kinds of GETKIND of the additional lines, the cross lines and the
// composite lines.
constexpr int32_t kStoredGirderLineItem = 21, kStoredCrossLineItem = 22, kStoredCompositeItem = 60;
// The widening lines: one item kind, typed 1 by change sections (LIND1
// cards) and 2 by change points (LIND2 cards).
constexpr int32_t kStoredWideningItem = 5, kWideningBySections = 1, kWideningByPoints = 2;

// Whether the first name of the buffer is defined by an item of the kind
// and construction type (GETKIND, which shows nothing).
// A type below 0 is any.
bool DefinedAs(const QByteArray& nameBuffer, int32_t list, int32_t item, int32_t type) {
  // GETKIND is called directly here, not through Run, so callers must test LibraryBound() first. A
  // blank key is answered without a call.
  const QByteArray key = nameBuffer.left(kNameSlotBytes);
  if (key.trimmed().isEmpty()) return false;
  int32_t foundList = 0, foundItem = 0, foundType = 0;
  // The name must match in list, item and, unless type is negative, construction type. A line name
  // that exists as another kind of item therefore counts as not defined.
  return qx().GETKIND(key.constData(), &foundList, &foundItem, &foundType) >= 0 && foundList == list &&
         foundItem == item && (type < 0 || foundType == type);
}

// A library call, under the busy cursor when asked; -1 while no library is bound.
template <typename Call>
int32_t Run(bool busy, Call call) {
  // A caller can't tell this -1 from a library result of -1; both simply mean that nothing was
  // done.
  if (!LibraryBound()) return -1;
  if (!busy) return call();
  // The cursor object lives until the call has returned, so the busy cursor covers the whole
  // library call and ends on every way out, a thrown fault included.
  BusyCursor cursor;
  return call();
}

// Characters are padded first, then the ANSI bytes fitted to one slot. Both steps are needed
// because a full-width character takes two bytes: five of them would need ten.
QByteArray NameBytes(const QString& name) { return FitAnsi(NameField(name), kNameSlotBytes); }

}  // namespace

// Counts characters, not bytes, so the result can still be too long for a slot; NameBytes does the
// fitting in bytes.
QString NameField(const QString& text, int characters) {
  return text.left(characters).leftJustified(characters, QLatin1Char(' '));
}

// Removes only the half-width blank that pads the slots. Tabs and full-width blanks stay, unlike
// with QString::trimmed().
QString RTrim(const QString& text) {
  qsizetype end = text.size();
  while (end > 0 && text.at(end - 1) == QLatin1Char(' ')) --end;
  return text.left(end);
}

QString LTrim(const QString& text) {
  qsizetype from = 0;
  while (from < text.size() && text.at(from) == QLatin1Char(' ')) ++from;
  return text.mid(from);
}

QString Trim(const QString& text) { return LTrim(RTrim(text)); }

// Slots count from 1, so slot 3 starts two slot widths into the list. The padding blanks are kept;
// callers trim them where they need the bare name.
QString NameSlot(const QByteArray& list, int h) {
  if (h < 1) return QString();
  QString text = fromAnsi(list.mid((h - 1) * kNameSlotBytes, kNameSlotBytes));
  // A double-byte character cut at the slot's end decodes to the replacement character, which must
  // not show up as part of the name.
  text.remove(QChar(0xFFFD));
  return text;
}

void SetNameSlot(QByteArray& list, int h, const QString& name) {
  const int at = (h - 1) * kNameSlotBytes;
  // A slot number below 1 or a slot that does not fit wholly is passed over silently: the list
  // never grows, since its size is fixed by the library.
  if (h < 1 || at + kNameSlotBytes > list.size()) return;
  list.replace(at, kNameSlotBytes, NameBytes(name));
}

// ---- GsetRecord ----

GsetRecord::GsetRecord() { Blank(); }

// Brings every buffer to the full size the library writes into, so it must have run before Get
// hands out the data pointers. Element 0 makes Put and Get work on the whole line instead of one
// element.
void GsetRecord::Blank(bool keepNameBuffer) {
  if (!keepNameBuffer) NameBuffer = Blanks(kNameBufferBytes);
  Kind = 0;
  // The three arrays share one block only until Get calls data() on them, which detaches each, so
  // the library never writes one name over another.
  L1 = L3 = C2 = Blanks(kNameSlotBytes);
  L2 = Blanks(kLineListBytes);
  C1 = Blanks(kCrossListBytes);
  V.assign(kValues, 0.0);
  Count = 0;
  Element = Elements = 0;
  ElementStart.clear();
  ElementEnd.clear();
}

// Blanks all the slots before filling the first, so names left from an earlier definition are not
// set along with this one.
void GsetRecord::SetName(const QString& name) {
  NameBuffer = Blanks(kNameBufferBytes);
  SetNameSlot(NameBuffer, 1, name);
}

bool GsetRecord::HeldAsGiven() const {
  // GETKIND gives the kind of a bent line's first element only.
  if (!LibraryBound() || !DefinedAs(NameBuffer, 1, kStoredGirderLineItem, Element > 0 ? -1 : Kind)) return false;
  // The read goes into a second record, leaving this one untouched. Element is copied so that the
  // read takes the same route, whole line or one element, as the store that may follow.
  GsetRecord held;
  held.Count = Count;
  held.Element = Element;
  if (held.Get(NameSlot(NameBuffer, 1), false) != 0) return false;
  // A card of the row kinds (11 to 15) without its count reads as count 0;
  // its rows are compared in the lists.
  const bool sameCount = held.Count == Count || (held.Count == 0 && Kind >= 11 && Kind <= 15);
  // Values are compared exactly, without a tolerance, so even the smallest change in V leads to a
  // store. For kind 12 with count 4, a held count of 0 still passes; for kind 3 it does not.
  return held.NameBuffer == NameBuffer && held.Kind == Kind && held.L1 == L1 && held.L2 == L2 && held.L3 == L3 &&
         held.C1 == C1 && held.C2 == C2 && held.V == V && sameCount;
}

int32_t GsetRecord::Put(bool busy) {
  // An unchanged definition reports success without a call to PUTGSET or PUTGSETELEMENT.
  if (HeldAsGiven()) return 0;
  return Run(busy, [this] {
    if (Element > 0)
      return qx().PUTGSETELEMENT(&Element, NameBuffer.constData(), &Kind, L1.constData(), L2.constData(),
                                 L3.constData(), C1.constData(), C2.constData(), V.data(), &Count);
    return qx().PUTGSET(NameBuffer.constData(), &Kind, L1.constData(), L2.constData(), L3.constData(),
                        C1.constData(), C2.constData(), V.data(), &Count);
  });
}

int32_t GsetRecord::Get(const QString& name, bool busy) {
  // The key is a buffer of its own because the call writes the stored names into NameBuffer, which
  // may be where the name came from.
  const QByteArray key = NameBytes(name);
  // Cleared before the call, so a failed read or a whole-line read does not leave the crosses of
  // an element read earlier.
  ElementStart.clear();
  ElementEnd.clear();
  return Run(busy, [&] {
    if (Element > 0) {
      const int32_t result = qx().GETGSETELEMENT(&Element, key.constData(), NameBuffer.data(), &Kind, L1.data(),
                                                 L2.data(), L3.data(), C1.data(), C2.data(), V.data(), &Count);
      QByteArray start(5, ' '), end(5, ' ');
      // The crosses are an extra: when this second call fails they stay empty, and the element's
      // own result is still returned.
      if (result == 0 && qx().GETGSETELEMENTCROSSES(&Element, key.constData(), start.data(), end.data()) == 0) {
        ElementStart = RTrim(fromAnsi(start));
        ElementEnd = RTrim(fromAnsi(end));
      }
      return result;
    }
    return qx().GETGSET(key.constData(), NameBuffer.data(), &Kind, L1.data(), L2.data(), L3.data(), C1.data(),
                        C2.data(), V.data(), &Count);
  });
}

int32_t DelGset(const QString& name) {
  const QByteArray key = NameBytes(name);
  return Run(true, [&] { return qx().DELGSET(key.constData()); });
}

// Gives the kind of each element of a bent line, in the order the library lists them. Empty when
// no library is bound, a call fails or the line has no elements.
std::vector<int32_t> GsetElementKinds(const QString& name) {
  if (!LibraryBound()) return {};
  const QByteArray key = NameBytes(name);
  int32_t room = 0, count = 0;
  // The first call has no room and no arrays and only asks for the count; the second fills arrays
  // of that size.
  if (qx().GETGSETELEMENTS(key.constData(), &room, &count, nullptr, nullptr) != 0 || count < 1) return {};
  std::vector<int32_t> numbers(size_t(count), 0), kinds(size_t(count), 0);
  room = count;
  if (qx().GETGSETELEMENTS(key.constData(), &room, &count, numbers.data(), kinds.data()) != 0) return {};
  // The second call writes count anew, so the list is cut to what was really given room.
  kinds.resize(size_t(std::min(count, room)));
  return kinds;
}

// Lists the parts that are set in the record but have no box in the dialog, as label and value.
// Bits set in `shown` mark the parts the dialog shows; those are left out.
QStringList UnshownGsetParts(const GsetRecord& record, unsigned shown) {
  QStringList parts;
  const auto name = [&](GsetPart part, const char16_t* label, const QByteArray& list) {
    // Only the first name of a list is looked at and named, also for L2 and C1, which can hold
    // many.
    const QString text = RTrim(NameSlot(list, 1));
    if (!(shown & part) && !text.trimmed().isEmpty()) parts << QString::fromUtf16(label) + text;
  };
  const auto number = [&](GsetPart part, const char16_t* label, double value) {
    // Zero counts as not set. An unshown V[0] of 2.5 gives "距離1：2.5".
    if (!(shown & part) && value != 0) parts << QString::fromUtf16(label) + NumberText(value, NumberForm::Print);
  };
  name(kGsetL1, u"ライン1：", record.L1);
  name(kGsetL2, u"ライン2：", record.L2);
  name(kGsetL3, u"ライン3：", record.L3);
  name(kGsetC1, u"クロス1：", record.C1);
  name(kGsetC2, u"クロス2：", record.C2);
  number(kGsetV1, u"距離1：", record.V[0]);
  number(kGsetV2, u"距離2：", record.V[1]);
  number(kGsetCount, u"分割数：", record.Count);
  return parts;
}

// ---- CsetRecord ----

CsetRecord::CsetRecord() { Blank(); }

void CsetRecord::Blank(bool keepNameBuffer) {
  if (!keepNameBuffer) NameBuffer = Blanks(kNameBufferBytes);
  Kind = 0;
  C1 = C2 = C3 = L1 = L2 = Blanks(kNameSlotBytes);
  V.assign(kValues, 0.0);
  Count = 0;
}

void CsetRecord::SetName(const QString& name) {
  NameBuffer = Blanks(kNameBufferBytes);
  SetNameSlot(NameBuffer, 1, name);
}

// Works as for the additional lines, but in list 2, and the count must match for every kind: no
// row kind is excused here.
bool CsetRecord::HeldAsGiven() const {
  if (!LibraryBound() || !DefinedAs(NameBuffer, 2, kStoredCrossLineItem, Kind)) return false;
  CsetRecord held;
  held.Count = Count;
  if (held.Get(NameSlot(NameBuffer, 1), false) != 0) return false;
  return held.NameBuffer == NameBuffer && held.Kind == Kind && held.C1 == C1 && held.C2 == C2 && held.C3 == C3 &&
         held.L1 == L1 && held.L2 == L2 && held.V == V && held.Count == Count;
}

int32_t CsetRecord::Put(bool busy) {
  if (HeldAsGiven()) return 0;
  return Run(busy, [this] {
    return qx().PUTCSET(NameBuffer.constData(), &Kind, C1.constData(), C2.constData(), C3.constData(),
                        L1.constData(), L2.constData(), V.data(), &Count);
  });
}

int32_t CsetRecord::Get(const QString& name, bool busy) {
  const QByteArray key = NameBytes(name);
  return Run(busy, [&] {
    return qx().GETCSET(key.constData(), NameBuffer.data(), &Kind, C1.data(), C2.data(), C3.data(), L1.data(),
                        L2.data(), V.data(), &Count);
  });
}

int32_t DelCset(const QString& name) {
  const QByteArray key = NameBytes(name);
  return Run(true, [&] { return qx().DELCSET(key.constData()); });
}

// ---- CmpsNames ----

CmpsNames::CmpsNames() { Blank(); }

void CmpsNames::Blank() {
  Names = Blanks(kBufferBytes);
  Count = 0;
}

// The name is passed separately because Names holds only the composite's contents. Any
// construction type is accepted, so the count and the whole name buffer decide.
bool CmpsNames::HeldAsGiven(const QString& name) const {
  if (!LibraryBound() || !DefinedAs(NameBytes(name), 1, kStoredCompositeItem, -1)) return false;
  CmpsNames held;
  return held.Get(name, false) == 0 && held.Count == Count && held.Names == Names;
}

int32_t CmpsNames::Put(const QString& name, bool busy) {
  if (HeldAsGiven(name)) return 0;
  const QByteArray key = NameBytes(name);
  return Run(busy, [&] { return qx().PUTCMPS(key.constData(), Names.constData(), &Count); });
}

int32_t CmpsNames::Get(const QString& name, bool busy) {
  const QByteArray key = NameBytes(name);
  return Run(busy, [&] { return qx().GETCMPS(key.constData(), Names.data(), &Count); });
}

int32_t DelCmps(const QString& name) {
  const QByteArray key = NameBytes(name);
  return Run(true, [&] { return qx().DELCMPS(key.constData()); });
}

// ---- Widening lines ----

namespace {

// The most rows a widening line's read gives back: the element limit, and
// twice it for the sections.
size_t WideningRowRoom(int32_t count, int factor) {
  // A stored line may have more rows than the one now given, so the read-back room follows the
  // element limit and not just the count. With maxen 150, factor 2 and count 30 it is 2 * 200 + 1
  // = 401 rows.
  const int32_t limit = std::max<int32_t>(guiState().limits.maxen, 200);
  return static_cast<size_t>(std::max<int32_t>(factor * limit, count) + 1);
}

template <typename T>
bool SameRows(const std::vector<T>& held, const T* given, size_t n) {
  // Compares the first n rows only; the caller must have checked that both counts are equal and
  // that held has at least n rows.
  return std::equal(held.begin(), held.begin() + static_cast<std::ptrdiff_t>(n), given);
}

// Reads a full slot from the pointer without stopping at a terminator, so the name must be
// blank-padded to slot width.
bool DefinedAsWidening(const char* name, int32_t type) {
  return LibraryBound() && DefinedAs(QByteArray(name, kNameSlotBytes), 1, kStoredWideningItem, type);
}

}  // namespace

int32_t PutLind(const char* name, const char* base, const int32_t* elements, const int32_t* directions,
                const double* distances, const double* widenings, const int32_t* kinds, int32_t count) {
  // Without rows, or when the name is not yet a widening line by points, there is nothing to
  // compare and the store is made at once.
  if (count > 0 && DefinedAsWidening(name, kWideningByPoints)) {
    const size_t room = WideningRowRoom(count, 1), n = static_cast<size_t>(count);
    QByteArray heldBase = Blanks(kNameSlotBytes + 1);
    std::vector<int32_t> heldElements(room), heldDirections(room), heldKinds(room);
    std::vector<double> heldDistances(room), heldWidenings(room);
    int32_t heldCount = 0;
    // The count is tested before the rows, since rows beyond the held count are only the zeros the
    // vectors started with.
    if (qx().GETLIND(name, heldBase.data(), heldElements.data(), heldDirections.data(), heldDistances.data(),
                     heldWidenings.data(), heldKinds.data(), &heldCount) == 0 &&
        heldCount == count && heldBase.left(kNameSlotBytes) == QByteArray(base, kNameSlotBytes) &&
        SameRows(heldElements, elements, n) && SameRows(heldDirections, directions, n) &&
        SameRows(heldDistances, distances, n) && SameRows(heldWidenings, widenings, n) &&
        SameRows(heldKinds, kinds, n))
      return 0;
  }
  return Run(false, [&] {
    return qx().PUTLIND(name, base, elements, directions, distances, widenings, kinds, &count);
  });
}

int32_t PutLind1(const char* name, const char* bases, const int32_t* stages, const int32_t* elements,
                 const double* shifts, const double* widths, const int32_t* kinds, int32_t count) {
  // A line of the same name stored by change points has the other type, so it is not compared here
  // and is stored anew by sections.
  if (count > 0 && DefinedAsWidening(name, kWideningBySections)) {
    const size_t room = WideningRowRoom(count, 2), n = static_cast<size_t>(count);
    QByteArray heldBases = Blanks(static_cast<int>(kNameSlotBytes * room));
    // Elements, shifts and widths hold two entries a row, stages and kinds one. For count 3, six
    // of each of the former are compared and three of the latter.
    std::vector<int32_t> heldStages(room), heldElements(2 * room), heldKinds(room);
    std::vector<double> heldShifts(2 * room), heldWidths(2 * room);
    int32_t heldCount = 0;
    if (qx().GETLIND1(name, heldBases.data(), heldStages.data(), heldElements.data(), heldShifts.data(),
                      heldWidths.data(), heldKinds.data(), &heldCount) == 0 &&
        heldCount == count &&
        heldBases.left(kNameSlotBytes * count) == QByteArray(bases, kNameSlotBytes * count) &&
        SameRows(heldStages, stages, n) && SameRows(heldElements, elements, 2 * n) &&
        SameRows(heldShifts, shifts, 2 * n) && SameRows(heldWidths, widths, 2 * n) && SameRows(heldKinds, kinds, n))
      return 0;
  }
  return Run(false, [&] {
    return qx().PUTLIND1(name, bases, stages, elements, shifts, widths, kinds, &count);
  });
}

// ---- Numbers ----

bool BoxNumber(const QString& text, double& value) {
  // The value is written even when it is not finite, so a caller must not use it after false.
  value = Val(text);
  return std::isfinite(value);
}

QString NumberText(double value, NumberForm form) {
  if (value == 0.0 || !std::isfinite(value)) return QStringLiteral("0");
  // The value at 15 significant digits: mantissa digits without trailing
  // zeros, and the decimal exponent of the first of them.
  char buffer[40];
  // One digit before the point and 14 after make 15 significant digits. Rounding is done here, so
  // the exponent already fits the rounded number. 1234.5 gives digits "12345" and exponent 3 after
  // the zeros are cut.
  std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(value));
  const QString scientific = QString::fromLatin1(buffer);
  const qsizetype e = scientific.indexOf(QLatin1Char('e'));
  QString digits = scientific.left(e).remove(QLatin1Char('.'));
  const int exponent = scientific.mid(e + 1).toInt();
  while (digits.size() > 1 && digits.endsWith(QLatin1Char('0'))) digits.chop(1);
  constexpr int kDigits = 15;
  const QString sign = value < 0 ? QStringLiteral("-") : QString();
  // The plain form needs the leading zeros of a small value as digits too.
  const int plainDigits = exponent >= 0 ? std::max<int>(exponent + 1, digits.size())
                                        : static_cast<int>(digits.size()) - exponent - 1;
  // Plain form is kept while it needs no more than 15 digits. 0.00012 needs 2 + 4 - 1 = 5 and
  // stays plain; 1.5e-15 needs 16 and becomes "1.5E-15"; 1e15 has exponent 15 and becomes "1E+15".
  if (exponent >= kDigits || plainDigits > kDigits) {
    QString mantissa = digits.left(1);
    if (digits.size() > 1) mantissa += QLatin1Char('.') + digits.mid(1);
    const QString power = QString::number(std::abs(exponent)).rightJustified(2, QLatin1Char('0'));
    return sign + mantissa + (exponent < 0 ? QStringLiteral("E-") : QStringLiteral("E+")) + power;
  }
  QString integer, fraction;
  if (exponent >= 0) {
    // Zeros cut from the digits come back here: 1200 is held as "12" with exponent 3, is padded to
    // four places and has no fraction.
    integer = digits.left(exponent + 1).leftJustified(exponent + 1, QLatin1Char('0'));
    fraction = digits.mid(exponent + 1);
  } else {
    fraction = QString(-exponent - 1, QLatin1Char('0')) + digits;
  }
  // Only values below 1 in size have no integer part. The general form writes 0.5 as "0.5", the
  // other as ".5".
  if (integer.isEmpty() && form == NumberForm::General) integer = QStringLiteral("0");
  return sign + integer + (fraction.isEmpty() ? QString() : QLatin1Char('.') + fraction);
}

}  // namespace qxgui
