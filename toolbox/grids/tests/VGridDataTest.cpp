// The grid's bindings to language arrays: names and scopes, inserting and deleting elements of every kind
// (texts freed, Boolean bits moved), refreshing, and variables that are absent or of another kind.
#include <gtest/gtest.h>

#include "toolbox/grids/VGridData.h"
#include "toolbox/grids/VGridStyles.h"
#include "toolbox/grids/tests/GridTestEngine.h"
#include "toolbox/values/ArrayLayouts.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/values/ValueCodes.h"

namespace {

VStr<255> Text(const char* s) {
  VStr<255> text;
  text.FromCString(s, kCharSetMac);
  return text;
}

std::string Std(const VString& s) {
  std::string out;
  for (int32_t i = 1; i <= s.GetLength(); ++i) out += char(s.GetUniChar(i));
  return out;
}

VGridVarData Bound(const char* name) {
  VGridVarData data(Text(name), VGridVarData::kScopeNone);
  data.ResolveFromNameText();
  return data;
}

TEST(VGridVarDataTest, NamesGiveTheirScope) {
  struct Case {
    const char* name;
    int32_t defaultScope;
    int32_t scope;
    const char* text;
    const char* shown;
  } cases[] = {
      {"<>shared", 10, 2, "shared", "<>shared"},
      {"$mine", 10, 0, "mine", "mine"},
      {"plain", 10, 1, "plain", "plain"},
      {"<>whole", 2, 2, "<>whole", "<><>whole"},
      {"a_name_far_longer_than_thirty_one_characters", 10, 1, "a_name_far_longer_than_thirty_o", nullptr},
  };
  for (const Case& c : cases) {
    VGridVarData data(Text(c.name), c.defaultScope);
    EXPECT_EQ(data.GetScope(), c.scope) << c.name;
    VStr<255> out;
    data.GetNameText(out);
    EXPECT_EQ(Std(out), c.text) << c.name;
    if (c.shown) {
      data.GetName(out);
      EXPECT_EQ(Std(out), c.shown) << c.name;
    }
    // The parse on its own gives the same scope and bare name.
    VStr<255> bare;
    EXPECT_EQ(ParseVariableName(bare, Text(c.name), c.defaultScope), c.scope) << c.name;
    EXPECT_EQ(Std(bare), c.text) << c.name;
  }
}

TEST(VGridVarDataTest, InsertingPastTheEndAppendsZeroElements) {
  GridTestEngine engine;
  LangValue& longs = engine.Array("numbers", kLangLongArray, 3);
  for (int32_t i = 1; i <= 3; ++i) VEngine::SetArrayLong(longs, i, i * 10);
  VGridVarData data = Bound("numbers");
  EXPECT_TRUE(data.InsertElements(10, 2));
  EXPECT_EQ(data.GetElementCount(), 5);
  const int32_t expected[] = {10, 20, 30, 0, 0};
  for (int32_t i = 1; i <= 5; ++i) EXPECT_EQ(data.GetLongElement(i), expected[i - 1]) << i;
  EXPECT_TRUE(data.InsertElements(2, 1));
  const int32_t after[] = {10, 0, 20, 30, 0, 0};
  for (int32_t i = 1; i <= 6; ++i) EXPECT_EQ(data.GetLongElement(i), after[i - 1]) << i;
}

TEST(VGridVarDataTest, DeletingCutsTheCountAndKeepsTheRest) {
  GridTestEngine engine;
  LangValue& texts = engine.Array("names", kLangTextArray, 4);
  const char* words[] = {"one", "two", "three", "four"};
  for (int32_t i = 1; i <= 4; ++i) VEngine::SetArrayText(texts, i, Text(words[i - 1]));
  VGridVarData data = Bound("names");
  EXPECT_TRUE(data.DeleteElements(2, 10));
  EXPECT_EQ(data.GetElementCount(), 1);
  VStr<255> shown;
  data.GetElementText(1, VGridFormat(), shown);
  EXPECT_EQ(Std(shown), "one");
  data.GetElementText(2, VGridFormat(), shown);
  EXPECT_EQ(Std(shown), "");

  engine.Array("reals", kLangRealArray, 3);
  VGridVarData reals = Bound("reals");
  EXPECT_FALSE(reals.DeleteElements(0, 1));
  EXPECT_FALSE(reals.DeleteElements(4, 1));
  EXPECT_EQ(reals.GetElementCount(), 3);
}

TEST(VGridVarDataTest, BooleanBitsMoveUpOnInsertion) {
  GridTestEngine engine;
  LangValue& flags = engine.Array("flags", kLangBooleanArray, 7);
  SetBooleanElement(flags, 7, true);
  SetBooleanElement(flags, 1, true);
  VGridVarData data = Bound("flags");
  EXPECT_TRUE(data.InsertElements(1, 1));
  EXPECT_EQ(data.GetElementCount(), 8);
  EXPECT_FALSE(data.GetBooleanElement(1));
  EXPECT_TRUE(data.GetBooleanElement(2));
  EXPECT_FALSE(data.GetBooleanElement(7));
  EXPECT_TRUE(data.GetBooleanElement(8));
  EXPECT_TRUE(data.DeleteElements(2, 1));
  EXPECT_TRUE(data.GetBooleanElement(7));
  EXPECT_FALSE(data.GetBooleanElement(1));
}

TEST(VGridVarDataTest, RefreshTellsAChangeOnce) {
  GridTestEngine engine;
  engine.Array("list", kLangRealArray, 2);
  VGridVarData data = Bound("list");
  EXPECT_TRUE(data.Refresh());
  EXPECT_EQ(data.GetCachedCount(), 2);
  EXPECT_FALSE(data.Refresh());
  VEngine::ResizeArray(*engine.Find("list"), 9);  // the methods grow the array
  EXPECT_TRUE(data.Refresh());
  EXPECT_EQ(data.GetCachedCount(), 9);
  EXPECT_FALSE(data.Refresh());
}

TEST(VGridVarDataTest, AbsentAndForeignVariablesReadAsUndefined) {
  GridTestEngine engine;
  VGridVarData absent = Bound("nowhere");
  EXPECT_EQ(absent.GetArrayType(), kLangUndefined);
  EXPECT_EQ(absent.GetElementCount(), 0);
  EXPECT_EQ(absent.GetCurrentElement(), -1);
  EXPECT_FALSE(absent.InsertElements(1, 1));
  EXPECT_FALSE(absent.DeleteElements(1, 1));
  EXPECT_EQ(absent.GetValueKind(), kValueEmpty);
  EXPECT_EQ(engine.Find("nowhere"), nullptr);  // nothing is made but by EnsureVariable

  absent.SetDataKind(VGridVarData::kDataBoolean);
  absent.EnsureVariable();
  ASSERT_NE(engine.Find("nowhere"), nullptr);
  EXPECT_EQ(absent.GetArrayType(), kLangBooleanArray);

  engine.Array("numbers", kLangLongArray, 2);
  VGridVarData numbers = Bound("numbers");
  EXPECT_EQ(numbers.GetBooleanElement(1), false);
  numbers.EnsureArrayType(kLangTextArray);
  EXPECT_EQ(numbers.GetArrayType(), kLangTextArray);
  EXPECT_EQ(numbers.GetElementCount(), 0);
  EXPECT_FALSE(numbers.ResizeArray(-4));
  EXPECT_EQ(numbers.GetLongElement(-1), 0);
}

TEST(VGridVarDataTest, TypedTextIsStoredByTheArraysKind) {
  GridTestEngine engine;
  engine.Array("counts", kLangIntegerArray, 2);
  VGridVarData counts = Bound("counts");
  EXPECT_TRUE(counts.SetElementText(1, Text("42")));
  EXPECT_FALSE(counts.SetElementText(2, Text("99999")));  // beyond a 16-bit integer
  EXPECT_FALSE(counts.SetElementText(2, Text("many")));
  EXPECT_FALSE(counts.SetElementText(2, Text("12 apples")));  // a number with words after it
  EXPECT_TRUE(counts.SetElementText(2, Text(" 7 ")));
  EXPECT_FALSE(counts.SetElementText(3, Text("1")));
  VStr<255> shown;
  counts.GetElementText(1, VGridFormat(), shown);
  EXPECT_EQ(Std(shown), "42");
  engine.Array("names", kLangTextArray, 1);
  VGridVarData names = Bound("names");
  EXPECT_TRUE(names.SetElementText(1, Text("entered")));
  names.GetElementText(1, VGridFormat(), shown);
  EXPECT_EQ(Std(shown), "entered");
}

}  // namespace
