// The command library's tests need only the toolbox's block heap and its memory manager, through
// which the coders and the blob commands take their work memory.
#include <gtest/gtest.h>

#include "toolbox/values/VMemoryMgr.h"
#include "toolbox/values/BlockHeap.h"

namespace {

class CommandsTestEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    CreateToolboxHeap();
    gDefaultMemoryMgr = &fManager;
  }
  void TearDown() override { gDefaultMemoryMgr = nullptr; }

 private:
  VMemoryMgr_Mac fManager;
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new CommandsTestEnvironment);

}  // namespace
