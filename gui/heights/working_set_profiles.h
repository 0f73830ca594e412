#pragma once
// The vertical references of the heights editor's working set, as the
// vertical alignment form edits them ("縦断線形摺り付け"): one line handed
// over by the vertical reference choice, read with GETVGRDTP and written
// with PUTVGRDTP. Nothing reaches the data set until the group list commits
// the working set; a refused store closes the form, and closing the form
// brings the choice back.
#include <QPointer>
#include <QWidget>

#include "verticalinput/profile_store.h"

namespace qxgui {

class WorkingSetProfiles : public ProfileStore {
 public:
  // The reference of the editor's hand-over (VgrdRefName, VgrdRefNumber,
  // VgrdRefState); choice is shown again when the form closes.
  explicit WorkingSetProfiles(QWidget* choice);

  QString formName() const override { return QStringLiteral("frm_fhjyudan"); }
  QString caption() const override { return QStringLiteral("縦断線形摺り付け"); }
  bool choosesLines() const override { return false; }
  int32_t names(QStringList& names, const QString& title) override;
  int32_t read(const QString& name, ProfileRecord& record) override;
  int32_t write(const QString& name, const ProfileRecord& record) override;
  int32_t remove(const QString&) override { return -1; }
  void handedLine(QString& name, bool& exists) const override;
  bool keepsFormOnRefusal() const override { return false; }
  void formClosed() override;

 private:
  QPointer<QWidget> choice_;
  // The key's number: the reference's place in the list, 0 for a new one.
  int32_t number_ = 0;
};

}  // namespace qxgui
