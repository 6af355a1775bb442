// VCopLookHandler: the Cop appearance, in fixed greys and lavenders; its selected text follows
// the porting layer's selection colour. Its check boxes, radio buttons and drop-down arrow are
// colour icons of the application's resources, loaded when first drawn and kept. Its scroll arrows
// are drawn chevrons, its thumbs ridged lavender, its pop-up button a rounded box.
#pragma once

#include "toolbox/graphics/VLookHandler.h"
#include "toolbox/looks/LookBitmaps.h"

class VPainter;

class VCopLookHandler : public VLookHandler {
 public:
  bool DrawElement(VPainter& painter, int32_t element, int32_t state, int32_t left, int32_t top, int32_t width,
                   int32_t height, const VString* text, const void* values) override;
  COLORREF GetColorRef(int32_t index) const override;
  bool GetFont(HDC dc, int32_t number, VString& name, int16_t* size, uint8_t* bold, uint8_t* italic) const override;
  int32_t GetMetric(int32_t number) const override;

  // The icon of the state, "CopCheckNormal", "CopRadioPushedMixed" ...; states without one of their
  // own use the normal one.
  VIcon& LoadCheckBitmap(VPainter& painter, int32_t state);
  VIcon& LoadRadioBitmap(VPainter& painter, int32_t state);
  // The drop-down arrow, the Windows look's "ArrowBottom".
  VIcon& LoadDropArrowBitmap(VPainter& painter);

 private:
  void DrawDropArrow(VPainter& painter, int32_t state, int32_t left, int32_t top, int32_t width, int32_t height);

  LookStateIcons fCheckBitmaps;
  LookStateIcons fRadioBitmaps;
  LookIconSlot fDropArrowBitmap;
};
