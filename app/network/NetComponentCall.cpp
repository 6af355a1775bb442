/*
 * Packs network requests into parameter blocks and passes them through one dispatcher to the
 * built-in TCP component, the only one there is, at index 1. Sends, receives, closes and the
 * address list take that path and are timed when detailed counters are on. Polling, watching,
 * timed receives, peer lookups and finishing sends call the TCP functions directly, so they are
 * not timed here.
 */
#include "app/network/NetComponentCall.h"

#include <chrono>

#include "app/network/NetworkCounters.h"
#include "app/network/TcpComponent.h"
#include "app/network/TcpSendThreads.h"

int32_t NetComponentCall(NetParamBlock* block, int16_t componentIndex) {
  // Without the marker the memory may be no parameter block, so nothing is written to it; later
  // exits also store their result in the block.
  if (!block || block->marker != kNetParamMarker) return -1;
  if (componentIndex != 1) return block->result = -1;
  if (!DetailedCountersOn()) return block->result = TcpComponentOperation(*block);
  // Copied before the call, which gets the block by reference and could change the field.
  const int16_t operation = block->operation;
  const auto start = std::chrono::steady_clock::now();
  block->result = TcpComponentOperation(*block);
  const auto spent = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
  NoteNetOperationTime(operation, uint64_t(spent.count()));
  return block->result;
}

int16_t NetComponentCount() { return 1; }

int16_t FindNetComponentByKind(int16_t kind) { return kind == kTcpComponentKind ? 1 : 0; }

int16_t PollServerConnection(int32_t words[2]) { return TcpAcceptConnection(words); }

int32_t NetWatchConnection(int16_t component, int32_t connection, int32_t* readyWord) {
  return component == 1 ? TcpWatchConnection(connection, readyWord) : -1;
}

uint32_t NetConnectionPeer(int32_t connection) { return TcpConnectionPeer(connection); }

int32_t NetSendBytes(int16_t component, int32_t connection, const void* data, int32_t length, int32_t* sent) {
  if (sent) *sent = 0;
  if (length == 0) return 0;
  NetParamBlock b;
  b.operation = kNetSend;
  b.connection = connection;
  b.data = const_cast<void*>(data);
  b.length = length;
  const int32_t r = NetComponentCall(&b, component);
  if (sent) *sent = b.length;
  return r;
}

int32_t NetReceiveBytes(int16_t component, int32_t connection, void* data, int32_t length) {
  // Only zero ends here, without the connection being looked at; a negative length goes on to the
  // component, where it means "up to".
  if (length == 0) return 0;
  NetParamBlock b;
  b.operation = kNetReceive;
  b.connection = connection;
  b.data = data;
  b.length = length;
  return NetComponentCall(&b, component);
}

int32_t NetReceiveBytesWithin(int16_t component, int32_t connection, void* data, int32_t length,
                              uint32_t milliseconds) {
  if (length == 0) return 0;
  return component == 1 ? TcpReceiveWithin(connection, data, length, milliseconds) : -1;
}

int32_t NetDescriptorsLeft(int32_t connection) { return TcpDescriptorsLeft(connection); }

void NetCloseConnection(int16_t component, int32_t connection) {
  NetParamBlock b;
  b.operation = kNetCloseConnection;
  b.connection = connection;
  NetComponentCall(&b, component);
}

bool NetFinishSends(uint32_t milliseconds) { return TcpFinishSends(milliseconds); }

std::vector<uint32_t> NetLocalAddresses() {
  constexpr int32_t kCapacity = 16;
  uint32_t hosts[kCapacity] = {};
  NetParamBlock b;
  b.operation = kNetLocalAddresses;
  b.data = hosts;
  b.length = kCapacity;
  const int32_t count = NetComponentCall(&b, FindNetComponentByKind(kTcpComponentKind));
  // An error gives an empty list, and a count above 16 is cut to 16 so the copy stays inside the
  // array.
  return std::vector<uint32_t>(hosts, hosts + (count < 0 ? 0 : count > kCapacity ? kCapacity : count));
}

std::string DottedAddress(uint32_t host) {
  return std::to_string(host >> 24) + "." + std::to_string((host >> 16) & 0xFF) + "." +
         std::to_string((host >> 8) & 0xFF) + "." + std::to_string(host & 0xFF);
}
