// Q9Server: the database server. It keeps one database and serves the clients on the network.
#include <cstdio>

#include "app/shell/ProgramStart.h"

namespace {

constexpr int kDefaultPort = 19813;

}  // namespace

int main(int argc, char** argv) {
  return RunProgram(argc, argv, {"Q9Server", Q9_VERSION, true}, [] {
    std::printf("Q9Server %s: the database server of the Q9 environment.\n", Q9_VERSION);
    std::printf("It keeps one database and serves Q9Client programs over TCP/IP on port %d.\n", kDefaultPort);
    std::printf("Opening a database is not available yet; stopping.\n");
    return 0;
  });
}
