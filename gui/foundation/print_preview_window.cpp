/*
 * Runs the preview of a page document in a window of its own. buildFrame stacks the tool bar over
 * the document's preview widget, and the tool bar's commands call the window's public methods,
 * which hand the work to the shared PageDocument. The document signals a page change or its end,
 * and pageShown then brings the page label and the commands up to date, so the paging methods need
 * not touch them. The frame has to exist before the first command is added, and command finds an
 * action by the name addCommand gave it.
 */
#include "foundation/print_preview_window.h"

#include <QAction>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "foundation/file_dialog.h"
#include "foundation/message_box.h"
#include "foundation/page_document.h"

namespace qxgui {
namespace {

// One step of the zoom commands.
constexpr double kZoomStep = 1.25;

}  // namespace

// Leaves pageLabel_ null and adds no command. The pageShown of this class uses both without a
// check, so a derived class has to override it before the document signals or refresh is called.
PrintPreviewWindow::PrintPreviewWindow(std::shared_ptr<PageDocument> document, QWidget* owner, OwnCommands)
    : QWidget(owner, Qt::Dialog | Qt::WindowMinMaxButtonsHint), document_(std::move(document)) {
  buildFrame();
}

void PrintPreviewWindow::buildFrame() {
  body_ = new QVBoxLayout(this);
  body_->setContentsMargins(0, 0, 0, 0);
  body_->setSpacing(0);
  toolBar_ = new QToolBar(this);
  toolBar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  body_->addWidget(toolBar_);
  body_->addWidget(document_->previewWidget(this), 1);
  // The window is the context object of both connections, so they end with it even when the shared
  // document lives on. The lambdas call the virtual pageShown and so reach a derived class's
  // override.
  connect(document_.get(), &PageDocument::shownPageChanged, this, [this] { pageShown(); });
  connect(document_.get(), &PageDocument::documentEnded, this, [this] { pageShown(); });
}

PrintPreviewWindow::PrintPreviewWindow(std::shared_ptr<PageDocument> document, QWidget* owner)
    : QWidget(owner, Qt::Dialog | Qt::WindowMinMaxButtonsHint), document_(std::move(document)) {
  setObjectName(QStringLiteral("PrintPreviewWindow"));
  setAttribute(Qt::WA_DeleteOnClose);
  buildFrame();
  connect(addCommand(QStringLiteral("print"), QStringLiteral("印刷"), QStringLiteral("印刷ダイアログ表示")),
          &QAction::triggered, this, [this] { PrintDocument(); });
  connect(addCommand(QStringLiteral("pdf"), QStringLiteral("PDF"), QStringLiteral("PDFファイルに保存")),
          &QAction::triggered, this, [this] { SavePdf(); });
  toolBar_->addSeparator();
  connect(addCommand(QStringLiteral("zoomIn"), QStringLiteral("拡大"), QStringLiteral("拡大")), &QAction::triggered,
          this, [this] { ZoomIn(); });
  connect(addCommand(QStringLiteral("zoomOut"), QStringLiteral("縮小"), QStringLiteral("縮小")), &QAction::triggered,
          this, [this] { ZoomOut(); });
  connect(addCommand(QStringLiteral("wholePage"), QStringLiteral("ページ全体"), QStringLiteral("ページ全体を表示")),
          &QAction::triggered, this, [this] { WholePage(); });
  toolBar_->addSeparator();
  connect(addCommand(QStringLiteral("previousPage"), QStringLiteral("前のページ"), QStringLiteral("前のページ")),
          &QAction::triggered, this, [this] { PreviousPage(); });
  pageLabel_ = new QLabel(this);
  toolBar_->addWidget(pageLabel_);
  connect(addCommand(QStringLiteral("nextPage"), QStringLiteral("次のページ"), QStringLiteral("次のページ")),
          &QAction::triggered, this, [this] { NextPage(); });
  toolBar_->addSeparator();
  QAction* closeCommand = addCommand(QStringLiteral("close"), QStringLiteral("閉じる"), QStringLiteral("プレビューを閉じる"));
  // A plain QWidget, unlike QDialog, does not close on Escape by itself.
  closeCommand->setShortcut(QKeySequence(Qt::Key_Escape));
  connect(closeCommand, &QAction::triggered, this, &QWidget::close);
  document_->setZoomMode(PageDocument::kZoomWholePage);
  resize(800, 900);
  // Comes last because pageShown needs the label and four of the commands made above.
  refresh();
}

PrintPreviewWindow::~PrintPreviewWindow() = default;

QAction* PrintPreviewWindow::addCommand(const QString& name, const QString& caption, const QString& tip) {
  QAction* action = toolBar_->addAction(caption);
  action->setObjectName(name);
  action->setToolTip(tip);
  return action;
}

QAction* PrintPreviewWindow::command(const QString& name) const { return toolBar_->findChild<QAction*>(name); }

void PrintPreviewWindow::refresh() {
  if (QPrintPreviewWidget* preview = document_->previewWidget(this)) preview->updatePreview();
  pageShown();
}

void PrintPreviewWindow::pageShown() {
  // An empty document gives 0／0 and turns off all four commands. With 3 pages, page 1 turns off
  // the previous-page command and page 3 the next-page command.
  const int pages = document_->PageCount();
  const int shown = pages > 0 ? document_->PreviewPage() : 0;
  pageLabel_->setText(QStringLiteral(" ページ：%1／%2 ").arg(shown).arg(pages));
  command(QStringLiteral("previousPage"))->setEnabled(shown > 1);
  command(QStringLiteral("nextPage"))->setEnabled(shown < pages);
  command(QStringLiteral("print"))->setEnabled(pages > 0);
  command(QStringLiteral("pdf"))->setEnabled(pages > 0);
}

bool PrintPreviewWindow::PrintDocument() { return document_->PrintWithDialog(); }

bool PrintPreviewWindow::SavePdf() {
  bool readOnly = false;
  FileDialogRequest request{true, windowTitle(), pdfFolder_, QStringLiteral("ポータブルドキュメント (*.pdf)")};
  request.defaultSuffix = QStringLiteral("pdf");
  const QString path = AskFile(this, request, readOnly);
  if (path.isEmpty()) return false;
  // Kept before the name is checked, so the next dialog starts in this folder even when the name
  // is refused.
  pdfFolder_ = QFileInfo(path).absolutePath();
  // "A.PDF" passes because case is ignored; "plan.v2" has the suffix "v2" and is refused before
  // the question about overwriting.
  if (QFileInfo(path).suffix().compare(QStringLiteral("pdf"), Qt::CaseInsensitive) != 0) {
    ShowMessage(windowTitle(), QStringLiteral("正しいファイル名を設定してください。"), MsgIcon::Critical);
    return false;
  }
  if (!ConfirmOverwrite(windowTitle(), path)) return false;
  if (document_->WritePdf(path)) return true;
  ShowMessage(QStringLiteral("ﾌｧｲﾙｴﾗｰ"),
              QStringLiteral("ディスクに書き込みできません。書き込み禁止になっている場合は解除してください。"),
              MsgIcon::Exclamation);
  return false;
}

// Steps from the factor the widget has now, so the first step after the whole-page mode starts at
// the size that mode chose: 0.64 becomes 64 x 1.25 = 80 percent.
void PrintPreviewWindow::ZoomIn() {
  QPrintPreviewWidget* preview = document_->previewWidget(this);
  document_->setZoom(qRound(preview->zoomFactor() * 100 * kZoomStep));
}

void PrintPreviewWindow::ZoomOut() {
  QPrintPreviewWidget* preview = document_->previewWidget(this);
  document_->setZoom(qRound(preview->zoomFactor() * 100 / kZoomStep));
}

void PrintPreviewWindow::WholePage() { document_->setZoomMode(PageDocument::kZoomWholePage); }

void PrintPreviewWindow::PreviousPage() { document_->setPreviewPage(document_->PreviewPage() - 1); }

void PrintPreviewWindow::NextPage() { document_->setPreviewPage(document_->PreviewPage() + 1); }

}  // namespace qxgui
