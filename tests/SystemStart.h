// SystemStart: the start-up of the toolbox, as the programs run it, for the test programs of
// toolbox/system and the folders above it: the hooks of the streams and the system installed, then
// those the folder gives (its own and those of the folders below it that its tests need), the
// conversion of resources by type handed to the porting layer, its module's resources open (the
// current resource file), the toolbox started (StartToolbox, with the engine entry the hooks
// installed) and the byte-order templates read; the toolbox stopped at the end.
#pragma once

#include <gtest/gtest.h>

#include "platform/porting/TbResources.h"
#include "toolbox/streams/ByteSwapTemplates.h"
#include "toolbox/streams/ResourceTypeSwap.h"
#include "toolbox/streams/StreamsHooks.h"
#include "toolbox/system/SystemCodes.h"
#include "toolbox/system/SystemHooks.h"
#include "toolbox/system/ToolboxStartUp.h"
#include "toolbox/values/VEngine.h"

class SystemStart : public ::testing::Environment {
 public:
  explicit SystemStart(void (*installHooks)() = nullptr) : fInstallHooks(installHooks) {}

  void SetUp() override {
    InstallStreamsHooks();
    InstallSystemHooks();
    if (fInstallHooks) fInstallHooks();
    InstallResourceTypeConversion();
    TbOpenModuleResFile();
    StartToolbox(VEngine::GetCallBack(), kIntlUserDefaultLocale);
    LoadByteSwapTemplates();
  }
  void TearDown() override { StopToolbox(); }

 private:
  void (*fInstallHooks)();
};
