// VariableRef: a reference to a variable or one of its elements as the runtime passes it on: the
// name (31 characters), the element and the element in a row of a two-dimensional array (-1 none),
// the scope and the call level of a local reached through a pointer (0 the running call).
#pragma once

#include <cstdint>

struct ValueReference;

#pragma pack(push, 2)
struct VariableRef {
  unsigned char name[32] = {0};
  int32_t element = -1;
  int32_t secondElement = -1;
  uint8_t scope = 1;
  uint8_t unused = 0;
  int32_t callLevel = 0;
};
#pragma pack(pop)
static_assert(sizeof(VariableRef) == 46);

void MakeVariableRef(const ValueReference& block, VariableRef& ref);
