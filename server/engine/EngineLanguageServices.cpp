#include "server/engine/EngineLanguageServices.h"

#include "server/index/ServiceSlots.h"
#include "language/core/TableDescriptors.h"
#include "server/engine/EngineProcess.h"

namespace {

int32_t Accept(int16_t, int16_t) { return 0; }

EngineLanguageServices gServices{Accept};

}  // namespace

void InstallEngineLanguageServices(const EngineLanguageServices& s) {
  TakeService(gServices.runTableTrigger, s.runTableTrigger, Accept);
}

const EngineLanguageServices& GetEngineLanguageServices() { return gServices; }

bool RunTableTrigger(int16_t event, int16_t table, int32_t* result) {
  *result = 0;
  if (EndingTransaction()) return true;
  if (!DescriptorTriggerFlag(GetTableDescriptor(table), event)) return true;
  *result = gServices.runTableTrigger(table, event);
  return *result == 0;
}
