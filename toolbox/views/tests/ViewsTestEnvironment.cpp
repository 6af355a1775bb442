// The view toolbox tests start the default memory manager (the painter's handles) and the hooks
// of the graphics and of the view toolbox, so that the painter reads the frames. The looks are
// not started: the painter has the colours all looks share.
#include <gtest/gtest.h>

#include "toolbox/graphics/GraphicsHooks.h"
#include "toolbox/system/VMemoryMgr.h"
#include "toolbox/views/ViewsHooks.h"

namespace {

class ViewsTestEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (!gDefaultMemoryMgr) gDefaultMemoryMgr = &fManager;
    InstallGraphicsHooks();
    InstallViewsHooks();
  }
  void TearDown() override {
    if (gDefaultMemoryMgr == &fManager) gDefaultMemoryMgr = nullptr;
  }

 private:
  VMemoryMgr_Mac fManager;
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new ViewsTestEnvironment);

}  // namespace
