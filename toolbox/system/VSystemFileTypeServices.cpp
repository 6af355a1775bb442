/*
 * Fills a table of plain functions that forward to the system object's file-type map. Each one
 * looks at gVSystem when it is called, so the table may be made before that object; until it
 * exists the answers are 0 or false.
 */
#include "toolbox/system/VSystemFileTypeServices.h"

#include "toolbox/system/VSystem.h"

namespace {

bool HasMap() { return gVSystem != nullptr; }

TbTypeCode TypeForExtension(TbTypeCode extension) {
  return gVSystem ? gVSystem->GetTypeForExtension(extension) : 0;
}

TbTypeCode ExtensionForType(TbTypeCode type) { return gVSystem ? gVSystem->GetExtensionForType(type) : 0; }

TbTypeCode SecondCodeForType(TbTypeCode type) { return gVSystem ? gVSystem->GetSecondCodeForType(type) : 0; }

bool KnownFileType(TbTypeCode type) { return gVSystem && gVSystem->IsKnownFileType(type); }

}  // namespace

FileTypeServices VSystemFileTypeServices() {
  return {
      .hasFileTypeMap = HasMap,
      .getTypeForExtension = TypeForExtension,
      .getExtensionForType = ExtensionForType,
      .getSecondCodeForType = SecondCodeForType,
      .isKnownFileType = KnownFileType,
  };
}
