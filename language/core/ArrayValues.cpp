/*
 * Creates, resizes, searches and sorts the language's arrays, each kept in one memory block behind
 * a handle, with element 0 ahead of elements 1 to N. DeclareArray either builds a zeroed block or
 * resizes the present one. FindInArray converts the searched value once to the elements' kind,
 * then walks the block, through a byte table for plain text keys and through ElementEquals
 * otherwise. Sorting first orders a list of element numbers, using packed entries where the keys
 * allow it, and then moves the elements of the request's arrays by that list. Since long merges
 * may yield to other processes, the key descriptions are read again after each such point.
 */
#include "language/core/ArrayValues.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "toolbox/values/ArrayLayouts.h"
#include "language/core/LanguageTextCompare.h"
#include "language/core/RealComparison.h"
#include "language/core/ValueConversions.h"
#include "platform/porting/TbText.h"
#include "toolbox/dialogs/ErrorReports.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/TextComparisonTables.h"
#include "toolbox/system/Scheduler.h"

namespace {

constexpr int16_t kArrayMemoryMessage = 62;
// Stands in when an allocation failed but LastMemError holds 0, so a failure is never passed on as
// success.
constexpr int16_t kNoMemory = -108;
constexpr int32_t kYieldAfterMerging = 1000;
constexpr int32_t kDateSize = 6;

// A null handle counts as a block of 0 bytes, which lets the length checks below run without a
// separate null test.
int32_t SizeOf(TbHandle h) { return h ? TbGetHandleSize(h) : 0; }

// The array tag a declaration asks for, with the element size of a string array; 0 when the kind
// gives no array.
uint8_t DeclaredTag(const LangValue& value, int16_t kind, int16_t capacity, int32_t* elementSize) {
  *elementSize = 0;
  // An undefined kind means "as it is now": the value's own tag decides.
  if (kind == kLangUndefined) kind = value.tag;
  // Must come before the switch: an existing string array declared with kind 2 would otherwise
  // become a text array. It keeps its element size here, whatever capacity was passed.
  if (value.tag == kLangStringArray && (kind == 0 || kind == 2 || kind == kLangStringArray)) {
    *elementSize = ArrayElementSize(value);
    return kLangStringArray;
  }
  switch (kind) {
    case 0:
    case kLangStringArray:
    case kLangFixedString:
      // A positive capacity gives fixed-size string elements, unless the value is already a text
      // array, which then stays one. Without a capacity the result is a text array.
      if (capacity > 0 && value.tag != kLangTextArray) {
        *elementSize = StringElementSizeFor(capacity);
        return kLangStringArray;
      }
      return kLangTextArray;
    case 2:
    case kLangTextArray: return kLangTextArray;
    case 1:
    case kLangRealArray: return kLangRealArray;
    case 3:
    case 10:
    case kLangPictureArray:
    case kLangBlob:
    case kLangBlobArray: return kLangPictureArray;
    case 4:
    case kLangDateArray: return kLangDateArray;
    case 6:
    case kLangBooleanArray: return kLangBooleanArray;
    case 8:
    case kLangIntegerArray: return kLangIntegerArray;
    case 9:
    case 11:
    case kLangLongArray: return kLangLongArray;
    case kLangPointerArray:
    case kLangPointer: return kLangPointerArray;
    case kLangLong8:
    case kLangLong8Array: return kLangLong8Array;
    case kLangTimeArray: return kLangTimeArray;
    default: return 0;
  }
}

// The probe has no block, so it can only answer for kinds whose element size follows from the tag.
// A string array's size is stored in its block, hence the caller supplies it.
int32_t ElementSizeOf(uint8_t tag, int32_t stringSize) {
  LangValue probe;
  probe.tag = tag;
  probe.array = LangArrayPayload{0, nullptr, 0};
  return tag == kLangStringArray ? stringSize : ArrayElementSize(probe);
}

// Returns false in every case, so a caller can report and fail in one statement. An error of 0 is
// replaced by kNoMemory; quiet suppresses the report, not the failure.
bool ReportMemory(int16_t error, bool quiet) {
  if (!quiet) ReportError(kArrayMemoryMessage, error ? error : kNoMemory);
  return false;
}

// Releases the handles of elements from..to that the array holds (texts, pictures, BLOBs).
void ReleaseElements(const LangValue& array, int32_t from, int32_t to) {
  // Both ends are included. The walk stops at the first position without an address.
  for (int32_t i = from; i <= to; ++i) {
    char* at = ArrayElementAddress(array, i);
    if (!at) return;
    TbHandle h = nullptr;
    if (array.tag == kLangTextArray) {
      // The handle is taken out and the slot zeroed before the disposal, so the array never holds
      // a handle that has been released. A text element is cleared whole, its length together with
      // its handle.
      std::memcpy(&h, at + offsetof(LangTextElement, text), sizeof h);
      std::memset(at, 0, sizeof(LangTextElement));
    } else {
      std::memcpy(&h, at, sizeof h);
      std::memset(at, 0, sizeof h);
    }
    if (h) DisposeMemHandle(h);
  }
}

// Builds the new block completely before touching the value: if the size is too large or the
// allocation fails, the old array is still intact.
bool MakeNewArray(LangValue& value, uint8_t tag, int32_t n, int32_t elementSize, bool quiet) {
  int64_t bytes = ArrayBlockSize(tag, n, elementSize);
  // The size is computed in 64 bits and checked here because the handle calls take a 32-bit size;
  // casting first could turn a huge count into a small block.
  if (bytes > INT32_MAX) return ReportMemory(kNoMemory, quiet);
  TbHandle h = NewMemHandle(int32_t(bytes));
  if (!h) return ReportMemory(LastMemError, quiet);
  // Zero bytes are the empty state of the elements: null handles, strings of length 0, numbers 0.
  std::memset(*h, 0, size_t(bytes));
  // A string array's block begins with its element size in two bytes, from which later calls learn
  // the size again.
  if (tag == kLangStringArray) {
    int16_t size = int16_t(elementSize);
    std::memcpy(*h, &size, 2);
  }
  // The old contents go while the value still carries the old tag and handle; overwriting these
  // first would lose the block.
  DisposeValue(value);
  value.tag = tag;
  value.array = LangArrayPayload{n, h, 0};
  return true;
}

bool ResizeArray(LangValue& value, int32_t n, int32_t elementSize, bool quiet) {
  int32_t old = value.array.count;
  // These kinds keep handles inside the block, so the elements past the new end must be released
  // before the block shrinks and the handles are cut off. From 10 elements to 4, elements 5 to 10
  // are released.
  if (n < old && (value.tag == kLangTextArray || value.tag == kLangPictureArray || value.tag == kLangBlobArray)) {
    ReleaseElements(value, n + 1, old);
  }
  int64_t bytes = ArrayBlockSize(value.tag, n, elementSize);
  if (bytes > INT32_MAX) return ReportMemory(kNoMemory, quiet);
  int32_t had = SizeOf(value.array.handle);
  if (!value.array.handle) {
    value.array.handle = NewMemHandle(int32_t(bytes));
    if (!value.array.handle) return ReportMemory(LastMemError, quiet);
  } else if (int16_t error = SetMemHandleSize(value.array.handle, int32_t(bytes)); error != 0) {
    return ReportMemory(error, quiet);
  }
  // Only the bytes gained are cleared; what the block held before keeps its contents.
  if (bytes > had) std::memset(*value.array.handle + had, 0, size_t(bytes - had));
  value.array.count = n;
  // Booleans are packed 16 to a word, so new elements can fall in a word the block already had,
  // which the clearing above does not reach. Going from 5 to 20 elements, 6 to 15 lie in the old
  // first word. At most 15 bits can be left over in such a word, so the loop ends at old + 15.
  if (value.tag == kLangBooleanArray) {
    for (int32_t i = old + 1; i <= n && i < old + 16; ++i) SetBooleanElement(value, i, false);
  }
  // A current element beyond the new end falls back to 0; one still within the array is kept.
  if (value.array.current > n || value.array.current < 0) value.array.current = 0;
  return true;
}

// The value the elements of an array are compared with, of the elements' kind; false when the array
// kind has no search.
bool SearchKindOf(uint8_t arrayTag, LangValue& target) {
  // The target gets its tag, and for handle or string kinds an empty payload, before the
  // conversion fills it. Integer elements are searched with a long, so a value such as 70000 is
  // not cut down to 16 bits and matches none of them.
  switch (arrayTag) {
    case kLangRealArray: target.tag = kLangReal; return true;
    case kLangIntegerArray:
    case kLangLongArray: target.tag = kLangLong; return true;
    case kLangDateArray: target.tag = kLangDate; return true;
    case kLangTextArray:
      target.tag = kLangText;
      target.text = LangTextPayload{0, nullptr};
      return true;
    case kLangPointerArray:
      target.tag = kLangPointer;
      target.pointer = nullptr;
      return true;
    case kLangStringArray:
      target.tag = kLangFixedString;
      target.fixed.capacity = 255;
      target.fixed.string[0] = 0;
      return true;
    case kLangBooleanArray: target.tag = kLangBoolean; return true;
    default: return false;
  }
}

bool TextElementEquals(const char* at, const LangValue& search) {
  LangTextElement e;
  std::memcpy(&e, at, sizeof e);
  // The length is the element's own, reduced to what its handle really holds; a missing handle or
  // a negative length reads as empty text.
  int32_t length = e.text && e.length > 0 ? e.length : 0;
  if (length > SizeOf(e.text)) length = SizeOf(e.text);
  // Empty elements are settled before CompareText, which therefore never receives their null
  // handle: they equal an empty key and nothing else.
  if (length == 0) return search.text.length <= 0;
  const uint8_t* text = search.text.handle ? reinterpret_cast<const uint8_t*>(*search.text.handle) : nullptr;
  int32_t searchLength = text ? search.text.length : 0;
  return CompareText(reinterpret_cast<const uint8_t*>(*e.text), text ? text : reinterpret_cast<const uint8_t*>(""),
                     length, searchLength, true) == kCompareEqual;
}

bool StringElementEquals(const char* at, int32_t elementSize, const LangValue& search) {
  int32_t length = uint8_t(at[0]);
  // The length byte is held within the element, so with an element size of 11 a length byte of 200
  // still reads at most 10 characters.
  if (length >= elementSize) length = elementSize - 1;
  if (length == 0) return search.fixed.string[0] == 0;
  return CompareText(reinterpret_cast<const uint8_t*>(at + 1), search.fixed.string + 1, length,
                     search.fixed.string[0], true) == kCompareEqual;
}

bool ElementEquals(const LangValue& array, int32_t i, const LangValue& search) {
  // Booleans come first because they are bits within words and have no byte address of their own.
  if (array.tag == kLangBooleanArray) return GetBooleanElement(array, i) == (search.boolean != 0);
  const char* at = ArrayElementAddress(array, i);
  if (!at) return false;
  switch (array.tag) {
    case kLangRealArray: {
      double d;
      std::memcpy(&d, at, 8);
      // Reals match within the tolerance of RealsNearlyEqual, while the sort orders them by exact
      // value.
      return RealsNearlyEqual(d, search.real);
    }
    case kLangIntegerArray: {
      int16_t w;
      std::memcpy(&w, at, 2);
      return w == search.longValue;
    }
    case kLangLongArray: {
      int32_t l;
      std::memcpy(&l, at, 4);
      return l == search.longValue;
    }
    case kLangDateArray: return std::memcmp(at, &search.date, kDateSize) == 0;
    case kLangTextArray: return TextElementEquals(at, search);
    case kLangStringArray: return StringElementEquals(at, ArrayElementSize(array), search);
    case kLangPointerArray: {
      // The searched pointer's record is copied out of its handle, so the handle must be at least
      // one record long; a nil pointer matches no element.
      if (!search.pointer || SizeOf(search.pointer) < kPointerRecordSize) return false;
      PointerRecord a, b;
      std::memcpy(&a, at, sizeof a);
      std::memcpy(&b, *search.pointer, sizeof b);
      return PointersEqual(a, b);
    }
    default: return false;
  }
}

// A text or string key free of the wildcard, its bytes through the table that makes the language
// order's equality a comparison byte for byte: the elements are compared without the matcher.
struct PlainTextKey {
  uint8_t table[256];
  std::vector<uint8_t> bytes;
  int32_t length = 0;
};

bool MakePlainTextKey(uint8_t arrayTag, const LangValue& wanted, PlainTextKey& key) {
  const uint8_t* text = nullptr;
  if (arrayTag == kLangTextArray) {
    // As TextElementEquals reads the key: its stated length, none without a handle.
    text = wanted.text.handle ? reinterpret_cast<const uint8_t*>(*wanted.text.handle) : nullptr;
    // A length without a handle cannot become an empty plain key: TextElementEquals says an empty
    // element differs from such a value, whereas an empty key would match it. The general search
    // takes over.
    if (!text && wanted.text.length > 0) return false;
    key.length = text && wanted.text.length > 0 ? wanted.text.length : 0;
  } else if (arrayTag == kLangStringArray) {
    text = wanted.fixed.string + 1;
    key.length = wanted.fixed.string[0];
  } else {
    return false;
  }
  // A false return here is no error; FindInArray then compares element by element with
  // ElementEquals.
  if (!LanguageEqualityTable(text, key.length, key.table)) return false;
  key.bytes.resize(size_t(key.length));
  // The key is translated once, so the search translates only the elements' bytes.
  for (int32_t k = 0; k < key.length; ++k) key.bytes[size_t(k)] = key.table[text[k]];
  return true;
}

bool SameThroughTable(const uint8_t* element, int32_t length, const PlainTextKey& key) {
  // The table maps one byte to one byte, so texts of different lengths can't be equal. With both
  // lengths 0 the loop doesn't run and a null element pointer is never read.
  if (length != key.length) return false;
  for (int32_t k = 0; k < length; ++k) {
    if (key.table[element[k]] != key.bytes[k]) return false;
  }
  return true;
}

// ElementEquals of a text or string array with a plain key, at an element the block holds. A text
// element's length is the smaller of its own and its handle's size, which is asked only where it
// can decide: an element shorter than the key differs from it whatever its handle holds.
bool PlainTextElementEquals(const LangValue& array, const char* at, int32_t elementSize, const PlainTextKey& key) {
  if (array.tag == kLangStringArray) {
    int32_t length = uint8_t(at[0]);
    // The same limit as in StringElementEquals, so both searches read the same characters.
    if (length >= elementSize) length = elementSize - 1;
    return SameThroughTable(reinterpret_cast<const uint8_t*>(at + 1), length, key);
  }
  LangTextElement e;
  std::memcpy(&e, at, sizeof e);
  int32_t length = e.text && e.length > 0 ? e.length : 0;
  if (length < key.length) return false;
  if (length > 0 && length > SizeOf(e.text)) length = SizeOf(e.text);
  return SameThroughTable(length > 0 ? reinterpret_cast<const uint8_t*>(*e.text) : nullptr, length, key);
}

// The search of FindInArray with a plain key. Nothing runs in between that could move or resize the
// array, so its block is measured once.
int32_t FindPlainText(const LangValue& array, int32_t start, const PlainTextKey& key, int32_t* count) {
  const int32_t size = ArrayElementSize(array);
  // Counts element 0 as well, so valid positions run from 0 to held - 1. The bound comes from the
  // block, not from the array's stated count alone.
  const int32_t held = size > 0 ? ElementsInBlock(array, size) : 0;
  if (held == 0 || start >= held) return -1;
  const char* base = ArrayElementAddress(array, 0);
  int32_t found = -1;
  for (int32_t i = start; i < held; ++i) {
    if (!PlainTextElementEquals(array, base + int64_t(i) * size, size, key)) continue;
    found = i;
    // Without a count the first match ends the search. With one the loop goes on, and the position
    // returned is the last match: for matches at 2, 5 and 9 the result is 2 without a count, and 9
    // with a count of 3.
    if (!count) break;
    ++*count;
  }
  return found;
}

// Gives -1, 0 or 1. Either pointer may be null if its length is 0, since that case is answered
// before CompareText is called: empty against "a" gives 0 - 1 = -1.
int CompareBytes(const uint8_t* a, int32_t aLength, const uint8_t* b, int32_t bLength) {
  // Elements without characters come first.
  if (aLength == 0 || bLength == 0) return (aLength != 0) - (bLength != 0);
  int16_t order = CompareText(a, b, aLength, bLength, false);
  return order == kCompareEqual ? 0 : order == kCompareBefore ? -1 : 1;
}

template <typename T>
int CompareNumbers(const char* a, const char* b) {
  T x, y;
  std::memcpy(&x, a, sizeof x);
  std::memcpy(&y, b, sizeof y);
  // Two comparisons instead of a subtraction, which could overflow: for -2147483648 and 1 the
  // difference does not fit a long, but this gives 0 - 1 = -1.
  return (x > y) - (x < y);
}

}  // namespace

// Returns false with the value unchanged if the kind gives no array. A negative count is taken as
// 0, which still leaves element 0.
bool DeclareArray(LangValue& value, int16_t kind, int32_t n, bool quiet, int16_t stringCapacity, bool force) {
  if (n < 0) n = 0;
  int32_t elementSize = 0;
  uint8_t tag = DeclaredTag(value, kind, stringCapacity, &elementSize);
  if (tag == 0) return false;
  elementSize = ElementSizeOf(tag, elementSize);
  if (tag == kLangStringArray && elementSize <= 0) elementSize = StringElementSizeFor(255);
  // A block can be resized only if its elements keep their layout. Another kind, a missing block,
  // a forced declaration or a different string size needs a new one, and the old elements are then
  // dropped.
  bool fresh = force || tag != value.tag || !value.array.handle ||
               (tag == kLangStringArray && elementSize != ArrayElementSize(value));
  // Cleared so that a failure reported below carries an error of this call and not an earlier one.
  LastMemError = 0;
  return fresh ? MakeNewArray(value, tag, n, elementSize, quiet) : ResizeArray(value, n, elementSize, quiet);
}

// Returns -1 when nothing matches, when the array kind has no search and when the searched value
// cannot be converted. The count is set to 0 before these exits, so a caller may read it after any
// of them.
int32_t FindInArray(const LangValue& search, const LangValue& array, int32_t start, int32_t* count) {
  if (count) *count = 0;
  LangValue wanted;
  if (!IsLangArrayType(array.tag) || !SearchKindOf(array.tag, wanted)) return -1;
  if (!ConvertValueToKind(search, wanted, false)) {
    DisposeValue(wanted);
    return -1;
  }
  int32_t found = -1;
  // A negative start becomes 0, so element 0 takes part in the search; callers that want elements
  // 1 to N pass 1.
  if (start < 0) start = 0;
  PlainTextKey key;
  if (MakePlainTextKey(array.tag, wanted, key)) {
    found = FindPlainText(array, start, key, count);
    DisposeValue(wanted);
    return found;
  }
  // Runs to the stated count inclusive; ElementEquals answers false for a position without an
  // address. As in FindPlainText, a count makes the last match the result.
  for (int32_t i = start; i <= array.array.count; ++i) {
    if (!ElementEquals(array, i, wanted)) continue;
    found = i;
    if (!count) break;
    ++*count;
  }
  // The converted value may own a text or pointer handle, so each way out after the conversion
  // disposes of it.
  DisposeValue(wanted);
  return found;
}

// Compares only the parts of a record that are in use, so leftover bytes after a short name or
// path do not make two pointers differ.
bool PointersEqual(const PointerRecord& a, const PointerRecord& b) {
  if (a.kind != b.kind) return false;
  if (a.kind == kPointerKindVariable) {
    // The name starts with its length byte, limited here so the comparison stays inside the
    // record. The extra 1 includes that byte: for a name of 3 characters 4 bytes are compared.
    int length = a.name[0] < sizeof a.name ? a.name[0] : int(sizeof a.name) - 1;
    return a.scope == b.scope && a.element == b.element && std::memcmp(a.name, b.name, size_t(length) + 1) == 0;
  }
  if (a.field.field != b.field.field || a.field.table != b.field.table || a.field.pathLength != b.field.pathLength) {
    return false;
  }
  int16_t steps = a.field.pathLength;
  // The path has room for 13 two-byte steps; a length outside 0 to 13 is brought into that range
  // before it sizes the comparison.
  if (steps < 0) steps = 0;
  if (steps > 13) steps = 13;
  return std::memcmp(a.field.path, b.field.path, size_t(steps) * 2) == 0;
}

// One key as the comparisons read it: the array's handle, its element size and how many elements
// the handle holds, read again after each yield since other processes may change the arrays.
struct QSortMultiArray::Key {
  uint8_t tag = 0;
  bool ascending = true;
  TbHandle handle = nullptr;
  int32_t elementSize = 0;
  // Includes element 0, so a and b in Compare must be below it.
  int32_t held = 0;
  // Bytes in front of element 0: the size word of a string array, 0 for the other kinds.
  int32_t head = 0;
};

QSortMultiArray::QSortMultiArray(ArraySortRequest& request) : fRequest(request) {}

// Releases whatever Sort had allocated when it ended, so its early returns need no cleanup of
// their own.
QSortMultiArray::~QSortMultiArray() {
  DisposeMemHandleRef(&fIndex);
  DisposeMemHandleRef(&fWork);
  DisposeMemHandleRef(&fEntries);
  DisposeMemHandleRef(&fEntryWork);
  delete[] fKeys;
}

// Called before the first comparison and again after each possible yield. Keys are only described
// here, not copied.
void QSortMultiArray::LoadKeys() {
  int32_t arrays = SizeOf(fRequest.arrays) / kStoredValueSize;
  for (int16_t k = 0; k < fRequest.keyCount; ++k) {
    Key& key = fKeys[k];
    // Reset first, so a key whose array is missing or no longer an array keeps a null handle, and
    // Compare passes over it.
    key = Key{};
    int16_t index = fRequest.keys[k].array;
    if (index < 0 || index >= arrays || index >= fRequest.arrayCount) continue;
    LangValue array;
    ReadStoredValue(*fRequest.arrays + int64_t(index) * kStoredValueSize, array);
    if (!IsLangArrayType(array.tag)) continue;
    key.tag = array.tag;
    key.ascending = fRequest.keys[k].direction != 0;
    key.handle = array.array.handle;
    key.elementSize = ArrayElementSize(array);
    key.head = array.tag == kLangStringArray ? kStringArrayHead : 0;
    if (array.tag == kLangBooleanArray) {
      // Counts the bits in whole 16-bit words and takes the smaller of that and the count plus
      // element 0. A 4-byte block with a count of 20 has 32 bits and gives 21.
      int64_t bits = int64_t(SizeOf(array.array.handle) / 2) * 16;
      key.held = int32_t(bits < int64_t(array.array.count) + 1 ? bits : int64_t(array.array.count) + 1);
    } else {
      key.held = ElementsInBlock(array, key.elementSize);
    }
  }
}

// The first key that tells the elements apart decides, its sign turned for a descending key.
// fromKey lets CompareEntries skip keys it already knows to be equal. A result of 0 means equal in
// the keys that could be compared.
int QSortMultiArray::Compare(int32_t a, int32_t b, int16_t fromKey) const {
  for (int16_t k = fromKey; k < fRequest.keyCount; ++k) {
    const Key& key = fKeys[k];
    // A key that does not hold both elements is skipped instead of read past its end, and the next
    // key decides.
    if (!key.handle || a >= key.held || b >= key.held) continue;
    const char* base = *key.handle + key.head;
    const char* x = base + int64_t(a) * key.elementSize;
    const char* y = base + int64_t(b) * key.elementSize;
    int order = 0;
    switch (key.tag) {
      case kLangRealArray: order = CompareNumbers<double>(x, y); break;
      case kLangIntegerArray: order = CompareNumbers<int16_t>(x, y); break;
      case kLangLongArray: order = CompareNumbers<int32_t>(x, y); break;
      case kLangDateArray: {
        // Compared field by field, year first, then month, then day, so the result does not depend
        // on how the fields lie in memory.
        LangDatePayload d, e;
        std::memcpy(&d, x, sizeof d);
        std::memcpy(&e, y, sizeof e);
        order = d.year != e.year ? (d.year > e.year) - (d.year < e.year)
                : d.month != e.month ? (d.month > e.month) - (d.month < e.month)
                                     : (d.day > e.day) - (d.day < e.day);
        break;
      }
      case kLangTextArray: {
        LangTextElement s, t;
        std::memcpy(&s, x, sizeof s);
        std::memcpy(&t, y, sizeof t);
        int32_t sl = s.text && s.length > 0 ? std::min(int32_t(s.length), SizeOf(s.text)) : 0;
        int32_t tl = t.text && t.length > 0 ? std::min(int32_t(t.length), SizeOf(t.text)) : 0;
        order = CompareBytes(sl ? reinterpret_cast<const uint8_t*>(*s.text) : nullptr, sl,
                             tl ? reinterpret_cast<const uint8_t*>(*t.text) : nullptr, tl);
        break;
      }
      case kLangStringArray: {
        int32_t sl = std::min(int32_t(uint8_t(x[0])), key.elementSize - 1);
        int32_t tl = std::min(int32_t(uint8_t(y[0])), key.elementSize - 1);
        order = CompareBytes(reinterpret_cast<const uint8_t*>(x + 1), sl, reinterpret_cast<const uint8_t*>(y + 1), tl);
        break;
      }
      case kLangBooleanArray: {
        // The packed bits are read through a temporary array value that borrows the key's handle;
        // its count is held - 1 because held includes element 0. False comes before true.
        LangValue array;
        array.tag = kLangBooleanArray;
        array.array = LangArrayPayload{key.held - 1, key.handle, 0};
        order = int(GetBooleanElement(array, a)) - int(GetBooleanElement(array, b));
        break;
      }
      // Other kinds, such as pictures and pointers, have no order here and leave the decision to
      // the next key.
      default: break;
    }
    if (order != 0) return key.ascending ? order : -order;
  }
  return 0;
}

// Sorts the element numbers in fIndex from first to last, both included; the arrays themselves are
// not touched until Reorder.
void QSortMultiArray::MergeSort(int32_t first, int32_t last) {
  if (first >= last) return;
  int32_t middle = first + (last - first) / 2;
  MergeSort(first, middle);
  MergeSort(middle + 1, last);
  // The blocks are looked up after the recursive calls, because those may yield.
  int32_t* index = reinterpret_cast<int32_t*>(*fIndex);
  int32_t* work = reinterpret_cast<int32_t*>(*fWork);
  if (Compare(index[middle], index[middle + 1]) > 0) {  // else the two runs are already in order
    std::memcpy(work + first, index + first, size_t(last - first + 1) * 4);
    // On a tie the left run's element is taken, since the right one must be strictly smaller to go
    // first. Equal elements therefore keep their former order.
    int32_t i = first, j = middle + 1, out = first;
    while (i <= middle && j <= last) index[out++] = Compare(work[j], work[i]) < 0 ? work[j++] : work[i++];
    while (i <= middle) index[out++] = work[i++];
    while (j <= last) index[out++] = work[j++];
  }
  // Only merges of more than 1000 elements offer to yield. With 1001 elements the whole merge
  // does, but its halves of 501 and 500 do not.
  if (last - first + 1 > kYieldAfterMerging) {
    YieldIfSliceOver();
    // Needed even if the slice was not over: whether another process ran is not known here, and
    // Compare relies on the handles and sizes in fKeys.
    LoadKeys();
  }
}

// An element with the leading bytes of its keys, written so that comparing them as big-endian
// numbers orders two elements as the keys do wherever the bytes differ: long and integer keys whole
// (their sign bit flipped, a descending key's bytes inverted), then the first characters of a text
// key in the system order as their primary forms, which that order compares before anything else
// (a text that ends is padded below every form). Elements whose bytes are equal are compared in full,
// except that a text of at most eight characters is held as it is too: the system order finds two
// texts equal only when they are the same bytes, so two such texts held the same are equal keys.
// The merges then read one block in order instead of each key's elements and texts where they lie.
struct QSortMultiArray::Entry {
  uint64_t high;
  uint64_t text;     // a short text key's bytes
  uint32_t low;      // the last byte: the short text's length, kNotShort for a longer one
  int32_t element;
};
// Eight bytes go into high and three into low, whose fourth byte holds the short text's length.
constexpr int kEntryKeyBytes = 11;
// Lies outside the lengths 0 to 8 that a short text can have, so it cannot be mistaken for one.
constexpr uint8_t kNotShort = 0xFF;
constexpr int32_t kShortText = 8;

// Returns false if no key can be packed or there is no memory for the entries. Neither is an error
// for the caller, since Sort then runs MergeSort on the element numbers.
bool QSortMultiArray::MakeEntries() {
  struct Part {
    const Key* key;
    int bytes;
  };
  Part parts[kEntryKeyBytes];
  int partCount = 0, used = 0;
  bool text = false;
  // Texts are compared in the system order unless the database's sort tables are in force.
  const bool systemOrder = !LanguageTextTables().sortTablesInForce;
  // Packs keys from the first one on and stops at the first that does not fit: a later key may
  // decide only when the earlier ones are equal, so none can be left out in between.
  for (int16_t k = 0; k < fRequest.keyCount && !text; ++k) {
    const Key& key = fKeys[k];
    // Each element from 0 to fCount gets an entry, so the key's block must hold them all.
    if (!key.handle || key.held < fCount + 1) break;
    int bytes = 0;
    // Long, integer and text keys take 4, 2 and the remaining 5 bytes. Numbers go in whole or not
    // at all: after two longs and an integer, 10 bytes are used and another integer would need 12.
    if (key.tag == kLangLongArray) bytes = 4;
    else if (key.tag == kLangIntegerArray) bytes = 2;
    else if (key.tag == kLangTextArray && systemOrder) bytes = kEntryKeyBytes - used, text = true;
    if (bytes == 0 || used + bytes > kEntryKeyBytes) break;
    parts[partCount++] = {&key, bytes};
    used += bytes;
    if (text) fAfterTextKey = int16_t(k + 1);
  }
  if (partCount == 0) return false;
  // Equal bytes prove equal keys only if each key went in whole. A text key never counts as whole,
  // because its tail or its exact characters may still differ.
  fEntriesDecide = !text && partCount == fRequest.keyCount;
  const int64_t size = (int64_t(fCount) + 1) * int64_t(sizeof(Entry));
  if (size > INT32_MAX) return false;
  fEntries = NewMemHandle(int32_t(size));
  fEntryWork = fEntries ? NewMemHandle(int32_t(size)) : nullptr;
  if (!fEntryWork) return false;
  // The primary form of each byte value is worked out once here, so building the entries needs
  // only a lookup per character.
  uint8_t primary[256];
  for (int c = 0; c < 256; ++c) primary[c] = uint8_t(c);
  TbNormalizeText(primary, 256);
  Entry* entries = reinterpret_cast<Entry*>(*fEntries);
  // Element 0 has an entry only so that positions and element numbers agree; the merge starts at
  // 1.
  for (int32_t e = 0; e <= fCount; ++e) {
    uint8_t bytes[kEntryKeyBytes] = {};
    uint64_t shortText = 0;
    uint8_t shortLength = kNotShort;
    int at = 0;
    for (int p = 0; p < partCount; ++p) {
      const Key& key = *parts[p].key;
      const char* x = *key.handle + key.head + int64_t(e) * key.elementSize;
      uint8_t* out = bytes + at;
      if (key.tag == kLangLongArray) {
        int32_t v;
        std::memcpy(&v, x, 4);
        // Flipping the sign bit puts negative numbers below positive ones when read as unsigned:
        // -1 becomes 7FFFFFFF and 0 becomes 80000000.
        const uint32_t u = uint32_t(v) ^ 0x80000000u;
        for (int i = 0; i < 4; ++i) out[i] = uint8_t(u >> (24 - 8 * i));
      } else if (key.tag == kLangIntegerArray) {
        int16_t v;
        std::memcpy(&v, x, 2);
        const uint16_t u = uint16_t(uint16_t(v) ^ 0x8000u);
        out[0] = uint8_t(u >> 8);
        out[1] = uint8_t(u);
      } else {
        LangTextElement t;
        std::memcpy(&t, x, sizeof t);
        const int32_t length = t.text && t.length > 0 ? std::min(int32_t(t.length), SizeOf(t.text)) : 0;
        const uint8_t* chars = length > 0 ? reinterpret_cast<const uint8_t*>(*t.text) : nullptr;
        for (int i = 0; i < parts[p].bytes && i < length; ++i) out[i] = primary[chars[i]];
        // The exact bytes are kept beside the primary forms, \"AB\" as 4142 with length 2. The
        // length is needed as well, since a text with a leading zero byte would pack to the same
        // number as one without it.
        if (length <= kShortText) {
          shortLength = uint8_t(length);
          for (int32_t i = 0; i < length; ++i) shortText = (shortText << 8) | chars[i];
        }
      }
      // Inverting reverses the order: 5 and 7 become 7FFFFFFA and 7FFFFFF8, so 7 comes first. The
      // short text's exact bytes stay as they are, because they serve to test equality, not order.
      if (!key.ascending)
        for (int i = 0; i < parts[p].bytes; ++i) out[i] = uint8_t(~out[i]);
      at += parts[p].bytes;
    }
    uint64_t high = 0;
    uint32_t low = 0;
    // The first key byte ends up highest in the number, so one comparison of high ranks eight key
    // bytes in order.
    for (int i = 0; i < 8; ++i) high = (high << 8) | bytes[i];
    for (int i = 8; i < kEntryKeyBytes; ++i) low = (low << 8) | bytes[i];
    low = (low << 8) | shortLength;
    entries[e] = Entry{high, shortText, low, e};
  }
  return true;
}

int QSortMultiArray::CompareEntries(const Entry& a, const Entry& b) const {
  if (a.high != b.high) return a.high < b.high ? -1 : 1;
  // The length byte at the end of low is no part of the order.
  if ((a.low ^ b.low) >> 8) return a.low < b.low ? -1 : 1;
  if (fEntriesDecide) return 0;
  // The key bytes are equal here, so the numbers packed before the text are equal too. Two
  // identical short texts then leave only the keys after the text to compare.
  const uint8_t shortLength = uint8_t(a.low);
  if (shortLength != kNotShort && uint8_t(b.low) == shortLength && a.text == b.text)
    return Compare(a.element, b.element, fAfterTextKey);
  // The texts may differ beyond the packed characters or in their exact form, so the comparison
  // starts over from the first key.
  return Compare(a.element, b.element);
}

// MergeSort over the entries, step for step: the same comparisons' signs give the same order.
void QSortMultiArray::MergeEntries(int32_t first, int32_t last) {
  if (first >= last) return;
  int32_t middle = first + (last - first) / 2;
  MergeEntries(first, middle);
  MergeEntries(middle + 1, last);
  Entry* entries = reinterpret_cast<Entry*>(*fEntries);
  Entry* work = reinterpret_cast<Entry*>(*fEntryWork);
  if (CompareEntries(entries[middle], entries[middle + 1]) > 0) {
    std::memcpy(work + first, entries + first, size_t(last - first + 1) * sizeof(Entry));
    int32_t i = first, j = middle + 1, out = first;
    while (i <= middle && j <= last) entries[out++] = CompareEntries(work[j], work[i]) < 0 ? work[j++] : work[i++];
    while (i <= middle) entries[out++] = work[i++];
    while (j <= last) entries[out++] = work[j++];
  }
  // LoadKeys refreshes what Compare reads; the packed entries keep the values they were built
  // with.
  if (last - first + 1 > kYieldAfterMerging) {
    YieldIfSliceOver();
    LoadKeys();
  }
}

// Moves elements 1 to fCount of each array in the request, not just the key arrays, which keeps
// their rows together. Element 0 and elements beyond fCount stay in place.
int16_t QSortMultiArray::Reorder() {
  const int32_t* order = reinterpret_cast<const int32_t*>(*fIndex);
  int32_t arrays = std::min(int32_t(fRequest.arrayCount), SizeOf(fRequest.arrays) / kStoredValueSize);
  for (int32_t a = 0; a < arrays; ++a) {
    LangValue array;
    ReadStoredValue(*fRequest.arrays + int64_t(a) * kStoredValueSize, array);
    // Arrays of these kinds, shorter ones and ones without a block are left as they are, and the
    // sort goes on with the next.
    if (!IsLangArrayType(array.tag) || array.tag == kLangLong8Array || array.tag == kLangBlobArray ||
        array.tag == kLangTimeArray || array.array.count < fCount || !array.array.handle) {
      continue;
    }
    bool booleans = array.tag == kLangBooleanArray;
    int32_t size = booleans ? 0 : ArrayElementSize(array);
    if (!booleans && (size <= 0 || ElementsInBlock(array, size) < fCount + 1)) continue;
    if (booleans && int64_t(SizeOf(array.array.handle)) * 8 < int64_t(fCount) + 1) continue;
    // The elements are read from a copy, because writing them in place would overwrite some before
    // they had been moved.
    TbHandle copy = nullptr;
    DuplicateMemHandle(array.array.handle, &copy);
    if (!copy) return LastMemError ? LastMemError : kNoMemory;
    LangValue source = array;
    source.array.handle = copy;
    if (booleans) {
      for (int32_t k = 1; k <= fCount; ++k) SetBooleanElement(array, k, GetBooleanElement(source, order[k]));
    } else {
      // Both blocks hold elements 0 to N at least (checked above): they are walked directly.
      char* to = ArrayElementAddress(array, 0);
      const char* from = ArrayElementAddress(source, 0);
      // order[k] is the element that comes to position k. For 30, 10, 20 the order is 2, 3, 1, so
      // position 1 receives element 2, the 10.
      for (int32_t k = 1; k <= fCount; ++k)
        std::memcpy(to + int64_t(k) * size, from + int64_t(order[k]) * size, size_t(size));
    }
    // Only the copied block is released. Text handles were moved as plain bytes, and since the
    // order names each element once, each is still held once by the array.
    DisposeMemHandle(copy);
  }
  return 0;
}

// Returns 0 both after a sort and when the request gives nothing to sort; other results are memory
// errors.
int16_t QSortMultiArray::Sort() {
  LastMemError = 0;
  if (fRequest.keyCount <= 0 || !fRequest.keys || !fRequest.arrays) return 0;
  LangValue first;
  int16_t firstIndex = fRequest.keys[0].array;
  if (firstIndex < 0 || firstIndex >= fRequest.arrayCount ||
      SizeOf(fRequest.arrays) < (int32_t(firstIndex) + 1) * kStoredValueSize) {
    return 0;
  }
  ReadStoredValue(*fRequest.arrays + int64_t(firstIndex) * kStoredValueSize, first);
  if (!IsLangArrayType(first.tag) || first.array.count < 0) return 0;
  // The first key's array sets how many elements are sorted, and the number is passed back through
  // the request.
  fCount = first.array.count;
  fRequest.elementCount = fCount;
  int64_t bytes = (int64_t(fCount) + 1) * 4;
  if (bytes > INT32_MAX) return kNoMemory;
  fIndex = NewMemHandle(int32_t(bytes));
  fWork = fIndex ? NewMemHandle(int32_t(bytes)) : nullptr;
  if (!fIndex || !fWork) return LastMemError ? LastMemError : kNoMemory;
  int32_t* index = reinterpret_cast<int32_t*>(*fIndex);
  // Starts as the identity, so elements with equal keys come out in their present order.
  for (int32_t i = 0; i <= fCount; ++i) index[i] = i;
  fKeys = new Key[size_t(fRequest.keyCount)];
  LoadKeys();
  // Both ways leave the sorted element numbers in fIndex, where Reorder expects them; the entries
  // are released before Reorder makes its copies.
  if (MakeEntries()) {
    MergeEntries(1, fCount);
    const Entry* entries = reinterpret_cast<const Entry*>(*fEntries);
    for (int32_t i = 0; i <= fCount; ++i) index[i] = entries[i].element;
    DisposeMemHandleRef(&fEntries);
    DisposeMemHandleRef(&fEntryWork);
  } else {
    DisposeMemHandleRef(&fEntries);
    MergeSort(1, fCount);
  }
  return Reorder();
}

int16_t SortArrays(ArraySortRequest& request) {
  QSortMultiArray sort(request);
  return sort.Sort();
}

int16_t SortOneArray(LangValue& array, int16_t direction) {
  // Tags outside this range return 0, as if sorted, and the value is left alone.
  if (array.tag < kLang2DArray || array.tag > kLangBooleanArray) return 0;
  TbHandle arrays = NewMemHandle(kStoredValueSize);
  if (!arrays) return LastMemError ? LastMemError : kNoMemory;
  // Wraps the one array in a request of its own. Nothing is read back afterwards, because Reorder
  // writes into the array's existing block and never replaces its handle.
  WriteStoredValue(array, *arrays);
  ArraySortKey key{0, direction};
  ArraySortRequest request;
  request.arrayCount = 1;
  request.arrays = arrays;
  request.keyCount = 1;
  request.keys = &key;
  int16_t error = SortArrays(request);
  DisposeMemHandle(arrays);
  return error;
}
