// IndexedStrings: GetIndexedString, the most used look-up of the older code: item n (from 1) of a
// 'STR#' string list of the resource chain. One list stays cached with a read cursor, so that
// reading items 1, 2, 3 ... costs one skip each.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

// The item as a length-prefixed string (256 bytes of room); empty when the list or the item is
// missing. Item 0 or below reads item 1.
void GetIndexedString(unsigned char* text, int16_t list, int16_t item);
// Item index (from 1) of a list of any type laid out as a 'STR#' list, read from the resource chain
// each time: 1 when found, 0 otherwise (the text is then empty). The items of 'Q9K#' lists are cut
// before their first single-byte colon.
int16_t GetIndStringOfType(TbTypeCode type, int16_t list, int16_t index, unsigned char* text);
// The name of a form event: item code + 1 of the form event names; empty when missing or text is null.
void GetFormEventName(int16_t code, unsigned char* text);

// Below 2049 the 'STR ' resource of that number, otherwise item (number mod 256) of list
// (number div 256).
void GetStringByNumber(unsigned char* text, int32_t number);

constexpr int16_t kFormEventNamesList = 483;
constexpr TbTypeCode kTypeShortcutList = TbFourCC("Q9K#");
constexpr int16_t kDateFormatList = 73;            // on a double-byte system items 1-3 come from
constexpr int16_t kDoubleByteDateFormatList = -18000;  // this list and item 4 from the date order
