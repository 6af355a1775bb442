// IndexedStrings: GetIndexedString, the most used look-up of the older code: item n (from 1) of a
// 'STR#' string list of the resource chain. One list stays cached with a read cursor, so that
// reading items 1, 2, 3 ... costs one skip each.
#pragma once

#include <cstdint>

// The item as a length-prefixed string (256 bytes of room); empty when the list or the item is
// missing. Item 0 or below reads item 1.
void GetIndexedString(unsigned char* text, int16_t list, int16_t item);
