// AIcon: a colour icon of the window framework named by its id, taken from the program-wide icon
// list (one use while the object lives, given back when it goes) with its prepared bitmap:
// measured, drawn plain, selected or dimmed, and hit-tested against its mask. Without the icon it
// measures 0 by 0 and draws nothing.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

class VCachedBitmap;

class AIcon {
 public:
  AIcon(int16_t number, int16_t state);
  AIcon(const AIcon&) = delete;
  AIcon& operator=(const AIcon&) = delete;
  ~AIcon();

  // The icon list's data, while the object lives.
  TbHandle GetData() const { return fData; }
  // A copy of the data, the caller's; null without the icon.
  TbHandle DetachData();
  void GetSize(int16_t* height, int16_t* width) const;
  // centre: the icon at its own size in the middle of the rectangle.
  void Draw(const TbRect& rect, bool selected, bool centre) const;
  // Whether the point falls on a set pixel of the icon's mask placed at the rectangle's corner.
  bool HitTest(TbPoint point, const TbRect& rect) const;

 private:
  TbRect Placed(const TbRect& rect, bool centre) const;

  int16_t fNumber;
  int16_t fState;
  TbHandle fData = nullptr;
  VCachedBitmap* fBitmap = nullptr;
};
