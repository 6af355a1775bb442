// VI_Handler: combo boxes (a sunken field with a scroll-arrow button), drop-down lists titled "!"
// that are not drawn at run time, and Boolean fields shown as two labelled radio buttons.
#include "platform/porting/TbPatterns.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbShapes.h"
#include "toolbox/looks/LookShapes.h"
#include "toolbox/looks/RunningFormServices.h"
#include "toolbox/looks/VIObj.h"
#include "toolbox/looks/VI_Handler.h"

namespace {

// The code below tests for this type alone: such an object can be a hidden marker, and with the
// focus it takes the selection colours.
constexpr uint8_t kDropDownListType = 26;
constexpr uint8_t kComboListType = 25;
constexpr int32_t kWindowColor = 0;
constexpr int32_t kFaceColor = 17;
constexpr int32_t kHighlightColor = 20;
constexpr int32_t kShadowColor = 21;
constexpr int32_t kDarkShadowColor = 22;
constexpr int32_t kSelectedTextColor = 28;
constexpr int32_t kSelectionColor = 30;
constexpr int16_t kJustifyCentre = 11;
constexpr int16_t kPairLabelRoom = 40;
constexpr int16_t kPairBand = 12;

// The title is length-prefixed, so the first byte must be 1 and the second the mark itself; a
// longer title that merely begins with "!" does not count, and neither does a null one.
bool IsHiddenMarker(const VIObj& object) {
  const unsigned char* title = object.data.title;
  return title && title[0] == 1 && title[1] == '!';
}

}  // namespace

// True means that the object is dealt with and the caller must draw nothing more, even when
// nothing was painted because the form is not in design mode.
bool VI_Handler::DrawHiddenPopupMarker(VIObj& object) {
  if (object.data.objectType != kDropDownListType || !IsHiddenMarker(object)) return false;
  if (object.designMode) {
    TbPenState kept;
    TbGetPenState(&kept);
    // The Or mode adds the grey dots to the pixels already there instead of replacing them.
    TbPenMode(kTbPatOr);
    TbPenPat(TbStandardPatterns()[kTbLightGrayPattern].pat);
    TbPaintRect(&object.data.bounds);
    TbSetPenState(&kept);
  }
  return true;
}

void VI_Handler::DrawComboBox(VIObj& object) {
  if (DrawHiddenPopupMarker(object)) return;
  // The caller's text colour is read before the edges below change the foreground; the unselected
  // branch puts it back for the title.
  TbRGBColor textColor;
  TbGetForeColor(&textColor);
  const TbRect& r = object.data.bounds;
  const int32_t l = r.left, t = r.top, rt = r.right, b = r.bottom;
  SetBackColorFromTable(kFaceColor);
  TbEraseRect(&r);
  // Three paths make the sunken edge: highlight at the bottom and right, then shadow and dark
  // shadow at the top and left, each stopping short of the highlight.
  SetForeColorFromTable(kHighlightColor);
  DrawPath({{l, b - 1}, {rt - 1, b - 1}, {rt - 1, t}});
  SetForeColorFromTable(kShadowColor);
  DrawPath({{l, b - 2}, {l, t}, {rt - 2, t}});
  SetForeColorFromTable(kDarkShadowColor);
  DrawPath({{l + 1, b - 3}, {l + 1, t + 1}, {rt - 3, t + 1}});
  const bool enabled = (object.data.flags & kIObjEnabled) != 0;
  // With bounds 100 wide and 20 high at 0, 0, the button spans 82 to 98 across and 2 to 18 down,
  // and the text area ends at 81, which leaves one column of face colour between them.
  DrawScrollArrowButton(TbRect{int16_t(t + 2), int16_t(rt - 18), int16_t(b - 2), int16_t(rt - 2)}, kArrowDown,
                        enabled);
  TbRect area{int16_t(t + 2), int16_t(l + 2), int16_t(b - 2), int16_t(rt - 19)};
  const bool focused = (object.data.flags & kIObjFocus) != 0;
  if (enabled && focused && object.data.objectType == kDropDownListType) {
    SetBackColorFromTable(kSelectionColor);
    TbEraseRect(&area);
    TbPenState kept;
    TbGetPenState(&kept);
    TbPenPat(TbStandardPatterns()[kTbGrayPattern].pat);
    TbFrameRect(&area);
    TbSetPenState(&kept);
    SetForeColorFromTable(kSelectedTextColor);
  } else {
    SetBackColorFromTable(enabled ? kWindowColor : kFaceColor);
    TbEraseRect(&area);
    TbRGBForeColor(&textColor);
  }
  // The text is inset by 2 only after the erasing and framing, so that the background still fills
  // the whole area.
  area.left = int16_t(area.left + 2);
  area.right = int16_t(area.right - 2);
  TbTextMode(kTbSrcOr);
  // The form object gets the first chance to draw the text; the title, without its length byte, is
  // drawn only if it declines.
  if (!FormObjectDrawsOwnText(object.formObject, area))
    DrawObjectText(object, object.data.title ? object.data.title + 1 : nullptr, object.GetTitleLength(), area,
                   object.data.justification, kJustifyCentre, false, nullptr);
  TbTextMode(kTbSrcCopy);
}

// Draws one object twice as a radio button, by changing its bounds, title, value, flags and look
// kind for each half and putting them all back at the end.
void VI_Handler::DrawBooleanPair(VIObj& object) {
  unsigned char first[256] = {0}, second[256] = {0};
  const unsigned char* keptTitle = object.data.title;
  // A title that does not split is drawn as a single check box; the look kind is changed just for
  // that call.
  if (!object.SplitTitle(second, first)) {
    object.data.lookKind = kLookCheckBox;
    DrawCheckBox(object);
    object.data.lookKind = kLookBooleanPair;
    return;
  }
  const TbRect kept = object.data.bounds;
  const int32_t keptValue = object.data.value;
  const uint8_t keptFlags = object.data.flags;
  TbFontInfo font;
  TbGetFontInfo(&font);
  const int16_t lineHeight = int16_t(font.ascent + font.descent + font.leading);
  const int16_t middle = int16_t(kept.top + object.height / 2);
  // A line height of 15 gives a band of 17; one of 12 or less gives 12.
  const int16_t band = lineHeight > kPairBand ? int16_t(lineHeight + 2) : kPairBand;
  int16_t left = kept.left;
  object.data.lookKind = kLookRadioButton;
  const unsigned char* labels[2] = {first, second};
  for (int i = 0; i < 2; ++i) {
    int16_t width = TbStringWidth(labels[i]);
    int16_t top = int16_t(middle - band / 2);
    object.SetBounds(TbRect{top, left, int16_t(top + band), int16_t(left + width + kPairLabelRoom)});
    object.data.title = labels[i];
    // A three-state value of 2 leaves both buttons off. Otherwise 1 sets the first and 0 sets the
    // second.
    const bool undetermined = keptValue == 2 && (keptFlags & kIObjThreeState);
    object.data.value = undetermined ? 0 : i == 0 ? keptValue : (keptValue != 0 ? 0 : 1);
    // The focus flag stays only on the button that is set, so at most one of the two shows the
    // focus.
    object.data.flags = object.data.value == 1 ? keptFlags : uint8_t(keptFlags & ~kIObjFocus);
    DrawCheckBox(object);
    left = int16_t(left + width + kPairLabelRoom);
  }
  object.SetBounds(kept);
  // The title points into this method's local buffers until here, so it must be restored before
  // the method returns.
  object.data.title = keptTitle;
  object.data.value = keptValue;
  object.data.flags = keptFlags;
  object.data.lookKind = kLookBooleanPair;
}
