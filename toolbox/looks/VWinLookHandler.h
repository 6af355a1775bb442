// VWinLookHandler: the Windows appearance, in the system's colour scheme and user-interface
// fonts, which it asks of the system at every call. VXPLookHandler, the Windows XP appearance,
// takes its colours and fonts; without the theme library it also draws and measures like it.
#pragma once

#include "toolbox/graphics/VLookHandler.h"

class VWinLookHandler : public VLookHandler {
 public:
  COLORREF GetColorRef(int32_t index) const override;
  bool GetFont(HDC dc, int32_t number, VString& name, int16_t* size, uint8_t* bold, uint8_t* italic) const override;
  int32_t GetMetric(int32_t number) const override;
};

class VXPLookHandler : public VWinLookHandler {};
