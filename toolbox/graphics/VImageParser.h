// VImageParser: the family of per-format picture readers over a stream the caller owns. The
// PICT reader also walks a picture's opcodes, which is how the system asks what a PICT holds
// (VPictParser.h). Formats whose reader does not open the stream answer "not supported".
#pragma once

#include <cstdint>

#include "VObject.h"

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

// What every reader but the PICT one does.
class VFormatParser : public VImageParser {
 public:
  using VImageParser::VImageParser;
  int32_t GetInfo() override { return 0; }
  VPictData* ReadPictData() override { return nullptr; }
  VEmfData* ReadEmfData() override { return nullptr; }
  int32_t Open() override;
  void Close() override {}
};

class VEmfParser : public VFormatParser {
 public:
  using VFormatParser::VFormatParser;
};

class VWmfParser : public VFormatParser {
 public:
  using VFormatParser::VFormatParser;
};

class VDxfParser : public VFormatParser {
 public:
  using VFormatParser::VFormatParser;
};

class VEpsfParser : public VFormatParser {
 public:
  using VFormatParser::VFormatParser;
};

class VBmpParser : public VFormatParser {
 public:
  using VFormatParser::VFormatParser;
};

class VGifParser : public VFormatParser {
 public:
  using VFormatParser::VFormatParser;
};

class VPcxParser : public VFormatParser {
 public:
  using VFormatParser::VFormatParser;
};

class VJpegParser : public VFormatParser {
 public:
  using VFormatParser::VFormatParser;
};

class VTiffParser : public VFormatParser {
 public:
  using VFormatParser::VFormatParser;
};

class VPixelParser : public VFormatParser {
 public:
  using VFormatParser::VFormatParser;
};

// A new reader of the kind's class (PICT and PICT in a QuickTime handle both give VPictParser);
// null for a kind without reader.
VImageParser* CreateImageParser(int32_t imageKind, VStream* stream, bool hasFileHeader);
