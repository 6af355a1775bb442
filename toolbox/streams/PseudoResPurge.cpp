// PseudoResPurge: freeing the loaded data of pseudo-resources when memory runs short. Only data
// marked purgeable is freed (a get clears the mark until its caller sets it again), never changed
// data that is still to be written, never a locked handle that someone holds a pointer into, and
// never the block whose growth the memory manager is serving.
#include "toolbox/streams/PseudoResChanges.h"
#include "toolbox/streams/CPseudoResFile.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/values/VTypedArrays.h"

int32_t CPseudoResFile::PurgeResources(int32_t wantedBytes, int32_t level) {
  int32_t freed = 0;
  const TbHandle growing = TbGrowZoneHandle();
  for (int32_t t = 1; t <= fMap.CountTypes(); ++t) {
    for (int32_t i = 1; i <= fMap.CountEntries(t); ++i) {
      PseudoResEntry* entry = fMap.EntryAt(t, i);
      const uint16_t a = entry->attributes;
      if (!entry->block || entry->block == growing) continue;
      if ((a & kPseudoResCounterBits) > level || !(a & kPseudoResPurgeable) || (a & kPseudoResLocked)) continue;
      if ((a & kPseudoResChanged) && fLocal) continue;
      freed += TbGetHandleSize(entry->block);
      DisposeLoadedBlock(&entry->block);
      if (freed > wantedBytes) return freed;
    }
  }
  return freed;
}

// Four times what was asked, in passes that spare the most used data longest; each file is asked
// for what is still missing, the newest file first.
int32_t CPseudoResManager::Purge(int32_t wantedBytes) {
  if (!gAllPseudoResFiles) return 0;
  const int64_t target = int64_t(wantedBytes) * 4;
  int64_t freed = 0;
  static constexpr int32_t kLevels[] = {1, 2, 32000};
  for (int32_t level : kLevels) {
    for (int32_t k = gAllPseudoResFiles->GetCount() - 1; k >= 0 && freed < target; --k) {
      auto* file = static_cast<CPseudoResFile*>(gAllPseudoResFiles->GetPtr(k));
      const int64_t missing = target - freed;
      freed += file->PurgeResources(int32_t(missing > INT32_MAX ? INT32_MAX : missing), level);
    }
    if (freed >= target) break;
  }
  return int32_t(freed > INT32_MAX ? INT32_MAX : freed);
}
