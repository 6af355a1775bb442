/*
 * Creates toolbox windows from a copied rectangle and marks a window's whole port for redrawing,
 * ignoring null or vanished windows.
 */
#include "toolbox/system/ProcessWindows.h"

#include "platform/porting/TbPorts.h"
#include "platform/porting/TbRegion.h"
#include "toolbox/system/ShellGlobals.h"

TbWindowPtr NewProcessWindow(const TbRect& bounds, bool adjustUnderToolbar, const unsigned char* title, bool visible,
                             int16_t kind, TbWindowPtr behind, bool closeBox, int32_t refCon) {
  TbRect r = bounds;
  if (adjustUnderToolbar) {
    const int16_t toolbar = GetToolBarHeight(-1);
    // Top 10 under a toolbar of height 30 moves down by 20; the bottom moves too, so the size
    // stays.
    if (r.top < toolbar) TbOffsetRect(&r, 0, int16_t(toolbar - r.top));
  }
  return TbNewWindow(nullptr, &r, title, visible, kind, behind, closeBox, refCon);
}

void RedrawWindowContent(TbWindowPtr window) {
  if (!window || !TbIsWindow(window)) return;
  TbPort* saved = TbGetPort();
  TbSetPort(&window->port);
  TbInvalWindowRect(window, &window->port.portRect);
  TbSetPort(saved);
}
