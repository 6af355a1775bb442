// SegmentCreation: the layouts of a new data file and of a new segment file (18 zero blocks of 1024
// bytes, the bitmap page table, the first bitmap page with the bits of the blocks in use), and the
// editing of the segment array: segments appended (by the administrator or by the engine when no
// segment has room), removed while not yet open, laid out or dropped at the end of an edit, their
// size limits, and the base name their files are named after (the structure's 'SGAN' -1).
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

// The bytes of a new data file's first 18 KB: header, page table, first bitmap page, segment
// table and an empty table directory (end 18048).
int16_t WriteNewDataFileLayout(int16_t refNum, const unsigned char* path, int32_t stamp);
// Modes of an edit of the segments: new files are made (and removed ones deleted), or existing files
// are chosen.
enum : int16_t {
  kSegmentsPickExisting = 0,
  kSegmentsCreateFiles = 1,
};

// Appends segment count + 1, its file made (mode 1: zero blocks and its stamp) or chosen (mode 0),
// not open as a segment until InitSegments. Unless automatic, a file dialog proposes the name. No
// when there are 64 segments, the segment table could not grow, or the file could not be made.
bool CreateSegment(int16_t mode, int32_t count, bool automatic);
// Only a segment not yet open: its file closed (and deleted in mode 1), the following ones moved
// down with their stamps rewritten.
bool RemoveSegment(int16_t mode, int32_t segment);
// Ends an edit that began with firstNewMinusOne segments: cancelled drops the added ones (deleting
// their files in mode 1); else each gets its bitmap page table and first bitmap page, is opened,
// and the segment table is written again. An edit that began with none and no data file open made
// the data file itself as segment 1: it is created and opened with the others behind it.
void InitSegments(int32_t firstNewMinusOne, int16_t mode, bool cancelled);
// The file the save dialog of segment 1 proposes (the data file beside the structure).
void ProposeFirstSegment(const TbFileSpec& spec);
// The segment's size limit: 0 without one, else megabytes x 1 MB, raised to end + 1024 when lower.
void SetSegmentLimit(int32_t segment, bool limited, int32_t megabytes);

// The path of the next segment file: in segment count's folder (or, when that folder is gone, the
// base name's), the base name, then n from count up (none for 1) and ".Q9S", the first n whose file
// does not exist. 100 when no folder can be found, -1 without segments.
int16_t NextSegmentFileName(int32_t count, TbFileSpec* spec);
// The base name of segment files, length-prefixed: 'SGAN' -1 of the structure, derived from the
// last segment's file name without its extension (and stored) when missing or empty.
void GetSegmentBaseName(unsigned char* name);
void SetSegmentBaseName(const unsigned char* name);
void DeriveSegmentBaseName();
