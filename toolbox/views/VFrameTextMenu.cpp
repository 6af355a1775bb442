// VFrame: a text menu popped up over the frame (a context menu), built for the frame's painter and
// look; the frame answers for its commands and hears the choice.
#include "toolbox/graphics/VPainter.h"
#include "toolbox/views/VFrame.h"
#include "toolbox/views/VScrolledView.h"
#include "toolbox/views/VTextMenu.h"

void VFrame::ShowTextMenu(VResourceFile* file, int16_t menuNumber, int32_t x, int32_t y, int32_t markedItem) {
  VPainter* painter = GetPainter();
  VTextMenu menu(this, painter, 0, file, menuNumber);
  menu.SetLookKind(painter ? painter->GetLook() : GetEffectiveLookKind());
  if (painter) ReleasePainter();
  menu.SetMarkedItem(markedItem);
  int32_t left = 0;
  int32_t top = 0;
  GetScreenPosition(&left, &top);
  menu.PopUp(left + x, top + y, false);
}

void VScrolledView::ShowTextMenu(VResourceFile* file, int16_t menuNumber, int32_t x, int32_t y, int32_t markedItem) {
  VFrame::ShowTextMenu(file, menuNumber, x - fOriginX, y - fOriginY, markedItem);
}
