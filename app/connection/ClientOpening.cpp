#include "app/connection/ClientOpening.h"

#include <filesystem>

#include "app/connection/ConnectionFile.h"
#include "app/connection/ServerRequestSender.h"
#include "language/core/StructureTables.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/streams/FileCodes.h"
#include "toolbox/streams/PseudoResRemote.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/ClientServerProtocol.h"

namespace {

constexpr char kDesignerName[] = "Designer";
constexpr char kStructureCacheName[] = "Structure.LOCQ";
constexpr char kAlternateCacheName[] = "Alternate.LOCQ";
constexpr int16_t kTablesIncomplete = -9989;

TbFileSpec SpecIn(const std::string& folder, const char* name) {
  TbFileSpec spec{};
  TbPathToFileSpec((folder + "/" + name).c_str(), &spec);
  return spec;
}

// Request 72: data when the Designer has a password.
bool DesignerHasPassword() {
  TbHandle flag = ClientSendServerRequest(kRequestDesignerPassword, nullptr, 0, 0, 0);
  if (!flag) return false;
  TbDisposeHandle(flag);
  return true;
}

int16_t Login(const ServerChoice& choice) {
  if (!DesignerHasPassword()) {
    const std::string user = choice.user.empty() ? kDesignerName : choice.user;
    return SendProcessIdentity(user.c_str(), choice.user.empty() ? "" : choice.password.c_str()) ? 0
                                                                                                : LastRequestError();
  }
  if (choice.user.empty()) return kSessionRefused;
  return SendProcessIdentity(choice.user.c_str(), choice.password.c_str()) ? 0 : LastRequestError();
}

}  // namespace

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

std::string ClientServerFolder(const std::string& root, const std::string& address) {
  std::string name = address;
  for (char& c : name)
    if (c == ',' || c == '.' || c == ':' || c == '/') c = '_';
  return root + "/" + name;
}

int16_t OpenClientDatabase(const ServerChoice& choice, const std::string& root, ClientDatabase* out) {
  *out = ClientDatabase{};
  if (int16_t error = ConnectProcess(choice.address.c_str(), choice.encrypted); error != 0) return error;
  auto fail = [&](int16_t error) {
    CloseClientDatabase(*out);
    return error;
  };
  const std::string folder = ClientServerFolder(root, choice.address);
  std::error_code made;
  std::filesystem::create_directories(folder, made);
  if (made) return fail(kConnectionFailed);
  out->structure = OpenServerStructure(SpecIn(folder, kStructureCacheName));
  if (!out->structure) return fail(PseudoResError ? PseudoResError : int16_t(kPseudoResNoFile));
  SetStructurePseudoResFile(gPseudoResManager->FileOfRef(out->structure));
  if (gServerAlternateRef) out->alternate = OpenServerAlternate(SpecIn(folder, kAlternateCacheName));
  UsePseudoResFile(out->structure);
  TbHandle baseParameters = nullptr;
  if (LoadStructureTables(&baseParameters) != 0) return fail(kTablesIncomplete);
  out->tables = DescriptorTableCount();
  if (int16_t error = Login(choice); error != 0) return fail(error);
  const int16_t longPoll = 1;
  if (TbHandle h = ClientSendServerRequest(kRequestPoll, &longPoll, 2, kTemplateWord, 0)) TbDisposeHandle(h);
  return 0;
}

void CloseClientDatabase(ClientDatabase& database) {
  if (database.alternate) ClosePseudoResFile(database.alternate, true);
  if (database.structure) ClosePseudoResFile(database.structure, true);
  database = ClientDatabase{};
  CloseAllServerConnections();
}
