// IndexPageSeal: a check sum that an index page carries on disk, in bytes of its head that nothing
// else uses (a mark at 3, the sum at 14). Pages of files written before it, and pages some other
// path writes, carry no mark and are read as before; a page with the mark whose sum differs is
// damaged. The use counter (0) and the changed byte (13) are left out, as the cache changes them.
#pragma once

#include <cstdint>

// Marks the page and stores its sum: called on the bytes about to be written.
void SealIndexPage(uint8_t* page, int32_t length);
// Takes the mark off a page being changed in memory, so that a stale sum never reaches the disk.
void UnsealIndexPage(uint8_t* page);
// False only for a marked page whose sum differs.
bool IndexPageSealHolds(const uint8_t* page, int32_t length);
