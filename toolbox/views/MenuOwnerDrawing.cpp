/*
 * Passes the native menu loop's callbacks on to the menu objects whose pointers it carries as item
 * data. BeginMenuLoop clears the loop's state; measuring a grid then records it, which is what
 * lets the idle callback start tracking. Each idle pass finds the grid under the mouse, hilites
 * its cell and remembers the grid, so that a later pass can clear the hilite after the mouse has
 * left.
 */
#include "toolbox/views/MenuOwnerDrawing.h"

#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbDisplayGeometry.h"
#include "platform/porting/TbNativeMenus.h"
#include "platform/porting/TbQuickDraw.h"
#include "toolbox/graphics/VScreenPainter.h"
#include "toolbox/views/VCustomMenu.h"
#include "toolbox/views/VMenu.h"
#include "toolbox/views/VMenuItem.h"
#include "toolbox/views/VMenuObject.h"
#include "toolbox/views/ViewsState.h"

namespace {


// Null for no grid, a grid without a menu, or a menu that is not custom, so the cast is made only
// after IsCustom has agreed.
VCustomMenu* CustomOf(VMenuFull* full) {
  VMenu* menu = full ? full->GetMenu() : nullptr;
  return menu && menu->IsCustom() ? static_cast<VCustomMenu*>(menu) : nullptr;
}

void MeasureThrough(void*, void* data, int16_t* width, int16_t* height) { MeasureMenuObject(data, width, height); }
void DrawThrough(void*, void* data, TbPort* port, const TbRect& rect, bool selected) {
  DrawMenuObject(data, port, rect, selected);
}
void IdleThrough(void*) { TrackGridMenu(); }

}  // namespace

// The data pointer is a VMenuObject: a single item or a whole grid, told apart by IsItem. Without
// a menu, width and height are left as the caller set them.
void MeasureMenuObject(void* data, int16_t* width, int16_t* height) {
  auto* object = static_cast<VMenuObject*>(data);
  VMenu* menu = object ? object->GetMenu() : nullptr;
  if (!menu) return;
  if (object->IsItem()) {
    *width = int16_t(menu->GetContentWidth() - kTbNativeCheckWidth);
    *height = static_cast<VMenuItem*>(object)->GetHeight();
    return;
  }
  VScreenPainter painter(TbGetPortHDC());
  int32_t w = 0;
  int32_t h = 0;
  // Recorded for TrackGridMenu, which does nothing in a loop where no grid was measured.
  CurrentViewsState().measuredGrid = static_cast<VMenuFull*>(object);
  CurrentViewsState().measuredGrid->MeasureMenu(&painter, &w, &h);
  *width = int16_t(w - kTbNativeCheckWidth);
  *height = int16_t(h);
}

// A grid is drawn on the menu's own face.
void DrawMenuObject(void* data, TbPort* port, const TbRect& rect, bool selected) {
  auto* object = static_cast<VMenuObject*>(data);
  VMenu* menu = object ? object->GetMenu() : nullptr;
  if (!menu) return;
  VScreenPainter painter(TbGetPortHDCOf(port));
  const int32_t width = rect.right - rect.left;
  if (object->IsItem()) {
    auto* item = static_cast<VMenuItem*>(object);
    painter.SetFontByNumber(item->IsSmallFont() ? 1 : 0);
    // The item draws from (0, 0), so the origin is moved to its rectangle and put back afterwards.
    painter.PushOrigin(rect.left, rect.top);
    menu->DrawItem(&painter, item, width, selected);
    painter.PopOrigin();
    return;
  }
  painter.PushOrigin(rect.left, rect.top);
  // The frame goes first, as the ground on which the grid's cells are drawn.
  menu->DrawFrame(&painter, width, rect.bottom - rect.top);
  static_cast<VMenuFull*>(object)->DrawMenu(&painter, width, rect.bottom - rect.top);
  painter.PopOrigin();
}

// The point handed to the grid is in its own coordinates, so that a point off the grid lies
// outside it whatever the screen position.
void TrackGridMenu() {
  if (!CurrentViewsState().measuredGrid) return;
  const TbPoint mouse = TbFromDisplay(DisplayGetMouse());
  auto* object = static_cast<VMenuObject*>(TbTrackedOwnerDrawnAt(mouse));
  VMenuFull* under = object && !object->IsItem() ? static_cast<VMenuFull*>(object) : nullptr;
  // With no grid under the mouse, the one from the last pass is taken once more, so that its
  // hilited cell can be drawn plain.
  VMenuFull* grid = under ? under : CurrentViewsState().gridUnderMouse;
  VCustomMenu* custom = CustomOf(grid);
  TbPort* port = nullptr;
  TbRect place{};
  TbRect local{};
  // A grid that is not custom, or has no place on the screen now, cannot be tracked; only the grid
  // under the mouse is noted.
  if (!custom || !TbTrackedOwnerDrawnPlace(grid, &port, &place, &local)) {
    CurrentViewsState().gridUnderMouse = under;
    return;
  }
  VScreenPainter painter(TbGetPortHDCOf(port));
  // Drawing uses the rectangle in the port, while the mouse is measured against the place on the
  // display; the two may have different origins.
  painter.PushOrigin(local.left, local.top);
  const int32_t width = place.right - place.left;
  const int32_t height = place.bottom - place.top;
  const int32_t x = mouse.h - place.left;
  const int32_t y = mouse.v - place.top;
  // The old cell goes in and the new one comes out, so TrackMouse knows both when the hilite
  // moves.
  const int32_t cell = custom->TrackMouse(&painter, width, height, x, y, custom->GetHilitedCell(), 0);
  painter.PopOrigin();
  if (under) {
    CurrentViewsState().gridUnderMouse = under;
    custom->SetHilitedCell(cell);
  } else {
    // The mouse has left: no cell is hilited, and forgetting the grid keeps the next pass from
    // tracking it again.
    custom->SetHilitedCell(-1);
    CurrentViewsState().gridUnderMouse = nullptr;
  }
}

// To be called before a loop measures its items; grids left from an earlier loop would otherwise
// still be tracked.
void BeginMenuLoop() {
  CurrentViewsState().measuredGrid = nullptr;
  CurrentViewsState().gridUnderMouse = nullptr;
}

VCustomMenu* GridMenuUnderMouse() { return CustomOf(CurrentViewsState().gridUnderMouse); }

TbNativeMenuOwner MenuLoopOwner() {
  TbNativeMenuOwner owner;
  owner.measureItem = MeasureThrough;
  owner.drawItem = DrawThrough;
  owner.idle = IdleThrough;
  return owner;
}
