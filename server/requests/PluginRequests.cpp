// The server's plug-ins as a client's user may call them (request 60). A client disables its own
// copy of each plug-in the user may not call here. Only what names and describes a plug-in leaves
// the server: its library, entry, theme table, data word and files are the server process's own.
#include <algorithm>
#include <cstring>
#include <vector>

#include "language/core/ApplicationServices.h"
#include "server/requests/ServerDispatch.h"
#include "server/requests/ServerReply.h"
#include "server/requests/ServerRequestHandlers.h"
#include "toolbox/system/ClientServerProtocol.h"
#include "toolbox/system/PluginTable.h"

namespace {

template <typename T>
void Put(uint8_t* record, int32_t at, T value) {
  std::memcpy(record + at, &value, sizeof value);
}

bool UserMayCall(const PluginEntry& e) {
  return e.active && (e.group == 0 || CurrentApplicationServices().isUserInGroup(int16_t(e.group)));
}

void PluginTableOfUser(const uint8_t*, int32_t) {
  const int16_t count = PluginTableCount();
  std::vector<uint8_t> reply(size_t(count) * size_t(kPluginRecordBytes), 0);
  for (int16_t n = 1; n <= count; ++n) {
    const PluginEntry& e = *PluginTableAt(n);
    uint8_t* record = reply.data() + size_t(n - 1) * size_t(kPluginRecordBytes);
    record[0] = std::min<uint8_t>(e.name[0], 31);
    std::memcpy(record + 1, e.name + 1, record[0]);
    Put<int16_t>(record, kPluginRecordNumber, e.number);
    Put<int16_t>(record, kPluginRecordCommandList, e.commandList);
    Put<int16_t>(record, kPluginRecordFirstCommand, e.firstCommand);
    Put<int32_t>(record, kPluginRecordGroup, e.group);
    record[kPluginRecordFound] = 1;  // the server has no built-in plug-ins
    record[kPluginRecordEnabled] = UserMayCall(e) ? 1 : 0;
    Put<int16_t>(record, kPluginRecordFolderKind, e.folderKind);
  }
  ServerReply(reply.data(), int32_t(reply.size()), kReplyFinal);
}

}  // namespace

void InstallPluginRequestHandlers() { SetServerRequestHandler(kRequestPluginTable, PluginTableOfUser); }
