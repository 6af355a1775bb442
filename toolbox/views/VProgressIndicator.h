// VProgressIndicator: the gauge a status bar shows in place of its left items while a long operation
// runs: a sunken bar of 158 pixels filling from the left, then a label. It is redrawn only when the
// filled width grows by a pixel, so it may be advanced at every step of a loop.
#pragma once

#include <cstdint>

#include "toolbox/values/VText.h"
#include "toolbox/views/VControl.h"

class VPainter;
class VResourceFile;

class VProgressIndicator : public VControl {
 public:
  VProgressIndicator(VFrame* parent, VPainter* painter, VResourceFile* file, int16_t listNumber, int16_t index,
                     int32_t maximum);

  void Draw(VPainter& painter) override;
  void Advance(int32_t amount);
  void Finish();

  int32_t GetCurrent() const { return fCurrent; }
  int32_t GetFilled() const { return fFilled; }
  const VText& GetLabel() const { return fLabel; }

 private:
  int32_t fCurrent = 0;
  int32_t fNextRedraw = 0;
  int32_t fFilled = 0;
  int32_t fMaximum = 0;
  VText fLabel;
};

// The interface long operations report their progress through; true asks them to stop.
class VProgressCallBack : public VObject {
 public:
  virtual bool Progress(int32_t amount) = 0;
};

class VStatusBar;

// The progress shown on a status bar only once the operation lasts longer than the delay, so that a
// short one leaves the bar as it was.
class VStatusBarProgressIndicator : public VProgressCallBack {
 public:
  VStatusBarProgressIndicator(VStatusBar* bar, VResourceFile* file, int16_t listNumber, int16_t index,
                              int32_t maximum, uint32_t delayTicks);
  ~VStatusBarProgressIndicator() override;
  bool Progress(int32_t amount) override;
  bool IsStarted() const { return fStarted; }

 private:
  VStatusBar* fStatusBar;
  VResourceFile* fFile;
  int16_t fListNumber;
  int16_t fIndex;
  int32_t fMaximum;
  uint32_t fDeadline;
  int32_t fPending = 0;
  bool fStarted = false;
};
