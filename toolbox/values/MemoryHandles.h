// MemoryHandles: the wrappers through which the older code allocates, resizes, copies, locks and
// frees porting-layer handles. Every outcome lands in LastMemError; the quiet forms keep the
// low-memory handler from spending the emergency reserve for a request the caller can do without.
#pragma once

#include <cstdint>

#include "platform/porting/TbMemory.h"

extern int16_t& LastMemError;            // 0 = the last wrapped operation succeeded
extern uint8_t& LowMemoryHandlerEnabled; // 0 only inside a quiet request
extern int16_t& LowMemoryState;          // set while the low-memory handler runs
extern TbHandle& MemoryReserveBlock;     // the emergency reserve, or null
extern uint8_t& LowMemoryWarningFlag;    // set once the reserve was spent and the user told

constexpr int32_t kMemoryReserveSize = 64000;

TbHandle NewMemHandle(int32_t size);
TbHandle NewMemHandleQuiet(int32_t size);
int16_t SetMemHandleSize(TbHandle h, int32_t size);
int16_t SetMemHandleSizeQuiet(TbHandle h, int32_t size);
void SetMemHandleSizeFilled(TbHandle h, int32_t size, uint8_t fill);
int16_t DisposeMemHandle(TbHandle h);
void DisposeMemHandleRef(TbHandle* variable);

void LockMemHandle(TbHandle h);
void UnlockMemHandle(TbHandle h);
void LockMemHandleClassic(TbHandle h);
void UnlockMemHandleClassic(TbHandle h);

void DuplicateMemHandle(TbHandle source, TbHandle* copy);
void DuplicateMemHandleQuiet(TbHandle source, TbHandle* copy);
void DuplicateMemHandleAlt(TbHandle source, TbHandle* copy);
bool DuplicateMemHandleChecked(TbHandle source, TbHandle* copy);

void NewHandleFromPString(const unsigned char* text, TbHandle* h, int16_t* length);
void PStringFromHandle(const TbHandle* variable, int32_t count, unsigned char* text);

// Locks a handle for the time a pointer into it is used and puts its previous state back.
// Guards nest: only the outermost one unlocks.
struct HandleStateSaver {
  TbHandle fHandle = nullptr;
  uint8_t fState = 0;

  HandleStateSaver() = default;
  explicit HandleStateSaver(TbHandle h) { SaveAndLock(h); }
  ~HandleStateSaver() { Restore(); }
  HandleStateSaver(const HandleStateSaver&) = delete;
  HandleStateSaver& operator=(const HandleStateSaver&) = delete;

  HandleStateSaver& SaveAndLock(TbHandle h);
  void Restore();
};
