// FileTypeServices: what the files ask of the system object's file-type map (each type with the
// Macintosh type stored with it and its extension code, filled from the 'FMAP' resources at
// start-up). The system installs them at start-up.
#pragma once

#include "platform/porting/TbTypes.h"
#include "toolbox/values/ServiceHook.h"

struct FileTypeServices {
  bool (*hasFileTypeMap)();
  TbTypeCode (*getTypeForExtension)(TbTypeCode extension);  // 0 when none
  TbTypeCode (*getExtensionForType)(TbTypeCode type);       // 0 when none
  TbTypeCode (*getSecondCodeForType)(TbTypeCode type);      // the Macintosh type; 0 when none
  bool (*isKnownFileType)(TbTypeCode type);
};

// Without a system object there is no map: no type, extension or Macintosh type is known.
template <>
const FileTypeServices ServiceHook<FileTypeServices>::kStandard;
