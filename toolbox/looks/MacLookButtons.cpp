// VI_Handler_MacOS: colours, placeholders, push buttons, check boxes and radio buttons, and pop-up
// menus. Titles are drawn in text mode or, so that what is under them shows.
#include <algorithm>

#include "platform/porting/TbPatterns.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbShapes.h"
#include "toolbox/graphics/SystemColorRef.h"
#include "toolbox/graphics/ToolboxColors.h"
#include "toolbox/looks/LookPortGuards.h"
#include "toolbox/looks/LookShapes.h"
#include "toolbox/looks/VIObj.h"
#include "toolbox/looks/VI_Handler_MacOS.h"
#include "toolbox/system/ColorWrappers.h"
#include "toolbox/system/SystemColors.h"

namespace {

constexpr int16_t kJustifyCentre = 11;
constexpr int16_t kButtonCorner = 10;
constexpr int16_t kRingCorner = 14;
constexpr int16_t kBoxSize = 12;
constexpr int16_t kTitleIndent = 20;
constexpr int16_t kPopupArrowPanel = 15;
constexpr int32_t kDimmedCode = -3;


void Fore(const TbRGBColor& c) { TbRGBForeColor(&c); }

void ForeSystem(int32_t index) { SetForeColorRef(GetSystemColorRef(index)); }

// A rounded rectangle painted in the port's back colour.
void EraseRoundRect(const TbRect& r, int16_t corner) {
  // Painting uses the fore colour, so the back colour takes its place for one call and the
  // caller's fore colour is put back afterwards.
  TbRGBColor fore, back;
  TbGetForeColor(&fore);
  TbGetBackColor(&back);
  Fore(back);
  TbPaintRoundRect(&r, corner, corner);
  Fore(fore);
}

// What a disabled object's title and frame are drawn in: the look's grey.
TbRGBColor DimmedColor(VI_Handler& look) {
  // The result of GetLookColor is ignored: this preset grey stands when a look has no colour for
  // the code and leaves the argument alone.
  TbRGBColor grey{0x7FFF, 0x7FFF, 0x7FFF};
  look.GetLookColor(kDimmedCode, grey);
  return grey;
}

void DrawTitle(VI_Handler& look, VIObj& object, const TbRect& r) {
  // An empty title returns before the text mode is touched.
  const int16_t length = object.GetTitleLength();
  if (length == 0) return;
  TbTextMode(kTbSrcOr);
  look.DrawObjectText(object, object.data.title + 1, length, r, kJustifyCentre, kJustifyCentre, false,
                      object.intlManager);
}

}  // namespace

// An unknown code returns false and leaves out untouched, so a caller can preset its own default,
// as DimmedColor does.
bool VI_Handler_MacOS::GetLookColor(int32_t code, TbRGBColor& out) {
  switch (code) {
    case -1: out = kRGBBlack; return true;
    case -2: case -4: case -6: out = kRGBWhite; return true;
    case -3: out = TbRGBColor{0x7FFF, 0x7FFF, 0x7FFF}; return true;
    case -5: out = TbRGBColor{0xAAAA, 0xAAAA, 0xAAAA}; return true;
    default: return false;
  }
}

int16_t VI_Handler_MacOS::GetObjectLook(VIObj& object) {
  const int16_t look = object.data.borderStyle;
  // Style 6 leaves the choice to the object's type: the listed types get the plain frame, 1, and
  // the others -1, for which DrawPlainObject draws no frame.
  if (look != 6) return look;
  switch (object.data.objectType) {
    case 0: case 1: case 6: case 18: case 22: case 23: case kNoObjectType: return 1;
    default: return -1;
  }
}

void VI_Handler_MacOS::DrawPlaceholder(VIObj& object) {
  TbPenNormal();
  TbForeColor(kTbWhiteColor);
  TbPaintRect(&object.data.bounds);
  TbForeColor(kTbBlackColor);
}

void VI_Handler_MacOS::DrawPushButton(VIObj& object) {
  PenAndColors kept;
  TbPenNormal();
  TbRect r = object.data.bounds;
  if (object.data.flags & kIObjDefaultRing) {
    if (!(object.data.flags & kIObjEnabled)) TbPenPat(StandardPattern(kTbGrayPattern));
    TbPenSize(3, 3);
    TbRect ring = r;
    // With the 3-pixel pen, growing the ring by 4 leaves one pixel free round the button: for a
    // left edge at 10 the ring covers 6 to 8 and 9 stays empty.
    TbInsetRect(&ring, -4, -4);
    TbFrameRoundRect(&ring, kRingCorner, kRingCorner);
    // The body needs a one-pixel solid pen again; otherwise its frame would take the ring's width
    // and, when disabled, its grey pattern.
    TbPenNormal();
  }
  EraseRoundRect(r, kButtonCorner);
  // The dimmed colour serves both the frame and the title. The pressed state below replaces it
  // with black and white.
  if (!(object.data.flags & kIObjEnabled)) Fore(DimmedColor(*this));
  switch (object.hiliteState) {
    case kHiliteNormal:
    case kHilitePressedOutside:
      TbFrameRoundRect(&r, kButtonCorner, kButtonCorner);
      break;
    case kHilitePressed:
      TbForeColor(kTbBlackColor);
      TbPaintRoundRect(&r, kButtonCorner, kButtonCorner);
      // White stays set for DrawTitle, which chooses no colour itself, so the title shows reversed
      // on the black body.
      TbForeColor(kTbWhiteColor);
      break;
    default:
      break;
  }
  DrawTitle(*this, object, r);
}

void VI_Handler_MacOS::DrawCheckBox(VIObj& object) { DrawBoxAndTitle(object, true); }

// Draws the title, then the box, its mark and its outline, and last the focus frame. With erase
// false the inside of the box is not cleared before the mark is drawn.
void VI_Handler_MacOS::DrawBoxAndTitle(VIObj& object, bool erase) {
  const TbRect& r = object.data.bounds;
  TbPenNormal();
  TbFontInfo font;
  TbGetFontInfo(&font);
  const int16_t fontHeight = int16_t(font.ascent + font.descent + font.leading);
  // Centres one line in the object's height: height 20 and font height 16 give 2. A font taller
  // than the object gives a negative offset, so the title starts above the bounds.
  const int16_t f = int16_t((object.height - fontHeight) / 2);
  const int16_t length = object.GetTitleLength();
  const int16_t titleWidth = length > 0 ? TbTextWidth(object.data.title + 1, 0, length) : 0;
  const int16_t titleLeft = int16_t(r.left + kTitleIndent);
  if (length > 0) {
    // A disabled title is drawn grey: a pattern over it would leave dots of the port's back
    // colour on the form. The box to come stays as it is.
    TbRGBColor fore;
    TbGetForeColor(&fore);
    if (!(object.data.flags & kIObjEnabled)) Fore(DimmedColor(*this));
    TbTextMode(kTbSrcOr);
    TbMoveTo(titleLeft, int16_t(r.top + f + font.leading + font.ascent));
    TbDrawText(object.data.title + 1, 0, length);
    Fore(fore);
  }
  // Height 20 at top 100 puts the box at 104 to 116. Across, it spans 4 to 16 from the left edge,
  // which leaves 4 pixels before the title at 20.
  const int16_t boxTop = int16_t(r.top + object.height / 2 - kBoxSize / 2);
  TbRect box{boxTop, int16_t(r.left + 4), int16_t(boxTop + kBoxSize), int16_t(r.left + 4 + kBoxSize)};
  const bool radio = object.data.lookKind == kLookRadioButton;
  // Only the box is cleared: the title lies on what the form drew under it, not on a block of
  // the port's back colour.
  if (erase) {
    TbRect inside = box;
    TbInsetRect(&inside, 1, 1);
    TbRGBColor fore;
    TbGetForeColor(&fore);
    TbForeColor(kTbWhiteColor);
    if (radio)
      TbPaintOval(&inside);
    else
      TbPaintRect(&inside);
    Fore(fore);
  }
  // Value 2 is the grey middle state only for a check box with the three-state flag; otherwise any
  // non-zero value draws the cross or the dot.
  if (!radio && (object.data.flags & kIObjThreeState) && object.data.value == 2) {
    TbFillRect(&box, StandardPattern(kTbGrayPattern));
  } else if (object.data.value != 0) {
    if (radio) {
      TbRect dot = box;
      TbInsetRect(&dot, 3, 3);
      TbFillOval(&dot, StandardPattern(kTbBlackPattern));
    } else {
      DrawLineBetween(box.left, box.top, box.right - 1, box.bottom - 1);
      DrawLineBetween(box.left, box.bottom - 1, box.right - 1, box.top);
    }
  }
  // The outline comes after the mark because the grey fill covers the whole box, edge included.
  if (radio)
    TbFrameOval(&box);
  else
    TbFrameRect(&box);
  if (object.data.flags & kIObjFocus) {
    ResetPortColors();
    TbRect focus{int16_t(r.top + f), titleLeft, int16_t(r.top + f + fontHeight), int16_t(titleLeft + titleWidth)};
    TbInsetRect(&focus, -1, -1);
    TbPenPat(StandardPattern(kTbGrayPattern));
    TbFrameRect(&focus);
    TbPenPat(StandardPattern(kTbBlackPattern));
  }
}

void VI_Handler_MacOS::DrawMacPopupArrow(VIObj&, const TbRect* box, bool enabled) {
  const int32_t x0 = box->left + (box->right - box->left) / 2 - 3, y0 = box->top + (box->bottom - box->top) / 2 - 2;
  auto rows = [&](int32_t dx, int32_t dy) {
    // Each row loses one pixel at both ends: columns 0 to 7, 1 to 6, 2 to 5 and 3 to 4, which
    // makes a triangle pointing down.
    for (int32_t i = 0; i < 4; ++i) DrawLineBetween(x0 + dx + i, y0 + dy + i, x0 + dx + 7 - i, y0 + dy + i);
  };
  if (enabled) {
    TbForeColor(kTbBlackColor);
    rows(0, 0);
    return;
  }
  // The white copy lies one pixel lower and further right. It must come first: the grey copy then
  // covers part of it and leaves a light edge.
  TbForeColor(kTbWhiteColor);
  rows(1, 1);
  Fore(gStandardColors.buttonShadow);
  rows(0, 0);
}

void VI_Handler_MacOS::DrawPopupMenu(VIObj& object) {
  if (DrawHiddenPopupMarker(object)) return;
  DrawPopupBox(object, false);
}

void VI_Handler_MacOS::DrawPopupBox(VIObj& object, bool shiftTitle) {
  PenAndColors kept;
  TbPenNormal();
  TbRect R = object.data.bounds;
  SetBackColorRef(GetSystemColorRef(kSystemButtonFace));
  TbEraseRect(&R);
  ForeSystem(kSystemWindowFrame);
  TbFrameRect(&R);
  // Without its last row and column, the highlight frame covers the dark frame's top and left
  // only, so the dark line survives at the right and bottom. The shadow path then runs just inside
  // it.
  R.right = int16_t(R.right - 1);
  R.bottom = int16_t(R.bottom - 1);
  ForeSystem(kSystemButtonHighlight);
  TbFrameRect(&R);
  ForeSystem(kSystemButtonShadow);
  DrawPath({{R.right - 1, R.top + 1}, {R.right - 1, R.bottom - 1}, {R.left + 1, R.bottom - 1}});
  // With R.right at 100 the divider is a shadow line at 85 and a highlight line at 86, and the
  // arrow's rectangle starts at 87.
  DrawLineBetween(R.right - kPopupArrowPanel, R.top + 1, R.right - kPopupArrowPanel, R.bottom - 2);
  ForeSystem(kSystemButtonHighlight);
  DrawLineBetween(R.right - kPopupArrowPanel + 1, R.top + 1, R.right - kPopupArrowPanel + 1, R.bottom - 2);
  const bool enabled = (object.data.flags & kIObjEnabled) != 0;
  const TbRect arrow{int16_t(R.top + 1), int16_t(R.right - 13), int16_t(R.bottom - 2), int16_t(R.right - 2)};
  DrawPopupArrow(object, arrow, enabled);
  if (enabled) {
    TbRect title = R;
    // A non-zero value moves the title: shiftTitle moves the whole rectangle by one pixel,
    // otherwise only its top and left edges move and the rectangle shrinks.
    if (object.data.value != 0 && shiftTitle) {
      TbOffsetRect(&title, 1, 1);
    } else if (object.data.value != 0) {
      title.top = int16_t(title.top + 1);
      title.left = int16_t(title.left + 1);
    }
    ForeSystem(kSystemButtonText);
    DrawTitle(*this, object, title);
  } else {
    // A disabled title is drawn twice, the highlight copy first and one pixel off, so that the
    // grey text lies on top of it.
    TbRect shadow = R;
    TbOffsetRect(&shadow, 1, 1);
    ForeSystem(kSystemButtonHighlight);
    DrawTitle(*this, object, shadow);
    ForeSystem(kSystemGreyText);
    DrawTitle(*this, object, R);
  }
}
