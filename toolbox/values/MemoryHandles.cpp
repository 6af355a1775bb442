/*
 * Wraps the porting layer's handle calls. Those that allocate, resize or free copy TbMemError into
 * LastMemError right after the call, before another call can replace it; locking and state saving
 * leave LastMemError alone. The quiet forms hold a QuietRequest around the same work as the plain
 * ones.
 */
#include "toolbox/values/MemoryHandles.h"

#include <cstring>


namespace {

// The handler may run inside the call; the flag goes back to 1, not to what it was.
struct QuietRequest {
  QuietRequest() { LowMemoryHandlerEnabled = 0; }
  ~QuietRequest() { LowMemoryHandlerEnabled = 1; }
};

// A source whose size cannot be read (null, or not a handle) is a failed request.
TbHandle Duplicate(TbHandle source, bool quiet) {
  int32_t size = TbGetHandleSize(source);
  // The error is tested and not the size, so a readable block of size 0 still goes on to the
  // allocation.
  if (TbMemError() != 0) {
    LastMemError = TbMemError();
    return nullptr;
  }
  TbHandle copy;
  if (quiet) {
    QuietRequest q;
    copy = TbNewHandle(size);
  } else {
    copy = TbNewHandle(size);
  }
  LastMemError = TbMemError();
  // The source is dereferenced only here, so no pointer into its block is held across the
  // allocation.
  if (copy && size > 0) TbBlockMove(*source, *copy, size);
  return copy;
}

}  // namespace

TbHandle NewMemHandle(int32_t size) {
  TbHandle h = TbNewHandle(size);
  LastMemError = TbMemError();
  return h;
}

TbHandle NewMemHandleQuiet(int32_t size) {
  // The guard lives until the call in the return expression has finished, so the flag is 0 for the
  // whole request.
  QuietRequest q;
  return NewMemHandle(size);
}

int16_t SetMemHandleSize(TbHandle h, int32_t size) {
  TbSetHandleSize(h, size);
  return LastMemError = TbMemError();
}

int16_t SetMemHandleSizeQuiet(TbHandle h, int32_t size) {
  QuietRequest q;
  return SetMemHandleSize(h, size);
}

void SetMemHandleSizeFilled(TbHandle h, int32_t size, uint8_t fill) {
  int32_t old = TbGetHandleSize(h);
  if (size == old) {
    LastMemError = 0;
    return;
  }
  TbSetHandleSize(h, size);
  LastMemError = TbMemError();
  if (LastMemError != 0 || size < old) return;
  // Taken from the handle after the resize, as growing may move the block.
  uint8_t* p = reinterpret_cast<uint8_t*>(*h) + old;
  int32_t added = size - old;
  // A fill of 0xAB makes the word 0xABABABAB; growing by 10 bytes writes two words and then two
  // single bytes. The words are copied because the old size need not be a multiple of 4.
  uint32_t word = 0x01010101u * fill;
  for (int32_t i = 0; i < added / 4; ++i, p += 4) std::memcpy(p, &word, 4);
  for (int32_t i = 0; i < added % 4; ++i) *p++ = fill;
}

int16_t DisposeMemHandle(TbHandle h) {
  TbDisposeHandle(h);
  return LastMemError = TbMemError();
}

void DisposeMemHandleRef(TbHandle* variable) {
  // A null variable returns early and leaves LastMemError at the earlier outcome.
  if (!*variable) return;
  TbDisposeHandle(*variable);
  LastMemError = TbMemError();
  *variable = nullptr;
}

void LockMemHandle(TbHandle h) { TbLockHandle(h); }
void UnlockMemHandle(TbHandle h) { TbUnlockHandle(h); }
void LockMemHandleClassic(TbHandle h) { TbHLock(h); }
void UnlockMemHandleClassic(TbHandle h) { TbHUnlock(h); }

void DuplicateMemHandle(TbHandle source, TbHandle* copy) { *copy = Duplicate(source, false); }

void DuplicateMemHandleQuiet(TbHandle source, TbHandle* copy) { *copy = Duplicate(source, true); }

void DuplicateMemHandleAlt(TbHandle source, TbHandle* copy) { DuplicateMemHandleQuiet(source, copy); }

bool DuplicateMemHandleChecked(TbHandle source, TbHandle* copy) {
  *copy = Duplicate(source, true);
  return *copy != nullptr;
}

void NewHandleFromPString(const unsigned char* text, TbHandle* h, int16_t* length) {
  *length = text[0];
  *h = TbNewHandle(text[0]);
  // The length is already set by now, even when no handle was obtained, so a caller must test the
  // handle and not the length.
  LastMemError = TbMemError();
  if (*h && text[0] > 0) TbBlockMove(text + 1, **h, text[0]);
}

void PStringFromHandle(const TbHandle* variable, int32_t count, unsigned char* text) {
  // A length byte holds at most 255, and the block may be shorter than asked.
  int32_t size = TbGetHandleSize(*variable);
  if (count > 255) count = 255;
  if (count > size) count = size;
  if (count < 0) count = 0;
  text[0] = uint8_t(count);
  if (count > 0) TbBlockMove(**variable, text + 1, count);
}

HandleStateSaver& HandleStateSaver::SaveAndLock(TbHandle h) {
  // A handle saved earlier is replaced without being restored, so Restore must come before a saver
  // is used again.
  fHandle = h;
  if (h) {
    fState = TbHGetState(h);
    TbLockHandle(h);
  }
  return *this;
}

void HandleStateSaver::Restore() {
  // Clearing the handle afterwards makes a second Restore do nothing, such as the destructor's
  // after an explicit one.
  if (fHandle) TbHSetState(fHandle, fState);
  fHandle = nullptr;
}
