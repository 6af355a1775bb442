#include "toolbox/system/FrontWindows.h"

#include "toolbox/system/ShellGlobals.h"
#include "toolbox/system/WindowTable.h"

TbWindowPtr GetFrontDocumentWindow() {
  for (TbWindowPtr w = TbGetWindowList(); w; w = TbGetNextWindow(w)) {
    if (!TbIsWindowVisible(w) || w == gShellWindows.toolbarWindow || w == gShellWindows.tipWindow) continue;
    if (FindWindowEntry(w) == kLayerFloating || IsPaletteWindow(w)) continue;
    return w;
  }
  return nullptr;
}

TbWindowPtr FindFrontVisibleWindow() {
  for (TbWindowPtr w = TbGetWindowList(); w; w = TbGetNextWindow(w))
    if (TbIsWindowVisible(w) && TbGetWindowKind(w) != 3) return w;
  return nullptr;
}
