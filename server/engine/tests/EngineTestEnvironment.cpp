// EngineTestEnvironment: what the engine's tests need started, as the server's start-up does it:
// the toolbox's block heap, its default memory manager (the structure's files are reached through
// the file classes, which allocate through it) and the program's module resources (its string
// lists). Resources keep
// the host's order without the start-up's conversion table, which the damage register's tests
// read back as they wrote it.
#include <gtest/gtest.h>

#include "platform/porting/TbResources.h"
#include "toolbox/values/VMemoryMgr.h"
#include "toolbox/values/BlockHeap.h"
#include "tests/ProgramStateReset.h"

namespace {

// The reset after each test closes every resource file, the module's too: each test opens it again,
// as the program's start does.
class ModuleResourcesEachTest : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override { TbOpenModuleResFile(); }
};

class EngineTestEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    CreateToolboxHeap();
    if (!gDefaultMemoryMgr) gDefaultMemoryMgr = &fManager;
    TbOpenModuleResFile();
  }
  void TearDown() override {
    if (gDefaultMemoryMgr == &fManager) gDefaultMemoryMgr = nullptr;
  }

 private:
  VMemoryMgr_Mac fManager;
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new EngineTestEnvironment);
const bool kResetAfterEachTest = ResetProgramStateAfterEachTest();
const bool kModuleResourcesEachTest = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new ModuleResourcesEachTest);
  return true;
}();

}  // namespace
