/*
 * Runs through the array once, converting, testing and collecting as it goes; an array without a
 * fitting element gives an empty list.
 */
#include "server/engine/ArrayCriteria.h"

#include "language/core/ArrayElements.h"
#include "language/core/FieldKindValues.h"
#include "server/engine/QueryLineValues.h"

std::vector<CriterionLine> ArrayCriteria(int16_t table, int16_t field, uint8_t type, const LangValue& array) {
  std::vector<CriterionLine> lines;
  for (int32_t i = 1; i <= array.array.count; ++i) {
    LangValue element;
    GetArrayElement(array, i, -1, true, element);
    CriterionLine line;
    line.table = table;
    line.field = field;
    line.op = kQueryEqual;
    line.kind = type;
    // Asks the list and not i: if element 1 does not fit, element 2 still opens without a
    // conjunction.
    line.conjunction = lines.empty() ? kConjunctionNone : kConjunctionOr;
    const bool fits = ToFieldKind(element, type, line.value);
    DisposeValue(element);
    if (!fits) continue;
    line.value = QueryLineValue(line.value);
    lines.push_back(line);
  }
  return lines;
}
