/*
 * Implements the GDI region calls on Cairo regions, each held by a registered GdiRegion object.
 * Creation turns a box, a shape's spans or saved rectangles into a Cairo region and hands it to
 * Adopt, which makes the handle. The other calls check their handles with Usable first, then query
 * the Cairo region, move it or replace it. Those that answer a region kind derive it from the
 * number of rectangles, and GetRegionData writes the header and rectangle list that
 * ExtCreateRegion reads back.
 */
#include "platform/host/HostRegions.h"

#include <algorithm>
#include <cstring>

#include "platform/host/HostGdiInternal.h"
#include "platform/host/HostSpans.h"

namespace {

// Regions lie within the plane Windows draws on (27 bits each way), so that their sizes and sums
// stay in range whatever coordinates a caller or a file gives.
constexpr int32_t kPlane = 1 << 27;

// Clamps before it subtracts: each edge then lies within 2^27 of zero, so a width is at most 2^28
// and fits in an int. Edges given in reverse are swapped, so left 10 and right 4 become x 4, width
// 6. A box wholly beyond the plane collapses to zero width or height.
cairo_rectangle_int_t Normalised(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  left = std::clamp(left, -kPlane, kPlane);
  top = std::clamp(top, -kPlane, kPlane);
  right = std::clamp(right, -kPlane, kPlane);
  bottom = std::clamp(bottom, -kPlane, kPlane);
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  return cairo_rectangle_int_t{left, top, right - left, bottom - top};
}

// Takes ownership of the Cairo region: it ends up in the new object, or is destroyed here when
// Cairo reports an error, so callers never free it themselves.
HRGN Adopt(cairo_region_t* region) {
  if (cairo_region_status(region) != CAIRO_STATUS_SUCCESS) {
    cairo_region_destroy(region);
    return nullptr;
  }
  auto* rgn = new GdiRegion;
  rgn->region = region;
  GdiRegisterObject(rgn);
  return rgn;
}

// A box without area becomes a valid empty region, not a failure, so the caller still gets a
// handle.
cairo_region_t* RectRegion(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  cairo_rectangle_int_t r = Normalised(left, top, right, bottom);
  return r.width && r.height ? cairo_region_create_rectangle(&r) : cairo_region_create();
}

int Complexity(const cairo_region_t* region) {
  int n = cairo_region_num_rectangles(region);
  return n == 0 ? NULLREGION : n == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// The order matters: the handle must be known as a live object before its kind is read, since a
// stale handle may point at freed memory.
bool Usable(HRGN rgn) { return rgn && GdiIsLiveObject(rgn) && rgn->kind == GdiKind::kRegion; }

}  // namespace

// The object owns its Cairo region, so code that puts another in its place must destroy the old
// one first.
GdiRegion::~GdiRegion() { cairo_region_destroy(region); }

HRGN CreateRectRgn(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  return Adopt(RectRegion(left, top, right, bottom));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
  return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

HRGN CreateEllipticRgn(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  // The full int32 range of rows leaves the shape uncut; the InRows form does the work for both.
  return CreateEllipticRgnInRows(left, top, right, bottom, INT32_MIN, INT32_MAX);
}

HRGN CreateEllipticRgnInRows(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t firstRow,
                             int32_t endRow) {
  HostSpans spans;
  HostEllipseSpans(left, top, right, bottom, &spans, HostRows{firstRow, endRow});
  return Adopt(HostRegionFromSpans(spans));
}

HRGN CreateEllipticRgnIndirect(const RECT* rect) {
  return rect ? CreateEllipticRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

HRGN CreateRoundRectRgn(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t cornerWidth,
                        int32_t cornerHeight) {
  return CreateRoundRectRgnInRows(left, top, right, bottom, cornerWidth, cornerHeight, INT32_MIN, INT32_MAX);
}

HRGN CreateRoundRectRgnInRows(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t cornerWidth,
                              int32_t cornerHeight, int32_t firstRow, int32_t endRow) {
  HostSpans spans;
  HostRoundRectSpans(left, top, right, bottom, cornerWidth, cornerHeight, &spans, HostRows{firstRow, endRow});
  return Adopt(HostRegionFromSpans(spans));
}

HRGN CreatePolygonRgn(const POINT* points, int count, int mode) {
  return CreatePolygonRgnInRows(points, count, mode, INT32_MIN, INT32_MAX);
}

HRGN CreatePolygonRgnInRows(const POINT* points, int count, int mode, int32_t firstRow, int32_t endRow) {
  // A count of zero is let through and goes to the span builder; only a null array or a negative
  // count is refused here.
  if (!points || count < 0) return nullptr;
  HostSpans spans;
  HostPolygonSpans(points, count, mode, &spans, HostRows{firstRow, endRow});
  return Adopt(HostRegionFromSpans(spans));
}

// Replaces the contents behind the handle, so the handle itself stays valid for whoever holds it.
bool SetRectRgn(HRGN rgn, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (!Usable(rgn)) return false;
  cairo_region_destroy(rgn->region);
  rgn->region = RectRegion(left, top, right, bottom);
  return true;
}

int CombineRgn(HRGN destination, HRGN a, HRGN b, int mode) {
  // RGN_COPY never looks at b, which may then be null or stale.
  if (!Usable(destination) || !Usable(a) || (mode != RGN_COPY && !Usable(b))) return RGN_ERROR;
  // Working on a copy lets destination be the same region as a or b, and leaves destination
  // untouched when the operation fails.
  cairo_region_t* result = cairo_region_copy(a->region);
  cairo_status_t status = CAIRO_STATUS_SUCCESS;
  switch (mode) {
    case RGN_AND: status = cairo_region_intersect(result, b->region); break;
    case RGN_OR: status = cairo_region_union(result, b->region); break;
    case RGN_XOR: status = cairo_region_xor(result, b->region); break;
    case RGN_DIFF: status = cairo_region_subtract(result, b->region); break;
    case RGN_COPY: break;
    // An unknown mode is turned into an error status so that it takes the same path as a Cairo
    // failure, which frees the copy.
    default: status = CAIRO_STATUS_INVALID_INDEX; break;
  }
  if (status != CAIRO_STATUS_SUCCESS || cairo_region_status(result) != CAIRO_STATUS_SUCCESS) {
    cairo_region_destroy(result);
    return RGN_ERROR;
  }
  cairo_region_destroy(destination->region);
  destination->region = result;
  return Complexity(result);
}

int OffsetRgn(HRGN rgn, int32_t dx, int32_t dy) {
  if (!Usable(rgn)) return RGN_ERROR;
  cairo_region_translate(rgn->region, dx, dy);
  return Complexity(rgn->region);
}

int GetRgnBox(HRGN rgn, RECT* box) {
  if (!Usable(rgn) || !box) return RGN_ERROR;
  if (cairo_region_is_empty(rgn->region)) {
    *box = RECT{0, 0, 0, 0};
    return NULLREGION;
  }
  cairo_rectangle_int_t e;
  cairo_region_get_extents(rgn->region, &e);
  *box = RECT{e.x, e.y, e.x + e.width, e.y + e.height};
  return Complexity(rgn->region);
}

bool PtInRegion(HRGN rgn, int32_t x, int32_t y) {
  return Usable(rgn) && cairo_region_contains_point(rgn->region, x, y);
}

bool RectInRegion(HRGN rgn, const RECT* rect) {
  if (!Usable(rgn) || !rect) return false;
  cairo_rectangle_int_t r = Normalised(rect->left, rect->top, rect->right, rect->bottom);
  if (!r.width || !r.height) return false;
  // A partial overlap counts as well as full containment. Edges are half-open, so the box 0, 0,
  // 10, 10 meets a region starting at 9, 9 but not one starting at 10, 10.
  return cairo_region_contains_rectangle(rgn->region, &r) != CAIRO_REGION_OVERLAP_OUT;
}

// An unusable handle equals nothing, not even itself.
bool EqualRgn(HRGN a, HRGN b) { return Usable(a) && Usable(b) && cairo_region_equal(a->region, b->region); }

uint32_t GetRegionData(HRGN rgn, uint32_t size, void* data) {
  if (!Usable(rgn)) return 0;
  int n = cairo_region_num_rectangles(rgn->region);
  uint32_t needed = uint32_t(sizeof(RGNDATAHEADER) + n * sizeof(RECT));
  // A null buffer asks for the size: the header plus one RECT for each rectangle. A buffer that is
  // too small gets 0 and nothing is written.
  if (!data) return needed;
  if (size < needed) return 0;
  RGNDATAHEADER header{};
  header.dwSize = sizeof(RGNDATAHEADER);
  header.iType = RDH_RECTANGLES;
  header.nCount = uint32_t(n);
  header.nRgnSize = uint32_t(n * sizeof(RECT));
  GetRgnBox(rgn, &header.rcBound);
  auto* out = static_cast<uint8_t*>(data);
  std::memcpy(out, &header, sizeof header);
  for (int i = 0; i < n; ++i) {
    cairo_rectangle_int_t c;
    cairo_region_get_rectangle(rgn->region, i, &c);
    RECT r{c.x, c.y, c.x + c.width, c.y + c.height};
    // Copied bytewise, as the caller's buffer need not be aligned for a RECT.
    std::memcpy(out + sizeof header + i * sizeof(RECT), &r, sizeof r);
  }
  // Success answers the size the caller passed, which can be more than the bytes written.
  return size;
}

HRGN ExtCreateRegion(const void*, uint32_t size, const void* data) {
  if (!data || size < sizeof(RGNDATAHEADER)) return nullptr;
  RGNDATAHEADER header;
  std::memcpy(&header, data, sizeof header);
  if (header.dwSize != sizeof(RGNDATAHEADER) || header.iType != RDH_RECTANGLES) return nullptr;
  // The count is checked by division, because multiplying a huge nCount by the RECT size could
  // wrap round. The subtraction cannot go below zero, since size was checked against the header
  // above.
  if (header.nCount > (size - sizeof header) / sizeof(RECT)) return nullptr;
  std::vector<cairo_rectangle_int_t> rects;
  rects.reserve(header.nCount);
  const auto* in = static_cast<const uint8_t*>(data) + sizeof header;
  for (uint32_t i = 0; i < header.nCount; ++i) {
    RECT r;
    std::memcpy(&r, in + i * sizeof(RECT), sizeof r);
    cairo_rectangle_int_t c = Normalised(r.left, r.top, r.right, r.bottom);
    // Rectangles without area are dropped; when none remain, the result is an empty region and not
    // a null handle.
    if (c.width && c.height) rects.push_back(c);
  }
  return Adopt(rects.empty() ? cairo_region_create()
                             : cairo_region_create_rectangles(rects.data(), int(rects.size())));
}
