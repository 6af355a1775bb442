// MachineState: what the window, menu and environment commands ask of the machine beyond the porting
// layer: the processor, the screen's rectangle, mouse and caps-lock state, button mnemonics, a pool of
// stack blocks, and raw pages of memory with their protection.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/porting/TbTypes.h"

// The processor as the system's information names it: 8664 for x86-64, 386 to 586 for the 32-bit
// ones, 0 for one it has no number for.
int32_t GetProcessorType();
TbRect GetScreenRect();  // 0, 0, screen height, screen width
// 0 none, 1 primary, 2 secondary, 3 both, the desktop's swapping of the buttons applied.
int16_t GetMouseButtons();
int16_t GetCapsLockState();  // 1 when caps lock is on

// Gives a title of three characters or more a keyboard mnemonic: "&" before the first consonant of
// the upper-cased title not yet in used (26 flags, A to Z), which it then marks. Nothing when none is
// left. The title is length-prefixed Mac Roman with room for one more character.
void AddButtonMnemonic(unsigned char* title, bool used[26]);

// Stack blocks: size + 32,000 bytes, the smallest free block at least that large reused, otherwise a
// new zero-filled block added. Releasing a free block or an address not in the pool reports it.
void* AllocateStack(int32_t size);
void ReleaseStack(void* address);

struct StackBlock {
  std::unique_ptr<uint8_t[]> bytes;
  int32_t size = 0;  // negative while in use
};
struct StackPoolState {
  std::vector<StackBlock> blocks;
};

// Pages from the system, committed read-write; whole pages inside a range made unreachable.
void* CommitMemory(size_t size);
void FreeMemory(void* address, size_t size);
void UnprotectMemory(void* address, size_t size);
void ProtectMemoryRange(void* start, size_t length);
