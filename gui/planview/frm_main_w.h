#pragma once
// frmMainW: the image view, the main window's child in which the plan
// drawing of the current data set is shown. Picture1 shows its drawing in
// twips with the origin at its centre; VSDraw, never shown, is the picture
// cache the lines are drawn into (Picture1 shows a window of it); Label1
// holds one name label per line of the store; HScroll1 and VScroll1 move the
// view in steps of 1/65535 of the drawing's extent; Timer1 ends a highlight.
//
// The mouse, wheel and scroll-bar handling is connected by the view
// commands: Picture1 reports presses, moves, releases and the wheel in its
// twips, and the scroll bars' values can be read and set as they stand.
#include <QImage>
#include <QPicture>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/display_list.h"
#include "foundation/drawing_surface.h"
#include "planview/line_plot.h"
#include "planview/name_labels.h"

class QScrollBar;
class QTimer;

namespace qxgui {

// An image's pixels in pages of its own (frm_main_w.cpp).
struct ImagePages;
// An image of the size and format on pages mapped for it alone, all taken
// at once, and given back to the system when the image goes. *pages (when
// asked): them, or null when the system had none to give and the image is
// an ordinary one.
QImage PagedImage(const QSize& size, QImage::Format format, ImagePages** pages = nullptr);

class MDIForm1;

// Picture1: its own drawing (the axis symbol) over a window of a picture
// handed to it (the cache's display list), both in twips.
//
// The screen shows the handed picture through pixels of its own: the
// picture played once, antialiased over the back colour, into an image a
// quarter of the box larger on every side, at the box's scale. A move of
// the window at that scale copies the image to the nearest whole pixel (the
// picture may sit up to half a pixel from the exact place of a replay,
// which a drag, moving by whole pixels, never shows); the two images of the
// last two scales are kept, so that a wheel step back copies as well. A new
// picture (an edit) plays again only the pixels where it differs from the
// one the image shows, from the operations that reach them (the image last
// shown is kept for that, the other goes); a new back
// colour or box size, and a painter that is not the screen's (not
// antialiased, scaled), play the whole picture again. A new image is played
// first where the box shows it; the rest of it follows once the paint is
// over, or at once when a move shows it first. Every play is cut into bands
// that a few threads play at once (DisplayList::playInto). The image left
// by a wheel step is cut down to what a step back shows once the paint is
// over too, and an image of each size the next step takes waits ready. The
// pictures of the next wheel steps, drawn while the user does nothing, are
// played ahead the same way: the step that shows one shows its image.
class PictureBox : public DrawingSurface {
  Q_OBJECT

 public:
  explicit PictureBox(QWidget* parent = nullptr);
  // Shows the picture's window (left, top, width, height in its units)
  // over the whole box. The images played of kept (the picture of another
  // scale that a wheel step back shows again) stay, cut down.
  void setPicture(std::shared_ptr<const DisplayList> picture, const QRectF& window,
                  std::shared_ptr<const DisplayList> kept = {});
  void setPictureWindow(const QRectF& window);
  // Plays ahead, while the user does nothing, the part of a picture that a
  // coming step will show through this window, as that step would play it:
  // the step that shows the picture takes the image. The last two are kept;
  // a new picture that is neither drops them.
  void playAhead(std::shared_ptr<const DisplayList> picture, const QRectF& window);
  // Drops the picture (its own drawing stays; the images played of it wait
  // for the next one, to be brought up to it: the image shown keeps only the
  // picture's outline for that, so that the picture's memory is free for the
  // next one).
  void clearPicture();
  // As clearPicture, but the image shown keeps the picture it shows until
  // letGoOfShownPicture (or the next picture): a drawing that turns out the
  // same as the one shown needs nothing played nor compared.
  void clearPictureKeepingShown();
  // The image shown lets go of its picture, keeping its outline (the memory
  // of the picture free before the next one is drawn).
  void letGoOfShownPicture();
  // As clearPicture, but every image played stays as it is, with the
  // picture it shows, until the next picture comes: a view shown again in a
  // window of an image kept (the whole view after a wheel step in) copies
  // that image instead of playing its picture again.
  void clearPictureKeepingImages();
  // The pixels played from pictures into images so far (whole images and
  // the parts brought up to a new picture).
  qint64 pixelsPlayed() const { return pixelsPlayed_; }
  bool hasPicture() const { return hasPicture_; }
  QRectF pictureWindow() const { return window_; }

 protected:
  void paintUnder(QPainter& painter) override;
  // The image played covers the whole box.
  bool underCoversAll(const QPainter& painter) const override { return showsImage(painter); }

 private:
  // Whether paintUnder shows an image played at the box's pixels: a picture
  // in a window of some size, on the screen's painter (antialiased, one
  // device pixel a pixel, not scaled).
  bool showsImage(const QPainter& painter) const;
  // The picture played into pixels: image pixel = picture point mapped by
  // (sx, sy) and moved by (dx, dy).
  struct Played {
    QImage image;
    double sx = 0, sy = 0, dx = 0, dy = 0;
    QSize box;
    QRgb back = 0;
    // The picture the pixels show; once that picture is let go (the view
    // about to draw a new one), its outline in their stead.
    std::shared_ptr<const DisplayList> drawn;
    DisplayList::Outline before;
    // Where in the box the image was last shown (null: not yet).
    QRect shown;
    // The part of the image played so far (all of it, but for a new image
    // until the rest follows).
    QRect done;
  };
  QTransform windowTransform() const;
  // The size of an image played for a box of this size: a quarter of it
  // more on every side.
  static QSize imageSize(const QSize& box) { return box + 2 * QSize(box.width() / 4, box.height() / 4); }
  // The played image that shows the window at the box's scale, played anew
  // when none does; its place in the box.
  const Played& played(const QTransform& exact, QPoint& at);
  // Only the image last shown kept (a new picture).
  void keepShownImage();
  // The image brought up to the current picture.
  void bringUpToDate(Played& p);
  // The image cut down to the part last shown in the box, a few pixels
  // around it: what a wheel step back shows.
  void cutToShown(Played& p);
  // The image played where it is not yet, as a whole play of its picture
  // would have played it.
  void playRest(Played& p);
  // The rest of every new image played, the images not shown cut
  // (cutToShown), and the images let go of freed, once the paint is over.
  void postRests();
  void playRests();

  // Whether p's pixels show the picture or the one kept.
  bool ofAKeptPicture(const Played& p) const { return p.drawn && (p.drawn == picture_ || p.drawn == kept_); }
  // The played images that fail keep(image, index) go, their memory kept
  // for the next.
  template <typename Test>
  void dropPlayed(Test test);
  // An image of the size and format: one dropped before, else a new one
  // on pages of its own.
  QImage takeImage(const QSize& size, QImage::Format format);
  // An image of the size and format kept for the next that takes one.
  void keepSpare(const QSize& size, QImage::Format format);
  // The image kept for the next of its size and format, or let go of.
  void giveBack(QImage&& image);

  std::shared_ptr<const DisplayList> picture_, kept_;
  QRectF window_{0, 0, 1, 1};
  bool hasPicture_ = false;
  // Newest first; all of the current picture, back colour and box size.
  std::vector<Played> played_;
  // Images played ahead, oldest first.
  std::vector<Played> ahead_;
  // Images dropped or made ahead, their pages taken, for the next image of
  // their size and format: at most one of each.
  std::vector<QImage> spare_;
  // Images let go of, freed once the paint is over.
  std::vector<QImage> letGo_;
  qint64 pixelsPlayed_ = 0;
  // The rests are to be played once the paint is over.
  bool restPosted_ = false;
};

class frmMainW : public QWidget, public PlanPlotForm {
  Q_OBJECT

 public:
  explicit frmMainW(QWidget* parent = nullptr);
  ~frmMainW() override;

  // The image view of the program, when one is loaded.
  static frmMainW* instance();

  PictureBox* Picture1 = nullptr;
  DrawingSurface* VSDraw = nullptr;
  QScrollBar* HScroll1 = nullptr;
  QScrollBar* VScroll1 = nullptr;
  QTimer* Timer1 = nullptr;
  NameLabels& Label1() { return *labels_; }

  // PlanPlotForm
  DrawingSurface& PlotPicture() override { return *Picture1; }
  NameLabels& PlotLabels() override { return *labels_; }

  // The load: the default line colour, the name labels, the layout and the
  // arrangement in the main window.
  void Form_Load();
  // The highlight's end: the view drawn again without it, the timer off.
  void Timer1_Timer();

  // The twips of one pixel across and down.
  double TwipsPerPixelX() const;
  double TwipsPerPixelY() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  std::unique_ptr<NameLabels> labels_;
  bool loaded_ = false;
};

// CRIP.LoadNameLabels for the image view: its labels up to the store's size.
void LoadNameLabels(NameLabels& labels);
// CRIP.LayoutImageView: the controls laid out in the form, the output
// rectangle (twips, origin at the picture's centre) and the cache over the
// picture with the same scale.
void LayoutImageView(frmMainW& form);
// CRIP.ArrangeImageView: the form placed in the main window's client area
// (beside the data tree when it is shown), the scroll bars reset without a
// redraw, the picture cleared, the caption "ｲﾒｰｼﾞﾋﾞｭｰ S=1:1". With
// imagesKept the images played stay for the drawing that follows (see
// PictureBox::clearPictureKeepingImages).
enum class ImagesKept { No, Yes };
void ArrangeImageView(frmMainW& form, ImagesKept imagesKept = ImagesKept::No);

// Creates the image view in the main window's client area and loads it.
frmMainW& LoadImageView(MDIForm1* window);

}  // namespace qxgui
