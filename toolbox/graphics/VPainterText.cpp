// The painter's text layout: glyph widths from the font buffer's cache, the font metrics, text
// runs drawn at the pen position, text in a box (one line cut with an ellipsis, or wrapped at
// spaces), the labelled box drawn through the look handler, and two composite fills.
#include <cstring>

#include "platform/host/HostDeviceContext.h"
#include "platform/host/HostText.h"
#include "toolbox/graphics/VFontBuffer.h"
#include "toolbox/system/VIntlManagerRoot.h"
#include "toolbox/graphics/VLookHandler.h"
#include "toolbox/values/VMemoryMgr.h"
#include "toolbox/graphics/VOffscreenPainter.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/values/VString.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/values/VText.h"

namespace {

// Makes 256 bytes on the stack. DrawTextRun asks for four bytes per Macintosh character and so
// needs a block from 65 characters on; DrawTextInBox asks for two, plus a terminator, and needs
// one from 128 on.
constexpr int32_t kStackChars = 128;
constexpr char16_t kEllipsis = 0x2026;

// Characters converted into a buffer on the stack for short texts, a block for long ones.
class TextBuffer {
 public:
  explicit TextBuffer(int32_t bytes) {
    if (bytes > int32_t(sizeof(fStack))) fBlock = gDefaultMemoryMgr->NewPtr(bytes);
  }
  ~TextBuffer() {
    if (fBlock) gDefaultMemoryMgr->DisposePtr(fBlock);
  }
  // A copy would hold the same block and dispose of it a second time.
  TextBuffer(const TextBuffer&) = delete;
  TextBuffer& operator=(const TextBuffer&) = delete;
  void* Get() { return fBlock ? static_cast<void*>(fBlock) : static_cast<void*>(fStack); }
  // To be asked with the constructor's byte count before Get is used: when the block could not be
  // had, Get falls back to the stack array, which is too small for that request.
  bool Ok(int32_t bytes) const { return bytes <= int32_t(sizeof(fStack)) || fBlock != nullptr; }

 private:
  char16_t fStack[kStackChars];
  char* fBlock = nullptr;
};

// Converts Macintosh text to UTF-16; answers the number of code units.
int32_t MacToUniChars(const void* chars, int32_t count, char16_t* out, int32_t capacity) {
  // With no manager the answer is 0, and DrawTextRun then draws nothing.
  if (!gCurrentIntlMgr) return 0;
  const auto* source = static_cast<const uint8_t*>(chars);
  char16_t* cursor = out;
  // The conversion moves the cursor past the last unit written, so the length is its distance from
  // the start. The source pointer that is passed is a local copy.
  gCurrentIntlMgr->MacToUni(&source, &cursor, out + capacity, count);
  return int32_t(cursor - out);
}

// A kind outside these four takes the fallbacks: ANSI text when recording, and glyph-by-glyph
// fitting of Unicode text in DrawSingleLine.
bool IsNTFamily() {
  return SystemKind == kOSWindowsNT3 || SystemKind == kOSWindowsNT4 || SystemKind == kOSWindows2000 ||
         SystemKind == kOSWindowsXP;
}

// The shift rounds down where division rounds toward zero: -3 gives -2, not -1. This matters when
// a line is taller than its box and the difference is negative.
int32_t Halve(int32_t v) { return v >> 1; }

}  // namespace

double VPainter::GetCharWidth(char16_t c, double scale) {
  VFontBuffer* buffer = PrepareFont(kFontObject, scale);
  if (!buffer) return 0;
  // A reference width is in the reference device's pixels, so it is divided by the ratio of the
  // two resolutions: at 600 to 96 the ratio is 6.25, and a glyph 50 wide answers 8.
  if (fReferenceSession) return buffer->GetGlyphWidth(c, *this, MeasuringDC(), scale) / fReferenceScaleX;
  double width = buffer->GetGlyphWidth(c, *this, fCurrentDC, scale);
  return fScaleActive ? width / fScaleX : width;
}

int16_t VPainter::GetFontAscent() {
  // PrepareFont comes before the cached field is read, here and in the next two methods; without a
  // buffer they answer 0.
  VFontBuffer* buffer = PrepareFont(kFontMetrics, 1.0);
  return buffer ? buffer->fAscent : 0;
}

int16_t VPainter::GetFontDescent() {
  VFontBuffer* buffer = PrepareFont(kFontMetrics, 1.0);
  return buffer ? buffer->fDescent : 0;
}

int16_t VPainter::GetFontLeading() {
  VFontBuffer* buffer = PrepareFont(kFontMetrics, 1.0);
  return buffer ? buffer->fLeading : 0;
}

// Leaves the leading out, unlike the line height in DrawTextInBox, which adds it.
int16_t VPainter::GetFontHeight() { return int16_t(GetFontAscent() + GetFontDescent()); }

double VPainter::GetCharTextWidth(char16_t c, int32_t charSet) {
  if (charSet == kCharSetUnicode) return MeasureText(&c, 1, charSet, 1.0);
  // Outside Unicode only the low byte counts, so c must already be a code of the given character
  // set.
  auto byte = uint8_t(c);
  return MeasureText(&byte, 1, charSet, 1.0);
}

float VPainter::GetTextWidth(const VString& text) {
  // The characters stay locked for as long as MeasureText reads through the pointer.
  const void* chars = text.LockChars();
  double width = MeasureText(chars, text.GetLength(), text.GetCharSet(), 1.0);
  text.UnlockChars();
  return float(width);
}

// Other character sets are converted first and the method calls itself with the result. The
// spacing matters only for a reference run; the plain calls use the font's own advances.
void VPainter::DrawTextRun(const void* chars, int32_t count, int32_t charSet, double spacing) {
  if (!fCurrentDC || !chars || count < 1) return;
  if (charSet == kCharSetMac) {
    // Leaves room for two UTF-16 units per character. If the block cannot be had, nothing is drawn
    // and the pen stays where it was.
    TextBuffer buffer(count * 2 * int32_t(sizeof(char16_t)));
    if (!buffer.Ok(count * 2 * int32_t(sizeof(char16_t)))) return;
    auto* uni = static_cast<char16_t*>(buffer.Get());
    int32_t length = MacToUniChars(chars, count, uni, count * 2);
    DrawTextRun(uni, length, kCharSetUnicode, spacing);
    return;
  }
  // The text of a recording outside the NT family goes out as ANSI, with room for two bytes per
  // unit. The nested call ends there, since ANSI text enters neither conversion, and a length of 0
  // returns at once.
  if (charSet == kCharSetUnicode && IsRecording() && !IsNTFamily()) {
    TextBuffer buffer(count * 2);
    if (!buffer.Ok(count * 2)) return;
    const auto* source = static_cast<const char16_t*>(chars);
    auto* ansi = static_cast<uint8_t*>(buffer.Get());
    uint8_t* cursor = ansi;
    if (gCurrentIntlMgr) gCurrentIntlMgr->UniToAnsi(&source, &cursor, ansi + count * 2, count);
    DrawTextRun(ansi, int32_t(cursor - ansi), kCharSetAnsi, spacing);
    return;
  }
  SelectFont(1.0);
  // The context's current position carries the pen through the drawing. This relies on a text
  // alignment that updates that position, under which the 0, 0 given to the text calls is ignored.
  MoveToEx(fCurrentDC, int32_t(fOriginX + fPenX), int32_t(fOriginY + fPenY), nullptr);
  if (fReferenceSession && fReferenceDC)
    DrawReferenceRun(chars, count, charSet, spacing);
  else if (charSet == kCharSetAnsi)
    TextOutA(fCurrentDC, 0, 0, static_cast<const char*>(chars), count);
  else
    TextOutW(fCurrentDC, 0, 0, static_cast<const char16_t*>(chars), count);
  POINT position{0, 0};
  GetCurrentPositionEx(fCurrentDC, &position);
  MoveToEx(fCurrentDC, 0, 0, nullptr);
  // The pen is kept relative to the origin and takes whole pixels from the device; a reference run
  // keeps its remainder apart, in fPenXFraction.
  fPenX = position.x - fOriginX;
  fPenY = position.y - fOriginY;
}

void VPainter::DrawString(const VString& text) {
  const void* chars = text.LockChars();
  DrawTextRun(chars, text.GetLength(), text.GetCharSet(), 1.0);
  text.UnlockChars();
}

void VPainter::DrawTextInRect(const VString& text, int16_t horizontal, int16_t vertical, const VRect& rect,
                              bool singleLine) {
  DrawTextInBox(text, horizontal, vertical, rect.GetLeft(), rect.GetTop(), rect.GetWidth(), rect.GetHeight(),
                singleLine);
}

void VPainter::DrawTextInBox(const VString& text, int16_t horizontal, int16_t vertical, int32_t left, int32_t top,
                             int32_t width, int32_t height, bool singleLine) {
  int32_t length = text.GetLength();
  if (width < 1 || height < 1 || length == 0 || !fCurrentDC) return;
  PrepareFont(kFontAll, 1.0);
  SelectFont(1.0);
  TextBuffer converted(text.IsMac() ? (length + 1) * int32_t(sizeof(char16_t)) : 0);
  const void* chars = nullptr;
  int32_t charSet = text.GetCharSet();
  if (text.IsMac()) {
    // Leaving here owes no unlock, because Macintosh text is converted and not locked. The unlock
    // at the end tests the same condition.
    if (!converted.Ok((length + 1) * int32_t(sizeof(char16_t)))) return;
    auto* uni = static_cast<char16_t*>(converted.Get());
    text.ToUniCString(uni, length + 1);
    // Counted anew because the converted text need not have as many units as the source had
    // characters.
    length = 0;
    while (uni[length] != 0) ++length;
    chars = uni;
    charSet = kCharSetUnicode;
  } else {
    chars = text.LockChars();
  }
  int32_t textWidth = int32_t(MeasureText(chars, length, charSet, 1.0));
  VFontBuffer* buffer = PrepareFont(kFontMetrics, 1.0);
  int32_t ascent = buffer ? buffer->fAscent : 0;
  int32_t lineHeight = buffer ? int16_t(buffer->fAscent + buffer->fDescent + buffer->fLeading) : 0;
  // Box, text width and metrics are brought to the same scaled pixels, each cut on its own: at
  // 1.5, a left of 10 becomes 15 and a width of 101 becomes 151. The origin is not scaled; the two
  // drawing methods add it.
  if (fScaleActive) {
    left = int32_t(left * fScaleX);
    width = int32_t(width * fScaleX);
    textWidth = int32_t(textWidth * fScaleX);
    top = int32_t(top * fScaleY);
    height = int32_t(height * fScaleY);
    ascent = int32_t(ascent * fScaleY);
    lineHeight = int32_t(lineHeight * fScaleY);
  }
  if (singleLine) {
    // At most one of the two pointers is set, and DrawSingleLine chooses the ANSI or the wide
    // calls by it.
    DrawSingleLine(charSet == kCharSetUnicode ? static_cast<const char16_t*>(chars) : nullptr,
                   charSet == kCharSetAnsi ? static_cast<const char*>(chars) : nullptr, length, horizontal,
                   vertical, left, top, width, height, textWidth, lineHeight, ascent);
  } else {
    // Wrapping looks for spaces byte by byte, so it works on an ANSI copy. The text width passed
    // along was measured on the text before this conversion.
    VAnsiText ansi;
    ansi.FromChars(chars, 0, length, charSet);
    const char* ansiChars = static_cast<const char*>(ansi.LockChars());
    DrawWrapped(ansiChars, ansi.GetLength(), horizontal, vertical, left, top, width, height, textWidth,
                lineHeight, ascent);
    ansi.UnlockChars();
  }
  if (!text.IsMac()) text.UnlockChars();
}

void VPainter::DrawSingleLine(const char16_t* uni, const char* ansi, int32_t length, int16_t horizontal,
                              int16_t vertical, int32_t left, int32_t top, int32_t width, int32_t height,
                              int32_t textWidth, int32_t lineHeight, int32_t ascent) {
  HDC dc = fCurrentDC;
  int32_t fitting = length;
  int32_t used = textWidth;
  const char16_t* ellipsis = nullptr;
  int32_t ellipsisLength = 0;
  static const char16_t kUnicodeEllipsis[] = {kEllipsis};
  static const char16_t kFullStops[] = {u'.', u'.', u'.'};
  // A text exactly as wide as the box is cut too, since a left-aligned line starts one pixel in
  // and would overrun by that pixel.
  if (textWidth >= width) {
    SIZE extent{0, 0};
    GetTextExtentPoint32W(dc, kUnicodeEllipsis, 1, &extent);
    // An ellipsis of 4 pixels or less gives way to three full stops, which are measured again so
    // that the room set aside matches what is drawn.
    if (extent.cx > 4) {
      ellipsis = kUnicodeEllipsis;
      ellipsisLength = 1;
    } else {
      ellipsis = kFullStops;
      ellipsisLength = 3;
      GetTextExtentPoint32W(dc, kFullStops, 3, &extent);
    }
    int32_t avail = width - extent.cx;
    int fit = 0;
    SIZE whole{0, 0};
    if (ansi) {
      GetTextExtentExPointA(dc, ansi, length, avail, &fit, nullptr, &whole);
    } else if (IsNTFamily()) {
      GetTextExtentExPointW(dc, uni, length, avail, &fit, nullptr, &whole);
    } else {
      int32_t sum = 0;
      // Sums whole-pixel widths and stops before the glyph that would pass the limit: with 20
      // pixels available and unscaled glyphs of 7.6, each counts as 7, the third would make 21,
      // and two fit.
      while (fit < length) {
        double w = fFontBuffer ? fFontBuffer->GetGlyphWidth(uni[fit], *this, dc, 1.0) : 0;
        if (fScaleActive) w *= fScaleX;
        if (sum + int32_t(w) > avail) break;
        sum += int32_t(w);
        ++fit;
      }
    }
    fitting = fit < 0 ? 0 : fit;
    // A cut line counts as filling the box, so right and centered alignment both start it at the
    // left edge.
    used = width;
  }
  int32_t x = left + fOriginX + 1;
  if (horizontal == 2) x = left + fOriginX + width - used;
  if (horizontal == 1 || horizontal == 3) x = left + fOriginX + Halve(width - used);
  int32_t y = top + fOriginY;
  if (vertical == 2) y = top + fOriginY + height - lineHeight;
  if (vertical == 1 || vertical == 3) y = top + fOriginY + Halve(height - lineHeight);
  MoveToEx(dc, x, y + ascent, nullptr);
  if (fitting > 0) {
    if (ansi)
      TextOutA(dc, 0, 0, ansi, fitting);
    else
      TextOutW(dc, 0, 0, uni, fitting);
  }
  // Drawn at the current position, which the text before it has moved on, so the ellipsis follows
  // without a computed x.
  if (ellipsis) TextOutW(dc, 0, 0, ellipsis, ellipsisLength);
  MoveToEx(dc, 0, 0, nullptr);
}

void VPainter::DrawWrapped(const char* text, int32_t length, int16_t horizontal, int16_t vertical, int32_t left,
                           int32_t top, int32_t width, int32_t height, int32_t textWidth, int32_t lineHeight,
                           int32_t ascent) {
  HDC dc = fCurrentDC;
  // Without the flag for updating the current position, ExtTextOutA uses the x and baseline it is
  // given. The previous alignment must be set back at the end, as the other text methods draw at
  // the current position.
  uint32_t alignment = TA_BASELINE | TA_LEFT;
  int32_t x = left + fOriginX;
  if (horizontal == 2) {
    alignment = TA_BASELINE | TA_RIGHT;
    x = left + fOriginX + width;
  } else if (horizontal == 1 || horizontal == 3) {
    alignment = TA_BASELINE | TA_CENTER;
    x = left + fOriginX + width / 2;
  }
  uint32_t previousAlignment = SetTextAlign(dc, alignment);
  int previousMode = SetBkMode(dc, TRANSPARENT);
  int32_t block = lineHeight;
  // Estimates the number of lines for vertical placement only: a text 250 wide in a box of 100
  // counts as 3. Breaking at spaces may produce more lines than that.
  if (height > 2 * lineHeight && textWidth > width) block *= textWidth / width + 1;
  // Capped so that a bottom-aligned or centered block cannot start above the box.
  if (block > height) block = height;
  int32_t blockTop = top + fOriginY;
  if (vertical == 2) blockTop = top + fOriginY + height - block;
  if ((vertical == 1 || vertical == 3) && block < height) blockTop += (height - block) / 2;
  RECT clip{left + fOriginX, blockTop, left + fOriginX + width, top + fOriginY + height};
  int32_t baseline = blockTop + ascent;
  int32_t estimate = textWidth;
  int32_t start = 0;
  while (start < length) {
    int32_t lineLength = length - start;
    // The estimate is the width still to be drawn; once it fits, the rest goes out as one line.
    if (estimate > width) {
      int32_t best = 0;
      int32_t bestWidth = 0;
      // Each space closes a candidate line that includes it, and the last one that fits wins. In
      // "one two three" the candidates are 4 and 8 characters long; if 8 fit, the next line starts
      // at "three".
      for (int32_t i = start; i < length; ++i) {
        if (text[i] != ' ') continue;
        SIZE extent{0, 0};
        GetTextExtentPoint32A(dc, text + start, i + 1 - start, &extent);
        if (extent.cx > width) break;
        best = i + 1 - start;
        bestWidth = extent.cx;
      }
      // When no space fits, the whole rest is drawn as one clipped line, which also ends the loop.
      if (best > 0) {
        lineLength = best;
        estimate -= bestWidth;
      }
    }
    ExtTextOutA(dc, x, baseline, ETO_CLIPPED, &clip, text + start, lineLength, nullptr);
    baseline += lineHeight;
    start += lineLength;
  }
  SetBkMode(dc, previousMode);
  SetTextAlign(dc, previousAlignment);
}

void VPainter::DrawLabeledBox(int32_t part, int32_t state, int32_t left, int32_t top, int32_t width,
                              int32_t height, const VString* text, const void* extra) {
  // A handler that answers true has drawn the element. Otherwise, or with no handler, the plain
  // box below is drawn, and the colors it sets stay in force afterwards.
  if (fLookHandler && fLookHandler->DrawElement(*this, part, state, left, top, width, height, text, extra))
    return;
  SetFillColor(0);
  SetLineColor(10);
  PaintRectCoords(left, top, width, height);
  if (!text) return;
  SetTextColor(10);
  DrawTextInBox(*text, 0, 1, left, top, width, height, false);
}

void VPainter::FillCheckered(const VRect& rect) {
  COLORREF back = fBackColor;
  COLORREF fill = fFillColor;
  PainterPattern pattern = fFillPattern;
  SetBackColor(0);
  SetFillColor(2);
  // The first four rows set the left half and the last four the right half, which gives squares of
  // 4 by 4 pixels.
  const uint8_t checkers[8] = {0xF0, 0xF0, 0xF0, 0xF0, 0x0F, 0x0F, 0x0F, 0x0F};
  SetFillPatternBits(checkers);
  FillRect(rect);
  // The fields are set back without their setters, so the changed flags are raised by hand to have
  // pens and brushes made anew from the restored values.
  fBackColor = back;
  fFillColor = fill;
  fFillPattern = pattern;
  fPenChanged = fBrushChanged = fEraseBrushChanged = 1;
}

void VPainter::PaintRectBlended(int32_t left, int32_t top, int32_t width, int32_t height, uint8_t opacity,
                                int32_t colorIndex) {
  if (width <= 0 || height <= 0) return;
  // The fill happens in a separate painter of the rectangle's size, so this painter's fill color
  // stays untouched. The area there starts at 0, 0, and only the target rectangle carries the
  // position.
  VOffscreenPainter offscreen(width, height, 0);
  offscreen.SetFillColor(colorIndex);
  offscreen.SetAlpha(opacity);
  VRect whole(0, 0, width, height);
  offscreen.FillRect(whole);
  VRect target(left, top, width, height);
  offscreen.CopyBits(whole, *this, target, 10);
}

void VPainter::PaintRectBlended(const VRect& rect, uint8_t opacity, int32_t colorIndex) {
  PaintRectBlended(rect.GetLeft(), rect.GetTop(), rect.GetWidth(), rect.GetHeight(), opacity, colorIndex);
}
