/*
 * Holds a PICT in one handle and fills it from raw bytes, another picture value, a file,
 * hexadecimal text or a stream. The routes that load a new picture drop the cached rendering,
 * since it was drawn from the old one. Inside the value the header is in host order, so width and
 * height are read from it directly; the stream and hex writers turn it around only for the moment
 * of writing. Loading a file tries QuickTime first and then an image parser, whose result is moved
 * into this value.
 */
#include "toolbox/graphics/VPictData.h"

#include <cstring>
#include <memory>
#include <vector>

#include "toolbox/values/ByteSwap.h"
#include "toolbox/graphics/GraphicsCodes.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/PictureFormats.h"
#include "toolbox/graphics/PictSearches.h"
#include "toolbox/graphics/PictureImport.h"
#include "toolbox/graphics/QuickTimeBridge.h"
#include "toolbox/graphics/QuickTimeCalls.h"
#include "toolbox/graphics/PictureConversions.h"

#include "toolbox/graphics/VEmfData.h"
#include "toolbox/streams/VHandleStream.h"
#include "toolbox/streams/VFile.h"
#include "toolbox/graphics/VImageParser.h"
#include "toolbox/streams/VPtrStream.h"
#include "toolbox/values/VStream.h"

namespace {

// A handle holding a copy of the bytes, or null.
TbHandle HandleWithBytes(const void* bytes, int32_t size) {
  // A negative size is taken as zero, so the result is then an empty handle rather than null.
  TbHandle h = TbNewHandle(size < 0 ? 0 : size);
  if (h && size > 0) std::memcpy(*h, bytes, size_t(size));
  return h;
}

int32_t HexDigit(uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The next character of hexadecimal text, line ends skipped; false at the end of the text.
bool NextHexChar(VStream& stream, uint8_t* c) {
  do {
    if (stream.GetByteInto(c) != 0) return false;
  } while (*c == '\n' || *c == '\r');
  return true;
}

}  // namespace

// Swapping is its own inverse, so the writers call this twice to put the header back. Only whole
// words are turned: 7 bytes give 3 words and the last byte stays as it is.
void SwapPictHeader(void* bytes, int32_t size) {
  int32_t words = size / 2;
  SwapWordsInPlace(bytes, words < 5 ? words : 5);
}

VPictData::VPictData(const void* bytes, int32_t size) { SetFromBytes(bytes, size); }

VPictData::VPictData(TbHandle picture, bool owns) {
  fData = picture;
  fOwnsData = owns ? 1 : 0;
}

// TbHandToHand replaces the handle in the local variable with a duplicate. The variable is stored
// only when that succeeds, because until then it still names the other value's handle; on failure
// the new value stays empty.
VPictData::VPictData(const VPictData& other) : VImageData() {
  TbHandle copy = other.GetHandle();
  if (copy && TbHandToHand(&copy) == 0) {
    fData = copy;
    fOwnsData = 1;
  }
}

VPictData::VPictData(const VImageData& source) { ConvertFrom(source); }

VPictData::VPictData(VFile& file) { LoadFromFile(file); }

// FreeData is virtual, so the release has to happen here: once the base destructor runs, a call to
// it no longer reaches this class.
VPictData::~VPictData() {
  ReleaseData();
  DropCache();
}

VPictData* VPictData::Clone() const { return new VPictData(*this); }

int32_t VPictData::GetImageKind() const { return kImageKindPict; }

// The indexes count 16-bit header words: 1 top, 2 left, 3 bottom, 4 right. The subtraction is done
// in 32 bits, so a frame from -20000 to 20000 gives 40000 instead of wrapping.
int32_t VPictData::FrameExtent(int32_t lowWord, int32_t highWord) const {
  TbHandle h = GetHandle();
  if (!h || !*h || TbGetHandleSize(h) < kPictHeaderSize) return 0;
  int16_t words[5];
  std::memcpy(words, *h, sizeof(words));
  return int32_t(words[highWord]) - words[lowWord];
}

int32_t VPictData::GetWidth() const { return FrameExtent(2, 4); }

int32_t VPictData::GetHeight() const { return FrameExtent(1, 3); }

void VPictData::FreeData(void* data) { TbDisposeHandle(static_cast<TbHandle>(data)); }

void VPictData::DropCache() {
  delete fCachedEmf;
  fCachedEmf = nullptr;
}

void VPictData::SetCachedEmf(VEmfData* rendering) {
  // Setting the rendering already held must do nothing, or DropCache would delete the object that
  // is about to be kept.
  if (rendering == fCachedEmf) return;
  DropCache();
  fCachedEmf = rendering;
}

void VPictData::AttachData(void* data, bool owns) {
  DropCache();
  VImageData::AttachData(data, owns);
}

// The bytes are copied as they stand, without the header swap of ReadFromStream, so their header
// must already be in host order.
void VPictData::SetFromBytes(const void* bytes, int32_t size) {
  ReleaseData();
  DropCache();
  fData = HandleWithBytes(bytes, size);
  fOwnsData = 1;
}

// The image kind decides which cast is valid. A source of a kind other than PICT or metafile gives
// false, and the value is then left empty because the old picture was released first.
bool VPictData::ConvertFrom(const VImageData& source) {
  ReleaseData();
  DropCache();
  if (!source.HasData()) return false;
  if (source.GetImageKind() == kImageKindPict) {
    TbHandle copy = static_cast<const VPictData&>(source).GetHandle();
    if (copy && TbHandToHand(&copy) == 0) {
      fData = copy;
      fOwnsData = 1;
    }
  } else if (source.GetImageKind() == kImageKindEmf) {
    fData = PictFromEmf(static_cast<const VEmfData&>(source));
    fOwnsData = fData ? 1 : 0;
  }
  return fData != nullptr;
}

// QuickTime reads the file first; what it gives nothing for goes to the reader of the kind its
// file type gives, or (files here have no types of their own but those their names give) the kind
// its contents announce, behind a PICT file's 512-byte header.
void VPictData::LoadFromFile(VFile& file) {
  ReleaseData();
  DropCache();
  int32_t error = kPictureDone;
  if (TbHandle picture = PictureFromFileThroughQuickTime(file, &error)) {
    SetError(error);
    fData = picture;
    fOwnsData = 1;
    return;
  }
  // QuickTime's error is kept for now: the returns below for an unknown kind or a failed parser
  // leave it as the result, and only a finished read resets it.
  SetError(error);
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(file, &bytes)) {
    SetError(kPictureUnreadable);
    return;
  }
  int32_t kind = PictureFormatOfType(file.GetFileType());
  if (kind == 0) kind = ImageKindFromContent(bytes.data(), int32_t(bytes.size()));
  if (kind == 0) return;
  // The stream is given the buffer's own pointer, so the buffer is declared first and outlives
  // both stream and parser.
  VPtrStream stream(bytes.data(), int32_t(bytes.size()));
  std::unique_ptr<VImageParser> parser(CreateImageParser(kind, &stream, true));
  if (!parser || parser->Open() != 0) return;
  std::unique_ptr<VPictData> read(parser->ReadPictData());
  parser->Close();
  if (!read) return;
  SetError(kPictureDone);
  // The handle is taken out of the temporary value before that value is destroyed at the end of
  // the function, and this value becomes its owner.
  fData = read->DetachData();
  fOwnsData = fData ? 1 : 0;
}

int32_t VPictData::GetDataSize() const {
  TbHandle h = GetHandle();
  return h ? TbGetHandleSize(h) : 0;
}

int32_t VPictData::WriteHex(VStream& stream) const {
  TbHandle h = GetHandle();
  if (!h || !*h) return stream.GetError();
  HandleStateSaver saver(h);
  int32_t size = TbGetHandleSize(h);
  // The header is turned in the live handle, although the method is const. The second swap must
  // follow on every path, or the picture in memory would keep a big-endian header and report wrong
  // extents.
  SwapPictHeader(*h, size);
  stream.PutHex(*h, size);
  SwapPictHeader(*h, size);
  return stream.GetError();
}

// A character that is not a hexadecimal digit ends the reading with error 600 and no picture,
// rather than giving a byte that means nothing.
int32_t VPictData::ReadHex(VStream& stream, uint8_t terminator, int32_t swap) {
  ReleaseData();
  DropCache();
  TbHandle h = TbNewHandle(kPictHeaderSize);
  if (!h) {
    SetError(kPictureNoMemory);
    return kPictureNoMemory;
  }
  fData = h;
  fOwnsData = 1;
  int32_t result = 0;
  int32_t written = 0;
  {
    VHandleStream out(&h);
    out.OpenWriting();
    uint8_t high = 0;
    uint8_t low = 0;
    // The terminator is looked for only where a byte would start. In second place it counts as a
    // digit, and fails if it is not one.
    while (NextHexChar(stream, &high) && high != terminator) {
      // A single digit left at the end of the text is dropped without an error.
      if (!NextHexChar(stream, &low)) break;
      int32_t a = HexDigit(high);
      int32_t b = HexDigit(low);
      if (a < 0 || b < 0) {
        result = kPictureUnreadable;
        break;
      }
      // The first digit gives the upper four bits: "1f" becomes 1 * 16 + 15 = 31.
      if (out.PutByteChecked(uint8_t((a << 4) | b)) != 0) {
        result = kPictureNoMemory;
        break;
      }
      ++written;
    }
    out.CloseWriting(true);
  }
  // The handle started at header size, so it is cut to the bytes really decoded; after 3 bytes it
  // would otherwise keep 7 that were never in the text.
  TbSetHandleSize(h, written);
  if (result != 0) {
    ReleaseData();
    SetError(result);
    return result;
  }
  // Only the value 1 asks for the swap; with another value the header stays in the order the text
  // had.
  if (swap == 1) SwapPictHeader(*h, TbGetHandleSize(h));
  return 0;
}

int32_t VPictData::WriteToStream(VStream& stream, int32_t tag) const {
  WriteKinds(stream, tag);
  TbHandle h = GetHandle();
  int32_t size = (h && *h) ? TbGetHandleSize(h) : 0;
  // The size is written even without a picture, as 0, so that a reader finds it in the same place.
  stream.PutLong(size);
  if (size > 0) {
    HandleStateSaver saver(h);
    SwapPictHeader(*h, size);
    stream.PutData(*h, size);
    SwapPictHeader(*h, size);
  }
  return stream.GetError();
}

// Reading starts at the size, so whatever WriteKinds put before it must already have been
// consumed. If the size cannot be read, the old picture and its rendering are left untouched.
int32_t VPictData::ReadFromStream(VStream& stream, int32_t) {
  int32_t size = stream.GetLong();
  if (stream.GetError() != 0) return stream.GetError();
  DropCache();
  // A borrowed handle is let go here, because the code below resizes and overwrites the handle it
  // finds.
  if (!fOwnsData) fData = nullptr;
  // The size comes from the stream, so it is checked against what the stream holds before memory
  // is set aside for it.
  if (!StreamHolds(stream, size)) return RunOutOfData(stream);
  TbHandle h = GetHandle();
  if (h) {
    TbSetHandleSize(h, size);
    // The resize gives no result here; asking for the size again shows whether it worked.
    if (TbGetHandleSize(h) < size) return kPictureNoMemory;
  } else {
    h = TbNewHandle(size);
    if (!h) return kPictureNoMemory;
    fData = h;
  }
  fOwnsData = 1;
  HandleStateSaver saver(h);
  int32_t count = size;
  stream.GetData(*h, &count);
  SwapPictHeader(*h, size);
  return stream.GetError();
}

void VPictData::ImportBytes(const void* bytes, int32_t size, int32_t imageKind) {
  ReleaseData();
  DropCache();
  TbTypeCode fileType = FileTypeOfPictureFormat(imageKind);
  if (fileType == 0 || GetQuickTimeVersion() < kQuickTime3) {
    SetError(kPictureUnreadable);
    return;
  }
  int32_t error = kPictureDone;
  TbHandle picture = QTPictureFromBytes(bytes, size, fileType, &error);
  TbHandle moved = picture ? PictHandleFromQuickTime(picture, nullptr) : nullptr;
  // QuickTime delivered a picture but it could not be turned into a handle of ours, which is
  // reported as lack of memory; otherwise the importer's own error stands.
  if (picture && !moved) error = kPictureNoMemory;
  SetError(error);
  fData = moved;
  fOwnsData = moved ? 1 : 0;
}

bool VPictData::HasMarkerComment() const { return PictHandleHasMarkerComment(GetHandle()); }

bool VPictData::HasQuickTimeImage() const { return PictHandleHasQuickTimeImage(GetHandle()); }
