#include "toolbox/values/TextComparisonTables.h"

#include <algorithm>
#include <iterator>
#include <numeric>

#include "platform/porting/TbText.h"
#include "toolbox/values/ValuesState.h"

namespace {
bool CollatesBefore(int a, int b) {
  unsigned char x = static_cast<unsigned char>(a), y = static_cast<unsigned char>(b);
  return TbCompareText(&x, &y, 1, 1) < 0;
}
}  // namespace

// The fold form is the upper case, except for a byte whose upper case is a letter A to Z but which
// collates before A or after z: it keeps its own case.
void BuildComparisonTables(TextComparisonTables& tables) {
  for (int c = 0; c < 256; ++c) {
    unsigned char upper = TbUpperChar(static_cast<unsigned char>(c));
    bool plainLetter = upper >= 'A' && upper <= 'Z';
    bool outside = CollatesBefore(c, 'A') || CollatesBefore('z', c);
    tables.foldTable[c] = plainLetter && outside ? static_cast<uint8_t>(c) : upper;
  }
  int bytes[255];
  std::iota(std::begin(bytes), std::end(bytes), 1);
  std::stable_sort(std::begin(bytes), std::end(bytes), CollatesBefore);
  tables.orderTable[0] = 0;
  for (int rank = 0; rank < 255; ++rank) tables.orderTable[bytes[rank]] = static_cast<uint8_t>(rank + 1);
  std::copy(std::begin(tables.foldTable), std::end(tables.foldTable), tables.sortEquivalence);
  std::copy(std::begin(tables.orderTable), std::end(tables.orderTable), tables.sortOrder);
}

TextComparisonTables& LanguageTextTables() {
  ValuesState& state = CurrentValuesState();
  if (!state.textTablesBuilt) {
    state.textTablesBuilt = true;
    BuildComparisonTables(state.textTables);
  }
  return state.textTables;
}
