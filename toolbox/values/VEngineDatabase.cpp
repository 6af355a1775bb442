// VEngineDatabase: the bridge's questions about the structure, the records and selections of the
// current process and the fields of its current records, and its process operations, each one
// call of the entry.
#include <cstring>

#include "platform/porting/TbMemory.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/PictureValueServices.h"
#include "toolbox/values/VBlob.h"
#include "toolbox/values/VBoolean.h"
#include "toolbox/values/VDate.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/values/VHour.h"
#include "toolbox/values/VLong.h"
#include "toolbox/values/VReal.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/values/VText.h"
#include "toolbox/values/VWord.h"
#include "toolbox/values/ValueCodes.h"

namespace {

// The field types of the field-value area.
enum : uint8_t {
  // These codes are compared with the low byte of a block's first word when a value is read, and
  // with GetFieldType's answer when one is written.
  kAlpha = 0,
  kReal = 1,
  kText = 2,
  kPicture = 3,
  kDate = 4,
  kBoolean = 6,
  kInteger = 8,
  kLong = 9,
  kTime = 11,
  kFixedAlpha = 24,
  kBlob = 30,
};

// Bit 8 (256) of the properties' fourth word; when it is set the field is hidden.
constexpr uint16_t kInvisibleAttribute = 1 << 8;
constexpr int32_t kAlphaCharacters = 80;
constexpr int32_t kPictureTail = 6;  // the zero bytes that end a picture field's handle

// Asks one question about a table or field. The selector goes to the entry negated, and the block
// comes back by value, so callers read both the answers and the error from their own copy. The
// first word is zeroed beforehand, which lets the counting methods read it without looking at the
// error.
EngineBlock Call(int16_t selector, int16_t table, int16_t field, bool userNumbers) {
  EngineBlock block;
  block.table = table;
  block.field = field;
  block.fourth = userNumbers ? kUserStructure : 0;
  block.first = 0;
  VEngine::GetCallBack()(int16_t(-selector), &block);
  return block;
}

EngineBlock Call(int16_t selector, int16_t table) {
  EngineBlock block;
  block.table = table;
  VEngine::GetCallBack()(int16_t(-selector), &block);
  return block;
}

// Process operations use the first two words as arguments, and may find their answers written over
// them.
EngineBlock CallProcess(int16_t selector, intptr_t first, intptr_t second = 0) {
  EngineBlock block;
  block.first = first;
  block.second = second;
  VEngine::GetCallBack()(int16_t(-selector), &block);
  return block;
}

// A failed question yields an empty name, so the caller never keeps the text it had before the
// call.
void TakeName(VString& name, const EngineBlock& block) {
  if (block.error == 0) name.FromPString(block.text, kCharSetMac);
  else name.FromCString("", kCharSetMac);
}

TbHandle HandleOf(intptr_t word) { return reinterpret_cast<TbHandle>(word); }

}  // namespace

int16_t VEngine::CountTables(bool userNumbers) { return int16_t(Call(kSelCountTables, 0, 0, userNumbers).first); }

int16_t VEngine::CountFields(int16_t table, bool userNumbers) {
  return int16_t(Call(kSelCountFields, table, 0, userNumbers).first);
}

void VEngine::GetTableName(VString& name, int16_t table, bool userNumbers) {
  TakeName(name, Call(kSelGetTableProperties, table, 0, userNumbers));
}

bool VEngine::IsTableVisible(int16_t table, bool userNumbers) {
  // The table properties answer visibility in the third word; an error counts as not visible.
  const EngineBlock block = Call(kSelGetTableProperties, table, 0, userNumbers);
  return block.error == 0 && block.third != 0;
}

void VEngine::GetFieldName(VString& name, int16_t table, int16_t field, bool userNumbers) {
  TakeName(name, Call(kSelGetFieldProperties, table, field, userNumbers));
}

int16_t VEngine::GetFieldType(int16_t table, int16_t field, bool userNumbers) {
  const EngineBlock block = Call(kSelGetFieldProperties, table, field, userNumbers);
  // The failure value is -1 because 0 is a valid type, the one for alpha fields.
  return block.error == 0 ? int16_t(block.first) : int16_t(-1);
}

bool VEngine::IsFieldIndexed(int16_t table, int16_t field, bool userNumbers) {
  const EngineBlock block = Call(kSelGetFieldProperties, table, field, userNumbers);
  return block.error == 0 && block.third != 0;
}

bool VEngine::IsFieldVisible(int16_t table, int16_t field, bool userNumbers) {
  const EngineBlock block = Call(kSelGetFieldProperties, table, field, userNumbers);
  // The flag marks hidden fields, so visible means the bit is clear. A fourth word of 256 gives
  // false and one of 0 gives true, while an error also gives false.
  return block.error == 0 && (uint16_t(block.fourth) & kInvisibleAttribute) == 0;
}

void VEngine::GetFieldRelation(int16_t table, int16_t field, bool userNumbers, int16_t* relatedTable,
                               int16_t* relatedField, int32_t* attributes) {
  // The three outputs are written in either case: with the answer on success, with zeros on error.
  const EngineBlock block = Call(kSelGetFieldRelation, table, field, userNumbers);
  const bool ok = block.error == 0;
  *relatedTable = ok ? int16_t(block.first) : int16_t(0);
  *relatedField = ok ? int16_t(block.second) : int16_t(0);
  *attributes = ok ? int32_t(block.fourth) : 0;
}

// Lets the engine parse a name such as [Table]Field into its two numbers. Both outputs become 0
// when it cannot, and no more than 80 characters of the name are passed.
void VEngine::FindFieldByName(const VString& name, bool userNumbers, int16_t* table, int16_t* field) {
  EngineBlock block;
  name.ToPString(block.text, kAlphaCharacters, kCharSetMac);
  block.fourth = userNumbers ? kUserStructure : 0;
  GetCallBack()(int16_t(-kSelParseFieldName), &block);
  const bool ok = block.error == 0;
  *table = ok ? block.table : int16_t(0);
  *field = ok ? block.field : int16_t(0);
}

bool VEngine::GetQualifiedFieldName(VString& name, int16_t table, int16_t field) {
  // Cleared before the questions are asked, so a false return leaves an empty name rather than an
  // old one.
  name.Clear();
  // Both numbers are taken as user numbers here; unlike its neighbours, this method offers no
  // choice.
  const EngineBlock tableBlock = Call(kSelGetTableProperties, table, 0, true);
  const EngineBlock fieldBlock = Call(kSelGetFieldProperties, table, field, true);
  if (tableBlock.error != 0 || fieldBlock.error != 0) return false;
  name.FromCString("[", kCharSetMac);
  name.AppendPString(tableBlock.text, kCharSetMac);
  name.AppendCString("]", kCharSetMac);
  name.AppendPString(fieldBlock.text, kCharSetMac);
  return true;
}

// Wraps the name in brackets and lets the field parser resolve it: Invoices is sent as [Invoices].
// The field number that comes back is ignored, and 0 means no such table.
int16_t VEngine::FindTableByName(const VString& name, bool userNumbers) {
  VStr<255> combined;
  combined.FromCString("[", kCharSetMac);
  combined.AppendString(name);
  combined.AppendCString("]", kCharSetMac);
  int16_t table = 0, field = 0;
  FindFieldByName(combined, userNumbers, &table, &field);
  return table;
}

void VEngine::ReloadRecord(int16_t table) { Call(kSelCreateRecord, table); }
void VEngine::SaveRecord(int16_t table) { Call(kSelSaveRecord, table); }

void VEngine::NextRecord(int16_t table, bool lock, bool readOnly) {
  EngineBlock block;
  block.table = table;
  block.flag = lock ? 1 : 0;
  block.secondFlag = readOnly ? 1 : 0;
  GetCallBack()(int16_t(-kSelNextRecord), &block);
}

void VEngine::PreviousRecord(int16_t table, bool lock, bool readOnly) {
  EngineBlock block;
  block.table = table;
  block.flag = lock ? 1 : 0;
  block.secondFlag = readOnly ? 1 : 0;
  GetCallBack()(int16_t(-kSelPreviousRecord), &block);
}

int16_t VEngine::GotoSelectedRecord(int16_t table, int32_t position, bool lock, bool readOnly) {
  EngineBlock block;
  block.table = table;
  // Callers count positions from 1 and the engine from 0, so position 1 is sent as 0.
  // GetSelectedRecordPosition makes the opposite step.
  block.record = position - 1;
  block.flag = lock ? 1 : 0;
  block.secondFlag = readOnly ? 1 : 0;
  GetCallBack()(int16_t(-kSelGotoSelectedRecord), &block);
  return block.error;
}

int32_t VEngine::RecordsInSelection(int16_t table) {
  EngineBlock block;
  block.table = table;
  // Zeroed first so that a call which leaves the word alone reads as an empty selection; the error
  // is not reported.
  block.first = 0;
  GetCallBack()(int16_t(-kSelRecordsInSelection), &block);
  return int32_t(block.first);
}

void VEngine::ReloadCurrentRecordWritable(int16_t table) { Call(kSelLoadRecordForWriting, table); }
void VEngine::ReloadCurrentRecordReadOnly(int16_t table) { Call(kSelLoadRecordReadOnly, table); }

int32_t VEngine::GetSelectedRecordPosition(int16_t table) {
  const EngineBlock block = Call(kSelSelectedRecordNumber, table);
  // An engine answer of 4 becomes position 5. Since real positions start at 1, 0 is free to mean
  // that there is none.
  return block.error == 0 ? int32_t(block.first) + 1 : 0;
}

int32_t VEngine::GetCurrentRecordNumber(int16_t table) { return Call(kSelRecordNumber, table).record; }

int16_t VEngine::GetDefaultTable() { return Call(kSelGetDefaultTable, 0).table; }

// Builds a new value, owned by the caller, from a block the engine filled. The type in the first
// word decides which slot is read. Only text, blob and picture use the value handle; those cases
// break out of the switch to reach the disposal at the end, while the plain types return at once.
VValue* VEngine::FieldValueToValue(EngineBlock& block, bool consume) {
  TbHandle h = HandleOf(block.valueHandle);
  // A null or empty handle counts as holding 0 bytes, so the length checks below also protect the
  // dereference.
  const int32_t held = h && *h ? TbGetHandleSize(h) : 0;
  VValue* value = nullptr;
  switch (uint8_t(block.first)) {
    case kAlpha:
    case kFixedAlpha: {
      auto* text = new VStr<255>;
      text->FromPString(block.secondText, kCharSetMac);
      return text;
    }
    case kReal:
      return new VReal(block.real);
    case kText: {
      auto* text = new VText;
      // The stated length is never trusted beyond the bytes held: 500 stated with 300 held gives
      // 300, and a negative length gives 0.
      const int32_t length = block.seventh < 0 ? 0 : block.seventh > held ? held : block.seventh;
      if (length > 0) text->FromChars(*h, 0, length, kCharSetMac);
      value = text;
      break;
    }
    case kDate:
      // Elements 1, 2 and 3 hold day, month and year, the same layout SetFieldValue writes.
      return new VDate(DateRec{block.small[1], block.small[2], block.small[3]});
    case kBoolean:
      return new VBoolean(block.sixth != 0);
    case kInteger:
      return new VWord(block.sixth);
    case kLong:
      return new VLong(int32_t(block.fifth));
    case kTime:
      return new VHour(int32_t(block.fifth));
    case kBlob: {
      // Here a negative length means the whole handle, unlike text, where it means nothing. With
      // 300 bytes held, -1 gives 300, as does 500.
      const int32_t size = block.seventh < 0 || block.seventh > held ? held : block.seventh;
      value = new VBlob(size > 0 ? *h : nullptr, size);
      break;
    }
    case kPicture:
      // The tail is not part of the picture: a handle of 106 bytes passes on 100. One of 6 bytes
      // or fewer holds no picture and gives null.
      value = held > kPictureTail ? PictureValueFromHandle(h, held - kPictureTail, false, false) : nullptr;
      break;
    default:
      return nullptr;
  }
  if (consume && h) {
    TbDisposeHandle(h);
    // The slot is cleared after the disposal so that whoever holds the block cannot free the same
    // handle again.
    block.valueHandle = 0;
  }
  return value;
}

// Reads a field in two steps: the engine fills a block, then FieldValueToValue converts it. Null
// means an error, a type not handled or an empty picture.
VValue* VEngine::GetFieldValue(int16_t table, int16_t field, bool userNumbers, bool consume) {
  EngineBlock block = Call(kSelGetFieldValue, table, field, userNumbers);
  if (block.error != 0) return nullptr;
  VValue* value = FieldValueToValue(block, consume);
  // Without consume the handle read stays the block's, whose owner is this call.
  if (!consume && block.valueHandle) TbDisposeHandle(HandleOf(block.valueHandle));
  return value;
}

// Writes a value into a field by first asking the field's type, then filling the slot that type
// uses. The value is converted to the field's type, except that blob and picture fields accept
// only values of their own kind. False means that a check, an allocation or the engine refused it.
bool VEngine::SetFieldValue(const VValue& value, int16_t table, int16_t field, bool userNumbers) {
  const int16_t type = GetFieldType(table, field, false);
  if (type < 0) return false;
  EngineBlock block;
  block.table = table;
  block.field = field;
  block.fourth = userNumbers ? kUserStructure : 0;
  switch (uint8_t(type)) {
    case kAlpha:
    case kReal:
    case kText:
    case kDate:
    case kBoolean:
    case kInteger:
    case kLong:
    case kTime:
      // The plain types go through the value's own conversions, so a value that cannot convert is
      // refused before anything is allocated. Blob and picture check the exact kind in their own
      // cases.
      if (!value.IsConvertible()) return false;
      break;
    default:
      break;
  }
  switch (uint8_t(type)) {
    case kAlpha: {
      VStr<255> text;
      value.GetString(text);
      // An alpha field receives at most 80 characters; the buffer of 255 is only a stop on the
      // way.
      text.ToPString(block.secondText, kAlphaCharacters, kCharSetMac);
      break;
    }
    case kReal:
      block.real = value.GetReal();
      break;
    case kText: {
      VText text;
      value.GetString(text);
      TbHandle h = TbNewHandle(0);
      if (!h) return false;
      text.ToHandle(h, kCharSetMac, false);
      block.valueHandle = reinterpret_cast<intptr_t>(h);
      // The length slot is capped at 32767 while the handle keeps the whole text: 40000 bytes are
      // announced as 32767.
      block.seventh = int16_t(TbGetHandleSize(h) > 32767 ? 32767 : TbGetHandleSize(h));
      break;
    }
    case kDate: {
      DateRec date{};
      value.GetDate(&date);
      block.small[1] = date.day;
      block.small[2] = date.month;
      block.small[3] = date.year;
      break;
    }
    case kBoolean:
      block.sixth = value.GetBoolean() ? 1 : 0;
      break;
    case kInteger:
      block.sixth = value.GetWord();
      break;
    case kLong:
    case kTime:
      // Long and time share this slot; the type decides which conversion fills it.
      block.fifth = uint8_t(type) == kLong ? value.GetLong() : value.GetHour();
      break;
    case kBlob: {
      // This check is what makes the downcast below valid.
      if (value.GetValueKind() != kValueBlob) return false;
      auto& blob = const_cast<VBlob&>(static_cast<const VBlob&>(value));
      // The engine is given a copy of the bytes, so the caller's value keeps its own data whether
      // or not the field accepts it.
      TbHandle h = TbNewHandle(blob.GetSize());
      if (!h) return false;
      if (void* bytes = blob.LockData()) std::memcpy(*h, bytes, size_t(blob.GetSize()));
      blob.UnlockData();
      block.valueHandle = reinterpret_cast<intptr_t>(h);
      break;
    }
    case kPicture: {
      // A value of another kind, or a picture that yields no handle, ends here without calling the
      // engine.
      TbHandle h = value.GetValueKind() == kValuePicture ? PictureValueToHandle(value) : nullptr;
      if (!h) return false;
      block.valueHandle = reinterpret_cast<intptr_t>(h);
      break;
    }
    default:
      // A type outside the list, such as 5, cannot be written.
      return false;
  }
  GetCallBack()(int16_t(-kSelSetFieldValue), &block);
  // The engine takes a handle it stored; one it refused stays here to be freed.
  if (block.error != 0 && block.valueHandle) TbDisposeHandle(HandleOf(block.valueHandle));
  return block.error == 0;
}

int16_t VEngine::CurrentProcess() { return int16_t(CallProcess(kSelCurrentProcess, 0).first); }

namespace {

// Process 0 stands for the current one, at the cost of a second call to the entry. Resume, delay
// and bring to front go through here; PauseProcess sends its number as given.
intptr_t ProcessOrCurrent(int16_t process) { return process != 0 ? process : VEngine::CurrentProcess(); }

}  // namespace

void VEngine::PauseProcess(int16_t process) { CallProcess(kSelPauseProcess, process); }
void VEngine::ResumeProcess(int16_t process) { CallProcess(kSelResumeProcess, ProcessOrCurrent(process)); }
void VEngine::DelayProcess(int32_t ticks, int16_t process) {
  CallProcess(kSelDelayProcess, ProcessOrCurrent(process), ticks);
}
void VEngine::BringProcessToFront(int16_t process) { CallProcess(kSelBringProcessToFront, ProcessOrCurrent(process)); }
void VEngine::EndCurrentProcess() { CallProcess(kSelReactivateProcess, 0); }

// Starts a process whose code is a C function rather than a method, passing the function's address
// in the handle slot. Returns the new process number, or 0 when the engine reports an error.
int16_t VEngine::StartTaskProcess(void (*body)(), const VString& name, int32_t stackSize, bool local) {
  constexpr int32_t kNameCharacters = 81;
  EngineBlock block;
  block.handle = reinterpret_cast<intptr_t>(body);
  block.first = 0;
  // The stack size travels negated: 65536 is sent as -65536.
  block.third = -intptr_t(stackSize);
  VStr<255> text;
  // A leading dollar sign in the name marks the process as local. It counts towards the characters
  // allowed, so a long name loses one more at its end.
  if (local) text.FromCString("$", kCharSetMac);
  text.AppendString(name);
  text.ToPString(block.secondText, kNameCharacters, kCharSetMac);
  GetCallBack()(int16_t(-kSelStartProcessAlt), &block);
  return block.error == 0 ? int16_t(block.first) : int16_t(0);
}

bool VEngine::CheckStackSpace(int32_t bytes, int32_t* left) {
  // The remaining space comes from the second word and is stored even when the check fails.
  const EngineBlock block = CallProcess(kSelCheckStack, bytes);
  *left = int32_t(block.second);
  return block.error == 0;
}
