#include "app/connection/ConnectionHooks.h"

#include "app/connection/ClientRecordHooks.h"
#include "app/connection/NetworkComponents.h"
#include "app/connection/RecordFormCodec.h"
#include "app/connection/ServerRequestSender.h"
#include "app/connection/TcpComponent.h"
#include "toolbox/system/NetworkServices.h"

namespace {

// The built-in TCP/IP component is always loaded; its idle work wakes the processes whose
// connections got data.
const NetworkComponent kTcpNetworkComponent{TcpIdle, nullptr, nullptr};

}  // namespace

void InstallConnectionHooks() {
  RegisterNetworkComponent(&kTcpNetworkComponent);
  SetServerRequestSender(ClientSendServerRequest);
  InstallClientRecordHooks();
  InstallNetworkServices(NetworkComponentServices());
  InstallRecordFormServices(RecordFormCodec());
}
