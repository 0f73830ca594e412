#pragma once
// Pattern instances: the cards that the interactive program generated from a
// template file and its parameters, kept as one item "PATN " with its
// parameters on "PATN1" cards (three to a card) and the generated cards
// after them. The instance defines its line and cross parameters flagged
// "S" and refers to the others.
#include <cstdint>
#include <string>
#include <vector>

namespace qx {

// Parameter types.
inline constexpr int32_t kPatternLine = 1;
inline constexpr int32_t kPatternCross = 2;
inline constexpr int32_t kPatternReal = -1;
inline constexpr int32_t kPatternInt = -2;

// Switches of PUTPATTERN.
inline constexpr int32_t kPatternStore = 0;
inline constexpr int32_t kPatternDelete = 1;
inline constexpr int32_t kPatternExpand = 2;

inline constexpr int kPatternFileLength = 60;  // stored bytes of the template file name

struct PatternParameter {
  int32_t type = 0;
  int32_t flag = 0;            // 1: the instance defines the line or cross
  std::string name = "     ";  // types 1 and 2
  double value = 0.0;          // types -1 and -2
};

struct PatternInstance {
  std::string templateFile;  // the plain file name, without trailing blanks
  std::vector<PatternParameter> parameters;
  std::vector<std::string> lines;  // the generated cards, 80 bytes each
  bool found = false;              // GETPATTERN met the instance (also when its reading failed)
};

// The instance that defines line (kind 1) or cross (kind 2) `name`: 0, -1
// (none, not a pattern item, an unknown type word, or a template file name
// that is not a plain name: the name is left blank), -2 (more parameters
// than maxParameters), -3 (more cards than maxLines). parameterCount and
// lineCount report everything found; the instance holds at most the maxima.
// Without a pattern item that defines the name nothing is filled, the counts
// included.
int32_t GETPATTERN(const std::string& name, int32_t kind, int32_t maxParameters, int32_t maxLines,
                   PatternInstance& instance, int32_t& parameterCount, int32_t& lineCount);
// Stores (0), deletes (1) or expands (2) the instance and recalculates; 0 or -1.
// Blank generated cards are left out.
int32_t PUTPATTERN(int32_t change, const PatternInstance& instance);

// Whether the parameter and card counts of PUTPATTERN can be stored (not
// negative, at most 99999 cards); shows why not.
bool patternCountsFit(int32_t parameterCount, int32_t lineCount);

// Whether the bytes name a file inside the template folder: 1 to 60 bytes,
// no "/", "\" or ":" (judged by CP932 character), not "." or "..", no
// control bytes.
bool plainTemplateName(const std::string& name);

}  // namespace qx
