/*
 * Disposes, measures, reads and moves tagged values whose payload may own memory handles. Disposal
 * goes by the tag: DisposeValueContents frees the nested handles first, through a helper for each
 * kind of block that has them, then the block itself, and leaves the value undefined. The rows of
 * a two-dimensional array are values too, so they go back through DisposeValue. Handle reads and
 * element counts are bounded by the real size of the block, so a short block yields null or fewer
 * elements.
 */
#include "toolbox/values/LangValue.h"

#include <cstring>

#include "toolbox/values/MemoryHandles.h"


namespace {
constexpr int16_t kFirstBaseSelector = 2;

// The compound block (tag 3): its item count is its second 16-bit word, two further handles
// follow at byte 52, and the items' handles at byte 500.
constexpr int32_t kCompoundCountOffset = 2;
constexpr int32_t kCompoundFurtherHandles = 52;
constexpr int32_t kCompoundItems = 500;

// The handle at a byte offset of a block, when the block is long enough to hold it.
TbHandle HandleAt(TbHandle block, int64_t offset) {
  // Copied bytewise because an offset such as 52 is not a multiple of an 8-byte handle's size. An
  // offset outside the block gives null, which the callers skip.
  TbHandle h = nullptr;
  if (offset >= 0 && offset + int64_t(sizeof h) <= TbGetHandleSize(block)) std::memcpy(&h, *block + offset, sizeof h);
  return h;
}

// Elements 0 to N, bounded by what the block holds.
int32_t ElementCount(const LangValue& value, int32_t elementSize) {
  // A count of 9 asks for 10 elements, but a 96-byte block of 16-byte elements holds 6, so the
  // result is 6. The sum is made in 64 bits so that the largest count cannot overflow; a count of
  // -1 or less gives 0.
  int64_t inBlock = TbGetHandleSize(value.array.handle) / elementSize;
  int64_t asked = int64_t(value.array.count) + 1;
  return int32_t(asked < inBlock ? (asked < 0 ? 0 : asked) : inBlock);
}

void DisposeCompound(TbHandle block) {
  int16_t count = 0;
  if (TbGetHandleSize(block) >= kCompoundCountOffset + 2) std::memcpy(&count, *block + kCompoundCountOffset, 2);
  // Items count from 1: with 8-byte handles, item 1 is read at byte 508 and item 2 at 516. A zero
  // or negative count runs no pass.
  for (int32_t i = 1; i <= count; ++i) {
    if (TbHandle item = HandleAt(block, kCompoundItems + int64_t(sizeof(TbHandle)) * i)) DisposeMemHandle(item);
  }
  for (int32_t k = 0; k < 2; ++k) {
    if (TbHandle further = HandleAt(block, kCompoundFurtherHandles + int64_t(sizeof(TbHandle)) * k)) DisposeMemHandle(further);
  }
  DisposeMemHandle(block);
}

void DisposeRows(const LangValue& value) {
  int32_t rows = ElementCount(value, kStoredValueSize);
  for (int32_t i = 0; i < rows; ++i) {
    // The copy shares its handles with the stored row. Disposing it leaves stale handles in the
    // block, so the block must be freed next and its rows not read again.
    LangValue row;
    ReadStoredValue(*value.array.handle + int64_t(i) * kStoredValueSize, row);
    DisposeValue(row);
  }
}

void DisposeTextElements(const LangValue& value) {
  int32_t n = ElementCount(value, int32_t(sizeof(LangTextElement)));
  for (int32_t i = 0; i < n; ++i) {
    LangTextElement e;
    std::memcpy(&e, *value.array.handle + int64_t(i) * sizeof e, sizeof e);
    if (e.text) DisposeMemHandle(e.text);
  }
}

void DisposeHandleElements(const LangValue& value) {
  int32_t n = ElementCount(value, int32_t(sizeof(TbHandle)));
  for (int32_t i = 0; i < n; ++i) {
    if (TbHandle h = HandleAt(value.array.handle, int64_t(i) * int64_t(sizeof(TbHandle)))) DisposeMemHandle(h);
  }
}
}  // namespace

// Visits the same slots as DisposeCompound, so a change to the block's layout must reach both.
// Only the direct size of each handle is added, not what an item might refer to in turn.
int32_t CompoundMemorySize(TbHandle block) {
  if (!block) return 0;
  int32_t total = TbGetHandleSize(block);
  int16_t count = 0;
  if (total >= kCompoundCountOffset + 2) std::memcpy(&count, *block + kCompoundCountOffset, 2);
  for (int32_t k = 0; k < 2; ++k) {
    if (TbHandle further = HandleAt(block, kCompoundFurtherHandles + int64_t(sizeof(TbHandle)) * k)) {
      total += TbGetHandleSize(further);
    }
  }
  for (int32_t i = 1; i <= count; ++i) {
    if (TbHandle item = HandleAt(block, kCompoundItems + int64_t(sizeof(TbHandle)) * i)) total += TbGetHandleSize(item);
  }
  return total;
}

bool LangValueNumber(const LangValue& v, double* x) {
  switch (v.tag) {
    case kLangReal: *x = v.real; return true;
    case kLangInteger: *x = v.integer; return true;
    case kLangLong: case kLangTime: *x = v.longValue; return true;
    // A double has 53 significant bits, so larger magnitudes may round: 9007199254740993 becomes
    // 9007199254740992.
    case kLangLong8: *x = double(v.long8); return true;
    case kLangBoolean: *x = v.boolean ? 1 : 0; return true;
    default: return false;
  }
}

bool LangValueText(const LangValue& v, const uint8_t** text, int32_t* length) {
  if (v.tag == kLangShortString) {
    *text = v.string + 1;
    *length = v.string[0];
    return true;
  }
  if (v.tag == kLangFixedString) {
    *text = v.fixed.string + 1;
    *length = v.fixed.string[0];
    return true;
  }
  if (v.tag != kLangText) return false;
  // The length is the size of the block, not the payload's 16-bit length field. An empty text
  // still returns true, with a null pointer and length 0. The pointer leads into the block, so it
  // must not outlive it.
  const bool held = v.text.handle && *v.text.handle;
  *text = held ? reinterpret_cast<const uint8_t*>(*v.text.handle) : nullptr;
  *length = held ? TbGetHandleSize(v.text.handle) : 0;
  return true;
}

void ReadStoredValue(const void* stored, LangValue& value) {
  // A shallow copy: the stored form and the value then name the same handles, and only one of them
  // may dispose of them. The 16 bytes hold 14 of payload, so a short string keeps its length byte
  // and at most 13 characters.
  std::memcpy(static_cast<void*>(&value), stored, kStoredValueSize);
}

void WriteStoredValue(const LangValue& value, void* stored) {
  std::memcpy(stored, static_cast<const void*>(&value), kStoredValueSize);
}

void DisposeValueContents(LangValue& value) {
  switch (value.tag) {
    case kLangText:
      if (value.text.handle) DisposeMemHandle(value.text.handle);
      value.text = LangTextPayload{0, nullptr};
      break;
    case kLangCompound:
      if (value.compound) DisposeCompound(value.compound);
      value.compound = nullptr;
      break;
    case kLangPicture:
    case kLangBlob:
      if (value.sized.handle) DisposeMemHandle(value.sized.handle);
      value.sized = LangSizedPayload{0, nullptr};
      break;
    case kLangPointer:
      if (value.pointer) DisposeMemHandle(value.pointer);
      value.pointer = nullptr;
      break;
    default:
      if (!IsLangArrayType(value.tag)) break;
      if (value.array.handle) {
        // Nested handles can be found only through the block, so they go before it. Elements of
        // the other array types are plain data and go with the block.
        if (value.tag == kLang2DArray) DisposeRows(value);
        else if (value.tag == kLangTextArray) DisposeTextElements(value);
        else if (value.tag == kLangPictureArray || value.tag == kLangBlobArray) DisposeHandleElements(value);
        DisposeMemHandle(value.array.handle);
      }
      value.array = LangArrayPayload{0, nullptr, 0};
      break;
  }
  value.tag = kLangUndefined;
}

// Fields such as the one at byte 2 are not aligned for a 32-bit read, hence the copy. The offset
// is not checked: it must lie between 0 and 42.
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
  // A selector of 2 picks the first base, any other the second. With a first base of 4000, a
  // pointer of 5000 becomes the offset 1000 and the subkind 1. The new subkind also keeps a second
  // call from subtracting the base again.
  bool first = record.Word(kVariableBaseSelector) == kFirstBaseSelector;
  record.SetLong(kVariablePointerField, record.Long(kVariablePointerField) - CompiledStorageBase[first ? 0 : 1]);
  record.bytes[1] = first ? kVariableSubKindFirstBase : kVariableSubKindSecondBase;
}
