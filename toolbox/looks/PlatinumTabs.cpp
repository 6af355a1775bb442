// VI_Handler_Platinum: tab controls: the tabs always along the top of a framed pane, each a
// rounded tab with an icon and a title, the selected one white-edged and joined to the pane, the
// others greyed; when they do not fit, a torn edge and two scroll buttons at the strip's end.
#include <algorithm>

#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbRegion.h"
#include "platform/porting/TbShapes.h"
#include "toolbox/graphics/ToolboxColors.h"
#include "toolbox/looks/IconRefServices.h"
#include "toolbox/looks/LookPortGuards.h"
#include "toolbox/looks/LookShapes.h"
#include "toolbox/looks/StartUpFlags.h"
#include "toolbox/looks/TabLayout.h"
#include "toolbox/looks/VIObj.h"
#include "toolbox/looks/VI_Handler_Platinum.h"

namespace {

constexpr int16_t kScrollButtonSize = 16;
// Two buttons of 16 pixels and a gap of 5. DrawTabControl uses the same limit when it tests
// against the left button's edge less 5, so change them together.
constexpr int16_t kScrollButtonsRoom = 37;
// Entry numbers for the look's colour table. The negative codes used for the pane and tab edges go
// through LookColor instead.
constexpr int32_t kLabelEntry = 26;
constexpr int32_t kFaceEntry = 17;
constexpr int32_t kHighlightEntry = 20;
constexpr int32_t kShadowEntry = 21;
constexpr int32_t kDarkShadowEntry = 22;
constexpr int32_t kArrowEntry = 10;

// A solid triangle of 4 rows or columns centred in the rectangle (kArrowUp ...).
void DrawPlatinumArrowGlyph(const TbRect& r, int16_t direction) {
  // The four lines are 7, 5, 3 and 1 pixels long, so the glyph ends in a single-pixel tip. Any
  // direction other than up, down or right is drawn as left.
  const int32_t h = r.left + (r.right - r.left) / 2, v = r.top + (r.bottom - r.top) / 2;
  for (int32_t i = 0; i < 4; ++i) {
    switch (direction) {
      case kArrowUp: DrawLineBetween(h - 4 + i, v + 1 - i, h + 2 - i, v + 1 - i); break;
      case kArrowDown: DrawLineBetween(h - 4 + i, v - 2 + i, h + 2 - i, v - 2 + i); break;
      case kArrowRight: DrawLineBetween(h - 2 + i, v - 4 + i, h - 2 + i, v + 2 - i); break;
      default: DrawLineBetween(h + 1 - i, v - 4 + i, h + 1 - i, v + 2 - i); break;
    }
  }
}

void DrawPlatinumScrollButton(VI_Handler& look, const TbRect& Q, int16_t direction, bool enabled) {
  // Erasing paints with the background colour, so the face colour has to be set there. It isn't
  // put back here; DrawTabControl restores the port's colours after both buttons.
  look.SetBackColorFromTable(kFaceEntry);
  TbEraseRect(&Q);
  look.SetForeColorFromTable(kHighlightEntry);
  DrawPath({{Q.left + 1, Q.bottom - 2}, {Q.left + 1, Q.top + 1}, {Q.right - 2, Q.top + 1}});
  look.SetForeColorFromTable(kDarkShadowEntry);
  DrawPath({{Q.left, Q.bottom - 1}, {Q.right - 1, Q.bottom - 1}, {Q.right - 1, Q.top}});
  // Drawn after the highlight because the two paths share their end corners, which must come out
  // in shadow.
  look.SetForeColorFromTable(kShadowEntry);
  DrawPath({{Q.left + 1, Q.bottom - 2}, {Q.right - 2, Q.bottom - 2}, {Q.right - 2, Q.top + 1}});
  if (enabled) {
    look.SetForeColorFromTable(kArrowEntry);
    DrawPlatinumArrowGlyph(Q, direction);
    return;
  }
  // A disabled arrow looks engraved: a light copy one pixel down and right, then the
  // shadow-coloured one on top.
  TbRect shifted = Q;
  TbOffsetRect(&shifted, 1, 1);
  look.SetForeColorFromTable(kHighlightEntry);
  DrawPlatinumArrowGlyph(shifted, direction);
  look.SetForeColorFromTable(kShadowEntry);
  DrawPlatinumArrowGlyph(Q, direction);
}

// The region the tabs draw into: the strip, its right edge torn short of the scroll buttons when they
// overflow. The caller disposes of it.
TbRegion* GetPlatinumTabClip(VI_TabInfoBlock& block) { return tabs::StripRegion(block, block.stripRect.bottom, 3, 2); }

// When the look has no colour for the code, the current foreground colour stays in use.
void LookColor(VI_Handler& look, int32_t code) {
  TbRGBColor c;
  if (look.GetLookColor(code, c)) TbRGBForeColor(&c);
}

}  // namespace

// Sets the strip, the pane, each visible tab's rectangle and the scroll buttons from the object's
// bounds and the port's current font. It may also move firstVisible back to 0, so a layout can
// change the scroll position.
void VI_Handler_Platinum::LayoutTabs(VIObj& object) {
  object.data.justification = 0;
  VI_TabInfoBlock* block = tabs::BlockOf(object);
  if (!block) return;
  block->orientation = 0;
  int16_t fontNumber = 0, size = 0;
  uint8_t face = 0;
  TbGetPortText(TbGetPort(), &fontNumber, &size, &face);
  block->savedTextSize = size;
  block->option = 0;
  TbFontInfo font;
  TbGetFontInfo(&font);
  // The taller of a text line and the icon with two spare pixels. With a 12-pixel text line and
  // 16-pixel icons it is 18, h is 26 and the strip is 28 high.
  const int16_t line = int16_t(std::max<int32_t>(font.ascent + font.descent + font.leading, block->maxIconHeight + 2));
  const int16_t h = int16_t(line + 8);
  block->lineHeight = line;
  block->tabHeight = int16_t(h + 2);
  const TbRect& B = object.data.bounds;
  block->stripRect = TbRect{B.top, B.left, int16_t(B.top + h + 2), B.right};
  block->bodyRect = TbRect{int16_t(B.top + h + 2), B.left, B.bottom, B.right};
  // Assumes that all tabs fit; the two loops below lower it where they don't.
  block->lastVisible = int16_t(block->tabCount - 1);
  const TbRect& S = block->stripRect;
  const int32_t u = S.right - S.left;
  // The entries stay locked while they are measured and placed, as the loop holds references into
  // them.
  block->LockEntries();
  int32_t total = tabs::NeededLength(*block, false) - 4;
  // Entered when the tabs are too long or the strip is already scrolled. If everything would now
  // fit, for instance after the control was widened, the strip goes back to its first tab and
  // keeps its titles.
  if (block->firstVisible != 0 || u < total + 4) {
    if (total + 4 < u) {
      block->firstVisible = 0;
    } else {
      // With an icon on every tab, the length is measured again with the flag that TabWidth later
      // gets from option; if that fits, scrolling is undone.
      if (block->iconCount == block->tabCount) {
        total = tabs::NeededLength(*block, true) - 4;
        if (total + 4 < u && block->firstVisible != 0) block->firstVisible = 0;
      }
      // Nonzero option changes how TabWidth measures below and makes DrawTabControl leave out the
      // titles.
      block->option = 1;
    }
  }
  const int16_t overlap = gSystemVersion10 ? 1 : 0;
  bool passed = false;
  int32_t x = S.left + 2;
  for (int16_t i = block->firstVisible; i < block->tabCount; ++i) {
    VI_TabEntry& entry = *block->GetTab(i);
    const int32_t width = tabs::TabWidth(entry, block->option != 0);
    entry.tabRect = TbRect{S.top, int16_t(x), S.bottom, int16_t(x + width)};
    x += width - overlap;
    // The first tab past the strip's end is still given a rectangle and counts as visible; the
    // ones after it keep whatever rectangle they had.
    if (entry.tabRect.right > S.right) {
      block->lastVisible = i;
      passed = true;
      break;
    }
  }
  // A scrolled strip keeps its buttons even when the remaining tabs fit, or there would be no way
  // back.
  block->hasArrows = passed || block->firstVisible != 0;
  if (block->hasArrows) {
    block->rightArrowRect =
        TbRect{S.top, int16_t(S.right - kScrollButtonSize), int16_t(S.top + kScrollButtonSize), S.right};
    block->leftArrowRect = block->rightArrowRect;
    TbOffsetRect(&block->leftArrowRect, -kScrollButtonSize, 0);
    // The buttons take room of their own, so the cut may move to an earlier tab. In a strip from 0
    // to 200, tabs 90 wide without overlap end at 92, 182 and 272: the first loop stops at the
    // third, but 182 is past 163, so the second becomes the last.
    for (int16_t i = block->firstVisible; i <= block->lastVisible; ++i)
      if (block->GetTab(i)->tabRect.right > S.right - kScrollButtonsRoom) {
        block->lastVisible = i;
        break;
      }
  }
  block->UnlockEntries();
  TbTextSize(block->savedTextSize);
}

void VI_Handler_Platinum::DrawTabControl(VIObj& object) {
  // Every draw lays out first, so the rectangles match the current bounds and font.
  LayoutTabs(object);
  VI_TabInfoBlock* block = tabs::BlockOf(object);
  if (!block || !block->entries) return;
  tabs::ClipKeeper keeper;
  SavedPortColors colors;
  SavePortColors(&colors);
  block->LockEntries();
  const TbRect& P = block->bodyRect;
  // The selected tab is cut out of the clip while the pane is framed, so the pane's top edge stays
  // open beneath it and the two look joined.
  tabs::ClipOutCurrentTab(*block, keeper.kept());
  LookColor(*this, -1);
  // The four edges stop one pixel short of each corner, which rounds the frame slightly.
  DrawLineBetween(P.left, P.top + 1, P.left, P.bottom - 2);
  DrawLineBetween(P.left + 1, P.bottom - 1, P.right - 2, P.bottom - 1);
  DrawLineBetween(P.left + 1, P.top, P.right - 2, P.top);
  DrawLineBetween(P.right - 1, P.bottom - 2, P.right - 1, P.top + 1);
  LookColor(*this, -6);
  DrawPath({{P.left + 1, P.bottom - 2}, {P.left + 1, P.top + 1}, {P.right - 2, P.top + 1}});
  LookColor(*this, -3);
  DrawPath({{P.right - 2, P.top + 1}, {P.right - 2, P.bottom - 2}, {P.left + 2, P.bottom - 2}});
  // The full clip returns before the tabs are drawn, as the selected one lies in the area just cut
  // out.
  TbSetClip(keeper.kept());
  TbRegion* row = GetPlatinumTabClip(*block);
  for (int16_t i = block->firstVisible; i <= block->lastVisible && i < block->tabCount; ++i) {
    VI_TabEntry& entry = *block->GetTab(i);
    const TbRect& R = entry.tabRect;
    tabs::ClipToTab(*block, i, row);
    // The selected tab's side edges run two pixels further down, across the pane's border lines;
    // the others end at the strip's bottom.
    const int32_t s = entry.isSelected ? 1 : 0;
    if (!s) {
      BackHex(0xCCCCCC);
      const TbRect ground{int16_t(R.top + 2), int16_t(R.left + 2), R.bottom, int16_t(R.right - 1)};
      TbEraseRect(&ground);
    }
    LookColor(*this, -1);
    DrawPath({{R.left, R.bottom + 2 * s}, {R.left, R.top + 2}, {R.left + 2, R.top}, {R.right - 3, R.top},
              {R.right - 1, R.top + 2}, {R.right - 1, R.bottom + 2 * s}});
    LookColor(*this, s ? -4 : -5);
    DrawPath({{R.left + 1, R.bottom + 2 * s}, {R.left + 1, R.top + 2}, {R.left + 2, R.top + 2}, {R.left + 2, R.top + 1},
              {R.right - 3, R.top + 1}});
    LookColor(*this, -3);
    DrawLineBetween(R.right - 2, R.top + 2, R.right - 2, R.bottom + 2 * s);
    TbRect content = R;
    TbInsetRect(&content, 4, 4);
    const int16_t labelLeft = tabs::DrawTabIcon(entry, content);
    if (!block->option) {
      SetForeColorFromTable(kLabelEntry);
      tabs::DrawTabTitle(entry, content, labelLeft);
    }
  }
  TbSetClip(row);
  if (block->hasArrows && block->lastVisible >= 0) {
    // The torn edge is drawn only when the last tab reaches into the room kept for the buttons.
    // Two lines mark it, the dark one six pixels before the left button and the lighter one a
    // pixel further left.
    const TbRect& cut = block->GetTab(block->lastVisible)->tabRect;
    const int32_t arrowLeft = block->leftArrowRect.left;
    if (cut.right > arrowLeft - 5) {
      for (int pass = 0; pass < 2; ++pass) {
        SetForeColorFromTable(pass == 0 ? kDarkShadowEntry : kShadowEntry);
        tabs::DrawTornTrail(cut, arrowLeft - 6 - pass, 3, 0, 2);
      }
    }
  }
  // The region came from GetPlatinumTabClip and belongs to this method; nothing uses it after
  // this.
  TbDisposeRgn(row);
  TbSetClip(keeper.kept());
  block->UnlockEntries();
  // The buttons are drawn under the restored clip because the strip's region stops short of them.
  if (block->hasArrows) {
    DrawPlatinumScrollButton(*this, block->rightArrowRect, kArrowRight, true);
    DrawPlatinumScrollButton(*this, block->leftArrowRect, kArrowLeft, true);
  }
  RestorePortColors(colors);
}
