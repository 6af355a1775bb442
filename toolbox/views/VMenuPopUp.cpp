// VMenu: showing a menu as a native pop-up. The native menu asks the menu to measure and draw its
// owner-drawn items; the choice is read from the identifier table before the native menu goes,
// and carried out after it, so that a handler may delete the menu it came from.
#include "platform/porting/TbNativeMenus.h"
#include "platform/porting/TbQuickDraw.h"
#include "toolbox/graphics/VScreenPainter.h"
#include "toolbox/views/VCursor.h"
#include "toolbox/views/VMenu.h"
#include "toolbox/views/VMenuItem.h"
#include "toolbox/views/VMenuObject.h"
#include "toolbox/views/WinMenuLine.h"

namespace {

void MeasureOwnerDrawn(void*, void* data, int16_t* width, int16_t* height) {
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
  static_cast<VMenuFull*>(object)->MeasureMenu(&painter, &w, &h);
  *width = int16_t(w - kTbNativeCheckWidth);
  *height = int16_t(h);
}

void DrawOwnerDrawn(void*, void* data, TbPort* port, const TbRect& rect, bool selected) {
  auto* object = static_cast<VMenuObject*>(data);
  VMenu* menu = object ? object->GetMenu() : nullptr;
  if (!menu) return;
  VScreenPainter painter(TbGetPortHDCOf(port));
  const int32_t width = rect.right - rect.left;
  if (object->IsItem()) {
    auto* item = static_cast<VMenuItem*>(object);
    painter.SetFontByNumber(item->IsSmallFont() ? 1 : 0);
    painter.PushOrigin(0, rect.top);
    menu->DrawItem(&painter, item, width, selected);
    painter.PopOrigin();
    return;
  }
  static_cast<VMenuFull*>(object)->DrawMenu(&painter, width, rect.bottom - rect.top);
}

}  // namespace

void VMenu::PopUp(int32_t x, int32_t y, bool rightAlign) {
  SetLookKind(GetLookKind());
  {
    VScreenPainter painter(TbGetPortHDC());
    BuildNativeMenu(&painter, true, false);
    int32_t width = 0;
    int32_t height = 0;
    Measure(&painter, &width, &height);
  }
  if (!fNativeMenu) return;
  if (rightAlign) x -= GetContentWidth();
  TbNativeMenuOwner owner;
  owner.measureItem = MeasureOwnerDrawn;
  owner.drawItem = DrawOwnerDrawn;
  const uint16_t identifier = TbTrackNativeMenu(fNativeMenu, TbPoint{int16_t(y), int16_t(x)}, owner);
  VMenu* chosen = nullptr;
  int16_t item = 0;
  if (WinMenuLine* line = FindMenuLine(identifier)) {
    chosen = line->GetMenu();
    item = line->GetItem();
  }
  DisposeNativeMenu(true);
  if (chosen && item != 0) chosen->ChooseItem(item);
}

void VMenu::PopUpWithArrow(int32_t x, int32_t y, bool rightAlign) {
  if (IsTextMenu() && gVCursor) gVCursor->SetCursorId(0);
  PopUp(x, y, rightAlign);
}

void VMenuFull::MeasureMenu(VPainter* painter, int32_t* width, int32_t* height) {
  if (VMenu* menu = GetMenu()) menu->Measure(painter, width, height);
}

void VMenuFull::DrawMenu(VPainter* painter, int32_t width, int32_t height) {
  if (VMenu* menu = GetMenu()) menu->DrawAll(painter, width, height);
}
