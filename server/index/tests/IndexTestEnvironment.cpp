// IndexTestEnvironment: what the cache's tests need started: the toolbox's block heap and the
// program's module resources (the cache writer's name).
#include <gtest/gtest.h>

#include "platform/porting/TbResources.h"
#include "toolbox/values/BlockHeap.h"
#include "tests/ProgramStateReset.h"

namespace {

// The reset after each test closes every resource file, the module's too: each test opens it again,
// as the program's start does.
class ModuleResourcesEachTest : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override { TbOpenModuleResFile(); }
};

class IndexTestEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    CreateToolboxHeap();
    TbOpenModuleResFile();
  }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new IndexTestEnvironment);
const bool kResetAfterEachTest = ResetProgramStateAfterEachTest();
const bool kModuleResourcesEachTest = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new ModuleResourcesEachTest);
  return true;
}();

}  // namespace
