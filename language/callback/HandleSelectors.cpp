// HandleSelectors: a plug-in's memory handles (434), the program's table of 16-bit settings read
// and written by index (445, 446), the program's instance (432) and the network component's
// operation 25 (437), which answers -1 while no network component is active. A handle the caller
// passes must be one of ours and an index must lie inside the table, else -50.
#include <cstring>

#include "language/callback/CallBackState.h"
#include "language/callback/SelectorTable.h"
#include "platform/host/HostLibraries.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/values/CallBackCodes.h"

namespace {

constexpr int16_t kSelHandleOperation = 434;
constexpr int16_t kSelNetComponentCall25 = 437;
constexpr int16_t kSelGetSettingWord = 445;
constexpr int16_t kSelSetSettingWord = 446;

constexpr int32_t kNoComponentAnswer = -1;

enum HandleOperation : int32_t {
  kHandleNew = 1,
  kHandleDispose = 2,
  kHandleResize = 3,
  kHandleSize = 4,
  kHandleLock = 5,
  kHandleUnlock = 6,
  kHandleGetState = 7,
  kHandleSetState = 8,
};

void NewHandle(EngineBlock& block) {
  const intptr_t size = block.second;
  if (size < 0 || size > 0x7FFFFFFF) {
    block.error = kBadParameterBlock;
    return;
  }
  block.handle = reinterpret_cast<intptr_t>(TbNewHandle(int32_t(size)));
  block.error = TbMemError();
}

void HandleOperationOn(EngineBlock& block, TbHandle h) {
  switch (block.first) {
    case kHandleDispose:
      TbDisposeHandle(h);
      block.handle = 0;
      break;
    case kHandleResize:
      if (block.second < 0 || block.second > 0x7FFFFFFF) {
        block.error = kBadParameterBlock;
        return;
      }
      TbSetHandleSize(h, int32_t(block.second));
      block.error = TbMemError();
      break;
    case kHandleSize: block.second = TbGetHandleSize(h); break;
    case kHandleLock:
      TbHLock(h);
      block.third = reinterpret_cast<intptr_t>(*h);
      break;
    case kHandleUnlock: TbHUnlock(h); break;
    case kHandleGetState: block.second = TbHGetState(h); break;
    case kHandleSetState: TbHSetState(h, uint8_t(block.second)); break;
    default: break;
  }
}

void SelHandleOperation(int16_t, EngineBlock& block) {
  if (block.first == kHandleNew) {
    NewHandle(block);
    return;
  }
  auto h = reinterpret_cast<TbHandle>(block.handle);
  if (!h) {
    if (block.first == kHandleLock) block.third = 0;
    return;
  }
  if (block.first < kHandleDispose || block.first > kHandleSetState) return;
  if (!TbIsHandle(h)) {
    block.error = kBadParameterBlock;
    return;
  }
  HandleOperationOn(block, h);
}

// The two words at the address 266: the index, then the value read or written; null with -50 when
// there is no pair or its index lies outside the table.
int16_t* SettingPair(EngineBlock& block, int16_t* index) {
  auto* pair = reinterpret_cast<int16_t*>(block.handle);
  if (pair) std::memcpy(index, pair, 2);
  if (!pair || *index < 0 || *index >= kSettingWordCount) {
    block.error = kBadParameterBlock;
    return nullptr;
  }
  return pair;
}

void SelGetSettingWord(int16_t, EngineBlock& block) {
  int16_t index = 0;
  if (int16_t* pair = SettingPair(block, &index)) {
    const int16_t value = TheCallBackState().settingWords[size_t(index)];
    std::memcpy(pair + 1, &value, 2);
  }
}

void SelSetSettingWord(int16_t, EngineBlock& block) {
  int16_t index = 0;
  if (int16_t* pair = SettingPair(block, &index)) {
    int16_t value = 0;
    std::memcpy(&value, pair + 1, 2);
    TheCallBackState().settingWords[size_t(index)] = value;
  }
}

void SelGetInstance(int16_t, EngineBlock& block) { block.first = reinterpret_cast<intptr_t>(GetModuleHandleA(nullptr)); }

// No network component is active in this program: the call has no one to reach.
void SelNetComponentCall25(int16_t, EngineBlock& block) { block.third = kNoComponentAnswer; }

const SelectorRow kRows[] = {
    {kSelGetInstance, SelGetInstance},
    {kSelHandleOperation, SelHandleOperation},
    {kSelNetComponentCall25, SelNetComponentCall25},
    {kSelGetSettingWord, SelGetSettingWord},
    {kSelSetSettingWord, SelSetSettingWord},
};

}  // namespace

std::span<const SelectorRow> HandleSelectorRows() { return kRows; }
