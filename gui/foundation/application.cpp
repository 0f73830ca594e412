#include "foundation/application.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFont>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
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

// The menu bar or menu that shows the action, a shown one first; none for
// an action of no menu (a toolbar's, whose tool button speaks for it).
QWidget* MenuShowingAction(const QAction* action) {
  QWidget* owner = nullptr;
  for (QObject* shown : action->associatedObjects()) {
    auto* widget = qobject_cast<QWidget*>(shown);
    if (!qobject_cast<QMenu*>(widget) && !qobject_cast<QMenuBar*>(widget)) continue;
    if (!owner || (widget->isVisible() && !owner->isVisible())) owner = widget;
  }
  return owner;
}

// The accessibility interface of a menu item (an action of a menu bar or a
// menu, the main window's menus and the popups alike), as Qt's own gives it
// (role, name, key, state, place, the menu it opens), but for one thing: its
// press and the opening of its menu do nothing while a modal box is open in
// front of the menu's window, as a mouse click does nothing there. Qt's menus
// ask for an action's interface before they make their own.
class ModalAwareMenuItem : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  ModalAwareMenuItem(QWidget* shownIn, QAction* action) : owner_(shownIn), action_(action) {}

  bool isValid() const override { return action_ && owner(); }
  QObject* object() const override { return action_; }
  QWindow* window() const override {
    for (const QWidget* w = owner(); w; w = w->parentWidget())
      if (QWindow* handle = w->windowHandle()) return handle;
    return nullptr;
  }

  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(owner()); }
  QAccessibleInterface* child(int index) const override {
    return index == 0 && action_->menu() ? QAccessible::queryAccessibleInterface(action_->menu()) : nullptr;
  }
  int childCount() const override { return action_->menu() ? 1 : 0; }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return child && action_->menu() && child->object() == action_->menu() ? 0 : -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    QAccessibleInterface* menu = child(0);
    return menu && menu->rect().contains(x, y) ? menu : nullptr;
  }

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Name) return SpokenButtonCaption(action_->text());
    if (kind != QAccessible::Accelerator) return {};
    if (!action_->shortcut().isEmpty()) return action_->shortcut().toString();
    return QKeySequence::mnemonic(action_->text()).toString();
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    QRect place;
    if (const auto* bar = qobject_cast<const QMenuBar*>(owner()))
      place = bar->actionGeometry(action_).translated(bar->mapToGlobal(QPoint(0, 0)));
    else if (const auto* menu = qobject_cast<const QMenu*>(owner()))
      place = menu->actionGeometry(action_).translated(menu->mapToGlobal(QPoint(0, 0)));
    return place;
  }
  QAccessible::Role role() const override {
    return action_->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
  }
  QAccessible::State state() const override {
    QAccessible::State state;
    const QWidget* shownIn = owner();
    if (!action_ || !shownIn) {
      state.invalid = true;
      return state;
    }
    if (!shownIn->testAttribute(Qt::WA_WState_Visible) || !action_->isVisible()) state.invisible = true;
    if (const auto* menu = qobject_cast<const QMenu*>(shownIn); menu && menu->activeAction() == action_)
      state.focused = true;
    if (const auto* bar = qobject_cast<const QMenuBar*>(shownIn); bar && bar->activeAction() == action_)
      state.focused = true;
    if (shownIn->style()->styleHint(QStyle::SH_Menu_MouseTracking)) state.hotTracked = true;
    if (action_->isSeparator() || !action_->isEnabled()) state.disabled = true;
    state.checkable = action_->isCheckable();
    state.checked = action_->isChecked();
    state.hasPopup = action_->menu() != nullptr;
    return state;
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
  }

  QStringList actionNames() const override {
    if (!action_ || action_->isSeparator()) return {};
    return {action_->menu() ? showMenuAction() : pressAction()};
  }
  void doAction(const QString& name) override {
    if (!isValid() || !action_->isEnabled() || BehindModalBox(owner())) return;
    if (name == pressAction()) {
      action_->trigger();
    } else if (name == showMenuAction()) {
      QMenu* opened = action_->menu();
      if (opened && opened->isVisible()) opened->hide();
      else if (auto* bar = qobject_cast<QMenuBar*>(owner())) bar->setActiveAction(action_);
      else if (auto* menu = qobject_cast<QMenu*>(owner())) menu->setActiveAction(action_);
    }
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  // The menu that showed the action when it was asked first, or, that one
  // gone, another that shows it now.
  QWidget* owner() const {
    if (!owner_ && action_) owner_ = MenuShowingAction(action_);
    return owner_;
  }

  mutable QPointer<QWidget> owner_;
  QPointer<QAction> action_;
};

QAccessibleInterface* ModalAwareMenuItemFactory(const QString& className, QObject* object) {
  auto* action = qobject_cast<QAction*>(object);
  if (!action || className != QLatin1String("QAction")) return nullptr;
  // An action of no menu keeps Qt's none.
  QWidget* owner = MenuShowingAction(action);
  return owner ? new ModalAwareMenuItem(owner, action) : nullptr;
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
  QAccessible::installFactory(ModalAwareMenuItemFactory);
}

bool BehindModalBox(const QWidget* widget) {
  if (!widget) return false;
  // A popup (a menu) stands for the window it pops up from.
  const QWidget* window = widget->window();
  while (window->windowType() == Qt::Popup && window->parentWidget()) window = window->parentWidget()->window();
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
