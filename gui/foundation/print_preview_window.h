#pragma once
// The print preview window: the pages of a page document, shown by Qt's
// preview, with a preview's commands on its tool bar, each with its caption
// and tool tip: "印刷" (the print dialog, then the pages it names), "PDF"
// (the save dialog for a ".pdf" file, then the whole document), "拡大" and
// "縮小" (the zoom in steps), "ページ全体" (the whole page in the window),
// "前のページ" and "次のページ", and "閉じる" (Escape too). "ページ：n／m"
// tells the page shown.
//
// The plan view's print preview shows its page here until the result window
// takes it over; the result window hosts the same commands.
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class QAction;
class QLabel;
class QToolBar;

namespace qxgui {

class PageDocument;

class PrintPreviewWindow : public QWidget {
  Q_OBJECT

 public:
  // A window of its own, owned by owner (it closes with it), that keeps the
  // document while it shows it; the document's pages as they are now.
  PrintPreviewWindow(std::shared_ptr<PageDocument> document, QWidget* owner);
  ~PrintPreviewWindow() override;

  PageDocument& document() const { return *document_; }
  // A command by its name: "print", "pdf", "zoomIn", "zoomOut", "wholePage",
  // "previousPage", "nextPage", "close".
  QAction* command(const QString& name) const;
  QToolBar* toolBar() const { return toolBar_; }

  // Shows the document's pages anew (after they were drawn again).
  void refresh();

  // The commands.
  // The print dialog for the document's pages; the pages it names go to the
  // printer. False when cancelled or failed.
  bool PrintDocument();
  // The save dialog "ポータブルドキュメント (*.pdf)"; a name without
  // extension gets ".pdf", a name of another kind is refused with
  // "正しいファイル名を設定してください。". False when cancelled, refused or
  // not written (the file box "ディスクに書き込みできません。…").
  bool SavePdf();
  void ZoomIn();
  void ZoomOut();
  void WholePage();
  void PreviousPage();
  void NextPage();

 private:
  QAction* addCommand(const QString& name, const QString& caption, const QString& tip);
  void pageShown();

  std::shared_ptr<PageDocument> document_;
  QToolBar* toolBar_ = nullptr;
  QLabel* pageLabel_ = nullptr;
  QString pdfFolder_;
};

}  // namespace qxgui
