// ServerMain: the system processes are language processes like every other: their records carry
// the kinds that the process lists and the scheduler read.
#include "server/requests/ServerMain.h"

#include "server/requests/ServerRequestsState.h"

#include "platform/porting/TbResources.h"
#include "platform/porting/TbTime.h"
#include "server/requests/ServerListener.h"
#include "server/requests/ServerRequestHandlers.h"
#include "server/requests/ServerShellServices.h"
#include "toolbox/system/LanguageProcesses.h"
#include "toolbox/system/ProcessRecords.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"

ServerRunState& gServerRun = TheServerRequestsState().serverRun;

namespace {

int16_t& WindowProcess() { return TheServerRequestsState().windowProcess; }
int16_t& ListenerProcess() { return TheServerRequestsState().listenerProcess; }

int16_t StartSystemProcess(void (*start)(), int16_t nameItem, int16_t kind) {
  unsigned char name[256];
  TbGetIndString(name, kServerProcessNameList, nameItem);
  const int16_t n = NewLanguageProcess(start, kSystemProcessSlice, kSystemProcessStack, name);
  if (int16_t record = FindRecordOfProcess(n)) SetProcessRecordValue(record, kind);
  return n;
}

// A paused process cannot end by itself: the grace is for those that run.
bool RunningClientProcessLeft() {
  for (int16_t n = kFirstClientProcess; n <= ProcessCount(); ++n)
    if (ProcessIsAlive(n) && !ProcessTableEntry(n)->paused) return true;
  return false;
}

// Every client and stored-procedure process is asked to end; those still there after the grace
// time are ended by force.
void EndClientProcesses() {
  for (int16_t n = kFirstClientProcess; n <= ProcessCount(); ++n)
    if (ProcessIsAlive(n)) AskProcessToEnd(n);
  RunSchedulerUntil([] { return !RunningClientProcessLeft(); }, kClientGraceTicks);
  for (int16_t n = kFirstClientProcess; n <= ProcessCount(); ++n)
    if (ProcessIsAlive(n)) Installed<ServerShellServices>().forceEndClientProcess(n);
}

}  // namespace

void AskProcessToEnd(int16_t process) {
  ProcessEntry* e = LiveProcessEntry(process);
  if (!e) return;
  e->endMark = 1;
  if (int16_t record = FindRecordOfProcess(process)) {
    if (taskuser* t = FullRecordAt(record)) t->fAbortRequested = 1;
  }
  // The words belong to the waiting process, which looks at its end mark once it runs again.
  if (e->ioWait) *e->ioWait = 0;
  if (e->flagWait) *e->flagWait = 0;
}

bool RunSchedulerUntil(bool (*done)(), uint32_t ticks) {
  const uint32_t start = TbTickCount();
  while (!done()) {
    if (TbTickCount() - start >= ticks) return false;
    RunSchedulerPass(true);
  }
  return true;
}

int16_t ServerWindowProcessNumber() { return WindowProcess() && ProcessIsAlive(WindowProcess()) ? WindowProcess() : 0; }

int16_t ListenerProcessNumber() {
  const int16_t n = ListenerProcess();
  return n && ProcessIsAlive(n) ? n : 0;
}

void ServerMain() {
  gServerRun.quitFlag = 0;
  gServerRun.published = 0;
  WindowProcess() = StartSystemProcess(Installed<ServerShellServices>().serverWindowProcess, kServerWindowProcessName,
                                      kServerWindowProcessKind);
  ListenerProcess() = StartSystemProcess(ServerListenerProcess, kListenerProcessName, kListenerProcessKind);
  while (!gServerRun.quitFlag && (ServerWindowProcessNumber() || ListenerProcessNumber())) RunSchedulerPass(true);
  gServerRun.quitFlag = 1;
  EndClientProcesses();
}

int RunServer() {
  InstallServerRequestHandlers();
  InitSchedulerSettings();
  do {
    const bool restarted = gServerRun.restartRequest != 0;
    gServerRun.restartRequest = 0;
    gServerRun.windowReady = restarted ? 1 : 0;
    ServerMain();
  } while (gServerRun.restartRequest);
  return gServerRun.exitCode;
}
