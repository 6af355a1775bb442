/*
 * Draws check box and radio items as a colour icon with a title beside it, all in the current
 * port. DrawIconTitle and DrawIconChoicePair both go through DrawStateIcon, which picks the icon
 * with StateIconNumber, and then place the title from the port's font metrics. Embossing changes
 * the fore colour, so both save the port's colours first and put them back before framing a title
 * and before returning. Titles are length-prefixed strings.
 */
#include "toolbox/graphics/StateIcons.h"

#include <algorithm>

#include "platform/porting/TbMemory.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbRegion.h"
#include "toolbox/graphics/ColorIconPlotting.h"
#include "toolbox/graphics/DialogIconServices.h"
#include "toolbox/graphics/TextBoxServices.h"
#include "toolbox/graphics/ToolboxColors.h"

namespace {

constexpr int16_t kIconLine = 12;
constexpr int16_t kTitleOffset = 16;
constexpr int16_t kPairTitleOffset = 20;
constexpr int16_t kPairGap = 40;
constexpr uint8_t kGreyPattern[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};

// The first byte is the length, so the search covers text[1] to text[text[0]]; an empty title
// gives an empty range and answers false.
bool HasReturn(const unsigned char* text) {
  return std::find(text + 1, text + 1 + text[0], 13) != text + 1 + text[0];
}

// A title at the pen's baseline, embossed (white one pixel down and right, then the shadow) or in
// the port's fore colour.
void DrawTitleAt(const unsigned char* title, int16_t h, int16_t v, bool embossed) {
  // The highlight copy goes first so that the shadow copy lies over it. The fore colour is left at
  // the shadow, and the caller has to restore it.
  if (embossed) {
    SetForeColorRef(GetBevelColor(kBevelHighlight));
    TbMoveTo(int16_t(h + 1), int16_t(v + 1));
    TbDrawString(title);
    SetForeColorRef(GetBevelColor(kBevelShadow));
  }
  TbMoveTo(h, v);
  TbDrawString(title);
}

int16_t LineBox(const TbFontInfo& info) { return int16_t(info.ascent + info.descent + info.leading); }

// A frame one pixel wide around the box, in the grey pattern or inverted.
TbRegion* FrameRegion(const TbRect& box) {
  TbRegion* frame = TbNewRgn();
  TbRegion* inside = TbNewRgn();
  // If only the inner region could not be made, the frame comes back without the box in it; if the
  // frame could not, the result is null. The caller disposes of what it gets.
  if (frame && inside) {
    TbRectRgn(frame, &box);
    TbSetRectRgn(inside, int16_t(box.left + 1), int16_t(box.top + 1), int16_t(box.right - 1), int16_t(box.bottom - 1));
    TbDiffRgn(frame, inside, frame);
  }
  if (inside) TbDisposeRgn(inside);
  return frame;
}

void FrameGrey(const TbRect& box) {
  if (TbRegion* frame = FrameRegion(box)) {
    TbFillRgn(frame, kGreyPattern);
    TbDisposeRgn(frame);
  }
}

void FrameInverted(const TbRect& box) {
  // The side edges start one pixel below the top edge and stop one above the bottom edge. An
  // overlap at the corners would be inverted twice and so show unchanged.
  const TbRect edges[4] = {{box.top, box.left, int16_t(box.top + 1), box.right},
                           {int16_t(box.bottom - 1), box.left, box.bottom, box.right},
                           {int16_t(box.top + 1), box.left, int16_t(box.bottom - 1), int16_t(box.left + 1)},
                           {int16_t(box.top + 1), int16_t(box.right - 1), int16_t(box.bottom - 1), box.right}};
  for (const TbRect& edge : edges) TbInvertRect(&edge);
}

}  // namespace

int16_t StateIconNumber(int16_t state, bool explicitState, bool dimmed, bool active) {
  // An explicit state counts only while active, and then dimmed is ignored: state 2 gives 132. The
  // value is not limited here, so the caller must keep it in range.
  if (explicitState && active) return int16_t(kFirstStateIcon + state);
  // Inactive, on and dimmed gives 130 + 4 + 1 + 2 = 137; any state other than 0 counts as on.
  return int16_t(kFirstStateIcon + (active ? 0 : 4) + (state != 0 ? 1 : 0) + (dimmed ? 2 : 0));
}

void DrawStateIcon(int16_t state, bool explicitState, const TbRect& rect, bool dimmed, bool active) {
  TbHandle icon = LoadDialogIcon(StateIconNumber(state, explicitState, dimmed, active));
  if (!icon) return;
  // A rectangle from 10 to 30 puts the icon's top at 10 + (20 - 12) / 2 = 14. In one lower than 12
  // pixels the difference is negative and the icon starts above the rectangle.
  int16_t top = int16_t(rect.top + ((rect.bottom - rect.top - kIconLine) >> 1));
  // The rectangle has no extent; it only passes on the top-left corner.
  PlotColorIcon(TbRect{top, rect.left, top, rect.left}, icon);
  TbDisposeHandle(icon);
}

void DrawIconTitle(const TbRect& rect, const unsigned char* title, int16_t state, bool dimmed, bool active,
                   bool explicitState, bool focused) {
  // Keeps the explicit icons to 130, 131 and 132.
  if (explicitState && active) state = std::clamp<int16_t>(state, 0, 2);
  DrawStateIcon(state, explicitState, rect, dimmed, active);
  if (!title) return;
  SavedPortColors saved;
  SavePortColors(&saved);
  TbFontInfo info;
  TbGetFontInfo(&info);
  int16_t h = int16_t(rect.left + kTitleOffset);
  int16_t width = TbStringWidth(title);
  // In a rectangle 116 wide 100 pixels remain for the title: a width of 99 stays on one line,
  // while 100 goes to the multi-line box, as does a title with a return.
  if (!HasReturn(title) && width < rect.right - rect.left - kTitleOffset) {
    // The layer draws text without its background, as in the or text mode.
    int16_t top = int16_t(rect.top + (rect.bottom - rect.top - LineBox(info)) / 2);
    int16_t baseline = int16_t(top + info.ascent);
    DrawTitleAt(title, h, baseline, dimmed);
    if (focused) {
      // An embossed title has left the shadow as fore colour; the pattern of the frame is to be
      // drawn in the port's own colours.
      RestorePortColors(saved);
      FrameGrey(TbRect{int16_t(top - 2), int16_t(h - 2), int16_t(top + LineBox(info) + 2), int16_t(h + width + 2)});
    }
  } else {
    TbRect box{rect.top, h, rect.bottom, rect.right};
    // The same embossing as DrawTitleAt, done by drawing the whole box twice, since the line
    // breaks are known only to the text box.
    if (dimmed) {
      SetForeColorRef(GetBevelColor(kBevelHighlight));
      TbRect shifted = box;
      TbOffsetRect(&shifted, 1, 1);
      DrawMultiLineTextBox(title, shifted);
      SetForeColorRef(GetBevelColor(kBevelShadow));
    }
    DrawMultiLineTextBox(title, box);
  }
  RestorePortColors(saved);
}

void DrawIconChoicePair(const TbRect& rect, const unsigned char* first, const unsigned char* second, int16_t state,
                        bool embossed, bool marked) {
  if (!first || !second) return;
  SavedPortColors saved;
  SavePortColors(&saved);
  TbFontInfo info;
  TbGetFontInfo(&info);
  // Leading is left out here, unlike in LineBox, so the centring is on ascent and descent alone.
  int16_t top = int16_t(rect.top + (rect.bottom - rect.top - (info.ascent + info.descent)) / 2);
  int16_t baseline = int16_t(top + info.ascent);
  const unsigned char* titles[2] = {first, second};
  int16_t x = rect.left;
  for (int32_t item = 0; item < 2; ++item) {
    // The second item is on exactly when state is 0: state 0 gives 0 and 1, state 2 gives 2 and 0.
    int16_t itemState = item == 0 ? state : int16_t(state == 0 ? 1 : 0);
    DrawStateIcon(itemState, false, TbRect{rect.top, x, rect.bottom, rect.right}, false, false);
    int16_t h = int16_t(x + kPairTitleOffset);
    int16_t width = TbStringWidth(titles[item]);
    DrawTitleAt(titles[item], h, baseline, embossed);
    // Undoes the embossing colour before the frame and before the second item is drawn.
    RestorePortColors(saved);
    if (marked && itemState != 0)
      FrameInverted(TbRect{int16_t(top - 2), int16_t(h - 2), int16_t(baseline + info.descent + 2), int16_t(h + width + 2)});
    // With the left edge at 10 and a first title 50 wide, that title runs from 30 to 80 and the
    // second icon starts at 100, 20 pixels after it.
    x = int16_t(x + TbStringWidth(first) + kPairGap);
  }
}
