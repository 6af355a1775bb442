/*
 * Exercises the factory that makes a value from its kind number, and the typed arrays for numbers,
 * strings, dates and booleans. Elements count from 1, and an element number outside the array
 * gives an empty result instead of an error. The setters do more than store: they convert to the
 * element's type, create or replace string objects, and put a sorted array back in order. Searches
 * take a start, a direction and a comparison code, and answer an element number or -1.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "toolbox/values/NewValueOfKind.h"
#include "tests/StringTestUtil.h"
#include "toolbox/values/VArrayBoolean.h"
#include "toolbox/values/VArrayDate.h"
#include "toolbox/values/VArrayString.h"
#include "toolbox/values/VByteStrInMem.h"
#include "toolbox/values/VDate.h"
#include "toolbox/values/VLong.h"
#include "toolbox/values/VNumberArrays.h"
#include "toolbox/values/VReal.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/values/VText.h"

namespace {

TEST(NewValueOfKind, KindsAndTheirFirstContents) {
  struct Case {
    int32_t kind;
    int32_t answered;
  };
  // Each pair is the kind asked for and the kind answered. An unknown kind still gives an object,
  // a null value of kind 0, so callers get no null pointer for it.
  const Case kCases[] = {{0, 0},   {1, 1},     {2, 2},     {3, 3},     {4, 4},     {5, 5},   {6, 6},
                         {7, 7},   {8, 8},     {100, 100}, {101, 101}, {102, 102}, {104, 104}, {105, 105},
                         {106, 106}, {107, 107}, {12, 0},  {9, 0},     {999, 0},   {103, 0}, {109, 0}};
  for (const Case& c : kCases) {
    std::unique_ptr<VValue> v(NewValueOfKind(c.kind));
    ASSERT_NE(v, nullptr) << c.kind;
    EXPECT_EQ(v->GetValueKind(), c.answered) << c.kind;
    if (c.answered == 0) {
      EXPECT_TRUE(v->IsNull()) << c.kind;
    }
  }
  std::unique_ptr<VValue> hour(NewValueOfKind(6));
  // A new hour starts at -1, not at 0.
  EXPECT_EQ(hour->GetLong(), -1);
}

TEST(TypedArrays, ANewArrayIsEmpty) {
  VArrayLong array(0);
  EXPECT_EQ(array.GetCount(), 0);
  EXPECT_EQ(array.GetCurrentElement(), 0);
  EXPECT_EQ(array.GetLong(1), 0);
  // The value sought equals what an empty array answers for element 1, yet nothing is found,
  // because start 1 already lies outside.
  EXPECT_EQ(array.FindValue(VLong(0), 1, true, 0), -1);
}

TEST(TypedArrays, ConversionsPerElement) {
  VArrayWord words(2);
  VArrayLong longs(2);
  VArrayHour hours(2);
  for (VArrayValue* a : std::initializer_list<VArrayValue*>{&words, &longs, &hours}) {
    // Reals are cut towards zero: -2.7 gives -2, where rounding down would give -3 and rounding to
    // nearest 3 for 2.7.
    a->FromReal(2.7, 1);
    a->FromReal(-2.7, 2);
    EXPECT_EQ(a->GetLong(1), 2) << a->GetValueKind();
    EXPECT_EQ(a->GetLong(2), -2) << a->GetValueKind();
  }
  VArrayBoolean flags(2);
  // A boolean asks whether the real differs from zero; going through a whole number first would
  // turn 0.1 into false.
  flags.FromReal(0.1, 2);
  EXPECT_TRUE(flags.GetBoolean(2));
  EXPECT_FALSE(flags.GetBoolean(1));
  longs.FromLong(70000, 1);
  // The word keeps the low 16 bits: 70000 - 65536 = 4464.
  EXPECT_EQ(longs.GetWord(1), 4464);
  VArrayReal reals(1);
  reals.FromReal(0.5, 1);
  EXPECT_TRUE(reals.GetBoolean(1));
  EXPECT_EQ(reals.GetLong(5), 0) << "an invalid element answers the empty result";
}

TEST(TypedArrays, FindersByComparisonCode) {
  VArrayLong array(5);
  const int32_t values[] = {4, 2, 7, 2, 9};
  array.SetLongs(values, 5);
  EXPECT_EQ(array.FindLong(2, 1, true, 0), 2);
  EXPECT_EQ(array.FindLong(5, 1, true, 1), 1) << "code 1: the first element smaller than the value";
  EXPECT_EQ(array.FindLong(7, 1, true, -1), 5) << "code -1: the first element greater";
  // Going down from 4, element 4 holds 2 and element 3 holds the 7.
  EXPECT_EQ(array.FindLong(7, 4, false, 0), 3) << "backwards from 4";
  EXPECT_EQ(array.FindLong(9, 3, false, 0), -1) << "elements 3, 2, 1 only";
  // Starts 0 and 6 lie outside 1..5 and are refused, not moved to the nearest element.
  EXPECT_EQ(array.FindLong(2, 0, true, 0), -1);
  EXPECT_EQ(array.FindLong(2, 6, true, 0), -1);
  EXPECT_EQ(array.FindLong(2, 1, true, 7), -1) << "unknown codes find nothing";
  // For strings the codes run the other way from numbers: 1 asks for a greater string and -1 for a
  // smaller one. Element 2 is never set and stays null; it counts as smaller than any text here.
  VArrayString strings(3);
  strings.FromString(Make<VText>(u"b"), 1);
  strings.FromString(Make<VText>(u"d"), 3);
  EXPECT_EQ(strings.FindString(Make<VText>(u"c"), 1, true, 1), 3) << "code 1: the first string greater";
  EXPECT_EQ(strings.FindString(Make<VText>(u"c"), 1, true, -1), 1);
  EXPECT_EQ(strings.FindString(Make<VText>(u"a"), 1, true, -1), 2) << "a null element satisfies -1";
  EXPECT_EQ(strings.FindString(Make<VText>(u"d"), 1, true, 0), 3);
}

TEST(TypedArrays, SortedArraysSearchBinary) {
  VArrayLong array(0);
  const int32_t values[] = {5, 3, 3, 8, 3, 1};
  array.SetLongs(values, 6);
  EXPECT_EQ(array.FindLong(3, 1, true, 0), 2) << "unsorted: the first";
  array.SetSorted(true);
  int32_t found = array.FindLong(3, 1, true, 0);
  // Sorted, the elements are 1, 3, 3, 3, 5, 8. A binary search may meet any of the equal ones at 2
  // to 4, so callers can't count on the first.
  EXPECT_TRUE(found >= 2 && found <= 4) << found;
  EXPECT_EQ(array.GetLong(found), 3);
  EXPECT_EQ(array.FindLong(4, 1, true, 0), -1);
  // This overwrites the 8 with 0, and the new sort brings the 0 to the front. An element number
  // may thus stand for another value after a setter.
  array.FromLong(0, 6);
  EXPECT_EQ(array.GetLong(1), 0) << "a sorted array re-sorts after its setters";
}

TEST(TypedArrays, StringsSortWithNullsFirst) {
  VArrayString strings(4);
  strings.FromString(Make<VText>(u"pear"), 1);
  strings.FromString(Make<VText>(u"apple"), 3);
  strings.Sort(false);
  EXPECT_EQ(strings.GetElementString(1), nullptr);
  EXPECT_EQ(strings.GetElementString(2), nullptr);
  EXPECT_EQ(U(*strings.GetElementString(3)), u"apple");
  EXPECT_EQ(U(*strings.GetElementString(4)), u"pear");
}

TEST(TypedArrays, StringElementsAreMadeByTheSetters) {
  VArrayString strings(2);
  strings.FromLong(42, 1);
  // Setting a null element made this string, with room for 31 characters. The longer text set
  // below replaces the object, so a pointer got earlier must not be used after a setter.
  VString* made = strings.GetElementString(1);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetCapacity(), 31);
  EXPECT_EQ(U(*made), u"42");
  strings.FromString(Make<VText>(u"a text longer than thirty-one characters"), 1);
  EXPECT_EQ(U(*strings.GetElementString(1)), u"a text longer than thirty-one characters")
      << "a string too small is replaced by a copy";
  VArrayString copy(strings);
  EXPECT_NE(copy.GetElementString(1), strings.GetElementString(1)) << "copies own their strings";
  VArrayString assigned(1);
  assigned.FromLong(5, 1);
  // The assignment takes over the count too, from 1 to 2, and makes its own string objects; shared
  // pointers would be deleted twice.
  assigned = strings;
  EXPECT_EQ(assigned.GetCount(), 2);
  EXPECT_NE(assigned.GetElementString(1), strings.GetElementString(1));
  // Removing the elements and growing again must give null slots, since an old pointer left there
  // would lead to a deleted string.
  strings.SetCount(1, false);
  strings.DeleteElements(1, 1);
  EXPECT_EQ(strings.GetCount(), 0);
  strings.SetCount(2, false);
  EXPECT_EQ(strings.GetElementString(1), nullptr) << "objects of shrunk elements were deleted";
  VText out;
  // Reading a null element gives an empty string, and comparing it with a number puts it below.
  strings.GetString(out, nullptr, 2);
  EXPECT_EQ(out.GetLength(), 0);
  EXPECT_EQ(strings.CompareTo(VLong(1), 0, 2), -1);
}

// The array keeps its own copy of a string that works in its caller's buffer.
TEST(TypedArrays, StringElementsOwnTheTextOfAStringOverACallersBuffer) {
  VArrayString strings(2);
  // The first entry of either buffer is the length, so index 1 is the first character.
  unsigned char buffer[258] = {3, 'a', 'b', 'c', 0};
  char16_t uniBuffer[10] = {2, u'x', u'y', 0};
  {
    // The inner block ends the lives of both string objects before the buffers change, so the
    // elements can rely on neither.
    VMacStrInMem mac(buffer, 255, false);
    strings.FromString(mac, 1);
    VStrInMem uni(uniBuffer, 8, false);
    strings.FromString(uni, 2);
  }
  buffer[1] = 'z';
  uniBuffer[1] = u'w';
  ASSERT_NE(strings.GetElementString(1), nullptr);
  EXPECT_EQ(Bytes(*strings.GetElementString(1)), "abc") << "the element does not follow the caller's buffer";
  EXPECT_TRUE(strings.GetElementString(1)->IsMac());
  ASSERT_NE(strings.GetElementString(2), nullptr);
  EXPECT_EQ(U(*strings.GetElementString(2)), u"xy");
  strings.FromString(Make<VStr<8>>(u"kept"), 1);
  EXPECT_EQ(Bytes(*strings.GetElementString(1)), "kept");
}

TEST(TypedArrays, DateArrayCopiesTheElementAsked) {
  VArrayDate dates(2);
  DateRec a{1, 2, 2003};
  DateRec b{4, 5, 2006};
  dates.FromDate(&a, 1);
  dates.FromDate(&b, 2);
  dates.SetCurrentElement(1);
  VDate out;
  dates.CopyToValue(out, 2);
  EXPECT_EQ(out.GetStorage()->year, 2006) << "element 2, not the current one";
  // A date has no number: reading one answers 0, and setting one leaves the date as it was.
  EXPECT_EQ(dates.GetLong(1), 0);
  dates.FromLong(5, 1);
  DateRec back{};
  dates.GetDate(&back, 1);
  EXPECT_EQ(back.year, 2003);
}

TEST(TypedArrays, RealStatisticsAndWordMaximum) {
  VArrayReal reals(0);
  EXPECT_EQ(reals.GetMean(), 0.0);
  const double values[] = {2, 4, 4, 4, 5, 5, 7, 9};
  reals.SetReals(values, 8);
  EXPECT_EQ(reals.GetSum(), 40.0);
  EXPECT_EQ(reals.GetMean(), 5.0);
  // The distances from the mean 5 are 3, 1, 1, 1, 0, 0, 2 and 4, whose squares add up to 32. The
  // variance divides by the count, 32 / 8 = 4, not by the count less one.
  EXPECT_EQ(reals.GetSumOfSquaredDeviations(), 32.0);
  EXPECT_EQ(reals.GetVariance(), 4.0);
  reals.AppendReals(values, 2);
  EXPECT_EQ(reals.GetCount(), 10);
  VArrayWord words(0);
  // An empty array answers the smallest 16-bit number, which can't be told from an array holding
  // just that value.
  EXPECT_EQ(words.GetMaxWord(), -32768);
  const int16_t w[] = {3, -9, 12};
  words.SetWords(w, 3);
  EXPECT_EQ(words.GetMaxWord(), 12);
}

TEST(TypedArrays, BooleanBitsMoveWithInsertions) {
  VArrayBoolean flags(10);
  flags.FromBoolean(true, 9);
  flags.FromBoolean(true, 2);
  // Flags are stored as bits: ten need two bytes. Inserting one at the front must shift bits
  // inside the bytes, moving the flags from 2 to 3 and from 9 to 10.
  EXPECT_EQ(flags.GetStorageSize(), 2);
  flags.InsertElements(1, 1, false);
  EXPECT_TRUE(flags.GetBoolean(3));
  EXPECT_TRUE(flags.GetBoolean(10));
  EXPECT_FALSE(flags.GetBoolean(2));
  EXPECT_EQ(flags.FindBoolean(true, 1, true, 0), 3);
}

}  // namespace
