// PrintAccumulators: the sums, squares and extremes of the numeric fields of a table being printed
// through its output form, and their subtotals per break level, so that the language's aggregate
// commands know their values when a break or the footer prints. Every numeric field of the printed
// table gets its accumulators when printing starts: the aggregates a form's methods may ask for
// then need no scan of the methods, at a cost of a few additions per field and record.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int32_t kMostBreakLevels = 20;
constexpr double kNoMinimum = 1e50;

enum class SummaryKind : uint8_t { kSum = 0, kSquares = 1, kMinimum = 3, kMaximum = 4 };

// What is accumulated: a field of a table, or a variable by its name (31 characters at most), its
// scope and, for a local, the call level that declared it.
struct AccumulatedValue {
  int16_t field = 0;
  int16_t table = 0;
  std::string variable;
  uint8_t scope = 1;
  int32_t level = 0;
  bool SameAs(const AccumulatedValue& other) const {
    return variable.empty() ? other.variable.empty() && field == other.field && table == other.table
                            : variable == other.variable && scope == other.scope;
  }
};

struct SummaryAccumulator {
  SummaryKind kind = SummaryKind::kSum;
  double value = 0;
  AccumulatedValue what;
};

struct SubtotalAccumulator {
  double values[kMostBreakLevels + 1] = {};  // break levels 0 to 20
  AccumulatedValue what;
};

class PrintAccumulators {
 public:
  // Empties both kinds and makes those of every numeric field of the table; levels are kept
  // within 0 to 20.
  void Collect(int16_t table, int16_t levels);
  void Clear();
  // The fields of other tables and the variables a method declared, accumulated from now on and in
  // every print that follows, until the next declaration.
  void Declare(std::vector<AccumulatedValue> values);
  // Adds the table's current record to every summary.
  void AccumulateSummaries();
  // Clears the subtotals of the levels from firstLevel up and adds the current record to all levels.
  void AccumulateSubtotals(int16_t firstLevel);
  // 0 when no accumulator of that kind, field and table is kept (a minimum over nothing: 1e50).
  double GetSummary(SummaryKind kind, int16_t field, int16_t table, int32_t* count) const;
  // 0 outside levels 0 to 20 or without such an accumulator.
  double GetSubtotal(int16_t field, int16_t table, int16_t level) const;
  double GetSubtotal(const AccumulatedValue& what, int16_t level) const;

 private:
  void Add(const AccumulatedValue& what);

  std::vector<AccumulatedValue> fDeclared;
  std::vector<SummaryAccumulator> fSummaries;
  std::vector<SubtotalAccumulator> fSubtotals;
  int32_t fRecords = 0;
  int16_t fLevels = 0;
};
