// AScrollerView: the bar is drawn as two arrow boxes, a track and a thumb placed by the value. A
// press on an arrow or the track scrolls once by that part; a press on the thumb follows the mouse,
// each new place proposed to the owner as a move of the thumb.
#include "toolbox/dialogs/AScrollerView.h"

#include <algorithm>

#include "platform/porting/TbPatterns.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbShapes.h"
#include "toolbox/dialogs/AWindowDesc.h"
#include "toolbox/dialogs/FrameworkTracking.h"
#include "toolbox/system/ColorWrappers.h"

namespace {
// PartAt, DrawContent, ThumbRect and TrackThumb measure the arrow boxes by this one length, so a
// press lands on the part that is drawn there.
constexpr int16_t kArrowBox = 16;
constexpr int16_t kThumbLength = 16;
}  // namespace

AScrollerView::AScrollerView() {
  fFocusable = 0;
  fShowsFocusRing = 0;
}

bool AScrollerView::InitFromAttributes(const unsigned char*, const ItemAttributes*) {
  const int32_t height = fBounds.bottom - fBounds.top, width = fBounds.right - fBounds.left;
  // As the class codes have it: the taller bar is coded 'hScr'.
  fKind = height >= width ? kViewKindHorizontalBar : kViewKindVerticalBar;
  // The minimum stays 0 from here on, because SetRange moves only the maximum and the value.
  fValue = fMinimum = fMaximum = 0;
  return true;
}

// The thumb's rectangle along the track between the arrow boxes.
TbRect AScrollerView::ThumbRect() const {
  const bool vertical = IsVertical();
  const int16_t start = int16_t((vertical ? fBounds.top : fBounds.left) + kArrowBox);
  // The thumb's own length is taken off, so at the maximum its far edge just meets the second
  // arrow box. In a vertical bar from 0 to 148, start is 16, end 116 and room 100; with a range of
  // 0 to 50, value 25 puts the thumb at 66 and value 50 at 116 to 132.
  const int16_t end = int16_t((vertical ? fBounds.bottom : fBounds.right) - kArrowBox - kThumbLength);
  const int32_t range = fMaximum - fMinimum;
  const int32_t room = std::max(0, end - start);
  // An empty range would divide by zero, so the thumb then rests at the start. The product is
  // taken in 64 bits because a large value times the room can overflow 32.
  const int16_t at = int16_t(start + (range > 0 ? int64_t(fValue - fMinimum) * room / range : 0));
  if (vertical) return TbRect{at, fBounds.left, int16_t(at + kThumbLength), fBounds.right};
  return TbRect{fBounds.top, at, fBounds.bottom, int16_t(at + kThumbLength)};
}

int16_t AScrollerView::PartAt(TbPoint point) const {
  if (!TbPtInRect(point, &fBounds)) return 0;
  const bool vertical = IsVertical();
  const int16_t along = vertical ? point.v : point.h;
  const int16_t start = vertical ? fBounds.top : fBounds.left;
  const int16_t end = vertical ? fBounds.bottom : fBounds.right;
  // The arrow boxes are tested before the thumb, so they win where a very short bar makes them
  // overlap.
  if (along < start + kArrowBox) return kScrollLineUp;
  if (along >= end - kArrowBox) return kScrollLineDown;
  const TbRect thumb = ThumbRect();
  if (fMaximum > fMinimum && TbPtInRect(point, &thumb)) return kScrollThumb;
  const int16_t thumbStart = vertical ? thumb.top : thumb.left;
  return along < thumbStart ? kScrollPageUp : kScrollPageDown;
}

void AScrollerView::DrawContent() {
  TbRGBColor fore{}, back{};
  TbGetForeColor(&fore);
  TbGetBackColor(&back);
  TbPenNormal();
  TbForeColor(kClassicBlack);
  TbBackColor(kClassicWhite);
  TbEraseRect(&fBounds);
  TbFrameRect(&fBounds);
  const bool vertical = IsVertical();
  TbRect first = fBounds, last = fBounds;
  if (vertical) {
    first.bottom = int16_t(first.top + kArrowBox);
    last.top = int16_t(last.bottom - kArrowBox);
  } else {
    first.right = int16_t(first.left + kArrowBox);
    last.left = int16_t(last.right - kArrowBox);
  }
  TbFrameRect(&first);
  TbFrameRect(&last);
  if (fMaximum > fMinimum && fEnabled) {
    TbRect track = fBounds;
    if (vertical) {
      track.top = first.bottom;
      track.bottom = last.top;
    } else {
      track.left = first.right;
      track.right = last.left;
    }
    // The inset keeps the grey off the lines of the frame and the arrow boxes.
    TbInsetRect(&track, 1, 1);
    TbFillRect(&track, kFrameworkGreyPattern);
    TbRect thumb = ThumbRect();
    TbEraseRect(&thumb);
    TbFrameRect(&thumb);
  }
  TbRGBForeColor(&fore);
  TbRGBBackColor(&back);
}

void AScrollerView::Click(TbPoint point, uint16_t, bool mouseUp) {
  if (mouseUp) return;
  if (fWindow) fWindow->StopTracking();
  const int16_t part = PartAt(point);
  // The amount counts only for a thumb move, so the other parts pass 0.
  if (part == kScrollThumb) TrackThumb(point);
  else if (part != 0) ScrollByPart(part, 0);
}

// Each new place of the mouse along the track proposes the value it stands for.
void AScrollerView::TrackThumb(TbPoint start) {
  const bool vertical = IsVertical();
  const int16_t trackStart = int16_t((vertical ? fBounds.top : fBounds.left) + kArrowBox);
  const int16_t trackEnd = int16_t((vertical ? fBounds.bottom : fBounds.right) - kArrowBox - kThumbLength);
  // At least 1, as the room is a divisor below.
  const int32_t room = std::max(1, trackEnd - trackStart);
  // Each proposal is worked out from the value and point of the press, not from the last step, so
  // rounding does not add up and a mouse brought back proposes the first value again.
  const int32_t startValue = fValue;
  TbPoint mouse = start;
  while (NextTrackedMouse(&mouse)) {
    const int32_t moved = vertical ? mouse.v - start.v : mouse.h - start.h;
    // With room 100, a range of 0 to 50 and a start value of 10, a move of 30 proposes 10 + 30 *
    // 50 / 100 = 25. If the bar stands at 20 by then, the amount passed on is 5.
    const int32_t proposed = startValue + int32_t(int64_t(moved) * (fMaximum - fMinimum) / room);
    ScrollByPart(kScrollThumb, proposed - fValue);
    // SetValue only invalidates, so the items are drawn inside the loop to show the move while the
    // mouse is still tracked.
    if (fWindow) fWindow->DrawItems();
  }
}

void AScrollerView::SetValue(int32_t value) {
  // std::clamp needs its lower bound not above its upper one, which the inner max ensures.
  const int32_t limited = std::clamp(value, fMinimum, std::max(fMinimum, fMaximum));
  if (limited == fValue) return;
  fValue = limited;
  Invalidate();
}

// The bar draws no page size, so the step changes nothing it shows.
void AScrollerView::SetRangeAndStep(int32_t first, int32_t maximum, int32_t) { SetRange(first, maximum); }

void AScrollerView::SetRange(int32_t first, int32_t maximum) {
  // The maximum is settled first because the value is clamped against it: with a minimum of 0,
  // SetRange(80, 50) leaves both at 50. The owner is not asked.
  fMaximum = std::max(fMinimum, maximum);
  fValue = std::clamp(first, fMinimum, fMaximum);
  Invalidate();
}

// Turns the part into a code and a proposed value, then lets the owner change the proposal through
// the pointer. The bar moves only when Scroll returns true, and without an owner it does not move
// at all.
void AScrollerView::ScrollByPart(int16_t part, int32_t amount) {
  if (!fOwner) return;
  const int32_t v = fValue, m = fMinimum, M = fMaximum;
  int16_t code = 0;
  int32_t proposed = v;
  switch (part) {
    case kScrollHome: code = kScrollThumb; proposed = m; break;
    case kScrollEnd: code = kScrollThumb; proposed = M; break;
    case kScrollLineUp:
      // At the end of the range the owner is not called.
      if (v <= m) return;
      code = kScrollLineUp;
      proposed = v - 1;
      break;
    case kScrollLineDown:
      if (v >= M) return;
      code = kScrollLineDown;
      proposed = v + 1;
      break;
    case kScrollPageUp:
    // The bar knows no page size, so it proposes the current value and the owner has to write in
    // the new one; left unchanged, SetValue does nothing.
    case kScrollPageDown: code = part; break;
    case kScrollThumb: code = kScrollThumb; proposed = std::clamp(int32_t(int64_t(v) + amount), m, std::max(m, M)); break;
    default: break;
  }
  if (fOwner->Scroll(code, v, &proposed, fOwner->GetHorizontalBar() == this)) SetValue(proposed);
}
