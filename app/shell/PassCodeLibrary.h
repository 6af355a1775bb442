// PassCodeLibrary: what both programs' loaders of the outside pass-code module share: where it is
// looked for (beside the program's own file, never the current folder or a path from outside), the
// library bound with its entry "PassMain" all or nothing, and the module the open structure is bound
// to ('PWxx' 0, its first word; 0 none).
#pragma once

#include <cstdint>
#include <string>

#include "app/shell/PassCodeBlock.h"
#include "platform/host/HostLibraries.h"
#include "platform/porting/TbTypes.h"

struct PassCodeLibrary {
  HMODULE library = nullptr;
  PassMainEntry entry = nullptr;
};

// `chosen` when not empty (tests), else the executable's folder; ending in '/', empty when unknown.
std::string PassCodeModuleFolder(const std::string& chosen);
// The library at the path and its entry; false when the file is missing, does not load or lacks the
// entry (`why` then says which, empty for a missing file).
bool BindPassCodeLibrary(const std::string& path, PassCodeLibrary* bound, std::string* why);
int16_t StructurePassCodeModule();

constexpr TbTypeCode kPassCodeBindingType = TbFourCC("PWxx");
constexpr int16_t kPassCodeBindingId = 0;
