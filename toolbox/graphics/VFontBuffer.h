// VFontBuffer: a painter's record of the font it draws with: the face's shared record, the pixel
// size and style it was made for, the metrics once read, and the cache of glyph widths in pages of
// 256 code units, made only for the high bytes in use. A new font gets a new buffer, so the cache
// always belongs to one font.
#pragma once

#include <cstdint>

#include "platform/host/HostGdiTypes.h"
#include "toolbox/values/VMemoryMgr.h"
#include "toolbox/values/VObject.h"

class VPainter;

class VFontBuffer : public VObject {
 public:
  VFontBuffer(uint32_t painterSerial, LOGFONTA* fontRecord, int16_t pixelSize, uint8_t style);
  VFontBuffer(const VFontBuffer&) = delete;
  VFontBuffer& operator=(const VFontBuffer&) = delete;
  ~VFontBuffer() override;

  void Touch();
  // The width of a code unit on the context, measured once and then served from the cache; 0
  // when no page could be made for it.
  uint16_t GetGlyphWidth(char16_t c, VPainter& painter, HDC dc, double scale);
  void GetGlyphWidths(const char16_t* chars, uint16_t* widths, int32_t count, VPainter& painter, HDC dc);

  LOGFONTA* GetFontRecord() const { return fFontRecord; }
  int16_t GetPixelSize() const { return fPixelSize; }
  uint8_t GetStyle() const { return fStyle; }
  uint32_t GetPainterSerial() const { return fPainterSerial; }
  uint32_t GetLastUse() const { return fLastUse; }

  int16_t fAscent = -1;
  int16_t fDescent = -1;
  int16_t fLeading = -1;

 private:
  uint16_t* LockPage(char16_t c);  // the page of the code unit, made when missing; null when it cannot be
  void UnlockPage(char16_t c);

  uint32_t fLastUse;
  LOGFONTA* fFontRecord;
  int16_t fPixelSize;
  uint8_t fStyle;
  uint32_t fPainterSerial;
  VBlockRef fPages[256] = {};
};
