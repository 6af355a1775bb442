/*
 * Keeps running totals of numeric fields and variables while records print, and hands them back by
 * kind or by break level. Scans of method code, the table's numeric fields and the declared values
 * decide which accumulators exist, and each one read holds an index into a single list of distinct
 * values. For a record, ReadValues must run first, because AddSummaries and AddSubtotals work only
 * on what it fetched. Whatever adds or empties accumulators marks that list stale, and the next
 * ReadValues rebuilds it together with the indexes.
 */
#include "forms/printing/PrintAccumulators.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <utility>

#include "language/commands/DatabaseAccess.h"
#include "language/core/EvalCursor.h"
#include "language/core/MethodCode.h"
#include "language/core/MethodCodeServices.h"
#include "language/core/RuntimeSupport.h"
#include "language/core/TokenReader.h"
#include "language/core/LanguageTask.h"
#include "language/core/NamedVariables.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/values/PStrings.h"

namespace {

constexpr SummaryKind kAllSummaries[] = {SummaryKind::kSum, SummaryKind::kSquares, SummaryKind::kMinimum,
                                         SummaryKind::kMaximum};

// The aggregate commands and the accumulators each needs.
struct SummaryCommand {
  int16_t command;
  // How many entries of kinds are in use. An unused second entry is zero-initialised, which reads
  // as kSum, so a loop over kinds must stop at count.
  int32_t count;
  SummaryKind kinds[2];
};
constexpr SummaryCommand kSummaryCommands[] = {
    {1, 1, {SummaryKind::kSum}},
    {2, 1, {SummaryKind::kSum}},
    {3, 1, {SummaryKind::kMaximum}},
    {4, 1, {SummaryKind::kMinimum}},
    {26, 2, {SummaryKind::kSum, SummaryKind::kSquares}},
    {27, 2, {SummaryKind::kSum, SummaryKind::kSquares}},
    {28, 1, {SummaryKind::kSquares}},
};
// A command number paired with the kind ScanMethod passes to AddSubtotal.
constexpr std::pair<int16_t, int> kSubtotalCommands[] = {{97, 0}, {6, 1}, {5, 2}};

bool IsAccumulatedType(uint8_t type) {
  return type == kFieldReal || type == kFieldInteger || type == kFieldLong || type == kFieldTime || type == kFieldLong8;
}

// The variable's value as a number: a local at the level that declared it, else its scope's.
bool VariableValue(const AccumulatedValue& what, double* value) {
  LanguageTask* task = CurrentLanguageTask();
  if (!task) return false;
  VQ9Variables* table = what.scope == kScopeLocal ? LocalTableAtLevel(what.level) : ProcessScopeTable(task, what.scope);
  if (!table) return false;
  // One length byte and up to 31 characters.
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
  // A non-empty name is what marks a value as a variable; field and table are then ignored.
  if (!what.variable.empty()) return VariableValue(what, value);
  if (!HasCurrentRecord(what.table)) return false;
  LangValue raw;
  const bool read = ReadCurrentField(what.table, what.field, raw) && LangValueNumber(raw, value);
  // Released whether or not the read gave a number.
  DisposeValue(raw);
  return read;
}

}  // namespace

// The declared values stay, so the next Collect gives them accumulators again.
void PrintAccumulators::Clear() {
  ResetSummaries();
  ResetSubtotals(0);
}

void PrintAccumulators::ResetSummaries() {
  fSummaries.clear();
  fValuesStale = true;
  // The record count belongs to the summaries; resetting the subtotals leaves it alone.
  fRecords = 0;
}

void PrintAccumulators::ResetSubtotals(int16_t levels) {
  fSubtotals.clear();
  fValuesStale = true;
  // The clamp keeps every level within the values array: 25 becomes 20, the index of its last
  // element.
  fLevels = int16_t(std::clamp<int32_t>(levels, 0, kMostBreakLevels));
  // Stays set until AddSubtotals takes in the next record.
  fSubtotalsReset = true;
}

void PrintAccumulators::Collect(int16_t table, int16_t levels, const std::vector<int16_t>& formMethods,
                                const std::vector<int16_t>& objectMethods) {
  ResetSummaries();
  ResetSubtotals(levels);
  CollectSummaries(table, formMethods);
  // Subtotal calls are looked for in the objects' methods as well, summary calls in the form
  // methods only.
  std::vector<int16_t> all = objectMethods;
  all.insert(all.end(), formMethods.begin(), formMethods.end());
  CollectSubtotals(table, all);
}

void PrintAccumulators::CollectSummaries(int16_t table, const std::vector<int16_t>& methods) {
  for (int16_t method : methods) ScanMethod(method, table, false);
  TbHandle descriptor = DescriptorOf(table);
  // Without a descriptor the count is 0, so just the scanned and the declared values get
  // accumulators.
  const int16_t count = descriptor ? DescriptorFieldCount(descriptor) : 0;
  for (int16_t f = 1; f <= count; ++f) {
    if (!IsAccumulatedType(FieldType(descriptor, f))) continue;
    AccumulatedValue what;
    what.field = f;
    what.table = table;
    for (SummaryKind kind : kAllSummaries) AddSummary(kind, what);
  }
  for (const AccumulatedValue& what : fDeclared)
    for (SummaryKind kind : kAllSummaries) AddSummary(kind, what);
}

void PrintAccumulators::CollectSubtotals(int16_t table, const std::vector<int16_t>& methods) {
  for (int16_t method : methods) ScanMethod(method, table, true);
  TbHandle descriptor = DescriptorOf(table);
  const int16_t count = descriptor ? DescriptorFieldCount(descriptor) : 0;
  for (int16_t f = 1; f <= count; ++f) {
    if (!IsAccumulatedType(FieldType(descriptor, f))) continue;
    AccumulatedValue what;
    what.field = f;
    what.table = table;
    AddSubtotal(0, what);
  }
  for (const AccumulatedValue& what : fDeclared) AddSubtotal(0, what);
}

void PrintAccumulators::AddSummary(SummaryKind kind, const AccumulatedValue& what) {
  // A value may be found by a scan, by the table's field loop and among the declared ones;
  // refusing duplicates keeps one accumulator per kind and value.
  for (const SummaryAccumulator& s : fSummaries)
    if (s.kind == kind && s.what.SameAs(what)) return;
  // A minimum starts at 1e50 so that the first real value replaces it: a first value of 7 passes
  // the test 7 <= 1e50 and becomes the minimum.
  fSummaries.push_back({kind, kind == SummaryKind::kMinimum ? kNoMinimum : 0, what});
  fValuesStale = true;
}

void PrintAccumulators::AddSubtotal(uint8_t kind, const AccumulatedValue& what) {
  for (const SubtotalAccumulator& s : fSubtotals)
    if (s.kind == kind && s.what.SameAs(what)) return;
  SubtotalAccumulator subtotal;
  subtotal.kind = kind;
  if (kind == 1) std::fill(std::begin(subtotal.values), std::end(subtotal.values), kNoMinimum);
  subtotal.what = what;
  fSubtotals.push_back(subtotal);
  fValuesStale = true;
}

void PrintAccumulators::Add(const AccumulatedValue& what) {
  for (SummaryKind kind : kAllSummaries) AddSummary(kind, what);
  AddSubtotal(0, what);
}

// A call of an aggregate command, its opening parenthesis, then a field (of the printed table when
// the token names none) or a process or interprocess variable: the accumulators the command needs.
// Locals are gone by the time the records are added up, and other arguments add nothing.
void PrintAccumulators::ScanMethod(int16_t method, int16_t table, bool subtotals) {
  if (method == 0) return;
  int16_t count = 0;
  int32_t header[2];
  TbHandle code = LoadMethodCode(method, &count, header);
  if (!code) return;
  // The count is taken by magnitude and capped by the handles the block can hold, so a count too
  // large does not read past its end: with 8-byte handles, a count of 10 over 64 bytes gives 8
  // lines.
  const int32_t lines = std::min<int32_t>(std::abs(int32_t(count)), TbGetHandleSize(code) / int32_t(sizeof(TbHandle)));
  for (int32_t i = 0; i < lines; ++i) {
    TbHandle line = reinterpret_cast<TbHandle*>(*code)[i];
    if (!line || !*line) continue;
    int16_t position = 0;
    const uint8_t* t = nullptr;
    for (ReadToken(line, &t, &position); t[0] != kTokenEndOfLine; ReadToken(line, &t, &position)) {
      if (t[0] != kTokenCommand) continue;
      const int16_t command = TokenWord(t, 2);
      const SummaryCommand* summaries = nullptr;
      int subtotal = -1;
      for (const SummaryCommand& c : kSummaryCommands)
        if (c.command == command) summaries = &c;
      for (const auto& [number, kind] : kSubtotalCommands)
        if (number == command) subtotal = kind;
      // Each pass looks for one family of commands; a command of the other family is passed over
      // here.
      if (subtotals ? subtotal < 0 : !summaries) continue;
      ReadToken(line, &t, &position);
      if (t[0] != kTokenOpen) continue;
      ReadToken(line, &t, &position);
      AccumulatedValue what;
      if (t[0] == kTokenField) {
        const int16_t fieldTable = TokenWord(t, 4);
        what.field = TokenWord(t, 2);
        what.table = fieldTable != 0 ? fieldTable : table;
        TbHandle descriptor = DescriptorOf(what.table);
        // The field number is checked against the descriptor before its type is asked for, so the
        // order of these tests matters.
        if (!descriptor || what.field < 1 || what.field > DescriptorFieldCount(descriptor) ||
            !IsAccumulatedType(FieldType(descriptor, what.field)))
          continue;
      } else if (t[0] == kTokenProcessVariable || t[0] == kTokenInterprocessVariable) {
        unsigned char name[32] = {0};
        TokenName(t, name);
        // The first byte of name is its length, capped to what the buffer holds after it.
        what.variable.assign(reinterpret_cast<const char*>(name + 1), std::min<size_t>(name[0], 31));
        what.scope = t[0] == kTokenProcessVariable ? kScopeProcess : kScopeInterprocess;
      } else {
        continue;
      }
      if (subtotals) AddSubtotal(uint8_t(subtotal), what);
      else
        for (int32_t k = 0; k < summaries->count; ++k) AddSummary(summaries->kinds[k], what);
    }
  }
  DisposeHandleArray(&code, &count);
}

void PrintAccumulators::Declare(std::vector<AccumulatedValue> values) {
  // The new list replaces the old one, but accumulators an earlier declaration made stay until the
  // next reset. The new values get theirs at once, so a print already running adds them up from
  // its next record.
  fDeclared = std::move(values);
  for (const AccumulatedValue& what : fDeclared) Add(what);
}

void PrintAccumulators::ReadValues() {
  if (fValuesStale) {
    fValues.clear();
    const auto place = [this](const AccumulatedValue& what) {
      // SameAs leaves out the call level, so it is compared here too: locals of one name at
      // different levels are read separately.
      for (size_t k = 0; k < fValues.size(); ++k)
        if (fValues[k].what.SameAs(what) && fValues[k].what.level == what.level) return k;
      fValues.push_back({what});
      return fValues.size() - 1;
    };
    for (SummaryAccumulator& s : fSummaries) s.read = place(s.what);
    // The other kinds get no index, since AddSubtotals skips them before it would use one.
    for (SubtotalAccumulator& s : fSubtotals)
      if (s.kind == 0) s.read = place(s.what);
    fValuesStale = false;
  }
  // CurrentValue starts each value at 0, and the read flag tells a true 0 from a value that could
  // not be read.
  for (ReadValue& v : fValues) v.read = CurrentValue(v.what, &v.value);
}

void PrintAccumulators::AddSummaries() {
  // Each record counts, even one whose values could not be read.
  ++fRecords;
  for (SummaryAccumulator& s : fSummaries) {
    const ReadValue& read = fValues[s.read];
    double v = read.value;
    // A missing value must not pull the minimum down to 0. With 5, nothing, then 3, the minimum
    // goes 5, 5, 3, while the sum reaches 8 over 3 records.
    if (!read.read && s.kind == SummaryKind::kMinimum) v = kNoMinimum;
    switch (s.kind) {
      case SummaryKind::kSum: s.value += v; break;
      case SummaryKind::kSquares: s.value += v * v; break;
      case SummaryKind::kMinimum: if (v <= s.value) s.value = v; break;
      case SummaryKind::kMaximum: if (v >= s.value) s.value = v; break;
    }
  }
}

// Clearing comes before adding, so the record that starts a new group is the first in its totals.
// With fLevels 2, firstLevel 1, totals 10, 4, 1 and a new value 3, the result is 13, 3, 3. A
// firstLevel above fLevels clears nothing.
void PrintAccumulators::AddSubtotals(int16_t firstLevel) {
  fSubtotalsReset = false;
  for (SubtotalAccumulator& s : fSubtotals) {
    for (int32_t level = std::max<int32_t>(firstLevel, 0); level <= fLevels; ++level) s.values[level] = 0;
    if (s.kind != 0) continue;
    const double v = fValues[s.read].value;
    for (int32_t level = 0; level <= fLevels; ++level) s.values[level] += v;
  }
}

void PrintAccumulators::AccumulateSummaries() {
  ReadValues();
  AddSummaries();
}

void PrintAccumulators::AccumulateSubtotals(int16_t firstLevel) {
  ReadValues();
  AddSubtotals(firstLevel);
}

void PrintAccumulators::AccumulateRecord(int16_t firstLevel) {
  ReadValues();
  AddSummaries();
  AddSubtotals(firstLevel);
}

double PrintAccumulators::GetSummary(SummaryKind kind, int16_t field, int16_t table, int32_t* count,
                                     const std::string& variable) const {
  // Given even when no accumulator matches, so a caller can still divide by it or show it.
  if (count) *count = fRecords;
  for (const SummaryAccumulator& s : fSummaries) {
    if (s.kind != kind) continue;
    // A variable is matched by name alone, whatever its scope, and the first match wins.
    if (variable.empty() ? s.what.variable.empty() && s.what.field == field && s.what.table == table
                         : s.what.variable == variable)
      return s.value;
  }
  return 0;
}

double PrintAccumulators::GetSubtotal(int16_t field, int16_t table, int16_t level) const {
  // The variable name stays empty, which makes the lookup match fields only.
  AccumulatedValue what;
  what.field = field;
  what.table = table;
  return GetSubtotal(what, level);
}

double PrintAccumulators::GetSubtotal(const AccumulatedValue& what, int16_t level) const {
  // A level above fLevels but within 20 is accepted and gives 0, since nothing is added there.
  if (level < 0 || level > kMostBreakLevels) return 0;
  for (const SubtotalAccumulator& s : fSubtotals)
    if (s.kind == 0 && s.what.SameAs(what)) return s.values[level];
  return 0;
}
