// Q9Client: the client program. It connects to a Q9Server and runs the database's application.
#include <cstdio>

#include "app/shell/ProgramStart.h"
#include "design/toolkit/ToolkitHooks.h"

int main(int argc, char** argv) {
  InstallToolkitHooks();
  return RunProgram(argc, argv, {"Q9Client", Q9_VERSION, false}, [] {
    std::printf("Q9Client %s: connecting to a server is not available yet; stopping.\n", Q9_VERSION);
    return 0;
  });
}
