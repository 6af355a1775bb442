/*
 * Asks the server for one field's packed subrecords and unpacks them into a chain of linked
 * buffers. The reply holds a count, then a length and that many bytes for each subrecord. The
 * chain is all or nothing: if the reply does not read through exactly to its end, the buffers made
 * so far are released and null is returned.
 */
#include "app/connection/ClientSubrecords.h"

#include <vector>

#include "app/connection/ClientRequests.h"
#include "app/connection/RecordForm.h"
#include "language/core/TableDescriptors.h"
#include "app/network/ClientServerProtocol.h"

using namespace client_requests;

void DisposeSubrecordChain(TbHandle subtable, TbHandle first) {
  while (first) {
    TbHandle next = NextSubrecordOf(first);
    // The link is cleared before the buffer goes, as the loop releases the next one itself.
    SetSubrecordLinkOf(first, 0, nullptr);
    DisposeRecordBuffer(subtable, first);
    first = next;
  }
}

TbHandle ClientFetchSubrecords(int16_t table, int32_t record, int16_t field, int16_t* error) {
  TbHandle d = TableDescriptor(table);
  TbHandle subtable = d && FieldType(d, field) == kFieldSubtable ? DescriptorSubtable(d, field) : nullptr;
  *error = kBadRequestData;
  // The error set above stays in place for a malformed reply too, until the whole chain is read.
  if (!subtable || record < 0 || !ClientTable(table)) return nullptr;
  Answer a = Ask(kRequestSubrecords, Fields().Put(Wire<int16_t>(table)).Put(Wire<int32_t>(record)).Put(Wire<int16_t>(field)),
                 0, 0);
  if (a.error != 0) {
    *error = a.error;
    return nullptr;
  }
  const int32_t count = Number<int32_t>(a.data, 0);
  TbHandle first = nullptr, last = nullptr;
  size_t at = 4;
  bool read = a.data.size() >= 4 && count >= 0;
  for (int32_t i = 0; i < count && read; ++i) {
    const int32_t length = Number<int32_t>(a.data, at);
    read = a.data.size() >= at + 4 && length >= 0 && a.data.size() - at - 4 >= size_t(length);
    if (!read) break;
    uint8_t* packed = a.data.data() + at + 4;
    at += 4 + size_t(length);
    // The bytes are turned in place, before unpacking reads them.
    if (Reversed() && !SwapPackedRecord(subtable, packed, length)) read = false;
    TbHandle sub = read ? UnpackRecordBuffer(subtable, packed, length) : nullptr;
    if (!sub) {
      read = false;
      break;
    }
    if (last) SetSubrecordLinkOf(last, 0, sub);
    else first = sub;
    last = sub;
  }
  if (!read || at != a.data.size()) {
    DisposeSubrecordChain(subtable, first);
    return nullptr;
  }
  *error = 0;
  return first;
}
