// VEngineBridge: the bridge's remaining operations on the structure's numbering, the records, the
// processes and their events, the program's folders, texts and sets. Each fills the fields its
// selector reads, makes one call of the entry (two for the numbering) and reads the answer back;
// a failure is the operation's neutral result.
#include <cstring>

#include "platform/host/HostPaths.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/SelectionSelectorCodes.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/values/ValueCodes.h"

namespace {

constexpr int32_t kTimeType = 11;
constexpr int32_t kAlphaCharacters = 80;
constexpr int32_t kTimeTextCharacters = 80;  // the text field at 310 holds 81 bytes with its length
constexpr int32_t kUserNameBytes = 32;
constexpr uint16_t kAttributeBit10 = 1 << 10;
constexpr uint16_t kAttributeBit11 = 1 << 11;

EngineBlock Call(int16_t selector, EngineBlock block = {}) {
  VEngine::GetCallBack()(selector, &block);
  return block;
}

// Negated: the entry answers it as the toolbox's call.
EngineBlock CallNegated(int16_t selector, EngineBlock block = {}) { return Call(int16_t(-selector), block); }

EngineBlock TableBlock(int16_t table, int16_t field = 0) {
  EngineBlock block;
  block.table = table;
  block.field = field;
  return block;
}

bool TitlesAreSet() { return CallNegated(kSelHasVirtualStructure).first != 0; }

void TakeText(VString& value, const unsigned char* text) { value.FromPString(text, kCharSetMac); }
// The program's file and the folders come as the host writes paths; the database's local folder
// as a text of the language.
void TakeNativePath(VString& value, const unsigned char* text) { value.FromPString(text, kCharSetUtf8); }

// The sort and the query read a count of entries after the block: none here.
struct BlockWithoutEntries {
  EngineBlock block;
  int16_t count = 0;
};

bool FieldAttributeBit(int16_t table, int16_t field, bool userNumbers, uint16_t bit) {
  EngineBlock block = TableBlock(table, field);
  block.fourth = userNumbers ? kUserStructure : 0;
  block = CallNegated(kSelGetFieldProperties, block);
  return block.error == 0 && (uint16_t(block.fourth) & bit) != 0;
}

}  // namespace

bool VEngine::GetFieldAttributeBit10(int16_t table, int16_t field, bool userNumbers) {
  return FieldAttributeBit(table, field, userNumbers, kAttributeBit10);
}

bool VEngine::GetFieldAttributeBit11(int16_t table, int16_t field, bool userNumbers) {
  return FieldAttributeBit(table, field, userNumbers, kAttributeBit11);
}

// The user's numbering differs from the structure's only while titles are set.
void VEngine::ToUserFieldNumbers(int16_t& table, int16_t& field) {
  if (!TitlesAreSet()) return;
  const EngineBlock block = CallNegated(kSelRealToVirtualField, TableBlock(table, field));
  table = block.table;
  field = block.field;
}

void VEngine::ToRealFieldNumbers(int16_t& table, int16_t& field) {
  if (!TitlesAreSet()) return;
  const EngineBlock block = CallNegated(kSelVirtualToRealField, TableBlock(table, field));
  table = block.table;
  field = block.field;
}

void VEngine::ToRealTableNumber(int16_t& table) {
  if (TitlesAreSet()) table = CallNegated(kSelVirtualToRealTable, TableBlock(table)).table;
}

void VEngine::ToUserTableNumber(int16_t& table) {
  if (TitlesAreSet()) table = CallNegated(kSelRealToVirtualTable, TableBlock(table)).table;
}

void VEngine::SortWithoutCriteria(int16_t table) {
  BlockWithoutEntries call;
  call.block.table = table;
  GetCallBack()(int16_t(-kSelOrderBy), &call.block);
}

void VEngine::QueryWithoutCriteria(int16_t table) {
  BlockWithoutEntries call;
  call.block.table = table;
  GetCallBack()(int16_t(-kSelQueryByCriteria), &call.block);
}

int32_t VEngine::CountSubrecords(int16_t table, int16_t field) {
  return int32_t(CallNegated(kSelCountSubrecords, TableBlock(table, field)).first);
}

VValue* VEngine::GetSubrecordFieldValue(int16_t table, int16_t field, int16_t subfield, int32_t subrecord,
                                        bool userNumbers, bool consume) {
  EngineBlock block = TableBlock(table, field);
  block.first = subfield;
  block.second = subrecord;
  block.fourth = userNumbers ? kUserStructure : 0;
  block = CallNegated(kSelGetSubrecordField, block);
  return block.error == 0 ? FieldValueToValue(block, consume) : nullptr;
}

// The relation's selector carries the two numbers: the first at +0, the table at +2.
bool VEngine::GotoRecord(int32_t record, int16_t table) {
  EngineBlock block = TableBlock(int16_t(record), table);
  return CallNegated(kSelRelateSelection, block).flag != 0;
}

void VEngine::RequestFieldOperation(int16_t field, int16_t table) {
  CallNegated(kSelRelateOneSelection, TableBlock(table, field));
}

int16_t VEngine::GetFrontWindowProcess(bool documentWindowsOnly) {
  EngineBlock block;
  block.second = documentWindowsOnly ? 1 : 0;
  return int16_t(CallNegated(kSelGetWindowProcess, block).first);
}

bool VEngine::TakeProcessEvent(int16_t kind, void* eventRecord) {
  EngineBlock block;
  block.first = kind;
  block.handle = reinterpret_cast<intptr_t>(eventRecord);
  return Call(kSelGetNextEvent, block).flag != 0;
}

void VEngine::PostProcessEvent(void* event, int16_t process) {
  EngineBlock block;
  block.handle = reinterpret_cast<intptr_t>(event);
  block.first = process;
  CallNegated(kSelPostEventObject, block);
}

void VEngine::PostEventRecord(const void* eventRecord, int16_t process) {
  EngineBlock block;
  block.handle = reinterpret_cast<intptr_t>(eventRecord);
  block.first = process;
  Call(kSelPostEvent, block);
}

void* VEngine::GetProcessObject() { return reinterpret_cast<void*>(CallNegated(kSelGetProcessWindow).handle); }

int16_t VEngine::GetEngineProcessNumber() { return int16_t(CallNegated(kSelGetEventHandlerProcess).first); }

void VEngine::SetToolboxContext(void* context) {
  EngineBlock block;
  block.handle = reinterpret_cast<intptr_t>(context);
  CallNegated(kSelSetPluginSharedWord, block);
}

void* VEngine::GetToolboxContext() { return reinterpret_cast<void*>(Call(kSelGetPluginSharedWord).handle); }

void VEngine::UseEngineTrapSet() { CallNegated(kSelInstallEventRoutines); }
void VEngine::UseToolboxTrapSet() { CallNegated(kSelRestoreEventRoutines); }
void VEngine::SuspendTraps() { CallNegated(kSelRestoreAllEventRoutines); }
void VEngine::RestoreTraps() { CallNegated(kSelInstallAllEventRoutines); }

int32_t VEngine::GetWindowMode() { return int32_t(CallNegated(kSelGetWindowMode).first); }

bool VEngine::IsBackupUnderWay() { return CallNegated(kSelIsBackupUnderWay).first == 1; }

void VEngine::GetProgramPath(VString& path) { TakeNativePath(path, CallNegated(kSelGetProgramPath).text); }

void VEngine::GetDatabaseLocalFolderPath(VString& path) {
  TakeText(path, CallNegated(kSelGetDatabaseLocalFolderPath).text);
}

void VEngine::GetDefaultFolderPath(VString& path) { TakeNativePath(path, CallNegated(kSelGetFolderPath).text); }

// The folder part of the program's path, or of the database's local folder: up to its last separator.
void VEngine::GetBaseFolderPath(VString& path) {
  const bool program = UsesProgramFolder();
  EngineBlock block = CallNegated(program ? kSelGetProgramPath : kSelGetDatabaseLocalFolderPath);
  unsigned char* text = block.text;
  uint8_t length = text[0];
  while (length > 0 && text[length] != kHostPathSeparator) --length;
  text[0] = length;
  if (program) TakeNativePath(path, text);
  else TakeText(path, text);
}

bool VEngine::HasFolderSeparator(const VString& text) {
  unsigned char mac[256];
  text.ToPString(mac, 255, kCharSetMac);
  return std::memchr(mac + 1, kHostPathSeparator, mac[0]) != nullptr;
}

// The command line goes in a handle of its own, zero-terminated, freed once the engine has it.
void VEngine::LaunchProgram(const VString& commandLine) {
  unsigned char mac[256];
  commandLine.ToPString(mac, 255, kCharSetMac);
  TbHandle line = TbNewHandle(mac[0] + 1);
  if (!line) return;
  std::memcpy(*line, mac + 1, mac[0]);
  (*line)[mac[0]] = 0;
  EngineBlock block;
  block.handle = reinterpret_cast<intptr_t>(line);
  CallNegated(kSelOpenDocument, block);
  TbDisposeHandle(line);
}

bool VEngine::CreateServerFile(const VString& name) {
  EngineBlock block;
  name.ToPString(block.text, 255, kCharSetMac);
  return CallNegated(kSelEnsureServerFile, block).first == 1;
}

int32_t VEngine::ParseTime(const VString& text) {
  EngineBlock block;
  block.first = kTimeType;
  text.ToPString(block.secondText, kTimeTextCharacters, kCharSetMac);
  return int32_t(Call(kSelTextToValue, block).fifth);
}

void VEngine::GetDefaultCentury(int16_t* pivotYear, int16_t* century) {
  const EngineBlock block = Call(kSelGetDefaultCentury);
  *pivotYear = int16_t(block.first);
  *century = int16_t(block.second);
}

// The name takes the compiled code's compact form when the code knows the variable.
bool VEngine::ResolveCompiledVariable(unsigned char* name, bool interprocess) {
  EngineBlock block;
  std::memcpy(block.text, name, size_t(name[0]) + 1);
  block.flag = interprocess ? 1 : 0;
  block = Call(kSelResolveCompiledName, block);
  if (block.error != 0) return false;
  std::memcpy(name, block.text, size_t(block.text[0]) + 1);
  return true;
}

void VEngine::GetSharedText(VString& value) { TakeText(value, Call(kSelSerialReceiveText).text); }

void VEngine::SetSharedText(const VString& value) {
  EngineBlock block;
  value.ToPString(block.text, 255, kCharSetMac);
  Call(kSelSerialSendText, block);
}

int16_t VEngine::GetAppResFileNumber() { return int16_t(CallNegated(kSelGetAppResFile).fourth); }

intptr_t VEngine::GetModuleInstance() { return CallNegated(kSelGetInstance).first; }

void VEngine::MeasureTextInRect(const VString& value, int16_t* first, int16_t* second, int16_t* result,
                                int32_t width) {
  *first = *second = *result = 0;
  EngineBlock block;
  TbHandle text = nullptr;
  TextToLangText(value, block.seventh, text);
  block.valueHandle = reinterpret_cast<intptr_t>(text);
  if (block.seventh > 0) {
    block.first = width;
    block = Call(kSelMeasureTextInRect, block);
    *first = block.table;
    *second = block.field;
    *result = int16_t(block.record);
  }
  if (text) TbDisposeHandle(text);
}

// Numbers from 1 to the count give that user's name; any other the text the engine has always given.
void VEngine::GetUserNameByNumber(int16_t number, VString& name) {
  const EngineBlock block = CallNegated(kSelGetUserNames);
  TbHandle names = reinterpret_cast<TbHandle>(block.handle);
  const int32_t held = names ? TbGetHandleSize(names) / kUserNameBytes : 0;
  const int32_t count = int32_t(block.first) < held ? int32_t(block.first) : held;
  if (number >= 1 && number <= count) TakeText(name, reinterpret_cast<unsigned char*>(*names) + (number - 1) * kUserNameBytes);
  else name.FromCString("Unknow", kCharSetMac);
  if (names) TbDisposeHandle(names);
}

void VEngine::CreateSet(int16_t table, const VString& name) {
  EngineBlock block = TableBlock(table);
  name.ToPString(block.text, kAlphaCharacters, kCharSetMac);
  block.flag = 1;
  CallNegated(kSelNamedSetRequest, block);
}

void VEngine::UseSet(int16_t table, const VString& name) {
  EngineBlock block = TableBlock(table);
  name.ToPString(block.text, kAlphaCharacters, kCharSetMac);
  block.flag = 0;
  CallNegated(kSelNamedSetRequest, block);
}

void VEngine::UseSetByName(const VString& name) {
  EngineBlock block;
  name.ToPString(block.text, kAlphaCharacters, kCharSetMac);
  CallNegated(kSelUseNamedSelection, block);
}

void VEngine::ClearSet(const VString& name) {
  EngineBlock block;
  name.ToPString(block.text, kAlphaCharacters, kCharSetMac);
  CallNegated(kSelClearNamedSelection, block);
}

VKeyboardSettings* VEngine::GetKeyboardLayouts() {
  return reinterpret_cast<VKeyboardSettings*>(CallNegated(kSelKeyboardGetSettings).handle);
}

int16_t VEngine::SetKeyboardLayouts(const VKeyboardSettingsV2* settings) {
  EngineBlock block;
  block.handle = reinterpret_cast<intptr_t>(settings);
  return CallNegated(kSelKeyboardSaveSettings, block).error;
}

int16_t VEngine::GetKeyboardMappings(TbHandle* table) {
  const EngineBlock block = CallNegated(kSelKeyboardGetMappingTable);
  *table = reinterpret_cast<TbHandle>(block.handle);
  return block.error;
}

int16_t VEngine::DisposeKeyboardMappings(TbHandle table) {
  EngineBlock block;
  block.handle = reinterpret_cast<intptr_t>(table);
  return CallNegated(kSelDisposeAreaRecord, block).error;
}

void VEngine::GetSpellCheckContext(void** context, void** checker, int16_t* dictionary) {
  const EngineBlock block = CallNegated(kSelGetHelperLibrary);
  *checker = reinterpret_cast<void*>(block.handle);
  *context = reinterpret_cast<void*>(block.first);
  *dictionary = int16_t(block.second);
}

void VEngine::StoreReference181(void* pointer) {
  EngineBlock block;
  block.handle = reinterpret_cast<intptr_t>(pointer);
  CallNegated(kSelStoreReference, block);
}

int32_t VEngine::PackFieldReference(int16_t table, int16_t field, void* pointer, bool userNumbers) {
  EngineBlock block = TableBlock(table, field);
  block.handle = reinterpret_cast<intptr_t>(pointer);
  block.fourth = userNumbers ? kUserStructure : 0;
  return int32_t(CallNegated(kSelPackFieldReference, block).fifth);
}

void VEngine::UnpackFieldReference(int32_t word, bool userNumbers, int16_t* table, int16_t* field, void** pointer) {
  EngineBlock block;
  block.fifth = word;
  block.fourth = userNumbers ? kUserStructure : 0;
  block = CallNegated(kSelUnpackFieldReference, block);
  *table = block.table;
  *field = block.field;
  *pointer = reinterpret_cast<void*>(block.handle);
}
