// The command library's tests run in the server program's configuration: the toolbox's block heap
// and memory manager, the program's module, the low-memory handler, the international managers,
// the pseudo-resources, the language core's hooks, the command library's routines and the server's
// field access. The command syntax is the shipped syntax list, built by the real builder into
// "SYNT.Q9XR" of a temporary extensions folder and read once as the program reads it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "language/commands/BuiltInCommands.h"
#include "language/commands/ServerFieldAccess.h"
#include "language/core/ApplicationServices.h"
#include "language/core/CommandSyntax.h"
#include "language/core/LanguageCoreHooks.h"
#include "language/core/LowMemoryHandler.h"
#include "language/core/SyntaxListAnalyser.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbResources.h"
#include "tests/TempFolder.h"
#include "toolbox/streams/PathTexts.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/streams/ResourceTypeSwap.h"
#include "toolbox/streams/StreamsHooks.h"
#include "toolbox/streams/VFolder.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/system/SystemHooks.h"
#include "toolbox/system/VIntlManagerRoot.h"
#include "toolbox/values/BlockHeap.h"
#include "toolbox/values/VMemoryMgr.h"
#include "toolbox/values/VText.h"

namespace {

TempFolder& Extensions() {
  static TempFolder folder;
  return folder;
}

VPath* TestFolder(int16_t kind) {
  if (kind != kExtensionsFolderKind) return nullptr;
  VText text;
  PathTextFromNative(text, Extensions().Path() + "/");
  return new VFolder(text);
}

std::filesystem::path ShippedSyntaxList() {
  const char* data = std::getenv("Q9_TEST_DATA");
  return std::filesystem::path(data ? data : "tests/data") / ".." / ".." / "resources" / "extensions" / "List syntax";
}

class CommandsTestEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    SetProgramIsServer(true);
    InstallStreamsHooks();
    InstallSystemHooks();
    CreateToolboxHeap();
    InstallResourceTypeConversion();
    TbOpenModuleResFile();
    InstallLowMemoryHandler();
    if (!gDefaultMemoryMgr) gDefaultMemoryMgr = &fManager;
    if (!gIntlManagerRoot) CreateIntlManagers(kIntlUserDefaultLocale);
    InitPseudoResources();
    InstallLanguageCoreHooks();
    InstallCommandLibraryHooks();
    InstallServerFieldAccess();
    ApplicationServices application;
    application.applicationFolder = TestFolder;
    InstallApplicationServices(application);
    std::filesystem::copy_file(ShippedSyntaxList(), Extensions() / "List syntax");
    BuildSyntaxResources();
    int16_t current = TbCurResFile();
    TbFileSpec spec{};
    TbPathToFileSpec((Extensions() / "SYNT.Q9XR").c_str(), &spec);
    TbOpenResFileSpec(&spec, 1);
    CommandSyntaxResource();
    TbUseResFile(current);
  }
  void TearDown() override {
    DeleteIntlManagers();
    if (gDefaultMemoryMgr == &fManager) gDefaultMemoryMgr = nullptr;
    SetProgramIsServer(false);
  }

 private:
  VMemoryMgr_Mac fManager;
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new CommandsTestEnvironment);

}  // namespace
