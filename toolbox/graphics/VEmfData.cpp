/*
 * Holds an enhanced metafile and moves it between raw bytes, picture files, streams, hexadecimal
 * text and the older Windows metafile format. The handle lives in fData, and fOwnsData records
 * whether it belongs to this object. Each method that loads new content calls ReleaseData first,
 * so a failed load leaves the object empty rather than with its former picture. The writing
 * methods ask GDI for the size of the metafile's bytes, then fetch them into a temporary buffer.
 */
#include "toolbox/graphics/VEmfData.h"

#include <cmath>
#include <memory>
#include <vector>

#include "toolbox/graphics/GraphicsCodes.h"
#include "toolbox/values/PictureFormats.h"
#include "toolbox/graphics/PictureImport.h"
#include "toolbox/streams/VFile.h"
#include "toolbox/graphics/VImageParser.h"
#include "toolbox/streams/VPtrStream.h"
#include "platform/host/HostDeviceContext.h"
#include "platform/host/HostMetafile.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/values/VMemoryMgr.h"
#include "toolbox/graphics/VPictData.h"
#include "toolbox/values/VStream.h"

VEmfData::VEmfData(HENHMETAFILE metafile, bool owns) {
  fData = metafile;
  fOwnsData = owns ? 1 : 0;
}

VEmfData::VEmfData(const void* bytes, int32_t size) { SetFromBytes(bytes, size); }

// The metafile itself is duplicated, so the copy owns its handle even where the other object
// merely borrows one.
VEmfData::VEmfData(const VEmfData& other) : VImageData() {
  if (other.GetMetafile()) {
    fData = CopyEnhMetaFileA(other.GetMetafile(), nullptr);
    fOwnsData = fData ? 1 : 0;
  }
}

VEmfData::VEmfData(const VImageData& source) { ConvertFrom(source); }

VEmfData::VEmfData(VFile& file) { LoadFromFile(file); }

VEmfData::~VEmfData() { ReleaseData(); }

VEmfData* VEmfData::Clone() const { return new VEmfData(*this); }

int32_t VEmfData::GetImageKind() const { return kImageKindEmf; }

void VEmfData::FreeData(void* data) { DeleteEnhMetaFile(static_cast<HENHMETAFILE>(data)); }

// The frame, in hundredths of a millimetre, measured in pixels of the screen.
void VEmfData::GetSize(int32_t* width, int32_t* height) const {
  *width = *height = 0;
  ENHMETAHEADER header{};
  if (!GetMetafile() || GetEnhMetaFileHeader(GetMetafile(), sizeof(header), &header) == 0) return;
  HDC screen = ::GetDC(nullptr);
  if (!screen) return;
  // HORZSIZE and VERTSIZE are in millimetres; times 100 they match the frame's unit. On a screen
  // 1920 pixels and 480 mm wide, a frame 2540 wide gives 1920 * 2540 / 48000 = 101.6, rounded up
  // to 102.
  double horzRes = GetDeviceCaps(screen, HORZRES), horzSize = GetDeviceCaps(screen, HORZSIZE) * 100.0;
  double vertRes = GetDeviceCaps(screen, VERTRES), vertSize = GetDeviceCaps(screen, VERTSIZE) * 100.0;
  ReleaseDC(nullptr, screen);
  if (horzSize <= 0 || vertSize <= 0) return;
  // Multiplied before dividing: a frame of a whole number of pixels must not come out a hair above
  // it, which the ceiling would turn into one pixel more.
  *width = int32_t(std::ceil(horzRes * (double(header.rclFrame.right) - header.rclFrame.left) / horzSize));
  *height = int32_t(std::ceil(vertRes * (double(header.rclFrame.bottom) - header.rclFrame.top) / vertSize));
}

int32_t VEmfData::GetWidth() const {
  int32_t width = 0;
  int32_t height = 0;
  GetSize(&width, &height);
  return width;
}

int32_t VEmfData::GetHeight() const {
  int32_t width = 0;
  int32_t height = 0;
  GetSize(&width, &height);
  return height;
}

// GDI builds the metafile from its own copy of the bytes, so the caller may free them afterwards.
// A size of 0 or less, or null bytes, leaves the object empty.
void VEmfData::SetFromBytes(const void* bytes, int32_t size) {
  ReleaseData();
  if (size > 0 && bytes) fData = SetEnhMetaFileBits(uint32_t(size), static_cast<const uint8_t*>(bytes));
  fOwnsData = 1;
}

// The source must not be this object, whose data is released first. The image kind is checked
// before each cast; a kind other than these two gives false and an empty object.
bool VEmfData::ConvertFrom(const VImageData& source) {
  ReleaseData();
  if (!source.HasData()) return false;
  if (source.GetImageKind() == kImageKindPict)
    fData = VEngine::PictToEmf(static_cast<const VPictData&>(source).GetHandle());
  else if (source.GetImageKind() == kImageKindEmf)
    fData = CopyEnhMetaFileA(static_cast<const VEmfData&>(source).GetMetafile(), nullptr);
  fOwnsData = fData ? 1 : 0;
  return fData != nullptr;
}

// The file's type picks the parser, which reads from a copy of the whole file in memory. An
// unknown type, a failed read or a parser that does not open leaves the object empty.
void VEmfData::LoadFromFile(VFile& file) {
  ReleaseData();
  int32_t kind = PictureFormatOfType(file.GetFileType());
  std::vector<uint8_t> bytes;
  if (kind == 0 || !ReadWholeFile(file, &bytes)) return;
  VPtrStream stream(bytes.data(), int32_t(bytes.size()));
  std::unique_ptr<VImageParser> parser(CreateImageParser(kind, &stream, true));
  if (!parser || parser->Open() != 0) return;
  std::unique_ptr<VEmfData> read(parser->ReadEmfData());
  parser->Close();
  if (!read) return;
  // Taken out of the temporary object, whose destructor would otherwise release the metafile now
  // held here.
  fData = read->DetachData();
  fOwnsData = fData ? 1 : 0;
}

int32_t VEmfData::GetDataSize() const {
  // With no buffer the call just reports how many bytes are needed.
  return GetMetafile() ? int32_t(GetEnhMetaFileBits(GetMetafile(), 0, nullptr)) : 0;
}

// An empty object writes nothing, not even a length; WriteToStream, in contrast, writes a size of
// 0.
int32_t VEmfData::WriteHex(VStream& stream) const {
  int32_t size = GetDataSize();
  if (size <= 0) return stream.GetError();
  char* bits = gDefaultMemoryMgr->NewPtr(size);
  if (!bits) return gDefaultMemoryMgr->GetLastError();
  GetEnhMetaFileBits(GetMetafile(), uint32_t(size), reinterpret_cast<uint8_t*>(bits));
  stream.PutHex(bits, size);
  gDefaultMemoryMgr->DisposePtr(bits);
  return stream.GetError();
}

// The order is what WriteKinds puts out, then the size, then the bytes. ReadFromStream begins at
// the size, so the part before it must have been read by then.
int32_t VEmfData::WriteToStream(VStream& stream, int32_t tag) const {
  WriteKinds(stream, tag);
  int32_t size = GetDataSize();
  stream.PutLong(size);
  if (size <= 0) return stream.GetError();
  char* bits = gDefaultMemoryMgr->NewPtr(size);
  if (!bits) return gDefaultMemoryMgr->GetLastError();
  GetEnhMetaFileBits(GetMetafile(), uint32_t(size), reinterpret_cast<uint8_t*>(bits));
  stream.PutData(bits, size);
  gDefaultMemoryMgr->DisposePtr(bits);
  return stream.GetError();
}

int32_t VEmfData::ReadFromStream(VStream& stream, int32_t) {
  ReleaseData();
  fOwnsData = 1;
  int32_t size = stream.GetLong();
  if (stream.GetError() != 0 || size == 0) return stream.GetError();
  // The size comes from the stream itself, so it is checked against the stream before a buffer of
  // that size is requested.
  if (!StreamHolds(stream, size)) return RunOutOfData(stream);
  char* bits = gDefaultMemoryMgr->NewPtr(size);
  if (!bits) return gDefaultMemoryMgr->GetLastError();
  int32_t count = size;
  stream.GetData(bits, &count);
  // After a read error fData stays null, so a partly filled buffer does not become a metafile.
  if (stream.GetError() == 0) fData = SetEnhMetaFileBits(uint32_t(size), reinterpret_cast<uint8_t*>(bits));
  gDefaultMemoryMgr->DisposePtr(bits);
  return stream.GetError();
}

// Converts to the older format in two calls, one for the size and one for the content. Unless the
// second returns exactly the size of the first, bits is emptied and the answer is false, so
// callers do not see partial data.
bool VEmfData::WinMetafileBits(std::vector<uint8_t>* bits) const {
  bits->clear();
  if (!GetMetafile()) return false;
  HDC reference = CreateCompatibleDC(nullptr);
  if (!reference) return false;
  // The conversion works against this context, so its modes are set explicitly beforehand.
  SetGraphicsMode(reference, GM_COMPATIBLE);
  SetStretchBltMode(reference, COLORONCOLOR);
  SetMapMode(reference, MM_TEXT);
  uint32_t size = GetWinMetaFileBits(GetMetafile(), 0, nullptr, MM_ANISOTROPIC, reference);
  bits->resize(size);
  bool made = size > 0 && GetWinMetaFileBits(GetMetafile(), size, bits->data(), MM_ANISOTROPIC, reference) == size;
  DeleteDC(reference);
  if (!made) bits->clear();
  return made;
}

int32_t VEmfData::WriteHexAsWmf(VStream& stream) const {
  std::vector<uint8_t> bits;
  if (!WinMetafileBits(&bits)) return stream.GetError();
  stream.PutHex(bits.data(), int32_t(bits.size()));
  return stream.GetError();
}

void VEmfData::SetFromWinMetafileBits(const void* bits, int32_t size, int32_t xExtent, int32_t yExtent) {
  ReleaseData();
  // In this mapping mode positive extents are hundredths of a millimetre: 2540 means 25.4 mm. The
  // null context passed below makes the screen the reference device.
  METAFILEPICT picture{MM_ANISOTROPIC, xExtent, yExtent, nullptr};
  if (bits && size > 0)
    fData = SetWinMetaFileBits(uint32_t(size), static_cast<const uint8_t*>(bits), nullptr, &picture);
  fOwnsData = 1;
}
