// FileLengths: the length and position of an open file by the porting layer's reference number,
// for the file-manager wrappers and the pseudo-resource files.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

// When set, GetFileLength measures a file by seeking to its end instead of asking for its size.
extern bool& FileLengthBySeeking;

TbOSErr GetFileLength(int16_t refNum, int32_t* length);
TbOSErr SetFileLength(int16_t refNum, int32_t length);
TbOSErr GetFilePosition(int16_t refNum, int32_t* position);
// Modes: 1 from the start, 2 from the end, 3 from the mark.
TbOSErr SeekFile(int16_t refNum, int16_t mode, int32_t offset);
