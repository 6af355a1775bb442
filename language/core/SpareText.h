// SpareText: the block of the last short text a variable gave up, kept for the next text a command
// makes. A loop assigning a command's text to a variable (a substring, a text in capitals) then
// moves one block round instead of making and releasing one at every turn. One block at most is
// kept, of a text of a few hundred bytes at most, in the language state (its reset releases it), as
// the call pools are.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

// The old text block of a variable, no longer named by anyone: kept when it is small, unlocked and
// no other is kept, else released.
void GiveUpTextBlock(TbHandle block);
// A block of size bytes for a new text: the kept one resized when there is one, else a new block
// (null when memory is short).
TbHandle TakeTextBlock(int32_t size);
