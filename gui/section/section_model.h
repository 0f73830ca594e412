#pragma once
// The section model: what the section view draws, read from the section
// plot file that the library writes for the current block (records 20, 21,
// 22 and 31 of each section). The reader lipreadSEC is its only writer; the
// renderer only reads it. Arrays are held from index 0 (the plot file's
// first entry); the counts are their sizes.
#include <QString>

#include <cstdint>
#include <vector>

namespace qxgui {

// The points of one unbroken run of a polyline.
struct SecPartPoints {
  std::vector<double> X, Y, Code;
};

// A record 21: the profile of one cross-section group across the section.
struct SecPolyline {
  int16_t GroupNumber = 0;
  int16_t PointTotal = 0;
  int16_t PartCount = 0;
  QString GroupName;  // up to 32 bytes of the header, blanks kept
  std::vector<int16_t> PartPointCount;
  std::vector<float> PartReal1, PartReal2, PartFlag;
  std::vector<SecPartPoints> Parts;
};

// A record 31: one line crossing the section, its mark and its table values.
struct SecItemRecord {
  QString LineName;  // 5 bytes, blanks kept
  int16_t PointTotal = 0;
  int16_t PartCount = 0;
  QString GroupName;  // empty when the line belongs to no group
  int16_t PartPointCount = 0;
  double PartReal1 = 0, PartReal2 = 0;
  int16_t PartFlag = 0;
  double MarkX = 0, MarkY = 0;
  int16_t MarkCode = 0;
  double GlobalX = 0, GlobalY = 0;
  int16_t GlobalCode = 0;
  double LocalX = 0, LocalY = 0;
  int16_t LocalCode = 0;
  double RoadHeight = 0, CrossSlope = 0;
  int16_t RoadCode = 0;
  double HaunchHeight = 0, WebTopHeight = 0;
  int16_t HaunchCode = 0;  // 1: the haunch and web-top heights apply
  QString LevelingThickness;  // the number text as written, leading blanks skipped
  double GirderHeight = 0;
  int16_t GirderCode = 0;  // 1: the line has a girder-surface point
  double CenterDistance = 0, CenterDistanceDiff = 0;
  int16_t CenterCode = 0;
};

// A section: record 20 (its cross and the box of its drawing), its
// polylines, its girder-surface line (record 22) and its items.
struct SectionRecord {
  QString CrossName;  // 5 bytes
  int16_t PointTotal = 0;
  int16_t PartCount = 0;
  int16_t BoxPointCount = 0;
  float BoxReal1 = 0, BoxReal2 = 0;
  int16_t BoxFlag = 0;
  float BoxMinX = 0, BoxMinY = 0;
  int16_t BoxMinCode = 0;
  float BoxMaxX = 0, BoxMaxY = 0;
  int16_t BoxMaxCode = 0;
  std::vector<SecPolyline> Polylines;
  QString GirderLineName;
  int16_t GirderLinePointTotal = 0;
  int16_t GirderLinePartCount = 0;
  int16_t GirderLinePointCount = 0;
  float GirderLinePartReal1 = 0, GirderLinePartReal2 = 0;
  int16_t GirderLinePartFlag = 0;
  std::vector<float> GirderLineX, GirderLineY;
  std::vector<int16_t> GirderLineCode;
  std::vector<SecItemRecord> Items;
};

struct SectionModel {
  std::vector<SectionRecord> SectionTable;
  // The sections read; after a read that stopped early, those read up to the stop.
  int32_t SecCount() const { return static_cast<int32_t>(SectionTable.size()); }
  int32_t SecPolylineCount(int32_t section) const {
    return static_cast<int32_t>(SectionTable[static_cast<size_t>(section)].Polylines.size());
  }
  int32_t SecItemCount(int32_t section) const {
    return static_cast<int32_t>(SectionTable[static_cast<size_t>(section)].Items.size());
  }
};

// Reads the plot file at path into the model, replacing what it held. A
// record code other than 20, 21, 22, 31 stops the read after the box
// "lipreadSECｴﾗｰ 読込を中止します"; any other fault (the file unreadable, a
// field that is no number, the file ending inside a record, a record before
// the first section) goes to the error report at
// "clsCsViewManager/lipreadSEC". The model keeps what was read up to a stop.
void lipreadSEC(const QString& path, SectionModel& model);

}  // namespace qxgui
