// The painter's font: a face name, a size in points (or device units) and QuickDraw style bits,
// turned into a font buffer, a font of the device context and its metrics only when they are
// needed and out of date (the font changes mask). Also plain text measuring.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/host/HostDeviceContext.h"
#include "platform/host/HostFontObjects.h"
#include "platform/host/HostGdiObjects.h"
#include "platform/host/HostText.h"
#include "toolbox/graphics/VFontBuffer.h"
#include "toolbox/system/VIntlManagerRoot.h"
#include "toolbox/graphics/VLookHandler.h"
#include "toolbox/values/VMemoryMgr.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VPrintSession.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/values/VText.h"

namespace {

// Setters only record the wanted name, size, style or angle and raise the whole change mask;
// nothing is created there. PrepareFont pays the mask off in a fixed order, font buffer, font
// object, then metrics, going only as far as the caller's needs reach. SelectFont, GetLineHeight,
// MeasureText and MeasureTextBox go through it before they use the font, while MeasureUniText
// measures with whatever font its context already holds. With a reference session, PrepareFont
// also keeps a second font selected in that session's information context.
constexpr int32_t kStackChars = 127;

// The buffer keeps its metrics in shorts: a huge font or a tiny scale stops at their bounds instead of
// wrapping round to a negative ascent.
int16_t MetricToShort(double value) {
  // NaN would pass through std::clamp unchanged, and converting it to an integer is undefined, so
  // it becomes 0 first.
  if (std::isnan(value)) return 0;
  // The fraction goes before the bounds apply: -3.9 gives -3 and 40000.7 gives 32767.
  return int16_t(std::clamp(std::trunc(value), double(INT16_MIN), double(INT16_MAX)));
}

}  // namespace

// Returns 1 when the name changed and 0 when it was already set; in the second case the font
// objects stay valid.
int32_t VPainter::SetFontName(const VString& name) {
  if (fFontName.CompareString(name) == 0) return 0;
  fFontName.AssignString(name);
  fFontChanges = kFontAll;
  return 1;
}

void VPainter::SetFontSize(double size, bool inDeviceUnits) {
  // The unit counts as part of the size: 12 points and 12 device units are different fonts, so
  // both must match before the call is ignored.
  if (size == fFontSize && (inDeviceUnits ? 1 : 0) == fFontSizeInDeviceUnits) return;
  fFontSize = size;
  fFontSizeInDeviceUnits = inDeviceUnits ? 1 : 0;
  fFontChanges = kFontAll;
}

namespace {

// Tells the caller whether the style really changed, so that setting a bit twice does not throw
// away a font that is still right.
bool ChangeBit(uint8_t* style, uint8_t bit, bool on) {
  uint8_t changed = on ? uint8_t(*style | bit) : uint8_t(*style & ~bit);
  if (changed == *style) return false;
  *style = changed;
  return true;
}

}  // namespace

void VPainter::SetBold(bool on) {
  if (ChangeBit(&fFontStyle, kStyleBold, on)) fFontChanges = kFontAll;
}

void VPainter::SetItalic(bool on) {
  if (ChangeBit(&fFontStyle, kStyleItalic, on)) fFontChanges = kFontAll;
}

void VPainter::SetUnderline(bool on) {
  if (ChangeBit(&fFontStyle, kStyleUnderline, on)) fFontChanges = kFontAll;
}

void VPainter::SetOutline(bool on) {
  if (ChangeBit(&fFontStyle, kStyleOutline, on)) fFontChanges = kFontAll;
}

void VPainter::SetShadow(bool on) {
  if (ChangeBit(&fFontStyle, kStyleShadow, on)) fFontChanges = kFontAll;
}

void VPainter::SetCondense(bool on) {
  if (ChangeBit(&fFontStyle, kStyleCondense, on)) fFontChanges = kFontAll;
}

void VPainter::SetExtend(bool on) {
  if (ChangeBit(&fFontStyle, kStyleExtend, on)) fFontChanges = kFontAll;
}

// Replaces all the style bits at once, where the setters above each touch a single bit.
void VPainter::SetStyle(uint8_t style) {
  if (style == fFontStyle) return;
  fFontStyle = style;
  fFontChanges = kFontAll;
}

void VPainter::ClearStyle() {
  if (fFontStyle == 0) return;
  fFontStyle = 0;
  fFontChanges = kFontAll;
}

void VPainter::SetTextAngle(float degrees) {
  fTextAngle = degrees;
  // Raised without comparing angles, so even a call with the same angle leads to a new font at the
  // next use.
  fFontChanges = kFontAll;
}

void VPainter::GetFontName(VString& name) const { name.AssignString(fFontName); }

namespace {

struct NumberedFont {
  VStr<255> name;
  int16_t size = 8;
  uint8_t style = 0;
};

// Looks a numbered font up in the look handler; without a handler, or when the lookup fails, the
// answer is plain 8 point MS Sans Serif.
NumberedFont FontOfNumber(VLookHandler* looks, HDC dc, int16_t number) {
  NumberedFont font;
  uint8_t bold = 0, italic = 0;
  if (!looks || !looks->GetFont(dc, number, font.name, &font.size, &bold, &italic)) {
    font.name.FromAnsiCString("MS Sans Serif");
    font.size = 8;
    // The failed lookup had these variables at its disposal, so they are all set again rather than
    // relied on.
    bold = italic = 0;
  }
  font.style = uint8_t((bold ? VPainter::kStyleBold : 0) | (italic ? VPainter::kStyleItalic : 0));
  return font;
}

}  // namespace

void VPainter::SetFontByNumber(int16_t number) {
  const NumberedFont font = FontOfNumber(fLookHandler, fCurrentDC, number);
  // The three setters compare for themselves, so choosing the number already in use leaves the
  // change mask alone.
  SetFontName(font.name);
  SetFontSize(font.size, false);
  SetStyle(font.style);
}

void VPainter::SetFontByNumber(int16_t number, double size, uint8_t style) {
  // Only the face name comes from the numbered font here; its own size and style give way to the
  // caller's.
  SetFontName(FontOfNumber(fLookHandler, fCurrentDC, number).name);
  SetFontSize(size, false);
  SetStyle(style);
}

// Font height in pixels. Device units are truncated after the factor; points are converted at 72
// to the inch and rounded: 10 points at 96 pixels per inch give 13.33, plus 0.5, cut to 13.
// Without a measuring context 96 is assumed.
int32_t VPainter::PixelSize(double factor) const {
  if (fFontSizeInDeviceUnits) return int32_t(fFontSize * factor);
  HDC measuring = MeasuringDC();
  int32_t pixelsPerInch = measuring ? GetDeviceCaps(measuring, LOGPIXELSY) : 96;
  return int32_t(pixelsPerInch * fFontSize / 72 * factor + 0.5);
}

// Completes the record held by the font buffer and selects a font made from it. The buffer
// therefore has to exist first; without it or a context nothing happens.
void VPainter::MakeFontObject(double factor) {
  LOGFONTA* font = fFontBuffer ? fFontBuffer->GetFontRecord() : nullptr;
  if (!font || !fCurrentDC) return;
  // GDI counts these angles in tenths of a degree: 45 degrees become 450.
  font->lfEscapement = font->lfOrientation = int32_t(fTextAngle * 10);
  font->lfWeight = IsBold() ? FW_BOLD : FW_NORMAL;
  font->lfItalic = IsItalic() ? 1 : 0;
  font->lfUnderline = IsUnderline() ? 1 : 0;
  font->lfWidth = 0;
  font->lfOutPrecision = font->lfClipPrecision = font->lfQuality = 0;
  // A negative height asks GDI for the character height without internal leading; a positive one
  // would mean the whole cell and give smaller letters.
  font->lfHeight = -(fFontSizeInDeviceUnits ? int32_t(fFontSize) : PixelSize(factor));
  HFONT made = CreateFontIndirectA(font);
  SelectObject(fCurrentDC, made);
  // Only the font this painter made last goes, also when the context's owner had displaced it with
  // a font of its own, which stays alive; one still selected somewhere is deleted when let go.
  if (fCurrentFont && fCurrentFont != made) DeleteObject(fCurrentFont);
  fCurrentFont = made;
}

// Reads the metrics of the font now selected in the context, so it must run after MakeFontObject
// has selected the right one.
void VPainter::ReadMetrics(double factor) {
  TEXTMETRICA metrics{};
  if (!fCurrentDC || !GetTextMetricsA(fCurrentDC, &metrics)) return;
  fTrueType = (metrics.tmPitchAndFamily & TMPF_TRUETYPE) ? 1 : 0;
  double ascent = double(metrics.tmAscent) + metrics.tmExternalLeading;
  double descent = metrics.tmDescent;
  // The ascent has already taken in the external leading, and tmHeight is tmAscent plus tmDescent.
  // With 13, 3, height 16 and external leading 1, the ascent is 14 and this gives 16 - 3 - 14 =
  // -1.
  double leading = double(metrics.tmHeight) - metrics.tmDescent - ascent;
  if (fScaleActive || fZoomActive) {
    // Metrics come back in device pixels; dividing by the vertical axis factor returns them to the
    // painter's own units.
    const double divisor = AxisFactorY();
    ascent = std::trunc(ascent / divisor);
    descent = std::trunc(descent / divisor);
    leading = std::trunc(leading / divisor);
  }
  fFontBuffer->fAscent = MetricToShort(ascent / factor);
  fFontBuffer->fDescent = MetricToShort(descent / factor);
  fFontBuffer->fLeading = MetricToShort(leading);
}

// Brings the font up to date as far as needs asks and returns the buffer, which may be null.
// Changes that were not needed keep their bits in the mask and wait for a later call.
VFontBuffer* VPainter::PrepareFont(int16_t needs, double factor) {
  bool reselectReference = false;
  if (fReferenceSession) {
    bool ownerChanged = fReferenceSession->SetOwnerView(this);
    HDC info = fReferenceSession->GetInfoContext();
    // A different information context cannot go on with the old reference font or scales, so both
    // are renewed and the whole font is marked out of date.
    if (info != fReferenceDC) {
      DeleteReferenceFont();
      fReferenceDC = info;
      ReadReferenceScales();
      fFontChanges = kFontAll;
    } else if (ownerChanged) {
      // The context is the same but its owner has just changed, so this painter's reference font
      // must be selected again, unless a new one is made below.
      reselectReference = true;
    }
  }
  if (fFontChanges != 0) {
    // Each stage rests on the one before. The order of these two lines matters: asking for metrics
    // adds the object, and the object then adds the buffer.
    if (needs & kFontMetrics) needs |= kFontObject;
    if (needs & kFontObject) needs |= kFontBuffer;
    if ((fFontChanges & kFontBuffer) && (needs & kFontBuffer)) {
      ENUMLOGFONTA* record = VSystem::FindFontInfo(fFontName, true);
      delete fFontBuffer;
      fFontBuffer = new VFontBuffer(fSerialNumber, record ? &record->elfLogFont : nullptr,
                                    int16_t(PixelSize(factor)), fFontStyle);
      fFontChanges &= ~kFontBuffer;
    }
    if ((fFontChanges & kFontObject) && (needs & kFontObject)) {
      MakeFontObject(factor);
      if (fReferenceSession) {
        MakeReferenceFont();
        reselectReference = false;
      }
      fFontChanges &= ~kFontObject;
    }
    // Metrics are read only while the buffer has no positive ascent, so a buffer already measured
    // is not measured again.
    if ((needs & kFontMetrics) && fFontBuffer && fFontBuffer->fAscent <= 0) {
      ReadMetrics(factor);
      fFontChanges &= ~kFontMetrics;
    }
  }
  if (reselectReference && fReferenceFont) SelectObject(fReferenceDC, fReferenceFont);
  if (fFontBuffer) fFontBuffer->Touch();
  return fFontBuffer;
}

// Text mode is set after the font is ready, so the caller can draw text at once with the right
// colours and background mode.
void VPainter::SelectFont(double factor) {
  PrepareFont(kFontObject, factor);
  SetDCMode(kModeText);
}

int32_t VPainter::GetLineHeight() {
  VFontBuffer* buffer = PrepareFont(kFontMetrics, 1.0);
  return buffer ? buffer->fAscent + buffer->fDescent + buffer->fLeading : 0;
}

int32_t VPainter::MeasureUniText(const char16_t* chars, int32_t length) {
  SIZE extent{0, 0};
  if (HDC dc = MeasuringDC()) GetTextExtentPoint32W(dc, chars, length, &extent);
  return extent.cx;
}

// Width of length bytes, or of length UTF-16 units for Unicode text. Character sets other than
// ANSI and Unicode are converted through the international manager first.
double VPainter::MeasureText(const void* chars, int32_t length, int32_t charSet, double factor) {
  if (length < 1 || !chars) return 0;
  PrepareFont(kFontObject, factor);
  int32_t width = 0;
  if (charSet == kCharSetAnsi) {
    SIZE extent{0, 0};
    if (HDC dc = MeasuringDC()) GetTextExtentPoint32A(dc, static_cast<const char*>(chars), length, &extent);
    width = extent.cx;
  } else if (charSet == kCharSetUnicode) {
    width = MeasureUniText(static_cast<const char16_t*>(chars), length);
  } else {
    // Two UTF-16 units are allowed for each source byte, so the stack holds up to 127 bytes of
    // text; longer text gets length * 4 bytes from the memory manager.
    char16_t onStack[kStackChars * 2];
    char16_t* buffer = onStack;
    if (length > kStackChars) buffer = reinterpret_cast<char16_t*>(gDefaultMemoryMgr->NewPtr(length * 4));
    if (!buffer) return 0;
    const auto* source = static_cast<const uint8_t*>(chars);
    char16_t* cursor = buffer;
    // Conversion moves cursor past the last unit written, and the text length is taken from it.
    // With no manager cursor stays at the start and nothing is measured.
    if (gCurrentIntlMgr) gCurrentIntlMgr->MacToUni(&source, &cursor, buffer + length * 2, length);
    width = MeasureUniText(buffer, int32_t(cursor - buffer));
    // Only a buffer from the memory manager may be given back, never the stack array.
    if (buffer != onStack) gDefaultMemoryMgr->DisposePtr(buffer);
  }
  if (fReferenceSession && fReferenceDC) return width / fReferenceScaleX * factor;
  return fScaleActive ? width / fScaleX : width;
}

// With wrap, width comes in as the line width to break at; without it, width is purely a result.
// Empty text gives height 0.
void VPainter::MeasureTextBox(const VUniString& text, int32_t* width, int32_t* height, bool wrap) {
  if (!wrap) *width = 0;
  *height = 0;
  int32_t length = text.GetLength();
  if (length == 0 || !fCurrentDC) return;
  PrepareFont(kFontAll, 1.0);
  SelectFont(1.0);
  int32_t size = length * 3 + 1;
  char* ansi = gDefaultMemoryMgr->NewPtr(size);
  if (!ansi) return;
  int32_t count = text.ToBuffer(ansi, size, kCharSetAnsi);
  RECT box{fOriginX, fOriginY, fOriginX + 10000, fOriginY + 10000};
  // DT_CALCRECT makes DrawTextExA enlarge the box to fit without drawing, and DT_NOPREFIX keeps
  // ampersands as plain characters.
  uint32_t flags = DT_EDITCONTROL | DT_NOPREFIX | DT_CALCRECT;
  if (wrap) {
    box.right = fOriginX + *width;
    flags |= DT_WORDBREAK;
  }
  // DrawTextExA expects the default alignment, so another one set on the context is put aside for
  // the measuring and restored afterwards.
  uint32_t alignment = SetTextAlign(fCurrentDC, TA_LEFT);
  DrawTextExA(fCurrentDC, ansi, count, &box, flags, nullptr);
  SetTextAlign(fCurrentDC, alignment);
  *height = box.bottom - box.top;
  if (!wrap) *width = box.right - box.left;
  if (fScaleActive) {
    *width = int32_t(*width / fScaleX);
    *height = int32_t(*height / fScaleY);
  }
  gDefaultMemoryMgr->DisposePtr(ansi);
}
