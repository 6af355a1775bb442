// VFileError and VFileErrorStack: the details of a failure of a file or of a stream below another
// stream (the file's path, the system's message, both codes), kept on a stack that each stream
// carries so that the stream above can copy the last entry of the one that failed.
#pragma once

#include <cstdint>

#include "toolbox/values/VArrayListOf.h"
#include "toolbox/values/VObject.h"
#include "toolbox/values/VText.h"

class VFileError : public VObject {
 public:
  VFileError(const VString& path, const VString& message, int32_t systemCode, int32_t code);
  VFileError(const VFileError& other);
  VFileError& operator=(const VFileError&) = delete;

  const VText& GetPath() const { return fPath; }
  const VText& GetMessage() const { return fMessage; }
  int32_t GetSystemCode() const { return fSystemCode; }
  int32_t Code() const { return fCode; }  // the file error code the failure produced

 private:
  VText fPath;
  VText fMessage;
  int32_t fSystemCode;
  int32_t fCode;
};

class VFileErrorStack : public VObject {
 public:
  VFileErrorStack() = default;
  VFileErrorStack(const VFileErrorStack&) = delete;
  VFileErrorStack& operator=(const VFileErrorStack&) = delete;

  int32_t GetCount() const { return fErrors.GetCount(); }
  const VFileError* GetError(int32_t number) const { return fErrors.GetNth(number); }  // 1-based
  const VFileError* GetLast() const { return fErrors.GetLast(); }
  // Takes ownership; an error that finds no room is deleted. Answers whether it was pushed.
  bool Push(VFileError* error);
  bool PushCopy(const VFileError& error);
  void Clear() { fErrors.DeleteAll(false); }

 private:
  VArrayListPtrOf<VFileError*> fErrors;
};
