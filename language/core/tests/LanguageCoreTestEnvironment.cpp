// The environment of the language core's tests, which start only what the language core needs: the
// toolbox's block heap and memory manager, the conversion of resources by type, the program's
// module (its string lists and dialogs), the low-memory handler, the international managers, the
// pseudo-resources and the language core's own hooks. The command syntax of the tests' commands is
// built from their syntax list by the real builder, into "SYNT.Q9XR" of a temporary extensions
// folder, and read once as the program reads it.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "language/core/ApplicationServices.h"
#include "language/core/CommandSyntax.h"
#include "language/core/LanguageCoreHooks.h"
#include "language/core/LowMemoryHandler.h"
#include "language/core/SyntaxListAnalyser.h"
#include "language/core/tests/TestCommands.h"
#include "platform/porting/TbFileNames.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbResources.h"
#include "tests/TempFolder.h"
#include "toolbox/streams/PathTexts.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/streams/ResourceTypeSwap.h"
#include "toolbox/streams/VFolder.h"
#include "toolbox/system/VIntlManagerRoot.h"
#include "toolbox/system/VMemoryMgr.h"
#include "toolbox/values/BlockHeap.h"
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

bool InEveryGroup(int16_t) { return true; }
bool No() { return false; }
int16_t FirstUser() { return 1; }

class LanguageCoreEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    CreateToolboxHeap();
    InstallResourceTypeConversion();
    TbOpenModuleResFile();
    InstallLowMemoryHandler();
    if (!gDefaultMemoryMgr) gDefaultMemoryMgr = &fManager;
    if (!gIntlManagerRoot) CreateIntlManagers(kIntlUserDefaultLocale);
    InitPseudoResources();
    InstallLanguageCoreHooks();
    RegisterTestCommands();
    InstallApplicationServices(ApplicationServices{InEveryGroup, No, FirstUser, No, TestFolder});
    std::ofstream(Extensions() / "List syntax", std::ios::binary) << TestSyntaxList();
    BuildSyntaxResources();
    int16_t current = TbCurResFile();
    TbFileSpec spec{};
    TbPathToFileSpec((Extensions() / "SYNT.Q9XR").c_str(), &spec);
    fSyntaxFile = TbOpenResFileSpec(&spec, 1);
    CommandSyntaxResource();
    TbUseResFile(current);
  }
  void TearDown() override {
    DeleteIntlManagers();
    if (gDefaultMemoryMgr == &fManager) gDefaultMemoryMgr = nullptr;
  }

 private:
  VMemoryMgr_Mac fManager;
  int16_t fSyntaxFile = -1;
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new LanguageCoreEnvironment);

}  // namespace
