// NamedFields: a field of a hand-made table descriptor given its name and type, as the tests that
// show the structure's tables and fields build them.
#pragma once

#include <cstdint>
#include <cstring>

#include "language/core/TableDescriptors.h"

inline void NameField(TbHandle d, int16_t f, const char* name, uint8_t type) {
  char* entry = *d + kTableDescriptorHeadSize + kFieldEntrySize * (f - 1);
  entry[0] = char(std::strlen(name));
  std::memcpy(entry + 1, name, std::strlen(name));
  SetFieldType(d, f, type);
}
