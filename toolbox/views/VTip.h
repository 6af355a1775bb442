// VTip: the program's one help-tip object. It hands a tip request to the engine, whose tips manager
// shows the tip window, and keeps whether the next tip waits for the mouse to rest (set by every
// press and key, cleared when a control hides its tip).
#pragma once

#include "toolbox/values/VObject.h"

class VFrame;
class VPoint;
class VString;

class VTip : public VObject {
 public:
  VTip() = default;
  ~VTip() override = default;

  void SetDelay(bool delay) { fDelay = delay; }
  bool IsDelayed() const { return fDelay; }
  // The frame's rectangle in its window and, with a point in frame coordinates, that point in the
  // window's; the text is cut at 255 characters.
  void Show(const VString& text, const VFrame& frame, const VPoint* point);

 private:
  bool fDelay = false;
};

extern VTip*& gVTip;  // made at toolbox start-up; null before and after; a member of the views' record
