#pragma once
// The data-size limits on the GUI side: the LimitRecord that sizes every
// table of the library and of the GUI, its standard values, the settings
// section "Limit" that overrides them, and the GUI's own values derived
// from a record.
#include <QString>

#include <array>
#include <cstdint>

namespace qxgui {

// 22 signed 32-bit fields in this order; passed to the library's start as
// they stand (88 bytes, little-endian).
struct LimitRecord {
  int32_t version = 0;
  int32_t maxln = 0;
  int32_t maxen = 0;
  int32_t maxcr = 0;
  int32_t maxvg = 0;
  int32_t maxv1 = 0;
  int32_t maxgr = 0;
  int32_t maxcg = 0;
  int32_t maxc1 = 0;
  int32_t maxcl = 0;
  int32_t maxst = 0;
  int32_t maxst1 = 0;
  int32_t maxh2 = 0;
  int32_t maxnp = 0;
  int32_t maxorl = 0;
  int32_t callerKind = 0;
  int32_t maxbg = 0;
  int32_t maxst0 = 0;
  int32_t roadorrail = 0;  // default target of new data: 0 road, 1 railway
  int32_t spare1 = 0;
  int32_t hilightsec = 0;  // seconds of the plan view's highlight
  int32_t spare2 = 0;

  bool operator==(const LimitRecord&) const = default;
};
static_assert(sizeof(LimitRecord) == 88, "LimitRecord is 22 packed 32-bit fields");

// One box of frmDataSize: the field it edits, its label and its range.
struct LimitBox {
  int32_t LimitRecord::*field;
  const char16_t* label;
  int16_t minimum;
  int16_t maximum;
};
// The 13 boxes of frmDataSize in box order (index 0 is box 1).
extern const std::array<LimitBox, 13> kLimitBoxes;

// Writes the standard values; the two spare fields are not touched.
void SetDefault_Limit(LimitRecord& record);
// Copies version, caller kind and the first spare field from defaults and
// reads every other field except the last spare from its key of section
// "Limit", the default's field standing in for an absent key. A text that is
// not a whole number ends the reading there (reported); that field and the
// later ones keep the default's values. Then the record is
// brought into the ranges that the tables can be sized with (ClampLimits).
void GetSetting_Limit(LimitRecord& target, const LimitRecord& defaults);
// Writes the keys of the editable limits (maxst0 is never written) whose
// value in record differs from the one the program read (asRead, as
// GetSetting_Limit gave it): every other line of the settings stays as it
// is. False when the settings file could not be written.
bool SaveSetting_Limit(const LimitRecord& record, const LimitRecord& asRead);
// Brings every field read from the settings into the range the tables and
// fixed buffers sized from it can take: the boxes' ranges of frmDataSize,
// maxst0 1 to 4, maxst1 4, maxcl and maxst 1 to 1000, roadorrail 0 or 1.
void ClampLimits(LimitRecord& record);

// The GUI's own limit values and table sizes, set from a record.
struct GuiLimits {
  int32_t maxln = 0, maxen = 0, maxcr = 0, maxvg = 0, maxv1 = 0, maxgr = 0, maxcg = 0, maxc1 = 0;
  int32_t maxorl = 0, maxh2 = 0, maxbg = 0, maxst0 = 0, maxnp = 0;
  int32_t viewItemCount = 0;          // maxln + maxcr + 12: entries of the plan view's item tables
  int32_t lineNameBufferLength = 0;   // 5 x maxln
  int32_t crossNameBufferLength = 0;  // 5 x maxcr
  int32_t lineListMax = 0;            // maxln - 2: list of frm2CrossA
  int32_t crossListMax = 0;           // maxcr - 2: lists of frm1LineA, frm2LineA, frmCrossTouA
  int32_t haunchRowCount = 0;         // maxh2 + 1
  int16_t subRowsPerItem = 0;         // maxcr + 2
  int16_t pointsPerItem = 0;          // maxnp
  int16_t crossGroupsLess1 = 0;       // maxcg - 1
  int16_t sectionRowCount = 0;        // 2 x maxcg + 15
  int32_t verticalTableBound = 10;    // fixed, beside maxvg
  int32_t highlightInterval = 0;      // hilightsec x 1000 milliseconds
};

// Where the user sets the limit that a message names, as a sentence to
// follow the message in its box: the box of frmDataSize that holds it, with
// its range; the key of section "Limit" in the settings file for a limit
// the dialog does not show; or that the limit is fixed. The library's
// messages are known by their words before the value; an empty text for a
// message that names no limit.
QString LimitSettingHint(const QString& message);
// The sentence for the limit that one box of frmDataSize holds.
QString LimitBoxHint(int32_t LimitRecord::*field);

// Sets guiState().limits from the record. A derived count beyond its bound
// (32767 for the 16-bit ones) ends the sizing there (reported).
void Public_Declare_Global(const LimitRecord& record);

}  // namespace qxgui
