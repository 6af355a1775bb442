// VComputingPainter: a painter over a memory context with a 1 x 1 bitmap, for measuring text and
// laying out drawing without a window.
#pragma once

#include "toolbox/graphics/VPainter.h"

class VComputingPainter : public VPainter {
 public:
  VComputingPainter();
  ~VComputingPainter() override;

 private:
  HPALETTE fPreviousPalette = nullptr;
  HGDIOBJ fPreviousBitmap = nullptr;
  HBITMAP fBitmap = nullptr;
};
