/*
 * Draws the sections of a model on pages: a frame with title, section name and scale, the figure
 * with its profiles and marks, and a table of the item values cut into bands. Renderer::run
 * settles the page shares, the table layout and the number format, then DrawPage takes the
 * sections in order. Output goes to the preview document in twips and, when there is a writer,
 * also to the drawing file, with clipDxf converting the page coordinates. Most drawing work runs
 * in a Step, which catches a fault and lets the next one go on. The functions after the class work
 * from their arguments alone.
 */
#include "section/section_renderer.h"

#include <QByteArray>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "foundation/byte_text.h"
#include "foundation/call_layer.h"
#include "foundation/clipping.h"
#include "foundation/gui_state.h"
#include "foundation/library_binding.h"
#include "foundation/limits.h"
#include "foundation/message_box.h"
#include "foundation/page_document.h"
#include "foundation/product.h"
#include "foundation/record_conversion.h"
#include "foundation/run_time_error.h"
#include "mainwindow/mdi_form1.h"
#include "planview/plan_view_fit.h"
#include "section/cls_vs_dxf.h"
#include "section/section_view_blocks.h"

namespace qxgui {
namespace {

constexpr float kFrameTwips = static_cast<float>(kFrameMarginMm * kTwipsPerMm);  // 283.5
// 0.2 mm in twips, at 1440 to the inch: about 11.3.
constexpr float kPenWidthTwips = 0.2f * 1440.0f / 25.4f;
constexpr double kTitleFontFactor = 1.5;
constexpr float kTextWidthFactor = 0.7f;
constexpr float kCellMargin = 0.5f * kTwipsPerMm;  // 28.35
// Row height and column widths are twips, 56.7 to the millimetre: rows of about 3.5 mm, a header
// column of 28 mm and item columns of 21 mm.
constexpr float kRowHeight = 200;
constexpr float kHeaderColumnWidth = 1600;
constexpr float kItemColumnWidth = 1200;
// Band pages after a section's first start this far below the area's top.
constexpr float kBandPageTop = 1000;
// The web mark is measured in section metres, not twips, so it grows and shrinks with the scale.
constexpr float kWebFlangeHalf = 0.15f;
constexpr float kWebLength = 1.0f;
// Start value for the extents: a minimum still above the maximum means that no point was seen.
constexpr float kNoExtent = 1.0e30f;

const QString kLayerFrame = QStringLiteral("D-OTHR-FRAM");
const QString kLayerText = QStringLiteral("D-STRC-TXT");
const QString kLayerFigure = QStringLiteral("D-STRC");
const QString kLayerTable = QStringLiteral("D-TABL");

// The table rows: the bit of the item word (-1 the name row, always there)
// and the header text.
struct TableRow {
  int32_t bit;
  const char16_t* header;
};
// ColumnCells walks these rows from the top. TableRowCount must count the same rows for an item
// word, or the grid and its texts no longer agree.
constexpr TableRow kRows[] = {
    {-1, u"ライン名"},      {0, u"大座標(X)"},     {0, u"大座標(Y)"},   {1, u"小座標(X)"},
    {1, u"小座標(Y)"},      {2, u"路面高"},        {3, u"路面高差"},    {4, u"桁面高"},
    {5, u"均しコンクリート厚"}, {6, u"ハンチ高"},   {7, u"ウェブトップ高"}, {8, u"横断勾配"},
    {9, u"中心距離"},       {10, u"中心距離差"},   {11, u"横断グループ名"},
};

float FiniteSingle(double value) {
  if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max())
    throw RunTimeError::of(RunTimeError::kOverflow);
  return static_cast<float>(value);
}

struct Cell {
  QString text;
  int16_t align = 0;  // 0 left, 1 centred, 2 right
};

class Renderer {
 public:
  // The page, model, parameters and flag are held by reference and must outlive the object. vsp
  // and clipPage must be set, and clipDxf too whenever there is a writer, since the drawing then
  // uses it without a test.
  Renderer(const SectionPage& page, const SectionModel& model, const SectionViewParams& params, int16_t& clipFlag)
      : p_(page), vsp_(*page.vsp), clipPage_(*page.clipPage), model_(model), params_(params), clipFlag_(clipFlag) {}

  void run() {
    H_ = p_.areaBottom - p_.areaTop;
    W_ = p_.areaRight - p_.areaLeft;
    vsp_.setPenWidth(kPenWidthTwips);
    const bool figure = params_.drawSections == 1;
    const bool table = params_.drawTables == 1;
    // Figure and table share the page height half and half when both are wanted; one alone gets
    // all of it, and the other's share is 0.
    figShare_ = figure ? (table ? 0.5f : 1.0f) : 0.0f;
    tableShare_ = table ? (figure ? 0.5f : 1.0f) : 0.0f;
    if (table && !SetUpTables()) return;
    if (!ReadControlData()) return;
    vsp_.setPenColor(0);
    vsp_.setFontName(QStringLiteral("ＭＳ明朝"));
    vsp_.setFontSize(8);
    for (int32_t i = 0; i < model_.SecCount(); ++i) DrawPage(i);
  }

 private:
  // One step: a fault shows the box and the drawing goes on after it.
  void Step(const std::function<void()>& work) {
    // Steps may be nested: the inner one catches the fault, so the rest of the outer one still
    // runs.
    try {
      work();
    } catch (...) {
      Failed();
    }
  }
  static void Failed() {
    ShowMessage(ProgramTitle(), QStringLiteral("断面ﾋﾞｭｰ作成に失敗しました。"), MsgIcon::Critical);
  }

  bool SetUpTables() {
    int32_t flags = 0;
    if (!CurrentBlockFlags(flags)) return false;  // ends the drawing without a word
    itemWord_ = params_.itemMask;
    // A block with local coordinates shows only those under "座標".
    if (params_.itemPreset == 4 && (flags & kBlockHasLocalCoordinates)) itemWord_ &= ~1;
    // Laid out only now, because dropping bit 0 takes two rows away and so changes the band
    // height.
    layout_ = SectionTableLayout::Of(W_, H_, tableShare_, itemWord_);
    tables_ = layout_.usable();
    if (!tables_) Failed();
    // An unusable layout shows the box but does not end the drawing: the pages follow without
    // tables.
    return true;
  }

  bool ReadControlData() {
    int32_t options[13] = {}, coordinateSystem = 0;
    TextArg title(55), program(64);
    if (!LibraryBound() || qx().GETCONT(options, &coordinateSystem, title.data(), program.data()) < 0) {
      Failed();
      return false;
    }
    title_ = fromAnsi(title.bytes());
    while (title_.endsWith(QLatin1Char(' '))) title_.chop(1);
    // Settled once for the whole drawing, so that all number cells have the same count of
    // decimals.
    decimals_ = TableDecimals(options[9]);
    return true;
  }

  // The pages the drawing starts, band pages included.
  int16_t PageCount() const {
    // Needed before the first page is drawn, as dxf_pagesize takes the total. The band pages rest
    // on NewPageAfter, which DrawTables also asks, so the total and the breaks agree. Three
    // sections, one of them with two band breaks, give 5. The sum is 64-bit and capped at 32767 to
    // fit the result.
    int64_t pages = model_.SecCount();
    if (tables_)
      for (const SectionRecord& s : model_.SectionTable) pages += layout_.BandPages(static_cast<int32_t>(s.Items.size()));
    return static_cast<int16_t>(std::min<int64_t>(pages, std::numeric_limits<int16_t>::max()));
  }

  void DrawPage(int32_t i) {
    const SectionRecord& s = model_.SectionTable[static_cast<size_t>(i)];
    clsVsDxf* writer = p_.writer;
    Step([&] {
      if (!writer) return;
      writer->dxf_ltype(QStringLiteral("CONTINUOUS"));
      // The file's page is opened at the start of a section, while the preview's was already
      // started at the end of the section before.
      if (i == 0) {
        writer->dxf_pagesize(p_.clipDxf->ScaleWidth(), p_.clipDxf->ScaleHeight(), PageCount());
      } else {
        writer->dxf_newpage();
      }
    });
    Step([&] {
      // Sets the left and top alignment that FileText takes as the standing one and puts back
      // after a text of its own alignment.
      if (writer) writer->dxf_textposition(0, 3, kTextWidthFactor);
    });
    // Lowered to the foot of the lowest web mark, which reaches 1 m below its web top, so that the
    // window does not cut it: a box from 10.0 with a web top at 10.4 starts at 9.4. The 1 must
    // stay equal to kWebLength.
    float secMinY = s.BoxMinY;
    Step([&] {
      for (const SecItemRecord& item : s.Items)
        if (item.HaunchCode == 1) secMinY = std::min(secMinY, FiniteSingle(item.WebTopHeight - 1));
      // Put back after the window is set, so that fitting the window to this section does not
      // alter the scale in use.
      const float saved = clipPage_.PerScale;
      clipPage_.DiagonalLipBase(s.BoxMinX, secMinY, s.BoxMaxX, s.BoxMaxY);
      clipPage_.SetLipArea(s.BoxMinX, s.BoxMaxX, secMinY, s.BoxMaxY);
      clipPage_.PerScale = saved;
    });
    Step([&] {
      // A section wider or taller than its room is drawn at the fitted scale,
      // and so are the sections after it.
      const float width = W_ - 2 * kFrameTwips;
      const float height = H_ * figShare_ - 2 * kFrameTwips;
      // Section metres times PerScale are twips: a section 20 wide at a PerScale of 567 needs
      // 11340, and with a room of 10000 it gets the fitted scale.
      const float sectionWidth = s.BoxMaxX - s.BoxMinX;
      const float sectionHeight = s.BoxMaxY - secMinY;
      if (std::fabs(sectionWidth * clipPage_.PerScale) >= std::fabs(width) ||
          std::fabs(sectionHeight * clipPage_.PerScale) >= std::fabs(height))
        clipPage_.PerScale = p_.autoPerScale;
    });
    const bool figure = params_.drawSections == 1;
    // Without the figure the texts keep the frame's offsets from the area's corner.
    X1_ = p_.areaLeft + kFrameTwips;
    Y2_ = p_.areaTop + kFrameTwips;
    X2_ = p_.areaRight - kFrameTwips;
    // Page y grows downwards, so Y1_ is the frame's bottom and Y2_ its top. With an area top of
    // 567, a height of 15000 and a half share, Y2_ is 850.5 and Y1_ is 7783.5.
    Y1_ = p_.areaTop + H_ * figShare_ - kFrameTwips;
    if (figure) Step([&] { DrawFrame(); });
    Step([&] { DrawTitle(s); });
    if (figure) {
      Step([&] { DrawScale(); });
      // Has to come before GirderSegments, which needs the x extents found here to set the ends of
      // the girder line.
      DrawFigureLines(s);
      for (const SecSegment& g : GirderSegments(s)) Step([&] { ClipAndDraw(g.x1, g.y1, g.x2, g.y2); });
      DrawMarks(s);
    }
    if (tables_) DrawTables(s);
    // Not after the last section, which would leave an empty page at the end.
    if (i + 1 < model_.SecCount()) Step([&] { vsp_.NewPage(); });
  }

  void DrawFrame() {
    // The rectangle as its four sides.
    vsp_.DrawLine(X1_, Y1_, X2_, Y1_);
    vsp_.DrawLine(X2_, Y1_, X2_, Y2_);
    vsp_.DrawLine(X2_, Y2_, X1_, Y2_);
    vsp_.DrawLine(X1_, Y2_, X1_, Y1_);
    clsVsDxf* writer = p_.writer;
    if (!writer) return;
    writer->dxf_layer(kLayerFrame);
    float x1, y1, x2, y2;
    int16_t flag;
    // Serves to convert the two corners to file coordinates; all four sides are then built from
    // them, and the flag is not used.
    p_.clipDxf->Clipping(X1_, Y1_, X2_, Y2_, x1, y1, x2, y2, flag);
    writer->dxf_line(x1, y1, 0, x2, y1, 0);
    writer->dxf_line(x2, y1, 0, x2, y2, 0);
    writer->dxf_line(x2, y2, 0, x1, y2, 0);
    writer->dxf_line(x1, y2, 0, x1, y1, 0);
  }

  // A text printed with its top-left corner at (left, top).
  void PrintAt(float left, float top, const QString& text) {
    vsp_.setCurrentX(left);
    vsp_.setCurrentY(top);
    vsp_.PrintText(text);
  }
  // A text into the drawing file at the page point (x, y) on the text layer,
  // with an alignment of its own when it is not the page's (0 left, 3 top).
  void FileText(float x, float y, const QString& text, int16_t horizontal = 0, int16_t vertical = 3) {
    clsVsDxf* writer = p_.writer;
    if (!writer) return;
    writer->dxf_layer(kLayerText);
    // Measured with the font now set in the document, so the font size has to be chosen before the
    // call.
    const float height = static_cast<float>(vsp_.TextHeight(text)) * p_.clipDxf->PerScale;
    float dx1, dy1, dx2, dy2;
    int16_t flag;
    // A point is converted by passing it as a segment of no length.
    p_.clipDxf->Clipping(x, y, x, y, dx1, dy1, dx2, dy2, flag);
    const bool aligned = horizontal != 0 || vertical != 3;
    if (aligned) writer->dxf_textposition(horizontal, vertical, kTextWidthFactor);
    writer->dxf_text(dx1, dy1, 0, height, text, 0);
    if (aligned) writer->dxf_textposition(0, 3, kTextWidthFactor);
  }

  void DrawTitle(const SectionRecord& s) {
    const double size = vsp_.fontSize();
    // Rounded to a whole size: 8 gives 12.
    vsp_.setFontSize(std::floor(size * kTitleFontFactor + 0.5));
    Step([&] {
      const QString title = title_.trimmed();
      const float x = X1_ + kTwipsPerMm;
      // The title stands above the frame, its foot 1 mm over the top edge.
      const float y = Y2_ - static_cast<float>(vsp_.TextHeight(title)) - kTwipsPerMm;
      PrintAt(x, y, title);
      FileText(x, y, title);
    });
    Step([&] {
      const QString name = s.CrossName.trimmed();
      const QString aa = QStringLiteral("AA");
      // The section name stands inside the top-left corner, set in by the size of "AA" less 1 mm
      // each way.
      const float x = X1_ + static_cast<float>(vsp_.TextWidth(aa)) - kTwipsPerMm;
      const float y = Y2_ + static_cast<float>(vsp_.TextHeight(aa)) - kTwipsPerMm;
      PrintAt(x, y, name);
      FileText(x, y, name);
    });
    // Reached after a fault in either text too, since their Steps catch it; otherwise the larger
    // font would stay for everything that follows.
    vsp_.setFontSize(size);
  }

  // The scale ends 0.5 mm inside the frame's bottom-right corner.
  void DrawScale() {
    // Read after DrawPage may have switched to the fitted scale, so the figure shown is the scale
    // really drawn with.
    const float n = static_cast<float>(scale_perscale(clipPage_.PerScale, "twips"));
    const QString text = QStringLiteral("縮尺:  1/") + QString::number(static_cast<double>(n), 'g', 7).remove(QLatin1Char(' '));
    const float x = X2_ - 0.5f * kTwipsPerMm;
    const float y = Y1_ - 0.5f * kTwipsPerMm;
    // The preview prints from the top-left corner, so the text size is taken off here; the file
    // gets the corner point itself with right and bottom alignment.
    PrintAt(x - static_cast<float>(vsp_.TextWidth(text)), y - static_cast<float>(vsp_.TextHeight(text)), text);
    FileText(x, y, text, 2, 1);
  }

  // A segment of section metres cut at the figure window, drawn and written.
  void ClipAndDraw(float x1, float y1, float x2, float y2) {
    float px1, py1, px2, py2;
    clipPage_.Clipping(x1, y1, x2, y2, px1, py1, px2, py2, clipFlag_);
    // 0 means that nothing of the segment lies in the window. The flag belongs to the caller of
    // DrawSection and keeps the result of the last clip made through it.
    if (clipFlag_ == 0) return;
    vsp_.DrawLine(px1, py1, px2, py2);
    WriteLine(px1, py1, px2, py2, kLayerFigure);
  }
  // A page segment into the drawing file (its clipping not consulted).
  void WriteLine(float px1, float py1, float px2, float py2, const QString& layer) {
    clsVsDxf* writer = p_.writer;
    if (!writer) return;
    // An empty name keeps the layer already set, which lets the table set its layer once for all
    // its lines.
    if (!layer.isEmpty()) writer->dxf_layer(layer);
    float dx1, dy1, dx2, dy2;
    int16_t flag;
    p_.clipDxf->Clipping(px1, py1, px2, py2, dx1, dy1, dx2, dy2, flag);
    writer->dxf_line(dx1, dy1, 0, dx2, dy2, 0);
  }

  void DrawFigureLines(const SectionRecord& s) {
    // Started afresh for each section, so that one section's width does not stretch the next one's
    // girder line.
    polyMinX_ = kNoExtent;
    polyMaxX_ = -kNoExtent;
    for (const SecPolyline& polyline : s.Polylines) {
      // Takes the smaller of the header's count and the parts really held, as a read that broke
      // off can leave fewer; a negative count means none.
      const size_t parts = std::min(polyline.Parts.size(), static_cast<size_t>(std::max<int16_t>(polyline.PartCount, 0)));
      for (size_t k = 0; k < parts; ++k) {
        const SecPartPoints& part = polyline.Parts[k];
        const size_t count = std::min(part.X.size(), part.Y.size());
        Step([&] {
          // All points count towards the extents, also those outside the window and the one point
          // of a part that draws no line.
          for (size_t m = 0; m < count; ++m) {
            const float v = FiniteSingle(part.X[m]);
            polyMinX_ = std::min(polyMinX_, v);
            polyMaxX_ = std::max(polyMaxX_, v);
          }
        });
        // Each segment has its own Step, so a bad point loses only the segments that touch it.
        // Written as m + 1 < count because count - 1 would wrap round when count is 0.
        for (size_t m = 0; m + 1 < count; ++m)
          Step([&] { ClipAndDraw(FiniteSingle(part.X[m]), FiniteSingle(part.Y[m]), FiniteSingle(part.X[m + 1]), FiniteSingle(part.Y[m + 1])); });
      }
    }
  }

  std::vector<SecSegment> GirderSegments(const SectionRecord& s) {
    std::vector<SecSegment> segments;
    Step([&] { segments = GirderLineSegments(s, polyMinX_, polyMaxX_); });
    return segments;
  }

  // The point of section metres on the page; false when outside the figure window.
  bool PagePoint(double x, double y, float& px, float& py) {
    // Converted before clipping, so a coordinate beyond float's range throws and ends the caller's
    // Step.
    const float sx = FiniteSingle(x), sy = FiniteSingle(y);
    float px2, py2;
    clipPage_.Clipping(sx, sy, sx, sy, px, py, px2, py2, clipFlag_);
    return clipFlag_ != 0;
  }

  void DrawMarks(const SectionRecord& s) {
    for (const SecItemRecord& item : s.Items) {
      Step([&] {
        float px, py;
        // Leaves only this Step: the girder and web marks of the item are still tried.
        if (!PagePoint(item.MarkX, item.MarkY, px, py)) return;
        DrawTriangleMark(px, py, kMarkSizeTwips, kLayerFigure, vsp_, p_.clipDxf, p_.writer);
        // The name centred over the mark, 0.5 mm above its base.
        const QString name = item.LineName.trimmed();
        const float x = px;
        // The triangle stands on its tip at the point, so its base is one mark size higher up the
        // page.
        const float y = (py - kMarkSizeTwips) - kTwipsPerMm / 2;
        PrintAt(x - static_cast<float>(vsp_.TextWidth(name)) / 2, y - static_cast<float>(vsp_.TextHeight(name)), name);
        FileText(x, y, name, 1, 1);
      });
      if (item.GirderCode == 1)
        Step([&] {
          float px, py;
          if (PagePoint(item.MarkX, item.GirderHeight, px, py))
            DrawTriangleMark(px, py, kMarkSizeTwips, kLayerFigure, vsp_, p_.clipDxf, p_.writer);
        });
      if (item.HaunchCode == 1)
        for (const SecSegment& w : WebMarkSegments(item.MarkX, item.WebTopHeight))
          Step([&] { ClipAndDraw(w.x1, w.y1, w.x2, w.y2); });
    }
  }

  // ---- Number tables ----

  std::vector<Cell> ColumnCells(const SectionRecord& s, int32_t item) const {
    std::vector<Cell> cells;
    // An item of -1 stands for the header column, which holds the row names in place of values.
    const SecItemRecord* t = item >= 0 ? &s.Items[static_cast<size_t>(item)] : nullptr;
    // The neighbour on the left, also when it sits in the band before. The first item has none,
    // and its difference rows show a dash.
    const SecItemRecord* before = item > 0 ? &s.Items[static_cast<size_t>(item - 1)] : nullptr;
    const auto number = [this](double v) { return Cell{TableNumber(v, decimals_), 2}; };
    const Cell dash{QStringLiteral("-"), 1};
    for (const TableRow& row : kRows) {
      if (row.bit >= 0 && !(itemWord_ & (1 << row.bit))) continue;
      if (!t) {
        cells.push_back({QString::fromUtf16(row.header), 0});
        continue;
      }
      const QString header = QString::fromUtf16(row.header);
      switch (row.bit) {
        case -1: cells.push_back({t->LineName.trimmed(), 1}); break;
        // The two rows of bits 0 and 1 are told apart by their header's ending, so changing those
        // header texts in kRows changes which value is shown.
        case 0: cells.push_back(number(header.endsWith(QLatin1String("(X)")) ? t->GlobalX : t->GlobalY)); break;
        case 1: cells.push_back(number(header.endsWith(QLatin1String("(X)")) ? t->LocalX : t->LocalY)); break;
        case 2: cells.push_back(number(t->RoadHeight)); break;
        // Previous minus this one: heights of 12.50 and then 12.35 give 0.15.
        case 3: cells.push_back(before ? number(before->RoadHeight - t->RoadHeight) : dash); break;
        case 4: cells.push_back(number(t->GirderHeight)); break;
        case 5: cells.push_back({TableNumber(t->LevelingThickness, decimals_), 2}); break;
        case 6: cells.push_back(t->HaunchCode == 1 ? number(t->HaunchHeight) : dash); break;
        case 7: cells.push_back(t->HaunchCode == 1 ? number(t->WebTopHeight) : dash); break;
        case 8: cells.push_back(number(t->CrossSlope)); break;
        case 9: cells.push_back(number(t->CenterDistance)); break;
        // The difference comes ready from the plot file; the neighbour only decides whether there
        // is one to show.
        case 10: cells.push_back(before ? number(t->CenterDistanceDiff) : dash); break;
        case 11: {
          QString group = t->GroupName.trimmed();
          while (!group.isEmpty() && vsp_.TextWidth(group) > kItemColumnWidth) group.chop(1);
          cells.push_back({group, 0});
          break;
        }
        default: break;
      }
    }
    return cells;
  }

  void TableLine(float x1, float y1, float x2, float y2) {
    vsp_.DrawLine(x1, y1, x2, y2);
    WriteLine(x1, y1, x2, y2, QString());
  }

  void DrawTables(const SectionRecord& s) {
    const int32_t items = static_cast<int32_t>(s.Items.size());
    if (items == 0) return;
    std::vector<int32_t> columns;
    // Kept outside the Steps because every band uses them: the left edge stays the same and
    // bandTop moves down band by band.
    float tableLeft = 0, bandTop = 0;
    Step([&] {
      columns = layout_.BandColumns(items);
      // With several bands the first is a full one, so the table is centred by that width and a
      // shorter last band lines up with it on the left. Five items in a width of 11000 take 7600
      // and start 1700 in.
      const int32_t across = columns.size() == 1 ? items : layout_.ColsPerBand;
      tableLeft = p_.areaLeft + (W_ - kHeaderColumnWidth - kItemColumnWidth * static_cast<float>(across)) / 2;
      bandTop = p_.areaTop + H_ * figShare_;
      if (p_.writer) p_.writer->dxf_layer(kLayerTable);
    });
    const int32_t bands = static_cast<int32_t>(columns.size());
    for (int32_t j = 1; j <= bands; ++j) {
      const int32_t cols = columns[static_cast<size_t>(j - 1)];
      Step([&] {
        const float right = tableLeft + kHeaderColumnWidth + kItemColumnWidth * static_cast<float>(cols);
        for (int32_t r = 0; r <= layout_.RowCount; ++r) {
          const float y = bandTop + static_cast<float>(r) * kRowHeight;
          TableLine(tableLeft, y, right, y);
        }
        const float bottom = bandTop + static_cast<float>(layout_.RowCount) * kRowHeight;
        // One line more than there are columns, the header column included: n = 0 is the left
        // edge, n = 1 the header's right side.
        for (int32_t n = 0; n <= cols + 1; ++n) {
          const float x = n == 0 ? tableLeft : tableLeft + kHeaderColumnWidth + static_cast<float>(n - 1) * kItemColumnWidth;
          TableLine(x, bandTop, x, bottom);
        }
      });
      for (int32_t k = 0; k <= cols; ++k)
        Step([&] {
          const float left = k == 0 ? tableLeft : tableLeft + kHeaderColumnWidth + static_cast<float>(k - 1) * kItemColumnWidth;
          const float width = k == 0 ? kHeaderColumnWidth : kItemColumnWidth;
          // Back from band and column to the item's index: with 7 columns to a band, column 1 of
          // band 2 is item 7, the eighth.
          const int32_t item = k == 0 ? -1 : (j - 1) * layout_.ColsPerBand + k - 1;
          // One character's height centres the text line in its row, the same for all cells, so
          // that the texts of a row stand level.
          float top = bandTop + (kRowHeight - static_cast<float>(vsp_.TextHeight(QStringLiteral("高")))) / 2;
          for (const Cell& cell : ColumnCells(s, item)) {
            DrawCellText(left, top, cell.text, width, kCellMargin, cell.align, vsp_, p_.clipDxf, p_.writer);
            top += kRowHeight;
          }
        });
      if (j < bands)
        Step([&] {
          // Preview and file change page together here, or their pages would no longer match.
          if (layout_.NewPageAfter(j, bands)) {
            vsp_.NewPage();
            bandTop = p_.areaTop + kBandPageTop;
            if (p_.writer) p_.writer->dxf_newpage();
          } else {
            // BandHeight already holds the empty row that parts two bands.
            bandTop += static_cast<float>(layout_.BandHeight);
          }
        });
    }
  }

  const SectionPage& p_;
  PageDocument& vsp_;
  clsClipping& clipPage_;
  const SectionModel& model_;
  const SectionViewParams& params_;
  int16_t& clipFlag_;
  float H_ = 0, W_ = 0, figShare_ = 0, tableShare_ = 0;
  float X1_ = 0, Y1_ = 0, X2_ = 0, Y2_ = 0;
  float polyMinX_ = kNoExtent, polyMaxX_ = -kNoExtent;
  QString title_;
  int decimals_ = 4;
  int32_t itemWord_ = 0;
  SectionTableLayout layout_;
  bool tables_ = false;
};

}  // namespace

void DrawSection(const SectionPage& page, const SectionModel& model, const SectionViewParams& params,
                 int16_t& clipFlag) {
  Renderer(page, model, params, clipFlag).run();
}

void DrawCellText(float left, float top, const QString& text, float width, float margin, int16_t align,
                  PageDocument& vsp, clsClipping* clipDxf, clsVsDxf* writer) {
  // A cell without width draws nothing, neither on the page nor in the file.
  if (width <= 0) return;
  QString shown = text;
  float x = 0, referenceX = 0;
  // x is where the preview text starts, referenceX the point the file text is aligned to. They are
  // the same only for left-aligned text. A right-aligned text in a width of 1200 with a margin of
  // 28.35 ends 1171.65 from the cell's left.
  switch (align) {
    case 1:
      referenceX = left + width / 2;
      x = referenceX - static_cast<float>(vsp.TextWidth(shown)) / 2;
      break;
    case 2:
      referenceX = left + width - margin;
      x = referenceX - static_cast<float>(vsp.TextWidth(shown));
      break;
    default:
      x = left + margin;
      referenceX = x;
      while (!shown.isEmpty() && vsp.TextWidth(shown) > width) shown.chop(1);
      break;
  }
  vsp.setCurrentX(x);
  vsp.setCurrentY(top);
  vsp.PrintText(shown);
  if (!writer || !clipDxf) return;
  const float h = static_cast<float>(vsp.TextHeight(shown));
  // The file text is three quarters as high, so it starts an eighth of the height lower to stay
  // centred: a height of 160 becomes 120, starting 20 down.
  const float referenceY = top + (1 - 0.75f) / 2 * h;
  float dx1, dy1, dx2, dy2;
  int16_t flag;
  clipDxf->Clipping(referenceX, referenceY, referenceX, referenceY, dx1, dy1, dx2, dy2, flag);
  // The preview text is already printed at this point; only the file goes without it.
  if (flag == 0) return;
  writer->dxf_style(align == 2 ? QStringLiteral("MONOTXT") : QStringLiteral("STANDARD"));
  writer->dxf_textposition(align, 3, kTextWidthFactor);
  writer->dxf_text(dx1, dy1, 0, h * 0.75f * clipDxf->PerScale, shown, 0);
  // Position and style are put back because the other texts count on them without setting them.
  writer->dxf_textposition(0, 3, kTextWidthFactor);
  writer->dxf_style(QStringLiteral("STANDARD"));
}

void DrawTriangleMark(float x, float y, float size, const QString& layer, PageDocument& vsp, clsClipping* clipDxf,
                      clsVsDxf* writer) {
  // The tip is at (x, y) and the base lies size above it. The fourth point repeats the first to
  // close the outline.
  float px[4] = {x, x + size / 2, x - size / 2, x};
  float py[4] = {y, y - size, y - size, y};
  const bool file = writer && clipDxf;
  for (int n = 0; n < 3; ++n) {
    vsp.DrawLine(px[n], py[n], px[n + 1], py[n + 1]);
    if (!file) continue;
    float x1, y1, x2, y2;
    int16_t flag;
    clipDxf->Clipping(px[n], py[n], px[n + 1], py[n + 1], x1, y1, x2, y2, flag);
    // The page points are overwritten by file points in place. This works because side n + 1
    // starts at the next point, which is still a page point; the closing point is replaced only
    // after the last side.
    px[n] = x1;
    py[n] = y1;
    if (n == 2) {
      px[3] = x2;
      py[3] = y2;
    }
  }
  if (!file) return;
  writer->dxf_layer(layer);
  const float zero[4] = {0, 0, 0, 0};
  writer->dxf_polyline(px, py, zero, zero, zero, 0, 4);
}

// Also carries the line on beyond its ends: from (0, 10) to (4, 12), x = 6 gives 10 + 12 / 4 = 13.
// An upright line has no single y and throws, so GirderLineSegments compares the x values first.
void PointOnLineAtX(float x1, float y1, float x2, float y2, float x, float& X, float& Y) {
  const float run = x2 - x1;
  if (run == 0) throw RunTimeError(11, QStringLiteral("Division by zero"));
  const float rise = y2 - y1;
  const float along = x - x1;
  const float ratio = along * rise;
  Y = y1 + ratio / run;
  X = x;
}

std::vector<SecSegment> GirderLineSegments(const SectionRecord& section, float polyMinX, float polyMaxX) {
  std::vector<SecSegment> segments;
  // Only the points read count, whatever the header's total says.
  const int n = std::min<int>({section.GirderLinePointTotal, static_cast<int>(section.GirderLineX.size()),
                               static_cast<int>(section.GirderLineY.size())});
  const auto& X = section.GirderLineX;
  const auto& Y = section.GirderLineY;
  // Without any figure point there is no width to fit to, and the line keeps its own ends.
  const bool figurePoints = polyMinX <= polyMaxX;
  for (int k = 1; k <= n - 1; ++k) {
    SecSegment s{X[k - 1], Y[k - 1], X[k], Y[k]};
    if (k == 1) {
      // The first segment starts at the figure's left extent, following its own slope, whether
      // that lengthens or shortens it; an upright one is left as read.
      if (figurePoints && X[0] != X[1]) PointOnLineAtX(X[0], Y[0], X[1], Y[1], polyMinX, s.x1, s.y1);
    } else if (k == n - 1) {
      if (figurePoints && X[n - 2] != X[n - 1]) PointOnLineAtX(X[n - 2], Y[n - 2], X[n - 1], Y[n - 1], polyMaxX, s.x2, s.y2);
    }
    segments.push_back(s);
  }
  return segments;
}

// Top flange, web and bottom flange as an upright I. A mark at 5 with a web top of 10 has flanges
// from 4.85 to 5.15 at heights 10 and 9.
std::array<SecSegment, 3> WebMarkSegments(double markX, double webTopHeight) {
  const double bottom = webTopHeight - kWebLength;
  return {{{FiniteSingle(markX - kWebFlangeHalf), FiniteSingle(webTopHeight), FiniteSingle(markX + kWebFlangeHalf), FiniteSingle(webTopHeight)},
           {FiniteSingle(markX), FiniteSingle(webTopHeight), FiniteSingle(markX), FiniteSingle(bottom)},
           {FiniteSingle(markX - kWebFlangeHalf), FiniteSingle(bottom), FiniteSingle(markX + kWebFlangeHalf), FiniteSingle(bottom)}}};
}

// The name row is always there, and bits 0 and 1 bring two rows each: a word of 5 gives 1 + 2 + 1
// = 4.
int32_t TableRowCount(int32_t itemWord) {
  int32_t rows = 1;
  if (itemWord & 1) rows += 2;
  if (itemWord & 2) rows += 2;
  for (int bit = 2; bit <= 11; ++bit)
    if (itemWord & (1 << bit)) ++rows;
  return rows;
}

SectionTableLayout SectionTableLayout::Of(float width, float height, float tableShare, int32_t itemWord) {
  SectionTableLayout t;
  t.RowCount = TableRowCount(itemWord);
  // The frame margins and the header column come off 95% of the width: 11340 leaves 8606, which is
  // 7 columns. A narrow page can give 0 or less, for which BandColumns returns no bands.
  t.ColsPerBand = static_cast<int32_t>(
      std::floor((width * 0.95 - 2 * kFrameMarginMm * kTwipsPerMm - kHeaderColumnWidth) / kItemColumnWidth));
  // One row more than the band has, as the gap to the next: 4 rows give 1000.
  t.BandHeight = t.RowCount * static_cast<int32_t>(kRowHeight) + static_cast<int32_t>(kRowHeight);
  // The last band on a page needs no gap below it, hence the added row. At a height of 15000 and a
  // half share, bands of 1000 fit 7 times; on a page of their own, where kBandPageTop is lost, 14
  // times.
  t.BandsWithFigure = static_cast<int32_t>(std::floor((height * tableShare + kRowHeight) / t.BandHeight));
  t.BandsAlone = static_cast<int32_t>(std::floor((height + kRowHeight - kBandPageTop) / t.BandHeight));
  return t;
}

std::vector<int32_t> SectionTableLayout::BandColumns(int32_t items) const {
  std::vector<int32_t> columns;
  if (items <= 0 || ColsPerBand < 1) return columns;
  const int32_t bands = (items + ColsPerBand - 1) / ColsPerBand;
  for (int32_t j = 1; j < bands; ++j) columns.push_back(ColsPerBand);
  // Taking 1 off before the remainder makes an exact fit give a full last band, not 0: with 7 to a
  // band, 16 items give 7, 7, 2 and 14 items give 7, 7.
  columns.push_back((items - 1) % ColsPerBand + 1);
  return columns;
}

bool SectionTableLayout::NewPageAfter(int32_t j, int32_t bands) const {
  if (bands <= 1 || j >= bands || !usable()) return false;
  // The first page takes BandsWithFigure bands, each later one BandsAlone: with 2 and 3 the breaks
  // come after bands 2, 5 and 8, but none after the last band.
  return j == BandsWithFigure || (j > BandsWithFigure && (j - BandsWithFigure) % BandsAlone == 0);
}

// Counts only the pages added to the section's own first page: 9 bands with the breaks above make
// 3.
int32_t SectionTableLayout::BandPages(int32_t items) const {
  const int32_t bands = static_cast<int32_t>(BandColumns(items).size());
  int32_t pages = 0;
  for (int32_t j = 1; j < bands; ++j)
    if (NewPageAfter(j, bands)) ++pages;
  return pages;
}

int TableDecimals(int32_t outputDigits) {
  if (outputDigits == 3) return 3;
  if (outputDigits == 1 || outputDigits == 6) return 6;
  return 4;
}

QString TableNumber(double value, int decimals) { return QString::number(value, 'f', decimals); }

QString TableNumber(const QString& text, int decimals) {
  bool ok = false;
  const double value = text.trimmed().toDouble(&ok);
  // A text that is no number is shown as it was read, an empty one as an empty cell.
  return ok ? TableNumber(value, decimals) : text;
}

}  // namespace qxgui
