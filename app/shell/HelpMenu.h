// HelpMenu: the help menu's items that depend on the installation and the database, built anew when
// the menu is made for an open database: the program's help, the help files the help folders hold,
// the database's own help, with separators between the groups, between the fixed first items
// ("Local Web Site" and its separator) and the fixed last one (the about item). A chosen item finds
// its entry at its position less the table's first added position.
#pragma once

#include <cstdint>

#include "design/structure/HelpMenuRoutines.h"
#include "platform/porting/TbTypes.h"

constexpr int16_t kHelpFirstAddedPosition = 2;  // after the web site's item and its separator

HelpMenuTable& TheHelpMenuTable();
// The table built again and the help menu's added items replaced by its own.
void BuildHelpMenu();
// The open database's name with its extension; empty without one.
void CurrentDatabaseName(unsigned char* name);
// The component manager's folder of that kind for the file type: 0 with its volume and identifier,
// -43 when there is none.
int16_t FindFolderOfKind(int16_t kind, TbTypeCode fileType, int16_t* volume, int32_t* folder);
// The entry of a chosen item of the help menu opened; false when the item is none of the table's.
bool OpenHelpMenuEntry(int16_t item);
void InstallHelpMenuHooks();
