#include "design/methods/LineCheck.h"

#include <cstring>

#include "design/methods/CParser.h"
#include "design/methods/LineStream.h"
#include "design/methods/MethodTexts.h"
#include "language/core/MethodCode.h"
#include "language/core/TableDescriptors.h"
#include "language/core/TokenReader.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

constexpr int32_t kBefore = -99999;
constexpr int16_t kDeepestPath = 5;

bool IsKeyword(uint8_t k) { return (k >= kTokenWhile && k <= kTokenEndCase) || (k >= kTokenFor && k <= kTokenUntil); }

bool ClosesOrSwitches(uint8_t k) {
  return k == kTokenEndWhile || k == kTokenElse || k == kTokenEndIf || k == kTokenCaseOf || k == kTokenEndCase ||
         k == kTokenEndFor || k == kTokenRepeat;
}

// A pair of counters: a closing token before any opening one marks the line for good.
struct Balance {
  int32_t open = 0;
  int32_t close = 0;
  void Open() { ++open; }
  void Close() {
    if (open == 0) open = kBefore;
    ++close;
  }
  bool MoreClosing() const { return close > open; }
  bool MoreOpening() const { return open > close; }
};

bool ValidField(TbHandle defaultTable, const uint8_t* t) {
  int16_t field, table, depth;
  std::memcpy(&field, t + 2, 2);
  std::memcpy(&table, t + 4, 2);
  std::memcpy(&depth, t + 6, 2);
  if (field < 0 || table < 0 || depth < 0) return false;
  TbHandle d = nullptr;
  if (table > 0) {
    if (table > DescriptorTableCount()) return false;
    d = TableDescriptor(table);
    if (field > DescriptorFieldCount(d)) return false;
  } else if (defaultTable) {
    d = defaultTable;
    if (field > DescriptorFieldCount(d)) return false;
  }
  if (depth > kDeepestPath || !d) return true;
  int16_t last = field;
  for (int16_t level = 0; level < depth; ++level) {
    if (FieldType(d, last) != kSubtableFieldType) return false;
    d = DescriptorSubtable(d, last);
    std::memcpy(&last, t + 8 + 2 * level, 2);
    if (last < 1 || last > DescriptorFieldCount(d)) return false;
  }
  return true;
}

}  // namespace

int16_t LineMessage(const std::vector<uint8_t>& kinds) {
  bool unknown = false, keywordWithMore = false, misplacedKeyword = false;
  Balance parentheses, braces, brackets;
  int32_t index = 0, nonComments = 0;
  for (uint8_t k : kinds) {
    if (k == kTokenComment) continue;
    ++nonComments;
    switch (k) {
      case kTokenOpen: parentheses.Open(); break;
      case kTokenClose: parentheses.Close(); break;
      case kTokenOpenIndex: braces.Open(); break;
      case kTokenCloseIndex: braces.Close(); break;
      case kTokenOpenChar: brackets.Open(); break;
      case kTokenCloseChar: brackets.Close(); break;
      case kTokenUntokenised: unknown = true; break;
      default: break;
    }
    if (IsKeyword(k)) {
      if (ClosesOrSwitches(k)) keywordWithMore = true;
      if (index > 0) misplacedKeyword = true;
    }
    ++index;
  }
  if (unknown) return 8;
  if (keywordWithMore && nonComments > 2) return 11;
  if (misplacedKeyword) return 12;
  if (parentheses.MoreClosing() || parentheses.open < 0) return 3;
  if (parentheses.MoreOpening()) return 4;
  if (braces.MoreClosing() || braces.open < 0) return 1;
  if (braces.MoreOpening()) return 2;
  if (brackets.MoreClosing() || brackets.open < 0) return 5;
  if (brackets.MoreOpening()) return 6;
  return 0;
}

int16_t LineMessage(const CParser& parser) {
  std::vector<uint8_t> kinds;
  for (int32_t i = 0; i < parser.TokenCount(); ++i) kinds.push_back(parser.GetToken(i)->Record().Kind());
  return LineMessage(kinds);
}

int16_t ValidateLine(TbHandle defaultTable, TbHandle line) {
  if (!line || !*line) return kLineUnreadable;
  const int32_t used = LineUsed(line);
  HandleStateSaver lock;
  lock.SaveAndLock(line);
  const uint8_t* tokens = reinterpret_cast<const uint8_t*>(*line) + kLineHeadSize;
  for (int32_t at = 0; at < used;) {
    const uint8_t* t = tokens + at;
    const uint8_t k = t[0];
    if (k > kTokenNamedConstant) return kLineBadKind;
    const int32_t size = TokenSize(t, used - at);
    if (size <= 0) {
      if (k == kTokenInvalid) return kLineBadKind;
      if (k == kTokenConstant && used - at >= 4) return kLineBadConstant;
      return kLineUnreadable;
    }
    int16_t word;
    std::memcpy(&word, t + 2, 2);
    switch (k) {
      case kTokenOperator:
        if (t[2] > 24) return kLineBadOperator;
        break;
      case kTokenCommand:
        if (word > CommandCount()) return kLineBadCommand;
        break;
      case kTokenParameter:
        if (word < -1) return kLineBadParameter;
        break;
      case kTokenField:
        if (!ValidField(defaultTable, t)) return kLineBadField;
        break;
      default: break;
    }
    at += size;
  }
  return kLineValid;
}

bool CheckFormula(TbHandle defaultTable, TbHandle line) {
  if (ValidateLine(defaultTable, line) != kLineValid) return false;
  std::vector<uint8_t> kinds;
  int32_t position = 0;
  for (TokenRecord r = ReadRecord(line, &position); r.Kind() != kTokenEndOfLine; r = ReadRecord(line, &position))
    kinds.push_back(r.Kind());
  return LineMessage(kinds) == 0;
}
