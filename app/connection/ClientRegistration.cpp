/*
 * Runs the process that registers this client with the server, polls for method calls and runs
 * them here. StartClientRegistration fills the shared registration state, starts the process and
 * waits for its outcome; StopClientRegistration sets the process's abort flag and wakes it. The
 * process clears startingProcess to let the starter go on, and registeredProcess once it has
 * finished serving. Waiting relies on yielding to the scheduler, so both sides have to keep
 * yielding.
 */
#include "app/connection/ClientRegistration.h"

#include <unistd.h>

#include <cstring>

#include "app/connection/ConnectionState.h"
#include "app/connection/LostConnectionAlert.h"
#include "app/connection/ServerRequestSender.h"
#include "language/core/LanguageTask.h"
#include "language/core/MethodDebuggerServices.h"
#include "language/core/MethodLookup.h"
#include "language/core/MethodRunner.h"
#include "language/core/NamedVariables.h"
#include "language/core/ProcessPrintJob.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbRegion.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbScreenDevices.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/streams/PseudoResources.h"
#include "app/network/ClientServerProtocol.h"
#include "toolbox/system/LanguageCurrentState.h"
#include "toolbox/system/LanguageProcesses.h"
#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/ProcessRecords.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/ProcessWindows.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/system/ShellGlobals.h"
#include "toolbox/system/WindowLayers.h"
#include "toolbox/system/WindowTable.h"
#include "toolbox/values/ByteBuffer.h"
#include "toolbox/values/LangValue.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/PStrings.h"

namespace {

ClientRegistrationState& Registration() { return CurrentConnectionState().registration; }

constexpr int16_t kOwnerNameString = -16096;
constexpr uint32_t kRegistrationSlice = 4;
constexpr int16_t kRegistrationStack = 3;
constexpr int32_t kRegistrationKind = -10;
constexpr int16_t kCallRecordTemplate = 139;
constexpr uint8_t kMethodHidden = 1;  // attribute bit 0
constexpr TbTypeCode kWindowBoundsType = TbFourCC("QRec");
constexpr int16_t kRegistrationWindowKind = 8;

bool Quitting() { return gShellOptions.quitting || ApplicationQuitRequested(); }

bool Aborted() { return gCurrentTaskUser && gCurrentTaskUser->fAbortRequested; }

// The owner name lies at offset 0 and the registration name at offset 32, each in 32 bytes. The
// block is zeroed first, so bytes after the names do not carry leftover stack contents to the
// server.
void RegistrationBlock(uint8_t block[kRegistrationBlockBytes]) {
  std::memset(block, 0, kRegistrationBlockBytes);
  MachineOwnerName(block);
  CopyPString(Registration().registrationName, block + 32, 32);
}

// The reply holds nothing the callers use. They learn the outcome from LastRequestError, which
// they must read before another request is sent.
void Send(int16_t code) {
  uint8_t block[kRegistrationBlockBytes];
  RegistrationBlock(block);
  if (TbHandle reply = ClientSendServerRequest(code, block, kRegistrationBlockBytes, 0, 0)) TbDisposeHandle(reply);
}

// The cast is valid only for a full record, so a task with a basic record gives null, and the
// callers then skip the front-window fields.
taskuser* OwnRecord() {
  return gCurrentTaskUser && gCurrentTaskUser->IsFullRecord() ? static_cast<taskuser*>(gCurrentTaskUser) : nullptr;
}

// The process's window: never shown, placed after those of the processes before it and kept on
// the main screen, at least 350 by 200 pixels.
TbWindowPtr NewRegistrationWindow(int16_t self, const unsigned char* title) {
  TbRect r{50, 50, 200, 350};
  if (TbHandle stored = GetPseudoResource(kWindowBoundsType, 1, false); stored && *stored && TbGetHandleSize(stored) >= 8)
    std::memcpy(&r, *stored, 8);
  TbOffsetRect(&r, 0, GetToolBarHeight(-1));
  // Steps the window by process number: process 4 gives k = 2, which moves it 20 across and 40
  // down.
  const int16_t k = int16_t(self - 2);
  TbOffsetRect(&r, int16_t(10 * k), int16_t(20 * k));
  if (TbGDHandle screen = TbGetMainDevice(); screen && *screen) {
    const TbRect& bounds = (*screen)->gdRect;
    if (r.bottom > bounds.bottom - 5) r.bottom = int16_t(bounds.bottom - 5);
    if (r.right > bounds.right - 5) r.right = int16_t(bounds.right - 5);
  }
  // The minimum size is applied after the screen limits and by moving the top and left edges, so
  // bottom and right stay within the screen. For example, a bottom of 220 with a height of 150
  // gets a top of 20.
  if (r.bottom - r.top < 200) r.top = int16_t(r.bottom - 200);
  if (r.right - r.left < 350) r.left = int16_t(r.right - 350);
  TbWindowPtr window = NewProcessWindow(r, false, title, false, kRegistrationWindowKind, kTbInFrontOfAll, false, 0);
  if (!window) return nullptr;
  TbSetPort(&window->port);
  if (taskuser* record = OwnRecord()) record->fFrontWindow = window;
  MarkProcessWindow(window, 1);
  return window;
}

// The method a call names, when the client offers it: its position in the project method list, 0
// otherwise.
int16_t OfferedMethod(const unsigned char* name) {
  LoadMethodNameList();
  const int16_t position = FindMethodByName(ProjectMethodList(), ProjectMethodCount(), name, false);
  // A hidden method is answered like a missing one, so the server cannot run it by name.
  if (position == 0 || (ProjectMethodAt(position).attributes & kMethodHidden) != 0) return 0;
  return position;
}

// One waiting call, read and run in front of the other windows; dropped silently when it cannot be
// read or names no method the client offers.
void RunCall(TbHandle reply, TbWindowPtr window) {
  // The reply stays with ServeCalls, which disposes of it after each return, so the early returns
  // here must not.
  ByteBuffer in;
  InitReadBuffer(&in, ServerOrderMark() != -1, reply);
  uint8_t record[kServerCallRecordBytes];
  if (ReadBufferRecord(&in, record, kServerCallRecordBytes, kCallRecordTemplate) != 0) return;
  int16_t count;
  std::memcpy(&count, record + kCallParameterCount, 2);
  // The count comes from the reply, so it is checked against the bytes that remain before memory
  // is allocated for it.
  if (count < 0 || int64_t(count) * kVariableRecordSize > ReadBufferRemaining(&in)) return;
  TbHandle params = nullptr;
  if (count > 0) {
    // Parameters use slots 1 to count, which takes count + 1 slots; two parameters need three. All
    // slots are initialised before the first read, so that a block filled only in part can still
    // be disposed of.
    params = NewMemHandle(int32_t(sizeof(LangValue)) * (count + 1));
    if (!params) return;
    LangValue* slots = reinterpret_cast<LangValue*>(*params);
    for (int16_t i = 0; i <= count; ++i) slots[i] = LangValue();
    for (int16_t i = 1; i <= count; ++i) {
      VariableRecord scratch;
      if (ReadBufferVariable(&in, &scratch, &slots[i]) != 0) return DisposeParameterBlock(params, count);
      slots[i].marker = 0;
    }
  }
  unsigned char method[32];
  std::memcpy(method, record + kCallMethodName, 32);
  // The length byte is limited to the 31 characters that fit after it in the 32-byte name.
  if (method[0] > 31) method[0] = 31;
  if (const int16_t position = OfferedMethod(method)) {
    if (window) TbBringToFront(window);
    PushMethodCallDesc(position);
    // A call without parameters passes -1 as its count, not 0, and a null block.
    RunProjectMethod(ProjectMethodAt(position).number, count > 0 ? count : int16_t(-1), params);
    PopMethodCallDesc();
    ClosePendingDebugWindow();
    if (window) HideProcessWindow(window);
  }
  DisposeParameterBlock(params, count);
}

// A stop asked while the process was in a request is not slept through.
void WaitOnePollDelay() {
  if (Aborted()) return;
  const int16_t self = CurrentProcessNumber();
  DelayProcess(self, Registration().pollDelay);
  YieldToScheduler();
  // Clears the delay after the process runs again, so no remainder of it outlasts this wait.
  DelayProcess(self, 0);
}

// Polls until the process is asked to end, the client quits or an exchange fails; false when it
// ended on a failed exchange.
bool ServeCalls(TbWindowPtr window) {
  // An answered poll is followed by the next one at once, so waiting calls are taken without a
  // delay between them; the delay applies only when no call came. After a failed exchange the
  // process waits one delay before false is returned, and a stop seen by then gives true instead.
  // While the lost-connection alert is shown, no poll is sent.
  while (!Aborted() && !Quitting()) {
    const bool wait = LastRequestError() != 0 || LostConnectionAlertShown();
    TbHandle reply = wait ? nullptr : ClientSendServerRequest(kRequestPollClientCall, nullptr, 0, 0, 0);
    if (reply) {
      RunCall(reply, window);
      TbDisposeHandle(reply);
      continue;
    }
    WaitOnePollDelay();
    if (Aborted()) break;
    if (LastRequestError() != 0) return false;
  }
  return true;
}

void ClientRegistrationProcess() {
  const int16_t self = CurrentProcessNumber();
  LanguageTaskScope scope;
  unsigned char owner[32];
  MachineOwnerName(owner);
  if (taskuser* record = OwnRecord()) record->fFrontWindow = nullptr;
  // The flag is read once and cleared, since it only hands the starter's choice over to this
  // process.
  const bool shared = RegistrationSharedFlag();
  Registration().sharedFlag = false;
  bool serving = owner[0] != 0;
  int16_t error = 0;
  if (serving && shared) {
    // A shared registration opens no connection of its own here, so an error left by an earlier
    // request is cleared before serving begins.
    SetLastRequestError(0);
  } else if (serving) {
    YieldToScheduler();
    error = OpenProcessConnectionAsFirst();
  }
  if (!serving || error != 0) {
    // Clearing startingProcess releases the starter, which finds registrationAccepted still false
    // and reports failure.
    Registration().startingProcess = 0;
    for (int i = 0; i < 3; ++i) YieldToScheduler();
  } else {
    Registration().registeredProcess = self;
    YieldToScheduler();
    SetDelimiterVariables(9, 13);
    TbWindowPtr window = NewRegistrationWindow(self, gCurrentTaskUser ? gCurrentTaskUser->fName : nullptr);
    bool registered = false;
    // A stop may arrive during the earlier yields. Nothing is then sent, registered stays false,
    // and the starter is told that the registration failed.
    if (!Aborted()) {
      Send(kRequestRegisterClient);
      registered = LastRequestError() == 0;
      if (!registered) serving = false;
    }
    // The starter goes on once the server answered: a call it queues next finds the client, and a
    // refused registration is not reported as started.
    Registration().registrationAccepted = registered;
    // This must follow the line above: the starter stops waiting when this becomes 0 and then
    // reads registrationAccepted.
    Registration().startingProcess = 0;
    if (serving) serving = ServeCalls(window);
    EndProcessPrintJob();
    // The withdrawal is sent only while the exchange still works and neither the stop flag nor a
    // quit is set. A refused registration or a failed poll has made serving false and sends
    // nothing.
    if (serving && Registration().registeredProcess != 0 && !RegistrationStopFlag() && !Quitting() && LastRequestError() == 0 &&
        !LostConnectionAlertShown())
      Send(kRequestWithdrawClient);
  }
  Registration().registrationName[0] = 0;
  Registration().registeredProcess = 0;
  if (taskuser* record = OwnRecord(); record && record->fFrontWindow) {
    // The port is released before the window closes, so the current port does not point into a
    // closed window.
    if (TbGetPort() == &record->fFrontWindow->port) TbSetPort(nullptr);
    record->fFrontWindow = nullptr;
  }
  CloseProcessWindows(self);
}

}  // namespace

// Prefers the stored owner string and falls back on the host name. When neither can be had, the
// name stays empty, which StartClientRegistration and the process both treat as a reason not to
// register.
void MachineOwnerName(unsigned char name[32]) {
  name[0] = 0;
  if (TbHandle s = TbGetString(kOwnerNameString); s && *s && TbGetHandleSize(s) > 0) {
    CopyPString(reinterpret_cast<const unsigned char*>(*s), name, 32);
    return;
  }
  // The buffer is zeroed and one byte is held back, so a host name that fills it still ends in
  // zero. A 40-character name is then cut to 31.
  char host[256] = {};
  if (gethostname(host, sizeof host - 1) != 0) return;
  const size_t n = std::min<size_t>(std::strlen(host), 31);
  name[0] = uint8_t(n);
  std::memcpy(name + 1, host, n);
}

bool StartClientRegistration(const unsigned char* name, bool shared) {
  // A null name asks for the owner name, while an empty one is refused. Only one registration may
  // be starting or running at a time.
  if ((name && name[0] == 0) || Registration().registeredProcess != 0 || Registration().startingProcess != 0) return false;
  unsigned char owner[32];
  MachineOwnerName(owner);
  if (owner[0] == 0) return false;
  CopyPString(name ? name : owner, Registration().registrationName, 32);
  unsigned char processName[32];
  if (shared) {
    static const unsigned char kDollar[] = "\x01$";
    unsigned char joined[256];
    // A shared registration named Desk runs in a process called $Desk. The names are joined in a
    // larger buffer first, because the prefix can make a full-length name too long for 32 bytes.
    ConcatPString(joined, kDollar, Registration().registrationName);
    CopyPString(joined, processName, 32);
  } else {
    CopyPString(Registration().registrationName, processName, 32);
  }
  // These must be set before the process is created, since it reads or overwrites them as soon as
  // it runs.
  Registration().sharedFlag = shared;
  Registration().stopFlag = false;
  Registration().registrationAccepted = false;
  const int16_t process =
      NewLanguageProcess(ClientRegistrationProcess, kRegistrationSlice, GetProcessStackSize(kRegistrationStack), processName);
  if (process <= 0) {
    Registration().sharedFlag = false;
    Registration().registrationName[0] = 0;
    return false;
  }
  if (TaskUserBasic* record = GetProcessRecord(process)) SetProcessRecordValue(record->fLanguageNumber, kRegistrationKind);
  // The answer says whether the process registered: wait while it starts.
  Registration().startingProcess = process;
  // The second condition ends the wait if the process dies without clearing startingProcess.
  // Outside a process there is nothing to yield from, so the scheduler is run directly.
  while (Registration().startingProcess == process && ProcessIsAlive(process)) {
    if (InsideProcess()) YieldToScheduler();
    else RunSchedulerPass(true);
  }
  Registration().startingProcess = 0;
  // Both tests are needed: a process that was accepted but has already finished has set
  // registeredProcess to 0, and the start then counts as failed.
  return Registration().registrationAccepted && Registration().registeredProcess == process;
}

// False means that nothing was registered or that a stop had already been requested; during a quit
// it returns true without a request. The stop flag is stored before the abort request, so the
// process finds it when deciding whether to withdraw.
bool StopClientRegistration(bool stopFlag) {
  if (Registration().registeredProcess == 0) return false;
  if (Quitting()) return true;
  Registration().stopFlag = stopFlag;
  const int16_t process = Registration().registeredProcess;
  TaskUserBasic* record = GetProcessRecord(process);
  if (!record || record->fAbortRequested) return false;
  record->fAbortRequested = 1;
  // A process never waits for itself; a process waiting its poll delay is woken to see the request,
  // also when the stop is asked outside any process and does not wait.
  if (CurrentProcessNumber() == process) return true;
  ResumeProcess(process);
  DelayProcess(process, 0);
  if (!InsideProcess()) return true;
  while (Registration().registeredProcess == process && ProcessIsAlive(process)) YieldToScheduler();
  return true;
}

// The delay is read at each wait, so a new value applies from the next one and does not shorten a
// wait in progress.
void SetClientPollDelay(uint32_t ticks) { Registration().pollDelay = ticks; }
bool RegistrationSharedFlag() { return Registration().sharedFlag; }
bool RegistrationStopFlag() { return Registration().stopFlag; }
int16_t RegisteredClientProcess() { return Registration().registeredProcess; }
// Points at the live state, not a copy: the name becomes empty when the registration process ends,
// so a caller that needs it longer must copy it.
const unsigned char* ClientRegistrationName() { return Registration().registrationName; }
uint32_t ClientPollDelay() { return Registration().pollDelay; }
