/*
 * Loads the QuickTime client library and translates between its plain pixel buffers and the
 * handles used by the bridge. On import the library decodes the bytes and the pixels are written
 * as a PICT; on export the PICT is played into an offscreen bitmap whose pixels the library
 * encodes. The bound functions are kept in the graphics state, and a null module there makes the
 * import, export and component calls refuse. QTBridgeStart has to come first, and buffers the
 * library handed out must be returned before QTBridgeStop unloads it.
 */
#include "toolbox/graphics/QuickTimeCalls.h"

#include <string>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/host/HostBitmaps.h"
#include "platform/host/HostDrawing.h"
#include "platform/host/HostGdiObjects.h"
#include "platform/host/HostCommandLine.h"
#include "platform/host/HostLibraries.h"
#include "platform/host/HostVersion.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/graphics/GraphicsCodes.h"
#include "toolbox/graphics/GraphicsState.h"
#include "toolbox/graphics/ImageDecoders.h"
#include "toolbox/graphics/PictPlayer.h"
#include "toolbox/graphics/PictureImport.h"
#include "toolbox/graphics/VOffscreenPainter.h"
#include "toolbox/graphics/VPictData.h"
#include "toolbox/values/MemoryHandles.h"

// The library's interface: images cross as pixels, 0x00RRGGBB, rows from the top. Declared as the
// library declares it, by the same name outside any namespace, so that the functions bound from it
// are called through pointers of their own types.
struct QTImageBuffer {
  // Rows follow each other without padding, width * height pixels in all. On import the library
  // supplies the pixels and must get them back; on export they belong to the caller.
  int32_t width;
  int32_t height;
  uint32_t* pixels;
};

namespace {

constexpr const char* kLibraryName = "QTMLClient.dll";
constexpr uint32_t kGestaltQuickTime = TbFourCC("qtim");
// The limit also keeps a file's size within the int32_t it is later cast to.
constexpr int64_t kLargestImageFile = 256 * 1024 * 1024;

QuickTimeLibrary& Library() { return CurrentGraphicsState().started.quickTime; }

template <typename Entry>
bool Bind(Entry* entry, const char* name) {
  *entry = reinterpret_cast<Entry>(GetProcAddress(Library().module, name));
  return *entry != nullptr;
}

bool BindLibrary() {
  Library().module = LoadLibraryA(kLibraryName);
  if (!Library().module) return false;
  // The single & makes all the lookups run even after one has failed. One missing function is
  // enough to unload the library and clear the record, so no half-bound set is ever used.
  bool all = Bind(&Library().initialize, "InitializeQTML") & Bind(&Library().terminate, "TerminateQTML") &
             Bind(&Library().enterMovies, "EnterMovies") & Bind(&Library().exitMovies, "ExitMovies") &
             Bind(&Library().gestalt, "Gestalt") & Bind(&Library().countComponents, "QTCountImageComponents") &
             Bind(&Library().getComponent, "QTGetImageComponent") & Bind(&Library().importImage, "QTImportImage") &
             Bind(&Library().exportImage, "QTExportImage") & Bind(&Library().disposeBuffer, "QTDisposeBuffer");
  if (all) return true;
  FreeLibrary(Library().module);
  Library() = QuickTimeLibrary{};
  return false;
}

// The service switch "-s" as an argument of its own: a "-s" inside the program's path or another
// argument (a folder named "my-server") is no switch.
bool ServiceSwitchGiven() {
  const std::string line = GetCommandLineA();
  for (size_t at = line.find("-s"); at != std::string::npos; at = line.find("-s", at + 2)) {
    const bool starts = at == 0 || line[at - 1] == ' ';
    const bool ends = at + 2 == line.size() || line[at + 2] == ' ';
    // In "tool.exe -s" the match at 9 follows a space and ends the line, so it counts; in
    // "my-server" a letter stands before it. A match at 0 is where the program's name stands, not
    // an argument.
    if (starts && ends && at > 0) return true;
  }
  return false;
}

bool IsWindowsXP() {
  OSVERSIONINFOA version{};
  // GetVersionExA fails unless the structure's size is filled in beforehand.
  version.dwOSVersionInfoSize = sizeof version;
  return GetVersionExA(&version) && version.dwMajorVersion == 5 && version.dwMinorVersion == 1;
}

int32_t ImportError(int16_t error) {
  if (error == kQTNoErr) return kPictureDone;
  return error == kQTMemFullErr ? kPictureNoMemory : kPictureUnreadable;
}

// A QuickTime picture (big-endian header) of decoded pixels.
TbHandle PictureOfPixels(const QTImageBuffer& image, int32_t* error) {
  DecodedImage decoded;
  if (!MakeImage(&decoded, image.width, image.height)) {
    *error = kPictureNoMemory;
    return nullptr;
  }
  // Copies the buffer in one piece, which relies on both sides having unpadded rows of 4-byte
  // pixels.
  std::memcpy(decoded.pixels.data(), image.pixels, decoded.pixels.size() * 4);
  std::unique_ptr<VPictData> pict(PictureFromPixels(decoded));
  // The handle is detached because the picture object is deleted when this function returns.
  TbHandle h = pict ? static_cast<TbHandle>(pict->DetachData()) : nullptr;
  if (!h) {
    *error = kPictureNoMemory;
    return nullptr;
  }
  SwapPictHeader(*h, TbGetHandleSize(h));
  *error = kPictureDone;
  return h;
}

TbHandle ImportBytes(const void* bytes, int32_t size, TbTypeCode fileType, int32_t* error) {
  *error = kPictureUnreadable;
  if (!Library().module || !bytes || size <= 0) return nullptr;
  QTImageBuffer image{0, 0, nullptr};
  int16_t result = Library().importImage(static_cast<const uint8_t*>(bytes), size, fileType, &image);
  *error = ImportError(result);
  TbHandle picture = result == kQTNoErr ? PictureOfPixels(image, error) : nullptr;
  // By now the pixels have been copied into the picture; the buffer is given back after a failed
  // import as well.
  Library().disposeBuffer(image.pixels);
  return picture;
}

// The picture (big-endian header) drawn at its frame's size, as 0x00RRGGBB pixels.
bool PixelsOfPicture(TbHandle picture, std::vector<uint32_t>* pixels, int32_t* width, int32_t* height) {
  if (!picture || !*picture || TbGetHandleSize(picture) < kPictHeaderSize) return false;
  // The header is swapped in a copy, so the caller's handle stays big-endian.
  std::vector<uint8_t> bytes(*picture, *picture + TbGetHandleSize(picture));
  SwapPictHeader(bytes.data(), int32_t(bytes.size()));
  // The frame is top, left, bottom, right: 10, 20, 110, 220 gives a width of 200 and a height of
  // 100.
  int16_t frame[4];
  std::memcpy(frame, bytes.data() + 2, sizeof frame);
  *width = frame[3] - frame[1];
  *height = frame[2] - frame[0];
  // A picture with an empty frame, such as QTNewEmptyPicture makes, cannot be exported;
  // ExportBytes answers it with kQTCodecErr.
  if (*width <= 0 || *height <= 0) return false;
  VOffscreenPainter painter(*width, *height, 32);
  auto* bits = static_cast<const uint8_t*>(painter.GetBits());
  if (!bits) return false;
  RECT all{0, 0, *width, *height};
  // Whatever the picture leaves unpainted is exported as white.
  HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  ::FillRect(painter.GetDC(), &all, white);
  PictPlayer(painter.GetDC(), all).Play(bytes.data(), int32_t(bytes.size()));
  // GDI may still hold drawing calls in a batch; they must be finished before the bits are read
  // directly.
  GdiFlush();
  // Rows are taken as at least 8 pixels long: a picture 5 wide has 32 bytes to a row, not 20.
  int32_t stride = (*width < 8 ? 8 : *width) * 4;
  pixels->resize(size_t(*width) * *height);
  for (int32_t y = 0; y < *height; ++y)
    for (int32_t x = 0; x < *width; ++x) {
      // The bitmap stores blue, green, red and an unused byte: 0x10, 0x20, 0x30 becomes
      // 0x00302010.
      const uint8_t* p = bits + size_t(y) * stride + size_t(x) * 4;
      (*pixels)[size_t(y) * *width + x] = uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }
  return true;
}

// The picture in the file type's format: 0 and the bytes in a new handle, or QuickTime's error.
int16_t ExportBytes(TbHandle picture, TbTypeCode fileType, TbHandle* out) {
  *out = nullptr;
  if (!Library().module) return kQTInvalidComponentID;
  std::vector<uint32_t> pixels;
  int32_t width = 0, height = 0;
  if (!PixelsOfPicture(picture, &pixels, &width, &height)) return kQTCodecErr;
  QTImageBuffer image{width, height, pixels.data()};
  uint8_t* bytes = nullptr;
  int32_t size = 0;
  int16_t result = Library().exportImage(&image, fileType, &bytes, &size);
  if (result == kQTNoErr) {
    *out = TbNewHandle(size);
    if (*out)
      std::memcpy(**out, bytes, size_t(size));
    else
      result = kQTMemFullErr;
  }
  // The encoded bytes are the library's; they are returned to it on success and on failure, after
  // the copy into the handle.
  Library().disposeBuffer(bytes);
  return result;
}

bool ReadFile(const char* path, std::vector<uint8_t>* bytes) {
  FILE* file = std::fopen(path, "rb");
  if (!file) return false;
  bool read = std::fseek(file, 0, SEEK_END) == 0;
  long size = read ? std::ftell(file) : -1;
  // A failed seek or ftell leaves size at -1 and is refused here. An empty file passes, and
  // ImportBytes then rejects its size of 0.
  read = size >= 0 && size <= kLargestImageFile && std::fseek(file, 0, SEEK_SET) == 0;
  if (read) {
    bytes->resize(size_t(size));
    read = std::fread(bytes->data(), 1, bytes->size(), file) == bytes->size();
  }
  std::fclose(file);
  return read;
}

}  // namespace

int32_t QTBridgeStart() {
  // The switch keeps QuickTime out on Windows XP only; on other systems it has no effect.
  if (ServiceSwitchGiven() && IsWindowsXP()) return 0;
  if (!Library().module && !BindLibrary()) return 0;
  int32_t version = 0;
  // The order matters: the library is initialised, then the movie toolbox entered, then the
  // version asked for. The first failure ends the chain with the answer 0.
  if (Library().initialize(0) != 0 || Library().enterMovies() != 0 || Library().gestalt(kGestaltQuickTime, &version) != 0)
    return 0;
  return version;
}

void QTBridgeStop() {
  if (!Library().module) return;
  // Undoes the start in reverse order; clearing the record afterwards leaves no pointers into the
  // unloaded library.
  Library().exitMovies();
  Library().terminate();
  FreeLibrary(Library().module);
  Library() = QuickTimeLibrary{};
}

TbHandle QTPictureFromFile(const char* nativePath, int32_t* error) {
  std::vector<uint8_t> bytes;
  *error = kPictureUnreadable;
  if (!nativePath || !ReadFile(nativePath, &bytes)) return nullptr;
  return ImportBytes(bytes.data(), int32_t(bytes.size()), 0, error);
}

TbHandle QTPictureFromDataHandle(TbHandle data) {
  if (!data || !*data) return nullptr;
  HandleStateSaver locked(data);
  int32_t error = 0;
  return ImportBytes(*data, TbGetHandleSize(data), 0, &error);
}

TbHandle QTPictureFromBytes(const void* bytes, int32_t size, TbTypeCode fileType, int32_t* error) {
  return ImportBytes(bytes, size, fileType, error);
}

TbHandle QTConvertPicture(TbHandle picture, TbTypeCode fileType) {
  TbHandle out = nullptr;
  return ExportBytes(picture, fileType, &out) == kQTNoErr ? out : nullptr;
}

// The settings dialog and the export dialog are QuickTime's: this platform shows neither, so the
// settings stay the exporter's and an empty path is a dialog the user cancelled.
int16_t QTExportPicture(char* path, int32_t pathSize, TbHandle picture, TbTypeCode fileType, bool) {
  // No picture counts as nothing to do: no file is written and no error given.
  if (!picture || !path || pathSize <= 0) return kQTNoErr;
  if (!path[0]) return kQTUserCanceledErr;
  TbHandle bytes = nullptr;
  // The conversion comes before the file is opened, so one that fails leaves an existing file as
  // it was.
  int16_t result = ExportBytes(picture, fileType, &bytes);
  if (result != kQTNoErr) return result;
  FILE* file = std::fopen(path, "wb");
  bool written = file && std::fwrite(*bytes, 1, size_t(TbGetHandleSize(bytes)), file) == size_t(TbGetHandleSize(bytes));
  // Buffered bytes may reach the disk only at fclose, so its failure counts as a failed write.
  if (file && std::fclose(file) != 0) written = false;
  TbDisposeHandle(bytes);
  return written ? kQTNoErr : kQTCodecErr;
}

int16_t QTCompressPictureFile(const char*, const char*, int32_t, TbTypeCode) { return kQTNoCodecErr; }

bool QTRequestImageSettings(void*) { return false; }

bool QTChooseImageFile(char*, int32_t) { return false; }

TbHandle QTNewEmptyPicture() {
  // A version 2 picture of the rectangle 0, 0, 0, 0: header, version, end.
  const uint8_t bytes[] = {0, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x11, 0x02, 0xFF, 0x00, 0xFF};
  // The bytes are already in big-endian order, so no swap follows.
  TbHandle h = TbNewHandle(int32_t(sizeof bytes));
  if (h) std::memcpy(*h, bytes, sizeof bytes);
  return h;
}

int32_t QTCountComponents(TbTypeCode type) { return Library().module ? Library().countComponents(type) : 0; }

bool QTGetComponent(TbTypeCode type, int32_t index, QTComponentDescription* description) {
  return Library().module && Library().getComponent(type, index, description);
}

uint32_t* QTDecompressImage(const void* bytes, int32_t size, TbTypeCode codec, int32_t* width, int32_t* height) {
  // Only JPEG data is decoded; for another codec the null answer makes the caller draw nothing.
  if (!Library().module || codec != kQTCodecJpeg) return nullptr;
  QTImageBuffer image{0, 0, nullptr};
  if (Library().importImage(static_cast<const uint8_t*>(bytes), size, kQTFileTypeJpeg, &image) != kQTNoErr) {
    Library().disposeBuffer(image.pixels);
    return nullptr;
  }
  *width = image.width;
  *height = image.height;
  // The caller now holds the library's buffer and must return it with QTDisposePixels.
  return image.pixels;
}

void QTDisposePixels(uint32_t* pixels) {
  if (Library().module) Library().disposeBuffer(pixels);
}
