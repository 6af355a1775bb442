#include "app/connection/ClientOpening.h"

#include <filesystem>

#include "app/connection/ClientComponents.h"
#include "app/connection/ClientDatabaseAccess.h"
#include "app/connection/ClientLoginServices.h"
#include "app/connection/ClientPlugins.h"
#include "app/connection/ConnectionFile.h"
#include "app/connection/ConnectionState.h"
#include "app/connection/DatabaseLooks.h"
#include "app/connection/ServerRequestSender.h"
#include "language/core/CompiledCodeServices.h"
#include "language/core/MenuDefinitionFormat.h"
#include "language/core/MethodLookup.h"
#include "language/core/NamedVariables.h"
#include "language/core/StructureTables.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbProcesses.h"
#include "platform/porting/TbTime.h"
#include "toolbox/streams/CPseudoCustResFile.h"
#include "toolbox/streams/CPseudoResFile.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/streams/FileCodes.h"
#include "toolbox/streams/PseudoResRemote.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/dialogs/ErrorMessages.h"
#include "app/network/ClientServerProtocol.h"
#include "toolbox/values/LangValue.h"
#include "toolbox/values/VEngine.h"

namespace {

ClientSessionState& Session() { return CurrentConnectionState().session; }

constexpr char kDesignerName[] = "Designer";
constexpr char kStructureCacheName[] = "Structure.LOCQ";
constexpr int16_t kTablesIncomplete = -9989;
constexpr TbTypeCode kCompiledVariablesType = TbFourCC("VART");
// The native code of this machine, beside the other machine's 'MX86' (the compiler library's package).
constexpr TbTypeCode kThisMachineCodeType = TbFourCC("MX64");
constexpr uint8_t kTabCharacter = 9;      // the import and export field delimiter at an opening
constexpr uint8_t kReturnCharacter = 13;  // and the record delimiter

// Present in the current structure's map (the mirror's map on a client).
bool StructureHas(TbTypeCode type, int16_t id) {
  return gStructurePseudoResFile && gStructurePseudoResFile->GetResourceSize(type, id) >= 0;
}

// A missing method list is a structure without project methods; one that cannot be read fails
// with message 6 and marks the opening failed.
int16_t LoadMethodList(int16_t* count) {
  PseudoResError = 0;
  LoadMethodNameList();
  *count = ProjectMethodCount();
  if (!ProjectMethodList() && PseudoResError != 0 && PseudoResError != kPseudoResNotFound) {
    const int16_t error = PseudoResError;
    ShowErrorMessage(kMessageMethodListUnread, error);
    MarkOpeningFailed(error);
    return error;
  }
  return 0;
}

void SetInterprocessLong(const unsigned char* name, int32_t number) {
  LangValue value;
  value.tag = kLangLong;
  value.longValue = number;
  InterprocessVariables()->SetVariable(name, &value);
}

// Every table's cached records dropped, on the client and on the server (request 7 with the size
// the client knows of the selection).
int16_t DropCachedRecordsOfTables(int16_t tables) {
  for (int16_t t = 1; t <= tables; ++t) {
    const ClientTableContext* table = ClientTable(t);
    if (!table) continue;
    if (!ClientSetSelectionSize(t, table->shared.count)) return LastRequestError() ? LastRequestError() : kBadRequestData;
  }
  return 0;
}

TbFileSpec SpecIn(const std::string& folder, const char* name) {
  TbFileSpec spec{};
  TbPathToFileSpec((folder + "/" + name).c_str(), &spec);
  return spec;
}

int16_t PresetLogin(const ServerChoice& choice) {
  if (!AskServerFlag72()) {
    const std::string user = choice.user.empty() ? kDesignerName : choice.user;
    return SendProcessIdentity(user.c_str(), choice.user.empty() ? "" : choice.password.c_str()) ? 0
                                                                                                : LastRequestError();
  }
  if (choice.user.empty()) return kSessionRefused;
  return SendProcessIdentity(choice.user.c_str(), choice.password.c_str()) ? 0 : LastRequestError();
}

}  // namespace

template <>
const ClientLoginServices ServiceHook<ClientLoginServices>::kStandard = {.login = PresetLogin, .logout = [] {}};
template <>
const ClientComponentServices ServiceHook<ClientComponentServices>::kStandard = {
    .loadComponents = []() -> int16_t { return 0; },
    .closeComponents = [] {},
};

bool AskServerFlag72() {
  TbHandle flag = ClientSendServerRequest(kRequestDesignerPassword, nullptr, 0, 0, 0);
  if (!flag) return false;
  TbDisposeHandle(flag);
  return true;
}

int16_t ChooseServer(const std::string& argument, ServerChoice* out) {
  std::error_code ignored;
  if (!argument.empty() && std::filesystem::is_regular_file(argument, ignored)) {
    ConnectionFileContents file;
    if (int16_t error = ReadConnectionFile(argument, &file); error != 0) return error;
    *out = {ResolveServerName(file.address), file.encrypted, file.user, file.scrambledPassword};
    return 0;
  }
  *out = {ResolveServerName(argument), false, {}, {}};
  return 0;
}

int16_t ConnectFirstProcess(const ServerChoice& choice) {
  return OpenProcessConnection(choice.address.c_str(), choice.user.c_str(), choice.password.c_str(),
                               choice.encrypted);
}

// Another machine's code ('MX86') is kept but never run: beside compiled variables only this
// machine's code counts, and without it the methods run interpreted.
int16_t CheckCompiledCode() {
  return StructureHas(kCompiledVariablesType, 0) && !StructureHas(kThisMachineCodeType, 0) ? kCompiledCodeMissing : 0;
}

void InitOpeningVariables() {
  static const unsigned char kOK[] = "\x02OK";
  static const unsigned char kOKGS[] = "\x04OKGS";
  SetInterprocessLong(kOK, 0);
  SetInterprocessLong(kOKGS, 0);
  SetDelimiterVariables(kTabCharacter, kReturnCharacter);
}

int16_t GetOpenMode() { return Session().openMode; }

void ReleaseAfterFailedOpening() {
  ShowErrorMessage(kMessageOpeningFailed, LastOpeningError());
  MarkOpeningFailed(LastOpeningError());
  for (TbTypeCode type : {kBarDefinitionType, kMenuDefinitionType, kMenuBarIndexType}) FreeLoadedPseudoResources(type);
}

int16_t YieldCallback(int32_t, int32_t, void*) {
  if (CurrentProcessNumber() != 0) {
    YieldIfSliceOver();
    return 0;
  }
  // On the scheduler fiber the opening is the work at hand: a waiting pass would sleep for input
  // at every cached entry. The other processes run at most once a tick, without that wait.
  if (YieldsSuppressed()) return 0;
  const uint32_t now = TbTickCount();
  if (now == Session().openingPassTick) return 0;
  Session().openingPassTick = now;
  RunSchedulerPass(false);
  return 0;
}

std::string ClientServerFolder(const std::string& root, const std::string& address) {
  std::string name = address;
  for (char& c : name)
    if (c == ',' || c == '.' || c == ':' || c == '/') c = '_';
  return root + "/" + name;
}

const char* ClientStructureFileName() { return kStructureCacheName; }

int16_t OpenClientDatabase(const ServerChoice& choice, const std::string& root, ClientDatabase* out) {
  *out = ClientDatabase{};
  auto fail = [&](const char* step, int16_t error) {
    CloseClientDatabase(*out);
    out->failedStep = step;
    return error;
  };
  // The server brings an older structure up to date itself: a client never opens in upgrade mode.
  BeginStructureOpening(false);
  if (int16_t error = ConnectProcess(choice.address.c_str(), choice.encrypted); error != 0)
    return fail("the connection to the server", error);
  const std::string folder = ClientServerFolder(root, choice.address);
  std::error_code made;
  std::filesystem::create_directories(folder, made);
  if (made) return fail("the client's folder of the server", kConnectionFailed);
  SetClientLocalFolder(folder, choice.address);
  out->structure = OpenServerStructure(SpecIn(folder, kStructureCacheName), YieldCallback);
  if (!out->structure) return fail("the server's structure", PseudoResError ? PseudoResError : int16_t(kPseudoResNoFile));
  CPseudoResFile* structure = gPseudoResManager->FileOfRef(out->structure);
  SetStructurePseudoResFile(structure);
  // The server's alternate file exists only once something was written into it: without it the
  // structure has no alternate file on the client either.
  if (gServerAlternateRef) {
    if (CPseudoCustResFile* alternate = gPseudoResManager->GetAlternateFile(structure, kTbClientCreator))
      out->alternate = alternate->GetRefNum();
  }
  UsePseudoResFile(out->structure);
  TbHandle baseParameters = nullptr;
  if (LoadStructureTables(&baseParameters) != 0) return fail("the table definitions", kTablesIncomplete);
  out->tables = DescriptorTableCount();
  RecomputeRelationMarks();
  ReloadDatabaseLooks();
  if (int16_t error = LoadMethodList(&out->methods); error != 0) return fail("the method list", error);
  InitOpeningVariables();
  if (int16_t error = Installed<ClientComponentServices>().loadComponents(); error != 0)
    return fail("the components", error);
  out->compiledCode = CheckCompiledCode();
  VEngine::ReadEnvironment();  // the toolbox learns the structure just opened
  if (int16_t error = LoadClientPlugins(); error != 0) {
    MarkOpeningFailed(error);
    ReleaseAfterFailedOpening();
    return fail("the plug-ins", error);
  }
  if (int16_t error = Installed<ClientLoginServices>().login(choice); error != 0) return fail("the login", error);
  if (int16_t error = DropCachedRecordsOfTables(out->tables); error != 0) return fail("the tables' selections", error);
  Session().openMode = choice.openMode;
  const int16_t longPoll = 1;
  if (TbHandle h = ClientSendServerRequest(kRequestPoll, &longPoll, 2, kTemplateWord, 0)) TbDisposeHandle(h);
  ChooseStructurePollInterval();
  return 0;
}

// Compiled code reads no method text, so a compiled database asks for structure changes less often.
void ChooseStructurePollInterval() {
  const bool compiled = CompiledCodeHook || Installed<CompiledCodeServices>().compiledCodeInUse();
  gPseudoResPollInterval = compiled ? kPseudoResCompiledPollTicks : kPseudoResPollTicks;
}

void CloseStructureFiles(ClientDatabase& database) {
  // The structure's mirror closes its alternate file's with it.
  if (database.structure) ClosePseudoResFile(database.structure, true);
  database.structure = database.alternate = 0;
  database.tables = 0;
  ReloadDatabaseLooks();
}

void CloseStructureAfterFailure(ClientDatabase& database) {
  Installed<ClientLoginServices>().logout();
  Installed<ClientComponentServices>().closeComponents();
  CloseStructureFiles(database);
}

void CloseClientDatabase(ClientDatabase& database) {
  CloseStructureAfterFailure(database);
  UnloadClientPlugins();
  database = ClientDatabase{};
  CloseAllServerConnections();
  gPseudoResPollInterval = kPseudoResPollTicks;
}
