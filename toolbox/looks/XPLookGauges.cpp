// VI_Handler_XP: thermometers (progress bars), sliders and scroll bars drawn with the theme's parts;
// the value's place is the information block's, as in the Windows 2000 look.
#include <algorithm>

#include "platform/host/HostDeviceContext.h"
#include "platform/host/HostSystemParameters.h"
#include "platform/porting/TbPortContext.h"
#include "toolbox/looks/VIObj.h"
#include "toolbox/looks/VI_Handler_XP.h"
#include "toolbox/looks/VI_ThermoRulerInfo.h"

namespace {

// The progress bar's parts are all drawn with this one value, whatever the thermometer shows or
// whether it is enabled.
constexpr int kNoState = 0;

}  // namespace

// The theme paints the bar's background, then reports the content rectangle inside its border, and
// one chunk rectangle cut to the filled length is painted there. The graduation follows from the
// same info. Without a theme the 2000 look does the whole job.
void VI_Handler_XP::DrawThermometer(VIObj& object) {
  if (!IsThemed()) {
    VI_Handler_2000::DrawThermometer(object);
    return;
  }
  VI_ThermoRulerInfo info(object);
  if (info.IsHidden()) return;
  const bool vertical = info.vertical != 0;
  // content starts as the whole bar, so it still holds a usable rectangle should the theme's query
  // leave it unwritten.
  RECT bar = AsRECT(info.bounds), content = bar;
  {
    // The inner block ends the class scope and the port context before DrawGraduation runs.
    ThemeClassScope scope(fTheme, kThemeProgressClass);
    TbPortContext context;
    object.PushOrigin();
    const int barPart = vertical ? PP_BARVERT : PP_BAR;
    fTheme.DrawThemeBackground(context.dc(), barPart, kNoState, &bar, nullptr);
    fTheme.GetThemeBackgroundContentRect(context.dc(), barPart, kNoState, &bar, &content);
    const int32_t room = vertical ? content.bottom - content.top : content.right - content.left;
    // The indicator is a length in pixels along the bar, and the clamp keeps the chunk off the
    // border: with a room of 94, an indicator of 100 gives 94 and one of -3 gives 0.
    const int32_t filled = std::clamp<int32_t>(info.indicator, 0, room);
    RECT chunk = content;
    // A vertical bar fills upwards from its bottom: content from 10 to 110 with 30 filled puts the
    // chunk's top at 80. A horizontal one fills from the left.
    if (vertical)
      chunk.top = content.bottom - filled;
    else
      chunk.right = content.left + filled;
    if (filled > 0) fTheme.DrawThemeBackground(context.dc(), vertical ? PP_CHUNKVERT : PP_CHUNK, kNoState, &chunk, nullptr);
    object.PopOrigin();
  }
  DrawGraduation(object, info, -1, false, false);
}

// The thumb is sized first, since its size goes into the info block and decides where it lies; the
// track is painted next and the thumb over it, both centred across the bar. The graduation comes
// last, outside the theme scope.
void VI_Handler_XP::DrawRuler(VIObj& object) {
  if (!IsThemed()) {
    VI_Handler_2000::DrawRuler(object);
    return;
  }
  VI_ThermoRulerInfo info(object);
  if (info.IsHidden()) return;
  const TbRect& B = info.bounds;
  const bool vertical = info.vertical != 0;
  const bool ticksShown = info.showGraduation || info.showLabels;
  int state = (object.data.flags & kIObjEnabled) ? TUS_NORMAL : TUS_DISABLED;
  if (object.hiliteState == kHiliteHighlighted) state = TUS_HOT;
  int thumbPart = vertical ? TKP_THUMBVERT : TKP_THUMB;
  // With ticks or labels shown the thumb is one of the pointed parts, and option0 chooses the
  // side: left or top when set, right or bottom when not.
  if (ticksShown) thumbPart = vertical ? (info.option0 ? TKP_THUMBLEFT : TKP_THUMBRIGHT)
                                       : (info.option0 ? TKP_THUMBTOP : TKP_THUMBBOTTOM);
  {
    ThemeClassScope scope(fTheme, kThemeTrackBarClass);
    TbPortContext context;
    HDC dc = context.dc();
    RECT whole = AsRECT(B);
    SIZE thumb{0, 0};
    fTheme.GetThemePartSize(dc, thumbPart, state, &whole, TS_TRUE, &thumb);
    const int32_t across = vertical ? B.right - B.left : B.bottom - B.top;
    // A thumb thicker than the bar is asked for again at its drawing size, which is fitted to the
    // rectangle. For the plain thumbs the length along the track is then scaled to match: a
    // vertical thumb of 22 by 11 drawn 16 wide becomes MulDiv(11, 16, 22) = 8 high. The test for
    // sizes above zero guards the divisor.
    if ((vertical ? thumb.cx : thumb.cy) > across) {
      SIZE own = thumb;
      fTheme.GetThemePartSize(dc, thumbPart, state, &whole, TS_DRAW, &thumb);
      if ((thumbPart == TKP_THUMBVERT || thumbPart == TKP_THUMB) && own.cx > 0 && own.cy > 0) {
        if (vertical)
          thumb.cy = MulDiv(own.cy, thumb.cx, own.cx);
        else
          thumb.cx = MulDiv(own.cx, thumb.cy, own.cy);
      }
    }
    const int trackPart = vertical ? TKP_TRACKVERT : TKP_TRACK;
    const int trackState = vertical ? 1 : 0;
    SIZE track{0, 0};
    fTheme.GetThemePartSize(dc, trackPart, trackState, &whole, TS_TRUE, &track);
    const int32_t thickness = vertical ? track.cx : track.cy;
    // The final thumb size must reach info before the indicator is read below and before
    // DrawGraduation uses the same info.
    info.SetThumbSize(int16_t(thumb.cx), int16_t(thumb.cy));
    object.PushOrigin();
    if (vertical) {
      const int32_t centre = B.left + (B.right - B.left) / 2;
      // The far side is the near side plus the thickness, not the centre plus half of it, so an
      // odd thickness loses no pixel: centre 50 and thickness 5 give 48 to 53.
      RECT t{centre - thickness / 2, B.top, centre - thickness / 2 + thickness, B.bottom};
      fTheme.DrawThemeBackground(dc, trackPart, trackState, &t, nullptr);
      // Vertically the indicator counts up from the bottom: bottom 120, indicator 30 and a thumb
      // 10 high give a top of 85, so the thumb is centred on 90.
      const int32_t top = B.bottom - info.indicator - thumb.cy / 2;
      RECT th{centre - thumb.cx / 2, top, centre - thumb.cx / 2 + thumb.cx, top + thumb.cy};
      fTheme.DrawThemeBackground(dc, thumbPart, state, &th, nullptr);
    } else {
      const int32_t centre = B.top + (B.bottom - B.top) / 2;
      RECT t{B.left, centre - thickness / 2, B.right, centre - thickness / 2 + thickness};
      fTheme.DrawThemeBackground(dc, trackPart, trackState, &t, nullptr);
      const int32_t left = B.left + info.indicator - thumb.cx / 2;
      RECT th{left, centre - thumb.cy / 2, left + thumb.cx, centre - thumb.cy / 2 + thumb.cy};
      fTheme.DrawThemeBackground(dc, thumbPart, state, &th, nullptr);
    }
    object.PopOrigin();
  }
  DrawGraduation(object, info, -1, false, true);
}

void VI_Handler_XP::DrawScrollBar(VIObj& object) {
  if (!IsThemed()) {
    VI_Handler_2000::DrawScrollBar(object);
    return;
  }
  VI_ThermoRulerInfo info(object);
  const TbRect& b = object.data.bounds;
  ThemeClassScope scope(fTheme, kThemeScrollBarClass);
  TbPortContext context;
  HDC dc = context.dc();
  // Leaving here needs no undoing: the text alignment and the origin are changed after this test.
  if (!dc) return;
  const uint32_t alignment = SetTextAlign(dc, TA_LEFT);
  object.PushOrigin();
  RECT whole = AsRECT(b);
  fTheme.DrawThemeBackground(dc, SBP_LOWERTRACKVERT, SCRBS_NORMAL, &whole, nullptr);
  // The shape decides the direction; a square bar counts as vertical.
  const bool horizontal = b.bottom - b.top < b.right - b.left;
  const int32_t arrow = horizontal ? b.bottom - b.top : b.right - b.left;
  RECT first = horizontal ? RECT{b.left, b.top, b.left + arrow, b.bottom} : RECT{b.left, b.top, b.right, b.top + arrow};
  RECT second = horizontal ? RECT{b.right - arrow, b.top, b.right, b.bottom}
                           : RECT{b.left, b.bottom - arrow, b.right, b.bottom};
  const int firstState = horizontal ? ABS_LEFTNORMAL : ABS_UPNORMAL;
  const int secondState = horizontal ? ABS_RIGHTNORMAL : ABS_DOWNNORMAL;
  fTheme.DrawThemeBackground(dc, SBP_ARROWBTN, firstState, &first, nullptr);
  fTheme.DrawThemeBackground(dc, SBP_ARROWBTN, secondState, &second, nullptr);
  const int32_t thumb = GetSystemMetrics(horizontal ? SM_CYVTHUMB : SM_CXHTHUMB);
  const int32_t length = horizontal ? b.right - b.left : b.bottom - b.top;
  // The thumb travels over what the two square arrows and the thumb itself leave: a bar 148 long
  // and 16 thick with a thumb of 16 has 100 free pixels, and a fraction of 0.5 starts the thumb 16
  // + 50 = 66 pixels from the bar's beginning.
  const int32_t free = length - 2 * arrow - thumb;
  if (free > 0) {
    const int32_t start = (horizontal ? b.left : b.top) + arrow + int32_t(free * std::clamp(info.GetFraction(), 0.0, 1.0));
    const int32_t firstEnd = (horizontal ? b.left : b.top) + arrow;
    const int32_t secondStart = (horizontal ? b.right : b.bottom) - arrow;
    auto span = [&](int32_t from, int32_t to) {
      return horizontal ? RECT{from, b.top, to, b.bottom} : RECT{b.left, from, b.right, to};
    };
    // At fraction 0 the thumb touches the first arrow and at 1 the second, so the track piece on
    // that side would be empty and is not drawn.
    if (start > firstEnd) {
      RECT lower = span(firstEnd, start);
      fTheme.DrawThemeBackground(dc, horizontal ? SBP_LOWERTRACKHORZ : SBP_LOWERTRACKVERT, SCRBS_NORMAL, &lower,
                                 nullptr);
    }
    if (secondStart > start + thumb) {
      RECT upper = span(start + thumb, secondStart);
      fTheme.DrawThemeBackground(dc, horizontal ? SBP_UPPERTRACKHORZ : SBP_UPPERTRACKVERT, SCRBS_NORMAL, &upper,
                                 nullptr);
    }
    RECT t = span(start, start + thumb);
    fTheme.DrawThemeBackground(dc, horizontal ? SBP_THUMBBTNHORZ : SBP_THUMBBTNVERT, SCRBS_NORMAL, &t, nullptr);
  } else {
    fTheme.DrawThemeBackground(dc, SBP_ARROWBTN, secondState, &second, nullptr);
  }
  object.PopOrigin();
  SetTextAlign(dc, alignment);
}
