#pragma once
// Where a vertical alignment form reads and writes the profiles: the data
// set (the vertical alignment form) or, in the heights editor, its working
// set (the vertical reference editor). The form is the same; the store says
// where the data live and what the form offers around them.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace qxgui {

// One line's vertical alignment: grades in percent, points 0 .. size - 1.
struct ProfileRecord {
  double startGrade = 0, endGrade = 0;
  std::vector<int32_t> stations;
  std::vector<double> distances, heights, curveLengths;

  int32_t size() const { return static_cast<int32_t>(stations.size()); }
  void resize(int32_t rows);
};

class ProfileStore {
 public:
  virtual ~ProfileStore() = default;

  // The form's name (IsFormLoaded finds it by it) and caption, the title of its boxes.
  virtual QString formName() const = 0;
  virtual QString caption() const = 0;
  // The form offers the lists of lines and the delete (else it edits the one
  // line it is handed).
  virtual bool choosesLines() const = 0;
  // The names of the lines that hold a profile, in the store's order, their
  // trailing blanks cut: 0, or -1 after the store's message (boxes titled title).
  virtual int32_t names(QStringList& names, const QString& title) = 0;
  // The store's result; its own message where it gives one.
  virtual int32_t read(const QString& name, ProfileRecord& record) = 0;
  virtual int32_t write(const QString& name, const ProfileRecord& record) = 0;
  virtual int32_t remove(const QString& name) = 0;
  // After a write or remove went through.
  virtual void committed() {}
  // The line a form that chooses none edits: its name and whether the store
  // holds its profile.
  virtual void handedLine(QString& name, bool& exists) const {
    name.clear();
    exists = false;
  }
  // A refused write keeps the form open with its input; else the form closes.
  virtual bool keepsFormOnRefusal() const { return true; }
  // The form has gone (however it was closed).
  virtual void formClosed() {}
};

// The data set's profiles (GETVGRDNO, GETVGRD, PUTVGRD, DELVGRD); a commit
// takes an undo snapshot when undo recording is on.
class DataSetProfiles : public ProfileStore {
 public:
  QString formName() const override { return QStringLiteral("frmJyudan"); }
  QString caption() const override;
  bool choosesLines() const override { return true; }
  int32_t names(QStringList& names, const QString& title) override;
  int32_t read(const QString& name, ProfileRecord& record) override;
  int32_t write(const QString& name, const ProfileRecord& record) override;
  int32_t remove(const QString& name) override;
  void committed() override;
  // The main window takes the focus back.
  void formClosed() override;
};

}  // namespace qxgui
