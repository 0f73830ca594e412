#include "foundation/application.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCheckBox>
#include <QFont>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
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

// A caption as a reader speaks it: without the mark of its access key
// ("&&" is an ampersand).
QString SpokenButtonCaption(const QString& caption) {
  QString spoken;
  spoken.reserve(caption.size());
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] == QLatin1Char('&')) {
      if (++i == caption.size()) break;
    }
    spoken += caption[i];
  }
  return spoken;
}

// The accessibility interface of a button, as Qt's own gives it (roles,
// names, states, actions), but for one thing: its press and its toggle do
// nothing while a modal box is open in front of the button's window, as a
// mouse click does nothing there.
class ModalAwareButtonInterface : public QAccessibleWidget {
 public:
  explicit ModalAwareButtonInterface(QAbstractButton* button) : QAccessibleWidget(button) {
    addControllingSignal(button->isCheckable() ? QStringLiteral("toggled(bool)") : QStringLiteral("clicked()"));
  }

  QAccessible::Role role() const override {
    if (menuOf() != nullptr) return QAccessible::ButtonMenu;
    if (button()->isCheckable()) return button()->autoExclusive() ? QAccessible::RadioButton : QAccessible::CheckBox;
    return QAccessible::Button;
  }

  QString text(QAccessible::Text kind) const override {
    QString text;
    if (kind == QAccessible::Name) {
      text = widget()->accessibleName();
      if (text.isEmpty()) text = SpokenButtonCaption(button()->text());
    } else if (kind == QAccessible::Accelerator) {
      if (const auto* push = qobject_cast<const QPushButton*>(button()); push && push->isDefault())
        text = QKeySequence(Qt::Key_Enter).toString(QKeySequence::NativeText);
      else if (const QKeySequence key = QKeySequence::mnemonic(button()->text()); !key.isEmpty())
        text = key.toString(QKeySequence::NativeText);
    }
    return text.isEmpty() ? QAccessibleWidget::text(kind) : text;
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    const QAbstractButton* b = button();
    state.checkable = b->isCheckable();
    state.checked = b->isChecked();
    if (const auto* box = qobject_cast<const QCheckBox*>(b); box && box->checkState() == Qt::PartiallyChecked)
      state.checkStateMixed = true;
    state.pressed = b->isDown();
    if (const auto* push = qobject_cast<const QPushButton*>(b)) state.defaultButton = push->isDefault();
    state.hasPopup = menuOf() != nullptr;
    return state;
  }

  QStringList actionNames() const override {
    QStringList names;
    if (widget()->isEnabled()) {
      if (menuOf() != nullptr) names << showMenuAction();
      else names << (button()->isCheckable() ? toggleAction() : pressAction());
    }
    return names + QAccessibleWidget::actionNames();
  }

  void doAction(const QString& action) override {
    if (action != pressAction() && action != toggleAction() && action != showMenuAction()) {
      QAccessibleWidget::doAction(action);
      return;
    }
    if (!widget()->isEnabled() || BehindModalBox(widget())) return;
    if (action == showMenuAction() || (action == pressAction() && menuOf() != nullptr)) {
      if (auto* push = qobject_cast<QPushButton*>(button())) push->showMenu();
      else if (auto* tool = qobject_cast<QToolButton*>(button())) tool->showMenu();
    } else if (action == pressAction() && qobject_cast<QToolButton*>(button()) == nullptr) {
      button()->animateClick();
    } else {
      button()->click();
    }
  }

  QStringList keyBindingsForAction(const QString& action) const override {
    if (action == pressAction()) return {button()->shortcut().toString(QKeySequence::NativeText)};
    return QAccessibleWidget::keyBindingsForAction(action);
  }

 private:
  QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }
  QMenu* menuOf() const {
    if (const auto* push = qobject_cast<const QPushButton*>(button())) return push->menu();
    if (const auto* tool = qobject_cast<const QToolButton*>(button())) return tool->menu();
    return nullptr;
  }
};

QAccessibleInterface* ModalAwareButtonFactory(const QString& className, QObject* object) {
  // Asked from the most derived class up: the buttons Qt knows by name, and
  // any other button (a table's corner button, a dock window's title
  // buttons) as a button.
  static const QStringList kButtonClasses{QStringLiteral("QPushButton"), QStringLiteral("QCheckBox"),
                                          QStringLiteral("QRadioButton"), QStringLiteral("QToolButton"),
                                          QStringLiteral("QAbstractButton")};
  auto* button = qobject_cast<QAbstractButton*>(object);
  if (!button || !kButtonClasses.contains(className)) return nullptr;
  return new ModalAwareButtonInterface(button);
}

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
  HoldBackPressesBehindModalBoxes();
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

void HoldBackPressesBehindModalBoxes() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  QAccessible::installFactory(ModalAwareButtonFactory);
}

bool BehindModalBox(const QWidget* widget) {
  if (!widget) return false;
  const QWidget* window = widget->window();
  const auto owns = [](const QWidget* owner, const QWidget* owned) {
    for (const QWidget* w = owned; w; w = w->parentWidget())
      if (w == owner) return true;
    return false;
  };
  for (const QWidget* box : QApplication::topLevelWidgets()) {
    if (box == window || !box->isVisible() || !box->isModal()) continue;
    if (box->windowModality() == Qt::ApplicationModal ? !owns(box, window) : owns(window, box)) return true;
  }
  return false;
}

}  // namespace qxgui
