#include "foundation/display_list.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <semaphore>
#include <thread>
#include <vector>

#include "foundation/working_memory.h"

namespace qxgui {

void DisplayList::clear() {
  ops_.clear();
  pens_.clear();
  brushes_.clear();
  points_.clear();
  texts_.clear();
  opDigests_.clear();
  pen_ = brush_ = kUnset;
}

namespace {

// A vector drawn anew into the room of the last drawing keeps it when the
// new one is about as large: a copy to fit would hold both for a moment.
template <typename Kept>
void squeezeKept(std::vector<Kept>& kept) {
  if (kept.capacity() - kept.size() > kept.size() / 8) kept.shrink_to_fit();
}

}  // namespace

void DisplayList::squeeze() {
  squeezeKept(ops_);
  squeezeKept(pens_);
  squeezeKept(brushes_);
  squeezeKept(points_);
  squeezeKept(texts_);
}

namespace {

// The room of a large vector backed in one call (see TakePages).
template <typename Item>
void takePages(const std::vector<Item>& room) {
  constexpr std::size_t kLeast = 64 * 1024;
  if (room.capacity() * sizeof(Item) < kLeast) return;
  TakePages(room.data(), room.capacity() * sizeof(Item));
}

}  // namespace

void DisplayList::reserveLike(const DisplayList& other) {
  ops_.reserve(other.ops_.size());
  points_.reserve(other.points_.size());
  takePages(ops_);
  takePages(points_);
}

namespace {

// A painter ignores a pen or brush equal to the one it holds: so does the
// list. Pens and brushes are few (a line's colour and type): one already
// kept is used again. Gives the index of the one to use.
template <typename Tool>
uint32_t keptTool(std::vector<Tool>& kept, uint32_t current, uint32_t unset, const Tool& tool) {
  // (Compared where it stands: a copy would cost a shared count each call.)
  if (current == unset ? tool == Tool() : tool == kept[current]) return current;
  for (std::size_t k = kept.size(); k-- > 0;)
    if (kept[k] == tool) return uint32_t(k);
  kept.push_back(tool);
  return uint32_t(kept.size() - 1);
}

}  // namespace

void DisplayList::usePen(const QPen& pen) { pen_ = keptTool(pens_, pen_, kUnset, pen); }

void DisplayList::useBrush(const QBrush& brush) { brush_ = keptTool(brushes_, brush_, kUnset, brush); }

void DisplayList::add(Op op, uint32_t index, uint32_t count) {
  ops_.push_back({index, count, pen_, brush_, op});
  opDigests_.clear();
}

void DisplayList::line(const QPen& pen, const QPointF& from, const QPointF& to) {
  usePen(pen);
  const auto index = uint32_t(points_.size());
  points_.push_back(from);
  points_.push_back(to);
  add(Op::Line, index, 2);
}

void DisplayList::polyline(const QPen& pen, const QPointF* points, int count) {
  if (count < 1) return;
  usePen(pen);
  const auto index = uint32_t(points_.size());
  points_.insert(points_.end(), points, points + count);
  add(Op::Polyline, index, uint32_t(count));
}

void DisplayList::ellipse(const QPen& pen, const QBrush& brush, const QRectF& box) {
  shape(Op::Ellipse, pen, brush, box);
}

void DisplayList::rectangle(const QPen& pen, const QBrush& brush, const QRectF& box) {
  shape(Op::Rectangle, pen, brush, box);
}

void DisplayList::shape(Op op, const QPen& pen, const QBrush& brush, const QRectF& box) {
  usePen(pen);
  useBrush(brush);
  const auto index = uint32_t(points_.size());
  points_.emplace_back(box.x(), box.y());
  points_.emplace_back(box.width(), box.height());
  add(op, index, 2);
}

void DisplayList::text(const QTransform& at, const QFont& font, const QColor& color, const QPointF& baseline,
                       const QString& text) {
  Text entry{at, font, color, baseline, text, QPicture(), QRectF()};
  {
    // Whatever the text's place within a line of its font (the picture sets
    // it by a whole ascent), and its glyphs' overhang.
    const QFontMetricsF metrics(font);
    const double h = metrics.height();
    entry.box = metrics.boundingRect(text).translated(baseline).adjusted(-h, -h, h, h);
  }
  {
    // The text alone, as a picture records it: its colour set over another
    // pen, so that the picture holds it whatever pen it starts with.
    QPainter painter(&entry.played);
    painter.setPen(Qt::NoPen);
    painter.setFont(font);
    painter.setPen(color);
    painter.setTransform(at);
    painter.drawText(baseline, text);
  }
  add(Op::Text, uint32_t(texts_.size()), 0);
  texts_.push_back(std::move(entry));
}

QTransform DisplayList::playTransform(const QTransform& painterTransform, const QPaintDevice* device) {
  // A picture plays in the painter's transform, scaled from the picture's
  // resolution to the device's.
  QTransform world = painterTransform;
  if (device) {
    static const int pictureDpiX = QPicture().logicalDpiX(), pictureDpiY = QPicture().logicalDpiY();
    world.scale(qreal(device->logicalDpiX()) / qreal(pictureDpiX), qreal(device->logicalDpiY()) / qreal(pictureDpiY));
  }
  return world;
}

void DisplayList::draw(QPainter& painter, const Entry& e, const Tools& tools, uint32_t& pen, uint32_t& brush,
                       const QTransform& outer, const QTransform& world) const {
  if (e.op == Op::Text) {
    // The text's picture plays in the transform this one started from; on a
    // thread of its own from a copy (a picture reads itself through a
    // buffer of its own, which two threads must not share).
    const QPicture& played = texts_[e.index].played;
    QPicture copy;
    if (tools.apart) copy.setData(played.data(), played.size());
    painter.setTransform(outer);
    painter.drawPicture(0, 0, tools.apart ? copy : played);
    painter.setTransform(world);
    return;
  }
  if (e.pen != pen && e.pen != kUnset) painter.setPen((*tools.pens)[e.pen]);
  if (e.brush != brush && e.brush != kUnset) painter.setBrush(brushes_[e.brush]);
  pen = e.pen;
  brush = e.brush;
  drawShape(painter, e);
}

void DisplayList::drawShape(QPainter& painter, const Entry& e) const {
  const QPointF* p = points_.data() + e.index;
  switch (e.op) {
    case Op::Line: painter.drawLine(p[0], p[1]); break;
    case Op::Polyline: painter.drawPolyline(p, int(e.count)); break;
    case Op::Ellipse: painter.drawEllipse(QRectF(p[0].x(), p[0].y(), p[1].x(), p[1].y())); break;
    case Op::Rectangle: painter.drawRect(QRectF(p[0].x(), p[0].y(), p[1].x(), p[1].y())); break;
    case Op::Text: break;
  }
}

void DisplayList::play(QPainter& painter, std::size_t from) const {
  if (from >= ops_.size()) return;
  painter.save();
  const QTransform outer = painter.transform(), world = playTransform(outer, painter.device());
  painter.setTransform(world);
  uint32_t pen = kUnset, brush = kUnset;
  const Tools tools{&pens_, false};
  for (std::size_t k = from; k < ops_.size(); ++k) draw(painter, ops_[k], tools, pen, brush, outer, world);
  painter.restore();
}

namespace {

// The threads that play bands at once, the one asking among them: as many
// as the machine runs at once, up to a few (the bands share the memory's
// bandwidth).
constexpr int kBandThreads = 8;

int bandThreads() { return std::max(1, std::min(kBandThreads, QThread::idealThreadCount())); }

// One play's bands as the helpers see it. A helper joins (active) only
// while the play is open; the asking thread closes it once every band is
// taken and then waits for those that joined, never for one still asleep.
struct BandPlay {
  const std::function<void()>* work = nullptr;
  std::atomic<bool> closed{false};
  std::atomic<int> active{0};

  void join() {
    active.fetch_add(1);
    if (!closed.load()) (*work)();
    if (active.fetch_sub(1) == 1) active.notify_all();
  }
  void close() {
    closed.store(true);
    for (int a = active.load(); a != 0; a = active.load()) active.wait(a);
  }
};

// The helpers that play bands beside the asking thread: threads of their
// own, started at the first play and kept for the program's life. (A pool's
// threads end after half a minute idle, and a user looks at the view for
// longer than that: the next step paid up to 8 ms to start them again.) The
// asking thread wakes them with one call and takes no lock a helper holds
// while it plays, so a helper late to wake never holds up the asking one.
// Never deleted: its sleeping threads end with the program.
class BandHelpers {
 public:
  static BandHelpers& instance() {
    static BandHelpers* const helpers = new BandHelpers(std::max(0, bandThreads() - 1));
    return *helpers;
  }
  int count() const { return int(threads_.size()); }
  // Wakes n helpers to join the play.
  void wake(const std::shared_ptr<BandPlay>& play, int n) {
    {
      std::lock_guard<std::mutex> hold(mutex_);
      play_ = play;
    }
    if (n > 0) ready_.release(n);
  }

 private:
  explicit BandHelpers(int n) {
    for (int k = 0; k < n; ++k) threads_.emplace_back([this] { serve(); }).detach();
  }
  [[noreturn]] void serve() {
    for (;;) {
      ready_.acquire();
      std::shared_ptr<BandPlay> play;
      {
        std::lock_guard<std::mutex> hold(mutex_);
        play = play_;
      }
      // A wake left over from a play that ended finds it closed.
      if (play) play->join();
    }
  }

  std::vector<std::thread> threads_;
  std::counting_semaphore<> ready_{0};
  std::mutex mutex_;
  std::shared_ptr<BandPlay> play_;
};

// A pen of the thread's own, equal to the one given: a pen shared between
// threads is not safe to draw with, since it fills in its dash pattern the
// first time a painter asks for it.
QPen penOfItsOwn(const QPen& pen) {
  QPen own(pen.brush(), pen.widthF(), pen.style(), pen.capStyle(), pen.joinStyle());
  own.setCosmetic(pen.isCosmetic());
  own.setMiterLimit(pen.miterLimit());
  own.setDashOffset(pen.dashOffset());
  if (pen.style() == Qt::CustomDashLine) own.setDashPattern(pen.dashPattern());
  return own;
}

// Bands per thread: bands of equal height are not equally busy (the lines
// crowd in a part of the view), so each thread takes the next band free.
constexpr int kBandsPerThread = 3;

// The pixels an operation may reach, as every band tests them: in floats,
// widened to the next float outwards (an operation taken in that draws
// nothing in a band changes none of its pixels), half the memory each band
// reads of a rectangle.
struct Reach {
  float left, top, right, bottom;
};

float floatBelow(double v) {
  const auto f = float(v);
  return double(f) > v ? std::nextafter(f, -std::numeric_limits<float>::infinity()) : f;
}

float floatAbove(double v) {
  const auto f = float(v);
  return double(f) < v ? std::nextafter(f, std::numeric_limits<float>::infinity()) : f;
}

Reach reachOf(const QRectF& r) {
  const QRectF n = r.normalized();
  return {floatBelow(n.left()), floatBelow(n.top()), floatAbove(n.right()), floatAbove(n.bottom())};
}

// As QRectF::intersects for a band of whole pixels, in line: the bands are
// rows of the image, so the rows first. (Unordered values meet it, as there.)
bool meets(const Reach& r, const QRect& band) {
  const auto top = float(band.top()), bottom = float(band.top() + band.height());
  if (r.top >= bottom || top >= r.bottom) return false;
  const auto left = float(band.left()), right = float(band.left() + band.width());
  return !(r.left >= right || left >= r.right);
}

}  // namespace

void DisplayList::playInto(QImage& image, const QTransform& painterTransform, const std::vector<QRect>& areas,
                           const QColor& back) const {
  std::vector<QRect> bands;
  qint64 pixels = 0;
  for (const QRect& area : areas) pixels += qint64((area & image.rect()).width()) * (area & image.rect()).height();
  if (pixels == 0) return;
  const int threads = bandThreads();
  const qint64 bandPixels = std::max<qint64>(1, pixels / (threads * kBandsPerThread));
  for (const QRect& area : areas) {
    const QRect within = area & image.rect();
    if (within.isEmpty()) continue;
    const int count = int(std::clamp<qint64>((qint64(within.width()) * within.height() + bandPixels / 2) / bandPixels,
                                             1, within.height()));
    for (int k = 0; k < count; ++k) {
      const int top = within.top() + int(qint64(within.height()) * k / count);
      const int bottom = within.top() + int(qint64(within.height()) * (k + 1) / count);
      bands.emplace_back(within.left(), top, within.width(), bottom - top);
    }
  }
  // The pixels each operation may reach, once for all bands: in memory kept
  // from play to play, since pages taken anew cost a fault each. The threads
  // work them out a block at a time before they take a band; a band reads a
  // block once it is done.
  const QTransform world = playTransform(painterTransform, &image);
  thread_local std::vector<Reach> kept;
  kept.resize(ops_.size());
  // The helpers read and write this thread's.
  Reach* const reached = kept.data();
  constexpr std::size_t kReachBlock = 2048;
  const std::size_t blocks = (ops_.size() + kReachBlock - 1) / kReachBlock;
  std::atomic<std::size_t> nextBlock{0};
  const auto blockDone = std::make_unique<std::atomic<bool>[]>(blocks);
  for (std::size_t j = 0; j < blocks; ++j) blockDone[j].store(false, std::memory_order_relaxed);
  // Each band through a painter of its own on the same pixels (the image
  // made here before any thread writes them: bits() may copy them).
  uchar* const bits = image.bits();
  const int width = image.width(), height = image.height();
  const qsizetype line = image.bytesPerLine();
  const QImage::Format format = image.format();
  std::atomic<std::size_t> next{0};
  const auto playBands = [&] {
    for (std::size_t j; (j = nextBlock.fetch_add(1)) < blocks;) {
      const std::size_t end = std::min(ops_.size(), (j + 1) * kReachBlock);
      for (std::size_t k = j * kReachBlock; k < end; ++k) reached[k] = reachOf(reach(ops_[k], world));
      blockDone[j].store(true, std::memory_order_release);
    }
    // Whether block j is done, waited for once by each band: another thread
    // is working it out.
    std::vector<bool> seen(blocks, false);
    const auto ready = [&](std::size_t j) {
      if (seen[j]) return;
      while (!blockDone[j].load(std::memory_order_acquire)) QThread::yieldCurrentThread();
      seen[j] = true;
    };
    // A helper that joins late finds every band taken.
    if (next.load() >= bands.size()) return;
    std::vector<QPen> pens;
    pens.reserve(pens_.size());
    for (const QPen& pen : pens_) pens.push_back(penOfItsOwn(pen));
    const Tools tools{&pens, true};
    for (std::size_t b; (b = next.fetch_add(1)) < bands.size();) {
      const QRect band = bands[b];
      QImage view(bits, width, height, line, format);
      QPainter painter(&view);
      painter.fillRect(band, back);
      painter.setClipRect(band);
      painter.setRenderHint(QPainter::Antialiasing);
      painter.setRenderHint(QPainter::TextAntialiasing);
      painter.setTransform(world);
      uint32_t pen = kUnset, brush = kUnset;
      for (std::size_t k = 0; k < ops_.size(); ++k) {
        if (k % kReachBlock == 0) ready(k / kReachBlock);
        if (meets(reached[k], band)) draw(painter, ops_[k], tools, pen, brush, painterTransform, world);
      }
    }
  };
  // The helpers join while bands are left; the asking thread plays bands
  // too, so that all are played whatever joins. Once none is left to take,
  // closing waits for the helpers that took some.
  const std::function<void()> work = playBands;
  const auto shared = std::make_shared<BandPlay>();
  shared->work = &work;
  BandHelpers& helpers = BandHelpers::instance();
  helpers.wake(shared, int(std::min<std::size_t>(bands.size(), std::size_t(helpers.count() + 1)) - 1));
  playBands();
  shared->close();
}

namespace {

bool samePoint(const QPointF& a, const QPointF& b) { return a.x() == b.x() && a.y() == b.y(); }

bool sameTransform(const QTransform& a, const QTransform& b) {
  return a.m11() == b.m11() && a.m12() == b.m12() && a.m13() == b.m13() && a.m21() == b.m21() &&
         a.m22() == b.m22() && a.m23() == b.m23() && a.m31() == b.m31() && a.m32() == b.m32() && a.m33() == b.m33();
}

}  // namespace

bool DisplayList::same(const Entry& e, const DisplayList& other, const Entry& o) const {
  if (e.op != o.op || e.count != o.count) return false;
  if (e.op == Op::Text) {
    const Text &a = texts_[e.index], &b = other.texts_[o.index];
    return sameTransform(a.at, b.at) && samePoint(a.baseline, b.baseline) && a.text == b.text && a.color == b.color &&
           a.font == b.font;
  }
  if ((e.pen == kUnset) != (o.pen == kUnset) || (e.brush == kUnset) != (o.brush == kUnset)) return false;
  if (e.pen != kUnset && !(pens_[e.pen] == other.pens_[o.pen])) return false;
  if (e.brush != kUnset && !(brushes_[e.brush] == other.brushes_[o.brush])) return false;
  const QPointF *p = points_.data() + e.index, *q = other.points_.data() + o.index;
  for (uint32_t k = 0; k < e.count; ++k)
    if (!samePoint(p[k], q[k])) return false;
  return true;
}

QRectF DisplayList::reach(const Entry& e, const QTransform& world) const {
  // Antialiasing reaches a pixel beyond the drawn shape.
  constexpr double kSpread = 2;
  if (e.op == Op::Text) {
    const Text& t = texts_[e.index];
    return (t.at * world).mapRect(t.box).adjusted(-kSpread, -kSpread, kSpread, kSpread);
  }
  static const QPen painterPen;
  const QPen& pen = e.pen == kUnset ? painterPen : pens_[e.pen];
  double width = pen.style() == Qt::NoPen ? 0 : pen.widthF();
  if (width == 0 || pen.isCosmetic())
    width = std::max(width, 1.0);
  else
    width *= std::sqrt(std::fabs(world.determinant()));
  const double spread = width / 2 + kSpread;
  const QPointF* p = points_.data() + e.index;
  QRectF box;
  if (e.op == Op::Ellipse || e.op == Op::Rectangle) {
    box = world.mapRect(QRectF(p[0].x(), p[0].y(), p[1].x(), p[1].y()));
  } else if (e.count > 0) {
    // The box of the points mapped: a scale and a move keep it a box.
    double x0 = p[0].x(), y0 = p[0].y(), x1 = x0, y1 = y0;
    for (uint32_t k = 1; k < e.count; ++k) {
      x0 = std::min(x0, p[k].x());
      x1 = std::max(x1, p[k].x());
      y0 = std::min(y0, p[k].y());
      y1 = std::max(y1, p[k].y());
    }
    box = world.mapRect(QRectF(QPointF(x0, y0), QPointF(x1, y1)));
  }
  return box.adjusted(-spread, -spread, spread, spread);
}

QRect DisplayList::changedArea(const DisplayList& before, const QTransform& painterTransform,
                               const QPaintDevice* device) const {
  const QTransform world = playTransform(painterTransform, device);
  const std::size_t n = ops_.size(), m = before.ops_.size(), least = std::min(n, m);
  std::size_t head = 0;
  while (head < least && same(ops_[head], before, before.ops_[head])) ++head;
  std::size_t tail = 0;
  while (tail < least - head && same(ops_[n - 1 - tail], before, before.ops_[m - 1 - tail])) ++tail;
  QRectF area;
  for (std::size_t k = head; k < n - tail; ++k) area |= reach(ops_[k], world);
  for (std::size_t k = head; k < m - tail; ++k) area |= before.reach(before.ops_[k], world);
  return area.toAlignedRect();
}

// ---- outlines ----

namespace {

constexpr std::size_t kBlock = 16;

// Words mixed into two 64-bit lanes.
struct Mixer {
  uint64_t a = 0x243F6A8885A308D3ull, b = 0x13198A2E03707344ull;
  static uint64_t mix(uint64_t x) {
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBull;
    return x ^ (x >> 31);
  }
  void add(uint64_t w) {
    a = mix(a ^ w);
    b = mix(b + w + 0x9E3779B97F4A7C15ull);
  }
  void add(double v) {
    uint64_t w;
    std::memcpy(&w, &v, sizeof w);
    add(w);
  }
  void add(const QString& text) {
    add(uint64_t(text.size()));
    for (QChar c : text) add(uint64_t(c.unicode()));
  }
  void add(const QColor& color) { add(uint64_t(quint64(color.rgba64()))); }
  void add(const QTransform& t) {
    for (double v : {t.m11(), t.m12(), t.m13(), t.m21(), t.m22(), t.m23(), t.m31(), t.m32(), t.m33()}) add(v);
  }
  void add(const QBrush& brush) {
    add(uint64_t(brush.style()));
    add(brush.color());
    add(brush.transform());
    // A gradient or a texture is not looked into: such a brush matches none.
    static uint64_t unique = 0;
    if (brush.gradient() || brush.style() == Qt::TexturePattern) add(++unique);
  }
  void add(const QPen& pen) {
    add(uint64_t(pen.style()) | uint64_t(pen.capStyle()) << 16 | uint64_t(pen.joinStyle()) << 32 |
        uint64_t(pen.isCosmetic()) << 48);
    add(double(pen.widthF()));
    add(double(pen.miterLimit()));
    add(double(pen.dashOffset()));
    if (pen.style() == Qt::CustomDashLine)
      for (qreal v : pen.dashPattern()) add(double(v));
    add(pen.brush());
  }
};

// Of an outline's block j counted from the start or from the end, over n
// operations: the operations it holds.
std::size_t headLength(std::size_t j, std::size_t n) { return std::min(n, (j + 1) * kBlock) - j * kBlock; }
std::size_t tailLength(std::size_t j, std::size_t n) {
  return n - j * kBlock - (n >= (j + 1) * kBlock ? n - (j + 1) * kBlock : 0);
}

}  // namespace

struct DisplayList::Digests {
  std::vector<std::pair<uint64_t, uint64_t>> pens, brushes;
};

DisplayList::Digests DisplayList::toolDigests() const {
  Digests d;
  for (const QPen& pen : pens_) {
    Mixer m;
    m.add(pen);
    d.pens.emplace_back(m.a, m.b);
  }
  for (const QBrush& brush : brushes_) {
    Mixer m;
    m.add(brush);
    d.brushes.emplace_back(m.a, m.b);
  }
  return d;
}

void DisplayList::digest(const Entry& e, const Digests& tools, uint64_t& a, uint64_t& b) const {
  Mixer m;
  m.add(uint64_t(e.op) | uint64_t(e.count) << 8);
  if (e.op == Op::Text) {
    const Text& t = texts_[e.index];
    m.add(t.at);
    m.add(t.baseline.x());
    m.add(t.baseline.y());
    m.add(t.text);
    m.add(t.color);
    m.add(t.font.toString());
  } else {
    for (const auto& [tool, kept] : {std::pair{e.pen, &tools.pens}, {e.brush, &tools.brushes}}) {
      if (tool == kUnset) {
        m.add(~uint64_t(0));
      } else {
        m.add((*kept)[tool].first);
        m.add((*kept)[tool].second);
      }
    }
    const QPointF* p = points_.data() + e.index;
    for (uint32_t k = 0; k < e.count; ++k) {
      m.add(p[k].x());
      m.add(p[k].y());
    }
  }
  a = m.a;
  b = m.b;
}

const std::vector<DisplayList::OpDigest>& DisplayList::opDigests() const {
  if (opDigests_.size() == ops_.size()) return opDigests_;
  const Digests tools = toolDigests();
  opDigests_.resize(ops_.size());
  for (std::size_t k = 0; k < ops_.size(); ++k) digest(ops_[k], tools, opDigests_[k].first, opDigests_[k].second);
  return opDigests_;
}

void DisplayList::blockDigest(std::size_t from, std::size_t to, uint64_t& a, uint64_t& b) const {
  const std::vector<OpDigest>& digests = opDigests();
  Mixer m;
  m.add(uint64_t(to - from));
  for (std::size_t k = from; k < to; ++k) {
    m.add(digests[k].first);
    m.add(digests[k].second);
  }
  a = m.a;
  b = m.b;
}

bool DisplayList::Outline::fits(const QTransform& painterTransform, const QPaintDevice* device) const {
  return made_ && sameTransform(world_, playTransform(painterTransform, device));
}

DisplayList::Outline DisplayList::outline(const QTransform& painterTransform, const QPaintDevice* device) const {
  Outline o;
  o.made_ = true;
  o.world_ = playTransform(painterTransform, device);
  const std::size_t n = ops_.size(), blocks = (n + kBlock - 1) / kBlock;
  o.ops_ = n;
  o.head_.resize(blocks);
  o.tail_.resize(blocks);
  // Each operation's digest goes into its block from the start and its
  // block from the end; the reach is kept by the blocks from the start.
  std::vector<Mixer> head(blocks), tail(blocks);
  for (std::size_t j = 0; j < blocks; ++j) {
    head[j].add(uint64_t(headLength(j, n)));
    tail[j].add(uint64_t(tailLength(j, n)));
  }
  const std::vector<OpDigest>& digests = opDigests();
  for (std::size_t k = 0; k < n; ++k) {
    const auto [x, y] = digests[k];
    Mixer &h = head[k / kBlock], &t = tail[(n - 1 - k) / kBlock];
    h.add(x);
    h.add(y);
    t.add(x);
    t.add(y);
    o.head_[k / kBlock].reach |= reach(ops_[k], o.world_);
  }
  for (std::size_t j = 0; j < blocks; ++j) {
    o.head_[j].a = head[j].a;
    o.head_[j].b = head[j].b;
    o.tail_[j].a = tail[j].a;
    o.tail_[j].b = tail[j].b;
  }
  return o;
}

QRect DisplayList::changedArea(const Outline& before, const QTransform& painterTransform,
                               const QPaintDevice* device) const {
  if (!before.fits(painterTransform, device))
    return device ? QRect(0, 0, device->width(), device->height()) : QRect();
  const QTransform& world = before.world_;
  const std::size_t n = ops_.size(), m = before.ops_;
  const auto alike = [&](const Outline::Block& block, std::size_t from, std::size_t to) {
    uint64_t a, b;
    blockDigest(from, to, a, b);
    return a == block.a && b == block.b;
  };
  // Blocks alike from the start (a block's digest holds its length, so the
  // last one is alike only where both lists end), then whole blocks alike
  // from the end, short of those.
  std::size_t blocks = 0;
  while (blocks < before.head_.size() && blocks * kBlock < n &&
         alike(before.head_[blocks], blocks * kBlock, std::min(n, (blocks + 1) * kBlock)))
    ++blocks;
  const std::size_t head = std::min({n, m, blocks * kBlock});
  std::size_t tail = 0;
  for (std::size_t j = 0; j < before.tail_.size() && tail + kBlock <= std::min(n, m) - head; ++j, tail += kBlock)
    if (!alike(before.tail_[j], n - (j + 1) * kBlock, n - j * kBlock)) break;
  QRectF area;
  for (std::size_t k = head; k < n - tail; ++k) area |= reach(ops_[k], world);
  // The old operations [head, m - tail), in the blocks from the start.
  if (head < m - tail)
    for (std::size_t j = head / kBlock; j < before.head_.size() && j * kBlock < m - tail; ++j)
      area |= before.head_[j].reach;
  return area.toAlignedRect();
}

void DisplayList::record(QPainter& painter) const {
  for (const Entry& e : ops_) {
    if (e.op == Op::Text) {
      const Text& t = texts_[e.index];
      painter.save();
      painter.setFont(t.font);
      painter.setPen(t.color);
      painter.setTransform(t.at);
      painter.drawText(t.baseline, t.text);
      painter.restore();
      continue;
    }
    if (e.pen != kUnset) painter.setPen(pens_[e.pen]);
    if (e.brush != kUnset) painter.setBrush(brushes_[e.brush]);
    drawShape(painter, e);
  }
}

QPicture DisplayList::picture() const {
  QPicture picture;
  if (ops_.empty()) return picture;
  QPainter painter(&picture);
  record(painter);
  painter.end();
  return picture;
}

}  // namespace qxgui
