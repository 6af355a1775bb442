// DesignToolbarMessages: what the design process does with the messages the design toolbar's buttons
// post to it: a new table, a new project method, the explorer, the structure window and the search.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "toolbox/values/ServiceHook.h"

constexpr uint32_t kMessageNewTable = TbFourCC("NWTA");
// The value of a new table asked by a window that stays in front (the explorer).
constexpr uint16_t kNewTableBehind = 1;
constexpr uint32_t kMessageNewForm = TbFourCC("NWFM");
constexpr uint32_t kMessageNewMethod = TbFourCC("NWMT");
constexpr uint32_t kMessageNewDatabase = TbFourCC("NWDB");
constexpr uint32_t kMessageOpenDatabase = TbFourCC("OPEN");
constexpr uint32_t kMessageExplorer = TbFourCC("EXPL");
constexpr uint32_t kMessageStructure = TbFourCC("STRC");
constexpr uint32_t kMessageGlobalSearch = TbFourCC("GBSR");
constexpr uint32_t kMessageSearch = TbFourCC("SRCH");
// The web-services wizard, asked by the explorer's New of the methods page; the shell carries it out.
constexpr uint32_t kMessageWebServicesWizard = TbFourCC("WSWZ");

// The messages whose work lies with the application shell above (compiling, the settings, opening
// another database), carried out
// in the design process all the same; true when the message was one of them.
struct DesignToolbarServices {
  bool (*carryOut)(uint32_t message, uint16_t value);
};
// Without the shell those buttons ask nothing.
template <>
const DesignToolbarServices ServiceHook<DesignToolbarServices>::kStandard;

// Carries out a toolbar message in the design process; false for one nothing here serves.
// The table a new form is made for: the structure window's current table, else the explorer's chosen one,
// else the first; when that one cannot be viewed, the first that can.
int16_t NewFormTable();
bool CarryOutDesignMessage(uint32_t message, uint16_t value);
