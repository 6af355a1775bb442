// Every test program starts as the programs do at start-up: the toolbox's block heap made first,
// the conversion of resources by type handed to the porting layer, its module's resources open (the
// current resource file), the toolbox's default memory manager installed, the low-memory handler
// in place, the international managers made and the byte-order templates read.
#include <gtest/gtest.h>

#include "BlockHeap.h"
#include "ByteSwapTemplates.h"
#include "LowMemoryHandler.h"
#include "ResourceTypeSwap.h"
#include "TbResources.h"
#include "VIntlManagerRoot.h"
#include "VMemoryMgr.h"

namespace {

class ToolboxEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    CreateToolboxHeap();
    InstallResourceTypeConversion();
    TbOpenModuleResFile();
    InstallLowMemoryHandler();
    if (!gDefaultMemoryMgr) gDefaultMemoryMgr = &fManager;
    if (!gIntlManagerRoot) CreateIntlManagers(kIntlUserDefaultLocale);
    LoadByteSwapTemplates();
  }
  void TearDown() override {
    DeleteIntlManagers();
    if (gDefaultMemoryMgr == &fManager) gDefaultMemoryMgr = nullptr;
  }

 private:
  VMemoryMgr_Mac fManager;
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new ToolboxEnvironment);

}  // namespace
