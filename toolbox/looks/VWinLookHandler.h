// VWinLookHandler: the Windows appearance, in the system's colour scheme and user-interface fonts,
// which it asks of the system at every call; check boxes, radio buttons and scroll arrows are
// colour icons of the application's resources, loaded when first drawn and kept. VXPLookHandler,
// the Windows XP appearance, takes its colours and fonts; while the application is not themed it
// also draws and measures like it.
#pragma once

#include "toolbox/graphics/VLookHandler.h"
#include "toolbox/looks/CXPTheme.h"
#include "toolbox/looks/LookBitmaps.h"

class VWinLookHandler : public VLookHandler {
 public:
  VWinLookHandler();
  ~VWinLookHandler() override;
  VWinLookHandler(const VWinLookHandler&) = delete;
  VWinLookHandler& operator=(const VWinLookHandler&) = delete;

  bool DrawElement(VPainter& painter, int32_t element, int32_t state, int32_t left, int32_t top, int32_t width,
                   int32_t height, const VString* text, const void* values) override;
  COLORREF GetColorRef(int32_t index) const override;
  bool GetFont(HDC dc, int32_t number, VString& name, int16_t* size, uint8_t* bold, uint8_t* italic) const override;
  int32_t GetMetric(int32_t number) const override;

  // Header items (elements 39 to 41) with their sort arrow: bit 0 of the flags upward, bit 1
  // downward.
  void DrawHeaderItem(VPainter& painter, int32_t element, int32_t state, uint8_t sortFlags, int32_t left, int32_t top,
                      int32_t width, int32_t height);
  // '*' upward, '+' downward; any other direction draws nothing.
  void DrawSortArrow(VPainter& painter, char direction, int32_t state, int32_t left, int32_t top, int32_t width,
                     int32_t height);

  enum : uint8_t { kSortUp = 1, kSortDown = 2 };
  static constexpr char kSortArrowUp = '*';
  static constexpr char kSortArrowDown = '+';

  // The icon of the state (check boxes, radio buttons) or of the arrow element, loaded by name
  // into its slot when the slot is empty; states without an icon of their own use the normal one.
  VIcon& LoadCheckBitmap(VPainter& painter, int32_t state);
  VIcon& LoadRadioBitmap(VPainter& painter, int32_t state);
  VIcon& LoadArrowBitmap(VPainter& painter, int32_t element);

 private:
  void DrawBitmapButton(VPainter& painter, int32_t element, int32_t state, int32_t left, int32_t top, int32_t width,
                        int32_t height, const VString* text);
  void DrawArrowButton(VPainter& painter, int32_t element, int32_t state, int32_t left, int32_t top, int32_t width,
                       int32_t height);

  LookArrowIcons fArrowBitmaps;
  LookStateIcons fCheckBitmaps;
  LookStateIcons fRadioBitmaps;
};

class VXPLookHandler : public VWinLookHandler {
 public:
  // While themed, whole scroll bars (element 36) are the theme's; every other element, and every
  // element while not themed, is drawn as in the Windows look.
  bool DrawElement(VPainter& painter, int32_t element, int32_t state, int32_t left, int32_t top, int32_t width,
                   int32_t height, const VString* text, const void* values) override;
  // While themed: 1 for metric 6 (whole scroll bars), 14 for 11 and 20 for 12 (grid rows).
  int32_t GetMetric(int32_t number) const override;

 private:
  // The bar over D (device pixels) from its value block: minimum, maximum, value, page, pressed part.
  void DrawScrollBar(HDC dc, const RECT& d, int32_t state, const int32_t* values);

  mutable CXPTheme fTheme;
};
