#include "mainwindow/main_settings.h"

#include <charconv>
#include <limits>

#include "foundation/error_log.h"
#include "foundation/library_binding.h"
#include "foundation/run_time_error.h"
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

constexpr const char* kRectKeys[4] = {"Width", "Height", "Left", "Top"};
int32_t WindowRect::*const kRectFields[4] = {&WindowRect::Width, &WindowRect::Height, &WindowRect::Left,
                                             &WindowRect::Top};

void ReadRect(const AppSettings& store, const QString& section, WindowRect& rect) {
  for (int i = 0; i < 4; ++i)
    rect.*kRectFields[i] = store.wholeNumber(section, QLatin1String(kRectKeys[i]), QStringLiteral("0"));
}

// A whole number as the section "MDIForm" holds it, and as "Treeview" does:
// one leading blank where the sign of a negative number would stand (" 1").
QString PlainText(int32_t value) { return QString::number(value); }
QString SignedText(int32_t value) { return (value < 0 ? QString() : QStringLiteral(" ")) + QString::number(value); }

void WriteRect(AppSettings& store, const QString& section, const WindowRect& rect, QString (*text)(int32_t)) {
  for (int i = 0; i < 4; ++i) store.setText(section, QLatin1String(kRectKeys[i]), text(rect.*kRectFields[i]));
}

}  // namespace

QString ShortestText(float value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return QString::fromLatin1(buffer, static_cast<qsizetype>(result.ptr - buffer));
}

QString DxfRealKey(int i) { return Key(kDxfReals[i].key); }
QString DxfRealDefault(int i) { return Key(kDxfReals[i].defaultText); }

DxfInitData ReadDxfInitData(const AppSettings& store) {
  DxfInitData dxf;
  for (int i = 0; i < 10; ++i)
    dxf.reals[static_cast<size_t>(i)] = store.number(kSectionDxf, Key(kDxfReals[i].key), Key(kDxfReals[i].defaultText));
  const QString yes = QStringLiteral("yes");
  int32_t word = 0;
  if (store.switchBeginsYes(kSectionDxf, QStringLiteral("Polyline"), yes)) word += 1;
  if (store.switchBeginsYes(kSectionDxf, QStringLiteral("Polychar"), yes)) word += 2;
  if (store.switchBeginsYes(kSectionDxf, QStringLiteral("PolylineSwell"), yes)) word += 4;
  dxf.flags = {word, (word & 2) ? 1 : 0};
  return dxf;
}

void SendDxfInitData(const DxfInitData& data) {
  if (!LibraryBound()) return;
  qx().PUTINITDATA(data.reals.data(), data.flags.data());
}

int32_t get_inifile(MainSettings& settings, const QWidget* form) {
  try {
    AppSettings store;
    settings.dxf = ReadDxfInitData(store);
    SendDxfInitData(settings.dxf);

    ResultWindowSettings& result = settings.result;
    for (const TxtKey& entry : kTxtKeys) {
      const QString key = QLatin1String(entry.key), defaultText = QLatin1String(entry.defaultText);
      switch (entry.held) {
        case Held::Real: result.*entry.real = static_cast<float>(store.number(kSectionTxtEditor, key, defaultText)); break;
        case Held::Whole: result.*entry.whole = store.wholeNumber(kSectionTxtEditor, key, defaultText); break;
        case Held::Short: result.*entry.shortValue = Whole16(store.wholeNumber(kSectionTxtEditor, key, defaultText)); break;
        case Held::YesNo: result.*entry.yesNo = store.switchIsYes(kSectionTxtEditor, key, defaultText); break;
        case Held::PageRows: settings.pageRowsText = store.text(kSectionTxtEditor, key, defaultText); break;
      }
    }
    if (result.TextFontSize <= 0) result.TextFontSize = 100;

    ReadRect(store, kSectionMdiForm, settings.MainWindowRect);
    settings.treeMode = store.wholeNumber(kSectionTreeview, QStringLiteral("Switch"), QStringLiteral("1"));
    ReadRect(store, kSectionTreeview, settings.TreeViewRect);
  } catch (...) {
    ReportError(RunTimeError::current(), form, QStringLiteral("get_inifile"));
  }
  return 0;
}

int32_t put_inifile(const MainSettings& settings, int32_t treeViewMode, const QString& pageRows, const QWidget* form) {
  try {
    AppSettings store;
    const ResultWindowSettings& result = settings.result;
    for (const TxtKey& entry : kTxtKeys) {
      const QString key = QLatin1String(entry.key);
      switch (entry.held) {
        case Held::Real: store.setText(kSectionTxtEditor, key, ShortestText(result.*entry.real)); break;
        case Held::Whole: store.setText(kSectionTxtEditor, key, QString::number(result.*entry.whole)); break;
        case Held::Short: store.setText(kSectionTxtEditor, key, QString::number(result.*entry.shortValue)); break;
        case Held::YesNo: store.setSwitch(kSectionTxtEditor, key, result.*entry.yesNo); break;
        case Held::PageRows: store.setText(kSectionTxtEditor, key, pageRows); break;
      }
    }
    WriteRect(store, kSectionMdiForm, settings.MainWindowRect, PlainText);
    store.setText(kSectionTreeview, QStringLiteral("Switch"), SignedText(treeViewMode));
    WriteRect(store, kSectionTreeview, settings.TreeViewRect, SignedText);
    // A file that cannot be written stays as it was, and the user is told.
    store.sync();
    if (!store.writtenOk()) throw RunTimeError::of(RunTimeError::kPathFileAccess);
  } catch (...) {
    ReportError(RunTimeError::current(), form, QStringLiteral("put_inifile"));
  }
  return 0;
}

}  // namespace qxgui
