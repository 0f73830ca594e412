#include "planview/frm_main_w.h"

#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>
#include <cmath>

#include <sys/mman.h>

#include "foundation/busy_cursor.h"
#include "foundation/draw_style.h"
#include "foundation/gui_state.h"
#include "mainwindow/mdi_form1.h"
#include "planview/crip.h"
#include "planview/plan_view_state.h"
#include "planview/plot_line_table.h"
#include "planview/view_mouse.h"

namespace qxgui {
namespace {

// The form's size limits, twips.
constexpr double kLeastHeight = 840, kLeastWidth = 1755, kLargestSize = 32767;
constexpr int kScrollEnd = 32767;
constexpr double kTwipsPerInch = 1440;
// An image kept for a wheel step back keeps this many pixels around the
// part last shown: the step back may land a pixel or so away from it.
constexpr int kShownSlack = 4;

QPointer<frmMainW>& theImageView() {
  static QPointer<frmMainW> form;
  return form;
}

}  // namespace

// ---- images in pages of their own ----

// The view's images are mapped straight from the system, not taken from the
// heap, so that the pages of an image dropped go back with it.
struct ImagePages {
  void* map = nullptr;
  std::size_t length = 0;
};

namespace {

void releaseImagePages(void* info) {
  auto* pages = static_cast<ImagePages*>(info);
  munmap(pages->map, pages->length);
  delete pages;
}

}  // namespace

// The pages are taken in the mapping call: one fault at a time as each is
// first written, they cost more than the writing itself (each fault enters
// and leaves the kernel).
QImage PagedImage(const QSize& size, QImage::Format format, ImagePages** pages) {
  if (pages) *pages = nullptr;
  // Lines of whole 32-bit words, as an image over given memory needs.
  const int bytesPerPixel = QImage::toPixelFormat(format).bitsPerPixel() / 8;
  const qsizetype line = (qsizetype(std::max(size.width(), 0)) * bytesPerPixel + 3) / 4 * 4;
  const std::size_t length = std::size_t(line) * std::size_t(std::max(size.height(), 0));
  void* map = length ? mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0)
                     : MAP_FAILED;
  if (map == MAP_FAILED) return QImage(size, format);
  auto* own = new ImagePages{map, length};
  if (pages) *pages = own;
  return QImage(static_cast<uchar*>(map), size.width(), size.height(), line, format, releaseImagePages, own);
}

// ---- Picture1 ----

PictureBox::PictureBox(QWidget* parent) : DrawingSurface(parent) {
  setObjectName(QStringLiteral("Picture1"));
  // The system's window colour behind, its window-text colour in front.
  const QPalette system = QGuiApplication::palette();
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, system.color(QPalette::Base));
  palette.setColor(QPalette::WindowText, system.color(QPalette::Text));
  setPalette(palette);
  setFontName(QStringLiteral("ＭＳ 明朝"));
  setFontSize(9);
}

void PictureBox::setPicture(std::shared_ptr<const DisplayList> picture, const QRectF& window,
                            std::shared_ptr<const DisplayList> kept) {
  const bool changed = picture != picture_;
  picture_ = std::move(picture);
  kept_ = kept == picture_ ? nullptr : std::move(kept);
  window_ = window;
  hasPicture_ = true;
  keepShownImage();
  if (changed) {
    // A picture played ahead for this window is shown from that image; the
    // others are of no use any more.
    const QTransform exact = windowTransform();
    const QRgb back = palette().color(QPalette::Window).rgb();
    for (Played& p : ahead_) {
      if (p.drawn == picture_ && p.box == size() && p.back == back && p.sx == exact.m11() && p.sy == exact.m22() &&
          p.dx == exact.dx() + width() / 4 && p.dy == exact.dy() + height() / 4)
        played_.insert(played_.begin(), std::move(p));
      else
        giveBack(std::move(p.image));
    }
    ahead_.clear();
  }
  update();
}

void PictureBox::playAhead(std::shared_ptr<const DisplayList> picture, const QRectF& window) {
  if (!picture || !isVisible() || window.width() == 0 || window.height() == 0 || width() <= 0 || height() <= 0)
    return;
  // As played() makes a new image for the window: the part the box shows
  // first, the rest once the step's paint is over.
  const double sx = width() / window.width(), sy = height() / window.height();
  const QSize margin(width() / 4, height() / 4);
  if (ahead_.size() >= 2) {
    giveBack(std::move(ahead_.front().image));
    ahead_.erase(ahead_.begin());
  }
  Played p;
  p.image = takeImage(imageSize(size()), QImage::Format_RGB32);
  p.box = size();
  p.back = palette().color(QPalette::Window).rgb();
  p.drawn = std::move(picture);
  p.sx = sx;
  p.sy = sy;
  p.dx = -window.left() * sx + margin.width();
  p.dy = -window.top() * sy + margin.height();
  p.done = QRect(QPoint(margin.width(), margin.height()), size())
               .adjusted(-kShownSlack, -kShownSlack, kShownSlack, kShownSlack) &
           p.image.rect();
  p.drawn->playInto(p.image, QTransform(p.sx, 0, 0, p.sy, p.dx, p.dy), {p.done}, QColor::fromRgb(p.back));
  pixelsPlayed_ += qint64(p.done.width()) * p.done.height();
  ahead_.push_back(std::move(p));
}

void PictureBox::keepShownImage() {
  // The image shown is the one a new picture most likely plays at; the
  // images of other scales go (the memory of a whole image each), but for
  // those of the pictures kept.
  dropPlayed([&](const Played& q, std::size_t k) { return k == 0 || ofAKeptPicture(q); });
}

// Pages new to the program cost a fault each when first written, and on a
// virtual machine that shadows the program's page tables far more than the
// writing (a whole image of a large box: tens of milliseconds). The images
// dropped keep their pages for the next image of their size and format,
// which then only writes them again.
template <typename Test>
void PictureBox::dropPlayed(Test keep) {
  std::size_t kept = 0;
  for (std::size_t k = 0; k < played_.size(); ++k) {
    if (!keep(played_[k], k))
      giveBack(std::move(played_[k].image));
    else if (kept++ != k)
      played_[kept - 1] = std::move(played_[k]);
  }
  played_.resize(kept);
}

QImage PictureBox::takeImage(const QSize& size, QImage::Format format) {
  for (auto q = spare_.begin(); q != spare_.end(); ++q)
    if (q->size() == size && q->format() == format) {
      QImage image = std::move(*q);
      spare_.erase(q);
      return image;
    }
  return PagedImage(size, format);
}

void PictureBox::keepSpare(const QSize& size, QImage::Format format) {
  for (const QImage& q : spare_)
    if (q.size() == size && q.format() == format) return;
  spare_.push_back(PagedImage(size, format));
}

void PictureBox::giveBack(QImage&& image) {
  if (image.isNull()) return;
  // Only an image no one else holds, one of each size and format. Another
  // goes once the paint is over: giving its pages back to the system takes
  // a while.
  bool letGo = !image.isDetached();
  for (QImage& q : spare_) letGo = letGo || (q.size() == image.size() && q.format() == image.format());
  if (letGo) {
    letGo_.push_back(std::move(image));
    postRests();
    return;
  }
  spare_.push_back(std::move(image));
}

void PictureBox::setPictureWindow(const QRectF& window) {
  window_ = window;
  update();
}

void PictureBox::clearPicture() {
  clearPictureKeepingShown();
  letGoOfShownPicture();
}

void PictureBox::clearPictureKeepingShown() {
  clearPictureKeepingImages();
  keepShownImage();
}

void PictureBox::clearPictureKeepingImages() {
  picture_.reset();
  kept_.reset();
  hasPicture_ = false;
  update();
}

void PictureBox::letGoOfShownPicture() {
  // The image shown is brought up to the next picture where the two differ:
  // an outline of the one it shows tells where, and the picture itself goes
  // now, before the next one is drawn. (An image cut down is played whole.)
  if (played_.empty()) return;
  Played& p = played_.front();
  if (p.drawn && p.drawn != picture_ && p.image.size() == imageSize(p.box)) {
    playRest(p);
    p.before = p.drawn->outline(QTransform(p.sx, 0, 0, p.sy, p.dx, p.dy), &p.image);
    p.drawn.reset();
  }
}

QTransform PictureBox::windowTransform() const {
  const double sx = width() / window_.width(), sy = height() / window_.height();
  return QTransform(sx, 0, 0, sy, -window_.left() * sx, -window_.top() * sy);
}

const PictureBox::Played& PictureBox::played(const QTransform& exact, QPoint& at) {
  const QRgb back = palette().color(QPalette::Window).rgb();
  const QSize margin(width() / 4, height() / 4);
  const QSize size = imageSize(this->size());
  // The view state is held in floats: a move may change the scale in its
  // seventh digit, a thousandth of a pixel across the image.
  const auto sameScale = [&](const Played& p) {
    return std::fabs(p.sx - exact.m11()) <= 1e-6 * std::fabs(exact.m11()) &&
           std::fabs(p.sy - exact.m22()) <= 1e-6 * std::fabs(exact.m22());
  };
  // A change of the back colour or the box's size plays everything anew.
  if (!played_.empty() && (played_.front().box != this->size() || played_.front().back != back)) {
    played_.clear();
    spare_.clear();
  }
  double sx = exact.m11(), sy = exact.m22(), dx = exact.dx(), dy = exact.dy();
  // The image of this picture, else one to bring up to it; never that of a
  // picture kept for a step back (the scale of the drawing is in the
  // picture, so another zoom plays at the same scale of the box).
  auto found = std::find_if(played_.begin(), played_.end(),
                        [&](const Played& q) { return sameScale(q) && q.drawn && q.drawn == picture_; });
  if (found == played_.end())
    found = std::find_if(played_.begin(), played_.end(),
                     [&](const Played& q) { return sameScale(q) && !(kept_ && q.drawn == kept_); });
  if (found != played_.end()) {
    at = QPoint(int(std::lround(exact.dx() - found->dx)), int(std::lround(exact.dy() - found->dy)));
    // An image cut down is brought up to a new picture by playing it whole,
    // on a canvas of the full size: its lines are cut where a new image's are.
    const bool current = found->drawn == picture_ || found->image.size() == size;
    if (current && at.x() <= 0 && at.y() <= 0 && at.x() + found->image.width() >= width() &&
        at.y() + found->image.height() >= height()) {
      // Moved out of the part played so far: the rest first.
      if (!found->done.contains(QRect(-at, this->size()))) playRest(*found);
      std::rotate(played_.begin(), found, found + 1);
      bringUpToDate(played_.front());
      played_.front().shown = QRect(at, this->size());
      // Back at a kept picture: the image just left keeps what a step back
      // shows, cut once the paint is over.
      if (played_.size() > 1) postRests();
      return played_.front();
    }
    // Moved beyond the image: the image played again as it was, a whole
    // number of pixels moved, so that it shows what the copy would have.
    sx = found->sx;
    sy = found->sy;
    dx = found->dx + at.x();
    dy = found->dy + at.y();
    const auto moved = std::size_t(found - played_.begin());
    dropPlayed([&](const Played&, std::size_t k) { return k != moved; });
  }
  // An image of another picture at another scale is of no use any more:
  // it goes before the new one is made, its memory the new one's.
  dropPlayed([&](const Played& q, std::size_t) { return ofAKeptPicture(q); });
  // The images kept keep only what a wheel step back shows; the oldest goes
  // before the new one is made, not after.
  constexpr std::size_t kScalesKept = 2;
  if (played_.size() >= kScalesKept) dropPlayed([](const Played&, std::size_t k) { return k + 1 < kScalesKept; });
  Played p;
  p.image = takeImage(size, QImage::Format_RGB32);
  p.box = this->size();
  p.back = back;
  p.drawn = picture_;
  p.sx = sx;
  p.sy = sy;
  p.dx = dx + margin.width();
  p.dy = dy + margin.height();
  // First only what reaches the part the box shows (and what a wheel step
  // back would show of it); the rest follows (playRest). The rest of the
  // cache's drawing, most of it zoomed in, draws no pixel of the image.
  at = QPoint(-margin.width(), -margin.height());
  p.done = QRect(-at, this->size()).adjusted(-kShownSlack, -kShownSlack, kShownSlack, kShownSlack) & p.image.rect();
  picture_->playInto(p.image, QTransform(p.sx, 0, 0, p.sy, p.dx, p.dy), {p.done}, QColor::fromRgb(back));
  pixelsPlayed_ += qint64(p.done.width()) * p.done.height();
  played_.insert(played_.begin(), std::move(p));
  played_.front().shown = QRect(at, this->size());
  postRests();
  return played_.front();
}

void PictureBox::playRest(Played& p) {
  const QRect whole = p.image.rect();
  if (p.done == whole || !p.drawn) return;
  // The image around the part played: above and below it, and beside it.
  const QRect& done = p.done;
  const std::vector<QRect> rest = {
      QRect(0, 0, whole.width(), done.top()),
      QRect(0, done.bottom() + 1, whole.width(), whole.height() - done.bottom() - 1),
      QRect(0, done.top(), done.left(), done.height()),
      QRect(done.right() + 1, done.top(), whole.width() - done.right() - 1, done.height())};
  p.drawn->playInto(p.image, QTransform(p.sx, 0, 0, p.sy, p.dx, p.dy), rest, QColor::fromRgb(p.back));
  pixelsPlayed_ += qint64(whole.width()) * whole.height() - qint64(p.done.width()) * p.done.height();
  p.done = whole;
}

void PictureBox::postRests() {
  // Right after the paint, before the next input is taken.
  if (restPosted_) return;
  restPosted_ = true;
  QMetaObject::invokeMethod(this, &PictureBox::playRests, Qt::QueuedConnection);
}

void PictureBox::playRests() {
  for (Played& p : played_) playRest(p);
  for (std::size_t k = 1; k < played_.size(); ++k) cutToShown(played_[k]);
  // The next step to a new scale, or its step back, finds an image of its
  // size with its pages taken (the first after a new box size too).
  if (!played_.empty()) {
    const QSize box = played_.front().box;
    keepSpare(imageSize(box), QImage::Format_RGB32);
    keepSpare(box + 2 * QSize(kShownSlack, kShownSlack), QImage::Format_RGB888);
  }
  letGo_.clear();
  restPosted_ = false;
}

void PictureBox::cutToShown(Played& p) {
  const QRect keep = p.shown.isNull() ? QRect() : QRect(-p.shown.topLeft(), p.shown.size())
                                                      .adjusted(-kShownSlack, -kShownSlack, kShownSlack, kShownSlack) &
                                                  p.image.rect();
  if (keep.isEmpty() || keep == p.image.rect()) return;
  if (!p.done.contains(keep)) playRest(p);
  // Kept only to be shown again as it is, the image keeps three bytes a
  // pixel: every pixel is opaque, so that it shows the same. Its whole
  // image is the next one's.
  QImage cut;
  if (p.image.format() != QImage::Format_RGB32) {
    cut = p.image.copy(keep).convertToFormat(QImage::Format_RGB888);
  } else {
    cut = takeImage(keep.size(), QImage::Format_RGB888);
    for (int y = 0; y < keep.height(); ++y) {
      const auto* source = reinterpret_cast<const QRgb*>(p.image.constScanLine(y + keep.top())) + keep.left();
      uchar* target = cut.scanLine(y);
      for (int x = 0; x < keep.width(); ++x, ++source, target += 3) {
        target[0] = uchar(qRed(*source));
        target[1] = uchar(qGreen(*source));
        target[2] = uchar(qBlue(*source));
      }
    }
  }
  giveBack(std::move(p.image));
  p.image = std::move(cut);
  p.done = p.image.rect();
  p.dx -= keep.left();
  p.dy -= keep.top();
  p.shown = QRect();
}

void PictureBox::bringUpToDate(Played& p) {
  if (p.drawn == picture_) return;
  playRest(p);
  const QTransform transform(p.sx, 0, 0, p.sy, p.dx, p.dy);
  QRect area = p.image.rect();
  if (p.drawn)
    area &= picture_->changedArea(*p.drawn, transform, &p.image);
  else if (p.before.fits(transform, &p.image))
    area &= picture_->changedArea(p.before, transform, &p.image);
  p.drawn = picture_;
  p.before = {};
  if (area.isEmpty()) return;
  pixelsPlayed_ += qint64(area.width()) * area.height();
  picture_->playInto(p.image, transform, {area}, QColor::fromRgb(p.back));
}

bool PictureBox::showsImage(const QPainter& painter) const {
  return hasPicture_ && picture_ && window_.width() != 0 && window_.height() != 0 &&
         painter.testRenderHint(QPainter::Antialiasing) && painter.device() &&
         painter.device()->devicePixelRatio() == 1 && painter.worldTransform().isIdentity() && width() > 0 &&
         height() > 0;
}

void PictureBox::paintUnder(QPainter& painter) {
  if (!hasPicture_ || !picture_ || window_.width() == 0 || window_.height() == 0) return;
  const QTransform exact = windowTransform();
  if (!showsImage(painter)) {
    painter.save();
    painter.setTransform(exact);
    picture_->play(painter);
    painter.restore();
    return;
  }
  QPoint at;
  const Played& p = played(exact, at);
  painter.drawImage(at, p.image);
}

// ---- the form ----

frmMainW::frmMainW(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frmMainW"));
  setWindowTitle(QStringLiteral("ｲﾒｰｼﾞﾋﾞｭｰ"));
  Picture1 = new PictureBox(this);
  labels_ = std::make_unique<NameLabels>(Picture1);
  VSDraw = new DrawingSurface(this);
  VSDraw->setObjectName(QStringLiteral("VSDraw"));
  // The cache is played into the screen's pixels at every new scale: kept as
  // a display list, not as a picture to parse each time.
  VSDraw->setKeptAsList(true);
  VSDraw->hide();
  HScroll1 = new QScrollBar(Qt::Horizontal, this);
  HScroll1->setObjectName(QStringLiteral("HScroll1"));
  VScroll1 = new QScrollBar(Qt::Vertical, this);
  VScroll1->setObjectName(QStringLiteral("VScroll1"));
  // The vertical bar's value grows towards its top end.
  VScroll1->setInvertedAppearance(true);
  VScroll1->setInvertedControls(true);
  for (QScrollBar* bar : {HScroll1, VScroll1}) {
    bar->setRange(0, 1000);
    bar->setSingleStep(3);
    bar->setPageStep(10);
  }
  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(10000);
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
  setMinimumSize(int(kLeastWidth / TwipsPerPixelX()) + 1, int(kLeastHeight / TwipsPerPixelY()) + 1);
  setMaximumSize(int(kLargestSize / TwipsPerPixelX()), int(kLargestSize / TwipsPerPixelY()));
  if (!theImageView()) theImageView() = this;
  guiState().viewNamesRenamed = RenameViewItems;
}

frmMainW::~frmMainW() {
  if (theImageView() == this) theImageView() = nullptr;
  guiState().viewNamesRenamed = nullptr;
}

frmMainW* frmMainW::instance() { return theImageView(); }

double frmMainW::TwipsPerPixelX() const { return kTwipsPerInch / logicalDpiX(); }
double frmMainW::TwipsPerPixelY() const { return kTwipsPerInch / logicalDpiY(); }

void frmMainW::Form_Load() {
  PlotLines().DefaultLineColor = bgrNumber(Picture1->palette().color(QPalette::WindowText));
  LoadNameLabels(*labels_);
  labels_->setFontSize(9);
  loaded_ = true;
  InstallViewMouse(*this);
  LayoutImageView(*this);
  ArrangeImageView(*this);
}

void frmMainW::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (!loaded_) return;
  // The undo recording is off only for the redraw and comes back as it was.
  UndoRecordingOff off(MDIForm1::instance());
  LayoutImageView(*this);
  if (PlanView().ViewDrawn) {
    BusyCursor busy;
    draw_imageview(2, 0);
  }
}

void frmMainW::Timer1_Timer() {
  draw_imageview(9, 2);
  Timer1->stop();
}

// ---- layout ----

void LoadNameLabels(NameLabels& labels) { labels.Load(PlotLines().Capacity()); }

void LayoutImageView(frmMainW& form) {
  PlanViewState& s = PlanView();
  const int h = std::max(form.height() - form.HScroll1->sizeHint().height(), 1);
  const int w = std::max(form.width() - form.VScroll1->sizeHint().width(), 1);
  form.Picture1->setGeometry(0, 0, w, h);
  form.HScroll1->setGeometry(0, h, w, form.HScroll1->sizeHint().height());
  form.VScroll1->setGeometry(w, 0, form.VScroll1->sizeHint().width(), h);
  const double width = w * form.TwipsPerPixelX(), height = h * form.TwipsPerPixelY();
  form.Picture1->setWindow(-width / 2, -height / 2, width, height);
  s.OutLeft = float(-width / 2);
  s.OutTop = float(-height / 2);
  s.OutRight = float(width / 2);
  s.OutBottom = float(height / 2);
  form.VSDraw->setGeometry(form.Picture1->geometry());
  form.VSDraw->setWindow(-width / 2, -height / 2, width, height);
  form.Label1().Replace();
}

void ArrangeImageView(frmMainW& form, ImagesKept imagesKept) {
  PlanViewState& s = PlanView();
  if (MDIForm1* window = MDIForm1::instance(); window && window->mdiArea()) {
    QMdiArea* area = window->mdiArea();
    QWidget* frame = qobject_cast<QMdiSubWindow*>(form.parentWidget()) ? form.parentWidget() : &form;
    const QRect client = area->viewport()->rect();
    QWidget* tree = nullptr;
    for (QMdiSubWindow* sub : area->subWindowList())
      if (sub->widget() && sub->widget()->objectName() == QStringLiteral("frm_Treeview")) tree = sub;
    if (window->TreeViewMode() < 1 || !tree) {
      frame->setGeometry(0, 0, client.width(), client.height());
    } else {
      frame->setGeometry(tree->width(), 0, client.width() - tree->width(), client.height());
      tree->setGeometry(0, 0, tree->width(), frame->height());
    }
  }
  {
    QSignalBlocker h(form.HScroll1), v(form.VScroll1);
    form.HScroll1->setRange(-kScrollEnd, kScrollEnd);
    form.VScroll1->setRange(-kScrollEnd, kScrollEnd);
    s.ViewArranging = -1;
    form.HScroll1->setValue(0);
    form.VScroll1->setValue(0);
  }
  form.Picture1->Clear();
  if (imagesKept == ImagesKept::Yes) form.Picture1->clearPictureKeepingImages();
  else form.Picture1->clearPicture();
  form.setWindowTitle(QStringLiteral("ｲﾒｰｼﾞﾋﾞｭｰ S=1:1"));
  LayoutImageView(form);
}

frmMainW& LoadImageView(MDIForm1* window) {
  if (frmMainW* form = frmMainW::instance()) return *form;
  auto* form = new frmMainW;
  if (window && window->mdiArea()) {
    QMdiSubWindow* sub = window->mdiArea()->addSubWindow(
        form, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint);
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    sub->show();
  }
  form->Form_Load();
  return *form;
}

}  // namespace qxgui
