// VI_Handler_MacOS: the classic black-and-white Mac OS look of form objects: rounded push buttons,
// square check boxes with a cross, round radio buttons, one-pixel frames with drop shadows, 50 %
// grey patterns for dimmed and dotted parts, and a drop-down in the system's colours for pop-up
// menus. VI_Handler_Printer, the look forms are printed in, derives from it.
#pragma once

#include <cstdint>

#include "toolbox/looks/VI_Handler.h"

class VI_Handler_MacOS : public VI_Handler {
 public:
  VI_Handler_MacOS() : VI_Handler_MacOS(kHandlerMacOS) {}
  explicit VI_Handler_MacOS(int16_t kind) : VI_Handler(kind) {}

  void Initialize() override {}
  void Terminate() override {}
  void PrepareObject(VIObj&) override {}
  void DrawPlaceholder(VIObj& object) override;
  void DrawPushButton(VIObj& object) override;
  void DrawCheckBox(VIObj& object) override;
  void DrawPlainObject(VIObj& object) override;
  void DrawRectangle(VIObj& object) override;
  void DrawRoundRect(VIObj& object) override;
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

  // The downward arrow of a pop-up in the box: rows of 8, 6, 4 and 2 pixels; disabled, grey over
  // a white shadow.
  void DrawMacPopupArrow(VIObj& object, const TbRect* box, bool enabled);

 protected:
  // Check boxes and radio buttons; the printer look leaves the page under them as it is.
  void DrawBoxAndTitle(VIObj& object, bool erase);
  // The pop-up's box in the system's colours, its arrow and its title; with a value the title's
  // rectangle moves in by one pixel at its top and left, or with shiftTitle one pixel right and
  // down.
  void DrawPopupBox(VIObj& object, bool shiftTitle);
  virtual void DrawPopupArrow(VIObj& object, const TbRect& box, bool enabled) {
    DrawMacPopupArrow(object, &box, enabled);
  }
};

// A group box's title from its items handle, placed by its justification in the area 7 pixels in
// from each side, and its frame line around the box with a gap for the title: etched inside
// (colour table entry 21, then entry 20 inside it and outside at the bottom and right), etched
// offset (entry 21, then the same path in entry 20 one pixel right and down) or a single line in
// entry 10.
enum class GroupFrame { kEtchedInside, kEtchedOffset, kSingle };
void DrawTitledGroupFrame(VI_Handler& look, VIObj& object, GroupFrame frame);
