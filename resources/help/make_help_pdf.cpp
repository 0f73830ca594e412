// Builds the help document from its Markdown text at build time:
//   make_help_pdf <source.md> <output.pdf>
// The text is laid out by Qt's own rich-text engine on A4 pages with the
// Japanese font the program uses, so no document tool is needed beyond Qt.
// The pages are made as Qt prints a document (2 cm inside the printable
// area, the page number at the bottom right), except that a table row never
// runs over a page break (a row that would is moved to the next page whole)
// and a heading never stands last on a page: it goes to the next page with
// the text it heads.
// The text layer is mended as that of every PDF the program writes, so that
// a reader's search and copy give the ideographs drawn.
#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

#include <cmath>
#include <cstdio>

#include "foundation/pdf_text_layer.h"

namespace {

// The extent of a table row on the laid-out document: from the top of its
// highest cell text to the bottom of its lowest.
struct RowExtent {
  qreal top = 1e300;
  qreal bottom = -1e300;
};

RowExtent ExtentOfRow(const QTextTable& table, int row, const QAbstractTextDocumentLayout& layout) {
  RowExtent extent;
  for (int column = 0; column < table.columns(); ++column) {
    const QTextTableCell cell = table.cellAt(row, column);
    if (!cell.isValid() || cell.row() != row || cell.column() != column) continue;
    const QTextBlock last = cell.lastCursorPosition().block();
    for (QTextBlock block = cell.firstCursorPosition().block(); block.isValid(); block = block.next()) {
      const QRectF box = layout.blockBoundingRect(block);
      extent.top = std::min(extent.top, box.top());
      extent.bottom = std::max(extent.bottom, box.bottom());
      if (block == last) break;
    }
  }
  return extent;
}

// Every table of the frame and of the frames inside it.
void CollectTables(QTextFrame* frame, QList<QTextTable*>& tables) {
  for (QTextFrame* child : frame->childFrames()) {
    if (auto* table = qobject_cast<QTextTable*>(child)) tables << table;
    CollectTables(child, tables);
  }
}

// Moves the first table row that runs over a page break to the next page:
// each of its cells starts with a page break, so the row begins on the next
// page with all its cells. False when no row runs over a break. A row
// taller than a page cannot be kept whole and is left as it is.
bool MoveOneSplitRow(QTextDocument& document) {
  const qreal pageHeight = document.pageSize().height();
  QList<QTextTable*> tables;
  CollectTables(document.rootFrame(), tables);
  const QAbstractTextDocumentLayout& layout = *document.documentLayout();
  for (QTextTable* table : tables) {
    for (int row = 0; row < table->rows(); ++row) {
      const RowExtent extent = ExtentOfRow(*table, row, layout);
      if (extent.bottom <= extent.top || extent.bottom - extent.top >= pageHeight) continue;
      if (std::floor(extent.top / pageHeight) == std::floor((extent.bottom - 1) / pageHeight)) continue;
      // A row already moved is where the layout can put it.
      if (table->cellAt(row, 0).firstCursorPosition().blockFormat().pageBreakPolicy() &
          QTextFormat::PageBreak_AlwaysBefore)
        continue;
      for (int column = 0; column < table->columns(); ++column) {
        const QTextTableCell cell = table->cellAt(row, column);
        if (!cell.isValid() || cell.row() != row || cell.column() != column) continue;
        QTextCursor start = cell.firstCursorPosition();
        QTextBlockFormat format = start.blockFormat();
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        start.setBlockFormat(format);
      }
      return true;
    }
  }
  return false;
}

// The page of a line of a laid-out block, from 0: where the line's foot is.
// The block's place is that of its layout; a line that the layout moved
// over a page break lies below it by its own offset.
int PageOfLine(const QTextBlock& block, int line, const QAbstractTextDocumentLayout& layout, qreal pageHeight) {
  const QTextLine shown = block.layout()->lineAt(line);
  const qreal foot = layout.blockBoundingRect(block).top() + shown.y() + shown.height();
  return int(std::floor((foot - 1) / pageHeight));
}

// Whether a block starts on a page of its own choosing already.
bool BreaksBefore(const QTextBlock& block) {
  return block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
}

// Moves the first heading whose following text begins on a later page to
// that page: the heading gets a page break before it. A row that was moved
// to that page for itself (MoveOneSplitRow) now follows the heading there,
// so its own break goes. False when every heading stands on the page of the
// text after it. A heading that starts a page already stays where it is.
bool MoveOneLoneHeading(QTextDocument& document) {
  const qreal pageHeight = document.pageSize().height();
  const QAbstractTextDocumentLayout& layout = *document.documentLayout();
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    if (block.blockFormat().headingLevel() == 0 || BreaksBefore(block)) continue;
    QTextBlock next = block.next();
    while (next.isValid() && next.text().trimmed().isEmpty() && next.blockFormat().headingLevel() == 0)
      next = next.next();
    if (!next.isValid() || !block.layout() || block.layout()->lineCount() == 0 || !next.layout() ||
        next.layout()->lineCount() == 0)
      continue;
    const int headingPage = PageOfLine(block, block.layout()->lineCount() - 1, layout, pageHeight);
    if (PageOfLine(next, 0, layout, pageHeight) <= headingPage) continue;
    QTextBlockFormat breaking;
    breaking.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    QTextCursor(block).mergeBlockFormat(breaking);
    if (BreaksBefore(next)) {
      // The row the heading heads: every cell of it loses its break.
      if (QTextTable* table = QTextCursor(next).currentTable()) {
        const int row = table->cellAt(QTextCursor(next)).row();
        for (int column = 0; column < table->columns(); ++column) {
          QTextCursor start = table->cellAt(row, column).firstCursorPosition();
          QTextBlockFormat format = start.blockFormat();
          format.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
          start.setBlockFormat(format);
        }
      } else {
        QTextBlockFormat format = next.blockFormat();
        format.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
        QTextCursor(next).setBlockFormat(format);
      }
    }
    return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // No display is needed to lay out text.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_help_pdf <source.md> <output.pdf>\n");
    return 2;
  }
  QFile source(QString::fromLocal8Bit(argv[1]));
  if (!source.open(QIODevice::ReadOnly | QIODevice::Text)) {
    std::fprintf(stderr, "make_help_pdf: cannot read %s\n", argv[1]);
    return 1;
  }
  const QString markdown = QString::fromUtf8(source.readAll());

  QPdfWriter pdf(QString::fromLocal8Bit(argv[2]));
  pdf.setTitle(QStringLiteral("QUIMBLEX Ver.4.20 操作の手引き"));
  pdf.setCreator(QStringLiteral("QUIMBLEX"));
  pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 18, 20, 18),
                                QPageLayout::Millimeter));
  pdf.setResolution(300);

  QTextDocument document;
  QFont font(QStringLiteral("Noto Sans CJK JP"));
  font.setPointSizeF(10.5);
  // Shaped, a digit after a Latin letter ("Ver.4.20") takes a glyph that the
  // font's character map does not name, and the PDF writer leaves it out of
  // the text layer; the Japanese and Latin text needs no shaping.
  font.setStyleStrategy(QFont::PreferNoShaping);
  document.setDefaultFont(font);
  document.setDefaultStyleSheet(QStringLiteral("table { border-collapse: collapse; } th, td { padding: 3px; }"));
  document.setMarkdown(markdown);

  QPainter painter(&pdf);
  if (!painter.isActive()) {
    std::fprintf(stderr, "make_help_pdf: cannot write %s\n", argv[2]);
    return 1;
  }
  // Laid out in the PDF's own units, one page the printable area, with the
  // margins that Qt's printing of a document gives (2 cm, in the units of
  // the screen's resolution, which the layout scales to the PDF's).
  document.documentLayout()->setPaintDevice(&pdf);
  const qreal screenDpi = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->logicalDotsPerInchY() : 96;
  const int margin = int(2 / 2.54 * std::round(screenDpi));
  QTextFrameFormat body = document.rootFrame()->frameFormat();
  body.setMargin(margin);
  document.rootFrame()->setFrameFormat(body);
  const QSizeF page(pdf.width(), pdf.height());
  document.setPageSize(page);
  // Each move can only push later text down: at most one move per row and
  // one per heading, each taken once. After a move the whole document is
  // laid out again: the layout's own update after a change of a block's
  // format leaves the document's height short, and the last pages would be
  // left out.
  for (int moves = 0; moves < 10000 && (MoveOneSplitRow(document) || MoveOneLoneHeading(document)); ++moves)
    document.markContentsDirty(0, document.characterCount());

  // The page number at the bottom right, in the bottom margin.
  const qreal pdfMargin = margin * pdf.resolution() / std::round(screenDpi);
  const QFont numberFont = document.defaultFont();
  const qreal numberBaseline = page.height() - pdfMargin + QFontMetricsF(numberFont, &pdf).ascent() +
                               5.0 * pdf.resolution() / 72.0;
  const int pages = document.pageCount();
  for (int index = 0; index < pages; ++index) {
    if (index > 0) pdf.newPage();
    painter.save();
    painter.translate(0, -index * page.height());
    const QRectF view(0, index * page.height(), page.width(), page.height());
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = view;
    context.palette.setColor(QPalette::Text, Qt::black);
    painter.setClipRect(view);
    document.documentLayout()->draw(&painter, context);
    painter.setClipping(false);
    painter.setFont(numberFont);
    const QString number = QString::number(index + 1);
    painter.drawText(QPointF(page.width() - pdfMargin - painter.fontMetrics().horizontalAdvance(number),
                             view.top() + numberBaseline),
                     number);
    painter.restore();
  }
  painter.end();
  const QString output = QString::fromLocal8Bit(argv[2]);
  if (!QFile::exists(output) || !qxgui::MendPdfTextLayerOfFile(output)) {
    std::fprintf(stderr, "make_help_pdf: %s not written\n", argv[2]);
    return 1;
  }
  return 0;
}
