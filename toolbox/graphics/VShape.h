// VShape: the plane shapes every frame, view and painter works with: a box of 32-bit pixel
// coordinates (left, top, width, height; right and bottom are left + width and top + height).
// A point on the right or bottom edge is outside; edges that touch count as intersecting.
// Coordinates come from templates and pictures as they are stored, so sums and sizes saturate at
// the 32-bit limits as the device contexts' mapping does, never wrap.
// Also here: VRect and the shapes that are a box and a little more (VRoundRect, VOval,
// VPolyLine, VArc with VPie and VChord, VLine). Polygons and regions have their own files.
#pragma once

#include <cstdint>

#include "platform/host/HostGdiTypes.h"
#include "platform/porting/TbTypes.h"
#include "toolbox/values/VObject.h"
#include "toolbox/graphics/VPoint.h"

class VFrame;

class VShape : public VObject {
 public:
  VShape() = default;
  VShape(int32_t left, int32_t top, int32_t width, int32_t height);
  VShape(const VShape& other);
  VShape& operator=(const VShape& other);

  // In slot order after those of VObject.
  virtual void SetPosition(int32_t left, int32_t top);
  virtual void SetSize(int32_t width, int32_t height);
  virtual bool ContainsPoint(const VPoint& point) const;
  virtual bool ContainsLocalPoint(const VPoint& point) const;  // relative to the top-left corner
  virtual void Inset(int32_t dx, int32_t dy);
  virtual bool Intersects(const VShape& other) const;
  virtual void SetEmpty();
  virtual bool IsEmpty() const;

  void SetBounds(const VShape& shape);  // through SetPosition and SetSize, so kinds move themselves
  void SetBoundsFromFrame(const VFrame& frame);  // the frame's position in its parent and size
  // The bounds of both (an empty operand counts too), or the common part, (0, 0, 0, 0) when the
  // two only touch or do not meet; both through SetPosition and SetSize. Each answers the shape.
  VShape& Union(const VShape& other);
  VShape& Intersect(const VShape& other);

  int32_t GetLeft() const { return fLeft; }
  int32_t GetTop() const { return fTop; }
  int32_t GetWidth() const { return fWidth; }
  int32_t GetHeight() const { return fHeight; }
  int32_t GetRight() const { return Saturated(int64_t(fLeft) + fWidth); }
  int32_t GetBottom() const { return Saturated(int64_t(fTop) + fHeight); }

  static int32_t Saturated(int64_t v) { return int32_t(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v); }

  bool operator==(const VShape& other) const;
  bool operator!=(const VShape& other) const { return !(*this == other); }

 protected:
  int32_t fLeft = 0;
  int32_t fTop = 0;
  int32_t fWidth = 0;
  int32_t fHeight = 0;
};

class VRect : public VShape {
 public:
  VRect() = default;
  // Width and height are stored as their absolute values; left and top as given.
  VRect(int32_t left, int32_t top, int32_t width, int32_t height);
  VRect(const VRect& other) = default;
  VRect& operator=(const VRect& other) = default;

  static VRect VRectFromCoordinates(int32_t left, int32_t top, int32_t width, int32_t height);
  static VRect VRectFromShape(const VShape& shape);
  static VRect VRectFromEdges(int32_t left, int32_t top, int32_t right, int32_t bottom);
  // Packed points: vertical coordinate in the low 16 bits, horizontal in the high 16 bits.
  static VRect VRectFromMacPoints(uint32_t topLeft, uint32_t bottomRight);
  static VRect VRectFromFrame(const VFrame& frame);

  // Each edge is the low 16 bits of its 32-bit value (positions past 32767 wrap).
  void ToMacRect(TbRect* rect) const;
  void ToWinRect(RECT* rect) const;
};

class VRoundRect : public VRect {
 public:
  VRoundRect() = default;
  VRoundRect(int32_t left, int32_t top, int32_t width, int32_t height, int32_t cornerWidth, int32_t cornerHeight);

  int32_t GetCornerWidth() const { return fCornerWidth; }
  int32_t GetCornerHeight() const { return fCornerHeight; }

 private:
  int32_t fCornerWidth = 0;   // the oval that rounds each corner
  int32_t fCornerHeight = 0;
};

// The ellipse inscribed in the bounds.
class VOval : public VShape {
 public:
  VOval() = default;
  VOval(int32_t left, int32_t top, int32_t width, int32_t height);
};

class VPolyLine : public VShape {
 public:
  VPolyLine() = default;
};

// Angles in a unit where a full turn is pi (one degree is pi / 360).
class VArc : public VShape {
 public:
  VArc() = default;
  // Whole degrees, of which the low 16 bits count.
  static VArc VArcFromDegrees(int32_t left, int32_t top, int32_t width, int32_t height, int32_t start, int32_t arc);
  static VArc VArcFromReals(int32_t left, int32_t top, int32_t width, int32_t height, double start, double arc);

  double GetStartAngle() const { return fStart; }
  double GetArcAngle() const { return fArc; }

 protected:
  void SetFromDegrees(int32_t left, int32_t top, int32_t width, int32_t height, int32_t start, int32_t arc);
  void SetFromReals(int32_t left, int32_t top, int32_t width, int32_t height, double start, double arc);

 private:
  double fStart = 0;
  double fArc = 0;
};

class VPie : public VArc {
 public:
  VPie() = default;
  static VPie VArcFromDegrees(int32_t left, int32_t top, int32_t width, int32_t height, int32_t start, int32_t arc);
  static VPie VArcFromReals(int32_t left, int32_t top, int32_t width, int32_t height, double start, double arc);
};

class VChord : public VArc {
 public:
  VChord() = default;
  static VChord VArcFromDegrees(int32_t left, int32_t top, int32_t width, int32_t height, int32_t start, int32_t arc);
  static VChord VArcFromReals(int32_t left, int32_t top, int32_t width, int32_t height, double start, double arc);
};

// A line from its left end (left, top); when rising, the other end lies height pixels above.
class VLine : public VShape {
 public:
  VLine() = default;
  VLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

  void SetSize(int32_t width, int32_t height) override;  // a negative height makes it rise
  bool IsRising() const { return fRising != 0; }

 private:
  uint8_t fRising = 0;
};
