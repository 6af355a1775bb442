// Q9Server: the database server. It opens one database and serves the clients on the network.
#include <cstring>
#include <vector>

#include "app/shell/ProgramStart.h"
#include "server/shell/ServerProgram.h"
#include "server/shell/ServerShellState.h"
#include "server/shell/ServiceMode.h"
#include "services/backup/BackupHooks.h"

namespace {

// Passed to WinMain in the identity together with kDocumentHelp, because main removes these
// options before WinMain could see them; a new option needs its text in both strings and a branch
// in main's loop.
constexpr char kDocuments[] = "[--choose] [-s] [--convert | --no-convert] [STRUCTURE]";
constexpr char kServiceOption[] = "-s";
constexpr char kChooseOption[] = "--choose";
constexpr char kConvertOption[] = "--convert";
constexpr char kNoConvertOption[] = "--no-convert";
constexpr char kDocumentHelp[] =
    "  STRUCTURE   the database to open: its structure file (.Q9B), or its data file (.Q9D);\n"
    "              without it the demo database of $XDG_DATA_HOME/q9/Demo (~/.local/share/q9/Demo)\n"
    "              is opened, and created on the first run\n"
    "  --choose    without STRUCTURE, on a desktop: the open-database dialog chooses the database\n"
    "  -s          run as the user service that the server's File menu installed for STRUCTURE\n"
    "  --convert   a structure of an older version is converted (into a copy that replaces it) without\n"
    "              asking; --no-convert refuses it; without either the question is asked on a desktop\n"
    "              and the structure refused without one\n"
    "The server runs until SIGINT (Ctrl-C) or SIGTERM, which write its cache and close the database.\n";

// WinMain receives this as its callback, so the hooks are in place before RunServerProgram starts,
// and its result is returned unchanged.
int RunServerWithBackups() {
  InstallBackupHooks();
  return RunServerProgram();
}

}  // namespace

// The server's own option is taken out before the options both programs share are read.
int main(int argc, char** argv) {
  // Holds the argv pointers themselves, not copies of the texts.
  std::vector<char*> arguments;
  bool optionsEnded = false;
  for (int i = 0; i < argc; ++i) {
    // The "--" is itself kept and passed on; after it, even "--choose" is an ordinary argument.
    if (!optionsEnded && std::strcmp(argv[i], "--") == 0) optionsEnded = true;
    if (i > 0 && !optionsEnded && std::strcmp(argv[i], kChooseOption) == 0) {
      ChooseDatabaseWithDialog();
      continue;
    }
    // When both are given, the later one wins, since each overwrites the answer.
    if (i > 0 && !optionsEnded && (std::strcmp(argv[i], kConvertOption) == 0 || std::strcmp(argv[i], kNoConvertOption) == 0)) {
      TheServerShellState().conversionAnswer =
          std::strcmp(argv[i], kConvertOption) == 0 ? ConversionAnswer::kYes : ConversionAnswer::kNo;
      continue;
    }
    if (i > 0 && !optionsEnded && std::strcmp(argv[i], kServiceOption) == 0) {
      gServiceMode.serviceSwitch = true;
      // Only looks ahead: the loop does not skip the structure, so it also stays in the list. As
      // the last argument, -s leaves switchStructure as it was.
      if (i + 1 < argc) gServiceMode.switchStructure = argv[i + 1];
      continue;
    }
    arguments.push_back(argv[i]);
  }
  // Ends the list with a null as argv does, and the count leaves it out: "Q9Server --choose -s
  // A.Q9B" becomes Q9Server, A.Q9B, null with a count of 2.
  arguments.push_back(nullptr);
  return WinMain(int(arguments.size() - 1), arguments.data(), {"Q9Server", Q9_VERSION, true, kDocuments, kDocumentHelp},
                    RunServerWithBackups);
}
