// VEngineVariables: the bridge's way to the language's variables by name, and the conversions of
// the values that travel between the toolbox and the language.
#include <cstring>

#include "platform/porting/TbMemory.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/LangValue.h"
#include "toolbox/values/PictureValueServices.h"
#include "toolbox/values/PointerValueServices.h"
#include "toolbox/values/VBlob.h"
#include "toolbox/values/VBoolean.h"
#include "toolbox/values/VDate.h"
#include "toolbox/values/VEmpty.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/values/VHour.h"
#include "toolbox/values/VLong.h"
#include "toolbox/values/VReal.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/values/VText.h"
#include "toolbox/values/VWord.h"
#include "toolbox/values/ValueCodes.h"

namespace {

// The one-byte prefix of an interprocess variable's name; the two characters <> mean the same.
constexpr uint8_t kLozenge = 0xD7;
constexpr int16_t kLocalKind = 0;
constexpr int16_t kProcessKind = 1;
constexpr int16_t kInterprocessKind = 2;
constexpr int32_t kNameBytes = 256;
constexpr int32_t kLongestText = 32000;
constexpr int32_t kPictureTail = 6;

// Writes a length byte followed by the characters, so the output needs room for length + 1 bytes.
void CopyName(unsigned char* out, const unsigned char* from, int32_t length) {
  out[0] = uint8_t(length);
  std::memcpy(out + 1, from, size_t(length));
}

// The selector for a kind: process or interprocess; 0 for a local.
int16_t SelectorOf(int16_t kind, int16_t process, int16_t interprocess) {
  return kind == kProcessKind ? process : kind == kInterprocessKind ? interprocess : int16_t(0);
}

}  // namespace

// Splits a variable name into its bare form and its kind. With an explicit kind the name is copied
// whole, prefix included; only kDecideByName looks at the prefix and strips it. The length checks
// come before each character test, so an empty name falls through and counts as a process
// variable.
int16_t VEngine::ResolveVariableName(unsigned char* resolved, const unsigned char* name, int16_t kind) {
  const int32_t length = name[0];
  if (kind != kDecideByName) {
    CopyName(resolved, name + 1, length);
    return kind;
  }
  if (length >= 1 && name[1] == kLozenge) {
    // The copy starts after the prefix and the length shrinks with it.
    CopyName(resolved, name + 2, length - 1);
    return kInterprocessKind;
  }
  // For example <>total, with a length of 7, is stored as total with a length of 5.
  if (length >= 2 && name[1] == '<' && name[2] == '>') {
    CopyName(resolved, name + 3, length - 2);
    return kInterprocessKind;
  }
  if (length >= 1 && name[1] == '$') {
    CopyName(resolved, name + 2, length - 1);
    return kLocalKind;
  }
  CopyName(resolved, name + 1, length);
  return kProcessKind;
}

bool VEngine::GetVariable(LangValue& value, const unsigned char* name, int16_t kind) {
  EngineBlock block;
  const int16_t resolvedKind = ResolveVariableName(block.text, name, kind);
  const int16_t selector = SelectorOf(resolvedKind, kSelGetVariable, kSelGetInterprocessVariable);
  // Selector 0 stands for a local variable, which cannot be reached through these calls, so the
  // engine is not asked.
  if (selector == 0) return false;
  // The engine fills the caller's value in place through its address.
  block.handle = reinterpret_cast<intptr_t>(&value);
  GetCallBack()(int16_t(-selector), &block);
  return block.error == 0;
}

bool VEngine::SetVariable(const VValue& value, const unsigned char* name, int16_t kind, bool release) {
  EngineBlock block;
  const int16_t resolvedKind = ResolveVariableName(block.text, name, kind);
  const int16_t selector = SelectorOf(resolvedKind, kSelSetVariable, kSelSetInterprocessVariable);
  if (selector == 0) return false;
  // The converted value lives only for this call, and the engine is given its address.
  LangValue language;
  ValueToLangValue(value, language);
  block.handle = reinterpret_cast<intptr_t>(&language);
  block.lastFlag = release ? 1 : 0;
  GetCallBack()(int16_t(-selector), &block);
  return block.error == 0;
}

bool VEngine::RegisterVariableReference(const unsigned char* name, int16_t kind) {
  EngineBlock block;
  const int16_t resolvedKind = ResolveVariableName(block.text, name, kind);
  // Locals are refused here directly, because one selector serves both other kinds and the first
  // word tells them apart.
  if (resolvedKind == kLocalKind) return false;
  block.first = resolvedKind == kInterprocessKind ? 1 : 0;
  GetCallBack()(int16_t(-kSelRegisterVariableReference), &block);
  return block.error == 0;
}

VValue* VEngine::GetVariableValue(const unsigned char* name, int16_t kind) {
  LangValue value;
  if (!GetVariable(value, name, kind)) return nullptr;
  // Read without consume, so the conversion copies from the variable's value and leaves its handle
  // alone.
  return LangValueToValue(value, false, true);
}

// Fills a language value from a toolbox value, choosing the tag from the value's kind. Handles
// made for pictures and pointers then belong to the language value and need a later release, as
// VEngineCallback::Run does with its slots.
void VEngine::ValueToLangValue(const VValue& value, LangValue& out) {
  // The old content is overwritten without being released, so the caller must pass a value that
  // owns no handle.
  out = LangValue();
  switch (value.GetValueKind()) {
    case kValueBoolean:
      out.tag = kLangBoolean;
      out.boolean = value.GetBoolean() ? 1 : 0;
      break;
    case kValueWord:
    // Words are widened to longs, so a word sent to the language and read back arrives as a long.
    case kValueLong:
      out.tag = kLangLong;
      out.longValue = value.GetLong();
      break;
    case kValueReal:
      out.tag = kLangReal;
      out.real = value.GetReal();
      break;
    case kValueHour:
      out.tag = kLangTime;
      out.longValue = value.GetHour();
      break;
    case kValueDate: {
      DateRec date{};
      value.GetDate(&date);
      out.tag = kLangDate;
      out.date = LangDatePayload{date.day, date.month, date.year};
      break;
    }
    case kValueString: {
      VText text;
      value.GetString(text);
      out.tag = kLangFixedString;
      // Strings travel in the fixed form and are cut at 255, however long the value is.
      out.fixed.capacity = 255;
      ToMacPString(text, out.fixed.string, 255);
      break;
    }
    case kValuePicture:
      // Without a handle the tag is not set and the value stays undefined.
      if (TbHandle picture = PictureValueToHandle(value)) {
        out.tag = kLangPicture;
        out.sized = LangSizedPayload{TbGetHandleSize(picture), picture};
      }
      break;
    case kValuePointer:
      if (TbHandle pointer = PointerValueToHandle(value)) {
        out.tag = kLangPointer;
        out.pointer = pointer;
      }
      break;
    default:
      break;  // the kinds the language value cannot take stay undefined
  }
}

// Creates a new toolbox value, owned by the caller, from a language value. With consume, the
// handle of a text, blob or picture is used up and its slot emptied, so a later ReleaseLangValue
// does not meet it. Without consume the language value is left as it was. Arrays and the remaining
// tags go to LangArrayToValue.
VValue* VEngine::LangValueToValue(LangValue& value, bool consume, bool pictureAsMetafile) {
  switch (value.tag) {
    case kLangShortString:
    case kLangFixedString: {
      auto* text = new VStr<255>;
      text->FromPString(value.tag == kLangShortString ? value.string : value.fixed.string, kCharSetMac);
      return text;
    }
    case kLangReal:
      return new VReal(value.real);
    case kLangText: {
      auto* text = new VText;
      TbHandle h = value.text.handle;
      const int32_t held = h && *h ? TbGetHandleSize(h) : 0;
      // The length is kept between 0 and the bytes actually held: -1 gives 0, and 90 with 50 held
      // gives 50.
      const int32_t length = value.text.length < 0 ? 0 : value.text.length > held ? held : value.text.length;
      // Longer text is cut at 32000 bytes without notice.
      if (length > 0) text->FromChars(*h, 0, length > kLongestText ? kLongestText : length, kCharSetMac);
      if (consume && h) {
        TbDisposeHandle(h);
        value.text = LangTextPayload{0, nullptr};
      }
      return text;
    }
    case kLangDate:
      return new VDate(DateRec{value.date.day, value.date.month, value.date.year});
    case kLangUndefined:
      // Undefined gives an empty value object, not null, so callers can tell it from a failed
      // conversion.
      return new VEmpty;
    case kLangBoolean:
      return new VBoolean(value.boolean != 0);
    case kLangInteger:
      return new VWord(value.integer);
    case kLangLong:
      return new VLong(value.longValue);
    case kLangTime:
      return new VHour(value.longValue);
    case kLangBlob: {
      TbHandle h = value.sized.handle;
      const int32_t held = h && *h ? TbGetHandleSize(h) : 0;
      const int32_t stored = value.sized.size;
      // A negative size gives an empty blob here, whereas FieldValueToValue takes it as the whole
      // handle.
      const int32_t size = stored < 0 ? 0 : stored > held ? held : stored;
      auto* blob = new VBlob(size > 0 ? *h : nullptr, size);
      if (consume && h) {
        TbDisposeHandle(h);
        value.sized = LangSizedPayload{0, nullptr};
      }
      return blob;
    }
    case kLangPicture: {
      TbHandle h = value.sized.handle;
      const int32_t held = h && *h ? TbGetHandleSize(h) : 0;
      const int32_t stored = value.sized.size;
      const int32_t size = stored < 0 ? 0 : stored > held ? held : stored;
      // Six bytes or fewer are only the tail, so there is no picture. The slot is left untouched
      // even with consume, and its handle remains for the release.
      if (size <= kPictureTail) return nullptr;
      // The slot is emptied before the handle is passed on, because with consume the picture
      // service takes it over. The local copy keeps it reachable for the call.
      if (consume) value.sized = LangSizedPayload{0, nullptr};
      return PictureValueFromHandle(h, size - kPictureTail, consume, pictureAsMetafile);
    }
    default:
      return LangArrayToValue(value, consume);
  }
}

// Maps a language tag to the value kind that can hold it. Several tags share one kind, so the step
// back through ValueKindToLangType may give another tag: a short string becomes a string value,
// which maps to text.
int32_t VEngine::LangTypeToValueKind(uint8_t tag) {
  switch (tag) {
    case kLangShortString: case kLangText: case kLangFixedString: return kValueString;
    case kLangReal: return kValueReal;
    case kLangCompound: case kLangPicture: return kValuePicture;
    case kLangDate: return kValueDate;
    case kLangBoolean: return kValueBoolean;
    case kLangInteger: return kValueWord;
    case kLangLong: return kValueLong;
    case kLangTime: return kValueHour;
    // An array's kind is its element's kind plus the offset; reals are kind 5, so with an offset
    // of 99 this gives 104.
    case kLangRealArray: return kValueArrayOffset + 5;
    case kLangIntegerArray: return kValueArrayOffset + 2;
    case kLangLongArray: return kValueArrayOffset + 3;
    case kLangDateArray: return kValueArrayOffset + 7;
    case kLangTextArray: case kLangStringArray: return kValueArrayOffset + 8;
    case kLangPictureArray: return kValueArrayLast;
    case kLangBooleanArray: return kValueArrayFirst;
    case kLangBlob: return kValueBlob;
    // A tag without a case of its own is reported as empty, the same answer as for undefined.
    default: return kValueEmpty;
  }
}

// The value arrays are the kinds of their elements plus 99.
uint8_t VEngine::ValueKindToLangType(int32_t kind) {
  switch (kind) {
    case kValueBoolean: return kLangBoolean;
    case kValueWord: return kLangInteger;
    case kValueLong: return kLangLong;
    case kValueBigInteger: return kLangLong8;
    case kValueReal: return kLangReal;
    case kValueHour: return kLangTime;
    case kValueDate: return kLangDate;
    // Strings map to text rather than to the fixed string that ValueToLangValue produces, so the
    // two must not be taken as interchangeable.
    case kValueString: return kLangText;
    case kValueBlob: return kLangBlob;
    case kValuePicture: return kLangPicture;
    case kValuePointer: return kLangPointer;
    case kValueArrayOffset + kValueBoolean: return kLangBooleanArray;
    case kValueArrayOffset + kValueWord: return kLangIntegerArray;
    // Arrays of hours share the long array, so the distinction is lost: mapped back, the tag gives
    // an array of longs.
    case kValueArrayOffset + kValueLong: case kValueArrayOffset + kValueHour: return kLangLongArray;
    case kValueArrayOffset + kValueBigInteger: return kLangLong8Array;
    case kValueArrayOffset + kValueReal: return kLangRealArray;
    case kValueArrayOffset + kValueDate: return kLangDateArray;
    case kValueArrayOffset + kValueString: return kLangTextArray;
    case kValueArrayLast: return kLangPictureArray;
    default: return kLangUndefined;
  }
}
