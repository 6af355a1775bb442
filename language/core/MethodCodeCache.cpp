// While the pseudo-resource manager's change stamp stands where it stood when the code was last
// found, the handle found then is still the resource a look-up would answer (nothing was added,
// removed, refreshed, purged or switched), so the look-up is skipped. A handle the files never gave
// out to anyone else is written only by its file, which moves the stamp, so the stamp is the whole
// test; the bytes of a handle given out are still compared with the copy the code was unpacked
// from, as whoever holds it may write into it before announcing the change (comparing costs far
// less than unpacking the lines again). The cache holds a bounded number of methods and of their
// stored bytes; when it is full the methods not on loan are released.
#include "language/core/MethodCodeCache.h"

#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "language/core/LanguageCoreState.h"
#include "language/core/MethodDebuggerServices.h"
#include "language/core/LanguageTask.h"
#include "language/core/MethodCode.h"
#include "language/core/MethodCodeServices.h"
#include "language/core/MethodLines.h"
#include "language/core/RuntimeSupport.h"
#include "toolbox/streams/PseudoResChanges.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/values/MemoryHandles.h"

namespace {
constexpr size_t kMostMethods = 256;
constexpr size_t kMostBytes = size_t(4) << 20;  // of stored code; the unpacked lines take about as much
}  // namespace

namespace {

using Cache = MethodCodeCache;

KeptCode* FindKept(Cache& cache, int16_t number) {
  Cache::Recent& slot = cache.recent[uint16_t(number) & 63];
  if (slot.kept && slot.number == number) return slot.kept;
  auto found = cache.methods.find(number);
  if (found == cache.methods.end()) return nullptr;
  slot.number = number;
  slot.kept = &found->second;
  return slot.kept;
}

void Forget(Cache& cache, int16_t number) {
  gLastLentCode = LastLentCode{};
  for (Cache::Recent& slot : cache.recent) slot = Cache::Recent{};
  cache.methods.erase(number);
}

// Made at the first call after the start or a reset.
Cache& TheCache() {
  std::unique_ptr<Cache>& cache = CurrentLanguageCoreState().codeCache;
  if (!cache) cache = std::make_unique<Cache>();
  return *cache;
}

void Release(Cache& cache, KeptCode& kept) {
  gLastLentCode = LastLentCode{};
  kept.lines.reset();
  DisposeHandleArray(&kept.code, &kept.lineCount);
  cache.bytes -= kept.image.size();
  kept.image.clear();
}

void ReleaseIdle(Cache& cache) {
  gLastLentCode = LastLentCode{};
  for (Cache::Recent& slot : cache.recent) slot = Cache::Recent{};
  for (auto it = cache.methods.begin(); it != cache.methods.end();) {
    if (it->second.loans > 0) {
      ++it;
    } else {
      Release(cache, it->second);
      it = cache.methods.erase(it);
    }
  }
}

bool SameBytes(const KeptCode& kept, const char* bytes, int32_t size) {
  return kept.image.size() == size_t(size) && std::memcmp(kept.image.data(), bytes, size_t(size)) == 0;
}

// The kept resource's handle holds what the code was unpacked from while the stamp stands: given
// out to nobody, or holding the same bytes.
bool Unchanged(KeptCode& kept) {
  if (kept.handOuts != PseudoResourceHandOuts()) {
    kept.handOuts = PseudoResourceHandOuts();
    kept.givenOut = WasPseudoResourceHandedOut(kept.resource);
  }
  return !kept.givenOut || SameBytes(kept, *kept.resource, TbGetHandleSize(kept.resource));
}

void KeepResource(KeptCode& kept, TbHandle resource, uint64_t stamp) {
  gLastLentCode = LastLentCode{};
  kept.resource = resource;
  kept.stamp = stamp;
  kept.handOuts = UINT64_MAX;
}

int16_t Lines(int16_t count) { return int16_t(count < 0 ? -count : count); }

}  // namespace


LentCode BorrowMethodCode(int16_t methodNumber) { return BorrowMethodCode(methodNumber, CurrentLanguageTask()); }

LentCode BorrowLookedUp(int16_t methodNumber, const LanguageTask* task) {
  LentCode lent;
  lent.methodNumber = methodNumber;
  if (!CachesCode(task)) {
    lent.code = LoadMethodCode(methodNumber, &lent.lineCount, lent.header);
    DebuggerRegisterMethodCode(methodNumber, lent.code);
    return lent;
  }
  const uint64_t stamp = PseudoResourceChangeStamp();
  Cache& cache = TheCache();
  if (KeptCode* kept = FindKept(cache, methodNumber);
      kept && kept->stamp == stamp && MayLend(*kept) && *kept->resource && Unchanged(*kept)) {
    if (!kept->givenOut) gLastLentCode = LastLentCode{methodNumber, kept, stamp, kept->handOuts};
    Lend(*kept, lent);
    return lent;
  }
  auto found = cache.methods.find(methodNumber);
  TbHandle resource = GetPseudoResourceForCache(kMethodCodeType, methodNumber, false);
  if (!resource) return lent;
  const int32_t size = TbGetHandleSize(resource);
  // The look-up itself may load the data, which moves the stamp on.
  const uint64_t foundAt = PseudoResourceChangeStamp();
  // Comparing allocates nothing, so the resource stays where it is; unpacking needs it locked.
  if (found != cache.methods.end() && MayLend(found->second) && SameBytes(found->second, *resource, size)) {
    KeepResource(found->second, resource, foundAt);
    Lend(found->second, lent);
    return lent;
  }
  HandleStateSaver lock(resource);
  const char* bytes = *resource;
  ReadMethodCode(bytes, size, &lent.code, &lent.lineCount, lent.header);
  DebuggerRegisterMethodCode(methodNumber, lent.code);
  if (!lent.code || (found != cache.methods.end() && found->second.loans > 0)) return lent;
  if (found != cache.methods.end()) Release(cache, found->second);
  if (cache.methods.size() >= kMostMethods || cache.bytes + size_t(size) > kMostBytes) ReleaseIdle(cache);
  KeptCode& kept = cache.methods[methodNumber];
  kept.image.assign(bytes, bytes + size);
  KeepResource(kept, resource, foundAt);
  cache.bytes += kept.image.size();
  kept.code = lent.code;
  kept.lineCount = lent.lineCount;
  kept.header[0] = lent.header[0];
  kept.header[1] = lent.header[1];
  kept.lines = std::make_unique<MethodLines>(kept.code, Lines(kept.lineCount));
  kept.markers = kept.lines->HasMarkers();
  Lend(kept, lent);
  return lent;
}

void ReturnKeptCode(LentCode& lent) {
  if (!lent.lines) {
    DisposeHandleArray(&lent.code, &lent.lineCount);
    return;
  }
  KeptCode* kept = lent.kept;
  if (kept && kept->lines.get() == lent.lines) {
    --kept->loans;
    if (kept->loans == 0 && lent.lines->HeadWritten()) {
      Cache& cache = TheCache();
      Release(cache, *kept);
      Forget(cache, lent.methodNumber);
    }
  }
  lent = LentCode{};
}

void NoteMethodCodeMarked(TbHandle code) {
  if (!code || !CurrentLanguageCoreState().codeCache) return;
  for (auto& [number, kept] : TheCache().methods) {
    if (kept.code != code || !kept.lines) continue;
    kept.markers = true;
    kept.lines->NoteMarked();
  }
  gLastLentCode = LastLentCode{};
}
