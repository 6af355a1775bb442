// The command library's tests start the toolbox as the programs do (tests/SystemStart.h), with the
// language core's hooks and the command library's (the dispatcher, the commands' routines and the
// server's field access) installed, and the pseudo-resources ready for the structures the tests make. The command
// syntax is the shipped syntax list, built by the real builder into "SYNT.Q9XR" of a temporary
// extensions folder and read once as the program reads it.
#include <cstdlib>
#include <filesystem>

#include "language/commands/CommandsHooks.h"
#include "language/core/ApplicationServices.h"
#include "language/core/CommandSyntax.h"
#include "language/core/LanguageCoreHooks.h"
#include "language/core/SyntaxListAnalyser.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbResources.h"
#include "tests/SystemStart.h"
#include "tests/TempFolder.h"
#include "toolbox/streams/PathTexts.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/streams/VFolder.h"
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

void InstallHooks() {
  InstallLanguageCoreHooks();
  InstallCommandsHooks();
  InitPseudoResources();
}

class CommandsTestEnvironment : public SystemStart {
 public:
  CommandsTestEnvironment() : SystemStart(InstallHooks) {}

  void SetUp() override {
    SystemStart::SetUp();
    ApplicationServices application;
    application.applicationFolder = TestFolder;
    InstallApplicationServices(application);
    std::filesystem::copy_file(ShippedSyntaxList(), Extensions() / "List syntax",
                               std::filesystem::copy_options::overwrite_existing);
    BuildSyntaxResources();
    const int16_t current = TbCurResFile();
    TbFileSpec spec{};
    TbPathToFileSpec((Extensions() / "SYNT.Q9XR").c_str(), &spec);
    TbOpenResFileSpec(&spec, 1);
    CommandSyntaxResource();
    TbUseResFile(current);
  }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new CommandsTestEnvironment);

}  // namespace
