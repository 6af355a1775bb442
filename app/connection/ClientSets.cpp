// The client database access's named selections and sets: the named selections are the server's;
// a set is the client's own (ClientLocalSets) for a local name, else the server's.
#include <utility>

#include "app/connection/ClientDatabaseAccess.h"
#include "app/connection/ClientLocalSets.h"
#include "app/connection/ClientRequests.h"
#include "server/records/SetNames.h"
#include "app/network/ClientServerProtocol.h"

using namespace client_requests;

int16_t ClientCopyNamedSelection(const std::string& name, int16_t table) {
  return Named(kRequestCopyNamedSelection, name, table);
}

// A cut leaves the table's selection empty.
int16_t ClientCutNamedSelection(const std::string& name, int16_t table) {
  const int16_t error = Named(kRequestCutNamedSelection, name, table);
  // The client's view changes only after a successful cut; after an error it still shows the
  // selection.
  if (ClientTableContext* s = ClientTable(table); s && error == 0) SelectionReplaced(*s, 0, 0);
  return error;
}

int16_t ClientUseNamedSelection(const std::string& name) { return Used(kRequestUseNamedSelection, name); }
int16_t ClientClearNamedSelection(const std::string& name) { return Named(kRequestClearNamedSelection, name); }

namespace {

constexpr int16_t kSetMissing = 39;
constexpr int16_t kSetsOfDifferentTables = 35;

// The record a set operation means in the table: the current one, else the one at the position.
int32_t RecordInFocus(int16_t table) {
  const ClientTableContext* s = ClientTable(table);
  if (!s) return kNoRecordNumber;
  // A loaded record with a negative number does not count, and the selection's position decides
  // instead.
  if (s->loaded && s->shared.record >= 0) return s->shared.record;
  return ClientSelectionRecordNumber(s->shared.position, table);
}


// Every number the table used, deleted ones among them: a set's bits cover them all.
int32_t TableRecordBound(int16_t table) {
  const int32_t n = ClientRecordNumberBound(table);
  // A negative answer becomes 0, so callers get a usable size and their loops do not run.
  return n < 0 ? 0 : n;
}

}  // namespace

int16_t ClientCreateSetFromSelection(const std::string& name, int16_t table) {
  const ClientTableContext* s = ClientTable(table);
  if (!s) return kBadRequestData;
  // A position at or past the end becomes -1: in a selection of 5 records, 4 stays 4 and 5 gives
  // -1.
  const int32_t position = s->shared.position < s->shared.count ? s->shared.position : -1;
  if (!ClientIsLocalSetName(name)) return Named(kRequestSetFromSelection, name, table, {position});
  // A local set needs its bits here, so the selection's bitmap is fetched and made into a set
  // record. For a server set the name, table and position are enough.
  const Answer a = Ask(kRequestSelectionBitmap, Fields().Put(Wire<int16_t>(table)), 0, 0);
  if (a.error != 0) return a.error;
  SetRecord set = SetRecordOf(a);
  if (set.empty()) return kBadRequestData;
  // Renamed before it is added, because the local sets are looked up by name.
  SetRecordRename(set, name);
  // The saved record is the one at the selection's position, or none when the position is past the
  // end.
  SetRecordSetSaved(set, position >= 0 ? ClientSelectionRecordNumber(position, table) : kNoRecordNumber);
  AddLocalSet(std::move(set));
  return 0;
}

int16_t ClientCreateEmptySet(const std::string& name, int16_t table) {
  if (!ClientIsLocalSetName(name)) return Named(kRequestEmptySet, name, table);
  if (!ClientTable(table)) return kBadRequestData;
  // No size is taken from the table here; ClientSetRecordMembership grows the set before it puts a
  // record in.
  AddLocalSet(NewSetRecord(name, table, 0, kNoRecordNumber));
  return 0;
}

int16_t ClientSetRecordMembership(const std::string& name, int16_t table, bool add) {
  if (!ClientTable(table)) return kBadRequestData;
  const int32_t record = RecordInFocus(table);
  if (!ClientIsLocalSetName(name)) {
    // Having no record to add or remove is not an error: nothing is sent and the set stays as it
    // is.
    if (record < 0) return 0;
    Fields f;
    if (!PutName(f, name)) return kBadRequestData;
    f.Put(Wire<int16_t>(table)).Put(Wire<int32_t>(record)).Put(Wire<int16_t>(add ? 1 : 0));
    return Ask(kRequestSetMembership, f, 0, 0).error;
  }
  SetRecord* set = FindLocalSet(name);
  if (!set) return kSetMissing;
  // A set of another table, or no record in focus, changes nothing and also gives 0.
  if (SetRecordTable(*set) != table || record < 0) return 0;
  // The table may have gained records since the set was made, so the set is grown before the
  // record's bit is written.
  GrowSetRecord(*set, TableRecordBound(table));
  SetRecordPut(*set, record, add);
  return 0;
}

int16_t ClientDeleteSet(const std::string& name) {
  if (!ClientIsLocalSetName(name)) return Named(kRequestDeleteSet, name);
  DeleteLocalSet(name);
  return 0;
}

int16_t ClientUseSet(const std::string& name) {
  if (!ClientIsLocalSetName(name)) return Used(kRequestUseSet, name);
  const SetRecord* set = FindLocalSet(name);
  // A missing local set gives -1 here, not the kSetMissing of the membership and copy calls.
  if (!set) return -1;
  return UseSetRecord(*set, -1);
}

// All three server sets: the server combines them. Otherwise the first two must be local sets of
// one table (either missing: nothing happens); the result is kept where its name says.
int16_t ClientCombineSets(int16_t operation, const std::string& first, const std::string& second,
                          const std::string& result) {
  // The loop below works out any code that is neither union nor intersection as a difference, so
  // other codes must be refused here.
  if (operation < kSetIntersection || operation > kSetDifference) return kBadRequestData;
  if (!ClientIsLocalSetName(first) && !ClientIsLocalSetName(second) && !ClientIsLocalSetName(result)) {
    Fields f;
    f.Put(Wire<int16_t>(operation));
    if (!PutName(f, first) || !PutName(f, second) || !PutName(f, result)) return kBadRequestData;
    return Ask(kRequestCombineSets, f, 0, 0).error;
  }
  // A server set is not fetched for a mixed combination: its name gives null, and the call ends
  // with 0.
  const SetRecord* a = ClientIsLocalSetName(first) ? FindLocalSet(first) : nullptr;
  const SetRecord* b = ClientIsLocalSetName(second) ? FindLocalSet(second) : nullptr;
  if (!a || !b) return 0;
  if (SetRecordTable(*a) != SetRecordTable(*b)) return kSetsOfDifferentTables;
  // The work is done on copies, so the first set stays unchanged unless the result bears its name.
  SetRecord out = *a;
  const SetRecord other = *b;
  const int32_t bits = TableRecordBound(SetRecordTable(out));
  // Only the result is grown to the table's bound, so the loop also asks SetRecordHas for numbers
  // past the end of a shorter second set.
  GrowSetRecord(out, bits);
  for (int32_t r = 0; r < bits; ++r) {
    const bool x = SetRecordHas(out, r), y = SetRecordHas(other, r);
    // A record in both sets is in the union and the intersection but not the difference. One only
    // in the first is in the union and the difference, and one only in the second is in the union
    // alone.
    SetRecordPut(out, r, operation == kSetUnion ? (x || y) : operation == kSetIntersection ? (x && y) : (x && !y));
  }
  // The saved record came with the first set and may have dropped out. If 7 was saved and the
  // difference removes 7, the saved number becomes 0.
  if (!SetRecordHas(out, SetRecordSaved(out))) SetRecordSetSaved(out, 0);
  // The new name must be in the record before it is stored, since ClientStoreSet reads it there to
  // choose between the local list and the server.
  SetRecordRename(out, result);
  return ClientStoreSet(out);
}

int16_t ClientCopySet(const std::string& source, const std::string& destination) {
  if (!ClientIsLocalSetName(source) && !ClientIsLocalSetName(destination)) {
    Fields f;
    if (!PutName(f, source) || !PutName(f, destination)) return kBadRequestData;
    return Ask(kRequestCopySet, f, 0, 0).error;
  }
  // With a local name on either side the set passes through the client: it is fetched from where
  // the source is kept and stored where the new name belongs.
  SetRecord set = ClientFetchSet(source);
  // A name PutName refuses also gives an empty record, so it is reported as a missing set too.
  if (set.empty()) return kSetMissing;
  SetRecordRename(set, destination);
  return ClientStoreSet(set);
}

int32_t ClientCountSetRecords(const std::string& name) {
  if (ClientIsLocalSetName(name)) {
    const SetRecord* set = FindLocalSet(name);
    // A set without records gives 0, so -1 is left to mean that no count could be had.
    return set ? SetRecordCount(*set) : -1;
  }
  Fields f;
  if (!PutName(f, name)) return -1;
  const Answer a = Ask(kRequestCountSetRecords, f, 0, 0);
  return a.error == 0 && a.data.size() >= 4 ? Number<int32_t>(a.data, 0) : -1;
}

int16_t ClientIsRecordInSet(const std::string& name, int32_t record) {
  if (ClientIsLocalSetName(name)) {
    const SetRecord* set = FindLocalSet(name);
    if (!set) return -1;
    // A negative number means the record in focus in the set's own table. For a server set the
    // number is sent as it was given.
    if (record < 0) record = RecordInFocus(SetRecordTable(*set));
    return SetRecordHas(*set, record) ? 1 : 0;
  }
  Fields f;
  if (!PutName(f, name)) return -1;
  f.Put(Wire<int32_t>(record));
  const Answer a = Ask(kRequestIsRecordInSet, f, 0, 0);
  return a.error == 0 && a.data.size() >= 2 ? Number<int16_t>(a.data, 0) : -1;
}

std::vector<uint8_t> ClientFetchSet(const std::string& name) {
  if (ClientIsLocalSetName(name)) {
    const SetRecord* set = FindLocalSet(name);
    // The caller gets a copy, so renaming or changing it does not touch the set in the local list.
    return set ? *set : SetRecord{};
  }
  Fields f;
  if (!PutName(f, name)) return {};
  return SetRecordOf(Ask(kRequestFetchSet, f, 0, 0));
}

int16_t ClientStoreSet(const std::vector<uint8_t>& set) {
  // This test must come first, because the name's length and characters are then read straight
  // from the record's bytes.
  if (!IsWholeSetRecord(set)) return kBadRequestData;
  const std::string name(reinterpret_cast<const char*>(set.data()) + kSetRecordName + 1, set[size_t(kSetRecordName)]);
  if (ClientIsLocalSetName(name)) {
    AddLocalSet(set);
    return 0;
  }
  return Ask(kRequestStoreSet, SetRecordFields(set), 0, 0).error;
}

// The bits, then the bit count and the table in the server's order.
int16_t ClientDeleteSetRecords(int16_t table, const std::vector<uint8_t>& bits, int32_t bitCount) {
  ClientTableContext* s = ClientTable(table);
  // The bits must fill the bytes they need: 9 bits take 2 bytes, and a shorter vector is refused
  // before anything is unloaded or sent.
  if (!s || bitCount < 0 || (int64_t(bitCount) + 7) / 8 > int64_t(bits.size())) return kBadRequestData;
  Fields f;
  f.Bytes(std::vector<uint8_t>(bits.begin(), bits.begin() + (bitCount + 7) / 8));
  f.Put(Wire<int32_t>(bitCount)).Put(Wire<int16_t>(table));
  // The current record may be among those to be deleted, so it is released before the request goes
  // out.
  if (s->loaded && s->shared.record >= 0) ClientUnloadCurrentRecord(table);
  const int16_t error = Ask(kRequestDeleteSetRecords, f, 0, 0).error;
  // The pages are dropped and the selection asked again even after an error, so that the client
  // does not rely on its view from before the request.
  DropPages(*s);
  ClientRefreshSelectionInfo();
  return error;
}

namespace {

// Records of a name (a length byte and the characters), a table and a count, in the server's
// order, up to an empty name or the reply's end.
std::vector<ClientListedSelection> Listed(int16_t code, bool* ok) {
  std::vector<ClientListedSelection> list;
  const Answer a = Ask(code, Fields(), 0, 0);
  // The list is empty both after a failure and when the server has nothing to list; ok tells the
  // two apart.
  if (ok) *ok = a.error == 0;
  if (a.error != 0) return list;
  for (size_t at = 0; at < a.data.size() && a.data[at] != 0;) {
    const size_t length = a.data[at];
    // An entry takes 7 bytes besides its name. With 3 characters it has 10: the table at offset 4,
    // the count at 6. An entry cut off by the reply's end is left out, and those before it are
    // kept.
    if (at + 1 + length + 6 > a.data.size()) break;
    ClientListedSelection entry;
    entry.name.assign(reinterpret_cast<const char*>(a.data.data() + at + 1), length);
    entry.table = Number<int16_t>(a.data, at + 1 + length);
    entry.count = Number<int32_t>(a.data, at + 3 + length);
    list.push_back(std::move(entry));
    at += 1 + length + 6;
  }
  return list;
}

}  // namespace

std::vector<ClientListedSelection> ClientServerSets(bool* ok) { return Listed(kRequestServerSets, ok); }
std::vector<ClientListedSelection> ClientServerNamedSelections(bool* ok) {
  return Listed(kRequestServerNamedSelections, ok);
}
