// PictureImport: the import of foreign picture data into the toolbox's PICT format, where the
// original system asked QuickTime: the bytes of an image kind are decoded (ImageDecoders) and the
// pixels written as a PICT of direct pixels by an offscreen painter. A PICT is taken as it is.
// Files are recognised by their contents, as QuickTime's importers recognise them.
#pragma once

#include <cstdint>
#include <vector>

struct DecodedImage;
class VFile;
class VPictData;

// A new picture, or null with the error 100 (memory) or 600 (unreadable or a kind not imported).
VPictData* PictureFromImageBytes(const void* bytes, int32_t size, int32_t imageKind, int32_t* error);
VPictData* PictureFromPixels(const DecodedImage& image);

// The image kind the data's first bytes announce (PNG, JPEG, GIF, BMP, TIFF, PCX), 0 for others:
// how a graphics importer is found for a file whatever its type.
int32_t ImageKindFromContent(const uint8_t* bytes, int32_t size);

// The file's data fork; false when it cannot be read (or is larger than a picture may be).
bool ReadWholeFile(VFile& file, std::vector<uint8_t>* bytes);
