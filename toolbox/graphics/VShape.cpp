/*
 * Does the box arithmetic of the shapes (moving, hit testing, joining, intersecting) and builds
 * and converts the kinds derived from them. Edges are summed in 64 bits, so extreme coordinates do
 * not wrap, except in ToMacRect, which wants wrapped low words. Union, Intersect and the SetBounds
 * methods write through the virtual SetPosition and SetSize, so a kind that overrides these keeps
 * its own state in step; Inset, SetEmpty and the arc setters write the fields directly. A plain
 * VShape keeps a negative size as given, while the VRect, VOval and VArc setters store its
 * absolute value.
 */
#include "toolbox/graphics/VShape.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "toolbox/graphics/FrameGeometryServices.h"

namespace {

// Widening before the negation matters for INT32_MIN, whose negative does not fit in 32 bits: it
// becomes 2147483647.
int32_t Abs(int32_t v) { return VShape::Saturated(v < 0 ? -int64_t(v) : v); }

int32_t Difference(int32_t a, int32_t b) { return VShape::Saturated(int64_t(a) - b); }

int16_t Low16(int32_t v) { return int16_t(uint16_t(uint32_t(v) & 0xFFFF)); }

}  // namespace

VShape::VShape(int32_t left, int32_t top, int32_t width, int32_t height)
    : fLeft(left), fTop(top), fWidth(width), fHeight(height) {}

VShape::VShape(const VShape& other)
    : VObject(), fLeft(other.fLeft), fTop(other.fTop), fWidth(other.fWidth), fHeight(other.fHeight) {}

VShape& VShape::operator=(const VShape& other) {
  fLeft = other.fLeft;
  fTop = other.fTop;
  fWidth = other.fWidth;
  fHeight = other.fHeight;
  return *this;
}

void VShape::SetPosition(int32_t left, int32_t top) {
  fLeft = left;
  fTop = top;
}

void VShape::SetSize(int32_t width, int32_t height) {
  fWidth = width;
  fHeight = height;
}

// The far edges are summed in 64 bits and not clamped: with left 2147483640 and width 100 the
// point at 2147483647 is inside, though GetRight() is 2147483647 as well.
bool VShape::ContainsPoint(const VPoint& p) const {
  return p.GetX() >= fLeft && p.GetX() < int64_t(fLeft) + fWidth && p.GetY() >= fTop &&
         p.GetY() < int64_t(fTop) + fHeight;
}

bool VShape::ContainsLocalPoint(const VPoint& p) const {
  return p.GetX() >= 0 && p.GetX() < fWidth && p.GetY() >= 0 && p.GetY() < fHeight;
}

// Negative amounts grow the box. Insetting by more than half leaves a negative size: width 10
// inset by 6 gives -2, which IsEmpty reports as empty.
void VShape::Inset(int32_t dx, int32_t dy) {
  fLeft = Saturated(int64_t(fLeft) + dx);
  fTop = Saturated(int64_t(fTop) + dy);
  fWidth = Saturated(int64_t(fWidth) - 2 * int64_t(dx));
  fHeight = Saturated(int64_t(fHeight) - 2 * int64_t(dy));
}

// Edges are compared as closed, so boxes spanning 0 to 10 and 10 to 20 intersect here, while
// Intersect leaves an empty box for them.
bool VShape::Intersects(const VShape& o) const {
  return !(fLeft > o.GetRight() || fTop > o.GetBottom() || GetRight() < o.fLeft || GetBottom() < o.fTop);
}

void VShape::SetEmpty() { fLeft = fTop = fWidth = fHeight = 0; }

bool VShape::IsEmpty() const { return !(fWidth > 0 && fHeight > 0); }

void VShape::SetBounds(const VShape& shape) {
  SetPosition(shape.fLeft, shape.fTop);
  SetSize(shape.fWidth, shape.fHeight);
}

void VShape::SetBoundsFromFrame(const VFrame& frame) {
  int32_t x = 0, y = 0;
  GetFramePosition(frame, &x, &y);
  SetPosition(x, y);
  SetSize(GetFrameWidth(frame), GetFrameHeight(frame));
}

VShape& VShape::Union(const VShape& o) {
  // All four edges are read before SetPosition, because GetRight and GetBottom depend on the
  // fields it changes.
  int32_t left = std::min(fLeft, o.fLeft), top = std::min(fTop, o.fTop);
  int32_t right = std::max(GetRight(), o.GetRight()), bottom = std::max(GetBottom(), o.GetBottom());
  SetPosition(left, top);
  SetSize(Difference(right, left), Difference(bottom, top));
  return *this;
}

VShape& VShape::Intersect(const VShape& o) {
  int32_t left = std::max(fLeft, o.fLeft), top = std::max(fTop, o.fTop);
  int32_t right = std::min(GetRight(), o.GetRight()), bottom = std::min(GetBottom(), o.GetBottom());
  if (left < right && top < bottom) {
    SetPosition(left, top);
    SetSize(Difference(right, left), Difference(bottom, top));
  } else {
    SetPosition(0, 0);
    SetSize(0, 0);
  }
  return *this;
}

bool VShape::operator==(const VShape& o) const {
  return fLeft == o.fLeft && fTop == o.fTop && fWidth == o.fWidth && fHeight == o.fHeight;
}

VRect::VRect(int32_t left, int32_t top, int32_t width, int32_t height)
    : VShape(left, top, Abs(width), Abs(height)) {}

VRect VRect::VRectFromCoordinates(int32_t left, int32_t top, int32_t width, int32_t height) {
  return VRect(left, top, width, height);
}

// Copies the fields directly, so a negative size survives that the constructor would have made
// positive.
VRect VRect::VRectFromShape(const VShape& shape) {
  VRect r;
  r.fLeft = shape.GetLeft();
  r.fTop = shape.GetTop();
  r.fWidth = shape.GetWidth();
  r.fHeight = shape.GetHeight();
  return r;
}

VRect VRect::VRectFromEdges(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  return VRect(left, top, Difference(right, left), Difference(bottom, top));
}

VRect VRect::VRectFromMacPoints(uint32_t topLeft, uint32_t bottomRight) {
  // The int16_t casts restore the sign of each half: 0x000AFFFF gives left 10 and top -1.
  int32_t left = int16_t(topLeft >> 16), top = int16_t(topLeft & 0xFFFF);
  int32_t right = int16_t(bottomRight >> 16), bottom = int16_t(bottomRight & 0xFFFF);
  return VRect(left, top, right - left, bottom - top);
}

VRect VRect::VRectFromFrame(const VFrame& frame) {
  int32_t x = 0, y = 0;
  GetFramePosition(frame, &x, &y);
  return VRect(x, y, GetFrameWidth(frame), GetFrameHeight(frame));
}

// The far edges are summed unsigned so that they wrap instead of saturating: top 32760 and height
// 16 store -32760 as the bottom.
void VRect::ToMacRect(TbRect* rect) const {
  if (!rect) return;
  *rect = TbRect{Low16(fTop), Low16(fLeft), Low16(int32_t(uint32_t(fTop) + uint32_t(fHeight))),
                 Low16(int32_t(uint32_t(fLeft) + uint32_t(fWidth)))};
}

void VRect::ToWinRect(RECT* rect) const {
  if (rect) *rect = RECT{fLeft, fTop, GetRight(), GetBottom()};
}

VRoundRect::VRoundRect(int32_t left, int32_t top, int32_t width, int32_t height, int32_t cornerWidth,
                       int32_t cornerHeight)
    : VRect(left, top, width, height), fCornerWidth(cornerWidth), fCornerHeight(cornerHeight) {}

VOval::VOval(int32_t left, int32_t top, int32_t width, int32_t height)
    : VShape(left, top, Abs(width), Abs(height)) {}

void VArc::SetFromDegrees(int32_t left, int32_t top, int32_t width, int32_t height, int32_t start, int32_t arc) {
  fLeft = left;
  fTop = top;
  fWidth = Abs(width);
  fHeight = Abs(height);
  // The start is brought into 0 to 359 while the sweep keeps its sign: a start of -90 becomes 270
  // and is stored as 3 pi / 4, a sweep of -90 as -pi / 4.
  int32_t s = int16_t(uint32_t(start) & 0xFFFF) % 360, a = int16_t(uint32_t(arc) & 0xFFFF) % 360;
  if (s < 0) s += 360;
  fStart = s * M_PI / 360;
  fArc = a * M_PI / 360;
}

void VArc::SetFromReals(int32_t left, int32_t top, int32_t width, int32_t height, double start, double arc) {
  fLeft = left;
  fTop = top;
  fWidth = Abs(width);
  fHeight = Abs(height);
  // fmod keeps the sign of its first argument, so a negative start needs one full turn added: -pi
  // / 4 becomes 3 pi / 4.
  fStart = std::fmod(start, M_PI);
  if (fStart < 0) fStart += M_PI;
  fArc = std::fmod(arc, M_PI);
}

VArc VArc::VArcFromDegrees(int32_t left, int32_t top, int32_t width, int32_t height, int32_t start, int32_t arc) {
  VArc a;
  a.SetFromDegrees(left, top, width, height, start, arc);
  return a;
}

VArc VArc::VArcFromReals(int32_t left, int32_t top, int32_t width, int32_t height, double start, double arc) {
  VArc a;
  a.SetFromReals(left, top, width, height, start, arc);
  return a;
}

// Hides VArc's factory of the same name, so that the result is a VPie and not a plain arc.
VPie VPie::VArcFromDegrees(int32_t left, int32_t top, int32_t width, int32_t height, int32_t start, int32_t arc) {
  VPie a;
  a.SetFromDegrees(left, top, width, height, start, arc);
  return a;
}

VPie VPie::VArcFromReals(int32_t left, int32_t top, int32_t width, int32_t height, double start, double arc) {
  VPie a;
  a.SetFromReals(left, top, width, height, start, arc);
  return a;
}

VChord VChord::VArcFromDegrees(int32_t left, int32_t top, int32_t width, int32_t height, int32_t start,
                               int32_t arc) {
  VChord a;
  a.SetFromDegrees(left, top, width, height, start, arc);
  return a;
}

VChord VChord::VArcFromReals(int32_t left, int32_t top, int32_t width, int32_t height, double start, double arc) {
  VChord a;
  a.SetFromReals(left, top, width, height, start, arc);
  return a;
}

// Stores the line from its left end whichever point comes first: (10, 5) to (2, 9) gives left 2,
// top 9, width 8, height 4 and fRising 1. For a vertical line the first point counts as the left
// end.
VLine::VLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  bool secondIsLeft = x2 < x1;
  int32_t leftY = secondIsLeft ? y2 : y1, otherY = secondIsLeft ? y1 : y2;
  fLeft = secondIsLeft ? x2 : x1;
  fTop = leftY;
  fWidth = Abs(Difference(x2, x1));
  fHeight = Abs(Difference(y2, y1));
  fRising = leftY >= otherY ? 1 : 0;
}

void VLine::SetSize(int32_t width, int32_t height) {
  fRising = height >= 0 ? 1 : 0;
  fWidth = width;
  fHeight = Abs(height);
}
