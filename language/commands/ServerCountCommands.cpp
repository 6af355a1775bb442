// ServerCountCommands: the server counts itself through the hook its request handling installs; a
// client asks the server (requests 101 and 102, a 16-bit answer) and answers 0 without a reply.
#include "language/commands/ServerCountCommands.h"

#include <cstring>

#include "app/network/ClientServerProtocol.h"
#include "language/commands/CommandSupport.h"
#include "language/commands/ServerCountServices.h"
#include "language/core/ClientRecordServices.h"
#include "language/core/CommandDispatch.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/system/ProgramKind.h"

namespace {

enum : int16_t {
  kCmdCountServerClients = 342,
  kCmdCountServerProcesses = 343,
};

// The reply handle is disposed of here whatever the request answered. The count stays 0 on an
// error, a missing reply or one shorter than 2 bytes; a longer reply is accepted and its first two
// bytes are used.
int16_t AskServer(int16_t request) {
  TbHandle reply = nullptr;
  const int16_t error = Installed<ClientRecordServices>().request(request, nullptr, 0, &reply);
  int16_t count = 0;
  if (error == 0 && reply && *reply && TbGetHandleSize(reply) >= int32_t(sizeof count))
    std::memcpy(&count, *reply, sizeof count);
  if (reply) TbDisposeHandle(reply);
  return count;
}

// Both commands share this routine, and the command number picks the count. On the server nothing
// is sent: the installed hook is asked directly.
void CmdCountServer(CommandCall& call) {
  const bool clients = call.command == kCmdCountServerClients;
  int16_t count = 0;
  if (ProgramIsServer()) {
    const ServerCountServices& server = Installed<ServerCountServices>();
    count = clients ? server.connectedClients() : server.serverProcesses();
  } else {
    // A failed request cannot be told from a real count of 0, as no error is raised.
    count = AskServer(clients ? kRequestClientCount : kRequestProcessCount);
  }
  SetResultLong(call, count);
}

}  // namespace

void RegisterServerCountCommands() {
  RegisterCommandRoutine(kCmdCountServerClients, CmdCountServer);
  RegisterCommandRoutine(kCmdCountServerProcesses, CmdCountServer);
}
