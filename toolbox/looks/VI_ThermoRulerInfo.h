// VI_ThermoRulerInfo: the range, value and graduation of a thermometer, ruler, dial or scroll bar,
// taken from the object's range record (or its title), with the size of the indicator (the thumb)
// that the look sets, the indicator's position and the graduation's step worked out from them.
// An empty range (maximum not above minimum) places the indicator at the start and shows no
// graduation.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

class VIObj;

// The format bits.
enum : int16_t {
  kGaugeOption0 = 0x01,
  kGaugeShowLabels = 0x02,
  kGaugeShowGraduation = 0x10,
  kGaugeHiddenForm = 63,  // the display form in which the looks draw nothing
};

class VI_ThermoRulerInfo {
 public:
  explicit VI_ThermoRulerInfo(VIObj& object);
  void Reinitialize(VIObj& object);

  void SetThumbSize(int16_t width, int16_t height);
  void FillFromObject(VIObj& object);
  void SetBounds(VIObj& object);
  void ComputeIndicator();
  void ComputeGraduation();

  double GetPixelsPerStep() const { return pixelsPerStep; }
  int16_t GetThumbWidth() const { return thumbWidth; }
  int16_t GetThumbHeight() const { return thumbHeight; }
  bool IsHidden() const { return format == kGaugeHiddenForm; }
  double GetRange() const { return maximum - minimum; }
  // The part of the range the value has reached, from 0 to 1 (0 for an empty range).
  double GetFraction() const;

  TbRect bounds{};
  double value = 0;
  double minimum = 0;
  double maximum = 0;
  double step = 0;
  double fourth = 0;
  double pixelsPerStep = 0;
  int16_t format = 0;
  unsigned char formatText[80] = {};
  uint8_t showGraduation = 0;
  uint8_t showLabels = 0;
  uint8_t option0 = 0;
  uint8_t vertical = 0;
  int16_t indicator = 0;
  uint8_t graduationOn = 0;
  double stepCount = 0;
  double stepPixels = 0;
  int16_t thumbWidth = 0;
  int16_t thumbHeight = 0;
};
