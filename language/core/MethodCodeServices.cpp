/*
 * Converts a method's code between its stored resource image and an array of line handles. Loading
 * finds the resource, locks it and has ReadMethodCode copy each line into a handle of its own, so
 * the result no longer depends on the resource's bytes. Saving runs the other way: PackMethodCode
 * builds the complete image first, so a bad line is refused before SaveMethodCode has touched any
 * resource.
 */
#include "language/core/MethodCodeServices.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "language/core/LanguageTask.h"
#include "language/core/MethodCode.h"
#include "language/core/RuntimeSupport.h"
#include "platform/porting/TbResources.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/values/MemoryHandles.h"

namespace {
constexpr int16_t kDamagedCode = -1;
constexpr int16_t kCodeNotWritten = -2;
constexpr int16_t kLineTooLongToStore = -3;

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
  // Widened before the negation, so a count of -32768 gives 32768 instead of overflowing 16 bits.
  int32_t wanted = count < 0 ? -int32_t(count) : count;
  // No lines is a success with *lines still null, so a null array alone does not mean damaged
  // code.
  if (wanted == 0) return true;
  TbHandle code = NewMemHandle(wanted * int32_t(sizeof(TbHandle)));
  if (!code) return false;
  std::memset(*code, 0, size_t(wanted) * sizeof(TbHandle));
  int16_t made = 0;
  int64_t at = kMethodCodeLinesOffset;
  for (int32_t i = 0; i < wanted; ++i) {
    int16_t length = 0;
    if (at + 2 <= size) std::memcpy(&length, resource + at, 2);
    // The length word must fit before its value counts. With size 20 and at 10, a length of 8 ends
    // exactly at 20 and passes; 9 is refused.
    if (at + 2 > size || length <= 0 || at + 2 + length > size) {
      // made, not wanted, is handed over, as only that many entries hold a line yet.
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
    // *code is read anew for each line, since the allocation just above may have moved the array.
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
    // The request is good for one load: cleared here, it does not refresh the next method's
    // resource as well.
    task->freshResourceCopy = 0;
    RefreshPseudoResource(resource);
  }
  // ReadMethodCode allocates while it reads through *resource, so the block must not move until it
  // returns.
  HandleStateSaver lock(resource);
  TbHandle code = nullptr;
  // The answer can be ignored: on failure code stays null and the count 0, which is what the
  // caller gets.
  ReadMethodCode(*resource, TbGetHandleSize(resource), &code, lineCount, header);
  return code;
}

bool PackMethodCode(const TbHandle* lines, int16_t negativeCount, const int16_t rectangle[4], std::vector<char>* out) {
  const int32_t count = negativeCount < 0 ? -int32_t(negativeCount) : negativeCount;
  std::vector<char>& image = *out;
  image.assign(kMethodCodeLinesOffset, 0);
  if (rectangle) std::memcpy(image.data(), rectangle, kMethodCodeHeadSize);
  // The count is stored with the sign it came with; only the loop uses its magnitude.
  std::memcpy(image.data() + kMethodCodeCountOffset, &negativeCount, 2);
  for (int32_t i = 0; i < count; ++i) {
    const TbHandle line = lines[i];
    const int64_t size = line && *line ? TbGetHandleSize(line) : 0;
    if (size <= 0 || size > INT16_MAX) {
      LastMemError = kLineTooLongToStore;
      return false;
    }
    const int16_t length = int16_t(size);
    const size_t at = image.size();
    // Each line adds its length word and its bytes: lines of 20 and 30 bytes make an image of 10 +
    // 22 + 32 = 64.
    image.resize(at + 2 + size_t(length));
    std::memcpy(image.data() + at, &length, 2);
    std::memcpy(image.data() + at + 2, *line, size_t(length));
  }
  return true;
}

bool SaveMethodCode(int16_t* methodNumber, const TbHandle* lines, int16_t negativeCount, const int16_t rectangle[4]) {
  std::vector<char> image;
  if (!PackMethodCode(lines, negativeCount, rectangle, &image)) return false;
  int16_t number = *methodNumber;
  TbHandle resource = number != 0 ? Get1PseudoResource(kMethodCodeType, number) : nullptr;
  const int32_t bytes = int32_t(image.size());
  if (resource) {
    TbSetHandleSize(resource, bytes);
    // The size is read back to learn whether the resize took, before the copy writes that many
    // bytes.
    if (TbGetHandleSize(resource) != bytes) {
      LastMemError = kCodeNotWritten;
      return false;
    }
    std::memcpy(*resource, image.data(), image.size());
    if (!ChangedPseudoResource(resource)) {
      LastMemError = kCodeNotWritten;
      return false;
    }
  } else {
    // Only 0 draws a new number; a given number without a resource is used as it is.
    if (number == 0) number = UniquePseudoResourceID(kMethodCodeType);
    TbHandle fresh = NewMemHandle(bytes);
    if (!fresh) return false;
    std::memcpy(*fresh, image.data(), image.size());
    if (!AddPseudoResource(fresh, kMethodCodeType, number)) {
      // The handle is still ours when adding it failed; after a success it is left to the resource
      // manager.
      TbDisposeHandle(fresh);
      LastMemError = kCodeNotWritten;
      return false;
    }
  }
  *methodNumber = number;
  LastMemError = 0;
  return true;
}
