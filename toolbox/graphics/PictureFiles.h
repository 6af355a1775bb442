// PictureFiles: pictures (PICT handles, header in host order) to and from the bytes of picture
// files, and pictures drawn anew at another size. Reading takes every kind the importers recognise
// by content (PNG, JPEG, GIF, BMP, TIFF, PCX); writing makes PNG and JPEG through the QuickTime
// bridge, GIF with the system's own writer, BMP (24-bit, bottom-up rows) by hand and TIFF (8-bit
// RGB) through libtiff.
#pragma once

#include <cstdint>

#include "platform/host/HostGdiTypes.h"
#include "platform/porting/TbTypes.h"

struct DecodedImage;
struct TbGWorld;

// A new picture of the file's bytes; null when they are no picture of a kind read here.
TbHandle PictureFromFileBytes(const uint8_t* bytes, int32_t size);
// The picture as a file of that type ('PNGf', 'JPEG', 'GIFf', 'BMPf', 'TIFF', and the plain file
// types 'GIF ', 'BMP ') in a new handle; null for another type or a picture that cannot be drawn.
TbHandle PictureToFileBytes(TbHandle picture, TbTypeCode fileType);
// The picture drawn at its own size over white, as 0x00RRGGBB rows from the top; false when it cannot be.
bool PicturePixels(TbHandle picture, DecodedImage* image);
// The picture's width and height by its frame; false for no picture.
bool PictureSize(TbHandle picture, int32_t* width, int32_t* height);
// A new picture of a colour icon ('cicn' in host order) drawn through its mask over white, of the
// icon's size; null for data that hold no icon or when it cannot be drawn.
TbHandle PictureOfColorIcon(TbHandle icon);
// A new picture of a 32-bit offscreen world's pixels, of its size: what was drawn into the world kept
// as a picture. Null for another depth or when it cannot be made.
TbHandle PictureOfWorld(TbGWorld* world);
// A new picture width x height of the depth (0, 16 or 32 direct pixels, 8 indexed) over white
// with the picture drawn into the destination; null when it cannot be made.
TbHandle RedrawPicture(TbHandle picture, int32_t width, int32_t height, const RECT& destination, int32_t depth);
