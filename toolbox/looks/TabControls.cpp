// VI_Handler: the tab control that the Windows 2000, Windows 3.11 and Mac OS looks keep: a row of
// tabs on top of a framed body, the selected tab raised and joined to the body, two scroll arrows
// at the end of the row when not all tabs fit, the tab cut by them drawn with a zigzag edge.
#include <algorithm>

#include "platform/porting/TbGWorld.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbShapes.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/looks/IconRefServices.h"
#include "toolbox/looks/LookShapes.h"
#include "toolbox/looks/StartUpFlags.h"
#include "toolbox/looks/TabLayout.h"
#include "toolbox/looks/VIObj.h"
#include "toolbox/looks/VI_Handler.h"
#include "toolbox/looks/VI_TabInfoBlock.h"
#include "toolbox/system/UpdateRecords.h"

namespace {

// Colour table entries of the tab control.
constexpr int32_t kArrowColor = 10;
constexpr int32_t kFaceColor = 17;
constexpr int32_t kHighlightColor = 20;
constexpr int32_t kShadowColor = 21;
constexpr int32_t kDarkShadowColor = 22;
constexpr int32_t kLabelColor = 26;
constexpr int32_t kDisabledLabelColor = 29;

constexpr int16_t kArrowSize = 16;
// The two arrows take 32 pixels and 5 more stay free before them. In a strip ending at 200 the
// left arrow starts at 168 and the limit is 163, the same place where StripRegion cuts the row.
constexpr int16_t kArrowsRoom = 37;        // the last tab shown ends before the arrows
constexpr int16_t kScrolledEndRoom = 32;   // a row scrolled to its end leaves this before the strip's end

// Takes the current port for a window only after TbIsWindow confirms it; for another port nothing
// is invalidated.
void InvalidateInPort(const TbRect& rect) {
  auto* window = reinterpret_cast<TbWindowPtr>(TbGetPort());
  if (window && TbIsWindow(window)) InvalidateWindowRect(window, &rect);
}

// The object's drawing begun and its font applied for the time of a scope.
class ObjectFontScope {
 public:
  // The font is applied after drawing has begun, and the destructor ends the drawing on every way
  // out, which ClickTab with its several early returns relies on.
  explicit ObjectFontScope(VIObj& object) : fObject(object) {
    fObject.BeginDrawing(nullptr, 0);
    fObject.ApplyFont();
  }
  ~ObjectFontScope() { fObject.EndDrawing(true); }
  ObjectFontScope(const ObjectFontScope&) = delete;
  ObjectFontScope& operator=(const ObjectFontScope&) = delete;

 private:
  VIObj& fObject;
};

TbRect Grown(const TbRect& r, int16_t by) {
  return TbRect{int16_t(r.top - by), int16_t(r.left - by), int16_t(r.bottom + by), int16_t(r.right + by)};
}


}  // namespace

using tabs::BlockOf;
using tabs::ClipKeeper;
using tabs::IconWidth;
using tabs::IsVisibleTab;
using tabs::kZigzag;
using tabs::NeededLength;
using tabs::TabWidth;

// Works out the rectangles, the visible range and the arrows that hit testing and drawing then
// read from the block. Widths come from the port's current font, so the caller must have applied
// the object's font first, or clicks and drawing will disagree.
void VI_Handler::LayoutTabs(VIObj& object) {
  VI_TabInfoBlock* block = BlockOf(object);
  object.data.justification = 0;
  if (!block) return;
  TbFontInfo font;
  TbGetFontInfo(&font);
  int16_t line = int16_t(font.ascent + font.descent + font.leading);
  // The taller of text and icon sets the height: a text line of 13 with icons 16 high gives a line
  // of 18 and tabs 25 high.
  if (block->maxIconHeight + 2 > line) line = int16_t(block->maxIconHeight + 2);
  block->lineHeight = line;
  block->tabHeight = int16_t(line + 7);
  block->orientation = 0;
  int16_t fontNumber = 0, size = 0;
  uint8_t face = 0;
  TbGetPortText(TbGetPort(), &fontNumber, &size, &face);
  block->savedTextSize = size;
  // Starts by assuming that the row reaches its last tab; the two loops below lower this when it
  // does not. With no tabs it is -1, which keeps the loops over the visible range from running.
  block->lastVisible = int16_t(block->tabCount - 1);
  const TbRect& r = object.data.bounds;
  block->stripRect = TbRect{r.top, r.left, int16_t(r.top + block->tabHeight), r.right};
  block->bodyRect = TbRect{int16_t(r.top + block->tabHeight), r.left, r.bottom, r.right};
  const TbRect& strip = block->stripRect;
  const int32_t room = strip.right - strip.left;
  block->LockEntries();
  block->option = 0;
  int32_t needed = NeededLength(*block, false);
  // A row that fits as a whole goes back to its first tab. If it does not fit and iconCount equals
  // tabCount, the labels are dropped. Four tabs with icons of 16 and labels of 40 need 4 + 4 * 68
  // = 276 pixels; in a strip of 200 they change to icons only and need 4 + 4 * 24 = 100.
  if (block->firstVisible != 0 || needed > room) {
    if (needed < room) {
      block->firstVisible = 0;
    } else if (block->iconCount == block->tabCount) {
      needed = NeededLength(*block, true);
      block->option = 1;
      if (needed < room && block->firstVisible != 0) block->firstVisible = 0;
    }
  }
  bool overflow = false;
  // The 2 pixels leave room for the selected tab, which spreads 2 to either side. With the strip
  // at 0 and a width of 60, a first tab spans 2 to 62, or 0 to 64 when selected. Its bottom goes
  // one pixel below the strip, over the top line of the body.
  int16_t x = int16_t(strip.left + 2);
  for (int16_t i = block->firstVisible; i < block->tabCount; ++i) {
    VI_TabEntry& entry = *block->GetTab(i);
    int16_t width = TabWidth(entry, block->option != 0);
    if (entry.isSelected)
      entry.tabRect = TbRect{strip.top, int16_t(x - 2), int16_t(strip.bottom + 1), int16_t(x + width + 2)};
    else
      entry.tabRect = TbRect{int16_t(strip.top + 2), x, strip.bottom, int16_t(x + width)};
    x = int16_t(x + width);
    // The loop stops at the first tab that passes the strip's end. Tabs after it, and those before
    // firstVisible, keep the rectangles of an earlier layout, so only the visible range may be
    // relied on.
    if (entry.tabRect.right > strip.right) {
      block->lastVisible = i;
      overflow = true;
      break;
    }
  }
  // A scrolled row keeps its arrows even when the remaining tabs fit, since the left arrow is the
  // way back to the hidden ones.
  block->hasArrows = overflow || block->firstVisible != 0;
  if (block->hasArrows) {
    block->rightArrowRect = TbRect{strip.top, int16_t(strip.right - kArrowSize), int16_t(strip.top + kArrowSize),
                                   strip.right};
    block->leftArrowRect = block->rightArrowRect;
    TbOffsetRect(&block->leftArrowRect, -kArrowSize, 0);
    // The arrows take room from the row, so the range now ends at the first tab that crosses the
    // limit before them. That tab still counts as visible and is drawn cut off: with the limit at
    // 163, a tab ending at 170 becomes the last.
    for (int16_t i = block->firstVisible; i <= block->lastVisible; ++i) {
      if (block->GetTab(i)->tabRect.right > strip.right - kArrowsRoom) {
        block->lastVisible = i;
        break;
      }
    }
  }
  block->UnlockEntries();
  TbTextSize(block->savedTextSize);
}

// Leaves the index of a newly selected tab in the object's result, or -1 when the selection stays
// as it was: on a miss, a disabled tab, the tab already selected, or a click on an arrow, which
// only scrolls.
void VI_Handler::ClickTab(VIObj& object, TbPoint& point) {
  // Laid out in the object's font, as drawn: the rectangles invalidated are the ones drawn.
  const ObjectFontScope font(object);
  VI_TabInfoBlock* block = BlockOf(object);
  object.data.result = -1;
  if (!block || !block->entries) return;
  LayoutTabs(object);
  block->LockEntries();
  const int16_t previous = block->selected;
  object.data.result = previous;
  const TbRect& strip = block->stripRect;
  // The arrows are tested before the tabs because the rectangle of the cut tab can reach beneath
  // them.
  if (block->hasArrows && (TbPtInRect(point, &block->leftArrowRect) || TbPtInRect(point, &block->rightArrowRect))) {
    if (TbPtInRect(point, &block->leftArrowRect)) {
      block->ScrollLeft();
    } else if (block->lastVisible < block->tabCount - 1) {
      ++block->firstVisible;
    } else {
      // All tabs up to the last are laid out here, but the last may be cut. Leading tabs are
      // dropped and the others moved left until it ends 32 pixels before the strip's end. With the
      // end at 200, a last tab ending at 190 and a first tab 60 wide, one step brings it to 130.
      // The second condition leaves at least one tab in view.
      VI_TabEntry* last = block->GetTab(int16_t(block->tabCount - 1));
      while (last->tabRect.right > strip.right - kScrolledEndRoom && block->firstVisible < block->lastVisible) {
        int16_t shift = int16_t(block->GetTab(block->firstVisible)->tabRect.right -
                                block->GetTab(block->firstVisible)->tabRect.left);
        for (int16_t i = block->firstVisible; i < block->tabCount; ++i)
          TbOffsetRect(&block->GetTab(i)->tabRect, int16_t(-shift), 0);
        ++block->firstVisible;
      }
    }
    block->UnlockEntries();
    // One pixel more on each side also covers the selected tab's bottom row, which lies below the
    // strip.
    InvalidateInPort(Grown(strip, 1));
    object.data.result = -1;
    return;
  }
  int16_t found = -1;
  // The first match wins, so where the selected tab overlaps the tab before it, the click goes to
  // that earlier tab.
  for (int16_t i = block->firstVisible; i <= block->lastVisible && i < block->tabCount; ++i)
    if (TbPtInRect(point, &block->GetTab(i)->tabRect)) {
      found = i;
      break;
    }
  if (found >= 0 && !block->GetTab(found)->enabled) found = -1;
  if (found >= 0 && found != previous) {
    block->GetTab(found)->isSelected = 1;
    // The old index need not name a tab, so GetTab's answer is tested for null here and again
    // below.
    if (VI_TabEntry* old = block->GetTab(previous)) old->isSelected = 0;
  }
  block->UnlockEntries();
  if (found < 0 || found == previous || found > block->lastVisible) {
    object.data.result = -1;
    return;
  }
  // The old rectangle is read before the new layout shrinks that tab to its unselected size;
  // otherwise its raised edges would stay on screen. The new tab's rectangle is read after the
  // layout, when it has grown.
  TbRect oldRect = block->GetTab(previous) ? block->GetTab(previous)->tabRect : TbRect{};
  block->selected = found;
  LayoutTabs(object);
  InvalidateInPort(oldRect);
  InvalidateInPort(block->GetTab(found)->tabRect);
  object.data.result = found;
}

// Returns -1 and leaves out unchanged when no tab is hit. Disabled tabs are found too, unlike in
// ClickTab, and the selection does not change.
int16_t VI_Handler::FindTabAt(VIObj& object, TbPoint point, TbRect& out) {
  object.BeginDrawing(nullptr, 0);
  object.ApplyFont();
  LayoutTabs(object);
  int16_t found = -1;
  if (VI_TabInfoBlock* block = BlockOf(object)) {
    for (int16_t i = block->firstVisible; i <= block->lastVisible && i < block->tabCount; ++i)
      if (TbPtInRect(point, &block->GetTab(i)->tabRect)) {
        found = i;
        out = block->GetTab(i)->tabRect;
        break;
      }
  }
  object.EndDrawing(true);
  return found;
}

// The caller must dispose of the region, which is empty when the object has no tab block. The foot
// is one pixel lower when the selected tab is shown, to take in the row where it joins the body.
TbRegion* VI_Handler::BuildTabClip(VIObj& object) {
  VI_TabInfoBlock* block = BlockOf(object);
  if (!block) return TbNewRgn();
  const bool selectedShown = IsVisibleTab(*block, block->selected);
  const int16_t foot = selectedShown ? block->GetTab(block->selected)->tabRect.bottom : block->stripRect.bottom;
  return tabs::StripRegion(*block, foot, 0, 3);
}

void VI_Handler::DrawScrollArrowButton(const TbRect& r, int16_t direction, bool enabled) {
  SetBackColorFromTable(kFaceColor);
  TbEraseRect(&r);
  const int32_t l = r.left, t = r.top, rt = r.right, b = r.bottom;
  SetForeColorFromTable(kHighlightColor);
  DrawPath({{l + 1, b - 2}, {l + 1, t + 1}, {rt - 2, t + 1}});
  SetForeColorFromTable(kDarkShadowColor);
  DrawPath({{l, b - 1}, {rt - 1, b - 1}, {rt - 1, t}});
  SetForeColorFromTable(kShadowColor);
  DrawPath({{l + 1, b - 2}, {rt - 2, b - 2}, {rt - 2, t + 1}});
  if (enabled) {
    SetForeColorFromTable(kArrowColor);
    DrawSmallArrow(r, direction);
    return;
  }
  // A disabled arrow looks engraved: a highlight copy one pixel down and right, then the shadow
  // copy over it. The order matters, as the second covers the first where they overlap.
  TbRect shifted = r;
  TbOffsetRect(&shifted, 1, 1);
  SetForeColorFromTable(kHighlightColor);
  DrawSmallArrow(shifted, direction);
  SetForeColorFromTable(kShadowColor);
  DrawSmallArrow(r, direction);
}

// Draws the body frame, then the tabs, the torn edge and the arrows, each under its own clip. The
// object's font must already be applied, because the layout measures with it.
void VI_Handler::DrawTabControl(VIObj& object) {
  LayoutTabs(object);
  VI_TabInfoBlock* block = BlockOf(object);
  if (!block || !block->entries) return;
  ClipKeeper keeper;
  block->LockEntries();
  // The selected tab reaches one pixel into the body, so cutting it out of the clip leaves a gap
  // in the frame's top line, and tab and body look like one surface.
  tabs::ClipOutCurrentTab(*block, keeper.kept());
  const TbRect& body = block->bodyRect;
  const int32_t l = body.left, t = body.top, r = body.right, b = body.bottom;
  SetForeColorFromTable(kHighlightColor);
  DrawPath({{l, b - 1}, {l, t}, {r - 2, t}});
  SetForeColorFromTable(kShadowColor);
  DrawPath({{r - 2, t + 1}, {r - 2, b - 2}, {l + 1, b - 2}});
  SetForeColorFromTable(kDarkShadowColor);
  DrawPath({{r - 1, t}, {r - 1, b - 1}, {l, b - 1}});
  // The full clip must be back before BuildTabClip, which intersects its region with the port's
  // clip; otherwise the selected tab would be missing from the row.
  TbSetClip(keeper.kept());
  TbRegion* row = BuildTabClip(object);
  TbSetClip(row);
  for (int16_t i = block->firstVisible; i <= block->lastVisible && i < block->tabCount; ++i) {
    VI_TabEntry& entry = *block->GetTab(i);
    tabs::ClipToTab(*block, i, row);
    const TbRect& tr = entry.tabRect;
    // The sides of the selected tab are drawn 2 pixels longer so that they reach the body; the
    // clip of the tab trims what goes too far.
    const int32_t k = entry.isSelected ? 2 : 0;
    SetForeColorFromTable(kHighlightColor);
    DrawPath({{tr.left, tr.bottom + k}, {tr.left, tr.top + 2}, {tr.left + 2, tr.top}, {tr.right - 3, tr.top}});
    SetForeColorFromTable(kShadowColor);
    DrawPath({{tr.right - 2, tr.bottom + k}, {tr.right - 2, tr.top + 2}});
    SetForeColorFromTable(kDarkShadowColor);
    DrawPath({{tr.right - 1, tr.bottom + k}, {tr.right - 1, tr.top + 2}, {tr.right - 2, tr.top + 1}});
    // The insets of 4 left and right use up the 8 pixels of padding in TabWidth, so an unselected
    // tab 60 wide keeps 52 for icon, gap and label.
    TbRect content{int16_t(tr.top + 2), int16_t(tr.left + 4), int16_t(tr.bottom - 3), int16_t(tr.right - 4)};
    const int16_t labelLeft = tabs::DrawTabIcon(entry, content);
    if (!block->option) {
      SetForeColorFromTable(entry.enabled ? kLabelColor : kDisabledLabelColor);
      tabs::DrawTabTitle(entry, content, labelLeft);
    }
    TbSetClip(row);
  }
  if (block->hasArrows && block->lastVisible >= 0) {
    const TbRect& cut = block->GetTab(block->lastVisible)->tabRect;
    const int32_t arrowLeft = block->leftArrowRect.left;
    // The tab is torn only if it passes the line where the row is cut. With the left arrow at 168
    // the cut is at 163, and the two shaded trails run just inside it at 162 and 161, the second
    // one pixel lower.
    if (cut.right > arrowLeft - 5) {
      for (int pass = 0; pass < 2; ++pass) {
        SetForeColorFromTable(pass == 0 ? kDarkShadowColor : kShadowColor);
        tabs::DrawTornTrail(cut, arrowLeft - (pass == 0 ? 6 : 7), 0, pass, 3);
      }
    }
  }
  TbDisposeRgn(row);
  TbSetClip(keeper.kept());
  block->UnlockEntries();
  // The arrows lie outside the row's region, so they are drawn only after the kept clip is back.
  if (block->hasArrows) {
    DrawScrollArrowButton(block->rightArrowRect, kArrowRight, true);
    DrawScrollArrowButton(block->leftArrowRect, kArrowLeft, true);
  }
}

// Draws the tabs and body as plain lines in one colour and leaves the arrows to the caller, who
// learns from the result whether they are needed. The qualified call uses this class's layout even
// if a derived class has its own.
bool VI_Handler::DrawTabOutlines(VIObj& object) {
  VI_Handler::LayoutTabs(object);
  VI_TabInfoBlock* block = BlockOf(object);
  if (!block || !block->entries) return false;
  ClipKeeper keeper;
  block->LockEntries();
  tabs::ClipOutCurrentTab(*block, keeper.kept());
  SetForeColorFromTable(kArrowColor);
  TbFrameRect(&block->bodyRect);
  TbSetClip(keeper.kept());
  TbRegion* row = BuildTabClip(object);
  const bool firstSelected = block->selected == 0;
  for (int16_t i = block->firstVisible; i <= block->lastVisible && i < block->tabCount; ++i) {
    VI_TabEntry& entry = *block->GetTab(i);
    tabs::ClipToTab(*block, i, row);
    const TbRect& tr = entry.tabRect;
    const int32_t s = entry.isSelected ? 1 : 0;
    // The left side goes 4 pixels below a selected first tab, 2 below another selected tab and
    // none below the rest; the right side adds 2 for a selected tab.
    const int32_t leftFoot = tr.bottom + 2 * s + (entry.isSelected && firstSelected ? 2 : 0);
    SetForeColorFromTable(kArrowColor);
    DrawPath({{tr.left, leftFoot}, {tr.left, tr.top + 2}, {tr.left + 2, tr.top}, {tr.right - 4, tr.top},
              {tr.right - 2, tr.top + 2}});
    DrawPath({{tr.right - 2 + s, tr.bottom + 2 * s}, {tr.right - 2 + s, tr.top + 2}});
    const TbRect content{int16_t(tr.top + 2), int16_t(tr.left + 4), int16_t(tr.bottom - 3), int16_t(tr.right - 4)};
    const int16_t labelLeft = tabs::DrawTabIcon(entry, content);
    if (!block->option) {
      SetForeColorFromTable(kLabelColor);
      tabs::DrawTabTitle(entry, content, labelLeft);
    }
  }
  // The loop leaves the clip of the last tab it drew, and the torn edge needs the whole row.
  TbSetClip(row);
  if (block->hasArrows && block->lastVisible >= 0) {
    const TbRect& cut = block->GetTab(block->lastVisible)->tabRect;
    const int32_t arrowLeft = block->leftArrowRect.left;
    if (cut.right > arrowLeft - 5) {
      SetForeColorFromTable(kArrowColor);
      // The trail zigzags one pixel either side, starting to the left.
      tabs::DrawTornTrail(cut, arrowLeft - 6, 3, 0, 2);
    }
  }
  TbDisposeRgn(row);
  TbSetClip(keeper.kept());
  block->UnlockEntries();
  return block->hasArrows != 0;
}
