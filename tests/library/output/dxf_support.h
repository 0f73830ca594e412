#pragma once
// Reading DXF files back in the tests: the group pairs, the entities (split
// at each group 0) and the entities of the ENTITIES section; and keeping a
// copy of a written drawing, with what it must hold, for the check of the
// DXF files by an independent reader (tests/dxf_check.py).
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "output/drawing_settings.h"
#include "support/file_bytes.h"

namespace qxtest {

// Lines joined with CR LF after each.
inline std::string crlfText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// A drawing entry of a line (kind 1) or cross (kind 2).
inline qx::DrawingEntry drawingEntry(const std::string& name, int32_t kind, int32_t lineStyle = 1) {
  qx::DrawingEntry e;
  e.name = qx::Text5(name);
  e.kind = kind;
  e.lineStyle = lineStyle;
  return e;
}

// The table settings of a coordinate table of X and Y (items 1 and 2 of
// set 1, of the three sets a data file keeps), four decimals, tables on.
inline qx::DxfTableInfo xyTable() {
  qx::DxfTableInfo table;
  table.groupCount = 3;
  table.itemCount = {2, 0, 0, 0, 0};
  table.items[0][0] = 1;
  table.items[0][1] = 2;
  table.heads[0] = qx::Text5("X");
  table.heads[1] = qx::Text5("Y");
  table.decimals = 4;
  table.tableSwitch = 1;
  return table;
}

struct DxfGroup {
  int code = 0;
  std::string value;
};

struct DxfEntity {
  std::string type;
  std::vector<DxfGroup> groups;  // after the type
  bool has(int code) const {
    for (const DxfGroup& g : groups)
      if (g.code == code) return true;
    return false;
  }
  std::string text(int code) const {
    for (const DxfGroup& g : groups)
      if (g.code == code) return g.value;
    return {};
  }
  double real(int code) const { return std::strtod(text(code).c_str(), nullptr); }
  int integer(int code) const { return std::atoi(text(code).c_str()); }
  std::string layer() const { return text(8); }
  int space() const { return integer(67); }
  std::vector<int> codes() const {
    std::vector<int> all;
    for (const DxfGroup& g : groups) all.push_back(g.code);
    return all;
  }
};

// The lines of a file ended by CR LF; `wellFormed` false when a line ends otherwise.
inline std::vector<std::string> crlfLines(const std::string& bytes, bool& wellFormed) {
  std::vector<std::string> lines;
  wellFormed = true;
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::size_t end = bytes.find("\r\n", at);
    if (end == std::string::npos) {
      wellFormed = false;
      lines.push_back(bytes.substr(at));
      break;
    }
    const std::string line = bytes.substr(at, end - at);
    if (line.find_first_of("\r\n") != std::string::npos) wellFormed = false;
    lines.push_back(line);
    at = end + 2;
  }
  return lines;
}

inline std::vector<DxfGroup> dxfGroups(const std::string& bytes) {
  bool wellFormed = true;
  const std::vector<std::string> lines = crlfLines(bytes, wellFormed);
  std::vector<DxfGroup> groups;
  for (std::size_t k = 0; k + 1 < lines.size(); k += 2) groups.push_back({std::atoi(lines[k].c_str()), lines[k + 1]});
  return groups;
}

inline std::vector<DxfEntity> dxfEntities(const std::vector<DxfGroup>& groups) {
  std::vector<DxfEntity> entities;
  for (const DxfGroup& g : groups) {
    if (g.code == 0) entities.push_back({g.value, {}});
    else if (!entities.empty()) entities.back().groups.push_back(g);
  }
  return entities;
}

// The entities between "2 ENTITIES" and its ENDSEC.
inline std::vector<DxfEntity> sectionEntities(const std::string& bytes) {
  std::vector<DxfEntity> all = dxfEntities(dxfGroups(bytes));
  std::vector<DxfEntity> inside;
  bool in = false;
  for (const DxfEntity& e : all) {
    if (e.type == "SECTION") {
      in = e.text(2) == "ENTITIES";
      continue;
    }
    if (e.type == "ENDSEC") in = false;
    else if (in) inside.push_back(e);
  }
  return inside;
}

inline std::vector<DxfEntity> entitiesOf(const std::vector<DxfEntity>& all, const std::string& type,
                                         const std::string& layer = {}, int space = -1) {
  std::vector<DxfEntity> found;
  for (const DxfEntity& e : all)
    if (e.type == type && (layer.empty() || e.layer() == layer) && (space < 0 || e.space() == space))
      found.push_back(e);
  return found;
}

// The value of group `code` after the header variable `variable`; NaN when
// the variable is missing.
inline double dxfHeaderValue(const std::string& bytes, const std::string& variable, int code) {
  const std::vector<DxfGroup> g = dxfGroups(bytes);
  for (std::size_t k = 0; k < g.size(); ++k) {
    if (g[k].code != 9 || g[k].value != variable) continue;
    for (std::size_t j = k + 1; j < g.size() && g[j].code != 9 && g[j].code != 0; ++j)
      if (g[j].code == code) return std::strtod(g[j].value.c_str(), nullptr);
  }
  return std::nan("");
}

// Keeps a copy of a written drawing for the independent check when the check
// runs (QX_DXF_CHECK_DIR set): <name>.dxf, and <name>.expect with one
// expectation a line: "count TYPE LAYER SPACE N" or
// "line LAYER SPACE X1 Y1 X2 Y2".
inline void keepForDxfCheck(const std::string& path, const std::string& name,
                            const std::vector<std::string>& expectations) {
  const char* folder = std::getenv("QX_DXF_CHECK_DIR");
  if (folder == nullptr || *folder == '\0') return;
  std::filesystem::create_directories(folder);
  const std::string base = std::string(folder) + "/" + name;
  writeBytes(base + ".dxf", fileBytes(path));
  std::ofstream expect(base + ".expect");
  for (const std::string& e : expectations) expect << e << "\n";
}

}  // namespace qxtest
