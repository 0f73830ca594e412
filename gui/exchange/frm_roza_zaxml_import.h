#pragma once
// frmRozaZaxmlImport ("道路中心線形データ読み込み"): imports one road centre
// line from a road centre-line exchange file as an independent line with
// its station setting and, when it has one, its vertical reference. A
// wizard of three panels: the file, the project information (for
// information only) and the choice of the alignment with its vertical
// alignment and line name; "実行" runs the import.
//
// The form holds the lock of the heights working set from its load to its
// unload, so that no heights editor changes the set while the import may
// write a vertical reference. A failed check at load (control data
// unreadable, mathematical axes, the lock held elsewhere) closes the form
// one second later.
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <pugixml.hpp>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace qxgui {

class MDIForm1;
class RozaZaxmlDocument;
class SpreadGrid;

class frmRozaZaxmlImport : public QWidget {
  Q_OBJECT

 public:
  explicit frmRozaZaxmlImport(QWidget* owner = nullptr);
  ~frmRozaZaxmlImport() override;
  // The one instance, created and loaded when there is none; shown and brought forward.
  static frmRozaZaxmlImport* showSingle(QWidget* owner);

  // Controls.
  std::array<QWidget*, 3> Picture1{};  // panels 1 to 3 at index 0 to 2
  QWidget* Picture2 = nullptr;         // button bar
  std::array<QPushButton*, 2> cmdPanelChange{};  // 0 back, 1 forward
  QPushButton* cmdCancel = nullptr;
  QPushButton* cmdRefer = nullptr;
  QLineEdit* txtFileName = nullptr;
  QTimer* TimerForClose = nullptr;
  SpreadGrid* vaSpreadProjectInfo = nullptr;
  SpreadGrid* vaSpreadCenterLines = nullptr;

  int CurrentPanel() const { return currentPanel_; }
  bool HeightsLocked() const { return heightsLocked_; }

  void cmdPanelChange_Click(int index);
  void cmdRefer_Click();
  void ShowPanel(int panel);
  // Reads and checks the file of txtFileName and fills panels 2 and 3: 0, or -1 after a message.
  int16_t ReadRozaZaxml();
  // The import of the ticked alignment ("実行"): 0, or the failing step's -1.
  int16_t RunImport();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Form_Load();
  void PrepareProjectInfoTable();
  int16_t readProjectInfo(pugi::xml_node roza);
  int16_t readAlignmentInfo(pugi::xml_node roza);
  // The ticked row's alignment, its chosen vertical alignment (may be
  // empty) and the line name typed for it.
  int16_t SelectAlignment(pugi::xml_node& alignment, pugi::xml_node& vertical, QString& lineName);

  std::unique_ptr<RozaZaxmlDocument> document_;
  // Per row of the alignment table: the Alignment element and the Vertical
  // elements its list offers, in the list's order.
  std::vector<pugi::xml_node> alignments_;
  std::vector<std::vector<pugi::xml_node>> verticals_;
  int currentPanel_ = 0;
  bool heightsLocked_ = false;
  bool unloading_ = false;
};

// The menu item "読み込み" of "道路中心線形データ交換" opens the form; the
// coordinate transformation and the export dialogs join the block dialogs.
void RegisterExchangeForms(MDIForm1& window);

}  // namespace qxgui
