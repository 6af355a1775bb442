// Q9Client: the client program. It connects to a Q9Server and runs the database's application.
#include <cstdio>
#include <cstring>

#include "BlockHeap.h"
#include "ByteSwapTemplates.h"
#include "LowMemoryHandler.h"
#include "PseudoResources.h"
#include "ResourceTypeSwap.h"
#include "TbResources.h"
#include "VMemoryMgr.h"

namespace {

void PrintHelp() {
  std::printf(
      "usage: Q9Client [options]\n"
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
      std::printf("Q9Client %s\n", Q9_VERSION);
      return 0;
    }
    std::fprintf(stderr, "Q9Client: unknown option %s (try --help)\n", argv[i]);
    return 2;
  }

  CreateToolboxHeap();  // before everything else, given back last
  InstallResourceTypeConversion();
  TbOpenModuleResFile();  // the program's own resources: the first resource file, and current
  InstallLowMemoryHandler();
  InitPseudoResources();
  VMemoryMgr_Mac memoryMgr;
  gDefaultMemoryMgr = &memoryMgr;
  if (int16_t error = LoadByteSwapTemplates()) {
    std::fprintf(stderr, "%s: the byte-order templates (ByteSwap.txt in the extensions folder) cannot be read: %d\n",
                 argv[0], error);
    gDefaultMemoryMgr = nullptr;
    return 1;
  }
  std::printf("Q9Client %s: connecting to a server is not available yet; stopping.\n", Q9_VERSION);
  gDefaultMemoryMgr = nullptr;
  DeleteToolboxHeap();
  return 0;
}
