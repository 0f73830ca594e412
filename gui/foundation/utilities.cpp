#include "foundation/utilities.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QLineEdit>
#include <QMargins>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QValidator>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/byte_text.h"
#include "foundation/error_log.h"
#include "foundation/gui_state.h"
#include "foundation/call_layer.h"
#include "foundation/message_box.h"
#include "foundation/messages.h"
#include "foundation/runtime.h"
#include "foundation/temp_folder.h"

namespace qxgui {
namespace {

// A form not shown and not sized yet takes the size its layout asks for, so
// that it is centred as it will show; then it is kept wholly on its screen.
void centreIn(QWidget* form, const QRect& area) {
  QWidget* window = form->window();
  if (!window->isVisible() && !window->testAttribute(Qt::WA_Resized) && window->layout()) window->adjustSize();
  int x = area.left() + (area.width() - window->width()) / 2, y = area.top() + (area.height() - window->height()) / 2;
  const QScreen* screen = QGuiApplication::screenAt(area.center());
  if (!screen) screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (screen) {
    const QRect room = screen->availableGeometry();
    // The frame round the window, where the window system has told it.
    const QSize frame = window->frameGeometry().size() - window->size();
    x = std::max(room.left(), std::min(x, room.right() + 1 - window->width() - frame.width()));
    y = std::max(room.top(), std::min(y, room.bottom() + 1 - window->height() - frame.height()));
  }
  window->move(x, y);
}

QRect clientAreaRect() {
  QWidget* client = guiState().mdiClientArea;
  if (client) return QRect(client->mapToGlobal(QPoint(0, 0)), client->size());
  QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

QString rightTrimmedSlot(const QString& text) {
  int16_t length = 0;
  return TrimToBytes(text, length);
}

// Fresh names: a fixed first character and four decimal digits fill a slot.
constexpr int32_t kFreshNameCount = 10000;

void makeFreshNames(std::vector<QString>& names, int32_t n, bool lines) {
  n = std::max<int32_t>(n, 0);
  if (static_cast<int64_t>(names.size()) < int64_t{n} + 1) names.assign(static_cast<size_t>(n) + 1, QString());
  QByteArray buffer;
  int32_t count = 0;
  // The result is not examined: a failed read counts as an empty list.
  [[maybe_unused]] const int32_t result = GetAllNames(lines, buffer, count);
  // Never read past the buffer or the table of the largest limit.
  count = std::clamp<int32_t>(count, 0, std::min<int32_t>(lines ? kMostLines : kMostCrosses,
                                                          static_cast<int32_t>(buffer.size() / kNameSlotBytes)));
  std::vector<QByteArray> existing;
  existing.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) existing.push_back(buffer.mid(i * kNameSlotBytes, kNameSlotBytes));
  const QString pattern = lines ? QStringLiteral("~0000") : QStringLiteral("|0000");
  int32_t filled = 0;
  for (int32_t j = 0; j < kFreshNameCount && filled < n; ++j) {
    const QString candidate = Format(j, pattern);
    if (std::find(existing.begin(), existing.end(), toAnsi(candidate)) != existing.end()) continue;
    names[static_cast<size_t>(++filled)] = candidate;
  }
}

// Centres the form's MDI subwindow in the area that holds it; false when the
// form is no MDI child.
bool centreSubWindow(QWidget* form) {
  auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
  QWidget* area = sub ? sub->parentWidget() : nullptr;
  if (!area) return false;
  sub->move((area->width() - sub->width()) / 2, (area->height() - sub->height()) / 2);
  return true;
}

}  // namespace

void CenterForm(QWidget* form) {
  if (!form || centreSubWindow(form)) return;
  QScreen* screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
  centreIn(form, screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768));
}

void CenterInMdi(QWidget* form) {
  // An MDI child moves its own subwindow; window() would be the main window.
  if (form && !centreSubWindow(form)) {
    centreIn(form, clientAreaRect());
    KeepInClientArea(form);
  }
}

QMargins WindowFrameMargins(const QWidget* window) {
  const auto own = [](const QWidget* w) {
    const QRect frame = w->frameGeometry(), inner = w->geometry();
    return QMargins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                    frame.bottom() - inner.bottom());
  };
  QMargins margins = own(window);
  if (margins.isNull() && !(window->windowFlags() & Qt::FramelessWindowHint))
    if (const QWidget* client = guiState().mdiClientArea) margins = own(client->window());
  return margins;
}

namespace {

// True when the window system has not yet put a frame round a shown window:
// the window manager frames a window only once it maps it, after the show.
bool frameStillUnknown(const QWidget* window) {
  return window->testAttribute(Qt::WA_WState_Created) && window->frameGeometry() == window->geometry() &&
         !(window->windowFlags() & Qt::FramelessWindowHint);
}

// Places a window once more when its frame has become known (at its first
// exposure or move after that), then goes: until then its frame is the main
// window's, a guess.
class PlaceWhenFramed : public QObject {
 public:
  explicit PlaceWhenFramed(QWidget* window) : QObject(window), window_(window) {
    setObjectName(QStringLiteral("placeWhenFramed"));
    window->installEventFilter(this);
    if (QWindow* handle = window->windowHandle()) handle->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if ((type == QEvent::Expose || type == QEvent::Move || type == QEvent::Resize) && !frameStillUnknown(window_)) {
      window_->removeEventFilter(this);
      if (QWindow* handle = window_->windowHandle()) handle->removeEventFilter(this);
      deleteLater();
      KeepInClientArea(window_);
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QWidget* window_;
};

}  // namespace

void HandFocusBack(QWidget* window, const QWidget* closing) {
  if (!window) return;
  window->activateWindow();
  if (!window->isVisible() || window->isMinimized() || QApplication::activeWindow() == window) return;
  if (QApplication::activePopupWidget()) return;
  if (const QWidget* modal = QApplication::activeModalWidget(); modal && modal != closing && modal != window) return;
  QApplication::setActiveWindow(window);
}

void KeepInClientArea(QWidget* form) {
  if (!form || qobject_cast<QMdiSubWindow*>(form->parentWidget())) return;
  QWidget* window = form->window();
  if (window == (guiState().mdiClientArea ? guiState().mdiClientArea->window() : nullptr)) return;
  const QRect area = clientAreaRect();
  const QMargins margins = WindowFrameMargins(window);
  // A window's position is that of its frame, as move() sets it.
  const QRect frame(window->pos(), window->size().grownBy(margins));
  const int x = std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width()));
  const int y = std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height()));
  if (!frameStillUnknown(window)) {
    window->move(x, y);
    return;
  }
  // Shown but not yet framed, move() would put the window itself where its
  // frame belongs, and the title bar would cover the tool bar: the window
  // goes inside the guessed frame, and once more where the real frame shows.
  window->move(x + margins.left(), y + margins.top());
  if (!window->findChild<PlaceWhenFramed*>(QString(), Qt::FindDirectChildrenOnly)) new PlaceWhenFramed(window);
}

QRect ClientAreaOnScreen() { return clientAreaRect(); }

double FormPixelsPerTwip(const QWidget* form) {
  constexpr double kTwipsPerInch = 1440.0, kDesignLineTwips = 180.0;
  return std::max(form->logicalDpiX() / kTwipsPerInch, form->fontMetrics().height() / kDesignLineTwips);
}

void PlaceInTwips(QWidget* control, double pixelsPerTwip, const TwipsRect& at) {
  const auto px = [pixelsPerTwip](int twips) { return static_cast<int>(std::lround(twips * pixelsPerTwip)); };
  if (at.width > 0) {
    control->setGeometry(px(at.left), px(at.top), px(at.width), px(at.height));
    return;
  }
  control->adjustSize();
  control->move(px(at.left), px(at.top));
}

int IsFormLoaded(const QString& formName) {
  for (QWidget* widget : QApplication::allWidgets()) {
    const bool isForm = widget->isWindow() || qobject_cast<QMdiSubWindow*>(widget->parentWidget());
    if (isForm && widget->objectName() == formName) return -1;
  }
  return 0;
}

bool IsOpenForm(const QWidget* form) {
  return form && (form->isVisible() || form->testAttribute(Qt::WA_DeleteOnClose));
}

void FindViewNameIndex(int16_t& index, const QString& name, const QStringList& itemNames, int itemCount) {
  index = -999;
  const QString wanted = rightTrimmedSlot(name);
  const int count = std::min<int>(itemCount, static_cast<int>(itemNames.size()));
  for (int i = 0; i < count; ++i) {
    if (rightTrimmedSlot(LeftAnsi(itemNames.at(i), kNameSlotBytes)) == wanted) {
      index = static_cast<int16_t>(i + 1);
      return;
    }
  }
}

QString GetTempFolder() {
  const QString folder = PrivateTempFolder();
  if (folder.isEmpty()) ShowMessage(QString(), QStringLiteral("テンポラリディレクトリ名を取得できない"), MsgIcon::None);
  return folder;
}

QString MakeTempFileName() {
  const QString folder = GetTempFolder();
  if (folder.isEmpty()) return {};
  QByteArray pattern = QFile::encodeName(folder + QStringLiteral("qxaXXXXXX.TMP"));
  const int fd = mkstemps(pattern.data(), 4);
  if (fd < 0) {
    ShowMessage(QString(), QStringLiteral("テンポラリーファイル名取得できない"), MsgIcon::None);
    return {};
  }
  close(fd);
  return QFile::decodeName(pattern);
}

namespace {

// Saving through a symbolic link replaces the file it points to, not the link.
QByteArray WholeSaveTarget(const QByteArray& path) {
  struct stat info {};
  if (lstat(path.constData(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  char resolved[PATH_MAX];
  return realpath(path.constData(), resolved) != nullptr ? QByteArray(resolved) : path;
}

// Writes every byte, flushes the file to disk and closes it; false when any
// of these failed (a full disk fails the write, or only the flush).
bool WriteWholeAndClose(int fd, const QByteArray& bytes) {
  bool written = true;
  for (qsizetype done = 0; written && done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) written = false;
    else done += n;
  }
  written = fsync(fd) == 0 && written;
  return close(fd) == 0 && written;
}

// Whether every byte up to `size` may be written: the kernel refuses a write
// past the file size limit also inside the file's old length.
bool SizeWithinLimit(qsizetype size) {
  rlimit limit{};
  return getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
         static_cast<rlim_t>(size) <= limit.rlim_cur;
}

// Puts the bytes over the open file from its start and cuts it after them,
// the room for them made sure of before the first byte changes: the new
// length is reserved on the disk (a full disk or the file size limit fails
// here, the old bytes untouched, the file at its old length). A write that
// fails after all puts the old bytes back within the reserved room. Closes
// the file; false on failure.
bool OverwriteAndClose(int fd, const QByteArray& bytes, const QByteArray& before) {
  const auto putAll = [fd](const QByteArray& what) {
    for (qsizetype done = 0; done < what.size();) {
      const ssize_t n = ::pwrite(fd, what.constData() + done, static_cast<size_t>(what.size() - done), done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      done += n;
    }
    return ::ftruncate(fd, what.size()) == 0 && fsync(fd) == 0;
  };
  bool reserved = SizeWithinLimit(std::max(bytes.size(), before.size()));
  reserved = reserved && (bytes.isEmpty() || posix_fallocate(fd, 0, bytes.size()) == 0);
  if (!reserved) {
    struct stat now {};
    if (fstat(fd, &now) == 0 && now.st_size != before.size()) (void)!::ftruncate(fd, before.size());
  } else if (!putAll(bytes)) {
    putAll(before);
    reserved = false;
  }
  return close(fd) == 0 && reserved;
}

}  // namespace

bool SaveWholeFile(const QString& path, const QByteArray& bytes) {
  const QByteArray target = WholeSaveTarget(QFile::encodeName(path));
  struct stat old {};
  const bool existed = stat(target.constData(), &old) == 0;
  // A file that the user may not write is not replaced either.
  if (existed) {
    const int fd = ::open(target.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    close(fd);
  }
  const mode_t mask = umask(0);
  umask(mask);
  const mode_t mode = existed ? (old.st_mode & 07777) : (0666 & ~mask);
  const qsizetype slash = target.lastIndexOf('/');
  QByteArray temporary = target.left(slash + 1) + '.' + target.mid(slash + 1) + ".XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd >= 0) {
    bool saved = fchmod(fd, mode) == 0;
    if (!saved) close(fd);
    saved = saved && WriteWholeAndClose(fd, bytes) && std::rename(temporary.constData(), target.constData()) == 0;
    if (!saved) unlink(temporary.constData());
    return saved;
  }
  // The folder forbids a new file: the file itself is written over, its
  // old bytes kept to be written back should a write fail.
  QByteArray before;
  if (existed) {
    QFile in(QFile::decodeName(target));
    if (!in.open(QIODevice::ReadOnly)) return false;
    before = in.readAll();
    if (in.error() != QFileDevice::NoError) return false;
  }
  const int direct = ::open(target.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (direct < 0) return false;
  if (OverwriteAndClose(direct, bytes, before)) return true;
  if (!existed) unlink(target.constData());
  return false;
}

void FitBoxWidth(QLineEdit* box, int chars) {
  // The frame and the text margins of a line edit: a few pixels each side.
  constexpr int kFrameAndMargins = 14;
  box->setFixedWidth(box->fontMetrics().horizontalAdvance(QString(chars, QLatin1Char('0'))) + kFrameAndMargins);
}

namespace {

// The events by which a user puts text into a line edit: keys (a paste key
// included), input methods, a drop, the context menu's paste and the
// selection pasted by the middle button.
bool PutsInText(QEvent::Type type) {
  switch (type) {
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::Drop:
    case QEvent::ContextMenu:
    case QEvent::MouseButtonRelease: return true;
    default: return false;
  }
}

// The box's validator: while the box handles one of those events, a text
// longer than the limit and longer than the box held before is refused
// (QLineEdit then undoes the edit); at any other time, when the program
// sets the text, nothing is refused for its length.
class TypingLimit : public QValidator {
 public:
  TypingLimit(QLineEdit* box, int chars) : QValidator(box), box_(box), limit_(chars), inner_(box->validator()) {
    box->setMaxLength(32767);
    box->setValidator(this);
    box->installEventFilter(this);
  }

  State validate(QString& input, int& pos) const override {
    if (typing_ && input.size() > std::max<qsizetype>(limit_, before_)) return Invalid;
    return inner_ ? inner_->validate(input, pos) : Acceptable;
  }
  void fixup(QString& input) const override {
    if (inner_) inner_->fixup(input);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != box_ || typing_ || !PutsInText(event->type())) return QValidator::eventFilter(watched, event);
    // The box handles the event here, between the two marks; the event counts
    // as delivered (a key the box ignores still goes on to its parents).
    typing_ = true;
    before_ = box_->text().size();
    static_cast<QObject*>(box_)->event(event);
    typing_ = false;
    return true;
  }

 private:
  QLineEdit* box_;
  qsizetype limit_;
  QPointer<const QValidator> inner_;
  bool typing_ = false;
  qsizetype before_ = 0;
};

}  // namespace

void LimitTyping(QLineEdit* box, int chars) {
  if (box && chars > 0) new TypingLimit(box, chars);
}

void SaveActiveControl() {
  guiState().lastInputControl = nullptr;
  guiState().lastInputControl = QApplication::focusWidget();
}

void ClearPickedName() { guiState().pickedName.pending = false; }

void TakePickedName(QLineEdit* box) {
  PickedName& picked = guiState().pickedName;
  if (picked.pending) {
    box->setText(picked.name.trimmed());
    picked.pending = false;
  }
  guiState().lastInputControl = box;
}

QString getscalefromperscale(float viewPerScale) {
  try {
    // 56700 twips per metre stand for 1:1 (1440 / 0.0254 = 56692.9, rounded).
    const double perScale = std::fabs(viewPerScale) < 1e-6 ? 56700.0 : static_cast<double>(viewPerScale);
    const double denominator = 56700.0 / perScale;
    return Format(denominator, denominator >= 1.0 ? QStringLiteral("#,###,###,###") : QStringLiteral("0.##"));
  } catch (...) {
    ReportError(RunTimeError::current(), nullptr, QStringLiteral("MODULE15/getscalefromperscale"));
    return {};
  }
}

int16_t FindInsertPos(const QStringList& values, const QStringList& keys, int16_t count, const QString& value,
                      const QString& key) {
  if (count <= 0) return 0;
  const double station = Val(value);
  const double second = Val(key);
  for (int16_t i = 1; i <= count; ++i) {
    const double entryStation = i <= values.size() ? Val(values.at(i - 1)) : 0.0;
    const double entryKey = i <= keys.size() ? Val(keys.at(i - 1)) : 0.0;
    if (station < entryStation) return i;
    if (station > entryStation) continue;
    if (second == entryKey) return static_cast<int16_t>(-i);
    if (second < entryKey) return i;
  }
  return static_cast<int16_t>(count + 1);
}

void MakeUniqLIneName(std::vector<QString>& names, int32_t n) { makeFreshNames(names, n, true); }

void MakeUniqCrosName(std::vector<QString>& names, int32_t n) { makeFreshNames(names, n, false); }

}  // namespace qxgui
