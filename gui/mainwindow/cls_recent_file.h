#pragma once
// The list of the data files opened last, kept in the settings section
// "QX_RFILE" as RecentFile1 .. RecentFileN (entry 1 the most recent) and shown
// in the File menu's items mnuFr(1) .. mnuFr(N) below the separator mnuFr(0).
// Long paths are shown shortened to their root, "..." and as many trailing
// folders as fit in 45 characters.
#include <QPointer>
#include <QString>

#include <cstdint>
#include <vector>

class QAction;

namespace qxgui {

class clsRecentFile {
 public:
  clsRecentFile() = default;

  QString AppKey;
  QString SectionKey;
  // The full path that RecentFileReplace enters.
  QString FILENAME;

  // The short form of a path: this system has no separate short names, so
  // the path as it stands.
  QString PathElippsB(const QString& path) const { return path; }
  // Removes the whole section; the file items lose their captions, the
  // separator is shown.
  void RecentFileDelete();
  // Fills and shows the items of the stored files that exist.
  void RecentFileVisible();
  // Removes the entries one by one and hides the items.
  void RecentFileRemove();
  // Enters FILENAME as the most recent file.
  void RecentFileReplace();
  // The stored path of item index (1 .. MenuNum); empty otherwise.
  QString SelectPath(int16_t index) const;

  QString ValueKey() const { return valueKey_; }
  void setValueKey(const QString& key) { valueKey_ = key; }
  int16_t MenuNum() const { return menuNum_; }
  // Allocates the item list 0 .. MenuNum + 1 (for values above 0).
  void setMenuNum(int16_t count);
  // Item index, 0 the separator. An index outside the allocated list raises
  // RunTimeError 9; a set above MenuNum is ignored.
  QAction* MnuObject(int16_t index) const;
  void setMnuObject(int16_t index, QAction* item);

  // The caption of a path: shortened at "/" to MaxCaptionLength characters.
  QString ShortenPath(const QString& path) const;

 private:
  bool IsConfigured() const;
  QString Caption(const QString& path) const;
  QString EntryKey(int n) const { return valueKey_ + QString::number(n); }

  QString valueKey_;
  int16_t menuNum_ = 0;
  std::vector<QPointer<QAction>> items_;
  bool ShortenCaptions = true;
  int16_t MaxCaptionLength = 45;
};

}  // namespace qxgui
