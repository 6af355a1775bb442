// VKeyListener: the smallest control, which shows whether Caps Lock or Num Lock is on: its text
// drawn enabled while the key is on and disabled while it is off. It watches the key at every idle
// call and has no help tip.
#pragma once

#include <cstdint>

#include "toolbox/views/VControl.h"

class VPainter;
class VResourceFile;

constexpr int32_t kKeyCapsLock = -900;
constexpr int32_t kKeyNumLock = -899;

class VKeyListener : public VControl {
 public:
  // From an 'XKLI' template; the template's key code is the command number when none is given.
  VKeyListener(VFrame* parent, VPainter* painter, VResourceFile* file, int16_t templateId, int32_t commandNumber);

  int32_t GetKey() const { return fKey; }
  void Draw(VPainter& painter) override;
  void IdleAll(bool mouseDown) override;

 private:
  bool ReadKeyState() const;

  int32_t fKey = 0;
  bool fShownState = false;
};
