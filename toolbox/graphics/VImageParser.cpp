/*
 * Reads the rest of a stream into memory and turns it into a PICT or an enhanced metafile, with
 * CreateImageParser choosing the reader by image kind. Open must succeed before a decoding reader
 * can read, and Close ends the reading it began. Raster formats share ReadPictData, while the two
 * metafile readers override ReadEmfData.
 */
#include "toolbox/graphics/VImageParser.h"

#include "toolbox/graphics/GraphicsCodes.h"
#include "platform/host/HostMetafile.h"
#include "toolbox/graphics/PictureImport.h"
#include "toolbox/graphics/VEmfData.h"
#include "toolbox/graphics/VPictData.h"
#include "toolbox/graphics/VPictParser.h"
#include "toolbox/values/VStream.h"

namespace {

// A file larger than this is not read into memory as a picture.
constexpr int32_t kLargestPictureFile = 256 * 1024 * 1024;

}  // namespace

int32_t VFormatParser::Open() { return kPictureNotSupported; }

int32_t VDecodingParser::Open() {
  // A second Open reports an error but leaves the stream open for reading.
  if (fOpen) return kStreamAlreadyOpen;
  int16_t error = fStream->OpenReading();
  fOpen = error == 0;
  return error;
}

void VDecodingParser::Close() {
  // Without a successful Open the stream is not touched.
  if (!fOpen) return;
  fStream->CloseReading();
  fOpen = false;
}

bool VDecodingParser::ReadAll(std::vector<uint8_t>* bytes) {
  if (!fOpen) return false;
  int32_t position = fStream->GetPos();
  int32_t size = fStream->GetSize();
  // The limit applies to what is left: at position 200 of 1000 bytes, 800 are read. Testing size
  // against position first keeps the difference from being negative.
  if (position < 0 || size < position || size - position > kLargestPictureFile) return false;
  bytes->resize(size_t(size - position));
  int32_t count = int32_t(bytes->size());
  fStream->GetData(bytes->data(), &count);
  // GetData gets the count by address, and a count that differs afterwards makes the read fail.
  return fStream->GetError() == 0 && count == int32_t(bytes->size());
}

VPictData* VDecodingParser::ReadPictData() {
  std::vector<uint8_t> bytes;
  // Set beforehand so that a failure in ReadAll, which reports no code, still leaves an error.
  fReadError = kPictureUnreadable;
  if (!ReadAll(&bytes)) return nullptr;
  return PictureFromImageBytes(bytes.data(), int32_t(bytes.size()), fImageKind, &fReadError);
}

VEmfData* VEmfParser::ReadEmfData() {
  std::vector<uint8_t> bytes;
  if (!ReadAll(&bytes) || bytes.empty()) return nullptr;
  // The system builds its own metafile from the bits, so the vector may go; passing true makes the
  // new value its owner.
  HENHMETAFILE metafile = SetEnhMetaFileBits(uint32_t(bytes.size()), bytes.data());
  return metafile ? new VEmfData(metafile, true) : nullptr;
}

VEmfData* VWmfParser::ReadEmfData() {
  std::vector<uint8_t> bytes;
  if (!ReadAll(&bytes) || bytes.empty()) return nullptr;
  HENHMETAFILE metafile = HostEnhMetaFileFromWmfFile(uint32_t(bytes.size()), bytes.data());
  return metafile ? new VEmfData(metafile, true) : nullptr;
}

// DXF, EPSF and pixel kinds do get a reader, so a non-null result does not mean the format can be
// read; Open tells.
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
