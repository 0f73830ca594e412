// The lists of names to set of the division dialogs, crosses (frm1LineA,
// frmCrossTouA, frm2LineA) and additional lines (frm2CrossA), through one
// table against the real library, typed as a user types: names typed one
// after the other each replace the entry shown after "入力" or "変更", and after No
// to the question of a stored group the next new name is listed at the
// first "入力". The list's buttons give each dialog's own texts; "削除"
// takes the entry named in the box (frm1LineA) or the one selected (the
// others); once the last entry is gone nothing is selected.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "addlines2/addlines2_forms.h"
#include "crosses2/cross_forms2.h"
#include "definition_session.h"
#include "foundation/definition_form.h"
#include "mainwindow/mdi_form1.h"

using namespace qxgui;
using qxtest::clickOn;
using qxtest::typeInto;

namespace {

struct Session : qxtest::DefinitionSession {
  Session()
      : DefinitionSession(
            [](MDIForm1& window) {
              RegisterCrossForms2(window);
              RegisterAddLines2Forms(window);
            },
            QStringLiteral("crosses2.qxa")) {}
};

// The texts of the list's buttons.
struct ListTexts {
  const char16_t* alreadyListed;  // "入力" of a listed name
  const char16_t* duplicate;      // "変更" to a listed name
  const char16_t* noneToReplace;  // "変更" with nothing selected
  const char16_t* notListed;      // "削除" of a name not listed
  const char16_t* noneToRemove;   // "削除" with nothing selected
};

const char16_t kNoCrossToReplace[] =
    u"変更前の設定ｸﾛｽ名が選択されていません。\n\r"
    u"変更するｸﾛｽ名をリストより選択し、変更後のｸﾛｽ名を入力してから変更ボタンをクリックして下さい。";

struct Dialog {
  const char* menu;
  const char* form;
  QStringList boxes;  // a group of three names
  ListTexts texts;
  bool removesNamed;  // "削除" takes the entry the box names, not the one selected
};

const Dialog kDialogs[] = {
    {"mnu1LineA", "frm1LineA", {"A", "K50", "K150", "4"},
     {u"設定済みになっています。", u"設定ｸﾛｽ名が重複します。", kNoCrossToReplace, u"ｸﾛｽ名が未入力です。",
      u"ｸﾛｽ名が未入力です。\n\rｸﾛｽ名を選択してください。"},
     true},
    {"mnuCrossTouA", "frmCrossTouA", {"A", "K50", "K150", "2.5", "2"},
     {u"設定済みです。", u"設定ｸﾛｽ名が重複します。", kNoCrossToReplace, u"未入力です。",
      u"ｸﾛｽ名が未選択です。\n\rｸﾛｽ名を選択してください。"},
     false},
    {"mnu2LineA", "frm2LineA", {"A", "B", "K50", "K150", "4"},
     {u"設定済みです。", u"設定ｸﾛｽ名が重複します。", kNoCrossToReplace, u"未入力です。",
      u"未選択です。\n\r削除するｸﾛｽ名をリストより選択しください。"},
     false},
    {"mnu2CrossA", "frm2CrossA", {"A", "B", "K50", "K150", "4"},
     {u"既に設定ﾗｲﾝになっています。", u"設定ﾗｲﾝ名が重複します。",
      u"変更前の設定ﾗｲﾝ名が選択されていません。\n\r"
      u"変更するﾗｲﾝ名をリストより選択し、変更後のﾗｲﾝ名を入力してから変更ボタンをクリックして下さい。",
      u"未入力です。", u"ﾗｲﾝ名が未選択です。\n\rﾗｲﾝ名を選択してください。"},
     false},
};

QComboBox* listOf(QWidget* form) { return form->findChild<QComboBox*>(QStringLiteral("Combo1")); }
QPushButton* button(QWidget* form, const char* name) { return form->findChild<QPushButton*>(QString::fromLatin1(name)); }

QStringList entries(QWidget* form) {
  QStringList names;
  for (int i = 0; i < listOf(form)->count(); ++i) names << listOf(form)->itemText(i);
  return names;
}

// The list button of the caption ("入力", "変更", "削除").
QPushButton* listButton(QWidget* form, const char16_t* caption) {
  for (QPushButton* b : form->findChildren<QPushButton*>())
    if (b->objectName().startsWith(QStringLiteral("Command3_")) && b->text() == QString::fromUtf16(caption)) return b;
  return nullptr;
}

// The list's text typed anew: a click into it, all of it selected, the keys.
void typeName(QWidget* form, const QString& name) {
  QLineEdit* edit = listOf(form)->lineEdit();
  QTest::mouseClick(edit, Qt::LeftButton);
  edit->selectAll();
  QTest::keyClicks(edit, name);
}

// Keys typed where the focus is, then "入力".
void typeAndAdd(QWidget* form, const QString& name) {
  QTest::keyClicks(QApplication::focusWidget(), name);
  clickOn(button(form, "Command3_1"));
}

DefinitionForm* open(Session& s, const Dialog& d) {
  auto* form = qobject_cast<DefinitionForm*>(s.openFromMenu(QString::fromLatin1(d.menu), QString::fromLatin1(d.form)));
  if (form) QTest::mouseClick(listOf(form)->lineEdit(), Qt::LeftButton);
  return form;
}

}  // namespace

class TestNameLists : public QObject {
  Q_OBJECT

 private slots:
  void namesTypedOneAfterTheOther() {
    for (const Dialog& d : kDialogs) {
      Session s;
      DefinitionForm* form = open(s, d);
      QVERIFY2(form, d.form);
      // The entry shown last, P3, renamed N9 in between.
      const std::pair<const char*, const char16_t*> steps[] = {
          {"P1", u"入力"}, {"P2", u"入力"}, {"P3", u"入力"}, {"N9", u"変更"}, {"Q", u"入力"}};
      for (const auto& [name, caption] : steps) {
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(name));
        clickOn(listButton(form, caption));
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus == listOf(form) || listOf(form)->isAncestorOf(focus));
      }
      QVERIFY2(entries(form) == (QStringList{"P1", "P2", "N9", "Q"}), qPrintable(QString::fromLatin1(d.form) + ": " + entries(form).join(',')));
      QVERIFY2(s.boxes.shown.empty(), qPrintable(s.boxes.texts().join('|')));
    }
  }

  void aNewNameAfterNoToTheQuestion() {
    for (const Dialog& d : kDialogs) {
      Session s;
      DefinitionForm* form = open(s, d);
      QVERIFY2(form, d.form);
      for (const char* name : {"G1", "G2", "G3"}) typeAndAdd(form, QString::fromLatin1(name));
      for (int i = 0; i < d.boxes.size(); ++i) typeInto(form->Text1(i + 1), d.boxes[i]);
      clickOn(button(form, "Command2_1"));
      s.settle();
      QVERIFY2(s.boxes.shown.empty(), qPrintable(s.boxes.texts().join('|')));

      form = open(s, d);
      QVERIFY2(form, d.form);
      s.boxes.answers.push_back(MsgAnswer::No);
      typeAndAdd(form, QStringLiteral("G2"));
      QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("ﾃﾞｰﾀが設定されています。表示しますか？")});
      QVERIFY(entries(form).isEmpty());
      s.boxes.clear();
      listOf(form)->lineEdit()->selectAll();
      typeAndAdd(form, QStringLiteral("Q1"));
      QVERIFY2(entries(form) == QStringList{"Q1"}, qPrintable(QString::fromLatin1(d.form) + ": " + entries(form).join(',')));
      QVERIFY(s.boxes.shown.empty());
      form->close();
    }
  }

  void theListButtonsOwnTexts() {
    for (const Dialog& d : kDialogs) {
      Session s;
      DefinitionForm* form = open(s, d);
      QVERIFY2(form, d.form);
      const QString name = QString::fromLatin1(d.form);
      QPushButton* add = listButton(form, u"入力");
      QPushButton* replace = listButton(form, u"変更");
      QPushButton* remove = listButton(form, u"削除");
      QVERIFY(add && replace && remove);
      for (const char* listed : {"P1", "P2"}) {
        typeName(form, QString::fromLatin1(listed));
        clickOn(add);
      }
      // A listed name added again (its entry selected), a rename to a listed
      // name, a name not listed removed; the list shows the selected entry.
      const struct {
        const char* text;
        QPushButton* button;
        const char16_t* message;
        const char* shown;
      } steps[] = {{"P1", add, d.texts.alreadyListed, "P1"},
                   {"P2", replace, d.texts.duplicate, "P1"},
                   {"P7", remove, d.texts.notListed, "P1"}};
      for (const auto& step : steps) {
        s.boxes.clear();
        typeName(form, QString::fromLatin1(step.text));
        clickOn(step.button);
        QVERIFY2(s.boxes.texts() == QStringList{QString::fromUtf16(step.message)}, qPrintable(name + ": " + s.boxes.texts().join('|')));
        QVERIFY(entries(form) == (QStringList{"P1", "P2"}));
        QCOMPARE(listOf(form)->currentText(), QString::fromLatin1(step.shown));
      }
      // P1 selected, P2 in the box.
      s.boxes.clear();
      typeName(form, QStringLiteral("P2"));
      clickOn(remove);
      QVERIFY2(entries(form) == QStringList{d.removesNamed ? "P1" : "P2"}, qPrintable(name + ": " + entries(form).join(',')));
      // The list takes the focus back and shows the entry now selected.
      QCOMPARE(listOf(form)->currentText(), entries(form).first());
      // The last entry goes: nothing is selected any more, "確定" is off.
      clickOn(remove);
      QVERIFY(entries(form).isEmpty());
      QVERIFY(!button(form, "Command2_1")->isEnabled());
      QVERIFY2(s.boxes.shown.empty(), qPrintable(name + ": " + s.boxes.texts().join('|')));
      typeName(form, QStringLiteral("P5"));
      clickOn(replace);
      QVERIFY2(s.boxes.texts() == QStringList{QString::fromUtf16(d.texts.noneToReplace)}, qPrintable(name + ": " + s.boxes.texts().join('|')));
      s.boxes.clear();
      clickOn(remove);
      QVERIFY2(s.boxes.texts() == QStringList{QString::fromUtf16(d.texts.noneToRemove)}, qPrintable(name + ": " + s.boxes.texts().join('|')));
      QVERIFY(entries(form).isEmpty());
      form->close();
    }
  }

  // A name that begins another listed name is listed as typed: the list
  // completes nothing. Coming back into the list, the entry selected last
  // shows its name again in place of what was typed.
  void namesAsTypedAndTheSelectedEntryAgain() {
    for (const Dialog& d : kDialogs) {
      Session s;
      DefinitionForm* form = open(s, d);
      QVERIFY2(form, d.form);
      for (const char* name : {"P12", "P1"}) {
        typeName(form, QString::fromLatin1(name));
        clickOn(button(form, "Command3_1"));
      }
      QVERIFY2(entries(form) == (QStringList{"P12", "P1"}), qPrintable(QString::fromLatin1(d.form) + ": " + entries(form).join(',')));
      typeName(form, QStringLiteral("X"));
      QTest::mouseClick(form->Text1(1), Qt::LeftButton);
      QTest::mouseClick(listOf(form)->lineEdit(), Qt::LeftButton);
      QCOMPARE(listOf(form)->currentText(), QStringLiteral("P1"));
      QVERIFY2(s.boxes.shown.empty(), qPrintable(s.boxes.texts().join('|')));
      form->close();
    }
  }
};

QTEST_MAIN(TestNameLists)
#include "test_name_lists.moc"
