// The server's plug-ins as a client's user may call them (request 60). A client disables its own
// copy of each plug-in the user may not call here. Only what names and describes a plug-in leaves
// the server: its library, entry, theme table, data word and files are the server process's own.
// A client's plug-in exchanges data with its copy here (109 asks for data, 110 sends some): the
// server's plug-in of that id is called for the process's user, who must be allowed to call it
// (-9949 otherwise, as for a plug-in the server does not have). 132: a plug-in's access group was
// changed in the structure; the server reads it again from its own structure.
#include <algorithm>
#include <cstring>
#include <vector>

#include "language/core/ApplicationServices.h"
#include "server/requests/RequestData.h"
#include "server/requests/ServerDispatch.h"
#include "server/requests/ServerPluginServices.h"
#include "server/requests/ServerReply.h"
#include "server/requests/ServerRequestHandlers.h"
#include "app/network/ClientServerProtocol.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/streams/CPseudoResFile.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/system/PluginServerData.h"
#include "toolbox/system/PluginTable.h"

namespace {

template <typename T>
void Put(uint8_t* record, int32_t at, T value) {
  std::memcpy(record + at, &value, sizeof value);
}

bool UserMayCall(const PluginEntry& e) {
  return e.active && (e.group == 0 || Installed<ApplicationServices>().isUserInGroup(int16_t(e.group)));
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

constexpr int16_t kPluginNotCallable = -9949;
constexpr int16_t kNamedPlugins = 15000;
constexpr TbTypeCode kTypePluginGroup = TbFourCC("grac");

// The first plug-in of the table with that id; 0 without one.
int16_t PluginOfId(int16_t id) {
  for (int16_t n = 1; n <= PluginTableCount(); ++n)
    if (PluginTableAt(n)->number == id) return n;
  return 0;
}

// The head of 109 and 110; 0 (the request answered) when it is short or names no plug-in here.
int16_t TakePluginHead(RequestData& in, PluginServerDataBlock* block) {
  const int16_t id = in.Take<int16_t>();
  block->value = in.Take<int32_t>();
  block->word = in.Take<int16_t>();
  if (in.Short()) {
    ServerReplyStatus(kBadRequestData);
    return 0;
  }
  const int16_t plugin = PluginOfId(id);
  if (plugin == 0) ServerReplyStatus(kPluginNotCallable);
  return plugin;
}

void GivePluginServerData(const uint8_t* data, int32_t length) {
  RequestData in(data, length);
  PluginServerDataBlock block;
  const int16_t plugin = TakePluginHead(in, &block);
  if (plugin == 0) return;
  int32_t result = 0;
  if (!Installed<ServerPluginServices>().callPlugin(plugin, kPluginGiveServerData, &block, &result)) {
    ServerReplyStatus(kPluginNotCallable);
    return;
  }
  // What the plug-in hands over is bounded like any reply; it keeps its memory and frees it after.
  if (block.length < 0 || block.length > kMaxReplyBytes || (block.length > 0 && !block.data)) {
    ServerReplyStatus(kBadRequestData);
  } else {
    ServerReply(block.data, block.length, kReplyFinal);
  }
  Installed<ServerPluginServices>().callPlugin(plugin, kPluginServerDataSent, &block, &result);
}

void TakePluginServerData(const uint8_t* data, int32_t length) {
  RequestData in(data, length);
  PluginServerDataBlock block;
  const int16_t plugin = TakePluginHead(in, &block);
  if (plugin == 0) return;
  block.data = const_cast<uint8_t*>(in.Rest());
  block.length = in.Remaining();
  int32_t result = 0;
  ServerReplyStatus(Installed<ServerPluginServices>().callPlugin(plugin, kPluginTakeServerData, &block, &result)
                        ? kReplyFinal
                        : kPluginNotCallable);
}

// The group is the structure's, read here: what the client says is only which plug-in changed.
void PluginGroupChanged(const uint8_t* data, int32_t length) {
  RequestData in(data, length);
  const int16_t id = in.Take<int16_t>();
  if (in.Short() || id < 0 || id >= kNamedPlugins) {
    ServerReplyStatus(kBadRequestData);
    return;
  }
  int32_t group = 0;
  if (gStructurePseudoResFile) {
    uint32_t stamp = 0;
    if (TbHandle h = gStructurePseudoResFile->ReadResourceCopy(kTypePluginGroup, id, &stamp)) {
      if (*h && TbGetHandleSize(h) >= int32_t(sizeof group)) std::memcpy(&group, *h, sizeof group);
      TbDisposeHandle(h);
    }
  }
  for (int16_t n = 1; n <= PluginTableCount(); ++n)
    if (PluginTableAt(n)->number == id) SetPluginGroup(n, group);
  ServerReplyStatus(kReplyFinal);
}

}  // namespace

void InstallPluginRequestHandlers() {
  SetServerRequestHandler(kRequestPluginTable, PluginTableOfUser);
  SetServerRequestHandler(kRequestGetPluginServerData, GivePluginServerData);
  SetServerRequestHandler(kRequestSendPluginServerData, TakePluginServerData);
  SetServerRequestHandler(kRequestPluginGroupChanged, PluginGroupChanged);
}
