// LangValue: the typed value of the language (constants, expression results, parameters, variables,
// array elements): a one-byte tag, a marker byte free for the value's producer, and the tag's
// payload. It lives only in memory, so its handles are real handles; on 64 bits the payloads that
// hold one are 4 bytes longer than on the original, and the stored form that variable entries and
// the rows of two-dimensional arrays keep is 16 bytes instead of 12. A value owns the handles of
// its payload. VariableRecord: the 46 bytes with which the language describes a variable before its
// value in the serialised form.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

enum : uint8_t {
  kLangShortString = 0,
  kLangReal = 1,
  kLangText = 2,
  kLangCompound = 3,
  kLangDate = 4,
  kLangUndefined = 5,
  kLangBoolean = 6,
  kLangNoStorage = 7,
  kLangInteger = 8,
  kLangLong = 9,
  kLangPicture = 10,
  kLangTime = 11,
  kLangPlainWord = 12,
  kLang2DArray = 13,
  kLangRealArray = 14,
  kLangIntegerArray = 15,
  kLangLongArray = 16,
  kLangDateArray = 17,
  kLangTextArray = 18,
  kLangPictureArray = 19,
  kLangPointerArray = 20,
  kLangStringArray = 21,  // the block starts with the 16-bit element size
  kLangBooleanArray = 22,
  kLangPointer = 23,
  kLangFixedString = 24,
  kLangLong8 = 25,
  kLangLong8Array = 26,
  kLangBlob = 30,
  kLangBlobArray = 31,
  kLangTimeArray = 32,
};

// The marker byte: a parameter block's reference, and the compiled-variable reference (tag 5).
enum : uint8_t {
  kLangMarkerNone = 0,
  kLangMarkerReference = 1,
  kLangMarkerCompiledVariable = 3,
};

#pragma pack(push, 2)

struct LangTextPayload {
  int16_t length;
  TbHandle handle;  // exactly length characters, no length byte; null for an empty text
};

struct LangSizedPayload {  // pictures and BLOBs
  int32_t size;
  TbHandle handle;
};

struct LangArrayPayload {
  int32_t count;  // N: the handle holds the elements 0 to N
  TbHandle handle;
  int16_t current;
};

struct LangDatePayload {
  int16_t day;
  int16_t month;
  int16_t year;
};

struct LangFixedPayload {
  int16_t capacity;           // 1 to 255
  unsigned char string[256];  // length-prefixed, at most capacity characters
};

struct LangValue {
  uint8_t tag;
  uint8_t marker;
  union {
    unsigned char bytes[258];
    unsigned char string[256];  // 0: inline, at most 255 characters
    double real;                // 1
    LangTextPayload text;       // 2
    TbHandle compound;          // 3
    LangDatePayload date;       // 4
    uint8_t boolean;            // 6
    int16_t integer;            // 8
    int32_t longValue;          // 9, 11 (seconds), 12
    LangSizedPayload sized;     // 10, 30
    LangArrayPayload array;     // 13 to 22, 26, 31, 32
    TbHandle pointer;           // 23: a handle holding a PointerRecord
    LangFixedPayload fixed;     // 24
    int64_t long8;              // 25
  };

  // Undefined, with the first payload bytes cleared: every handle, length and count of every tag
  // lies there. The rest stays as it is, since the interpreter's hot paths make many values.
  LangValue() : tag(kLangUndefined), marker(kLangMarkerNone) {
    for (int i = 0; i < kClearedPayload; ++i) bytes[i] = 0;
  }
  static constexpr int kClearedPayload = 14;
};

// The stored form: the tag, the marker and the first payload bytes, enough for every tag but 0 and 24.
struct LangStoredValue {
  uint8_t bytes[16];
};

// An element of a text array (tag 18) in its block.
struct LangTextElement {
  int16_t length;
  TbHandle text;
};

// The block a pointer value holds, and an element of a pointer array: a variable (kind 1, its
// scope, name, element and call-chain level) or a field or table (kind 0, field, table and path).
struct PointerRecord {
  uint8_t kind;
  uint8_t scope;
  union {
    unsigned char name[32];
    struct {
      int16_t field;
      int16_t table;
      int16_t pathLength;
      int16_t path[13];
    } field;
  };
  int32_t element;
  int32_t level;
};

#pragma pack(pop)

static_assert(sizeof(LangValue) == 260);
static_assert(sizeof(LangStoredValue) == 16);
static_assert(sizeof(LangTextElement) == 10);
static_assert(sizeof(PointerRecord) == 42);

constexpr int32_t kStoredValueSize = int32_t(sizeof(LangStoredValue));
constexpr int32_t kPointerRecordSize = int32_t(sizeof(PointerRecord));
constexpr uint8_t kPointerKindField = 0;
constexpr uint8_t kPointerKindVariable = 1;

// The stored form read into a value (the rest of the value is left as it is) and written from one.
void ReadStoredValue(const void* stored, LangValue& value);
void WriteStoredValue(const LangValue& value, void* stored);

// The bytes of a compound value's block (tag 3) with its two further handles and its items.
int32_t CompoundMemorySize(TbHandle block);

// 13 to 22, 26, 31 and 32.
inline bool IsLangArrayType(uint8_t tag) {
  return (tag >= kLang2DArray && tag <= kLangBooleanArray) || tag == kLangLong8Array || tag == kLangBlobArray ||
         tag == kLangTimeArray;
}
// A number (real, any integer or Boolean) as a real; false for other tags.
bool LangValueNumber(const LangValue& value, double* number);
// The characters of a text (a short or fixed string, or a text whose handle holds them, as many as
// it holds); false for other tags.
bool LangValueText(const LangValue& value, const uint8_t** text, int32_t* length);
// Releases what the value owns by its tag and leaves it undefined with its handle words cleared.
// The values of most operands own nothing, so that case is settled here.
void DisposeValueContents(LangValue& value);
inline bool OwnsHandles(uint8_t tag) {
  return tag == kLangText || tag == kLangCompound || tag == kLangPicture || tag == kLangPointer || tag == kLangBlob ||
         IsLangArrayType(tag);
}
inline void DisposeValue(LangValue& value) {
  if (OwnsHandles(value.tag)) DisposeValueContents(value);
  value.tag = kLangUndefined;
}

constexpr int32_t kVariableRecordSize = 46;
struct VariableRecord {
  uint8_t bytes[kVariableRecordSize] = {0};
  uint8_t Kind() const { return bytes[0]; }
  uint8_t SubKind() const { return bytes[1]; }
  int32_t Long(int32_t at) const;
  void SetLong(int32_t at, int32_t value);
  int16_t Word(int32_t at) const;
};
static_assert(sizeof(VariableRecord) == kVariableRecordSize);

// The fields of a variable record that travel swapped between byte orders.
constexpr int32_t kVariableSwappedFields[] = {32, 36, 42};
constexpr int32_t kVariablePointerField = 2;
constexpr int32_t kVariableBaseSelector = 40;
constexpr uint8_t kVariableKindLocal = 5;
constexpr uint8_t kVariableSubKindPointer = 3;
constexpr uint8_t kVariableSubKindFirstBase = 1;
constexpr uint8_t kVariableSubKindSecondBase = 7;

// The entry into compiled code; null while methods are interpreted, which is always the case here.
using CompiledCodeHookProc = void (*)(void* parameterBlock);
extern CompiledCodeHookProc& CompiledCodeHook;
// The two storage bases of compiled variables, offsets to which replace their pointers.
extern int32_t (&CompiledStorageBase)[2];
// With the hook installed, a record of kind 5 and subkind 3 has its pointer made an offset.
void NormalizeVariablePointer(VariableRecord& record);
