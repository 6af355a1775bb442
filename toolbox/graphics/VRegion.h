// VRegion: a shape held as a region of the drawing layer (HRGN). Its bounds are the region's
// bounding box, kept up to date by every set operation; moving it moves the region, and it
// cannot be resized or inset. It owns its region unless it was wrapped around a caller's region
// without ownership. The handle form ('Wrgn' then the region data) stores a region in a handle.
#pragma once

#include <cstdint>

#include "platform/host/HostGdiTypes.h"
#include "platform/porting/TbTypes.h"
#include "toolbox/graphics/VShape.h"

class VPolygon;

class VRegion : public VShape {
 public:
  VRegion();  // an empty region
  VRegion(int32_t left, int32_t top, int32_t width, int32_t height);
  VRegion(const VRegion& other);  // a copy of the outline
  VRegion(VRegion&& other) noexcept;
  VRegion& operator=(const VRegion&) = delete;
  ~VRegion() override;

  static VRegion VRegionFromRect(int32_t left, int32_t top, int32_t width, int32_t height);
  static VRegion VRegionFromShape(const VShape& shape);
  static VRegion VRegionFromOval(const VShape& shape);
  static VRegion VRegionFromRoundRect(const VRoundRect& rect);
  static VRegion VRegionFromPolygon(const VPolygon& polygon);  // winding fill
  static VRegion VRegionFromRegion(const VRegion& region);
  static VRegion VRegionFromHandle(HRGN region, bool owns);

  void UpdateBounds();

  void SetPosition(int32_t left, int32_t top) override;  // moves the region
  void SetSize(int32_t width, int32_t height) override;  // does nothing
  bool ContainsPoint(const VPoint& point) const override;
  bool ContainsLocalPoint(const VPoint& point) const override;
  void Inset(int32_t dx, int32_t dy) override;  // does nothing
  bool Intersects(const VShape& other) const override;  // any of the other's bounding box inside
  void SetEmpty() override;  // a borrowed region is emptied in place, so its owner sees it empty
  bool IsEmpty() const override;

  // Set operations in place; the operand is a region, a shape's bounding box, coordinates, the
  // oval in a shape's bounds, a polygon or a round rectangle.
  void CopyFrom(const VRegion& other);
  void CopyFrom(const VShape& rect);
  void CopyFrom(int32_t left, int32_t top, int32_t width, int32_t height);
  void CopyFrom(const VOval& oval);
  void CopyFrom(const VPolygon& polygon);
  void CopyFrom(const VRoundRect& rect);
  void Union(const VRegion& other);
  void Union(const VShape& rect);
  void Union(int32_t left, int32_t top, int32_t width, int32_t height);
  void Union(const VOval& oval);
  void Union(const VPolygon& polygon);
  void Union(const VRoundRect& rect);
  void Intersect(const VRegion& other);
  void Intersect(const VShape& rect);
  void Intersect(int32_t left, int32_t top, int32_t width, int32_t height);
  void Intersect(const VOval& oval);
  void Intersect(const VPolygon& polygon);
  void Intersect(const VRoundRect& rect);
  void Subtract(const VRegion& other);
  void Subtract(const VShape& rect);
  void Subtract(int32_t left, int32_t top, int32_t width, int32_t height);
  void Subtract(const VOval& oval);
  void Subtract(const VPolygon& polygon);
  void Subtract(const VRoundRect& rect);
  void ExclusiveOr(const VRegion& other);
  void ExclusiveOr(const VShape& rect);
  void ExclusiveOr(int32_t left, int32_t top, int32_t width, int32_t height);
  void ExclusiveOr(const VOval& oval);
  void ExclusiveOr(const VPolygon& polygon);
  void ExclusiveOr(const VRoundRect& rect);

  // adopt: the object takes the handle (freeing the region it owned); otherwise it copies the
  // outline into its own region.
  void SetHandle(HRGN region, bool adopt);
  // replace: the caller takes the returned region and the object gets a new empty one.
  HRGN DetachHandle(bool replace);
  HRGN GetHandle() const { return fRegion; }
  bool OwnsRegion() const { return fOwnsRegion != 0; }

  // A new relocatable handle in the region handle form, null without a region.
  TbHandle SaveToHandle() const;
  // Adopts the region of a handle in that form; a handle without the tag, or whose data is not
  // well formed or runs past its end, changes nothing. The handle stays the caller's.
  void LoadFromHandle(TbHandle handle);

 private:
  VRegion(HRGN region, bool owns, const VShape* bounds);
  static HRGN MakePolygonRegion(const VPolygon& polygon);  // winding fill of the listed points
  void Combine(HRGN operand, int mode);
  void CombineTemporary(HRGN operand, int mode);

  HRGN fRegion = nullptr;
  uint8_t fOwnsRegion = 1;
};
