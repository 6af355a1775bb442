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

// PICT opcodes the toolbox writes, searches for or plays.
enum : uint16_t {
  kPictOpNop = 0x0000,
  kPictOpClipRegion = 0x0001,
  kPictOpBackPattern = 0x0002,
  kPictOpTextFont = 0x0003,
  kPictOpTextFace = 0x0004,
  kPictOpPenSize = 0x0007,
  kPictOpPenMode = 0x0008,
  kPictOpPenPattern = 0x0009,
  kPictOpFillPattern = 0x000A,
  kPictOpOvalSize = 0x000B,
  kPictOpTextSize = 0x000D,
  kPictOpVersion = 0x0011,
  kPictOpForeColor = 0x001A,
  kPictOpBackColor = 0x001B,
  kPictOpDefaultHilite = 0x001E,
  kPictOpLine = 0x0020,
  kPictOpLineFrom = 0x0021,
  kPictOpShortLine = 0x0022,
  kPictOpShortLineFrom = 0x0023,
  kPictOpLongText = 0x0028,
  kPictOpHorizontalText = 0x0029,
  kPictOpVerticalText = 0x002A,
  kPictOpDiagonalText = 0x002B,
  kPictOpFontName = 0x002C,
  kPictOpBitsRect = 0x0090,
  kPictOpBitsRegion = 0x0091,
  kPictOpPackBitsRect = 0x0098,
  kPictOpPackBitsRegion = 0x0099,
  kPictOpDirectBitsRect = 0x009A,
  kPictOpDirectBitsRegion = 0x009B,
  kPictOpLongComment = 0x00A1,
  kPictOpEnd = 0x00FF,
  kPictOpHeader = 0x0C00,
  kPictOpQuickTimeCompressed = 0x8200,
  kPictOpQuickTimeUncompressed = 0x8201,
};

// The operand of kPictOpVersion in a version 2 picture.
constexpr uint16_t kPictVersion2 = 0x02FF;

// The word that ends a region's scan line, and after the last one its data.
constexpr int32_t kPictRegionEnd = 0x7FFF;

// The shape opcodes: a group's first opcode frames, the next ones paint, erase, invert and fill
// (verbs 0 to 4); the same plus 8 draws the group's last shape again. Rectangles, rounded
// rectangles and ovals take 0x30 to 0x5F, polygons 0x70 to 0x7F, regions 0x80 to 0x84.
enum : uint16_t {
  kPictOpFrameRect = 0x0030,
  kPictOpFrameRoundRect = 0x0040,
  kPictOpFrameOval = 0x0050,
  kPictOpLastOvalShape = 0x005F,
  kPictOpFramePolygon = 0x0070,
  kPictOpLastPolygonShape = 0x007F,
  kPictOpFrameRegion = 0x0080,
  kPictOpFillRegion = 0x0084,
};

// The transfer modes of a picture's pixel maps (source modes) and pen (pattern modes).
enum : int32_t {
  kPictModeSrcCopy = 0,
  kPictModeSrcOr = 1,
  kPictModeSrcXor = 2,
  kPictModeSrcBic = 3,
  kPictModeNotSrcCopy = 4,
  kPictModePatCopy = 8,
  kPictModePatOr = 9,
  kPictModePatXor = 10,
  kPictModePatBic = 11,
  kPictModeNotPatCopy = 12,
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
