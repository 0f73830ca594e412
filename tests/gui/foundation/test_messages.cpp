// Shared messages, the typed field check, names trimmed to bytes and the room checks.
#include <QApplication>
#include <QTest>
#include <QWidget>

#include "foundation/byte_text.h"
#include "foundation/gui_state.h"
#include "foundation/library_binding.h"
#include "foundation/settings.h"
#include "foundation/messages.h"
#include "foundation/product.h"
#include "gui_test_support.h"

using namespace qxgui;

// Checks the message boxes, the check of typed fields, the trimming of names and the checks for
// room in the lists by calling the functions directly and comparing their results. The slots with
// a _data partner run once for each row of its table. The box tests create a MessageRecorder
// first, let the functions show their boxes and then compare the recorded texts, titles and icons.
// Qt Test runs the slots in the order they are declared, and the last two rely on it: the case
// without the library has to run before a LibrarySession starts it.
class TestMessages : public QObject {
  Q_OBJECT

 private slots:
  void checkInputText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("trimmed");
    const QString wide = QStringLiteral("\u3000");
    // The full-width blank U+3000 counts as a blank like the ASCII one: with one before "12.5" and
    // an ASCII blank after it, the text comes back as "12.5" with code 1.
    QTest::newRow("blanks around 12.5") << wide + QStringLiteral("12.5 ") << "F" << 1 << "12.5";
    QTest::newRow("only blanks") << QStringLiteral(" ") + wide + QStringLiteral(" ") << "F" << 0 << "";
    QTest::newRow("empty") << QString() << "I" << 0 << "";
    QTest::newRow("1.") << "1." << "F" << 1 << "1.";
    QTest::newRow(".5") << ".5" << "F" << 1 << ".5";
    QTest::newRow("-.5") << "-.5" << "F" << 1 << "-.5";
    QTest::newRow("1.E5") << "1.E5" << "F" << 1 << "1.E5";
    QTest::newRow("+1.5E-03") << "+1.5E-03" << "F" << 1 << "+1.5E-03";
    QTest::newRow("1E5") << "1E5" << "F" << 1 << "1E5";
    QTest::newRow("1e+05") << "1e+05" << "f" << 1 << "1e+05";
    // Code 1 speaks for the form of the text, not for a value in it: a sign or a point alone
    // passes, and so does E5 with no digits before the E.
    QTest::newRow("lone +") << "+" << "F" << 1 << "+";
    QTest::newRow("lone -") << "-" << "F" << 1 << "-";
    QTest::newRow("lone .") << "." << "F" << 1 << ".";
    QTest::newRow("lone + integer") << "+" << "I" << 1 << "+";
    QTest::newRow("E5 real") << "E5" << "F" << 1 << "E5";
    QTest::newRow("E5 integer") << "E5" << "I" << 1 << "E5";
    QTest::newRow("1.5.2") << "1.5.2" << "F" << -1 << "1.5.2";
    QTest::newRow("1E5E") << "1E5E" << "F" << -1 << "1E5E";
    QTest::newRow("1-2") << "1-2" << "F" << -1 << "1-2";
    QTest::newRow("--1") << "--1" << "F" << -1 << "--1";
    // An exponent needs one or two digits. 1E5 and 1e+05 pass above, while 1E with none, 1E123 and
    // 1E+123 with three, and 1E.5 with a point are refused.
    QTest::newRow("1E") << "1E" << "F" << -1 << "1E";
    QTest::newRow("1E123") << "1E123" << "F" << -1 << "1E123";
    QTest::newRow("1E+123") << "1E+123" << "F" << -1 << "1E+123";
    QTest::newRow("1E.5") << "1E.5" << "F" << -1 << "1E.5";
    QTest::newRow("1,000") << "1,000" << "F" << -1 << "1,000";
    QTest::newRow("inner blank") << "12 34" << "F" << -1 << "12 34";
    // A refused text is still trimmed, but nothing inside it changes, so the user's typing stays
    // there to be corrected. The full-width row loses its outer blanks and keeps its digits.
    QTest::newRow("12a") << "12a" << "F" << -1 << "12a";
    // Full-width digits are no digits of a number field.
    QTest::newRow("full-width digits") << wide + QStringLiteral("１２．５") + wide << "F" << -1 << "１２．５";
    QTest::newRow("12") << "12" << "I" << 1 << "12";
    QTest::newRow("-12") << "-12" << "I" << 1 << "-12";
    QTest::newRow("1E3") << "1E3" << "I" << 1 << "1E3";
    QTest::newRow("1E+3") << "1E+3" << "I" << 1 << "1E+3";
    QTest::newRow("1E03") << "1E03" << "i" << 1 << "1E03";
    QTest::newRow("1E+03") << "1E+03" << "I" << 1 << "1E+03";
    // An integer may have an exponent, but not a negative one: 1E+3 is the whole number 1000, 1E-3
    // would be 0.001. A decimal point is refused even where the value is whole, as in 1.0.
    QTest::newRow("1E-3") << "1E-3" << "I" << -1 << "1E-3";
    QTest::newRow("1E-03") << "1E-03" << "I" << -1 << "1E-03";
    QTest::newRow("1.0") << "1.0" << "I" << -1 << "1.0";
    // Type A and a letter the check does not know put no rule on the characters: 12a, refused for
    // F, passes here. The outer blanks still go.
    QTest::newRow("any text") << " abc " << "A" << 1 << "abc";
    QTest::newRow("unknown type") << " 12a" << "X" << 1 << "12a";
  }
  void checkInputText() {
    QFETCH(QString, text);
    QFETCH(QString, type);
    QFETCH(int, result);
    QFETCH(QString, trimmed);
    // The call rewrites text in place, so the next line reads what it left behind. QFETCH made a
    // local copy, and the row itself stays untouched.
    QCOMPARE(CheckInputText(text, type), result);
    QCOMPARE(text, trimmed);
  }

  // The limit counts bytes, but the length handed back counts characters. A limit of -1 means no
  // cut, and blanks at the end go with or without a cut.
  void trimToBytes_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("maxBytes");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("length");
    QTest::newRow("cut to 5") << "ABCDEF" << 5 << "ABCDE" << 5;
    // A full-width character takes two bytes and is never split: of three characters (6 bytes)
    // with a limit of 5, two stay (4 bytes), and the length is 2.
    QTest::newRow("full-width cut") << QStringLiteral("線形計") << 5 << QStringLiteral("線形") << 2;
    QTest::newRow("tab kept") << "AB\t" << -1 << "AB\t" << 3;
    // The control character 3 and the blank before it are both dropped from the end, whereas the
    // tab in the row above stays.
    QTest::newRow("blank and control 3") << QStringLiteral("AB \u0003") << -1 << "AB" << 2;
    QTest::newRow("full-width blank") << QStringLiteral("AB\u3000 ") << 5 << "AB" << 2;
    // A replacement character at the end stands for half of a cut character and is dropped even
    // though the limit of 5 is not reached.
    QTest::newRow("cut lead byte") << QStringLiteral("AB") + QChar(QChar::ReplacementCharacter) << 5 << "AB" << 2;
    QTest::newRow("leading blanks stay") << "  A  " << -1 << "  A" << 3;
    // Half-width kana count one byte each, so three of them fit into 5; three full-width
    // characters would need 6.
    QTest::newRow("half-width kana stay") << QStringLiteral("ﾗｲﾝ") << 5 << QStringLiteral("ﾗｲﾝ") << 3;
    QTest::newRow("nothing fits") << QStringLiteral("線") << 1 << "" << 0;
  }
  void trimToBytes() {
    QFETCH(QString, text);
    QFETCH(int, maxBytes);
    QFETCH(QString, result);
    QFETCH(int, length);
    // Starts at -1, which no row expects, so a call that leaves the length unset fails the second
    // compare.
    int16_t got = -1;
    QCOMPARE(TrimToBytes(text, got, maxBytes), result);
    QCOMPARE(int(got), length);
  }

  // A refusal names the field of its box from the box's label: the field
  // stands in place of the name the text begins with, written as the text
  // writes ライン and クロス, or before a text of a number; texts of their
  // own and labels without words stay as they are.
  void fieldNamedText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("named");
    const QString line = QStringLiteral("ﾗｲﾝ名の入力に誤りがあります。");
    const QString cross = QStringLiteral("ｸﾛｽ名の入力に誤りがあります。");
    const QString number = QStringLiteral("入力に誤りがあります。");
    // The circled number and the colon of the label are dropped, and its full-width ライン turns into
    // the half-width ﾗｲﾝ the message uses. The result then replaces the noun at the start of the
    // message.
    QTest::newRow("direction line") << line << QStringLiteral("③方向ライン名：") << QStringLiteral("方向ﾗｲﾝ名の入力に誤りがあります。");
    QTest::newRow("numbered line") << line << QStringLiteral("③ライン名２:") << QStringLiteral("ﾗｲﾝ名２の入力に誤りがあります。");
    QTest::newRow("moving cross") << cross << QStringLiteral("②移動用クロス名１:") << QStringLiteral("移動用ｸﾛｽ名１の入力に誤りがあります。");
    QTest::newRow("full-width text") << QStringLiteral("ライン名の入力に誤りがあります。") << QStringLiteral("②移動用ライン名:")
                                     << QStringLiteral("移動用ライン名の入力に誤りがあります。");
    QTest::newRow("number") << number << QStringLiteral("④移動量：") << QStringLiteral("移動量の入力に誤りがあります。");
    // Without the noun in the label there is nothing to merge, so the label goes in front, joined
    // by の, and the message keeps its own noun.
    QTest::newRow("label without the noun") << line << QStringLiteral("交点１") << QStringLiteral("交点１のﾗｲﾝ名の入力に誤りがあります。");
    // This message begins with 基準, not with the bare noun, so it counts as a text of its own and
    // the label is ignored.
    QTest::newRow("own text") << QStringLiteral("基準ﾗｲﾝ名が未入力です。") << QStringLiteral("④平行基準ライン名:")
                              << QStringLiteral("基準ﾗｲﾝ名が未入力です。");
    QTest::newRow("mark only") << line << QStringLiteral("②") << line;
    QTest::newRow("no label") << number << QString() << number;
  }
  void fieldNamedText() {
    QFETCH(QString, text);
    QFETCH(QString, label);
    QFETCH(QString, named);
    QCOMPARE(FieldNamedText(text, label), named);
  }

  void hasText() {
    // Truth is -1 and false is 0, so a caller that compares with 1 would miss a text. Full-width
    // blanks and a lone null character count as no text.
    QCOMPARE(HasText(QStringLiteral("\u3000 ")), 0);
    QCOMPARE(HasText(QString()), 0);
    QCOMPARE(HasText(QStringLiteral(" a")), -1);
    QCOMPARE(HasText(QString(QChar(0))), 0);
  }

  // The calls, the expected texts and the expected titles are three lists in the same order,
  // twelve entries each. A call added here needs its text and its title at the same place in the
  // other two.
  void warningTexts() {
    qxtest::MessageRecorder boxes;
    // The limits are set here because the first two messages print them: 300 for crosses and 100
    // for lines.
    guiState().limits.maxcr = 300;
    guiState().limits.maxln = 100;
    QWidget form;
    form.setWindowTitle(QStringLiteral("２点座標"));
    CrossLimitMsg();
    LineLimitMsg();
    CannotFixMsg();
    // Names are padded with blanks to five characters, and the message keeps the padding. The
    // number picks the wording: 2 puts ｸﾛｽ before the name, 3 puts nothing.
    NotDefinedMsg(QStringLiteral("C1   "), 2);
    NotDefinedMsg(QStringLiteral("L1   "), 3);
    InputErrorMsg(form.windowTitle());
    BadDistanceMsg(QStringLiteral("測点"));
    // Goes in empty and is filled by the call; the compare with ProgramTitle() below checks it.
    QString title;
    ZoomLimitMsg(QStringLiteral("拡大"), title);
    // The number selects the dialog named in the brackets, while the form gives only the title of
    // the box: line kind 3 below names ﾗｲﾝ平行移動 in a box titled ２点座標. Numbers without a caption, 12
    // for a cross and 10 for a line, give the text about the type not being set.
    CrossKindMsg(QStringLiteral("C1   "), 21, &form);
    CrossKindMsg(QStringLiteral("C1   "), 12, &form);
    LineKindMsg(QStringLiteral("L1   "), 10, &form);
    LineKindMsg(QStringLiteral("L1   "), 3, &form);
    const QStringList expected{
        QStringLiteral("ｸﾛｽ数が制限値： 300を越えました。\r\n"
                       "この制限値は「ﾃﾞｰﾀｻｲｽﾞ制限値その他の設定」の「ｸﾛｽ数」（3～3000）で変更できます。"),
        QStringLiteral("ﾗｲﾝ数が制限値： 100を越えました。\r\n"
                       "この制限値は「ﾃﾞｰﾀｻｲｽﾞ制限値その他の設定」の「ﾗｲﾝ数」（3～320）で変更できます。"),
        QStringLiteral("確定できません。"),
        QStringLiteral("ｸﾛｽC1   は定義されていません。"),
        QStringLiteral("L1   は定義されていません。"),
        QStringLiteral("入力に誤りがあります。"),
        QStringLiteral("|区間距離|≦|単距離|は無効です。"),
        QStringLiteral("ｽﾞｰﾑ限界。(拡大)"),
        QStringLiteral("C1   はｸﾛｽ...[２点座標]で設定したｸﾛｽです。"),
        QStringLiteral("設定タイプ：12はQUIMBLEX に設定されていない。"),
        QStringLiteral("設定タイプ：10はQUIMBLEX に設定されていない。"),
        QStringLiteral("L1   はﾗｲﾝ...[ﾗｲﾝ平行移動]で設定したﾗｲﾝです。"),
    };
    QCOMPARE(boxes.texts(), expected);
    QCOMPARE(title, ProgramTitle());
    const QStringList titles{ProgramTitle(), ProgramTitle(), ProgramTitle(), ProgramTitle(), ProgramTitle(),
                             QStringLiteral("２点座標"), QStringLiteral("測点"), ProgramTitle(),
                             QStringLiteral("２点座標"), QStringLiteral("２点座標"), QStringLiteral("２点座標"),
                             QStringLiteral("２点座標")};
    for (size_t i = 0; i < boxes.shown.size(); ++i) {
      QCOMPARE(boxes.shown[i].title, titles.at(static_cast<qsizetype>(i)));
      QCOMPARE(boxes.shown[i].icon, MsgIcon::Exclamation);
    }
    QCOMPARE(CrossKindCaption(5), QStringLiteral("交点押さえ垂線"));
    QCOMPARE(LineKindCaption(10), QString());
  }

  // Every message of the library that names a limit tells where that limit
  // is set: the box of the data-size dialog that holds it, the key of the
  // settings file for a limit the dialog does not show, or that it is
  // fixed. The texts as the library's error list writes them.
  void libraryLimitMessagesNameTheirSetting() {
    qxtest::SettingsSandbox settings;
    qxtest::MessageRecorder boxes;
    const QString box = QStringLiteral("この制限値は「ﾃﾞｰﾀｻｲｽﾞ制限値その他の設定」の「%1」（%2）で変更できます。");
    // The file name is asked from AppSettings() after the sandbox is in place, so the expected
    // text follows the file in use during the test.
    const QString key = QStringLiteral("この制限値は「ﾃﾞｰﾀｻｲｽﾞ制限値その他の設定」にはありません。設定ファイル ") +
                        AppSettings().fileName() +
                        QStringLiteral(" の [Limit] の %1（%2）で変更でき、次にデータファイルを開くときから有効になります。");
    const QString fixed = QStringLiteral("この制限値は変更できません。");
    const struct {
      const char* message;
      // The sentence expected below the message, filled in with the name of the setting and its
      // range. Empty means the message must come through unchanged.
      QString hint;
    } cases[] = {
        {"ライン数が制限値を超えました。制限値 : 100", box.arg(u"ﾗｲﾝ数", u"3～320")},
        {"要素数が制限値を超えました。制限値 : 100", box.arg(u"ﾗｲﾝ要素数", u"6～200")},
        {"クロス数が制限値を超えました。制限値 : 300", box.arg(u"ｸﾛｽ数", u"3～3000")},
        {"縦断数が制限値を超えています。制限値 :  10", box.arg(u"測線、縦断基準線の数", u"4～20")},
        {"縦断勾配変化点数が制限値を超えました。制限値 :  30", box.arg(u"縦断線形変化点数", u"3～60")},
        {"正しい横断データグループ番号を入力して下さい。1～10", box.arg(u"横断ｸﾞﾙｰﾌﾟ数", u"3～20")},
        {"横断数が制限値を超えました。制限値 :   8", box.arg(u"横断組数", u"3～8")},
        {"横断勾配変化点数が制限値を超えました。制限値 :  10", box.arg(u"横断線形変化点数", u"3～60")},
        {"ハンチ厚変化点数が制限値を越えています。制限値 :   6", box.arg(u"ハンチ厚変化点数", u"2～100")},
        {"出力範囲選択ブロック数が制限値を超えています。制限値 :  30", box.arg(u"出力範囲選択ブロック数", u"0～50")},
        {"測線数が制限値を超えました。制限値 :  10", key.arg(u"maxst", u"1～1000")},
        {"地覆高欄データ数が制限値を超えました。制限値 :  15", key.arg(u"maxcl", u"1～1000")},
        {"ブレーキの数が超過しています。制限値 :   4", key.arg(u"maxst0", u"1～4")},
        {"測線の範囲指定データ数が制限値を超えました。制限値 :   4", fixed},
        {"ピア数が制限値を超えました。制限値 :  30", fixed},
        {"拡幅段数が制限値を超えています。制限値：   2", fixed},
        {"CORR で設定したラインが宣言値を超えました。制限値:8", fixed},
        {"HANC1 のデータ数が制限値を超えています。制限値 : 2", fixed},
        {"1IPに対する複合曲線の数が超過しています。制限値 :   4", fixed},
        {"判断範囲の数が超過しています。制限値 :   5", fixed},
        {"縦断勾配の修正数が制限値を超えました。制限値 :   5", fixed},
        // A message that names no limit is shown as it stands.
        {"定義していないラインがあります。", QString()},
        {"認識できないカードがあります。カード番号 :    2", QString()},
    };
    for (const auto& c : cases) {
      // Emptied for each message, so the compare below sees exactly the one box of this case.
      boxes.clear();
      const QString message = QString::fromUtf8(c.message);
      // The function takes ANSI bytes, so the UTF-8 literal is first decoded to a QString and then
      // encoded again.
      ShowLibraryMessage("QUIMBLEX", toAnsi(message).constData(), 3);
      const QString expected = c.hint.isEmpty() ? message : message + QStringLiteral("\r\n") + c.hint;
      QCOMPARE(boxes.texts(), QStringList{expected});
    }
  }

  void outOfMemoryAdviceOnlyAfterError7() {
    qxtest::MessageRecorder boxes;
    // Error 9 must stay silent; the same call with error 7 then shows the advice, which proves
    // that the number decides.
    OutOfMemoryMsg(RunTimeError::of(9));
    QVERIFY(boxes.shown.empty());
    OutOfMemoryMsg(RunTimeError::of(7));
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("メモリ不足になりました。\r\n現在開いているフォームのうち、"
                                                       "いくつかのフォームを「確定」か「取消」をクリックして閉じてください。")});
  }

  // Declared first among the tests that start the library: the program has
  // not bound it yet, so the list cannot be read.
  void lineRoomWithoutLibrary() {
    qxtest::MessageRecorder boxes;
    // The -1 here means the list could not be read, and it comes with a box. A full list also
    // gives -1, but without one, as the next test shows.
    QCOMPARE(CheckLineRoom(QStringLiteral("L1   ")), -1);
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("予測できないエラーです。(MODULE1:GETALLLINE)")});
    QCOMPARE(boxes.shown[0].title, ProgramTitle());
    // No wait cursor may be left behind when the check fails; overrideCursor() is null once none
    // is set.
    QVERIFY(!QGuiApplication::overrideCursor());
  }

  // Three lines CL, ~0000, ~0002 and one cross |0001 are stored.
  void lineAndCrossRoom() {
    qxtest::MessageRecorder boxes;
    {
      // The limits are lowered to just what the file holds, three lines and one cross, so both
      // lists are full.
      qxtest::LibrarySession library(QStringLiteral("gui_names.qxa"), [](qxgui::LimitRecord& limits) {
        limits.maxln = 3;
        limits.maxcr = 1;
      });
      QVERIFY(library.started());
      // A name already stored needs no new place and passes in a full list; the result is the
      // number stored. A new name would be the fourth line and gives -1.
      QCOMPARE(CheckLineRoom(QStringLiteral("CL   ")), 3);
      QCOMPARE(CheckLineRoom(QStringLiteral("~0002")), 3);
      QCOMPARE(CheckLineRoom(QStringLiteral("NEW  ")), -1);
      QCOMPARE(CheckCrossRoom(QStringLiteral("|0001")), 1);
      QCOMPARE(CheckCrossRoom(QStringLiteral("NEW  ")), -1);
    }
    // The block above has ended the first session before this one starts. With the limits left as
    // they are, a new name finds room, and the result is again the number stored, 3 and 1, not
    // counting the new name.
    qxtest::LibrarySession library(QStringLiteral("gui_names.qxa"));
    QCOMPARE(CheckLineRoom(QStringLiteral("NEW  ")), 3);
    QCOMPARE(CheckCrossRoom(QStringLiteral("NEW  ")), 1);
    QVERIFY(boxes.shown.empty());
    QVERIFY(!QGuiApplication::overrideCursor());
  }
};

// Supplies main() with the QApplication that the QWidget and the cursor checks need. The moc file
// is included after it because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_MAIN(TestMessages)
#include "test_messages.moc"
