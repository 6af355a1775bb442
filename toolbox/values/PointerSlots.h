// PointerSlots: a pointer slot filled once.
#pragma once

// Stores value in the slot when the slot holds null; answers the slot's content.
inline void* SetIfNull(void* value, void** slot) {
  if (!*slot) *slot = value;
  return *slot;
}
