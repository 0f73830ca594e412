#pragma once
// The cross dialogs by points and names: the cross through two points
// (frm2PointZahyo, kind 21), the perpendicular from a point to a base line
// (frm1Suisen, kind 22), the cross moved along a line by a chord length
// from a base cross towards a direction cross (frmGencho, kind 24) and the
// cross through a crossing point parallel to a reference cross
// (frmKCrossHeiko, kind 27).
#include <QString>

#include "crosses/cross_line_frame.h"

namespace qxgui {

class frm2PointZahyo : public CrossLineForm {
  Q_OBJECT
 public:
  explicit frm2PointZahyo(QWidget* owner = nullptr);

 protected:
  bool CheckKind() override;
  bool FillSlots() override;
  bool FillFromRecord() override;
  // The slope cross, which the dialog has no box for.
  QStringList UnshownParts(const CsetRecord& loaded) const override;
};

class frm1Suisen : public CrossLineForm {
  Q_OBJECT
 public:
  explicit frm1Suisen(QWidget* owner = nullptr);

 protected:
  bool BoxLeft(int index) override;
  bool CheckKind() override;
  bool FillSlots() override;
  bool FillFromRecord() override;
  // The slope cross and the turn from the perpendicular, which the dialog
  // has no boxes for.
  QStringList UnshownParts(const CsetRecord& loaded) const override;
};

class frmGencho : public CrossLineForm {
  Q_OBJECT
 public:
  explicit frmGencho(QWidget* owner = nullptr);

  // The last text of the chord box that passed the chord test.
  QString ChordText;
  // 0: the chord box holds a valid or an empty text; -1: one that failed.
  int16_t ChordFlag = 0;

  // The number test of a typed chord (the shared grammar of written numbers,
  // a lone sign or point refused): 1 valid, 0 empty, -1 invalid; the text
  // comes back trimmed of half- and full-width blanks.
  static int CheckNumberText(QString& text);

 protected:
  void BoxEntered(int index) override;
  bool BoxLeft(int index) override;
  bool CheckBoxesFilled() override;
  bool CheckKind() override;
  bool FillSlots() override;
  bool FillFromRecord() override;
  void PutRefused() override {}
  bool LoadUnderBusyCursor() const override { return false; }
  bool LineNameTakesFocus() const override { return true; }

 private:
  // Mode 1 tests the box and sets the flag; mode 3 acts on a failed test.
  void CheckChordText(int mode);
  void SelectAndBeep();
};

class frmKCrossHeiko : public CrossLineForm {
  Q_OBJECT
 public:
  explicit frmKCrossHeiko(QWidget* owner = nullptr);

 protected:
  QString FieldText(int index) const override;
  bool CheckKind() override;
  bool FillSlots() override;
  bool FillFromRecord() override;
  void PutRefused() override {}
  bool LoadUnderBusyCursor() const override { return false; }
  bool LineNameTakesFocus() const override { return true; }
  QString DeleteEmptyText() const override { return QStringLiteral("設定ｸﾛｽ名が未入力です。"); }
  bool DeleteEmptyToFront() const override { return false; }
};

}  // namespace qxgui
