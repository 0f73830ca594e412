/*
 * Keeps the recently opened files as numbered settings entries and mirrors them in menu actions
 * handed in from outside. setMenuNum has to run first, then setMnuObject supplies the separator
 * and the items, and the section and key names must be set too. RecentFileReplace changes only the
 * settings; the new order reaches the menu when RecentFileVisible runs. SelectPath reads the
 * settings, because a caption may be shortened.
 */
#include "mainwindow/cls_recent_file.h"

#include <QAction>
#include <QFileInfo>

#include "foundation/error_log.h"
#include "foundation/run_time_error.h"
#include "foundation/settings.h"

namespace qxgui {

namespace {

// A menu caption shows "&" only when it is doubled.
QString MenuText(const QString& caption) {
  QString text = caption;
  return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

}  // namespace

// A positive menuNum_ also means that setMenuNum has allocated the slots, so methods that test
// this first can index items_ up to menuNum_ without a range check.
bool clsRecentFile::IsConfigured() const {
  return menuNum_ > 0 && !AppKey.trimmed().isEmpty() && !SectionKey.trimmed().isEmpty() &&
         !valueKey_.trimmed().isEmpty();
}

void clsRecentFile::setMenuNum(int16_t count) {
  menuNum_ = count;
  // Drops the actions set before, so setMnuObject has to follow. A count of 4 gives 6 slots, 0 to
  // 5.
  items_.clear();
  if (count > 0) items_.resize(static_cast<size_t>(count) + 2);
}

QAction* clsRecentFile::MnuObject(int16_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= items_.size()) throw RunTimeError::of(RunTimeError::kSubscript);
  return items_[static_cast<size_t>(index)];
}

void clsRecentFile::setMnuObject(int16_t index, QAction* item) {
  if (index < 0 || static_cast<size_t>(index) >= items_.size()) throw RunTimeError::of(RunTimeError::kSubscript);
  if (index > menuNum_) return;
  items_[static_cast<size_t>(index)] = item;
}

QString clsRecentFile::ShortenPath(const QString& path) const {
  // Positions count from 1 as the menu captions were always cut: the root
  // with its "/", then "...", then the trailing folders that fit.
  const QChar slash = QLatin1Char('/');
  // Without a "/" both p1 and pos are 0 and the path comes back whole.
  const int p1 = static_cast<int>(path.indexOf(slash)) + 1;
  const QString head = path.left(p1);
  QString text = path;
  int pos = static_cast<int>(text.indexOf(slash, p1)) + 1;
  while (text.size() > MaxCaptionLength && pos > 0) {
    // "/home/user/data/x" has p1 1 and pos 6 and would become "/.../user/data/x". The loop also
    // ends when no "/" is left, so a long file name can still exceed the limit.
    text = head + QStringLiteral("...") + text.mid(pos - 1);
    // The "/" right after "..." is skipped: the next pass cuts the next folder.
    pos = static_cast<int>(text.indexOf(slash, p1 + 4)) + 1;
  }
  return text;
}

QString clsRecentFile::Caption(const QString& path) const { return ShortenCaptions ? ShortenPath(path) : path; }

void clsRecentFile::RecentFileVisible() {
  if (!IsConfigured()) return;
  AppSettings settings;
  if (settings.text(SectionKey, EntryKey(1)).isEmpty()) return;
  QAction* separator = items_[0];
  if (separator) separator->setVisible(false);
  // Entries are read by their key: a listing of the section is sorted by
  // name, which would put RecentFile10 before RecentFile2.
  for (int n = 1; n <= menuNum_; ++n) {
    const QString path = settings.text(SectionKey, EntryKey(n));
    if (path.isEmpty()) continue;
    if (!QFileInfo(path).isFile()) continue;
    QAction* item = items_[static_cast<size_t>(n)];
    if (!item) continue;
    item->setText(MenuText(Caption(path)));
    item->setVisible(true);
    if (separator) separator->setVisible(true);
  }
}

void clsRecentFile::RecentFileReplace() {
  if (!IsConfigured()) return;
  // Compared in the form RecentFileVisible gives the items: shortened, with "&" doubled.
  const QString sought = MenuText(Caption(FILENAME));
  int last = menuNum_ - 1;
  for (int k = 1; k <= menuNum_; ++k) {
    QAction* item = items_[static_cast<size_t>(k)];
    if (item && item->text() == sought) {
      last = k - 1;
      break;
    }
  }
  AppSettings settings;
  // An entry that already names its file keeps its line as it stands.
  const auto enter = [this, &settings](int n, const QString& path) {
    settings.writeChanged(SectionKey, EntryKey(n), path, settings.text(SectionKey, EntryKey(n)));
  };
  // Runs downwards so that each entry is copied before it is overwritten. With 4 items and the
  // file found at item 3, last is 2: entry 2 goes to 3, 1 to 2, and 4 stays. For a new file last
  // is 3 and the old entry 4 drops out.
  for (int n = last; n >= 1; --n) {
    const QString path = settings.text(SectionKey, EntryKey(n));
    if (!path.isEmpty()) enter(n + 1, path);
  }
  enter(1, FILENAME);
  settings.sync();
}

QString clsRecentFile::SelectPath(int16_t index) const {
  if (index > menuNum_ || index <= 0) return {};
  AppSettings settings;
  return settings.text(SectionKey, EntryKey(index));
}

void clsRecentFile::RecentFileRemove() {
  if (!IsConfigured()) return;
  if (items_[0]) items_[0]->setVisible(false);
  AppSettings settings;
  for (int i = 1; i <= menuNum_; ++i) {
    settings.remove(SectionKey, EntryKey(i));
    if (QAction* item = items_[static_cast<size_t>(i)]) {
      item->setText(QString());
      item->setVisible(false);
    }
  }
  settings.sync();
}

void clsRecentFile::RecentFileDelete() {
  AppSettings settings;
  settings.removeSection(SectionKey);
  settings.sync();
  for (int i = 1; i <= menuNum_ && static_cast<size_t>(i) < items_.size(); ++i)
    if (QAction* item = items_[static_cast<size_t>(i)]) item->setText(QString());
  if (!items_.empty() && items_[0]) items_[0]->setVisible(true);
}

}  // namespace qxgui
