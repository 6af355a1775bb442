// DimmedMenus: the menus of the menu bar dimmed while a command's import, export or login dialog is
// open, so that no menu command runs under it; the menus dimmed are enabled again when the command
// ends, whichever way it ends, and the bar is drawn again.
#pragma once

#include <vector>

#include "platform/porting/TbMenus.h"

class DimmedMenus {
 public:
  DimmedMenus() = default;
  DimmedMenus(const DimmedMenus&) = delete;
  DimmedMenus& operator=(const DimmedMenus&) = delete;
  ~DimmedMenus();

  // Dims the bar's first nine menus that are enabled; a second call changes nothing.
  void Dim();

 private:
  std::vector<TbMenuHandle> fDimmed;
  bool fDone = false;
};
