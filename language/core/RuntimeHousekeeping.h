// RuntimeHousekeeping: a few small services of the runtime: handle copies, the current user's name,
// the program's palette, two key-state tests, the pointer to a form's table, the final quit and the
// release of every process record.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

struct PointerRecord;

// A new handle of the same size holding the same bytes; null when the allocation fails, nothing
// copied for size 0.
void DuplicateHandleExact(TbHandle source, TbHandle* copy);
// Releases the handle and clears it; the memory error is kept.
void DisposeHandleAndClear(TbHandle* handle);

// At most 80 characters: the outside security module's name of the current user when it supplies
// the users, else the user lists' name of the current user's number; empty when neither has it.
void GetCurrentUserName(unsigned char* name);

struct PaletteColour {
  uint16_t red;
  uint16_t green;
  uint16_t blue;
  int16_t index;
};
// The palette's entries in order: a black entry is remembered as the index, and the first entry
// whose components equal the colour's in their high bytes becomes the index and ends the search.
void FindPaletteIndex(PaletteColour* colour);
// The colour of an entry (black outside 0..255 or without a palette).
void GetPaletteColour(int16_t index, PaletteColour* colour);

// The keyboard map: byte 7, bit 2 the Option key, bit 0 the Shift key.
bool IsOptionKeyDown();
bool IsShiftKeyDown();

// The form fills the record with a pointer to its table; without a form the first eight bytes are
// cleared (a pointer of kind 0 to table 0).
void GetFormTablePointer(void* form, PointerRecord* pointer);

// Ends the program: from a process through the scheduler, else at once.
[[noreturn]] void QuitNow();
// Puts the scheduler's replaced traps back, releases every process record and the process list, and
// the scheduler's process entries.
void DisposeAllProcessRecords();
