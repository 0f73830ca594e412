// Builds the help document from its Markdown text at build time:
//   make_help_pdf <source.md> <output.pdf>
// The text is laid out by Qt's own rich-text engine on A4 pages with the
// Japanese font the program uses, so no document tool is needed beyond Qt.
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>
#include <QTextStream>

#include <cstdio>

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
  document.setDefaultFont(font);
  document.setDefaultStyleSheet(QStringLiteral("table { border-collapse: collapse; } th, td { padding: 3px; }"));
  document.setMarkdown(markdown);
  document.print(&pdf);
  if (!QFile::exists(QString::fromLocal8Bit(argv[2]))) {
    std::fprintf(stderr, "make_help_pdf: %s not written\n", argv[2]);
    return 1;
  }
  return 0;
}
