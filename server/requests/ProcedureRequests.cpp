// The server-run procedures: a project method started in a process of the server with the
// parameters that came with the request, a server process found by name, and the process
// variables of a server process written and read. A client reaches only the variables of its own
// serving process and of the processes its user started from the same station; a started process
// gets a stack within the bounds.
#include <cstring>
#include <map>
#include <vector>

#include "language/core/LanguageTask.h"
#include "language/core/MethodLookup.h"
#include "language/core/MethodRunner.h"
#include "language/core/VariableRef.h"
#include "language/core/VariableReferences.h"
#include "language/core/ValueCopies.h"
#include "platform/porting/TbMemory.h"
#include "server/engine/EngineProcess.h"
#include "server/requests/RequestData.h"
#include "server/requests/ServerRequestsState.h"
#include "server/requests/ServerDispatch.h"
#include "server/requests/ServerProcessRecord.h"
#include "server/requests/ServerReply.h"
#include "server/requests/ServerRequestHandlers.h"
#include "app/network/ClientServerProtocol.h"
#include "toolbox/system/LanguageProcesses.h"
#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/ProcessRecords.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/values/ByteBuffer.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

constexpr uint32_t kStartedSlice = 4;
constexpr int16_t kNoMemory = -108;

// Who started a process through request 146: its user and station.
using Starter = ServerProcessStarter;
using PendingStart = PendingServerStart;

std::map<int16_t, Starter>& Starters() { return TheServerRequestsState().starters; }

std::map<int16_t, PendingStart>& PendingStarts() { return TheServerRequestsState().pendingStarts; }

// The parameters after a header: n value slots after an empty slot 0; null (and true) when n is 0.
// Every parameter is read within the bytes that remain; false when one cannot be.
bool ReadParameters(ByteBuffer& in, int16_t count, TbHandle* out) {
  *out = nullptr;
  if (count <= 0) return true;
  if (int64_t(count) * kVariableRecordSize > ReadBufferRemaining(&in)) return false;
  TbHandle params = NewMemHandle(int32_t(sizeof(LangValue)) * (count + 1));
  if (!params) return false;
  LangValue* slots = reinterpret_cast<LangValue*>(*params);
  for (int16_t i = 0; i <= count; ++i) slots[i] = LangValue();
  for (int16_t i = 1; i <= count; ++i) {
    VariableRecord scratch;
    if (ReadBufferVariable(&in, &scratch, &slots[i]) != 0) {
      DisposeParameterBlock(params, count);
      return false;
    }
  }
  *out = params;
  return true;
}


void RunStartedProcedure() {
  const int16_t self = CurrentProcessNumber();
  // The process may run before the request that made it has handed it its method.
  auto& pending = PendingStarts();
  while (pending.find(self) == pending.end()) YieldToScheduler();
  const PendingStart start = pending[self];
  pending.erase(self);
  {
    LanguageTaskScope scope;
    RunProjectMethod(start.method, start.count, start.params);
    DisposeParameterBlock(start.params, start.count);
  }
  ReleaseEngineProcess(self);
  Starters().erase(self);
}

void StartServerProcess(const uint8_t* data, int32_t length) {
  if (length < kStartHeaderBytes || data[kStartMethodName] > 31 || data[kStartProcessName] > 31)
    return (void)ServerReplyStatus(kBadRequestData);
  RequestData head(data + kStartStackSize, kStartHeaderBytes - kStartStackSize);
  int32_t stack = head.Take<int32_t>();
  head.Take<int32_t>();
  int16_t count = head.Take<int16_t>();
  const bool unique = head.Take<uint8_t>() != 0;
  if (count < 0) count = 0;
  stack = stack < kLeastServerProcessStack ? kLeastServerProcessStack
          : stack > kMostServerProcessStack ? kMostServerProcessStack : stack;
  unsigned char method[32], name[32];
  std::memcpy(method, data + kStartMethodName, 32);
  std::memcpy(name, data + kStartProcessName, 32);
  LoadMethodNameList();
  if (unique) {
    if (const int16_t existing = FindLiveProcessNamed(name)) return (void)ServerReplyLong(existing);
  }
  // Only a project method of the structure runs, looked up as a method calls it.
  const int16_t position = FindMethodByName(ProjectMethodList(), ProjectMethodCount(), method, true);
  if (position == 0) return (void)ServerReplyLong(0);
  TbHandle copy = TbNewHandle(length - kStartHeaderBytes);
  if (length > kStartHeaderBytes && !copy) return (void)ServerReplyStatus(kNoMemory);
  if (copy) std::memcpy(*copy, data + kStartHeaderBytes, size_t(length - kStartHeaderBytes));
  ByteBuffer in;
  InitReadBuffer(&in, false, copy);
  TbHandle params = nullptr;
  const bool read = ReadParameters(in, count, &params);
  if (copy) TbDisposeHandle(copy);
  if (!read) return (void)ServerReplyStatus(kBadRequestData);
  const int16_t process = NewLanguageProcess(RunStartedProcedure, kStartedSlice, uint32_t(stack), name);
  if (process <= 0) {
    DisposeParameterBlock(params, count);
    return (void)ServerReplyStatus(kServerCannotAcceptNow);
  }
  PendingStarts()[process] = {ProjectMethodAt(position).number, params ? count : int16_t(-1), params};
  const ServerProcessRecord* caller = CurrentServerProcess();
  Starters()[process] = {caller->user, caller->stationName};
  ServerReplyLong(process);
}

void FindServerProcess(const uint8_t* data, int32_t length) {
  if (length < 1 || data[0] > 80 || data[0] > length - 1) return (void)ServerReplyStatus(kBadRequestData);
  unsigned char name[81];
  std::memcpy(name, data, size_t(data[0]) + 1);
  ServerReplyWord(FindLiveProcessNamed(name));
}

// The client's own serving process, or one started by its user from its station.
bool MayReachProcess(int16_t process) {
  const ServerProcessRecord* caller = CurrentServerProcess();
  if (process == caller->number) return true;
  const auto found = Starters().find(process);
  return found != Starters().end() && found->second.user == caller->user &&
         found->second.station == caller->stationName;
}

// A variable record of the request: a process or interprocess variable with a name.
bool TakeVariable(ByteBuffer& in, VariableRef* ref, LangValue* value) {
  VariableRecord record;
  if (value) {
    if (ReadBufferVariable(&in, &record, value) != 0) return false;
  } else if (ReadBufferBytes(&in, record.bytes, kVariableRecordSize) != 0) {
    return false;
  }
  std::memcpy(ref, record.bytes, sizeof *ref);
  if (ref->name[0] == 0 || ref->name[0] > 31) return false;
  return ref->scope == kScopeProcess || ref->scope == kScopeInterprocess;
}

void ProcessVariables(const uint8_t* data, int32_t length) {
  const bool write = CurrentServerProcess()->currentCode == kRequestWriteProcessVariables;
  RequestData head(data, length);
  const int16_t process = head.Take<int16_t>();
  const int16_t pairs = head.Take<int16_t>();
  if (head.Short() || pairs < 0 || int64_t(pairs) * kVariableRecordSize > head.Remaining())
    return (void)ServerReplyStatus(kBadRequestData);
  if (process < 1 || process > ProcessCount() || !ProcessIsAlive(process) || !MayReachProcess(process))
    return (void)ServerReplyStatus(kRequestRefused);
  LanguageTask* target = LanguageTaskOfProcess(process);
  if (!target || !target->processVariables) return (void)ServerReplyStatus(kRequestRefused);
  TbHandle copy = TbNewHandle(head.Remaining());
  if (head.Remaining() > 0 && !copy) return (void)ServerReplyStatus(kNoMemory);
  if (copy) std::memcpy(*copy, head.Rest(), size_t(head.Remaining()));
  ByteBuffer in, out;
  InitReadBuffer(&in, false, copy);
  InitWriteBuffer(&out, false, false);
  int16_t status = 0;
  for (int16_t i = 0; i < pairs && status == 0; ++i) {
    VariableRef ref;
    LangValue value;
    if (!TakeVariable(in, &ref, write ? &value : nullptr)) {
      DisposeValue(value);
      status = kBadRequestData;
      break;
    }
    if (write) {
      WithProcessVariablesOf(target, [&] { SetReferencedVariableConverting(ref, value, true); });
    } else {
      LangValue held;
      WithProcessVariablesOf(target, [&] {
        LangValue shallow;
        GetReferencedVariable(ref, shallow);
        CopyValue(shallow, held);
        ClearFetchedValue(ref, shallow);
      });
      status = WriteBufferValue(&out, held);
      DisposeValue(held);
    }
    DisposeValue(value);
  }
  if (copy) TbDisposeHandle(copy);
  if (status != 0) {
    DisposeWriteBuffer(&out);
    return (void)ServerReplyStatus(status);
  }
  ServerReply(write ? nullptr : GetWriteBufferData(&out), write ? 0 : GetWriteBufferPosition(&out), kReplyFinal);
  DisposeWriteBuffer(&out);
}

}  // namespace

void InstallProcedureRequestHandlers() {
  SetServerRequestHandler(kRequestStartServerProcess, StartServerProcess);
  SetServerRequestHandler(kRequestFindServerProcess, FindServerProcess);
  SetServerRequestHandler(kRequestWriteProcessVariables, ProcessVariables);
  SetServerRequestHandler(kRequestReadProcessVariables, ProcessVariables);
}
