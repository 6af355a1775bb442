#include "server/engine/EngineBusyBits.h"

#include "server/engine/DataFileLayout.h"

namespace {

uint32_t gSegments[kMaxSegments / 32];
uint32_t gBitmapPages[kMaxSegments * kBitmapPageTableEntries / 32];
uint32_t gTables[2 * kBusyTables / 32];
uint32_t gIndexes[3 * kBusyIndexes / 32];

}  // namespace

uint32_t* SegmentBusyBits() { return gSegments; }
uint32_t* BitmapPageBusyBits() { return gBitmapPages; }
uint32_t* TableBusyBits() { return gTables; }
uint32_t* IndexBusyBits() { return gIndexes; }
