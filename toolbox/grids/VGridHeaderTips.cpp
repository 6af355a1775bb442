// VGridView and VFormGridView: the headers' help tips. A tip's text is the database's tip resource of
// its number (a length-prefixed text of at most 255 characters, bounded by the resource's size); a
// header without one shows the string list item its two values name. The running list box asks for
// the tip when the mouse rests over a header.
#include <algorithm>
#include <cstring>

#include "platform/porting/TbEvents.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbResources.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/grids/VFormGridView.h"
#include "toolbox/views/HelpTip.h"

namespace {

constexpr TbTypeCode kTypeTipText = TbFourCC("HEQ9");

void ReadTipResource(int16_t number, unsigned char text[256]) {
  TbHandle h = TbGetResource(kTypeTipText, number);
  if (!h) return;
  const int32_t size = TbGetHandleSize(h);
  if (size > 0 && *h) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(*h);
    const int32_t length = std::min<int32_t>(bytes[0], size - 1);
    text[0] = uint8_t(length);
    std::memcpy(text + 1, bytes + 1, size_t(length));
  }
  TbReleaseResource(h);
}

}  // namespace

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
  const VGridHeader& info = *header;
  ReadTipResource(info.helpTip, text);
  if (text[0] == 0 && info.GetHelpTipData()[0] != 0 && info.GetHelpTipData()[1] > 0)
    TbGetIndString(text, info.GetHelpTipData()[0], info.GetHelpTipData()[1]);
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
