/*
 * Works through a fixed chain of cache-freeing steps when a memory request cannot be met, adding
 * up the bytes reported and skipping later steps once the target is reached. Most steps are called
 * through the installed service table, whose standard entries free nothing; pseudo-resources,
 * compiled code and the reserve are reached by other calls. The ready marker, the minimum, the
 * last tick and the running flag sit in the language core state, and the marker must be set before
 * a shortage does anything.
 */
#include "language/core/MemoryShortage.h"

#include "language/core/CompiledCodeServices.h"
#include "language/core/LanguageCoreState.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbTime.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/system/SchedulerState.h"

namespace {

constexpr int32_t kPseudoResourceSlack = 2500;
constexpr int32_t kEnoughFromPlugins = 10;

int32_t NothingFor(int32_t) { return 0; }
int32_t Nothing() { return 0; }
void NoCaches() {}
void NoAlert() {}

MemoryShortageState& Shortage() { return CurrentLanguageCoreState().memoryShortage; }

// The size is read before the block goes, and the global is cleared before the alert, so a later
// call finds no reserve and returns 0.
int32_t SpendReserve() {
  if (!MemoryReserveBlock) return 0;
  int32_t freed = TbGetHandleSize(MemoryReserveBlock);
  TbDisposeHandle(MemoryReserveBlock);
  MemoryReserveBlock = nullptr;
  LowMemoryWarningFlag = 1;
  Installed<MemoryShortageServices>().lowMemoryAlert();
  return freed;
}

}  // namespace

template <>
const MemoryShortageServices ServiceHook<MemoryShortageServices>::kStandard = {
    .pictureCache = NothingFor,
    .iconCache = Nothing,
    .localStructureCopy = Nothing,
    .webCaches = NoCaches,
    .plugins = Nothing,
    .selectionPages = Nothing,
    .debuggerCaches = Nothing,
    .lowMemoryAlert = NoAlert,
};

void SetMemoryShortageReady(bool ready) { Shortage().ready = ready ? kMemoryManagerReady : 0; }
void SetMinimumToFree(int32_t bytes) { Shortage().minimum = bytes; }
uint32_t LastMemoryShortageTick() { return Shortage().lastTick; }

int32_t FreeMemoryForShortage(int32_t asked) {
  if (Shortage().ready != kMemoryManagerReady) return 0;
  // Recorded even when the next check turns the request away.
  Shortage().lastTick = TbTickCount();
  int32_t wanted = asked < Shortage().minimum ? Shortage().minimum : asked;
  if (Shortage().running || asked <= 0 || LowMemoryState) return 0;
  const bool reserveAllowed = LowMemoryHandlerEnabled != 0;
  const bool server = ProgramIsServer();
  Shortage().running = 1;
  LowMemoryState = 1;
  int32_t freed = Installed<MemoryShortageServices>().pictureCache(wanted);
  if (freed < wanted) freed += Installed<MemoryShortageServices>().iconCache();
  // With 20000 of 32000 bytes freed, this asks for 12000 + 2500 = 14500.
  if (freed < wanted) freed += PurgePseudoResources(wanted - freed + kPseudoResourceSlack);
  if (freed < wanted && !server) freed += Installed<MemoryShortageServices>().localStructureCopy();
  if (freed < wanted && CurPseudoResFile() != -1 && Installed<CompiledCodeServices>().compiledCodeInUse()) {
    freed += Installed<CompiledCodeServices>().freeForShortage();
    if (freed < wanted) freed += PurgePseudoResources(wanted - freed);
  }
  if (freed < wanted) Installed<MemoryShortageServices>().webCaches();
  // The plug-ins' answer is not a byte count: a positive one puts freed above the target, so the
  // later steps and the reserve are skipped.
  if (freed < wanted && CurPseudoResFile() != -1 && Installed<MemoryShortageServices>().plugins() > 0)
    freed = wanted + kEnoughFromPlugins;
  if (freed < wanted && !server) freed += Installed<MemoryShortageServices>().selectionPages();
  if (freed < wanted) freed += Installed<MemoryShortageServices>().debuggerCaches();
  // A server spends the reserve only when the request itself is unmet. With 1000 asked, a minimum
  // of 32000 and 5000 freed, a client spends it and a server does not. Both running flags are
  // still set here, so a shortage during the alert returns 0 at once.
  if (reserveAllowed && !EventFetchInProgress && freed < (server ? asked : wanted)) freed += SpendReserve();
  LowMemoryState = 0;
  Shortage().running = 0;
  return freed;
}
