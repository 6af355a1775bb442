// VEngine: the server's backup freeze, its journal and the record images the journal holds (the
// client's entry has none of the freeze and journal selectors: each answers -1 there and the
// operation its neutral result); and the design environment's alert of an object in use and its
// picture editor, which only the client has.
#include <cstring>

#include "platform/porting/TbMemory.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/ValuesState.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/values/VString.h"

namespace {

// The journal record is copied as exactly this many bytes, and a shorter handle is refused.
constexpr int32_t kJournalRecordBytes = 36;
// Returned by LogJournalAction when the data is unusable or cannot be copied; no engine call is
// made then.
constexpr int16_t kJournalNoMemory = 100;
constexpr int16_t kSameJournalAction = -1;
constexpr int32_t kFieldTypeUnknown = 5;
constexpr size_t kDescriptionBytes = 24;
constexpr size_t kDescriptionKindAt = 8, kDescriptionUnusedAt = 11;

// The block is passed and returned by value, so the answers are only in the returned copy. A
// caller that needs them must assign the result.
EngineBlock Call(int16_t selector, EngineBlock block = {}) {
  VEngine::GetCallBack()(int16_t(-selector), &block);
  return block;
}

// The mark tells the two kinds of freeze apart. EndFreeze must be given the same one, which is why
// the public methods come in matching pairs.
int16_t BeginFreeze(int32_t mark) {
  EngineBlock block;
  block.first = mark;
  return Call(kSelBeginBackupFreeze, block).error;
}

void EndFreeze(int32_t mark) {
  EngineBlock block;
  block.first = mark;
  Call(kSelEndBackupFreeze, block);
}

// Opening and creating a journal differ only in the selector. The name is cut at 255 characters,
// and the engine's error is not passed on.
void JournalByName(int16_t selector, const VString& name) {
  EngineBlock block;
  name.ToPString(block.text, 255, kCharSetMac);
  block.first = -1;
  Call(selector, block);
}

// Byte 11 of a description is not part of it.
bool SameDescription(const uint8_t* a, const uint8_t* b) {
  // Two runs are compared, bytes 4 to 10 and bytes 12 to 23. The first four bytes are left out as
  // well, so descriptions that differ only there count as the same action.
  return std::memcmp(a + 4, b + 4, kDescriptionUnusedAt - 4) == 0 &&
         std::memcmp(a + kDescriptionUnusedAt + 1, b + kDescriptionUnusedAt + 1, kDescriptionBytes - 12) == 0;
}

// The record image's block: the context, the number and a copy of the data; false when no copy
// could be had.
bool ImageBlock(EngineBlock& block, const void* context, int32_t number, const void* data, int32_t size) {
  // A negative size, or a size without data, is refused before anything is allocated. Size 0 is
  // allowed and gives an empty handle.
  if (size < 0 || (size > 0 && !data)) return false;
  TbHandle copy = TbNewHandle(size);
  if (!copy) return false;
  if (size > 0) std::memcpy(*copy, data, size_t(size));
  // From here the block owns the copy, and whoever called must pass the block to DisposeImage
  // after the engine call.
  block.handle = reinterpret_cast<intptr_t>(copy);
  block.first = reinterpret_cast<intptr_t>(context);
  block.second = number;
  return true;
}

void DisposeImage(EngineBlock& block) {
  if (auto copy = reinterpret_cast<TbHandle>(block.handle)) TbDisposeHandle(copy);
  // Cleared so that a second call on the same block does nothing.
  block.handle = 0;
}

// The text at 310; a text or picture field comes whole as a copy at 394, which is the caller's.
void ImageText(const void* context, int32_t number, const void* data, int32_t size, VString& value) {
  EngineBlock block;
  // When no copy can be made the value is left as it was. RecordImageTextCleared exists for
  // callers who want it empty in that case.
  if (!ImageBlock(block, context, number, data, size)) return;
  block = Call(kSelGetRecordBlockSubFieldText, block);
  // Only the input copy is freed here; the answer lies in the value handle and is still needed
  // below.
  DisposeImage(block);
  auto whole = reinterpret_cast<TbHandle>(block.valueHandle);
  if (block.error == 0) {
    if (whole && *whole && block.seventh > 0) {
      // The stated length is limited to what the handle holds: 200 stated with 120 held appends
      // 120 bytes.
      const int32_t length = std::min<int32_t>(block.seventh, TbGetHandleSize(whole));
      value.Clear();
      value.AppendBytes(*whole, length, kCharSetMac);
    } else {
      value.FromPString(block.secondText, kCharSetMac);
    }
  }
  // Outside the error check, because a handle that came back must be freed even if its text is not
  // used.
  if (whole) TbDisposeHandle(whole);
}

}  // namespace

int16_t VEngine::BeginBackupFreeze() { return BeginFreeze(kBackupFreezeMark); }
int16_t VEngine::BeginBackupFreezeAlternate() { return BeginFreeze(kBackupFreezeAlternateMark); }
void VEngine::EndBackupFreeze() { EndFreeze(kBackupFreezeMark); }
void VEngine::EndBackupFreezeAlternate() { EndFreeze(kBackupFreezeAlternateMark); }

void VEngine::GetJournalRecord(void* destination) {
  const EngineBlock block = Call(kSelGetJournal);
  auto record = reinterpret_cast<TbHandle>(block.handle);
  // The destination is written only if everything is in order; otherwise it keeps its old bytes,
  // and the caller gets no sign of it.
  if (!destination || block.error != 0 || !record || !*record) return;
  if (TbGetHandleSize(record) < kJournalRecordBytes) return;
  std::memcpy(destination, *record, kJournalRecordBytes);
}

void VEngine::GetJournalName(VString& name) {
  const EngineBlock block = Call(kSelGetJournal);
  if (block.error == 0) name.FromPString(block.text, kCharSetMac);
  else name.Clear();
}

void VEngine::OpenJournalNamed(const VString& name) { JournalByName(kSelOpenJournalNamed, name); }
void VEngine::CreateJournalNamed(const VString& name) { JournalByName(kSelCreateJournalNamed, name); }

// Writes one action to the journal unless it repeats the one before it, which is recognised from
// the description kept in the current call state. Returns -1 for a repeat, 100 when the data
// cannot be copied, and otherwise the engine's error.
int16_t VEngine::LogJournalAction(const uint8_t description[24], const void* data, int32_t size) {
  ValuesCallState& calls = CurrentValuesState().calls;
  // The flag guards the first call, when no description has been stored to compare with. Only the
  // latest one is kept, so A, B, A counts as three different actions.
  if (calls.journalActionKept && SameDescription(description, calls.lastJournalAction)) return kSameJournalAction;
  std::memcpy(calls.lastJournalAction, description, kDescriptionBytes);
  calls.journalActionKept = true;
  EngineBlock block;
  const uint8_t kind = description[kDescriptionKindAt];
  // Only kinds 1 and 3 carry record data; for other kinds the data and size arguments are ignored.
  if (kind == 1 || kind == 3) {
    if (size < 0 || (size > 0 && !data)) return kJournalNoMemory;
    TbHandle copy = TbNewHandle(size);
    if (!copy) return kJournalNoMemory;
    if (size > 0) std::memcpy(*copy, data, size_t(size));
    block.handle = reinterpret_cast<intptr_t>(copy);
  }
  // The description is passed by address, not copied, so it must stay valid until the call
  // returns.
  block.first = reinterpret_cast<intptr_t>(description);
  block = Call(kSelLogJournalAction, block);
  // The journal takes the copy; an engine without one leaves it to us.
  if (block.error == kEngineNotAvailable) DisposeImage(block);
  return block.error;
}

void VEngine::JournalNotice107() { Call(kSelJournalNotice107); }
void VEngine::JournalNotice108() { Call(kSelJournalNotice108); }

int32_t VEngine::EvaluateRecordImage(const void* context, int32_t number, const void* data, int32_t size) {
  EngineBlock block;
  if (!ImageBlock(block, context, number, data, size)) return 0;
  // Set before the call so that an engine which leaves the word alone answers 5. Failing to copy
  // the data is different and gives 0.
  block.third = kFieldTypeUnknown;
  block = Call(kSelGetRecordBlockFieldType, block);
  DisposeImage(block);
  return int32_t(block.third);
}

void VEngine::RecordImageText(const void* context, int32_t number, const void* data, int32_t size, VString& value) {
  ImageText(context, number, data, size, value);
}

void VEngine::RecordImageTextCleared(const void* context, int32_t number, const void* data, int32_t size,
                                     VString& value) {
  // Emptied first, so a failure leaves an empty value instead of the caller's old text.
  value.Clear();
  ImageText(context, number, data, size, value);
}

void VEngine::AlertObjectInUse(uint32_t kind, int16_t number, const VString& name) {
  EngineBlock block;
  block.first = intptr_t(kind);
  block.second = number;
  name.ToPString(block.text, 255, kCharSetMac);
  Call(kSelAlertObjectAlreadyEdited, block);
}

TbHandle VEngine::OpenPictureEditor(TbHandle picture, int32_t option, const VString& title) {
  EngineBlock block;
  block.handle = reinterpret_cast<intptr_t>(picture);
  block.fourth = option;
  title.ToPString(block.text, 255, kCharSetMac);
  // The answer replaces the block, so the first word read below is the engine's. The picture given
  // in is not disposed here.
  block = Call(kSelOpenPictureEditor, block);
  return block.error == 0 ? reinterpret_cast<TbHandle>(block.first) : nullptr;
}
