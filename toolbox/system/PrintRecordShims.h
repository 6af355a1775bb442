// PrintRecordShims: the 120-byte print record of the porting layer's printing, in a relocatable
// handle: new and copied records, and its resolutions, rectangles and idle procedure. Rectangles
// are top, left, bottom, right; a null handle reads as empty rectangles and zero resolutions.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

constexpr int32_t kPrintRecordSize = 120;
constexpr int32_t kPrintVerticalResAt = 4;
constexpr int32_t kPrintHorizontalResAt = 6;
constexpr int32_t kPrintPageRectAt = 8;
constexpr int32_t kPrintPaperRectAt = 16;
constexpr int32_t kPrintPageHeightAt = 26;
constexpr int32_t kPrintPageWidthAt = 28;
constexpr int32_t kPrintIdleProcAt = 70;  // the idle procedure's number (0: none)

// The procedure printing calls while it waits. A record holds its number, which
// PrintIdleProcOf turns back into it.
using PrintIdleProc = void (*)();

TbHandle NewPrintRecordHandle();  // zero-filled; null when memory is short
TbHandle NewPrintRecordHandleFrom(const uint8_t record[kPrintRecordSize]);
// A copy; null when the handle is null or the copy fails.
TbHandle DuplicatePrintRecord(TbHandle record);
TbHandle DuplicatePrintRecord(const TbHandle* reference);
void CopyPrintRecord(TbHandle record, uint8_t buffer[kPrintRecordSize]);
void GetPrintPageRect(TbHandle record, TbRect* rect);
void GetPrintPaperRect(TbHandle record, TbRect* rect);
void GetPrintPageSize(TbHandle record, TbRect* rect);  // 0, 0, page height, page width
int16_t GetPrintVerticalRes(TbHandle record);
int16_t GetPrintHorizontalRes(TbHandle record);
// Installs the procedure in the record, remembering the one it held.
void SetPrintIdleProc(TbHandle record, PrintIdleProc procedure);
// Puts the remembered procedure back (the two remembered ones change places).
void RestorePrintIdleProc(TbHandle record);
PrintIdleProc PrintIdleProcOf(TbHandle record);  // null for none
