// VEngineArrayValues: language arrays read into the toolbox's value arrays, and toolbox values
// written into an existing language value of a given tag, arrays included.
#include <cstring>

#include "platform/porting/TbMemory.h"
#include "toolbox/values/ArrayLayouts.h"
#include "toolbox/values/LangValue.h"
#include "toolbox/values/PictureValueServices.h"
#include "toolbox/values/VArrayImage.h"
#include "toolbox/values/VArrayBoolean.h"
#include "toolbox/values/VArrayDate.h"
#include "toolbox/values/VArrayString.h"
#include "toolbox/values/VBlob.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/values/VNumberArrays.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/values/VText.h"
#include "toolbox/values/ValueCodes.h"

namespace {

// LangArrayToValue answers this tag with a default-made real array and returns at once, so neither
// the count nor the current element is carried over.
constexpr uint8_t kLangBareRealArray = 29;
// Goes into the first two bytes of a new string array's block; the width counts the length byte as
// well as the characters.
constexpr int16_t kNewStringArrayWidth = 256;  // 255 characters
constexpr int32_t kPictureTail = 6;  // the zero bytes that end a language picture's handle

// The elements 1 to N the block really holds, so a damaged count never sizes a value array.
int32_t HeldCount(const LangValue& array) {
  if (array.array.count <= 0 || !array.array.handle) return 0;
  int64_t held;
  if (array.tag == kLangBooleanArray) {
    // Booleans are packed one bit each, and element 0 takes a bit too: a 4-byte block has 32 bits
    // and so holds elements 1 to 31. Widening before the multiplication keeps a large block from
    // overflowing.
    held = int64_t(TbGetHandleSize(array.array.handle)) * 8 - 1;
  } else {
    held = int64_t(ElementsInBlock(array, ArrayElementSize(array))) - 1;
  }
  // The smaller of the two counts wins, never below zero. A count of 10 over a block with room for
  // elements 0 to 7 gives 7; an empty block gives held = -1 and so 0.
  return int32_t(held < array.array.count ? (held > 0 ? held : 0) : array.array.count);
}

// The smallest string that holds a fixed-width element of that length.
VString* StringFor(int32_t length) {
  // Each class holds one character less than the bound tested, so length 7 still fits VStr<7>
  // while 8 moves up to VStr<15>. The last class takes the rest, up to the 255 a length byte can
  // express.
  if (length < 8) return new VStr<7>;
  if (length < 16) return new VStr<15>;
  if (length < 32) return new VStr<31>;
  if (length < 64) return new VStr<63>;
  if (length < 128) return new VStr<127>;
  return new VStr<255>;
}

// Expects n from HeldCount, since elements are read straight from the block. Consume matters for
// text elements only: fixed-width strings lie in the block itself and own no handle.
VArrayValue* TextArrayToValue(LangValue& value, int32_t n, bool consume) {
  auto* array = new VArrayString(n);
  for (int32_t i = 1; i <= n; ++i) {
    char* at = ArrayElementAddress(value, i);
    if (value.tag == kLangStringArray) {
      // The length byte is read as unsigned; as a signed char, a length of 200 would turn negative
      // and pick the smallest string.
      VString* s = StringFor(uint8_t(at[0]));
      VEngine::GetArrayText(value, i, *s);
      array->SetElementObject(s, i);
      continue;
    }
    auto* text = new VText;
    LangTextElement element;
    std::memcpy(&element, at, sizeof element);
    // The text has to be converted before the consume branch below releases the handle it is read
    // from.
    VEngine::LangTextToValue(*text, element.length, element.text);
    array->SetElementObject(text, i);
    if (consume) {
      // The element's members are packed: released through aligned copies.
      int16_t length = element.length;
      TbHandle handle = element.text;
      VEngine::DisposeLangText(length, handle);
      // What the disposal left in the copies goes back into the block, so that the element and its
      // released text stay in step.
      element.length = length;
      element.text = handle;
      std::memcpy(ArrayElementAddress(value, i), &element, sizeof element);
    }
  }
  return array;
}

// Elements keep the handles of the language's picture values, tail included; with consume the
// handles pass to the pictures and are cleared in the block.
VArrayValue* PictureArrayToValue(LangValue& value, int32_t n, bool consume) {
  auto* array = new VArrayImage(n);
  for (int32_t i = 1; i <= n; ++i) {
    TbHandle h;
    std::memcpy(&h, ArrayElementAddress(value, i), sizeof h);
    // A null handle, or one whose block is gone, counts as size 0 and is treated below as an empty
    // picture.
    const int32_t size = h && *h ? TbGetHandleSize(h) : 0;
    // The slot is cleared before the handle's fate is decided: whether it is disposed of or passed
    // to a picture, the block must not go on naming it.
    if (consume && h) {
      TbHandle cleared = nullptr;
      std::memcpy(ArrayElementAddress(value, i), &cleared, sizeof cleared);
    }
    // Nothing but the tail, or less, means no picture, and the element stays as the new array made
    // it. A 106-byte handle gives a picture of 100 bytes.
    if (size <= kPictureTail) {
      // The slot no longer refers to this handle and no picture takes it over, so it would leak if
      // it were not released here.
      if (consume && h) TbDisposeHandle(h);
      continue;
    }
    array->SetElementObject(PictureValueFromHandle(h, size - kPictureTail, consume, false), i);
  }
  return array;
}

// The tag an undefined language value takes for a value of that kind; undefined for none.
uint8_t TagFor(int32_t kind) {
  switch (kind) {
    case kValueBoolean: return kLangBoolean;
    case kValueWord: return kLangInteger;
    case kValueLong: case kValueLong8: return kLangLong;
    case kValueReal: return kLangReal;
    case kValueHour: return kLangTime;
    case kValueDate: return kLangDate;
    // Strings become text; the fixed-width string tags are filled only when the target already
    // carries them.
    case kValueString: return kLangText;
    case kValueBlob: return kLangBlob;
    case kValuePicture: return kLangPicture;
    case kValueArrayOffset + kValueBoolean: return kLangBooleanArray;
    case kValueArrayOffset + kValueWord: return kLangIntegerArray;
    // Long, big integer and hour arrays share one tag, and StoreArray reads the elements of all
    // three through GetLong.
    case kValueArrayOffset + kValueLong:
    case kValueArrayOffset + kValueBigInteger:
    case kValueArrayOffset + kValueHour: return kLangLongArray;
    case kValueArrayOffset + kValueReal: return kLangRealArray;
    case kValueArrayOffset + kValueDate: return kLangDateArray;
    case kValueArrayOffset + kValueString: return kLangTextArray;
    case kValueArrayLast - 1: case kValueArrayLast: return kLangPictureArray;
    default: return kLangUndefined;
  }
}


// The target's old picture handle replaced by one of the value's picture (none when it holds none).
void StorePicture(const VValue& value, LangValue& target) {
  // A value of another kind leaves the target's old picture in place.
  if (value.GetValueKind() != kValuePicture) return;
  if (target.sized.handle) TbDisposeHandle(target.sized.handle);
  TbHandle picture = PictureValueToHandle(value);
  target.sized = LangSizedPayload{picture ? TbGetHandleSize(picture) : 0, picture};
}

void StoreBlob(const VValue& value, LangValue& target) {
  if (value.GetValueKind() != kValueBlob) return;
  auto& blob = const_cast<VBlob&>(static_cast<const VBlob&>(value));
  const int32_t size = blob.GetSize();
  TbHandle h = target.sized.handle ? target.sized.handle : TbNewHandle(size);
  if (!h) return;
  // Only a reused handle needs resizing; a new one was made at the right size, and
  // target.sized.handle is still null at this point.
  if (h == target.sized.handle) TbSetHandleSize(h, size);
  // Stored before the check below, so that a handle whose sizing failed still belongs to the
  // target, with size 0.
  target.sized.handle = h;
  if (TbMemError() != 0 || TbGetHandleSize(h) != size) {
    target.sized.size = 0;
    return;
  }
  if (size > 0) std::memcpy(*h, blob.LockData(), size_t(size));
  blob.UnlockData();
  target.sized.size = size;
}

// Elements 0 to n of the target from the source array (element 0 cleared); false when the block
// could not be had.
bool StoreArray(const VValue& value, LangValue& target) {
  const auto& source = static_cast<const VArrayValue&>(value);
  const int32_t n = source.GetCount();
  switch (target.tag) {
    case kLangTextArray:
      // Cutting the array to nothing first makes elements 1 to n start afresh when it grows again.
      // Element 0 is dealt with separately below.
      VEngine::ResizeArray(target, 0);
      [[fallthrough]];
    case kLangRealArray:
    case kLangIntegerArray:
    case kLangLongArray:
    case kLangDateArray:
    case kLangBooleanArray:
      if (!VEngine::ResizeArray(target, n)) return false;
      break;
    case kLangPictureArray:
      if (source.GetElementKind() != kValuePicture || !VEngine::ResizeArray(target, n)) return false;
      // Starts at 0 because element 0 may own a picture as well; it has no counterpart in the
      // source and ends up null. Any non-null slot is disposed of, so slots added by the resize
      // must read as null.
      for (int32_t i = 0; i <= n; ++i) {
        TbHandle old;
        std::memcpy(&old, ArrayElementAddress(target, i), sizeof old);
        if (old) TbDisposeHandle(old);
        const VValue* element = i > 0 ? static_cast<const VValue*>(source.GetElementObject(i)) : nullptr;
        TbHandle picture = element ? PictureValueToHandle(*element) : nullptr;
        std::memcpy(ArrayElementAddress(target, i), &picture, sizeof picture);
      }
      target.array.current = int16_t(source.GetCurrentElement());
      return true;
    case kLangStringArray:
      // A string array without a block needs a head that states its element width before it can be
      // resized. An existing block keeps its own width.
      if (!target.array.handle) {
        target.array.handle = TbNewHandleClear(kStringArrayHead);
        if (!target.array.handle) return false;
        std::memcpy(*target.array.handle, &kNewStringArrayWidth, sizeof kNewStringArrayWidth);
      }
      if (!VEngine::ResizeArray(target, n)) return false;
      break;
    default:
      return false;
  }
  char* zero = ArrayElementAddress(target, 0);
  // Boolean elements are single bits, so element 0 is cleared through the setter and not by wiping
  // bytes.
  if (target.tag == kLangBooleanArray) {
    SetBooleanElement(target, 0, false);
  } else if (zero) {
    // Element 0 may own a text handle, which has to be released before the bytes that name it are
    // zeroed.
    if (target.tag == kLangTextArray) {
      LangTextElement element;
      std::memcpy(&element, zero, sizeof element);
      int16_t length = element.length;
      TbHandle handle = element.text;
      VEngine::DisposeLangText(length, handle);
    }
    std::memset(zero, 0, size_t(ArrayElementSize(target)));
  }
  for (int32_t i = 1; i <= n; ++i) {
    switch (target.tag) {
      case kLangRealArray: VEngine::SetArrayReal(target, i, value.GetReal(i)); break;
      case kLangIntegerArray: VEngine::SetArrayInteger(target, i, value.GetWord(i)); break;
      case kLangLongArray: VEngine::SetArrayLong(target, i, value.GetLong(i)); break;
      case kLangDateArray: {
        // Zeroed first, so a source that supplies no date stores an all-zero one.
        DateRec date{};
        value.GetDate(&date, i);
        VEngine::SetArrayDate(target, i, date);
        break;
      }
      case kLangBooleanArray: VEngine::SetArrayBoolean(target, i, value.GetBoolean(i)); break;
      // Only text and string arrays get here, the first switch having returned for every tag not
      // listed above.
      default: {
        VText text;
        value.GetString(text, nullptr, i);
        VEngine::SetArrayText(target, i, text);
        break;
      }
    }
  }
  target.array.current = int16_t(source.GetCurrentElement());
  return true;
}

}  // namespace

// Returns a new value, or null when the tag is not an array's. Consume reaches only text and
// picture arrays, the ones whose elements own handles; the block itself stays with the language
// value in either case.
VValue* VEngine::LangArrayToValue(LangValue& value, bool consume) {
  const int32_t n = HeldCount(value);
  VArrayValue* array = nullptr;
  switch (value.tag) {
    case kLangRealArray: {
      auto* reals = new VArrayReal(n);
      for (int32_t i = 1; i <= n; ++i) reals->FromReal(GetArrayReal(value, i), i);
      array = reals;
      break;
    }
    case kLangIntegerArray: {
      auto* words = new VArrayWord(n);
      for (int32_t i = 1; i <= n; ++i) words->FromWord(GetArrayInteger(value, i), i);
      array = words;
      break;
    }
    case kLangLongArray: {
      auto* longs = new VArrayLong(n);
      for (int32_t i = 1; i <= n; ++i) longs->FromLong(GetArrayLong(value, i), i);
      array = longs;
      break;
    }
    case kLangDateArray: {
      auto* dates = new VArrayDate(n);
      for (int32_t i = 1; i <= n; ++i) {
        DateRec date;
        GetArrayDate(value, i, date);
        dates->FromDate(&date, i);
      }
      array = dates;
      break;
    }
    case kLangTextArray:
    case kLangStringArray:
      array = TextArrayToValue(value, n, consume);
      break;
    case kLangPictureArray:
      array = PictureArrayToValue(value, n, consume);
      break;
    case kLangBooleanArray: {
      auto* booleans = new VArrayBoolean(n);
      for (int32_t i = 1; i <= n; ++i) booleans->FromBoolean(GetArrayBoolean(value, i), i);
      array = booleans;
      break;
    }
    case kLangBareRealArray:
      return new VArrayReal;
    default:
      return nullptr;
  }
  array->SetCurrentElement(value.array.current);
  return array;
}

// The target's tag rules: the value is converted to that type and the tag is kept. Only an
// undefined target takes its tag from the value, and it stays untouched when TagFor knows none.
void VEngine::StoreValueInLangValue(const VValue& value, LangValue& target) {
  if (target.tag == kLangUndefined) {
    // Compiled code types its variables itself.
    if (CompiledCodeHook) return;
    const uint8_t tag = TagFor(value.GetValueKind());
    if (tag == kLangUndefined) return;
    // The payload is reset along with the tag because the store routines take a non-null handle
    // found there as one the target owns, to be reused or disposed of.
    target = LangValue();
    target.tag = tag;
  }
  switch (target.tag) {
    case kLangShortString:
    case kLangFixedString: {
      VText text;
      value.GetString(text);
      const int16_t capacity = target.tag == kLangShortString ? 255 : target.fixed.capacity;
      // A Pascal string's length byte can count no more than 255, so a capacity outside 1 to 255
      // gives way to that limit: 20 stays 20, 300 becomes 255.
      ToMacPString(text, target.tag == kLangShortString ? target.string : target.fixed.string,
                   capacity >= 1 && capacity <= 255 ? capacity : 255);
      break;
    }
    case kLangReal: target.real = value.GetReal(); break;
    case kLangDate: {
      DateRec date{};
      value.GetDate(&date);
      target.date = LangDatePayload{date.day, date.month, date.year};
      break;
    }
    case kLangBoolean: target.boolean = value.GetBoolean() ? 1 : 0; break;
    case kLangInteger: target.integer = value.GetWord(); break;
    case kLangLong: target.longValue = value.GetLong(); break;
    case kLangTime: target.longValue = value.GetHour(); break;
    case kLangText: {
      VText text;
      value.GetString(text);
      // The payload's members are packed: the text is made in aligned ones.
      int16_t length = target.text.length;
      TbHandle handle = target.text.handle;
      TextToLangText(text, length, handle);
      target.text.length = length;
      target.text.handle = handle;
      break;
    }
    case kLangPicture: StorePicture(value, target); break;
    case kLangBlob: StoreBlob(value, target); break;
    default:
      // Array tags arrive here. A value that is no array leaves the target as it was, and
      // StoreArray's result is not passed on to the caller.
      if (value.IsArray()) StoreArray(value, target);
      break;
  }
}
