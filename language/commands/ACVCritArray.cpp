#include "language/commands/ACVCritArray.h"

#include "toolbox/values/ArrayLayouts.h"
#include "server/engine/SelectionArrays.h"

namespace {

constexpr int16_t kFetchMessage = 87;

}  // namespace

ACVCritArray::~ACVCritArray() {
  fExtras.clear();
  fLines.clear();
}

void ACVCritArray::AddFieldArrayPair(int16_t table, int16_t field, LangValue* array) {
  CritArrayLine line{};
  line.table = table;
  line.field = field;
  line.arrayKind = array->tag;
  line.stringWidth = int16_t(array->tag == kLangStringArray ? ArrayElementSize(*array) - 1 : 0);
  line.array = array;
  fLines.push_back(line);
}

int16_t ACVCritArray::FetchIntoArrays(int16_t table, int32_t first, int32_t last, bool quiet,
                                      CritArrayReport* report) {
  std::vector<ArrayColumn> columns;
  for (const CritArrayLine& line : fLines) columns.push_back(ArrayColumn{line.field, line.table, line.array});
  const int16_t error = SelectionRangeToArrays(table, columns, first, last, true);
  if (error != 0 && !quiet && report) *report = CritArrayReport{kFetchMessage, error};
  return error;
}
