// ME_Caret: the blinking caret of one editor view: a vertical line two pixels wide drawn in
// exclusive-or, so that drawing it again takes it away. Only the view that has the focus blinks its
// caret; the others keep it on.
#pragma once

#include <cstdint>

#include "toolbox/values/VObject.h"

class VFrame;
class VPainter;

class ME_Caret : public VObject {
 public:
  void Place(int32_t x, int32_t y, int32_t height) {
    fX = x;
    fY = y;
    fHeight = height;
  }
  // Drawn (or, drawn a second time, removed) in a drawing pass.
  void Draw(VPainter& painter) const;
  // Drawn at once over what the frame shows, outside a drawing pass.
  void DrawNow(VFrame& frame) const;

  int32_t X() const { return fX; }
  int32_t Y() const { return fY; }
  int32_t Height() const { return fHeight; }

  bool active = false;     // the view shows the caret
  bool on = false;         // the caret is drawn now
  uint32_t nextBlink = 0;  // the tick of the next change

 private:
  int32_t fX = 0, fY = 0, fHeight = 0;
};
