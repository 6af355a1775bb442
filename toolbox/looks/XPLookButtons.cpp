// VI_Handler_XP: set-up, the themed state rules, and the buttons, check boxes and radio buttons,
// fields, combo boxes, pop-up menus and group boxes drawn with the theme's parts.
#include <algorithm>
#include <cstring>

#include "platform/host/HostDeviceContext.h"
#include "platform/host/HostFrameControls.h"
#include "platform/host/HostSystemParameters.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbPatterns.h"
#include "platform/porting/TbPortContext.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbShapes.h"
#include "toolbox/graphics/ToolboxColors.h"
#include "toolbox/looks/LookTextFrame.h"
#include "toolbox/looks/RunningFormServices.h"
#include "toolbox/looks/VIObj.h"
#include "toolbox/looks/VI_BevelInfoBlock.h"
#include "toolbox/looks/VI_Handler_XP.h"

namespace {

constexpr int16_t kJustifyLeft = 8;
constexpr int16_t kJustifyRight = 9;
constexpr int16_t kJustifyCentre = 11;
constexpr int16_t kRawCopy = 0;
constexpr int32_t kSelectedTextEntry = 28;
constexpr int32_t kSelectionEntry = 30;
constexpr int32_t kDisabledTextEntry = 29;
constexpr int32_t kFaceEntry = 17;
constexpr uint8_t kDropDownListType = 26;
// A back colour with this value means the text area of a drop-down list is not erased before its
// text is drawn.
constexpr int32_t kDefaultBack = -2;
// The byte size of DTBGOPTS, which the theme call expects in its first field: two four-byte fields
// and a sixteen-byte rectangle.
constexpr uint32_t kOptionsSize = 24;

bool Enabled(const VIObj& object) { return (object.data.flags & kIObjEnabled) != 0; }
bool Focused(const VIObj& object) { return (object.data.flags & kIObjFocus) != 0; }

// The title is a Pascal string with its length in byte 0, so this matches a title of exactly one
// character, "!". A missing title is no marker.
bool IsHiddenMarker(const VIObj& object) {
  const unsigned char* t = object.data.title;
  return t && t[0] == 1 && t[1] == '!';
}

// A marked object shows as a light grey wash in design mode and draws nothing when the form runs.
// The pen state is put back because the port is shared with later drawing.
void PaintHiddenMarker(VIObj& object) {
  if (!object.designMode) return;
  TbPenState kept;
  TbGetPenState(&kept);
  TbPenMode(kTbPatOr);
  TbPenPat(TbStandardPatterns()[kTbLightGrayPattern].pat);
  TbPaintRect(&object.data.bounds);
  TbSetPenState(&kept);
}

bool InList(uint8_t type, std::initializer_list<int> types) {
  return std::find(types.begin(), types.end(), int(type)) != types.end();
}

// The form types whose objects the XP look buffers while themed.
bool BufferedType(uint8_t type) { return InList(type, {2, 3, 4, 5, 12, 13, 16, 24, 25, 26, 28}); }

}  // namespace

// Virtual calls made in a constructor or destructor don't reach a derived class's override; naming
// the class here makes that plain.
VI_Handler_XP::VI_Handler_XP() { VI_Handler_XP::Initialize(); }

VI_Handler_XP::~VI_Handler_XP() { VI_Handler_XP::Terminate(); }

void VI_Handler_XP::Initialize() {
  VI_Handler_2000::Initialize();
  // A memory context made from null matches the screen, so it yields the screen's resolution for
  // GetPartSize. If it can't be made, both fields keep the values they had.
  HDC screen = CreateCompatibleDC(nullptr);
  if (screen) {
    fScreenPixelsX = GetDeviceCaps(screen, LOGPIXELSX);
    fScreenPixelsY = GetDeviceCaps(screen, LOGPIXELSY);
    DeleteDC(screen);
  }
  // Kept for GetObjectLook, which uses it to choose between the theme's border and a plain frame.
  fHasBackgroundEx = fTheme.HasDrawThemeBackgroundEx();
}

void VI_Handler_XP::Terminate() { VI_Handler_2000::Terminate(); }

// The answer isn't stored in this class, so the drawing methods ask anew on each call and choose
// between themed parts and the base look at that moment.
bool VI_Handler_XP::IsThemed() { return fTheme.IsAppThemed() != 0; }

// Goes straight to VI_Handler, passing over whatever the Windows 2000 look would do.
void VI_Handler_XP::GetTextRect(VIObj& object, TbRect& out) { VI_Handler::GetTextRect(object, out); }

bool VI_Handler_XP::IsButtonLike(VIObj& object) {
  // A range test: a look kind added between these two in the enumeration becomes button-like as
  // well.
  return object.data.lookKind >= kLookPushButton && object.data.lookKind <= kLookBooleanPair;
}

void VI_Handler_XP::PrepareObject(VIObj&) {}

void VI_Handler_XP::GetDrawRect(VIObj& object, TbRect& out) {
  if (object.data.lookKind != kLookTabControl) {
    VI_Handler::GetDrawRect(object, out);
    return;
  }
  const TbRect& b = object.data.bounds;
  // A tab control paints beyond its bounds, so its area grows by five pixels on all four sides: a
  // left edge of 20 becomes 15.
  out = TbRect{int16_t(b.top - 5), int16_t(b.left - 5), int16_t(b.bottom + 5), int16_t(b.right + 5)};
}

bool VI_Handler_XP::IsTransparent(VIObj& object) {
  if (!IsThemed()) return VI_Handler_2000::IsTransparent(object);
  const int16_t k = object.data.lookKind;
  return k == kLookPushButton || k == kLookRadioButton || k == kLookCheckBox || k == kLookRuler ||
         k == kLookBevelButton || k == kLookComboBox;
}

// Differs from the on-screen rule below in three kinds: boolean pairs are always buffered in
// print, while ovals and round rectangles never are. On screen those three go by their object
// type. A change to one of the two methods usually needs a look at the other.
bool VI_Handler_XP::NeedsBufferWhenPrinting(VIObj& object) {
  if (!IsThemed()) return false;
  switch (object.data.lookKind) {
    case kLookGroupBox: case kLookBooleanPair: case kLookScrollBar: return true;
    case kLookPlain: case kLookOval: case kLookRoundRect: return false;
    case kLookBevelButton: {
      VI_BevelInfoBlockRef ref(object);
      // A bevel button without an info block is buffered, as its style can't be known; the test of
      // the block must come first.
      return !ref.block || ref.block->style != kBevelPlainFrame;
    }
    default: return BufferedType(object.data.objectType);
  }
}

bool VI_Handler_XP::NeedsBufferOnScreen(VIObj& object) {
  if (!IsThemed()) return false;
  switch (object.data.lookKind) {
    case kLookGroupBox: case kLookScrollBar: return true;
    case kLookPlain: return false;
    case kLookBevelButton: {
      VI_BevelInfoBlockRef ref(object);
      return !ref.block || ref.block->style != kBevelPlainFrame;
    }
    default: return BufferedType(object.data.objectType);
  }
}

// While themed this doesn't look for a menu at all: it answers true for scroll bars and for a
// fixed list of object types.
bool VI_Handler_XP::HasBevelMenu(VIObj& object) {
  if (!IsThemed()) return VI_Handler_2000::HasBevelMenu(object);
  return object.data.lookKind == kLookScrollBar || InList(object.data.objectType, {2, 3, 4, 12, 13, 28});
}

// Tries three sources in turn, so out is filled whatever the theme lacks: the property asked for,
// then the push button's text colour in the same state number, then the system's button text
// colour. The last two are text colours even when the caller asked for a border colour. The braces
// close the first class before the second is opened.
void VI_Handler_XP::GetThemeTextColor(int32_t themeClass, int part, int state, int property, COLORREF* out) {
  {
    ThemeClassScope scope(fTheme, themeClass);
    if (scope.open() && fTheme.GetThemeColor(part, state, property, out) == S_OK) return;
  }
  {
    ThemeClassScope scope(fTheme, kThemeButtonClass);
    if (scope.open() && fTheme.GetThemeColor(BP_PUSHBUTTON, state, TMT_TEXTCOLOR, out) == S_OK) return;
  }
  *out = GetSysColor(COLOR_BTNTEXT);
}

void VI_Handler_XP::GetThemeTextRGB(int32_t themeClass, int part, int state, int property, TbRGBColor* out) {
  COLORREF color = 0;
  GetThemeTextColor(themeClass, part, state, property, &color);
  ColorRefToRGB(color, out);
}

// The caller must have opened the theme class already. A failed call returns its result with the
// size unscaled, so callers give size a start value.
HRESULT VI_Handler_XP::GetPartSize(bool printing, HDC dc, int part, int state, const RECT* rect, THEMESIZE kind,
                                   SIZE* size) {
  HRESULT result = fTheme.GetThemePartSize(dc, part, state, rect, kind, size);
  if (result == S_OK && printing && dc) {
    // Turns printer pixels into screen pixels, the unit the layout is done in. At 600 dots per
    // inch against a screen of 96, a glyph of 81 becomes 81 * 96 / 600, rounded to 13. The lower
    // limit of 1 keeps a context that reports 0 from becoming a zero divisor.
    size->cx = MulDiv(size->cx, fScreenPixelsX, std::max(1, GetDeviceCaps(dc, LOGPIXELSX)));
    size->cy = MulDiv(size->cy, fScreenPixelsY, std::max(1, GetDeviceCaps(dc, LOGPIXELSY)));
  }
  return result;
}

// Turns layout units of 72 to the inch into printer pixels: 36 at 600 dots per inch becomes 300.
// On screen, or without a drawing context, the rectangle stays as it is, so callers can call this
// unconditionally.
void VI_Handler_XP::ScaleRectForPrinting(VIObj& object, RECT* rect) {
  if (!object.drawingContext.IsPrinting()) return;
  HDC dc = object.GetDrawingDC();
  if (!dc) return;
  const int x = GetDeviceCaps(dc, LOGPIXELSX), y = GetDeviceCaps(dc, LOGPIXELSY);
  *rect = RECT{MulDiv(rect->left, x, 72), MulDiv(rect->top, y, 72), MulDiv(rect->right, x, 72),
               MulDiv(rect->bottom, y, 72)};
}

void VI_Handler_XP::DrawPushButton(VIObj& object) {
  if (!IsThemed()) {
    VI_Handler_2000::DrawPushButton(object);
    return;
  }
  const bool enabled = Enabled(object);
  int state = PBS_NORMAL;
  switch (object.hiliteState) {
    case kHilitePressed: state = PBS_PRESSED; break;
    case kHilitePressedOutside:
    case kHiliteHighlighted: state = PBS_HOT; break;
    default:
      // Focus and the default ring share one look, and a disabled button shows neither. A hilite
      // state handled above wins over all of this, disabled or not.
      if (Focused(object) || (object.data.flags & kIObjDefaultRing))
        state = enabled ? PBS_DEFAULTED : PBS_DISABLED;
      else
        state = enabled ? PBS_NORMAL : PBS_DISABLED;
      break;
  }
  RECT r = AsRECT(object.data.bounds), content = r;
  {
    ThemeClassScope scope(fTheme, kThemeButtonClass);
    TbPortContext context;
    object.PushOrigin();
    // The content rectangle serves twice: for the focus rectangle here and, once the origin is
    // popped, as the box the title is centred in.
    fTheme.GetThemeBackgroundContentRect(context.dc(), BP_PUSHBUTTON, state, &r, &content);
    fTheme.DrawThemeBackground(context.dc(), BP_PUSHBUTTON, state, &r, nullptr);
    if (Focused(object) && context.dc()) {
      // DrawFocusRect works in the MM_TEXT mapping mode alone, so the mode is switched for the
      // call and then put back.
      int mode = SetMapMode(context.dc(), MM_TEXT);
      DrawFocusRect(context.dc(), &content);
      SetMapMode(context.dc(), mode);
    }
    object.PopOrigin();
  }
  SavedPortColors colors;
  SavePortColors(&colors);
  // An object's own text colour is kept while it is enabled. With no colour of its own (-1), or
  // when disabled, it takes the theme's colour for the state.
  if (object.data.foreColor == -1 || !enabled) {
    TbRGBColor text;
    GetThemeTextRGB(kThemeButtonClass, BP_PUSHBUTTON, state, TMT_TEXTCOLOR, &text);
    TbRGBForeColor(&text);
  }
  // Or mode adds the letters without erasing the button face behind them. Copy mode is set again
  // afterwards.
  TbTextMode(kTbSrcOr);
  if (object.data.title)
    DrawObjectText(object, object.data.title + 1, object.GetTitleLength(), AsTbRect(content), kJustifyCentre,
                   kJustifyCentre, false, object.intlManager);
  TbTextMode(kTbSrcCopy);
  RestorePortColors(colors);
}

// The theme numbers these states in groups of four: normal, hot, pressed, disabled. The value
// picks the group and the hilite state the place in it, so a mixed check box held down is 3 + 4 *
// 2 = 11. The result is valid for the part DrawCheckBox picks from the same look kind.
int16_t VI_Handler_XP::ThemedCheckState(const VIObj& object) const {
  const bool enabled = Enabled(object);
  const int32_t v = object.data.value;
  if (object.data.lookKind == kLookCheckBox) {
    const int group = v == 1 ? 1 : v == 2 ? 2 : 0;  // unchecked, checked, mixed
    switch (object.hiliteState) {
      case kHilitePressed: return int16_t(3 + 4 * group);
      case kHiliteHighlighted: return int16_t(2 + 4 * group);
      default: return int16_t((enabled ? 1 : 4) + 4 * group);
    }
  }
  // Any nonzero value counts as on for a radio button, whereas a check box takes values other than
  // 1 and 2 as unchecked.
  const int group = v != 0 ? 1 : 0;
  switch (object.hiliteState) {
    case kHilitePressed: return int16_t(3 + 4 * group);
    case kHiliteHighlighted: return int16_t(2 + 4 * group);
    default: return int16_t((enabled ? 1 : 4) + 4 * group);
  }
}

void VI_Handler_XP::DrawCheckBox(VIObj& object) {
  if (!IsThemed()) {
    VI_Handler_2000::DrawCheckBox(object);
    return;
  }
  const TbRect& b = object.data.bounds;
  const int part = object.data.lookKind == kLookCheckBox ? BP_CHECKBOX : BP_RADIOBUTTON;
  const int state = ThemedCheckState(object);
  const bool printing = object.drawingContext.IsPrinting();
  SIZE glyph{13, 13};
  RECT glyphRect{};
  {
    ThemeClassScope scope(fTheme, kThemeButtonClass);
    TbPortContext context;
    RECT whole = AsRECT(b);
    GetPartSize(printing, context.dc(), part, state, &whole, TS_DRAW, &glyph);
    // Centres the glyph on the object's height with whole-number halves: height 20 and a glyph of
    // 13 give 10 - 6 = 4 pixels below the top.
    const int top = b.top + object.height / 2 - glyph.cy / 2;
    glyphRect = RECT{b.left, top, b.left + glyph.cx, top + glyph.cy};
    // A copy is scaled for the printer, because the title below is still laid out from the
    // unscaled glyphRect.
    RECT drawn = glyphRect;
    ScaleRectForPrinting(object, &drawn);
    object.PushOrigin();
    fTheme.DrawThemeBackground(context.dc(), part, state, &drawn, nullptr);
    object.PopOrigin();
  }
  const int16_t length = object.GetTitleLength();
  // Leaving here is balanced: the origin is popped and the port's colours haven't been saved yet.
  if (length == 0) return;
  SavedPortColors colors;
  SavePortColors(&colors);
  TbRGBColor text;
  GetThemeTextRGB(kThemeButtonClass, part, state, TMT_TEXTCOLOR, &text);
  TbRGBForeColor(&text);
  TbTextMode(kTbSrcOr);
  const TbRect area{b.top, int16_t(glyphRect.right + 3), b.bottom, b.right};
  SetTitleText(object.data.title, area);
  bool hasReturn = false;
  // Characters run from 1 to length, after the length byte. A carriage return (13) forces the
  // several-line layout even if the text would fit across.
  for (int16_t i = 1; i <= length; ++i) hasReturn = hasReturn || object.data.title[i] == 13;
  // The first measurement is made without wrapping, to learn the title's natural width. Just when
  // that is too wide, or there is a return, is it measured again with wrapping on, which changes
  // both w and h.
  textFrame->SetOption(kTextFrameWraps, false);
  textFrame->SetOption(kTextFrameGrows, false);
  int16_t w = 0, h = 0;
  MeasureTitle(object, &w, &h);
  TbRect place = area;
  if (w <= area.right - area.left && !hasReturn) {
    place.left = int16_t(area.left - 1);
    place.top = int16_t(b.top + (object.height - h) / 2);
  } else {
    textFrame->SetOption(kTextFrameWraps, true);
    textFrame->SetOption(kTextFrameGrows, true);
    MeasureTitle(object, &w, &h);
    // Wrapped text is centred while it is lower than the object; taller text starts at the top, so
    // that its first lines stay visible.
    if (h < object.height) place.top = int16_t(b.top + (object.height - h) / 2 - 1);
  }
  // The text's rectangle ends at the object's lower edge at the latest. The focus ring below uses
  // the full measured height instead.
  place.bottom = int16_t(std::min<int32_t>(place.top + h, b.bottom));
  DrawTitleText(object, place, printing);
  if (Focused(object)) {
    TbRect ring{int16_t(place.top), int16_t(place.left - 1), int16_t(place.top + h), int16_t(place.left + w + 1)};
    TbPenState pen;
    TbGetPenState(&pen);
    TbPenPat(TbStandardPatterns()[kTbGrayPattern].pat);
    TbFrameRect(&ring);
    TbSetPenState(&pen);
  }
  TbTextMode(kTbSrcCopy);
  RestorePortColors(colors);
}

// More than a getter: for border style 6 it draws the themed edit border itself and returns -1, so
// that the caller draws no further border. Other styles come back unchanged with nothing drawn.
int16_t VI_Handler_XP::GetObjectLook(VIObj& object) {
  const int16_t look = object.data.borderStyle;
  if (look != 6) return look;
  const uint8_t type = object.data.objectType;
  RECT border = AsRECT(object.data.bounds);
  ThemeClassScope scope(fTheme, kThemeEditClass);
  TbPortContext context;
  if (type == 0 || type == kNoObjectType) {
    border = RECT{border.left - 1, border.top - 1, border.right + 1, border.bottom + 1};
  } else if (InList(type, {1, 6, 18, 22, 23})) {
    // The bounds are taken as the content, and the theme returns the larger rectangle whose border
    // fits around it. So the border lies outside the object and doesn't cover its text.
    RECT content = border;
    fTheme.GetThemeBackgroundExtent(context.dc(), EP_EDITTEXT, ETS_NORMAL, &content, &border);
  } else {
    return -1;
  }
  object.PushOrigin();
  if (fHasBackgroundEx) {
    ScaleRectForPrinting(object, &border);
    // Leaving out the content paints the border alone; a full background would cover what is
    // already drawn inside.
    DTBGOPTS options{kOptionsSize, DTBG_OMITCONTENT, {}};
    fTheme.DrawThemeBackgroundEx(context.dc(), EP_EDITTEXT, ETS_NORMAL, &border, &options);
  } else {
    // Without the extended call, a one-pixel frame in the theme's border colour stands in for the
    // themed border.
    COLORREF color = 0;
    GetThemeTextColor(kThemeEditClass, EP_EDITTEXT, ETS_NORMAL, TMT_BORDERCOLOR, &color);
    SetForeColorRef(color);
    TbRect frame = AsTbRect(border);
    TbFrameRect(&frame);
  }
  object.PopOrigin();
  return -1;
}

void VI_Handler_XP::DrawPlainObject(VIObj& object) {
  if (!IsThemed()) {
    VI_Handler_2000::DrawPlainObject(object);
    return;
  }
  // Has to run even if none of the looks below apply, since it draws the border of style 6. That
  // style then arrives as -1 and matches nothing further.
  const int16_t look = GetObjectLook(object);
  const uint8_t type = object.data.objectType;
  const TbRect& b = object.data.bounds;
  if (look == 3 || look == 4) {
    // The edge is drawn this far outside the bounds: two pixels, or one for look 3 on types 6, 22
    // and 23. Look 3 on a type in neither list goes to the Windows 2000 look.
    int16_t by = 2;
    if (look == 3) {
      if (InList(type, {6, 22, 23})) {
        by = 1;
      } else if (!InList(type, {0, 25, kNoObjectType})) {
        VI_Handler_2000::DrawPlainObject(object);
        return;
      }
    }
    RECT edge{b.left - by, b.top - by, b.right + by, b.bottom + by};
    ThemeClassScope scope(fTheme, kThemeGlobalsClass);
    TbPortContext context;
    ScaleRectForPrinting(object, &edge);
    object.PushOrigin();
    fTheme.DrawThemeEdge(context.dc(), 1, 1, &edge, look == 3 ? EDGE_RAISED : EDGE_SUNKEN, BF_RECT, nullptr);
    object.PopOrigin();
    return;
  }
  if (look == 1 || look == 2 || look == 5) VI_Handler_2000::DrawPlainObject(object);
}

void VI_Handler_XP::DrawComboBox(VIObj& object) {
  if (!IsThemed()) {
    // Unthemed combo boxes use VI_Handler's drawing, not the Windows 2000 look's as the other
    // controls here do.
    VI_Handler::DrawComboBox(object);
    return;
  }
  if (IsHiddenMarker(object)) {
    PaintHiddenMarker(object);
    return;
  }
  const bool enabled = Enabled(object);
  RECT r = AsRECT(object.data.bounds), content = r;
  SIZE arrowSize{17, 0};
  int arrowState = enabled ? CBXS_NORMAL : CBXS_DISABLED;
  if (object.hiliteState == kHilitePressed) arrowState = enabled ? CBXS_PRESSED : CBXS_DISABLED;
  // Tested last, so the hot arrow also replaces the disabled one when the object is highlighted.
  if (object.hiliteState == kHiliteHighlighted) arrowState = CBXS_HOT;
  {
    TbPortContext context;
    object.PushOrigin();
    {
      // The field is an edit part and the arrow a combo box part. The inner braces close the first
      // class before the second is opened, and content carries the field's inside over to place
      // the arrow.
      ThemeClassScope edit(fTheme, kThemeEditClass);
      fTheme.DrawThemeBackground(context.dc(), EP_EDITTEXT, ETS_NORMAL, &r, nullptr);
      fTheme.GetThemeBackgroundContentRect(context.dc(), EP_EDITTEXT, enabled ? ETS_NORMAL : ETS_DISABLED, &r,
                                           &content);
    }
    ThemeClassScope combo(fTheme, kThemeComboBoxClass);
    fTheme.GetThemePartSize(context.dc(), CP_DROPDOWNBUTTON, arrowState, &content, TS_TRUE, &arrowSize);
    RECT arrow{content.right - arrowSize.cx, content.top, content.right, content.bottom};
    fTheme.DrawThemeBackground(context.dc(), CP_DROPDOWNBUTTON, arrowState, &arrow, nullptr);
    object.PopOrigin();
  }
  TbRect area = AsTbRect(content);
  TbInsetRect(&area, 2, 2);
  // The right edge is taken afresh from content, replacing the inset one, and leaves one pixel
  // before the arrow. With content ending at 100 and an arrow of 17, the text ends at 82.
  area.right = int16_t(content.right - arrowSize.cx - 1);
  if (object.data.objectType == kDropDownListType) {
    // In a drop-down list, focus is shown by filling the whole text area with the selection
    // colour. The colours must be set before the erase, which paints with the back colour.
    if (Focused(object)) {
      SetForeColorFromTable(kSelectedTextEntry);
      SetBackColorFromTable(kSelectionEntry);
      TbEraseRect(&area);
    } else if (object.data.backColor != kDefaultBack) {
      TbEraseRect(&area);
    }
  }
  // Comes after the focus colours so that a disabled box ends up grey even when it has the focus.
  if (!enabled) {
    SetForeColorFromTable(kDisabledTextEntry);
    SetBackColorFromTable(kFaceEntry);
    TbEraseRect(&area);
  }
  TbTextMode(kTbSrcOr);
  // The form object gets the first chance to draw its text; the title is drawn when it reports
  // that it did not.
  if (!FormObjectDrawsOwnText(object.formObject, area) && object.data.title)
    DrawObjectText(object, object.data.title + 1, object.GetTitleLength(), area, object.data.justification,
                   kJustifyCentre, false, object.intlManager);
  TbTextMode(kTbSrcCopy);
}

void VI_Handler_XP::DrawPopupMenu(VIObj& object) {
  if (!IsThemed()) {
    VI_Handler_2000::DrawPopupMenu(object);
    return;
  }
  if (IsHiddenMarker(object)) {
    PaintHiddenMarker(object);
    return;
  }
  const bool enabled = Enabled(object);
  // An enabled pop-up is drawn hot even at rest, because the toolbar's normal state would show no
  // frame.
  const int state = enabled ? TS_HOT : TS_DISABLED;
  RECT r = AsRECT(object.data.bounds), content = r;
  if (!enabled) {
    // A disabled split button of the toolbar is flat: the pop-up keeps the frame of a disabled button.
    ThemeClassScope scope(fTheme, kThemeButtonClass);
    TbPortContext context;
    object.PushOrigin();
    fTheme.DrawThemeBackground(context.dc(), BP_PUSHBUTTON, PBS_DISABLED, &r, nullptr);
    object.PopOrigin();
  }
  {
    ThemeClassScope scope(fTheme, kThemeToolbarClass);
    TbPortContext context;
    SIZE arrowSize{13, 0};
    fTheme.GetThemePartSize(context.dc(), TP_SPLITBUTTONDROPDOWN, TS_NORMAL, &r, TS_TRUE, &arrowSize);
    RECT body{r.left, r.top, r.right - arrowSize.cx, r.bottom}, arrow{r.right - arrowSize.cx, r.top, r.right, r.bottom};
    object.PushOrigin();
    fTheme.DrawThemeBackground(context.dc(), TP_SPLITBUTTON, state, &body, nullptr);
    fTheme.DrawThemeBackground(context.dc(), TP_SPLITBUTTONDROPDOWN, state, &arrow, nullptr);
    // Starting from the body rather than the full bounds keeps the title clear of the arrow even
    // if the theme call leaves content untouched.
    content = body;
    fTheme.GetThemeBackgroundContentRect(context.dc(), TP_SPLITBUTTON, state, &body, &content);
    object.PopOrigin();
  }
  TbRect area = AsTbRect(content);
  area.left = int16_t(area.left + 1);
  SavedPortColors colors;
  SavePortColors(&colors);
  TbRGBColor text;
  // The colour comes from the push button although the parts are the toolbar's, so the title
  // matches the other buttons.
  GetThemeTextRGB(kThemeButtonClass, BP_PUSHBUTTON, enabled ? PBS_NORMAL : PBS_DISABLED, TMT_TEXTCOLOR, &text);
  TbRGBForeColor(&text);
  TbTextMode(kTbSrcOr);
  if (object.data.title)
    DrawObjectText(object, object.data.title + 1, object.GetTitleLength(), area, kJustifyLeft, kJustifyCentre, false,
                   object.intlManager);
  TbTextMode(kTbSrcCopy);
  RestorePortColors(colors);
}

// The title is drawn first, then its box is cut out of the clip and the frame drawn, so the
// frame's top line breaks around the text and no background needs erasing.
void VI_Handler_XP::DrawGroupBox(VIObj& object) {
  if (!IsThemed()) {
    VI_Handler_2000::DrawGroupBox(object);
    return;
  }
  const TbRect& b = object.data.bounds;
  const int state = Enabled(object) ? GBS_NORMAL : GBS_DISABLED;
  TbFontInfo font;
  TbGetFontInfo(&font);
  const int16_t h = int16_t(font.ascent + font.descent + font.leading);
  auto* handle = static_cast<TbHandle>(object.data.items);
  unsigned char title[256] = {0};
  if (handle) {
    // The handle holds bare characters, its size being the length. The cut at 255 makes the count
    // fit the length byte and the text fit the 256-byte buffer.
    int32_t length = std::min<int32_t>(TbGetHandleSize(handle), 255);
    title[0] = uint8_t(length);
    std::memcpy(title + 1, *handle, size_t(length));
  }
  TbRect box{};
  if (title[0] > 0) {
    SetTitleText(title, b);
    textFrame->SetOption(kTextFrameWraps, false);
    int16_t tw = 0, th = 0;
    MeasureTitle(object, &tw, &th);
    int16_t textLeft = 0;
    switch (object.data.justification) {
      case kJustifyRight:
        // For a right edge of 200 and a text width of 50, the box runs from 140 to 194. The text
        // starts at 142 and gets 52 pixels, ending at 194 too.
        box = TbRect{b.top, int16_t(b.right - (tw + 10)), int16_t(b.top + h), int16_t(b.right - 6)};
        textLeft = int16_t(box.left + 2);
        break;
      case kJustifyCentre:
        box.left = int16_t(b.left + (object.width - tw + 4) / 2);
        box = TbRect{b.top, box.left, int16_t(b.top + h), int16_t(box.left + tw + 4)};
        textLeft = int16_t(box.left + 2);
        break;
      default:
        // With a left edge of 0 and a text width of 50, the gap runs from 6 to 60 and the text
        // starts at 7.
        box = TbRect{b.top, int16_t(b.left + 6), int16_t(b.top + h), int16_t(b.left + tw + 10)};
        textLeft = int16_t(box.left + 1);
        break;
    }
    SavedPortColors colors;
    SavePortColors(&colors);
    if (object.data.foreColor == -1) {
      TbRGBColor text;
      GetThemeTextRGB(kThemeButtonClass, BP_GROUPBOX, state, TMT_TEXTCOLOR, &text);
      TbRGBForeColor(&text);
    }
    TbTextMode(kTbSrcOr);
    DrawTitleText(object, TbRect{b.top, textLeft, int16_t(b.top + h), int16_t(textLeft + tw + 2)},
                  object.drawingContext.IsPrinting());
    TbTextMode(kTbSrcCopy);
    RestorePortColors(colors);
  }
  TbRegion* kept = TbNewRgn();
  TbGetClip(kept);
  if (title[0] > 0) {
    TbRegion* clip = TbNewRgn();
    TbRegion* hole = TbNewRgn();
    TbRect limited{};
    // Limits the gap to the object's bounds, since a title wider than the object gives a box that
    // sticks out.
    TbSectRect(&box, &b, &limited);
    TbRectRgn(hole, &limited);
    // The difference goes into a separate region, so that kept still holds the old clip to be
    // restored after the frame is drawn.
    TbDiffRgn(kept, hole, clip);
    TbSetClip(clip);
    TbDisposeRgn(hole);
    TbDisposeRgn(clip);
  }
  {
    ThemeClassScope scope(fTheme, kThemeButtonClass);
    TbPortContext context;
    // The frame starts half a text line down, so its top line runs at the middle of the title: a
    // line height of 16 puts it 8 pixels below the top.
    RECT frame{b.left, b.top + h / 2, b.right, b.bottom};
    object.PushOrigin();
    fTheme.DrawThemeBackground(context.dc(), BP_GROUPBOX, state, &frame, nullptr);
    object.PopOrigin();
  }
  // The old clip must be back before its region is disposed of; otherwise later drawing would
  // still leave out the title's box.
  TbSetClip(kept);
  TbDisposeRgn(kept);
}

// Returns true when it has set the fore colour. While themed that happens for the two group head
// styles, and false means the colour was left alone. The colour isn't restored here, as it has to
// last until the caller has drawn its text.
bool VI_Handler_XP::SetBevelTextColor(VIObj& object, int16_t state, bool enabled, int16_t style) {
  if (!IsThemed()) return VI_Handler_2000::SetBevelTextColor(object, state, enabled, style);
  if (style != kBevelGroupHeader && style != kBevelSpecialHeader) return false;
  TbRGBColor text;
  GetThemeTextRGB(kThemeExplorerBarClass, style == kBevelGroupHeader ? EBP_NORMALGROUPHEAD : EBP_SPECIALGROUPHEAD,
                  state == kHiliteHighlighted ? 2 : 1, TMT_TEXTCOLOR, &text);
  TbRGBForeColor(&text);
  return true;
}
