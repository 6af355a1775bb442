#include "language/core/MethodCodeServices.h"

#include <cstring>

#include "language/core/LanguageTask.h"
#include "language/core/MethodCode.h"
#include "language/core/RuntimeSupport.h"
#include "platform/porting/TbResources.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/values/MemoryHandles.h"

namespace {
constexpr int16_t kDamagedCode = -1;

}  // namespace

template <>
const MethodCodeServices ServiceHook<MethodCodeServices>::kStandard = {.loadMethodCode = LoadStructureMethodCode};

bool ReadMethodCode(const char* resource, int32_t size, TbHandle* lines, int16_t* lineCount, int32_t* header) {
  *lines = nullptr;
  *lineCount = 0;
  if (header) header[0] = header[1] = 0;
  if (!resource || size < kMethodCodeLinesOffset) return false;
  if (header) std::memcpy(header, resource, kMethodCodeHeadSize);
  int16_t count;
  std::memcpy(&count, resource + kMethodCodeCountOffset, 2);
  int32_t wanted = count < 0 ? -int32_t(count) : count;
  if (wanted == 0) return true;
  TbHandle code = NewMemHandle(wanted * int32_t(sizeof(TbHandle)));
  if (!code) return false;
  std::memset(*code, 0, size_t(wanted) * sizeof(TbHandle));
  int16_t made = 0;
  int64_t at = kMethodCodeLinesOffset;
  for (int32_t i = 0; i < wanted; ++i) {
    int16_t length = 0;
    if (at + 2 <= size) std::memcpy(&length, resource + at, 2);
    if (at + 2 > size || length <= 0 || at + 2 + length > size) {
      DisposeHandleArray(&code, &made);
      LastMemError = kDamagedCode;
      return false;
    }
    TbHandle line = NewMemHandle(length);
    if (!line) {
      DisposeHandleArray(&code, &made);
      return false;
    }
    std::memcpy(*line, resource + at + 2, size_t(length));
    std::memcpy(*code + int64_t(i) * sizeof(TbHandle), &line, sizeof line);
    ++made;
    at += 2 + length;
  }
  *lines = code;
  *lineCount = count;
  return true;
}

TbHandle LoadStructureMethodCode(int16_t methodNumber, int16_t* lineCount, int32_t* header) {
  *lineCount = 0;
  if (methodNumber == 0) return nullptr;
  LanguageTask* task = CurrentLanguageTask();
  // A form of the program's own resources has its code in the same resource file.
  const bool local = task->localResources != 0;
  TbHandle resource =
      local ? TbGet1Resource(kMethodCodeType, methodNumber) : GetPseudoResource(kMethodCodeType, methodNumber, false);
  if (!resource) return nullptr;
  if (!local && task->freshResourceCopy) {
    task->freshResourceCopy = 0;
    RefreshPseudoResource(resource);
  }
  HandleStateSaver lock(resource);
  TbHandle code = nullptr;
  ReadMethodCode(*resource, TbGetHandleSize(resource), &code, lineCount, header);
  return code;
}
