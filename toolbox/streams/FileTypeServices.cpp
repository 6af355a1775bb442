#include "toolbox/streams/FileTypeServices.h"

namespace {

bool NoMap() { return false; }
TbTypeCode NoCode(TbTypeCode) { return 0; }
bool NoType(TbTypeCode) { return false; }

}  // namespace

constexpr FileTypeServices kFileTypeDefaults{NoMap, NoCode, NoCode, NoCode, NoType};
static FileTypeServices gInstalled = kFileTypeDefaults;

void InstallFileTypeServices(const FileTypeServices& services) { gInstalled = services; }

const FileTypeServices& InstalledFileTypeServices() { return gInstalled; }
