// VI_Handler_2000: the frames of fields and texts by their look number (1 plain, 2 dotted, 3
// raised, 4 sunken, 5 double), rectangles, rounded rectangles, ovals, lines and splitters, pressed
// edges, group boxes and pop-up menus. A look number a shape has no drawing for sets notHandled, so
// that the caller draws it another way.
#include <algorithm>

#include "platform/porting/TbMemory.h"
#include "platform/porting/TbPatterns.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbShapes.h"
#include "toolbox/graphics/ToolboxColors.h"
#include "toolbox/looks/LookColors.h"
#include "toolbox/looks/LookPortGuards.h"
#include "toolbox/looks/LookShapes.h"
#include "toolbox/looks/VIObj.h"
#include "toolbox/looks/VI_Handler_2000.h"
#include "toolbox/system/ColorWrappers.h"
#include "toolbox/system/SystemColors.h"

namespace {

// The look numbers that the switches below compare with the result of GetObjectLook. Zero is not
// among them: DrawSplitter returns on it, and the other shapes treat it as a look they have no
// drawing for.
enum : int16_t { kPlainLook = 1, kDottedLook = 2, kRaisedLook = 3, kSunkenLook = 4, kDoubleLook = 5 };

constexpr uint8_t kSubAreaType = 23;
constexpr int32_t kBlackEntry = 10;
constexpr int32_t kFaceEntry = 17;
constexpr int32_t kHighlightEntry = 20;
constexpr int32_t kShadowEntry = 21;
constexpr int32_t kDarkShadowEntry = 22;
constexpr int32_t kWindowTextEntry = 25;
constexpr int32_t kGreyTextEntry = 29;
// Only these two justification values move a group box title; with any other value it stays at the
// left margin.
constexpr int16_t kJustifyRight = 9;
constexpr int16_t kJustifyCentre = 11;
constexpr int32_t kWhiteCode = 0xFFFFFF;


void Fore(const TbRGBColor& c) { TbRGBForeColor(&c); }

// Picks the object types whose sunken frame is drawn as two full rings in four colours. Other
// types get a single ring in two colours, set further out.
bool EntryField(uint8_t type) { return type == 0 || type == 1 || type == 6 || type == kSubAreaType || type == kNoObjectType; }

}  // namespace

// Draws the oval as two half arcs that meet at the upper right and lower left. Arc angles run
// clockwise from twelve o'clock, so -135 with a sweep of 180 covers the upper left half and 45
// covers the lower right half.
void DrawShadedOval(VIObj& object, int16_t look) {
  const TbRect r = object.data.bounds;
  const bool ownColor = object.data.foreColor != -1;
  PenKeeper pen;
  for (int half = 0; half < 2; ++half) {
    // Raised lights the first, upper left half and sunken lights the second. For sunken, half 0
    // compares false with true and gets the shadow, while half 1 compares false with false and
    // gets the highlight.
    const bool lit = (look == kRaisedLook) == (half == 0);
    if (!ownColor) {
      Fore(lit ? gStandardColors.buttonHighlight : gStandardColors.buttonShadow);
    } else if (look == kRaisedLook) {
      // In the object's own colours: the white pattern shows its back colour, the black its fore.
      TbPenPat(StandardPattern(half == 0 ? kTbWhitePattern : kTbBlackPattern));
    } else if (half == 1) {
      // A sunken oval in its own colours sets no pattern for the first half, which is drawn with
      // the pen pattern already in force. Only the lower right half switches to white, which shows
      // the back colour.
      TbPenPat(StandardPattern(kTbWhitePattern));
    }
    TbFrameArc(&r, int16_t(half == 0 ? -135 : 45), 180);
  }
}

// Draws a one-colour line in the port's current fore colour from corner to corner of the bounds.
// The right and bottom of the bounds are exclusive, hence the -1, and the max keeps an empty
// rectangle at its left or top instead of running backwards.
void DrawPenLine(VIObj& object, bool dotted) {
  const TbRect& r = object.data.bounds;
  const int32_t x1 = r.left, x2 = std::max<int32_t>(r.left, r.right - 1);
  const int32_t yTop = r.top, yBottom = std::max<int32_t>(r.top, r.bottom - 1);
  const bool rising = object.data.lineRising != 0;
  const int32_t y1 = rising ? yBottom : yTop, y2 = rising ? yTop : yBottom;
  const bool horizontal = y1 == y2, vertical = x1 == x2;
  PenKeeper pen;
  TbPenState state;
  TbGetPenState(&state);
  if (dotted) TbPenPat(StandardPattern(kTbGrayPattern));
  // A horizontal or vertical line grows by the pen's size, as a pen line does.
  int32_t ex = x2 + (horizontal && !vertical ? state.size.h - 1 : 0);
  // With a pen 3 high, a vertical line over top 10 and bottom 20 has y2 = 19 and ends at 21. A
  // single point is both horizontal and vertical and is not lengthened, and neither is a sloping
  // line.
  int32_t ey = y2 + (vertical && !horizontal ? state.size.v - 1 : 0);
  DrawLineBetween(x1, y1, ex, ey);
}

// Draws a two-pixel button edge whose light and dark sides swap when the value is not zero. The
// inside is shifted before the edges are drawn, so that they end up on top of whatever the shift
// moved.
void DrawBevelledPressedEdge(VIObj& object) {
  const TbRect& r = object.data.bounds;
  const bool set = object.data.value != 0;
  ShiftPressedInside(r, set);
  Fore(set ? gStandardColors.buttonText : gStandardColors.buttonHighlight);
  DrawPath({{r.left, r.bottom - 1}, {r.left, r.top}, {r.right - 1, r.top}});
  Fore(set ? gStandardColors.buttonHighlight : gStandardColors.buttonText);
  // This path shares the upper right and lower left corner pixels with the one before it. Being
  // drawn second, it decides their colour.
  DrawPath({{r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}});
  // The inner shadow line lies beside the dark outer side: under the top and left edges when set,
  // otherwise above the bottom and right ones.
  Fore(gStandardColors.buttonShadow);
  if (set)
    DrawPath({{r.left + 1, r.bottom - 2}, {r.left + 1, r.top + 1}, {r.right - 2, r.top + 1}});
  else
    DrawPath({{r.left + 1, r.bottom - 2}, {r.right - 2, r.bottom - 2}, {r.right - 2, r.top + 1}});
}

// Draws the frame outside the bounds, so the object's contents keep their room. With bounds from
// 10 to 50 across, R runs from 9 to 51, and a plain or dotted frame falls on columns 9 and 50, the
// first ones beyond the contents.
void VI_Handler_2000::DrawPlainObject(VIObj& object) {
  const TbRect& r = object.data.bounds;
  const TbRect R = GrownRect(r, 1);
  const uint8_t type = object.data.objectType;
  switch (GetObjectLook(object)) {
    case kPlainLook:
      TbFrameRect(&R);
      break;
    case kDottedLook: {
      PenKeeper pen;
      TbPenPat(StandardPattern(kTbGrayPattern));
      TbFrameRect(&R);
      break;
    }
    case kSunkenLook:
      // For an entry field the inner ring lies on the edge pixels of R and the outer one a pixel
      // further out. With bounds from 10 to 50 across, these are columns 9 and 50, then 8 and 51.
      // The dark colours are at the top and left, the light ones at the bottom and right.
      if (EntryField(type)) {
        Fore(gStandardColors.buttonText);
        DrawPath({{R.left, R.bottom - 2}, {R.left, R.top}, {R.right - 2, R.top}});
        Fore(gStandardColors.buttonShadow);
        DrawPath({{R.left - 1, R.bottom}, {R.left - 1, R.top - 1}, {R.right - 1, R.top - 1}});
        Fore(gStandardColors.buttonHighlight);
        DrawPath({{R.right, R.top - 1}, {R.right, R.bottom}, {R.left - 1, R.bottom}});
        Fore(gStandardColors.lightGrey);
        DrawPath({{R.left, R.bottom - 1}, {R.right - 1, R.bottom - 1}, {R.right - 1, R.top}});
      } else {
        // The single ring of the other types stands clear of the contents: with bounds from 10 to
        // 50 across it uses columns 8 and 52, leaving 9, 50 and 51 untouched.
        Fore(gStandardColors.buttonShadow);
        DrawPath({{R.left - 1, R.bottom + 1}, {R.left - 1, R.top - 1}, {R.right, R.top - 1}});
        Fore(gStandardColors.buttonHighlight);
        DrawPath({{R.left - 1, R.bottom + 1}, {R.right + 1, R.bottom + 1}, {R.right + 1, R.top - 1}});
      }
      break;
    case kRaisedLook:
      // These two types get a second dark line inside the bottom and right shadow, as a button
      // has. The others have one line on each side, with the highlight a pixel further out than
      // the shadow.
      if (type == 0 || type == kNoObjectType) {
        Fore(gStandardColors.buttonText);
        DrawPath({{R.right - 1, R.top}, {R.right - 1, R.bottom - 1}, {R.left, R.bottom - 1}});
        Fore(gStandardColors.buttonHighlight);
        DrawPath({{R.left - 1, R.bottom}, {R.left - 1, R.top - 1}, {R.right - 1, R.top - 1}});
        Fore(gStandardColors.buttonShadow);
        DrawPath({{R.right, R.top - 1}, {R.right, R.bottom}, {R.left - 1, R.bottom}});
      } else {
        Fore(gStandardColors.buttonShadow);
        DrawPath({{R.right, R.top - 1}, {R.right, R.bottom}, {R.left - 1, R.bottom}});
        Fore(gStandardColors.buttonHighlight);
        DrawPath({{R.right, R.top - 2}, {R.left - 2, R.top - 2}, {R.left - 2, R.bottom}});
      }
      break;
    case kDoubleLook:
      // The bounds are grown by a pixel first because DrawRectangle places the double frame by
      // them. With left at 10 and lookKind kLookPlain they start at 9, and the four-pixel frame
      // covers columns 6 to 9, ending just before the contents.
      object.InsetBounds(-1, -1);
      DrawRectangle(object);
      object.InsetBounds(1, 1);
      break;
    default:
      break;
  }
  // The focus ring comes after the switch, so it is drawn for every look, including one without a
  // frame. With the sunken look and left at 10 it lies on column 7, directly outside the field's
  // outer ring on column 8.
  if (type == kSubAreaType && (object.data.flags & kIObjFocus)) {
    PenKeeper pen;
    // The ring must be a solid one-pixel line whatever pen size, mode or pattern the port had, so
    // the pen is reset before framing.
    TbPenNormal();
    TbForeColor(kTbBlackColor);
    TbRect ring = GrownRect(r, 3);
    TbFrameRect(&ring);
  }
  ResetPortColors();
}

// Draws the raised, sunken and double frames and also moves the object's bounds inwards, so a
// caller that needs the old bounds must keep them itself. Any other look sets notHandled and
// leaves both the port and the bounds as they were.
void VI_Handler_2000::DrawRectangle(VIObj& object) {
  const int16_t look = GetObjectLook(object);
  // A copy, not a reference: the bounds are changed further down, while the frame has to be
  // measured from their values at entry.
  const TbRect r = object.data.bounds;
  if (look == kRaisedLook || look == kSunkenLook) {
    const TbRGBColor& first = look == kSunkenLook ? gStandardColors.buttonShadow : gStandardColors.buttonHighlight;
    const TbRGBColor& second = look == kSunkenLook ? gStandardColors.buttonHighlight : gStandardColors.buttonShadow;
    Fore(first);
    DrawPath({{r.left, r.bottom - 1}, {r.left, r.top}, {r.right - 1, r.top}});
    Fore(second);
    DrawPath({{r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}});
    TbRect inner = r;
    TbInsetRect(&inner, 1, 1);
    // The fore colour is still the second one, so the inner ring is shadow all round for raised
    // and highlight all round for sunken. Its rectangle then becomes the object's bounds.
    TbFrameRect(&inner);
    object.SetBounds(inner);
    return;
  }
  if (look != kDoubleLook) {
    object.data.notHandled = 1;
    return;
  }
  // The double frame is four pixels thick, and the bounds end up just inside it either way. With
  // left at 10, kLookPlain puts the frame outside, on columns 7 to 10, and the bounds start at 11.
  // Otherwise it covers 10 to 13 and the bounds start at 10 + 3 + 1 = 14.
  TbRect L = r;
  if (object.data.lookKind == kLookPlain)
    L = GrownRect(r, 3);
  else
    object.InsetBounds(3, 3);
  {
    PenKeeper pen;
    // A frame is drawn inwards from its rectangle, so a pen of two on a rectangle inset by one
    // fills the second and third pixels of the band.
    TbPenSize(2, 2);
    Fore(gStandardColors.buttonFace);
    TbRect ring = L;
    TbInsetRect(&ring, 1, 1);
    TbFrameRect(&ring);
  }
  // The four paths shade the band as a raised moulding. With L from 0 to 20 across, column 0 is
  // highlight, 1 and 2 face and 3 shadow; on the right 16 is highlight, 17 and 18 face and 19
  // shadow.
  Fore(gStandardColors.buttonHighlight);
  DrawPath({{L.right - 2, L.top}, {L.left, L.top}, {L.left, L.bottom - 2}});
  DrawPath({{L.left + 3, L.bottom - 4}, {L.right - 4, L.bottom - 4}, {L.right - 4, L.top + 3}});
  Fore(gStandardColors.buttonShadow);
  DrawPath({{L.right - 5, L.top + 3}, {L.left + 3, L.top + 3}, {L.left + 3, L.bottom - 5}});
  DrawPath({{L.left, L.bottom - 1}, {L.right - 1, L.bottom - 1}, {L.right - 1, L.top}});
  object.InsetBounds(1, 1);
}

// Draws only the double look, as three nested outlines: one pixel of highlight, two of face and
// one of shadow. Each has the same colour all round, and unlike DrawRectangle this leaves the
// bounds alone.
void VI_Handler_2000::DrawRoundRect(VIObj& object) {
  if (GetObjectLook(object) != kDoubleLook) {
    object.data.notHandled = 1;
    return;
  }
  PenKeeper pen;
  TbRect r = object.data.bounds;
  Fore(gStandardColors.buttonHighlight);
  TbFrameRoundRect(&r, 10, 10);
  TbRect inner = r;
  TbInsetRect(&inner, 1, 1);
  TbPenSize(2, 2);
  Fore(gStandardColors.buttonFace);
  TbFrameRoundRect(&inner, 10, 10);
  // Back to one pixel before the shadow, which would otherwise be drawn as thick as the face band.
  TbPenSize(1, 1);
  TbInsetRect(&r, 3, 3);
  Fore(gStandardColors.buttonShadow);
  TbFrameRoundRect(&r, 10, 10);
}

// Passes raised and sunken on to DrawShadedOval, draws double itself and sets notHandled for the
// rest. The bounds stay unchanged.
void VI_Handler_2000::DrawOval(VIObj& object) {
  const int16_t look = GetObjectLook(object);
  const TbRect r = object.data.bounds;
  if (look == kRaisedLook || look == kSunkenLook) {
    DrawShadedOval(object, look);
    return;
  }
  if (look != kDoubleLook) {
    object.data.notHandled = 1;
    return;
  }
  PenKeeper pen;
  Fore(gStandardColors.buttonHighlight);
  TbPenSize(2, 2);
  TbRect inner = r;
  TbInsetRect(&inner, 1, 1);
  // Two frames of two pixels, set one pixel apart, overlap into a highlight band three pixels
  // thick. The shadow, inset by three, then follows directly inside it.
  TbFrameOval(&inner);
  TbFrameOval(&r);
  TbPenSize(1, 1);
  TbRect inside = r;
  TbInsetRect(&inside, 3, 3);
  Fore(gStandardColors.buttonShadow);
  TbFrameOval(&inside);
}

// Draws a line as one, two or three parallel strokes, depending on the look. The end points are
// worked out as in DrawPenLine, with lineRising swapping top and bottom so that the line runs from
// lower left to upper right.
void VI_Handler_2000::DrawLine(VIObj& object) {
  const TbRect& r = object.data.bounds;
  const int32_t x1 = r.left, x2 = std::max<int32_t>(r.left, r.right - 1);
  const int32_t yTop = r.top, yBottom = std::max<int32_t>(r.top, r.bottom - 1);
  const bool rising = object.data.lineRising != 0;
  const int32_t y1 = rising ? yBottom : yTop, y2 = rising ? yTop : yBottom;
  const VIStruct& d = object.data;
  // Black on white counts as having no colours of its own, just as the values -1 and -2 do, so
  // such a line gets the standard shading too. Only the raised and sunken looks use this.
  const bool lookColors = d.foreColor == -1 || d.backColor == -2 || (d.foreColor == 0 && d.backColor == kWhiteCode);
  const bool horizontal = y1 == y2, vertical = x1 == x2;
  PenKeeper pen;
  switch (GetObjectLook(object)) {
    case kPlainLook:
    case kDottedLook:
      DrawPenLine(object, GetObjectLook(object) == kDottedLook);
      break;
    case kRaisedLook:
    case kSunkenLook: {
      const bool raised = GetObjectLook(object) == kRaisedLook;
      // The second stroke lies beside the first: one pixel down for a horizontal line, one to the
      // right for a vertical one and both for a sloping one. For a single point both offsets are
      // zero, and the stroke drawn last covers the other.
      const int32_t dx = horizontal ? 0 : 1, dy = vertical ? 0 : 1;
      TbRGBColor fore;
      // Kept because a line in its own colours draws its main stroke in a mixed colour; the
      // caller's fore colour is put back afterwards in that case only.
      TbGetForeColor(&fore);
      if (lookColors) Fore(raised ? gStandardColors.buttonShadow : gStandardColors.buttonHighlight);
      DrawLineBetween(x1 + dx, y1 + dy, x2 + dx, y2 + dy);
      if (lookColors)
        Fore(raised ? gStandardColors.buttonHighlight : gStandardColors.buttonShadow);
      else
        SetForeToMidColor();
      DrawLineBetween(x1, y1, x2, y2);
      if (!lookColors) Fore(fore);
      break;
    }
    case kDoubleLook:
      // The double look ignores the object's own colours. A vertical line at x = 20 is highlight
      // on column 20 and on the top pixel of 21, face on the rest of 21, and shadow on 22 starting
      // one pixel lower, which gives it a bevelled end.
      if (vertical && !horizontal) {
        Fore(gStandardColors.highlightText);
        DrawLineBetween(x1, yTop, x1, yBottom);
        DrawLineBetween(x1 + 1, yTop, x1 + 1, yTop);
        Fore(gStandardColors.buttonFace);
        DrawLineBetween(x1 + 1, yTop + 1, x1 + 1, yBottom);
        Fore(gStandardColors.buttonShadow);
        DrawLineBetween(x1 + 2, yTop + 1, x1 + 2, yBottom);
      } else if (horizontal) {
        Fore(gStandardColors.highlightText);
        DrawLineBetween(x1, y1, x2, y1);
        DrawLineBetween(x1, y1 + 1, x1, y1 + 1);
        Fore(gStandardColors.buttonFace);
        DrawLineBetween(x1 + 1, y1 + 1, x2, y1 + 1);
        Fore(gStandardColors.buttonShadow);
        DrawLineBetween(x1 + 1, y1 + 2, x2, y1 + 2);
      } else {
        // A sloping double line has no face stroke, just a shadow and a highlight set side by
        // side.
        Fore(gStandardColors.buttonShadow);
        DrawLineBetween(x1 + 2, y1 + 1, x2 + 2, y2 + 1);
        Fore(gStandardColors.highlightText);
        DrawLineBetween(x1 + 4, y1, x2 + 4, y2);
      }
      break;
    default:
      break;
  }
}

// Turns the object into a line and draws it with DrawLine, so every line look works for splitters
// too. The zero written to lineRising stays in the object afterwards.
void VI_Handler_2000::DrawSplitter(VIObj& object) {
  if (GetObjectLook(object) == 0) return;
  MakeSplitterLine(object);
  object.data.lineRising = 0;
  DrawLine(object);
}

void VI_Handler_2000::DrawPressedEdge(VIObj& object) { DrawBevelledPressedEdge(object); }

// Draws the title first and then an etched frame that leaves a gap for it. The frame's top runs
// through the middle of the title: with a font height of 16 it lies 8 pixels below the top of the
// bounds.
void VI_Handler_2000::DrawGroupBox(VIObj& object) {
  const TbRect& r = object.data.bounds;
  TbFontInfo font;
  TbGetFontInfo(&font);
  const int32_t fontHeight = font.ascent + font.descent + font.leading;
  const int32_t y = r.top + fontHeight / 2;
  auto* handle = static_cast<TbHandle>(object.data.items);
  const int32_t length = handle ? std::min<int32_t>(TbGetHandleSize(handle), 255) : 0;
  int32_t titleWidth = 0, from = r.left + 7;
  // The room between the two margins of 7 pixels. In a box narrower than 14 this is negative, and
  // so is titleWidth, so the frame is drawn closed as if there were no title.
  const int32_t area = r.right - 7 - (r.left + 7);
  if (length > 0) {
    // The text is passed on as a plain pointer into the handle's block, so the block must not move
    // until measuring and drawing are done.
    TbHLock(handle);
    titleWidth = std::min<int32_t>(TbTextWidth(*handle, 0, int16_t(length)), area);
    const int16_t justification = object.data.justification;
    // Only a title shorter than its room is moved. In a box from 0 to 100 the room is 86, and a
    // title 40 wide starts at 53 when right justified and at 30 when centred. A longer one starts
    // at the left margin and is cut off by the clip.
    if (titleWidth < area) {
      if (justification == kJustifyRight) from = r.right - 7 - titleWidth;
      if (justification == kJustifyCentre) from = r.left + 7 + (area - titleWidth) / 2;
    }
    TbRegion* kept = TbNewRgn();
    TbGetClip(kept);
    TbRect textArea{r.top, int16_t(r.left + 7), int16_t(r.top + fontHeight), int16_t(r.right - 7)};
    TbRegion* narrowed = TbNewRgn();
    TbRectRgn(narrowed, &textArea);
    // Cut with the clip already in force, so the title cannot draw where the caller had shut
    // drawing out.
    TbSectRgn(narrowed, kept, narrowed);
    TbSetClip(narrowed);
    TbTextMode(kTbSrcOr);
    TbMoveTo(int16_t(from), int16_t(r.top + font.ascent));
    TbDrawText(*handle, 0, int16_t(length));
    TbTextMode(kTbSrcCopy);
    TbSetClip(kept);
    TbDisposeRgn(narrowed);
    TbDisposeRgn(kept);
    TbHUnlock(handle);
  }
  const bool titled = titleWidth > 0;
  // The shadow frame is drawn first and the highlight over it, which makes the line look engraved.
  // Both stay within the bounds: right - 2 and right - 1 are the last two columns.
  for (int pass = 0; pass < 2; ++pass) {
    const int32_t o = pass;  // the second path one pixel lower and to the right
    SetForeColorFromTable(pass == 0 ? kShadowEntry : kHighlightEntry);
    const int32_t left = r.left + o, right = r.right - 2 + o, bottom = r.bottom - 2 + o;
    if (titled) {
      // An open path: it starts two pixels left of the title, runs round the box by the left,
      // bottom and right, and stops two pixels beyond the title's end.
      DrawPath({{from - 2, y + o}, {left, y + o}, {left, bottom}, {right, bottom}, {right, y + o},
                {from + titleWidth + 2, y + o}});
    } else {
      DrawPath({{left, y + o}, {left, bottom}, {right, bottom}, {right, y + o}, {left, y + o}});
    }
  }
}

void VI_Handler_2000::DrawPopupMenu(VIObj& object) {
  const TbRect& r = object.data.bounds;
  const unsigned char* title = object.data.title;
  // The title is a string with its length in front. One that is just an exclamation mark stands
  // for a menu that is not drawn; in design mode a light grey pattern marks its place.
  if (title && title[0] == 1 && title[1] == '!') {
    if (object.designMode) {
      PenKeeper pen;
      TbPenMode(kTbPatOr);
      TbPenPat(StandardPattern(kTbLightGrayPattern));
      TbPaintRect(&r);
    }
    return;
  }
  SetBackColorFromTable(kFaceEntry);
  TbEraseRect(&r);
  SetForeColorFromTable(kHighlightEntry);
  DrawPath({{r.left, r.bottom - 2}, {r.left, r.top}, {r.right - 2, r.top}});
  DrawLineBetween(r.right - 14, r.top + 1, r.right - 14, r.bottom - 2);
  SetForeColorFromTable(kDarkShadowEntry);
  DrawPath({{r.left, r.bottom - 1}, {r.right - 1, r.bottom - 1}, {r.right - 1, r.top}});
  SetForeColorFromTable(kShadowEntry);
  DrawPath({{r.left + 1, r.bottom - 2}, {r.right - 2, r.bottom - 2}, {r.right - 2, r.top + 1}});
  DrawLineBetween(r.right - 15, r.top + 1, r.right - 15, r.bottom - 2);
  // The parts from the right edge inwards, with right at 100: the arrow takes 88 to 98, the
  // divider is highlight on 86 and shadow on 85, and the text ends before 84.
  const TbRect text{int16_t(r.top + 2), int16_t(r.left + 4), int16_t(r.bottom - 2), int16_t(r.right - 16)};
  const TbRect arrow{int16_t(r.top + 2), int16_t(r.right - 12), int16_t(r.bottom - 2), int16_t(r.right - 2)};
  // In this mode text paints only the pixels of its letters, so the face behind the title is kept.
  TbTextMode(kTbSrcOr);
  const int16_t length = object.GetTitleLength();
  auto drawTitle = [&](const TbRect& where) {
    if (length > 0) DrawObjectText(object, title + 1, length, where, 0, kJustifyCentre, false, object.intlManager);
  };
  if (object.data.flags & kIObjEnabled) {
    SetForeColorFromTable(kWindowTextEntry);
    drawTitle(text);
    SetForeColorFromTable(kBlackEntry);
    DrawSmallArrow(arrow, kArrowDown);
  } else {
    // A disabled menu draws title and arrow twice: first in highlight, one pixel down and to the
    // right, then in grey or shadow at the proper place. The order matters, since the darker copy
    // has to lie on top.
    TbRect shiftedText = text, shiftedArrow = arrow;
    TbOffsetRect(&shiftedText, 1, 1);
    TbOffsetRect(&shiftedArrow, 1, 1);
    SetForeColorFromTable(kHighlightEntry);
    drawTitle(shiftedText);
    DrawSmallArrow(shiftedArrow, kArrowDown);
    SetForeColorFromTable(kGreyTextEntry);
    drawTitle(text);
    SetForeColorFromTable(kShadowEntry);
    DrawSmallArrow(arrow, kArrowDown);
  }
  TbTextMode(kTbSrcCopy);
}
