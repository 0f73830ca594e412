// The bridge length of the current block: its input record, stored as the
// block's "$CROS" item, and the result of its determination.
#include <cstring>

#include "bridge/bridge_length.h"
#include "bridge/bridge_length_data_file.h"
#include "exports/export.h"
#include "exports/path_argument.h"
#include "exports/real_arguments.h"
#include "geometry/angles.h"
#include "store/bridge_length_items.h"
#include "base/name_argument.h"

namespace {

// The toRecord and fromRecord overloads for DmsParts and PeluxInput mirror each other, so a field
// added to the exported structure needs its line in both directions.
DmsAngle toRecord(const qx::DmsParts& a) { return DmsAngle{a.degrees, a.minutes, a.seconds}; }
qx::DmsParts fromRecord(const DmsAngle& a) { return qx::DmsParts{a.deg, a.min, a.sec}; }
// Angles of the computed result come as SplitAngle and are only handed out, so this overload has
// no counterpart.
DmsAngle toRecord(const qx::SplitAngle& a) { return DmsAngle{a.degrees, a.minutes, a.seconds}; }

// Every field but the reserved bytes and the padding words.
void toRecord(const qx::PeluxInput& in, PeluxRecord& r) {
  // Five bytes are copied whatever the name's length, so each lineNames entry must have five
  // readable bytes, also in the default input that CLEARPELUXDATA passes.
  for (int k = 0; k < qx::kSlotCount; ++k) std::memcpy(r.lineNames[k], in.lineNames[std::size_t(k)].data(), 5);
  r.abutDirMode = in.abutDirMode;
  r.riverLineSide = in.riverLineSide;
  r.abutStationNo = in.abutStationNo;
  r.abutStationRem = in.abutStationRem;
  r.abutAngle = toRecord(in.abutAngle);
  r.seatWidthA1 = in.seatWidthA1;
  r.seatWidthA2 = in.seatWidthA2;
  r.parapetThickA1 = in.parapetThickA1;
  r.parapetThickA2 = in.parapetThickA2;
  r.footingFrontA1 = in.footingFrontA1;
  r.footingFrontA2 = in.footingFrontA2;
  for (std::size_t k = 0; k < 4; ++k) {
    r.footingMode[k] = in.footingMode[k];
    r.footingDist[k] = in.footingDist[k];
    r.footingAngle[k] = toRecord(in.footingAngle[k]);
  }
  r.abutAngleA1 = toRecord(in.abutAngleA1);
  r.abutAngleA2 = toRecord(in.abutAngleA2);
  r.girderDirMode = in.girderDirMode;
  r.girderDirAux = in.girderDirAux;
  r.girderOffsetA1 = in.girderOffsetA1;
  r.girderOffsetA2 = in.girderOffsetA2;
  r.girderStationNo = in.girderStationNo;
  r.girderStationRem = in.girderStationRem;
  r.girderAngle = toRecord(in.girderAngle);
  r.roundMode = in.roundMode;
  r.decideModeA1 = in.decideModeA1;
  r.decideModeA2 = in.decideModeA2;
  r.bridgeLengthUnit = in.bridgeLengthUnit;
  r.parapetStationUnit = in.parapetStationUnit;
  r.girderLengthUnit = in.girderLengthUnit;
  r.roundStationNoA1 = in.roundStationNoA1;
  r.roundStationNoA2 = in.roundStationNoA2;
  r.roundStationRemA1 = in.roundStationRemA1;
  r.roundStationRemA2 = in.roundStationRemA2;
}

// Copies the numbers as they come, without range checks; PUTPELUXTP runs inputInReach on the
// result before storing it.
qx::PeluxInput fromRecord(const PeluxRecord& r) {
  qx::PeluxInput in;
  for (int k = 0; k < qx::kSlotCount; ++k) in.lineNames[std::size_t(k)] = qx::nameArgument(r.lineNames[k]);
  in.abutDirMode = r.abutDirMode;
  in.riverLineSide = r.riverLineSide;
  in.abutStationNo = r.abutStationNo;
  in.abutStationRem = r.abutStationRem;
  in.abutAngle = fromRecord(r.abutAngle);
  in.seatWidthA1 = r.seatWidthA1;
  in.seatWidthA2 = r.seatWidthA2;
  in.parapetThickA1 = r.parapetThickA1;
  in.parapetThickA2 = r.parapetThickA2;
  in.footingFrontA1 = r.footingFrontA1;
  in.footingFrontA2 = r.footingFrontA2;
  for (std::size_t k = 0; k < 4; ++k) {
    in.footingMode[k] = r.footingMode[k];
    in.footingDist[k] = r.footingDist[k];
    in.footingAngle[k] = fromRecord(r.footingAngle[k]);
  }
  in.abutAngleA1 = fromRecord(r.abutAngleA1);
  in.abutAngleA2 = fromRecord(r.abutAngleA2);
  in.girderDirMode = r.girderDirMode;
  in.girderDirAux = r.girderDirAux;
  in.girderOffsetA1 = r.girderOffsetA1;
  in.girderOffsetA2 = r.girderOffsetA2;
  in.girderStationNo = r.girderStationNo;
  in.girderStationRem = r.girderStationRem;
  in.girderAngle = fromRecord(r.girderAngle);
  in.roundMode = r.roundMode;
  in.decideModeA1 = r.decideModeA1;
  in.decideModeA2 = r.decideModeA2;
  in.bridgeLengthUnit = r.bridgeLengthUnit;
  in.parapetStationUnit = r.parapetStationUnit;
  in.girderLengthUnit = r.girderLengthUnit;
  in.roundStationNoA1 = r.roundStationNoA1;
  in.roundStationNoA2 = r.roundStationNoA2;
  in.roundStationRemA1 = r.roundStationRemA1;
  in.roundStationRemA2 = r.roundStationRemA2;
  return in;
}

// Every real of the input is stored in its "$CROS" cards.
bool inputInReach(const qx::PeluxInput& in) {
  // Only the seconds of an angle are tested, so 12 degrees 30 minutes 15.5 seconds puts 15.5 to
  // the check. The angles are listed by hand: a new one has to be added here to be covered.
  for (const qx::DmsParts& a : {in.abutAngle, in.abutAngleA1, in.abutAngleA2, in.girderAngle, in.footingAngle[0],
                                in.footingAngle[1], in.footingAngle[2], in.footingAngle[3]})
    if (!qxexports::realsInReach(a.seconds)) return false;
  // The remaining reals go in one call, footingDist as a whole array. As with the angles, a new
  // real field must be named here or it would reach the store untested.
  return qxexports::realsInReach(in.abutStationRem, in.seatWidthA1, in.seatWidthA2, in.parapetThickA1,
                                in.parapetThickA2, in.footingFrontA1, in.footingFrontA2, in.footingDist,
                                in.girderOffsetA1, in.girderOffsetA2, in.girderStationRem, in.bridgeLengthUnit,
                                in.parapetStationUnit, in.girderLengthUnit, in.roundStationRemA1,
                                in.roundStationRemA2);
}

}  // namespace

// Needs no started library, unlike the functions below that work on the store, since it only
// writes a default PeluxInput into the caller's record.
QX_EXPORT void CLEARPELUXDATA(PeluxRecord* record) try {
  if (record == nullptr) return;
  toRecord(qx::PeluxInput{}, *record);
} QX_GUARD_VOID

QX_EXPORT int32_t GETPELUXTP(PeluxRecord* record) try {
  QX_NEEDS_START(-1);
  if (record == nullptr) return -1;
  qx::PeluxInput in;
  // Reads into a local input first, so a failed read leaves the caller's record as it was.
  if (qx::getPelux(in) != 0) return -1;
  toRecord(in, *record);
  return 0;
} QX_GUARD

QX_EXPORT int32_t PUTPELUXTP(const PeluxRecord* record) try {
  QX_NEEDS_START(-1);
  if (record == nullptr) return -1;
  const qx::PeluxInput in = fromRecord(*record);
  // The check comes before the store call, so a record with a single real out of reach is refused
  // whole and putPelux is not called.
  if (!inputInReach(in)) return -1;
  return qx::putPelux(in);
} QX_GUARD

QX_EXPORT int32_t DELPELUXTP(void) try {
  QX_NEEDS_START(-1);
  return qx::delPelux();
} QX_GUARD

QX_EXPORT int32_t GETPELUXRESULT(PeluxResult* result) try {
  QX_NEEDS_START(-1);
  if (result == nullptr) return -1;
  qx::BridgeLengthResult r;
  // Returns before the first assignment when there is no result to hand out, so after -1 the
  // caller's structure holds nothing new.
  if (!qx::bridgeLengthResult(r)) return -1;
  result->bridgeLength = r.bridgeLength;
  result->girderLength = r.girderLength;
  result->stationInterval = r.stationInterval;
  // Index 0 of the paired arrays goes to the A1 field and index 1 to the A2 field, here and in the
  // pairs below.
  result->stationNoA1 = r.stationNo[0];
  result->stationRemA1 = r.stationRem[0];
  result->stationNoA2 = r.stationNo[1];
  result->stationRemA2 = r.stationRem[1];
  result->angleCLA1 = toRecord(r.angleCL[0]);
  result->angleCLA2 = toRecord(r.angleCL[1]);
  result->seatWidthA1 = r.seatWidth[0];
  result->seatWidthA2 = r.seatWidth[1];
  result->marginA1 = r.clearance[0];
  result->marginA2 = r.clearance[1];
  for (int k = 0; k < 6; ++k) result->wallToRiver[k] = r.wallToRiver[k];
  result->angleGA1 = toRecord(r.angleG[0]);
  result->angleGA2 = toRecord(r.angleG[1]);
  for (int k = 0; k < 5; ++k) {
    result->placingWidth[k] = r.placingWidth[k];
    result->overhang[k] = r.overhang[k];
  }
  // The count is fixed at 12 and matches the bound of the loop below; change both together with
  // the size of the point arrays.
  result->pointCount = 12;
  for (int k = 0; k < 12; ++k) {
    result->pointX[k] = r.pointX[k];
    result->pointY[k] = r.pointY[k];
  }
  return 0;
} QX_GUARD

QX_EXPORT double dmspack(double* degrees, double* minutes, double* seconds) try {
  // The arguments are pointers but are only read here. A null one yields 0.0, which carries no
  // error mark, so a caller cannot tell it from a computed zero.
  if (degrees == nullptr || minutes == nullptr || seconds == nullptr) return 0.0;
  return qx::dmspack(*degrees, *minutes, *seconds);
} QX_GUARD

QX_EXPORT int32_t WRITEFILEQXA(const char* path) try {
  QX_NEEDS_START(-1);
  std::string file;
  // The order matters: file is looked at only after pathArgument has accepted the path. An empty
  // path is refused as well, so the writer below is not called without a name.
  if (!qxexports::pathArgument(path, file) || file.empty()) return -1;
  return qx::WRITEFILEQXA(file);
} QX_GUARD
