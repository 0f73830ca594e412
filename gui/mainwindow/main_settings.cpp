#include "mainwindow/main_settings.h"

#include <charconv>
#include <functional>
#include <limits>

#include "foundation/error_log.h"
#include "foundation/gui_state.h"
#include "foundation/library_binding.h"
#include "foundation/message_box.h"
#include "foundation/run_time_error.h"
#include "foundation/runtime.h"
#include "foundation/settings.h"

namespace qxgui {

namespace {

struct RealKey {
  const char16_t* key;
  const char16_t* defaultText;
};
constexpr RealKey kDxfReals[10] = {
    {u"CellParam1", u"20"}, {u"CellParam2", u"10"}, {u"CellParam3", u"30"},  {u"CellParam4", u"6"},
    {u"CellParam5", u"5"},  {u"TextParam1", u"3.5"}, {u"TextParam2", u"0.7"}, {u"TextParam3", u"3.5"},
    {u"TextParam4", u"0.7"}, {u"TextParam5", u"1"}};

QString Key(const char16_t* key) { return QString::fromUtf16(key); }

int16_t Whole16(int32_t value) {
  if (value < std::numeric_limits<int16_t>::min() || value > std::numeric_limits<int16_t>::max())
    throw RunTimeError::of(RunTimeError::kOverflow);
  return static_cast<int16_t>(value);
}

// The result window's keys: each field of ResultWindowSettings with its key
// and default, read and written by one table so that both stay in step.
enum class Held { Real, Whole, Short, YesNo, PageRows };
struct TxtKey {
  const char* key;
  const char* defaultText;
  Held held;
  float ResultWindowSettings::*real;
  int32_t ResultWindowSettings::*whole;
  int16_t ResultWindowSettings::*shortValue;
  bool ResultWindowSettings::*yesNo;
};
using R = ResultWindowSettings;
const TxtKey kTxtKeys[19] = {
    {"TopMargin", "20", Held::Real, &R::TopMargin, nullptr, nullptr, nullptr},
    {"BotomMargin", "20", Held::Real, &R::BotomMargin, nullptr, nullptr, nullptr},
    {"LeftMargin", "20", Held::Real, &R::LeftMargin, nullptr, nullptr, nullptr},
    {"RightMargin", "10", Held::Real, &R::RightMargin, nullptr, nullptr, nullptr},
    {"Orientation", "0", Held::Whole, nullptr, &R::Orientation, nullptr, nullptr},
    {"TopMargin2", "5", Held::Real, &R::TopMargin2, nullptr, nullptr, nullptr},
    {"BotomMargin2", "5", Held::Real, &R::BotomMargin2, nullptr, nullptr, nullptr},
    {"LeftMargin2", "25", Held::Real, &R::LeftMargin2, nullptr, nullptr, nullptr},
    {"RightMargin2", "5", Held::Real, &R::RightMargin2, nullptr, nullptr, nullptr},
    {"Orientation2", "1", Held::Whole, nullptr, &R::Orientation2, nullptr, nullptr},
    {"ScaleType", "0", Held::Short, nullptr, nullptr, &R::ScaleType, nullptr},
    {"TextFontSize", "100", Held::Real, &R::TextFontSize, nullptr, nullptr, nullptr},
    {"PageRows", "50", Held::PageRows, nullptr, nullptr, nullptr, nullptr},
    {"AtOnceDisplay", "yes", Held::YesNo, nullptr, nullptr, nullptr, &R::AtOnceDisplay},
    {"FontSizeSwitch", "yes", Held::YesNo, nullptr, nullptr, nullptr, &R::FontSizeSwitch},
    {"UseFontSize", "no", Held::YesNo, nullptr, nullptr, nullptr, &R::UseFontSize},
    {"UseRows", "no", Held::YesNo, nullptr, nullptr, nullptr, &R::UseRows},
    {"lFontSize", "8", Held::Real, &R::lFontSize, nullptr, nullptr, nullptr},
    {"lRows", "50", Held::Whole, nullptr, &R::lRows, nullptr, nullptr},
};

const QString kUnusableSettings =
    QStringLiteral("設定ファイルの次の値は使えないため、標準値を使います。\r\n");

constexpr const char* kRectKeys[4] = {"Width", "Height", "Left", "Top"};
int32_t WindowRect::*const kRectFields[4] = {&WindowRect::Width, &WindowRect::Height, &WindowRect::Left,
                                             &WindowRect::Top};

// A whole number as the section "MDIForm" holds it, and as "Treeview" does:
// one leading blank where the sign of a negative number would stand (" 1").
QString PlainText(int32_t value) { return QString::number(value); }
QString SignedText(int32_t value) { return (value < 0 ? QString() : QStringLiteral(" ")) + QString::number(value); }

// A stored text as the field of its key holds it; throws RunTimeError 6
// when the number does not fit the field.
void HoldTxtValue(MainSettings& settings, const TxtKey& entry, const QString& text) {
  ResultWindowSettings& result = settings.result;
  switch (entry.held) {
    case Held::Real: result.*entry.real = static_cast<float>(Val(text)); break;
    case Held::Whole: result.*entry.whole = CInt(Val(text)); break;
    case Held::Short: result.*entry.shortValue = Whole16(CInt(Val(text))); break;
    case Held::YesNo: result.*entry.yesNo = AppSettings::isYes(text); break;
    case Held::PageRows: settings.pageRowsText = text; break;
  }
}

// One key that put_inifile writes, with its text.
struct WrittenSetting {
  QString section;
  QString key;
  QString text;
};

// The keys put_inifile writes, in the order of the tables, with the texts
// of the held values.
QList<WrittenSetting> WrittenKeyTexts(const MainSettings& settings, int32_t treeViewMode, const QString& pageRows) {
  QList<WrittenSetting> texts;
  const ResultWindowSettings& result = settings.result;
  for (const TxtKey& entry : kTxtKeys) {
    QString text;
    switch (entry.held) {
      case Held::Real: text = ShortestText(result.*entry.real); break;
      case Held::Whole: text = QString::number(result.*entry.whole); break;
      case Held::Short: text = QString::number(result.*entry.shortValue); break;
      case Held::YesNo: text = result.*entry.yesNo ? QStringLiteral("Yes") : QStringLiteral("No"); break;
      case Held::PageRows: text = pageRows; break;
    }
    texts.push_back({kSectionTxtEditor, QLatin1String(entry.key), text});
  }
  for (int i = 0; i < 4; ++i)
    texts.push_back({kSectionMdiForm, QLatin1String(kRectKeys[i]), PlainText(settings.MainWindowRect.*kRectFields[i])});
  texts.push_back({kSectionTreeview, QStringLiteral("Switch"), SignedText(treeViewMode)});
  for (int i = 0; i < 4; ++i)
    texts.push_back({kSectionTreeview, QLatin1String(kRectKeys[i]), SignedText(settings.TreeViewRect.*kRectFields[i])});
  return texts;
}

}  // namespace

QString ShortestText(float value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return QString::fromLatin1(buffer, static_cast<qsizetype>(result.ptr - buffer));
}

QString DxfRealKey(int i) { return Key(kDxfReals[i].key); }
QString DxfRealDefault(int i) { return Key(kDxfReals[i].defaultText); }

DxfInitData ReadDxfInitData(const AppSettings& store, QStringList* beyondReach) {
  DxfInitData dxf;
  for (int i = 0; i < 10; ++i) {
    const QString key = Key(kDxfReals[i].key), defaultText = Key(kDxfReals[i].defaultText);
    const QString text = store.text(kSectionDxf, key, defaultText);
    // The library would refuse the whole record for this one number, and a
    // text that is no number would be taken as 0: the key takes its
    // standard value, and the others stay as stored.
    if (DxfSizeTextUsable(text)) {
      dxf.reals[static_cast<size_t>(i)] = Val(text);
    } else {
      dxf.reals[static_cast<size_t>(i)] = Val(defaultText);
      if (beyondReach) *beyondReach << UnusableSettingLine(kSectionDxf, key, text, defaultText);
    }
  }
  const QString yes = QStringLiteral("yes");
  int32_t word = 0;
  if (store.switchBeginsYes(kSectionDxf, QStringLiteral("Polyline"), yes)) word += 1;
  if (store.switchBeginsYes(kSectionDxf, QStringLiteral("Polychar"), yes)) word += 2;
  if (store.switchBeginsYes(kSectionDxf, QStringLiteral("PolylineSwell"), yes)) word += 4;
  dxf.flags = {word, (word & 2) ? 1 : 0};
  return dxf;
}

int32_t SendDxfInitData(const DxfInitData& data) {
  if (!LibraryBound()) return 0;
  const int32_t result = qx().PUTINITDATA(data.reals.data(), data.flags.data());
  guiState().dxfInitRefused = result != 0;
  return result;
}

QString UnusableSettingLine(const QString& section, const QString& key, const QString& text,
                            const QString& defaultText) {
  return QStringLiteral("[%1] %2=%3 → %4").arg(section, key, text, defaultText);
}

QString SettingsKeyName(const QString& section, const QString& key) { return section + QLatin1Char('/') + key; }

int32_t get_inifile(MainSettings& settings, const QWidget* form) {
  bool reported = false;
  const auto report = [&reported, form] {
    if (!reported) ReportError(RunTimeError::current(), form, QStringLiteral("get_inifile"));
    reported = true;
  };
  // The keys whose values cannot be used, each with the standard value taken
  // for it: named in one box, once for as long as they stay as they are.
  QStringList unusable;
  const auto reportUnusable = [&] {
    if (unusable.isEmpty()) settings.unusableReported.clear();
    if (unusable.isEmpty() || unusable == settings.unusableReported) return;
    settings.unusableReported = unusable;
    // A stored value the program cannot use is the settings file's matter,
    // not a fault of the run: the box names each and the value taken.
    const QString message = kUnusableSettings + unusable.join(QStringLiteral("\r\n"));
    WriteLog(message);
    ShowMessage(QString(), message, MsgIcon::Exclamation);
    reported = true;
  };
  try {
    AppSettings store;
    settings.dxf = ReadDxfInitData(store, &unusable);
    SendDxfInitData(settings.dxf);

    // A value that cannot be read leaves its key at its default and marks
    // it, so that the exit does not write that default over it; the other
    // keys are read all the same.
    settings.keysAsRead.clear();
    const auto readKey = [&](const QString& section, const QString& key, const QString& defaultText,
                             const std::function<void(const QString&)>& hold) {
      SettingAsRead read = store.asRead(section, key);
      try {
        hold(read.present ? read.text : defaultText);
      } catch (...) {
        unusable << UnusableSettingLine(section, key, read.text, defaultText);
        read.faithful = false;
        hold(defaultText);
      }
      settings.keysAsRead.insert(SettingsKeyName(section, key), read);
    };
    for (const TxtKey& entry : kTxtKeys)
      readKey(kSectionTxtEditor, QLatin1String(entry.key), QLatin1String(entry.defaultText),
              [&settings, &entry](const QString& text) { HoldTxtValue(settings, entry, text); });

    const auto readRect = [&readKey](const QString& section, WindowRect& rect) {
      for (int i = 0; i < 4; ++i)
        readKey(section, QLatin1String(kRectKeys[i]), QStringLiteral("0"),
                [&rect, i](const QString& text) { rect.*kRectFields[i] = CInt(Val(text)); });
    };
    readRect(kSectionMdiForm, settings.MainWindowRect);
    readKey(kSectionTreeview, QStringLiteral("Switch"), QStringLiteral("1"),
            [&settings](const QString& text) { settings.treeMode = CInt(Val(text)); });
    readRect(kSectionTreeview, settings.TreeViewRect);

    // A font size not above 0 is held as 100. Each key's value as held,
    // in the program's words, is what the exit compares with: a value this
    // run leaves as it was read stays in the file's words (or missing).
    if (settings.result.TextFontSize <= 0) settings.result.TextFontSize = 100;
    for (const WrittenSetting& held : WrittenKeyTexts(settings, settings.treeMode, settings.pageRowsText))
      settings.keysAsRead[SettingsKeyName(held.section, held.key)].held = held.text;
    reportUnusable();
  } catch (...) {
    report();
  }
  return 0;
}

void KeepPlacedSides(MainSettings& settings, const QString& section, const WindowRect& placed) {
  const bool tree = section == kSectionTreeview;
  const WindowRect& rect = tree ? settings.TreeViewRect : settings.MainWindowRect;
  for (int i = 0; i < 4; ++i) {
    const int32_t side = rect.*kRectFields[i];
    if (side == placed.*kRectFields[i])
      settings.keysAsRead[SettingsKeyName(section, QLatin1String(kRectKeys[i]))].held =
          tree ? SignedText(side) : PlainText(side);
  }
}

QString TakePageRows(MainSettings& settings, int32_t rows, bool unchanged) {
  const QString text = QString::number(rows);
  if (unchanged) settings.keysAsRead[SettingsKeyName(kSectionTxtEditor, QStringLiteral("PageRows"))].held = text;
  return text;
}

int32_t put_inifile(const MainSettings& settings, int32_t treeViewMode, const QString& pageRows, const QWidget* form) {
  try {
    AppSettings store;
    for (const WrittenSetting& item : WrittenKeyTexts(settings, treeViewMode, pageRows))
      store.writeChanged(item.section, item.key, item.text,
                         settings.keysAsRead.value(SettingsKeyName(item.section, item.key)));
    // A file that cannot be written stays as it was, and the user is told.
    store.sync();
    if (!store.writtenOk()) throw RunTimeError::of(RunTimeError::kPathFileAccess);
  } catch (...) {
    ReportError(RunTimeError::current(), form, QStringLiteral("put_inifile"));
  }
  return 0;
}

}  // namespace qxgui
