/*
 * Holds the users, groups and password hashes of the open database in memory and moves them to and
 * from the structure. Loading reads both lists and the hashes, fills in default users, turns
 * scrambled passwords into Argon2id hashes and saves if it turned one. The hashes live in a map
 * keyed by user number, apart from the records, which carry only a mark, so a password change has
 * to touch both. Hashing and verifying run off the serving thread. Failed logins are counted by
 * address in memory, and nothing here writes them to the structure.
 */
#include "server/shell/ServerUsers.h"

#include "server/shell/ServerShellState.h"
#include <argon2.h>
#include <sys/random.h>

#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <vector>

#include "app/network/PasswordScrambler.h"
#include "app/network/WireOrder.h"
#include "app/shell/VSecurityManager.h"
#include "language/core/StructureCache.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbRandom.h"
#include "platform/porting/TbTime.h"
#include "server/requests/ServingThreadWork.h"
#include "server/shell/CurrentDatabase.h"
#include "server/shell/ServerLog.h"
#include "toolbox/streams/PseudoResources.h"

namespace {

constexpr TbTypeCode kUsersType = TbFourCC("PAQ9");
constexpr TbTypeCode kHashesType = TbFourCC("PHQ9");
constexpr int32_t kOlderScrambleLimit = 32767;
// Argon2id at the least cost commonly advised for logins: 2 passes over 19 MiB.
constexpr uint32_t kHashPasses = 2;
constexpr uint32_t kHashKibibytes = 19 * 1024;
// With these sizes and costs the encoded text has 97 characters: 31 of parameters, 22 of salt, a
// separator and 43 of hash. That fits the 128-byte buffer in HashPassword and the one-byte length
// in HashesBlock, so check both when changing them.
constexpr size_t kSaltBytes = 16, kHashBytes = 32;
constexpr uint32_t kFirstFailureTicks = 6;  // 0.1 s, doubled for each failure in a row
constexpr uint32_t kMostFailureTicks = 8 * 60;

ServerUsersState& State() { return TheServerShellState().users; }

// The slow hash runs off the serving thread; what it writes is shared with that thread, so that a
// process ended while it waits leaves nothing behind for the hash to write into.
std::string HashPassword(const std::string& password) {
  auto encoded = std::make_shared<std::string>();
  const bool hashed = RunOffServingThread([password, encoded] {
    uint8_t salt[kSaltBytes];
    if (getrandom(salt, sizeof salt, 0) != ssize_t(sizeof salt)) return false;
    char text[128];
    if (argon2id_hash_encoded(kHashPasses, kHashKibibytes, 1, password.data(), password.size(), salt, sizeof salt,
                              kHashBytes, text, sizeof text) != ARGON2_OK)
      return false;
    *encoded = text;
    return true;
  });
  // An empty string means that no salt could be drawn or the hash failed; callers test for it
  // before changing anything.
  return hashed ? *encoded : std::string();
}

std::string Cut15(const std::string& text) {
  return text.size() > size_t(kMostPasswordCharacters) ? text.substr(0, size_t(kMostPasswordCharacters)) : text;
}

// Whether the structure's users resources are combined whole (newer structures) or only when small.
bool CombinedWhole() {
  TbHandle properties = GetPseudoResource(kStructurePropertiesType, 0, true);
  // The size test guards the read of the fifth byte: 15 and above means combined whole. Missing or
  // shorter properties count as an older structure.
  return properties && TbGetHandleSize(properties) > 4 && uint8_t((*properties)[4]) > 14;
}

// False alone means the resource is absent; false with damaged set means it is there but cannot be
// read. LoadServerUsers treats the two differently.
bool ReadList(int16_t id, UserList& list, bool* damaged) {
  TbHandle resource = GetPseudoResource(kUsersType, id, true);
  if (!resource) return false;
  const int32_t size = TbGetHandleSize(resource);
  const uint8_t* stored = reinterpret_cast<const uint8_t*>(*resource);
  // Worked on as a copy, because the second attempt below needs the bytes as stored.
  std::vector<uint8_t> bytes(stored, stored + size);
  // In an older structure a list of 32767 bytes is combined, while one of 32768 is read as it
  // stands.
  if (CombinedWhole() || size <= kOlderScrambleLimit) CombineWithUsersKey(bytes.data(), bytes.size());
  size_t used = 0;
  if (ReadUsersAndGroupsStream(bytes.data(), bytes.size(), false, &used, list)) return true;
  // A new structure's empty lists were written as they are.
  if (ReadUsersAndGroupsStream(stored, size_t(size), false, &used, list) && list.users.empty()) return true;
  *damaged = true;
  return false;
}

void ReadHashes(std::map<int16_t, std::string>& hashes) {
  hashes.clear();
  TbHandle resource = GetPseudoResource(kHashesType, 0, true);
  if (!resource) return;
  const uint8_t* p = reinterpret_cast<const uint8_t*>(*resource);
  const size_t size = size_t(TbGetHandleSize(resource));
  if (size < 2) return;
  const int16_t count = ReadWire<int16_t>(p, false);
  size_t at = 2;
  // The length check below keeps at from passing size, so the unsigned subtraction cannot wrap. A
  // block cut short yields the entries that are complete, and a repeated user takes the later
  // hash.
  for (int16_t i = 0; i < count && size - at >= 3; ++i) {
    const int16_t user = ReadWire<int16_t>(p + at, false);
    const uint8_t length = p[at + 2];
    at += 3;
    if (length > size - at) break;
    hashes[user] = std::string(reinterpret_cast<const char*>(p + at), length);
    at += length;
  }
}

// The layout ReadHashes expects: a two-byte count, then for each user a two-byte number, a length
// byte and the text. One user with a 97-character hash makes 2 + 3 + 97 = 102 bytes.
std::vector<uint8_t> HashesBlock(const std::map<int16_t, std::string>& hashes) {
  std::vector<uint8_t> out(2);
  WriteWire<int16_t>(out.data(), int16_t(hashes.size()), false);
  for (const auto& [user, hash] : hashes) {
    const size_t at = out.size();
    out.resize(at + 3 + hash.size());
    WriteWire<int16_t>(out.data() + at, user, false);
    out[at + 2] = uint8_t(hash.size());
    std::memcpy(out.data() + at + 3, hash.data(), hash.size());
  }
  return out;
}

// The records of the list, each user identified as the list numbers them.
template <typename Visit>
void ForEachUser(UsersAndGroups& lists, Visit visit) {
  for (size_t i = 0; i < lists.designer.users.size(); ++i) visit(int16_t(i + 1), lists.designer.users[i]);
  // Designer users count up from 1 and Administrator users down from -11, so the second
  // Administrator user is -12. The hashes are stored under these numbers, so a record's place in
  // its list must not shift.
  for (size_t i = 0; i < lists.administrator.users.size(); ++i) visit(int16_t(-11 - int16_t(i)), lists.administrator.users[i]);
}

// A password field that is not the mark of a hash is a scrambled password of an older structure.
bool UpgradeScrambledPasswords(UsersAndGroups& lists, std::map<int16_t, std::string>& hashes) {
  bool upgraded = false;
  ForEachUser(lists, [&](int16_t user, UserRecord& record) {
    if (!record.HasPassword()) {
      hashes.erase(user);
      return;
    }
    // A hash stands only while the field carries the mark; beside any other content it is replaced
    // by one made from that field.
    if (hashes.count(user) && std::memcmp(record.password, kHasPasswordMark, sizeof kHasPasswordMark) == 0) return;
    const std::string scrambled(reinterpret_cast<const char*>(record.password + 1), record.password[0]);
    const std::string hash = HashPassword(ScrambledText(scrambled));
    // The record keeps its scrambled password when hashing fails, so the next load tries again.
    if (hash.empty()) return;
    hashes[user] = hash;
    std::memcpy(record.password, kHasPasswordMark, sizeof kHasPasswordMark);
    upgraded = true;
  });
  return upgraded;
}

std::vector<uint8_t> StoredStream(const UserList& list) {
  // The noise goes into a copy; the lists in memory stay as they are.
  UserList copy = list;
  for (UserRecord& user : copy.users) {
    // The unused bytes of the startup method's first 16 carry noise, so equal records differ.
    for (int i = user.startupMethod[0] + 1; i < 16; ++i) user.startupMethod[i] = uint8_t(TbRandom());
  }
  std::vector<uint8_t> bytes;
  WriteUsersAndGroupsStream(copy, false, false, bytes);
  // The stream writer clears what follows the method's name; the stored form keeps the noise.
  const size_t first = 6;
  // Puts the noise back at its place in the stream: records start at byte 6 and the startup method
  // at byte 52 of each. For the second record and i = 7 that is 6 + kUserRecordBytes + 52 + 7. A
  // change of the stream's layout must be followed here, and this must come before the combining.
  for (size_t u = 0; u < copy.users.size(); ++u) {
    const UserRecord& user = copy.users[u];
    for (int i = user.startupMethod[0] + 1; i < 16; ++i)
      bytes[first + u * kUserRecordBytes + 52 + size_t(i)] = user.startupMethod[i];
  }
  CombineWithUsersKey(bytes.data(), bytes.size());
  return bytes;
}

}  // namespace

// Reads from whichever resource file is current, so the caller must have made the structure
// current; SaveUsersAndGroups switches by itself.
bool LoadServerUsers() {
  VSecurityManager::ReleaseTokens();
  UsersAndGroups& lists = CurrentUsersAndGroups();
  lists = UsersAndGroups{};
  bool damaged = false;
  const bool designers = ReadList(0, lists.designer, &damaged);
  if (!damaged) ReadList(1, lists.administrator, &damaged);
  if (damaged) {
    LogServerLine("the structure's users and groups are damaged: only the default users are kept");
    // Damage in either list empties both, so a half-read list is never kept.
    lists = UsersAndGroups{};
  }
  ServerUsersState& state = State();
  // Only an absent Designer's list asks for the check; a damaged one does not.
  state.passwordResourceCheck = !designers && !damaged;
  ReadHashes(state.hashes);
  EnsureDefaultUsers(lists);
  NoteUsersChanged();
  // The hashes and the default users must be in place by now, since the upgrade walks the records
  // and consults the map. A failed save does not alter the result, which tells only of damage.
  if (UpgradeScrambledPasswords(lists, state.hashes)) SaveUsersAndGroups();
  return !damaged;
}

bool SaveUsersAndGroups() {
  if (gDatabase.structureRef <= 0) return false;
  const int16_t current = CurPseudoResFile();
  UsePseudoResFile(gDatabase.structureRef);
  const UsersAndGroups& lists = CurrentUsersAndGroups();
  const std::vector<uint8_t> designer = StoredStream(lists.designer);
  const std::vector<uint8_t> administrator = StoredStream(lists.administrator);
  const std::vector<uint8_t> hashes = HashesBlock(State().hashes);
  // The hashes first: a structure cut after them still has every password it had.
  bool written = WriteNewPseudoResource(hashes.data(), int32_t(hashes.size()), kHashesType, 0, 0) &&
                 WriteNewPseudoResource(designer.data(), int32_t(designer.size()), kUsersType, 0, 0) &&
                 WriteNewPseudoResource(administrator.data(), int32_t(administrator.size()), kUsersType, 1, 0);
  // The update stands first in the expression so that it runs even when a write above failed.
  written = UpdatePseudoResFile(gDatabase.structureRef) && written;
  UsePseudoResFile(current);
  if (!written) LogServerLine("the users and groups could not be written into the structure");
  return written;
}

bool PasswordResourceCheckAsked() { return State().passwordResourceCheck; }

void CheckPasswordResource() {
  // With no structure open the request stays pending, and the main loop asks again at its next
  // turn.
  if (gDatabase.structureRef <= 0) return;
  const int16_t current = CurPseudoResFile();
  UsePseudoResFile(gDatabase.structureRef);
  const bool missing = GetPseudoResource(kUsersType, 0, true) == nullptr;
  UsePseudoResFile(current);
  // Asked once: a write that fails is logged by the saver, and the next change of the users saves them.
  State().passwordResourceCheck = false;
  if (missing) SaveUsersAndGroups();
}

bool CheckUserPassword(int16_t user, const std::string& password) {
  const UserRecord* record = GetUserRecord(CurrentUsersAndGroups(), user);
  if (!record || record->Deleted()) return false;
  const auto found = State().hashes.find(user);
  // Without a hash only an empty password passes, and only if the record has no mark; a marked
  // record whose hash is missing refuses every password.
  if (found == State().hashes.end()) return !record->HasPassword() && password.empty();
  const std::string typed = Cut15(password);
  // Copied out of the map, so the work off the serving thread does not depend on the iterator.
  const std::string hash = found->second;
  return RunOffServingThread(
      [hash, typed] { return argon2id_verify(hash.c_str(), typed.data(), typed.size()) == ARGON2_OK; });
}

bool SetUserPassword(int16_t user, const std::string& password) {
  // Refused rather than cut, so the caller learns that the password was not taken.
  if (password.size() > size_t(kMostPasswordCharacters)) return false;
  UserRecord* record = GetUserRecordToChange(CurrentUsersAndGroups(), user);
  if (!record || record->Deleted()) return false;
  if (password.empty()) {
    State().hashes.erase(user);
    std::memset(record->password, 0, sizeof record->password);
  } else {
    const std::string hash = HashPassword(password);
    // Nothing has been changed yet, so the former password still holds.
    if (hash.empty()) return false;
    State().hashes[user] = hash;
    std::memcpy(record->password, kHasPasswordMark, sizeof kHasPasswordMark);
  }
  NoteUsersChanged();
  // When the save fails the new password is nonetheless in force in memory.
  return SaveUsersAndGroups();
}

void RecordLogin(int16_t user) {
  UserRecord* record = GetUserRecordToChange(CurrentUsersAndGroups(), user);
  if (!record) return;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  record->logins = int16_t(record->logins + 1);
  // The C library counts months from 0 and years from 1900: tm_mon 2 and tm_year 124 are stored as
  // 3 and 2024.
  record->lastLogin[0] = int16_t(local.tm_mday);
  record->lastLogin[1] = int16_t(local.tm_mon + 1);
  record->lastLogin[2] = int16_t(local.tm_year + 1900);
}

void NoteUsersChanged() {
  UsersAndGroups& lists = CurrentUsersAndGroups();
  uint32_t stamp = 0;
  // The stamp is never 0 and always differs from the one before. If no random bytes come, the old
  // stamp plus one serves, and a wrap to 0 goes round again.
  while (stamp == 0 || stamp == lists.stamp) {
    if (getrandom(&stamp, sizeof stamp, 0) != ssize_t(sizeof stamp)) stamp = lists.stamp + 1;
  }
  lists.stamp = stamp;
}

uint32_t FailedLoginDelayTicks(uint32_t address) {
  const auto found = State().failures.find(address);
  if (found == State().failures.end() || found->second.count == 0) return 0;
  // One failure costs 6 ticks, two 12, three 24; from the seventh on it stays at 6 << 6 = 384
  // ticks, or 6.4 s. Limiting the shift keeps a long count from overflowing.
  const int32_t shift = found->second.count - 1 > 6 ? 6 : found->second.count - 1;
  const uint32_t ticks = kFirstFailureTicks << shift;
  return ticks > kMostFailureTicks ? kMostFailureTicks : ticks;
}

void NoteLoginResult(uint32_t address, bool accepted) {
  if (accepted) {
    State().failures.erase(address);
    return;
  }
  // Many addresses at once are forgotten together rather than held without bound.
  if (State().failures.size() >= 10000) State().failures.clear();
  // Taken after the clearing above, so the reference stays valid; a new address starts at 0 and
  // becomes 1 below.
  ServerUsersState::Failures& f = State().failures[address];
  if (f.count < 1000) ++f.count;
}
