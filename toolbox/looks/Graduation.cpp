// VI_Handler: the graduation of thermometers and rulers: a tick every step along the long side,
// on the side the format asks for, with the step's value as a label beside it.
#include <cmath>

#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbShapes.h"
#include "toolbox/looks/LookLanguageServices.h"
#include "toolbox/looks/LookShapes.h"
#include "toolbox/looks/VIObj.h"
#include "toolbox/looks/VI_Handler.h"
#include "toolbox/looks/VI_ThermoRulerInfo.h"

namespace {

// Both ends count, hence the "- 1" where a tick is drawn: it covers x to x + 3.
constexpr int32_t kTickLength = 4;
constexpr int32_t kLabelGap = 5;
constexpr int32_t kLabelGapAcross = 3;
// As the tick base, this puts the ticks at the rectangle's edge; any other value is an offset from
// its left or top.
constexpr int16_t kEdgeBase = -1;

}  // namespace

// Either display flag brings the ticks, provided that the graduation is on; the labels also need
// showLabels and no noLabels.
void VI_Handler::DrawGraduation(VIObj& object, VI_ThermoRulerInfo& info, int16_t tickBase, bool noLabels,
                                bool thumbOffset) {
  if ((!info.showGraduation && !info.showLabels) || !info.graduationOn) return;
  TbRect R = info.bounds;
  // Right and bottom now name the last column and row inside the bounds.
  R.right = int16_t(R.right - 1);
  R.bottom = int16_t(R.bottom - 1);
  ApplyObjectColors(object);
  TbTextMode(kTbSrcOr);
  TbFontInfo font;
  TbGetFontInfo(&font);
  TbPenNormal();
  const int32_t marks = int32_t(std::lround(info.stepCount));
  if (marks < 0) return;
  // Half the thumb's length moves every tick, so that a tick lines up with the thumb's middle.
  const int32_t shiftAlong = thumbOffset ? (info.vertical ? info.thumbHeight : info.thumbWidth) / 2 : 0;
  // Both ends get a tick: 10 steps make 11 ticks.
  for (int32_t k = 0; k <= marks; ++k) {
    // Each position is rounded from its own product, so errors do not add up: with 10.4 pixels a
    // step the ticks fall at 10, 21 and 31.
    const int32_t t = int32_t(std::lround(k * info.stepPixels)) + shiftAlong;
    unsigned char label[256] = {0};
    if (info.showLabels)
      Installed<LookLanguageServices>().valueText(info.minimum + k * info.step, info.formatText, label);
    const int32_t width = TbStringWidth(label);
    if (info.vertical) {
      // Vertical scales count upwards, with the minimum at the bottom.
      const int32_t y = R.bottom - t;
      // Centres the text on the tick: with ascent 10 and descent 3 the baseline is y + 4.
      const int32_t baseline = y - (font.ascent + font.descent) / 2 + font.ascent;
      if (info.option0) {
        const int32_t x = R.left + (tickBase == kEdgeBase ? 0 : tickBase);
        DrawLineBetween(x, y, x - (kTickLength - 1), y);
        // Subtracting the width makes labels on this side end at the same column, whatever their
        // length.
        TbMoveTo(int16_t(R.left - kLabelGap - width), int16_t(baseline));
      } else {
        const int32_t x = tickBase == kEdgeBase ? R.right : R.left + tickBase;
        DrawLineBetween(x, y, x + kTickLength - 1, y);
        TbMoveTo(int16_t(R.right + kLabelGap), int16_t(baseline));
      }
    } else {
      const int32_t x = R.left + t;
      if (info.option0) {
        const int32_t y = R.top + (tickBase == kEdgeBase ? 0 : tickBase);
        DrawLineBetween(x, y, x, y - (kTickLength - 1));
        TbMoveTo(int16_t(x - width / 2), int16_t(R.top - kLabelGapAcross - font.descent));
      } else {
        const int32_t y = tickBase == kEdgeBase ? R.bottom : R.top + tickBase;
        DrawLineBetween(x, y, x, y + kTickLength - 1);
        TbMoveTo(int16_t(x - width / 2), int16_t(R.bottom + kLabelGapAcross + font.ascent + font.leading));
      }
    }
    // Without showLabels the label stays empty, so nothing is drawn for it.
    if (!noLabels && label[0]) TbDrawString(label);
  }
  TbTextMode(kTbSrcCopy);
}
