#include "app/connection/ConnectionHooks.h"

#include "app/connection/ClientRecordHooks.h"
#include "app/connection/NetworkComponents.h"
#include "app/connection/ServerRequestSender.h"
#include "toolbox/system/NetworkServices.h"

namespace {

// The built-in TCP/IP component is always loaded; its sockets need no idle work of their own.
const NetworkComponent kTcpNetworkComponent{nullptr, nullptr, nullptr};

}  // namespace

void InstallConnectionHooks() {
  RegisterNetworkComponent(&kTcpNetworkComponent);
  SetServerRequestSender(ClientSendServerRequest);
  InstallClientRecordHooks();
  InstallNetworkServices(NetworkComponentServices());
}
