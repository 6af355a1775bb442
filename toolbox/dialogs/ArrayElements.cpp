// The element operations work on the bytes of the array's block through ArrayElementAddress, which is
// bounded by what the block really holds; growing and shrinking go through the engine bridge's resize so
// that both agree on the block's size for each type.
#include "toolbox/dialogs/ArrayElements.h"

#include <algorithm>
#include <cstring>

#include "platform/porting/TbMemory.h"
#include "toolbox/system/NameComparison.h"
#include "toolbox/values/ArrayLayouts.h"
#include "toolbox/values/RealHelpers.h"
#include "toolbox/values/ScalarConversions.h"
#include "toolbox/values/VEngine.h"

namespace {

constexpr int32_t kLongTextLimit = 32000;  // the longest text the language holds
// The largest count that the one-byte length in front of a string can hold.
constexpr int32_t kShortTextLimit = 255;

template <typename T>
T Read(const char* at) {
  // Copying through memcpy asks nothing of the alignment of the address, which a cast to T would.
  T value;
  std::memcpy(&value, at, sizeof(T));
  return value;
}

template <typename T>
void Write(char* at, const T& value) {
  std::memcpy(at, &value, sizeof(T));
}

// Element index (lowest to n) of an array of that tag, null otherwise. Lists and menus show elements
// from 1; the call-back's element selectors reach the zero element too.
char* ElementOf(const LangValue& value, uint8_t tag, int32_t index, int32_t lowest = 1) {
  // The tag is tested first, so the array fields are looked at only in a value of the expected
  // type.
  if (value.tag != tag || index < lowest || index > value.array.count) return nullptr;
  return ArrayElementAddress(value, index);
}

bool IsTextKind(uint8_t tag) { return tag == kLangTextArray || tag == kLangStringArray; }

// A new handle holding the characters, null when there are none or no memory.
TbHandle CharactersHandle(const uint8_t* chars, int32_t length) {
  // No characters means no handle at all, not an empty one; StoreCharacters then records a length
  // of 0 beside the null.
  if (length <= 0) return nullptr;
  TbHandle h = TbNewHandle(length);
  if (h) std::memcpy(*h, chars, size_t(length));
  return h;
}

// The characters a text element or string element holds, bounded by its block.
void ElementCharacters(const LangValue& value, int32_t index, const uint8_t** chars, int32_t* length,
                       int32_t lowest = 1) {
  *chars = nullptr;
  *length = 0;
  // The pointer handed back leads into the array's own block or the element's text handle. Nothing
  // is copied for the caller, who must not free it or keep it past a change to the array.
  if (!IsTextKind(value.tag) || index < lowest || index > value.array.count) return;
  const char* at = ArrayElementAddress(value, index);
  if (!at) return;
  // A string element is a length byte followed by its characters. In an element of 10 bytes at
  // most 9 are taken, even if the length byte says more.
  if (value.tag == kLangStringArray) {
    *chars = reinterpret_cast<const uint8_t*>(at + 1);
    *length = std::min<int32_t>(uint8_t(at[0]), ArrayElementSize(value) - 1);
    return;
  }
  const LangTextElement element = Read<LangTextElement>(at);
  // A text element holds a handle and a length. The smaller of that length and the handle's real
  // size counts, so a mismatch between the two never leads to a read past the handle.
  if (!element.text || element.length <= 0) return;
  *chars = reinterpret_cast<const uint8_t*>(*element.text);
  *length = std::min<int32_t>(element.length, TbGetHandleSize(element.text));
}

// Stores the characters into element index: a text element gets a new handle (the old one freed), a
// string element the characters cut to its width less one. Element 0 is written too: it holds the
// text a pop-up shows when none of its elements is chosen.
void StoreCharacters(LangValue& value, int32_t index, const uint8_t* chars, int32_t length) {
  if (!IsTextKind(value.tag) || index < 0 || index > value.array.count || !ArrayElementAddress(value, index))
    return;
  if (value.tag == kLangStringArray) {
    const int32_t width = ArrayElementSize(value);
    // With a width of 10, a text of 14 characters keeps 9, because one byte goes to the length.
    // With a width of 300 it could keep 299, but the length byte stops it at 255.
    const int32_t kept = std::clamp<int32_t>(std::min(length, width - 1), 0, kShortTextLimit);
    char* at = ArrayElementAddress(value, index);
    at[0] = char(kept);
    // The bytes after the new characters keep what they held before; the length byte alone tells
    // where the text ends.
    if (kept) std::memcpy(at + 1, chars, size_t(kept));
    return;
  }
  // A text of 40000 characters is cut to 32000. The limit also keeps the length within the 16-bit
  // field it is stored in.
  const int32_t kept = std::clamp<int32_t>(length, 0, kLongTextLimit);
  TbHandle text = CharactersHandle(chars, kept);
  // The block is read again after the new handle was made: making it may move memory.
  char* at = ArrayElementAddress(value, index);
  LangTextElement element = Read<LangTextElement>(at);
  // The element owns its text handle, so the old one has to be released here or it would leak.
  if (element.text) TbDisposeHandle(element.text);
  element.text = text;
  // The length is 0 whenever the handle is null, whether the text was empty or memory ran out. In
  // both cases the element's former text is gone.
  element.length = int16_t(text ? kept : 0);
  Write(at, element);
}

// One more element, zero, at the end; false (array unchanged) without memory.
bool Grow(LangValue& value) {
  // One more than INT32_MAX would overflow the count.
  if (value.array.count == INT32_MAX) return false;
  // On success the count in the value already includes the new element, so the append functions
  // use it directly as the index to store at.
  return VEngine::ResizeArray(value, value.array.count + 1);
}

TbHandle CopyOf(TbHandle h) {
  if (!h) return nullptr;
  // TbHandToHand replaces the handle in the variable it is given with the duplicate. Working on a
  // local variable leaves the caller's handle as it was.
  TbHandle copy = h;
  return TbHandToHand(&copy) == 0 ? copy : nullptr;
}

bool IsNumberKind(uint8_t tag) { return tag == kLangRealArray || tag == kLangIntegerArray || tag == kLangLongArray; }

void StoreNumber(LangValue& value, int32_t index, double number) {
  if (!IsNumberKind(value.tag) || index < 0 || index > value.array.count) return;
  char* at = ArrayElementAddress(value, index);
  if (!at) return;
  // The number takes the array's own type: 3.7 stays 3.7 in a real array and is stored as 3 in an
  // integer or long array.
  if (value.tag == kLangRealArray) Write(at, number);
  else if (value.tag == kLangIntegerArray) Write(at, TruncateRealToWord(number));
  else Write(at, TruncateRealToLong(number));
}

double NumberAt(const LangValue& value, int32_t index, int32_t lowest = 1) {
  // A wrong type or an index out of range answers 0, which a caller can't tell from a stored 0.
  // The index is compared with lowest, so only callers that pass 0 reach the zero element.
  if (!IsNumberKind(value.tag) || index < lowest || index > value.array.count) return 0;
  const char* at = ArrayElementAddress(value, index);
  if (!at) return 0;
  // A double holds each 16-bit and 32-bit integer exactly, so one return type serves all three
  // arrays without loss.
  if (value.tag == kLangRealArray) return Read<double>(at);
  if (value.tag == kLangIntegerArray) return Read<int16_t>(at);
  return Read<int32_t>(at);
}

// The numeric search shared by the three finds: each element read as the array's type, the number
// converted to it (a real truncated for integer and long arrays).
int32_t FindNumber(const LangValue& value, double number, int32_t start) {
  if (!IsNumberKind(value.tag) || value.array.count < start) return -1;
  // The number is converted once, before the loop, the same way StoreNumber converts on writing. A
  // search for 3.7 in a long array therefore finds an element of 3, while a real array needs 3.7
  // itself.
  const double wanted = value.tag == kLangRealArray      ? number
                        : value.tag == kLangIntegerArray ? double(TruncateRealToWord(number))
                                                         : double(TruncateRealToLong(number));
  // A start of 0 or less begins at 1, so the zero element is never the answer.
  for (int32_t i = std::max(start, 1); i <= value.array.count; ++i)
    if (NumberAt(value, i) == wanted) return i;
  return -1;
}

}  // namespace

bool InitArrayOfType(LangValue& value, uint8_t type, int16_t width) {
  // The array types are consecutive tags, so two comparisons cover them all.
  if (type < kLangRealArray || type > kLangBooleanArray) return false;
  // A string element needs its length byte and room for at least one character.
  if (type == kLangStringArray && width < 2) return false;
  // The checks above come before this release, so a refused type or width leaves the value
  // untouched. A memory failure further down does not: the old contents are gone by then.
  DisposeValue(value);
  // The new array is built aside and assigned only when its block exists, so the value never ends
  // up as an array without one.
  LangValue fresh;
  fresh.tag = type;
  fresh.array.count = 0;
  fresh.array.current = 0;
  fresh.array.handle = nullptr;
  // ResizeArray is given no width, so a string array's first block is made here, cleared, with the
  // width written at its very start. The other types get their block from ResizeArray with a count
  // of 0.
  if (type == kLangStringArray) {
    fresh.array.handle = TbNewHandleClear(int32_t(ArrayBlockSize(type, 0, width)));
    if (!fresh.array.handle) return false;
    Write(*fresh.array.handle, width);
  } else if (!VEngine::ResizeArray(fresh, 0)) {
    return false;
  }
  value = fresh;
  return true;
}

// The width matters to string arrays only; the makers of the other types pass 0.
bool InitTextArray(LangValue& value) { return InitArrayOfType(value, kLangTextArray, 0); }
bool InitLongArray(LangValue& value) { return InitArrayOfType(value, kLangLongArray, 0); }
bool InitRealArray(LangValue& value) { return InitArrayOfType(value, kLangRealArray, 0); }
bool InitIntegerArray(LangValue& value) { return InitArrayOfType(value, kLangIntegerArray, 0); }
bool InitDateArray(LangValue& value) { return InitArrayOfType(value, kLangDateArray, 0); }
bool InitPictureArray(LangValue& value) { return InitArrayOfType(value, kLangPictureArray, 0); }
bool InitPointerArray(LangValue& value) { return InitArrayOfType(value, kLangPointerArray, 0); }
bool InitStringArray(LangValue& value, int16_t width) { return InitArrayOfType(value, kLangStringArray, width); }
bool InitBooleanArray(LangValue& value) { return InitArrayOfType(value, kLangBooleanArray, 0); }

void PrepareTextArray(LangValue& value) {
  // Emptying by a resize keeps the array's type, so a string array stays one. If the resize fails,
  // the value is rebuilt as a text array instead, even when it was a string array.
  if (IsTextKind(value.tag) && VEngine::ResizeArray(value, 0)) {
    value.array.current = 0;
    return;
  }
  InitTextArray(value);
}

void PrepareNumberArray(LangValue& value) {
  // A real or integer array keeps its type here, and numbers appended afterwards are converted to
  // that type.
  if (IsNumberKind(value.tag) && VEngine::ResizeArray(value, 0)) {
    value.array.current = 0;
    return;
  }
  InitLongArray(value);
}

bool AppendTextToArray(LangValue& value, const unsigned char* text) {
  // The type is tested before growing, so a value that can't take the text is not lengthened. The
  // other append functions keep the same order.
  if (!IsTextKind(value.tag) || !Grow(value)) return false;
  // A null text appends an empty element. The answer true means that the element was added; its
  // text can still be empty if no handle could be made for it.
  StoreCharacters(value, value.array.count, text ? text + 1 : nullptr, text ? text[0] : 0);
  return true;
}

bool AppendTextHandleToArray(LangValue& value, TbHandle text) {
  if (!IsTextKind(value.tag) || !Grow(value)) return false;
  // The handle carries no length byte: its whole size is the length of the text.
  int32_t length = text ? TbGetHandleSize(text) : 0;
  if (value.tag == kLangStringArray) length = std::min(length, kShortTextLimit);
  // The handle is the caller's: the element gets a copy of its characters.
  const uint8_t* chars = length > 0 ? reinterpret_cast<const uint8_t*>(*text) : nullptr;
  StoreCharacters(value, value.array.count, chars, length);
  return true;
}

bool AppendNumberToArray(LangValue& value, int32_t number) {
  // The number, integer and Boolean appends pass a value on to each other until the one for the
  // array's type stores it. True appended to an integer array goes from AppendBooleanToArray as 1
  // to here, then to AppendIntegerToArray, which stores it. Each specific function comes back here
  // only when the tag is not its own, so the calls can't circle.
  switch (value.tag) {
    case kLangRealArray:
    case kLangLongArray:
      if (!Grow(value)) return false;
      StoreNumber(value, value.array.count, number);
      return true;
    // Only the low 16 bits are kept: 70000 is appended as 4464.
    case kLangIntegerArray: return AppendIntegerToArray(value, int16_t(number));
    case kLangBooleanArray: return AppendBooleanToArray(value, number != 0);
    default: return false;
  }
}

bool AppendRealToArray(LangValue& value, double number) {
  // Only a real array keeps the fraction. For the others the number becomes a long first and is
  // then appended by the array's type.
  if (value.tag != kLangRealArray) return AppendNumberToArray(value, RealToLong(&number));
  if (!Grow(value)) return false;
  StoreNumber(value, value.array.count, number);
  return true;
}

bool AppendIntegerToArray(LangValue& value, int16_t number) {
  if (value.tag != kLangIntegerArray) return AppendNumberToArray(value, number);
  if (!Grow(value)) return false;
  StoreNumber(value, value.array.count, number);
  return true;
}

bool AppendBooleanToArray(LangValue& value, bool on) {
  if (value.tag != kLangBooleanArray) return AppendNumberToArray(value, on ? 1 : 0);
  if (!Grow(value)) return false;
  SetBooleanElement(value, value.array.count, on);
  return true;
}

bool AppendDateToArray(LangValue& value, const LangDatePayload& date) {
  if (value.tag != kLangDateArray || !Grow(value)) return false;
  SetArrayElementDate(value, value.array.count, date);
  return true;
}

bool AppendPictureToArray(LangValue& value, TbHandle picture) {
  if (value.tag != kLangPictureArray || !Grow(value)) return false;
  // The copy is made after the growth, so a failed growth leaves no copy to free.
  TbHandle copy = CopyOf(picture);
  if (char* at = ElementOf(value, kLangPictureArray, value.array.count)) Write(at, copy);
  return true;
}

bool AppendPointerToArray(LangValue& value, const PointerRecord* pointer) {
  if (value.tag != kLangPointerArray || !Grow(value)) return false;
  char* at = ElementOf(value, kLangPointerArray, value.array.count);
  if (at && pointer) Write(at, *pointer);
  return true;
}

bool AppendValueToArray(LangValue& array, const LangValue& value) {
  switch (value.tag) {
    case kLangShortString:
    case kLangFixedString:
    case kLangText: {
      const uint8_t* chars = nullptr;
      int32_t length = 0;
      // Both kinds of string and the text come out as plain characters with a count, so one path
      // stores all three.
      LangValueText(value, &chars, &length);
      if (!IsTextKind(array.tag) || !Grow(array)) return false;
      StoreCharacters(array, array.array.count, chars, length);
      return true;
    }
    case kLangReal: return AppendRealToArray(array, value.real);
    case kLangDate: return AppendDateToArray(array, value.date);
    case kLangBoolean: return AppendBooleanToArray(array, value.boolean != 0);
    case kLangInteger: return AppendIntegerToArray(array, value.integer);
    case kLangLong:
    // A time is read from the same long field, so it is appended as a plain number.
    case kLangTime: return AppendNumberToArray(array, value.longValue);
    case kLangPicture:
    // Pictures and BLOBs share the sized member. The array gets a duplicate, and the value keeps
    // its own handle.
    case kLangBlob: return AppendPictureToArray(array, value.sized.handle);
    case kLangPointer: {
      PointerRecord record{};
      // A handle that is null or too short for a record counts as no pointer, since copying a
      // record from it would read past its end. The new element then stays zero.
      const bool held = value.pointer && TbGetHandleSize(value.pointer) >= kPointerRecordSize;
      if (held) std::memcpy(&record, *value.pointer, sizeof record);
      return AppendPointerToArray(array, held ? &record : nullptr);
    }
    default: return false;
  }
}

void SetArrayElementText(LangValue& value, int32_t index, const unsigned char* text) {
  StoreCharacters(value, index, text ? text + 1 : nullptr, text ? text[0] : 0);
}

void SetArrayElementTextHandle(LangValue& value, int32_t index, TbHandle text) {
  int32_t length = text ? TbGetHandleSize(text) : 0;
  if (value.tag == kLangStringArray) length = std::min(length, kShortTextLimit);
  StoreCharacters(value, index, length > 0 ? reinterpret_cast<const uint8_t*>(*text) : nullptr, length);
}

int16_t GetArrayElementText(const LangValue& value, int32_t index, unsigned char* out, int16_t most) {
  // An index below 1 is turned into -1, which the other reader refuses; passed on as 0 it would
  // answer the zero element.
  return GetArrayElementTextFromZero(value, index < 1 ? -1 : index, out, most);
}

int16_t GetArrayElementTextFromZero(const LangValue& value, int32_t index, unsigned char* out, int16_t most) {
  const uint8_t* chars = nullptr;
  int32_t length = 0;
  ElementCharacters(value, index, &chars, &length, 0);
  // The smallest of the element's length, most and 255 wins: a text of 300 characters with a most
  // of 80 gives 80. A negative most gives an empty text. The caller's buffer needs one byte more
  // than most, for the length.
  length = std::clamp<int32_t>(std::min<int32_t>(length, most), 0, kShortTextLimit);
  out[0] = uint8_t(length);
  if (length) std::memcpy(out + 1, chars, size_t(length));
  return int16_t(length);
}

void GetStringArrayElement(const LangValue& value, int32_t index, unsigned char* out, int16_t most) {
  // Cleared first, so an array of another type answers an empty string and not whatever the buffer
  // held.
  out[0] = 0;
  if (value.tag == kLangStringArray) GetArrayElementText(value, index, out, most);
}

void GetArrayElementLongText(const LangValue& value, int32_t index, TbHandle text) {
  if (!text) return;
  // Emptied before the element is looked up, so a bad index, an empty element or a failed copy
  // leaves an empty handle and not the old text.
  TbSetHandleSize(text, 0);
  const uint8_t* chars = nullptr;
  int32_t length = 0;
  ElementCharacters(value, index, &chars, &length);
  if (length <= 0) return;
  // The element's characters are copied out first: growing the caller's handle may move memory.
  TbHandle copy = CharactersHandle(chars, length);
  if (!copy) return;
  TbSetHandleSize(text, length);
  // If the handle could not grow it stays empty and the characters are not written. The temporary
  // copy is freed in either case.
  if (TbMemError() == 0) std::memcpy(*text, *copy, size_t(length));
  TbDisposeHandle(copy);
}

// Longs and integers pass through a double without loss, so the three setters can share
// StoreNumber.
void SetArrayElementLong(LangValue& value, int32_t index, int32_t number) { StoreNumber(value, index, number); }
void SetArrayElementInteger(LangValue& value, int32_t index, int16_t number) { StoreNumber(value, index, number); }
void SetArrayElementReal(LangValue& value, int32_t index, double number) { StoreNumber(value, index, number); }

int32_t GetArrayElementNumber(const LangValue& value, int32_t index) {
  // A real element loses its fraction: 2.9 is answered as 2.
  return TruncateRealToLong(NumberAt(value, index));
}

double GetArrayElementRealFromZero(const LangValue& value, int32_t index) {
  if (value.tag == kLangRealArray) return NumberAt(value, index, 0);
  return TruncateRealToLong(NumberAt(value, index, 0));
}

int32_t GetArrayElementNumberFromZero(const LangValue& value, int32_t index) {
  return TruncateRealToLong(NumberAt(value, index, 0));
}

double GetArrayElementReal(const LangValue& value, int32_t index) {
  if (value.tag == kLangRealArray) return NumberAt(value, index);
  return GetArrayElementNumber(value, index);
}

int16_t GetIntegerArrayElement(const LangValue& value, int32_t index) {
  // Unlike GetArrayElementNumber, this converts nothing: a real or long array answers 0 for every
  // index.
  return value.tag == kLangIntegerArray ? int16_t(NumberAt(value, index)) : 0;
}

void GetArrayElementDate(const LangValue& value, int32_t index, LangDatePayload* date) {
  *date = LangDatePayload{0, 0, 0};
  // The zeros set above remain the answer for another type or an index outside 1 to the count.
  if (const char* at = ElementOf(value, kLangDateArray, index)) *date = Read<LangDatePayload>(at);
}

void SetArrayElementDate(LangValue& value, int32_t index, const LangDatePayload& date) {
  if (char* at = ElementOf(value, kLangDateArray, index, 0)) Write(at, date);
}

void SetArrayElementBoolean(LangValue& value, int32_t index, bool on) {
  // Booleans go through their own accessor and not through ElementOf, so the type and range are
  // tested here. Index 0 is accepted.
  if (value.tag == kLangBooleanArray && index >= 0 && index <= value.array.count) SetBooleanElement(value, index, on);
}

void SetPictureArrayElement(LangValue& value, int32_t index, TbHandle picture) {
  // Tested before the copy is made, so a refused index leaves nothing to free.
  if (!ElementOf(value, kLangPictureArray, index, 0)) return;
  TbHandle copy = CopyOf(picture);
  // The address is asked for again because making the copy may have moved the array's block.
  char* at = ElementOf(value, kLangPictureArray, index, 0);
  // The copy already exists when the old picture is freed, so an element's own picture can be
  // stored back into it. If the copy failed, the element ends up null and its old picture is still
  // released.
  if (TbHandle old = Read<TbHandle>(at)) TbDisposeHandle(old);
  Write(at, copy);
}

TbHandle GetPictureArrayElement(const LangValue& value, int32_t index) {
  const char* at = ElementOf(value, kLangPictureArray, index);
  // The array goes on owning this handle. It is good only until the element is replaced or
  // deleted, and a caller that disposed of it would leave the array with a dead one.
  return at ? Read<TbHandle>(at) : nullptr;
}

bool GetArrayElementBoolean(const LangValue& value, int32_t index) {
  return value.tag == kLangBooleanArray && index >= 1 && GetBooleanElement(value, index);
}

bool GetArrayElementBooleanFromZero(const LangValue& value, int32_t index) {
  return value.tag == kLangBooleanArray && index >= 0 && index <= value.array.count && GetBooleanElement(value, index);
}

// An empty array answers 0, so -1 is free to mean that the value is no array.
int32_t GetArraySize(const LangValue& value) { return IsLangArrayType(value.tag) ? value.array.count : -1; }

int32_t FindLongInArray(const LangValue& value, int32_t number, int32_t start) {
  return FindNumber(value, number, start);
}
int32_t FindIntegerInArray(const LangValue& value, int16_t number, int32_t start) {
  return FindNumber(value, number, start);
}
int32_t FindRealInArray(const LangValue& value, double number, int32_t start) {
  return FindNumber(value, number, start);
}

int32_t FindTextInArray(const LangValue& value, const unsigned char* text, int32_t start) {
  // A null text is never found, not even among empty elements.
  if (!IsTextKind(value.tag) || !text) return -1;
  for (int32_t i = std::max(start, 1); i <= value.array.count; ++i) {
    const uint8_t* chars = nullptr;
    int32_t length = 0;
    ElementCharacters(value, i, &chars, &length);
    // A text longer than a length-prefixed one can never equal it.
    if (length > kShortTextLimit) continue;
    // CompareNames takes length-prefixed strings, so the element is rebuilt as one. The 256 bytes
    // hold the length and the longest text let through above, 255 characters.
    unsigned char element[256];
    element[0] = uint8_t(length);
    if (length) std::memcpy(element + 1, chars, size_t(length));
    // CompareNames decides what counts as equal; the bytes are not compared here.
    if (CompareNames(element, text) == 0) return i;
  }
  return -1;
}

void DeleteArrayElements(LangValue& value, int32_t first, int32_t count) {
  // A first element past the end, or a count of 0 or less, deletes nothing.
  if (value.tag < kLangRealArray || value.tag > kLangBooleanArray || value.array.count < first || count <= 0) return;
  // A first below 1 is raised to 1 with the count unchanged, so the zero element survives: first 0
  // with count 2 deletes elements 1 and 2.
  VEngine::DeleteArrayElements(value, std::max(first, 1), count);
}
