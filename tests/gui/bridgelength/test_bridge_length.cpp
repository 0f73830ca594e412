// The bridge-length input of a block and its result sheet against the real
// library, in the bridge-length program: the form opened through the block
// selection and typed as a person would, the record the library stored
// after "計算開始", and the one page the sheet draws into the result
// window's preview. The road: CL along y = 0 with L1 and L2 5 m to either
// side, the river lines R1, RCL and R2 at 60 degrees through (90, 0),
// (100, 0) and (110, 0), stations on CL and RCL every 100 m;
// the block "    1".
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QPrintPreviewWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cmath>
#include <cstring>
#include <map>

#include <unistd.h>

#include "all_forms.h"
#include "bridge_length_input.h"
#include "bridgelength/frm_block_name.h"
#include "bridgelength/frm_block_select.h"
#include "bridgelength/frm_kyocho.h"
#include "bridgelength/frm_pelux.h"
#include "bridgelength/pelux.h"
#include "bridgelength/write_qxa_file.h"
#include "definition_session.h"
#include "foundation/call_layer.h"
#include "foundation/file_dialog.h"
#include "foundation/library_binding.h"
#include "foundation/page_document.h"
#include "foundation/per_block_dialog.h"
#include "foundation/spread_grid.h"
#include "foundation/tab_strip.h"
#include "gui_test_support.h"
#include "mainwindow/mdi_form1.h"
#include "picture_log.h"
#include "planinput/frm_kakufuku.h"
#include "planview/plan_view_state.h"
#include "planview/plot_line_table.h"
#include "results/frm_new_text_edit.h"
#include "results/result_requests.h"

using namespace qxgui;
using bridgelengthtest::kNames;
using bridgelengthtest::typeConditions;
using bridgelengthtest::typeNames;

namespace {

struct Session : qxtest::DefinitionSession {
  explicit Session(const QString& dataFile = QStringLiteral("bridge_length_road.qxa"))
      : DefinitionSession(RegisterAllForms, dataFile) {
    boxes.clear();
  }
  ~Session() {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (widget != window.get() && widget->isVisible() && widget->parentWidget()) widget->close();
    settle();
  }
  // The block selection for a form name, a block (row 1: "    1", below the
  // basic block) clicked and "ブロック選択".
  void choose(const char* formName, int row = 1) {
    frmBlockSelect* select = frmBlockSelect::ShowFor(window.get(), QString::fromLatin1(formName));
    qxtest::showActive(select);
    QTableWidget* view = select->vaSpread1->view();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(row, 2)).center());
    qxtest::clickOn(select->Command1[1]);
  }
  frmpelux* input(int row = 1) {
    choose("FRMPELUX", row);
    auto* form = qobject_cast<frmpelux*>(OpenPerBlockDialog(QStringLiteral("frmpelux")));
    if (form) qxtest::showActive(form);
    return form;
  }
  PageDocument* preview() const { return window->PreviewControl(); }
};

// Step 1 passed with the names; the form on step 2.
bool toStepTwo(Session& s, frmpelux* form) {
  typeNames(form);
  s.boxes.clear();
  qxtest::clickOn(form->command_next);
  return form->wizard_step == 2 && s.boxes.shown.empty();
}

// The input of the worked case calculated: the sheet shown, the form gone.
bool calculate(Session& s, int row = 1) {
  frmpelux* form = s.input(row);
  if (!form || !toStepTwo(s, form)) return false;
  typeConditions(form);
  qxtest::clickOn(form->command_next);
  return s.boxes.shown.empty();
}

QByteArray block5(const char* name) { return QByteArray(name).leftJustified(5, ' ') + '\0'; }

::PeluxRecord storedRecord(int32_t& status) {
  ::PeluxRecord r{};
  qx().USEBRIG(block5("    1").constData());
  status = qx().GETPELUXTP(&r);
  return r;
}

// The texts of the one page and where each begins.
std::vector<qxtest::DrawnItem> pageTexts(const PageDocument& doc) {
  std::vector<qxtest::DrawnItem> texts;
  for (const qxtest::DrawnItem& item : qxtest::PictureItems(doc.page(1)))
    if (item.kind == qxtest::DrawnItem::Text) texts.push_back(item);
  return texts;
}
const qxtest::DrawnItem* textItem(const std::vector<qxtest::DrawnItem>& texts, const QString& text) {
  for (const qxtest::DrawnItem& item : texts)
    if (item.text == text) return &item;
  return nullptr;
}
// The page's texts line by line: the pieces on one baseline in their
// order across (a text of several scripts is drawn in pieces).
QStringList textList(const std::vector<qxtest::DrawnItem>& texts) {
  std::map<double, std::map<double, QString>> lines;
  for (const qxtest::DrawnItem& item : texts) lines[item.from.y()][item.from.x()] += item.text;
  QStringList list;
  for (const auto& [y, pieces] : lines) {
    QString line;
    for (const auto& [x, text] : pieces) line += text;
    list << line;
  }
  return list;
}
bool onPage(const QStringList& lines, const QString& text) {
  for (const QString& line : lines)
    if (line.contains(text)) return true;
  return false;
}

// The pixels drawn (darker than a light grey) on the pages that the
// preview shows, inside each page's edge (an item of the preview holds its
// page with the grey around it and the shadow).
int drawnPixelsShown(PageDocument& doc) {
  auto* view = doc.previewWidget()->findChild<QGraphicsView*>();
  if (!view || !view->scene()) return -1;
  int drawn = 0;
  for (QGraphicsItem* item : view->scene()->items()) {
    if (item->parentItem()) continue;
    const QRectF page = item->sceneBoundingRect();
    const QRectF inner = page.adjusted(page.width() * 0.08, page.height() * 0.08, -page.width() * 0.08,
                                       -page.height() * 0.08);
    QImage image(inner.size().toSize() * 2, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    view->scene()->render(&painter, QRectF(image.rect()), inner);
    painter.end();
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) drawn += qGray(image.pixel(x, y)) < 200 ? 1 : 0;
  }
  return drawn;
}

}  // namespace

class TestBridgeLength : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { qputenv("QUIMBLEX_PROGRAM_MODE", "2"); }
  void cleanupTestCase() { qunsetenv("QUIMBLEX_PROGRAM_MODE"); }

  // ---- Records and texts ----

  void recordsRoundTrip() {
    Session s;
    ::PeluxRecord library;
    std::memset(&library, 0, sizeof library);
    qx().CLEARPELUXDATA(&library);
    for (int k = 0; k < 23; ++k) std::memcpy(library.lineNames[k], QByteArray::number(k).leftJustified(5, ' ').constData(), 5);
    library.abutDirMode = 3;
    library.abutStationRem = 12.5;
    library.footingMode[1] = 1;
    library.footingDist[2] = 7.25;
    library.footingAngle[1].deg = 45;
    library.girderStationNo = 7;
    library.girderStationRem = 0.125;
    library.roundStationNoA1 = 4;
    library.roundStationRemA2 = 3.5;
    PeluxGuiRecord gui;
    ConvertPeluxData(gui, library, 1);
    QCOMPARE(gui.limitLineA1, QStringLiteral("0    "));
    QCOMPARE(gui.riverRightLine, QStringLiteral("22   "));
    QCOMPARE(gui.footingRightModeA1, 1);
    QCOMPARE(gui.footingLeftDistA2, 7.25);
    QCOMPARE(gui.footingLeftAngleA2.deg, 45);
    QCOMPARE(gui.girderSpareInt, 7);
    ::PeluxRecord back;
    std::memset(&back, 0, sizeof back);
    ConvertPeluxData(gui, back, 2);
    QCOMPARE(std::memcmp(&back, &library, sizeof back), 0);
    // The reserved slot and the padding are never written.
    std::memset(&back, 0x5a, sizeof back);
    ConvertPeluxData(gui, back, 2);
    QCOMPARE(QByteArray(back.reserved, 5), QByteArray(5, 0x5a));
    QCOMPARE(back.padding1, 0x5a5a5a5a);

    ::PeluxResult result;
    std::memset(&result, 0, sizeof result);
    result.placingWidth[0] = 1;  // the first overhang
    result.overhang[0] = 2;      // the widest place of L1-G1
    result.pointCount = 12;
    result.pointY[11] = 1e30;
    PeluxGuiResult shown;
    ConvertPeluxResult(shown, result, 1);
    QCOMPARE(shown.overhangL1G1A1, 1.0);
    QCOMPARE(shown.placeWidthL1G1Max, 2.0);
    QCOMPARE(shown.cornerY[11], 1e30);
    ::PeluxResult again;
    std::memset(&again, 0, sizeof again);
    ConvertPeluxResult(shown, again, 2);
    QCOMPARE(std::memcmp(&again, &result, sizeof again), 0);
  }

  void textsOfNumbers() {
    QCOMPARE(RoundValueText(0.01), QStringLiteral("0.010"));
    QCOMPARE(RoundValueText(12345678.5), QStringLiteral("12345678.5"));
    QCOMPARE(RoundValueText(123456789.25), QStringLiteral("123456789."));
    QCOMPARE(AngleTexts({1234, 0, 0})[0], QStringLiteral("123"));
    QCOMPARE(AngleTexts({0, 0, 59.96})[2], QStringLiteral("60.0"));
    QCOMPARE(GeneralText(0.5), QStringLiteral(".5"));
    QCOMPARE(PlainText(0.5), QStringLiteral("0.5"));
    QCOMPARE(ReadInteger(QStringLiteral("10.5")), 10);
    QCOMPARE(ReadInteger(QStringLiteral("11.5")), 12);
    QCOMPARE(ReadReal(QStringLiteral("5.25")), 5.25);
    QCOMPARE(SheetStationText(123, 45.6), QStringLiteral("123+45.6000"));
    QCOMPARE(SheetAngleText({90, 5, 3.2}), QStringLiteral("  90- 5- 3.2"));
    QCOMPARE(SheetAngleText({90, 0, 0}, false), QStringLiteral("90- 0- 0.0"));
    QCOMPARE(SheetNumberText(123456), QStringLiteral("123456.000"));
  }

  void arcTan() {
    qxtest::MessageRecorder boxes;
    QCOMPARE(ArcTan(1, 0), 1.570796326794895);
    QCOMPARE(ArcTan(0, -1), 3.14159265358979);
    QCOMPARE(ArcTan(-1e-300, -1), -3.14159265358979);
    QCOMPARE(ArcTan(1, 1), std::atan(1.0));
    QVERIFY(boxes.shown.empty());
    QCOMPARE(ArcTan(0, 0), 0.0);
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("アークタンジェントの計算で解が不定となります。")});
    QCOMPARE(boxes.shown.front().title, QStringLiteral("Function ArcTan"));
  }

  // ---- The input form ----

  void newBlockShowsTheDefaults() {
    Session s;
    frmpelux* form = s.input();
    QVERIFY(form);
    QCOMPARE(form->BrigName(), QStringLiteral("    1"));
    QCOMPARE(form->windowTitle(), QStringLiteral("橋長決定計算"));
    for (int k = 1; k <= 23; ++k) QCOMPARE(form->txtLine[static_cast<size_t>(k)]->text(), QString());
    QVERIFY(form->optAbutDirection[1]->isChecked());
    QCOMPARE(form->optAbutDirection[1]->text(), QStringLiteral("道路中心線と河川中心線の交点で河川の接線方向"));
    QVERIFY(form->OptGDirection[2]->isChecked());
    QCOMPARE(form->OptGDirection[2]->text(), QStringLiteral("道路中心線とＡ１，Ａ２を結ぶ方向"));
    QVERIFY(form->optRound[4]->isChecked());
    QCOMPARE(form->optRound[4]->text(), QStringLiteral("丸めないでぎりぎりの位置を求める"));
    QCOMPARE(form->cobKettei[0]->currentText(), QStringLiteral("縦壁前面で決定"));
    QCOMPARE(form->cobKettei[1]->currentText(), QStringLiteral("縦壁前面で決定"));
    for (QLineEdit* box : {form->txtL1, form->txtR1, form->txtL2, form->txtR2}) QCOMPARE(box->text(), QStringLiteral("5"));
    for (int i = 0; i < 12; ++i)
      QCOMPARE(form->txtParapet[static_cast<size_t>(i)]->text(),
               QString::fromLatin1(i % 3 == 0 ? "90" : i % 3 == 1 ? "0" : "0.0"));
    QCOMPARE(form->data_changed, int16_t{0});
    QCOMPARE(form->wizard_step, 1);
    QCOMPARE(form->command_next->text(), QStringLiteral("次へ >"));
    QVERIFY(!form->command_prev->isEnabled());
  }

  void stepOneChecks() {
    Session s;
    frmpelux* form = s.input();
    QVERIFY(form);
    const struct {
      const char* what;
      std::vector<std::pair<int, const char*>> names;
      QString expected;
    } cases[] = {
        {"one name in three boxes", {{7, "CL"}, {10, "CL"}}, QStringLiteral("ライン CL が重複しています。")},
        {"empty centre line, an unknown left road line",
         {{1, ""}, {2, "X50"}},
         QStringLiteral("道路中心線のライン名を入力して下さい。\r\nライン X50 は設定済のラインではありません。")},
        {"an unknown road line", {{3, "L9"}}, QStringLiteral("ライン L9 は設定済のラインではありません。")},
    };
    for (const auto& c : cases) {
      typeNames(form);
      for (const auto& [k, name] : c.names) form->txtLine[static_cast<size_t>(k)]->setText(QString::fromLatin1(name));
      s.boxes.clear();
      qxtest::clickOn(form->command_next);
      QVERIFY2(s.boxes.texts() == QStringList{c.expected}, c.what);
      QCOMPARE(s.boxes.shown.front().title, QStringLiteral("橋長決定計算"));
      QCOMPARE(form->wizard_step, 1);
    }
    QVERIFY(toStepTwo(s, form));
    QVERIFY(form->SSTab_conditions->isVisible());
    QVERIFY(!form->SSTab_linename->isVisible());
    QCOMPARE(form->lblSecLen->text(), QStringLiteral(" 100"));
    QCOMPARE(form->lblSecLenRound[1]->text(), QStringLiteral(" 100"));
    QCOMPARE(form->command_next->text(), QStringLiteral("計算開始"));
    QVERIFY(form->command_prev->isEnabled());
    // Back keeps the entries; nothing was stored.
    qxtest::clickOn(form->command_prev);
    QCOMPARE(form->wizard_step, 1);
    QCOMPARE(form->txtLine[4]->text(), QStringLiteral("RCL"));
    int32_t status = 0;
    storedRecord(status);
    QCOMPARE(status, -1);
  }

  // The bridge-length program holds no crosses: the name of a cross comes
  // from a data set of the alignment program.
  void crossNameInStepOne() {
    qunsetenv("QUIMBLEX_PROGRAM_MODE");
    Session s(QStringLiteral("crosses2.qxa"));
    frmpelux* form = s.input();
    QVERIFY(form);
    const char* names[24] = {"", "", "K50", "B", "A", "D", "E", "G", "G1", "G2", "A1", "K1", "B1",
                             "A2", "K2", "B2", "PB1", "F1", "F1L", "F1R", "PB2", "F2", "F2L", "F2R"};
    for (int k = 1; k <= 23; ++k) form->txtLine[static_cast<size_t>(k)]->setText(QString::fromLatin1(names[k]));
    qxtest::clickOn(form->command_next);
    qputenv("QUIMBLEX_PROGRAM_MODE", "2");
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral(
                                   "道路中心線のライン名を入力して下さい。\r\nライン K50 は、クロスとして設定されています。")});
  }

  // "QUIMBLEX用ﾌｧｲﾙ作成": after a calculation, the path asked with <data>.QXA
  // proposed, the data file of the alignment program written and the box;
  // the open data file itself is refused. The alignment program offers no
  // such command.
  void alignmentFileFromTheResult() {
    Session s;
    QAction* item = s.window->menuItem(QStringLiteral("mnu_writeqxafile"));
    QVERIFY(item && item->isEnabled());
    QVERIFY(calculate(s));
    QString proposed, answer;
    const FileDialogHandler previous = SetFileDialogHandler([&](const FileDialogRequest& request, bool&) {
      proposed = request.folder;
      return answer;
    });
    const QString dataFile = s.window->DataFileName();
    QFile data(dataFile);
    QVERIFY(data.open(QIODevice::ReadOnly));
    const QByteArray input = data.readAll();
    data.close();
    answer = dataFile;
    item->trigger();
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("開いているデータファイルには書き出せません。\r\n") + dataFile});
    QVERIFY(data.open(QIODevice::ReadOnly));
    QCOMPARE(data.readAll(), input);
    data.close();
    s.boxes.clear();
    answer = QFileInfo(dataFile).absolutePath() + QStringLiteral("/alignment");
    item->trigger();
    SetFileDialogHandler(previous);
    // The data file is bridge_length_road.qxa: bridge_length_road.QXA would
    // differ from it only in case.
    QCOMPARE(QFileInfo(dataFile).suffix(), QStringLiteral("qxa"));
    QCOMPARE(proposed, QFileInfo(dataFile).absolutePath() + QLatin1Char('/') + QFileInfo(dataFile).completeBaseName() +
                           QStringLiteral("_QX.QXA"));
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("ファイルを作成しました。")});
    QCOMPARE(s.boxes.shown.front().title, QStringLiteral("QUIMBLEX用ﾌｧｲﾙ作成"));
    QFile written(answer + QStringLiteral(".QXA"));
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray cards = written.readAll();
    QVERIFY(cards.startsWith("CONT "));
    QVERIFY(cards.contains("\nLPRT ") && cards.contains("\nCPRT "));
  }
  // The proposed name never names the data file, nor a name that differs
  // from it only in case; the proposal taken as it stands writes the file
  // beside the data file, which keeps its bytes.
  void theProposedNameIsNeverTheDataFileInAnotherCase() {
    const QString folder = QDir::tempPath() + QStringLiteral("/qx-proposal");
    const struct {
      const char* data;
      const char* proposed;
    } cases[] = {{"bridge.qxa", "bridge_QX.QXA"}, {"bridge.QXA", "bridge_QX.QXA"}, {"Bridge.Qxa", "Bridge_QX.QXA"},
                 {"bridge.dat", "bridge.QXA"},    {"bridge.txt.qxa", "bridge.txt_QX.QXA"}};
    for (const auto& c : cases)
      QCOMPARE(ProposedQxaFile(folder + QLatin1Char('/') + QString::fromLatin1(c.data), QStringLiteral("/home")),
               folder + QLatin1Char('/') + QString::fromLatin1(c.proposed));
    QCOMPARE(ProposedQxaFile(QStringLiteral("無題"), QStringLiteral("/home/u")), QStringLiteral("/home/u/QUIMBLEX.QXA"));

    Session s;
    QVERIFY(calculate(s));
    const QString dataFile = s.window->DataFileName();
    QFile data(dataFile);
    QVERIFY(data.open(QIODevice::ReadOnly));
    const QByteArray input = data.readAll();
    data.close();
    QString proposed;
    const FileDialogHandler previous = SetFileDialogHandler([&](const FileDialogRequest& request, bool&) {
      proposed = request.folder;
      return proposed;
    });
    s.window->menuItem(QStringLiteral("mnu_writeqxafile"))->trigger();
    SetFileDialogHandler(previous);
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("ファイルを作成しました。")});
    QVERIFY(proposed.endsWith(QStringLiteral("_QX.QXA")));
    QFile written(proposed);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(written.readAll().startsWith("CONT "));
    QVERIFY(data.open(QIODevice::ReadOnly));
    QCOMPARE(data.readAll(), input);
    // Another name of the data file (a hard link, as a name in another case
    // is on a folder that ignores case) is the data file: refused.
    const QString link = QFileInfo(dataFile).absolutePath() + QStringLiteral("/other_name.QXA");
    QVERIFY(::link(QFile::encodeName(dataFile).constData(), QFile::encodeName(link).constData()) == 0);
    s.boxes.clear();
    const FileDialogHandler again = SetFileDialogHandler([&](const FileDialogRequest&, bool&) { return link; });
    s.window->menuItem(QStringLiteral("mnu_writeqxafile"))->trigger();
    SetFileDialogHandler(again);
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("開いているデータファイルには書き出せません。\r\n") + link});
    data.close();
    QVERIFY(data.open(QIODevice::ReadOnly));
    QCOMPARE(data.readAll(), input);
    QFile::remove(link);
    // Nothing else beside the data file that differs from it only in case.
    const QStringList beside = QFileInfo(dataFile).dir().entryList(QDir::Files);
    int sameNames = 0;
    for (const QString& name : beside)
      if (name.compare(QFileInfo(dataFile).fileName(), Qt::CaseInsensitive) == 0) ++sameNames;
    QCOMPARE(sameNames, 1);
  }

  void noAlignmentFileInTheAlignmentProgram() {
    qunsetenv("QUIMBLEX_PROGRAM_MODE");
    Session s(QStringLiteral("crosses2.qxa"));
    qputenv("QUIMBLEX_PROGRAM_MODE", "2");
    QVERIFY(!s.window->menuItem(QStringLiteral("mnu_writeqxafile"))->isEnabled());
  }

  void conditionChecks() {
    Session s;
    frmpelux* form = s.input();
    QVERIFY(form);
    QVERIFY(toStepTwo(s, form));
    typeConditions(form);
    QString none;
    QCOMPARE(form->Check_Conditions(none), int16_t{0});
    QCOMPARE(none, QString());
    struct Case {
      const char* what;
      std::function<void()> change;
      QString expected;  // empty: passes
    };
    const auto set = [](QLineEdit* box, const char* text) { box->setText(QString::fromUtf8(text)); };
    const auto abutByStation = [form, set](int32_t section, const char* remainder) {
      form->section_length = section;
      form->optAbutDirection[3]->setChecked(true);
      set(form->txtCondition[1], "1");
      set(form->txtCondition[2], remainder);
      set(form->txtCondition[3], "90");
      set(form->txtCondition[4], "0");
      set(form->txtCondition[5], "0");
    };
    const auto givenStations = [form, set](const char* remA1, const char* remA2) {
      form->optRound[3]->setChecked(true);
      set(form->txtRound[1], "12");
      set(form->txtRound[2], remA1);
      set(form->txtRound[3], "12");
      set(form->txtRound[4], remA2);
    };
    const std::vector<Case> cases = {
        {"no bridge-length rounding value", [form] { form->cboCondition[1]->setEditText(QString()); },
         QStringLiteral("橋長丸め値を入力して下さい。")},
        {"rounding value 0", [form] { form->cboCondition[1]->setEditText(QStringLiteral("0")); },
         QStringLiteral("橋長丸め値にゼロより大きい値を入力して下さい。")},
        {"minutes 60", [form, set] { set(form->txtCondition[13], "60"); },
         QStringLiteral("道路中心線に対する A1側角度（分）は 0≦分＜60 の範囲で入力して下さい。")},
        {"180 degrees: the range only", [form, set] { set(form->txtCondition[12], "180"); set(form->txtCondition[13], "60"); },
         QStringLiteral("道路中心線に対する A1側角度は 0ﾟ≦角度＜180ﾟ の範囲で入力して下さい。")},
        {"a bad footing distance", [form, set] { set(form->txtL1, "1x"); },
         QStringLiteral("A1側　フーチング左位置の中心線からのパラペット土距離に正しい数字を入力して下さい。")},
        {"a negative seat width", [form, set] { set(form->txtShoe[1], "-0.1"); },
         QStringLiteral("A1側支承座幅にプラスの値を入力して下さい。")},
        {"section -20, remainder 19.5", [&] { abutByStation(-20, "19.5"); }, QString()},
        {"section -20, remainder 20", [&] { abutByStation(-20, "20"); },
         QStringLiteral("道路測点の単距離は、区間距離より小さい値でなければなりません。")},
        {"section 10000, remainder 9999", [&] { abutByStation(10000, "9999"); }, QString()},
        {"stations 12 + 5.0 and 12 + 5", [&] { givenStations("5.0", "5"); },
         QStringLiteral("Ａ１測点とＡ２測点は、異なる測点でなければなりません。")},
        {"stations 12 + 5 and 12 + 6", [&] { givenStations("5", "6"); }, QString()},
    };
    for (const Case& c : cases) {
      typeConditions(form);
      form->section_length = 100;
      c.change();
      QString messages;
      const int16_t result = form->Check_Conditions(messages);
      QVERIFY2(messages == c.expected, qPrintable(QString::fromUtf8(c.what) + QStringLiteral(": ") + messages));
      QCOMPARE(result, int16_t(c.expected.isEmpty() ? 0 : -1));
    }
    // Typed key by key: no item of the list completes the text.
    typeConditions(form);
    QLineEdit* rounding = form->cboCondition[1]->lineEdit();
    rounding->setFocus();
    rounding->selectAll();
    QTest::keyClicks(rounding, QStringLiteral("0"));
    QCOMPARE(form->cboCondition[1]->currentText(), QStringLiteral("0"));
    QString typed;
    QCOMPARE(form->Check_Conditions(typed), int16_t(-1));
    QCOMPARE(typed, QStringLiteral("橋長丸め値にゼロより大きい値を入力して下さい。"));
    // Through the button: one box, the findings in the order of the tests.
    typeConditions(form);
    set(form->txtShoe[1], "-1");
    form->cboCondition[1]->setEditText(QString());
    s.boxes.clear();
    qxtest::clickOn(form->command_next);
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("A1側支承座幅にプラスの値を入力して下さい。\r\n橋長丸め値を入力して下さい。")});
    QCOMPARE(form->wizard_step, 2);
    int32_t status = 0;
    storedRecord(status);
    QCOMPARE(status, -1);
  }

  void closeAsksAfterAnEdit() {
    Session s;
    frmpelux* form = s.input();
    QVERIFY(form);
    qxtest::clickOn(form->optFootingL1[1]);
    form->cobKettei[1]->setCurrentIndex(0);
    qxtest::clickOn(form->command_close);
    QVERIFY(s.boxes.shown.empty());
    QVERIFY(!form->isVisible());
    qxtest::DefinitionSession::settle();

    form = s.input();
    QVERIFY(form);
    qxtest::typeInto(form->txtLine[1], QStringLiteral("CL"));
    s.boxes.answers.push_back(MsgAnswer::Cancel);
    qxtest::clickOn(form->command_close);
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral(
                                   "データが入力されましたが、このまま橋長決定計算を終了してよろしいですか？\r\n"
                                   "終了する場合、今回入力した橋長決定計算のデータは無効となります。")});
    QCOMPARE(s.boxes.shown.front().defaultButton, 2);
    QVERIFY(form->isVisible());
  }

  void sketchHitTest() {
    std::array<QLineF, 24> lines{};
    lines[1] = QLineF(0, 0, 1000, 0);
    lines[2] = QLineF(0, 200, 1000, 200);
    const struct {
      double x, y;
      int expected;
    } cases[] = {{500, -100, 1}, {500, -101, 0}, {1100, 0, 1}, {1101, 0, 0}, {-100, 50, 1}, {500, 100, 1}, {500, 150, 2}};
    for (const auto& c : cases) QCOMPARE(LineHitTest(lines, 1, 2, c.x, c.y), c.expected);

    // A click near a sketch line makes its line current and red.
    Session s;
    frmpelux* form = s.input();
    QVERIFY(form);
    PeluxSketch* sketch = form->picRoadRiver;
    const QLineF river = sketch->line(4);
    const QPointF quarter = river.pointAt(0.25);
    const QPoint at = sketch->toPixel(quarter.x(), quarter.y()).toPoint();
    QTest::mouseClick(sketch, Qt::LeftButton, {}, at);
    QCOMPARE(form->Line_Index(), int16_t{4});
    bool red = false;
    for (const qxtest::DrawnItem& item : qxtest::PictureItems(sketch->Picture()))
      if (item.kind == qxtest::DrawnItem::Line && item.pen == QColor(Qt::red)) red = item.from == river.p1();
    QVERIFY(red);

    // A name is a stored line only where it starts a slot of the list.
    form->txtLine[1]->setText(QStringLiteral("B"));
    QVERIFY(form->Line_Set(1, QByteArray("ZZZZB    YB    ")));
    QVERIFY(!form->Line_Set(1, QByteArray("ZZZZB    Y")));
  }

  // ---- The calculation and the sheet ----

  void calculationStoresTheRecordAndShowsTheSheet() {
    Session s;
    PlanViewState& view = PlanView();
    frmpelux* form = s.input();
    QVERIFY(form);
    QVERIFY(toStepTwo(s, form));
    typeConditions(form);
    // The plan view as the sheet finds it (the calculation redraws it).
    const QPointer<frmpelux> guard(form);
    s.boxes.clear();
    qxtest::clickOn(form->command_next);
    qxtest::DefinitionSession::settle();
    QVERIFY(guard.isNull() || !guard->isVisible());
    QCOMPARE(s.boxes.texts(), QStringList());
    QCOMPARE(s.window->BrigName(), QStringLiteral("    1"));

    int32_t status = 0;
    const ::PeluxRecord stored = storedRecord(status);
    QCOMPARE(status, 0);
    QCOMPARE(QByteArray(stored.lineNames[18], 5), QByteArray("CL   "));
    QCOMPARE(QByteArray(stored.lineNames[3], 5), QByteArray("A1   "));
    QCOMPARE(stored.abutDirMode, 5);
    QCOMPARE(stored.abutAngleA1.deg, 90);
    QCOMPARE(stored.abutAngleA2.deg, 90);
    QCOMPARE(stored.seatWidthA1, 1.5);
    QCOMPARE(stored.seatWidthA2, 1.5);
    QCOMPARE(stored.girderDirMode, 2);
    QCOMPARE(stored.girderDirAux, 2);
    QCOMPARE(stored.roundMode, 1);
    QCOMPARE(stored.bridgeLengthUnit, 5.0);
    QCOMPARE(stored.parapetStationUnit, 10.0);
    QCOMPARE(stored.decideModeA1, 0);
    QCOMPARE(stored.decideModeA2, 0);
    QCOMPARE(stored.footingDist[0], 5.0);

    // One landscape page.
    PageDocument* doc = s.preview();
    QVERIFY(doc);
    QCOMPARE(doc->PageCount(), 1);
    QCOMPARE(doc->orientation(), PageDocument::kLandscape);
    const std::vector<qxtest::DrawnItem> texts = pageTexts(*doc);
    const QStringList shown = textList(texts);
    for (const char* text : {"決定橋長", "40.0000", "桁方向長", "0+80.0000", "1+20.0000", "  90- 0- 0.0", "1.5000",
                             "(B1)5.6132", "(B2)5.6132", "11.3868", "5.6132", "8.5000", "CL   上の測点", "1/268.7664",
                             "道路中心線に対する交角で方向：A1側交角：90- 0- 0.0：A2側交角：90- 0- 0.0"})
      QVERIFY2(onPage(shown, QString::fromUtf8(text)), text);
    const frmdum& sheet = SheetTemplate();
    const struct {
      const char* label;
      const char* text;
    } items[] = {{"Label2(0)", "40.0000"},   {"Label2(33)", "40.0000"},     {"Label2(1)", "0+80.0000"},
                 {"Label2(2)", "1+20.0000"}, {"Label2(23)", "  90- 0- 0.0"}, {"Label2(24)", "  90- 0- 0.0"},
                 {"Label2(3)", "1.5000"},    {"Label2(4)", "1.5000"},       {"Label2(13)", "(B1)5.6132"},
                 {"Label2(14)", "(B2)5.6132"}, {"Label2(7)", "11.3868"},    {"Label2(8)", "5.6132"},
                 {"Label2(9)", "8.5000"},    {"Label2(10)", "8.5000"},      {"Label2(11)", "5.6132"},
                 {"Label2(12)", "11.3868"},  {"Label10(17)", "CL   上の測点"}, {"Label4", "1/268.7664"},
                 {"Label10(16)", "A1"},      {"Label10(10)", "L2   "}};
    for (const auto& item : items) QCOMPARE(sheet.caption(QString::fromLatin1(item.label)), QString::fromUtf8(item.text));
    QVERIFY(sheet.caption(QStringLiteral("Label10(18)")).startsWith(QStringLiteral("BRIDGE LENGTH ROAD")));

    // Label2(3) ends 11160 + 1545 twips right of the left margin.
    const double ml = doc->MarginLeft(), mt = doc->MarginTop();
    const qxtest::DrawnItem* seat = nullptr;
    for (const qxtest::DrawnItem& item : texts)
      if (item.text == QStringLiteral("1.5000") && (!seat || item.from.x() < seat->from.x())) seat = &item;
    QVERIFY(seat);
    doc->setFontSize(9.75);
    QVERIFY(std::fabs(seat->from.x() + doc->TextWidth(QStringLiteral("1.5000")) - (ml + 12705)) < 1);
    // The frame 51.03 twips outside the sketch box.
    const double left = ml + 240 - 51.03, top = mt + 780 - 51.03, right = ml + 240 + 9375 + 51.03;
    bool frame = false;
    for (const qxtest::DrawnItem& item : qxtest::PictureItems(doc->page(1)))
      if (item.kind == qxtest::DrawnItem::Line && std::fabs(item.from.x() - left) < 0.01 &&
          std::fabs(item.from.y() - top) < 0.01 && std::fabs(item.to.x() - right) < 0.01)
        frame = true;
    QVERIFY(frame);
    QVERIFY(textItem(texts, QStringLiteral("決定橋長")));
    // The data title stands above the rule under it, its foot included.
    const qxtest::DrawnItem* title = nullptr;
    for (const qxtest::DrawnItem& item : texts)
      if (item.text.startsWith(QStringLiteral("BRIDGE LENGTH ROAD"))) title = &item;
    QVERIFY(title);
    doc->setFontSize(12);
    QVERIFY(title->from.y() > mt);
    QVERIFY2(title->from.y() + 0.2 * doc->TextHeight(title->text) <= mt + 360, qPrintable(QString::number(title->from.y() - mt)));
    // The plan view has its own plot back.
    QCOMPARE(view.AxisSign, 1);
    QCOMPARE(view.FrameAngle, 0.0);

    // Shown again through the block selection: the same page.
    s.boxes.clear();
    s.choose("FRMKYOCHO");
    QCOMPARE(s.boxes.texts(), QStringList());
    QCOMPARE(doc->PageCount(), 1);
    QCOMPARE(textList(pageTexts(*doc)), shown);
  }

  void thePlanViewKeepsItsScale() {
    Session s;
    QVERIFY(calculate(s));
    const float scale = PlanView().ViewScale;
    const int32_t lines = PlotLines().LineCount;
    const double frameAngle = PlanView().FrameAngle;
    s.window->PELUXResultFormShow();
    QCOMPARE(PlanView().ViewScale, scale);
    QCOMPARE(PlotLines().LineCount, lines);
    QCOMPARE(PlanView().FrameAngle, frameAngle);
  }

  // In the alignment program the bridge-length items say, before anything
  // is typed, that the bridge length is calculated in the bridge-length
  // program and how that is started; the bridge-length program opens the
  // block selection from them.
  void theAlignmentProgramPointsToTheBridgeLengthProgram() {
    const QString note =
        QStringLiteral("橋長は、橋長決定プログラムで計算します。\r\n"
                       "このプログラム（線形計算プログラム）では、橋長決定の入力と結果表示はできません。\r\n\r\n"
                       "橋長決定プログラムは、環境変数 QUIMBLEX_PROGRAM_MODE に 2 を設定して QX420V を起動します。\r\n"
                       "端末からは次のように起動します。\r\n"
                       "QUIMBLEX_PROGRAM_MODE=2 \"") +
        QCoreApplication::applicationFilePath() + QLatin1Char('"');
    qunsetenv("QUIMBLEX_PROGRAM_MODE");
    auto bridgeLengthProgram = qScopeGuard([] { qputenv("QUIMBLEX_PROGRAM_MODE", "2"); });
    {
      Session s;
      for (const char* item : {"mnuPELUX_Input", "mnuPelux_Result"}) {
        s.boxes.clear();
        QAction* action = s.window->menuItem(QLatin1String(item));
        QVERIFY2(action && action->isEnabled(), item);
        action->trigger();
        QCOMPARE(s.boxes.texts(), QStringList{note});
        QCOMPARE(s.boxes.shown.front().title, QStringLiteral("橋長決定"));
        QVERIFY(s.boxes.shown.front().icon == MsgIcon::Information);
        const frmBlockSelect* select = s.window->findChild<frmBlockSelect*>();
        QVERIFY2(!select || !select->isVisible(), item);
      }
    }
    bridgeLengthProgram.dismiss();
    qputenv("QUIMBLEX_PROGRAM_MODE", "2");
    Session s;
    s.window->menuItem(QStringLiteral("mnuPELUX_Input"))->trigger();
    QVERIFY2(s.boxes.shown.empty(), qPrintable(s.boxes.texts().join(QLatin1Char('|'))));
    const frmBlockSelect* select = s.window->findChild<frmBlockSelect*>();
    QVERIFY(select && select->isVisible());
  }

  // The sheet of a block without a result shows an empty page, not the page
  // of the preview before it; showing a sheet, with or without a result,
  // leaves no step to undo.
  void aSheetChangesNothing() {
    Session s;
    QAction* undo = s.window->menuItem(QStringLiteral("mnuundo"));
    QVERIFY(!undo->isEnabled());
    const int snapshots = s.snapshots();
    s.window->menuItem(QStringLiteral("mnuprint_imv"))->trigger();
    PageDocument* doc = s.preview();
    QVERIFY(doc && doc->PageCount() == 1);
    QTest::qWait(20);
    QVERIFY(drawnPixelsShown(*doc) > 0);
    s.choose("FRMKYOCHO");
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral(
                                   "このデータは、まだ橋長決定計算をしていません。\r\n"
                                   "橋長決定の入力画面で[計算開始]ボタンを押して下さい。")});
    frmNewTextEdit* result = ResultWindowOf(*s.window);
    QVERIFY(result && result->isVisible());
    QCOMPARE(result->windowTitle(), QStringLiteral("結果一覧表"));
    QVERIFY(!undo->isEnabled());
    QCOMPARE(s.snapshots(), snapshots);
    QCOMPARE(doc->PageCount(), 0);
    QTest::qWait(20);
    QCOMPARE(drawnPixelsShown(*doc), 0);

    // A calculation is one step; its sheet shown again is none.
    s.boxes.clear();
    QVERIFY(calculate(s));
    QCOMPARE(s.snapshots(), snapshots + 1);
    QVERIFY(drawnPixelsShown(*doc) > 0);
    s.choose("FRMKYOCHO");
    QVERIFY2(s.boxes.shown.empty(), qPrintable(s.boxes.texts().join(QLatin1Char('|'))));
    QCOMPARE(s.snapshots(), snapshots + 1);
  }

  void sheetWithoutResultAndPortraitPaper() {
    Session s;
    s.choose("FRMKYOCHO");
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral(
                                   "このデータは、まだ橋長決定計算をしていません。\r\n"
                                   "橋長決定の入力画面で[計算開始]ボタンを押して下さい。")});
    QCOMPARE(s.boxes.shown.front().title, QStringLiteral("結果一覧表"));
    PageDocument* doc = s.preview();
    QVERIFY(doc);
    QVERIFY(doc->PageCount() == 0 || qxtest::PictureItems(doc->page(1)).empty());
    // Nothing to save: "保存" is off.
    frmNewTextEdit* result = ResultWindowOf(*s.window);
    QVERIFY(result && result->isVisible());
    QVERIFY(!result->cmdFileSave()->isEnabled());

    // Rows per page 10 in the result window: the sheet is shown all the same.
    s.window->TxtEditorPageRows = [] { return 10; };
    s.boxes.clear();
    QVERIFY(calculate(s));
    QCOMPARE(doc->PageCount(), 1);
    QVERIFY(onPage(textList(pageTexts(*doc)), QStringLiteral("40.0000")));
    // The sheet is saved as shown.
    QVERIFY(result->cmdFileSave()->isEnabled());
    const QString pdf = s.temp.path() + QStringLiteral("/sheet.pdf");
    const FileDialogHandler previous = SetFileDialogHandler([&pdf](const FileDialogRequest&, bool&) { return pdf; });
    result->cmdFileSave()->click();
    SetFileDialogHandler(previous);
    QCOMPARE(s.boxes.texts(), QStringList());
    QCOMPARE(qxtest::pdfPageCount(pdf), 1);
    QVERIFY2(qxtest::pdfText(pdf).contains(QStringLiteral("40.0000")), qPrintable(qxtest::pdfText(pdf)));

    // Portrait paper: the question; Cancel draws nothing.
    doc->setOrientation(PageDocument::kPortrait);
    doc->StartDoc();
    doc->EndDoc();
    s.boxes.clear();
    s.boxes.answers.push_back(MsgAnswer::Cancel);
    s.window->PELUXResultFormShow();
    QCOMPARE(s.boxes.texts(),
             QStringList{QStringLiteral("プリンターの用紙の向きが縦になっています。変更しますか？\r\n"
                                        "[はい]　．．．プリンタの設定画面で用紙の向きを変更します。\r\n"
                                        "[いいえ]．．．縦のままで処理を続行します。\r\n"
                                        "[ｷｬﾝｾﾙ] ．．印刷を中止します。")});
    QVERIFY(qxtest::PictureItems(doc->page(1)).empty());
    QCOMPARE(doc->orientation(), PageDocument::kPortrait);
    QVERIFY(!result->cmdFileSave()->isEnabled());
    // Yes: landscape and drawn.
    s.boxes.clear();
    s.window->PELUXResultFormShow();
    QCOMPARE(doc->orientation(), PageDocument::kLandscape);
    QVERIFY(onPage(textList(pageTexts(*doc)), QStringLiteral("40.0000")));
    QVERIFY(result->cmdFileSave()->isEnabled());
  }

  // A stored input shows again; its girder and abutment lines, now lines
  // of the bridge-length input, pass step 1 again.
  void storedInputShownAgain() {
    Session s;
    QVERIFY(calculate(s));
    frmpelux* form = s.input();
    QVERIFY(form);
    QCOMPARE(form->txtLine[1]->text(), QStringLiteral("CL"));
    QCOMPARE(form->txtLine[10]->text(), QStringLiteral("A1"));
    QVERIFY(form->optAbutDirection[5]->isChecked());
    QCOMPARE(form->txtCondition[12]->text(), QStringLiteral("90"));
    QCOMPARE(form->txtCondition[14]->text(), QStringLiteral("0.0"));
    QCOMPARE(form->txtShoe[1]->text(), QStringLiteral("1.5"));
    QVERIFY(form->optRound[1]->isChecked());
    QCOMPARE(form->cboCondition[1]->currentText(), QStringLiteral("5.000"));
    QCOMPARE(form->cboCondition[2]->currentText(), QStringLiteral("10.000"));
    QVERIFY(form->OptGDirection[2]->isChecked());
    QCOMPARE(form->data_changed, int16_t{0});
    s.boxes.clear();
    qxtest::clickOn(form->command_next);
    QCOMPARE(s.boxes.texts(), QStringList());
    QCOMPARE(form->wizard_step, 2);
  }

  // "設定" for a name not yet defined: a side line asks which kind it is,
  // Cancel leaves all as it was.
  void lineSettingAsksForANewName() {
    Session s;
    frmpelux* form = s.input();
    QVERIFY(form);
    form->txtLine[2]->setText(QStringLiteral("LX"));
    form->data_changed = 0;
    form->setLine_Index(2);
    s.boxes.answers.push_back(MsgAnswer::Cancel);
    qxtest::clickOn(form->cmdLineSetting);
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("\"LX\" は独立ラインですか？")});
    QCOMPARE(s.boxes.shown.front().title, QStringLiteral("道路、河川ライン設定"));
    QCOMPARE(form->data_changed, int16_t{0});
    s.boxes.clear();
    form->txtLine[2]->clear();
    form->setLine_Index(2);
    qxtest::clickOn(form->cmdLineSetting);
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("ライン名を入力して下さい。")});
  }

  // "設定" (or a double click into the box) for a new side line answered
  // いいえ opens 拡幅ﾗｲﾝ（変化点による設定） for the name typed. On a desktop
  // the input window, hidden for the dialog by then, is given back the
  // activation and the focus of the closed question before the dialog is
  // made active; it keeps its hands off the name meant for the dialog. The
  // dialog's grid is the one of the line program (row 1 without a kind, its
  // element open), and 確定 stores the line under that name: the save holds
  // its cards, and the input window shows again with the name. Closed, 戻
  // and 進 go back and forth over each store, byte for byte.
  void lineSettingHandsANewNameToTheWideningLine() {
    Session s;
    frmpelux* form = s.input();
    QVERIFY(form);
    const struct {
      int box;
      const char* name;
      bool doubleClick;
    } ways[] = {{2, "LX", false}, {3, "LY", true}};
    QByteArrayList saves{s.saveFile()};
    for (const auto& way : ways) {
      const QString name = QString::fromLatin1(way.name);
      const QByteArray before = saves.last();
      QLineEdit* box = form->txtLine[static_cast<size_t>(way.box)];
      qxtest::typeInto(box, name);
      s.boxes.clear();
      s.boxes.answers.push_back(MsgAnswer::No);
      if (way.doubleClick)
        QTest::mouseDClick(box, Qt::LeftButton);
      else
        QTest::mouseClick(form->cmdLineSetting, Qt::LeftButton);
      QCOMPARE(s.boxes.texts(), QStringList{QLatin1Char('"') + name + QStringLiteral("\" は独立ラインですか？")});
      QVERIFY(!form->isVisible());
      QApplication::setActiveWindow(nullptr);
      QApplication::setActiveWindow(form);
      auto* dialog = qxtest::DefinitionSession::shown<frmKakufuku>();
      QVERIFY(dialog);
      dialog->Text7->setFocus();
      QVERIFY2(dialog->Text7->text() == name, way.name);

      SpreadGrid* grid = dialog->vaSpread1;
      dialog->Text1->setFocus();
      dialog->Text1->setText(QStringLiteral("CL"));
      grid->view()->setFocus();
      QVERIFY(grid->locked(5, 1) && grid->text(5, 1).isEmpty());
      QCOMPARE(grid->backColor(5, 1), SpreadGrid::buttonFaceColor());
      QVERIFY(!grid->locked(1, 1));
      QCOMPARE(grid->backColor(1, 1), QColor(Qt::white));
      const QString forward = QStringLiteral("要素始点から順方向");
      const QStringList rows[] = {{"1", forward, "0", "3", ""}, {"1", forward, "50", "6", "1次"}};
      for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 5; ++c)
          if (!rows[r - 1].at(c - 1).isEmpty()) grid->pasteText(c, r, rows[r - 1].at(c - 1));
      s.boxes.clear();
      QPointer<frmKakufuku> alive(dialog);
      const int steps = s.snapshots();
      qxtest::clickOn(dialog->Command2[0]);
      QVERIFY2(s.boxes.texts().isEmpty(), qPrintable(s.boxes.texts().join(u'|')));
      qxtest::DefinitionSession::settle();
      QVERIFY(alive.isNull());
      QCOMPARE(s.snapshots(), steps + 1);
      QVERIFY(form->isVisible());
      QCOMPARE(box->text(), name);

      const QByteArray after = s.saveFile();
      // The header card under the name, then one card a change point.
      QByteArrayList lines;
      for (const QByteArray& line : after.split('\n')) lines << line.trimmed();
      const qsizetype at = lines.indexOf("LIND " + name.toLatin1());
      QVERIFY2(at >= 0 && !before.contains("LIND " + name.toLatin1()), way.name);
      QCOMPARE(lines.mid(at + 1, 2), (QByteArrayList{"LIND2CL    1       00.0       3.0", "LIND2CL    1       050.       6.0"}));
      saves.push_back(after);
    }
    // 戻 and 進 once the input window is closed: one step each store.
    s.boxes.answers.push_back(MsgAnswer::Ok);
    qxtest::clickOn(form->command_close);
    qxtest::DefinitionSession::settle();
    s.boxes.clear();
    for (int k = 2; k >= 1; --k) {
      s.undo();
      QVERIFY2(s.saveFile() == saves.at(k - 1), qPrintable(s.boxes.texts().join(u'|')));
    }
    for (int k = 1; k <= 2; ++k) {
      s.redo();
      QVERIFY2(s.saveFile() == saves.at(k), qPrintable(s.boxes.texts().join(u'|')));
    }
  }

  // The library holds the result of the block it calculated last. The
  // block "    1" copied as "    2", the copy given the same input and
  // calculated (40.0000), then "    1" calculated anew with its abutments
  // at 75 degrees and its length and stations rounded to 0.25 (26.5000):
  // the sheet of "    2" shows its own result, at once and again, and
  // QUIMBLEX用ﾌｧｲﾙ作成 after it writes what it shows; the basic block,
  // without input, has no sheet.
  void aSheetShowsTheResultOfItsBlock() {
    Session s;
    QVERIFY(calculate(s));
    frmBlockSelect* select = frmBlockSelect::ShowFor(s.window.get(), QStringLiteral("FRMPELUX"));
    qxtest::showActive(select);
    QTableWidget* view = select->vaSpread1->view();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(1, 2)).center());
    QTimer::singleShot(0, [] {
      if (auto* dialog = qobject_cast<frmBlockName*>(QApplication::activeModalWidget())) dialog->cmdOK->click();
    });
    select->Command1[3]->click();
    select->close();
    qxtest::DefinitionSession::settle();
    QVERIFY(calculate(s, 2));

    // The copy's own result, and the alignment file written from it.
    const auto sheetOf = [&s](int row) {
      s.boxes.clear();
      s.choose("FRMKYOCHO", row);
      return SheetTemplate().caption(QStringLiteral("Label2(0)"));
    };
    QString answer;
    const FileDialogHandler previous = SetFileDialogHandler([&answer](const FileDialogRequest&, bool&) { return answer; });
    auto restore = qScopeGuard([previous] { SetFileDialogHandler(previous); });
    const auto writeAlignmentFile = [&](const QString& name) {
      answer = s.temp.path() + QLatin1Char('/') + name;
      s.boxes.clear();
      s.window->menuItem(QStringLiteral("mnu_writeqxafile"))->trigger();
      return qxtest::fileBytes(answer + QStringLiteral(".QXA"));
    };
    QCOMPARE(sheetOf(2), QStringLiteral("40.0000"));
    const QByteArray copyFile = writeAlignmentFile(QStringLiteral("copy"));
    QVERIFY(copyFile.startsWith("CONT "));

    frmpelux* form = s.input();
    QVERIFY(form);
    qxtest::clickOn(form->command_next);
    QCOMPARE(form->wizard_step, 2);
    form->SSTab_conditions->setTab(0);
    qxtest::typeInto(form->txtCondition[12], QStringLiteral("75"));
    qxtest::typeInto(form->txtCondition[15], QStringLiteral("75"));
    form->SSTab_conditions->setTab(2);
    form->cboCondition[1]->setEditText(QStringLiteral("0.25"));
    form->cboCondition[2]->setEditText(QStringLiteral("0.25"));
    s.boxes.clear();
    qxtest::clickOn(form->command_next);
    qxtest::DefinitionSession::settle();
    QCOMPARE(s.boxes.texts(), QStringList());
    const QString changed = SheetTemplate().caption(QStringLiteral("Label2(0)"));
    QCOMPARE(changed, QStringLiteral("26.5000"));
    QCOMPARE(SheetTemplate().caption(QStringLiteral("Label2(23)")), QStringLiteral("  75- 0- 0.0"));
    const QByteArray changedFile = writeAlignmentFile(QStringLiteral("changed"));
    QVERIFY(changedFile != copyFile);

    const struct {
      int row;
      const char* length;  // null: no result
    } sheets[] = {{2, "40.0000"}, {2, "40.0000"}, {0, nullptr}, {2, "40.0000"}};
    for (const auto& sheet : sheets) {
      const QString shown = sheetOf(sheet.row);
      if (!sheet.length) {
        QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral(
                                       "このデータは、まだ橋長決定計算をしていません。\r\n"
                                       "橋長決定の入力画面で[計算開始]ボタンを押して下さい。")});
        continue;
      }
      QVERIFY2(s.boxes.shown.empty(), qPrintable(s.boxes.texts().join('|')));
      QCOMPARE(shown, QString::fromLatin1(sheet.length));
      const QStringList page = textList(pageTexts(*s.preview()));
      QVERIFY2(onPage(page, QString::fromLatin1(sheet.length)) && !onPage(page, changed), qPrintable(page.join('|')));
      QCOMPARE(SheetTemplate().caption(QStringLiteral("Label2(23)")), QStringLiteral("  90- 0- 0.0"));
      QCOMPARE(writeAlignmentFile(QStringLiteral("again")), copyFile);
    }
  }

  void sketchFrameLeavesMissingCornersOut() {
    Session s;
    QVERIFY(calculate(s));
    PeluxGuiResult result = LastPeluxResult();
    QCOMPARE(result.cornerCount, 12);
    const SketchFrame whole = compute_sketch_frame(result, 1);
    QVERIFY(std::fabs(whole.xmax - whole.xmin - 40) < 1e-6);
    QVERIFY(std::fabs(whole.ymax - whole.ymin - 10) < 1e-6);
    result.cornerX[4] = 1e30;
    const SketchFrame without5 = compute_sketch_frame(result, 1);
    QCOMPARE(without5.xmin, whole.xmin);
    QCOMPARE(without5.xmax, whole.xmax);
    QCOMPARE(without5.ymin, whole.ymin);
    QCOMPARE(without5.ymax, whole.ymax);
    // Corner 3 missing: the direction from corners 1 and 2.
    result = LastPeluxResult();
    result.cornerY[2] = 1e30;
    QVERIFY(std::fabs(compute_sketch_frame(result, 1).angle - whole.angle) < 1e-9);
  }
};

QX_TEST_MAIN_ON_SCREEN(TestBridgeLength, 1280, 900)
#include "test_bridge_length.moc"
