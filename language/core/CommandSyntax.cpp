#include "language/core/CommandSyntax.h"

#include <cstring>

#include "language/core/LanguageCoreState.h"
#include "platform/porting/TbErrors.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "toolbox/streams/PseudoResources.h"

// Read once, into a handle of the program's own: the file the list came from may close while the
// program runs on, and its resources with it.
TbHandle CommandSyntaxResource() {
  TbHandle& syntax = CurrentLanguageCoreState().started.commandSyntax;
  if (syntax) return syntax;
  TbHandle h = TbGetResource(kSyntaxType, 0);
  if (!h) h = GetPseudoResource(kSyntaxType, 0, false);
  if (!h || TbHandToHand(&h) != kTbNoErr) return nullptr;
  TbHLock(h);
  syntax = h;
  return syntax;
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
