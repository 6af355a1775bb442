// VXPLookHandler: the Windows XP view look. While the application is themed its scroll bars are
// drawn whole by the theme library (arrows, tracks and a thumb sized by the page); the bar asks for
// that through metric 6, so a themed look that left element 36 to the Windows drawing showed empty
// boxes. Every other element is the Windows look's.
#include <algorithm>
#include <cstring>

#include "platform/host/HostGdi.h"
#include "platform/host/HostSystemParameters.h"
#include "toolbox/graphics/LookElements.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/looks/VI_Handler_XP.h"
#include "toolbox/looks/VWinLookHandler.h"

namespace {

// The pressed part of the value block, as the bar numbers its parts.
enum : int32_t { kPressedBackward = 1, kPressedForward = 2, kPressedThumb = 5 };
enum : int32_t { kMinimumAt = 0, kMaximumAt = 1, kValueAt = 2, kPageAt = 3, kPressedAt = 4, kValueCount = 5 };
// Each arrow's states come in fours from its normal one: normal, hot, pressed, disabled.
constexpr int kArrowPressed = 2;
constexpr int kArrowDisabled = 3;
constexpr int kGripperRoom = 4;

}  // namespace

bool VXPLookHandler::DrawElement(VPainter& painter, int32_t element, int32_t state, int32_t left, int32_t top,
                                 int32_t width, int32_t height, const VString* text, const void* values) {
  if (!fTheme.IsAppThemed() || element != kElementWholeScrollBar || !painter.GetDC())
    return VWinLookHandler::DrawElement(painter, element, state, left, top, width, height, text, values);
  int32_t block[kValueCount] = {};
  if (values) std::memcpy(block, values, sizeof block);
  // Theme drawing goes straight to the device context: the element moves by the painter's origin.
  const RECT d{left + painter.GetOriginX(), top + painter.GetOriginY(), left + painter.GetOriginX() + width,
               top + painter.GetOriginY() + height};
  DrawScrollBar(painter.GetDC(), d, state, block);
  return true;
}

void VXPLookHandler::DrawScrollBar(HDC dc, const RECT& d, int32_t state, const int32_t* values) {
  ThemeClassScope scope(fTheme, kThemeScrollBarClass);
  const bool horizontal = d.right - d.left > d.bottom - d.top;
  fTheme.DrawThemeBackground(dc, horizontal ? SBP_LOWERTRACKHORZ : SBP_LOWERTRACKVERT, SCRBS_NORMAL, &d, nullptr);
  const uint32_t alignment = SetTextAlign(dc, TA_LEFT);
  const int64_t range = int64_t(values[kMaximumAt]) - values[kMinimumAt];
  const bool empty = range < 1 || state == kElementDisabled;
  const bool pressed = state == kElementPushed;
  const int32_t pressedPart = values[kPressedAt];
  auto arrowState = [&](int normal, int32_t part) {
    if (pressed && pressedPart == part) return normal + kArrowPressed;
    return empty ? normal + kArrowDisabled : normal;
  };
  const int32_t thickness = horizontal ? d.bottom - d.top : d.right - d.left;
  const RECT backward = horizontal ? RECT{d.left, d.top, d.left + thickness, d.bottom}
                                   : RECT{d.left, d.top, d.right, d.top + thickness};
  const RECT forward = horizontal ? RECT{d.right - thickness, d.top, d.right, d.bottom}
                                  : RECT{d.left, d.bottom - thickness, d.right, d.bottom};
  fTheme.DrawThemeBackground(dc, SBP_ARROWBTN, arrowState(horizontal ? ABS_LEFTNORMAL : ABS_UPNORMAL, kPressedBackward),
                             &backward, nullptr);
  fTheme.DrawThemeBackground(dc, SBP_ARROWBTN, arrowState(horizontal ? ABS_RIGHTNORMAL : ABS_DOWNNORMAL, kPressedForward),
                             &forward, nullptr);
  // The track between the arrows; the thumb's length follows the page, never below the system's.
  const int32_t t0 = horizontal ? backward.right : backward.bottom;
  const int32_t t1 = horizontal ? forward.left : forward.top;
  const int64_t l = int64_t(t1) - t0;
  const int64_t minimum = GetSystemMetrics(horizontal ? SM_CXHTHUMB : SM_CYVTHUMB);
  const int64_t page = values[kPageAt];
  int64_t k = 0;
  if (!empty) k = page != 0 ? std::max(l * page / (page + range), minimum) : minimum;
  if (k != 0 && l - k > 0) {
    const int64_t offset = int64_t(values[kValueAt]) - values[kMinimumAt];
    const int32_t s = int32_t(t0 + (l - k) * offset / range);
    const int32_t e = int32_t(s + k);
    auto span = [&](int32_t from, int32_t to) {
      return horizontal ? RECT{from, d.top, to, d.bottom} : RECT{d.left, from, d.right, to};
    };
    if (s > t0) {
      const RECT lower = span(t0, s);
      fTheme.DrawThemeBackground(dc, horizontal ? SBP_LOWERTRACKHORZ : SBP_LOWERTRACKVERT, SCRBS_NORMAL, &lower, nullptr);
    }
    if (t1 > e) {
      const RECT upper = span(e, t1);
      fTheme.DrawThemeBackground(dc, horizontal ? SBP_UPPERTRACKHORZ : SBP_UPPERTRACKVERT, SCRBS_NORMAL, &upper, nullptr);
    }
    const RECT thumb = span(s, e);
    const int thumbState = pressed && pressedPart == kPressedThumb ? SCRBS_PRESSED : SCRBS_NORMAL;
    fTheme.DrawThemeBackground(dc, horizontal ? SBP_THUMBBTNHORZ : SBP_THUMBBTNVERT, thumbState, &thumb, nullptr);
    const int gripper = horizontal ? SBP_GRIPPERHORZ : SBP_GRIPPERVERT;
    SIZE size{};
    const int32_t thumbWidth = thumb.right - thumb.left, thumbHeight = thumb.bottom - thumb.top;
    if (fTheme.GetThemePartSize(dc, gripper, 0, &thumb, TS_DRAW, &size) == S_OK &&
        (horizontal ? size.cy < thumbHeight + kGripperRoom : size.cx < thumbWidth + kGripperRoom)) {
      const int32_t gx = thumb.left + thumbWidth / 2 - size.cx / 2, gy = thumb.top + thumbHeight / 2 - size.cy / 2;
      const RECT grip{gx, gy, gx + size.cx, gy + size.cy};
      fTheme.DrawThemeBackground(dc, gripper, 0, &grip, nullptr);
    }
  }
  SetTextAlign(dc, alignment);
}

int32_t VXPLookHandler::GetMetric(int32_t number) const {
  constexpr int32_t kWholeScrollBars = 6, kRowSpacing = 11, kGridRowHeight = 12;
  if (fTheme.IsAppThemed()) {
    if (number == kWholeScrollBars) return 1;
    if (number == kRowSpacing) return 14;
    if (number == kGridRowHeight) return 20;
  }
  return VWinLookHandler::GetMetric(number);
}
