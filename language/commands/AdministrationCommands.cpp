// The commands that administer the database: a field's index made or dropped, the journal changed,
// the data file's path and segments, the journal's name. On the server they call the engine and
// the journal; on a client they are requests to the server, which checks the user's rights, and a
// lost connection raises its error.
#include "language/commands/AdministrationCommands.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "language/commands/CommandErrors.h"
#include "language/commands/CommandSupport.h"
#include "language/commands/DatabaseAccess.h"
#include "language/core/ClientRecordServices.h"
#include "language/core/CommandDispatch.h"
#include "language/core/LanguageTask.h"
#include "language/core/NamedVariables.h"
#include "language/core/RuntimeErrors.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbErrors.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "server/engine/DataFileSegments.h"
#include "server/engine/IndexBuilding.h"
#include "server/index/IndexKeys.h"
#include "server/index/Journal.h"
#include "toolbox/dialogs/ErrorReports.h"
#include "app/network/ClientServerProtocol.h"

namespace {

enum : int16_t {
  kCmdSetFieldIndex = 344,
  kCmdChangeJournalFile = 345,
  kCmdDataFilePath = 490,
  kCmdDataSegmentList = 527,
  kCmdJournalFileName = 928,
};

constexpr int16_t kNoWaitOffset = 10;
constexpr int16_t kMostFillValue = 100;
constexpr int16_t kJournalMessage = 91;
constexpr int16_t kJournalStatusCleared = 3;
constexpr int32_t kMostPathBytes = 255;

// The reply of a request in a new handle (null when it failed or brought nothing), its status in
// *status.
TbHandle Ask(int16_t request, const void* data, int32_t size, int16_t* status) {
  TbHandle reply = nullptr;
  *status = Installed<ClientRecordServices>().request(request, data, size, &reply);
  if (*status == 0 && reply && TbGetHandleSize(reply) > 0) return reply;
  if (reply) TbDisposeHandle(reply);
  return nullptr;
}

void ToPString(const std::string& text, unsigned char* out) {
  const size_t n = std::min(text.size(), size_t(kMostPathBytes));
  out[0] = uint8_t(n);
  std::memcpy(out + 1, text.data(), n);
}

std::string PathOfSpec(const TbFileSpec& spec) {
  char path[1024];
  return TbFileSpecToPath(&spec, path, sizeof path) == 0 ? std::string(path) : std::string();
}

// Request 48 builds the index of the field code; the field is then marked indexed with the index
// number the reply gives. Answers the reply's status.
int16_t RequestIndexCreation(TbHandle d, int16_t table, int16_t field, int16_t code, int32_t value, bool valueGiven) {
  const int16_t block[4] = {table, code, 0, int16_t(valueGiven ? value + 1 : 0)};
  int16_t status = 0;
  TbHandle reply = Ask(kRequestBuildFieldIndex, block, int32_t(sizeof block), &status);
  if (status != 0) {
    if (reply) TbDisposeHandle(reply);
    return status;
  }
  int16_t index = -1;
  if (reply && TbGetHandleSize(reply) >= int32_t(sizeof index)) std::memcpy(&index, *reply, sizeof index);
  if (reply) TbDisposeHandle(reply);
  SetFieldWord(d, field, kFieldEntryIndex, index);
  SetFieldWord(d, field, kFieldEntryFlags, int16_t(uint16_t(FieldWord(d, field, kFieldEntryFlags)) | kFieldFlagIndexed));
  return 0;
}

// Request 47 drops the index of the index code. Answers the reply's status.
int16_t RequestIndexDeletion(int16_t indexCode) {
  int16_t status = 0;
  if (TbHandle reply = Ask(kRequestDeleteIndex, &indexCode, int32_t(sizeof indexCode), &status)) TbDisposeHandle(reply);
  return status;
}

// The field's index: the fill value (third parameter, cut to 0..100) or "*" for the plain field
// code; without either the code asks not to wait.
void CmdSetFieldIndex(CommandCall& call) {
  if (call.paramCount < 2 || !ParamIsReference(call, 0)) return;
  const ValueReference* r = ParamReference(call, 0);
  if (r->kind != kReferenceField || r->field.field == 0) return;
  const int16_t table = r->field.table != 0 ? r->field.table : DefaultTableOf(call);
  const int16_t field = r->field.field;
  TbHandle d = DescriptorOf(table);
  if (!d || field > DescriptorFieldCount(d) || !IsIndexKeyType(FieldType(d, field))) return;
  const LangValue* on = ParamValueAt(call, 2);
  bool plainCode = call.paramCount >= 4;
  bool valueGiven = false;
  int32_t value = 0;
  if (call.paramCount >= 3) {
    if (IsStarParameter(call, 3)) {
      plainCode = true;
    } else {
      value = std::clamp(GetParamLong(call, 3), int32_t(0), int32_t(kMostFillValue));
      valueGiven = true;
    }
  }
  const int16_t code = plainCode ? field : int16_t(-field - kNoWaitOffset);
  const uint16_t flags = uint16_t(FieldWord(d, field, kFieldEntryFlags));
  const bool indexed = (flags & kFieldFlagIndexed) != 0;
  if (!DatabaseReachable(call)) return;
  if (on && on->boolean && !indexed) {
    if (!RecordsOnClient()) {
      if (int16_t err = BuildFieldIndex(table, field)) RaiseCommandError(err, call);
      return;
    }
    if (int16_t status = RequestIndexCreation(d, table, field, code, value, valueGiven))
      RaiseCommandError(status, call);
    return;
  }
  const int16_t index = FieldWord(d, field, kFieldEntryIndex);
  if (on && on->boolean) return;
  if (!RecordsOnClient()) {
    if (indexed && index != -1) DropFieldIndex(table, field);
    return;
  }
  if (!indexed || index == -1) return;
  const int16_t indexCode = plainCode ? index : int16_t(-index - kNoWaitOffset);
  DropFieldIndexReferences(d, field);
  if (int16_t status = RequestIndexDeletion(indexCode)) return (void)RaiseCommandError(status, call);
  SetFieldWord(d, field, kFieldEntryIndex, -1);
  SetFieldWord(d, field, kFieldEntryFlags, int16_t(flags & ~kFieldFlagIndexed));
}

void SetOKFlag(bool on) {
  CurrentLanguageTask()->okFlag = on ? 1 : 0;
  SetOKVariable();
}

// The journal of that name opened or created; "*" stops journaling; an empty name does nothing.
void CmdChangeJournalFile(CommandCall& call) {
  unsigned char name[256] = {0};
  if (IsStarParameter(call, 1)) {
    name[0] = 0;
  } else {
    GetParamText(call, 1, name);
    if (name[0] == 0) return;
  }
  SetOKFlag(false);
  if (!DatabaseReachable(call)) return;
  int16_t status = 0;
  if (!RecordsOnClient()) {
    TbFileSpec spec{};
    const std::string path(reinterpret_cast<const char*>(name + 1), name[0]);
    const TbOSErr made = path.empty() ? 0 : TbPathToFileSpec(path.c_str(), &spec);
    status = path.empty() ? OpenJournal(nullptr) : made == 0 || made == kTbFnfErr ? OpenJournal(&spec) : made;
  } else if (TbHandle reply = Ask(kRequestChangeJournal, name, int32_t(name[0]) + 1, &status)) {
    TbDisposeHandle(reply);
  }
  if (status == 0) return SetOKFlag(true);
  if (status != kJournalStatusCleared) ReportError(kJournalMessage, status);
}

// The data file's path: a client asks the server (segment 1 only); on the server the path of
// segment n. *status: the request's error.
std::string DataFilePath(int32_t segment, int16_t* status) {
  *status = 0;
  if (!RecordsOnClient()) {
    const SegmentInfo* s = Segment(segment);
    return s ? PathOfSpec(s->spec) : std::string();
  }
  if (segment != 1) return {};
  std::string path;
  if (TbHandle reply = Ask(kRequestDataFilePath, nullptr, 0, status)) {
    const uint8_t n = uint8_t((*reply)[0]);
    if (n < TbGetHandleSize(reply)) path.assign(*reply + 1, *reply + 1 + n);
    TbDisposeHandle(reply);
  }
  return path;
}

void CmdGetDataFilePath(CommandCall& call) {
  int32_t segment = 1;
  GetOptionalParamLong(call, 1, &segment);
  if (!DatabaseReachable(call)) return;
  int16_t status = 0;
  unsigned char text[256];
  ToPString(DataFilePath(segment, &status), text);
  if (status != 0) return (void)RaiseCommandError(status, call);
  SetResultText(call, text);
}

void CmdGetDataSegmentList(CommandCall& call) {
  if (!DatabaseReachable(call)) return;
  std::vector<std::string> paths;
  const int32_t count = RecordsOnClient() ? 1 : SegmentCount();
  for (int32_t s = 1; s <= count; ++s) {
    int16_t status = 0;
    paths.push_back(DataFilePath(s, &status));
    if (status != 0) return (void)RaiseCommandError(status, call);
  }
  PrepareTextArrayParameter(call, 1, int32_t(paths.size()));
  if (PendingRuntimeError() != 0) return;
  for (size_t i = 0; i < paths.size(); ++i) {
    unsigned char text[256];
    ToPString(paths[i], text);
    SetFetchedTextArrayElement(int32_t(i + 1), text);
  }
  StoreTextArrayParameter(call, 1);
}

// The open journal's path; on a client the bytes the server answers (at most 255), OK 1 when some.
void CmdGetJournalFileName(CommandCall& call) {
  unsigned char text[256] = {0};
  if (!RecordsOnClient()) {
    const JournalState journal = CurrentJournalState();
    if (journal.inUse) ToPString(journal.path, text);
    return SetResultText(call, text);
  }
  SetOKFlag(false);
  if (!DatabaseReachable(call)) return;
  int16_t status = 0;
  if (TbHandle reply = Ask(kRequestJournalName, nullptr, 0, &status)) {
    ToPString(std::string(*reply, *reply + TbGetHandleSize(reply)), text);
    TbDisposeHandle(reply);
  }
  SetResultText(call, text);
  SetOKFlag(text[0] > 0);
}

}  // namespace

void RegisterAdministrationCommands() {
  RegisterCommandRoutine(kCmdSetFieldIndex, CmdSetFieldIndex);
  RegisterCommandRoutine(kCmdChangeJournalFile, CmdChangeJournalFile);
  RegisterCommandRoutine(kCmdDataFilePath, CmdGetDataFilePath);
  RegisterCommandRoutine(kCmdDataSegmentList, CmdGetDataSegmentList);
  RegisterCommandRoutine(kCmdJournalFileName, CmdGetJournalFileName);
}
