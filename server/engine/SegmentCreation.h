// SegmentCreation: the layouts of a new data file and of a new segment file (18 zero blocks of 1024
// bytes, the bitmap page table, the first bitmap page with the bits of the blocks in use), and the
// segment that the engine adds by itself when no segment has room, named after the data file.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

// The bytes of a new data file's first 18 KB: header, page table, first bitmap page, segment
// table and an empty table directory (end 18048).
int16_t WriteNewDataFileLayout(int16_t refNum, const unsigned char* path, int32_t stamp);
// Appends segment count + 1, created and laid out (not named in the segment table until written).
bool CreateSegmentAutomatically();
// The path of the next segment file: the data file's name without its extension, then the number
// (none for 1) and ".Q9S"; -1 without segments.
int16_t NextSegmentFileName(int32_t count, TbFileSpec* spec);
