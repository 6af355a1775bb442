#include "toolbox/values/ValuesState.h"

#include <cstdlib>

#include "platform/state/ProgramState.h"
#include "toolbox/values/BitArrays.h"
#include "toolbox/values/BlockHeap.h"
#include "toolbox/values/InterprocessPrefix.h"
#include "toolbox/values/IntlServices.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/TimeTexts.h"
#include "toolbox/values/TwoDigitYear.h"
#include "toolbox/values/VMemoryMgr.h"

namespace {

constinit ValuesState gState{};

[[maybe_unused]] const bool kResetRegistered = RegisterStateReset("toolbox/values", ResetValuesState);

}  // namespace

ValuesState::~ValuesState() { std::free(associations.pairs); }

ValuesState& CurrentValuesState() { return gState; }

void ResetValuesState() { gState.calls = ValuesCallState{}; }

BlockHeap*& gBlockHeap = gState.started.blockHeap;
VMemoryMgr*& gDefaultMemoryMgr = gState.started.defaultMemoryMgr;
VIntlMgr*& gCurrentIntlMgr = gState.started.currentIntlMgr;
TbHandle& MemoryReserveBlock = gState.started.MemoryReserveBlock;
CompiledCodeHookProc& CompiledCodeHook = gState.started.CompiledCodeHook;
int32_t (&CompiledStorageBase)[2] = gState.started.CompiledStorageBase;
TbStr255& InterprocessPrefix = gState.started.InterprocessPrefix;
int16_t& LanguageStringList = gState.started.LanguageStringList;
int16_t& DefaultCentury = gState.started.DefaultCentury;
int16_t& DefaultCenturyPivot = gState.started.DefaultCenturyPivot;
int16_t& LastMemError = gState.calls.LastMemError;
uint8_t& LowMemoryHandlerEnabled = gState.calls.LowMemoryHandlerEnabled;
int16_t& LowMemoryState = gState.calls.LowMemoryState;
uint8_t& LowMemoryWarningFlag = gState.calls.LowMemoryWarningFlag;
int32_t& SetBitWalkNumber = gState.calls.SetBitWalkNumber;
bool& TimeTextValid = gState.calls.TimeTextValid;
