#include "app/shell/PassCodeLibrary.h"

#include <cstring>
#include <filesystem>

#include "platform/host/HostProgramFolder.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/streams/PseudoResources.h"

std::string PassCodeModuleFolder(const std::string& chosen) {
  if (!chosen.empty()) return chosen;
  const std::string program = HostGetProgramFile();
  if (program.empty()) return {};
  return std::filesystem::path(program).parent_path().string() + "/";
}

bool BindPassCodeLibrary(const std::string& path, PassCodeLibrary* bound, std::string* why) {
  why->clear();
  *bound = PassCodeLibrary{};
  if (!std::filesystem::is_regular_file(path)) return false;
  HMODULE library = LoadLibraryA(path.c_str());
  if (!library) {
    *why = "cannot be loaded";
    return false;
  }
  auto entry = reinterpret_cast<PassMainEntry>(GetProcAddress(library, "PassMain"));
  if (!entry) {
    FreeLibrary(library);
    *why = "has no entry PassMain";
    return false;
  }
  *bound = PassCodeLibrary{library, entry};
  return true;
}

int16_t StructurePassCodeModule() {
  TbHandle binding = GetPseudoResource(kPassCodeBindingType, kPassCodeBindingId, false);
  if (!binding || !*binding || TbGetHandleSize(binding) < 2) return 0;
  int16_t id = 0;
  std::memcpy(&id, *binding, 2);
  return id;
}
