/*
 * Turns an owner's size bounds into the limits for the toolbox's grow routine.
 */
#include "toolbox/system/WindowSizing.h"

#include <algorithm>


bool GrowWindowBetween(TbWindowPtr window, TbPoint start, int16_t minWidth, int16_t maxWidth, int16_t minHeight,
                       int16_t maxHeight) {
  if (!window) return false;
  const int16_t leastWidth = std::max<int16_t>(minWidth, 1), leastHeight = std::max<int16_t>(minHeight, 1);
  // The order is least height, least width, greatest height, greatest width; a maximum below its
  // minimum is raised to it.
  const TbRect limits{leastHeight, leastWidth, std::max(maxHeight, leastHeight), std::max(maxWidth, leastWidth)};
  return TbGrowWindow(window, start, &limits) != 0;
}
