#pragma once
// frmNewTextEdit: the result window, the one place where the program shows
// what it prints. One instance for the run: the main window makes it hidden
// at its load (RegisterResultForms) and fills it through its result requests
// (result_requests.h); closing it only hides it, the main window unloads it
// for good when it closes itself.
//
// What it shows, by Mode:
//   0  the library's result listing (unit 46), in the print preview or, for
//      long lists, in the fast display: one page of plain text at a time
//      from a page file (AtOnceDisplay false);
//   1  a list text file (FILENAME), in the preview only;
//   2  a picture another part draws into PreviewPrinter(): the plan view
//      print or the bridge-length result sheet;
//   3  the section view's preview.
// Modes 0 and 1 form the text group, 2 and 3 the picture group; each group
// has its own margins and orientation: the group shown keeps its set in the
// page document, the other set is kept here.
//
// The window asks back through its signals, which the main window handles
// (result_requests.cpp): ContextRemake above all, whenever its content must
// be made again.
//
// For the parts that draw into it: PreviewPrinter() is the page document;
// draw one whole document (StartDoc ... EndDoc) after the request has set
// the window's content (setContent) and Mode, then show the window.
#include <QPointer>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/page_document.h"
#include "foundation/print_preview_window.h"
#include "results/page_file.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class QToolButton;

namespace qxgui {

class UpDown;
class frmPrintDlg;
class frmImageViewSetting;

// What the window shows, set together with its caption: the main window's
// remake of the content goes by it.
enum class ResultContent {
  None,
  List,               // "結果一覧表詳細表示": the library's result listing
  ImageView,          // "イメージビュー プレビュー表示": the plan view print
  BridgeLengthSheet,  // "結果一覧表": the bridge-length result sheet
  SectionView,        // "断面表示": the section view
};

class frmNewTextEdit : public PrintPreviewWindow {
  Q_OBJECT

 public:
  // The modes.
  static constexpr int32_t kModeListing = 0;
  static constexpr int32_t kModeListFile = 1;
  static constexpr int32_t kModePicture = 2;
  static constexpr int32_t kModeSection = 3;

  explicit frmNewTextEdit(QWidget* owner);
  ~frmNewTextEdit() override;

  // The load: the window's state and defaults, its size over the main
  // window's client area, the zoom mode, and at its end ParameterSet.
  void Load();

  // ---- Public variables ----
  QString ImgViewCaption;
  float ImgViewScale = 0;
  int16_t ImgViewOption = 63;
  float ImgViewAutoScale = 0;
  float SecViewScale = 0;
  float SecViewAutoScale = 0;
  // true: lists in the print preview; false: the fast display.
  bool AtOnceDisplay = true;
  // The list layout (list font fitting).
  bool FontSizeSwitch = true;
  bool UseFontSize = false;
  bool UseRows = false;
  float lFontSize = 8;
  int32_t lRows = 50;

  // ---- Public members ----
  // The page document every preview is drawn into.
  PageDocument* PreviewPrinter() const { return &document(); }
  bool IsShown() const { return isShown_; }
  QString FILENAME() const { return fileName_; }
  void setFILENAME(const QString& path) { fileName_ = path; }
  // "印刷": the page range dialog for the content shown.
  void ListPrint();
  bool FileOpen();
  bool FileClose();
  // Builds and shows mode 1 (".txt", or ".htm" / ".rtf" with the export).
  void ListView(const QString& ext);
  // The margins of the group shown, in the unit of ScaleType.
  float TopMargin() const;
  float BottomMargin() const;
  float LeftMargin() const;
  float RightMargin() const;
  void setTopMargin(float value);
  void setBottomMargin(float value);
  void setLeftMargin(float value);
  void setRightMargin(float value);
  // 0 millimetres, 1 centimetres, 2 points, any other value twips (read: -1).
  int32_t ScaleType() const;
  void setScaleType(int32_t type) { scaleType_ = type; }
  // The fast display's zoom in percent of 8 points.
  float TextFontSize() const { return fastZoom_ * 100; }
  void setTextFontSize(float percent);
  // Builds and shows mode 0 (".txt", or ".htm" / ".rtf" with the export).
  void ResutShow(const QString& ext);
  // Asks for the content to be made again (bit 0 of flag: without the
  // question); false when the question was answered No or the rows check
  // failed.
  bool RaiseContextRemake(int flag);
  // The rows per page of the present layout.
  int32_t PageRows();
  bool CustomSetting() const;
  void setCustomSetting(bool shown);
  // The real unload: every temporary file of the window goes.
  void UnloadForm();
  QString CustomSettingButtonCaption() const;
  void setCustomSettingButtonCaption(const QString& caption);
  int32_t Mode() const { return mode_; }
  void setMode(int32_t mode);
  // 0 portrait, 1 landscape: the group shown.
  int32_t Orientation() const;
  void setOrientation(int32_t orientation);
  // Both margin sets at once, in the unit of ScaleType: the text set (0) and
  // the picture set (2).
  void GetMargins(float& top0, float& bottom0, float& left0, float& right0, int32_t& orientation0, float& top2,
                  float& bottom2, float& left2, float& right2, int32_t& orientation2) const;
  void LetMargins(float top0, float bottom0, float left0, float right0, int32_t orientation0, float top2,
                  float bottom2, float left2, float right2, int32_t orientation2);

  // The content and the caption that goes with it.
  ResultContent content() const { return content_; }
  // A new content has nothing made for it yet: the preview shows an empty
  // page, and "保存", "印刷" and "クリップボードにコピー" are off until it is
  // drawn or built.
  void setContent(ResultContent content);
  static QString CaptionOf(ResultContent content);

  // Brings the window forward, restored when it was minimised.
  void ShowInFront();

  // ---- State the tests and the drawing parts read ----
  bool PreviewActive() const { return previewActive_; }
  int CurrentPage() const { return currentPage_; }
  int PageTotal() const { return pageTotal_; }
  bool building() const { return building_; }
  QString ListTextCopyPath() const { return listTextCopy_; }
  QString PageFilePath() const { return pageFilePath_; }
  QString ExportResultFilePath() const { return exportResultFile_; }
  // The fast display's font size in points.
  double FastFontSize() const;
  // The list layout of the present page set-up: rows per page, font size
  // (points) and line spacing (percent).
  void FitTextLayout(int32_t& rows, float& fontSize, float& lineSpacing);

  // ---- Controls ----
  QToolButton* cmdPageSetting(int index) const { return cmdPageSetting_.at(static_cast<size_t>(index)); }
  QToolButton* cmdCustomSetting() const { return cmdCustomSetting_; }
  QComboBox* cobZoomMode() const { return cobZoomMode_; }
  QToolButton* cmdZoom(int index) const { return cmdZoom_.at(static_cast<size_t>(index)); }
  QLabel* Label2(int index) const { return label2_.at(static_cast<size_t>(index)); }
  QLineEdit* Text2() const { return text2_; }
  UpDown* VScroll1() const { return vScroll1_; }
  QToolButton* Command1() const { return command1_; }
  QToolButton* Command2(int index) const { return command2_.at(static_cast<size_t>(index)); }
  QToolButton* cmdCancel() const { return cmdCancel_; }
  QToolButton* cmdPrint() const { return cmdPrint_; }
  QToolButton* cmdSetting() const { return cmdSetting_; }
  QToolButton* cmdFileSave() const { return cmdFileSave_; }
  QToolButton* cmdCopyToClipboard() const { return cmdCopyToClipboard_; }
  QPlainTextEdit* Text1() const { return text1_; }

  // ---- The commands, as their buttons run them ----
  void cmdZoom_Click(int index);
  void cmdCustomSetting_Click();
  void cmdCancel_Click();
  void cmdFileSave_Click();
  void cmdPrint_Click() { ListPrint(); }
  void cmdSetting_Click();
  void cmdPageSetting_Click(int index);
  void Command1_Click();
  void Command2_Click(int index);
  // The page range dialog's events.
  void mPrintDlg_PrintStart(int16_t printType, int16_t startPage, int16_t endPage);
  void mPrintDlg_PrinterSetting();

 signals:
  // The window begins to close or unload, or a set-up was confirmed: the
  // main window keeps the settings.
  void ParameterChange();
  // The last step of the load: the main window gives its kept settings.
  void ParameterSet();
  // The content must be made again: the list with rows per page (modes 0
  // and 1), the picture (mode 2, rows 0).
  void ContextRemake(qxgui::PageDocument* preview, int32_t* rows);
  // The image-view settings were confirmed and taken.
  void CustomSettingEvent();
  // The section view's scale was changed and taken.
  void CSCustomSettingEvent();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void pageShown() override;

 private:
  struct MarginSet {
    double top = 0, bottom = 0, left = 0, right = 0;  // twips
    int32_t orientation = 0;
  };
  static bool TextGroup(int32_t mode) { return mode == kModeListing || mode == kModeListFile; }

  void BuildControls();
  void PlaceOverClientArea();
  void InitDefaults();
  // The picture group's font: 8 points, lines at 100 %.
  void UsePictureFont();
  void ShowDisplay();
  MarginSet DocumentSet() const;
  void ApplySet(const MarginSet& set);
  double ToTwips(float value) const;
  float FromTwips(double twips) const;
  void setDocumentMargin(int side, float value);

  // The builds (the listing read from the library's unit or a file).
  using LineSource = std::function<bool(QByteArray& line)>;
  void ShowList(const QString& ext, bool listFile);
  void BeginBuild();
  void EndBuild();
  void make_resoltfile(const QString& ext);
  void MakeResultFile(const QString& ext);
  bool BuildPreview(const LineSource& next, const QString& ext, const QString& place);
  void Zmake_resoltfile();
  void ShowPage();
  bool PrepareTempFile(QString& path);
  bool OpenFileChecked();
  void UpdatePagingButtons();
  void SetPageCountLabel(int pages);
  bool SaveTo(const QString& path, const QString& kind);
  // Whether the window holds what it shows made for its content; "保存",
  // "印刷" and "クリップボードにコピー" follow.
  void setContentMade(bool made);

  void PrintPageFile(int first, int last);
  void ZoomFastView(bool in);
  void DeleteTemporaryFiles(bool all);
  void mImgViewDlg_ParemeterChange(frmImageViewSetting& dialog);

  // Controls.
  std::array<QToolButton*, 2> cmdPageSetting_{};
  QToolButton* cmdCustomSetting_ = nullptr;
  QComboBox* cobZoomMode_ = nullptr;
  std::array<QToolButton*, 2> cmdZoom_{};
  std::array<QLabel*, 2> label2_{};
  QLineEdit* text2_ = nullptr;
  UpDown* vScroll1_ = nullptr;
  QToolButton* command1_ = nullptr;
  std::array<QToolButton*, 3> command2_{};  // 1 previous, 2 next
  QToolButton* cmdCancel_ = nullptr;
  QToolButton* cmdPrint_ = nullptr;
  QToolButton* cmdSetting_ = nullptr;
  QToolButton* cmdFileSave_ = nullptr;
  QToolButton* cmdCopyToClipboard_ = nullptr;
  QAction* customSettingItem_ = nullptr;
  QAction* fileSaveItem_ = nullptr;
  QPlainTextEdit* text1_ = nullptr;

  // State.
  int32_t mode_ = kModePicture;
  ResultContent content_ = ResultContent::None;
  bool previewActive_ = true;
  int32_t scaleType_ = 0;
  MarginSet keptSet_;  // the set of the group not shown
  float fastZoom_ = 1;
  int currentPage_ = 1;
  int pageTotal_ = 1;
  PageRecord page_;
  PageFile pageFile_;
  QString pageFilePath_;
  QString listTextCopy_;
  bool listCopyWhole_ = false;  // every line of the last build reached the copy
  QString exportResultFile_;
  QString exportWorkFile_;
  QString fileName_;
  std::unique_ptr<QFile> listFile_;
  bool cancelRequested_ = false;
  bool unloadPending_ = false;
  bool hideOnClose_ = true;
  bool tempFilesMade_ = false;
  bool isShown_ = false;
  bool building_ = false;
  bool contentMade_ = false;
  bool placed_ = false;  // sized and centred at its first showing
  QPointer<frmPrintDlg> mPrintDlg_;
  QString saveFolder_;
};

}  // namespace qxgui
