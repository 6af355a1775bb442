#include "toolbox/streams/FileTypeServices.h"

namespace {

// No system object: no file-type map, so no type, extension or Macintosh type is known.
bool NoMap() { return false; }
TbTypeCode NoCode(TbTypeCode) { return 0; }
bool NoType(TbTypeCode) { return false; }

FileTypeServices gServices{NoMap, NoCode, NoCode, NoCode, NoType};

}  // namespace

void InstallFileTypeServices(const FileTypeServices& services) { gServices = services; }

const FileTypeServices& GetFileTypeServices() { return gServices; }
