// The painter's reference measuring device: a print session's information context on which text
// is measured and laid out, so that a run keeps on the screen the positions it has on the paper.
// The run's advances are the reference widths brought to the painter's pixels, rounded with the
// fraction carried from run to run, then balanced against the painter's own glyph widths so that
// each character sits halfway between its ideal place and its own width.
#include <vector>

#include "platform/host/HostDeviceContext.h"
#include "platform/host/HostFontObjects.h"
#include "platform/host/HostGdiObjects.h"
#include "platform/host/HostText.h"
#include "toolbox/graphics/VFontBuffer.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VPrintSession.h"
#include "toolbox/values/VString.h"

void VPainter::SetReferenceDevice(VPrintSession* session) {
  if (fScaleActive || session == fReferenceSession) return;
  ReleaseReferenceDevice();
  fReferenceSession = session;
  if (!session) return;
  fReferenceDC = session->GetInfoContext();
  fReferenceFont = nullptr;
  fPenXFraction = 0;
  ReadReferenceScales();
  fFontChanges = kFontAll;
}

void VPainter::ReleaseReferenceDevice() {
  if (!fReferenceSession) return;
  if (!fReferenceSession->SetOwnerView(this) && fReferenceDC)
    SelectObject(fReferenceDC, GetStockObject(SYSTEM_FONT));
  DeleteReferenceFont();
  fReferenceSession->SetOwnerView(nullptr);
  fReferenceSession = nullptr;
  fReferenceDC = nullptr;
  fReferenceScaleX = fReferenceScaleY = 1.0;
  fPenXFraction = 0;
  fFontChanges = kFontAll;
}

void VPainter::ReadReferenceScales() {
  if (!fReferenceDC) return;
  int32_t x = fCurrentDC ? GetDeviceCaps(fCurrentDC, LOGPIXELSX) : 0;
  int32_t y = fCurrentDC ? GetDeviceCaps(fCurrentDC, LOGPIXELSY) : 0;
  fReferenceScaleX = x > 0 ? double(GetDeviceCaps(fReferenceDC, LOGPIXELSX)) / x : 1.0;
  fReferenceScaleY = y > 0 ? double(GetDeviceCaps(fReferenceDC, LOGPIXELSY)) / y : 1.0;
}

void VPainter::MakeReferenceFont() {
  LOGFONTA* font = fFontBuffer ? fFontBuffer->GetFontRecord() : nullptr;
  if (!fReferenceDC || !font) return;
  LOGFONTA reference = *font;
  int32_t pixelsPerInch = GetDeviceCaps(fReferenceDC, LOGPIXELSY);
  reference.lfHeight =
      -(fFontSizeInDeviceUnits ? int32_t(fFontSize) : int32_t(pixelsPerInch * fFontSize / 72 + 0.5));
  HFONT made = CreateFontIndirectA(&reference);
  SelectObject(fReferenceDC, made);
  DeleteReferenceFont();
  fReferenceFont = made;
}

void VPainter::DeleteReferenceFont() {
  if (!fReferenceFont) return;
  if (fReferenceDC && GetCurrentObject(fReferenceDC, OBJ_FONT) == fReferenceFont)
    SelectObject(fReferenceDC, GetStockObject(SYSTEM_FONT));
  DeleteObject(fReferenceFont);
  fReferenceFont = nullptr;
}

void VPainter::DrawReferenceRun(const void* chars, int32_t count, int32_t charSet, double spacing) {
  std::vector<int> ref(size_t(count), 0), dev(size_t(count), 0);
  auto perCharacter = [count](std::vector<int>& widths) {
    for (int32_t i = count - 1; i > 0; --i) widths[size_t(i)] -= widths[size_t(i - 1)];
  };
  if (charSet == kCharSetAnsi) {
    const auto* text = static_cast<const char*>(chars);
    GetTextExtentExPointA(fReferenceDC, text, count, 0, nullptr, ref.data(), nullptr);
    GetTextExtentExPointA(fCurrentDC, text, count, 0, nullptr, dev.data(), nullptr);
    perCharacter(ref);
    perCharacter(dev);
  } else {
    const auto* text = static_cast<const char16_t*>(chars);
    for (int32_t i = 0; i < count; ++i) ref[size_t(i)] = fFontBuffer->GetGlyphWidth(text[i], *this, fReferenceDC, 1.0);
    GetTextExtentExPointW(fCurrentDC, text, count, 0, nullptr, dev.data(), nullptr);
    perCharacter(dev);
  }
  // Advances in the painter's pixels, the fraction carried over so that runs do not drift.
  double acc = fPenXFraction;
  int total = 0;
  for (int32_t i = 0; i < count; ++i) {
    acc += spacing * ref[size_t(i)] / fReferenceScaleX;
    ref[size_t(i)] = int(acc + 0.5 - total);
    total += ref[size_t(i)];
  }
  fPenXFraction = float(acc - total);
  for (int32_t i = 0; i + 1 < count; ++i) {
    int h = 0;
    if (ref[size_t(i)] > dev[size_t(i)]) {
      h = (ref[size_t(i)] - dev[size_t(i)]) / 2;
      ref[size_t(i)] -= h;
      ref[size_t(i + 1)] += h;
    } else if (ref[size_t(i)] < dev[size_t(i)]) {
      h = (dev[size_t(i)] - ref[size_t(i)]) / 2;
      ref[size_t(i)] += h;
      ref[size_t(i + 1)] -= h;
    }
  }
  if (charSet != kCharSetAnsi) {
    ExtTextOutW(fCurrentDC, 0, 0, 0, nullptr, static_cast<const char16_t*>(chars), count, ref.data());
  } else if (IsRecording()) {
    // One character at a time: a recorded run keeps its advances whatever plays it.
    const auto* text = static_cast<const char*>(chars);
    for (int32_t i = 0; i < count; ++i) {
      TextOutA(fCurrentDC, 0, 0, text + i, 1);
      fPenX += ref[size_t(i)];
      MoveToEx(fCurrentDC, int32_t(fOriginX + fPenX), int32_t(fOriginY + fPenY), nullptr);
    }
  } else {
    ExtTextOutA(fCurrentDC, 0, 0, 0, nullptr, static_cast<const char*>(chars), count, ref.data());
  }
}
