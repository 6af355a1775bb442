#include "design/methods/MethodsHooks.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "design/methods/ByteTokeniser.h"
#include "design/methods/CParser.h"
#include "design/methods/CTokens2Text.h"
#include "design/methods/FormulaEditor.h"
#include "design/methods/LineCheck.h"
#include "design/methods/LineTexts.h"
#include "design/methods/TipsManager.h"
#include "language/callback/CallBackServices.h"
#include "language/core/LanguageTask.h"
#include "language/core/MethodCode.h"
#include "design/methods/MethodEditor.h"
#include "language/core/MethodEditorServices.h"
#include "language/core/TableDescriptors.h"
#include "language/core/TokeniserServices.h"
#include "toolbox/dialogs/DesignDialogProcedures.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/values/FormulaSelection.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/views/HelpTipTexts.h"

namespace {


TbHandle LineText(TbHandle line, int16_t defaultTable) {
  if (!line || !*line) return nullptr;
  CTokens2Text writer(line, defaultTable > 0 ? TableDescriptor(defaultTable) : nullptr);
  VSharedUniString styled;
  writer.GetText(styled);
  const std::string text = PlainMacText(styled);
  TbHandle h = NewMemHandle(int32_t(text.size()));
  if (h && !text.empty()) std::memcpy(*h, text.data(), text.size());
  return h;
}

bool WriteTokenText(int16_t defaultTable, const uint8_t* token, unsigned char* text) {
  TokenRecord record;
  std::memcpy(record.bytes, token, sizeof record.bytes);
  CTokens2Text writer(defaultTable > 0 ? TableDescriptor(defaultTable) : nullptr);
  VSharedUniString styled;
  writer.WriteToken(styled, record);
  const std::string plain = PlainMacText(styled);
  text[0] = uint8_t(std::min<size_t>(plain.size(), 255));
  std::memcpy(text + 1, plain.data(), text[0]);
  return true;
}

bool FormulaPasses(TbHandle line, int16_t defaultTable) {
  return CheckFormula(defaultTable > 0 ? TableDescriptor(defaultTable) : nullptr, line);
}

// The call-back's parser and text form work for the calling process's default table; a text that
// does not fit in one line gives no line.
TbHandle ProcessTokens(const uint8_t* text, int32_t length) {
  TbHandle line = NewLineStream();
  if (line && !TokeniseBytes(CurrentLanguageTask()->defaultTable, line, text, length, false)) {
    TbDisposeHandle(line);
    line = nullptr;
  }
  return line;
}

TbHandle ProcessLineText(TbHandle line) { return LineText(line, CurrentLanguageTask()->defaultTable); }

// The line of the running call, its fields named in the call's default table.
bool RunningLineText(TbHandle line, int16_t position, MethodLineText* out) {
  const LanguageTask* task = CurrentLanguageTask();
  const int16_t table = task->currentCall ? task->currentCall->defaultTable : task->defaultTable;
  return LineTextWithToken(table > 0 ? TableDescriptor(table) : nullptr, line, position, out);
}

// A tip of the tips managers (a component's in a process of a component), else the list item.
bool HelpTipText(int16_t tip, int16_t list, int16_t item, unsigned char* text, int16_t maximum) {
  const int16_t size = int16_t(maximum < 0 ? 1 : maximum > 255 ? 256 : maximum + 1);
  return GetObjectTipText(tip, list, item, 0, 0, text, size);
}

}  // namespace

void InstallMethodsHooks() {
  InstallHook<HelpTipTextServices>(HelpTipTextServices{.helpTipText = HelpTipText});
  // A compile error's method opened at its line.
  InstallHook<MethodEditorServices>(MethodEditorServices{
      .lineText = RunningLineText,
      .openMethodAtLine = [](int16_t method, int32_t line, const unsigned char*, bool) {
        return OpenMethodEditor(method, line) > 0 || FindMethodEditor(method) != nullptr;
      },
      .isObjectOpenInEditor = [](int16_t method) { return FindMethodEditor(method) != nullptr; }});
  InstallHook<TokeniserServices>(TokeniserServices{
      .tokenise = Tokeniser,
      .lineText = LineText,
      .checkFormula = FormulaPasses,
      .isValidName = IsValidName,
      .editFormulaText = EditFormulaText,
      .tokenText = WriteTokenText,
  });
  // The call-back's other services stay as installed.
  CallBackServices callBack = Installed<CallBackServices>();
  callBack.tokenizeText = ProcessTokens;
  callBack.codeToText = ProcessLineText;
  InstallHook<CallBackServices>(callBack);
  // The design dialogs' formulas are edited here; field formulas stay the dialogs' own.
  FormulaEditorServices formulas = Installed<FormulaEditorServices>();
  formulas.editFormula = [](int16_t table, TbHandle formula) {
    return EditFormulaTokens(table, &formula, 3, true);
  };
  InstallHook<FormulaEditorServices>(formulas);
  // The formula of a query by formula or to apply to a selection; only the latter may assign.
  FormulaSelectionServices selection = Installed<FormulaSelectionServices>();
  selection.runFormulaEditor = [](int16_t table, TbHandle formula, bool apply, uint32_t kind) {
    if (!EditFormula(table, formula, apply ? 3 : 0, true, kind, true)) return false;
    if (FormulaText(table, formula).empty()) TbSetHandleSize(formula, 0);
    return true;
  };
  InstallHook<FormulaSelectionServices>(selection);
}
