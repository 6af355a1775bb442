// ArrayLayouts: how each array tag lays out its elements 0 to N in its handle: rows of
// two-dimensional arrays as stored values, reals, 16-bit, long and 64-bit integers, dates, texts
// (length and handle), picture and BLOB handles, pointer records, fixed-length strings of the
// array's element size (kept in a 16-bit word at the start of the handle), times, and Booleans as
// bits in 16-bit words (element i is bit i mod 16 of word i / 16). Every access is bounded by what
// the handle holds, since an array may come from stored or damaged data.
#pragma once

#include <cstdint>

#include "toolbox/values/LangValue.h"

constexpr int32_t kStringArrayHead = 2;

// Bytes per element; 0 for Boolean arrays and for tags that are no arrays.
int32_t ArrayElementSize(const LangValue& array);
// The element size of a string array of that capacity: capacity + 2, rounded down to even.
int32_t StringElementSizeFor(int32_t capacity);
// The number of elements (0 to N) the handle really holds, at most N + 1.
int32_t ElementsInBlock(const LangValue& array, int32_t elementSize);
// The address of element i, or null when the handle does not hold it.
char* ArrayElementAddress(const LangValue& array, int32_t i);
// The bytes a handle of elements 0 to n takes for that tag and element size.
int64_t ArrayBlockSize(uint8_t tag, int32_t n, int32_t elementSize);

// The 16-bit word that holds Boolean element i (bit i mod 16); null when the array or its handle does not
// hold the element.
char* BooleanWordAddress(const LangValue& array, int32_t i);
bool GetBooleanElement(const LangValue& array, int32_t i);
void SetBooleanElement(const LangValue& array, int32_t i, bool on);
