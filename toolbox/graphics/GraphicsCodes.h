// GraphicsCodes: the codes of the graphics, pictures and print sessions in one place: the image
// kinds that name picture values and formats, the file types that select them, the result codes
// of the picture code, the PICT opcodes the toolbox looks for, and the tags of the shapes' forms.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

// Image kinds: the codes of picture values and of the formats the readers know.
enum : int32_t {
  kImageKindPict = 1,
  kImageKindEmf = 2,
  kImageKindWmf = 3,
  kImageKindDxf = 4,
  kImageKindEpsf = 5,
  kImageKindBmp = 100,
  kImageKindGif = 101,
  kImageKindPcx = 102,
  kImageKindJpeg = 103,
  kImageKindTiff = 104,
  kImageKindQuickTime = 105,  // a PICT held in a QuickTime handle
  kImageKindPixels = 106,
  kImageKindPng = 107,        // export only
  kImageKindPhotoshop = 108,  // export only
};

// Result codes of picture values and readers.
enum : int32_t {
  kPictureDone = 0,
  kPictureNoMemory = 100,
  kPictureUnreadable = 600,   // the picture could not be read or converted
  kPictureNotSupported = -2,  // the reader or value kind does not offer the operation
};

// Size of the file header in front of the picture data of a PICT file.
constexpr int32_t kPictFileHeaderSize = 512;
// Size of the picture header: 16-bit size, then the frame top, left, bottom, right.
constexpr int32_t kPictHeaderSize = 10;

// PICT opcodes the toolbox writes or searches for.
enum : uint16_t {
  kPictOpNop = 0x0000,
  kPictOpClipRegion = 0x0001,
  kPictOpVersion = 0x0011,
  kPictOpDefaultHilite = 0x001E,
  kPictOpPackBitsRect = 0x0098,
  kPictOpDirectBitsRect = 0x009A,
  kPictOpDirectBitsRegion = 0x009B,
  kPictOpLongComment = 0x00A1,
  kPictOpEnd = 0x00FF,
  kPictOpHeader = 0x0C00,
  kPictOpQuickTimeCompressed = 0x8200,
  kPictOpQuickTimeUncompressed = 0x8201,
};

// The long comment that marks pictures made by this system: kind 100, data starting 'Q905'.
constexpr int16_t kPictMarkerCommentKind = 100;
constexpr TbTypeCode kPictMarker = TbFourCC("Q905");

// The stream form of polygons and the handle form of regions.
constexpr TbTypeCode kPolygonTag = TbFourCC("POLY");
constexpr uint32_t kRegionHandleTag = 0x5772676E;  // 'Wrgn', stored in host byte order

// File types that select an image kind, and the QuickTime file types that export one.
constexpr TbTypeCode kFileTypePict = TbFourCC("PICT");
constexpr TbTypeCode kResourceTypePict = TbFourCC("PICT");  // a picture resource
constexpr TbTypeCode kFileTypeEmf = TbFourCC("EMF ");
constexpr TbTypeCode kFileTypeWmf = TbFourCC("WMF ");
constexpr TbTypeCode kFileTypeDxf = TbFourCC("DXF ");
constexpr TbTypeCode kFileTypeEpsf = TbFourCC("EPSF");
constexpr TbTypeCode kFileTypeBmp = TbFourCC("BMP ");
constexpr TbTypeCode kFileTypeGif = TbFourCC("GIF ");
constexpr TbTypeCode kFileTypePcx = TbFourCC("PCX ");
constexpr TbTypeCode kFileTypeJpeg = TbFourCC("JPEG");
constexpr TbTypeCode kFileTypeTiff = TbFourCC("TIFF");
constexpr TbTypeCode kFileTypeQuickTime = TbFourCC("QTIM");

constexpr TbTypeCode kQTFileTypeBmp = TbFourCC("BMPf");
constexpr TbTypeCode kQTFileTypeGif = TbFourCC("GIFf");
constexpr TbTypeCode kQTFileTypePng = TbFourCC("PNGf");
constexpr TbTypeCode kQTFileTypePhotoshop = TbFourCC("8BPS");
