// The command library's tests need the toolbox's block heap and its memory manager, through which the
// coders, the blob commands and the data engine take their memory, and the program's string lists.
#include <gtest/gtest.h>

#include "platform/porting/TbResources.h"
#include "toolbox/values/VMemoryMgr.h"
#include "toolbox/values/BlockHeap.h"

namespace {

class CommandsTestEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    CreateToolboxHeap();
    gDefaultMemoryMgr = &fManager;
    TbOpenModuleResFile();
  }
  void TearDown() override { gDefaultMemoryMgr = nullptr; }

 private:
  VMemoryMgr_Mac fManager;
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new CommandsTestEnvironment);

}  // namespace
