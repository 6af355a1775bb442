// ValueDisplayTexts: every element access is bounded by what the value's handle holds, since the
// tools show values of stopped processes, whatever state their arrays are in. Texts of words come
// from the string lists so that a translated program shows its own words.
#include "language/core/ValueDisplayTexts.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "language/core/ArrayElements.h"
#include "language/core/RealTextConversion.h"
#include "language/core/StructureCache.h"
#include "language/core/TableDescriptors.h"
#include "language/core/ValueTexts.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "toolbox/dialogs/ToolboxBridge.h"
#include "toolbox/values/ArrayLayouts.h"
#include "toolbox/values/DateTexts.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/TimeTexts.h"

namespace {

// Turns language values into Pascal strings for display and typed text back into values.
// ValueToText sends arrays to ElementText and other values to ScalarText, which also serves the
// single elements; the text is built as a std::string and cut to the caller's maximum at the very
// end. TextToValue goes the other way through StoreWhole, StoreElement or StoreBytes, and an
// element outside the value is ignored. Numbers and Booleans that cannot be parsed leave the old
// content in place. The module keeps no state between calls, but its words and symbols come from
// the program's string lists.
constexpr int16_t kSymbolsList = 104, kMoreSymbolsList = 404;
constexpr int16_t kTableOpenItem = 2, kTableCloseItem = 3, kPathSeparatorItem = 6, kOpenParenthesisItem = 7,
                  kCloseParenthesisItem = 8, kPointerArrowItem = 8;
constexpr uint8_t kSpacer = 0xCA;  // the non-breaking space of the Macintosh set
constexpr int32_t kKilobyteThreshold = 10240;
// The most characters a short string takes, used both when text is stored in one and when its
// capacity is reported.
constexpr int32_t kLongestFixedString = 80;

std::string Item(int16_t list, int16_t item) {
  unsigned char s[256];
  TbGetIndString(s, list, item);
  return std::string(reinterpret_cast<const char*>(s + 1), s[0]);
}

std::string FromP(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

// Writes at most maximum + 1 bytes, the length byte first and no terminator. The maximum is forced
// into 0 to 255, as the length must fit one byte: a text of 10 characters with a maximum of 4
// keeps its first 4, and a negative maximum gives an empty string.
void ToP(const std::string& s, unsigned char* out, int16_t maximum) {
  const size_t most = size_t(std::clamp<int16_t>(maximum, 0, 255));
  out[0] = uint8_t(std::min(s.size(), most));
  std::memcpy(out + 1, s.data(), out[0]);
}

std::string Hexadecimal(uint32_t n) {
  char digits[16];
  // Four digits up to 0xFFFF and eight above: 255 becomes 0x00FF and 65536 becomes 0x00010000.
  std::snprintf(digits, sizeof digits, n > 0xFFFF ? "0x%08X" : "0x%04X", n);
  return digits;
}

std::string Whole(int64_t n, bool hexadecimal) {
  // The hexadecimal form shows the low 32 bits, so -1 becomes 0xFFFFFFFF.
  return hexadecimal ? Hexadecimal(uint32_t(n)) : std::to_string(n);
}

std::string RealText(double real) {
  unsigned char text[256];
  RealToText(real, text, false);
  return FromP(text);
}

std::string BooleanText(bool on) { return Item(kFixedWordsList, on ? kFixedWordTrue : kFixedWordFalse); }

std::string ByteSizeText(int32_t size) {
  unsigned char text[256];
  FormatByteSize(size, text);
  return FromP(text);
}

// The smaller of the recorded size and the handle's real size, so that an index below it lies
// inside the handle: a recorded 100 over a handle of 60 bytes gives 60.
int32_t BlockSize(const LangValue& value) {
  if (!value.sized.handle) return 0;
  return std::min(int32_t(value.sized.size), TbGetHandleSize(value.sized.handle));  // a copy: the value is packed
}

std::string CharactersOf(const LangValue& value) {
  const uint8_t* chars = nullptr;
  int32_t length = 0;
  if (!LangValueText(value, &chars, &length) || !chars || length <= 0) return {};
  // 255 characters are enough, since the result ends in a Pascal string.
  return std::string(reinterpret_cast<const char*>(chars), size_t(std::min(length, 255)));
}

// A scalar value (or an element read as one) as text.
std::string ScalarText(const LangValue& value, int32_t element, bool hexadecimal) {
  switch (value.tag) {
    case kLangReal: return RealText(value.real);
    case kLangShortString:
    case kLangText:
    case kLangFixedString: return CharactersOf(value);
    case kLangCompound:
    case kLangPicture:
    case kLangBlob: {
      if (value.tag == kLangCompound) {
        // The old handle kind: its handle's bytes.
        const int32_t size = value.compound ? TbGetHandleSize(value.compound) : 0;
        // A negative element asks for the size as text; from 0 on it picks one byte, and past the
        // end the text is empty.
        if (element < 0) return ByteSizeText(size);
        return element < size ? Whole(uint8_t((*value.compound)[element]), hexadecimal) : std::string();
      }
      const int32_t size = BlockSize(value);
      if (element < 0) return ByteSizeText(value.tag == kLangBlob ? size : value.sized.size);
      // Read as unsigned, so a byte with all bits set shows as 255 and not as -1.
      return element < size ? Whole(uint8_t((*value.sized.handle)[element]), hexadecimal) : std::string();
    }
    case kLangDate: {
      unsigned char text[256];
      FormatDate(DateRec{value.date.day, value.date.month, value.date.year}, text, 0);
      return FromP(text);
    }
    case kLangUndefined: return Item(kFixedWordsList, kFixedWordUndefined);
    case kLangBoolean: return BooleanText(value.boolean != 0);
    case kLangInteger: return Whole(value.integer, false);
    case kLangLong: return Whole(value.longValue, hexadecimal);
    case kLangLong8: return std::to_string(value.long8);
    case kLangTime: {
      unsigned char text[256];
      FormatTime(value.longValue, text, 0);
      return FromP(text);
    }
    case kLangPointer: {
      unsigned char text[256];
      PointerToText(value, text);
      return FromP(text);
    }
    default: return {};
  }
}

std::string ElementText(const LangValue& array, int32_t element, bool hexadecimal) {
  // Elements run from 0 to the count inclusive, as element zero exists beside the counted ones: a
  // count of 3 allows 0 to 3.
  if (element < 0 || element > array.array.count || !array.array.handle) return {};
  // Boolean elements have their own bounds test and reader, so they are dealt with before the
  // general address test.
  if (array.tag == kLangBooleanArray) {
    if (!BooleanWordAddress(array, element)) return {};
    return BooleanText(GetBooleanElement(array, element));
  }
  // A row of a two-dimensional array is itself an array and has no text here.
  if (array.tag == kLang2DArray || !ArrayElementAddress(array, element)) return {};
  LangValue e;
  GetArrayElement(array, element, -1, false, e);
  if (e.tag == kLangPointer) {
    // A pointer element is a record in place; its text is made from a copy of it.
    LangValue pointer;
    GetArrayElement(array, element, -1, true, pointer);
    std::string text = ScalarText(pointer, -1, false);
    DisposeValue(pointer);
    return text;
  }
  const bool integerElements = array.tag == kLangIntegerArray || array.tag == kLangLongArray;
  // With -1 as the element, a picture or BLOB element appears as its size instead of one of its
  // bytes.
  return ScalarText(e, -1, hexadecimal && integerElements);
}

// Replaces each control character by one space, so line ends and tabs cannot break up a one-line
// display and the length stays the same.
std::string Displayable(std::string text) {
  for (char& c : text)
    if (uint8_t(c) < 32) c = ' ';
  return text;
}

std::string CountText(const LangValue& array) {
  return std::to_string(std::max(int32_t(array.array.count), 0)) + Item(kToolTextsList, kToolTextElements);
}

// Reads leading spaces, one sign and an optional 0x, then digits up to the first other character;
// the rest is ignored. "12abc" gives 12 and "-0x1F" gives -31. Without a digit, as in "abc" or a
// bare "0x", it answers false and leaves out untouched.
bool ParseLong(const std::string& text, int64_t* out) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int base = 10;
  if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  int64_t n = 0;
  bool any = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    int d = c >= '0' && c <= '9' ? c - '0' : base == 16 && c >= 'a' && c <= 'f' ? c - 'a' + 10
            : base == 16 && c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (d < 0) break;
    if (n < (int64_t(1) << 40)) n = n * base + d;
    any = true;
  }
  if (!any) return false;
  *out = negative ? -n : n;
  return true;
}

// Tries the program's own words for true and false first, whatever their case, and then a number,
// where anything but 0 is true. Text that is neither gives false as the result and leaves out
// alone.
bool ParseBoolean(const std::string& text, bool* out) {
  const std::string trueWord = Item(kFixedWordsList, kFixedWordTrue);
  const std::string falseWord = Item(kFixedWordsList, kFixedWordFalse);
  const auto same = [](const std::string& a, const std::string& b) {
    // An empty list entry matches nothing; otherwise empty input would count as that word.
    return !b.empty() && a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return std::tolower(uint8_t(x)) == std::tolower(uint8_t(y)); });
  };
  int64_t n = 0;
  if (same(text, trueWord)) *out = true;
  else if (same(text, falseWord)) *out = false;
  else if (ParseLong(text, &n)) *out = n != 0;
  else return false;
  return true;
}

double ParseReal(const unsigned char* text) {
  // Stays 0 if the conversion writes nothing.
  double real = 0;
  TextToReal(text, &real, false);
  return real;
}

// Copies bytes, so the address needs no alignment. The type of v decides how many bytes are
// written, which is why callers cast to the exact width of the element.
template <typename T>
void Store(char* at, T v) {
  std::memcpy(at, &v, sizeof v);
}

// Overwrites one existing byte, counted from 0, and never enlarges the block. Numbers outside 0 to
// 255 are refused rather than cut.
void StoreBytes(TbHandle handle, int32_t size, int32_t element, const std::string& text) {
  int64_t n = 0;
  if (!handle || element < 0 || element >= size || !ParseLong(text, &n) || n < 0 || n > 255) return;
  (*handle)[element] = char(uint8_t(n));
}

// One element of an array of one dimension.
void StoreElement(const unsigned char* ptext, LangValue& array, int32_t element) {
  const std::string text = FromP(ptext);
  // Here the text is the number of the element to select, not content; 0 to the count is accepted
  // and the block is not touched.
  if (element == kCurrentElement) {
    int64_t n = 0;
    if (ParseLong(text, &n) && n >= 0 && n <= array.array.count) array.array.current = int16_t(n);
    return;
  }
  if (element < 0 || element > array.array.count || !array.array.handle) return;
  if (array.tag == kLangBooleanArray) {
    bool on = false;
    if (BooleanWordAddress(array, element) && ParseBoolean(text, &on)) SetBooleanElement(array, element, on);
    return;
  }
  char* at = ArrayElementAddress(array, element);
  if (!at) return;
  int64_t n = 0;
  switch (array.tag) {
    // Reals, times and dates are stored without a test of whether the text made sense, unlike the
    // whole numbers below.
    case kLangRealArray: Store(at, ParseReal(ptext)); return;
    case kLangIntegerArray:
      if (ParseLong(text, &n)) Store(at, int16_t(n));
      return;
    case kLangLongArray:
      if (ParseLong(text, &n)) Store(at, int32_t(n));
      return;
    case kLangLong8Array:
      if (ParseLong(text, &n)) Store(at, int64_t(n));
      return;
    case kLangTimeArray: {
      int32_t seconds = 0;
      PStringToTime(ptext, &seconds);
      Store(at, seconds);
      return;
    }
    case kLangDateArray: {
      DateRec date{};
      PStringToDate(ptext, &date);
      Store(at, LangDatePayload{date.day, date.month, date.year});
      return;
    }
    case kLangTextArray: {
      // The new handle is made before the old one is released, so a lack of memory leaves the
      // element's old text intact.
      TbHandle h = NewMemHandle(int32_t(text.size()));
      if (!h) return;
      if (!text.empty()) std::memcpy(*h, text.data(), text.size());
      LangTextElement old;
      std::memcpy(&old, at, sizeof old);
      if (old.text) DisposeMemHandle(old.text);
      Store(at, LangTextElement{int16_t(text.size()), h});
      return;
    }
    case kLangStringArray: {
      const int32_t size = ArrayElementSize(array);
      if (size < 1) return;
      // One byte of the element is its length: an element of 21 bytes takes at most 20 characters,
      // and longer text is cut.
      const size_t n2 = std::min<size_t>(text.size(), size_t(size - 1));
      at[0] = char(n2);
      std::memcpy(at + 1, text.data(), n2);
      return;
    }
    default: return;
  }
}

void StoreWhole(const unsigned char* ptext, LangValue& value) {
  const std::string text = FromP(ptext);
  int64_t n = 0;
  switch (value.tag) {
    case kLangShortString: {
      const size_t length = std::min<size_t>(text.size(), kLongestFixedString);
      value.string[0] = uint8_t(length);
      std::memcpy(value.string + 1, text.data(), length);
      return;
    }
    case kLangFixedString: {
      // The capacity recorded in the value bounds the write; a negative one counts as 0 and stores
      // an empty string.
      const size_t length = std::min<size_t>(text.size(), size_t(std::clamp<int16_t>(value.fixed.capacity, 0, 255)));
      value.fixed.string[0] = uint8_t(length);
      std::memcpy(value.fixed.string + 1, text.data(), length);
      return;
    }
    case kLangReal: value.real = ParseReal(ptext); return;
    case kLangText: {
      // The value's own handle is reused where there is one, and a new one is made only for a text
      // without a handle.
      TbHandle h = value.text.handle ? value.text.handle : NewMemHandle(0);
      if (!h || SetMemHandleSizeQuiet(h, int32_t(text.size())) != 0) {
        // Releases only a handle made just above. The value still owns its old one, and its length
        // has not changed yet.
        if (h && h != value.text.handle) DisposeMemHandle(h);
        return;
      }
      if (!text.empty()) std::memcpy(*h, text.data(), text.size());
      value.text.handle = h;
      value.text.length = int16_t(text.size());
      return;
    }
    case kLangDate: {
      DateRec date{};
      PStringToDate(ptext, &date);
      value.date = LangDatePayload{date.day, date.month, date.year};
      return;
    }
    case kLangBoolean: {
      bool on = false;
      // Unrecognised text leaves the Boolean as it was.
      if (ParseBoolean(text, &on)) value.boolean = on ? 1 : 0;
      return;
    }
    case kLangInteger:
      if (ParseLong(text, &n)) value.integer = int16_t(n);
      return;
    case kLangLong:
      if (ParseLong(text, &n)) value.longValue = int32_t(n);
      return;
    case kLangLong8:
      if (ParseLong(text, &n)) value.long8 = n;
      return;
    case kLangTime: PStringToTime(ptext, &value.longValue); return;
    default: return;
  }
}

}  // namespace

void PointerToText(const LangValue& pointer, unsigned char* text) {
  text[0] = 0;
  // A wrong tag, a null handle or a block too short for a record gives "Nil", so the copy below
  // cannot read past the handle.
  if (pointer.tag != kLangPointer || !pointer.pointer || TbGetHandleSize(pointer.pointer) < kPointerRecordSize) {
    ToP("Nil", text, 255);
    return;
  }
  PointerRecord record;
  std::memcpy(&record, *pointer.pointer, sizeof record);
  std::string out = Item(kMoreSymbolsList, kPointerArrowItem);
  if (record.kind == kPointerKindVariable) {
    // Takes at most 31 characters, whatever the record's length byte says.
    out += std::string(reinterpret_cast<const char*>(record.name + 1), std::min<uint8_t>(record.name[0], 31));
  } else {
    unsigned char name[256];
    StructureTableName(record.field.table, name);
    out += Item(kSymbolsList, kTableOpenItem) + FromP(name) + Item(kSymbolsList, kTableCloseItem);
    TbHandle descriptor = TableDescriptor(record.field.table);
    // Bounds the path length from the record before it is used as an index.
    const int16_t steps = std::clamp<int16_t>(record.field.pathLength, 0, 13);
    // Each step names a field in the current descriptor and then descends into its subtable. A
    // path of two fields followed by a final field gives two names with a separator after each,
    // then the last name without one. A null descriptor ends the walk and also leaves out the
    // final field.
    for (int16_t i = 0; i < steps && descriptor; ++i) {
      DescriptorFieldName(descriptor, record.field.path[i], name);
      out += FromP(name) + Item(kSymbolsList, kPathSeparatorItem);
      descriptor = DescriptorSubtable(descriptor, record.field.path[i]);
    }
    if (record.field.field > 0 && descriptor) {
      DescriptorFieldName(descriptor, record.field.field, name);
      out += FromP(name);
    }
  }
  ToP(out, text, 255);
}

void ValueToText(const LangValue& value, int32_t element, unsigned char* text, int16_t maximum, uint16_t flags) {
  const bool hexadecimal = (flags & kValueTextHexadecimal) != 0;
  std::string out;
  if (IsLangArrayType(value.tag)) {
    // Tested before the negative elements, so that a request for the selected element is not
    // answered with the count.
    if (element == kCurrentElement) {
      out = std::to_string(value.array.current);
    } else if (element < 0) {
      out = (flags & kValueTextCurrentOfCount)
                ? std::to_string(value.array.current) + char(kSpacer) + Item(kSymbolsList, kOpenParenthesisItem) +
                      CountText(value) + Item(kSymbolsList, kCloseParenthesisItem)
                : CountText(value);
    } else {
      out = ElementText(value, element, hexadecimal);
    }
  } else {
    out = ScalarText(value, element, hexadecimal);
  }
  // Cleans the value's text only; the kind added below stays as it comes from the lists.
  if (!(flags & kValueTextRaw)) out = Displayable(out);
  if (flags & kValueTextWithKind) {
    unsigned char kind[256];
    int16_t size = 0;
    ValueCapacity(value, &size);
    KindName(value.tag, size, kind, 255);
    if (kind[0] > 0) out += Item(kToolTextsList, kToolTextKindSeparator) + FromP(kind);
  }
  // The cut comes last, so when space is short the kind at the end is lost before the value.
  ToP(out, text, maximum);
}

// In a two-dimensional array element names the row and second the element in it; for the other
// values second is ignored. Values that are neither arrays nor blocks of bytes are changed only
// when element is kWholeValue.
void TextToValue(const unsigned char* text, LangValue& value, int32_t element, int32_t second) {
  if (value.tag == kLang2DArray) {
    if (element < 0 || element > value.array.count) return;
    char* at = ArrayElementAddress(value, element);
    if (!at) return;
    LangValue row;
    ReadStoredValue(at, row);
    // The row must be an array of one dimension; an undefined row is left alone.
    if (!IsLangArrayType(row.tag) || row.tag == kLang2DArray) return;
    StoreElement(text, row, second);
    // StoreElement worked on a local copy of the row, so a newly selected element would be lost
    // without this. The row shares its handle with the array and is not disposed.
    WriteStoredValue(row, at);
    return;
  }
  if (IsLangArrayType(value.tag)) {
    StoreElement(text, value, element);
  } else if (value.tag == kLangBlob || value.tag == kLangPicture) {
    StoreBytes(value.sized.handle, BlockSize(value), element, FromP(text));
  } else if (value.tag == kLangCompound) {
    StoreBytes(value.compound, value.compound ? TbGetHandleSize(value.compound) : 0, element, FromP(text));
  } else if (element == kWholeValue) {
    StoreWhole(text, value);
  }
}

void KindName(uint8_t kind, int16_t size, unsigned char* text, int16_t maximum) {
  struct Name {
    uint8_t kind;
    int16_t list;
    int16_t item;
  };
  // In each entry list 0 means that item is a command number; otherwise the two name a string in a
  // list. Some kinds share one name.
  static constexpr Name kNames[] = {
      {0, kKindNamesList, 19},   {24, kKindNamesList, 19},  {1, kKindNamesList, 20},   {28, kKindNamesList, 20},
      {2, kKindNamesList, 22},   {3, kKindNamesList, 23},   {10, kKindNamesList, 23},  {4, kKindNamesList, 21},
      {6, kKindNamesList, 38},   {7, kKindNamesList, 24},   {8, kKindNamesList, 33},   {9, kKindNamesList, 34},
      {11, kKindNamesList, 37},  {25, kKindNamesList, 40},  {30, kKindNamesList, 41},  {14, 0, 219},
      {29, 0, 219},              {15, 0, 220},              {16, 0, 221},              {26, 0, 221},
      {17, 0, 224},              {18, 0, 222},              {19, 0, 279},              {31, 0, 279},
      {20, 0, 280},              {21, 0, 218},              {22, 0, 223},
  };
  std::string out;
  if (kind == kLangPointer) out = Item(kToolTextsList, kToolTextPointerKind);
  for (const Name& n : kNames) {
    if (n.kind != kind) continue;
    if (n.list != 0) {
      out = Item(n.list, n.item);
    } else {
      // Arrays by the name of their declaration command.
      unsigned char name[256];
      GetCommandName(name, n.item);
      out = FromP(name);
    }
  }
  // Only the string kinds show their size, and a kind without a name gets neither name nor size.
  if (!out.empty() && (kind == kLangShortString || kind == kLangStringArray || kind == kLangFixedString))
    out += Item(kSymbolsList, kOpenParenthesisItem) + std::to_string(size) + Item(kSymbolsList, kCloseParenthesisItem);
  ToP(out, text, maximum);
}

// Gives the characters a string can hold, or 0 for kinds without such a limit, and returns the
// tag. For a string array the length byte is taken off, so elements of 21 bytes give 20.
uint8_t ValueCapacity(const LangValue& value, int16_t* size) {
  *size = 0;
  if (value.tag == kLangFixedString) *size = value.fixed.capacity;
  else if (value.tag == kLangShortString) *size = int16_t(kLongestFixedString);
  else if (value.tag == kLangStringArray) *size = int16_t(std::max(ArrayElementSize(value) - 1, 0));
  return value.tag;
}

void FormatByteSize(int32_t size, unsigned char* text) {
  // Sizes below 10240 appear in bytes, larger ones in whole kilobytes rounded down: 10239 stays in
  // bytes, while 11000 shows 10 kilobytes.
  const std::string out = size < kKilobyteThreshold
                              ? std::to_string(size) + Item(kToolTextsList, kToolTextBytes)
                              : std::to_string(size / 1024) + Item(kToolTextsList, kToolTextKilobytes);
  ToP(out, text, 255);
}

int32_t Percent(int32_t part, int32_t whole, unsigned char* text) {
  // The product is made in 64 bits, as a part above some 21 million times 100 would overflow 32.
  // The result is cut toward zero, so 2 of 3 gives 66, and a whole of 0 gives 0 instead of a
  // division by zero.
  const int32_t percent = whole == 0 ? 0 : int32_t(int64_t(part) * 100 / whole);
  if (text) ToP(std::to_string(percent), text, 255);
  return percent;
}
