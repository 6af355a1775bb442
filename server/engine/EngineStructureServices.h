// EngineStructureServices: what the engine asks of the structure editor when the server adds a
// table to the structure: a new table definition (an empty field list and the table's box in the
// structure window). The structure editor installs it (design/structure); the default makes an empty
// descriptor with its box at the place given, as a structure without its editor would hold it.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "toolbox/values/ServiceHook.h"

struct EngineStructureServices {
  TbHandle (*newTableDefinition)(int16_t left, int16_t top, const unsigned char* name, int16_t table);
};
template <>
const EngineStructureServices ServiceHook<EngineStructureServices>::kStandard;
