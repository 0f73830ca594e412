// The DXF drawing dialogs against the real library, on a data set in
// mathematical axes: the lines L1, CL, L2 from x 0 to 200 at y +5, 0, -5,
// the crosses C1 and C2 normal to CL at x 50 and 150, the output ranges
// L1 CL L2 and C1 C2, the plan view drawn and the settings empty. What the
// library stores after "確定" (GETDXF…) and what the windows show.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <vector>

#include "all_forms.h"
#include "bridgelength/frm_block_select.h"
#include "dxfsettings/dxf_layout.h"
#include "dxfsettings/dxf_settings.h"
#include "dxfsettings/frm_dxffile.h"
#include "dxfsettings/frm_dxfini.h"
#include "dxfsettings/frm_generaldetail.h"
#include "dxfsettings/frm_picturedetail.h"
#include "dxfsettings/frm_tabledetail.h"
#include "dxfsettings/frm_tableitem.h"
#include "definition_session.h"
#include "dxf_session.h"
#include "foundation/call_layer.h"
#include "foundation/file_dialog.h"
#include "foundation/library_binding.h"
#include "foundation/per_block_dialog.h"
#include "foundation/section_view_calls.h"
#include "foundation/settings.h"
#include "foundation/spread_grid.h"
#include "gui_test_support.h"
#include "mainwindow/mdi_form1.h"
#include "planview/plan_view_state.h"
#include "planview/plot_line_table.h"
#include "planview/view_mouse.h"

using namespace qxgui;

namespace {

struct Session : qxtest::DxfSession {
  template <typename Form>
  Form* openSub(FRM_DXFFILE* dxf, int button) {
    qxtest::clickOn(dxf->Command2[std::size_t(button)]);
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* form = qobject_cast<Form*>(widget); form && form->isVisible()) {
        qxtest::showActive(form);
        return form;
      }
    return nullptr;
  }
};

// A check box or option clicked on its indicator, as a person clicks it.
void tick(QAbstractButton* button) {
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
  QCoreApplication::processEvents();
}

// A box pressed at `from` and released at `to`, both in its own pixels.
void drag(QWidget* box, QPoint from, QPoint to) {
  QTest::mousePress(box, Qt::LeftButton, {}, from);
  QTest::mouseMove(box, to);
  QTest::mouseRelease(box, Qt::LeftButton, {}, to);
}

QByteArray name5(const char* name) { return QByteArray(name).leftJustified(5, ' ') + '\0'; }

struct Layout {
  double viewX = 0, viewY = 0, modelX = 0, modelY = 0, angle = 0, width = 0, height = 0;
  std::vector<double> tableX, tableY;
};
Layout storedLayout() {
  Layout l;
  l.tableX.assign(std::size_t(BlockLimit()) + 1, 0);
  l.tableY = l.tableX;
  qx().GETDXFLAYOUT(&l.viewX, &l.viewY, &l.modelX, &l.modelY, &l.angle, l.tableX.data(), l.tableY.data(), &l.width,
                    &l.height);
  return l;
}

QString generalText(const char* key) {
  TextArg k(QString::fromLatin1(key), 5), value(15);
  int32_t kind = 2;
  double number = 0;
  qx().GETGENERALINFORMATION(k.data(), &kind, &number, value.data());
  return value.text(15).trimmed();
}

void putGeneralText(const char* key, const char* text) {
  TextArg k(QString::fromLatin1(key), 5), value(QString::fromLatin1(text), 15);
  int32_t kind = 2;
  double number = 0;
  qx().PUTGENERALINFORMATION(k.data(), &kind, &number, value.data());
}

// The entities of a DXF file of group-code pairs: type, layer and text.
struct Entity {
  QByteArray type, layer, text;
};
std::vector<Entity> entities(const QString& path, QByteArray* version = nullptr) {
  QFile file(path);
  std::vector<Entity> found;
  if (!file.open(QIODevice::ReadOnly)) return found;
  const QList<QByteArray> lines = file.readAll().split('\n');
  for (int i = 0; i + 1 < lines.size(); i += 2) {
    const int code = lines[i].trimmed().toInt();
    const QByteArray value = lines[i + 1].trimmed();
    if (code == 0) found.push_back({value, {}, {}});
    if (found.empty()) {
      if (version && value.startsWith("AC")) *version = value;
      continue;
    }
    if (version && value.startsWith("AC10")) *version = value;
    if (code == 8) found.back().layer = value;
    if (code == 1) found.back().text = value;
  }
  return found;
}
bool hasLayer(const std::vector<Entity>& all, const char* layer) {
  for (const Entity& e : all)
    if (e.layer == layer && e.type != "LAYER") return true;
  return false;
}

// A new block B1 with the same output ranges as the basic block.
void addSecondBlock() {
  BlockRecord record{};
  std::memset(record.title, ' ', sizeof record.title);
  std::memcpy(record.title, "SECOND", 6);
  record.flag = 0x400 | 0x800;
  QVERIFY(qx().PUTBRIG(name5("B1").constData(), &record) == 0);
  qx().USEBRIG(name5("B1").constData());
  QByteArray lines = QByteArray("L1   CL   L2   ") + '\0', titles(3 * 32, ' ');
  titles.append('\0');
  const int32_t switches[3] = {0, 0, 0};
  int32_t count = 3;
  QCOMPARE(qx().PUTLPRT(lines.constData(), titles.constData(), switches, &count), 0);
  QByteArray crosses = QByteArray("C1   C2   ") + '\0', crossTitles(2 * 32, ' ');
  crossTitles.append('\0');
  count = 2;
  QCOMPARE(qx().PUTCPRT(crosses.constData(), crossTitles.constData(), &count), 0);
  qx().USEBRIG(name5("(@Z@)").constData());
}

double k() { return DxfCopy().preview_scale; }

}  // namespace

class TestDxfSettings : public QObject {
  Q_OBJECT

 private slots:
  void emptyPlanViewOpensNoDialog() {
    Session s;
    s.boxes.answers.push_back(MsgAnswer::No);  // the opened data: not saved
    s.window->menuItem(QStringLiteral("mnuNewFile"))->trigger();
    s.boxes.clear();
    QCOMPARE(PlanView().ViewDrawn, int16_t(0));
    QVERIFY(!FRM_DXFFILE::Open(s.window.get()));
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("dxfﾌｧｲﾙを作成するﾃﾞｰﾀがありません。")});
    QCOMPARE(s.boxes.shown[0].title, QStringLiteral("DXFﾌｧｲﾙ作成"));
    Session::settle();
    QVERIFY(!FRM_DXFFILE::instance());
    QCOMPARE(Drags().DxfLayoutActive, int16_t(0));
  }

  // The reload counts a failed recomputation of the line categories: the
  // one export made to fail, everything else the real library.
  void reloadCountsTheCategoryRecomputation() {
    Session s;
    QVERIFY(s.openDxf());
    QCOMPARE(load_dxfsettings(), 0);
    auto& exports = const_cast<LibraryExports&>(qx());
    const auto real = exports.CALCLINECATEGORY;
    exports.CALCLINECATEGORY = [](int32_t*) -> int32_t { return -1; };
    const int32_t failed = load_dxfsettings();
    exports.CALCLINECATEGORY = real;
    QCOMPARE(failed, -1);
  }

  void firstOpeningLaysOutTheSheet() {
    Session s;
    FRM_DXFFILE* dxf = s.openDxf();
    QVERIFY(dxf);
    QVERIFY(s.boxes.shown.empty());
    const DxfSettingsCopy& c = DxfCopy();
    QCOMPARE(dxf->Label7->text(), QStringLiteral("A1"));
    QCOMPARE(c.paper_orientation, int16_t(1));
    QCOMPARE(c.margin_top, 0.0f);
    QCOMPARE(c.margin_left, 0.0f);
    QCOMPARE(dxf->InnerWidth() / k(), 840.0);
    QVERIFY(std::fabs(dxf->InnerHeight() / k() - 594.0) < 1e-9);
    QCOMPARE(k(), 0.95 * dxf->Picture1->ScaleHeight() / 594);
    QCOMPARE(dxf->Label6->text(), QStringLiteral("251"));
    QVERIFY(std::fabs(dxf->Picture2->Width() / k() - 798) < 1e-9);
    QVERIFY(dxf->Picture2->isVisible());
    QCOMPARE(Drags().DxfLayoutActive, int16_t(-1));
    // The default table: the output ranges in their order, items 1, 2, 3.
    const PlotLineTable& t = PlotLines();
    QStringList table;
    for (int32_t i = 1; i <= t.LineCount; ++i)
      if (t.Display(i).TableNumber == 1 && t.Display(i).TableOrder > 0)
        table << QString::fromStdString(t.LineNameTrimmed(i)) + QString::number(t.Display(i).TableOrder);
    table.sort();
    QCOMPARE(table, (QStringList{"C11", "C22", "CL2", "L11", "L23"}));
    int32_t count = 0, form = 0, coords = 0, digits = 0, output = 0;
    int32_t counts[5] = {}, items[55] = {};
    double cells[5] = {}, texts[5] = {};
    QByteArray heads(56, ' ');
    qx().GETDXFTBLINFO(&count, counts, items, heads.data(), cells, texts, &form, &coords, &digits, &output);
    QCOMPARE(DxfCopy().table_count, 1);
    // The library keeps at least three item sets, the ones after the first unused.
    QCOMPARE(count, 3);
    QCOMPARE(counts[0], 3);
    QCOMPARE((std::vector<int32_t>{items[0], items[1], items[2]}), (std::vector<int32_t>{1, 2, 3}));
    QVERIFY(dxf->Check1[2]->isChecked());
    QVERIFY(dxf->Check1[1]->isChecked());
    // The drawing state of the plan view comes back with every way of closing.
    const double angle = PlanView().FrameAngle;
    dxf->close();
    Session::settle();
    QCOMPARE(PlanView().FrameAngle, angle);
    QCOMPARE(Drags().DxfLayoutActive, int16_t(0));
  }

  void anUnknownPaperOpensOnA1() {
    Session s;
    putGeneralText("15", "C3");
    FRM_DXFFILE* dxf = s.openDxf();
    QVERIFY(dxf);
    QCOMPARE(dxf->Label7->text(), QStringLiteral("A1"));
    QCOMPARE(DxfCopy().paper_width, 840.0f);
  }

  void tableDetailPlacesTheTableBoxes() {
    Session s;
    FRM_DXFFILE* dxf = s.openDxf();
    QVERIFY(dxf);
    frm_tabledetail* table = s.openTableDetail(dxf, 1);
    QVERIFY(table);
    QCOMPARE(table->BrigName().trimmed(), QStringLiteral("(@Z@)"));
    tick(table->Check1);
    QCOMPARE(table->List1[2]->count(), 3);
    QVERIFY(!table->List1[2]->isEnabled());
    tick(table->Option1[1]);
    qxtest::clickOn(table->Command1[1]);
    Session::settle();
    QVERIFY(s.boxes.shown.empty());
    std::vector<double> widths, heights;
    double angle = 0;
    GetDxfGeoInfo(BlockLimit(), widths, heights, angle);
    QCOMPARE(widths[0], 90.0);
    QCOMPARE(heights[0], 51.0);
    QVERIFY(std::fabs(table_box_x(0) - 55) < 1e-6);
    QVERIFY(std::fabs(table_box_y(0) - 35.5) < 1e-6);
    QVERIFY(dxf->Picture3[0]->isVisible());
    QVERIFY(std::fabs(dxf->Picture3[0]->Width() / k() - 90) < 1e-9);
    // A second block with an equal table: its box steps 10 mm up and right
    // of the first, which the first job's file written keeps where it was.
    const QString path = s.temp.path() + QStringLiteral("/tables.dxf");
    const FileDialogHandler previous = SetFileDialogHandler([path](const FileDialogRequest&, bool&) { return path; });
    qxtest::clickOn(dxf->Command1[1]);
    SetFileDialogHandler(previous);
    QVERIFY(QFile::exists(path));
    s.boxes.clear();
    dxf->close();
    Session::settle();
    addSecondBlock();
    dxf = s.openDxf();
    QVERIFY(dxf);
    QVERIFY(std::fabs(table_box_x(0) - 55) < 1e-6);
    QVERIFY(std::fabs(table_box_y(0) - 35.5) < 1e-6);
    table = s.openTableDetail(dxf, 2);
    QVERIFY(table);
    QCOMPARE(table->BrigName().trimmed(), QStringLiteral("B1"));
    tick(table->Check1);
    tick(table->Option1[1]);
    qxtest::clickOn(table->Command1[1]);
    Session::settle();
    QVERIFY(std::fabs(table_box_x(1) - 65) < 1e-6);
    QVERIFY(std::fabs(table_box_y(1) - 45.5) < 1e-6);
    QVERIFY(dxf->Picture3[1]->isVisible());

    // Dragging the plan box: its centre moves by the drag over k.
    const double x0 = plan_box_x(), y0 = plan_box_y();
    LayoutBox* plan = dxf->Picture2;
    const QPoint grab(plan->width() / 2, 5);
    // The drag in the preview's twips, as the box maps its pixels.
    const QPointF moved = plan->toUser(grab + QPoint(40, 20)) - plan->toUser(grab);
    drag(plan, grab, grab + QPoint(40, 20));
    QVERIFY(std::fabs(plan_box_x() - (x0 + moved.x() / k())) < 1e-6);
    QVERIFY(std::fabs(plan_box_y() - (y0 - moved.y() / k())) < 1e-6);
    // A table box dropped on another block's table box stays.
    LayoutBox* first = dxf->Picture3[0];
    const double tx = table_box_x(0), ty = table_box_y(0), left = first->Left();
    const QPoint corner(3, first->height() - 3);
    const QPoint onSecond =
        first->mapFromGlobal(dxf->Picture3[1]->mapToGlobal(QPoint(dxf->Picture3[1]->width() - 3, 3)));
    drag(first, corner, onSecond);
    QCOMPARE(table_box_x(0), tx);
    QCOMPARE(table_box_y(0), ty);
    QCOMPARE(first->Left(), left);
    // A drop while another window's marker is set: nothing, and the markers are cleared.
    Drags().ViewLabelDragging = -1;
    const double px = plan_box_x();
    drag(plan, grab, grab + QPoint(-30, 0));
    QCOMPARE(plan_box_x(), px);
    QCOMPARE(Drags().ViewLabelDragging, int16_t(0));
    const QPointF back = plan->toUser(grab + QPoint(-30, 0)) - plan->toUser(grab);
    drag(plan, grab, grab + QPoint(-30, 0));
    QVERIFY(std::fabs(plan_box_x() - (px + back.x() / k())) < 1e-6);
  }

  void planFigureChecksAndScales() {
    Session s;
    FRM_DXFFILE* dxf = s.openDxf();
    QVERIFY(dxf);
    struct Case {
      const char* scale;
      const char* message;
    };
    const Case cases[] = {{"12.5", "図の縮尺がおかしい。"}, {"1/500", "図の縮尺がおかしい。"},
                          {"99999999999", "図の縮尺がおかしい。"}, {"0", "図の縮尺≧０。"},
                          {"-100", "図の縮尺≧０。"}, {"", "図の縮尺≧０。"}};
    auto* figure = s.openSub<frm_picturedetail>(dxf, 1);
    QVERIFY(figure);
    QCOMPARE(figure->Combo1->currentText(), QStringLiteral("251"));
    for (const Case& c : cases) {
      s.boxes.clear();
      figure->Combo1->setEditText(QString::fromUtf8(c.scale));
      qxtest::clickOn(figure->Command1[1]);
      QCOMPARE(s.boxes.texts(), QStringList{QString::fromUtf8(c.message)});
      QCOMPARE(s.boxes.shown[0].title, QStringLiteral("図の詳細設定"));
      QVERIFY(figure->isVisible());
    }
    s.boxes.clear();
    figure->Combo1->setEditText(QStringLiteral("500"));
    figure->Text2[1]->setText(QStringLiteral("CL"));
    figure->Text2[2]->setText(QStringLiteral("CL"));
    figure->Text3[1]->setText(QStringLiteral("C1"));
    qxtest::clickOn(figure->Command1[1]);
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("平面図水平軸ｸﾛｽ名が存在しません。")});
    // Scale 1: the plan would be 200 m on paper; the scale is fitted again.
    for (QLineEdit* box : {figure->Text2[1], figure->Text2[2], figure->Text3[1]}) box->clear();
    figure->Combo1->setEditText(QStringLiteral("1"));
    s.boxes.clear();
    qxtest::clickOn(figure->Command1[1]);
    Session::settle();
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("平面図 >  10m (縮尺:1/1)\r\n縮尺を変更します。")});
    QCOMPARE(s.boxes.shown[0].title, QStringLiteral("ｵｰﾄﾚｲｱｳﾄ"));
    QCOMPARE(dxf->Label6->text(), QStringLiteral("251"));
    // 1:500 fits: the plan box is exactly 200 m / 500 wide, no warning.
    figure = s.openSub<frm_picturedetail>(dxf, 1);
    QVERIFY(figure);
    figure->Combo1->setEditText(QStringLiteral("500"));
    s.boxes.clear();
    qxtest::clickOn(figure->Command1[1]);
    Session::settle();
    QVERIFY(s.boxes.shown.empty());
    QCOMPARE(dxf->Label6->text(), QStringLiteral("500"));
    QVERIFY(std::fabs(dxf->Picture2->Width() / k() - 400) < 1e-9);
    // Stored: 1/500 in the library.
    TextArg a(5), b(5), c(5), d(5);
    double real = 0;
    int32_t height = 0, plan = 0;
    qx().GETDXFFIGINFO(a.data(), b.data(), c.data(), d.data(), &real, &height, &plan);
    QCOMPARE(real, 1.0 / 500);
  }

  void paperMarginsAreBounded() {
    Session s;
    FRM_DXFFILE* dxf = s.openDxf();
    QVERIFY(dxf);
    struct Case {
      int paper;  // list index
      const char* top;
      const char* bottom;
      float stored;
    };
    const Case cases[] = {{4, "500", "0", 70.0f}, {5, "100", "0", 49.3f}, {1, "20", "30", 20.0f}};
    for (const Case& c : cases) {
      auto* paper = s.openSub<frm_generaldetail>(dxf, 0);
      QVERIFY(paper);
      QCOMPARE(paper->Combo1->count(), 11);
      QVERIFY(paper->Combo1->findText(QStringLiteral("B0"), Qt::MatchStartsWith) < 0);
      paper->Combo1->setCurrentIndex(c.paper);
      tick(paper->Option2[1]);
      qxtest::typeInto(paper->Text1[1], QString::fromLatin1(c.top));
      qxtest::typeInto(paper->Text1[2], QString::fromLatin1(c.bottom));
      QPointer<frm_generaldetail> open(paper);
      qxtest::clickOn(paper->Command1[1]);
      Session::settle();
      QVERIFY(!open);
      QCOMPARE(DxfCopy().margin_top, c.stored);
      QCOMPARE(DxfCopy().margin_bottom, c.stored);
    }
    QCOMPARE(dxf->Label7->text(), QStringLiteral("A1"));
    // The up control stops at a third of the paper's height.
    auto* paper = s.openSub<frm_generaldetail>(dxf, 0);
    QVERIFY(paper);
    QCOMPARE(paper->Text1[1]->text(), QStringLiteral("20"));
    paper->Text1[1]->setText(QStringLiteral("197"));
    qxtest::clickOn(paper->SpinUp[1]);
    QCOMPARE(paper->Text1[1]->text(), QStringLiteral("198"));
    qxtest::clickOn(paper->SpinUp[1]);
    QCOMPARE(paper->Text1[1]->text(), QStringLiteral("198"));
    paper->Text1[3]->setText(QStringLiteral("0.5"));
    qxtest::clickOn(paper->SpinDown[3]);
    QCOMPARE(paper->Text1[3]->text(), QStringLiteral("0"));
  }

  void itemGroupsShowStoredItemsFirst() {
    Session s;
    FRM_DXFFILE* dxf = s.openDxf();
    QVERIFY(dxf);
    DxfSettingsCopy& c = DxfCopy();
    c.table_item_count[0] = 2;
    c.table_items[0][0] = 4;
    c.table_items[0][1] = 1;
    frm_tabledetail* table = s.openTableDetail(dxf, 1);
    QVERIFY(table);
    QCOMPARE(table->List1[2]->count(), 3);
    qxtest::clickOn(table->Command1[3]);
    frm_tableitem* items = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* f = qobject_cast<frm_tableitem*>(widget); f && f->isVisible()) items = f;
    QVERIFY(items);
    QCOMPARE(items->Label2->text(), QStringLiteral("ｸﾞﾙｰﾌﾟ:1/1"));
    const QStringList expected{"ﾊﾝﾁ厚", "X座標", "Y座標", "Z座標", "ｳｪﾌﾞﾄｯﾌﾟ(ﾊﾝﾁ)", "仮調整厚",
                               "仮桁面高(Z座標-仮調整厚)", "ｷｬﾝﾊﾞ補正厚", "調整厚(仮調整厚+ｷｬﾝﾊﾞ補正厚)",
                               "桁面高(調整ｺﾝ)", "空欄"};
    QStringList rows, checks;
    for (int i = 1; i <= 11; ++i) {
      rows << items->RowCaption(i);
      checks << (items->Check1[std::size_t(i)]->isChecked() ? "1" : "0");
    }
    QCOMPARE(rows, expected);
    QCOMPARE(checks.join(QString()), QStringLiteral("11000000000"));
    QCOMPARE(items->Label6[2]->text().trimmed(), QStringLiteral("X"));
    // A caption pressed and released toggles its row; while the DXF dialog's
    // marker is set the first drop only clears it.
    const auto pressRelease = [&](int from, int to) {
      QLabel* source = items->Label3[std::size_t(from)];
      QLabel* target = items->Label3[std::size_t(to)];
      const QPoint at = source->mapFromGlobal(target->mapToGlobal(target->rect().center()));
      QTest::mousePress(source, Qt::LeftButton, {}, source->rect().center());
      QTest::mouseRelease(source, Qt::LeftButton, {}, at);
    };
    QCOMPARE(Drags().DxfLayoutActive, int16_t(-1));
    pressRelease(3, 3);
    QVERIFY(!items->Check1[3]->isChecked());
    QCOMPARE(Drags().DxfLayoutActive, int16_t(0));
    pressRelease(3, 3);
    QVERIFY(items->Check1[3]->isChecked());
    pressRelease(3, 3);
    QVERIFY(!items->Check1[3]->isChecked());
    // A caption dropped on another exchanges the two rows.
    pressRelease(1, 3);
    QCOMPARE(items->RowCaption(3), QStringLiteral("ﾊﾝﾁ厚"));
    QCOMPARE(items->RowCaption(1), QStringLiteral("Y座標"));
    QVERIFY(items->Check1[3]->isChecked() && !items->Check1[1]->isChecked());
    pressRelease(3, 1);
    QCOMPARE(items->RowCaption(1), QStringLiteral("ﾊﾝﾁ厚"));
    // A line taken out of the group: "確定" refuses.
    QCOMPARE(items->List1[1]->count(), 3);
    QListWidget* group = items->List1[1];
    QTest::mouseClick(group->viewport(), Qt::LeftButton, {}, group->visualItemRect(group->item(1)).center());
    QCOMPARE(items->List1[0]->count(), 1);
    s.boxes.clear();
    qxtest::clickOn(items->Command1[1]);
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("出力項目が設定されていないラインがあります。")});
    QVERIFY(items->isVisible());
    // Placed again and confirmed: group 1 holds ﾊﾝﾁ厚 and X座標.
    QListWidget* rest = items->List1[0];
    QTest::mouseClick(rest->viewport(), Qt::LeftButton, {}, rest->visualItemRect(rest->item(0)).center());
    qxtest::clickOn(items->Command1[1]);
    QCOMPARE(c.table_count, 1);
    QCOMPARE(c.table_item_count[0], 2);
    QCOMPARE(c.table_items[0][0], 4);
    QCOMPARE(c.table_items[0][1], 1);
  }

  void okWritesTheDrawing() {
    Session s;
    FRM_DXFFILE* dxf = s.openDxf();
    QVERIFY(dxf);
    frm_tabledetail* table = s.openTableDetail(dxf, 1);
    QVERIFY(table);
    qxtest::clickOn(table->Command1[1]);
    Session::settle();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("sheet.dxf"));
    const FileDialogHandler previous = SetFileDialogHandler([&](const FileDialogRequest& request, bool&) {
      return request.filter == QStringLiteral("DXF (*.dxf)") ? path : QString();
    });
    tick(dxf->Option1[1]);
    s.boxes.clear();
    qxtest::clickOn(dxf->Command1[1]);
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("DXFﾌｧｲﾙを作成しました。")});
    QVERIFY(dxf->isVisible());
    const Layout stored = storedLayout();
    QCOMPARE(stored.viewX, plan_box_x());
    QCOMPARE(stored.viewY, plan_box_y());
    QCOMPARE(stored.tableX[0], table_box_x(0));
    QCOMPARE(stored.tableY[0], table_box_y(0));
    QCOMPARE(stored.width, 840.0);
    QCOMPARE(generalText("17"), QStringLiteral("0"));
    QCOMPARE(generalText("15"), QStringLiteral("A1"));
    QByteArray version;
    std::vector<Entity> all = entities(path, &version);
    QCOMPARE(version, QByteArray("AC1009"));
    QVERIFY(hasLayer(all, "D-STRC"));
    bool clNamed = false;
    for (const Entity& e : all) clNamed |= e.layer == "D-STRC-TXT" && e.text == "CL";
    QVERIFY(clNamed);
    QVERIFY(hasLayer(all, "D-TABL"));
    // Without the tables no entity lies on D-TABL.
    tick(dxf->Check1[2]);
    QVERIFY(!dxf->Check1[2]->isChecked());
    QVERIFY(!dxf->Picture3[0]->isVisible());
    s.boxes.clear();
    s.boxes.answers.push_back(MsgAnswer::Yes);  // the file is there: overwritten
    qxtest::clickOn(dxf->Command1[1]);
    QCOMPARE(s.boxes.texts().value(1), QStringLiteral("DXFﾌｧｲﾙを作成しました。"));
    all = entities(path);
    QVERIFY(hasLayer(all, "D-STRC"));
    QVERIFY(!hasLayer(all, "D-TABL"));
    // A folder that takes no file (a file stands where the folder would,
    // which refuses even a superuser): the library's message, no success.
    QFile blocker(folder.filePath(QStringLiteral("locked")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString refused = blocker.fileName() + QStringLiteral("/sheet.dxf");
    SetFileDialogHandler([&](const FileDialogRequest&, bool&) { return refused; });
    s.boxes.clear();
    qxtest::clickOn(dxf->Command1[1]);
    QVERIFY(!s.boxes.shown.empty());
    QVERIFY(!s.boxes.texts().contains(QStringLiteral("DXFﾌｧｲﾙを作成しました。")));
    QVERIFY(!QFile::exists(refused));
    SetFileDialogHandler(previous);
  }

  void tableTextAsCsv() {
    Session s;
    FRM_DXFFILE* dxf = s.openDxf();
    QVERIFY(dxf);
    frm_tabledetail* table = s.openTableDetail(dxf, 1);
    QVERIFY(table);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("table.csv"));
    QString filter;
    const FileDialogHandler previous = SetFileDialogHandler([&](const FileDialogRequest& request, bool&) {
      filter = request.filter;
      return path;
    });
    s.boxes.clear();
    qxtest::clickOn(table->Command1[4]);
    SetFileDialogHandler(previous);
    QCOMPARE(filter, QStringLiteral("ﾃｷｽﾄ (*.txt);;CSV (*.csv)"));
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("寸度表TXTﾌｧｲﾙを作成しました。")});
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const QList<QByteArray> lines = bytes.split('\n');
    QCOMPARE(lines.value(0), QByteArray(",,C1,C2\r"));
    QVERIFY(bytes.contains("CL,X,50.,150.\r\n"));
    QVERIFY(bytes.endsWith("\r\n"));
  }

  // The type chosen in the dialog gives a bare name its extension and the
  // file its separator; a name with the extension of one of the types is of
  // that type.
  void tableTextTypeGivesExtensionAndSeparator() {
    struct Case {
      const char* type;
      const char* typed;
      const char* written;
      const char* firstLine;
    };
    const Case cases[] = {
        {"CSV (*.csv)", "bare", "bare.csv", ",,C1,C2\r"},
        {"ﾃｷｽﾄ (*.txt)", "bare", "bare.txt", "\t\tC1\tC2\r"},
        {"CSV (*.csv)", "other.dat", "other.dat", ",,C1,C2\r"},
        {"ﾃｷｽﾄ (*.txt)", "named.csv", "named.csv", ",,C1,C2\r"},
        {"CSV (*.csv)", "named.txt", "named.txt", "\t\tC1\tC2\r"},
    };
    Session s;
    FRM_DXFFILE* dxf = s.openDxf();
    QVERIFY(dxf);
    for (const Case& c : cases) {
      const QString label = QString::fromUtf8(c.type) + QLatin1Char(' ') + QLatin1String(c.typed);
      QTemporaryDir folder;
      frm_tabledetail* table = s.openTableDetail(dxf, 1);
      QVERIFY(table);
      const FileDialogHandler previous = SetFileDialogHandler([&](const FileDialogRequest& request, bool&) {
        request.selectedFilter = QString::fromUtf8(c.type);
        return folder.filePath(QLatin1String(c.typed));
      });
      s.boxes.clear();
      qxtest::clickOn(table->Command1[4]);
      SetFileDialogHandler(previous);
      QVERIFY2(s.boxes.texts() == QStringList{QStringLiteral("寸度表TXTﾌｧｲﾙを作成しました。")}, qPrintable(label));
      QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QLatin1String(c.written)});
      QFile file(folder.filePath(QLatin1String(c.written)));
      QVERIFY(file.open(QIODevice::ReadOnly));
      QVERIFY2(file.readAll().split('\n').value(0) == QByteArray(c.firstLine), qPrintable(label));
    }
  }

  // A block's table is found by the whole 5-byte name: the blanks of a
  // name the program made ("    1") tell it from a name of the file ("1    ").
  void tableBlocksFoundByTheirWholeName() {
    DxfSettingsCopy& c = DxfCopy();
    const DxfSettingsCopy kept = c;
    c.block_no = {QStringLiteral("(@Z@)"), QStringLiteral("1    "), QStringLiteral("    1"), QStringLiteral("  1  ")};
    c.block_count = 3;
    const struct {
      const char* name;
      int32_t index;
    } cases[] = {{"(@Z@)", 0}, {"1    ", 1}, {"    1", 2}, {"  1  ", 3}, {"1", 1}, {"   1 ", -1}};
    for (const auto& k : cases) QCOMPARE(BlockIndexOf(QString::fromLatin1(k.name)), k.index);
    c = kept;
  }

  void fileNames() {
    struct Case {
      const char* path;
      const char* dxf;
      const char* txt;
      int16_t flag;
    };
    const Case cases[] = {{"/home/engineer/bridge.qxa", "/home/engineer/bridge.dxf", "/home/engineer/bridge", 0},
                          {"/home/engineer/v1.2/bridge", "$$$.dxf", "$$$", -1},
                          {"無題", "$$$.dxf", "$$$", -1},
                          {"", "", "", 7}};
    for (const Case& c : cases) {
      int16_t flag = 7;
      QCOMPARE(FRM_DXFFILE::makeDxfFileName(QString::fromUtf8(c.path), flag), QString::fromUtf8(c.dxf));
      QCOMPARE(flag, c.flag);
      flag = 7;
      QCOMPARE(frm_tabledetail::makeTxtFileName(QString::fromUtf8(c.path), flag), QString::fromUtf8(c.txt));
      QCOMPARE(flag, c.flag);
    }
  }

  void initialSettingsDialog() {
    Session s;
    struct Case {
      const char* polyline;  // stored, or null for none
      const char* shown;
    };
    auto open = [&] {
      frm_dxfini* form = frm_dxfini::Open(s.window.get());
      qxtest::showActive(form);
      return form;
    };
    frm_dxfini* form = open();
    QStringList shown;
    for (int i = 1; i <= 5; ++i) shown << form->Text1[std::size_t(i)]->text();
    for (int i = 1; i <= 5; ++i) shown << form->Text2[std::size_t(i)]->text();
    QCOMPARE(shown, (QStringList{"20", "10", "30", "6", "5", "3.5", "0.7", "3.5", "0.7", "1"}));
    QVERIFY(form->Option1[1]->isChecked());
    QVERIFY(form->Option2[1]->isChecked());
    // "Cancel" leaves the settings as they were.
    qxtest::typeInto(form->Text1[1], QStringLiteral("99"));
    qxtest::clickOn(form->Command1[2]);
    QVERIFY(!AppSettings().contains(kSectionDxf, QStringLiteral("CellParam1")));
    // A stored "yes" shows "Yes"; "O.K." writes the typed text alone: the
    // switch stays in its own words and a missing key stays missing.
    AppSettings().setText(kSectionDxf, QStringLiteral("Polyline"), QStringLiteral("yes"));
    AppSettings().setText(kSectionDxf, QStringLiteral("PolylineSwell"), QStringLiteral("yes"));
    form = open();
    QVERIFY(form->Option1[1]->isChecked());
    qxtest::typeInto(form->Text1[1], QStringLiteral("12.5mm"));
    qxtest::clickOn(form->Command1[1]);
    AppSettings store;
    QCOMPARE(store.text(kSectionDxf, QStringLiteral("Polyline")), QStringLiteral("yes"));
    QVERIFY(!store.contains(kSectionDxf, QStringLiteral("Polychar")));
    QCOMPARE(store.text(kSectionDxf, QStringLiteral("CellParam1")), QStringLiteral("12.5mm"));
    QVERIFY(!store.contains(kSectionDxf, QStringLiteral("CellParam2")));
    QVERIFY(s.boxes.shown.empty());
    // The library has the typed size and the defaults of the missing keys.
    get_tbldata();
    QCOMPARE(DxfCopy().cell_sizes[0], 12.5);
    QCOMPARE(DxfCopy().cell_sizes[1], 10.0);
  }

  // What another program writes while the dialog is open stays after
  // "O.K.": the dialog writes back what its user changed.
  void initialSettingsDialogKeepsWhatAnotherProgramWrote() {
    Session s;
    frm_dxfini* form = frm_dxfini::Open(s.window.get());
    qxtest::showActive(form);
    {
      AppSettings other;
      other.setText(kSectionDxf, QStringLiteral("CellParam2"), QStringLiteral("12"));
      other.setText(kSectionDxf, QStringLiteral("Polychar"), QStringLiteral("No"));
      other.sync();
    }
    qxtest::typeInto(form->Text1[1], QStringLiteral("15"));
    qxtest::clickOn(form->Command1[1]);
    AppSettings store;
    QCOMPARE(store.text(kSectionDxf, QStringLiteral("CellParam1")), QStringLiteral("15"));
    QCOMPARE(store.text(kSectionDxf, QStringLiteral("CellParam2")), QStringLiteral("12"));
    QCOMPARE(store.text(kSectionDxf, QStringLiteral("Polychar")), QStringLiteral("No"));
    // A key the user left at its default stays missing; the library takes the default.
    QVERIFY(!store.contains(kSectionDxf, QStringLiteral("CellParam3")));
    get_tbldata();
    QCOMPARE(DxfCopy().cell_sizes[1], 12.0);
    QCOMPARE(DxfCopy().cell_sizes[2], 30.0);
    QVERIFY(s.boxes.shown.empty());
  }

  // "O.K." of the initial settings writes only what its user changed.
  // Confirmed as it opened, with every box entered and left, the file stays
  // byte for byte: a note, a line that cannot be read, switches in other
  // words ("no", "YES"), sizes with blanks, keys it lacks, no file at all;
  // the library then has the values the dialog showed, the defaults of the
  // missing keys among them. One change alters that key's line alone, or
  // adds it at the end of its section. Before, every "O.K." respelled the
  // switches and added each missing key with its default.
  void initialSettingsDialogChangesOnlyWhatWasChanged_data() {
    QTest::addColumn<QByteArray>("before");  // the file ("<no file>": none)
    QTest::addColumn<int>("setting");        // 1-5 CellParam, 6-10 TextParam (4.5 typed); 11, 12 a switch turned
    QTest::addColumn<QByteArray>("after");   // the file after that one change
    const QByteArray edited = "[DXF]\r\n; a note\r\nCellParam3 40\r\nCellParam4=\"7\r\nCellParam5=8\r\nPolychar=no\r\n"
                              "[TxtEditor]\r\nAtOnceDisplay=No\r\n";
    QTest::newRow("hand-edited, a size on its line")
        << edited << 5 << QByteArray(edited).replace("CellParam5=8", "CellParam5=4.5");
    QTest::newRow("hand-edited, a switch turned")
        << edited << 12 << QByteArray(edited).replace("Polychar=no", "Polychar=Yes");
    QTest::newRow("hand-edited, a missing key")
        << edited << 1 << QByteArray(edited).replace("Polychar=no\r\n", "Polychar=no\r\nCellParam1=4.5\r\n");
    const QByteArray words = "[DXF]\r\nPolyline=YES\r\nPolychar=yes\r\nCellParam2= 12 \r\nTextParam1=3.50\r\n";
    QTest::newRow("other words, a switch turned")
        << words << 11 << QByteArray(words).replace("Polyline=YES", "Polyline=No");
    QTest::newRow("other words, a size") << words << 6 << QByteArray(words).replace("TextParam1=3.50", "TextParam1=4.5");
    QTest::newRow("no file, a size") << QByteArray("<no file>") << 8 << QByteArray("[DXF]\nTextParam3=4.5\n");
  }
  void initialSettingsDialogChangesOnlyWhatWasChanged() {
    QFETCH(QByteArray, before);
    QFETCH(int, setting);
    QFETCH(QByteArray, after);
    Session s;
    const QString path = AppSettings().fileName();
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile::remove(path);
    if (before != "<no file>") {
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(before);
    }
    const auto bytes = [&path] {
      QFile file(path);
      return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
    };
    const auto box = [](frm_dxfini* form, int n) { return n <= 5 ? form->Text1[std::size_t(n)] : form->Text2[std::size_t(n - 5)]; };
    frm_dxfini* form = frm_dxfini::Open(s.window.get());
    qxtest::showActive(form);
    QList<double> shown;
    for (int n = 1; n <= 10; ++n) {
      shown << box(form, n)->text().toDouble();
      box(form, n)->setFocus(Qt::TabFocusReason);
      QCoreApplication::processEvents();
    }
    qxtest::clickOn(form->Command1[1]);
    QCOMPARE(bytes(), before);
    get_tbldata();
    for (int n = 1; n <= 5; ++n) {
      QCOMPARE(DxfCopy().cell_sizes[std::size_t(n - 1)], shown[n - 1]);
      QCOMPARE(DxfCopy().text_sizes[std::size_t(n - 1)], shown[n + 4]);
    }

    form = frm_dxfini::Open(s.window.get());
    qxtest::showActive(form);
    if (setting <= 10) {
      qxtest::typeInto(box(form, setting), QStringLiteral("4.5"));
    } else {
      std::array<QRadioButton*, 2>& pair = setting == 11 ? form->Option1 : form->Option2;
      qxtest::clickOn(pair[pair[1]->isChecked() ? 0 : 1]);
    }
    qxtest::clickOn(form->Command1[1]);
    QCOMPARE(bytes(), after);
    QVERIFY(s.boxes.shown.empty());
  }

  // A file that cannot be written makes save_reg fail without a word.
  void initialSettingsDialogOnAFileThatCannotBeWritten() {
    Session s;
    const QString path = AppSettings().fileName();
    QCOMPARE(qxtest::BlockSettingsFile(), path);
    frm_dxfini* form = frm_dxfini::Open(s.window.get());
    qxtest::showActive(form);
    qxtest::typeInto(form->Text1[1], QStringLiteral("4.5"));
    QCOMPARE(form->save_reg(), -1);
    QVERIFY(s.boxes.shown.empty());
    form->close();
  }
};

QX_TEST_MAIN_ON_SCREEN(TestDxfSettings, 1280, 1024)
#include "test_dxf_settings.moc"
