#include "language/commands/DocumentPaths.h"

#include <cerrno>
#include <cstring>

#include "language/commands/CommandSupport.h"
#include "platform/porting/TbErrors.h"
#include "platform/porting/TbFileNames.h"
#include "platform/porting/TbTextConversion.h"
#include "toolbox/values/LangValue.h"

std::string NativePathOfText(const unsigned char* text) {
  return TbMacRomanToUtf8(std::string(reinterpret_cast<const char*>(text + 1), text[0]));
}

void GetDocumentNameParam(const CommandCall& call, int16_t n, unsigned char* name) {
  name[0] = 0;
  if (n <= call.paramCount) GetParamText(call, n, name);
}

std::string GetNativePathParam(const CommandCall& call, int16_t n) {
  unsigned char name[256];
  GetDocumentNameParam(call, n, name);
  return NativePathOfText(name);
}

void PathToLanguageText(const std::string& path, unsigned char* text) {
  const std::string mac = TbUtf8ToMacRomanApproximately(path);
  text[0] = uint8_t(std::min<size_t>(mac.size(), 255));
  std::memcpy(text + 1, mac.data(), text[0]);
}

int16_t FileErrorOfErrno(int error) {
  switch (error) {
    case 0: return 0;
    case ENOENT:
    case ENOTDIR: return kTbFnfErr;
    case EEXIST: return kTbDupFNErr;
    case ENOTEMPTY:
    case EBUSY: return kTbFBsyErr;
    case EACCES:
    case EPERM:
    case EROFS: return kTbWrPermErr;
    case ENOMEM: return kTbMemFullErr;
    case EINVAL:
    case ENAMETOOLONG: return kTbParamErr;
    default: return kTbIoErr;
  }
}

void SetResultDocumentReference(CommandCall& call, int16_t reference) {
  if (!call.result) return;
  DisposeValue(*call.result);
  call.result->tag = kLangTime;
  call.result->longValue = reference;
}
