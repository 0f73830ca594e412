// The road centre-line import against the real library, driven as a user
// would: the file typed or chosen, "次へ", the alignment ticked, "実行"; and
// what the library holds afterwards. Files in UTF-8 and Shift_JIS, the
// refusals that store nothing, and the unsafe contents that read nothing.
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <memory>

#include "exchange/frm_roza_zaxml_import.h"
#include "exchange/roza_zaxml_document.h"
#include "exchange/roza_zaxml_import_steps.h"
#include "foundation/call_layer.h"
#include "foundation/gui_state.h"
#include "foundation/library_binding.h"
#include "foundation/spread_grid.h"
#include "gui_test_support.h"
#include "mainwindow/mdi_form1.h"
#include "mainwindow/view_commands.h"
#include "picture_log.h"
#include "planview/frm_main_w.h"

using namespace qxgui;

namespace {

QByteArray readFixture(const QString& name) {
  QFile file(qxtest::testData(name));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray utf8Fixture() { return readFixture(QStringLiteral("roza_zaxml_utf8.xml")); }

// The UTF-8 fixture with one text replaced.
QByteArray changed(const char* from, const char* to) {
  QByteArray bytes = utf8Fixture();
  return bytes.replace(from, to);
}

struct Session {
  qxtest::SettingsSandbox settings;
  qxtest::TempSandbox temp;
  qxtest::MessageRecorder boxes;
  QTemporaryDir files;
  std::unique_ptr<MDIForm1> window;
  QPointer<frmRozaZaxmlImport> form;

  // A new data set, in survey axes unless told otherwise (a new data set
  // comes in mathematical axes).
  explicit Session(bool surveyAxes = true) {
    QString failure;
    if (!BindLibrary(QCoreApplication::applicationDirPath(), failure)) qWarning("%s", qPrintable(failure));
    window = std::make_unique<MDIForm1>();
    RegisterExchangeForms(*window);
    if (!window->Load()) qWarning("main window did not load");
    window->menuItem(QStringLiteral("mnuNewFile"))->trigger();
    if (surveyAxes) {
      int32_t options[13] = {}, system = 0;
      TextArg title(55), program(64);
      qx().GETCONT(options, &system, title.data(), program.data());
      system = 0;
      qx().PUTCONT(options, &system, title.data(), program.data());
      int32_t unchanged = 0;
      qx().PUTSTATUS(&unchanged);
    }
    boxes.clear();
  }
  ~Session() {
    if (form) form->close();
    if (window && !window->programEnded()) {
      boxes.answers.clear();
      boxes.answers.push_back(MsgAnswer::No);  // unsaved data: do not save
      window->close();
    }
    window.reset();
  }
  // "読み込み" of the menu "道路中心線形データ交換".
  frmRozaZaxmlImport* open() {
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    window->menuItem(QStringLiteral("mnuRozaZaxmlImport"))->trigger();
    form = window->findChild<frmRozaZaxmlImport*>();
    if (form) qxtest::showActive(form);
    return form;
  }
  QString write(const QString& name, const QByteArray& bytes) {
    const QString path = files.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
    return path;
  }
  // The file typed into the box, then "次へ": true when panel 2 shows.
  bool readFile(const QString& path) {
    form->txtFileName->setFocus();
    form->txtFileName->clear();
    QTest::keyClicks(form->txtFileName, path);
    QTest::mouseClick(form->cmdPanelChange[1], Qt::LeftButton);
    return form->CurrentPanel() == 2;
  }
  // On to panel 3, the rows ticked as given, "実行".
  void run(std::initializer_list<int> tickedRows = {}) {
    if (form->CurrentPanel() == 2) QTest::mouseClick(form->cmdPanelChange[1], Qt::LeftButton);
    for (int row : tickedRows) tick(row);
    QTest::mouseClick(form->cmdPanelChange[1], Qt::LeftButton);
  }
  void tick(int row) {
    SpreadGrid* grid = form->vaSpreadCenterLines;
    grid->setFocus();
    grid->setActiveCell(1, row);
    QTest::keyClick(grid->view(), Qt::Key_Space);
  }
  // The file read and the import run on its only alignment under the line
  // name given, the boxes answered as given; the texts of the boxes shown.
  QString importAs(const QByteArray& file, const QString& lineName, std::initializer_list<MsgAnswer> answers = {}) {
    if (!form && !open()) return QStringLiteral("<no form>");
    if (form->CurrentPanel() == 3) QTest::mouseClick(form->cmdPanelChange[0], Qt::LeftButton);
    if (form->CurrentPanel() == 2) QTest::mouseClick(form->cmdPanelChange[0], Qt::LeftButton);
    if (!readFile(write(QStringLiteral("REPRA_%1.XML").arg(++imports), file))) return QStringLiteral("<not read>");
    QTest::mouseClick(form->cmdPanelChange[1], Qt::LeftButton);
    form->vaSpreadCenterLines->pasteText(4, 1, lineName);
    boxes.clear();
    boxes.answers.assign(answers.begin(), answers.end());
    QTest::mouseClick(form->cmdPanelChange[1], Qt::LeftButton);
    return boxes.texts().join(u'|');
  }
  // "名前を付けて保存" to a new file of the session: its bytes.
  QByteArray save() {
    const QString path = files.filePath(QStringLiteral("saved%1.QXA").arg(++saves));
    const FileDialogHandler previous = SetFileDialogHandler([&](const FileDialogRequest&, bool&) { return path; });
    window->menuItem(QStringLiteral("mnuNewSave"))->trigger();
    SetFileDialogHandler(previous);
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<not saved>");
  }
  int imports = 0;
  int saves = 0;
};

// The lines the image view draws, one text each, in the order drawn.
QStringList drawnLines() {
  QStringList lines;
  const frmMainW* view = frmMainW::instance();
  if (!view) return {QStringLiteral("<no image view>")};
  for (const qxtest::DrawnItem& item : qxtest::PictureItems(view->VSDraw->Picture()))
    if (item.kind == qxtest::DrawnItem::Line)
      lines << QStringLiteral("%1,%2 %3,%4").arg(item.from.x()).arg(item.from.y()).arg(item.to.x()).arg(item.to.y());
  return lines;
}

// The cards of a saved data file: its lines but the drawing attributes (%).
QList<QByteArray> cardsOf(const QByteArray& file) {
  QList<QByteArray> cards = file.split('\n');
  cards.removeIf([](const QByteArray& line) { return line.startsWith('%'); });
  return cards;
}

// The fixture as a line of 1,200 m along x, its profile over the whole length.
QByteArray longLineFixture() {
  return changed("Name=\"P2\" x=\"250\"", "Name=\"P2\" x=\"1200\"")
      .replace("CumulativeDist=\"1250\" E=\"11\"", "CumulativeDist=\"2200\" E=\"11\"");
}

// What the library holds of a line.
struct StoredLine {
  bool exists = false;
  LiniTpRecord record{};
};
StoredLine storedLine(const QString& name) {
  StoredLine line;
  TextArg field = TextArg::name(name);
  int32_t kind = 1;
  line.exists = qx().LNCHK(field.data(), &kind) == 0;
  if (line.exists) qx().GETLINITP(field.data(), reinterpret_cast<char*>(&line.record));
  return line;
}

int32_t lineCount() {
  QByteArray names;
  int32_t count = 0;
  GetAllNames(true, names, count);
  return count;
}

}  // namespace

class TestRozaZaxmlImport : public QObject {
  Q_OBJECT

 private slots:
  void importsSurveyAxesFile_data() {
    QTest::addColumn<QString>("fixture");
    QTest::newRow("UTF-8") << "roza_zaxml_utf8.xml";
    QTest::newRow("Shift_JIS") << "roza_zaxml_sjis.xml";
  }
  void importsSurveyAxesFile() {
    QFETCH(QString, fixture);
    Session session;
    QVERIFY(session.open());
    QVERIFY(session.form->HeightsLocked());
    QVERIFY(session.readFile(qxtest::testData(fixture)));
    const SpreadGrid* info = session.form->vaSpreadProjectInfo;
    QCOMPARE(info->text(3, 1), QStringLiteral("試験道路詳細設計業務"));
    QCOMPARE(info->text(3, 2), QStringLiteral("A社 他"));
    QCOMPARE(info->text(3, 3), QStringLiteral("山田太郎"));
    QCOMPARE(info->text(3, 7), QStringLiteral("JGD2000:日本測地系2000"));
    QCOMPARE(info->text(3, 11), QStringLiteral("H:鉛直原子となる平均海面からの高さ"));
    QCOMPARE(info->text(3, 12), QStringLiteral("国道999号"));
    QTest::mouseClick(session.form->cmdPanelChange[1], Qt::LeftButton);
    QCOMPARE(session.form->cmdPanelChange[1]->text(), QStringLiteral("実行"));
    const SpreadGrid* lines = session.form->vaSpreadCenterLines;
    QCOMPARE(lines->maxRows(), 1);
    QVERIFY(lines->checked(1, 1));  // the only alignment is ticked
    QCOMPARE(lines->checkCaption(1, 1), QStringLiteral("本線道路"));
    QCOMPARE(lines->text(3, 1), QStringLiteral("縦断1"));
    QCOMPARE(lines->text(4, 1), QStringLiteral("本線"));

    session.run();
    QCOMPARE(session.boxes.texts().join(u'|'), QStringLiteral("ライン '本線' を読み込みました。"));
    const StoredLine line = storedLine(QStringLiteral("本線"));
    QVERIFY(line.exists);
    QCOMPARE(line.record.count, 3);
    const double xs[3] = {0, 100, 250};
    for (int i = 0; i < 3; ++i) {
      QCOMPARE(line.record.x[i], xs[i]);
      QCOMPARE(line.record.y[i], 0.0);
    }
    TextArg name = TextArg::name(QStringLiteral("本線"));
    int32_t element = -1, number = -1, interval = -1;
    double remainder = -1;
    QCOMPARE(qx().GETSTAL(name.data(), &element, &number, &interval, &remainder), 0);
    QCOMPARE(element, 0);
    QCOMPARE(number, 0);
    QCOMPARE(interval, 100);
    QCOMPARE(remainder, 20.0);
    int32_t mode = 0, kinds[5] = {}, startNumbers[5] = {}, endNumbers[5] = {}, brakes = 0, rangeNumbers[2][4] = {},
            ranges = 0;
    double startRemainders[5] = {}, endRemainders[5] = {}, rangeRemainders[2][4] = {};
    TextArg left(20), right(20);
    QCOMPARE(qx().GETFUKUSUSTAL1(name.data(), &mode, kinds, startNumbers, startRemainders, endNumbers, endRemainders,
                                 &brakes, left.data(), right.data(), rangeNumbers[0], rangeRemainders[0],
                                 rangeNumbers[1], rangeRemainders[1], &ranges),
             0);
    QCOMPARE(brakes, 1);
    QCOMPARE(startNumbers[0], 1);
    QCOMPARE(startRemainders[0], 10.0);
    QCOMPARE(endNumbers[0], 2);
    QCOMPARE(endRemainders[0], 0.0);

    // The vertical reference, read once the form has given the lock back.
    session.form->close();
    QCOMPARE(qx().GETALLVGCG(), 0);
    VgrdTpRecord vertical{};
    std::memcpy(vertical.key.line, name.data(), 5);
    QCOMPARE(qx().GETVGRDTP(&vertical.key, &vertical), 0);
    QCOMPARE(vertical.rowCount, 3);
    const double rows[3][4] = {{0, 20, 10, 0}, {2, 60, 12, 40}, {3, 60, 11, 0}};
    for (int k = 0; k < 3; ++k) {
      QCOMPARE(double(vertical.station[k]), rows[k][0]);
      QCOMPARE(vertical.distance[k], rows[k][1]);
      QCOMPARE(vertical.height[k], rows[k][2]);
      QCOMPARE(vertical.curveLength[k], rows[k][3]);
    }
  }

  // Rows of the project information: they only inform, so what the file
  // says is shown, also where it is no known code.
  void projectRowsShowWhatTheFileSays_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("content");
    QTest::newRow("one company") << changed("B社", "A社") << 2 << "A社";
    QTest::newRow("unknown datum") << changed(">JGD2000<", ">JGD2011<") << 7 << "JGD2011";
    QTest::newRow("datum in lower case") << changed(">JGD2000<", ">wgs84<") << 7 << "WGS84:世界測地系";
    QTest::newRow("no horizontal system")
        << changed("<HorizontalCoordinateSystem>9(X,Y)</HorizontalCoordinateSystem>", "") << 10 << "未定義";
    QTest::newRow("ellipsoid heights") << changed(">H</VerticalCoordinateSystem>", ">h</VerticalCoordinateSystem>")
                                       << 11 << "h:楕円体高";
    QTest::newRow("two systems referred")
        << changed("    </Alignments>", "      <Alignment Name=\"B\" RefCRS=\"CRS2\"/>\n    </Alignments>") << 7
        << "複数の座標系が参照されています";
    QTest::newRow("no route name") << changed("RouteName=\"国道999号\" ", "") << 12 << "未定義";
  }
  void projectRowsShowWhatTheFileSays() {
    QFETCH(QByteArray, file);
    QFETCH(int, row);
    QFETCH(QString, content);
    Session session;
    QVERIFY(session.open());
    QVERIFY(session.readFile(session.write(QStringLiteral("REPRA_01.XML"), file)));
    QCOMPARE(session.form->vaSpreadProjectInfo->text(3, row), content);
    QCOMPARE(session.boxes.texts().join(u'|'), QString());
  }

  // The same alignment again under its line name: asked first; OK replaces
  // the line, its stations and its vertical reference in its slot.
  void existingLineIsReplacedOnlyWhenAllowed() {
    Session session;
    QVERIFY(session.open());
    QVERIFY(session.readFile(qxtest::testData(QStringLiteral("roza_zaxml_utf8.xml"))));
    session.run();
    const QString question = QStringLiteral("ライン名 '本線' は既に存在します。処理を継続しデータを更新しますか？");
    session.boxes.clear();
    session.boxes.answers.push_back(MsgAnswer::Cancel);
    QTest::mouseClick(session.form->cmdPanelChange[1], Qt::LeftButton);
    QCOMPARE(session.boxes.texts().join(u'|'), question);
    QCOMPARE(session.boxes.shown.front().defaultButton, 2);
    session.boxes.clear();
    session.boxes.answers.push_back(MsgAnswer::Ok);
    QTest::mouseClick(session.form->cmdPanelChange[1], Qt::LeftButton);
    QCOMPARE(session.boxes.texts().join(u'|'), question + QStringLiteral("|ライン '本線' を読み込みました。"));
    QCOMPARE(lineCount(), 1);
    session.form->close();
    QCOMPARE(qx().GETALLVGCG(), 0);
    std::vector<VgrdNoTpEntry> entries(20);
    int32_t count = 0;
    QCOMPARE(qx().GETVGRDNOTP(entries.data(), &count), 0);
    QCOMPARE(count, 1);
  }

  // An import over an existing line that fails after the line is stored (a
  // brake or a point of the profile that cannot be placed on the new
  // stations): the data set is as before, byte for byte, with its status;
  // the view shows it also when drawn anew; undo is as it was. A later
  // import that succeeds is undone by one undo, card for card.
  void failedImportLeavesTheDataSetAsBefore_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("failure");
    QTest::newRow("brake far beyond the line")
        << changed("<Brake CumulativeDist=\"1090\"", "<Brake CumulativeDist=\"1e13\"")
        << "累加距離標から測点番号、追加距離が求められない  10000000000000 , 本線";
    QTest::newRow("profile point far beyond the line")
        << changed("CumulativeDist=\"1250\" E=\"11\"", "CumulativeDist=\"1e13\" E=\"11\"")
        << "累加距離標から測点番号、追加距離が求められない  10000000000000 , 本線";
  }
  void failedImportLeavesTheDataSetAsBefore() {
    QFETCH(QByteArray, file);
    QFETCH(QString, failure);
    Session session;
    const QString question = QStringLiteral("ライン名 '本線' は既に存在します。処理を継続しデータを更新しますか？");
    QCOMPARE(session.importAs(longLineFixture(), QStringLiteral("本線")), QStringLiteral("ライン '本線' を読み込みました。"));
    QVERIFY(frmMainW::instance());
    const QByteArray before = session.save();
    QVERIFY(before.contains("1200."));
    const QStringList drawnBefore = drawnLines();
    QVERIFY(!drawnBefore.isEmpty());
    const int32_t status = qx().GETSTATUS();
    const bool undoBefore = session.window->menuItem(QStringLiteral("mnuundo"))->isEnabled();

    QCOMPARE(session.importAs(file, QStringLiteral("本線"), {MsgAnswer::Ok}), question + u'|' + failure);
    QCOMPARE(qx().GETSTATUS(), status);
    QCOMPARE(session.window->menuItem(QStringLiteral("mnuundo"))->isEnabled(), undoBefore);
    QCOMPARE(drawnLines(), drawnBefore);
    mnuredraw_Click(*session.window);  // "ｲﾒｰｼﾞﾋﾞｭｰ更新"
    QCOMPARE(drawnLines(), drawnBefore);
    QCOMPARE(session.save(), before);

    // The same import that can be placed, then one undo.
    QCOMPARE(session.importAs(utf8Fixture(), QStringLiteral("本線"), {MsgAnswer::Ok}),
             question + QStringLiteral("|ライン '本線' を読み込みました。"));
    QCOMPARE(storedLine(QStringLiteral("本線")).record.x[2], 250.0);
    QVERIFY(session.window->menuItem(QStringLiteral("mnuundo"))->isEnabled());
    // 戻 waits until the import window is closed.
    session.form->close();
    session.boxes.clear();
    session.window->menuItem(QStringLiteral("mnuundo"))->trigger();
    QCOMPARE(cardsOf(session.save()), cardsOf(before));
    QCOMPARE(drawnLines(), drawnBefore);
    QVERIFY2(session.boxes.shown.empty(), qPrintable(session.boxes.texts().join(u'|')));
  }

  // A line name longer than the 5 bytes of the field is stored cut at a
  // whole character; the question about an existing line and the report
  // name the line as stored.
  void overlongNameIsAskedAboutAsStored() {
    Session session;
    QCOMPARE(session.importAs(longLineFixture(), QStringLiteral("本線")), QStringLiteral("ライン '本線' を読み込みました。"));
    const QByteArray before = session.save();
    const QString question = QStringLiteral("ライン名 '本線' は既に存在します。処理を継続しデータを更新しますか？");
    QCOMPARE(session.importAs(utf8Fixture(), QStringLiteral("本線路"), {MsgAnswer::Cancel}), question);
    QCOMPARE(session.save(), before);
    QCOMPARE(session.importAs(utf8Fixture(), QStringLiteral(" 本線路"), {MsgAnswer::Ok}),
             question + QStringLiteral("|ライン '本線' を読み込みました。"));
    QCOMPARE(lineCount(), 1);
    QCOMPARE(storedLine(QStringLiteral("本線")).record.x[2], 250.0);
  }

  // The type columns of each element's end row.
  void elementTypesOnTheRecord_data() {
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<double>("column3");
    QTest::addColumn<double>("column4");
    QTest::addColumn<double>("column5");
    QTest::newRow("Line") << QByteArray("<Line/>") << 0.0 << 0.0 << 0.0;
    QTest::newRow("Curve cw 300") << QByteArray("<Curve Direction=\"cw\" Radius=\"300\"/>") << -300.0 << 0.0 << 0.0;
    QTest::newRow("Clothoid ccw 300/0/150")
        << QByteArray("<Clothoid Direction=\"ccw\" StartRadius=\"300\" EndRadius=\"0\" A=\"150\"/>") << 300.0 << 0.0
        << 150.0;
    QTest::newRow("Curve ccw, negative radius") << QByteArray("<Curve Direction=\"ccw\" Radius=\"-300\"/>") << 300.0
                                                << 0.0 << 0.0;
    QTest::newRow("Clothoid, smallest A")
        << QByteArray("<Clothoid Direction=\"cw\" StartRadius=\"0\" EndRadius=\"200\" A=\"0.0000001\"/>") << 0.0 << -200.0
        << 0.0000001;
  }
  void elementTypesOnTheRecord() {
    QFETCH(QByteArray, type);
    QFETCH(double, column3);
    QFETCH(double, column4);
    QFETCH(double, column5);
    qxtest::MessageRecorder boxes;
    RozaZaxmlDocument document;
    QString reason;
    QVERIFY(document.loadBytes(changed("<GmElement StartElementPnt=\"P1\" EndElementPnt=\"P2\">\n            <Line/>",
                                       "<GmElement StartElementPnt=\"P1\" EndElementPnt=\"P2\">\n            " + type),
                               reason) == RozaZaxmlDocument::Load::Ok);
    const pugi::xml_node alignment = ChildAt(document.rozaZaxml(), "RozaZa/Alignments/Alignment");
    LiniGuiRecord record;
    QCOMPARE(BuildHorizontalRecord(alignment, QStringLiteral("L1"), record), int16_t{0});
    QCOMPARE(boxes.texts().join(u'|'), QString());
    QCOMPARE(record.count, 3);
    QCOMPARE(record.radiusStart[2], column3);
    QCOMPARE(record.radiusEnd[2], column4);
    QCOMPARE(record.parameter[2], column5);
    QCOMPARE(record.given[2], -1);
    for (double value : {record.radiusStart[0], record.radiusEnd[0], record.parameter[0], record.radiusStart[1]})
      QCOMPARE(value, 0.0);
  }

  // A file refused at "実行": the message, and nothing of it stored.
  void refusedAlignmentStoresNothing_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("message");
    const char* brake = "<Brake CumulativeDist=\"1090\" AfterStationNO=\"2\" AfterAddDist=\"0\"/>";
    QTest::newRow("five brakes")
        << changed(brake, QByteArray(brake).repeated(5).constData())
        << "ブレーキの数( 5)が上限( 4)を超えています。このデータは取り込めません。";
    QTest::newRow("radius no number")
        << changed("<Line/>\n          </GmElement>\n          <StationEquation>",
                   "<Curve Direction=\"cw\" Radius=\"abc\"/>\n          </GmElement>\n          <StationEquation>")
        << " 2番目の要素の Radius 属性の値が数値ではありません。";
    QTest::newRow("direction in capitals")
        << changed("<Line/>\n          </GmElement>\n          <StationEquation>",
                   "<Curve Direction=\"CW\" Radius=\"300\"/>\n          </GmElement>\n          <StationEquation>")
        << " 2番目の要素に Direction 属性がが不正です。値＝'CW'";
    QTest::newRow("elements apart") << changed("StartElementPnt=\"P1\"", "StartElementPnt=\"P0\"")
                                    << "前要素の終点('P1')と次要素の始点('P0')が一致しません。";
    QTest::newRow("main point missing") << changed("EndElementPnt=\"P2\"", "EndElementPnt=\"P9\"")
                                        << "主要点 'P9' が存在しません。";
    QTest::newRow("PVI type unknown") << changed("PVIType=\"終点\"", "PVIType=\"end\"")
                                      << "PVIType属性に不正な値'end'があります";
    QTest::newRow("height no number") << changed("E=\"11\"", "E=\"\"")
                                      << " 3番目のPVI要素の E 属性の値が数値ではありません。";
    QTest::newRow("no station interval") << changed("<Interval Main=\"100\"/>", "")
                                         << "測点間隔が設定されていません。";
    QTest::newRow("station beyond 32 bits") << changed("StartStationNO=\"0\"", "StartStationNO=\"3000000000\"")
                                            << "Horizontal要素の StartStationNO 属性の値が大きすぎます。値＝'3000000000'";
    QTest::newRow("interval beyond 32 bits") << changed("Main=\"100\"", "Main=\"-1e10\"")
                                             << "Interval要素の Main 属性の値が大きすぎます。値＝'-1e10'";
    QTest::newRow("brake station beyond 32 bits")
        << changed("AfterStationNO=\"2\"", "AfterStationNO=\"2147483648\"")
        << "Brake要素の AfterStationNO 属性の値が大きすぎます。値＝'2147483648'";
  }
  void refusedAlignmentStoresNothing() {
    QFETCH(QByteArray, file);
    QFETCH(QString, message);
    Session session;
    QVERIFY(session.open());
    QVERIFY(session.readFile(session.write(QStringLiteral("REPRA_01.XML"), file)));
    session.run();
    QCOMPARE(session.boxes.texts().join(u'|'), message);
    QVERIFY(!storedLine(QStringLiteral("本線")).exists);
    QCOMPARE(lineCount(), 0);
    QCOMPARE(qx().GETSTATUS(), 0);
  }

  // A file refused at "次へ": the message, and the form stays on panel 1.
  void refusedFileStaysOnTheFirstPanel_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("message");
    QTest::newRow("not well formed") << QByteArray("<RozaZaxml><ProjectInfo></RozaZaxml>")
                                     << "指定のファイルを読み込むことができません。Start-end tags mismatch";
    QTest::newRow("no RozaZaxml") << QByteArray("<?xml version=\"1.0\"?><LandXML/>")
                                  << "指定のフィイルにRozaZaxmlノードがありません。";
    QTest::newRow("other encoding") << changed("encoding=\"UTF-8\"", "encoding=\"EUC-JP\"")
                                    << "指定のファイルを読み込むことができません。文字コード 'EUC-JP' には対応していません。";
    QTest::newRow("vertical without name") << changed("Name=\"縦断1\" ", "")
                                           << "縦断線形に縦断線形名称が設定されていません。";
  }
  void refusedFileStaysOnTheFirstPanel() {
    QFETCH(QByteArray, file);
    QFETCH(QString, message);
    Session session;
    QVERIFY(session.open());
    QVERIFY(!session.readFile(session.write(QStringLiteral("REPRA_01.XML"), file)));
    QCOMPARE(session.form->CurrentPanel(), 1);
    QVERIFY2(session.boxes.shown.size() == 1 && session.boxes.texts().constFirst().startsWith(message),
             qPrintable(session.boxes.texts().join(u'|')));
  }

  // The bytes are checked against the file's encoding before anything is
  // shown: a file in another encoding than it says is refused at once with
  // the report naming the encoding; files that read in theirs go on.
  void bytesAreReadInTheFilesEncoding_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("encoding");  // named in the report; empty: the file reads
    const QByteArray sjis = readFixture(QStringLiteral("roza_zaxml_sjis.xml"));
    const QByteArray declaration = "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>";
    QVERIFY(sjis.startsWith(declaration));
    const QByteArray undeclared = QByteArray(sjis).remove(0, declaration.size());
    // "試験" in Shift_JIS, with 85 40 (no character of code page 932) after it.
    QByteArray badSjis = sjis;
    badSjis.replace("\x8E\x8E\x8C\xB1", "\x8E\x8E\x8C\xB1\x85\x40");
    QVERIFY(badSjis != sjis);
    QTest::newRow("Shift_JIS without declaration") << undeclared << "UTF-8";
    QTest::newRow("declared Shift_JIS, a byte pair of none") << badSjis << "Shift_JIS";
    QTest::newRow("declared UTF-8, a lone FF") << changed("A社", "A\xFF社") << "UTF-8";
    QTest::newRow("UTF-8 without declaration, a lone 82")
        << changed("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "").replace("B社", "B\x82社") << "UTF-8";
    QTest::newRow("valid UTF-8") << utf8Fixture() << "";
    QTest::newRow("valid Shift_JIS") << sjis << "";
  }
  void bytesAreReadInTheFilesEncoding() {
    QFETCH(QByteArray, file);
    QFETCH(QString, encoding);
    Session session;
    QVERIFY(session.open());
    const bool read = session.readFile(session.write(QStringLiteral("REPRA_01.XML"), file));
    if (encoding.isEmpty()) {
      QVERIFY2(read && session.boxes.shown.empty(), qPrintable(session.boxes.texts().join(u'|')));
      QCOMPARE(session.form->vaSpreadProjectInfo->text(3, 1), QStringLiteral("試験道路詳細設計業務"));
      QCOMPARE(session.form->vaSpreadProjectInfo->text(3, 2), QStringLiteral("A社 他"));
      return;
    }
    QVERIFY(!read);
    QCOMPARE(session.form->CurrentPanel(), 1);
    QCOMPARE(session.boxes.texts(),
             QStringList{QStringLiteral("実行時エラー：13\r\n文字コード %1 として正しくないバイトがあります。\r\n"
                                        "発生場所：QX420 frmRozaZaxmlImport/ReadRozaZaxml\r\n"
                                        "XMLデータの読み込みができません。")
                             .arg(encoding)});
    // Nothing of the file reached the panels.
    QCOMPARE(session.form->vaSpreadProjectInfo->text(3, 1), QString());
  }

  // Elements nested far too deep inside a text: the read fails with its
  // message, and the program goes on.
  void deeplyNestedTextIsRefused() {
    Session session;
    QVERIFY(session.open());
    const int depth = 60000;
    const QByteArray nested = QByteArray("<a>").repeated(depth) + "x" + QByteArray("</a>").repeated(depth);
    QVERIFY(!session.readFile(session.write(QStringLiteral("REPRA_01.XML"),
                                            changed("試験道路詳細設計業務", nested.constData()))));
    QCOMPARE(session.form->CurrentPanel(), 1);
    QCOMPARE(session.boxes.shown.size(), size_t{1});
    QVERIFY(session.boxes.texts().constFirst().startsWith(QStringLiteral("実行時エラー：28\r\n")));
    QVERIFY(session.boxes.texts().constFirst().endsWith(QStringLiteral("\r\nXMLデータの読み込みができません。")));
  }

  void chosenByPositionNotByName() {
    Session session;
    QVERIFY(session.open());
    // Two alignments of one name; the second ends at x 300.
    QByteArray file = utf8Fixture();
    const qsizetype from = file.indexOf("      <Alignment "), to = file.indexOf("    </Alignments>");
    QByteArray second = file.mid(from, to - from);
    second.replace("Name=\"P2\" x=\"250\"", "Name=\"P2\" x=\"300\"");
    file.insert(to, second);
    QVERIFY(session.readFile(session.write(QStringLiteral("REPRA_02.XML"), file)));
    session.run({2});
    const StoredLine line = storedLine(QStringLiteral("本線"));
    QVERIFY(line.exists);
    QCOMPARE(line.record.x[2], 300.0);
  }

  void fileTextsBuildNoQueryAndFetchNothing() {
    Session session;
    const QString secret = session.write(QStringLiteral("secret.txt"), "TOP-SECRET");
    QVERIFY(session.open());
    // An outside entity in the document type; a name that would widen a
    // query; a horizontal name that would match every vertical alignment.
    QByteArray file = utf8Fixture();
    file.replace("<RozaZaxml>", "<!DOCTYPE RozaZaxml [<!ENTITY secret SYSTEM \"file://" + secret.toUtf8() +
                                    "\">]>\n<RozaZaxml>");
    file.replace("<ProjectName>試験道路詳細設計業務", "<ProjectName>&secret;");
    file.replace("Name=\"本線道路\"", "Name=\"x' or @Name!='x\"");
    file.replace("Name=\"H1\"", "Name=\"h' or '1'='1\"");
    file.replace("RefHorizontalName=\"H1\"", "RefHorizontalName=\"h' or '1'='1\"");
    file.replace("    </Alignments>", "      <Alignment Name=\"x\"><Horizontal Name=\"h\"/>"
                                      "<Vertical Name=\"他\" RefHorizontalName=\"h\"/></Alignment>\n    </Alignments>");
    const qsizetype end = file.indexOf("      </Alignment>");
    file.insert(end, "        <Vertical Name=\"偽\" RefHorizontalName=\"other\"/>" "\n");
    QVERIFY(session.readFile(session.write(QStringLiteral("REPRA_03.XML"), file)));
    QVERIFY(!session.form->vaSpreadProjectInfo->text(3, 1).contains(QStringLiteral("TOP-SECRET")));
    const SpreadGrid* lines = session.form->vaSpreadCenterLines;
    QCOMPARE(lines->maxRows(), 2);
    QCOMPARE(lines->comboItems(3, 1), QStringList{QStringLiteral("縦断1")});
    session.form->vaSpreadCenterLines->pasteText(4, 1, QStringLiteral("L1"));
    session.run({1});
    QVERIFY(storedLine(QStringLiteral("L1")).exists);
    QCOMPARE(lineCount(), 1);
  }

  // A failed check at load: its message, the form gone a second later, the
  // lock given back only when the form took it.
  void failedLoadCheckClosesTheForm_data() {
    QTest::addColumn<bool>("lockHeld");
    QTest::addColumn<QString>("message");
    QTest::newRow("mathematical axes") << false
                                       << "道路中心線形データを読み込むには、測量座標系に変更する必要があります。"
                                          "コントロールデータを開きますか？";
    QTest::newRow("heights held") << true << "高さのデータが編集中です。他の編集機能を終了させて下さい。";
  }
  void failedLoadCheckClosesTheForm() {
    QFETCH(bool, lockHeld);
    QFETCH(QString, message);
    Session session(lockHeld);
    if (lockHeld)
      QCOMPARE(qx().LOCKVGCG(), 0);
    else
      session.boxes.answers.push_back(MsgAnswer::Cancel);
    QVERIFY(session.open());
    QCOMPARE(session.boxes.texts().join(u'|'), message);
    QVERIFY(session.form->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!session.form, 3000);
    QCOMPARE(session.boxes.texts().join(u'|'), message);  // no failed release
    if (lockHeld) {
      QCOMPARE(qx().UNLOCKVGCG(), 0);  // still held by the other editor
    } else {
      QCOMPARE(qx().LOCKVGCG(), 0);  // given back by the form
      QCOMPARE(qx().UNLOCKVGCG(), 0);
    }
    QCOMPARE(qx().UNLOCKVGCG(), -1);
  }

  void fileDialogAndBackAgainRereads() {
    Session session;
    QVERIFY(session.open());
    FileDialogRequest asked;
    const QString path = qxtest::testData(QStringLiteral("roza_zaxml_utf8.xml"));
    const FileDialogHandler previous = SetFileDialogHandler([&](const FileDialogRequest& request, bool&) {
      asked = request;
      return path;
    });
    QTest::mouseClick(session.form->cmdRefer, Qt::LeftButton);
    SetFileDialogHandler(previous);
    QCOMPARE(asked.title, QStringLiteral("道路中心線形データ読み込み"));
    QCOMPARE(session.form->txtFileName->text(), path);
    QCOMPARE(guiState().folders.DataFileFolder, QFileInfo(path).absolutePath());
    QTest::mouseClick(session.form->cmdPanelChange[1], Qt::LeftButton);
    QTest::mouseClick(session.form->cmdPanelChange[1], Qt::LeftButton);
    session.tick(1);
    QVERIFY(!session.form->vaSpreadCenterLines->checked(1, 1));
    // Back to the file and forward again: read afresh, the choice reset.
    QTest::mouseClick(session.form->cmdPanelChange[0], Qt::LeftButton);
    QCOMPARE(session.form->cmdPanelChange[1]->text(), QStringLiteral("次へ"));
    QTest::mouseClick(session.form->cmdPanelChange[0], Qt::LeftButton);
    QVERIFY(!session.form->cmdPanelChange[0]->isEnabled());
    QTest::mouseClick(session.form->cmdPanelChange[1], Qt::LeftButton);
    QTest::mouseClick(session.form->cmdPanelChange[1], Qt::LeftButton);
    QVERIFY(session.form->vaSpreadCenterLines->checked(1, 1));
    // Esc closes the form.
    QTest::keyClick(session.form, Qt::Key_Escape);
    QTRY_VERIFY(!session.form);
    QCOMPARE(session.boxes.texts().join(u'|'), QString());
  }
};

QTEST_MAIN(TestRozaZaxmlImport)
#include "test_roza_zaxml_import.moc"
