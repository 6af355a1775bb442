#include "toolbox/system/FrontWindows.h"

#include "toolbox/system/ProcessTable.h"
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

namespace {

constexpr int32_t kForeignPaletteMark = -1111;

template <typename Skip>
TbWindowPtr FirstVisibleUnless(Skip skip) {
  for (TbWindowPtr w = TbGetWindowList(); w; w = TbGetNextWindow(w))
    if (TbIsWindowVisible(w) && !skip(w)) return w;
  return nullptr;
}

}  // namespace

TbWindowPtr FirstVisibleWindow() {
  const int16_t process = CurrentProcessNumber();
  TbWindowPtr w = FirstVisibleUnless([process](TbWindowPtr w) { return IsPaletteWindow(w) && GetWindowOwner(w) != process; });
  return w ? w : TbGetWindowList();
}

TbWindowPtr FirstOwnWindow() {
  const int16_t process = CurrentProcessNumber();
  return FirstVisibleUnless([process](TbWindowPtr w) { return IsPaletteWindow(w) || GetWindowOwner(w) != process; });
}

TbWindowPtr FirstVisibleForeignWindow() {
  TbWindowPtr w = FirstVisibleUnless([](TbWindowPtr w) { return IsPaletteWindow(w) && TbGetWRefCon(w) != kForeignPaletteMark; });
  return w ? w : TbGetWindowList();
}
