#include "foundation/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QSettings>
#include <QStringEncoder>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>

#include "foundation/byte_text.h"
#include "foundation/gui_state.h"
#include "foundation/message_box.h"
#include "foundation/runtime.h"
#include "foundation/utilities.h"

namespace qxgui {
namespace {

// Keys written before the first section header belong to this section; so
// do the keys under "[General]", as QSettings has it.
const QString kSettingsGeneralSection = QStringLiteral("General");
const QByteArray kUtf8ByteOrderMark("\xEF\xBB\xBF");

bool SameSettingsName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// One line of a settings file: its bytes and its end (CR LF, LF, a lone CR,
// or nothing for a last line without one).
struct SettingsFileLine {
  QByteArray text;
  QByteArray end;
};

QList<SettingsFileLine> SplitSettingsFile(const QByteArray& file) {
  QList<SettingsFileLine> lines;
  qsizetype start = 0;
  for (qsizetype i = 0; i < file.size(); ++i) {
    if (file.at(i) != '\n' && file.at(i) != '\r') continue;
    const qsizetype endLength = file.at(i) == '\r' && i + 1 < file.size() && file.at(i + 1) == '\n' ? 2 : 1;
    lines.push_back({file.mid(start, i - start), file.mid(i, endLength)});
    i += endLength - 1;
    start = i + 1;
  }
  if (start < file.size()) lines.push_back({file.mid(start), {}});
  return lines;
}

// The lines of a file, each without its end.
QList<QByteArray> SettingsFileLines(const QByteArray& file) {
  QList<QByteArray> texts;
  for (const SettingsFileLine& line : SplitSettingsFile(file)) texts << line.text;
  return texts;
}

// One line as an INI reader takes it: blanks before it are passed over, ";"
// or "#" at its start makes a comment and "[" a section; a quote opens or
// closes a quoted part, a backslash takes the byte after it, a ";" outside
// quotes ends what is read, and the first "=" outside quotes ends the key. A line
// whose quote stays open or whose last byte is a lone backslash would, in
// QSettings, take in the line below: here it is a line that cannot be read.
struct SettingsLineReading {
  bool comment = false;  // or blank
  bool section = false;
  qsizetype equals = -1;
  qsizetype end = 0;  // where what is read ends: a ";" outside quotes, or the line's end
  bool runsOn = false;
};

SettingsLineReading ReadSettingsLine(const QByteArray& line) {
  SettingsLineReading reading;
  reading.end = line.size();
  qsizetype i = 0;
  while (i < line.size() && (line.at(i) == ' ' || line.at(i) == '\t')) ++i;
  if (i == line.size() || line.at(i) == ';' || line.at(i) == '#') {
    reading.comment = true;
    return reading;
  }
  reading.section = line.at(i) == '[';
  bool quoted = false;
  for (; i < line.size(); ++i) {
    const char c = line.at(i);
    if (c == '\\') {
      if (++i == line.size()) reading.runsOn = true;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == '=' && !quoted && reading.equals < 0) {
      reading.equals = i;
    } else if (c == ';' && !quoted) {
      reading.end = i;
      break;
    }
  }
  reading.runsOn = reading.runsOn || quoted;
  return reading;
}

bool UnreadableReading(const SettingsLineReading& reading) {
  return !reading.comment && !reading.section && (reading.equals < 0 || reading.runsOn);
}

// A key or section name as QSettings writes it: letters, digits, "_", "-"
// and "." as they are, "/" as a backslash, anything else as %XX or %UXXXX.
QByteArray EscapedSettingsName(const QString& name) {
  QByteArray bytes;
  for (const QChar qc : name) {
    const char16_t c = qc.unicode();
    if (c == u'/') {
      bytes += '\\';
    } else if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' ||
               c == u'-' || c == u'.') {
      bytes += static_cast<char>(c);
    } else if (c <= 0xFF) {
      bytes += '%' + QByteArray::number(c, 16).toUpper().rightJustified(2, '0');
    } else {
      bytes += "%U" + QByteArray::number(c, 16).toUpper().rightJustified(4, '0');
    }
  }
  return bytes;
}

// The reverse: a backslash is "/", %XX and %UXXXX are the characters they
// stand for; anything else stands as it is.
QString UnescapedSettingsName(const QByteArray& bytes) {
  const QString text = QString::fromUtf8(bytes);
  QString name;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c == QLatin1Char('\\')) {
      name += QLatin1Char('/');
      continue;
    }
    if (c != QLatin1Char('%') || i + 1 == text.size()) {
      name += c;
      continue;
    }
    const bool wide = text.at(i + 1) == QLatin1Char('U');
    const qsizetype digits = wide ? 4 : 2, first = wide ? i + 2 : i + 1;
    bool ok = false;
    const ushort code = first + digits <= text.size() ? text.mid(first, digits).toUShort(&ok, 16) : 0;
    if (!ok) {
      name += c;
      continue;
    }
    name += QChar(code);
    i = first + digits - 1;
  }
  return name;
}

// A section header's name; "[General]" and "[%General]" both name the
// section of the keys before the first header.
QString SettingsSectionOf(const QByteArray& line) {
  QByteArray name = line.trimmed().mid(1);
  const qsizetype close = name.indexOf(']');
  name = (close < 0 ? name : name.left(close)).trimmed();
  if (name.compare("general", Qt::CaseInsensitive) == 0 || name.compare("%general", Qt::CaseInsensitive) == 0)
    return kSettingsGeneralSection;
  return UnescapedSettingsName(name);
}

// The name an unreadable line begins with, up to "=", ";" or a blank.
QString UnreadableLineKey(const QByteArray& line) {
  const QByteArray head = line.trimmed();
  qsizetype keyEnd = 0;
  while (keyEnd < head.size() && !QByteArray("= \t;").contains(head.at(keyEnd))) ++keyEnd;
  return QString::fromUtf8(head.left(keyEnd)).trimmed();
}

// A text value as QSettings writes it: "@" at its start doubled, control
// characters, quotes and backslashes escaped, and the whole in quotes when
// it holds ";", "," or "=" or begins or ends with a blank. Other characters
// stand as UTF-8.
QByteArray EscapedSettingsValue(QString value) {
  if (value.contains(QChar::Null))
    value = QStringLiteral("@String(") + value + QLatin1Char(')');
  else if (value.startsWith(QLatin1Char('@')))
    value.prepend(QLatin1Char('@'));
  QByteArray bytes;
  QStringEncoder toUtf8(QStringEncoder::Utf8);  // keeps the first half of a surrogate pair
  bool needsQuotes = false, escapeNextIfHexDigit = false;
  for (const QChar qc : value) {
    const char16_t c = qc.unicode();
    if (c == u';' || c == u',' || c == u'=') needsQuotes = true;
    if (escapeNextIfHexDigit && c < 0x80 && isxdigit(static_cast<int>(c))) {
      bytes += "\\x" + QByteArray::number(c, 16);
      continue;
    }
    escapeNextIfHexDigit = false;
    switch (c) {
      case u'\0': bytes += "\\0"; escapeNextIfHexDigit = true; break;
      case u'\a': bytes += "\\a"; break;
      case u'\b': bytes += "\\b"; break;
      case u'\f': bytes += "\\f"; break;
      case u'\n': bytes += "\\n"; break;
      case u'\r': bytes += "\\r"; break;
      case u'\t': bytes += "\\t"; break;
      case u'\v': bytes += "\\v"; break;
      case u'"':
      case u'\\': bytes += '\\'; bytes += static_cast<char>(c); break;
      default:
        if (c <= 0x1F) {
          bytes += "\\x" + QByteArray::number(c, 16);
          escapeNextIfHexDigit = true;
        } else {
          bytes += toUtf8(QStringView(&qc, 1));
        }
    }
  }
  if (needsQuotes || (!bytes.isEmpty() && (bytes.front() == ' ' || bytes.back() == ' '))) bytes = '"' + bytes + '"';
  return bytes;
}

// A value's bytes (after "=", up to a comment) read as QSettings reads them:
// blanks around unquoted parts dropped, quotes removed, escapes resolved, a
// "," outside quotes separating the items of a list, which is given back
// joined by ", " (as the forms wrote it); "@@" at the start is one "@".
QString UnescapedSettingsValue(const QByteArray& raw) {
  QStringList items;
  QString current;
  bool quoted = false, currentQuoted = false, isList = false;
  qsizetype i = 0, chopLimit = 0;
  const auto skipBlanks = [&] {
    while (i < raw.size() && (raw.at(i) == ' ' || raw.at(i) == '\t')) ++i;
  };
  const auto chopTrailingBlanks = [&] {
    if (currentQuoted) return;
    qsizetype size = current.size();
    while (size > chopLimit && (current.at(size - 1) == QLatin1Char(' ') || current.at(size - 1) == QLatin1Char('\t')))
      --size;
    current.truncate(size);
  };
  const auto readNumber = [&](int base, qsizetype maxDigits) {
    uint code = 0;
    for (qsizetype n = 0; i < raw.size() && n < maxDigits; ++n) {
      const int digit = QByteArray(1, raw.at(i)).toInt(nullptr, base);
      const bool isDigit = base == 16 ? isxdigit(static_cast<unsigned char>(raw.at(i))) != 0
                                      : raw.at(i) >= '0' && raw.at(i) <= '7';
      if (!isDigit) break;
      code = code * static_cast<uint>(base) + static_cast<uint>(digit);
      ++i;
    }
    current += QChar(static_cast<char16_t>(code));
  };
  skipBlanks();
  chopLimit = 0;
  while (i < raw.size()) {
    const char c = raw.at(i);
    if (c == '\\') {
      if (++i == raw.size()) break;
      const char escaped = raw.at(i++);
      static const char kEscapes[][2] = {{'a', '\a'}, {'b', '\b'}, {'f', '\f'},  {'n', '\n'},
                                         {'r', '\r'}, {'t', '\t'}, {'v', '\v'},  {'"', '"'},
                                         {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
      bool simple = false;
      for (const auto& pair : kEscapes)
        if (escaped == pair[0]) {
          current += QLatin1Char(pair[1]);
          simple = true;
        }
      if (simple) {
        chopLimit = current.size();  // an escaped blank is kept
        continue;
      }
      if (escaped == 'x') {
        if (i < raw.size() && isxdigit(static_cast<unsigned char>(raw.at(i)))) readNumber(16, raw.size());
      } else if (escaped >= '0' && escaped <= '7') {
        --i;
        readNumber(8, raw.size());
      }
      chopLimit = current.size();
    } else if (c == '"') {
      ++i;
      currentQuoted = true;
      quoted = !quoted;
      if (!quoted) {
        skipBlanks();
        chopLimit = current.size();
      }
    } else if (c == ',' && !quoted) {
      chopTrailingBlanks();
      isList = true;
      items << current;
      current.clear();
      currentQuoted = false;
      ++i;
      skipBlanks();
      chopLimit = 0;
    } else {
      qsizetype j = i + 1;
      while (j < raw.size() && raw.at(j) != '\\' && raw.at(j) != '"' && raw.at(j) != ',') ++j;
      current += QString::fromUtf8(raw.mid(i, j - i));
      i = j;
    }
  }
  chopTrailingBlanks();
  items << current;
  for (QString& item : items) {
    if (item.startsWith(QStringLiteral("@@")))
      item.remove(0, 1);
    else if ((item.startsWith(QStringLiteral("@String(")) || item.startsWith(QStringLiteral("@ByteArray("))) &&
             item.endsWith(QLatin1Char(')')))
      item = item.mid(item.indexOf(QLatin1Char('(')) + 1).chopped(1);
  }
  return isList ? items.join(QStringLiteral(", ")) : items.front();
}

// What a line of the file is, and where it stands.
struct SettingsLineMeaning {
  enum class Kind { Other, Section, Key, Unreadable } kind = Kind::Other;
  QString section;  // the section it stands in (for a header: its own)
  QString key;      // a key's name, or the name an unreadable line begins with
  qsizetype valueStart = 0, valueEnd = 0;  // a key's value bytes
};

// A settings file as lines, with its keys found and changed line by line.
class SettingsFile {
 public:
  explicit SettingsFile(const QByteArray& bytes) : lines_(SplitSettingsFile(bytes)) {
    for (const SettingsFileLine& line : lines_)
      if (!line.end.isEmpty()) {
        newLineEnd_ = line.end;
        break;
      }
    understand();
  }

  QByteArray bytes() const {
    QByteArray all;
    for (const SettingsFileLine& line : lines_) all += line.text + line.end;
    return all;
  }

  // The line of the key: the last, as a later line of a key wins in reading.
  qsizetype keyLine(const QString& section, const QString& key) const {
    for (qsizetype i = meanings_.size() - 1; i >= 0; --i)
      if (isKeyOf(i, section, key, SettingsLineMeaning::Kind::Key)) return i;
    return -1;
  }
  QString value(qsizetype line) const {
    const SettingsLineMeaning& meaning = meanings_.at(line);
    return UnescapedSettingsValue(
        lines_.at(line).text.mid(meaning.valueStart, meaning.valueEnd - meaning.valueStart));
  }
  QStringList keys(const QString& section) const {
    QStringList names;
    for (const SettingsLineMeaning& meaning : meanings_)
      if (meaning.kind == SettingsLineMeaning::Kind::Key && SameSettingsName(meaning.section, section) &&
          !names.contains(meaning.key, Qt::CaseInsensitive))
        names << meaning.key;
    return names;
  }

  void apply(const SettingChange& change) {
    using Kind = SettingChange::Kind;
    switch (change.kind) {
      case Kind::Set:
      case Kind::SetOverUnreadable: set(change, change.kind == Kind::SetOverUnreadable); break;
      case Kind::Remove: removeLines(change.section, change.key); break;
      case Kind::RemoveSection: removeSection(change.section); break;
    }
    understand();
  }

 private:
  bool isKeyOf(qsizetype i, const QString& section, const QString& key, SettingsLineMeaning::Kind kind) const {
    const SettingsLineMeaning& meaning = meanings_.at(i);
    return meaning.kind == kind && SameSettingsName(meaning.section, section) && SameSettingsName(meaning.key, key);
  }

  void understand() {
    meanings_.clear();
    QString section = kSettingsGeneralSection;
    for (qsizetype i = 0; i < lines_.size(); ++i) {
      QByteArray text = lines_.at(i).text;
      const qsizetype skipped = i == 0 && text.startsWith(kUtf8ByteOrderMark) ? kUtf8ByteOrderMark.size() : 0;
      text.remove(0, skipped);
      const SettingsLineReading reading = ReadSettingsLine(text);
      SettingsLineMeaning meaning;
      if (reading.section) {
        section = SettingsSectionOf(text);
        meaning.kind = SettingsLineMeaning::Kind::Section;
      } else if (UnreadableReading(reading)) {
        meaning.kind = SettingsLineMeaning::Kind::Unreadable;
        meaning.key = UnreadableLineKey(text);
      } else if (!reading.comment) {
        meaning.kind = SettingsLineMeaning::Kind::Key;
        meaning.key = UnescapedSettingsName(text.left(reading.equals).trimmed());
        meaning.valueStart = skipped + reading.equals + 1;
        meaning.valueEnd = skipped + reading.end;
      }
      meaning.section = section;
      meanings_ << meaning;
    }
  }

  QByteArray keyLineText(const QString& key, const QString& value) const {
    return EscapedSettingsName(key) + '=' + EscapedSettingsValue(value);
  }

  void set(const SettingChange& change, bool overUnreadable) {
    const qsizetype line = keyLine(change.section, change.key);
    if (line >= 0) {
      if (value(line) != change.value) setValueOnLine(line, change.value);
      return;
    }
    if (overUnreadable) {
      QList<qsizetype> unreadable;
      for (qsizetype i = 0; i < meanings_.size(); ++i)
        if (isKeyOf(i, change.section, change.key, SettingsLineMeaning::Kind::Unreadable)) unreadable << i;
      if (!unreadable.isEmpty()) {
        lines_[unreadable.front()].text = keyLineText(change.key, change.value);
        for (qsizetype n = unreadable.size() - 1; n >= 1; --n) lines_.removeAt(unreadable.at(n));
        return;
      }
    }
    addKey(change.section, change.key, change.value);
  }

  // The new value in place of the old; the key as written, the blanks after
  // "=" and a comment behind the value stay.
  void setValueOnLine(qsizetype line, const QString& newValue) {
    const SettingsLineMeaning& meaning = meanings_.at(line);
    const QByteArray& text = lines_.at(line).text;
    qsizetype valueStart = meaning.valueStart;
    while (valueStart < meaning.valueEnd && (text.at(valueStart) == ' ' || text.at(valueStart) == '\t')) ++valueStart;
    qsizetype tail = meaning.valueEnd;
    if (tail < text.size())
      while (tail > valueStart && (text.at(tail - 1) == ' ' || text.at(tail - 1) == '\t')) --tail;
    lines_[line].text = text.left(valueStart) + EscapedSettingsValue(newValue) + text.mid(tail);
  }

  // Gives the line before a new one its end, when it is the file's last
  // line without one.
  void endLineBefore(qsizetype at) {
    if (at > 0 && lines_.at(at - 1).end.isEmpty()) lines_[at - 1].end = newLineEnd_;
  }

  void addKey(const QString& section, const QString& key, const QString& value) {
    // After the last line of the section's last part that is not blank.
    qsizetype after = -1;
    for (qsizetype i = 0; i < meanings_.size(); ++i) {
      if (!SameSettingsName(meanings_.at(i).section, section)) continue;
      const bool header = meanings_.at(i).kind == SettingsLineMeaning::Kind::Section;
      if (header || !lines_.at(i).text.trimmed().isEmpty()) after = i;
    }
    const bool headerFound =
        after >= 0 && std::any_of(meanings_.cbegin(), meanings_.cend(), [&section](const SettingsLineMeaning& m) {
          return m.kind == SettingsLineMeaning::Kind::Section && SameSettingsName(m.section, section);
        });
    if (headerFound) {
      endLineBefore(after + 1);
      lines_.insert(after + 1, {keyLineText(key, value), newLineEnd_});
      return;
    }
    // A new section at the end of the file, a blank line before it.
    endLineBefore(lines_.size());
    if (!lines_.isEmpty() && !lines_.constLast().text.trimmed().isEmpty()) lines_.push_back({{}, newLineEnd_});
    lines_.push_back({'[' + EscapedSettingsName(section) + ']', newLineEnd_});
    lines_.push_back({keyLineText(key, value), newLineEnd_});
  }

  void removeLines(const QString& section, const QString& key) {
    for (qsizetype i = meanings_.size() - 1; i >= 0; --i)
      if (isKeyOf(i, section, key, SettingsLineMeaning::Kind::Key)) lines_.removeAt(i);
  }

  // Every key of the section goes; a part of the section that then holds
  // nothing but blank lines goes with its header.
  void removeSection(const QString& section) {
    QList<bool> gone(lines_.size(), false);
    for (qsizetype i = 0; i < meanings_.size(); ++i) {
      const SettingsLineMeaning& meaning = meanings_.at(i);
      if (!SameSettingsName(meaning.section, section)) continue;
      if (meaning.kind == SettingsLineMeaning::Kind::Key) gone[i] = true;
      if (meaning.kind != SettingsLineMeaning::Kind::Section) continue;
      qsizetype end = i + 1;
      bool emptied = true;
      for (; end < meanings_.size() && meanings_.at(end).kind != SettingsLineMeaning::Kind::Section; ++end)
        if (meanings_.at(end).kind != SettingsLineMeaning::Kind::Key && !lines_.at(end).text.trimmed().isEmpty())
          emptied = false;
      if (emptied) std::fill(gone.begin() + i, gone.begin() + end, true);
    }
    for (qsizetype i = lines_.size() - 1; i >= 0; --i)
      if (gone.at(i)) lines_.removeAt(i);
  }

  QList<SettingsFileLine> lines_;
  QList<SettingsLineMeaning> meanings_;
  QByteArray newLineEnd_ = "\n";  // the file's own, for new lines; LF as QSettings writes on this system
};

// The file's bytes; empty when there is no file. False when a file is there
// but cannot be read.
bool ReadSettingsBytes(const QString& path, QByteArray& bytes) {
  bytes.clear();
  if (!QFileInfo::exists(path)) return true;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  bytes = file.readAll();
  return file.error() == QFileDevice::NoError;
}

// The file as it stands, with the changes not yet written.
SettingsFile CurrentSettingsFile(const QString& path) {
  QByteArray bytes;
  ReadSettingsBytes(path, bytes);
  SettingsFile file(bytes);
  for (const SettingChange& change : guiState().settingsNotWritten.value(path)) file.apply(change);
  return file;
}

}  // namespace

QList<UnreadableSettingsLine> UnreadableSettingsLines(const QByteArray& file) {
  QList<UnreadableSettingsLine> unreadable;
  QString section = kSettingsGeneralSection;
  const QList<QByteArray> lines = SettingsFileLines(file);
  for (qsizetype n = 0; n < lines.size(); ++n) {
    QByteArray line = lines.at(n);
    if (n == 0 && line.startsWith(kUtf8ByteOrderMark)) line.remove(0, kUtf8ByteOrderMark.size());
    const SettingsLineReading reading = ReadSettingsLine(line);
    if (reading.section) section = SettingsSectionOf(line);
    if (!UnreadableReading(reading)) continue;
    unreadable.push_back({static_cast<int>(n + 1), line, section, UnreadableLineKey(line), reading.runsOn});
  }
  return unreadable;
}

AppSettings::AppSettings()
    // QSettings names the user's file (tests point it elsewhere with
    // QSettings::setPath); its reading and writing are this class's own.
    : path_(QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("QUIMBLEX"), QStringLiteral("QUIMBLEX"))
                .fileName()) {}

AppSettings::AppSettings(const QString& iniFile) : path_(QFileInfo(iniFile).absoluteFilePath()) {}

AppSettings::~AppSettings() {
  if (changed_) sync();
}

QString AppSettings::text(const QString& section, const QString& key, const QString& defaultText) const {
  const SettingsFile file = CurrentSettingsFile(path_);
  const qsizetype line = file.keyLine(section, key);
  return line < 0 ? defaultText : file.value(line);
}

void AppSettings::change(SettingChange::Kind kind, const QString& section, const QString& key, const QString& value) {
  guiState().settingsNotWritten[path_].push_back({kind, section, key, value});
  changed_ = true;
}

void AppSettings::setText(const QString& section, const QString& key, const QString& value) {
  change(SettingChange::Kind::Set, section, key, value);
}

void AppSettings::setTextOverUnreadable(const QString& section, const QString& key, const QString& value) {
  change(SettingChange::Kind::SetOverUnreadable, section, key, value);
}

SettingAsRead AppSettings::asRead(const QString& section, const QString& key) const {
  const SettingsFile file = CurrentSettingsFile(path_);
  const qsizetype line = file.keyLine(section, key);
  SettingAsRead read;
  read.present = line >= 0;
  if (read.present) read.text = file.value(line);
  read.held = read.text;
  return read;
}

void AppSettings::writeChanged(const QString& section, const QString& key, const QString& value,
                               const SettingAsRead& asRead, bool overUnreadable) {
  if (value != asRead.held)
    change(overUnreadable ? SettingChange::Kind::SetOverUnreadable : SettingChange::Kind::Set, section, key, value);
}

void AppSettings::writeChanged(const QString& section, const QString& key, const QString& value,
                               const QString& held) {
  SettingAsRead read;
  read.held = held;
  writeChanged(section, key, value, read);
}

bool AppSettings::contains(const QString& section, const QString& key) const {
  return CurrentSettingsFile(path_).keyLine(section, key) >= 0;
}

void AppSettings::remove(const QString& section, const QString& key) {
  change(SettingChange::Kind::Remove, section, key);
}

void AppSettings::removeSection(const QString& section) { change(SettingChange::Kind::RemoveSection, section, {}); }

QStringList AppSettings::keys(const QString& section) const { return CurrentSettingsFile(path_).keys(section); }

bool ShortFieldHoldsInReach(double value) {
  const double magnitude = std::fabs(value);
  if (!(magnitude < kDxfSizeReach)) return false;
  // Below a tenth of the reach the field keeps the value in its fixed form,
  // or in its exponent form with the exponent of the value.
  if (magnitude < kDxfSizeReach / 10) return true;
  // The exponent form ".ddddd" (".dddd" behind a minus sign) with "E+15"
  // rounds onto the reach when every digit it keeps is 9 and the next one
  // is 5 or more. The digits are those the library takes: the value's
  // decimal digits printed 40 places beyond the last one kept, so that the
  // rounding is that of the printed digits, not of the binary value.
  constexpr int kGuardDigits = 40;
  const int kept = value < 0 ? 4 : 5;
  char printed[96];
  std::snprintf(printed, sizeof printed, "%.*e", kept - 1 + kGuardDigits, magnitude);
  std::string digits;
  for (const char* c = printed; *c != 'e' && *c != '\0'; ++c)
    if (*c != '.') digits.push_back(*c);
  const bool allNines = digits.find_first_not_of('9') >= std::size_t(kept);
  return !(allNines && digits[std::size_t(kept)] >= '5');
}

bool DxfSizeTextInReach(const QString& text) { return ShortFieldHoldsInReach(Val(text)); }

bool DxfSizeTextIsNumber(const QString& text) { return HasLeadingNumber(text); }

bool DxfSizeTextUsable(const QString& text) { return DxfSizeTextInReach(text) && DxfSizeTextIsNumber(text); }

bool DxfSizeBoxesInReach(const QString& title, const QList<QPair<QString, QLineEdit*>>& boxes) {
  QStringList lines;
  QLineEdit* first = nullptr;
  for (const auto& [caption, box] : boxes) {
    const QString text = box->text();
    if (DxfSizeTextUsable(text)) continue;
    // Below 1e15 a number is refused for the digits its field keeps: the
    // box says so, with the bounds the check holds it to (five digits kept
    // of a positive value, four of a negative one).
    if (!DxfSizeTextInReach(text))
      lines << caption + (std::fabs(Val(text)) < kDxfSizeReach
                              ? QStringLiteral("は、10桁の欄に書くと 1e15 に丸まるため使えません。"
                                               "-9.9995e14 より大きく 9.99995e14 より小さい数値で入力して下さい。")
                              : QStringLiteral("は、絶対値が 1e15 より小さい数値で入力して下さい。"));
    else
      lines << caption + QStringLiteral("は、数値で入力して下さい。");
    if (!first) first = box;
  }
  if (!first) return true;
  ShowMessage(title, lines.join(QStringLiteral("\r\n")), MsgIcon::Exclamation);
  first->setFocus();
  first->selectAll();
  return false;
}

double AppSettings::number(const QString& section, const QString& key, const QString& defaultText) const {
  return Val(text(section, key, defaultText));
}

int32_t AppSettings::wholeNumber(const QString& section, const QString& key, const QString& defaultText) const {
  return CInt(number(section, key, defaultText));
}

bool AppSettings::beginsYes(const QString& text) {
  // The first three bytes in the library's code page, upper-cased.
  return toAnsi(text).left(3).toUpper() == "YES";
}

bool AppSettings::isYes(const QString& text) { return text.trimmed().toUpper() == QStringLiteral("YES"); }

bool AppSettings::switchBeginsYes(const QString& section, const QString& key, const QString& defaultText) const {
  return beginsYes(text(section, key, defaultText));
}

bool AppSettings::switchIsYes(const QString& section, const QString& key, const QString& defaultText) const {
  return isYes(text(section, key, defaultText));
}

void AppSettings::setSwitch(const QString& section, const QString& key, bool on) {
  setText(section, key, on ? QStringLiteral("Yes") : QStringLiteral("No"));
}

void AppSettings::sync() {
  changed_ = false;
  const QList<SettingChange> changes = guiState().settingsNotWritten.take(path_);
  QByteArray before;
  // A file that is there but cannot be read is not written over.
  writtenOk_ = ReadSettingsBytes(path_, before);
  if (!writtenOk_ || changes.isEmpty()) return;
  SettingsFile file(before);
  for (const SettingChange& change : changes) file.apply(change);
  const QByteArray after = file.bytes();
  if (after == before && QFileInfo::exists(path_)) return;
  writtenOk_ = QDir().mkpath(QFileInfo(path_).absolutePath()) && SaveWholeFile(path_, after);
}

bool AppSettings::writtenOk() const { return writtenOk_; }

bool AppSettings::readable() const {
  QByteArray bytes;
  return ReadSettingsBytes(path_, bytes);
}

QString AppSettings::fileName() const { return path_; }

QList<UnreadableSettingsLine> AppSettings::unreadableLines() const {
  QByteArray bytes;
  ReadSettingsBytes(path_, bytes);
  return UnreadableSettingsLines(bytes);
}

}  // namespace qxgui
