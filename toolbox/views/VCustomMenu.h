// VCustomMenu: a menu drawn whole as one owner-drawn native item (a grid of colours or patterns).
// The menu measures and draws the grid and follows the mouse over it during the menu loop; the
// cell under the mouse when the loop ends is the choice. Its resources are held while it is shown.
#pragma once

#include <cstdint>

#include "toolbox/views/VMenu.h"

class VMenuFull;

class VCustomMenu : public VMenu {
 public:
  VCustomMenu(VMenu* parentMenu, int32_t commandNumber);
  VCustomMenu(VFrame* ownerControl, int32_t commandNumber);
  ~VCustomMenu() override;

  virtual void LoadResources() {}
  virtual void ReleaseResources() {}

  void BuildNativeMenu(VPainter* painter, bool popUp, bool asSubmenu) override;
  void DisposeNativeMenu(bool flag) override;
  bool IsCustom() const override { return true; }

  // -1 after measuring, 0 for none.
  int16_t GetHilitedCell() const { return fHilitedCell; }
  void SetHilitedCell(int32_t cell) { fHilitedCell = int16_t(cell); }
  VMenuFull* GetFull() const { return fFull; }

 private:
  VMenuFull* fFull = nullptr;
  int16_t fHilitedCell = 0;
};
