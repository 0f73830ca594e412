#pragma once
// The per-user settings of QUIMBLEX: one INI store (organisation and
// application "QUIMBLEX") with the sections and keys the forms name. Every
// value is a text; the readers below turn it into a number or a switch the
// way the reader of that section does. The settings editor uses this class too.
#include <QSettings>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

namespace qxgui {

// Section names.
inline const QString kSectionLimit = QStringLiteral("Limit");
inline const QString kSectionDxf = QStringLiteral("DXF");
inline const QString kSectionTxtEditor = QStringLiteral("TxtEditor");
inline const QString kSectionMdiForm = QStringLiteral("MDIForm");
inline const QString kSectionTreeview = QStringLiteral("Treeview");
inline const QString kSectionRecentFiles = QStringLiteral("QX_RFILE");

class AppSettings {
 public:
  AppSettings();
  ~AppSettings();
  AppSettings(const AppSettings&) = delete;
  AppSettings& operator=(const AppSettings&) = delete;

  // The stored text of a key, or the default when the key is absent.
  QString text(const QString& section, const QString& key, const QString& defaultText = {}) const;
  void setText(const QString& section, const QString& key, const QString& value);
  bool contains(const QString& section, const QString& key) const;
  void remove(const QString& section, const QString& key);
  void removeSection(const QString& section);
  QStringList keys(const QString& section) const;

  // The leading number of the text (empty or no number: 0).
  double number(const QString& section, const QString& key, const QString& defaultText) const;
  // The leading number rounded half to even; RunTimeError 6 when it does not fit 32 bits.
  int32_t wholeNumber(const QString& section, const QString& key, const QString& defaultText) const;

  // A switch that is on when its text begins with "yes" in any case,
  // whatever follows (a leading blank makes it off).
  bool switchBeginsYes(const QString& section, const QString& key, const QString& defaultText) const;
  // A switch that is on when its text, trimmed of blanks, equals "yes" in any case.
  bool switchIsYes(const QString& section, const QString& key, const QString& defaultText) const;
  // Writes a switch as "Yes" or "No".
  void setSwitch(const QString& section, const QString& key, bool on);

  // The keys among those named that a line of the settings file names in the
  // section but that the store could not read (a line it found malformed):
  // they read as absent, so their defaults hold.
  QStringList unreadableKeys(const QString& section, const QStringList& keys) const;

  // Writes pending changes to the file.
  void sync();
  // False when the last sync could not write the file.
  bool writtenOk() const;
  // The file behind the store.
  QString fileName() const;

  static bool beginsYes(const QString& text);
  static bool isYes(const QString& text);

 private:
  std::unique_ptr<QSettings> settings_;
};

}  // namespace qxgui
