// PrintAccumulators: the sums, squares and extremes of the values a table being printed through its
// output form adds up, and their subtotals per break level, so that the language's aggregate
// commands know their values when a break or the footer prints. When printing starts the form's
// methods and the table's method are scanned for aggregate calls on a field or a variable, which
// get the accumulators they need; every numeric field of the printed table gets them too, so that
// a project method the form calls finds its fields' totals as well.
#pragma once

#include <cstddef>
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
  size_t read = 0;  // its place among the values read once per record
};

struct SubtotalAccumulator {
  uint8_t kind = 0;  // 0 the values added up; 1 and 2 only reset at each break
  double values[kMostBreakLevels + 1] = {};  // break levels 0 to 20
  AccumulatedValue what;
  size_t read = 0;  // its place among the values read once per record
};

class PrintAccumulators {
 public:
  // Empties both kinds, then collects them: levels are kept within 0 to 20; the methods are those
  // CollectSummaries and CollectSubtotals scan.
  void Collect(int16_t table, int16_t levels, const std::vector<int16_t>& formMethods,
               const std::vector<int16_t>& objectMethods);
  void Clear();
  void ResetSummaries();
  // Empties the subtotals; the levels from now on (kept within 0 to 20).
  void ResetSubtotals(int16_t levels);
  bool SubtotalsWereReset() const { return fSubtotalsReset; }
  // The summaries the methods' sum, average, extreme and deviation calls need (the form method and
  // the table's method), beside those of the table's numeric fields and the declared values.
  void CollectSummaries(int16_t table, const std::vector<int16_t>& methods);
  // The subtotals the methods' subtotal calls need (the objects' methods, then the form's and the
  // table's), beside those of the table's numeric fields and the declared values.
  void CollectSubtotals(int16_t table, const std::vector<int16_t>& methods);
  // The fields of other tables and the variables a method declared, accumulated from now on and in
  // every print that follows, until the next declaration.
  void Declare(std::vector<AccumulatedValue> values);
  // Adds the table's current record to every summary.
  void AccumulateSummaries();
  // Clears the subtotals of the levels from firstLevel up and adds the current record to all levels.
  void AccumulateSubtotals(int16_t firstLevel);
  // Both of the above for the current record, each field or variable read once for all its
  // accumulators.
  void AccumulateRecord(int16_t firstLevel);
  // 0 when no accumulator of that kind, field and table is kept (a minimum over nothing: 1e50);
  // with a variable's name, that variable's.
  double GetSummary(SummaryKind kind, int16_t field, int16_t table, int32_t* count,
                    const std::string& variable = std::string()) const;
  // 0 outside levels 0 to 20 or without such an accumulator.
  double GetSubtotal(int16_t field, int16_t table, int16_t level) const;
  double GetSubtotal(const AccumulatedValue& what, int16_t level) const;

 private:
  void Add(const AccumulatedValue& what);
  void AddSummary(SummaryKind kind, const AccumulatedValue& what);
  void AddSubtotal(uint8_t kind, const AccumulatedValue& what);
  void ScanMethod(int16_t method, int16_t table, bool subtotals);
  // Reads every distinct value the accumulators add up, each once.
  void ReadValues();
  void AddSummaries();
  void AddSubtotals(int16_t firstLevel);

  std::vector<AccumulatedValue> fDeclared;
  std::vector<SummaryAccumulator> fSummaries;
  std::vector<SubtotalAccumulator> fSubtotals;
  // The distinct values the accumulators read (rebuilt when accumulators come or go), and what each
  // read gave for the current record.
  struct ReadValue {
    AccumulatedValue what;
    double value = 0;
    bool read = false;
  };
  std::vector<ReadValue> fValues;
  bool fValuesStale = true;
  int32_t fRecords = 0;
  int16_t fLevels = 0;
  bool fSubtotalsReset = false;
};
