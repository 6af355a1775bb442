// TabLayout: what the tab controls of the looks share: the tab block of an object, the widths a
// layout starts from (a tab's label, icon and padding; the whole row, less the overlaps on systems
// whose tabs overlap by a pixel), the visible range, and a clip kept and put back.
#pragma once

#include <cstdint>

#include "platform/porting/TbPorts.h"
#include "platform/porting/TbRegion.h"
#include "toolbox/looks/VI_TabInfoBlock.h"

class VIObj;

namespace tabs {

// The zigzag of a cut tab's edge, one step every 3 pixels.
constexpr int32_t kZigzag[] = {0, 1, 0, -1};

VI_TabInfoBlock* BlockOf(VIObj& object);  // null unless the object is a tab control
int16_t IconWidth(const VI_TabEntry& entry);
int16_t TabWidth(const VI_TabEntry& entry, bool iconsOnly);
int32_t NeededLength(VI_TabInfoBlock& block, bool iconsOnly);
bool IsVisibleTab(const VI_TabInfoBlock& block, int16_t index);

// Keeps the clip of the port and puts it back.
class ClipKeeper {
 public:
  ClipKeeper() : fClip(TbNewRgn()) { TbGetClip(fClip); }
  ~ClipKeeper() {
    TbSetClip(fClip);
    TbDisposeRgn(fClip);
  }
  ClipKeeper(const ClipKeeper&) = delete;
  ClipKeeper& operator=(const ClipKeeper&) = delete;
  TbRegion* kept() const { return fClip; }

 private:
  TbRegion* fClip;
};

}  // namespace tabs
