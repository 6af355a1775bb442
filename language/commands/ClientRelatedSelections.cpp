#include "language/commands/ClientRelatedSelections.h"

#include "language/commands/DatabaseAccess.h"
#include "language/core/ClientRecordServices.h"
#include "app/network/ClientServerProtocol.h"

namespace {

// The progress texts shown while the server works: relating to the one table, relating to the many
// table or between tables; the order selection has no text of its own.
constexpr int16_t kTextRelatingToOne = 22;
constexpr int16_t kTextRelatingToMany = 23;
constexpr int16_t kNoText = 0;

int16_t ProgressText(int16_t code) {
  switch (code) {
    case kRequestFieldOperation: return kTextRelatingToOne;
    case kRequestRelatedSelection: return kTextRelatingToMany;
    default: return kNoText;
  }
}

}  // namespace

int16_t ClientSelectionChange(int16_t code, const void* data, int32_t size, int16_t changed) {
  const ClientRecordServices& client = Installed<ClientRecordServices>();
  int32_t state[3] = {0, 0, 0};
  const int16_t error = client.longRequest(code, data, size, ProgressText(code), state, kSelectionStateBytes);
  if (error != 0) return error;
  client.releaseCurrentRecord(changed);
  client.setSelection(changed, state[0], BeforeSelectionPosition);
  if (ClientTableState* s = client.tableState(changed)) {
    s->recordCount = state[1];
    s->changeCounter = state[2];
  }
  if (state[0] > 0) client.loadRecordAtPosition(changed, 0);
  return 0;
}
