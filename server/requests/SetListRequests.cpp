// The lists of the server's sets and named selections that the calling process reaches (its own,
// then the interprocess ones): per entry its name (a length byte and the characters), its table
// and its record count, ended by an empty name. Entries of tables the user may not reach are left
// out, as their use is refused.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/porting/TbMemory.h"
#include "server/engine/EngineBits.h"
#include "server/engine/EngineSecurityServices.h"
#include "server/engine/NamedSelections.h"
#include "server/engine/Sets.h"
#include "server/requests/ServerDispatch.h"
#include "server/requests/ServerReply.h"
#include "server/requests/ServerRequestHandlers.h"
#include "app/network/ClientServerProtocol.h"

namespace {

void PutEntry(std::vector<uint8_t>& out, const unsigned char* name, int16_t table, int32_t count) {
  const size_t length = name[0] > kSelectionNameBytes - 1 ? size_t(kSelectionNameBytes - 1) : name[0];
  if (length == 0 || !Installed<EngineSecurityServices>().tableAvailable(table)) return;
  const size_t at = out.size();
  out.resize(at + 1 + length + 6);
  out[at] = uint8_t(length);
  std::memcpy(out.data() + at + 1, name + 1, length);
  std::memcpy(out.data() + at + 1 + length, &table, 2);
  std::memcpy(out.data() + at + 3 + length, &count, 4);
}

void ReplyList(std::vector<uint8_t>& out) {
  out.push_back(0);
  ServerReply(out.data(), int32_t(out.size()), kReplyFinal);
}

void ServerSets(const uint8_t*, int32_t) {
  BeginEngineWork();
  std::vector<uint8_t> out;
  for (TbHandle set : ReachableSets()) {
    const int32_t held = (TbGetHandleSize(set) - kNamedSetHeadSize) * 8;
    const int32_t bits = std::clamp(SetBitCount(set), 0, held < 0 ? 0 : held);
    PutEntry(out, reinterpret_cast<const unsigned char*>(*set + kSetFieldName), SetTableOf(set),
             CountBits(SetBits(set), bits));
  }
  ReplyList(out);
}

void ServerNamedSelections(const uint8_t*, int32_t) {
  BeginEngineWork();
  std::vector<uint8_t> out;
  for (const NamedSelection* kept : ReachableNamedSelections()) PutEntry(out, kept->name, kept->table, kept->count);
  ReplyList(out);
}

}  // namespace

void InstallSetListRequestHandlers() {
  SetServerRequestHandler(kRequestServerSets, ServerSets);
  SetServerRequestHandler(kRequestServerNamedSelections, ServerNamedSelections);
}
