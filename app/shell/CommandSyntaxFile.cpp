#include "app/shell/CommandSyntaxFile.h"

#include <memory>

#include "app/shell/ApplicationFolders.h"
#include "language/core/ApplicationServices.h"
#include "language/core/CommandSyntax.h"
#include "language/core/SyntaxListAnalyser.h"
#include "platform/porting/TbResources.h"
#include "toolbox/streams/PathTexts.h"
#include "toolbox/streams/VFile.h"
#include "toolbox/streams/VFolder.h"
#include "toolbox/values/VText.h"

namespace {

constexpr char kSyntaxFileName[] = "SYNT.Q9XR";

}  // namespace

// A program without it makes it from the extensions folder's "List syntax", as the syntax builder
// does, so that the commands of its methods run.
bool EnsureCommandSyntax() {
  if (CommandSyntaxResource()) return true;
  BuildSyntaxResources();
  std::unique_ptr<VPath> folder(GetApplicationFolder(kExtensionsFolderKind, 0));
  if (!folder || !folder->IsFolder()) return false;
  VText name;
  PathTextFromNative(name, kSyntaxFileName);
  VFile file(static_cast<VFolder&>(*folder), name, 0, 0, 0);
  TbFileSpec spec{};
  if (!file.Exists() || file.GetFileSpec(&spec) != 0) return false;
  const int16_t current = TbCurResFile();
  TbOpenResFileSpec(&spec, 1);
  const bool found = CommandSyntaxResource() != nullptr;
  TbUseResFile(current);
  return found;
}
