// SerialPortMethodCommands: an empty name uninstalls the method, and the process notices it at its
// next pass; while the process runs, installing again only renames it. A port the host cannot
// answer for has no bytes waiting.
#include "language/commands/SerialPortMethodCommands.h"

#include <cstring>

#include "language/commands/CommandSupport.h"
#include "language/commands/LanguageCommandsState.h"
#include "language/commands/SerialChannelIO.h"
#include "language/core/CommandDispatch.h"
#include "language/core/LanguageTask.h"
#include "language/core/MethodRunner.h"
#include "language/core/RuntimeErrors.h"
#include "platform/porting/TbSerialPorts.h"
#include "toolbox/dialogs/ErrorReports.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/system/LanguageProcesses.h"
#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/ProcessRecords.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/values/PStrings.h"

namespace {

constexpr int16_t kCmdSetSerialPortMethod = 171;
constexpr int16_t kProcessNames = 170;
constexpr int16_t kSerialProcessName = 5;
constexpr int16_t kMessageNoSerialProcess = 94;
constexpr int16_t kNoSerialProcess = -9958;
// Both substitutes are negative, so the loop's test for a port above 0 does not give the process a
// serial channel.
constexpr int16_t kNoInputPort = -6;
constexpr int16_t kNoOutputPort = -7;
constexpr uint32_t kSerialSlice = 4;
constexpr uint32_t kSerialStack = 256 * 1024;
// 31 characters and the length byte exactly fill the 32 bytes of the state's name.
constexpr int kNameLimit = 31;

// The body of the polling process. It shares the SerialPortMethodState with the installing command
// and reads the name afresh for each run, so a renamed method takes effect at the next run.
void RunSerialLoop() {
  LanguageTaskScope scope;
  SerialPortMethodState& s = CurrentSerialPortMethod();
  // The method reads what waits through the channel commands: its channel is the polled port.
  if (s.inputPort > 0) SetProcessSerialPort(s.inputPort);
  while (!s.uninstalled && !SchedulerQuitFlag()) {
    // Yielding comes first in each pass, so an idle port does not keep the other processes
    // waiting. They may uninstall the method or quit meanwhile, hence the second test.
    YieldToScheduler();
    if (s.uninstalled || SchedulerQuitFlag()) break;
    int32_t waiting = 0;
    if (TbSerialBytesAvailable(s.inputPort, &waiting) != 0) waiting = 0;
    if (waiting <= 0) continue;
    // An error left by the last run would otherwise still be pending when the method starts again.
    PendingRuntimeError() = 0;
    bool started = false;
    RunMethodByName(s.name, &started);
  }
  s.inputPort = 0;
  s.outputPort = 0;
  // With the process number back at 0, the next installation creates a new process.
  s.process = 0;
}

void CmdSetSerialPortMethod(CommandCall& call) {
  SerialPortMethodState& s = CurrentSerialPortMethod();
  unsigned char name[256];
  GetParamText(call, 1, name);
  if (name[0] > kNameLimit) name[0] = kNameLimit;
  // An empty name just raises the flag. Installing again before the process has seen it clears the
  // flag, and the same process goes on.
  s.uninstalled = name[0] == 0 ? 1 : 0;
  if (s.uninstalled) return;
  unsigned char processName[256];
  if (!GetOptionalParamText(call, 2, processName)) GetIndexedString(processName, kProcessNames, kSerialProcessName);
  std::memcpy(s.name, name, size_t(name[0]) + 1);
  // A process that already runs keeps its ports; the method name above and the process's own name
  // change.
  if (s.process != 0) {
    if (TaskUserBasic* record = LiveProcessEntry(s.process) ? GetProcessRecord(s.process) : nullptr)
      CopyPString(processName, record->fName, sizeof record->fName);
    return;
  }
  const LanguageTask* installer = CurrentLanguageTask();
  // The input port decides for both: when it is 0, the installer's output port is not used either.
  const bool noPort = installer->serialInputPort == 0;
  s.inputPort = noPort ? kNoInputPort : installer->serialInputPort;
  s.outputPort = noPort ? kNoOutputPort : installer->serialOutputPort;
  // The ports and the name have to be in the state before this, because the new process reads them
  // from there.
  s.process = NewLanguageProcess(RunSerialLoop, kSerialSlice, kSerialStack, processName);
  if (s.process == 0) ReportError(kMessageNoSerialProcess, kNoSerialProcess);
}

}  // namespace

SerialPortMethodState& CurrentSerialPortMethod() { return CurrentLanguageCommandsState().serialMethod; }

void RegisterSerialPortMethodCommands() { RegisterCommandRoutine(kCmdSetSerialPortMethod, CmdSetSerialPortMethod); }
