/*
 * Both conversions go through a list of rectangles: one fills a region data block from Cairo's
 * rectangles, the other turns such a block back into Cairo's.
 */
#include "platform/porting/TbRegionGdi.h"

#include <vector>

#include "platform/host/HostRegions.h"
#include "platform/porting/TbRegionInternal.h"

HRGN TbRegionToHRGN(const TbRegion* rgn, int32_t dx, int32_t dy) {
  if (!rgn) return nullptr;
  int n = cairo_region_num_rectangles(rgn->r);
  std::vector<uint8_t> data(sizeof(RGNDATAHEADER) + size_t(n) * sizeof(RECT));
  RGNDATAHEADER header{sizeof(RGNDATAHEADER), RDH_RECTANGLES, uint32_t(n), uint32_t(n * sizeof(RECT)), {0, 0, 0, 0}};
  auto* rects = reinterpret_cast<RECT*>(data.data() + sizeof header);
  for (int i = 0; i < n; ++i) {
    cairo_rectangle_int_t c;
    cairo_region_get_rectangle(rgn->r, i, &c);
    // Cairo keeps a width and height, RECT an exclusive right and bottom: x 10 and width 5 with dx
    // 3 give left 13 and right 18.
    rects[i] = RECT{c.x + dx, c.y + dy, c.x + c.width + dx, c.y + c.height + dy};
  }
  std::copy(reinterpret_cast<const uint8_t*>(&header), reinterpret_cast<const uint8_t*>(&header) + sizeof header,
            data.begin());
  return ExtCreateRegion(nullptr, uint32_t(data.size()), data.data());
}

void TbRegionFromHRGN(HRGN source, TbRegion* rgn) {
  if (!rgn || !source) return;
  // The call without a buffer only asks for the size; zero, or a second answer of another size,
  // leaves the region as it was.
  uint32_t size = GetRegionData(source, 0, nullptr);
  std::vector<uint8_t> data(size);
  if (!size || GetRegionData(source, size, data.data()) != size) return;
  RGNDATAHEADER header;
  std::copy(data.begin(), data.begin() + sizeof header, reinterpret_cast<uint8_t*>(&header));
  std::vector<cairo_rectangle_int_t> rects;
  for (uint32_t i = 0; i < header.nCount; ++i) {
    RECT r;
    std::copy(data.begin() + sizeof header + i * sizeof(RECT), data.begin() + sizeof header + (i + 1) * sizeof(RECT),
              reinterpret_cast<uint8_t*>(&r));
    rects.push_back(cairo_rectangle_int_t{r.left, r.top, r.right - r.left, r.bottom - r.top});
  }
  // The old Cairo region goes only after the new rectangles have been read, so the early returns
  // above never leave a destroyed one behind.
  cairo_region_destroy(rgn->r);
  rgn->r = rects.empty() ? cairo_region_create() : cairo_region_create_rectangles(rects.data(), int(rects.size()));
}
