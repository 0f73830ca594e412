// A drawing kept as a display list: played onto an antialiased image it must
// give the pixels of the picture recorded from the same calls, and a changed
// drawing played again only where it changed must give the pixels of a
// whole play.
#include <QImage>
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/display_list.h"
#include "foundation/drawing_surface.h"

using namespace qxgui;

namespace {

constexpr QSize kCanvas(420, 300);

// Lines of every pen style and two widths, a polyline, outlined and filled
// circles and rectangles, texts upright and turned, in a window whose y runs
// up (texts are recorded flipped); `shift` moves one line and one circle.
void Drawing(DrawingSurface& s, double shift) {
  s.resize(kCanvas);
  s.setWindow(-1000, 1000, 4000, -3000);
  for (int style = 0; style <= 5; ++style) {
    s.setPenStyle(style);
    s.setPenColor(0x0000FF * (style % 2) + 0x00A000 * (style % 3));
    s.setPenWidth(style == 2 ? 3 : 1);
    s.DrawLine(-900, 900 - 150 * style, 2800, 700 - 170 * style);
  }
  s.setPenStyle(0);
  s.setPenWidth(1);
  s.setPenColor(0);
  s.Polyline(QVector<QPointF>{{-800, -1500}, {0, -1200}, {600, -1800}, {2500, -1000}});
  s.DrawLine(-500 + shift, -1700, 1800 + shift, -300);
  s.setFillStyle(1);
  for (int k = 0; k < 12; ++k) s.DrawCircle(-700 + 300 * k, -600 + (k == 5 ? shift : 0), 40 + 7 * k);
  s.setFillStyle(0);
  s.setBrushColor(0x80C0FF);
  s.DrawCircle(2600, -1700, 150);
  s.DrawRectangle(2000, 400, 2900, -100);
  s.setTextColor(0x202080);
  s.setFontSize(12);
  s.DrawText(-900, -1850, QStringLiteral("No.12 ｲﾒｰｼﾞ"));
  s.setTextAngle(300);
  s.DrawText(1200, 200, QStringLiteral("No.7+15.000"));
  s.setTextAngle(0);
}

QImage Played(const std::function<void(QPainter&)>& play) {
  QImage image(kCanvas, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setTransform(QTransform(0.105, 0, 0, -0.1, 105, 100));
  play(painter);
  return image;
}

int DifferingPixels(const QImage& a, const QImage& b) {
  int count = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) count += a.pixel(x, y) != b.pixel(x, y);
  return count;
}

// The list played again within the area of the image, over the white back,
// as the view does.
void PlayAgainWithin(QImage& image, const QRect& area, const DisplayList& list, const QTransform& at) {
  list.playInto(image, at, {area}, Qt::white);
}

}  // namespace

class TestDisplayList : public QObject {
  Q_OBJECT

 private slots:
  // The list plays as the picture recorded of the same calls plays, and the
  // picture made from the list is that picture.
  void playsAsThePicture() {
    DrawingSurface recorded, kept;
    kept.setKeptAsList(true);
    Drawing(recorded, 0);
    Drawing(kept, 0);
    QCOMPARE(kept.drawingCalls(), recorded.drawingCalls());
    const QPicture picture = recorded.Picture();
    const QImage fromPicture = Played([&](QPainter& p) { p.drawPicture(0, 0, picture); });
    const QImage fromList = Played([&](QPainter& p) { kept.PictureList()->play(p); });
    const QPicture remade = kept.Picture();
    const QImage fromRemade = Played([&](QPainter& p) { p.drawPicture(0, 0, remade); });
    QCOMPARE(DifferingPixels(fromList, fromPicture), 0);
    QCOMPARE(DifferingPixels(fromRemade, fromPicture), 0);
    // Something was drawn at all.
    QVERIFY(DifferingPixels(fromList, Played([](QPainter&) {})) > 1000);
    // The surface itself shows the list.
    QCOMPARE(DifferingPixels(kept.grab().toImage().convertToFormat(QImage::Format_RGB32),
                             recorded.grab().toImage().convertToFormat(QImage::Format_RGB32)),
             0);
  }

  // A drawing changed in a part: the image of the old one, played again
  // from the new list only within the changed area, is the new one's image.
  void changedAreaPlayedAgainGivesTheWholePlay() {
    const QTransform at(0.105, 0, 0, -0.1, 105, 100);
    DrawingSurface before, after;
    before.setKeptAsList(true);
    after.setKeptAsList(true);
    Drawing(before, 0);
    Drawing(after, 230);
    const auto oldList = before.PictureList(), newList = after.PictureList();
    QImage image = Played([&](QPainter& p) { oldList->play(p); });
    const QImage whole = Played([&](QPainter& p) { newList->play(p); });
    const QRect area = newList->changedArea(*oldList, at, &image) & image.rect();
    QVERIFY(!area.isEmpty());
    QVERIFY(area.width() * area.height() < image.width() * image.height() / 2);
    QVERIFY(DifferingPixels(image, whole) > 0);
    PlayAgainWithin(image, area, *newList, at);
    QCOMPARE(DifferingPixels(image, whole), 0);
    // The same drawing again changes nothing.
    DrawingSurface again;
    again.setKeptAsList(true);
    Drawing(again, 230);
    QVERIFY(again.PictureList()->changedArea(*newList, at, &image).isEmpty());
  }

  // The outline of a list let go stands for it: the area it gives takes in
  // the exact one, and played again there the old image becomes the new
  // one; the same drawing again changes nothing; an outline made for
  // another transform gives the whole device.
  void outlineStandsForTheList_data() {
    QTest::addColumn<double>("shift");
    QTest::newRow("changed") << 230.0;
    QTest::newRow("the same") << 0.0;
  }
  void outlineStandsForTheList() {
    QFETCH(double, shift);
    const QTransform at(0.105, 0, 0, -0.1, 105, 100);
    DrawingSurface before, after;
    before.setKeptAsList(true);
    after.setKeptAsList(true);
    Drawing(before, 0);
    Drawing(after, shift);
    const auto oldList = before.PictureList(), newList = after.PictureList();
    QImage image = Played([&](QPainter& p) { oldList->play(p); });
    const QImage whole = Played([&](QPainter& p) { newList->play(p); });
    const DisplayList::Outline outline = oldList->outline(at, &image);
    QVERIFY(outline.fits(at, &image));
    const QRect exact = newList->changedArea(*oldList, at, &image) & image.rect();
    const QRect area = newList->changedArea(outline, at, &image) & image.rect();
    QCOMPARE(area.isEmpty(), shift == 0);
    QVERIFY(area.contains(exact) || exact.isEmpty());
    if (!area.isEmpty()) PlayAgainWithin(image, area, *newList, at);
    QCOMPARE(DifferingPixels(image, whole), 0);
    const QTransform moved = QTransform(at).translate(1, 0);
    QVERIFY(!outline.fits(moved, &image));
    QCOMPARE(newList->changedArea(outline, moved, &image), image.rect());
  }

  // Played in bands by several threads into some rectangles of an image, the
  // list gives there the pixels of a whole play over the back colour, texts
  // included, and leaves every other pixel as it was.
  void playedInBandsAsAWholePlay() {
    const QTransform at(0.105, 0, 0, -0.1, 105, 100);
    DrawingSurface s;
    s.setKeptAsList(true);
    Drawing(s, 0);
    const auto list = s.PictureList();
    const QImage whole = Played([&](QPainter& p) { list->play(p); });
    const QRgb untouched = qRgb(255, 0, 255);
    const std::vector<QRect> areas = {QRect(0, 0, 420, 37), QRect(0, 37, 133, 263), QRect(290, 120, 130, 180),
                                      QRect(140, 260, 3, 3)};
    QImage image(kCanvas, QImage::Format_RGB32);
    image.fill(untouched);
    list->playInto(image, at, areas, Qt::white);
    int inside = 0, outside = 0, drawn = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const bool in = std::any_of(areas.begin(), areas.end(), [&](const QRect& r) { return r.contains(x, y); });
        if (in) {
          inside += image.pixel(x, y) != whole.pixel(x, y);
          drawn += whole.pixel(x, y) != qRgb(255, 255, 255);
        } else {
          outside += image.pixel(x, y) != untouched;
        }
      }
    QCOMPARE(inside, 0);
    QCOMPARE(outside, 0);
    QVERIFY(drawn > 1000);
  }

  // Playing in bands leaves the list as it was: its picture, recorded after
  // the play, is that of the same drawing never played. (A dashed pen
  // fills in its pattern when a painter first asks for it; two threads
  // drawing with the same pen could fill it in twice.)
  void playedInBandsTheListStaysAsItWas() {
    const QTransform at(0.105, 0, 0, -0.1, 105, 100);
    for (int round = 0; round < 40; ++round) {
      DrawingSurface played, untouched;
      played.setKeptAsList(true);
      untouched.setKeptAsList(true);
      Drawing(played, 0);
      Drawing(untouched, 0);
      QImage image(kCanvas, QImage::Format_RGB32);
      const auto list = played.PictureList();
      list->playInto(image, at, {image.rect()}, Qt::white);
      const QPicture a = list->picture(), b = untouched.PictureList()->picture();
      QCOMPARE(QByteArray(a.data(), int(a.size())), QByteArray(b.data(), int(b.size())));
    }
  }

  // Plays right after one another, each list and image let go as soon as it
  // is played: a helper still waking from one play joins a later one or
  // none, and touches nothing of a play that has ended. Every play gives
  // the pixels of its whole play.
  void playedInBandsOneRightAfterAnother() {
    const QTransform at(0.105, 0, 0, -0.1, 105, 100);
    for (int round = 0; round < 120; ++round) {
      const double shift = 60.0 * (round % 5);
      QImage whole;
      {
        DrawingSurface s;
        s.setKeptAsList(true);
        Drawing(s, shift);
        const auto list = s.PictureList();
        whole = Played([&](QPainter& p) { list->play(p); });
      }
      auto s = std::make_unique<DrawingSurface>();
      s->setKeptAsList(true);
      Drawing(*s, shift);
      auto list = s->PictureList();
      s.reset();
      auto image = std::make_unique<QImage>(kCanvas, QImage::Format_RGB32);
      list->playInto(*image, at, {image->rect()}, Qt::white);
      const QImage played = *image;
      image.reset();
      list.reset();
      QCOMPARE(DifferingPixels(played, whole), 0);
    }
  }

  // A list handed out stays as it was when the surface draws on or is cleared.
  void aListHandedOutStays() {
    DrawingSurface s;
    s.setKeptAsList(true);
    s.resize(100, 100);
    s.setWindow(0, 0, 100, 100);
    s.DrawLine(0, 0, 50, 50);
    const auto first = s.PictureList();
    s.DrawLine(50, 50, 100, 0);
    QCOMPARE(first->size(), std::size_t(1));
    QCOMPARE(s.PictureList()->size(), std::size_t(2));
    const auto second = s.PictureList();
    s.Clear();
    QCOMPARE(second->size(), std::size_t(2));
    QVERIFY(s.PictureList()->empty());
  }
};

QTEST_MAIN(TestDisplayList)
#include "test_display_list.moc"
