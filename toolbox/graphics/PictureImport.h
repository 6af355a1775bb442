// PictureImport: the import of foreign picture data into the toolbox's PICT format, where the
// original system asked QuickTime: the bytes of an image kind are decoded (ImageDecoders) and the
// pixels written as a PICT of direct pixels by an offscreen painter. A PICT is taken as it is.
#pragma once

#include <cstdint>

struct DecodedImage;
class VPictData;

// A new picture, or null with the error 100 (memory) or 600 (unreadable or a kind not imported).
VPictData* PictureFromImageBytes(const void* bytes, int32_t size, int32_t imageKind, int32_t* error);
VPictData* PictureFromPixels(const DecodedImage& image);
