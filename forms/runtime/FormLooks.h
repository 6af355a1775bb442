// FormLooks: the run-time objects drawn by the form looks of toolbox/looks. An object describes
// itself to an interface object (its layout kind, rectangle, state, value and title) through the
// answers installed here; the interface object is then drawn by the look handler of the form's
// look into an offscreen world over what the painter already drew, and copied back, so that the
// looks' port drawing lands in the painter's buffer. The indicator-format reader that gauges take
// their range from lives here too.
#pragma once

#include <cstdint>
#include <string>

#include "forms/runtime/RuntimeObjectRecord.h"
#include "toolbox/looks/RunningFormServices.h"

class VFormContext;
class VFormObject;
class VI_Handler;
class VIObj;
class VPainter;

// The look handler the context's form is drawn in (null without a look manager).
VI_Handler* FormLookHandler(const VFormContext& context);
// The look of one object: its own when it has one, else its form's.
VI_Handler* FormLookHandler(const VFormContext& context, int16_t objectLook);
// The object's interface object, filled from what the object says of itself.
void FillInterfaceObject(VIObj& object, VFormObject& formObject);
// Draws the interface object (in window coordinates) with the handler over the painter; margin
// pixels around it are kept for what the look draws outside the rectangle (labels, rings).
void DrawInterfaceObject(VPainter& painter, VIObj& object, VI_Handler* handler, int16_t margin);
// A push button that belongs to no form object (an entry palette's), drawn in the context's look
// at a rectangle in window coordinates; the default button with the look's ring. False when the
// context has no look to draw it in.
bool DrawLookPushButton(VPainter& painter, const VFormContext& context, const ObjectRect& rect,
                        const unsigned char* title, bool isDefault);
// Runs what needs the form window's port current (hit tests that measure texts).
void WithFormPort(const VFormContext& context, void (*work)(void*), void* data);

// An indicator's format text: minimum;maximum;third;step;display flags;display format. Missing
// numbers read as 0 and a maximum not above the minimum gives an empty range.
struct IndicatorFormat {
  double minimum = 0, maximum = 0, third = 0, step = 0;
  int16_t flags = 0;
  std::string display;
};
IndicatorFormat ReadIndicatorFormat(const std::string& text);
bool ParseIndicatorTitle(const unsigned char* title, VI_RangeRecord* range);

RunningFormServices FormLookServices();
