// DialogItemList: the writing of a classic dialog item list in memory (big-endian), for the dialogs
// the toolbox builds itself rather than reading them from resources.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

// The big-endian 16-bit value at the cursor, which advances.
void PutDialogBig16(uint8_t*& at, int16_t value);
// One item (kind, local rectangle, length-prefixed text, padded to an even length) at the cursor,
// which advances past it; the room is the caller's.
void PutDialogItem(uint8_t*& at, uint8_t kind, TbRect rect, const unsigned char* text);
// A button's title given by the caller, or the standard one when it is null or empty.
const unsigned char* ButtonTitleOr(const unsigned char* title, const unsigned char* standard);
