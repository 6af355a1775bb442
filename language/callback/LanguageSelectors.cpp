// LanguageSelectors: services of the language for plug-ins and the toolbox: project methods by
// name, the date, time and format routines, the state of processes, the default table and
// century, the run state of the program and the forms runtime's redrawing and text selection.
#include <cstring>

#include "language/callback/CallBackServices.h"
#include "language/callback/SelectorGuard.h"
#include "language/callback/SelectorTable.h"
#include "language/core/DisplayFormats.h"
#include "language/core/LanguageTask.h"
#include "language/core/MethodLookup.h"
#include "platform/porting/TbResources.h"
#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/ProcessRecords.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/DateTexts.h"
#include "toolbox/values/TimeTexts.h"
#include "toolbox/values/TwoDigitYear.h"

namespace {

constexpr int32_t kNeverSetPivot = 30;
constexpr int32_t kNeverSetCentury = 19;

void FindMethod(int16_t, EngineBlock& block) {
  LoadMethodNameList();
  block.first = FindMethodByName(ProjectMethodList(), ProjectMethodCount(), block.text, true);
}

void MethodNumber(int16_t, EngineBlock& block) {
  LoadMethodNameList();
  const int16_t position = FindMethodByName(ProjectMethodList(), ProjectMethodCount(), block.text, true);
  block.first = position > 0 ? ProjectMethodAt(position).number : 0;
}

// 401: the six routines, in the table whose address is at 272.
void ConversionRoutines(int16_t, EngineBlock& block) {
  auto* table = reinterpret_cast<void**>(block.first);
  if (!table) return;
  table[0] = reinterpret_cast<void*>(&PStringToDate);
  table[1] = reinterpret_cast<void*>(&FormatDate);
  table[2] = reinterpret_cast<void*>(&FormatTime);
  table[3] = reinterpret_cast<void*>(&PStringToTime);
  table[4] = reinterpret_cast<void*>(&ApplyNumberFormat);
  table[5] = reinterpret_cast<void*>(&ApplyAlphaFormat);
}

// 414: 0 the current process, 1 to the number of processes that one; other numbers 0.
void ProcessAborted(int16_t, EngineBlock& block) {
  const int32_t n = int32_t(block.first);
  const int16_t process = n == 0 ? CurrentProcessNumber() : int16_t(n);
  block.flag = 0;
  if (n < 0 || n > ProcessCount()) return;
  if (n == 0 && process == 0) return;
  if (const TaskUserBasic* record = GetProcessRecord(process)) block.flag = record->fAbortRequested != 0 ? 1 : 0;
}

// The program's own resources are the module's file, opened once.
void AppResFile(int16_t, EngineBlock& block) { block.fourth = TbOpenModuleResFile(); }

void DefaultTable(int16_t, EngineBlock& block) {
  block.table = CurrentProcessNumber() != 0 ? CurrentLanguageTask()->defaultTable : int16_t(0);
}

void DefaultCenturySetting(int16_t, EngineBlock& block) {
  const bool set = DefaultCentury != 0;
  block.first = set ? DefaultCenturyPivot : kNeverSetPivot;
  block.second = set ? DefaultCentury : kNeverSetCentury;
}

void RunState(int16_t, EngineBlock& block) {
  const auto alternate = CurrentCallBackServices().alternateEnvironment;
  block.first = alternate && alternate() ? 1 : ProcessRefusesEngineCalls() ? 0 : 2;
}

void RedrawNamed(int16_t, EngineBlock& block) { CurrentCallBackServices().redrawNamedObjects(block.text); }

void RedrawFields(int16_t, EngineBlock& block) {
  CurrentCallBackServices().redrawFieldObjects(block.table, block.field);
}

void TextSelection(int16_t, EngineBlock& block) {
  CurrentCallBackServices().setTextSelection(reinterpret_cast<void*>(block.first), int32_t(block.second),
                                             int32_t(block.third));
}

// 423: the method by number, or by the name at 10 when 272 is 0; run by the environment process
// at its next pass when byte 8 asks for it.
void RunInEnvironment(int16_t, EngineBlock& block) {
  block.error = kEngineNotAvailable;
  int16_t method = int16_t(block.first);
  if (method == 0) {
    LoadMethodNameList();
    const int16_t position = FindMethodByName(ProjectMethodList(), ProjectMethodCount(), block.text, true);
    if (position <= 0) return;
    method = ProjectMethodAt(position).number;
  }
  if (block.flag != 0 && !CurrentCallBackServices().runInEnvironment(method, int32_t(block.second))) return;
  block.first = method;
  block.error = 0;
}

const SelectorRow kRows[] = {
    {kSelFindMethod, FindMethod},
    {kSelGetConversionRoutines, ConversionRoutines},
    {kSelIsProcessAborted, ProcessAborted},
    {kSelRunMethodInEnvironment, RunInEnvironment, SelectorSide::kClient},
    {kSelGetAppResFile, AppResFile},
    {kSelSetTextSelection, TextSelection},
    {kSelGetMethodNumber, MethodNumber},
    {kSelRedrawNamedObjects, RedrawNamed},
    {kSelRedrawFieldObjects, RedrawFields},
    {kSelGetDefaultTable, DefaultTable},
    {kSelGetDefaultCentury, DefaultCenturySetting},
    {kSelGetRunState, RunState},
};

}  // namespace

std::span<const SelectorRow> LanguageSelectorRows() { return kRows; }
