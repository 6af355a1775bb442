// IntlBuiltInTables: the conversion and locale tables that the toolbox carries in its code (set 0,
// Mac Roman and code page 1252, and the case, character-set and script tables of number 0 and 128).
// They are looked up where the tables' resources are, when no resource file supplies them.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

// A new handle holding the table of that type and number, or null when there is none.
TbHandle NewBuiltInIntlTable(TbTypeCode type, int16_t number);

// A table of the international resources, owned by the caller: the resource of the chain, detached
// from its file (its 16-bit numbers in host order once loaded), else the built-in table.
TbHandle NewIntlTableFromResources(TbTypeCode type, int16_t number);
