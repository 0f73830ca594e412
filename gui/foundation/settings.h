#pragma once
// The per-user settings of QUIMBLEX: one INI file (organisation and
// application "QUIMBLEX") with the sections and keys the forms name. Every
// value is a text; the readers below turn it into a number or a switch the
// way the reader of that section does. The settings editor uses this class too.
//
// The file is read and written line by line. A key's value ends at its own
// line's end: an open quote or a closing backslash never takes in the lines
// below. Writing changes only the lines of the keys whose value changed, in
// place; a new key goes at the end of its section, a new section at the end
// of the file. Every other line (comments, lines that cannot be read, keys
// no form knows) stays byte for byte where it stands. Ordinary lines are
// those QSettings reads and writes: the same sections, keys and escaping.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <cstdint>

class QLineEdit;

namespace qxgui {

// Section names.
inline const QString kSectionLimit = QStringLiteral("Limit");
inline const QString kSectionDxf = QStringLiteral("DXF");
inline const QString kSectionTxtEditor = QStringLiteral("TxtEditor");
inline const QString kSectionMdiForm = QStringLiteral("MDIForm");
inline const QString kSectionTreeview = QStringLiteral("Treeview");
inline const QString kSectionRecentFiles = QStringLiteral("QX_RFILE");

// The ten numbers of the section "DXF" (CellParam1..5, TextParam1..5) go to
// the library as the cell and text sizes of its drawings. The library takes
// none of magnitude 1e15 or more, where the positions it adds up from them
// leave the fields of a drawing, nor one that its 10-column field of the
// data file would write as 1e15 (9.99995e14 is written ".10000E+16"): it
// refuses the whole record. A reader takes such a number as one it cannot
// read, an editor refuses it in its box.
inline constexpr double kDxfSizeReach = 1e15;
// The value lies within reach as the library's real field of 10 columns
// holds it (the text FORM10D gives, read back): the formatter keeps five
// digits of a positive value from 1e14 on (four of a negative one) and rounds
// the last of them, 9.99995e14 and -9.9995e14 onto the reach.
bool ShortFieldHoldsInReach(double value);
// The leading number of the text (as the program reads it) lies within
// reach as the library's field holds it.
bool DxfSizeTextInReach(const QString& text);
// The text begins with a number, which the program reads as the size
// ("3.5mm" is 3.5): an empty text, letters or full-width digits begin with
// none, and the program would take them as 0.
bool DxfSizeTextIsNumber(const QString& text);
// The text is a size the program reads at its start as it stands: a number
// within reach. Any other takes its standard value there, and is named.
bool DxfSizeTextUsable(const QString& text);
// The boxes of an editor of these numbers, each with the caption that
// names it, checked before anything is written: where a box's number lies
// beyond reach, or its text is no number, one box under the title names
// each such box with the word why, the first of them gets the focus with
// its text selected, and the result is false.
bool DxfSizeBoxesInReach(const QString& title, const QList<QPair<QString, QLineEdit*>>& boxes);

// A line of a settings file that cannot be read as a key with its value: one
// without "=" outside quotes (or with ";" before it), or one with an open
// quote or a closing backslash, which in other INI readers would carry its
// value on into the lines below. The store reads no key from it and keeps it
// as it stands. A line that begins with ";" or "#" is a comment, not one of these.
struct UnreadableSettingsLine {
  int number = 0;       // in the file, from 1
  QByteArray text;      // as written, without its line end
  QString section;      // the section it stands in; "General" before the first
  QString key;          // the name it begins with, up to "=", ";" or a blank
  bool runsOn = false;  // an open quote or a closing backslash
};
// The unreadable lines of a settings file's bytes, in file order. The lines
// end at CR LF, LF or a lone CR.
QList<UnreadableSettingsLine> UnreadableSettingsLines(const QByteArray& file);

// What a program read of a key when it read its settings, to tell at its
// end what its own user changed from what another program (or another copy
// of it) has changed in the file since.
struct SettingAsRead {
  bool present = false;  // the key had a line that could be read
  QString text;          // the value of that line
  QString held;          // the value as the program then held it, as it writes it
  // The held value stands for the stored one. False when the program took
  // a default for a value it could not read, or held less than the value
  // (a box that cuts a long text).
  bool faithful = true;
};

// A change that a store has made and not yet written to its file. The
// changes of every store over one file are kept together (GuiState), so
// that each store reads them, as the forms expect of one settings store,
// and the next sync of any of them writes them all.
struct SettingChange {
  enum class Kind {
    Set,                // the key's value; a key without a line of its own is added
    SetOverUnreadable,  // the same, but the key's unreadable lines give way to it
    Remove,             // the key's lines
    RemoveSection,      // every key of the section
  };
  Kind kind = Kind::Set;
  QString section;
  QString key;
  QString value;
};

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
  // The new value goes on the key's line in place of the old one; a key
  // without a line of its own gets one at the end of its section. A line of
  // the key that cannot be read is kept.
  void setText(const QString& section, const QString& key, const QString& value);
  // The same, but the key's lines that cannot be read give way to it: the
  // first takes the new value, the others go (the user has given the key
  // its value anew).
  void setTextOverUnreadable(const QString& section, const QString& key, const QString& value);
  // The key as it stands now, for a later writeChanged; held is its text and
  // faithful is true (the reader sets both to what it made of it).
  SettingAsRead asRead(const QString& section, const QString& key) const;
  // Writes back a value that the program read (asRead: held as the program
  // holds it) and may have let its user change; every writer of the file
  // writes through it. Only a value the user changed is written (over the
  // key's unreadable lines when overUnreadable). An unchanged value stays in
  // the file's words ("yes", " 20 "), and a key the file lacks stays
  // missing, the programs taking its default as they showed it; so a run or
  // a dialog confirmed as it opened leaves the file byte for byte.
  void writeChanged(const QString& section, const QString& key, const QString& value, const SettingAsRead& asRead,
                    bool overUnreadable = false);
  // The same for a value that the program has held as `held` since it read
  // the key (or since it placed what the key describes).
  void writeChanged(const QString& section, const QString& key, const QString& value, const QString& held);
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

  // Writes pending changes to the file: the file as it is now, with the
  // lines of the changed keys changed, goes to a temporary file beside it,
  // which then takes its place. Nothing is written when no line changes.
  // After a failure the file is as it was and the changes are dropped.
  void sync();
  // False when the last sync could not write the file.
  bool writtenOk() const;
  // False when the file is there but cannot be read (no file is readable:
  // every key has its default).
  bool readable() const;
  // The file behind the store.
  QString fileName() const;
  // The lines of the file that cannot be read, as it stands on the disk.
  QList<UnreadableSettingsLine> unreadableLines() const;

  static bool beginsYes(const QString& text);
  static bool isYes(const QString& text);

 private:
  void change(SettingChange::Kind kind, const QString& section, const QString& key, const QString& value = {});
  QString path_;
  bool changed_ = false;   // this store has changes not yet written
  bool writtenOk_ = true;
};

}  // namespace qxgui
