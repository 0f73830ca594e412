// Builds the help document from its Markdown text at build time:
//   make_help_pdf <source.md> <output.pdf>
// The text is laid out by Qt's own rich-text engine on A4 pages with the
// Japanese font the program uses, so no document tool is needed beyond Qt.
// Its text layer is mended as that of every PDF the program writes, so that
// a reader's search and copy give the ideographs drawn.
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>
#include <QTextStream>

#include <cstdio>

#include "foundation/pdf_text_layer.h"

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
  document.print(&pdf);
  const QString output = QString::fromLocal8Bit(argv[2]);
  if (!QFile::exists(output) || !qxgui::MendPdfTextLayerOfFile(output)) {
    std::fprintf(stderr, "make_help_pdf: %s not written\n", argv[2]);
    return 1;
  }
  return 0;
}
