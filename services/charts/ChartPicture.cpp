/*
 * Draws a chart into a temporary 32-bit offscreen port, copies the result into a plain pixel array
 * and, for a picture, wraps that array in a handle. MakeChartPicture goes through DrawChartPixels,
 * so both give the same page at the same size.
 */
#include "services/charts/ChartPicture.h"

#include <cstring>
#include <memory>

#include "platform/porting/TbGWorld.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbPorts.h"
#include "services/charts/ChartDrawing.h"
#include "toolbox/graphics/ImageDecoders.h"
#include "toolbox/graphics/PictureImport.h"
#include "toolbox/graphics/VPictData.h"

bool DrawChartPixels(ChartRecord& chart, const ChartPlot* only, std::vector<uint32_t>* pixels, int32_t* width,
                     int32_t* height) {
  // Both sides must be positive: a rectangle 200 wide and 0 high takes the default width as well
  // as the default height.
  const bool sized = chart.areaRect.right > chart.areaRect.left && chart.areaRect.bottom > chart.areaRect.top;
  const int16_t w = sized ? int16_t(chart.areaRect.right - chart.areaRect.left) : kChartDefaultWidth;
  const int16_t h = sized ? int16_t(chart.areaRect.bottom - chart.areaRect.top) : kChartDefaultHeight;
  TbRect bounds{0, 0, h, w};
  TbGWorldPtr world = nullptr;
  if (TbNewGWorld(&world, 32, &bounds, nullptr, nullptr, 0) != 0 || !world) return false;
  TbPort* savedPort = nullptr;
  void* savedDevice = nullptr;
  TbGetGWorld(&savedPort, &savedDevice);
  TbSetGWorld(&world->port, nullptr);
  if (only) {
    // The cut to one plot is made on a copy, so the caller's chart keeps its full plot list.
    ChartRecord one = chart;
    one.plots.assign(1, *only);
    DrawChart(one, bounds);
  } else {
    DrawChart(chart, bounds);
  }
  TbSetGWorld(savedPort, savedDevice);
  const auto* map = reinterpret_cast<const TbPixMap*>(*TbGetGWorldPixMap(world));
  // The top two bits of rowBytes are flags, not length: 0x84B0 masks to 0x04B0, 1200 bytes for 300
  // pixels. Rows are stepped by this figure because they may be padded beyond w * 4.
  const int32_t rowBytes = map->rowBytes & 0x3FFF;
  pixels->assign(size_t(w) * size_t(h), 0);
  for (int32_t y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const uint8_t*>(map->baseAddr) + size_t(y) * size_t(rowBytes);
    for (int32_t x = 0; x < w; ++x) {
      const uint8_t* px = row + size_t(x) * 4;  // blue, green, red, unused
      (*pixels)[size_t(y) * size_t(w) + size_t(x)] = (uint32_t(px[2]) << 16) | (uint32_t(px[1]) << 8) | px[0];
    }
  }
  TbDisposeGWorld(world);
  *width = w;
  *height = h;
  return true;
}

TbHandle MakeChartPicture(ChartRecord& chart, const ChartPlot* only) {
  DecodedImage image;
  if (!DrawChartPixels(chart, only, &image.pixels, &image.width, &image.height)) return nullptr;
  std::unique_ptr<VPictData> picture(PictureFromPixels(image));
  if (!picture || !picture->GetHandle()) return nullptr;
  TbHandle source = picture->GetHandle();
  const int32_t size = TbGetHandleSize(source);
  // The source handle comes from a VPictData that is destroyed on return, so the caller gets a
  // separate handle, null when the allocation fails.
  TbHandle copy = TbNewHandle(size);
  if (copy && size > 0) std::memcpy(*copy, *source, size_t(size));
  return copy;
}
