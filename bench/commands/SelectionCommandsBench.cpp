// SelectionCommandsBench: the commands that walk a selection or an array, at 10^4, 10^5 and 10^6
// records or elements of the command tests' people table: a formula applied to each record of the
// selection (QUERY IN SELECTION), the selection's field values into an array (SELECTION TO ARRAYS),
// an array of reals sorted (SORT ARRAYS) and two arrays sorted together by the first (SORT ARRAYS
// TOGETHER). The records or the interprocess arrays are made by one method, then a method of the one
// command (the selection commands after selecting the whole table) is timed from its start to its
// end; the line printed gives the time per element, and its ratio to the smallest size's shows
// whether the command stays linear (near 1; a sort adds its log factor).
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "language/commands/tests/CommandFixture.h"

namespace {

const int32_t kSizes[] = {10000, 100000, 1000000};

// The formula data: a spread of values, so that queries keep about half and sorts move most elements.
const char* const kValue = "%MODULO%($i*7919;1000003)";

// The shipped syntax list is found from the tests' data folder, before the environment starts.
const bool kTestData = setenv("Q9_TEST_DATA", Q9_SOURCE_DIR "/tests/data", 0) == 0;

class SelectionCommandsBench : public CommandFixture {
 protected:
  // Runs the preparation, then times a method of the line alone; the milliseconds it took.
  double Timed(const std::vector<std::string>& prepare, const std::vector<std::string>& line) {
    Outcome made = RunLines(prepare, {});
    EXPECT_EQ(made.error, 0) << prepare.front();
    const auto start = std::chrono::steady_clock::now();
    Outcome o = RunLines(line, {});
    const auto end = std::chrono::steady_clock::now();
    EXPECT_EQ(o.error, 0) << line.back();
    return std::chrono::duration<double, std::milli>(end - start).count();
  }

  // The records from `from` to n added; the table grows from one size to the next.
  static std::vector<std::string> Records(int32_t from, int32_t n) {
    return {"For ($i;" + std::to_string(from) + ";" + std::to_string(n) + ")", "%NEW CURRENT RECORD%([1])", "[1:3]:=" + std::string(kValue),
            "%STORE CURRENT RECORD%([1])", "End for", "%SELECT WHOLE TABLE%([1])"};
  }

  static std::vector<std::string> Arrays(int32_t n) {
    const std::string count = std::to_string(n);
    return {"%DECLARE REAL ARRAY%(<>a;" + count + ")", "%DECLARE LONG ARRAY%(<>b;" + count + ")",
            "For ($i;1;" + count + ")", "<>a{$i}:=" + std::string(kValue), "<>b{$i}:=$i", "End for"};
  }

  double AtSize(int32_t n, bool records, const std::string& line, std::vector<std::string> before) {
    if (!records) return Timed(Arrays(n), {line});
    before.insert(before.begin(), "%SELECT WHOLE TABLE%([1])");
    before.push_back(line);
    const double ms = Timed(Records(fRecords + 1, n), before);
    fRecords = n;
    return ms;
  }

  // The line timed, after the lines before it (which declare its arrays).
  void Report(const char* what, bool records, const std::string& line, const std::vector<std::string>& before = {}) {
    double first = 0;
    for (int32_t n : kSizes) {
      const double ms = AtSize(n, records, line, before);
      const double perElement = ms * 1e6 / n;  // nanoseconds
      if (first == 0) first = perElement > 0 ? perElement : 1;
      std::fflush(stdout);
      std::printf("%-28s %8d  %9.1f ms  %8.1f ns each  x%.2f of 10^4's\n", what, n, ms, perElement, perElement / first);
    }
    std::fflush(stdout);
  }

  int32_t fRecords = 0;
};

TEST_F(SelectionCommandsBench, AFormulaAppliedToEachRecordOfTheSelection) {
  Report("query in selection", true, "%QUERY IN SELECTION%([1];[1:3]>500000)");
}

TEST_F(SelectionCommandsBench, TheSelectionsValuesIntoAnArray) {
  Report("selection to arrays", true, "%SELECTION TO ARRAYS%([1:3];v)", {"%DECLARE REAL ARRAY%(v;0)"});
}

TEST_F(SelectionCommandsBench, AnArrayOfRealsSorted) { Report("sort arrays", false, "%SORT ARRAYS%(<>a;>)"); }

TEST_F(SelectionCommandsBench, TwoArraysSortedTogether) {
  Report("sort arrays together", false, "%SORT ARRAYS TOGETHER%(<>a;>;<>b)");
}

}  // namespace
