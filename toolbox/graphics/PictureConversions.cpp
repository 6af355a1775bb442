/*
 * Converts in both directions by drawing. A PICT is played by PictPlayer into a recording metafile
 * context, while a metafile is played onto an offscreen bitmap whose pixels become the new PICT.
 * WmfFromPict builds on EmfFromPict and passes its out-of-memory flag through.
 */
#include "toolbox/graphics/PictureConversions.h"

#include <cstring>
#include <vector>

#include "toolbox/graphics/GraphicsCodes.h"
#include "platform/host/HostDeviceContext.h"
#include "platform/host/HostDrawing.h"
#include "platform/host/HostGdiObjects.h"
#include "platform/host/HostMetafile.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/graphics/PictPlayer.h"
#include "toolbox/graphics/VEmfData.h"
#include "toolbox/graphics/VOffscreenPainter.h"
#include "toolbox/graphics/VPictData.h"

namespace {

constexpr int32_t kEngineTrailer = 6;

}  // namespace

HENHMETAFILE EmfFromPict(TbHandle picture, bool* outOfMemory) {
  if (outOfMemory) *outOfMemory = false;
  if (!picture || !*picture || TbGetHandleSize(picture) < kPictHeaderSize) return nullptr;
  HandleStateSaver saver(picture);
  // Host-order words: size, top, left, bottom, right.
  int16_t header[5];
  std::memcpy(header, *picture, sizeof(header));
  int32_t width = header[4] - header[2];
  int32_t height = header[3] - header[1];
  if (width <= 0 || height <= 0) return nullptr;
  HDC screen = GetDC(nullptr);
  RECT frame{0, 0, width, height};
  if (screen) {
    // The metafile's frame is given in hundredths of a millimetre, not pixels. On a screen 320 mm
    // and 1600 pixels wide, a 200-pixel picture gets 200 * 32000 / 1600 = 4000, which is 40 mm.
    int32_t hs = GetDeviceCaps(screen, HORZSIZE) * 100;
    int32_t hr = GetDeviceCaps(screen, HORZRES);
    int32_t vs = GetDeviceCaps(screen, VERTSIZE) * 100;
    int32_t vr = GetDeviceCaps(screen, VERTRES);
    ReleaseDC(nullptr, screen);
    if (hr > 0 && vr > 0) frame = RECT{0, 0, width * hs / hr, height * vs / vr};
  }
  HDC recording = CreateEnhMetaFileA(nullptr, nullptr, &frame, nullptr);
  if (!recording) return nullptr;
  PictPlayer player(recording, RECT{0, 0, width, height});
  bool played = player.Play(reinterpret_cast<const uint8_t*>(*picture), TbGetHandleSize(picture));
  // Closing ends the recording and yields the handle, so it comes before the test of the result; a
  // failed picture's metafile is then deleted.
  HENHMETAFILE metafile = CloseEnhMetaFile(recording);
  if (outOfMemory) *outOfMemory = player.RanOutOfMemory();
  if (!played && metafile) {
    DeleteEnhMetaFile(metafile);
    return nullptr;
  }
  return metafile;
}

HMETAFILE WmfFromPict(TbHandle picture, bool* outOfMemory) {
  HENHMETAFILE metafile = EmfFromPict(picture, outOfMemory);
  if (!metafile) return nullptr;
  VEmfData emf(metafile, true);
  std::vector<uint8_t> bits;
  if (!emf.WinMetafileBits(&bits)) return nullptr;
  // The call makes its own copy of the bits, so the vector may go.
  return SetMetaFileBitsEx(uint32_t(bits.size()), bits.data());
}

TbHandle PictFromEmf(const VEmfData& metafile) {
  int32_t width = 0;
  int32_t height = 0;
  metafile.GetSize(&width, &height);
  if (width <= 0 || height <= 0) return nullptr;
  VOffscreenPainter painter(width, height, 32);
  HDC dc = painter.GetDC();
  if (!dc) return nullptr;
  RECT all{0, 0, width, height};
  // Areas the metafile leaves undrawn come out white.
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  PlayEnhMetaFile(dc, metafile.GetMetafile(), &all);
  VPictData* pict = painter.GetPicture();
  if (!pict) return nullptr;
  // The handle is detached first so that it outlives the VPictData deleted next.
  auto handle = static_cast<TbHandle>(pict->DetachData());
  delete pict;
  if (!handle) return nullptr;
  int32_t size = TbGetHandleSize(handle);
  TbSetHandleSize(handle, size + kEngineTrailer);
  // The size is read back to learn whether the handle really grew; if not, it is disposed of and
  // the caller gets null.
  if (TbGetHandleSize(handle) != size + kEngineTrailer) {
    TbDisposeHandle(handle);
    return nullptr;
  }
  std::memset(*handle + size, 0, kEngineTrailer);
  // Only the low 16 bits fit the header's size word: a total of 70006 is stored as 4470. Code that
  // needs the true length must ask the handle.
  auto total = int16_t(size + kEngineTrailer);
  std::memcpy(*handle, &total, sizeof(total));
  return handle;
}
