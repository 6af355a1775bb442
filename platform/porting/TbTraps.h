// TbTraps: the table behind the layer's event and window calls. Each call listed here goes
// through its table entry, so a routine installed with TbSetTrapAddress is reached by every
// caller; the installer reaches the layer's own behaviour through the routine it read first.
#pragma once

#include <cstdint>

using TbTrapRoutine = void (*)();

constexpr int16_t kTbToolTrap = 1;

enum : uint16_t {
  kTrapWaitNextEvent = 0xA860,
  kTrapSetCursor = 0xA851,
  kTrapNewWindow = 0xA913,
  kTrapShowWindow = 0xA915,
  kTrapHideWindow = 0xA916,
  kTrapSelectWindow = 0xA91F,
  kTrapFrontWindow = 0xA924,
  kTrapCloseWindow = 0xA92D,
  kTrapGetNextEvent = 0xA970,
  kTrapEventAvail = 0xA971,
  kTrapStillDown = 0xA973,
  kTrapWaitMouseUp = 0xA977,
  kTrapModalDialog = 0xA991,
  kTrapNewCWindow = 0xAA45,
};

// Null for a call that is not in the table.
TbTrapRoutine TbGetTrapAddress(uint16_t trap, int16_t kind);
// A null routine puts the layer's own behaviour back.
void TbSetTrapAddress(TbTrapRoutine routine, uint16_t trap, int16_t kind);

template <typename Routine>
Routine TbTrapAs(uint16_t trap) {
  return reinterpret_cast<Routine>(TbGetTrapAddress(trap, kTbToolTrap));
}

template <typename Routine>
TbTrapRoutine TbAsTrap(Routine routine) {
  return reinterpret_cast<TbTrapRoutine>(routine);
}
