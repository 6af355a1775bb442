// The variables of the language as the grid tests see them through the engine's bridge: a table of
// process and interprocess arrays by name, read shallow and stored back as the language does.
#pragma once

#include <map>
#include <string>
#include <utility>

#include "platform/porting/TbMemory.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/EngineBlock.h"
#include "toolbox/values/LangValue.h"
#include "toolbox/values/VEngine.h"

class GridTestEngine {
 public:
  GridTestEngine() : fSaved(VEngine::GetCallBack()) {
    gCurrent = this;
    VEngine::SetCallBack(&GridTestEngine::Entry);
  }
  ~GridTestEngine() {
    VEngine::SetCallBack(fSaved);
    gCurrent = nullptr;
    for (auto& [name, value] : fVariables) Free(value);
  }
  // The array, made with count elements (zero), or the existing one.
  LangValue& Array(const std::string& name, uint8_t tag, int32_t count) {
    LangValue& value = fVariables[name];
    Free(value);
    value = LangValue();
    value.tag = tag;
    VEngine::ResizeArray(value, count);
    return value;
  }
  LangValue* Find(const std::string& name) {
    auto found = fVariables.find(name);
    return found == fVariables.end() ? nullptr : &found->second;
  }

 private:
  static void Free(LangValue& value) {
    if (value.tag < kLangRealArray || value.tag > kLangBooleanArray) return;
    VEngine::DeleteArrayElements(value, 0, value.array.count + 1);
    if (value.array.handle) TbDisposeHandle(value.array.handle);
    value = LangValue();
  }
  static void Entry(int16_t selector, EngineBlock* block) {
    const std::string name(reinterpret_cast<const char*>(block->text + 1), block->text[0]);
    auto* value = reinterpret_cast<LangValue*>(block->handle);
    const int16_t s = int16_t(-selector);
    if (s == kSelGetVariable || s == kSelGetInterprocessVariable) {
      LangValue* found = gCurrent->Find(name);
      if (found) *value = *found;
      else block->error = -1;
    } else if (s == kSelSetVariable || s == kSelSetInterprocessVariable) {
      LangValue& slot = gCurrent->fVariables[name];
      if (block->lastFlag) Free(slot);
      slot = *value;
    } else {
      block->error = -1;
    }
  }
  static inline GridTestEngine* gCurrent = nullptr;
  std::map<std::string, LangValue> fVariables;
  EngineCallBackProc fSaved;
};
