// VClic: one mouse action as the view tree routes it: its point in the coordinates of the frame
// that receives it (moved while it is routed), the position it was made at, its tick, the buttons
// and modifier keys, its number in a run of clicks once the system object has counted it, and the
// event record it was built from.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/graphics/VPoint.h"

class VClic : public VPoint {
 public:
  // A click of the current state: the cursor's screen position, the current tick, up when no mouse
  // button is down, the right button and the Ctrl, Alt and Shift keys as they are now.
  VClic();
  VClic(int32_t x, int32_t y, uint32_t ticks, bool up, bool right, bool ctrl, bool alt, bool shift,
        int16_t clickCount, int16_t wheelDelta);
  // From an event: the point local to the window (the window under the point without one), the
  // buttons and keys from the record's modifiers; a double click counts 2.
  VClic(const TbEventRecord& event, TbWindowPtr window);
  VClic(const TbEventRecord& event, TbWindowPtr window, bool doubleClick);
  VClic(const VClic& other) = default;
  VClic& operator=(const VClic& other) = default;

  // In slot order after those of VPoint.
  virtual void SetTicks(uint32_t ticks) { fTicks = ticks; }
  virtual void SetUp(bool up) { fUp = up; }
  virtual void SetButtonDown(bool down) { fUp = !down; }
  virtual void SetLeftButton(bool left) { fRight = !left; }
  virtual void SetRight(bool right) { fRight = right; }
  virtual void SetCtrl(bool ctrl) { fCtrl = ctrl; }
  virtual void SetAlt(bool alt) { fAlt = alt; }
  virtual void SetShift(bool shift) { fShift = shift; }

  // Counted by the system object's multi-click counter; 0 without one.
  int16_t CountClicks();
  int16_t GetClickCount() const { return fClickCount; }
  bool IsMultiClick() const { return fClickCount > 1; }
  bool IsTripleClick() const { return fClickCount > 2; }
  bool IsQuadrupleClick() const { return fClickCount > 3; }
  bool IsQuintupleClick() const { return fClickCount > 4; }

  uint32_t GetTicks() const { return fTicks; }
  int32_t GetWhereX() const { return fWhereX; }  // as made: not moved by routing
  int32_t GetWhereY() const { return fWhereY; }
  bool IsUp() const { return fUp; }
  bool IsRight() const { return fRight; }
  bool IsCtrl() const { return fCtrl; }
  bool IsAlt() const { return fAlt; }
  bool IsShift() const { return fShift; }
  int16_t GetWheelDelta() const { return fWheelDelta; }
  // Copies the record when the click was built from one; false otherwise.
  bool GetEventRecord(TbEventRecord* event) const;

 private:
  TbEventRecord fEvent{};
  bool fFromEvent = false;
  uint32_t fTicks = 0;
  int32_t fWhereX = 0;
  int32_t fWhereY = 0;
  int16_t fClickCount = 0;
  bool fUp = false;
  bool fRight = false;
  bool fCtrl = false;
  bool fAlt = false;
  bool fShift = false;
  int16_t fWheelDelta = 0;
};
