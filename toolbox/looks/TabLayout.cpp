// The measures of tabs that the looks' tab controls share: the block of a tab control, the natural
// width of a tab and of the whole row, which tabs are shown, and a kept clip.
#include "toolbox/looks/TabLayout.h"

#include <algorithm>

#include "platform/porting/TbGWorld.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbShapes.h"
#include "toolbox/looks/IconRefServices.h"
#include "toolbox/looks/LookShapes.h"
#include "toolbox/looks/StartUpFlags.h"
#include "toolbox/looks/VIObj.h"

namespace tabs {

namespace {

constexpr int16_t kTabPadding = 8;
constexpr int16_t kIconLabelGap = 4;

// The first byte of a label is its length, so 0 means no text. The width depends on the font now
// set in the port.
int16_t LabelWidth(const VI_TabEntry& entry) {
  if (entry.label[0] == 0) return 0;
  return int16_t(TbStringWidth(entry.label) + (gSystemVersion10 ? 2 : 0));
}

}  // namespace

VI_TabInfoBlock* BlockOf(VIObj& object) {
  // The untyped items pointer may be read as a tab block only for this look kind, so callers must
  // allow for null.
  return object.data.lookKind == kLookTabControl ? static_cast<VI_TabInfoBlock*>(object.data.items) : nullptr;
}

int16_t IconWidth(const VI_TabEntry& entry) {
  // The sizes start at 0, so an icon for which no size is filled in takes no room.
  int16_t height = 0, width = 0;
  GetIconRefSize(entry.icon, &height, &width);
  return width;
}

int16_t TabWidth(const VI_TabEntry& entry, bool iconsOnly) {
  int16_t label = iconsOnly ? int16_t(0) : LabelWidth(entry);
  int16_t icon = IconWidth(entry);
  // The gap counts only between an icon and a label. An icon of 16 and a label of 40 give 8 + 16 +
  // 40 + 4 = 68; the icon alone gives 24, the label alone 48.
  return int16_t(kTabPadding + icon + label + (label > 0 && icon > 0 ? kIconLabelGap : 0));
}

int32_t NeededLength(VI_TabInfoBlock& block, bool iconsOnly) {
  // The 4 pixels are the 2 that a selected tab needs at each end. Hidden tabs are counted too, so
  // LayoutTabs can tell whether the whole row would fit: three tabs 68 wide need 208, or 206 with
  // the one-pixel overlaps.
  int32_t needed = 4;
  for (int16_t i = 0; i < block.tabCount; ++i) needed += TabWidth(*block.GetTab(i), iconsOnly);
  if (gSystemVersion10) needed -= block.tabCount - 1;
  return needed;
}

bool IsVisibleTab(const VI_TabInfoBlock& block, int16_t index) {
  // Both ranges are tested, so a selection of -1 or an empty row gives false and callers can use
  // the index with GetTab.
  return index >= block.firstVisible && index <= block.lastVisible && index >= 0 && index < block.tabCount;
}

void ClipOutCurrentTab(VI_TabInfoBlock& block, TbRegion* kept) {
  // With the selected tab out of view the port's clip stays as it is, and the body's top line is
  // drawn unbroken.
  if (!IsVisibleTab(block, block.selected)) return;
  TbRegion* clip = TbNewRgn();
  TbRegion* tab = TbNewRgn();
  TbRectRgn(tab, &block.GetTab(block.selected)->tabRect);
  TbDiffRgn(kept, tab, clip);
  TbSetClip(clip);
  TbDisposeRgn(tab);
  TbDisposeRgn(clip);
}

void ClipToTab(VI_TabInfoBlock& block, int16_t i, TbRegion* row) {
  TbRect area = block.GetTab(i)->tabRect;
  // The strip shared with a selected neighbour belongs to that neighbour, whichever is drawn
  // first. If the selected tab spans 60 to 128 and the next begins at 126, the next is clipped to
  // start at 128.
  if (i > 0 && block.GetTab(int16_t(i - 1))->isSelected) area.left = block.GetTab(int16_t(i - 1))->tabRect.right;
  if (i + 1 < block.tabCount && block.GetTab(int16_t(i + 1))->isSelected)
    area.right = block.GetTab(int16_t(i + 1))->tabRect.left;
  TbRegion* clip = TbNewRgn();
  TbRectRgn(clip, &area);
  TbSectRgn(clip, row, clip);
  TbSetClip(clip);
  TbDisposeRgn(clip);
}

int16_t DrawTabIcon(const VI_TabEntry& entry, const TbRect& content) {
  if (entry.icon == 0) return content.left;
  DrawIconRef(entry.icon, content, entry.enabled != 0, entry.enabled == 0);
  const int16_t width = IconWidth(entry);
  // The title starts 2 pixels after the icon, 18 into the content for an icon of 16. TabWidth
  // reserves 4, so 2 remain at the right.
  return width > 0 ? int16_t(content.left + width + 2) : content.left;
}

void DrawTabTitle(const VI_TabEntry& entry, const TbRect& content, int16_t left) {
  TbFontInfo font;
  TbGetFontInfo(&font);
  // This mode draws the letters without clearing the background behind them. Afterwards the mode
  // is set to copying, not to whatever it was before.
  TbTextMode(kTbSrcOr);
  const int32_t height = content.bottom - content.top;
  // Half the spare height goes above the text: a content height of 20 with ascent 11, descent 3
  // and no leading puts the baseline 11 + 3 = 14 below the top.
  TbMoveTo(left, int16_t(content.top + font.ascent + (height - font.ascent - font.descent - font.leading) / 2));
  TbDrawString(entry.label);
  TbTextMode(kTbSrcCopy);
}

void DrawTornTrail(const TbRect& cut, int32_t x, int32_t first, int32_t drop, int32_t segment) {
  int32_t step = 0;
  // For a tab from 2 to 25 with no drop, the segments start at 2, 5, 8 and so on to 20, moved by
  // 0, 1, 0, -1 in turn; the last is cut to one pixel.
  for (int32_t y = cut.top + drop; y < cut.bottom - 4; y += 3, ++step) {
    const int32_t k = x + kZigzag[(step + first) % 4];
    DrawLineBetween(k, y, k, std::min<int32_t>(y + segment - 1, cut.bottom - 5));
  }
}

// The caller owns the region returned. It depends on the port's clip at the time of the call, so
// any narrower clip must be lifted first.
TbRegion* StripRegion(VI_TabInfoBlock& block, int16_t foot, int32_t first, int32_t segment) {
  TbRegion* region = TbNewRgn();
  const TbRect& strip = block.stripRect;
  const bool selectedShown = IsVisibleTab(block, block.selected);
  if (!block.hasArrows) {
    TbRectRgn(region, &strip);
    if (selectedShown) {
      TbRegion* tab = TbNewRgn();
      TbRectRgn(tab, &block.GetTab(block.selected)->tabRect);
      // The strip alone would cut off the selected tab's lowest row, which lies beneath it.
      TbUnionRgn(region, tab, region);
      TbDisposeRgn(tab);
    }
  } else {
    const int32_t x = block.leftArrowRect.left - 5;
    // The outline is only recorded: down the zigzag, along the bottom to foot, up the left side
    // and back. Framing the polygon while a region is open then turns it into the region without
    // marking the screen.
    TbHidePen();
    TbPolygon* polygon = TbOpenPoly();
    int32_t step = 0;
    for (int32_t y = strip.top; y < strip.bottom; y += 3, ++step) {
      const int32_t c = kZigzag[(step + first) % 4];
      TbMoveTo(int16_t(x + c), int16_t(y));
      TbLineTo(int16_t(x + c), int16_t(std::min<int32_t>(y + segment, strip.bottom) - 1));
    }
    TbLineTo(int16_t(x + kZigzag[(step + first) % 4]), strip.bottom);
    TbLineTo(strip.left, foot);
    TbLineTo(strip.left, strip.top);
    TbLineTo(int16_t(x), strip.top);
    TbClosePoly();
    TbShowPen();
    TbOpenRgn();
    TbFramePoly(polygon);
    TbCloseRgn(region);
    TbKillPoly(polygon);
  }
  TbRegion* clip = TbNewRgn();
  TbGetClip(clip);
  TbSectRgn(region, clip, region);
  TbDisposeRgn(clip);
  return region;
}

}  // namespace tabs
