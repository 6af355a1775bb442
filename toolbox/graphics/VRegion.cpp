/*
 * Wraps a GDI region as a shape and caches its bounds in the fields inherited from VShape.
 * Position, emptiness and local hit tests work from those cached bounds, while point and rectangle
 * tests ask the region itself. Code that changes the region must therefore refresh the bounds or
 * set them to match. The ownership flag decides whether the destructor deletes the region.
 */
#include "toolbox/graphics/VRegion.h"

#include <cstring>

#include "toolbox/graphics/GraphicsCodes.h"
#include "platform/host/HostGdiObjects.h"
#include "platform/host/HostRegions.h"
#include "toolbox/values/VMemoryMgr.h"
#include "toolbox/graphics/VPolygon.h"

namespace {

HRGN EmptyRegion() { return CreateRectRgn(0, 0, 0, 0); }

}  // namespace

// Given a shape, the bounds are copied from it and the region is not asked; otherwise they come
// from the region's box.
VRegion::VRegion(HRGN region, bool owns, const VShape* bounds) : fRegion(region), fOwnsRegion(owns ? 1 : 0) {
  if (bounds) {
    fLeft = bounds->GetLeft();
    fTop = bounds->GetTop();
    fWidth = bounds->GetWidth();
    fHeight = bounds->GetHeight();
  } else {
    UpdateBounds();
  }
}

VRegion::VRegion() : VRegion(EmptyRegion(), true, nullptr) {}

VRegion::VRegion(int32_t left, int32_t top, int32_t width, int32_t height)
    : VRegion(CreateRectRgn(left, top, left + width, top + height), true, nullptr) {}

// CombineRgn needs an existing destination region, so an empty one is made first. The copy owns
// its region even when the source only borrows one.
VRegion::VRegion(const VRegion& other) : VShape(), fRegion(EmptyRegion()) {
  CombineRgn(fRegion, other.fRegion, nullptr, RGN_COPY);
  UpdateBounds();
}

// The source gives up both handle and ownership, so its destructor cannot delete the region now
// held here.
VRegion::VRegion(VRegion&& other) noexcept : VShape(other), fRegion(other.fRegion), fOwnsRegion(other.fOwnsRegion) {
  other.fRegion = nullptr;
  other.fOwnsRegion = 0;
}

VRegion::~VRegion() {
  if (fOwnsRegion && fRegion) DeleteObject(fRegion);
}

VRegion VRegion::VRegionFromRect(int32_t left, int32_t top, int32_t width, int32_t height) {
  return VRegion(left, top, width, height);
}

VRegion VRegion::VRegionFromShape(const VShape& shape) {
  return VRegion(CreateRectRgn(shape.GetLeft(), shape.GetTop(), shape.GetRight(), shape.GetBottom()), true, &shape);
}

VRegion VRegion::VRegionFromOval(const VShape& shape) {
  return VRegion(CreateEllipticRgn(shape.GetLeft(), shape.GetTop(), shape.GetRight(), shape.GetBottom()), true,
                 &shape);
}

VRegion VRegion::VRegionFromRoundRect(const VRoundRect& r) {
  return VRegion(CreateRoundRectRgn(r.GetLeft(), r.GetTop(), r.GetRight(), r.GetBottom(), r.GetCornerWidth(),
                                    r.GetCornerHeight()),
                 true, &r);
}

// The points are handed to GDI as a POINT array, so the block stays locked during the call. A
// block that was already locked is left locked for whoever locked it. Without points the result is
// null.
HRGN VRegion::MakePolygonRegion(const VPolygon& polygon) {
  TbHandle points = polygon.GetPoints();
  if (!points) return nullptr;
  VMemoryMgr* memory = ManagerOrDefault(nullptr);
  bool locked = memory->IsBlockLocked(points);
  const char* data = memory->LockBlock(points);
  HRGN rgn = CreatePolygonRgn(reinterpret_cast<const POINT*>(data), polygon.GetCount(), WINDING);
  if (!locked) memory->UnlockBlock(points);
  return rgn;
}

VRegion VRegion::VRegionFromPolygon(const VPolygon& polygon) {
  return VRegion(MakePolygonRegion(polygon), true, &polygon);
}

VRegion VRegion::VRegionFromRegion(const VRegion& region) { return VRegion(region); }

VRegion VRegion::VRegionFromHandle(HRGN region, bool owns) { return VRegion(region, owns, nullptr); }

// Must be called after a borrowed region is changed from outside, as the cached bounds do not
// follow by themselves. A null region gives all zeros.
void VRegion::UpdateBounds() {
  RECT box{0, 0, 0, 0};
  if (fRegion) GetRgnBox(fRegion, &box);
  fLeft = box.left;
  fTop = box.top;
  fWidth = box.right - box.left;
  fHeight = box.bottom - box.top;
}

// OffsetRgn takes a distance, so it runs before the old position is overwritten: moving from left
// 10 to 25 shifts the region by 15.
void VRegion::SetPosition(int32_t left, int32_t top) {
  if (fRegion) OffsetRgn(fRegion, left - fLeft, top - fTop);
  fLeft = left;
  fTop = top;
}

void VRegion::SetSize(int32_t, int32_t) {}

bool VRegion::ContainsPoint(const VPoint& p) const { return fRegion && PtInRegion(fRegion, p.GetX(), p.GetY()); }

// The point counts from the top left of the bounds: with fLeft 100, a local x of 5 tests 105 in
// the region.
bool VRegion::ContainsLocalPoint(const VPoint& p) const {
  return fRegion && PtInRegion(fRegion, p.GetX() + fLeft, p.GetY() + fTop);
}

void VRegion::Inset(int32_t, int32_t) {}

bool VRegion::Intersects(const VShape& o) const {
  RECT r{o.GetLeft(), o.GetTop(), o.GetRight(), o.GetBottom()};
  return fRegion && RectInRegion(fRegion, &r);
}

void VRegion::SetEmpty() {
  if (fOwnsRegion) {
    if (fRegion) DeleteObject(fRegion);
    fRegion = EmptyRegion();
  } else if (fRegion) {
    SetRectRgn(fRegion, 0, 0, 0, 0);
  }
  fLeft = fTop = fWidth = fHeight = 0;
}

bool VRegion::IsEmpty() const { return fWidth == 0 && fHeight == 0; }

// Adopting the handle already held must not delete it, hence the comparison. Without adoption a
// borrowed region is overwritten in place, which its owner sees, and an object with no region
// copies nothing.
void VRegion::SetHandle(HRGN region, bool adopt) {
  if (adopt) {
    if (fOwnsRegion && fRegion && fRegion != region) DeleteObject(fRegion);
    fRegion = region;
    fOwnsRegion = 1;
  } else if (fRegion) {
    CombineRgn(fRegion, region, nullptr, RGN_COPY);
  }
  UpdateBounds();
}

// Without replace the object keeps the handle and its ownership flag, so an owned region is still
// deleted with the object.
HRGN VRegion::DetachHandle(bool replace) {
  HRGN old = fRegion;
  if (replace) {
    fRegion = EmptyRegion();
    fOwnsRegion = 1;
    UpdateBounds();
  }
  return old;
}

TbHandle VRegion::SaveToHandle() const {
  if (!fRegion) return nullptr;
  // The first call only asks for the size. A single rectangle needs 48 bytes (a 32-byte header and
  // one 16-byte RECT), so with the tag the block has 52.
  uint32_t size = GetRegionData(fRegion, 0, nullptr);
  VMemoryMgr* memory = ManagerOrDefault(nullptr);
  TbHandle handle = memory->NewBlock(int32_t(size + 4), 0);
  if (!handle) return nullptr;
  char* data = memory->LockBlock(handle);
  uint32_t tag = kRegionHandleTag;
  std::memcpy(data, &tag, 4);
  GetRegionData(fRegion, size, data + 4);
  memory->UnlockBlock(handle);
  return handle;
}

void VRegion::LoadFromHandle(TbHandle handle) {
  if (!handle) return;
  VMemoryMgr* memory = ManagerOrDefault(nullptr);
  int32_t size = memory->GetBlockSize(handle);
  bool locked = memory->IsBlockLocked(handle);
  const char* data = memory->LockBlock(handle);
  // The tag stays 0 when the block is shorter than 4 bytes, so the comparison below fails and size
  // - 4 is never used as a negative length.
  uint32_t tag = 0;
  if (data && size >= 4) std::memcpy(&tag, data, 4);
  // The data is checked against the handle's size before a region is made of it.
  HRGN region = tag == kRegionHandleTag ? ExtCreateRegion(nullptr, uint32_t(size - 4), data + 4) : nullptr;
  if (!locked) memory->UnlockBlock(handle);
  // ExtCreateRegion has built a separate region, so the block could be unlocked before this; the
  // object now owns the new region and frees one it owned before.
  if (region) SetHandle(region, true);
}
