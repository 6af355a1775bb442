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

// The clip for drawing the pane: the kept clip less the current tab, when that tab is shown.
void ClipOutCurrentTab(VI_TabInfoBlock& block, TbRegion* kept);
// The clip for drawing tab index: its rectangle, from the previous tab's right edge and to the
// next one's left edge when that neighbour is the selected one, within the row's region.
void ClipToTab(VI_TabInfoBlock& block, int16_t index, TbRegion* row);
// The tab's icon at the content's top-left; answers where its title starts.
int16_t DrawTabIcon(const VI_TabEntry& entry, const TbRect& content);
// The title from left, its baseline centred in the content, in the port's fore colour.
void DrawTabTitle(const VI_TabEntry& entry, const TbRect& content, int16_t left);
// The region the tabs draw into, within the port's clip: the strip joined with the current tab
// when it is shown; when the strip overflows, the strip cut before the scroll buttons by a zigzag
// of `segment`-pixel steps starting at step `first`, its bottom-left corner at foot.
TbRegion* StripRegion(VI_TabInfoBlock& block, int16_t foot, int32_t first, int32_t segment);
// The torn edge of a cut tab: a segment of `segment` pixels every 3 down x + the zigzag, starting
// at step `first` of it, from the tab's top (moved down by `drop`) to 5 pixels above its bottom.
void DrawTornTrail(const TbRect& cut, int32_t x, int32_t first, int32_t drop, int32_t segment);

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
