// Q9Server: the database server. It opens one database and serves the clients on the network.
#include "app/shell/ProgramStart.h"
#include "server/shell/ServerProgram.h"
#include "services/backup/BackupHooks.h"

namespace {

constexpr char kDocuments[] = "[STRUCTURE]";
constexpr char kDocumentHelp[] =
    "  STRUCTURE   the database to open: its structure file (.Q9B), or its data file (.Q9D);\n"
    "              without it the demo database of $XDG_DATA_HOME/q9/Demo (~/.local/share/q9/Demo)\n"
    "              is opened, and created on the first run\n"
    "The server runs until SIGINT (Ctrl-C) or SIGTERM, which write its cache and close the database.\n";

int RunServerWithBackups() {
  InstallBackupHooks();
  return RunServerProgram();
}

}  // namespace

int main(int argc, char** argv) {
  return RunProgram(argc, argv, {"Q9Server", Q9_VERSION, true, kDocuments, kDocumentHelp}, RunServerWithBackups);
}
