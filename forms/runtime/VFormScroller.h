// VFormScroller: the pair of scroll bars of a list context (a subform's rows), kept in step with
// its scroll position: each bar has a value, a maximum (the context's extent) and a page (its
// visible size), lies along the right or bottom edge of the context's content rectangle (outside
// it, or inside when inset) and is drawn with the form's look. Arrows step by the context's scroll
// step, the track pages by the visible size, the thumb follows a press; the context scrolls to the
// value. Reference counted from 1; the context that uses it keeps its own reference.
#pragma once

#include <cstdint>

#include "forms/runtime/RuntimeObjectRecord.h"
#include "forms/runtime/TextScrollBars.h"

class VFormListContext;
class VPainter;

// The bar parts a press or the language acts on (the pages and the thumb as the text bars name them).
enum : int16_t {
  kBarPartUpArrow = kBarPartUp,      // up or left
  kBarPartDownArrow = kBarPartDown,  // down or right
};
constexpr int16_t kScrollBarWidth = 16;

struct ScrollBarState {
  bool present = false;
  bool visible = true;  // hidden with its subform
  bool vertical = true;
  int32_t value = 0, maximum = 0, page = 0;
  ObjectRect rect;
};

class VFormScroller {
 public:
  VFormScroller(VFormListContext& context, bool vertical, bool horizontal, bool inset);
  ~VFormScroller();
  VFormScroller(const VFormScroller&) = delete;
  VFormScroller& operator=(const VFormScroller&) = delete;

  void Retain() { ++fReferences; }
  void Release() {
    if (--fReferences == 0) delete this;
  }

  void DrawBars(VPainter& painter) const;
  bool IsOnBar(int16_t v, int16_t h) const;
  // A press at the window point: true when it was on a bar, which then acted. A press on a thumb
  // holds it: the bar then follows the mouse until the button is released.
  bool TrackClick(int16_t v, int16_t h);
  bool IsThumbHeld() const { return fHeld != nullptr; }
  void FollowThumb(int16_t v, int16_t h);
  void ReleaseThumb() { fHeld = nullptr; }
  // The action of a bar's part: arrows step, pages step by the visible size, the thumb only scrolls
  // to the bar's value. Never past the ends.
  void Act(bool vertical, int16_t part);
  // Notches of a wheel (up positive); flag 2 a horizontal wheel.
  void HandleWheel(int32_t notches, int16_t flags);
  // The toolbox's key commands 138 to 145; never consumed.
  bool HandleKey(int16_t keyCommand);
  void SyncVerticalBar();
  void SyncHorizontalBar();
  // Both bars moved to their places around the context's content rectangle and synchronised.
  void Relayout();
  // The bars shown or hidden with their object; hidden ones neither draw nor take presses. They are
  // look elements, never native controls.
  void ShowBars(bool show);

  const ScrollBarState& VerticalBar() const { return fVertical; }
  const ScrollBarState& HorizontalBar() const { return fHorizontal; }

 private:
  ObjectRect GetVerticalBarRect(bool withHorizontal) const;
  ObjectRect GetHorizontalBarRect(bool withVertical) const;
  bool ScrollVerticallyBy(int32_t pixels);
  bool ScrollHorizontallyBy(int32_t pixels);
  void SetBarValues(ScrollBarState& bar, int32_t value, int32_t maximum, int32_t page);
  void MoveBar(ScrollBarState& bar, const ObjectRect& rect);
  void SetValue(ScrollBarState& bar, int32_t value);
  void Invalidate(const ObjectRect& rect) const;
  void DrawBar(VPainter& painter, const ScrollBarState& bar) const;
  void ThumbSpan(const ScrollBarState& bar, int16_t* from, int16_t* to) const;

  VFormListContext& fContext;
  ScrollBarState fVertical, fHorizontal;
  ScrollBarState* fHeld = nullptr;  // the bar whose thumb the mouse holds
  int16_t fGrab = 0;                // where along the thumb it was pressed
  bool fInset;
  int32_t fReferences = 1;
};
