// Every test program starts with the toolbox's default memory manager installed, as the programs
// do at start-up, the low-memory handler in place and the international managers made.
#include <gtest/gtest.h>

#include "LowMemoryHandler.h"
#include "VIntlManagerRoot.h"
#include "VMemoryMgr.h"

namespace {

class ToolboxEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    InstallLowMemoryHandler();
    if (!gDefaultMemoryMgr) gDefaultMemoryMgr = &fManager;
    if (!gIntlManagerRoot) CreateIntlManagers(kIntlUserDefaultLocale);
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
