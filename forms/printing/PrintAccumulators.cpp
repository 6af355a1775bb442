#include "forms/printing/PrintAccumulators.h"

#include <algorithm>

#include "language/commands/DatabaseAccess.h"
#include "language/core/TableDescriptors.h"

namespace {

bool IsAccumulatedType(uint8_t type) {
  return type == kFieldReal || type == kFieldInteger || type == kFieldLong || type == kFieldTime || type == kFieldLong8;
}

// The field of the current record as a number; false when the table has no current record.
bool CurrentValue(int16_t table, int16_t field, double* value) {
  *value = 0;
  if (!HasCurrentRecord(table)) return false;
  LangValue raw;
  const bool read = ReadCurrentField(table, field, raw) && LangValueNumber(raw, value);
  DisposeValue(raw);
  return read;
}

}  // namespace

void PrintAccumulators::Clear() {
  fSummaries.clear();
  fSubtotals.clear();
  fRecords = 0;
  fLevels = 0;
}

void PrintAccumulators::Collect(int16_t table, int16_t levels) {
  Clear();
  fLevels = int16_t(std::clamp<int32_t>(levels, 0, kMostBreakLevels));
  TbHandle descriptor = DescriptorOf(table);
  const int16_t count = descriptor ? DescriptorFieldCount(descriptor) : 0;
  for (int16_t f = 1; f <= count; ++f) {
    if (!IsAccumulatedType(FieldType(descriptor, f))) continue;
    for (SummaryKind kind : {SummaryKind::kSum, SummaryKind::kSquares, SummaryKind::kMinimum, SummaryKind::kMaximum})
      fSummaries.push_back({kind, kind == SummaryKind::kMinimum ? kNoMinimum : 0, f, table});
    fSubtotals.push_back({{}, f, table});
  }
}

void PrintAccumulators::AccumulateSummaries() {
  ++fRecords;
  for (SummaryAccumulator& s : fSummaries) {
    double v = 0;
    if (!CurrentValue(s.table, s.field, &v) && s.kind == SummaryKind::kMinimum) v = kNoMinimum;
    switch (s.kind) {
      case SummaryKind::kSum: s.value += v; break;
      case SummaryKind::kSquares: s.value += v * v; break;
      case SummaryKind::kMinimum: if (v <= s.value) s.value = v; break;
      case SummaryKind::kMaximum: if (v >= s.value) s.value = v; break;
    }
  }
}

void PrintAccumulators::AccumulateSubtotals(int16_t firstLevel) {
  for (SubtotalAccumulator& s : fSubtotals) {
    for (int32_t level = std::max<int32_t>(firstLevel, 0); level <= fLevels; ++level) s.values[level] = 0;
    double v = 0;
    CurrentValue(s.table, s.field, &v);
    for (int32_t level = 0; level <= fLevels; ++level) s.values[level] += v;
  }
}

double PrintAccumulators::GetSummary(SummaryKind kind, int16_t field, int16_t table, int32_t* count) const {
  if (count) *count = fRecords;
  for (const SummaryAccumulator& s : fSummaries)
    if (s.kind == kind && s.field == field && s.table == table) return s.value;
  return 0;
}

double PrintAccumulators::GetSubtotal(int16_t field, int16_t table, int16_t level) const {
  if (level < 0 || level > kMostBreakLevels) return 0;
  for (const SubtotalAccumulator& s : fSubtotals)
    if (s.field == field && s.table == table) return s.values[level];
  return 0;
}
