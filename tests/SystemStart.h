// SystemStart: the start-up of the toolbox up to its system services, as the programs run it, for
// the test programs of toolbox/system and the folders above it: the hooks of the streams and the
// system installed, the toolbox's block heap made first, the conversion of resources by type handed
// to the porting layer, its module's resources open (the current resource file), the default memory
// manager installed, the international managers made and the byte-order templates read. A folder
// above the system gives the routine that installs its hooks (and those of the folders above the
// system that its tests need), run after the system's, as the programs run theirs.
#pragma once

#include <gtest/gtest.h>

#include "toolbox/values/BlockHeap.h"
#include "toolbox/streams/ByteSwapTemplates.h"
#include "toolbox/streams/ResourceTypeSwap.h"
#include "toolbox/streams/StreamsHooks.h"
#include "toolbox/system/SystemHooks.h"
#include "platform/porting/TbResources.h"
#include "toolbox/system/VIntlManagerRoot.h"
#include "toolbox/values/VMemoryMgr.h"

class SystemStart : public ::testing::Environment {
 public:
  explicit SystemStart(void (*installHooks)() = nullptr) : fInstallHooks(installHooks) {}

  void SetUp() override {
    InstallStreamsHooks();
    InstallSystemHooks();
    if (fInstallHooks) fInstallHooks();
    CreateToolboxHeap();
    InstallResourceTypeConversion();
    TbOpenModuleResFile();
    if (!gDefaultMemoryMgr) gDefaultMemoryMgr = &fManager;
    if (!gIntlManagerRoot) CreateIntlManagers(kIntlUserDefaultLocale);
    LoadByteSwapTemplates();
  }
  void TearDown() override {
    DeleteIntlManagers();
    if (gDefaultMemoryMgr == &fManager) gDefaultMemoryMgr = nullptr;
  }

 private:
  void (*fInstallHooks)();
  VMemoryMgr_Mac fManager;
};
