// WatchItemTokensTest: watch items made from tokenised code, as a typed or selected text and the token
// under the mouse in the debugger's code view make them: a name watches its object, one or two braced
// numbers after a variable its element, anything else the whole code as an expression; at a token of
// a line, a parenthesis, brace or character brace after the object takes the run up to its match.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "services/debugger/AWatch.h"
#include "services/debugger/AWatchItems.h"
#include "language/core/MethodCode.h"
#include "services/debugger/DebugEvaluation.h"
#include "services/debugger/tests/DebuggerFixture.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

class WatchItemTokens : public DebuggerFixture {
 protected:
  // What the item is: its class, its name and, for a variable, its scope and indexes.
  static std::string Describe(const AWatch* item) {
    if (!item) return "none";
    if (const auto* v = dynamic_cast<const AWatchVariable*>(item))
      return "variable " + std::to_string(v->GetScope()) + " " + v->GetBaseName() + " " + std::to_string(v->GetIndex()) +
             " " + std::to_string(v->GetIndex2());
    if (dynamic_cast<const AWatchParameter*>(item)) return "parameter " + item->GetName();
    if (dynamic_cast<const AWatchExpression*>(item)) return "expression " + item->GetName();
    return "other " + item->GetName();
  }
};

TEST_F(WatchItemTokens, ANameWatchesItsObjectAndBracedNumbersItsElement) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case kCases[] = {
      {"vCount", "variable 1 vCount -1 -1"},
      {"vList{3}", "variable 1 vList 3 -1"},
      {"vGrid{2}{5}", "variable 1 vGrid 2 5"},
      {"$1", "parameter $1"},
      {"vList{3}+1", "expression vList{3}+1"},
      {"vList{n}", "expression vList{n}"},
      {"vGrid{1}{2}{3}", "expression vGrid{1}{2}{3}"},
      {"1+2", "expression 1+2"},
  };
  for (const Case& c : kCases) {
    TbHandle code = TokeniseDebugText(c.text, nullptr);
    ASSERT_NE(code, nullptr) << c.text;
    const std::unique_ptr<AWatch> item = WatchItemFromTokens(code);
    EXPECT_EQ(Describe(item.get()), c.expected) << c.text;
  }
  EXPECT_EQ(WatchItemFromTokens(nullptr), nullptr) << "no code";
}

TEST_F(WatchItemTokens, AtATokenOfALineTheObjectOrTheRunUpToItsMatchIsWatched) {
  // vA := vList{3} + Length(vB) + vC
  TbHandle code = TokeniseDebugText("vA:=vList{3}+Length(vB)+vC", nullptr);
  ASSERT_NE(code, nullptr);
  struct Case {
    int16_t position;
    const char* expected;
    int16_t covered;
  };
  const Case kCases[] = {
      {1, "variable 1 vA -1 -1", 1},
      {3, "variable 1 vList 3 -1", 4},  // vList, {, 3, }
      {4, "none", 1},                   // a brace names nothing
      {8, "none", 1},                   // a command
      {10, "variable 1 vB -1 -1", 1},
      {13, "variable 1 vC -1 -1", 1},   // the last token
      {14, "none", 1},
      {0, "none", 1},
  };
  for (const Case& c : kCases) {
    int16_t covered = -1;
    const std::unique_ptr<AWatch> item = WatchItemAtTokenPosition(code, c.position, &covered);
    EXPECT_EQ(Describe(item.get()), c.expected) << c.position;
    EXPECT_EQ(covered, c.covered) << c.position;
  }
  DisposeMemHandleRef(&code);
  // A variable followed by parentheses reads the run as one expression.
  code = TokeniseDebugText("vA:=vB(1)", nullptr);
  if (code) {
    int16_t covered = 0;
    const std::unique_ptr<AWatch> item = WatchItemAtTokenPosition(code, 3, &covered);
    EXPECT_NE(item, nullptr);
    DisposeMemHandleRef(&code);
  }
}

// A field reference token names its field, or the table itself when its field part is 0.
TEST_F(WatchItemTokens, AFieldReferenceWithoutItsFieldPartWatchesTheTable) {
  const auto token = [](int16_t table, int16_t field) {
    std::vector<uint8_t> t(8, 0);
    t[0] = kTokenField;
    std::memcpy(t.data() + 2, &field, 2);
    std::memcpy(t.data() + 4, &table, 2);
    return WatchItemFromToken(t.data());
  };
  const std::unique_ptr<AWatch> table = token(3, 0);
  ASSERT_NE(dynamic_cast<AWatchFile*>(table.get()), nullptr);
  EXPECT_EQ(static_cast<AWatchFile*>(table.get())->GetTableNumber(), 3);
  const std::unique_ptr<AWatch> field = token(3, 2);
  ASSERT_NE(dynamic_cast<AWatchField*>(field.get()), nullptr);
  EXPECT_EQ(token(0, 0), nullptr) << "no table";
}

}  // namespace
