#include "toolbox/views/VScrollBar.h"

#include <algorithm>
#include <climits>

#include "platform/host/HostSystemParameters.h"
#include "platform/host/HostWaitPoint.h"
#include "toolbox/graphics/LookElements.h"
#include "toolbox/graphics/VLookHandler.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VClic.h"
#include "toolbox/views/VScrolledView.h"
#include "toolbox/views/VViewScroller.h"

namespace {

enum : int32_t {  // the metrics the bar asks of its look
  kMetricProportionalThumb = 0,
  kMetricThickness = 2,
  kMetricThumbLength = 3,
  kMetricDoubleArrows = 4,
  kMetricSmallThickness = 5,
  kMetricThemedBar = 6,
};

constexpr uint32_t kRepeatDelay = 10;  // ticks before the second scroll of an arrow or a page
constexpr int32_t kThumbSlack = 32;    // how far off the bar the thumb still follows the mouse

}  // namespace

VScrollBar::VScrollBar(VFrame* parent, bool horizontal, bool small)
    : VFrame(parent, nullptr), fHorizontal(horizontal), fSmall(small) {
  SetPosition(-1000, -1000, kRedrawNone);
  SetSize(100, 100, kRedrawNone);
}

// A look without sizes (or no look) gives the system's: a bar is never 0 pixels thick.
int32_t VScrollBar::Metric(int32_t number) const {
  const VLookHandler* look = GetLookHandler();
  const int32_t value = look ? look->GetMetric(number) : 0;
  if (value > 0) return value;
  switch (number) {
    case kMetricThickness:
    case kMetricSmallThickness: return GetSystemMetrics(SM_CXVSCROLL);
    case kMetricThumbLength: return GetSystemMetrics(SM_CXHTHUMB);
    default: return value;
  }
}

void VScrollBar::SetSize(int32_t width, int32_t height, int16_t mode) {
  const int32_t thickness = Metric(fSmall ? kMetricSmallThickness : kMetricThickness);
  if (fHorizontal) {
    VFrame::SetSize(width, thickness, kRedrawNone);
  } else {
    VFrame::SetSize(thickness, height, kRedrawNone);
  }
  ComputeThumb();
  Invalidate(mode);
}

void VScrollBar::SetLookKind(int16_t kind) {
  VFrame::SetLookKind(kind);
  SetSize(GetWidth(), GetHeight(), kRedrawLater);
}

void VScrollBar::SetActive(bool active, int16_t mode) {
  if (active == fActive) return;
  fActive = active;
  Invalidate(mode);
}

void VScrollBar::SetValue(int32_t value, int16_t mode) {
  fValue = value < 0 ? 0 : std::min(value, fMaximum);
  Invalidate(mode);
}

void VScrollBar::SetPage(int32_t page, int16_t mode) {
  if (page == fPage) return;
  fPage = page;
  ComputeThumb();
  Invalidate(mode);
}

void VScrollBar::SetMaximum(int32_t maximum, int16_t mode) {
  if (maximum == fMaximum) return;
  fMaximum = std::max(maximum, 0);
  ComputeThumb();
  Invalidate(mode);
}

void VScrollBar::SetDisabled(bool disabled) {
  if (disabled == fDisabled) return;
  fDisabled = disabled;
  Invalidate(kRedrawLater);
}

void VScrollBar::ComputeThumb() {
  const int32_t t = Thickness();
  fThumbLength = t;
  const int32_t track = Length() - 2 * t + 2;  // the arrows overlap the track by a pixel each
  if (fPage != 0 && Metric(kMetricProportionalThumb) == 1) {
    fThumbLength = int32_t(double(track) * fPage / (double(fPage) + fMaximum));
    fThumbLength = std::max(fThumbLength, Metric(kMetricThumbLength));
  } else {
    fThumbLength = Metric(kMetricThumbLength);
  }
  fFreeTrack = track - fThumbLength;
  fDoubleArrows = Metric(kMetricDoubleArrows) != 0;
}

void VScrollBar::GetThumbSpan(int32_t* start, int32_t* end) const {
  const int32_t t = Thickness();
  const int32_t l = Length();
  if (fActive && !fDisabled) {
    *start = fMaximum ? int32_t(double(fFreeTrack) * fValue / fMaximum) : 0;
    if (!fDoubleArrows) *start += t - 1;
    *end = *start + fThumbLength;
  } else if (fDoubleArrows) {
    *start = 0;
    *end = l - 2 * t;
  } else {
    *start = t;
    *end = l - t;
  }
}

void VScrollBar::GetThumbBounds(int16_t* left, int16_t* top, int16_t* right, int16_t* bottom) const {
  int32_t start = 0;
  int32_t end = 0;
  GetThumbSpan(&start, &end);
  const auto t = int16_t(Thickness());
  if (fHorizontal) {
    *left = int16_t(start);
    *right = int16_t(end);
    *top = 0;
    *bottom = t;
  } else {
    *left = 0;
    *right = t;
    *top = int16_t(start);
    *bottom = int16_t(end);
  }
}

bool VScrollBar::HasRoomForThumb() const {
  int32_t start = 0;
  int32_t end = 0;
  GetThumbSpan(&start, &end);
  return Length() >= 2 * Thickness() + (end - start);
}

int32_t VScrollBar::HitPart(int32_t x, int32_t y) const {
  if (x < 0 || y < 0 || x > GetWidth() || y > GetHeight()) return kBarNone;
  const int32_t along = fHorizontal ? x : y;
  const int32_t t = Thickness();
  const int32_t l = Length();
  if (along >= l - t) return kBarForwardArrow;
  if (fDoubleArrows ? along >= l - 2 * t : along <= t) return kBarBackwardArrow;
  int32_t start = 0;
  int32_t end = 0;
  GetThumbSpan(&start, &end);
  if (along < start) return kBarPageBackward;
  return along <= end ? kBarThumb : kBarPageForward;
}

void VScrollBar::Draw(VPainter& painter) {
  const VLookHandler* look = painter.GetLookHandler();
  if (look && look->GetMetric(kMetricThemedBar) != 0) {
    DrawPart(painter, kBarThemed);
    return;
  }
  if (fActive && !fDisabled) {
    DrawPart(painter, kBarPageBackward);
    DrawPart(painter, kBarPageForward);
  }
  for (int32_t part : {kBarThumb, kBarBackwardArrow, kBarForwardArrow, kBarBackground}) DrawPart(painter, part);
}

void VScrollBar::DrawPart(VPainter& painter, int32_t part) {
  const bool live = fActive && !fDisabled;
  int32_t state = !live ? kElementDisabled : part == fPressedPart ? kElementPushed : kElementNormal;
  const int32_t t = Thickness();
  const int32_t l = Length();
  int32_t start = 0;
  int32_t end = 0;
  GetThumbSpan(&start, &end);
  // Along the bar: where the element starts and how long it is.
  int32_t from = 0;
  int32_t length = t;
  int32_t element = 0;
  const int32_t track = fHorizontal ? kElementHorizontalTrack : kElementVerticalTrack;
  switch (part) {
    case kBarBackwardArrow:
      element = fHorizontal ? kElementLeftArrow : kElementUpArrow;
      from = fDoubleArrows ? l - 2 * t + 1 : 0;
      break;
    case kBarForwardArrow:
      element = fHorizontal ? kElementRightArrow : kElementDownArrow;
      from = l - t;
      break;
    case kBarPageBackward:
      element = track;
      from = fDoubleArrows ? 0 : t;
      length = fDoubleArrows ? start : start - t;
      break;
    case kBarPageForward:
      element = track;
      from = end;
      length = fDoubleArrows ? l - 2 * t - end + 1 : l - end - t;
      break;
    case kBarThumb:
      if (state == kElementDisabled) {
        element = track;
        from = fDoubleArrows ? 0 : start;
        length = fDoubleArrows ? end - start + 1 : end - start;
      } else {
        element = fHorizontal ? kElementHorizontalThumb : kElementVerticalThumb;
        from = start;
        length = end - start;
      }
      break;
    case kBarBackground:
    case kBarThemed: {
      const VRect whole(0, 0, GetWidth(), GetHeight());
      if (part == kBarBackground) {
        DrawLookElement(painter, kElementScrollBarBack, state, nullptr, &whole, nullptr);
        return;
      }
      if (state == kElementNormal && fPressedPart != kBarNone) state = kElementPushed;
      const int32_t values[5] = {0, fMaximum, fValue, fPage, fPressedPart};
      DrawLookElement(painter, kElementWholeScrollBar, state, nullptr, &whole, values);
      return;
    }
    default: return;
  }
  const VRect place = fHorizontal ? VRect(from, 0, length, t) : VRect(0, from, t, length);
  DrawLookElement(painter, element, state, nullptr, &place, nullptr);
}

// Inside a scroller the bar repaints through the scroller, which holds the painter while the bar
// tracks the mouse.
void VScrollBar::RedrawNow() {
  if (auto* scroller = dynamic_cast<VViewScroller*>(GetParent())) {
    scroller->RedrawChildNow(this);
    return;
  }
  Invalidate(kRedrawNow);
}

// The steps of the scroller's scrolled view; nothing scrolls without one.
int32_t VScrollBar::StepFor(int32_t part) const {
  auto* scroller = dynamic_cast<VViewScroller*>(GetParent());
  const VScrolledView* view = scroller ? scroller->GetScrolledView(false) : nullptr;
  if (!view) return 0;
  const bool backward = part == kBarBackwardArrow || part == kBarPageBackward;
  const bool page = part == kBarPageBackward || part == kBarPageForward;
  const int32_t step = fHorizontal ? (page ? view->GetHorizontalPageStep(backward) : view->GetHorizontalLineStep(backward))
                                   : (page ? view->GetVerticalPageStep(backward) : view->GetVerticalLineStep(backward));
  return backward ? -step : step;
}

void VScrollBar::Apply(int32_t amount) {
  if ((fValue <= 0 && amount < 0) || (fValue >= fMaximum && amount > 0)) return;
  amount = std::clamp(amount, -fValue, fMaximum - fValue);
  if (GetParent()) GetParent()->SendMessage(this, fHorizontal ? kMsgScrollHorizontally : kMsgScrollVertically, amount);
}

bool VScrollBar::MouseDown(VClic& clic) {
  if (fDisabled || !fActive || !HasRoomForThumb()) return true;
  const int32_t part = HitPart(clic.GetX(), clic.GetY());
  if (part == kBarNone) return true;
  const int32_t t = Thickness();
  const int32_t l = Length();
  const int32_t startValue = fValue;
  const int32_t clickAlong = fHorizontal ? clic.GetX() : clic.GetY();
  int32_t last = INT32_MAX;
  const uint32_t startTicks = VSystem::GetTicks();
  int32_t passes = 0;
  if (part == kBarThumb) {
    fPressedPart = kBarThumb;
    RedrawNow();
    fPressedPart = kBarNone;
  }
  SendMessage(this, kMsgBeginContinuousScroll, 0);
  // The first pass runs even when the button is up already: a quick click still counts.
  do {
    int32_t x = 0;
    int32_t y = 0;
    GetMouseLocation(&x, &y);
    int32_t along = fHorizontal ? x : y;
    const int32_t across = fHorizontal ? y : x;
    bool apply = false;
    int32_t amount = 0;
    if (part == kBarThumb) {
      along = fDoubleArrows ? std::clamp(along, 0, l - 2 * t + 1) : std::clamp(along, t - 1, l - t + 1);
      if (across >= -kThumbSlack && across <= t + kThumbSlack && along != last && fFreeTrack > 0) {
        amount = int32_t(double(along - clickAlong) * fMaximum / fFreeTrack + (startValue - fValue));
        // A move that would scroll against the way the mouse went is passed over.
        const bool backwards = (along > last && amount < 0) || (last != INT32_MAX && along < last && amount > 0);
        if (!backwards) {
          last = along;
          fPressedPart = kBarThumb;
          apply = true;
        }
      }
    } else if (passes != 1 || VSystem::GetTicks() - startTicks >= kRepeatDelay) {
      ++passes;
      int32_t now = HitPart(x, y);
      if (fDoubleArrows && now == kBarThumb &&
          ((part == kBarPageBackward && along < fThumbLength + t) ||
           (part == kBarPageForward && along > l - 2 * t - fThumbLength)))
        now = part;
      if (now == part) {
        amount = StepFor(part);
        apply = true;
        if (fPressedPart != part) {
          fPressedPart = uint8_t(part);
          RedrawNow();
        }
      } else if (fPressedPart == part) {
        fPressedPart = kBarNone;
        RedrawNow();
      }
    }
    if (apply) Apply(amount);
    HostWaitOneTick();
  } while (VSystem::IsMouseButtonDown());
  SendMessage(this, kMsgEndContinuousScroll, 0);
  fPressedPart = kBarNone;
  Invalidate(kRedrawNow);
  return true;
}
