#include "toolbox/values/LangValue.h"

#include <cstring>

#include "platform/porting/TbMemory.h"
#include "toolbox/values/MemoryHandles.h"

CompiledCodeHookProc CompiledCodeHook = nullptr;
int32_t CompiledStorageBase[2] = {0, 0};

namespace {
constexpr int16_t kFirstBaseSelector = 2;

// The handles an array of texts or pictures holds, one per element.
void DisposeElementHandles(LangValue& value) {
  if (!value.handle) return;
  int32_t count = value.lastElement + 1;
  int32_t size = TbGetHandleSize(value.handle);
  HandleStateSaver saver(value.handle);
  char* base = *value.handle;
  if (value.type == kLangTextArray) {
    constexpr int32_t kEntry = int32_t(sizeof(LangTextElement));
    for (int32_t i = 0; i < count && (i + 1) * kEntry <= size; ++i) {
      LangTextElement e;
      std::memcpy(&e, base + i * kEntry, sizeof e);
      if (e.text) DisposeMemHandle(e.text);
    }
  } else {
    for (int32_t i = 0; i < count && (i + 1) * int32_t(sizeof(TbHandle)) <= size; ++i) {
      TbHandle h;
      std::memcpy(&h, base + i * sizeof(TbHandle), sizeof h);
      if (h) DisposeMemHandle(h);
    }
  }
}
}  // namespace

bool LangValueNumber(const LangValue& v, double* x) {
  switch (v.type) {
    case kLangReal: *x = v.real; return true;
    case kLangInteger: case kLangLong: case kLangLong11: *x = v.longValue; return true;
    case kLangLong8: *x = double(v.long8Value); return true;
    case kLangBoolean: *x = v.boolean ? 1 : 0; return true;
    default: return false;
  }
}

bool LangValueText(const LangValue& v, const uint8_t** text, int32_t* length) {
  if (v.type == kLangFixedString) {
    *text = v.fixedString + 1;
    *length = v.fixedString[0];
    return true;
  }
  if (v.type != kLangText) return false;
  const bool held = v.handle && *v.handle;
  *text = held ? reinterpret_cast<const uint8_t*>(*v.handle) : nullptr;
  *length = held ? TbGetHandleSize(v.handle) : 0;
  return true;
}

bool IsLangArrayType(uint8_t type) { return type >= kLangRealArray && type <= kLangBooleanArray && type != 20; }

void DisposeValue(LangValue& value) {
  if (value.type == kLangTextArray || value.type == kLangPictureArray) DisposeElementHandles(value);
  bool owns = value.type == kLangText || value.type == kLangPicture || value.type == kLangBlob ||
              IsLangArrayType(value.type);
  if (owns && value.handle) DisposeMemHandle(value.handle);
  value = LangValue{};
}

int32_t VariableRecord::Long(int32_t at) const {
  int32_t v;
  std::memcpy(&v, bytes + at, 4);
  return v;
}

void VariableRecord::SetLong(int32_t at, int32_t value) { std::memcpy(bytes + at, &value, 4); }

int16_t VariableRecord::Word(int32_t at) const {
  int16_t v;
  std::memcpy(&v, bytes + at, 2);
  return v;
}

void NormalizeVariablePointer(VariableRecord& record) {
  if (!CompiledCodeHook || record.Kind() != kVariableKindLocal || record.SubKind() != kVariableSubKindPointer) return;
  bool first = record.Word(kVariableBaseSelector) == kFirstBaseSelector;
  record.SetLong(kVariablePointerField, record.Long(kVariablePointerField) - CompiledStorageBase[first ? 0 : 1]);
  record.bytes[1] = first ? kVariableSubKindFirstBase : kVariableSubKindSecondBase;
}
