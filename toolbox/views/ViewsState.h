// ViewsState: the views' mutable state in one record, reached through CurrentViewsState(). The cursor and
// the tip objects of the start-up (gVCursor and gVTip name its members), the help tip and the clipboard
// window, the windows' chain, the menus' tables and what the loops of the drop-down lists, the focus and
// the owner-drawn menus hold for their time. The record is constant-initialised, so that the Parts' globals
// can be references bound before any code runs; what cannot be made so is held through a pointer made at
// its first use. ResetViewsState disposes of a shown help tip and puts its settings back; the rest belongs
// to the start or to the windows, which their owners dispose of.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/porting/TbNativeMenuBar.h"
#include "toolbox/views/ClipboardWindow.h"
#include "toolbox/views/HelpTip.h"

class VCursor;
class VDropDown;
class VFocusMgr;
class VIcon;
class VMenuBar;
class VMenuFull;
class VPushButton;
class VTip;
class VWindow;
class WinMenuLine;
template <class T>
class VChainListOf;

struct WinMenuLineTable {
  std::vector<WinMenuLine*> lines;  // element n - 1 holds the line of identifier n
};

// What the palette menus show as current, and the text metrics they measured once.
struct PaletteMenuState {
  int16_t foreground = 0;
  int16_t background = 0;
  int16_t lineWidth = 1;
  bool systemScript = false;
  int16_t lineHeight = 0;  // 0 until measured
  int16_t ascent = 0;
  int16_t descent = 0;
};

struct ViewsState {
  VCursor* cursor = nullptr;  // gVCursor
  VTip* tip = nullptr;        // gVTip
  HelpTipState helpTip;
  ClipboardWindowState clipboardWindow;
  VChainListOf<VWindow*>* windows = nullptr;  // every VWindow, made at the first one and kept
  std::unique_ptr<std::vector<VMenuBar*>> menuBars;
  WinMenuLineTable* menuLines = nullptr;
  std::array<std::unique_ptr<VIcon>, 3> markIcons;
  int32_t shownCursor = 0;
  HWND frameWindow = nullptr;                // the frame whose native menu messages the views take
  TbMenuMessageProc frameOwnProc = nullptr;  // and its own procedure
  VMenuFull* measuredGrid = nullptr;
  VMenuFull* gridUnderMouse = nullptr;
  VDropDown* openDropDown = nullptr;
  VFocusMgr* currentFocusMgr = nullptr;
  VPushButton* lastClonedGroupButton = nullptr;
  PaletteMenuState paletteMenus;

  constexpr ViewsState() = default;
  ~ViewsState();
};

ViewsState& CurrentViewsState();

void ResetViewsState();
