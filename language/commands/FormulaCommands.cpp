/*
 * Runs three commands: two exchange the list of methods a formula may call between a text array
 * and the command enabler, the third edits the formula held in a text variable. The array commands
 * work through one shared fetched array, which has to be fetched or prepared before its elements
 * are touched and stored back after writing. The editor gets a copy of the variable's text.
 */
#include "language/commands/FormulaCommands.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "language/commands/CommandProcessState.h"
#include "language/commands/CommandSupport.h"
#include "language/core/ACommandEnabler.h"
#include "language/core/CommandDispatch.h"
#include "language/core/RuntimeErrors.h"
#include "language/core/TokeniserServices.h"
#include "platform/porting/TbMemory.h"

namespace {

enum : int16_t {
  kCmdSetFormulaCommandList = 805,
  kCmdGetFormulaCommandList = 908,
  kCmdEditFormula = 806,
};

// The text array's elements become the allowed methods; a block that cannot be made leaves the
// list as it was.
void CmdSetFormulaCommandList(CommandCall& call) {
  const int32_t count = FetchTextArrayParameter(call, 1);
  // A negative count means no array was fetched; an error already pending is kept rather than
  // replaced.
  if (count < 0) {
    if (PendingRuntimeError() == 0) RaiseCommandError(kErrorVariableExpected, call);
    return;
  }
  std::vector<std::string> names;
  names.reserve(size_t(count));
  for (int32_t i = 1; i <= count; ++i) {
    unsigned char text[256];
    GetFetchedTextArrayElement(i, text);
    // Elements are Pascal strings: for "Abc" text[0] is 3 and the characters start at text + 1.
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
  // Preparing the array can fail with an error, and then there is nothing to write elements into.
  if (PendingRuntimeError() != 0) return;
  for (size_t i = 0; i < names.size(); ++i) {
    unsigned char text[256];
    text[0] = uint8_t(names[i].size());
    std::copy(names[i].begin(), names[i].end(), text + 1);
    SetFetchedTextArrayElement(int32_t(i + 1), text);
  }
  StoreTextArrayParameter(call, 1);
}

// The formula editor on the text variable's formula (the optional table first); OK tells whether it
// was accepted, and only then does the variable receive the edited text.
void CmdEditFormula(CommandCall& call) {
  int16_t table = 0, n = 1;
  if (IsTableParameter(call, 1)) {
    table = ParamReference(call, 0)->field.table;
    n = 2;
  }
  // Set before anything can fail, so that each early return below leaves OK at 0.
  SetOK(false);
  if (!FetchVariableParameter(call, n)) return;
  const LangValue& v = CommandState().fetchedValue;
  const uint8_t* bytes = nullptr;
  int32_t length = 0;
  if (v.tag == kLangText && v.text.handle) {
    // Held to the handle's real size so that the copy below cannot read past the block.
    length = std::min(int32_t(v.text.length), TbGetHandleSize(v.text.handle));
    bytes = reinterpret_cast<const uint8_t*>(*v.text.handle);
  } else if (v.tag == kLangFixedString) {
    bytes = v.fixed.string + 1;
    length = v.fixed.string[0];
  } else if (v.tag == kLangShortString) {
    bytes = v.string + 1;
    length = v.string[0];
  } else if (v.tag != kLangUndefined) {
    RaiseCommandError(kErrorVariableExpected, call);
    return;
  }
  TbHandle text = TbNewHandle(std::max(length, 0));
  if (!text) return;
  if (length > 0) std::memcpy(*text, bytes, size_t(length));
  const auto edit = Installed<TokeniserServices>().editFormulaText;
  // Without an installed editor this is false, and the variable stays as it was.
  const bool accepted = edit && edit(table, text);
  if (accepted) SetVariableParamTextHandle(call, n, text);
  TbDisposeHandle(text);
  SetOK(accepted);
}

}  // namespace

void RegisterFormulaCommands() {
  RegisterCommandRoutine(kCmdSetFormulaCommandList, CmdSetFormulaCommandList);
  RegisterCommandRoutine(kCmdGetFormulaCommandList, CmdGetFormulaCommandList);
  RegisterCommandRoutine(kCmdEditFormula, CmdEditFormula);
}
