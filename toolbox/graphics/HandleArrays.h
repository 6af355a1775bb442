// HandleArrays: the growable arrays of the older code, kept in one relocatable handle: a 16-bit
// element count, a 16-bit element size, then the elements. Indexes are 0-based and a negative one
// counts as 0. Every operation keeps the handle's state as it found it.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

TbHandle NewHandleArray(int16_t elementSize);  // null when out of memory
void GrowHandleArray(TbHandle array, int16_t count);  // the count grows only when the memory did
void AppendHandleArrayElement(TbHandle array);
// The elements from min(index, count) move up; data, when given, fill the gap.
void InsertHandleArrayElements(TbHandle array, int16_t index, const void* data, int16_t count);
void InsertHandleArrayElement(TbHandle array, int16_t index, const void* data);
// Nothing past the last element; the count is cut to the elements that exist.
void DeleteHandleArrayElements(TbHandle array, int16_t index, int16_t count);
void DeleteHandleArrayElement(TbHandle array, int16_t index);
void ClearHandleArray(TbHandle array);
void FreeHandleArray(TbHandle* array);
