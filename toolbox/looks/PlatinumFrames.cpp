// VI_Handler_Platinum: the cut-corner outline, border styles and ridges, and the simple kinds:
// placeholders, fields and texts by their border, rectangles, rounded rectangles, ovals, lines,
// splitters and pressed edges. Every drawing keeps the port's pen and colours.
#include <algorithm>

#include "platform/porting/TbPatterns.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbRegion.h"
#include "platform/porting/TbShapes.h"
#include "toolbox/graphics/ToolboxColors.h"
#include "toolbox/looks/LookPortGuards.h"
#include "toolbox/looks/LookShapes.h"
#include "toolbox/looks/VIObj.h"
#include "toolbox/looks/VI_Handler_Platinum.h"
#include "toolbox/system/SystemColors.h"

namespace {

// The gap at 6 is the style that GetObjectLook resolves to another look by object type.
enum : int16_t { kPlainLook = 1, kDottedLook = 2, kRaisedLook = 3, kSunkenLook = 4, kDoubleLook = 5, kFrameLook = 7 };

constexpr int16_t kFocusAccent = 9;


void Fore(const TbRGBColor& c) { TbRGBForeColor(&c); }

// The raised or sunken one-pixel relief: light top and left, dark bottom and right.
void Relief(const TbRect& r, uint32_t topLeft, uint32_t bottomRight) {
  // Each line stops one pixel short, so the top right and bottom left corners, where light and
  // dark would meet, stay unpainted. In a square of 10 the light edges cover 0 to 8 and the dark
  // ones 1 to 9.
  ForeHex(topLeft);
  DrawLineBetween(r.left, r.top, r.right - 2, r.top);
  DrawLineBetween(r.left, r.top, r.left, r.bottom - 2);
  ForeHex(bottomRight);
  DrawLineBetween(r.left + 1, r.bottom - 1, r.right - 1, r.bottom - 1);
  DrawLineBetween(r.right - 1, r.bottom - 1, r.right - 1, r.top + 1);
}

}  // namespace

// The corner code is turned into the pixels to cut: 4 and 5 cut one, 8 two, 11 three, and others
// are taken as they are. A rectangle 60 wide and 20 high with code 8 starts at 2, 0 and runs
// through 57, 0 and 59, 2. Right and bottom lose a pixel because a QuickDraw rectangle ends before
// those coordinates. Pen and colour are the caller's.
void VI_Handler_Platinum::FrameCutCornerRect(const TbRect* rect, int16_t corner, int16_t) {
  const int32_t c = corner == 4 || corner == 5 ? 1 : corner == 8 ? 2 : corner == 11 ? 3 : corner;
  const int32_t l = rect->left, t = rect->top, inset = corner == 4 ? 2 : 1;
  const int32_t r = rect->right - inset, b = rect->bottom - inset;
  DrawPath({{l + c, t}, {r - c, t}, {r, t + c}, {r, b - c}, {r - c, b}, {l + c, b}, {l, b - c}, {l, t + c}, {l + c, t}});
}

// The plain, frame and dotted styles draw with the caller's colour and pen size, the others with a
// normal pen and their own greys. An unknown style draws nothing.
void DrawPlatinumBorder(const TbRect* rect, int16_t style, int16_t) {
  PenAndColors kept;
  switch (style) {
    case kPlainLook:
    case kFrameLook:
      TbFrameRect(rect);
      break;
    case kDottedLook:
      TbPenPat(StandardPattern(kTbGrayPattern));
      TbFrameRect(rect);
      break;
    case kRaisedLook:
      TbPenNormal();
      Relief(*rect, 0xFFFFFF, 0xAAAAAA);
      break;
    case kSunkenLook:
      TbPenNormal();
      Relief(*rect, 0xAAAAAA, 0xFFFFFF);
      break;
    case kDoubleLook: {
      TbPenNormal();
      ForeHex(0x999999);
      TbFrameRect(rect);
      ForeHex(0xEEEEEE);
      // The double border reaches three pixels outside the rectangle and leaves the ring directly
      // around it free. DrawPlainObject puts its focus ring there.
      TbRect grown = GrownRect(*rect, 2);
      TbFrameRect(&grown);
      ForeHex(0xFFFFFF);
      grown = GrownRect(*rect, 3);
      TbFrameRect(&grown);
      break;
    }
    default:
      break;
  }
}

// A ridge four pixels wide, raised on its outer edge and sunken on its inner one. Numbers from -4
// to -1 keep the standard greys; any other number tints them all except white.
void DrawPlatinumRidge(const TbRect* rect, int32_t colorNumber) {
  TbRGBColor face{0xDDDD, 0xDDDD, 0xDDDD}, light{0xFFFF, 0xFFFF, 0xFFFF}, light2{0xEEEE, 0xEEEE, 0xEEEE},
      dark{0x9999, 0x9999, 0x9999}, dark2{0xAAAA, 0xAAAA, 0xAAAA};
  if (colorNumber < -4 || colorNumber > -1) {
    face = PlatinumSetColor(colorNumber, 0, 0xDDDD);
    light2 = PlatinumSetColor(colorNumber, 0, 0xEEEE);
    dark = PlatinumSetColor(colorNumber, 0, 0x8888);
    dark2 = PlatinumSetColor(colorNumber, 0, 0xAAAA);
  }
  const int32_t l = rect->left, t = rect->top, r = rect->right, b = rect->bottom;
  PenAndColors kept;
  Fore(face);
  // The two-pixel frame lays down the body of the ridge. It has to come first, because the lighter
  // and darker lines below cover parts of it.
  TbPenSize(2, 2);
  TbRect inside = GrownRect(*rect, -1);
  TbFrameRect(&inside);
  TbPenSize(1, 1);
  Fore(light);
  DrawPath({{r - 2, t}, {l, t}, {l, b - 1}});
  DrawPath({{l + 3, b - 4}, {r - 4, b - 4}, {r - 4, t + 3}});
  Fore(light2);
  DrawPath({{r - 3, t + 1}, {l + 1, t + 1}, {l + 1, b - 2}});
  Fore(dark);
  DrawPath({{l, b - 1}, {r - 1, b - 1}, {r - 1, t}});
  DrawPath({{r - 5, t + 3}, {l + 3, t + 3}, {l + 3, b - 5}});
  Fore(dark2);
  DrawPath({{l + 1, b - 2}, {r - 2, b - 2}, {r - 2, t + 1}});
  DrawPath({{r - 4, t + 2}, {l + 2, t + 2}, {l + 2, b - 4}});
}

void VI_Handler_Platinum::GetDrawRect(VIObj& object, TbRect& out) { out = object.data.bounds; }

void VI_Handler_Platinum::DrawPlaceholder(VIObj& object) {
  const TbRGBColor face{0xDDDD, 0xDDDD, 0xDDDD};
  TbRGBBackColor(&face);
  TbEraseRect(&object.data.bounds);
}

// Borders are drawn outside the bounds: c grows step by step, and the focus ring starts from
// wherever it ended. The resolved look s decides the spacing, while the border routine gets the
// object's own style o.
void VI_Handler_Platinum::DrawPlainObject(VIObj& object) {
  PenAndColors kept;
  TbPenNormal();
  TbForeColor(kTbBlackColor);
  const int16_t s = GetObjectLook(object), o = object.data.borderStyle;
  const uint8_t type = object.data.objectType;
  const bool entry = type == 0 || type == 6 || type == 22 || type == 23 || type == 25 || type == kNoObjectType;
  const bool focused = (object.data.flags & kIObjFocus) != 0;
  TbRect c = object.data.bounds;
  if ((s == kRaisedLook || s == kSunkenLook) && entry) {
    c = GrownRect(c, 1);
    TbFrameRect(&c);
    c = GrownRect(c, 1);
    // With the focus the relief is left out, but c has grown all the same, so the accent ring
    // lands in the same place.
    if (!focused) DrawPlatinumBorder(&c, o, 0);
  } else if (s == kRaisedLook) {
    c = GrownRect(c, 2);
    // The extra pixel goes to the lit side. Bounds of top 10, left 10, bottom 30, right 50 give 7,
    // 7, 32, 52 here, and 8, 8, 33, 53 in the sunken branch further down, which adds it at the
    // bottom and right.
    c.top = int16_t(c.top - 1);
    c.left = int16_t(c.left - 1);
    DrawPlatinumBorder(&c, o, 0);
  } else if (s == kSunkenLook && type == 1) {
    c = GrownRect(c, 1);
    ForeHex(0x555555);
    TbFrameRect(&c);
    c = GrownRect(c, 1);
    DrawPlatinumBorder(&c, o, 0);
  } else if (s == kSunkenLook) {
    c = GrownRect(c, 2);
    c.bottom = int16_t(c.bottom + 1);
    c.right = int16_t(c.right + 1);
    DrawPlatinumBorder(&c, o, 0);
  } else if (s == kPlainLook || s == kDottedLook || s == kDoubleLook) {
    c = GrownRect(c, 1);
    DrawPlatinumBorder(&c, o, 0);
  }
  if (focused && (type == 0 || type == 23 || type == kNoObjectType)) {
    TbRGBColor accent;
    GetPlatinumAccent(kFocusAccent, &accent);
    Fore(accent);
    // For an entry field the ring's outer edge lies three pixels outside the bounds with both the
    // plain style, 1 + 2, and the sunken one, 2 + 1. With the double style it lies two outside and
    // is one pixel thin, so it fits the gap between the border's frames.
    c = GrownRect(c, int16_t(o < kRaisedLook || o > kDoubleLook ? 2 : 1));
    if (o == kDoubleLook)
      TbPenSize(1, 1);
    else
      TbPenSize(2, 2);
    TbFrameRoundRect(&c, 4, 4);
  }
}

void VI_Handler_Platinum::DrawRectangle(VIObj& object) {
  const int16_t style = object.data.borderStyle;
  if (style == kRaisedLook || style == kSunkenLook) {
    PenAndColors kept;
    DrawPlatinumBorder(&object.data.bounds, style, 0);
  } else if (style == kDoubleLook) {
    PenAndColors kept;
    DrawPlatinumRidge(&object.data.bounds, object.data.foreColor);
  } else {
    TbFrameRect(&object.data.bounds);
    return;
  }
  // Pulls the object's bounds in by the border's thickness, four for the ridge and one for a
  // relief, so the object is changed by being drawn. The plain case has returned before this.
  object.InsetBounds(int16_t(style == kDoubleLook ? 4 : 1), int16_t(style == kDoubleLook ? 4 : 1));
}

void VI_Handler_Platinum::DrawRoundRect(VIObj& object) {
  if (object.data.borderStyle != kDoubleLook) {
    // Only the double style is drawn here; for the others the flag reports that nothing was drawn.
    object.data.notHandled = 1;
    return;
  }
  PenAndColors kept;
  TbPenNormal();
  TbRect r = object.data.bounds;
  TbForeColor(kTbWhiteColor);
  TbFrameRoundRect(&r, 10, 10);
  // Each inset equals the width of the pen just used, one here and two after the face, so the
  // three outlines lie against each other without gap or overlap.
  TbInsetRect(&r, 1, 1);
  Fore(gStandardColors.buttonFace);
  TbPenSize(2, 2);
  TbFrameRoundRect(&r, 10, 10);
  TbInsetRect(&r, 2, 2);
  Fore(gStandardColors.buttonShadow);
  TbPenSize(1, 1);
  TbFrameRoundRect(&r, 10, 10);
}

void VI_Handler_Platinum::DrawOval(VIObj& object) {
  const int16_t style = object.data.borderStyle;
  TbRect r = object.data.bounds;
  PenAndColors kept;
  switch (style) {
    case kPlainLook:
    case kDottedLook:
      TbFrameOval(&r);
      break;
    case kRaisedLook:
    case kSunkenLook: {
      TbPenNormal();
      const bool ownColor = object.data.foreColor != -1;
      for (int half = 0; half < 2; ++half) {
        // The first arc is the upper left half and the second the lower right. Raised lights the
        // first, sunken the second.
        const bool lit = (style == kRaisedLook) == (half == 0);
        if (!ownColor)
          ForeHex(lit ? 0xFFFFFF : 0x666666);
        else
          TbPenPat(StandardPattern(lit ? kTbWhitePattern : kTbBlackPattern));
        // QuickDraw counts angles clockwise from the top, so 180 degrees from -135 run from the
        // lower left over the top to the upper right.
        TbFrameArc(&r, int16_t(half == 0 ? -135 : 45), 180);
      }
      break;
    }
    case kDoubleLook:
      TbPenNormal();
      TbInsetRect(&r, 1, 1);
      ForeHex(0xDDDDDD);
      TbPenSize(2, 2);
      TbFrameOval(&r);
      // Back to the full oval with the pen still two wide: white covers the outer two rings and
      // half of the face, which stays visible in the third. The inset of 3 then puts the black
      // line in the fourth.
      TbInsetRect(&r, -1, -1);
      TbForeColor(kTbWhiteColor);
      TbFrameOval(&r);
      TbInsetRect(&r, 3, 3);
      TbForeColor(kTbBlackColor);
      TbPenSize(1, 1);
      TbFrameOval(&r);
      break;
    default:
      object.data.notHandled = 1;
      break;
  }
}

void VI_Handler_Platinum::DrawLine(VIObj& object) {
  const TbRect& r = object.data.bounds;
  // A rectangle without width or height counts as horizontal, so the two flags are never both
  // true.
  const bool horizontal = r.bottom == r.top, vertical = r.right == r.left && !horizontal;
  const int32_t l = r.left, t = r.top, rt = r.right, b = r.bottom;
  PenAndColors kept;
  switch (object.data.borderStyle) {
    case kDottedLook:
      TbPenPat(StandardPattern(kTbGrayPattern));
      DrawPenSizedLine(object);
      break;
    case kPlainLook:
      DrawPenSizedLine(object);
      break;
    case kRaisedLook:
    case kSunkenLook: {
      TbPenNormal();
      const bool raised = object.data.borderStyle == kRaisedLook;
      const uint32_t first = raised ? 0xFFFFFF : 0x999999, second = raised ? 0x999999 : 0xFFFFFF;
      // A straight line becomes two, the second one pixel right and down; the order of light and
      // dark makes it look raised or sunken. A slanted line stays single, in the port's colour.
      if (vertical) {
        ForeHex(first);
        DrawLineBetween(l, t, rt, b - 1);
        ForeHex(second);
        DrawLineBetween(l + 1, t + 1, rt + 1, b);
      } else if (horizontal) {
        ForeHex(first);
        DrawLineBetween(l, t, rt - 1, b);
        ForeHex(second);
        DrawLineBetween(l + 1, t + 1, rt, b + 1);
      } else {
        DrawLineBetween(l, t, rt, b);
      }
      break;
    }
    case kDoubleLook:
      TbPenNormal();
      // Straight double lines are three pixels thick, shaded from white through #DDDDDD to
      // #999999, with the outer shades also closing the ends.
      if (vertical) {
        ForeHex(0xFFFFFF);
        DrawPath({{l + 1, t}, {l, t}, {l, b - 1}});
        ForeHex(0xDDDDDD);
        DrawLineBetween(l + 1, t + 1, l + 1, b - 1);
        ForeHex(0x999999);
        DrawLineBetween(l + 1, b, l + 2, b);
        DrawLineBetween(l + 2, t + 1, l + 2, b);
      } else if (horizontal) {
        ForeHex(0xFFFFFF);
        DrawPath({{l, t + 1}, {l, t}, {rt - 1, t}});
        ForeHex(0xDDDDDD);
        DrawLineBetween(l + 1, t + 1, rt - 1, t + 1);
        ForeHex(0x999999);
        DrawLineBetween(l + 1, t + 2, rt, t + 2);
        DrawLineBetween(rt, t + 1, rt, t + 1);
      } else {
        ForeHex(0x999999);
        DrawLineBetween(l + 2, t + 1, rt, b);
        ForeHex(0xFFFFFF);
        DrawLineBetween(l + 4, t, rt + 4, b);
      }
      break;
    default:
      break;
  }
}

// A splitter is made into a line and then drawn by DrawLine, so it has the same styles. Objects of
// type 0 draw nothing.
void VI_Handler_Platinum::DrawSplitter(VIObj& object) {
  if (object.data.objectType == 0) return;
  MakeSplitterLine(object);
  object.data.lineRising = 0;
  DrawLine(object);
}

void VI_Handler_Platinum::DrawPressedEdge(VIObj& object) {
  ResetPortPen();
  const TbRect& r = object.data.bounds;
  // The content moves before the edges are drawn, so that the lines below are painted over
  // whatever the move leaves at the rim.
  ShiftPressedInside(r, object.data.value != 0);
  ForeHex(0x666666);
  DrawLineBetween(r.left, r.top, r.right - 1, r.top);
  DrawLineBetween(r.left, r.top, r.left, r.bottom - 1);
  TbForeColor(kTbBlackColor);
  // Starts one pixel in at the bottom left, which leaves that corner to the grey left edge; at the
  // top right, black covers the grey.
  DrawPath({{r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left + 1, r.bottom - 1}});
  const TbRect in = GrownRect(r, -1);
  // Values 0 and 2 get the raised relief one pixel inside the outline; any other value gets dark
  // top and left edges with a light line inside them.
  if (object.data.value == 0 || object.data.value == 2) {
    Relief(in, 0xFFFFFF, 0x999999);
  } else {
    ForeHex(0x555555);
    DrawLineBetween(in.left, in.top, in.right - 1, in.top);
    DrawLineBetween(in.left, in.top, in.left, in.bottom - 1);
    ForeHex(0xDDDDDD);
    DrawLineBetween(in.left + 1, in.top + 1, in.right - 1, in.top + 1);
    DrawLineBetween(in.left + 1, in.top + 1, in.left + 1, in.bottom - 1);
  }
  TbForeColor(kTbBlackColor);
}
