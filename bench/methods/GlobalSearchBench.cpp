// GlobalSearchBench: the design's global search over a structure of 10,000 project methods of ten
// tokenised lines each (the editor's tokeniser made them), one method in a hundred holding a variable
// the others do not: the whole search run for that variable as any text and as a variable (a token
// search), and for a text no method holds (every line of every method read), each against its
// budget of 1 s. Wall time, the median of 5 runs, with the machine's load; there is no peer: no outside
// program searches this design.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "design/methods/CParser.h"
#include "design/methods/GlobalSearch.h"
#include "design/methods/tests/TokeniserFixture.h"
#include "language/core/MethodLookup.h"
#include "toolbox/dialogs/Alerts.h"

namespace {

constexpr int16_t kMethods = 10000;
constexpr int kRuns = 5;
constexpr double kBudgetMs = 1000;
const bool kTestData = setenv("Q9_TEST_DATA", Q9_SOURCE_DIR "/tests/data", 0) == 0;

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double Load() {
  double load[1] = {0};
  return getloadavg(load, 1) == 1 ? load[0] : -1;
}

class GlobalSearchBench : public TokeniserFixture {
 protected:
  void SetUp() override {
    TokeniserFixture::SetUp();
    SetAlertsAllowed(false);
    static const char* const kLines[] = {
        "vTotal:=0",       "For ($i;1;10)",    "vTotal:=vTotal+($i*2)", "End for",
        "vText:=\"item \"", "If (vTotal>100)", "vCity:=\"Paris\"",     "End if",
        "`a comment line", "$0:=vTotal"};
    std::vector<std::vector<uint8_t>> common;
    for (const char* l : kLines) common.push_back(CodeLine(Parse(l).tokens));
    const std::vector<uint8_t> needle = CodeLine(Parse("vNeedle:=1").tokens);
    std::vector<uint8_t> list;
    for (int16_t n = 1; n <= kMethods; ++n) {
      std::vector<std::vector<uint8_t>> code = common;
      if (n % 100 == 0) code[4] = needle;
      AddCode(n, MethodResource(code, int16_t(-int(code.size()))));
      const std::string name = "Method " + std::to_string(n);
      std::vector<uint8_t> entry(kMethodEntrySize, 0);
      entry[0] = uint8_t(name.size());
      std::memcpy(entry.data() + 1, name.data(), name.size());
      std::memcpy(entry.data() + 32, &n, 2);
      list.insert(list.end(), entry.begin(), entry.end());
    }
    Replace(kMethodListType, 0, list);
    LoadMethodNameList();
  }

  // The whole search's wall time (median of the runs) and what it found.
  static double Timed(const char* text, int16_t kind, int32_t* found) {
    std::vector<double> ms;
    for (int r = 0; r < kRuns; ++r) {
      GlobalSearchSettings s;
      s.text = text;
      ApplySearchKind(s, kind, true, true);
      const auto start = std::chrono::steady_clock::now();
      GlobalSearchRun run(s);
      run.Run(0);
      ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
      *found = int32_t(run.Results().size());
    }
    return Median(ms);
  }
};

TEST_F(GlobalSearchBench, TenThousandMethodsAreSearchedWithinASecond) {
  struct Case {
    const char* what;
    const char* text;
    int16_t kind;
    int32_t expected;
  } const cases[] = {
      {"a variable one method in 100 holds, as any text", "vNeedle", kSearchKindAnyText, kMethods / 100},
      {"the same variable, token by token", "vNeedle", kSearchKindVariable, kMethods / 100},
      {"a text no method holds (every line read)", "NowhereAtAll", kSearchKindAnyText, 0},
  };
  std::printf("global search over %d project methods of 10 lines, load %.1f\n", kMethods, Load());
  for (const Case& c : cases) {
    int32_t found = 0;
    const double ms = Timed(c.text, c.kind, &found);
    std::printf("%-52s %8.1f ms  (budget %.0f ms, %d found)\n", c.what, ms, kBudgetMs, found);
    EXPECT_EQ(found, c.expected) << c.what;
    EXPECT_LT(ms, kBudgetMs) << c.what;
  }
}

}  // namespace
