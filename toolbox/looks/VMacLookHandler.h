// VMacLookHandler: the Mac OS appearance, in fixed greys and the classic fonts.
#pragma once

#include "toolbox/graphics/VLookHandler.h"

class VMacLookHandler : public VLookHandler {
 public:
  COLORREF GetColorRef(int32_t index) const override;
  bool GetFont(HDC dc, int32_t number, VString& name, int16_t* size, uint8_t* bold, uint8_t* italic) const override;
  int32_t GetMetric(int32_t number) const override;
};
