/*
 * Keeps a client-side picture of each process's current records and selections and turns
 * operations on them into server requests. A call typically finds its context through ClientTable,
 * sends the request with Ask, and updates the context from the answer. A record moves from packed
 * server bytes to packed bytes in our order, then to an unpacked buffer once its fields are asked
 * for; saving takes the way back. Selections are read through pages of record numbers that are
 * dropped when they may no longer match the server. At a process's end its server state must be
 * released before its contexts are forgotten, because the release reads them.
 */
#include "app/connection/ClientDatabaseAccess.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>

#include "app/network/ClientServerProtocol.h"
#include "app/connection/ClientLocalSets.h"
#include "app/connection/ClientRequests.h"
#include "app/connection/ConnectionState.h"
#include "app/connection/RecordForm.h"
#include "app/connection/ServerRequestSender.h"
#include "app/network/WireOrder.h"
#include "language/core/StructureCache.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/system/ProcessTable.h"

using namespace client_requests;

namespace {

// Compared with >=, so 18000000 itself already counts as provisional. Validation replaces such a
// number by the server's, cancelling forgets the record, and ClientKeepStackedLock refuses it.
constexpr int32_t kTransactionRecordNumbers = 18000000;  // records made in a transaction until it is validated
// The head of a load's answer: record number in bytes 0 to 3, modification stamp in 4 to 7, lock
// flag in 8 and 9. The packed record follows, so a 50-byte answer carries 40 bytes of it.
constexpr int32_t kLoadReplyHead = 10;
// Fields sent under a template are put in as they are, while multi-byte fields sent with template
// 0 go through Wire first. Answers follow the same split: memcpy under a template, Number without
// one. Keep the two halves together when changing a request.
constexpr int16_t kRecordBlockTemplate = 63;
constexpr int16_t kWordTemplate = 39;
constexpr int16_t kTableRecordTemplate = 84;
constexpr int16_t kDamagedRecordAnswer = -10502;  // the server's answer for a stored record that does not hold

// Process number, then table number. The maps keep references to their elements valid while others
// are inserted, which the context pointers held across requests rely on, and their order gives
// ClientValidateTransaction its highest table.
std::map<int16_t, std::map<int16_t, ClientTableContext>>& States() { return CurrentConnectionState().access.tables; }

// A packed record between our order and the server's, by the table's field types.
std::vector<uint8_t> InOtherOrder(int16_t table, std::vector<uint8_t> packed) {
  // The same swap serves both directions, loading and saving. The bytes are taken by value, so a
  // save that passes s->record keeps its own copy in our order.
  if (Reversed() && !packed.empty())
    if (TbHandle d = GetTableDescriptor(table)) SwapPackedRecord(d, packed.data(), int32_t(packed.size()));
  return packed;
}

}  // namespace

// Asking is enough to create a context: the first call for a table inserts one with default
// values. The pointer stays good until ForgetClientTables erases the process.
ClientTableContext* ClientTable(int16_t table) {
  if (table < 1) return nullptr;
  ClientTableContext& s = States()[CurrentProcessNumber()][table];
  s.table = table;
  return &s;
}

// Sends nothing to the server; that is ReleaseClientProcess's part. The sort entries and record
// buffers are handles, disposed one by one before the erase takes away the contexts that hold
// them.
void ForgetClientTables(int16_t process) {
  ForgetLocalSets(process);
  ForgetClientSearch(process);
  auto found = States().find(process);
  if (found == States().end()) return;
  for (auto& [table, s] : found->second) {
    if (s.sortCriteria.entries) TbDisposeHandle(s.sortCriteria.entries);
    DropBuffer(s);
  }
  States().erase(found);
}

namespace {

// The processes whose transaction on the server is open.
std::set<int16_t>& InTransaction() { return CurrentConnectionState().access.inTransaction; }

// An ended process shared its connection: what it held there is given back on it, also from
// another process's fiber (a killed process); the tables the server holds state of for it (the
// records it keeps stacked among them) are marked for release there. A connection left busy (the
// process was killed in the middle of a request) takes no other request.
void ReleaseOnSharedConnection(int16_t process, bool inTransaction) {
  // The marked tables are gathered before anything is released, so that what the unloading changes
  // in a context cannot shorten the list.
  auto found = States().find(process);
  std::vector<int16_t> marked;
  if (found != States().end())
    for (const auto& [table, s] : found->second)
      if (s.serverState) marked.push_back(table);
  // A process ending on its own fiber can use the ordinary calls, which work for the current
  // process. For another process they would act on the wrong tables, so the branch below sends its
  // requests directly.
  if (process == CurrentProcessNumber()) {
    if (!ClientIsConnected()) return;
    // Cancelled before the loaded tables are listed: records made in the transaction are forgotten
    // by then, and only those that outlive it are left to unload.
    if (inTransaction) ClientCancelTransaction();
    if (found == States().end()) return;
    std::vector<int16_t> tables;
    for (const auto& [table, s] : found->second)
      if (s.loaded) tables.push_back(table);
    for (int16_t table : tables) ClientUnloadCurrentRecord(table);
    // The negative table number is what marks a release: table 5 is sent as -5.
    for (int16_t table : marked) Ask(kRequestTableStateRelease, Fields().Put(int16_t(-table)), kWordTemplate, 0);
    return;
  }
  ServerConnection* c = FirstServerConnection();
  if (!c || c->lost || c->busy) return;
  // Put back at the end, so that cleaning up after another process does not change the error the
  // running code finds.
  const int16_t error = LastRequestError();
  // The answers are not examined; a reply is only disposed of, and a request without one does not
  // stop those after it.
  auto send = [c](int16_t code, const Fields& f, int16_t dataTemplate) {
    if (TbHandle reply = SendServerRequestOn(*c, code, f.Data(), f.Length(), dataTemplate, 0)) TbDisposeHandle(reply);
  };
  if (inTransaction) send(kRequestCancelTransaction, Fields(), 0);
  if (found != States().end()) {
    for (const auto& [table, s] : found->second) {
      // With the transaction cancelled just above, a record made in it has no lock to give back.
      // Record 18000002 is passed over then, while record 512 is unlocked unless it was locked
      // elsewhere.
      const bool madeInTransaction = s.shared.record >= kTransactionRecordNumbers;
      if (s.loaded && s.shared.record >= 0 && !s.shared.locked && !(inTransaction && madeInTransaction))
        send(kRequestUnlockRecord, Fields().Put(s.shared.record).Put(table), kRecordBlockTemplate);
    }
  }
  for (int16_t table : marked) send(kRequestTableStateRelease, Fields().Put(int16_t(-table)), kWordTemplate);
  SetLastRequestError(error);
}

}  // namespace

void ReleaseClientProcess(int16_t process) {
  // The erase both clears the mark and tells whether there was one, so the transaction is known
  // here even though the set no longer names the process.
  const bool inTransaction = InTransaction().erase(process) > 0;
  ServerConnection* own = ProcessConnection(process);
  if (own && own != FirstServerConnection()) {
    // The server's process that serves the connection ends with it and gives back everything the
    // process held there: records, locks, transaction, selections.
    CloseProcessConnection(process);
  } else {
    // Reached with the first connection, or with none found for the process; it serves others as
    // well, so it is not closed and the state is given back piece by piece.
    ReleaseOnSharedConnection(process, inTransaction);
  }
  ForgetClientTables(process);
}

// Works on the contexts of every process and sends no unlock, since the sessions that held the
// locks are gone.
void ForgetServerStateOfTables() {
  for (auto& [process, tables] : States())
    for (auto& [table, s] : tables) {
      Forget(s);
      DropPages(s);
    }
}

namespace {

// The user is told which record cannot be read, rather than finding the form empty: by table name
// when the structure gives it, else by number.
void TellUnreadableRecord(int16_t table, int32_t record) {
  // A length-prefixed string: name[0] is the number of characters, and zero makes the message use
  // the table's number instead.
  unsigned char name[256];
  StructureTableName(table, name);
  const std::string tableText = name[0] ? std::string(reinterpret_cast<const char*>(name + 1), name[0]) : std::to_string(table);
  const std::string text = "Record " + std::to_string(record) + " of table " + tableText +
                           " cannot be read: it is damaged in the data file. (" + std::to_string(kDamagedRecordAnswer) + ")";
  unsigned char message[256];
  // The length has to fit the one byte in front of the text, so a longer message is cut at 255
  // characters.
  message[0] = uint8_t(std::min<size_t>(text.size(), 255));
  std::memcpy(message + 1, text.data(), message[0]);
  ShowAttentionAlert(message);
}

}  // namespace

// The sign of the argument chooses the case: kNoRecordNumber releases, any other negative value
// starts a new record, and zero or above loads from the server.
bool ClientLoadCurrentRecord(int32_t recordOrMode, int16_t table, bool readOnly) {
  ClientTableContext* s = ClientTable(table);
  if (!s) return false;
  if (recordOrMode == kNoRecordNumber) {
    ClientUnloadCurrentRecord(table);
    return false;
  }
  // No request is made for a new record. Its contents stay unset until ClientCurrentRecordBuffer
  // or a save builds an empty buffer, and the server learns of it only at the save.
  if (recordOrMode < 0) {
    ClientUnloadCurrentRecord(table);
    s->shared.record = kNewRecordMark;
    s->loaded = true;
    return true;
  }
  // The old record's lock is given back before the next one is asked for. If the load then fails,
  // the old record is not restored and the table has no current record.
  if (s->loaded && s->shared.record >= 0) ClientUnloadCurrentRecord(table);
  Fields f;
  f.Put(Wire<int16_t>(table)).Put(Wire<int32_t>(recordOrMode)).Put(Wire<int16_t>(readOnly ? 1 : 0));
  const Answer a = Ask(kRequestLoadRecord, f, 0, 0);
  ++s->shared.changeCounter;
  // Set whatever the answer was, so that a failed load is also covered by the release at the
  // process's end.
  s->serverState = true;
  // An answer shorter than the head counts as a failure even with error 0, since the three numbers
  // below could not be read from it.
  if (a.error != 0 || a.data.size() < size_t(kLoadReplyHead)) {
    Forget(*s);
    // A read-only load is a search's or a refresh's, which passes over the record by itself.
    if (a.error == kDamagedRecordAnswer && !readOnly) {
      TellUnreadableRecord(table, recordOrMode);
      // Set again after the alert, so that the caller finds this error whatever requests ran while
      // it was shown.
      SetLastRequestError(kDamagedRecordAnswer);
    }
    return false;
  }
  s->shared.record = Number<int32_t>(a.data, 0);
  s->modificationStamp = Number<int32_t>(a.data, 4);
  // A read-only load counts as locked elsewhere even when the server reports no other holder,
  // which keeps ClientUnloadCurrentRecord from sending an unlock for it.
  s->shared.locked = readOnly || Number<int16_t>(a.data, 8) != 0;
  // The old buffer must go before the new contents come in; a buffer that stays would be handed
  // out, and saved, in place of them.
  DropBuffer(*s);
  s->record = InOtherOrder(table, std::vector<uint8_t>(a.data.begin() + kLoadReplyHead, a.data.end()));
  s->loaded = true;
  s->modified = false;
  return true;
}

void ClientUnloadCurrentRecord(int16_t table) {
  ClientTableContext* s = ClientTable(table);
  if (!s) return;
  // Only a record that exists on the server and whose lock is ours is unlocked. The request comes
  // before Forget, which clears the number it needs.
  if (s->loaded && s->shared.record >= 0 && !s->shared.locked)
    Ask(kRequestUnlockRecord, Fields().Put(s->shared.record).Put(table), kRecordBlockTemplate, 0);
  Forget(*s);
}

bool ClientInstallCachedRecord(int16_t table, int32_t record) {
  ClientTableContext* s = ClientTable(table);
  if (!s) return false;
  ClientUnloadCurrentRecord(table);
  // The previous record is already released here, so a negative number leaves the table without a
  // current one and still answers true.
  if (record < 0) return true;
  s->shared.record = record;
  s->shared.locked = true;  // never unlocked on the server, which locked nothing
  s->loaded = true;
  s->cached = true;
  return true;
}

namespace {

// A record installed from prefetched rows is loaded for real before its contents are used: the
// rows hold only the fields the list reads.
void LoadCachedRecord(ClientTableContext& s, int16_t table) {
  // Loading can fail and leave nothing current, so callers test loaded again afterwards. The load
  // is read-only, as the installed record was.
  if (s.cached && s.loaded && s.shared.record >= 0) ClientLoadCurrentRecord(s.shared.record, table, true);
  s.cached = false;
}

}  // namespace

// Contents are expected packed and in our order, because the save converts them. Clearing cached
// keeps a later LoadCachedRecord from replacing them with the server's. Without a current record
// the call does nothing.
void ClientSetCurrentRecordContents(int16_t table, const std::vector<uint8_t>& contents) {
  if (ClientTableContext* s = ClientTable(table); s && s->loaded) {
    s->cached = false;
    DropBuffer(*s);
    s->record = contents;
    s->modified = true;
  }
}

TbHandle ClientCurrentRecordBuffer(int16_t table) {
  ClientTableContext* s = ClientTable(table);
  TbHandle d = GetTableDescriptor(table);
  if (!s || !s->loaded || !d) return nullptr;
  LoadCachedRecord(*s, table);
  if (!s->loaded) return nullptr;
  // Unpacked once and then kept, so repeated calls return the same handle and changes made through
  // it are what PackBuffer later sends.
  if (!s->buffer) {
    s->buffer = s->record.empty() ? NewRecordBuffer(d, s->shared.record == kNewRecordMark)
                                  : UnpackRecordBuffer(d, s->record.data(), int32_t(s->record.size()));
  }
  return s->buffer;
}

// Ownership passes only with true; after false the buffer is still the caller's. The packed bytes
// in record may be out of date from here on, until PackBuffer rebuilds them from the buffer.
bool ClientTakeRecordBuffer(int16_t table, TbHandle buffer) {
  ClientTableContext* s = ClientTable(table);
  if (!s || !s->loaded || !buffer) return false;
  s->cached = false;
  DropBuffer(*s);
  s->buffer = buffer;
  s->modified = true;
  return true;
}

namespace {

// What a save sends: the buffer's contents when there is one, an empty record for a new one that
// was never filled; false when the buffer does not pack.
bool PackBuffer(ClientTableContext& s, int16_t table) {
  // Three cases: a buffer is packed into record, contents set without a buffer are sent as they
  // stand, and with neither an empty buffer is built first. The packed bytes replace record only
  // once packing has succeeded, so a failure leaves the old ones.
  TbHandle d = GetTableDescriptor(table);
  if (!s.buffer && s.record.empty() && d) s.buffer = NewRecordBuffer(d, s.shared.record == kNewRecordMark);
  if (!s.buffer) return true;
  const int32_t length = d ? PackedRecordLength(d, s.buffer) : -1;
  if (length < 0) return false;
  std::vector<uint8_t> packed(static_cast<size_t>(length));
  if (!PackRecordBuffer(d, s.buffer, packed.data(), length)) return false;
  s.record = std::move(packed);
  return true;
}

}  // namespace

int16_t ClientSaveCurrentRecord(int16_t table) {
  ClientTableContext* s = ClientTable(table);
  // A record installed from a list's rows is fetched in full first; otherwise it would have no
  // contents here and an empty record would be saved over the real one.
  if (s) LoadCachedRecord(*s, table);
  if (!s || !s->loaded || !PackBuffer(*s, table)) return kBadRequestData;
  // A new record travels without a number and gets it from the first four bytes of the answer. On
  // an error the mark stays, so another save again tries to create it.
  if (s->shared.record == kNewRecordMark) {
    Fields f;
    f.Put(Wire<int16_t>(table)).Bytes(InOtherOrder(table, s->record));
    const Answer a = Ask(kRequestSaveNewRecord, f, 0, 0);
    if (a.error != 0) return a.error;
    s->shared.record = Number<int32_t>(a.data, 0);
  } else {
    Fields f;
    f.Put(Wire<int16_t>(table)).Put(Wire<int32_t>(s->shared.record)).Bytes(InOtherOrder(table, s->record));
    const Answer a = Ask(kRequestSaveRecord, f, 0, 0);
    if (a.error != 0) return a.error;
  }
  s->modified = false;
  return 0;
}

int16_t ClientDeleteCurrentRecord(int16_t table) {
  ClientTableContext* s = ClientTable(table);
  // A new record that was never saved has a negative number and is refused, since the server has
  // nothing to delete.
  if (!s || !s->loaded || s->shared.record < 0) return kBadRequestData;
  const Answer a = Ask(kRequestDeleteRecord, Fields().Put(s->shared.record).Put(table), kRecordBlockTemplate, 0);
  if (a.error == 0) {
    Forget(*s);
    DropPages(*s);
  }
  return a.error;
}

int16_t ClientDeleteRecord(int16_t table, int32_t record) {
  ClientTableContext* s = ClientTable(table);
  if (!s || record < 0) return kBadRequestData;
  // The lock is given back before the delete is sent, so the current record is released even if
  // the server then refuses the deletion.
  if (s->loaded && s->shared.record == record) ClientUnloadCurrentRecord(table);
  const int16_t error = Ask(kRequestDeleteRecord, Fields().Put(record).Put(table), kRecordBlockTemplate, 0).error;
  if (error == 0) DropPages(*s);
  return error;
}

// Leaves the table's context alone: the current record, its buffer and the change counter stay as
// they are.
std::vector<uint8_t> ClientSavedRecord(int16_t table, int32_t record) {
  if (table < 1 || record < 0) return {};
  Fields f;
  f.Put(Wire<int16_t>(table)).Put(Wire<int32_t>(record));
  Answer a = Ask(kRequestSavedCopy, f, 0, 0);
  if (a.error != 0) return {};
  return InOtherOrder(table, std::move(a.data));
}

bool ClientIsConnected() {
  const ServerConnection* c = CurrentServerConnection();
  return c && !c->lost;
}

int32_t ClientSelectionRecordNumber(int32_t position, int16_t table) {
  ClientTableContext* s = ClientTable(table);
  if (!s || position < 0 || position >= s->shared.count) return kNoRecordNumber;
  // With pages of 64, position 130 lies on page 2 at index 2, and a missing page 2 is asked for
  // from position 128. An empty page means not fetched, so a failed request is simply tried again
  // at the next call.
  const size_t page = size_t(position / kSelectionPageRecords);
  if (page >= s->pages.size()) s->pages.resize(page + 1);
  if (s->pages[page].empty()) {
    Fields f;
    f.Put(Wire<int16_t>(table)).Put(Wire<int32_t>(int32_t(page) * kSelectionPageRecords));
    const Answer a = Ask(kRequestSelectionPage, f, 0, kLongTemplate);
    if (a.error != 0) return kNoRecordNumber;
    s->pages[page].resize(a.data.size() / 4);
    if (!a.data.empty()) std::memcpy(s->pages[page].data(), a.data.data(), s->pages[page].size() * 4);
  }
  const size_t at = size_t(position % kSelectionPageRecords);
  // A page can hold fewer numbers than a full one, so the index is checked against what arrived.
  return at < s->pages[page].size() ? s->pages[page][at] : kNoRecordNumber;
}

int32_t ClientSelectAllRecords(int16_t table) {
  ClientTableContext* s = ClientTable(table);
  if (!s) return -1;
  const Answer a = Ask(kRequestSelectAll, Fields().Put(table), kTableTemplate, kLongTemplate);
  if (a.error != 0 || a.data.size() < 4) return -1;
  // Nothing is changed until the answer has proved usable, so a failure keeps the old selection.
  // The position goes to the first record, but that record is not loaded.
  DropPages(*s);
  std::memcpy(&s->shared.count, a.data.data(), 4);
  s->selectionKnown = true;
  s->shared.position = s->shared.count > 0 ? 0 : kBeforeFirst;
  return s->shared.count;
}

bool ClientSelectSingleRecord(int16_t table, int32_t record) {
  ClientTableContext* s = ClientTable(table);
  if (!s) return false;
  const Answer a = Ask(kRequestSelectOne, Fields().Put(table).Put(record), kTableRecordTemplate, 0);
  if (a.error != 0) return false;
  DropPages(*s);
  s->shared.count = 1;
  s->shared.position = 0;
  s->selectionKnown = true;
  return true;
}

bool ClientSetSelectionSize(int16_t table, int32_t size) {
  ClientTableContext* s = ClientTable(table);
  if (!s) return false;
  Fields f;
  f.Put(Wire<int16_t>(table)).Put(Wire<int32_t>(size));
  if (Ask(kRequestSetSelectionSize, f, 0, 0).error != 0) return false;
  s->shared.count = size;
  s->selectionKnown = true;
  // Rounded up to whole pages: size 130 keeps (130 + 63) / 64 = 3 pages and cuts the last to 2
  // numbers, while 128 keeps 2 and cuts none. When fewer pages are cached, the last cached one is
  // not the selection's last and is left whole.
  const size_t keep = size_t((size + kSelectionPageRecords - 1) / kSelectionPageRecords);
  if (s->pages.size() > keep) s->pages.resize(keep);
  if (!s->pages.empty() && size % kSelectionPageRecords != 0 && s->pages.size() == keep)
    s->pages.back().resize(std::min(s->pages.back().size(), size_t(size % kSelectionPageRecords)));
  if (s->shared.position >= size) s->shared.position = kBeforeFirst;
  return true;
}

int16_t ClientKeepSelectionOrdered(int16_t table) {
  if (!ClientTable(table)) return kBadRequestData;
  return Ask(kRequestKeepSelectionOrdered, Fields().Put(Wire<int16_t>(table)), 0, 0).error;
}

int16_t ClientSetSelectionRecordNumber(int16_t table, int32_t position, int32_t record) {
  ClientTableContext* s = ClientTable(table);
  if (!s || position < 0 || position >= s->shared.count) return kBadRequestData;
  Fields f;
  f.Put(Wire<int16_t>(table)).Put(Wire<int32_t>(position)).Put(Wire<int32_t>(record));
  const int16_t error = Ask(kRequestSetSelectionRecord, f, 0, 0).error;
  const size_t page = size_t(position / kSelectionPageRecords), at = size_t(position % kSelectionPageRecords);
  // The cached page follows only a change the server accepted. A page not fetched yet needs
  // nothing, as it will arrive with the new number.
  if (error == 0 && page < s->pages.size() && at < s->pages[page].size()) s->pages[page][at] = record;
  return error;
}

int32_t ClientRecordsInTable(int16_t table) {
  const Answer a = Ask(kRequestRecordCount, Fields().Put(table), kTableTemplate, kLongTemplate);
  if (a.error != 0 || a.data.size() < 4) return -1;
  int32_t n;
  std::memcpy(&n, a.data.data(), 4);
  return n;
}

bool ClientReduceSelection(int16_t table, int32_t count) {
  ClientTableContext* s = ClientTable(table);
  if (!s || count < 0) return false;
  // A selection already small enough is a success without a request.
  if (count >= s->shared.count) return true;
  if (Ask(kRequestReduceSelection, Fields().Put(count).Put(table), kRecordBlockTemplate, 0).error != 0) return false;
  // Positions count from zero: reduced to 10 records, position 9 stays and position 10 becomes
  // before the first.
  SelectionReplaced(*s, count, s->shared.position < count ? s->shared.position : kBeforeFirst);
  return true;
}

namespace {

// The named selection becomes the table's selection again; the current record stays as it was.
bool RestoreKeptSelection(ClientTableContext& s, const std::string& name) {
  Fields f;
  if (!PutName(f, name)) return false;
  // This answer gives the table in bytes 0 and 1 and the position in 2 to 5, but not the size.
  // That takes the second request, whose row holds it at offset 6, as in
  // ClientRefreshSelectionInfo.
  const Answer a = Ask(kRequestUseNamedSelection, f, 0, 0);
  if (a.error != 0 || a.data.size() < 6 || Number<int16_t>(a.data, 0) != s.table) return false;
  const Answer info = Ask(kRequestSelectionInfo, Fields().Put(s.table), kTableTemplate, 0);
  SelectionReplaced(s, Number<int32_t>(info.data, 6), Number<int32_t>(a.data, 2));
  return true;
}

}  // namespace

std::vector<int32_t> ClientAllRecordNumbers(int16_t table, bool* ok) {
  std::vector<int32_t> records;
  if (ok) *ok = false;
  ClientTableContext* s = ClientTable(table);
  if (!s) return records;
  // The process number keeps the saved selections of two processes apart; process 7 uses the text
  // ending in 7.
  const std::string kept = "\x01records of " + std::to_string(CurrentProcessNumber());
  const int32_t position = s->shared.position;
  // If the selection cannot be saved, the call ends here, before the table's selection has been
  // replaced.
  if (Named(kRequestCopyNamedSelection, kept, table) != 0) return records;
  const int32_t count = ClientSelectAllRecords(table);
  for (int32_t p = 0; p < count; ++p) {
    const int32_t record = ClientSelectionRecordNumber(p, table);
    if (record < 0) break;
    records.push_back(record);
  }
  // A count of -1 or a walk cut short by a failed page gives false, so a partial list can be
  // returned but is never reported as ok.
  const bool whole = count >= 0 && records.size() == size_t(count);
  const bool restored = RestoreKeptSelection(*s, kept);
  Named(kRequestClearNamedSelection, kept);
  // Restoring takes the position from the server's answer; the client's own, noted before the
  // walk, is put back over it.
  s->shared.position = position;
  std::sort(records.begin(), records.end());
  if (ok) *ok = whole && restored;
  return records;
}

int16_t ClientSetTableReadOnly(int16_t table, bool readOnly) {
  const int16_t error =
      Ask(readOnly ? kRequestTableReadOnly : kRequestTableReadWrite, Fields().Put(table), kTableTemplate, 0).error;
  if (error != 0) return error;
  // ClientTable cannot answer null for a positive table. Other values set the flag on every table
  // the process has a context for.
  if (table > 0) ClientTable(table)->shared.readOnly = readOnly ? 1 : 0;
  else
    for (auto& [t, s] : States()[CurrentProcessNumber()]) s.shared.readOnly = readOnly ? 1 : 0;
  return 0;
}

bool ClientRefreshSelectionInfo() {
  const Answer a = Ask(kRequestSelectionInfo, Fields().Put(int16_t(-1)), kTableTemplate, 0);
  if (a.error != 0) return false;
  // Rows of 14 bytes, the table at offset 0 and the size at 6; table 0 ends the list and an
  // incomplete last row is ignored.
  for (size_t at = 0; at + 14 <= a.data.size(); at += 14) {
    const int16_t table = Number<int16_t>(a.data, at);
    if (table == 0) break;
    ClientTableContext* s = ClientTable(table);
    const int32_t size = Number<int32_t>(a.data, at + 6);
    if (s->shared.count != size) DropPages(*s);
    s->shared.count = size;
    s->selectionKnown = true;
  }
  return true;
}

bool ClientHoldsSelection(int16_t table) {
  const ClientTableContext* s = ClientTable(table);
  return s && s->selectionKnown;
}

bool ClientTakeServerSelection(int16_t table) {
  ClientTableContext* s = ClientTable(table);
  if (!s) return false;
  const Answer a = Ask(kRequestSelectionInfo, Fields().Put(table), kTableTemplate, 0);
  // The answer must be for the table asked about, and it is checked before the current record is
  // released, so a failure leaves the context untouched.
  if (a.error != 0 || a.data.size() < 14 || Number<int16_t>(a.data, 0) != table) return false;
  ClientUnloadCurrentRecord(table);
  DropPages(*s);
  s->shared.count = Number<int32_t>(a.data, 6);
  s->shared.position = kBeforeFirst;
  s->selectionKnown = true;
  return true;
}

bool ClientGoToSelectedRecord(int16_t table, int32_t position) {
  ClientTableContext* s = ClientTable(table);
  const int32_t record = ClientSelectionRecordNumber(position, table);
  if (!s || record < 0) return false;
  // The position moves before the load and stays there when the load fails, so false does not mean
  // that nothing changed.
  s->shared.position = position;
  return ClientLoadCurrentRecord(record, table);
}

int16_t ClientRecordLockHolder(int16_t table, int32_t record) {
  const Answer a = Ask(kRequestLockHolder, Fields().Put(record).Put(table), kRecordBlockTemplate, kWordTemplate);
  if (a.error != 0 || a.data.size() < 2) return -1;
  int16_t holder;
  std::memcpy(&holder, a.data.data(), 2);
  return holder;
}

int16_t ClientKeepStackedLock(int16_t table, int32_t record, bool keep) {
  ClientTableContext* s = ClientTable(table);
  if (!s || record < 0 || record >= kTransactionRecordNumbers) return kBadRequestData;
  // Marked before the request, so that the table is released at the process's end whatever the
  // answer. Giving up the lock does not clear the mark.
  if (keep) s->serverState = true;
  return Ask(keep ? kRequestKeepStackedLock : kRequestStopKeepingStackedLock, Fields().Put(record).Put(table),
             kRecordBlockTemplate, 0)
      .error;
}

bool ClientRestoreCurrentRecord(int16_t table, int32_t record, TbHandle buffer, bool lockedElsewhere, bool modified) {
  ClientTableContext* s = ClientTable(table);
  TbHandle d = GetTableDescriptor(table);
  if (!s || !d || (record < 0 && record != kNewRecordMark)) {
    if (buffer && d) DisposeRecordBuffer(d, buffer);
    return false;
  }
  // Forget rather than ClientUnloadCurrentRecord: no unlock is sent for the record being replaced,
  // so a caller that still holds its lock must see to that first.
  Forget(*s);
  s->shared.record = record;
  s->shared.locked = lockedElsewhere ? 1 : 0;
  s->buffer = buffer;
  s->loaded = true;
  s->modified = modified;
  return true;
}

int16_t ClientSetAutomaticRelations(bool manyToOne, bool oneToMany) {
  return Ask(kRequestAutomaticRelations, Fields().Put(uint8_t(manyToOne ? 1 : 0)).Put(uint8_t(oneToMany ? 1 : 0)),
             0, 0)
      .error;
}

int16_t ClientRemoveSelectionPosition(int16_t table, int32_t position) {
  ClientTableContext* s = ClientTable(table);
  if (!s || position < 0) return kBadRequestData;
  const int16_t error = Ask(kRequestRemovePosition, Fields().Put(position).Put(table), kRecordBlockTemplate, 0).error;
  // Dropped whatever the answer, and explicitly, since the refresh below drops pages only when a
  // size differs. The error returned is the removal's, not the refresh's.
  DropPages(*s);
  ClientRefreshSelectionInfo();
  return error;
}

int32_t ClientRecordCountAfterArrays(int16_t table) {
  ClientTableContext* s = ClientTable(table);
  if (!s) return -1;
  const Answer a = Ask(kRequestRecordCountAfterArrays, Fields().Put(table), kTableTemplate, kLongTemplate);
  if (a.error != 0 || a.data.size() < 4) return -1;
  std::memcpy(&s->shared.recordCount, a.data.data(), 4);
  return s->shared.recordCount;
}

int16_t ClientStartTransaction(bool exclusive) {
  const int16_t error = Ask(kRequestStartTransaction, Fields().Put(int16_t(exclusive ? 1 : 0)), kWordTemplate, 0).error;
  // Noted only once the server agreed; ClientTransactionOpen and the release of an ended process
  // go by this set.
  if (error == 0) InTransaction().insert(CurrentProcessNumber());
  return error;
}

// The mark, then the current record of each table the process has a state of, in table order.
int16_t ClientValidateTransaction() {
  Fields f;
  f.Put(Wire<uint32_t>(kValidationMark));
  auto& tables = States()[CurrentProcessNumber()];
  const int16_t last = tables.empty() ? 0 : tables.rbegin()->first;
  // Gaps are filled with kNoRecordNumber so that a table's place follows from its number: with
  // contexts for tables 1 and 3, the mark is followed by record, none, record, and table 3 sits at
  // byte 12.
  for (int16_t t = 1; t <= last; ++t) {
    auto at = tables.find(t);
    f.Put(Wire<int32_t>(at == tables.end() ? kNoRecordNumber : at->second.shared.record));
  }
  const Answer a = Ask(kRequestValidateTransaction, f, 0, 0);
  // The transaction counts as closed here even when the server answers an error; in that case the
  // contexts keep their numbers and pages.
  InTransaction().erase(CurrentProcessNumber());
  if (a.error != 0) return a.error;
  const int32_t status = Number<int32_t>(a.data, 0);
  for (auto& [table, s] : tables) {
    // The answer has the layout of the request, with the status in the place of the mark. Only
    // provisional numbers are replaced; a record that existed before the transaction keeps its
    // own.
    const size_t at = size_t(table) * 4;
    if (at + 4 <= a.data.size() && s.loaded && s.shared.record >= kTransactionRecordNumbers)
      s.shared.record = Number<int32_t>(a.data, at);
    DropPages(s);
  }
  return int16_t(status);
}

bool ClientTransactionOpen() { return InTransaction().count(CurrentProcessNumber()) > 0; }

int16_t ClientCancelTransaction() {
  const int16_t error = Ask(kRequestCancelTransaction, Fields(), 0, 0).error;
  InTransaction().erase(CurrentProcessNumber());
  for (auto& [table, s] : States()[CurrentProcessNumber()]) {
    (void)table;
    // Only a current record made in the transaction is forgotten; one with a lower number stays
    // current. The pages go in either case, since they may list records that no longer exist.
    if (s.shared.record >= kTransactionRecordNumbers) Forget(s);
    DropPages(s);
  }
  return error;
}
