#include "language/core/tests/MethodFuzzHarness.h"

#include "language/core/LanguageTask.h"
#include "language/core/MethodCodeServices.h"
#include "language/core/MethodRunner.h"
#include "language/core/RuntimeSupport.h"
#include "toolbox/system/MemoryHandles.h"
#include "toolbox/system/ProcessRecords.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"

namespace {

constexpr uint32_t kNoSlice = 0;  // every slice check yields, so a pass is a few lines
constexpr uint32_t kStack = 512 * 1024;
constexpr int32_t kPassesAfterAbort = 1000;

const uint8_t* gData = nullptr;
size_t gSize = 0;

void RunBytes() {
  taskuser* record = static_cast<taskuser*>(NewProcessRecord(nullptr));
  gCurrentTaskUser = record;
  {
    LanguageTaskScope scope;
    int16_t count = 0;
    int32_t header[2];
    TbHandle code = UnpackMethodCode(reinterpret_cast<const char*>(gData), int32_t(gSize), &count, header);
    RunProjectMethodCode(code, count, -1, nullptr, 1);
    DisposeHandleArray(&code, &count);
  }
  gCurrentTaskUser = nullptr;
  delete record;
}

}  // namespace

FuzzOutcome RunMethodBytes(const uint8_t* data, size_t size, int32_t stepLimit) {
  InitSchedulerSettings();
  gData = data;
  gSize = size;
  int16_t n = CreateProcessFiber(RunBytes, kNoSlice, kStack, true);
  FuzzOutcome outcome = FuzzOutcome::kEnded;
  for (int32_t pass = 0; n > 0 && ProcessIsAlive(n); ++pass) {
    if (pass == stepLimit) {
      outcome = FuzzOutcome::kAborted;
      if (LanguageTask* task = LanguageTaskOfProcess(n)) task->abortAsked = 1;
    }
    if (pass == stepLimit + kPassesAfterAbort) {
      outcome = FuzzOutcome::kKilled;
      KillProcess(n);
      break;
    }
    RunSchedulerPass(false);
  }
  DisposeSchedulerTables();
  DisposeTaskUserList();
  DisposeMemHandleRef(&MemoryReserveBlock);
  return outcome;
}
