/*
 * Duplicates a method's code resource under a fresh number, then stores its comment, when there is
 * one, under that same number.
 */
#include "design/formeditor/ObjectMethodCopies.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "design/methods/CommentRecord.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/streams/FileCodes.h"
#include "toolbox/streams/PseudoResources.h"

namespace {

// A copy of a structure resource under the number given, or a new unused one of its type with 0.
int16_t CopyStructureResource(TbTypeCode type, int16_t from, int16_t to) {
  TbHandle h = Get1PseudoResource(type, from);
  if (!h) return 0;
  const int32_t size = TbGetHandleSize(h);
  std::vector<uint8_t> bytes(size_t(std::max(size, 0)));
  if (size > 0) std::memcpy(bytes.data(), *h, size_t(size));
  // The bytes are already in a buffer of their own, so the lock can go before anything new is
  // written.
  ReleasePseudoResourceLock(type, from);
  if (to == 0) to = UniquePseudoResourceID(type);
  return to > 0 && WriteNewPseudoResource(bytes.data(), int32_t(bytes.size()), type, to, 0) ? to : int16_t(0);
}

}  // namespace

int16_t CopyObjectMethod(int16_t method) {
  if (method <= 0) return 0;
  const int16_t copy = CopyStructureResource(kTypeMethodCode, method, 0);
  // The result is not looked at: a method without a comment still yields its copy.
  if (copy != 0) CopyStructureResource(kCommentMethod, method, copy);
  return copy;
}
