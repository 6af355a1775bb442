/*
 * Keeps the one table of index routines that callers reach through GetIndexKeyServices, filled
 * from the start with defaults that do nothing, so a call before any installation finds no index
 * and no record.
 */
#include "server/index/IndexKeyServices.h"

#include "server/index/ServiceSlots.h"

namespace {

bool NoIndex(int16_t, bool) { return false; }
void NoOperation(int16_t) {}
void NoKey(int16_t, const LangValue&, int32_t) {}
int32_t NoRecord(int16_t, const LangValue&) { return -1; }

// One default serves both removing and inserting, as their signatures agree.
IndexKeyServices gServices{NoIndex, NoOperation, NoKey, NoKey, NoRecord};

}  // namespace

void InstallIndexKeyServices(const IndexKeyServices& services) {
  TakeService(gServices.openIndex, services.openIndex, NoIndex);
  TakeService(gServices.endIndexOperation, services.endIndexOperation, NoOperation);
  TakeService(gServices.removeKey, services.removeKey, NoKey);
  TakeService(gServices.insertKey, services.insertKey, NoKey);
  TakeService(gServices.findFirstRecord, services.findFirstRecord, NoRecord);
}

// A reference to the table itself, so a caller that keeps it sees later installations.
const IndexKeyServices& GetIndexKeyServices() { return gServices; }
