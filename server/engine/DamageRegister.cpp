// DamageRegister: a damaged register resource is replaced by a fresh one; a full register still
// counts the item and refreshes its date.
#include "server/engine/DamageRegister.h"

#include <cstring>
#include <ctime>

#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "server/engine/EngineCodes.h"
#include "server/engine/EngineState.h"

namespace {

constexpr int32_t kRecordCapacity = 50;
constexpr int32_t kIndexCapacity = 10;
constexpr int32_t kErrorCapacity = 10;
// Three fields in the first 12 bytes, then 256 for a text with its length byte, which fits the
// longest one of 255 characters.
constexpr int32_t kErrorSlotSize = 268;

DamageRegisterFiles& F() { return gEngineState.damageRegister; }

int32_t Get(TbHandle h, int32_t at) {
  int32_t v;
  std::memcpy(&v, *h + at, 4);
  return v;
}

void Put(TbHandle h, int32_t at, int32_t v) { std::memcpy(*h + at, &v, 4); }

// An exclusive or of the 16-bit words. The two words of the checksum field are left out, so the
// result is the same before and after it is stored.
uint16_t Checksum(TbHandle h) {
  const int32_t size = TbGetHandleSize(h);
  uint16_t sum = 0;
  for (int32_t i = 0; i + 2 <= size; i += 2) {
    uint16_t word;
    std::memcpy(&word, *h + i, 2);
    if (i == kRegisterFieldChecksum || i == kRegisterFieldChecksum + 2) continue;
    sum ^= word;
  }
  return sum;
}

void Stamp(TbHandle h) {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  const int32_t fields[6] = {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
  for (int32_t i = 0; i < 6; ++i) Put(h, kRegisterFieldYear + 4 * i, fields[i]);
  Put(h, kRegisterFieldSize, TbGetHandleSize(h));
  Put(h, kRegisterFieldChecksum, 0);
  // Must come last: the date and the size are covered by the checksum, and a later change to the
  // block would make CheckRegisterResource refuse it.
  Put(h, kRegisterFieldChecksum, Checksum(h));
}

TbHandle NewRegister(TbTypeCode type, int32_t capacity, int32_t slotSize, bool emptyIsMinusOne) {
  TbHandle h = TbNewHandleClear(kRegisterHeadSize + capacity * slotSize);
  if (!h) return nullptr;
  Put(h, kRegisterFieldVersion, kRegisterVersion);
  Put(h, kRegisterFieldType, int32_t(type));
  Put(h, kRegisterFieldCapacity, capacity);
  // All bits set reads as -1 in a 4-byte slot, so an empty slot is not mistaken for table, index
  // or record 0.
  if (emptyIsMinusOne) std::memset(*h + kRegisterHeadSize, 0xFF, size_t(capacity * slotSize));
  Stamp(h);
  return h;
}

// An update: find or make the resource, list the item unless present (every
// registration is counted, a repeated one too), stamp it and write it.
template <typename Matches, typename Fill>
void Update(TbTypeCode type, int16_t id, int32_t capacity, int32_t slotSize, bool emptyIsMinusOne, Matches matches,
            Fill fill) {
  TbHandle h = TbGet1Resource(type, id);
  if (h && !CheckRegisterResource(h, type)) {
    // Detached from the resource file first; only then is the handle an ordinary one that may be
    // disposed of.
    TbRemoveResource(h);
    TbDisposeHandle(h);
    h = nullptr;
  }
  if (!h) {
    h = NewRegister(type, capacity, slotSize, emptyIsMinusOne);
    if (!h) return;
    const unsigned char noName[1] = {0};
    TbAddResource(h, type, id, noName);
    if (TbResError() != 0) {
      TbDisposeHandle(h);
      return;
    }
  }
  const int32_t count = Get(h, kRegisterFieldCount);
  // The count can pass the capacity, the slots cannot: with capacity 10 and count 12, ten slots
  // are compared, none is filled and the count becomes 13.
  const int32_t listed = count < capacity ? count : capacity;
  bool present = false;
  for (int32_t i = 0; i < listed && !present; ++i) present = matches(*h + kRegisterHeadSize + i * slotSize);
  if (!present && count < capacity) fill(*h + kRegisterHeadSize + count * slotSize);
  Put(h, kRegisterFieldCount, count + 1);
  Stamp(h);
  // The Resource Manager writes only resources marked as changed, so the mark has to precede the
  // write.
  TbChangedResource(h);
  TbWriteResource(h);
}

}  // namespace

void SetDamageRegisterFiles(const TbFileSpec* companion, int16_t structureResourceFile) {
  F().hasCompanion = companion != nullptr;
  if (companion) F().companion = *companion;
  F().structure = structureResourceFile;
}

// Makes a resource file current for as long as the object lives: the structure's for kind 2, which
// must already be open, otherwise the companion, opened here if need be. Callers ask IsOpen before
// they touch a resource.
AUseRsrcFile::AUseRsrcFile(int16_t kind, bool create) : fKind(kind), fPrevious(TbCurResFile()) {
  if (kind == 2) {
    if (F().structure >= 0) {
      TbUseResFile(F().structure);
      fMadeCurrent = F().structure;
    }
    return;
  }
  if (!F().hasCompanion) return;
  int16_t ref = -1;
  // A file that someone else has open is only borrowed: fOpened stays false and the destructor
  // does not close it.
  if (TbFindOpenResFile(&F().companion, &ref)) {
    TbUseResFile(ref);
    fMadeCurrent = ref;
    return;
  }
  ref = TbOpenResFileSpec(&F().companion, 3);
  if (ref == -1 && create) {
    TbCreateResFileSpec(&F().companion, kProgramCreator, kDataFileType, 0);
    ref = TbOpenResFileSpec(&F().companion, 3);
  }
  if (ref != -1) {
    fMadeCurrent = ref;
    fOpened = true;
  }
}

AUseRsrcFile::~AUseRsrcFile() {
  if (fOpened) TbCloseResFile(fMadeCurrent);
  // Restored after the closing, which itself changes the current file, so later resource calls go
  // where they went before.
  if (fPrevious != -1) TbUseResFile(fPrevious);
  (void)fKind;
}

bool CheckRegisterResource(TbHandle resource, TbTypeCode type) {
  // The head must be there in full before its fields are read.
  if (!resource || !*resource || TbGetHandleSize(resource) < kRegisterHeadSize) return false;
  return uint16_t(Get(resource, kRegisterFieldChecksum)) == Checksum(resource) &&
         Get(resource, kRegisterFieldSize) == TbGetHandleSize(resource) &&
         uint32_t(Get(resource, kRegisterFieldType)) == type;
}

void RegisterDamagedRecord(int16_t table, int32_t record) {
  // Numbers of records made in a transaction are not those of stored records, so they are not
  // listed.
  if (record >= kTransactionRecordBase) return;
  AUseRsrcFile file(1, true);
  if (!file.IsOpen()) return;
  auto same = [](int32_t value) { return [value](const char* slot) {
    int32_t v;
    std::memcpy(&v, slot, 4);
    return v == value;
  }; };
  auto put = [](int32_t value) { return [value](char* slot) { std::memcpy(slot, &value, 4); }; };
  // Resource 0 has a single slot, filled with 0 the first time; after that only its count grows,
  // giving the registrations of all tables together. The next call lists the record in the table's
  // own resource, whose id is the table number.
  Update(kRegisterRecordsType, 0, 1, 4, true, same(0), put(0));
  Update(kRegisterRecordsType, table, kRecordCapacity, 4, true, same(record), put(record));
}

void RegisterDamagedIndex(int16_t index) {
  // Unlike a damaged record, a damaged index does not create the companion file; without one,
  // nothing is registered.
  AUseRsrcFile file(1, false);
  if (!file.IsOpen()) return;
  const int32_t value = index;
  Update(kRegisterIndexesType, 1, kIndexCapacity, 4, true,
         [&](const char* slot) {
           int32_t v;
           std::memcpy(&v, slot, 4);
           return v == value;
         },
         [&](char* slot) { std::memcpy(slot, &value, 4); });
}

void RegisterDataError(int32_t key, int32_t value, int16_t word, const unsigned char* text) {
  AUseRsrcFile file(2, false);
  if (!file.IsOpen()) return;
  Update(kRegisterErrorsType, 1, kErrorCapacity, kErrorSlotSize, false,
         [&](const char* slot) {
           int32_t k;
           std::memcpy(&k, slot, 4);
           // Only the key decides: a second error with the same key raises the count but keeps the
           // value, word and text of the first.
           return k == key;
         },
         [&](char* slot) {
           std::memcpy(slot, &key, 4);
           std::memcpy(slot + 4, &value, 4);
           std::memcpy(slot + 8, &word, 2);
           // Copies the length byte along with the characters, so a text of 5 takes 6 bytes.
           // Without a text the slot keeps its zeros, an empty string.
           if (text) std::memcpy(slot + 12, text, size_t(text[0]) + 1);
         });
}
