// HostMetafile: enhanced metafiles and Windows metafiles in their public formats. A metafile
// context records what is drawn on it as EMR_ records; the closed metafile plays them into any
// context, its frame mapped onto the rectangle given. Its bits are the enhanced metafile itself,
// so metafiles go to files, fields and other programs and come back from them. Windows metafiles
// (META_ records) are made from enhanced metafiles, turned into them and played.
#pragma once

#include <cstdint>

#include "platform/host/HostGdiTypes.h"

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
// Null when the bits are not a well-formed enhanced metafile.
HENHMETAFILE SetEnhMetaFileBits(uint32_t size, const uint8_t* data);
uint32_t GetEnhMetaFileHeader(HENHMETAFILE metafile, uint32_t size, ENHMETAHEADER* header);
// The description as ANSI text (its two parts and their zeros); the length in characters.
uint32_t GetEnhMetaFileDescriptionA(HENHMETAFILE metafile, uint32_t size, char* description);

// Windows metafiles: the bits are the 18-byte header and the records (no placeable header).
HMETAFILE SetMetaFileBitsEx(uint32_t size, const uint8_t* data);  // null when not well formed
uint32_t GetMetaFileBitsEx(HMETAFILE metafile, uint32_t size, void* data);  // as GetEnhMetaFileBits
bool DeleteMetaFile(HMETAFILE metafile);
// The records drawn in the context's current mapping, its state saved and put back around them.
bool PlayMetaFile(HDC dc, HMETAFILE metafile);

// The enhanced metafile as a Windows metafile whose logical units are the pixels of the
// metafile's reference device, its window the frame: drawn in MM_ANISOTROPIC it fills whatever
// viewport it is given. The mapping mode must be MM_ANISOTROPIC. With no buffer, the size needed.
uint32_t GetWinMetaFileBits(HENHMETAFILE metafile, uint32_t size, uint8_t* data, int mapMode, HDC reference);
// An enhanced metafile of the Windows metafile's bits, framed by the picture's extents (in
// hundredths of a millimetre; without them, the metafile's own window extent in pixels of the
// reference device, the screen when null); the picture's mapping mode must be MM_ANISOTROPIC or
// MM_TEXT, or the picture absent.
HENHMETAFILE SetWinMetaFileBits(uint32_t size, const uint8_t* data, HDC reference, const METAFILEPICT* picture);
// A Windows-metafile file: its placeable header, when it has one, gives the frame and the window;
// without one it reads as SetWinMetaFileBits reads bits without a picture.
HENHMETAFILE HostEnhMetaFileFromWmfFile(uint32_t size, const uint8_t* data);
