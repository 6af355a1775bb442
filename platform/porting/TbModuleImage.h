// TbModuleImage: the program's own resources, compiled from resources/ at build time into one
// resource image (the classic layout) that is linked into the program. The generated source that
// holds the image registers it before main runs; TbOpenModuleResFile (TbResources.h) opens it.
#pragma once

#include <cstdint>

void TbRegisterModuleImage(const uint8_t* image, uint32_t size);
// False when the program was linked without an image.
bool TbGetModuleImage(const uint8_t** image, uint32_t* size);
