// ShippedSyntax: the command syntax the command tests run with: the shipped syntax list, built by
// the real builder into "SYNT.Q9XR" of a temporary extensions folder and read once as the program
// reads it, with the pseudo-resources ready for the structures the tests make.
#pragma once

#include <cstdlib>
#include <filesystem>

#include "language/core/ApplicationServices.h"
#include "language/core/CommandSyntax.h"
#include "language/core/SyntaxListAnalyser.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbResources.h"
#include "tests/TempFolder.h"
#include "toolbox/streams/PathTexts.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/streams/VFolder.h"
#include "toolbox/values/VText.h"

namespace shipped_syntax {

inline TempFolder& Extensions() {
  static TempFolder folder;
  return folder;
}

inline VPath* TestFolder(int16_t kind) {
  if (kind != kExtensionsFolderKind) return nullptr;
  VText text;
  PathTextFromNative(text, Extensions().Path() + "/");
  return new VFolder(text);
}

inline std::filesystem::path ShippedSyntaxList() {
  const char* data = std::getenv("Q9_TEST_DATA");
  return std::filesystem::path(data ? data : "tests/data") / ".." / ".." / "resources" / "extensions" / "List syntax";
}

// Once per test program, after the toolbox started.
inline void Prepare() {
  static bool prepared = false;
  if (prepared) return;
  prepared = true;
  InitPseudoResources();
  ApplicationServices application;
  application.applicationFolder = TestFolder;
  InstallHook<ApplicationServices>(application);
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

}  // namespace shipped_syntax
