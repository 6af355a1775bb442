// The painter's state: construction, attachment to a device context, the colour, pattern and
// mode setters, and the reset, detach and destruction. Drawing objects are VPainterObjects.cpp.
#include "toolbox/graphics/VPainter.h"

#include <cstring>

#include "toolbox/values/ByteSwap.h"
#include "toolbox/graphics/GraphicsGlobals.h"
#include "platform/host/HostBitmaps.h"
#include "platform/host/HostDeviceContext.h"
#include "platform/host/HostGdiObjects.h"
#include "toolbox/graphics/VFontBuffer.h"
#include "toolbox/graphics/VLookHandler.h"

namespace {

// The words 0x12345678, 0x12345678: a pattern that matches no real pattern, so that the first
// setter always makes a new pen or brush.
constexpr PainterPattern kUnsetPattern = {{0x78, 0x56, 0x34, 0x12, 0x78, 0x56, 0x34, 0x12}};
// The colour setters keep 24 bits and at most the palette bit, so they cannot store this value.
// The first line or fill colour set after an attach therefore counts as a change.
constexpr COLORREF kUnsetColor = 0xFFFFFFFF;
// The flag of PALETTERGB: GDI matches such a colour against the context's logical palette.
constexpr COLORREF kPaletteRelative = 0x02000000;

// Indexed by pattern number, 0 to 12. Numbers 0 and 1 have no bit set; 5 and 6 have all of them,
// and 6 is the solid pattern of the defaults.
constexpr PainterPattern kPatterns[13] = {
    {{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}}, {{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
    {{0x22, 0x88, 0x22, 0x88, 0x22, 0x88, 0x22, 0x88}}, {{0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA}},
    {{0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77}}, {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
    {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}}, {{0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0xFF}},
    {{0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88}}, {{0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88, 0xFF}},
    {{0x08, 0x04, 0x02, 0x01, 0x80, 0x40, 0x20, 0x10}}, {{0x10, 0x20, 0x40, 0x80, 0x01, 0x02, 0x04, 0x08}},
    {{0x10, 0x28, 0x44, 0x82, 0x01, 0x82, 0x44, 0x28}},
};

COLORREF Components(uint8_t red, uint8_t green, uint8_t blue) {
  return COLORREF(red) + COLORREF(green) * 256 + COLORREF(blue) * 65536;
}

void Split(COLORREF color, uint8_t* red, uint8_t* green, uint8_t* blue) {
  UnpackThreeBytes(color, red, green, blue);
}

// An object its owner deleted while it was selected goes as soon as it is displaced: its handle
// cannot be put back, since it may already name a new object (the painter's own font, which would
// then be left behind in the context). What a fresh context holds goes back instead.
HGDIOBJ Restorable(HGDIOBJ displaced, int stock) {
  return displaced && GetObjectType(displaced) != 0 ? displaced : GetStockObject(stock);
}

}  // namespace

// fLookKind starts at -3, which no selected look equals, so this first call is sure to fetch a
// handler.
VPainter::VPainter() : fSerialNumber(NextPainterSerial()) { SetLook(-1); }

VPainter::VPainter(HDC dc, bool manage) : fSerialNumber(NextPainterSerial()) {
  // The look comes before the attachment, because attaching a managed context sets default colours
  // by index and needs the handler to resolve them.
  SetLook(-1);
  fManageDC = manage ? 1 : 0;
  AttachDC(dc);
}

// Differs from SetDefaults in the text background: it sets the context's mode directly and leaves
// fTextMode as it is.
void VPainter::ResetState() {
  constexpr int32_t kBackground = 0, kForeground = 10;
  constexpr int16_t kSolidPattern = 6, kStartFont = 5;
  if (!fCurrentDC) return;
  SetBackColor(kBackground);
  SetFillColor(kForeground);
  SetLineColor(kForeground);
  SetTextColor(kForeground);
  SetFillPattern(kSolidPattern);
  SetLinePattern(kSolidPattern);
  SetLineSize(1);
  SetDrawMode(0);
  SetFontByNumber(kStartFont);
  SetBkMode(fCurrentDC, TRANSPARENT);
}

VPainter::~VPainter() {
  delete fFontBuffer;
  fFontBuffer = nullptr;
  // The context gives up the painter's objects before the deletes below, since GDI does not delete
  // a pen or brush that is still selected. Handles deleted by the detach are nulled there, so the
  // loop does not delete them again.
  DetachDC(true);
  while (fClipStack.GetCount() > 0) {
    auto region = reinterpret_cast<HRGN>(fClipStack.Pop());
    if (region) DeleteObject(region);
  }
  HGDIOBJ owned[] = {fFrameRegionBrush, fEraseBrush, fCurrentBrush, fCurrentPen, fCurrentFont};
  for (HGDIOBJ object : owned)
    if (object) DeleteObject(object);
}

// This and the four hooks that follow do nothing unless a kind of painter overrides them.
void VPainter::BeginFrame(VFrame*) {}

void VPainter::FlushRegion(const VRegion*, bool) {}

void VPainter::FlushRect(const VShape*, bool) {}

void VPainter::FlushAll(bool) {}

void VPainter::RestoreDeviceContext() {}

// Also forgets the drawing kind the context was set up for: after a change of context the raster
// operation, background and colours must be applied to the new one.
void VPainter::MarkObjectsChanged() {
  fPenChanged = fBrushChanged = fEraseBrushChanged = 1;
  fFontChanges = kFontAll;
  fCurrentDCMode = kModeNone;
}

void VPainter::AttachDC(HDC dc) {
  // The former context gets its saved state back before the fields that hold that state are
  // overwritten.
  DetachDC(true);
  fCurrentDC = fBaseDC = dc;
  if (!dc) return;
  fLinePattern = fFillPattern = kUnsetPattern;
  fPenX = fPenY = 0;
  fTextAngle = 0;
  MarkObjectsChanged();
  fLineFlag = 0;
  fOriginX = fOriginY = 0;
  fZoomActive = 0;
  fZoomX = fZoomY = 1.0;
  fDrawMode = fTextMode = 0;
  fLineColor = fFillColor = fBackColor = fTextColor = kUnsetColor;
  fCopyBackColor = 0xFFFFFF;
  fCopyForeColor = 0;
  fFontStyle = 0;
  // No real font size is negative, so the first size set differs from this one.
  fFontSize = -1.0;
  fFontSizeInDeviceUnits = 0;
  fPenPatternEmulated = 0;
  fScaleActive = 0;
  fScaleX = fScaleY = 1.0;
  fCurrentDCMode = kModeNone;
  fPenXFraction = 0;
  // The palette is read before SetDefaults, whose colours pass through PaletteRule and its test of
  // the palette size.
  ReadSystemPalette(dc);
  // A context that is not managed is used as it comes: nothing is saved or selected, and colours
  // and patterns stay unset until the caller sets them.
  if (!fManageDC) return;
  // Text is placed by its baseline at the context's current position, and each output moves that
  // position on.
  fSavedTextAlign = SetTextAlign(dc, TA_BASELINE | TA_UPDATECP);
  fSavedBrush = Restorable(SelectObject(dc, GetStockObject(BLACK_BRUSH)), WHITE_BRUSH);
  fSavedPen = Restorable(SelectObject(dc, GetStockObject(BLACK_PEN)), BLACK_PEN);
  fSavedFont = Restorable(SelectObject(dc, GetStockObject(SYSTEM_FONT)), SYSTEM_FONT);
  fSavedTextColor = GetTextColor(dc);
  fSavedBackColor = GetBkColor(dc);
  GetViewportOrgEx(dc, &fSavedViewportOrigin);
  // Set only once every saved field is filled, because DetachDC takes this flag as leave to
  // restore them.
  fStateSaved = 1;
  SetDefaults();
}

void VPainter::SetDefaults() {
  if (!fCurrentDC) return;
  SetBackColor(0);
  SetFillColor(10);
  SetLineColor(10);
  SetTextColor(10);
  SetFillPattern(6);
  SetLinePattern(6);
  SetLineSize(1.0);
  SetDrawMode(0);
  SetFontByNumber(5);
  SetTextMode(1);
}

// Puts the context back as AttachDC found it and deletes the painter's objects that this
// displaces. With clearHandles false the handles stay, so that a later BeginDrawing without a
// context can attach the same one again.
void VPainter::DetachDC(bool clearHandles) {
  if (fReferenceSession) ReleaseReferenceDevice();
  HDC dc = fCurrentDC;
  if (dc && fManageDC && fStateSaved) {
    GdiFlush();
    SetTextAlign(dc, fSavedTextAlign);
    SetViewportOrgEx(dc, fSavedViewportOrigin.x, fSavedViewportOrigin.y, nullptr);
    HGDIOBJ out = SelectObject(dc, fSavedBrush);
    // Only the brush this painter made is deleted; one selected by someone else is left alone. The
    // changed flag makes the next drawing build a new brush.
    if (out && out == fCurrentBrush && out != fSavedBrush) {
      DeleteObject(out);
      fCurrentBrush = nullptr;
      fBrushChanged = 1;
    }
    out = SelectObject(dc, fSavedPen);
    if (out && out == fCurrentPen && out != fSavedPen) {
      DeleteObject(out);
      fCurrentPen = nullptr;
      fPenChanged = 1;
    }
    out = SelectObject(dc, fSavedFont);
    if (out && out != fSavedFont) DeleteObject(out);
    // The painter's font may not have been the selected one. The comparison deletes it in that
    // case and avoids deleting it twice in the other.
    if (fCurrentFont && out != fCurrentFont) DeleteObject(fCurrentFont);
    fCurrentFont = nullptr;
    fFontChanges = kFontAll;
    ::SetTextColor(dc, fSavedTextColor);
    SetBkColor(dc, fSavedBackColor);
    // A second detach, such as the one at the start of the next AttachDC, then finds nothing to
    // restore.
    fStateSaved = 0;
  }
  DeleteAuxiliaryDC();
  if (clearHandles) fCurrentDC = fBaseDC = nullptr;
}

// Calls may nest: only the outermost attaches, and none does while a buffer stands in for the base
// context. Each call still counts, so each needs its EndDrawing.
void VPainter::BeginDrawing(HDC dc) {
  if (fUseCount == 0 && !IsBuffering()) {
    HDC target = dc ? dc : fCurrentDC;
    // Must precede AttachDC, which saves the context's state only for a managed context.
    fManageDC = 1;
    // Attaching clears the origin, so it is stacked negated for EndDrawing to subtract. An origin
    // of (30, 20) is pushed as -30 and -20, and later 0 - (-20) gives 20 again.
    fOriginStack.Push(-fOriginX);
    fOriginStack.Push(-fOriginY);
    fOriginX = fOriginY = 0;
    AttachDC(target);
  }
  ++fUseCount;
}

void VPainter::EndDrawing() {
  // A call without a matching BeginDrawing is ignored, so the count cannot fall below zero.
  if (fUseCount <= 0) return;
  --fUseCount;
  if (fUseCount != 0 || IsBuffering()) return;
  DetachDC(false);
  // Popped in the reverse of the push order, y before x.
  fOriginY -= int32_t(fOriginStack.Pop());
  fOriginX -= int32_t(fOriginStack.Pop());
  // Cleared only after DetachDC, which restores nothing when the context is not managed.
  fManageDC = 0;
}

// Drops every stacked state without applying it, so pushes that were never popped are forgotten.
// The stacked clip regions are GDI objects and are deleted one by one; clearing that stack alone
// would leak them.
void VPainter::ReleaseObjects() {
  fSelectionStack.Clear();
  fPenStack.Clear();
  fBrushStack.Clear();
  fOriginStack.Clear();
  while (fClipStack.GetCount() > 0) {
    auto region = reinterpret_cast<HRGN>(fClipStack.Pop());
    if (region) DeleteObject(region);
  }
  DeleteAuxiliaryDC();
  fPenPositionStack.Clear();
  fZoomStack.Clear();
  fOriginX = fOriginY = 0;
  fZoomActive = fScaleActive = 0;
  fZoomX = fZoomY = fScaleX = fScaleY = 1.0;
  fPenXFraction = 0;
  fTextAngle = 0;
  MarkObjectsChanged();
}

void VPainter::DeleteAuxiliaryDC() {
  if (!fAuxiliaryDC) return;
  // The original palette goes back first, so that the auxiliary context is not deleted with
  // another one selected.
  if (fAuxiliaryPalette) SelectPalette(fAuxiliaryDC, fAuxiliaryPalette, false);
  DeleteDC(fAuxiliaryDC);
  fAuxiliaryDC = nullptr;
  fAuxiliaryPalette = nullptr;
}

int16_t VPainter::SetLook(int16_t kind) {
  int16_t previous = fLookKind;
  if (kind < -1) return previous;
  // Folds the kinds into two looks: 1, 4 and 5 give 4, and the rest from -1 up give 6. Both
  // results map to themselves, so a returned 4 or 6 can be passed back to restore the look.
  int16_t selected = (kind == 1 || kind == 4 || kind == 5) ? 4 : 6;
  if (selected != fLookKind) {
    fLookKind = selected;
    fLookHandler = GetViewLookHandler(selected);
  }
  return previous;
}

COLORREF VPainter::PaletteRule(COLORREF color) const {
  // The palette bit is added only on a device that has a system palette; elsewhere the plain RGB
  // value is kept.
  return GetSystemPaletteSize() > 0 ? color | kPaletteRelative : color;
}

COLORREF VPainter::GetLookColor(int32_t index) const {
  // The setters mask this value to 24 bits, so an index without a colour ends up as white,
  // 0xFFFFFF.
  return fLookHandler ? fLookHandler->GetColorRef(index) : kUnsetColor;
}

void VPainter::SetLineColor(int32_t index) { SetLineRGB(GetLookColor(index)); }

void VPainter::SetFillColor(int32_t index) { SetFillRGB(GetLookColor(index)); }

void VPainter::SetBackColor(int32_t index) { SetBackRGB(GetLookColor(index)); }

void VPainter::SetTextColor(int32_t index) { SetTextRGB(GetLookColor(index)); }

// The same colour again keeps the pen or brush made for it: a printed page sets the colours of
// every object it draws, most of them the colours it has.
void VPainter::SetLineRGB(COLORREF color) {
  const COLORREF line = PaletteRule(color & 0xFFFFFF);
  if (line != fLineColor) fPenChanged = 1;
  fLineColor = line;
}

void VPainter::SetFillRGB(COLORREF color) {
  const COLORREF fill = PaletteRule(color & 0xFFFFFF);
  if (fill != fFillColor) fBrushChanged = 1;
  fFillColor = fill;
}

void VPainter::SetBackRGB(COLORREF color) {
  fBackColor = PaletteRule(color & 0xFFFFFF);
  // Marks all three without comparing, unlike the line and fill setters, so even the same back
  // colour set again has them made anew.
  fPenChanged = fBrushChanged = fEraseBrushChanged = 1;
}

void VPainter::SetTextRGB(COLORREF color) {
  fTextColor = PaletteRule(color & 0xFFFFFF);
  // Text colour belongs to the context and not to a pen or brush. Forgetting the mode has it
  // applied again before the next drawing.
  fCurrentDCMode = kModeNone;
}

void VPainter::SetCopyForeRGB(COLORREF color) { fCopyForeColor = PaletteRule(color & 0xFFFFFF); }

void VPainter::SetCopyBackRGB(COLORREF color) { fCopyBackColor = PaletteRule(color & 0xFFFFFF); }

void VPainter::SetLineRGBComponents(uint8_t red, uint8_t green, uint8_t blue) {
  SetLineRGB(Components(red, green, blue));
}

void VPainter::SetFillRGBComponents(uint8_t red, uint8_t green, uint8_t blue) {
  SetFillRGB(Components(red, green, blue));
}

void VPainter::SetTextRGBComponents(uint8_t red, uint8_t green, uint8_t blue) {
  SetTextRGB(Components(red, green, blue));
}

bool VPainter::SetBackRGBComponents(uint8_t red, uint8_t green, uint8_t blue) {
  SetBackRGB(Components(red, green, blue));
  return true;
}

COLORREF VPainter::GetLineRGB() const { return fLineColor & 0x02FFFFFF; }

COLORREF VPainter::GetFillRGB() const { return fFillColor & 0xFFFFFF; }

COLORREF VPainter::GetBackRGB() const { return fBackColor & 0xFFFFFF; }

COLORREF VPainter::GetTextRGB() const { return fTextColor & 0xFFFFFF; }

COLORREF VPainter::GetCopyForeRGB() const { return fCopyForeColor & 0xFFFFFF; }

COLORREF VPainter::GetCopyBackRGB() const { return fCopyBackColor & 0xFFFFFF; }

void VPainter::GetLineRGBComponents(uint8_t* red, uint8_t* green, uint8_t* blue) const {
  Split(fLineColor, red, green, blue);
}

void VPainter::GetFillRGBComponents(uint8_t* red, uint8_t* green, uint8_t* blue) const {
  Split(fFillColor, red, green, blue);
}

void VPainter::GetBackRGBComponents(uint8_t* red, uint8_t* green, uint8_t* blue) const {
  Split(fBackColor, red, green, blue);
}

void VPainter::GetTextRGBComponents(uint8_t* red, uint8_t* green, uint8_t* blue) const {
  Split(fTextColor, red, green, blue);
}

void VPainter::SetLinePattern(int16_t number) {
  // A number outside the table keeps the present pattern, though the pen is still marked as
  // changed.
  if (number >= 0 && number <= 12) fLinePattern = kPatterns[number];
  fPenChanged = 1;
}

void VPainter::SetFillPattern(int16_t number) {
  if (number >= 0 && number <= 12) fFillPattern = kPatterns[number];
  fBrushChanged = 1;
}

void VPainter::SetLinePatternBits(const uint8_t bits[8]) {
  std::memcpy(fLinePattern.rows, bits, 8);
  fPenChanged = 1;
}

void VPainter::SetFillPatternBits(const uint8_t bits[8]) {
  std::memcpy(fFillPattern.rows, bits, 8);
  fBrushChanged = 1;
}

void VPainter::GetLinePatternBits(uint8_t bits[8]) const { std::memcpy(bits, fLinePattern.rows, 8); }

void VPainter::GetFillPatternBits(uint8_t bits[8]) const { std::memcpy(bits, fFillPattern.rows, 8); }

void VPainter::SetLineSize(double size) {
  // AttachDC does not reset the width, so an equal width leaves the flag alone; the pen for a new
  // context comes from MarkObjectsChanged.
  if (size != fLineSize) fPenChanged = 1;
  fLineSize = size;
}

int16_t VPainter::SetDrawMode(int16_t mode) {
  int16_t previous = fDrawMode;
  fDrawMode = mode;
  // The raster operation is applied when the context is set up for a kind of drawing, so that
  // setup must be repeated.
  fCurrentDCMode = kModeNone;
  return previous;
}

int16_t VPainter::SetTextMode(int16_t mode) {
  int16_t previous = fTextMode;
  fTextMode = mode;
  return previous;
}

void VPainter::SetLineFlag(uint8_t flag) {
  fLineFlag = flag;
  fPenChanged = 1;
}

uint8_t VPainter::SetAlpha(uint8_t alpha) {
  // The former value is returned so that a caller can put it back after a temporary change.
  uint8_t previous = fAlpha;
  fAlpha = alpha;
  return previous;
}
