#include "store/pattern_items.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string_view>

#include "engine/card_pass.h"
#include "base/card_numbers.h"
#include "base/cp932.h"
#include "store/definition_order.h"
#include "base/fixcol.h"
#include "store/name_fields.h"
#include "store/record_store.h"

namespace qx {
namespace {

constexpr int kParametersPerCard = 3;
constexpr int32_t kMaxGeneratedCards = 99999;  // the I5 count of the header
constexpr int32_t kIntMin = -9999, kIntMax = 99999;  // an INT parameter in 5 columns

constexpr std::string_view kBadFileName = "テンプレートファイル名が正しくありません。";
constexpr std::string_view kBadParameters = "パターンのパラメータが正しくありません。";
constexpr std::string_view kBadCards = "パターンから生成したカードが正しくありません。";

// Tags a generated card may not carry: they end, restart or reshape the data
// set, or (YOBI) turn the whole run into the spare calculation.
constexpr std::string_view kForbiddenTags[] = {"END  ", "CONT ", "TITL ", "BRIG ", "PATN ",
                                               "PATN1", "FRMT ", "YOBI "};

bool isCp932Lead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
bool isControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

std::string_view typeWord(int32_t type) {
  switch (type) {
    case kPatternLine:
      return "LINE";
    case kPatternCross:
      return "CROS";
    case kPatternReal:
      return "REAL";
    case kPatternInt:
      return "INT ";
    default:
      return "    ";
  }
}

// An INT parameter is truncated toward zero.
int32_t intValue(double value) { return int32_t(std::trunc(value)); }

bool parameterFits(const PatternParameter& p) {
  if (p.type == kPatternReal) return std::isfinite(p.value);
  if (p.type == kPatternInt) return std::isfinite(p.value) && std::trunc(p.value) >= kIntMin && std::trunc(p.value) <= kIntMax;
  return true;
}

// The value field of 15 columns.
std::string valueField(const PatternParameter& p) {
  switch (p.type) {
    case kPatternLine:
    case kPatternCross:
      return fixcol::padText(p.name, 15);
    case kPatternReal:
      return FORMND(p.value, 15);
    case kPatternInt:
      return fixcol::padText(fixcol::formatInt(intValue(p.value), 5), 15);
    default:
      return std::string(15, ' ');
  }
}

bool namesItem(int32_t type) { return type == kPatternLine || type == kPatternCross; }

void writeInstance(int32_t change, const PatternInstance& instance) {
  if (change == kPatternStore) {
    dwritecard((fixcol::Writer("(A5,5X,I5,5X,A60)") << std::string_view("PATN ") << int32_t(instance.lines.size())
                << instance.templateFile)
                   .str());
    const std::vector<PatternParameter>& ps = instance.parameters;
    for (std::size_t first = 0; first < ps.size(); first += kParametersPerCard) {
      std::string card = "PATN1     ";
      for (std::size_t k = first; k < first + kParametersPerCard; ++k) {
        if (k >= ps.size() || typeWord(ps[k].type) == "    ") {
          card += std::string(20, ' ');
          continue;
        }
        card += std::string(typeWord(ps[k].type)) + (ps[k].flag == 1 ? "S" : " ") + valueField(ps[k]);
      }
      dwritecard(card);
    }
  }
  for (const std::string& line : instance.lines) dwritecard(line);
}

// A generated card that the card pass would take as data of the set.
bool cardAcceptable(const std::string& card) {
  for (unsigned char c : card)
    if (isControl(c)) return false;
  if (card.starts_with("%")) return false;
  const std::string tag = card.substr(0, 5);
  for (std::string_view forbidden : kForbiddenTags)
    if (tag == forbidden) return false;
  if (tag == "     ") return true;
  int32_t code = 0;
  KEYCOD(tag + "   ", code);
  return code != 0;
}

bool blankCard(const std::string& card) { return card.find_first_not_of(' ') == std::string::npos; }

// A blank generated card holds nothing, and a data file drops its blank
// lines: kept, it would be saved as an empty line that the file does not give
// back, and read back the count of the header would take the card after the
// instance into it. It is left out, stored and expanded alike.
PatternInstance withoutBlankCards(const PatternInstance& instance) {
  PatternInstance kept = instance;
  std::erase_if(kept.lines, blankCard);
  return kept;
}

bool instanceAcceptable(const PatternInstance& instance) {
  if (!plainTemplateName(instance.templateFile)) {
    warningBox(kBadFileName);
    return false;
  }
  for (const PatternParameter& p : instance.parameters) {
    if (!parameterFits(p)) {
      warningBox(kBadParameters);
      return false;
    }
  }
  if (!patternCountsFit(int32_t(instance.parameters.size()), int32_t(std::min<std::size_t>(instance.lines.size(), INT32_MAX))))
    return false;
  // Cards of the other program (in the bridge-length program a girder line
  // or a cross) are refused as such, before they are judged as cards.
  std::string cards;
  for (const std::string& line : instance.lines) {
    cards.append(line, 0, std::min(line.size(), std::size_t(kCardColumns)));
    cards.resize((cards.size() + kCardColumns - 1) / kCardColumns * kCardColumns, ' ');
  }
  if (refusesCardsOfTheOtherProgram(cards)) return false;
  for (const std::string& line : instance.lines) {
    if (!cardAcceptable(line)) {
      warningBox(kBadCards);
      return false;
    }
  }
  return true;
}

}  // namespace

bool patternCountsFit(int32_t parameterCount, int32_t lineCount) {
  // Three parameters a card: as many as the generated cards, a bound on what
  // the caller's arrays are read for.
  if (parameterCount >= 0 && parameterCount <= kMaxGeneratedCards && lineCount >= 0 && lineCount <= kMaxGeneratedCards)
    return true;
  warningBox(kBadParameters);
  return false;
}

bool plainTemplateName(const std::string& name) {
  if (name.empty() || name.size() > std::size_t(kPatternFileLength) || name == "." || name == "..") return false;
  for (std::size_t k = 0; k < name.size(); ++k) {
    const unsigned char c = static_cast<unsigned char>(name[k]);
    if (isCp932Lead(c)) {
      // The trail byte of a double-byte character (0x5C in "表") is no separator.
      if (++k >= name.size()) return false;
      continue;
    }
    if (isControl(c) || c == '/' || c == '\\' || c == ':') return false;
  }
  return true;
}

int32_t GETPATTERN(const std::string& name, int32_t kind, int32_t maxParameters, int32_t maxLines,
                   PatternInstance& instance, int32_t& parameterCount, int32_t& lineCount) {
  StoreItem item;
  if (!findDefinition(NamePair{kind, name}, item)) {
    drewind();
    return -1;
  }
  if (item.kind != kKindPattern) {
    warningBox("getpatternでプログラムエラー発生。");
    drewind();
    return -1;
  }
  instance.found = true;
  parameterCount = 0;
  lineCount = 0;
  int32_t result = 0;
  for (int32_t k = itemFirstCard(); k < itemEndCard(); ++k) {
    const std::string_view card = storeCard(k);
    const std::string_view tag = card.substr(0, 5);
    if (tag == "PATN ") {
      instance.templateFile = std::string(fixcol::trimRight(card.substr(20, kPatternFileLength)));
      if (!plainTemplateName(instance.templateFile)) {
        instance.templateFile.clear();
        result = -1;
      }
    } else if (tag == "PATN1") {
      for (int group = 0; group < kParametersPerCard; ++group) {
        const std::string_view entry = card.substr(10 + 20 * std::size_t(group), 20);
        const std::string_view word = entry.substr(0, 4);
        if (word == "    ") continue;
        if (++parameterCount > maxParameters) {
          result = -2;
          continue;
        }
        PatternParameter p;
        p.flag = entry[4] == 'S' ? 1 : 0;
        if (word == "LINE" || word == "CROS") {
          p.type = word == "LINE" ? kPatternLine : kPatternCross;
          p.name = std::string(entry.substr(5, 5));
        } else if (word == "REAL") {
          p.type = kPatternReal;
          p.value = fixcol::readReal(entry.substr(5, 15));
        } else if (word == "INT ") {
          p.type = kPatternInt;
          p.value = fixcol::readInt(entry.substr(5, 5));
        } else {
          result = -1;
        }
        instance.parameters.push_back(p);
      }
    } else if (++lineCount > maxLines) {
      result = -3;
    } else {
      instance.lines.emplace_back(card.substr(0, kCardColumns));
    }
  }
  drewind();
  return result;
}

int32_t PUTPATTERN(int32_t change, const PatternInstance& given) {
  if (change != kPatternStore && change != kPatternDelete && change != kPatternExpand) {
    warningBox("無効なidelsw in  putpattern()");
    return -1;
  }
  const PatternInstance instance = withoutBlankCards(given);
  StoreChange c;
  c.routine = "putpattern";
  for (const PatternParameter& p : instance.parameters) {
    if (!namesItem(p.type)) continue;
    (p.flag == 1 ? c.defines : c.references).push_back(NamePair{p.type, p.name});
  }
  c.refusesReplacing = [&c](const StoreItem&) { return refusesPartialReplace(c.defines); };
  if (change == kPatternDelete) {
    c.deletes = true;
    c.rewriteOutputRanges = true;
  } else {
    if (!instanceAcceptable(instance)) return -1;
    // The generated cards are data of the set: they follow its control item.
    c.references.push_back(NamePair{kNameControl, "     "});
    c.writeItem = [change, &instance] { writeInstance(change, instance); };
  }
  return dchange(c);
}

}  // namespace qx
