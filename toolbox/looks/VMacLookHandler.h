// VMacLookHandler: the Mac OS appearance, in fixed greys and the classic fonts; its scroll arrows
// are colour icons of the application's resources, loaded when first drawn and kept. Many elements
// are drawn as in the Windows look in these colours; boxes, arrows and pop-up pieces are its own.
#pragma once

#include "toolbox/graphics/VLookHandler.h"
#include "toolbox/looks/LookBitmaps.h"

class VPainter;

class VMacLookHandler : public VLookHandler {
 public:
  bool DrawElement(VPainter& painter, int32_t element, int32_t state, int32_t left, int32_t top, int32_t width,
                   int32_t height, const VString* text, const void* values) override;
  COLORREF GetColorRef(int32_t index) const override;
  bool GetFont(HDC dc, int32_t number, VString& name, int16_t* size, uint8_t* bold, uint8_t* italic) const override;
  int32_t GetMetric(int32_t number) const override;

  // The arrow of the element (26 to 30; the drop-down shares the down arrow), "ArrowLeftMac" ...
  VIcon& LoadArrowBitmap(VPainter& painter, int32_t element);

 private:
  void DrawArrowButton(VPainter& painter, int32_t element, int32_t state, int32_t left, int32_t top, int32_t width,
                       int32_t height);

  LookArrowIcons fArrowBitmaps;
};
