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

// A line of a settings file that the store cannot read as a key with its
// value on that line: one without "=" outside quotes (the store passes over
// it, and leaves it out when it next writes the file), or one whose open
// quote or closing backslash carries its value on into the lines below.
struct UnreadableSettingsLine {
  int number = 0;       // in the file, from 1
  QByteArray text;      // as written, without its line end
  QString section;      // the section it stands in; "General" before the first
  QString key;          // the name it begins with, up to "=", ";" or a blank
  bool runsOn = false;  // its value would take in the lines below
};
// The unreadable lines of a settings file's bytes, in file order. The lines
// end at CR LF, LF or a lone CR.
QList<UnreadableSettingsLine> UnreadableSettingsLines(const QByteArray& file);
// The bytes without their unreadable lines: every value that is left ends
// at its own line's end.
QByteArray WithoutUnreadableLines(const QByteArray& file);
// A file as the store wrote it, with the lines put back at the end of their
// sections (a section the file lacks is added); a line that runs on goes
// back behind ";", as a comment, so that it takes in no line below it.
QByteArray WithLinesPutBack(const QByteArray& written, const QList<UnreadableSettingsLine>& lines);

class AppSettings {
 public:
  AppSettings();
  // A store over another INI file than the user's settings (a copy of them).
  explicit AppSettings(const QString& iniFile);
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
