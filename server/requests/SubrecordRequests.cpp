// The subrecords of a record the client has not loaded: the subrecords of one subtable field of a
// stored record, as the calling process sees it, each packed as a record of the subtable. The
// record is read without being made current or locked.
#include <cstring>
#include <vector>

#include "app/connection/RecordForm.h"
#include "language/core/TableDescriptors.h"
#include "server/engine/EngineCodes.h"
#include "server/engine/EngineProcess.h"
#include "server/records/RecordFormServices.h"
#include "server/engine/StoredRecordBuffers.h"
#include "server/requests/RequestData.h"
#include "server/requests/ServerDispatch.h"
#include "server/requests/ServerReply.h"
#include "server/requests/ServerRequestHandlers.h"
#include "app/network/ClientServerProtocol.h"
#include "toolbox/values/StructureCounts.h"

namespace {

template <typename T>
void Put(std::vector<uint8_t>& out, T value) {
  const size_t at = out.size();
  out.resize(at + sizeof value);
  std::memcpy(out.data() + at, &value, sizeof value);
}

// Table, record, subtable field -> the subrecord count, then each subrecord as a 32-bit length and
// its packed bytes.
void Subrecords(const uint8_t* data, int32_t length) {
  RequestData in(data, length);
  int16_t table;
  if (!TakeServedTable(in, &table)) return;
  const int32_t record = in.Take<int32_t>();
  const int16_t field = in.Take<int16_t>();
  TbHandle d = TableDescriptor(table);
  if (in.Short() || in.Remaining() != 0 || record < 0 || field < 1 || field > StructureFieldCount(table) ||
      FieldType(d, field) != kFieldSubtable)
    return (void)ServerReplyStatus(kBadRequestData);
  TbHandle buffer = StoredRecordBuffer(table, record);
  if (!buffer) return (void)ServerReplyStatus(PendingEngineError() != 0 ? PendingEngineError()
                                                                        : int16_t(kEngineRecordNumberOutOfRange));
  const RecordFormServices& form = Installed<RecordFormServices>();
  TbHandle subtable = DescriptorSubtable(d, field);
  std::vector<uint8_t> out(4, 0);
  int32_t count = 0;
  int16_t status = 0;
  for (TbHandle s = form.firstSubrecord(d, buffer, field); s && status == 0; s = form.nextSubrecord(s), ++count) {
    const int32_t bytes = PackedRecordLength(subtable, s);
    if (bytes < 0 || int64_t(out.size()) + 4 + bytes > kMaxReplyBytes) {
      status = bytes < 0 ? int16_t(kBadRequestData) : int16_t(kRequestTooLong);
      break;
    }
    Put(out, bytes);
    const size_t at = out.size();
    out.resize(at + size_t(bytes));
    if (!PackRecordBuffer(subtable, s, out.data() + at, bytes)) status = kEngineNoMemory;
  }
  form.disposeRecord(table, buffer);
  if (status != 0) return (void)ServerReplyStatus(status);
  std::memcpy(out.data(), &count, 4);
  ServerReply(out.data(), int32_t(out.size()), kReplyFinal);
}

}  // namespace

void InstallSubrecordRequestHandlers() { SetServerRequestHandler(kRequestSubrecords, Subrecords); }
