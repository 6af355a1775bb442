// Q9Server: the database server. It keeps one database and serves the clients on the network.
#include <cstdio>
#include <cstring>

#include "CPseudoResManager.h"
#include "BlockHeap.h"
#include "ByteSwapTemplates.h"
#include "LowMemoryHandler.h"
#include "PseudoResources.h"
#include "ResourceTypeSwap.h"
#include "TbResources.h"
#include "VMemoryMgr.h"

namespace {

constexpr int kDefaultPort = 19813;

void PrintHelp() {
  std::printf(
      "usage: Q9Server [options]\n"
      "  --help      show this help and stop\n"
      "  --version   show the version and stop\n");
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      PrintHelp();
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("Q9Server %s\n", Q9_VERSION);
      return 0;
    }
    std::fprintf(stderr, "Q9Server: unknown option %s (try --help)\n", argv[i]);
    return 2;
  }

  CreateToolboxHeap();  // before everything else, given back last
  InstallResourceTypeConversion();
  TbOpenModuleResFile();  // the program's own resources: the first resource file, and current
  InstallLowMemoryHandler();
  PseudoResOnServer = true;  // the server's edit locks and load switch
  InitPseudoResources();
  VMemoryMgr_Mac memoryMgr;
  gDefaultMemoryMgr = &memoryMgr;
  if (int16_t error = LoadByteSwapTemplates()) {
    std::fprintf(stderr, "%s: the byte-order templates (ByteSwap.txt in the extensions folder) cannot be read: %d\n",
                 argv[0], error);
    gDefaultMemoryMgr = nullptr;
    return 1;
  }

  std::printf("Q9Server %s: the database server of the Q9 environment.\n", Q9_VERSION);
  std::printf("It keeps one database and serves Q9Client programs over TCP/IP on port %d.\n", kDefaultPort);
  std::printf("Opening a database is not available yet; stopping.\n");

  gDefaultMemoryMgr = nullptr;
  DeleteToolboxHeap();
  return 0;
}
