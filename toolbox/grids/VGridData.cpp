// The bound array is read through the engine's bridge every time (a shallow copy: the handles stay the
// variable's) and, where an operation changes it, stored back at once.
#include "toolbox/grids/VGridData.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/porting/TbMemory.h"
#include "toolbox/grids/GridVariableServices.h"
#include "toolbox/grids/VGridStyles.h"
#include "toolbox/values/ArrayLayouts.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/DateRec.h"
#include "toolbox/values/EngineBlock.h"
#include "toolbox/values/VBoolean.h"
#include "toolbox/values/VDate.h"
#include "toolbox/values/VEmpty.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/values/VHour.h"
#include "toolbox/values/VReal.h"
#include "toolbox/values/VText.h"
#include "toolbox/values/VStream.h"
#include "toolbox/values/ValueCodes.h"

namespace {

constexpr int32_t kDataTag = int32_t(TbFourCC("GVDT"));
constexpr unsigned char kLozenge = 215;

// What follows a number: spaces only, else the text is refused.
bool OnlySpacesFrom(const char* p) {
  while (*p == ' ') ++p;
  return *p == 0;
}
constexpr int32_t kAlphaWidth = 80;

// A range test over the codes from the real array to the Boolean array, so it holds only while
// those codes stay contiguous. Code that cannot take a pointer array tests for that code
// separately.
bool IsGridArray(uint8_t tag) { return tag >= kLangRealArray && tag <= kLangBooleanArray; }

void AppendNumber(VString& text, const char* digits) { text.AppendCString(digits, kCharSetMac); }

}  // namespace

// The result is an array whatever type is passed: a code outside the grid's range, or the pointer
// array, gives a text array.
void MakeEmptyGridArray(LangValue& value, uint8_t type) {
  value = LangValue();
  value.tag = IsGridArray(type) && type != kLangPointerArray ? type : uint8_t(kLangTextArray);
  if (value.tag == kLangStringArray) {
    // A string array has elements of a fixed size, and that size is kept in the first two bytes of
    // its block. The block is therefore built here by hand, sized for 80 characters, instead of by
    // ResizeArray as for the other kinds. If the allocation fails the handle stays null while the
    // tag is already set.
    const int32_t size = StringElementSizeFor(kAlphaWidth);
    value.array.handle = TbNewHandleClear(int32_t(ArrayBlockSize(value.tag, 0, size)));
    if (value.array.handle) {
      const int16_t word = int16_t(size);
      std::memcpy(*value.array.handle, &word, 2);
    }
    return;
  }
  VEngine::ResizeArray(value, 0);
}

// With scope 10, "<>total" gives "total" and interprocess, "$i" gives "i" and local, "total" stays
// whole and is process. With scope 1, "<>total" keeps its prefix as part of the name. The bare
// text must be another object than the name, because it is emptied before the name's characters
// are copied.
int32_t ParseVariableName(VString& bare, const VString& name, int32_t scope) {
  int32_t start = 1;
  if (scope == VGridVarData::kScopeNone) {
    scope = VGridVarData::kScopeProcess;
    if (name.GetUniChar(1) == '<' && name.GetUniChar(2) == '>') {
      scope = VGridVarData::kScopeInterprocess;
      // Character positions count from 1, so a two-character prefix makes the copy start at 3.
      start = 3;
    } else if (name.GetUniChar(1) == kLozenge || name.GetUniChar(1) == u'\u25CA') {
      scope = VGridVarData::kScopeInterprocess;
      start = 2;
    } else if (name.GetUniChar(1) == '$') {
      scope = VGridVarData::kScopeLocal;
      start = 2;
    }
  }
  bare.Empty(false);
  for (int32_t i = start; i <= name.GetLength() && bare.GetLength() < VGridVarData::kMostNameLength; ++i)
    bare.AppendUniChar(name.GetUniChar(i));
  return scope;
}

// Changes the display name and the scope together. The scope takes part in the lookup at once,
// while the resolved name stays as it was until ResolveFromNameText or SetResolvedName is called.
void VGridVarData::SetName(const VString& name, int32_t defaultScope) {
  fScope = ParseVariableName(nameText, name, defaultScope);
}

void VGridVarData::GetName(VString& name) const {
  name.Empty(false);
  if (fScope == kScopeInterprocess) name.AppendCString("<>", kCharSetMac);
  name.AppendString(nameText);
}

// The buffer is cleared first, so a short name leaves zeros behind it. A length of 40 copies 32
// bytes and a negative one copies none, which leaves the object without a resolved name.
void VGridVarData::SetResolvedName(const unsigned char* bytes, int32_t length) {
  std::memset(fResolvedName, 0, sizeof fResolvedName);
  const int32_t n = length < 0 ? 0 : length > 32 ? 32 : length;
  std::memcpy(fResolvedName, bytes, size_t(n));
  // Byte 0 is the length of the name. It is held to 31 so that length byte and characters together
  // never reach past the 32 bytes.
  if (fResolvedName[0] > kMostNameLength) fResolvedName[0] = kMostNameLength;
}

// Copies at most 32 bytes. A caller with a larger buffer finds the rest of it untouched.
void VGridVarData::GetResolvedName(unsigned char* buffer, int32_t length) const {
  std::memcpy(buffer, fResolvedName, size_t(length < 0 ? 0 : length > 32 ? 32 : length));
}

// Builds the length-prefixed form from the text: "abc" becomes 3, a, b, c and zeros. The index
// cannot leave the 32 bytes because the name text holds at most 31 characters.
void VGridVarData::ResolveFromNameText() {
  unsigned char name[32] = {0};
  const int32_t n = nameText.GetLength();
  for (int32_t i = 1; i <= n; ++i) {
    const char16_t c = nameText.GetUniChar(i);
    // One byte is kept for each character, so a character of 256 or more becomes a question mark.
    name[i] = c < 256 ? uint8_t(c) : uint8_t('?');
  }
  name[0] = uint8_t(n);
  SetResolvedName(name, 32);
}

// The one way in to the variable for all the methods below. True means only that the variable is
// defined, not that it is an array, which is why the callers test the tag as well. A local scope,
// or no resolved name, answers false without asking the services.
bool VGridVarData::ReadArray(LangValue& value) const {
  value = LangValue();
  if (!HasResolvedName() || (fScope != kScopeProcess && fScope != kScopeInterprocess)) return false;
  if (!Installed<GridVariableServices>().read(fOwner, uint8_t(fScope), fResolvedName, &value)) {
    // The value is reset after a failed read, so that a caller who ignores the answer, as
    // GetArrayType does, still sees an undefined value.
    value = LangValue();
    return false;
  }
  return value.tag != kLangUndefined;
}

bool VGridVarData::WriteArray(const LangValue& value) const {
  if (!HasResolvedName() || (fScope != kScopeProcess && fScope != kScopeInterprocess)) return false;
  // An array is stored as it is, its handles the variable's.
  LangValue copy = value;
  // The last argument says whether the variable's old contents are freed. It is false here because
  // the value came from ReadArray and shares its handles with the variable: freeing them would
  // destroy the array being stored.
  return Installed<GridVariableServices>().write(fOwner, uint8_t(fScope), fResolvedName, &copy, false);
}

int32_t VGridVarData::GetArrayType() const {
  LangValue value;
  ReadArray(value);
  return value.tag;
}

// The count as it is now, read from the variable. GetCachedCount gives instead the count the last
// Refresh saw.
int32_t VGridVarData::GetElementCount() const {
  LangValue value;
  if (!ReadArray(value) || !IsGridArray(value.tag)) return 0;
  return value.array.count;
}

// The resize works on the local copy, whose handle and count may change, so the variable learns of
// it only through WriteArray. A negative count is refused, and a failed resize stores nothing.
bool VGridVarData::ResizeArray(int32_t count) {
  LangValue value;
  if (!ReadArray(value) || !IsGridArray(value.tag) || count < 0) return false;
  if (!VEngine::ResizeArray(value, count)) return false;
  return WriteArray(value);
}

// A variable that is already defined is left alone, even when it is no array or an array of
// another kind. EnsureArrayType is the method that replaces such a variable.
void VGridVarData::EnsureVariable() {
  LangValue value;
  if (!HasResolvedName() || ReadArray(value)) return;
  uint8_t type = kLangTextArray;
  switch (fDataKind) {
    case kDataAlpha: type = kLangStringArray; break;
    case kDataNumber: type = kLangRealArray; break;
    case kDataDate: type = kLangDateArray; break;
    // Times are held as seconds in a long array. The array itself cannot tell them from plain
    // numbers, so fDataKind decides wherever the two differ.
    case kDataTime: type = kLangLongArray; break;
    case kDataPicture: type = kLangPictureArray; break;
    case kDataBoolean: type = kLangBooleanArray; break;
    default: break;
  }
  MakeEmptyGridArray(value, type);
  WriteArray(value);
}

void VGridVarData::EnsureArrayType(uint8_t type) {
  if (!HasResolvedName()) return;
  LangValue value;
  // The answer is not needed: an undefined tag differs from the wanted type as well, and further
  // down it tells that there are no old contents to free.
  ReadArray(value);
  if (value.tag == type) return;
  LangValue empty;
  MakeEmptyGridArray(empty, type);
  // The old contents go: they are freed before the empty array is stored.
  if (fScope == kScopeProcess || fScope == kScopeInterprocess)
    Installed<GridVariableServices>().write(fOwner, uint8_t(fScope), fResolvedName, &empty,
                                            value.tag != kLangUndefined);
}

// Element 0 is a valid element of a language array, so n runs from 0 to the count inclusive. The
// answer 0 stands both for a stored zero and for an element that cannot be read.
int32_t VGridVarData::GetLongElement(int32_t n) const {
  LangValue value;
  if (!ReadArray(value) || value.tag != kLangLongArray || n < 0 || n > value.array.count) return 0;
  return VEngine::GetArrayLong(value, n);
}

void VGridVarData::SetLongElement(int32_t n, int32_t element) {
  LangValue value;
  if (!ReadArray(value) || value.tag != kLangLongArray || n < 0 || n > value.array.count) return;
  // No WriteArray follows: the copy shares the variable's handle, so the number lands in the
  // variable's own block.
  VEngine::SetArrayLong(value, n, element);
}

bool VGridVarData::GetBooleanElement(int32_t n) const {
  LangValue value;
  if (!ReadArray(value) || value.tag != kLangBooleanArray || n < 0 || n > value.array.count) return false;
  // The leading colons are needed. Without them the name would find this class's own member, which
  // hides the global function.
  return ::GetBooleanElement(value, n);
}

void VGridVarData::SetBooleanElement(int32_t n, bool on) {
  LangValue value;
  if (!ReadArray(value) || value.tag != kLangBooleanArray || n < 0 || n > value.array.count) return;
  ::SetBooleanElement(value, n, on);
}

// Opens count empty elements in front of position and moves the later ones up. With 5 elements,
// position 3 and count 2, elements 3 to 5 become 5 to 7, and 3 and 4 are empty. A negative
// position or a count below 1 changes nothing and still answers true.
bool VGridVarData::InsertElements(int32_t position, int32_t count) {
  LangValue value;
  if (!ReadArray(value) || !IsGridArray(value.tag) || value.tag == kLangPointerArray) return false;
  if (position < 0 || count <= 0) return true;
  const int32_t total = value.array.count;
  // A position past the end appends: with 5 elements, position 9 becomes 6 and nothing has to
  // move. Position 0 counts as 1, so element 0 keeps its place.
  if (position > total) position = total + 1;
  if (position == 0) position = 1;
  // The sum is made in 64 bits, since in 32 bits it could overflow before it is compared.
  if (int64_t(total) + count > INT32_MAX - 1) return false;
  if (!VEngine::ResizeArray(value, total + count)) return false;  // a failed growth keeps the array as read
  if (value.tag == kLangBooleanArray) {
    // Booleans are moved one by one through their accessors, from the last down. In the example of
    // 5 elements, going upward would write element 3 over element 5 before that one had been
    // moved.
    for (int32_t i = total; i >= position; --i) ::SetBooleanElement(value, i + count, ::GetBooleanElement(value, i));
    for (int32_t i = position; i < position + count; ++i) ::SetBooleanElement(value, i, false);
  } else {
    const int32_t size = ArrayElementSize(value);
    // The address is taken after the resize, because growing the block may move it.
    char* at = ArrayElementAddress(value, position);
    if (at && size > 0) {
      // The old and new places overlap whenever more elements move than are inserted, which
      // memmove allows and memcpy does not.
      std::memmove(at + int64_t(count) * size, at, size_t(total + 1 - position) * size_t(size));
      // The inserted slots still name the handles just moved up: they become empty elements.
      std::memset(at, 0, size_t(count) * size_t(size));
    }
  }
  return WriteArray(value);
}

// The position is checked before the count, so a position past the end answers false even when
// nothing is to be deleted. Position 0 is accepted for Boolean arrays only.
bool VGridVarData::DeleteElements(int32_t position, int32_t count) {
  LangValue value;
  if (!ReadArray(value) || !IsGridArray(value.tag)) return false;
  if (position < 0) return true;
  const int32_t total = value.array.count;
  if (position > total || (position < 1 && value.tag != kLangBooleanArray)) return false;
  if (count <= 0) return true;
  VEngine::DeleteArrayElements(value, position, count);
  return WriteArray(value);
}

// The owner and the change stamp are not taken over, so this object goes on looking the name up
// among its own owner's variables. A source that is not bound to a variable leaves this one
// without name and scope, and its reads then fail.
void VGridVarData::CopyFrom(const VGridData& other) {
  VGridData::CopyFrom(other);
  if (other.IsVariableData()) {
    const auto& data = static_cast<const VGridVarData&>(other);
    nameText = data.nameText;
    fScope = data.fScope;
    fDataKind = data.fDataKind;
    std::memcpy(fResolvedName, data.fResolvedName, sizeof fResolvedName);
  } else {
    nameText.Empty(false);
    fScope = kScopeNone;
    fDataKind = 255;
    std::memset(fResolvedName, 0, sizeof fResolvedName);
  }
}

// Follows the array as it is now, not the kind the form asked for; fDataKind only separates times
// from longs. GetElementType makes the same choices in the language's type codes, so a new array
// kind belongs in both.
int32_t VGridVarData::GetValueKind() const {
  switch (GetArrayType()) {
    case kLangRealArray: return kValueReal;
    case kLangIntegerArray: return kValueWord;
    case kLangLongArray: return fDataKind == kDataTime ? kValueHour : kValueLong;
    case kLangDateArray: return kValueDate;
    case kLangTextArray:
    case kLangStringArray: return kValueString;
    case kLangPictureArray: return kValuePicture;
    case kLangBooleanArray: return kValueBoolean;
    default: return kValueEmpty;
  }
}

int32_t VGridVarData::GetElementType() const {
  switch (GetArrayType()) {
    case kLangRealArray: return kLangReal;
    case kLangIntegerArray: return kLangInteger;
    case kLangLongArray: return fDataKind == kDataTime ? kLangTime : kLangLong;
    case kLangDateArray: return kLangDate;
    case kLangTextArray: return kLangText;
    case kLangStringArray: return kLangFixedString;
    case kLangPictureArray: return kLangPicture;
    case kLangBooleanArray: return kLangBoolean;
    default: return kLangUndefined;
  }
}

// The only place where the cached count is brought up to date. The stamp starts at -1 and a
// missing array gives -2, so the first call on an unbound column reports a change and the second
// does not. Overwriting an element inside the same block is not reported.
bool VGridVarData::Refresh() {
  // The bridge gives no change counter: the block and the count stand for it, which changes whenever
  // the methods resize or replace the array.
  LangValue value;
  const bool array = ReadArray(value) && IsGridArray(value.tag);
  const int64_t stamp = array ? int64_t(reinterpret_cast<intptr_t>(value.array.handle)) ^
                                    (int64_t(value.array.count) << 1) ^ value.tag
                              : -2;
  if (stamp == changeStamp) return false;
  changeStamp = stamp;
  fElementCount = array ? value.array.count : 0;
  return true;
}

void VGridVarData::SetCurrentElement(int32_t n) {
  LangValue value;
  if (!ReadArray(value) || !IsGridArray(value.tag) || n < 0 || n > value.array.count) return;
  // The current element is passed as a 16-bit number, so row 40000 selects 32767 rather than
  // wrapping to a negative one.
  VEngine::SetCurrentElement(value, int16_t(n > INT16_MAX ? INT16_MAX : n));
  WriteArray(value);
}

int32_t VGridVarData::GetCurrentElement() const {
  LangValue value;
  if (!ReadArray(value) || !IsGridArray(value.tag)) return -1;
  return VEngine::GetCurrentElement(value);
}

// Row 0 is accepted and shows element 0. The text is emptied first, so pictures, Booleans not
// displayed as text and rows out of range all come out empty.
void VGridVarData::GetElementText(int32_t row, const VGridFormat& format, VString& text) const {
  text.Empty(false);
  LangValue value;
  if (!ReadArray(value) || !IsGridArray(value.tag) || row < 0 || row > value.array.count) return;
  char digits[48];
  switch (value.tag) {
    case kLangRealArray:
      // Fifteen significant digits are what a double holds reliably, so 0.1 shows as 0.1 and not
      // with the tail of its binary form.
      std::snprintf(digits, sizeof digits, "%.15g", VEngine::GetArrayReal(value, row));
      AppendNumber(text, digits);
      break;
    case kLangIntegerArray:
      std::snprintf(digits, sizeof digits, "%d", int(VEngine::GetArrayInteger(value, row)));
      AppendNumber(text, digits);
      break;
    case kLangLongArray: {
      const int32_t n = VEngine::GetArrayLong(value, row);
      if (fDataKind == kDataTime)
        std::snprintf(digits, sizeof digits, "%02d:%02d:%02d", int(n / 3600), int(n / 60 % 60), int(n % 60));
      else
        std::snprintf(digits, sizeof digits, "%d", int(n));
      AppendNumber(text, digits);
      break;
    }
    case kLangDateArray: {
      DateRec date;
      VEngine::GetArrayDate(value, row, date);
      if (date.year == 0 && date.month == 0 && date.day == 0) break;  // the empty date shows nothing
      std::snprintf(digits, sizeof digits, "%02d/%02d/%04d", int(date.month), int(date.day), int(date.year));
      AppendNumber(text, digits);
      break;
    }
    case kLangTextArray:
    case kLangStringArray: VEngine::GetArrayText(value, row, text); break;
    case kLangBooleanArray:
      if (format.GetBooleanDisplay() == VGridFormat::kBooleanAsText) {
        ::GetBooleanElement(value, row) ? format.GetTrueText(text) : format.GetFalseText(text);
      }
      break;
    default: break;
  }
}

// Nothing is stored unless the whole text converts. Date, picture and Boolean arrays answer false
// for every text.
bool VGridVarData::SetElementText(int32_t row, const VString& text) {
  LangValue value;
  if (!ReadArray(value) || !IsGridArray(value.tag) || row < 0 || row > value.array.count) return false;
  // A number longer than any written number can be is no number.
  if (value.tag != kLangTextArray && value.tag != kLangStringArray && text.GetLength() > 63) return false;
  char digits[64] = {0};
  const int32_t n = text.GetLength() < 63 ? text.GetLength() : 63;
  for (int32_t i = 1; i <= n; ++i) {
    const char16_t c = text.GetUniChar(i);
    // A character outside ASCII becomes a question mark, which no number contains, so the parse
    // stops there and the text is refused.
    digits[i - 1] = c < 128 ? char(c) : '?';
  }
  char* end = nullptr;
  switch (value.tag) {
    case kLangRealArray: {
      const double d = std::strtod(digits, &end);
      // An empty text leaves end at the start and is refused. "12 " passes and "12 a" does not.
      // strtod also reads "inf" and "nan" and turns 1e999 into infinity, and isfinite keeps all of
      // these out.
      if (end == digits || !OnlySpacesFrom(end) || !std::isfinite(d)) return false;
      VEngine::SetArrayReal(value, row, d);
      break;
    }
    case kLangIntegerArray:
    case kLangLongArray: {
      const long long l = std::strtoll(digits, &end, 10);
      if (end == digits || !OnlySpacesFrom(end)) return false;
      if (value.tag == kLangIntegerArray) {
        // "40000" is refused for an integer array but fits a long one. strtoll answers a number
        // too large for it with its own limit, which fails these range tests as well.
        if (l < INT16_MIN || l > INT16_MAX) return false;
        VEngine::SetArrayInteger(value, row, int16_t(l));
      } else {
        if (l < INT32_MIN || l > INT32_MAX) return false;
        VEngine::SetArrayLong(value, row, int32_t(l));
      }
      break;
    }
    case kLangTextArray:
    case kLangStringArray: VEngine::SetArrayText(value, row, text); break;
    default: return false;
  }
  // A text element may have taken a new handle, and the block may have moved: the value goes back whole.
  return WriteArray(value);
}

std::unique_ptr<VValue> VGridVarData::GetElementValue(int32_t row) const {
  LangValue value;
  if (!ReadArray(value) || !IsGridArray(value.tag) || row < 0 || row > value.array.count)
    return std::make_unique<VEmpty>();
  switch (value.tag) {
    case kLangRealArray: return std::make_unique<VReal>(VEngine::GetArrayReal(value, row));
    // Integers and longs are handed out as reals too, and both fit a double exactly.
    case kLangIntegerArray: return std::make_unique<VReal>(VEngine::GetArrayInteger(value, row));
    case kLangLongArray:
      if (fDataKind == kDataTime) return std::make_unique<VHour>(VEngine::GetArrayLong(value, row));
      return std::make_unique<VReal>(VEngine::GetArrayLong(value, row));
    case kLangDateArray: {
      DateRec date;
      VEngine::GetArrayDate(value, row, date);
      return std::make_unique<VDate>(date);
    }
    case kLangTextArray:
    case kLangStringArray: {
      auto text = std::make_unique<VMacText>();
      VText whole;
      VEngine::GetArrayText(value, row, whole);
      text->FromString(whole);
      return text;
    }
    case kLangBooleanArray: return std::make_unique<VBoolean>(::GetBooleanElement(value, row));
    default: return std::make_unique<VEmpty>();
  }
}

// Converts through the value's own getters and so, unlike SetElementText, has no way to report a
// value that does not fit. A picture array is left as it is.
void VGridVarData::SetElementValue(int32_t row, const VValue* given) {
  LangValue value;
  if (!ReadArray(value) || !IsGridArray(value.tag) || row < 0 || row > value.array.count) return;
  const VEmpty none;
  const VValue& from = given ? *given : none;
  switch (value.tag) {
    case kLangRealArray: VEngine::SetArrayReal(value, row, from.GetReal()); break;
    case kLangIntegerArray: VEngine::SetArrayInteger(value, row, from.GetWord()); break;
    case kLangLongArray: VEngine::SetArrayLong(value, row, from.GetLong()); break;
    case kLangDateArray: {
      DateRec date{};
      from.GetDate(&date);
      VEngine::SetArrayDate(value, row, date);
      break;
    }
    case kLangTextArray:
    case kLangStringArray: {
      VText text;
      from.GetString(text);
      VEngine::SetArrayText(value, row, text);
      break;
    }
    case kLangBooleanArray: ::SetBooleanElement(value, row, from.GetBoolean()); break;
    default: return;
  }
  WriteArray(value);
}

// The name must point to 32 readable bytes, however short it is. Name and scope are set before
// EnsureVariable, which looks the variable up by them. The display name does not change.
void VGridVarData::SetVariable(const unsigned char* name, int32_t scope) {
  SetResolvedName(name, 32);
  fScope = scope;
  EnsureVariable();
}

// The resolved name is not stored, so an object read back needs ResolveFromNameText or SetVariable
// before it can reach its array.
int32_t VGridVarData::WriteToStream(VStream& stream, int32_t tag) const {
  stream.PutLong(kDataTag);
  nameText.WriteToStream(stream, tag);
  stream.PutByte(uint8_t(fScope)).PutByte(fDataKind);
  return stream.GetError();
}

int32_t VGridVarData::ReadFromStream(VStream& stream, int32_t tag) {
  // Wider than a name may be, so that a long stored name is read whole and SetName then cuts it to
  // 31 characters.
  VStr<255> name;
  name.ReadFromStream(stream, tag);
  uint8_t scope = 0, kind = 0;
  // All parts are read before any field is set, so a stream that fails here leaves the object as
  // it was.
  if (stream.GetError() || stream.GetByteInto(&scope) || stream.GetByteInto(&kind)) return stream.GetError();
  // A stored scope other than process or interprocess is taken as process, an unknown kind as unset.
  SetName(name, scope == kScopeInterprocess ? kScopeInterprocess : kScopeProcess);
  fDataKind = kind > kDataBoolean ? uint8_t(kDataUnset) : kind;
  return stream.GetError();
}
