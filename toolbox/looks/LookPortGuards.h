// LookPortGuards: what the form looks' drawings keep and put back in the current port, each for
// one scope: the pen, the pen with the fore and back colours, the clip (kept as it is or narrowed
// to a rectangle); and the small words they draw with: a standard pattern, a colour written as
// 0xRRGGBB, a rectangle grown on every side.
#pragma once

#include <cstdint>

#include "platform/porting/TbPatterns.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbRegion.h"
#include "platform/porting/TbShapes.h"
#include "toolbox/graphics/ToolboxColors.h"

class PenKeeper {
 public:
  PenKeeper() { TbGetPenState(&fPen); }
  ~PenKeeper() { TbSetPenState(&fPen); }
  PenKeeper(const PenKeeper&) = delete;
  PenKeeper& operator=(const PenKeeper&) = delete;

 private:
  TbPenState fPen{};
};

class PenAndColors {
 public:
  PenAndColors() {
    TbGetPenState(&fPen);
    SavePortColors(&fColors);
  }
  ~PenAndColors() {
    TbSetPenState(&fPen);
    RestorePortColors(fColors);
  }
  PenAndColors(const PenAndColors&) = delete;
  PenAndColors& operator=(const PenAndColors&) = delete;

 private:
  TbPenState fPen{};
  SavedPortColors fColors{};
};

// The clip narrowed to the rectangle (within what it was), put back when the scope ends.
class ClipTo {
 public:
  explicit ClipTo(const TbRect& rect) : fKept(TbNewRgn()) {
    TbGetClip(fKept);
    TbRegion* narrowed = TbNewRgn();
    TbRectRgn(narrowed, &rect);
    TbSectRgn(narrowed, fKept, narrowed);
    TbSetClip(narrowed);
    TbDisposeRgn(narrowed);
  }
  ~ClipTo() {
    TbSetClip(fKept);
    TbDisposeRgn(fKept);
  }
  ClipTo(const ClipTo&) = delete;
  ClipTo& operator=(const ClipTo&) = delete;

 private:
  TbRegion* fKept;
};

inline const uint8_t* StandardPattern(int which) { return TbStandardPatterns()[which].pat; }

inline TbRGBColor HexColor(uint32_t rgb) {
  return TbRGBColor{uint16_t(((rgb >> 16) & 0xFF) * 257), uint16_t(((rgb >> 8) & 0xFF) * 257),
                    uint16_t((rgb & 0xFF) * 257)};
}

inline void ForeHex(uint32_t rgb) {
  const TbRGBColor c = HexColor(rgb);
  TbRGBForeColor(&c);
}

inline void BackHex(uint32_t rgb) {
  const TbRGBColor c = HexColor(rgb);
  TbRGBBackColor(&c);
}

inline TbRect GrownRect(const TbRect& r, int16_t by) {
  return TbRect{int16_t(r.top - by), int16_t(r.left - by), int16_t(r.bottom + by), int16_t(r.right + by)};
}
