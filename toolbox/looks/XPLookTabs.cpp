// VI_Handler_XP: tab controls with the theme's tabs and pane, laid out with the theme's content
// margins. Unthemed, the base's layout and drawing serve; either way the tabs run along the top.
#include <algorithm>

#include "platform/porting/TbEvents.h"
#include "platform/porting/TbPortContext.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbShapes.h"
#include "toolbox/looks/IconRefServices.h"
#include "toolbox/looks/VIObj.h"
#include "toolbox/looks/VI_Handler_XP.h"
#include "toolbox/looks/VI_TabInfoBlock.h"

namespace {

constexpr int16_t kArrowSize = 16;
// Width at the strip's right end measured against the last visible tab when arrows are shown: two
// arrows of 16 pixels and 5 more.
constexpr int16_t kArrowsRoom = 37;
constexpr int16_t kIconLabelGap = 4;
constexpr int16_t kJustifyCentre = 11;
// Left, right, top and bottom, in the order of MARGINS; used when the theme reports four zeros.
constexpr MARGINS kDefaultMargins{4, 4, 3, 1};

// The items pointer is taken for a tab block only when the object is a tab control. The result can
// be null, so callers test it before use.
VI_TabInfoBlock* BlockOf(VIObj& object) {
  return object.data.lookKind == kLookTabControl ? static_cast<VI_TabInfoBlock*>(object.data.items) : nullptr;
}

int16_t IconWidth(const VI_TabEntry& entry) {
  int16_t h = 0, w = 0;
  GetIconRefSize(entry.icon, &h, &w);
  return w;
}

}  // namespace

// The result goes into the tab block: line and tab heights, strip and body rectangles, the visible
// range with its tab rectangles, and the arrows. Labels are measured in the port's current font,
// so the caller must have set it. DrawTabControl runs this before each themed drawing and reads
// its results from the block.
void VI_Handler_XP::LayoutTabs(VIObj& object) {
  if (!IsThemed()) {
    VI_Handler::LayoutTabs(object);
    return;
  }
  VI_TabInfoBlock* block = BlockOf(object);
  object.data.justification = 0;
  if (!block) return;
  MARGINS m{};
  {
    ThemeClassScope scope(fTheme, kThemeTabClass);
    TbPortContext context;
    fTheme.GetThemeMargins(context.dc(), TABP_TABITEM, TIS_NORMAL, TMT_CONTENTMARGINS, nullptr, &m);
  }
  if (m.cxLeftWidth == 0 && m.cxRightWidth == 0 && m.cyTopHeight == 0 && m.cyBottomHeight == 0) m = kDefaultMargins;
  int16_t font = 0, size = 0;
  uint8_t face = 0;
  TbGetPortText(TbGetPort(), &font, &size, &face);
  block->savedTextSize = size;
  block->orientation = 0;
  TbFontInfo info;
  TbGetFontInfo(&info);
  // A line holds the taller of the largest icon plus 2 pixels and the font's own line. An icon of
  // 16 against a font line of 15 gives 18, and the default margins of 3 and 1 make the tab 22
  // high.
  const int16_t line = int16_t(std::max<int32_t>(block->maxIconHeight + 2, info.ascent + info.descent + info.leading));
  block->lineHeight = line;
  block->tabHeight = int16_t(line + m.cyTopHeight + m.cyBottomHeight);
  const TbRect& r = object.data.bounds;
  // The strip is 2 pixels higher than a tab, which is the room the selected tab rises into.
  block->stripRect = TbRect{r.top, r.left, int16_t(r.top + block->tabHeight + 2), r.right};
  block->bodyRect = TbRect{block->stripRect.bottom, r.left, r.bottom, r.right};
  const TbRect& band = block->stripRect;
  const int32_t room = band.right - band.left;
  // The entries stay locked while references to them are in use; no path returns before
  // UnlockEntries.
  block->LockEntries();
  // Labels carry their length in the first byte. A label of 40 with an icon of 16 and margins of 4
  // and 4 takes 40 + 16 + 4 + 8 = 68 pixels; with icons only, the label and the gap go and 24
  // remain.
  auto width = [&](const VI_TabEntry& e, bool iconsOnly) {
    int16_t labelWidth = 0, labelHeight = 0;
    if (!iconsOnly && e.label[0]) MeasureText(e.label + 1, e.label[0], &labelWidth, &labelHeight, 0, 0, false, nullptr);
    const int16_t icon = IconWidth(e);
    return int32_t(labelWidth + icon + (labelWidth > 0 && icon > 0 ? kIconLabelGap : 0) + m.cxLeftWidth +
                   m.cxRightWidth);
  };
  auto needed = [&](bool iconsOnly) {
    // The 4 pixels are the 2 before the first tab and the 2 by which a selected last tab reaches
    // out on the right.
    int32_t sum = 4;
    for (int16_t i = 0; i < block->tabCount; ++i) sum += width(*block->GetTab(i), iconsOnly);
    return sum;
  };
  block->option = 0;
  const int32_t all = needed(false);
  // A scrolled strip returns to its first tab once all labels fit with room to spare. If they do
  // not fit but the icon count equals the tab count, option 1 drops the labels of the whole strip,
  // and DrawTabControl then draws icons alone. Otherwise firstVisible stands and the strip
  // scrolls.
  if (!(block->firstVisible == 0 && all <= room)) {
    if (all < room) {
      block->firstVisible = 0;
    } else if (block->iconCount == block->tabCount) {
      block->option = 1;
      if (needed(true) < room) block->firstVisible = 0;
    }
  }
  block->lastVisible = int16_t(block->tabCount - 1);
  bool overflow = false;
  int32_t x = band.left + 2;
  for (int16_t i = block->firstVisible; i < block->tabCount; ++i) {
    VI_TabEntry& e = *block->GetTab(i);
    const int32_t w = width(e, block->option != 0);
    // The selected tab is 2 pixels wider on both sides, 2 higher, and reaches 1 pixel into the
    // body to join the pane. With x 22 and w 68 it spans 20 to 92 instead of 22 to 90. x advances
    // by w in both cases, so selecting a tab does not shift its neighbours.
    if (e.isSelected)
      e.tabRect = TbRect{int16_t(band.bottom - block->tabHeight - 2), int16_t(x - 2), int16_t(band.bottom + 1),
                         int16_t(x + w + 2)};
    else
      e.tabRect = TbRect{int16_t(band.bottom - block->tabHeight), int16_t(x), band.bottom, int16_t(x + w)};
    x += w;
    // The tab that crosses the right edge still counts as visible, and layout stops with it.
    if (e.tabRect.right > band.right) {
      block->lastVisible = i;
      overflow = true;
      break;
    }
  }
  // A strip scrolled away from its first tab needs the arrows even when the remaining tabs fit, or
  // there would be no way back.
  block->hasArrows = overflow || block->firstVisible != 0;
  if (block->hasArrows) {
    block->rightArrowRect = TbRect{band.top, int16_t(band.right - kArrowSize), int16_t(band.top + kArrowSize), band.right};
    block->leftArrowRect = block->rightArrowRect;
    TbOffsetRect(&block->leftArrowRect, -kArrowSize, 0);
    // The arrows take room that the first pass did not reckon with, so the range ends at the first
    // tab reaching into it: with the strip's right at 300 the limit is 263, and a tab ending at
    // 270 becomes the last.
    for (int16_t i = block->firstVisible; i <= block->lastVisible; ++i)
      if (block->GetTab(i)->tabRect.right > band.right - kArrowsRoom) {
        block->lastVisible = i;
        break;
      }
  }
  block->UnlockEntries();
  TbTextSize(block->savedTextSize);
}

// Layout comes first, then the pane, then the tabs from left to right under their own clips, and
// last the scroll arrows.
void VI_Handler_XP::DrawTabControl(VIObj& object) {
  if (!IsThemed()) {
    VI_Handler::DrawTabControl(object);
    return;
  }
  LayoutTabs(object);
  VI_TabInfoBlock* block = BlockOf(object);
  if (!block || !block->entries) return;
  MARGINS m{};
  int16_t hot = -1;
  {
    ThemeClassScope scope(fTheme, kThemeTabClass);
    TbPortContext context;
    fTheme.GetThemeMargins(context.dc(), TABP_TABITEM, TIS_NORMAL, TMT_CONTENTMARGINS, nullptr, &m);
    TbRect pane = block->bodyRect;
    TbInsetRect(&pane, 2, 2);
    RECT content = AsRECT(pane), extent = content;
    // The inset body is treated as the pane's content, and the theme answers with the outer
    // rectangle that surrounds it.
    fTheme.GetThemeBackgroundExtent(context.dc(), TABP_PANE, TIS_NORMAL, &content, &extent);
    object.PushOrigin();
    fTheme.DrawThemeBackground(context.dc(), TABP_PANE, TIS_NORMAL, &extent, nullptr);
    object.PopOrigin();
  }
  // This must be the same fallback as in LayoutTabs, or icons and labels would be placed by other
  // margins than the tab widths were measured with.
  if (m.cxLeftWidth == 0 && m.cxRightWidth == 0 && m.cyTopHeight == 0 && m.cyBottomHeight == 0) m = kDefaultMargins;
  block->LockEntries();
  if (object.hiliteState == kHiliteHighlighted) {
    TbPoint mouse;
    TbGetMouse(&mouse);
    for (int16_t i = block->firstVisible; i <= block->lastVisible && i < block->tabCount; ++i)
      if (TbPtInRect(mouse, &block->GetTab(i)->tabRect)) hot = i;
  }
  TbRegion* kept = TbNewRgn();
  TbGetClip(kept);
  TbRegion* row = BuildTabClip(object);
  for (int16_t i = block->firstVisible; i <= block->lastVisible && i < block->tabCount; ++i) {
    VI_TabEntry& e = *block->GetTab(i);
    TbRect area = e.tabRect;
    // The selected tab overlaps its right neighbour by 2 pixels, and that neighbour is drawn
    // later. Starting its clip at the selected tab's right edge, 92 and not 90 in a strip where
    // that tab spans 20 to 92, keeps the overlap intact.
    if (i > 0 && block->GetTab(int16_t(i - 1))->isSelected) area.left = block->GetTab(int16_t(i - 1))->tabRect.right;
    TbRegion* clip = TbNewRgn();
    TbRectRgn(clip, &area);
    TbSectRgn(clip, row, clip);
    TbSetClip(clip);
    TbDisposeRgn(clip);
    const int part = i == 0 && e.isSelected ? TABP_TABITEMLEFTEDGE : TABP_TABITEM;
    int state = TIS_NORMAL;
    // Selection is tested first, then the disabled state, so hot shows just on an enabled tab that
    // is not selected.
    if (e.isSelected)
      state = TIS_SELECTED;
    else if (!e.enabled)
      state = TIS_DISABLED;
    else if (i == hot)
      state = TIS_HOT;
    {
      ThemeClassScope scope(fTheme, kThemeTabClass);
      TbPortContext context;
      RECT tab = AsRECT(e.tabRect);
      object.PushOrigin();
      fTheme.DrawThemeBackground(context.dc(), part, state, &tab, nullptr);
      object.PopOrigin();
    }
    TbRect content{int16_t(e.tabRect.top + m.cyTopHeight), int16_t(e.tabRect.left + m.cxLeftWidth),
                   int16_t(e.tabRect.bottom - m.cyBottomHeight), int16_t(e.tabRect.right - m.cxRightWidth)};
    int16_t iconHeight = 0, iconWidth = 0;
    GetIconRefSize(e.icon, &iconHeight, &iconWidth);
    if (e.icon != 0) {
      const int16_t top = int16_t(content.top + (content.bottom - content.top - iconHeight) / 2);
      DrawIconRef(e.icon, TbRect{top, content.left, int16_t(top + iconHeight), int16_t(content.left + iconWidth)},
                  e.enabled != 0, e.enabled == 0);
    }
    if (!block->option && e.label[0]) {
      TbRect text = content;
      if (iconWidth > 0) text.left = int16_t(text.left + iconWidth + 2);
      TbRGBColor fore, color;
      TbGetForeColor(&fore);
      GetThemeTextRGB(kThemeTabClass, TABP_TABITEM, state, TMT_TEXTCOLOR, &color);
      TbRGBForeColor(&color);
      // Source-or lays down the glyphs without a background block, so the themed tab stays visible
      // behind the label.
      TbTextMode(kTbSrcOr);
      DrawObjectText(object, e.label + 1, e.label[0], text, kJustifyCentre, kJustifyCentre, false, object.intlManager);
      TbTextMode(kTbSrcCopy);
      TbRGBForeColor(&fore);
    }
    TbSetClip(row);
  }
  TbSetClip(kept);
  TbDisposeRgn(row);
  TbDisposeRgn(kept);
  block->UnlockEntries();
  // Drawn after the tabs and with the caller's clip back, so the arrows cover a last tab that runs
  // beneath them.
  if (block->hasArrows) {
    ThemeClassScope scope(fTheme, kThemeScrollBarClass);
    TbPortContext context;
    RECT left = AsRECT(block->leftArrowRect), right = AsRECT(block->rightArrowRect);
    object.PushOrigin();
    fTheme.DrawThemeBackground(context.dc(), SBP_ARROWBTN, ABS_LEFTNORMAL, &left, nullptr);
    fTheme.DrawThemeBackground(context.dc(), SBP_ARROWBTN, ABS_RIGHTNORMAL, &right, nullptr);
    object.PopOrigin();
  }
}
