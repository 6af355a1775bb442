// VLookHandler: the appearance of one look kind as the painter asks for it: its colours by colour
// index, its fonts by font number, its metrics, and the drawing of look elements. The painter asks
// its look handler for every colour and numbered font it is given (so a frame takes the appearance
// of its look). The handlers themselves are the platform looks'; the graphics make one per look
// kind through LookServices.
#pragma once

#include <cstdint>

#include "platform/host/HostGdiTypes.h"
#include "toolbox/values/VObject.h"

class VPainter;
class VString;

constexpr COLORREF kNoLookColor = 0xFFFFFFFF;  // -1: the index has no colour in this look

class VLookHandler : public VObject {
 public:
  // Draws a numbered look element in the rectangle (painter coordinates); true when it did. No
  // look draws its elements: each answers false and the painter draws its own box.
  virtual bool DrawElement(VPainter& painter, int32_t element, int32_t state, int32_t left, int32_t top, int32_t width,
                           int32_t height, const VString* text, const void* values);
  virtual COLORREF GetColorRef(int32_t index) const = 0;
  // The face name, size in points and style of a font number; false when the look has none.
  virtual bool GetFont(HDC dc, int32_t number, VString& name, int16_t* size, uint8_t* bold, uint8_t* italic) const = 0;
  virtual int32_t GetMetric(int32_t number) const = 0;
};

// The colours every look shares: the grey ramp 0 to 9, black 10 and the pure colours 11 to 16.
// Answers false for other indexes.
bool SharedLookColor(int32_t index, COLORREF* color);
