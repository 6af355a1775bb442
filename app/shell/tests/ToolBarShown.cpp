/*
 * Passes plain calls on to the toolbar manager, so that callers need neither its header nor its
 * mode numbers.
 */
#include "app/shell/tests/ToolBarShown.h"

#include "app/shell/ToolBarManager.h"

bool DesignToolBarShown() { return ToolBar().IsModeShown(kDesignMode); }
bool MenuToolBarShown() { return ToolBar().IsModeShown(2); }
void ReadToolBarSettings() { ToolBar().ReadSettings(); }
void ResetToolBarShown() {
  ToolBar().CloseToolBar();
  ToolBar().SetShowInDesign(true, false);
  ToolBar().SetShowInApplication(false, false);
}
