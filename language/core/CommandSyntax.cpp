#include "language/core/CommandSyntax.h"

#include <cstring>

#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "toolbox/streams/PseudoResources.h"

namespace {
TbHandle gSyntax = nullptr;
}

TbHandle CommandSyntaxResource() {
  if (gSyntax) return gSyntax;
  TbHandle h = TbGetResource(kSyntaxType, 0);
  if (!h) h = GetPseudoResource(kSyntaxType, 0, false);
  if (!h) return nullptr;
  TbHLock(h);
  gSyntax = h;
  return gSyntax;
}

SyntaxEntryHead* FindSyntaxEntry(int16_t command) {
  TbHandle h = CommandSyntaxResource();
  if (!h || command < 1) return nullptr;
  const int64_t size = TbGetHandleSize(h);
  char* base = *h;
  if (size < 4) return nullptr;
  int32_t count;
  std::memcpy(&count, base, 4);
  if (command > count || 4 + 4 * int64_t(command) > size) return nullptr;
  int32_t offset;
  std::memcpy(&offset, base + 4 * int64_t(command), 4);
  if (offset < 0 || int64_t(offset) + int64_t(sizeof(SyntaxEntryHead)) > size) return nullptr;
  auto* head = reinterpret_cast<SyntaxEntryHead*>(base + offset);
  if (head->nodeCount < 0 ||
      int64_t(offset) + int64_t(sizeof(SyntaxEntryHead)) + int64_t(head->nodeCount) * int64_t(sizeof(SyntaxNode)) > size) {
    return nullptr;
  }
  return head;
}
