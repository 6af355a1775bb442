// VI_Handler_311: the Windows 3.11 look of form objects: black outlines, rounded push buttons with
// a two-pixel bevel, white check boxes with a cross, round radio buttons with a dot, one-line
// titles, blocks for thermometers and no gradients, themes or system frame controls. Its boxes,
// frames, rectangles and shapes are drawn as in the Mac OS look, from which it takes them; its
// button grids, pressed edges, shaded ovals and pen lines are the Windows 2000 look's.
#pragma once

#include <cstdint>

#include "toolbox/looks/VI_Handler_MacOS.h"

class VI_Handler_311 : public VI_Handler_MacOS {
 public:
  VI_Handler_311() : VI_Handler_MacOS(kHandler311) {}

  void DrawPushButton(VIObj& object) override;
  void DrawThermometer(VIObj& object) override;
  void DrawRuler(VIObj& object) override;
  void DrawDial(VIObj& object) override;
  void DrawButtonGrid(VIObj& object) override;
  void DrawPopupMenu(VIObj& object) override;
  void DrawGroupBox(VIObj& object) override;
  void DrawPressedEdge(VIObj& object) override;
  void DrawLine(VIObj& object) override;
  void DrawOval(VIObj& object) override;
  bool GetLookColor(int32_t code, TbRGBColor& out) override;
  int16_t GetObjectLook(VIObj& object) override;

  // A one-line title centred in the rectangle, one pixel lower and to the right while pressed,
  // grey while disabled, clipped to the button's text area when it does not fit.
  void DrawButtonTitle(const TbRect& rect, int32_t hiliteState, bool disabled, const unsigned char* title);

 protected:
  void DrawPopupArrow(VIObj& object, const TbRect& box, bool enabled) override;
};

// A downward triangle of rows 8, 6, 4 and 2 pixels wide around the rectangle's middle: in button
// text, or disabled in the shadow over a highlight one pixel right and down.
void DrawSmallDownArrow(const TbRect& rect, bool enabled);
