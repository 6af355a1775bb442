// ColumnComputations: a long computation yields between records, so that the other processes of
// the server go on while it reads.
#include "server/engine/ColumnComputations.h"

#include "language/core/TableDescriptors.h"
#include "server/engine/AddressTables.h"
#include "server/engine/EngineProcess.h"
#include "server/engine/EngineWaits.h"
#include "server/engine/QueryEvaluation.h"
#include "server/engine/Selections.h"

namespace {

constexpr double kLowestStart = -1e200;
constexpr double kHighestStart = 1e200;
constexpr int32_t kYieldEvery = 64;

// A 64-bit integer beyond 2^53 may be rounded here, since a double cannot hold them all.
bool NumberOf(const LangValue& v, double* out) {
  switch (v.tag) {
    case kLangReal: *out = v.real; return true;
    case kLangInteger: *out = v.integer; return true;
    case kLangLong: case kLangTime: *out = v.longValue; return true;
    case kLangLong8: *out = double(v.long8); return true;
    default: return false;
  }
}

}  // namespace

double ComputeColumn(int16_t kind, int16_t table, int16_t field, int32_t skipped, double value) {
  if (table == 0 || field == 0) return 0;
  TableRuntime* runtime = Runtime(table);
  const TableSelectionState* s = TableState(table);
  if (!runtime || !s) return 0;
  switch (FieldType(runtime->fieldList, field)) {
    case kFieldReal: case kFieldInteger: case kFieldLong: case kFieldTime: case kFieldLong8: break;
    default: return value;
  }
  const int32_t count = s->selectionCount;
  if (count <= 0) return 0;
  double result = kind == kColumnMaximum ? kLowestStart : kind == kColumnMinimum ? kHighestStart : 0;
  // The given value stands in for the skipped record: it opens the sum, or is the first candidate
  // for the maximum or minimum.
  if (skipped >= 0) result = value;
  for (int32_t position = 0; position < count; ++position) {
    // Yields first at position 63, then at 127, so a selection of fewer than 64 records runs
    // through without a pause.
    if (position % kYieldEvery == kYieldEvery - 1) YieldBetweenRecords();
    const int32_t record = SelectionGetRecord(position, table);
    if (record == skipped) continue;
    LangValue v;
    double x = 0;
    const bool read = RecordFieldValue(table, record, field, &v) && NumberOf(v, &x);
    // Disposed of whether or not it held a number; x has its own copy by now.
    DisposeValue(v);
    if (!read) continue;
    switch (kind) {
      case kColumnMaximum: if (x > result) result = x; break;
      case kColumnMinimum: if (x < result) result = x; break;
      default: result += x; break;
    }
  }
  // The count includes the skipped record, as the result includes its value: 6 given, 2 and 4 read
  // make 12 / 3 = 4.
  return kind == kColumnAverage ? result / count : result;
}
