// VI_Handler_2000: set-up, colours, push buttons, check boxes and radio buttons, and the text frame
// that lays out their titles.
#include <algorithm>

#include "platform/host/HostSystemParameters.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbPatterns.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbShapes.h"
#include "toolbox/graphics/ColorIconPlotting.h"
#include "toolbox/graphics/DialogIconServices.h"
#include "toolbox/graphics/SystemColorRef.h"
#include "toolbox/graphics/ToolboxColors.h"
#include "toolbox/looks/LookPortGuards.h"
#include "toolbox/looks/LookShapes.h"
#include "toolbox/looks/LookTextFrame.h"
#include "toolbox/looks/VIObj.h"
#include "toolbox/looks/VI_BevelInfoBlock.h"
#include "toolbox/looks/VI_Handler_2000.h"
#include "toolbox/system/SystemColors.h"

namespace {

constexpr const char* kImageLibrary = "msimg32.dll";
constexpr int16_t kGlyphSize = 12;
constexpr int16_t kTitleIndent = 16;
constexpr uint8_t kDefaultButton = kIObjDefaultRing;
constexpr int16_t kJustifyCentre = 11;
// The object types that may have a bevel menu, both ends included.
constexpr uint8_t kBevelTypeFirst = 18;
constexpr uint8_t kBevelTypeLast = 20;

// Asks for the system colour at each call, so a changed setting shows at the next drawing.
TbRGBColor WindowFrame() {
  TbRGBColor c;
  ColorRefToRGB(GetSystemColorRef(kSystemWindowFrame), &c);
  return c;
}

// Leaves the foreground at the given colour, which later drawing must set again if it needs
// another.
void FrameIn(const TbRect& r, const TbRGBColor& color) {
  TbRGBForeColor(&color);
  TbFrameRect(&r);
}

}  // namespace

// Loads the image library at once, so that the gradient entry, if there is one, is known before
// the first header is drawn.
VI_Handler_2000::VI_Handler_2000() : VI_Handler(kHandler2000) { VI_Handler_2000::Initialize(); }

VI_Handler_2000::~VI_Handler_2000() { VI_Handler_2000::Terminate(); }

void VI_Handler_2000::Initialize() {
  // A second call must not load the library again, because Terminate frees it only once. After a
  // failed load the next call tries again.
  if (fImageLibrary) return;
  fImageLibrary = LoadLibraryA(kImageLibrary);
  if (fImageLibrary) fGradientFill = reinterpret_cast<GradientFillProc>(GetProcAddress(fImageLibrary, "GradientFill"));
}

void VI_Handler_2000::Terminate() {
  if (fImageLibrary) FreeLibrary(fImageLibrary);
  fImageLibrary = nullptr;
  // The entry points into the library just freed, so it must go with it; DrawGroupHeader tests it
  // for null.
  fGradientFill = nullptr;
}

void VI_Handler_2000::GetTextRect(VIObj& object, TbRect& out) {
  VI_Handler::GetTextRect(object, out);
  out.left = int16_t(out.left + 1);
}

void VI_Handler_2000::PrepareObject(VIObj&) {}

bool VI_Handler_2000::IsTransparent(VIObj& object) { return object.data.lookKind == kLookBevelButton; }

bool VI_Handler_2000::HasBevelMenu(VIObj& object) {
  // Scroll bars answer before the type test, which could otherwise turn them away; the inherited
  // answer counts only for types 18 to 20.
  if (object.data.lookKind == kLookScrollBar) return true;
  uint8_t type = object.data.objectType;
  if (type < kBevelTypeFirst || type > kBevelTypeLast) return false;
  return VI_Handler::HasBevelMenu(object);
}

// Codes -1 to -6 name standard colours. For any other code the result is false and out is
// untouched.
bool VI_Handler_2000::GetLookColor(int32_t code, TbRGBColor& out) {
  switch (code) {
    case -1: out = gStandardColors.buttonText; return true;
    case -2: out = gStandardColors.buttonFace; return true;
    case -3: out = gStandardColors.buttonShadow; return true;
    case -4: out = gStandardColors.highlightText; return true;
    case -5: out = gStandardColors.lightGrey; return true;
    case -6: out = gStandardColors.buttonHighlight; return true;
    default: return false;
  }
}

// Only look 6 depends on the object's type: 4 for the types listed, -1 for the rest. Other looks
// pass through unchanged.
int16_t VI_Handler_2000::GetObjectLook(VIObj& object) {
  const int16_t look = object.data.borderStyle;
  if (look != 6) return look;
  switch (object.data.objectType) {
    case 0: case 1: case 6: case 18: case 22: case 23: case kNoObjectType: return 4;
    default: return -1;
  }
}

// True means that the foreground is now the caption text colour, to match the caption gradient of
// DrawGroupHeader.
bool VI_Handler_2000::SetBevelTextColor(VIObj&, int16_t, bool, int16_t style) {
  if (style != kBevelGroupHeader && style != kBevelSpecialHeader) return false;
  SetForeColorRef(GetSysColor(COLOR_CAPTIONTEXT));
  return true;
}

void VI_Handler_2000::DrawPlaceholder(VIObj& object) {
  TbRGBForeColor(&gStandardColors.buttonFace);
  TbPaintRect(&object.data.bounds);
  TbForeColor(kTbBlackColor);
}

// Draws the frame first and the title over it, each under a port guard of its own.
void VI_Handler_2000::DrawPushButton(VIObj& object) {
  TbRect r = object.data.bounds;
  {
    PenAndColors kept;
    TbPenNormal();
    TbRGBBackColor(&gStandardColors.buttonFace);
    TbEraseRect(&r);
    const int32_t state = object.hiliteState;
    // The outer frame takes one pixel on each side, and what follows is drawn inside it.
    if ((object.data.flags & kDefaultButton) || state == kHilitePressed || state == kHilitePressedOutside) {
      FrameIn(r, WindowFrame());
      TbInsetRect(&r, 1, 1);
    }
    if (object.data.flags & kIObjFocus) {
      TbRect ring = r;
      TbInsetRect(&ring, 3, 3);
      TbPenPat(TbStandardPatterns()[kTbGrayPattern].pat);
      FrameIn(ring, WindowFrame());
      // The frames below need a solid pen again after the dotted focus ring.
      TbPenPat(TbStandardPatterns()[kTbBlackPattern].pat);
    }
    if (state == kHilitePressed) {
      FrameIn(r, gStandardColors.buttonShadow);
    } else {
      // The whole frame is drawn in entry 22, then the right and bottom move in by one so that the
      // highlight covers only its top and left. With a width of 20, entry 22 stays at column 19
      // and the shadow goes to 18.
      SetForeColorFromTable(22);
      TbFrameRect(&r);
      r.right = int16_t(r.right - 1);
      r.bottom = int16_t(r.bottom - 1);
      FrameIn(r, gStandardColors.buttonHighlight);
      TbRGBForeColor(&gStandardColors.buttonShadow);
      DrawPath({{r.right - 1, r.top + 1}, {r.right - 1, r.bottom - 1}, {r.left + 1, r.bottom - 1}});
    }
  }
  PenAndColors kept;
  // The title is placed from the full bounds, not from the shrunken r, so a default frame does not
  // move it.
  TbRect title = object.data.bounds;
  TbInsetRect(&title, 2, 2);
  TbTextMode(kTbSrcOr);
  TbRGBBackColor(&gStandardColors.buttonFace);
  const unsigned char* text = object.data.title;
  const int16_t length = object.GetTitleLength();
  if (object.data.flags & kIObjEnabled) {
    // Only an enabled button moves its title, one pixel down and right, when pressed or set.
    if (object.data.value != 0 || object.hiliteState == kHilitePressed) TbOffsetRect(&title, 1, 1);
  } else {
    // The disabled title is engraved: a highlight copy one pixel down and right, then the grey
    // text over it. The order matters, since the grey must lie on top.
    TbRect shadow = title;
    TbOffsetRect(&shadow, 1, 1);
    TbRGBForeColor(&gStandardColors.buttonHighlight);
    if (text) DrawObjectText(object, text + 1, length, shadow, kJustifyCentre, kJustifyCentre, false, object.intlManager);
    SetForeColorRef(GetSystemColorRef(kSystemGreyText));
  }
  if (text) DrawObjectText(object, text + 1, length, title, kJustifyCentre, kJustifyCentre, false, object.intlManager);
}

// The icon is loaded and disposed of at each drawing; if it cannot be loaded, no glyph appears.
void VI_Handler_2000::DrawCheckGlyph(VIObj&, const TbRect& glyph, int16_t icon) {
  TbHandle data = LoadDialogIcon(icon);
  if (!data) return;
  PlotColorIcon(glyph, data);
  TbDisposeHandle(data);
}

// Draws the glyph, then lays the title out in the shared text frame: set, measured, placed and
// drawn, in that order.
void VI_Handler_2000::DrawCheckBox(VIObj& object) {
  const TbRect& r = object.data.bounds;
  const bool radio = object.data.lookKind == kLookRadioButton;
  int16_t n = 0;
  // A three-state check box uses its value, held to 0 to 2, and shows no pressed state. Otherwise
  // checked adds 1, pressed adds 2 and radio buttons add their offset, so a checked, pressed check
  // box gives 3.
  if (!radio && (object.data.flags & kIObjThreeState))
    n = int16_t(std::clamp<int32_t>(object.data.value, 0, 2));
  else
    n = int16_t((object.data.value != 0 ? 1 : 0) + (object.hiliteState == kHilitePressed ? 2 : 0) +
                (radio ? kRadioGlyphOffset : 0));
  // In an object 20 high the glyph of 12 runs from 4 to 16.
  const TbRect glyph{int16_t(r.top + (object.height - kGlyphSize) / 2), r.left, int16_t(r.top + object.height / 2 + 6),
                     int16_t(r.left + kGlyphSize)};
  DrawCheckGlyph(object, glyph, int16_t(kCheckGlyphIcons + n));
  const int16_t length = object.GetTitleLength();
  // Without a title neither text nor focus ring is drawn; the text mode has not been changed yet,
  // so nothing needs restoring.
  if (length == 0) return;
  const int16_t keptMode = TbGetPortTextMode(TbGetPort());
  TbTextMode(kTbSrcOr);
  TbRect area{r.top, r.left, r.bottom, int16_t(r.right - kTitleIndent)};
  SetTitleText(object.data.title, area);
  int16_t textWidth = 0, textHeight = 0;
  MeasureTitle(object, &textWidth, &textHeight);
  bool hasReturn = false;
  for (int16_t i = 1; i <= length; ++i) hasReturn = hasReturn || object.data.title[i] == 13;
  TbFontInfo font;
  TbGetFontInfo(&font);
  const int16_t fontHeight = int16_t(font.ascent + font.descent + font.leading);
  TbRect place = area;
  // A title that fits on one line and holds no return is centred by the font's height; any other
  // is measured as wrapped text and centred by that height.
  if (textWidth < object.width - kTitleIndent && !hasReturn) {
    place.left = int16_t(r.left + 15);
    place.top = int16_t(r.top + (object.height - fontHeight) / 2);
  } else {
    textFrame->SetOption(kTextFrameWraps, true);
    textFrame->SetOption(kTextFrameGrows, true);
    MeasureTitle(object, &textWidth, &textHeight);
    place.left = int16_t(r.left + kTitleIndent);
    // Text as high as the object or higher starts at the top, so that its first line stays
    // visible.
    place.top = textHeight < object.height ? int16_t(r.top + (object.height - textHeight) / 2) : r.top;
  }
  place.right = int16_t(place.left + (area.right - area.left));
  place.bottom = int16_t(place.top + (area.bottom - area.top));
  if (object.data.flags & kIObjEnabled) {
    DrawTitleText(object, place, object.drawingContext.IsPrinting());
  } else {
    SavedPortColors colors;
    SavePortColors(&colors);
    TbRect shadow = place;
    TbOffsetRect(&shadow, 1, 1);
    // DrawTitleText takes the port's foreground at each call, so the colour must be set before
    // each of the two passes.
    TbRGBForeColor(&gStandardColors.buttonHighlight);
    DrawTitleText(object, shadow, object.drawingContext.IsPrinting());
    SetForeColorRef(GetSystemColorRef(kSystemGreyText));
    DrawTitleText(object, place, object.drawingContext.IsPrinting());
    RestorePortColors(colors);
  }
  if (object.data.flags & kIObjFocus) {
    // The ring leaves 2 pixels above and below the text: with a height of 20 and text of 13 it
    // runs from 1 to 18.
    const int16_t top = int16_t(r.top + (object.height - textHeight) / 2 - 2);
    TbRect ring{top, int16_t(r.left + 14), int16_t(top + textHeight + 4), int16_t(r.left + textWidth + 18)};
    TbPenState pen;
    TbGetPenState(&pen);
    TbPenPat(TbStandardPatterns()[kTbGrayPattern].pat);
    TbFrameRect(&ring);
    TbSetPenState(&pen);
  }
  TbTextMode(keptMode);
}

// One frame is created at first need and reused for every later title.
void VI_Handler_2000::EnsureTextFrame() {
  if (!textFrame) textFrame = new LookTextFrame;
}

// Must run before MeasureTitle and DrawTitleText, which work on what it leaves in the frame: text,
// place, size and the port's current font and colour.
void VI_Handler_2000::SetTitleText(const unsigned char* text, const TbRect& rect) {
  EnsureTextFrame();
  textFrame->SetText(text);
  textFrame->SetPosition(rect.left, rect.top);
  textFrame->SetSize(int16_t(rect.right - rect.left), int16_t(rect.bottom - rect.top));
  TbRGBColor fore;
  TbGetForeColor(&fore);
  textFrame->SetTextColor(fore);
  int16_t font = 0, size = 0;
  uint8_t face = 0;
  TbGetPortText(TbGetPort(), &font, &size, &face);
  // Only the low four style bits are passed on: 0x21 becomes 0x01.
  textFrame->SetFont(font, size, uint8_t(face & 0x0F));
  textFrame->SetOption(kTextFrameWraps, true);
  textFrame->SetOption(kTextFrameGrows, true);
}

void VI_Handler_2000::MeasureTitle(VIObj& object, int16_t* width, int16_t* height) {
  *width = *height = 0;
  // Without a frame the results are the zeros just written, not left unset.
  if (!textFrame) return;
  int32_t w = 0, h = 0;
  object.PushOrigin();
  textFrame->Measure(&w, &h);
  object.PopOrigin();
  *width = int16_t(w);
  *height = int16_t(h);
}

// Only the rectangle's top left corner is used; the size set by SetTitleText stays in force.
void VI_Handler_2000::DrawTitleText(VIObj& object, const TbRect& rect, bool printing) {
  if (!textFrame) return;
  textFrame->SetPosition(rect.left, rect.top);
  // The colour is read again because the caller may have changed it since SetTitleText, as the
  // disabled title does.
  TbRGBColor fore;
  TbGetForeColor(&fore);
  textFrame->SetTextColor(fore);
  object.PushOrigin();
  textFrame->Draw(printing);
  object.PopOrigin();
}
