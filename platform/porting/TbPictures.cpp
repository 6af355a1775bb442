/*
 * Keeps the installed drawing routines in the shared porting state, and hands pictures to the
 * player with a prepared context and a locked block. The pixel conversion is separate from both
 * and works on the pixel maps alone.
 */
#include "platform/porting/TbPictures.h"

#include <cstring>

#include "platform/host/HostBitmaps.h"

#include "platform/porting/PortingState.h"
#include "platform/porting/TbGWorld.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbPortDrawing.h"

namespace {

constexpr int32_t kPictHeaderSize = 10;

}  // namespace

void TbSetPictureDrawProc(TbPictureDrawProc proc) { CurrentPortingState().started.pictureDrawProc = proc; }

void TbSetQuickTimeDrawProc(TbQuickTimeDrawProc proc) { CurrentPortingState().started.quickTimeDrawProc = proc; }

TbQuickTimeDrawProc TbGetQuickTimeDrawProc() { return CurrentPortingState().started.quickTimeDrawProc; }

void TbDrawPicture(TbHandle picture, const TbRect* destination) {
  if (!CurrentPortingState().started.pictureDrawProc || !picture || !*picture || !destination) return;
  int32_t size = TbGetHandleSize(picture);
  if (size < kPictHeaderSize) return;
  TbPortDrawScope scope;
  if (!scope.dc()) return;
  // The player gets a raw pointer into the block, so the handle is locked while it runs. The saved
  // state is put back instead of simply unlocking, so a handle the caller had locked stays locked.
  uint8_t state = TbHGetState(picture);
  TbHLock(picture);
  RECT r{destination->left, destination->top, destination->right, destination->bottom};
  CurrentPortingState().started.pictureDrawProc(scope.dc(), reinterpret_cast<const uint8_t*>(*picture), size, r);
  TbHSetState(picture, state);
}

// The two rectangles are ignored: the whole map is taken. The conversion in place changes nothing
// and only checks the pixel depth.
TbOSErr TbConvertPixMap(TbHandle source, TbHandle destination, const TbRect*, const TbRect*, int32_t flags) {
  if (!source || !*source || !destination || !*destination) return kTbParamErr;
  const auto* from = reinterpret_cast<const TbPixMap*>(*source);
  auto* to = reinterpret_cast<TbPixMap*>(*destination);
  // The worlds of this layer keep their rows from the top, 32-bit pixels as blue, green, red.
  if (flags == kTbConvertToWindowsPixels) return from->pixelSize == 32 ? kTbNoErr : kTbParamErr;
  if (flags != kTbConvertToNewBuffer || !from->baseAddr) return kTbParamErr;
  // The top two bits of rowBytes are flags, not length: 0x8190 gives 400 bytes a row, so 100 rows
  // take 40000 bytes.
  int32_t rowBytes = from->rowBytes & 0x3FFF;
  int64_t bytes = int64_t(rowBytes) * (from->bounds.bottom - from->bounds.top);
  if (bytes <= 0 || bytes > INT32_MAX) return kTbParamErr;
  TbPtr rows = TbNewPtr(int32_t(bytes));
  if (!rows) return kTbMemFullErr;
  GdiFlush();  // what was drawn reaches the pixels
  std::memcpy(rows, from->baseAddr, size_t(bytes));
  to->baseAddr = rows;
  return kTbNoErr;
}
