#include "server/index/IndexKeyServices.h"

namespace {

bool NoIndex(int16_t, bool) { return false; }
void NoOperation(int16_t) {}
void NoKey(int16_t, const LangValue&, int32_t) {}
int32_t NoRecord(int16_t, const LangValue&) { return -1; }

IndexKeyServices gServices{NoIndex, NoOperation, NoKey, NoKey, NoRecord};

}  // namespace

void InstallIndexKeyServices(const IndexKeyServices& services) {
  gServices.openIndex = services.openIndex ? services.openIndex : NoIndex;
  gServices.endIndexOperation = services.endIndexOperation ? services.endIndexOperation : NoOperation;
  gServices.removeKey = services.removeKey ? services.removeKey : NoKey;
  gServices.insertKey = services.insertKey ? services.insertKey : NoKey;
  gServices.findFirstRecord = services.findFirstRecord ? services.findFirstRecord : NoRecord;
}

const IndexKeyServices& GetIndexKeyServices() { return gServices; }
