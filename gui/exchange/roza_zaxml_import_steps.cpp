/*
 * Turns the alignment elements of an XML tree into fixed-size records and passes those to the
 * library under the line's name. The reading functions walk the elements in file order, check
 * counts before any array is filled and return -1 at the first fault they meet. Storing depends on
 * order: distances become station numbers by asking the library about the line's stored station
 * setting, so StoreStations has to succeed before StoreVertical is called for the same line. The
 * start distance read by ReadStations is the common origin that both of them subtract.
 */
#include "exchange/roza_zaxml_import_steps.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "exchange/roza_zaxml_document.h"
#include "foundation/byte_text.h"
#include "foundation/gui_state.h"
#include "foundation/library_binding.h"
#include "foundation/message_box.h"
#include "foundation/record_conversion.h"
#include "foundation/runtime.h"

namespace qxgui {
namespace {

// The independent-line record holds 201 points, the station record four
// brakes, the vertical record 60 points: the limits cannot reach beyond them.
constexpr int32_t kRecordElements = 200;
constexpr int32_t kRecordBrakes = 4;
constexpr int32_t kRecordVerticalPoints = 60;
// The smallest clothoid parameter taken.
constexpr double kSmallestClothoidA = 0.0000001;

void Warn(const QString& text) { ShowMessage(QString(), text, MsgIcon::Exclamation); }
void Fail(const QString& text) { ShowMessage(QString(), text, MsgIcon::Critical); }

// A number as the messages write it: a blank in the sign place of a value
// that is not negative.
QString SignedText(double value) {
  // Fifteen significant digits: 12.5 becomes " 12.5" and -12.5 stays "-12.5".
  return (value < 0 ? QString() : QStringLiteral(" ")) + QString::number(value, 'g', 15);
}
// Callers widen a 32-bit argument to int64_t themselves, because a plain int32_t converts equally
// well to double and to int64_t and the call would be ambiguous.
QString SignedText(int64_t value) { return (value < 0 ? QString() : QStringLiteral(" ")) + QString::number(value); }

// True when the element carries every attribute named; else the warning of
// the first one missing.
struct RequiredAttribute {
  const char* name;
  const char16_t* missing;
};
// Tests presence only, in list order, so an attribute with empty text passes here and is left to
// the number reading that follows.
bool HasAll(pugi::xml_node element, std::initializer_list<RequiredAttribute> attributes) {
  for (const RequiredAttribute& attribute : attributes) {
    if (!HasAttribute(element, attribute.name)) {
      Warn(QString::fromUtf16(attribute.missing));
      return false;
    }
  }
  return true;
}

// The number at the start of an attribute's text (an empty or non-numeric text gives 0).
double LeadingNumber(pugi::xml_node element, const char* attribute) { return Val(AttributeOf(element, attribute)); }

// The number at the start of an attribute's text rounded to a whole number;
// one that a 32-bit number cannot hold shows its message naming the
// attribute and its element.
bool WholeNumber(pugi::xml_node element, const char* attribute, int32_t& value) {
  const double number = RoundHalfEven(LeadingNumber(element, attribute));
  // Written as a negated range test so that a NaN, which fails both comparisons, is refused too.
  // Without the test the cast below would be undefined for a number outside 32 bits.
  if (!(number >= INT32_MIN && number <= INT32_MAX)) {
    Fail(NameOf(element) + QStringLiteral("要素の ") + QString::fromLatin1(attribute) +
         QStringLiteral(" 属性の値が大きすぎます。値＝'") + AttributeOf(element, attribute) + QLatin1Char('\''));
    return false;
  }
  value = static_cast<int32_t>(number);
  return true;
}

QString ElementMessage(int32_t m, const QString& text) { return SignedText(int64_t{m}) + text; }

// The attribute of the m-th element as a number; a missing attribute or a
// text that is no number shows its message.
bool ElementNumber(pugi::xml_node type, int32_t m, const char* attribute, double& value) {
  // The flag separates a missing attribute from one with empty text, which the returned string
  // alone cannot do. This reading is stricter than LeadingNumber, which takes a text that is no
  // number as 0.
  bool present = false;
  const QString text = AttributeOf(type, attribute, &present);
  const QString name = QString::fromLatin1(attribute);
  if (!present) {
    Fail(ElementMessage(m, QStringLiteral("番目の要素に ") + name + QStringLiteral(" 属性がありません。")));
    return false;
  }
  if (!ReadNumber(text, value)) {
    Fail(ElementMessage(m, QStringLiteral("番目の要素の ") + name + QStringLiteral(" 属性の値が数値ではありません。")));
    return false;
  }
  return true;
}

// One point row of the record: x, y, the type columns 3 to 5, column 6 0,
// the point given.
void AppendRow(LiniGuiRecord& record, double x, double y) {
  // No bound is checked here. BuildHorizontalRecord admits at most 200 elements and appends one
  // row more than it has elements, so the last index used is 200, the end of the 201-point arrays.
  const size_t row = static_cast<size_t>(record.count);
  record.x[row] = x;
  record.y[row] = y;
  // Zeros in these columns are what a straight element keeps: ElementType returns for "Line"
  // without writing anything, so the row must already be complete.
  record.radiusStart[row] = record.radiusEnd[row] = record.parameter[row] = record.length[row] = 0;
  record.given[row] = -1;
  record.transition[row] = 0;
  ++record.count;
}

// The type data of element m into the end row of the record.
bool ElementType(pugi::xml_node element, int32_t m, LiniGuiRecord& record) {
  // Only element nodes are counted, so comments and text between the tags do not matter. Exactly
  // one child is required; an element with none is refused as well.
  std::vector<pugi::xml_node> children;
  for (pugi::xml_node child : element.children())
    if (child.type() == pugi::node_element) children.push_back(child);
  if (children.size() != 1) {
    Fail(ElementMessage(m, QStringLiteral("番目の要素に複数の線タイプが設定されています。")));
    return false;
  }
  const pugi::xml_node type = children.front();
  const QString typeName = NameOf(type);
  if (typeName == QLatin1String("Line")) return true;
  if (typeName != QLatin1String("Curve") && typeName != QLatin1String("Clothoid")) {
    Fail(ElementMessage(m, QStringLiteral("番目の要素に未知の要素 '") + typeName + QStringLiteral("'が設定されています。")));
    return false;
  }
  bool present = false;
  const QString direction = AttributeOf(type, "Direction", &present);
  if (!present) {
    Fail(ElementMessage(m, QStringLiteral("番目の要素に Direction 属性がありません。")));
    return false;
  }
  if (direction != QLatin1String("cw") && direction != QLatin1String("ccw")) {
    Fail(ElementMessage(m, QStringLiteral("番目の要素に Direction 属性がが不正です。値＝'") + direction + QLatin1Char('\'')));
    return false;
  }
  // The direction alone decides the sign. Any sign in the file is dropped by fabs, so a Radius of
  // -50 gives -50 for "cw" and 50 for "ccw".
  const double sign = direction == QLatin1String("cw") ? -1.0 : 1.0;
  // The row appended last is the end point of this element, so AppendRow for that point must have
  // run before. Row 0 is never an end point and keeps its zeros.
  const size_t row = static_cast<size_t>(record.count - 1);
  double value = 0;
  if (typeName == QLatin1String("Curve")) {
    if (!ElementNumber(type, m, "Radius", value)) return false;
    record.radiusStart[row] = sign * std::fabs(value);
    return true;
  }
  if (!ElementNumber(type, m, "StartRadius", value)) return false;
  record.radiusStart[row] = sign * std::fabs(value);
  if (!ElementNumber(type, m, "EndRadius", value)) return false;
  record.radiusEnd[row] = sign * std::fabs(value);
  if (!ElementNumber(type, m, "A", value)) return false;
  // Refuses zero and negative values as well as tiny ones. The parameter is stored as read,
  // without the sign of the direction, which only the two radii carry.
  if (value < kSmallestClothoidA) {
    Fail(ElementMessage(m, QStringLiteral("番目の要素の A 属性の値が不正です。A=") + SignedText(value)));
    return false;
  }
  record.parameter[row] = value;
  return true;
}

// The station number and added distance of a distance along the line on its
// stored station setting.
bool LocateOnLine(double cumulativeDist, double startCumulativeDist, const QString& lineName, int32_t& number,
                  double& added) {
  // The library measures from the start of the line, while the file gives cumulative distances:
  // with a start of 1000, a point at 1120 is looked up at 120. The local copy exists because the
  // library takes its arguments by address.
  double distance = cumulativeDist - startCumulativeDist;
  double stationNumber = 0, remainder = 0;
  TextArg line = TextArg::name(lineName);
  // Besides the library's status, the returned number itself is checked, since CInt needs a finite
  // value within 32 bits. The two outputs are written only after this test, so a failure leaves
  // them as they were.
  if (qx().LENGTH2STATION2(&distance, line.data(), &stationNumber, &remainder) != 0 ||
      !std::isfinite(stationNumber) || std::fabs(stationNumber) >= 2147483647.0) {
    // Shows the distance as the file has it, not the reduced one, so that the user can find it
    // there.
    Fail(QStringLiteral("累加距離標から測点番号、追加距離が求められない ") + SignedText(cumulativeDist) +
         QStringLiteral(" , ") + lineName);
    return false;
  }
  number = CInt(stationNumber);
  added = remainder;
  return true;
}

// The smaller of the configured limit and the array size: a setting of 100 still gives 60, a
// setting of 40 gives 40.
int32_t VerticalLimit() { return std::min(guiState().limits.maxv1, kRecordVerticalPoints); }

// Both callers load the working set with GETALLVGCG first, as the search is meant to see the
// current set. A slot of 0 or less counts as no room.
bool HasVerticalSlot(const QString& lineName, int16_t& slot) {
  slot = FindVgrdSlot(lineName);
  if (slot > 0) return true;
  Warn(QStringLiteral("縦断線形の数が上限の ") + SignedText(int64_t{guiState().limits.maxvg}) +
       QStringLiteral(" を超えています。不要な縦断設定を削除して再実行して下さい。"));
  return false;
}

}  // namespace

int16_t CheckImportLineName(const QString& name) {
  switch (CheckLineName(name)) {
    case 1: {
      // Named as it will be stored: the line that the import replaces.
      const MsgAnswer answer =
          ShowMessage(QString(),
                      QStringLiteral("ライン名 '") + CutBytes(name, kNameBytes) +
                          QStringLiteral("' は既に存在します。処理を継続しデータを更新しますか？"),
                      MsgIcon::Question, MsgButtons::OkCancel, 2);
      // Any answer other than Ok stops the import, so an existing line is replaced only on an
      // explicit yes.
      return answer == MsgAnswer::Ok ? 0 : -1;
    }
    case 0: return 0;
    case -3: return -1;  // the line list cannot be read: the library has said why
    default:
      Warn(QStringLiteral("ライン名 '") + name + QStringLiteral("' はQUIMBLEXのライン名称として不適切です。") +
           QStringLiteral("正しい名称に修正して下さい。"));
      return -1;
  }
}

int16_t getXyFromPntName(const QString& name, pugi::xml_node points, double& x, double& y) {
  // Without ElementPnts no point can be read at all.
  if (!points) {
    Fail(QStringLiteral("主要点 '") + name + QStringLiteral("' の座標が読み込めません。"));
    return -1;
  }
  const std::vector<pugi::xml_node> found = ChildrenWith(points, "ElementPnt", "Name", name);
  if (found.empty()) {
    Fail(QStringLiteral("主要点 '") + name + QStringLiteral("' が存在しません。"));
    return -1;
  }
  // When several points share the name, the first in the file is taken and the others are ignored
  // without a message.
  const pugi::xml_node point = found.front();
  // Read into locals first, so that the caller's x and y change only when both coordinates are
  // good.
  double px = 0, py = 0;
  if (!HasAttribute(point, "x") || !HasAttribute(point, "y") || !ReadNumber(AttributeOf(point, "x"), px) ||
      !ReadNumber(AttributeOf(point, "y"), py)) {
    Fail(QStringLiteral("主要点 '") + name + QStringLiteral("' の座標が読み込めません。"));
    return -1;
  }
  x = px;
  y = py;
  return 0;
}

// The elements must form a chain, linked by point names rather than coordinates. Elements P1-P2
// and P2-P3 give the rows P1, P2, P3, with the type data of the first element on row P2 and of the
// second on row P3. Without any GmElement the result is 0 and a record of no rows.
int16_t BuildHorizontalRecord(pugi::xml_node alignment, const QString& lineName, LiniGuiRecord& record) {
  const pugi::xml_node horizontal = ChildAt(alignment, "Horizontal");
  if (!horizontal) {
    Warn(QStringLiteral("平面線形が設定されていません。"));
    return -1;
  }
  const pugi::xml_node points = ChildAt(horizontal, "ElementPnts");
  const std::vector<pugi::xml_node> elements = ChildrenAt(horizontal, "GmElement");
  // Capped by the array size whatever the setting says. This check is what keeps the unchecked
  // writes of AppendRow in range, and it runs before the record is reset, so a refusal here leaves
  // the caller's record untouched.
  const int32_t maxen = std::min(guiState().limits.maxen, kRecordElements);
  if (static_cast<int64_t>(elements.size()) > maxen) {
    Warn(QStringLiteral("要素数が格納できる上限(") + QString::number(guiState().limits.maxen) +
         QStringLiteral(")を超えています。") + QStringLiteral("データサイズ制限値を変更して下さい"));
    return -1;
  }
  // From here on a return of -1 leaves the record partly filled, and it must not be stored then.
  record = LiniGuiRecord();
  record.name = FitName5(lineName);
  record.method = 0;
  record.count = 0;
  QString previousEnd;
  for (int32_t m = 1; m <= static_cast<int32_t>(elements.size()); ++m) {
    const pugi::xml_node element = elements[static_cast<size_t>(m - 1)];
    bool present = false;
    const QString start = AttributeOf(element, "StartElementPnt", &present);
    if (!present) {
      Fail(ElementMessage(m, QStringLiteral("番目の要素に StartElementPnt 属性がありません。")));
      return -1;
    }
    double x = 0, y = 0;
    // Only the first element adds its start point. Later ones start at the row the previous
    // element appended, so comparing the names is enough and the shared point is not entered
    // twice.
    if (m == 1) {
      if (getXyFromPntName(start, points, x, y) != 0) return -1;
      AppendRow(record, x, y);
    } else if (start != previousEnd) {
      Fail(QStringLiteral("前要素の終点('") + previousEnd + QStringLiteral("')と次要素の始点('") + start +
           QStringLiteral("')が一致しません。"));
      return -1;
    }
    const QString end = AttributeOf(element, "EndElementPnt", &present);
    if (!present) {
      Fail(ElementMessage(m, QStringLiteral("番目の要素に EndElementPnt 属性がありません。")));
      return -1;
    }
    previousEnd = end;
    if (getXyFromPntName(end, points, x, y) != 0) return -1;
    AppendRow(record, x, y);
    // Has to follow the AppendRow of the end point, since the type data go into the last row.
    if (!ElementType(element, m, record)) return -1;
  }
  return 0;
}

// The brakes are kept apart from the record because their own station numbers are not known yet:
// the file gives only the distance before each brake, and StoreStations works out the number once
// the start definition is stored.
int16_t ReadStations(pugi::xml_node alignment, const QString& lineName, ZaxmlStations& stations) {
  stations = ZaxmlStations();
  StationRecord& record = stations.record;
  record.lineName = FitName5(lineName);
  const pugi::xml_node horizontal = ChildAt(alignment, "Horizontal");
  if (!horizontal) {
    Warn(QStringLiteral("平面線形が設定されていません。"));
    return -1;
  }
  if (!HasAll(horizontal, {{"StartStationNO", u"開始測点番号が設定されていません。"},
                           {"StartAddDist", u"開始点追加距離が設定されていません。"},
                           {"CumulativeDist", u"開始点累加距離標が設定されていません。"}}))
    return -1;
  if (!WholeNumber(horizontal, "StartStationNO", record.number)) return -1;
  record.startDistance = LeadingNumber(horizontal, "StartAddDist");
  // The added distance takes the sign of the station number: station -3 with a distance of 5 is
  // held as -3 and -5.
  if (record.number < 0) record.startDistance = -record.startDistance;
  stations.startCumulativeDist = LeadingNumber(horizontal, "CumulativeDist");
  const pugi::xml_node equation = ChildAt(horizontal, "StationEquation");
  if (!equation) {
    Warn(QStringLiteral("測点定義が設定されていません。"));
    return -1;
  }
  const pugi::xml_node interval = ChildAt(equation, "Interval");
  if (!interval) {
    Warn(QStringLiteral("測点間隔が設定されていません。"));
    return -1;
  }
  if (!HasAll(interval, {{"Main", u"主測点間隔が設定されていません。"}})) return -1;
  if (!WholeNumber(interval, "Main", record.interval)) return -1;

  const std::vector<pugi::xml_node> brakes = ChildrenAt(equation, "Brake");
  const int32_t maxst0 = guiState().limits.maxst0;
  // StoreStations fills the brake arrays without checking an index, so the count must be held to
  // the four places here.
  if (static_cast<int64_t>(brakes.size()) > std::min(maxst0, kRecordBrakes)) {
    Warn(QStringLiteral("ブレーキの数(") + SignedText(static_cast<int64_t>(brakes.size())) + QStringLiteral(")が") +
         QStringLiteral("上限(") + SignedText(int64_t{maxst0}) + QStringLiteral(")を超えています。このデータは取り込めません。"));
    return -1;
  }
  for (const pugi::xml_node brake : brakes) {
    if (!HasAll(brake, {{"CumulativeDist", u"ブレーキの累加距離標が設定されていません。"},
                        {"AfterStationNO", u"ブレーキ後測点番号が設定されていません。"},
                        {"AfterAddDist", u"ブレーキ後測点追加距離が設定されていません。"}}))
      return -1;
    ZaxmlBrake item;
    item.cumulativeDist = LeadingNumber(brake, "CumulativeDist");
    // Kept unrounded for the sign test below: -0.4 rounds to station 0, yet its added distance
    // still turns negative.
    const double after = LeadingNumber(brake, "AfterStationNO");
    if (!WholeNumber(brake, "AfterStationNO", item.afterStationNo)) return -1;
    item.afterAddDist = LeadingNumber(brake, "AfterAddDist");
    if (after < 0) item.afterAddDist = -item.afterAddDist;
    stations.brakes.push_back(item);
  }
  return 0;
}

int16_t ReadVerticalPoints(pugi::xml_node vertical, std::vector<ZaxmlVerticalPoint>& points) {
  points.clear();
  const std::vector<pugi::xml_node> pvis = ChildrenAt(vertical, "PVI");
  if (pvis.empty()) {
    Fail(QStringLiteral("PVI要素がありません。"));
    return -1;
  }
  // Counts from 1 for the messages and, after the loop, equals the number of points read.
  int32_t k = 0;
  for (const pugi::xml_node pvi : pvis) {
    ++k;
    bool present = false;
    const QString type = AttributeOf(pvi, "PVIType", &present);
    if (!present) {
      Fail(QStringLiteral("PVIType属性が設定されていないPVI要素があります"));
      return -1;
    }
    const pugi::xml_node point = ChildAt(pvi, "PVIPnt");
    if (!point) {
      Fail(QStringLiteral("PVIPnt要素のが設定されていないPVI要素があります"));
      return -1;
    }
    const bool middle = type == QStringLiteral("中間点");
    if (!middle && type != QStringLiteral("始点") && type != QStringLiteral("終点")) {
      Fail(QStringLiteral("PVIType属性に不正な値'") + type + QStringLiteral("'があります"));
      return -1;
    }
    ZaxmlVerticalPoint row;
    // Each entry points into the row, so one loop reads all three numbers. VCL is needed only at a
    // middle point; at the start and the end it is not read even if the file has it, and the curve
    // length stays 0.
    const struct {
      const char* attribute;
      double* value;
      bool needed;
    } numbers[3] = {{"CumulativeDist", &row.cumulativeDist, true}, {"E", &row.height, true},
                    {"VCL", &row.curveLength, middle}};
    for (const auto& item : numbers) {
      if (!item.needed) continue;
      const QString name = QString::fromLatin1(item.attribute);
      const QString text = AttributeOf(point, item.attribute, &present);
      if (!present) {
        Fail(name + QStringLiteral("属性が設定されていないPVIPnt要素があります"));
        return -1;
      }
      if (!ReadNumber(text, *item.value)) {
        Fail(SignedText(int64_t{k}) + QStringLiteral("番目のPVI要素の ") + name +
             QStringLiteral(" 属性の値が数値ではありません。"));
        return -1;
      }
    }
    points.push_back(row);
  }
  // Tested after the loop, so a faulty point is reported before an excessive count. The vector
  // still holds the points read when this fails.
  if (k > VerticalLimit()) {
    Fail(QStringLiteral("縦断線形変化点数 ") + SignedText(int64_t{k}) + QStringLiteral(" が制限値 ") +
         SignedText(int64_t{guiState().limits.maxv1}) +
         QStringLiteral(" を超えています。縦断線形変化点数の制限値を変更してから再実行して下さい"));
    return -1;
  }
  return 0;
}

// The record is converted into a zeroed library structure whose bytes are passed as they lie, so
// the layout of LiniTpRecord must match what PUTLINITP reads. Nothing is shown here on failure.
int16_t StoreHorizontalRecord(LiniGuiRecord& record) {
  LiniTpRecord library{};
  ConvertLinitp(record, library, 2);
  TextArg name = TextArg::name(record.name);
  return qx().PUTLINITP(name.data(), reinterpret_cast<const char*>(&library)) == 0 ? 0 : -1;
}

int16_t StoreStations(ZaxmlStations& stations, const QString& lineName) {
  StationRecord& record = stations.record;
  // Starts from no brakes, so the first store holds the start definition alone and a repeated call
  // does not add to the rows of an earlier one.
  record.breakCount = 0;
  if (PutStation(record) != 0) return -1;
  for (const ZaxmlBrake& brake : stations.brakes) {
    int32_t number = 0;
    double added = 0;
    // Each brake is located on the setting that already holds the ones before it, because a brake
    // changes the numbering behind it. With a start of 1000 and brakes at 1050 and 1120, the
    // second is looked up at 120 with the first in force.
    if (!LocateOnLine(brake.cumulativeDist, stations.startCumulativeDist, lineName, number, added)) return -1;
    const size_t k = static_cast<size_t>(record.breakCount);
    record.breakKind[k] = 0;
    record.breakBeginNo[k] = number;
    record.breakBeginDistance[k] = added;
    record.breakEndNo[k] = brake.afterStationNo;
    record.breakEndDistance[k] = brake.afterAddDist;
    // Raised before the store, so that the row just filled counts as part of the setting.
    ++record.breakCount;
    if (PutStation(record) != 0) return -1;
  }
  return 0;
}

// Only looks and reserves nothing. StoreVertical loads the set and searches again, as it needs the
// slot number itself.
int16_t CheckVerticalSlot(const QString& lineName) {
  if (qx().GETALLVGCG() != 0) return -1;
  int16_t slot = 0;
  return HasVerticalSlot(lineName, slot) ? 0 : -1;
}

// The start distance must be the one the stations were stored with, or every point shifts along
// the line.
int16_t StoreVertical(const std::vector<ZaxmlVerticalPoint>& points, const QString& lineName,
                      double startCumulativeDist) {
  if (qx().GETALLVGCG() != 0) return -1;
  int16_t slot = 0;
  if (!HasVerticalSlot(lineName, slot)) return -1;
  GuiVgrdTpRecord record;
  record.key.line = FitName5(lineName);
  record.key.number = slot;
  record.gradeStart = record.gradeEnd = 0;
  int32_t row = 0;
  for (const ZaxmlVerticalPoint& point : points) {
    // Keeps the writes inside the arrays for any caller's vector; points beyond the end are
    // dropped without a message. Points that passed ReadVerticalPoints are already within 60.
    if (row >= static_cast<int32_t>(record.station.size())) break;
    const size_t k = static_cast<size_t>(row);
    if (!LocateOnLine(point.cumulativeDist, startCumulativeDist, lineName, record.station[k], record.distance[k]))
      return -1;
    record.height[k] = point.height;
    record.curveLength[k] = point.curveLength;
    ++row;
  }
  record.rowCount = row;
  // Reached only when every row was located, so a failed point leaves the working set without a
  // half-built reference. The entry is put into the set first and PUTALLVGCG then stores the whole
  // set.
  if (PutVgrd(record.key, record) != 0) return -1;
  return qx().PUTALLVGCG() == 0 ? 0 : -1;
}

}  // namespace qxgui
