#include "toolbox/system/WindowSizing.h"

#include <algorithm>

#include "platform/porting/TbEvents.h"

bool GrowWindowBetween(TbWindowPtr window, TbPoint start, int16_t minWidth, int16_t maxWidth, int16_t minHeight,
                       int16_t maxHeight) {
  if (!window) return false;
  TbPoint now{};
  TbGetGlobalMouse(&now);
  TbRect content{};
  TbGetWindowContentRect(window, &content);
  const int32_t width = content.right - content.left, height = content.bottom - content.top;
  const auto clamp = [](int32_t side, int16_t least, int16_t most) {
    return int16_t(std::clamp<int32_t>(side, std::max<int32_t>(least, 1), std::max<int32_t>(most, std::max<int32_t>(least, 1))));
  };
  const int16_t newWidth = clamp(width + now.h - start.h, minWidth, maxWidth);
  const int16_t newHeight = clamp(height + now.v - start.v, minHeight, maxHeight);
  if (newWidth == width && newHeight == height) return false;
  TbSizeWindow(window, newWidth, newHeight, true);
  return true;
}
