// The kept block is resized to the new text; where that fails (a block grown past what it holds
// and no room), it goes and a new block is asked for, as without it.
#include "language/core/SpareText.h"

#include "language/core/LanguageCoreState.h"
#include "platform/porting/TbErrors.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

// Longer texts are released at once: a kept block holds memory nobody sees.
constexpr int32_t kMostSpareBytes = 256;

}  // namespace

void GiveUpTextBlock(TbHandle block) {
  if (!block) return;
  TbHandle& spare = CurrentLanguageCoreState().spareTextBlock;
  if (spare || !*block || TbGetHandleSize(block) > kMostSpareBytes || (TbHGetState(block) & kTbHandleLocked) != 0) {
    DisposeMemHandle(block);
    return;
  }
  spare = block;
}

TbHandle TakeTextBlock(int32_t size) {
  TbHandle& spare = CurrentLanguageCoreState().spareTextBlock;
  if (spare && size >= 0 && size <= kMostSpareBytes) {
    TbHandle block = spare;
    spare = nullptr;
    TbSetHandleSize(block, size);
    if (TbMemError() == kTbNoErr) return block;
    DisposeMemHandle(block);
  }
  return NewMemHandle(size);
}
