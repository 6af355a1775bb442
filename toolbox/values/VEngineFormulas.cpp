#include "platform/porting/TbMemory.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/SelectionSelectorCodes.h"
#include "toolbox/values/ValueCodes.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/values/VString.h"

TbHandle VEngine::CheckAndParseFormula(VString& text, int16_t table) {
  TbHandle handle = TbNewHandle(0);
  if (!handle) return nullptr;
  text.ToHandle(handle, kCharSetMac, false);
  EngineBlock check;
  check.table = table;
  check.handle = reinterpret_cast<intptr_t>(handle);
  GetCallBack()(int16_t(-kSelFormulaNormalize), &check);
  if (check.error != 0 || uint8_t(check.first) == 0) {
    TbDisposeHandle(handle);
    return nullptr;
  }
  text.FromHandle(handle, kCharSetMac);
  EngineBlock parse;
  parse.handle = reinterpret_cast<intptr_t>(handle);
  GetCallBack()(int16_t(-kSelTokenizeText), &parse);
  TbDisposeHandle(handle);
  return reinterpret_cast<TbHandle>(parse.first);
}
