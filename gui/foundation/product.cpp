/*
 * Formats the version texts from the constants and reads the program mode from the environment
 * afresh at each call.
 */
#include "foundation/product.h"

#include <QByteArray>

namespace qxgui {

QString ExeVersion() {
  return QStringLiteral("%1.%2.%3")
      .arg(kExeMajor)
      .arg(kExeMinor, 2, 10, QLatin1Char('0'))
      .arg(kExeRevision, 4, 10, QLatin1Char('0'));
}

QString VersionLabel() {
  const QString version = ExeVersion();
  // The inner search finds the first point; the outer one starts just past it.
  return QStringLiteral("Ver.") + version.left(version.indexOf(QLatin1Char('.'), version.indexOf(QLatin1Char('.')) + 1));
}

int32_t ProgramMode() { return qgetenv("QUIMBLEX_PROGRAM_MODE") == "2" ? 2 : 1; }

}  // namespace qxgui
