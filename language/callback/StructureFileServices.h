// StructureFileServices: a plug-in's changes to a structure file (selectors 349 to 352) are the
// structure editor's own record operations, which it installs in both programs. Standard (no
// editor): every call answers -1.
#pragma once

#include <cstdint>

#include "toolbox/values/ServiceHook.h"

struct StructureFileServices {
  // Each works on the pseudo-resource file given (made current for the call, the current one put
  // back) and answers 0 or an error: 4001 a bad table, 4002 a bad subtable field, 4003 no room or a
  // field that cannot take part, or the resource file's error.
  int16_t (*addTable)(int16_t file, const unsigned char* name, bool invisible, bool deletionNotSecured,
                      int16_t left, int16_t top, int16_t* table);
  int16_t (*addField)(int16_t file, int16_t table, int16_t subtableField, const unsigned char* name, uint8_t type,
                      int16_t* field);
  int16_t (*changeRelation)(int16_t file, int16_t table, int16_t field, int16_t relatedTable, int16_t relatedField);
  // The table list and every table's definition read back; their relation marks made again.
  int16_t (*checkStructure)(int16_t file);
};
template <>
const StructureFileServices ServiceHook<StructureFileServices>::kStandard;
