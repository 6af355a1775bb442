// The looks tests start the hooks of the streams and the system, the default memory manager (the
// painter's handles) and the hooks of the graphics and of the looks, so that the painter's look
// handlers are the platform looks'.
#include <gtest/gtest.h>

#include "toolbox/graphics/GraphicsHooks.h"
#include "toolbox/looks/LooksHooks.h"
#include "toolbox/values/VMemoryMgr.h"
#include "toolbox/streams/StreamsHooks.h"
#include "toolbox/system/SystemHooks.h"

namespace {

class LooksTestEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    InstallStreamsHooks();
    InstallSystemHooks();
    if (!gDefaultMemoryMgr) gDefaultMemoryMgr = &fManager;
    InstallGraphicsHooks();
    InstallLooksHooks();
  }
  void TearDown() override {
    if (gDefaultMemoryMgr == &fManager) gDefaultMemoryMgr = nullptr;
  }

 private:
  VMemoryMgr_Mac fManager;
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new LooksTestEnvironment);

}  // namespace
