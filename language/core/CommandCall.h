// CommandCall: what every built-in command receives: its number, the result slot, the method call
// it runs in, and its parameter blocks in syntax order. A value parameter is a full LangValue that
// the block owns; a reference parameter is a ValueReference (a variable, a field or table, or a
// method parameter); a code parameter takes three slots: the line, the position where its code
// starts, and 0.
#pragma once

#include <cstdint>

#include "toolbox/values/LangValue.h"
#include "language/core/MethodCode.h"

constexpr uint8_t kReferenceVariable = 9;
constexpr uint8_t kReferenceField = 3;
constexpr uint8_t kReferenceParameter = 13;
constexpr uint8_t kReferenceNone = 22;

#pragma pack(push, 2)
struct ValueReference {
  uint8_t kind = kReferenceNone;
  uint8_t isReference = 1;
  union {
    unsigned char name[32];  // a variable: 31 characters at most
    struct {
      int16_t field;  // 0 for a table
      int16_t table;
      int16_t pathLength;
      int16_t path[13];
    } field;
    int16_t parameter;  // negated when computed from an element index
  };
  int32_t element = -1;
  uint8_t scope = 1;
  int32_t frame = 0;  // a local reached through a pointer: its call level

  ValueReference() { name[0] = 0; field.pathLength = 0; }
};
#pragma pack(pop)

// A parameter slot: a locked handle holding a LangValue or a ValueReference (second byte 1).
using ParamBlock = char;

struct CommandCall {
  int16_t command = 0;
  LangValue* result = nullptr;
  int32_t work1 = 0;
  int32_t work2 = 0;
  int16_t work3 = 0;
  MethodCall* callerCall = nullptr;
  ParamBlock** params = nullptr;
  int16_t paramCount = 0;
  uint8_t negated = 0;
};

// The parameter at a slot as a value, and as a reference (second byte 1).
inline LangValue* ParamValue(const CommandCall& call, int16_t slot) {
  return reinterpret_cast<LangValue*>(call.params[slot]);
}
inline ValueReference* ParamReference(const CommandCall& call, int16_t slot) {
  return reinterpret_cast<ValueReference*>(call.params[slot]);
}
inline bool ParamIsReference(const CommandCall& call, int16_t slot) { return call.params[slot][1] == 1; }
