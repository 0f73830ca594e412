// The plan view's settings in the data set (general information through the
// real library), the point pitch of the regeneration and the drawing extent.
#include <QDir>
#include <QFile>
#include <QTest>

#include <cmath>

#include "foundation/library_binding.h"
#include "gui_test_support.h"
#include "planview/display_items.h"
#include "planview/general_information.h"
#include "planview/plan_view_state.h"
#include "planview/plot_line_table.h"
#include "planview/regeneration.h"

using namespace qxgui;

namespace {

// Exercises the storing and reading of the plan view's settings, the pitch computed from a scale
// and the extent computed from the plotted lines. Single entries go straight to the library
// through the two helpers below, so a test can compare what read_generalinformation and
// write_generalinformation do with what the data set really holds. The settings live in objects
// reached through PlanView(), ViewItems() and PlotLines(), which outlast a test slot. A slot
// therefore has to set whatever its checks depend on before it calls the code under test. Tests
// that touch the library need a RoadSession alive for their whole length.
void PutEntry(const char* key, int32_t kind, double number, const QByteArray& text = QByteArray()) {
  // Keys are padded with blanks to five characters, so "31" goes out as "31" and three blanks. The
  // text is also cut at 15 characters, while a key longer than five would pass uncut.
  const QByteArray k = QByteArray(key).leftJustified(5, ' ');
  const QByteArray t = text.leftJustified(15, ' ', true);
  qx().PUTGENERALINFORMATION(k.constData(), &kind, &number, t.constData());
}

// The text keeps its padding to 15 characters, so a caller either trims it or compares the full
// width.
struct Entry {
  bool present = false;
  int32_t kind = 0;
  double number = 0;
  QByteArray text;
};

Entry GetEntry(const char* key) {
  Entry e;
  char text[16] = {};
  // The library gets 15 blanks to write over; the sixteenth byte stays zero and is left out of the
  // result.
  std::fill(text, text + 15, ' ');
  const QByteArray k = QByteArray(key).leftJustified(5, ' ');
  // A negative return means that the key is absent.
  e.present = qx().GETGENERALINFORMATION(k.constData(), &e.kind, &e.number, text) >= 0;
  e.text = QByteArray(text, 15);
  return e;
}

// A store of one line with the given points, shown or not, and a label.
void OneLine(std::initializer_list<std::pair<float, float>> points, int32_t lineShow, bool highlighted) {
  qxgui::LimitRecord limits;
  SetDefault_Limit(limits);
  PlotLines().Allocate(limits, 0);
  // The point count appears in both header rows and has to agree with the rows that follow. Two
  // points give "    2" in the first row and "2,0,0,0" in the second, then two coordinate rows.
  QByteArray file = "    1  L1     " + QByteArray::number(int(points.size())).rightJustified(5, ' ') + ",    1\n" +
                    QByteArray::number(int(points.size())) + ",0,0,0\n";
  for (const auto& [x, y] : points) file += QByteArray::number(x) + "," + QByteArray::number(y) + ",0,0,0\n";
  const QString path = QDir::temp().absoluteFilePath(QStringLiteral("extent.lip"));
  QFile out(path);
  // Opening for writing alone truncates the file, so a later call leaves no rows of an earlier one
  // behind.
  QVERIFY(out.open(QIODevice::WriteOnly));
  out.write(file);
  // Closed before the read, since buffered rows might otherwise not be on disk yet.
  out.close();
  QVERIFY(lipread(path));
  PlotLines().Display(1).LineShow = lineShow;
  PlotLines().SetLineHighlight(1, highlighted);
}

// The road's data set in the library, every box recorded.
struct RoadSession {
  // Members are built in this order and destroyed in reverse: the recorder and the temporary
  // folder exist before the library starts and until it has ended, so boxes raised at either
  // moment are recorded too.
  qxtest::MessageRecorder boxes;
  qxtest::TempSandbox temp;
  qxtest::LibrarySession library{QStringLiteral("plan_road.qxa")};
};

}  // namespace

class TestViewSettings : public QObject {
  Q_OBJECT

 private slots:
  // Without any of the keys every view field takes its default of a data
  // set without them (station numbers off, unlike a new data set).
  void absentKeysGiveTheDefaults() {
    RoadSession road;
    QVERIFY(road.library.started());
    PlanViewState& s = PlanView();
    s = PlanViewState{};
    // These values differ from the expected defaults, so a read that merely left absent fields
    // alone would fail.
    s.ViewScale = 12;
    s.FrameFixed = 1;
    DisplayItems& d = ViewItems();
    d.mStationNumber = 1;
    d.mPrefix_Line = QStringLiteral("X");
    read_generalinformation();
    QCOMPARE(d.mStationNumber, int16_t(0));
    QCOMPARE(d.mLineEntity, int16_t(1));
    QCOMPARE(d.mCoordinates, int16_t(1));
    QCOMPARE(d.mKugiriRadius, 2.0f);
    QCOMPARE(d.mHikidasiLeng, 50.0f);
    QCOMPARE(d.mPrefix_Line, QStringLiteral("ﾗｲﾝ"));
    QCOMPARE(d.mPrefix_Cros, QStringLiteral("ｸﾛｽ"));
    QCOMPARE(s.PaperSize, QStringLiteral("A1"));
    QCOMPARE(s.FrameFixed, int16_t(0));
    QCOMPARE(s.ViewScale, 0.0f);
    QCOMPARE(s.SettingsVersion, 0.0);
    QVERIFY(road.boxes.shown.empty());
  }

  // Stored and read back: the values as they were, "31" always "1" while the
  // running view counts as not fixed, "32" the program's version.
  void roundTripThroughTheLibrary() {
    RoadSession road;
    QVERIFY(road.library.started());
    PlanViewState& s = PlanView();
    s = PlanViewState{};
    s.AxisSign = -1;
    s.FrameX0 = 1234.5678;
    s.FrameY0 = -987.25;
    s.FrameAngle = 0.75;
    s.LipXMin = -10.5;
    s.LipYMax = 44.125;
    s.LipFrameMode = 1;
    s.HScrollPos = -120;
    s.VScrollPos = 33;
    s.BaseScale = 27.5f;
    s.ViewScale = 55.25f;
    s.ViewRotation = -0.125;
    s.WinXMin = -3.5f;
    s.WinYMax = 7.25f;
    s.ViewCentreX = 1000.5;
    s.ViewCentreY = 2000.25;
    s.DxfTarget = 1;
    s.PaperSize = QStringLiteral("A3");
    s.StopsExact = -1;
    s.FrameFixed = 1;
    s.DrawStopLines = 0;
    s.DrawStopCrosses = 1;
    DisplayItems& d = ViewItems();
    ResetDisplayItems(d);
    d.mKugiriRadius = 2.5f;
    d.mFlag = 1;
    d.mCoordinates = 0;
    // Twenty letters against a field of 15: A to O survive, in the entry as well as after reading
    // back.
    d.mPrefix_Line = QStringLiteral("ABCDEFGHIJKLMNOPQRST");
    write_generalinformation();
    // Writing clears the flag in the running state, yet the entry holds "1", and reading it back
    // below gives 1 again.
    QCOMPARE(s.FrameFixed, int16_t(0));
    QCOMPARE(GetEntry("31").text.trimmed(), QByteArray("1"));
    QCOMPARE(GetEntry("32").text.trimmed(), QByteArray("4.20.0004"));
    QCOMPARE(GetEntry("PFXLN").text, QByteArray("ABCDEFGHIJKLMNO"));
    // The six-letter keys live under five letters.
    QVERIFY(GetEntry("DSPFL").present);
    QVERIFY(GetEntry("DSPCO").present);

    // Copied after the write; then both objects are reset, so matching values can only have come
    // out of the data set.
    const PlanViewState stored = s;
    s = PlanViewState{};
    ResetDisplayItems(d);
    read_generalinformation();
    QCOMPARE(s.AxisSign, -1);
    QCOMPARE(s.FrameX0, stored.FrameX0);
    QCOMPARE(s.FrameY0, stored.FrameY0);
    QCOMPARE(s.FrameAngle, stored.FrameAngle);
    QCOMPARE(s.LipXMin, stored.LipXMin);
    QCOMPARE(s.LipYMax, stored.LipYMax);
    QCOMPARE(s.LipFrameMode, 1);
    QCOMPARE(s.HScrollPos, -120.0);
    QCOMPARE(s.VScrollPos, 33.0);
    QCOMPARE(s.BaseScale, 27.5f);
    QCOMPARE(s.ViewScale, 55.25f);
    QCOMPARE(s.ViewRotation, -0.125);
    QCOMPARE(s.WinXMin, -3.5f);
    QCOMPARE(s.WinYMax, 7.25f);
    QCOMPARE(s.ViewCentreX, 1000.5);
    QCOMPARE(s.ViewCentreY, 2000.25);
    QCOMPARE(s.DxfTarget, 1);
    QCOMPARE(s.PaperSize, QStringLiteral("A3"));
    QCOMPARE(s.StopsExact, int16_t(-1));
    QCOMPARE(s.FrameFixed, int16_t(1));
    // 4.20.0004 is read as 4 + 20/100 + 4/1000000 = 4.200004. The tolerance is far below one step
    // of the last part.
    QVERIFY(std::fabs(s.SettingsVersion - 4.200004) < 1e-12);
    QCOMPARE(s.DrawStopLines, 0);
    QCOMPARE(s.DrawStopCrosses, 1);
    QCOMPARE(d.mKugiriRadius, 2.5f);
    QCOMPARE(d.mFlag, int16_t(1));
    QCOMPARE(d.mCoordinates, int16_t(0));
    QCOMPARE(d.mPrefix_Line, QStringLiteral("ABCDEFGHIJKLMNO"));
    QVERIFY(road.boxes.shown.empty());
  }

  // Switches are the nearest whole number (halves to even); the version
  // text adds its parts by their weights.
  void storedValuesAreConverted() {
    RoadSession road;
    QVERIFY(road.library.started());
    // 0.5 becomes 0 and 1.5 becomes 2; rounding halves upwards would turn the first into 1.
    PutEntry("DSPL", 1, 0.5);
    PutEntry("DSPLN", 1, 1.5);
    PutEntry("32", 2, 0, "4.20.0011");
    // Read as -1 and not as 3, leading blank included, whereas "-1" under key "1" keeps its value.
    PutEntry("16", 2, 0, " 3");
    PutEntry("1", 2, 0, "-1");
    read_generalinformation();
    QCOMPARE(ViewItems().mLineEntity, int16_t(0));
    QCOMPARE(ViewItems().mLineName, int16_t(2));
    QVERIFY(std::fabs(PlanView().SettingsVersion - 4.200011) < 1e-12);
    QCOMPARE(PlanView().StopsExact, int16_t(-1));
    QCOMPARE(PlanView().AxisSign, -1);
    QVERIFY(road.boxes.shown.empty());
  }

  // A rewrite the library refuses leaves the frame and pitch of the drawing shown.
  void failedPartialRewriteKeepsTheFrame() {
    RoadSession road;
    QVERIFY(road.library.started());
    PlanViewState& s = PlanView();
    s = PlanViewState{};
    s.AxisSign = 1;
    s.FrameAngle = 0.5;
    s.ViewRotation = 0.25;
    s.TwipLength = 0.01;
    // Nothing can create a folder under /proc, so opening the file fails whatever rights the test
    // runs with.
    s.LipFilePath = QStringLiteral("/proc/no-such-folder/view.lip");
    MakePartialLipFile();
    // The angle differs from ViewRotation (0.25), so a frame taken over from the view in spite of
    // the failure would show here.
    QCOMPARE(s.FrameAngle, 0.5);
    QCOMPARE(s.TwipLength, 0.01);
    QVERIFY2(road.boxes.texts().contains(QStringLiteral("ファイルが開けません。")), qPrintable(road.boxes.texts().join(u'|')));
  }

  // A scale of 10000 gives about 0.1764 and 500 about 0.00882. For 100 the formula would give
  // about 0.00176, but 0.003 is expected, as it is for 0.
  void pointPitch() {
    const struct {
      double S, pitch;
    } cases[] = {{10000, 10000 * 0.0254 / 1440}, {500, 500 * 0.0254 / 1440}, {100, 0.003}, {0, 0.003}};
    for (const auto& c : cases) {
      SetTwipLength(c.S);
      QVERIFY2(std::fabs(PlanView().TwipLength - c.pitch) < 1e-12, qPrintable(QString::number(c.S)));
    }
  }

  // Mode 0 widens the stored extent by the shown lines' points, 1 by their
  // label positions, 2 takes the highlighted lines' points alone.
  void drawingExtent() {
    qxtest::MessageRecorder boxes;
    PlanViewState& s = PlanView();
    s = PlanViewState{};
    s.LipXMin = 0;
    s.LipYMin = 0;
    s.LipXMax = 10;
    s.LipYMax = 10;
    double x1, y1, x2, y2;
    OneLine({{-5, 2}, {20, 30}}, 1, false);
    GetDrawExtent(x1, y1, x2, y2, 0);
    // The points widen three sides. The lower y stays 0, because the smallest y of the points, 2,
    // lies inside the stored extent.
    QCOMPARE(QList<double>({x1, y1, x2, y2}), QList<double>({-5, 0, 20, 30}));
    // A mode other than 0, 1 and 2 returns the stored extent unchanged.
    GetDrawExtent(x1, y1, x2, y2, 7);
    QCOMPARE(QList<double>({x1, y1, x2, y2}), QList<double>({0, 0, 10, 10}));
    GetDrawExtent(x1, y1, x2, y2, 2);
    // With no line highlighted the result is inverted, minimum above maximum; the stored extent is
    // not used as a fallback.
    QCOMPARE(QList<double>({x1, y1, x2, y2}), QList<double>({1e100, 1e100, -1e100, -1e100}));
    // Hidden but highlighted: mode 0 passes the line over, while mode 2 takes it although it is
    // not shown.
    OneLine({{-5, 2}, {20, 30}}, 0, true);
    GetDrawExtent(x1, y1, x2, y2, 0);
    QCOMPARE(QList<double>({x1, y1, x2, y2}), QList<double>({0, 0, 10, 10}));
    GetDrawExtent(x1, y1, x2, y2, 2);
    QCOMPARE(QList<double>({x1, y1, x2, y2}), QList<double>({-5, 2, 20, 30}));
    // The points now lie inside the stored extent, so the change in mode 1 can only come from the
    // label at (500, -40).
    OneLine({{1, 1}, {2, 2}}, 1, false);
    PlotLines().Display(1).LabelX = 500;
    PlotLines().Display(1).LabelY = -40;
    GetDrawExtent(x1, y1, x2, y2, 1);
    QCOMPARE(QList<double>({x1, y1, x2, y2}), QList<double>({0, -40, 500, 10}));
    QVERIFY(boxes.shown.empty());
  }
};

QTEST_MAIN(TestViewSettings)
#include "test_view_settings.moc"
