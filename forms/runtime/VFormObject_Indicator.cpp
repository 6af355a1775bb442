/*
 * Draws gauges and button grids and turns mouse presses into values of the bound variable.
 * HandleMouseDown splits the two kinds: a grid press is settled at once by TrackButtonGrid, while
 * an indicator press stores a value and sets fTracking, so that later moves store again until
 * MouseUp clears it. Each position goes through IndicatorValueAt, which reads the format anew,
 * then StoreIndicatorValue, which drops numeric values that change nothing. Grids need the look's
 * handler both for drawing and for finding the cell.
 */
#include "forms/runtime/VFormObject_Indicator.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "forms/runtime/FormDrawing.h"
#include "forms/runtime/FormLooks.h"
#include "forms/runtime/VFormContext.h"
#include "toolbox/graphics/LookElements.h"
#include "toolbox/looks/VIObj.h"
#include "toolbox/looks/VI_Handler.h"

namespace {

// Compared with the format's flags as a whole number, not tested as a bit: 64 qualifies, 31 does
// not.
constexpr int16_t kEventsDuringDrag = 32;
// Labels and graduations may be drawn under and beside the gauge.
constexpr int16_t kGaugeMargin = 20;

}  // namespace

double DialAngle(const ObjectRect& rect, int16_t v, int16_t h) {
  const double cx = (rect.left + rect.right) / 2.0, cy = (rect.top + rect.bottom) / 2.0;
  const double dx = h - cx, dy = v - cy;
  if (dx == 0 && dy == 0) return 0;
  // Passing dx first and -dy second puts zero at the top and makes angles grow clockwise: a point
  // straight right gives 90, straight left gives -90, which becomes 270.
  double angle = std::atan2(dx, -dy) * 180.0 / M_PI;
  if (angle < 0) angle += 360;
  return angle;
}

void VFormObject_Indicator::Draw(VPainter& painter) {
  if (GetRecord()->IsHidden()) return;
  if (IsButtonGrid()) {
    DrawButtonGridObject(painter);
    return;
  }
  if (DrawInFormLook(painter, kGaugeMargin)) return;
  DrawLookElementIn(painter, kElementEtchedFrame, kElementNormal, std::string(), GetWindowRect());
}

int32_t VFormObject_Indicator::ButtonGridValue() const {
  LangValue value;
  if (!GetValue(value)) return 0;
  switch (value.tag) {
    // Infinities and NaN have no defined rounding, so they choose no cell; 2.5 chooses cell 3.
    case kLangReal: return std::isfinite(value.real) ? int32_t(std::clamp(std::lround(value.real), long(INT32_MIN), long(INT32_MAX))) : 0;
    case kLangLong: return value.longValue;
    // Clamped because plain narrowing would wrap: 4294967297 would become 1 and show the first
    // cell as chosen.
    case kLangLong8: return int32_t(std::clamp<int64_t>(value.long8, INT32_MIN, INT32_MAX));
    default: return 0;
  }
}

void VFormObject_Indicator::DrawButtonGridObject(VPainter& painter) {
  VI_Handler* handler = FormLookHandler(*GetContext(), GetRecord()->look);
  VIObj object(this);
  if (!handler || object.data.objectType == kNoObjectType) {
    DrawLookElementIn(painter, kElementEtchedFrame, kElementNormal, std::string(), GetWindowRect());
    return;
  }
  object.data.value = ButtonGridValue();
  DrawInterfaceObject(painter, object, handler, kGaugeMargin);
}

bool VFormObject_Indicator::IsInteractive() const {
  if (IsDisabled() || GetRecord()->variable.empty()) return false;
  // A grid needs only a variable to be clickable; the enterable flag counts for indicators alone.
  return IsButtonGrid() || (GetRecord()->flags & kRecordFlagEnterable) != 0;
}

double VFormObject_Indicator::IndicatorValueAt(int16_t v, int16_t h) const {
  const IndicatorFormat format = ReadIndicatorFormat(GetRecord()->format);
  const ObjectRect r = GetWindowRect();
  const int32_t width = r.right - r.left, height = r.bottom - r.top;
  const double range = format.maximum - format.minimum;
  double value = format.minimum;
  if (GetRecord()->kind == kActiveDial) {
    // The angle from the left end: 90 at the top.
    int32_t angle = (int32_t(DialAngle(r, v, h)) + 90) % 360;
    // Below the horizontal the value sticks to the nearer end: lower right, and straight down
    // (270), give the maximum, lower left the minimum.
    if (angle > 180) angle = angle <= 270 ? 180 : 0;
    value = format.minimum + range * angle / 180.0;
  } else if (width > height) {
    const int32_t position = h - r.left < 0 ? 0 : h - r.left;
    value = format.minimum + position * (width > 0 ? range / width : 0);
  } else {
    const int32_t position = r.bottom - v < 1 ? 0 : r.bottom - v;
    value = format.minimum + position * (height > 0 ? range / height : 0);
  }
  if (format.step > 0) value = format.step * std::round(value / format.step);
  // Rounding can pass the maximum, as can a mouse beyond the far end: with maximum 95 and step 10,
  // 95 rounds to 100 and comes back to 95.
  if (value > format.maximum) value = format.maximum;
  return value;
}

void VFormObject_Indicator::StoreIndicatorValue(double number) {
  // A variable of integers keeps integers.
  const uint8_t type = GetValueType();
  const bool integral = type == kLangLong || type == kLangInteger;
  const double after = integral ? double(int32_t(std::lround(number))) : number;
  const bool numeric = type == kLangReal || integral || type == kLangBoolean;
  // While the mouse rests or moves within one step nothing is stored, so the data-change event is
  // not repeated.
  if (numeric && GetRealValue() == after) return;
  if (integral) SetLongValue(int32_t(after));
  else SetRealValue(after);
  if (ReadIndicatorFormat(GetRecord()->format).flags >= kEventsDuringDrag) PostFormEvent(kEventDataChange, 0);
}

int32_t VFormObject_Indicator::GridCellAt(int16_t v, int16_t h) const {
  VI_Handler* handler = FormLookHandler(*GetContext(), GetRecord()->look);
  if (!handler) return 0;
  // Columns and rows as the look reads them from the format.
  VIObj object(const_cast<VFormObject_Indicator*>(this));
  double c = 0, r = 0;
  object.GetTitleRange(&c, &r);
  // The range is checked before narrowing to 16 bits; a count below 1, from 1000 up or NaN becomes
  // 1.
  const int16_t columns = int16_t(c >= 1 && c < 1000 ? c : 1), rows = int16_t(r >= 1 && r < 1000 ? r : 1);
  const ObjectRect place = GetWindowRect();
  return handler->GetGridCellAt(TbRect{place.top, place.left, place.bottom, place.right}, columns, rows, 0,
                                TbPoint{v, h});
}

void VFormObject_Indicator::TrackIndicator(int16_t v, int16_t h) {
  // Checked at every move, not just at the press, so an object disabled during a drag stops taking
  // values.
  if (!IsInteractive() || IsButtonGrid()) return;
  StoreIndicatorValue(IndicatorValueAt(v, h));
}

void VFormObject_Indicator::MouseUp(int16_t v, int16_t h) {
  if (!fTracking) return;
  TrackIndicator(v, h);
  fTracking = false;
}

// A cell picked is the value (and, with the go-to-page action, the page shown next) and a click; a
// double click that picks no new cell is a double click only for a method that asks for one.
bool VFormObject_Indicator::TrackButtonGrid(int32_t clickCount, int16_t v, int16_t h) {
  const int32_t cell = GridCellAt(v, h);
  if (cell != 0 && cell != GetLongValue()) {
    SetLongValue(cell);
    // The value and the pending page are set before the click event is posted.
    if (GetRecord()->action == kActionGoToPage) GetContext()->SetPendingPage(int16_t(cell));
    PostFormEvent(kEventClicked, 0);
    return true;
  }
  int32_t effective = 0;
  if (clickCount > 1 && IsEventEnabled(kEventDoubleClicked, &effective) && effective == kEventDoubleClicked)
    PostFormEvent(kEventDoubleClicked, 0);
  return false;
}

void VFormObject_Indicator::HandleMouseDown(int32_t clickCount, int16_t v, int16_t h) {
  if (!IsInteractive()) return;
  if (IsButtonGrid()) {
    TrackButtonGrid(clickCount, v, h);
    return;
  }
  TrackIndicator(v, h);
  fTracking = true;
  PostFormEvent(kEventClicked, 0);
}
