/*
 * Passes compression and yielding requests to the installed engine entry as a negated selector
 * with an EngineBlock. CallBack looks the entry up in the current values state at each call and
 * substitutes EngineNotAvailable when none is set, so callers never meet a null entry. Results and
 * the error come back in the same block.
 */
#include "toolbox/values/VEngine.h"

#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/ValuesState.h"

namespace {

// Without an engine no selector has a service.
void EngineNotAvailable(int16_t, EngineBlock* block) { block->error = kEngineNotAvailable; }

EngineCallBackProc CallBack() {
  const EngineCallBackProc entry = CurrentValuesState().started.engineCallBack;
  return entry ? entry : EngineNotAvailable;
}

// The block's fifth field carries the room in and the produced length out. Any method other than
// kEngineCoderFast is sent as the compact one.
int32_t CallCompressBlock(bool compress, int32_t method, const void* source, int32_t length,
                          void* destination, int32_t room) {
  EngineBlock block;
  block.flag = compress ? 1 : 0;
  block.handle = method == kEngineCoderFast ? kEngineCoderFast : kEngineCoderCompact;
  block.first = reinterpret_cast<intptr_t>(source);
  block.second = reinterpret_cast<intptr_t>(destination);
  block.fourth = length;
  block.fifth = room;
  CallBack()(-kSelCompressBlock, &block);
  return block.error == 0 ? int32_t(block.fifth) : 0;
}

}  // namespace

void VEngine::SetCallBack(EngineCallBackProc entry) { CurrentValuesState().started.engineCallBack = entry; }

EngineCallBackProc VEngine::GetCallBack() { return CallBack(); }

int32_t VEngine::Compress(int32_t method, const void* source, int32_t length, void* destination) {
  if (length <= 0) return 0;
  // The compact coder stops as soon as its output stops paying; the fast one needs the room for
  // its own fall-back to a copy.
  int32_t room = method == kEngineCoderFast ? 2 * length : length;
  int32_t produced = CallCompressBlock(true, method, source, length, destination, room);
  // A result that saves nothing counts as failure: 100 bytes that become 100 or 120 answer 0, and
  // the caller should keep the source.
  return produced < length ? produced : 0;
}

int32_t VEngine::Expand(int32_t method, const void* source, int32_t sourceLength, void* destination,
                        int32_t expectedLength) {
  return CallCompressBlock(false, method, source, sourceLength, destination, expectedLength);
}

void VEngine::Idle(int32_t count) {
  EngineBlock block;
  if (count < 1) {
    CallBack()(-kSelYield, &block);
    return;
  }
  for (int32_t i = 0; i < count; ++i) CallBack()(-kSelYieldIfSliceOver, &block);
}
