// VEngine: the requests that windows make of the engine. Without an engine each answers as the
// toolbox does alone: no form look kind (-1), and nothing to tell.
#include "platform/porting/TbPorts.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/VEngine.h"

// The answer counts only when the block's error is 0; it is then cut to 16 bits.
int16_t VEngine::GetFormLookKind() {
  EngineBlock block;
  block.first = -1;
  GetCallBack()(-kSelFormLookKind, &block);
  return block.error == 0 ? int16_t(block.first) : int16_t(-1);
}

void VEngine::SetWindowCreationMode(int32_t mode) {
  EngineBlock block;
  block.first = mode;
  GetCallBack()(-kSelWindowCreationMode, &block);
}

// The port travels as an address in the handle slot and the wanted state as 1 or 0 in the flag.
// Nothing is read back, so a refusal does not reach the caller.
void VEngine::SetWindowEnabled(TbPort* port, bool enabled) {
  EngineBlock block;
  block.handle = reinterpret_cast<intptr_t>(port);
  block.flag = enabled ? 1 : 0;
  GetCallBack()(-kSelSetWindowActive, &block);
}

// The process number comes back in the slot that SetWindowProcess fills on its way in.
int16_t VEngine::GetWindowProcess(TbPort* window) {
  EngineBlock block;
  block.handle = reinterpret_cast<intptr_t>(window);
  GetCallBack()(-kSelGetWindowProcess, &block);
  return int16_t(block.first);
}

void VEngine::SetWindowProcess(TbPort* window, int16_t process) {
  EngineBlock block;
  block.handle = reinterpret_cast<intptr_t>(window);
  block.first = process;
  GetCallBack()(-kSelSetWindowProcess, &block);
}

// An engine error reads as false. The selector is kSelIsWindowActive, while IsActiveWindow sends
// kSelIsWindowShown, so go by the selector and not by the method name when matching these with the
// engine.
bool VEngine::GetWindowEntryFlag(TbPort* window) {
  EngineBlock block;
  block.handle = reinterpret_cast<intptr_t>(window);
  GetCallBack()(-kSelIsWindowActive, &block);
  return block.error == 0 && block.flag != 0;
}

bool VEngine::IsActiveWindow(TbPort* window) {
  EngineBlock block;
  block.handle = reinterpret_cast<intptr_t>(window);
  GetCallBack()(-kSelIsWindowShown, &block);
  return block.error == 0 && block.flag != 0;
}

// A request without an answer: the block is dropped after the call.
void VEngine::ActivateWindow(TbPort* window) {
  EngineBlock block;
  block.handle = reinterpret_cast<intptr_t>(window);
  GetCallBack()(-kSelSelectWindow, &block);
}
