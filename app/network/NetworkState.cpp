#include "app/network/NetworkState.h"

#include <utility>

#include "platform/state/ProgramState.h"

namespace {

const bool kRegistered = RegisterStateReset("app/network", ResetNetworkState);

}  // namespace

// Built on first use: the folders' static initialisers may reach it in any order.
NetworkState& TheNetworkState() {
  static NetworkState state;
  return state;
}

void ResetNetworkState() {
  CloseTcpConnections();
  NetworkState& s = TheNetworkState();
  SSL_CTX_free(s.serverContext);
  SSL_CTX_free(s.clientContext);
  SSL_CTX_free(s.namedClientContext);
  SSL_CTX_free(s.otherServerContext);
  NetworkState fresh;
  fresh.components = std::move(s.components);
  fresh.sender = s.sender;
  fresh.passwordKey = std::move(s.passwordKey);
  fresh.usersKey = std::move(s.usersKey);
  s = std::move(fresh);
}
