// The section view's calls over the real library: the parameters of the
// block, the section plot file (through the call layer's wrappers, which
// name the export when the library refuses), and the DXF files from the
// templates beside the program.
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "foundation/call_layer.h"
#include "foundation/product.h"
#include "foundation/section_view_calls.h"
#include "gui_test_support.h"

using namespace qxgui;

namespace {

QByteArray fileBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

}  // namespace

class TestSectionViewCalls : public QObject {
  Q_OBJECT

 private slots:
  void parametersRoundTrip() {
    qxtest::LibrarySession library(QStringLiteral("section_road.qxa"));
    QVERIFY(library.started());
    SectionViewParams params;
    params.drawSections = 0;
    QCOMPARE(Call_GETCSVIEWPARAM(params), 0);
    QCOMPARE(params.drawSections, 1);
    QCOMPARE(params.itemMask, 0xF04);
    params.givenScale = 1;
    params.scale = 250.0;
    params.itemPreset = 4;
    params.itemMask = 0x107;
    QCOMPARE(Call_PUTCSVIEWPARAM(params), 0);
    SectionViewParams read;
    QCOMPARE(Call_GETCSVIEWPARAM(read), 0);
    QCOMPARE(read.scale, 250.0);
    QCOMPARE(read.itemPreset, 4);
    QCOMPARE(read.itemMask, 0x107);
  }

  void sectionPlotFile() {
    qxtest::LibrarySession library(QStringLiteral("section_road.qxa"));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("section.lip"));
    SectionPlotExtent extent;
    QCOMPARE(Call_WRITEFILECSVIEWLIP(path, extent), 0);
    QCOMPARE(extent.status, 0);
    QCOMPARE(extent.widest, 10.0);
    const QByteArray bytes = fileBytes(path);
    QVERIFY(bytes.startsWith("   20,\"C1   \",    2,    1\r\n"));
    QCOMPARE(bytes.count("   31,\""), 6);
  }

  // A refused call: the library's reason, then the box naming the export
  // (warning icon, the application's title); the outputs stay as they were.
  void refusedCallsNameTheirExport() {
    qxtest::LibrarySession library(QStringLiteral("section_road.qxa"));
    qxtest::MessageRecorder boxes;
    SectionPlotExtent extent;
    extent.widest = -7;
    QCOMPARE(Call_WRITEFILECSVIEWLIP(QStringLiteral("/nonexistent/folder/section.lip"), extent), -1);
    QVERIFY(!boxes.shown.empty());
    QCOMPARE(boxes.shown.back().text, QStringLiteral("WRITEFILECSVIEWLIP内でDLLの呼び出しに失敗しました"));
    QCOMPARE(boxes.shown.back().icon, MsgIcon::Exclamation);
    QCOMPARE(boxes.shown.back().title, ApplicationTitle());
    QCOMPARE(extent.widest, -7.0);
  }

  void drawingsFromTheTemplatesBesideTheProgram() {
    qxtest::LibrarySession library(QStringLiteral("section_road.qxa"));
    qxtest::MessageRecorder boxes;
    QTemporaryDir folder;
    QVERIFY(QFile::exists(PlanDxfTemplate()));
    QVERIFY(QFile::exists(SectionDxfTemplate()));
    const QString plan = folder.filePath(QStringLiteral("plan.dxf"));
    QCOMPARE(WritePlanDxf(plan, PlanDxfTemplate()), 0);
    QVERIFY(fileBytes(plan).contains("AC1009"));
    const QString drawing = folder.filePath(QStringLiteral("section.drawing"));
    {
      QFile file(drawing);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("dxf_pagesize\r\n420 297 1\r\ndxf_layer\r\nD-STRC\r\ndxf_line\r\n0 0 0 10 10 0\r\n");
    }
    const QString section = folder.filePath(QStringLiteral("section.dxf"));
    QCOMPARE(WriteSectionDxf(section, SectionDxfTemplate(), drawing), 0);
    QVERIFY(fileBytes(section).contains("LINE\r\n   8\r\nD-STRC\r\n"));
    const QString table = folder.filePath(QStringLiteral("table.txt"));
    QCOMPARE(WriteTableText(table, 1), 0);
    QVERIFY(QFile::exists(table));
    std::vector<double> widths, heights;
    double angle = 0.0;
    QCOMPARE(GetDxfGeoInfo(10, widths, heights, angle), -1);  // no axis set
    QCOMPARE(angle, 1e30);
    QVERIFY(boxes.shown.empty());
    // A missing drawing file: the library's message and -1, nothing created.
    QCOMPARE(WriteSectionDxf(section, SectionDxfTemplate(), folder.filePath(QStringLiteral("none"))), -1);
    QCOMPARE(boxes.texts().value(0), QStringLiteral("CSVIEWの一時ファイルが開けません。"));
    QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("none"))));
  }
};

QTEST_MAIN(TestSectionViewCalls)
#include "test_section_view_calls.moc"
