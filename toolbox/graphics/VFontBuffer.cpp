/*
 * Serves the width of a code unit from one of 256 pages, chosen by its high byte and indexed by
 * its low byte. A page is made by LockPage when first needed, and a successful lock is paired with
 * UnlockPage. A width not yet in its page is measured through the painter, which may by then be
 * using another buffer.
 */
#include "toolbox/graphics/VFontBuffer.h"

#include <cstring>

#include "platform/host/HostClock.h"
#include "platform/host/HostText.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/system/VSystem.h"

namespace {

// Pages are filled with 0xFF bytes, so an untouched 16-bit slot reads as this value.
constexpr uint16_t kNotMeasured = 0xFFFF;
constexpr int32_t kPageBytes = 256 * 2;

}  // namespace

VFontBuffer::VFontBuffer(uint32_t painterSerial, LOGFONTA* fontRecord, int16_t pixelSize, uint8_t style)
    : fLastUse(VSystem::GetTicks()),
      fFontRecord(fontRecord),
      fPixelSize(pixelSize),
      fStyle(style),
      fPainterSerial(painterSerial) {}

VFontBuffer::~VFontBuffer() {
  for (VBlockRef page : fPages)
    if (page) gDefaultMemoryMgr->DisposeBlock(page);
}

// Every text drawn touches its font: the coarse clock, in ticks, is close enough for a last use.
void VFontBuffer::Touch() { fLastUse = uint32_t(uint64_t(HostCoarseMilliseconds()) * 60 / 1000); }

uint16_t* VFontBuffer::LockPage(char16_t c) {
  // For 0x20AC the page is 0x20 and the slot within it 0xAC, or 172.
  VBlockRef& page = fPages[c >> 8];
  if (!page) {
    page = gDefaultMemoryMgr->NewBlock(kPageBytes, 0);
    if (!page) return nullptr;
    std::memset(gDefaultMemoryMgr->LockBlock(page), 0xFF, kPageBytes);
    gDefaultMemoryMgr->UnlockBlock(page);
  }
  return reinterpret_cast<uint16_t*>(gDefaultMemoryMgr->LockBlock(page));
}

void VFontBuffer::UnlockPage(char16_t c) { gDefaultMemoryMgr->UnlockBlock(fPages[c >> 8]); }

uint16_t VFontBuffer::GetGlyphWidth(char16_t c, VPainter& painter, HDC dc, double scale) {
  uint16_t* widths = LockPage(c);
  if (!widths) return 0;
  uint16_t width = widths[c & 0xFF];
  // The width is already copied out, so no lock is held when PrepareFont runs below.
  UnlockPage(c);
  if (width != kNotMeasured) return width;
  // Preparing the font may replace this buffer by a new one; the width then goes into that one.
  VFontBuffer* current = painter.PrepareFont(VPainter::kFontObject, scale);
  if (current != this) return current ? current->GetGlyphWidth(c, painter, dc, scale) : 0;
  SIZE extent{0, 0};
  if (dc) GetTextExtentPoint32W(dc, &c, 1, &extent);
  width = uint16_t(extent.cx);
  // The page is locked afresh, since the earlier pointer ended with its lock.
  widths = LockPage(c);
  if (!widths) return width;
  widths[c & 0xFF] = width;
  UnlockPage(c);
  return width;
}

void VFontBuffer::GetGlyphWidths(const char16_t* chars, uint16_t* widths, int32_t count, VPainter& painter,
                                 HDC dc) {
  for (int32_t i = 0; i < count; ++i) widths[i] = GetGlyphWidth(chars[i], painter, dc, 1.0);
}
