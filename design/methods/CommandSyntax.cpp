/*
 * Fetches a command's syntax line from the auxiliary resource file and returns it as Unicode text.
 * The shared state remembers that opening was tried, and the caller's current resource file is put
 * back after the opening and after the lookup.
 */
#include "design/methods/CommandSyntax.h"

#include "design/methods/DesignMethodsState.h"

#include <string>

#include "design/methods/MethodTexts.h"
#include "platform/porting/TbResources.h"
#include "toolbox/system/PreferenceStartUp.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

constexpr TbTypeCode kSyntaxTextType = TbFourCC("TEXT");

int16_t SyntaxFile() {
  bool& tried = TheDesignMethodsState().syntaxFileTried;
  // The flag is set before the attempt, so a file that fails to open is not tried again on each
  // request; one already open is used directly.
  if (!tried && AuxiliaryResFile == -1) {
    tried = true;
    const int16_t current = TbCurResFile();
    OpenAuxiliaryResourceFile();
    TbUseResFile(current);
  }
  return AuxiliaryResFile;
}

}  // namespace

void GetCommandSyntax(int16_t command, VSharedUniString& text) {
  text = VSharedUniString();
  const int16_t file = SyntaxFile();
  if (file == -1 || command <= 0) return;
  const int16_t current = TbCurResFile();
  TbUseResFile(file);
  // Searches the current resource file only, which is why the file is selected just before.
  TbHandle resource = TbGet1Resource(kSyntaxTextType, command);
  TbUseResFile(current);
  if (!resource || !*resource) return;
  std::u16string line;
  {
    HandleStateSaver lock;
    lock.SaveAndLock(resource);
    const auto* bytes = reinterpret_cast<const uint8_t*>(*resource);
    const int32_t size = TbGetHandleSize(resource);
    for (int32_t i = 0; i < size && bytes[i] != '\r' && int32_t(line.size()) < kMostSyntaxCharacters; ++i)
      line.push_back(MacToUnicode(bytes[i]));
  }
  TbReleaseResource(resource);
  text = VSharedUniString(line.data(), int32_t(line.size()));
}
