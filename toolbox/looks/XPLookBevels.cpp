// VI_Handler_XP: bevel buttons with the theme's parts: push buttons, toolbar buttons with or
// without a split arrow, headers, group frames, tree glyphs and the explorer bar's heads and
// bodies. Unthemed, the Windows 2000 look draws them.
#include <algorithm>

#include "platform/porting/TbPortContext.h"
#include "platform/porting/TbQuickDraw.h"
#include "toolbox/looks/LookShapes.h"
#include "toolbox/looks/VIObj.h"
#include "toolbox/looks/VI_BevelInfoBlock.h"
#include "toolbox/looks/VI_Handler_XP.h"

namespace {

constexpr int16_t kToolbarArrowColumn = 12;
constexpr int16_t kTriangleColumn = 16;
constexpr uint8_t kExpandingTypeFirst = 19;
constexpr uint8_t kExpandingTypeLast = 20;
constexpr int32_t kArrowEntry = 10;
constexpr int32_t kShadowEntry = 21;

// Picks an odd width, so that the triangle has a single middle column for its tip. A content
// height of 22 gives 5.
int16_t ArrowSize(int32_t contentHeight) {
  if (contentHeight < 19) return 3;
  if (contentHeight < 32) return 5;
  if (contentHeight < 48) return 7;
  return 9;
}

// Places the arrow two pixels in from the content's lower right corner, a little over half as high
// as it is wide. With right 100, bottom 30 and size 5 it spans 93 to 98 across and 25 to 28 down.
TbRect CornerArrow(const TbRect& content, int16_t size) {
  TbRect arrow;
  arrow.right = int16_t(content.right - 2);
  arrow.bottom = int16_t(content.bottom - 2);
  arrow.left = int16_t(arrow.right - size);
  arrow.top = int16_t(arrow.bottom - 1 - size / 2);
  return arrow;
}

bool IsToolbarStyle(int16_t style) {
  return style == kBevelToolbarButton || style == kBevelToggle || style == kBevelToggleBox ||
         style == kBevelToolbarArrow;
}

}  // namespace

// Works out where a bevel button's content and menu arrow go. The paths handed to a base look
// return before the block is written here, so what the block then holds is up to that look.
TbRect& VI_Handler_XP::GetBevelContentRect(TbRect& out, VIObj& object, VI_BevelInfoBlock& block) {
  if (!IsThemed()) return VI_Handler_2000::GetBevelContentRect(out, object, block);
  const int16_t style = block.style;
  if (style == kBevelMacFlat) return VI_Handler::GetBevelContentRect(out, object, block);
  if (style == kBevelSquare && block.menuKind != kBevelNoMenu)
    return VI_Handler_2000::GetBevelContentRect(out, object, block);
  const TbRect& r = object.data.bounds;
  RECT whole = AsRECT(r);
  TbRect content = r, arrow{};
  TbPortContext context;
  HDC dc = context.dc();
  // Asks the theme for the inner rectangle of a part in state 1. If the class can't be opened the
  // given rectangle comes back unchanged, so the content is then the whole button.
  auto contentOf = [&](int32_t themeClass, int part, const RECT& of) {
    ThemeClassScope scope(fTheme, themeClass);
    RECT c = of;
    if (scope.open()) fTheme.GetThemeBackgroundContentRect(dc, part, 1, &of, &c);
    return AsTbRect(c);
  };
  if (block.menuKind != kBevelNoMenu) {
    switch (style) {
      case kBevelButton:
      case kBevelToggle:
      case kBevelToggleBox:
        content = contentOf(kThemeButtonClass, BP_PUSHBUTTON, whole);
        // The arrow lies inside the content here; the content isn't narrowed to make room for it.
        arrow = CornerArrow(content, ArrowSize(content.bottom - content.top));
        break;
      case kBevelToolbarButton:
      case kBevelToolbarArrow:
        if (block.menuKind == kBevelMenuFromArrow) {
          // The width starts at 13, so a size call that leaves it untouched still gives a usable
          // arrow column.
          SIZE drop{13, 0};
          {
            // The braces end this scope before contentOf opens the same class again.
            ThemeClassScope scope(fTheme, kThemeToolbarClass);
            fTheme.GetThemePartSize(dc, TP_SPLITBUTTONDROPDOWN, 1, &whole, TS_TRUE, &drop);
          }
          // RECT runs left, top, right, bottom, while TbRect runs top, left, bottom, right. For a
          // button from 0 to 100 and a drop of 13, the body is 0 to 87 and the arrow 87 to 100.
          RECT body{r.left, r.top, r.right - drop.cx, r.bottom};
          content = contentOf(kThemeToolbarClass, TP_SPLITBUTTON, body);
          arrow = TbRect{r.top, int16_t(r.right - drop.cx), r.bottom, r.right};
        } else {
          content = contentOf(kThemeToolbarClass, TP_DROPDOWNBUTTON, whole);
          content.right = int16_t(content.right - kToolbarArrowColumn);
          arrow = TbRect{r.top, int16_t(r.right - kToolbarArrowColumn), r.bottom, r.right};
        }
        break;
      case kBevelHeader:
        // The arrow gets nine pixels, ending four short of the right edge. The content keeps the
        // full bounds.
        arrow = TbRect{r.top, int16_t(r.right - 13), r.bottom, int16_t(r.right - 4)};
        break;
      default:
        break;
    }
  } else {
    switch (style) {
      case kBevelButton:
      case kBevelToolbarButton:
      case kBevelToggle:
      case kBevelToggleBox:
      case kBevelToolbarArrow:
        // The toolbar styles are measured with the push button part as well when they have no
        // menu, although DrawBevelFrame paints the toolbar button and arrow styles with toolbar
        // parts.
        content = contentOf(kThemeButtonClass, BP_PUSHBUTTON, whole);
        break;
      case kBevelHeader: content = contentOf(kThemeExplorerBarClass, EBP_HEADERPIN, whole); break;
      case kBevelGroupHeader:
      case kBevelSpecialHeader:
        content = TbRect{int16_t(r.top + 1), int16_t(r.left + 4), int16_t(r.bottom - 1), int16_t(r.right - 4)};
        break;
      case kBevelBackground:
        content = TbRect{int16_t(r.top + block.marginV), int16_t(r.left + block.marginH),
                         int16_t(r.bottom - block.marginV), int16_t(r.right - block.marginH)};
        break;
      default: break;
    }
  }
  // The results go into the block as well as into out. A style with no case above keeps the full
  // bounds as content and an empty arrow.
  block.contentRect = content;
  block.arrowRect = arrow;
  block.buttonRect = r;
  out = content;
  return out;
}

void VI_Handler_XP::DrawBevelFrame(VIObj& object, const TbRect& rect, int16_t state, bool enabled, int16_t style,
                                   int16_t arrowKind) {
  if (!IsThemed() || style == kBevelMacFlat) {
    VI_Handler_2000::DrawBevelFrame(object, rect, state, enabled, style, arrowKind);
    return;
  }
  // A nonzero value means latched for buttons, open for a tree glyph, and chooses the expand
  // button over the collapse button for a group head.
  const bool value = object.data.value != 0;
  RECT r = AsRECT(rect);
  TbPortContext context;
  HDC dc = context.dc();
  // The origin pushed here is popped once at the end, so a new branch must not return early or
  // leave the two unbalanced.
  object.PushOrigin();
  // Enabled counts in the normal state alone; the other states are drawn as hot or pressed
  // whatever it says. A latched, enabled button at rest gives PBS_PRESSED.
  auto pushState = [&]() {
    switch (state) {
      case kHiliteNormal: return value ? (enabled ? PBS_PRESSED : PBS_DISABLED) : (enabled ? PBS_NORMAL : PBS_DISABLED);
      case kHilitePressedOutside: return PBS_HOT;
      case kHiliteHighlighted: return value ? PBS_PRESSED : PBS_HOT;
      default: return PBS_PRESSED;
    }
  };
  // A toggle and a choice are push buttons held in while latched: the toolbar's parts would leave
  // them bare while off.
  if (style == kBevelButton || style == kBevelToggle || style == kBevelToggleBox) {
    ThemeClassScope scope(fTheme, kThemeButtonClass);
    fTheme.DrawThemeBackground(dc, BP_PUSHBUTTON, pushState(), &r, nullptr);
  } else if (IsToolbarStyle(style)) {
    ThemeClassScope scope(fTheme, kThemeToolbarClass);
    // In design mode the button is drawn as if the mouse were over it, so that a toolbar button,
    // bare at rest, can be seen on the form.
    if (object.designMode) state = kHiliteHighlighted;
    int tbState = TS_NORMAL;
    switch (state) {
      case kHiliteNormal: tbState = value ? (enabled ? TS_CHECKED : TS_DISABLED) : (enabled ? TS_NORMAL : TS_DISABLED); break;
      case kHilitePressed: tbState = TS_PRESSED; break;
      case kHiliteArrowPressed:
        // On a split button the body just turns hot while the arrow is held, and dropState below
        // presses the arrow half. A button without a split responds as a whole.
        tbState = arrowKind == kBevelMenuFromArrow ? TS_HOT : value ? TS_CHECKED : TS_PRESSED;
        break;
      default: tbState = value ? TS_HOTCHECKED : TS_HOT; break;
    }
    if (arrowKind == kBevelNoMenu || style == kBevelToggle || style == kBevelToggleBox) {
      fTheme.DrawThemeBackground(dc, TP_BUTTON, tbState, &r, nullptr);
    } else if (arrowKind == kBevelMenuFromArrow) {
      SIZE drop{13, 0};
      const int dropState = state == kHiliteArrowPressed ? TS_PRESSED : tbState;
      fTheme.GetThemePartSize(dc, TP_SPLITBUTTONDROPDOWN, dropState, &r, TS_TRUE, &drop);
      RECT body{r.left, r.top, r.right - drop.cx, r.bottom}, arrow{r.right - drop.cx, r.top, r.right, r.bottom};
      // The checked body is painted first and the hot checked one goes over it, so the latched
      // look remains wherever the second leaves pixels uncovered.
      if (tbState == TS_HOTCHECKED) fTheme.DrawThemeBackground(dc, TP_SPLITBUTTON, TS_CHECKED, &body, nullptr);
      fTheme.DrawThemeBackground(dc, TP_SPLITBUTTON, tbState, &body, nullptr);
      fTheme.DrawThemeBackground(dc, TP_SPLITBUTTONDROPDOWN, dropState, &arrow, nullptr);
    } else {
      fTheme.DrawThemeBackground(dc, TP_DROPDOWNBUTTON, tbState, &r, nullptr);
      // The triangle is drawn from rect in the port's own coordinates, so the pushed origin has to
      // be off while it is drawn. It is pushed again afterwards to match the pop at the end.
      object.PopOrigin();
      SetForeColorFromTable(enabled && object.IsDesignOrDrawing() ? kArrowEntry : kShadowEntry);
      DrawPopupTriangle(TbRect{rect.top, int16_t(rect.right - kTriangleColumn), rect.bottom, rect.right}, 5, false);
      object.PushOrigin();
    }
  } else if (style == kBevelHeader) {
    ThemeClassScope scope(fTheme, kThemeHeaderClass);
    int headerState = HIS_PRESSED;
    if (state == kHiliteNormal) headerState = value ? HIS_PRESSED : HIS_NORMAL;
    if (state >= kHilitePressed && state <= kHiliteArrowPressed) headerState = HIS_NORMAL;
    fTheme.DrawThemeBackground(dc, HP_HEADERITEM, headerState, &r, nullptr);
  } else if (style == kBevelGroupFrame) {
    ThemeClassScope scope(fTheme, kThemeButtonClass);
    fTheme.DrawThemeBackground(dc, BP_GROUPBOX, enabled ? GBS_NORMAL : GBS_DISABLED, &r, nullptr);
  } else if (style == kBevelTreeGlyph) {
    ThemeClassScope scope(fTheme, kThemeTreeViewClass);
    SIZE glyph{9, 9};
    fTheme.GetThemePartSize(dc, TVP_GLYPH, 1, &r, TS_DRAW, &glyph);
    // Centres the glyph in the rectangle: a glyph of 9 in a width of 16 starts (16 - 9) / 2 = 3
    // pixels from the left.
    RECT at{r.left + (r.right - r.left - glyph.cx) / 2, r.top + (r.bottom - r.top - glyph.cy) / 2, 0, 0};
    at.right = at.left + glyph.cx;
    at.bottom = at.top + glyph.cy;
    fTheme.DrawThemeBackground(dc, TVP_GLYPH, value ? GLPS_OPENED : GLPS_CLOSED, &at, nullptr);
  } else if (style >= kBevelBarBackground && style <= kBevelSpecialBody) {
    ThemeClassScope scope(fTheme, kThemeExplorerBarClass);
    int part = state;
    switch (style) {
      case kBevelBarBackground: part = EBP_HEADERBACKGROUND; break;
      case kBevelGroupHeader: part = EBP_NORMALGROUPHEAD; break;
      case kBevelGroupBody: part = EBP_NORMALGROUPBACKGROUND; break;
      case kBevelSpecialHeader: part = EBP_SPECIALGROUPHEAD; break;
      case kBevelSpecialBody: part = EBP_SPECIALGROUPBACKGROUND; break;
      default: break;
    }
    fTheme.DrawThemeBackground(dc, part, 0, &r, nullptr);
    const uint8_t type = object.data.objectType;
    // Object types 19 and 20 get an expand or collapse button on their heads. It is drawn after
    // the head's background, which would otherwise cover it.
    if (type >= kExpandingTypeFirst && type <= kExpandingTypeLast &&
        (style == kBevelGroupHeader || style == kBevelSpecialHeader)) {
      const bool normal = style == kBevelGroupHeader;
      const int button = normal ? (value ? EBP_NORMALGROUPEXPAND : EBP_NORMALGROUPCOLLAPSE)
                                : (value ? EBP_SPECIALGROUPEXPAND : EBP_SPECIALGROUPCOLLAPSE);
      const int buttonState = state == kHiliteHighlighted ? 2 : 1;
      RECT content = r;
      fTheme.GetThemeBackgroundContentRect(dc, part, 0, &r, &content);
      SIZE size{17, 17};
      fTheme.GetThemePartSize(dc, button, buttonState, &content, TS_TRUE, &size);
      // The button sits flush with the right of the head's content and is centred vertically. With
      // content from 4 to 25 and a height of 17, it starts at 4 + (21 - 17) / 2 = 6.
      const int top = content.top + (content.bottom - content.top - size.cy) / 2;
      RECT at{content.right - size.cx, top, content.right, top + size.cy};
      fTheme.DrawThemeBackground(dc, button, buttonState, &at, nullptr);
    }
  }
  object.PopOrigin();
}
