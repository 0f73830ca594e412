#pragma once
// The print preview window: the pages of a page document, shown by Qt's
// preview, with a preview's commands on its tool bar, each with its caption
// and tool tip: "印刷" (the print dialog, then the pages it names), "PDF"
// (the save dialog for a ".pdf" file, then the whole document), "拡大" and
// "縮小" (the zoom in steps), "ページ全体" (the whole page in the window),
// "前のページ" and "次のページ", and "閉じる" (Escape too). "ページ：n／m"
// tells the page shown.
//
// The result window is such a window with commands of its own (see the
// protected constructor).
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class QAction;
class QLabel;
class QToolBar;
class QVBoxLayout;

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
  const std::shared_ptr<PageDocument>& sharedDocument() const { return document_; }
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

 protected:
  // A window with commands of its own: the tool bar comes empty for them,
  // the document's preview fills the window below it, and the window is not
  // deleted when it closes.
  struct OwnCommands {};
  PrintPreviewWindow(std::shared_ptr<PageDocument> document, QWidget* owner, OwnCommands);
  // The column of the tool bar and the preview, for a view shown in the
  // preview's place.
  QVBoxLayout* body() const { return body_; }
  // The document shows another page, or a document has ended: the page
  // label and the paging commands follow.
  virtual void pageShown();

 private:
  void buildFrame();
  QAction* addCommand(const QString& name, const QString& caption, const QString& tip);

  std::shared_ptr<PageDocument> document_;
  QVBoxLayout* body_ = nullptr;
  QToolBar* toolBar_ = nullptr;
  QLabel* pageLabel_ = nullptr;
  QString pdfFolder_;
};

}  // namespace qxgui
