// The values' tests start what the values need of the toolbox start-up: the block heap first, the
// program's own resources open (the string lists the texts read), then the default memory manager
// over the porting layer's handles. No later folder is installed, so the hooks the values declare
// answer with their defaults.
#include <gtest/gtest.h>

#include "platform/porting/TbResources.h"
#include "toolbox/values/BlockHeap.h"
#include "toolbox/values/VMemoryMgr.h"

namespace {

class ValuesTestEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    CreateToolboxHeap();
    TbOpenModuleResFile();
    gDefaultMemoryMgr = &fManager;
  }
  void TearDown() override { gDefaultMemoryMgr = nullptr; }

 private:
  VMemoryMgr_Mac fManager;
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new ValuesTestEnvironment);

}  // namespace
