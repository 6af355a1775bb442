// Every test program starts with the toolbox's default memory manager installed, as the programs
// do at start-up, and the low-memory handler in place.
#include <gtest/gtest.h>

#include "LowMemoryHandler.h"
#include "VMemoryMgr.h"

namespace {

class ToolboxEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    InstallLowMemoryHandler();
    if (!gDefaultMemoryMgr) gDefaultMemoryMgr = &fManager;
  }
  void TearDown() override {
    if (gDefaultMemoryMgr == &fManager) gDefaultMemoryMgr = nullptr;
  }

 private:
  VMemoryMgr_Mac fManager;
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new ToolboxEnvironment);

}  // namespace
