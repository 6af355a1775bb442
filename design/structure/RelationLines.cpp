// RelationLines: a route is four points, A at the source row, B and C the vertical leg, D at the target
// row; the leg goes halfway between the boxes when they stand 40 pixels apart or more, else 20 pixels
// beyond the far side. Hits are bands a few pixels wide around each segment.
#include "design/structure/RelationLines.h"

#include <algorithm>

#include "design/structure/StructureRecords.h"
#include "design/structure/StructureWindow.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbShapes.h"

namespace {

constexpr int16_t kRowWidening = 5;
constexpr int16_t kLegBeyond = 20;
constexpr int16_t kHalfwayGap = 40;
constexpr int16_t kTowardLeg = 2;
constexpr int16_t kArrow = 4;
constexpr uint8_t kBlack[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
constexpr uint8_t kGrey[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
constexpr uint16_t kShadowWithColour = 0x4000, kShadowPlain = 0xAAAA;
constexpr int16_t kPatCopy = 8, kPatXor = 10;

// A row from 100 to 200 becomes 95 to 205, so lines start a little outside the field's row.
TbRect Widened(TbRect r) {
  r.left = int16_t(r.left - kRowWidening);
  r.right = int16_t(r.right + kRowWidening);
  return r;
}
int16_t Middle(const TbRect& r) { return int16_t(r.top + (r.bottom - r.top) / 2); }

// The points may come in either order. A level or upright segment is given a thickness of one
// pixel, so that the rectangle is not empty.
TbRect Span(TbPoint p, TbPoint q) {
  TbRect r{std::min(p.v, q.v), std::min(p.h, q.h), std::max(p.v, q.v), std::max(p.h, q.h)};
  if (r.bottom == r.top) r.bottom = int16_t(r.top + 1);
  if (r.right == r.left) r.right = int16_t(r.left + 1);
  return r;
}
TbRect Union(const TbRect& a, const TbRect& b) {
  return TbRect{std::min(a.top, b.top), std::min(a.left, b.left), std::max(a.bottom, b.bottom), std::max(a.right, b.right)};
}
// Edges that merely touch do not meet: a right edge at 10 and a left edge at 10 share no pixel.
bool Meets(const TbRect& a, const TbRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
bool Inside(TbPoint p, const TbRect& r) { return p.h >= r.left && p.h < r.right && p.v >= r.top && p.v < r.bottom; }

TbRect SelfOval(const TbRect& row) {
  const int16_t top = int16_t(Middle(row) - 15);
  return TbRect{top, int16_t(row.left - 30), int16_t(top + 32), row.left};
}

TableBox* BoxOfDescriptor(TbHandle descriptor) {
  for (const auto& b : TheStructureView().boxes)
    if (b->descriptor == descriptor) return b.get();
  return nullptr;
}

// A subtable's box counts by its outermost parent, whose table number must be at least 1.
bool Available(const TableBox& box) {
  const TableBox* top = &box;
  while (top->parent) top = top->parent;
  return top->table >= 1;
}

void SetColour(uint16_t r, uint16_t g, uint16_t b) {
  const TbRGBColor c{r, g, b};
  TbRGBForeColor(&c);
}

// A palette colour word: index + 255 into a small palette of the editor's own.
void SetPaletteColour(int16_t word) {
  static const TbRGBColor kPalette[] = {{0, 0, 0}, {0xDDDD, 0, 0}, {0, 0x8000, 0}, {0, 0, 0xDDDD},
                                        {0xFFFF, 0x8000, 0}, {0x8000, 0, 0x8000}, {0, 0x8000, 0x8000}, {0x8000, 0x8000, 0x8000}};
  // Word 255 gives entry 0, 256 entry 1, and 263 wraps to 0 again. The cast keeps the remainder
  // signed; a word below 255 can make it negative, and entry 0 is then used.
  const int idx = (word - 255) % int(std::size(kPalette));
  TbRGBForeColor(&kPalette[idx < 0 ? 0 : idx]);
}

void Segment(TbPoint p, TbPoint q, int16_t dx, int16_t dy) {
  TbMoveTo(int16_t(p.h + dx), int16_t(p.v + dy));
  TbLineTo(int16_t(q.h + dx), int16_t(q.v + dy));
}

}  // namespace

// Fields count from 1. A null box in the result means there is nothing to draw; field 0 with a box
// means a subtable as a whole, which DrawPass draws in grey and HitInBox passes over.
RelationTarget RelatedFieldOf(const TableBox& box, int16_t field) {
  RelationTarget none;
  const uint8_t type = FieldType(box.descriptor, field);
  if (type == kFieldSubtable) {
    if (size_t(field) <= box.subtables.size() && box.subtables[size_t(field - 1)])
      return RelationTarget{box.subtables[size_t(field - 1)], 0};
    return none;
  }
  if (type == kFieldPicture || type == kFieldBlob) return none;
  const int16_t table = FieldWord(box.descriptor, field, kFieldEntryRelatedTable);
  const int16_t related = FieldWord(box.descriptor, field, kFieldEntryRelatedField);
  if (table < 1 || related < 1) return none;
  int16_t targetField = 0;
  TbHandle target = nullptr;
  if (!FollowRelation(box.descriptor, field, &targetField, &target)) return none;
  TableBox* at = BoxOfDescriptor(target);
  // A relation whose target has no box in the view, or no available one, is treated as no
  // relation.
  if (!at || !Available(*at)) return none;
  return RelationTarget{at, targetField};
}

RelationRoute RouteRelation(const TableBox& box, int16_t field) {
  RelationRoute route;
  const TbRect r1 = Widened(FieldRowRect(box, field));
  const RelationTarget target = RelatedFieldOf(box, field);
  // Without a target the bounds are still valid: they cover just the widened row.
  route.bounds = r1;
  if (!target.box) return route;
  route.hasTarget = true;
  if (target.box == &box && target.field == field) {
    route.self = true;
    route.bounds = SelfOval(FieldRowRect(box, field));
    return route;
  }
  // Gaps are measured between widened rows, so 40 here is 50 between the rows themselves. With the
  // source's right at 205 and the target's left at 305, the leg stands at 255 and the ends move to
  // 207 and 303. With the target from 225 to 325, the gap of 20 is too narrow: the leg goes to 345
  // and the line enters from the right, ending at 327.
  const TbRect r2 = Widened(FieldRowRect(*target.box, target.field));
  const int16_t y1 = Middle(r1), y2 = Middle(r2);
  int16_t xa, xd, leg;
  // Two fields of one box are joined round its left side, the leg 20 pixels out.
  if (target.box == &box) {
    xa = r1.left, xd = r2.left, leg = int16_t(r2.left - kLegBeyond);
  } else if (r1.right < r2.left) {
    xa = r1.right;
    if (r2.left - r1.right >= kHalfwayGap) xd = r2.left, leg = int16_t(xa + (xd - xa) / 2);
    else xd = r2.right, leg = int16_t(r2.right + kLegBeyond);
  } else if (r1.left > r2.right) {
    xa = r1.left;
    if (r1.left - r2.right >= kHalfwayGap) xd = r2.right, leg = int16_t(xd + (xa - xd) / 2);
    else xd = r2.left, leg = int16_t(r2.left - kLegBeyond);
  } else if (r1.left > r2.left) {
    // The rows overlap sideways and the target reaches further left, so a leg beyond its left edge
    // clears both rows; otherwise the line passes on the right, beyond the farther right edge.
    xa = r1.left, xd = r2.left, leg = int16_t(r2.left - kLegBeyond);
  } else {
    xa = r1.right, xd = r2.right, leg = int16_t(std::max(r1.right, r2.right) + kLegBeyond);
  }
  xa = int16_t(xa < leg ? xa + kTowardLeg : xa - kTowardLeg);
  xd = int16_t(xd < leg ? xd + kTowardLeg : xd - kTowardLeg);
  route.a = TbPoint{y1, xa};
  route.b = TbPoint{y1, leg};
  route.c = TbPoint{y2, leg};
  route.d = TbPoint{y2, xd};
  // The vertical leg needs no span of its own, as both of its ends lie in these two.
  route.bounds = Union(Span(route.a, route.b), Span(route.c, route.d));
  return route;
}

namespace {

// One pass: the shadow 2 pixels right and down in grey, else the line itself in its colour (black in an
// inverting pass, which only the pen mode tells apart).
void DrawPass(const TableBox& box, int16_t field, const uint8_t pattern[8], bool shadow, const TbRect& update) {
  const StructureView& view = TheStructureView();
  const int16_t colour = FieldWord(box.descriptor, field, kFieldEntryRelationColour);
  const RelationRoute route = RouteRelation(box, field);
  if (!route.hasTarget) return;
  TbRect reach = route.bounds;
  TbInsetRect(&reach, -3, -3);
  if (!Meets(reach, update)) return;
  const int16_t dx = shadow ? 2 : 0, dy = shadow ? 2 : 0;
  const RelationTarget target = RelatedFieldOf(box, field);
  TbPenSize(2, 2);
  // A subtable's line is grey whatever pattern the caller gives.
  TbPenPat(target.field == 0 ? kGrey : pattern);
  if (shadow) {
    const uint16_t grey = colour ? kShadowWithColour : kShadowPlain;
    SetColour(grey, grey, grey);
  } else if (colour) {
    SetPaletteColour(colour);
  } else {
    SetColour(0, 0, 0);
  }
  // The loop of a field related to itself: with the widened row's left at 45, the screen's arrow
  // tip is at 43, its shaft runs to 33, and the oval spans 15 to 35.
  if (route.self) {
    const TbRect row = Widened(FieldRowRect(box, field));
    const int16_t y = Middle(row), x = int16_t(row.left - (view.printing ? 0 : 2));
    TbMoveTo(int16_t(x + dx), int16_t(y + dy));
    TbLineTo(int16_t(x - 10 + dx), int16_t(y + dy));
    Segment(TbPoint{y, x}, TbPoint{int16_t(y - kArrow), int16_t(x - kArrow)}, dx, dy);
    Segment(TbPoint{y, x}, TbPoint{int16_t(y + kArrow), int16_t(x - kArrow)}, dx, dy);
    TbRect oval{int16_t(y - 16 + dy), int16_t(row.left - 30 + dx), int16_t(y + (view.printing ? 16 : 17) + dy),
                int16_t(row.left - 10 + dx)};
    TbFrameOval(&oval);
  } else {
    Segment(route.a, route.b, dx, dy);
    Segment(route.b, route.c, dx, dy);
    Segment(route.c, route.d, dx, dy);
    // The arrow's barbs trail back toward the leg: with the leg at 255 and the tip at 303 they end
    // at 299.
    const int16_t back = route.d.h > route.c.h ? int16_t(-kArrow) : kArrow;
    Segment(route.d, TbPoint{int16_t(route.d.v - kArrow), int16_t(route.d.h + back)}, dx, dy);
    Segment(route.d, TbPoint{int16_t(route.d.v + kArrow), int16_t(route.d.h + back)}, dx, dy);
  }
  // Size, pattern and colour are put back for the next drawing; the pen mode belongs to the
  // callers.
  TbPenSize(1, 1);
  TbPenPat(kBlack);
  SetColour(0, 0, 0);
}

}  // namespace

void DrawRelation(const TableBox& box, int16_t field, const uint8_t pattern[8], bool shadow, const TbRect& update) {
  // The shadow goes first so that the line lies over it. Printing draws no shadow from here.
  if (!shadow && !TheStructureView().printing) DrawPass(box, field, pattern, true, update);
  DrawPass(box, field, pattern, shadow, update);
}

void DrawTableRelations(const TableBox& box, const TbRect& update) {
  const int16_t fields = DescriptorFieldCount(box.descriptor);
  for (int16_t f = 1; f <= fields; ++f) {
    DrawRelation(box, f, kBlack, false, update);
    if (size_t(f) <= box.subtables.size() && box.subtables[size_t(f - 1)])
      DrawTableRelations(*box.subtables[size_t(f - 1)], update);
  }
}

void DrawAllRelations(const TbRect& update) {
  TbPenMode(kPatCopy);
  // Boxes numbered below 1 are not started from here; subtables are reached by the recursion from
  // their parents.
  for (const auto& b : TheStructureView().boxes)
    if (b->table >= 1) DrawTableRelations(*b, update);
  TbPenNormal();
  SetColour(0, 0, 0);
}

// Drawn in exclusive-or mode, so a second call with the same pattern takes the highlight off
// again, provided the route has not changed in between.
void HiliteSelectedRelation(const uint8_t pattern[8]) {
  const StructureView& view = TheStructureView();
  if (view.selection != SelectionKind::kRelation || !view.relationBox) return;
  TbPenMode(kPatXor);
  const TbRect all{-32000, -32000, 32000, 32000};
  const int16_t colour = FieldWord(view.relationBox->descriptor, view.relationField, kFieldEntryRelationColour);
  // DrawPass reads the colour from the descriptor, so the word is set to 0 for this one pass to
  // get black, then restored. Leaving between the two writes would lose the relation's colour.
  SetFieldWord(view.relationBox->descriptor, view.relationField, kFieldEntryRelationColour, 0);
  DrawPass(*view.relationBox, view.relationField, pattern, false, all);
  SetFieldWord(view.relationBox->descriptor, view.relationField, kFieldEntryRelationColour, colour);
  TbPenMode(kPatCopy);
}

namespace {

bool HitsRoute(const RelationRoute& r, TbPoint p) {
  if (r.self) return Inside(p, r.bounds);
  // A horizontal band from 1 above to 4 below, 3 more at the leg's end; the leg from 1 left to 3 right.
  auto band = [&](TbPoint from, TbPoint to) {
    const int16_t lo = std::min(from.h, to.h), hi = std::max(from.h, to.h);
    const TbRect rect{int16_t(from.v - 1), int16_t(lo - (to.h < from.h ? 3 : 0)), int16_t(from.v + 5),
                      int16_t(hi + (to.h > from.h ? 3 : 0) + 1)};
    return Inside(p, rect);
  };
  const TbRect leg{int16_t(std::min(r.b.v, r.c.v)), int16_t(r.b.h - 1), int16_t(std::max(r.b.v, r.c.v) + 4),
                   int16_t(r.b.h + 4)};
  // Both bands are given with the leg's end second, because the extra 3 pixels are added there;
  // hence D before C.
  return band(r.a, r.b) || band(r.d, r.c) || Inside(p, leg);
}

// Subtables are tried before the box's own fields, and fields in ascending order; where lines
// cross, the first hit wins.
bool HitInBox(TableBox& box, TbPoint p, TableBox** out, int16_t* field) {
  for (TableBox* sub : box.subtables)
    if (sub && HitInBox(*sub, p, out, field)) return true;
  const int16_t fields = DescriptorFieldCount(box.descriptor);
  for (int16_t f = 1; f <= fields; ++f) {
    const RelationRoute r = RouteRelation(box, f);
    if (!r.hasTarget || RelatedFieldOf(box, f).field == 0) continue;
    if (HitsRoute(r, p)) {
      *out = &box;
      *field = f;
      return true;
    }
  }
  return false;
}

}  // namespace

// Without a hit the outputs stay null and 0.
bool RelationAt(TbPoint point, TableBox** box, int16_t* field) {
  *box = nullptr;
  *field = 0;
  for (const auto& b : TheStructureView().boxes)
    if (b->table >= 1 && HitInBox(*b, point, box, field)) return true;
  return false;
}

// The area covers the box, the relations leaving its fields and those of other boxes that arrive
// at it, since moving the box changes the routes at both ends.
TbRect TableRelationsArea(const TableBox& box) {
  TbRect area = BoxRect(box);
  const int16_t fields = DescriptorFieldCount(box.descriptor);
  for (int16_t f = 1; f <= fields; ++f) {
    const RelationRoute r = RouteRelation(box, f);
    if (!r.hasTarget) continue;
    TbRect b = r.bounds;
    TbInsetRect(&b, -5, -5);
    // The drawn oval starts 35 pixels left of the field's row, 5 of widening and 30 more, so the
    // left edge is taken from the box instead.
    if (r.self) b.left = int16_t(BoxRect(box).left - 40);
    area = Union(area, b);
  }
  for (const auto& other : TheStructureView().boxes) {
    if (other.get() == &box) continue;
    const int16_t n = DescriptorFieldCount(other->descriptor);
    for (int16_t f = 1; f <= n; ++f) {
      // The target is compared before a route is computed, so fields related elsewhere, or not at
      // all, add nothing.
      if (RelatedFieldOf(*other, f).box != &box) continue;
      TbRect b = RouteRelation(*other, f).bounds;
      TbInsetRect(&b, -5, -5);
      area = Union(area, b);
    }
  }
  return area;
}
