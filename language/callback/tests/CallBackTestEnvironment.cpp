// The call-back's tests start the toolbox as the programs do (the block heap, the conversion of
// resources by type, the module's resources as the current resource file, the memory manager, the
// international managers, the byte-order templates) with the call-back's dispatcher installed as
// the engine's entry.
#include <gtest/gtest.h>

#include "language/callback/CallBackHooks.h"
#include "platform/porting/TbResources.h"
#include "toolbox/streams/ByteSwapTemplates.h"
#include "toolbox/streams/ResourceTypeSwap.h"
#include "toolbox/system/VIntlManagerRoot.h"
#include "toolbox/values/VMemoryMgr.h"
#include "toolbox/values/BlockHeap.h"

namespace {

class CallBackTestEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    InstallCallBackHooks();
    CreateToolboxHeap();
    InstallResourceTypeConversion();
    TbOpenModuleResFile();
    gDefaultMemoryMgr = &fManager;
    CreateIntlManagers(kIntlUserDefaultLocale);
    LoadByteSwapTemplates();
  }
  void TearDown() override {
    DeleteIntlManagers();
    gDefaultMemoryMgr = nullptr;
  }

 private:
  VMemoryMgr_Mac fManager;
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new CallBackTestEnvironment);

}  // namespace
