// EnginePointerRecord: the 40-byte record in which the engine and the view toolbox exchange the
// language's pointer values, followed in a pointer's block by its 16-bit type. A pointer to a
// variable holds its scope, name and array element; a pointer to a table or a field their numbers
// and the array indexes that follow them.
#pragma once

#include <cstdint>

enum : uint8_t {
  kPointerToField = 0,  // or to a table, when the field number is 0
  kPointerToVariable = 1,
};

constexpr int32_t kPointerNameSize = 32;   // a length byte and at most 31 characters
constexpr int32_t kPointerMostIndexes = 16;

#pragma pack(push, 1)
struct EnginePointerRecord {
  uint8_t kind;  // kPointerToVariable, else a table or a field
  uint8_t scope;
  union {
    struct {
      uint8_t name[kPointerNameSize];
      int16_t element;  // -1 for the variable itself
    } variable;
    struct {
      int16_t field;
      int16_t table;
      int16_t count;
      int16_t indexes[kPointerMostIndexes];
    } object;
  };
};
#pragma pack(pop)
static_assert(sizeof(EnginePointerRecord) == 40);

constexpr int32_t kPointerBlockSize = sizeof(EnginePointerRecord) + 2;  // the record and its type
