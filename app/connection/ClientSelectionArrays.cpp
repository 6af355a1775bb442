/*
 * Builds the array requests in a write buffer in the server's order, sends them, and turns the
 * replies into array values or record numbers. NewRequest, Send and ReadNumbers hold the shared
 * steps: Send uses up the buffer whether or not it was sent, and the reply handle it returns must
 * be disposed of by its receiver. ClientFieldValuesToArray sends for itself, because its reply
 * comes as plain bytes after a followed, long request. Calls that change a table's selection or
 * its records also clear the table's pages and refresh the selection information.
 */
#include "app/connection/ClientSelectionArrays.h"

#include <algorithm>
#include <cstring>

#include "app/connection/ClientDatabaseAccess.h"
#include "app/connection/ServerRequestSender.h"
#include "app/network/WireOrder.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbMemory.h"
#include "app/network/ClientServerProtocol.h"
#include "toolbox/values/ByteBuffer.h"

namespace {

// A mark of -1 means the server's order is ours; with another mark the buffers and ReadWire turn
// the numbers.
bool Reversed() { return ServerOrderMark() != -1; }

constexpr int16_t kFieldValuesMessage = 20;

ByteBuffer NewRequest() {
  ByteBuffer b;
  InitWriteBuffer(&b, Reversed(), false);
  return b;
}

void WriteName(ByteBuffer& b, const std::string& name) {
  uint8_t field[kSelectionNameBytes] = {0};
  // The field has a fixed size, with a length byte first and zeros after the characters. A name
  // longer than kSelectionNameBytes - 1 is cut without an error.
  const size_t n = std::min<size_t>(name.size(), kSelectionNameBytes - 1);
  field[0] = uint8_t(n);
  std::memcpy(field + 1, name.data(), n);
  WriteBufferBytes(&b, field, kSelectionNameBytes);
}

// Sends the block; the reply's handle (the caller's) or null, with the error.
TbHandle Send(int16_t code, ByteBuffer& b, int16_t* error) {
  TbHandle reply = nullptr;
  *error = b.error;
  // An error met while writing stops the request here, so the server is not sent an incomplete
  // block.
  if (b.error == 0) {
    reply = ClientSendServerRequest(code, GetWriteBufferData(&b), GetWriteBufferPosition(&b), 0, 0);
    *error = LastRequestError();
  }
  DisposeWriteBuffer(&b);
  return reply;
}

// The record numbers of a reply, turned to our order.
void ReadNumbers(TbHandle reply, std::vector<int32_t>* records) {
  records->clear();
  // The list is already emptied, so a failed request leaves no numbers from an earlier call.
  if (!reply) return;
  // A rest shorter than four bytes is ignored: a reply of 10 bytes gives 2 numbers.
  const int32_t count = TbGetHandleSize(reply) / 4;
  const auto* at = reinterpret_cast<const uint8_t*>(*reply);
  for (int32_t i = 0; i < count; ++i) records->push_back(ReadWire<int32_t>(at + i * 4, Reversed()));
  TbDisposeHandle(reply);
}

}  // namespace

int16_t ClientFieldsToArrays(int16_t table, int32_t first, int32_t last, const std::vector<ClientArrayColumn>& columns) {
  ByteBuffer b = NewRequest();
  WriteBufferLong(&b, first);
  WriteBufferLong(&b, last);
  WriteBufferWord(&b, table);
  WriteBufferWord(&b, int16_t(columns.size()));
  for (const ClientArrayColumn& c : columns) {
    WriteBufferWord(&b, c.field);
    WriteBufferWord(&b, c.table);
    WriteBufferWord(&b, c.kind);
    // The width is sent as one less: 21 goes out as 20, while 0 or a negative width goes out as 0.
    WriteBufferWord(&b, int16_t(c.width > 0 ? c.width - 1 : 0));
  }
  int16_t error = 0;
  TbHandle reply = Send(kRequestFieldsToArrays, b, &error);
  if (reply) {
    ByteBuffer in;
    InitReadBuffer(&in, Reversed(), reply);
    for (const ClientArrayColumn& c : columns) {
      LangValue value;
      // The values follow one another in column order, so nothing after a failed read can be
      // found. Arrays before the failure keep their new values, those after it their old ones.
      if (error == 0 && (error = ReadBufferValue(&in, &value)) == 0) {
        // The old contents are released only once their replacement has been read.
        DisposeValue(*c.array);
        *c.array = value;
      }
    }
    TbDisposeHandle(reply);
  }
  ClientRefreshSelectionInfo();
  return error;
}

int16_t ClientArraysToSelection(int16_t table, const std::vector<ClientArrayColumn>& columns) {
  ByteBuffer b = NewRequest();
  WriteBufferWord(&b, table);
  WriteBufferWord(&b, int16_t(columns.size()));
  for (const ClientArrayColumn& c : columns) {
    WriteBufferWord(&b, c.field);
    WriteBufferWord(&b, c.table);
    WriteBufferValue(&b, *c.array);
  }
  // The record is released before the server writes, so the client does not go on holding contents
  // from before the change.
  ClientUnloadCurrentRecord(table);
  int16_t error = 0;
  if (TbHandle reply = Send(kRequestArraysToSelection, b, &error)) TbDisposeHandle(reply);
  // Cleared whatever the error was, so that no page from before the request is used again.
  if (ClientTableContext* s = ClientTable(table)) s->pages.clear();
  ClientRefreshSelectionInfo();
  // Arrays longer than the selection made new records: the table's count is asked again.
  ClientRecordCountAfterArrays(table);
  return error;
}

int16_t ClientSelectionFromRecordNumbers(int16_t table, const std::string& name, int16_t kind,
                                         const std::vector<int32_t>& records) {
  ByteBuffer b = NewRequest();
  WriteBufferWord(&b, table);
  WriteName(b, name);
  WriteBufferWord(&b, kind);
  WriteBufferLong(&b, int32_t(records.size()));
  for (int32_t r : records) WriteBufferLong(&b, r);
  // Only kind 0 replaces the table's selection, so a named selection or a set leaves the current
  // record loaded. The release comes before the request and is not undone if that fails.
  if (kind == 0) ClientUnloadCurrentRecord(table);
  int16_t error = 0;
  if (TbHandle reply = Send(kRequestRecordNumbersToSelection, b, &error)) TbDisposeHandle(reply);
  if (kind == 0 && error == 0) {
    if (ClientTableContext* s = ClientTable(table)) s->pages.clear();
    ClientRefreshSelectionInfo();
    // Set after the refresh, so the position ends at the first record whatever the refresh
    // brought.
    if (ClientTableContext* s = ClientTable(table)) s->shared.position = 0;
  }
  return error;
}

int16_t ClientSelectionRecordNumbers(int16_t table, const std::string& name, std::vector<int32_t>* records) {
  ByteBuffer b = NewRequest();
  WriteBufferWord(&b, table);
  WriteName(b, name);
  int16_t error = 0;
  // ReadNumbers disposes of the reply, and by the time it runs Send has already filled in the
  // error.
  ReadNumbers(Send(kRequestSelectionRecordNumbers, b, &error), records);
  return error;
}

int16_t ClientTransactionSelectionPage(int16_t table, int32_t first, std::vector<int32_t>* records) {
  ByteBuffer b = NewRequest();
  WriteBufferWord(&b, table);
  WriteBufferLong(&b, first);
  int16_t error = 0;
  ReadNumbers(Send(kRequestTransactionSelectionPage, b, &error), records);
  return error;
}

int16_t ClientFieldValuesToArray(int16_t table, int16_t field, uint8_t arrayTag, int16_t width, LangValue* array) {
  TbHandle d = TableDescriptor(table);
  // The field's flags and type come from the descriptor, so field 0, the record number in a
  // ClientArrayColumn, is refused here.
  if (!d || field < 1 || field > DescriptorFieldCount(d)) return kBadRequestData;
  const bool indexed = (uint16_t(FieldWord(d, field, kFieldEntryFlags)) & kFieldFlagIndexed) != 0;
  ByteBuffer b = NewRequest();
  WriteBufferWord(&b, table);
  // The sign tells the server whether the field is indexed: field 3 goes out as 3 with an index
  // and as -3 without.
  WriteBufferWord(&b, indexed ? field : int16_t(-field));
  const uint8_t kinds[2] = {FieldType(d, field), arrayTag};
  WriteBufferBytes(&b, kinds, 2);
  WriteBufferWord(&b, width);
  // The server's work is followed with the progress of message 20; the value's bytes follow it.
  std::vector<uint8_t> bytes;
  int16_t error = b.error;
  if (error == 0)
    error = ClientSendLongServerRequest(kRequestFieldValuesToArray, GetWriteBufferData(&b), GetWriteBufferPosition(&b),
                                        0, kFieldValuesMessage, &bytes, kTrailingCounted);
  DisposeWriteBuffer(&b);
  if (error != 0) return error;
  // Success without bytes is still an error, as there is no value to read.
  if (bytes.empty()) return kBadRequestData;
  // The buffer reader works on a handle, so the bytes are copied into one that lives until the
  // value is read.
  TbHandle reply = TbNewHandle(int32_t(bytes.size()));
  if (!reply) return int16_t(TbMemError());
  std::memcpy(*reply, bytes.data(), bytes.size());
  ByteBuffer in;
  InitReadBufferAt(&in, Reversed(), reply, 0);
  LangValue value;
  if ((error = ReadBufferValue(&in, &value)) == 0) {
    DisposeValue(*array);
    *array = value;
  }
  TbDisposeHandle(reply);
  return error;
}
