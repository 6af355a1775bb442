/*
 * Tests a strip of the title bar against the main bounds, and moves a window only when that test
 * fails. The two steps use different bounds, chosen by the flag given to GetMainClientBounds.
 */
#include "toolbox/graphics/ToolboxWindows.h"

#include "platform/porting/TbRegion.h"
#include "toolbox/system/FrameClientBounds.h"

namespace {

constexpr int16_t kStripTop = 15;
constexpr int16_t kStripBottom = 5;
constexpr int16_t kStripInset = 10;
constexpr int16_t kCornerInset = 10;

}  // namespace

bool IsTitleStripOnScreen(const TbRect& windowRect) {
  // Content at top 100, left 50, right 250 gives a strip from 85 to 95 down and 60 to 240 across.
  TbRect strip{int16_t(windowRect.top - kStripTop), int16_t(windowRect.left + kStripInset),
               int16_t(windowRect.top - kStripBottom), int16_t(windowRect.right - kStripInset)};
  TbRect screen;
  GetMainClientBounds(&screen, true);
  TbRect meeting;
  return TbSectRect(&strip, &screen, &meeting);
}

void EnsureWindowOnScreen(TbRect* windowRect) {
  if (!windowRect || IsTitleStripOnScreen(*windowRect)) return;
  TbRect area;
  GetMainClientBounds(&area, false);
  int16_t width = int16_t(windowRect->right - windowRect->left);
  int16_t height = int16_t(windowRect->bottom - windowRect->top);
  int16_t areaWidth = int16_t(area.right - area.left), areaHeight = int16_t(area.bottom - area.top);
  int16_t left, top;
  // Both sizes must be strictly smaller. A 300 x 200 window in an 800 x 600 area at 0, 0 goes to
  // left 250, top 200.
  if (width < areaWidth && height < areaHeight) {
    left = int16_t(area.left + (areaWidth - width) / 2);
    top = int16_t(area.top + (areaHeight - height) / 2);
  } else {
    left = int16_t(area.left + kCornerInset);
    top = int16_t(area.top + kCornerInset);
  }
  *windowRect = TbRect{top, left, int16_t(top + height), int16_t(left + width)};
}
