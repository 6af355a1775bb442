// The icon suffix names an icon of the program's Windows module; the desktop entry here names no
// icon, so it is read past and not used.
#include "toolbox/system/DocumentTypes.h"

#include <cstring>

#include "platform/host/HostProgramFolder.h"
#include "platform/porting/TbScript.h"
#include "platform/porting/TbTextConversion.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/system/ProgramKind.h"

namespace {

constexpr int16_t kItemsPerType = 4;

std::string Item(int16_t index) {
  unsigned char text[256];
  GetIndexedString(text, kDocumentTypesList, index);
  char native[1024];
  if (!TbTextToNativeEx(text, native, int32_t(sizeof native))) return {};
  return native;
}

// The server opens a database by its structure or data file; the client's argument is a server, so
// a file given to it would be taken for one: it opens none.
bool OpensInThisProgram(const std::string& extension) {
  return ProgramIsServer() && (extension == ".Q9B" || extension == ".Q9D");
}

}  // namespace

std::vector<HostDocumentType> ReadDocumentTypes() {
  std::vector<HostDocumentType> types;
  // A string list holds at most 32767 items; each type takes four.
  for (int32_t first = 1; first + kItemsPerType - 1 <= 32767; first += kItemsPerType) {
    HostDocumentType type;
    type.extension = Item(int16_t(first));
    if (type.extension.empty()) break;
    type.className = Item(int16_t(first + 1));
    if (type.className.empty()) break;
    type.description = Item(int16_t(first + 2));
    type.opens = OpensInThisProgram(type.extension);
    types.push_back(type);
  }
  return types;
}

void RegisterDocumentTypes(const char* programName) {
  if (TbGetScriptVariable(kTbScriptSysScript) != kTbRomanScript) return;
  const std::string program = HostGetProgramFile();
  if (program.empty()) return;
  HostRegisterDocumentTypes(programName, program, ReadDocumentTypes(), HostUserDataFolder());
}
