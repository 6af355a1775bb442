// MenuColumns: how many items of a long menu go in each column, so that a menu taller than the
// screen lies in balanced columns side by side.
#pragma once

#include <cstdint>

// The items of one column: as many as fit the screen's height (at least one), shared out evenly
// over the columns a longer menu needs.
int32_t MenuItemsPerColumn(int32_t items, int32_t screenHeight, int32_t itemHeight);
// Counts the items of a menu into columns: true when the next item starts a new column.
class MenuColumnCounter {
 public:
  explicit MenuColumnCounter(int32_t perColumn) : fPerColumn(perColumn) {}
  bool StartsColumn() {
    if (++fInColumn <= fPerColumn) return false;
    fInColumn = 1;
    return true;
  }

 private:
  int32_t fPerColumn;
  int32_t fInColumn = 0;
};
// The items per column of a native menu on the main screen.
int32_t NativeMenuItemsPerColumn(int32_t items);
