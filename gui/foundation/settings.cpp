#include "foundation/settings.h"

#include <QFile>

#include "foundation/byte_text.h"
#include "foundation/runtime.h"

namespace qxgui {
namespace {

QString pathOf(const QString& section, const QString& key) { return section + QLatin1Char('/') + key; }

}  // namespace

AppSettings::AppSettings()
    : settings_(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("QUIMBLEX"),
                                            QStringLiteral("QUIMBLEX"))) {
  // Only the user's own settings count: no system-wide fallback file.
  settings_->setFallbacksEnabled(false);
}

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

QStringList AppSettings::unreadableKeys(const QString& section, const QStringList& keys) const {
  QStringList unreadable;
  QFile file(fileName());
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return unreadable;
  // The file's lines as sections and keys; the store itself reports only
  // that some line was malformed, not which.
  QString current;
  while (!file.atEnd()) {
    const QString line = QString::fromUtf8(file.readLine()).trimmed();
    if (line.startsWith(QLatin1Char('['))) {
      current = line.mid(1).section(QLatin1Char(']'), 0, 0).trimmed();
      continue;
    }
    if (current.compare(section, Qt::CaseInsensitive) != 0) continue;
    const QString key = line.section(QLatin1Char('='), 0, 0).trimmed();
    for (const QString& wanted : keys)
      if (key.compare(wanted, Qt::CaseInsensitive) == 0 && !contains(section, wanted) && !unreadable.contains(wanted))
        unreadable << wanted;
  }
  return unreadable;
}

void AppSettings::sync() { settings_->sync(); }

bool AppSettings::writtenOk() const { return settings_->status() == QSettings::NoError; }

QString AppSettings::fileName() const { return settings_->fileName(); }

}  // namespace qxgui
