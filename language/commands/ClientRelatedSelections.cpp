#include "language/commands/ClientRelatedSelections.h"

#include <cstring>

#include "language/commands/DatabaseAccess.h"
#include "language/core/ClientRecordServices.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/system/ClientServerProtocol.h"

int16_t ClientSelectionChange(int16_t code, const void* data, int32_t size, int16_t changed) {
  const ClientRecordServices& client = CurrentClientRecordServices();
  TbHandle reply = nullptr;
  int16_t error = client.request(code, data, size, &reply);
  int32_t state[3] = {0, 0, 0};
  if (error == 0 && (!reply || TbGetHandleSize(reply) < kSelectionStateBytes)) error = kBadRequestData;
  if (error == 0) std::memcpy(state, *reply, sizeof state);
  if (reply) TbDisposeHandle(reply);
  if (error != 0) return error;
  client.releaseCurrentRecord(changed);
  client.setSelection(changed, state[0], kBeforeSelectionPosition);
  if (ClientTableState* s = client.tableState(changed)) {
    s->recordCount = state[1];
    s->changeCounter = state[2];
  }
  if (state[0] > 0) client.loadRecordAtPosition(changed, 0);
  return 0;
}
