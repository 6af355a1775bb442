/*
 * Turns a gauge object's range and value into pixel positions. Reinitialize reads the range, sets
 * the bounds, then works out the indicator and the graduation, in that order because each step
 * uses fields the earlier ones set. SetThumbSize repeats only the last two, since a thumb shortens
 * the indicator's travel.
 */
#include "toolbox/looks/VI_ThermoRulerInfo.h"

#include <algorithm>
#include <cstring>

#include "toolbox/looks/RunningFormServices.h"
#include "toolbox/looks/VIObj.h"

namespace {

constexpr double kMostSteps = 30000;
constexpr double kFewestStepPixels = 5;

}  // namespace

VI_ThermoRulerInfo::VI_ThermoRulerInfo(VIObj& object) { Reinitialize(object); }

void VI_ThermoRulerInfo::Reinitialize(VIObj& object) {
  thumbWidth = thumbHeight = 0;
  FillFromObject(object);
  SetBounds(object);
  ComputeIndicator();
  ComputeGraduation();
}

void VI_ThermoRulerInfo::SetThumbSize(int16_t width, int16_t height) {
  thumbWidth = width;
  thumbHeight = height;
  ComputeIndicator();
  ComputeGraduation();
}

void VI_ThermoRulerInfo::FillFromObject(VIObj& object) {
  VI_RangeRecord range{};
  const auto* given = reinterpret_cast<const VI_RangeRecord*>(object.data.result);
  if (given) {
    range = *given;
  } else if (!ParseGaugeTitle(object.data.title, &range)) {
    // A failed parse may have filled part of the record, so it is emptied again.
    range = VI_RangeRecord{};
  }
  minimum = range.minimum;
  maximum = range.maximum;
  step = range.step;
  fourth = range.fourth;
  format = range.format;
  int32_t length = std::min<int32_t>(range.formatText[0], 31);
  formatText[0] = uint8_t(length);
  std::memcpy(formatText + 1, range.formatText + 1, size_t(length));
  // An object without an active value shows the middle of its range: 50 for 0 to 100.
  value = (object.data.flags & kIObjActiveValue) ? object.data.numValue : (minimum + maximum) / 2;
  // std::clamp requires the lower bound not to exceed the upper, hence the test.
  if (maximum > minimum) value = std::clamp(value, minimum, maximum);
  showGraduation = (format & kGaugeShowGraduation) ? 1 : 0;
  showLabels = (format & kGaugeShowLabels) ? 1 : 0;
  option0 = (format & kGaugeOption0) ? 1 : 0;
}

void VI_ThermoRulerInfo::SetBounds(VIObj& object) {
  bounds = object.data.bounds;
  AdjustGaugeBounds(&bounds, format, formatText);
}

double VI_ThermoRulerInfo::GetFraction() const {
  return maximum > minimum ? (value - minimum) / (maximum - minimum) : 0;
}

void VI_ThermoRulerInfo::ComputeIndicator() {
  int32_t w = bounds.right - bounds.left - thumbWidth, h = bounds.bottom - bounds.top - thumbHeight;
  vertical = w < h ? 1 : 0;
  int32_t length = vertical ? h : w;
  int32_t along = 0;
  if (maximum > minimum) along = std::min<int32_t>(int32_t((value - minimum) * length / (maximum - minimum)), length);
  // This is the thumb's centre. With 200 pixels, a 20-pixel thumb and 25 in a range of 0 to 100,
  // the travel is 180, along is 45 and the indicator 55.
  indicator = int16_t(along + (vertical ? thumbHeight : thumbWidth) / 2);
}

void VI_ThermoRulerInfo::ComputeGraduation() {
  graduationOn = 0;
  pixelsPerStep = 0;
  if (!showGraduation && !showLabels) return;
  int32_t full = vertical ? bounds.bottom - bounds.top : bounds.right - bounds.left;
  int32_t length = full - (vertical ? thumbHeight : thumbWidth);
  if (step == 0 || maximum <= minimum) return;
  stepCount = (maximum - minimum) / step;
  pixelsPerStep = step * length / (maximum - minimum);
  // A step of 10 over 0 to 100 on those 180 pixels gives 18 pixels each and passes; a step of 1
  // gives 1.8 and is left out. A negative step fails the first test.
  if (stepCount < 1 || stepCount > kMostSteps || pixelsPerStep < kFewestStepPixels || pixelsPerStep > kMostSteps)
    return;
  graduationOn = 1;
  stepPixels = full / stepCount;
}
