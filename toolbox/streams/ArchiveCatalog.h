// ArchiveCatalog: the catalog that opens a folder archive once decompressed: a header ('VFFS',
// the version, the layers of the data part, the entry count) and per entry its name (the stream
// form of a UTF-16 text), creator, file type and the sizes of its data and resource parts. Longs
// are in the stream's byte order; a reader that meets the magic byte-reversed switches order.
// Also the progress call-back that the archive writer and reader share.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "toolbox/values/VText.h"

class VStream;

constexpr int32_t kArchiveVersion = 2;
// Bounds a reader puts on what a catalog may say: the longest path a name may hold, and the
// largest layers (the writers use redundancies up to 32 and interlacing steps up to 64).
constexpr int32_t kArchiveLongestName = 32767;
constexpr int32_t kArchiveLargestLayer = 1024;

struct ArchiveCatalog {
  int32_t magic = 0;
  int32_t version = kArchiveVersion;
  uint8_t compressed = 0;
  int32_t redundancy = 0;
  int32_t interlacing = 0;
  int32_t entryCount = 0;
};

struct ArchiveCatalogEntry {
  VText name;
  TbTypeCode creator = 0;
  TbTypeCode fileType = 0;
  uint32_t dataSize = 0;
  uint32_t resourceSize = 0;
};

int16_t WriteArchiveCatalogHeader(VStream& stream, const ArchiveCatalog& catalog);
// 220 for a magic that is not 'VFFS' in either order, a version other than the expected one, or
// layers beyond the bounds; otherwise the stream's error.
int16_t ReadArchiveCatalogHeader(VStream& stream, int32_t expectedVersion, ArchiveCatalog* catalog);
int16_t WriteArchiveCatalogEntry(VStream& stream, const ArchiveCatalogEntry& entry);
// 220 for a name that is too long or not UTF-16.
int16_t ReadArchiveCatalogEntry(VStream& stream, ArchiveCatalogEntry* entry);

// phase 0 start, 1 progress, 2 end (the start and end calls pass zeros); a cancel byte set to a
// value other than 0 cancels the operation, which then answers 218.
using ArchiveProgressProc = void (*)(int32_t phase, uint32_t doneLow, uint32_t doneHigh, uint32_t allLow,
                                     uint32_t allHigh, uint8_t* cancel);
// Calls the proc, when there is one, with the bytes done and in all for phase 1 and zeros for the
// others; true when it asked to cancel.
bool ReportArchiveProgress(ArchiveProgressProc proc, int32_t phase, uint64_t done, uint64_t inAll);
