// VI_Handler_Printer: the look forms are printed in: the Mac OS look with black on white for the
// default colours, check boxes that leave the page under them as it is, group boxes of one line
// and tab controls in outline, so that printed pages show none of the screen's greys.
#pragma once

#include <cstdint>

#include "toolbox/looks/VI_Handler_MacOS.h"

class VI_Handler_Printer : public VI_Handler_MacOS {
 public:
  VI_Handler_Printer() : VI_Handler_MacOS(kHandlerMacOS) {}
  explicit VI_Handler_Printer(int16_t kind) : VI_Handler_MacOS(kind) {}

  void GetObjectColors(VIObj& object, TbRGBColor& fore, TbRGBColor& back) override;
  void DrawCheckBox(VIObj& object) override;
  void DrawTabControl(VIObj& object) override;
  void DrawGroupBox(VIObj& object) override;

  // A tab strip's scroll button: framed in the fore colour, its small arrow (kArrowUp ...) in
  // colour table entry 10; enabled or not, it prints the same.
  virtual void DrawScrollButton(const TbRect* rect, int16_t direction, bool enabled);
};
