// ADrawnViews: each kind draws in the current port (its window's, made current by the description)
// and restores the pen and colours it changed. The splitter's drag draws only its own grey copy
// while the mouse moves, and lays out and redraws the window once, at the release.
#include "toolbox/dialogs/ADrawnViews.h"

#include <algorithm>
#include <cstring>

#include "platform/porting/TbColorIcons.h"
#include "platform/porting/TbCursor.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbPictures.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbShapes.h"
#include "toolbox/dialogs/AIcon.h"
#include "toolbox/dialogs/AWindowDesc.h"
#include "toolbox/dialogs/FrameworkTracking.h"
#include "toolbox/looks/VIObj.h"
#include "toolbox/system/ColorWrappers.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/views/HelpTip.h"

namespace {

// Draws the small views of a tool window or dialog (icons, pictures, frames, lines, text) and runs
// two that answer the mouse, a splitter bar and an icon button. Drawing methods open with a
// PortLook, whose destructor puts the port back, so one can call another freely. The splitter
// follows the mouse in a loop of its own inside Click, then has the window lay out again. The
// button instead spreads a press over Click, TrackMouse and a second Click, with fPressState
// carrying the state between them. Whether the button has a title decides if it acts as a switch
// or as a plain push button.
constexpr TbRGBColor kBlack{0, 0, 0};
constexpr TbRGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF};
constexpr TbRGBColor kShadowGrey{0x4000, 0x4000, 0x4000};
constexpr TbRGBColor kLightGrey{0xC000, 0xC000, 0xC000};
constexpr TbTypeCode kTypeColorIcon = TbFourCC("cicn");
constexpr TbTypeCode kTypeIcon = TbFourCC("ICON");
constexpr TbTypeCode kTypePicture = TbFourCC("PICT");
constexpr int16_t kIconSide = 32;
constexpr int32_t kTextHandleSize = 256;
constexpr int16_t kTextRightMargin = 5;
constexpr int16_t kPatXorMode = 10;
constexpr int16_t kOrTextMode = 1;
constexpr int16_t kPixIconSide = 22;
constexpr int16_t kPixTitleGap = 5;
constexpr int16_t kSplitterLookKind = 17, kSplitterStyle = 5;
constexpr int32_t kLookTextId = 1000, kLookBackgroundId = 1001;

// Finds the look's background by setting it in the port, reading it back and restoring the old
// colour. It works on the current port, so one must be set when a view that calls it is
// constructed.
TbRGBColor LookBackground() {
  TbRGBColor back{}, look{};
  TbGetBackColor(&back);
  SetLookBackgroundColor();
  TbGetBackColor(&look);
  TbRGBBackColor(&back);
  return look;
}

// Puts the port's pen, colours and text settings back when a drawing ends.
class PortLook {
 public:
  // The text settings are read from the port record; with no current port the members keep their
  // defaults.
  PortLook() {
    TbGetPenState(&fPen);
    TbGetForeColor(&fFore);
    TbGetBackColor(&fBack);
    if (TbPort* port = TbGetPort()) {
      TbGetPortText(port, &fFont, &fSize, &fFace);
      fTextMode = TbGetPortTextMode(port);
    }
  }
  // Runs at the end of the scope, on early returns too. Nested savers unwind in reverse order,
  // each restoring what it found, as when DrawContent calls DrawNormal.
  ~PortLook() {
    TbSetPenState(&fPen);
    TbRGBForeColor(&fFore);
    TbRGBBackColor(&fBack);
    TbTextFont(fFont);
    TbTextSize(fSize);
    TbTextFace(fFace);
    TbTextMode(fTextMode);
  }
  PortLook(const PortLook&) = delete;
  PortLook& operator=(const PortLook&) = delete;

 private:
  TbPenState fPen{};
  TbRGBColor fFore{}, fBack{};
  int16_t fFont = 0, fSize = 0, fTextMode = kOrTextMode;
  uint8_t fFace = 0;
};

// Leaves the pen at the second point, so that a following TbLineTo continues the stroke around a
// corner.
void Line(int16_t h1, int16_t v1, int16_t h2, int16_t v2) {
  TbMoveTo(h1, v1);
  TbLineTo(h2, v2);
}

// A black-and-white icon: 32 rows of 32 bits, big-endian, its set bits painted black.
void PlotBlackAndWhiteIcon(const TbRect& rect, TbHandle icon) {
  constexpr int32_t kRowBytes = 4;
  // A full icon is 32 rows of 4 bytes, 128 in all; a shorter handle is not drawn, since the loop
  // below would read past its end.
  if (TbGetHandleSize(icon) < kIconSide * kRowBytes) return;
  const uint8_t* bits = reinterpret_cast<const uint8_t*>(*icon);
  const int32_t width = rect.right - rect.left, height = rect.bottom - rect.top;
  if (width <= 0 || height <= 0) return;
  TbRGBForeColor(&kBlack);
  for (int32_t y = 0; y < height; ++y) {
    // Scales by picking the source row under each target row: drawn 64 high, row 40 takes icon row
    // 40 * 32 / 64 = 20. Columns work the same way, and the zero sizes that would divide by zero
    // have already returned.
    const int32_t row = y * kIconSide / height;
    for (int32_t x = 0; x < width; ++x) {
      const int32_t column = x * kIconSide / width;
      // The leftmost pixel is the top bit of its byte: column 10 is in byte 1 under the mask 0x80
      // >> 2 = 0x20. Clear bits are skipped, so the background shows through them.
      if (!(bits[row * kRowBytes + column / 8] & (0x80 >> (column % 8)))) continue;
      const TbRect dot{int16_t(rect.top + y), int16_t(rect.left + x), int16_t(rect.top + y + 1),
                       int16_t(rect.left + x + 1)};
      TbPaintRect(&dot);
    }
  }
}

// Draws the text in the box, broken at spaces to fit its width, lines aligned as the justification
// of the classic text box says (0 and -2 left, 1 centred, -1 right).
void DrawTextInBox(const unsigned char* text, const TbRect& box, int16_t justification) {
  TbFontInfo info{};
  TbGetFontInfo(&info);
  const int16_t lineHeight = int16_t(info.ascent + info.descent + info.leading);
  const int16_t width = int16_t(box.right - box.left);
  const int32_t length = text[0];
  const unsigned char* chars = text + 1;
  int32_t from = 0;
  int16_t baseline = int16_t(box.top + info.ascent);
  // A line is drawn if its top lies above the box's bottom, so the last one may reach past the
  // edge.
  while (from < length && baseline - info.ascent < box.bottom) {
    int32_t end = from, lastBreak = -1;
    while (end < length && chars[end] != '\r') {
      // The test on end lets at least one character onto every line, even in a box narrower than
      // that character; without it the outer loop would never advance.
      if (TbTextWidth(chars, int16_t(from), int16_t(end + 1 - from)) > width && end > from) break;
      if (chars[end] == ' ') lastBreak = end;
      ++end;
    }
    int32_t next = end;
    // Breaks just after the last space that fitted. If five characters of "one two" fit, the scan
    // stops at index 5 with the space at 3, so this line is "one " and the next starts at 4. A
    // word too long for the box has no such space and is split where the room ends.
    if (end < length && chars[end] != '\r' && lastBreak > from) next = end = lastBreak + 1;
    else if (end < length && chars[end] == '\r') next = end + 1;
    const int16_t lineWidth = TbTextWidth(chars, int16_t(from), int16_t(end - from));
    int16_t left = box.left;
    if (justification == 1) left = int16_t(box.left + (width - lineWidth) / 2);
    else if (justification == -1) left = int16_t(box.right - lineWidth);
    TbMoveTo(left, baseline);
    TbDrawText(chars, int16_t(from), int16_t(end - from));
    // next differs from end only after a return character, which is stepped over and not drawn.
    from = next;
    baseline = int16_t(baseline + lineHeight);
  }
}

}  // namespace

void AIconView::DrawContent() {
  PortLook saver;
  TbRGBBackColor(&kLightGrey);
  TbRGBForeColor(&kBlack);
  // The colour icon is preferred, the black-and-white one of the same number is the fallback, and
  // with neither nothing is drawn.
  if (TbHandle color = TbGetResource(kTypeColorIcon, fIconNumber)) {
    TbPlotCIcon(&fBounds, color);
    TbReleaseResource(color);
  } else if (TbHandle icon = TbGetResource(kTypeIcon, fIconNumber)) {
    PlotBlackAndWhiteIcon(fBounds, icon);
    TbReleaseResource(icon);
  }
}

void AIconView::SetIconNumber(int16_t number) {
  fIconNumber = number;
  Invalidate();
}

void APictureView::DrawContent() {
  PortLook saver;
  TbRGBBackColor(&kLightGrey);
  TbRGBForeColor(&kBlack);
  if (TbHandle picture = TbGetResource(kTypePicture, fPictureNumber)) TbDrawPicture(picture, &fBounds);
}

void APictureView::SetPictureNumber(int16_t number) {
  fPictureNumber = number;
  Invalidate();
}

void AFrameView::DrawContent() {
  PortLook saver;
  const TbRect& b = fBounds;
  TbRGBForeColor(&kWhite);
  // An inner white edge along the left and top, drawn before the grey frame, which then covers the
  // white ends where they meet it.
  Line(int16_t(b.left + 1), int16_t(b.bottom - 2), int16_t(b.left + 1), int16_t(b.top + 1));
  TbLineTo(int16_t(b.right - 2), int16_t(b.top + 1));
  Line(b.left, int16_t(b.bottom - 1), b.right, int16_t(b.bottom - 1));
  TbLineTo(b.right, int16_t(b.top - 1));
  TbRGBForeColor(&kShadowGrey);
  // One pixel short at the bottom and right, so the white outer edge drawn above stays visible
  // beside the grey.
  const TbRect shadow{b.top, b.left, int16_t(b.bottom - 1), int16_t(b.right - 1)};
  TbFrameRect(&shadow);
}

void ALineView::DrawContent() {
  PortLook saver;
  TbPenSize(fPenWidth, fPenHeight);
  TbRGBForeColor(&kShadowGrey);
  const TbRect& b = fBounds;
  // The longer side gives the direction; a square counts as upright.
  const bool across = b.right - b.left > b.bottom - b.top;
  if (across) Line(b.left, b.top, int16_t(b.right - 1), b.top);
  else Line(b.left, b.top, b.left, int16_t(b.bottom - 1));
  // Etched: a white line beside the grey one.
  TbRGBForeColor(&kWhite);
  if (across) Line(b.left, int16_t(b.top + 1), int16_t(b.right - 1), int16_t(b.top + 1));
  else Line(int16_t(b.left + 1), b.top, int16_t(b.left + 1), int16_t(b.bottom - 1));
}

// The background is taken from the look once, at construction, and drawing uses the stored colour.
ARectView::ARectView() : fBackground(LookBackground()) { fKind = kViewKindRectPanel; }

void ARectView::DrawContent() {
  PortLook saver;
  TbRect inner = fBounds;
  // The fill stays one pixel inside the bounds, and of that border the bottom line alone is drawn.
  TbInsetRect(&inner, 1, 1);
  TbRGBBackColor(&fBackground);
  TbEraseRect(&inner);
  TbRGBForeColor(&kShadowGrey);
  Line(fBounds.left, int16_t(fBounds.bottom - 1), int16_t(fBounds.right - 1), int16_t(fBounds.bottom - 1));
}

AStaticTextView::AStaticTextView() : fBackground(LookBackground()) { fKind = kViewKindStaticText; }

AStaticTextView::~AStaticTextView() {
  if (fText) TbDisposeHandle(fText);
}

bool AStaticTextView::InitFromAttributes(const unsigned char* title, const ItemAttributes*) {
  // 256 bytes hold the longest Pascal string, a length byte and 255 characters, so SetText can
  // copy without resizing. The handle must exist first, because SetText does nothing without it.
  fText = TbNewHandleClear(kTextHandleSize);
  if (!fText) return false;
  SetText(title);
  return true;
}

void AStaticTextView::SetText(const unsigned char* text) {
  if (!text || !fText) return;
  // Copies the length byte together with the characters, hence the extra one: a text of 5 moves 6
  // bytes.
  std::memcpy(*fText, text, size_t(text[0]) + 1);
  SizeToText();
  Invalidate();
}

const unsigned char* AStaticTextView::GetText() const {
  return fText ? reinterpret_cast<const unsigned char*>(*fText) : nullptr;
}

// Keeps the top left corner and fits the other two sides to a single line of the text. It must
// measure in the font, size and face that DrawContent uses; the five spare pixels at the right
// keep the text from wrapping there.
void AStaticTextView::SizeToText() {
  PortLook saver;
  TbTextFont(fFont);
  TbTextSize(fSize);
  TbTextFace(fFace);
  TbFontInfo info{};
  TbGetFontInfo(&info);
  const unsigned char* text = GetText();
  fBounds.bottom = int16_t(fBounds.top + info.ascent + info.descent);
  fBounds.right = int16_t(fBounds.left + TbStringWidth(text) + kTextRightMargin);
}

// Erases the whole bounds first, since the text mode leaves the pixels between the letters as they
// were and old text would show through.
void AStaticTextView::DrawContent() {
  const unsigned char* text = GetText();
  if (!text) return;
  PortLook saver;
  TbPenNormal();
  TbRGBBackColor(&fBackground);
  TbRGBForeColor(&fTextColor);
  TbEraseRect(&fBounds);
  TbTextFont(fFont);
  TbTextSize(fSize);
  TbTextFace(fFace);
  TbTextMode(kOrTextMode);
  DrawTextInBox(text, fBounds, fJustification);
}

ASliderView::ASliderView() {
  fKind = kViewKindSlider;
  fOwnCursor = 1;
}

// Sets the direction as well as the rectangle: the longer side decides it, and the other side is
// forced to the bar's thickness, measured from the top or left. InitFromAttributes and SetBounds
// both pass through here, so a new shape can turn the bar.
TbRect ASliderView::NormaliseRect(const TbRect& rect) {
  TbRect r = rect;
  fHorizontal = r.right - r.left > r.bottom - r.top ? 1 : 0;
  if (fHorizontal) r.bottom = int16_t(r.top + kSliderThickness);
  else r.right = int16_t(r.left + kSliderThickness);
  return r;
}

bool ASliderView::InitFromAttributes(const unsigned char*, const ItemAttributes*) {
  fBounds = NormaliseRect(fBounds);
  // The drag limits are the window's port rectangle as it is at this moment; without a window
  // record they stay as they were.
  if (fWindow && fWindow->GetWindowRecord()) fLimits = fWindow->GetWindowRecord()->port.portRect;
  return true;
}

void ASliderView::SetBounds(const TbRect& rect, bool redraw) { AView::SetBounds(NormaliseRect(rect), redraw); }

void ASliderView::DrawContent() {
  PortLook saver;
  SetLookBackgroundColor();
  TbEraseRect(&fBounds);
  TbRect edge = fBounds;
  // The grey edge is one pixel along the top or the left side. It is painted last, because the
  // look handler draws over the full bounds.
  if (fHorizontal) edge.bottom = int16_t(edge.top + 1);
  else edge.right = int16_t(edge.left + 1);
  VIObj object;
  object.SetBounds(fBounds);
  object.data.bounds = fBounds;
  object.data.lookKind = kSplitterLookKind;
  object.data.borderStyle = kSplitterStyle;
  object.data.foreColor = kLookTextId;
  object.data.backColor = kLookBackgroundId;
  DrawWithLookHandler(object, 0, nullptr);
  TbRGBForeColor(&kShadowGrey);
  TbPaintRect(&edge);
}

// The grey copy moves along the bar's axis only, pinned inside the limits less the bar's thickness.
void ASliderView::Click(TbPoint point, uint16_t, bool mouseUp) {
  // The whole drag happens inside the press, so the release event has nothing left to do.
  if (mouseUp) return;
  TbRect limits = fLimits;
  if (fHorizontal) TbInsetRect(&limits, 0, kSliderThickness);
  else TbInsetRect(&limits, kSliderThickness, 0);
  TbPenState pen{};
  TbGetPenState(&pen);
  TbPenSize(1, 1);
  TbPenPat(kFrameworkGreyPattern);
  // In this mode painting the same rectangle a second time restores the pixels below, so the copy
  // needs no saved background. Every paint of a copy must therefore be matched by exactly one
  // more.
  TbPenMode(kPatXorMode);
  TbRect copy = fBounds;
  TbPaintRect(&copy);
  TbPoint mouse = point;
  while (NextTrackedMouse(&mouse)) {
    TbRect moved = fBounds;
    if (fHorizontal) {
      // Measured from the press point and the unchanged fBounds, so rounding or pinning never
      // builds up: a bar at 100 pressed at 103 with the mouse at 120 goes to 117. With thickness t
      // and limits of 0 to 300, the top can run from t to 300 - 2t.
      const int16_t top = std::clamp<int16_t>(int16_t(fBounds.top + mouse.v - point.v), limits.top,
                                              int16_t(limits.bottom - kSliderThickness));
      TbOffsetRect(&moved, 0, int16_t(top - fBounds.top));
    } else {
      const int16_t left = std::clamp<int16_t>(int16_t(fBounds.left + mouse.h - point.h), limits.left,
                                               int16_t(limits.right - kSliderThickness));
      TbOffsetRect(&moved, int16_t(left - fBounds.left), 0);
    }
    // Without a change of place nothing is repainted, which avoids flicker while the mouse rests
    // or moves along the bar.
    if (moved.top == copy.top && moved.left == copy.left) continue;
    // The old copy is taken away before the new one is painted; copy must name the rectangle on
    // the screen for the next pass and for the last erase.
    TbPaintRect(&copy);
    copy = moved;
    TbPaintRect(&copy);
  }
  // Takes the last copy off the screen while the grey pen and its mode are still set; after the
  // pen changes, this paint would no longer undo the earlier one.
  TbPaintRect(&copy);
  TbSetPenState(&pen);
  TbPenNormal();
  // The new bounds must be in place before Layout, which arranges the window again after the move.
  // The redraw is left to DrawItems, so SetBounds does none.
  SetBounds(copy, false);
  if (!fWindow) return;
  fWindow->Layout();
  fWindow->DrawItems();
}

void ASliderView::AdjustCursor(TbPoint, uint16_t) {
  // The resource may be missing, in which case the arrow is shown.
  const TbCursor* cursor = TbGetCursor(fHorizontal ? kHorizontalSliderCursor : kVerticalSliderCursor);
  TbSetCursor(cursor ? cursor : TbArrowCursor());
}

APixButtonView::APixButtonView(int16_t icon, intptr_t command, int16_t helpList, int16_t helpIndex)
    : fIconNumber(icon), fCommand(command), fHelpList(helpList), fHelpIndex(helpIndex) {
  fKind = kViewKindPixButton;
  fOwnCursor = 1;
  // Number 0 means no picture: fIcon stays null and DrawIconIn draws nothing.
  if (icon != 0) fIcon = std::make_unique<AIcon>(icon, 0);
}

APixButtonView::~APixButtonView() {
  if (fTitle) TbDisposeHandle(fTitle);
}

bool APixButtonView::InitFromAttributes(const unsigned char* title, const ItemAttributes*) {
  if (title && title[0] > 0) {
    // Allocated only for a title that is not empty, so a null fTitle marks a plain push button
    // everywhere else in the class. The size is exact, length byte included.
    fTitle = TbNewHandle(int32_t(title[0]) + 1);
    if (!fTitle) return false;
    std::memcpy(*fTitle, title, size_t(title[0]) + 1);
  }
  // Comes after the title is stored, because SizeRectToIcon keeps the given width only when there
  // is one.
  fBounds = SizeRectToIcon(fBounds);
  return true;
}

// The height is always the icon's, the width only without a title. With the 22-pixel size, a
// rectangle 100 wide becomes 22 by 22 untitled, and 100 by 22 with a title.
TbRect APixButtonView::SizeRectToIcon(const TbRect& rect) {
  int16_t height = 0, width = 0;
  GetIconSize(&height, &width);
  TbRect r = rect;
  r.bottom = int16_t(r.top + height);
  if (!fTitle) r.right = int16_t(r.left + width);
  return r;
}

void APixButtonView::SetBounds(const TbRect& rect, bool redraw) { AView::SetBounds(SizeRectToIcon(rect), redraw); }

void APixButtonView::GetIconSize(int16_t* height, int16_t* width) {
  *height = kPixIconSide;
  *width = kPixIconSide;
}

void APixButtonView::DrawIconIn(const TbRect& rect) {
  if (fIcon) fIcon->Draw(rect, false, true);
}

void APixButtonView::DrawIconAt(int16_t left, int16_t top) {
  int16_t height = 0, width = 0;
  GetIconSize(&height, &width);
  DrawIconIn(TbRect{top, left, int16_t(top + height), int16_t(left + width)});
}

// Dereferences fTitle without a test, so it may be called only for a button that has one, as
// DrawContent does.
void APixButtonView::DrawTitle() {
  const unsigned char* title = reinterpret_cast<const unsigned char*>(*fTitle);
  int16_t iconHeight = 0, iconWidth = 0;
  GetIconSize(&iconHeight, &iconWidth);
  TbRGBForeColor(&kBlack);
  TbTextFont(0);
  TbTextSize(0);
  TbTextFace(0);
  TbTextMode(kOrTextMode);
  TbFontInfo info{};
  TbGetFontInfo(&info);
  const int16_t lineHeight = int16_t(info.ascent + info.descent + info.leading);
  // Centres one text line in the height: with a button 22 high and lines of 16 the text starts 3
  // below the top. The box begins 27 pixels in, 22 for the icon and 5 for the gap.
  const int16_t top = int16_t(fBounds.top + (fBounds.bottom - fBounds.top - lineHeight) / 2);
  const TbRect box{top, int16_t(fBounds.left + iconWidth + kPixTitleGap), fBounds.bottom, fBounds.right};
  DrawTextInBox(title, box, 0);
}

void APixButtonView::DrawContent() {
  PortLook saver;
  TbPenNormal();
  // With a title the bounds reach beyond the icon square, and that part must be cleared before the
  // text is drawn again.
  if (fTitle) {
    SetLookBackgroundColor();
    TbEraseRect(&fBounds);
  }
  // Disabled takes precedence over a switch that is on.
  if (!fEnabled) DrawDisabled();
  else if (fTitle && fToggle) DrawPressed();
  else DrawNormal();
  if (fTitle) DrawTitle();
}

void APixButtonView::DrawNormal() {
  // Has its own saver because Click and TrackMouse call it directly, outside DrawContent.
  PortLook saver;
  TbRect b = fBounds;
  int16_t height = 0, width = 0;
  GetIconSize(&height, &width);
  // Limits the drawing to the icon square, so a press can be shown without touching the title.
  b.right = int16_t(b.left + width);
  TbRect inner = b;
  TbInsetRect(&inner, 2, 2);
  TbRGBBackColor(&kLightGrey);
  TbEraseRect(&inner);
  TbRGBForeColor(&kWhite);
  // Light from the top left makes the button look raised: white on the left and top, then grey on
  // the bottom and right. The grey is drawn second and takes the two shared corners.
  Line(int16_t(b.left + 1), int16_t(b.bottom - 2), int16_t(b.left + 1), int16_t(b.top + 1));
  TbLineTo(int16_t(b.right - 2), int16_t(b.top + 1));
  TbRGBForeColor(&kShadowGrey);
  Line(int16_t(b.left + 1), int16_t(b.bottom - 2), int16_t(b.right - 2), int16_t(b.bottom - 2));
  TbLineTo(int16_t(b.right - 2), int16_t(b.top + 1));
  TbRGBForeColor(&kBlack);
  TbFrameRect(&b);
  TbRect icon = b;
  TbInsetRect(&icon, 3, 3);
  DrawIconIn(icon);
  TbRGBBackColor(&kWhite);
}

void APixButtonView::DrawPressed() {
  PortLook saver;
  TbRect b = fBounds;
  int16_t height = 0, width = 0;
  GetIconSize(&height, &width);
  b.right = int16_t(b.left + width);
  TbRect inner = b;
  TbInsetRect(&inner, 1, 1);
  TbRGBBackColor(&kLightGrey);
  TbEraseRect(&inner);
  TbRGBForeColor(&kShadowGrey);
  // Grey takes the place of white on the left and top, and no edge is drawn opposite it, so the
  // button looks sunk.
  Line(int16_t(b.left + 1), int16_t(b.bottom - 2), int16_t(b.left + 1), int16_t(b.top + 1));
  TbLineTo(int16_t(b.right - 2), int16_t(b.top + 1));
  TbRGBForeColor(&kBlack);
  TbFrameRect(&b);
  TbRect icon = b;
  TbInsetRect(&icon, 3, 3);
  // The picture moves one pixel down and right with the press.
  TbOffsetRect(&icon, 1, 1);
  DrawIconIn(icon);
  TbRGBBackColor(&kWhite);
}

void APixButtonView::Click(TbPoint, uint16_t, bool mouseUp) {
  if (!mouseUp) {
    // 2 is neither of the values TrackMouse stores, so its first call sees a change and draws,
    // whether the mouse is inside or out. It also counts as pressed if the release comes before
    // any tracking.
    fPressState = 2;
    if (fWindow) fWindow->SetTracking(true);
    return;
  }
  // A state of 0 means the mouse was last tracked outside the button, and the release then sends
  // no command.
  if (fPressState != 0) {
    // Draws the state that Hit is about to make, so it tests the switch before the flip: one that
    // is on goes back to normal, one that is off stays down. A button without a title always
    // springs back.
    if (!fTitle || fToggle) DrawNormal();
    else DrawPressed();
    Hit(TbPoint{}, 0);
  }
  fPressState = 0;
  if (!fWindow) return;
  fWindow->SetTracking(false);
  fWindow->StopTracking();
}

void APixButtonView::TrackMouse(TbPoint point) {
  const uint8_t inside = TbPtInRect(point, &fBounds) ? 1 : 0;
  // A titled button that is on already looks pressed, so its picture is left alone during
  // tracking; the state is still recorded below for the release.
  if (inside != fPressState && (!fTitle || !fToggle)) {
    if (inside) DrawPressed();
    else DrawNormal();
  }
  fPressState = inside;
}

bool APixButtonView::Hit(TbPoint, uint16_t) {
  // The switch flips before the command goes out, so the window receives the new value. An
  // untitled button flips too, but GetValue answers -1 for it and the drawing ignores the flag.
  fToggle = fToggle ? 0 : 1;
  if (fWindow) fWindow->DoCommand(int32_t(fCommand), GetValue(), reinterpret_cast<intptr_t>(this));
  return true;
}

bool APixButtonView::Hit2(TbPoint point, uint16_t modifiers) {
  Hit(point, modifiers);
  // Unlike Click, this path has drawn nothing, so the new state has to be shown through a redraw.
  Invalidate();
  return true;
}

int32_t APixButtonView::GetValue() { return fTitle ? fToggle : -1; }

void APixButtonView::SetValue(int32_t value) {
  // Changes the state without a redraw or a command; a button without a title ignores it.
  if (fTitle) fToggle = value != 0 ? 1 : 0;
}

// A picture says little by itself: once the mouse rests on the button its tip tells what it does.
void APixButtonView::AdjustCursor(TbPoint, uint16_t) {
  TbSetCursor(TbArrowCursor());
  // Both help numbers must be above 0, so a button made without them shows no tip. The string is
  // looked up only once the mouse has rested, and an empty one shows nothing.
  if (fHelpList <= 0 || fHelpIndex <= 0 || !HelpTipsEnabled() || !MouseRestedForTip()) return;
  unsigned char text[256] = {0};
  GetIndexedString(text, fHelpList, fHelpIndex);
  if (text[0] > 0) ShowHelpTip(text, fBounds, fBounds.left, int16_t(fBounds.bottom + 2));
}

void APixButtonView::SetIcon(int16_t number) {
  fIconNumber = number;
  // Replacing the pointer frees the former icon, and 0 leaves the button without a picture.
  // Nothing is redrawn here.
  fIcon = number != 0 ? std::make_unique<AIcon>(number, 0) : nullptr;
}
