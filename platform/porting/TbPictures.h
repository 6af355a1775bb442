// TbPictures: pictures drawn in the current port, the routine that draws the QuickTime images a
// picture may hold, and the conversion of an offscreen world's pixels. The layer plays no picture
// itself: the graphics install their picture player (TbSetPictureDrawProc) and, when QuickTime is
// there, the image routine (TbSetQuickTimeDrawProc); without a player a picture draws nothing.
#pragma once

#include <cstdint>

#include "platform/host/HostGdiTypes.h"
#include "platform/porting/TbErrors.h"
#include "platform/porting/TbTypes.h"

// Plays a PICT (its header in host order) onto the context, its frame mapped onto the rectangle.
using TbPictureDrawProc = void (*)(HDC dc, const uint8_t* bytes, int32_t size, const RECT& destination);
void TbSetPictureDrawProc(TbPictureDrawProc proc);

// The picture's frame mapped onto the rectangle (local coordinates of the current port), clipped to
// the port's clip region.
void TbDrawPicture(TbHandle picture, const TbRect* destination);

// Hands out the data of the opcode being played: the next count bytes, never more than remain.
struct TbPictDataReader {
  bool (*read)(TbPictDataReader* reader, void* buffer, int32_t count);
  void* context;
  int32_t remaining;  // bytes of the picture left behind the opcode
};

// Draws one QuickTime image opcode (0x8200 compressed, 0x8201 uncompressed): its data through the
// reader, the picture's frame, the 24 bytes of the picture's header opcode, the destination.
using TbQuickTimeDrawProc = void (*)(HDC dc, TbPictDataReader* reader, const TbRect& frame,
                                     const uint8_t header[24], const RECT& destination, uint16_t opcode);
void TbSetQuickTimeDrawProc(TbQuickTimeDrawProc proc);  // null: the images are stepped over
TbQuickTimeDrawProc TbGetQuickTimeDrawProc();

// Pixel-map conversions of TbConvertPixMap.
enum : int32_t {
  kTbConvertToWindowsPixels = 0x0801,  // in place: 4 bytes a pixel, blue, green, red first
  kTbConvertToNewBuffer = 0x0400,      // a new block (TbNewPtr) of the rows from the top
};

// The source pixel map's pixels converted as the flags ask; with kTbConvertToNewBuffer the
// destination's base address becomes the new block, which the caller frees (TbDisposePtr) after
// putting the old address back. kTbParamErr for a conversion the pixels cannot take,
// kTbMemFullErr when the block cannot be had.
TbOSErr TbConvertPixMap(TbHandle source, TbHandle destination, const TbRect* sourceBounds,
                        const TbRect* destinationBounds, int32_t flags);
