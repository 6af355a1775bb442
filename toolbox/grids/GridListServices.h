// GridListServices: the structure's lists ('List' resources) as a grid column reads them, the numbers and
// texts of their top-level items in order. The lists themselves are the dialogs folder's, which installs
// these answers; without it no list can be loaded.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolbox/values/ServiceHook.h"

struct GridListItem {
  int32_t number = 0;
  std::string text;  // in the Macintosh character set
};

struct GridListServices {
  // False when the list cannot be loaded; the items are emptied first.
  bool (*loadItems)(int16_t list, std::vector<GridListItem>* items);
};
template <>
const GridListServices ServiceHook<GridListServices>::kStandard;
