// MethodTextBench: every line of the demo's methods (its tables in the structure, so that its fields
// resolve) tokenised by the method editor's tokeniser and written back as text, the whole demo at
// once, against its budget of 100 ms; beside Lua 5.4 compiling, in the same run, a chunk of as many
// lines of the same length (assignments of the same texts), which is the same work of reading
// source into code. Both sides take the thread's processor time, the median of 21 passes; the line
// printed gives both, their ratio and the machine's load.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include "design/methods/CParser.h"
#include "design/methods/CTokens2Text.h"
#include "design/methods/tests/TokeniserFixture.h"
#include "language/core/StructureCache.h"
#include "server/shell/DemoMethodTexts.h"

namespace {

constexpr int kPasses = 21;  // odd: the median is one pass
constexpr double kBudgetMs = 100;

const bool kTestData = setenv("Q9_TEST_DATA", Q9_SOURCE_DIR "/tests/data", 0) == 0;

double ThreadMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double Load() {
  double load[1] = {0};
  return getloadavg(load, 1) == 1 ? load[0] : -1;
}

// Lua source of as many statements of the same length: each line's text assigned as a string.
std::string LuaChunk(const std::vector<std::u16string>& lines) {
  std::string chunk;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string text;
    for (char16_t c : lines[i]) text.push_back(c < 128 && c != '"' && c != '\\' ? char(c) : 'x');
    chunk += "local v" + std::to_string(i % 150) + " = \"" + text + "\"\n";
  }
  return chunk;
}

}  // namespace

class MethodTextBench : public TokeniserFixture {
 protected:
  // The demo's two tables beside the fixture's, with the fields its methods name.
  void AddDemoTables() {
    TbHandle customers = Descriptor(4, {{"ID", kFieldLong}, {"Name", kFieldAlpha, 40}, {"City", kFieldAlpha, 40},
                                        {"Since", kFieldDate}, {"Active", kFieldBoolean}});
    TbHandle orders = Descriptor(5, {{"ID", kFieldLong}, {"Customer", kFieldLong}, {"Amount", kFieldReal}});
    fDescriptors.push_back(customers);
    fDescriptors.push_back(orders);
    ExtendDescriptorArray(5);
    SetTableDescriptor(4, customers);
    SetTableDescriptor(5, orders);
    WriteStructureResources({"People", "Cities", "Log", "Customers", "Orders"});
    ReloadStructureProperties();
  }
};

TEST_F(MethodTextBench, TheDemosMethodsTokenisedAndBackBesideLua) {
  AddDemoTables();
  std::vector<std::u16string> lines;
  for (const DemoMethod& m : DemoMethods())
    for (const char* line : m.lines) lines.push_back(TbUtf8ToUtf16(line));
  ASSERT_GT(lines.size(), 30u);
  std::vector<VSharedUniString> texts;
  for (const std::u16string& l : lines) texts.emplace_back(l.data(), int32_t(l.size()));

  std::vector<double> ours, theirs;
  size_t written = 0;
  for (int pass = 0; pass < kPasses; ++pass) {
    const double start = ThreadMs();
    for (const VSharedUniString& text : texts) {
      CParser parser;
      parser.Parse(nullptr, text, false, nullptr);
      CTokens2Text writer(parser.Stream(), nullptr);
      VSharedUniString back;
      writer.GetText(back);
      written += size_t(back.GetLength());
    }
    ours.push_back(ThreadMs() - start);
  }
  const std::string chunk = LuaChunk(lines);
  for (int pass = 0; pass < kPasses; ++pass) {
    lua_State* lua = luaL_newstate();
    const double start = ThreadMs();
    const int failed = luaL_loadbuffer(lua, chunk.data(), chunk.size(), "demo");
    theirs.push_back(ThreadMs() - start);
    lua_close(lua);
    ASSERT_EQ(failed, 0);
  }
  ASSERT_GT(written, 0u);
  const double a = Median(ours), b = Median(theirs);
  std::printf("the demo's %zu method lines tokenised and back: %.3f ms (budget %.0f ms); Lua compiling as many "
              "lines: %.3f ms; ratio %.2f; load %.2f\n",
              lines.size(), a, kBudgetMs, b, b > 0 ? a / b : 0.0, Load());
  EXPECT_LT(a, kBudgetMs);
}
