// VI_Tracker: what follows the mouse over an interface object while its button is down, one class
// per way of reacting: push buttons, check boxes and radio buttons, Boolean pairs, bevel buttons
// (clicked, sticky, or plain 3D frames), button grids and tab controls. The look handler's tracking
// loop (VI_Handler::TrackMouse) calls Begin, then Enter, Move and Leave as the mouse goes in, moves
// inside and goes out, and End at the release; every change of state is drawn at once.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "toolbox/values/VObject.h"

class VI_Handler;
class VIObj;

class VI_Tracker : public VObject {
 public:
  VI_Tracker(VI_Handler* handler, VIObj* object);

  virtual void Begin(TbPoint& point) = 0;
  virtual void Enter(TbPoint& point) = 0;
  virtual void Move(TbPoint& point) = 0;
  virtual void Leave(TbPoint& point) = 0;
  virtual void End(TbPoint& point) = 0;

  // True once the mouse has been held still past the double-click time (which ends tracking);
  // a move of more than 2 pixels before then turns long presses off for this tracking.
  bool IsLongPress(TbPoint& point);
  void Start(TbPoint& point);
  void Finish() { done = 1; }
  bool IsRunning() const { return done == 0; }
  bool HadLongPress() const { return longPress != 0; }

  VI_Handler* handler;
  VIObj* object;
  uint8_t done = 0;
  TbPoint startPoint{};
  uint32_t startTicks = 0;
  uint8_t longPressEnabled = 0;
  uint8_t arrowMenuEnabled = 0;
  uint8_t longPress = 0;

 protected:
  // The handler's drawing of the object, with the cached background or without.
  void Redraw(bool withBackground);
  bool Inside(const TbPoint& point) const;
};

class VI_Tracker_PushButton : public VI_Tracker {
 public:
  using VI_Tracker::VI_Tracker;
  void Begin(TbPoint& point) override;
  void Enter(TbPoint& point) override;
  void Move(TbPoint& point) override;
  void Leave(TbPoint& point) override;
  void End(TbPoint& point) override;
};

class VI_Tracker_RadioCheck : public VI_Tracker {
 public:
  using VI_Tracker::VI_Tracker;
  void Begin(TbPoint& point) override;
  void Enter(TbPoint& point) override;
  void Move(TbPoint& point) override;
  void Leave(TbPoint& point) override;
  void End(TbPoint& point) override;

  int16_t startValue = 0;
};

class VI_Tracker_BoolObj : public VI_Tracker_RadioCheck {
 public:
  using VI_Tracker_RadioCheck::VI_Tracker_RadioCheck;
  void Begin(TbPoint& point) override;
  void End(TbPoint& point) override;

  int16_t pairValue = 0;
  TbRect savedBounds{};
  const unsigned char* savedTitle = nullptr;
  uint8_t splitDone = 0;
  unsigned char firstLabel[64] = {};
  unsigned char secondLabel[64] = {};
};

class VI_Tracker_Bevel : public VI_Tracker_PushButton {
 public:
  using VI_Tracker_PushButton::VI_Tracker_PushButton;
  void Begin(TbPoint& point) override;
};

class VI_Tracker_StickyBevel : public VI_Tracker_RadioCheck {
 public:
  using VI_Tracker_RadioCheck::VI_Tracker_RadioCheck;
  void Begin(TbPoint& point) override;
};

class VI_Tracker_3DFrame : public VI_Tracker {
 public:
  using VI_Tracker::VI_Tracker;
  void Begin(TbPoint& point) override;
  void Enter(TbPoint& point) override;
  void Move(TbPoint& point) override;
  void Leave(TbPoint& point) override;
  void End(TbPoint& point) override;

  int16_t startValue = 0;
  uint8_t holdEnabled = 0;
};

class VI_Tracker_ButtonGrid : public VI_Tracker {
 public:
  using VI_Tracker::VI_Tracker;
  void Begin(TbPoint& point) override;
  void Enter(TbPoint& point) override;
  void Move(TbPoint& point) override;
  void Leave(TbPoint& point) override;
  void End(TbPoint& point) override;

  int16_t columns = 1;
  int16_t rows = 1;
  int16_t currentCell = 0;
  int16_t startCell = 0;

 private:
  void Follow(TbPoint& point);
};

class VI_Tracker_TabControl : public VI_Tracker {
 public:
  using VI_Tracker::VI_Tracker;
  void Begin(TbPoint& point) override;
  void Enter(TbPoint&) override {}
  void Move(TbPoint&) override {}
  void Leave(TbPoint&) override {}
  void End(TbPoint&) override {}
};
