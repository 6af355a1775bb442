// The grid's bindings to language arrays: names and scopes, inserting and deleting elements of every kind
// (texts freed, Boolean bits moved), refreshing, and variables that are absent or of another kind.
#include <gtest/gtest.h>

#include "toolbox/grids/VGridData.h"
#include "toolbox/grids/VGridStyles.h"
#include "toolbox/grids/tests/GridTestEngine.h"
#include "toolbox/values/ArrayLayouts.h"
#include "toolbox/values/DateRec.h"
#include "toolbox/values/VBoolean.h"
#include "toolbox/values/VDate.h"
#include "toolbox/values/VEmpty.h"
#include "toolbox/values/VReal.h"
#include "toolbox/values/VText.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/values/ValueCodes.h"

namespace {

// Builds a counted string of at most 255 characters from a C literal, read in the Mac character
// set. It is returned by value, so a test can pass it straight into a call as a temporary.
VStr<255> Text(const char* s) {
  VStr<255> text;
  text.FromCString(s, kCharSetMac);
  return text;
}

// Characters are counted from 1 to the length inclusive, and each is narrowed to one byte, so this
// suits the plain ASCII texts used here. The std::string result lets the checks compare with
// literals and print both sides on failure.
std::string Std(const VString& s) {
  std::string out;
  for (int32_t i = 1; i <= s.GetLength(); ++i) out += char(s.GetUniChar(i));
  return out;
}

// Starts with no scope and lets the name text settle it. The binding goes by name alone, so it can
// be made before its variable exists, as the "nowhere" case does.
VGridVarData Bound(const char* name) {
  VGridVarData data(Text(name), VGridVarData::kScopeNone);
  data.ResolveFromNameText();
  return data;
}

// With default scope 10 the prefix decides: "<>" gives 2, "$" gives 0, no prefix gives 1, and the
// prefix is stripped. With default scope 2 the name is taken as it stands, so "<>whole" keeps its
// marks and is shown with a second "<>" in front. Names are cut to 31 characters. No engine is
// needed, since only text is parsed.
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
    // A null entry skips the check of the shown form, as for the name that is cut.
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

// Position 10 in a three-element array is not refused: the two new elements become 4 and 5.
// Inserting one at 2 then moves 20 from element 2 to 3 and leaves a zero in its place.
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
  // Ten elements are asked for but only 2 to 4 exist, so the count is cut to three and "one"
  // remains.
  EXPECT_TRUE(data.DeleteElements(2, 10));
  EXPECT_EQ(data.GetElementCount(), 1);
  VStr<255> shown;
  data.GetElementText(1, VGridFormat(), shown);
  EXPECT_EQ(Std(shown), "one");
  // The string still holds "one" from the read before, so an empty result shows that reading past
  // the count clears the output.
  data.GetElementText(2, VGridFormat(), shown);
  EXPECT_EQ(Std(shown), "");

  engine.Array("reals", kLangRealArray, 3);
  VGridVarData reals = Bound("reals");
  // Unlike a count that is too large, a start outside 1 to 3 is refused outright and the array
  // keeps its three elements.
  EXPECT_FALSE(reals.DeleteElements(0, 1));
  EXPECT_FALSE(reals.DeleteElements(4, 1));
  EXPECT_EQ(reals.GetElementCount(), 3);
}

TEST(VGridVarDataTest, BooleanBitsMoveUpOnInsertion) {
  GridTestEngine engine;
  LangValue& flags = engine.Array("flags", kLangBooleanArray, 7);
  // The first and last elements are set, so a shift that misses either end of the run shows up.
  SetBooleanElement(flags, 7, true);
  SetBooleanElement(flags, 1, true);
  VGridVarData data = Bound("flags");
  // The new element 1 is false, the flag at 1 goes to 2 and the flag at 7 goes to 8, an element
  // that did not exist before.
  EXPECT_TRUE(data.InsertElements(1, 1));
  EXPECT_EQ(data.GetElementCount(), 8);
  EXPECT_FALSE(data.GetBooleanElement(1));
  EXPECT_TRUE(data.GetBooleanElement(2));
  EXPECT_FALSE(data.GetBooleanElement(7));
  EXPECT_TRUE(data.GetBooleanElement(8));
  // Removing element 2 takes away the flag that was first and draws the one at 8 back to 7.
  EXPECT_TRUE(data.DeleteElements(2, 1));
  EXPECT_TRUE(data.GetBooleanElement(7));
  EXPECT_FALSE(data.GetBooleanElement(1));
}

// The first call reports a change because no count of 2 was cached yet; each report also stores
// the new count, so asking again at once gives false.
TEST(VGridVarDataTest, RefreshTellsAChangeOnce) {
  GridTestEngine engine;
  engine.Array("list", kLangRealArray, 2);
  VGridVarData data = Bound("list");
  EXPECT_TRUE(data.Refresh());
  EXPECT_EQ(data.GetCachedCount(), 2);
  EXPECT_FALSE(data.Refresh());
  // The resize goes through the engine and not through the binding, so the cached count stays 2
  // until the next Refresh.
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
  // The current element of an absent variable is -1, while its element count is 0.
  EXPECT_EQ(absent.GetCurrentElement(), -1);
  EXPECT_FALSE(absent.InsertElements(1, 1));
  EXPECT_FALSE(absent.DeleteElements(1, 1));
  EXPECT_EQ(absent.GetValueKind(), kValueEmpty);
  EXPECT_EQ(engine.Find("nowhere"), nullptr);  // nothing is made but by EnsureVariable

  // The data kind has to be set first, because EnsureVariable picks the array type from it: the
  // Boolean kind makes a Boolean array.
  absent.SetDataKind(VGridVarData::kDataBoolean);
  absent.EnsureVariable();
  ASSERT_NE(engine.Find("nowhere"), nullptr);
  EXPECT_EQ(absent.GetArrayType(), kLangBooleanArray);

  engine.Array("numbers", kLangLongArray, 2);
  VGridVarData numbers = Bound("numbers");
  // A Boolean read of a long array gives false instead of taking bits out of the numbers.
  EXPECT_EQ(numbers.GetBooleanElement(1), false);
  // Changing the type does not convert the elements: the two longs are dropped and the text array
  // starts empty.
  numbers.EnsureArrayType(kLangTextArray);
  EXPECT_EQ(numbers.GetArrayType(), kLangTextArray);
  EXPECT_EQ(numbers.GetElementCount(), 0);
  EXPECT_FALSE(numbers.ResizeArray(-4));
  EXPECT_EQ(numbers.GetLongElement(-1), 0);
}

// Text is parsed whole by the array's type: spaces around a number are accepted, but trailing
// words or a value above 32767 make the call return false.
TEST(VGridVarDataTest, TypedTextIsStoredByTheArraysKind) {
  GridTestEngine engine;
  engine.Array("counts", kLangIntegerArray, 2);
  VGridVarData counts = Bound("counts");
  EXPECT_TRUE(counts.SetElementText(1, Text("42")));
  EXPECT_FALSE(counts.SetElementText(2, Text("99999")));  // beyond a 16-bit integer
  EXPECT_FALSE(counts.SetElementText(2, Text("many")));
  EXPECT_FALSE(counts.SetElementText(2, Text("12 apples")));  // a number with words after it
  EXPECT_TRUE(counts.SetElementText(2, Text(" 7 ")));
  // Element 3 lies past the count of 2, and typing into it does not grow the array.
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

// Each kind of array gives its element as a value of the kind the cell shows and takes one back.
TEST(VGridVarDataTest, ElementsAreReadAndWrittenAsValuesByTheArraysKind) {
  GridTestEngine engine;
  struct Case {
    const char* name;
    uint8_t tag;
    int32_t kind;  // of the value read
    uint8_t dataKind;
  };
  // "longs" and "times" have the same array type; only the data kind tells them apart, turning the
  // value read from a number into an hour. Integer and long arrays both give real values.
  const Case kCases[] = {
      {"reals", kLangRealArray, kValueReal, 0},       {"words", kLangIntegerArray, kValueReal, 0},
      {"longs", kLangLongArray, kValueReal, 0},       {"times", kLangLongArray, kValueHour, VGridVarData::kDataTime},
      {"dates", kLangDateArray, kValueDate, 0},       {"texts", kLangTextArray, kValueString, 0},
      {"strings", kLangStringArray, kValueString, 0}, {"flags", kLangBooleanArray, kValueBoolean, 0},
  };
  for (const Case& c : kCases) {
    engine.Array(c.name, c.tag, 3);
    VGridVarData data = Bound(c.name);
    data.SetDataKind(c.dataKind);
    EXPECT_EQ(data.GetElementValue(2)->GetValueKind(), c.kind) << c.name;
    EXPECT_EQ(data.GetElementValue(4)->GetValueKind(), kValueEmpty) << c.name << ": past the count";
    EXPECT_EQ(data.GetElementValue(-1)->GetValueKind(), kValueEmpty) << c.name;
  }
  VGridVarData reals = Bound("reals");
  // The temporary value is destroyed at the end of this statement, so the read below proves that
  // the array took the number and not the pointer.
  reals.SetElementValue(2, std::make_unique<VReal>(2.5).get());
  EXPECT_DOUBLE_EQ(reals.GetElementValue(2)->GetReal(), 2.5);
  reals.SetElementValue(2, nullptr);
  EXPECT_DOUBLE_EQ(reals.GetElementValue(2)->GetReal(), 0) << "no value writes an empty one";
  VGridVarData longs = Bound("longs");
  const VReal seven(7);
  longs.SetElementValue(3, &seven);
  // A real value written into a long array is converted, and reads back as the long 7.
  EXPECT_EQ(longs.GetElementValue(3)->GetLong(), 7);
  longs.SetElementValue(9, &seven);  // beyond the count: nothing
  EXPECT_EQ(longs.GetElementCount(), 3);
  VGridVarData texts = Bound("texts");
  VMacText typed;
  typed.FromString(Text("written"));
  texts.SetElementValue(1, &typed);
  VStr<255> read;
  texts.GetElementValue(1)->GetString(read);
  EXPECT_EQ(Std(read), "written");
  VGridVarData flags = Bound("flags");
  const VBoolean on(true);
  flags.SetElementValue(3, &on);
  EXPECT_TRUE(flags.GetElementValue(3)->GetBoolean());
  EXPECT_FALSE(flags.GetElementValue(2)->GetBoolean());
  DateRec date{};
  date.year = 2026;
  date.month = 12;
  date.day = 28;
  VGridVarData dates = Bound("dates");
  const VDate day(date);
  dates.SetElementValue(1, &day);
  // Zeroed beforehand, so the year and day found below can only have come from GetDate.
  DateRec back{};
  dates.GetElementValue(1)->GetDate(&back);
  EXPECT_EQ(back.year, 2026);
  EXPECT_EQ(back.day, 28);
}

}  // namespace
