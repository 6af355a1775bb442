// PathToFileSpec: Mac Roman to the native UTF-8 form, then the porting layer's file spec.
#include "toolbox/streams/PathToFileSpec.h"

#include <cstring>
#include <string>

#include "platform/porting/TbErrors.h"
#include "platform/porting/TbFileNames.h"
#include "platform/porting/TbFiles.h"

TbOSErr PathToFileSpec(const char* path, TbFileSpec* spec) {
  if (!spec) return kTbParamErr;
  spec->name[0] = 0;
  if (!path) return kTbParamErr;
  const std::string macRoman(path, strnlen(path, kCallbackPathLimit));
  return TbPathToFileSpec(TbMacRomanToUtf8(macRoman).c_str(), spec);
}
