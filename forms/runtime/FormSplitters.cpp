/*
 * Moves form objects in step with a line that shifts across them, and moves splitters within the
 * room their neighbours leave. Axis lets the same code serve both directions. ShiftAcross decides
 * for one object; the page-wide functions feed it either a splitter's rectangle or a thin line at
 * the edge of a resized form. For a splitter, CollectPanes cuts up the content area,
 * SplitterLimits narrows the range, LimitSplitterOffset clamps the request and MoveSplitter
 * applies it. Identities tie panes to splitters and hold only while the page's object lists stay
 * unchanged.
 */
#include "forms/runtime/FormSplitters.h"

#include <algorithm>

#include "forms/runtime/FormEvents.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormObject.h"
#include "forms/runtime/VFormWindow.h"
#include "platform/host/HostWaitPoint.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/views/CursorServices.h"
#include "toolbox/views/TaskWindowEvents.h"

namespace {

// The widest bound, kept for a side that no pane touches until the content area and the objects
// narrow it.
constexpr int16_t kFarAway = 32767;
constexpr uint64_t kDragWaitNanoseconds = 2000000;

// One axis of a rectangle: the coordinates the amount changes (lo, hi) and the ones across (top and
// bottom of a vertical line's band).
struct Axis {
  bool vertical;  // a vertical line: the amount changes left and right
  int16_t& Lo(ObjectRect& r) const { return vertical ? r.left : r.top; }
  int16_t& Hi(ObjectRect& r) const { return vertical ? r.right : r.bottom; }
  int16_t Lo(const ObjectRect& r) const { return vertical ? r.left : r.top; }
  int16_t Hi(const ObjectRect& r) const { return vertical ? r.right : r.bottom; }
  int16_t AcrossLo(const ObjectRect& r) const { return vertical ? r.top : r.left; }
  int16_t AcrossHi(const ObjectRect& r) const { return vertical ? r.bottom : r.right; }
  uint8_t MoveBit() const { return vertical ? kResizeMoveH : kResizeMoveV; }
  uint8_t GrowBit() const { return vertical ? kResizeGrowH : kResizeGrowV; }
  // The area between a and b along the axis, over the band across.
  ObjectRect Area(int16_t a, int16_t b, const ObjectRect& band) const {
    // The ends may come in either order; sorting them keeps the rectangle from being inverted.
    const int16_t lo = std::min(a, b), hi = std::max(a, b);
    return vertical ? ObjectRect{band.top, lo, band.bottom, hi} : ObjectRect{lo, band.left, hi, band.right};
  }
};

// Touching edges do not count: spans 0..10 and 10..20 have no overlap.
bool OverlapsAcross(const Axis& ax, const ObjectRect& r, const ObjectRect& band) {
  return ax.AcrossLo(r) < ax.AcrossHi(band) && ax.AcrossHi(r) > ax.AcrossLo(band);
}

// The records of page 0 and the page, in chain order.
std::vector<RuntimeObjectRecord*> PageRecords(const VFormContext& context, int16_t page) {
  std::vector<RuntimeObjectRecord*> out;
  const FormRecord* form = context.GetForm();
  if (!form) return out;
  for (int16_t p : {int16_t(0), page}) {
    // When page 0 itself is asked for, the last test skips the second round, so no record is
    // listed twice.
    if (p < 0 || size_t(p) >= form->pages.size() || (p == 0 && page == 0 && !out.empty())) continue;
    for (const auto& o : form->pages[size_t(p)]) out.push_back(o.get());
  }
  return out;
}

// The page the record belongs to (0 shown on every page), -1 when it is none of the form's.
int16_t PageOf(const VFormContext& context, const RuntimeObjectRecord& record) {
  const FormRecord* form = context.GetForm();
  if (!form) return -1;
  for (size_t p = 0; p < form->pages.size(); ++p)
    for (const auto& o : form->pages[p])
      if (o.get() == &record) return int16_t(p);
  return -1;
}

// The object is invalidated on both sides of the assignment, so that the place it leaves is
// redrawn as well as the one it takes. A record without a runtime object only gets its new
// coordinates.
void SetRect(RuntimeObjectRecord& object, const ObjectRect& rect) {
  if (object.rect == rect) return;
  if (object.runtime) object.runtime->Invalidate();
  object.rect = rect;
  if (!object.runtime) return;
  // What the object keeps in its window (an editor, a plug-in's panel) follows it.
  object.runtime->CheckMoved();
  object.runtime->Invalidate();
}

// Sorts the object by where it lies relative to the line: wholly before, wholly after, or reaching
// past both edges. One that overlaps the line in another way stays. Splitters shift only when
// force is set, and the moving splitter itself is left to the caller.
void ShiftAcross(const Axis& ax, RuntimeObjectRecord& object, VFormContext& context, const RuntimeObjectRecord* splitter,
                 const ObjectRect& line, int16_t page, int16_t amount, bool force, bool before, bool after) {
  if (&object == splitter || amount == 0) return;
  if (IsSplitterRecord(object) && !force) return;
  ObjectRect r = object.rect;
  if (!OverlapsAcross(ax, r, line)) return;
  const bool moves = (object.resizing & ax.MoveBit()) != 0;
  const bool grows = (object.resizing & ax.GrowBit()) != 0;
  // Another splitter of the same orientation between the object and the line shields the object.
  const auto blocked = [&](int16_t a, int16_t b) {
    return IsBlockedBySplitter(page, context, ax.Area(a, b, r), ax.vertical, false, splitter);
  };
  if (ax.Hi(r) <= ax.Lo(line)) {
    if (!before || !(moves || grows) || blocked(ax.Hi(r), ax.Lo(line))) return;
    // A growing object keeps its near edge: with amount 10, 20..80 becomes 20..90, while one that
    // only moves becomes 30..90.
    if (!grows) ax.Lo(r) = int16_t(ax.Lo(r) + amount);
    ax.Hi(r) = int16_t(ax.Hi(r) + amount);
  } else if (ax.Lo(r) >= ax.Hi(line)) {
    // After the line the move bit ties an object to the far edge, so it stays unless forced. With
    // amount 10, an object at 120..200 without either bit becomes 130..210, and a growing one
    // 130..200, giving up its own width.
    if (!after || (moves && !force) || blocked(ax.Hi(line), ax.Lo(r))) return;
    ax.Lo(r) = int16_t(ax.Lo(r) + amount);
    if (!grows) ax.Hi(r) = int16_t(ax.Hi(r) + amount);
  } else if (ax.Lo(r) < ax.Lo(line) && ax.Hi(r) > ax.Hi(line)) {
    // The line lies inside: the far side follows for an object that grows with the far edge, or
    // one that stays put when the objects after the line follow.
    const bool nearFollows = before && (grows || moves);
    const bool farFollows = after && ((!moves && !grows) || force);
    if (!nearFollows && !farFollows) return;
    if (blocked(ax.Lo(line), ax.Hi(line))) return;
    // The near edge goes along only for an object that moves without growing; otherwise the shift
    // widens or narrows the object.
    if (moves && !grows && nearFollows) ax.Lo(r) = int16_t(ax.Lo(r) + amount);
    ax.Hi(r) = int16_t(ax.Hi(r) + amount);
  } else {
    return;
  }
  // A shrink larger than the object leaves it empty at its near edge instead of inverted.
  if (ax.Hi(r) < ax.Lo(r)) ax.Hi(r) = ax.Lo(r);
  SetRect(object, r);
}

// The limits of one side of the splitter (Axis picks the direction).
void NearLimit(const Axis& ax, const std::vector<RuntimeObjectRecord*>& objects, const RuntimeObjectRecord& splitter,
               bool ignoreAnchors, int16_t* minimum) {
  const ObjectRect s = splitter.rect;
  // Comes in as the near edge of the room and goes out raised by whichever object allows the least
  // travel.
  const int16_t start = *minimum;
  int32_t least = start;
  const ObjectRect band = ax.Area(start, ax.Lo(s), s);
  for (const RuntimeObjectRecord* o : objects) {
    // Hidden objects set no limit. Other splitters are left out here; those of the same
    // orientation already bound the room through the panes.
    if (o == &splitter || o->IsHidden() || IsSplitterRecord(*o)) continue;
    const ObjectRect& r = o->rect;
    const bool moves = !ignoreAnchors && (o->resizing & ax.MoveBit()) != 0;
    const bool grows = (o->resizing & ax.GrowBit()) != 0;
    if (r.Intersects(band)) {
      // The cases match what ShiftAcross does before the line. With the room starting at 0, the
      // splitter at 200 and an object at 50..120, a moving object can go back 50, giving 150; a
      // growing one can shrink to nothing, giving 130; a fixed one stops the splitter at 120.
      if (moves && !grows) least = std::max<int32_t>(least, ax.Lo(s) + start - ax.Lo(r));
      else if (grows) least = std::max<int32_t>(least, ax.Lo(s) - (ax.Hi(r) - ax.Lo(r)));
      else least = std::max<int32_t>(least, ax.Hi(r));
    } else if (OverlapsAcross(ax, r, s) && ax.Hi(r) <= start && !moves && !grows) {
      least = std::max<int32_t>(least, ax.Hi(r));
    }
  }
  *minimum = int16_t(least);
}

void FarLimit(const Axis& ax, const std::vector<RuntimeObjectRecord*>& objects, const RuntimeObjectRecord& splitter,
              bool ignoreAnchors, int16_t* maximum) {
  const ObjectRect s = splitter.rect;
  const int16_t end = *maximum;
  int32_t most = end;
  const ObjectRect band = ax.Area(ax.Hi(s), end, s);
  for (const RuntimeObjectRecord* o : objects) {
    if (o == &splitter || o->IsHidden() || IsSplitterRecord(*o)) continue;
    const ObjectRect& r = o->rect;
    const bool moves = !ignoreAnchors && (o->resizing & ax.MoveBit()) != 0;
    const bool grows = (o->resizing & ax.GrowBit()) != 0;
    if (r.Intersects(band)) {
      // The move bit is tested first, since an unforced ShiftAcross leaves such an object in place
      // even if it also grows. With the splitter's far edge at 204, the room ending at 400 and an
      // object at 220..300, the limit is 220 if anchored, 204 + 80 = 284 if growing, and 204 + 400
      // - 300 = 304 if free.
      if (moves) most = std::min<int32_t>(most, ax.Lo(r));
      else if (grows) most = std::min<int32_t>(most, ax.Hi(s) + (ax.Hi(r) - ax.Lo(r)));
      else most = std::min<int32_t>(most, ax.Hi(s) + end - ax.Hi(r));
    } else if (OverlapsAcross(ax, r, s) && ax.Lo(r) >= end && moves) {
      most = std::min<int32_t>(most, ax.Lo(r));
    }
  }
  *maximum = int16_t(most);
}

}  // namespace

// Orientation is read from the shape alone, so a square splitter counts as horizontal.
bool IsVerticalSplitter(const RuntimeObjectRecord& record) {
  return record.rect.bottom - record.rect.top > record.rect.right - record.rect.left;
}

void VPanesArray::EdgeExtent(int16_t side, bool vertical, int16_t* minimum, int16_t* maximum) const {
  *minimum = -kFarAway;
  *maximum = kFarAway;
  // Several panes can share a side, so the tightest edge wins in both directions.
  for (int32_t i = 0; i < fCount; ++i) {
    const Pane* p = GetPane(i);
    if ((vertical ? p->leftSide : p->topSide) == side)
      *maximum = std::min(*maximum, vertical ? p->rect.right : p->rect.bottom);
    if ((vertical ? p->rightSide : p->bottomSide) == side)
      *minimum = std::max(*minimum, vertical ? p->rect.left : p->rect.top);
  }
}

bool VPanesArray::CutPanes(int16_t margin, const ObjectRect& cut, bool vertical, int16_t identity) {
  const ObjectRect c{int16_t(cut.top - margin), int16_t(cut.left - margin), int16_t(cut.bottom + margin),
                     int16_t(cut.right + margin)};
  // Runs downwards because the parts go in at the index just vacated: what lies at i or above has
  // been handled by then, and fresh parts are not cut again.
  for (int32_t i = fCount - 1; i >= 0; --i) {
    // Copied by value, since the element is deleted before its parts are built from it.
    const Pane p = *GetPane(i);
    if (!p.rect.Intersects(c)) continue;
    DeleteAt(i);
    Pane parts[4] = {p, p, p, p};
    // Left and right of the cut over the pane's height, above and below within the cut's width.
    parts[0].rect.right = c.left;
    parts[1].rect.left = c.right;
    parts[2].rect = {p.rect.top, std::max(p.rect.left, c.left), c.top, std::min(p.rect.right, c.right)};
    parts[3].rect = {c.bottom, std::max(p.rect.left, c.left), p.rect.bottom, std::min(p.rect.right, c.right)};
    // Only the two parts beside the cut along the axis take its identity; the other two keep the
    // sides of the old pane.
    if (vertical) {
      parts[0].rightSide = identity;
      parts[1].leftSide = identity;
    } else {
      parts[2].bottomSide = identity;
      parts[3].topSide = identity;
    }
    // Parts without area are dropped. A pane 0..400 wide, cut over its full height at 200..204,
    // leaves 0..200 and 204..400 and nothing above or below.
    for (Pane& part : parts)
      if (part.rect.right > part.rect.left && part.rect.bottom > part.rect.top && !InsertAt(&part, i)) return false;
  }
  return true;
}

void ShiftObjectAcrossVerticalLine(RuntimeObjectRecord& object, VFormContext& context, const RuntimeObjectRecord* splitter,
                                   const ObjectRect& line, int16_t page, int16_t amount, bool force, bool before, bool after) {
  ShiftAcross(Axis{true}, object, context, splitter, line, page, amount, force, before, after);
}

void ShiftObjectAcrossHorizontalLine(RuntimeObjectRecord& object, VFormContext& context, const RuntimeObjectRecord* splitter,
                                     const ObjectRect& line, int16_t page, int16_t amount, bool force, bool before, bool after) {
  ShiftAcross(Axis{false}, object, context, splitter, line, page, amount, force, before, after);
}

void ShiftAllObjects(VFormContext& context, const RuntimeObjectRecord& splitter, const ObjectRect& line, bool vertical,
                     bool force, int16_t amount, bool before, bool after) {
  FormRecord* form = context.GetForm();
  if (!form) return;
  const auto shift = vertical ? ShiftObjectAcrossVerticalLine : ShiftObjectAcrossHorizontalLine;
  const int16_t current = context.GetCurrentPage();
  for (RuntimeObjectRecord* o : PageRecords(context, current))
    shift(*o, context, &splitter, line, current, amount, force, before, after);
  // Objects of page 0 show on every page, so the pages not in view must follow too. The loop stops
  // at 1 because page 0 went along with the current page, and a second visit would shift its
  // objects twice.
  if (PageOf(context, splitter) != 0) return;
  for (int16_t page = form->pageCount; page >= 1; --page) {
    if (page == current) continue;
    for (const auto& o : form->pages[size_t(page)]) shift(*o, context, &splitter, line, page, amount, force, before, after);
  }
}

namespace {

// The line runs this far both ways, so an object's place across does not keep it from shifting
// within that reach.
constexpr int16_t kLineReach = 32000;

// Walks the page's own list without page 0, which the callers visit in its own turn; adding it
// here would shift its objects once per page. With force set and no splitter named, splitters
// shift as well. For a line at 400 and amount 50, a moving object at 300..380 ends at 350..430, a
// growing one at 300..430.
void ShiftPageAcross(VFormContext& context, const Axis& ax, int16_t at, int16_t page, int16_t amount, int32_t filter) {
  FormRecord* form = context.GetForm();
  if (!form || amount == 0 || page < 0 || size_t(page) >= form->pages.size()) return;
  const ObjectRect line = ax.vertical ? ObjectRect{-kLineReach, at, kLineReach, int16_t(at + 1)}
                                      : ObjectRect{at, -kLineReach, int16_t(at + 1), kLineReach};
  const auto shift = ax.vertical ? ShiftObjectAcrossVerticalLine : ShiftObjectAcrossHorizontalLine;
  for (const auto& o : form->pages[size_t(page)])
    if (MatchesFilter(context, *o, filter)) shift(*o, context, nullptr, line, page, amount, true, true, true);
}

}  // namespace

void ShiftObjectsAcrossVerticalLine(VFormContext& context, int16_t x, int16_t page, int16_t amount, int32_t filter) {
  ShiftPageAcross(context, Axis{true}, x, page, amount, filter);
}

void ShiftObjectsAcrossHorizontalLine(VFormContext& context, int16_t y, int16_t page, int16_t amount) {
  ShiftPageAcross(context, Axis{false}, y, page, amount, kFilterEveryObject);
}

namespace {

// The line and the amount held at the limit.
void HoldAtLimit(int16_t limit, int16_t* at, int16_t* amount) {
  if (limit <= 0) return;
  // Growth that only fills up to the limit is dropped: at 12, with amount 30 and limit 20, 8 are
  // used up and 22 remain, applied at 20.
  if (*amount > 0 && *at <= limit) {
    const int32_t beyond = *amount - (limit - *at);
    *at = limit;
    *amount = int16_t(beyond > 0 ? beyond : 0);
  } else if (*amount < 0) {
    // A shrink from 30 by 25 with limit 20 is cut to 10; one that starts below the limit shifts
    // nothing.
    if (*at < limit) *amount = 0;
    else if (-*amount > *at - limit) *amount = int16_t(limit - *at);
  }
}

// The current page first, then every other from the last down.
template <typename Shift>
void EveryPageCurrentFirst(VFormContext& context, Shift shift) {
  const FormRecord* form = context.GetForm();
  if (!form) return;
  const int16_t current = context.GetCurrentPage();
  shift(current);
  // Page 0 is included and gets a single turn like the others; the current page has had its own.
  for (int16_t page = int16_t(form->pages.size() - 1); page >= 0; --page)
    if (page != current) shift(page);
}

// A top-level list keeps its footer's objects apart: they follow the width past their own margin.
bool IsTopLevelList(const VFormContext& context) {
  ListFormMarkers markers;
  return !context.GetParent() && context.GetListMarkers(&markers);
}

// Here vertical means that the height changes, the reverse of Axis, where it names a vertical
// line. That is why the height goes to the horizontal-line function.
void ShiftForSize(VFormContext& context, bool vertical, int16_t at, int16_t amount, int16_t limit) {
  HoldAtLimit(limit, &at, &amount);
  if (!context.GetForm() || amount == 0) return;
  int32_t filter = kFilterEveryObject;
  if (!vertical && IsTopLevelList(context)) {
    // The footer's objects are held to their own margin on copies of the line and amount, so the
    // values used below stay as they are. The new filter then keeps those objects from shifting a
    // second time.
    ShiftHeaderObjects(at, amount, context);
    filter = kFilterFooter | kFilterInvertArea;
  }
  EveryPageCurrentFirst(context, [&](int16_t page) {
    if (vertical) ShiftObjectsAcrossHorizontalLine(context, at, page, amount);
    else ShiftObjectsAcrossVerticalLine(context, at, page, amount, filter);
  });
}

}  // namespace

void ShiftHeaderObjects(int16_t x, int16_t amount, VFormContext& context) {
  HoldAtLimit(kListFooterMargin, &x, &amount);
  if (!context.GetForm() || amount == 0) return;
  EveryPageCurrentFirst(context, [&](int16_t page) {
    ShiftObjectsAcrossVerticalLine(context, x, page, amount, kFilterFooter);
  });
}

void ShiftObjectsForWidth(VFormContext& context, int16_t x, int16_t amount, int16_t limit) {
  ShiftForSize(context, false, x, amount, limit);
}

void ShiftObjectsForHeight(VFormContext& context, int16_t y, int16_t amount, int16_t limit) {
  ShiftForSize(context, true, y, amount, limit);
}

// A splitter counts only if it lies within the area along the axis, edges included; one that
// merely reaches in does not. Strict asks for a true intersection, the looser test for overlap
// across alone.
bool IsBlockedBySplitter(int16_t page, const VFormContext& context, const ObjectRect& area, bool vertical, bool strict,
                         const RuntimeObjectRecord* splitter) {
  for (const RuntimeObjectRecord* o : PageRecords(context, page)) {
    if (o == splitter || !IsSplitterRecord(*o) || o->IsHidden() || IsVerticalSplitter(*o) != vertical) continue;
    const ObjectRect& r = o->rect;
    const bool inside = vertical ? r.left >= area.left && r.right <= area.right : r.top >= area.top && r.bottom <= area.bottom;
    if (inside && (strict ? r.Intersects(area) : OverlapsAcross(Axis{vertical}, r, area))) return true;
  }
  return false;
}

// Counts every record of the page, not just splitters, and must agree with the i + 1 that
// CollectPanes writes into the panes. The result is 0 when the splitter is not on the page.
int16_t SplitterIdentity(const VFormContext& context, int16_t page, const RuntimeObjectRecord& splitter) {
  const std::vector<RuntimeObjectRecord*> objects = PageRecords(context, page);
  for (size_t i = 0; i < objects.size(); ++i)
    if (objects[i] == &splitter) return int16_t(i + 1);
  return 0;
}

int32_t CollectPanes(const VFormContext& context, int16_t page, VPanesArray& panes, bool vertical) {
  panes.DeleteAll();
  const ObjectRect area = context.GetContentRect();
  // Starts as the whole content area with the form's own sides, and later splitters cut what
  // earlier ones left. Content 0..600 with full-height splitters at 200..204 and 400..404 gives
  // 0..200, 204..400 and 404..600.
  Pane whole;
  whole.rect = area;
  if (panes.Add(&whole) < 0) return 0;
  const std::vector<RuntimeObjectRecord*> objects = PageRecords(context, page);
  for (size_t i = 0; i < objects.size(); ++i) {
    const RuntimeObjectRecord& o = *objects[i];
    if (!IsSplitterRecord(o) || o.IsHidden() || IsVerticalSplitter(o) != vertical) continue;
    if (!panes.CutPanes(0, o.rect, vertical, int16_t(i + 1))) break;
  }
  return panes.GetCount();
}

void SplitterLimits(const VFormContext& context, int16_t page, const VPanesArray& panes, const RuntimeObjectRecord& splitter,
                    bool ignoreAnchors, int16_t* minimum, int16_t* maximum) {
  const bool vertical = IsVerticalSplitter(splitter);
  const Axis ax{vertical};
  // Comes first because it overwrites both results. The panes must have been collected for the
  // same page and orientation, or the identity will not match their sides.
  panes.EdgeExtent(SplitterIdentity(context, page, splitter), vertical, minimum, maximum);
  const ObjectRect area = context.GetContentRect();
  *minimum = std::max(*minimum, ax.Lo(area));
  *maximum = std::min(*maximum, ax.Hi(area));
  const std::vector<RuntimeObjectRecord*> objects = PageRecords(context, page);
  // Both bounds go in as the ends of the room, so they have to be held to the content area before
  // this.
  NearLimit(ax, objects, splitter, ignoreAnchors, minimum);
  FarLimit(ax, objects, splitter, ignoreAnchors, maximum);
}

int16_t LimitSplitterOffset(const VFormContext& context, const RuntimeObjectRecord& splitter, int16_t wanted) {
  const int16_t page = context.GetCurrentPage();
  const bool vertical = IsVerticalSplitter(splitter);
  VPanesArray panes;
  if (CollectPanes(context, page, panes, vertical) == 0 || splitter.rect.right <= splitter.rect.left ||
      splitter.rect.bottom <= splitter.rect.top)
    return 0;
  int16_t minimum = 0, maximum = 0;
  SplitterLimits(context, page, panes, splitter, false, &minimum, &maximum);
  const Axis ax{vertical};
  // Including 0 keeps the clamp's range valid, and a splitter already past a limit is not made to
  // jump. At 200..204 with limits 150 and 304 the range is -50 to 100, so a wanted 120 becomes
  // 100.
  const int32_t lowest = std::min<int32_t>(0, minimum - ax.Lo(splitter.rect));
  const int32_t highest = std::max<int32_t>(0, maximum - ax.Hi(splitter.rect));
  return int16_t(std::clamp<int32_t>(wanted, lowest, highest));
}

void MoveSplitter(VFormContext& context, int16_t, int16_t amount, RuntimeObjectRecord& splitter, bool vertical) {
  if (amount == 0) return;
  const Axis ax{vertical};
  // A copy, since the splitter's own rectangle changes between the two passes and both must
  // measure against the old line. What the first pass shifts has a move or grow bit, and for that
  // reason the unforced second pass leaves it alone.
  const ObjectRect line = splitter.rect;
  ShiftAllObjects(context, splitter, line, vertical, false, amount, true, false);
  // The objects lying on the splitter go with it.
  for (RuntimeObjectRecord* o : PageRecords(context, context.GetCurrentPage())) {
    const ObjectRect& r = o->rect;
    if (o != &splitter && !(r.left >= line.left && r.right <= line.right && r.top >= line.top && r.bottom <= line.bottom))
      continue;
    ObjectRect moved = r;
    ax.Lo(moved) = int16_t(ax.Lo(moved) + amount);
    ax.Hi(moved) = int16_t(ax.Hi(moved) + amount);
    SetRect(*o, moved);
  }
  ShiftAllObjects(context, splitter, line, vertical, false, amount, false, true);
  context.UpdateView();
}

// When the limit leaves 0, MoveSplitter returns at once and nothing is redrawn.
int16_t MoveSplitterBy(VFormContext& context, RuntimeObjectRecord& splitter, int16_t amount) {
  const int16_t moved = LimitSplitterOffset(context, splitter, amount);
  MoveSplitter(context, context.GetCurrentPage(), moved, splitter, IsVerticalSplitter(splitter));
  return moved;
}

bool DragSplitter(VFormContext& context, VFormObject& object) {
  RuntimeObjectRecord& splitter = *object.GetRecord();
  // Another object holding the focus must give it up before anything moves; a refusal returns
  // before the cursor is changed.
  if (FormEntry* entry = context.GetEntryContext(); entry && context.GetFocusObject() &&
                                                      context.GetFocusObject() != &object &&
                                                      !context.GetFocusObject()->DoLoseFocus(true))
    return false;
  const bool vertical = IsVerticalSplitter(splitter);
  const int32_t savedCursor = GetFrameCursor();
  SetFrameCursor(vertical ? kCursorVerticalSplitter : kCursorHorizontalSplitter);
  int16_t startX = 0, startY = 0;
  VSystem::GetMouseScreenPosition(&startX, &startY);
  int32_t moved = 0;
  while (VSystem::IsMouseButtonDown()) {
    int16_t x = 0, y = 0;
    VSystem::GetMouseScreenPosition(&x, &y);
    // Measured from the start of the drag less what was already moved, so a splitter held at a
    // limit waits for the mouse to come back. With the mouse at +100 and the limit at 60, 40 stay
    // open; only below +60 does it move back.
    const int32_t wanted = (vertical ? x - startX : y - startY) - moved;
    const int16_t step = wanted == 0 ? 0 : LimitSplitterOffset(context, splitter, int16_t(std::clamp(wanted, -32000, 32000)));
    if (step == 0) {
      // The button is polled, so a wait of 2 ms while nothing moves keeps the loop from spinning.
      HostWaitForDescriptors(kDragWaitNanoseconds);
      continue;
    }
    MoveSplitter(context, context.GetCurrentPage(), step, splitter, vertical);
    moved += step;
    // The value is the total distance, not the last step, and is set before the event is posted.
    object.SetLongValue(moved);
    object.PostFormEvent(kEventClicked, 0);
    // The loop keeps control until the button is released, so the window is painted here to show
    // the step.
    if (VFormWindow* window = context.FindWindow()) PaintWindowUpdate(window);
  }
  SetFrameCursor(savedCursor);
  return true;
}
