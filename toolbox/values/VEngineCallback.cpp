/*
 * Calls a project method through the engine's single entry point, looked up by name. MethodNumber
 * turns the stored name into a number and keeps it, and Run builds a handle of language values
 * from the arguments, calls the method and converts the answer. The public calls differ only in
 * whether they want the result and whether they take ownership of the arguments. All of them end
 * in Run, so a method that cannot be found fails there before anything is allocated.
 */
#include "toolbox/values/VEngineCallback.h"

#include <cstring>
#include <memory>
#include <vector>

#include "platform/porting/TbMemory.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/LangValue.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/values/ValueCodes.h"

namespace {

constexpr int32_t kNameCharacters = 80;

}  // namespace

VEngineCallback::VEngineCallback(const VString& name) { fName.AssignString(name); }

void VEngineCallback::SetName(const VString& name) {
  fName.AssignString(name);
  // The number belongs to the old name, so it is dropped and the next call looks the new name up.
  fMethod = 0;
}

void VEngineCallback::CopyFrom(const VEngineCallback& other) {
  fName.AssignString(other.fName);
  fMethod = other.fMethod;
}

// The method's number, asked by name: the position in the sorted method list is not its number.
int16_t VEngineCallback::MethodNumber() {
  if (fMethod != 0) return fMethod;
  EngineBlock block;
  fName.ToPString(block.text, kNameCharacters, kCharSetMac);
  block.first = 0;
  VEngine::GetCallBack()(int16_t(-kSelGetMethodNumber), &block);
  // Only a positive answer is kept. After a failed lookup fMethod stays 0, so the next call asks
  // again.
  if (block.error == 0 && block.first > 0) fMethod = int16_t(block.first);
  return fMethod;
}

bool VEngineCallback::Run(std::span<const VValue* const> values, VValue** result) {
  const int16_t method = MethodNumber();
  if (method == 0) return false;
  // Slot 0 is for the result and the parameters start at slot 1: two values need three slots, with
  // the arguments in slots 1 and 2.
  const size_t slots = values.size() + 1;
  TbHandle params = TbNewHandleClear(int32_t(slots * sizeof(LangValue)));
  if (!params) return false;
  auto* records = reinterpret_cast<LangValue*>(*params);
  for (size_t i = 0; i < slots; ++i) new (&records[i]) LangValue();
  for (size_t i = 0; i < values.size(); ++i) VEngine::ValueToLangValue(*values[i], records[i + 1]);
  EngineBlock block;
  block.first = method;
  block.second = intptr_t(values.size());
  block.handle = reinterpret_cast<intptr_t>(params);
  VEngine::GetCallBack()(int16_t(-kSelCallMethod), &block);
  // The handle is dereferenced again because its block may have moved during the call, which would
  // leave the earlier pointer stale.
  records = reinterpret_cast<LangValue*>(*params);
  // Converting with consume empties the slot when it frees or hands over a handle, so the release
  // loop below does not meet that handle again.
  if (result) *result = block.error == 0 ? VEngine::LangValueToValue(records[0], true, false) : nullptr;
  for (size_t i = 0; i < slots; ++i) VEngine::ReleaseLangValue(reinterpret_cast<LangValue*>(*params)[i]);
  TbDisposeHandle(params);
  return block.error == 0;
}

VValue* VEngineCallback::Call(std::span<const VValue* const> values) {
  VValue* result = nullptr;
  Run(values, &result);
  return result;
}

bool VEngineCallback::CallWithoutResult(std::span<const VValue* const> values) { return Run(values, nullptr); }

VValue* VEngineCallback::CallValues(std::initializer_list<VValue*> values) {
  std::vector<std::unique_ptr<VValue>> owned;
  std::vector<const VValue*> given;
  for (VValue* v : values) {
    // A null ends the list: only the values before it are passed and owned.
    if (!v) break;
    owned.emplace_back(v);
    given.push_back(v);
  }
  return Call(given);
}

bool VEngineCallback::CallValuesWithoutResult(std::initializer_list<VValue*> values) {
  std::vector<std::unique_ptr<VValue>> owned;
  std::vector<const VValue*> given;
  for (VValue* v : values) {
    if (!v) break;
    owned.emplace_back(v);
    given.push_back(v);
  }
  return CallWithoutResult(given);
}
