/*
 * Runs a block of arbitrary bytes as method code in a process of its own and reports how the run
 * ended. RunMethodBytes hands the bytes over in globals, starts a fiber on RunBytes and drives the
 * scheduler pass by pass until the process is gone or its limits are reached. The scheduler
 * tables, the user records and the memory reserve are released at the end, so runs must follow one
 * another and not overlap.
 */
#include "language/core/tests/MethodFuzzHarness.h"

#include "language/core/LanguageTask.h"
#include "language/core/MethodCodeServices.h"
#include "language/core/MethodRunner.h"
#include "language/core/RuntimeSupport.h"
#include "language/core/tests/MethodAssembler.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/system/ProcessRecords.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"

namespace {

constexpr uint32_t kNoSlice = 0;  // every slice check yields, so a pass is a few lines
constexpr uint32_t kStack = 512 * 1024;
constexpr int32_t kPassesAfterAbort = 1000;

// The fiber's entry takes no arguments, so the bytes reach it through these; the caller's buffer
// must last until the run is over.
const uint8_t* gData = nullptr;
size_t gSize = 0;

void RunBytes() {
  taskuser* record = static_cast<taskuser*>(NewProcessRecord(nullptr));
  gCurrentTaskUser = record;
  {
    // The inner block closes the language scope before the current record is cleared and deleted.
    LanguageTaskScope scope;
    int16_t count = 0;
    int32_t header[2];
    TbHandle code = nullptr;
    ReadMethodCode(reinterpret_cast<const char*>(gData), int32_t(gSize), &code, &count, header);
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
    // Tested before the pass, so stepLimit passes have run by then. With a limit of 200 the abort
    // is asked at pass 200 and the kill comes at pass 1200. A method that ends in between leaves
    // the outcome at kAborted.
    if (pass == stepLimit) {
      outcome = FuzzOutcome::kAborted;
      // The process may have no language task at this moment; then there is nothing to flag and
      // the kill remains.
      if (LanguageTask* task = LanguageTaskOfProcess(n)) SetInterruptFlag(task, InterruptFlag::kAbortAsked, 1);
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

// The last two seeds loop on a condition that stays true, one with an assignment inside and one of
// control lines alone, so they exercise the abort both with and without statements.
std::vector<std::vector<uint8_t>> FuzzSeedMethods() {
  return {
      AssembleMethod({"$i:=0", "While ($i<5)", "$i:=$i+1", "End while", "$t:=\"ab\"+\"cd\"", "$c:=$t[[2]]"}),
      AssembleMethod({"For ($k;1;3)", "If ($k=2)", "$x:=$k*2.5", "Else", "$x:=-$k", "End if", "End for"}),
      AssembleMethod({"Case of", ": ($a=1)", "$b:=1", ": ($a#1)", "$b:=!1/2/2003!+3", "Else", "End case"}),
      AssembleMethod({"Repeat", "$n:=$n+1", "Until ($n>=3)", "$p:=->$n", "$p->:=7", "$v:=$p->", "M:Missing($1;${2})"}),
      AssembleMethod({"#1(2;3)", "$r:=#4(1;2;3)", "$a{2}:=[1:2]", "NAMEOF(\"x\"):=1", "K:Pi", "P:Routine(1)", "// end"}),
      AssembleMethod({"$z:=0", "While (1=1)", "$z:=$z+1", "End while"}),
      AssembleMethod({"While (1=1)", "If (1=2)", "End if", "End while"}),
  };
}
