#include "language/commands/FormulaCommands.h"

#include <string>
#include <vector>

#include "language/commands/CommandSupport.h"
#include "language/core/ACommandEnabler.h"
#include "language/core/CommandDispatch.h"
#include "language/core/RuntimeErrors.h"

namespace {

enum : int16_t {
  kCmdSetFormulaCommandList = 805,
  kCmdGetFormulaCommandList = 908,
};

// The text array's elements become the allowed methods; a block that cannot be made leaves the
// list as it was.
void CmdSetFormulaCommandList(CommandCall& call) {
  const int32_t count = FetchTextArrayParameter(call, 1);
  if (count < 0) {
    if (PendingRuntimeError() == 0) RaiseCommandError(kErrorVariableExpected, call);
    return;
  }
  std::vector<std::string> names;
  names.reserve(size_t(count));
  for (int32_t i = 1; i <= count; ++i) {
    unsigned char text[256];
    GetFetchedTextArrayElement(i, text);
    names.emplace_back(reinterpret_cast<const char*>(text + 1), text[0]);
  }
  ACommandEnabler* enabler = GetCommandEnabler();
  if (!enabler) return;
  if (TbHandle block = PackAllowedMethods(names)) enabler->SetAllowedMethods(block);
}

void CmdGetFormulaCommandList(CommandCall& call) {
  ACommandEnabler* enabler = GetCommandEnabler();
  const std::vector<std::string> names = enabler ? enabler->AllowedMethods() : std::vector<std::string>();
  PrepareTextArrayParameter(call, 1, int32_t(names.size()));
  if (PendingRuntimeError() != 0) return;
  for (size_t i = 0; i < names.size(); ++i) {
    unsigned char text[256];
    text[0] = uint8_t(names[i].size());
    std::copy(names[i].begin(), names[i].end(), text + 1);
    SetFetchedTextArrayElement(int32_t(i + 1), text);
  }
  StoreTextArrayParameter(call, 1);
}

}  // namespace

void RegisterFormulaCommands() {
  RegisterCommandRoutine(kCmdSetFormulaCommandList, CmdSetFormulaCommandList);
  RegisterCommandRoutine(kCmdGetFormulaCommandList, CmdGetFormulaCommandList);
}
