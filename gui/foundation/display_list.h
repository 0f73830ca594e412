#pragma once
// A drawing kept in memory as plain data: the lines, polylines, ellipses
// and rectangles in canvas coordinates, each with the pen and brush it was
// drawn with, and the texts with their font, colour and place. Played onto
// a painter it issues the calls that a QPicture recorded from the same
// drawing would issue when played, in the same order, so that the pixels
// are those of the picture; it only spares the picture's serialising,
// checking and parsing of every call.
//
// A text is kept as a small picture of its own besides its inputs: the
// picture's way of placing a text (from its integer ascent, with the font as
// the picture stores it) is what a picture of the whole drawing shows, and
// picture() records the text from its inputs as the drawing first did.
//
// Two lists of one drawing that changed in a part (a line edited) can say
// where on the device they differ: the pixels there are played again from
// the operations that reach them, the rest stays.
#include <QBrush>
#include <QFont>
#include <QPen>
#include <QPicture>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QTransform>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class QImage;
class QPainter;
class QPaintDevice;

namespace qxgui {

class DisplayList {
 public:
  void clear();
  bool empty() const { return ops_.empty(); }
  // Drawing operations kept.
  std::size_t size() const { return ops_.size(); }
  // Gives back the room kept for more operations (a finished drawing).
  void squeeze();
  // Room for as many operations as another list holds (the drawing made anew).
  void reserveLike(const DisplayList& other);

  // The drawing calls, each with the painter state it was made with.
  void line(const QPen& pen, const QPointF& from, const QPointF& to);
  void polyline(const QPen& pen, const QPointF* points, int count);
  void ellipse(const QPen& pen, const QBrush& brush, const QRectF& box);
  void rectangle(const QPen& pen, const QBrush& brush, const QRectF& box);
  // A text at its baseline point, under the canvas transform `at`.
  void text(const QTransform& at, const QFont& font, const QColor& color, const QPointF& baseline,
            const QString& text);

  // Plays operations from `from` on, as QPainter::drawPicture would play the
  // picture of them (the painter's state is kept).
  void play(QPainter& painter, std::size_t from = 0) const;
  // Plays onto the image (RGB32, its own pixels), through a painter with the
  // transform `painterTransform`, antialiased, each rectangle of `areas`
  // filled with `back` first: every pixel inside them comes out as in a
  // whole play onto the image over the back colour, and no pixel outside
  // them is touched. The rectangles are cut into bands that a few threads
  // play at once, each through a painter of its own clipped to its band (a
  // clip keeps every pixel inside it as the unclipped play draws it).
  void playInto(QImage& image, const QTransform& painterTransform, const std::vector<QRect>& areas,
                const QColor& back) const;
  // The device rectangle, for a painter with the transform `painterTransform`
  // on `device`, outside which this drawing's pixels are those of `before`
  // (empty when they draw the same).
  QRect changedArea(const DisplayList& before, const QTransform& painterTransform, const QPaintDevice* device) const;

  // What the changed area needs of a list once the list itself is let go,
  // for one painter transform on one device: digests of its operations and
  // the device pixels they reach, a block of them at a time, counted from
  // either end. Far smaller than the list. Blocks of the same length whose
  // 128-bit digests agree are taken to draw alike.
  class Outline {
   public:
    // Made for the transform on the device.
    bool fits(const QTransform& painterTransform, const QPaintDevice* device) const;

   private:
    friend class DisplayList;
    struct Block {
      uint64_t a = 0, b = 0;
      QRectF reach;
    };
    bool made_ = false;
    QTransform world_;
    std::size_t ops_ = 0;
    // Block j from the start holds operations [j n, (j + 1) n), from the end
    // [size - (j + 1) n, size - j n), n = kBlock (cut at the list's ends).
    std::vector<Block> head_, tail_;
  };
  Outline outline(const QTransform& painterTransform, const QPaintDevice* device) const;
  // As changedArea against the list the outline was made of, for the
  // transform and device it fits; it may take in a few unchanged operations
  // more (their pixels come out the same when played again).
  QRect changedArea(const Outline& before, const QTransform& painterTransform, const QPaintDevice* device) const;

  // The picture of the drawing, recorded from the kept calls.
  QPicture picture() const;

 private:
  enum class Op : uint8_t { Line, Polyline, Ellipse, Rectangle, Text };
  // No pen or brush set yet: the painter's own stays.
  static constexpr uint32_t kUnset = UINT32_MAX;
  struct Entry {
    uint32_t index;  // into points_ or texts_
    uint32_t count;  // points
    uint32_t pen;    // into pens_
    uint32_t brush;  // into brushes_
    Op op;
  };
  struct Text {
    QTransform at;
    QFont font;
    QColor color;
    QPointF baseline;
    QString text;
    QPicture played;
    // The pixels it may reach, in the units of `at`: worked out once, where
    // its font is at hand (the threads that play it use no font of the list's).
    QRectF box;
  };
  void usePen(const QPen& pen);
  void useBrush(const QBrush& brush);
  void add(Op op, uint32_t index, uint32_t count);
  void shape(Op op, const QPen& pen, const QBrush& brush, const QRectF& box);
  // The transform a play on the painter maps canvas units with.
  static QTransform playTransform(const QTransform& painterTransform, const QPaintDevice* device);
  // The pens an operation is drawn with (pens_, or a thread's own copies
  // of them), and whether the painter is one of a thread of its own.
  struct Tools {
    const std::vector<QPen>* pens;
    bool apart;
  };
  void draw(QPainter& painter, const Entry& e, const Tools& tools, uint32_t& pen, uint32_t& brush,
            const QTransform& outer, const QTransform& world) const;
  // A line, polyline, ellipse or rectangle with the painter's pen and brush.
  void drawShape(QPainter& painter, const Entry& e) const;
  bool same(const Entry& e, const DisplayList& other, const Entry& o) const;
  // The device pixels an operation may reach.
  QRectF reach(const Entry& e, const QTransform& world) const;
  // Replays the calls onto a recording painter.
  void record(QPainter& painter) const;
  // Digests of what an operation draws (outlines); of pens and brushes by index.
  struct Digests;
  Digests toolDigests() const;
  void digest(const Entry& e, const Digests& tools, uint64_t& a, uint64_t& b) const;
  // The digest of every operation, made once for the list as it stands (the
  // changed area of a new list, then its outline when it is let go).
  using OpDigest = std::pair<uint64_t, uint64_t>;
  const std::vector<OpDigest>& opDigests() const;
  // The digest of operations [from, to) as a block of an outline has it.
  void blockDigest(std::size_t from, std::size_t to, uint64_t& a, uint64_t& b) const;

  std::vector<Entry> ops_;
  std::vector<QPen> pens_;
  std::vector<QBrush> brushes_;
  std::vector<QPointF> points_;
  std::vector<Text> texts_;
  // opDigests() once made; emptied by every operation added.
  mutable std::vector<OpDigest> opDigests_;
  // The pen and brush of a painter that had the calls made on it: a pen or
  // brush equal to the one it holds changes nothing.
  uint32_t pen_ = kUnset, brush_ = kUnset;
};

}  // namespace qxgui
