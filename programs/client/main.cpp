// Q9Client: the client program. It connects to a Q9Server and runs the database's application.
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

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (argv[i][0] != '-') {
      SetClientServerArgument(argv[i]);
      break;
    }
  }
  InstallClientBackupHooks();
  return WinMain(argc, argv, {"Q9Client", Q9_VERSION, false, kDocuments, kDocumentHelp}, RunClientProgram);
}
