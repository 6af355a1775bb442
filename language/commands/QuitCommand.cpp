// QuitCommand: the client's quit is only asked here: the main loop sees the request and runs the
// close of the database (exit method, processes stopped, release), which cannot run inside the
// asking process since the close stops it too.
#include "language/commands/QuitCommand.h"

#include "app/network/ClientServerProtocol.h"
#include "language/core/CommandDispatch.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/system/NetworkServices.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/system/ShellGlobals.h"

namespace {

constexpr int16_t kCmdQuitApplication = 291;

void CmdQuitApplication(CommandCall&) { RequestProgramQuit(); }

}  // namespace

void RequestProgramQuit() {
  if (gShellOptions.quitting || ApplicationQuitRequested()) return;
  if (!ProgramIsServer() && CurrentProcessNumber() != 0) {
    const int16_t quitting = 1;
    if (TbHandle reply = SendServerRequest(kRequestPoll, &quitting, 2, kTemplateWord, 0)) TbDisposeHandle(reply);
  }
  RequestApplicationQuit();
}

void RegisterQuitCommand() { RegisterCommandRoutine(kCmdQuitApplication, CmdQuitApplication); }
