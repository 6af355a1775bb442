#include "forms/printing/PrintAccumulators.h"

#include <algorithm>

#include "language/commands/DatabaseAccess.h"
#include "language/core/LanguageTask.h"
#include "language/core/NamedVariables.h"
#include "language/core/TableDescriptors.h"
#include "toolbox/values/PStrings.h"

namespace {

bool IsAccumulatedType(uint8_t type) {
  return type == kFieldReal || type == kFieldInteger || type == kFieldLong || type == kFieldTime || type == kFieldLong8;
}

// The variable's value as a number: a local at the level that declared it, else its scope's.
bool VariableValue(const AccumulatedValue& what, double* value) {
  LanguageTask* task = CurrentLanguageTask();
  if (!task) return false;
  VQ9Variables* table = what.scope == kScopeLocal ? LocalTableAtLevel(what.level) : ProcessScopeTable(task, what.scope);
  if (!table) return false;
  unsigned char name[32];
  ToPString(what.variable, name, 31);
  LangValue v{};
  const bool read = table->GetVariable(name, v) && LangValueNumber(v, value);
  return read;
}

// The field of the current record, or the variable, as a number; false when the table has no
// current record or the variable no number.
bool CurrentValue(const AccumulatedValue& what, double* value) {
  *value = 0;
  if (!what.variable.empty()) return VariableValue(what, value);
  if (!HasCurrentRecord(what.table)) return false;
  LangValue raw;
  const bool read = ReadCurrentField(what.table, what.field, raw) && LangValueNumber(raw, value);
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
    AccumulatedValue what;
    what.field = f;
    what.table = table;
    Add(what);
  }
  for (const AccumulatedValue& what : fDeclared) Add(what);
}

void PrintAccumulators::Add(const AccumulatedValue& what) {
  for (const SubtotalAccumulator& s : fSubtotals)
    if (s.what.SameAs(what)) return;
  for (SummaryKind kind : {SummaryKind::kSum, SummaryKind::kSquares, SummaryKind::kMinimum, SummaryKind::kMaximum})
    fSummaries.push_back({kind, kind == SummaryKind::kMinimum ? kNoMinimum : 0, what});
  SubtotalAccumulator subtotal;
  subtotal.what = what;
  fSubtotals.push_back(subtotal);
}

void PrintAccumulators::Declare(std::vector<AccumulatedValue> values) {
  fDeclared = std::move(values);
  for (const AccumulatedValue& what : fDeclared) Add(what);
}

void PrintAccumulators::AccumulateSummaries() {
  ++fRecords;
  for (SummaryAccumulator& s : fSummaries) {
    double v = 0;
    if (!CurrentValue(s.what, &v) && s.kind == SummaryKind::kMinimum) v = kNoMinimum;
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
    CurrentValue(s.what, &v);
    for (int32_t level = 0; level <= fLevels; ++level) s.values[level] += v;
  }
}

double PrintAccumulators::GetSummary(SummaryKind kind, int16_t field, int16_t table, int32_t* count) const {
  if (count) *count = fRecords;
  for (const SummaryAccumulator& s : fSummaries)
    if (s.kind == kind && s.what.variable.empty() && s.what.field == field && s.what.table == table) return s.value;
  return 0;
}

double PrintAccumulators::GetSubtotal(int16_t field, int16_t table, int16_t level) const {
  AccumulatedValue what;
  what.field = field;
  what.table = table;
  return GetSubtotal(what, level);
}

double PrintAccumulators::GetSubtotal(const AccumulatedValue& what, int16_t level) const {
  if (level < 0 || level > kMostBreakLevels) return 0;
  for (const SubtotalAccumulator& s : fSubtotals)
    if (s.what.SameAs(what)) return s.values[level];
  return 0;
}
