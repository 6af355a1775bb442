// LangValue: the language's typed value as the toolbox reads and writes it: a type tag and the
// payload of that type (a real, a text or picture handle with its size, three words, a Boolean, a
// 16-, 32- or 64-bit integer, a fixed string, or an array: its last element number, current
// element and the handle of its elements). It lives only in memory. VariableRecord: the 46 bytes
// with which the language describes a variable before its value.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

enum : uint8_t {
  kLangReal = 1,
  kLangText = 2,
  kLangThreeWords = 4,
  kLangUndefined = 5,
  kLangBoolean = 6,
  kLangInteger = 8,  // a 16-bit integer field's value, in longValue
  kLangLong = 9,
  kLangPicture = 10,
  kLangLong11 = 11,
  kLangPointer = 13,
  kLangRealArray = 14,
  kLangWordArray = 15,
  kLangLongArray = 16,
  kLangThreeWordArray = 17,
  kLangTextArray = 18,
  kLangPictureArray = 19,
  kLangSizedArray = 21,  // the block starts with the 16-bit element size
  kLangBooleanArray = 22,
  kLangFixedString = 24,
  kLangLong8 = 25,
  kLangBlob = 30,
};

struct LangValue {
  uint8_t type = kLangUndefined;
  uint8_t subKind = 0;
  double real = 0.0;                       // 1
  int16_t textLength = 0;                  // 2
  int16_t words[3] = {0, 0, 0};            // 4
  uint8_t boolean = 0;                     // 6
  int32_t longValue = 0;                   // 8, 9, 11
  int64_t long8Value = 0;                  // 25
  int32_t byteCount = 0;                   // 10, 30
  int16_t capacity = 0;                    // 24
  unsigned char fixedString[256] = {0};    // 24
  int32_t lastElement = 0;                 // arrays: elements 0 to lastElement
  int16_t currentElement = 0;              // arrays
  TbHandle handle = nullptr;               // the text, picture, blob or array elements
};

// An element of a text array (type 18) in its block.
struct LangTextElement {
  int16_t length;
  TbHandle text;
};

bool IsLangArrayType(uint8_t type);
// A number (real, any integer or Boolean) as a real; false for other kinds.
bool LangValueNumber(const LangValue& value, double* number);
// The characters of a text (a fixed string, or a text whose handle holds them); false for others.
bool LangValueText(const LangValue& value, const uint8_t** text, int32_t* length);
// Frees what the value owns by its type (the text, picture and data handles, an array's block and
// the handles held by text and picture arrays) and leaves it undefined.
void DisposeValue(LangValue& value);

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
extern CompiledCodeHookProc CompiledCodeHook;
// The two storage bases of compiled variables, offsets to which replace their pointers.
extern int32_t CompiledStorageBase[2];
// With the hook installed, a record of kind 5 and subkind 3 has its pointer made an offset.
void NormalizeVariablePointer(VariableRecord& record);
