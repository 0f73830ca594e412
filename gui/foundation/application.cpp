#include "foundation/application.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTextEdit>
#include <QToolButton>
#include <QTranslator>

#include "foundation/paint_timing.h"
#include "foundation/product.h"
#include "foundation/working_memory.h"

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

// While set, the guard's factory stands aside, so that a nested query gets
// Qt's own interface of the control.
bool askingQtsOwnInterface = false;

// The accessibility interface of a control that is no button and no menu
// item (a tab bar and its tabs, a scroll bar, a slider, a spin box, a combo
// box, a text box): Qt's own interface in every respect (role, names,
// states, children, what it offers), but for one thing: while a modal box is
// open in front of the control's window, whatever would act on it (an
// action, a value set, a text set or edited) does nothing, as a mouse click
// or a key does nothing there. Parts of the control that are no widgets of
// their own (the tabs of a tab bar) come through the same guard. Qt's
// interface is reached by its id: it goes when Qt drops it (a tab taken
// away), and the guard of the control drops it with the control.
class ModalAwareControl : public QAccessibleInterface,
                          public QAccessibleActionInterface,
                          public QAccessibleValueInterface,
                          public QAccessibleEditableTextInterface {
 public:
  // own: the control's interface, which this one ends; else a part's,
  // which Qt ends.
  ModalAwareControl(QAccessibleInterface* qts, QWidget* control, bool own)
      : qts_(QAccessible::uniqueId(qts)), control_(control), own_(own) {}
  ~ModalAwareControl() override {
    for (const QAccessible::Id part : std::as_const(parts_)) QAccessible::deleteAccessibleInterface(part);
    if (own_) QAccessible::deleteAccessibleInterface(qts_);
  }

  bool isValid() const override { return qts() && qts()->isValid(); }
  QObject* object() const override { return qts() ? qts()->object() : nullptr; }
  QWindow* window() const override { return qts() ? qts()->window() : nullptr; }
  QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override {
    return qts() ? qts()->relations(match) : QList<QPair<QAccessibleInterface*, QAccessible::Relation>>{};
  }
  QAccessibleInterface* focusChild() const override { return guarded(qts() ? qts()->focusChild() : nullptr); }
  QAccessibleInterface* childAt(int x, int y) const override { return guarded(qts() ? qts()->childAt(x, y) : nullptr); }
  QAccessibleInterface* parent() const override { return qts() ? qts()->parent() : nullptr; }
  QAccessibleInterface* child(int index) const override { return guarded(qts() ? qts()->child(index) : nullptr); }
  int childCount() const override { return qts() ? qts()->childCount() : 0; }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (!qts() || !child) return -1;
    for (auto it = parts_.cbegin(); it != parts_.cend(); ++it)
      if (QAccessible::accessibleInterface(it.value()) == child) return qts()->indexOfChild(QAccessible::accessibleInterface(it.key()));
    return qts()->indexOfChild(child);
  }
  QString text(QAccessible::Text kind) const override { return qts() ? qts()->text(kind) : QString(); }
  void setText(QAccessible::Text kind, const QString& text) override {
    if (Acts()) qts()->setText(kind, text);
  }
  QRect rect() const override { return qts() ? qts()->rect() : QRect(); }
  QAccessible::Role role() const override { return qts() ? qts()->role() : QAccessible::NoRole; }
  QAccessible::State state() const override {
    if (qts()) return qts()->state();
    QAccessible::State state;
    state.invalid = true;
    return state;
  }
  QColor foregroundColor() const override { return qts() ? qts()->foregroundColor() : QColor(); }
  QColor backgroundColor() const override { return qts() ? qts()->backgroundColor() : QColor(); }

  void* interface_cast(QAccessible::InterfaceType type) override {
    QAccessibleInterface* own = qts();
    if (!own) return nullptr;
    switch (type) {
      case QAccessible::ActionInterface:
        return own->actionInterface() ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
      case QAccessible::ValueInterface:
        return own->valueInterface() ? static_cast<QAccessibleValueInterface*>(this) : nullptr;
      case QAccessible::EditableTextInterface:
        return own->editableTextInterface() ? static_cast<QAccessibleEditableTextInterface*>(this) : nullptr;
      default:
        return own->interface_cast(type);
    }
  }

  // Actions.
  QStringList actionNames() const override { return actions() ? actions()->actionNames() : QStringList(); }
  QString localizedActionName(const QString& name) const override {
    return actions() ? actions()->localizedActionName(name) : QString();
  }
  QString localizedActionDescription(const QString& name) const override {
    return actions() ? actions()->localizedActionDescription(name) : QString();
  }
  void doAction(const QString& name) override {
    if (Acts() && actions()) actions()->doAction(name);
  }
  QStringList keyBindingsForAction(const QString& name) const override {
    return actions() ? actions()->keyBindingsForAction(name) : QStringList();
  }

  // Value.
  QVariant currentValue() const override { return values() ? values()->currentValue() : QVariant(); }
  void setCurrentValue(const QVariant& value) override {
    if (Acts() && values()) values()->setCurrentValue(value);
  }
  QVariant maximumValue() const override { return values() ? values()->maximumValue() : QVariant(); }
  QVariant minimumValue() const override { return values() ? values()->minimumValue() : QVariant(); }
  QVariant minimumStepSize() const override { return values() ? values()->minimumStepSize() : QVariant(); }

  // Editable text.
  void deleteText(int startOffset, int endOffset) override {
    if (Acts() && edits()) edits()->deleteText(startOffset, endOffset);
  }
  void insertText(int offset, const QString& text) override {
    if (Acts() && edits()) edits()->insertText(offset, text);
  }
  void replaceText(int startOffset, int endOffset, const QString& text) override {
    if (Acts() && edits()) edits()->replaceText(startOffset, endOffset, text);
  }

 private:
  QAccessibleInterface* qts() const { return QAccessible::accessibleInterface(qts_); }
  QAccessibleActionInterface* actions() const { return qts() ? qts()->actionInterface() : nullptr; }
  QAccessibleValueInterface* values() const { return qts() ? qts()->valueInterface() : nullptr; }
  QAccessibleEditableTextInterface* edits() const { return qts() ? qts()->editableTextInterface() : nullptr; }
  bool Acts() const { return qts() && control_ && !BehindModalBox(control_); }

  // A part of the control that is no widget of its own (no object, or not
  // the one its object's interface is) comes guarded; a widget's interface
  // is its own guard's already, or Qt's where no guard is needed.
  QAccessibleInterface* guarded(QAccessibleInterface* part) const {
    if (!part) return nullptr;
    if (part->object() && QAccessible::queryAccessibleInterface(part->object()) == part) return part;
    const QAccessible::Id id = QAccessible::uniqueId(part);
    if (const auto found = parts_.constFind(id); found != parts_.cend())
      if (QAccessibleInterface* known = QAccessible::accessibleInterface(found.value())) return known;
    auto* guard = new ModalAwareControl(part, control_, false);
    parts_.insert(id, QAccessible::registerAccessibleInterface(guard));
    return guard;
  }

  QAccessible::Id qts_ = 0;
  QPointer<QWidget> control_;
  bool own_ = false;
  // Qt's interfaces of the parts and their guards, by id.
  mutable QHash<QAccessible::Id, QAccessible::Id> parts_;
};

QAccessibleInterface* ModalAwareControlFactory(const QString&, QObject* object) {
  if (askingQtsOwnInterface) return nullptr;
  auto* control = qobject_cast<QWidget*>(object);
  const bool guardedKind = qobject_cast<QTabBar*>(object) || qobject_cast<QAbstractSlider*>(object) ||
                           qobject_cast<QAbstractSpinBox*>(object) || qobject_cast<QComboBox*>(object) ||
                           qobject_cast<QLineEdit*>(object) || qobject_cast<QTextEdit*>(object) ||
                           qobject_cast<QPlainTextEdit*>(object);
  if (!control || !guardedKind) return nullptr;
  // Qt's own interface, from Qt's factory: it is kept by its id, as any, and
  // the guard stands for the control from now on.
  askingQtsOwnInterface = true;
  QAccessibleInterface* qts = QAccessible::queryAccessibleInterface(object);
  askingQtsOwnInterface = false;
  return qts ? new ModalAwareControl(qts, control, true) : nullptr;
}

}  // namespace

void InitApplication(QApplication& app) {
  KeepWorkingMemory();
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
  QAccessible::installFactory(ModalAwareControlFactory);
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
