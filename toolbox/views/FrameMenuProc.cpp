/*
 * Hooks the frame window's menu procedure and turns its messages into work for the menu bars of
 * the views. Installing keeps the replaced procedure in the views state, where FrameOwn finds it
 * for messages to be passed on; removing puts it back.
 */
#include "toolbox/views/FrameMenuProc.h"

#include "platform/porting/TbNativeMenuBar.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/views/MenuOwnerDrawing.h"
#include "toolbox/views/VCustomMenu.h"
#include "toolbox/views/VMenuBar.h"
#include "toolbox/views/ViewsState.h"
#include "toolbox/views/WinMenuLine.h"

namespace {

HWND& FrameWindow() { return CurrentViewsState().frameWindow; }
TbMenuMessageProc& FrameOwnProc() { return CurrentViewsState().frameOwnProc; }

intptr_t FrameOwn(HWND window, uint16_t message, uintptr_t wParam, intptr_t lParam) {
  return (FrameOwnProc() ? FrameOwnProc() : TbDefaultMenuMessageProc)(window, message, wParam, lParam);
}

bool IsMenuMessage(uint16_t message) {
  switch (message) {
    case kTbMsgDrawItem:
    case kTbMsgMeasureItem:
    case kTbMsgCommand:
    case kTbMsgInitMenu:
    case kTbMsgEnterIdle:
    case kTbMsgEnterMenuLoop:
      return true;
    default:
      return false;
  }
}

}  // namespace

// Measuring and drawing are answered here with 1 and go no further. The idle and loop-start
// messages only trigger extra work and still reach the previous procedure.
intptr_t MenuOwnerWindowProc(HWND window, uint16_t message, uintptr_t wParam, intptr_t lParam,
                             MenuMessageProc previous) {
  switch (message) {
    case kTbMsgMeasureItem: {
      auto* item = reinterpret_cast<TbMeasureItemMessage*>(lParam);
      MeasureMenuObject(item->data, &item->width, &item->height);
      return 1;
    }
    case kTbMsgDrawItem: {
      auto* item = reinterpret_cast<TbDrawItemMessage*>(lParam);
      DrawMenuObject(item->data, item->port, item->rect, item->selected);
      return 1;
    }
    case kTbMsgEnterIdle:
      TrackGridMenu();
      break;
    case kTbMsgEnterMenuLoop:
      BeginMenuLoop();
      break;
    default:
      break;
  }
  return previous(window, message, wParam, lParam);
}

// The choice is recorded in the bar and, since the bar's loop has closed when the command
// arrives, carried out at once.
intptr_t FrameMenuWindowProc(HWND window, uint16_t message, uintptr_t wParam, intptr_t lParam) {
  if (CountMenuBars() < 1 || !IsMenuMessage(message)) return FrameOwn(window, message, wParam, lParam);
  VMenuBar* bar = FindMenuBarOfNativeMenu(TbGetMenu(window));
  if (!bar) return 0;
  if (message == kTbMsgCommand) {
    // System commands arrive as the same message, told apart only by their id, so this test must
    // come before the id is cut to 16 bits for the line look-up.
    if (wParam >= kTbSystemCommandBase) return FrameOwn(window, message, wParam, lParam);
    // An id of 0 names no line. Without a line the choice is taken from the grid under the mouse,
    // whose hilited cell counts only when above 0.
    if (WinMenuLine* line = wParam != 0 ? FindMenuLine(uint16_t(wParam)) : nullptr) {
      bar->SetPendingChoice(line->GetMenu(), line->GetItem());
    } else if (VCustomMenu* grid = GridMenuUnderMouse(); grid && grid->GetHilitedCell() > 0) {
      bar->SetPendingChoice(grid, grid->GetHilitedCell());
    }
    BeginMenuLoop();
    bar->CarryOutPendingChoice();
    return 0;
  }
  return MenuOwnerWindowProc(window, message, wParam, lParam, FrameOwn);
}

namespace {

void Unhook() {
  // The own procedure goes back before the two state fields are cleared, since this call reads
  // both.
  if (FrameWindow()) TbSetMenuMessageProc(FrameWindow(), FrameOwnProc());
  FrameWindow() = nullptr;
  FrameOwnProc() = nullptr;
}

}  // namespace

void InstallFrameMenuProc() {
  // Unhooking first matters on a second install: otherwise FrameMenuWindowProc would be stored as
  // the frame's own procedure, and FrameOwn would call back into it without end.
  Unhook();
  FrameWindow() = gVSystem ? gVSystem->GetMainWindow() : nullptr;
  if (FrameWindow()) FrameOwnProc() = TbSetMenuMessageProc(FrameWindow(), FrameMenuWindowProc);
}

void RemoveFrameMenuProc() {
  // The hook goes before the list of bars, so the frame has its own procedure again by the time
  // the bars are forgotten.
  Unhook();
  DeleteMenuBarList();
}
