#include "wizard/skeleton_frame.h"

#include <cmath>
#include <unordered_map>

namespace qxgui {

namespace {

constexpr double kTolerance = 0.0001;

}  // namespace

int32_t SkeletonFrame::MakeCrossPoint(const std::vector<FrameItem>& lines, const std::vector<FrameItem>& crosses,
                                      const CrossingFunction& crossing) {
  girderList.clear();
  crossList.clear();
  supportList.clear();
  lineKinds_.clear();
  crossKinds_.clear();
  for (size_t i = 0; i < lines.size(); ++i)
    if (IsGirderKind(lines[i].kind)) {
      girderList.push_back(static_cast<int32_t>(i));
      lineKinds_.push_back(lines[i].kind);
    }
  for (size_t i = 0; i < crosses.size(); ++i)
    if (IsFrameCrossKind(crosses[i].kind)) {
      if (crosses[i].kind == 3 || crosses[i].kind == 5) supportList.push_back(NC());
      crossList.push_back(static_cast<int32_t>(i));
      crossKinds_.push_back(crosses[i].kind);
    }
  const size_t size = static_cast<size_t>(NL()) * static_cast<size_t>(NC());
  grid_.assign(size, FrameNodeSlot{});
  x_.assign(size, 0.0f);
  y_.assign(size, 0.0f);
  station_.assign(size, 0.0f);
  // Numbered cross by cross.
  for (int32_t j = 0; j < NC(); ++j)
    for (int32_t l = 0; l < NL(); ++l) grid_[Index(l, j)] = FrameNodeSlot{j * NL() + l + 1, l, j, true};
  for (int32_t j = 0; j < NC(); ++j)
    for (int32_t l = 0; l < NL(); ++l) {
      double x = 0, y = 0, station = 0;
      const QString& line = lines[static_cast<size_t>(girderList[static_cast<size_t>(l)])].name;
      const QString& cross = crosses[static_cast<size_t>(crossList[static_cast<size_t>(j)])].name;
      if (crossing(line, cross, x, y, station) != 0) return -1;
      x_[Index(l, j)] = static_cast<float>(x);
      y_[Index(l, j)] = static_cast<float>(y);
      station_[Index(l, j)] = static_cast<float>(station);
    }
  return 0;
}

void SkeletonFrame::Merge(int32_t l, int32_t j, int32_t toL, int32_t toJ) {
  grid_[Index(l, j)] = grid_[Index(toL, toJ)];
  grid_[Index(l, j)].own = false;
}

void SkeletonFrame::MergeNode() {
  // Crossings outside the span between two consecutive supports (or within
  // the tolerance of one) take the support's node on that side.
  for (size_t s = 0; s + 1 < supportList.size(); ++s) {
    const int32_t a = supportList[s], b = supportList[s + 1];
    for (int32_t l = 0; l < NL(); ++l) {
      const double sa = station_[Index(l, a)], sb = station_[Index(l, b)];
      const bool forward = sb - sa >= 0;
      for (int32_t k = a + 1; k < b; ++k) {
        const double sk = station_[Index(l, k)];
        if (forward) {
          if (sa + kTolerance > sk)
            Merge(l, k, l, a);
          else if (sk + kTolerance > sb)
            Merge(l, k, l, b);
        } else {
          if (sk + kTolerance > sa)
            Merge(l, k, l, a);
          else if (sb + kTolerance > sk)
            Merge(l, k, l, b);
        }
      }
    }
  }
  // A cross keeping a single node of its own cannot carry a cross member:
  // that node joins the same girder's node on the next cross (on the last
  // cross it stays as it is).
  if (NL() > 1) {
    for (int32_t j = 0; j + 1 < NC(); ++j) {
      int32_t owners = 0, lone = -1;
      for (int32_t l = 0; l < NL(); ++l)
        if (grid_[Index(l, j)].own) {
          ++owners;
          lone = l;
        }
      if (owners == 1) Merge(lone, j, lone, j + 1);
    }
  }
  // Coinciding girders: a branch girder takes the node of the girder it
  // branches from; of two others the later one keeps its node.
  for (int32_t j = 0; j < NC(); ++j)
    for (int32_t l1 = 0; l1 + 1 < NL(); ++l1)
      for (int32_t l2 = l1 + 1; l2 < NL(); ++l2) {
        const double dx = x_[Index(l1, j)] - x_[Index(l2, j)], dy = y_[Index(l1, j)] - y_[Index(l2, j)];
        if (std::sqrt(dx * dx + dy * dy) >= kTolerance) continue;
        if (lineKinds_[static_cast<size_t>(l2)] == 6)
          Merge(l2, j, l1, j);
        else
          Merge(l1, j, l2, j);
      }
  // A merge into a crossing that was merged again afterwards follows the
  // chain to the node that stands, so no member ends at a node that is not.
  for (auto& entry : grid_) {
    if (entry.own) continue;
    FrameNodeSlot target = entry;
    for (size_t step = 0; step < grid_.size(); ++step) {
      const FrameNodeSlot& next = grid_[Index(target.girder, target.cross)];
      if (next.own || (next.girder == target.girder && next.cross == target.cross)) {
        target.node = next.node;
        break;
      }
      target = next;
    }
    entry.node = target.node;
    entry.girder = target.girder;
    entry.cross = target.cross;
  }
}

int32_t SkeletonFrame::MakeNode() {
  nodeSlotCount = NL() * NC();
  nodes.assign(static_cast<size_t>(nodeSlotCount), Node{});
  for (int32_t j = 0; j < NC(); ++j)
    for (int32_t l = 0; l < NL(); ++l) {
      const FrameNodeSlot& entry = grid_[Index(l, j)];
      if (!entry.own) continue;
      nodes[static_cast<size_t>(entry.node - 1)] = Node{entry.node, x_[Index(l, j)], y_[Index(l, j)]};
    }
  return 0;
}

int32_t SkeletonFrame::MakeMember() {
  members.clear();
  girderMember_.assign(grid_.size(), -1);
  crossMember_.assign(grid_.size(), -1);
  // The first member from i to j, found without looking through the members.
  std::unordered_map<int64_t, int32_t> firstMember;
  auto key = [](int32_t i, int32_t j) { return (static_cast<int64_t>(i) << 32) | static_cast<uint32_t>(j); };
  auto add = [&](int32_t id, int32_t i, int32_t j) {
    members.push_back(FrameMember{id, i, j});
    const int32_t index = static_cast<int32_t>(members.size()) - 1;
    firstMember.emplace(key(i, j), index);
    return index;
  };
  int32_t counter = 0;
  for (int32_t l = 0; l < NL(); ++l)
    for (int32_t j = 0; j + 1 < NC(); ++j) {
      const int32_t a = grid_[Index(l, j)].node, b = grid_[Index(l, j + 1)].node;
      if (a == b) continue;
      const auto found = firstMember.find(key(a, b));
      girderMember_[Index(l, j)] = found != firstMember.end() ? found->second : add(++counter, a, b);
    }
  for (int32_t j = 0; j < NC(); ++j) {
    const int32_t kind = crossKinds_[static_cast<size_t>(j)];
    if (kind == 2) continue;
    for (int32_t l = 0; l + 1 < NL(); ++l) {
      const FrameNodeSlot &p = grid_[Index(l, j)], &q = grid_[Index(l + 1, j)];
      if (p.cross != j || q.cross != j || p.node == q.node) continue;
      crossMember_[Index(l, j)] = add(kind == 6 ? 0 : ++counter, p.node, q.node);
    }
  }
  for (int32_t j = 0; j < NC(); ++j) {
    const int32_t kind = crossKinds_[static_cast<size_t>(j)];
    if (kind == 2 || kind == 6) continue;
    for (int32_t l = 0; l + 1 < NL(); ++l) {
      if (crossMember_[Index(l, j)] != -1) continue;
      const int32_t a = grid_[Index(l, j)].node, b = grid_[Index(l + 1, j)].node;
      if (a == b) continue;
      const auto found = firstMember.find(key(a, b));
      if (found != firstMember.end()) crossMember_[Index(l, j)] = found->second;
    }
  }
  memberError.assign(members.size(), false);
  return 0;
}

int32_t SkeletonFrame::MakeSupport() {
  supports.clear();
  for (const int32_t j : supportList)
    for (int32_t l = 0; l < NL(); ++l)
      if (grid_[Index(l, j)].own) supports.push_back(grid_[Index(l, j)].node);
  return 0;
}

int32_t SkeletonFrame::CheckMember() {
  int32_t result = 0;
  auto direction = [this](int32_t member, double& dx, double& dy) {
    const FrameMember& m = members[static_cast<size_t>(member)];
    const Node& i = nodes[static_cast<size_t>(m.iNode - 1)];
    const Node& k = nodes[static_cast<size_t>(m.jNode - 1)];
    dx = static_cast<double>(k.x) - i.x;
    dy = static_cast<double>(k.y) - i.y;
  };
  auto walk = [&](const std::vector<int32_t>& chain, double limit) {
    int32_t previous = -1;
    double px = 0, py = 0;
    for (const int32_t member : chain) {
      double dx = 0, dy = 0;
      direction(member, dx, dy);
      if (previous >= 0 && dx * px + dy * py < limit * std::hypot(dx, dy) * std::hypot(px, py)) {
        memberError[static_cast<size_t>(member)] = true;
        memberError[static_cast<size_t>(previous)] = true;
        result = -1;
      }
      previous = member;
      px = dx;
      py = dy;
    }
  };
  // Member numbers above 0 only: indexes here, so a member at index 0 counts.
  for (int32_t l = 0; l < NL(); ++l) {
    std::vector<int32_t> chain;
    for (int32_t j = 0; j + 1 < NC(); ++j)
      if (girderMember_[Index(l, j)] >= 0) chain.push_back(girderMember_[Index(l, j)]);
    walk(chain, -0.5);
  }
  for (int32_t j = 0; j < NC(); ++j) {
    std::vector<int32_t> chain;
    for (int32_t l = 0; l + 1 < NL(); ++l)
      if (crossMember_[Index(l, j)] >= 0) chain.push_back(crossMember_[Index(l, j)]);
    walk(chain, 0.0);
  }
  return result;
}

}  // namespace qxgui
