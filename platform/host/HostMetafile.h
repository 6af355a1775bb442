// HostMetafile: the layer's stand-in for enhanced metafiles. A metafile context records the calls
// made on it (HostMetafileRecords.h) instead of drawing; the closed metafile plays them again into
// any context, scaled from its frame to the rectangle given. Its bits (GetEnhMetaFileBits) are the
// header (the Windows enhanced-metafile header's fields), the description and the records: the
// layer's own format, which real Windows metafiles are not.
#pragma once

#include <cstdint>

#include "HostGdiTypes.h"

// frame: hundredths of a millimetre on the reference device (the screen when null); description:
// the application name, a zero, the title, two zeros. A file name makes CloseEnhMetaFile write the
// bits there too.
HDC CreateEnhMetaFileA(HDC reference, const char* fileName, const RECT* frame, const char* description);
HENHMETAFILE CloseEnhMetaFile(HDC dc);
bool DeleteEnhMetaFile(HENHMETAFILE metafile);
HENHMETAFILE CopyEnhMetaFileA(HENHMETAFILE metafile, const char* fileName);
HENHMETAFILE GetEnhMetaFileA(const char* fileName);

bool PlayEnhMetaFile(HDC dc, HENHMETAFILE metafile, const RECT* rect);

// With no buffer, the size needed; otherwise the size written, 0 when the buffer is too small.
uint32_t GetEnhMetaFileBits(HENHMETAFILE metafile, uint32_t size, uint8_t* data);
// Null when the bits are not a well-formed metafile of this layer.
HENHMETAFILE SetEnhMetaFileBits(uint32_t size, const uint8_t* data);
uint32_t GetEnhMetaFileHeader(HENHMETAFILE metafile, uint32_t size, ENHMETAHEADER* header);
// The description as ANSI text (its two parts and their zeros); the length in characters.
uint32_t GetEnhMetaFileDescriptionA(HENHMETAFILE metafile, uint32_t size, char* description);
