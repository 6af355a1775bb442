// VImageParser: the family of per-format picture readers over a stream the caller owns. The
// PICT reader also walks a picture's opcodes, which is how the system asks what a PICT holds
// (VPictParser.h). The raster formats and the two metafile formats are decoded; DXF, EPSF and
// pixel values are not, and their readers answer "not supported".
#pragma once

#include <cstdint>
#include <vector>

#include "toolbox/graphics/GraphicsCodes.h"
#include "toolbox/values/VObject.h"

class VStream;
class VPictData;
class VEmfData;

class VImageParser : public VObject {
 public:
  // With a file header the picture data begin after the 512 bytes of a file's header.
  VImageParser(VStream* stream, bool hasFileHeader) : fStream(stream), fHasFileHeader(hasFileHeader) {}

  virtual int32_t GetInfo() = 0;
  virtual VPictData* ReadPictData() = 0;  // a new value, or null
  virtual VEmfData* ReadEmfData() = 0;    // a new value, or null
  virtual int32_t Open() = 0;
  virtual void Close() = 0;

  VStream* GetStream() const { return fStream; }
  bool HasFileHeader() const { return fHasFileHeader != 0; }

 protected:
  VStream* fStream;  // not owned
  int32_t fHasFileHeader;
};

// A reader whose format it cannot read: Open answers "not supported" and nothing is read.
class VFormatParser : public VImageParser {
 public:
  using VImageParser::VImageParser;
  int32_t GetInfo() override { return 0; }
  VPictData* ReadPictData() override { return nullptr; }
  VEmfData* ReadEmfData() override { return nullptr; }
  int32_t Open() override;
  void Close() override {}
};

// A reader of a format it decodes: the whole stream is read and made a picture. These formats
// have no file header of their own, so the header flag of PICT files does not apply to them.
class VDecodingParser : public VImageParser {
 public:
  VDecodingParser(VStream* stream, bool hasFileHeader, int32_t imageKind)
      : VImageParser(stream, hasFileHeader), fImageKind(imageKind) {}
  int32_t GetInfo() override { return 0; }
  VPictData* ReadPictData() override;
  VEmfData* ReadEmfData() override { return nullptr; }
  int32_t Open() override;
  void Close() override;
  // The error of the last ReadPictData: 0, 100 or 600.
  int32_t GetReadError() const { return fReadError; }

 protected:
  // The stream's bytes from its position to its end; false when they cannot be had.
  bool ReadAll(std::vector<uint8_t>* bytes);

 private:
  int32_t fImageKind;
  int32_t fReadError = 0;
  bool fOpen = false;
};

// Enhanced-metafile files.
class VEmfParser : public VDecodingParser {
 public:
  VEmfParser(VStream* stream, bool hasFileHeader) : VDecodingParser(stream, hasFileHeader, kImageKindEmf) {}
  VPictData* ReadPictData() override { return nullptr; }
  VEmfData* ReadEmfData() override;
};

// Windows-metafile files, with or without their placeable header, read as enhanced metafiles.
class VWmfParser : public VDecodingParser {
 public:
  VWmfParser(VStream* stream, bool hasFileHeader) : VDecodingParser(stream, hasFileHeader, kImageKindWmf) {}
  VPictData* ReadPictData() override { return nullptr; }
  VEmfData* ReadEmfData() override;
};

class VDxfParser : public VFormatParser {
 public:
  using VFormatParser::VFormatParser;
};

class VEpsfParser : public VFormatParser {
 public:
  using VFormatParser::VFormatParser;
};

class VBmpParser : public VDecodingParser {
 public:
  VBmpParser(VStream* stream, bool hasFileHeader) : VDecodingParser(stream, hasFileHeader, kImageKindBmp) {}
};

class VGifParser : public VDecodingParser {
 public:
  VGifParser(VStream* stream, bool hasFileHeader) : VDecodingParser(stream, hasFileHeader, kImageKindGif) {}
};

class VPcxParser : public VDecodingParser {
 public:
  VPcxParser(VStream* stream, bool hasFileHeader) : VDecodingParser(stream, hasFileHeader, kImageKindPcx) {}
};

class VJpegParser : public VDecodingParser {
 public:
  VJpegParser(VStream* stream, bool hasFileHeader) : VDecodingParser(stream, hasFileHeader, kImageKindJpeg) {}
};

class VTiffParser : public VDecodingParser {
 public:
  VTiffParser(VStream* stream, bool hasFileHeader) : VDecodingParser(stream, hasFileHeader, kImageKindTiff) {}
};

class VPixelParser : public VFormatParser {
 public:
  using VFormatParser::VFormatParser;
};

// A new reader of the kind's class (PICT and PICT in a QuickTime handle both give VPictParser);
// null for a kind without reader.
VImageParser* CreateImageParser(int32_t imageKind, VStream* stream, bool hasFileHeader);
