// Every test program starts as the programs do at start-up: the toolbox's block heap made first,
// the conversion of resources by type handed to the porting layer, its module's resources open (the
// current resource file), the toolbox's default memory manager installed, the low-memory handler
// in place, the international managers made and the byte-order templates read.
#include <gtest/gtest.h>

#include "toolbox/values/BlockHeap.h"
#include "toolbox/streams/ByteSwapTemplates.h"
#include "language/core/LowMemoryHandler.h"
#include "toolbox/streams/ResourceTypeSwap.h"
#include "toolbox/streams/StreamsHooks.h"
#include "toolbox/system/SystemHooks.h"
#include "platform/porting/TbResources.h"
#include "toolbox/system/VIntlManagerRoot.h"
#include "toolbox/values/VMemoryMgr.h"

namespace {

class ToolboxEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    InstallStreamsHooks();
    InstallSystemHooks();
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
