/*
 * Brings the language core up for a test program and takes part of it down again. The start
 * installs hooks, heap and managers, then registers the test commands, writes their syntax list
 * into a temporary folder, builds the syntax resources from it and loads them. The folder and the
 * fallback memory manager are function-local statics, so start and stop see the same objects.
 */
#include "language/core/tests/LanguageCoreTestSetup.h"

#include <fstream>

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
#include "toolbox/streams/StreamsHooks.h"
#include "toolbox/streams/VFolder.h"
#include "toolbox/system/SystemHooks.h"
#include "toolbox/system/VIntlManagerRoot.h"
#include "toolbox/values/VMemoryMgr.h"
#include "toolbox/values/BlockHeap.h"
#include "toolbox/values/VText.h"

namespace {

TempFolder& Extensions() {
  static TempFolder folder;
  return folder;
}

VMemoryMgr_Mac& Manager() {
  static VMemoryMgr_Mac manager;
  return manager;
}

// Answers for the extensions folder alone and gives null for any other kind; each call allocates a
// new VFolder.
VPath* TestFolder(int16_t kind) {
  if (kind != kExtensionsFolderKind) return nullptr;
  VText text;
  PathTextFromNative(text, Extensions().Path() + "/");
  return new VFolder(text);
}

}  // namespace

void StartLanguageCoreForTests() {
  InstallStreamsHooks();
  InstallSystemHooks();
  CreateToolboxHeap();
  InstallResourceTypeConversion();
  TbOpenModuleResFile();
  InstallLowMemoryHandler();
  if (!gDefaultMemoryMgr) gDefaultMemoryMgr = &Manager();
  if (!gIntlManagerRoot) CreateIntlManagers(kIntlUserDefaultLocale);
  InitPseudoResources();
  InstallLanguageCoreHooks();
  RegisterTestCommands();
  ApplicationServices application{};
  application.applicationFolder = TestFolder;
  InstallHook<ApplicationServices>(application);
  // The unnamed stream is destroyed at the end of this statement, so the list is flushed and
  // closed before the builder runs.
  std::ofstream(Extensions() / "List syntax", std::ios::binary) << TestSyntaxList();
  BuildSyntaxResources();
  // Remembered so that opening the syntax file does not leave another resource file current for
  // the tests.
  int16_t current = TbCurResFile();
  TbFileSpec spec{};
  TbPathToFileSpec((Extensions() / "SYNT.Q9XR").c_str(), &spec);
  TbOpenResFileSpec(&spec, 1);
  CommandSyntaxResource();
  TbUseResFile(current);
}

void StopLanguageCoreForTests() {
  DeleteIntlManagers();
  // Cleared only if it is the manager lent at the start; one that was already set stays.
  if (gDefaultMemoryMgr == &Manager()) gDefaultMemoryMgr = nullptr;
}
