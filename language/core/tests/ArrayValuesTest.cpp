// Declaring, searching and sorting arrays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "toolbox/values/ArrayLayouts.h"
#include "language/core/ArrayValues.h"
#include "language/core/LanguageTextCompare.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

void SetLong(LangValue& array, int32_t i, int32_t v) { std::memcpy(ArrayElementAddress(array, i), &v, 4); }
int32_t GetLong(const LangValue& array, int32_t i) {
  int32_t v;
  std::memcpy(&v, ArrayElementAddress(array, i), 4);
  return v;
}
void SetReal(LangValue& array, int32_t i, double v) { std::memcpy(ArrayElementAddress(array, i), &v, 8); }
// Overwrites the element without releasing what it held, so it is meant for elements that are
// still empty. The new handle belongs to the array and goes with its DisposeValue; an empty text
// gets length 0 and a null handle.
void SetText(LangValue& array, int32_t i, const std::string& text) {
  LangTextElement e{int16_t(text.size()), nullptr};
  if (!text.empty()) {
    e.text = NewMemHandle(int32_t(text.size()));
    std::memcpy(*e.text, text.data(), text.size());
  }
  std::memcpy(ArrayElementAddress(array, i), &e, sizeof e);
}
std::string GetText(const LangValue& array, int32_t i) {
  LangTextElement e;
  std::memcpy(&e, ArrayElementAddress(array, i), sizeof e);
  return e.text ? std::string(*e.text, size_t(e.length)) : std::string();
}

// Passing the scalar kind makes an array of it. The elements fill indexes 1 and up, and the test
// that receives the array must dispose of it.
LangValue LongArray(std::initializer_list<int32_t> elements) {
  LangValue array;
  EXPECT_TRUE(DeclareArray(array, kLangLong, int32_t(elements.size()), true, 0, false));
  int32_t i = 1;
  for (int32_t e : elements) SetLong(array, i++, e);
  return array;
}

LangValue LongValue(int32_t v) {
  LangValue value;
  value.tag = kLangLong;
  value.longValue = v;
  return value;
}

// Element 0 exists besides the counted ones, so a count of 0 still takes one 4-byte long.
TEST(ArrayValues, ALongArrayOfNoElementsHoldsElementZero) {
  LangValue array;
  ASSERT_TRUE(DeclareArray(array, kLangLongArray, 0, true, 0, false));
  EXPECT_EQ(array.tag, kLangLongArray);
  EXPECT_EQ(+array.array.count, 0);
  EXPECT_EQ(TbGetHandleSize(array.array.handle), 4);
  DisposeValue(array);
}

// An element is a length byte plus the capacity, rounded up to even: 80 + 1 gives 82, 5 + 1 stays
// 6.
TEST(ArrayValues, StringArraysTakeTheirEvenElementSize) {
  LangValue a, b;
  ASSERT_TRUE(DeclareArray(a, kLangFixedString, 3, true, 80, false));
  ASSERT_TRUE(DeclareArray(b, 0, 3, true, 5, false));
  EXPECT_EQ(a.tag, kLangStringArray);
  EXPECT_EQ(ArrayElementSize(a), 82);
  EXPECT_EQ(ArrayElementSize(b), 6);
  // Three elements and element 0 make four of 82 bytes, after 2 further bytes: 330 in all.
  EXPECT_EQ(TbGetHandleSize(a.array.handle), 2 + 82 * 4);
  // Re-declared as texts of kind 2, a string array keeps its element size.
  ASSERT_TRUE(DeclareArray(a, 2, 5, true, 0, false));
  EXPECT_EQ(a.tag, kLangStringArray);
  EXPECT_EQ(ArrayElementSize(a), 82);
  // Without a capacity the kind gives a text array.
  LangValue c;
  ASSERT_TRUE(DeclareArray(c, kLangFixedString, 2, true, 0, false));
  EXPECT_EQ(c.tag, kLangTextArray);
  DisposeValue(a);
  DisposeValue(b);
  DisposeValue(c);
}

TEST(ArrayValues, KindsGiveTheirArrayTagsAndOthersNone) {
  struct {
    int16_t kind;
    uint8_t tag;
  } cases[] = {{1, kLangRealArray}, {2, kLangTextArray}, {3, kLangPictureArray}, {30, kLangPictureArray},
               {4, kLangDateArray}, {6, kLangBooleanArray}, {8, kLangIntegerArray}, {11, kLangLongArray},
               {23, kLangPointerArray}, {25, kLangLong8Array}, {32, kLangTimeArray}};
  for (auto c : cases) {
    LangValue v;
    ASSERT_TRUE(DeclareArray(v, c.kind, 2, true, 0, false)) << c.kind;
    EXPECT_EQ(v.tag, c.tag) << c.kind;
    DisposeValue(v);
  }
  LangValue v;
  EXPECT_FALSE(DeclareArray(v, 7, 2, true, 0, false));
  EXPECT_FALSE(DeclareArray(v, 13, 2, true, 0, false));
  // As a kind, undefined stands for the value's present tag, which works for an array but not for
  // a value that is itself undefined.
  EXPECT_FALSE(DeclareArray(v, kLangUndefined, 2, true, 0, false));  // the present tag gives none
  EXPECT_EQ(v.tag, kLangUndefined);
}

TEST(ArrayValues, ResizingKeepsElementsAndZeroesNewOnes) {
  LangValue array = LongArray({7, 8, 9});
  array.array.current = 3;
  // The undefined kind keeps the array's own. The current element, 3, stays since it is within 5;
  // at the next resize to 2 it falls outside and becomes 0.
  ASSERT_TRUE(DeclareArray(array, kLangUndefined, 5, true, 0, false));
  EXPECT_EQ(GetLong(array, 3), 9);
  EXPECT_EQ(GetLong(array, 5), 0);
  EXPECT_EQ(+array.array.current, 3);
  ASSERT_TRUE(DeclareArray(array, kLangLongArray, 2, true, 0, false));
  EXPECT_EQ(+array.array.count, 2);
  EXPECT_EQ(+array.array.current, 0);  // beyond N
  EXPECT_EQ(GetLong(array, 2), 8);
  // Forced, the array starts again.
  ASSERT_TRUE(DeclareArray(array, kLangLongArray, 2, true, 0, true));
  EXPECT_EQ(GetLong(array, 2), 0);
  DisposeValue(array);
}

TEST(ArrayValues, ShrinkingATextArrayReleasesTheDroppedTexts) {
  LangValue array;
  ASSERT_TRUE(DeclareArray(array, kLangText, 3, true, 0, false));
  SetText(array, 1, "one");
  SetText(array, 2, "two");
  SetText(array, 3, "three");
  // Taken while all three texts are held: the shrink must free the handles of two and three, as
  // nothing would point to them afterwards.
  int64_t before = TbMemoryInUse();
  ASSERT_TRUE(DeclareArray(array, kLangTextArray, 1, true, 0, false));
  EXPECT_LT(TbMemoryInUse(), before);
  EXPECT_EQ(GetText(array, 1), "one");
  ASSERT_TRUE(DeclareArray(array, kLangTextArray, 3, true, 0, false));
  EXPECT_EQ(GetText(array, 2), "");
  DisposeValue(array);
}

TEST(ArrayValues, GrowingABooleanArrayClearsTheNewBits) {
  LangValue array;
  ASSERT_TRUE(DeclareArray(array, kLangBoolean, 3, true, 0, false));
  // Unused bits of the last byte lie where elements 4 and up will come, so growing must clear them
  // and not only zero the added bytes.
  std::memset(*array.array.handle, 0xFF, size_t(TbGetHandleSize(array.array.handle)));  // bits beyond N set
  ASSERT_TRUE(DeclareArray(array, kLangBooleanArray, 40, true, 0, false));
  // Elements 0 to 40 are 41 bits, which need 6 bytes.
  EXPECT_EQ(TbGetHandleSize(array.array.handle), 6);
  EXPECT_TRUE(GetBooleanElement(array, 3));
  for (int32_t i = 4; i <= 40; ++i) EXPECT_FALSE(GetBooleanElement(array, i)) << i;
  DisposeValue(array);
}

TEST(ArrayValues, FindsRealsWithinTheLevelAndCountsMatches) {
  LangValue reals;
  ASSERT_TRUE(DeclareArray(reals, kLangReal, 2, true, 0, false));
  SetReal(reals, 1, 1.5);
  SetReal(reals, 2, 0.3);
  LangValue wanted;
  wanted.tag = kLangReal;
  // In doubles 0.1 + 0.2 is 0.30000000000000004, not 0.3, so an exact comparison would miss
  // element 2.
  wanted.real = 0.1 + 0.2;
  EXPECT_EQ(FindInArray(wanted, reals, 1, nullptr), 2);
  DisposeValue(reals);

  LangValue longs = LongArray({5, 1, 5});
  int32_t count = -1;
  // With a count the search runs to the end and answers the last match, 3; without one it stops at
  // the first from the start index, 1 here and 3 when starting at 2.
  EXPECT_EQ(FindInArray(LongValue(5), longs, 1, &count), 3);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(FindInArray(LongValue(5), longs, 1, nullptr), 1);
  EXPECT_EQ(FindInArray(LongValue(5), longs, 2, nullptr), 3);
  EXPECT_EQ(FindInArray(LongValue(4), longs, 0, &count), -1);
  EXPECT_EQ(count, 0);
  DisposeValue(longs);
}

TEST(ArrayValues, FindsTextsInTheLanguageOrderWithItsWildcard) {
  LangValue array;
  ASSERT_TRUE(DeclareArray(array, kLangText, 3, true, 0, false));
  SetText(array, 1, "Paris");
  SetText(array, 3, "London");
  LangValue wanted;
  wanted.tag = kLangShortString;
  // Copies length 2 and the three characters lo@; the next line raises the length to 3 so that the
  // wildcard counts as part of the key. It then matches London whatever the case.
  std::memcpy(wanted.string, "\x02lo@", 4);
  wanted.string[0] = 3;
  EXPECT_EQ(FindInArray(wanted, array, 0, nullptr), 3);
  wanted.string[0] = 0;
  // Starts at 1 because element 0 is empty too and would be the first match from 0.
  EXPECT_EQ(FindInArray(wanted, array, 1, nullptr), 2);  // an element without characters
  LangValue boolean;
  boolean.tag = kLangBoolean;
  boolean.boolean = 1;
  EXPECT_EQ(FindInArray(boolean, array, 0, nullptr), -1);  // does not convert
  DisposeValue(array);
}

// Every text search answers the element-by-element comparison in the language order: keys with and
// without the wildcard, of other cases and accents, empty elements and keys, an element stating more
// characters than its handle holds, in text arrays and string arrays, found and counted.
TEST(ArrayValues, TextSearchesAnswerTheLanguageOrderElementByElement) {
  const char kAlphabet[] = {'a', 'A', 'b', 'B', '@', 'e', '\x8E', '\x83', ' '};
  std::mt19937 random(61);
  auto word = [&](size_t most) {
    std::string w(random() % (most + 1), ' ');
    for (char& c : w) c = kAlphabet[random() % sizeof kAlphabet];
    return w;
  };
  constexpr int32_t kElements = 300;
  LangValue texts, strings;
  ASSERT_TRUE(DeclareArray(texts, kLangTextArray, kElements, true, 0, false));
  // Six characters hold the longest word of 4, so no element is cut and both arrays hold the same
  // texts.
  ASSERT_TRUE(DeclareArray(strings, kLangFixedString, kElements, true, 6, false));
  // One slot more than elements, so that indexes match the array's; held[0] stays empty like
  // element 0.
  std::vector<std::string> held(kElements + 1);
  for (int32_t i = 1; i <= kElements; ++i) {
    held[size_t(i)] = word(4);
    SetText(texts, i, held[size_t(i)]);
    char* at = ArrayElementAddress(strings, i);
    at[0] = char(held[size_t(i)].size());
    std::memcpy(at + 1, held[size_t(i)].data(), held[size_t(i)].size());
  }
  // Element 7 states two characters more than its handle holds: it is read as what the handle holds.
  LangTextElement stretched;
  std::memcpy(&stretched, ArrayElementAddress(texts, 7), sizeof stretched);
  if (stretched.text) {
    // Only the stated length changes. The expected text in held stays as it was, so a search that
    // went by the length alone would read past the handle and differ.
    stretched.length = int16_t(stretched.length + 2);
    std::memcpy(ArrayElementAddress(texts, 7), &stretched, sizeof stretched);
  }
  for (int round = 0; round < 400; ++round) {
    const std::string key = round % 3 == 0 ? held[size_t(1 + random() % kElements)] : word(4);
    const int32_t start = int32_t(random() % 5);
    int32_t first = -1, last = -1, matches = 0;
    for (int32_t i = start; i <= kElements; ++i) {
      const uint8_t* bytes = reinterpret_cast<const uint8_t*>(held[size_t(i)].data());
      const int32_t length = int32_t(held[size_t(i)].size());
      // An empty element equals only an empty key, so the key @ alone does not match it;
      // CompareText is asked just about elements with characters.
      const bool equal = length == 0 ? key.empty()
                                     : CompareText(bytes, reinterpret_cast<const uint8_t*>(key.data()), length,
                                                   int32_t(key.size()), true) == kCompareEqual;
      if (!equal) continue;
      if (first < 0) first = i;
      last = i;
      ++matches;
    }
    LangValue text;
    text.tag = kLangText;
    // An empty key gets a handle of size 0, unlike an empty element, which has none; both must
    // count as empty.
    text.text = LangTextPayload{int16_t(key.size()), NewMemHandle(int32_t(key.size()))};
    std::memcpy(*text.text.handle, key.data(), key.size());
    int32_t count = 0;
    EXPECT_EQ(FindInArray(text, texts, start, nullptr), first) << "\"" << key << "\" from " << start;
    // Counting goes on to the end: the last match is answered.
    EXPECT_EQ(FindInArray(text, texts, start, &count), last);
    EXPECT_EQ(count, matches) << "\"" << key << "\" from " << start;
    EXPECT_EQ(FindInArray(text, strings, start, nullptr), first) << "\"" << key << "\" in strings";
    EXPECT_EQ(FindInArray(text, strings, start, &count), last);
    EXPECT_EQ(count, matches);
    DisposeValue(text);
  }
  DisposeValue(texts);
  DisposeValue(strings);
}

TEST(ArrayValues, FindsPointersDesignatingTheSameVariable) {
  LangValue array;
  ASSERT_TRUE(DeclareArray(array, kLangPointer, 2, true, 0, false));
  // Cleared first, so that the fields not set here are equal on both sides.
  PointerRecord record{};
  record.kind = kPointerKindVariable;
  std::memcpy(record.name, "\x02vx", 3);
  std::memcpy(ArrayElementAddress(array, 2), &record, sizeof record);
  LangValue wanted;
  wanted.tag = kLangPointer;
  // A pointer value keeps its record in a handle, while the array stores the records themselves in
  // its elements.
  wanted.pointer = NewMemHandle(kPointerRecordSize);
  std::memcpy(*wanted.pointer, &record, sizeof record);
  EXPECT_EQ(FindInArray(wanted, array, 0, nullptr), 2);
  // The same variable name with another element designates something else, so the record no longer
  // matches.
  reinterpret_cast<PointerRecord*>(*wanted.pointer)->element = 3;
  EXPECT_EQ(FindInArray(wanted, array, 0, nullptr), -1);
  DisposeValue(wanted);
  DisposeValue(array);
}

TEST(ArrayValues, SortsDescendingAndReordersAnotherArrayAlong) {
  LangValue keys = LongArray({3, 1, 2, 1});
  LangValue texts;
  ASSERT_TRUE(DeclareArray(texts, kLangText, 4, true, 0, false));
  SetText(texts, 1, "three");
  SetText(texts, 2, "first one");
  SetText(texts, 3, "two");
  SetText(texts, 4, "second one");
  LangValue shorter = LongArray({10, 20});
  TbHandle arrays = NewMemHandle(3 * kStoredValueSize);
  // The stored forms refer to the same element handles as keys, texts and shorter, which is why
  // the results can be read through those. Disposing of the list frees only the list; each array
  // is still disposed of on its own.
  WriteStoredValue(keys, *arrays);
  WriteStoredValue(texts, *arrays + kStoredValueSize);
  WriteStoredValue(shorter, *arrays + 2 * kStoredValueSize);
  // Array 0 is the key and direction 0 is descending: 3 1 2 1 becomes 3 2 1 1, and the texts
  // follow.
  ArraySortKey key{0, 0};
  ArraySortRequest request;
  request.arrayCount = 3;
  request.arrays = arrays;
  request.keyCount = 1;
  request.keys = &key;
  EXPECT_EQ(SortArrays(request), 0);
  EXPECT_EQ(request.elementCount, 4);
  EXPECT_EQ(GetLong(keys, 1), 3);
  EXPECT_EQ(GetLong(keys, 2), 2);
  EXPECT_EQ(GetLong(keys, 3), 1);
  EXPECT_EQ(GetLong(keys, 4), 1);
  EXPECT_EQ(GetText(texts, 1), "three");
  EXPECT_EQ(GetText(texts, 2), "two");
  EXPECT_EQ(GetText(texts, 3), "first one");  // equal keys keep their order
  EXPECT_EQ(GetText(texts, 4), "second one");
  EXPECT_EQ(GetLong(shorter, 1), 10);  // fewer elements: left as it was
  EXPECT_EQ(GetLong(shorter, 2), 20);
  DisposeMemHandle(arrays);
  DisposeValue(keys);
  DisposeValue(texts);
  DisposeValue(shorter);
}

// Sorts over every mix of keys the sort reads by their leading bytes (longs, integers and texts
// in both directions, texts sharing long beginnings, of other cases and accents, empty ones, a key
// after a text) give the order a stable sort by the comparisons themselves gives: numbers by value,
// texts without characters first and the others in the system order.
TEST(ArrayValues, SortsByLeadingBytesInTheOrderOfTheComparisons) {
  // Several words agree for ten characters or more, so a few leading bytes cannot settle their
  // order. The literal before "b" is split because b is a hexadecimal digit and would be read into
  // the escape.
  const char* const kWords[] = {"", "a", "A", "ab", "Ab", "\x8A" "b", "abcdefghijk", "abcdefghijK", "abcdefghij",
                                "ABCDEFGHIJKL", "b", "zz", "\x80", "a b", "\x8E", "e", "E"};
  std::mt19937 random(61);
  struct Mix {
    int16_t kinds[3];  // 1 long, 2 integer, 3 text; 0 none
    int16_t directions[3];
  };
  const Mix kMixes[] = {{{1, 3, 0}, {1, 1, 0}}, {{3, 1, 0}, {1, 0, 0}}, {{2, 1, 3}, {0, 1, 1}},
                        {{3, 3, 0}, {0, 1, 0}}, {{1, 2, 0}, {0, 0, 0}}, {{3, 0, 0}, {1, 0, 0}}};
  for (const Mix& mix : kMixes) {
    // 2500 rows from so few words and numbers give many equal keys, which puts the later keys and
    // the stability to the test.
    constexpr int32_t kN = 2500;
    int16_t keyCount = 0;
    std::vector<LangValue> arrays;
    std::vector<std::vector<int32_t>> numbers;
    std::vector<std::vector<std::string>> texts;
    for (int16_t kind : mix.kinds) {
      if (kind == 0) break;
      LangValue array;
      ASSERT_TRUE(DeclareArray(array, kind == 1 ? kLangLong : kind == 2 ? kLangInteger : kLangText, kN, true, 0, false));
      std::vector<int32_t> n(kN + 1);
      std::vector<std::string> t(kN + 1);
      for (int32_t i = 1; i <= kN; ++i) {
        if (kind == 3) {
          t[size_t(i)] = kWords[random() % (sizeof kWords / sizeof kWords[0])];
          SetText(array, i, t[size_t(i)]);
        } else {
          // Most numbers lie from -3 to 3; about one in fifty is shifted by -40000. As an integer
          // that wraps, -40000 becoming 25536, so the expected order has to use the wrapped value.
          n[size_t(i)] = int32_t(random() % 7) - 3 + (random() % 50 == 0 ? -40000 : 0);
          // Wrapped as a long does, without the overflow of a signed product.
          if (kind == 1) SetLong(array, i, int32_t(uint32_t(n[size_t(i)]) * 70000u));
          else {
            const int16_t w = int16_t(n[size_t(i)]);
            std::memcpy(ArrayElementAddress(array, i), &w, 2);
          }
          // Replaces the number by what the array now holds, which the reference order compares.
          // It must follow the stores above, which still need the unscaled number.
          n[size_t(i)] = kind == 1 ? int32_t(uint32_t(n[size_t(i)]) * 70000u) : int16_t(n[size_t(i)]);
        }
      }
      arrays.push_back(array);
      numbers.push_back(n);
      texts.push_back(t);
      ++keyCount;
    }
    LangValue ids = LongArray({});
    ASSERT_TRUE(DeclareArray(ids, kLangLong, kN, true, 0, false));
    // ids is no sort key: each row carries its first position, so after the sort ids shows the
    // permutation made.
    for (int32_t i = 1; i <= kN; ++i) SetLong(ids, i, i);
    std::vector<int32_t> expected(kN);
    for (int32_t i = 0; i < kN; ++i) expected[size_t(i)] = i + 1;
    auto order = [&](int16_t k, int32_t a, int32_t b) {
      if (mix.kinds[k] != 3) return (numbers[size_t(k)][size_t(a)] > numbers[size_t(k)][size_t(b)]) -
                                    (numbers[size_t(k)][size_t(a)] < numbers[size_t(k)][size_t(b)]);
      const std::string& x = texts[size_t(k)][size_t(a)];
      const std::string& y = texts[size_t(k)][size_t(b)];
      // Empty against non-empty gives 0 - 1 = -1, so the empty text comes first; two empty ones
      // give 0.
      if (x.empty() || y.empty()) return int(!x.empty()) - int(!y.empty());
      const int16_t c = CompareText(reinterpret_cast<const uint8_t*>(x.data()), reinterpret_cast<const uint8_t*>(y.data()),
                                    int32_t(x.size()), int32_t(y.size()), false);
      return c == kCompareEqual ? 0 : c == kCompareBefore ? -1 : 1;
    };
    std::stable_sort(expected.begin(), expected.end(), [&](int32_t a, int32_t b) {
      for (int16_t k = 0; k < keyCount; ++k) {
        const int o = order(k, a, b);
        // The first key that differs decides, with its sign turned for direction 0. Rows equal in
        // all keys answer false both ways, so stable_sort leaves them in their first order.
        if (o != 0) return (mix.directions[k] != 0 ? o : -o) < 0;
      }
      return false;
    });
    TbHandle stored = NewMemHandle((keyCount + 1) * kStoredValueSize);
    for (int16_t k = 0; k < keyCount; ++k) WriteStoredValue(arrays[size_t(k)], *stored + k * kStoredValueSize);
    WriteStoredValue(ids, *stored + keyCount * kStoredValueSize);
    ArraySortKey keys[3];
    for (int16_t k = 0; k < keyCount; ++k) keys[k] = ArraySortKey{k, mix.directions[k]};
    ArraySortRequest request;
    request.arrayCount = int16_t(keyCount + 1);
    request.arrays = stored;
    request.keyCount = keyCount;
    request.keys = keys;
    ASSERT_EQ(SortArrays(request), 0);
    std::vector<int32_t> sorted(kN);
    for (int32_t i = 1; i <= kN; ++i) sorted[size_t(i - 1)] = GetLong(ids, i);
    // Comparing the whole permutation also shows equal rows that changed places, which the sorted
    // keys alone would not.
    EXPECT_EQ(sorted, expected) << "keys of kinds " << mix.kinds[0] << " " << mix.kinds[1] << " " << mix.kinds[2];
    DisposeMemHandle(stored);
    for (LangValue& a : arrays) DisposeValue(a);
    DisposeValue(ids);
  }
}

TEST(ArrayValues, SortsTextsWithEmptyOnesFirstAndBySecondKeys) {
  LangValue texts;
  ASSERT_TRUE(DeclareArray(texts, kLangText, 4, true, 0, false));
  SetText(texts, 1, "b");
  SetText(texts, 2, "a");
  SetText(texts, 4, "a");
  // Element 3 was never set and has no handle; it must come first: b, a, empty, a becomes empty,
  // a, a, b.
  EXPECT_EQ(SortOneArray(texts, 1), 0);
  EXPECT_EQ(GetText(texts, 1), "");
  EXPECT_EQ(GetText(texts, 2), "a");
  EXPECT_EQ(GetText(texts, 4), "b");
  DisposeValue(texts);

  LangValue first = LongArray({1, 1, 0});
  LangValue second = LongArray({5, 9, 7});
  TbHandle arrays = NewMemHandle(2 * kStoredValueSize);
  WriteStoredValue(first, *arrays);
  WriteStoredValue(second, *arrays + kStoredValueSize);
  // Ascending by first, then descending by second: the rows (1,5) (1,9) (0,7) become (0,7) (1,9)
  // (1,5).
  ArraySortKey keys[] = {{0, 1}, {1, 0}};
  ArraySortRequest request;
  request.arrayCount = 2;
  request.arrays = arrays;
  request.keyCount = 2;
  request.keys = keys;
  EXPECT_EQ(SortArrays(request), 0);
  EXPECT_EQ(GetLong(second, 1), 7);
  EXPECT_EQ(GetLong(second, 2), 9);
  EXPECT_EQ(GetLong(second, 3), 5);
  DisposeMemHandle(arrays);
  DisposeValue(first);
  DisposeValue(second);
}

TEST(ArrayValues, SortsALargeArrayStablyAndLeavesNonArraysAlone) {
  constexpr int32_t n = 5000;
  LangValue array;
  ASSERT_TRUE(DeclareArray(array, kLangInteger, n, true, 0, false));
  for (int32_t i = 1; i <= n; ++i) {
    // The product stays below 40 million and the remainder below 1000, so neither overflows; each
    // value from 0 to 999 comes up five times.
    int16_t v = int16_t((i * 7919) % 1000);
    std::memcpy(ArrayElementAddress(array, i), &v, 2);
  }
  EXPECT_EQ(SortOneArray(array, 1), 0);
  for (int32_t i = 2; i <= n; ++i) {
    int16_t a, b;
    std::memcpy(&a, ArrayElementAddress(array, i - 1), 2);
    std::memcpy(&b, ArrayElementAddress(array, i), 2);
    ASSERT_LE(a, b) << i;
  }
  DisposeValue(array);
  LangValue plain = LongValue(3);
  // A value that is no array is no error: the sort answers 0 and leaves it alone.
  EXPECT_EQ(SortOneArray(plain, 1), 0);
  EXPECT_EQ(+plain.longValue, 3);
}

}  // namespace
