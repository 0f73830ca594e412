#pragma once
// The plane frame of a line × cross block built from its skeleton
// recognition: nodes where the girders cross the skeleton crosses, members
// between neighbouring nodes along each girder and across each cross, and
// supports. Built in memory only, from the girders and crosses in output
// order and the crossing points the library computes; nothing of it is
// stored. Counts and indexes are 32-bit.
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace qxgui {

// A line or cross as the frame reads it: name and skeleton kind.
struct FrameItem {
  QString name;
  int32_t kind = 0;
};

// The crossing of a girder line and a cross: local x, y and the station
// along the line; 0 when computed, else the library's failure.
using CrossingFunction =
    std::function<int32_t(const QString& line, const QString& cross, double& x, double& y, double& station)>;

struct FrameNodeSlot {
  int32_t node = 0;    // node number
  int32_t girder = 0;  // girder position (0-based) of the node it stands for
  int32_t cross = 0;   // cross position (0-based)
  bool own = true;     // false: merged into another node
};

struct FrameMember {
  int32_t id = 0;  // member number; 0 for a dummy member
  int32_t iNode = 0, jNode = 0;
};

class SkeletonFrame {
 public:
  // Girders: line kinds 1, 6, 2; skeleton crosses: cross kinds 4, 3, 5, 2, 6.
  static bool IsGirderKind(int32_t kind) { return kind == 1 || kind == 6 || kind == 2; }
  static bool IsFrameCrossKind(int32_t kind) { return kind >= 2 && kind <= 6; }

  // Every step, in order; each returns 0 or -1 (MakeCrossPoint: -1 a crossing
  // cannot be computed; CheckMember: -1 a member turns back).
  int32_t MakeCrossPoint(const std::vector<FrameItem>& lines, const std::vector<FrameItem>& crosses,
                         const CrossingFunction& crossing);
  void MergeNode();
  int32_t MakeNode();
  int32_t MakeMember();
  int32_t MakeSupport();
  int32_t CheckMember();

  // Positions (0-based) in the caller's lines of the girders, in the
  // caller's crosses of the skeleton crosses; support crosses as positions
  // in crossList.
  std::vector<int32_t> girderList, crossList, supportList;
  int32_t NL() const { return static_cast<int32_t>(girderList.size()); }
  int32_t NC() const { return static_cast<int32_t>(crossList.size()); }

  const FrameNodeSlot& slot(int32_t l, int32_t j) const { return grid_[Index(l, j)]; }
  double nodeX(int32_t l, int32_t j) const { return x_[Index(l, j)]; }
  double nodeY(int32_t l, int32_t j) const { return y_[Index(l, j)]; }

  // Node objects by number (index node - 1); id 0 where no own node stands.
  struct Node {
    int32_t id = 0;
    float x = 0, y = 0;
  };
  std::vector<Node> nodes;
  int32_t nodeSlotCount = 0;
  std::vector<FrameMember> members;
  std::vector<bool> memberError;
  std::vector<int32_t> supports;
  // Index in members of the girder member from cross j to j + 1 of girder l
  // (the cross member from girder l to l + 1 on cross j); -1 none.
  int32_t girderMember(int32_t l, int32_t j) const { return girderMember_[Index(l, j)]; }
  int32_t crossMember(int32_t l, int32_t j) const { return crossMember_[Index(l, j)]; }

 private:
  size_t Index(int32_t l, int32_t j) const {
    return static_cast<size_t>(l) * static_cast<size_t>(NC()) + static_cast<size_t>(j);
  }
  void Merge(int32_t l, int32_t j, int32_t toL, int32_t toJ);
  std::vector<int32_t> lineKinds_, crossKinds_;
  std::vector<FrameNodeSlot> grid_;
  std::vector<float> x_, y_, station_;
  std::vector<int32_t> girderMember_, crossMember_;
};

}  // namespace qxgui
