// VI_Handler_2000: bevel buttons: their content rectangles and pop-up arrows, and their frames by
// style: pressed and released edges, toolbar-like buttons that rise under the mouse, headers,
// group frames, and the gradient group headers of the explorer styles.
#include <algorithm>

#include "platform/host/HostFrameControls.h"
#include "platform/host/HostSystemParameters.h"
#include "platform/porting/TbPatterns.h"
#include "platform/porting/TbPortContext.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbShapes.h"
#include "toolbox/graphics/ToolboxColors.h"
#include "toolbox/looks/LookShapes.h"
#include "toolbox/looks/VIObj.h"
#include "toolbox/looks/VI_BevelInfoBlock.h"
#include "toolbox/looks/VI_Handler_2000.h"
#include "toolbox/system/SystemColors.h"

namespace {

constexpr int32_t kWindowEntry = 0;
constexpr int32_t kArrowEntry = 10;
constexpr int32_t kFaceEntry = 17;
constexpr int32_t kHighlightEntry = 20;
constexpr int32_t kShadowEntry = 21;
constexpr int32_t kWindowBackEntry = 27;
constexpr int16_t kArrowColumn = 11;
constexpr uint8_t kExpandingTypeFirst = 19;
constexpr uint8_t kExpandingTypeLast = 20;

void Fore(const TbRGBColor& c) { TbRGBForeColor(&c); }

// Takes dh off the left and the right and dv off the top and the bottom, so the width shrinks by
// twice dh; the source is unchanged. The rectangle's fields run top, left, bottom, right.
TbRect Inset(const TbRect& r, int16_t dh, int16_t dv) {
  return TbRect{int16_t(r.top + dv), int16_t(r.left + dh), int16_t(r.bottom - dv), int16_t(r.right - dh)};
}

// The width of the pop-up arrow for a content height: 19 gives 3, 20 gives 5, 48 and more give 9.
int16_t ArrowSize(int32_t contentHeight) {
  if (contentHeight < 20) return 3;
  if (contentHeight < 32) return 5;
  if (contentHeight < 48) return 7;
  return 9;
}

// Highlight on the top and left sides and shadow on the bottom and right, or the reverse.
void Edges(const TbRect& r, const TbRGBColor& topLeft, const TbRGBColor& bottomRight) {
  Fore(topLeft);
  DrawPath({{r.left, r.bottom - 1}, {r.left, r.top}, {r.right - 1, r.top}});
  // Drawn second, this path also covers the top right and bottom left corners, which both paths
  // share.
  Fore(bottomRight);
  DrawPath({{r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}});
}

// Tells whether the arrow gets its normal colour; when false, the callers still draw it, in the
// shadow colour.
bool ArrowDrawn(const VIObj& object, bool enabled) { return enabled && object.IsDesignOrDrawing(); }

}  // namespace

// Splits the bounds into content and arrow by style and menu kind, and leaves both in the block,
// with the bounds as the button rectangle; the content is also returned through out.
TbRect& VI_Handler_2000::GetBevelContentRect(TbRect& out, VIObj& object, VI_BevelInfoBlock& block) {
  const TbRect& r = object.data.bounds;
  const int16_t style = block.style;
  if (style == kBevelMacFlat) return VI_Handler::GetBevelContentRect(out, object, block);
  // The arrow stays empty unless a menu branch sets it, and DrawBevelArrow draws nothing for an
  // empty one.
  TbRect content = r, arrow{};
  const bool menu = block.menuKind != kBevelNoMenu;
  if (menu && (style == kBevelSquare || style == kBevelButton || style == kBevelToggle || style == kBevelToggleBox)) {
    content = Inset(r, 2, 2);
    // For bounds 60 wide and 24 high at 0, 0 the content is 20 high, so the size is 5 and the
    // arrow spans 51 to 56 across and 17 to 20 down: 5 wide, 3 high, in the bottom right corner.
    const int16_t size = ArrowSize(content.bottom - content.top);
    arrow.right = int16_t(content.right - 2);
    arrow.bottom = int16_t(content.bottom - 2);
    arrow.left = int16_t(arrow.right - size);
    arrow.top = int16_t(arrow.bottom - 1 - size / 2);
  } else if (menu && (style == kBevelToolbarButton || style == kBevelToolbarArrow)) {
    // Here the arrow has a column of its own at full height, and the content is inset within what
    // remains: with a right side of 60 the content ends at 47.
    arrow = TbRect{r.top, int16_t(r.right - kArrowColumn), r.bottom, r.right};
    content = Inset(TbRect{r.top, r.left, r.bottom, int16_t(r.right - kArrowColumn)}, 2, 2);
  } else {
    switch (style) {
      // The square style comes here only without a menu, and then its content is the whole bounds.
      case kBevelSquare:
      case kBevelGroupFrame:
      case kBevelBarBackground: content = r; break;
      case kBevelBackground: content = Inset(r, block.marginH, block.marginV); break;
      case kBevelGroupHeader:
      case kBevelGroupBody:
      case kBevelSpecialHeader:
      case kBevelSpecialBody: content = Inset(r, 3, 2); break;
      default: content = Inset(r, 2, 2); break;
    }
  }
  block.contentRect = content;
  block.arrowRect = arrow;
  block.buttonRect = r;
  out = content;
  return out;
}

// Draws the arrow of the styles listed; the toolbar styles get theirs in DrawBevelFrame, together
// with the frame.
void VI_Handler_2000::DrawBevelArrow(VIObj& object, const TbRect& rect, int16_t, bool enabled, int16_t style) {
  if (rect.right <= rect.left) return;
  const bool drawn = ArrowDrawn(object, enabled);
  switch (style) {
    case kBevelSquare:
    case kBevelToggle:
    case kBevelToggleBox:
      SetForeColorFromTable(drawn ? kArrowEntry : kShadowEntry);
      DrawPopupTriangle(rect, int16_t(rect.right - rect.left), false);
      break;
    case kBevelHeader:
      // A header shows its arrow only while its value is 0, and at a fixed size instead of the
      // rectangle's width.
      if (object.data.value != 0) break;
      SetForeColorFromTable(drawn ? kArrowEntry : kShadowEntry);
      DrawPopupTriangle(rect, 9, false);
      break;
    default:
      break;
  }
}

// Fills the header with a gradient from left to right between the two active caption colours, adds
// a raised edge, and for some types a small box at the right.
void VI_Handler_2000::DrawGroupHeader(VIObj& object, const TbRect& r, int16_t state) {
  TbPortContext context;
  if (HDC dc = context.dc()) {
    object.PushOrigin();
    // The entry is null when the image library or its function could not be loaded; the edge is
    // then drawn without a gradient.
    if (fGradientFill) {
      const COLORREF from = GetSysColor(COLOR_ACTIVECAPTION), to = GetSysColor(COLOR_GRADIENTACTIVECAPTION);
      // The vertices take 16-bit colour channels, so each 8-bit channel moves to the high byte:
      // 0x80 becomes 0x8000.
      TRIVERTEX vertices[2] = {
          {r.left, r.top, uint16_t(GetRValue(from) << 8), uint16_t(GetGValue(from) << 8),
           uint16_t(GetBValue(from) << 8), 0},
          {r.right, r.bottom, uint16_t(GetRValue(to) << 8), uint16_t(GetGValue(to) << 8), uint16_t(GetBValue(to) << 8),
           0}};
      GRADIENT_RECT mesh{0, 1};
      fGradientFill(dc, vertices, 2, &mesh, 1, GRADIENT_FILL_RECT_H);
    }
    RECT edge{r.left, r.top, r.right, r.bottom};
    // The bottom side is left out here and the top side in the body styles, so that a header and a
    // body below it join into one frame.
    DrawEdge(dc, &edge, EDGE_RAISED, BF_TOPLEFT | BF_RIGHT);
    object.PopOrigin();
  }
  // The box appears for types 19 and 20 only, and not in the normal or arrow-pressed state.
  const uint8_t type = object.data.objectType;
  if (type < kExpandingTypeFirst || type > kExpandingTypeLast || state == kHiliteNormal ||
      state == kHiliteArrowPressed)
    return;
  // Centres the box of 17 in the height: in a header from 0 to 24 it runs from 4 to 21. It ends 6
  // short of the right side.
  const int32_t top = r.top + (r.bottom - r.top) / 2 - 8;
  const TbRect box{int16_t(top), int16_t(r.right - 23), int16_t(top + 17), int16_t(r.right - 6)};
  SetForeColorFromTable(kShadowEntry);
  DrawPath({{box.left, box.bottom}, {box.right, box.bottom}, {box.right, box.top}});
  SetForeColorFromTable(kWindowEntry);
  DrawPath({{box.right, box.top}, {box.left, box.top}, {box.left, box.bottom}});
}

// Draws the frame for the style between saving and restoring the port's colours, so the cases may
// change them freely; an unlisted style draws nothing.
void VI_Handler_2000::DrawBevelFrame(VIObj& object, const TbRect& r, int16_t state, bool enabled, int16_t style,
                                     int16_t arrowKind) {
  SavedPortColors colors;
  SavePortColors(&colors);
  const bool value = object.data.value != 0;
  switch (style) {
    case kBevelButton: {
      TbRGBBackColor(&gStandardColors.buttonFace);
      TbEraseRect(&r);
      const bool pressed = state == kHilitePressed;
      // Pressing swaps the outer colours, and the inner shadow line moves from the bottom right to
      // the top left.
      Edges(r, pressed ? gStandardColors.buttonText : gStandardColors.buttonHighlight,
            pressed ? gStandardColors.buttonHighlight : gStandardColors.buttonText);
      Fore(gStandardColors.buttonShadow);
      if (pressed)
        DrawPath({{r.left + 1, r.bottom - 2}, {r.left + 1, r.top + 1}, {r.right - 2, r.top + 1}});
      else
        DrawPath({{r.left + 1, r.bottom - 2}, {r.right - 2, r.bottom - 2}, {r.right - 2, r.top + 1}});
      break;
    }
    case kBevelToolbarButton:
    case kBevelToggle:
    case kBevelToggleBox:
    case kBevelToolbarArrow: {
      // In design mode the button always takes the raised look, since in the normal state with
      // value 0 it would have no edge to show.
      if (object.designMode) state = kHiliteHighlighted;
      // Only the toggles fill their background; the toolbar styles leave the pixels beneath as
      // they are.
      if (style == kBevelToggle || style == kBevelToggleBox) {
        if (value) {
          TbRGBColor white{0xFFFF, 0xFFFF, 0xFFFF};
          Fore(white);
          TbRGBBackColor(&gStandardColors.buttonFace);
          // A toggle that is on mixes white and the face colour through the grey pattern.
          TbFillRect(&r, TbStandardPatterns()[kTbGrayPattern].pat);
        } else {
          TbRGBBackColor(&gStandardColors.buttonFace);
          TbEraseRect(&r);
        }
      }
      const TbRGBColor& lit = gStandardColors.buttonHighlight;
      const TbRGBColor& dark = gStandardColors.buttonShadow;
      switch (state) {
        case kHiliteNormal:
          // At rest only a set value shows, as a sunken edge; otherwise the button is flat.
          if (value) Edges(r, dark, lit);
          break;
        case kHilitePressed:
          Edges(r, dark, lit);
          break;
        case kHiliteArrowPressed:
          // When the menu opens from the arrow alone, the body stays raised and just the 11-pixel
          // arrow column sinks.
          if (arrowKind == kBevelMenuFromArrow) {
            const TbRect body{r.top, r.left, r.bottom, int16_t(r.right - 11)};
            Edges(body, lit, dark);
            const TbRect arrow{r.top, int16_t(r.right - 11), r.bottom, r.right};
            Edges(arrow, dark, lit);
          } else {
            Edges(r, dark, lit);
          }
          break;
        default:
          Edges(r, lit, dark);
          break;
      }
      if ((style == kBevelToolbarButton || style == kBevelToolbarArrow) && arrowKind != kBevelNoMenu) {
        // The divider is two lines side by side, dark then lit, with the colours swapped while
        // pressed. It is left out at rest, and when the arrow column already has edges of its own.
        if (state != kHiliteNormal && !(state == kHiliteArrowPressed && arrowKind == kBevelMenuFromArrow)) {
          const bool pressed = state == kHilitePressed;
          Fore(pressed ? lit : dark);
          DrawLineBetween(r.right - 12, r.top, r.right - 12, r.bottom - 2);
          Fore(pressed ? dark : lit);
          DrawLineBetween(r.right - 11, r.top, r.right - 11, r.bottom - 2);
        }
        SetForeColorFromTable(ArrowDrawn(object, enabled) ? kArrowEntry : kShadowEntry);
        DrawPopupTriangle(TbRect{r.top, int16_t(r.right - 11), r.bottom, r.right}, 5, false);
      }
      break;
    }
    case kBevelMacFlat:
      // The inherited drawing must start from the caller's colours, not from any set here.
      RestorePortColors(colors);
      VI_Handler::DrawBevelFrame(object, r, state, enabled, style, arrowKind);
      break;
    case kBevelHeader:
      TbRGBBackColor(&gStandardColors.buttonFace);
      TbEraseRect(&r);
      Edges(r, gStandardColors.buttonHighlight, gStandardColors.buttonText);
      Fore(gStandardColors.buttonShadow);
      DrawPath({{r.left + 1, r.bottom - 2}, {r.right - 2, r.bottom - 2}, {r.right - 2, r.top + 1}});
      break;
    case kBevelGroupFrame:
      // The shadow frame is one pixel smaller than the bounds, and the highlight follows one pixel
      // lower and to the right, which gives an etched line.
      SetForeColorFromTable(kShadowEntry);
      DrawPath({{r.left, r.top}, {r.left, r.bottom - 2}, {r.right - 2, r.bottom - 2}, {r.right - 2, r.top},
                {r.left, r.top}});
      SetForeColorFromTable(kHighlightEntry);
      DrawLineBetween(r.left + 1, r.top + 1, r.left + 1, r.bottom - 3);
      DrawPath({{r.left, r.bottom - 1}, {r.right - 1, r.bottom - 1}, {r.right - 1, r.top + 1}, {r.right - 3, r.top + 1},
                {r.left + 1, r.top + 1}});
      break;
    case kBevelBarBackground:
      SetBackColorFromTable(kWindowBackEntry);
      TbEraseRect(&r);
      SetForeColorFromTable(kFaceEntry);
      TbFrameRect(&r);
      break;
    case kBevelGroupHeader:
    case kBevelSpecialHeader:
      DrawGroupHeader(object, r, state);
      break;
    case kBevelGroupBody:
    case kBevelSpecialBody: {
      TbPortContext context;
      if (HDC dc = context.dc()) {
        object.PushOrigin();
        RECT edge{r.left, r.top, r.right, r.bottom};
        DrawEdge(dc, &edge, EDGE_RAISED, BF_BOTTOMLEFT | BF_RIGHT);
        object.PopOrigin();
      }
      break;
    }
    default:
      break;
  }
  RestorePortColors(colors);
}
