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
// haunch heights " 1250" for "0.125".
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <functional>

#include "all_forms.h"
#include "bridgeitems/frm_han2.h"
#include "bridgeitems/frm_hunc.h"
#include "definition_session.h"
#include "exchange/frm_chan.h"
#include "foundation/definition_dispatch.h"
#include "foundation/message_box.h"
#include "foundation/spread_grid.h"
#include "mainwindow/mdi_form1.h"
#include "planinput/frm_dokuritu.h"
#include "planinput/frm_kakufuku.h"
#include "planinput/frm_kakufuku1.h"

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
