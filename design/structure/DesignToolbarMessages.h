// DesignToolbarMessages: what the design process does with the messages the design toolbar's buttons
// post to it: a new table, a new project method, the explorer, the structure window and the search.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

constexpr uint32_t kMessageNewTable = TbFourCC("NWTA");
constexpr uint32_t kMessageNewForm = TbFourCC("NWFM");
constexpr uint32_t kMessageNewMethod = TbFourCC("NWMT");
constexpr uint32_t kMessageNewDatabase = TbFourCC("NWDB");
constexpr uint32_t kMessageExplorer = TbFourCC("EXPL");
constexpr uint32_t kMessageStructure = TbFourCC("STRC");
constexpr uint32_t kMessageGlobalSearch = TbFourCC("GBSR");
constexpr uint32_t kMessageSearch = TbFourCC("SRCH");

// Carries out a toolbar message in the design process; false for one this process does not serve.
bool CarryOutDesignMessage(uint32_t message, uint16_t value);
