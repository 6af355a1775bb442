/*
 * Checks the QuickTime version, moves pictures and data between the two kinds of handle, and draws
 * the QuickTime images inside PICTs. Imports and exports work on copies, with the header's byte
 * order swapped on the copy, so the caller's picture keeps its own. StartQuickTime stores the
 * version the operations test; while it is 0 they refuse. For drawing, an image opcode's bytes are
 * wrapped into a small PICT of their own, in which the compressed image is then located, decoded
 * and painted.
 */
#include "toolbox/graphics/QuickTimeBridge.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/host/HostBitmaps.h"
#include "platform/host/HostDeviceContext.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/graphics/GraphicsCodes.h"
#include "toolbox/graphics/GraphicsState.h"
#include "toolbox/graphics/QuickTimeCalls.h"
#include "toolbox/graphics/VPictData.h"
#include "toolbox/graphics/VQTimeData.h"
#include "toolbox/streams/VFile.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/VString.h"

namespace {

int32_t& QuickTimeVersion() { return CurrentGraphicsState().started.quickTimeVersion; }

constexpr int32_t kPathBytes = 256;
constexpr int32_t kDiscardPiece = 128;
constexpr int32_t kCopyPiece = 32767;

// The PICT built around a QuickTime image opcode: where its parts lie.
enum : int32_t {
  // The offsets are fixed because all that precedes the image has a fixed length: size word and
  // frame take bytes 0 to 9, the version 10 to 13, the header opcode with its 24 bytes 14 to 39,
  // the highlight opcode 40, the clip 42 to 53, then the image's opcode at 54 and its length at
  // 56.
  kHeaderOpcodeAt = 14,
  kHeaderSourceRectAt = 12,  // inside the 24 header bytes
  kClipAt = 42,
  kImageOpcodeAt = 54,
  kImageLengthAt = 56,
  kImageDataAt = 60,
  kMatrixAt = 62,
  kImageRestAt = 98,
  // 60 bytes stand before the opcode's data and 4 after it.
  kBuiltExtra = 64,         // the PICT's bytes besides the opcode's data
  kImageFixedData = 38,     // the version word and the matrix before the rest
};

// After the matrix, the compressed image's fields: matte size and rectangle, mode, source
// rectangle, accuracy, mask size, then the matte, the mask and the image description.
enum : int32_t {
  // From 98 on: matte size 4 bytes, rectangle 8, mode 2, source rectangle 8 and accuracy 4, which
  // puts the mask size at 124 and the first variable part at 128.
  kMatteSizeAt = 98,
  kMaskSizeAt = 124,
  kMatteDataAt = 128,
  kDescriptionCodecAt = 4,
  kDescriptionSizeAt = 44,
  kDescriptionMinimum = 86,
};

// Writes the high byte first whatever the host's byte order, as a PICT needs it.
void PutWord(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v >> 8);
  p[1] = uint8_t(v);
}

void PutLong(uint8_t* p, uint32_t v) {
  PutWord(p, uint16_t(v >> 16));
  PutWord(p + 2, uint16_t(v));
}

uint32_t GetLong(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

void PutRect(uint8_t* p, const TbRect& r) {
  PutWord(p, uint16_t(r.top));
  PutWord(p + 2, uint16_t(r.left));
  PutWord(p + 4, uint16_t(r.bottom));
  PutWord(p + 6, uint16_t(r.right));
}

// A copy of the handle's bytes into the target (resized) or into a new handle; null on failure.
TbHandle CopyInto(const void* bytes, int32_t size, TbHandle target) {
  // When the target cannot be resized, a new handle is answered and the target remains the
  // caller's, so a caller must compare the result with the target it gave.
  if (target) {
    TbSetHandleSize(target, size);
    if (TbMemError() == 0 && TbGetHandleSize(target) == size) {
      // The target is dereferenced only after resizing, since that may move its block.
      std::memcpy(*target, bytes, size_t(size));
      return target;
    }
  }
  TbHandle made = TbNewHandle(size);
  if (made) std::memcpy(*made, bytes, size_t(size));
  return made;
}

// Skips by reading into a scratch buffer: a count of 300 goes as 128, 128 and 44. It ends early
// when the reader runs out or a read fails.
void Discard(TbPictDataReader* reader, int32_t count) {
  uint8_t piece[kDiscardPiece];
  while (count > 0 && reader->remaining > 0) {
    int32_t n = std::min({count, kDiscardPiece, reader->remaining});
    if (!reader->read(reader, piece, n)) return;
    count -= n;
  }
}

}  // namespace

void StartQuickTime() {
  QuickTimeVersion() = QTBridgeStart();
  if (QuickTimeVersion() == 0) TbSetQuickTimeDrawProc(nullptr);
}

void StopQuickTime() {
  // Only a start that gave a version is undone; zeroing the version then makes a second stop do
  // nothing.
  if (QuickTimeVersion() != 0) QTBridgeStop();
  QuickTimeVersion() = 0;
}

int32_t GetQuickTimeVersion() { return QuickTimeVersion(); }

TbHandle QuickTimeHandleFromPictBytes(const void* bytes, int32_t size) {
  TbHandle h = bytes && size > 0 ? CopyInto(bytes, size, nullptr) : nullptr;
  if (h) SwapPictHeader(*h, size);
  return h;
}

TbHandle QuickTimeHandleFromPict(TbHandle picture) {
  if (!picture || !*picture) return nullptr;
  // Locked because allocating the copy could move the block being copied.
  HandleStateSaver locked(picture);
  return QuickTimeHandleFromPictBytes(*picture, TbGetHandleSize(picture));
}

TbHandle PictHandleFromQuickTime(TbHandle quickTimePicture, TbHandle target) {
  if (!quickTimePicture || !*quickTimePicture) return nullptr;
  int32_t size = TbGetHandleSize(quickTimePicture);
  TbHandle result = CopyInto(*quickTimePicture, size, target);
  if (result) SwapPictHeader(*result, size);
  // The QuickTime handle is consumed even when the copy failed, so callers must not dispose of it
  // after this call.
  TbDisposeHandle(quickTimePicture);
  return result;
}

TbHandle HandleFromQuickTimeData(TbHandle quickTimeData, TbHandle target) {
  // Without data the answer is the target itself, which may be null.
  if (!quickTimeData || !*quickTimeData) return target;
  int32_t size = TbGetHandleSize(quickTimeData);
  TbHandle result = target;  // a target that cannot take the data is answered untouched
  if (!target) {
    result = CopyInto(*quickTimeData, size, nullptr);
  } else {
    TbSetHandleSize(target, size);
    if (TbMemError() == 0 && TbGetHandleSize(target) == size) std::memcpy(*target, *quickTimeData, size_t(size));
  }
  TbDisposeHandle(quickTimeData);
  return result;
}

TbHandle QuickTimeHandleFromData(TbHandle data, TbHandle target, bool dispose) {
  if (!data || !*data) return nullptr;
  TbHandle result;
  {
    // The inner scope ends the saver's life before the handle may be disposed of below.
    HandleStateSaver locked(data);
    result = CopyInto(*data, TbGetHandleSize(data), target);
  }
  if (dispose) TbDisposeHandle(data);
  return result;
}

TbHandle PictureFromFileThroughQuickTime(VFile& file, int32_t* error) {
  *error = kPictureUnreadable;
  if (QuickTimeVersion() == 0) return nullptr;
  std::string path = file.GetNativePath();
  TbHandle picture = QTPictureFromFile(path.c_str(), error);
  if (!picture) return nullptr;
  TbHandle moved = PictHandleFromQuickTime(picture, nullptr);
  // The import itself succeeded here, so a null result is reported as a lack of memory, replacing
  // the code the import left.
  if (!moved) *error = kPictureNoMemory;
  return moved;
}

TbHandle PictureFromAnyHandle(TbHandle data) {
  if (QuickTimeVersion() < kQuickTime4) return nullptr;
  // The caller's data is neither changed nor disposed of; the import reads a copy, which is
  // released whether or not a picture came out.
  TbHandle copy = QuickTimeHandleFromData(data, nullptr, false);
  if (!copy) return nullptr;
  TbHandle picture = QTPictureFromDataHandle(copy);
  TbDisposeHandle(copy);
  return picture ? PictHandleFromQuickTime(picture, nullptr) : nullptr;
}

TbHandle ConvertPictureFormat(TbHandle picture, TbTypeCode fileType) {
  if (QuickTimeVersion() < kQuickTime4) return nullptr;
  TbHandle copy = QuickTimeHandleFromPict(picture);
  if (!copy) return nullptr;
  TbHandle converted = QTConvertPicture(copy, fileType);
  TbDisposeHandle(copy);
  // HandleFromQuickTimeData disposes of the converted handle, so none is left over here.
  return converted ? HandleFromQuickTimeData(converted, nullptr) : nullptr;
}

int16_t ExportPictureToFile(VFile& file, TbHandle picture, TbTypeCode fileType, bool settings, bool dialog,
                            VFile** chosen) {
  if (chosen) *chosen = nullptr;
  if (QuickTimeVersion() < kQuickTime4) return kQTInvalidComponentID;
  char path[kPathBytes] = {0};
  std::string native = file.GetNativePath();
  // Copies at most 255 characters; the zeroed buffer keeps the terminator for a longer path.
  std::strncpy(path, native.c_str(), sizeof path - 1);
  TbHandle copy = QuickTimeHandleFromPict(picture);
  // A null picture gives no copy either and is therefore answered with the memory error too.
  if (!copy) return kQTMemFullErr;
  // An empty path is how QTExportPicture is asked for the dialog. It answers that as cancelled, so
  // chosen then stays null.
  if (dialog) path[0] = 0;
  int16_t error = QTExportPicture(path, sizeof path, copy, fileType, settings);
  TbDisposeHandle(copy);
  if (dialog && error == kQTNoErr && path[0] && chosen)
    *chosen = new VFile(path, kCharSetAnsi, TbFourCC("????"), 0, 0);
  return error;
}

bool RequestCompressionSettings(QTSpatialSettings* settings) {
  return QuickTimeVersion() != 0 && QTRequestImageSettings(settings);
}

// The client library has no codec of QuickTime's standard compression to compress with.
int16_t CompressPictureValue(const VQTimeData&, VQTimeData&, const QTSpatialSettings&) {
  return QuickTimeVersion() == 0 ? kQTInvalidComponentID : kQTNoCodecErr;
}

TbHandle NewEmptyQuickTimePicture() { return QTNewEmptyPicture(); }

VFile* ChooseImageFileWithPreview() {
  char path[kPathBytes] = {0};
  if (QuickTimeVersion() == 0 || !QTChooseImageFile(path, sizeof path)) return nullptr;
  return new VFile(path, kCharSetAnsi, TbFourCC("????"), 0, 0);
}

// QuickTime 3 described only the PICT importer's export types; the client library here is of a
// later version, so every component describes itself.
VArrayListPtrOf<VQT_IEComponentInfo*>* ListImportExportComponents(TbTypeCode componentType) {
  auto* list = new VArrayListPtrOf<VQT_IEComponentInfo*>;
  // An older version gives an empty list, not null, so the caller can walk and delete the result
  // in every case.
  if (QuickTimeVersion() < kQuickTime4) return list;
  for (int32_t i = 0, n = QTCountComponents(componentType); i < n; ++i) {
    QTComponentDescription d;
    // An index without a description is passed over, so the list may be shorter than the count.
    if (!QTGetComponent(componentType, i, &d)) continue;
    auto* item = new VQT_IEComponentInfo;
    item->fType = d.type;
    item->fSubtype = d.subtype;
    item->fName.FromCString(d.name, kCharSetAnsi);
    item->fInfo.FromCString(d.info, kCharSetAnsi);
    item->fFileType = d.fileType;
    item->fCreator = d.creator;
    item->fExtension = d.extension;
    list->Add(item);
  }
  return list;
}

void DrawQuickTimePictOpcode(HDC dc, TbPictDataReader* reader, const TbRect& frame, const uint8_t header[24],
                             const RECT& destination, uint16_t opcode) {
  uint8_t lengthBytes[4];
  if (!reader || reader->remaining < 4 || !reader->read(reader, lengthBytes, 4)) return;
  uint32_t n = GetLong(lengthBytes);
  // The length comes from the picture: one shorter than the fixed part or longer than what is
  // left is stepped over as far as the picture goes.
  if (n < uint32_t(kImageFixedData) || n > uint32_t(reader->remaining)) {
    Discard(reader, int32_t(std::min<uint32_t>(n, uint32_t(reader->remaining))));
    return;
  }
  TbHandle picture = TbNewHandle(int32_t(n) + kBuiltExtra);
  if (!picture) {
    // The opcode's bytes are consumed even without memory, so that the picture's next opcode is
    // read from its proper place.
    Discard(reader, int32_t(n));
    return;
  }
  {
    HandleStateSaver locked(picture);
    auto* p = reinterpret_cast<uint8_t*>(*picture);
    // The size word holds just the low 16 bits: n = 70000 makes 70064 bytes, stored as 4528.
    PutWord(p, uint16_t(n + kBuiltExtra));
    // The picture's frame has the destination's size, moved to 0, 0, while the source rectangle
    // and the clip below use the frame that was passed in.
    PutRect(p + 2, TbRect{0, 0, int16_t(destination.bottom - destination.top),
                          int16_t(destination.right - destination.left)});
    PutWord(p + 10, kPictOpVersion);
    PutWord(p + 12, kPictVersion2);
    PutWord(p + kHeaderOpcodeAt, kPictOpHeader);
    std::memcpy(p + kHeaderOpcodeAt + 2, header, 24);
    // Has to follow the copy of the header, because it overwrites the source rectangle inside
    // those 24 bytes.
    PutRect(p + kHeaderOpcodeAt + 2 + kHeaderSourceRectAt, frame);
    PutWord(p + 40, kPictOpDefaultHilite);
    PutWord(p + kClipAt, kPictOpClipRegion);
    // A rectangular region is 10 bytes long: this size word and the 8 bytes of the rectangle.
    PutWord(p + kClipAt + 2, 10);
    PutRect(p + kClipAt + 4, frame);
    PutWord(p + kImageOpcodeAt, opcode);
    PutLong(p + kImageLengthAt, n);
    // The reader moves forward only, so the version word, the matrix and the rest must be read in
    // this order; the first failure stops the reading.
    bool read = reader->read(reader, p + kImageDataAt, 2) && reader->read(reader, p + kMatrixAt, 36);
    // With n = 70038, 70000 bytes remain and come in pieces of 32767, 32767 and 4466.
    for (int32_t at = kImageRestAt, left = int32_t(n) - kImageFixedData; read && left > 0;) {
      int32_t piece = std::min(left, kCopyPiece);
      read = reader->read(reader, p + at, piece);
      at += piece;
      left -= piece;
    }
    // The end opcode follows the data at 60 + n: for n = 100 it fills bytes 160 to 163 of a
    // 164-byte picture. As a long its upper word is zero, which a version 2 PICT reads as no
    // operation.
    PutLong(p + kImageRestAt + int32_t(n) - kImageFixedData, uint32_t(kPictOpEnd));
    if (!read) {
      TbDisposeHandle(picture);
      return;
    }
  }
  // Draws only the compressed opcode, 0x8200; with another opcode the data has been consumed and
  // nothing is painted.
  DrawQuickTimePictureAsDib(dc, picture, destination);
  TbDisposeHandle(picture);
}

namespace {

// The compressed image of a built picture (opcode 0x8200): its codec and its data; false when the
// picture holds none whose parts lie inside it.
bool CompressedImage(const uint8_t* p, int32_t size, TbTypeCode* codec, const uint8_t** data,
                            int32_t* dataSize) {
  // The size test comes first, since the opcode and the two lengths are read from the first 128
  // bytes.
  if (size < kMatteDataAt || ((p[kImageOpcodeAt] << 8) | p[kImageOpcodeAt + 1]) != kPictOpQuickTimeCompressed)
    return false;
  // Summed in 64 bits, because two 32-bit lengths from the picture could wrap round. With no matte
  // and no mask the description starts at 128, and the picture must have at least 214 bytes.
  int64_t description = int64_t(kMatteDataAt) + GetLong(p + kMatteSizeAt) + GetLong(p + kMaskSizeAt);
  if (description + kDescriptionMinimum > size) return false;
  const uint8_t* d = p + description;
  // The description's first long is its own length, and the image data follows it. A length under
  // 86 would place the data inside the description's fixed fields and is refused.
  int64_t start = description + GetLong(d);
  int64_t length = GetLong(d + kDescriptionSizeAt);
  if (start < description + kDescriptionMinimum || start + length > size || length <= 0) return false;
  *codec = GetLong(d + kDescriptionCodecAt);
  *data = p + start;
  *dataSize = int32_t(length);
  return true;
}

}  // namespace

void DrawQuickTimePictureAsDib(HDC dc, TbHandle picture, const RECT& destination) {
  if (!dc || !picture || !*picture) return;
  // The data pointer found below points into this block, so the block must stay in place until the
  // image is decoded.
  HandleStateSaver locked(picture);
  TbTypeCode codec = 0;
  const uint8_t* data = nullptr;
  int32_t size = 0;
  if (!CompressedImage(reinterpret_cast<const uint8_t*>(*picture), TbGetHandleSize(picture), &codec, &data, &size))
    return;
  int32_t width = 0, height = 0;
  uint32_t* pixels = QTDecompressImage(data, size, codec, &width, &height);
  if (!pixels) return;
  BITMAPINFO info{};
  // The negative height tells GDI that the rows run from the top down, as the decoder delivers
  // them.
  info.bmiHeader = BITMAPINFOHEADER{40, width, -height, 1, 32, BI_RGB, uint32_t(width * height * 4), 0, 0, 0, 0};
  int32_t w = destination.right - destination.left, h = destination.bottom - destination.top;
  if (w == width && h == height) {
    SetDIBitsToDevice(dc, destination.left, destination.top, uint32_t(width), uint32_t(height), 0, 0, 0,
                      uint32_t(height), pixels, &info, DIB_RGB_COLORS);
  } else {
    // This mode drops surplus rows and columns when shrinking instead of combining their bits; the
    // context's previous mode is put back after the drawing.
    int previous = SetStretchBltMode(dc, COLORONCOLOR);
    StretchDIBits(dc, destination.left, destination.top, w, h, 0, 0, width, height, pixels, &info, DIB_RGB_COLORS,
                  SRCCOPY);
    SetStretchBltMode(dc, previous);
  }
  // The pixels are the library's buffer, so they go back through it, and only once GDI has drawn
  // from them.
  QTDisposePixels(pixels);
}
