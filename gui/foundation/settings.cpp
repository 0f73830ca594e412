#include "foundation/settings.h"

#include <QFile>

#include "foundation/byte_text.h"
#include "foundation/runtime.h"

namespace qxgui {
namespace {

QString pathOf(const QString& section, const QString& key) { return section + QLatin1Char('/') + key; }

const QString kSettingsGeneralSection = QStringLiteral("General");

// The lines of a file, each without its end (CR LF, LF or a lone CR).
QList<QByteArray> SettingsFileLines(const QByteArray& file) {
  QList<QByteArray> lines;
  qsizetype start = 0;
  for (qsizetype i = 0; i < file.size(); ++i) {
    if (file.at(i) != '\n' && file.at(i) != '\r') continue;
    lines << file.mid(start, i - start);
    if (file.at(i) == '\r' && i + 1 < file.size() && file.at(i + 1) == '\n') ++i;
    start = i + 1;
  }
  if (start < file.size()) lines << file.mid(start);
  return lines;
}

// One line as the store's INI reader takes it: blanks before it are passed
// over, ";" at its start makes a comment and "[" a section; a quote opens or
// closes a quoted part, a backslash takes the byte after it (the line's end
// too, so the value goes on), a ";" outside quotes ends what is read, and
// the first "=" outside quotes ends the key.
struct SettingsLineReading {
  bool comment = false;  // or blank
  bool section = false;
  qsizetype equals = -1;
  bool runsOn = false;
};

SettingsLineReading ReadSettingsLine(const QByteArray& line) {
  SettingsLineReading reading;
  qsizetype i = 0;
  while (i < line.size() && (line.at(i) == ' ' || line.at(i) == '\t')) ++i;
  if (i == line.size() || line.at(i) == ';') {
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
      break;
    }
  }
  reading.runsOn = reading.runsOn || quoted;
  return reading;
}

bool UnreadableReading(const SettingsLineReading& reading) {
  return !reading.comment && !reading.section && (reading.equals < 0 || reading.runsOn);
}

QString SettingsSectionOf(const QByteArray& line) {
  const QByteArray name = line.trimmed().mid(1);
  const qsizetype close = name.indexOf(']');
  return QString::fromUtf8(close < 0 ? name : name.left(close)).trimmed();
}

}  // namespace

QList<UnreadableSettingsLine> UnreadableSettingsLines(const QByteArray& file) {
  QList<UnreadableSettingsLine> unreadable;
  QString section = kSettingsGeneralSection;
  const QList<QByteArray> lines = SettingsFileLines(file);
  for (qsizetype n = 0; n < lines.size(); ++n) {
    const QByteArray& line = lines.at(n);
    const SettingsLineReading reading = ReadSettingsLine(line);
    if (reading.section) section = SettingsSectionOf(line);
    if (!UnreadableReading(reading)) continue;
    const QByteArray head = line.trimmed();
    qsizetype keyEnd = 0;
    while (keyEnd < head.size() && !QByteArray("= \t;").contains(head.at(keyEnd))) ++keyEnd;
    unreadable.push_back({static_cast<int>(n + 1), line, section, QString::fromUtf8(head.left(keyEnd)).trimmed(),
                          reading.runsOn});
  }
  return unreadable;
}

QByteArray WithoutUnreadableLines(const QByteArray& file) {
  QByteArray kept;
  for (const QByteArray& line : SettingsFileLines(file))
    if (!UnreadableReading(ReadSettingsLine(line))) kept += line + '\n';
  return kept;
}

QByteArray WithLinesPutBack(const QByteArray& written, const QList<UnreadableSettingsLine>& lines) {
  QList<QByteArray> out = SettingsFileLines(written);
  for (const UnreadableSettingsLine& line : lines) {
    const QByteArray text = line.runsOn ? ';' + line.text : line.text;
    qsizetype header = -1;
    for (qsizetype i = 0; i < out.size() && header < 0; ++i)
      if (ReadSettingsLine(out.at(i)).section && SettingsSectionOf(out.at(i)).compare(line.section, Qt::CaseInsensitive) == 0)
        header = i;
    if (header < 0) {
      if (!out.isEmpty() && !out.constLast().isEmpty()) out << QByteArray();
      out << '[' + line.section.toUtf8() + ']' << text;
      continue;
    }
    // After the last line of the section that is not blank.
    qsizetype end = header + 1;
    while (end < out.size() && !ReadSettingsLine(out.at(end)).section) ++end;
    while (end > header + 1 && out.at(end - 1).trimmed().isEmpty()) --end;
    out.insert(end, text);
  }
  QByteArray bytes;
  for (const QByteArray& line : out) bytes += line + '\n';
  return bytes;
}

AppSettings::AppSettings()
    : settings_(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("QUIMBLEX"),
                                            QStringLiteral("QUIMBLEX"))) {
  // Only the user's own settings count: no system-wide fallback file.
  settings_->setFallbacksEnabled(false);
}

AppSettings::AppSettings(const QString& iniFile)
    : settings_(std::make_unique<QSettings>(iniFile, QSettings::IniFormat)) {}

AppSettings::~AppSettings() = default;

QString AppSettings::text(const QString& section, const QString& key, const QString& defaultText) const {
  const QVariant value = settings_->value(pathOf(section, key));
  if (!value.isValid()) return defaultText;
  // A text with a comma reads back as a list; join it again as it was written.
  if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(QStringLiteral(", "));
  return value.toString();
}

void AppSettings::setText(const QString& section, const QString& key, const QString& value) {
  settings_->setValue(pathOf(section, key), value);
}

bool AppSettings::contains(const QString& section, const QString& key) const {
  return settings_->contains(pathOf(section, key));
}

void AppSettings::remove(const QString& section, const QString& key) { settings_->remove(pathOf(section, key)); }

void AppSettings::removeSection(const QString& section) { settings_->remove(section); }

QStringList AppSettings::keys(const QString& section) const {
  settings_->beginGroup(section);
  const QStringList list = settings_->childKeys();
  settings_->endGroup();
  return list;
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

void AppSettings::sync() { settings_->sync(); }

bool AppSettings::writtenOk() const { return settings_->status() == QSettings::NoError; }

QString AppSettings::fileName() const { return settings_->fileName(); }

}  // namespace qxgui
