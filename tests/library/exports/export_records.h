#pragma once
// Records of the definition exports with buffers of the full room, and a
// straight line put through its export, for the tests that go through the
// exports.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "qx420.h"

namespace qxtest {

inline std::string name5(const std::string& name) { return (name + "     ").substr(0, 5); }

struct GsetArgs {
  std::string names = std::string(5 * QX_GSET_NAME_SLOTS, ' ');
  std::string l1 = "     ", l2 = std::string(5 * QX_GSET_NAME_SLOTS, ' '), l3 = "     ";
  std::string c1 = std::string(5 * QX_GSET_CROSS_SLOTS, ' '), c2 = "     ";
  std::vector<double> values = std::vector<double>(QX_GSET_VALUES, 0.0);
  int32_t kind = 0, count = 0;

  static void slot(std::string& list, int k, const std::string& name) { list.replace(5 * std::size_t(k - 1), 5, name5(name)); }
  int32_t put() {
    return PUTGSET(names.data(), &kind, l1.data(), l2.data(), l3.data(), c1.data(), c2.data(), values.data(), &count);
  }
  int32_t get(const std::string& name) {
    return GETGSET(name5(name).c_str(), names.data(), &kind, l1.data(), l2.data(), l3.data(), c1.data(), c2.data(),
                   values.data(), &count);
  }
  bool operator==(const GsetArgs&) const = default;

  // PUTGSET of element `element` of the line (the line is names slot 1).
  int32_t putElement(int32_t element) {
    return PUTGSETELEMENT(&element, names.data(), &kind, l1.data(), l2.data(), l3.data(), c1.data(), c2.data(),
                          values.data(), &count);
  }

  // Girder line NG parallel to CL at the offset (kind 3).
  static GsetArgs parallelToCl(double offset) {
    GsetArgs g;
    slot(g.names, 1, "NG");
    g.kind = 3;
    g.l1 = "CL   ";
    g.values[0] = offset;
    return g;
  }
  static int32_t putParallelToCl(double offset) { return parallelToCl(offset).put(); }
};

struct CsetArgs {
  std::string names = std::string(5 * QX_CSET_NAME_SLOTS, ' ');
  std::string c1 = "     ", c2 = "     ", c3 = "     ", l1 = "     ", l2 = "     ";
  std::vector<double> values = std::vector<double>(QX_CSET_VALUES, 0.0);
  int32_t kind = 0, count = 0;

  int32_t put() {
    return PUTCSET(names.data(), &kind, c1.data(), c2.data(), c3.data(), l1.data(), l2.data(), values.data(), &count);
  }
  int32_t get(const std::string& name) {
    return GETCSET(name5(name).c_str(), names.data(), &kind, c1.data(), c2.data(), c3.data(), l1.data(), l2.data(),
                   values.data(), &count);
  }
  bool operator==(const CsetArgs&) const = default;
};

// A change of the heights editor's working set, stored into the data set:
// the set locked and loaded, the change, the set stored and unlocked.
inline int32_t heightsWorkingSetChange(const std::function<int32_t()>& change) {
  EXPECT_EQ(LOCKVGCG(), 0);
  EXPECT_EQ(GETALLVGCG(), 0);
  const int32_t result = change();
  EXPECT_EQ(PUTALLVGCG(), 0);
  EXPECT_EQ(UNLOCKVGCG(), 0);
  return result;
}

// A straight independent line between two given points.
inline void putStraight(const char* name, double x0, double y0, double x1, double y1) {
  auto r = std::make_unique<LiniTpRecord>();
  std::memset(r.get(), 0, sizeof(LiniTpRecord));
  std::memcpy(r->name, name, 5);
  std::memset(r->baseName, ' ', 5);
  r->count = 2;
  r->given[0] = r->given[1] = -1;
  r->x[0] = x0, r->y[0] = y0;
  r->x[1] = x1, r->y[1] = y1;
  ASSERT_EQ(PUTLINITP(name, reinterpret_cast<const char*>(r.get())), 0) << name;
}

}  // namespace qxtest
