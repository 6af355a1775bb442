// VI_Handler: bevel buttons, laid out by their information block: a frame (the look's), a
// background picture, a picture of four state frames, a title and a pop-up arrow. The base's frame
// is the Mac OS flat one of style 7, shown while the mouse is over the button.
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbShapes.h"
#include "toolbox/graphics/ToolboxColors.h"
#include "toolbox/graphics/VLookHandler.h"
#include "toolbox/graphics/VCachedBitmap.h"
#include "toolbox/looks/DimRectServices.h"
#include "toolbox/looks/LookColors.h"
#include "toolbox/looks/LookPortGuards.h"
#include "toolbox/looks/LookShapes.h"
#include "toolbox/looks/LookTextServices.h"
#include "toolbox/looks/StartUpFlags.h"
#include "toolbox/looks/VIObj.h"
#include "toolbox/looks/VI_BevelInfoBlock.h"
#include "toolbox/looks/VI_Handler.h"

namespace {

// Paints a bevel button in layers: frame, background, picture, title, then pop-up arrow.
// DrawBevelButton drives this from the object's information block and updates the layout before it
// reads the block's style and rectangles. DrawBevelFrame chooses by style between a raised bevel,
// the flat frame and no frame. Line, frame and disabled title colours are asked of the look first,
// with a fall-back if it has none. The frame methods leave the port's colours changed, so
// DrawBevelButton wraps them in a ColorKeeper.
constexpr int16_t kArrowPartWidth = 11;
constexpr int32_t kArrowColor = 10;
constexpr int32_t kFaceColor = 17;
constexpr int32_t kHighlightColor = 20;
constexpr int32_t kShadowColor = 21;
constexpr int32_t kLineEntry = 30;
constexpr int32_t kDisabledTitleEntry = 65;
// Negative codes go to GetLookColor or GetColor, while the positive entries above index the colour
// table; the two kinds cannot be swapped.
constexpr int32_t kFrameCode = -50;
constexpr int32_t kPressedCode = -51;
constexpr int32_t kLatchedCode = -52;
constexpr int32_t kLineCode = -7;
constexpr int32_t kDisabledTitleCode = -15;
constexpr int16_t kMultiLineWidening = 50;
constexpr uint8_t kUnderline = 4;
constexpr uint8_t kLatchedType = 20;

// Being listed here only gets a style as far as DrawBevelFrame, which paints the three raised
// styles and kBevelMacFlat and returns without drawing for the rest.
bool HasFrame(int16_t style) {
  switch (style) {
    case kBevelSquare: case kBevelButton: case kBevelToolbarButton:
    case 5: case 6: case kBevelMacFlat: case kBevelToggle: case kBevelToggleBox:
    case kBevelToolbarArrow: case kBevelHeader: case kBevelGroupFrame: case kBevelTreeGlyph:
    case kBevelBarBackground: case kBevelGroupHeader: case kBevelGroupBody:
    case kBevelSpecialHeader: case kBevelSpecialBody:
      return true;
    default:
      return false;
  }
}

// The port's fore and back colours, put back at the end.
class ColorKeeper {
 public:
  ColorKeeper() { SavePortColors(&fSaved); }
  ~ColorKeeper() { RestorePortColors(fSaved); }
  ColorKeeper(const ColorKeeper&) = delete;
  ColorKeeper& operator=(const ColorKeeper&) = delete;

 private:
  SavedPortColors fSaved{};
};

// The right edge is exclusive: with right at 100 the arrow part spans 89 to 100.
TbRect ArrowPart(const TbRect& r) { return TbRect{r.top, int16_t(r.right - kArrowPartWidth), r.bottom, r.right}; }

// The buttons a user presses or latches: without a frame of the look's own they would be bare text.
bool HasRaisedFrame(int16_t style) {
  return style == kBevelButton || style == kBevelToggle || style == kBevelToggleBox;
}

}  // namespace

// A bevel button, toggle or choice of the looks without frames of their own: the face in the
// table's colour, a one-pixel frame in the line colour and a bevel inside it, raised, or sunk
// while pressed and while a toggle or choice is latched.
void VI_Handler::DrawRaisedBevelFrame(VIObj& object, const TbRect& r, int16_t state, int16_t style) {
  // Design mode overrides the pressed states, but a toggle with a non-zero value still draws sunk.
  if (object.designMode) state = kHiliteHighlighted;
  const bool latched = style != kBevelButton && object.data.value != 0;
  const bool sunk = latched || state == kHilitePressed || state == kHiliteArrowPressed;
  SetBackColorFromTable(kFaceColor);
  TbEraseRect(&r);
  const TbRGBColor line = LineColor();
  TbRGBForeColor(&line);
  TbFrameRect(&r);
  // Below four pixels either way the bevel is left out; the face and frame are already drawn.
  if (r.right - r.left < 4 || r.bottom - r.top < 4) return;
  // Right and bottom are exclusive, so the frame's last pixel is at right - 1 and the bevel's at
  // right - 2. A width of 0 to 20 puts the frame at 0 and 19 and the bevel at 1 and 18.
  const int16_t l = int16_t(r.left + 1), t = int16_t(r.top + 1), rt = int16_t(r.right - 2), b = int16_t(r.bottom - 2);
  SetForeColorFromTable(sunk ? kShadowColor : kHighlightColor);
  DrawLineBetween(l, b, l, t);
  DrawLineBetween(l, t, rt, t);
  // Sinking just swaps the two colours. These lines start one pixel in, so the bottom-left and
  // top-right corners keep the first colour.
  SetForeColorFromTable(sunk ? kHighlightColor : kShadowColor);
  DrawLineBetween(l + 1, b, rt, b);
  DrawLineBetween(rt, b, rt, t + 1);
}


TbRGBColor VI_Handler::LineColor() {
  TbRGBColor line{0, 0, 0};
  if (!GetLookColor(kLineCode, line) && GetColorTable()) ColorRefToRGB(GetColorTable()->GetColorRef(kLineEntry), &line);
  return line;
}

// Splits the bounds into button, arrow and content, storing the first two in the block. A flat
// button with a menu, 60 by 20 at the origin, gets a button 0 to 49, an arrow 49 to 60 and content
// 2 to 47 across. Other styles with a menu keep the full bounds and an empty arrow rectangle;
// without a menu, all but kBevelSquare are inset by 2.
TbRect& VI_Handler::GetBevelContentRect(TbRect& out, VIObj& object, VI_BevelInfoBlock& block) {
  TbRect c = object.data.bounds;
  TbRect arrow{};
  block.buttonRect = object.data.bounds;
  if (block.menuKind != kBevelNoMenu) {
    if (block.style == kBevelMacFlat) {
      arrow = ArrowPart(c);
      c.right = int16_t(c.right - kArrowPartWidth);
      block.buttonRect = c;
      TbInsetRect(&c, 2, 2);
    }
  } else if (block.style != kBevelSquare) {
    TbInsetRect(&c, 2, 2);
  }
  block.arrowRect = arrow;
  out = c;
  return out;
}

void VI_Handler::DrawBevelFrame(VIObj& object, const TbRect& rect, int16_t state, bool enabled, int16_t style,
                                int16_t arrowKind) {
  if (HasRaisedFrame(style)) {
    DrawRaisedBevelFrame(object, rect, state, style);
    if (arrowKind == kBevelNoMenu) return;
    TbRect arrow = ArrowPart(rect);
    // Moves the arrow clear of the frame and bevel, which take the last two pixel columns.
    TbOffsetRect(&arrow, -2, 0);
    SetForeColorFromTable(enabled && object.IsDesignOrDrawing() ? kArrowColor : kShadowColor);
    DrawPopupTriangle(arrow, 5, false);
    return;
  }
  if (style != kBevelMacFlat) return;
  TbRGBColor frame;
  if (!GetLookColor(kFrameCode, frame)) frame = BlendHighlight(75);
  if (object.designMode) state = kHiliteHighlighted;
  TbRGBColor fill;
  // Starting from the port's back colour gives the default case a defined fill.
  TbGetBackColor(&fill);
  bool draw = true;
  switch (state) {
    case kHilitePressed:
      GetColor(kPressedCode, fill);
      break;
    case kHiliteArrowPressed:
      GetColor(kPressedCode, frame);
      GetColor(object.data.value != 0 ? kLatchedCode : kFrameCode, fill);
      break;
    case kHiliteNormal:
      GetColor(object.data.value != 0 ? kLatchedCode : kFrameCode, fill);
      // At rest an unlatched flat button has no face or frame, unless gSystemVersion10 is set.
      draw = object.data.value != 0 || gSystemVersion10;
      break;
    case kHilitePressedOutside:
    case kHiliteHighlighted:
      GetColor(kFrameCode, fill);
      break;
    default:
      break;
  }
  TbRGBColor line = LineColor();
  TbRGBForeColor(&line);
  TbRGBBackColor(&fill);
  if (draw) TbEraseRect(&rect);
  const TbRect arrow = ArrowPart(rect);
  // With a separate arrow menu, the arrow part is repainted in the opposite sense to the body:
  // pressing the body leaves the arrow in the frame colour, and pressing the arrow darkens nothing
  // but that part's own fill.
  if ((state == kHilitePressed || state == kHiliteArrowPressed) && arrowKind == kBevelMenuFromArrow) {
    TbRGBBackColor(&frame);
    TbEraseRect(&arrow);
    TbRGBBackColor(&fill);
  }
  if (draw) TbFrameRect(&rect);
  // The triangle does not depend on draw, so a flat button at rest still shows it.
  if (arrowKind == kBevelNoMenu) return;
  if (arrowKind == kBevelMenuFromArrow && draw)
    DrawLineBetween(rect.right - kArrowPartWidth, rect.top, rect.right - kArrowPartWidth, rect.bottom - 1);
  SetForeColorFromTable(enabled && object.IsDesignOrDrawing() ? kArrowColor : kShadowColor);
  DrawPopupTriangle(arrow, 5, false);
}

// A true answer from SetBevelTextColor means the colour is settled. Otherwise an enabled title
// keeps the port's current fore colour, and a disabled one takes the look's colour or the table's.
void VI_Handler::SetBevelTitleColor(VIObj& object, int16_t state, bool enabled, int16_t style) {
  if (SetBevelTextColor(object, state, enabled, style) || enabled) return;
  TbRGBColor color;
  if (GetLookColor(kDisabledTitleCode, color))
    TbRGBForeColor(&color);
  else
    SetForeColorFromTable(kDisabledTitleEntry);
}

void VI_Handler::DrawBevelButton(VIObj& object) {
  VI_BevelInfoBlockRef ref(object);
  VI_BevelInfoBlock* block = ref.block;
  if (!block) return;
  const int32_t keptState = object.hiliteState;
  // A latched choice under the mouse is drawn as normal. The object itself is changed because the
  // calls below receive it, so both later exits must put keptState back.
  if (object.data.objectType == kLatchedType && object.data.value == 1 && object.hiliteState == kHiliteHighlighted)
    object.hiliteState = kHiliteNormal;
  const int16_t state = int16_t(object.hiliteState);
  const bool enabled = (object.data.flags & kIObjEnabled) != 0;
  block->UpdateLayout(object);
  if (!block->parsed || block->style == kBevelPlainFrame) {
    if (!enabled) DimRect(object.data.bounds);
    DrawPressedEdge(object);
    object.hiliteState = keptState;
    return;
  }
  const int16_t style = block->style;
  if (HasFrame(style)) {
    ColorKeeper colors;
    DrawBevelFrame(object, object.data.bounds, state, enabled, style, block->menuKind);
  }
  const TbRGBColor noKey{0xFFFF, 0xFFFF, 0xFFFF};
  if (VCachedBitmap* background = block->background) {
    ClipTo clip(object.data.bounds);
    object.PushOrigin();
    if (style == kBevelTiledBackground)
      background->DrawTiled(block->backgroundFrameRect, false, noKey);
    else
      background->DrawStretched(block->backgroundFrameRect, false, noKey);
    object.PopOrigin();
  }
  // This clip lives until the function returns, unlike the inner ones, which end with their
  // blocks.
  ClipTo content(block->contentRect);
  const bool sinks = style == kBevelBackground && state == kHilitePressed;
  if (block->picture && block->showPicture) {
    // The picture is stretched over frame while shown limits what is visible. Both copies shift
    // together when sinking, so the same part of the picture stays in view and the block's layout
    // is unchanged.
    TbRect frame = block->pictureFrameRect, shown = block->pictureRect;
    if (sinks) {
      TbOffsetRect(&frame, block->extra, block->extra);
      TbOffsetRect(&shown, block->extra, block->extra);
    }
    ClipTo clip(shown);
    object.PushOrigin();
    block->picture->DrawStretched(frame, false, noKey);
    object.PopOrigin();
  }
  if (block->title[0] > 0 && block->showTitle) {
    ColorKeeper colors;
    TbRect t = block->titleRect;
    if (sinks) TbOffsetRect(&t, block->extra, block->extra);
    TbTextMode(kTbSrcOr);
    SetBevelTitleColor(object, state, enabled, style);
    int16_t font = 0, size = 0;
    uint8_t face = 0;
    TbGetPortText(TbGetPort(), &font, &size, &face);
    // The range test relies on the numeric order of the highlight constants. The plain face is put
    // back after the text, since ColorKeeper covers colours alone.
    if (block->lastParam && state >= kHilitePressed && state <= kHiliteHighlighted) TbTextFace(uint8_t(face | kUnderline));
    if (block->multiLine) {
      TbRect widened = t;
      widened.left = int16_t(widened.left - kMultiLineWidening);
      widened.right = int16_t(widened.right + kMultiLineWidening);
      DrawObjectText(object, block->title + 1, block->title[0], widened, 11, 11, true, object.intlManager);
    } else {
      DrawObjectText(object, block->title + 1, block->title[0], t, 8, 11, true, object.intlManager);
    }
    TbTextFace(face);
  }
  if (block->menuKind != kBevelNoMenu &&
      !(style == kBevelToolbarButton && gSystemVersion10 && !(block->picture && block->showPicture))) {
    ColorKeeper colors;
    DrawBevelArrow(object, block->arrowRect, state, enabled, style);
  }
  if (style == kBevelToolbarArrow && block->menuKind == kBevelMenuFromArrow && object.data.value == 2) {
    TbRGBColor line = LineColor();
    TbRGBForeColor(&line);
    TbPenSize(2, 2);
    TbFrameRect(&block->contentRect);
    TbPenNormal();
  }
  object.hiliteState = keptState;
}
