// VMenu: showing a menu as a native pop-up. The native menu asks the menu to measure and draw its
// owner-drawn items; the choice is read from the identifier table (or, for a grid, from the cell
// under the mouse) before the native menu goes, and carried out after it, so that a handler may
// delete the menu it came from.
#include "platform/porting/TbNativeMenuTracking.h"
#include "platform/porting/TbNativeMenus.h"
#include "platform/porting/TbQuickDraw.h"
#include "toolbox/graphics/VScreenPainter.h"
#include "toolbox/views/MenuOwnerDrawing.h"
#include "toolbox/views/VCursor.h"
#include "toolbox/views/VCustomMenu.h"
#include "toolbox/views/VMenu.h"
#include "toolbox/views/VMenuObject.h"
#include "toolbox/views/WinMenuLine.h"

void VMenu::PopUp(int32_t x, int32_t y, bool rightAlign) { Track(x, y, rightAlign, nullptr); }

int32_t VMenu::PopUpInBar(int32_t x, int32_t y, const TbMenuBarTracking& bar) { return Track(x, y, false, &bar); }

int32_t VMenu::Track(int32_t x, int32_t y, bool rightAlign, const TbMenuBarTracking* bar) {
  SetLookKind(GetLookKind());
  {
    VScreenPainter painter(TbGetPortHDC());
    BuildNativeMenu(&painter, true, false);
    int32_t width = 0;
    int32_t height = 0;
    Measure(&painter, &width, &height);
  }
  if (!fNativeMenu) return 0;
  if (rightAlign) x -= GetContentWidth();
  BeginMenuLoop();
  const TbNativeMenuOwner owner = MenuLoopOwner();
  const int32_t outcome =
      TbRunMenuTracking(fNativeMenu, TbPoint{int16_t(y), int16_t(x)}, owner, bar, false);
  const bool switches = outcome == kTbTrackLeft || outcome == kTbTrackRight || outcome >= kTbTrackTitle;
  VMenu* chosen = nullptr;
  int32_t item = 0;
  if (WinMenuLine* line = outcome > 0 && !switches ? FindMenuLine(uint16_t(outcome)) : nullptr) {
    chosen = line->GetMenu();
    item = line->GetItem();
  } else if (VCustomMenu* grid = outcome == 0 ? GridMenuUnderMouse() : nullptr) {
    if (grid->GetHilitedCell() > 0) {
      chosen = grid;
      item = grid->GetHilitedCell();
    }
  }
  BeginMenuLoop();
  DisposeNativeMenu(true);
  if (chosen && item != 0) chosen->ChooseItem(item);
  return switches ? outcome : 0;
}

void VMenu::PopUpWithArrow(int32_t x, int32_t y, bool rightAlign) {
  if (IsTextMenu() && gVCursor) gVCursor->SetCursorId(0);
  PopUp(x, y, rightAlign);
}

void VMenuFull::MeasureMenu(VPainter* painter, int32_t* width, int32_t* height) {
  VMenu* menu = GetMenu();
  if (!menu) return;
  menu->Measure(painter, width, height);
  if (menu->IsCustom()) static_cast<VCustomMenu*>(menu)->SetHilitedCell(-1);
}

void VMenuFull::DrawMenu(VPainter* painter, int32_t width, int32_t height) {
  if (VMenu* menu = GetMenu()) menu->DrawAll(painter, width, height);
}
