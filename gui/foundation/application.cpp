#include "foundation/application.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "foundation/paint_timing.h"
#include "foundation/product.h"

namespace qxgui {

namespace {

constexpr char kListEscapeName[] = "qxListEscape";

class ListEscapeFilter : public QObject {
 public:
  explicit ListEscapeFilter(QObject* parent) : QObject(parent) { setObjectName(QLatin1String(kListEscapeName)); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Answered, the check starts no shortcut; the popup's own handling of
    // the check and of the key still runs.
    if (event->type() == QEvent::ShortcutOverride && QApplication::activePopupWidget() &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel))
      event->accept();
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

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
  WatchListEscape();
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

void WatchListEscape() {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || app->findChild<QObject*>(QLatin1String(kListEscapeName), Qt::FindDirectChildrenOnly)) return;
  app->installEventFilter(new ListEscapeFilter(app));
}

}  // namespace qxgui
