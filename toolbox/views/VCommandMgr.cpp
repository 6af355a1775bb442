// VCommandMgr: 'XCOM' resources come from panels and plug-ins, so their counts are bounded by the
// data and their numbers by kHighestCommandNumber before they size anything.
#include "toolbox/views/VCommandMgr.h"

#include <cstdlib>
#include <cstring>

#include "toolbox/streams/VResourceFile.h"
#include "toolbox/values/VArrayListOf.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/views/VCommand.h"

namespace {

constexpr TbTypeCode kTypeCommands = TbFourCC("XCOM");
constexpr int32_t kEntrySize = 36;
constexpr int32_t kNameSize = 32;
// Spare slots made with each growth, so that a list of rising numbers does not resize the block at
// every entry. Load trims them at the end.
constexpr int32_t kReserveAhead = 100;

// A resource of the file, locked for the time of its reading and released after.
class LockedResource {
 public:
  LockedResource(VResourceFile& file, TbHandle handle) : fFile(file), fHandle(handle) {
    if (!fHandle) return;
    fData = static_cast<const uint8_t*>(fFile.LockResourceData(fHandle));
    // Data that cannot be locked gets size 0, which EntryCount reads as an empty list.
    fSize = fData ? fFile.GetResourceSize(fHandle) : 0;
  }
  ~LockedResource() {
    if (!fHandle) return;
    fFile.UnlockResourceData(fHandle);
    fFile.ReleaseResourceHandle(fHandle);
  }
  // A copy would unlock and release the same handle a second time.
  LockedResource(const LockedResource&) = delete;
  LockedResource& operator=(const LockedResource&) = delete;
  const uint8_t* Data() const { return fData; }
  int32_t Size() const { return fSize; }

 private:
  VResourceFile& fFile;
  TbHandle fHandle;
  const uint8_t* fData = nullptr;
  int32_t fSize = 0;
};

// The stored count is trusted only as far as whole entries fit. A resource of 74 bytes has room
// for (74 - 2) / 36 = 2, so a stored count of 5 becomes 2 and a negative one 0.
int32_t EntryCount(const uint8_t* data, int32_t size) {
  if (!data || size < 2) return 0;
  int16_t count = 0;
  std::memcpy(&count, data, 2);
  const int32_t room = (size - 2) / kEntrySize;
  return count < 0 ? 0 : (count < room ? count : room);
}

// The entry's name as stored: a length byte, cut to the 31 characters of its field.
void EntryName(const uint8_t* entry, unsigned char* name) {
  // The length byte follows the 4-byte number. A stored length of 40 becomes 31, which with the
  // length byte just fills the 32-byte buffer of the caller.
  const uint8_t length = entry[4] < kNameSize ? entry[4] : kNameSize - 1;
  name[0] = length;
  std::memcpy(name + 1, entry + 5, length);
}

}  // namespace

VCommandMgr::VCommandMgr(VResourceFile* file, int16_t number) {
  if (file) Load(*file, number);
}

VCommandMgr::~VCommandMgr() { Clear(); }

// The block reference points to the block's address, which is read afresh at each call. Do not
// keep a slot pointer across Reserve, which can resize the block.
VCommand** VCommandMgr::Slots() const {
  return fBlock ? reinterpret_cast<VCommand**>(*static_cast<char**>(fBlock)) : nullptr;
}

int32_t VCommandMgr::Capacity() const {
  return fBlock ? gDefaultMemoryMgr->GetBlockSize(fBlock) / int32_t(sizeof(VCommand*)) : 0;
}

// Both bounds matter: a load that runs out of memory can leave the count above the capacity. While
// Load runs the count is still 0, so this answers null for commands already made.
VCommand* VCommandMgr::GetCommand(int32_t number) const {
  if (number < 1 || number > fCount || number > Capacity()) return nullptr;
  return Slots()[number - 1];
}

bool VCommandMgr::Reserve(int32_t count) {
  if (count <= Capacity()) return true;
  const int32_t old = Capacity();
  if (!fBlock) fBlock = gDefaultMemoryMgr->NewEmptyBlock();
  if (!fBlock || !gDefaultMemoryMgr->SetBlockSize(fBlock, count * int32_t(sizeof(VCommand*)))) return false;
  VCommand** slots = Slots();
  // New slots must be null, because AddCommand and Clear delete whatever a slot holds.
  for (int32_t i = old; i < count; ++i) slots[i] = nullptr;
  return true;
}

VCommand* VCommandMgr::MakeCommand(int32_t number, const VString& text) {
  if (number < 1 || GetCommand(number) || !Reserve(number)) return nullptr;
  VCommand* command = new VCommand(number, text, false);
  Slots()[number - 1] = command;
  // Numbers passed over stay as null slots: with a count of 7, making command 10 gives a count of
  // 10 and leaves 8 and 9 empty.
  if (number > fCount) fCount = number;
  return command;
}

// The count does not shrink, and the freed number can be given to MakeCommand again.
void VCommandMgr::DeleteCommand(int32_t number) {
  if (number < 1 || number > fCount || number > Capacity()) return;
  VCommand*& slot = Slots()[number - 1];
  delete slot;
  slot = nullptr;
}

void VCommandMgr::Clear() {
  // The order of deletion does not matter between a group and its members, since the destructor of
  // either unlinks it from the other.
  for (int32_t i = 0; i < Capacity(); ++i) delete Slots()[i];
  if (fBlock) gDefaultMemoryMgr->DisposeBlock(fBlock);
  fBlock = nullptr;
  fCount = 0;
}

// The number must be at least 1, which LoadEntries ensures. Number 5 makes room for 105 slots. A
// number met again replaces the earlier command, and false means only that memory ran out.
bool VCommandMgr::AddCommand(int32_t number, const VString& name, bool isGroup, VCommand* group,
                             int32_t* highest) {
  if (number > *highest) *highest = number;
  if (!Reserve(number + kReserveAhead)) return false;
  VCommand*& slot = Slots()[number - 1];
  // A group listing its own number keeps the group: a member cannot replace what it joins.
  if (slot && slot == group) return true;
  delete slot;
  slot = new VCommand(number, name, isGroup);
  if (slot && group) {
    slot->SetGroupCommand(group);
    group->AddMember(slot);
  }
  return true;
}

// Recursion goes one level deep: only an entry read without a group can become a group. A negative
// number inside a member list makes a plain command of its absolute value.
bool VCommandMgr::LoadEntries(VResourceFile& file, TbHandle list, const uint8_t* data, int32_t size,
                              VCommand* group, int32_t* highest) {
  const int32_t count = EntryCount(data, size);
  for (int32_t i = 0; i < count; ++i) {
    const uint8_t* entry = data + 2 + i * kEntrySize;
    int32_t number = 0;
    std::memcpy(&number, entry, 4);
    // Widened to 64 bits first, as the lowest 32-bit number has no positive counterpart in 32
    // bits. The limit below then refuses it.
    const int64_t absolute = std::llabs(int64_t(number));
    if (absolute == 0 || absolute > kHighestCommandNumber) continue;
    unsigned char rawName[kNameSize];
    EntryName(entry, rawName);
    VStr<255> text;
    text.FromPString(rawName, file.UsesAnsiText() ? kCharSetAnsi : kCharSetMac);
    VStr<255> name;
    // The command takes the resolved name, while the member list is looked up further down by the
    // raw name as stored.
    file.GetStringReference(name, text);
    const bool isGroup = !group && number < 0;
    if (!AddCommand(int32_t(absolute), name, isGroup, group, highest)) return false;
    if (!isGroup) continue;
    // Read from the slots, because GetCommand answers null until Load has set the count.
    VCommand* made = Slots()[absolute - 1];
    bool owned = false;
    TbHandle named = file.GetNamedResource(kTypeCommands, rawName, &owned);
    // A group whose member list is the list being read: releasing it would free what is read.
    if (named == list) continue;
    // The lock must last through the nested call, which reads straight from the resource's data.
    LockedResource members(file, named);
    if (made && !LoadEntries(file, named, members.Data(), members.Size(), made, highest)) return false;
  }
  return true;
}

void VCommandMgr::Load(VResourceFile& file, int16_t number) {
  // The old commands go before the resource is sought, so a missing one leaves the manager empty.
  Clear();
  bool owned = false;
  TbHandle handle = file.GetResource(kTypeCommands, number, &owned);
  if (!handle) return;
  LockedResource resource(file, handle);
  int32_t highest = 0;
  LoadEntries(file, handle, resource.Data(), resource.Size(), nullptr, &highest);
  // Drops the spare slots. No command lies beyond the highest number, so none is lost with them.
  if (fBlock && highest < Capacity()) gDefaultMemoryMgr->SetBlockSize(fBlock, highest * int32_t(sizeof(VCommand*)));
  fCount = highest;
}

// Command n gives bit n - 1: with only 1 and 5 enabled the answer is 1 + 16 = 17. A missing
// command counts as disabled.
int32_t VCommandMgr::GetEditStates() const {
  int32_t bits = 0;
  for (int32_t n = kFirstEditCommand; n <= kLastEditCommand; ++n)
    if (IsEditCommandEnabled(n)) bits |= 1 << (n - 1);
  return bits;
}

bool VCommandMgr::IsEditCommandEnabled(int32_t number) const {
  const VCommand* command = GetCommand(number);
  return command && command->IsEnabled();
}

bool VCommandMgr::SetEditStates(int32_t bits, const VString& undoText, const VString& redoText, int16_t mode) {
  const int32_t current = GetEditStates();
  // The names are set before the test for unchanged bits, so they are updated even when the answer
  // is false.
  if (VCommand* undo = GetCommand(1)) undo->SetName(undoText, mode);
  if (VCommand* redo = GetCommand(2)) redo->SetName(redoText, mode);
  if (mode == 0 && current == bits) return false;
  for (int32_t n = kFirstEditCommand; n <= kLastEditCommand; ++n)
    if (VCommand* command = GetCommand(n)) command->SetEnabled((bits & (1 << (n - 1))) != 0, mode);
  return true;
}
