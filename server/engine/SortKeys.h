// SortKeys: a field's value as a fixed-width sort key and the order of two keys of one field type:
// alphanumeric fields as a length byte and the characters in (length + 2) rounded down to even
// bytes, text fields as the key of an 80-character alphanumeric field (a fixed width, so that one
// long text does not make every entry of the sort as long; texts equal that far tie), reals and
// 64-bit integers 8 bytes, dates three words, long integers and times 4, Booleans and integers 2.
// The server's sort and the client's sort of a selection share them.
#pragma once

#include <cstdint>

#include "toolbox/values/LangValue.h"

constexpr int16_t kTextSortCharacters = 80;

int16_t SortKeySize(uint8_t type, int16_t alphaLength);
// -1, 0 or 1.
int CompareSortKeys(uint8_t type, const uint8_t* a, const uint8_t* b);
// Zeros when the value does not suit the type.
void PutSortKey(uint8_t type, int16_t size, const LangValue& v, uint8_t* key);
