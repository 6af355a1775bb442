#include "services/debugger/WatchItemStreams.h"

#include "services/debugger/AWatchCache.h"
#include "services/debugger/AWatchItems.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/values/VStreamVIT.h"

namespace {

// The stored kinds that differ from the classes' own numbers.
enum : int32_t {
  kStoredCategory = 1,
  kStoredInterprocess = 2,
  kStoredProcess = 3,
  kStoredLocal = 4,
  kStoredParameter = 5,
};

// The categories of the variable tables by scope (locals, process, interprocess).
constexpr int32_t kVariableTableCategory[] = {5, 4, 3};

std::unique_ptr<AWatch> MakeCategory(int32_t number) {
  switch (number) {
    case 1: return std::make_unique<AWatchLineObjects>();
    case 2: return std::make_unique<AWatchVariables>();
    case 3: return std::make_unique<AWatchVarInterp>();
    case 4: return std::make_unique<AWatchVarProcess>();
    case 5: return std::make_unique<AWatchVarLocals>();
    case 6: return std::make_unique<AWatchVarParam>();
    case 7: return std::make_unique<AWatchFields>();
    case 8: return std::make_unique<AWatchSemaphores>();
    case 9: return std::make_unique<AWatchSets>();
    case 10: return std::make_unique<AWatchProcesses>();
    case 11: return std::make_unique<AWatchNamedSelections>();
    case 12:
    case 25:
    case 26:
    case 27:
    case 28: return std::make_unique<AWatchInfoCategory>(int16_t(number));
    case 13: return std::make_unique<AWatchConstants>();
    default: break;
  }
  // The server's cache categories: its own, so a client reading them makes none.
  if (!ProgramIsServer() || number < kCacheCategory || number > kCacheTransactionsCategory) return nullptr;
  switch (number) {
    case kCacheCategory: return std::make_unique<AWC_Cache>();
    case kCacheTagsCategory: return std::make_unique<AWC_Cache_Tags>();
    case kCacheRecordsCategory: return std::make_unique<AWC_Cache_Records>();
    case kCacheIndexPagesCategory: return std::make_unique<AWC_Cache_IndexPages>();
    case kCacheAdressTablesCategory: return std::make_unique<AWC_Cache_AdressTables>();
    case kCacheIndexAdressTablesCategory: return std::make_unique<AWC_Cache_IndexAdressTables>();
    case kCacheBitTablesCategory: return std::make_unique<AWC_Cache_BitTables>();
    case kCacheSelectionsCategory: return std::make_unique<AWC_Cache_Selections>();
    case kCacheTransactionsDataCategory: return std::make_unique<AWC_Cache_TransactionsData>();
    case kCacheTransactionsPageCategory: return std::make_unique<AWC_Cache_TransactionsPage>();
    default: return std::make_unique<AWC_Cache_Transactions>();
  }
}

}  // namespace

int32_t StreamKindOf(const AWatch& item, int32_t* category) {
  *category = 0;
  const int32_t kind = item.GetKind();
  if (kind >= kWatchVariableTable && kind <= kWatchVariableTable + 2) {
    *category = kVariableTableCategory[kind - kWatchVariableTable];
    return kStoredCategory;
  }
  if (kind >= kWatchVariable && kind <= kWatchVariable + 2) {
    static constexpr int32_t kByScope[] = {kStoredLocal, kStoredProcess, kStoredInterprocess};
    return kByScope[kind - kWatchVariable];
  }
  if (kind == kWatchParameterValue) return kStoredParameter;
  if (kind > kWatchCategory && kind < kWatchVariableTable) {
    *category = kind - kWatchCategory;
    return kStoredCategory;
  }
  return kind > 1 && kind < kWatchCategory ? kind : 0;
}

std::unique_ptr<AWatch> MakeWatchItem(int32_t kind, int32_t category) {
  switch (kind) {
    case kStoredCategory: return MakeCategory(category);
    case kStoredInterprocess: return std::make_unique<AWatchVariable>(int16_t(2), std::string());
    case kStoredProcess: return std::make_unique<AWatchVariable>(int16_t(1), std::string());
    case kStoredLocal: return std::make_unique<AWatchLocalVariable>(std::string());
    case kStoredParameter: return std::make_unique<AWatchVarParameter>(int16_t(0));
    case kWatchSet: return std::make_unique<AWatchSet>(kind, std::string());
    case kWatchNamedSelection: return std::make_unique<AWatchNamedSelection>(std::string());
    case kWatchSemaphore: return std::make_unique<AWatchSemaphore>(std::string());
    case kWatchFile: return std::make_unique<AWatchFile>(int16_t(1));
    case kWatchField: return std::make_unique<AWatchField>(int16_t(1), int16_t(1));
    case kWatchExpression: return std::make_unique<AWatchExpression>();
    case kWatchProcess: return std::make_unique<AWatchProcess>(int16_t(1));
    case kWatchSelf: return std::make_unique<AWatchSelf>();
    case kWatchExecutionCycle: return std::make_unique<AWatchExecutionCycle>();
    case kWatchStackSpace: return std::make_unique<AWatchStackSpace>();
    case kWatchMinStackSpace: return std::make_unique<AWatchMinStackSpace>();
    case kWatchFreeMem: return std::make_unique<AWatchFreeMem>();
    case kWatchInTransaction: return std::make_unique<AWatchInTransaction>();
    case kWatchConstant: return std::make_unique<AWatchConstant>(std::string());
    case kWatchConstantGroup: return std::make_unique<AWatchConstantGroup>(int16_t(0), std::string());
    case kWatchDefaultTable: return std::make_unique<AWatchDefaultTable>();
    case kWatchAutoAller: return std::make_unique<AWatchAutoAller>();
    case kWatchAutoRetour: return std::make_unique<AWatchAutoRetour>();
    case kWatchWebFileToSend: return std::make_unique<AWatchWebFileToSend>();
    case kWatchSearchDestination: return std::make_unique<AWatchSearchDestination>();
    case kWatchSearchLimit: return std::make_unique<AWatchSearchLimit>();
    case kWatchMemoryLoad: return std::make_unique<AWatchMemoryLoad>();
    case kWatchRequestCS: return std::make_unique<AWatchRequestCS>();
    case kWatchBytesICS: return std::make_unique<AWatchBytesICS>();
    case kWatchBytesOCS: return std::make_unique<AWatchBytesOCS>();
    case kWatchDebug: return std::make_unique<AWatchDebug>();
    case kWatchTimeInComm: return std::make_unique<AWatchTimeInComm>();
    case kWatchSchedulerTime: return std::make_unique<AWatchSchedulerTime>();
    case kWatchWebCache: return std::make_unique<AWatchWebCache>();
    case kWatchWebElapsed: return std::make_unique<AWatchWebElapsed>();
    case kWatchWebNumHits: return std::make_unique<AWatchWebNumHits>();
    case kWatchWebRunningTasks: return std::make_unique<AWatchWebRunningTasks>();
    case kWatchRequestNumberCS: return std::make_unique<AWatchRequestNumberCS>();
    default: break;
  }
  // The server's own monitor items.
  if (!ProgramIsServer()) return nullptr;
  if (kind == kWatchLockedRecords) return std::make_unique<AWatchLockedRecords>(int16_t(0));
  if (kind == kWatchTriggerLevel) return std::make_unique<AWatchTriggerLevel>();
  if (kind >= kWatchCacheTags && kind <= kWatchCacheTransactionsIndexes) return std::make_unique<AW_Cache>(kind, int16_t(0));
  return nullptr;
}

std::unique_ptr<AWatch> ReadWatchItem(VStreamVIT& stream) {
  int32_t kind = 0, category = 0;
  if (stream.GetLong(&kind) != 0) return nullptr;
  if (kind == kStoredCategory && stream.GetLong(&category) != 0) return nullptr;
  std::unique_ptr<AWatch> item = MakeWatchItem(kind, category);
  if (item && item->ReadContent(stream, 0) != 0) item.reset();
  return item;
}

int32_t WriteWatchItem(const AWatch& item, VStreamVIT& stream) {
  int32_t category = 0;
  const int32_t kind = StreamKindOf(item, &category);
  if (kind == 0) return -1;
  int32_t err = stream.PutLong(kind);
  if (!err && kind == kStoredCategory) err = stream.PutLong(category);
  return err ? err : item.WriteContent(stream);
}
