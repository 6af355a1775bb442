// WinMenuLine: what a native menu item's identifier stands for: a menu and an item number in it.
// One table numbers the lines from 1; a new line takes the lowest free identifier, so the
// identifiers of a disposed native menu serve the next one. They stay below the system commands.
#pragma once

#include <cstdint>

#include "toolbox/values/VObject.h"

class VMenu;

class WinMenuLine : public VObject {
 public:
  // The identifier is 0 when the table is missing or full.
  WinMenuLine(VMenu* menu, int16_t item);
  ~WinMenuLine() override;
  WinMenuLine(const WinMenuLine&) = delete;
  WinMenuLine& operator=(const WinMenuLine&) = delete;

  VMenu* GetMenu() const { return fMenu; }
  int16_t GetItem() const { return fItem; }
  uint16_t GetIdentifier() const { return fIdentifier; }

 private:
  VMenu* fMenu;
  int16_t fItem;
  uint16_t fIdentifier = 0;
};

void InitMenus();
void TerminateMenus();  // deletes every line left
WinMenuLine* FindMenuLine(uint16_t identifier);
void DeleteMenuLines(VMenu* menu);
int32_t CountMenuLines();
