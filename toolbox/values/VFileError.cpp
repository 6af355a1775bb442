#include "toolbox/values/VFileError.h"

VFileError::VFileError(const VString& path, const VString& message, int32_t systemCode, int32_t code)
    : VObject(), fPath(path), fMessage(message), fSystemCode(systemCode), fCode(code) {}

VFileError::VFileError(const VFileError& other)
    : VObject(),
      fPath(other.fPath),
      fMessage(other.fMessage),
      fSystemCode(other.fSystemCode),
      fCode(other.fCode) {}

bool VFileErrorStack::Push(VFileError* error) {
  if (!error) return false;
  if (fErrors.Add(error) != 0) return true;
  delete error;
  return false;
}

bool VFileErrorStack::PushCopy(const VFileError& error) { return Push(new VFileError(error)); }
