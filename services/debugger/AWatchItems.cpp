#include "services/debugger/AWatchItems.h"

#include <algorithm>
#include <cstring>

#include "app/connection/ClientDatabaseAccess.h"
#include "app/connection/ClientLocalSets.h"
#include "language/core/LanguageTask.h"
#include "language/core/MethodCode.h"
#include "language/core/TokenReader.h"
#include "services/debugger/ABreakManager.h"
#include "language/core/NamedVariables.h"
#include "language/core/NamedConstants.h"
#include "language/core/StructureCache.h"
#include "language/core/TableDescriptors.h"
#include "language/core/VQ9Variables.h"
#include "language/core/ValueDisplayTexts.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "server/engine/EngineBits.h"
#include "server/engine/NamedSelections.h"
#include "server/engine/RecordLocks.h"
#include "server/engine/Sets.h"
#include "services/debugger/ABreakManager.h"
#include "services/debugger/AStack.h"
#include "services/debugger/DebugEvaluation.h"
#include "services/debugger/DebugRequests.h"
#include "app/connection/ServerRequestSender.h"
#include "toolbox/system/SchedulerAccounting.h"
#include "toolbox/system/ASemaphore.h"
#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/ProcessRecords.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/values/VStreamVIT.h"

namespace {

constexpr size_t kSetNameLimit = 80;
constexpr size_t kObjectNameLimit = 31;

const char* const kStateTexts[] = {"Executing", "Delayed", "Waiting for event", "Waiting for input/output",
                                   "Waiting for a flag", "Paused", "Hidden"};

std::string FromPascal(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

std::string TableName(int16_t table) {
  if (table <= 0) return {};
  unsigned char name[256] = {0};
  StructureTableName(table, name);
  return FromPascal(name);
}

int16_t TableCount() { return std::max(PropertiesTableCount(), DescriptorTableCount()); }

// A table without a name is written by its number, as the language reads it too.
std::string Bracketed(int16_t table) {
  const std::string name = TableName(table);
  return "[" + (name.empty() && table > 0 ? std::to_string(table) : name) + "]";
}

// The stream form of a name: a length byte and at most `limit` characters.
int32_t PutName(VStreamVIT& stream, const std::string& name, size_t limit) {
  unsigned char p[256];
  const size_t n = std::min({name.size(), limit, size_t(255)});
  p[0] = uint8_t(n);
  std::memcpy(p + 1, name.data(), n);
  return stream.PutString(p);
}

int32_t ReadName(VStreamVIT& stream, std::string* name, size_t limit) {
  unsigned char p[256] = {0};
  const int32_t err = stream.GetString(p, 255);
  if (!err) *name = std::string(reinterpret_cast<const char*>(p + 1), std::min<size_t>(p[0], limit));
  return err;
}

// A line of one token, the field's reference, evaluated as the language reads the field in the
// table's current record.
bool EvaluateField(int16_t table, int16_t field, MethodCall* frame, std::string* value) {
  const int16_t words[] = {field, table, 0};
  const int16_t bytes = int16_t(2 + sizeof words);
  TbHandle line = NewMemHandle(kCodeLineHeaderSize + bytes);
  if (!line) return false;
  std::memset(*line, 0, size_t(kCodeLineHeaderSize + bytes));
  std::memcpy(*line + 2, &bytes, 2);
  (*line)[kCodeLineHeaderSize] = char(kTokenField);
  std::memcpy(*line + kCodeLineHeaderSize + 2, words, sizeof words);
  LangValue v;
  const bool ok = EvaluateDebugLine(line, frame, v);
  if (ok) *value = DebugValueText(v);
  DisposeValue(v);
  TbDisposeHandle(line);
  return ok;
}

std::string ProcessName(int16_t n) {
  TaskUserBasic* record = GetProcessRecord(n);
  return record ? FromPascal(record->fName) : std::string();
}

// The process whose language number holds a semaphore, 0 when none.
int16_t ProcessOfLanguageNumber(int16_t language) {
  if (language <= 0) return 0;
  for (int16_t n = 1; n <= ProcessCount(); ++n) {
    TaskUserBasic* record = ProcessIsAlive(n) ? GetProcessRecord(n) : nullptr;
    if (record && record->fLanguageNumber == language) return n;
  }
  return 0;
}

std::vector<std::string> SemaphoreNames() {
  std::vector<std::string> names;
  if (ASemaList* list = GetSemaphoreList(false))
    for (int32_t i = 0; i < list->GetCount(); ++i)
      if (ASemaphore* s = list->At(i)) names.push_back(FromPascal(s->GetName()));
  return names;
}

// The server's sets the process reaches, without those it keeps for itself: name, table, count.
std::vector<ClientListedSelection> ServerOwnSets() {
  std::vector<ClientListedSelection> sets;
  for (TbHandle set : ReachableSets()) {
    const std::string name = FromPascal(reinterpret_cast<const unsigned char*>(*set + kSetFieldName));
    if (name.empty() || IsServersOwnSetName(name)) continue;
    const int32_t held = (TbGetHandleSize(set) - kNamedSetHeadSize) * 8;
    const int32_t bits = std::clamp(SetBitCount(set), 0, std::max(held, 0));
    sets.push_back({name.substr(0, kSetNameLimit), SetTableOf(set), CountBits(SetBits(set), bits)});
  }
  return sets;
}

std::vector<ClientListedSelection> ServerNamedSelections() {
  std::vector<ClientListedSelection> selections;
  for (const NamedSelection* kept : ReachableNamedSelections())
    selections.push_back({FromPascal(kept->name).substr(0, kSetNameLimit), kept->table, kept->count});
  return selections;
}

// The information rows' counters.
enum : int16_t {
  kInfoStackSpace = 14,
  kInfoMinStackSpace = 15,
  kInfoFreeMem = 16,
  kInfoInTransaction = 17,
  kInfoMemoryLoad = 28,
  kInfoRequestNumber = 40,
  kInfoBytesReceived = 43,
  kInfoBytesSent = 44,
  kInfoSchedulerTime = 46,
};

const char* const kSchedulerTasks[kSchedulerCategories] = {"Other", "Processes", "Event waits", "Housekeeping",
                                                           "Scheduler calls", "Event dispatch"};

std::string Size(int64_t bytes) {
  if (bytes < 0) return "-";
  if (bytes >= 10 * 1024 * 1024) return std::to_string(bytes / (1024 * 1024)) + " MB";
  unsigned char text[256];
  FormatByteSize(int32_t(bytes), text);
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

// The free stack of the running process: the address of a local less the lowest of its stack.
int64_t FreeStackSpace() {
  const ProcessEntry* entry = ProcessTableEntry(CurrentProcessNumber());
  if (!entry || !entry->stackLimit) return -1;
  char here = 0;
  return int64_t(&here - entry->stackLimit);
}

const char* const kScopeHeadings[] = {"Local variables", "Process variables", "Interprocess variables"};

VQ9Variables* VariableTable(int16_t scope, AStack* stack, MethodCall* frame) {
  switch (scope) {
    case 0: return stack && frame && stack->IndexOfFrame(frame) >= 0 ? stack->GetLocals(frame) : nullptr;
    case 1: return CurrentLanguageTask() ? CurrentLanguageTask()->processVariables : nullptr;
    case 2: return InterprocessVariables();
    default: return nullptr;
  }
}

}  // namespace

std::unique_ptr<AWatch> WatchItemFromToken(const uint8_t* t) {
  auto name = [t] { return std::string(reinterpret_cast<const char*>(t + 3), std::min<uint8_t>(t[2], 31)); };
  switch (t[0]) {
    case kTokenField: {
      int16_t field = 0, table = 0;
      std::memcpy(&field, t + 2, 2);
      std::memcpy(&table, t + 4, 2);
      if (table > 0 && field > 0) return std::make_unique<AWatchField>(table, field);
      return nullptr;
    }
    case kTokenLocalVariable: return std::make_unique<AWatchVariable>(0, name());
    case kTokenProcessVariable: return std::make_unique<AWatchVariable>(1, name());
    case kTokenInterprocessVariable: {
      std::string n = name();
      if (n.rfind("<>", 0) == 0) n.erase(0, 2);
      return std::make_unique<AWatchVariable>(2, n);
    }
    case kTokenNamedConstant: return std::make_unique<AWatchConstant>(name());
    default: return nullptr;
  }
}

void AWatchLineObjects::ExpandingIn(AStack* stack, MethodCall* frame, int16_t line, WatchChildren* children) {
  const AStackDesc* entry = stack && frame ? stack->FindFrame(frame) : nullptr;
  if (!entry || !entry->lines) return;
  for (int16_t l = int16_t(line - 1); l <= line; ++l) {
    if (l < 1 || l > entry->lineCount) continue;
    TbHandle code = CodeLine(entry->lines, l);
    if (!code) continue;
    int16_t position = 0;
    for (int guard = 0; guard < 1000; ++guard) {
      const uint8_t* token = nullptr;
      ReadToken(code, &token, &position);
      if (!token || token[0] == kTokenEndOfLine || token[0] == kTokenUntokenised) break;
      std::unique_ptr<AWatch> item = WatchItemFromToken(token);
      if (!item) continue;
      const bool known = std::any_of(children->begin(), children->end(),
                                     [&](const std::unique_ptr<AWatch>& other) { return other->IsSame(*item); });
      if (!known) children->push_back(std::move(item));
    }
  }
}

void AWatchVariables::Expanding(WatchChildren* children) {
  for (int16_t scope = 0; scope < 3; ++scope) children->emplace_back(new AWatchVariableTable(scope));
}

AWatchVariableTable::AWatchVariableTable(int16_t scope)
    : AWatchCategory(kWatchVariableTable + scope, kScopeHeadings[std::clamp<int16_t>(scope, 0, 2)]), fScope(scope) {}

void AWatchVariableTable::ExpandingIn(AStack* stack, MethodCall* frame, int16_t, WatchChildren* children) {
  constexpr int32_t kMostRows = 500;
  VQ9Variables* table = VariableTable(fScope, stack, frame);
  for (int32_t i = 1; table && i <= table->Count() && i <= kMostRows; ++i) {
    TbHandle entry = table->EntryAt(i);
    if (!entry || TbGetHandleSize(entry) < kVariableEntryHead) continue;
    const auto* name = reinterpret_cast<const unsigned char*>(*entry);
    children->emplace_back(new AWatchVariable(fScope, std::string(reinterpret_cast<const char*>(name + 1), std::min<uint8_t>(name[0], 31))));
  }
}

std::string AWatchVariable::GetName() const {
  if (fScope == 0 && fName.rfind("$", 0) != 0) return "$" + fName;
  return (fScope == 2 ? "<>" : "") + fName;
}

bool AWatchVariable::GetValueText(AStack* stack, MethodCall* frame, std::string* text) {
  text->clear();
  VQ9Variables* table = VariableTable(fScope, stack, frame);
  if (!table) return false;
  unsigned char name[32] = {0};
  name[0] = uint8_t(std::min<size_t>(fName.size(), 31));
  std::memcpy(name + 1, fName.data(), name[0]);
  LangValue value;
  bool found = table->GetVariable(name, value);
  if (!found && fScope == 2 && fName.size() <= 29) {
    // The interprocess table may hold the name with its prefix.
    DisposeValue(value);
    const std::string prefixed = "<>" + fName;
    name[0] = uint8_t(prefixed.size());
    std::memcpy(name + 1, prefixed.data(), prefixed.size());
    found = table->GetVariable(name, value);
  }
  if (found) *text = DebugValueText(value);
  DisposeValue(value);
  return found;
}

int32_t AWatchVariable::ReadContent(VStreamVIT& stream, int32_t) { return ReadName(stream, &fName, kObjectNameLimit); }

int32_t AWatchVariable::WriteContent(VStreamVIT& stream) const { return PutName(stream, fName, kObjectNameLimit); }

void AWatchInfoCategory::Expanding(WatchChildren* children) {
  auto add = [children](int16_t counter, int16_t index = 0) { children->emplace_back(new AWatchInfo(counter, index)); };
  switch (GetKind()) {
    case kWatchGeneralInfo:
      add(kInfoInTransaction);
      add(kInfoStackSpace);
      add(kInfoMinStackSpace);
      add(kInfoFreeMem);
      add(kInfoMemoryLoad);
      break;
    case kWatchClientServerInfo:
      add(kInfoRequestNumber, 0);
      add(kInfoRequestNumber, -1);
      add(kInfoBytesReceived);
      add(kInfoBytesSent);
      break;
    case kWatchSchedulerInfo:
      for (int16_t task = 0; task < kSchedulerCategories; ++task) add(kInfoSchedulerTime, task);
      break;
    default:
      break;
  }
}

std::string AWatchInfo::GetName() const {
  switch (fCounter) {
    case kInfoStackSpace: return "Free stack";
    case kInfoMinStackSpace: return "Lowest free stack";
    case kInfoFreeMem: return "Free memory";
    case kInfoInTransaction: return "In transaction";
    case kInfoMemoryLoad: return "Memory load";
    case kInfoRequestNumber: return fIndex == 0 ? "Requests of the process" : "Requests of the connection";
    case kInfoBytesReceived: return "Received bytes";
    case kInfoBytesSent: return "Sent bytes";
    case kInfoSchedulerTime:
      return fIndex >= 0 && fIndex < kSchedulerCategories ? std::string(kSchedulerTasks[fIndex]) + " (us)" : "";
    default: return {};
  }
}

bool AWatchInfo::GetValueText(AStack*, MethodCall*, std::string* text) {
  const ServerConnection* connection = ProgramIsServer() ? nullptr : CurrentServerConnection();
  const int16_t process = CurrentProcessNumber();
  switch (fCounter) {
    case kInfoStackSpace: {
      const int64_t free = FreeStackSpace();
      if (AStack* stack = free >= 0 ? StackOfProcess(process) : nullptr) stack->NoteFreeStack(int32_t(free));
      *text = Size(free);
      break;
    }
    case kInfoMinStackSpace: {
      const AStack* stack = StackOfProcess(process);
      *text = Size(stack ? stack->LowestFreeStack() : LowestStackSpace(process));
      break;
    }
    case kInfoFreeMem: *text = Size(TbFreeMem()); break;
    case kInfoInTransaction: *text = connection && connection->transactionOpen ? "Yes" : "No"; break;
    case kInfoMemoryLoad: {
      const int32_t shortages = TheBreakManager().GetShortagesOfLastMinute();
      *text = shortages <= 1 ? "Low" : shortages <= 5 ? "Medium" : shortages <= 20 ? "High" : "Very high";
      break;
    }
    case kInfoRequestNumber: *text = connection ? std::to_string(connection->requestCount) : "-"; break;
    case kInfoBytesReceived: *text = connection ? std::to_string(connection->bytesReceived) : "-"; break;
    case kInfoBytesSent: *text = connection ? std::to_string(connection->bytesSent) : "-"; break;
    case kInfoSchedulerTime:
      *text = fIndex >= 0 && fIndex < kSchedulerCategories ? std::to_string(PublishedSchedulerTimes().totals[fIndex]) + " (" +
                                                                 std::to_string(PublishedSchedulerTimes().counts[fIndex]) + " calls)"
                                                           : "";
      break;
    default: text->clear(); break;
  }
  return true;
}

int32_t AWatchInfo::ReadContent(VStreamVIT& stream, int32_t) { return stream.GetWord(&fIndex); }

int32_t AWatchInfo::WriteContent(VStreamVIT& stream) const { return stream.PutWord(fIndex); }

bool IsServersOwnSetName(const std::string& name) {
  const size_t dot = name.find('.');
  if (dot == std::string::npos || dot + 1 >= name.size()) return false;
  const std::string digits = name.substr(dot + 1);
  const bool negative = digits[0] == '-';
  if (digits.size() == (negative ? 1u : 0u) || digits.size() > 11) return false;
  for (size_t i = negative ? 1 : 0; i < digits.size(); ++i)
    if (digits[i] < '0' || digits[i] > '9') return false;
  return std::to_string(std::stoll(digits)) == digits;
}

WatchChildren WatchCategories(bool lineObjects) {
  WatchChildren categories;
  if (lineObjects) categories.emplace_back(new AWatchLineObjects);
  // Compiled code keeps its variables where the interpreter's tables do not see them.
  if (!CompiledCodeHook) categories.emplace_back(new AWatchVariables);
  categories.emplace_back(new AWatchConstants);
  categories.emplace_back(new AWatchFields);
  categories.emplace_back(new AWatchSemaphores);
  categories.emplace_back(new AWatchSets);
  categories.emplace_back(new AWatchProcesses);
  categories.emplace_back(new AWatchNamedSelections);
  categories.emplace_back(new AWatchInfoCategory(kWatchGeneralInfo, "General information"));
  if (!ProgramIsServer()) categories.emplace_back(new AWatchInfoCategory(kWatchClientServerInfo, "Client/server"));
  categories.emplace_back(new AWatchInfoCategory(kWatchSchedulerInfo, "Scheduler time"));
  return categories;
}

void AWatchFields::Expanding(WatchChildren* children) {
  for (int16_t t = 1; t <= TableCount(); ++t)
    if (TableDescriptor(t)) children->emplace_back(new AWatchFile(t));
}

std::string AWatchFile::GetName() const { return Bracketed(fTable); }

bool AWatchFile::GetValueText(AStack*, MethodCall*, std::string* text) {
  text->clear();
  if (fTable < 1 || fTable > TableCount() || !TableDescriptor(fTable)) return false;
  *text = std::to_string(VEngine::RecordsInSelection(fTable)) + " records in selection";
  return true;
}

void AWatchFile::Expanding(WatchChildren* children) {
  if (ProgramIsServer()) children->emplace_back(new AWatchLockedRecords(fTable));
  TbHandle descriptor = TableDescriptor(fTable);
  const int16_t fields = descriptor ? DescriptorFieldCount(descriptor) : 0;
  for (int16_t f = 1; f <= fields; ++f) children->emplace_back(new AWatchField(fTable, f));
}

uint8_t AWatchField::GetFieldType() const {
  TbHandle descriptor = fTable > 0 ? TableDescriptor(fTable) : nullptr;
  if (!descriptor || fField <= 0 || fField > DescriptorFieldCount(descriptor)) return 5;
  return FieldType(descriptor, fField);
}

std::string AWatchField::GetName() const {
  TbHandle descriptor = fTable > 0 ? TableDescriptor(fTable) : nullptr;
  unsigned char name[256] = {0};
  if (descriptor && fField > 0 && fField <= DescriptorFieldCount(descriptor)) DescriptorFieldName(descriptor, fField, name);
  if (name[0] == 0) return "[" + std::to_string(fTable) + ":" + std::to_string(fField) + "]";
  return Bracketed(fTable) + FromPascal(name);
}

bool AWatchField::GetValueText(AStack*, MethodCall* frame, std::string* text) {
  text->clear();
  const uint8_t type = GetFieldType();
  if (type == kFieldSubtable) return true;
  if (type == 5) return false;
  return EvaluateField(fTable, fField, frame, text);
}

bool AWatchField::IsSame(const AWatch& other) const {
  if (other.GetKind() != GetKind()) return false;
  const auto& field = static_cast<const AWatchField&>(other);
  return field.fTable == fTable && field.fField == fField;
}

void AWatchField::GetTableAndFieldNumbers(int16_t* table, int16_t* field) const {
  const bool known = fTable > 0 && TableDescriptor(fTable);
  *table = known ? fTable : 0;
  *field = known ? fField : 0;
}

int32_t AWatchField::ReadContent(VStreamVIT& stream, int32_t) {
  int32_t err = stream.GetWord(&fTable);
  if (!err) err = stream.GetWord(&fField);
  return err;
}

int32_t AWatchField::WriteContent(VStreamVIT& stream) const {
  int32_t err = stream.PutWord(fTable);
  if (!err) err = stream.PutWord(fField);
  return err;
}

AWatchSet::AWatchSet(int32_t kind, std::string name, int16_t table, int32_t count, bool listed)
    : AWatch(kind), fName(name.substr(0, kSetNameLimit)), fTable(table), fCount(count), fListed(listed) {}

bool AWatchSet::GetValueText(AStack*, MethodCall*, std::string* text) {
  int16_t table = fTable;
  int32_t count = fCount;
  if (ProgramIsServer()) {
    // The server's items hold the name only: the lists give the rest now.
    table = 0;
    count = 0;
    for (const ClientListedSelection& s : GetKind() == kWatchSet ? ServerOwnSets() : ServerNamedSelections())
      if (s.name == fName) {
        table = s.table;
        count = s.count;
        break;
      }
  } else if (!fListed && GetKind() == kWatchSet) {
    table = 0;
    count = 0;
    if (const SetRecord* set = FindLocalSet(fName)) {
      table = SetRecordTable(*set);
      // Bits past the table's records are no records.
      const int32_t records = table > 0 && ClientIsConnected() ? std::max(0, ClientRecordsInTable(table)) : 0;
      for (int32_t r = 0; r < std::min(SetRecordBitCount(*set), records); ++r) count += SetRecordHas(*set, r) ? 1 : 0;
    }
  }
  *text = std::to_string(count) + " records of " + Bracketed(table);
  return true;
}

int32_t AWatchSet::ReadContent(VStreamVIT& stream, int32_t) {
  fListed = false;
  return ReadName(stream, &fName, kSetNameLimit);
}

int32_t AWatchSet::WriteContent(VStreamVIT& stream) const { return PutName(stream, fName, kSetNameLimit); }

void AWatchSets::Expanding(WatchChildren* children) {
  if (ProgramIsServer()) {
    for (const ClientListedSelection& s : ServerOwnSets()) children->emplace_back(new AWatchSet(kWatchSet, s.name));
    fBuiltCount = children->size();
    return;
  }
  for (const std::string& name : LocalSetNames()) children->emplace_back(new AWatchSet(kWatchSet, name));
  if (!ClientIsConnected()) return;
  bool ok = false;
  for (const ClientListedSelection& s : ClientServerSets(&ok))
    children->emplace_back(new AWatchSet(kWatchSet, s.name, s.table, s.count, true));
}

bool AWatchSets::NeedsRebuild() { return ProgramIsServer() && ServerOwnSets().size() != fBuiltCount; }

void AWatchNamedSelections::Expanding(WatchChildren* children) {
  if (ProgramIsServer()) {
    for (const ClientListedSelection& s : ServerNamedSelections())
      children->emplace_back(new AWatchSet(kWatchNamedSelection, s.name));
    fBuiltCount = children->size();
    return;
  }
  if (!ClientIsConnected()) return;
  bool ok = false;
  for (const ClientListedSelection& s : ClientServerNamedSelections(&ok))
    children->emplace_back(new AWatchSet(kWatchNamedSelection, s.name, s.table, s.count, true));
}

bool AWatchNamedSelections::NeedsRebuild() { return ProgramIsServer() && ServerNamedSelections().size() != fBuiltCount; }

std::string AWatchLockedRecords::GetName() const {
  const bool known = fTable >= 1 && fTable <= TableCount();
  return std::string("Locked records") + (known ? " of " + Bracketed(fTable) : "");
}

bool AWatchLockedRecords::GetValueText(AStack*, MethodCall*, std::string* text) {
  *text = std::to_string(ProgramIsServer() ? CountLockedRecords(fTable, 0, false) : 0);
  return true;
}

int32_t AWatchLockedRecords::ReadContent(VStreamVIT& stream, int32_t) { return stream.GetWord(&fTable); }

int32_t AWatchLockedRecords::WriteContent(VStreamVIT& stream) const { return stream.PutWord(fTable); }

void AWatchProcesses::Expanding(WatchChildren* children) {
  fBuiltCount = ProcessCount();
  for (int16_t n = 1; n <= fBuiltCount; ++n) children->emplace_back(new AWatchProcess(n));
}

bool AWatchProcesses::NeedsRebuild() { return ProcessCount() != fBuiltCount; }

std::string AWatchProcess::GetName() const {
  if (fProcess < 1 || fProcess > ProcessCount()) return {};
  return std::to_string(fProcess) + ": " + (ProcessIsAlive(fProcess) ? ProcessName(fProcess) : "Ended");
}

bool AWatchProcess::GetValueText(AStack*, MethodCall*, std::string* text) {
  text->clear();
  if (fProcess < 1 || fProcess > ProcessCount()) return false;
  const int16_t state = ProcessIsAlive(fProcess) ? GetProcessState(fProcess) : kProcessStateNotAlive;
  if (state < 0 || state >= int16_t(std::size(kStateTexts))) return true;
  const ProcessEntry* entry = ProcessTableEntry(fProcess);
  *text = std::to_string(entry ? entry->ticksUsed / 60 : 0) + "s " + kStateTexts[state];
  return true;
}

int32_t AWatchProcess::ReadContent(VStreamVIT& stream, int32_t) { return stream.GetWord(&fProcess); }

int32_t AWatchProcess::WriteContent(VStreamVIT& stream) const { return stream.PutWord(fProcess); }

void AWatchSemaphores::Expanding(WatchChildren* children) {
  fBuiltNames = SemaphoreNames();
  for (const std::string& name : fBuiltNames) children->emplace_back(new AWatchSemaphore(name));
}

bool AWatchSemaphores::NeedsRebuild() { return SemaphoreNames() != fBuiltNames; }

AWatchSemaphore::AWatchSemaphore(std::string name) : AWatch(kWatchSemaphore), fName(name.substr(0, kObjectNameLimit)) {}

bool AWatchSemaphore::GetValueText(AStack*, MethodCall*, std::string* text) {
  text->clear();
  unsigned char name[32] = {0};
  name[0] = uint8_t(fName.size());
  std::memcpy(name + 1, fName.data(), fName.size());
  ASemaList* list = GetSemaphoreList(false);
  if (!list) return true;
  const int32_t at = list->Find(name);
  ASemaphore* semaphore = at >= 0 ? list->At(at) : nullptr;
  const int16_t holder = semaphore ? ProcessOfLanguageNumber(semaphore->GetOwner()) : 0;
  if (holder >= 1 && holder <= ProcessCount()) *text = "Held by " + ProcessName(holder);
  return true;
}

int32_t AWatchSemaphore::ReadContent(VStreamVIT& stream, int32_t) { return ReadName(stream, &fName, kObjectNameLimit); }

int32_t AWatchSemaphore::WriteContent(VStreamVIT& stream) const { return PutName(stream, fName, kObjectNameLimit); }

void AWatchConstants::Expanding(WatchChildren* children) {
  for (int16_t index = 1;; ++index) {
    TbSetResLoad(false);
    TbHandle group = TbGetIndResource(kConstantListType, index);
    TbSetResLoad(true);
    if (!group) break;
    int16_t id = 0;
    TbTypeCode type = 0;
    unsigned char name[256] = {0};
    TbGetResInfo(group, &id, &type, name);
    children->emplace_back(new AWatchConstantGroup(id, FromPascal(name).substr(0, kObjectNameLimit)));
  }
}

// The list: a 16-bit count, then length-prefixed entries, each "name:value".
void AWatchConstantGroup::Expanding(WatchChildren* children) {
  TbHandle list = TbGetResource(kConstantListType, fResource);
  if (!list || !*list) return;
  const size_t size = size_t(TbGetHandleSize(list));
  const auto* bytes = reinterpret_cast<const unsigned char*>(*list);
  if (size < 2) return;
  uint16_t count = 0;
  std::memcpy(&count, bytes, 2);
  size_t at = 2;
  for (int i = 0; i < int(count) && at < size; ++i) {
    const size_t length = std::min<size_t>(bytes[at], size - at - 1);
    const std::string entry(reinterpret_cast<const char*>(bytes + at + 1), length);
    at += 1 + length;
    children->emplace_back(new AWatchConstant(entry.substr(0, entry.find(':'))));
  }
}

AWatchConstant::AWatchConstant(std::string name) : AWatch(kWatchConstant), fName(name.substr(0, kObjectNameLimit)) {}

bool AWatchConstant::GetValueText(AStack*, MethodCall*, std::string* text) {
  text->clear();
  VQ9Variables* table = NamedConstantTable();
  if (!table) return false;
  unsigned char name[32] = {0};
  name[0] = uint8_t(fName.size());
  std::memcpy(name + 1, fName.data(), fName.size());
  LangValue value;
  const bool found = table->GetVariable(name, value);
  if (found) *text = DebugValueText(value);
  DisposeValue(value);
  return found;
}

int32_t AWatchConstant::ReadContent(VStreamVIT& stream, int32_t) { return ReadName(stream, &fName, kObjectNameLimit); }

int32_t AWatchConstant::WriteContent(VStreamVIT& stream) const { return PutName(stream, fName, kObjectNameLimit); }
