// VI_Handler_Platinum: thermometers (a sunken track with a shaded tube), rulers (a grooved track
// with a pentagon or block thumb), their ticks and labels, and dials (a half oval with a needle
// and a shaded rim). Tube, thumb and dial colours follow the object's background colour number:
// the accent ramp for the look's own colours, else that colour's hue at fixed lightnesses.
#include <algorithm>
#include <cmath>

#include "platform/porting/TbPatterns.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbRegion.h"
#include "platform/porting/TbShapes.h"
#include "toolbox/graphics/ToolboxColors.h"
#include "toolbox/looks/DimRectServices.h"
#include "toolbox/looks/LookLanguageServices.h"
#include "toolbox/looks/LookPortGuards.h"
#include "toolbox/looks/LookShapes.h"
#include "toolbox/looks/VIObj.h"
#include "toolbox/looks/VI_Handler_Platinum.h"
#include "toolbox/looks/VI_ThermoRulerInfo.h"

namespace {

// Thickness of the track across its length, in both directions. The tube's shading counts on it:
// less two pixels of edge on each side, 14 leaves the 10 that DrawPlatinumTube fills row by row.
constexpr int32_t kTrackHeight = 14;
constexpr int32_t kGrooveThickness = 7;
constexpr double kPi = 3.14159265358979323846;


void Fore(const TbRGBColor& c) { TbRGBForeColor(&c); }

// A line with equal ends marks one pixel only while the pen is one by one.
void Point(int32_t h, int32_t v) { DrawLineBetween(h, v, h, v); }

// True when the layout must leave room for ticks or labels. It decides positions only:
// DrawPlatinumScale also asks for graduationOn before it draws, so a track can be shifted with no
// tick beside it.
bool HasScale(const VI_ThermoRulerInfo& info) { return info.showGraduation || info.showLabels; }

// A colour of the object's set, by accent index or lightness.
TbRGBColor SetColor(const VIObj& object, int16_t accent, uint16_t lightness) {
  return PlatinumSetColor(object.data.backColor, accent, lightness);
}

// Places the track so that it keeps clear of the ticks. For a horizontal one with the scale below,
// it covers B.top + 3 to B.top + 16, and the ticks' white edge starts at B.top + 17. With option0
// the ticks end at B.top + 6 and the track starts at B.top + 8.
TbRect ThermometerTrack(const VI_ThermoRulerInfo& info) {
  const TbRect& B = info.bounds;
  if (!info.vertical) {
    const int32_t top = !HasScale(info) ? B.top + 1 : info.option0 ? B.top + 8 : B.top + 3;
    return TbRect{int16_t(top), B.left, int16_t(top + kTrackHeight), B.right};
  }
  const int32_t left = !HasScale(info) || info.option0 ? B.left + 1 : B.left;
  return TbRect{B.top, int16_t(left), B.bottom, int16_t(left + kTrackHeight)};
}

// The track split into its filled part and the rest.
void GetPlatinumGaugeFill(const VIObj& object, const VI_ThermoRulerInfo& info, const TbRect& T, TbRect* fill, TbRect* rest) {
  *fill = *rest = T;
  // Only the coordinates along the track are split here. Across it both rectangles keep the full
  // thickness of T, so callers that need the inner part must narrow them.
  const bool vertical = info.vertical != 0;
  // Two pixels at each end belong to the bevel and the black frame, so the value runs between low
  // and high.
  const int32_t low = vertical ? T.top + 2 : T.left + 2, high = vertical ? T.bottom - 2 : T.right - 2;
  int32_t length = 0;
  // With an active value the length is proportional: for a track from 0 to 104, low is 2 and high
  // 102, so 25 in a range of 0 to 100 fills 2 to 27 and leaves 27 to 102. Values outside the range
  // are clamped to the ends.
  if (object.data.flags & kIObjActiveValue) {
    const double range = info.maximum - info.minimum;
    // An empty or reversed range leaves the length at 0, which also avoids dividing by zero. The
    // inner max keeps the clamp's upper bound from falling below its lower one on a very short
    // track.
    if (range > 0)
      length = std::clamp(int32_t((high - low) * (info.value - info.minimum) / range), 0, std::max(0, high - low));
  } else if (high - low > 20) {
    // Without an active value half the track is filled, provided it is longer than 20 pixels; a
    // shorter one stays empty.
    length = (high - low) / 2;
  }
  if (vertical) {
    // A vertical gauge fills from the bottom up, so the fill's top is the moving edge and the rest
    // lies above it.
    fill->top = int16_t(high - length);
    fill->bottom = int16_t(high);
    rest->top = int16_t(low);
    rest->bottom = fill->top;
  } else {
    fill->left = int16_t(low);
    fill->right = int16_t(low + length);
    rest->left = fill->right;
    rest->right = int16_t(high);
  }
}

// One line across the tube at offset k from its near edge (rows of a horizontal tube, columns of a
// vertical one), from its start to its end along the track.
void TubeLine(const TbRect& F, bool horizontal, int32_t k, const TbRGBColor& c) {
  // Line ends are inclusive, hence the - 1 at the far end: the last pixel drawn is the last one
  // inside F.
  Fore(c);
  if (horizontal)
    DrawLineBetween(F.left, F.top + k, F.right - 1, F.top + k);
  else
    DrawLineBetween(F.left + k, F.top, F.left + k, F.bottom - 1);
}

// Shades the tube with lines along its length, then draws its end columns over them. F must
// already be narrowed to the inside of the black frame.
void DrawPlatinumTube(const VIObj& object, const TbRect& F, bool horizontal) {
  const int32_t length = horizontal ? F.right - F.left : F.bottom - F.top;
  const int32_t across = horizontal ? F.bottom - F.top : F.right - F.left;
  if (length <= 0 || across <= 0) return;
  const TbRGBColor c2 = SetColor(object, 2, 0xEEEE), c4 = SetColor(object, 4, 0xCCCC),
                   c6 = SetColor(object, 6, 0xAAAA), c9 = SetColor(object, 9, 0x7777),
                   c11 = SetColor(object, 11, 0x5555), black{0, 0, 0};
  // The end column at the value (the far end along the track) and the one before it.
  auto endLine = [&](int32_t fromEnd, const TbRGBColor& c) {
    // Offsets count back from the value. On a vertical tube that end is F.top, so they count
    // downward there.
    Fore(c);
    if (horizontal)
      DrawLineBetween(F.right - 1 - fromEnd, F.top, F.right - 1 - fromEnd, F.bottom - 1);
    else
      DrawLineBetween(F.left, F.top + fromEnd, F.right - 1, F.top + fromEnd);
  };
  // The opposite end, where the fill begins: the left of a horizontal tube, the bottom of a
  // vertical one.
  auto startLine = [&](int32_t k, const TbRGBColor& c) {
    Fore(c);
    if (horizontal)
      DrawLineBetween(F.left + k, F.top, F.left + k, F.bottom - 1);
    else
      DrawLineBetween(F.left, F.bottom - 1 - k, F.right - 1, F.bottom - 1 - k);
  };
  // A tube this short has no room for separate end columns, so it is shaded along its length
  // instead. Length 4 gives c9, c6, c4, black; length 3 gives c9, c6, black; length 2 gives c2,
  // black; length 1 is just the black end.
  if (length <= 4) {
    const TbRGBColor* shades[] = {&c9, &c6, &c4};
    for (int32_t k = 0; k + 1 < length; ++k) startLine(k, *shades[std::min<int32_t>(k, 2)]);
    if (length == 2) startLine(0, c2);
    endLine(0, black);
    return;
  }
  const TbRGBColor* rows[] = {&c11, &c9, &c6, &c4, &c2, &c4};
  for (int32_t k = 0; k < 6 && k < across; ++k) TubeLine(F, horizontal, k, *rows[k]);
  if (across > 8) {
    TubeLine(F, horizontal, across - 4, c6);
    TubeLine(F, horizontal, across - 3, c9);
    TubeLine(F, horizontal, across - 2, c11);
  }
  TubeLine(F, horizontal, across - 1, black);
  // The end columns come after the long lines because they must cover those lines' ends; black
  // goes last so the value's edge is solid over the full thickness.
  startLine(0, c9);
  endLine(1, c11);
  endLine(0, black);
}

void DrawPlatinumThermometerBody(const VIObj& object, const VI_ThermoRulerInfo& info) {
  const TbRect T = ThermometerTrack(info);
  TbRect fill, rest;
  GetPlatinumGaugeFill(object, info, T, &fill, &rest);
  const bool horizontal = info.vertical == 0;
  // A disabled gauge is flat: a white frame, a grey frame inside it and a plain filling, with no
  // bevel, well or shaded tube.
  if (!(object.data.flags & kIObjEnabled)) {
    TbRect r = GrownRect(T, -2);
    TbForeColor(kTbWhiteColor);
    TbFrameRect(&r);
    r = GrownRect(r, -1);
    ForeHex(0x555555);
    TbFrameRect(&r);
    r = GrownRect(r, -1);
    ForeHex(0xCCCCCC);
    TbPaintRect(&r);
    // The fill still has the track's full thickness, so one pixel smaller on each side it is 12
    // across and covers the frames just drawn wherever it lies. At length 0 it is skipped.
    if (fill.right > fill.left && fill.bottom > fill.top) {
      TbRect f = GrownRect(fill, -1);
      ForeHex(0x555555);
      TbFrameRect(&f);
      f = GrownRect(f, -1);
      Fore(SetColor(object, 6, 0xAAAA));
      TbPaintRect(&f);
    }
    return;
  }
  // Grey on the top and left with white on the bottom and right makes the track look sunken.
  // DrawPath's pairs are h, v, while TbPoint holds v first.
  ForeHex(0xAAAAAA);
  DrawPath({{T.left, T.bottom - 2}, {T.left, T.top}, {T.right - 2, T.top}});
  TbForeColor(kTbWhiteColor);
  DrawPath({{T.right - 1, T.top + 1}, {T.right - 1, T.bottom - 1}, {T.left + 1, T.bottom - 1}});
  TbRect inside = GrownRect(T, -1);
  TbForeColor(kTbBlackColor);
  TbFrameRect(&inside);
  // The rest of the track inside the black frame: a sunken well.
  TbRect R = horizontal ? TbRect{int16_t(T.top + 2), rest.left, int16_t(T.bottom - 2), rest.right}
                        : TbRect{rest.top, int16_t(T.left + 2), rest.bottom, int16_t(T.right - 2)};
  // At the maximum value nothing is left of the well, and the lines below would then land outside
  // it.
  if (R.right > R.left && R.bottom > R.top) {
    if (horizontal) {
      // The darkest line lies where the well meets the tube's end, like a shadow cast by the tube;
      // the other edges start one pixel further on.
      ForeHex(0x555555);
      DrawLineBetween(R.left, R.top, R.left, R.bottom - 1);
      ForeHex(0x999999);
      DrawPath({{R.left + 1, R.bottom - 1}, {R.left + 1, R.top}, {R.right - 2, R.top}});
      ForeHex(0xDDDDDD);
      DrawPath({{R.left + 2, R.bottom - 1}, {R.right - 1, R.bottom - 1}, {R.right - 1, R.top + 1}});
      const TbRect well{int16_t(R.top + 1), int16_t(R.left + 2), int16_t(R.bottom - 1), int16_t(R.right - 1)};
      ForeHex(0xBBBBBB);
      TbPaintRect(&well);
    } else {
      // The same well turned: the tube comes up from below, so its shadow is the bottom row and
      // the side lines stop one pixel above it.
      ForeHex(0x555555);
      DrawLineBetween(R.left, R.bottom - 1, R.right - 1, R.bottom - 1);
      ForeHex(0x999999);
      DrawPath({{R.left, R.bottom - 2}, {R.left, R.top}, {R.right - 2, R.top}});
      ForeHex(0xDDDDDD);
      DrawLineBetween(R.right - 1, R.top + 1, R.right - 1, R.bottom - 2);
      const TbRect well{int16_t(R.top + 1), int16_t(R.left + 1), int16_t(R.bottom - 2), int16_t(R.right - 1)};
      ForeHex(0xBBBBBB);
      TbPaintRect(&well);
    }
  }
  // Narrowed by two pixels on each side, the fill lies inside the black frame and shares no pixel
  // with the well.
  const TbRect F = horizontal ? TbRect{int16_t(T.top + 2), fill.left, int16_t(T.bottom - 2), fill.right}
                              : TbRect{fill.top, int16_t(T.left + 2), fill.bottom, int16_t(T.right - 2)};
  DrawPlatinumTube(object, F, horizontal);
}

// Ticks and labels along the track, from its start (the bottom of a vertical one).
void DrawPlatinumScale(VI_Handler& look, VIObj& object, const VI_ThermoRulerInfo& info, int32_t shrink) {
  if (!info.graduationOn || !HasScale(info)) return;
  TbRGBColor back;
  // Kept so that each pass of the loop can put it back after the label's colours have been
  // applied.
  TbGetBackColor(&back);
  TbForeColor(kTbBlackColor);
  const TbRect& B = info.bounds;
  const bool vertical = info.vertical != 0, other = info.option0 != 0;
  const bool enabled = (object.data.flags & kIObjEnabled) != 0;
  // shrink moves the first tick in from the end of the bounds: 2 for a thermometer, where its fill
  // begins, and 8 for a ruler, whose thumb needs room on both sides of its centre.
  const int32_t start = vertical ? B.bottom - 1 - shrink : B.left + shrink;
  TbFontInfo font;
  TbGetFontInfo(&font);
  // Rounded, not cut off, so a count that falls just under a whole number doesn't lose the last
  // tick.
  const int32_t steps = int32_t(std::lround(info.stepCount));
  double at = 0;
  // There is one more tick than there are steps, as both ends get one. The exact position is
  // summed and cut to a pixel only when used, so errors don't pile up: steps of 10.5 give 0, 10,
  // 21, 31.
  for (int32_t i = 0; i <= steps && i <= 30000; ++i, at += info.stepPixels) {
    const int32_t p = vertical ? start - int32_t(at) : start + int32_t(at);
    const int32_t y = other ? B.top : B.top + 18;
    const int32_t x = other ? B.left : B.left + 18;
    if (info.showGraduation) {
      if (!vertical) {
        // An enabled tick is a black line of six pixels, with white above and to its left and grey
        // below and to its right, so it looks raised.
        if (enabled) {
          TbForeColor(kTbBlackColor);
          DrawLineBetween(p, y, p, y + 5);
          TbForeColor(kTbWhiteColor);
          DrawPath({{p, y - 1}, {p - 1, y - 1}, {p - 1, y + 5}});
          ForeHex(0x999999);
          DrawPath({{p + 1, y}, {p + 1, y + 6}, {p, y + 6}});
        } else {
          // A disabled tick is a single grey line over the same eight pixels that the raised one
          // takes up with its edges.
          ForeHex(0x777777);
          DrawLineBetween(p, y - 1, p, y + 6);
        }
      } else if (enabled) {
        TbForeColor(kTbBlackColor);
        DrawLineBetween(x, p, x + 5, p);
        TbForeColor(kTbWhiteColor);
        DrawPath({{x - 1, p}, {x - 1, p - 1}, {x + 5, p - 1}});
        ForeHex(0x999999);
        DrawPath({{x, p + 1}, {x + 6, p + 1}, {x + 6, p}});
      } else {
        ForeHex(0x777777);
        DrawLineBetween(x - 1, p, x + 6, p);
      }
    }
    if (info.showLabels) {
      // A Pascal string: the first byte is the length, so 256 bytes hold up to 255 characters.
      unsigned char label[256] = {0};
      Installed<LookLanguageServices>().valueText(info.minimum + i * info.step, info.formatText, label);
      // The tick's strokes leave their own colour in the port, so the object's colours are applied
      // again for each label.
      look.ApplyObjectColors(object);
      TbTextMode(kTbSrcOr);
      const int32_t w = TbStringWidth(label);
      if (!vertical) {
        // With option0 the text stands above the ticks, its baseline four pixels over the bounds.
        // Otherwise a full line height is added below the tick: with B.top at 0, ascent 9, descent
        // 2 and leading 1, the baseline is 18 + 6 + 12 = 36.
        const int32_t baseline =
            other ? B.top - 4 : y + 6 + font.ascent + font.descent + font.leading;
        TbMoveTo(int16_t(p - w / 2), int16_t(baseline));
      } else {
        // Centres the text on its tick: with ascent 9 and descent 3 the baseline is p + 3, so the
        // text spans p - 6 to p + 6.
        const int32_t baseline = p - (font.ascent + font.descent) / 2 + font.ascent;
        // Labels to the left of the ticks are right-aligned, so their width is taken off; those to
        // the right all start at the same h.
        TbMoveTo(int16_t(other ? x - 8 - w : x + 9), int16_t(baseline));
      }
      TbDrawString(label);
    }
    TbRGBBackColor(&back);
  }
}

void DrawPlatinumRulerGroove(const VIObj& object, const VI_ThermoRulerInfo& info) {
  const TbRect& B = info.bounds;
  const bool enabled = (object.data.flags & kIObjEnabled) != 0;
  TbRect G;
  if (!info.vertical) {
    // Each offset keeps the 7-pixel groove beneath the 16-pixel thumb. With option0 and a scale,
    // the thumb covers B.top + 8 to B.top + 23 and the groove B.top + 13 to B.top + 19.
    const int32_t top = !HasScale(info) ? B.top + 5 : info.option0 ? B.top + 13 : B.top + 3;
    G = TbRect{int16_t(top), B.left, int16_t(top + kGrooveThickness), B.right};
    if (enabled) {
      ForeHex(0xAAAAAA);
      DrawPath({{G.left, G.bottom - 3}, {G.left, G.top + 1}, {G.left + 1, G.top + 1}, {G.left + 1, G.top},
                {G.right - 3, G.top}, {G.right - 2, G.top + 2}});
      TbForeColor(kTbWhiteColor);
      DrawPath({{G.left + 1, G.bottom - 2}, {G.left + 2, G.bottom - 1}, {G.right - 2, G.bottom - 1},
                {G.right - 2, G.bottom - 2}, {G.right - 1, G.bottom - 2}, {G.right - 1, G.top + 2}});
    }
  } else {
    const int32_t left = !HasScale(info) ? B.left + 4 : info.option0 ? B.left + 7 : B.left + 3;
    G = TbRect{B.top, int16_t(left), B.bottom, int16_t(left + kGrooveThickness)};
    if (enabled) {
      ForeHex(0xAAAAAA);
      DrawPath({{G.right - 3, G.top}, {G.left + 1, G.top}, {G.left + 1, G.top + 1}, {G.left, G.top + 1},
                {G.left, G.bottom - 3}, {G.left + 2, G.bottom - 2}});
      TbForeColor(kTbWhiteColor);
      DrawPath({{G.right - 2, G.top + 1}, {G.right - 1, G.top + 2}, {G.right - 1, G.bottom - 2},
                {G.right - 2, G.bottom - 2}, {G.right - 2, G.bottom - 1}, {G.left + 2, G.bottom - 1}});
    }
  }
  if (enabled)
    TbForeColor(kTbBlackColor);
  else
    ForeHex(0x777777);
  // The outline lies one pixel inside the bevel and the filling one pixel inside that, which
  // leaves three of the seven pixels for the groove's floor.
  TbRect outline = GrownRect(G, -1);
  VI_Handler_Platinum::FrameCutCornerRect(&outline, 5, 0);
  TbRect inside = GrownRect(G, -2);
  ForeHex(enabled ? 0xAAAAAA : 0xBBBBBB);
  TbPaintRect(&inside);
}

// Works out the thumb's rectangle for a length of e + 1 pixels along the track and 16 across. It
// changes info: SetThumbSize works on the caller's object, which DrawRuler then hands to the
// scale, so the thumb must be drawn before the ticks.
TbRect GetPlatinumThumbRect(VI_ThermoRulerInfo& info, int32_t e) {
  const TbRect B = info.bounds;
  TbRect across = B;
  if (info.vertical)
    across = TbRect{B.top, int16_t(B.left + 1), B.bottom, int16_t(B.right - 1)};
  else
    across = TbRect{int16_t(B.top + 1), B.left, int16_t(B.bottom - 1), B.right};
  // SetThumbSize has to see bounds one pixel narrower on each side across the track. They are
  // swapped in for this call and put back at once, since later code measures from the real bounds.
  info.bounds = across;
  info.SetThumbSize(int16_t(e), int16_t(e));
  info.bounds = B;
  // Read only now, after the thumb size has been set.
  const int32_t position = info.indicator;
  if (!info.vertical) {
    // Centres the thumb on the position: with e at 14 and position 50, left is B.left + 43 and the
    // 15 columns run to B.left + 57, seven on each side of the middle one.
    const int32_t left = B.left + position - e / 2, top = info.option0 && HasScale(info) ? B.top + 8 : B.top;
    return TbRect{int16_t(top), int16_t(left), int16_t(top + 16), int16_t(left + e + 1)};
  }
  // A vertical ruler counts its position up from the bottom.
  const int32_t top = B.bottom - e / 2 - position;
  return TbRect{int16_t(top), B.left, int16_t(top + e + 1), int16_t(B.left + 16)};
}

// A line of the thumb's grip: the pen pattern alternates the dots' and the ground's colours.
void DottedLine(TbPoint from, TbPoint to, const TbRGBColor& dots, const TbRGBColor& ground) {
  static const uint8_t kDots[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
  // A pattern's set bits take the foreground colour and its clear bits the background colour, so
  // both must be set before the line is drawn.
  TbPenPat(kDots);
  Fore(dots);
  TbRGBBackColor(&ground);
  DrawLineBetween(from.h, from.v, to.h, to.v);
  // Back to solid black, or the next plain line would come out dotted.
  TbPenPat(StandardPattern(kTbBlackPattern));
}

// A grip row at offset `row` down a block thumb, from `from` to `to` along it; turned for a
// vertical thumb.
void GripRow(const TbRect& H, bool vertical, int32_t row, int32_t from, int32_t to, const TbRGBColor& dots,
             const TbRGBColor& ground) {
  // TbPoint takes v first, so on a vertical thumb the offset along it goes into v and the row into
  // h.
  if (vertical)
    DottedLine(TbPoint{int16_t(H.top + from), int16_t(H.left + row)}, TbPoint{int16_t(H.top + to), int16_t(H.left + row)},
               dots, ground);
  else
    DottedLine(TbPoint{int16_t(H.top + row), int16_t(H.left + from)}, TbPoint{int16_t(H.top + row), int16_t(H.left + to)},
               dots, ground);
}

void DrawPlatinumRulerThumb(const VIObj& object, VI_ThermoRulerInfo& info) {
  const bool scale = HasScale(info), enabled = (object.data.flags & kIObjEnabled) != 0;
  // The pentagon needs an even e, so that e + 1 gives its tip a middle; its outline below is
  // written for exactly 14.
  const int32_t e = scale ? 14 : 12;
  const TbRect H = GetPlatinumThumbRect(info, e);
  const TbRGBColor c2 = SetColor(object, 2, 0xEEEE), c3 = SetColor(object, 3, 0xDDDD),
                   c4 = SetColor(object, 4, 0xCCCC), c6 = SetColor(object, 6, 0xAAAA),
                   c9 = SetColor(object, 9, 0x7777), c11 = SetColor(object, 11, 0x5555);
  const bool vertical = info.vertical != 0;
  if (!scale) {
    if (enabled)
      TbForeColor(kTbBlackColor);
    else
      Fore(c9);
    VI_Handler_Platinum::FrameCutCornerRect(&H, 5, 0);
    TbRect inside = GrownRect(H, -1);
    if (enabled)
      Fore(c6);
    else
      ForeHex(0xCCCCCC);
    TbPaintRect(&inside);
    // A disabled block stops at outline and filling: no bevel and no grip.
    if (!enabled) return;
    Fore(c4);
    DrawLineBetween(H.left + 1, H.top + 1, H.right - 2, H.top + 1);
    DrawLineBetween(H.left + 1, H.top + 1, H.left + 1, H.bottom - 2);
    // These lines start at offset 2, so the top right and bottom left corners keep the light
    // colour drawn before.
    Fore(c9);
    DrawLineBetween(H.right - 2, H.top + 2, H.right - 2, H.bottom - 2);
    DrawLineBetween(H.left + 2, H.bottom - 2, H.right - 2, H.bottom - 2);
    Fore(c2);
    Point(H.left + 1, H.top + 1);
    // The grip is seven rows, 4 to 10, over offsets 4 to 9 along the thumb. The first has the
    // lightest dots and the last the darkest, so the patch gets a lit and a shaded edge.
    GripRow(H, vertical, 4, 4, 9, c2, c6);
    for (int32_t row = 5; row <= 9; ++row) GripRow(H, vertical, row, 4, 9, c4, c11);
    GripRow(H, vertical, 10, 4, 9, c6, c11);
    return;
  }
  // The pentagon pointing toward the ticks, in the thumb's own coordinates: (along, across).
  const bool up = info.option0 != 0;
  const int32_t l = H.left, t = H.top;
  // Turns shape coordinates into port ones. Across runs from 0 at the flat base to 15 at the tip;
  // with option0 it is mirrored, so on a horizontal thumb the tip at 15 lands on the top row,
  // facing the ticks above.
  auto at = [&](int32_t along, int32_t acrossFromBase) -> TbPoint {
    const int32_t a = up ? 15 - acrossFromBase : acrossFromBase;
    if (!vertical) return TbPoint{int16_t(t + a), int16_t(l + along)};
    return TbPoint{int16_t(t + along), int16_t(H.left + a)};
  };
  // A closed outline: the last corner repeats the first. Along runs from 0 to 14, which fits the
  // 15 pixels that e = 14 gives.
  const int32_t shape[][2] = {{1, 0}, {13, 0}, {14, 1}, {14, 9}, {8, 15}, {6, 15}, {0, 9}, {0, 1}, {1, 0}};
  const TbPoint first = at(shape[0][0], shape[0][1]);
  TbMoveTo(first.h, first.v);
  TbPolygon* polygon = TbOpenPoly();
  for (size_t k = 1; k < std::size(shape); ++k) {
    const TbPoint p = at(shape[k][0], shape[k][1]);
    TbLineTo(p.h, p.v);
  }
  TbClosePoly();
  Fore(enabled ? c6 : c3);
  // Filled before it is framed, so the outline stays whole on top. The polygon belongs to this
  // method and is freed once both are done.
  TbPaintPoly(polygon);
  if (enabled)
    TbForeColor(kTbBlackColor);
  else
    Fore(c9);
  TbFramePoly(polygon);
  TbKillPoly(polygon);
  if (!enabled) return;
  auto line = [&](int32_t a1, int32_t c1, int32_t a2, int32_t c2v) {
    const TbPoint p = at(a1, c1), q = at(a2, c2v);
    DrawLineBetween(p.h, p.v, q.h, q.v);
  };
  // The bevel goes through the same mapping as the outline, so it turns and mirrors with the
  // thumb: light along the base and one side, dark along the other side and both slopes of the
  // tip.
  Fore(c4);
  line(2, 1, 12, 1);
  line(1, 2, 1, 8);
  Fore(c9);
  line(13, 2, 13, 9);
  line(12, 10, 8, 14);
  line(2, 10, 6, 14);
  Fore(c2);
  line(1, 1, 1, 1);
  // Seven dotted lines across the grip. The first and last use different colours from the five
  // between them, to set off the patch's edges.
  for (int32_t k = 3; k <= 9; ++k) {
    const TbRGBColor& dots = k == 3 ? c6 : c11;
    const TbRGBColor& ground = k == 3 ? c2 : k == 9 ? c6 : c4;
    const TbPoint p = at(4, k), q = at(9, k);
    DottedLine(p, q, dots, ground);
  }
}

// Gives the point on the oval at an angle measured clockwise from the right end, since v grows
// downward. For an oval from 0 to 200 both ways, 180 gives h 0, v 100, the left end.
TbPoint GetPlatinumDialPoint(const TbRect& D, int32_t degrees) {
  const double radians = degrees * kPi / 180;
  const double ch = (D.left + D.right) / 2.0, cv = (D.top + D.bottom) / 2.0;
  return TbPoint{int16_t(cv + (D.bottom - D.top) / 2.0 * std::sin(radians)),
                 int16_t(ch + (D.right - D.left) / 2.0 * std::cos(radians))};
}

}  // namespace

void VI_Handler_Platinum::DrawThermometer(VIObj& object) {
  VI_ThermoRulerInfo info(object);
  if (info.IsHidden()) return;
  // Declared before TbPenNormal, so that what it keeps is the caller's pen. The line helpers rely
  // on the normal one-pixel solid pen.
  PenAndColors kept;
  TbPenNormal();
  DrawPlatinumThermometerBody(object, info);
  DrawPlatinumScale(*this, object, info, 2);
}

void VI_Handler_Platinum::DrawRuler(VIObj& object) {
  VI_ThermoRulerInfo info(object);
  if (info.IsHidden()) return;
  PenAndColors kept;
  TbPenNormal();
  // The order matters: the thumb covers part of the groove, and the scale reads info after the
  // thumb's size has been set in it.
  DrawPlatinumRulerGroove(object, info);
  DrawPlatinumRulerThumb(object, info);
  DrawPlatinumScale(*this, object, info, 8);
}

namespace {
// Declared ahead because DrawDial calls it before its definition; both blocks belong to the same
// unnamed namespace.
void DrawDialFace(const VIObj& object, const VI_ThermoRulerInfo& info, const TbRect& B);
}  // namespace

void VI_Handler_Platinum::DrawDial(VIObj& object) {
  VI_ThermoRulerInfo info(object);
  const TbRect& B = object.data.bounds;
  {
    // The inner block ends the clip and the kept pen before the dial is dimmed. The clip is needed
    // because the oval is twice as high as the bounds and its lower half must not show.
    PenAndColors kept;
    ClipTo clip(B);
    DrawDialFace(object, info, B);
  }
  // Unlike the other gauges, a disabled dial is drawn in full and then dimmed as a whole.
  if (!(object.data.flags & kIObjEnabled)) DimRect(B);
}

namespace {

void DrawDialFace(const VIObj& object, const VI_ThermoRulerInfo& info, const TbRect& B) {
  // Doubling the height puts the oval's centre on the bottom edge: bounds from 0 to 50 give an
  // oval from 0 to 100, of which the upper half is the dial.
  const TbRect D{B.top, B.left, int16_t(2 * B.bottom - B.top), B.right};
  const double range = info.maximum - info.minimum;
  // The value as degrees swept from the left end, from 0 to 180: 25 in a range of 0 to 100 gives
  // 45. An empty range gives 0.
  const int16_t d =
      range > 0 ? int16_t(std::clamp((info.value - info.minimum) / (range / 180), 0.0, 180.0)) : int16_t(0);
  const TbRGBColor c6 = SetColor(object, 6, 0xAAAA), c11 = SetColor(object, 11, 0x5555),
                   c3 = SetColor(object, 3, 0xDDDD), c7 = SetColor(object, 7, 0x8888);
  TbPenNormal();
  Fore(c6);
  // Arc angles count clockwise from the top, so -90 is the left end and the filled sector ends at
  // d - 90.
  TbPaintArc(&D, -90, d);
  if (d != 180) {
    ForeHex(0xCCCCCC);
    TbPaintArc(&D, int16_t(d - 90), int16_t(180 - d));
  }
  // The foot is the middle of the row above the last one, as the last row gets the white base
  // line.
  const int32_t footH = B.left + (B.right - B.left) / 2, footV = B.bottom - 2;
  if (d != 0) {
    // The needle from the rim at the value's angle (counted from the left end) to the foot.
    const TbPoint tip = GetPlatinumDialPoint(D, d + 180);
    Fore(c11);
    DrawLineBetween(tip.h, tip.v, footH, footV);
  }
  // The wide pen is followed by a narrower one in white over the same arc, so only the innermost
  // pixel of the tinted rim stays visible.
  Fore(c3);
  TbPenSize(3, 3);
  TbFrameArc(&D, -90, d);
  TbForeColor(kTbWhiteColor);
  TbPenSize(2, 2);
  TbFrameArc(&D, -90, d);
  TbPenSize(1, 1);
  // The grey bands sit on the unfilled rim. At 112 degrees the fill reaches 22, where the fixed
  // bands begin; beyond that they start eight degrees past the fill's end and move with it.
  if (d > 112) {
    ForeHex(0xBBBBBB);
    TbFrameArc(&D, int16_t(d - 82), 8);
    ForeHex(0xEEEEEE);
    TbFrameArc(&D, int16_t(d - 74), 8);
    TbForeColor(kTbWhiteColor);
    // This arc ends at 90, the right end. Past d = 156 its sweep is negative and it lies below the
    // base, where DrawDial's clip hides it.
    TbFrameArc(&D, int16_t(d - 66), int16_t(66 - (d - 90)));
  } else {
    ForeHex(0xBBBBBB);
    TbFrameArc(&D, 22, 8);
    ForeHex(0xEEEEEE);
    TbFrameArc(&D, 30, 8);
    ForeHex(0x777777);
    TbFrameArc(&D, 38, 7);
    TbForeColor(kTbWhiteColor);
    TbFrameArc(&D, 45, 45);
  }
  TbForeColor(kTbWhiteColor);
  DrawLineBetween(B.left, B.bottom - 1, B.right - 1, B.bottom - 1);
  // The two dark lines along the base belong to the filled part: they run from the left to the
  // foot, or over the whole width at 180. At 0 there is no fill, so neither is drawn.
  if (d != 0) {
    Fore(c11);
    DrawLineBetween(B.left + 1, B.bottom - 2, d == 180 ? B.right - 2 : footH, B.bottom - 2);
    Fore(c7);
    DrawLineBetween(B.left + 2, B.bottom - 3, d == 180 ? B.right - 3 : footH - 2, B.bottom - 3);
  }
}

}  // namespace
