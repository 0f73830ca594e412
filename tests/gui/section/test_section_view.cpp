// The section view on the real library: the drawing routines and the table
// layout with their worked numbers, the view of a block of three lines and
// two crosses in the result window (pages, marks, scale), its settings
// dialog, its DXF and the drawing refused for sections of no size. Pictures
// are read back item by item.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QKeySequence>
#include <QTest>

#include <cmath>

#include "../results/result_session.h"
#include "foundation/clipping.h"
#include "foundation/file_dialog.h"
#include "foundation/page_document.h"
#include "foundation/run_time_error.h"
#include "foundation/utilities.h"
#include "picture_log.h"
#include "planview/frm_main_w.h"
#include "planview/plan_view_state.h"
#include "results/frm_image_view_setting.h"
#include "section/cls_cs_view_manager.h"
#include "section/cls_vs_dxf.h"
#include "section/frm_section_view_setting.h"
#include "section/section_renderer.h"

using namespace qxgui;
using qxtest::DrawnItem;

namespace {

QList<QByteArray> fileLines(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QList<QByteArray> lines;
  for (const QByteArray& line : file.readAll().split('\n')) lines << QByteArray(line).replace('\r', "");
  return lines;
}

// The section view card of the data set as a saved file holds it; empty
// when there is none.
QString sectionViewCard(const QString& folder) {
  const QString path = folder + QStringLiteral("/section_card.QXA");
  int32_t keep = 1;
  const QByteArray bytes = QFile::encodeName(path);
  if (qx().WRITEFILEEX(bytes.constData(), &keep) != 0) return QStringLiteral("<not saved>");
  for (const QByteArray& line : fileLines(path))
    if (line.startsWith("@CSV ")) return QString::fromLatin1(line);
  return {};
}

std::vector<DrawnItem> itemsOf(const PageDocument& doc, int page, DrawnItem::Kind kind) {
  std::vector<DrawnItem> items;
  for (const DrawnItem& item : qxtest::PictureItems(doc.page(page)))
    if (item.kind == kind) items.push_back(item);
  return items;
}
QStringList textsOf(const PageDocument& doc, int page) {
  QStringList texts;
  for (const DrawnItem& item : itemsOf(doc, page, DrawnItem::Text)) texts << item.text;
  return texts;
}
bool hasLine(const std::vector<DrawnItem>& lines, QPointF a, QPointF b, double tolerance = 0.01) {
  const auto near = [tolerance](QPointF p, QPointF q) { return std::hypot(p.x() - q.x(), p.y() - q.y()) < tolerance; };
  for (const DrawnItem& l : lines)
    if ((near(l.from, a) && near(l.to, b)) || (near(l.from, b) && near(l.to, a))) return true;
  return false;
}
// The texts with the pieces of one text joined: a text drawn in two fonts
// comes back as two items on one baseline, one after the other.
QStringList joinedTexts(const PageDocument& doc, int page) {
  QStringList texts;
  double baseline = -1e9;
  for (const DrawnItem& item : itemsOf(doc, page, DrawnItem::Text)) {
    if (!texts.isEmpty() && item.from.y() == baseline) {
      texts.back() += item.text;
    } else {
      texts << item.text;
    }
    baseline = item.from.y();
  }
  return texts;
}
// The number after "1/" of the page's scale text; -1 when there is none.
double scaleOf(const PageDocument& doc, int page) {
  for (const QString& text : joinedTexts(doc, page))
    if (text.startsWith(QStringLiteral("縮尺:  1/"))) return text.mid(7).toDouble();
  return -1;
}

// The page-to-drawing transform of the manager for an A4 landscape page.
void pageToDrawing(clsClipping& clip, float pageWidth, float pageHeight) {
  const float k = 25.4f / 1440.0f;
  clip.ISH = -1;
  clip.setScaleTop(pageHeight * k);
  clip.setScaleLeft(0);
  clip.setScaleHeight(pageHeight * k);
  clip.setScaleWidth(pageWidth * k);
  clip.DiagonalLipBase(0, 0, pageWidth, pageHeight);
  clip.SetLipArea(0, pageWidth, 0, pageHeight);
  clip.PerScale = k;
}

struct DxfPolyline {
  QByteArray layer;
  std::vector<QPointF> points;
};
// The POLYLINEs of a DXF file with their vertices.
std::vector<DxfPolyline> dxfPolylines(const QString& path) {
  const QList<QByteArray> lines = fileLines(path);
  std::vector<DxfPolyline> polylines;
  DxfPolyline* open = nullptr;
  bool vertex = false;
  QPointF p;
  for (qsizetype i = 0; i + 1 < lines.size(); i += 2) {
    const int code = lines[i].trimmed().toInt();
    const QByteArray value = lines[i + 1].trimmed();
    if (code == 0) {
      if (vertex && open) open->points.push_back(p);
      vertex = false;
      if (value == "POLYLINE") {
        polylines.emplace_back();
        open = &polylines.back();
      } else if (value == "VERTEX") {
        vertex = true;
      } else if (value == "SEQEND") {
        open = nullptr;
      }
    } else if (code == 8 && open && !vertex && open->points.empty()) {
      open->layer = value;
    } else if (vertex && code == 10) {
      p.setX(value.toDouble());
    } else if (vertex && code == 20) {
      p.setY(value.toDouble());
    }
  }
  return polylines;
}

QStringList tempFiles() {
  return QDir(GetTempFolder()).entryList(QDir::Files);
}

}  // namespace

class TestSectionView : public QObject {
  Q_OBJECT

 private slots:
  void drawingRoutines() {
    qxtest::TempSandbox temp;
    qxtest::MessageRecorder boxes;
    PageDocument doc;
    doc.setOrientation(PageDocument::kLandscape);
    doc.StartDoc();
    clsClipping clipDxf;
    pageToDrawing(clipDxf, static_cast<float>(doc.PageWidth()), static_cast<float>(doc.PageHeight()));
    const QString path = temp.path() + QStringLiteral("/routines.drawing");
    clsVsDxf writer;
    QCOMPARE(writer.OpenMidFile(path), 0);

    DrawTriangleMark(1000, 2000, 113.39f, QStringLiteral("D-STRC"), doc, &clipDxf, &writer);
    // A 500-twip text: ten half-width characters of the fixed-pitch font at 5 points.
    doc.setFontName(QStringLiteral("ＭＳ明朝"));
    doc.setFontSize(5);
    const QString number = QStringLiteral("12345.6789");
    const double width = doc.TextWidth(number);
    DrawCellText(3000, 4000, number, 1200, 28.35f, 2, doc, &clipDxf, &writer);
    writer.CloseMidFile();
    doc.EndDoc();
    // The font's own width: near 500 twips.
    QVERIFY(std::fabs(width - 500) < 1);

    const std::vector<DrawnItem> lines = itemsOf(doc, 1, DrawnItem::Line);
    QCOMPARE(lines.size(), size_t(3));
    QVERIFY(hasLine(lines, {1000, 2000}, {1056.695, 1886.61}));
    QVERIFY(hasLine(lines, {1056.695, 1886.61}, {943.305, 1886.61}));
    QVERIFY(hasLine(lines, {943.305, 1886.61}, {1000, 2000}));
    const std::vector<DrawnItem> texts = itemsOf(doc, 1, DrawnItem::Text);
    QCOMPARE(texts.size(), size_t(1));
    QCOMPARE(texts[0].text, number);
    // Right-aligned with the margin: 671.65 from the cell's left for a 500-twip text.
    QVERIFY(std::fabs(texts[0].from.x() - (3000 + 1171.65 - width)) < 0.01);

    const QList<QByteArray> file = fileLines(path);
    const qsizetype poly = file.indexOf("dxf_polyline");
    QVERIFY(poly > 0);
    QCOMPARE(file[poly - 1], QByteArray("D-STRC"));
    QCOMPARE(file[poly + 1], QByteArray(" 0             4 "));
    QCOMPARE(file[poly + 2], file[poly + 5]);  // closed
    const QList<QByteArray> apex = file[poly + 2].simplified().split(' ');
    QVERIFY(std::fabs(apex[0].toDouble() - 1000 * 25.4 / 1440) < 1e-4);
    QCOMPARE(file.mid(poly + 6, 4), (QList<QByteArray>{"dxf_style", "MONOTXT", "dxf_textposition",
                                                       " 2             3             .7 "}));
    QCOMPARE(file[poly + 10], QByteArray("dxf_text"));
    const QList<QByteArray> at = file[poly + 11].simplified().split(' ');
    QVERIFY(std::fabs(at[0].toDouble() - (3000 + 1171.65) * 25.4 / 1440) < 1e-4);
    QCOMPARE(file[poly + 12], number.toLatin1());
  }

  void girderLineAndWebMark() {
    struct Case {
      std::vector<float> x, y;
      float polyMinX, polyMaxX;
      std::vector<SecSegment> expected;
    };
    const Case cases[] = {
        {{0, 2}, {10, 10.04f}, -5, 8, {{-5, 9.9f, 2, 10.04f}}},
        {{0, 2, 4}, {10, 10.04f, 10}, -5, 8, {{-5, 9.9f, 2, 10.04f}, {2, 10.04f, 8, 9.92f}}},
        // End segments of one X, and a figure without points: the ends stay at their points.
        {{2, 2, 4, 4}, {10, 11, 12, 13}, -5, 8, {{2, 10, 2, 11}, {2, 11, 4, 12}, {4, 12, 4, 13}}},
        {{0, 2}, {10, 10.04f}, 1e30f, -1e30f, {{0, 10, 2, 10.04f}}},
        {{0}, {10}, -5, 8, {}},
    };
    for (const Case& c : cases) {
      SectionRecord s;
      s.GirderLineX = c.x;
      s.GirderLineY = c.y;
      s.GirderLinePointTotal = static_cast<int16_t>(c.x.size() + 1);  // more than read: the points read count
      const std::vector<SecSegment> got = GirderLineSegments(s, c.polyMinX, c.polyMaxX);
      QCOMPARE(got.size(), c.expected.size());
      for (size_t k = 0; k < got.size(); ++k) {
        QVERIFY(std::fabs(got[k].x1 - c.expected[k].x1) < 1e-4 && std::fabs(got[k].y1 - c.expected[k].y1) < 1e-4);
        QVERIFY(std::fabs(got[k].x2 - c.expected[k].x2) < 1e-4 && std::fabs(got[k].y2 - c.expected[k].y2) < 1e-4);
      }
    }
    float X = 0, Y = 0;
    QVERIFY_THROWS_EXCEPTION(RunTimeError, PointOnLineAtX(2, 1, 2, 3, 5, X, Y));
    const std::array<SecSegment, 3> web = WebMarkSegments(3.0, 9.5);
    const float expected[3][4] = {{2.85f, 9.5f, 3.15f, 9.5f}, {3.0f, 9.5f, 3.0f, 8.5f}, {2.85f, 8.5f, 3.15f, 8.5f}};
    for (int k = 0; k < 3; ++k) {
      QCOMPARE(web[size_t(k)].x1, expected[k][0]);
      QCOMPARE(web[size_t(k)].y1, expected[k][1]);
      QCOMPARE(web[size_t(k)].x2, expected[k][2]);
      QCOMPARE(web[size_t(k)].y2, expected[k][3]);
    }
  }

  void tableLayout() {
    // Rows: the name, 路面高, 路面高差, 桁面高, 均しコンクリート厚.
    const SectionTableLayout t = SectionTableLayout::Of(15000, 15000, 0.5f, 4 | 8 | 16 | 32);
    QCOMPARE(t.RowCount, 5);
    QCOMPARE(t.BandHeight, 1200);
    QCOMPARE(t.BandsWithFigure, 6);
    QCOMPARE(t.BandsAlone, 11);
    QCOMPARE(t.ColsPerBand, 10);
    QCOMPARE(t.BandColumns(25), (std::vector<int32_t>{10, 10, 5}));
    // 200 items: 20 bands, 6 on the first page, 11 on the next, 3 on the third.
    QCOMPARE(t.BandPages(200), 2);
    QVERIFY(t.NewPageAfter(6, 20) && t.NewPageAfter(17, 20) && !t.NewPageAfter(7, 20));
    QCOMPARE(TableRowCount(263), 7);
    QCOMPARE(TableRowCount(261), 5);
    // An area too narrow for a column: no tables.
    QVERIFY(!SectionTableLayout::Of(2000, 15000, 0.5f, 4).usable());
    const struct {
      int32_t option;
      const char* shown;
    } digits[] = {{3, "12.346"}, {1, "12.345600"}, {0, "12.3456"}};
    for (const auto& d : digits) QCOMPARE(TableNumber(12.3456, TableDecimals(d.option)), QString::fromLatin1(d.shown));
    QCOMPARE(TableNumber(QStringLiteral("abc"), 3), QStringLiteral("abc"));
  }

  // A block of two items drawn with the tables alone and three decimals:
  // "路面高差" shows "-" under the first item and 0.200 under the second.
  void tableCells() {
    qxtest::TempSandbox temp;
    qxtest::MessageRecorder boxes;
    qxtest::LibrarySession library(QStringLiteral("section_road.qxa"));
    QVERIFY(library.started());
    int32_t options[13] = {}, system = 0;
    TextArg title(55), program(64);
    QCOMPARE(qx().GETCONT(options, &system, title.data(), program.data()), 0);
    options[9] = 3;
    QCOMPARE(qx().PUTCONT(options, &system, title.data(), program.data()), 0);

    const QString plot = temp.path() + QStringLiteral("/two.lip");
    QFile file(plot);
    QVERIFY(file.open(QIODevice::WriteOnly));
    const auto itemRecord = [](const char* name, const char* x, const char* road) {
      return QByteArray("   31,\"") + name + "\",    7,    1\r\n    7,     0.00000000,     0.00000000,       0\r\n" + x +
             ",10.,0\r\n1.,2.,0\r\n3.,4.,0\r\n" + road + ",0.02,0\r\n0.,0.,0\r\n0.,0.,0\r\n5.,0.,0\r\n";
    };
    file.write("   20,\"C1   \",    2,    1\r\n    2,0.,0.,0\r\n-5.,10.,0\r\n5.,10.,0\r\n");
    file.write(itemRecord("L1   ", "-5.", "10.5") + itemRecord("L2   ", "5.", "10.3"));
    file.close();
    clsCsViewManager view;
    view.ReadPlotFile(plot);
    QCOMPARE(view.model().SecItemCount(0), 2);
    SectionViewParams params;
    params.drawSections = 0;
    params.drawTables = 1;
    params.itemPreset = 0;
    params.itemMask = 4 | 8;  // 路面高, 路面高差
    view.setParams(params);
    view.setExtent({-5, 10, 5, 10, 10, 0, 0});
    PageDocument doc;
    doc.setOrientation(PageDocument::kLandscape);
    float used = 0;
    view.print_crip_objVS_SEC(doc, 0, used);
    QVERIFY2(boxes.shown.empty(), qPrintable(boxes.texts().join(QLatin1Char('|'))));
    QCOMPARE(doc.PageCount(), 1);
    const QStringList texts = joinedTexts(doc, 1);
    QCOMPARE(texts.mid(texts.indexOf(QStringLiteral("ライン名"))),
             (QStringList{QStringLiteral("ライン名"), QStringLiteral("路面高"), QStringLiteral("路面高差"),
                          QStringLiteral("L1"), QStringLiteral("10.500"), QStringLiteral("-"), QStringLiteral("L2"),
                          QStringLiteral("10.300"), QStringLiteral("0.200")}));
    // The grid of one band: 4 horizontal lines, 4 vertical ones.
    QCOMPARE(itemsOf(doc, 1, DrawnItem::Line).size(), size_t(8));
  }

  void sectionViewOfABlock() {
    qxtest::ResultSession s;
    QVERIFY(s.window);
    s.openRoad(QStringLiteral("section_road.qxa"));
    frmNewTextEdit* result = s.result();
    QVERIFY(result);
    QVERIFY(s.window->menuItem(QStringLiteral("mnu_secview"))->isEnabled());
    // The block selection's entry for the block chosen.
    const MDIForm1::BlockDialogOpener open = s.window->BlockDialog(QStringLiteral("FRMSECVIEW"));
    QVERIFY(open);
    s.window->UndoRedoFlg = 0;
    open(s.window.get(), QStringLiteral("(@Z@)"));
    QVERIFY2(s.boxes.shown.empty(), qPrintable(s.boxes.texts().join(QLatin1Char('|'))));
    QCOMPARE(result->Mode(), frmNewTextEdit::kModeSection);
    QCOMPARE(result->windowTitle(), QStringLiteral("断面表示"));
    QCOMPARE(result->CustomSettingButtonCaption(), QStringLiteral("設定"));
    QVERIFY(result->CustomSetting());
    PageDocument& doc = *result->PreviewPrinter();
    QCOMPARE(doc.orientation(), PageDocument::kLandscape);
    QCOMPARE(doc.PageCount(), 2);
    const double automatic = 56692.913 / (0.9 * 15114.53 / 10);
    QVERIFY(std::fabs(result->SecViewAutoScale - automatic) < 1e-3);
    QCOMPARE(result->SecViewScale, 0.0f);
    const char* crosses[] = {"C1", "C2"};
    for (int page = 1; page <= 2; ++page) {
      const QStringList texts = textsOf(doc, page);
      QVERIFY(texts.contains(QStringLiteral("SECTION VIEW OF THREE LINES")));
      QVERIFY(texts.contains(QLatin1String(crosses[page - 1])));
      for (const char* line : {"L1", "CL", "L2"}) QCOMPARE(texts.count(QLatin1String(line)), 1);
      QVERIFY(std::fabs(scaleOf(doc, page) - 41.6765) < 1e-3);
      // The frame and three triangles.
      QCOMPARE(itemsOf(doc, page, DrawnItem::Line).size(), size_t(4 + 3 * 3));
    }

    // "設定": a given scale of 1:100.
    bool opened = false;
    qxtest::WhenShown<frmSectionViewSetting>([&opened](frmSectionViewSetting& dialog) {
      opened = true;
      QVERIFY(dialog.chkFigure()->isChecked());
      QVERIFY(dialog.optScale(0)->isChecked());
      QVERIFY(!dialog.chkTable()->isChecked());
      QVERIFY(std::fabs(dialog.varScale() - 41.6765) < 1e-3);
      dialog.optScale(1)->click();
      dialog.txtScale()->setText(QStringLiteral("100"));
      dialog.cmdOK()->click();
    });
    result->cmdCustomSetting()->click();
    QVERIFY(opened);
    SectionViewParams stored;
    QCOMPARE(Call_GETCSVIEWPARAM(stored), 0);
    QCOMPARE(stored.drawSections, 1);
    QCOMPARE(stored.givenScale, 1);
    QCOMPARE(stored.scale, 100.0);
    QCOMPARE(stored.drawTables, 0);
    QCOMPARE(stored.itemPreset, 0);
    QCOMPARE(stored.itemMask, 0);
    QCOMPARE(result->SecViewAutoScale, 100.0f);
    QVERIFY(joinedTexts(doc, 1).contains(QStringLiteral("縮尺:  1/100")));
    QVERIFY(joinedTexts(doc, 2).contains(QStringLiteral("縮尺:  1/100")));

    // The tables with the coordinates preset on a block without local coordinates.
    opened = false;
    qxtest::WhenShown<frmSectionViewSetting>([&opened](frmSectionViewSetting& dialog) {
      opened = true;
      QCOMPARE(dialog.txtScale()->text(), QStringLiteral("100"));
      dialog.chkTable()->click();
      QVERIFY(dialog.Combo1()->isEnabled());
      dialog.Combo1()->setCurrentIndex(4);
      emit dialog.Combo1()->activated(4);
      for (int i = 0; i < frmSectionViewSetting::kItems; ++i)
        QVERIFY2(dialog.chkItem(i)->isChecked() == (i == 0 || i == 2 || i == 8), qPrintable(QString::number(i)));
      dialog.cmdOK()->click();
    });
    result->cmdCustomSetting()->click();
    QVERIFY(opened);
    QCOMPARE(Call_GETCSVIEWPARAM(stored), 0);
    QCOMPARE(stored.drawTables, 1);
    QCOMPARE(stored.itemPreset, 4);
    QCOMPARE(stored.itemMask, 261);
    const QStringList withTables = joinedTexts(doc, 1);
    for (const char* row : {"ライン名", "大座標(X)", "大座標(Y)", "路面高", "横断勾配"})
      QVERIFY2(withTables.contains(QString::fromUtf8(row)), row);
    QVERIFY(!withTables.contains(QStringLiteral("小座標(X)")));

    // Back to the figure alone, then saved as DXF.
    stored.drawTables = 0;
    stored.itemPreset = 0;
    stored.itemMask = 0;
    QCOMPARE(Call_PUTCSVIEWPARAM(stored), 0);
    s.window->SecViewResultFormShow();
    const std::vector<DrawnItem> before = qxtest::PictureItems(doc.page(1));
    const QStringList filesBefore = tempFiles();
    const QString dxf = s.temp.path() + QStringLiteral("/section.dxf");
    const FileDialogHandler previous = SetFileDialogHandler([&dxf](const FileDialogRequest&, bool&) { return dxf; });
    result->cmdFileSave()->click();
    SetFileDialogHandler(previous);
    QVERIFY2(s.boxes.shown.empty(), qPrintable(s.boxes.texts().join(QLatin1Char('|'))));
    QCOMPARE(tempFiles(), filesBefore);  // no drawing file left
    QCOMPARE(doc.PageCount(), 2);        // the preview as it was
    QCOMPARE(qxtest::PictureItems(doc.page(1)).size(), before.size());
    QFile written(dxf);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(written.readAll().contains("AC1009"));
    const std::vector<DxfPolyline> polylines = dxfPolylines(dxf);
    std::vector<DxfPolyline> frames, marks;
    for (const DxfPolyline& p : polylines) {
      if (p.layer == "D-OTHR-FRAM") frames.push_back(p);
      if (p.layer == "D-STRC") marks.push_back(p);
    }
    QCOMPARE(frames.size(), size_t(2));
    for (int page = 0; page < 2; ++page) {
      const DxfPolyline& frame = frames[size_t(page)];
      QCOMPARE(frame.points.size(), size_t(5));
      QCOMPARE(frame.points.front(), frame.points.back());
      double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
      for (QPointF p : frame.points) {
        minX = std::min(minX, p.x());
        maxX = std::max(maxX, p.x());
        minY = std::min(minY, p.y());
        maxY = std::max(maxY, p.y());
      }
      const double shift = 297.0036 * page;
      QVERIFY2(std::fabs(minX - (30.2007 + shift)) < 0.01, qPrintable(QString::number(minX)));
      QVERIFY2(std::fabs(maxX - (286.8030 + shift)) < 0.01, qPrintable(QString::number(maxX)));
      QVERIFY2(std::fabs(minY - 220.2093) < 0.01, qPrintable(QString::number(minY)));
      QVERIFY2(std::fabs(maxY - 409.8166) < 0.01, qPrintable(QString::number(maxY)));
    }
    QCOMPARE(marks.size(), size_t(6));
    for (const DxfPolyline& mark : marks) QCOMPARE(mark.points.size(), size_t(4));

    // A bare name: the type chosen in the dialog gives the extension.
    for (const QString& type : {QStringLiteral("CADファイル (*.dxf)"), QStringLiteral("ポータブルドキュメント (*.pdf)")}) {
      const QString bare = s.temp.path() + QStringLiteral("/sec1");
      const FileDialogHandler kept = SetFileDialogHandler([&](const FileDialogRequest& request, bool&) {
        request.selectedFilter = type;
        return bare;
      });
      result->cmdFileSave()->click();
      SetFileDialogHandler(kept);
    }
    QVERIFY2(s.boxes.shown.empty(), qPrintable(s.boxes.texts().join(QLatin1Char('|'))));
    QFile bareDxf(s.temp.path() + QStringLiteral("/sec1.dxf"));
    QVERIFY(bareDxf.open(QIODevice::ReadOnly));
    QVERIFY(bareDxf.readAll().contains("AC1009"));
    const QString pdf = s.temp.path() + QStringLiteral("/sec1.pdf");
    QCOMPARE(qxtest::pdfPageCount(pdf), 2);
    // The PDF's texts where the page shows them: the title 1 mm inside the
    // frame's left side, the scale 0.5 mm inside its bottom-right corner.
    if (qxtest::pdfReaderInstalled()) {
      double left = 1e9, right = -1e9, bottom = -1e9;
      const std::vector<DrawnItem> lines = itemsOf(doc, 1, DrawnItem::Line);
      for (size_t i = 0; i < 4; ++i)
        for (QPointF p : {lines[i].from, lines[i].to}) {
          left = std::min(left, p.x());
          right = std::max(right, p.x());
          bottom = std::max(bottom, p.y());
        }
      constexpr double kPointsPerTwip = 1 / 20.0, kPointsPerMm = 72 / 25.4;
      qxtest::PdfWord title, scale;
      for (const qxtest::PdfWord& w : qxtest::pdfWords(pdf)) {
        if (w.page != 1) continue;
        if (w.text == QStringLiteral("SECTION")) title = w;
        if (w.text == QStringLiteral("1/100")) scale = w;
      }
      QVERIFY2(title.page == 1 && scale.page == 1, qPrintable(qxtest::pdfReadText(pdf)));
      QVERIFY(std::fabs(title.paper.width() - 297 * kPointsPerMm) < 0.5);
      QVERIFY2(std::fabs(title.box.left() - (left * kPointsPerTwip + kPointsPerMm)) < 1.5,
               qPrintable(QString::number(title.box.left())));
      QVERIFY2(std::fabs(scale.box.right() - (right * kPointsPerTwip - 0.5 * kPointsPerMm)) < 1.5,
               qPrintable(QString::number(scale.box.right())));
      QVERIFY2(std::fabs(scale.box.bottom() - (bottom * kPointsPerTwip - 0.5 * kPointsPerMm)) < 2,
               qPrintable(QString::number(scale.box.bottom())));
    }
    // Kept for the independent DXF reader (tests/dxf_check.py) when asked.
    if (const QString keep = qEnvironmentVariable("QX_DXF_CHECK_DIR"); !keep.isEmpty()) {
      QDir().mkpath(keep);
      QFile::remove(keep + QStringLiteral("/section_view.dxf"));
      QFile::copy(dxf, keep + QStringLiteral("/section_view.dxf"));
      QFile expect(keep + QStringLiteral("/section_view.expect"));
      QVERIFY(expect.open(QIODevice::WriteOnly));
      expect.write("count POLYLINE D-OTHR-FRAM 0 2\ncount POLYLINE D-STRC 0 6\n");
    }
  }

  // The dialog's rules on a block without haunch, leveling-concrete and
  // local-coordinate data.
  void settingsDialogRules() {
    qxtest::TempSandbox temp;
    qxtest::MessageRecorder boxes;
    qxtest::LibrarySession library(QStringLiteral("section_road.qxa"));
    QVERIFY(library.started());
    frmSectionViewSetting dialog(nullptr);
    QVERIFY(dialog.chkFigure()->isChecked());
    QVERIFY(dialog.optScale(0)->isChecked());
    QCOMPARE(dialog.txtScale()->text(), QStringLiteral("100"));
    QVERIFY(!dialog.chkTable()->isChecked());
    QVERIFY(!dialog.Combo1()->isEnabled());
    QCOMPARE(dialog.Combo1()->currentIndex(), -1);
    for (int i = 0; i < frmSectionViewSetting::kItems; ++i) QVERIFY(!dialog.chkItem(i)->isEnabled());
    dialog.chkTable()->click();
    const auto choose = [&dialog](int entry) {
      dialog.Combo1()->setCurrentIndex(entry);
      emit dialog.Combo1()->activated(entry);
    };
    // A preset the block lacks: refused, the list back where it was.
    const struct {
      int before, entry;
      const char* message;
    } refusals[] = {{-1, 3, "ハンチは選択出来ません。"}, {1, 2, "均しコンは選択出来ません。"}};
    for (const auto& r : refusals) {
      if (r.before >= 0) choose(r.before);
      boxes.clear();
      choose(r.entry);
      QCOMPARE(boxes.texts(), QStringList{QString::fromUtf8(r.message)});
      QCOMPARE(dialog.Combo1()->currentIndex(), r.before);
      for (int i = 0; i < frmSectionViewSetting::kItems; ++i)
        QVERIFY(!dialog.chkItem(i)->isChecked() && !dialog.chkItem(i)->isEnabled());
    }
    // The user's own boxes, less those of data the block lacks.
    choose(0);
    for (int i = 0; i < frmSectionViewSetting::kItems; ++i) {
      const bool unavailable = i == 1 || (i >= 4 && i <= 7);
      QVERIFY(!dialog.chkItem(i)->isChecked());
      QVERIFY2(dialog.chkItem(i)->isEnabled() == !unavailable, qPrintable(QString::number(i)));
    }
    // The scale field, as it is left.
    QVERIFY(qxtest::showActive(&dialog));
    const struct {
      const char* typed;
      const char* corrected;
    } scales[] = {{"abc", "200"}, {"2000000", "1000000"}, {"-5", "-5"}};
    for (const auto& c : scales) {
      dialog.optScale(0)->setChecked(true);
      dialog.txtScale()->setFocus();
      dialog.txtScale()->clear();
      QTest::keyClicks(dialog.txtScale(), QString::fromLatin1(c.typed));
      QVERIFY(dialog.optScale(1)->isChecked());  // typing chooses "指定"
      dialog.chkTable()->setFocus();
      QApplication::processEvents();
      QCOMPARE(dialog.txtScale()->text(), QString::fromLatin1(c.corrected));
    }
    // Only a key that types a printable character chooses "指定": a key that
    // moves on, selects, copies or deletes, or Shift or Ctrl alone, leaves "自動".
    const struct {
      Qt::Key key;
      Qt::KeyboardModifiers modifiers;
      bool given;
    } keys[] = {{Qt::Key_Tab, Qt::NoModifier, false},       {Qt::Key_Backtab, Qt::ShiftModifier, false},
                {Qt::Key_Left, Qt::NoModifier, false},      {Qt::Key_Right, Qt::NoModifier, false},
                {Qt::Key_Up, Qt::NoModifier, false},        {Qt::Key_Down, Qt::NoModifier, false},
                {Qt::Key_Home, Qt::NoModifier, false},      {Qt::Key_End, Qt::ShiftModifier, false},
                {Qt::Key_Shift, Qt::ShiftModifier, false},  {Qt::Key_Control, Qt::ControlModifier, false},
                {Qt::Key_C, Qt::ControlModifier, false},    {Qt::Key_A, Qt::ControlModifier, false},
                {Qt::Key_Backspace, Qt::NoModifier, false}, {Qt::Key_Delete, Qt::NoModifier, false},
                {Qt::Key_5, Qt::NoModifier, true},          {Qt::Key_Period, Qt::NoModifier, true},
                {Qt::Key_Minus, Qt::NoModifier, true},      {Qt::Key_E, Qt::NoModifier, true}};
    for (const auto& k : keys) {
      dialog.txtScale()->setFocus();
      dialog.optScale(0)->setChecked(true);
      QTest::keyClick(dialog.txtScale(), k.key, k.modifiers);
      QVERIFY2(dialog.optScale(1)->isChecked() == k.given,
               qPrintable(QKeySequence(int(k.modifiers) | k.key).toString()));
    }
    // "確定" with a given scale that is no scale of the box (0 < N <= 1000000),
    // the box left before (or never entered): refused with the message, the
    // dialog stays and the stored parameters are those of before.
    SectionViewParams before;
    QCOMPARE(Call_GETCSVIEWPARAM(before), 0);
    const struct {
      const char* text;
      const char* message;
    } givenScales[] = {{"1e30", "縮尺は 0＜縮尺≦1000000 の範囲で入力して下さい。"},
                       {"0", "縮尺は 0＜縮尺≦1000000 の範囲で入力して下さい。"},
                       {"-5", "縮尺は 0＜縮尺≦1000000 の範囲で入力して下さい。"},
                       {"1000000.5", "縮尺は 0＜縮尺≦1000000 の範囲で入力して下さい。"},
                       {"inf", "縮尺に正しい数字を入力して下さい。"},
                       {"nan", "縮尺に正しい数字を入力して下さい。"},
                       {"abc", "縮尺に正しい数字を入力して下さい。"},
                       {"", "縮尺に正しい数字を入力して下さい。"}};
    for (const auto& g : givenScales) {
      dialog.chkTable()->setFocus();
      dialog.txtScale()->setText(QString::fromLatin1(g.text));
      dialog.optScale(1)->click();
      boxes.clear();
      dialog.cmdOK()->click();
      QCOMPARE(boxes.texts(), QStringList{QString::fromUtf8(g.message)});
      QVERIFY(dialog.isVisible());
      SectionViewParams stored;
      QCOMPARE(Call_GETCSVIEWPARAM(stored), 0);
      QCOMPARE(stored.givenScale, before.givenScale);
      QCOMPARE(stored.scale, before.scale);
      QCOMPARE(stored.drawTables, before.drawTables);
    }
    // Neither the figure nor the tables: refused, the dialog stays.
    dialog.chkFigure()->click();
    dialog.chkTable()->click();
    boxes.clear();
    dialog.cmdOK()->click();
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("断面図、数表のどちらか一方を選択して下さい。")});
    QVERIFY(dialog.isVisible());
    // The tables alone with no box ticked: nothing to draw in the tables either.
    dialog.chkTable()->click();
    dialog.cmdOK()->click();
    QVERIFY(!dialog.isVisible());
    SectionViewParams stored;
    QCOMPARE(Call_GETCSVIEWPARAM(stored), 0);
    QCOMPARE(stored.drawSections, 0);
    QCOMPARE(stored.givenScale, 0);
    QCOMPARE(stored.scale, 0.0);
    QCOMPARE(stored.drawTables, 0);
    QCOMPARE(stored.itemPreset, 0);
    QCOMPARE(stored.itemMask, 0);
  }

  // A given scale typed into the scale box of a view's settings, then
  // 確定: a number the store cannot keep as a positive scale (the section
  // view's card writes it in a 10-column field, the image view keeps it as a
  // 32-bit float) is refused with the range message and nothing is stored,
  // the text staying in the box; one it keeps is stored as it keeps it. For
  // the image view 0 stays the automatic scale.
  void givenScalesAsTheirStoreKeepsThem() {
    qxtest::TempSandbox temp;
    qxtest::MessageRecorder boxes;
    qxtest::LibrarySession library(QStringLiteral("section_road.qxa"));
    QVERIFY(library.started());
    const QString range = QStringLiteral("縮尺は 0＜縮尺≦1000000 の範囲で入力して下さい。");
    enum Dialog { Section, ImageView };
    const struct {
      Dialog dialog;
      const char* typed;
      bool refused;
      const char* field;  // the section card's scale field, columns 21-30, after 確定
      double kept;        // the scale stored (section) or read by the owner (image view)
    } cases[] = {
        {Section, "0.5", false, ".50       ", 0.5},
        {Section, "1e-300", true, ".50       ", 0.5},
        {Section, "1e-20", true, ".50       ", 0.5},
        {Section, "4e-10", true, ".50       ", 0.5},
        {Section, "0.0000000004", true, ".50       ", 0.5},
        {Section, "6e-10", false, ".000000001", 1e-9},
        {Section, "0.000000001", false, ".000000001", 1e-9},
        {Section, "123.456789012", false, "123.456789", 123.456789},
        {Section, "1000000", false, "1000000.  ", 1000000},
        {ImageView, "1e-300", true, nullptr, 0},
        {ImageView, "1e-40", true, nullptr, 0},
        {ImageView, "1e-38", true, nullptr, 0},
        {ImageView, "2e-38", false, nullptr, 2e-38},
        {ImageView, "0.5", false, nullptr, 0.5},
        {ImageView, "0", false, nullptr, 0},
    };
    for (const auto& c : cases) {
      const QString typed = QString::fromLatin1(c.typed);
      const QString where = typed + (c.dialog == Section ? QStringLiteral(" in the section view") : QStringLiteral(" in the image view"));
      boxes.clear();
      if (c.dialog == Section) {
        frmSectionViewSetting dialog(nullptr);
        QVERIFY(qxtest::showActive(&dialog));
        dialog.txtScale()->setFocus();
        dialog.txtScale()->clear();
        QTest::keyClicks(dialog.txtScale(), typed);
        QVERIFY(dialog.optScale(1)->isChecked());
        dialog.cmdOK()->click();
        QCOMPARE(dialog.isVisible(), c.refused);
        QCOMPARE(dialog.txtScale()->text(), typed);
        const QString card = sectionViewCard(temp.path());
        QVERIFY2(card.startsWith(QStringLiteral("@CSV ")), qPrintable(where + card));
        QCOMPARE(card.mid(20, 10), QString::fromLatin1(c.field));
        SectionViewParams stored;
        QCOMPARE(Call_GETCSVIEWPARAM(stored), 0);
        QVERIFY2(std::fabs(stored.scale - c.kept) <= 1e-12 * c.kept, qPrintable(where + QString::number(stored.scale)));
      } else {
        frmImageViewSetting dialog(nullptr);
        QVERIFY(qxtest::showActive(&dialog));
        QList<float> read;
        connect(&dialog, &frmImageViewSetting::ParemeterChange, this, [&] { read << dialog.varScale(); });
        dialog.cobScale()->setFocus();
        dialog.cobScale()->setEditText(typed);
        dialog.cmdOK()->click();
        QCOMPARE(read, c.refused ? QList<float>{} : QList<float>{float(c.kept)});
        if (c.refused) QCOMPARE(dialog.cobScale()->currentText(), typed);
      }
      QCOMPARE(boxes.texts(), c.refused ? QStringList{range} : QStringList{});
    }
  }

  // Every section one point: nothing to fit. The plan view, turned or not,
  // shows what it showed before: the same frame, window and scale, the
  // same picture.
  void sectionsOfNoSize() {
    const struct {
      const char* file;
      const char* from;
      const char* to;
      double frameAngle;  // of the plan view as drawn
    } roads[] = {
        // The line CL along the X axis: the frame is not turned.
        {"section_road.qxa", "LPRT L1   CL   L2", "LPRT CL", 0},
        // The road MAIN, mathematical axes, its frame turned to its chord.
        {"plan_road.qxa", "END",
         "CSET C1      21               MAIN\r\n"
         "CSET1                 50.           -10.            50.            10.\r\n"
         "LPRT MAIN\r\nCPRT C1\r\nEND",
         5.0 / 24},
    };
    for (const auto& road : roads) {
      qxtest::ResultSession s;
      QVERIFY(s.window);
      QVERIFY(qxtest::showActive(s.window.get()));
      s.openEdited(QString::fromLatin1(road.file), {{road.from, road.to}});
      QVERIFY2(s.boxes.shown.empty(), qPrintable(s.boxes.texts().join(QLatin1Char('|'))));
      frmNewTextEdit* result = s.result();
      frmMainW* plan = frmMainW::instance();
      QVERIFY(plan);
      const PlanViewState drawn = PlanView();
      QVERIFY2(std::fabs(drawn.FrameAngle - road.frameAngle) < 1e-9, road.file);
      const QImage picture = plan->Picture1->grab().toImage();
      for (const int16_t recording : {int16_t(-1), int16_t(0)}) {
        s.boxes.clear();
        s.window->UndoRedoFlg = recording;
        result->SecViewAutoScale = 7;
        s.window->BlockDialog(QStringLiteral("frmSecView"))(s.window.get(), QStringLiteral("(@Z@)"));
        QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("断面ビューが描画出来ません。")});
        QCOMPARE(s.boxes.shown[0].title, QStringLiteral("断面ﾋﾞｭｰ"));
        QCOMPARE(s.window->UndoRedoFlg, recording);
        QCOMPARE(result->SecViewAutoScale, 7.0f);  // no scale reported
        QVERIFY(!result->PreviewPrinter()->isOpen());
        const PlanViewState& now = PlanView();
        QVERIFY2(std::fabs(now.FrameAngle - drawn.FrameAngle) < 1e-9, road.file);
        QCOMPARE(now.AxisSign, drawn.AxisSign);
        QCOMPARE(now.ViewScale, drawn.ViewScale);
        QCOMPARE(now.WinXMin, drawn.WinXMin);
        QCOMPARE(now.WinYMin, drawn.WinYMin);
        QCOMPARE(now.WinXMax, drawn.WinXMax);
        QCOMPARE(now.WinYMax, drawn.WinYMax);
        QVERIFY2(plan->Picture1->grab().toImage() == picture, road.file);
      }
    }
  }

  // Sections of a block without crosses: nothing drawn and no scale. The
  // settings show no scale, and "指定" with no number stores nothing.
  void nothingDrawnGivesNoScale() {
    qxtest::ResultSession s;
    QVERIFY(s.window);
    s.openEdited(QStringLiteral("section_road.qxa"), {{"CPRT C1   C2", "CPRT"}});
    frmNewTextEdit* result = s.result();
    s.window->BlockDialog(QStringLiteral("frmSecView"))(s.window.get(), QStringLiteral("(@Z@)"));
    SectionViewParams before;
    QCOMPARE(Call_GETCSVIEWPARAM(before), 0);
    bool opened = false;
    QString shown;
    QStringList refusal;
    qxtest::WhenShown<frmSectionViewSetting>([&](frmSectionViewSetting& dialog) {
      opened = true;
      shown = dialog.txtScale()->text();
      dialog.optScale(1)->click();
      s.boxes.clear();
      dialog.cmdOK()->click();
      refusal = s.boxes.texts();
      dialog.cmdCancel()->click();
    });
    result->cmdCustomSetting()->click();
    QVERIFY(opened);
    QCOMPARE(shown, QString());
    QCOMPARE(refusal, QStringList{QStringLiteral("縮尺に正しい数字を入力して下さい。")});
    SectionViewParams stored;
    QCOMPARE(Call_GETCSVIEWPARAM(stored), 0);
    QCOMPARE(stored.givenScale, before.givenScale);
    QCOMPARE(stored.scale, before.scale);
  }
};

QX_TEST_MAIN_ON_SCREEN(TestSectionView, 1280, 900)
#include "test_section_view.moc"
