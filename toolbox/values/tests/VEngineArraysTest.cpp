// The bridge's language arrays: elements read and written in place, resized and cut, rows of
// two-dimensional arrays, and the conversions of whole arrays to value arrays and back.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "platform/porting/TbMemory.h"
#include "toolbox/values/ArrayLayouts.h"
#include "toolbox/values/LangValue.h"
#include "toolbox/values/VArrayBoolean.h"
#include "toolbox/values/VArrayDate.h"
#include "toolbox/values/VArrayString.h"
#include "toolbox/values/VBlob.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/values/VLong.h"
#include "toolbox/values/VNumberArrays.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/values/VText.h"
#include "toolbox/values/ValueCodes.h"

namespace {

// A language array of that tag with n elements after element 0, made by the bridge.
struct OwnedArray {
  // Holds one handle at a time. Tests reach into it directly to read a count or a block.
  LangValue value;
  OwnedArray(uint8_t tag, int32_t n) {
    // The tag has to be in place first, because ResizeArray refuses a value whose tag is not an
    // array's, as the resizing test checks with kLangLong.
    value.tag = tag;
    EXPECT_TRUE(VEngine::ResizeArray(value, n)) << int(tag);
  }
  // Runs on a failed ASSERT too, so a test that stops early still gives its handle back.
  ~OwnedArray() { DisposeValue(value); }
};

// Meant for short texts, since the result passes through a buffer of 1024 bytes. Longer texts are
// checked by GetLength instead.
std::string Utf8(const VString& s) {
  char out[1024];
  s.ToCString(out, sizeof out, kCharSetUtf8);
  return out;
}

// The result holds at most 255 characters: 300 in the source come out as 255. Tests that need more
// build a VText.
VStr<255> Str(const char* text) {
  VStr<255> s;
  s.FromCString(text, kCharSetUtf8);
  return s;
}

TEST(VEngineArrays, NumbersConvertToTheElementTypeAndStayInBounds) {
  // The rows pin truncation toward zero. 2.75 gives 2 where rounding would give 3, and -70000.5
  // gives -70000 where a floor would give -70001. The real array keeps 2.75 and truncates when it
  // is read as a long.
  const struct {
    uint8_t tag;
    double stored;   // through SetArrayReal
    double asReal;   // read back
    int32_t asLong;
  } cases[] = {
      {kLangRealArray, 2.75, 2.75, 2},
      {kLangIntegerArray, 2.75, 2, 2},
      {kLangLongArray, -70000.5, -70000, -70000},
  };
  for (const auto& c : cases) {
    OwnedArray a(c.tag, 3);
    VEngine::SetArrayReal(a.value, 2, c.stored);
    EXPECT_DOUBLE_EQ(VEngine::GetArrayReal(a.value, 2), c.asReal) << int(c.tag);
    EXPECT_EQ(VEngine::GetArrayLong(a.value, 2), c.asLong) << int(c.tag);
    VEngine::SetArrayLong(a.value, 0, 9);  // element 0 is an element
    EXPECT_EQ(VEngine::GetArrayInteger(a.value, 0), 9) << int(c.tag);
    VEngine::SetArrayLong(a.value, 4, 5);  // past the end: ignored
    VEngine::SetArrayLong(a.value, -1, 5);
    EXPECT_EQ(VEngine::GetArrayLong(a.value, 4), 0) << int(c.tag);
    // The writes at 4 and -1 must not have grown the array either, so the count is still the 3 it
    // was made with.
    EXPECT_EQ(VEngine::CountArrayElements(a.value), 3) << int(c.tag);
    // Element 3 is the one to look at here, because the lines above wrote to elements 0 and 2.
    EXPECT_EQ(VEngine::GetArrayLong(a.value, 3), 0) << "new elements are cleared, " << int(c.tag);
  }
  OwnedArray dates(kLangDateArray, 1);
  EXPECT_DOUBLE_EQ(VEngine::GetArrayReal(dates.value, 1), 0) << "a date array is no number array";
}

TEST(VEngineArrays, DatesBooleansAndTextsKeepTheirElements) {
  OwnedArray dates(kLangDateArray, 2);
  // The record is given as day, month, year, as the three checks below confirm.
  VEngine::SetArrayDate(dates.value, 2, DateRec{14, 7, 2026});
  DateRec date;
  VEngine::GetArrayDate(dates.value, 2, date);
  EXPECT_EQ(date.day, 14);
  EXPECT_EQ(date.month, 7);
  EXPECT_EQ(date.year, 2026);

  // With element 0 this makes 21 bits, one per element, so 17 lies beyond the first 16-bit word
  // and a neighbour test at 16 shows that a single bit was set.
  OwnedArray bits(kLangBooleanArray, 20);
  VEngine::SetArrayBoolean(bits.value, 17, true);
  EXPECT_TRUE(VEngine::GetArrayBoolean(bits.value, 17));
  EXPECT_FALSE(VEngine::GetArrayBoolean(bits.value, 16));
  // Bit 21 would still fit in the three bytes that 21 bits need, so the refusal has to come from
  // the element count and not from the size of the block.
  VEngine::SetArrayBoolean(bits.value, 21, true);
  EXPECT_FALSE(VEngine::GetArrayBoolean(bits.value, 21));

  // Both kinds of text array answer to the same calls, whatever the layout of their elements.
  for (uint8_t tag : {kLangTextArray, kLangStringArray}) {
    OwnedArray texts(tag, 2);
    VEngine::SetArrayText(texts.value, 1, Str("caf\xC3\xA9 au lait"));
    VText back;
    VEngine::GetArrayText(texts.value, 1, back);
    EXPECT_EQ(Utf8(back), "caf\xC3\xA9 au lait") << int(tag);
    // back still holds the text of element 1, so the getter has to empty its target when the
    // element is empty.
    VEngine::GetArrayText(texts.value, 2, back);
    EXPECT_EQ(Utf8(back), "") << int(tag);
  }
}

TEST(VEngineArrays, AFixedWidthArrayWithoutABlockTakesWidthEighty) {
  // The value has a tag and no block when it is resized, so no element width can be read from it
  // and the default applies.
  OwnedArray strings(kLangStringArray, 1);
  EXPECT_EQ(ArrayElementSize(strings.value), 80);
  // 100 characters pass through Str uncut, as its limit is 255. The cut to 80 - 1 = 79 is
  // therefore made by the array.
  VEngine::SetArrayText(strings.value, 1, Str(std::string(100, 'x').c_str()));
  VText back;
  VEngine::GetArrayText(strings.value, 1, back);
  EXPECT_EQ(back.GetLength(), 79) << "an element holds its width less one characters";
}

TEST(VEngineArrays, ResizingAndDeletingMoveTheRestDown) {
  OwnedArray longs(kLangLongArray, 0);
  // Each append grows the array by one and writes the new last element, so 10 becomes element 1
  // and 50 element 5.
  for (int32_t v : {10, 20, 30, 40, 50}) VEngine::AppendArrayLong(longs.value, v);
  ASSERT_EQ(VEngine::CountArrayElements(longs.value), 5);
  // The arguments are the first element and how many: elements 2 and 3, which are 20 and 30, go,
  // and 40 moves from 4 to 2.
  VEngine::DeleteArrayElements(longs.value, 2, 2);
  // Index 0 stands for element 0, which the appends and the cut leave at zero.
  const int32_t expected[] = {0, 10, 40, 50};
  ASSERT_EQ(VEngine::CountArrayElements(longs.value), 3);
  for (int32_t i = 0; i <= 3; ++i) EXPECT_EQ(VEngine::GetArrayLong(longs.value, i), expected[i]) << i;
  // Ten are asked for and one is there. The request is clipped to the end, so the count goes from
  // 3 to 2.
  VEngine::DeleteArrayElements(longs.value, 3, 10);  // cut at the end
  EXPECT_EQ(VEngine::CountArrayElements(longs.value), 2);
  // The block shrinks with the count: element 0 and two more, at four bytes each, make 12 bytes.
  EXPECT_EQ(TbGetHandleSize(longs.value.array.handle), 3 * 4);

  OwnedArray bits(kLangBooleanArray, 0);
  for (bool b : {true, false, true, true, false}) {
    // Growing comes before writing, since a write past the count is ignored. The count read on the
    // next line is already the new one.
    VEngine::ResizeArray(bits.value, VEngine::CountArrayElements(bits.value) + 1);
    VEngine::SetArrayBoolean(bits.value, VEngine::CountArrayElements(bits.value), b);
  }
  VEngine::DeleteArrayElements(bits.value, 1, 2);  // true false go
  // Index 0 is element 0. The old elements 3, 4 and 5, true true false, are now 1, 2 and 3, so
  // single bits were shifted and not whole bytes.
  const bool left[] = {false, true, true, false};
  ASSERT_EQ(VEngine::CountArrayElements(bits.value), 3);
  for (int32_t i = 0; i <= 3; ++i) EXPECT_EQ(VEngine::GetArrayBoolean(bits.value, i), left[i]) << i;
  // Bit 4 was true before the cut. If shrinking or growing did not clear it, the new element 4
  // would read as true.
  VEngine::ResizeArray(bits.value, 5);
  EXPECT_FALSE(VEngine::GetArrayBoolean(bits.value, 4)) << "the bits of cut elements do not come back";
  EXPECT_FALSE(VEngine::GetArrayBoolean(bits.value, 5));

  OwnedArray texts(kLangTextArray, 0);
  for (const char* t : {"one", "two", "three"}) VEngine::AppendArrayText(texts.value, Str(t));
  VEngine::DeleteArrayElements(texts.value, 1, 1);
  VText back;
  VEngine::GetArrayText(texts.value, 1, back);
  EXPECT_EQ(Utf8(back), "two");
  VEngine::GetArrayText(texts.value, 2, back);
  EXPECT_EQ(Utf8(back), "three") << "the last element moved down keeps its text";
  // The cut drops "three", and growing again must not bring it back.
  VEngine::ResizeArray(texts.value, 1);
  VEngine::ResizeArray(texts.value, 2);
  VEngine::GetArrayText(texts.value, 2, back);
  EXPECT_EQ(Utf8(back), "") << "an element cut off and grown again is empty";

  // The tag of a scalar is enough for a refusal, and no handle is set up for it.
  LangValue notAnArray;
  notAnArray.tag = kLangLong;
  EXPECT_FALSE(VEngine::ResizeArray(notAnArray, 3));
}

TEST(VEngineArrays, ElementValuesAndArrayKinds) {
  // The kind column is what GetArrayElementValue makes of one element, and the three flags are
  // what the tag tests answer without looking at any block.
  const struct {
    uint8_t tag;
    int32_t kind;  // of the element's value; 0 none
    bool numeric, array, text;
  } cases[] = {
      {kLangRealArray, kValueReal, true, true, false},     {kLangIntegerArray, kValueWord, true, true, false},
      {kLangLongArray, kValueLong, true, true, false},     {kLangDateArray, kValueDate, false, true, false},
      {kLangTextArray, kValueString, false, true, true},   {kLangStringArray, kValueString, false, true, true},
      {kLangBooleanArray, kValueBoolean, false, true, false}, {kLangPictureArray, 0, false, true, false},
      {kLangLong8Array, 0, true, true, false},
  };
  for (const auto& c : cases) {
    LangValue v;
    v.tag = c.tag;
    EXPECT_EQ(VEngine::IsNumericArray(v), c.numeric) << int(c.tag);
    EXPECT_EQ(VEngine::IsArray(v), c.array) << int(c.tag);
    EXPECT_EQ(VEngine::IsTextArray(v), c.text) << int(c.tag);
    // This tag is tested by its flags alone. The 0 in its kind column is not compared with
    // anything.
    if (c.tag == kLangLong8Array) continue;
    OwnedArray a(c.tag, 1);
    // The caller owns the returned value, hence the unique_ptr.
    std::unique_ptr<VValue> element(VEngine::GetArrayElementValue(a.value, 1));
    // A picture array gives a null element, which is turned into 0 here to match the table.
    EXPECT_EQ(element ? element->GetValueKind() : 0, c.kind) << int(c.tag);
    std::unique_ptr<VValue> past(VEngine::GetArrayElementValue(a.value, 2));
    EXPECT_EQ(past, nullptr) << int(c.tag);
  }
  LangValue scalar;
  scalar.tag = kLangLong;
  EXPECT_FALSE(VEngine::IsArray(scalar));
}

// A two-dimensional array of two rows, each an array of that tag with three elements.
struct OwnedRows {
  LangValue value;
  // Assembles the outer array by hand: a cleared block of stored values, into which finished rows
  // are then written.
  explicit OwnedRows(uint8_t rowTag) {
    value.tag = kLang2DArray;
    value.array.count = 2;
    // Three slots for two rows, because slot 0 belongs to element 0. It stays as zero bytes.
    value.array.handle = TbNewHandleClear(3 * kStoredValueSize);
    for (int32_t r = 1; r <= 2; ++r) {
      LangValue row;
      row.tag = rowTag;
      // The row must have its block before it is written into the slot, since the slot receives
      // the row's fields as they are at that moment.
      VEngine::ResizeArray(row, 3);
      // The slot now refers to the row's block, so the local row is not disposed.
      WriteStoredValue(row, ArrayElementAddress(value, r));
    }
  }
  ~OwnedRows() { DisposeValue(value); }
};

TEST(VEngineArrays, RowsOfTwoDimensionalArrays) {
  OwnedRows reals(kLangRealArray);
  // The answer is the tag of the rows, not that of the outer array.
  EXPECT_EQ(VEngine::GetRowArrayType(reals.value), kLangRealArray);
  VEngine::SetRowReal(reals.value, 2, 3, 1.5);
  VEngine::SetRowLong(reals.value, 1, 1, 7);
  VEngine::SetRowReal(reals.value, 1, 0, 4);  // position 0 is ignored
  VEngine::SetRowReal(reals.value, 3, 1, 4);  // no third row
  EXPECT_DOUBLE_EQ(VEngine::GetRowReal(reals.value, 2, 3), 1.5);
  EXPECT_EQ(VEngine::GetRowInteger(reals.value, 1, 1), 7);
  // Position 0 differs from element 0 of a flat array, which can be written and read: in a row the
  // 4 stored there is lost and 0 comes back.
  EXPECT_DOUBLE_EQ(VEngine::GetRowReal(reals.value, 1, 0), 0);
  EXPECT_DOUBLE_EQ(VEngine::GetRowReal(reals.value, 0, 1), 0);
  // Growing row 2 from 3 to 6 has to update the count kept in its slot, keep the 1.5 at position 3
  // and leave row 1 at 3 elements.
  EXPECT_TRUE(VEngine::ResizeRow(reals.value, 2, 6));
  EXPECT_EQ(VEngine::CountRowElements(reals.value, 2), 6);
  EXPECT_DOUBLE_EQ(VEngine::GetRowReal(reals.value, 2, 3), 1.5);
  EXPECT_EQ(VEngine::CountRowElements(reals.value, 1), 3);

  OwnedRows texts(kLangTextArray);
  VEngine::SetRowText(texts.value, 1, 2, Str("row text"));
  VText back;
  VEngine::GetRowText(texts.value, 1, 2, back);
  EXPECT_EQ(Utf8(back), "row text");

  LangValue flat;
  flat.tag = kLangRealArray;
  // A flat array has no rows, and -1 says so without clashing with a tag, which is unsigned.
  EXPECT_EQ(VEngine::GetRowArrayType(flat), -1);
}

TEST(VEngineArrays, LanguageArraysBecomeValueArraysOfTheirKind) {
  // Value arrays are numbered from kValueArrayFirst. Text and fixed-width string arrays share one
  // kind, so the conversion does not keep the difference between them.
  const struct {
    uint8_t tag;
    int32_t kind;
  } cases[] = {
      {kLangRealArray, kValueArrayFirst + 4}, {kLangIntegerArray, kValueArrayFirst + 1},
      {kLangLongArray, kValueArrayFirst + 2}, {kLangDateArray, kValueArrayFirst + 6},
      {kLangTextArray, kValueArrayFirst + 7}, {kLangStringArray, kValueArrayFirst + 7},
      {kLangBooleanArray, kValueArrayFirst},
  };
  for (const auto& c : cases) {
    OwnedArray a(c.tag, 3);
    // Four setters run on every array whatever its tag, and those that do not suit the tag must
    // leave the element alone. In a long array the 42 has to survive the boolean, text and date
    // calls that follow.
    VEngine::SetArrayLong(a.value, 2, 42);
    VEngine::SetArrayBoolean(a.value, 2, true);
    VEngine::SetArrayText(a.value, 2, Str("42"));
    VEngine::SetArrayDate(a.value, 2, DateRec{1, 2, 2003});
    // The current element travels with the conversion, so it is set to something other than the
    // first.
    VEngine::SetCurrentElement(a.value, 2);
    std::unique_ptr<VValue> v(VEngine::LangValueToValue(a.value, false, false));
    ASSERT_NE(v, nullptr) << int(c.tag);
    EXPECT_EQ(v->GetValueKind(), c.kind) << int(c.tag);
    auto& array = static_cast<VArrayValue&>(*v);
    EXPECT_EQ(array.GetCount(), 3) << int(c.tag);
    EXPECT_EQ(array.GetCurrentElement(), 2) << int(c.tag);
    if (c.tag == kLangBooleanArray) {
      EXPECT_TRUE(v->GetBoolean(2));
      EXPECT_FALSE(v->GetBoolean(1));
    } else if (c.tag != kLangDateArray) {
      // For the text arrays this also covers reading the string "42" as a number. Dates are left
      // to the kind and count checks above.
      EXPECT_EQ(v->GetLong(2), 42) << int(c.tag);
    }
  }
  // With a tag and no block the result is still a value array, of the same kind that a real array
  // gives, and not null.
  LangValue bare;
  bare.tag = 29;
  std::unique_ptr<VValue> empty(VEngine::LangValueToValue(bare, false, false));
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->GetValueKind(), kValueArrayFirst + 4);
}

TEST(VEngineArrays, ADamagedCountReadsOnlyWhatTheBlockHolds) {
  OwnedArray a(kLangLongArray, 2);
  // The count now claims far more than the block. The conversion has to go by the block: 12 bytes
  // hold three longs, and less element 0 that is 2.
  a.value.array.count = 1000000000;
  std::unique_ptr<VValue> v(VEngine::LangValueToValue(a.value, false, false));
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(static_cast<VArrayValue&>(*v).GetCount(), 2);
  // The true count is put back before the destructor disposes the value, so that count and block
  // agree again.
  a.value.array.count = 2;
}

TEST(VEngineArrays, ATextArrayGoesToValuesAndBackWithItsCountAndAnEmptyElementZero) {
  OwnedArray texts(kLangTextArray, 0);
  for (const char* t : {"alpha", "beta", "gamma"}) VEngine::AppendArrayText(texts.value, Str(t));
  // Filled on purpose, to show below that element 0 does not make the trip to the value array.
  VEngine::SetArrayText(texts.value, 0, Str("element zero"));
  // The first flag asks for the elements to be consumed: the texts leave the language array while
  // its tag stays.
  std::unique_ptr<VValue> v(VEngine::LangValueToValue(texts.value, true, false));
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(texts.value.tag, kLangTextArray);
  VText first;
  VEngine::GetArrayText(texts.value, 1, first);
  EXPECT_EQ(Utf8(first), "") << "consumed elements leave the language value";

  LangValue back;
  // back has no tag of its own yet, so the kind of the value array chooses it.
  VEngine::StoreValueInLangValue(*v, back);
  ASSERT_EQ(back.tag, kLangTextArray);
  EXPECT_EQ(VEngine::CountArrayElements(back), 3);
  // The first entry is empty although "element zero" was stored there, while the numbered elements
  // keep their places.
  const char* expected[] = {"", "alpha", "beta", "gamma"};
  for (int32_t i = 0; i <= 3; ++i) {
    VText element;
    VEngine::GetArrayText(back, i, element);
    EXPECT_EQ(Utf8(element), expected[i]) << i;
  }
  // back is a bare LangValue without a wrapper, so it has to be disposed by hand.
  DisposeValue(back);
}

TEST(VEngineArrays, ValueArraysStoreIntoTheirLanguageArrays) {
  VArrayBoolean booleans(3);
  booleans.FromBoolean(true, 1);
  booleans.FromBoolean(true, 3);
  LangValue bits;
  VEngine::StoreValueInLangValue(booleans, bits);
  ASSERT_EQ(bits.tag, kLangBooleanArray);
  uint16_t word;
  // The block is read directly to pin its layout: elements 1 and 3 are true, which sets bits 1 and
  // 3, while bit 0 is element 0 and bit 2 the untouched element 2.
  std::memcpy(&word, *bits.array.handle, 2);
  EXPECT_EQ(word, 0b1010) << "element 1 lands on bit 1";
  DisposeValue(bits);

  VArrayReal reals(2);
  reals.FromReal(1.25, 1);
  reals.FromReal(-3, 2);
  // Set to the last element so that the check further down can tell a carried position from a
  // default one.
  reals.SetCurrentElement(2);
  LangValue numbers;
  VEngine::StoreValueInLangValue(reals, numbers);
  ASSERT_EQ(numbers.tag, kLangRealArray);
  EXPECT_EQ(VEngine::CountArrayElements(numbers), 2);
  EXPECT_DOUBLE_EQ(VEngine::GetArrayReal(numbers, 0), 0);
  EXPECT_DOUBLE_EQ(VEngine::GetArrayReal(numbers, 1), 1.25);
  EXPECT_EQ(VEngine::GetCurrentElement(numbers), 2);
  // Into an existing integer array: converted to its element type.
  OwnedArray words(kLangIntegerArray, 7);
  // The target keeps its tag but not its length: seven elements become the two of the source.
  VEngine::StoreValueInLangValue(reals, words.value);
  EXPECT_EQ(VEngine::CountArrayElements(words.value), 2);
  EXPECT_EQ(VEngine::GetArrayInteger(words.value, 2), -3);
  DisposeValue(numbers);

  VArrayString strings(1);
  // Str has already cut the 300 characters to 255, so this is the longest text the helper can
  // deliver.
  strings.FromString(Str(std::string(300, 'y').c_str()), 1);
  LangValue fixed;
  // Setting the tag alone asks for fixed-width strings. Without it the store would pick a text
  // array.
  fixed.tag = kLangStringArray;
  VEngine::StoreValueInLangValue(strings, fixed);
  // The width is 255 characters and one more byte, not the 80 that ResizeArray gives an array
  // without a block, so the text below comes back whole.
  EXPECT_EQ(ArrayElementSize(fixed), 256) << "a fixed-width array built from nothing";
  VText back;
  VEngine::GetArrayText(fixed, 1, back);
  EXPECT_EQ(back.GetLength(), 255);
  DisposeValue(fixed);
}

TEST(VEngineArrays, ScalarsTakeTheTagOfTheirKindOrTheTargetsTag) {
  LangValue undefined;
  VEngine::StoreValueInLangValue(VLong(70000), undefined);
  EXPECT_EQ(undefined.tag, kLangLong);
  // The unary plus hands EXPECT_EQ a temporary copy instead of a reference to the field itself.
  EXPECT_EQ(+undefined.longValue, 70000);

  LangValue text;
  VEngine::StoreValueInLangValue(Str("x"), text);
  ASSERT_EQ(text.tag, kLangText);
  // The target already holds a text here, so the store has to replace the old content and length
  // with the longer ones.
  VEngine::StoreValueInLangValue(Str("a longer text"), text);
  VText back;
  VEngine::LangTextToValue(back, text.text.length, text.text.handle);
  EXPECT_EQ(Utf8(back), "a longer text");
  DisposeValue(text);

  LangValue integer;
  integer.tag = kLangInteger;
  // The target's tag wins over the kind of the value: a long goes into an integer and the tag does
  // not change to kLangLong.
  VEngine::StoreValueInLangValue(VLong(12), integer);
  EXPECT_EQ(integer.tag, kLangInteger);
  EXPECT_EQ(+integer.integer, 12);

  LangValue fixed;
  fixed.tag = kLangFixedString;
  fixed.fixed.capacity = 5;
  VEngine::StoreValueInLangValue(Str("abcdefgh"), fixed);
  // The first byte is the length. Of the eight characters offered, the five that fit the capacity
  // are kept.
  EXPECT_EQ(fixed.fixed.string[0], 5) << "a fixed string keeps its capacity";

  const char bytes[] = "blob";
  // Four bytes leave out the terminating zero of the literal, so the size below is 4 and not 5.
  VBlob blob(bytes, 4);
  LangValue sized;
  VEngine::StoreValueInLangValue(blob, sized);
  ASSERT_EQ(sized.tag, kLangBlob);
  EXPECT_EQ(+sized.sized.size, 4);
  EXPECT_EQ(std::memcmp(*sized.sized.handle, "blob", 4), 0);
  DisposeValue(sized);
}

TEST(VEngineArrays, LanguageTextsAreBoundedAndDisposed) {
  VText longText;
  // Built as a VText because Str would stop at 255 characters.
  longText.FromCString(std::string(40000, 'z').c_str(), kCharSetUtf8);
  int16_t length = 0;
  TbHandle handle = nullptr;
  VEngine::TextToLangText(longText, length, handle);
  // The length is a signed 16-bit number, which could not hold 40000, so the text is cut to 32000.
  EXPECT_EQ(length, 32000);
  VText back;
  VEngine::LangTextToValue(back, length, handle);
  EXPECT_EQ(back.GetLength(), 32000);
  // Both arguments are reset by the call, so the caller is left without a stale handle or length.
  VEngine::DisposeLangText(length, handle);
  EXPECT_EQ(handle, nullptr);
  EXPECT_EQ(length, 0);
  // A length without a handle gives an empty text. back held 32000 characters before, so it must
  // also be cleared.
  VEngine::LangTextToValue(back, 5, nullptr);
  EXPECT_EQ(back.GetLength(), 0);
}

}  // namespace

namespace {

// A string of 255 characters in another set than the Macintosh one once lost its last character.
TEST(VEngineArrays, AStringValueKeepsAllOfItsTwoHundredFiftyFiveCharacters) {
  for (size_t length : {size_t(0), size_t(1), size_t(255), size_t(300)}) {
    LangValue out;
    // This call makes a fixed string of a string value, where StoreValueInLangValue into an
    // untagged value makes a kLangText.
    VEngine::ValueToLangValue(Str(std::string(length, 'q').c_str()), out);
    ASSERT_EQ(out.tag, kLangFixedString);
    // The length byte can reach 255 exactly. The case of 300 arrives as 255, since Str cuts it
    // first.
    EXPECT_EQ(out.fixed.string[0], length < 255 ? length : 255) << length;
  }
}

}  // namespace

namespace {

// Without the graphics a language picture gives no value, and a consumed handle is freed.
TEST(VEngineConversions, WithoutTheGraphicsPicturesGiveNoValue) {
  for (bool consume : {false, true}) {
    LangValue picture;
    picture.tag = kLangPicture;
    picture.sized = LangSizedPayload{40, TbNewHandleClear(40)};
    EXPECT_EQ(VEngine::LangValueToValue(picture, consume, false), nullptr);
    // The handle is null exactly when it was consumed. Otherwise it still belongs to the language
    // value.
    EXPECT_EQ(+picture.sized.handle == nullptr, consume);
    // Frees the handle in the first pass and meets a null one in the second.
    DisposeValue(picture);
  }
}

}  // namespace
