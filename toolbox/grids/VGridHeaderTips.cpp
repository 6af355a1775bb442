// VGridView and VFormGridView: the headers' help tips. A tip's text is the database's tip of its
// number (GetHelpTipText); a header without one shows the string list item its two values name. The
// running list box asks for the tip when the mouse rests over a header.
#include <algorithm>
#include <cstring>

#include "platform/porting/TbEvents.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbResources.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/grids/VFormGridView.h"
#include "toolbox/views/HelpTip.h"
#include "toolbox/views/HelpTipTexts.h"

void VGridView::SetHeaderTip(int32_t column, int16_t number) {
  if (VGridHeader* header = GetHeader(column)) header->SetHelpTip(number);
}

int16_t VGridView::GetHeaderTip(int32_t column) const {
  const VGridHeader* header = GetHeader(column);
  return header ? header->GetHelpTip() : 0;
}

void VGridView::GetHeaderTipText(int32_t column, unsigned char text[256]) const {
  text[0] = 0;
  const VGridHeader* header = GetHeader(column);
  if (!header || header->GetHelpTip() == 0) return;
  GetHelpTipText(header->GetHelpTip(), header->GetHelpTipData()[0], header->GetHelpTipData()[1], text, 255);
}

bool VFormGridView::ShowHeaderTip(const VPoint& point) {
  if (!IsColumnHeaderShown() || point.GetY() < 0 || point.GetY() >= GetColumnHeaderHeight(true)) return false;
  for (int32_t column = 1; column <= GetColumnCount(); ++column) {
    VRect rect;
    GetHeaderRect(column, rect);
    if (rect.IsEmpty() || point.GetX() < rect.GetLeft() || point.GetX() >= rect.GetLeft() + rect.GetWidth()) continue;
    unsigned char text[256];
    GetHeaderTipText(column, text);
    TbWindowPtr window = GetMacWindow();
    if (text[0] == 0 || !window) return false;
    TbPort* saved = TbGetPort();
    TbSetPort(&window->port);
    const TbRect area{int16_t(GetWindowY() + rect.GetTop()), int16_t(GetWindowX() + rect.GetLeft()),
                      int16_t(GetWindowY() + rect.GetTop() + rect.GetHeight()),
                      int16_t(GetWindowX() + rect.GetLeft() + rect.GetWidth())};
    ShowHelpTip(text, area, 0, 0);
    TbSetPort(saved);
    return HelpTipShown();
  }
  return false;
}
