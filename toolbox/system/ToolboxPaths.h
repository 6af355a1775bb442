// ToolboxPaths: file paths for the older code, as length-prefixed Mac Roman strings: the full
// native path of a file spec, a path relative to a folder, and the root of a volume.
// A path that cannot be built or does not fit 255 bytes gives an empty string.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

int16_t FlushVolume(const unsigned char* volumeName, int16_t vRefNum);
void FileSpecToPathName(unsigned char* out, const TbFileSpec* spec);
void RelativePathName(unsigned char* out, const TbFileSpec* spec, int16_t vRefNum, int32_t dirID);
void VolumeRootPath(int16_t vRefNum, unsigned char* out);
void RootPathName(unsigned char* out, const unsigned char* name, int16_t vRefNum);
