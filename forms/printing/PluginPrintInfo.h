// PluginPrintInfo: the print settings as plug-ins exchange them: a block of 186 bytes in the host's
// byte order, a header (the offset of the print record in the block, 66; the version, 1; copies,
// first and last page; the resolutions as reals; the page rectangle) and the 120-byte print record
// the stored settings hold (resolutions, the page in the printer's dots from the printable area's
// corner, the paper around it, first and last page, copies).
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

constexpr int32_t kPluginPrintInfoSize = 186;
constexpr int32_t kPluginPrintRecordAt = 66;
constexpr int32_t kPrintRecordSize = 120;

// The print record of the current set-up: the job's, else the printer's.
void StorePrintRecord(uint8_t (&record)[kPrintRecordSize]);
// A new block of the current set-up; null when it cannot be allocated.
TbHandle NewPluginPrintInfo();
// The block's print record becomes the set-up of the job the current process holds, or of the next
// jobs without one; with allPages every page prints, once. False for a block too short for its record
// or a record that makes no page.
bool CopyPrintRecordToBlock(const uint8_t* block, int32_t size, bool allPages);
// The block converted between byte orders in place: the offset and the version always, the rest of
// the header and the print record field by field only for version 1; bytes stay as they are.
void SwapPluginPrintInfo(uint8_t* block, int32_t size);
