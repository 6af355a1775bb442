// IndexTestEnvironment: what the cache's tests need started: the toolbox's block heap and the
// program's module resources (the cache writer's name).
#include <gtest/gtest.h>

#include "platform/porting/TbResources.h"
#include "toolbox/values/BlockHeap.h"
#include "tests/ProgramStateReset.h"

namespace {

class IndexTestEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    CreateToolboxHeap();
    TbOpenModuleResFile();
  }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new IndexTestEnvironment);
const bool kResetAfterEachTest = ResetProgramStateAfterEachTest();

}  // namespace
