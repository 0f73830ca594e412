// Data-size limits: standard values, the settings section "Limit", the
// dialog frmDataSize and the GUI's derived table sizes.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTest>
#include <QToolButton>

#include "foundation/frm_data_size.h"
#include "foundation/gui_state.h"
#include "foundation/limits.h"
#include "foundation/settings.h"
#include "foundation/up_down.h"
#include "gui_test_support.h"

using namespace qxgui;

namespace {

// Opens the settings anew at each call, so it reports what was stored and not what a dialog holds.
// The fallback text tells a missing key from an empty value.
QString stored(const QString& key) { return AppSettings().text(kSectionLimit, key, QStringLiteral("<absent>")); }

// Types text into box i as a person would: click in, select all, type, Tab out.
void typeInto(frmDataSize& dialog, int i, const QString& text) {
  // Boxes are counted from 1, as in the dialog.
  QLineEdit* box = dialog.txtDataSize(i);
  box->setFocus(Qt::MouseFocusReason);
  // With the old text selected the first key replaces it; otherwise the new text would be added to
  // it and cut at the box's maximum length.
  box->selectAll();
  QTest::keyClicks(box, text);
  // Moving on matters: the box is put into its range when it loses the focus, not while typing.
  // The dialog has to be the active window for that.
  QTest::keyClick(box, Qt::Key_Tab);
}

}  // namespace

// Follows the limits along their way: from the settings through GetSetting_Limit into a record,
// from there into the dialog or, by Public_Declare_Global, into the GUI's table sizes, and back to
// the settings with OK. Later tests compare the settings store itself with QSettings. Each test
// works on a settings sandbox of its own, so what one stores cannot reach the next.
class TestLimits : public QObject {
  Q_OBJECT

 private slots:
  // Runs before each test function, so every test begins with fresh settings.
  void init() { sandbox_ = std::make_unique<qxtest::SettingsSandbox>(); }
  // Ends the sandbox here, so that the old one is gone before the next init builds a new one.
  void cleanup() { sandbox_.reset(); }

  void emptySettingsShowTheStandardLimits() {
    qxtest::MessageRecorder boxes;
    frmDataSize dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("ﾃﾞｰﾀｻｲｽﾞ制限値その他の設定"));
    const QStringList shown{"100", "100", "300", "10", "3", "30", "10", "8", "10", "6", "2000", "30", "10"};
    for (int i = 1; i <= 13; ++i) QCOMPARE(dialog.txtDataSize(i)->text(), shown.at(i - 1));
    QVERIFY(dialog.optRoadOrRail(0)->isChecked());
    QCOMPARE(dialog.lblDataSize(1)->text(), QStringLiteral("ﾗｲﾝ数"));
    QCOMPARE(dialog.lblDataSize(13)->text(), QStringLiteral("ハイライト表示秒数"));
    // Filling the boxes on opening does not count as a change.
    QCOMPARE(dialog.changeState(), 0);
    QVERIFY(boxes.shown.empty());
  }

  void boxesTakeAsManyCharactersAsTheirMaximumHasDigits() {
    frmDataSize dialog;
    // The length follows the upper end of the range: box 1 ends at 320 and takes three characters,
    // box 3 at 3000 and takes four, box 8 at 8 and takes one.
    const int lengths[] = {3, 3, 4, 2, 2, 2, 2, 1, 2, 3, 4, 2, 3};
    for (int i = 1; i <= 13; ++i) QCOMPARE(dialog.txtDataSize(i)->maxLength(), lengths[i - 1]);
  }

  // A value outside the range goes to the nearer end without any message. The test is made on the
  // rounded value, but the text is replaced only when that value is out of range.
  void leavingABoxClampsToItsRange() {
    qxtest::MessageRecorder boxes;
    frmDataSize dialog;
    // Focus changes need an active window; without them no box would be left and nothing clamped.
    QVERIFY(qxtest::showActive(&dialog));
    typeInto(dialog, 3, QStringLiteral("5000"));
    QCOMPARE(dialog.txtDataSize(3)->text(), QStringLiteral("3000"));
    typeInto(dialog, 3, QStringLiteral("1"));
    QCOMPARE(dialog.txtDataSize(3)->text(), QStringLiteral("3"));
    typeInto(dialog, 1, QStringLiteral("2.6"));  // rounds to 3: within the range, the text stays
    QCOMPARE(dialog.txtDataSize(1)->text(), QStringLiteral("2.6"));
    typeInto(dialog, 1, QStringLiteral("2.5"));  // rounds to 2: below the range
    QCOMPARE(dialog.txtDataSize(1)->text(), QStringLiteral("3"));
    typeInto(dialog, 12, QStringLiteral("0"));   // the block box accepts 0
    QCOMPARE(dialog.txtDataSize(12)->text(), QStringLiteral("0"));
    QCOMPARE(dialog.changeState(), 1);
    QVERIFY(boxes.shown.empty());
  }

  // OK gathers all boxes out of range into one message, in the order of the boxes, then stores
  // nothing and keeps the dialog open.
  void okRefusesOutOfRangeWithOneBoxInBoxOrder() {
    qxtest::MessageRecorder boxes;
    frmDataSize dialog;
    QVERIFY(qxtest::showActive(&dialog));
    // Set before box 1, so that the order of the message cannot come from the order of the
    // changes.
    dialog.txtDataSize(8)->setText(QStringLiteral("9"));
    // Leaving the box would accept this text, as it rounds to 3. OK refuses it, because 2.6 itself
    // lies below 3.
    dialog.txtDataSize(1)->setText(QStringLiteral("2.6"));
    QTest::mouseClick(dialog.cmdOK(), Qt::LeftButton);
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("ﾗｲﾝ数は、3～320の範囲で入力して下さい。\r\n"
                                                       "横断組数は、3～8の範囲で入力して下さい。")});
    QCOMPARE(boxes.shown[0].title, dialog.windowTitle());
    QCOMPARE(boxes.shown[0].icon, MsgIcon::Exclamation);
    QVERIFY(dialog.isVisible());
    QCOMPARE(stored(QStringLiteral("maxln")), QStringLiteral("<absent>"));
  }

  void okRefusesATextThatIsNoNumber() {
    qxtest::MessageRecorder boxes;
    frmDataSize dialog;
    // Box 12 is the telling one, as its range begins at 0: a text taken for 0 would pass there.
    dialog.txtDataSize(12)->setText(QStringLiteral("ab"));
    QTest::mouseClick(dialog.cmdOK(), Qt::LeftButton);
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("出力範囲選択ブロック数は、0～50の範囲で入力して下さい。")});
  }

  void okStoresWholeNumbersRoundedHalfToEven() {
    qxtest::MessageRecorder boxes;
    frmDataSize dialog;
    QVERIFY(qxtest::showActive(&dialog));
    typeInto(dialog, 1, QStringLiteral("12.5"));  // the box takes "12." (three characters)
    // Box 3 takes four characters, so the text fits whole; 13.5 lies halfway and goes to the even
    // 14.
    dialog.txtDataSize(3)->setText(QStringLiteral("13.5"));
    dialog.txtDataSize(2)->setText(QStringLiteral("12.5"));
    QTest::mouseClick(dialog.cmdOK(), Qt::LeftButton);
    QCOMPARE(stored(QStringLiteral("maxln")), QStringLiteral("12"));
    QCOMPARE(stored(QStringLiteral("maxcr")), QStringLiteral("14"));
    QCOMPARE(stored(QStringLiteral("maxen")), QStringLiteral("12"));
    // One information box for all the changed limits together.
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("設定の変更は、次回の Quimblex の実行から有効になります。")});
    QCOMPARE(boxes.shown[0].icon, MsgIcon::Information);
    QVERIFY(!dialog.isVisible());
  }

  // OK as the dialog opened writes nothing: the keys without a box, those
  // with one and those the file lacks stay as they were.
  void saveWritesTheEditableKeysOnly() {
    qxtest::MessageRecorder boxes;
    {
      AppSettings settings;
      settings.setText(kSectionLimit, QStringLiteral("maxcl"), QStringLiteral("20"));
      settings.setText(kSectionLimit, QStringLiteral("maxst"), QStringLiteral("12"));
      settings.setText(kSectionLimit, QStringLiteral("maxst1"), QStringLiteral("4"));
      settings.setText(kSectionLimit, QStringLiteral("maxst0"), QStringLiteral("3"));
      // Equal in value to the 100 the box shows but different as text, so a needless rewrite of
      // this key would show in the bytes of the file.
      settings.setText(kSectionLimit, QStringLiteral("maxln"), QStringLiteral("100.0"));
    }
    // The whole file is kept for comparison, so that a moved line or an added key would be noticed
    // as well.
    const QByteArray before = qxtest::fileBytes(AppSettings().fileName());
    frmDataSize dialog;
    QTest::mouseClick(dialog.cmdOK(), Qt::LeftButton);
    QVERIFY(boxes.shown.empty());  // nothing changed: no information box
    QCOMPARE(qxtest::fileBytes(AppSettings().fileName()), before);
    // One box changed: that key's line alone.
    frmDataSize again;
    again.txtDataSize(1)->setText(QStringLiteral("120"));
    QTest::mouseClick(again.cmdOK(), Qt::LeftButton);
    // The copy is needed because replace changes the array it is called on.
    QCOMPARE(qxtest::fileBytes(AppSettings().fileName()), QByteArray(before).replace("maxln=100.0", "maxln=120"));
  }

  void freshSaveLeavesMaxst0Absent() {
    qxtest::MessageRecorder boxes;
    frmDataSize dialog;
    // Something has to change, or OK would write nothing at all and the checks below would prove
    // little.
    dialog.optRoadOrRail(1)->setChecked(true);
    QTest::mouseClick(dialog.cmdOK(), Qt::LeftButton);
    QCOMPARE(stored(QStringLiteral("maxst")), QStringLiteral("<absent>"));
    QCOMPARE(stored(QStringLiteral("maxst0")), QStringLiteral("<absent>"));
    QCOMPARE(stored(QStringLiteral("roadorrail")), QStringLiteral("1"));
    // The one key is roadorrail: the standard values shown in the boxes are not written out.
    QCOMPARE(AppSettings().keys(kSectionLimit).size(), 1);
  }

  void standardThenCancelStoresNothing() {
    qxtest::MessageRecorder boxes;
    AppSettings().setText(kSectionLimit, QStringLiteral("maxln"), QStringLiteral("200"));
    frmDataSize dialog;
    QCOMPARE(dialog.txtDataSize(1)->text(), QStringLiteral("200"));
    // Puts the standard values into the boxes and counts as a change, but leaves the settings
    // alone until OK.
    QTest::mouseClick(dialog.cmdStandard(), Qt::LeftButton);
    QCOMPARE(dialog.txtDataSize(1)->text(), QStringLiteral("100"));
    QCOMPARE(dialog.changeState(), 1);
    QTest::mouseClick(dialog.cmdCancel(), Qt::LeftButton);
    QCOMPARE(stored(QStringLiteral("maxln")), QStringLiteral("200"));
    QCOMPARE(AppSettings().keys(kSectionLimit).size(), 1);
    QVERIFY(boxes.shown.empty());
  }

  void roadOrRailAloneIsSavedWithoutInformation() {
    qxtest::MessageRecorder boxes;
    frmDataSize dialog;
    QVERIFY(qxtest::showActive(&dialog));
    // A radio button takes clicks on its mark and label only, so the click goes near the left
    // edge; the centre of a wide button could miss both.
    QTest::mouseClick(dialog.optRoadOrRail(1), Qt::LeftButton, {}, QPoint(8, dialog.optRoadOrRail(1)->height() / 2));
    QVERIFY(dialog.optRoadOrRail(1)->isChecked());
    QTest::mouseClick(dialog.cmdOK(), Qt::LeftButton);
    QCOMPARE(stored(QStringLiteral("roadorrail")), QStringLiteral("1"));
    // The choice is stored, yet the message about the next start belongs to the limits in the
    // boxes and stays away.
    QVERIFY(boxes.shown.empty());
  }

  void spinnerStepsTheBoxWithinItsRange() {
    qxtest::MessageRecorder boxes;
    frmDataSize dialog;
    QVERIFY(qxtest::showActive(&dialog));
    QTest::mouseClick(dialog.spnDataSize(1)->upButton(), Qt::LeftButton);
    QCOMPARE(dialog.txtDataSize(1)->text(), QStringLiteral("101"));
    QCOMPARE(dialog.changeState(), 1);
    // Box 8 at its upper end: a step up leaves it at 8, while a step down still works and gives 7.
    dialog.txtDataSize(8)->setText(QStringLiteral("8"));
    QTest::mouseClick(dialog.spnDataSize(8)->upButton(), Qt::LeftButton);
    QCOMPARE(dialog.txtDataSize(8)->text(), QStringLiteral("8"));
    QTest::mouseClick(dialog.spnDataSize(8)->downButton(), Qt::LeftButton);
    QCOMPARE(dialog.txtDataSize(8)->text(), QStringLiteral("7"));
  }

  void onlyOneDialogAtATime() {
    QWidget owner;
    // QPointer becomes null when the dialog is deleted, which lets the test look at it after the
    // close.
    QPointer<frmDataSize> first = frmDataSize::showSingle(&owner);
    QPointer<frmDataSize> second = frmDataSize::showSingle(&owner);
    QCOMPARE(first.data(), second.data());
    first->close();
    // The deletion may come only with a later turn of the event loop, so the check waits for it.
    QTRY_VERIFY(first.isNull());  // deleted when it closes
  }

  // Numbers out of range go to the nearer end and not to the standard value: 5000 becomes 320 for
  // maxln, and -7 becomes 3 for maxcr. No message is shown.
  void settingsOutsideTheRangesAreClamped() {
    qxtest::MessageRecorder boxes;
    {
      AppSettings settings;
      settings.setText(kSectionLimit, QStringLiteral("maxln"), QStringLiteral("5000"));
      settings.setText(kSectionLimit, QStringLiteral("maxcr"), QStringLiteral("-7"));
      settings.setText(kSectionLimit, QStringLiteral("maxst0"), QStringLiteral("9"));
      settings.setText(kSectionLimit, QStringLiteral("maxst1"), QStringLiteral("7"));
      settings.setText(kSectionLimit, QStringLiteral("maxbg"), QStringLiteral("80"));
      settings.setText(kSectionLimit, QStringLiteral("maxcl"), QStringLiteral("0"));
      settings.setText(kSectionLimit, QStringLiteral("roadorrail"), QStringLiteral("3"));
      settings.setText(kSectionLimit, QStringLiteral("hilightsec"), QStringLiteral("0"));
    }
    LimitRecord standard, record;
    // Must come before the reading, which takes the standard record for every limit it cannot read
    // from the settings.
    SetDefault_Limit(standard);
    GetSetting_Limit(record, standard);
    QCOMPARE(record.maxln, 320);
    QCOMPARE(record.maxcr, 3);
    QCOMPARE(record.maxst0, 4);
    QCOMPARE(record.maxst1, 4);
    QCOMPARE(record.maxbg, 50);
    QCOMPARE(record.maxcl, 1);
    QCOMPARE(record.roadorrail, 1);
    QCOMPARE(record.hilightsec, 1);
    // No key was written for this field or the next, yet the record holds both after the reading.
    QCOMPARE(record.version, 4200000);
    QCOMPARE(record.callerKind, 1);
    QVERIFY(boxes.shown.empty());
  }

  // A value that is no whole number affects its own limit only: it takes
  // the standard value, the limits after it are read, and one box says so.
  void aValueThatIsNoWholeNumberAffectsOnlyItsLimit() {
    qxtest::MessageRecorder boxes;
    qxtest::TempSandbox temp;
    {
      AppSettings settings;
      settings.setText(kSectionLimit, QStringLiteral("maxln"), QStringLiteral("50"));
      settings.setText(kSectionLimit, QStringLiteral("maxcr"), QStringLiteral("many"));
      settings.setText(kSectionLimit, QStringLiteral("maxvg"), QStringLiteral("12"));
      settings.setText(kSectionLimit, QStringLiteral("maxgr"), QStringLiteral("lots"));
    }
    LimitRecord standard, record;
    SetDefault_Limit(standard);
    // Neither the stored 12 nor a zero, so the check below proves that the reading went on past
    // the bad maxcr and reached this limit.
    record.maxvg = 7;
    GetSetting_Limit(record, standard);
    QCOMPARE(record.maxln, 50);
    QCOMPARE(record.maxcr, 300);  // not read: the standard value, not 0 raised to the minimum
    QCOMPARE(record.maxvg, 12);   // read after it
    QCOMPARE(record.maxgr, standard.maxgr);
    // Two values are bad, maxcr and maxgr, but the reading reports only once.
    QCOMPARE(boxes.shown.size(), size_t(1));
    QCOMPARE(boxes.shown[0].text, QStringLiteral("実行時エラー：13\r\n型が一致しません。\r\n"
                                                 "発生場所：QX420 MODULE15/GetSetting_Limit"));
  }

  // A bad key in the settings must not turn the later limits into their
  // minimums, and OK must not save those: the dialog shows the standard
  // values, and OK as shown leaves the file as it is, so that the limits
  // read from it stay the standard ones.
  void okAfterABadKeyStoresTheStandardValues() {
    qxtest::MessageRecorder boxes;
    qxtest::TempSandbox temp;
    // Box 2 belongs to this key. Box 3, checked below, belongs to maxcr, which is read after it
    // and has to keep its standard 300.
    AppSettings().setText(kSectionLimit, QStringLiteral("maxen"), QStringLiteral("abc"));
    frmDataSize dialog;
    QCOMPARE(boxes.shown.size(), size_t(1));  // the error report of the reading
    QCOMPARE(dialog.txtDataSize(3)->text(), QStringLiteral("300"));
    QTest::mouseClick(dialog.cmdOK(), Qt::LeftButton);
    QCOMPARE(stored(QStringLiteral("maxcr")), QStringLiteral("<absent>"));
    // The bad text is still in the file, so the reading below meets it again and falls back to the
    // standard 100.
    QCOMPARE(stored(QStringLiteral("maxen")), QStringLiteral("abc"));
    LimitRecord standard, record;
    SetDefault_Limit(standard);
    GetSetting_Limit(record, standard);
    QCOMPARE(record.maxcr, 300);
    QCOMPARE(record.maxen, 100);
  }

  // Values above 1000 come down to 1000. 1001 tries the first value beyond the end and 5000 one
  // far beyond it.
  void tableCountsAreClampedToWhatTheLibraryAccepts() {
    {
      AppSettings settings;
      settings.setText(kSectionLimit, QStringLiteral("maxcl"), QStringLiteral("5000"));
      settings.setText(kSectionLimit, QStringLiteral("maxst"), QStringLiteral("1001"));
    }
    LimitRecord standard, record;
    SetDefault_Limit(standard);
    GetSetting_Limit(record, standard);
    QCOMPARE(record.maxcl, 1000);
    QCOMPARE(record.maxst, 1000);
  }

  // A settings file that cannot be written is an error, never "saved".
  void aFailedWriteIsReportedNotConfirmed() {
    qxtest::MessageRecorder boxes;
    qxtest::TempSandbox temp;
    // Leaves a directory where the settings file belongs, so that the write must fail.
    const QString file = qxtest::BlockSettingsFile();
    QVERIFY(!file.isEmpty());
    frmDataSize dialog;
    dialog.txtDataSize(1)->setText(QStringLiteral("120"));
    QTest::mouseClick(dialog.cmdOK(), Qt::LeftButton);
    // The error is the only box; a second one would be the message that the change takes effect
    // later.
    QCOMPARE(boxes.shown.size(), size_t(1));
    QVERIFY(boxes.shown[0].text.startsWith(QStringLiteral("実行時エラー：75\r\n")));
    QVERIFY(boxes.shown[0].text.endsWith(QStringLiteral("発生場所：QX420 MODULE15/SaveSetting_Limit")));
    // The failed write has not removed or replaced what stood in its way.
    QVERIFY(QFileInfo(file).isDir());
  }

  void guiLimitsFromTheStandardRecord() {
    LimitRecord record;
    SetDefault_Limit(record);
    // Computes the table sizes from the record and writes them to the global GUI state, where they
    // stay after this test.
    Public_Declare_Global(record);
    const GuiLimits& limits = guiState().limits;
    QCOMPARE(limits.viewItemCount, 412);
    QCOMPARE(int(limits.sectionRowCount), 31);
    QCOMPARE(limits.lineNameBufferLength, 500);
    QCOMPARE(limits.crossNameBufferLength, 1500);
    QCOMPARE(limits.crossListMax, 298);
    QCOMPARE(limits.haunchRowCount, 7);
    QCOMPARE(int(limits.subRowsPerItem), 302);
    // The standard 10 seconds of highlighting, in milliseconds.
    QCOMPARE(limits.highlightInterval, 10000);
    QCOMPARE(limits.maxst0, 4);
  }

  void switchesOfTheSettings() {
    AppSettings settings;
    QCOMPARE(settings.fileName(), sandbox_->path() + QStringLiteral("/QUIMBLEX/QUIMBLEX.ini"));
    const struct {
      const char* text;
      bool beginsYes;
      // The two readings differ. beginsYes looks at the first three letters as they stand, so "YES
      // please" passes and " yes" fails; isYes drops outer spaces and wants the whole word, so the
      // results are the other way round. Neither minds upper or lower case.
      bool isYes;
    } cases[] = {{"yes", true, true},     {"YES please", true, false}, {" yes", false, true},
                 {"Yes ", true, true},     {"no", false, false},       {"", false, false}};
    for (const auto& c : cases) {
      QCOMPARE(AppSettings::beginsYes(QString::fromLatin1(c.text)), c.beginsYes);
      QCOMPARE(AppSettings::isYes(QString::fromLatin1(c.text)), c.isYes);
    }
    // The key is absent, so the answer comes from the fallback "yes".
    QVERIFY(settings.switchBeginsYes(kSectionDxf, QStringLiteral("Polyline"), QStringLiteral("yes")));
    settings.setSwitch(kSectionTxtEditor, QStringLiteral("UseRows"), false);
    settings.setSwitch(kSectionTxtEditor, QStringLiteral("AtOnceDisplay"), true);
    QCOMPARE(settings.text(kSectionTxtEditor, QStringLiteral("UseRows")), QStringLiteral("No"));
    QCOMPARE(settings.text(kSectionTxtEditor, QStringLiteral("AtOnceDisplay")), QStringLiteral("Yes"));
    settings.setText(kSectionTxtEditor, QStringLiteral("lRows"), QStringLiteral("12.5x"));
    // Reads the number at the front and ignores the "x". The fallback of 50 is for a missing key,
    // not for a text like this.
    QCOMPARE(settings.wholeNumber(kSectionTxtEditor, QStringLiteral("lRows"), QStringLiteral("50")), 12);
    QCOMPARE(settings.number(kSectionTxtEditor, QStringLiteral("TopMargin"), QStringLiteral("20")), 20.0);
    settings.setText(kSectionRecentFiles, QStringLiteral("File1"), QStringLiteral("/data/a, b.QXA"));
    // Read through a second store, so the value has gone through the file. Its comma and space
    // must not split it into a list.
    QCOMPARE(AppSettings().text(kSectionRecentFiles, QStringLiteral("File1")), QStringLiteral("/data/a, b.QXA"));
  }

  // Ordinary lines read and write as QSettings has them, so that a file
  // written before reads the same: a value written by the store is the line
  // QSettings writes, and a line, as QSettings reads it (a list joined by
  // ", "), is what the store reads.
  void ordinaryLinesAsQSettingsHasThem() {
    // Values that need quoting or escaping in an ini file: outer spaces, commas, separators,
    // quotes, control characters, and text beyond ASCII.
    const QString written[] = {QStringLiteral("20"),         QString(),
                               QStringLiteral(" 20 "),       QStringLiteral("/data/a, b.QXA"),
                               QStringLiteral("x=y"),        QStringLiteral("semi;colon"),
                               QStringLiteral("quote\"d"),   QStringLiteral("back\\slash"),
                               QStringLiteral("tab\there"),  QStringLiteral("two\r\nlines"),
                               QStringLiteral("@at"),        QStringLiteral("\x01" "2"),
                               QStringLiteral("日本語のﾃﾞｰﾀ"), QStringLiteral("\U0001F600")};
    // A file of its own for each case: QSettings keeps the files it read.
    int n = 0;
    for (const QString& value : written) {
      const QString ours = sandbox_->path() + QStringLiteral("/ours%1.ini").arg(++n);
      // Takes the number just given to the other file, so the two names form a pair.
      const QString theirs = sandbox_->path() + QStringLiteral("/theirs%1.ini").arg(n);
      AppSettings(ours).setText(kSectionDxf, QStringLiteral("Key"), value);
      {
        // QSettings writes its file at the latest when it is destroyed, so the block has to end
        // before the file is read.
        QSettings qt(theirs, QSettings::IniFormat);
        qt.setValue(QStringLiteral("DXF/Key"), value);
      }
      QFile ourFile(ours), theirFile(theirs);
      QVERIFY(ourFile.open(QIODevice::ReadOnly) && theirFile.open(QIODevice::ReadOnly));
      QCOMPARE(ourFile.readAll(), theirFile.readAll());
      // The other direction: the store reads the file QSettings wrote and must return the original
      // value.
      QCOMPARE(AppSettings(theirs).text(kSectionDxf, QStringLiteral("Key"), QStringLiteral("<none>")), value);
    }
    const char* const lines[] = {"Key=20",          "Key = 20 ",        "Key=\"20\"",      "Key=\" 20 \" ",
                                 "Key=a, b",        "Key= a ,b ,",      "Key=\"a, b\"",    "Key=x ; note",
                                 "Key=\"x;y\"",     "Key=a\\tb",        "Key=\\x41\\102",  "Key=a\\ ",
                                 "Key=@@at",        "Key=\"a\"b c ",    "Key=",            "key=lower case",
                                 "Key=\xE6\x97\xA5\xE6\x9C\xAC"};
    for (const char* line : lines) {
      const QString path = sandbox_->path() + QStringLiteral("/line%1.ini").arg(++n);
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      // Written as raw bytes, so that spacing, quotes and escapes reach both readers just as they
      // stand in the table.
      file.write(QByteArray("[DXF]\n") + line + "\n");
      file.close();
      QSettings qt(path, QSettings::IniFormat);
      const QVariant value = qt.value(QStringLiteral("DXF/Key"));
      // QSettings turns an unquoted comma into a list: Key=a, b arrives as two items and is joined
      // to "a, b" again, while the quoted form is a single string from the start.
      const QString expected = value.typeId() == QMetaType::QStringList ? value.toStringList().join(QStringLiteral(", "))
                                                                         : value.toString();
      if (QByteArray(line).startsWith("key=")) {
        // QSettings tells the case of names apart; the store, as the
        // registry, does not.
        QCOMPARE(AppSettings(path).text(kSectionDxf, QStringLiteral("Key")), QStringLiteral("lower case"));
        // The comparison with QSettings is left out, since it finds no value under "Key" in this
        // file.
        continue;
      }
      QCOMPARE(AppSettings(path).text(kSectionDxf, QStringLiteral("Key"), QStringLiteral("<none>")), expected);
    }
  }

 private:
  // Filled by init and emptied by cleanup, so it is null outside a test function. Tests that need
  // files of their own put them under its path.
  std::unique_ptr<qxtest::SettingsSandbox> sandbox_;
};

QTEST_MAIN(TestLimits)
#include "test_limits.moc"
