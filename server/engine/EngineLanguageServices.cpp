// EngineLanguageServices: the runner keeps the trigger's frame on the process's stack while the
// method runs, so that a trigger that saves or deletes other records runs theirs nested.
#include "server/engine/EngineLanguageServices.h"

#include "language/core/TableDescriptors.h"
#include "server/engine/EngineCodes.h"
#include "server/engine/EngineErrors.h"
#include "server/engine/EngineProcess.h"
#include "server/engine/JournalOperations.h"

namespace {

int32_t Accept(int16_t, int16_t) { return 0; }
bool NoValue(TbHandle, int16_t, LangValue*) { return false; }
void NoRuntimeError(int16_t) {}

}  // namespace

template <>
const EngineLanguageServices ServiceHook<EngineLanguageServices>::kStandard = {
    .runTableTrigger = Accept,
    .evaluateFormula = NoValue,
    .raiseRuntimeError = NoRuntimeError,
};

bool RunTableTrigger(int16_t event, int16_t table, int32_t* result) {
  *result = 0;
  // A journal being applied holds what the triggers did when the records were first stored.
  if (EndingTransaction() || IntegratingJournal()) return true;
  EngineProcess& p = CurrentEngineProcess();
  if (p.pendingTriggerResult != 0) {
    *result = p.pendingTriggerResult;
    return false;
  }
  if (!DescriptorTriggerFlag(GetTableDescriptor(table), event)) return true;
  TableSelectionState* state = TableState(table);
  const int32_t record = state ? state->currentRecord : kNoRecord;
  const int32_t counter = state ? state->recordStateCounter : 0;
  const int16_t outerEvent = p.triggerEvent;
  p.triggerStack.push_back(TriggerFrame{record, table, event});
  if (p.triggerStack.size() > p.triggerHighWater) p.triggerHighWater = p.triggerStack.size();
  p.triggerEvent = event;
  *result = Installed<EngineLanguageServices>().runTableTrigger(table, event);
  // The method may have run other processes' work: the process record is looked up again.
  EngineProcess& after = CurrentEngineProcess();
  state = TableState(table);
  after.pendingTriggerResult = *result;
  if (*result == 0 && state && state->currentRecord != record) {
    *result = kEngineTriggerMovedRecord;
    after.pendingTriggerResult = *result;
    ReportEngineDatabaseError(kDatabaseMessageTriggerMoved, kEngineTriggerMovedRecord, table, record, false);
  }
  if (state) state->recordStateCounter = counter;
  after.triggerEvent = outerEvent;
  if (!after.triggerStack.empty()) after.triggerStack.pop_back();
  return *result == 0;
}

int16_t CurrentTriggerEvent() { return CurrentEngineProcess().triggerEvent; }

DataOperation::DataOperation() { ++CurrentEngineProcess().dataOperationDepth; }

DataOperation::~DataOperation() {
  EngineProcess& p = CurrentEngineProcess();
  if (--p.dataOperationDepth <= 0) {
    p.dataOperationDepth = 0;
    p.pendingTriggerResult = 0;
  }
}
