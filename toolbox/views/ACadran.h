// ACadran: a progress gauge. The code that runs a long operation opens one, gives it the position
// out of the total, and closes it by deleting it. The gauge shows a new position (its virtual
// Update) at most once per update interval, so fast loops cost nothing in drawing.
// ACadran_Ecran is the gauge on the screen: a window drawn by the painter it is given.
#pragma once

#include <cstdint>

#include "toolbox/values/VObject.h"

class ACadran : public VObject {
 public:
  static constexpr uint32_t kDefaultUpdateTicks = 30;

  explicit ACadran(int32_t total = 0);
  ~ACadran() override = default;
  ACadran(const ACadran&) = delete;
  ACadran& operator=(const ACadran&) = delete;

  // Stores the position and total; Update runs once the interval has passed since the last one.
  void SetPosition(int32_t position, int32_t total);
  int32_t Position() const { return fPosition; }
  int32_t Total() const { return fTotal; }

 protected:
  // Shows fPosition out of fTotal; the base shows nothing.
  virtual void Update() {}

  uint32_t fLastUpdateTick;
  uint32_t fUpdateInterval = kDefaultUpdateTicks;
  int32_t fPosition = 0;
  int32_t fTotal = 0;
};

// What draws the screen gauge's window: opened with the message (its number in the progress
// texts) and the total, shown at each position, closed with the gauge. Null fields draw nothing.
struct GaugeWindowPainter {
  void (*open)(int16_t message, int32_t total) = nullptr;
  void (*show)(int32_t position) = nullptr;
  void (*close)() = nullptr;
};

class ACadran_Ecran : public ACadran {
 public:
  // Opens the window; every update interval of `intervalTicks` (0: each position) reaches it.
  ACadran_Ecran(const GaugeWindowPainter& painter, int16_t message, int32_t total, uint32_t intervalTicks);
  ~ACadran_Ecran() override;

 protected:
  void Update() override;

 private:
  GaugeWindowPainter fPainter;
};
