#include "VImageParser.h"

#include "GraphicsCodes.h"
#include "VPictParser.h"

int32_t VFormatParser::Open() { return kPictureNotSupported; }

VImageParser* CreateImageParser(int32_t imageKind, VStream* stream, bool hasFileHeader) {
  switch (imageKind) {
    case kImageKindPict:
    case kImageKindQuickTime:
      return new VPictParser(stream, hasFileHeader);
    case kImageKindEmf:
      return new VEmfParser(stream, hasFileHeader);
    case kImageKindWmf:
      return new VWmfParser(stream, hasFileHeader);
    case kImageKindDxf:
      return new VDxfParser(stream, hasFileHeader);
    case kImageKindEpsf:
      return new VEpsfParser(stream, hasFileHeader);
    case kImageKindBmp:
      return new VBmpParser(stream, hasFileHeader);
    case kImageKindGif:
      return new VGifParser(stream, hasFileHeader);
    case kImageKindPcx:
      return new VPcxParser(stream, hasFileHeader);
    case kImageKindJpeg:
      return new VJpegParser(stream, hasFileHeader);
    case kImageKindTiff:
      return new VTiffParser(stream, hasFileHeader);
    case kImageKindPixels:
      return new VPixelParser(stream, hasFileHeader);
    default:
      return nullptr;
  }
}
