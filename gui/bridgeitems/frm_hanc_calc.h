#pragma once
// frmHancCalc ("ハンチ高計算結果"): the haunch height and the top height of
// every line x cross of a block's output range, as one CALCHANC computes
// them while the window loads. Read-only; the haunch height grid opens it
// afresh after each store ("計算開始").
#include <QString>
#include <QWidget>

#include <cstdint>
#include <vector>

namespace qxgui {

class ResultGrid;

class frmHancCalc : public QWidget {
  Q_OBJECT

 public:
  // Computes and shows the results of the block.
  frmHancCalc(QWidget* owner, const QString& brigName);
  // Closes an open instance and opens a new one for the block.
  static frmHancCalc* ShowFor(QWidget* owner, const QString& brigName);

  QString BrigName() const { return brigName_; }
  ResultGrid* Grid1 = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Form_Load();
  void BuildGrid(int32_t lines, int32_t crosses, const QByteArray& lineNames, const QByteArray& crossNames,
                 const std::vector<float>& haunch, const std::vector<float>& top);

  QString brigName_;
};

}  // namespace qxgui
