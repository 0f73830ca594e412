#include "foundation/application.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "foundation/paint_timing.h"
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
  InstallJapaneseTranslation(app);
  PaintTiming::StartFromEnvironment();
}

bool InstallJapaneseTranslation(QApplication& app) {
  const QString name = QStringLiteral("qtbase_ja");
  if (app.findChild<QTranslator*>(name, Qt::FindDirectChildrenOnly)) return true;
  auto* translator = new QTranslator(&app);
  if (!translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  translator->setObjectName(name);
  QApplication::installTranslator(translator);
  return true;
}

}  // namespace qxgui
