// DataFileSegments: the open segments of the data file (segment 1 is the ".Q9D" file itself,
// segments 2 to 64 ".Q9S" files), positioning at file addresses, reading and writing with the one
// retry after an input/output error, the header's operation state and the segment table.
// Every operation leaves its result in EngineLastError (0 done).
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "server/engine/DataFileLayout.h"

extern int16_t& EngineLastError;

// The in-memory record of one open segment, in the order of the stored layout, then what the crash-safe writing
// of changes keeps beside it.
struct SegmentInfo {
  int32_t end;             // the first byte after the last block handed out
  TbFileSpec spec;
  TbStr255 path;           // length-prefixed, as the segment table keeps it
  int16_t refNum;
  uint8_t open;
  int32_t blockSize;
  int16_t blockShift;
  TbHandle pageTable;      // the bitmap page table: 32-bit page addresses, host order
  TbHandle loadedPages;    // per page the loaded page (a cache block of 514 bytes) or null
  TbHandle largestRuns;    // per page the largest free run, -1 unknown (4096 16-bit entries)
  uint8_t pageTableChanged;
  uint8_t endChanged;
  uint8_t recordChanged;
  uint8_t error;           // could not be opened or verified: never allocated from
  int32_t sizeLimit;       // bytes, 0 none
  int32_t pageCount;       // pages of the page table in use
  int32_t physicalLength;  // the file's length as last set or read
  int32_t durableEnd;      // the end as last written to disk
  int32_t durablePageCount;
  TbHandle durablePages;   // per page, a copy of the page as on disk when it changed since, else null
  int32_t firstOpenPage;   // the pages before it are known to be full
  // The words of bitmap page scanPage before scanWord are known to be full: a bulk load's search
  // starts where the last one found room (only clearing a bit there moves it back).
  int32_t scanPage;
  int32_t scanWord;
};

// The server-wide array of segments, their count and the current segment.
SegmentInfo* Segment(int32_t number);  // 1 .. count, null outside
int32_t SegmentCount();
// Whether some segment could not be opened or verified.
bool AnySegmentFlagged();
void SetSegmentCount(int32_t count);
int32_t CurrentSegmentNumber();
int16_t CurrentSegmentRefNum();
void ClearSegment(SegmentInfo* segment);  // an empty record: no file, no allocation structures

// The file's byte order (set by the open and create sequences).
bool DataFileIsBigEndian();
void SetDataFileBigEndian(bool bigEndian);
bool DataFileIsReadOnly();
void SetDataFileReadOnly(bool readOnly);

int16_t DataFileSetPosition(int32_t position, int16_t refNum);
int16_t SeekDataFileAddress(int32_t address, int32_t extraOffset);
// Reads count bytes at the address (plus extraOffset); short reads at the end of a segment answer -39.
int16_t ReadDataFileAt(void* buffer, int32_t count, int32_t address, int32_t extraOffset);
int16_t WriteDataFileAt(const void* buffer, int32_t count, int32_t address, int32_t extraOffset, bool position);
// Reading and writing at the current position of the current segment's file.
int16_t ReadDataFileBytes(void* buffer, int32_t count);
int16_t WriteDataFileBytes(const void* buffer, int32_t count);
int32_t DataFileRetryCount();  // second tries that succeeded

// The file grown with zeros (in 512-byte units) and its end set to exactly size.
int16_t GrowSegmentFile(SegmentInfo* segment, int32_t size);
int16_t SetSegmentFileLength(SegmentInfo* segment, int32_t size);
int16_t FlushSegmentFiles();  // every open segment file to disk

// The header as it stands in memory; its four state bytes written and every file flushed.
DataFileHeader& DataFileHeaderInMemory();
int16_t WriteDataFileState(uint8_t state, int16_t argument);
constexpr int32_t kDataFileStateAt = 4;  // where segment 1's file holds the header's state
int16_t WriteDataFileHeader();
int32_t SegmentTableSize();
void EncodeSegmentRecord(const SegmentInfo& segment, bool bigEndian, uint8_t* record);
void DecodeSegmentRecord(const uint8_t* record, bool bigEndian, SegmentInfo* segment);
int16_t WriteSegmentTable();
// The segment table's place for the bitmap page table of a segment.
int32_t BitmapPageTableOffset(int32_t segment);

void CloseSegments(int32_t count);
