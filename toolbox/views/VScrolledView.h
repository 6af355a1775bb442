// VScrolledView: a frame whose contents are offset by a scroll position, which the painter takes
// off when it clips, flushes and copies into it.
#pragma once

#include <cstdint>

#include "toolbox/views/VFrame.h"

class VScrolledView : public VFrame {
 public:
  bool IsScrolledView() const override { return true; }
  void GetScrollPosition(int32_t* x, int32_t* y) const override {
    *x = fScrollX;
    *y = fScrollY;
  }
  void SetScrollPosition(int32_t x, int32_t y) {
    fScrollX = x;
    fScrollY = y;
  }

 private:
  int32_t fScrollX = 0;
  int32_t fScrollY = 0;
};
