// MemoryShortage: the steps by which the program frees memory when a request cannot be met, in
// order, until enough is freed: the picture cache, the icon cache, purgeable pseudo-resources, the
// client's local copy of the structure's resource file, the compiled methods that no call holds
// (CompiledCodeServices), the web server's caches, the plug-ins (asked
// with the memory-shortage selector), the selection pages of every language process and the
// debugger's caches; the emergency reserve goes last, with the low-memory alert. The caches belong to
// the subsystems above; each sets its own step in the table installed before it and installs the
// whole (a step nobody installed frees nothing).
#pragma once

#include <cstdint>

#include "toolbox/values/ServiceHook.h"

struct MemoryShortageServices {
  int32_t (*pictureCache)(int32_t wanted) = nullptr;
  int32_t (*iconCache)() = nullptr;
  int32_t (*localStructureCopy)() = nullptr;  // a client's: written back, its resources released
  void (*webCaches)() = nullptr;              // frees nothing that counts
  // The last non-zero answer of the loaded plug-ins; positive counts as enough.
  int32_t (*plugins)() = nullptr;
  int32_t (*selectionPages)() = nullptr;      // a client's: every process's tables
  int32_t (*debuggerCaches)() = nullptr;
  void (*lowMemoryAlert)() = nullptr;         // dialog 900, modal until its first item
};
template <>
const MemoryShortageServices ServiceHook<MemoryShortageServices>::kStandard;

constexpr uint32_t kMemoryManagerReady = 0x44440502;
constexpr int32_t kDefaultMinimumToFree = 32000;

// Set once the memory manager is up (the marker 0x44440502); no step runs before.
void SetMemoryShortageReady(bool ready);
void SetMinimumToFree(int32_t bytes);
// The tick of the last shortage, for the event loop's making of a new reserve.
uint32_t LastMemoryShortageTick();

// The steps for the bytes wanted (at least the minimum); 0 at once when not ready, when already
// running or for nothing wanted. The reserve is spent only when quiet requests did not forbid it on
// entry and no plug-in call or event wait is under way.
int32_t FreeMemoryForShortage(int32_t bytesWanted);
