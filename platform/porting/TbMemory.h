// TbMemory: relocatable blocks with master pointers, and plain pointers.
// A handle points at its master pointer; the block moves only while unlocked. Linux overcommits,
// so a request "fails" only against the heap's budget (or when malloc really fails): the budget
// makes the low-memory path reachable, and before any request fails the layer purges purgeable
// blocks and calls the installed low-memory procedure with the number of bytes wanted.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/porting/TbTypes.h"

// State byte of a handle, as TbHGetState answers it and TbHSetState takes it back.
enum : uint8_t {
  kTbHandleLocked = 0x80,
  kTbHandlePurgeable = 0x40,
  kTbHandleResource = 0x20,
};

// Called with the bytes wanted when a request cannot be met; answers the bytes it freed.
using TbLowMemoryProc = int32_t (*)(int32_t bytesWanted);

TbHandle TbNewHandle(int32_t size);
TbHandle TbNewHandleClear(int32_t size);
void TbSetHandleSize(TbHandle h, int32_t size);
int32_t TbGetHandleSize(TbHandle h);
void TbDisposeHandle(TbHandle h);
TbOSErr TbHandToHand(TbHandle* h);
TbOSErr TbMemError();

TbPtr TbLockHandle(TbHandle h);
void TbUnlockHandle(TbHandle h);
void TbHLock(TbHandle h);
void TbHUnlock(TbHandle h);
uint8_t TbHGetState(TbHandle h);
void TbHSetState(TbHandle h, uint8_t state);
void TbHPurge(TbHandle h);
void TbHNoPurge(TbHandle h);
void TbHSetRBit(TbHandle h);
void TbHClrRBit(TbHandle h);
void TbEmptyHandle(TbHandle h);
bool TbIsHandle(TbHandle h);
// The debug settings' heap check: with 1 the handle heap is checked at every allocation and disposal of
// a handle, and damage found is reported on the standard error once; 0 ends it. TbCheckHeapNow checks
// at once and answers the number of damaged master records (0: the heap is whole).
void TbCheckHeaps(int32_t on);
int32_t TbCheckHeapNow();

TbPtr TbNewPtr(int32_t size);
TbPtr TbNewPtrClear(int32_t size);
void TbDisposePtr(TbPtr p);
int32_t TbGetPtrSize(TbPtr p);

void TbBlockMove(const void* source, void* destination, int32_t count);
int32_t TbFreeMem();

void TbSetLowMemoryProc(TbLowMemoryProc proc);
TbLowMemoryProc TbGetLowMemoryProc();
// While the low-memory procedure runs: the handle whose resize called it (null for a new block).
TbHandle TbGrowZoneHandle();

// The heap's budget in bytes of live blocks and pointers (0 = no budget). Its first value comes
// from the environment variable Q9_MEMORY_BUDGET when set.
void TbSetMemoryBudget(int64_t bytes);
int64_t TbGetMemoryBudget();
int64_t TbMemoryInUse();

// What the system says of the program's memory, in bytes: the first figure is what it holds in
// memory now (its resident set), the second its whole address space; 0 where it says nothing.
constexpr int kTbMemoryFigureCount = 2;
void TbMemoryFigures(int64_t figures[kTbMemoryFigureCount]);
