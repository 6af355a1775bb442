/*
 * Loads the client's plug-ins through the installed services and then disables those that the
 * server's table refuses. The steps run in a fixed order, cache, folders, server table, finish,
 * and the first failure ends the sequence. The folder and address of the opened server are kept in
 * the session part of the current connection state.
 */
#include "app/connection/ClientPlugins.h"

#include <cstring>

#include "app/connection/ConnectionState.h"
#include "app/connection/ServerRequestSender.h"
#include "app/network/WireOrder.h"
#include "platform/porting/TbMemory.h"
#include "app/network/ClientServerProtocol.h"
#include "toolbox/system/PluginTable.h"

namespace {

ClientSessionState& Session() { return CurrentConnectionState().session; }

constexpr int16_t kNamedPlugins = 15000;
constexpr int kPluginNameLimit = 31;

// A plug-in of the server's table: below 15000 its number names it, from 15000 on its name does.
bool SamePlugin(const PluginEntry& local, int16_t number, const uint8_t* name) {
  // Number 14999 is compared by number alone, 15000 by name alone. Names carry their length in the
  // first byte, so equal lengths are checked before the characters are compared.
  if (number < kNamedPlugins) return local.number == number;
  return local.name[0] == name[0] && std::memcmp(local.name + 1, name + 1, name[0]) == 0;
}

// The client's plug-ins the server says the user may not call are disabled.
int16_t ApplyServerPluginTable() {
  TbHandle reply = ClientSendServerRequest(kRequestPluginTable, nullptr, 0, 0, 0);
  if (!reply) return LastRequestError();
  const bool reversed = ServerOrderMark() != -1;
  // The division drops an incomplete record at the end of the reply, so the loop reads whole
  // records only.
  const int32_t records = TbGetHandleSize(reply) / kPluginRecordBytes;
  for (int32_t r = 0; r < records; ++r) {
    const uint8_t* record = reinterpret_cast<const uint8_t*>(*reply) + r * kPluginRecordBytes;
    // Records marked enabled need no action. A name length above 31 is skipped before the name is
    // compared.
    if (record[kPluginRecordEnabled] != 0 || record[0] > kPluginNameLimit) continue;
    const int16_t number = ReadWire<int16_t>(record + kPluginRecordNumber, reversed);
    // Local plug-ins are numbered from 1, and the search goes on after a match, so each local
    // entry that matches is disabled.
    for (int16_t n = 1; n <= PluginTableCount(); ++n)
      if (SamePlugin(*PluginTableAt(n), number, record)) DisablePlugin(n);
  }
  TbDisposeHandle(reply);
  return 0;
}

}  // namespace

// These defaults let an opening succeed without an installed loader: the cache and folder steps
// report success, and unloading still clears the plug-in table.
template <>
const ClientPluginServices ServiceHook<ClientPluginServices>::kStandard = {
    .updatePluginCache = [] { return int16_t(0); },
    .loadPluginFolders = [] { return true; },
    .finishPluginLoading = [] {},
    .unloadPlugins = ClearPluginTable,
};

int16_t LoadClientPlugins() {
  if (int16_t error = Installed<ClientPluginServices>().updatePluginCache(); error != 0) return error;
  if (!Installed<ClientPluginServices>().loadPluginFolders()) return kDuplicatePlugin;
  // The table is applied after the folders load because it can only disable entries already in the
  // local table, and before the finishing step so that this step sees the result.
  if (int16_t error = ApplyServerPluginTable(); error != 0) return error;
  Installed<ClientPluginServices>().finishPluginLoading();
  return 0;
}

void UnloadClientPlugins() { Installed<ClientPluginServices>().unloadPlugins(); }

const std::string& ClientLocalFolder() { return Session().localFolder; }
const std::string& ClientLocalServer() { return Session().localServer; }
void SetClientLocalFolder(const std::string& folder, const std::string& server) {
  Session().localFolder = folder;
  Session().localServer = server;
}
