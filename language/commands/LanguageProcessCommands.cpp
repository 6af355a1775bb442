// The process and semaphore commands, and a field's values over a selection gathered into an
// array. On the server, processes that a client would start on the server are local processes,
// and the semaphore commands use the server's own list.
#include "language/commands/LanguageProcessCommands.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "language/commands/CommandSupport.h"
#include "language/commands/DatabaseAccess.h"
#include "language/commands/LanguageCommandsState.h"
#include "language/commands/ParameterStorage.h"
#include "language/core/ArrayElements.h"
#include "language/core/ArrayValues.h"
#include "language/core/CommandDispatch.h"
#include "language/core/FieldReferences.h"
#include "language/core/LanguageSemaphores.h"
#include "language/core/LanguageTask.h"
#include "language/core/MethodCode.h"
#include "language/core/MethodCodeServices.h"
#include "language/core/MethodLookup.h"
#include "language/core/MethodRunner.h"
#include "language/core/ClientRecordServices.h"
#include "language/core/ClientRecords.h"
#include "language/core/ClientSearchServices.h"
#include "language/core/NumberResults.h"
#include "language/core/RuntimeErrors.h"
#include "language/core/RuntimeSupport.h"
#include "language/core/TableDescriptors.h"
#include "language/core/ValueCopies.h"
#include "language/core/VariableReferences.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/system/LanguageCurrentState.h"
#include "toolbox/values/ArrayLayouts.h"
#include "server/engine/EngineProcess.h"
#include "server/engine/RecordLocks.h"
#include "server/engine/Selections.h"
#include "toolbox/dialogs/ErrorReports.h"
#include "toolbox/system/ASemaphore.h"
#include "app/network/ClientServerProtocol.h"
#include "toolbox/system/FrontWindows.h"
#include "toolbox/system/LanguageProcesses.h"
#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/ProcessRecords.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/system/RegisteredClients.h"
#include "toolbox/system/ServerCallServices.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/values/ByteBuffer.h"
#include "toolbox/system/WindowTable.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/PStrings.h"

namespace {

enum : int16_t {
  kCmdSemaphoreTestAndSet = 143,
  kCmdSemaphoreClear = 144,
  kCmdStartProcess = 317,
  kCmdPauseProcess = 319,
  kCmdDelayProcess = 323,
  kCmdHideProcess = 324,
  kCmdWindowProcess = 327,
  kCmdDebugProcess = 329,
  kCmdProcessState = 330,
  kCmdProcessProperties = 336,
  kCmdFieldValuesToArray = 339,
  kCmdRecordLockOwner = 353,
  kCmdFindProcessByName = 372,
  kCmdStartServerProcess = 373,
  kCmdRegisterClient = 648,
  kCmdUnregisterClient = 649,
  kCmdListRegisteredClients = 650,
  kCmdExecuteOnClient = 651,
  kCmdSemaphoreTest = 652,
};

// The two kError numbers are raised as runtime errors of the command. kNoMemory goes to
// ReportError beside a message number, while kNoSuchProcess is not reported at all: StateOfProcess
// hands it back as a state.
enum : int16_t {
  kErrorNotIndexed = 19,
  kErrorNoValueArray = 59,
  kMessageFieldValuesFailed = 62,
  kMessageNoProcess = 96,
  kMessageHideRefused = 101,
  kNoMemory = -108,
  kNoSuchProcess = -100,
};

// A method asks for at least 16,000 bytes; the frames of the method runner and the evaluator on
// this platform take several times that before the first line runs, so a process gets at least
// what they need.
constexpr int32_t kLeastStack = 256 * 1024;
// The most a method may ask: a stack of this size is already far beyond what any method needs,
// and a larger request would only take the memory of the program.
constexpr int32_t kMostStack = 64 * 1024 * 1024;
constexpr uint32_t kStartSlice = 4;
constexpr int32_t kOriginStarted = 4;
// Names are cut to this length both when a process is started here and when one is looked up, so a
// longer name still finds the process that was started under its cut form.
constexpr int kProcessNameLimit = 80;

// The body of a process started by a method: it runs the method with its parameters.
void RunStartedMethod() {
  // The hand-over is one slot for the whole program, so it is copied and emptied before anything
  // else runs. From then on this process owns the parameter block; left in the slot, the block
  // would be disposed a second time by ResetLanguageCommandsState.
  ProcessStart& handed = CurrentLanguageCommandsState().processStart;
  const ProcessStart start = handed;
  handed = ProcessStart();
  // A process named with "$" first works on its creator's connection; any other opens its own on a
  // client and ends when it cannot.
  const bool shares = gCurrentTaskUser && gCurrentTaskUser->fName[0] > 0 && gCurrentTaskUser->fName[1] == '$';
  // A nonzero answer means that the connection failed. The method then does not run, and the block
  // has to be released here because the hand-over no longer refers to it.
  if (RecordsOnClient() && !shares && Installed<ClientRecordServices>().connectProcess() != 0) {
    DisposeParameterBlock(start.params, start.paramCount);
    for (int i = 0; i < 3; ++i) YieldToScheduler();
    return;
  }
  LanguageTaskScope scope;
  // A client's process may show dialogs: its errors among them. The server's shows none.
  CurrentLanguageTask()->interfaceFlag = ProgramIsServer() ? 0 : 1;
  // A count of -1 stands for a call without parameters. The block must outlive the method, so it
  // is released after the run returns.
  RunProjectMethod(start.method, start.paramCount, start.params);
  DisposeParameterBlock(start.params, start.paramCount);
}

// A parameter without a value counts as 0. The callers build on this: a stack of 0 is raised to
// kLeastStack, and a process number of 0 fails their range checks.
int32_t NumberParameter(const CommandCall& call, int16_t n) {
  const LangValue* v = ParamValueAt(call, n);
  return v ? ValueToLong(*v) : 0;
}

// A number without a table entry counts as ended, so a caller needs no null check of its own.
bool Ended(int16_t n) {
  const ProcessEntry* e = ProcessTableEntry(n);
  return !e || !e->alive;
}


// The result is set to 0 first, so each way out that starts or finds no process answers 0. The
// parameters are copied into a block, the block is left in the hand-over slot, and
// RunStartedMethod picks it up inside the new process.
void CmdStartProcess(CommandCall& call) {
  SetResultLong(call, 0);
  unsigned char method[256];
  GetParamText(call, 1, method);
  if (method[0] > 31) method[0] = 31;
  int32_t stack = NumberParameter(call, 2);
  // The request is brought into the range from kLeastStack to kMostStack: 32,000 becomes 262,144,
  // a missing size does too, and 100,000,000 becomes 67,108,864.
  stack = stack < kLeastStack ? kLeastStack : stack > kMostStack ? kMostStack : stack;
  unsigned char name[256] = {0};
  bool unique = false;
  std::vector<const LangValue*> values;
  if (call.paramCount >= 3 && !IsStarParameter(call, 3)) {
    GetParamText(call, 3, name);
    if (name[0] > kProcessNameLimit) name[0] = kProcessNameLimit;
  }
  // From the fourth parameter on, a star in any place asks for a unique process and is not passed
  // to the method. The others are kept as pointers in their order; one without a value is skipped,
  // so those after it move up.
  for (int16_t n = 4; n <= call.paramCount; ++n) {
    if (IsStarParameter(call, n)) unique = true;
    else if (const LangValue* v = ParamValueAt(call, n)) values.push_back(v);
  }
  LoadMethodNameList();
  if (unique) {
    // A live process of that name is answered instead of starting another. This comes before the
    // method is looked up, so the method's name plays no part in the answer.
    if (int16_t existing = FindLiveProcessNamed(name)) {
      SetResultLong(call, existing);
      return;
    }
  }
  const int16_t position = FindMethodByName(ProjectMethodList(), ProjectMethodCount(), method, true);
  // Positions count from 1, and 0 means that no project method has this name; the command then
  // answers 0 without reporting an error.
  if (position == 0) return;
  TbHandle params = nullptr;
  const int16_t count = int16_t(values.size());
  // The block has one slot more than there are parameters, because slot 0 stays an empty value and
  // the parameters start at slot 1. Two parameters take three slots: values[0] goes to slots[1]
  // and values[1] to slots[2]. Each slot is made an empty value before anything is copied into it.
  // Without parameters there is no block.
  if (count > 0) {
    params = NewMemHandle(int32_t(sizeof(LangValue)) * (count + 1));
    if (!params) {
      ReportError(kMessageNoProcess, kNoMemory);
      return;
    }
    LangValue* slots = reinterpret_cast<LangValue*>(*params);
    for (int16_t i = 0; i <= count; ++i) slots[i] = LangValue();
    for (int16_t i = 0; i < count; ++i) CopyValue(*values[size_t(i)], slots[i + 1]);
  }
  ProcessStart& handed = CurrentLanguageCommandsState().processStart;
  // The slot must be filled before the process is created, since the new process reads it as its
  // first step. The position found above is turned into the method's number here, and no
  // parameters become a count of -1.
  handed = ProcessStart{ProjectMethodAt(position).number, count > 0 ? count : int16_t(-1), params};
  const int16_t process = NewLanguageProcess(RunStartedMethod, kStartSlice, uint32_t(stack), name);
  if (process == 0) {
    // No process will take the block over, so the slot is emptied and the block released here. An
    // uncleared slot would keep a handle that is already disposed.
    handed = ProcessStart();
    DisposeParameterBlock(params, count);
    ReportError(kMessageNoProcess, kNoMemory);
    return;
  }
  if (TaskUserBasic* record = GetProcessRecord(process)) SetProcessRecordValue(record->fLanguageNumber, kOriginStarted);
  SetResultLong(call, process);
}

constexpr int16_t kStartHeaderTemplate = 106;
constexpr int16_t kCallRecordTemplate = 139;

// A header in the server's order by its template with the parameters after it, sent through the
// client's connection; the reply, null without one (or when the block could not be built).
TbHandle AskServer(int16_t request, int16_t headerTemplate, const void* header, int32_t length, ByteBuffer& params) {
  ByteBuffer block;
  // The block takes its byte order from the parameter buffer, so that the header and the
  // parameters, which were written earlier, reach the server in the same order.
  InitWriteBuffer(&block, params.swap != 0, false);
  WriteBufferRecord(&block, header, length, headerTemplate);
  // The parameters were already encoded when they were written, so their bytes are appended as
  // they stand and do not go through a template.
  WriteBufferBytes(&block, GetWriteBufferData(&params), GetWriteBufferPosition(&params));
  // The parameter buffer is used up here whether or not the request is sent. A caller must not
  // dispose it again after AskServer, but must do so itself on a path that does not call it.
  DisposeWriteBuffer(&params);
  TbHandle reply = nullptr;
  if (block.error == 0)
    Installed<ClientRecordServices>().request(request, GetWriteBufferData(&block), GetWriteBufferPosition(&block),
                                              &reply);
  DisposeWriteBuffer(&block);
  return reply;
}

// The first four bytes of a reply as a number. The reply is disposed here, so the caller must not
// use it afterwards; a null reply or one shorter than four bytes gives 0.
int32_t ReplyLong(TbHandle reply) {
  int32_t value = 0;
  if (reply && TbGetHandleSize(reply) >= 4) std::memcpy(&value, *reply, 4);
  if (reply) TbDisposeHandle(reply);
  return value;
}

// The parameters from n on, each as a variable record of no name followed by its value; a `*`
// sets the unique flag instead when unique is given.
int16_t WriteCallParameters(CommandCall& call, int16_t n, ByteBuffer& block, bool* unique) {
  VariableRecord record;
  record.SetLong(32, -1);
  record.SetLong(36, -1);
  record.bytes[40] = 3;
  int16_t count = 0;
  for (; n <= call.paramCount; ++n) {
    // Where the caller passes no flag, as CmdExecuteOnClient does, a star gets no special
    // treatment and goes on as an ordinary parameter.
    if (unique && IsStarParameter(call, n)) {
      *unique = true;
      continue;
    }
    const LangValue* v = ParamValueAt(call, n);
    // A parameter without a value or a failed write ends the whole list with -1, unlike the local
    // start, which skips such a parameter. The buffer stays the caller's to dispose.
    if (!v || WriteBufferVariable(&block, record, v) != 0) return -1;
    ++count;
  }
  return count;
}

// On a client the method starts in a process of the server: the start header in the server's order,
// the parameters after it; the result is the server's process number negated.
void CmdStartServerProcess(CommandCall& call) {
  if (ProgramIsServer()) return CmdStartProcess(call);
  SetResultLong(call, 0);
  const bool swap = Installed<ServerCallServices>().serverOrderDiffers();
  ByteBuffer params;
  InitWriteBuffer(&params, swap, false);
  // A star in the third place stands where the process name would be: it asks for a unique process
  // and leaves the name in the header empty. Stars further on are found by WriteCallParameters.
  bool unique = call.paramCount >= 3 && IsStarParameter(call, 3);
  const int16_t count = WriteCallParameters(call, 4, params, &unique);
  uint8_t header[kStartHeaderBytes] = {0};
  unsigned char text[256];
  GetParamText(call, 1, text);
  CopyPString(text, header + kStartMethodName, 32);
  if (call.paramCount >= 3 && !IsStarParameter(call, 3)) {
    GetParamText(call, 3, text);
    CopyPString(text, header + kStartProcessName, 32);
  }
  const int32_t stack = NumberParameter(call, 2), one = 1;
  // The count follows the convention of the local start: -1 for no parameters. A failed count also
  // becomes -1 here, but the test of count below keeps that header from being sent.
  const int16_t sent = count > 0 ? count : int16_t(-1);
  std::memcpy(header + kStartStackSize, &stack, 4);
  std::memcpy(header + kStartStackSize + 4, &one, 4);
  std::memcpy(header + kStartParameterCount, &sent, 2);
  header[kStartUniqueFlag] = unique ? 1 : 0;
  TbHandle reply = nullptr;
  // When the parameters could not be written, no request goes out and the buffer is disposed here,
  // because AskServer would have done it. The reply stays null and the result is 0.
  if (count >= 0) reply = AskServer(kRequestStartServerProcess, kStartHeaderTemplate, header, kStartHeaderBytes, params);
  else DisposeWriteBuffer(&params);
  // The sign tells the two sides apart: process 7 of the server is answered as -7, while a local
  // process has a positive number. ReplyLong also disposes the reply.
  SetResultLong(call, -ReplyLong(reply));
}

void CmdPauseOrDelay(CommandCall& call) {
  const int32_t n = NumberParameter(call, 1);
  // Process 1 cannot be paused or delayed. The range is checked on the 32-bit number before it is
  // narrowed, since 65,538 cut to 16 bits would become 2 and act on another process.
  if (n <= 1 || n > ProcessCount()) return;
  if (call.command == kCmdPauseProcess) PauseProcess(int16_t(n));
  else DelayProcess(int16_t(n), uint32_t(std::max<int32_t>(0, NumberParameter(call, 2))));
  YieldToScheduler();
}

void CmdHideProcess(CommandCall& call) {
  const int32_t n = NumberParameter(call, 1);
  if (n <= 1 || n > ProcessCount()) return;
  HideProcess(int16_t(n));
}

void CmdDebugProcess(CommandCall& call) {
  const int32_t n = NumberParameter(call, 1);
  // Process 1 is allowed here, unlike in the pause and hide commands. Only a flag is set in the
  // other process's language task; nothing is run on its behalf here.
  if (n < 1 || n > ProcessCount() || Ended(int16_t(n))) return;
  if (LanguageTask* task = LanguageTaskOfProcess(int16_t(n))) task->debuggerPending = 1;
}

// The state for both commands that answer one. A number outside the table gives kNoSuchProcess,
// and so does a missing parameter, which arrives as 0.
int16_t StateOfProcess(int32_t n) {
  if (n < 1 || n > ProcessCount()) return kNoSuchProcess;
  return GetProcessState(int16_t(n));
}

void CmdProcessState(CommandCall& call) { SetResultLong(call, StateOfProcess(NumberParameter(call, 1))); }

void CmdProcessProperties(CommandCall& call) {
  const int32_t n = NumberParameter(call, 1);
  // Without an entry the command still answers: an empty name, the state from StateOfProcess, not
  // visible, and 0 for the serial number and the kind. The fourth parameter is the exception and
  // keeps its old value. The range check comes before the number is narrowed.
  const ProcessEntry* e = n >= 1 && n <= ProcessCount() ? ProcessTableEntry(int16_t(n)) : nullptr;
  TaskUserBasic* record = e ? GetProcessRecord(int16_t(n)) : nullptr;
  unsigned char name[32] = {0};
  if (record) CopyPString(record->fName, name, 32);
  SetVariableParamText(call, 2, name);
  SetVariableParamLong(call, 3, StateOfProcess(n));
  if (e) SetVariableParamLong(call, 4, int32_t(e->ticksUsed));
  if (call.paramCount >= 5) SetVariableParamBoolean(call, 5, e && !IsProcessHidden(int16_t(n)));
  if (call.paramCount >= 6) SetVariableParamLong(call, 6, e ? e->serial : 0);
  if (call.paramCount >= 7) {
    // The kind code exists only in a full record, so the cast must wait for IsFullRecord; a basic
    // record or none gives 0.
    const taskuser* full = record && record->IsFullRecord() ? static_cast<const taskuser*>(record) : nullptr;
    SetVariableParamLong(call, 7, full ? full->fKindCode : 0);
  }
}

void CmdFindProcessByName(CommandCall& call) {
  unsigned char name[256];
  GetParamText(call, 1, name);
  if (name[0] > kProcessNameLimit) name[0] = kProcessNameLimit;
  // A second parameter, whatever its value, sends the question from a client to the server. The
  // answer is negated as in CmdStartServerProcess, so server process 5 comes back as -5; no reply,
  // or one too short, gives 0.
  if (call.paramCount >= 2 && !ProgramIsServer()) {
    TbHandle reply = nullptr;
    // The length byte travels with the characters, so a name of five characters is sent as six
    // bytes.
    Installed<ClientRecordServices>().request(kRequestFindServerProcess, name, name[0] + 1, &reply);
    int16_t number = 0;
    if (reply && TbGetHandleSize(reply) >= 2) std::memcpy(&number, *reply, 2);
    if (reply) TbDisposeHandle(reply);
    SetResultLong(call, -number);
    return;
  }
  SetResultLong(call, FindLiveProcessNamed(name));
}

// The process that owns the front visible window, or with any parameter the front document window.
void CmdWindowProcess(CommandCall& call) {
  TbWindowPtr window = call.paramCount > 0 ? GetFrontDocumentWindow() : FindFrontVisibleWindow();
  SetResultLong(call, window ? GetWindowOwner(window) : 0);
}

void CmdRecordLockOwner(CommandCall& call) {
  // TakeTableParameter receives this position by reference, and the four variables to fill are
  // counted from the value it leaves there, so the command works with its table given or left out.
  int16_t n = 1;
  const int16_t table = TakeTableParameter(call, n, 0);
  if (table == 0 || !DatabaseReachable(call)) return;
  const int32_t record = CurrentRecordOf(table);
  const unsigned char empty[1] = {0};
  int32_t owner = 0;
  unsigned char processName[32] = {0};
  unsigned char user[256] = {0}, station[32] = {0};
  // Without a current record the number is negative: the owner stays 0 and the texts stay empty,
  // and the variables are still set below.
  if (record >= 0) {
    owner = RecordLockHolder(table, record);
    // Where the records are local, the holder is a process of this program and its name is in its
    // own record; user and station stay empty. On a client HolderDetails supplies all three texts.
    if (owner > 0 && !RecordsOnClient()) {
      if (TaskUserBasic* record = GetProcessRecord(int16_t(owner))) CopyPString(record->fName, processName, 32);
    } else if (owner > 0) {
      HolderDetails(int16_t(owner), user, station, processName);
    }
  }
  SetVariableParamLong(call, n, owner);
  SetVariableParamText(call, int16_t(n + 1), user[0] ? user : empty);
  SetVariableParamText(call, int16_t(n + 2), station[0] ? station : empty);
  SetVariableParamText(call, int16_t(n + 3), processName);
}

void CmdSemaphore(CommandCall& call) {
  unsigned char name[256];
  GetParamText(call, 1, name);
  switch (call.command) {
    case kCmdSemaphoreTestAndSet:
      // A missing or negative second parameter is passed on as 0.
      SetResultBoolean(call, TestAndSetSemaphore(name, std::max<int32_t>(0, NumberParameter(call, 2))));
      break;
    case kCmdSemaphoreClear: ClearSemaphore(name); break;
    default: {
      // The server keeps every name in its own list; a client asks it about the global ones.
      unsigned char cut[32];
      // The cut form serves both to decide whether the name is local and to look it up, so both
      // questions concern the same name.
      CutSemaphoreName(name, cut);
      const bool own = ProgramIsServer() || IsLocalSemaphoreName(cut);
      SetResultBoolean(call, (own ? SemaphoreOwner(cut) : SemaphoreStatus(cut)) != 0);
      break;
    }
  }
}

// On a client the server gathers the values into one array value; the variable takes it when it
// is of the same kind or undefined, else it is dropped. A lost connection (-1) ends silently,
// another failure of the server is reported, a positive code is the runtime error.
void FieldValuesToArrayOnClient(CommandCall& call, int16_t table, int16_t field, const VariableRef& ref) {
  LangValue held;
  GetReferencedVariable(ref, held);
  int16_t width = 0;
  // The declared width of a string array is found backwards from its element size: the smallest
  // width from 1 to 255 that gives this size is taken. Width 0 is sent for any other kind of
  // variable.
  if (held.tag == kLangStringArray)
    for (int16_t c = 1; c <= 255 && width == 0; ++c)
      if (StringElementSizeFor(c) == ArrayElementSize(held)) width = c;
  LangValue fetched;
  const int16_t error = Installed<ClientSearchServices>().fieldValuesToArray(table, field, held.tag, width, &fetched);
  if (error > 0) RaiseCommandError(error, call);
  else if (error < -1) ReportError(kMessageFieldValuesFailed, error);
  if (error == 0 && (fetched.tag == held.tag || held.tag == kLangUndefined)) {
    // The old value is released before the variable takes the fetched one. The fetched array is
    // not disposed on this path, because the variable holds it from here on.
    DisposeValue(held);
    SetReferencedVariable(ref, fetched);
  } else {
    DisposeValue(fetched);
  }
  SetOK(error == 0 && PendingRuntimeError() == 0);
}

// The values of a field over the table's selection, in its order, into an array of the field's
// kind (element 0 left empty).
void CmdFieldValuesToArray(CommandCall& call) {
  // OK is cleared first, so that each early return below leaves it false.
  SetOK(false);
  if (call.paramCount < 2 || !call.params[0] || !ParamIsReference(call, 0) || !ParamIsReference(call, 1)) return;
  const ValueReference& field = *ParamReference(call, 0);
  if (field.kind != kReferenceField || field.field.field == 0) return;
  // A reference with table 0 means the default table of the call.
  const int16_t table = field.field.table != 0 ? field.field.table : DefaultTableOf(call);
  TbHandle d = DescriptorOf(table);
  if (!d || !DatabaseReachable(call)) return;
  if (field.field.pathLength != 0) {
    RaiseCommandError(kErrorNotIndexed, call);
    return;
  }
  const uint8_t type = FieldType(d, field.field.field);
  // These three field types are refused before the array is touched, so the variable keeps its
  // value.
  if (type == kFieldPicture || type == kFieldBlob || type == kFieldSubtable) {
    RaiseCommandError(kErrorNoValueArray, call);
    return;
  }
  const ValueReference& target = *ParamReference(call, 1);
  if (target.kind != kReferenceVariable) return;
  VariableRef ref;
  MakeVariableRef(target, ref);
  // With no element chosen, the reference stands for the whole variable, which is read here and
  // replaced as one array at the end.
  ref.element = -1;
  if (RecordsOnClient()) return FieldValuesToArrayOnClient(call, table, field.field.field, ref);
  const int32_t count = SelectionSizeOf(table);
  LangValue array;
  GetReferencedVariable(ref, array);
  DisposeValue(array);
  if (!DeclareArray(array, type, count, false, 0, true)) return;
  // SetArrayElement finds its place through the task's element context, which belongs to the
  // running method. The context is saved before the loop and put back after it; otherwise the
  // method would go on with the last element filled here.
  LanguageTask* task = CurrentLanguageTask();
  const uint8_t scope = task->elementScope;
  const int32_t element = task->element, second = task->secondElement;
  for (int32_t p = 0; p < count; ++p) {
    LangValue raw, value;
    // Position p of the selection belongs to element p + 1. A record that cannot be read or
    // converted leaves its element as declared and does not shift the rest: if the second of three
    // fails, elements 1 and 3 are set and 2 stays empty.
    if (ReadStoredField(table, GetSelectionRecordNumber(p, table), field.field.field, raw) &&
        FieldValueFromRaw(type, &raw, value, false) == 0) {
      SetElementContext(ref.scope, p + 1, -1);
      SetArrayElement(array, value);
    }
    // Both values are released in every round, also when the read or the conversion failed.
    DisposeValue(value);
    DisposeValue(raw);
  }
  SetElementContext(scope, element, second);
  SetReferencedVariable(ref, array);
  SetOK(PendingRuntimeError() == 0);
}

// Client registration belongs to clients: on the server the commands do nothing. The period is
// given in seconds; the poll interval is at least 60 ticks.
void CmdRegistration(CommandCall& call) {
  if (ProgramIsServer()) return;
  const ServerCallServices& services = Installed<ServerCallServices>();
  if (call.command == kCmdUnregisterClient) return SetOK(services.stopRegistration(false));
  unsigned char name[256] = {0};
  if (call.paramCount >= 1) {
    GetParamText(call, 1, name);
    if (name[0] > kProcessNameLimit) name[0] = kProcessNameLimit;
  }
  bool shared = false;
  if (call.paramCount == 2) {
    if (IsStarParameter(call, 2)) {
      shared = true;
    } else {
      // A second has 60 ticks, so 5 gives 300. As the product is a multiple of 60, the limit
      // catches periods of zero or less, which become 60.
      const int32_t ticks = NumberParameter(call, 2) * 60;
      services.setPollDelay(uint32_t(ticks < 57 ? 60 : ticks));
    }
  } else if (call.paramCount >= 3) {
    shared = IsStarParameter(call, 3);
  }
  // Without parameters the name is passed as null, not as an empty string.
  SetOK(services.startRegistration(call.paramCount >= 1 ? name : nullptr, shared));
}

// Shared by the listing command and RegisteredClientNames. The server copies out its own list; a
// client asks by request and unpacks the answer, and no reply gives an empty list.
std::vector<RegisteredClientEntry> RegisteredClients() {
  std::vector<RegisteredClientEntry> list;
  if (ProgramIsServer()) return RegisteredClientList();
  TbHandle reply = nullptr;
  Installed<ClientRecordServices>().request(kRequestRegisteredClients, nullptr, 0, &reply);
  const int32_t size = reply ? TbGetHandleSize(reply) : 0;
  int16_t count = 0;
  if (size >= 2) std::memcpy(&count, *reply, 2);
  // The loop is bound by the count in the reply and also by its real size, so a reply that
  // announces ten entries but holds three yields three and nothing is read past its end.
  for (int16_t i = 0; i < count && 2 + int64_t(i + 1) * kRegisteredClientEntryBytes <= size; ++i) {
    const uint8_t* at = reinterpret_cast<const uint8_t*>(*reply) + 2 + i * kRegisteredClientEntryBytes;
    RegisteredClientEntry e;
    CopyPString(at, e.name, 32);
    // The waiting calls follow the 32 bytes of the name. They are copied bytewise because they are
    // not aligned: in the first entry they lie at offset 34 of the reply.
    std::memcpy(&e.waitingCalls, at + 32, 4);
    list.push_back(e);
  }
  if (reply) TbDisposeHandle(reply);
  return list;
}

// The registered clients' names and their waiting calls into the two arrays: the server's own list
// on the server, request 175's answer on a client.
void CmdListRegisteredClients(CommandCall& call) {
  SetOK(false);
  const std::vector<RegisteredClientEntry> list = RegisteredClients();
  PrepareTextArrayParameter(call, 1, int32_t(list.size()));
  LangValue counts;
  // PrepareNumericArrayParameter answers true when it fails. An error from the text array is
  // tested first, so the second array is not begun after a failure of the first.
  if (PendingRuntimeError() != 0 || PrepareNumericArrayParameter(call, 2, int32_t(list.size()), counts)) return;
  for (size_t i = 0; i < list.size(); ++i) {
    SetFetchedTextArrayElement(int32_t(i + 1), list[i].name);
    SetNumericArrayElement(counts, int32_t(i + 1), list[i].waitingCalls);
  }
  // The arrays are stored into the variables after all elements are filled, and OK is set last.
  StoreTextArrayParameter(call, 1);
  StoreNumericArrayParameter(call, 2, counts);
  SetOK(true);
}

// A call of a method for the clients registered under a name: on the server straight into their
// queues, on a client through request 176.
void CmdExecuteOnClient(CommandCall& call) {
  SetOK(false);
  if (call.paramCount < 2) return;
  const bool server = ProgramIsServer();
  ByteBuffer params;
  // Calls queued on the server itself stay in its own byte order; swapping matters when a client
  // writes for a server of the other order.
  InitWriteBuffer(&params, !server && Installed<ServerCallServices>().serverOrderDiffers(), false);
  const int16_t count = WriteCallParameters(call, 3, params, nullptr);
  if (count < 0 || params.error != 0) return DisposeWriteBuffer(&params);
  uint8_t record[kServerCallRecordBytes] = {0};
  unsigned char text[256];
  GetParamText(call, 1, text);
  CopyPString(text, record + kCallTargetName, 32);
  GetParamText(call, 2, text);
  CopyPString(text, record + kCallMethodName, 32);
  std::memcpy(record + kCallParameterCount, &count, 2);
  if (server) {
    // The queued bytes have the layout a client sends: the call record, then the encoded
    // parameters. They are copied before the buffer is disposed, because the pointer leads into
    // that buffer.
    std::vector<uint8_t> queued(record, record + kServerCallRecordBytes);
    const auto* bytes = static_cast<const uint8_t*>(GetWriteBufferData(&params));
    queued.insert(queued.end(), bytes, bytes + GetWriteBufferPosition(&params));
    DisposeWriteBuffer(&params);
    return SetOK(QueueClientCall(std::move(queued)) >= 0);
  }
  if (TbHandle reply = AskServer(kRequestQueueClientCall, kCallRecordTemplate, record, kServerCallRecordBytes, params))
    TbDisposeHandle(reply);
  SetOK(true);
}

}  // namespace

std::vector<std::string> RegisteredClientNames() {
  std::vector<std::string> names;
  for (const RegisteredClientEntry& e : RegisteredClients())
    names.emplace_back(reinterpret_cast<const char*>(e.name + 1), e.name[0]);
  return names;
}

// Starts a method without parameters in a server process named after it. It returns false on the
// server itself or without a reply; true means that a reply came, as the number in it is not read.
bool StartMethodOnServer(const unsigned char* method) {
  if (ProgramIsServer()) return false;
  ByteBuffer params;
  // The buffer stays empty but must be prepared, because AskServer takes the byte order from it
  // and disposes it.
  InitWriteBuffer(&params, Installed<ServerCallServices>().serverOrderDiffers(), false);
  uint8_t header[kStartHeaderBytes] = {0};
  CopyPString(method, header + kStartMethodName, 32);
  CopyPString(method, header + kStartProcessName, 32);
  const int32_t stack = -1, one = 1;
  std::memcpy(header + kStartStackSize, &stack, 4);
  std::memcpy(header + kStartStackSize + 4, &one, 4);
  TbHandle reply = AskServer(kRequestStartServerProcess, kStartHeaderTemplate, header, kStartHeaderBytes, params);
  if (!reply) return false;
  TbDisposeHandle(reply);
  return true;
}

// Queues a call without parameters; the count in the record is 0 because the record starts zeroed.
// Success is an answer of 0 or more from the queue on the server, and the arrival of a reply on a
// client.
bool QueueMethodForClient(const unsigned char* client, const unsigned char* method) {
  uint8_t record[kServerCallRecordBytes] = {0};
  CopyPString(method, record + kCallMethodName, 32);
  CopyPString(client, record + kCallTargetName, 32);
  if (ProgramIsServer()) return QueueClientCall(std::vector<uint8_t>(record, record + kServerCallRecordBytes)) >= 0;
  ByteBuffer params;
  InitWriteBuffer(&params, Installed<ServerCallServices>().serverOrderDiffers(), false);
  TbHandle reply = AskServer(kRequestQueueClientCall, kCallRecordTemplate, record, kServerCallRecordBytes, params);
  if (!reply) return false;
  TbDisposeHandle(reply);
  return true;
}

// Pause and delay, the semaphore commands and the registration commands share routines that branch
// on call.command. Their last branch takes any other number: a new one registered here without its
// own branch would delay a process, test a semaphore or register the client.
void RegisterLanguageProcessCommands() {
  RegisterCommandRoutine(kCmdStartProcess, CmdStartProcess);
  RegisterCommandRoutine(kCmdStartServerProcess, CmdStartServerProcess);
  RegisterCommandRoutine(kCmdPauseProcess, CmdPauseOrDelay);
  RegisterCommandRoutine(kCmdDelayProcess, CmdPauseOrDelay);
  RegisterCommandRoutine(kCmdHideProcess, CmdHideProcess);
  RegisterCommandRoutine(kCmdDebugProcess, CmdDebugProcess);
  RegisterCommandRoutine(kCmdProcessState, CmdProcessState);
  RegisterCommandRoutine(kCmdProcessProperties, CmdProcessProperties);
  RegisterCommandRoutine(kCmdFindProcessByName, CmdFindProcessByName);
  RegisterCommandRoutine(kCmdRecordLockOwner, CmdRecordLockOwner);
  RegisterCommandRoutine(kCmdWindowProcess, CmdWindowProcess);
  RegisterCommandRoutine(kCmdFieldValuesToArray, CmdFieldValuesToArray);
  for (int16_t c : {kCmdSemaphoreTestAndSet, kCmdSemaphoreClear, kCmdSemaphoreTest})
    RegisterCommandRoutine(c, CmdSemaphore);
  RegisterCommandRoutine(kCmdRegisterClient, CmdRegistration);
  RegisterCommandRoutine(kCmdUnregisterClient, CmdRegistration);
  RegisterCommandRoutine(kCmdListRegisteredClients, CmdListRegisteredClients);
  RegisterCommandRoutine(kCmdExecuteOnClient, CmdExecuteOnClient);
}
