// Q9Client: the client program. It connects to a Q9Server and runs the database's application.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/shell/ProgramStart.h"
#include "programs/client/ClientProgram.h"
#include "services/backup/BackupInformation.h"

namespace {

constexpr char kDocuments[] = "SERVER";
constexpr char kDocumentHelp[] =
    "  SERVER      the server: its address (host,port), one of the named servers of Q9NCTCP.INI, or a\n"
    "              connection file, whose preset login is used; without it, the server of the\n"
    "              extensions folder's SealedServer.xml, else (on a screen) the connection dialog\n"
    "The client runs the database's start-up method and then runs until SIGINT (Ctrl-C) or SIGTERM.\n";

// Another database chosen while the program ran: the program starts over, fresh, with that server in
// place of the argument it was given and the same options.
void StartOver(int argc, char** argv, const std::string& server) {
  std::vector<char*> arguments{argv[0]};
  for (int i = 1; i < argc; ++i)
    if (argv[i][0] == '-') arguments.push_back(argv[i]);
  arguments.push_back(const_cast<char*>(server.c_str()));
  arguments.push_back(nullptr);
  std::fflush(nullptr);
  execv("/proc/self/exe", arguments.data());
  std::perror("Q9Client: cannot start over with the other database");
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (argv[i][0] != '-') {
      SetClientServerArgument(argv[i]);
      break;
    }
  }
  InstallClientBackupHooks();
  const int status = WinMain(argc, argv, {"Q9Client", Q9_VERSION, false, kDocuments, kDocumentHelp}, RunClientProgram);
  if (const std::string next = TakeNextServer(); !next.empty()) StartOver(argc, argv, next);
  return status;
}
