// VPrinterPainter: a painter on a printer's device context, with a device scale for pages laid out
// in screen pixels; it answers that it prints.
#pragma once

#include "toolbox/graphics/VPainter.h"

class VPrinterPainter : public VPainter {
 public:
  explicit VPrinterPainter(HDC printerDC) : VPainter(printerDC, true) {}
  VPrinterPainter(HDC printerDC, double scaleX, double scaleY) : VPainter(printerDC, true) {
    SetScale(scaleX, scaleY);
  }

  int32_t IsPrinting() const override { return 1; }
};
