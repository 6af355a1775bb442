/*
 * Supplies the standard list answer: the items are emptied and loading fails.
 */
#include "toolbox/grids/GridListServices.h"

namespace {

bool NoList(int16_t, std::vector<GridListItem>* items) {
  items->clear();
  return false;
}

}  // namespace

template <>
const GridListServices ServiceHook<GridListServices>::kStandard = {.loadItems = NoList};
