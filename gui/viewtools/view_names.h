#pragma once
// The names of the plan view's line store, as the tools look items up in it:
// entry i (from 1) of the store, its 5-character name; a name is found by
// its first 5 bytes without trailing blanks (FindViewNameIndex).
#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>

#include "planview/plot_line_table.h"

namespace qxgui {

// A name without its trailing blanks (TrimToBytes).
QString TrimmedName(const QString& name);
// A 5-byte name of the store as text, and a text as such a name (trimmed,
// cut or blank-filled to 5 bytes).
QString NameText(const LineNameBytes& bytes);
LineNameBytes NameBytes(const QString& name);

// The store's names 1 .. LineCount, 5 characters each.
QStringList ViewNameList();
// FindViewNameIndex over the store: the first entry of the name, -999 when none.
int16_t FindViewItem(const QString& name);

// The same lookup for many names at once: the store's names read once.
class ViewNameIndex {
 public:
  ViewNameIndex();
  int16_t find(const QString& name) const;

 private:
  QHash<QString, int16_t> first_;
};

}  // namespace qxgui
