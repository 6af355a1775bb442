/*
 * Keeps named sets of records as flat byte vectors, a fixed head followed by one bit per record,
 * in lists held by the current connection's state. Names are first brought to their
 * length-prefixed form, and ListOf uses that form to pick the shared list or the calling process's
 * own. Finding, adding and deleting all go through that choice, while the SetRecord functions work
 * on a single record wherever it is stored.
 */
#include "app/connection/ClientLocalSets.h"

#include <cstring>
#include <map>

#include "app/network/WireOrder.h"
#include "server/records/SetNames.h"
#include "app/connection/ConnectionState.h"
#include "app/network/ClientServerProtocol.h"
#include "toolbox/system/NameComparison.h"
#include "toolbox/system/ProcessTable.h"

namespace {

using SetList = std::vector<SetRecord>;

std::map<int16_t, SetList>& ProcessLists() { return CurrentConnectionState().sets.byProcess; }

SetList& Shared() { return CurrentConnectionState().sets.shared; }

// A name as the set record holds it: length first, at most 80 characters.
std::vector<unsigned char> Pascal(const std::string& name) {
  const size_t n = name.size() < size_t(kSelectionNameBytes - 1) ? name.size() : size_t(kSelectionNameBytes - 1);
  // Zero-filled to the full field, so renaming a set overwrites what remains of a longer earlier
  // name.
  std::vector<unsigned char> p(size_t(kSelectionNameBytes), 0);
  p[0] = uint8_t(n);
  std::memcpy(p.data() + 1, name.data(), n);
  return p;
}

SetList& ListOf(const std::string& name) {
  // The process's list is created empty at its first use.
  return IsInterprocessName(Pascal(name).data()) ? Shared() : ProcessLists()[CurrentProcessNumber()];
}

const unsigned char* NameOf(const SetRecord& set) { return set.data() + kSetRecordName; }

// Copied bytewise because a field's offset in the byte vector need not be aligned for T. The
// offset is not checked: the record must hold at least its head.
template <typename T>
T At(const SetRecord& set, int32_t at) {
  T v;
  std::memcpy(&v, set.data() + at, sizeof v);
  return v;
}

template <typename T>
void Put(SetRecord& set, int32_t at, T v) {
  std::memcpy(set.data() + at, &v, sizeof v);
}

template <typename T>
void Reverse(SetRecord& set, int32_t at) {
  Put<T>(set, at, ReverseBytes(At<T>(set, at)));
}

}  // namespace

bool ClientIsLocalSetName(const std::string& name) { return IsUserSetName(Pascal(name).data()); }

SetRecord NewSetRecord(const std::string& name, int16_t table, int32_t bits, int32_t savedRecord) {
  SetRecord set(size_t(kSetRecordHeadBytes), 0);
  Put<int32_t>(set, kSetRecordSavedRecord, savedRecord);
  Put<int16_t>(set, kSetRecordTable, table);
  SetRecordRename(set, name);
  // The count is still 0 from the zeroed head, so this makes the room for the bits; with none
  // asked for, the record is the head alone.
  GrowSetRecord(set, bits);
  return set;
}

int16_t SetRecordTable(const SetRecord& set) { return At<int16_t>(set, kSetRecordTable); }
int32_t SetRecordBitCount(const SetRecord& set) { return At<int32_t>(set, kSetRecordBitCount); }
int32_t SetRecordSaved(const SetRecord& set) { return At<int32_t>(set, kSetRecordSavedRecord); }
void SetRecordSetSaved(SetRecord& set, int32_t record) { Put<int32_t>(set, kSetRecordSavedRecord, record); }

void SetRecordRename(SetRecord& set, const std::string& name) {
  const std::vector<unsigned char> p = Pascal(name);
  std::memcpy(set.data() + kSetRecordName, p.data(), p.size());
}

void GrowSetRecord(SetRecord& set, int32_t bits) {
  if (bits <= SetRecordBitCount(set)) return;
  // Rounded up to whole bytes: 10 bits take (10 + 7) / 8 = 2.
  set.resize(size_t(kSetRecordHeadBytes) + size_t((bits + 7) / 8), 0);
  Put<int32_t>(set, kSetRecordBitCount, bits);
}

bool SetRecordHas(const SetRecord& set, int32_t record) {
  if (record < 0 || record >= SetRecordBitCount(set)) return false;
  // Record 10 is bit 2 of the second byte after the head: 10 / 8 = 1, 10 % 8 = 2.
  return (set[size_t(kSetRecordHeadBytes + record / 8)] >> (record % 8)) & 1;
}

void SetRecordPut(SetRecord& set, int32_t record, bool member) {
  // A record past the count is ignored, not added: the set must be grown first.
  if (record < 0 || record >= SetRecordBitCount(set)) return;
  uint8_t& byte = set[size_t(kSetRecordHeadBytes + record / 8)];
  const uint8_t bit = uint8_t(1 << (record % 8));
  byte = member ? uint8_t(byte | bit) : uint8_t(byte & ~bit);
}

int32_t SetRecordCount(const SetRecord& set) {
  int32_t n = 0;
  for (int32_t r = 0; r < SetRecordBitCount(set); ++r) n += SetRecordHas(set, r) ? 1 : 0;
  return n;
}

// Name and bits are single bytes and stay as they are. While the head is in the other order its
// bit count is meaningless here, so a received record must be swapped before IsWholeSetRecord or
// any bit function reads it.
void SwapSetRecordHead(SetRecord& set) {
  Reverse<int32_t>(set, kSetRecordSavedRecord);
  Reverse<int16_t>(set, kSetRecordTable);
  Reverse<int32_t>(set, kSetRecordBitCount);
}

bool IsWholeSetRecord(const SetRecord& set) {
  // Comes first, since the reads of the head and the subtraction below rely on it.
  if (set.size() < size_t(kSetRecordHeadBytes)) return false;
  const int32_t bits = SetRecordBitCount(set);
  // The sum is taken in 64 bits so that a count near the 32-bit limit cannot overflow. Bytes
  // beyond the needed ones are accepted.
  return bits >= 0 && set[size_t(kSetRecordName)] < kSelectionNameBytes &&
         set.size() - size_t(kSetRecordHeadBytes) >= size_t((int64_t(bits) + 7) / 8);
}

// The pointer leads into the list's vector: adding or deleting a set in that list can invalidate
// it.
SetRecord* FindLocalSet(const std::string& name) {
  const std::vector<unsigned char> p = Pascal(name);
  for (SetRecord& set : ListOf(name))
    if (CompareNames(NameOf(set), p.data()) == 0) return &set;
  return nullptr;
}

void AddLocalSet(SetRecord set) {
  // Copied out before the record is moved, as the name decides both the match and the list. A
  // replaced set keeps its place in the list.
  const std::string name(reinterpret_cast<const char*>(NameOf(set)) + 1, NameOf(set)[0]);
  if (SetRecord* old = FindLocalSet(name)) {
    *old = std::move(set);
    return;
  }
  ListOf(name).push_back(std::move(set));
}

std::vector<std::string> LocalSetNames() {
  std::vector<std::string> names;
  for (const SetList* list : {&ProcessLists()[CurrentProcessNumber()], &Shared()})
    for (const SetRecord& set : *list) names.emplace_back(reinterpret_cast<const char*>(NameOf(set)) + 1, NameOf(set)[0]);
  return names;
}

void DeleteLocalSet(const std::string& name) {
  SetList& list = ListOf(name);
  const std::vector<unsigned char> p = Pascal(name);
  for (auto it = list.begin(); it != list.end(); ++it)
    if (CompareNames(NameOf(*it), p.data()) == 0) {
      list.erase(it);
      return;
    }
}

// Shared sets stay. Lists are keyed by process number, so one left behind would be found by a
// later process given the same number.
void ForgetLocalSets(int16_t process) { ProcessLists().erase(process); }
