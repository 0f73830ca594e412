// The image view end to end with the real library, as a user opens a data
// file: the road MAIN (one independent line, mathematical axes) drawn by
// the refresh into a picture of 12000 x 9000 twips (800 x 600 pixels) with
// the names off; the frame, fit, scale, scroll bars and the rendered picture
// checked against the road's own geometry; the view's settings saved with the
// data and read back; a highlight started and ended by its timer.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QStyle>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <cmath>
#include <cstring>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#include "foundation/call_layer.h"
#include "foundation/draw_style.h"
#include "foundation/drawing_surface.h"
#include "foundation/gui_state.h"
#include "foundation/library_binding.h"
#include "gui_test_support.h"
#include "plan_road_view.h"
#include "mainwindow/mdi_form1.h"
#include "planview/crip.h"
#include "planview/display_items.h"
#include "planview/dxf_line_data.h"
#include "planview/frm_main_w.h"
#include "planview/general_information.h"
#include "planview/line_plot.h"
#include "planview/name_labels.h"
#include "planview/plan_view_fit.h"
#include "planview/plan_view_state.h"
#include "planview/plot_line_table.h"
#include "planview/view_mouse.h"
#include "planview/view_zoom.h"

using namespace qxgui;
using qxtest::OpenedRoad;
using qxtest::OpenedView;
using qxtest::RoadPixel;

namespace {

// The main window over the real library, 1000 x 800, loaded and shown with
// its image view (form is null when it did not load).
struct WindowWithView {
  qxtest::SettingsSandbox settings;
  qxtest::TempSandbox temp;
  qxtest::MessageRecorder boxes;
  std::unique_ptr<MDIForm1> window;
  frmMainW* form = nullptr;

  WindowWithView() {
    QString failure;
    if (!BindLibrary(QCoreApplication::applicationDirPath(), failure)) {
      qWarning("%s", qPrintable(failure));
      return;
    }
    window = std::make_unique<MDIForm1>();
    window->resize(1000, 800);
    if (window->Load() && qxtest::showActive(window.get())) form = frmMainW::instance();
  }
};

QImage Render(frmMainW& form) {
  QImage image(form.Picture1->size(), QImage::Format_RGB32);
  image.fill(Qt::white);
  form.Picture1->render(&image);
  return image;
}

bool Inked(QRgb pixel) { return qRed(pixel) < 160 || qGreen(pixel) < 160 || qBlue(pixel) < 160; }

// The nearest inked pixel to a point, in pixels (1e9 when there is none near).
double NearestInk(const QImage& image, QPointF at, int reach = 4) {
  double best = 1e9;
  for (int y = int(at.y()) - reach; y <= int(at.y()) + reach; ++y)
    for (int x = int(at.x()) - reach; x <= int(at.x()) + reach; ++x)
      if (image.rect().contains(x, y) && Inked(image.pixel(x, y))) best = std::min(best, std::hypot(x - at.x(), y - at.y()));
  return best;
}

// The road as a polyline of pixels, a metre apart.
std::vector<QPointF> RoadPixels(const frmMainW& form) {
  std::vector<QPointF> road;
  for (double s = 0; s <= 400; s += 1) road.push_back(RoadPixel(form, s));
  return road;
}

double DistanceToPolyline(const std::vector<QPointF>& road, QPointF p) {
  double best = 1e9;
  for (std::size_t k = 1; k < road.size(); ++k) {
    const QPointF a = road[k - 1], d = road[k] - a;
    const double len2 = QPointF::dotProduct(d, d);
    const double u = len2 > 0 ? std::clamp(QPointF::dotProduct(p - a, d) / len2, 0.0, 1.0) : 0;
    const QPointF q = a + u * d;
    best = std::min(best, std::hypot(p.x() - q.x(), p.y() - q.y()));
  }
  return best;
}

QByteArray EntryText(const char* key) {
  char text[16];
  std::fill(std::begin(text), std::end(text), ' ');
  text[15] = '\0';
  int32_t kind = 2;
  double number = 0;
  QByteArray k = QByteArray(key).leftJustified(5, ' ');
  if (qx().GETGENERALINFORMATION(k.constData(), &kind, &number, text) < 0) return "(absent)";
  return QByteArray(text, 15).trimmed();
}

void ShortHighlight(qxgui::LimitRecord& limits) { limits.hilightsec = 1; }

// A mouse event on the picture at a pixel, the buttons held as given.
void Mouse(QWidget* widget, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPointF at) {
  QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

// The share of the columns x1 .. x2 inked in row y or a row beside it.
double InkedShare(const QImage& image, int y, int x1, int x2) {
  int inked = 0;
  for (int x = x1; x <= x2; ++x)
    inked += Inked(image.pixel(x, y - 1)) || Inked(image.pixel(x, y)) || Inked(image.pixel(x, y + 1)) ? 1 : 0;
  return double(inked) / (x2 - x1 + 1);
}

// The visible name labels of the image view.
int VisibleLabels(frmMainW& form) {
  int shown = 0;
  for (int32_t i = 1; i <= form.Label1().Count(); ++i) shown += form.Label1().Visible(i) ? 1 : 0;
  return shown;
}


}  // namespace

class TestImageView : public QObject {
  Q_OBJECT

 private slots:
  // The view's images on pages of their own, every page taken from the
  // start, so that writing one takes no fault a page: the image of a new
  // scale and the cut copy that a wheel step back shows.
  void anImageHasItsPagesFromTheStart() {
    const long page = sysconf(_SC_PAGESIZE);
    const auto residentShare = [page](const QImage& image) {
      const auto start = reinterpret_cast<uintptr_t>(image.constBits()) / uintptr_t(page) * uintptr_t(page);
      const auto end = reinterpret_cast<uintptr_t>(image.constBits()) + uintptr_t(image.sizeInBytes());
      std::vector<unsigned char> resident((end - start + uintptr_t(page) - 1) / uintptr_t(page));
      if (mincore(reinterpret_cast<void*>(start), end - start, resident.data()) != 0) return -1.0;
      int count = 0;
      for (unsigned char r : resident) count += r & 1;
      return double(count) / double(resident.size());
    };
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_RGB888}) {
      const QSize size(1351, 925);
      ImagePages* pages = nullptr;
      QImage image = PagedImage(size, format, &pages);
      QVERIFY(pages);
      QCOMPARE(image.size(), size);
      QCOMPARE(image.format(), format);
      QCOMPARE(residentShare(image), 1.0);
      // Written to its last pixel, as the view writes it.
      image.fill(Qt::red);
      QCOMPARE(image.pixel(size.width() - 1, size.height() - 1), qRgb(255, 0, 0));
    }
  }

  // The image view lives in the main window's client area: arranged empty at
  // the load, drawn when a data file is opened, its settings in the snapshot.
  void drawnInTheMainWindow() {
    WindowWithView shown;
    QVERIFY(shown.form);
    auto& [settings, temp, boxes, window, form] = shown;
    auto* frame = qobject_cast<QMdiSubWindow*>(form->parentWidget());
    QVERIFY(frame);
    QCOMPARE(form->windowTitle(), QStringLiteral("ｲﾒｰｼﾞﾋﾞｭｰ S=1:1"));
    QVERIFY(!window->menuItem(QStringLiteral("mnuredraw"))->isEnabled());
    const QString path = temp.path() + QStringLiteral("/road.QXA");
    QVERIFY(QFile::copy(qxtest::testData(QStringLiteral("plan_road.qxa")), path));
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    window->DataFileOpen(path);
    QCOMPARE(PlanView().ViewDrawn, int16_t(-1));
    QVERIFY(window->menuItem(QStringLiteral("mnuredraw"))->isEnabled());
    QVERIFY(form->windowTitle().startsWith(QStringLiteral("ｲﾒｰｼﾞﾋﾞｭｰ S=1:")));
    QCOMPARE(frame->geometry(), window->mdiArea()->viewport()->rect());
    QCOMPARE(PlotLines().LineNameTrimmed(1), std::string("MAIN"));
    // The redraw took the first snapshot, with the view's settings in it.
    QCOMPARE(window->undoStore()->NumFile(), 1);
    QCOMPARE(EntryText("31"), QByteArray("1"));
    QCOMPARE(qx().GETSTATUS(), 0);
    // The sample data set: its centre line CL drawn whole, from end to end.
    const QString sample = temp.path() + QStringLiteral("/sample.QXA");
    QVERIFY(QFile::copy(QDir::cleanPath(QStringLiteral(QX_TEST_DATA "/../../samples/sample.QXA")), sample));
    QFile(sample).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    window->DataFileOpen(sample);
    QCOMPARE(PlotLines().LineNameTrimmed(1), std::string("CL"));
    QCOMPARE(PlanView().ViewShowsPart, int16_t(0));
    const QImage image = Render(*form);
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 70; x < image.width(); ++x) inked += Inked(image.pixel(x, y)) ? 1 : 0;
    QVERIFY(inked > image.width() / 2);
    QVERIFY2(boxes.shown.empty(), qPrintable(boxes.texts().join(u'|')));
    window->close();
  }

  void opensFitsAndDrawsTheRoad() {
    OpenedRoad road;
    QVERIFY(road.form);
    frmMainW& form = *road.form;
    const PlanViewState& s = PlanView();
    // The frame from the line's start towards its end, mathematical axes.
    QCOMPARE(s.AxisSign, 1);
    QVERIFY(std::fabs(s.FrameX0) < 1e-9 && std::fabs(s.FrameY0) < 1e-9);
    QVERIFY(std::fabs(s.FrameAngle - 5.0 / 24) < 1e-9);
    QVERIFY(std::fabs(s.LipXMin) < 1e-4 && std::fabs(s.LipXMax - 393.436197) < 1e-4);
    QVERIFY(std::fabs(s.LipYMin + 34.157999) < 1e-4 && std::fabs(s.LipYMax) < 1e-4);
    // 0.9 of 12000 twips across 393.436 m.
    QVERIFY(std::fabs(s.ViewScale - 27.450449) < 1e-4);
    QCOMPARE(s.BaseScale, s.ViewScale);
    QCOMPARE(form.windowTitle(), QStringLiteral("ｲﾒｰｼﾞﾋﾞｭｰ S=1:2,065"));
    QVERIFY(std::fabs(s.TwipLength - 0.0364293) < 1e-7);
    QVERIFY(std::fabs(form.HScroll1->value()) <= 1 && std::fabs(form.VScroll1->value()) <= 1);
    QCOMPARE(form.HScroll1->pageStep(), 32767);
    QCOMPARE(form.HScroll1->singleStep(), 9102);
    QCOMPARE(form.VScroll1->pageStep(), 32767);
    QCOMPARE(form.VScroll1->singleStep(), 32767);
    QCOMPARE(s.ViewShowsPart, int16_t(0));
    QCOMPARE(s.ViewDrawn, int16_t(-1));
    // The axis symbol: turned by the frame's angle, clockwise on the screen.
    QCOMPARE(guiState().coordinates.CurrentCoordinateSystem, 1);
    double X, Y;
    TurnSymbolPoint(250, 0, 0, 0, s.AxisSign * s.ViewRotation, int16_t(s.AxisSign), X, Y);
    QVERIFY(std::fabs(std::atan2(Y, X) * 180 / M_PI - 11.94) < 0.01);

    const QImage image = Render(form);
    const struct {
      double length;
      QPointF pixel;
    } kOnTheRoad[] = {{0, {40.0, 268.7}},    {100, {219.0, 306.6}}, {175, {354.3, 329.3}},
                      {200, {400.0, 331.3}}, {300, {581.0, 306.6}}, {400, {760.0, 268.7}}};
    for (const auto& c : kOnTheRoad) {
      QVERIFY2(NearestInk(image, c.pixel) <= 1.5, qPrintable(QString::number(c.length)));
      const QPointF onRoad = RoadPixel(form, c.length);
      QVERIFY2(std::hypot(onRoad.x() - c.pixel.x(), onRoad.y() - c.pixel.y()) < 1.0, qPrintable(QString::number(c.length)));
    }
    // Nothing else is drawn but the axis symbol in the top left corner.
    const std::vector<QPointF> pixels = RoadPixels(form);
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        if (!Inked(image.pixel(x, y)) || (x < 70 && y < 70)) continue;
        ++inked;
        QVERIFY2(DistanceToPolyline(pixels, QPointF(x, y)) < 10, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
      }
    QVERIFY(inked > 700);
    QVERIFY2(road.boxes.shown.empty(), qPrintable(road.boxes.texts().join(u'|')));
  }

  // A spare calculation whose lines have no length has nothing of extent to
  // fit: it is shown at 1:1,000, also after 更, and its coordinate mark is
  // drawn as for the same lines with a length along the plan X axis in an
  // ordinary calculation. (Before, the caption read S=1:1,000,...,000 and
  // the mark was turned by the frame's -135 degrees, its y arm pointing down.)
  void aDrawingWithoutExtentHasASoundScaleAndMark() {
    WindowWithView shown;
    QVERIFY(shown.form);
    auto& [settings, temp, boxes, window, form] = shown;
    QFile fixture(qxtest::testData(QStringLiteral("spare_calculation_zero.qxa")));
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    const QByteArray spare = fixture.readAll();
    QByteArray ordinary = spare;
    ordinary.replace("YOBI     3\r\n", "").replace("LINI1                 0.", "LINI1               100.");
    const auto open = [&](const char* name, const QByteArray& bytes) {
      const QString path = temp.path() + QLatin1Char('/') + QString::fromLatin1(name);
      QFile file(path);
      if (file.open(QIODevice::WriteOnly)) file.write(bytes);
      file.close();
      window->DataFileOpen(path);
    };
    // The mark's corner of the picture.
    const auto mark = [&form] { return Render(*form).copy(0, 0, 70, 70); };

    open("line.QXA", ordinary);
    QCOMPARE(PlotLines().LineNameTrimmed(1), std::string("Z1"));
    QVERIFY(std::fabs(PlanView().ViewRotation) < 1e-12);
    const QImage ordinaryMark = mark();

    open("spare.QXA", spare);
    QCOMPARE(window->DataFileName(), temp.path() + QStringLiteral("/spare.QXA"));
    QCOMPARE(form->windowTitle(), QStringLiteral("ｲﾒｰｼﾞﾋﾞｭｰ S=1:1,000"));
    QCOMPARE(PlanView().ViewRotation, 0.0);
    QVERIFY(mark() == ordinaryMark);
    window->menuItem(QStringLiteral("mnuredraw"))->trigger();
    QCOMPARE(form->windowTitle(), QStringLiteral("ｲﾒｰｼﾞﾋﾞｭｰ S=1:1,000"));
    QVERIFY(mark() == ordinaryMark);
    QVERIFY2(boxes.shown.empty(), qPrintable(boxes.texts().join(u'|')));
    window->close();
  }

  void savedAndReopenedKeepsTheView() {
    OpenedRoad road;
    QVERIFY(road.form);
    frmMainW& form = *road.form;
    const QImage before = Render(form);
    const PlanViewState drawn = PlanView();
    // As the undo snapshot stores them before the data set is written.
    write_generalinformation();
    QCOMPARE(put_dxfdata(), 0);
    QCOMPARE(PlanView().FrameFixed, int16_t(0));
    QCOMPARE(EntryText("31"), QByteArray("1"));
    QCOMPARE(EntryText("32"), QByteArray("4.20.0004"));
    const QByteArray path = QFile::encodeName(road.temp.path() + QStringLiteral("/view.QXA"));
    int32_t keep = 0;
    QCOMPARE(qx().WRITEFILEEX(path.constData(), &keep), 0);

    QCOMPARE(qx().READFILEEX(path.constData(), &keep), 0);
    OpenedView();
    const PlanViewState& s = PlanView();
    QVERIFY(std::fabs(s.SettingsVersion - 4.200004) < 1e-12);
    QCOMPARE(s.FrameFixed, int16_t(1));
    PlanViewState check = s;
    QCOMPARE(CheckFrame(check), 1);
    draw_imageview(0, 0);
    QCOMPARE(s.FrameAngle, drawn.FrameAngle);
    QVERIFY(std::fabs(s.ViewScale - drawn.ViewScale) < 1e-3);
    QCOMPARE(form.windowTitle(), QStringLiteral("ｲﾒｰｼﾞﾋﾞｭｰ S=1:2,065"));
    QCOMPARE(Render(form), before);
    QVERIFY2(road.boxes.shown.empty(), qPrintable(road.boxes.texts().join(u'|')));
  }

  void highlightEndsWithItsTimer() {
    OpenedRoad road(ShortHighlight);
    QVERIFY(road.form);
    frmMainW& form = *road.form;
    const QPointF atStation100(219.0, 306.6);
    auto cyanNear = [&](const QImage& image) {
      for (int y = -2; y <= 2; ++y)
        for (int x = -2; x <= 2; ++x) {
          const QRgb p = image.pixel(int(atStation100.x()) + x, int(atStation100.y()) + y);
          if (qRed(p) < 100 && qGreen(p) > 180 && qBlue(p) > 180) return true;
        }
      return false;
    };
    QVERIFY(!cyanNear(Render(form)));
    PlotLines().SetLineHighlight(1, true);
    draw_imageview(9, 1);
    QVERIFY(cyanNear(Render(form)));
    QVERIFY(form.Timer1->isActive());
    QCOMPARE(form.Timer1->interval(), 1000);
    // The timer's end draws the road plainly again and stops.
    QTRY_VERIFY_WITH_TIMEOUT(!form.Timer1->isActive(), 3000);
    const QImage after = Render(form);
    QVERIFY(!cyanNear(after));
    QVERIFY(NearestInk(after, atStation100) <= 1.5);
    PlotLines().SetLineHighlight(1, false);
    QVERIFY2(road.boxes.shown.empty(), qPrintable(road.boxes.texts().join(u'|')));
  }

  // Another form draws the store directly onto its own picture, with its
  // name labels at the line's last visible point.
  void otherFormsDrawDirectly() {
    OpenedRoad road;
    QVERIFY(road.form);
    ViewItems().mLineName = 1;
    struct Sheet : PlanPlotForm {
      DrawingSurface picture;
      NameLabels labels{&picture};
      DrawingSurface& PlotPicture() override { return picture; }
      NameLabels& PlotLabels() override { return labels; }
    } sheet;
    sheet.picture.resize(800, 600);
    sheet.picture.setWindow(-6000, -4500, 12000, 9000);
    sheet.labels.Load(PlotLines().Capacity());
    const PlanViewState& s = PlanView();
    LINPLOT(1, sheet, s.OutLeft, s.OutBottom, s.OutRight, s.OutTop, 1, 0, 0);
    QImage image(800, 600, QImage::Format_RGB32);
    image.fill(Qt::white);
    sheet.picture.render(&image);
    QVERIFY(NearestInk(image, QPointF(219.0, 306.6)) <= 1.5);
    QVERIFY(NearestInk(image, QPointF(760.0, 268.7)) <= 1.5);
    QVERIFY(sheet.labels.Visible(1));
    QCOMPARE(sheet.labels.Caption(1), QStringLiteral("MAIN"));
    // Centred on the road's end: (760, 268.7) pixels are (5400, -469.5) twips.
    const double cx = sheet.labels.Left(1) + sheet.labels.TextWidth(QStringLiteral("MAIN")) / 2;
    const double cy = sheet.labels.Top(1) + sheet.labels.TextHeight(QStringLiteral("MAIN")) / 2;
    QVERIFY2(std::fabs(cx - 5400) < 20 && std::fabs(cy + 469.5) < 20, qPrintable(QStringLiteral("%1 %2").arg(cx).arg(cy)));
    // Clearing leaves the labels; without placing they are hidden.
    LINPLOT(0, sheet, s.OutLeft, s.OutBottom, s.OutRight, s.OutTop, 1, 0, 0);
    QCOMPARE(sheet.picture.drawingCalls(), 0);
    QVERIFY(sheet.labels.Visible(1));
    LINPLOT(1, sheet, s.OutLeft, s.OutBottom, s.OutRight, s.OutTop, 0, 0, 0);
    QVERIFY(!sheet.labels.Visible(1));
    QVERIFY2(road.boxes.shown.empty(), qPrintable(road.boxes.texts().join(u'|')));
  }

  // The image view's names: a line wholly inside the window carries its
  // name where the library puts it, at an end of its drawn part; a dragged
  // position inside the window wins.
  void namesOfTheImageView() {
    OpenedRoad road;
    QVERIFY(road.form);
    ViewItems().mLineName = 1;
    draw_imageview(6, 0);
    NameLabels& labels = road.form->Label1();
    QVERIFY(labels.Visible(1));
    QCOMPARE(labels.Caption(1), QStringLiteral("MAIN"));
    // Its size as the names are measured: 180 twips high, 90 a byte wide.
    auto centre = [&] { return QPointF(labels.Left(1) + 180, labels.Top(1) + 90); };
    QVERIFY2(std::min(std::hypot(centre().x() + 5400, centre().y() + 469.5),
                      std::hypot(centre().x() - 5400, centre().y() + 469.5)) < 250,
             qPrintable(QStringLiteral("%1 %2").arg(centre().x()).arg(centre().y())));
    double X, Y;
    LipToPlan(PlanView(), 196.718, -17.079, X, Y);  // the local centre of the extent
    PlotLines().Display(1).LabelX = X;
    PlotLines().Display(1).LabelY = Y;
    draw_imageview(6, 0);
    QVERIFY2(std::hypot(centre().x(), centre().y()) < 30,
             qPrintable(QStringLiteral("%1 %2").arg(centre().x()).arg(centre().y())));
    ViewItems().mLineName = 0;
    draw_imageview(6, 0);
    QVERIFY(!labels.Visible(1));
    QVERIFY2(road.boxes.shown.empty(), qPrintable(road.boxes.texts().join(u'|')));
  }

  // The names are painted as text labels paint their captions (left, centred
  // across, in the label's colour): the same pixels, whether a caption is
  // drawn from a layout kept or laid out at the paint (one with a tab).
  void namesArePaintedAsTextLabelsPaintThem() {
    DrawingSurface picture;
    picture.resize(400, 300);
    picture.setWindow(0, 0, 400, 300);
    NameLabels labels(&picture);
    labels.Load(6);
    const QString captions[] = {QStringLiteral("MAIN"), QStringLiteral("主桁G1"), QStringLiteral("No.12+3.5"),
                                QStringLiteral("A\tB"), QStringLiteral("ｸﾛｽ"), QStringLiteral("L")};
    for (int32_t i = 1; i <= 6; ++i) {
      labels.setCaption(i, captions[i - 1]);
      labels.Move(i, 13.0 + 61.0 * i, 7.0 + 43.0 * i);
      labels.setVisible(i, true);
    }
    labels.setForeColor(2, 0x0000FF);
    labels.setForeColor(5, 0xFF8000);
    QWidget* layer = picture.findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(layer);
    const QColor back(40, 200, 120);
    QImage shown(picture.size(), QImage::Format_RGB32), expected = shown.copy();
    shown.fill(back);
    expected.fill(back);
    layer->render(&shown, QPoint(), QRegion(), QWidget::DrawChildren);
    {
      QPainter painter(&expected);
      painter.setFont(labels.Font());
      QPalette palette = layer->palette();
      const QColor plain = palette.color(QPalette::WindowText);
      for (const NameLabels::Entry& entry : labels.Entries()) {
        if (!entry.shown || entry.text.isEmpty()) continue;
        palette.setColor(QPalette::WindowText, entry.coloured ? bgrColor(entry.bgr) : plain);
        layer->style()->drawItemText(&painter, QRect(entry.pixel, entry.size),
                                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextExpandTabs | Qt::TextForceLeftToRight,
                                     palette, true, entry.text, QPalette::WindowText);
      }
    }
    QVERIFY(shown != QImage(shown.size(), shown.format()));
    int differing = 0, inked = 0;
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x) {
        differing += shown.pixel(x, y) != expected.pixel(x, y);
        inked += expected.pixel(x, y) != back.rgb();
      }
    QVERIFY(inked > 100);
    QCOMPARE(differing, 0);
  }

  // Station marks with their numbers and the element-boundary flags.
  void stationsAndFlags() {
    OpenedRoad road;
    QVERIFY(road.form);
    const int plain = road.form->VSDraw->drawingCalls();
    ViewItems().mDistanceMark = 1;
    ViewItems().mStationNumber = 1;
    ViewItems().mFlag = 1;
    draw_imageview(6, 0);
    QVERIFY(road.form->VSDraw->drawingCalls() > plain);
    QVERIFY2(road.boxes.shown.empty(), qPrintable(road.boxes.texts().join(u'|')));
  }

  // A data set without lines draws an empty view; the first line stored
  // afterwards is fitted as a first drawing would fit it, not drawn into the
  // scale of nothing.
  void firstLineAfterAnEmptyView() {
    qxtest::MessageRecorder boxes;
    qxtest::TempSandbox temp;
    qxtest::LibrarySession library;
    QVERIFY(library.started());
    frmMainW& form = OpenedView();
    draw_imageview(0, 0);
    draw_imageview(2, 0);
    QCOMPARE(PlotLines().LineCount, 0);
    QCOMPARE(PlanView().ViewDrawn, int16_t(-1));
    const QByteArray road = QFile::encodeName(qxtest::testData(QStringLiteral("plan_road.qxa")));
    int32_t keep = 0;
    QCOMPARE(qx().READFILEEX(road.constData(), &keep), 0);
    draw_imageview(1, 0);
    QVERIFY(std::fabs(PlanView().ViewScale - 27.450449) < 1e-4);
    QCOMPARE(form.windowTitle(), QStringLiteral("ｲﾒｰｼﾞﾋﾞｭｰ S=1:2,065"));
    QVERIFY(NearestInk(Render(form), QPointF(219.0, 306.6)) <= 1.5);
    QVERIFY2(boxes.shown.empty(), qPrintable(boxes.texts().join(u'|')));
  }

  // A renamed line is followed by the line store without a redraw.
  void renamedLineFollowsWithoutARedraw() {
    OpenedRoad road;
    QVERIFY(road.form);
    PlotLines().Display(1).RangeEnd = {'M', 'A', 'I', 'N', ' '};
    const PictureCacheStats before = CacheStats();
    QCOMPARE(RenameLineCross(1, QStringLiteral("MAIN"), QStringLiteral("ROAD")), 0);
    QCOMPARE(PlotLines().LineNameTrimmed(1), std::string("ROAD"));
    // A line's stops name crosses: the renamed line's own stop stays.
    QCOMPARE(std::string(PlotLines().Display(1).RangeEnd.data(), 5), std::string("MAIN "));
    QCOMPARE(CacheStats().rebuilds, before.rebuilds);
    QVERIFY2(road.boxes.shown.empty(), qPrintable(road.boxes.texts().join(u'|')));
  }

  // The whole view and a wheel step after it, through the main window: the
  // picture shows the road each time, not only the transform.
  void wholeViewAndWheelShowTheRoad() {
    qxtest::LoadedWindow loaded;
    QVERIFY(loaded.window);
    auto& window = loaded.window;
    QVERIFY(qxtest::showActive(window.get()));
    loaded.openRoad();
    frmMainW& form = *frmMainW::instance();
    const auto roadInked = [&form] {
      const QImage image = Render(form);
      for (double length : {50.0, 200.0, 350.0})
        if (NearestInk(image, RoadPixel(form, length)) > 1.5) return false;
      return true;
    };
    QVERIFY(roadInked());
    window->menuItem(QStringLiteral("mnu_allimvdisplay"))->trigger();
    QVERIFY(roadInked());
    QWheelEvent notch(QPointF(100, 100), form.Picture1->mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(form.Picture1, &notch);
    QVERIFY(roadInked());
    QVERIFY2(loaded.boxes.shown.empty(), qPrintable(loaded.boxes.texts().join(u'|')));
    window->close();
  }

  // A wheel step back shows the drawing of the scale before again, without
  // drawing it anew, with the same pixels; a redraw of another drawing in
  // between (the marks switched off) leaves nothing to go back to: the step
  // back draws anew, as a refresh at that scale shows it.
  void aWheelStepBackShowsTheScaleBefore() {
    OpenedRoad road;
    QVERIFY(road.form);
    frmMainW& form = *road.form;
    ViewItems().mLineName = 1;
    draw_imageview(6, 0);
    const auto screen = [&form] { return form.Picture1->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    const QImage fitted = screen();
    const PictureCacheStats start = CacheStats();
    WheelZoomStep(120);
    const QImage zoomed = screen();
    QCOMPARE(CacheStats().rebuilds, start.rebuilds + 1);
    QVERIFY(zoomed != fitted);
    WheelZoomStep(-120);
    QCOMPARE(CacheStats().rebuilds, start.rebuilds + 1);
    QVERIFY(screen() == fitted);
    WheelZoomStep(120);
    QCOMPARE(CacheStats().rebuilds, start.rebuilds + 1);
    QVERIFY(screen() == zoomed);

    ViewItems().mKugiriMark = 0;
    draw_imageview(6, 0);
    const QImage unmarked = screen();
    QVERIFY(unmarked != zoomed);
    const int64_t rebuilt = CacheStats().rebuilds;
    WheelZoomStep(-120);
    QVERIFY(CacheStats().rebuilds > rebuilt);
    const QImage back = screen();
    QVERIFY(back != fitted);
    draw_imageview(1, 0);
    QVERIFY(screen() == back);
    QVERIFY2(road.boxes.shown.empty(), qPrintable(road.boxes.texts().join(u'|')));
  }

  // A line deleted takes its name label with it.
  void aDeletedLineLeavesNoLabel() {
    OpenedRoad road;
    QVERIFY(road.form);
    ViewItems().mLineName = 1;
    LiniTpRecord side;
    std::memset(&side, 0, sizeof side);
    QCOMPARE(qx().GETLINITP("MAIN ", reinterpret_cast<char*>(&side)), 0);
    std::memcpy(side.name, "SIDE ", 5);
    side.y[0] = 10;
    QCOMPARE(qx().PUTLINITP("SIDE ", reinterpret_cast<const char*>(&side)), 0);
    draw_imageview(1, 0);
    QCOMPARE(VisibleLabels(*road.form), 2);
    QCOMPARE(qx().DELLINITP("SIDE "), 0);
    draw_imageview(1, 0);
    QCOMPARE(PlotLines().LineCount, 1);
    QCOMPARE(VisibleLabels(*road.form), 1);
    QVERIFY2(road.boxes.shown.empty(), qPrintable(road.boxes.texts().join(u'|')));
  }

  // While the mouse drags: the boxes, the band and the hand's line solid,
  // the ruler's line dotted.
  void outlinesOfTheMouseTools() {
    const struct {
      const char* mode;
      int16_t ImageViewMouseMode::*flag;
      bool solid;
    } cases[] = {{"hand", &ImageViewMouseMode::HandMoveOn, true},
                 {"band", &ImageViewMouseMode::RubberBandOn, true},
                 {"zoom box", &ImageViewMouseMode::ZoomInBoxOn, true},
                 {"ruler", &ImageViewMouseMode::RulerOn, false}};
    for (const auto& c : cases) {
      OpenedRoad road;
      QVERIFY(road.form);
      frmMainW& form = *road.form;
      MouseMode().SetOnly(c.flag);
      // A line along row 500, or a box whose lower side lies there.
      const bool box = c.flag == &ImageViewMouseMode::ZoomInBoxOn;
      Mouse(form.Picture1, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {100, box ? 450.0 : 500.0});
      Mouse(form.Picture1, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, {700, 500});
      const double share = InkedShare(Render(form), 500, 150, 650);
      QVERIFY2(c.solid ? share > 0.95 : share < 0.8, qPrintable(QStringLiteral("%1 %2").arg(c.mode).arg(share)));
      form.Picture1->clearOutlines();
    }
  }

  // A pan inside the cached area moves the cache's window and draws no line;
  // a refresh that regenerated the data never reuses it.
  void panReusesTheCache() {
    OpenedRoad road;
    QVERIFY(road.form);
    frmMainW& form = *road.form;
    const PictureCacheStats start = CacheStats();
    const int calls = form.VSDraw->drawingCalls();
    PlanViewState& s = PlanView();
    // A quarter of the picture's width to the right.
    s.ViewCentreX += 0.25 * (s.OutRight - s.OutLeft) / s.ViewScale * std::cos(s.FrameAngle);
    s.ViewCentreY += 0.25 * (s.OutRight - s.OutLeft) / s.ViewScale * std::sin(s.FrameAngle);
    draw_imageview(2, 0);
    QCOMPARE(CacheStats().reuses, start.reuses + 1);
    QCOMPARE(CacheStats().rebuilds, start.rebuilds);
    QCOMPARE(form.VSDraw->drawingCalls(), calls);
    // The road moved left by 200 pixels.
    QVERIFY(NearestInk(Render(form), QPointF(219.0 - 200, 306.6)) <= 1.5);
    draw_imageview(1, 0);
    QCOMPARE(CacheStats().reuses, start.reuses + 1);
    QVERIFY(CacheStats().rebuilds >= start.rebuilds + 2);
    QVERIFY2(road.boxes.shown.empty(), qPrintable(road.boxes.texts().join(u'|')));
  }
};

QTEST_MAIN(TestImageView)
#include "test_image_view.moc"
