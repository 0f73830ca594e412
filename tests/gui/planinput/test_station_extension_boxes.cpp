// The station numbers and line names of 測点拡張設定, typed as a person types
// into the real dialog of 独立ﾗｲﾝ's line CL (profile_road.qxa, stations @ 20):
// what is typed is taken whole, and 確定 of both forms stores it; what the
// five columns of the break (STAL0) or range (STAL1) card cannot hold is
// refused with the one box that names the field, as 独立ﾗｲﾝ's 測点番号 is,
// and after 取消 of both the data set is as it was, with no undo step.
// Before, the boxes took five characters: "-10000" became -1000 and
// "123456" 12345, and 確定 stored the cut number; "1.5" and "１２" were
// refused without naming the field, and a name of six letters was cut.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <optional>
#include <vector>

#include "all_forms.h"
#include "definition_session.h"
#include "foundation/messages.h"
#include "planinput/frm_dokuritu.h"
#include "planinput/frm_fukusoku.h"

using namespace qxgui;

namespace {

enum class Box { BreakBegin, BreakEnd, RangeBegin, RangeEnd, RangeLeftName };

struct Case {
  Box box;
  const char* typed;  // UTF-8
  // The number the stored card holds in the box's column; unused when refused.
  int stored;
  // The one box of the refusal; empty: taken and stored.
  QString refusal;
};

QString FieldName(Box box) {
  switch (box) {
    case Box::BreakBegin: return QStringLiteral("起点側から見た測点番号");
    case Box::BreakEnd: return QStringLiteral("終点側から見た測点番号");
    case Box::RangeBegin: return QStringLiteral("起点側測点番号");
    case Box::RangeEnd: return QStringLiteral("終点側測点番号");
    case Box::RangeLeftName: return QStringLiteral("左");
  }
  return {};
}

QLineEdit* BoxOf(frmFukusoku* form, Box box) {
  switch (box) {
    case Box::BreakBegin: return form->txtibstno0[0];
    case Box::BreakEnd: return form->txtiestno0[0];
    case Box::RangeBegin: return form->txtibstno[1];
    case Box::RangeEnd: return form->txtiestno[1];
    case Box::RangeLeftName: return form->txtlname[1];
  }
  return nullptr;
}

bool IsBreak(Box box) { return box == Box::BreakBegin || box == Box::BreakEnd; }

std::vector<Case> Cases() {
  const auto range = [](Box box) { return WholeNumberRangeText(FieldName(box)); };
  std::vector<Case> cases;
  for (Box box : {Box::BreakBegin, Box::BreakEnd, Box::RangeBegin, Box::RangeEnd}) {
    cases.push_back({box, "-10000", 0, range(box)});
    cases.push_back({box, "123456", 0, range(box)});
    cases.push_back({box, "1.5", 0, range(box)});
    cases.push_back({box, "１２", 0, range(box)});
    // Longer than five characters, and held by the field: taken whole.
    cases.push_back({box, "+00000000012", 12, {}});
  }
  cases.push_back({Box::BreakBegin, "99999", 99999, {}});
  cases.push_back({Box::BreakEnd, "-9999", -9999, {}});
  cases.push_back({Box::RangeEnd, "99999", 99999, {}});
  // No number at all: the field's check of any text.
  cases.push_back({Box::RangeBegin, "12a", 0, QStringLiteral("入力に誤りがあります。")});
  // A name holds five bytes: six letters are refused, never cut.
  cases.push_back({Box::RangeLeftName, "ABCDEF", 0,
                   QStringLiteral("設定する名称は半角５文字まで、全角２文字までです。")});
  return cases;
}

// The card of the breaks or ranges in the save, and the whole number in
// the columns of the start (16-20) or end (31-35) station number.
std::optional<int> StoredNumber(const QByteArray& saved, Box box) {
  const QByteArray tag = IsBreak(box) ? "STAL0" : "STAL1";
  for (const QByteArray& line : saved.split('\n')) {
    if (!line.startsWith(tag)) continue;
    const int column = box == Box::BreakEnd || box == Box::RangeEnd ? 30 : 15;
    bool ok = false;
    const int value = line.mid(column, 5).trimmed().toInt(&ok);
    if (ok) return value;
  }
  return std::nullopt;
}

}  // namespace

class TestStationExtensionBoxes : public QObject {
  Q_OBJECT

 private slots:
  void whatIsTypedIsStoredWholeOrRefusedNamingTheField() {
    for (const Case& c : Cases()) {
      const QString typed = QString::fromUtf8(c.typed);
      const QString what = FieldName(c.box) + QLatin1Char(' ') + typed;
      qxtest::DefinitionSession s(RegisterAllForms, QStringLiteral("profile_road.qxa"));
      const QByteArray before = s.savedDataSet();
      const int steps = s.snapshots();
      auto* line = qobject_cast<frmDokuritu*>(s.openFromMenu(QStringLiteral("mnuDokuritu"), QStringLiteral("frmDokuritu")));
      QVERIFY2(line, qPrintable(what));
      line->txtLineName->setText(QStringLiteral("CL"));
      line->Data_Disp(0);
      qxtest::clickOn(line->Command2[3]);
      QPointer<frmFukusoku> form = line->findChild<frmFukusoku*>();
      QVERIFY2(form, qPrintable(what));
      qxtest::showActive(form);
      // The row of the box, its other boxes filled.
      if (IsBreak(c.box)) {
        form->ChkStal0->click();
        for (QLineEdit* other : {form->txtibstno0[0], form->txtbseclen0[0], form->txtiestno0[0], form->txteseclen0[0]})
          qxtest::typeInto(other, QStringLiteral("0"));
      } else {
        form->ChkStal1->click();
        qxtest::typeInto(form->txtlname[1], QStringLiteral("CL"));
        qxtest::typeInto(form->txtrname[1], QStringLiteral("LL"));
      }
      QLineEdit* box = BoxOf(form, c.box);
      s.boxes.clear();
      qxtest::typeInto(box, typed);
      QCOMPARE(box->text(), typed);
      qxtest::clickOn(form->Command1[1]);
      qxtest::DefinitionSession::settle();
      if (!c.refusal.isEmpty()) {
        QVERIFY2(s.boxes.texts() == QStringList{c.refusal}, qPrintable(what + QStringLiteral(": ") + s.boxes.texts().join('|')));
        QVERIFY2(form && form->isVisible(), qPrintable(what));
        QVERIFY2(QApplication::focusWidget() == box, qPrintable(what + QStringLiteral(": the focus left the box")));
        QCOMPARE(box->text(), typed);
        // Given up: both forms' 取消, and the data set as it was.
        s.boxes.clear();
        form->Command1[2]->click();
        line->Command2[2]->click();
        qxtest::DefinitionSession::settle();
        QVERIFY2(s.boxes.shown.empty(), qPrintable(what + QStringLiteral(": ") + s.boxes.texts().join('|')));
        QVERIFY2(s.savedDataSet() == before, qPrintable(what));
        QCOMPARE(s.snapshots(), steps);
        continue;
      }
      QVERIFY2(s.boxes.shown.empty(), qPrintable(what + QStringLiteral(": ") + s.boxes.texts().join('|')));
      QVERIFY2(!form, qPrintable(what + QStringLiteral(": 測点拡張設定 stays open")));
      qxtest::clickOn(line->Command2[1]);
      qxtest::DefinitionSession::settle();
      QVERIFY2(s.boxes.shown.empty(), qPrintable(what + QStringLiteral(": ") + s.boxes.texts().join('|')));
      const QByteArray saved = s.savedDataSet();
      QVERIFY2(StoredNumber(saved, c.box) == std::optional<int>(c.stored), qPrintable(what + QStringLiteral(": ") + QString::fromLatin1(saved)));
      QCOMPARE(s.snapshots(), steps + 1);
    }
  }
};

QTEST_MAIN(TestStationExtensionBoxes)
#include "test_station_extension_boxes.moc"
