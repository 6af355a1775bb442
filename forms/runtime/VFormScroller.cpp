// VFormScroller: the bars are the runtime's own look elements rather than native controls, as the
// scrollable areas' bar is, so that they draw and answer presses the same way on every screen.
// A value change always goes through the context, whose scroll position is the truth the bars
// follow (SyncVerticalBar, SyncHorizontalBar).
#include "forms/runtime/VFormScroller.h"

#include <algorithm>
#include <string>

#include "forms/runtime/FormDrawing.h"
#include "forms/runtime/VFormListContext.h"
#include "forms/runtime/VFormWindow.h"
#include "toolbox/graphics/LookElements.h"

namespace {

// The toolbox's key commands for scrolling.
enum : int16_t {
  kKeyScrollToStart = 138,
  kKeyScrollToEnd = 139,
  kKeyScrollPageUp = 140,
  kKeyScrollPageDown = 141,
  kKeyScrollLeft = 142,
  kKeyScrollRight = 143,
  kKeyScrollUp = 144,
  kKeyScrollDown = 145,
};
constexpr int16_t kHorizontalWheel = 2;
// A very long list would otherwise shrink the thumb to a sliver too small to press; ThumbSpan
// still caps it at the track's length.
constexpr int16_t kSmallestThumb = 8;

// The whole length of the bar in pixels, both arrows included.
int32_t Along(const ScrollBarState& bar) {
  return bar.vertical ? bar.rect.bottom - bar.rect.top : bar.rect.right - bar.rect.left;
}

}  // namespace

// Both bars start at value 0 whatever the context's scroll position is, until a sync reads it. The
// rectangles need fContext and fInset, which the initialiser list has already set.
VFormScroller::VFormScroller(VFormListContext& context, bool vertical, bool horizontal, bool inset)
    : fContext(context), fInset(inset) {
  fVertical.present = vertical;
  fVertical.vertical = true;
  fHorizontal.present = horizontal;
  fHorizontal.vertical = false;
  if (vertical) {
    fVertical.rect = GetVerticalBarRect(horizontal);
    SetBarValues(fVertical, 0, context.VerticalExtent(), context.VisibleHeight());
    // Asked for explicitly, because SetBarValues redraws only on a change and a new bar with
    // nothing to scroll may change nothing.
    Invalidate(fVertical.rect);
  }
  if (horizontal) {
    fHorizontal.rect = GetHorizontalBarRect(vertical);
    SetBarValues(fHorizontal, 0, context.HorizontalExtent(), context.VisibleWidth());
    Invalidate(fHorizontal.rect);
  }
}

// Releasing the last reference comes here and still asks the context for its window, so the
// context must outlive the scroller.
VFormScroller::~VFormScroller() {
  if (fVertical.present) Invalidate(fVertical.rect);
  if (fHorizontal.present) Invalidate(fHorizontal.rect);
}

// With a content right edge of 300 the bar spans 300 to 316, or 284 to 300 when inset. Only inset
// bars can meet, so only then does the bar stop 16 pixels short and leave the corner to neither.
ObjectRect VFormScroller::GetVerticalBarRect(bool withHorizontal) const {
  const ObjectRect c = fContext.GetContentRect();
  ObjectRect r{c.top, c.right, c.bottom, int16_t(c.right + kScrollBarWidth)};
  if (fInset) {
    r.left = int16_t(c.right - kScrollBarWidth);
    r.right = c.right;
    if (withHorizontal) r.bottom = int16_t(r.bottom - kScrollBarWidth);
  }
  return r;
}

ObjectRect VFormScroller::GetHorizontalBarRect(bool withVertical) const {
  const ObjectRect c = fContext.GetContentRect();
  ObjectRect r{c.bottom, c.left, int16_t(c.bottom + kScrollBarWidth), c.right};
  if (fInset) {
    r.top = int16_t(c.bottom - kScrollBarWidth);
    r.bottom = c.bottom;
    if (withVertical) r.right = int16_t(r.right - kScrollBarWidth);
  }
  return r;
}

void VFormScroller::Invalidate(const ObjectRect& rect) const {
  if (VFormWindow* window = fContext.FindWindow()) window->InvalidateFormRect(rect);
}

// Only the bar's own state changes here; the context is not scrolled. A negative maximum becomes 0
// first, since std::clamp needs its lower bound not to exceed the upper one. The page is stored as
// given, and ThumbSpan guards against a page below 1.
void VFormScroller::SetBarValues(ScrollBarState& bar, int32_t value, int32_t maximum, int32_t page) {
  maximum = std::max(maximum, 0);
  value = std::clamp(value, 0, maximum);
  const bool changed = bar.value != value || bar.maximum != maximum || bar.page != page;
  bar.value = value;
  bar.maximum = maximum;
  bar.page = page;
  if (changed) Invalidate(bar.rect);
}

void VFormScroller::SyncVerticalBar() {
  if (!fVertical.present) return;
  const int32_t extent = fContext.VerticalExtent();
  // When the rows shrink, the context itself is pulled back before its position is read. With the
  // bar at 400, the context at 400 and a new extent of 250, the context scrolls to 250 and the bar
  // then takes that.
  if (extent < fVertical.value && fContext.ScrollV() > extent) fContext.ScrollVerticallyTo(extent);
  SetBarValues(fVertical, fContext.ScrollV(), extent, fContext.VisibleHeight());
}

void VFormScroller::SyncHorizontalBar() {
  if (!fHorizontal.present) return;
  const int32_t extent = fContext.HorizontalExtent();
  if (extent < fHorizontal.value && fContext.ScrollH() > extent) fContext.ScrollHorizontallyTo(extent);
  SetBarValues(fHorizontal, fContext.ScrollH(), extent, fContext.VisibleWidth());
}

// The bar takes its value before the context scrolls, so whatever reads the bar during the scroll
// sees the new position. At either end the clamped value equals the old one and the context is
// left alone.
void VFormScroller::SetValue(ScrollBarState& bar, int32_t value) {
  value = std::clamp(value, 0, bar.maximum);
  if (value == bar.value) return;
  SetBarValues(bar, value, bar.maximum, bar.page);
  if (bar.vertical) fContext.ScrollVerticallyTo(value);
  else fContext.ScrollHorizontallyTo(value);
}

// The result tells whether the bar exists, not whether anything moved.
bool VFormScroller::ScrollVerticallyBy(int32_t pixels) {
  if (!fVertical.present) return false;
  SetValue(fVertical, fVertical.value + pixels);
  return true;
}

bool VFormScroller::ScrollHorizontallyBy(int32_t pixels) {
  if (!fHorizontal.present) return false;
  SetValue(fHorizontal, fHorizontal.value + pixels);
  return true;
}

void VFormScroller::Act(bool vertical, int16_t part) {
  ScrollBarState& bar = vertical ? fVertical : fHorizontal;
  if (!bar.present) return;
  const int32_t step = vertical ? fContext.GetScrollStepB() : fContext.GetScrollStepA();
  const int32_t page = vertical ? fContext.VisibleHeight() : fContext.VisibleWidth();
  switch (part) {
    case kBarPartUpArrow: SetValue(bar, bar.value - step); break;
    case kBarPartDownArrow: SetValue(bar, bar.value + step); break;
    case kBarPartPageUp: SetValue(bar, bar.value - page); break;
    case kBarPartPageDown: SetValue(bar, bar.value + page); break;
    case kBarPartThumb:
      // Goes straight to the context, because SetValue would return early on an unchanged value.
      if (vertical) fContext.ScrollVerticallyTo(bar.value);
      else fContext.ScrollHorizontallyTo(bar.value);
      break;
    default: break;
  }
}

// The thumb takes the share of the track that the page has of maximum plus page. For a vertical
// bar from 0 to 232 the track is 200 long; with maximum 300, page 100 and value 150 the thumb is
// 200 * 100 / 400 = 50 long, its offset is 150 * 150 / 300 = 75, and it spans 91 to 141.
void VFormScroller::ThumbSpan(const ScrollBarState& bar, int16_t* from, int16_t* to) const {
  const int32_t start = (bar.vertical ? bar.rect.top : bar.rect.left) + kScrollBarWidth;
  const int32_t track = std::max(Along(bar) - 2 * kScrollBarWidth, 0);
  const int32_t whole = bar.maximum + std::max(bar.page, 1);
  // The product is taken in 64 bits, as a long extent times the track could overflow 32. The outer
  // minimum wins on a track shorter than the smallest thumb.
  const int32_t length = std::min(std::max<int32_t>(int64_t(track) * std::max(bar.page, 1) / whole, kSmallestThumb), track);
  const int32_t offset = bar.maximum > 0 ? int32_t(int64_t(track - length) * bar.value / bar.maximum) : 0;
  *from = int16_t(start + offset);
  *to = int16_t(start + offset + length);
}

bool VFormScroller::IsOnBar(int16_t v, int16_t h) const {
  return (fVertical.present && fVertical.visible && fVertical.rect.Contains(v, h)) ||
         (fHorizontal.present && fHorizontal.visible && fHorizontal.rect.Contains(v, h));
}

bool VFormScroller::TrackClick(int16_t v, int16_t h) {
  for (ScrollBarState* bar : {&fVertical, &fHorizontal}) {
    if (!bar->present || !bar->visible || !bar->rect.Contains(v, h)) continue;
    const int32_t at = bar->vertical ? v : h;
    const int32_t start = bar->vertical ? bar->rect.top : bar->rect.left;
    const int32_t end = bar->vertical ? bar->rect.bottom : bar->rect.right;
    int16_t from = 0, to = 0;
    ThumbSpan(*bar, &from, &to);
    // The arrows are tested before the thumb, and the first one wins where a very short bar makes
    // them overlap. The thumb's span excludes its end, so a press exactly at "to" pages down.
    if (at < start + kScrollBarWidth) Act(bar->vertical, kBarPartUpArrow);
    else if (at >= end - kScrollBarWidth) Act(bar->vertical, kBarPartDownArrow);
    else if (at < from) Act(bar->vertical, kBarPartPageUp);
    else if (at >= to) Act(bar->vertical, kBarPartPageDown);
    else if (bar->maximum > 0) {
      fHeld = bar;
      // Keeping the distance into the thumb stops it from jumping to the mouse on the first move.
      fGrab = int16_t(at - from);
    }
    // A bar with nothing to scroll takes the press too: its thumb span fills the track, so no page
    // part is hit and nothing is held.
    return true;
  }
  return false;
}

// The thumb's start follows the mouse less the place it was pressed at; its span of the track
// gives the value, which the context scrolls to.
void VFormScroller::FollowThumb(int16_t v, int16_t h) {
  if (!fHeld) return;
  ScrollBarState& bar = *fHeld;
  int16_t from = 0, to = 0;
  ThumbSpan(bar, &from, &to);
  const int32_t start = (bar.vertical ? bar.rect.top : bar.rect.left) + kScrollBarWidth;
  // The room the thumb can move in, the same track less length that ThumbSpan uses; this makes the
  // two calculations inverse to each other, up to rounding.
  const int32_t travel = std::max(Along(bar) - 2 * kScrollBarWidth, 0) - (to - from);
  // Also keeps the division below from dividing by zero when the thumb fills the track.
  if (travel <= 0) return;
  const int32_t offset = std::clamp((bar.vertical ? v : h) - fGrab - start, 0, travel);
  // Adding half the travel rounds to the nearest value: with travel 150 and maximum 100, offset 1
  // gives 175 / 150 = 1 rather than 0. The full offset gives exactly the maximum.
  SetValue(bar, int32_t((int64_t(offset) * bar.maximum + travel / 2) / travel));
}

void VFormScroller::HandleWheel(int32_t notches, int16_t flags) {
  const int32_t step = (flags & kHorizontalWheel) ? fContext.GetScrollStepA() : fContext.GetScrollStepB();
  // Turning the wheel up moves towards the start: 2 notches with a step of 20 give -40 pixels.
  const int32_t pixels = -notches * step;
  if (flags & kHorizontalWheel) ScrollHorizontallyBy(pixels);
  else ScrollVerticallyBy(pixels);
}

bool VFormScroller::HandleKey(int16_t keyCommand) {
  switch (keyCommand) {
    // SetValue does not check that the bar is present, so this is done here; the relative moves
    // below check it themselves.
    case kKeyScrollToStart: if (fVertical.present) SetValue(fVertical, 0); break;
    case kKeyScrollToEnd: if (fVertical.present) SetValue(fVertical, fVertical.maximum); break;
    case kKeyScrollPageUp: ScrollVerticallyBy(-fContext.VisibleHeight()); break;
    case kKeyScrollPageDown: ScrollVerticallyBy(fContext.VisibleHeight()); break;
    case kKeyScrollLeft: ScrollHorizontallyBy(-fContext.GetScrollStepA()); break;
    case kKeyScrollRight: ScrollHorizontallyBy(fContext.GetScrollStepA()); break;
    case kKeyScrollUp: ScrollVerticallyBy(-fContext.GetScrollStepB()); break;
    case kKeyScrollDown: ScrollVerticallyBy(fContext.GetScrollStepB()); break;
    default: break;
  }
  return false;
}

// Both the old and the new place are redrawn, or the bar would leave its image behind.
void VFormScroller::MoveBar(ScrollBarState& bar, const ObjectRect& rect) {
  if (bar.rect == rect) return;
  Invalidate(bar.rect);
  bar.rect = rect;
  Invalidate(bar.rect);
}

void VFormScroller::Relayout() {
  // The corner is kept for a bar that is present even while hidden, so showing it again needs no
  // new layout. Moving comes before the syncs, whose redraws then cover the new places.
  if (fVertical.present) MoveBar(fVertical, GetVerticalBarRect(fHorizontal.present));
  if (fHorizontal.present) MoveBar(fHorizontal, GetHorizontalBarRect(fVertical.present));
  SyncVerticalBar();
  SyncHorizontalBar();
}

void VFormScroller::DrawBar(VPainter& painter, const ScrollBarState& bar) const {
  const ObjectRect& r = bar.rect;
  DrawLookElementIn(painter, kElementScrollBarBack, kElementNormal, std::string(), r);
  const ObjectRect first = bar.vertical ? ObjectRect{r.top, r.left, int16_t(r.top + kScrollBarWidth), r.right}
                                        : ObjectRect{r.top, r.left, r.bottom, int16_t(r.left + kScrollBarWidth)};
  const ObjectRect last = bar.vertical ? ObjectRect{int16_t(r.bottom - kScrollBarWidth), r.left, r.bottom, r.right}
                                       : ObjectRect{r.top, int16_t(r.right - kScrollBarWidth), r.bottom, r.right};
  // The track between the arrows; the look's back of a bar is only what lies under it.
  const ObjectRect track = bar.vertical ? ObjectRect{first.bottom, r.left, last.top, r.right}
                                        : ObjectRect{r.top, first.right, r.bottom, last.left};
  // A bar no longer than its two arrows has no track to draw.
  if (track.bottom > track.top && track.right > track.left)
    DrawLookElementIn(painter, bar.vertical ? kElementVerticalTrack : kElementHorizontalTrack, kElementNormal, std::string(),
                      track);
  DrawLookElementIn(painter, bar.vertical ? kElementUpArrow : kElementLeftArrow, kElementNormal, std::string(), first);
  DrawLookElementIn(painter, bar.vertical ? kElementDownArrow : kElementRightArrow, kElementNormal, std::string(), last);
  // With nothing to scroll the bar shows its arrows and track but no thumb.
  if (bar.maximum <= 0) return;
  int16_t from = 0, to = 0;
  ThumbSpan(bar, &from, &to);
  if (to <= from) return;
  const ObjectRect thumb = bar.vertical ? ObjectRect{from, r.left, to, r.right} : ObjectRect{r.top, from, r.bottom, to};
  DrawLookElementIn(painter, bar.vertical ? kElementVerticalThumb : kElementHorizontalThumb, kElementNormal,
                    std::string(), thumb);
}

void VFormScroller::DrawBars(VPainter& painter) const {
  for (const ScrollBarState* bar : {&fVertical, &fHorizontal})
    if (bar->present && bar->visible) DrawBar(painter, *bar);
}

// Values and places survive hiding. The redraw is needed both ways, to uncover what lay under the
// bar or to paint it again.
void VFormScroller::ShowBars(bool show) {
  for (ScrollBarState* bar : {&fVertical, &fHorizontal}) {
    if (!bar->present || bar->visible == show) continue;
    bar->visible = show;
    Invalidate(bar->rect);
  }
}
