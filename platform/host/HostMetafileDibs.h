// HostMetafileDibs: the device-independent bitmaps inside metafile records (bitmap copies, pattern
// brushes, patterned pens), read field by field and checked to lie inside their record and to
// hold every row they claim, then handed to the layer's DIB calls or made pattern brushes.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/host/HostGdiTypes.h"
#include "platform/host/HostMetafileBytes.h"

struct HostRecordDib {
  std::vector<uint32_t> storage;  // the BITMAPINFO: header, then the colour table
  const uint8_t* bits = nullptr;
  const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(storage.data()); }
  int Width() const { return Info()->bmiHeader.biWidth; }
  int Height() const;  // rows, whatever their order
};

// The bitmap whose header and colours lie at infoAt (infoSize bytes) and whose bits lie at bitsAt
// (bitsSize bytes) in the record; rows: how many rows the bits hold (0: the header's height).
// False when it is not an uncompressed DIB or does not fit.
bool HostReadDib(HostBytesIn& record, uint32_t infoAt, uint32_t infoSize, uint32_t bitsAt, uint32_t bitsSize,
                 uint32_t rows, HostRecordDib* dib);
// A DIB whose bits follow its header and colours, within the size given.
bool HostReadPackedDib(HostBytesIn& record, uint32_t at, uint32_t size, uint32_t rows, HostRecordDib* dib);

// A pattern brush of the DIB; mono: a two-colour pattern drawn in the text and background
// colours (bit clear and bit set), whatever its colour table says.
HBRUSH HostPatternBrushFromDib(const HostRecordDib& dib, bool mono);
