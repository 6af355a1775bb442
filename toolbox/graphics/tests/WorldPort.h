// WorldPort: a 32-bit offscreen world of the porting layer made the current port and erased white,
// for the tests of code that draws in the current port; it reads back what that code drew.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/host/HostBitmaps.h"
#include "platform/porting/TbGWorld.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"

class WorldPort {
 public:
  WorldPort(int16_t width, int16_t height) : fWidth(width), fHeight(height) {
    TbRect bounds{0, 0, height, width};
    TbNewGWorld(&fWorld, 32, &bounds, nullptr, nullptr, 0);
    fPrevious = TbGetPort();
    if (!fWorld) return;
    TbSetGWorld(&fWorld->port, nullptr);
    TbBackColor(kTbWhiteColor);
    TbForeColor(kTbBlackColor);
    TbEraseRect(&bounds);
  }
  ~WorldPort() {
    TbSetPort(fPrevious);
    if (fWorld) TbDisposeGWorld(fWorld);
  }
  WorldPort(const WorldPort&) = delete;
  WorldPort& operator=(const WorldPort&) = delete;

  TbPort* port() { return fWorld ? &fWorld->port : nullptr; }

  // 0x00RRGGBB.
  uint32_t At(int x, int y) const {
    GdiFlush();
    auto* map = reinterpret_cast<TbPixMap*>(*TbGetGWorldPixMap(fWorld));
    return reinterpret_cast<const uint32_t*>(map->baseAddr + y * (map->rowBytes & 0x3FFF))[x] & 0xFFFFFF;
  }

  int Count(uint32_t color) const {
    int n = 0;
    for (int y = 0; y < fHeight; ++y)
      for (int x = 0; x < fWidth; ++x) n += At(x, y) == color;
    return n;
  }

  // Non-white pixels: left, top, right, bottom (right and bottom outside); all 0 when none.
  TbRect Inked() const {
    int l = fWidth, t = fHeight, r = 0, b = 0;
    for (int y = 0; y < fHeight; ++y)
      for (int x = 0; x < fWidth; ++x)
        if (At(x, y) != 0xFFFFFF) {
          l = std::min(l, x), t = std::min(t, y), r = std::max(r, x + 1), b = std::max(b, y + 1);
        }
    if (r == 0) return TbRect{0, 0, 0, 0};
    return TbRect{int16_t(t), int16_t(l), int16_t(b), int16_t(r)};
  }

  std::string Picture() const {
    std::string s;
    for (int y = 0; y < fHeight; ++y) {
      for (int x = 0; x < fWidth; ++x) s += At(x, y) == 0xFFFFFF ? '.' : '#';
      s += '\n';
    }
    return s;
  }

 private:
  TbGWorldPtr fWorld = nullptr;
  TbPort* fPrevious = nullptr;
  int16_t fWidth;
  int16_t fHeight;
};
