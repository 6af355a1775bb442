// HostGdiSlots: the storage of the drawing layer's objects and contexts. A slot is never given
// back to the system, only reused for an object of the same size, so a handle that outlived its
// object still points at a slot that says it is free: handles are checked without a look-up, and
// a recycled handle names the new object, as Windows handles do.
#pragma once

#include <cstddef>

void* GdiSlotAllocate(std::size_t size);  // null when memory is out
void GdiSlotRelease(void* object, std::size_t size);
bool GdiSlotLive(const void* object);
void GdiSlotSetLive(void* object, bool live);
