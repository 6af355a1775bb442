// WindowPlacement: the windows counted for the cascade are those the Windows menu arranges, so that
// a dialog opened over a pile of documents lands beside the last of them.
#include "app/shell/WindowPlacement.h"

#include <algorithm>

#include "app/shell/WindowsMenu.h"
#include "platform/porting/TbRegion.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/system/FrameClientBounds.h"
#include "toolbox/system/InputWrappers.h"

namespace {

constexpr int16_t kTitleStrip = 18;  // the part of a kept place that must stay on the desktop
constexpr int16_t kFirstLeft = 10, kFirstTop = 22;
constexpr int16_t kStepRight = 10, kStepDown = 18;

bool Inside(const TbRect& r, const TbRect& area) {
  return r.left >= area.left && r.top >= area.top && r.right <= area.right && r.bottom <= area.bottom;
}

bool MayKeep(const TbRect& saved) {
  if (TbEmptyRect(&saved)) return false;
  TbRect desktop{}, client{}, met{};
  GetMainClientBounds(&desktop, true);
  GetMainClientBounds(&client, false);
  const TbRect strip{saved.top, saved.left, int16_t(std::min<int32_t>(saved.bottom, saved.top + kTitleStrip)), saved.right};
  return TbSectRect(&strip, &desktop, &met) && Inside(saved, client);
}

int32_t OpenWindows() {
  int32_t count = 0;
  for (TbWindowPtr w = TbGetWindowList(); w; w = TbGetNextWindow(w))
    if (IsArrangedWindow(w)) ++count;
  return count;
}

}  // namespace

TbRect GetWindowPlacement(const TbRect& saved, int16_t width, int16_t height) {
  if (MayKeep(saved)) return saved;
  TbRect client{}, screen{};
  GetMainClientBounds(&client, false);
  GetMainClientBounds(&screen, true);
  const int32_t open = OpenWindows();
  int32_t left = client.left + kFirstLeft + open * kStepRight;
  int32_t top = client.top + kFirstTop + GetTitleBarHeight() + open * kStepDown;
  // Back onto the main screen, as far as the size allows.
  left -= std::max<int32_t>(0, left + width - screen.right);
  top -= std::max<int32_t>(0, top + height - screen.bottom);
  left = std::max<int32_t>(left, screen.left);
  top = std::max<int32_t>(top, screen.top);
  auto clamp16 = [](int32_t v) { return int16_t(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX)); };
  return TbRect{clamp16(top), clamp16(left), clamp16(top + height), clamp16(left + width)};
}
