// VMacLookHandler: the Mac OS appearance, in fixed greys and the classic fonts; its scroll arrows
// are colour icons of the application's resources, loaded when first drawn and kept.
#pragma once

#include "toolbox/graphics/VLookHandler.h"
#include "toolbox/looks/LookBitmaps.h"

class VPainter;

class VMacLookHandler : public VLookHandler {
 public:
  COLORREF GetColorRef(int32_t index) const override;
  bool GetFont(HDC dc, int32_t number, VString& name, int16_t* size, uint8_t* bold, uint8_t* italic) const override;
  int32_t GetMetric(int32_t number) const override;

  // The arrow of the element (26 to 30; the drop-down shares the down arrow), "ArrowLeftMac" ...
  VIcon& LoadArrowBitmap(VPainter& painter, int32_t element);

 private:
  LookArrowIcons fArrowBitmaps;
};
