// VI_Handler_Platinum: the Platinum look of form objects: light grey faces, black outlines with cut
// corners, one- and two-pixel bevels in a fixed ramp of greys and a lavender accent ramp for focus
// rings and gauges. The look manager keeps two of them (looks 4 and 5). Its drawing is split by
// what it draws: frames and shapes, buttons and boxes, gauges, tab controls.
#pragma once

#include <cstdint>

#include "toolbox/looks/VI_Handler.h"

class VI_Handler_Platinum : public VI_Handler {
 public:
  VI_Handler_Platinum() : VI_Handler(kHandlerPlatinum) {}
  explicit VI_Handler_Platinum(int16_t kind) : VI_Handler(kind) {}

  void Initialize() override {}
  void Terminate() override {}
  void PrepareObject(VIObj&) override {}
  void GetDrawRect(VIObj& object, TbRect& out) override;
  void DrawPlaceholder(VIObj& object) override;
  void DrawPushButton(VIObj& object) override;
  void DrawCheckBox(VIObj& object) override;
  void DrawPlainObject(VIObj& object) override;
  void DrawRectangle(VIObj& object) override;
  void DrawRoundRect(VIObj& object) override;
  void DrawThermometer(VIObj& object) override;
  void DrawRuler(VIObj& object) override;
  void DrawTabControl(VIObj& object) override;
  void DrawButtonGrid(VIObj& object) override;
  void DrawComboBox(VIObj& object) override;
  void DrawPopupMenu(VIObj& object) override;
  void DrawGroupBox(VIObj& object) override;
  void DrawPressedEdge(VIObj& object) override;
  void DrawDial(VIObj& object) override;
  void DrawLine(VIObj& object) override;
  void DrawOval(VIObj& object) override;
  void DrawSplitter(VIObj& object) override;
  void DrawScrollBar(VIObj&) override {}
  void LayoutTabs(VIObj& object) override;
  bool GetLookColor(int32_t code, TbRGBColor& out) override;
  bool GetGridCellRect(const TbRect& bounds, int16_t cell, int16_t columns, int16_t rows, TbRect& out) override;
  int16_t GetGridCellAt(const TbRect& bounds, int16_t columns, int16_t rows, int16_t fallback,
                        TbPoint point) override;
  void DrawGridCellFrame(const TbRect& bounds, int16_t cell, int16_t columns, int16_t rows, bool pressed) override;
  void ShiftPressedContent(VIObj& object) override;
  int16_t GetObjectLook(VIObj& object) override;

  // The outline with its corners cut: by 1 for corners 4 and 5, 2 for 8, 3 for 11, else by the
  // corner itself; corner 4 draws one pixel further in on the right and at the bottom.
  static void FrameCutCornerRect(const TbRect* rect, int16_t corner, int16_t ignored);
};

// The ramps: greys 0 (black), 1 (white), then #EEEEEE down to #111111; accents 0 to 13.
void GetPlatinumGrey(int16_t index, TbRGBColor* out);
void GetPlatinumAccent(int16_t index, TbRGBColor* out);
// A grey of the ramp in the hue and saturation of the tint (0 and 1 stay black and white).
void GetTintedPlatinumGrey(int16_t index, const TbRGBColor* tint, TbRGBColor* out);

// Border styles 1 and 7 plain, 2 dotted, 3 raised, 4 sunken, 5 double, around the rectangle.
void DrawPlatinumBorder(const TbRect* rect, int16_t style, int16_t ignored);
// A four-pixel frame, raised outside and sunken inside, in greys or in the colour number's hue.
void DrawPlatinumRidge(const TbRect* rect, int32_t colorNumber);

// Colour models, on 16-bit components; hue, saturation and lightness or value as fractions of
// 65535 (HSV's value in 16-bit components over 255).
void RGBToHSL(const TbRGBColor& rgb, TbRGBColor* hsl);
void HSLToRGB(const TbRGBColor& hsl, TbRGBColor* rgb);
void RGBToHSV(const TbRGBColor& rgb, double* hue, double* saturation, double* value);
void HSVToRGB(double hue, double saturation, double value, TbRGBColor* rgb);

// The colour of a gauge's colour set: the accent ramp's entry for the look's own colours (numbers
// -4 to -1), else the number's colour at that lightness.
TbRGBColor PlatinumSetColor(int32_t colorNumber, int16_t accent, uint16_t lightness);
