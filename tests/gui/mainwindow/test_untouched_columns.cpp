// The forms that write an item of several cards store what they were asked
// to change and nothing else: over a data file whose cards are written as a
// person writes them (values with a bare point, blank values, a switch "2"
// that reads as off, haunch heights with their point), 確定 as opened keeps
// the saved data set byte for byte and takes no undo step, and a change of
// one field makes the save differ in that field's card alone, every other
// card and column as it was; 戻 gives back the save before and 進 the save
// after, with the automatic redraw on and off. Before, such a store wrote
// every card of the item afresh: "10." became "10.0" in every change point,
// the blank shift lengths of the other change sections and the blank radii
// of a line given by its points "0.0", the untouched station breaks "50.0"
// with a blank kind, the switch "2" of the transformation "0", and the
// haunch heights " 1250" for "0.125". ＩＰ摺付 cut the radii and
// parameters of its table to ten characters and stored the line again at an
// unchanged 確定, and 縦断線形 and the heights list wrote the name of a
// cross-section group that the data file leaves to be derived from its
// lines as a CGRDN card.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <functional>

#include "../verticalinput/vertical_input_session.h"
#include "all_forms.h"
#include "bridgeitems/frm_han2.h"
#include "bridgeitems/frm_hunc.h"
#include "definition_session.h"
#include "exchange/frm_chan.h"
#include "foundation/definition_dispatch.h"
#include "foundation/message_box.h"
#include "foundation/spread_grid.h"
#include "gui_test_support.h"
#include "mainwindow/mdi_form1.h"
#include "planinput/frm_dokuritu.h"
#include "planinput/frm_kakufuku.h"
#include "planinput/frm_kakufuku1.h"
#include "planinput/frm_ip_suri.h"
#include "heights/frm_odangroup.h"
#include "heights/frm_section.h"
#include "verticalinput/frm_jyudan.h"
#include "verticalinput/profile_grid.h"

using namespace qxgui;

namespace {

// untouched_columns_of_lines.qxa: SP, a straight given by its two points
// only; the base line BL (a straight of 100, a clothoid of 75) with stations
// and a break; the widening line WP by two change points on BP and WS by two
// change sections on BS, lines as BL. untouched_columns_of_block_items.qxa:
// the straight road CL with its heights, crosses and output ranges, the
// transformation and the haunch item of the basic block. Each item stands
// where a store puts it, so that a change moves no card.
constexpr const char* kLines = "untouched_columns_of_lines.qxa";
constexpr const char* kBlockItems = "untouched_columns_of_block_items.qxa";
// fifteen_column_fields.qxa: the IP line IPD whose coordinates, radii and
// parameters fill the 15 columns of their fields (a radius of six integer
// digits among them).
constexpr const char* kFifteen = "fifteen_column_fields.qxa";
// ip_angles_with_seconds.qxa: the compound curve of CMP by intersection
// angles of 10°00'12.345", 10°00'23.456" and 9°59'24.199".
constexpr const char* kAngles = "ip_angles_with_seconds.qxa";

struct UntouchedSession : qxtest::DefinitionSession {
  explicit UntouchedSession(const char* file = kLines) : DefinitionSession(RegisterAllForms, QString::fromLatin1(file)) {}
  ~UntouchedSession() { closeOpenWindows(); }
  // The definition form of the line as the data tree opens it.
  template <class Form>
  Form* openLine(int16_t kind, const char* name) {
    if (OpenDefinitionForm(kind, QString::fromLatin1(name), nullptr) != 1) return nullptr;
    return shown<Form>();
  }
};

// The lines of a save, their ends cut.
QByteArrayList linesOf(const QByteArray& saved) {
  QByteArrayList lines;
  for (const QByteArray& line : saved.split('\n')) lines << QByteArray(line).replace('\r', "");
  return lines;
}

// The lines of `after` that differ from the same line of `before`; the
// counts' difference when they differ in length.
QByteArrayList changedLines(const QByteArray& before, const QByteArray& after) {
  const QByteArrayList a = linesOf(before), b = linesOf(after);
  if (a.size() != b.size()) return {QByteArray("lines: ") + QByteArray::number(a.size()) + " -> " + QByteArray::number(b.size())};
  QByteArrayList changed;
  for (int k = 0; k < a.size(); ++k)
    if (a[k] != b[k]) changed << b[k];
  return changed;
}

// Typed into a box, then the focus on to another control, which runs the box's check.
void typeAndLeave(QLineEdit* box, const QString& text, QWidget* next) {
  qxtest::typeInto(box, text);
  next->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
}

// 独立ﾗｲﾝ of the line, its station number typed when given, 確定.
std::function<bool(UntouchedSession&)> independentLine(const char* line, const char* station) {
  return [line, station](UntouchedSession& s) {
    auto* form = s.openLine<frmDokuritu>(1, line);
    if (!form) return false;
    if (station) typeAndLeave(form->txtStationParms[1], QString::fromLatin1(station), form->txtStationParms[2]);
    form->Command2[1]->click();
    return true;
  };
}

// 独立ﾗｲﾝ of the line, a grid cell typed, 確定.
std::function<bool(UntouchedSession&)> independentLineCell(const char* line, int col, int row, const char* text) {
  return [=](UntouchedSession& s) {
    auto* form = s.openLine<frmDokuritu>(1, line);
    if (!form) return false;
    form->vaSpread1->pasteText(col, row, QString::fromLatin1(text));
    form->Command2[1]->click();
    return true;
  };
}

// The widening form of the line (frmKakufuku by change points, kind 2;
// frmKakufuku1 by change sections, kind 40), a cell typed when given, 確定.
template <class Form>
std::function<bool(UntouchedSession&)> wideningLine(int16_t kind, const char* line, int col, int row, const char* text) {
  return [=](UntouchedSession& s) {
    auto* form = s.openLine<Form>(kind, line);
    if (!form) return false;
    if (text) form->vaSpread1->pasteText(col, row, QString::fromLatin1(text));
    form->Command2[0]->click();
    return true;
  };
}

// 独立ﾗｲﾝ of the IP line, ＩＰ摺付, a grid cell typed when given, 確定.
std::function<bool(UntouchedSession&)> ipFitting(const char* line, int col, int row, const char* text) {
  return [=](UntouchedSession& s) {
    auto* form = s.openLine<frmDokuritu>(4, line);
    if (!form) return false;
    form->Command2[4]->click();
    auto* ip = form->findChild<frmIPSuri*>();
    if (!ip || !ip->isVisible()) return false;
    if (text) ip->vaspread1->pasteText(col, row, QString::fromLatin1(text));
    ip->Command1[1]->click();
    // 戻 and 進 wait until the line's window is closed.
    form->close();
    return true;
  };
}

// 縦断線形, the line chosen from the lines with a profile, a grid cell typed
// when given, 確定.
std::function<bool(UntouchedSession&)> verticalAlignment(const char* line, int col, int row, const char* text) {
  return [=](UntouchedSession& s) {
    auto* form = qobject_cast<frmJyudan*>(s.openFromMenu(QStringLiteral("mnuJudan"), QStringLiteral("frmJyudan")));
    if (!form) return false;
    const QList<QListWidgetItem*> found = form->List2->findItems(QString::fromLatin1(line), Qt::MatchExactly);
    if (found.isEmpty()) return false;
    qxtest::doubleClickItem(form->List2, found.front());
    if (text) form->grid->vaSpread1->pasteText(col, row, QString::fromLatin1(text));
    form->Command2[1]->click();
    return true;
  };
}

// 高さ: the group list (横断ｸﾞﾙｰﾌﾟ設定), its first group gone through the
// section editor's steps to 完了 when asked, then the list's 確定.
std::function<bool(UntouchedSession&)> groupList(bool throughTheSteps) {
  return [=](UntouchedSession& s) {
    auto* list = qobject_cast<frm_odangroup*>(s.openFromMenu(QStringLiteral("mnu_height"), QStringLiteral("frm_odangroup")));
    if (!list) return false;
    if (throughTheSteps) {
      qxtest::clickOn(list->Command2[6]);
      frmSection* editor = frmSection::instance();
      if (!editor) return false;
      for (int step = 0; step < 3; ++step) {
        if (step == 2) s.boxes.answers = {MsgAnswer::Ok};
        qxtest::clickOn(editor->cmdNext);
      }
      UntouchedSession::settle();
      s.boxes.clear();
      if (frmSection::instance() || !list->isVisible()) return false;
    }
    qxtest::clickOn(list->Command1[0]);
    return true;
  };
}

// 座標変換 of the basic block, its stored data shown (はい), X1 typed when given, 確定.
std::function<bool(UntouchedSession&)> transformation(const char* x1) {
  return [x1](UntouchedSession& s) {
    s.boxes.answers.push_back(MsgAnswer::Yes);
    auto* form = qobject_cast<frmChan*>(s.openForBlock(QStringLiteral("mnuChan"), QStringLiteral("frmChan"), 1));
    if (!form) return false;
    s.boxes.clear();
    if (x1) typeAndLeave(form->Text3[1], QString::fromLatin1(x1), form->Text4[1]);
    form->Command1[1]->click();
    return true;
  };
}

// 床版厚 of the basic block, the thickness typed when given, 確定.
std::function<bool(UntouchedSession&)> slab(const char* thickness) {
  return [thickness](UntouchedSession& s) {
    auto* form = qobject_cast<frmHunc*>(s.openForBlock(QStringLiteral("mnuShoban"), QStringLiteral("frmHunc"), 1));
    if (!form) return false;
    if (thickness) typeAndLeave(form->Text1, QString::fromLatin1(thickness), form->Check1);
    form->Command1[1]->click();
    return true;
  };
}

// ﾊﾝﾁ高 of the basic block, a height cell typed when given, 確定.
std::function<bool(UntouchedSession&)> haunchHeights(int col, int row, const char* text) {
  return [=](UntouchedSession& s) {
    auto* form = qobject_cast<frmHan2*>(s.openForBlock(QStringLiteral("mnuHanc2"), QStringLiteral("frmHan2"), 1));
    if (!form) return false;
    if (text) form->vaSpread1->pasteText(col, row, QString::fromLatin1(text));
    form->Command1[1]->click();
    return true;
  };
}

}  // namespace

class TestUntouchedColumns : public QObject {
  Q_OBJECT

 private slots:
  void formsChangeOnlyTheChangedField() {
    const struct {
      const char* name;
      const char* file;
      std::function<bool(UntouchedSession&)> store;
      // The cards of the save after that differ from the save before, as
      // they read after; none for a store without a change.
      QByteArrayList changed;
    } cases[] = {
        {"独立ﾗｲﾝ BL (測点設定) 確定", kLines, independentLine("BL", nullptr), {}},
        {"独立ﾗｲﾝ BL 測点番号", kLines, independentLine("BL", "1"), {"STAL BL       0    1        0.  100"}},
        {"独立ﾗｲﾝ SP 確定", kLines, independentLine("SP", nullptr), {}},
        {"独立ﾗｲﾝ SP X", kLines, independentLineCell("SP", 2, 2, "105"), {"LINI1     105.           60."}},
        {"拡幅ﾗｲﾝ（変化点） WP 確定", kLines, wideningLine<frmKakufuku>(2, "WP", 0, 0, nullptr), {}},
        {"拡幅ﾗｲﾝ（変化点） WP 拡幅量", kLines, wideningLine<frmKakufuku>(2, "WP", frmKakufuku::kWidening, 2, "4"),
         {"LIND2BP    2       0      10. 4.0           1"}},
        {"拡幅ﾗｲﾝ（変化区間） WS 確定", kLines, wideningLine<frmKakufuku1>(40, "WS", 0, 0, nullptr), {}},
        {"拡幅ﾗｲﾝ（変化区間） WS 拡幅量", kLines,
         wideningLine<frmKakufuku1>(40, "WS", frmKakufuku1::kWidthW, 1, "1.25"),
         {"LIND1BS    1  11.25             2.                         1    1"}},
        {"座標変換 確定", kBlockItems, transformation(nullptr), {}},
        {"座標変換 X1", kBlockItems, transformation("160"), {"CHAN1    2160.           200.           100.           300."}},
        {"床版厚 確定", kBlockItems, slab(nullptr), {}},
        {"床版厚 厚さ", kBlockItems, slab("0.31"), {"HANC .31"}},
        {"ﾊﾝﾁ高 確定", kBlockItems, haunchHeights(0, 0, nullptr), {}},
        {"ﾊﾝﾁ高 G1 P24", kBlockItems, haunchHeights(4, 3, "0.13"),
         {"HANC2G1   P20  0.1250.045P24   1300    0P28  0.100"}},
        // The IP table keeps every digit of its fields: unchanged it stores
        // nothing; a change of one cell rewrites that cell's field alone,
        // the radius "1234.5678912" and parameters "150.01234567" and the
        // radius "123456.78901234" as the data file has them.
        {"ＩＰ摺付 IPD 確定", kFifteen, ipFitting("IPD", 0, 0, nullptr), {}},
        {"ＩＰ摺付 IPD IP1 ﾊﾟﾗﾒｰﾀ1", kFifteen, ipFitting("IPD", 2, frmIPSuri::kParam1, "150.01234568"),
         {"LIIP2     1234.5678912   150.01234568   150.01234568"}},
        {"ＩＰ摺付 IPD IP1 名", kFifteen, ipFitting("IPD", 2, frmIPSuri::kName, "IQ1"),
         {"LIIP1IQ1  2000.1234567891-.1234567890123"}},
        {"ＩＰ摺付 IPD IP2 半径", kFifteen, ipFitting("IPD", 3, frmIPSuri::kRadius, "123456.78901235"),
         {"LIIP2     123456.78901235"}},
        // Intersection angles with thousandths of seconds, which the IA
        // cell shows to hundredths: kept while their cells are not changed.
        {"ＩＰ摺付 CMP 確定", kAngles, ipFitting("CMP", 0, 0, nullptr), {}},
        {"ＩＰ摺付 CMP IP3 名", kAngles, ipFitting("CMP", 5, frmIPSuri::kName, "IQ3"), {"LIIP1IQ3  473.205080757  100."}},
        {"独立ﾗｲﾝ FL 確定", kFifteen, independentLine("FL", nullptr), {}},
        {"座標変換 確定 (15桁)", kFifteen, transformation(nullptr), {}},
        // A group named by no CGRDN card stays so: its name, derived from
        // its lines as the data file is read, is not written.
        {"縦断線形 CL 確定", kBlockItems, verticalAlignment("CL", 0, 0, nullptr), {}},
        {"縦断線形 CL 計画高", kBlockItems, verticalAlignment("CL", 4, 2, "49.5"),
         {"VGRD1   23       7.549.5            200."}},
        {"高さ 横断ｸﾞﾙｰﾌﾟ設定 確定", kBlockItems, groupList(false), {}},
        {"高さ ｸﾞﾙｰﾌﾟ修正 完了 確定", kBlockItems, groupList(true), {}},
    };
    QStringList faults;
    for (const bool redraw : {true, false}) {
      for (const auto& c : cases) {
        const QString name = QString::fromUtf8(c.name) + (redraw ? QStringLiteral(" (自動更新)") : QString());
        UntouchedSession s(c.file);
        s.setRedraw(redraw);
        s.boxes.clear();
        const QByteArray before = s.savedDataSet();
        const int steps = s.snapshots();
        QVERIFY2(c.store(s), qPrintable(name + QStringLiteral(": the form did not open")));
        UntouchedSession::settle();
        QStringList found;
        if (!s.boxes.shown.empty()) found << QStringLiteral("boxes ") + s.boxes.texts().join('|');
        const QByteArray after = s.savedDataSet();
        const QByteArrayList changed = changedLines(before, after);
        if (changed != c.changed) found << QStringLiteral("changed: ") + QString::fromLatin1(changed.join(" | "));
        if (s.snapshots() != steps + (c.changed.isEmpty() ? 0 : 1)) found << QStringLiteral("steps %1").arg(s.snapshots() - steps);
        if (!c.changed.isEmpty()) {
          s.undo();
          if (s.savedDataSet() != before) found << QStringLiteral("戻 ") + qxtest::firstDifference(before, s.savedDataSet());
          s.redo();
          if (s.savedDataSet() != after) found << QStringLiteral("進 ") + qxtest::firstDifference(after, s.savedDataSet());
        }
        if (!found.isEmpty()) faults << name + QStringLiteral(": ") + found.join(QStringLiteral("; "));
      }
    }
    for (const QString& fault : faults) qInfo("%s", qPrintable(fault));
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 faults:\n").arg(faults.size()) + faults.join('\n')));
  }

  // The fields of 15 columns show every digit they hold, in the IP table
  // (coordinates, radii and parameters), the independent line's grid and the
  // transformation's points: a value such a field holds is never cut, and a
  // text wider than the field's shortest form takes the field's own form.
  // Before, the IP table cut radii and parameters to ten characters.
  void fifteenColumnFieldsShowEveryDigit() {
    UntouchedSession s(kFifteen);
    struct Shown {
      const char* where;
      QString shown;
      const char* field;
    };
    QStringList faults;
    const auto check = [&faults](const Shown& c) {
      if (c.shown != QString::fromLatin1(c.field)) faults << QString::fromUtf8(c.where) + QStringLiteral(": ") + c.shown;
    };
    auto* line = s.openLine<frmDokuritu>(4, "IPD");
    QVERIFY(line);
    line->Command2[4]->click();
    auto* ip = line->findChild<frmIPSuri*>();
    QVERIFY(ip && ip->isVisible());
    const auto cell = [ip](int col, int row) { return ip->vaspread1->text(col, row); };
    for (const Shown& c : {Shown{"IP1 X", cell(2, frmIPSuri::kX), "2000.1234567891"},
                           Shown{"IP1 Y", cell(2, frmIPSuri::kY), "-.1234567890123"},
                           Shown{"IP1 半径1", cell(2, frmIPSuri::kRadius), "1234.5678912"},
                           Shown{"IP1 ﾊﾟﾗﾒｰﾀ1", cell(2, frmIPSuri::kParam1), "150.01234567"},
                           Shown{"IP1 ﾊﾟﾗﾒｰﾀ2", cell(2, frmIPSuri::kParam2), "150.01234567"},
                           Shown{"IP2 Y", cell(3, frmIPSuri::kY), "1000.0000000001"},
                           Shown{"IP2 半径1", cell(3, frmIPSuri::kRadius), "123456.78901234"}})
      check(c);
    // A radius typed to the field's width is taken whole.
    qxtest::showActive(ip);
    ip->vaspread1->setActiveCell(3, frmIPSuri::kRadius);
    ip->vaspread1->view()->setFocus();
    QTest::keyClick(ip->vaspread1->view(), Qt::Key_F2);
    QWidget* editor = QApplication::focusWidget();
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("-123456.7890123"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(!ip->vaspread1->isEditing());
    check({"IP2 半径1 typed", cell(3, frmIPSuri::kRadius), "-123456.7890123"});
    ip->Command1[2]->click();
    s.closeOpenWindows();

    auto* fl = s.openLine<frmDokuritu>(1, "FL");
    QVERIFY(fl);
    for (const Shown& c : {Shown{"独立ﾗｲﾝ X 1", fl->vaSpread1->text(2, 1), "1234.5678901234"},
                           Shown{"独立ﾗｲﾝ Y 1", fl->vaSpread1->text(3, 1), "-.1234567890123"},
                           Shown{"独立ﾗｲﾝ X 2", fl->vaSpread1->text(2, 2), "2234.5678901234"},
                           Shown{"独立ﾗｲﾝ Y 2", fl->vaSpread1->text(3, 2), "-1.234567890123"}})
      check(c);
    fl->Command2[2]->click();
    s.closeOpenWindows();

    s.boxes.answers.push_back(MsgAnswer::Yes);
    auto* chan = qobject_cast<frmChan*>(s.openForBlock(QStringLiteral("mnuChan"), QStringLiteral("frmChan"), 1));
    QVERIFY(chan);
    for (const Shown& c : {Shown{"座標変換 X1", chan->Text3[1]->text(), "1234.5678901234"},
                           Shown{"座標変換 Y1", chan->Text4[1]->text(), "-.1234567890123"}})
      check(c);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
  }

  // 拡幅ﾗｲﾝ（変化区間）: another element number typed into a pair shows that
  // element's kind and length at once, and a number the base line has no
  // element of shows neither; before, the old element's stayed until 再表示.
  void anotherElementShowsItsKindAndLength() {
    UntouchedSession s;
    auto* form = s.openLine<frmKakufuku1>(40, "WS");
    QVERIFY(form);
    SpreadGrid* grid = form->vaSpread1;
    QCOMPARE(grid->text(frmKakufuku1::kElementKind, 1), QStringLiteral("直線"));
    const struct {
      const char* element;
      QString kind, length;
    } cases[] = {{"2", QStringLiteral("クロソイド"), QStringLiteral("75.")},
                 {"1", QStringLiteral("直線"), QStringLiteral("100.")},
                 {"3", QString(), QString()}};
    for (const auto& c : cases) {
      grid->pasteText(frmKakufuku1::kElement, 1, QString::fromLatin1(c.element));
      QCOMPARE(grid->text(frmKakufuku1::kElementKind, 1), c.kind);
      QCOMPARE(grid->text(frmKakufuku1::kElementLength, 1).trimmed(), c.length);
    }
  }
};

QX_TEST_MAIN_ON_SCREEN(TestUntouchedColumns, 1280, 900)
#include "test_untouched_columns.moc"
