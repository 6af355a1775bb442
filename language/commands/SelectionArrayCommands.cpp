#include "language/commands/SelectionArrayCommands.h"

#include "language/core/TableDescriptors.h"

namespace {

constexpr int32_t kWholeSelectionEnd = 2000000000;

int16_t FetchPairs(int32_t first, int32_t last, const std::vector<FieldArrayPair>& pairs,
                   CritArrayReport* report) {
  if (pairs.empty()) return 0;
  ACVCritArray lines;
  for (const FieldArrayPair& pair : pairs) {
    TbHandle descriptor = GetTableDescriptor(pair.table);
    if (pair.insideSubtable || !pair.array || (descriptor && FieldType(descriptor, pair.field) == kFieldSubtable))
      return kSelectionArraysBadField;
    lines.AddFieldArrayPair(pair.table, pair.field, pair.array);
  }
  lines.FetchIntoArrays(pairs.front().table, first, last, false, report);
  return 0;
}

}  // namespace

int16_t CmdSelectionToArrays(const std::vector<FieldArrayPair>& pairs, CritArrayReport* report) {
  return FetchPairs(0, kWholeSelectionEnd, pairs, report);
}

int16_t CmdSelectionRangeToArrays(int32_t firstPosition, int32_t lastPosition,
                                  const std::vector<FieldArrayPair>& pairs, CritArrayReport* report) {
  const int32_t first = firstPosition - 1;
  int32_t last = lastPosition - 1;
  if (last < first) last = first - 1;
  return FetchPairs(first, last, pairs, report);
}
