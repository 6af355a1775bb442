// The graphics tests start what drawing and pictures stand on: the hooks of the streams and the
// system, the default memory manager (the painters' and pictures' handles) and the international
// managers (the text the PICT player and the picture resources convert), then the graphics' own
// hooks and QuickTime. Neither the view toolbox nor the looks are started: the painter sees no
// frames and has the colours all looks share.
#include <gtest/gtest.h>

#include "toolbox/graphics/GraphicsHooks.h"
#include "toolbox/graphics/QuickTimeBridge.h"
#include "toolbox/system/VIntlManagerRoot.h"
#include "toolbox/values/VMemoryMgr.h"
#include "toolbox/streams/StreamsHooks.h"
#include "toolbox/system/SystemHooks.h"

namespace {

class GraphicsTestEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    InstallStreamsHooks();
    InstallSystemHooks();
    if (!gDefaultMemoryMgr) gDefaultMemoryMgr = &fManager;
    if (!gIntlManagerRoot) CreateIntlManagers(kIntlUserDefaultLocale);
    InstallGraphicsHooks();
    StartQuickTime();
  }
  void TearDown() override {
    StopQuickTime();
    DeleteIntlManagers();
    if (gDefaultMemoryMgr == &fManager) gDefaultMemoryMgr = nullptr;
  }

 private:
  VMemoryMgr_Mac fManager;
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new GraphicsTestEnvironment);

}  // namespace
