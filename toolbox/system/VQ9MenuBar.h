// VQ9MenuBar: a process's menu bar, one menu list of the porting layer. Every process has one (an
// empty one at first); the bar of the process in front is installed, i.e. its list is the current
// one, once it holds menus (a process without menus of its own leaves the band as it is). An operation on a bar that is not installed makes its list current for its time and puts the
// current list back, so that the bar shown never changes under it. Reference counted: the process
// table holds one reference per process.
#pragma once

#include <cstdint>

#include "platform/porting/TbMenus.h"
#include "toolbox/values/VObject.h"

class VQ9MenuBar : public VObject, public IRefCountable {
 public:
  enum Kind : int16_t {
    kNewEmptyList = 0,    // a list of its own, empty
    kNewLayerList = 1,    // a list of its own from the porting layer
    kCurrentList = 2,     // the layer's current list itself, which the bar never disposes
  };
  explicit VQ9MenuBar(Kind kind = kNewEmptyList);
  ~VQ9MenuBar() override;
  VQ9MenuBar(const VQ9MenuBar&) = delete;
  VQ9MenuBar& operator=(const VQ9MenuBar&) = delete;

  void Install();  // makes it the shown menu bar
  bool IsInstalled() const;
  void InsertMenu(TbMenuHandle menu, int16_t before);  // before 0: at the end
  TbMenuHandle GetMenuHandle(int16_t menuID);
  void DeleteMenu(int16_t menuID);
  // The menu taken out of the bar and disposed of.
  void DisposeMenu(int16_t menuID);
  TbMenuHandle GetNthMenu(int16_t index);  // from 1; null outside
  int16_t CountMenus();
  void Clear();

  TbMenuListHandle MenuList() const { return fMenuList; }
  static VQ9MenuBar* GetInstalled();
  static int32_t InstallCount();  // how often a bar was installed, for the redraw

 private:
  TbMenuListHandle fMenuList;
  bool fOwnsList;
};

// The menu operations of the running process: on the shown list when the process is the one in
// front (or none runs), otherwise on that process's own bar, so that a process in the back changes
// its menus without touching those shown.
// The list current while the scope lives, the one current before put back after.
class MenuListScope {
 public:
  explicit MenuListScope(TbMenuListHandle list) : fSaved(TbCurrentMenuList()) { TbSetCurrentMenuList(list); }
  ~MenuListScope() { TbSetCurrentMenuList(fSaved); }
  MenuListScope(const MenuListScope&) = delete;
  MenuListScope& operator=(const MenuListScope&) = delete;

 private:
  TbMenuListHandle fSaved;
};

void ProcessInsertMenu(TbMenuHandle menu, int16_t before);
TbMenuHandle ProcessGetMenuHandle(int16_t menuID);
void ProcessDeleteMenu(int16_t menuID);
void ProcessDisposeMenu(int16_t menuID);
void ProcessDrawMenuBar();  // only the process in front draws
