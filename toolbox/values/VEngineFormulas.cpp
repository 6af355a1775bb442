/*
 * Turns formula text into the engine's tokens and holds two helpers shared with the rest of the
 * bridge: one copies text into a new handle, the other lets the engine release a language value. A
 * formula is first checked and normalized, then tokenized, both from the same handle.
 */
#include "platform/porting/TbMemory.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/SelectionSelectorCodes.h"
#include "toolbox/values/ValueCodes.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/values/VString.h"

TbHandle VEngine::TextToHandle(const VString& text) {
  TbHandle handle = TbNewHandle(0);
  if (handle) text.ToHandle(handle, kCharSetMac, false);
  return handle;
}

void VEngine::ReleaseLangValue(LangValue& value) {
  EngineBlock block;
  block.first = reinterpret_cast<intptr_t>(&value);
  GetCallBack()(int16_t(-kSelReleaseValue), &block);
}

TbHandle VEngine::CheckAndParseFormula(VString& text, int16_t table) {
  TbHandle handle = TextToHandle(text);
  if (!handle) return nullptr;
  EngineBlock check;
  check.table = table;
  check.handle = reinterpret_cast<intptr_t>(handle);
  GetCallBack()(int16_t(-kSelFormulaNormalize), &check);
  // Both the error and the low byte of the first word must agree that the formula is valid.
  if (check.error != 0 || uint8_t(check.first) == 0) {
    TbDisposeHandle(handle);
    return nullptr;
  }
  // The caller's text is replaced by the engine's normalized form, so it changes even though only
  // the tokens are returned.
  text.FromHandle(handle, kCharSetMac);
  EngineBlock parse;
  parse.handle = reinterpret_cast<intptr_t>(handle);
  GetCallBack()(int16_t(-kSelTokenizeText), &parse);
  TbDisposeHandle(handle);
  return reinterpret_cast<TbHandle>(parse.first);
}
