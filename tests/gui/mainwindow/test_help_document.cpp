// "索引..." of the help menu opens the help document installed beside the
// program: the guide from plan alignment to lists and drawings, in Japanese.
#include <QAction>
#include <QDesktopServices>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPair>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <cmath>
#include <map>
#include <memory>

#include "bridgelength/frm_block_select.h"
#include "foundation/byte_text.h"
#include "foundation/frm_data_size.h"
#include "foundation/library_binding.h"
#include "foundation/messages.h"
#include "foundation/settings.h"
#include "leveling/leveling_conditions.h"
#include "gui_test_support.h"
#include "mainwindow/mdi_form1.h"

using namespace qxgui;

namespace {

QString GuidePath() { return QCoreApplication::applicationDirPath() + QStringLiteral("/QX420.pdf"); }

QString WithoutBlanks(QString text) {
  text.remove(QRegularExpression(QStringLiteral("\\s")));
  return text;
}

// The text of each page of a PDF as the reader gives it, in the order the
// page draws it (so that the lines of a table cell come one after the other).
QStringList PageTexts(const QString& pdf) {
  QStringList pages;
  for (int page = 1; page <= qxtest::pdfPageCount(pdf); ++page) {
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                               QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                               QString::number(page), pdf, QStringLiteral("-")});
    reader.waitForFinished(30000);
    pages << QString::fromUtf8(reader.readAllStandardOutput());
  }
  return pages;
}

// The rows of the Markdown tables of a text, each as its cells' texts.
QList<QStringList> TableRows(const QString& markdown) {
  QList<QStringList> rows;
  for (const QString& line : markdown.split(QLatin1Char('\n'))) {
    const QString row = line.trimmed();
    if (!row.startsWith(QLatin1Char('|')) || row.startsWith(QStringLiteral("|---"))) continue;
    QStringList cells = row.mid(1, row.size() - 2).split(QLatin1Char('|'));
    for (QString& cell : cells) cell = cell.trimmed();
    rows << cells;
  }
  return rows;
}

// The table rows not printed whole on one page: each a row's first cell.
QStringList RowsNotOnOnePage(const QList<QStringList>& rows, const QStringList& pages) {
  QStringList split;
  for (const QStringList& row : rows) {
    bool whole = false;
    for (const QString& page : pages) {
      const QString text = WithoutBlanks(page);
      whole = std::all_of(row.begin(), row.end(),
                          [&text](const QString& cell) { return text.contains(WithoutBlanks(cell)); });
      if (whole) break;
    }
    if (!whole) split << row.front();
  }
  return split;
}

// Each heading of a Markdown text with the first words of what follows it
// (a paragraph, a list item, a table's first cell, or the next heading),
// without blanks and marks.
QList<QPair<QString, QString>> HeadingsAndWhatFollows(const QString& markdown) {
  QList<QPair<QString, QString>> found;
  const QStringList lines = markdown.split(QLatin1Char('\n'));
  for (qsizetype i = 0; i < lines.size(); ++i) {
    if (!lines[i].startsWith(QLatin1Char('#'))) continue;
    const QString heading = lines[i].section(QLatin1Char(' '), 1).trimmed();
    qsizetype j = i + 1;
    while (j < lines.size() && lines[j].trimmed().isEmpty()) ++j;
    if (j == lines.size()) continue;
    QString next = lines[j].trimmed();
    next.remove(QRegularExpression(QStringLiteral("^(#+ |- |\\d+\\. |\\| )")));
    next.remove(QStringLiteral("**"));
    next.remove(QLatin1Char('|'));
    found << qMakePair(heading, WithoutBlanks(next).left(6));
  }
  return found;
}

// The headings that a page shows without the first words of the text they
// head after them: each as the heading and its page, from 1.
QStringList HeadingsLeftAlone(const QList<QPair<QString, QString>>& headings, const QStringList& pages) {
  QStringList alone;
  for (const auto& [heading, follows] : headings) {
    bool found = false;
    for (qsizetype page = 0; page < pages.size() && !found; ++page) {
      const QStringList lines = pages[page].split(QLatin1Char('\n'));
      for (qsizetype line = 0; line < lines.size() && !found; ++line) {
        if (lines[line].trimmed() != heading) continue;
        found = true;
        if (!WithoutBlanks(lines.mid(line + 1).join(QString())).contains(follows))
          alone << QStringLiteral("%1 (page %2)").arg(heading).arg(page + 1);
      }
    }
    if (!found) alone << heading + QStringLiteral(" (not found)");
  }
  return alone;
}

// The help tool run on a Markdown text: the pages' texts.
QStringList LaidOut(const QString& markdown, const QTemporaryDir& folder) {
  const QString md = folder.filePath(QStringLiteral("laid_out.md"));
  const QString pdf = folder.filePath(QStringLiteral("laid_out.pdf"));
  QFile file(md);
  if (!file.open(QIODevice::WriteOnly)) return {};
  file.write(markdown.toUtf8());
  file.close();
  QProcess tool;
  tool.start(QStringLiteral(QX_HELP_TOOL), {md, pdf});
  if (!tool.waitForFinished(60000) || tool.exitCode() != 0) return {};
  return PageTexts(pdf);
}

// The guide's text as a reader's search sees it, without blanks: with the
// reader, without the number at each page's foot, so that a sentence runs
// on over a page break as its text does.
QString GuideText() {
  if (!qxtest::pdfReaderInstalled()) return WithoutBlanks(qxtest::pdfText(GuidePath()));
  const std::vector<qxtest::PdfWord> words = qxtest::pdfWords(GuidePath());
  // The lowest word of each page.
  std::map<int, const qxtest::PdfWord*> lowest;
  for (const qxtest::PdfWord& word : words) {
    const qxtest::PdfWord*& low = lowest[word.page];
    if (!low || word.box.top() > low->box.top()) low = &word;
  }
  QString text;
  for (const qxtest::PdfWord& word : words)
    if (&word != lowest[word.page] || word.text != QString::number(word.page)) text += word.text;
  return WithoutBlanks(text);
}

QString GuideSource() {
  QFile source(QStringLiteral(QX_TEST_DATA "/../../resources/help/QX420.md"));
  return source.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(source.readAll()) : QString();
}

}  // namespace

// Takes the documents the program asks the desktop to open.
// The program started, its library with it; null when it did not start.
std::unique_ptr<MDIForm1> StartedProgram() {
  QString failure;
  if (!BindLibrary(QCoreApplication::applicationDirPath(), failure)) return nullptr;
  auto window = std::make_unique<MDIForm1>();
  if (!window->Load()) return nullptr;
  return window;
}

class OpenedDocuments : public QObject {
  Q_OBJECT

 public:
  QList<QUrl> urls;

 public slots:
  void open(const QUrl& url) { urls << url; }
};

class TestHelpDocument : public QObject {
  Q_OBJECT

 private slots:
  // The settings file the program uses, named before any test points the
  // settings elsewhere.
  void initTestCase() { settingsFile_ = AppSettings().fileName(); }

  void theIndexOpensTheGuide() {
    qxtest::SettingsSandbox settings;
    qxtest::TempSandbox temp;
    qxtest::MessageRecorder boxes;
    OpenedDocuments opened;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "open");
    QString failure;
    QVERIFY2(BindLibrary(QCoreApplication::applicationDirPath(), failure), qPrintable(failure));
    auto window = std::make_unique<MDIForm1>();
    QVERIFY(window->Load());
    window->menuItem(QStringLiteral("mnuAboutIdx"))->trigger();
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QVERIFY2(boxes.shown.empty(), qPrintable(boxes.texts().join(QLatin1Char('|'))));
    QCOMPARE(opened.urls.size(), 1);
    const QString path = opened.urls.front().toLocalFile();
    QCOMPARE(QFileInfo(path).absoluteFilePath(),
             QFileInfo(QCoreApplication::applicationDirPath() + QStringLiteral("/QX420.pdf")).absoluteFilePath());
    // What the reader sees: the order of work, the windows and what they
    // store, the data file and the settings, in Japanese.
    QVERIFY(qxtest::pdfPageCount(path) >= 2);
    // The guide's headings are set in a second font, whose glyph numbers the
    // plain text-layer reading would mix up with the body's: the reader's
    // text where it is installed.
    const QString text = qxtest::pdfReaderInstalled() ? qxtest::pdfReadText(path) : qxtest::pdfText(path);
    for (const char* words : {"作業の順序", "縦断線形", "横断グループ", "DXFﾌｧｲﾙ作成", "ウィンドウ", "保存",
                              "データファイル", "設定", "qxregied"})
      QVERIFY2(text.contains(QString::fromUtf8(words)), words);
    window->close();
  }

  // A reader's search finds every heading of the guide as its text writes
  // it: the text layer gives the kanji drawn (手, 入, 長, not the radicals of
  // the same shape), "・" and the digits of "Ver.4.20".
  void everyHeadingReadsAsWritten() {
    if (!qxtest::pdfReaderInstalled()) QSKIP("pdftotext is not installed");
    QFile source(QStringLiteral(QX_TEST_DATA "/../../resources/help/QX420.md"));
    QVERIFY(source.open(QIODevice::ReadOnly | QIODevice::Text));
    QStringList headings;
    for (const QString& line : QString::fromUtf8(source.readAll()).split(QLatin1Char('\n')))
      if (line.startsWith(QLatin1Char('#'))) headings << line.section(QLatin1Char(' '), 1).trimmed();
    QVERIFY(headings.size() >= 5);
    QVERIFY(headings.contains(QStringLiteral("QUIMBLEX Ver.4.20 操作の手引き")));
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                               QCoreApplication::applicationDirPath() + QStringLiteral("/QX420.pdf"),
                                               QStringLiteral("-")});
    QVERIFY(reader.waitForFinished(30000));
    const QString text = QString::fromUtf8(reader.readAllStandardOutput());
    for (const QString& heading : headings) QVERIFY2(text.contains(heading), qPrintable(heading));
  }

  // No table row runs over a page break: every row is printed whole on one
  // page, in the guide and in a table long enough to meet many page breaks
  // with rows of two and three lines.
  void tableRowsStayWhole() {
    if (!qxtest::pdfReaderInstalled()) QSKIP("pdftotext is not installed");
    QFile source(QStringLiteral(QX_TEST_DATA "/../../resources/help/QX420.md"));
    QVERIFY(source.open(QIODevice::ReadOnly | QIODevice::Text));
    const QList<QStringList> guideRows = TableRows(QString::fromUtf8(source.readAll()));
    QVERIFY(guideRows.size() >= 10);
    QCOMPARE(RowsNotOnOnePage(guideRows, PageTexts(GuidePath())), QStringList());

    QTemporaryDir folder;
    QString markdown = QStringLiteral("# 長い表\n\n| 項目 | 説明 |\n|---|---|\n");
    for (int row = 1; row <= 80; ++row)
      markdown += QStringLiteral("| 第%1行の項目、折り返して二行になる長さの名前 | 第%1行の説明、欄の幅より長いので三行に折り返される説明の文、最後の行 |\n")
                      .arg(row, 2, 10, QLatin1Char('0'));
    const QString md = folder.filePath(QStringLiteral("long.md"));
    const QString pdf = folder.filePath(QStringLiteral("long.pdf"));
    QFile file(md);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(markdown.toUtf8());
    file.close();
    QProcess tool;
    tool.start(QStringLiteral(QX_HELP_TOOL), {md, pdf});
    QVERIFY(tool.waitForFinished(60000));
    QCOMPARE(tool.exitCode(), 0);
    const QStringList pages = PageTexts(pdf);
    QVERIFY(pages.size() >= 3);
    QCOMPARE(RowsNotOnOnePage(TableRows(markdown), pages), QStringList());
  }

  // No heading stands last on a page: each is printed on the page of the
  // text it heads, with the first words of that text after it, in the
  // guide and in a document whose headings of two levels (one after the
  // other too, and over tables) meet many page breaks.
  void headingsStayWithTheirText() {
    if (!qxtest::pdfReaderInstalled()) QSKIP("pdftotext is not installed");
    const QString guide = GuideSource();
    const QList<QPair<QString, QString>> guideHeadings = HeadingsAndWhatFollows(guide);
    QVERIFY(guideHeadings.size() >= 10);
    QCOMPARE(HeadingsLeftAlone(guideHeadings, PageTexts(GuidePath())), QStringList());

    QString markdown = QStringLiteral("# 見出しの試験\n\n");
    for (int section = 1; section <= 60; ++section) {
      markdown += QStringLiteral("## 第%1節の見出し\n\n").arg(section);
      if (section % 4 == 0) markdown += QStringLiteral("### 第%1節の小見出し\n\n").arg(section);
      if (section % 7 == 0) {
        markdown += QStringLiteral("| 第%1節の表 | 説明 |\n|---|---|\n| 項目 | 一行の説明 |\n\n").arg(section);
        continue;
      }
      QString paragraph = QStringLiteral("第%1節の本文。").arg(section);
      for (int sentence = 0; sentence < (section * 7) % 11 + 1; ++sentence)
        paragraph += QStringLiteral("行の長さを変えるための文で、見出しの位置がページの中で少しずつずれるようにします。");
      markdown += paragraph + QStringLiteral("\n\n");
    }
    QTemporaryDir folder;
    const QStringList pages = LaidOut(markdown, folder);
    QVERIFY(pages.size() >= 5);
    QCOMPARE(HeadingsLeftAlone(HeadingsAndWhatFollows(markdown), pages), QStringList());
  }

  // The guide says what the heights wizard's "完了" leaves to the group
  // list, and which click lists a line or cross in "ｸﾘｯｸ選択".
  void theGuideSaysWhereAnEditIsStored() {
    const QString guide = GuideText();
    for (const char* words :
         {"グループの設定ウィンドウで「完了」を押しても、高さはまだデータに保存されません。戻った「横断ｸﾞﾙｰﾌﾟ設定」"
          "のウィンドウで「確定」を押すと保存されます。",
          "イメージビューで描かれたライン・クロスの線の上かその近くをクリックすると「ｸﾘｯｸ選択」のウィンドウが開き",
          "クロスの名前の文字がクロスの端より外にあるとき、その文字をクリックしてもそのクロスは一覧されません。"})
      QVERIFY2(guide.contains(WithoutBlanks(QString::fromUtf8(words))), words);
  }

  // The guide names the settings file the program uses, shared by QX420V
  // and qxregied, and says that what is written into it by hand stays.
  void theGuideSaysWhereTheSettingsAre() {
    const QByteArray configHome = qgetenv("XDG_CONFIG_HOME");
    const QString guide = GuideText();
    const QString defaultPath = QStringLiteral("~/.config/QUIMBLEX/QUIMBLEX.ini");
    const QString configPath = QStringLiteral("$XDG_CONFIG_HOME/QUIMBLEX/QUIMBLEX.ini");
    QVERIFY2(guide.contains(defaultPath), qPrintable(defaultPath));
    QVERIFY2(guide.contains(configPath), qPrintable(configPath));
    // The path in the guide is the program's, as the environment names it.
    if (configHome.isEmpty())
      QCOMPARE(settingsFile_, QDir::homePath() + defaultPath.mid(1));
    else
      QCOMPARE(settingsFile_, QString::fromLocal8Bit(configHome) + configPath.mid(int(qstrlen("$XDG_CONFIG_HOME"))));
    for (const char* words : {"QX420V と設定エディタ qxregied は同じ設定ファイルを使います。",
                              "手で書き加えた行、コメント（; または # で始まる行）、読めない行、プログラムの知らないキーは、"
                              "どちらのプログラムが設定を保存しても、書いたとおりに残ります。"})
      QVERIFY2(guide.contains(WithoutBlanks(QString::fromUtf8(words))), words);

    // As it says: a file written by hand keeps its comments of both kinds,
    // its unknown key and its unreadable line when the program saves a
    // setting, and reads no key from a comment.
    qxtest::SettingsSandbox settings;
    const QByteArray byHand = "; written by hand\n[DXF]\n# TxtHeight=9\nMyOwnKey=7\nno value here\n";
    {
      QFile file(AppSettings().fileName());
      QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(byHand);
    }
    {
      AppSettings written;
      QCOMPARE(written.text(kSectionDxf, QStringLiteral("TxtHeight"), QStringLiteral("none")), QStringLiteral("none"));
      written.setText(kSectionDxf, QStringLiteral("TxtHeight"), QStringLiteral("3.5"));
    }
    QFile file(AppSettings().fileName());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    for (const char* line : {"; written by hand\n", "\n# TxtHeight=9\n", "\nMyOwnKey=7\n", "\nno value here\n", "\nTxtHeight=3.5"})
      QVERIFY2(saved.contains(line), saved.constData());
  }

  // The guide says where pattern templates go, and that none comes with the
  // program: the chooser lists nothing until one is put there.
  void theGuideSaysWhereThePatternTemplatesGo() {
    const QString guide = GuideText();
    for (const char* words : {"プログラムと同じフォルダにある pattern フォルダの *.ptn ファイルです。",
                              "雛形はプログラムに付いていません。",
                              "*.ptn ファイルを置くまで、「パターンの選択」のウィンドウには何も表示されません。"})
      QVERIFY2(guide.contains(WithoutBlanks(QString::fromUtf8(words))), words);
    QVERIFY(QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/pattern"))
                .entryList({QStringLiteral("*.ptn")}, QDir::Files)
                .isEmpty());
  }

  // The guide says what the bridge-length program is for and how it is
  // started, in the words of the box the alignment program shows.
  void theGuideSaysHowTheBridgeLengthProgramStarts() {
    const QString guide = GuideText();
    const QString firstLine = BridgeLengthProgramNote().section(QStringLiteral("\r\n"), 0, 0);
    QVERIFY2(guide.contains(WithoutBlanks(firstLine)), qPrintable(firstLine));
    for (const char* words : {"4. 橋長決定プログラム",
                              "橋長決定プログラムは、道路のラインと河川のラインから橋台の位置を求め、橋長と桁方向長を決めるためのプログラムです。",
                              "環境変数 QUIMBLEX_PROGRAM_MODE に 2 を設定して起動すると橋長決定プログラムになります。",
                              "QUIMBLEX_PROGRAM_MODE=2 ./QX420V"})
      QVERIFY2(guide.contains(WithoutBlanks(QString::fromUtf8(words))), words);
  }

  // The guide explains what a new engineer met without it: where the
  // stations of an independent line start (NO. is the element at whose end
  // the origin lies, 0 the start of the line) and the kinds of break, how a
  // spare calculation is asked for by hand, and that the exchange import
  // wants the survey system and reads cw and ccw as the turn of a curve.
  // The break kinds and the boxes are quoted as the program shows them.
  void theGuideExplainsStationsSpareCalculationsAndTheImport() {
    const QString guide = GuideText();
    for (const char* words :
         {"5. 独立ﾗｲﾝの測点", "原点は、その要素の終点に置かれます。0 はラインの始点です。",
          "原点の測点は「測点番号 × 区間距離 ＋ 単距離」になります。", "|区間距離|≦|単距離|は無効です。",
          "測点重複区間では起点側から見た測点を優先する", "測点重複区間では終点側から見た測点を優先する",
          "全て起点側から見た測点で入力する", "全て終点側から見た測点で入力する",
          "6. 予備計算（YOBI カード）", "1～5 桁目が「YOBI 」、6～10 桁目に種類の番号", "YOBI     2",
          "7. 道路中心線形データの読み込み", "道路中心線形データを読み込むには、測量座標系に変更する必要があります。",
          "座標系を変更するとﾗｲﾝ情報ﾃﾞｰﾀも初期化されます。", "「はい」と答えると入力済みのラインのデータが消えます。",
          "cw（時計回り）は進行方向に向かって右に曲がる曲線で、半径はマイナスになります。",
          "ccw（反時計回り）は左に曲がる曲線で、半径はプラスになります。"})
      QVERIFY2(guide.contains(WithoutBlanks(QString::fromUtf8(words))), words);
  }

  // The guide explains what a newcomer could not find out without trying:
  // that with the boundaries of the groups open the first group tried takes
  // every point, what closing a boundary and 横断グループ割当 do; the rows of
  // the ＩＰ摺付 grid, its first column and what ﾊﾟﾗﾒｰﾀ1 is for each kind of
  // transition; the stages, shift lengths and the zero-width pairs of a new
  // 拡幅ﾗｲﾝ by change sections; that 測点拡張設定 is stored by 独立ﾗｲﾝ's 確定
  // and given up by its 取消 (not stored by its own 確定); and the 設定
  // button of 橋長決定. The texts the program shows are quoted as it shows them.
  void theGuideExplainsGroupsIpFittingWideningAndTheExtension() {
    const QString guide = GuideText();
    for (const char* words :
         {"8. 横断グループの境界と割当",
          "最初に試すのは、「出力範囲選択...」の「横断グループ割当」でそのラインに割り当てたグループです。",
          "最初に試すグループがすべての点の高さを決め、2 番目のグループの勾配は使われません。",
          "「左の境界を閉じる」にチェックを付けると、グループのいちばん左のラインより左にある点は、そのグループでは求めず、"
          "次のグループに回します。",
          "「移動>>」「<<移動」でラインを別のグループに移し",
          "9. ＩＰ摺付の表", "1 列目はラインの始点、データを入力した最後の列は終点",
          "ｸﾛｿｲﾄﾞ — クロソイドのパラメータ A です。",
          "3次(曲線長入力)・正弦逓減(曲線長入力) — 緩和曲線の曲線長 L です。",
          "3次(接線長入力)・正弦逓減(接線長入力) — 緩和曲線の接線長（接線方向に測った長さ）TL です。",
          "10. 拡幅ﾗｲﾝ（変化区間）", "段 W と段 C", "シフト長 Sw・Sc",
          "上の行は要素の始点から区間の始まりまでの距離、下の行は区間の終わりから要素の終点までの距離です。",
          "拡幅量とシフト長が 0 の「１次」の組が表示されます。これは拡幅のない区間として、そのまま「確定」すると保存されます。",
          "データに保存されるのは、独立ﾗｲﾝのウィンドウで「確定」を押したときです。",
          "独立ﾗｲﾝのウィンドウを「取消」（または閉じるボタン）で閉じると、測点拡張設定で「確定」した入力も捨てられます。",
          "11. 橋長決定の「設定」ボタン", "はい」で「独立ﾗｲﾝ」、「いいえ」で「拡幅ﾗｲﾝ（変化点による設定）」のウィンドウが開きます。"})
      QVERIFY2(guide.contains(WithoutBlanks(QString::fromUtf8(words))), words);
    // Its own 確定 does not store: the guide no longer says so.
    QVERIFY(!guide.contains(WithoutBlanks(QStringLiteral("「確定」で保存され、「取消」では何も保存されません。"))));
  }

  // The guide explains what a newcomer could not find out without trying:
  // the types of the haunch height grid; how 1ﾗｲﾝ上@割 takes its names and
  // that the count beside ＠割数 shows when its box is left, by Tab too;
  // when the slope page's button can be pressed; that the bridge result
  // sheet saves as PDF only; and what 測点拡張設定 answers on stations just
  // ticked, whose boxes show 0. Texts quoted as shown.
  void theGuideExplainsHaunchHeightsDivisionSlopesAndTheSheet() {
    const QString guide = GuideText();
    for (const char* words :
         {"12. ﾊﾝﾁ高の表", "一定 — ライン全体で 1 つのハンチ高です。最初のクロスの列にだけ入力します。",
          "変化 — 出力範囲のクロスごとに 1 つずつハンチ高を入力します。", "なし — そのラインにはハンチ高を付けません。",
          "13. 1ﾗｲﾝ上@割", "名前を 1 つ入力して「入力」を押すと、名前が一覧に加わります。これを N − 1 回くり返します。",
          "その欄から移ると、その右の「個設定」の数が N − 1（作るクロスの数）を表示します。",
          "Tab キーで次の「確定」ボタンに移っても表示されます。",
          "設定ｸﾛｽ名は、（＠割数－１）個分だけ入力してください。", "14. 高さの「勾配、立ち上り」のページ",
          "区間の絵の下の ▲ が設定する区間を示します。", "結果一覧表のページは PDF ファイルにだけ保存できます",
          "測点のないラインで「測点設定」にチェックを付けたばかりのときは、区間距離と単距離が 0（新しいラインでは空）なので、"
          "「|区間距離|≦|単距離|は無効です。」と出ます"})
      QVERIFY2(guide.contains(WithoutBlanks(QString::fromUtf8(words))), words);
    // What the program does not do: the guide no longer says it.
    for (const char* words : {"Tab キーでは次の「確定」ボタンに移るので、数は空のままです", "区間距離が空のままなら"})
      QVERIFY2(!guide.contains(WithoutBlanks(QString::fromUtf8(words))), words);
  }

  // The guide explains what a newcomer met without it: how a bent girder
  // line comes about (its cards in a data file, as the test road's bent
  // line has them) and that no window adds an element; how the haunch grid
  // opens, its 全ﾗｲﾝ row, and that 変化 runs the girder top straight between
  // its change points and on beyond them; which cards the bridge-length
  // program reads; that 縦断線形 takes its line by a double-click; and the
  // leveling values, ranges and the ten methods, one table row each in the
  // order of the dialog's list. Texts quoted as the program shows them.
  void theGuideExplainsBentLinesHaunchChangesCardsProfilesAndLeveling() {
    const QString guide = GuideText();
    for (const char* words :
         {"15. 均しｺﾝｸﾘｰﾄ厚の計算", "16. 折れ桁のライン",
          "折れ桁のラインは、いくつかの直線の要素をつないだ追加ラインです。ウィンドウでは作れず、要素を加えることもできません。",
          "66～70 桁目に要素の始まりのクロス、71～75 桁目に終わりのクロス", "折れ桁の要素の範囲を入力して下さい。",
          "「ハンチ設定のないラインは表示しない」と「ハンチ設定に用いていないクロスは表示しない」にチェックが付いて開きます。",
          "ラインの行の下に「全ﾗｲﾝ」の行があります。", "変化点の間の桁の天端は直線で結ばれます。",
          "最初の変化点より前と最後の変化点より後では、最初と最後の区間の直線がそのまま延ばされます。",
          "入力した値よりずっと大きく（または小さく）なることがあります。",
          "橋長決定プログラムで開けるのは、ラインと測点のデータファイルです。",
          "表の設定（@LTB0 など @ で始まるもの）", "認識できないカードがあります。カード番号 :",
          "「候補ﾗｲﾝ」の一覧で名前をダブルクリックして選びます。", "縦断ﾗｲﾝが入力されていません。",
          "調整厚 — 路面高 − 桁面高（仮調整厚 ＋ ｷｬﾝﾊﾞ補正厚）", "桁縦断方向原点", "条件判断範囲設定",
          "番目判断範囲の左右、起点終点の順を確認してください。", "仮桁面決定のｷｬﾝﾊﾞ考慮", "相対路面高表示"})
      QVERIFY2(guide.contains(WithoutBlanks(QString::fromUtf8(words))), words);

    // The example's cards are those of the test road's bent line, which the
    // library builds into two elements.
    const QString source = GuideSource();
    QStringList example;
    for (const QString& line : source.split(QLatin1Char('\n')))
      if (line.startsWith(QStringLiteral("    GSET"))) example << line.mid(4);
    QCOMPARE(example.size(), 4);
    QFile fixture(QStringLiteral(QX_TEST_DATA "/bent_girder_line.qxa"));
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    QVERIFY2(QString::fromLatin1(fixture.readAll()).remove(QLatin1Char('\r')).contains(example.join(QLatin1Char('\n'))),
             qPrintable(example.join(QLatin1Char('|'))));

    // The methods' table: a row for each method, in the order of the list.
    QStringList rows;
    const QStringList methods = LevelingMethodCaptions();
    for (const QStringList& row : TableRows(source))
      if (methods.contains(row.front())) rows << row.front();
    QCOMPARE(methods.size(), 10);
    QCOMPARE(rows, methods);
  }

  // The guide says what a newcomer met without it: that ４次 and 逆４次 are
  // exchanged where a section narrows (the narrow end is the gentle one of
  // ４次), with a figure of both, and that the element list prints
  // "４次拡幅" for both; which surface the leveling's mean gradients are
  // fitted to and which sign 桁横断勾配 takes; that the leveling list opens
  // with the calculation's notes on points without a crossing; what ライン平行移動's ③ is, with the refusal an empty
  // one gets, quoted as the dialog builds it; and from where and in which
  // direction the crossing-point list's 中心距離 is measured.
  void theGuideExplainsQuarticKindsLevelingSignsParallelShiftAndCentreDistance() {
    const QString guide = GuideText();
    for (const char* words :
         {"**４次**はゆるやかな端が幅の狭い端（拡幅量の絶対値の小さい端）、**逆４次**は幅の広い端です。",
          "拡幅量が小さくなる（狭まる）区間では、４次と逆４次が入れ替わり、４次は終わりが、逆４次は始まりがゆるやかになります。",
          "４次と逆４次のどちらで入力した区間も、使われた曲線として「４次拡幅」と書かれます",
          "拡がる区間（0 → 1）", "狭まる区間（1 → 0）",
          "平均縦断勾配・平均横断勾配は、範囲の点ではなく範囲の面に当てはめた平面の勾配です。",
          "始と終の間のラインの点は平均の勾配には入りません（最小厚には入ります）。",
          "桁縦断方向（原点から正方向）に向かって右へ上がるときプラス、左へ上がるときマイナスです。",
          "一覧表の初めには、ラインがクロスと交わらない点についての計算の注意",
          "17. ライン平行移動の③方向ライン名", "基準ラインのどちら側に移すかを決めるラインです。",
          "このウィンドウでは、③方向ライン名はいつも入力します。",
          "18. 座標リストの中心距離", "道路の進む向きに向かって左がプラス、右がマイナスです。",
          "最後のラインとの交点へ向かう向きがプラスです。", "同じ点の中心距離の符号が変わります"})
      QVERIFY2(guide.contains(WithoutBlanks(QString::fromUtf8(words).remove(QStringLiteral("**")))), words);
    // The refusals the guide quotes are those the dialog gives its boxes.
    const struct {
      const char16_t* label;
      const char16_t* text;
    } boxes[] = {{u"①設定ライン名：", u"ﾗｲﾝ名の入力に誤りがあります。"},
                 {u"②基準ライン名：", u"ﾗｲﾝ名の入力に誤りがあります。"},
                 {u"③方向ライン名：", u"ﾗｲﾝ名の入力に誤りがあります。"},
                 {u"④移動量：", u"入力に誤りがあります。"}};
    for (const auto& box : boxes) {
      const QString said = FieldNamedText(QString::fromUtf16(box.text), QString::fromUtf16(box.label));
      QVERIFY2(guide.contains(WithoutBlanks(QStringLiteral("「") + said + QStringLiteral("」"))), qPrintable(said));
    }
  }

  // The crossing-point list's 中心距離差, as the guide says: the 中心距離 of
  // the row before in the same cross less the row's own, 0 in a cross's
  // first row, on the data files the guide's example comes from, through
  // the library's calculation and list; and the example the guide gives is
  // that of cross C1 of the first.
  void theGuideSaysWhatTheCentreDistanceDifferenceIs() {
    const QString guide = GuideText();
    for (const char* words : {"「中心距離差」は、同じクロスの前の行の点の中心距離から、その行の点の中心距離を引いた値です。",
                              "中心距離が +3.0000、0.0000、−3.0000 と並ぶ行の中心距離差は、0.0000、+3.0000、+3.0000 です"})
      QVERIFY2(guide.contains(WithoutBlanks(QString::fromUtf8(words))), words);
    QVERIFY(!guide.contains(WithoutBlanks(QStringLiteral("同じ向きの符号が付きます"))));
    qxtest::SettingsSandbox settings;
    qxtest::TempSandbox temp;
    qxtest::MessageRecorder boxes;
    const std::unique_ptr<MDIForm1> window = StartedProgram();
    QVERIFY(window);
    struct Row {
      QString cross, line;
      double difference, distance;
    };
    std::map<QString, std::vector<Row>> lists;
    for (const char* file : {"table_place_of_the_basic_block.qxa", "leveling_road.qxa"}) {
      const QByteArray path = QFile::encodeName(qxtest::testData(QString::fromLatin1(file)));
      QCOMPARE(qx().READFILE(path.constData()), 0);
      QCOMPARE(qx().CALCCOORDINATE(), 0);
      const QByteArray listPath = QFile::encodeName(temp.path() + QStringLiteral("/list.txt"));
      int32_t rows = 0, n = 0;
      QCOMPARE(qx().WRITEFILELIST(listPath.constData(), &rows, &n), 0);
      // The point rows of the crossing-point list, cross by cross: the
      // line's name, then X, Y, Z, gradient, section and summed lengths,
      // the difference and the distance.
      bool crossingList = false;
      QString cross;
      std::vector<Row>& list = lists[QString::fromLatin1(file)];
      for (const QByteArray& bytes : qxtest::fileBytes(QFile::decodeName(listPath)).split('\n')) {
        const QString line = fromAnsi(bytes).trimmed();
        if (line.contains(QStringLiteral("交点計算結果"))) crossingList = true;
        else if (line.contains(QStringLiteral("計算結果")) && !line.contains(QStringLiteral("交点"))) crossingList = false;
        if (!crossingList) continue;
        const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.size() >= 3 && words[0] == QStringLiteral("クロス")) cross = words[2];
        bool numbers = words.size() >= 9;
        for (int w = 1; w <= 8 && numbers; ++w) words.value(w).toDouble(&numbers);
        if (numbers && !cross.isEmpty()) list.push_back({cross, words[0], words[7].toDouble(), words[8].toDouble()});
      }
      QVERIFY2(list.size() >= 6, file);
      for (std::size_t r = 0; r < list.size(); ++r) {
        const bool first = r == 0 || list[r - 1].cross != list[r].cross;
        const double expected = first ? 0.0 : list[r - 1].distance - list[r].distance;
        QVERIFY2(std::fabs(list[r].difference - expected) < 2e-4,
                 qPrintable(QStringLiteral("%1 %2 %3: %4, not %5")
                                .arg(QString::fromLatin1(file), list[r].cross, list[r].line)
                                .arg(list[r].difference)
                                .arg(expected)));
      }
    }
    // Cross C1 of the first file, the guide's example.
    QStringList c1;
    for (const Row& row : lists[QStringLiteral("table_place_of_the_basic_block.qxa")])
      if (row.cross == QStringLiteral("C1"))
        c1 << QStringLiteral("%1/%2").arg(row.distance, 0, 'f', 4).arg(row.difference, 0, 'f', 4);
    QCOMPARE(c1.mid(0, 3), (QStringList{"3.0000/0.0000", "0.0000/3.0000", "-3.0000/3.0000"}));
    QVERIFY2(boxes.shown.empty(), qPrintable(boxes.texts().join('|')));
  }

  // The guide says what a newcomer met without it, as the program does it:
  // a change section whose shifts fill its element is a step, and the
  // input listing's note on the joint it cannot mend is the one the guide
  // quotes, for the guide's own example through the library's calculation;
  // which side a parallel line goes to by the sign of its offset alone (the
  // left for plus, as the girder-line step builds it); and how the rows of
  // 独立ﾗｲﾝ's element grid are entered, with the boxes the form gives for a
  // row that lacks something (the form's test holds them to the form).
  void theGuideExplainsStepsParallelSidesAndTheElementGrid() {
    const QString guide = GuideText();
    const char* const note =
        "*** 注意 *** ライン名；WL     接合部の修正失敗  要素番号；  1 -  2  試行回数；  1  重なりまたは開き；   0.1500000E+01";
    for (const char* words :
         {"段差（シフト長が要素を埋める区間）", "長さ 200 の要素で、拡幅量 0.0 ～ 1.5、シフト長 100 と 100 の区間は",
          note, "段差を入力したときに出るもので、入力の誤りではありません。",
          "移動量がプラスなら基準ラインの進む向きに向かって左へ、マイナスなら右へ移ります",
          "19. 独立ﾗｲﾝの要素の表", "円は起点半径と終点半径が同じ値（たとえば -220 と -220）、ﾊﾟﾗﾒｰﾀ 0.0 で表示されます。",
          "「前から長さ」の行でも片押しﾗｲﾝ長は空欄でかまいません。",
          "たとえば起点半径 0、終点半径 50、ﾊﾟﾗﾒｰﾀ 50 の長さは 50 です。",
          "「3行目 ﾊﾟﾗﾒｰﾀ：終点半径が入力されてます。クロソイドパラメータを入力してください。」",
          "「3行目 片押しﾗｲﾝ長：ライン長を入力して下さい。」", "qxregied の「確定」は、変えた値の行だけを書きます。"})
      QVERIFY2(guide.contains(WithoutBlanks(QString::fromUtf8(words))), words);

    // The guide's step: a straight of 200 and a section of 0 to 1.5 whose
    // shifts are 100 and 100.
    qxtest::SettingsSandbox settings;
    qxtest::TempSandbox temp;
    qxtest::MessageRecorder boxes;
    const std::unique_ptr<MDIForm1> window = StartedProgram();
    QVERIFY(window);
    const QString path = temp.path() + QStringLiteral("/step.qxa");
    QVERIFY(qxtest::writeFile(path, "CONT QUIMBLEX\r\nTITL     1STEP IN A WIDENING\r\n"
                                    "LINI MAIN 0.             0.\r\nLINI1     200.           0.\r\nLIND WL\r\n"
                                    "LIND1MAIN  1  10.        1.5       100.      100.          1    1\r\n"
                                    "LPRT MAIN WL\r\nEND\r\n"));
    const QByteArray file = QFile::encodeName(path);
    QCOMPARE(qx().READFILE(file.constData()), 0);
    QCOMPARE(qx().CALCCOORDINATE(), 0);
    const QByteArray listPath = QFile::encodeName(temp.path() + QStringLiteral("/list.txt"));
    int32_t rows = 0, n = 0;
    QCOMPARE(qx().WRITEFILELIST(listPath.constData(), &rows, &n), 0);
    QStringList notes;
    for (const QByteArray& line : qxtest::fileBytes(QFile::decodeName(listPath)).split('\n'))
      if (line.contains("***")) notes << fromAnsi(line).trimmed();
    QCOMPARE(notes, QStringList{QString::fromUtf8(note)});
    QVERIFY2(boxes.shown.empty(), qPrintable(boxes.texts().join('|')));
  }

  // Where the data-size dialog says when its changes take effect, the guide
  // says it in the same words.
  void theGuideSaysWhatTheDataSizeDialogSays() {
    qxtest::SettingsSandbox settings;
    qxtest::MessageRecorder boxes;
    frmDataSize dialog;
    QLineEdit* lines = dialog.txtDataSize(1);
    lines->setFocus(Qt::MouseFocusReason);
    lines->selectAll();
    QTest::keyClicks(lines, QStringLiteral("120"));
    QTest::keyClick(lines, Qt::Key_Tab);
    QTest::mouseClick(dialog.cmdOK(), Qt::LeftButton);
    QCOMPARE(boxes.shown.size(), size_t(1));
    const QString said = boxes.texts().front();
    QVERIFY(said.contains(QStringLiteral("次回の Quimblex の実行から有効")));
    const QString guide = GuideText();
    QVERIFY2(WithoutBlanks(guide).contains(WithoutBlanks(said)), qPrintable(said));
  }
 private:
  QString settingsFile_;
};

QTEST_MAIN(TestHelpDocument)
#include "test_help_document.moc"
