// VMenuBar: a set of menus shown as the native menu bar of the application's frame window, one
// title per menu with the menu's native menu as its drop-down, the titles following their commands'
// enabled state; the frame's menu from before comes back when the bar goes. The owner frame answers
// for the menus' commands and shortcuts and hears their choices. Every bar is listed for the
// frame's menu procedure, which finds a bar by its native menu.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/porting/TbNativeMenus.h"
#include "toolbox/values/VObject.h"

class VCommand;
class VFrame;
class VMenu;
class VPainter;
class VResourceFile;
class VShortcut;
class VString;

class VMenuBar : public VObject {
 public:
  // Without a file, or without the 'XMBR' resource, the bar has no menus until AddMenu.
  VMenuBar(VFrame* owner, VResourceFile* file, int16_t number);
  ~VMenuBar() override;
  VMenuBar(const VMenuBar&) = delete;
  VMenuBar& operator=(const VMenuBar&) = delete;

  void ReadBarResource(VResourceFile* file, int16_t number);
  void AddMenu(VMenu* menu, bool owned);
  // Saves the frame's menu and shows the bar; Uninstall puts the saved menu back.
  void Install();
  void Show();
  void Uninstall();
  void CommandChanged(VCommand* command);
  bool SendChoice(VMenu* sender, int32_t commandNumber, intptr_t parameter);
  VCommand* FindCommand(int32_t number) const;
  VShortcut* FindShortcut(int32_t number) const;
  VPainter* GetMeasuringPainter();
  void ReleaseMeasuringPainter();
  void SetFirstText(const VString&) {}
  void SetSecondText(const VString&) {}

  // The choice the frame's menu procedure took from the native bar; carried out by
  // CarryOutPendingChoice, which clears it first.
  void SetPendingChoice(VMenu* menu, int16_t item);
  void CarryOutPendingChoice();

  bool IsShown() const { return fShown; }
  TbNativeMenu GetNativeMenu() const { return fNativeMenu; }
  int32_t CountMenus() const { return int32_t(fMenus.size()); }
  VMenu* GetMenu(int32_t n) const;  // from 1

 private:
  void RefreshTitle(int32_t position);

  bool fShown = false;
  VFrame* fOwner;
  VPainter* fMeasuringPainter = nullptr;
  TbNativeMenu fNativeMenu = nullptr;
  std::vector<VMenu*> fMenus;
  std::vector<VMenu*> fOwnedMenus;
  std::vector<TbNativeMenu> fPreviousMenus;
  VMenu* fPendingMenu = nullptr;
  int16_t fPendingItem = 0;
};

// The process-wide list of bars: the bar whose native menu that is, or null; how many are listed;
// the list goes at toolbox shut-down.
VMenuBar* FindMenuBarOfNativeMenu(TbNativeMenu menu);
int32_t CountMenuBars();
void DeleteMenuBarList();
