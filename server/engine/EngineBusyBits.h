// EngineBusyBits: the server-wide bit arrays with which the engine's processes and the cache writer
// exclude each other (BusyBits of toolbox/system): one bit per segment, one per bitmap page of a
// segment, two per table (its address tables), three per index (its page tables). The arrays never
// move, so a process may wait on a bit while others run.
#pragma once

#include <cstdint>

#include "toolbox/system/BusyBits.h"

constexpr int32_t kBusyTables = 32768;
constexpr int32_t kBusyIndexes = 32768;

uint32_t* SegmentBusyBits();     // bit s - 1 for segment s
uint32_t* BitmapPageBusyBits();  // bit (s - 1) x 4096 + page
uint32_t* TableBusyBits();       // bits 2 t and 2 t + 1 for table t
uint32_t* IndexBusyBits();       // bits 3 i to 3 i + 2 for index i

inline int32_t BitmapPageBusyBit(int32_t segment, int32_t page) { return (segment - 1) * 4096 + page; }
