// The result window's life and the main window's requests, as the user gets
// them: the hidden window after the start with its two margin sets, the
// margin sets across the modes, the coordinate list's question, the plan
// print in the window and its settings dialog, the page range, list layout
// and image-view dialogs, and what stays at the program's end.
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QGraphicsItem>
#include <QGraphicsView>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPlainTextEdit>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QToolButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "foundation/definition_dispatch.h"
#include "foundation/file_dialog.h"
#include "foundation/page_document.h"
#include "foundation/print_preview_window.h"
#include "foundation/settings.h"
#include "mainwindow/view_commands.h"
#include "planinput/frm_dokuritu.h"
#include "picture_log.h"
#include "result_session.h"
#include "results/frm_image_view_setting.h"
#include "results/frm_new_text_edit_setting2.h"
#include "results/frm_print_dlg.h"
#include "results/result_hooks.h"

using namespace qxgui;
using qxtest::ResultSession;

namespace {

constexpr double kTwipsPerMillimetre = 1440.0 / 25.4;

// The four margins of the document in millimetres, top, bottom, left, right.
QList<double> DocumentMargins(const PageDocument& doc) {
  QList<double> margins;
  for (double twips : {doc.MarginTop(), doc.MarginBottom(), doc.MarginLeft(), doc.MarginRight()})
    margins << std::round(twips / kTwipsPerMillimetre * 1000) / 1000;
  return margins;
}

}  // namespace

class TestResultWindow : public QObject {
  Q_OBJECT

 private slots:
  // After the start: hidden, mode 2, the picture set in the document, the
  // text set kept; the list items wait for a drawing.
  void afterTheStart() {
    ResultSession s;
    QVERIFY(s.window);
    frmNewTextEdit* result = s.result();
    QVERIFY(result);
    QCOMPARE(s.window->mfrmResult(), static_cast<QWidget*>(result));
    QVERIFY(!result->isVisible());
    QVERIFY(result->IsShown());
    QCOMPARE(result->Mode(), 2);
    QCOMPARE(result->CustomSettingButtonCaption(), QStringLiteral("イメージビュー設定"));
    const PageDocument& doc = *result->PreviewPrinter();
    QCOMPARE(DocumentMargins(doc), (QList<double>{5, 5, 25, 5}));
    QCOMPARE(doc.orientation(), PageDocument::kLandscape);
    // The picture group's font from the start, as after a list.
    QCOMPARE(doc.fontSize(), 8.0);
    float t0, b0, l0, r0, t2, b2, l2, r2;
    int32_t o0, o2;
    result->GetMargins(t0, b0, l0, r0, o0, t2, b2, l2, r2, o2);
    QCOMPARE((QList<float>{t0, b0, l0, r0}), (QList<float>{20, 20, 20, 10}));
    QCOMPARE(o0, 0);
    QCOMPARE((QList<float>{t2, b2, l2, r2}), (QList<float>{5, 5, 25, 5}));
    QCOMPARE(o2, 1);
    for (const char* item : {"mnuEditorOpen", "mnuprint"})
      QVERIFY2(!s.window->menuItem(QLatin1String(item))->isEnabled(), item);
    s.window->ResultShow();
    s.window->ListPrint();
    QVERIFY(!result->isVisible());
    // "ﾌﾟﾘﾝﾀの設定..." sets up the window's own printer.
    QCOMPARE(ViewCommands().printDocument.get(), result->PreviewPrinter());
  }

  // The margin sets follow the group of the mode; the unit of the members.
  void marginSetsAcrossTheModes() {
    ResultSession s;
    QVERIFY(s.window);
    frmNewTextEdit* result = s.result();
    const PageDocument& doc = *result->PreviewPrinter();
    result->setMode(3);
    QCOMPARE(DocumentMargins(doc), (QList<double>{5, 5, 25, 5}));
    QCOMPARE(result->Orientation(), 1);
    result->setMode(0);
    QCOMPARE(DocumentMargins(doc), (QList<double>{20, 20, 20, 10}));
    QCOMPARE(result->Orientation(), 0);
    result->setScaleType(1);
    QCOMPARE(qRound(result->TopMargin() * 1000), 2000);
    result->setScaleType(2);
    QCOMPARE(qRound(result->RightMargin() * 1000), qRound(10 * 72 / 25.4 * 1000));
    result->setScaleType(7);
    QCOMPARE(result->ScaleType(), -1);
    QCOMPARE(qRound(result->LeftMargin()), qRound(20 * kTwipsPerMillimetre));
    result->setScaleType(0);
    result->setTopMargin(15);
    result->setMode(1);
    QCOMPARE(DocumentMargins(doc).front(), 15.0);
    result->setMode(2);
    QCOMPARE(DocumentMargins(doc), (QList<double>{5, 5, 25, 5}));
    QCOMPARE(doc.fontSize(), 8.0);
    result->setMode(0);
    QCOMPARE(DocumentMargins(doc), (QList<double>{15, 20, 20, 10}));
    QVERIFY(result->cmdPageSetting(1)->isEnabled());
    result->setMode(3);
    QVERIFY(!result->cmdPageSetting(1)->isEnabled());
  }

  // "座標ﾘｽﾄ作成" while the control data says not to print results: the
  // question; No opens the control data and shows no list; Yes shows it.
  void coordinateListQuestion() {
    ResultSession s;
    QVERIFY(s.window);
    s.openRoad(QStringLiteral("results_road.qxa"));
    int32_t options[13] = {}, system = 0;
    TextArg title(55), program(64);
    QCOMPARE(qx().GETCONT(options, &system, title.data(), program.data()), 0);
    options[2] = 1;
    const TextArg shortProgram(QStringLiteral("QUIMBLEX"), 8);
    QCOMPARE(qx().PUTCONT(options, &system, title.data(), shortProgram.bytes().constData()), 0);
    s.boxes.answers = {MsgAnswer::No};
    s.window->menuItem(QStringLiteral("mnucalc"))->trigger();
    QCOMPARE(s.boxes.shown.size(), std::size_t(1));
    const MessageRequest& box = s.boxes.shown.front();
    QCOMPARE(box.title, QStringLiteral("座標ﾘｽﾄ作成"));
    QCOMPARE(box.text, QStringLiteral("\"計算結果をﾌﾟﾘﾝﾄしない\"設定です。[ﾃﾞｰﾀ(D):ｺﾝﾄﾛｰﾙ...]\r\n処理を続行しますか｡"));
    QCOMPARE(box.buttons, MsgButtons::YesNoCancel);
    QCOMPARE(box.defaultButton, 2);
    QVERIFY(s.window->findChild<QWidget*>(QStringLiteral("frmControl")));
    QVERIFY(!s.result()->isVisible());
    s.boxes.clear();
    s.boxes.answers = {MsgAnswer::Yes};
    s.window->menuItem(QStringLiteral("mnucalc"))->trigger();
    QVERIFY(s.result()->isVisible());
    QCOMPARE(s.result()->windowTitle(), QStringLiteral("結果一覧表詳細表示"));
    QVERIFY(s.result()->PreviewPrinter()->PageCount() >= 1);
  }

  // The stored list: a kind without a name; the list writer's result
  // comes back in status, a failure too.
  void storedListRequests() {
    ResultSession s;
    QVERIFY(s.window);
    s.openRoad(QStringLiteral("results_road.qxa"));
    int32_t status = 7;
    s.window->MakeVariousList(status, 3, QString());
    QCOMPARE(status, 0);
    QCOMPARE(s.window->VariousList.kind, 3);
    QVERIFY(s.window->VariousList.name.isEmpty());
    RunVariousList(*s.window, status);  // no independent line of that name
    QCOMPARE(status, -1);
    s.window->MakeVariousList(status, 1, QString());
    RunVariousList(*s.window, status);
    QCOMPARE(status, 0);
    s.window->MakeVariousList(status, 5, QStringLiteral("MAIN"));
    status = 7;
    RunVariousList(*s.window, status);
    QCOMPARE(status, 0);
  }

  // "摺付結果" of a line entered by IP fitting: the line's IP-fitting list
  // in the result window.
  void ipFittingListOfTheLineDialog() {
    ResultSession s;
    QVERIFY(s.window);
    s.openRoad(QStringLiteral("ip_fitting_road.qxa"));
    s.boxes.answers = {MsgAnswer::Yes};
    QCOMPARE(OpenDefinitionForm(1, QStringLiteral("CMP"), s.window.get()), int16_t(1));
    QApplication::processEvents();
    frmDokuritu* form = s.window->findChildren<frmDokuritu*>().last();
    QCOMPARE(form->IP_Disp, int16_t(-1));
    QVERIFY(form->Command2[6]->isEnabled());
    form->Command2[6]->click();
    frmNewTextEdit* result = s.result();
    QVERIFY(result->isVisible());
    QCOMPARE(result->windowTitle(), QStringLiteral("結果一覧表詳細表示"));
    QCOMPARE(s.window->VariousList.kind, 3);
    QCOMPARE(s.window->VariousList.name, QStringLiteral("CMP"));
    QString text;
    for (const QStringList& page : result->PreviewPrinter()->pageLines()) text += page.join(QLatin1Char('\n'));
    QVERIFY2(text.contains(QStringLiteral("複合")), qPrintable(text));
    form->close();
  }

  // The bridge-length sheet: drawn by its form into the window's document,
  // shown as "結果一覧表" in the picture group, and drawn again by a remake.
  void bridgeLengthSheet() {
    ResultSession s;
    QVERIFY(s.window);
    int drawn = 0;
    ResultHooks().ShowBridgeLengthSheet = [&drawn](MDIForm1& window) {
      ++drawn;
      PageDocument& doc = *window.PreviewControl();
      doc.StartDoc();
      doc.AppendText(QStringLiteral("BRIDGE LENGTH %1\n").arg(drawn));
      doc.EndDoc();
    };
    s.window->PELUXResultFormShow();
    frmNewTextEdit* result = s.result();
    QVERIFY(result->isVisible());
    QCOMPARE(result->windowTitle(), QStringLiteral("結果一覧表"));
    QCOMPARE(result->Mode(), 2);
    QVERIFY(!result->CustomSetting());
    QCOMPARE(drawn, 1);
    QCOMPARE(DocumentMargins(*result->PreviewPrinter()), (QList<double>{5, 5, 25, 5}));
    result->RaiseContextRemake(0);
    QCOMPARE(drawn, 2);
    QCOMPARE(result->PreviewPrinter()->pageLines().at(0).at(0), QStringLiteral("BRIDGE LENGTH 2"));
    ResultHooks().ShowBridgeLengthSheet = nullptr;
  }

  // "保存" saves what the window shows, and only what was made for the
  // content its caption names: the bridge-length sheet of a block without a
  // result draws nothing, and 保存, 印刷 and クリップボードにコピー stay off, in
  // a window shown for the first time and after a plan print alike; the plan print, the section
  // view and the list in both displays are saved as shown.
  void saveOnlyWhatWasMade() {
    const QString noResult = QStringLiteral(
        "このデータは、まだ橋長決定計算をしていません。\r\n橋長決定の入力画面で[計算開始]ボタンを押して下さい。");
    const auto sheetWithoutResult = [](ResultSession& s) {
      s.window->setBrigName(QStringLiteral("(@Z@)"));
      s.window->PELUXResultFormShow();
    };
    const auto planPrint = [](ResultSession& s) {
      s.openRoad();
      s.window->menuItem(QStringLiteral("mnuprint_imv"))->trigger();
    };
    const auto list = [](ResultSession& s, bool preview) {
      s.openRoad();
      s.result()->AtOnceDisplay = preview;
      ResultSession::writeListing({"1FIRST LINE OF THE LIST", " SECOND LINE"});
      s.showListing();
    };
    const struct {
      const char* request;
      std::function<void(ResultSession&)> show;
      const char* caption;
      QStringList boxes;
      const char* file;     // the name saved to; none when 保存 is off
      const char* content;  // a text of the file saved
    } cases[] = {
        {"sheet without a result", sheetWithoutResult, "結果一覧表", {noResult}, nullptr, nullptr},
        {"sheet without a result after a plan print",
         [&](ResultSession& s) {
           planPrint(s);
           s.boxes.clear();
           sheetWithoutResult(s);
         },
         "結果一覧表",
         {noResult},
         nullptr,
         nullptr},
        {"plan print", planPrint, "イメージビュー プレビュー表示", {}, "plan.pdf", "PLANPLOTOFTHETESTROAD"},
        {"section view",
         [](ResultSession& s) {
           s.openEdited(QStringLiteral("section_road.qxa"), {});
           s.window->BlockDialog(QStringLiteral("frmSecView"))(s.window.get(), QStringLiteral("(@Z@)"));
         },
         "断面表示",
         {},
         "section.pdf",
         nullptr},
        {"section view of sections of no size",
         [](ResultSession& s) {
           s.openEdited(QStringLiteral("section_road.qxa"), {{"LPRT L1   CL   L2", "LPRT CL"}});
           s.window->BlockDialog(QStringLiteral("frmSecView"))(s.window.get(), QStringLiteral("(@Z@)"));
         },
         "断面表示",
         {QStringLiteral("断面ビューが描画出来ません。")},
         nullptr,
         nullptr},
        {"list in the preview", [&](ResultSession& s) { list(s, true); }, "結果一覧表詳細表示", {}, "list.txt",
         "SECOND LINE"},
        {"list in the fast display", [&](ResultSession& s) { list(s, false); }, "結果一覧表詳細表示", {}, "fast.txt",
         "SECOND LINE"},
    };
    for (const auto& c : cases) {
      ResultSession s;
      QVERIFY(s.window);
      c.show(s);
      frmNewTextEdit* result = s.result();
      QVERIFY2(result->isVisible(), c.request);
      QCOMPARE(result->windowTitle(), QString::fromUtf8(c.caption));
      QCOMPARE(s.boxes.texts(), c.boxes);
      s.boxes.clear();
      for (QToolButton* button : {result->cmdFileSave(), result->cmdPrint(), result->cmdCopyToClipboard()})
        QVERIFY2(button->isEnabled() == (c.file != nullptr), qPrintable(QStringLiteral("%1: %2").arg(
                                                                   QLatin1String(c.request), button->text())));
      // Nothing made: no page to go to either.
      for (QWidget* paging : std::initializer_list<QWidget*>{result->Command2(1), result->Command2(2), result->Command1()})
        if (!c.file) QVERIFY2(!paging->isEnabled(), c.request);
      const QString path = s.temp.path() + QLatin1Char('/') + QLatin1String(c.file ? c.file : "nothing.pdf");
      const FileDialogHandler previous =
          SetFileDialogHandler([&path](const FileDialogRequest&, bool&) { return path; });
      result->cmdFileSave()->click();
      SetFileDialogHandler(previous);
      QVERIFY2(s.boxes.texts().isEmpty(), qPrintable(s.boxes.texts().join(QLatin1Char('|'))));
      QVERIFY2(QFileInfo::exists(path) == (c.file != nullptr), c.request);
      if (!c.file) continue;
      QString saved;
      if (path.endsWith(QLatin1String(".pdf"))) {
        QVERIFY2(qxtest::pdfPageCount(path) >= 1, c.request);
        saved = qxtest::pdfText(path);
      } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        saved = QString::fromLatin1(file.readAll());
      }
      saved.remove(QRegularExpression(QStringLiteral("\\s")));
      if (c.content) {
        const QString content = QString::fromUtf8(c.content).remove(QLatin1Char(' '));
        QVERIFY2(saved.contains(content), qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(c.request), saved)));
      }
    }
  }

  // Every preview opens on its first page, the first one after the start
  // too: the result window's section view and list, and a preview window of
  // its own, each of five pages. The page number shown, the page the
  // preview shows and its top in sight agree.
  void everyPreviewOpensOnPageOne() {
    // Five crosses, one page each.
    const auto fiveSections = [](ResultSession& s) {
      QByteArray crosses;
      for (int k = 3; k <= 5; ++k)
        crosses += QStringLiteral("CSET C%1      21               CL\r\n"
                                  "CSET1                %2.           -10.           %2.            10.\r\n")
                       .arg(k)
                       .arg(100 + 20 * (k - 2))
                       .toLatin1();
      s.openEdited(QStringLiteral("section_road.qxa"),
                   {{"LPRT L1", crosses + "LPRT L1"}, {"CPRT C1   C2", "CPRT C1   C2   C3   C4   C5"}});
      s.window->BlockDialog(QStringLiteral("frmSecView"))(s.window.get(), QStringLiteral("(@Z@)"));
    };
    const auto fivePageList = [](ResultSession& s) {
      s.openRoad();
      s.result()->AtOnceDisplay = true;
      QList<QByteArray> lines{"1LIST OF FIVE PAGES"};
      for (int line = 1; line < 5 * 66; ++line) lines << " LINE " + QByteArray::number(line);
      ResultSession::writeListing(lines);
      s.showListing();
    };
    const struct {
      const char* preview;
      std::function<void(ResultSession&)> show;
    } previews[] = {{"section view", fiveSections}, {"list", fivePageList}};
    // The page of the preview whose top the view shows, from 1; 0 for none.
    const auto pageInSight = [](QPrintPreviewWidget* preview) {
      auto* view = preview->findChild<QGraphicsView*>();
      if (!view || !view->scene()) return 0;
      QList<QGraphicsItem*> pages;
      for (QGraphicsItem* item : view->scene()->items())
        if (!item->parentItem()) pages << item;
      std::sort(pages.begin(), pages.end(), [](const QGraphicsItem* a, const QGraphicsItem* b) { return a->y() < b->y(); });
      const QRectF seen = view->mapToScene(view->viewport()->rect()).boundingRect();
      for (qsizetype i = 0; i < pages.size(); ++i)
        if (seen.contains(QPointF(pages[i]->sceneBoundingRect().center().x(), pages[i]->sceneBoundingRect().top() + 1)))
          return int(i + 1);
      return 0;
    };
    for (const auto& p : previews) {
      ResultSession s;
      QVERIFY(s.window);
      QVERIFY(qxtest::showActive(s.window.get()));
      frmNewTextEdit* result = s.result();
      // The first showing after the start, then again after closing.
      for (int showing = 1; showing <= 2; ++showing) {
        if (showing == 2) result->close();
        p.show(s);
        QVERIFY2(result->isVisible(), p.preview);
        QTest::qWait(50);
        PageDocument& doc = *result->PreviewPrinter();
        const QString which = QStringLiteral("%1, showing %2").arg(QLatin1String(p.preview)).arg(showing);
        QVERIFY2(doc.PageCount() >= 5, qPrintable(which));
        QVERIFY2(doc.PreviewPage() == 1, qPrintable(which));
        QVERIFY2(result->Label2(0)->text().trimmed() == QStringLiteral("1"), qPrintable(which));
        QVERIFY2(result->Label2(1)->text().trimmed() == QString::number(doc.PageCount()), qPrintable(which));
        QVERIFY2(doc.previewWidget()->currentPage() == 1, qPrintable(which));
        QVERIFY2(pageInSight(doc.previewWidget()) == 1, qPrintable(which + QStringLiteral(" in sight %1").arg(pageInSight(doc.previewWidget()))));
      }
    }
    // A preview window of its own, fitted to the width as the result window is.
    const auto document = qxtest::NumberedPages(5);
    auto* window = new PrintPreviewWindow(document, nullptr);
    document->setZoomMode(PageDocument::kZoomPageWidth);
    QVERIFY(qxtest::showActive(window));
    QTest::qWait(50);
    QCOMPARE(document->PreviewPage(), 1);
    QCOMPARE(document->previewWidget()->currentPage(), 1);
    QCOMPARE(pageInSight(document->previewWidget()), 1);
    window->close();
  }

  // The plan print shows in the result window, one page titled with the
  // control data's title; its settings redraw it at the scale chosen.
  void planPrintInTheWindow() {
    ResultSession s;
    QVERIFY(s.window);
    s.openRoad();
    frmNewTextEdit* result = s.result();
    s.window->menuItem(QStringLiteral("mnuprint_imv"))->trigger();
    QVERIFY(result->isVisible());
    QCOMPARE(result->windowTitle(), QStringLiteral("イメージビュー プレビュー表示"));
    QCOMPARE(result->Mode(), 2);
    QVERIFY(result->CustomSetting());
    QCOMPARE(result->CustomSettingButtonCaption(), QStringLiteral("拡張設定"));
    QCOMPARE(result->ImgViewCaption, QStringLiteral("PLAN PLOT OF THE TEST ROAD"));
    QCOMPARE(result->PreviewPrinter()->PageCount(), 1);
    QCOMPARE(result->Label2(1)->text(), QStringLiteral("1"));
    QCOMPARE(s.window->findChildren<PrintPreviewWindow*>().size(), qsizetype(1));
    const float automatic = result->ImgViewAutoScale;
    QVERIFY(automatic > 0);
    // The tool bar's print key does the same, while the list can be printed.
    QVERIFY(ToolbarButton(*s.window, QStringLiteral("imageprint"))->isEnabled());

    bool opened = false;
    qxtest::WhenShown<frmImageViewSetting>([&opened, automatic](frmImageViewSetting& dialog) {
      opened = true;
      for (int i = 0; i < frmImageViewSetting::kOptions; ++i) QVERIFY(dialog.chkOption(i)->isChecked());
      QCOMPARE(dialog.varScale(), automatic);
      QCOMPARE(dialog.strCaption(), QStringLiteral("PLAN PLOT OF THE TEST ROAD"));
      dialog.cobScale()->setEditText(QStringLiteral("2500"));
      dialog.cmdOK()->click();
    });
    result->cmdCustomSetting()->click();
    QVERIFY(opened);
    QCOMPARE(result->ImgViewScale, 2500.0f);
    QCOMPARE(result->ImgViewAutoScale, 2500.0f);
    QCOMPARE(result->ImgViewOption, int16_t(63));
    const QString pdf = s.temp.path() + QStringLiteral("/plan.pdf");
    const FileDialogHandler previous = SetFileDialogHandler([&pdf](const FileDialogRequest& request, bool&) {
      return request.filter == QStringLiteral("PDFﾌｧｲﾙ (*.pdf)") ? pdf : QString();
    });
    result->cmdFileSave()->click();
    SetFileDialogHandler(previous);
    QCOMPARE(qxtest::pdfPageCount(pdf), 1);
    QString text = qxtest::pdfText(pdf);
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    QVERIFY2(text.contains(QStringLiteral("縮尺:1/2500")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("PLANPLOTOFTHETESTROAD")));
    // Where the page shows them: A4 landscape within 5, 5, 25, 5 mm, the
    // scale 1 mm inside the bottom-right corner, the title over the middle.
    if (qxtest::pdfReaderInstalled()) {
      const std::vector<qxtest::PdfWord> words = qxtest::pdfWords(pdf);
      const auto word = [&words](const QString& text) {
        for (const qxtest::PdfWord& w : words)
          if (w.text == text) return w;
        return qxtest::PdfWord{};
      };
      constexpr double kPointsPerMm = 72 / 25.4;
      const qxtest::PdfWord scaleWord = word(QStringLiteral("縮尺:1/2500"));
      QVERIFY2(scaleWord.page == 1, qPrintable(qxtest::pdfReadText(pdf)));
      QVERIFY(std::fabs(scaleWord.paper.width() - 297 * kPointsPerMm) < 0.5);
      QVERIFY(std::fabs(scaleWord.paper.height() - 210 * kPointsPerMm) < 0.5);
      QVERIFY2(std::fabs(scaleWord.box.right() - 291 * kPointsPerMm) < 2, qPrintable(QString::number(scaleWord.box.right())));
      QVERIFY2(std::fabs(scaleWord.box.bottom() - 204 * kPointsPerMm) < 2, qPrintable(QString::number(scaleWord.box.bottom())));
      const double middle = (word(QStringLiteral("PLAN")).box.left() + word(QStringLiteral("ROAD")).box.right()) / 2;
      QVERIFY2(std::fabs(middle - 148.5 * kPointsPerMm) < 2, qPrintable(QString::number(middle)));
    }
    // A remake draws the plan again with the settings kept.
    result->RaiseContextRemake(0);
    QCOMPARE(result->ImgViewAutoScale, 2500.0f);
    QCOMPARE(result->PreviewPrinter()->PageCount(), 1);
  }

  // "ページ設定１": the page set-up shows the list's margins (top 20, bottom
  // 20, left 20, right 10 mm); the margins confirmed make the list again,
  // are kept by the main window and serve the next list.
  void pageSetupMargins() {
    ResultSession s;
    QVERIFY(s.window);
    s.openRoad();
    ResultSession::writeListing({"1 MARGINS", " B"});
    s.showListing();
    frmNewTextEdit* result = s.result();
    PageDocument& doc = *result->PreviewPrinter();
    QList<double> shown;
    qxtest::WhenShown<QPageSetupDialog>([&shown](QPageSetupDialog& dialog) {
      auto* unit = dialog.findChild<QComboBox*>(QStringLiteral("unitCombo"));
      if (unit) unit->setCurrentIndex(unit->findData(QVariant::fromValue(QPageLayout::Millimeter)));
      const auto box = [&dialog](const char* name) { return dialog.findChild<QDoubleSpinBox*>(QLatin1String(name)); };
      for (const char* name : {"topMargin", "bottomMargin", "leftMargin", "rightMargin"})
        shown << (box(name) ? box(name)->value() : -1);
      if (box("leftMargin")) box("leftMargin")->setValue(30);
      if (box("topMargin")) box("topMargin")->setValue(25);
      dialog.accept();
    });
    s.boxes.answers = {MsgAnswer::Yes};
    result->cmdPageSetting(0)->click();
    QCOMPARE(shown, (QList<double>{20, 20, 20, 10}));
    QCOMPARE(DocumentMargins(doc), (QList<double>{25, 20, 30, 10}));
    QCOMPARE(s.window->ResultSettings().LeftMargin, 30.0f);
    QCOMPARE(s.window->ResultSettings().TopMargin, 25.0f);
    // The list drawn anew from the new corner, and the next list too.
    for (int build = 0; build < 2; ++build) {
      const std::vector<qxtest::DrawnItem> items = qxtest::PictureItems(doc.page(1));
      const auto text = std::find_if(items.begin(), items.end(),
                                     [](const qxtest::DrawnItem& item) { return item.kind == qxtest::DrawnItem::Text; });
      QVERIFY(text != items.end());
      QVERIFY2(std::fabs(text->from.x() - 30 * kTwipsPerMillimetre) < 1, qPrintable(QString::number(text->from.x())));
      s.showListing();
    }
  }

  // The page range dialog: bounds, the order of the range, the types.
  void printRangeDialog() {
    struct Printed {
      int type = -1, first = -1, last = -1;
    };
    // A dialog over pages 1 to 12 (none for 0), answered as the user does.
    const auto run = [this](int16_t pages, std::function<void(frmPrintDlg&)> answer) {
      Printed printed;
      auto* dialog = new frmPrintDlg(nullptr);
      dialog->StartPage = pages > 0 ? 1 : 0;
      dialog->EndPage = pages;
      connect(dialog, &frmPrintDlg::PrintStart, this, [&printed](int16_t t, int16_t f, int16_t l) {
        printed = {t, f, l};
      });
      qxtest::WhenShown<frmPrintDlg>(std::move(answer));
      dialog->ShowModal();  // deletes the dialog when it goes
      return printed;
    };
    const struct {
      const char* first;
      const char* last;
      int left;  // the box left
      int shownFirst;
      int shownLast;
    } cases[] = {{"0", "12", 0, 1, 12}, {"1", "99", 1, 1, 12}, {"9", "3", 1, 3, 9}, {"", "5", 0, 1, 5}};
    for (const auto& c : cases) {
      const Printed printed = run(12, [&c](frmPrintDlg& shown) {
        QVERIFY(shown.optRange(0)->isChecked());
        QCOMPARE(shown.txtPage(0)->text(), QStringLiteral("1"));
        QCOMPARE(shown.txtPage(1)->text(), QStringLiteral("12"));
        QVERIFY(qxtest::showActive(&shown));
        shown.txtPage(0)->setText(QLatin1String(c.first));
        shown.txtPage(1)->setText(QLatin1String(c.last));
        QVERIFY(shown.optRange(2)->isChecked());
        shown.txtPage(c.left)->setFocus();
        shown.optRange(2)->setFocus();
        QCOMPARE(shown.txtPage(0)->text(), QString::number(c.shownFirst));
        QCOMPARE(shown.txtPage(1)->text(), QString::number(c.shownLast));
        shown.cmdPrint()->click();
      });
      QCOMPARE(printed.type, 2);
      QCOMPARE(printed.first, c.shownFirst);
      QCOMPARE(printed.last, c.shownLast);
    }
    // "現在のページ": type 1, pages 0 and 0.
    const Printed current = run(12, [](frmPrintDlg& shown) {
      shown.optRange(1)->setChecked(true);
      shown.cmdPrint()->click();
    });
    QCOMPARE(current.type, 1);
    QCOMPARE(current.first, 0);
    QCOMPARE(current.last, 0);
    // Without pages "印刷" is off.
    bool printEnabled = true;
    const Printed none = run(0, [&printEnabled](frmPrintDlg& shown) {
      printEnabled = shown.cmdPrint()->isEnabled();
      shown.cmdClose()->click();
    });
    QVERIFY(!printEnabled);
    QCOMPARE(none.type, -1);
  }

  // The list layout dialog: what it refuses when a box is left, what it
  // gives back, and a cancel that changes nothing.
  void listLayoutDialog() {
    qxtest::MessageRecorder boxes;
    frmNewTextEditSetting2 dialog(nullptr);
    dialog.Load();
    QCOMPARE(dialog.Cmb_FontSize()->currentText(), QStringLiteral("8"));
    QCOMPARE(dialog.Cmb_Rows()->currentText(), QStringLiteral("66"));
    QVERIFY(!dialog.Cmb_Rows()->isEnabled());
    QVERIFY(qxtest::showActive(&dialog));
    dialog.chkSetting(1)->click();
    dialog.chkSetting(0)->click();
    QVERIFY(dialog.Cmb_Rows()->isEnabled());
    const struct {
      const char* rows;
      bool refused;
    } rows[] = {{"19", true}, {"1001", true}, {"25.5", true}, {"20", false}, {"1000", false}};
    for (const auto& r : rows) {
      boxes.clear();
      dialog.Cmb_Rows()->setFocus();
      dialog.Cmb_Rows()->setEditText(QLatin1String(r.rows));
      dialog.chkSetting(2)->setFocus();
      QCoreApplication::processEvents();
      QCOMPARE(boxes.texts(), r.refused ? QStringList{QStringLiteral("20～1000の整数を入力してください")} : QStringList{});
      QCOMPARE(dialog.Cmb_Rows()->hasFocus() || dialog.Cmb_Rows()->lineEdit()->hasFocus(), r.refused);
    }
    const struct {
      const char* size;
      bool refused;
    } sizes[] = {{"0.05", true}, {"301", true}, {"0.1", false}, {"300", false}, {"7.5", false}};
    for (const auto& f : sizes) {
      boxes.clear();
      dialog.Cmb_FontSize()->setFocus();
      dialog.Cmb_FontSize()->setEditText(QLatin1String(f.size));
      dialog.chkSetting(2)->setFocus();
      QCoreApplication::processEvents();
      QVERIFY(boxes.shown.empty());
      QCOMPARE(dialog.Cmb_FontSize()->hasFocus() || dialog.Cmb_FontSize()->lineEdit()->hasFocus(), f.refused);
    }
    dialog.optDisplay(1)->setChecked(true);
    dialog.cmdOK()->click();
    QVERIFY(dialog.SwitchParameterChange);
    QVERIFY(dialog.UseFontSize);
    QVERIFY(dialog.UseRows);
    QCOMPARE(dialog.lFontSize, 7.5f);
    QCOMPARE(dialog.lRows, 1000);
    QVERIFY(!dialog.AtOnceDisplay);

    frmNewTextEditSetting2 cancelled(nullptr);
    cancelled.lFontSize = 9;
    cancelled.lRows = 40;
    cancelled.Load();
    cancelled.chkSetting(0)->click();
    cancelled.optDisplay(1)->setChecked(true);
    cancelled.cmdCancel()->click();
    QVERIFY(!cancelled.SwitchParameterChange);
    QVERIFY(!cancelled.UseFontSize);
    QVERIFY(cancelled.AtOnceDisplay);
    QCOMPARE(cancelled.lFontSize, 9.0f);
  }

  // "ページ設定２" confirmed with the fast display: after the question the
  // list is made again in the fast display.
  void listLayoutSwitchesTheDisplay() {
    ResultSession s;
    QVERIFY(s.window);
    s.openRoad();
    ResultSession::writeListing({"1A", "1B"});
    s.showListing();
    frmNewTextEdit* result = s.result();
    QVERIFY(result->PreviewActive());
    const auto chooseFast = [](frmNewTextEditSetting2& dialog) {
      dialog.optDisplay(1)->setChecked(true);
      dialog.cmdOK()->click();
    };
    // Answered No: the preview that holds the list stays in front.
    qxtest::WhenShown<frmNewTextEditSetting2>(chooseFast);
    s.boxes.answers = {MsgAnswer::No};
    result->cmdPageSetting(1)->click();
    QVERIFY(result->PreviewActive());
    QVERIFY(result->PreviewPrinter()->previewWidget()->isVisibleTo(result));
    QVERIFY(!result->Text1()->isVisibleTo(result));
    QCOMPARE(result->PreviewPrinter()->PageCount(), 1);
    QVERIFY(!result->AtOnceDisplay);
    s.boxes.clear();
    qxtest::WhenShown<frmNewTextEditSetting2>([](frmNewTextEditSetting2& dialog) {
      QVERIFY(dialog.optDisplay(0)->isChecked());
      QCOMPARE(dialog.Cmb_FontSize()->currentText(), QStringLiteral("7.5"));
      dialog.optDisplay(1)->setChecked(true);
      dialog.cmdOK()->click();
    });
    s.boxes.answers = {MsgAnswer::Yes};
    result->cmdPageSetting(1)->click();
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("プレビューを変更された設定で再表示しますか。")});
    QVERIFY(!result->PreviewActive());
    QCOMPARE(result->PageTotal(), 2);
    QCOMPARE(result->Text1()->toPlainText(), QStringLiteral("A\n"));
    QVERIFY(!s.window->ResultSettings().AtOnceDisplay);
  }

  // The image-view settings: the option bits, the scale box's checks.
  void imageViewDialog() {
    frmImageViewSetting dialog(nullptr);
    dialog.setVarOption(5);
    QCOMPARE(dialog.varOption(), int16_t(5));
    for (int i = 0; i < frmImageViewSetting::kOptions; ++i) QCOMPARE(dialog.chkOption(i)->isChecked(), i == 0 || i == 2);
    QCOMPARE(dialog.txtCaption()->maxLength(), 55);
    QVERIFY(qxtest::showActive(&dialog));
    const struct {
      const char* typed;
      const char* shown;
      bool refused;
    } cases[] = {{"abc", "200", true},
                 {"1234567.12345678", "1234567.1234567", true},
                 {"2000000", "1000000", true},
                 {"0.5", "0.5", false},
                 {"-3", "-3", false}};
    for (const auto& c : cases) {
      dialog.cobScale()->setFocus();
      dialog.cobScale()->setEditText(QLatin1String(c.typed));
      dialog.chkOption(0)->setFocus();
      QCoreApplication::processEvents();
      QCOMPARE(dialog.cobScale()->currentText(), QLatin1String(c.shown));
      QCOMPARE(dialog.cobScale()->hasFocus() || dialog.cobScale()->lineEdit()->hasFocus(), c.refused);
    }
    dialog.cobScale()->setCurrentIndex(5);
    QCOMPARE(dialog.cobScale()->currentText(), QStringLiteral("  500"));
    int changes = 0;
    connect(&dialog, &frmImageViewSetting::ParemeterChange, this, [&changes] { ++changes; });
    dialog.cmdOK()->click();
    QCOMPARE(changes, 1);
    QCOMPARE(dialog.varScale(), 500.0f);
    QCOMPARE(dialog.cobScale()->currentText(), QStringLiteral("500"));

    // "閉じる" with letters in the box closes without the check.
    frmImageViewSetting closing(nullptr);
    QVERIFY(qxtest::showActive(&closing));
    closing.cobScale()->setFocus();
    closing.cobScale()->setEditText(QStringLiteral("abc"));
    closing.cmdClose()->setFocus();
    closing.cmdClose()->click();
    QVERIFY(!closing.isVisible());
    QCOMPARE(closing.cobScale()->currentText(), QStringLiteral("abc"));
  }

  // At the end no temporary file of the window is left, and the settings
  // hold the window's rows per page.
  void programEnd() {
    ResultSession s;
    QVERIFY(s.window);
    s.openRoad();
    frmNewTextEdit* result = s.result();
    result->AtOnceDisplay = false;
    ResultSession::writeListing({"1A", "1B"});
    s.showListing();
    result->AtOnceDisplay = true;
    result->setMode(0);
    s.showListing();
    const QString htm = s.temp.path() + QStringLiteral("/end.htm");
    const FileDialogHandler previous = SetFileDialogHandler([&htm](const FileDialogRequest&, bool&) { return htm; });
    result->cmdFileSave()->click();
    SetFileDialogHandler(previous);
    const QStringList files{result->ListTextCopyPath(), result->PageFilePath(), result->ExportResultFilePath()};
    for (const QString& file : files) QVERIFY2(QFileInfo::exists(file), qPrintable(file));
    const int32_t rows = result->PageRows();
    QPointer<frmNewTextEdit> alive(result);
    int32_t saved = 0;
    qx().PUTSTATUS(&saved);
    QVERIFY(s.window->close());
    QVERIFY(!alive);
    for (const QString& file : files) QVERIFY2(!QFileInfo::exists(file), qPrintable(file));
    QCOMPARE(AppSettings().text(QStringLiteral("TxtEditor"), QStringLiteral("PageRows")), QString::number(rows));
    s.window.reset();
  }
};

QX_TEST_MAIN_ON_SCREEN(TestResultWindow, 1280, 900)
#include "test_result_window.moc"
