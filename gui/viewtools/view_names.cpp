/*
 * Converts names between text and the store's fixed-size bytes and finds entries by name. Both
 * lookups number entries from 1 and give -999 for an unknown name; FindViewItem reads the whole
 * store on each call, while ViewNameIndex reads it once.
 */
#include "viewtools/view_names.h"

#include <QByteArray>

#include <algorithm>

#include "foundation/byte_text.h"
#include "foundation/call_layer.h"
#include "foundation/messages.h"
#include "foundation/utilities.h"

namespace qxgui {
namespace {

constexpr int16_t kNotFound = -999;


QString NameOf(const PlotLineTable& t, int32_t i) { return NameText(t.LineName(i)); }

}  // namespace

QString TrimmedName(const QString& name) {
  int16_t length = 0;
  return TrimToBytes(name, length);
}

// The size is passed explicitly because the bytes need not end in a zero.
QString NameText(const LineNameBytes& bytes) { return fromAnsi(QByteArray(bytes.data(), int(bytes.size()))); }

LineNameBytes NameBytes(const QString& name) {
  LineNameBytes bytes;
  const QByteArray fitted = FitAnsi(TrimmedName(name), kNameBytes);
  // Reads the full size of bytes, so FitAnsi has to fill short names up.
  std::copy_n(fitted.constData(), bytes.size(), bytes.begin());
  return bytes;
}

QStringList ViewNameList() {
  const PlotLineTable& t = PlotLines();
  QStringList names;
  names.reserve(t.LineCount);
  for (int32_t i = 1; i <= t.LineCount; ++i) names << NameOf(t, i);
  return names;
}

int16_t FindViewItem(const QString& name) {
  const QStringList names = ViewNameList();
  int16_t index = kNotFound;
  FindViewNameIndex(index, name, names, int(names.size()));
  return index;
}

// A snapshot: later changes to the store do not reach it. Indexes are 16-bit, so entries past
// 32767 are left out.
ViewNameIndex::ViewNameIndex() {
  const PlotLineTable& t = PlotLines();
  first_.reserve(t.LineCount);
  // Walked from the end: a name's first entry is the last one inserted.
  for (int32_t i = std::min<int32_t>(t.LineCount, INT16_MAX); i >= 1; --i) first_.insert(TrimmedName(NameOf(t, i)), int16_t(i));
}

int16_t ViewNameIndex::find(const QString& name) const { return first_.value(TrimmedName(name), kNotFound); }

}  // namespace qxgui
