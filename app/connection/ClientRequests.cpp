/*
 * Sends requests to the server and brings the client's table state in line with the replies. Ask
 * turns the reply handle into an Answer that owns its bytes, and the other helpers build on it. A
 * request that names a new selection ends in TakeOverSelection, which forgets the table's current
 * record, asks for the new size and resets count, position and pages. Requests sent with template
 * 0 carry fields already put in the server's order through Wire.
 */
#include "app/connection/ClientRequests.h"

#include "app/connection/RecordForm.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbMemory.h"
#include "app/network/ClientServerProtocol.h"

namespace client_requests {

Answer Ask(int16_t code, const Fields& f, int16_t dataTemplate, int16_t replyTemplate) {
  Answer a;
  TbHandle h = ClientSendServerRequest(code, f.Data(), f.Length(), dataTemplate, replyTemplate);
  a.error = LastRequestError();
  if (h) {
    a.present = true;
    // The bytes are copied before the handle is disposed, so the Answer outlives it; present tells
    // an empty reply from none.
    a.data.assign(reinterpret_cast<uint8_t*>(*h), reinterpret_cast<uint8_t*>(*h) + TbGetHandleSize(h));
    TbDisposeHandle(h);
  }
  return a;
}

void DropPages(ClientTableContext& s) { s.pages.clear(); }

void DropBuffer(ClientTableContext& s) {
  if (s.buffer) DisposeRecordBuffer(GetTableDescriptor(s.table), s.buffer);
  s.buffer = nullptr;
}

void Forget(ClientTableContext& s) {
  s.shared.record = kNoRecordNumber;
  s.record.clear();
  DropBuffer(s);
  s.loaded = false;
  s.shared.locked = false;
  s.modified = false;
  s.cached = false;
  ++s.shared.changeCounter;
}

bool PutName(Fields& f, const std::string& name) {
  if (name.size() > size_t(kSelectionNameBytes - 1)) return false;
  std::vector<uint8_t> field(size_t(kSelectionNameBytes), 0);
  field[0] = uint8_t(name.size());
  std::memcpy(field.data() + 1, name.data(), name.size());
  f.Bytes(field);
  return true;
}

void SelectionReplaced(ClientTableContext& s, int32_t size, int32_t position) {
  DropPages(s);
  s.shared.count = size;
  s.selectionKnown = true;
  // Positions count from 0: position 5 of 5 records is out of range and becomes kBeforeFirst, as
  // does any position in an empty selection.
  s.shared.position = size > 0 && position >= 0 && position < size ? position : kBeforeFirst;
}

int16_t TakeOverSelection(const Answer& a) {
  // Six bytes are needed: the table at 0 and the saved position at 2.
  if (a.error != 0 || a.data.size() < 6) return -1;
  const int16_t table = Number<int16_t>(a.data, 0);
  ClientTableContext* s = ClientTable(table);
  if (!s) return -1;
  Forget(*s);
  // The table goes in our order here because kTableTemplate converts it. A short reply reads as
  // size 0.
  const Answer info = Ask(kRequestSelectionInfo, Fields().Put(table), kTableTemplate, 0);
  SelectionReplaced(*s, Number<int32_t>(info.data, 6), Number<int32_t>(a.data, 2));
  return table;
}

Fields SetRecordFields(SetRecord set) {
  SetRecord wire = std::move(set);
  // The first four bytes always travel as zero, so the set must hold at least its head.
  std::memset(wire.data(), 0, 4);
  if (Reversed()) SwapSetRecordHead(wire);
  return Fields().Bytes(wire);
}

SetRecord SetRecordOf(const Answer& a) {
  SetRecord set = a.data;
  if (a.error != 0 || set.size() < size_t(kSetRecordHeadBytes)) return {};
  if (Reversed()) SwapSetRecordHead(set);
  return IsWholeSetRecord(set) ? set : SetRecord{};
}

int16_t UseSetRecord(const SetRecord& set, int32_t position) {
  Fields f = SetRecordFields(set);
  f.Put(Wire<int32_t>(position));
  return TakeOverSelection(Ask(kRequestBitmapToSelection, f, 0, 0));
}

int16_t Used(int16_t code, const std::string& name) {
  Fields f;
  if (!PutName(f, name)) return -1;
  return TakeOverSelection(Ask(code, f, 0, 0));
}

int16_t Named(int16_t code, const std::string& name, int16_t table, std::vector<int32_t> longs) {
  Fields f;
  if (!PutName(f, name)) return kBadRequestData;
  if (table) f.Put(Wire<int16_t>(table));
  for (int32_t v : longs) f.Put(Wire<int32_t>(v));
  return Ask(code, f, 0, 0).error;
}

}  // namespace client_requests
