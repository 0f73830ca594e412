#include "foundation/application.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>

#include "foundation/product.h"

namespace qxgui {

void InitApplication(QApplication& app) {
  QApplication::setOrganizationName(QStringLiteral("QUIMBLEX"));
  QApplication::setApplicationName(QStringLiteral("QUIMBLEX"));
  QApplication::setApplicationVersion(ExeVersion());
  if (QFontDatabase::families().contains(QString::fromLatin1(kJapaneseFontFamily))) {
    QFont font = app.font();
    font.setFamily(QString::fromLatin1(kJapaneseFontFamily));
    app.setFont(font);
  }
}

}  // namespace qxgui
