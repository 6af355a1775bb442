// RealHelpers: reals between the 10-byte big-endian extended form of stored data and the host's
// doubles (one value, whole memory blocks, the language's two-dimensional real arrays and lists of
// field values), and the real-number operations the language's math commands call.
#pragma once

#include <cstdint>

#include "toolbox/values/LangValue.h"
#include "platform/porting/TbFloat.h"

void MacExtendedToDouble(const void* extended, double* value);
void DoubleToMacExtended(double value, void* extended);

// A new block of doubles (size / 10 of them) in *block; the old block stays the caller's.
// Answers the memory error, *block unchanged when the allocation failed.
int16_t ExtendedHandleToDoubles(TbHandle* block);
// Resizes doubles to 8 bytes per stored real and converts into it; stops when it cannot grow.
void ExtendedHandleIntoDoubles(TbHandle extended, TbHandle doubles);
int16_t DoublesHandleToExtended(TbHandle* block);

// A real-array list is a block of LangValue records of type 14, each with its block of reals.
// When the first record is of type 14, *list becomes a new list whose blocks hold stored reals;
// the old list stays the caller's. On a failure nothing new is left behind.
int16_t ConvertRealArrayListToExtended(TbHandle* list);
// The destination list takes the source's length and its blocks converted to doubles (each
// record's last element number the count of doubles minus 1); the source and its blocks are freed.
void ConvertRealArrayHandles(TbHandle source, TbHandle destination);

// A list of 96-byte field value entries: field number at 0 (negative: no field), table number at 2
// (0: the default table), kind at 6, value from 8. Entries whose table or field does not exist in
// the open structure are left as they are.
constexpr int32_t kFieldValueEntrySize = 96;
void ConvertFieldValueReals(void* list, int32_t count, int16_t defaultTable, bool toDouble);
void ConvertFieldValueRealsToDouble(void* list, int32_t count, int16_t defaultTable);
// Also swaps the numbers of the entries (incoming: from the other byte order).
void ConvertFieldValueList(void* list, int32_t count, int16_t defaultTable, bool incoming);

int32_t RealToLong(const double* value);  // rounded in the current direction, then to 32 bits
void SetRoundingDirection(int16_t direction);
double RealPower(double base, double exponent);
void RealToDecimal(const TbDecForm* form, double value, TbDecimal* decimal);
// In 80-bit precision.
double RealLn(double x);
double RealExp(double x);
double RealCos(double x);
double RealSin(double x);
double RealTan(double x);
double RealArctan(double x);
