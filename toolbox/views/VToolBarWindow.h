// VToolBarWindow: the small floating window that shows a copy of a toolbar dragged off its dock view.
// Its messages go to the docked toolbar; hiding, docking and closing are carried out by the docked
// toolbar's idle pass, once the copy's controls are no longer running.
#pragma once

#include "toolbox/views/VWindow.h"

class VToolBar;

class VToolBarWindow : public VWindow {
 public:
  VToolBarWindow(VTask_Root* ownerTask, VToolBar* toolbar);

  intptr_t SendMessage(VFrame* sender, int32_t code, intptr_t parameter) override;
  bool HandleClick(VClic& clic) override;
  VToolBar* GetToolBar() const { return fToolBar; }

 private:
  VToolBar* fToolBar;
};
