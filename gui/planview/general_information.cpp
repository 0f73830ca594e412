#include "planview/general_information.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QScopeGuard>
#include <QHash>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

#include "foundation/byte_text.h"
#include "foundation/call_layer.h"
#include "foundation/error_log.h"
#include "foundation/library_binding.h"
#include "foundation/product.h"
#include "foundation/run_time_error.h"
#include "foundation/runtime.h"
#include "planview/display_items.h"
#include "planview/plan_view_state.h"

namespace qxgui {
namespace {

constexpr int kKeyBytes = 5;
constexpr int kValueBytes = 15;
constexpr int32_t kRealEntry = 1;
constexpr int32_t kTextEntry = 2;

// One entry as it is stored: a real, or a text of 15 bytes.
struct EntryValue {
  double number = 0;
  QString text;
};

// One key of the table: its type, how the view's value is stored, how a
// stored value is loaded, and the default when the data set lacks the key.
struct Entry {
  const char* key;
  int32_t type;
  std::function<EntryValue()> store;
  std::function<void(const EntryValue&)> load;
  std::function<void()> absent;
};

// Nearest whole number (halves to the even one) of 16 bits.
int16_t Whole16(double value) {
  const int32_t whole = CInt(value);
  if (whole < std::numeric_limits<int16_t>::min() || whole > std::numeric_limits<int16_t>::max())
    throw RunTimeError::of(RunTimeError::kOverflow);
  return int16_t(whole);
}

QString DecimalText(double value) { return QString::number(value, 'g', 15); }

// "4.20.0011" -> 4 + 20 x 0.01 + 11 x 0.000001; a missing part adds nothing.
double VersionValue(const QString& text) {
  const QStringList parts = text.trimmed().split(QLatin1Char('.'));
  const double weights[3] = {1, 0.01, 0.000001};
  double value = 0;
  for (int i = 0; i < 3 && i < parts.size(); ++i) value += Val(parts[i]) * weights[i];
  return value;
}

// The display items of the data set's image-view flags while its general
// information is read, where it holds flags of its own: an item that the
// general information lacks is the one they hold.
std::optional<DisplayItems>& HeldViewFlags() {
  static std::optional<DisplayItems> held;
  return held;
}

// The entries in the order they are stored.
std::vector<Entry> Entries() {
  PlanViewState& s = PlanView();
  DisplayItems& d = ViewItems();
  std::vector<Entry> e;
  auto text = [](QString t) { return EntryValue{0, std::move(t)}; };
  auto real = [](double v) { return EntryValue{v, QString()}; };
  // A switch of the display items, kept as a real.
  const auto item = [&d](auto DisplayItems::*field, auto fallback) {
    return [&d, field, fallback] { d.*field = HeldViewFlags() ? *HeldViewFlags().*field : fallback; };
  };
  auto sw = [&](const char* key, int16_t DisplayItems::*field, int16_t fallback) {
    e.push_back({key, kRealEntry, [&d, field, real] { return real(d.*field); },
                 [&d, field](const EntryValue& v) { d.*field = Whole16(v.number); }, item(field, fallback)});
  };
  auto size = [&](const char* key, float DisplayItems::*field, float fallback) {
    e.push_back({key, kRealEntry, [&d, field, real] { return real(d.*field); },
                 [&d, field](const EntryValue& v) { d.*field = float(v.number); }, item(field, fallback)});
  };
  auto planReal = [&](const char* key, double& field) {
    e.push_back({key, kRealEntry, [&field, real] { return real(field); },
                 [&field](const EntryValue& v) { field = v.number; }, [&field] { field = 0; }});
  };
  auto planSingle = [&](const char* key, float& field) {
    e.push_back({key, kRealEntry, [&field, real] { return real(field); },
                 [&field](const EntryValue& v) { field = float(v.number); }, [&field] { field = 0; }});
  };
  auto wholeText = [&](const char* key, auto& field) {
    e.push_back({key, kTextEntry, [&field, text] { return text(QString::number(field)); },
                 [&field](const EntryValue& v) { field = decltype(+field)(CInt(Val(v.text))); },
                 [&field] { field = 0; }});
  };
  auto realText = [&](const char* key, double& field) {
    e.push_back({key, kTextEntry, [&field, text] { return text(DecimalText(field)); },
                 [&field](const EntryValue& v) { field = Val(v.text); }, [&field] { field = 0; }});
  };
  auto prefix = [&](const char* key, QString DisplayItems::*field, const QString& fallback) {
    e.push_back({key, kTextEntry, [&d, field, text] { return text(d.*field); },
                 [&d, field](const EntryValue& v) { d.*field = v.text; }, item(field, fallback)});
  };

  wholeText("17", s.DxfTarget);
  e.push_back({"15", kTextEntry, [&s, text] { return text(s.PaperSize.left(2)); },
               [&s](const EntryValue& v) { s.PaperSize = v.text.left(2); },
               [&s] { s.PaperSize = QStringLiteral("A1"); }});
  e.push_back({"16", kTextEntry, [&s, text] { return text(QString::number(s.StopsExact ? -1 : 0)); },
               [&s](const EntryValue& v) { s.StopsExact = Val(v.text) != 0 ? -1 : 0; }, [&s] { s.StopsExact = 0; }});
  wholeText("1", s.AxisSign);
  planReal("2", s.FrameX0);
  planReal("3", s.FrameY0);
  planReal("4", s.FrameAngle);
  planReal("5", s.LipXMin);
  planReal("6", s.LipYMin);
  planReal("7", s.LipXMax);
  planReal("8", s.LipYMax);
  wholeText("9", s.LipFrameMode);
  realText("10", s.HScrollPos);
  realText("11", s.VScrollPos);
  planSingle("12", s.BaseScale);
  planSingle("13", s.ViewScale);
  planReal("14", s.ViewRotation);
  // The data set always records its frame as fixed; the running view counts
  // it as not fixed from the moment it is stored.
  e.push_back({"31", kTextEntry,
               [&s, text] {
                 s.FrameFixed = 1;
                 EntryValue v = text(QStringLiteral("1"));
                 s.FrameFixed = 0;
                 return v;
               },
               [&s](const EntryValue& v) { s.FrameFixed = Whole16(Val(v.text)); }, [&s] { s.FrameFixed = 0; }});
  e.push_back({"32", kTextEntry, [text] { return text(ExeVersion().remove(QLatin1Char(' '))); },
               [&s](const EntryValue& v) { s.SettingsVersion = VersionValue(v.text); },
               [&s] { s.SettingsVersion = 0; }});
  planSingle("21", s.WinXMin);
  planSingle("22", s.WinXMax);
  planSingle("23", s.WinYMin);
  planSingle("24", s.WinYMax);
  planReal("25", s.ViewCentreX);
  planReal("26", s.ViewCentreY);
  sw("DSPL", &DisplayItems::mLineEntity, 1);
  sw("DSPLN", &DisplayItems::mLineName, 1);
  sw("DSPHL", &DisplayItems::mhiLine, 0);
  sw("DSPC", &DisplayItems::mCrossEntity, 1);
  sw("DSPCN", &DisplayItems::mCrossName, 1);
  sw("DSPHC", &DisplayItems::mhiCross, 0);
  sw("DSPKM", &DisplayItems::mKugiriMark, 1);
  size("DSPKR", &DisplayItems::mKugiriRadius, 2.0f);
  sw("DSPDM", &DisplayItems::mDistanceMark, 0);
  size("DSPDR", &DisplayItems::mDistanceRadius, 1.0f);
  sw("DSPSN", &DisplayItems::mStationNumber, 0);
  // The six-letter keys live under their first five letters.
  sw("DSPFL", &DisplayItems::mFlag, 0);
  sw("DSPCO", &DisplayItems::mCoordinates, 1);
  size("DSPHI", &DisplayItems::mHikidasiLeng, 50.0f);
  sw("PFXLF", &DisplayItems::mPfLine_Visible, 0);
  sw("PFXCF", &DisplayItems::mPfCros_Visible, 0);
  prefix("PFXLN", &DisplayItems::mPrefix_Line, QStringLiteral("ﾗｲﾝ"));
  prefix("PFXCN", &DisplayItems::mPrefix_Cros, QStringLiteral("ｸﾛｽ"));
  return e;
}

// The reader takes "1" before "16" and the scales before the scroll positions.
const char* const kReadOrder[] = {"17", "15", "1",  "16", "2",  "3",  "4",  "5",  "6",  "7",  "8",
                                  "9",  "12", "13", "14", "10", "11", "31", "32", "21", "22", "23",
                                  "24", "25", "26"};

const Entry& Find(const std::vector<Entry>& entries, const char* key) {
  for (const Entry& entry : entries)
    if (qstrcmp(entry.key, key) == 0) return entry;
  throw RunTimeError::of(RunTimeError::kOverflow);
}

void ReadEntry(const Entry& entry) {
  TextArg key(QString::fromLatin1(entry.key), kKeyBytes);
  TextArg value(kValueBytes);
  int32_t kind = entry.type;
  double number = 0;
  if (qx().GETGENERALINFORMATION(key.data(), &kind, &number, value.data()) < 0) {
    entry.absent();
    return;
  }
  entry.load(EntryValue{number, value.text(kValueBytes)});
}

// The keys of the view's placement: where the view stands and at what
// scale, and the frame it was fitted in.
bool PlacementKey(QByteArrayView key) {
  static const QByteArrayList keys = {"2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10", "11",
                                      "12", "13", "14", "21", "22", "23", "24", "25", "26", "31"};
  for (const QByteArray& placement : keys)
    if (key == placement) return true;
  return false;
}

}  // namespace

ViewPlacement KeepViewPlacement() {
  ViewPlacement view;
  for (const Entry& entry : Entries()) {
    if (!PlacementKey(QByteArray(entry.key))) continue;
    const EntryValue v = entry.store();
    view.keys << QByteArray(entry.key);
    view.numbers << (entry.type == kRealEntry ? v.number : 0);
    view.texts << (entry.type == kTextEntry ? v.text.toLatin1() : QByteArray());
  }
  return view;
}

namespace {

std::optional<ViewPlacement>& LastFittingPlacement() {
  static std::optional<ViewPlacement> kept;
  return kept;
}

}  // namespace

void NoteFittingPlacement(const ViewPlacement& view) { LastFittingPlacement() = view; }

const ViewPlacement* FittingPlacement() { return LastFittingPlacement() ? &*LastFittingPlacement() : nullptr; }

void ForgetFittingPlacement() { LastFittingPlacement().reset(); }

namespace {

struct PlacementRead {
  std::optional<ViewPlacement> read, opened;
  bool awaitingDrawing = false;
};

PlacementRead& HeldPlacement() {
  static PlacementRead held;
  return held;
}

// The placement as the running view has it, the view's frame left as it
// counts it (storing "31" would count it as not fixed).
ViewPlacement RunningPlacement() {
  PlanViewState& s = PlanView();
  const int16_t fixed = s.FrameFixed;
  ViewPlacement view = KeepViewPlacement();
  s.FrameFixed = fixed;
  return view;
}

bool SamePlacement(const ViewPlacement& a, const ViewPlacement& b) {
  return a.keys == b.keys && a.numbers == b.numbers && a.texts == b.texts;
}

}  // namespace

void NotePlacementAsRead() {
  PlacementRead& held = HeldPlacement();
  held = PlacementRead();
  // Only a placement that the opening takes over as it stands: a data set
  // without one (or with a frame not fixed) is placed anew and stores that.
  const PlanViewState& s = PlanView();
  constexpr double kNoScale = 1e-6;
  if (s.FrameFixed != 1 || std::fabs(s.ViewScale) < kNoScale) return;
  held.read = RunningPlacement();
  held.awaitingDrawing = true;
}

void NotePlacementAsOpened(int16_t mode) {
  PlacementRead& held = HeldPlacement();
  if (!held.awaitingDrawing) return;
  held.awaitingDrawing = false;
  const PlanViewState& s = PlanView();
  if (mode == 0 && s.ViewFitsNothing == 0 && s.ViewTooLarge == 0)
    held.opened = RunningPlacement();
  else
    held.read.reset();
}

void ForgetPlacementAsRead() { HeldPlacement() = PlacementRead(); }

void PutViewPlacement(const ViewPlacement& view) {
  try {
    const std::vector<Entry> entries = Entries();
    for (qsizetype i = 0; i < view.keys.size(); ++i) {
      const Entry& entry = Find(entries, view.keys[i].constData());
      TextArg key(QString::fromLatin1(entry.key), kKeyBytes);
      int32_t kind = entry.type;
      double number = view.numbers[i];
      TextArg value(QString::fromLatin1(view.texts[i]), kValueBytes);
      qx().PUTGENERALINFORMATION(key.data(), &kind, &number, value.data());
    }
  } catch (...) {
    ReportError(RunTimeError::current(), nullptr, QStringLiteral("LINEINFO/PutViewPlacement"));
  }
}

void LoadViewPlacement(const ViewPlacement& view) {
  try {
    const std::vector<Entry> entries = Entries();
    for (qsizetype i = 0; i < view.keys.size(); ++i)
      Find(entries, view.keys[i].constData()).load(EntryValue{view.numbers[i], QString::fromLatin1(view.texts[i])});
  } catch (...) {
    ReportError(RunTimeError::current(), nullptr, QStringLiteral("LINEINFO/LoadViewPlacement"));
  }
}

void KeepScrollPositions(const ViewPlacement& view) {
  try {
    const std::vector<Entry> entries = Entries();
    for (qsizetype i = 0; i < view.keys.size(); ++i)
      if (view.keys[i] == "10" || view.keys[i] == "11")
        Find(entries, view.keys[i].constData()).load(EntryValue{0, QString::fromLatin1(view.texts[i])});
  } catch (...) {
    ReportError(RunTimeError::current(), nullptr, QStringLiteral("LINEINFO/KeepScrollPositions"));
  }
}

QByteArray WithoutViewPlacement(const QByteArray& dataFile) {
  // "%GIF " (A5), the key (A5), the kind (I5), the value (A15). The lines
  // are looked at where they lie and copied in runs: a step of a data set
  // of some thousand lines compares two of them at every change.
  constexpr qsizetype kKeyEnd = 5 + kKeyBytes;
  const QByteArrayView file(dataFile);
  QByteArray kept;
  kept.reserve(dataFile.size());
  qsizetype from = 0, runStart = 0;
  while (from < file.size()) {
    qsizetype end = file.indexOf('\n', from);
    end = end < 0 ? file.size() : end + 1;
    const QByteArrayView line = file.sliced(from, end - from);
    if (line.startsWith("%GIF ") &&
        PlacementKey(line.sliced(5, std::min<qsizetype>(kKeyBytes, line.size() - 5)).trimmed())) {
      kept.append(file.sliced(runStart, from - runStart));
      kept.append(line.first(std::min<qsizetype>(kKeyEnd, line.size())));
      runStart = end;
    }
    from = end;
  }
  kept.append(file.sliced(runStart, file.size() - runStart));
  return kept;
}

namespace {

// The lines of a data file as a step compares them, one by one where they
// lie (split at their line ends, nothing copied): a placement line stands
// as its key, and the drawing entries go aside by their name (columns 6-10,
// the last of a name counts), to be matched once the rest has been.
class ComparedLines {
 public:
  explicit ComparedLines(const QByteArray& data) : file_(data) {}

  // The next line that is no drawing entry; false at the file's end.
  bool next(QByteArrayView& line) {
    while (!done_) {
      const qsizetype end = file_.indexOf('\n', from_);
      line = file_.sliced(from_, (end < 0 ? file_.size() : end) - from_);
      done_ = end < 0;
      from_ = end + 1;
      if (line.startsWith("%ATRI")) {
        entries_.insert(line.sliced(5, std::clamp<qsizetype>(line.size() - 5, 0, kKeyBytes)), line);
        continue;
      }
      if (line.startsWith("%GIF ") &&
          PlacementKey(line.sliced(5, std::min<qsizetype>(kKeyBytes, line.size() - 5)).trimmed()))
        line = line.first(std::min<qsizetype>(5 + kKeyBytes, line.size()));
      return true;
    }
    return false;
  }
  const QHash<QByteArrayView, QByteArrayView>& entries() const { return entries_; }

 private:
  QByteArrayView file_;
  qsizetype from_ = 0;
  bool done_ = false;
  QHash<QByteArrayView, QByteArrayView> entries_;
};

}  // namespace

bool SameDataSet(const QByteArray& a, const QByteArray& b) {
  // The drawing entries by their name, the rest in order. An entry's kind
  // (columns 21-22) is none of the data: the library renews it at every
  // read, drawing and calculation from the block it calculated last (a
  // bridge's lines are lines only once their block is calculated). Both
  // files are walked side by side, so that a change is told at its first
  // line without the rest of either being looked at.
  if (a == b) return true;
  constexpr qsizetype kKindColumn = 20;
  constexpr qsizetype kKindWidth = 2;
  const auto sameEntry = [](QByteArrayView p, QByteArrayView q) {
    if (p.size() != q.size()) return false;
    if (p.size() < kKindColumn + kKindWidth) return p == q;
    return p.first(kKindColumn) == q.first(kKindColumn) &&
           p.sliced(kKindColumn + kKindWidth) == q.sliced(kKindColumn + kKindWidth);
  };
  ComparedLines x(a), y(b);
  QByteArrayView p, q;
  while (true) {
    const bool more = x.next(p);
    if (more != y.next(q)) return false;
    if (!more) break;
    if (p != q) return false;
  }
  for (auto it = x.entries().cbegin(); it != x.entries().cend(); ++it) {
    const auto other = y.entries().constFind(it.key());
    if (other != y.entries().cend() && !sameEntry(other.value(), it.value())) return false;
  }
  return true;
}

void write_generalinformation() {
  try {
    for (const Entry& entry : Entries()) {
      TextArg key(QString::fromLatin1(entry.key), kKeyBytes);
      const EntryValue v = entry.store();
      int32_t kind = entry.type;
      double number = entry.type == kRealEntry ? v.number : 0;
      TextArg value(entry.type == kTextEntry ? v.text : QString(), kValueBytes);
      qx().PUTGENERALINFORMATION(key.data(), &kind, &number, value.data());
    }
    // A view that stands where the opening placed it stores the placement
    // as the data file held it.
    const PlacementRead& held = HeldPlacement();
    if (held.read && held.opened && SamePlacement(RunningPlacement(), *held.opened)) PutViewPlacement(*held.read);
    PlanViewState& s = PlanView();
    qx().PUTLINEDRAWMODE(&s.DrawStopLines, &s.DrawStopCrosses);
  } catch (...) {
    ReportError(RunTimeError::current(), nullptr, QStringLiteral("LINEINFO/write_generalinformation"));
  }
}

void read_generalinformation() {
  try {
    PlanViewState& s = PlanView();
    qx().GETLINEDRAWMODE(&s.DrawStopLines, &s.DrawStopCrosses);
    // A data file that holds image-view flags but not the view's entries
    // shows what the flags hold, the data set's own; without flags of its
    // own (the library's stand in) it shows what a data set without the
    // entries shows.
    HeldViewFlags().reset();
    if (TakeStoredViewFlags()) {
      DisplayItems absent;
      ResetDisplayItems(absent);
      absent.mStationNumber = 0;
      HeldViewFlags() = WithStoredViewFlags(absent);
    }
    const auto done = qScopeGuard([] { HeldViewFlags().reset(); });
    const std::vector<Entry> entries = Entries();
    for (const char* key : kReadOrder) ReadEntry(Find(entries, key));
    for (const Entry& entry : entries) {
      if (QByteArray(entry.key).size() > 2) ReadEntry(entry);
    }
    NoteViewItemsRead();
  } catch (...) {
    ReportError(RunTimeError::current(), nullptr, QStringLiteral("LINEINFO/read_generalinformation"));
  }
}

}  // namespace qxgui
