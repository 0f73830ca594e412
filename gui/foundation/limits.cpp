#include "foundation/limits.h"

#include <algorithm>

#include "foundation/error_log.h"
#include "foundation/gui_state.h"
#include "foundation/record_conversion.h"
#include "foundation/runtime.h"
#include "foundation/settings.h"

namespace qxgui {
namespace {

struct LimitKey {
  const char* key;
  int32_t LimitRecord::*field;
};

// Keys in the order they are read.
constexpr LimitKey kReadKeys[] = {
    {"maxln", &LimitRecord::maxln},   {"maxen", &LimitRecord::maxen},   {"maxcr", &LimitRecord::maxcr},
    {"maxvg", &LimitRecord::maxvg},   {"maxv1", &LimitRecord::maxv1},   {"maxgr", &LimitRecord::maxgr},
    {"maxcg", &LimitRecord::maxcg},   {"maxc1", &LimitRecord::maxc1},   {"maxcl", &LimitRecord::maxcl},
    {"maxst", &LimitRecord::maxst},   {"maxst1", &LimitRecord::maxst1}, {"maxnp", &LimitRecord::maxnp},
    {"maxorl", &LimitRecord::maxorl}, {"maxh2", &LimitRecord::maxh2},   {"maxbg", &LimitRecord::maxbg},
    {"maxst0", &LimitRecord::maxst0}, {"roadorrail", &LimitRecord::roadorrail},
    {"hilightsec", &LimitRecord::hilightsec},
};

// The chainage breaks and valid ranges of a station definition are edited in
// four fixed rows each, so at most 4 breaks and exactly 4 ranges fit.
constexpr int32_t kMaxBreakRows = 4;
constexpr int32_t kRangeRows = 4;
// The most correction lines (maxcl) and stations (maxst) the library accepts.
constexpr int32_t kMostTableEntries = 1000;

// Where the limit of a library message is set. The words are those of the
// message before its value, as the library's error list writes them.
enum class LimitPlace { Box, SettingsKey, Fixed };
struct LimitMessage {
  const char16_t* words;
  LimitPlace place;
  int32_t LimitRecord::*field;  // Box and SettingsKey
  const char* key;              // SettingsKey
  int32_t minimum, maximum;     // SettingsKey: the range ClampLimits keeps
};

constexpr LimitMessage kLimitMessages[] = {
    {u"ライン数が制限値を超えました。", LimitPlace::Box, &LimitRecord::maxln, nullptr, 0, 0},
    {u"要素数が制限値を超えました。", LimitPlace::Box, &LimitRecord::maxen, nullptr, 0, 0},
    {u"クロス数が制限値を超えました。", LimitPlace::Box, &LimitRecord::maxcr, nullptr, 0, 0},
    {u"縦断数が制限値を超えています。", LimitPlace::Box, &LimitRecord::maxvg, nullptr, 0, 0},
    {u"縦断勾配変化点数が制限値を超えました。", LimitPlace::Box, &LimitRecord::maxv1, nullptr, 0, 0},
    {u"正しい横断データグループ番号を入力して下さい。1～", LimitPlace::Box, &LimitRecord::maxgr, nullptr, 0, 0},
    {u"横断数が制限値を超えました。", LimitPlace::Box, &LimitRecord::maxcg, nullptr, 0, 0},
    {u"横断勾配変化点数が制限値を超えました。", LimitPlace::Box, &LimitRecord::maxc1, nullptr, 0, 0},
    {u"ハンチ厚変化点数が制限値を越えています。", LimitPlace::Box, &LimitRecord::maxh2, nullptr, 0, 0},
    {u"出力範囲選択ブロック数が制限値を超えています。", LimitPlace::Box, &LimitRecord::maxbg, nullptr, 0, 0},
    // The station lines, the curb entries and the breaks have no box: only
    // their keys set them.
    {u"測線数が制限値を超えました。", LimitPlace::SettingsKey, &LimitRecord::maxst, "maxst", 1, kMostTableEntries},
    {u"地覆高欄データ数が制限値を超えました。", LimitPlace::SettingsKey, &LimitRecord::maxcl, "maxcl", 1,
     kMostTableEntries},
    {u"ブレーキの数が超過しています。", LimitPlace::SettingsKey, &LimitRecord::maxst0, "maxst0", 1, kMaxBreakRows},
    // The valid ranges are the four rows of the station form (maxst1 is kept
    // at 4); the others are the library's own constants.
    {u"測線の範囲指定データ数が制限値を超えました。", LimitPlace::Fixed, nullptr, nullptr, 0, 0},
    {u"ピア数が制限値を超えました。", LimitPlace::Fixed, nullptr, nullptr, 0, 0},
    {u"拡幅段数が制限値を超えています。", LimitPlace::Fixed, nullptr, nullptr, 0, 0},
    {u"CORR で設定したラインが宣言値を超えました。", LimitPlace::Fixed, nullptr, nullptr, 0, 0},
    {u"HANC1 のデータ数が制限値を超えています。", LimitPlace::Fixed, nullptr, nullptr, 0, 0},
    {u"1IPに対する複合曲線の数が超過しています。", LimitPlace::Fixed, nullptr, nullptr, 0, 0},
    {u"判断範囲の数が超過しています。", LimitPlace::Fixed, nullptr, nullptr, 0, 0},
    {u"縦断勾配の修正数が制限値を超えました。", LimitPlace::Fixed, nullptr, nullptr, 0, 0},
};

}  // namespace

const std::array<LimitBox, 13> kLimitBoxes = {{
    {&LimitRecord::maxln, u"ﾗｲﾝ数", 3, 320},
    {&LimitRecord::maxen, u"ﾗｲﾝ要素数", 6, 200},
    {&LimitRecord::maxcr, u"ｸﾛｽ数", 3, 3000},
    {&LimitRecord::maxvg, u"測線、縦断基準線の数", 4, 20},
    {&LimitRecord::maxorl, u"折ｸﾛｽ法線ﾗｲﾝ数", 2, 15},
    {&LimitRecord::maxv1, u"縦断線形変化点数", 3, 60},
    {&LimitRecord::maxgr, u"横断ｸﾞﾙｰﾌﾟ数", 3, 20},
    {&LimitRecord::maxcg, u"横断組数", 3, 8},
    {&LimitRecord::maxc1, u"横断線形変化点数", 3, 60},
    {&LimitRecord::maxh2, u"ハンチ厚変化点数", 2, 100},
    {&LimitRecord::maxnp, u"作図用点列の点数", 50, 2000},
    {&LimitRecord::maxbg, u"出力範囲選択ブロック数", 0, 50},
    {&LimitRecord::hilightsec, u"ハイライト表示秒数", 1, 180},
}};

void SetDefault_Limit(LimitRecord& record) {
  record.version = 4200000;
  record.maxln = 100;
  record.maxen = 100;
  record.maxcr = 300;
  record.maxvg = 10;
  record.maxv1 = 30;
  record.maxgr = 10;
  record.maxcg = 8;
  record.maxc1 = 10;
  record.maxcl = 15;
  record.maxst = 10;
  record.maxst1 = 4;
  record.maxh2 = 6;
  record.maxnp = 2000;
  record.maxorl = 3;
  record.callerKind = 1;
  record.maxbg = 30;
  record.maxst0 = 4;
  record.roadorrail = 0;
  record.hilightsec = 10;
}

void GetSetting_Limit(LimitRecord& target, const LimitRecord& defaults) {
  target.version = defaults.version;
  target.callerKind = defaults.callerKind;
  target.spare1 = defaults.spare1;
  // Every field starts from its standard value; a value that cannot be read
  // keeps it, and the fields after it are still read. The first such value
  // is reported.
  for (const LimitKey& key : kReadKeys) target.*key.field = defaults.*key.field;
  AppSettings settings;
  bool reported = false;
  for (const LimitKey& key : kReadKeys) {
    try {
      target.*key.field =
          CIntText(settings.text(kSectionLimit, QString::fromLatin1(key.key), QString::number(defaults.*key.field)));
    } catch (const RunTimeError& error) {
      if (!reported) ReportError(error, nullptr, QStringLiteral("MODULE15/GetSetting_Limit"));
      reported = true;
    }
  }
  ClampLimits(target);
}

bool SaveSetting_Limit(const LimitRecord& record, const LimitRecord& asRead) {
  AppSettings settings;
  for (const LimitKey& key : kReadKeys) {
    if (key.field == &LimitRecord::maxst0) continue;
    settings.writeChanged(kSectionLimit, QString::fromLatin1(key.key), QString::number(record.*key.field),
                          QString::number(asRead.*key.field));
  }
  settings.sync();
  return settings.writtenOk();
}

void ClampLimits(LimitRecord& record) {
  for (const LimitBox& box : kLimitBoxes) {
    record.*box.field = std::clamp<int32_t>(record.*box.field, box.minimum, box.maximum);
  }
  record.maxst0 = std::clamp<int32_t>(record.maxst0, 1, kMaxBreakRows);
  record.maxst1 = kRangeRows;
  record.maxcl = std::clamp<int32_t>(record.maxcl, 1, kMostTableEntries);
  record.maxst = std::clamp<int32_t>(record.maxst, 1, kMostTableEntries);
  if (record.roadorrail != 0) record.roadorrail = 1;
}

QString LimitBoxHint(int32_t LimitRecord::*field) {
  for (const LimitBox& box : kLimitBoxes) {
    if (box.field != field) continue;
    return QStringLiteral("この制限値は「ﾃﾞｰﾀｻｲｽﾞ制限値その他の設定」の「") + QString::fromUtf16(box.label) +
           QStringLiteral("」（%1～%2）で変更できます。").arg(box.minimum).arg(box.maximum);
  }
  return {};
}

QString LimitSettingHint(const QString& message) {
  for (const LimitMessage& m : kLimitMessages) {
    if (!message.startsWith(QString::fromUtf16(m.words))) continue;
    switch (m.place) {
      case LimitPlace::Box:
        return LimitBoxHint(m.field);
      case LimitPlace::SettingsKey:
        return QStringLiteral("この制限値は「ﾃﾞｰﾀｻｲｽﾞ制限値その他の設定」にはありません。設定ファイル ") +
               AppSettings().fileName() +
               QStringLiteral(" の [Limit] の %1（%2～%3）で変更でき、次にデータファイルを開くときから有効になります。")
                   .arg(QString::fromLatin1(m.key))
                   .arg(m.minimum)
                   .arg(m.maximum);
      case LimitPlace::Fixed:
        return QStringLiteral("この制限値は変更できません。");
    }
  }
  return {};
}

void Public_Declare_Global(const LimitRecord& record) {
  GuiLimits& limits = guiState().limits;
  // Every count is worked out in 64 bits and must fit the type it is kept in.
  auto to32 = [](int64_t value) {
    if (value < INT32_MIN || value > INT32_MAX) throw RunTimeError::of(RunTimeError::kOverflow);
    return static_cast<int32_t>(value);
  };
  auto to16 = [](int64_t value) {
    if (value < INT16_MIN || value > INT16_MAX) throw RunTimeError::of(RunTimeError::kOverflow);
    return static_cast<int16_t>(value);
  };
  try {
    limits.maxln = record.maxln;
    limits.maxen = record.maxen;
    limits.maxcr = record.maxcr;
    limits.maxvg = record.maxvg;
    limits.maxv1 = record.maxv1;
    limits.maxgr = record.maxgr;
    limits.maxcg = record.maxcg;
    limits.maxc1 = record.maxc1;
    limits.maxorl = record.maxorl;
    limits.maxh2 = record.maxh2;
    limits.maxbg = record.maxbg;
    limits.maxst0 = record.maxst0;
    limits.maxnp = record.maxnp;
    limits.viewItemCount = to32(int64_t{record.maxln} + record.maxcr + 12);
    limits.lineNameBufferLength = to32(int64_t{5} * record.maxln);
    limits.crossNameBufferLength = to32(int64_t{5} * record.maxcr);
    limits.lineListMax = to32(int64_t{record.maxln} - 2);
    limits.crossListMax = to32(int64_t{record.maxcr} - 2);
    limits.haunchRowCount = to32(int64_t{record.maxh2} + 1);
    limits.subRowsPerItem = to16(int64_t{record.maxcr} + 2);
    limits.pointsPerItem = to16(record.maxnp);
    limits.crossGroupsLess1 = to16(int64_t{record.maxcg} - 1);
    limits.sectionRowCount = to16(int64_t{2} * record.maxcg + 15);
    limits.verticalTableBound = 10;
    limits.highlightInterval = to32(int64_t{record.hilightsec} * 1000);
    // The GUI's tables sized from the limits, created anew and empty.
    guiState().CgrdNoTpList.assign(static_cast<size_t>(std::max(record.maxgr, 0)) + 1, GuiCgrdNoTpEntry{});
  } catch (const RunTimeError& error) {
    ReportError(error, nullptr, QStringLiteral("GLOBAL/Public_Declare_Global"));
  }
}

}  // namespace qxgui
