// Conversions between the 64-bit integer kind and the other numbers use the real 64-bit helpers of
// the toolbox, where the original's stubs answered 0.
#include "language/core/ValueConversions.h"

#include <cstring>

#include "toolbox/values/ArrayLayouts.h"
#include "language/core/ValueCopies.h"
#include "language/core/ValueTexts.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/system/NumericUtilities.h"
#include "toolbox/system/ToolboxStrings.h"
#include "toolbox/values/PStrings.h"
#include "toolbox/values/ScalarConversions.h"

namespace {

// Counts characters without the length byte: a string of 100 characters is cut to 81.
constexpr int16_t kShortStringLimit = 81;
constexpr int16_t kShortTextLimit = 80;

// Meant for the integer, long and time kinds only: an integer fills just the 16-bit field, so
// reading it as a long would pick up bytes that are not part of it.
int32_t IntegerOf(const LangValue& v) { return v.tag == kLangInteger ? int32_t(v.integer) : v.longValue; }

// Shortens only a text longer than the limit; a negative limit counts as 0 and empties the text.
void CutTo(unsigned char* text, int32_t limit) {
  if (limit < 0) limit = 0;
  if (text[0] > limit) TruncatePString(text, int16_t(limit));
}

// Only the three text kinds convert; a number or a date is refused. The two string kinds are
// copied whole and then cut, so the target's string must have room for 256 bytes.
bool ToShortString(const LangValue& s, LangValue& t) {
  switch (s.tag) {
    case kLangShortString:
      CopyPString(s.string, t.string, 256);
      CutTo(t.string, kShortStringLimit);
      return true;
    case kLangText: GetValueText80(s, t.string); return true;
    case kLangFixedString:
      CopyPString(s.fixed.string, t.string, 256);
      CutTo(t.string, kShortStringLimit);
      return true;
    default: return false;
  }
}

// Integers up to 32 bits convert exactly, while a 64-bit integer beyond 2^53 may be rounded, as a
// double has 53 bits of precision. A boolean gives 1.0 or 0.0, and only when booleans are allowed.
bool ToReal(const LangValue& s, LangValue& t, bool booleans) {
  switch (s.tag) {
    case kLangReal: t.real = s.real; return true;
    case kLangInteger:
    case kLangLong:
    case kLangTime: t.real = IntegerOf(s); return true;
    case kLangLong8: t.real = Long8ToReal(&s.long8); return true;
    case kLangBoolean:
      if (!booleans) return false;
      t.real = s.boolean ? 1.0 : 0.0;
      return true;
    default: return false;
  }
}

// The target's old text is released only once the source is known to be a string, so a refused
// conversion leaves it intact. The source string must not depend on the text being released.
bool ToText(const LangValue& s, LangValue& t) {
  switch (s.tag) {
    case kLangShortString:
      DisposeValue(t);
      SetValueText(s.string, t);
      return true;
    case kLangFixedString:
      DisposeValue(t);
      SetValueText(s.fixed.string, t);
      return true;
    case kLangText: CopyValue(s, t); return true;
    default: return false;
  }
}

// A boolean source needs no permission, but a number does. A real is truncated before the test, so
// 0.7 becomes 0 and gives false, while 1.2 gives true.
bool ToBoolean(const LangValue& s, LangValue& t, bool booleans) {
  if (s.tag == kLangBoolean) {
    t.boolean = s.boolean;
    return true;
  }
  if (!booleans) return false;
  switch (s.tag) {
    case kLangReal: t.boolean = TruncateRealToLong8(s.real) != 0; return true;
    case kLangInteger:
    case kLangLong:
    case kLangTime: t.boolean = IntegerOf(s) != 0; return true;
    case kLangLong8: t.boolean = s.long8 != 0; return true;
    default: return false;
  }
}

bool ToInteger(const LangValue& s, LangValue& t, bool booleans) {
  switch (s.tag) {
    case kLangReal: t.integer = TruncateRealToWord(s.real); return true;
    case kLangInteger: t.integer = s.integer; return true;
    case kLangLong:
    // Keeps the low 16 bits without a range check: 70000 becomes 70000 - 65536 = 4464, and 40000
    // becomes -25536.
    case kLangTime: t.integer = int16_t(uint16_t(uint32_t(s.longValue))); return true;
    case kLangLong8: t.integer = Long8ToShort(&s.long8); return true;
    case kLangBoolean:
      if (!booleans) return false;
      t.integer = s.boolean ? 1 : 0;
      return true;
    default: return false;
  }
}

// Also serves time targets, which share the 32-bit field with longs. A 16-bit integer is widened
// with its sign, so -5 stays -5.
bool ToLong(const LangValue& s, LangValue& t, bool booleans) {
  switch (s.tag) {
    case kLangReal: t.longValue = TruncateRealToLong(s.real); return true;
    case kLangInteger:
    case kLangLong:
    case kLangTime: t.longValue = IntegerOf(s); return true;
    case kLangLong8: t.longValue = Long8ToLong(&s.long8); return true;
    case kLangBoolean:
      if (!booleans) return false;
      t.longValue = s.boolean ? 1 : 0;
      return true;
    default: return false;
  }
}

// The target's own capacity sets the limit and is left unchanged, so the caller must have filled
// it in. Held to 0 to 255, the range of a length byte, a capacity of 10 cuts a source of 14
// characters to its first 10.
bool ToFixedString(const LangValue& s, LangValue& t) {
  int32_t capacity = t.fixed.capacity < 0 ? 0 : t.fixed.capacity > 255 ? 255 : t.fixed.capacity;
  switch (s.tag) {
    case kLangShortString: CopyPString(s.string, t.fixed.string, 256); break;
    case kLangFixedString: CopyPString(s.fixed.string, t.fixed.string, 256); break;
    case kLangText: GetValueText255(s, t.fixed.string); break;
    default: return false;
  }
  CutTo(t.fixed.string, capacity);
  return true;
}

// The integer, long and time kinds pass through their 32-bit value, so the sign is kept. The
// boolean rule is the one of the other number kinds.
bool ToLong8(const LangValue& s, LangValue& t, bool booleans) {
  switch (s.tag) {
    case kLangReal: t.long8 = RealToLong8(&s.real); return true;
    case kLangInteger:
    case kLangLong:
    case kLangTime: t.long8 = LongToLong8(IntegerOf(s)); return true;
    case kLangLong8: t.long8 = s.long8; return true;
    case kLangBoolean:
      if (!booleans) return false;
      t.long8 = LongToLong8(s.boolean ? 1 : 0);
      return true;
    default: return false;
  }
}

// Elements are not copied: two arrays agree only when they already share one block, and then just
// the count and the current element are brought over. Different blocks are refused with the target
// untouched.
bool SameArrayHandle(const LangValue& s, LangValue& t) {
  if (s.array.handle != t.array.handle) return false;
  t.array.count = s.array.count;
  t.array.current = s.array.current;
  return true;
}

}  // namespace

// The target's tag chooses the conversion, so it must be set beforehand, along with the capacity
// of a fixed string. Each refusal returns before the target is written; SetVariableConverting
// relies on this when it goes on to use its copy of the stored value.
bool ConvertValueToKind(const LangValue& source, LangValue& target, bool allowBooleans) {
  switch (target.tag) {
    case kLangShortString: return ToShortString(source, target);
    case kLangReal: return ToReal(source, target, allowBooleans);
    case kLangText: return ToText(source, target);
    case kLangBoolean: return ToBoolean(source, target, allowBooleans);
    case kLangInteger: return ToInteger(source, target, allowBooleans);
    case kLangLong:
    case kLangTime: return ToLong(source, target, allowBooleans);
    case kLangFixedString: return ToFixedString(source, target);
    case kLangLong8: return ToLong8(source, target, allowBooleans);
    // Kinds without a conversion, such as dates, pictures and arrays, are accepted only from their
    // own kind and then copied: a date goes into a date but not into a pointer.
    default:
      if (source.tag != target.tag) return false;
      CopyValue(source, target);
      return true;
  }
}

// Does not convert: the tags must match. Texts, pictures, blobs and pointers have their contents
// copied through the target's own handle, so the two values do not come to share the source's
// block.
bool AssignValueInPlace(const LangValue& source, LangValue& target) {
  if (source.tag != target.tag || source.tag > kLangTimeArray) return false;
  switch (source.tag) {
    case kLangShortString:
      CopyPString(source.string, target.string, 256);
      CutTo(target.string, kShortStringLimit);
      return true;
    case kLangText: {
      TbHandle h = target.text.handle;  // the payload's handles are not aligned: copied through one that is
      // The length is updated only after the contents were copied, so a failed copy does not bring
      // in the length of a text that did not arrive.
      if (CopyHandleContents(&h, source.text.handle)) target.text.length = source.text.length;
      target.text.handle = h;
      return true;
    }
    // Both kinds are 8 bytes in the same place, so a real is carried over bit for bit through the
    // integer field.
    case kLangReal:
    case kLangLong8: target.long8 = source.long8; return true;
    case kLangDate: target.date = source.date; return true;
    case kLangBoolean: target.boolean = source.boolean; return true;
    case kLangLong:
    case kLangTime: target.longValue = source.longValue; return true;
    case kLangPicture:
    case kLangBlob: {
      TbHandle h = target.sized.handle;
      if (CopyHandleContents(&h, source.sized.handle)) target.sized.size = source.sized.size;
      target.sized.handle = h;
      return true;
    }
    case kLangPointer: {
      TbHandle h = target.pointer;
      CopyHandleContents(&h, source.pointer);
      target.pointer = h;
      return true;
    }
    case kLangFixedString:
      // Equal capacities are required, so no cut is needed here, unlike in ToFixedString, which
      // fits the text to the target.
      if (source.fixed.capacity != target.fixed.capacity) return false;
      std::memcpy(target.fixed.string, source.fixed.string, size_t(source.fixed.string[0]) + 1);
      return true;
    case kLangUndefined: return true;
    default:
      if (IsLangArrayType(source.tag) && source.tag != kLangBlobArray) return SameArrayHandle(source, target);
      return false;
  }
}

// Answers whether a write counts as a change for StoreEntry's stamp. Only scalars, dates and the
// two string kinds are compared; texts, pictures, pointers and arrays count as different even when
// equal, so storing one again raises the stamp.
bool ValuesDiffer(const LangValue& a, const LangValue& b) {
  if (a.tag != b.tag) return true;
  switch (a.tag) {
    case kLangShortString: return ComparePStrings(a.string, b.string) != 0;
    case kLangReal: return a.real != b.real;
    case kLangDate: return a.date.day != b.date.day || a.date.month != b.date.month || a.date.year != b.date.year;
    case kLangBoolean: return a.boolean != b.boolean;
    case kLangLong:
    case kLangTime: return a.longValue != b.longValue;
    case kLangFixedString: return ComparePStrings(a.fixed.string, b.fixed.string) != 0;
    case kLangLong8: return a.long8 != b.long8;
    default: return true;
  }
}

// Turns an undefined value that carries an array kind in its first payload byte into an empty
// array of that kind. The block has room for one element although the count is 0. Without the
// compiled code hook, for a kind outside the range or when memory fails, the value stays as it
// was.
bool InitArrayValue(LangValue& value) {
  if (!CompiledCodeHook || value.tag != kLangUndefined) return false;
  uint8_t declared = value.bytes[0];
  if (declared < kLang2DArray || declared > kLangBooleanArray) return false;
  int16_t elementSize = 0;
  // For a string array, payload bytes 2 and 3 hold the element size: 20 gives a block of 20 bytes
  // plus the string array's head. They are read now because setting value.array below overwrites
  // the payload.
  std::memcpy(&elementSize, value.bytes + 2, 2);
  int32_t bytes = declared == kLang2DArray ? kStoredValueSize
                  : declared == kLangTextArray ? int32_t(sizeof(LangTextElement))
                  : declared == kLangPictureArray ? int32_t(sizeof(TbHandle))
                  : declared == kLangStringArray ? elementSize + kStringArrayHead
                                                  : 8;
  TbHandle block = NewMemHandle(bytes);
  if (!block) return false;
  std::memset(*block, 0, size_t(bytes));
  // A zeroed tag byte would itself name a kind, so the first stored value is marked undefined
  // explicitly.
  if (declared == kLang2DArray) (*block)[0] = char(kLangUndefined);
  if (declared == kLangStringArray) std::memcpy(*block, &elementSize, 2);
  value.tag = declared;
  value.array = LangArrayPayload{0, block, 0};
  return true;
}
