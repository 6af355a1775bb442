// The element operations on one array value: element 0 stays in front, string arrays hold at most their
// width less one, finds start at 1, deletes are cut at the end, and wrong types change nothing.
#include "toolbox/dialogs/ArrayElements.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/porting/TbMemory.h"
#include "toolbox/values/ArrayLayouts.h"

namespace {

// An array value that releases what it holds at the end of the test.
struct Array {
  LangValue value;
  // Each ASSERT_ macro leaves the test function at once, so the release sits in the destructor:
  // the array is given back on that early way out as well as at the end.
  ~Array() { DisposeValue(value); }
};

// Builds a length-prefixed string: P("one") is the four bytes 3, 'o', 'n', 'e'. The length has to
// fit in one byte, so the text may have at most 255 characters.
std::string P(const std::string& s) { return std::string(1, char(s.size())) + s; }
// The pointer leads into the string's own buffer. In U(P("x")) that string is a temporary which
// lives until the end of the full expression, so the result can be passed straight to a call but
// not kept in a variable.
const unsigned char* U(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

// The buffer has 256 bytes because the 255 characters asked for come after a length byte; out[0]
// then gives the length of the text that starts at out + 1.
std::string Text(const LangValue& value, int32_t index) {
  unsigned char out[256];
  GetArrayElementText(value, index, out, 255);
  return std::string(reinterpret_cast<const char*>(out + 1), out[0]);
}

// Counts from 1, so whatever element 0 holds never shows in a comparison made with this. For a
// value that is no array GetArraySize answers -1 and the result is empty.
std::vector<std::string> Texts(const LangValue& value) {
  std::vector<std::string> texts;
  for (int32_t i = 1; i <= GetArraySize(value); ++i) texts.push_back(Text(value, i));
  return texts;
}

// The handle holds the bare characters without a length byte; its size is the length. The caller
// owns it and disposes of it after use.
TbHandle HandleOf(const std::string& s) {
  TbHandle h = TbNewHandle(int32_t(s.size()));
  std::memcpy(*h, s.data(), s.size());
  return h;
}

TEST(ArrayElements, AnEmptyArrayHasOnlyItsElementZero) {
  // One row for each array type that is made without a width; string arrays need one and are
  // checked after the loop.
  struct Case {
    bool (*init)(LangValue&);
    uint8_t tag;
  };
  const Case kCases[] = {{InitTextArray, kLangTextArray},       {InitLongArray, kLangLongArray},
                         {InitRealArray, kLangRealArray},       {InitIntegerArray, kLangIntegerArray},
                         {InitDateArray, kLangDateArray},       {InitPictureArray, kLangPictureArray},
                         {InitPointerArray, kLangPointerArray}, {InitBooleanArray, kLangBooleanArray}};
  for (const Case& c : kCases) {
    Array a;
    ASSERT_TRUE(c.init(a.value));
    EXPECT_EQ(a.value.tag, c.tag);
    EXPECT_EQ(GetArraySize(a.value), 0);
    // EXPECT_EQ takes its arguments by reference. The unary plus turns the field into a temporary
    // value first, so that no reference to the field itself is formed.
    EXPECT_EQ(+a.value.array.current, 0);
    ASSERT_NE(+a.value.array.handle, nullptr) << int(c.tag);
  }
  Array strings;
  ASSERT_TRUE(InitStringArray(strings.value, 80));
  // The width given is the size of the whole element, which is why a width of 80 leaves room for
  // 79 characters and not for 80.
  EXPECT_EQ(ArrayElementSize(strings.value), 80);
  EXPECT_FALSE(InitArrayOfType(strings.value, kLangText, 0)) << "no array type";
  EXPECT_EQ(strings.value.tag, kLangStringArray) << "a refused init leaves the value";
  LangValue scalar;
  scalar.tag = kLangLong;
  // A value that is no array answers -1, which keeps it apart from an array without elements,
  // whose size is 0.
  EXPECT_EQ(GetArraySize(scalar), -1);
}

TEST(ArrayElements, AppendingToAnEmptyTextArrayKeepsElementZero) {
  Array a;
  InitTextArray(a.value);
  ASSERT_TRUE(AppendTextToArray(a.value, U(P("one"))));
  EXPECT_EQ(GetArraySize(a.value), 1);
  EXPECT_EQ(Text(a.value, 1), "one");
  EXPECT_EQ(Text(a.value, 0), "") << "element 0 is not an element of the list";
  LangTextElement zero;
  // Copies the element's bytes into a local record instead of casting the address, so the read
  // does not depend on how the element is aligned.
  std::memcpy(&zero, ArrayElementAddress(a.value, 0), sizeof zero);
  EXPECT_EQ(+zero.text, nullptr);
  ASSERT_TRUE(AppendTextToArray(a.value, U(P(""))));
  LangTextElement empty;
  std::memcpy(&empty, ArrayElementAddress(a.value, 2), sizeof empty);
  EXPECT_EQ(+empty.text, nullptr) << "an empty text has no handle";
  TbHandle h = HandleOf("three");
  ASSERT_TRUE(AppendTextHandleToArray(a.value, h));
  TbDisposeHandle(h);  // the element holds its own copy
  EXPECT_EQ(Texts(a.value), (std::vector<std::string>{"one", "", "three"}));
  SetArrayElementText(a.value, 1, U(P("uno")));
  // With three elements, index 4 is the first one past the end: setting it neither writes nor
  // appends, so the list compared next still has three entries.
  SetArrayElementText(a.value, 4, U(P("past the end")));
  EXPECT_EQ(Texts(a.value), (std::vector<std::string>{"uno", "", "three"}));
  // The handle starts with 3 bytes, fewer than the 5 of "three", so the read has to resize it and
  // not just fill it.
  TbHandle out = TbNewHandle(3);
  GetArrayElementLongText(a.value, 3, out);
  EXPECT_EQ(std::string(*out, size_t(TbGetHandleSize(out))), "three");
  GetArrayElementLongText(a.value, 9, out);
  // An index past the end sets the handle's size to 0. Without that, the "three" from the read
  // before would pass for the answer.
  EXPECT_EQ(TbGetHandleSize(out), 0);
  TbDisposeHandle(out);
  Array longs;
  InitLongArray(longs.value);
  EXPECT_FALSE(AppendTextToArray(longs.value, U(P("x")))) << "a text does not go into a long array";
  // The count is checked too, because a refused append must not leave a new, empty element behind.
  EXPECT_EQ(GetArraySize(longs.value), 0);
}

// Element 0 is the text a pop-up shows when no element of its list is chosen.
TEST(ArrayElements, ElementZeroTakesTheTextAPopUpShowsAndTheListStaysAsItWas) {
  // Runs once for each of the two layouts, since a text element refers to its characters through a
  // handle while a string element has a fixed width.
  for (const bool strings : {false, true}) {
    Array a;
    if (strings) InitStringArray(a.value, 80);
    else InitTextArray(a.value);
    ASSERT_TRUE(AppendTextToArray(a.value, U(P("1 set"))));
    SetArrayElementText(a.value, 0, U(P("7")));
    unsigned char out[256];
    // The element is read with the call that accepts index 0; Texts starts at element 1 and could
    // not show the "7".
    GetArrayElementTextFromZero(a.value, 0, out, 255);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out + 1), out[0]), "7") << (strings ? "strings" : "texts");
    EXPECT_EQ(Texts(a.value), std::vector<std::string>{"1 set"}) << (strings ? "strings" : "texts");
    SetArrayElementText(a.value, -1, U(P("below zero")));
    GetArrayElementTextFromZero(a.value, 0, out, 255);
    // The length byte is still 1, for "7"; had the text gone into element 0 it would be 10, the
    // length of "below zero".
    EXPECT_EQ(out[0], 1) << "an index below 0 changes nothing";
  }
}

// Four ways lead into an element: append a string (150 characters), append a handle (200), set a
// string (100) and set a handle (200). Each text is longer than 79, so a way that did not cut
// would show. Elements 3 and 4 start as "short" to be overwritten.
TEST(ArrayElements, AStringArrayOfWidth80KeepsAt79Characters) {
  const std::string text(200, 'w');
  Array a;
  InitStringArray(a.value, 80);
  TbHandle h = HandleOf(text);
  ASSERT_TRUE(AppendTextToArray(a.value, U(P(text.substr(0, 150)))));
  ASSERT_TRUE(AppendTextHandleToArray(a.value, h));
  ASSERT_TRUE(AppendTextToArray(a.value, U(P("short"))));
  ASSERT_TRUE(AppendTextToArray(a.value, U(P("short"))));
  SetArrayElementText(a.value, 3, U(P(text.substr(0, 100))));
  SetArrayElementTextHandle(a.value, 4, h);
  TbDisposeHandle(h);
  for (int32_t i = 1; i <= 4; ++i) EXPECT_EQ(Text(a.value, i), std::string(79, 'w')) << "element " << i;
  unsigned char out[256];
  // The maximum passed in limits the copy as well: the element holds 79 characters, but only 10
  // are returned.
  GetStringArrayElement(a.value, 1, out, 10);
  EXPECT_EQ(out[0], 10) << "cut to the maximum asked";
}

TEST(ArrayElements, NumbersConvertBetweenTheNumericArrays) {
  Array reals, integers, longs, bits;
  InitRealArray(reals.value);
  InitIntegerArray(integers.value);
  InitLongArray(longs.value);
  InitBooleanArray(bits.value);
  // Each of the three arrays gets the same values, 2.6, -7 and 12, as elements 1 to 3, so the
  // checks below differ only by the array's type and by the call that reads it.
  for (LangValue* v : {&reals.value, &integers.value, &longs.value}) {
    ASSERT_TRUE(AppendRealToArray(*v, 2.6));
    ASSERT_TRUE(AppendNumberToArray(*v, -7));
    ASSERT_TRUE(AppendIntegerToArray(*v, 12));
  }
  EXPECT_DOUBLE_EQ(GetArrayElementReal(reals.value, 1), 2.6);
  EXPECT_EQ(GetArrayElementNumber(reals.value, 1), 2) << "read as a long: truncated";
  EXPECT_EQ(GetArrayElementNumber(longs.value, 1), 3) << "appended as a long: rounded";
  EXPECT_EQ(GetIntegerArrayElement(integers.value, 2), -7);
  // Element 2 of the long array is -7, yet this reader answers 0 because it does not convert from
  // other array types.
  EXPECT_EQ(GetIntegerArrayElement(longs.value, 2), 0) << "integer arrays only";
  // The value -4.9 tells truncation from rounding: cutting off the fraction gives -4, while
  // rounding to the nearest or rounding down would give -5.
  SetArrayElementReal(integers.value, 3, -4.9);
  EXPECT_EQ(GetArrayElementNumber(integers.value, 3), -4) << "reals go into integers truncated towards zero";
  SetArrayElementLong(longs.value, 4, 99);
  EXPECT_EQ(GetArrayElementNumber(longs.value, 4), 0) << "out of range: nothing";
  EXPECT_EQ(GetArrayElementNumber(longs.value, 0), 0);
  ASSERT_TRUE(AppendNumberToArray(bits.value, 5));
  // A real that is not zero can still be stored as false: 0.2 reads back as false, while the whole
  // number 5 above reads back as true.
  ASSERT_TRUE(AppendRealToArray(bits.value, 0.2));
  EXPECT_TRUE(GetArrayElementBoolean(bits.value, 1));
  EXPECT_FALSE(GetArrayElementBoolean(bits.value, 2));
  Array dates;
  InitDateArray(dates.value);
  EXPECT_FALSE(AppendNumberToArray(dates.value, 1));
  ASSERT_TRUE(AppendDateToArray(dates.value, LangDatePayload{29, 2, 2024}));
  LangDatePayload date;
  GetArrayElementDate(dates.value, 1, &date);
  // Packs the three parts into one number so that a single check covers them: 29 * 10000 + 2 * 100
  // + 24 is 290224. Day and month exchanged would give 22924.
  EXPECT_EQ(date.day * 10000 + date.month * 100 + date.year % 100, 290224);
}

TEST(ArrayElements, FindsStartAtOneAndAnswerMinusOneWhenNone) {
  Array longs, reals, texts, empty;
  InitLongArray(longs.value);
  InitRealArray(reals.value);
  InitTextArray(texts.value);
  InitLongArray(empty.value);
  // The value 5 stands at positions 1 and 3, so a search from 2 has to skip the first and answer
  // 3.
  for (int32_t n : {5, 8, 5}) AppendNumberToArray(longs.value, n);
  for (double r : {1.5, 2.0}) AppendRealToArray(reals.value, r);
  for (const char* t : {"Alpha", "", "beta"}) AppendTextToArray(texts.value, U(P(t)));
  struct Case {
    // The searches run while the table is being built, so found already holds each answer and the
    // loop only compares. The arrays must be filled before the table.
    int32_t found, expected;
    const char* what;
  };
  const Case kCases[] = {
      {FindLongInArray(longs.value, 5, 0), 1, "start 0 searches from element 1"},
      {FindLongInArray(longs.value, 5, 2), 3, "from the start on"},
      {FindLongInArray(longs.value, 5, 4), -1, "a start past the count"},
      {FindLongInArray(empty.value, 0, 1), -1, "an empty array"},
      {FindRealInArray(longs.value, 8.9, 1), 2, "a real truncated for a long array"},
      {FindIntegerInArray(longs.value, 8, 1), 2, "an integer in a long array"},
      {FindLongInArray(reals.value, 2, 1), 2, "a long in a real array"},
      {FindRealInArray(reals.value, 1.5, 1), 1, "a real in a real array"},
      {FindLongInArray(texts.value, 5, 1), -1, "a number in a text array"},
      {FindTextInArray(texts.value, U(P("ALPHA")), 0), 1, "texts compare as the language compares them"},
      {FindTextInArray(texts.value, U(P("")), 1), 2, "an element without characters equals the empty text"},
      {FindTextInArray(texts.value, U(P("beta")), 3), 3, "from the start on"},
      {FindTextInArray(texts.value, U(P("gamma")), 1), -1, "none"},
      {FindTextInArray(longs.value, U(P("5")), 1), -1, "a text in a long array"},
  };
  for (const Case& c : kCases) EXPECT_EQ(c.found, c.expected) << c.what;
}

TEST(ArrayElements, DeletesAreCutAtTheEndAndBitsMoveDown) {
  struct Case {
    int32_t first, count;
    std::vector<std::string> left;
  };
  // A first of 0 counts as 1, so {0, 1} removes "a". With {2, 100} only the three elements from 2
  // on can go and "a" remains. A first of 5 lies past the four elements, and a count of 0 removes
  // nothing.
  const Case kCases[] = {
      {0, 1, {"b", "c", "d"}}, {2, 100, {"a"}}, {3, 1, {"a", "b", "d"}}, {5, 1, {"a", "b", "c", "d"}},
      {1, 0, {"a", "b", "c", "d"}},
  };
  for (const Case& c : kCases) {
    Array a;
    InitTextArray(a.value);
    for (const char* t : {"a", "b", "c", "d"}) AppendTextToArray(a.value, U(P(t)));
    DeleteArrayElements(a.value, c.first, c.count);
    EXPECT_EQ(Texts(a.value), c.left) << c.first << ", " << c.count;
    // The handle shrinks along with the count and keeps one record more than the list has, for
    // element 0: after {2, 100} one element is left and the handle holds two records.
    EXPECT_EQ(TbGetHandleSize(a.value.array.handle), int32_t(c.left.size() + 1) * int32_t(sizeof(LangTextElement)));
  }
  Array bits;
  InitBooleanArray(bits.value);
  // The only false is element 2, the one deleted. If the later bits did not move down, position 2
  // would still read false.
  for (bool b : {true, false, true, true}) AppendBooleanToArray(bits.value, b);
  DeleteArrayElements(bits.value, 2, 1);
  ASSERT_EQ(GetArraySize(bits.value), 3);
  for (int32_t i = 1; i <= 3; ++i) EXPECT_TRUE(GetArrayElementBoolean(bits.value, i)) << i;
  // The old element 4 was true, so false here shows that the index is checked against the new
  // count of 3.
  EXPECT_FALSE(GetArrayElementBoolean(bits.value, 4));
}

TEST(ArrayElements, PicturesAreCopiesAndValuesAppendByTheirType) {
  Array pictures;
  InitPictureArray(pictures.value);
  TbHandle picture = HandleOf("picture bytes");
  ASSERT_TRUE(AppendPictureToArray(pictures.value, picture));
  ASSERT_TRUE(AppendPictureToArray(pictures.value, nullptr));
  TbHandle stored = GetPictureArrayElement(pictures.value, 1);
  ASSERT_NE(stored, nullptr);
  EXPECT_NE(stored, picture) << "the array holds a copy";
  // Null has two meanings for the caller: element 2 exists but has no picture, while index 3 below
  // lies past the end.
  EXPECT_EQ(GetPictureArrayElement(pictures.value, 2), nullptr);
  EXPECT_EQ(GetPictureArrayElement(pictures.value, 3), nullptr);
  SetPictureArrayElement(pictures.value, 2, picture);
  EXPECT_EQ(TbGetHandleSize(GetPictureArrayElement(pictures.value, 2)), TbGetHandleSize(picture));
  TbDisposeHandle(picture);

  Array texts, longs;
  InitTextArray(texts.value);
  InitLongArray(longs.value);
  LangValue shortString;
  shortString.tag = kLangShortString;
  // The literal is split because a hex escape takes in every hex digit after it, and a, b and c
  // are such digits. Four bytes are copied: the length 3 and the characters, without the closing
  // zero.
  std::memcpy(shortString.string, "\x03" "abc", 4);
  LangValue integer;
  integer.tag = kLangInteger;
  integer.integer = 41;
  LangValue time;
  time.tag = kLangTime;
  time.longValue = 3600;
  LangValue compound;
  compound.tag = kLangCompound;
  EXPECT_TRUE(AppendValueToArray(texts.value, shortString));
  EXPECT_FALSE(AppendValueToArray(texts.value, integer));
  EXPECT_TRUE(AppendValueToArray(longs.value, integer));
  EXPECT_TRUE(AppendValueToArray(longs.value, time));
  EXPECT_FALSE(AppendValueToArray(longs.value, compound));
  EXPECT_EQ(Texts(texts.value), (std::vector<std::string>{"abc"}));
  // The integer 41 and the time 3600 both arrived as longs, and their sum is 3641.
  EXPECT_EQ(GetArrayElementNumber(longs.value, 1) + GetArrayElementNumber(longs.value, 2), 3641);

  Array pointers;
  InitPointerArray(pointers.value);
  // Zeroed first, so the parts of the record that the test does not set have defined contents when
  // it is appended.
  PointerRecord record{};
  record.kind = kPointerKindVariable;
  std::memcpy(record.name, "\x02vA", 3);
  ASSERT_TRUE(AppendPointerToArray(pointers.value, &record));
  ASSERT_TRUE(AppendPointerToArray(pointers.value, nullptr));
  EXPECT_EQ(ArrayElementAddress(pointers.value, 1)[0], kPointerKindVariable);
  // A null record still adds an element; its first byte, where the kind is stored, is 0.
  EXPECT_EQ(ArrayElementAddress(pointers.value, 2)[0], 0);
}

TEST(ArrayElements, PreparingEmptiesAListOrMakesOne) {
  Array texts;
  InitTextArray(texts.value);
  AppendTextToArray(texts.value, U(P("gone")));
  // Set away from 0 so that the check below can tell whether preparing resets it.
  texts.value.array.current = 1;
  PrepareTextArray(texts.value);
  EXPECT_EQ(texts.value.tag, kLangTextArray);
  EXPECT_EQ(GetArraySize(texts.value), 0);
  EXPECT_EQ(+texts.value.array.current, 0);
  Array strings;
  InitStringArray(strings.value, 20);
  AppendTextToArray(strings.value, U(P("kept width")));
  // An array that can already hold texts keeps its type and its width of 20; only a value of
  // another type is turned into a text array.
  PrepareTextArray(strings.value);
  EXPECT_EQ(strings.value.tag, kLangStringArray);
  EXPECT_EQ(ArrayElementSize(strings.value), 20);
  Array undefined;
  PrepareTextArray(undefined.value);
  EXPECT_EQ(undefined.value.tag, kLangTextArray);
  Array numbers;
  PrepareNumberArray(numbers.value);
  EXPECT_EQ(numbers.value.tag, kLangLongArray);
  Array reals;
  InitRealArray(reals.value);
  AppendRealToArray(reals.value, 1);
  // A real array already holds numbers, so it is emptied and stays real; the undefined value above
  // became a long array.
  PrepareNumberArray(reals.value);
  EXPECT_EQ(reals.value.tag, kLangRealArray);
  EXPECT_EQ(GetArraySize(reals.value), 0);
  PrepareNumberArray(texts.value);
  EXPECT_EQ(texts.value.tag, kLangLongArray) << "another array becomes a long array";
}

}  // namespace
