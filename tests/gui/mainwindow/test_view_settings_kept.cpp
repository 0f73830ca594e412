// What the data set keeps of the plan view, driven through the real main
// window and library as a person drives them, with the automatic redraw
// (表示 › ｲﾒｰｼﾞﾋﾞｭｰ自動更新) on and off:
// - a data file opened and saved without a change, opened again on a fresh
//   library and saved, is the same file byte for byte (the frame read back
//   from its fifteen-digit entries moves nothing of the saved extent);
// - ｲﾒｰｼﾞﾋﾞｭｰの表示項目 shows every switch, size and prefix as the data set
//   stores it and as the view draws it; 確定 without a change stores nothing
//   and takes no step, and a change stores that item alone, in its general-
//   information entry and in its columns of the image-view flags.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QStringDecoder>
#include <QTimer>

#include <functional>

#include "all_forms.h"
#include "foundation/file_dialog.h"
#include "definition_session.h"
#include "gui_test_support.h"
#include "mainwindow/mdi_form1.h"
#include "planview/frm_main_w.h"
#include "viewtools/frm_hankei.h"

using namespace qxgui;

namespace {

struct Session : qxtest::DefinitionSession {
  explicit Session(bool redraw, const QString& dataFile = QString())
      : DefinitionSession(RegisterAllForms, dataFile) {
    setRedraw(redraw);
  }
  // A copy of `source` in the test's folder, writable.
  QString copyOf(const QString& source, const QString& name) const {
    const QString path = temp.path() + QLatin1Char('/') + name;
    QFile::remove(path);
    QFile::copy(source, path);
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    return path;
  }
  // 開く of `path`; false when the file was refused.
  bool open(const QString& path) {
    openFile(path);
    settle();
    return window->windowTitle().endsWith(QLatin1Char('[') + path + QLatin1Char(']'));
  }
};

// One item of the dialog: its box (Check1) or size (Combo1) or prefix text
// (Text1), its general-information key, and its bit of the image-view flags
// (0 for a size or a text).
struct Item {
  const char* name;
  enum { Box, Size, Prefix } kind;
  int index;
  const char* key;
  int32_t bit;
};
constexpr Item kItems[] = {
    {"ライン", Item::Box, 0, "DSPL", 0x1},
    {"ライン名", Item::Box, 1, "DSPLN", 0x2},
    {"クロス", Item::Box, 2, "DSPC", 0x10},
    {"クロス名", Item::Box, 3, "DSPCN", 0x20},
    {"非表示ライン", Item::Box, 4, "DSPHL", 0x4},
    {"非表示クロス", Item::Box, 5, "DSPHC", 0x40},
    {"要素区切りマーク", Item::Box, 6, "DSPKM", 0x1000},
    {"測線の区間距離マーク", Item::Box, 7, "DSPDM", 0x2000},
    {"測線の要素区切り旗揚げ", Item::Box, 8, "DSPFL", 0x4000},
    {"座標系マーク", Item::Box, 9, "DSPCO", 0x10000},
    {"ライン名接頭詞", Item::Box, 10, "PFXLF", 0x100},
    {"クロス名接頭詞", Item::Box, 11, "PFXCF", 0x200},
    {"測点番号", Item::Box, 12, "DSPSN", 0x20000},
    {"マーク直径", Item::Size, 0, "DSPKR", 0},
    {"区間距離マーク直径", Item::Size, 1, "DSPDR", 0},
    {"引出線長さ", Item::Size, 2, "DSPHI", 0},
    {"ライン名接頭詞の文字", Item::Prefix, 0, "PFXLN", 0},
    {"クロス名接頭詞の文字", Item::Prefix, 1, "PFXCN", 0},
};

// The value of a general-information entry of a saved file (from column 16,
// trailing blanks dropped); "(none)" without the entry.
QByteArray EntryOf(const QByteArray& file, const char* key) {
  const QByteArray head = "%GIF " + QByteArray(key).leftJustified(5, ' ');
  for (QByteArray line : file.split('\n')) {
    if (!line.startsWith(head)) continue;
    while (line.endsWith('\r') || line.endsWith(' ')) line.chop(1);
    return line.mid(15);
  }
  return "(none)";
}

// The image-view line of a saved file, from its flag word on.
QByteArray ImageViewLine(const QByteArray& file) {
  for (QByteArray line : file.split('\n'))
    if (line.startsWith("%ATOTIVF")) {
      while (line.endsWith('\r') || line.endsWith(' ')) line.chop(1);
      return line.mid(12);
    }
  return "(none)";
}

// The lines of two saves that differ, as "old -> new" (one line count).
QStringList ChangedLines(const QByteArray& a, const QByteArray& b) {
  const QList<QByteArray> x = a.split('\n'), y = b.split('\n');
  if (x.size() != y.size()) return {QStringLiteral("(%1 lines, then %2)").arg(x.size()).arg(y.size())};
  QStringList changed;
  for (qsizetype i = 0; i < x.size(); ++i)
    if (x[i] != y[i]) changed << QString::fromLatin1(x[i].trimmed() + " -> " + y[i].trimmed());
  return changed;
}

// What the dialog shows against what the save stores, one text per item
// that differs.
QStringList ShownAgainstStored(frm_hankei* dialog, const QByteArray& saved) {
  QStringList wrong;
  for (const Item& item : kItems) {
    const QByteArray stored = EntryOf(saved, item.key);
    QString shown;
    switch (item.kind) {
      case Item::Box: {
        const bool on = dialog->Check1[size_t(item.index)]->isChecked();
        if (on != (stored.toDouble() != 0)) shown = on ? QStringLiteral("ticked") : QStringLiteral("not ticked");
        break;
      }
      case Item::Size:
        if (dialog->Combo1[size_t(item.index)]->currentText().toDouble() != stored.toDouble())
          shown = dialog->Combo1[size_t(item.index)]->currentText();
        break;
      case Item::Prefix:
        if (dialog->Text1[size_t(item.index)]->text() != QStringDecoder("windows-31j")(stored).operator QString().trimmed())
          shown = QLatin1Char('"') + dialog->Text1[size_t(item.index)]->text() + QLatin1Char('"');
        break;
    }
    if (!shown.isEmpty())
      wrong << QString::fromUtf8(item.name) + QStringLiteral(" shown ") + shown + QStringLiteral(", stored ") +
                   QString::fromLatin1(stored);
  }
  return wrong;
}

// Every data file of the samples and of the tests.
QFileInfoList DataFiles() {
  QFileInfoList files;
  for (const QString& folder : {QStringLiteral(QX_TEST_DATA "/../../samples"), QStringLiteral(QX_TEST_DATA)})
    files << QDir(folder).entryInfoList({QStringLiteral("*.qxa"), QStringLiteral("*.QXA"), QStringLiteral("*.dat")},
                                        QDir::Files, QDir::Name);
  return files;
}

}  // namespace

class ViewSettingsKept : public QObject {
  Q_OBJECT

 private slots:
  // Each data file opened, 上書き保存 (A); opened again, which starts the
  // library afresh, and saved at once (B): B is A byte for byte.
  void aSavedFileReadsBackToItself_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("redraw");
    for (const QFileInfo& file : DataFiles())
      for (const bool redraw : {true, false})
        QTest::newRow(qPrintable(file.fileName() + (redraw ? QStringLiteral(" redraw on") : QStringLiteral(" redraw off"))))
            << file.filePath() << redraw;
  }
  void aSavedFileReadsBackToItself() {
    QFETCH(QString, source);
    QFETCH(bool, redraw);
    Session s(redraw);
    // A file written elsewhere may ask about itself (an old form): the
    // default answer.
    const QString path = s.copyOf(source, QStringLiteral("copy") + QFileInfo(source).suffix().prepend('.'));
    if (!s.open(path)) QSKIP("the program refuses this file");
    // An old data file is saved under a new name, as the file dialog gives it.
    const QString saved = s.temp.path() + QStringLiteral("/saved.qxa");
    const FileDialogHandler previous = SetFileDialogHandler([saved](const FileDialogRequest&, bool& readOnly) {
      readOnly = false;
      return saved;
    });
    const QByteArray first = s.saveFile();
    SetFileDialogHandler(previous);
    QVERIFY(!first.isEmpty());
    QVERIFY(s.open(s.window->DataFileName()));
    const QByteArray again = s.saveFile();
    QVERIFY2(again == first, qPrintable(qxtest::firstDifference(first, again)));
  }


  // Each data set opened and saved (A): ｲﾒｰｼﾞﾋﾞｭｰの表示項目 shows every
  // item as A stores it; 確定 as opened stores nothing and takes no step.
  // The fixture holds every item away from its default (the lines and
  // crosses shown, so that their names can be off); its second form has
  // lines and crosses off as well. The sample, saved once, stores the
  // distance marks and the flags off while its image-view flags have them
  // on (the sample holds neither, and the library's stand in): the view
  // draws neither, and the dialog shows neither.
  void displayItemsShowWhatTheDataSetStores_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QByteArrayList>("replaced");
    QTest::addColumn<bool>("savedOnce");
    QTest::addColumn<bool>("redraw");
    const QString fixture = qxtest::testData(QStringLiteral("view_switches_away_from_the_defaults.qxa"));
    const QByteArrayList hidden = {"%GIF DSPL     11.0", "%GIF DSPL     10.0", "%GIF DSPC     11.0",
                                   "%GIF DSPC     10.0", "00006355",           "00006344"};
    for (const bool redraw : {true, false}) {
      const char* on = redraw ? " redraw on" : " redraw off";
      QTest::newRow((std::string("every item away") + on).c_str()) << fixture << QByteArrayList() << false << redraw;
      QTest::newRow((std::string("lines and crosses off too") + on).c_str()) << fixture << hidden << false << redraw;
      QTest::newRow((std::string("sample saved once") + on).c_str())
          << qxtest::testData(QStringLiteral("../../samples/sample.QXA")) << QByteArrayList() << true << redraw;
    }
  }
  void displayItemsShowWhatTheDataSetStores() {
    QFETCH(QString, source);
    QFETCH(QByteArrayList, replaced);
    QFETCH(bool, savedOnce);
    QFETCH(bool, redraw);
    Session s(redraw);
    QByteArray bytes = qxtest::fileBytes(source);
    for (qsizetype i = 0; i + 1 < replaced.size(); i += 2) bytes.replace(replaced[i], replaced[i + 1]);
    const QString path = s.temp.path() + QStringLiteral("/items.qxa");
    QVERIFY(qxtest::writeFile(path, bytes));
    QVERIFY(s.open(path));
    if (savedOnce) {
      s.saveFile();
      QVERIFY(s.open(path));
    }
    const QByteArray opened = s.saveFile();
    // The items as the file gave them.
    for (const Item& item : kItems)
      if (bytes.contains("%GIF " + QByteArray(item.key).leftJustified(5, ' ')))
        QCOMPARE(EntryOf(opened, item.key), EntryOf(bytes, item.key));
    const int steps = s.snapshots();
    QStringList wrong;
    QVERIFY(s.withDisplayItems([&](frm_hankei* dialog) {
      wrong = ShownAgainstStored(dialog, opened);
      qxtest::clickOn(dialog->Command1[1]);
    }));
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
    QVERIFY2(s.saveFile() == opened, qPrintable(ChangedLines(opened, s.saveFile()).join(QStringLiteral("; "))));
    QCOMPARE(s.snapshots(), steps);
    QVERIFY(!s.undoOn());
    QVERIFY2(s.boxes.shown.empty(), qPrintable(s.boxes.texts().join('|')));
  }

  // One item of ｲﾒｰｼﾞﾋﾞｭｰの表示項目 changed, 確定: the save differs in that
  // item's entry and in its columns of the image-view flags alone (its bit of
  // the flag word, its size, its prefix text), by one step; 戻 and 進 give
  // back the saves before and after it. The sample saved once gets its
  // leader length from 50 to 60 and keeps its image-view flags' other bits.
  void oneItemChangedStoresItselfAlone_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("savedOnce");
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("redraw");
    const QString fixture = qxtest::testData(QStringLiteral("view_switches_away_from_the_defaults.qxa"));
    for (const bool redraw : {true, false}) {
      const QString on = redraw ? QStringLiteral(" redraw on") : QStringLiteral(" redraw off");
      for (int i = 0; i < int(std::size(kItems)); ++i) {
        const Item& item = kItems[i];
        const QString typed = item.kind == Item::Size ? QStringLiteral("5") : item.kind == Item::Prefix ? QStringLiteral("ZZ") : QString();
        QTest::newRow(qPrintable(QString::fromUtf8(item.name) + on)) << fixture << false << i << typed << redraw;
      }
      QTest::newRow(qPrintable(QStringLiteral("sample saved once, leader 60") + on))
          << qxtest::testData(QStringLiteral("../../samples/sample.QXA")) << true << 15 << QStringLiteral("60") << redraw;
    }
  }
  void oneItemChangedStoresItselfAlone() {
    QFETCH(QString, source);
    QFETCH(bool, savedOnce);
    QFETCH(int, item);
    QFETCH(QString, typed);
    QFETCH(bool, redraw);
    const Item& changed = kItems[item];
    Session s(redraw);
    const QString path = s.copyOf(source, QStringLiteral("items.qxa"));
    QVERIFY(s.open(path));
    if (savedOnce) {
      s.saveFile();
      QVERIFY(s.open(path));
    }
    const QByteArray before = s.saveFile();
    const int steps = s.snapshots();
    QVERIFY(s.withDisplayItems([&](frm_hankei* dialog) {
      switch (changed.kind) {
        case Item::Box: {
          // Clicked on its square, as a person ticks it (a box across two
          // columns has nothing to click at its middle).
          QCheckBox* box = dialog->Check1[size_t(changed.index)];
          QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
          break;
        }
        case Item::Size:
          dialog->Combo1[size_t(changed.index)]->setCurrentText(typed);
          break;
        case Item::Prefix:
          qxtest::typeInto(dialog->Text1[size_t(changed.index)], typed);
          break;
      }
      qxtest::clickOn(dialog->Command1[1]);
    }));
    const QByteArray after = s.saveFile();
    QVERIFY2(s.snapshots() == steps + 1, qPrintable(ChangedLines(before, after).join(QStringLiteral("; "))));
    // The item's entry, and the image-view line; nothing else.
    QStringList others = ChangedLines(before, after);
    others.removeIf([&](const QString& line) {
      return line.startsWith(QStringLiteral("%GIF ") + QString::fromLatin1(changed.key).leftJustified(5, QLatin1Char(' '))) ||
             line.startsWith(QStringLiteral("%ATOTIVF"));
    });
    QVERIFY2(others.isEmpty(), qPrintable(others.join(QStringLiteral("; "))));
    QVERIFY2(EntryOf(after, changed.key) != EntryOf(before, changed.key), qPrintable(QString::fromLatin1(EntryOf(after, changed.key))));
    // The image-view line: the flag word (8), two prefixes (10 each), three
    // sizes (10 each); only the item's own columns differ.
    const QByteArray x = ImageViewLine(before).leftJustified(58, ' '), y = ImageViewLine(after).leftJustified(58, ' ');
    const int32_t flipped = x.left(8).toInt(nullptr, 16) ^ y.left(8).toInt(nullptr, 16);
    QCOMPARE(flipped, changed.bit);
    for (int field = 0; field < 5; ++field) {
      const qsizetype from = 8 + 10 * field;
      const bool own = (changed.kind == Item::Prefix && field == changed.index) ||
                       (changed.kind == Item::Size && field == 2 + changed.index);
      if (own) continue;
      QVERIFY2(x.mid(from, 10) == y.mid(from, 10), qPrintable(QStringLiteral("field %1: ").arg(field) +
                                                              QString::fromLatin1(x) + QStringLiteral(" -> ") +
                                                              QString::fromLatin1(y)));
    }
    // 戻 and 進.
    s.undo();
    QVERIFY2(s.saveFile() == before, qPrintable(ChangedLines(before, s.saveFile()).join(QStringLiteral("; "))));
    s.redo();
    QVERIFY2(s.saveFile() == after, qPrintable(ChangedLines(after, s.saveFile()).join(QStringLiteral("; "))));
    QVERIFY2(s.boxes.shown.empty(), qPrintable(s.boxes.texts().join('|')));
  }

  // The main window resized after the opening, 上書き保存 (S0); the only
  // line deleted from the tree (S1); 戻 gives back S0 byte for byte, the
  // fit made at the opening included, and 進 gives back S1, twice over.
  void undoAfterAResizeGivesBackTheSaves_data() {
    QTest::addColumn<bool>("redraw");
    QTest::newRow("redraw on") << true;
    QTest::newRow("redraw off") << false;
  }
  void undoAfterAResizeGivesBackTheSaves() {
    QFETCH(bool, redraw);
    Session s(redraw);
    QVERIFY(s.open(s.copyOf(qxtest::testData(QStringLiteral("one_line.qxa")), QStringLiteral("one_line.qxa"))));
    s.window->resize(s.window->width() + 240, s.window->height() + 130);
    QApplication::processEvents();
    const QByteArray before = s.saveFile();
    s.boxes.answers.push_back(MsgAnswer::Yes);
    QVERIFY(s.treeCommand(QStringLiteral("A1"), "TreeRClick_del"));
    s.boxes.clear();
    const QByteArray after = s.saveFile();
    QVERIFY(!after.contains("LINI A1 "));
    for (int round = 0; round < 2; ++round) {
      s.undoButton();
      const QByteArray undone = s.saveFile();
      QVERIFY2(undone == before, qPrintable(QStringLiteral("戻 ") + ChangedLines(before, undone).join(QStringLiteral("; "))));
      s.redoButton();
      const QByteArray redone = s.saveFile();
      QVERIFY2(redone == after, qPrintable(QStringLiteral("進 ") + ChangedLines(after, redone).join(QStringLiteral("; "))));
    }
    QVERIFY2(s.boxes.shown.empty(), qPrintable(s.boxes.texts().join('|')));
  }

  // A data file opened with the main window at one size and saved (A);
  // opened in a fresh program whose main window has another size, and
  // saved at once (B): B is A byte for byte, though the view shows the
  // stored window at the scale the new size gives it.
  void aSaveReadsBackAtAnotherWindowSize_data() {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QSize>("first");
    QTest::addColumn<QSize>("second");
    QTest::addColumn<bool>("redraw");
    const struct {
      const char* fixture;
      QSize first, second;
    } cases[] = {
        {"one_line.qxa", {900, 700}, {1300, 760}},
        {"one_line.qxa", {1300, 900}, {800, 640}},
        {"table_place_of_the_basic_block.qxa", {1000, 800}, {1240, 660}},
    };
    for (const auto& c : cases)
      for (const bool redraw : {true, false})
        QTest::newRow(qPrintable(QStringLiteral("%1 %2x%3 then %4x%5 redraw %6")
                                     .arg(QLatin1String(c.fixture))
                                     .arg(c.first.width())
                                     .arg(c.first.height())
                                     .arg(c.second.width())
                                     .arg(c.second.height())
                                     .arg(redraw ? QStringLiteral("on") : QStringLiteral("off"))))
            << QString::fromLatin1(c.fixture) << c.first << c.second << redraw;
  }
  void aSaveReadsBackAtAnotherWindowSize() {
    QFETCH(QString, fixture);
    QFETCH(QSize, first);
    QFETCH(QSize, second);
    QFETCH(bool, redraw);
    QTemporaryDir folder;
    const QString path = folder.path() + QLatin1Char('/') + fixture;
    QVERIFY(QFile::copy(qxtest::testData(fixture), path));
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    // The window sized before the opening, the save at once, the same
    // after ｲﾒｰｼﾞﾋﾞｭｰ更新; then, where asked, ｲﾒｰｼﾞﾋﾞｭｰ全図表示 and the save
    // after it.
    const auto openAndSave = [&](const QSize& size, QString& caption, QByteArray* afterWholeView) {
      Session s(redraw);
      s.window->resize(size);
      QApplication::processEvents();
      if (!s.open(path)) return QByteArray();
      if (auto* view = frmMainW::instance()) caption = view->windowTitle();
      const QByteArray saved = s.saveFile();
      // A redraw without a change is a look: it stores nothing.
      s.window->menuItem(QStringLiteral("mnuredraw"))->trigger();
      s.settle();
      if (s.saveFile() != saved) return QByteArray("redraw: " + ChangedLines(saved, s.saveFile()).join(QStringLiteral("; ")).toUtf8());
      if (afterWholeView) {
        s.window->menuItem(QStringLiteral("mnu_allimvdisplay"))->trigger();
        s.settle();
        *afterWholeView = s.saveFile();
      }
      if (!s.boxes.shown.empty()) return QByteArray("boxes: " + s.boxes.texts().join('|').toUtf8());
      return saved;
    };
    QString shownFirst, shownSecond;
    QByteArray wholeView;
    const QByteArray a = openAndSave(first, shownFirst, nullptr);
    QVERIFY(a.contains("%GIF 13 "));
    const QByteArray b = openAndSave(second, shownSecond, &wholeView);
    QVERIFY2(b == a, qPrintable(ChangedLines(a, b).join(QStringLiteral("; "))));
    // The view still fits the stored window into the picture it has, and
    // the whole drawing fitted anew at this size is stored as it is shown.
    if (redraw) QVERIFY2(shownFirst != shownSecond, qPrintable(shownFirst));
    QVERIFY2(EntryOf(wholeView, "13") != EntryOf(a, "13"), EntryOf(wholeView, "13").constData());
  }
};

QTEST_MAIN(ViewSettingsKept)
#include "test_view_settings_kept.moc"
